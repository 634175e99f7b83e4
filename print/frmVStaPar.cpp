#include "frmVStaPar.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The sample: two lines in Arial at the percentage of 10 points.
class Prova : public QWidget
{
public:
    Prova(const QScrollBar *barra, QWidget *parent) : QWidget(parent), m_barra(barra) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(frmVStaPar::DimensioneProva(m_barra->value()));
        p.setFont(font);
        const int riga = p.fontMetrics().height();
        p.drawText(QPoint(4, riga), QStringLiteral("Testo di Prova. Grandezza dei Caratteri in stampa, "));
        p.drawText(QPoint(4, 2 * riga), QStringLiteral("usando come Font base Arial di grandezza 10 "));
    }

private:
    const QScrollBar *m_barra;
};

} // namespace

frmVStaPar::frmVStaPar()
{
    setObjectName(QStringLiteral("frmVStaPar"));
    setWindowTitle(QStringLiteral("Grandezza visualizzazione stampe"));
    auto *griglia = new QGridLayout(this);
    VsbProp = new QScrollBar(Qt::Vertical, this);
    VsbProp->setObjectName(QStringLiteral("VsbProp"));
    VsbProp->setRange(kPercentualeMinima, kPercentualeMassima);
    VsbProp->setSingleStep(5);
    VsbProp->setPageStep(25);
    VsbProp->setValue(50);
    // Reached by Tab and moved by the arrows: a scroll bar of its own takes
    // no focus in Qt, and the size could not be chosen from the keyboard.
    VsbProp->setFocusPolicy(Qt::StrongFocus);
    griglia->addWidget(VsbProp, 0, 0, 3, 1);
    LabProp = new QLabel(QStringLiteral("100"), this);
    LabProp->setObjectName(QStringLiteral("LabProp"));
    LabProp->installEventFilter(this);
    griglia->addWidget(LabProp, 0, 1);
    PicProva = new Prova(VsbProp, this);
    PicProva->setObjectName(QStringLiteral("PicProva"));
    PicProva->setMinimumSize(420, 80);
    griglia->addWidget(PicProva, 1, 1, 1, 2);
    CheMemVid = new QCheckBox(QStringLiteral("Memorizza pagine"), this);
    CheMemVid->setObjectName(QStringLiteral("CheMemVid"));
    griglia->addWidget(CheMemVid, 2, 1);
    CmdOk = new QPushButton(QStringLiteral("OK"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    griglia->addWidget(CmdOk, 2, 2);
    connect(VsbProp, &QScrollBar::valueChanged, this, &frmVStaPar::RidisegnaProva);
    connect(CmdOk, &QPushButton::clicked, this, &QDialog::accept);
}

void frmVStaPar::RidisegnaProva()
{
    LabProp->setText(QString::number(VsbProp->value()));
    PicProva->update();
}

void frmVStaPar::LabProp_DblClick()
{
    VsbProp->setValue(67);
    RidisegnaProva();
    CheMemVid->setChecked(true);
}

bool frmVStaPar::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == LabProp && evento->type() == QEvent::MouseButtonDblClick) {
        LabProp_DblClick();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmVStaPar::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    RidisegnaProva();
}

bool frmVStaPar::Chiedi(int &percentuale, bool &memorizza, QWidget *padre)
{
    QPointer<frmVStaPar> finestra = new frmVStaPar;
    if (padre)
        finestra->setParent(padre, Qt::Dialog);
    finestra->VsbProp->setValue(percentuale);
    finestra->CheMemVid->setChecked(memorizza);
    const bool confermato = finestra->exec() == QDialog::Accepted;
    if (finestra && confermato) {
        percentuale = finestra->VsbProp->value();
        memorizza = finestra->CheMemVid->isChecked();
    }
    delete finestra;
    return confermato;
}
