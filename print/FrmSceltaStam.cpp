#include "FrmSceltaStam.h"

#include "AiutoHtml.h"
#include "BoxSistema.h"
#include "ColoriVb.h"
#include "Configurazione.h"
#include "ErroreVb.h"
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

QString Maschera(int numero)
{
    return goUtil.FormattaMaschera(Decimale(numero), QStringLiteral("#"));
}

struct ClessidraAccesa
{
    ClessidraAccesa() { Clessidra(true); }
    ~ClessidraAccesa() { Clessidra(false); }
};

QTableWidget *Griglia(const QString &nome, int larghezzaNome, int larghezzaPorta, QWidget *padre)
{
    auto *g = new QTableWidget(0, 3, padre);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({QStringLiteral("N."), QStringLiteral("Nome"), QStringLiteral("Porta")});
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    const QFontMetrics metrica(g->font());
    g->setColumnWidth(0, metrica.horizontalAdvance(QStringLiteral("9999")));
    g->setColumnWidth(1, metrica.horizontalAdvance(QString(larghezzaNome, u'M')));
    g->setColumnWidth(2, metrica.horizontalAdvance(QString(larghezzaPorta, u'M')));
    return g;
}

void Riempi(QTableWidget *griglia, const QStringList &nomi, const QStringList &porte)
{
    griglia->setRowCount(0);
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        griglia->insertRow(int(i));
        griglia->setItem(int(i), 0, new QTableWidgetItem(QString::number(i)));
        griglia->setItem(int(i), 1, new QTableWidgetItem(nomi.at(i)));
        griglia->setItem(int(i), 2, new QTableWidgetItem(porte.value(i)));
    }
}

QString Cella(const QTableWidget *griglia, int riga, int colonna)
{
    const QTableWidgetItem *cella = griglia->item(riga, colonna);
    return cella ? cella->text() : QString();
}

