// The printers of a private CUPS scheduler: its queues and their ports, the
// default (one naming a queue the server lacks, one with a comma in its
// name), choosing a queue (one with accents in its name), a queue that is
// missing or refuses the job, the user's default left as it was; the list
// printed to a raw queue in both orientations with visible or all columns,
// read back from what the queue received; trays and paper as job options,
// a paper the queue lacks, a queue without a default paper; the
// fixed-length form as a raw job, with control codes in its data; a job
// accepted and then failed, a paused queue, why a job waits or failed, a
// job whose server died or froze; a document cut while written; one print
// through cups-pdf.

#include "AmbienteProvvisorio.h"
#include "CodaCups.h"
#include "ErroreVb.h"
#include "FonteProva.h"
#include "FrmComlinStampa.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "NordaUtilStampe.h"
#include "NumeroErrore.h"
#include "RegistroDialoghi.h"
#include "ServerCups.h"
#include "SistemaStampanti.h"
#include "StampaLista.h"
#include "SupportoStampa.h"

#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cups/ipp.h>

#include <csignal>
#include <sys/resource.h>


using namespace SupportoStampa;

class TestCups : public QObject
{
    Q_OBJECT

private:
    // The scheduler every test prints to; its queues are created once in initTestCase and live for
    // the whole run.
    ServerCups m_server;
    // Registered as the program module in initTestCase and unregistered in cleanupTestCase.
    ModuloStampaProva m_modulo;
    // Holds every file the tests write: PDFs received from queues, fixed-form output, the raw job
    // sources, and the non-folder used as TMPDIR.
    QTemporaryDir m_dir;
    // Empty when the cups-pdf queue could be created; otherwise the server's reason, which cupsPdf
    // shows when it skips.
    QString m_pdfNonDisponibile;
    // What lpstat -d printed at start, or after predefinita set a default; cleanupTestCase
    // requires the same text at the end, so no test may change the user's default.
    QString m_predefinitaUtente;

    // Asks the private server for its default destination; the raw command output is only ever
    // compared as text, before against after.
    QString Predefinita() { return m_server.Comando(QStringLiteral("lpstat"), {QStringLiteral("-d")}); }

