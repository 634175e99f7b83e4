/*
 * A lines window for one document of the store. It shows the header's data read-only, edits that
 * document's VitralDett lines through a LinPag component bound to a grid, and shows beside each
 * line the source row it came from. Form_Load fills the fixed panel from values set before
 * loading, declares the fields and opens the query; a one-shot timer then starts the page and
 * moves to the line chosen in the header window. LinPag calls PersLPaPri before each operation and
 * PersLPaDop after it: new lines are numbered, the header and total are checked, and lines are
 * renumbered after a deletion.
 */
#include "frmTSGesDett.h"

#include "AiutoHtml.h"
#include "ArchivioDocumenti.h"
#include "BoxSistema.h"
#include "ColoriVb.h"
#include "ControlloDati.h"
#include "Forms.h"
#include "FrmConn.h"
#include "Globali.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "NordaTsCob.h"
#include "NordaUtilPrg.h"
#include "Numerazione.h"
#include "OriginiRighe.h"
#include "RegoleTestata.h"
#include "Testo.h"
#include "Toolkit.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Dettagli Tessera Sanitaria");
constexpr long kContestoAiuto = 43417;
// The window holds the line component only.
const FlagComponenti kComponenti{0, 0, -1, 0, 0, 0};

// Fields of the window.
constexpr int kRigDet = 10;
constexpr int kTipoSpesa = 20;
constexpr int kFlag = 30;
constexpr int kImporto = 40;
constexpr int kRigDetFat = 50;
constexpr int kRigDetSpesa = 60;
constexpr int kAnnoFat = 70;
constexpr int kNumRifFat = 80;
constexpr int kAliquota = 90;
constexpr int kNatura = 100;
// The header's year and number, the key every line shares. The fixed panel's customer and document
// fields further down use the bare numbers 220 to 260.
constexpr int kAnno = 200;
constexpr int kNumRif = 210;
// Rows the grid of lines shows, and at least on a screen too short for the
// window (the grid scrolls).
constexpr int kRigheGriglia = 5;
constexpr int kRigheGrigliaAlmeno = 3;

// The action of the timer at the end of loading.
constexpr int kFineCaricamento = 3;

// The toolbar's buttons: key and tooltip with the Alt letter.
const std::pair<const char *, const char *> kPulsanti[] = {
    {"Nuovo", "(N) Nuovo"},           {"Salva", "(S) Salva"},
    {"Cancella", "(C) Cancella"},     {"Annulla", "(A) Annulla"},
    {"Duplica", "(D) Duplica"},       {"VarKey", "(R) Varia campi chiave"},
    {"Punta", "(P) Puntatore"},       {"VaiA", "(V) Vai a"},
    {"Inizio", "(I) Inizio Archivio"}, {"Posiz", ""},
    {"Fine", "(F) Fine Archivio"},    {"Aggiorna", "(G) Aggiorna"},
    {"Trova", "(T) Trova"},           {"Chiudi", "(H) Chiudi"},
    {"Menu", "(M) Menu"},             {"EsciNoSalva", "(E) Esci Annullando"},
    {"Taglia", "(X) Taglia"},         {"Copia", "(O) Copia"},
    {"Incolla", "(W) Incolla"},       {"Inserisci", "(F10) Inserisci riga"},
};

// DAO's type codes of a table's column kinds.
int TipoDao(TipoColonna tipo)
{
    // Testo, and any kind not listed, falls through to the text code.
    switch (tipo) {
    case TipoColonna::Intero: return 4;  // dbLong
    case TipoColonna::Numero: return 5;  // dbCurrency
    case TipoColonna::Data: return 8;    // dbDate
    case TipoColonna::Testo: break;
    }
    return 10; // dbText
}

QString CondizioneNatura()
{
    // Nature lookups read only the decode rows of this kind. The kind goes through ValoreSql as a
    // text literal.
    return QStringLiteral("TipoTab = ") + goUtil.ValoreSql(QStringLiteral("FENatura"), SqlTesto);
}

} // namespace

frmTSGesDett::frmTSGesDett(QWidget *parent) : QWidget(parent), ogLinPag(new LinPag(this))
{
    setObjectName(QStringLiteral("frmTSGesDett"));
    // Closing unloads the window.
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the controls are built here; the data are read in Form_Load.
    CreaControlli();
}

frmTSGesDett::~frmTSGesDett() = default;

void frmTSGesDett::CreaControlli()
{
    setWindowTitle(kCaption);
    auto *principale = new QVBoxLayout(this);
    principale->addWidget(CreaToolbar());

    m_eventi = new EventiCampo(this);
    // The focus events run inside GestisciEvento. KeyUp does not, because txt_KeyUp wraps its own
    // lookup.
    m_eventi->GotFocus = [this](int i) { GestisciEvento([&] { txt_GotFocus(i); }); };
    m_eventi->LostFocus = [this](int i) { GestisciEvento([&] { txt_LostFocus(i); }); };
    m_eventi->KeyUp = [this](int i, int k, int s) { txt_KeyUp(i, k, s); };
    // The builder reports every control it makes by array name and index. Text boxes are also
    // wired to the focus and key events, and controls of any other array are not kept.
    CostruttoreFinestra costruttore([this](const QString &array, int indice, QWidget *controllo) {
        if (array == u"txt") {
            m_txt.insert(indice, static_cast<QLineEdit *>(controllo));
            m_eventi->Collega(static_cast<QLineEdit *>(controllo));
        } else if (array == u"lab") {
            m_lab.insert(indice, static_cast<QLabel *>(controllo));
        } else if (array == u"label1") {
            m_label1.insert(indice, static_cast<QLabel *>(controllo));
        } else if (array == u"OptFlagTipo") {
            OptFlagTipo[indice] = static_cast<QRadioButton *>(controllo);
        }
    });
    principale->addWidget(CreaFisso(costruttore));
    principale->addWidget(CreaRiga(costruttore));

    dbgRiga = costruttore.Griglia(QStringLiteral("dbgRiga"), this, kRigheGriglia, kRigheGrigliaAlmeno);
    dbgRiga->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgRiga->setFocusPolicy(Qt::ClickFocus);
    DatRiga = new ControlloDati(this);
    DatRiga->setObjectName(QStringLiteral("DatRiga"));
    dbgRiga->setModel(DatRiga);
    // LinPag is given the row being left (the signal's second, previous index). The position it
    // returns is written to the toolbar box as "current / total".
    connect(dbgRiga->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &prima) {
                GestisciEvento([&] {
                    QString corrente, totale;
                    ogLinPag->CambioRiga(prima.row(), prima.column(), corrente, totale);
                    txtRiga->setText(corrente + QStringLiteral(" / ") + totale);
                });
            });
    connect(dbgRiga->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        bool annulla = false;
        GestisciEvento([&] { ogLinPag->CambioSelezione(annulla); });
    });
    principale->addWidget(dbgRiga, 1);

    staMessaggi = costruttore.BarraMessaggi(this, {QStringLiteral("Messaggio")});
    principale->addWidget(staMessaggi);
    // A deferred call whose work is chosen by miAzioneTimer; Form_Load sets the action and starts
    // it.
    timLinPag = CostruttoreFinestra::Rinvio(QStringLiteral("timLinPag"), this, [this] { timLinPag_Timer(); });

    // The amount comes first.
    CostruttoreFinestra::OrdineTab({txt(kImporto), cob20, OptFlagTipo[0], OptFlagTipo[1], OptFlagTipo[2],
                                    txt(kRigDetFat), txt(kRigDetSpesa), txt(kAliquota), txt(kNatura)});
}

