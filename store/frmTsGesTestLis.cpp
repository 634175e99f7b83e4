/*
 * The list window of the health-card document headers: a filter panel (year, reference number,
 * customer, document prefix, number and date ranges, expense type, article or account, three
 * three-state checks), a search strip and a grid of the headers found. Form_Load hands the
 * controls to the filter page ogLisPag and the grid component ogComlin, registers the filter
 * fields and starts the page. Every toolbar command then goes through ButtonComando to both
 * components in turn. The timer timVarie defers row selection and the return of the focus to a
 * field, and timResize places the grid once the window shows or changes size. The print windows
 * come from providers stored once for the program by RegistraServizioStampa, which Form_Load reads
 * when each window loads.
 */
#include "frmTsGesTestLis.h"

#include "AperturaDb.h"
#include "BoxSistema.h"
#include "ColoriVb.h"
#include "Comlin.h"
#include "Configurazione.h"
#include "DatiLista.h"
#include "ErroreVb.h"
#include "Globali.h"
#include "LisPag.h"
#include "ListaTestate.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "Testo.h"
#include "TipiSpesa.h"
#include "Toolkit.h"
#include "UnitaDisegno.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QSpacerItem>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Also the title of the box that refuses to close the window while its print runs.
const QString kCaption = QStringLiteral("Lista Testate Tessera Sanitaria");

// The list filter and the list grid: the toolkit's fifth component flag.
const FlagComponenti kFlag{0, 0, 0, 0, -1, 0};

// What timVarie does when it fires: SelezionaRiga runs the "Seleziona" command unless a header was
// clicked, and RidaiFuoco runs the focus processing again on the field that was active when the
// last command started.
enum Azione { Nessuna = 0, SelezionaRiga = 1, RidaiFuoco = 2 };

// The toolbar as designed: key and tooltip, the Alt letter in brackets.
const QList<QPair<QString, QString>> kPulsanti{
    {QStringLiteral("Ricerca"), QStringLiteral("(R) Ricerca Dati")},
    {QStringLiteral("AzzSel"), QStringLiteral("(Z) Azzera Selezioni")},
    {QStringLiteral("Torna"), QStringLiteral("(O) Torna alla maschera chiamante")},
    {QStringLiteral("Seleziona"), QStringLiteral("(E) Seleziona il dato cercato")},
    {QStringLiteral("Punta"), QStringLiteral("(P) Puntatore")},
    {QStringLiteral("VaiA"), QStringLiteral("(V) Vai a")},
    {QStringLiteral("Inizio"), QStringLiteral("(I) Inizio Archivio")},
    {QStringLiteral("Posiz"), QString()},
    {QStringLiteral("Fine"), QStringLiteral("(F) Fine Archivio")},
    {QStringLiteral("Aggiorna"), QStringLiteral("(G) Aggiorna")},
    {QStringLiteral("Trova"), QStringLiteral("(T) Trova")},
    {QStringLiteral("Stampa"), QStringLiteral("(S) Stampa")},
    {QString(), QString()},
    {QStringLiteral("Chiudi"), QStringLiteral("(H) Chiudi")},
    {QStringLiteral("Menu"), QStringLiteral("(M) Menu")},
};

// Rows the grid shows, at least on a screen too short for the window (the
// grid scrolls), and the window's design width.
constexpr int kRigheGriglia = 10;
// The grid never gets fewer than this many rows of room. The design width is in the design's
// units, which UnitaDisegno turns into pixels for the window's font.
constexpr int kRigheGrigliaAlmeno = 3;
constexpr int kLarghezzaDisegno = 11500;

// The expense types the list filters on, in this order; their texts are
// those of the built-in list.
const QStringList kTipiSpesa{QStringLiteral("TK"), QStringLiteral("FC"), QStringLiteral("FV"), QStringLiteral("AD"),
                             QStringLiteral("AS"), QStringLiteral("SR"), QStringLiteral("CT"), QStringLiteral("PI"),
                             QStringLiteral("IC"), QStringLiteral("AA"), QStringLiteral("NE"), QStringLiteral("ND")};

// The two print-window providers; when one is empty, Form_Load passes a null window for it, and an
// empty comlinStampa leaves the Stampa button disabled.
struct ServizioStampa
{
    frmTsGesTestLis::FinestraServizio comlinStampa;
    frmTsGesTestLis::FinestraServizio stampaInCorso;
};

// One shared instance for the whole program, created on first use, so every list window loaded
// afterwards reads the same providers.
ServizioStampa &Servizio()
{
    static ServizioStampa s;
    return s;
}

} // namespace

// Replaces both providers at once; a window already loaded keeps the windows it read in its
// Form_Load.
void frmTsGesTestLis::RegistraServizioStampa(FinestraServizio comlinStampa, FinestraServizio stampaInCorso)
{
    Servizio() = {std::move(comlinStampa), std::move(stampaInCorso)};
}

// Both components are children of the window and are deleted with it.
frmTsGesTestLis::frmTsGesTestLis(QWidget *parent)
    : FinestraPrg(parent), ogLisPag(new LisPag(this)), ogComlin(new Comlin(this))
{
    setObjectName(QStringLiteral("frmTsGesTestLis"));
    // A window of its own also when it goes with another.
    setWindowFlag(Qt::Window);
    // Unloading closes and deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls exist from construction, so Form_Load and the toolkit can find them, the
    // toolbar actions included, by their object names.
    CreaControlli();
}

