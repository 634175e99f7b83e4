/*
 * The header window of the health-card expense documents, kept in VitralTest through the record
 * page ogComPag. The constructor builds the controls, and Form_Load binds the page to the fields
 * DichiaraCampi declares. Every toolbar command goes through ButtonComando: it first runs the
 * leave of the field being typed, then runs the command. It then either opens the lines window or
 * restarts timComPag, which hands the focus back to that field. GestDettaglio passes the header's
 * values to frmTSGesDett and disables this window until DopoGestDettaglio, which brings the totals
 * up to date and reloads the lines grid. The page hooks PersPagPri and PersPagDop add the search
 * and numbering rules, delete the lines with their document, and carry a changed source into the
 * lines inside the save's unit of work.
 */
#include "frmTSGesTest.h"

#include "AiutoHtml.h"
#include "CodiceConto.h"
#include "ColoriVb.h"
#include "ComandiMenu.h"
#include "Configurazione.h"
#include "ControlloDati.h"
#include "DocumentoSorgente.h"
#include "Globali.h"
#include "ListaDellaPagina.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "NordaUtilPrg.h"
#include "OriginiRighe.h"
#include "PosaFinestre.h"
#include "ProtocolloForm.h"
#include "RegoleTestata.h"
#include "Testo.h"
#include "Toolkit.h"
#include "UnitaDisegno.h"
#include "frmTsGesTestLis.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window title, which Form_Load also puts before a load error shown at the menu.
const QString kCaption = QStringLiteral("Gestione Tessera Sanitaria - Testata");
// Help context set for the window at the start of Form_Load.
constexpr long kContestoAiuto = 32000;
// Group of the personal parameters from which Form_Load reads "EstrDaCoge".
const QString kGruppo = QStringLiteral("Vitral");
// The window holds the record page only.
const FlagComponenti kComponenti{-1, 0, 0, 0, 0, 0};

// Fields of the window.
constexpr int kNumRif = 10;
// Indexes of the txt array, one for each field the code names; the other fields are used by their
// bare numbers.
constexpr int kAnno = 20;
constexpr int kCliente = 30;
constexpr int kAnnoFat = 220;
constexpr int kNumRifFat = 230;
// Fields that txt_LostFocus checks with ControllaData instead of the page's own validation.
constexpr int kDate[] = {90, 100, 170};
// Hidden fields holding the codes of option buttons and check boxes.
constexpr int kCodici[] = {50, 110, 120, 190, 200, 210, 240, 250};
// Rows the lines grid shows, and at least on a screen too short for the
// window (the grid scrolls).
constexpr int kRigheGriglia = 5;
// The grid never shrinks below these rows, however short the screen.
constexpr int kRigheGrigliaAlmeno = 3;

// Amounts of the lines grid in the firm's format.
class FormatoImporto : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the text shown changes; the value in the model stays as stored.
    QString displayText(const QVariant &valore, const QLocale &) const override
    {
        // A null amount shows as an empty cell, not as zero.
        if (valore.isNull())
            return {};
        // An amount another program stored that is no number, or one beyond
        // what an amount holds, shows as it is stored.
        const std::optional<Decimale> n = Decimale::seNumero(valore);
        // Decimale::seNumero gives no value for a text that is not a number, so that text is shown
        // unchanged rather than formatted.
        return n ? goUtil.FormattaMaschera(*n, gsFormatoImporto) : valore.toString();
    }
};

} // namespace

// ogComPag is created in the initialiser list because CreaControlli connects each text box's
// textChanged to it.
frmTSGesTest::frmTSGesTest(QWidget *parent) : FinestraPrg(parent), ogComPag(new ComPag(this))
{
    setObjectName(QStringLiteral("frmTSGesTest"));
    // Closing unloads the window.
    setAttribute(Qt::WA_DeleteOnClose);
    // All controls exist once the constructor returns, so the header window can set members and
    // call Form_Load right after it.
    CreaControlli();
}

frmTSGesTest::~frmTSGesTest() = default;

// Builds from top to bottom: toolbar, key frame, data frame, status bar. Only then are the timer,
// the toolbar commands and the tab order set.
void frmTSGesTest::CreaControlli()
{
    setWindowTitle(kCaption);
    auto *principale = new QVBoxLayout(this);
    tolComPag = new QToolBar(this);
    tolComPag->setObjectName(QStringLiteral("tolComPag"));
    principale->addWidget(tolComPag);

    // m_eventi must exist before the costruttore starts building, because Elemento hooks every
    // text box it receives to it.
    m_eventi = new EventiCampo(this);
    // Focus events run inside GestisciEvento so an error is shown rather than thrown out of the
    // signal. KeyUp is passed straight through because txt_KeyUp wraps its own work.
    m_eventi->GotFocus = [this](int i) { GestisciEvento([&] { txt_GotFocus(i); }); };
    m_eventi->LostFocus = [this](int i) { GestisciEvento([&] { txt_LostFocus(i); }); };
    m_eventi->KeyUp = [this](int i, int k, int s) { txt_KeyUp(i, k, s); };
    // Every control the costruttore creates as a member of an array (lab, txt, option families) is
    // reported to Elemento with its array name and index.
    CostruttoreFinestra costruttore([this](const QString &array, int indice, QWidget *controllo) {
        Elemento(array, indice, controllo);
    });
    // The key row keeps its height; the data frame gets all the extra height (stretch 1).
    principale->addWidget(CreaChiave(costruttore));
    principale->addWidget(CreaDati(costruttore), 1);

    // The two panels are found by these names in Pannello.
    staMessaggi = costruttore.BarraMessaggi(this, {QStringLiteral("DescrCampo"), QStringLiteral("Messaggio")});
    principale->addWidget(staMessaggi);
    // Deferred call: ButtonComando and the end of the lines hand-off start it, and timComPag_Timer
    // gives the focus back once the command's own events are done.
    timComPag = CostruttoreFinestra::Rinvio(QStringLiteral("timComPag"), this, [this] { timComPag_Timer(); });
    // Each toolbar action's objectName is the command key passed to ButtonComando.
    connect(tolComPag, &QToolBar::actionTriggered, this, [this](QAction *a) { ButtonComando(a->objectName()); });

    // Tab follows the rows as drawn. The hidden code fields (kCodici) are left out because they
    // take no focus.
    QList<QWidget *> ordine;
    for (int i : {kAnno, kNumRif, kCliente, 40, 60, 70, 80, 90, 100, 150, 160, 170, 130, 140, 180, kAnnoFat, kNumRifFat})
        ordine.append(txt(i));
    CostruttoreFinestra::OrdineTab(ordine);
    // Three check boxes side by side are wider than the option frames above
    // them: where the screen is narrower than the window, two a row.
    if (OltreLoSchermo(this) > 0) {
        // Regrids the check boxes two to a row, then has the window measured again for the new
        // layout.
        PosaSpunte(2);
        MisureDaCapo(this);
    }
}

// Files each control by its array name: labels and text boxes go into index maps, any other radio
// button into its family's list.
void frmTSGesTest::Elemento(const QString &array, int indice, QWidget *controllo)
{
    if (array == u"lab") {
        m_lab.insert(indice, static_cast<QLabel *>(controllo));
    } else if (array == u"txt") {
        auto *e = static_cast<QLineEdit *>(controllo);
        m_txt.insert(indice, e);
        // The text box gets its focus and key events through m_eventi, which call txt_GotFocus,
        // txt_LostFocus and txt_KeyUp with this index.
        m_eventi->Collega(e);
        // Any edit, typed or set by code, tells the page a field changed.
        connect(e, &QLineEdit::textChanged, this, [this] { ogComPag->CampoCambiato(); });
    } else if (auto *o = qobject_cast<QRadioButton *>(controllo)) {
        // An option of a family of RegoleTestata::Opzioni.
        o->installEventFilter(this);
        // toggled also fires with false for the option being switched off; only the newly chosen
        // one writes its code.
        connect(o, &QRadioButton::toggled, this, [this, array, indice](bool scelto) {
            if (scelto)
                Opt_Click(array, indice);
        });
        // AggNonText picks a button by its position in this list, so the order of arrival matters.
        m_opzioni[array].append(o);
    }
}