QToolBar *frmTSGesDett::CreaToolbar()
{
    tolLinPag = new QToolBar(this);
    tolLinPag->setObjectName(QStringLiteral("tolLinPag"));
    // Each entry becomes an action whose objectName is its key. ButtonComando receives that key,
    // and PulsanteToolbar finds actions by the same keys.
    for (const auto &[chiave, suggerimento] : kPulsanti) {
        QAction *a = nullptr;
        // Posiz is not a button: its action holds the read-only position box and still carries the
        // key as its name.
        if (QLatin1String(chiave) == QLatin1String("Posiz")) {
            // The place of the position box.
            txtRiga = new QLineEdit(tolLinPag);
            txtRiga->setObjectName(QStringLiteral("txtRiga"));
            txtRiga->setReadOnly(true);
            txtRiga->setFocusPolicy(Qt::NoFocus);
            CostruttoreFinestra::Larghezza(txtRiga, 1200);
            txtRiga->setAlignment(Qt::AlignCenter);
            a = tolLinPag->addWidget(txtRiga);
        } else {
            a = tolLinPag->addAction(QString::fromLatin1(chiave));
            a->setToolTip(QString::fromUtf8(suggerimento));
        }
        a->setObjectName(QString::fromLatin1(chiave));
    }
    // Every toolbar action, the position box's included, reaches ButtonComando by name.
    connect(tolLinPag, &QToolBar::actionTriggered, this, [this](QAction *a) { ButtonComando(a->objectName()); });
    return tolLinPag;
}

QFrame *frmTSGesDett::CreaFisso(CostruttoreFinestra &c)
{
    using namespace Disegno;
    // The fixed panel: the header's data, not to be typed into.
    picFisso = new QFrame(this);
    picFisso->setObjectName(QStringLiteral("picFisso"));
    picFisso->setFrameShape(QFrame::StyledPanel);
    const auto riga = [&](const QString &didascalia, const RigaModulo &celle) {
        return c.RigaInFila(picFisso, Didascalia(didascalia), celle);
    };
    c.Modulo(picFisso,
             {riga(QStringLiteral("Anno riferimento:"),
                   {Campo(kAnno, 700), Didascalia(QStringLiteral("Numero Riferimento:")), Campo(kNumRif, 1000)}),
              riga(QStringLiteral("Cliente:"),
                   {Campo(220, 1400), NomeRidotto(QStringLiteral("lab"), 220), NomeRidotto(QStringLiteral("lab"), 222)}),
              riga(QStringLiteral("Documento:"), {Campo(230, 700), Campo(240, 1000), Didascalia(QStringLiteral("Del:")),
                                                  Campo(250, 1200), Didascalia(QStringLiteral("Totale Documento:")),
                                                  Campo(260, 1400)}),
              riga(QStringLiteral("Anno riferimento doc:"), {Campo(kAnnoFat, 700), Didascalia(QStringLiteral("Numero Riferimento doc:")),
                                                             Campo(kNumRifFat, 1000)})});
    // These fields show the header and are never edited here. NoFocus also keeps them out of the
    // tab order.
    for (int i : {kAnno, kNumRif, 220, 230, 240, 250, 260, kAnnoFat, kNumRifFat}) {
        txt(i)->setReadOnly(true);
        txt(i)->setFocusPolicy(Qt::NoFocus);
        // Not to be scrolled through, a value longer than its box (a
        // prefix of 20 characters) is read whole in its tooltip.
        CostruttoreFinestra::TestoNelSuggerimento(txt(i));
    }
    // The header's total, shown as the header shows it.
    CostruttoreFinestra::LargaPerIlTesto(txt(260), RegoleTestata::ImportoPiuLargo(QStringLiteral("#,##0.00")));
    return picFisso;
}

QFrame *frmTSGesDett::CreaRiga(CostruttoreFinestra &c)
{
    using namespace Disegno;
    // The line's fields.
    PicDett = new QFrame(this);
    PicDett->setObjectName(QStringLiteral("PicDett"));
    cob20 = c.Combo(QStringLiteral("cob_20"), PicDett);
    // The filter lets Delete clear the combo (see eventFilter).
    cob20->installEventFilter(this);
    ComHlp100 = c.PulsanteRicerca(QStringLiteral("ComHlp_100"), PicDett,
                                  [this] { GestisciEvento([&] { ComHlp_Click(kNatura); }); });
    // Three buttons, for no flag, 1 and 2: the flags Mappa gives to T1 and S2 lines.
    QGroupBox *flag = c.Opzioni(QStringLiteral("fraFlagTipo"), QStringLiteral("Flag Tipo Spesa"), QStringLiteral("OptFlagTipo"),
                                {QStringLiteral("Nessuno"), QStringLiteral("1 (TK - Ticket di pronto soccorso)"),
                                 QStringLiteral("2 (SR - Visita in intramoenia)")},
                                PicDett, 3);
    // A source row: its label1 caption, the number box, then the code and description labels that
    // MostraFonte fills. For example, kRigDetFat uses lab 50 and 55.
    const auto nomi = [&](int campo, int nome, int secondo) {
        return c.RigaInFila(PicDett, Nome(QStringLiteral("label1"), campo),
                            {Campo(campo, 1000), Nome(QStringLiteral("lab"), nome), Nome(QStringLiteral("lab"), secondo)});
    };
    QGridLayout *dett = c.Modulo(
        PicDett, {{Nome(QStringLiteral("label1"), kRigDet), Campo(kRigDet)},
                  {Didascalia(QStringLiteral("Importo:")), Campo(kImporto, 1800)},
                  {Didascalia(QStringLiteral("Tipo Spesa:")), Di(cob20)},
                  {Di(flag, 2)},
                  nomi(kRigDetFat, kRigDetFat, 55),
                  nomi(kRigDetSpesa, kRigDetSpesa, 65),
                  {Didascalia(QStringLiteral("Aliquota:")), Campo(kAliquota, 800)},
                  c.RigaInFila(PicDett, Didascalia(QStringLiteral("Natura:")),
                               {Campo(kNatura, 600), Di(ComHlp100), Nome(QStringLiteral("lab"), kNatura)})});
    dett->setColumnStretch(1, 1);
    // The amount shows its widest value whole, its sign and first digits too.
    CostruttoreFinestra::LargaPerIlTesto(txt(kImporto), RegoleTestata::ImportoPiuLargo(gsFormatoImporto));
    label1(kRigDet)->setText(QStringLiteral("RigDet"));
    label1(kRigDetSpesa)->setText(QStringLiteral("Riga spesa:"));
    label1(kRigDet)->hide();
    // RigDet is given by RicUltNum on save and renumbered after deletions, so it is hidden and
    // never typed.
    txt(kRigDet)->hide();
    txt(kRigDet)->setFocusPolicy(Qt::NoFocus);
    // The combo and the options stand for the hidden codes.
    c.Casella(kTipoSpesa, PicDett)->hide();
    c.Casella(kFlag, PicDett)->hide();
    // The combo writes the hidden TipoSpesa field, and the options write FlagTipoSpesa; option 0
    // writes an empty flag.
    SceltaCodice::Combo(txt(kTipoSpesa), cob20);
    SceltaCodice::Opzioni(txt(kFlag), {{OptFlagTipo[0], QString()}, {OptFlagTipo[1], QStringLiteral("1")},
                                       {OptFlagTipo[2], QStringLiteral("2")}},
                          0);
    return PicDett;
}

