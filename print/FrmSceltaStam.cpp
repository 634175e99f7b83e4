#include "FrmSceltaStam.h"

#include "AiutoHtml.h"
#include "BoxSistema.h"
#include "ColoriVb.h"
#include "Configurazione.h"
#include "ErroreVb.h"
#include "EtichettaACapo.h"
#include "FiltroFileStampa.h"
#include "Globali.h"
#include "LeggiParEmail.h"
#include "MsgCom.h"
#include "NordaUtilStampe.h"
#include "OpzioniStampa.h"
#include "PicSalPar.h"
#include "Risoluzione.h"
#include "SistemaStampanti.h"
#include "Testo.h"
#include "Toolkit.h"
#include "UnitaDisegno.h"
#include "VociCassettiCarte.h"
#include "frmVStaPar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr long kContestoAiuto = 88;
constexpr int kNumeroMassimo = 32767;
const QString kTitoloFile = QStringLiteral("Nome del file di stampa");
const QString kPaginaDa = QStringLiteral("PaginaDa");
const QString kPaginaA = QStringLiteral("PaginaA");
const QString kNumCassetto = QStringLiteral("NumCassetto");
const QString kNumTipoCarta = QStringLiteral("NumTipoCarta");
const std::array<QString, 4> kSeparatori{QStringLiteral("\t"), QStringLiteral(";"), QStringLiteral(","),
                                         QStringLiteral(" ")};
const std::array<QString, 3> kQualificatori{QStringLiteral("\""), QStringLiteral("'"), QString()};
// The e-mail fields formatted as whole numbers: text number and SMTP port
// of each configuration.
const QList<int> kCampiNumerici{1017, 1117, 1217, 1019, 1119, 1219};

bool Si(const QString &valore)
{
    return UgualeTesto(valore.trimmed(), QStringLiteral("S"));
}

// A whole number the options can hold (0 to 32767).
bool NumeroAmmesso(const Decimale &n)
{
    return n >= Decimale(0) && n <= Decimale(kNumeroMassimo);
}

// An SMTP port, or 0 for the server's default: the sending would take the
// default for a number below and refuse one above.
bool PortaAmmessa(const Decimale &n)
{
    return n >= Decimale(0) && n <= Decimale(65535);
}

QString Maschera(int numero)
{
    return goUtil.FormattaMaschera(Decimale(numero), QStringLiteral("#"));
}

struct ClessidraAccesa
{
    ClessidraAccesa() { Clessidra(true); }
    ~ClessidraAccesa() { Clessidra(false); }
};

// The design width of a page number's field, twips.
constexpr int kLarghezzaPagina = 900;
// The design widths of the printers' columns (number, name, port), twips.
constexpr std::array<int, 3> kColonneStampanti{600, 2400, 2400};

QTableWidget *Griglia(const QString &nome, QWidget *padre)
{
    auto *g = new QTableWidget(0, 3, padre);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({QStringLiteral("N."), QStringLiteral("Nome"), QStringLiteral("Porta")});
    g->verticalHeader()->hide();
    // The ports take the room the frame has to spare.
    g->horizontalHeader()->setStretchLastSection(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab goes on to the next control; the arrows choose the row.
    g->setTabKeyNavigation(false);
    for (int c = 0; c < g->columnCount(); ++c)
        ImpostaLarghezzaColonna(g, c, kColonneStampanti[c]);
    CostruttoreFinestra::RigheVisibili(g, 3);
    return g;
}

// The printers, each column as wide as its names and ports need.
void Riempi(QTableWidget *griglia, const QStringList &nomi, const QStringList &porte)
{
    griglia->setRowCount(0);
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        griglia->insertRow(int(i));
        griglia->setItem(int(i), 0, new QTableWidgetItem(QString::number(i)));
        griglia->setItem(int(i), 1, new QTableWidgetItem(nomi.at(i)));
        griglia->setItem(int(i), 2, new QTableWidgetItem(porte.value(i)));
    }
    for (int c = 0; c < griglia->columnCount(); ++c)
        ImpostaLarghezzaColonna(griglia, c, kColonneStampanti[c]);
}

QString Cella(const QTableWidget *griglia, int riga, int colonna)
{
    const QTableWidgetItem *cella = griglia->item(riga, colonna);
    return cella ? cella->text() : QString();
}

} // namespace

FrmSceltaStam *FrmSceltaStamCaricata()
{
    static QPointer<FrmSceltaStam> dialogo;
    if (!dialogo)
        dialogo = new FrmSceltaStam;
    dialogo->Carica();
    return dialogo;
}

FrmSceltaStam::FrmSceltaStam()
{
    setObjectName(QStringLiteral("FrmSceltaStam"));
    setWindowTitle(QStringLiteral("Scelta della modalità di stampa"));
    setModal(true);
    CreaControlli();
    if (gfAreaPdfEmail)
        m_area = gfAreaPdfEmail(*this);
}

FrmSceltaStam::~FrmSceltaStam() = default;

// The boxes' signals come at once, inside f: no other event is let in
// while clicks are muted, so that an operator's click waiting meanwhile is
// neither lost nor left half done (the box ticked, its option not).
template <typename F>
void FrmSceltaStam::SenzaClick(F &&f)
{
    m_noClick = true;
    f();
    m_noClick = false;
}

QLineEdit *FrmSceltaStam::txt(int indice) const
{
    return qobject_cast<QLineEdit *>(ElementoArray(this, QStringLiteral("txt"), indice));
}