// Key row: year, reference number, the two buttons that jump to the first or last document of the
// year, and the operation label.
QWidget *frmTSGesTest::CreaChiave(CostruttoreFinestra &c)
{
    using namespace Disegno;
    picTest = new QFrame(this);
    picTest->setObjectName(QStringLiteral("picTest"));
    // Button 0 goes to the start and button 1 to the end; ComAnno_Click turns the index into the
    // command.
    for (int i = 0; i < 2; ++i) {
        ComAnno[i] = c.Pulsante(QStringLiteral("ComAnno_%1").arg(i), i == 0 ? QStringLiteral("|<") : QStringLiteral(">|"),
                                picTest, [this, i] { ComAnno_Click(i); });
        CostruttoreFinestra::Larghezza(ComAnno[i], 500);
    }
    lblTipOpe = c.Didascalia(QStringLiteral("Ricerca"), picTest, QStringLiteral("lblTipOpe"));
    c.Modulo(picTest, {{Didascalia(QStringLiteral("Anno:")), Di(c.Fila(picTest, {Campo(kAnno, 700), Didascalia(QStringLiteral("Numero Riferimento:")),
                                                                            Campo(kNumRif, 1000), Didascalia(QStringLiteral("Inizio/Fine Anno")),
                                                                            Di(ComAnno[0]), Di(ComAnno[1]), Di(lblTipOpe)}))}});
    // The year takes at most four characters.
    txt(kAnno)->setMaxLength(4);
    return picTest;
}

// Data frame: one captioned row per field group, then the choices, then the lines grid that takes
// the extra height.
QWidget *frmTSGesTest::CreaDati(CostruttoreFinestra &c)
{
    using namespace Disegno;
    PicDett = new QFrame(this);
    PicDett->setObjectName(QStringLiteral("PicDett"));
    // The search button sends F2 to the customer field; txt_KeyUp turns that key into the account
    // lookup.
    ComHlp30 = c.PulsanteRicerca(QStringLiteral("ComHlp_30"), PicDett,
                                 [this] { GestisciEvento([&] { SimulaTasto(this, kCliente, Tasto::F2); }); }, true);
    ComPosizFat = c.Pulsante(QStringLiteral("ComPosizFat"), QStringLiteral("Apri &Fattura"), PicDett,
                             [this] { ComPosizFat_Click(); });
    const auto riga = [&](const QString &didascalia, const RigaModulo &celle) {
        return c.RigaInFila(PicDett, Didascalia(didascalia), celle);
    };
    // Caption shared by the two document rows, before the date.
    const QString del = QStringLiteral("Del:");
    QGridLayout *dati = c.Modulo(
        PicDett,
        {riga(QStringLiteral("Cliente:"), {Campo(kCliente, 1400), Di(ComHlp30), NomeRidotto(QStringLiteral("lab"), 30),
                                          NomeRidotto(QStringLiteral("lab"), 32), Campo(40, 450)}),
         riga(QStringLiteral("Partita Iva di chi emette:"), {Campo(60, 1800)}),
         riga(QStringLiteral("Documento:"), {Campo(70, 700), Campo(80, 1000), Didascalia(del), Campo(90, 1200)}),
         riga(QStringLiteral("Data pagamento:"), {Campo(100, 1200)}),
         riga(QStringLiteral("Documento oggetto di rimborso:"), {Campo(150, 700), Campo(160, 1000), Didascalia(del), Campo(170, 1200)}),
         riga(QStringLiteral("Totale Documento:"), {Campo(130, 1400), Didascalia(QStringLiteral("Importo Totale Righe da inviare:")),
                                                    Campo(140, 1400)}),
         riga(QStringLiteral("Nr righe con Tipo Non Definito:"), {Campo(180, 800)}),
         riga(QStringLiteral("Dati riferim. documento: Anno"), {Campo(kAnnoFat, 700), Didascalia(QStringLiteral("Numero:")),
                                                                Campo(kNumRifFat, 1000), Di(ComPosizFat)})});
    // The totals show their widest value whole, its sign and first digits too.
    for (int i : {130, 140})
        CostruttoreFinestra::LargaPerIlTesto(txt(i), RegoleTestata::ImportoPiuLargo(QStringLiteral("#,##0.00")));
    // So do the document prefixes, of the column's length.
    for (int i : {70, 150})
        CostruttoreFinestra::LargaPerIlTesto(txt(i), RegoleTestata::PrefissoPiuLargo());
    // The customer's kind takes two characters at most.
    txt(40)->setMaxLength(2);
    // The field of the customer's kind has no caption of its own.
    txt(40)->setToolTip(QStringLiteral("Cliente/Fornitore"));
    // Each hidden code field takes no focus; only its options or check box write it.
    for (int i : kCodici) {
        c.Casella(i, PicDett)->hide();
        txt(i)->setFocusPolicy(Qt::NoFocus);
    }
    // The choices take the row after the captioned rows, and the grid the one after, spanning both
    // columns.
    int r = dati->rowCount();
    dati->addLayout(CreaScelte(c), r++, 0, 1, 2);
    dati->addWidget(CreaGrigliaRighe(c), r, 0, 1, 2);
    // The grid's row gets the extra height and the field column the extra width.
    dati->setRowStretch(r, 1);
    dati->setColumnStretch(1, 1);
    return PicDett;
}

// Row 0 holds one option frame per family, a column each; PosaSpunte places the check boxes from
// row 1 down.
QLayout *frmTSGesTest::CreaScelte(CostruttoreFinestra &c)
{
    auto *scelte = new QGridLayout;
    int colonna = 0;
    for (const RegoleTestata::FamigliaOpzioni &f : RegoleTestata::Opzioni())
        scelte->addWidget(c.Opzioni(QStringLiteral("fra") + f.nome, f.cornice, f.nome, f.didascalie, PicDett, 2), 0,
                          colonna++);
    for (const RegoleTestata::CasellaSpunta &spunta : RegoleTestata::Spunte()) {
        // A three-state box: besides yes and no it has a partial state, which AzzeraScelta uses
        // for "no condition".
        auto *casellaSpunta = new CheckTreStati(spunta.didascalia, PicDett);
        casellaSpunta->setObjectName(QStringLiteral("Check_%1").arg(spunta.indice));
        casellaSpunta->installEventFilter(this);
        const int indice = spunta.indice;
        // Each change of state writes the box's code into the hidden field of the same index
        // (Check_Click).
        connect(casellaSpunta, &QCheckBox::stateChanged, this, [this, indice] { Check_Click(indice); });
        m_check.insert(spunta.indice, casellaSpunta);
    }
    // Kept so that PosaSpunte can move the check boxes again later.
    m_scelte = scelte;
    PosaSpunte(3);
    return scelte;
}

// Grids the check boxes perRiga to a row. With 2, the boxes s = 0, 1, 2 land at (1,0), (1,1),
// (2,0); with 3 they all share row 1. Each box is taken out before it is added, so a later call
// moves the boxes rather than adding them twice.
void frmTSGesTest::PosaSpunte(int perRiga)
{
    int s = 0;
    for (const RegoleTestata::CasellaSpunta &spunta : RegoleTestata::Spunte()) {
        CheckTreStati *casellaSpunta = m_check.value(spunta.indice);
        m_scelte->removeWidget(casellaSpunta);
        m_scelte->addWidget(casellaSpunta, 1 + s / perRiga, s % perRiga);
        ++s;
    }
}