frmTsGesTestLis::~frmTsGesTestLis() = default;

QObject *frmTsGesTestLis::lisPag() const
{
    return ogLisPag;
}

QObject *frmTsGesTestLis::comlin() const
{
    return ogComlin;
}

// Builds the toolbar, the filters and the search strip in a column; the grid is not put in the
// layout, because the list grid places it below the filters, so a spacer keeps its room free.
void frmTsGesTestLis::CreaControlli()
{
    setWindowTitle(kCaption);
    auto *principale = new QVBoxLayout(this);

    tolComlin = new QToolBar(this);
    tolComlin->setObjectName(QStringLiteral("tolComlin"));
    // This text shows until MostraRiga writes the first "position / total".
    txtRiga = new QLineEdit(QStringLiteral("99999 / 99999"), tolComlin);
    txtRiga->setObjectName(QStringLiteral("txtRiga"));
    txtRiga->setReadOnly(true);
    txtRiga->setFocusPolicy(Qt::NoFocus);
    txtRiga->setAlignment(Qt::AlignCenter);
    CostruttoreFinestra::Larghezza(txtRiga, 1200);
    // An empty key adds a separator, and "Posiz" holds the row counter instead of a command. Every
    // other key becomes an action whose text is its tooltip without the first four characters,
    // e.g. "(R) Ricerca Dati" gives "Ricerca Dati". Each action is named by its key, which is how
    // PulsanteToolbar finds "Stampa" and "VaiA".
    for (const auto &[chiave, suggerimento] : kPulsanti) {
        if (chiave.isEmpty()) {
            tolComlin->addSeparator();
            continue;
        }
        QAction *a = nullptr;
        if (chiave == QLatin1String("Posiz")) {
            auto *posto = new QWidgetAction(tolComlin);
            posto->setDefaultWidget(txtRiga);
            tolComlin->addAction(posto);
            a = posto;
        } else {
            a = tolComlin->addAction(suggerimento.mid(4));
            // The key is captured by value, so each action sends its own command.
            connect(a, &QAction::triggered, this, [this, k = chiave] { ButtonComando(k); });
        }
        a->setObjectName(chiave);
        a->setToolTip(suggerimento);
    }
    principale->addWidget(tolComlin);
    principale->addWidget(CreaFiltri());
    principale->addWidget(CreaCerca());

    // The grid is laid out by the list grid, below the filters.
    datRiga = new DatiLista(this);
    datRiga->setObjectName(QStringLiteral("datRiga"));
    dbgRiga = new QTableView(this);
    dbgRiga->setObjectName(QStringLiteral("dbgRiga"));
    dbgRiga->setMouseTracking(true);
    // These filters feed eventFilter: pointer moves over the rows move the current row, and
    // presses and releases on the headers tell a header click apart from a row click.
    dbgRiga->viewport()->installEventFilter(this);
    dbgRiga->horizontalHeader()->viewport()->installEventFilter(this);
    connect(dbgRiga, &QTableView::clicked, this, [this] { dbgRiga_Click(); });
    connect(dbgRiga, &QTableView::doubleClicked, this, [this] { dbgRiga_DblClick(); });
    connect(dbgRiga->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int colonna) { dbgRiga_HeadClick(colonna); });

    // Single-shot delays: events start them, and each handler stops its own timer before it acts.
    timVarie = CostruttoreFinestra::Rinvio(QStringLiteral("timVarie"), this, [this] { timVarie_Timer(); });
    timResize = CostruttoreFinestra::Rinvio(QStringLiteral("timResize"), this, [this] { timResize_Timer(); });

    QList<QWidget *> ordine;
    // The tab order runs through the filter fields in index order, 10 to 100, then the controls
    // below them as the rows show them.
    for (int i : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100})
        ordine << txt(i);
    // As the rows are shown: the article under the expense type, the search
    // strip's button at its left.
    ordine << cob_110 << txt(140) << m_check.value(120) << m_check.value(130) << m_check.value(150) << CheCodFisc
           << CheCognome << FraCerca->findChild<QPushButton *>(QStringLiteral("ComCerca")) << txtCerca << CobCerca;
    for (QRadioButton *o : std::as_const(optDirez))
        ordine << o;
    ordine << dbgRiga;
    CostruttoreFinestra::OrdineTab(ordine);
    // Room for the grid below the filters, which the list grid lays out: the
    // window never so short that the grid's least rows leave it.
    CostruttoreFinestra::RigheVisibili(dbgRiga, kRigheGrigliaAlmeno);
    // The size hint is taken before the spacer goes in, so it measures only the filters; the
    // window's height is that plus kRigheGriglia grid rows.
    const QSize filtri = principale->sizeHint();
    principale->addSpacerItem(
        new QSpacerItem(0, dbgRiga->minimumHeight(), QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    // The window is never narrower than the design width, even when the filters would fit in less.
    resize(std::max(filtri.width(), UnitaDisegno(font()).Larghezza(kLarghezzaDisegno)),
           filtri.height() + CostruttoreFinestra::AltezzaRighe(dbgRiga, kRigheGriglia));
}

// Builds the filter panel; the builder's callback registers each control of the "txt" array in
// m_txt by its index and hooks its focus and key events to txt_GotFocus, txt_LostFocus and
// txt_KeyUp, and ignores controls of every other array.
QWidget *frmTsGesTestLis::CreaFiltri()
{
    using namespace Disegno;
    auto *filtri = new QWidget(this);
    filtri->setObjectName(QStringLiteral("picFiltri"));
    auto *eventi = new EventiCampo(this);
    eventi->GotFocus = [this](int i) { txt_GotFocus(i); };
    eventi->LostFocus = [this](int i) { txt_LostFocus(i); };
    eventi->KeyUp = [this](int i, int k, int s) { txt_KeyUp(i, k, s); };
    CostruttoreFinestra c([this, eventi](const QString &array, int indice, QWidget *controllo) {
        if (array != u"txt")
            return;
        auto *e = static_cast<QLineEdit *>(controllo);
        m_txt.insert(indice, e);
        eventi->Collega(e);
    });
    // The search button beside a field sends F2 to that field's index, which txt_KeyUp turns into
    // the lookup.
    const auto aiuto = [&](int indice) {
        return c.PulsanteRicerca(QStringLiteral("comHlp_%1").arg(indice), filtri,
                                 [this, indice] { SimulaTasto(this, indice, Tasto::F2); });
    };
    const QString label1 = QStringLiteral("Label1");
    const QString a = QStringLiteral("a:");
    Lab_50 = c.Didascalia({}, filtri, QStringLiteral("Lab_50"));
    Lab_140 = c.Didascalia({}, filtri, QStringLiteral("Lab_140"));
    Label1_140 = c.Didascalia(QStringLiteral("Docum. con Articolo:"), filtri, QStringLiteral("Label1_140"));
    cob_110 = c.Combo(QStringLiteral("cob_110"), filtri);
    // Only the built-in list's entries whose code is one of kTipiSpesa go into the combo.
    for (const VoceTipoSpesa &v : TipiSpesa::ElencoPredefinito(3))
        if (kTipiSpesa.contains(v.codice))
            cob_110->addItem(v.voce());
    // Seen by eventFilter, where Delete empties the choice.
    cob_110->installEventFilter(this);
    CheCodFisc = c.Spunta(QStringLiteral("CheCodFisc"), QStringLiteral("Mostra Codice fiscale"), filtri);
    CheCognome = c.Spunta(QStringLiteral("CheCognome"), QStringLiteral("Mostra cognome e nome"), filtri);
    const auto riga = [&](const CellaDisegno &didascalia, const RigaModulo &celle) {
        return c.RigaInFila(filtri, didascalia, celle);
    };
    // Five rows, each a caption and its cells; a Campo's number is the field's index in txt and
    // its second number its width in design units.
    QGridLayout *g = c.Modulo(
        filtri,
        {riga(Nome(label1, 10, QStringLiteral("Anno da:")),
              {Campo(10, 700), Nome(label1, 20, a), Campo(20, 700), Nome(label1, 30, QStringLiteral("Numero Riferimento da:")),
               Campo(30, 1000), Nome(label1, 40, a), Campo(40, 1000)}),
         riga(Nome(label1, 50, QStringLiteral("Cliente:")), {Campo(50, 1400), Di(aiuto(50)), Di(Lab_50)}),
         riga(Nome(label1, 60, QStringLiteral("Documento:")),
              {Campo(60, 700), Nome(label1, 70, QStringLiteral("da:")), Campo(70, 1000), Nome(label1, 80, a), Campo(80, 1000),
               Nome(label1, 90, QStringLiteral("Del da:")), Campo(90, 1200), Nome(label1, 100, a), Campo(100, 1200)}),
         riga(Nome(label1, 110, QStringLiteral("Tipo Spesa:")), {Di(cob_110)}),
         riga(Di(Label1_140), {Campo(140, 1400), Di(aiuto(140)), Di(Lab_140)})});
    g->setContentsMargins(0, 0, 0, 0);
    g->setColumnStretch(1, 1);
    // The years take four characters and the document prefix at most 20.
    txt(10)->setMaxLength(4);
    txt(20)->setMaxLength(4);
    txt(60)->setMaxLength(20);
    // The combo is tied to field 110, which holds the chosen code and is what AggiungiCampi
    // registers for the filter.
    SceltaCodice::Combo(c.Casella(110, filtri), cob_110);

    auto *spunte = new QHBoxLayout;
    const QList<QPair<int, QString>> tre{{120, QStringLiteral("Il documento contiene dettagli scartati")},
                                         {130, QStringLiteral("Totale documento diverso da totale righe")},
                                         {150, QStringLiteral("Documento con righe ad importo 0")}};
    // Each three-state check is tied to the field of the same index, which carries its value into
    // the filter.
    for (const auto &[indice, testo] : tre) {
        auto *casellaSpunta = new CheckTreStati(testo, filtri);
        casellaSpunta->setObjectName(QStringLiteral("Check_%1").arg(indice));
        m_check.insert(indice, casellaSpunta);
        spunte->addWidget(casellaSpunta);
        SceltaCodice::Spunta(c.Casella(indice, filtri), casellaSpunta);
    }
    spunte->addStretch(1);
    // The checks, then the two column options, each take a new row spanning both columns under the
    // filter rows.
    g->addLayout(spunte, g->rowCount(), 0, 1, 2);
    g->addLayout(c.Fila(filtri, {Di(CheCodFisc), Di(CheCognome)}), g->rowCount(), 0, 1, 2);
    return filtri;
}

// The search strip; its button runs the "Cerca" command through ButtonComando, and the four
// direction buttons start at the first.
QWidget *frmTsGesTestLis::CreaCerca()
{
    FraCerca = new QGroupBox(this);
    FraCerca->setObjectName(QStringLiteral("FraCerca"));
    auto *l = new QHBoxLayout(FraCerca);
    auto *ComCerca = new QPushButton(QStringLiteral("Cerca in:"), FraCerca);
    ComCerca->setObjectName(QStringLiteral("ComCerca"));
    connect(ComCerca, &QPushButton::clicked, this, [this] { ButtonComando(QStringLiteral("Cerca")); });
    txtCerca = new QLineEdit(FraCerca);
    txtCerca->setObjectName(QStringLiteral("txtCerca"));
    txtCerca->installEventFilter(this);
    CobCerca = new QComboBox(FraCerca);
    CobCerca->setObjectName(QStringLiteral("CobCerca"));
    auto *direzione = new QGroupBox(QStringLiteral("Direzione Ricerca"), FraCerca);
    direzione->setObjectName(QStringLiteral("FraDirez"));
    auto *d = new QHBoxLayout(direzione);
    auto *etichetta = new QLabel(QStringLiteral("Direzione ricerca:"), direzione);
    etichetta->setObjectName(QStringLiteral("LabDirez"));
    d->addWidget(etichetta);
    const QStringList nomi{QStringLiteral("Primo"), QStringLiteral("Successivo"), QStringLiteral("Precedente"),
                           QStringLiteral("Ultimo")};
    for (int i = 0; i < nomi.size(); ++i) {
        auto *o = new QRadioButton(nomi.at(i), direzione);
        o->setObjectName(QStringLiteral("optDirez_%1").arg(i));
        optDirez << o;
        d->addWidget(o);
    }
    optDirez.first()->setChecked(true);
    l->addWidget(ComCerca);
    l->addWidget(txtCerca, 1);
    l->addWidget(CobCerca, 1);
    l->addWidget(direzione);
    return FraCerca;
}

// Registers each filter field with its column, comparison and type. A range's upper bound uses the
// suffix "A", so its default is set under "AnnoA". Both year bounds default to the year before the
// working date, or before today's date when none is set: a working year Y gives Y-1 in both
// fields. The fields compared as "pers" get their condition from PersListaVarie. The customer
// field stands for the group, mastro and account columns together.
void frmTsGesTestLis::AggiungiCampi()
{
    const QDate lavoro = gtDataLavoro.isValid() ? gtDataLavoro : QDate::currentDate();
    const QString anno = QString::number(lavoro.year() - 1);
    LisPag &f = *ogLisPag;
    f.AggiungiCampo(QStringLiteral("Anno"), txt(10), QStringLiteral(">="), LisPag::Intero);
    f.AggiungiCampo(QStringLiteral("Anno"), txt(20), QStringLiteral("<="), LisPag::Intero, QStringLiteral("A"));
    f.ovDefault(QStringLiteral("Anno"), anno);
    f.ovDefault(QStringLiteral("AnnoA"), anno);
    f.AggiungiCampo(QStringLiteral("NumRif"), txt(30), QStringLiteral(">="), LisPag::Lungo);
    f.AggiungiCampo(QStringLiteral("NumRif"), txt(40), QStringLiteral("<="), LisPag::Lungo, QStringLiteral("A"));
    f.AggiungiCampo(QStringLiteral("|-|GruppoCli|MastroCli|ContoCli"), txt(50), QStringLiteral("pers"));
    f.AggiungiCampo(QStringLiteral("PreDoc"), txt(60), QStringLiteral("="));
    f.AggiungiCampo(QStringLiteral("NumDoc"), txt(70), QStringLiteral(">="), LisPag::Lungo);
    f.AggiungiCampo(QStringLiteral("NumDoc"), txt(80), QStringLiteral("<="), LisPag::Lungo, QStringLiteral("A"));
    f.AggiungiCampo(QStringLiteral("DataDoc"), txt(90), QStringLiteral(">="), LisPag::Data);
    f.AggiungiCampo(QStringLiteral("DataDoc"), txt(100), QStringLiteral("<="), LisPag::Data, QStringLiteral("A"));
    f.AggiungiCampo(QStringLiteral("TipoSpesa"), txt(110), QStringLiteral("pers"));
    f.AggiungiCampo(QStringLiteral("RigheScartate"), txt(120), QStringLiteral("="));
    f.AggiungiCampo(QStringLiteral("TotDoc"), txt(130), QStringLiteral("pers"));
    f.AggiungiCampo(QStringLiteral("Articolo"), txt(140), QStringLiteral("pers"));
    f.AggiungiCampo(QStringLiteral("RigheAZero"), txt(150), QStringLiteral("pers"));
}

// miLoadOk stays -1 while the load runs and becomes 1 only after it has finished.
void frmTsGesTestLis::Form_Load()
{
    miLoadOk = -1;
    m_indiceRicordato = -1;
    m_scaricamento = false;
    PrepForm(this, kFlag, 0, 0, -1, {});
    // With "EstrDaCoge" set to "S", field 140 filters by account instead of by article, and its
    // caption says so.
    m_primaNota = UgualeTesto(LeggiParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), QStringLiteral("N")),
                              QStringLiteral("S"));
    if (m_primaNota)
        Label1_140->setText(QStringLiteral("Docum. con Conto:"));
    m_tastoPremuto = 0;
    m_azioneTimer = Nessuna;
    datRiga->Svuota();

    LisPag &filtro = *ogLisPag;
    Comlin &griglia = *ogComlin;
    filtro.ogToolbar = tolComlin;
    filtro.ogStampaLista = &griglia;
    // The print button always shows, but it is enabled only when the grid got a print window.
    QAction &stampa = PulsanteToolbar(this, QStringLiteral("tolComlin"), QStringLiteral("Stampa"));
    stampa.setVisible(true);
    // The print service's windows, set by name on the grid.
    const ServizioStampa &servizio = Servizio();
    // The print windows are given to the grid as dynamic properties, by name.
    QObject *perStampa = filtro.ogStampaLista;
    perStampa->setProperty("ofrmComlinSTampa",
                           QVariant::fromValue<QWidget *>(servizio.comlinStampa ? servizio.comlinStampa() : nullptr));
    perStampa->setProperty("ofrmStampaInCorso",
                           QVariant::fromValue<QWidget *>(servizio.stampaInCorso ? servizio.stampaInCorso() : nullptr));
    stampa.setEnabled(griglia.ofrmComlinSTampa() != nullptr);
    // The filter page and the grid get their controls before Prepara and Avvia run.
    filtro.ogForm = this;
    AggiungiCampi();

    griglia.ogForm = this;
    griglia.ogToolbar = tolComlin;
    griglia.setOgTxtRiga(txtRiga);
    griglia.setOgGriglia(dbgRiga);
    griglia.setOgData(datRiga);
    griglia.ImpostaDatabase(DbPrincipale(), goDbDitta);
    filtro.olColErrore = glColoreErrore;
    filtro.olColSfondo = glColoreNormale;
    griglia.ImpostaSplit(0);
    griglia.ImpostaSplit(1);
    griglia.Prepara();
    // Every change of the current row refreshes the row counter.
    connect(dbgRiga->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dbgRiga_RowColChange(); });
    filtro.ImpostaToolbar();
    // Cleared before the page starts, so the first row click is not taken for a header click.
    m_clickTitolo = false;
    filtro.Avvia();
    DopoLoadForm(this, kFlag, 0, -1);
    miLoadOk = 1;
}