template <typename T>
T *Controllo(const QString &nome, QWidget *padre, const QString &testo = {})
{
    auto *c = new T(padre);
    c->setObjectName(nome);
    if constexpr (std::is_same_v<T, QGroupBox>)
        c->setTitle(testo);
    else if constexpr (!std::is_same_v<T, QLineEdit> && !std::is_same_v<T, QComboBox>)
        c->setText(testo);
    return c;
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

    auto *principale = new QVBoxLayout(this);
    auto *alto = new QHBoxLayout;
    Fra[0] = Controllo<QGroupBox>(QStringLiteral("Fra_0"), this, QStringLiteral("Stampa su: "));
    Fra[0]->installEventFilter(this);
    auto *destinazioni = new QHBoxLayout(Fra[0]);
    const QStringList captions{QStringLiteral("&Stampante"), QStringLiteral("&Video"), QStringLiteral("&File"),
                               QStringLiteral("File/stam. a &lung. fissa")};
    for (int i = 0; i < 4; ++i) {
        OptStampaSu[i] = Controllo<QRadioButton>(QStringLiteral("OptStampaSu_%1").arg(i), Fra[0], captions[i]);
        destinazioni->addWidget(OptStampaSu[i]);
        connect(OptStampaSu[i], &QRadioButton::clicked, this, [this, i] { OptStampaSu_Click(i); });
    }
    alto->addWidget(Fra[0], 1);
    auto *stampanti = new QVBoxLayout;
    auto *totale = new QHBoxLayout;
    totale->addWidget(new QLabel(QStringLiteral("Stampanti disponibili"), this));
    labTotStamp = Controllo<QLabel>(QStringLiteral("labTotStamp"), this);
    totale->addWidget(labTotStamp);
    stampanti->addLayout(totale);
    ComUsaDef = Controllo<QPushButton>(QStringLiteral("ComUsaDef"), this, QStringLiteral("Stampante predefinita"));
    stampanti->addWidget(ComUsaDef);
    alto->addLayout(stampanti);
    principale->addLayout(alto);

    // The four frames share one rectangle: the chosen target's is in front.
    auto *cornici = new QWidget(this);
    m_cornici = new QStackedLayout(cornici);
    m_cornici->addWidget(CreaFraStampante());
    m_cornici->addWidget(CreaFraVideo());
    m_cornici->addWidget(CreaFraFile());
    m_cornici->addWidget(CreaFraFissa());
    principale->addWidget(cornici, 1);

    CheNumPag = Controllo<QCheckBox>(QStringLiteral("CheNumPag"), this, QStringLiteral("Mess.Numero pagine"));
    principale->addWidget(CheNumPag);
    LabStaAttuale = Controllo<QLabel>(QStringLiteral("LabStaAttuale"), this);
    LabStaAttuale->setWordWrap(true);
    principale->addWidget(LabStaAttuale);
    auto *pulsanti = new QHBoxLayout;
    ComSalOpz = Controllo<QPushButton>(QStringLiteral("ComSalOpz"), this, QStringLiteral("Salva op&zioni stampa"));
    ComCancOpz = Controllo<QPushButton>(QStringLiteral("ComCancOpz"), this, QStringLiteral("Canc. op&zioni stampa"));
    ComChiudi = Controllo<QPushButton>(QStringLiteral("ComChiudi"), this, QStringLiteral("&Chiudi"));
    pulsanti->addWidget(ComSalOpz);
    pulsanti->addWidget(ComCancOpz);
    pulsanti->addStretch();
    pulsanti->addWidget(ComChiudi);
    principale->addLayout(pulsanti);

    picSalPar = new PicSalPar(*this);
    PosaPannello(picSalPar);

    connect(ComUsaDef, &QPushButton::clicked, this, &FrmSceltaStam::ComUsaDef_Click);
    connect(CheNumPag, &QCheckBox::toggled, this, &FrmSceltaStam::CheNumPag_Click);
    connect(ComChiudi, &QPushButton::clicked, this, &QWidget::close);
    connect(ComSalOpz, &QPushButton::clicked, this, [this] { picSalPar->Apri(false); });
    connect(ComCancOpz, &QPushButton::clicked, this, [this] { picSalPar->Apri(true); });
}