QTableView *frmTSGesTest::CreaGrigliaRighe(CostruttoreFinestra &c)
{
    // Grid of kRigheGriglia visible rows that may shrink to kRigheGrigliaAlmeno.
    dbgDett = c.Griglia(QStringLiteral("dbgDett"), PicDett, kRigheGriglia, kRigheGrigliaAlmeno);
    DatDett = new ControlloDati(this);
    DatDett->setObjectName(QStringLiteral("DatDett"));
    dbgDett->setModel(DatDett);
    // A double click on a row stores that row as the chosen one and opens the lines. A click
    // outside the rows keeps the previous choice, which Form_Load and DopoGestDettaglio reset to
    // -1.
    connect(dbgDett, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            olPosDett = i.row();
        ButtonComando(QStringLiteral("Dettaglio"));
    });
    return dbgDett;
}

QCheckBox *frmTSGesTest::Check(int indice) const
{
    return m_check.value(indice);
}

// The current text of a field, as typed and not as the page reads its value.
QString frmTSGesTest::Testo(int indice) const
{
    return txt(indice)->text();
}

// A panel name that is not in the status bar is skipped without a message.
void frmTSGesTest::Pannello(const QString &nome, const QString &testo)
{
    if (auto *p = staMessaggi->findChild<QLabel *>(nome))
        p->setText(testo);
}

// ---- loading -------------------------------------------------------------------------------

void frmTSGesTest::Form_Load()
{
    // Runs before anything can fail, so help works even for an error on load.
    ImpostaContestoAiuto(this, kContestoAiuto);
    const QString caption = windowTitle();
    // -1 until the very end of the try block; closeEvent asks the page to close only when this is
    // 1.
    miLoadOk = -1;
    try {
        PrepForm(this, kComponenti, -1, 0, -1, {});
        // State of the command, focus and lines hand-off reset for this load.
        m_indiceRifuoco = -1;
        olPosDett = -1;
        oiInDett = -1;
        m_fonteCambiata = false;
        m_scaricando = false;
        // The lines come from the general ledger when the parameter is "S"; an unset parameter
        // defaults to "N". That changes the source button's caption, the grid's query and its
        // columns.
        m_primaNota = UgualeTesto(LeggiParPers(kGruppo, QStringLiteral("EstrDaCoge"), QStringLiteral("N")),
                                  QStringLiteral("S"));
        if (m_primaNota)
            ComPosizFat->setText(QStringLiteral("Apri Prima Nota"));

        ogComPag->ogDatiComuni = &DatiComuniPrg();
        ogComPag->osTabella = QStringLiteral("VitralTest");
        ogComPag->olImpostazione1 = 0;
        ogComPag->olImpostazione3 = 18;
        ogComPag->osMsgInserisci = QStringLiteral("Impostare a 0 il numero riferimento per inserire") + u'\n';
        // Operations for which the page calls this window's PersPagPri/PersPagDop hooks; the
        // numbers are the page's own operation codes.
        for (int op : {16, 5, 7, 9, 4, 25})
            ogComPag->AbilitaPers(op);
        // Error numbers the page handles itself, as a comma-terminated list.
        ogComPag->osErrGestiti = QStringLiteral("3022,3146,");
        for (int op : {12, 8, 1, 27, 3})
            ogComPag->AbilitaPers(op);
        // The fields must be declared before the page is told its first controls and frames.
        DichiaraCampi();
        ogComPag->ogPrimoCtlTest = txt(kAnno);
        ogComPag->ogPrimoCtlDett = txt(kCliente);
        ogComPag->ogPicTest = picTest;
        ogComPag->ogPicDett = PicDett;
        ogComPag->olColTesto = glColTesto;
        ogComPag->olColGrigio = glColGrigio;
        ogComPag->olColErrore = glColoreErrore;
        ogComPag->olColSfondo = glColoreNormale;
        ogComPag->olImpostazione2 = 1;

        // Numbering, the insertion retry built on it, and the archive are created on the main
        // database for each load; the code after this uses them through optional members.
        GestoreDb &db = DbPrincipale();
        m_numerazione.emplace(db, gsConnDb);
        m_ritenta.emplace(*m_numerazione);
        m_archivio.emplace(db, gsConnDb);
        // The page's list window is tied to the page and to this window's security key.
        QWidget *lista = ListaDellaPagina::Collega(*ogComPag, this, osKeySec());
        ogComPag->ImpostaForm(this, &db, gsConnDb, lista);
        ogComPag->ImpostaToolbar(gsSiglaPrg, tolComPag);
        DopoLoadForm(this, kComponenti, 0, -1);
        // Duplication is not offered here; the button is hidden rather than removed.
        for (QAction *a : tolComPag->actions())
            if (UgualeTesto(a->objectName(), QStringLiteral("Duplica")))
                a->setVisible(false);
        // Only a complete load marks the window as loaded.
        miLoadOk = 1;
    } catch (const ErroreVb &e) {
        try {
            // The error goes to the menu with the caption before it.
            ErroreAlMenu(e, caption + QStringLiteral("\r\n"));
        } catch (...) {
            // No menu to tell: the frame unloads the window all the same.
        }
        // The failed window is marked to unload, and miLoadOk keeps -1 so closeEvent skips the
        // page.
        gbChiusuraInCorso = true;
        miLoadOk = -1;
    }
}

