#include "GiroFinestre.h"

#include "AiutoHtml.h"
#include "Chiusura.h"
#include "ComandiMenu.h"
#include "ComPag.h"
#include "CreaDemo.h"
#include "FrmComlinStampa.h"
#include "FrmConn.h"
#include "FrmPrincipale.h"
#include "FrmSceltaStam.h"
#include "FrmVStampa.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "ModuloPrg.h"
#include "MsgCom.h"
#include "PicPdfEmail.h"
#include "RegistroDialoghi.h"
#include "SistemaStampanti.h"
#include "Stampante.h"
#include "Toolkit.h"
#include "frmStampaInCorso.h"
#include "frmTSGesTest.h"
#include "frmTsGesTestLis.h"

#include "../print/SistemaTabella.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextStream>
#include <QTimer>

namespace {

const QString kTestata = QStringLiteral("frmTSGesTest");
// How long a window may take to come.
constexpr int kAttesaMs = 20000;

// A step of the way to a window: when the widget named `attesa` is on
// screen, `passo` runs on it (and may open the next window, modal or not).
struct Passo
{
    QString attesa;
    std::function<void(QWidget *)> passo;
};

struct Percorso
{
    CasoFinestra caso;
    // Run from the header window alone; it may block in a modal window.
    std::function<void()> apri;
    QList<Passo> passi;
    // Run on the case's widget once seen: what the operator presses to put
    // away a panel, which closing the window would keep for the next time.
    std::function<void(QWidget *)> riponi = {};
};

QWidget *Visibile(const QString &nome)
{
    for (QWidget *finestra : QApplication::topLevelWidgets()) {
        if (!finestra->isVisible())
            continue;
        if (finestra->objectName() == nome)
            return finestra;
        if (QWidget *w = finestra->findChild<QWidget *>(nome); w && w->isVisible())
            return w;
    }
    return nullptr;
}

frmTSGesTest *Testata()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<frmTSGesTest *>(w); t && t->objectName() == kTestata)
            return t;
    return nullptr;
}

void Premi(QWidget *finestra, const QString &nome)
{
    if (auto *b = finestra->findChild<QAbstractButton *>(nome))
        b->click();
}

// The header window on a document, or searching a year's documents in the
// list (number 0: the list).
void Documento(int anno, int numero)
{
    frmTSGesTest *t = Testata();
    // Back to the search first, from a document shown.
    if (t->ogComPag->oiFlagOpe() != 0)
        t->ButtonComando(QStringLiteral("Ricerca"));
    t->txt(20)->setText(QString::number(anno));
    t->txt(10)->setText(numero > 0 ? QString::number(numero) : QString());
    t->ButtonComando(numero > 0 ? QStringLiteral("Ricerca") : QStringLiteral("Lista"));
}

frmTsGesTestLis *Lista()
{
    Documento(2025, 0);
    return qobject_cast<frmTsGesTestLis *>(Visibile(QStringLiteral("frmTsGesTestLis")));
}

FrmComlinStampa *StampaDellaLista()
{
    if (frmTsGesTestLis *l = Lista())
        l->ButtonComando(QStringLiteral("Stampa"));
    return qobject_cast<FrmComlinStampa *>(Visibile(QStringLiteral("FrmComlinStampa")));
}

// The print-options dialog on the list print's options, the target chosen.
void SceltaStampa(int destinazione)
{
    if (FrmComlinStampa *s = StampaDellaLista()) {
        s->OpzStampa().oiStaVid = destinazione;
        s->comSceStam_Click();
    }
}

// The print-options dialog on a text file, whose separator and qualifier
// the operator chooses.
void SceltaStampaTesto()
{
    if (FrmComlinStampa *s = StampaDellaLista()) {
        s->OpzStampa().oiStaVid = 2;
        s->OpzStampa().oiFileForm = OpzioniStampa::FormatoTesto;
        s->comSceStam_Click();
    }
}

// A file of a name of 255 characters, deep in the folders.
QString FileLungo(const QString &estensione)
{
    return (QStringLiteral("/home/studio/documenti/sistema-ts/liste/") + QString(220, u'a')).left(251) + estensione;
}