void frmTSGesDett::Pannello(const QString &testo)
{
    // The label is found by name; a status bar without it leaves the message unshown.
    if (auto *p = staMessaggi->findChild<QLabel *>(QStringLiteral("Messaggio")))
        p->setText(testo);
}

// ---- loading ------------------------------------------------------------------------------

void frmTSGesDett::Form_Load()
{
    Forms::Carica(this);
    PrepForm(this, kComponenti, -1, 0, -1, {});
    // Any failure after PrepForm unloads the loading window and rethrows, so the caller still sees
    // the error.
    try {
        ImpostaContestoAiuto(this, kContestoAiuto);
        // The window's state is reset on every load: the closing, F10 and confirmation flags, the
        // remembered selection and the timer's pending action.
        msCtrlAttivo.clear();
        mbInChiusura = false;
        miInsDaF10 = 0;
        mbSenzaConferma = true;
        mbInsPosiz = false;
        mbInsPosizOra = false;
        miRigaSel = 0;
        miAzioneTimer = 0;

        CaricaCobTipoSpesa(cob20, 4);
        // The header's values come from members set before loading. Here they are only shown, but
        // osAnno and osNumRif also key the deletion's checks.
        txt(kAnno)->setText(osAnno);
        txt(kNumRif)->setText(osNumRif);
        txt(220)->setText(osCliente);
        lab(220)->setText(osRagSoc);
        lab(222)->setText(osRagSo2);
        txt(230)->setText(osPreDoc);
        txt(240)->setText(osNumDoc);
        txt(250)->setText(osDataDoc);
        txt(260)->setText(osTotDoc);
        // SistLabel gets the negation of obEstrDaCoge. Documents from invoices therefore show the
        // expense row, and ledger documents hide it.
        SistLabel(!obEstrDaCoge);

        GestoreDb &db = DbPrincipale();
        // VitralDett's column kinds, keyed by lower-case name, which ovField answers from.
        m_tipiColonne = db.DatabaseDao(gsConnDb).TipiCampi(QStringLiteral("VitralDett"));
        LinPag &c = *ogLinPag;
        c.setOgForm(this);
        c.ogToolbar = tolLinPag;
        c.ogDb = &db;
        c.osConnDb = gsConnDb;
        c.ogTxtRiga = txtRiga;
        c.ogGriglia = dbgRiga;
        c.ogData = DatRiga;
        c.osTabella = QStringLiteral("VitralDett");
        // The query is built from the year and number already placed in the fixed fields.
        // ApriRighe opens it only after every setting below.
        msSqlRighe = PrepSql();
        c.osFormatoData = gsFormatData;
        DichiaraCampi();
        c.ogDatiComuni = &DatiComuniPrg();
        c.ogCampoRiga = txt(kRigDet);
        c.ogCampoPrimo = txt(kImporto);
        c.olColTesto = glColTesto;
        c.olColGrigio = glColGrigio;
        c.olColErrore = glColoreErrore;
        c.olColSfondo = glColoreNormale;
        for (int op : {16, 4, 10, 13, 7, 17, 8, 6, 19, 3, 20})
            c.AbilitaPers(op);
        c.ImpostaToolbar(gsSiglaPrg);
        // An empty bookmark disables VaiA.
        setOvfrmBookmark({});

        // EsciNoSalva stays hidden and disabled as a button; Alt+E reaches it through
        // Form_KeyDown.
        QAction &esci = PulsanteToolbar(this, QStringLiteral("tolLinPag"), QStringLiteral("EsciNoSalva"));
        esci.setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
        esci.setEnabled(false);
        esci.setVisible(false);
        QAction &inserisci = PulsanteToolbar(this, QStringLiteral("tolLinPag"), QStringLiteral("Inserisci"));
        inserisci.setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
        inserisci.setEnabled(true);
        for (const char *k : {"Copia", "Taglia", "Incolla"})
            PulsanteToolbar(this, QStringLiteral("tolLinPag"), QString::fromLatin1(k)).setVisible(false);

        c.ApriRighe(msSqlRighe.sql, msSqlRighe.valori);
        DopoLoadForm(this, kComponenti, 0, -1);
        // The page is started by the timer after loading has returned, not here.
        miAzioneTimer = kFineCaricamento;
        timLinPag->start();
    } catch (...) {
        // The loading window goes with the failed load.
        ScaricaFrmConn();
        throw;
    }
}

