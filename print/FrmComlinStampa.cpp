#include "FrmComlinStampa.h"

#include "AiutoHtml.h"
#include "BoxSistema.h"
#include "ErroreVb.h"
#include "FrmVStampa.h"
#include "Globali.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "NordaUtilStampe.h"
#include "OpzioniSalvate.h"
#include "SceltaStampa.h"
#include "StampaLista.h"
#include "frmStampaInCorso.h"

#include <QCloseEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kAcapo = QStringLiteral("\r\n");
FrmComlinStampa *gStampaLista = nullptr;

QFont FontIniziale()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

} // namespace

FrmComlinStampa *FrmComlinStampaIstanza()
{
    if (!gStampaLista)
        gStampaLista = new FrmComlinStampa;
    return gStampaLista;
}

FrmComlinStampa::FrmComlinStampa()
{
    setObjectName(QStringLiteral("FrmComlinStampa"));
    setWindowTitle(QStringLiteral("Stampa dati della lista"));
    auto *principale = new QVBoxLayout(this);

    auto *gruppi = new QHBoxLayout;
    fraOrientamento = new QGroupBox(QStringLiteral("Orientamento"), this);
    fraOrientamento->setObjectName(QStringLiteral("fraOrientamento"));
    auto *orientamento = new QVBoxLayout(fraOrientamento);
    OptOrientamento[0] = new QRadioButton(QStringLiteral("Orizzontale"), fraOrientamento);
    OptOrientamento[1] = new QRadioButton(QStringLiteral("Verticale"), fraOrientamento);
    FraTipSta = new QGroupBox(QStringLiteral("Stampa "), this);
    FraTipSta->setObjectName(QStringLiteral("FraTipSta"));
    auto *tipo = new QVBoxLayout(FraTipSta);
    OptTipsta[0] = new QRadioButton(QStringLiteral("Solo le colonne visibili"), FraTipSta);
    OptTipsta[1] = new QRadioButton(QStringLiteral("Tutte le colonne "), FraTipSta);
    for (int i = 0; i < 2; ++i) {
        OptOrientamento[i]->setObjectName(QStringLiteral("OptOrientamento_%1").arg(i));
        orientamento->addWidget(OptOrientamento[i]);
        OptTipsta[i]->setObjectName(QStringLiteral("OptTipsta_%1").arg(i));
        tipo->addWidget(OptTipsta[i]);
    }
    gruppi->addWidget(fraOrientamento);
    gruppi->addWidget(FraTipSta);
    principale->addLayout(gruppi);

    auto pulsante = [this](const char *nome, const QString &testo) {
        auto *p = new QPushButton(testo, this);
        p->setObjectName(QString::fromLatin1(nome));
        return p;
    };
    CmdStampa = pulsante("CmdStampa", QStringLiteral("&STAMPA"));
    CmdSceFont = pulsante("CmdSceFont", QStringLiteral("Scegli Font"));
    comSceStam = pulsante("comSceStam", QStringLiteral("Seleziona Stampante"));
    ComUsaDef = pulsante("ComUsaDef", QStringLiteral("Stampante predefinita"));
    CmdEsci = pulsante("CmdEsci", QStringLiteral("&ESCI"));
    auto *pulsanti = new QGridLayout;
    pulsanti->addWidget(CmdStampa, 0, 0);
    pulsanti->addWidget(CmdSceFont, 0, 1);
    pulsanti->addWidget(comSceStam, 1, 0);
    pulsanti->addWidget(ComUsaDef, 1, 1);
    pulsanti->addWidget(CmdEsci, 2, 1);
    principale->addLayout(pulsanti);
    labStaAttuale = new QLabel(QStringLiteral("Stampante attuale:"), this);
    labStaAttuale->setObjectName(QStringLiteral("labStaAttuale"));
    labStaAttuale->setWordWrap(true);
    principale->addWidget(labStaAttuale);

    connect(CmdStampa, &QPushButton::clicked, this, &FrmComlinStampa::CmdStampa_Click);
    connect(CmdSceFont, &QPushButton::clicked, this, &FrmComlinStampa::CmdSceFont_Click);
    connect(comSceStam, &QPushButton::clicked, this, &FrmComlinStampa::comSceStam_Click);
    connect(ComUsaDef, &QPushButton::clicked, this, &FrmComlinStampa::ComUsaDef_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &FrmComlinStampa::CmdEsci_Click);

    ImpostaKeyPreview(this, true);
    Form_Load();
}

void FrmComlinStampa::Form_Load()
{
    OptOrientamento[1]->setChecked(true);
    OptTipsta[1]->setChecked(true);
    fraOrientamento->setEnabled(true);
    FraTipSta->setEnabled(true);
    // The print-options dialog is there once a dialog has registered.
    comSceStam->setEnabled(static_cast<bool>(gfFrmSceltaStam));
    ogComlin = nullptr;
    mgOpzSta.reset();
    mgFontStampa = FontIniziale();
    VisStaAttuale();
}

FrmComlinStampa::~FrmComlinStampa() = default;

OpzioniStampa &FrmComlinStampa::OpzStampa()
{
    if (!mgOpzSta)
        mgOpzSta = std::make_unique<OpzioniStampa>();
    return *mgOpzSta;
}

