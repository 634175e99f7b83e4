// The preview window offscreen, driven by a scripted engine that draws each
// page in a colour of its own and by the real engine: the navigation among
// stored pages and new ones, the end of the print, closing refused while
// printing, the page files removed on closing and when the program ends
// with the preview open, storing switched off when a
// page cannot be saved, a list previewed again on its own job; the layout
// of the frame, canvas and scroll bars.

#include "AmbienteProvvisorio.h"
#include "FonteProva.h"
#include "FrmVStampa.h"
#include "Globali.h"
#include "MsgCom.h"
#include "NordaUtilStampe.h"
#include "RegistroDialoghi.h"
#include "StampaLista.h"
#include "SupportoStampa.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>

#include <time.h>

using namespace SupportoStampa;

namespace {

// Each page gets its own hue, 47 degrees apart, so page 1 is 47, page 2 is 94 and page 3 is 141.
// Because 47 and 360 share no factor, pages less than 360 apart never share a colour. Passing the
// colour through rgb() turns it into an RGB colour, so it compares equal with the colour read back
// from the canvas pixel. QColor equality also compares the colour spec, so an HSV colour would
// never match.
QColor ColorePagina(int pagina)
{
    return QColor(QColor::fromHsv((pagina * 47) % 360, 200, 220).rgb());
}

// The engine's side of the preview for a print of `pagine` pages, as the
// print engine does it; the pages it was asked for are noted.
struct MotoreCopione
{
    // The page the engine draws first. It is written into oiPagDaFare before Mostra, so the
    // preview knows where the range starts.
    int prima = 1;
    // The last page. Drawing it ends the loop without calling Continua, so the preview stays open
    // with the print ended.
    int pagine = 5;
    // Every page number the engine drew, in order. A page shown again from its stored file does
    // not appear here, and that is how the tests tell a stored page from a produced one.
    QList<int> prodotte;

    // The job is handed to the preview before Mostra, and the canvas is asked for only after it.
    // Each pass reads the page to draw from oiPagDaFare, which the preview's arrows set while
    // Continua waits. The pass fills the canvas, updates the job's counters, and shows the canvas
    // with TelaDisegnata before the arrows are refreshed.
    void Esegui(FrmVStampa &anteprima, LavoroStampa &lavoro)
    {
        anteprima.setOgStampa(&lavoro);
        lavoro.oiPagDaFare = prima;
        anteprima.Mostra();
        QImage &tela = anteprima.Tela(QSize(200, 280), 96);
        // Arrow 3 (next) is always enabled. Arrows 1, 2 and 4 are enabled only while pages are
        // being stored, which is the state memorizzazioneDisabilitata checks after storing fails.
        for (int i = 1; i <= 4; ++i)
            anteprima.AbilitaImmagine(i, i == 3 || lavoro.obMemPag);
        // The preview treats a non-zero value as a print still running: closing is refused and the
        // exit button stops the print instead of closing the window.
        giStampaAttiva = 1;
        for (;;) {
            const int n = lavoro.oiPagDaFare;
            prodotte.append(n);
            tela.fill(ColorePagina(n));
            lavoro.oiPagCorr = n;
            // oiUltPag keeps the highest page drawn, so going back to an earlier page does not
            // lower it.
            lavoro.oiUltPag = std::max(lavoro.oiUltPag, n);
            // The end message is set before the canvas is shown, so the last page appears together
            // with it.
            if (n >= pagine)
                anteprima.ImpostaMessaggio(QStringLiteral("Stampa Terminata"));
            anteprima.TelaDisegnata();
            anteprima.SistImgFrecce();
            if (n >= pagine)
                break;
            // Continua runs the event loop until an arrow or the exit is pressed. The steps queued
            // by Copione run inside it.
            anteprima.Continua();
            // The exit pressed during the print sets obAnnulla and oiStop, which navigazione
            // checks as true and 2.
            if (lavoro.obAnnulla || lavoro.oiStop != 0)
                break;
        }
        // With the flag back at 0, a later close or exit closes the window instead of being
        // refused.
        giStampaAttiva = 0;
    }
};

// Runs the steps one after the other from the event loop, each once the
// previous one has returned, while the engine waits in Continua.
void Copione(QList<std::function<void()>> passi)
{
    // An empty list queues nothing, so the chain stops after its last step.
    if (passi.isEmpty())
        return;
    // The remaining steps are captured by copy, and the lambda is mutable so it can take the first
    // one off that copy. The rest is queued only after this step has returned, so each step starts
    // in a later turn of the event loop, after the effects of the one before.
    QTimer::singleShot(0, [passi]() mutable {
        auto passo = passi.takeFirst();
        passo();
        Copione(passi);
    });
}

} // namespace