void FrmSceltaStam::CreaControlli()
{
    m_eventi = new EventiCampo(this);
    m_eventi->GotFocus = [this](int i) { txt_GotFocus(i); };
    m_eventi->LostFocus = [this](int i) { txt_LostFocus(i); };
    m_eventi->KeyUp = [this](int i, int tasto, int maiusc) { txt_KeyUp(i, tasto, maiusc); };
    CostruttoreFinestra c([this](const QString &array, int indice, QWidget *controllo) {
        Elemento(array, indice, controllo);
    });

    // The dialog's body and, over it, the panels of its owners: one stack,
    // as large as the largest of them.
    m_pila = new QStackedLayout(this);
    m_pila->setStackingMode(QStackedLayout::StackAll);
    auto *corpo = new QWidget(this);
    m_pila->addWidget(corpo);
    auto *principale = new QVBoxLayout(corpo);
    auto *alto = new QHBoxLayout;
    Fra[0] = c.Opzioni(QStringLiteral("Fra_0"), QStringLiteral("Stampa su: "), QStringLiteral("OptStampaSu"),
                       {QStringLiteral("&Stampante"), QStringLiteral("&Video"), QStringLiteral("&File"),
                        QStringLiteral("File/stam. a &lung. fissa")},
                       this, 4);
    Fra[0]->installEventFilter(this);
    alto->addWidget(Fra[0], 1);
    auto *stampanti = new QVBoxLayout;
    labTotStamp = c.Didascalia({}, this, QStringLiteral("labTotStamp"));
    stampanti->addLayout(c.Fila(this, {Disegno::Didascalia(QStringLiteral("Stampanti disponibili")), Disegno::Di(labTotStamp)}));
    ComUsaDef = c.Pulsante(QStringLiteral("ComUsaDef"), QStringLiteral("Stampante predefinita"), this,
                           [this] { ComUsaDef_Click(); });
    stampanti->addWidget(ComUsaDef);
    alto->addLayout(stampanti);
    principale->addLayout(alto);

    // The four frames share one rectangle: the chosen target's is in front.
    auto *cornici = new QWidget(this);
    m_cornici = new QStackedLayout(cornici);
    m_cornici->addWidget(CreaFraStampante(c));
    m_cornici->addWidget(CreaFraVideo(c));
    m_cornici->addWidget(CreaFraFile(c));
    m_cornici->addWidget(CreaFraFissa(c));
    principale->addWidget(cornici, 1);

    CheNumPag = c.Spunta(QStringLiteral("CheNumPag"), QStringLiteral("Mess.Numero pagine"), this);
    principale->addWidget(CheNumPag);
    LabStaAttuale = new EtichettaACapo({}, this);
    LabStaAttuale->setObjectName(QStringLiteral("LabStaAttuale"));
    principale->addWidget(LabStaAttuale);
    ComSalOpz = c.Pulsante(QStringLiteral("ComSalOpz"), QStringLiteral("Salva op&zioni stampa"), this,
                           [this] { picSalPar->Apri(false); });
    ComCancOpz = c.Pulsante(QStringLiteral("ComCancOpz"), QStringLiteral("Canc. op&zioni stampa"), this,
                            [this] { picSalPar->Apri(true); });
    ComChiudi = c.Pulsante(QStringLiteral("ComChiudi"), QStringLiteral("&Chiudi"), this, [this] { close(); });
    // Saving and clearing at the left, closing at the right.
    QHBoxLayout *pulsanti = c.Fila(this, {Disegno::Di(ComSalOpz), Disegno::Di(ComCancOpz)});
    pulsanti->addWidget(ComChiudi);
    principale->addLayout(pulsanti);

    picSalPar = new PicSalPar(*this);
    PosaPannello(picSalPar);
    connect(CheNumPag, &QCheckBox::toggled, this, &FrmSceltaStam::CheNumPag_Click);
}

void FrmSceltaStam::Elemento(const QString &array, int indice, QWidget *controllo)
{
    if (array == u"txt") {
        m_eventi->Collega(static_cast<QLineEdit *>(controllo));
        return;
    }
    auto *opzione = static_cast<QRadioButton *>(controllo);
    if (array == u"OptStampaSu") {
        OptStampaSu[indice] = opzione;
        connect(opzione, &QRadioButton::clicked, this, [this, indice] { OptStampaSu_Click(indice); });
    } else if (array == u"OptSepCampi") {
        OptSepCampi[indice] = opzione;
        connect(opzione, &QRadioButton::clicked, this, [this, indice] { OptSepCampi_Click(indice); });
    } else if (array == u"OptDelimStr") {
        OptDelimStr[indice] = opzione;
        connect(opzione, &QRadioButton::clicked, this, [this, indice] { OptDelimStr_Click(indice); });
    }
}

QWidget *FrmSceltaStam::CreaFraStampante(CostruttoreFinestra &c)
{
    using namespace Disegno;
    QWidget *f = FraOpz[0] = c.Cornice(QStringLiteral("FraOpz_0"), QStringLiteral("Scelta della stampante:"), this);
    GriPri = Griglia(QStringLiteral("GriPri"), f);
    cboCassetti = c.Combo(QStringLiteral("cboCassetti"), f);
    cboTipoCarta = c.Combo(QStringLiteral("cboTipoCarta"), f);
    CheForzaVert = c.Spunta(
        QStringLiteral("CheForzaVert"),
        QStringLiteral("Forza la stampa in verticale (Da utilizzarsi solo in caso di foglio più grande  dell' A4)"), f);
    ChePdfAutom = c.Spunta(QStringLiteral("ChePdfAutom"), QStringLiteral("Nome file Pdf autom."), f);
    CheInviaEmail = c.Spunta(QStringLiteral("CheInviaEmail"), QStringLiteral("Invia per Email"), f);
    ComParIniPE = c.Pulsante(QStringLiteral("ComParIniPE"), QStringLiteral("Par ini Pdf/Email"), f, [this] {
        if (m_area)
            m_area->ComParIniPE_Click();
    });
    c.Modulo(f, {{Di(GriPri, 4)},
                 {Didascalia(QStringLiteral("Cassetto:")), Di(cboCassetti, 3)},
                 {Didascalia(QStringLiteral("Tipo carta:")), Di(cboTipoCarta, 3)},
                 c.RigaInFila(f, Didascalia(QStringLiteral("Stampa Pagine da:")),
                              {Campo(10, kLarghezzaPagina), Didascalia(QStringLiteral("a:")), Campo(20, kLarghezzaPagina)}),
                 {Di(CheForzaVert, 4)},
                 {Di(ChePdfAutom, 2), Di(CheInviaEmail), Di(ComParIniPE)}});
    // The page range is made with its row, after the boxes below it: Tab
    // reaches it where it is shown.
    CostruttoreFinestra::OrdineTab({cboTipoCarta, txt(10), txt(20), CheForzaVert});

    connect(GriPri, &QTableWidget::cellClicked, this, &FrmSceltaStam::GriPri_Click);
    connect(cboCassetti, &QComboBox::currentIndexChanged, this, &FrmSceltaStam::cboCassetti_Click);
    connect(cboTipoCarta, &QComboBox::currentIndexChanged, this, &FrmSceltaStam::cboTipoCarta_Click);
    connect(CheForzaVert, &QCheckBox::toggled, this, &FrmSceltaStam::CheForzaVert_Click);
    connect(CheInviaEmail, &QCheckBox::toggled, this, &FrmSceltaStam::CheInviaEmail_Click);
    connect(ChePdfAutom, &QCheckBox::toggled, this, &FrmSceltaStam::ChePdfAutom_Click);
    return f;
}