// The print-options dialog on a file of such a name: the list's file (2) or
// the fixed-length form's (3).
void SceltaStampaSuFile(int destinazione)
{
    if (FrmComlinStampa *s = StampaDellaLista()) {
        s->OpzStampa().oiStaVid = destinazione;
        (destinazione == 2 ? s->OpzStampa().osFileName : s->OpzStampa().osFisFileName) = FileLungo(QStringLiteral(".txt"));
        s->comSceStam_Click();
    }
}

// The printers of a small office: a laser printer and a label printer on
// the network, and the PDF printer the demo's settings add.
SistemaTabella &Stampanti()
{
    static SistemaTabella s = [] {
        SistemaTabella t;
        const QList<QPair<QString, QString>> code{
            {QStringLiteral("Laser_Ufficio"), QStringLiteral("ipp://192.168.10.20:631/ipp/print")},
            {QStringLiteral("Etichette_Magazzino"), QStringLiteral("socket://192.168.10.31:9100")}};
        for (const auto &[nome, porta] : code) {
            Stampante p;
            p.DeviceName = nome;
            p.Port = porta;
            t.stampanti << p;
            t.porte << qMakePair(nome, QStringLiteral("CUPS,%1,15,45").arg(porta));
        }
        t.device = QStringLiteral("Laser_Ufficio,CUPS,ipp://192.168.10.20:631/ipp/print");
        t.cassetti.insert(QStringLiteral("laser_ufficio"), {{7, QStringLiteral("Automatico")}, {1, QStringLiteral("Superiore")}});
        t.carte.insert(QStringLiteral("laser_ufficio"), {{9, QStringLiteral("A4 (ATTUALE)")}, {8, QStringLiteral("A3")}});
        return t;
    }();
    return s;
}

// The widest amount the amount fields hold: fourteen whole digits and a sign.
const QString kImportoPiuLargo = QStringLiteral("-99.999.999.999.999,99");

// Fields of a window shown with the widest amount, as a document of such
// totals shows them, and put back as they were once looked at: the page
// hears of neither change.
class ImportiLarghi
{
public:
    explicit ImportiLarghi(QList<int> campi) : m_campi(std::move(campi)) {}

    void Metti(QWidget *finestra)
    {
        m_prima.clear();
        for (int i : std::as_const(m_campi))
            if (QLineEdit *e = Campo(finestra, i)) {
                m_prima.insert(i, e->text());
                Scrivi(e, kImportoPiuLargo);
            }
    }
    void Togli(QWidget *finestra)
    {
        for (auto it = m_prima.cbegin(); it != m_prima.cend(); ++it)
            if (QLineEdit *e = Campo(finestra, it.key()))
                Scrivi(e, it.value());
    }

private:
    QList<int> m_campi;
    QHash<int, QString> m_prima;

    static QLineEdit *Campo(QWidget *finestra, int indice)
    {
        return finestra->window()->findChild<QLineEdit *>(QStringLiteral("txt_%1").arg(indice));
    }
    static void Scrivi(QLineEdit *e, const QString &testo)
    {
        const QSignalBlocker zitto(e);
        e->setText(testo);
    }
};

ImportiLarghi &TotaliTestata()
{
    static ImportiLarghi i({130, 140});
    return i;
}

ImportiLarghi &ImportiDettaglio()
{
    static ImportiLarghi i({40, 260});
    return i;
}

// The longest values of the header's texts, written to the document 2024/4
// and its customer and put back once looked at: a customer's name of 100
// characters (the column's length), in capitals as firms' names often are,
// and prefixes of 20.
class TestiLunghi
{
public:
    void Metti()
    {
        GestoreDb &db = DbPrincipale();
        LettoreSql l = db.Leggi(gsConnDb, QStringLiteral("SELECT t.PreDoc, t.PreDocNC, p.Descrizione, p.Gruppo, p.Mastro, p.Conto "
                                                         "FROM VitralTest t JOIN PianoConti p ON p.Gruppo = t.GruppoCli "
                                                         "AND p.Mastro = t.MastroCli AND p.Conto = t.ContoCli "
                                                         "WHERE t.Anno = 2024 AND t.NumRif = 4"));
        if (!l.Successiva())
            return;
        for (int i = 0; i < 6; ++i)
            m_prima << l.Valore(i);
        Scrivi(QStringLiteral("SEZIONALE-VENDITE-01"), QStringLiteral("SEZIONALE-NOTECRE-01"),
               QStringLiteral("POLIAMBULATORIO SPECIALISTICO ODONTOIATRICO E FISIOTERAPICO ASSOCIATO DEI DOTTORI ROSSI "
                              "BIANCHI E VERDI")
                   .left(100));
    }
    void Togli()
    {
        if (m_prima.size() == 6)
            Scrivi(m_prima[0], m_prima[1], m_prima[2]);
        m_prima.clear();
    }

private:
    QVariantList m_prima;

