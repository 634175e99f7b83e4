#include "frmTSEstr.h"

#include "AiutoHtml.h"
#include "ColoriVb.h"
#include "ComandiMenu.h"
#include "Configurazione.h"
#include "ErroreVb.h"
#include "Globali.h"
#include "NordaTsCob.h"
#include "ProtocolloForm.h"
#include "Toolkit.h"
#include "Testo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Estrazione dati per Tessera Sanitaria");
constexpr long kContestoAiuto = 43410;
// The current item and the row counter are shown, and the run yields to
// the window's events, at most this often (and at every change of phase):
// painting them at every row took longer than the extraction itself.
constexpr qint64 kIntervalloRigheMs = 50;
const QString kGruppo = QStringLiteral("Vitral");

QString TestoData(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

frmTSEstr::frmTSEstr(MessaggiEstrazione *messaggi, QWidget *parent)
    : FinestraPrg(parent), m_run(this, messaggi)
{
    setObjectName(QStringLiteral("frmTSEstr"));
    // Closing unloads the window, as its "&Annulla" and the end of a run do.
    setAttribute(Qt::WA_DeleteOnClose);
    CreaControlli();
}

frmTSEstr::~frmTSEstr() = default;

void frmTSEstr::CreaControlli()
{
    setWindowTitle(kCaption);
    auto *principale = new QVBoxLayout(this);
    m_parametri = new QWidget(this);
    principale->addWidget(m_parametri);
    auto *griglia = new QGridLayout(m_parametri);
    griglia->setContentsMargins(0, 0, 0, 0);

    auto etichetta = [this](int indice, const QString &testo, QWidget *genitore) {
        auto *l = new QLabel(testo, genitore);
        l->setObjectName(QStringLiteral("Label1_%1").arg(indice));
        return l;
    };
    auto casella = [this](int indice, QWidget *genitore) {
        auto *e = new QLineEdit(genitore);
        e->setObjectName(QStringLiteral("txt_%1").arg(indice));
        m_txt.insert(indice, e);
        return e;
    };
    auto combo = [this](int indice) {
        auto *c = new QComboBox(m_parametri);
        c->setObjectName(QStringLiteral("cob_%1").arg(indice));
        c->installEventFilter(this);
        m_cob.insert(indice, c);
        return c;
    };

    griglia->addWidget(etichetta(1, QStringLiteral("Anno:"), m_parametri), 0, 0);
    casella(10, m_parametri)->setMaxLength(4);
    griglia->addWidget(txt(10), 0, 1);
    auto *labSelData = new QLabel(QStringLiteral("Data documento da:"), m_parametri);
    labSelData->setObjectName(QStringLiteral("LabSelData"));
    griglia->addWidget(labSelData, 1, 0);
    griglia->addWidget(casella(20, m_parametri), 1, 1);
    griglia->addWidget(etichetta(7, QStringLiteral("a:"), m_parametri), 1, 2);
    griglia->addWidget(casella(30, m_parametri), 1, 3);
    for (int i : {10, 20, 30})
        txt(i)->installEventFilter(this);

    Frame1 = new QGroupBox(QStringLiteral("Estrarre da"), m_parametri);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *fonte = new QHBoxLayout(Frame1);
    const QStringList fonti{QStringLiteral("Fatturazione"), QStringLiteral("Prima Nota")};
    for (int i = 0; i < 2; ++i) {
        OptEstrDa[i] = new QRadioButton(fonti[i], Frame1);
        OptEstrDa[i]->setObjectName(QStringLiteral("OptEstrDa_%1").arg(i));
        fonte->addWidget(OptEstrDa[i]);
    }
    griglia->addWidget(Frame1, 2, 0, 1, 4);

    const QList<QPair<int, QPair<int, QString>>> tipi{
        {20, {49, QStringLiteral("Tipo Spesa per articoli/conti senza codifica:")}},
        {30, {0, QStringLiteral("Tipo Spesa per articoli manuali:")}},
        {40, {2, QStringLiteral("Tipo Spesa per \"Spese\":")}},
        {50, {5, QStringLiteral("Tipo Spesa per \"Bolli\":")}}};
    int r = 3;
    for (const auto &t : tipi) {
        griglia->addWidget(etichetta(t.second.first, t.second.second, m_parametri), r, 0);
        griglia->addWidget(combo(t.first), r, 1, 1, 3);
        ++r;
    }
    CheSegnala = new QCheckBox(QStringLiteral("Segnala articoli senza codifica"), m_parametri);
    CheSegnala->setObjectName(QStringLiteral("CheSegnala"));
    griglia->addWidget(CheSegnala, r, 0, 1, 4);

    picElab = new QFrame(this);
    picElab->setObjectName(QStringLiteral("picElab"));
    picElab->setFrameShape(QFrame::StyledPanel);
    auto *elab = new QGridLayout(picElab);
    labElab = new QLabel(picElab);
    labElab->setObjectName(QStringLiteral("labElab"));
    LabEstrArt = new QLabel(picElab);
    LabEstrArt->setObjectName(QStringLiteral("LabEstrArt"));
    elab->addWidget(labElab, 0, 0, 1, 4);
    elab->addWidget(etichetta(3, QStringLiteral("In elaborazione"), picElab), 1, 0);
    elab->addWidget(casella(100, picElab), 1, 1);
    elab->addWidget(etichetta(4, QStringLiteral("di"), picElab), 1, 2);
    elab->addWidget(casella(110, picElab), 1, 3);
    elab->addWidget(LabEstrArt, 2, 0, 1, 4);
    for (int i : {100, 110}) {
        txt(i)->setReadOnly(true);
        txt(i)->setFocusPolicy(Qt::NoFocus);
    }
    picElab->setVisible(false);
    principale->addWidget(picElab);
    // Height the window gains (maximised, or after the progress panel hid)
    // goes here, not into the frames and labels above.
    principale->addStretch(1);

    auto *pulsanti = new QHBoxLayout;
    comOk = new QPushButton(QStringLiteral("&Ok"), this);
    comOk->setObjectName(QStringLiteral("comOk"));
    ComAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    ComAnnulla->setObjectName(QStringLiteral("ComAnnulla"));
    pulsanti->addStretch();
    pulsanti->addWidget(comOk);
    pulsanti->addWidget(ComAnnulla);
    principale->addLayout(pulsanti);

    const QList<QWidget *> ordine{txt(10), txt(20), txt(30), OptEstrDa[0], OptEstrDa[1], cob(20), cob(30),
                                  cob(40), cob(50), CheSegnala, comOk, ComAnnulla};
    for (int i = 0; i + 1 < ordine.size(); ++i)
        setTabOrder(ordine[i], ordine[i + 1]);

    connect(comOk, &QPushButton::clicked, this, &frmTSEstr::ComOk_Click);
    connect(ComAnnulla, &QPushButton::clicked, this, &frmTSEstr::ComAnnulla_Click);
}

void frmTSEstr::Form_Load()
{
    ImpostaContestoAiuto(this, kContestoAiuto);
    try {
        for (int i : {20, 30, 40, 50})
            CaricaCobTipoSpesa(cob(i), 3);
        goUtil.SelezionaCodice(cob(20), LeggiParPers(kGruppo, QStringLiteral("TipoSpesaDef"), QString()));
        goUtil.SelezionaCodice(cob(30), LeggiParPers(kGruppo, QStringLiteral("TipoSpesaMan"), QString()));
        goUtil.SelezionaCodice(cob(40), QStringLiteral("AA"));
        msTipoSpesaBolli = LeggiParPers(kGruppo, QStringLiteral("TipoSpesaBolli"), QStringLiteral("PR"));
        SelezionaTipoSpesa(cob(50), msTipoSpesaBolli);

        const bool primaNota =
            UgualeTesto(LeggiParPers(kGruppo, QStringLiteral("EstrDaCoge"), QStringLiteral("N")), QStringLiteral("S"));
        OptEstrDa[primaNota ? 1 : 0]->setChecked(true);

        msTipoDocNoFat = LeggiParPers(kGruppo, QStringLiteral("TipoDocNoFat"), QString());
        if (!goUtil.EVuoto(msTipoDocNoFat))
            msTipoDocNoFat = u',' + msTipoDocNoFat + u',';

        miLoadOk = -1;
        PrepForm(this);
        const QDate oggi = gtDataLavoro.isValid() ? gtDataLavoro : QDate::currentDate();
        txt(10)->setText(
            QString::number(oggi.year() >= 2021 && oggi.month() != 1 ? oggi.year() : oggi.year() - 1));
        if (oggi.year() > 2021 || (oggi.year() == 2021 && oggi.month() != 1)) {
            const QDate fine = QDate(oggi.year(), oggi.month(), 1).addDays(-1);
            txt(20)->setText(TestoData(QDate(fine.year(), fine.month(), 1)));
            txt(30)->setText(TestoData(fine));
        }
        DopoLoadForm(this);
        miLoadOk = 1;
    } catch (const ErroreVb &e) {
        miLoadOk = -1;
        try {
            ErroreAlMenu(e, windowTitle() + QStringLiteral("\r\n"));
        } catch (...) {
            // No menu to tell: the frame unloads the window all the same.
        }
        gbChiusuraInCorso = true;
    }
}

void frmTSEstr::PassaA()
{
    if (goMenuClient)
        goMenuClient->AggiungiPassaA(windowTitle(), objectName(), msKeySec);
}

void frmTSEstr::txt_KeyUp(int, int, int)
{
}

void frmTSEstr::Form_KeyDown(int &KeyCode, int Shift)
{
    if (GestKeyDown(KeyCode, Shift, this) > 0)
        return;
    TastiToolbar(KeyCode, Shift, this, {});
}

void frmTSEstr::Form_KeyPress(int &KeyAscii)
{
    KeyAscii = FiltraKeyPress(KeyAscii);
}

ParametriEstrazione frmTSEstr::Parametri() const
{
    ParametriEstrazione p;
    p.anno = txt(10)->text();
    p.dataDa = txt(20)->text();
    p.dataA = txt(30)->text();
    const auto scelto = [this](int i) -> std::optional<QString> {
        if (cob(i)->currentIndex() < 0)
            return std::nullopt;
        return goUtil.CodiceSelezionato(cob(i));
    };
    p.tipoSpesaDef = scelto(20);
    p.tipoSpesaMan = scelto(30);
    p.tipoSpesaSpese = scelto(40);
    p.tipoSpesaBolli = scelto(50);
    p.tipoSpesaBolliPar = msTipoSpesaBolli;
    p.daPrimaNota = OptEstrDa[1]->isChecked();
    p.segnala = CheSegnala->isChecked();
    p.tipoDocNoFat = msTipoDocNoFat;
    QString nome;
    int indice = -1;
    if (goUtil.CampoInErrore(const_cast<frmTSEstr *>(this), &nome, &indice))
        p.campoInErrore = ParametriEstrazione::Campo{nome, indice};
    return p;
}

void frmTSEstr::ComOk_Click()
{
    // A press during a run finds it under way and does nothing.
    if (m_run.Esegui(Parametri()).stato == EstrazioneTS::Esito::Eseguito)
        close();
}

void frmTSEstr::ComAnnulla_Click()
{
    close();
}

bool frmTSEstr::eventFilter(QObject *oggetto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Only the year and the two dates are watched.
        if (const int i = m_txt.key(qobject_cast<QLineEdit *>(oggetto), -1); i >= 0) {
            if (evento->type() == QEvent::FocusIn)
                txt_GotFocus(i);
            else
                txt_LostFocus(i);
        }
        break;
    case QEvent::KeyPress: {
        // Delete alone clears a combo's choice.
        const auto *k = static_cast<QKeyEvent *>(evento);
        auto *c = qobject_cast<QComboBox *>(oggetto);
        if (c && m_cob.key(c, -1) >= 0 && k->key() == Qt::Key_Delete
            && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            c->setCurrentIndex(-1);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return FinestraPrg::eventFilter(oggetto, evento);
}

void frmTSEstr::txt_GotFocus(int indice)
{
    QLineEdit *e = txt(indice);
    SelezionaTesto();
    goUtil.PreparaCampo(e, indice == 10 ? SqlIntero : SqlData);
    TxtGotFocus(e);
    // The text on entry tells on leaving whether the box changed.
    e->setProperty("tag", e->text());
}

void frmTSEstr::txt_LostFocus(int indice)
{
    QLineEdit *e = txt(indice);
    TxtLostFocus(e);
    if (indice == 10) {
        ColoriVb::impostaSfondo(e, glColoreNormale);
        goUtil.FormattaCampo(e, SqlIntero, QStringLiteral("#"));
        return;
    }
    ControllaData(e, -2, 1);
    if (!ColoriVb::inErrore(e))
        goUtil.FormattaCampo(e, SqlData, {});
    // A new from-date proposes the end of its month as the to-date.
    if (indice == 20 && e->text() != e->property("tag").toString() && !e->text().isEmpty()
        && !ColoriVb::inErrore(e)) {
        const QDate da = goUtil.ValoreData(e);
        if (da.isValid() && da != UtilGen::DataVuota())
            txt(30)->setText(TestoData(goUtil.FineMese(da)));
    }
}

void frmTSEstr::closeEvent(QCloseEvent *evento)
{
    // The run is on the call stack below this event: the window stays until
    // it ends, and then unloads itself.
    if (m_run.InElab()) {
        evento->ignore();
        return;
    }
    evento->accept();
    if (miLoadOk == 1 && !m_scaricata) {
        m_scaricata = true;
        ChiusuraForm(this, true);
    }
}

void frmTSEstr::Inizio()
{
    Clessidra(true);
    m_parametri->setEnabled(false);
    comOk->setEnabled(false);
    ComAnnulla->setEnabled(false);
    LabEstrArt->clear();
    m_altezzaPrimaDelRun = height();
    picElab->setVisible(true);
    m_ultimoAggiornamento.start();
    m_totaleRighe = 0;
    m_righe = 0;
    m_voce.clear();
    m_cediSubito = true;
}

void frmTSEstr::Fine()
{
    MostraAvanzamento();
    picElab->setVisible(false);
    // The window grew to show the panel: it takes back its height.
    layout()->activate();
    resize(width(), std::max(m_altezzaPrimaDelRun, minimumSizeHint().height()));
    m_parametri->setEnabled(true);
    comOk->setEnabled(true);
    ComAnnulla->setEnabled(true);
    Clessidra(false);
}

void frmTSEstr::Fase(const QString &testo)
{
    if (labElab->text() != testo) {
        labElab->setText(testo);
        m_cediSubito = true;
    }
}

void frmTSEstr::Voce(const QString &testo)
{
    m_voce = testo;
}

void frmTSEstr::Righe(long elaborate)
{
    m_righe = elaborate;
    if (elaborate == m_totaleRighe)
        MostraAvanzamento();
}

void frmTSEstr::MostraAvanzamento()
{
    LabEstrArt->setText(m_voce);
    txt(100)->setText(TestoContatore(m_righe));
}

void frmTSEstr::TotaleRighe(long totale)
{
    m_totaleRighe = totale;
    txt(110)->setText(TestoContatore(totale));
}

void frmTSEstr::Cedi()
{
    if (!m_cediSubito && m_ultimoAggiornamento.elapsed() < kIntervalloRigheMs)
        return;
    MostraAvanzamento();
    QCoreApplication::processEvents();
    m_cediSubito = false;
    m_ultimoAggiornamento.restart();
}

void frmTSEstr::Focus(const QString &controllo)
{
    if (auto *w = findChild<QWidget *>(controllo))
        w->setFocus(Qt::OtherFocusReason);
}