QWidget *FrmSceltaStam::CreaFraVideo(CostruttoreFinestra &c)
{
    using namespace Disegno;
    QWidget *f = FraOpz[1] = c.Cornice(QStringLiteral("FraOpz_1"), QStringLiteral("Opzioni di Visualizzazione:"), this);
    labFatt = c.Didascalia({}, f, QStringLiteral("labFatt"));
    LabMemVid = c.Didascalia({}, f, QStringLiteral("LabMemVid"));
    ComOpz[1] = c.Pulsante(QStringLiteral("ComOpz_1"), QStringLiteral("Cambia"), f, [this] { ComOpz_Click(1); });
    c.Modulo(f, {{Didascalia(QStringLiteral("Fattore di visualizzazione:")), Di(labFatt), Salta(), Di(ComOpz[1])},
                 {Didascalia(QStringLiteral("Memorizza pagine:")), Di(LabMemVid)},
                 c.RigaInFila(f, Didascalia(QStringLiteral("Stampa Pagine da:")),
                              {Campo(30, kLarghezzaPagina), Didascalia(QStringLiteral("a:")), Campo(40, kLarghezzaPagina)})})
        ->setRowStretch(3, 1);
    return f;
}

QWidget *FrmSceltaStam::CreaFraFile(CostruttoreFinestra &c)
{
    using namespace Disegno;
    QWidget *f = FraOpz[2] = c.Cornice(QStringLiteral("FraOpz_2"), QStringLiteral("Opzioni del file:"), this);
    // A path longer than the panel is wide goes on more lines.
    LabFileName = new EtichettaACapo({}, f);
    LabFileName->setObjectName(QStringLiteral("LabFileName"));
    LabFileForm = c.Didascalia({}, f, QStringLiteral("LabFileForm"));
    ComOpz[2] = c.Pulsante(QStringLiteral("ComOpz_2"), QStringLiteral("Cambia"), f, [this] { ComOpz_Click(2); });
    // "&Stampante" and "&Video" above hold S and V: the comma and the blank
    // take other letters of theirs.
    Fra[1] = c.Opzioni(QStringLiteral("Fra_1"), QStringLiteral("Separatore campi :"), QStringLiteral("OptSepCampi"),
                       {QStringLiteral("Ta&bulatore"), QStringLiteral("&Punto e virgola"), QStringLiteral("Vi&rgola"),
                        QStringLiteral("Sp&azio")},
                       f);
    Fra[2] = c.Opzioni(QStringLiteral("Fra_2"), QStringLiteral("Qualificatore testo:"), QStringLiteral("OptDelimStr"),
                       {QStringLiteral("\" &Doppio apice"), QStringLiteral("' S&ingolo apice"), QStringLiteral("&Nessuno")},
                       f);
    CheNumNoForm = c.Spunta(QStringLiteral("CheNumNoForm"), QStringLiteral("Tolgo il formato nei campi numerici"), f);
    c.Modulo(f, {{Didascalia(QStringLiteral("File di stampa:")), Di(LabFileName), Di(ComOpz[2])},
                 {Didascalia(QStringLiteral("Formato:")), Di(LabFileForm)},
                 {Di(Fra[1]), Di(Fra[2])},
                 {Di(CheNumNoForm, 3)}})
        ->setRowStretch(4, 1);
    connect(CheNumNoForm, &QCheckBox::toggled, this, &FrmSceltaStam::CheNumNoForm_Click);
    return f;
}

QWidget *FrmSceltaStam::CreaFraFissa(CostruttoreFinestra &c)
{
    using namespace Disegno;
    QWidget *f = FraOpz[3] = c.Cornice(QStringLiteral("FraOpz_3"),
                                       QStringLiteral("Opzioni per la stampa / file a lunghezza fissa:"), this);
    GriPorte = Griglia(QStringLiteral("GriPorte"), f);
    const auto campo = [&](const char *nome) {
        QLineEdit *e = c.Casella(QString::fromLatin1(nome), f);
        e->installEventFilter(this);
        return e;
    };
    TxtFisMrAlt = campo("TxtFisMrAlt");
    TxtFisMrBas = campo("TxtFisMrBas");
    TxtFisRighe = campo("TxtFisRighe");
    TxtFisColonne = campo("TxtFisColonne");
    TxtFisCodIniComp = campo("TxtFisCodIniComp");
    TxtFisCodFinComp = campo("TxtFisCodFinComp");
    CheFisUtilComp = c.Spunta(QStringLiteral("CheFisUtilComp"), QStringLiteral("Stampo in compresso"), f);
    LabFileStampaFis = new EtichettaACapo({}, f);
    LabFileStampaFis->setObjectName(QStringLiteral("LabFileStampaFis"));
    ComOpz[3] = c.Pulsante(QStringLiteral("ComOpz_3"), QStringLiteral("&Nome File"), f, [this] { ComOpz_Click(3); });
    c.Modulo(f, {{Di(GriPorte, 4)},
                 {Didascalia(QStringLiteral("Righe vuote in alto:")), Di(TxtFisMrAlt),
                  Didascalia(QStringLiteral("Righe vuote in basso:")), Di(TxtFisMrBas)},
                 {Didascalia(QStringLiteral("Righe per pagina:")), Di(TxtFisRighe), Didascalia(QStringLiteral("Colonne:")),
                  Di(TxtFisColonne)},
                 {Didascalia(QStringLiteral("Inizio compresso:")), Di(TxtFisCodIniComp),
                  Didascalia(QStringLiteral("Fine compresso:")), Di(TxtFisCodFinComp)},
                 {Di(CheFisUtilComp, 2)},
                 {Didascalia(QStringLiteral("File di stampa:")), Di(LabFileStampaFis, 2), Di(ComOpz[3])}});
    connect(GriPorte, &QTableWidget::cellClicked, this, &FrmSceltaStam::GriPorte_Click);
    connect(CheFisUtilComp, &QCheckBox::toggled, this, &FrmSceltaStam::CheFisUtilComp_Click);
    return f;
}