void FrmComlinStampa::setOgComlin(StampaLista *stampa)
{
    ogComlin = stampa;
    // The first print object names the print: its saved options apply.
    if (stampa && OpzStampa().osSezione().isEmpty() && !stampa->osSezione.isEmpty()) {
        OpzStampa().ImpostaSezione(stampa->osSezione);
        LeggiOpzioniSalvate(OpzStampa());
        VisStaAttuale();
    }
}

QObject *FrmComlinStampa::OggettoComlin() const
{
    return ogComlin.data();
}

void FrmComlinStampa::setOggettoComlin(QObject *stampa)
{
    setOgComlin(qobject_cast<StampaLista *>(stampa));
}

void FrmComlinStampa::VisStaAttuale()
{
    labStaAttuale->setText(OpzStampa().DescrStampa(Printer()));
}

void FrmComlinStampa::CmdStampa_Click()
{
    if (giStampaAttiva == 1) {
        BoxSistema::Mostra(QStringLiteral("Si può lanciare solo una stampa alla volta"));
        return;
    }
    // Nothing to print once the print object has been handed over.
    if (!ogComlin)
        return;
    LavoroStampa *lavoro = ogComlin->ogSta();
    lavoro->ofrmVStampa = FrmVStampaIstanza();
    lavoro->ofrmStampaInCorso = frmStampaInCorsoIstanza();
    lavoro->ogPrtStam = Printer();
    lavoro->ogOpzSta = &OpzStampa();

    int orientamento = -1;
    if (OptOrientamento[0]->isChecked())
        orientamento = 2;
    else if (OptOrientamento[1]->isChecked())
        orientamento = 1;
    QString colonne;
    if (OptTipsta[0]->isChecked())
        colonne = QStringLiteral("V");
    else if (OptTipsta[1]->isChecked())
        colonne = QStringLiteral("T");
    if (orientamento == -1 && fraOrientamento->isEnabled()) {
        BoxSistema::Mostra(QStringLiteral("Scegliere un' orientamento"));
        OptOrientamento[0]->setFocus();
        return;
    }
    if (colonne.isEmpty() && FraTipSta->isEnabled()) {
        BoxSistema::Mostra(QStringLiteral("Scegliere un tipo di stampa"));
        OptTipsta[0]->setFocus();
        return;
    }
    OpzioniStampa &opzioni = OpzStampa();
    if (opzioni.oiStaVid == OpzioniStampa::SuStampante && !ApplicaStampanteOpz(opzioni, false)) {
        msgComUsuale(QStringLiteral("Impossibile impostare la stampante predefinita") + kAcapo
                     + QStringLiteral("per stampare su ") + opzioni.osNomeStampante
                     + QStringLiteral(" uscire dal programma e rientrare") + kAcapo
                     + QStringLiteral("Oppure scegliere un'altra stampante"));
        return;
    }

    struct StampaCorrente
    {
        explicit StampaCorrente(LavoroStampa *lavoro) { goStampaCorrente = lavoro; }
        ~StampaCorrente() { goStampaCorrente = nullptr; }
    };
    {
        const StampaCorrente corrente(lavoro);
        try {
            ogComlin->AvviaStampa(mgFontStampa, orientamento, colonne);
            if (!lavoro->osAvvisi.isEmpty())
                msgComUsuale(lavoro->osAvvisi.join(kAcapo));
        } catch (const ErroreVb &errore) {
            MsgErrfrm(errore);
        }
    }
    ogComlin = nullptr;
}

void FrmComlinStampa::CmdSceFont_Click()
{
    bool scelto = false;
    const QFont font = QFontDialog::getFont(&scelto, FontIniziale(), this,
                                            QStringLiteral("Scegliere il font per la stampa"));
    if (scelto)
        mgFontStampa = font;
}

void FrmComlinStampa::comSceStam_Click()
{
    SceltaStampa *dialogo = gfFrmSceltaStam ? gfFrmSceltaStam() : nullptr;
    if (!dialogo)
        return;
    OpzStampa().setObStaSuEsclusa(OpzioniStampa::SuFissa, true);
    dialogo->setOgOpzSta(&OpzStampa());
    if (dialogo->VisDecodOk())
        dialogo->MostraModale();
    VisStaAttuale();
}

void FrmComlinStampa::ComUsaDef_Click()
{
    QString porta;
    if (!PredefinitaDisponibile(true, QStringLiteral("NomeStampante"), OpzStampa().osSezione(), porta))
        return;
    OpzStampa().osNomeStampante.clear();
    OpzStampa().osNomePorta = porta;
    VisStaAttuale();
}

void FrmComlinStampa::CmdEsci_Click()
{
    close();
}

void FrmComlinStampa::Form_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode != Tasto::F1)
        return;
    int tasto = Qt::Key_F1;
    if (HHTastoF1(tasto, ModificatoriQt(Shift), this, true))
        KeyCode = 0;
}

void FrmComlinStampa::closeEvent(QCloseEvent *evento)
{
    evento->accept();
    Form_Load();
    FineProgramma(0);
}