    void Scrivi(const QVariant &prefisso, const QVariant &prefissoNc, const QVariant &nome)
    {
        GestoreDb &db = DbPrincipale();
        db.Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET PreDoc = ?, PreDocNC = ? WHERE Anno = 2024 AND NumRif = 4"),
                  {prefisso, prefissoNc});
        db.Esegui(gsConnDb, QStringLiteral("UPDATE PianoConti SET Descrizione = ? WHERE Gruppo = ? AND Mastro = ? AND Conto = ?"),
                  {nome, m_prima[3], m_prima[4], m_prima[5]});
    }
};

TestiLunghi &Lunghi()
{
    static TestiLunghi t;
    return t;
}

// The document windows: header, lines, list.
QList<Percorso> PercorsiDocumenti()
{
    return {
        {{QStringLiteral("frmTSGesTest"), kTestata, {}, 4, {}}, [] { Documento(2024, 4); }, {}},
        {{QStringLiteral("frmTSGesDett"), QStringLiteral("frmTSGesDett"), kTestata, 4, {}},
         [] {
             Documento(2024, 4);
             Testata()->ButtonComando(QStringLiteral("Dettaglio"));
         },
         {}},
        {{QStringLiteral("frmTsGesTestLis"), QStringLiteral("frmTsGesTestLis"), kTestata, 10, {}}, [] { Lista(); }, {}},
        {{QStringLiteral("frmTSGesTest importi"), kTestata, {}, 4, {}},
         [] {
             Documento(2024, 4);
             TotaliTestata().Metti(Testata());
         },
         {},
         [](QWidget *w) { TotaliTestata().Togli(w); }},
        {{QStringLiteral("frmTSGesDett importi"), QStringLiteral("frmTSGesDett"), kTestata, 4, {}},
         [] {
             Documento(2024, 4);
             Testata()->ButtonComando(QStringLiteral("Dettaglio"));
         },
         {{QStringLiteral("frmTSGesDett"), [](QWidget *w) { ImportiDettaglio().Metti(w); }}},
         [](QWidget *w) { ImportiDettaglio().Togli(w); }},
        {{QStringLiteral("frmTSGesTest testi lunghi"), kTestata, {}, 4, {}},
         [] {
             Lunghi().Metti();
             Documento(2024, 4);
         },
         {},
         [](QWidget *) { Lunghi().Togli(); }},
        {{QStringLiteral("frmTSGesDett testi lunghi"), QStringLiteral("frmTSGesDett"), kTestata, 4, {}},
         [] {
             Lunghi().Metti();
             Documento(2024, 4);
             Testata()->ButtonComando(QStringLiteral("Dettaglio"));
         },
         {},
         [](QWidget *) { Lunghi().Togli(); }},
    };
}