void FrmSceltaStam::PosaPannello(QWidget *pannello)
{
    pannello->setAutoFillBackground(true);
    m_pila->addWidget(pannello);
    pannello->hide();
    pannello->installEventFilter(this);
}

QWidget *FrmSceltaStam::PannelloDavanti() const
{
    // The dialog's body is the first of the pile, the panels follow.
    for (int i = m_pila->count() - 1; i > 0; --i)
        if (QWidget *pannello = m_pila->widget(i); pannello->isVisible())
            return pannello;
    return nullptr;
}

bool FrmSceltaStam::FuocoNelPannello(QWidget *pannello, bool avanti)
{
    QWidget *da = focusWidget() && pannello->isAncestorOf(focusWidget()) ? focusWidget() : pannello;
    const auto passo = [avanti](QWidget *w) { return avanti ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget *w = passo(da); w && w != da; w = passo(w)) {
        if (pannello->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool FrmSceltaStam::focusNextPrevChild(bool avanti)
{
    if (QWidget *pannello = PannelloDavanti())
        return FuocoNelPannello(pannello, avanti);
    return QDialog::focusNextPrevChild(avanti);
}

void FrmSceltaStam::CollegaTxt(QLineEdit *casella)
{
    m_eventi->Collega(casella);
}

void FrmSceltaStam::Carica()
{
    if (!m_caricato)
        Form_Load();
}

void FrmSceltaStam::Form_Load()
{
    m_noClick = false;
    ImpostaKeyPreview(this, true);
    ImpostaContestoAiuto(this, kContestoAiuto);
    // No panel over a new load: one left open at the last unload holds
    // another print's values (the e-mail panel its temporary recipient).
    for (int i = 1; i < m_pila->count(); ++i)
        m_pila->widget(i)->hide();
    m_pila->widget(0)->setEnabled(true);
    picSalPar->Reimposta();
    for (QRadioButton *o : OptStampaSu)
        o->setEnabled(true);
    try {
        msStampantiNoCassetti = NormalizzaStampantiNoCassetti(LeggiParPers(QStringLiteral("Tutti"),
                                                                           QStringLiteral("StampantiNoCassetti"), QString()));
    } catch (const ErroreVb &) {
        msStampantiNoCassetti.clear();
    }
    RiempiGriglie();

    // Cleared without writing into any options: the dialog holds none yet.
    m_noClick = true;
    ChePdfAutom->setChecked(false);
    CheInviaEmail->setChecked(false);
    m_noClick = false;
    ChePdfAutom->setEnabled(m_area != nullptr);
    ComParIniPE->setEnabled(m_area != nullptr);
    ChePdfAutom->setVisible(true);
    CheInviaEmail->setVisible(true);
    try {
        if (!Si(LeggiParEmail(QStringLiteral("UsaPdfCreator"))) && !Si(LeggiParEmail(QStringLiteral("UsaPdf995")))) {
            ChePdfAutom->setVisible(false);
            CheInviaEmail->setVisible(false);
        } else if (!Si(LeggiParEmail(QStringLiteral("StampeEmail")))) {
            CheInviaEmail->setVisible(false);
        }
    } catch (const ErroreVb &) {
    }

    osRisVidKey = QStringLiteral("StaVid");
    // The controls keep their size between loads: they are scaled once.
    if (!m_scalato) {
        AdattaRisVid(this, false, -2);
        m_scalato = true;
    }
    m_caricato = true;
}

void FrmSceltaStam::RiempiGriglie()
{
    QStringList nomi, porte;
    ElencoStampanti(nomi, porte);
    Riempi(GriPri, nomi, porte);
    labTotStamp->setText(nomi.isEmpty() ? QString() : QString::number(nomi.size()));
    QStringList nomiCollezione, porteCollezione;
    for (const Stampante &s : SistemaCorrente().Stampanti()) {
        nomiCollezione.append(s.DeviceName);
        porteCollezione.append(s.Port);
    }
    Riempi(GriPorte, nomiCollezione, porteCollezione);
}

bool FrmSceltaStam::VisDecodOk()
{
    if (giStampaAttiva == 1) {
        BoxSistema::Mostra(QStringLiteral("C'è una stampa in esecuzione. Non è possibile variare i parametri di stampa"),
                           BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Critica);
        return false;
    }
    if (!ogOpzSta)
        return false;
    OpzioniStampa &o = *ogOpzSta;
    ImpostaCboCassetti();
    ImpostaCboTipoCarta();
    VisStaAttuale();
    for (int i = 0; i < 4; ++i)
        OptStampaSu[i]->setEnabled(!o.obStaSuEsclusa(i));
    if (o.oiStaVid >= 0 && o.oiStaVid < 4) {
        OptStampaSu[o.oiStaVid]->setChecked(true);
        OptStampaSu_Click(o.oiStaVid);
    }
    CheForzaVert->setChecked(o.obForzaVert);
    for (int i : {10, 20, 30, 40})
        ColoriVb::impostaSfondo(txt(i), glColBackLostFocus);
    txt(10)->setText(Maschera(o.OpzioneIntera(kPaginaDa)));
    txt(20)->setText(Maschera(o.OpzioneIntera(kPaginaA)));
    // The box follows the options being edited.
    CheNumPag->setChecked(o.OpzioneAttiva(QStringLiteral("MostraNumPag"), true));
    MostraOpzVideo();
    MostraOpzFile();
    MostraOpzFissa();
    return true;
}

void FrmSceltaStam::MostraModale()
{
    goUtil.MostraModale(this, 0, 1);
}

bool FrmSceltaStam::event(QEvent *evento)
{
    if (evento->type() == QEvent::WindowActivate && m_caricato)
        Form_Activate();
    return QDialog::event(evento);
}

void FrmSceltaStam::Form_Activate()
{
    if (!ogOpzSta)
        return;
    const OpzioniStampa &o = *ogOpzSta;
    SenzaClick([&] {
        const bool pdf = o.OpzioneAttiva(QStringLiteral("PdfAutomAbil")) && !ChePdfAutom->isHidden();
        ChePdfAutom->setChecked(pdf);
        CheInviaEmail->setEnabled(pdf);
        if (o.OpzioneAttiva(QStringLiteral("EmailInvia")) && !CheInviaEmail->isHidden())
            CheInviaEmail->setChecked(true);
    });
}

void FrmSceltaStam::VisStaAttuale()
{
    LabStaAttuale->setText(ogOpzSta ? ogOpzSta->DescrStampa(Printer()) : QString());
}

void FrmSceltaStam::OptStampaSu_Click(int indice)
{
    for (int i = 0; i < 4; ++i)
        FraOpz[i]->setEnabled(i == indice);
    m_cornici->setCurrentIndex(indice);
    if (!ogOpzSta)
        return;
    if (indice == OpzioniStampa::SuVideo)
        ogOpzSta->setObSceltaVideo(true);
    ogOpzSta->oiStaVid = indice;
    VisStaAttuale();
}

void FrmSceltaStam::CheForzaVert_Click()
{
    if (!ogOpzSta)
        return;
    ogOpzSta->obForzaVert = CheForzaVert->isChecked();
    VisStaAttuale();
}

void FrmSceltaStam::CheFisUtilComp_Click()
{
    if (!ogOpzSta)
        return;
    ogOpzSta->obFisUtilComp = CheFisUtilComp->isChecked();
    VisStaAttuale();
}

void FrmSceltaStam::CheNumNoForm_Click()
{
    if (ogOpzSta)
        ogOpzSta->obNumNoForm = CheNumNoForm->isChecked();
}

void FrmSceltaStam::CheNumPag_Click()
{
    if (ogOpzSta)
        ogOpzSta->setOvOpzione(QStringLiteral("MostraNumPag"), OpzioniStampa::TipoVariant, CheNumPag->isChecked());
}

void FrmSceltaStam::CheInviaEmail_Click()
{
    if (m_noClick || !ogOpzSta)
        return;
    ogOpzSta->setOvOpzione(QStringLiteral("EmailInvia"), OpzioniStampa::TipoVariant, CheInviaEmail->isChecked());
}

void FrmSceltaStam::ChePdfAutom_Click()
{
    if (m_noClick || !m_area)
        return;
    m_area->ChePdfAutom_Click();
}

void FrmSceltaStam::Fra_DblClick(int indice)
{
    if (indice == 0 && ogOpzSta)
        ogOpzSta->setObModoEsteso(true);
}

void FrmSceltaStam::txt_GotFocus(int indice)
{
    QLineEdit *e = txt(indice);
    if (!e)
        return;
    SelezionaTesto();
    // EvidenziaCampo: a box in the error colour keeps it.
    TxtGotFocus(e, 0);
    e->setProperty("tag", e->text());
}

void FrmSceltaStam::txt_LostFocus(int indice)
{
    QLineEdit *e = txt(indice);
    if (!e)
        return;
    if (indice < 1000) {
        // A page number the options cannot hold, or a text that is no
        // number ("3-1" is not a range here, and counting it 0 would print
        // every page), stays in the box, in the error colour, and the
        // options keep the last valid one. An empty box is 0.
        goUtil.FormattaCampo(e, SqlNumero, QStringLiteral("#"));
        Decimale pagina;
        const bool valida = goUtil.NumeroDaTesto(e->text(), pagina) && NumeroAmmesso(pagina);
        if (valida && ogOpzSta)
            ogOpzSta->setOvOpzione(indice == 10 || indice == 30 ? kPaginaDa : kPaginaA, OpzioniStampa::TipoVariant,
                                   qint16(pagina.intero()));
        ColoriVb::impostaSfondo(e, valida ? glColBackLostFocus : glColoreErrore);
        if (QLineEdit *gemello = txt(indice == 10 || indice == 20 ? indice + 20 : indice - 20)) {
            gemello->setText(e->text());
            ColoriVb::impostaSfondo(gemello, ColoriVb::sfondo(e));
        }
    } else if (kCampiNumerici.contains(indice) && !UgualeTesto(e->text(), e->property("tag").toString())) {
        goUtil.FormattaCampo(e, SqlLungo, QStringLiteral("0"));
        Decimale n;
        const bool valido = e->text().trimmed().isEmpty()
                            || (goUtil.NumeroDaTesto(e->text(), n) && (indice % 100 != 19 || PortaAmmessa(n)));
        ColoriVb::impostaSfondo(e, valido ? glColBackLostFocus : glColoreErrore);
    }
}

void FrmSceltaStam::txt_KeyUp(int indice, int tasto, int maiusc)
{
    if (indice != 1520 || tasto < Tasto::F2 || tasto > Tasto::F2 + 3 || maiusc != 0 || !gfCercaEmailCliente)
        return;
    // Told here: out of a key's event it would end the program.
    try {
        int tipoEmail = 0;
        gfCercaEmailCliente(this, indice, tasto, maiusc, QStringLiteral("x1"), false, tipoEmail);
    } catch (const ErroreVb &e) {
        MsgErrfrm(e);
    }
}

void FrmSceltaStam::ComHlp_Click(int indice)
{
    try {
        SimulaTasto(this, indice, Tasto::F2, 0);
    } catch (const ErroreVb &e) {
        MsgErrfrm(e);
    }
}

void FrmSceltaStam::TxtFis_LostFocus(QLineEdit *casella)
{
    if (!ogOpzSta)
        return;
    OpzioniStampa &o = *ogOpzSta;
    if (casella == TxtFisCodIniComp) {
        o.osFisCodIniComp = casella->text();
        return;
    }
    if (casella == TxtFisCodFinComp) {
        o.osFisCodFinComp = casella->text();
        return;
    }
    qint16 *campo = casella == TxtFisMrAlt   ? &o.oiFisMrAlt
                    : casella == TxtFisMrBas ? &o.oiFisMrBas
                    : casella == TxtFisRighe ? &o.oiFisRighe
                                             : &o.oiFisColonne;
    // Text that is no number counts 0; a number the options cannot hold
    // is refused and the last valid one stays.
    const Decimale n = goUtil.Valore(casella);
    const bool valido = NumeroAmmesso(n);
    if (valido)
        *campo = qint16(n.intero());
    ColoriVb::impostaSfondo(casella, valido ? glColBackLostFocus : glColoreErrore);
}

void FrmSceltaStam::Form_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode == Tasto::F1) {
        int tasto = Qt::Key_F1;
        if (HHTastoF1(tasto, ModificatoriQt(Shift), this, true))
            KeyCode = 0;
        return;
    }
    if (KeyCode != Tasto::Invio)
        return;
    if (Shift == 0 || Shift == Maiusc::Shift) {
        if (QWidget *pannello = PannelloDavanti()) {
            FuocoNelPannello(pannello, Shift == 0);
            KeyCode = 0;
            return;
        }
        try {
            SpostaFocus(1, Shift);
        } catch (const ErroreVb &) {
        }
        KeyCode = 0;
    } else if ((Shift & (Maiusc::Ctrl | Maiusc::Alt)) && ControlloAttivo(this) == GriPri) {
        // Enter held with Ctrl or Alt chooses the printer of the grid's row.
        GriPri_Click();
        KeyCode = 0;
    }
}

void FrmSceltaStam::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii == Tasto::Esc || KeyAscii == Tasto::Invio)
        KeyAscii = 0;
}

