// The common menu database: its place from the main INI, the opening on
// demand (a failure is retried later and releases nothing) and the texts of
// table Appoggio.
#include "DbMenu.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Tests the menu database helpers against a SQLite file built once, with table Appoggio holding a
// PdfEmail row and three rows whose codes differ only in case. Before each test, init deletes goDb
// and clears the menu connection name. It also rewrites the main INI's [Menu] section to point
// NomeDB at that file, so every test opens the database afresh. A new MenuFinto becomes
// goMenuClient and the dialog registry is emptied. Reads and writes go through GestAppoggio. memo
// checks rows directly, so each check does not depend on the function under test, and confirmation
// answers are queued on RegistroDialoghi before the call that asks.
class TstDbMenu : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Parented to the test object, so each instance made by init is freed when the test object is
    // destroyed.
    MenuFinto *menu = nullptr;
    QString menuDb;

    // Truncates, so keys written by an earlier test, such as DriveDB, do not survive.
    void ini(const QByteArray &sezioneMenu)
    {
        QFile f(gsFileIni);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Menu]\r\n" + sezioneMenu);
    }
    void creaMenuDb(const QString &file)
    {
        {
            // The inner scope destroys this handle before removeDatabase, which Qt requires to
            // drop a connection without a still-in-use warning.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crea"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Appoggio (Codice VARCHAR(20) PRIMARY KEY, Descr1 VARCHAR(50), "
                                          "Memo1 TEXT, Descr2 VARCHAR(50), Memo2 TEXT, Descr3 VARCHAR(50), Memo3 TEXT, "
                                          "Descr4 VARCHAR(50), Memo4 TEXT, Descr5 VARCHAR(50), Memo5 TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Appoggio (Codice, Descr1, Memo1, Descr2, Memo2) VALUES "
                                          "('PdfEmail', 'Oggetto', 'Testo della mail', 'Vuoto', '')")));
            // Codes that differ only in letter case, the last in the key's
            // order written first.
            for (const char *codice : {"avviso", "Avviso", "AVVISO"})
                QVERIFY(q.exec(QStringLiteral("INSERT INTO Appoggio (Codice, Descr1, Memo1) VALUES ('%1', '%1', '%1')")
                                   .arg(QLatin1String(codice))));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("crea"));
    }
    QString memo(const QString &codice, int n)
    {
        // SQLite's default "=" is case-sensitive, so this reads exactly the named row, unlike
        // GestAppoggio's lookup.
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDbMenu, {},
                                  QStringLiteral("Select * from Appoggio where Codice = ?"), false, 4, {codice});
        return rs.Vuoto(h) ? QStringLiteral("<manca>") : rs.LeggiTesto(h, QStringLiteral("Memo%1").arg(n));
    }
    QStringList testi() { return RegistroDialoghi::istanza().testi(); }

