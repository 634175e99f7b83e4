// Opening the firm's database through ODBC on PostgreSQL: the SQL login from
// the menu, a refused password or login with "&Riprovare" and "&Annulla",
// credentials that try to add attributes, a full "ODBC;" connect text, a
// server that refuses its database and one that never answers.
#include "AperturaDb.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"
#include "SupportoPg.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class TstAperturaOdbc : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Replaced with a new MenuFinto in each init() and installed as goMenuClient, so every test
    // starts with no SqlLogin or SqlPwd set unless it calls credenziali().
    MenuFinto *menu = nullptr;
    // Path of the file data source written in initTestCase(); it holds only the server's connect
    // parts and no UID or PWD, so openings through it must take their login from the menu.
    QString dsn;

    // The texts of the dialogs collected by the registry; init() calls azzera() on it before each
    // test, so tests compare against what that single test produced.
    QStringList testi() { return RegistroDialoghi::istanza().testi(); }
    static QString testoConLogin(const QString &base)
    {
        // With a base of "Driver=X;Database=d", the result is
        // "ODBC;Driver=X;Database=d;UID=<user>;PWD=<password>", so the login travels inside the
        // connect text rather than through the menu.
        return QStringLiteral("ODBC;") + base + QStringLiteral(";UID=") + SupportoPg::utente() + QStringLiteral(";PWD=")
               + SupportoPg::password();
    }
    void credenziali(const QString &utente, const QString &password)
    {
        // The menu variables SqlLogin and SqlPwd are where an opening of an SQL data source reads
        // the login (see loginSqlDalMenu in tst_apriconfig), so this is how a test feeds the file
        // data source its credentials.
        menu->imposta(QStringLiteral("SqlLogin"), utente);
        menu->imposta(QStringLiteral("SqlPwd"), password);
    }