bool FrmSceltaStam::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == Fra[0] && evento->type() == QEvent::MouseButtonDblClick)
        Fra_DblClick(0);
    else if (auto *pannello = qobject_cast<QWidget *>(oggetto);
             evento->type() == QEvent::Show && pannello && m_pila->indexOf(pannello) > 0) {
        // A panel laid over the dialog takes the focus from what it covers,
        // and the keys of those controls ("&File", "&Punto e virgola") no
        // longer reach them out of sight.
        m_pila->widget(0)->setEnabled(false);
        if (!focusWidget() || !pannello->isAncestorOf(focusWidget()))
            FuocoNelPannello(pannello, true);
    }
    else if (evento->type() == QEvent::Hide && pannello && m_pila->indexOf(pannello) > 0 && !PannelloDavanti())
        m_pila->widget(0)->setEnabled(true);
    else if (evento->type() == QEvent::FocusOut)
        for (QLineEdit *casella :
             {TxtFisMrAlt, TxtFisMrBas, TxtFisRighe, TxtFisColonne, TxtFisCodIniComp, TxtFisCodFinComp})
            if (oggetto == casella)
                TxtFis_LostFocus(casella);
    return QDialog::eventFilter(oggetto, evento);
}

void FrmSceltaStam::reject()
{
    close();
}