void frmTSGesDett::DichiaraCampi()
{
    // The amount: a sign, 14 digits and the decimals of the firm's currency,
    // written as a number the way the suite wrote it.
    const Decimale formatoImporto = goUtil.Valore(
        QVariant(QStringLiteral("-14") + goUtil.StringaSistema() + QString::number(giNumDecMoneta)));
    const QVariant vero = true;
    const QVariant no;
    struct Dichiarazione
    {
        int indice;
        const char *campo;
        const char *titolo;
        const char *descrizione;
        int chiave;
        int impostazione;
        int collegamento;
        QVariant predefinito;
        Decimale formato;
        QVariant obbligatorio;
        QString maschera;
        QString mascheraGriglia;
        int protezione;
    };
    // Anno, NumRif and RigDet carry 1 as key, the table's primary key. AnnoFat and NumRifFat take
    // the header's source document as their predefined value, and RigDet, TipoSpesa and Importo
    // are required.
    const QList<Dichiarazione> campi{
        {kAnno, "Anno", "", "", 1, -1, 2, {}, 0, no, {}, {}, -1},
        {kNumRif, "NumRif", "", "", 1, -1, 2, {}, 0, no, {}, {}, -1},
        {kRigDet, "RigDet", "", "", 1, -1, 0, {}, 0, vero, {}, {}, -1},
        {kTipoSpesa, "TipoSpesa", "", "", 0, -1, 0, {}, 0, vero, {}, {}, 0},
        {kFlag, "FlagTipoSpesa", "", "", 0, -1, 0, {}, 0, no, {}, {}, 0},
        {kImporto, "Importo", "Importo", "", 0, 7, 0, {}, formatoImporto, vero, gsFormatoImporto, gsFormatoImporto, 0},
        {kAliquota, "Aliquota", "", "Aliquota", 0, -1, 0, {}, Decimale::daTesto(QStringLiteral("5.2")), no,
         QStringLiteral("###.^^"), QStringLiteral("###.00"), 0},
        {kNatura, "Natura", "", "", 0, -1, 0, {}, 0, no, {}, {}, 0},
        {kRigDetFat, "RigDetFat", "RigaDoc", "Riga del documento", 0, -1, 0, {}, 7, no, QStringLiteral("#,###"),
         QStringLiteral("#,###"), 0},
        {kRigDetSpesa, "RigDetSpesa", "RigaDoc", "Id Spesa del documento", 0, -1, 0, {}, -7, no,
         QStringLiteral("#,###"), QStringLiteral("#,###"), 0},
        {kAnnoFat, "AnnoFat", "", "", 0, -1, 0, osAnnoFat, 0, no, {}, {}, -1},
        {kNumRifFat, "NumRifFat", "", "", 0, -1, 0, osNumRifFat, 0, no, {}, {}, -1},
    };
    for (const Dichiarazione &d : campi) {
        ogLinPag->AggiungiCampo(QString::fromLatin1(d.campo), txt(d.indice), QString::fromLatin1(d.titolo), {},
                                QString::fromLatin1(d.descrizione), d.chiave, d.impostazione, d.collegamento, -1, 0,
                                d.predefinito, d.formato, d.obbligatorio, d.maschera, d.mascheraGriglia, 2,
                                d.protezione);
        // msCampo maps a window index to its column name, for ValoreCampo, PersColonne and the
        // focus handlers.
        msCampo.insert(d.indice, QString::fromLatin1(d.campo));
    }
}

void frmTSGesDett::timLinPag_Timer()
{
    // The timer is stopped and its action cleared first, so a second firing, or a failure inside,
    // does nothing more.
    timLinPag->stop();
    const int azione = miAzioneTimer;
    miAzioneTimer = 0;
    if (azione != kFineCaricamento)
        return;
    GestisciEvento([&] {
        PulsanteToolbar(this, QStringLiteral("tolLinPag"), QStringLiteral("Duplica")).setVisible(false);
        ogLinPag->AvviaPagina();
        PosDoppioClick();
    });
    // Focus moves to the amount only when the page has left that field visible and enabled.
    if (txt(kImporto)->isVisible() && txt(kImporto)->isEnabled())
        txt(kImporto)->setFocus(Qt::OtherFocusReason);
}

void frmTSGesDett::PosDoppioClick()
{
    // The header window, when it is a TestataRighe, tells which line was chosen. Any other window,
    // or -1, leaves the position alone.
    auto *testata = dynamic_cast<TestataRighe *>(ofrmTestata.data());
    const qlonglong posizione = testata ? testata->RigaScelta() : -1;
    if (posizione < 0)
        return;
    try {
        const int righe = DatRiga->RecordCount();
        // A position past the end goes to the last line: with 4 lines, position 6 becomes 3. With
        // no lines, nothing moves.
        if (posizione <= righe - 1)
            DatRiga->setAbsolutePosition(int(posizione));
        else if (righe > 0)
            DatRiga->setAbsolutePosition(righe - 1);
    } catch (...) {
        // The component's own position stands.
    }
}

// ---- commands --------------------------------------------------------------------------------

QVariant frmTSGesDett::ButtonComando(const QString &psKey)
{
    QString risultato;
    try {
        QString chiave = psKey;
        mbInsPosizOra = false;
        // Salva on a new line (operation flag 2) runs as Inserisci, so the line is saved and
        // another opened after it.
        if (UgualeTesto(chiave, QStringLiteral("Salva")) && ogLinPag->oiFlagOpe() == 2)
            chiave = QStringLiteral("Inserisci");
        QWidget *attivo = ControlloAttivo(this);
        msCtrlAttivo = NomeControllo(attivo);
        // The focused field's leave runs first, so its check and decode see the text before the
        // command acts.
        if (UgualeTesto(msCtrlAttivo, QStringLiteral("txt")))
            txt_LostFocus(IndiceControllo(attivo));
        if (UgualeTesto(chiave, QStringLiteral("EsciNoSalva"))) {
            chiave = QStringLiteral("Chiudi");
            // EsciNoSalva is a close that asks before discarding: clearing mbSenzaConferma arms
            // closeEvent's question.
            mbSenzaConferma = false;
        }
        if (UgualeTesto(chiave, QStringLiteral("Inserisci"))) {
            switch (ogLinPag->oiFlagOpe()) {
            case 1: {
                // On a stored line, pending changes are verified. An outcome other than "", "-1"
                // or "-2" ends the edit, unless LinPag holds an error message, which is returned
                // instead and stops the insertion.
                const QString esito = ogLinPag->VerificaModifica(true);
                if (!esito.isEmpty() && esito != QLatin1String("-1") && esito != QLatin1String("-2")) {
                    if (!ogLinPag->osMsgErrore().isEmpty())
                        return ogLinPag->osMsgErrore();
                    ogLinPag->TerminaModifica();
                }
                // This command asks to insert at the current position, and the request is
                // remembered.
                mbInsPosiz = mbInsPosizOra = true;
                break;
            }
            case 2: {
                // A new line is saved first, keeping the position mode it had. A save message
                // returns before any new line opens.
                mbInsPosizOra = mbInsPosiz;
                const QString esito = ogLinPag->EseguiPulsante(QStringLiteral("Salva"));
                if (!esito.isEmpty())
                    return esito;
                break;
            }
            default:
                mbInsPosiz = mbInsPosizOra = true;
                break;
            }
            // Fixes the insertion point and turns the command into Nuovo.
            CompletaInserisci(chiave);
        }
        risultato = ogLinPag->EseguiPulsante(chiave);
        // This command's position mode becomes the remembered one. Any command other than
        // Inserisci clears it, since mbInsPosizOra was reset at the start.
        mbInsPosiz = mbInsPosizOra;
    } catch (const ErroreVb &e) {
        // The error is shown, and its text becomes the result.
        MsgErrfrm(e);
        risultato = TestoErrore(e);
    }
    return risultato;
}