void frmTSGesTest::DichiaraCampi()
{
    // Without a working date, today's date is used for the default year.
    const QDate lavoro = gtDataLavoro.isValid() ? gtDataLavoro : QDate::currentDate();
    const QVariant obbligatorio = true;
    ComPag &p = *ogComPag;
    // A new document defaults to the year before the working date's.
    p.AggiungiCampo(QStringLiteral("Anno"), txt(kAnno), QStringLiteral("Anno Riferimento"), 1, lavoro.year() - 1,
                    QStringLiteral("4"));
    p.AggiungiCampo(QStringLiteral("NumRif"), txt(kNumRif), QStringLiteral("Numero Riferimento"), 1, {},
                    QStringLiteral("6"), 1, QStringLiteral("0"));
    // The one customer field covers the three account columns and is required.
    p.AggiungiCampo(QStringLiteral("|-|GruppoCli|MastroCli|ContoCli"), txt(kCliente), QStringLiteral("Cliente"), 0, {},
                    {}, obbligatorio);
    p.AggiungiCampo(QStringLiteral("Tipo"), txt(40), QStringLiteral("Cliente/Fornitore"), 0, QStringLiteral("3"));
    p.AggiungiCampo(QStringLiteral("ManAut"), txt(50), QStringLiteral("Manuale / Automatico"), 0, QStringLiteral("M"), {},
                    obbligatorio);
    p.AggiungiCampo(QStringLiteral("pIva"), txt(60), QStringLiteral("Partita Iva di chi emette"), 0);
    // A new document's prefix defaults to the firm's sales VAT register, read from the menu; it is
    // empty when the variable is not set.
    const QString regIvaVen = Menu().LeggiVar(QStringLiteral("Ditta.RegIvaVen"), QString());
    p.AggiungiCampo(QStringLiteral("PreDoc"), txt(70), QStringLiteral("Prefisso Documento"), 0, regIvaVen, {},
                    obbligatorio);
    p.AggiungiCampo(QStringLiteral("NumDoc"), txt(80), QStringLiteral("Numero Documento"), 0, {}, QStringLiteral("6"),
                    obbligatorio, QStringLiteral("#,###"));
    p.AggiungiCampo(QStringLiteral("DataDoc"), txt(90), QStringLiteral("Data Documento"), 0, {}, {}, obbligatorio);
    p.AggiungiCampo(QStringLiteral("DataPag"), txt(100), QStringLiteral("Data Pagamento"), 0);
    p.AggiungiCampo(QStringLiteral("PagAnt"), txt(110), QStringLiteral("Pagamento Anticipato"), 0, QStringLiteral("N"),
                    {}, obbligatorio);
    p.AggiungiCampo(QStringLiteral("FlagOper"), txt(120), {}, 0, QStringLiteral("I"), {}, obbligatorio);
    p.AggiungiCampo(QStringLiteral("PreDocNC"), txt(150), QStringLiteral("Prefisso Documento Nota Credito"), 0);
    p.AggiungiCampo(QStringLiteral("NumDocNC"), txt(160), QStringLiteral("Numero Documento Nota Credito"), 0, {},
                    QStringLiteral("6"), false, QStringLiteral("#,###"));
    p.AggiungiCampo(QStringLiteral("DataDocNC"), txt(170), QStringLiteral("Data Documento Nota Credito"), 0);
    p.AggiungiCampo(QStringLiteral("Scartare"), txt(210), {}, 0, QStringLiteral("N"), {}, obbligatorio);
    p.AggiungiCampo(QStringLiteral("TotDoc"), txt(130), QStringLiteral("Totale Documento"), 0, {},
                    QStringLiteral("-14.3"), false, QStringLiteral("#,##0.00"));
    p.AggiungiCampo(QStringLiteral("TotRighe"), txt(140), QStringLiteral("Totale Importo righe"), 0, {},
                    QStringLiteral("-14.3"), false, QStringLiteral("#,##0.00"));
    p.AggiungiCampo(QStringLiteral("RigheNonDef"), txt(180), QStringLiteral("Numero Righe con Tipo Non Definito"), 0,
                    {}, QStringLiteral("7"), false, QStringLiteral("#,###"));
    p.AggiungiCampo(QStringLiteral("RigheScartate"), txt(190), QStringLiteral("Contiene righe scartate"), 0,
                    QStringLiteral("N"), {}, obbligatorio);
    p.AggiungiCampo(QStringLiteral("SpeseScartate"), txt(200), QStringLiteral("Contiene spese scartate"), 0,
                    QStringLiteral("N"), {}, obbligatorio);
    p.AggiungiCampo(QStringLiteral("AnnoFat"), txt(kAnnoFat), QStringLiteral("Anno Riferimento Documento"), 0, {},
                    QStringLiteral("4"));
    p.AggiungiCampo(QStringLiteral("NumRifFat"), txt(kNumRifFat), QStringLiteral("Numero Riferimento Documento"), 0, {},
                    QStringLiteral("6"), false, QStringLiteral("0"));
    p.AggiungiCampo(QStringLiteral("pagamentoTracciato"), txt(240), QStringLiteral("Pagamento Tracciable"), 0,
                    QStringLiteral("N"), {}, obbligatorio);
    p.AggiungiCampo(QStringLiteral("tipoDocumento"), txt(250), {}, 0, QStringLiteral("F"), {}, obbligatorio);
    // Which document it is: a change is never saved onto another one that
    // took its number meanwhile (an extraction run again, a deletion and a
    // new document).
    p.ColonneIdentita = {QStringLiteral("GruppoCli"), QStringLiteral("MastroCli"), QStringLiteral("ContoCli"),
                         QStringLiteral("PreDoc"),    QStringLiteral("NumDoc"),    QStringLiteral("DataDoc"),
                         QStringLiteral("AnnoFat"),   QStringLiteral("NumRifFat")};
    // The totals follow the lines as they are now: another workstation's
    // totals, written after its own lines, do not refuse this one's.
    p.ColonneRicalcolate = {QStringLiteral("TotRighe"), QStringLiteral("RigheNonDef")};
}

// ---- commands ------------------------------------------------------------------------------

void frmTSGesTest::ButtonComando(const QString &psKey)
{
    // The whole command runs in GestisciEvento, so an error anywhere in it is shown there.
    GestisciEvento([&] {
        // The active text box's leave runs before the command, because the focus does not move
        // when a toolbar button is pressed.
        QWidget *attivo = ControlloAttivo(this);
        m_nomeAttivo = NomeControllo(attivo);
        if (UgualeTesto(m_nomeAttivo, QStringLiteral("txt"))) {
            const int indice = IndiceControllo(attivo);
            // While set, txt_LostFocus knows a command is waiting, and only "Ricerca" lets the
            // number's leave move the page to the search.
            m_tastoInCorso = psKey;
            // The value typed reaches the record page before the command.
            try {
                txt_LostFocus(indice);
            } catch (...) {
                // Cleared even on failure, so later leaves are not taken as part of a command.
                m_tastoInCorso.clear();
                throw;
            }
            // From now on a leave of this field is skipped (txt_LostFocus), and timComPag_Timer
            // gives the focus back to it.
            m_indiceRifuoco = indice;
            m_tastoInCorso.clear();
        } else {
            m_indiceRifuoco = -1;
        }
        // Flag 2 is an insertion and 1 a record shown: a new header that became a stored record
        // opens its lines straight away.
        const bool eraNuovo = ogComPag->oiFlagOpe() == 2;
        ogComPag->EseguiPulsante(psKey);
        if (UgualeTesto(psKey, QStringLiteral("Dettaglio")) || (eraNuovo && ogComPag->oiFlagOpe() == 1)) {
            GestDettaglio();
        } else {
            // Every other command ends by turning the hourglass off and restarting the focus
            // timer, unless the window is unloading.
            Clessidra(false);
            if (!m_scaricando)
                timComPag->start();
        }
    });
}

// ---- the lines hand-off -----------------------------------------------------------------------

QVariant frmTSGesTest::InVar()
{
    // On a record shown, true only if some field changed since it was read; in any other state,
    // true.
    if (ogComPag->oiFlagOpe() == 1)
        return !ogComPag->CampiCambiati(true).isEmpty();
    return true;
}

void frmTSGesTest::GestDettaglio()
{
    // A header with pending changes, or a new one, is saved first. A new one returns because the
    // save's ButtonComando already opened the lines. A save that left changes behind opens
    // nothing.
    if (InVar().toBool()) {
        const int prima = ogComPag->oiFlagOpe();
        // A new header, once stored, comes back here from ButtonComando.
        ButtonComando(QStringLiteral("Salva"));
        if (prima == 2 || InVar().toBool())
            return;
    }
    // The lines window is created without a parent; this window passes its values over and
    // disables itself while the lines window is open.
    auto *righe = new frmTSGesDett;
    righe->osKeySec = osKeySec();
    righe->osParam = osParam;
    righe->osAnno = Testo(kAnno);
    righe->osNumRif = Testo(kNumRif);
    // 1 when the last save changed the source document of this header (m_fonteCambiata).
    righe->oiAggTest = m_fonteCambiata ? 1 : 0;
    righe->osCliente = Testo(kCliente);
    // Customer names as the labels show them, decoded on the header side.
    righe->osRagSoc = lab(30)->text();
    righe->osRagSo2 = lab(32)->text();
    righe->osPreDoc = Testo(70);
    righe->osNumDoc = Testo(80);
    righe->osDataDoc = Testo(90);
    righe->osTotDoc = Testo(130);
    righe->osAnnoFat = Testo(kAnnoFat);
    righe->osNumRifFat = Testo(kNumRifFat);
    righe->obEstrDaCoge = m_primaNota;
    righe->ofrmTestata = this;
    // The identity columns as read, so the lines window saves lines only while the stored document
    // still has them.
    righe->olTestataLetta = TestataLetta();
    // 1 while a lines window is open or loading; set back to -1 when it goes, or when its load
    // fails.
    oiInDett = 1;
    try {
        righe->Form_Load();
    } catch (...) {
        // A lines window that did not load leaves the header as it was.
        oiInDett = -1;
        // A window that failed to load is deleted here, since it was never shown.
        delete righe;
        throw;
    }
    ofrmDettaglio = righe;
    // The header stays disabled until the lines window calls DopoGestDettaglio.
    setEnabled(false);
    righe->show();
}