void frmTsGesTestLis::impOggBase(PaginaCollegata *pagina)
{
    ogLisPag->ogPagCollegata = pagina;
}

QVariantList frmTsGesTestLis::ListaAvanti()
{
    return ogLisPag->ListaAvanti();
}

QVariantList frmTsGesTestLis::ListaIndietro()
{
    return ogLisPag->ListaIndietro();
}

// Swallows only ErroreVb, so one component's error does not keep the next step of a command from
// running; every other exception passes on.
void frmTsGesTestLis::Esegui(const std::function<void()> &passo)
{
    // The components' errors do not stop a command.
    try {
        passo();
    } catch (const ErroreVb &) {
    }
}

// When a txt field is active, its leave processing (decoding, date checks) runs first, so the
// command sees the field's final value. Every key goes to the grid, then to the filter page,
// "Stampa" included once it got through; after the command the focus processing is run again
// through the timer, except while the window unloads.
void frmTsGesTestLis::ButtonComando(const QString &psKey)
{
    QWidget *attivo = ControlloAttivo(this);
    m_nomeRicordato = NomeControllo(attivo);
    m_indiceRicordato = -1;
    if (attivo && UgualeTesto(m_nomeRicordato, QStringLiteral("txt"))) {
        m_indiceRicordato = IndiceControllo(attivo);
        txt_LostFocus(m_indiceRicordato);
    }
    if (UgualeTesto(psKey, QStringLiteral("Stampa"))) {
        // Nothing to print: the command does nothing. A failure of the print
        // hand-over ends the command.
        if (!ogComlin->ogRecordset() || ogComlin->ogRecordset()->RecordCount() == 0)
            return;
        try {
            ogComlin->EseguiPulsante(psKey);
        } catch (const ErroreVb &e) {
            MsgErrfrm(e);
            return;
        }
    } else {
        Esegui([&] { ogComlin->EseguiPulsante(psKey); });
    }
    Esegui([&] { ogLisPag->EseguiPulsante(psKey); });
    // The filter page's reset leaves the decoded names, the combo and the checks to AzzAltro.
    if (UgualeTesto(psKey, QStringLiteral("AzzSel")))
        AzzAltro();
    if (!m_scaricamento) {
        m_azioneTimer = RidaiFuoco;
        timVarie->start();
    }
}