class TestFrmVStampa : public QObject
{
    Q_OBJECT

private:
    // Registered as the program's module for the whole run. Its fineProgramma counter goes up by
    // one when a preview closes after its print, as chiusuraRifiutataDuranteLaStampa shows.
    ModuloStampaProva m_modulo;

    // The engine fills the whole canvas with one colour, so any pixel, here (10, 10), tells which
    // page is shown.
    static QColor Mostrata(const FrmVStampa &f) { return f.ImmagineTela().pixelColor(10, 10); }

private slots:
    void initTestCase()
    {
        // Activating the dialog registry lets the tests read back, through testi() and dialoghi(),
        // the messages the preview raises.
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
    }
    void cleanupTestCase() { RegistraModuloProgramma(nullptr); }
    void init()
    {
        // The registry is cleared before each test, so value(0) is that test's own first message.
        // The flag is reset so a test that failed mid-print does not start the next one as if a
        // print were running.
        RegistroDialoghi::istanza().azzera();
        giStampaAttiva = 0;
    }

    void navigazione()
    {
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        LavoroStampa lavoro;
        MotoreCopione motore;
        QStringList etichette;
        QList<QColor> colori;
        // Records the label and the shown colour after each move, so the sequence can be compared
        // at the end.
        auto nota = [&] {
            etichette.append(f->labPage->text());
            colori.append(Mostrata(*f));
        };
        // Two nexts produce pages 2 and 3. Two backs show 2 and then 1 from their files. Two nexts
        // show 2 and 3 again without producing them. A further next produces 4. Arrow 4 stays on
        // 4, the last page so far, and arrow 1 shows 1. The exit is pressed while the print is
        // still running.
        Copione({[&] { f->imaMuovi_Click(3); }, [&] { f->imaMuovi_Click(3); },
                 // Pages 1 to 3 produced; back twice: 3 is stored on leaving it.
                 [&] {
                     f->imaMuovi_Click(2);
                     QVERIFY(QFileInfo::exists(f->FilePagina(3)));
                     nota();
                 },
                 [&] {
                     f->imaMuovi_Click(2);
                     nota();
                 },
                 // Forward again through the stored pages, then a new page.
                 [&] {
                     f->imaMuovi_Click(3);
                     nota();
                 },
                 [&] {
                     f->imaMuovi_Click(3);
                     nota();
                     QCOMPARE(motore.prodotte, (QList<int>{1, 2, 3}));
                 },
                 [&] { f->imaMuovi_Click(3); },
                 [&] {
                     f->imaMuovi_Click(4);
                     nota();
                 },
                 [&] {
                     f->imaMuovi_Click(1);
                     nota();
                 },
                 [&] { f->ComEsci_Click(); }});
        // Esegui blocks until the print ends. All the queued steps run inside its calls to
        // Continua.
        motore.Esegui(*f, lavoro);
        // Only page 4 was added after the backs and nexts: pages 2 and 3 came back from their
        // stored files.
        QCOMPARE(motore.prodotte, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(etichette, (QStringList{QStringLiteral("Pag.002"), QStringLiteral("Pag.001"), QStringLiteral("Pag.002"),
                                         QStringLiteral("Pag.003"), QStringLiteral("Pag.004"), QStringLiteral("Pag.001")}));
        QCOMPARE(colori, (QList<QColor>{ColorePagina(2), ColorePagina(1), ColorePagina(2), ColorePagina(3),
                                        ColorePagina(4), ColorePagina(1)}));
        // Exit during the print: the job is stopped with oiStop 2 and marked as cancelled.
        QCOMPARE(lavoro.oiStop, 2);
        QVERIFY(lavoro.obAnnulla);
        // The exit was pressed while printing: the window stayed open.
        QVERIFY(f && f->isVisible());

        const QString cartella = QFileInfo(f->NomeBase()).path();
        // Four files, one for each of pages 1 to 4. A page is stored when it is left, so page 4
        // was written when arrow 1 left it.
        QCOMPARE(QDir(cartella).entryList(QDir::Files).size(), 4);
        QVERIFY(f->NomeBase().startsWith(QDir::tempPath()));
        // The page folder is under the system temporary folder and gives no read permission to
        // group or others.
        QCOMPARE(QFileInfo(cartella).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        // The print has ended, so this close is accepted. The window is destroyed later, which is
        // why QTRY waits for the pointer to clear. The folder is removed with it, and the job is
        // reset to stop 1, current page 1 and no stored page.
        f->close();
        QTRY_VERIFY(!f);
        QVERIFY(!QFileInfo::exists(cartella));
        QCOMPARE(lavoro.oiStop, 1);
        QCOMPARE(lavoro.oiPagCorr, 1);
        QCOMPARE(lavoro.oiPagMem, 0);
    }

    // A stored page whose file went away or no longer holds an image is
    // told in Italian, as the system's errors 53 and 481 are, and the canvas
    // keeps what it showed, under the number of the page it shows. Rows:
    // the arrows pressed before (pages produced, stored pages shown), the
    // page spoilt, the arrow that asks for it, the page that stays.
    void paginaMemorizzataIllegibile_data()
    {
        // Traced: "precedente" presses next twice, reaching page 3 with page 2 stored. It then
        // removes page 2's file and presses back, so page 3 stays. "successiva" ends on page 1
        // with page 3 stored, spoils page 2 and presses next, so page 1 stays.
        QTest::addColumn<QList<int>>("prima");
        QTest::addColumn<int>("guastata");
        QTest::addColumn<int>("freccia");
        QTest::addColumn<bool>("rimossa");
        QTest::addColumn<int>("mostrata");
        QTest::addColumn<QString>("messaggio");
        const QString manca = QStringLiteral("Errore Impossibile trovare il file in gestione pagine a video ( 53)");
        const QString rovinata = QStringLiteral("Errore Immagine non valida in gestione pagine a video ( 481)");
        QTest::newRow("prima, file rimosso") << QList<int>{3} << 1 << 1 << true << 2 << manca;
        QTest::newRow("prima, file rovinato") << QList<int>{3} << 1 << 1 << false << 2 << rovinata;
        QTest::newRow("precedente, file rimosso") << QList<int>{3, 3} << 2 << 2 << true << 3 << manca;
        QTest::newRow("successiva, file rovinato") << QList<int>{3, 3, 1} << 2 << 3 << false << 1 << rovinata;
        QTest::newRow("ultima, file rimosso") << QList<int>{3, 3, 1} << 3 << 4 << true << 1 << manca;
    }
    void paginaMemorizzataIllegibile()
    {
        QFETCH(QList<int>, prima);
        QFETCH(int, guastata);
        QFETCH(int, freccia);
        QFETCH(bool, rimossa);
        QFETCH(int, mostrata);
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        LavoroStampa lavoro;
        MotoreCopione motore;
        QColor colore;
        QString etichetta;
        QList<std::function<void()>> passi;
        // Each arrow of the row is its own step, so every move finishes, and its page is stored,
        // before the next one.
        for (int p : std::as_const(prima))
            passi.append([&, p] { f->imaMuovi_Click(p); });
        // Runs once the arrows have left the spoilt page, so its file exists and can be removed or
        // overwritten.
        passi.append([&] {
            QFile pagina(f->FilePagina(guastata));
            QVERIFY(pagina.exists());
            if (rimossa)
                QVERIFY(pagina.remove());
            else
                QVERIFY(pagina.open(QIODevice::WriteOnly) && pagina.write("BM non un'immagine") > 0);
            pagina.close();
            f->imaMuovi_Click(freccia);
            colore = Mostrata(*f);
            etichetta = f->labPage->text();
        });
        passi.append([&] { f->ComEsci_Click(); });
        Copione(passi);
        motore.Esegui(*f, lavoro);
        // The first recorded message must be the row's text. QTEST takes the expected value from
        // the named column.
        QTEST(RegistroDialoghi::istanza().testi().value(0), "messaggio");
        QCOMPARE(colore, ColorePagina(mostrata));
        // The label pads the page number to three digits, so page 2 shows as "Pag.002".
        QCOMPARE(etichetta, QStringLiteral("Pag.%1").arg(mostrata, 3, 10, QLatin1Char('0')));
        f->close();
        QTRY_VERIFY(!f);
    }

    void continuaNonConsumaIlProcessore()
    {
        // Waiting for the operator costs no processor time: 300 ms of
        // waiting in Continua use far less than that.
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        LavoroStampa lavoro;
        MotoreCopione motore;
        // With two pages the engine enters Continua after page 1 and waits there, which is the
        // wait being measured.
        motore.pagine = 2;
        timespec inizio{}, fine{};
        // Both readings are of processor time used by this thread, taken inside Continua's event
        // loop 300 ms apart in wall time. The exit in the second step ends the wait.
        QTimer::singleShot(0, [&] { clock_gettime(CLOCK_THREAD_CPUTIME_ID, &inizio); });
        QTimer::singleShot(300, [&] {
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &fine);
            f->ComEsci_Click();
        });
        motore.Esegui(*f, lavoro);
        // Seconds plus nanoseconds, so a borrow across a second boundary still gives the right
        // difference.
        const double usati = double(fine.tv_sec - inizio.tv_sec) + (fine.tv_nsec - inizio.tv_nsec) / 1e9;
        // The limit is half the 300 ms waited. A wait that kept polling would use close to the
        // whole interval.
        QVERIFY2(usati < 0.15, qPrintable(QStringLiteral("%1 s di processore").arg(usati)));
        f->close();
        QTRY_VERIFY(!f);
    }

    void stampaTerminata()
    {
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        LavoroStampa lavoro;
        MotoreCopione motore;
        motore.pagine = 2;
        // One next reaches page 2, the last one, and Esegui returns without waiting again.
        Copione({[&] { f->imaMuovi_Click(3); }});
        motore.Esegui(*f, lavoro);
        // The print has ended: the last page shows, and next does nothing.
        QCOMPARE(f->LabMsg->text(), QStringLiteral("Stampa Terminata"));
        // Next on the last page of an ended print changes neither the label nor the canvas.
        f->imaMuovi_Click(3);
        QCOMPARE(f->labPage->text(), QStringLiteral("Pag.002"));
        QCOMPARE(Mostrata(*f), ColorePagina(2));
        // Back still works after the end and shows page 1 from its file.
        f->imaMuovi_Click(2);
        QCOMPARE(Mostrata(*f), ColorePagina(1));
        f->imaMuovi_Click(3);
        // The first next returns to page 2. The second does nothing, so the current page stays 2
        // and no page 3 is produced.
        f->imaMuovi_Click(3);
        QCOMPARE(lavoro.oiPagCorr, 2);
        QCOMPARE(Mostrata(*f), ColorePagina(2));
        QCOMPARE(motore.prodotte, (QList<int>{1, 2}));
        // After the end the exit closes the window itself, and the pointer clears once it is
        // destroyed.
        f->ComEsci_Click();
        QTRY_VERIFY(!f);
    }

    // The message line shows a system's message as written, markup-like
    // text too.
    void messaggioComeScritto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("tag") << QStringLiteral("Rossi <b>Mario</b> & C.");
        QTest::newRow("minore") << QStringLiteral("a < b > c");
        QTest::newRow("a capo") << QStringLiteral("Errore<br>stampante");
        QTest::newRow("entita") << QStringLiteral("&lt;coda&gt;");
        QTest::newRow("semplice") << QStringLiteral("Stampa Terminata");
    }
    // The message label must measure exactly like a plain-text label with the same font. Tags such
    // as "<b>" or "<br>" read as markup, or entities decoded, would change the size hint.
    void messaggioComeScritto()
    {
        QFETCH(QString, testo);
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        f->ImpostaMessaggio(testo);
        QLabel piano;
        piano.setTextFormat(Qt::PlainText);
        piano.setFont(f->LabMsg->font());
        piano.setText(testo);
        QCOMPARE(f->LabMsg->sizeHint(), piano.sizeHint());
        f->ComEsci_Click();
        QTRY_VERIFY(!f);
    }