void frmTSGesTest::DopoGestDettaglio()
{
    setEnabled(true);
    show();
    raise();
    activateWindow();
    // No grid row stays chosen, and the source change has been handed over.
    olPosDett = -1;
    m_fonteCambiata = false;
    // Whatever fails below, the header is back in the operator's hands.
    const auto fine = qScopeGuard([this] {
        Clessidra(false);
        if (!m_scaricando)
            timComPag->start();
        oiInDett = -1;
    });
    // Lines that could not be read for the totals most often fail again
    // for the grid: the same failure is not said twice.
    const std::optional<ErroreVb> detto = AggiornaTestata();
    try {
        MostraDett();
    } catch (const ErroreVb &e) {
        // Rethrown unless it carries the same error number the totals already showed.
        if (!detto || detto->numero() != e.numero())
            throw;
    }
}

// Brings the total and the undefined-line count into line with the stored lines, and saves the
// header if a field changed. Returns the error it showed, or none.
std::optional<ErroreVb> frmTSGesTest::AggiornaTestata()
{
    bool cambiata = false;
    try {
        // The number a field holds as its page reads it; nothing for a text
        // that is not one.
        const auto numero = [this](const QString &campo) -> std::optional<Decimale> {
            const auto v = ogComPag->ocCampi(campo).Valori();
            return v ? std::optional<Decimale>(Decimale::daVariant(v->constFirst())) : std::nullopt;
        };
        // The key as shown, as the lines window had it: another program may
        // have numbered the document where the field cannot.
        const TotaliRighe totali = m_archivio->Totali(int(goUtil.EsNumero(txt(kAnno))), long(goUtil.EsNumero(txt(kNumRif))));
        auto totRighe = numero(QStringLiteral("TotRighe"));
        // The field is rewritten only when it has no number or differs from the sum. With a stored
        // 10.00 and lines summing to 10.004, the field shows 10,00 with two decimals, which reads
        // back as 10.00. So cambiata stays false, and the stored total is left to AllineaTotali.
        if (!totRighe || ConfrontaValori(Decimale(totali.importo), *totRighe) != 0) {
            txt(140)->setText(goUtil.FormattaMaschera(totali.importo, gsFormatoImporto));
            // Lines summing to a fraction of a cent show the sum rounded to the
            // currency's decimals: when the field held that already, its save
            // would write nothing, and the stored total is left to the check
            // below.
            const auto mostrato = numero(QStringLiteral("TotRighe"));
            // totRighe now holds the value shown, which AllineaTotali below writes.
            cambiata = !totRighe || !mostrato || ConfrontaValori(*mostrato, *totRighe) != 0;
            totRighe = mostrato;
        }
        const auto nonDefinite = numero(QStringLiteral("RigheNonDef"));
        // Compared as a Decimale, the same as the total.
        const Decimale contate(qlonglong(totali.nonDefinite));
        if (!nonDefinite || ConfrontaValori(contate, *nonDefinite) != 0) {
            // A count of 0 shows nothing.
            txt(180)->setText(goUtil.FormattaMaschera(contate, QStringLiteral("#")));
            // A different count always counts as a change, with no rounding case.
            cambiata = true;
        }
        // The fields agree with the lines; the header stored may not, when
        // another workstation wrote its totals meanwhile.
        if (!cambiata && ogComPag->oiFlagOpe() == 1 && ogComPag->oiAbilRW() != 0)
            m_archivio->AllineaTotali(Testo(kAnno), Testo(kNumRif), totali, TestataLetta(), Importo::da(*totRighe));
    } catch (const ErroreVb &e) {
        MsgErrfrm(e);
        // The error is shown here and returned so DopoGestDettaglio does not show it twice.
        return e;
    }
    // The save runs outside the try, so its errors go through ButtonComando's own handling.
    if (cambiata)
        ButtonComando(QStringLiteral("Salva"));
    return std::nullopt;
}

// The identity columns' values from the page's recordset, under its handle: the stored record as
// read, not the fields as typed.
ArchivioDocumenti::ColonneLette frmTSGesTest::TestataLetta()
{
    ArchivioDocumenti::ColonneLette lette;
    for (const QString &colonna : std::as_const(ogComPag->ColonneIdentita))
        lette.append({colonna, ogComPag->ogRecordset()->LeggiCampo(ogComPag->osHandle(), colonna)});
    return lette;
}

void frmTSGesTest::MostraDett()
{
    // The new recordset is opened before the old handle is closed; if opening fails, the old one
    // and the grid stay as they were.
    const QString vecchio = m_hDett;
    // The query depends on the source: general ledger or documents.
    const IstruzioneSql righe =
        SqlRighe::Griglia(DbPrincipale().dialetto(gsConnDb), m_primaNota, Testo(kAnno), Testo(kNumRif));
    m_hDett = m_rsDett.Apri(DbPrincipale(), gsConnDb, {}, righe.sql, false, GestoreRecordset::Dinamico, righe.valori);
    if (!vecchio.isEmpty())
        m_rsDett.Chiudi(vecchio);
    // The column layout is redone after each load, since the model brings new headers.
    DatDett->Carica(m_rsDett, m_hDett);
    FormatColDett();
}

void frmTSGesTest::AggDatiFat()
{
    // Rewrites the source year and number on the lines of this document.
    m_archivio->AggiornaFonteRighe(Testo(kAnno), Testo(kNumRif), Testo(kAnnoFat), Testo(kNumRifFat));
}

// ---- record hooks ------------------------------------------------------------------------------

QVariant frmTSGesTest::PersPagPri(int piOper, QVariant &pvRit, QVariantList &)
{
    // Runs before each page operation this window enabled.
    switch (piOper) {
    case ComPag::OpRicerca:
        // During a search, the year is completed from the typed year, number and working date. A
        // number that asks for a new document turns the search into an insertion (oiInserisci).
        if (ogComPag->oiFlagOpe() == 0) {
            txt(kAnno)->setText(RegoleTestata::AnnoRicerca(Testo(kAnno), Testo(kNumRif), gtDataLavoro));
            if (RegoleTestata::RichiestaNuovo(Testo(kNumRif)))
                ogComPag->oiInserisci = 1;
        }
        break;
    case ComPag::OpNuovo:
        // A new document whose number asks for one gets the next number written into the field.
        if (RegoleTestata::RichiestaNuovo(Testo(kNumRif)))
            RicUltNum(true);
        break;
    case ComPag::OpCancella:
        // A nonzero result stops the deletion: it is returned both as pvRit and as the result.
        if (CancellaRecordDett() != QVariant(0)) {
            pvRit = 1;
            return 1;
        }
        break;
    case ComPag::OpSalva:
        // Each save starts a fresh count of insertion retries.
        m_ritenta->Azzera();
        // On a record shown, records whether the typed source differs from the stored one.
        // PersPagDop's OpSalva uses this to carry it to the lines, and GestDettaglio hands it to
        // the lines window.
        if (ogComPag->oiFlagOpe() == 1) {
            GestoreRecordset *rs = ogComPag->ogRecordset();
            const QString h = ogComPag->osHandle();
            m_fonteCambiata = RegoleTestata::FonteCambiata(Testo(kAnnoFat), Testo(kNumRifFat),
                                                           long(goUtil.EsNumero(rs->LeggiCampo(h, QStringLiteral("AnnoFat")))),
                                                           long(goUtil.EsNumero(rs->LeggiCampo(h, QStringLiteral("NumRifFat")))));
        }
        break;
    default:
        break;
    }
    return 0;
}