void frmTsGesTestLis::ChiudiFrm()
{
    close();
}

void frmTsGesTestLis::MenuFrm()
{
    TornaAlMenu();
}

// Filters by the values the linked page sends; the decoded names are cleared because they belong
// to the values being replaced. Then the window comes to the front and the search runs at once.
void frmTsGesTestLis::CercaDaPagina(const QList<QPair<QString, QString>> &valori)
{
    ogLisPag->Filtra(valori);
    Lab_50->clear();
    Lab_140->clear();
    AggNonText(this);
    show();
    raise();
    activateWindow();
    ButtonComando(QStringLiteral("Ricerca"));
}

// Brings the non-text controls in line with the reset fields: the combo takes the code left in
// field 110, and each check goes back to its undecided state with its field emptied.
void frmTsGesTestLis::AzzAltro()
{
    Lab_50->clear();
    // The article's name would otherwise outlive its cleared code.
    Lab_140->clear();
    goUtil.SelezionaCodice(cob_110, txt(110)->text());
    for (auto it = m_check.cbegin(); it != m_check.cend(); ++it) {
        it.value()->setCheckState(Qt::PartiallyChecked);
        txt(it.key())->clear();
    }
}

// False when the filter page reports errors, or when a full range is reversed. Each range is
// compared with its own type: a year range from 5 to 3 makes ConfrontaCampi return 1, so field 20
// turns the error colour and the check ends there, whatever the ranges after it hold.
bool frmTsGesTestLis::VerSelez()
{
    if (ogLisPag->ErroriFiltro())
        return false;
    // Each range in this order; the first whose from value is above its to
    // value decides, its upper bound painted in the error colour. A range
    // open at one end is never reversed.
    const struct
    {
        int da, a, tipo;
    } intervalli[] = {{10, 20, SqlIntero}, {30, 40, SqlLungo}, {70, 80, SqlLungo}, {90, 100, SqlData}};
    for (const auto &r : intervalli) {
        if (txt(r.da)->text().trimmed().isEmpty() || txt(r.a)->text().trimmed().isEmpty())
            continue;
        if (goUtil.ConfrontaCampi(txt(r.da), txt(r.a), r.tipo) == 1) {
            ColoriVb::impostaSfondo(txt(r.a), glColoreErrore);
            return false;
        }
    }
    return true;
}

