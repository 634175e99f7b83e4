// The help: the help file, F1 routed by its modifiers, the context number
// climbing the containers, and the help window on the program's help set.
#include "AiutoHtml.h"
#include "ErroreVb.h"
#include "FinestraAiuto.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QtTest>

namespace {

// What the page hands to the desktop.
class Desktop : public QObject
{
    Q_OBJECT
public:
    // The links the help window handed to the desktop, in order; collegamenti expects it empty or
    // holding exactly the one web or mail link clicked.
    QList<QUrl> aperti;
public slots:
    // Registered by name ("apri") with QDesktopServices::setUrlHandler, so it must stay a slot
    // taking a QUrl under this name.
    void apri(const QUrl &u) { aperti << u; }
};

// A help engine that shows nothing and records each call as "command|path|data"; init installs it
// before every test, so the routing of the HH functions can be compared as plain strings.
class MotoreRegistrato : public MotoreAiuto
{
public:
    QStringList chiamate;
    void Esegui(QWidget *, const QString &percorso, ComandoAiuto comando, const QVariant &dati) override
    {
        // In the expected lists, 1 is what the contents calls give, 2 the index and 15 the context
        // number: HHMostraContesto(nullptr, "g.chm", 43420, "princ") records "1|g.chm>princ|0" and
        // then "15|g.chm>princ|43420".
        chiamate << QStringLiteral("%1|%2|%3").arg(int(comando)).arg(percorso, dati.toString());
    }
};

// The program's own help set, a folder whose path comes from the build; insiemeDelProgramma and
// finestraAiuto open it.
const QString CartellaAiuto = QStringLiteral(VITRAL_AIUTO_DIR);

} // namespace

class TstAiutoHtml : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // One engine for all tests: tests that set the engine to nullptr to reach the real help window
    // get it back from init or from a scope guard.
    MotoreRegistrato motore;

    // QVERIFY inside a helper only returns from the helper: a failed open marks the test failed,
    // but the caller goes on.
    static void scrivi(const QString &file, const QByteArray &testo)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo);
    }
    // A help set with two pages and an image, beside a page outside it and
    // a link inside it that leads out.
    QString creaInsieme()
    {
        // A help set is a folder whose name ends in ".chm"; it is rebuilt on each call, since
        // every data row of fileLetti, collegamenti and aiutoDaFinestraModale calls this on the
        // same temporary folder.
        const QString cartella = crea(QStringLiteral("Letti.chm"), true);
        scrivi(cartella + QStringLiteral("/sommario.htm"), "<html><head><title>S</title></head><body>s</body></html>");
        scrivi(cartella + QStringLiteral("/altra.htm"), "<html><body><a name=\"a\">altra</a></body></html>");
        // Not a real image: fileLetti only compares the bytes read.
        scrivi(cartella + QStringLiteral("/img.png"), "immagine");
        scrivi(dir.filePath(QStringLiteral("fuori.htm")), "fuori");
        // QFile::link fails when the link name already exists, so the link from an earlier row is
        // removed first.
        QFile::remove(cartella + QStringLiteral("/esce.htm"));
        // esce.htm lies inside the set but points to fuori.htm outside it; fileLetti and
        // collegamenti expect it refused like "../fuori.htm".
        QFile::link(dir.filePath(QStringLiteral("fuori.htm")), cartella + QStringLiteral("/esce.htm"));
        QDir().mkpath(cartella + QStringLiteral("/sotto"));
        scrivi(cartella + QStringLiteral("/sotto/pag.htm"), "<html><body>sotto</body></html>");
        return cartella;
    }

    // Makes an empty file, or a folder when asked, under the temporary folder and returns its
    // path; an existing folder is kept, a file opened WriteOnly is emptied.
    QString crea(const QString &nome, bool cartella = false)
    {
        const QString p = dir.filePath(nome);
        if (cartella)
            QDir().mkpath(p);
        else {
            QFile f(p);
            f.open(QIODevice::WriteOnly);
        }
        return p;
    }