void FrmSceltaStam::closeEvent(QCloseEvent *evento)
{
    ConfermaCasellaAttiva();
    if (!Form_Unload()) {
        evento->ignore();
        return;
    }
    evento->accept();
    m_caricato = false;
    ogOpzSta = nullptr;
    QDialog::done(QDialog::Rejected);
}

void FrmSceltaStam::ConfermaCasellaAttiva()
{
    // Only what the operator typed in the open dialog: a box under the
    // e-mail panel of the ask mode, which closes the dialog hidden, may hold
    // what an earlier print was given.
    auto *attiva = qobject_cast<QLineEdit *>(focusWidget());
    if (!isVisible() || !attiva || !attiva->isModified())
        return;
    attiva->setModified(false);
    for (int indice : {10, 20, 30, 40})
        if (attiva == txt(indice))
            return txt_LostFocus(indice);
    for (QLineEdit *casella : {TxtFisMrAlt, TxtFisMrBas, TxtFisRighe, TxtFisColonne, TxtFisCodIniComp, TxtFisCodFinComp})
        if (attiva == casella)
            return TxtFis_LostFocus(casella);
}

bool FrmSceltaStam::Form_Unload()
{
    if (!ogOpzSta)
        return true;
    const OpzioniStampa &o = *ogOpzSta;
    if ((o.oiStaVid == OpzioniStampa::SuFile && goUtil.EVuoto(o.osFileName))
        || (o.oiStaVid == OpzioniStampa::SuFissa && goUtil.EVuoto(o.osFisFileName))) {
        BoxSistema::Mostra(QStringLiteral("In caso di stampa su file è obbligatorio specificare il nome file."));
        return false;
    }
    if (o.OpzioneIntera(kPaginaDa) > o.OpzioneIntera(kPaginaA)) {
        BoxSistema::Mostra(QStringLiteral("Selezione Pagina Da maggiore di Pagina A"));
        return false;
    }
    return true;
}

// Printer, tray and paper.

namespace {

// The printer the tray and paper lists describe: the options' printer, else
// the current one; its current paper.
struct StampanteEffettiva
{
    QString nome;
    int carta = 0;
};

StampanteEffettiva Effettiva(const OpzioniStampa &o)
{
    if (goUtil.EVuoto(o.osNomeStampante))
        return {Printer().DeviceName, Printer().PaperSize};
    for (const Stampante &s : SistemaCorrente().Stampanti())
        if (UgualeTesto(s.DeviceName, o.osNomeStampante))
            return {o.osNomeStampante, s.PaperSize};
    return {o.osNomeStampante, 0};
}

} // namespace

void FrmSceltaStam::GriPri_Click()
{
    SelezStampante(false);
}