// Only type 1 is handled. The condition depends on whether the list is of ledger documents. Its
// values are appended to those already gathered, and the returned text is the parameter's prefix
// followed by the condition; no condition gives nullopt.
std::optional<QString> frmTsGesTestLis::PersListaVarie(int piTipoPers, const CampoLista &pgLisCampo,
                                                       ParametriPers &pvParam)
{
    if (piTipoPers != 1)
        return std::nullopt;
    const std::optional<CondizioneSql> c = ListaTestate::CondizionePers(pgLisCampo.osCampo, pvParam.valore, m_primaNota);
    if (!c)
        return std::nullopt;
    pvParam.valori += c->valori;
    return pvParam.prefisso + c->testo;
}

// The two column options decide the extra columns of the query. The query is kept, because a
// header click sorts by it again.
QueryLista frmTsGesTestLis::PrepSql(const CondizioneSql &psWhere)
{
    ListaTestate::Opzioni opzioni;
    opzioni.codFisc = CheCodFisc->isChecked();
    opzioni.cognome = CheCognome->isChecked();
    m_query = {ListaTestate::Select(psWhere.testo, opzioni), psWhere.valori};
    return m_query;
}

// Kept here too, since the list may be opened with a query that PrepSql did not build.
void frmTsGesTestLis::SettaRecordset(const QueryLista &psSql)
{
    m_query = psSql;
    ogComlin->ApriLista(psSql);
    QString posizione, totale;
    ogComlin->PosizioneRecord(posizione, totale);
    MostraRiga(posizione, totale);
}