private slots:
    // Runs before every test: no recorded calls, the recording engine in place and no help file
    // set, so rows do not see one another's file.
    void init()
    {
        motore.chiamate.clear();
        HHImpostaMotore(&motore);
        HHImpostaFileHelp(QString());
    }
    // The engine is a member and dies with the test object, so its pointer is taken back first.
    void cleanupTestCase() { HHImpostaMotore(nullptr); }

    // Each row sets a help file and gives what HHFileHelp must return: a ".chm" name comes back
    // unchecked even when missing, a ".hlp" becomes the ".chm" beside it only if that exists and
    // is empty otherwise, "ab" gains ".chm", and a relative name is taken from the program's
    // folder.
    void fileHelp_data()
    {
        QTest::addColumn<QString>("impostato");
        QTest::addColumn<QString>("atteso");
        const QString chm = crea(QStringLiteral("Guida.chm"), true);
        crea(QStringLiteral("SoloHlp.hlp"));
        crea(QStringLiteral("ab.chm"));
        const QString app = QCoreApplication::applicationDirPath();
        QTest::newRow("nessuno") << QString() << QString();
        QTest::newRow(".chm: senza controllo") << dir.filePath("Manca.chm") << dir.filePath("Manca.chm");
        QTest::newRow(".CHM maiuscolo") << dir.filePath("Manca.CHM") << dir.filePath("Manca.CHM");
        QTest::newRow(".hlp con il .chm") << dir.filePath("Guida.hlp") << chm;
        QTest::newRow(".hlp senza il .chm") << dir.filePath("SoloHlp.hlp") << QString();
        QTest::newRow("nome corto: .chm aggiunto") << dir.filePath("ab") << dir.filePath("ab.chm");
        QTest::newRow("relativo: dal programma") << "Vitral.chm" << QDir(app).filePath("Vitral.chm");
    }
    void fileHelp()
    {
        QFETCH(QString, impostato);
        QFETCH(QString, atteso);
        HHImpostaFileHelp(impostato);
        QCOMPARE(HHFileHelp(), atteso);
    }

    // The path is built as file, "::/" and topic, then ">" and window; a blank topic adds nothing,
    // and a context call first opens the contents with the same window, then passes the number as
    // its data.
    void percorsi()
    {
        HHMostraSommario(nullptr, QStringLiteral("g.chm"), QStringLiteral("a.htm"), QStringLiteral("princ"));
        HHMostraSommario(nullptr, QStringLiteral("g.chm"), QStringLiteral("   "));
        HHMostraContesto(nullptr, QStringLiteral("g.chm"), 43420, QStringLiteral("princ"));
        HHMostraIndice(nullptr, QStringLiteral("g.chm"));
        // A 254-character index keyword is passed through as the data; the next call shows 255 is
        // one too many.
        HHMostraIndice(nullptr, QStringLiteral("g.chm"), QString(254, u'x'));
        QCOMPARE(motore.chiamate, QStringList({"1|g.chm::/a.htm>princ|0", "1|g.chm|0", "1|g.chm>princ|0",
                                               "15|g.chm>princ|43420", "2|g.chm|0",
                                               "2|g.chm|" + QString(254, u'x')}));
        // The 255-character keyword must throw ErroreVb number 9; QFAIL catches a call that
        // returns instead.
        try {
            HHMostraIndice(nullptr, QStringLiteral("g.chm"), QString(255, u'x'));
            QFAIL("nessun errore");
        } catch (const ErroreVb &e) {
            QCOMPARE(int(e.numero()), 9);
        }
    }

    // The number expected is 1200, the group box around the focused line edit, not the window's
    // 43420: plain F1, Shift+F1 and Ctrl+Shift+F1 open the contents then that context, Ctrl+F1
    // (also with the keypad modifier) the contents alone, Alt+F1 the index; F2, or F1 with no help
    // file, is not handled and calls nothing.
    void tastoF1_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<bool>("conFile");
        QTest::addColumn<QStringList>("chiamate");
        const Qt::KeyboardModifiers nessuno = Qt::NoModifier;
        const QString f = dir.filePath(QStringLiteral("Guida.chm"));
        const QStringList contesto{"1|" + f + "|0", "15|" + f + "|1200"};
        QTest::newRow("F1") << int(Qt::Key_F1) << int(nessuno) << true << contesto;
        QTest::newRow("Maiusc+F1") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << true << contesto;
        QTest::newRow("Ctrl+Maiusc+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier | Qt::ShiftModifier) << true
                                        << contesto;
        QTest::newRow("Ctrl+F1: sommario") << int(Qt::Key_F1) << int(Qt::ControlModifier) << true
                                           << QStringList{"1|" + f + "|0"};
        QTest::newRow("Alt+F1: indice") << int(Qt::Key_F1) << int(Qt::AltModifier) << true
                                        << QStringList{"2|" + f + "|0"};
        QTest::newRow("Ctrl+F1 dal tastierino") << int(Qt::Key_F1) << int(Qt::ControlModifier | Qt::KeypadModifier)
                                                << true << QStringList{"1|" + f + "|0"};
        QTest::newRow("F2") << int(Qt::Key_F2) << int(nessuno) << true << QStringList{};
        QTest::newRow("F1 senza guida") << int(Qt::Key_F1) << int(nessuno) << false << QStringList{};
    }
    // The key is passed by reference: a handled key is set to 0 so the caller's window does not
    // see it, an unhandled one is left as it was.
    void tastoF1()
    {
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        QFETCH(bool, conFile);
        QFETCH(QStringList, chiamate);
        // The folder exists in every row, so only whether it is set as the help file tells the
        // last row apart.
        crea(QStringLiteral("Guida.chm"), true);
        if (conFile)
            HHImpostaFileHelp(dir.filePath(QStringLiteral("Guida.chm")));
        QWidget finestra;
        ImpostaContestoAiuto(&finestra, 43420);
        auto *cornice = new QGroupBox(&finestra);
        ImpostaContestoAiuto(cornice, 1200);
        auto *txt = new QLineEdit(cornice);
        txt->setFocus();
        const int prima = tasto;
        const bool gestito = HHTastoF1(tasto, Qt::KeyboardModifiers(modificatori), &finestra);
        QCOMPARE(gestito, !chiamate.isEmpty());
        QCOMPARE(tasto, gestito ? 0 : prima);
        QCOMPARE(motore.chiamate, chiamate);
    }

    // Whose number F1 opens: the control's, else its nearest container's
    // with one, else the window's.
    void contestoAttivo_data()
    {
        // A number of 0 means none is set; the chain is window, group box, plain widget, line edit
        // with the focus.
        QTest::addColumn<long>("finestra");
        QTest::addColumn<long>("cornice");
        QTest::addColumn<long>("riquadro");
        QTest::addColumn<long>("controllo");
        QTest::addColumn<bool>("fuoco");
        QTest::addColumn<long>("atteso");
        QTest::newRow("il controllo") << 43420L << 1200L << 0L << 55L << true << 55L;
        // The plain widget has no number, so the search climbs past it to the group box's 1200.
        QTest::newRow("la cornice, dal riquadro") << 43420L << 1200L << 0L << 0L << true << 1200L;
        QTest::newRow("il riquadro") << 43420L << 1200L << 7L << 0L << true << 7L;
        QTest::newRow("la finestra") << 43420L << 0L << 0L << 0L << true << 43420L;
        // With no focused control the control's 55 and the frame's 1200 are passed over for the
        // window's number.
        QTest::newRow("nessun fuoco: la finestra") << 43420L << 1200L << 0L << 55L << false << 43420L;
        QTest::newRow("nessun numero") << 0L << 0L << 0L << 0L << true << 0L;
    }
    void contestoAttivo()
    {
        QFETCH(long, finestra);
        QFETCH(long, cornice);
        QFETCH(long, riquadro);
        QFETCH(long, controllo);
        QFETCH(bool, fuoco);
        QFETCH(long, atteso);
        QWidget w;
        if (finestra)
            ImpostaContestoAiuto(&w, finestra);
        auto *c = new QGroupBox(&w);
        // Called even with 0, unlike the others: the row with a frame of 0 shows that a zero
        // number is passed over on the way to the window.
        ImpostaContestoAiuto(c, cornice);
        auto *r = new QWidget(c);
        if (riquadro)
            ImpostaContestoAiuto(r, riquadro);
        auto *txt = new QLineEdit(r);
        ImpostaContestoAiuto(txt, controllo);
        if (fuoco)
            txt->setFocus();
        QCOMPARE(HHContestoAttivo(&w), atteso);
        // Every row expects 0 here, even where the control carries 55.
        QCOMPARE(HHContestoControllo(&w), 0L);
    }

    // The number given by the caller, or the window's without the active
    // control.
    void contestoDalChiamante()
    {
        // Each handled F1 records two calls, the contents and then the context, so entries 1 and 3
        // are the two context calls: 88 from the caller instead of the control's 55, then the
        // window's 43410 when the active control is left out.
        HHImpostaFileHelp(crea(QStringLiteral("Guida.chm"), true));
        QWidget w;
        ImpostaContestoAiuto(&w, 43410);
        auto *txt = new QLineEdit(&w);
        ImpostaContestoAiuto(txt, 55);
        txt->setFocus();
        // Reset because the previous handled F1 set it to 0.
        int tasto = Qt::Key_F1;
        QVERIFY(HHTastoF1(tasto, Qt::NoModifier, &w, true, 88));
        tasto = Qt::Key_F1;
        QVERIFY(HHTastoF1(tasto, Qt::NoModifier, &w, false));
        QCOMPARE(motore.chiamate.value(1), QStringLiteral("15|%1|88").arg(HHFileHelp()));
        QCOMPARE(motore.chiamate.value(3), QStringLiteral("15|%1|43410").arg(HHFileHelp()));
    }

    // A folder may hold ">" or "::/" here: the file stays whole.
    void percorsoAiuto_data()
    {
        // The file ends at the last ".chm" segment that the topic or window markers follow:
        // "/a>b/Vitral.chm>princ" keeps ">" inside the folder name and splits off "princ", while
        // "/a/guida::/p.htm>w" splits even without ".chm".
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("argomento");
        QTest::addColumn<QString>("finestra");
        QTest::newRow("tutto") << "/a/Vitral.chm::/righe.htm>princ" << "/a/Vitral.chm" << "righe.htm" << "princ";
        QTest::newRow("solo il file") << "/a/Vitral.chm" << "/a/Vitral.chm" << "" << "";
        QTest::newRow("argomento in una cartella") << "/a/V.CHM::/sotto/p.htm" << "/a/V.CHM" << "sotto/p.htm" << "";
        QTest::newRow("solo la finestra") << "g.chm>princ" << "g.chm" << "" << "princ";
        QTest::newRow("> in una cartella") << "/a>b/Vitral.chm" << "/a>b/Vitral.chm" << "" << "";
        QTest::newRow("> in una cartella, con finestra") << "/a>b/Vitral.chm>princ" << "/a>b/Vitral.chm" << "" << "princ";
        QTest::newRow(":: in una cartella") << "/a::/b/Vitral.chm::/righe.htm" << "/a::/b/Vitral.chm" << "righe.htm" << "";
        QTest::newRow(".chm> in una cartella") << "/x.chm>y/Vitral.chm" << "/x.chm>y/Vitral.chm" << "" << "";
        QTest::newRow("senza .chm") << "/a/guida::/p.htm>w" << "/a/guida" << "p.htm" << "w";
    }
    void percorsoAiuto()
    {
        QFETCH(QString, percorso);
        QFETCH(QString, file);
        QFETCH(QString, argomento);
        QFETCH(QString, finestra);
        const PercorsoAiuto p = PercorsoAiuto::Da(percorso);
        QCOMPARE(p.file, file);
        QCOMPARE(p.argomento, argomento);
        QCOMPARE(p.finestra, finestra);
    }

    // The help set in a folder whose name holds ">": its topic is shown.
    void insiemeInCartellaStrana()
    {
        // A folder whose name holds ">" and a space; mappa.txt maps number 7 to pagina.htm, whose
        // title "P" appears in the window's title.
        const QString cartella = dir.filePath(QStringLiteral("a>b c/Strana.chm"));
        QVERIFY(QDir().mkpath(cartella));
        scrivi(cartella + QStringLiteral("/sommario.htm"), "<html><head><title>S</title></head><body>s</body></html>");
        scrivi(cartella + QStringLiteral("/pagina.htm"), "<html><head><title>P</title></head><body>p</body></html>");
        scrivi(cartella + QStringLiteral("/mappa.txt"), "7=pagina.htm\n");
        // With no engine the real help window is used; the scope guard puts the recording engine
        // back even when a check below fails and returns early.
        HHImpostaMotore(nullptr);
        const auto ripristina = qScopeGuard([this] { HHImpostaMotore(&motore); });
        HHMostraContesto(nullptr, cartella, 7);
        // One shared help window; the tests that show it close it at their end.
        FinestraAiuto &aiuto = FinestraAiuto::istanza();
        QCOMPARE(aiuto.windowTitle(), QStringLiteral("Guida - P"));
        aiuto.close();
    }

    // The program's help set: every window's number has its topic and no
    // link is broken.
    void insiemeDelProgramma()
    {
        // The numbers are those the program's windows use; 12345 must have no topic.
        const InsiemeAiuto insieme(CartellaAiuto);
        QVERIFY(insieme.valido());
        for (long numero : {32000L, 43410L, 43417L, 43420L, 88L})
            QVERIFY2(!insieme.contesto(numero).isEmpty(), qPrintable(QString::number(numero)));
        QVERIFY(insieme.contesto(12345).isEmpty());
        QVERIFY(!insieme.indice().isEmpty());

        // The first expression takes every href target, the second every anchor name, so a link
        // with a fragment can be checked against the anchors of the page it leads to.
        static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
        static const QRegularExpression ancora(QStringLiteral("name=\"([^\"]+)\""));
        const QStringList pagine = QDir(CartellaAiuto).entryList({QStringLiteral("*.htm")});
        // Guards against an empty or wrong folder passing the loop with nothing to check.
        QVERIFY(pagine.size() >= 8);
        for (const QString &pagina : pagine) {
            QFile f(QDir(CartellaAiuto).filePath(pagina));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(f.readAll());
            QVERIFY2(html.contains(QLatin1String("<title>")), qPrintable(pagina));
            for (auto it = link.globalMatch(html); it.hasNext();) {
                const QString destinazione = it.next().captured(1);
                // An empty URL means the link leads outside the set or to no page of it.
                const QUrl u = insieme.argomento(destinazione);
                QVERIFY2(!u.isEmpty(), qPrintable(pagina + " -> " + destinazione));
                if (u.hasFragment()) {
                    QFile d(u.toLocalFile());
                    QVERIFY(d.open(QIODevice::ReadOnly));
                    QStringList nomi;
                    for (auto a = ancora.globalMatch(QString::fromUtf8(d.readAll())); a.hasNext();)
                        nomi << a.next().captured(1);
                    QVERIFY2(nomi.contains(u.fragment()), qPrintable(pagina + " -> " + destinazione));
                }
            }
        }
    }

    // The set is asked as "prova.CHM" while the folder is "Prova.chm" and its page "Sommario.HTM":
    // names are matched whatever their case.
    void argomentiDellInsieme()
    {
        const QString cartella = crea(QStringLiteral("Prova.chm"), true);
        QFile s(cartella + QStringLiteral("/Sommario.HTM"));
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write("<html><head><title>S</title></head><body>s</body></html>");
        s.close();
        // The file outside exists, so its refusal below is because it lies outside the set, not
        // because it is missing.
        QFile fuori(dir.filePath(QStringLiteral("fuori.htm")));
        QVERIFY(fuori.open(QIODevice::WriteOnly));
        fuori.close();
        const InsiemeAiuto insieme(dir.filePath(QStringLiteral("prova.CHM")));
        QVERIFY(insieme.valido());
        QVERIFY(!insieme.sommario().isEmpty());
        QCOMPARE(insieme.indice(), insieme.sommario()); // no index: the contents
        QVERIFY(insieme.argomento(QStringLiteral("../fuori.htm")).isEmpty());
        QVERIFY(insieme.contesto(1).isEmpty()); // no map
        QVERIFY(!InsiemeAiuto(dir.filePath(QStringLiteral("Nessuna.chm"))).valido());
    }

    // F1 on a window of the program opens its topic in the help window.
    void finestraAiuto()
    {
        // Real help window on the program's set; the widget is named like the export window and
        // carries its number 43420, whose topic is esportazione.htm.
        HHImpostaMotore(nullptr);
        HHImpostaFileHelp(CartellaAiuto);
        QWidget frmTSXml;
        ImpostaContestoAiuto(&frmTSXml, 43420);
        auto *txt = new QLineEdit(&frmTSXml);
        txt->setFocus();
        FinestraAiuto &aiuto = FinestraAiuto::istanza();

        int tasto = Qt::Key_F1;
        QVERIFY(HHTastoF1(tasto, Qt::NoModifier, &frmTSXml));
        QVERIFY(aiuto.isVisible());
        QCOMPARE(aiuto.browser()->source().fileName(), QStringLiteral("esportazione.htm"));
        QVERIFY(aiuto.windowTitle().contains(QStringLiteral("Preparazione file XML")));

        tasto = Qt::Key_F1;
        QVERIFY(HHTastoF1(tasto, Qt::ControlModifier, &frmTSXml));
        QCOMPARE(aiuto.browser()->source().fileName(), QStringLiteral("sommario.htm"));

        tasto = Qt::Key_F1;
        QVERIFY(HHTastoF1(tasto, Qt::AltModifier, &frmTSXml));
        QCOMPARE(aiuto.browser()->source().fileName(), QStringLiteral("indice.htm"));

        // A keyword given to the index is found and selected in the index page.
        HHMostraIndice(&frmTSXml, CartellaAiuto, QStringLiteral("Segnale acustico"));
        QCOMPARE(aiuto.browser()->textCursor().selectedText(), QStringLiteral("Segnale acustico"));

        // A number without a topic leaves the contents.
        ImpostaContestoAiuto(&frmTSXml, 999);
        // Reset before each press, as a handled F1 leaves 0 behind.
        tasto = Qt::Key_F1;
        QVERIFY(HHTastoF1(tasto, Qt::NoModifier, &frmTSXml));
        QCOMPARE(aiuto.browser()->source().fileName(), QStringLiteral("sommario.htm"));

        // A topic may carry a fragment: the page is shown at that anchor.
        HHMostraSommario(&frmTSXml, CartellaAiuto, QStringLiteral("righe.htm#tipi"));
        QCOMPARE(aiuto.browser()->source().fileName(), QStringLiteral("righe.htm"));
        QCOMPARE(aiuto.browser()->source().fragment(), QStringLiteral("tipi"));

        // A set that does not exist shows a message in the browser instead of a page.
        HHMostraSommario(&frmTSXml, dir.filePath(QStringLiteral("Manca.chm")));
        QVERIFY(aiuto.browser()->toPlainText().startsWith(QStringLiteral("Impossibile aprire la guida")));
        aiuto.close();
    }

    // F1 in a modal window (a message, the print choice) opens a help
    // window that takes the mouse and the keys: its links and its "Chiudi"
    // answer, and the window it was opened from is there when it closes.
    void aiutoDaFinestraModale_data()
    {
        // Each row gives the dialog's modality and whether "Chiudi" is pressed with Space or
        // clicked.
        QTest::addColumn<int>("modalita");
        QTest::addColumn<bool>("conTastiera");
        QTest::newRow("finestra non modale") << int(Qt::NonModal) << false;
        QTest::newRow("dialogo modale, mouse") << int(Qt::ApplicationModal) << false;
        QTest::newRow("dialogo modale, tastiera") << int(Qt::ApplicationModal) << true;
        QTest::newRow("modale sulla sua finestra") << int(Qt::WindowModal) << false;
    }
    void aiutoDaFinestraModale()
    {
        QFETCH(int, modalita);
        QFETCH(bool, conTastiera);
        const QString cartella = creaInsieme();
        scrivi(cartella + QStringLiteral("/link.htm"), "<html><body><p><a href=\"altra.htm\">vai</a></p></body></html>");
        // The main window parents the dialog, which the window-modal row needs to block something.
        QWidget principale;
        principale.show();
        QDialog dialogo(&principale);
        dialogo.setWindowModality(Qt::WindowModality(modalita));
        dialogo.show();
        // The dialog is shown and exposed before the help opens, so its modality is already in
        // force.
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        HHImpostaMotore(nullptr);
        HHMostraSommario(&dialogo, cartella, QStringLiteral("link.htm"));
        FinestraAiuto &aiuto = FinestraAiuto::istanza();
        QVERIFY(QTest::qWaitForWindowExposed(&aiuto));

        const QTextCursor vai = aiuto.browser()->document()->find(QStringLiteral("vai"));
        QVERIFY(!vai.isNull());
        // The cursor of a found word sits at its end; 4 pixels left of its rectangle's centre
        // falls on the word's last letter, inside the link.
        const QPoint punto = aiuto.browser()->cursorRect(vai).center() - QPoint(4, 0);
        // Through the window, as the system delivers them: a widget would
        // receive them even from behind a modal window.
        QWindow *finestra = aiuto.windowHandle();
        // Viewport coordinates are mapped to the help window's, since the click goes to its
        // QWindow.
        QTest::mouseClick(finestra, Qt::LeftButton, {}, aiuto.browser()->viewport()->mapTo(&aiuto, punto));
        QCOMPARE(aiuto.browser()->source().fileName(), QStringLiteral("altra.htm"));
        auto *chiudi = aiuto.findChild<QPushButton *>(QStringLiteral("ComChiudi"));
        QVERIFY(chiudi);
        if (conTastiera) {
            chiudi->setFocus();
            // Space presses the focused button, as the keyboard row requires.
            QTest::keyClick(finestra, Qt::Key_Space);
        } else {
            QTest::mouseClick(finestra, Qt::LeftButton, {}, chiudi->mapTo(&aiuto, chiudi->rect().center()));
        }
        // The help window closes and the dialog it was opened from is still shown, in every
        // modality.
        QVERIFY(!aiuto.isVisible());
        QVERIFY(dialogo.isVisible());
    }

    // A page or an image names a file: only the plain files of the set are
    // read.
    void fileLetti_data()
    {
        // "<dir>" stands for the temporary folder and is replaced in fileLetti; only plain files
        // inside the set, matched whatever their case, give bytes, everything else an empty array.
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<QByteArray>("letto");
        QTest::newRow("pagina dell'insieme") << "altra.htm" << QByteArray("<html><body><a name=\"a\">altra</a></body></html>");
        QTest::newRow("immagine, nome in maiuscolo") << "IMG.png" << QByteArray("immagine");
        QTest::newRow("fuori, con ..") << "../fuori.htm" << QByteArray();
        QTest::newRow("fuori, assoluto") << "<dir>/fuori.htm" << QByteArray();
        QTest::newRow("fuori, come file://") << "file://<dir>/fuori.htm" << QByteArray();
        QTest::newRow("collegamento che esce") << "esce.htm" << QByteArray();
        QTest::newRow("file di sistema") << "file:///etc/passwd" << QByteArray();
        QTest::newRow("dispositivo senza fine") << "/dev/zero" << QByteArray();
        QTest::newRow("cartella") << "sotto" << QByteArray();
        QTest::newRow("in una cartella, nomi in maiuscolo") << "SOTTO/PAG.htm" << QByteArray("<html><body>sotto</body></html>");
        QTest::newRow("in una cartella, file://") << "file://<dir>/Letti.chm/Sotto/pag.htm" << QByteArray("<html><body>sotto</body></html>");
        QTest::newRow("dalla rete") << "http://example.com/img.png" << QByteArray();
    }
    void fileLetti()
    {
        QFETCH(QString, indirizzo);
        QFETCH(QByteArray, letto);
        const QString cartella = creaInsieme();
        HHImpostaMotore(nullptr);
        HHMostraSommario(nullptr, cartella);
        FinestraAiuto &aiuto = FinestraAiuto::istanza();
        QCOMPARE(aiuto.browser()->source().fileName(), QStringLiteral("sommario.htm"));
        indirizzo.replace(QStringLiteral("<dir>"), dir.path());
        // The resource is asked for directly, so the check is on the bytes the browser would get,
        // with no drawing involved.
        const QVariant dati = aiuto.browser()->loadResource(QTextDocument::ImageResource, QUrl(indirizzo));
        QCOMPARE(dati.toByteArray(), letto);
        aiuto.close();
    }

    // A click on a link: a page of the set is shown, a web or mail link goes
    // to the desktop, any other link leads nowhere.
    void collegamenti_data()
    {
        // Columns: the link written in link.htm, the page shown after the click (link.htm when the
        // click leads nowhere) and the URL the desktop must receive, empty for none.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("alDesktop");
        QTest::newRow("pagina dell'insieme") << "altra.htm" << "altra.htm" << "";
        QTest::newRow("ancora dell'insieme") << "altra.htm#a" << "altra.htm" << "";
        QTest::newRow("in una cartella, nome in maiuscolo") << "Sotto/pag.htm" << "pag.htm" << "";
        QTest::newRow("fuori, con ..") << "../fuori.htm" << "link.htm" << "";
        QTest::newRow("collegamento che esce") << "esce.htm" << "link.htm" << "";
        QTest::newRow("file di sistema") << "file:///etc/passwd" << "link.htm" << "";
        QTest::newRow("web") << "https://example.com/a" << "link.htm" << "https://example.com/a";
        QTest::newRow("posta") << "mailto:ufficio@example.com" << "link.htm" << "mailto:ufficio@example.com";
        QTest::newRow("condivisione") << "smb://server/programma.exe" << "link.htm" << "";
        QTest::newRow("altro programma") << "vitral-prova:esegui" << "link.htm" << "";
    }
    void collegamenti()
    {
        QFETCH(QString, link);
        QFETCH(QString, pagina);
        QFETCH(QString, alDesktop);
        const QString cartella = creaInsieme();
        // The page holds a single link, with the word "vai" as its text.
        scrivi(cartella + QStringLiteral("/link.htm"), "<html><body><p><a href=\"" + link.toUtf8() + "\">vai</a></p></body></html>");
        Desktop desktop;
        // Every scheme in the rows is sent to the recorder, so any hand-off is seen here instead
        // of reaching the real desktop; only the web and mail rows expect one.
        const QStringList schemi{QStringLiteral("http"),  QStringLiteral("https"), QStringLiteral("mailto"),
                                 QStringLiteral("file"),  QStringLiteral("smb"),   QStringLiteral("vitral-prova")};
        for (const QString &s : schemi)
            QDesktopServices::setUrlHandler(s, &desktop, "apri");
        // Handlers are removed even when a check fails, so later rows and tests start without
        // them.
        const auto via = qScopeGuard([&schemi] {
            for (const QString &s : schemi)
                QDesktopServices::unsetUrlHandler(s);
        });
        HHImpostaMotore(nullptr);
        HHMostraSommario(nullptr, cartella, QStringLiteral("link.htm"));
        FinestraAiuto &aiuto = FinestraAiuto::istanza();
        // link.htm keeps its name while its content changes from row to row, so it is read again
        // from disk.
        aiuto.browser()->reload();
        QVERIFY(QTest::qWaitForWindowExposed(&aiuto));

        const QTextCursor vai = aiuto.browser()->document()->find(QStringLiteral("vai"));
        QVERIFY(!vai.isNull());
        const QPoint punto = aiuto.browser()->cursorRect(vai).center() - QPoint(4, 0);
        // No modal window here, so the click goes straight to the viewport.
        QTest::mouseClick(aiuto.browser()->viewport(), Qt::LeftButton, {}, punto);
        QCOMPARE(aiuto.browser()->source().fileName(), pagina);
        QCOMPARE(desktop.aperti, alDesktop.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(alDesktop)});
        aiuto.close();
    }
};

QTEST_MAIN(TstAiutoHtml)
#include "tst_aiutohtml.moc"
