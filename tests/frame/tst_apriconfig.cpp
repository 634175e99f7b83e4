// The main INI's search, the secondary INI's choice, the parameter check
// and the opening of the firm's database on an SQLite file.
#include "AperturaDb.h"
#include "BoxSistema.h"
#include "ErroreVb.h"
#include "FileIni.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TstApriConfig : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Recreated in each init() and installed as goMenuClient; apri() and the openings read and
    // record through it.
    MenuFinto *menu = nullptr;
    // SQLite file with one empty table, made once in initTestCase(); init() makes it gsNomeDb, so
    // apri() opens it whenever an INI is found.
    QString dbDitta;
    // Working folder at start; init() moves into a scratch folder and cleanup() returns here.
    QString cartellaIniziale;

    // mkpath creates any missing parents and is harmless when the folder exists, so callers may
    // ask for the same folder more than once.
    QString cartella(const QString &nome)
    {
        QDir(dir.path()).mkpath(nome);
        return dir.filePath(nome);
    }
    // Truncate matters because files are rewritten between rows; shorter content must not leave
    // the old file's tail behind.
    void scrivi(const QString &file, const QByteArray &testo)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo);
    }
    // A main INI that names a secondary INI and opens nothing else.
    void iniPrincipale(const QString &file, const QByteArray &altro = {})
    {
        // Lines end in CRLF and "altro" is appended after the key, so callers add keys to the same
        // section; for example altro "NumIni=2\r\n" gives a section with OrdIniDBase and NumIni.
        scrivi(file, "[Parametri Generali]\r\nOrdIniDBase=" + dir.filePath(QStringLiteral("ditta.ini")).toUtf8() + "\r\n" + altro);
    }
    // The inner block destroys the QSqlDatabase and QSqlQuery before removeDatabase(), because Qt
    // warns when a connection is removed while objects still use it.
    void creaDb(const QString &file, const QString &password = {})
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crea"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Prova (Id INTEGER PRIMARY KEY)")));
            if (!password.isEmpty()) {
                QVERIFY(q.exec(QStringLiteral("CREATE TABLE VexaProtezione (Hash VARCHAR(64))")));
                // The stored value is the hex SHA-256 of the password's UTF-8 bytes, 64
                // characters, matching the column's width.
                const QString h = QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
                QVERIFY(q.exec(QStringLiteral("INSERT INTO VexaProtezione VALUES ('%1')").arg(h)));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("crea"));
    }
    int apri()
    {
        // Returns 0 when the INI chain is read and the database opens, -1 when the start must
        // stop; on success the connection's name is left in gsConnDb.
        return ApriConfigurazione(QStringLiteral("nordawin.ini"), DbPrincipale(), gsConnDb, {}, {}, IniInstallazione());
    }
    QStringList testi() { return RegistroDialoghi::istanza().testi(); }