void frmTsGesTestLis::MostraRiga(const QString &posizione, const QString &totale)
{
    txtRiga->setText(posizione + QStringLiteral(" / ") + totale);
}

void frmTsGesTestLis::ListaKey()
{
    ogLisPag->ChiaveLista();
}

// The list gives no key of its own: an empty key, reported as handled.
bool frmTsGesTestLis::PersListaKey(QVariant &pvRit)
{
    pvRit = QString();
    return true;
}

// Each column of the list takes the caption of the first column of ListaTestate with the same
// name, letter case aside; a column with no match keeps its caption. The widths are set after all
// the captions, by caption.
void frmTsGesTestLis::PersColonne()
{
    // Captions by the columns the list holds, so that they stay right when
    // the customer's columns were ticked after the search.
    QList<const ListaTestate::Colonna *> presenti;
    for (int i = 0; i < datRiga->NumeroCampi(); ++i) {
        for (const ListaTestate::Colonna &c : ListaTestate::Colonne()) {
            if (UgualeTesto(c.campo, datRiga->Campo(i).nome)) {
                ogComlin->ImpostaTitCol(i, c.titolo);
                presenti << &c;
                break;
            }
        }
    }
    for (const ListaTestate::Colonna *c : std::as_const(presenti))
        ogComlin->ImpostaLargCol(c->titolo, c->larghezza);
}

void frmTsGesTestLis::DatRefresh()
{
    ogComlin->AggiornaDati(true, QStringLiteral("dd/mm/yyyy"));
    PersColonne();
}

// Maps the grid column to its field through the field's name; an unknown column or property gives
// an empty value, and no column is ever updatable.
QVariant frmTsGesTestLis::ovField(int piColIndex, const QString &psProprieta)
{
    const int campo = datRiga->IndiceCampo(ColToSourceField(piColIndex));
    if (campo < 0)
        return {};
    const CampoDati &c = datRiga->Campo(campo);
    const QString p = psProprieta.toLower();
    if (p == QLatin1String("type"))
        return c.tipo;
    if (p == QLatin1String("name"))
        return c.nome;
    if (p == QLatin1String("sourcefield"))
        return c.campoOrigine;
    if (p == QLatin1String("sourcetable"))
        return c.tabellaOrigine;
    if (p == QLatin1String("dataupdatable"))
        return false;
    if (p == QLatin1String("size") || p == QLatin1String("fieldsize"))
        return qlonglong(c.dimensione);
    return {};
}