    void chiusuraRifiutataDuranteLaStampa()
    {
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        LavoroStampa lavoro;
        MotoreCopione motore;
        // Read inside the step, while the print is still running, because by the end of the test
        // the window is allowed to close.
        bool apertaDopoChiusura = false;
        Copione({[&] {
                     f->close();
                     apertaDopoChiusura = f && f->isVisible();
                 },
                 [&] { f->ComEsci_Click(); }});
        motore.Esegui(*f, lavoro);
        QVERIFY(apertaDopoChiusura);
        // The refusal is recorded as one dialog with this text and this title.
        const DialogoRegistrato d = RegistroDialoghi::istanza().dialoghi().value(0);
        QCOMPARE(d.testo, QStringLiteral("Non si puo' uscire\r\nStampa ancora attiva"));
        QCOMPARE(d.titolo, QStringLiteral("Visualizzazione Stampe"));
        // The counter is read after the refused close, so only the accepted close should raise it.
        const int prima = m_modulo.fineProgramma;
        f->close();
        QTRY_VERIFY(!f);
        QCOMPARE(m_modulo.fineProgramma, prima + 1);
        // A new preview is made at the next use.
        QVERIFY(FrmVStampaIstanza());
        FrmVStampaIstanza()->close();
    }

    // A page that cannot be stored switches storing off, and the message
    // says why in Italian: a folder that is not there, a full disk.
    void memorizzazioneDisabilitata_data()
    {
        QTest::addColumn<QString>("nomeBase");
        QTest::addColumn<QString>("pieno");
        QTest::addColumn<QString>("causa");
        // A base name in a folder that does not exist, so the first page's file cannot be created.
        // The second row links the page file to /dev/full instead, where writes fail for lack of
        // space.
        QTest::newRow("cartella mancante") << "manca/VStampa" << "" << "il file o la cartella non esiste";
        QTest::newRow("disco pieno") << "VStampa" << "/dev/full" << "spazio esaurito sul disco";
    }
    void memorizzazioneDisabilitata()
    {
        QFETCH(QString, nomeBase);
        QFETCH(QString, pieno);
        if (!pieno.isEmpty() && !QFileInfo::exists(pieno))
            QSKIP("manca /dev/full");
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        LavoroStampa lavoro;
        lavoro.osNomeBase = nomeBase;
        MotoreCopione motore;
        bool disabilitate = false;
        Copione({[&] {
                     // The first page's file leads to a disk with no room.
                     if (!pieno.isEmpty())
                         QFile::link(pieno, f->FilePagina(1));
                     f->imaMuovi_Click(3);
                 },
                 [&] {
                     // After the failure only next stays enabled. Arrows 1, 2 and 4 are off,
                     // matching the state Esegui sets when obMemPag is false.
                     disabilitate = !f->imaMuovi[1]->isEnabled() && !f->imaMuovi[2]->isEnabled()
                                    && !f->imaMuovi[4]->isEnabled() && f->imaMuovi[3]->isEnabled();
                     // Back is called directly even though it is disabled. It shows nothing and
                     // raises no message, and next goes on to produce page 3.
                     f->imaMuovi_Click(2);
                     f->imaMuovi_Click(3);
                 },
                 [&] { f->ComEsci_Click(); }});
        motore.Esegui(*f, lavoro);
        QVERIFY(disabilitate);
        QVERIFY(!lavoro.obMemPag);
        QCOMPARE(motore.prodotte, (QList<int>{1, 2, 3}));
        const QStringList testi = RegistroDialoghi::istanza().testi();
        // Only one message, although page 2 was not stored either: once storing is off, saving is
        // not tried again.
        QCOMPARE(testi.size(), 1);
        QFETCH(QString, causa);
        QCOMPARE(testi[0], QStringLiteral("Non è possibile memorizzare le pagine: ") + causa
                               + QStringLiteral("\r\nProvare con una dimensione di caratteri minore.\r\n"
                                                "MEMORIZZAZIONE DISABILITATA"));
        f->close();
        QTRY_VERIFY(!f);
    }