private slots:
    void initTestCase()
    {
        VITRAL_SCHEMA_PG(nome, schema);
        SupportoPg::eliminaSchema(schema);
        // The test server as a file data source.
        dsn = dir.filePath(QStringLiteral("ditta.dsn"));
        QFile f(dsn);
        // A file data source is an "[ODBC]" section followed by one key=value per line;
        // SkipEmptyParts drops the empty piece a trailing or doubled ";" in connectBase() would
        // otherwise write as a blank line.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[ODBC]\n");
        for (const QString &parte : SupportoPg::connectBase().split(u';', Qt::SkipEmptyParts))
            f.write(parte.toUtf8() + '\n');
    }
    void init()
    {
        // Clearing goDb first means each test builds its connections from scratch instead of
        // reusing the previous test's open database.
        delete goDb;
        goDb = nullptr;
        // Parented to the test object, so earlier menus stay alive until the test object goes;
        // only the newest one is reachable through goMenuClient.
        menu = new MenuFinto(this);
        goMenuClient = menu;
        RegistroDialoghi::istanza().attiva();
        RegistroDialoghi::istanza().azzera();
    }

    void loginDalMenu()
    {
        credenziali(SupportoPg::utente(), SupportoPg::password());
        // "acc" is the Access password argument; for an SQL data source it is not the login, which
        // comes from the menu variables set just above.
        const QString conn = ApriDbPwd(DbPrincipale(), dsn, QStringLiteral("acc"), {});
        // On failure the message shows the returned string together with every dialog text joined
        // by "|", so a refused login is visible in the test log.
        QVERIFY2(DbPrincipale().ConnessioneAperta(conn), qPrintable(conn + testi().join(u'|')));
        // Per-connection properties are read as "<connection>:<name>"; DbTipoSql must be true
        // because the data source is a PostgreSQL server.
        QVERIFY(DbPrincipale().LeggiProp(conn + QStringLiteral(":DbTipoSql")).toBool());
        QCOMPARE(DbPrincipale().LeggiProp(QStringLiteral("DbSqlPubUID")).toString(), SupportoPg::utente());
        QVERIFY(testi().isEmpty());
    }

    // A refused login: "&Riprovare" repeats, "&Annulla" gives up with "";
    // 0 (a box already showing) gives up as well.
    void loginRifiutato_data()
    {
        QTest::addColumn<QString>("utente");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<int>("domande");
        // Answer 1 picks "&Riprovare", which asks again, and 2 picks "&Annulla", so this row
        // expects exactly two questions.
        QTest::newRow("password errata, riprova e annulla") << SupportoPg::utente() << "sbagliata" << QList<int>{1, 2} << 2;
        QTest::newRow("utente inesistente") << "nessuno_vitral" << "x" << QList<int>{2} << 1;
        // Answer 0 stands for a box that is already open, and the opening must stop after the
        // first question just as it does with "&Annulla".
        QTest::newRow("box gia' aperto") << SupportoPg::utente() << "sbagliata" << QList<int>{0} << 1;
        // Quoted, the attributes stay inside the password and the login fails.
        QTest::newRow("password con attributi")
            << "nessuno_vitral" << QStringLiteral("x;UID=%1;PWD=%2").arg(SupportoPg::utente(), SupportoPg::password())
            << QList<int>{2} << 1;
        // Unbalanced braces in the password must not break the connect text into extra attributes;
        // the login is refused and one question is asked.
        QTest::newRow("parentesi graffe") << SupportoPg::utente() << "a}b;{c" << QList<int>{2} << 1;
    }
    void loginRifiutato()
    {
        QFETCH(QString, utente);
        QFETCH(QString, password);
        QFETCH(QList<int>, risposte);
        QFETCH(int, domande);
        credenziali(utente, password);
        // Answers are queued before the call and the registry hands them to the dialogs in order,
        // so there must be one answer per expected question.
        for (int r : risposte)
            RegistroDialoghi::istanza().accoda(r);
        // A refused and abandoned login returns an empty string, not an "Err: " code.
        QCOMPARE(ApriDbPwd(DbPrincipale(), dsn, {}, {}), QString());
        // QStringList(n, text) builds n copies, so this checks both how many times the question
        // was asked and that every question had the same text.
        QCOMPARE(testi(), QStringList(domande, QStringLiteral("Utente o password non validi per SQL")));
        QCOMPARE(RegistroDialoghi::istanza().dialoghi().first().pulsanti,
                 (QStringList{QStringLiteral("&Riprovare"), QStringLiteral("&Annulla")}));
    }

    // The second connection with a login: a password holding attributes
    // cannot log in as another role.
    void apriDatabaseLogin()
    {
        // This call passes the login as arguments, so no menu credentials are needed here.
        const QString conn = ApriDatabase(dsn, SupportoPg::utente(), SupportoPg::password());
        QVERIFY(DbPrincipale().ConnessioneAperta(conn));
        try {
            ApriDatabase(dsn, QStringLiteral("nessuno_vitral"),
                         QStringLiteral("x;UID=%1;PWD=%2").arg(SupportoPg::utente(), SupportoPg::password()));
            // Reached only if the opening with attributes smuggled into the password succeeded.
            QFAIL("aperto con attributi nella password");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), ErroreVb::LoginNonValido);
        }
        // The login of the next opening is not disturbed.
        QVERIFY(DbPrincipale().LeggiProp(QStringLiteral("DbSqlPubUID")).toString().isEmpty());
    }

    // A server that refuses the data source's database, or a login that may
    // not log in or has reached its limit of connections: the message says
    // why in words, before the driver's own text, and never that the
    // password is wrong.
    void databaseRifiutato_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("parole");
        QTest::newRow("database inesistente")
            << "vitral_nessuno" << "" << "Il database '%1' non esiste sul server";
        QTest::newRow("database senza permesso di collegarsi")
            << "vitral_chiuso" << "chiuso" << "L'utente non ha il permesso di collegarsi al database '%1'";
        QTest::newRow("database chiuso ai collegamenti")
            << "vitral_fermo" << "fermo" << "Il database '%1' non accetta collegamenti";
        QTest::newRow("utente che non puo' collegarsi")
            << "vitral_nologin" << "nologin" << "Il server del database non consente all'utente";
        QTest::newRow("utente oltre i suoi collegamenti")
            << "vitral_limite" << "limite utente" << "Il server del database non concede altri collegamenti";
        QTest::newRow("database oltre i suoi collegamenti")
            << "vitral_pieno" << "limite database" << "Il server del database non concede altri collegamenti";
    }
    void databaseRifiutato()
    {
        QFETCH(QString, database);
        QFETCH(QString, caso);
        QFETCH(QString, parole);
        // The process id keeps names apart when several runs share one server; for pid 4321 the
        // third row creates database "vitral_chiuso_4321" and role "vitral_ospite_4321".
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString nome = database + u'_' + pid;
        const QString ruolo = QStringLiteral("vitral_ospite_") + pid;
        // The administrator connection uses the test login inside a full connect text, and all
        // setup and cleanup statements go through it.
        const QString amministratore = ApriDbPwd(DbPrincipale(), testoConLogin(SupportoPg::connectBase()), {}, {});
        QString utente = SupportoPg::utente();
        QString password = SupportoPg::password();
        // An empty caso needs no setup: the database named by the row simply does not exist, and
        // the test login is used.
        if (!caso.isEmpty()) {
            // The database's options and the login's.
            const QString opzione = caso == QLatin1String("limite database") ? QStringLiteral(" CONNECTION LIMIT 0")
                                    : caso == QLatin1String("fermo")         ? QStringLiteral(" ALLOW_CONNECTIONS false")
                                                                             : QString();
            // Every case except nologin gives the role LOGIN; "limite utente" adds a connection
            // limit of zero, so the role exists and may log in but gets no connection.
            const QString accesso = caso == QLatin1String("limite utente") ? QStringLiteral(" LOGIN CONNECTION LIMIT 0")
                                    : caso == QLatin1String("nologin")       ? QStringLiteral(" NOLOGIN")
                                                                             : QStringLiteral(" LOGIN");
            try {
                DbPrincipale().Esegui(amministratore, QStringLiteral("CREATE DATABASE ") + nome + opzione);
                // Revoking CONNECT from PUBLIC leaves the new role, which is not the owner,
                // without the right to connect to the database.
                if (caso == QLatin1String("chiuso"))
                    DbPrincipale().Esegui(amministratore,
                                          QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(nome));
                DbPrincipale().Esegui(amministratore,
                                      QStringLiteral("CREATE ROLE %1 PASSWORD 'ospite'%2").arg(ruolo, accesso));
            } catch (const ErroreVb &e) {
                // Creating databases and roles needs rights the server's test login may lack; the
                // row is skipped instead of failing.
                QSKIP(qPrintable(QStringLiteral("l'utente del server di prova non crea database e ruoli: ")
                                 + e.descrizione()));
            }
            utente = ruolo;
            password = QStringLiteral("ospite");
        }
        QString base = SupportoPg::connectBase();
        // Only an existing "Database=" key is rewritten, case-insensitively;
        // "Server=h;Database=ditta" becomes "Server=h;Database=vitral_fermo_4321".
        base.replace(QRegularExpression(QStringLiteral("Database=[^;]*"), QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("Database=") + nome);
        const QString esito = ApriDbPwd(DbPrincipale(),
                                        QStringLiteral("ODBC;") + base + QStringLiteral(";UID=") + utente
                                            + QStringLiteral(";PWD=") + password,
                                        {}, {});
        // Cleanup runs before any QCOMPARE, because a failed comparison returns from the test and
        // would otherwise leave the database and role on the server.
        if (!caso.isEmpty()) {
            DbPrincipale().Esegui(amministratore, QStringLiteral("DROP DATABASE ") + nome);
            DbPrincipale().Esegui(amministratore, QStringLiteral("DROP ROLE ") + ruolo);
        }
        QCOMPARE(esito, QStringLiteral("Err: 3146"));
        QCOMPARE(testi().size(), 1);
        // Only messages naming the database carry "%1"; the others are compared as they stand.
        const QString atteso = parole.contains(QLatin1String("%1")) ? parole.arg(nome) : parole;
        QVERIFY2(testi().first().startsWith(QLatin1String("Errore(3146): ") + atteso), qPrintable(testi().first()));
    }

    // A server that takes the connection and never answers: the opening
    // gives up, says why in words, and shows no password.
    void serverMuto_data()
    {
        QTest::addColumn<bool>("suFile");
        QTest::newRow("testo ODBC") << false;
        QTest::newRow("origine dati su file") << true;
    }
    void serverMuto()
    {
        QFETCH(bool, suFile);
        // Listening is enough: the system completes the connection, and
        // nothing ever reads or answers it.
        const int presa = socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(presa >= 0);
        // The guard closes the socket on every exit, including a failed QVERIFY that returns
        // early.
        const auto chiudi = qScopeGuard([presa] { ::close(presa); });
        sockaddr_in indirizzo{};
        indirizzo.sin_family = AF_INET;
        // The port stays 0 from the zero initialisation, so bind() lets the system choose a free
        // port, which getsockname() then reads back.
        indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t lunghezza = sizeof indirizzo;
        QVERIFY(bind(presa, reinterpret_cast<sockaddr *>(&indirizzo), lunghezza) == 0);
        QVERIFY(listen(presa, 8) == 0);
        QVERIFY(getsockname(presa, reinterpret_cast<sockaddr *>(&indirizzo), &lunghezza) == 0);
        QString base = SupportoPg::connectBase();
        // Both spellings of the host key are pointed at loopback, and the port key is set to the
        // listening socket's port, so the driver connects to this silent socket.
        base.replace(QRegularExpression(QStringLiteral("(Server|Servername)=[^;]*"), QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("Server=127.0.0.1"));
        base.replace(QRegularExpression(QStringLiteral("Port=[^;]*"), QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("Port=") + QString::number(ntohs(indirizzo.sin_port)));
        // A distinctive password, so the check below can tell whether it leaked into the message.
        const QString password = QStringLiteral("segreta_muta");
        QString nome = QStringLiteral("ODBC;") + base + QStringLiteral(";UID=vitral;PWD=") + password;
        // The file variant holds no login, so the same credentials go through the menu; both
        // variants must end the same way.
        if (suFile) {
            nome = dir.filePath(QStringLiteral("muto.dsn"));
            QFile f(nome);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[ODBC]\n");
            for (const QString &parte : base.split(u';', Qt::SkipEmptyParts))
                f.write(parte.toUtf8() + '\n');
            credenziali(QStringLiteral("vitral"), password);
        }
        QCOMPARE(ApriDbPwd(DbPrincipale(), nome, {}, {}), QStringLiteral("Err: 3146"));
        QCOMPARE(testi().size(), 1);
        QVERIFY2(testi().first().startsWith(QLatin1String("Errore(3146): Il server del database non risponde")),
                 qPrintable(testi().first()));
        // The error shown must not reveal the password, whether it came from the connect text or
        // from the menu.
        QVERIFY(!testi().first().contains(password));
    }

    // A full connect text carries its own login; a wrong one is shown as an error.
    void testoCompleto()
    {
        const QString testo = QStringLiteral("ODBC;") + SupportoPg::connectBase() + QStringLiteral(";UID=")
                              + SupportoPg::utente() + QStringLiteral(";PWD=") + SupportoPg::password();
        // The login here comes from UID and PWD inside the text; the menu holds no credentials.
        QVERIFY(DbPrincipale().ConnessioneAperta(ApriDbPwd(DbPrincipale(), testo, {}, {})));
        QString errato = testo;
        // PWD is the last attribute, so the pattern replaces it and everything after it, leaving
        // the rest of the connect text unchanged.
        errato.replace(QRegularExpression(QStringLiteral("PWD=.*$")), QStringLiteral("PWD=sbagliata"));
        // A wrong password inside a full connect text is returned as error 3059 and shown, rather
        // than offering "&Riprovare" as the menu login does.
        QCOMPARE(ApriDbPwd(DbPrincipale(), errato, {}, {}), QStringLiteral("Err: 3059"));
        QVERIFY(testi().first().startsWith(QLatin1String("Errore(3059): ")));
    }
};

QTEST_MAIN(TstAperturaOdbc)
#include "tst_aperturaodbc.moc"