void frmTSGesDett::CompletaInserisci(QString &psKey)
{
    if (mbInsPosizOra) {
        LinPag &c = *ogLinPag;
        const int posizione = DatRiga->AbsolutePosition();
        // The new line goes after the current one: at position 2 it is inserted at 3. With no
        // current line, -1 marks no position.
        c.olPosInserimento = posizione < 0 ? -1 : posizione + 1;
        const int altezza = std::max(dbgRiga->verticalHeader()->defaultSectionSize(), 1);
        const int visibili = dbgRiga->viewport()->height() / altezza;
        // The new line's grid row is the current row, capped at the last fully visible row. A
        // viewport of 100 pixels with rows of 30 shows 3, so row 5 is capped at 2; the max of 1
        // keeps the division defined.
        c.oiRigaGriglia = posizione < 0 ? -1 : std::min(dbgRiga->currentIndex().row(), visibili - 1);
        c.oiInsPosiz = 1;
    }
    psKey = QStringLiteral("Nuovo");
}

void frmTSGesDett::AnnullaIns()
{
    // Only a new line with no expense type yet is abandoned; a line with a type is left as it is.
    if (!goUtil.EVuoto(txt(kTipoSpesa)->text(), SqlTesto))
        return;
    const QVariant msgAnn = ogLinPag->ovLeggiPar(QStringLiteral("MsgAnn"));
    // The cancel's confirmation is switched off for this one call, and the previous setting is put
    // back after it.
    ogLinPag->setOvLeggiPar(QStringLiteral("MsgAnn"), QStringLiteral("N"));
    ButtonComando(QStringLiteral("Annulla"));
    ogLinPag->setOvLeggiPar(QStringLiteral("MsgAnn"), msgAnn);
}

QVariant frmTSGesDett::RicUltNum()
{
    QLineEdit *numero = txt(kRigDet);
    const QString tenuto = numero->text();
    // The fields are checked with RigDet set to 1, so its own emptiness does not stop the check.
    // The typed value is put back whatever the result.
    numero->setText(QStringLiteral("1"));
    const QString messaggio = ogLinPag->ControllaCampi();
    numero->setText(tenuto);
    if (!messaggio.isEmpty())
        return messaggio;
    // The next number for this document. The year and number are read through ValoreCampo, so they
    // are typed as the fields declare.
    const long long nuovo =
        NumerazioneRighe(DbPrincipale(), gsConnDb).NuovoNumero(ValoreCampo(kAnno), ValoreCampo(kNumRif));
    // SQLite would store a number beyond the column's Long, PostgreSQL
    // refuses it in its own words.
    if (nuovo > NumerazioneRighe::MassimoNumero)
        return NumerazioneRighe::MessaggioOltreMassimo();
    numero->setText(QString::number(nuovo));
    return QString();
}

void frmTSGesDett::DatRefresh()
{
    ogLinPag->AggiornaDati();
    PersColonne();
}

void frmTSGesDett::ChiudiFrm()
{
    close();
}

void frmTSGesDett::MenuFrm()
{
    TornaAlMenu();
}

// ---- the component's hooks ------------------------------------------------------------------

QVariant frmTSGesDett::PersLPaPri(int piOper, QVariant &pvRit, QVariantList &)
{
    switch (piOper) {
    case LinPag::OpNuova:
        // A new line starts with no remembered texts and no nature description.
        msTestoIniz.clear();
        lab(kNatura)->clear();
        break;
    case LinPag::OpSalva:
        // A new line is numbered; a stored one keeps its number, 0 too.
        if (ogLinPag->oiFlagOpe() == 2 && goUtil.Valore(txt(kRigDet)).zero()) {
            const QString messaggio = RicUltNum().toString();
            if (!messaggio.isEmpty()) {
                pvRit = messaggio;
                return LinPag::RispostaNonProcedere;
            }
        }
        break;
    case LinPag::OpCancella: {
        GestoreRecordset *rs = ogLinPag->ogRecordset();
        // With several rows selected this is 0, which makes the after-hook renumber the remaining
        // lines. A single row stores its RigDet; when that is above 0, the renumbering is skipped
        // and the value cleared.
        miRigaSel = dbgRiga->selectionModel()->selectedRows().size() > 1
                        ? 0
                        : long(rs->LeggiIntero(ogLinPag->osNomeRecordset(), QStringLiteral("VitralDett.RigDet")));
        break;
    }
    default:
        break;
    }
    // 0 lets LinPag go on; only RispostaNonProcedere above stops it.
    return 0;
}