void FrmSceltaStam::SelezStampante(bool pbPredefinita)
{
    if (!ogOpzSta)
        return;
    OpzioniStampa &o = *ogOpzSta;
    QString nome, porta;
    if (pbPredefinita) {
        QString mancante;
        LeggiStampanteDef(nome, mancante, porta);
        const QString provata = mancante.isEmpty() ? nome : mancante;
        if (gbStampanteCambiata != 1 && StampanteAltraSessione(provata, glNumSessione)) {
            MsgStampanteAltraSessione(provata);
            return;
        }
    } else {
        const int riga = GriPri->currentRow();
        if (riga < 0)
            return;
        nome = Cella(GriPri, riga, 1);
        porta = Cella(GriPri, riga, 2);
    }
    o.setOvOpzione(kNumCassetto, OpzioniStampa::TipoVariant, qint16(0));
    o.setOvOpzione(kNumTipoCarta, OpzioniStampa::TipoVariant, qint16(0));
    if (pbPredefinita) {
        o.osNomeStampante.clear();
        o.osNomePorta = porta;
    } else if (VerificaStampante(nome, true, o.osNomeStampante)) {
        o.osNomeStampante = nome;
        o.osNomePorta = porta;
    } else {
        // The printer chosen before stays, without the tray and paper just
        // cleared: the lists and the status line must not show them still.
        ImpostaCboCassetti();
        ImpostaCboTipoCarta();
        VisStaAttuale();
        return;
    }
    // A PDF printer installed in its own right takes over from the
    // automatic PDF.
    if (ChePdfAutom->isChecked()) {
        const QString pdf = Si(LeggiParEmail(QStringLiteral("UsaPdf995"))) ? QStringLiteral("PDF995")
                                                                            : QStringLiteral("PDFCreator");
        const QList<Stampante> stampanti = SistemaCorrente().Stampanti();
        if (std::any_of(stampanti.begin(), stampanti.end(),
                        [&pdf](const Stampante &s) { return UgualeTesto(s.DeviceName, pdf); })) {
            SenzaClick([&o, this] {
                ChePdfAutom->setChecked(false);
                o.setOvOpzione(QStringLiteral("PdfAutomAbil"), OpzioniStampa::TipoVariant, false);
                CheInviaEmail->setChecked(false);
                CheInviaEmail->setEnabled(false);
                o.setOvOpzione(QStringLiteral("EmailInvia"), OpzioniStampa::TipoVariant, false);
            });
        }
    }
    ImpostaCboCassetti();
    ImpostaCboTipoCarta();
    VisStaAttuale();
}

void FrmSceltaStam::ComUsaDef_Click()
{
    if (!ogOpzSta)
        return;
    OpzioniStampa &o = *ogOpzSta;
    if (OptStampaSu[OpzioniStampa::SuStampante]->isChecked()) {
        // The first press only leaves the automatic PDF.
        if (ChePdfAutom->isChecked()) {
            ChePdfAutom->setChecked(false);
            return;
        }
        QString porta;
        if (PredefinitaDisponibile(false, QStringLiteral("NomeStampante"), o.osSezione(), porta))
            SelezStampante(true);
    } else if (OptStampaSu[OpzioniStampa::SuFissa]->isChecked()) {
        QString nome, mancante, porta;
        LeggiStampanteDef(nome, mancante, porta);
        if (nome.isEmpty()) {
            MsgStampanteDefMancante(QStringLiteral("FisFileName"), mancante, o.osSezione());
            return;
        }
        // The spooler reaches every printer by its queue's name.
        o.osFisFileName = nome;
        LabFileStampaFis->setText(o.osFisFileName);
        o.obFisStampante = true;
        VisStaAttuale();
    }
}

void FrmSceltaStam::GriPorte_Click()
{
    const int riga = GriPorte->currentRow();
    if (riga < 0 || !ogOpzSta)
        return;
    // The grid was filled when the dialog opened: a queue added or removed
    // since moves the others, so the row's printer is found by its name.
    const QString nome = Cella(GriPorte, riga, 1);
    const std::optional<Stampante> trovata = DellaCollezione(nome);
    if (!trovata) {
        BoxSistema::Mostra(QStringLiteral("La stampante ") + nome
                           + QStringLiteral(" non è più disponibile: scegliere un'altra stampante"));
        RiempiGriglie();
        return;
    }
    ogOpzSta->osFisFileName = trovata->DeviceName;
    LabFileStampaFis->setText(ogOpzSta->osFisFileName);
    ogOpzSta->obFisStampante = true;
    VisStaAttuale();
}

void FrmSceltaStam::ImpostaCboCassetti()
{
    if (!ogOpzSta)
        return;
    const ClessidraAccesa clessidra;
    const QString nome = Effettiva(*ogOpzSta).nome;
    const int attuale = ogOpzSta->OpzioneIntera(kNumCassetto);
    int scelta = 0;
    {
        const QSignalBlocker blocco(cboCassetti);
        cboCassetti->clear();
        cboCassetti->addItem(kVoceNessunaImpostazione);
        if (!CassettiEsclusi(msStampantiNoCassetti, nome)) {
            for (const SistemaStampanti::Voce &c : SistemaCorrente().Cassetti(nome)) {
                cboCassetti->addItem(VoceCassetto(c.numero, c.nome));
                if (c.numero == attuale)
                    scelta = cboCassetti->count() - 1;
            }
        }
        cboCassetti->setCurrentIndex(scelta);
    }
    cboCassetti_Click();
}

void FrmSceltaStam::ImpostaCboTipoCarta()
{
    const ClessidraAccesa clessidra;
    GetPaperList();
}

void FrmSceltaStam::GetPaperList()
{
    if (!ogOpzSta)
        return;
    const StampanteEffettiva stampante = Effettiva(*ogOpzSta);
    const int attuale = ogOpzSta->OpzioneIntera(kNumTipoCarta);
    int scelta = 0;
    {
        const QSignalBlocker blocco(cboTipoCarta);
        cboTipoCarta->clear();
        cboTipoCarta->addItem(kVoceNessunaImpostazione);
        for (const SistemaStampanti::Voce &c : SistemaCorrente().Carte(stampante.nome)) {
            cboTipoCarta->addItem(VoceCarta(c.numero, c.nome, c.numero == stampante.carta));
            if (c.numero == attuale)
                scelta = cboTipoCarta->count() - 1;
        }
        cboTipoCarta->setCurrentIndex(scelta);
    }
    cboTipoCarta_Click();
}

void FrmSceltaStam::cboCassetti_Click()
{
    if (!ogOpzSta)
        return;
    const int indice = cboCassetti->currentIndex();
    ogOpzSta->setOvOpzione(kNumCassetto, OpzioniStampa::TipoVariant,
                           qint16(indice <= 0 ? 0 : NumeroVoce(cboCassetti->itemText(indice))));
    VisStaAttuale();
}

void FrmSceltaStam::cboTipoCarta_Click()
{
    if (!ogOpzSta)
        return;
    const int indice = cboTipoCarta->currentIndex();
    ogOpzSta->setOvOpzione(kNumTipoCarta, OpzioniStampa::TipoVariant,
                           qint16(indice <= 0 ? 0 : NumeroVoce(cboTipoCarta->itemText(indice))));
    VisStaAttuale();
}

// Settings of the video, file and fixed-length targets.