// The print windows, from the list's print.
QList<Percorso> PercorsiStampa()
{
    return {
        {{QStringLiteral("FrmComlinStampa"), QStringLiteral("FrmComlinStampa"), QStringLiteral("frmTsGesTestLis"), 0, {}},
         [] { StampaDellaLista(); },
         {}},
        {{QStringLiteral("FrmComlinStampa PDF"), QStringLiteral("FrmComlinStampa"), QStringLiteral("frmTsGesTestLis"), 0, {}},
         [] {
             // "Nome file Pdf autom.": the PDF printer of the settings and its file.
             if (FrmComlinStampa *s = StampaDellaLista()) {
                 ImpostaPdfAutom(s->OpzStampa(), true);
                 s->VisStaAttuale();
             }
         },
         {}},
        {{QStringLiteral("FrmComlinStampa nomi lunghi"), QStringLiteral("FrmComlinStampa"), QStringLiteral("frmTsGesTestLis"),
          0, {}},
         [] {
             // A printer of a long queue name on a long address, then a file
             // of a name of 255 characters.
             if (FrmComlinStampa *s = StampaDellaLista()) {
                 s->OpzStampa().osNomeStampante = QStringLiteral("HP_Color_LaserJet_Pro_MFP_M479fdw_Amministrazione_"
                                                                 "Secondo_Piano_Ala_Est_Vicino_Alla_Sala_Riunioni");
                 s->OpzStampa().osNomePorta = QStringLiteral("ipp://stampanti.studio-associato.example:631/printers/"
                                                             "HP_Color_LaserJet_Pro_MFP_M479fdw_Amministrazione");
                 s->VisStaAttuale();
             }
         },
         {}},
        {{QStringLiteral("FrmComlinStampa file lungo"), QStringLiteral("FrmComlinStampa"), QStringLiteral("frmTsGesTestLis"),
          0, {}},
         [] {
             if (FrmComlinStampa *s = StampaDellaLista()) {
                 s->OpzStampa().oiStaVid = 2;
                 s->OpzStampa().osFileName = FileLungo(QStringLiteral(".csv"));
                 s->VisStaAttuale();
             }
         },
         {}},
        {{QStringLiteral("FrmSceltaStam Stampante"), QStringLiteral("FraOpz_0"), QStringLiteral("FrmComlinStampa"), 3, {}},
         [] { SceltaStampa(0); },
         {}},
        {{QStringLiteral("FrmSceltaStam Video"), QStringLiteral("FraOpz_1"), QStringLiteral("FrmComlinStampa"), 0, {}},
         [] { SceltaStampa(1); },
         {}},
        {{QStringLiteral("FrmSceltaStam File"), QStringLiteral("FraOpz_2"), QStringLiteral("FrmComlinStampa"), 0, {}},
         [] { SceltaStampa(2); },
         {}},
        {{QStringLiteral("FrmSceltaStam Fissa"), QStringLiteral("FraOpz_3"), QStringLiteral("FrmComlinStampa"), 3, {}},
         [] { SceltaStampa(3); },
         {}},
        {{QStringLiteral("FrmSceltaStam File testo"), QStringLiteral("FraOpz_2"), QStringLiteral("FrmComlinStampa"), 0, {}},
         [] { SceltaStampaTesto(); },
         {}},
        {{QStringLiteral("FrmSceltaStam File lungo"), QStringLiteral("FraOpz_2"), QStringLiteral("FrmComlinStampa"), 0, {}},
         [] { SceltaStampaSuFile(2); },
         {}},
        {{QStringLiteral("FrmSceltaStam Fissa lungo"), QStringLiteral("FraOpz_3"), QStringLiteral("FrmComlinStampa"), 3, {}},
         [] { SceltaStampaSuFile(3); },
         {}},
        {{QStringLiteral("PicPdfEmail"), QStringLiteral("PicPdfEmail"), QStringLiteral("FrmComlinStampa"), 0, {}},
         [] { SceltaStampa(0); },
         {{QStringLiteral("FrmSceltaStam"), [](QWidget *w) { Premi(w, QStringLiteral("ComParIniPE")); }}},
         [](QWidget *w) { Premi(w, QStringLiteral("ComPEAnnulla")); }},
        {{QStringLiteral("PicSalPar"), QStringLiteral("PicSalPar"), QStringLiteral("FrmComlinStampa"), 0, {}},
         [] { SceltaStampa(0); },
         {{QStringLiteral("FrmSceltaStam"), [](QWidget *w) { Premi(w, QStringLiteral("ComSalOpz")); }}},
         [](QWidget *w) { Premi(w, QStringLiteral("ComAnnulla")); }},
        {{QStringLiteral("frmVStaPar"), QStringLiteral("frmVStaPar"), QStringLiteral("FrmSceltaStam"), 0, {}},
         [] { SceltaStampa(1); },
         {{QStringLiteral("FraOpz_1"), [](QWidget *w) { Premi(w->window(), QStringLiteral("ComOpz_1")); }}}},
        {{QStringLiteral("FrmVStampa"), QStringLiteral("FrmVStampa"), QStringLiteral("FrmComlinStampa"), 0,
          {QStringLiteral("PicSec")}},
         [] {
             if (FrmComlinStampa *s = StampaDellaLista()) {
                 s->OpzStampa().oiStaVid = 1;
                 s->CmdStampa_Click();
             }
         },
         {}},
        {{QStringLiteral("frmStampaInCorso"), QStringLiteral("frmStampaInCorso"), QStringLiteral("FrmComlinStampa"), 0,
          {}},
         [] {
             if (FrmComlinStampa *s = StampaDellaLista()) {
                 s->activateWindow();
                 frmStampaInCorsoIstanza()->Mostra();
             }
         },
         {}},
    };
}