QVariant frmTSGesTest::PersPagDop(int piOper, QVariant &pvRit, QVariantList &pvArray)
{
    // Runs after each enabled page operation.
    switch (piOper) {
    case ComPag::OpPulsanti: {
        // The page's state code is the first element of pvArray.
        const int codice = pvArray.value(0).toInt();
        PulsanteToolbar(this, QStringLiteral("tolComPag"), QStringLiteral("Dettaglio"))
            .setEnabled(RegoleTestata::DettaglioAbilitato(codice));
        // The source button shows only when the year and number allow a source to be opened.
        ComPosizFat->setVisible(RegoleTestata::FonteApribile(Testo(kAnnoFat), Testo(kNumRifFat)));
        // The choices of a row shown read-only cannot change.
        const bool modificabili = codice != ComPag::StatoMostratoSolaLettura;
        for (const auto &famiglia : std::as_const(m_opzioni))
            for (QRadioButton *o : famiglia)
                o->setEnabled(modificabili);
        for (CheckTreStati *c : std::as_const(m_check))
            c->setEnabled(modificabili);
        break;
    }
    case ComPag::OpMostrato:
        // On a record shown, the customer is decoded and the lines loaded; the choices are
        // refreshed in any state.
        if (ogComPag->oiFlagOpe() == 1)
            MostraTutto();
        AggNonText();
        if (ogComPag->oiFlagOpe() == 1)
            MostraDett();
        break;
    case ComPag::OpSvuotato:
        // An emptied page clears the customer name, choices and grid. pvArray[1] true asks for the
        // defaults to be decoded too.
        lab(30)->clear();
        AggNonText();
        if (pvArray.value(1).toBool())
            DecodDefault();
        DatDett->clear();
        break;
    case ComPag::OpSalva:
        // A failed insertion's error number is pvArray[2]. RitentaInserimento decides whether the
        // page tries again, stops with its own message, or stops with the error text from
        // pvArray[3].
        if (ogComPag->oiFlagOpe() == 2 && pvArray.value(2).toLongLong() != 0) {
            const long errore = long(pvArray.value(2).toLongLong());
            switch (m_ritenta->InserimentoFallito(errore, Testo(kAnno), txt(kNumRif))) {
            case RitentaInserimento::Riprova:
                pvRit = ComPag::RispostaRiprova;
                break;
            case RitentaInserimento::Impossibile:
                msgComUsuale(RitentaInserimento::MessaggioImpossibile());
                pvRit = ComPag::RispostaFerma;
                break;
            case RitentaInserimento::Errore:
                MsgErrfrm(ErroreVb(errore, pvArray.value(3).toString()));
                pvRit = ComPag::RispostaFerma;
                break;
            }
        } else if (ogComPag->oiFlagOpe() == 2) {
            // In the insertion's unit of work: a new document starts without
            // lines, whatever a document deleted by other hands left under
            // its number.
            try {
                m_archivio->CancellaRigheRimaste(Testo(kAnno), Testo(kNumRif));
            } catch (const ErroreVb &e) {
                MsgErrfrm(e);
                pvRit = ComPag::RispostaFerma;
            }
        } else if (m_fonteCambiata) {
            // In the save's unit of work: a failure keeps header and lines
            // as they were, and says that the lines were not brought along.
            m_fonteCambiata = false;
            try {
                AggDatiFat();
            } catch (const ErroreVb &e) {
                MsgErrfrm(e, {}, QStringLiteral("\r\nI dati del dettaglio non sono aggiornati correttamente"));
                // RispostaFerma stops the save, so the header and lines stay unchanged together.
                pvRit = ComPag::RispostaFerma;
            }
        }
        break;
    default:
        break;
    }
    return 0;
}

int frmTSGesTest::MessaggioPagina(const QString &testo, const QStringList &pulsanti, int predefinito)
{
    return msgComUsuale(testo, pulsanti, predefinito);
}

void frmTSGesTest::ErrorePagina(const ErroreVb &errore)
{
    MsgErrfrm(errore);
}

// ---- numbering and lines ----------------------------------------------------------------------

long frmTSGesTest::RicNuovoNum(int piAnno, const QString &psTabella, const QString &psCampoNum) const
{
    return m_numerazione->RicNuovoNum(piAnno, psTabella, psCampoNum);
}

// With pbImpTxt, the number is also written into the number field; otherwise it is only returned.
QVariant frmTSGesTest::RicUltNum(bool pbImpTxt)
{
    return qlonglong(m_numerazione->RicUltNum(Testo(kAnno), pbImpTxt ? txt(kNumRif) : nullptr));
}

// The archive's last error, if any, is shown here, and its result is returned to PersPagPri either
// way.
QVariant frmTSGesTest::CancellaRecordDett()
{
    const QVariant esito = m_archivio->CancellaRecordDett(Testo(kAnno), Testo(kNumRif));
    if (m_archivio->UltimoErrore())
        MsgErrfrm(*m_archivio->UltimoErrore());
    return esito;
}

// ---- displays ------------------------------------------------------------------------------------

void frmTSGesTest::VerificaCambiati(int piIndex)
{
    // Changed when the text differs, as the window compares them, from the text at focus time, or
    // when the field is marked in error; only the customer field acts on it.
    QLineEdit *e = txt(piIndex);
    const bool cambiato = !UgualeTesto(e->text(), m_salvati.value(piIndex)) || ColoriVb::inErrore(e);
    if (piIndex == kCliente)
        MostraCliente(cambiato);
}

void frmTSGesTest::MostraCliente(bool)
{
    QVariantList valori{QStringLiteral("Ragsoc"), QStringLiteral("Ragsoc2"), QStringLiteral("Descrizione"),
                        QStringLiteral("Listino"), QStringLiteral("Gruppo"), QStringLiteral("Mastro"),
                        QStringLiteral("Conto")};
    // The list names the columns asked for; only a result of -1 reads its seven positions back as
    // their values.
    if (DecodCodice(QStringLiteral("Conto"), txt(kCliente), lab(30), QStringLiteral("3"), 0, 0, QString(), &valori, {},
                    0, 0)
        != -1)
        return;
    const QVariant ragSoc = valori.value(0);
    // An empty company name falls back to the account description.
    lab(30)->setText(goUtil.EVuoto(ragSoc) ? valori.value(2).toString() : ragSoc.toString());
    lab(32)->setText(valori.value(1).toString());
    ComeNelPianoDeiConti(valori.value(4).toString(), valori.value(5).toString(), valori.value(6).toString());
}

// The field is rewritten only when the typed code splits into the chart's three parts as the
// window compares them; an invalid or different code stays as typed.
void frmTSGesTest::ComeNelPianoDeiConti(const QString &gruppo, const QString &mastro, const QString &conto)
{
    // The decoding ignores letter case; the document keeps the account as
    // the chart spells it, which the list and the yearly file join exactly.
    const CodiceConto digitato = SeparaCodiceConto(Testo(kCliente));
    if (!digitato.valido || !UgualeTesto(digitato.gruppo, gruppo) || !UgualeTesto(digitato.mastro, mastro)
        || !UgualeTesto(digitato.conto, conto))
        return;
    const CodiceConto memorizzato{gruppo, mastro, conto, true};
    // Rewritten only when the shown forms differ, so an already matching field raises no
    // textChanged.
    if (digitato.formaVista() != memorizzato.formaVista())
        txt(kCliente)->setText(memorizzato.formaVista());
}

// A new document's defaults only need the customer decoded.
void frmTSGesTest::DecodDefault()
{
    MostraCliente(false);
}

void frmTSGesTest::MostraTutto()
{
    MostraCliente(false);
}