QString frmTsGesTestLis::ColToSourceField(int piColIndex)
{
    if (piColIndex < 0 || piColIndex >= datRiga->NumeroCampi())
        return {};
    return datRiga->Campo(piColIndex).nome;
}

QStringList frmTsGesTestLis::CampiChiave()
{
    return ListaTestate::Chiave();
}

// "Vai a" is enabled only while a bookmark is held.
void frmTsGesTestLis::setOvfrmBookmark(const QString &psBookmark)
{
    m_bookmark = psBookmark;
    PulsanteToolbar(this, QStringLiteral("tolComlin"), QStringLiteral("VaiA")).setEnabled(!psBookmark.isEmpty());
}

int frmTsGesTestLis::oiStaAtt() const
{
    return giStampaAttiva;
}

// The program's print flag; 1 marks the list's own print, which makes closeEvent refuse to close.
void frmTsGesTestLis::setOiStaAtt(int piStaAtt)
{
    giStampaAttiva = piStaAtt;
    m_stampaPropria = piStaAtt == 1;
}

void frmTsGesTestLis::MostraErrore(const ErroreVb &errore)
{
    MsgErrfrm(errore);
}

// The customer field shows its code's value from "Conto" and loses any error colour it had; every
// field then has its text selected.
void frmTsGesTestLis::txt_GotFocus(int indice)
{
    QLineEdit *campo = txt(indice);
    if (!campo)
        return;
    if (indice == 50) {
        campo->setText(goUtil.ValoreCodice(campo, QStringLiteral("Conto")));
        ColoriVb::impostaSfondo(campo, glColoreNormale);
    }
    SelezionaTesto();
    TxtGotFocus(campo);
}

// Decodes the customer and field 140 into their labels and checks the two dates. An error is shown
// here and is not thrown, so ButtonComando goes on with the command.
void frmTsGesTestLis::txt_LostFocus(int indice)
{
    QLineEdit *campo = txt(indice);
    if (!campo)
        return;
    TxtLostFocus(campo);
    try {
        switch (indice) {
        case 50:
            DecodContoTxt(campo, Lab_50, 0, QStringLiteral("3"));
            break;
        case 90:
        case 100:
            ControllaData(campo, -2, 1);
            break;
        case 140:
            if (m_primaNota)
                DecodContoTxt(campo, Lab_140, 0, QStringLiteral("1"));
            else
                DecodCodice(QStringLiteral("Articolo"), campo, Lab_140);
            break;
        default:
            break;
        }
    } catch (const ErroreVb &e) {
        MsgErrfrm(e);
    }
}

// Only the four keys from F2 up, with no Shift, Ctrl or Alt, open a lookup, and only in field 50
// or 140; field 140 looks up an account or an article as the list's kind says.
void frmTsGesTestLis::txt_KeyUp(int Index, int KeyCode, int Shift)
{
    if (Shift != 0 || KeyCode < Tasto::F2 || KeyCode > Tasto::F2 + 3)
        return;
    int scelto = 0;
    try {
        if (Index == 50)
            ApriAiuto(QStringLiteral("Conto"), txt(50), Lab_50, KeyCode, QStringLiteral("3"), scelto);
        else if (Index == 140 && m_primaNota)
            ApriAiuto(QStringLiteral("Conto"), txt(140), Lab_140, KeyCode, QStringLiteral("1"), scelto);
        else if (Index == 140)
            ApriAiuto(QStringLiteral("Articolo"), txt(140), Lab_140, KeyCode, {}, scelto);
    } catch (const ErroreVb &e) {
        MsgErrfrm(e);
    }
}

// The selection waits for timVarie, so that a header release or the second click of a double click
// can still change what happens.
void frmTsGesTestLis::dbgRiga_Click()
{
    m_azioneTimer = SelezionaRiga;
    timVarie->start();
}

// m_ultimaScelta starts when a selection runs, so a double click within the system's interval adds
// nothing to the selection its first click made.
void frmTsGesTestLis::dbgRiga_DblClick()
{
    // The click of the same double click has already chosen the row.
    if (m_ultimaScelta.isValid() && m_ultimaScelta.elapsed() < QApplication::doubleClickInterval())
        return;
    dbgRiga_Click();
}

void frmTsGesTestLis::dbgRiga_HeadClick(int colonna)
{
    // Set first, so that the click the grid reports for the same press does not select a row.
    m_clickTitolo = true;
    int esito = 1;
    try {
        esito = ogComlin->OrdinaColonna(colonna, m_query);
    } catch (const ErroreVb &) {
        esito = 1;
    }
    // Both a result of 1 and an error give the same message.
    if (esito == 1)
        BoxSistema::Mostra(QStringLiteral("Impossibile ordinare su questo campo"));
}

void frmTsGesTestLis::dbgRiga_RowColChange()
{
    QString posizione, totale;
    ogComlin->CambioRiga(posizione, totale);
    MostraRiga(posizione, totale);
}