// The other windows: lookup, help, messages, the menu's windows, start and end.
QList<Percorso> PercorsiAltri()
{
    return {
        {{QStringLiteral("frmListaAiuto"), QStringLiteral("frmListaAiuto"), kTestata, 5, {}},
         [] {
             Documento(2024, 4);
             SimulaTasto(Testata(), 30, Tasto::F2);
         },
         {}},
        {{QStringLiteral("frmAiutoHtml"), QStringLiteral("frmAiutoHtml"), kTestata, 0, {}},
         [] {
             int f1 = Qt::Key_F1;
             HHTastoF1(f1, Qt::NoModifier, Testata(), false);
         },
         {}},
        {{QStringLiteral("frmMsgCom"), QStringLiteral("frmMsgCom"), {}, 0, {}},
         [] {
             RegistroDialoghi::istanza().attiva(false);
             msgComUsuale(QStringLiteral("Impossibile impostare la stampante predefinita\r\nper stampare su "
                                         "Laser_Ufficio uscire dal programma e rientrare\r\nOppure scegliere "
                                         "un'altra stampante"));
             RegistroDialoghi::istanza().attiva();
         },
         {}},
        {{QStringLiteral("BoxSistema"), QStringLiteral("BoxSistema"), QStringLiteral("FrmComlinStampa"), 0, {}},
         [] {
             if (FrmComlinStampa *s = StampaDellaLista()) {
                 giStampaAttiva = 1;
                 RegistroDialoghi::istanza().attiva(false);
                 s->CmdStampa_Click();
                 RegistroDialoghi::istanza().attiva();
                 giStampaAttiva = 0;
             }
         },
         {}},
        {{QStringLiteral("frmPrincipale"), QStringLiteral("frmPrincipale"), {}, 0, {}},
         [] { goFrmPrincipale->show(); },
         {},
         // Hidden again: closing it would end the program.
         [](QWidget *w) { w->hide(); }},
        {{QStringLiteral("frmTSEstr"), QStringLiteral("frmTSEstr"), {}, 0, {}},
         [] { ApriFormPrg(QStringLiteral("frmTSEstr"), false, {}, {}, {}, {}); },
         {}},
        {{QStringLiteral("frmTSXml"), QStringLiteral("frmTSXml"), {}, 0, {}},
         [] { ApriFormPrg(QStringLiteral("frmTSXml"), false, {}, {}, {}, {}); },
         {}},
        {{QStringLiteral("frmTSXml file lungo"), QStringLiteral("frmTSXml"), {}, 0, {}},
         [] {
             ApriFormPrg(QStringLiteral("frmTSXml"), false, {}, {}, {}, {});
             // A file chosen deep in the folders: a name of 255 characters.
             if (QWidget *w = Visibile(QStringLiteral("frmTSXml")))
                 if (auto *nome = w->findChild<QLineEdit *>(QStringLiteral("txt_20")))
                     nome->setText((QStringLiteral("/home/studio/documenti/sistema-ts/invii-annuali/") + QString(200, u'a'))
                                       .left(251)
                                   + QStringLiteral(".xml"));
         },
         {}},
        {{QStringLiteral("frmConn"), QStringLiteral("frmConn"), {}, 0, {}}, [] {
             // As the start shows it, with the program's name and version.
             MostraVersione(true, true);
             FrmConn()->show();
         }, {}},
    };
}

const QList<Percorso> &Percorsi()
{
    static const QList<Percorso> p = PercorsiDocumenti() + PercorsiStampa() + PercorsiAltri();
    return p;
}

// Closes what a case opened: modal windows first (their event loops end as
// the calls that opened them return), then every window but the header's.
void ChiudiAperte()
{
    while (QWidget *modale = QApplication::activeModalWidget())
        modale->hide();
    QList<QPointer<QWidget>> aperte;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() != kTestata)
            aperte << w;
    for (const QPointer<QWidget> &w : std::as_const(aperte)) {
        if (!w || !w->isVisible())
            continue;
        if (auto *anteprima = qobject_cast<FrmVStampa *>(w))
            anteprima->ComEsci_Click();
        else
            w->close();
    }
}