    // The temporary folder cannot hold the preview's folder: no page is
    // stored, storing is switched off with the cause, and no page file
    // lands in the working folder.
    void senzaCartellaTemporanea_data()
    {
        QTest::addColumn<QString>("temporanea");
        // For the link row the message names the file the link points to, not the link.
        QTest::addColumn<QString>("mostrata"); // the folder the message names
        QTest::addColumn<QString>("causa");
        const QString noCartella = QStringLiteral("una parte del percorso non è una cartella");
        QTest::newRow("un file") << "file" << "file" << noCartella;
        QTest::newRow("un collegamento a un file") << "collegamento" << "file" << noCartella;
        QTest::newRow("una cartella che non c'è") << "mancante" << "mancante" << "il file o la cartella non esiste";
        QTest::newRow("in una cartella che non c'è") << "mancante/tmp" << "mancante/tmp"
                                                     << "il file o la cartella non esiste";
    }
    void senzaCartellaTemporanea()
    {
        QFETCH(QString, temporanea);
        QFETCH(QString, mostrata);
        QFETCH(QString, causa);
        QTemporaryDir radice;
        QVERIFY(radice.isValid());
        QFile file(radice.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The root holds a plain file and a link to it, so TMPDIR can point at a file, at a link
        // to a file, or at paths that do not exist.
        QVERIFY(QFile::link(file.fileName(), radice.filePath(QStringLiteral("collegamento"))));
        const QString primaCorrente = QDir::currentPath();
        // Restores the working folder even when a check fails and the test returns early.
        const auto ripristina = qScopeGuard([&] { QDir::setCurrent(primaCorrente); });
        const AmbienteProvvisorio tmp("TMPDIR", QFile::encodeName(radice.filePath(temporanea)));
        // The working folder becomes the root, so any page file written to a relative path would
        // appear in the listing below.
        QVERIFY(QDir::setCurrent(radice.path()));

        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        LavoroStampa lavoro;
        MotoreCopione motore;
        QStringList presenti;
        Copione({[&] { f->imaMuovi_Click(3); },
                 [&] {
                     // Taken after the first page was left, the moment it would have been stored.
                     presenti = QDir(radice.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                     f->imaMuovi_Click(3);
                 },
                 [&] { f->ComEsci_Click(); }});
        motore.Esegui(*f, lavoro);
        // Only the two entries the test made: no page file reached the working folder.
        QCOMPARE(presenti, (QStringList{QStringLiteral("collegamento"), QStringLiteral("file")}));
        QVERIFY(!lavoro.obMemPag);
        QCOMPARE(motore.prodotte, (QList<int>{1, 2, 3}));
        QCOMPARE(RegistroDialoghi::istanza().testi(),
                 QStringList(QStringLiteral("Non è possibile memorizzare le pagine: cartella temporanea ")
                             + radice.filePath(mostrata) + QStringLiteral(": ") + causa
                             + QStringLiteral("\r\nProvare con una dimensione di caratteri minore.\r\n"
                                              "MEMORIZZAZIONE DISABILITATA")));
        f->close();
        QTRY_VERIFY(!f);
    }

    void primaPaginaDelleOpzioni()
    {
        for (int da : {0, 3}) {
            QPointer<FrmVStampa> f = FrmVStampaIstanza();
            LavoroStampa lavoro;
            OpzioniStampa opzioni;
            // The range starts at 3 only in the second pass. The first pass has no options at all.
            if (da)
                opzioni.setOvOpzione(QStringLiteral("PaginaDa"), 12, QStringLiteral("3"));
            // With no options the job holds a null pointer, and the first page is 1.
            lavoro.ogOpzSta = da ? &opzioni : nullptr;
            MotoreCopione motore;
            // The engine starts where the range starts, so three steps produce pages 3 to 5 or
            // pages 1 to 3.
            motore.prima = da ? da : 1;
            motore.pagine = 9;
            QList<QColor> colori;
            Copione({[&] { f->imaMuovi_Click(3); }, [&] { f->imaMuovi_Click(3); },
                     [&] {
                         // Arrow 1 must go to the first page of the range, which is 3 in the
                         // second pass and not page 1.
                         f->imaMuovi_Click(1);
                         colori.append(Mostrata(*f));
                         // Nothing before the first page of the range.
                         f->imaMuovi_Click(2);
                         colori.append(Mostrata(*f));
                     },
                     [&] { f->ComEsci_Click(); }});
            motore.Esegui(*f, lavoro);
            const int prima = da ? 3 : 1;
            // Both readings must show the range's first page: back from it stays where it is.
            QCOMPARE(colori, (QList<QColor>{ColorePagina(prima), ColorePagina(prima)}));
            f->close();
            QTRY_VERIFY(!f);
        }
    }

    // The program may end with a preview still open after its print (the
    // list it showed closed, or the menu closed the program): the page files
    // it stored, images of the firm's data, go with the program.
    void pagineAllaFineDelProgramma_data()
    {
        QTest::addColumn<bool>("memorizza");
        QTest::addColumn<int>("pagine");
        QTest::newRow("pagine memorizzate") << true << 3;
        QTest::newRow("una pagina") << true << 1;
        QTest::newRow("memorizzazione spenta") << false << 3;
    }
    void pagineAllaFineDelProgramma()
    {
        QFETCH(bool, memorizza);
        QFETCH(int, pagine);
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        LavoroStampa lavoro;
        // Deletes whatever preview the row left, even if a check fails before the end.
        const auto chiudi = qScopeGuard([&f] { delete f; }); // whatever the row left
        // Set before Esegui, which enables the arrows from it.
        lavoro.obMemPag = memorizza;
        MotoreCopione motore;
        motore.pagine = pagine;
        QList<std::function<void()>> avanti;
        // pagine - 1 nexts lead to the last page, which ends the print without the exit, so the
        // window stays open.
        for (int p = 1; p < pagine; ++p)
            avanti.append([&] { f->imaMuovi_Click(3); });
        Copione(avanti);
        motore.Esegui(*f, lavoro);
        QVERIFY(f && f->isVisible());
        const QString cartella = QFileInfo(f->NomeBase()).path();
        QVERIFY(QFileInfo::exists(cartella));
        // Pages are stored only when they are left. With storing on and three pages, pages 1 and 2
        // are on disk. With one page or with storing off, the folder is empty.
        QCOMPARE(QDir(cartella).isEmpty(QDir::Files), !memorizza || pagine == 1);
        // Emits the application's aboutToQuit directly, as at program end. The preview is
        // destroyed during the call, its folder is removed and no message is raised.
        QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
        QVERIFY(!f);
        QVERIFY(!QFileInfo::exists(cartella));
        QVERIFY(RegistroDialoghi::istanza().testi().isEmpty());
    }

    void nomiDellePagine()
    {
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        LavoroStampa lavoro;
        lavoro.ovNomeBase = QStringLiteral("Lista");
        f->setOgStampa(&lavoro);
        // The base name is "VStampa", then the job's name, then four digits.
        QVERIFY(QFileInfo(f->NomeBase()).fileName().contains(QRegularExpression(QStringLiteral("^VStampaLista\\d{4}$"))));
        // The page number is the extension, padded to three digits, so 45 gives ".045". Page 1000
        // keeps all four digits.
        QVERIFY(f->FilePagina(45).endsWith(QStringLiteral(".045")));
        QVERIFY(f->FilePagina(999).endsWith(QStringLiteral(".999")));
        QVERIFY(f->FilePagina(1000).endsWith(QStringLiteral(".1000")));
        lavoro.oiPagCorr = 1000;
        // With page 1000 current, the label shows every digit, as "Pag.1000": the padding never
        // cuts.
        f->TelaDisegnata();
        QCOMPARE(f->labPage->text(), QStringLiteral("Pag.1000"));
        // A preview that stored no page closes without an error.
        f->close();
        QTRY_VERIFY(!f);
        QVERIFY(RegistroDialoghi::istanza().testi().isEmpty());
    }

    void conIlMotore()
    {
        // The engine in video mode: the first page, then the next; the exit
        // pressed during the print ends it and the preview closes after.
        FonteProva fonte(200);
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuVideo;
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        // The engine reports its running state through this hook. Writing it to the global gives
        // the preview the same flag that MotoreCopione sets by hand.
        stampa.ImpostaStampaAttiva = [](int attiva) { giStampaAttiva = attiva; };
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        stampa.ogSta()->ogOpzSta = &opzioni;
        // The job draws into this preview instead of making its own.
        stampa.ogSta()->ofrmVStampa = f.data();
        QString cartella;
        QList<int> pagine;
        Copione({[&] {
                     pagine.append(stampa.ogSta()->oiPagCorr);
                     f->imaMuovi_Click(3);
                 },
                 [&] {
                     pagine.append(stampa.ogSta()->oiPagCorr);
                     cartella = QFileInfo(f->NomeBase()).path();
                     QVERIFY(QFileInfo::exists(f->FilePagina(1)));
                     QCOMPARE(giStampaAttiva, 1);
                     f->ComEsci_Click();
                 }});
        QFont font(QStringLiteral("Arial"), 10);
        // Runs the print to the preview and returns only when it ends. The queued steps run while
        // it waits on page 1 and then on page 2.
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        QCOMPARE(pagine, (QList<int>{1, 2}));
        // After the exit the flag is back at 0, the window is destroyed and the folder holding
        // page 1 is gone.
        QCOMPARE(giStampaAttiva, 0);
        QTRY_VERIFY(!f);
        QVERIFY(!QFileInfo::exists(cartella));

        // A one-page print ends at once and leaves the preview open.
        FonteProva breve(3);
        StampaLista stampaBreve(breve, QStringLiteral("Lista documenti"));
        // The first preview no longer exists, so a new one is taken for the second print.
        f = FrmVStampaIstanza();
        stampaBreve.ogSta()->ogOpzSta = &opzioni;
        stampaBreve.ogSta()->ofrmVStampa = f.data();
        stampaBreve.AvviaStampa(font, 2, QStringLiteral("V"));
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->LabMsg->text(), QStringLiteral("Stampa Terminata"));
        // For this call the canvas comes out wider than it is tall.
        QVERIFY(f->ImmagineTela().width() > f->ImmagineTela().height());
        f->close();
        QTRY_VERIFY(!f);
    }

    void secondaAnteprimaDellaStessaLista_data()
    {
        QTest::addColumn<int>("freccia");
        QTest::addColumn<QString>("pagina");
        QTest::newRow("successiva") << 3 << QStringLiteral("Pag.002");
        QTest::newRow("ultima") << 4 << QStringLiteral("Pag.001");
    }
    void secondaAnteprimaDellaStessaLista()
    {
        // The same list previewed again after a first preview that went to
        // page 3: the pages of the first one are gone, none is looked for.
        QFETCH(int, freccia);
        QFETCH(QString, pagina);
        FonteProva fonte(200);
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuVideo;
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ImpostaStampaAttiva = [](int attiva) { giStampaAttiva = attiva; };
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font(QStringLiteral("Arial"), 10);
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        stampa.ogSta()->ofrmVStampa = f.data();
        // The first preview goes to page 3, storing pages 1 and 2 in its own folder, which is
        // removed when it closes.
        Copione({[&] { f->imaMuovi_Click(3); }, [&] { f->imaMuovi_Click(3); }, [&] { f->ComEsci_Click(); }});
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        QTRY_VERIFY(!f);

        f = FrmVStampaIstanza();
        stampa.ogSta()->ofrmVStampa = f.data();
        QString mostrata;
        // In the new preview, next produces page 2 afresh. Arrow 4 stays on page 1, the only page
        // this preview has drawn. Neither move looks for the first preview's files, so no message
        // is raised.
        Copione({[&] {
                     f->imaMuovi_Click(freccia);
                     mostrata = f->labPage->text();
                 },
                 [&] { f->ComEsci_Click(); }});
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        QTRY_VERIFY(!f);
        QCOMPARE(mostrata, pagina);
        QCOMPARE(RegistroDialoghi::istanza().testi(), QStringList());
    }

    // The page scrolled to its far edge, then the window made large enough
    // for the whole page and small again: the scroll bars, shown again,
    // tell where the page is.
    void barreDopoLaPaginaIntera_data()
    {
        QTest::addColumn<bool>("verticale");
        QTest::newRow("barra verticale") << true;
        QTest::newRow("barra orizzontale") << false;
    }
    void barreDopoLaPaginaIntera()
    {
        QFETCH(bool, verticale);
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        const auto chiudi = qScopeGuard([&f] { delete f; });
        // A 600 x 800 pixel canvas in a 300 x 250 window needs both scroll bars.
        f->Tela(QSize(600, 800), 96);
        f->show();
        f->resize(300, 250);
        QScrollBar *barra = verticale ? f->vscPosVert : f->hscPosOri;
        QVERIFY(barra->isVisible());
        barra->setValue(barra->maximum());
        // Bar values are in twips, so the far edge lies well above 1000.
        QVERIFY(barra->value() > 1000);
        f->resize(900, 1100);
        // With the whole page in view the bar is hidden and the canvas goes back to the origin.
        QVERIFY(!barra->isVisible());
        const QWidget *tela = f->findChild<QWidget *>(QStringLiteral("PicSec"));
        QCOMPARE(tela->pos(), QPoint(0, 0));
        f->resize(300, 250);
        QVERIFY(barra->isVisible());
        const QPoint dove = tela->pos();
        // The canvas offset in pixels must equal the bar's value converted from twips with
        // kTwipPerPixel and rounded, so the restored bar and the page agree.
        QCOMPARE(-(verticale ? dove.y() : dove.x()), int(std::lround(double(barra->value()) / kTwipPerPixel)));
    }

    void layout_data()
    {
        QTest::addColumn<QSize>("tela");
        QTest::addColumn<bool>("entra");
        QTest::addColumn<bool>("barraV");
        QTest::addColumn<bool>("barraO");
        QTest::addColumn<int>("maxV");
        QTest::addColumn<int>("maxO");
        QTest::addColumn<int>("passoGrandeV");
        QTest::addColumn<int>("passoPiccoloV");
        QTest::addColumn<int>("altezzaTela");
        QTest::addColumn<QRect>("cornice");
        // Window 12000 x 9000 twips, button bar 600, scroll bars 255.
        QTest::newRow("entra") << QSize(11000, 8000) << true << false << false << 0 << 0 << 0 << 0 << 8000
                               << QRect(0, 600, 12000, 8400);
        // The frame sits below the 600 button bar, 8400 tall (9000 - 600). With the vertical bar
        // it is 11745 wide (12000 - 255). In these rows maxV is the canvas height less 8300: 17000
        // gives 8700 and 8550 gives 250.
        QTest::newRow("più alta") << QSize(11000, 17000) << false << true << false << 8700 << 0 << 861 << 87 << 17000
                                  << QRect(0, 600, 11745, 8400);
        QTest::newRow("metà passo al pari") << QSize(11000, 8550) << false << true << false << 250 << 0 << 16 << 2
                                            << 8550 << QRect(0, 600, 11745, 8400);
        // A horizontal bar alone leaves the frame 8145 tall (8400 - 255), and maxO is 20000 -
        // 11900 = 8100.
        QTest::newRow("più larga") << QSize(20000, 8000) << false << false << true << -45 << 8100 << 0 << 0 << 8000
                                   << QRect(0, 600, 12000, 8145);
        // The canvas height is held at 32666, and maxV follows that height: 32666 - 8300 = 24366.
        QTest::newRow("foglio troppo lungo") << QSize(11000, 50000) << false << true << false << 24366 << 0 << 2428 << 244
                                             << 32666 << QRect(0, 600, 11745, 8400);
    }
    void layout()
    {
        QFETCH(QSize, tela);
        DatiLayoutAnteprima d;
        d.larghezza = 12000;
        d.altezza = 9000;
        d.barraTasti = 600;
        d.tela = tela;
        d.larghezzaBarraV = 255;
        d.altezzaBarraO = 255;
        const LayoutAnteprima l = CalcolaLayoutAnteprima(d);
        QVERIFY(l.calcolato);
        QTEST(l.entra, "entra");
        QTEST(l.barraV, "barraV");
        QTEST(l.barraO, "barraO");
        // The scroll values are checked only when the page does not fit.
        if (!l.entra) {
            QTEST(l.maxV, "maxV");
            QTEST(l.maxO, "maxO");
            QTEST(l.passoGrandeV, "passoGrandeV");
            QTEST(l.passoPiccoloV, "passoPiccoloV");
        }
        QTEST(l.altezzaTela, "altezzaTela");
        // Only the 50000 row is flagged as too long: it is the only one whose canvas height was
        // reduced.
        QCOMPARE(l.fogliTroppoLungo, tela.height() == 50000);
        QTEST(l.cornice, "cornice");
        if (l.barraV)
            QCOMPARE(l.rettBarraV, QRect(l.cornice.width(), 600, 255, l.cornice.height()));
        if (l.barraO)
            QCOMPARE(l.rettBarraO, QRect(0, 600 + l.cornice.height(), l.cornice.width(), 255));

        // A minimised window gets no layout, so calcolato comes back false.
        d.minimizzata = true;
        QVERIFY(!CalcolaLayoutAnteprima(d).calcolato);
    }
};

QTEST_MAIN(TestFrmVStampa)
#include "tst_frmvstampa.moc"
