// INI files with Windows profile semantics: matching, first match, writes
// that keep every other byte, the code page, failed writes, writes refused
// because they would not read back, values that read back as written, and
// files as other programs and other sessions leave them.
#include "FileIni.h"
#include "FileProva.h"
#include "Testo.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

class TstFileIni : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QString scrivi(const QByteArray &contenuto, const QString &nome = QStringLiteral("a.ini"))
    {
        const QString p = dir.filePath(nome);
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contenuto);
        return p;
    }

    const QByteArray esempio = "; commento iniziale\r\n"
                               "[Base]\r\n"
                               "DirVitral = /dati/export \r\n"
                               "DriveDB=\"/mnt/x\"\r\n"
                               "; nota sulla chiave\r\n"
                               "dirvitral=seconda\r\n"
                               "\r\n"
                               "[base]\r\n"
                               "Altro=1\r\n"
                               "[Menu]\r\n"
                               "PathExe=/opt/vexa\r\n";

private slots:
    void lettura_data()
    {
        QTest::addColumn<QString>("sezione");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<bool>("trovata");
        QTest::addColumn<QString>("valore");
        QTest::newRow("maiuscole ignorate e trim") << "BASE" << "DIRVITRAL" << true << "/dati/export";
        QTest::newRow("virgolette tolte") << "Base" << "DriveDB" << true << "/mnt/x";
        QTest::newRow("seconda sezione omonima ignorata") << "Base" << "Altro" << false << "";
        QTest::newRow("altra sezione") << "menu" << "pathexe" << true << "/opt/vexa";
        QTest::newRow("sezione mancante") << "Nessuna" << "PathExe" << false << "";
        QTest::newRow("commento non e' chiave") << "Base" << "; nota sulla chiave" << false << "";
    }
    void lettura()
    {
        QFETCH(QString, sezione);
        QFETCH(QString, chiave);
        QFETCH(bool, trovata);
        QFETCH(QString, valore);
        const QString p = scrivi(esempio);
        QString v;
        QCOMPARE(FileIni::Leggi(p, sezione, chiave, v), trovata);
        if (trovata)
            QCOMPARE(v, valore);
    }

    void fileMancante()
    {
        QString v = QStringLiteral("x");
        QVERIFY(!FileIni::Leggi(dir.filePath(QStringLiteral("non-c-e.ini")), QStringLiteral("A"), QStringLiteral("B"), v));
        QCOMPARE(v, QStringLiteral("x"));
    }

    // A section's entries as Leggi sees them: the first line of each key.
    void vociDellaSezione()
    {
        const QString p = scrivi(esempio);
        const QList<QPair<QString, QString>> attese{{QStringLiteral("DirVitral"), QStringLiteral("/dati/export")},
                                                    {QStringLiteral("DriveDB"), QStringLiteral("/mnt/x")}};
        QCOMPARE(FileIni::Voci(p, QStringLiteral("BASE")), attese);
        QVERIFY(FileIni::Voci(p, QStringLiteral("Nessuna")).isEmpty());
        QVERIFY(FileIni::Voci(dir.filePath(QStringLiteral("non-c-e.ini")), QStringLiteral("Base")).isEmpty());
    }

    void scritturaCambiaSoloLaRiga()
    {
        const QString p = scrivi(esempio);
        QVERIFY(FileIni::Scrivi(p, QStringLiteral("base"), QStringLiteral("DIRVITRAL"), QStringLiteral("/nuova")));
        QByteArray atteso = esempio;
        atteso.replace("DirVitral = /dati/export \r\n", "DIRVITRAL=/nuova\r\n");
        QCOMPARE(LeggiFile(p), atteso);
    }

    void nuovaChiaveInFondoAllaSezione()
    {
        const QString p = scrivi(esempio);
        QVERIFY(FileIni::Scrivi(p, QStringLiteral("Base"), QStringLiteral("Nuova"), QStringLiteral("v")));
        QByteArray atteso = esempio;
        atteso.replace("dirvitral=seconda\r\n\r\n", "dirvitral=seconda\r\nNuova=v\r\n\r\n");
        QCOMPARE(LeggiFile(p), atteso);
    }

    void nuovaSezioneEFileNuovo()
    {
        const QString p = scrivi("[A]\nx=1");
        QVERIFY(FileIni::Scrivi(p, QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2")));
        QCOMPARE(LeggiFile(p), QByteArray("[A]\nx=1\n[B]\ny=2\n"));
        const QString nuovo = dir.filePath(QStringLiteral("nuovo.ini"));
        QVERIFY(FileIni::Scrivi(nuovo, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
        QCOMPARE(LeggiFile(nuovo), QByteArray("[S]\r\nk=v\r\n"));
    }

    void cancellazioni()
    {
        const QString p = scrivi(esempio);
        QVERIFY(FileIni::CancellaChiave(p, QStringLiteral("base"), QStringLiteral("drivedb")));
        QString v;
        QVERIFY(!FileIni::Leggi(p, QStringLiteral("Base"), QStringLiteral("DriveDB"), v));
        QVERIFY(FileIni::CancellaSezione(p, QStringLiteral("BASE")));
        QByteArray atteso = "; commento iniziale\r\n[base]\r\nAltro=1\r\n[Menu]\r\nPathExe=/opt/vexa\r\n";
        QCOMPARE(LeggiFile(p), atteso);
        // Now the second [base] is the first one.
        QVERIFY(FileIni::Leggi(p, QStringLiteral("Base"), QStringLiteral("Altro"), v));
        QVERIFY(FileIni::CancellaChiave(p, QStringLiteral("Nessuna"), QStringLiteral("x")));
    }

    void codePage1252()
    {
        const QString p = scrivi("[Ditta]\r\nNome=Farmacia Citt\xe0 \x80\r\n");
        QString v;
        QVERIFY(FileIni::Leggi(p, QStringLiteral("Ditta"), QStringLiteral("Nome"), v));
        QCOMPARE(v, QStringLiteral("Farmacia Città €"));
        QVERIFY(FileIni::Scrivi(p, QStringLiteral("Ditta"), QStringLiteral("Sede"), QStringLiteral("Forlì")));
        QVERIFY(LeggiFile(p).contains("Sede=Forl\xec\r\n"));
        QVERIFY(LeggiFile(p).contains("Nome=Farmacia Citt\xe0 \x80\r\n"));
        QCOMPARE(Cp1252::decodifica(Cp1252::codifica(QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"))),
                 QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"));
    }

    // A file that opens with a byte-order mark (as Windows editors save
    // "UTF-8" or "Unicode") is read in that encoding, its first section
    // included, and a write keeps the mark and the encoding.
    void fileUnicode_data()
    {
        QTest::addColumn<QByteArray>("segno");
        QTest::addColumn<QString>("codifica");
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF") << "UTF-8";
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE") << "UTF-16LE";
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF") << "UTF-16BE";
    }
    void fileUnicode()
    {
        QFETCH(QByteArray, segno);
        QFETCH(QString, codifica);
        auto inCodifica = [&codifica](const QString &t) {
            auto e = QStringEncoder(codifica.toLatin1().constData());
            return QByteArray(e.encode(t));
        };
        const QString testo = QStringLiteral("[Base]\r\nDitta=Farmacia Città €\r\n[Menu]\r\nPathExe=/opt\r\n");
        const QString p = scrivi(segno + inCodifica(testo));
        QString v;
        QVERIFY(FileIni::Leggi(p, QStringLiteral("Base"), QStringLiteral("Ditta"), v));
        QCOMPARE(v, QStringLiteral("Farmacia Città €"));
        QVERIFY(FileIni::Leggi(p, QStringLiteral("Menu"), QStringLiteral("PathExe"), v));
        QCOMPARE(v, QStringLiteral("/opt"));
        QVERIFY(FileIni::Scrivi(p, QStringLiteral("Base"), QStringLiteral("Sede"), QStringLiteral("Forlì")));
        QCOMPARE(LeggiFile(p), segno + inCodifica(QStringLiteral("[Base]\r\nDitta=Farmacia Città €\r\nSede=Forlì\r\n"
                                                             "[Menu]\r\nPathExe=/opt\r\n")));
    }

    // A write that would add lines, or would not read back as given, is
    // refused with its reason and leaves the file byte for byte.
    void scrittureRifiutate_data()
    {
        QTest::addColumn<QString>("sezione");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("motivo");
        const QString aCapo = QStringLiteral("il valore contiene un ritorno a capo");
        QTest::newRow("chiave aggiunta") << "Base" << "FileName" << "a\nAltra=1" << aCapo;
        QTest::newRow("sezione aggiunta") << "Base" << "FileName" << "a\r\n[Opzioni Stampa]\r\nStaVid=9" << aCapo;
        QTest::newRow("ritorno carrello") << "Base" << "FileName" << "a\rb" << aCapo;
        QTest::newRow("sezione su due righe") << "Lista\nX" << "StaVid" << "1"
                                              << "il nome della sezione contiene un ritorno a capo";
        QTest::newRow("chiave su due righe") << "Base" << "Uno\r\nDue" << "1" << "la chiave contiene un ritorno a capo";
        QTest::newRow("fuori dal code page")
            << "Base" << "Nome" << "€ Ελλάδα"
            << "il valore contiene caratteri che il file (Windows-1252) non può contenere: Ε λ ά δ α";
        QTest::newRow("sezione fuori dal code page")
            << "Ελλάδα" << "Nome" << "x"
            << "il nome della sezione contiene caratteri che il file (Windows-1252) non può contenere: Ε λ ά δ α";
        QTest::newRow("parentesi nella sezione") << "A]B" << "Nome" << "x" << "il nome della sezione contiene \"]\"";
        QTest::newRow("uguale nella chiave") << "Base" << "a=b" << "x"
                                             << "la chiave contiene \"=\" o inizia con \";\" o \"[\"";
        QTest::newRow("chiave commento") << "Base" << ";nota" << "x"
                                         << "la chiave contiene \"=\" o inizia con \";\" o \"[\"";
        QTest::newRow("chiave vuota") << "Base" << " " << "x" << "la chiave è vuota";
    }
    void scrittureRifiutate()
    {
        QFETCH(QString, sezione);
        QFETCH(QString, chiave);
        QFETCH(QString, valore);
        QFETCH(QString, motivo);
        QCOMPARE(FileIni::Impedimento(sezione, chiave, valore), motivo);
        const QString p = scrivi(esempio);
        QVERIFY(!FileIni::Scrivi(p, sezione, chiave, valore));
        QCOMPARE(LeggiFile(p), esempio);
        const QString nuovo = dir.filePath(QStringLiteral("rifiutato.ini"));
        QVERIFY(!FileIni::Scrivi(nuovo, sezione, chiave, valore));
        QVERIFY(!QFile::exists(nuovo));
    }

    // Values the reader would change (quotes, surrounding blanks) are
    // written between double quotes and read back as they were; others are
    // written as they are.
    void valoriRilettiComeScritti_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QByteArray>("riga");
        QTest::newRow("virgolette") << "\"q\"" << QByteArray("K=\"\"q\"\"");
        QTest::newRow("apici") << "'q'" << QByteArray("K=\"'q'\"");
        QTest::newRow("spazi intorno") << " a " << QByteArray("K=\" a \"");
        QTest::newRow("tab in fondo") << "a\t" << QByteArray("K=\"a\t\"");
        QTest::newRow("solo virgolette") << "\"\"" << QByteArray("K=\"\"\"\"");
        QTest::newRow("una virgoletta") << "\"" << QByteArray("K=\"");
        QTest::newRow("virgoletta iniziale") << "\"a" << QByteArray("K=\"a");
        QTest::newRow("virgolette diverse") << "\"a'" << QByteArray("K=\"a'");
        QTest::newRow("virgolette interne") << "a \"b\" c" << QByteArray("K=a \"b\" c");
        QTest::newRow("vuoto") << "" << QByteArray("K=");
        QTest::newRow("code page") << "€ Città" << QByteArray("K=\x80 Citt\xe0");
    }
    void valoriRilettiComeScritti()
    {
        QFETCH(QString, valore);
        QFETCH(QByteArray, riga);
        const QString p = scrivi("[S]\r\n");
        QVERIFY(FileIni::Scrivi(p, QStringLiteral("S"), QStringLiteral("K"), valore));
        QCOMPARE(LeggiFile(p), QByteArray("[S]\r\n") + riga + "\r\n");
        QString letto;
        QVERIFY(FileIni::Leggi(p, QStringLiteral("S"), QStringLiteral("K"), letto));
        QCOMPARE(letto, valore);
    }

    void fileSolaLetturaRestaIntatto()
    {
        const QString p = scrivi(esempio, QStringLiteral("ro.ini"));
        QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY(!FileIni::Scrivi(p, QStringLiteral("Base"), QStringLiteral("DirVitral"), QStringLiteral("x")));
        QVERIFY(!FileIni::CancellaSezione(p, QStringLiteral("Base")));
        QCOMPARE(LeggiFile(p), esempio);
    }

    void cartellaMancanteFallisce()
    {
        QVERIFY(!FileIni::Scrivi(dir.filePath(QStringLiteral("manca/x.ini")), QStringLiteral("A"), QStringLiteral("b"),
                                 QStringLiteral("c")));
    }

    // Line ends as other programs leave them: each line keeps its own end,
    // a new line takes the file's first one, and a lone CR ends a line as
    // it does for the editors that write it.
    void fineRigheEsterne_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QByteArray>("atteso");
        QTest::newRow("CR LF") << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n")
                               << QByteArray("[A]\r\nx=1\r\nk=v\r\n[B]\r\ny=2\r\n");
        QTest::newRow("LF") << QByteArray("[A]\nx=1\n[B]\ny=2\n") << QByteArray("[A]\nx=1\nk=v\n[B]\ny=2\n");
        QTest::newRow("solo CR") << QByteArray("[A]\rx=1\r[B]\ry=2\r") << QByteArray("[A]\rx=1\rk=v\r[B]\ry=2\r");
        QTest::newRow("miste") << QByteArray("[A]\rx=1\n[B]\r\ny=2") << QByteArray("[A]\rx=1\nk=v\r[B]\r\ny=2");
        QTest::newRow("senza l'ultima") << QByteArray("[B]\r\ny=2\r\n[A]\r\nx=1")
                                        << QByteArray("[B]\r\ny=2\r\n[A]\r\nx=1\r\nk=v\r\n");
    }
    void fineRigheEsterne()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QByteArray, atteso);
        const QString p = scrivi(contenuto);
        QString v;
        QVERIFY(FileIni::Leggi(p, QStringLiteral("A"), QStringLiteral("x"), v));
        QCOMPARE(v, QStringLiteral("1"));
        QVERIFY(FileIni::Leggi(p, QStringLiteral("B"), QStringLiteral("y"), v));
        QCOMPARE(v, QStringLiteral("2"));
        QVERIFY(FileIni::Scrivi(p, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
        QCOMPARE(LeggiFile(p), atteso);
    }

    // A file without a mark whose bytes are UTF-8 (as editors save it today)
    // is read and written as UTF-8; one that is not stays in the code page.
    void utf8SenzaSegno_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("letto");
        QTest::addColumn<QByteArray>("scritto");
        QTest::newRow("UTF-8") << QByteArray("[A]\r\nx=Citt\xc3\xa0 \xe2\x82\xac\r\n") << "Città €"
                               << QByteArray("[A]\r\nx=Citt\xc3\xa0 \xe2\x82\xac\r\nk=Forl\xc3\xac\r\n");
        QTest::newRow("Windows-1252") << QByteArray("[A]\r\nx=Citt\xe0 \x80\r\n") << "Città €"
                                      << QByteArray("[A]\r\nx=Citt\xe0 \x80\r\nk=Forl\xec\r\n");
        QTest::newRow("solo ASCII") << QByteArray("[A]\r\nx=Citta' E\r\n") << "Citta' E"
                                    << QByteArray("[A]\r\nx=Citta' E\r\nk=Forl\xec\r\n");
        QTest::newRow("1252 che sembra UTF-8 a meta'")
            << QByteArray("[A]\r\nx=\xc3\xa0\xe0\r\n") << "Ã\u00a0à" << QByteArray("[A]\r\nx=\xc3\xa0\xe0\r\nk=Forl\xec\r\n");
    }
    void utf8SenzaSegno()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, letto);
        QFETCH(QByteArray, scritto);
        const QString p = scrivi(contenuto);
        QString v;
        QVERIFY(FileIni::Leggi(p, QStringLiteral("a"), QStringLiteral("X"), v));
        QCOMPARE(v, letto);
        QVERIFY(FileIni::Scrivi(p, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("Forlì")));
        QCOMPARE(LeggiFile(p), scritto);
        QVERIFY(FileIni::Leggi(p, QStringLiteral("A"), QStringLiteral("k"), v));
        QCOMPARE(v, QStringLiteral("Forlì"));
    }

    // Where the file should be there is something that is no file: nothing
    // is read from it, nothing waits on it, nothing replaces it.
    void nonUnFile_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("cartella") << "cartella";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("collegamento a un dispositivo") << "dispositivo";
    }
    void nonUnFile()
    {
        QFETCH(QString, tipo);
        const QString p = dir.filePath(QStringLiteral("strano-") + tipo + QStringLiteral(".ini"));
        if (tipo == QLatin1String("cartella"))
            QVERIFY(QDir().mkdir(p));
        else if (tipo == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(p).constData(), 0644), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), p));
        QString v;
        QVERIFY(!FileIni::Leggi(p, QStringLiteral("A"), QStringLiteral("x"), v));
        QVERIFY(FileIni::Voci(p, QStringLiteral("A")).isEmpty());
        if (tipo == QLatin1String("dispositivo"))
            return; // the device is not to be written, not even by a test that fails
        QVERIFY(!FileIni::Scrivi(p, QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")));
        QVERIFY(!FileIni::CancellaChiave(p, QStringLiteral("A"), QStringLiteral("x")));
        const QFileInfo info(p);
        QCOMPARE(info.isDir(), tipo == QLatin1String("cartella"));
        QVERIFY(!info.isFile());
    }

    // A link is written through: the file it leads to takes the key, the
    // link stays, and a link to no file yet creates that file.
    void collegamentoScrittoAttraverso()
    {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("condivisa")));
        const QString vero = scrivi("[A]\r\nx=1\r\n", QStringLiteral("condivisa/vero.ini"));
        const QString link = dir.filePath(QStringLiteral("link.ini"));
        QVERIFY(QFile::link(QStringLiteral("condivisa/vero.ini"), link));
        QVERIFY(FileIni::Scrivi(link, QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2")));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(LeggiFile(vero), QByteArray("[A]\r\nx=1\r\ny=2\r\n"));
        const QString pendente = dir.filePath(QStringLiteral("pendente.ini"));
        QVERIFY(QFile::link(QStringLiteral("condivisa/nuovo.ini"), pendente));
        QVERIFY(FileIni::Scrivi(pendente, QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")));
        QVERIFY(QFileInfo(pendente).isSymLink());
        QCOMPARE(LeggiFile(dir.filePath(QStringLiteral("condivisa/nuovo.ini"))), QByteArray("[A]\r\nx=1\r\n"));
    }

    // A file that several users write keeps its owner, group and
    // permissions when another one writes it: replaced by a file of the
    // writer's, its owner could no longer write it.
    void proprietarioTenuto_data()
    {
        QTest::addColumn<uint>("utente");
        QTest::addColumn<uint>("gruppo");
        QTest::newRow("altro utente") << 65534u << 65534u;
        QTest::newRow("altro gruppo") << uint(::geteuid()) << 65534u;
    }
    void proprietarioTenuto()
    {
        QFETCH(uint, utente);
        QFETCH(uint, gruppo);
        if (::geteuid() != 0)
            QSKIP("Solo l'amministratore dà un file a un altro utente");
        const QString p = scrivi("[A]\r\nx=1\r\n", QStringLiteral("condiviso.ini"));
        const QByteArray nome = QFile::encodeName(p);
        QCOMPARE(::chown(nome.constData(), utente, gruppo), 0);
        QCOMPARE(::chmod(nome.constData(), 0664), 0);
        QVERIFY(FileIni::Scrivi(p, QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2")));
        QCOMPARE(LeggiFile(p), QByteArray("[A]\r\nx=1\r\ny=2\r\n"));
        struct stat s;
        QCOMPARE(::stat(nome.constData(), &s), 0);
        QCOMPARE(uint(s.st_uid), utente);
        QCOMPARE(uint(s.st_gid), gruppo);
        QCOMPARE(s.st_mode & 07777, mode_t(0664));
    }

    // The system takes no more bytes (a full disk, a size limit): the write
    // fails and the earlier file is as it was, with no leftover beside it.
    void discoPienoLasciaIlFile()
    {
        QTemporaryDir cartella;
        const QString p = cartella.filePath(QStringLiteral("pieno.ini"));
        QByteArray grande = "[A]\r\n";
        for (int i = 0; i < 100; ++i)
            grande += "chiave" + QByteArray::number(i) + "=valore\r\n";
        {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(grande);
        }
        rlimit prima{};
        getrlimit(RLIMIT_FSIZE, &prima);
        const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit piccolo{512, prima.rlim_max};
        setrlimit(RLIMIT_FSIZE, &piccolo);
        const bool scritto = FileIni::Scrivi(p, QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
        setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, segnale);
        QVERIFY(!scritto);
        QCOMPARE(LeggiFile(p), grande);
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pieno.ini")});
    }

    // Sessions that write their own keys of one file at the same time lose
    // none of them, and a reader meanwhile always finds the file whole.
    void sessioniContemporanee()
    {
        const QString p = scrivi("[Fissa]\r\nc=1\r\n", QStringLiteral("comune.ini"));
        constexpr int kSessioni = 4;
        constexpr int kChiavi = 40;
        std::atomic<int> lettureMancate = 0;
        std::atomic<bool> fine = false;
        std::thread lettore([&] {
            QString v;
            while (!fine)
                if (!FileIni::Leggi(p, QStringLiteral("Fissa"), QStringLiteral("c"), v))
                    ++lettureMancate;
        });
        std::vector<std::thread> sessioni;
        std::atomic<int> fallite = 0;
        for (int s = 0; s < kSessioni; ++s)
            sessioni.emplace_back([&, s] {
                for (int k = 0; k < kChiavi; ++k)
                    if (!FileIni::Scrivi(p, QStringLiteral("S"), QStringLiteral("s%1k%2").arg(s).arg(k), QString::number(k)))
                        ++fallite;
            });
        for (std::thread &t : sessioni)
            t.join();
        fine = true;
        lettore.join();
        QCOMPARE(fallite.load(), 0);
        QCOMPARE(lettureMancate.load(), 0);
        QCOMPARE(FileIni::Voci(p, QStringLiteral("S")).size(), kSessioni * kChiavi);
    }

    // A session of another user finds the lock file of this one, which the
    // umask left writable by its owner alone, and waits for it all the same:
    // it does not write over the key this session is writing meanwhile.
    void bloccoDiUnAltroUtente()
    {
        QTemporaryDir cartella;
        const QFileDevice::Permissions tutti(0x7777);
        QVERIFY(QFile::setPermissions(cartella.path(), tutti));
        const QString p = cartella.filePath(QStringLiteral("comune.ini"));
        {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[S]\r\na=1\r\n");
        }
        QVERIFY(QFile::setPermissions(p, QFileDevice::Permissions(0x6666)));
        // This session writes: it holds the lock, readable by all.
        const QByteArray nomeBlocco = QFile::encodeName(p + QStringLiteral(".lock"));
        const int blocco = ::open(nomeBlocco.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0444);
        QVERIFY(blocco >= 0);
        QCOMPARE(::flock(blocco, LOCK_EX), 0);
        struct stat preso;
        QCOMPARE(::fstat(blocco, &preso), 0);

        std::atomic<int> esito = -1;
        std::atomic<bool> altroUtente = false;
        std::thread altro([&] {
            // Root is another user only for files, and only in this thread.
            if (::geteuid() == 0)
                ::setfsuid(65534);
            const int prova = ::open(nomeBlocco.constData(), O_RDWR | O_CLOEXEC);
            altroUtente = prova < 0;
            if (prova >= 0)
                ::close(prova);
            esito = altroUtente && FileIni::Scrivi(p, QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("2"));
        });
        // The other session waits on the lock (the system lists it as
        // blocked), unless it went on without it.
        const QString attesa = QStringLiteral(":%1 ").arg(preso.st_ino);
        const auto inAttesa = [&attesa] {
            QFile blocchi(QStringLiteral("/proc/locks"));
            if (!blocchi.open(QIODevice::ReadOnly | QIODevice::Text))
                return false;
            const QStringList righe = QString::fromLatin1(blocchi.readAll()).split(u'\n');
            return std::any_of(righe.begin(), righe.end(),
                               [&attesa](const QString &r) { return r.contains(u"->") && r.contains(attesa); });
        };
        while (esito == -1 && !inAttesa())
            std::this_thread::yield();
        const bool attese = esito == -1;
        // This session's key goes in, and the lock goes as it does after a write.
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[S]\r\na=1\r\nc=3\r\n");
        f.close();
        ::unlink(nomeBlocco.constData());
        ::close(blocco);
        altro.join();
        if (!altroUtente)
            QSKIP("nessun altro utente per la prova: il file di blocco di sola lettura si apre in scrittura");
        QVERIFY2(attese, "la sessione dell'altro utente ha scritto senza attendere il blocco");
        QCOMPARE(esito.load(), 1);
        QCOMPARE(LeggiFile(p), QByteArray("[S]\r\na=1\r\nc=3\r\nb=2\r\n"));
    }

    // A link in the lock file's place (a folder every workstation writes)
    // is not followed: the lock made an empty file wherever it led, with the
    // rights of whoever wrote a key. The key is written all the same.
    void bloccoNonSegueCollegamenti_data()
    {
        QTest::addColumn<QString>("dove");
        QTest::newRow("accanto") << QStringLiteral("creato");
        QTest::newRow("altra cartella") << QStringLiteral("altrove/creato");
    }
    void bloccoNonSegueCollegamenti()
    {
        QFETCH(QString, dove);
        QTemporaryDir cartella;
        QVERIFY(QDir(cartella.path()).mkpath(QStringLiteral("altrove")));
        const QString p = cartella.filePath(QStringLiteral("comune.ini"));
        {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[S]\r\na=1\r\n");
        }
        const QString bersaglio = cartella.filePath(dove);
        QVERIFY(QFile::link(bersaglio, p + QStringLiteral(".lock")));
        QVERIFY(FileIni::Scrivi(p, QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("2")));
        QCOMPARE(LeggiFile(p), QByteArray("[S]\r\na=1\r\nb=2\r\n"));
        QVERIFY2(!QFileInfo::exists(bersaglio), qPrintable(bersaglio));
    }

    // A section of many keys is listed as quickly as it is read: each key
    // is told apart from those already seen without going through them.
    void sezioneGrande()
    {
        QByteArray testo = "[A]\r\n";
        constexpr int kChiavi = 200000;
        for (int i = 0; i < kChiavi; ++i)
            testo += "chiave" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
        testo += "CHIAVE7=doppia\r\n";
        const QString p = scrivi(testo, QStringLiteral("grande.ini"));
        const auto voci = FileIni::Voci(p, QStringLiteral("A"));
        QCOMPARE(voci.size(), kChiavi);
        QCOMPARE(voci.at(7).second, QStringLiteral("7"));
        QCOMPARE(voci.last().first, QStringLiteral("chiave%1").arg(kChiavi - 1));
    }
};

QTEST_APPLESS_MAIN(TstFileIni)
#include "tst_fileini.moc"