// The settings of a menu host file: [Variabili] as variables, [Personal.G]
// as personal parameters of group G, in the in-process menu.
void LeggiImpostazioni(const QString &file, MenuFinto &menu)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    QString sezione;
    static const QRegularExpression voce(QStringLiteral("^([^=;#]+)=(.*)$"));
    while (!in.atEnd()) {
        const QString riga = in.readLine().trimmed();
        if (riga.startsWith(u'[')) {
            sezione = riga.mid(1, riga.size() - 2);
            continue;
        }
        const auto m = voce.match(riga);
        if (!m.hasMatch())
            continue;
        if (sezione.compare(QStringLiteral("Variabili"), Qt::CaseInsensitive) == 0)
            menu.imposta(m.captured(1).trimmed(), m.captured(2).trimmed());
        else if (sezione.startsWith(QStringLiteral("Personal."), Qt::CaseInsensitive))
            menu.impostaParPers(sezione.mid(9), m.captured(1).trimmed(), m.captured(2).trimmed());
    }
}

// The demo leaves its windows as designed ("Generale=-1"); `righe` (";"
// between keys) puts another section "Risoluzione Video" in its place, "-"
// none at all (a firm's INI file without it: every window scaled to the
// screen).
void ImpostaRisoluzioneVideo(const QString &fileIni, const QString &righe)
{
    if (righe.isEmpty())
        return;
    QFile f(fileIni);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QString testo = QString::fromLatin1(f.readAll());
    f.close();
    const QString sezione = QStringLiteral("[Risoluzione Video]\r\nGenerale=-1\r\n");
    const QString nuova = righe == QLatin1String("-") ? QString()
                                                      : QStringLiteral("[Risoluzione Video]\r\n")
                                                            + QString(righe).replace(u';', QStringLiteral("\r\n"))
                                                            + QStringLiteral("\r\n");
    testo.replace(sezione, nuova);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(testo.toLatin1());
}

// Runs the events a window posts to itself while it lays out (a label
// that widens its window asks again from a zero timer, and the window then
// grows) until three rounds in a row leave every widget where it was. A
// wait of so many milliseconds would end sooner or later in that chain as
// the machine is more or less loaded.
void Assesta(QWidget *finestra)
{
    // The events may close the window, and delete it.
    const QPointer<QWidget> f(finestra);
    const auto posizioni = [&f] {
        QList<QRect> g{f->geometry()};
        for (const QWidget *w : f->findChildren<QWidget *>())
            g << w->geometry();
        return g;
    };
    QList<QRect> prima = posizioni();
    for (int ferme = 0, giri = 0; ferme < 3 && giri < 500; ++giri) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (!f)
            return;
        const QList<QRect> ora = posizioni();
        ferme = ora == prima ? ferme + 1 : 0;
        prima = ora;
    }
}

QtMessageHandler gPredefinito = nullptr;

void SenzaAvvisiPiattaforma(QtMsgType tipo, const QMessageLogContext &contesto, const QString &testo)
{
    if (!testo.startsWith(QLatin1String("This plugin does not support")))
        gPredefinito(tipo, contesto, testo);
}

} // namespace

void GiroFinestre::TaciAvvisiPiattaforma()
{
    if (!gPredefinito)
        gPredefinito = qInstallMessageHandler(SenzaAvvisiPiattaforma);
}

struct GiroFinestre::Stato
{
    QTemporaryDir cartella;
    MenuFinto *menu = nullptr;
};

GiroFinestre::GiroFinestre() : m(std::make_unique<Stato>()) {}

GiroFinestre::~GiroFinestre()
{
    ImpostaSistemaStampanti(nullptr);
}