QWidget *FrmSceltaStam::CreaFraStampante()
{
    FraOpz[0] = Controllo<QGroupBox>(QStringLiteral("FraOpz_0"), this, QStringLiteral("Scelta della stampante:"));
    auto *g = new QGridLayout(FraOpz[0]);
    GriPri = Griglia(QStringLiteral("GriPri"), 45, 15, FraOpz[0]);
    g->addWidget(GriPri, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Cassetto:"), FraOpz[0]), 1, 0);
    cboCassetti = Controllo<QComboBox>(QStringLiteral("cboCassetti"), FraOpz[0]);
    g->addWidget(cboCassetti, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo carta:"), FraOpz[0]), 2, 0);
    cboTipoCarta = Controllo<QComboBox>(QStringLiteral("cboTipoCarta"), FraOpz[0]);
    g->addWidget(cboTipoCarta, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Stampa Pagine da:"), FraOpz[0]), 3, 0);
    auto *da = Controllo<QLineEdit>(QStringLiteral("txt_10"), FraOpz[0]);
    g->addWidget(da, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("a:"), FraOpz[0]), 3, 2);
    auto *a = Controllo<QLineEdit>(QStringLiteral("txt_20"), FraOpz[0]);
    g->addWidget(a, 3, 3);
    CheForzaVert = Controllo<QCheckBox>(
        QStringLiteral("CheForzaVert"), FraOpz[0],
        QStringLiteral("Forza la stampa in verticale (Da utilizzarsi solo in caso di foglio più grande  dell' A4)"));
    g->addWidget(CheForzaVert, 4, 0, 1, 4);
    ChePdfAutom = Controllo<QCheckBox>(QStringLiteral("ChePdfAutom"), FraOpz[0], QStringLiteral("Nome file Pdf autom."));
    g->addWidget(ChePdfAutom, 5, 0, 1, 2);
    CheInviaEmail = Controllo<QCheckBox>(QStringLiteral("CheInviaEmail"), FraOpz[0], QStringLiteral("Invia per Email"));
    g->addWidget(CheInviaEmail, 5, 2);
    ComParIniPE = Controllo<QPushButton>(QStringLiteral("ComParIniPE"), FraOpz[0], QStringLiteral("Par ini Pdf/Email"));
    g->addWidget(ComParIniPE, 5, 3);

    for (QLineEdit *e : {da, a})
        m_eventi->Collega(e);
    connect(GriPri, &QTableWidget::cellClicked, this, &FrmSceltaStam::GriPri_Click);
    connect(cboCassetti, &QComboBox::currentIndexChanged, this, &FrmSceltaStam::cboCassetti_Click);
    connect(cboTipoCarta, &QComboBox::currentIndexChanged, this, &FrmSceltaStam::cboTipoCarta_Click);
    connect(CheForzaVert, &QCheckBox::toggled, this, &FrmSceltaStam::CheForzaVert_Click);
    connect(CheInviaEmail, &QCheckBox::toggled, this, &FrmSceltaStam::CheInviaEmail_Click);
    connect(ChePdfAutom, &QCheckBox::toggled, this, &FrmSceltaStam::ChePdfAutom_Click);
    connect(ComParIniPE, &QPushButton::clicked, this, [this] {
        if (m_area)
            m_area->ComParIniPE_Click();
    });
    return FraOpz[0];
}

QWidget *FrmSceltaStam::CreaFraVideo()
{
    FraOpz[1] = Controllo<QGroupBox>(QStringLiteral("FraOpz_1"), this, QStringLiteral("Opzioni di Visualizzazione:"));
    auto *g = new QGridLayout(FraOpz[1]);
    g->addWidget(new QLabel(QStringLiteral("Fattore di visualizzazione:"), FraOpz[1]), 0, 0);
    labFatt = Controllo<QLabel>(QStringLiteral("labFatt"), FraOpz[1]);
    g->addWidget(labFatt, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Memorizza pagine:"), FraOpz[1]), 1, 0);
    LabMemVid = Controllo<QLabel>(QStringLiteral("LabMemVid"), FraOpz[1]);
    g->addWidget(LabMemVid, 1, 1);
    ComOpz[1] = Controllo<QPushButton>(QStringLiteral("ComOpz_1"), FraOpz[1], QStringLiteral("Cambia"));
    g->addWidget(ComOpz[1], 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Stampa Pagine da:"), FraOpz[1]), 2, 0);
    auto *da = Controllo<QLineEdit>(QStringLiteral("txt_30"), FraOpz[1]);
    g->addWidget(da, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("a:"), FraOpz[1]), 2, 2);
    auto *a = Controllo<QLineEdit>(QStringLiteral("txt_40"), FraOpz[1]);
    g->addWidget(a, 2, 3);
    g->setRowStretch(3, 1);
    for (QLineEdit *e : {da, a})
        m_eventi->Collega(e);
    connect(ComOpz[1], &QPushButton::clicked, this, [this] { ComOpz_Click(1); });
    return FraOpz[1];
}

QWidget *FrmSceltaStam::CreaFraFile()
{
    FraOpz[2] = Controllo<QGroupBox>(QStringLiteral("FraOpz_2"), this, QStringLiteral("Opzioni del file:"));
    auto *g = new QGridLayout(FraOpz[2]);
    g->addWidget(new QLabel(QStringLiteral("File di stampa:"), FraOpz[2]), 0, 0);
    LabFileName = Controllo<QLabel>(QStringLiteral("LabFileName"), FraOpz[2]);
    g->addWidget(LabFileName, 0, 1);
    ComOpz[2] = Controllo<QPushButton>(QStringLiteral("ComOpz_2"), FraOpz[2], QStringLiteral("Cambia"));
    g->addWidget(ComOpz[2], 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Formato:"), FraOpz[2]), 1, 0);
    LabFileForm = Controllo<QLabel>(QStringLiteral("LabFileForm"), FraOpz[2]);
    g->addWidget(LabFileForm, 1, 1);

    Fra[1] = Controllo<QGroupBox>(QStringLiteral("Fra_1"), FraOpz[2], QStringLiteral("Separatore campi :"));
    auto *separatori = new QVBoxLayout(Fra[1]);
    const QStringList sepCaption{QStringLiteral("Ta&bulatore"), QStringLiteral("&Punto e virgola"),
                                 QStringLiteral("&Virgola"), QStringLiteral("&Spazio")};
    for (int i = 0; i < 4; ++i) {
        OptSepCampi[i] = Controllo<QRadioButton>(QStringLiteral("OptSepCampi_%1").arg(i), Fra[1], sepCaption[i]);
        separatori->addWidget(OptSepCampi[i]);
        connect(OptSepCampi[i], &QRadioButton::clicked, this, [this, i] { OptSepCampi_Click(i); });
    }
    Fra[2] = Controllo<QGroupBox>(QStringLiteral("Fra_2"), FraOpz[2], QStringLiteral("Qualificatore testo:"));
    auto *qualificatori = new QVBoxLayout(Fra[2]);
    const QStringList delimCaption{QStringLiteral("\" &Doppio apice"), QStringLiteral("' S&ingolo apice"),
                                   QStringLiteral("&Nessuno")};
    for (int i = 0; i < 3; ++i) {
        OptDelimStr[i] = Controllo<QRadioButton>(QStringLiteral("OptDelimStr_%1").arg(i), Fra[2], delimCaption[i]);
        qualificatori->addWidget(OptDelimStr[i]);
        connect(OptDelimStr[i], &QRadioButton::clicked, this, [this, i] { OptDelimStr_Click(i); });
    }
    g->addWidget(Fra[1], 2, 0);
    g->addWidget(Fra[2], 2, 1);
    CheNumNoForm = Controllo<QCheckBox>(QStringLiteral("CheNumNoForm"), FraOpz[2],
                                        QStringLiteral("Tolgo il formato nei campi numerici"));
    g->addWidget(CheNumNoForm, 3, 0, 1, 3);
    connect(ComOpz[2], &QPushButton::clicked, this, [this] { ComOpz_Click(2); });
    connect(CheNumNoForm, &QCheckBox::toggled, this, &FrmSceltaStam::CheNumNoForm_Click);
    return FraOpz[2];
}

QWidget *FrmSceltaStam::CreaFraFissa()
{
    FraOpz[3] = Controllo<QGroupBox>(QStringLiteral("FraOpz_3"), this,
                                     QStringLiteral("Opzioni per la stampa / file a lunghezza fissa:"));
    auto *g = new QGridLayout(FraOpz[3]);
    GriPorte = Griglia(QStringLiteral("GriPorte"), 40, 10, FraOpz[3]);
    g->addWidget(GriPorte, 0, 0, 1, 4);
    const auto campo = [this, g](const char *nome, const QString &etichetta, int riga, int colonna) {
        g->addWidget(new QLabel(etichetta, FraOpz[3]), riga, colonna);
        auto *e = Controllo<QLineEdit>(QString::fromLatin1(nome), FraOpz[3]);
        e->installEventFilter(this);
        g->addWidget(e, riga, colonna + 1);
        return e;
    };
    TxtFisMrAlt = campo("TxtFisMrAlt", QStringLiteral("Righe vuote in alto:"), 1, 0);
    TxtFisMrBas = campo("TxtFisMrBas", QStringLiteral("Righe vuote in basso:"), 1, 2);
    TxtFisRighe = campo("TxtFisRighe", QStringLiteral("Righe per pagina:"), 2, 0);
    TxtFisColonne = campo("TxtFisColonne", QStringLiteral("Colonne:"), 2, 2);
    TxtFisCodIniComp = campo("TxtFisCodIniComp", QStringLiteral("Inizio compresso:"), 3, 0);
    TxtFisCodFinComp = campo("TxtFisCodFinComp", QStringLiteral("Fine compresso:"), 3, 2);
    CheFisUtilComp = Controllo<QCheckBox>(QStringLiteral("CheFisUtilComp"), FraOpz[3], QStringLiteral("Stampo in compresso"));
    g->addWidget(CheFisUtilComp, 4, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("File di stampa:"), FraOpz[3]), 5, 0);
    LabFileStampaFis = Controllo<QLabel>(QStringLiteral("LabFileStampaFis"), FraOpz[3]);
    g->addWidget(LabFileStampaFis, 5, 1, 1, 2);
    ComOpz[3] = Controllo<QPushButton>(QStringLiteral("ComOpz_3"), FraOpz[3], QStringLiteral("&Nome File"));
    g->addWidget(ComOpz[3], 5, 3);
    connect(GriPorte, &QTableWidget::cellClicked, this, &FrmSceltaStam::GriPorte_Click);
    connect(CheFisUtilComp, &QCheckBox::toggled, this, &FrmSceltaStam::CheFisUtilComp_Click);
    connect(ComOpz[3], &QPushButton::clicked, this, [this] { ComOpz_Click(3); });
    return FraOpz[3];
}

void FrmSceltaStam::PosaPannello(QWidget *pannello)
{
    pannello->setParent(this);
    pannello->setAutoFillBackground(true);
    pannello->setGeometry(rect());
    pannello->hide();
    m_pannelli.append(pannello);
    setMinimumSize(minimumSizeHint().expandedTo(pannello->minimumSizeHint()));
}

void FrmSceltaStam::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    for (const QPointer<QWidget> &p : std::as_const(m_pannelli))
        if (p)
            p->setGeometry(rect());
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
        // A page number the options cannot hold stays in the box, in the
        // error colour, and the options keep the last valid one.
        goUtil.FormattaCampo(e, SqlNumero, QStringLiteral("#"));
        const Decimale pagina = goUtil.Valore(e);
        const bool valida = NumeroAmmesso(pagina);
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
        const bool valido = e->text().trimmed().isEmpty() || goUtil.NumeroDaTesto(e->text(), n);
        ColoriVb::impostaSfondo(e, valido ? glColBackLostFocus : glColoreErrore);
    }
}

void FrmSceltaStam::txt_KeyUp(int indice, int tasto, int maiusc)
{
    if (indice != 1520 || tasto < Tasto::F2 || tasto > Tasto::F2 + 3 || maiusc != 0 || !gfCercaEmailCliente)
        return;
    int tipoEmail = 0;
    gfCercaEmailCliente(this, indice, tasto, maiusc, QStringLiteral("x1"), false, tipoEmail);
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
    if (!Form_Unload()) {
        evento->ignore();
        return;
    }
    evento->accept();
    m_caricato = false;
    ogOpzSta = nullptr;
    QDialog::done(QDialog::Rejected);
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
    const QList<Stampante> stampanti = SistemaCorrente().Stampanti();
    const int posizione = Cella(GriPorte, riga, 0).toInt();
    if (posizione < 0 || posizione >= stampanti.size())
        return;
    ogOpzSta->osFisFileName = stampanti.at(posizione).DeviceName;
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
        int percento = gdRisVidSta > 0
                           ? int(goUtil.Arrotonda(goUtil.Dividi(fattore, scala) * Decimale(100), QStringLiteral("A")).intero())
                           : int((fattore * Decimale(100)).intero());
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