void FrmSceltaStam::ComOpz_Click(int indice)
{
    if (!ogOpzSta)
        return;
    OpzioniStampa &o = *ogOpzSta;
    switch (indice) {
    case 1: {
        if (o.odFatt == 0)
            o.odFatt = 1;
        const Decimale fattore = Decimale::daDouble(o.odFatt);
        const Decimale scala = Decimale::daDouble(gdRisVidSta);
        // To the nearest unit: the factor is a float, and 0.65 is held as
        // 0.6499999..., which cut would show, and save again, as 64.
        const Decimale visto = gdRisVidSta > 0 ? goUtil.Dividi(fattore, scala) : fattore;
        int percento = int(goUtil.Arrotonda(visto * Decimale(100), QStringLiteral("A")).intero());
        bool memorizza = o.obMemVid == 1;
        // The close box of the size window leaves both as they were.
        if (!frmVStaPar::Chiedi(percento, memorizza, this))
            return;
        const Decimale scelto = goUtil.Dividi(Decimale(percento), Decimale(100));
        o.odFatt = float((gdRisVidSta > 0 ? goUtil.Arrotonda(scelto * scala, QStringLiteral("A"), 1, -4) : scelto).toDouble());
        o.obMemVid = memorizza ? 1 : 0;
        o.setObSceltaVideo(true);
        MostraOpzVideo();
        VisStaAttuale();
        break;
    }
    case 2: {
        o.setObSceltaVideo(false);
        // A cancelled box leaves the file and its format as they were.
        const auto scelta = ScegliFile(FiltroFileStampa(VersioneExcel()));
        if (!scelta)
            return;
        o.osFileName = scelta->first;
        o.oiFileForm = FormatoDaFiltro(VersioneExcel(), scelta->second);
        MostraOpzFile();
        VisStaAttuale();
        break;
    }
    case 3: {
        o.setObSceltaVideo(false);
        const auto scelta = ScegliFile(QStringLiteral("Testo|*.txt"));
        if (!scelta)
            return;
        o.osFisFileName = scelta->first;
        LabFileStampaFis->setText(o.osFisFileName);
        o.obFisStampante = false;
        VisStaAttuale();
        break;
    }
    default: break;
    }
}

std::optional<std::pair<QString, int>> FrmSceltaStam::ScegliFile(const QString &filtro)
{
    QFileDialog codFile(this, kTitoloFile, ogOpzSta->osPathDefault(), FiltroQt(filtro));
    codFile.setObjectName(QStringLiteral("codFile"));
    codFile.setOption(QFileDialog::DontUseNativeDialog);
    codFile.setAcceptMode(QFileDialog::AcceptSave);
    codFile.setFileMode(QFileDialog::AnyFile);
    if (codFile.exec() != QDialog::Accepted || codFile.selectedFiles().isEmpty())
        return std::nullopt;
    m_fileScelto = codFile.selectedFiles().constFirst();
    return std::make_pair(m_fileScelto, int(codFile.nameFilters().indexOf(codFile.selectedNameFilter())) + 1);
}

void FrmSceltaStam::OptSepCampi_Click(int indice)
{
    if (!ogOpzSta)
        return;
    ogOpzSta->osSepCampi = kSeparatori.at(indice);
    VisStaAttuale();
}

void FrmSceltaStam::OptDelimStr_Click(int indice)
{
    if (!ogOpzSta)
        return;
    ogOpzSta->osDelimStr = kQualificatori.at(indice);
    VisStaAttuale();
}

void FrmSceltaStam::MostraOpzVideo()
{
    const OpzioniStampa &o = *ogOpzSta;
    labFatt->setText(goUtil.Arrotonda(Decimale::daDouble(o.odFatt) * Decimale(100), QStringLiteral("A")).testo());
    LabMemVid->setText(o.obMemVid == 1 ? QStringLiteral("Si") : QStringLiteral("No"));
    txt(30)->setText(Maschera(o.OpzioneIntera(kPaginaDa)));
    txt(40)->setText(Maschera(o.OpzioneIntera(kPaginaA)));
}

void FrmSceltaStam::MostraOpzFile()
{
    OpzioniStampa &o = *ogOpzSta;
    LabFileName->setText(o.osFileName);
    LabFileForm->setText(OpzioniStampa::DescrFormato(o.oiFileForm));
    // "Compatibile Excel" and the workbook have their own separator and
    // qualifier.
    const bool proprio = o.oiFileForm == OpzioniStampa::FormatoCsv || o.oiFileForm == OpzioniStampa::FormatoExcel;
    if (proprio)
        o.AggiornaFormato();
    Fra[1]->setEnabled(!proprio);
    Fra[2]->setEnabled(!proprio);
    CheNumNoForm->setEnabled(o.oiFileForm != OpzioniStampa::FormatoCsv);
    AzzeraOpzioni({OptSepCampi[0], OptSepCampi[1], OptSepCampi[2], OptSepCampi[3]});
    AzzeraOpzioni({OptDelimStr[0], OptDelimStr[1], OptDelimStr[2]});
    for (int i = 0; i < 4; ++i)
        if (o.osSepCampi == kSeparatori.at(i))
            OptSepCampi[i]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        if (o.osDelimStr == kQualificatori.at(i))
            OptDelimStr[i]->setChecked(true);
    CheNumNoForm->setChecked(o.obNumNoForm);
}

void FrmSceltaStam::MostraOpzFissa()
{
    const OpzioniStampa &o = *ogOpzSta;
    CheFisUtilComp->setChecked(o.obFisUtilComp);
    for (QLineEdit *e : {TxtFisMrAlt, TxtFisMrBas, TxtFisRighe, TxtFisColonne})
        ColoriVb::impostaSfondo(e, glColBackLostFocus);
    TxtFisMrAlt->setText(QString::number(o.oiFisMrAlt));
    TxtFisMrBas->setText(QString::number(o.oiFisMrBas));
    TxtFisRighe->setText(QString::number(o.oiFisRighe));
    TxtFisColonne->setText(QString::number(o.oiFisColonne));
    TxtFisCodFinComp->setText(o.osFisCodFinComp);
    TxtFisCodIniComp->setText(o.osFisCodIniComp);
    LabFileStampaFis->setText(o.osFisFileName);
}
