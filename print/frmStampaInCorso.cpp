#include "frmStampaInCorso.h"

#include "DatiEmail.h"
#include "LavoroStampa.h"
#include "ModuloProgramma.h"
#include "NordaUtilStampe.h"
#include "Risoluzione.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

QPointer<frmStampaInCorso> gAvanzamento;

QPixmap Stampantina()
{
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter pittore(&p);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setPen(QPen(Qt::darkGray, 2));
    pittore.setBrush(Qt::white);
    pittore.drawRect(QRectF(14, 4, 20, 16));
    pittore.setBrush(QColor(90, 110, 140));
    pittore.drawRoundedRect(QRectF(4, 18, 40, 18), 3, 3);
    pittore.setBrush(Qt::white);
    pittore.drawRect(QRectF(12, 30, 24, 14));
    return p;
}

} // namespace

frmStampaInCorso *frmStampaInCorsoIstanza()
{
    if (!gAvanzamento)
        gAvanzamento = new frmStampaInCorso;
    return gAvanzamento;
}

frmStampaInCorso::frmStampaInCorso()
{
    setObjectName(QStringLiteral("frmStampaInCorso"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Stampa ordini in corso"));
    auto *griglia = new QGridLayout(this);
    PicVexa = new QLabel(this);
    PicVexa->setObjectName(QStringLiteral("PicVexa"));
    PicVexa->setPixmap(Stampantina());
    PicVexa->setFixedSize(48, 48);
    griglia->addWidget(PicVexa, 0, 0, 3, 1);
    lblStamp = new QLabel(QStringLiteral("Stampa ordine in corso."), this);
    lblStamp->setObjectName(QStringLiteral("lblStamp"));
    griglia->addWidget(lblStamp, 0, 1, 1, 2);
    LblPrePag = new QLabel(QStringLiteral("In stampa la pagina:"), this);
    LblPrePag->setObjectName(QStringLiteral("LblPrePag"));
    griglia->addWidget(LblPrePag, 1, 1);
    LblPag = new QLabel(QStringLiteral("000"), this);
    LblPag->setObjectName(QStringLiteral("LblPag"));
    griglia->addWidget(LblPag, 1, 2);
    ComSTampa = new QPushButton(QStringLiteral("Interrompi la stampa"), this);
    ComSTampa->setObjectName(QStringLiteral("ComSTampa"));
    griglia->addWidget(ComSTampa, 2, 1, 1, 2);
    connect(ComSTampa, &QPushButton::clicked, this, &frmStampaInCorso::ComSTampa_Click);

    osRisVidKey = QStringLiteral("StaVid");
    AdattaRisVid(this, false, -2, {EsclusioneRisVid{PicVexa->objectName(), -1, 2}});
}

void frmStampaInCorso::Mostra()
{
    show();
    raise();
}

void frmStampaInCorso::MostraPagina(int pagina)
{
    LblPag->setText(QString::number(pagina).rightJustified(3, u'0'));
}

void frmStampaInCorso::Chiudi()
{
    close();
}

QVariant frmStampaInCorso::ChiediEmailLogPwd()
{
    // The job the engine handed over is the one whose data are asked for.
    if (ogStampa)
        goStampaCorrente = ogStampa.data();
    return ChiediDatiEmail(true, true);
}

void frmStampaInCorso::ComSTampa_Click()
{
    if (ogStampa)
        ogStampa->oiStop = 1;
}

void frmStampaInCorso::closeEvent(QCloseEvent *evento)
{
    ogStampa = nullptr;
    evento->accept();
    if (gAvanzamento == this)
        gAvanzamento = nullptr;
    FineProgramma(0);
}