private slots:
    // Runs once, so rows changed by one test remain for the next unless that test restores them.
    void initTestCase()
    {
        menuDb = dir.filePath(QStringLiteral("menu.db"));
        creaMenuDb(menuDb);
    }
    void init()
    {
        // Dropping goDb and the connection name makes ApriDbMenu open the database again in each
        // test.
        delete goDb;
        goDb = nullptr;
        gsConnDbMenu.clear();
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
        gsFileIni2.clear();
        ini("NomeDB=" + menuDb.toUtf8() + "\r\n");
        menu = new MenuFinto(this);
        goMenuClient = menu;
        RegistroDialoghi::istanza().attiva();
        RegistroDialoghi::istanza().azzera();
    }

    void percorso_data()
    {
        QTest::addColumn<QString>("nomeDb");
        QTest::addColumn<QString>("driveDb");
        QTest::addColumn<QString>("atteso");
        // Drive, share and rooted paths are kept as written. A relative name is prefixed with
        // DriveDB by plain concatenation, so "/dati" plus "menu.db" gives "/datimenu.db". An empty
        // DriveDB resolves against the INI's folder.
        QTest::newRow("unita'") << "C:\\Menu\\menu.mdb" << "D:" << "C:\\Menu\\menu.mdb";
        QTest::newRow("condivisione") << "\\\\server\\menu.mdb" << "D:" << "\\\\server\\menu.mdb";
        QTest::newRow("assoluto") << "/srv/menu.db" << "/altro/" << "/srv/menu.db";
        QTest::newRow("relativo con DriveDB") << "menu.db" << "/dati/" << "/dati/menu.db";
        QTest::newRow("DriveDB senza separatore") << "menu.db" << "/dati" << "/datimenu.db";
        QTest::newRow("relativo: dalla cartella dell'INI") << "sotto/menu.db" << "" << "<ini>/sotto/menu.db";
    }
    void percorso()
    {
        QFETCH(QString, nomeDb);
        QFETCH(QString, driveDb);
        QFETCH(QString, atteso);
        ini("NomeDB=" + nomeDb.toUtf8() + "\r\nDriveDB=" + driveDb.toUtf8() + "\r\n");
        QVERIFY(PrepPathDbMenu());
        // The placeholder is replaced here because the temporary folder is known only at run time.
        atteso.replace(QStringLiteral("<ini>"), dir.path());
        QCOMPARE(gsPathDbMenu, atteso);
        QVERIFY(testi().isEmpty());
    }

    void nomeMancante()
    {
        ini("DriveDB=/dati/\r\n");
        // Without NomeDB the path cannot be prepared, and a message naming the INI file is shown.
        QVERIFY(!PrepPathDbMenu());
        QCOMPARE(testi(), QStringList{QStringLiteral("File di inizializzazioni: \n") + gsFileIni
                                      + QStringLiteral("\n non trovato  o con informazioni non corrette.\nCorreggere e "
                                                       "rieseguire il programma.")});
        // ApriDbMenu then fails without creating a connection or disconnecting the menu.
        QCOMPARE(ApriDbMenu(), -1);
        QVERIFY(gsConnDbMenu.isEmpty());
        QVERIFY(!menu->registro.contains(QStringLiteral("Disconnetti")));
    }

    // A failed opening returns -1, releases nothing and is tried again by
    // the next caller.
    void aperturaFallitaERiprovata()
    {
        const QString ditta = dir.filePath(QStringLiteral("ditta.db"));
        QFile::copy(menuDb, ditta);
        // A company database is opened first, to check that the failure below leaves it open.
        gsConnDb = DbPrincipale().ApriConnessione(ditta);
        const QString tardivo = dir.filePath(QStringLiteral("tardivo.db"));
        ini("NomeDB=" + tardivo.toUtf8() + "\r\n");

        QCOMPARE(ApriDbMenu(), -1);
        QVERIFY(gsConnDbMenu.isEmpty());
        // The failure is reported with the "Errore(3024): " prefix.
        QVERIFY(testi().first().startsWith(QLatin1String("Errore(3024): ")));
        QVERIFY(DbPrincipale().ConnessioneAperta(gsConnDb));
        QCOMPARE(goMenuClient, menu);
        QVERIFY(!menu->registro.contains(QStringLiteral("Disconnetti")));
        // ConnDbMenu retries the opening and returns empty while it still fails.
        QVERIFY(ConnDbMenu().isEmpty());

        // Once the file exists, the next request opens it and records its connection name.
        QFile::copy(menuDb, tardivo);
        const QString conn = ConnDbMenu();
        QVERIFY(DbPrincipale().ConnessioneAperta(conn));
        QCOMPARE(gsConnDbMenu, conn);
        QVERIFY(DbPrincipale().ConnessioneAperta(goDbMenu));
        QCOMPARE(ConnDbMenu(), conn); // opened once
    }

    void leggi()
    {
        QString m, d;
        // "pdfemail" finds PdfEmail, and number 1 selects Memo1 and Descr1.
        QVERIFY(GestAppoggio(QStringLiteral("pdfemail"), 1, m, false, true, d, false));
        QCOMPARE(m, QStringLiteral("Testo della mail"));
        QCOMPARE(d, QStringLiteral("Oggetto"));
        m = d = QStringLiteral("x");
        QVERIFY(!GestAppoggio(QStringLiteral("Manca"), 1, m, false, true, d, false));
        QVERIFY(m.isEmpty() && d.isEmpty());
        // A missing code clears both outputs and, with the sixth argument true, shows "Dati non
        // trovati".
        QCOMPARE(testi(), QStringList{QStringLiteral("Dati non trovati")});
    }

    // The row of the code as written, else the first in the key's order of
    // those that differ only in letter case; a write goes to the row a read
    // gives.
    void codiciSimili_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("riga");
        QTest::newRow("Avviso") << "Avviso" << "Avviso";
        QTest::newRow("AVVISO") << "AVVISO" << "AVVISO";
        QTest::newRow("avviso") << "avviso" << "avviso";
        // No code equals "aVVISO", so the first in binary key order wins: "AVVISO" precedes
        // "Avviso" because 'V' (0x56) sorts before 'v' (0x76), and both precede "avviso".
        QTest::newRow("aVVISO, nessuna uguale") << "aVVISO" << "AVVISO";
    }
    void codiciSimili()
    {
        QFETCH(QString, codice);
        QFETCH(QString, riga);
        QString m, d;
        QVERIFY(GestAppoggio(codice, 1, m, false, false, d, false));
        QCOMPARE(m, riga);
        QCOMPARE(d, riga);
        QString scritto = QStringLiteral("scritto in ") + codice;
        // A write (fourth argument true) to Memo4 must reach only the row the read returned; the
        // other two rows stay empty.
        QVERIFY(GestAppoggio(codice, 4, scritto, true, false, d, false));
        for (const QString &altra : {QStringLiteral("avviso"), QStringLiteral("Avviso"), QStringLiteral("AVVISO")})
            QCOMPARE(memo(altra, 4), altra == riga ? scritto : QString());
        // Memo4 is reset because the database is shared by all rows of this table.
        goDb->Esegui(gsConnDbMenu, QStringLiteral("UPDATE Appoggio SET Memo4 = NULL"));
    }

    void numeroFuoriIntervallo_data()
    {
        QTest::addColumn<int>("numero");
        // Only numbers 1 to 5, matching the five Descr/Memo pairs, are accepted. Others clear the
        // outputs before any message or connection.
        QTest::newRow("0") << 0;
        QTest::newRow("6") << 6;
    }
    void numeroFuoriIntervallo()
    {
        QFETCH(int, numero);
        QString m = QStringLiteral("x"), d = QStringLiteral("y");
        QVERIFY(!GestAppoggio(QStringLiteral("PdfEmail"), numero, m, true, true, d, true));
        QVERIFY(m.isEmpty() && d.isEmpty());
        QVERIFY(testi().isEmpty());
        QVERIFY(gsConnDbMenu.isEmpty()); // nothing else done
    }

    // Overwriting a memo that is not empty: only "&Sì" (1) overwrites; "&No"
    // and 0 (a box already showing) leave it.
    void sovrascrittura_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("scritto");
        QTest::newRow("si") << 1 << true;
        QTest::newRow("no") << 2 << false;
        QTest::newRow("box gia' aperto") << 0 << false;
    }
    void sovrascrittura()
    {
        QFETCH(int, risposta);
        QFETCH(bool, scritto);
        // The answer is queued before the call that shows the confirmation box.
        RegistroDialoghi::istanza().accoda(risposta);
        QString m = QStringLiteral("Nuovo testo"), d;
        QCOMPARE(GestAppoggio(QStringLiteral("PdfEmail"), 1, m, true, false, d, false), scritto);
        // The question is asked because Memo1 already holds text.
        QCOMPARE(testi(), QStringList{QStringLiteral("Dati già esistenti: confermi sovrascrittura")});
        QCOMPARE(memo(QStringLiteral("PdfEmail"), 1), scritto ? QStringLiteral("Nuovo testo") : QStringLiteral("Testo della mail"));
        if (scritto) {
            QString vecchio = QStringLiteral("Testo della mail");
            RegistroDialoghi::istanza().accoda(1);
            // The original text is written back, with a queued "yes", so later tests find PdfEmail
            // unchanged.
            QVERIFY(GestAppoggio(QStringLiteral("PdfEmail"), 1, vecchio, true, false, d, false));
        }
    }

    void scritturaSenzaDomanda()
    {
        QString m = QStringLiteral("Secondo"), d = QStringLiteral("Descrizione");
        // PdfEmail's Memo2 is empty, so no question is asked. The last argument true also stores
        // the description in Descr2.
        QVERIFY(GestAppoggio(QStringLiteral("PdfEmail"), 2, m, true, false, d, true));
        QString nuovo = QStringLiteral("Riga nuova"), dn = QStringLiteral("non scritta");
        // An unknown code gets a new row with no question. With the last argument false, its
        // description is not written, which the empty letta below shows.
        QVERIFY(GestAppoggio(QStringLiteral("Altro"), 3, nuovo, true, false, dn, false));
        QVERIFY(testi().isEmpty());
        QCOMPARE(memo(QStringLiteral("PdfEmail"), 2), QStringLiteral("Secondo"));
        QString lette, letta;
        QVERIFY(GestAppoggio(QStringLiteral("Altro"), 3, lette, false, false, letta, false));
        QCOMPARE(lette, QStringLiteral("Riga nuova"));
        QVERIFY(letta.isEmpty());
        QVERIFY(GestAppoggio(QStringLiteral("PdfEmail"), 2, lette, false, false, letta, false));
        QCOMPARE(letta, QStringLiteral("Descrizione"));
    }
};

// Generates main() for this test class; the .moc include follows because the Q_OBJECT class is
// defined in this file.
QTEST_MAIN(TstDbMenu)
#include "tst_dbmenu.moc"
