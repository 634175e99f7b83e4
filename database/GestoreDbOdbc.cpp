// GestoreDb on an ODBC data source: the connect text from a DSN name, a
// file data source or "ODBC;" text, with the credentials, and the set-up of
// a PostgreSQL connection.
#include "ConnessioneDb.h"

#include "FileIni.h"
#include "Testo.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <clocale>
#include <cstring>

using namespace DbInterno;

namespace {

// An ODBC attribute value in braces, as the ODBC grammar wants it, so that
// ";" or "}" in a login or password cannot add attributes. Some drivers
// (psqlODBC) keep the braces of a plain login, so a login without special
// characters goes as it is.
QString valoreOdbc(const QString &valore, bool sempre = true)
{
    static const QRegularExpression speciali(QStringLiteral("[;{}=\\[\\]()?*!@,]|^\\s|\\s$"));
    if (!sempre && !valore.contains(speciali))
        return valore;
    QString v = valore;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

// The server's limit of connections reached: the login's, the database's or
// the server's own. The first names the role, and is no refused password.
bool limiteCollegamenti(const QString &testo)
{
    return contieneUna(testo, {"too many connections", "too many clients already",
                               "remaining connection slots are reserved"});
}

// A role that may not log in at all (NOLOGIN): its password is no matter.
const QRegularExpression kRuoloSenzaLogin(QStringLiteral("role \"([^\"]+)\" is not permitted to log in"));

bool loginRifiutato(const QString &testo)
{
    if (limiteCollegamenti(testo) || kRuoloSenzaLogin.match(testo).hasMatch())
        return false;
    static const char *const segni[] = {
        "password authentication failed", "no password supplied", "role \"",
        "28000", "28P01", "authentication failed", "Login failed",
    };
    for (const char *s : segni)
        if (testo.contains(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

// A file data source is an INI file whose section [ODBC] holds the connect
// attributes; the driver manager's own reading of such files is not
// dependable, so they become a connect text here.
QString testoDaFileDsn(const QString &file)
{
    const auto voci = FileIni::Voci(file, QStringLiteral("ODBC"));
    if (voci.isEmpty())
        throw erroreStatement(QStringLiteral("Origine dati su file non trovata o vuota: ") + file);
    QStringList parti;
    for (auto [k, v] : voci) {
        if (v.startsWith(u'{') && v.endsWith(u'}'))
            v = v.mid(1, v.size() - 2);
        parti << k + u'=' + (UgualeTesto(k, QStringLiteral("Driver")) ? u'{' + v + u'}' : valoreOdbc(v, false));
    }
    return parti.join(u';');
}

// The database of the data source as the server's refusal names it: one it
// does not have, or one the login may not connect to.
const QRegularExpression kDatabaseInesistente(QStringLiteral("database \"([^\"]+)\" does not exist"));
const QRegularExpression kDatabaseNegato(QStringLiteral("permission denied for database \"([^\"]+)\""));
const QRegularExpression kDatabaseFermo(QStringLiteral("database \"([^\"]+)\" is not currently accepting connections"));

// An opening the driver manager or the driver refused, other than a login:
// what to put right in words, the driver's own text after it.
ErroreVb erroreApertura(const QString &nomeDb, const QString &testo)
{
    QString motivo;
    if (contieneUna(testo, {"Data source name not found"})) {
        motivo = IniziaCon(nomeDb, QStringLiteral("ODBC;"))
                     ? QStringLiteral("Origine dati ODBC non trovata")
                     : QStringLiteral("Origine dati ODBC '%1' non trovata").arg(nomeDb);
        motivo += QStringLiteral(": controllare il nome del database indicato nel menu e le origini dati di ODBC "
                                 "(odbc.ini).");
    } else if (const QRegularExpressionMatch m = kDatabaseInesistente.match(testo); m.hasMatch()) {
        motivo = QStringLiteral("Il database '%1' non esiste sul server: controllare il nome del database "
                                "nell'origine dati.")
                     .arg(m.captured(1));
    } else if (const QRegularExpressionMatch m = kDatabaseNegato.match(testo); m.hasMatch()) {
        motivo = QStringLiteral("L'utente non ha il permesso di collegarsi al database '%1': chiedere "
                                "all'amministratore del server di concederlo.")
                     .arg(m.captured(1));
    } else if (contieneUna(testo, {"Can't open lib"})) {
        motivo = QStringLiteral("Driver ODBC non installato: controllare il driver indicato nell'origine dati e "
                                "quelli installati (odbcinst.ini).");
    } else if (contieneUna(testo, {"could not connect", "Connection refused", "could not translate host name",
                                   "timeout expired", "No route to host", "Is the server running",
                                   "server closed the connection", "Network is unreachable"})) {
        motivo = QStringLiteral("Il server del database non risponde: controllare che sia avviato e raggiungibile e "
                                "che indirizzo e porta dell'origine dati siano giusti.");
    } else if (const QRegularExpressionMatch m = kDatabaseFermo.match(testo); m.hasMatch()) {
        motivo = QStringLiteral("Il database '%1' non accetta collegamenti: l'amministratore del server lo ha chiuso. "
                                "Chiedere all'amministratore di riaprirlo.")
                     .arg(m.captured(1));
    } else if (const QRegularExpressionMatch m = kRuoloSenzaLogin.match(testo); m.hasMatch()) {
        motivo = QStringLiteral("Il server del database non consente all'utente '%1' di collegarsi: chiedere "
                                "all'amministratore del server di abilitarlo.")
                     .arg(m.captured(1));
    } else if (limiteCollegamenti(testo)) {
        motivo = QStringLiteral("Il server del database non concede altri collegamenti: è raggiunto il numero massimo "
                                "consentito all'utente, al database o al server. Riprovare più tardi o chiedere "
                                "all'amministratore del server di aumentarlo.");
    } else {
        return erroreStatement(testo);
    }
    return ErroreVb(ErroreVb::ChiamataOdbcFallita, motivo + QStringLiteral(" (") + testo + u')');
}

// True when the connect text sets the attribute.
bool contieneAttributo(const QString &testo, const QString &attributo)
{
    const QRegularExpression re(QStringLiteral("(^|;)\\s*") + QRegularExpression::escape(attributo)
                                    + QStringLiteral("\\s*="),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(testo).hasMatch();
}

// Sets up an open PostgreSQL connection as the layer needs it; the reason
// when it cannot be opened again for that.
std::optional<ErroreVb> preparaPostgreSQL(QSqlDatabase &db, const QString &testo, const QString &nomeDb)
{
    // psqlODBC wraps each statement of a transaction in a savepoint of its
    // own and forgets it when the program sets one: those forgotten
    // savepoints stay open, each with its lock, until the commit, so that a
    // long unit of work fills the server's lock table. The units' savepoints
    // are all this layer's: the driver is told to leave a failed statement
    // alone, unless the connect text chose otherwise.
    if (!contieneAttributo(testo, QStringLiteral("Protocol"))) {
        db.close();
        db.setDatabaseName(testo + (testo.endsWith(u';') ? QString() : QStringLiteral(";"))
                           + QStringLiteral("Protocol=7.4-0"));
        // The server ends the session just closed a moment after the close:
        // till then it counts against a login's or the server's limit of
        // connections, which the same login reaching again can meet.
        QDeadlineTimer limite(kAttesaBloccoSecondi * 1000);
        while (!ApriOdbc(db)) {
            const QString t = testoErrore(db.lastError());
            if (!contieneUna(t, {"too many connections"}) || limite.hasExpired())
                return erroreApertura(nomeDb, t);
            QThread::msleep(20);
        }
    }
    QSqlQuery q(db);
    // The server plans a long read's cursor for reading it to its end.
    q.exec(QStringLiteral("SET cursor_tuple_fraction = 1"));
    // Rows another session holds are waited for as long as an SQLite file
    // is, not without limit.
    q.exec(QStringLiteral("SET lock_timeout = '%1s'").arg(kAttesaBloccoSecondi));
    return std::nullopt;
}

// psqlODBC writes a number it hands over as text with the decimal separator
// of the C library's locale, which the program takes from the desktop's at
// start: on an Italian desktop an amount came as "1234,5000", and the server
// refused it when bound again. The C library's numbers are the C locale's
// (Qt's own do not depend on it).
void numeriDelDriverColPunto()
{
    const auto apertura = AperturaOdbc();
    if (std::strcmp(std::localeconv()->decimal_point, ".") != 0)
        std::setlocale(LC_NUMERIC, "C");
}

} // namespace

QString GestoreDb::apriOdbc(const QString &nomeDb, const QString &connect)
{
    numeriDelDriverColPunto();
    QString testo;
    if (IniziaCon(nomeDb, QStringLiteral("ODBC;"))) {
        testo = nomeDb.mid(5);
    } else {
        if (nomeDb.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive))
            testo = testoDaFileDsn(nomeDb);
        else
            testo = QStringLiteral("DSN=") + valoreOdbc(nomeDb, false);
        const QString uid = LeggiProp(QStringLiteral("DbSqlPubUID")).toString();
        const QString pwd = LeggiProp(QStringLiteral("DbSqlPubPWD")).toString();
        if (!uid.isEmpty()) {
            testo += QStringLiteral(";UID=") + valoreOdbc(uid, false);
            if (!pwd.isEmpty())
                testo += QStringLiteral(";PWD=") + valoreOdbc(pwd);
        }
    }
    QString extra = connect.trimmed();
    if (IniziaCon(extra, QStringLiteral("ODBC;")))
        extra = extra.mid(5);
    if (!extra.isEmpty())
        testo += (testo.endsWith(u';') ? QString() : QStringLiteral(";")) + extra;

    auto c = std::make_shared<Connessione>();
    c->nomeQt = nuovoNomeQt();
    c->sqlServer = true;
    c->dialetto = Dialetto::AltroOdbc;
    std::optional<ErroreVb> errore;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), c->nomeQt);
        db.setDatabaseName(testo);
        if (!ApriOdbc(db)) {
            const QString t = testoErrore(db.lastError());
            if (loginRifiutato(t))
                errore = ErroreVb(ErroreVb::LoginNonValido,
                                  QStringLiteral("Accesso non riuscito: utente o password non validi. ") + t);
            else
                errore = erroreApertura(nomeDb, t);
        } else if (db.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
            c->dialetto = Dialetto::PostgreSQL;
            errore = preparaPostgreSQL(db, testo, nomeDb);
            if (!errore)
                c->odbc = std::make_shared<IstruzioniOdbc>(db);
            c->flusso = std::make_shared<FlussoOdbc>(db.databaseName(), c->nomeQt + QStringLiteral("_flusso"));
        }
    }
    if (errore) {
        QSqlDatabase::removeDatabase(c->nomeQt);
        throw *errore;
    }
    const QString nome = c->nomeQt;
    m_connessioni.insert(nome.toLower(), c);
    return nome;
}