bool GiroFinestre::Avvia(const QString &demo, const QString &aiuto, QString *motivo)
{
    OpzioniDemo opzioni;
    opzioni.cartella = m->cartella.filePath(QStringLiteral("demo"));
    opzioni.sorgenti = demo;
    EsitoDemo esito;
    try {
        esito = CreaDemo::Crea(opzioni);
    } catch (const ErroreVb &e) {
        *motivo = e.descrizione();
        return false;
    }
    ImpostaRisoluzioneVideo(esito.fileIni, qEnvironmentVariable("VITRAL_RISVID_PROVA"));
    PreparaApplicazione();
    static ModuloVitral modulo;
    RegistraModuloProgramma(&modulo);
    ImpostaFineProcesso([] {});
    ImpostaSistemaStampanti(&Stampanti());
    RegistroDialoghi::istanza().attiva();

    m->menu = new MenuFinto(qApp);
    LeggiImpostazioni(QDir(demo).filePath(QStringLiteral("../menuhost/documenti.ini")), *m->menu);
    m->menu->imposta(QStringLiteral("NomeDBAzie"), esito.nomeDbDitta);
    m->menu->fileIni = esito.fileIni;
    m->menu->dataLavoro = QDate(2025, 1, 15);
    m->menu->rispondi(QStringLiteral("PrepProcCorr"), QStringLiteral("1"));
    m->menu->rispondi(QStringLiteral("AddSeg"), QStringLiteral("1"));
    m->menu->lancio.osParam = QStringLiteral("/F:frmTSGesTest /H:") + aiuto;
    MenuFinto *menu = m->menu;
    ImpostaFabbricaMenuClient([menu] { return menu; });

    gsRigaComando = QStringLiteral("/M:menu /P:p-ts /F:frmTSGesTest");
    Main();
    if (!Testata() || !Testata()->isVisible()) {
        *motivo = QStringLiteral("la finestra di testata non si è aperta: ")
                  + RegistroDialoghi::istanza().testi().join(QStringLiteral(" | "));
        return false;
    }
    return true;
}

const QList<CasoFinestra> &GiroFinestre::Casi()
{
    static const QList<CasoFinestra> casi = [] {
        QList<CasoFinestra> c;
        for (const Percorso &p : Percorsi())
            c << p.caso;
        return c;
    }();
    return casi;
}

const CasoFinestra *GiroFinestre::Caso(const QString &nome)
{
    for (const CasoFinestra &c : Casi())
        if (c.nome == nome)
            return &c;
    return nullptr;
}

bool GiroFinestre::Visita(const CasoFinestra &caso, const Azione &azione, QString *motivo)
{
    const Percorso *percorso = nullptr;
    for (const Percorso &p : Percorsi())
        if (p.caso.nome == caso.nome)
            percorso = &p;
    if (!percorso) {
        *motivo = QStringLiteral("caso sconosciuto");
        return false;
    }
    // The steps and the window are watched for from the event loop, also
    // from inside the modal windows the opening runs.
    QList<Passo> passi = percorso->passi;
    passi << Passo{caso.controllo, [&](QWidget *w) {
                       QWidget *finestra = w->window();
                       azione(finestra, caso.apertaDa.isEmpty() ? nullptr : Visibile(caso.apertaDa));
                       if (percorso->riponi)
                           percorso->riponi(w);
                   }};
    bool fatto = false;
    QTimer osserva;
    osserva.setInterval(10);
    QObject::connect(&osserva, &QTimer::timeout, [&] {
        QWidget *w = passi.isEmpty() ? nullptr : Visibile(passi.first().attesa);
        if (!w)
            return;
        const Passo passo = passi.takeFirst();
        const bool ultimo = passi.isEmpty();
        // One step at a time: the next, which may await the same window, is
        // looked for only once this one's window has settled, so it runs
        // after this step (or inside the modal window this step opens),
        // never amid this one's wait.
        osserva.stop();
        // After the window has laid itself out and got its first events;
        // dropped with the watch should the tour give up before.
        QTimer::singleShot(50, &osserva, [passo, w = QPointer<QWidget>(w), ultimo, &fatto, &osserva] {
            if (w)
                Assesta(w->window());
            if (!ultimo)
                osserva.start();
            if (w)
                passo.passo(w);
            if (ultimo) {
                fatto = true;
                ChiudiAperte();
            }
        });
    });
    osserva.start();
    // A modal window that never brings the one awaited is closed, so that
    // the opening returns.
    QTimer scaduto;
    scaduto.setSingleShot(true);
    QObject::connect(&scaduto, &QTimer::timeout, [] { ChiudiAperte(); });
    scaduto.start(kAttesaMs);
    percorso->apri();
    const QDeadlineTimer scadenza(kAttesaMs);
    while (!fatto && !scadenza.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    osserva.stop();
    if (!fatto) {
        *motivo = QStringLiteral("la finestra non è comparsa (attesa: %1; messaggi: %2)")
                      .arg(passi.isEmpty() ? caso.controllo : passi.first().attesa,
                           RegistroDialoghi::istanza().testi().join(QStringLiteral(" | ")));
        ChiudiAperte();
    }
    ChiudiAperte();
    QCoreApplication::processEvents();
    return fatto;
}