private slots:
    void initTestCase()
    {
        cartellaIniziale = QDir::currentPath();
        dbDitta = dir.filePath(QStringLiteral("ditta.db"));
        creaDb(dbDitta);
    }
    void init()
    {
        // All globals the search reads are reset so one test's INI or connection cannot steer the
        // next.
        delete goDb;
        goDb = nullptr;
        menu = new MenuFinto(this);
        goMenuClient = menu;
        gsFileIni.clear();
        gsFileIni2.clear();
        gsConnDb.clear();
        gsRigaComando.clear();
        gsNomeDb = dbDitta;
        gsConnectDb.clear();
        // Both variables point into a folder that is never created, so neither the installation
        // INI nor the system folder can supply a main INI unless a test overrides them.
        qputenv("VITRAL_INI_INSTALLAZIONE", dir.filePath(QStringLiteral("nessuna/NordaWinInst.ini")).toUtf8());
        qputenv("VITRAL_CARTELLA_SISTEMA", dir.filePath(QStringLiteral("nessuna")).toUtf8());
        // An empty current folder keeps a "nordawin.ini" left anywhere else from being found.
        QDir::setCurrent(cartella(QStringLiteral("corrente-vuota")));
        RegistroDialoghi::istanza().attiva();
        RegistroDialoghi::istanza().azzera();
    }
    void cleanup()
    {
        QDir::setCurrent(cartellaIniziale);
        // The menu object stays alive as a child of the test; only the global pointer is dropped.
        goMenuClient = nullptr;
    }

    void ordineDeiCandidati()
    {
        const QString installazione = dir.filePath(QStringLiteral("NordaWinInst.ini"));
        scrivi(installazione, "[Setup]\r\nIniPrincipale=/da/installazione.ini\r\n");
        LuoghiIni l;
        l.switchI = QStringLiteral("/da/switch.ini");
        l.iniInstallazione = installazione;
        l.cartella1 = QStringLiteral("/uno/");
        l.cartella2 = QStringLiteral("/due-");
        l.cartellaSistema = QStringLiteral("/etc/vitral");
        l.cartellaProgramma = QStringLiteral("/opt/vitral");
        l.cartellaCorrente = QStringLiteral("/home/op");
        // Expected order: the /I switch, the installation INI's IniPrincipale, cartella1 and
        // cartella2 with the name appended as plain text (so "/due-" yields "/due-nordawin.ini"),
        // the system folder, the program's "main" subfolder, the current folder, and the program
        // folder itself.
        QCOMPARE(CandidatiIniPrincipale(QStringLiteral("nordawin.ini"), l),
                 (QStringList{QStringLiteral("/da/switch.ini"), QStringLiteral("/da/installazione.ini"),
                              QStringLiteral("/uno/nordawin.ini"), QStringLiteral("/due-nordawin.ini"),
                              QStringLiteral("/etc/vitral/nordawin.ini"), QStringLiteral("/opt/vitral/main/nordawin.ini"),
                              QStringLiteral("/home/op/nordawin.ini"), QStringLiteral("/opt/vitral/nordawin.ini")}));
        l.switchI.clear();
        l.cartella1.clear();
        // A missing installation INI adds no candidate; with the switch and cartella1 also
        // cleared, the list starts at cartella2.
        l.iniInstallazione = dir.filePath(QStringLiteral("manca.ini"));
        QCOMPARE(CandidatiIniPrincipale(QStringLiteral("nordawin.ini"), l).first(), QStringLiteral("/due-nordawin.ini"));
    }

    // The first place holding the file wins; a name differing in case matches.
    void ricercaIni_data()
    {
        QTest::addColumn<QStringList>("presenti");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("switch I") << QStringList{"switch/mio.ini", "sistema/nordawin.ini"} << "switch/mio.ini";
        QTest::newRow("switch I mancante: installazione")
            << QStringList{"installato/principale.ini", "sistema/nordawin.ini"} << "installato/principale.ini";
        QTest::newRow("cartella di sistema") << QStringList{"sistema/nordawin.ini", "corrente/nordawin.ini"}
                                             << "sistema/nordawin.ini";
        QTest::newRow("cartella corrente, maiuscole diverse") << QStringList{"corrente/NordaWin.INI"}
                                                              << "corrente/NordaWin.INI";
    }
    void ricercaIni()
    {
        QFETCH(QStringList, presenti);
        QFETCH(QString, atteso);
        for (const QString &p : presenti) {
            // Each row's files go in their own subfolders, which stand for the switch,
            // installation, system and current places.
            cartella(QFileInfo(p).path());
            iniPrincipale(dir.filePath(p));
        }
        // The /I switch sits among other switches and always names switch/mio.ini; the rows decide
        // whether that file exists.
        gsRigaComando = QStringLiteral("/M:m /I:") + dir.filePath(QStringLiteral("switch/mio.ini")) + QStringLiteral(" /F:frmTSXml");
        const QString installazione = cartella(QStringLiteral("inst")) + QStringLiteral("/NordaWinInst.ini");
        scrivi(installazione, "[Setup]\r\nIniPrincipale=" + dir.filePath(QStringLiteral("installato/principale.ini")).toUtf8() + "\r\n");
        qputenv("VITRAL_INI_INSTALLAZIONE", installazione.toUtf8());
        qputenv("VITRAL_CARTELLA_SISTEMA", cartella(QStringLiteral("sistema")).toUtf8());
        QDir::setCurrent(cartella(QStringLiteral("corrente")));

        QCOMPARE(apri(), 0);
        // Canonical paths make the comparison independent of how the temporary folder's path is
        // spelled or linked.
        QCOMPARE(QFileInfo(gsFileIni).canonicalFilePath(), QFileInfo(dir.filePath(atteso)).canonicalFilePath());
        QVERIFY(DbPrincipale().ConnessioneAperta(gsConnDb));
        QCOMPARE(gsFileIni2, dir.filePath(QStringLiteral("ditta.ini")));
        // The INI files are removed so later rows and tests find only what they write; the folders
        // stay but are empty.
        for (const QString &p : presenti)
            QFile::remove(dir.filePath(p));
    }

    void nessunIni()
    {
        QCOMPARE(apri(), -1);
        QCOMPARE(testi(), QStringList{QStringLiteral("File ini non trovato\nSistemare e rieseguire")});
        // A failed search also asks the menu to disconnect.
        QVERIFY(menu->registro.contains(QStringLiteral("Disconnetti")));
    }

    // An INI named by the menu is used as it is: no search.
    void iniDalMenuSenzaRicerca()
    {
        iniPrincipale(QDir::current().filePath(QStringLiteral("nordawin.ini")));
        // The named INI does not exist, while a valid nordawin.ini waits in the current folder; it
        // must not be picked up.
        gsFileIni = dir.filePath(QStringLiteral("non-esiste.ini"));
        QCOMPARE(apri(), -1);
        // The missing name is kept and the message is the one for a wrong INI, not the one for a
        // search that found nothing.
        QCOMPARE(gsFileIni, dir.filePath(QStringLiteral("non-esiste.ini")));
        QCOMPARE(testi(), QStringList{QStringLiteral("File di inizializzazione non trovato\no con informazioni non "
                                                     "corrette.\nCorreggere e rieseguire il programma.")});
        QFile::remove(QDir::current().filePath(QStringLiteral("nordawin.ini")));
    }

    void sceltaSecondario_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("1") << "1" << "/uno.ini";
        QTest::newRow("2, chiave mancante: il predefinito") << "2" << "/predefinito.ini";
        QTest::newRow("0") << "0" << "/predefinito.ini";
        QTest::newRow("annullato") << "" << "/predefinito.ini";
        QTest::newRow("non numerico") << "abc" << "/predefinito.ini";
    }
    void sceltaSecondario()
    {
        QFETCH(QString, risposta);
        QFETCH(QString, atteso);
        gsFileIni = dir.filePath(QStringLiteral("scelta.ini"));
        // NumIni promises two entries but the list holds only the first, so answer 2 points to a
        // missing key.
        scrivi(gsFileIni, "[Parametri Generali]\r\nNumIni=2\r\nOrdIniDBase=/predefinito.ini\r\n"
                          "[Lista File Ini]\r\nOrdIniDBase1=/uno.ini\r\n");
        // The queued text is the answer to the input box; an empty text stands for a cancelled
        // box.
        RegistroDialoghi::istanza().accodaTesto(risposta);
        QCOMPARE(apri(), 0);
        QCOMPARE(gsFileIni2, atteso);
        const auto &d = RegistroDialoghi::istanza().dialoghi();
        QCOMPARE(d.first().titolo, QStringLiteral("Scelta dell'INI"));
        // Entry 2 is listed with nothing after the arrow because its key is missing; the double
        // space in "a  2" is part of the expected text.
        QCOMPARE(d.first().testo, QStringLiteral("Numero di ini scelto\n(da 0 a  2)\n 1 -> /uno.ini\n 2 -> "));
    }

    void senzaSecondario()
    {
        gsFileIni = dir.filePath(QStringLiteral("senza.ini"));
        // No OrdIniDBase key and no list, so there is no secondary INI at all and nothing is
        // opened.
        scrivi(gsFileIni, "[Parametri Generali]\r\nNumIni=0\r\n");
        QCOMPARE(apri(), -1);
        QVERIFY(testi().first().startsWith(QLatin1String("File di inizializzazione non trovato")));
        QVERIFY(gsConnDb.isEmpty());
    }

    // "NumIni" holding no count, a negative one or one beyond any list:
    // the default secondary INI without a question, or the start stops
    // with the message of a wrong main INI; never an endless list.
    void numIniStrano_data()
    {
        QTest::addColumn<QByteArray>("numIni");
        QTest::addColumn<int>("esito");
        QTest::newRow("testo") << QByteArray("due") << 0;
        QTest::newRow("negativo") << QByteArray("-3") << 0;
        // "32768" is one more than the largest 16-bit signed integer; like the eleven-digit count
        // it stops the start instead of being clipped or wrapped.
        QTest::newRow("enorme") << QByteArray("99999999999") << -1;
        QTest::newRow("oltre l'intero") << QByteArray("32768") << -1;
    }
    void numIniStrano()
    {
        QFETCH(QByteArray, numIni);
        QFETCH(int, esito);
        gsFileIni = dir.filePath(QStringLiteral("numini.ini"));
        iniPrincipale(gsFileIni, "NumIni=" + numIni + "\r\n");
        QCOMPARE(apri(), esito);
        // Text and negative counts fall back to the OrdIniDBase default with no dialog.
        if (esito == 0) {
            QVERIFY(testi().isEmpty());
            QCOMPARE(gsFileIni2, dir.filePath(QStringLiteral("ditta.ini")));
        } else {
            QCOMPARE(testi(), QStringList{QStringLiteral("File di inizializzazione non trovato\no con informazioni "
                                                         "non corrette.\nCorreggere e rieseguire il programma.")});
            QVERIFY(gsConnDb.isEmpty());
        }
    }

    // "VisParam": No asks the secondary INI again, Cancel stops the start.
    void visParam_data()
    {
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<int>("esito");
        QTest::addColumn<int>("domande");
        QTest::newRow("si") << QList<int>{BoxSistema::Si} << 0 << 1;
        // After "No" the secondary INI is read again and the same summary is shown a second time,
        // so two answers are consumed.
        QTest::newRow("no, poi si") << QList<int>{BoxSistema::No, BoxSistema::Si} << 0 << 2;
        QTest::newRow("annulla") << QList<int>{BoxSistema::Annulla} << -1 << 1;
    }
    void visParam()
    {
        QFETCH(QList<int>, risposte);
        QFETCH(int, esito);
        QFETCH(int, domande);
        gsFileIni = dir.filePath(QStringLiteral("vis.ini"));
        // VisParam asks for the read parameters to be shown, and gsConnectDb supplies the
        // connection type printed in that message.
        iniPrincipale(gsFileIni, "VisParam=tutto\r\n");
        gsConnectDb = QStringLiteral("Access");
        for (int r : risposte)
            RegistroDialoghi::istanza().accoda(r);
        QCOMPARE(apri(), esito);
        const QString attesa = QStringLiteral("Parametri letti:\nFile dei parametri: ") + dir.filePath(QStringLiteral("ditta.ini"))
                               + QStringLiteral("\nDatabase: ") + dbDitta + QStringLiteral("\nTipo Connessione: Access\n");
        QCOMPARE(testi(), QStringList(domande, attesa).toList());
        // A connection name is left in gsConnDb exactly when the start goes on.
        QCOMPARE(gsConnDb.isEmpty(), esito != 0);
    }

    void classificazione_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<bool>("suFile");
        QTest::addColumn<bool>("sql");
        // The rows show the kinds: a path ending in ".db" is a file only; a bare name is an ODBC
        // SQL data source; a ".DSN" path, in any case, is all three; and a text starting with
        // "odbc;" in any case is ODBC but neither a file nor an SQL data source.
        QTest::newRow("file") << "/dati/ditta.db" << false << true << false;
        QTest::newRow("dsn") << "Ditta" << true << false << true;
        QTest::newRow("file dsn") << "/dati/ditta.DSN" << true << true << true;
        QTest::newRow("testo ODBC") << "odbc;DSN=Ditta;UID=x" << true << false << false;
    }
    void classificazione()
    {
        QFETCH(QString, nome);
        QFETCH(bool, odbc);
        QFETCH(bool, suFile);
        QFETCH(bool, sql);
        QCOMPARE(DbOdbc(nome), odbc);
        QCOMPARE(DbSuFile(nome), suFile);
        QCOMPARE(DbSql(nome), sql);
    }

    void apriDbPwdSqlite_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("esito");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("aperto") << "protetto.db" << "segreta" << "" << "";
        QTest::newRow("password errata") << "protetto.db" << "sbagliata" << "Err: 3031"
                                         << "Password non valida per questo database";
        QTest::newRow("file mancante") << "manca.db" << "" << "Err: 3024" << "Errore(3024): ";
        QTest::newRow("non un database") << "rotto.db" << "" << "Err: 3343" << "Errore(3343): ";
    }
    void apriDbPwdSqlite()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(QString, esito);
        QFETCH(QString, messaggio);
        // The protected database is created by the first row and reused by the others.
        if (!QFile::exists(dir.filePath(QStringLiteral("protetto.db"))))
            creaDb(dir.filePath(QStringLiteral("protetto.db")), QStringLiteral("segreta"));
        // 4096 bytes of "x" make a file that exists but is not an SQLite database; it is rewritten
        // in each row.
        scrivi(dir.filePath(QStringLiteral("rotto.db")), QByteArray(4096, 'x'));
        // A menu login is set on purpose, so the check at the end shows a file never takes it.
        menu->imposta(QStringLiteral("SqlLogin"), QStringLiteral("utente"));
        const QString r = ApriDbPwd(DbPrincipale(), dir.filePath(file), password, QStringLiteral("  "));
        // An empty expected result means the opening must succeed and return an open connection's
        // name.
        if (esito.isEmpty())
            QVERIFY(DbPrincipale().ConnessioneAperta(r));
        else
            QCOMPARE(r, esito);
        // A dialog appears exactly when the row expects a message; a successful opening shows
        // none.
        QCOMPARE(testi().isEmpty(), messaggio.isEmpty());
        if (!messaggio.isEmpty())
            QVERIFY2(testi().first().startsWith(messaggio), qPrintable(testi().first()));
        // A file takes the Access password, never the SQL login.
        QCOMPARE(DbPrincipale().LeggiProp(QStringLiteral("DbAccPWD")).toString(), password);
        QVERIFY(DbPrincipale().LeggiProp(QStringLiteral("DbSqlPubUID")).toString().isEmpty());
    }

    // A full "ODBC;" connect text is not an SQL data source: it gets the
    // Access password and no SQL login.
    void testoOdbcCompleto()
    {
        menu->imposta(QStringLiteral("SqlLogin"), QStringLiteral("utente"));
        menu->imposta(QStringLiteral("SqlPwd"), QStringLiteral("pwd"));
        // The data source does not exist, so the opening fails, but the password properties are
        // set first and can still be checked.
        const QString r = ApriDbPwd(DbPrincipale(), QStringLiteral("ODBC;DSN=vitral_dsn_inesistente"), QStringLiteral("acc"), {});
        QVERIFY(r.startsWith(QLatin1String("Err: ")));
        QCOMPARE(DbPrincipale().LeggiProp(QStringLiteral("DbAccPWD")).toString(), QStringLiteral("acc"));
        QVERIFY(DbPrincipale().LeggiProp(QStringLiteral("DbSqlPubUID")).toString().isEmpty());
        QVERIFY(!menu->registro.contains(QStringLiteral("LeggiVar SqlLogin")));
    }

    // An SQL data source takes the menu's login; an empty "SqlLogin" has
    // "ChiediPwdSql" read first, then the login again.
    void loginSqlDalMenu()
    {
        // No SqlLogin was set on this test's menu, so the login starts empty and the fallback
        // through ChiediPwdSql is taken.
        ApriDbPwd(DbPrincipale(), QStringLiteral("vitral_dsn_inesistente"), QStringLiteral("acc"), {});
        const qsizetype chiedi = menu->registro.indexOf(QStringLiteral("LeggiVar ChiediPwdSql"));
        // Greater than zero, not just non-negative, because the check below reads the entry before
        // it.
        QVERIFY(chiedi > 0);
        QCOMPARE(menu->registro.mid(chiedi - 1, 4),
                 (QStringList{QStringLiteral("LeggiVar SqlLogin"), QStringLiteral("LeggiVar ChiediPwdSql"),
                              QStringLiteral("LeggiVar SqlLogin"), QStringLiteral("LeggiVar SqlPwd")}));
        // An SQL data source does not store the Access password given to it.
        QVERIFY(DbPrincipale().LeggiProp(QStringLiteral("DbAccPWD")).toString().isEmpty());
        // Once set, the login is not asked again.
        menu->registro.clear();
        DbPrincipale().ScriviProp(QStringLiteral("DbSqlPubPWD"), 12, QStringLiteral("x"));
        ApriDbPwd(DbPrincipale(), QStringLiteral("vitral_dsn_inesistente"), {}, {});
        QVERIFY(!menu->registro.contains(QStringLiteral("LeggiVar SqlLogin")));
    }

    // A damaged file: repair offered; OK and a repair that works repeat the
    // step, Cancel gives up; any other error is shown.
    void riparazione_data()
    {
        QTest::addColumn<long>("errore");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("riuscita");
        QTest::addColumn<int>("passi");
        QTest::newRow("riparato") << long(ErroreVb::DatabaseDanneggiato) << int(BoxSistema::Ok) << true << 2;
        QTest::newRow("annullato") << long(ErroreVb::DatabaseDanneggiato) << int(BoxSistema::Annulla) << false << 1;
        QTest::newRow("altro errore") << long(ErroreVb::FileNonTrovato) << int(BoxSistema::Ok) << false << 1;
    }
    void riparazione()
    {
        QFETCH(long, errore);
        QFETCH(int, risposta);
        QFETCH(bool, riuscita);
        QFETCH(int, passi);
        // A single answer is queued: only the damaged-database case asks a question, and "altro
        // errore" just shows its message.
        RegistroDialoghi::istanza().accoda(risposta);
        int n = 0;
        // The step throws only on its first call; n counts calls, so n reaching 2 proves the step
        // was repeated after the answer.
        QCOMPARE(AperturaConRiparazione(dbDitta, [&] {
                     if (++n == 1)
                         throw ErroreVb(errore, QStringLiteral("guasto"));
                 }),
                 riuscita);
        QCOMPARE(n, passi);
        if (errore == ErroreVb::DatabaseDanneggiato)
            QCOMPARE(testi().first(), QStringLiteral("Errore nell'apertura del database ") + dbDitta
                                          + QStringLiteral("\nVuoi tentare di recuperarlo"));
        else
            QCOMPARE(testi().first(), QStringLiteral("Errore  3024 nell'apertura del database.\nCorreggere e riprovare. (guasto) "));
    }
};

QTEST_MAIN(TstApriConfig)
#include "tst_apriconfig.moc"