// Works only when gbLisSpostaCurs is set. The first move after a key press is ignored
// (Form_KeyDown sets m_tastoPremuto), so a row reached by the keyboard is not at once replaced by
// the row under the pointer.
void frmTsGesTestLis::dbgRiga_MouseMove(int y)
{
    if (!gbLisSpostaCurs)
        return;
    if (m_tastoPremuto == 1) {
        m_tastoPremuto = 0;
        return;
    }
    const int riga = dbgRiga->rowAt(y);
    if (riga >= 0 && riga != ogComlin->RigaCorrente())
        ogComlin->VaiRiga(riga);
}

// Does what m_azioneTimer says, then clears it. The header-click flag is cleared either way, so
// only the one click it stood for is skipped.
void frmTsGesTestLis::timVarie_Timer()
{
    timVarie->stop();
    if (m_azioneTimer == SelezionaRiga) {
        if (!m_clickTitolo) {
            m_ultimaScelta.start();
            ButtonComando(QStringLiteral("Seleziona"));
        }
        m_clickTitolo = false;
    } else if (m_azioneTimer == RidaiFuoco && m_indiceRicordato >= 0) {
        QWidget *attivo = ControlloAttivo(this);
        if (UgualeTesto(m_nomeRicordato, QStringLiteral("txt")) && attivo
            && UgualeTesto(NomeControllo(attivo), m_nomeRicordato) && IndiceControllo(attivo) == m_indiceRicordato)
            txt_GotFocus(m_indiceRicordato);
        m_nomeRicordato.clear();
        m_indiceRicordato = -1;
    }
    m_azioneTimer = Nessuna;
}

void frmTsGesTestLis::timResize_Timer()
{
    // Placing the grid needs the sizes of the visible controls.
    timResize->stop();
    // The grid goes below the controls shown: a hidden window shows none
    // (its size may come before it shows, and then none again), so the grid
    // is placed when it shows.
    if (!isVisible())
        return;
    ogComlin->Ridimensiona(ogLisPag->ovDimensione());
}

// The toolkit's keys come first; a key it handles ends here.
void frmTsGesTestLis::Form_KeyDown(int &KeyCode, int Shift)
{
    m_tastoPremuto = 1;
    if (GestKeyDown(KeyCode, Shift, this, kFlag) > 0)
        return;
    QString navigazione;
    TastiToolbar(KeyCode, Shift, this, kFlag, {}, &navigazione);
    // Up and Down moved the list: the control does not move again.
    if (!navigazione.isEmpty()) {
        KeyCode = 0;
        return;
    }
    // Enter on the grid selects the current row, as a click would.
    if (KeyCode == Tasto::Invio && Shift == 0 && ControlloAttivo(this) == dbgRiga)
        dbgRiga_Click();
}

void frmTsGesTestLis::Form_KeyPress(int &KeyAscii)
{
    KeyAscii = FiltraKeyPress(KeyAscii);
}

// Every event goes on to the base class, except Delete without Shift on the expense-type combo,
// which empties the choice and is consumed. The search text is not in the txt array, so its focus
// events are handled here.
bool frmTsGesTestLis::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (oggetto == dbgRiga->viewport() && tipo == QEvent::MouseMove) {
        dbgRiga_MouseMove(static_cast<QMouseEvent *>(evento)->position().toPoint().y());
    } else if (oggetto == dbgRiga->horizontalHeader()->viewport()) {
        // A press on the headers is a header click or a column resize; the
        // release is reported as a click of the grid, which then selects
        // nothing.
        if (tipo == QEvent::MouseButtonPress)
            m_clickTitolo = true;
        else if (tipo == QEvent::MouseButtonRelease)
            dbgRiga_Click();
    } else if (oggetto == cob_110 && tipo == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Delete && !(k->modifiers() & Qt::ShiftModifier)) {
            cob_110->setCurrentIndex(-1);
            return true;
        }
    } else if (oggetto == txtCerca && tipo == QEvent::FocusIn) {
        SelezionaTesto();
        TxtGotFocus(txtCerca);
    } else if (oggetto == txtCerca && tipo == QEvent::FocusOut) {
        TxtLostFocus(txtCerca);
    }
    return FinestraPrg::eventFilter(oggetto, evento);
}

void frmTsGesTestLis::resizeEvent(QResizeEvent *evento)
{
    FinestraPrg::resizeEvent(evento);
    timResize->start();
}

void frmTsGesTestLis::showEvent(QShowEvent *evento)
{
    FinestraPrg::showEvent(evento);
    timResize->start();
}

// Unloading marks the window as going, so ButtonComando starts no more timers, and stops the
// pending timer action.
void frmTsGesTestLis::closeEvent(QCloseEvent *evento)
{
    // The list's own print reads its print object while it runs (a preview
    // waiting for the next page, a printer being followed): the window goes
    // once it has ended, as the preview does. Otherwise unloading is never
    // refused.
    if (m_stampaPropria) {
        BoxSistema::Mostra(QStringLiteral("Non si può chiudere la lista mentre la sua stampa è in corso: chiudere "
                                          "prima l'anteprima o attendere la fine della stampa"),
                           BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Critica, kCaption);
        evento->ignore();
        return;
    }
    m_scaricamento = true;
    timVarie->stop();
    try {
        // The linked page forgets this list; an error while it does so does not stop the close.
        if (ogLisPag->ogPagCollegata)
            ogLisPag->ogPagCollegata->setOgFormLista(nullptr);
    } catch (...) {
    }
    // The components lose the window, so they no longer call back into it.
    ogLisPag->ogForm = nullptr;
    ogComlin->ogForm = nullptr;
    evento->accept();
}