// For each option family, the hidden code selects its button; an unknown code clears the whole
// family. The field is then rewritten in its shown form. Each check box's state follows its code
// the same way.
void frmTSGesTest::AggNonText()
{
    for (const RegoleTestata::FamigliaOpzioni &f : RegoleTestata::Opzioni()) {
        const QList<QRadioButton *> &pulsanti = m_opzioni[f.nome];
        const QString codice = Testo(f.campo);
        const int scelto = RegoleTestata::IndiceOpzione(f, codice);
        if (scelto < 0)
            AzzeraOpzioni(QList<QAbstractButton *>(pulsanti.begin(), pulsanti.end()));
        else
            pulsanti.at(scelto)->setChecked(true);
        txt(f.campo)->setText(RegoleTestata::CodiceOpzioneMostrato(f, codice));
    }
    for (const RegoleTestata::CasellaSpunta &c : RegoleTestata::Spunte()) {
        const QString codice = Testo(c.indice);
        Check(c.indice)->setCheckState(SceltaCodice::StatoSpunta(codice));
        txt(c.indice)->setText(RegoleTestata::CodiceSpuntaMostrato(codice));
    }
}

// Names, widths and captions of the grid's columns, chosen by source: documents (article and
// expense) or general ledger (account). The type, flag and amount columns are shared by both.
void frmTSGesTest::FormatColDett()
{
    struct Colonna
    {
        const char *nome;
        int larghezza;
        const char *didascalia;
    };
    static const Colonna fatture[] = {{"Articolo", 1400, nullptr},
                                      {"Descrizione_Articolo", 3000, "Descrizione"},
                                      {"Spesa", 1400, nullptr},
                                      {"Descrizione_Spesa", 3000, "Descrizione"}};
    static const Colonna primaNota[] = {{"Conto", 1400, nullptr}, {"Descrizione", 3000, nullptr}};
    static const Colonna comuni[] = {{"TipoSpesa", 1400, nullptr}, {"Flag", 1000, nullptr}, {"Importo", 1400, nullptr}};
    QList<Colonna> colonne;
    if (m_primaNota)
        colonne << primaNota[0] << primaNota[1];
    else
        for (const Colonna &c : fatture)
            colonne << c;
    for (const Colonna &c : comuni)
        colonne << c;
    QAbstractItemModel *modello = dbgDett->model();
    // Nothing to lay out before the first load.
    if (!modello)
        return;
    for (int i = 0; i < modello->columnCount(); ++i) {
        // A column already renamed keeps its data name under UserRole; otherwise the header text
        // is the data name.
        const QString nome = modello->headerData(i, Qt::Horizontal, Qt::UserRole).isValid()
                                 ? modello->headerData(i, Qt::Horizontal, Qt::UserRole).toString()
                                 : modello->headerData(i, Qt::Horizontal).toString();
        // A column not in the lists keeps its header and width.
        for (const Colonna &c : std::as_const(colonne)) {
            if (!UgualeTesto(nome, QString::fromLatin1(c.nome)))
                continue;
            // The name stays behind the caption, so that a second call finds it.
            modello->setHeaderData(i, Qt::Horizontal, nome, Qt::UserRole);
            // The name as the window spells it: a server may give it in
            // lower case.
            modello->setHeaderData(i, Qt::Horizontal, QString::fromLatin1(c.didascalia ? c.didascalia : c.nome));
            // One formatter a column, however many documents are shown.
            if (UgualeTesto(nome, QStringLiteral("Importo"))
                && !dynamic_cast<FormatoImporto *>(dbgDett->itemDelegateForColumn(i)))
                dbgDett->setItemDelegateForColumn(i, new FormatoImporto(dbgDett));
            // Width in the window's units, converted by ImpostaLarghezzaColonna.
            ImpostaLarghezzaColonna(dbgDett, i, c.larghezza);
        }
    }
}

// ---- field events --------------------------------------------------------------------------------

void frmTSGesTest::txt_GotFocus(int Index)
{
    QLineEdit *e = txt(Index);
    if (!e)
        return;
    // A 0 in the number is cleared on entry, so the operator types the number over it.
    if (Index == kNumRif && e->text() == QLatin1String("0"))
        e->clear();
    Pannello(QStringLiteral("DescrCampo"), e->toolTip());
    // The year of a document asking for a new number records no starting text and shows no
    // description.
    if (Index == kAnno && Testo(kNumRif) == QLatin1String("0"))
        return;
    // The text at entry, compared by VerificaCambiati on leave.
    m_salvati.insert(Index, e->text());
    if (Index == kCliente) {
        // The customer shows as its bare code for editing, with the error colour taken off.
        e->setText(goUtil.ValoreCodice(e, QStringLiteral("Conto")));
        ColoriVb::impostaSfondo(e, glColoreNormale);
    } else {
        try {
            // The page's description of the field; a field the page does not know is prepared with
            // PreparaCampo instead.
            ogComPag->DescrizioneCampo(ogComPag->CampoDaControllo(e), true);
        } catch (...) {
            goUtil.PreparaCampo(e, 10);
        }
    }
    SelezionaTesto();
    TxtGotFocus(e);
}

void frmTSGesTest::txt_LostFocus(int Index)
{
    // Skipped for the field ButtonComando already left for its command, so the leave does not run
    // twice.
    if (Index == m_indiceRifuoco)
        return;
    QLineEdit *e = txt(Index);
    if (!e)
        return;
    TxtLostFocus(e);
    if (Index == kCliente) {
        e->setText(goUtil.ValoreCodice(e, QStringLiteral("Conto")));
        // The customer is decoded into its label, and its change is checked only when the decoding
        // did not mark it as an error.
        DecodContoCampo(e, lab(30), 3, 0, 0, nullptr, -1, {});
        if (!ColoriVb::inErrore(e))
            VerificaCambiati(kCliente);
    } else if (std::find(std::begin(kDate), std::end(kDate), Index) != std::end(kDate)) {
        QString messaggio;
        // A date's message, if any, goes to the status panel; the field is not cleared for it.
        ControllaData(e, -2, 1, std::nullopt, &messaggio, 0);
        if (!messaggio.isEmpty())
            Pannello(QStringLiteral("Messaggio"), messaggio);
    } else {
        try {
            // Other fields are read by the page; a field it does not know is formatted with
            // FormattaCampo instead.
            ogComPag->ValidaCampo(ogComPag->CampoDaControllo(e));
        } catch (...) {
            goUtil.FormattaCampo(e, 10, {});
        }
    }
    // Only the number field goes on to the search rule.
    if (Index != kNumRif)
        return;
    e->setText(e->text().trimmed());
    // A number that asks for a new document moves the page to the search, unless an insertion is
    // already running.
    if (!RegoleTestata::RichiestaNuovo(e->text()) || ogComPag->oiFlagOpe() == 2)
        return;
    const bool inAttesa = !m_tastoInCorso.isEmpty();
    // Any waiting command other than "Ricerca" runs itself, without the move.
    if (inAttesa && !UgualeTesto(m_tastoInCorso, QStringLiteral("Ricerca")))
        return;
    // InMuovi is "S" only while the page moves.
    ogComPag->ImpostaVar(QStringLiteral("InMuovi"), 12, QStringLiteral("S"));
    const bool lasciato = ogComPag->MuoviRecord(ComPag::AllaRicerca);
    ogComPag->ImpostaVar(QStringLiteral("InMuovi"), 12, QStringLiteral("N"));
    // The operator kept the changed document (Annulla, or a save refused):
    // "Ricerca" would ask the same question again.
    if (!inAttesa && lasciato)
        ButtonComando(QStringLiteral("Ricerca"));
}

void frmTSGesTest::txt_KeyUp(int Index, int KeyCode, int Shift)
{
    // Only F2 to F2+3 with no modifiers on the customer field, the key range ApriAiuto takes.
    if (Index != kCliente || Shift != 0 || KeyCode < Tasto::F2 || KeyCode > Tasto::F2 + 3)
        return;
    GestisciEvento([&] {
        int scelto = 0;
        ApriAiuto(QStringLiteral("Conto"), txt(kCliente), lab(30), KeyCode, QStringLiteral("3"), scelto, {}, 0, {});
    });
}

void frmTSGesTest::Check_Click(int Index)
{
    // The box's state is written into the hidden field of the same index as its code.
    if (QCheckBox *c = Check(Index))
        txt(Index)->setText(SceltaCodice::CodiceSpunta(c->checkState()));
}

