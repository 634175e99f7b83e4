#include "frmTSEstr.h"

#include "AiutoHtml.h"
#include "ColoriVb.h"
#include "ComandiMenu.h"
#include "Configurazione.h"
#include "ErroreVb.h"
#include "EventiCampo.h"
#include "Globali.h"
#include "NordaTsCob.h"
#include "ProtocolloForm.h"
#include "Testo.h"
#include "Toolkit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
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
    using namespace Disegno;
    setWindowTitle(kCaption);
    auto *principale = new QVBoxLayout(this);
    m_parametri = new QWidget(this);
    principale->addWidget(m_parametri);
    // Only moves of the focus inside the window enter and leave the year and
    // the dates: a switch to another application halfway through a date, or
    // the field's own menu, neither checks the text typed so far nor forgets
    // the text the field had on entry.
    auto *eventi = new EventiCampo(this);
    eventi->GotFocus = [this](int i) { txt_GotFocus(i); };
    eventi->LostFocus = [this](int i) { txt_LostFocus(i); };
    CostruttoreFinestra c([this](const QString &array, int indice, QWidget *controllo) {
        if (array == u"txt")
            m_txt.insert(indice, static_cast<QLineEdit *>(controllo));
    });
    const QString label1 = QStringLiteral("Label1");
    Frame1 = c.Opzioni(QStringLiteral("Frame1"), QStringLiteral("Estrarre da"), QStringLiteral("OptEstrDa"),
                       {QStringLiteral("Fatturazione"), QStringLiteral("Prima Nota")}, m_parametri, 2);
    for (int i = 0; i < 2; ++i)
        OptEstrDa[i] = Frame1->findChild<QRadioButton *>(QStringLiteral("OptEstrDa_%1").arg(i));
    CheSegnala = c.Spunta(QStringLiteral("CheSegnala"), QStringLiteral("Segnala articoli senza codifica"), m_parametri);
    QList<RigaModulo> righe{
        {Nome(label1, 1, QStringLiteral("Anno:")), Campo(10, 700)},
        c.RigaInFila(m_parametri, Didascalia(QStringLiteral("Data documento da:"), QStringLiteral("LabSelData")),
                     {Campo(20, 1200), Nome(label1, 7, QStringLiteral("a:")), Campo(30, 1200)}),
        {Di(Frame1, 2)}};
    // The expense types the run gives where the source has none.
    const QList<QPair<int, QPair<int, QString>>> tipi{
        {20, {49, QStringLiteral("Tipo Spesa per articoli/conti senza codifica:")}},
        {30, {0, QStringLiteral("Tipo Spesa per articoli manuali:")}},
        {40, {2, QStringLiteral("Tipo Spesa per \"Spese\":")}},
        {50, {5, QStringLiteral("Tipo Spesa per \"Bolli\":")}}};
    for (const auto &[indice, didascalia] : tipi) {
        QComboBox *combo = c.Combo(QStringLiteral("cob_%1").arg(indice), m_parametri);
        combo->installEventFilter(this);
        m_cob.insert(indice, combo);
        righe.append({Nome(label1, didascalia.first, didascalia.second), Di(combo)});
    }
    righe.append({Di(CheSegnala, 2)});
    c.Modulo(m_parametri, righe)->setColumnStretch(1, 1);
    txt(10)->setMaxLength(4);
    for (int i : {10, 20, 30})
        eventi->Collega(txt(i));

    principale->addWidget(CreaAvanzamento(c));
    // Height the window gains (maximised, or after the progress panel hid)
    // goes here, not into the frames and labels above.
    principale->addStretch(1);

    comOk = c.Pulsante(QStringLiteral("comOk"), QStringLiteral("&Ok"), this, [this] { ComOk_Click(); });
    ComAnnulla = c.Pulsante(QStringLiteral("ComAnnulla"), QStringLiteral("&Annulla"), this, [this] { ComAnnulla_Click(); });
    principale->addLayout(CostruttoreFinestra::Pulsantiera({comOk, ComAnnulla}));

    CostruttoreFinestra::OrdineTab({txt(10), txt(20), txt(30), OptEstrDa[0], OptEstrDa[1], cob(20), cob(30),
                                    cob(40), cob(50), CheSegnala, comOk, ComAnnulla});
}

QFrame *frmTSEstr::CreaAvanzamento(CostruttoreFinestra &c)
{
    using namespace Disegno;
    picElab = new QFrame(this);
    picElab->setObjectName(QStringLiteral("picElab"));
    picElab->setFrameShape(QFrame::StyledPanel);
    labElab = c.Didascalia({}, picElab, QStringLiteral("labElab"));
    LabEstrArt = c.Didascalia({}, picElab, QStringLiteral("LabEstrArt"));
    c.Modulo(picElab, {{Di(labElab, 4)},
                       {Nome(QStringLiteral("Label1"), 3, QStringLiteral("In elaborazione")), Campo(100, 1000),
                        Nome(QStringLiteral("Label1"), 4, QStringLiteral("di")), Campo(110, 1000)},
                       {Di(LabEstrArt, 4)}});
    for (int i : {100, 110}) {
        txt(i)->setReadOnly(true);
        txt(i)->setFocusPolicy(Qt::NoFocus);
    }
    picElab->setVisible(false);
    return picElab;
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
    if (evento->type() == QEvent::KeyPress) {
        // Delete alone clears a combo's choice.
        const auto *k = static_cast<QKeyEvent *>(evento);
        auto *c = qobject_cast<QComboBox *>(oggetto);
        if (c && m_cob.key(c, -1) >= 0 && k->key() == Qt::Key_Delete
            && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            c->setCurrentIndex(-1);
            return true;
        }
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
        if (da.isValid() && da != UtilGen::DataVuota()) {
            txt(30)->setText(TestoData(goUtil.FineMese(da)));
            // A wrong date it held is gone: its error colour goes with it.
            ColoriVb::impostaSfondo(txt(30), glColoreNormale);
        }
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
    m_fuocoPrimaDelRun = focusWidget();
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
    ModaleDuranteIlRun(true);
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
    if (!focusWidget() && m_fuocoPrimaDelRun && m_fuocoPrimaDelRun->isEnabled())
        m_fuocoPrimaDelRun->setFocus(Qt::OtherFocusReason);
    ModaleDuranteIlRun(false);
    Clessidra(false);
}

// The run yields to the events of the whole program, and writes in one unit
// of work on the firm's connection: what another window wrote meanwhile
// would go into that unit, and back with it when the run fails. So during a
// run the other windows take no input and the menu closes nothing ("Maschera
// Modal"). Qt applies a window's modality as it is shown.
void frmTSEstr::ModaleDuranteIlRun(bool modale)
{
    if ((windowModality() == Qt::ApplicationModal) == modale)
        return;
    const bool visibile = isVisible();
    const bool attiva = isActiveWindow();
    if (visibile)
        hide();
    setWindowModality(modale ? Qt::ApplicationModal : Qt::NonModal);
    if (visibile)
        show();
    if (attiva)
        activateWindow();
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