QVariant frmTSGesDett::PersLPaDop(int piOper, QVariant &pvRit, QVariantList &pvArray)
{
    switch (piOper) {
    case LinPag::OpControllo:
        // RigDet is hidden, so its background is reset to normal after each check.
        ColoriVb::impostaSfondo(txt(kRigDet), glColoreNormale);
        break;
    case LinPag::OpStato: {
        const int stato = pvArray.value(0).toInt();
        // Leaving state 2 drops the insert-at-position settings, so they never carry over to a
        // later operation.
        if (stato != 2) {
            mbInsPosiz = false;
            ogLinPag->oiInsPosiz = 0;
            ogLinPag->olPosInserimento = -1;
            ogLinPag->oiRigaGriglia = -1;
        }
        const auto pulsante = [this](const char *k) -> QAction & {
            return PulsanteToolbar(this, QStringLiteral("tolLinPag"), QString::fromLatin1(k));
        };
        // Copy and cut need state 1; insert is enabled in state 1 or 2.
        pulsante("Copia").setEnabled(stato == 1);
        pulsante("Taglia").setEnabled(stato == 1);
        pulsante("Inserisci").setEnabled(stato == 1 || stato == 2);
        pulsante("Incolla").setEnabled(false);
        break;
    }
    case LinPag::OpNuova:
        // A new line clears the labels of both its source rows.
        for (int i : {50, 55, 60, 65})
            lab(i)->clear();
        AggNonText();
        break;
    case LinPag::OpMostrata:
        // The source rows and the nature are decoded only for a line that is not new.
        // DecodNatura(-1) decodes without opening the lookup.
        if (ogLinPag->oiFlagOpe() != 2) {
            if (obEstrDaCoge) {
                MostraPdc();
            } else {
                MostraArtDoc();
                MostraSpesa();
            }
            DecodNatura(-1);
        }
        AggNonText();
        // A field that keeps the focus while the line changes under it (the
        // arrows press the toolbar's buttons) compares what is typed next
        // with this line's value, not with the line it was entered on.
        for (auto it = m_txt.cbegin(); it != m_txt.cend(); ++it)
            msTestoIniz.insert(it.key(), it.value()->text());
        break;
    case LinPag::OpSalva: {
        // In the save's unit of work: a line never outlives its document, nor
        // makes a total its header cannot store.
        const ArchivioDocumenti archivio(DbPrincipale(), gsConnDb);
        // The key is read from the line's own fields through ValoreCampo, so it is typed as the
        // fields declare.
        archivio.VerificaTestata(ValoreCampo(kAnno), ValoreCampo(kNumRif), olTestataLetta);
        archivio.VerificaTotale(ValoreCampo(kAnno), ValoreCampo(kNumRif));
        break;
    }
    case LinPag::OpCancella: {
        // In the deletion's unit of work: lines of another document put
        // under this number, with the same values, go back with the unit
        // before any is renumbered, and so do lines whose going would leave
        // a total the header cannot store (a negative line among large ones).
        const ArchivioDocumenti archivio(DbPrincipale(), gsConnDb);
        archivio.VerificaTestata(osAnno, osNumRif, olTestataLetta);
        archivio.VerificaTotale(osAnno, osNumRif, ArchivioDocumenti::Modifica::Cancellazione);
        // Renumbering happens only when the deletion returned no message. RenumRighe numbers the
        // remaining lines' RigDet from 1.
        if (pvRit.toString().isEmpty()) {
            if (miRigaSel <= 0)
                RenumRighe(*ogLinPag->ogRecordset(), ogLinPag->osNomeRecordset(), QStringLiteral("RigDet"), 1);
            else
                miRigaSel = 0;
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

int frmTSGesDett::MessaggioRighe(const QString &testo, const QStringList &pulsanti, int predefinito)
{
    return msgComUsuale(testo, pulsanti, predefinito);
}

void frmTSGesDett::ErroreRighe(const ErroreVb &errore)
{
    MsgErrfrm(errore);
}

// ---- keys -----------------------------------------------------------------------------------------

void frmTSGesDett::Form_KeyDown(int &KeyCode, int Shift)
{
    const bool nuova = ogLinPag->oiFlagOpe() == 2;
    // Esc on a new line drops it if it is untyped, unless F10 has just opened it; the F10 mark is
    // cleared either way.
    if (KeyCode == Tasto::Esc && Shift == 0 && nuova) {
        // The first Esc after F10 opened a line leaves it.
        if (miInsDaF10 != 1)
            AnnullaIns();
        miInsDaF10 = 0;
    }
    // A key taken by the common handler ends here.
    if (GestKeyDown(KeyCode, Shift, this, kComponenti) > 0)
        return;
    QString comando;
    // F10 on a new, untyped line abandons it and asks to close. KeyCode becomes 'H', the Alt
    // letter of Chiudi.
    if (KeyCode == Tasto::F10 && Shift == 0 && nuova && goUtil.EVuoto(txt(kTipoSpesa)->text(), SqlTesto)) {
        miInsDaF10 = 1;
        AnnullaIns();
        KeyCode = 'H';
        comando = QStringLiteral("Chiudi");
    } else if (Shift == Maiusc::Alt && KeyCode == 'E') {
        comando = QStringLiteral("EsciNoSalva");
    } else if (Shift == Maiusc::Alt && KeyCode == 'O') {
        comando = QStringLiteral("Copia");
    } else if (Shift == Maiusc::Alt && KeyCode == 'X') {
        comando = QStringLiteral("Taglia");
    } else if (Shift == Maiusc::Alt && KeyCode == 'W') {
        comando = QStringLiteral("Incolla");
    } else if (KeyCode == Tasto::F10 && Shift == 0) {
        comando = QStringLiteral("Inserisci");
    }
    // The combo keeps its own line and page keys.
    const bool spostamento = KeyCode == Tasto::PagSu || KeyCode == Tasto::PagGiu || KeyCode == Tasto::Su
                             || KeyCode == Tasto::Giu;
    // Arrow and page keys in the combo move within its own list. Elsewhere, TastiToolbar receives
    // the command chosen above.
    if (!(spostamento && qobject_cast<QComboBox *>(ControlloAttivo(this)))) {
        QString navigazione;
        TastiToolbar(KeyCode, Shift, this, kComponenti, {}, &navigazione, &comando, 0);
        // The lines moved: the grid, when it has the focus, does not move
        // them again.
        if (!navigazione.isEmpty())
            KeyCode = 0;
    }
    // The insert from F10 is marked, so the next Esc does not abandon the line it opens, and the
    // key is consumed.
    if (comando == QLatin1String("Inserisci")) {
        miInsDaF10 = 1;
        KeyCode = 0;
    }
}

void frmTSGesDett::Form_KeyPress(int &KeyAscii)
{
    KeyAscii = FiltraKeyPress(KeyAscii);
}

// ---- fields and labels -------------------------------------------------------------------------

QVariant frmTSGesDett::ValoreCampo(int indice) const
{
    // A value to look up, not to write: a stored number beyond the field's
    // digits (another program's source line) is still found; what the
    // operator types is checked against them as the line is saved.
    QString errore;
    // The field is read as its declared type. A text that is no value throws TipoNonCorrispondente
    // with the reader's message; otherwise the first value is the field's.
    const auto valori = ogLinPag->ocCampi(msCampo.value(indice)).Valori(&errore, true);
    if (!valori)
        throw ErroreVb(ErroreVb::TipoNonCorrispondente, errore);
    return valori->constFirst();
}

void frmTSGesDett::txt_GotFocus(int Index)
{
    QLineEdit *e = txt(Index);
    if (!e)
        return;
    // Only the two numeric fields tell LinPag they have been entered.
    if (Index == kImporto || Index == kAliquota)
        ogLinPag->EntraCampo(msCampo.value(Index));
    // The text on entry is the baseline that txt_LostFocus compares against.
    msTestoIniz.insert(Index, e->text());
    SelezionaTesto();
    TxtGotFocus(e);
}

void frmTSGesDett::txt_LostFocus(int Index)
{
    QLineEdit *e = txt(Index);
    // Nothing is checked once closing has begun.
    if (mbInChiusura || !e)
        return;
    TxtLostFocus(e);
    Pannello({});
    // The comparison ignores case, so a code retyped in other letters counts as unchanged.
    const bool cambiato = !UgualeTesto(e->text(), msTestoIniz.value(Index));
    if (Index == kImporto || Index == kAliquota) {
        // The amount is validated on every leave; the rate only when it changed.
        if (!cambiato && Index == kAliquota)
            return;
        const QString campo = msCampo.value(Index);
        ogLinPag->ValidaCampo(campo, ogLinPag->TestoCampo(campo));
        // A failed check turns the field the error colour. The message appears only when the field
        // was changed.
        if (cambiato && ColoriVb::sfondo(e) == ogLinPag->olColErrore)
            Pannello(CampoDichiarato::MsgNumeroNonValido());
    } else if (cambiato && Index == kRigDetFat) {
        // A changed source line is read from the ledger or from the invoice, according to the
        // document's source.
        obEstrDaCoge ? MostraPdc() : MostraArtDoc();
    } else if (cambiato && Index == kRigDetSpesa) {
        MostraSpesa();
    } else if (cambiato && Index == kNatura) {
        DecodNatura(0);
    } else if (Index == kNatura) {
        // The same code in other letters is not decoded again: it keeps the
        // spelling of the decode table.
        e->setText(msTestoIniz.value(Index));
    }
}

// The nature code among the decode rows of kind "FENatura"; `diretto` True
// (-1) never opens the lookup. A code found in other letters takes the
// table's spelling, which the yearly file carries.
void frmTSGesDett::DecodNatura(int diretto)
{
    // valori asks the decode for the table's Codice column. Only a result of -1 goes on, and then
    // the found code replaces the typed one when they match ignoring case, so "n1" takes the
    // table's spelling.
    QVariantList valori{QStringLiteral("Codice")};
    if (DecodCodice(QStringLiteral("Decodifiche"), txt(kNatura), lab(kNatura), {}, 0, 0, QString(), &valori,
                    CondizioneNatura(), diretto)
        != -1)
        return;
    const QString codice = valori.value(0).toString();
    if (UgualeTesto(txt(kNatura)->text().trimmed(), codice))
        txt(kNatura)->setText(codice);
}

void frmTSGesDett::txt_KeyUp(int Index, int KeyCode, int Shift)
{
    // Only unshifted F2 to F2+5 on the nature field open the lookup, which is limited to FENatura
    // rows.
    if (Index != kNatura || Shift != 0 || KeyCode < Tasto::F2 || KeyCode > Tasto::F2 + 5)
        return;
    GestisciEvento([&] {
        int scelto = 0;
        ApriAiuto(QStringLiteral("Decodifiche"), txt(kNatura), lab(kNatura), KeyCode, {}, scelto, {}, 0,
                  CondizioneNatura());
    });
}

void frmTSGesDett::ComHlp_Click(int Index)
{
    // The search button acts as F2 on that field, so the button and the key share one path.
    SimulaTasto(this, Index, Tasto::F2);
}

bool frmTSGesDett::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == cob20 && evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            // The expense type taken out: the hidden code follows the combo.
            cob20->setCurrentIndex(-1);
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

void frmTSGesDett::AggNonText()
{
    ::AggNonText(this);
}

void frmTSGesDett::SistLabel(bool pbDaCoge)
{
    // When pbDaCoge is true, the row is captioned as a document's and the expense row shows. When
    // false, it is captioned as an account's and the expense row, with its labels, is hidden.
    label1(kRigDetFat)->setText(pbDaCoge ? QStringLiteral("Riga documento:") : QStringLiteral("Riga conto:"));
    for (QWidget *w : std::initializer_list<QWidget *>{label1(kRigDetSpesa), txt(kRigDetSpesa), lab(kRigDetSpesa), lab(65)})
        w->setVisible(pbDaCoge);
}

QVariant frmTSGesDett::ovField(int piColIndex, const QVariant &psProprieta)
{
    // A column out of range answers Null for every property.
    if (piColIndex < 0 || piColIndex >= DatRiga->columnCount())
        return {};
    const QString nome = DatRiga->NomeColonna(piColIndex);
    const auto tipo = m_tipiColonne.constFind(nome.toLower());
    // A VitralDett column, matched by name ignoring case, reports its own kind, source and
    // updatability. A column the query adds (Conto, Articolo, ...) reads as text with no source
    // and is not updatable.
    const bool propria = tipo != m_tipiColonne.constEnd();
    const QString proprieta = psProprieta.toString().toLower();
    if (proprieta == QLatin1String("type"))
        return TipoDao(propria ? *tipo : TipoColonna::Testo);
    if (proprieta == QLatin1String("name"))
        return nome;
    if (proprieta == QLatin1String("sourcefield"))
        return propria ? nome : QString();
    if (proprieta == QLatin1String("sourcetable"))
        return propria ? QStringLiteral("VitralDett") : QString();
    if (proprieta == QLatin1String("dataupdatable"))
        return propria;
    return {};
}

void frmTSGesDett::setOvfrmBookmark(const QString &psBookmark)
{
    msBookmark = psBookmark;
    // VaiA is enabled only while a bookmark is held.
    PulsanteToolbar(this, QStringLiteral("tolLinPag"), QStringLiteral("VaiA")).setEnabled(!psBookmark.isEmpty());
}

void frmTSGesDett::setOiAbilRW(int piAbilRW)
{
    miAbilRW = piAbilRW;
    try {
        // 0 means read-only: no insert button, and neither the combo nor the options can change.
        PulsanteToolbar(this, QStringLiteral("tolLinPag"), QStringLiteral("Inserisci")).setVisible(piAbilRW != 0);
        // A read-only page's choices cannot change either.
        cob20->setEnabled(piAbilRW != 0);
        for (QRadioButton *o : OptFlagTipo)
            o->setEnabled(piAbilRW != 0);
        ogLinPag->setOiAbilRW(piAbilRW);
        // The position box is rewritten from LinPag's current and total.
        QString corrente, totale;
        ogLinPag->RecCorrSuTot(corrente, totale);
        txtRiga->setText(corrente + QStringLiteral(" / ") + totale);
    } catch (...) {
        // As the suite's windows did, the setting stands whatever fails.
    }
}

// ---- source rows, queries and renumbering -------------------------------------------------------

template <typename Lettura>
void frmTSGesDett::MostraFonte(int campo, int codice, int descrizione, const QString &mancante, Lettura lettura)
{
    // An empty source field clears both labels and the error colour without reading the database.
    if (txt(campo)->text().trimmed().isEmpty()) {
        ColoriVb::impostaSfondo(txt(campo), glColoreNormale);
        lab(codice)->clear();
        lab(descrizione)->clear();
        return;
    }
    // GestisciEvento deals with read errors. A row that is not found shows `mancante` as the code
    // and an empty description.
    GestisciEvento([&] {
        const OriginiRighe fonti(DbPrincipale(), gsConnDb);
        const std::optional<DescrizioneOrigine> fonte = lettura(fonti);
        lab(codice)->setText(fonte ? fonte->codice : mancante);
        lab(descrizione)->setText(fonte ? fonte->descrizione : QString());
    });
}

void frmTSGesDett::MostraArtDoc()
{
    MostraFonte(kRigDetFat, 50, 55, QStringLiteral("Riga inesistente"), [this](const OriginiRighe &f) {
        return f.RigaFattura(ValoreCampo(kAnnoFat), ValoreCampo(kNumRifFat), ValoreCampo(kRigDetFat));
    });
}

void frmTSGesDett::MostraSpesa()
{
    // RigDetSpesa -1 is the stamp duty's line, which has no expense row to read; its description
    // label reads "Bolli".
    if (!txt(kRigDetSpesa)->text().trimmed().isEmpty() && goUtil.Valore(txt(kRigDetSpesa)) == Decimale(-1)) {
        // The stamp duty's line.
        ColoriVb::impostaSfondo(txt(kRigDetSpesa), glColoreNormale);
        lab(kRigDetSpesa)->clear();
        lab(65)->setText(QStringLiteral("Bolli"));
        return;
    }
    MostraFonte(kRigDetSpesa, kRigDetSpesa, 65, QStringLiteral("Riga Spesa inesistente"), [this](const OriginiRighe &f) {
        return f.SpesaFattura(ValoreCampo(kAnnoFat), ValoreCampo(kNumRifFat), ValoreCampo(kRigDetSpesa));
    });
}

void frmTSGesDett::MostraPdc()
{
    MostraFonte(kRigDetFat, 50, 55, QStringLiteral("Riga inesistente"), [this](const OriginiRighe &f) {
        return f.RigaPrimaNota(ValoreCampo(kAnnoFat), ValoreCampo(kNumRifFat), ValoreCampo(kRigDetFat));
    });
}

IstruzioneSql frmTSGesDett::PrepSql()
{
    // The typed texts are passed as they are; SqlRighe binds them as the year and number.
    return SqlRighe::Righe(DbPrincipale().dialetto(gsConnDb), obEstrDaCoge, txt(kAnno)->text(),
                           txt(kNumRif)->text());
}

void frmTSGesDett::PersColonne()
{
    struct Colonna
    {
        QString nome;
        int larghezza;
        QString didascalia;
    };
    // Columns are set by name: the line's own first, then the ledger's or the invoices' source
    // columns, whose names must match the aliases the query gives.
    QList<Colonna> colonne{{msCampo.value(kTipoSpesa), 1400, {}},
                           {msCampo.value(kFlag), 600, QStringLiteral("Flag")},
                           {msCampo.value(kImporto), 1000, {}}};
    if (obEstrDaCoge)
        colonne << Colonna{QStringLiteral("Conto"), 1400, {}} << Colonna{QStringLiteral("Descrizione"), 3000, {}};
    else
        colonne << Colonna{QStringLiteral("Articolo"), 1400, {}}
                << Colonna{QStringLiteral("Descrizione_Articolo"), 3000, QStringLiteral("Descrizione")}
                << Colonna{QStringLiteral("Spesa"), 1400, {}}
                << Colonna{QStringLiteral("Descrizione_Spesa"), 3000, QStringLiteral("Descrizione")};
    colonne << Colonna{msCampo.value(kAliquota), 700, {}} << Colonna{msCampo.value(kNatura), 600, {}};
    // A failing column is skipped, so the others still get their width and caption.
    for (const Colonna &c : std::as_const(colonne)) {
        try {
            ogLinPag->ImpostaLargCol(c.nome, c.larghezza);
            // A column keeps its name, as the query spells it, for a caption.
            ogLinPag->ImpostaTitCol(c.nome, c.didascalia.isEmpty() ? c.nome : c.didascalia);
        } catch (const ErroreVb &) {
            // A column the query does not have.
        }
    }
}

QVariant frmTSGesDett::RenumRighe(GestoreRecordset &pgRecDat, const QString &psRecDat, const QString &psCampo,
                                  long piNumRecIni)
{
    NumerazioneRighe(DbPrincipale(), gsConnDb).Rinumera(pgRecDat, psRecDat, psCampo, piNumRecIni);
    return {};
}

// ---- closing ----------------------------------------------------------------------------------------

void frmTSGesDett::closeEvent(QCloseEvent *evento)
{
    // Once a close has been accepted, any further close is accepted without checks.
    if (mbInChiusura) {
        evento->accept();
        return;
    }
    bool rifiuta = false;
    try {
        // Also when the header window closes this one: the leave checks and
        // decodes the field being typed (a nature not in the table turns
        // red), and the line is saved only as the field's own leave allows.
        // A field whose leave fails (a decoding that cannot read) says why;
        // the line's change is still saved, or asked about, below.
        QWidget *attivo = ControlloAttivo(this);
        msCtrlAttivo = NomeControllo(attivo);
        if (UgualeTesto(msCtrlAttivo, QStringLiteral("txt")))
            GestisciEvento([&] { txt_LostFocus(IndiceControllo(attivo)); });
        // When ChiudiPagina refuses, the window stays and the field that was left is entered
        // again, so its next leave compares against the current text.
        if (!ogLinPag->ChiudiPagina()) {
            rifiuta = true;
            if (attivo && UgualeTesto(msCtrlAttivo, QStringLiteral("txt")))
                txt_GotFocus(IndiceControllo(attivo));
        } else if (ogLinPag->oiStatoUscita() == 1 && !mbSenzaConferma) {
            mbSenzaConferma = true;
            rifiuta = BoxSistema::Mostra(QStringLiteral("Confermi Uscita SENZA SALVATAGGIO dei Dettagli"),
                                         BoxSistema::Pulsanti::OkAnnulla, BoxSistema::Icona::Domanda, {},
                                         BoxSistema::Annulla)
                      != BoxSistema::Ok;
        } else {
            mbSenzaConferma = true;
            // A plain close keeps what was typed: the line is saved, or the
            // window stays with the reason shown.
            if (ogLinPag->oiStatoUscita() == 1 && ogLinPag->VerificaModifica(true) != QLatin1String("-1"))
                rifiuta = true;
        }
    } catch (const ErroreVb &e) {
        // The window goes all the same, and the header window comes back.
        MsgErrfrm(e);
    }
    if (rifiuta) {
        evento->ignore();
        return;
    }
    evento->accept();
    // mbInChiusura also stops txt_LostFocus from checking fields while the widgets go away.
    mbInChiusura = true;
    GestisciEvento([] { FineProgramma(0); });
    // After the program's end routine, the header window's DopoGestDettaglio runs, when that
    // window is a TestataRighe.
    if (auto *testata = dynamic_cast<TestataRighe *>(ofrmTestata.data()))
        GestisciEvento([&] { testata->DopoGestDettaglio(); });
}