void frmTSGesTest::Opt_Click(const QString &famiglia, int Index)
{
    // An index outside the family's codes writes nothing.
    for (const RegoleTestata::FamigliaOpzioni &f : RegoleTestata::Opzioni())
        if (f.nome == famiglia && Index >= 0 && Index < f.codici.size())
            txt(f.campo)->setText(f.codici.at(Index));
}

// With no operation in progress the fields are the search's conditions:
// Delete or the right button takes a choice out of them.
void frmTSGesTest::AzzeraScelta(QObject *controllo)
{
    // The partial state stands for "no condition" on that flag.
    if (auto *c = qobject_cast<CheckTreStati *>(controllo)) {
        c->setCheckState(Qt::PartiallyChecked);
        return;
    }
    for (const RegoleTestata::FamigliaOpzioni &f : RegoleTestata::Opzioni()) {
        const QList<QRadioButton *> &pulsanti = m_opzioni[f.nome];
        if (!pulsanti.contains(controllo))
            continue;
        // An option's whole family is cleared, and its hidden field emptied, so the search ignores
        // it.
        AzzeraOpzioni(QList<QAbstractButton *>(pulsanti.begin(), pulsanti.end()));
        txt(f.campo)->clear();
    }
}

// Filters the options and check boxes: Delete without modifiers, or a right-button press, is
// always consumed. It clears the choice only while no operation is running.
bool frmTSGesTest::eventFilter(QObject *oggetto, QEvent *evento)
{
    bool azzera = false;
    if (evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        azzera = k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier;
    } else if (evento->type() == QEvent::MouseButtonPress) {
        azzera = static_cast<QMouseEvent *>(evento)->button() == Qt::RightButton;
    }
    if (!azzera)
        return FinestraPrg::eventFilter(oggetto, evento);
    if (ogComPag->oiFlagOpe() == 0)
        AzzeraScelta(oggetto);
    return true;
}

void frmTSGesTest::ComAnno_Click(int Index)
{
    QLineEdit *anno = txt(kAnno);
    // With an empty or invalid year the focus goes back to the year and no command runs.
    if (goUtil.EVuoto(anno->text()) || ColoriVb::inErrore(anno)) {
        anno->setFocus(Qt::OtherFocusReason);
        return;
    }
    CampoPagina &campo = ogComPag->ocCampi(QStringLiteral("Anno"));
    // Set to 2 only for the jump command, then back to 0.
    campo.oiKeyFisso = 2;
    ButtonComando(Index == 0 ? QStringLiteral("Inizio") : QStringLiteral("Fine"));
    campo.oiKeyFisso = 0;
}

void frmTSGesTest::ComPosizFat_Click()
{
    GestisciEvento([&] {
        // Opens the source document, or the ledger entry, of the typed year and number.
        DocumentoSorgente::Apri(DbPrincipale(), gsConnDb, Menu(), Testo(kAnnoFat), Testo(kNumRifFat), m_primaNota);
    });
}

void frmTSGesTest::timComPag_Timer()
{
    // Runs once per start.
    timComPag->stop();
    if (m_indiceRifuoco >= 0 && UgualeTesto(m_nomeAttivo, QStringLiteral("txt"))) {
        QWidget *attivo = ControlloAttivo(this);
        // The focus is given back only if the same text box is still active and this window is the
        // active one.
        if (UgualeTesto(NomeControllo(attivo), QStringLiteral("txt")) && IndiceControllo(attivo) == m_indiceRifuoco
            && FinestraAttiva() == this)
            GestisciEvento([&] { txt_GotFocus(m_indiceRifuoco); });
    }
    // Always cleared, so a later leave of that field is not skipped.
    m_nomeAttivo.clear();
    m_indiceRifuoco = -1;
}

// ---- keys and the window protocol ----------------------------------------------------------------------

void frmTSGesTest::Form_KeyDown(int &KeyCode, int Shift)
{
    // Keys GestKeyDown handled go no further.
    if (GestKeyDown(KeyCode, Shift, this, kComponenti, {}, 0, -1) > 0)
        return;
    // Alt+E runs the lines command; any other key leaves the button empty for TastiToolbar to
    // choose.
    QString pulsante = Shift == Maiusc::Alt && KeyCode == 'E' ? QStringLiteral("Dettaglio") : QString();
    QString navigazione;
    TastiToolbar(KeyCode, Shift, this, kComponenti, {}, &navigazione, &pulsante, 0);
}

void frmTSGesTest::Form_KeyPress(int &KeyAscii)
{
    // The filtered character replaces the one typed; FiltraKeyPress decides what reaches the
    // field.
    KeyAscii = FiltraKeyPress(KeyAscii);
}

void frmTSGesTest::PassaA()
{
    // Adds this window to the menu's "pass to" list with its security key.
    Menu().AggiungiPassaA(QStringLiteral("Gestione Tessera Sanitaria"), QStringLiteral("frmTSGesTest"), msKeySec);
}

void frmTSGesTest::MenuFrm()
{
    TornaAlMenu();
}

void frmTSGesTest::ChiudiFrm()
{
    close();
}

// Closes in order: the list, then the lines window, then the page, which may refuse.
void frmTSGesTest::closeEvent(QCloseEvent *evento)
{
    // The list goes with this window: not while the list's own print runs,
    // which the list, asked to close, says.
    if (auto *lista = qobject_cast<frmTsGesTestLis *>(ogComPag ? ogComPag->ogFormLista.data() : nullptr);
        lista && lista->StampaInCorso()) {
        // The list is asked to close and this close is refused; the operator closes the header
        // again afterwards.
        lista->close();
        evento->ignore();
        return;
    }
    // The lines window goes first, and brings the totals of the lines it
    // saved to the header: closed after the header, they would stay unsaid.
    // While it stays (a line it cannot save), so does the header.
    if (ofrmDettaglio) {
        // ofrmDettaglio is checked again after ChiudiFrm, since closing the lines window may
        // delete it.
        ofrmDettaglio->ChiudiFrm();
        if (ofrmDettaglio && ofrmDettaglio->isVisible()) {
            evento->ignore();
            return;
        }
    }
    bool annulla = false;
    QWidget *attivo = nullptr;
    // Only a loaded window asks its page; an error is shown and the close goes ahead.
    if (miLoadOk == 1) {
        try {
            // Also on a close asked from outside: the leave reads the field
            // being typed as the window takes it (a customer typed " 1100001"
            // is 1-10-0001, and one not in the chart turns red), so that a
            // save asked below writes nothing the leave would not pass. A
            // field whose leave fails (a decoding that cannot read) says
            // why; its change is still asked about below.
            attivo = ControlloAttivo(this);
            m_nomeAttivo = NomeControllo(attivo);
            if (UgualeTesto(m_nomeAttivo, QStringLiteral("txt")))
                GestisciEvento([&] { txt_LostFocus(IndiceControllo(attivo)); });
            else
                m_indiceRifuoco = -1;
            // The page's refusal (a save cancelled or failed) keeps the window open.
            annulla = !ogComPag->ChiudiPagina();
        } catch (const ErroreVb &e) {
            MsgErrfrm(e);
        }
    }
    if (!annulla) {
        evento->accept();
        if (!m_scaricando) {
            // Set once, so ChiusuraForm runs only once, and no later command restarts the focus
            // timer.
            m_scaricando = true;
            if (miLoadOk == 1)
                ChiusuraForm(this, true);
        }
    } else {
        // A refused close replays the entry of the field it left, restoring its starting text and
        // selection.
        evento->ignore();
        if (attivo && UgualeTesto(NomeControllo(attivo), QStringLiteral("txt")))
            GestisciEvento([&] { txt_GotFocus(IndiceControllo(attivo)); });
    }
}