    // A print of the list to the raw queue: what the queue received.
    QByteArray StampaSuGrezza(const FonteRighe &fonte, int orientamento, const QString &colonne, OpzioniStampa &opzioni)
    {
        // Counts the jobs the queue has received so far, so that job prima + 1 is the one this
        // print produces.
        const int prima = m_server.LavoriRicevuti();
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        // The print reads its options through this pointer; the caller's OpzioniStampa must
        // outlive the call.
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font(QStringLiteral("Arial"), 10);
        stampa.AvviaStampa(font, orientamento, colonne);
        // Returns the bytes of the next received job, that is, what this print sent.
        return m_server.LavoroRicevuto(prima + 1);
    }
    // Writes bytes under m_dir and returns the path, so pdfinfo and pdftotext can read them; the
    // QFile closes and flushes when it goes out of scope at return.
    QString Salva(const QByteArray &byte, const QString &nome)
    {
        QFile f(m_dir.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(byte);
        return f.fileName();
    }

    // Prints the rows of `stampa` on `coda` with paper number `carta`; the
    // job's number.
    int StampaSuCarta(StampaLista &stampa, OpzioniStampa &opzioni, const QString &coda, int carta)
    {
        // The queue and paper go into the caller's options, so after the call the test can still
        // read the warnings the print left in stampa.
        opzioni.osNomeStampante = coda;
        opzioni.setOvOpzione(QStringLiteral("NumTipoCarta"), 12, carta);
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font;
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        // The server's highest job number is taken as this print's job; the caller reads its
        // attributes and waits for it.
        return m_server.UltimoLavoro();
    }

private slots:
    // Order matters: the fake menu and the dialog registry must exist before any print code runs,
    // and the queues must exist before the default is read and the printer reset.
    void initTestCase()
    {
        goMenuClient = new MenuFinto(this);
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
        // Without poppler-utils the PDFs the queues receive cannot be checked, so the whole case
        // is skipped.
        if (!StrumentiPdf())
            QSKIP("pdfinfo e pdftotext mancanti (pacchetto poppler-utils)");
        VITRAL_CUPS(m_server);
        QString motivo;
        // The three queues every later test relies on; failing to create any of them stops the run
        // with the server's reason.
        QVERIFY2(m_server.CodaGrezza(QStringLiteral("Grezza"), &motivo), qPrintable(motivo));
        QVERIFY2(m_server.CodaCassetti(QStringLiteral("Cassetti"), &motivo), qPrintable(motivo));
        QVERIFY2(m_server.CodaRotta(QStringLiteral("Rotta"), &motivo), qPrintable(motivo));
        // cups-pdf is optional: its failure is only recorded, and cupsPdf alone skips.
        if (!m_server.CodaPdf(QStringLiteral("VitralPdf"), &motivo))
            m_pdfNonDisponibile = motivo;
        // Read after the queues exist, so the comparison in cleanupTestCase covers only what the
        // tests themselves change.
        m_predefinitaUtente = Predefinita();
        AzzeraPrinter();
    }

    void cleanupTestCase()
    {
        // Unregisters the module before the member it points to is destroyed.
        RegistraModuloProgramma(nullptr);
        if (!m_predefinitaUtente.isEmpty())
            QCOMPARE(Predefinita(), m_predefinitaUtente);
        // Choosing a printer for this program must not leave an lpoptions file in the server's
        // home, which would change the user's default.
        QVERIFY(!QFileInfo::exists(m_server.Cartella() + QStringLiteral("/home/.cups/lpoptions")));
    }

    void init()
    {
        // Each test starts with no recorded dialogs, no pending printer change and the printer
        // reset, so it inherits nothing from the previous test.
        RegistroDialoghi::istanza().azzera();
        gbStampanteCambiata = 0;
        AzzeraPrinter();
    }

    // Queue names and their device URIs as the printer list and the port lookups report them.
    void codeEPorte()
    {
        SistemaCups cups;
        const QStringList chiavi = cups.ChiaviPorte();
        QVERIFY(chiavi.contains(QStringLiteral("Grezza")));
        QVERIFY(chiavi.contains(QStringLiteral("Cassetti")));
        const QString uriGrezza = CodaCups::Porta(QStringLiteral("Grezza"));
        QVERIFY(uriGrezza.startsWith(QStringLiteral("socket://127.0.0.1:")));
        // The lookup ignores case ("grezza" finds Grezza) and the value is "CUPS,", the socket
        // URI, then ",15,45"; an unknown queue gives an empty string.
        QCOMPARE(cups.ValorePorte(QStringLiteral("grezza")), QStringLiteral("CUPS,") + uriGrezza + QStringLiteral(",15,45"));
        QCOMPARE(cups.ValorePorte(QStringLiteral("Inesistente")), QString());
        QCOMPARE(CodaCups::Porta(QStringLiteral("Cassetti")), QStringLiteral("file://") + m_server.UscitaCassetti(QStringLiteral("Cassetti")));

        ImpostaSistemaStampanti(&cups);
        QStringList nomi, porte;
        // Names and ports come back as parallel lists: the port at a name's index is that queue's
        // URI.
        ElencoStampanti(nomi, porte);
        const qsizetype i = nomi.indexOf(QStringLiteral("Grezza"));
        QVERIFY(i >= 0);
        QCOMPARE(porte.value(i), uriGrezza);
        QString driver;
        // Lookup by name ignores case as well, and reports the driver as "CUPS".
        QCOMPARE(PortaStampante(QStringLiteral("GREZZA"), driver), uriGrezza);
        QCOMPARE(driver, QStringLiteral("CUPS"));
        bool inCollezione = false;
        for (const Stampante &s : cups.Stampanti())
            inCollezione |= s.DeviceName == u"Cassetti" && s.Port.startsWith(QStringLiteral("file://")) && s.PaperSize == 9;
        QVERIFY(inCollezione);
        // Cleared before the local SistemaCups goes out of scope, so no global keeps pointing at
        // it.
        ImpostaSistemaStampanti(nullptr);
    }

    void predefinita()
    {
        SistemaCups cups;
        ImpostaSistemaStampanti(&cups);
        QString nome, mancante, porta;
        // Before any default is set the server reports none: an empty Device, no printer, and all
        // three outputs left empty.
        QCOMPARE(cups.Device(), QString());
        QVERIFY(!LeggiStampanteDef(nome, mancante, porta));
        QVERIFY(nome.isEmpty() && mancante.isEmpty() && porta.isEmpty());

        QString motivo;
        // Makes Grezza the server's default; an empty output means the command failed and motivo
        // says why.
        QVERIFY2(!m_server.Comando(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Grezza")}, &motivo).isEmpty(),
                 qPrintable(motivo));
        // The default changed on purpose here, so cleanupTestCase must compare against the new
        // value.
        m_predefinitaUtente = Predefinita();
        const std::optional<Stampante> s = LeggiStampanteDef(nome, mancante, porta);
        QVERIFY(s);
        QCOMPARE(nome, QStringLiteral("Grezza"));
        QCOMPARE(porta, CodaCups::Porta(QStringLiteral("Grezza")));
        // After the reset, the current printer is taken from the default just set.
        AzzeraPrinter();
        QCOMPARE(Printer().DeviceName, QStringLiteral("Grezza"));
        ImpostaSistemaStampanti(nullptr);
    }

    // A default the user chose that names a queue the server lacks is
    // reported as the missing default, not as no default at all.
    void predefinitaMancante_data()
    {
        // The two environment variables that name a user's default; each row sets one to a queue
        // the server lacks.
        QTest::addColumn<QByteArray>("variabile");
        QTest::newRow("LPDEST") << QByteArray("LPDEST");
        QTest::newRow("PRINTER") << QByteArray("PRINTER");
    }
    void predefinitaMancante()
    {
        QFETCH(QByteArray, variabile);
        SistemaCups cups;
        ImpostaSistemaStampanti(&cups);
        // A null QByteArray means the variable was unset, as opposed to set and empty, so it can
        // be put back exactly as it was.
        const QByteArray prima = qgetenv(variabile.constData());
        qputenv(variabile.constData(), "Sparita");
        QString nome, mancante, porta;
        // Both reads happen while the variable is set; it is restored before any assertion, so a
        // failing check cannot leave it set for later tests.
        const QString device = cups.Device();
        const bool trovata = LeggiStampanteDef(nome, mancante, porta).has_value();
        if (prima.isNull())
            qunsetenv(variabile.constData());
        else
            qputenv(variabile.constData(), prima);
        ImpostaSistemaStampanti(nullptr);
        // The missing queue still heads the Device string, with the CUPS driver and an empty port.
        QCOMPARE(device, QStringLiteral("Sparita,CUPS,"));
        QVERIFY(!trovata);
        QVERIFY(nome.isEmpty());
        // The name from the environment comes back as the missing default, while nome stays empty.
        QCOMPARE(mancante, QStringLiteral("Sparita"));
    }

    void sceltaDellaCodaPerQuestoProgramma()
    {
        SistemaCups cups;
        ImpostaSistemaStampanti(&cups);
        const QString prima = Predefinita();
        OpzioniStampa opzioni;
        // Lower case on purpose: the choice must resolve to the queue's real name, Cassetti.
        opzioni.osNomeStampante = QStringLiteral("cassetti");
        QVERIFY(ApplicaStampanteOpz(opzioni, true));
        QCOMPARE(Printer().DeviceName, QStringLiteral("Cassetti"));
        // A successful choice sets the global change flag to 1; init resets it before each test.
        QCOMPARE(gbStampanteCambiata, 1);
        // Checking an existing queue ignores case; checking a missing one fails and records the
        // message about Mancante as the first dialog text.
        QVERIFY(VerificaStampante(QStringLiteral("GREZZA"), true, {}));
        QVERIFY(!VerificaStampante(QStringLiteral("Mancante"), true, {}));
        QCOMPARE(RegistroDialoghi::istanza().testi().value(0),
                 QStringLiteral("Impossibile impostare la stampante predefinita\r\nLa stampa verrà fatta su Cassetti\r\n"
                                "per stampare su Mancante uscire dal programma e rientrare"));
        // The program's own default changes; the user's and the server's do not.
        QVERIFY(ImpostaStampanteWindows(QStringLiteral("Cassetti")));
        QVERIFY(cups.Device().startsWith(QStringLiteral("Cassetti,CUPS,file://")));
        QCOMPARE(Predefinita(), prima);
        ImpostaSistemaStampanti(nullptr);
    }

    void listaSuCodaGrezza_data()
    {
        // Orientation 1 is portrait and 2 landscape, as the pages' shape checked below confirms;
        // "V" prints the visible columns, "T" all of them.
        QTest::addColumn<int>("orientamento");
        QTest::addColumn<QString>("colonne");
        QTest::newRow("verticale, visibili") << 1 << "V";
        QTest::newRow("verticale, tutte") << 1 << "T";
        QTest::newRow("orizzontale, visibili") << 2 << "V";
        QTest::newRow("orizzontale, tutte") << 2 << "T";
    }
    void listaSuCodaGrezza()
    {
        QFETCH(int, orientamento);
        QFETCH(QString, colonne);
        // 150 rows are enough for at least three A4 pages in either orientation.
        FonteProva fonte(150);
        OpzioniStampa opzioni;
        opzioni.osNomeStampante = QStringLiteral("Grezza");
        const QByteArray ricevuto = StampaSuGrezza(fonte, orientamento, colonne, opzioni);
        // The raw queue passes the program's document through unchanged, so it must be a complete
        // PDF from "%PDF-" to "%%EOF".
        QVERIFY2(ricevuto.startsWith("%PDF-"), "la coda non ha ricevuto il PDF");
        QVERIFY(ricevuto.trimmed().endsWith("%%EOF"));
        const QString file = Salva(ricevuto, QStringLiteral("grezza.pdf"));
        const InfoPdf info = Info(file);
        QCOMPARE(info.formato, QStringLiteral("A4"));
        QCOMPARE(info.orizzontale(), orientamento == 2);
        QVERIFY(info.pagine >= 3);
        const QString testo = Testo(file);
        // Column titles, the last row, its total and the last page's number must all appear in the
        // extracted text.
        for (const QString &t : {QStringLiteral("Anno"), QStringLiteral("Num. Rif."), QStringLiteral("Data doc."),
                                 QStringLiteral("Totale"), QStringLiteral("Cliente 150"), QStringLiteral("150.000,50"),
                                 QStringLiteral("Pag. %1").arg(info.pagine)})
            QVERIFY2(testo.contains(t), qPrintable(t));
        // The hidden column's text appears only when all columns are printed.
        QCOMPARE(testo.contains(QStringLiteral("Nascosta")), colonne == u"T");
        // Counts whole-word "Cliente" plus digits matches in the extracted text; the expected
        // count is 149.
        QCOMPARE(testo.count(QRegularExpression(QStringLiteral("\\bCliente \\d+\\b"))), 149);
    }

    // A queue whose name has accented letters and punctuation CUPS allows.
    void codaConNomeAccentato()
    {
        const QString coda = QStringLiteral("Ufficiò-è_1.2");
        QString motivo;
        // Created per test, so the queue's name exercises quoting and encoding on the way to the
        // server.
        QVERIFY2(m_server.CodaGrezza(coda, &motivo), qPrintable(motivo));
        FonteProva fonte(5);
        OpzioniStampa opzioni;
        opzioni.osNomeStampante = coda;
        const QByteArray ricevuto = StampaSuGrezza(fonte, 1, QStringLiteral("V"), opzioni);
        QVERIFY2(ricevuto.startsWith("%PDF-"), "la coda non ha ricevuto il PDF");
        // Same options, now on the fixed-length form sent raw: the queue is named in upper case,
        // so matching must ignore case on accented letters too.
        opzioni.oiStaVid = OpzioniStampa::SuFissa;
        opzioni.obFisStampante = true;
        opzioni.osFisFileName = coda.toUpper();
        // A raw fixed-form job is plain text starting with the title, not a PDF.
        QVERIFY(StampaSuGrezza(fonte, 1, QStringLiteral("V"), opzioni).startsWith("Lista documenti"));
    }

    // The user's default is a queue whose name has a comma (CUPS allows it),
    // beside a queue named as its first word: the list print with no
    // printer chosen goes to the default, not to the other queue.
    void predefinitaConVirgola_data()
    {
        QTest::addColumn<QString>("coda");
        QTest::addColumn<QString>("altra");
        QTest::newRow("virgola") << QStringLiteral("Ufficio,piano2") << QStringLiteral("Ufficio");
        // "Contabilità," is 12 characters but 13 UTF-8 bytes, since à takes two; with 114 x's the
        // name is exactly 127 bytes.
        const QString lunga = QStringLiteral("Contabilità,") + QString(114, u'x');
        QTest::newRow("accenti, 127 caratteri") << lunga << QStringLiteral("Contabilità");
    }
    void predefinitaConVirgola()
    {
        QFETCH(QString, coda);
        QFETCH(QString, altra);
        // Both rows must stay within 127 UTF-8 bytes, the limit these names are built against.
        QCOMPARE(coda.toUtf8().size() <= 127, true);
        QString motivo;
        // The queue named as the first word is created first, so a split at the comma would find a
        // real queue and print there.
        QVERIFY2(m_server.CodaGrezza(altra, &motivo), qPrintable(motivo));
        QVERIFY2(m_server.CodaGrezza(coda, &motivo), qPrintable(motivo));
        const QByteArray prima = qgetenv("LPDEST");
        // The default comes from LPDEST, set to the full name with its comma.
        qputenv("LPDEST", coda.toUtf8());
        SistemaCups cups;
        ImpostaSistemaStampanti(&cups);
        AzzeraPrinter();
        // Read before printing: the program's current printer must be the whole name.
        const QString corrente = Printer().DeviceName;

        FonteProva fonte(4);
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        FrmComlinStampa *finestra = FrmComlinStampaIstanza();
        finestra->setOgComlin(&stampa);
        // No queue in the options, so the window's print must fall back to the current printer.
        finestra->OpzStampa().osNomeStampante.clear();
        finestra->OptOrientamento[1]->setChecked(true);
        // If the highest job number does not grow, no job was sent; the assertion reports the
        // dialog texts to show why.
        const int lavoroPrima = m_server.UltimoLavoro();
        finestra->CmdStampa->click();
        finestra->close();
        const int lavoro = m_server.UltimoLavoro();
        QString uri;
        // The job's printer URI ends with the percent-encoded queue name; its last path segment,
        // decoded, tells which queue got the job.
        for (const QString &a : m_server.AttributiLavoro(lavoro))
            if (a.startsWith(QStringLiteral("job-printer-uri=")))
                uri = QUrl::fromPercentEncoding(a.section(u'/', -1).toUtf8());
        // Waits only when a job was actually sent, before the queues are deleted.
        if (lavoro > lavoroPrima)
            m_server.AttendiLavoro(lavoro);

        // Everything is restored and both queues removed before the assertions, so a failure
        // leaves no environment variable or queue behind.
        ImpostaSistemaStampanti(nullptr);
        if (prima.isNull())
            qunsetenv("LPDEST");
        else
            qputenv("LPDEST", prima);
        m_server.Comando(QStringLiteral("lpadmin"), {QStringLiteral("-x"), coda});
        m_server.Comando(QStringLiteral("lpadmin"), {QStringLiteral("-x"), altra});
        AzzeraPrinter();
        QCOMPARE(corrente, coda);
        QVERIFY2(lavoro > lavoroPrima, qPrintable(RegistroDialoghi::istanza().testi().join(u'|')));
        QCOMPARE(uri, coda);
    }

    void dallaFinestraDiStampa()
    {
        // The list-print window prints to the queue the options name.
        FonteProva fonte(20);
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        FrmComlinStampa *finestra = FrmComlinStampaIstanza();
        finestra->setOgComlin(&stampa);
        finestra->OpzStampa().osNomeStampante = QStringLiteral("Grezza");
        // The radio button at index 0 is checked; the check on the received PDF below expects
        // landscape pages from it.
        finestra->OptOrientamento[0]->setChecked(true);
        const int prima = m_server.LavoriRicevuti();
        finestra->CmdStampa->click();
        // Once the window has printed it lets go of the print object and no print is left active.
        QVERIFY(!finestra->ogComlin);
        QCOMPARE(giStampaAttiva, 0);
        // Reads the job received after the click: the raw queue got the window's PDF.
        const QString file = Salva(m_server.LavoroRicevuto(prima + 1), QStringLiteral("finestra.pdf"));
        QVERIFY(Info(file).orizzontale());
        QVERIFY(Testo(file).contains(QStringLiteral("Cliente 20")));
        // A print that worked shows no dialog; if one was shown, its text is in the failure
        // message.
        QVERIFY2(RegistroDialoghi::istanza().testi().isEmpty(), qPrintable(RegistroDialoghi::istanza().testi().join(u'|')));
        finestra->close();
    }

    void cassettiECarta()
    {
        // The trays the Cassetti queue offers, each as its number and CUPS keyword.
        const QList<CodaCups::Cassetto> cassetti = CodaCups::Cassetti(QStringLiteral("Cassetti"));
        QStringList numeri;
        for (const CodaCups::Cassetto &c : cassetti)
            numeri.append(QStringLiteral("%1:%2").arg(c.numero).arg(c.chiave));
        QVERIFY2(numeri.contains(QStringLiteral("7:auto")), qPrintable(numeri.join(u' ')));
        QVERIFY2(numeri.contains(QStringLiteral("1:top")), qPrintable(numeri.join(u' ')));
        QVERIFY2(numeri.contains(QStringLiteral("2:bottom")), qPrintable(numeri.join(u' ')));
        QVERIFY2(numeri.contains(QStringLiteral("4:manual")), qPrintable(numeri.join(u' ')));
        // Exactly five trays: the four named above plus one numbered above 256.
        QCOMPARE(cassetti.size(), 5);
        QVERIFY(cassetti.last().numero > 256);

        FonteProva fonte(5);
        OpzioniStampa opzioni;
        opzioni.osNomeStampante = QStringLiteral("Cassetti");
        // Tray 2 and paper 11 together: the tray goes as media-source=bottom and the paper as its
        // size, x-dimension 14800, which is 148 mm in IPP's hundredths of a millimetre.
        opzioni.setOvOpzione(QStringLiteral("NumCassetto"), 12, 2);
        opzioni.setOvOpzione(QStringLiteral("NumTipoCarta"), 12, 11); // A5
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font(QStringLiteral("Arial"), 10);
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        int lavoro = m_server.UltimoLavoro();
        QString attributi = m_server.AttributiLavoro(lavoro).join(u'\n');
        QVERIFY2(attributi.contains(QStringLiteral("media-source=bottom")), qPrintable(attributi));
        QVERIFY2(attributi.contains(QStringLiteral("x-dimension=14800")), qPrintable(attributi));
        // Each job is waited for, so the next job's attributes are read from its own job.
        QVERIFY(m_server.AttendiLavoro(lavoro));

        // Paper alone goes as "media".
        opzioni.setOvOpzione(QStringLiteral("NumCassetto"), 12, 0);
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        lavoro = m_server.UltimoLavoro();
        attributi = m_server.AttributiLavoro(lavoro).join(u'\n');
        QVERIFY2(attributi.contains(QStringLiteral("media=iso_a5_148x210mm")), qPrintable(attributi));
        QVERIFY(m_server.AttendiLavoro(lavoro));
    }

    void codaMancanteORifiutata()
    {
        FonteProva fonte(3);
        OpzioniStampa opzioni;
        opzioni.osNomeStampante = QStringLiteral("Inesistente");
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font;
        // NumeroErrore runs the print and returns the error number it raised: a queue the server
        // lacks gives 482.
        QCOMPARE(NumeroErrore([&] { stampa.AvviaStampa(font, 1, QStringLiteral("V")); }), 482L);

        // A queue that does not accept jobs: the refusal is an error, not a
        // print reported as done.
        QString motivo;
        // cupsreject keeps the queue but makes it refuse new jobs.
        QVERIFY2(!m_server.Comando(QStringLiteral("cupsreject"), {QStringLiteral("Cassetti")}, &motivo).isEmpty(),
                 qPrintable(motivo));
        opzioni.osNomeStampante = QStringLiteral("Cassetti");
        try {
            stampa.AvviaStampa(font, 1, QStringLiteral("V"));
            QFAIL("la stampa rifiutata non ha dato errore");
        } catch (const ErroreVb &e) {
            // The refusal raises the same number 482, with the queue's name and the reason in the
            // operator's words.
            QCOMPARE(e.numero(), 482L);
            QCOMPARE(e.descrizione(),
                     QStringLiteral("La stampante Cassetti non ha accettato la stampa: la coda non accetta nuove stampe"));
        }
        // Re-enables Cassetti for the tests that follow.
        m_server.Comando(QStringLiteral("cupsaccept"), {QStringLiteral("Cassetti")});
    }

    // The server's refusals in the operator's words; its own (English) text
    // only for a status without words here.
    void motivoRifiuto_data()
    {
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        // Each status is an IPP code from cups/ipp.h, with English text of the kind the server
        // sends.
        QTest::newRow("coda ferma") << int(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
                                    << "Destination \"X\" is not accepting jobs." << "la coda non accetta nuove stampe";
        QTest::newRow("coda tolta") << int(IPP_STATUS_ERROR_NOT_FOUND) << "The printer or class does not exist."
                                    << "la coda non c'è più nel servizio di stampa";
        QTest::newRow("non autorizzato") << int(IPP_STATUS_ERROR_NOT_AUTHORIZED) << "Forbidden"
                                         << "l'utente non è autorizzato a stampare su questa coda";
        QTest::newRow("servizio spento") << int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) << "Connection refused"
                                         << "il servizio di stampa (CUPS) non risponde";
        // With no known words for the status, the server's text goes in parentheses, trimmed of
        // the spaces around it.
        QTest::newRow("altro con testo") << int(IPP_STATUS_ERROR_INTERNAL) << " Internal error "
                                         << "errore del servizio di stampa (Internal error)";
        // With no text either, the status appears as four hex digits: IPP_STATUS_ERROR_INTERNAL
        // shows as 0x0500.
        QTest::newRow("altro senza testo") << int(IPP_STATUS_ERROR_INTERNAL) << "" << "errore 0x0500 del servizio di stampa";
    }
    void motivoRifiuto()
    {
        QFETCH(int, stato);
        QFETCH(QString, testo);
        QTEST(CodaCups::MotivoRifiuto(stato, testo), "atteso");
    }

    // A range that starts past the last page sends no job, and the operator
    // is told so instead of waiting for sheets.
    void intervalloOltreLaFine()
    {
        FonteProva fonte(3);
        OpzioniStampa opzioni;
        opzioni.osNomeStampante = QStringLiteral("Cassetti");
        // Five rows make a single page, so a range starting at page 5 is past the end.
        opzioni.setOvOpzione(QStringLiteral("PaginaDa"), 12, 5);
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        const int prima = m_server.UltimoLavoro();
        QFont font;
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        // No job reached the server, and exactly one warning names both numbers.
        QCOMPARE(m_server.UltimoLavoro(), prima);
        QCOMPARE(stampa.ogSta()->osAvvisi,
                 QStringList{QStringLiteral("Nessuna pagina stampata: l'intervallo richiesto inizia dalla pagina 5, "
                                            "ma la stampa ne ha 1.")});

        // Within the range, the job goes and nothing is told.
        opzioni.setOvOpzione(QStringLiteral("PaginaDa"), 12, 1);
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        const int lavoro = m_server.UltimoLavoro();
        // From page 1 a job is sent and the warnings from the previous run are gone.
        QVERIFY(lavoro != prima);
        QVERIFY(stampa.ogSta()->osAvvisi.isEmpty());
        QVERIFY(m_server.AttendiLavoro(lavoro));
    }

    // A job the queue accepted and its filter then stopped is a failed
    // print, and the stopped job is cancelled, so that it cannot print later.
    void lavoroAccettatoEPoiFallito()
    {
        FonteProva fonte(5);
        OpzioniStampa opzioni;
        // Rotta is the queue created with a filter that fails, so the server accepts the job and
        // then stops it.
        opzioni.osNomeStampante = QStringLiteral("Rotta");
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font;
        const int prima = m_server.UltimoLavoro();
        try {
            stampa.AvviaStampa(font, 1, QStringLiteral("V"));
            QFAIL("la stampa fallita è stata data per riuscita");
        } catch (const ErroreVb &e) {
            // Error 482 again, with a description saying the filter failed rather than that the
            // queue refused the job.
            QCOMPARE(e.numero(), 482L);
            QCOMPARE(e.descrizione(), QStringLiteral("La stampa sulla stampante Rotta non è riuscita: il filtro che "
                                                     "prepara il documento per la stampante ha dato errore"));
        }
        const int lavoro = m_server.UltimoLavoro();
        // A job was created, so the failure came after the server had accepted it.
        QVERIFY(lavoro > prima);
        const QStringList attributi = m_server.AttributiLavoro(lavoro);
        // The stopped job must have been cancelled, not left held or stopped in the queue.
        QVERIFY2(attributi.contains(QStringLiteral("job-state=canceled")), qPrintable(attributi.join(u'\n')));
    }

    // Why a job waits or failed, as the operator reads it: not the
    // server's keywords or English.
    void motivoDelLavoro_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("fase");
        QTest::addColumn<QString>("motivo");
        // Each row names the case, the expected phase and the expected reason as the operator
        // reads it.
        QTest::newRow("trattenuto") << "trattenuto" << int(CodaCups::StatoLavoro::InAttesa) << "trattenuta in coda";
        QTest::newRow("coda in pausa") << "pausa" << int(CodaCups::StatoLavoro::InAttesa) << "in pausa";
        QTest::newRow("annullato") << "annullato" << int(CodaCups::StatoLavoro::Fallito) << "annullata";
    }
    void motivoDelLavoro()
    {
        QFETCH(QString, caso);
        const QString coda = QStringLiteral("Cassetti");
        CodaCups::Opzioni opzioni;
        // Held and cancelled jobs are held indefinitely; the pause case instead disables the
        // queue, so in every case the job stays in the queue.
        if (caso != u"pausa")
            opzioni.append({QByteArray("job-hold-until"), QByteArray("indefinite")});
        else
            m_server.Comando(QStringLiteral("cupsdisable"), {coda});
        // Sends a one-line file raw, with the case as the job's title, straight through CodaCups
        // and not through the print code.
        const CodaCups::Esito esito = CodaCups::Invia(coda, Salva("prova\n", QStringLiteral("prova.txt")), caso,
                                                      QStringLiteral("application/vnd.cups-raw"), opzioni);
        CodaCups::StatoLavoro stato;
        if (esito.lavoro > 0) {
            // The cancelled case is cancelled first, so its state reads as failed; every job is
            // then cancelled, so none stays in Cassetti.
            if (caso == u"annullato")
                CodaCups::Annulla(coda, esito.lavoro);
            stato = CodaCups::Stato(coda, esito.lavoro);
            CodaCups::Annulla(coda, esito.lavoro);
        }
        // Re-enabled before the assertions, so a failure cannot leave Cassetti paused for later
        // tests.
        m_server.Comando(QStringLiteral("cupsenable"), {coda});
        QVERIFY2(esito.lavoro > 0, qPrintable(esito.errore));
        QTEST(int(stato.fase), "fase");
        QTEST(stato.motivo, "motivo");
    }

    // A job whose state the server stops telling, because it died or froze
    // while the job waited in the queue, ends of unknown outcome: never
    // printed.
    void lavoroSenzaRisposta_data()
    {
        QTest::addColumn<bool>("trattenuto");
        QTest::addColumn<bool>("bloccato");
        QTest::newRow("in una coda in pausa, server spento") << false << false;
        QTest::newRow("in una coda in pausa, server bloccato") << false << true;
        QTest::newRow("trattenuto, server spento") << true << false;
        QTest::newRow("trattenuto, server bloccato") << true << true;
    }
    void lavoroSenzaRisposta()
    {
        QFETCH(bool, trattenuto);
        QFETCH(bool, bloccato);
        // A server of its own, which the test stops.
        ServerCups server;
        // A second server of its own, so stopping or freezing it leaves m_server and its queues
        // running.
        VITRAL_CUPS(server);
        const QString coda = QStringLiteral("Prova");
        QString motivo;
        QVERIFY2(server.CodaCassetti(coda, &motivo), qPrintable(motivo));
        CodaCups::Opzioni opzioni;
        // Either way the job stays waiting: held until released, or in a disabled queue.
        if (trattenuto)
            opzioni.append({QByteArray("job-hold-until"), QByteArray("indefinite")});
        else
            QVERIFY2(!server.Comando(QStringLiteral("cupsdisable"), {coda}, &motivo).isEmpty(), qPrintable(motivo));
        const CodaCups::Esito esito = CodaCups::Invia(coda, Salva("prova\n", QStringLiteral("prova.txt")), coda,
                                                      QStringLiteral("application/vnd.cups-raw"), opzioni);
        QVERIFY2(esito.lavoro > 0, qPrintable(esito.errore));
        // While the server still answers, the job reads as waiting.
        QCOMPARE(CodaCups::Stato(coda, esito.lavoro).fase, CodaCups::StatoLavoro::InAttesa);
        // Sospendi freezes the server, Spegni stops it; after either, a state query gets no
        // answer.
        if (bloccato)
            QVERIFY(server.Sospendi());
        else
            server.Spegni();
        const CodaCups::StatoLavoro stato = CodaCups::Stato(coda, esito.lavoro);
        // No answer means an unknown outcome, never printed or failed, with the server's silence
        // as the reason.
        QCOMPARE(stato.fase, CodaCups::StatoLavoro::Ignoto);
        QCOMPARE(stato.motivo, QStringLiteral("il servizio di stampa (CUPS) non risponde più"));
    }

    // A paused queue keeps the job: the operator is told it waits there,
    // and it prints once the queue is enabled again.
    void codaInPausa_data()
    {
        QTest::addColumn<QString>("coda");
        QTest::addColumn<int>("destinazione");
        // The same paused-queue case on a normal queue and on the raw fixed-form path.
        QTest::newRow("stampante") << "Cassetti" << int(OpzioniStampa::SuStampante);
        QTest::newRow("modulo fisso grezzo") << "Grezza" << int(OpzioniStampa::SuFissa);
    }
    void codaInPausa()
    {
        QFETCH(QString, coda);
        QFETCH(int, destinazione);
        FonteProva fonte(5);
        OpzioniStampa opzioni;
        // Both the printer fields and the fixed-form fields are set, so the same options serve
        // either row; oiStaVid picks the route.
        opzioni.oiStaVid = destinazione;
        opzioni.osNomeStampante = coda;
        opzioni.obFisStampante = true;
        opzioni.osFisFileName = coda;
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        const int ricevuti = m_server.LavoriRicevuti();
        QString motivo;
        // The queue is disabled before printing, so the print finds it stopped.
        QVERIFY2(!m_server.Comando(QStringLiteral("cupsdisable"), {coda}, &motivo).isEmpty(), qPrintable(motivo));
        QFont font;
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        // Re-enabled right after the print, so the waiting job can complete below.
        m_server.Comando(QStringLiteral("cupsenable"), {coda});
        // Exactly one warning, naming the stopped queue and saying the job waits there.
        QCOMPARE(stampa.ogSta()->osAvvisi.size(), 1);
        const QString avviso = stampa.ogSta()->osAvvisi.first();
        QVERIFY2(avviso.startsWith(QStringLiteral("La stampante %1 è ferma (").arg(coda))
                     && avviso.endsWith(QStringLiteral("): la stampa resta in coda e uscirà quando la stampante sarà "
                                                       "di nuovo pronta.")),
                 qPrintable(avviso));
        const int lavoro = m_server.UltimoLavoro();
        // Once the queue is enabled again the same job completes.
        QVERIFY(m_server.AttendiLavoro(lavoro));
        QVERIFY(m_server.AttributiLavoro(lavoro).contains(QStringLiteral("job-state=completed")));
        // For the raw queue, the job's bytes actually arrived at its socket.
        if (coda == u"Grezza")
            QVERIFY(!m_server.LavoroRicevuto(ricevuti + 1).isEmpty());
    }

    // A paper the queue lacks: the page is laid out on the queue's own
    // paper, the job names no paper, and the operator is told.
    void cartaCheLaCodaNonHa_data()
    {
        QTest::addColumn<int>("carta");
        QTest::addColumn<QString>("coda");
        // Paper 5 in the first row and paper 300 in the second are both sizes Cassetti does not
        // offer.
        QTest::newRow("Legal, un formato di Windows") << 5 << QStringLiteral("Cassetti");
        QTest::newRow("un modulo di un'altra stampante") << 300 << QStringLiteral("Cassetti");
        // CUPS allows "%" in a queue's name; the warning keeps it as it is.
        QTest::newRow("coda con %1 nel nome") << 5 << QStringLiteral("Cassetti%1_100%");
    }
    void cartaCheLaCodaNonHa()
    {
        QFETCH(int, carta);
        QFETCH(QString, coda);
        QString motivo;
        // Created only if the server lacks it, so a second run of a row reuses the queue.
        if (CodaCups::CodaDi(coda).isEmpty())
            QVERIFY2(m_server.CodaCassetti(coda, &motivo), qPrintable(motivo));
        FonteProva fonte(5);
        OpzioniStampa opzioni;
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        const int lavoro = StampaSuCarta(stampa, opzioni, coda, carta);
        const QString attributi = m_server.AttributiLavoro(lavoro).join(u'\n');
        QVERIFY(m_server.AttendiLavoro(lavoro));
        // The job names no paper at all, neither by keyword nor as a size.
        QVERIFY2(!attributi.contains(QStringLiteral("media=")) && !attributi.contains(QStringLiteral("media-col=")),
                 qPrintable(attributi));
        // The warning keeps the queue's name as it is, "%" included, and names the paper by its
        // number.
        QCOMPARE(stampa.ogSta()->osAvvisi,
                 QStringList{QStringLiteral("La stampante ") + coda + QStringLiteral(" non ha la carta ")
                             + QString::number(carta)
                             + QStringLiteral(": la stampa usa la carta predefinita della stampante.")});
        QFile uscita(m_server.UscitaCassetti(coda));
        QVERIFY(uscita.open(QIODevice::ReadOnly));
        // The queue's PostScript output is laid out on 595 by 842 points, the size of A4, the
        // queue's own paper.
        QVERIFY(uscita.readAll().contains("%%HiResBoundingBox: 0 0 595.00 842.00"));
    }

    // A tray the queue lacks (saved for another printer, or gone from this
    // one): the job names no tray, the paper chosen still goes, and the
    // operator is told which tray the sheets do not come from.
    void cassettoCheLaCodaNonHa_data()
    {
        QTest::addColumn<int>("cassetto");
        QTest::addColumn<int>("carta");
        QTest::addColumn<QString>("media");
        // Trays 3, 300 and -2 are all missing from Cassetti's tray list.
        QTest::newRow("cassetto centrale, nessuna carta") << 3 << 0 << QString();
        QTest::newRow("cassetto di un'altra stampante, A5") << 300 << 11 << "media=iso_a5_148x210mm";
        QTest::newRow("numero negativo") << -2 << 0 << QString();
    }
    void cassettoCheLaCodaNonHa()
    {
        QFETCH(int, cassetto);
        QFETCH(int, carta);
        QFETCH(QString, media);
        const QString coda = QStringLiteral("Cassetti");
        FonteProva fonte(5);
        OpzioniStampa opzioni;
        opzioni.setOvOpzione(QStringLiteral("NumCassetto"), 12, cassetto);
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        const int lavoro = StampaSuCarta(stampa, opzioni, coda, carta);
        const QStringList attributi = m_server.AttributiLavoro(lavoro);
        QVERIFY(m_server.AttendiLavoro(lavoro));
        const QString tutti = attributi.join(u'\n');
        // No tray is named in any form, whichever paper goes.
        QVERIFY2(!tutti.contains(QStringLiteral("media-col=")) && !tutti.contains(QStringLiteral("media-source")),
                 qPrintable(tutti));
        // Only the A5 row checks that its paper still went, by media keyword.
        if (!media.isEmpty())
            QVERIFY2(attributi.contains(media), qPrintable(tutti));
        // The warning names the missing tray by its number, negative numbers included.
        QCOMPARE(stampa.ogSta()->osAvvisi,
                 QStringList{QStringLiteral("La stampante Cassetti non ha il cassetto ") + QString::number(cassetto)
                             + QStringLiteral(": la stampa usa il cassetto predefinito della stampante.")});
    }

    // A queue that names no default paper prints a job on the server's own
    // default unless the job asks for one: the job asks for the paper its
    // pages were laid out on (A4, when none is chosen or the queue lacks the
    // one chosen), not left to come out cut or shrunk on another.
    void codaSenzaCartaPredefinita_data()
    {
        QTest::addColumn<int>("carta");
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("riquadro");
        // Each row gives the media keyword expected in the job and the bounding box, in points,
        // expected in the output.
        QTest::newRow("nessuna carta scelta") << 0 << "iso_a4_210x297mm" << "595.00 842.00";
        QTest::newRow("una carta che la coda non ha") << 5 << "iso_a4_210x297mm" << "595.00 842.00";
        QTest::newRow("A5 scelta") << 11 << "iso_a5_148x210mm" << "420.00 595.00";
        QTest::newRow("Letter scelta") << 1 << "na_letter_8.5x11in" << "612.00 792.00";
    }
    void codaSenzaCartaPredefinita()
    {
        QFETCH(int, carta);
        QFETCH(QString, media);
        QFETCH(QString, riquadro);
        const QString coda = QStringLiteral("SenzaPredefinita");
        QString motivo;
        // Created on the first row and reused by the others.
        if (CodaCups::CodaDi(coda).isEmpty())
            QVERIFY2(m_server.CodaSenzaCartaPredefinita(coda, &motivo), qPrintable(motivo));
        // The queue reports no current paper, which is the case under test.
        QCOMPARE(CodaCups::CartaAttuale(coda), 0);
        // Removes the previous row's output, so the file read below is this job's.
        QFile::remove(m_server.UscitaCassetti(coda));
        FonteProva fonte(5);
        OpzioniStampa opzioni;
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        const int lavoro = StampaSuCarta(stampa, opzioni, coda, carta);
        const QStringList attributi = m_server.AttributiLavoro(lavoro);
        QVERIFY(m_server.AttendiLavoro(lavoro));
        QVERIFY2(attributi.contains(QStringLiteral("media=") + media), qPrintable(attributi.join(u'\n')));
        QFile uscita(m_server.UscitaCassetti(coda));
        QVERIFY(uscita.open(QIODevice::ReadOnly));
        const QByteArray ps = uscita.readAll();
        // Takes the bounding box line from the PostScript, up to its line end, and compares it
        // whole.
        const qsizetype riga = ps.indexOf("%%HiResBoundingBox:");
        QCOMPARE(QString::fromLatin1(ps.mid(riga, ps.indexOf('\n', riga) - riga)),
                 QStringLiteral("%%HiResBoundingBox: 0 0 ") + riquadro);
    }

    // A document cut while it was written (here by a limit on the size of
    // the files this process writes) never reaches the printer.
    void documentoTroncato()
    {
        // Scoped limit on the size of any file this process writes: the constructor saves the old
        // limit and SIGXFSZ handler, the destructor puts both back.
        struct LimiteFile
        {
            rlimit prima{};
            void (*segnale)(int) = nullptr;
            LimiteFile()
            {
                getrlimit(RLIMIT_FSIZE, &prima);
                // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of
                // ending the test process.
                segnale = std::signal(SIGXFSZ, SIG_IGN);
                rlimit limite = prima;
                // Only the soft limit drops, to 4096 bytes, well below what a 150-row PDF needs;
                // the hard limit stays as it was.
                limite.rlim_cur = 4096;
                setrlimit(RLIMIT_FSIZE, &limite);
            }
            ~LimiteFile()
            {
                setrlimit(RLIMIT_FSIZE, &prima);
                std::signal(SIGXFSZ, segnale);
            }
        };
        FonteProva fonte(150);
        OpzioniStampa opzioni;
        opzioni.osNomeStampante = QStringLiteral("Grezza");
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font(QStringLiteral("Arial"), 10);
        const int prima = m_server.UltimoLavoro();
        long numero = 0;
        {
            const LimiteFile limite;
            numero = NumeroErrore([&] { stampa.AvviaStampa(font, 1, QStringLiteral("V")); });
        }
        // A truncated document gives error 75 and never reaches the server as a job.
        QCOMPARE(numero, 75L);
        QCOMPARE(m_server.UltimoLavoro(), prima);
    }

    // The system's temporary folder cannot hold the job: nothing reaches
    // the queue, and the message names that folder and why.
    void senzaCartellaTemporanea_data()
    {
        QTest::addColumn<bool>("fisso");
        QTest::addColumn<QString>("temporanea");
        QTest::addColumn<QString>("causa");
        const QString mancante = QStringLiteral("il file o la cartella non esiste");
        const QString noCartella = QStringLiteral("una parte del percorso non è una cartella");
        // Each row points TMPDIR at a path that cannot hold a folder, and gives the cause the
        // message must state.
        QTest::newRow("lista, cartella che non c'è") << false << "mancante" << mancante;
        QTest::newRow("lista, un file") << false << "un-file" << noCartella;
        // The fixed-form row uses a deeper path, mancante/tmp, whose parent is missing.
        QTest::newRow("modulo fisso, cartella che non c'è") << true << "mancante/tmp" << mancante;
        QTest::newRow("modulo fisso, un file") << true << "un-file" << noCartella;
    }
    void senzaCartellaTemporanea()
    {
        QFETCH(bool, fisso);
        QFETCH(QString, temporanea);
        QFETCH(QString, causa);
        // An empty file named un-file, so a TMPDIR pointing at it names a file, not a folder.
        QFile file(m_dir.filePath(QStringLiteral("un-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        FonteProva fonte(5);
        OpzioniStampa opzioni;
        opzioni.osNomeStampante = QStringLiteral("Grezza");
        if (fisso) {
            opzioni.oiStaVid = OpzioniStampa::SuFissa;
            opzioni.obFisStampante = true;
            opzioni.osFisFileName = QStringLiteral("Grezza");
        }
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font(QStringLiteral("Arial"), 10);
        const int prima = m_server.LavoriRicevuti();
        // TMPDIR is set to the broken path under m_dir for as long as tmp exists, which covers the
        // print below.
        const AmbienteProvvisorio tmp("TMPDIR", QFile::encodeName(m_dir.filePath(temporanea)));
        try {
            stampa.AvviaStampa(font, 1, QStringLiteral("V"));
            QFAIL("stampa mandata senza la cartella temporanea");
        } catch (const ErroreVb &e) {
            // Error 75, with the exact path from TMPDIR and the cause.
            QCOMPARE(e.numero(), 75L);
            QCOMPARE(e.descrizione(), QStringLiteral("Impossibile creare la cartella temporanea di stampa in ")
                                          + m_dir.filePath(temporanea) + QStringLiteral(": ") + causa);
        }
        // No job reached the raw queue.
        QCOMPARE(m_server.LavoriRicevuti(), prima);
    }

    // Control codes in the data, C0 and C1, reach the printer as blanks:
    // only the line ends are control codes in what the raw queue received.
    void moduloFissoConCodiciDiControllo()
    {
        // ESC, form feed and four C1 codes across five rows, in a single six-character text
        // column.
        const QList<QStringList> righe{{QStringLiteral("a\x1b" "E")}, {QStringLiteral("b\x0c")},
                                       {QStringLiteral("c\u008d")}, {QStringLiteral("d\u0090")},
                                       {QStringLiteral("e\u009d\u0081\u008f")}};
        const FonteTabella fonte({{QStringLiteral("Nota"), 6, ColonnaStampa::Testo}}, righe);
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFissa;
        opzioni.obFisStampante = true;
        opzioni.osFisFileName = QStringLiteral("Grezza");
        StampaLista stampa(fonte, QStringLiteral("Lista"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        const int prima = m_server.LavoriRicevuti();
        QFont font;
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        const QByteArray ricevuto = m_server.LavoroRicevuto(prima + 1);
        QVERIFY(!ricevuto.isEmpty());
        // Removes every CR LF pair; what is left must hold no byte below 0x20 and none from 0x7F
        // to 0x9F.
        QByteArray senzaAcapo = ricevuto;
        senzaAcapo.replace("\r\n", "");
        for (const char c : senzaAcapo) {
            const auto b = static_cast<unsigned char>(c);
            QVERIFY2(b >= 0x20 && (b < 0x7F || b > 0x9F), qPrintable(QString::number(b, 16)));
        }
        // The count includes the line ends beyond the data: with 5 rows the received job holds 8
        // CR LF pairs.
        QCOMPARE(ricevuto.count("\r\n"), righe.size() + 3);
    }

    void moduloFissoGrezzo_data()
    {
        QTest::addColumn<bool>("perPorta");
        QTest::newRow("per nome") << false;
        QTest::newRow("per porta") << true;
    }
    void moduloFissoGrezzo()
    {
        QFETCH(bool, perPorta);
        FonteProva fonte(30);
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFissa;
        // The form is first written to a file under m_dir, with 20 lines per page; that file is
        // the expected output.
        opzioni.oiFisRighe = 20;
        opzioni.osFisFileName = m_dir.filePath(QStringLiteral("fisso.txt"));
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font;
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        QFile atteso(opzioni.osFisFileName);
        QVERIFY(atteso.open(QIODevice::ReadOnly));

        // The same print is then sent raw to the queue, named either by its lower-case name or by
        // its socket URI.
        opzioni.obFisStampante = true;
        opzioni.osFisFileName = perPorta ? CodaCups::Porta(QStringLiteral("Grezza")) : QStringLiteral("grezza");
        const int prima = m_server.LavoriRicevuti();
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        // What the queue received must match the file byte for byte.
        QCOMPARE(m_server.LavoroRicevuto(prima + 1), atteso.readAll());
    }

    void cupsPdf()
    {
        if (!m_pdfNonDisponibile.isEmpty())
            QSKIP(qPrintable(m_pdfNonDisponibile));
        const QString cartella = ServerCups::CartellaCupsPdf();
        // The cups-pdf folder is removed at the end only if this test created it.
        const bool cartellaNuova = !QFileInfo::exists(cartella);
        // The process id in the title gives the output a name no other run shares; cups-pdf names
        // its file after the job's title.
        const QString titolo = QStringLiteral("vitral-prova-%1").arg(QCoreApplication::applicationPid());
        FonteProva fonte(60);
        OpzioniStampa opzioni;
        opzioni.osNomeStampante = QStringLiteral("VitralPdf");
        StampaLista stampa(fonte, titolo);
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font(QStringLiteral("Arial"), 10);
        // Orientation 2, landscape pages.
        stampa.AvviaStampa(font, 2, QStringLiteral("V"));
        const int lavoro = m_server.UltimoLavoro();
        // Waits for the job with 60000 as the limit.
        QVERIFY(m_server.AttendiLavoro(lavoro, 60000));
        QString file;
        // Polls up to 100 times, 100 ms apart, about ten seconds in all, for a PDF whose name
        // starts with the title.
        for (int i = 0; i < 100 && file.isEmpty(); ++i) {
            const QStringList trovati = QDir(cartella).entryList({titolo + QStringLiteral("*.pdf")}, QDir::Files);
            if (!trovati.isEmpty())
                file = QDir(cartella).filePath(trovati.first());
            else
                QTest::qWait(100);
        }
        QVERIFY2(!file.isEmpty(), qPrintable(QStringLiteral("nessun PDF di cups-pdf in ") + cartella));
        const InfoPdf info = Info(file);
        // Takes the Title line from pdfinfo's output, from after "Title:" to the line end.
        const QString titoloPdf =
            QString::fromUtf8(Esegui(QStringLiteral("pdfinfo"), {file})).section(QStringLiteral("Title:"), 1).section(u'\n', 0, 0);
        QFile::remove(file);
        if (cartellaNuova)
            QDir().rmdir(cartella);
        // cups-pdf puts the landscape pages on A4 sheets and, through
        // Ghostscript, turns the text into drawn glyphs: the pages and the
        // job's title are what can be read back.
        QCOMPARE(info.formato, QStringLiteral("A4"));
        QVERIFY2(titoloPdf.contains(titolo), qPrintable(titoloPdf));
        // Then the same print, with automatic PDF switched on and written to stessa.pdf; it must
        // have as many pages as cups-pdf's.
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, m_dir.filePath(QStringLiteral("stessa.pdf")));
        stampa.AvviaStampa(font, 2, QStringLiteral("V"));
        QCOMPARE(info.pagine, Info(m_dir.filePath(QStringLiteral("stessa.pdf"))).pagine);
    }
};

// Creates the application object Qt Test needs for widgets, then runs every private slot in the
// order declared.
QTEST_MAIN(TestCups)
#include "tst_cups.moc"
