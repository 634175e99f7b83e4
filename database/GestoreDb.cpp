#include "GestoreDb.h"

#include "ConnessioneDb.h"
#include "RigheComposte.h"

#include "Testo.h"
#include "UtilGen.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <atomic>
#include <latch>
#include <mutex>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxPreparate = 64;
// Rows of one INSERT of InserisciNelGruppo at most; on PostgreSQL, rows
// of one text of the table's row type (larger texts cost more in copies
// than they save in round trips).
constexpr qsizetype kRighePerIstruzione = 256;
constexpr qsizetype kRigheComposte = 128;

} // namespace

QString DbInterno::nuovoNomeQt()
{
    static std::atomic<int> contatore{0};
    return QStringLiteral("VitralConn%1").arg(++contatore);
}

ErroreVb DbInterno::erroreStatement(const QString &dettaglio)
{
    return ErroreVb(ErroreVb::ChiamataOdbcFallita, QStringLiteral("Chiamata ODBC non riuscita. ") + dettaglio);
}

bool DbInterno::contieneUna(const QString &testo, std::initializer_list<const char *> parole)
{
    for (const char *p : parole)
        if (testo.contains(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

QString DbInterno::testoErrore(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

using namespace DbInterno;

GestoreDb::GestoreDb() = default;

GestoreDb::~GestoreDb()
{
    const auto nomi = m_connessioni.keys();
    for (const QString &n : nomi)
        ChiudiConnessione(n);
}

GestoreDb::Connessione &GestoreDb::conn(const QString &nome) const
{
    if (m_ultima && nome == m_nomeUltima)
        return *m_ultima;
    auto it = m_connessioni.constFind(nome.toLower());
    if (it == m_connessioni.constEnd())
        throw ErroreVb(ErroreVb::ConnessioneInesistente,
                       QStringLiteral("Connessione inesistente: ") + nome);
    m_nomeUltima = nome;
    m_ultima = it->get();
    return **it;
}

bool GestoreDb::ConnessioneAperta(const QString &connessione) const
{
    return m_connessioni.contains(connessione.toLower());
}

QSqlDatabase GestoreDb::database(const QString &connessione) const
{
    const Connessione &c = conn(connessione);
    c.verifica();
    return c.db();
}

QString StessoCodice(Dialetto dialetto, const QString &a, const QString &b)
{
    if (dialetto == Dialetto::SQLite)
        return a + QStringLiteral(" = ") + b + QStringLiteral(" COLLATE NOCASE");
    return QStringLiteral("UPPER(") + a + QStringLiteral(") = UPPER(") + b + u')';
}

QString CodiceInTabella(Dialetto dialetto, const QString &codice, const QString &tabella, const QString &chiave)
{
    const QString colonna = tabella + u'.' + chiave;
    // The lookups read the table under an alias of its own, so that `codice`
    // keeps naming the other side.
    const QString k = QStringLiteral("k_") + tabella + u'.' + chiave;
    return QStringLiteral("%1 = COALESCE((SELECT %2 FROM %3 k_%3 WHERE %2 = %4),"
                          " (SELECT %2 FROM %3 k_%3 WHERE %4 IS NOT NULL AND %5 ORDER BY %2 LIMIT 1))")
        .arg(colonna, k, tabella, codice, StessoCodice(dialetto, codice, k));
}

bool TestoLunghezzaFissa(Dialetto dialetto, const QSqlField &campo)
{
    // SQLite's readers give their own kinds of value, and compare every text
    // with its blanks.
    return dialetto != Dialetto::SQLite && (campo.typeID() == SQL_CHAR || campo.typeID() == SQL_WCHAR);
}

QString SommaImporti(Dialetto dialetto, const QString &colonna)
{
    return (dialetto == Dialetto::SQLite ? QStringLiteral("SommaImporti(") : QStringLiteral("SUM(")) + colonna + u')';
}

IstruzioneSql FinoAlGiorno(const QString &colonna, const QDate &giorno)
{
    const QDate dopo = giorno.addDays(1);
    if (dopo.year() > 9999)
        return {colonna + QStringLiteral(" <= ?"), {giorno}};
    return {colonna + QStringLiteral(" < ?"), {dopo}};
}

IstruzioneSql ValeAncora(const QString &colonna, const QVariant &letto)
{
    if (letto.isNull())
        return {colonna + QStringLiteral(" IS NULL"), {}};
    return {colonna + QStringLiteral(" = ?"), {letto}};
}

Dialetto GestoreDb::dialetto(const QString &connessione) const
{
    return conn(connessione).dialetto;
}

QString GestoreDb::ApriConnessione(const QString &nomeDb, int, bool soloLettura, bool, const QString &connect)
{
    const QString nome = nomeDb.trimmed();
    const bool odbc = IniziaCon(nome, QStringLiteral("ODBC;")) || nome.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive)
                      || !nome.contains(u'.');
    return odbc ? apriOdbc(nome, connect) : apriSqlite(nome, soloLettura);
}

void GestoreDb::ChiudiConnessione(const QString &connessione)
{
    auto it = m_connessioni.find(connessione.toLower());
    if (it == m_connessioni.end())
        return;
    const QString nomeQt = (*it)->nomeQt;
    m_ultima = nullptr;
    m_nomeUltima.clear();
    (*it)->preparate.clear();
    (*it)->lettori.reset();
    (*it)->chiudiNativi();
    (*it)->flusso.reset();
    (*it)->odbc.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(nomeQt, false);
        if ((*it)->livello > 0)
            db.rollback();
        db.close();
    }
    m_connessioni.erase(it);
    QSqlDatabase::removeDatabase(nomeQt);
}

namespace {

const QString kDatiBloccati =
    QStringLiteral("Impossibile aggiornare: i dati sono bloccati da un altro utente. Riprovare tra poco.");

// Another connection held what the statement needed past the wait: SQLite's
// busy or locked file or table; PostgreSQL's lock timeout, deadlock or
// serialization failure, by the server's state where the statement gives
// it, else by the server's words.
bool bloccati(const QSqlError &errore)
{
    const QString codice = errore.nativeErrorCode();
    const QString testo = errore.databaseText();
    bool numero = false;
    const int sqlite = codice.toInt(&numero) & 0xFF;
    if (numero && (sqlite == 5 || sqlite == 6) && testo.startsWith(QLatin1String("database ")))
        return true;
    if (codice == QLatin1String("55P03") || codice == QLatin1String("40P01") || codice == QLatin1String("40001"))
        return true;
    for (const char *parole : {"due to lock timeout", "could not obtain lock", "deadlock detected", "could not serialize access"})
        if (testo.contains(QLatin1String(parole)))
            return true;
    return false;
}

// The database takes no change, why and what to put right: an SQLite file
// opened read-only (its permissions, a read-only disk) or moved since it
// was opened, a PostgreSQL server or session that allows reads only. Empty
// for any other failure.
QString soloLettura(const QSqlError &errore)
{
    bool numero = false;
    const int codice = errore.nativeErrorCode().toInt(&numero);
    const QString testo = errore.databaseText();
    const bool sqlite = numero && (codice & 0xFF) == 8 && testo.contains(QLatin1String("readonly"));
    // SQLite refuses to write to a file that was moved, renamed, replaced
    // or deleted after it was opened (SQLITE_READONLY_DBMOVED): its journal
    // would carry a name that no longer leads to it. Only a new opening
    // finds the file now at that name.
    if (sqlite && codice == 1032)
        return QStringLiteral("il file del database è stato spostato, rinominato, sostituito o cancellato dopo "
                              "l'apertura: chiudere il programma e riaprirlo.");
    const QString sola = QStringLiteral("il database è di sola lettura. ");
    if (sqlite)
        return sola + QStringLiteral("Controllare i permessi del file del database e della sua cartella.");
    if (testo.contains(QLatin1String("in a read-only transaction")) || errore.nativeErrorCode() == QLatin1String("25006"))
        return sola + QStringLiteral("Il server del database accetta solo letture.");
    return {};
}

// The connection to the server went: the server stopped, its process was
// ended, the network failed.
bool connessionePersa(const QString &testo)
{
    return contieneUna(testo, {"server closed the connection", "terminating connection", "connection dead",
                               "no connection to the server", "connection to server was lost", "EOF detected",
                               "could not receive data from server", "Connection reset by peer",
                               "due to the connection lost"});
}

// A column as a message of the database names it: SQLite's "table.column"
// (group 1), or PostgreSQL's column (group 2) and, when it says it, its
// table (group 3).
QString nomeColonna(const QRegularExpressionMatch &m)
{
    if (!m.captured(1).isEmpty())
        return m.captured(1);
    return m.captured(3).isEmpty() ? m.captured(2) : m.captured(3) + u'.' + m.captured(2);
}

// A table or a column the statement names and the database lacks (a firm
// database of an older version of the suite), said in words; empty for any
// other failure. PostgreSQL names them folded to lower case.
QString elementoMancante(const QString &testo)
{
    static const QRegularExpression colonna(QStringLiteral(
        "no such column: (\\S+)|column \"?([^\"\\s]+)\"?(?: of relation \"([^\"]+)\")? does not exist"));
    static const QRegularExpression tabella(
        QStringLiteral("no such table: (?:main\\.)?(\\S+)|relation \"([^\"]+)\" does not exist"));
    // SQLite words a column an INSERT names apart: "table T has no column named C".
    static const QRegularExpression colonnaInserita(QStringLiteral("table (\\S+) has no column named (\\S+)"));
    if (const QRegularExpressionMatch m = colonna.match(testo); m.hasMatch())
        return QStringLiteral("Nel database manca la colonna '%1'.").arg(nomeColonna(m));
    if (const QRegularExpressionMatch m = colonnaInserita.match(testo); m.hasMatch())
        return QStringLiteral("Nel database manca la colonna '%1.%2'.").arg(m.captured(1), m.captured(2));
    if (const QRegularExpressionMatch m = tabella.match(testo); m.hasMatch())
        return QStringLiteral("Nel database manca la tabella '%1'.")
            .arg(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    return {};
}

// A value that a column of the table refuses (none where the column
// requires one, too long, out of the column's range, against a check, a
// character the database's encoding lacks), said in words; empty for any
// other failure. PostgreSQL names columns folded to lower case.
QString valoreRifiutato(const QString &testo)
{
    static const QRegularExpression nullo(QStringLiteral(
        "NOT NULL constraint failed: (\\S+)|null value in column \"([^\"]+)\"(?: of relation \"([^\"]+)\")?"
        " violates not-null constraint"));
    static const QRegularExpression vincolo(
        QStringLiteral("CHECK constraint failed: ([^\\r\\n]+)|violates check constraint \"([^\"]+)\""));
    if (const QRegularExpressionMatch m = nullo.match(testo); m.hasMatch())
        return QStringLiteral("Manca il valore del campo obbligatorio '%1'.").arg(nomeColonna(m));
    if (const QRegularExpressionMatch m = vincolo.match(testo); m.hasMatch())
        return QStringLiteral("Un valore non rispetta il vincolo '%1' del database.")
            .arg(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1).trimmed());
    // A server whose database is not in Unicode takes only the characters
    // of its own encoding.
    static const QRegularExpression codifica(QStringLiteral("has no equivalent in encoding \"([^\"]+)\""));
    if (const QRegularExpressionMatch m = codifica.match(testo); m.hasMatch())
        return QStringLiteral("Un testo contiene un carattere che la codifica del database (%1) non può rappresentare: "
                              "toglierlo o sostituirlo.")
            .arg(m.captured(1));
    if (testo.contains(QLatin1String("value too long for type")))
        return QStringLiteral("Un testo è più lungo di quanto il suo campo accetti.");
    if (contieneUna(testo, {"integer out of range", "smallint out of range", "bigint out of range",
                            "numeric field overflow", "is out of range for type"}))
        return QStringLiteral("Un numero è fuori dall'intervallo che il suo campo accetta.");
    return {};
}

// The SQLite file could not grow (its disk is full), could not have the
// journal a write makes beside it (a folder that takes no new file) or
// could not be read or written at all, said in words; empty for any other
// failure. The codes alone would also match an ODBC driver's own numbers.
QString fileNonScrivibile(const QSqlError &errore)
{
    bool numero = false;
    const int sqlite = errore.nativeErrorCode().toInt(&numero) & 0xFF;
    const QString testo = errore.databaseText();
    if (numero && sqlite == 13 && testo.contains(QLatin1String("disk is full")))
        return QStringLiteral("Il disco del database è pieno: liberare spazio e ripetere l'operazione.");
    if (numero && sqlite == 14 && testo.contains(QLatin1String("unable to open")))
        return QStringLiteral("Il database non riesce a creare i suoi file di lavoro: controllare i permessi e lo "
                              "spazio libero della cartella del database.");
    // The system refused to read or write the file already open: a file
    // made unchangeable or a disk (a share) gone read-only or failing.
    if (numero && sqlite == 10 && testo.contains(QLatin1String("disk I/O error")))
        return QStringLiteral("Il sistema non permette di leggere o scrivere il file del database: controllare il "
                              "disco e i permessi del file, poi ripetere l'operazione.");
    return {};
}

// A statement the server ended at the time limit its administrator set
// (statement_timeout), said in words; empty for any other failure.
QString tempoScaduto(const QString &testo)
{
    if (testo.contains(QLatin1String("canceling statement due to statement timeout")))
        return QStringLiteral("Il server del database ha interrotto un'istruzione durata più del tempo massimo che "
                              "concede: riprovare più tardi o chiedere all'amministratore del server di aumentarlo.");
    return {};
}

// A statement that an administrator of the server cancelled from another
// session (pg_cancel_backend), said in words; empty for any other failure.
// The program itself never cancels one.
QString annullataDalServer(const QString &testo)
{
    if (testo.contains(QLatin1String("canceling statement due to user request")))
        return QStringLiteral("Un amministratore del server del database ha annullato l'istruzione: ripetere "
                              "l'operazione.");
    return {};
}

// A table (a sequence, a schema) the server does not grant to the program's
// login: never granted, or revoked while the program runs, or one it may
// use but not change, not being its owner. Said in words; empty for any
// other failure.
QString permessoNegato(const QString &testo)
{
    static const QRegularExpression negato(
        QStringLiteral("permission denied for (?:table|relation|view|sequence|schema) \"?([^\"\\s;]+)"));
    if (const QRegularExpressionMatch m = negato.match(testo); m.hasMatch())
        return QStringLiteral("L'utente del programma non ha il permesso di usare '%1' nel database: chiedere "
                              "all'amministratore del server di concederlo.")
            .arg(m.captured(1));
    // PostgreSQL lets only a table's owner index or alter it.
    static const QRegularExpression proprietario(
        QStringLiteral("must be owner of (?:table|relation|index|schema) \"?([^\"\\s;]+)"));
    if (const QRegularExpressionMatch m = proprietario.match(testo); m.hasMatch())
        return QStringLiteral("L'utente del programma non è il proprietario di '%1' nel database e non può "
                              "modificarne la struttura: chiedere all'amministratore del server di farlo.")
            .arg(m.captured(1));
    return {};
}

// An SQLite file damaged after it was opened (a page or the header
// overwritten, a copy cut short), met by a read or a write, said in words;
// empty for any other failure.
QString fileDanneggiato(const QString &testo)
{
    if (contieneUna(testo, {"database disk image is malformed", "file is not a database", "malformed database schema"}))
        return QStringLiteral("Il file del database è danneggiato: ripristinarlo da una copia di sicurezza o ripararlo.");
    return {};
}

// What a failed statement's failure says in words, then the database's own
// (`testo`); `testo` alone when none does. The same whether the statement
// failed alone or ended its unit.
QString inParole(const QSqlError &errore, const QString &testo)
{
    QString parole = elementoMancante(testo);
    for (QString (*spiega)(const QString &) : {valoreRifiutato, permessoNegato, fileDanneggiato, tempoScaduto,
                                                 annullataDalServer}) {
        if (!parole.isEmpty())
            break;
        parole = spiega(testo);
    }
    if (parole.isEmpty())
        parole = fileNonScrivibile(errore);
    return parole.isEmpty() ? testo : parole + QStringLiteral(" (") + testo + u')';
}

// Commits the transaction of `db`; the error when the database refused.
// Qt's SQLite driver reports a refused commit without SQLite's code, by
// which a file that another connection still reads (busy) is told from
// other failures: there the commit runs as a statement of its own.
std::optional<QSqlError> conferma(Dialetto dialetto, QSqlDatabase &db)
{
    if (dialetto == Dialetto::SQLite) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("COMMIT")))
            return std::nullopt;
        return q.lastError();
    }
    if (db.commit())
        return std::nullopt;
    return db.lastError();
}

} // namespace

ErroreVb GestoreDb::erroreDa(const QSqlError &errore)
{
    const QString t = testoErrore(errore);
    const QString codice = errore.nativeErrorCode();
    if (bloccati(errore))
        return ErroreVb(ErroreVb::DatiBloccati, kDatiBloccati);
    // This program does not connect again by itself: a lost connection
    // stays lost until the program opens a new one.
    if (connessionePersa(t))
        return ErroreVb(ErroreVb::ChiamataOdbcFallita,
                        QStringLiteral("Connessione al server del database interrotta: chiudere il programma e "
                                       "riaprirlo quando il server è di nuovo raggiungibile. (")
                            + t + u')');
    if (const QString motivo = soloLettura(errore); !motivo.isEmpty())
        return ErroreVb(ErroreVb::SolaLettura,
                        QStringLiteral("Impossibile aggiornare: ") + motivo + QStringLiteral(" (") + t + u')');
    if (t.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("PRIMARY KEY must be unique"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("duplicate key"), Qt::CaseInsensitive) || t.contains(QLatin1String("23505"))
        || codice == QLatin1String("2067") || codice == QLatin1String("1555") || codice == QLatin1String("23505"))
        return ErroreVb(ErroreVb::ChiaveDuplicata,
                        QStringLiteral("Le modifiche richieste non sono state apportate perché creerebbero valori "
                                       "duplicati nella chiave. ")
                            + t);
    return erroreStatement(inParole(errore, t));
}

ErroreVb GestoreDb::ErroreOperazione(const QString &connessione, const QSqlError &errore)
{
    return this->errore(conn(connessione), errore);
}

ErroreVb GestoreDb::errore(Connessione &c, const QSqlError &e, bool unitaNota)
{
    if (c.blocco)
        return *c.blocco;
    if (c.livello == 0 || unitaNota || unitaInPiedi(c))
        return erroreDa(e);
    // A server that ended the session rolled the unit back; this program
    // does not connect again by itself.
    const QString t = testoErrore(e);
    c.blocca(ErroreVb(ErroreVb::UnitaInterrotta,
                      connessionePersa(t)
                          ? QStringLiteral("Connessione al server del database interrotta: le modifiche non sono state "
                                           "registrate. Chiudere il programma e riaprirlo quando il server è di nuovo "
                                           "raggiungibile. (")
                                + t + u')'
                          : QStringLiteral("La transazione è stata interrotta dal database: ") + inParole(e, t)));
    return *c.blocco;
}

bool GestoreDb::unitaInPiedi(Connessione &c)
{
    switch (c.dialetto) {
    case Dialetto::SQLite:
        return !c.sqlite || c.transazioneSqlite();
    case Dialetto::PostgreSQL: {
        // An aborted transaction or a lost connection refuses the probe; a
        // transaction that the driver ended and began again has no id yet.
        QSqlQuery q(c.db());
        if (!q.exec(QStringLiteral("SELECT txid_current_if_assigned()")) || !q.next())
            return false;
        return !(c.scrittoInUnita && q.value(0).isNull());
    }
    case Dialetto::AltroOdbc:
        break;
    }
    return true;
}

void GestoreDb::Esegui(const QString &connessione, const QString &sql, int)
{
    Connessione &c = conn(connessione);
    c.verifica();
    c.riservata();
    QSqlQuery q(c.db());
    azione(c, q, &sql, true);
}

void GestoreDb::Esegui(const QString &connessione, const QString &sql, const QVariantList &valori)
{
    Connessione &c = conn(connessione);
    c.verifica();
    c.riservata();
    QSqlQuery &q = preparata(c, sql);
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, ValoreDaLegare(valori.at(i)));
    azione(c, q, nullptr, true);
}

long GestoreDb::InserisciNelGruppo(const QString &connessione, const QString &tabella, const QStringList &colonne,
                                   std::span<const QVariant> valori)
{
    std::vector<ValoreScritto> scritti;
    scritti.reserve(valori.size());
    for (const QVariant &v : valori)
        scritti.push_back(ValoreScritto::da(v));
    return InserisciNelGruppo(connessione, tabella, colonne, scritti);
}

long GestoreDb::InserisciNelGruppo(const QString &connessione, const QString &tabella, const QStringList &colonne,
                                   std::span<const ValoreScritto> valori)
{
    Connessione &c = conn(connessione);
    c.verifica();
    c.riservata();
    // On SQLite a statement that fails keeps the rows it wrote before (OR
    // FAIL): the caller's roll-back undoes them, and SQLite keeps no journal
    // of each statement, which a long run writes to a temporary file page
    // by page.
    const QString testa = (c.dialetto == Dialetto::SQLite ? QStringLiteral("INSERT OR FAIL INTO ")
                                                          : QStringLiteral("INSERT INTO "))
                          + tabella + QStringLiteral(" (") + colonne.join(QStringLiteral(", ")) + QStringLiteral(") ");
    const std::size_t perRiga = std::size_t(colonne.size());
    long scritte = 0;
    if (c.dialetto == Dialetto::PostgreSQL) {
        // The server makes the rows of the table's own types from one text,
        // as it would from bound values, at the cost of one value: a fifth
        // of the text, and half the server's time, of the same rows as JSON.
        const QString sql = testa + QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", "))
                            + QStringLiteral(" FROM unnest(CAST(? AS ") + tabella + QStringLiteral("[]))");
        const QStringList ordine = colonneInOrdine(c, tabella);
        const std::size_t passo = std::size_t(kRigheComposte) * perRiga;
        for (std::size_t da = 0; da < valori.size(); da += passo) {
            const ValoreScritto righe =
                RigheComposte(ordine, colonne, valori.subspan(da, std::min(passo, valori.size() - da)));
            scritte += eseguiNelGruppo(c, sql, [&sql] { return sql; }, std::span<const ValoreScritto>(&righe, 1));
        }
        return scritte;
    }
    // INSERTs of a power of two rows each, so that a table needs few texts,
    // within the values a statement takes (SQLite's 32766; SQL Server, the
    // strictest of other servers, 2100).
    const qsizetype maxValori = c.dialetto == Dialetto::SQLite ? 32766 : 2000;
    qsizetype perIstruzione = kRighePerIstruzione;
    while (perIstruzione > 1 && perIstruzione * colonne.size() > maxValori)
        perIstruzione /= 2;
    const qsizetype righe = qsizetype(valori.size() / perRiga);
    for (qsizetype da = 0; da < righe;) {
        qsizetype n = perIstruzione;
        while (n > righe - da)
            n /= 2;
        // The text of n rows is made only when its statement is first
        // prepared: a statement is found again by its head and its rows.
        const auto sql = [&] {
            const QString riga = u'(' + QStringLiteral("?,").repeated(colonne.size() - 1) + QStringLiteral("?)");
            QString t = testa + QStringLiteral("VALUES ") + riga;
            for (qsizetype r = 1; r < n; ++r)
                t += u',' + riga;
            return t;
        };
        const long fatte = eseguiNelGruppo(c, testa + QString::number(n), sql,
                                           valori.subspan(std::size_t(da) * perRiga, std::size_t(n) * perRiga));
        scritte += fatte;
        if (fatte < n)
            break;
        da += n;
    }
    return scritte;
}

QStringList GestoreDb::colonneInOrdine(Connessione &c, const QString &tabella)
{
    const QString chiave = tabella.toLower();
    if (const auto it = c.colonneInOrdine.constFind(chiave); it != c.colonneInOrdine.constEnd())
        return *it;
    // The table an unquoted name finds: in lower case, the first on the
    // search path. A name that finds none reads no row, and the INSERT then
    // says why.
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class t ON t.oid = a.attrelid"
                                  " WHERE t.relname = ? AND pg_table_is_visible(t.oid) AND a.attnum > 0"
                                  " AND NOT a.attisdropped ORDER BY a.attnum")))
        throw errore(c, q.lastError());
    q.addBindValue(chiave);
    if (!q.exec())
        throw errore(c, q.lastError());
    QStringList colonne;
    while (q.next())
        colonne << q.value(0).toString();
    // Kept for the unit: a table another session alters waits for it to end,
    // once the unit has written there.
    if (c.livello > 0)
        c.colonneInOrdine.insert(chiave, colonne);
    return colonne;
}

long GestoreDb::eseguiNelGruppo(Connessione &c, const QString &chiave, const std::function<QString()> &sql,
                                std::span<const ValoreScritto> valori)
{
    if (c.sqlite)
        return eseguiSqlite(c, chiave, sql, valori);
    QSqlQuery &q = preparata(c, sql());
    for (std::size_t i = 0; i < valori.size(); ++i)
        q.bindValue(int(i), valori[i].variante());
    azione(c, q, nullptr, false);
    return c.righeToccate;
}

QSqlQuery &GestoreDb::preparata(Connessione &c, const QString &sql)
{
    auto it = c.preparate.find(sql);
    if (it == c.preparate.end()) {
        if (c.preparate.size() >= kMaxPreparate)
            c.preparate.clear();
        QSqlQuery q(c.db());
        if (!q.prepare(sql))
            throw errore(c, q.lastError());
        it = c.preparate.insert(sql, q);
    }
    return *it;
}

void GestoreDb::azione(Connessione &c, QSqlQuery &q, const QString *testo, bool proteggi)
{
    // On PostgreSQL a failed statement spoils the whole transaction; Jet and
    // SQLite let the unit go on, and callers (the retry on a duplicate key)
    // rely on that, so the statement gets a savepoint of its own.
    const bool protetto = proteggi && c.livello > 0 && c.dialetto == Dialetto::PostgreSQL;
    std::optional<QSqlQuery> sp;
    if (protetto) {
        sp.emplace(c.db());
        if (!sp->exec(QStringLiteral("SAVEPOINT vitral_istr")))
            throw errore(c, sp->lastError());
    }
    if (!(testo ? q.exec(*testo) : q.exec())) {
        const QSqlError e = c.odbc ? ConStatoOdbc(q, q.lastError()) : q.lastError();
        // A savepoint that rolls back shows the unit standing; so does,
        // until the caller rolls it back, the unit of its own around a
        // statement that has none. SQLite tells at no cost.
        const bool ripristinato = protetto && sp->exec(QStringLiteral("ROLLBACK TO SAVEPOINT vitral_istr"));
        const bool nelGruppo = !proteggi && c.livello > 0 && c.dialetto != Dialetto::SQLite;
        throw errore(c, e, ripristinato || nelGruppo);
    }
    toccate(c, q.numRowsAffected());
    if (protetto)
        sp->exec(QStringLiteral("RELEASE SAVEPOINT vitral_istr"));
}

void GestoreDb::toccate(Connessione &c, long righe)
{
    c.righeToccate = righe;
    if (righe > 0 && c.livello > 0)
        c.scrittoInUnita = true;
}

LettoreSql GestoreDb::Leggi(const QString &connessione, const QString &sql, const QVariantList &valori)
{
    Connessione &c = conn(connessione);
    c.verifica();
    if (c.lettori || c.odbc) {
        QSqlError e;
        std::optional<LettoreSql> l = c.lettori ? c.lettori->Leggi(sql, valori, e) : c.odbc->Leggi(sql, valori, e);
        if (!l)
            throw errore(c, e);
        return std::move(*l);
    }
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    // Exact decimals: amounts arrive as text rather than doubles where
    // the driver can give them so.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw errore(c, q.lastError());
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, ValoreDaLegare(valori.at(i)));
    if (!q.exec())
        throw errore(c, q.lastError());
    return LettoreSql::DaQuery(std::move(q));
}

LettoreSql GestoreDb::Scorri(const QString &connessione, const QString &sql, const QVariantList &valori)
{
    Connessione &c = conn(connessione);
    c.verifica();
    QSqlError e;
    std::optional<LettoreSql> l;
    if (c.odbc && c.livello > 0) {
        // Inside a unit the rows come through a cursor of its own
        // transaction, which sees its changes.
        l = c.odbc->Scorri(sql, valori, c.livello, e);
    } else if (c.flusso && c.flusso->Apri()) {
        l = c.flusso->Leggi(sql, valori, e);
    } else {
        // A server that refuses one more connection sends them at once.
        return Leggi(connessione, sql, valori);
    }
    if (!l)
        throw errore(c, e);
    return std::move(*l);
}

LettoreSql GestoreDb::ScorriInAnticipo(const QString &connessione, const QString &sql, const QVariantList &valori)
{
    Connessione &c = conn(connessione);
    c.verifica();
    c.riservata();
    // A copy opens the SQLite file by its name, which may now lead to
    // another file than the connection's.
    if (c.livello > 0 || !(c.sqlite || c.flusso) || c.fileAltrove())
        return Scorri(connessione, sql, valori);
    // What the other thread opens is named here: it opens its own.
    std::function<LetturaAnticipata(QSqlError &)> apri;
    if (c.sqlite) {
        apri = [nome = c.db().databaseName(), sql, valori](QSqlError &) {
            const std::shared_ptr<CopiaSqlite> copia = CopiaSqlite::Apri(nome);
            return LetturaAnticipata{copia, copia ? copia->Leggi(sql, valori) : std::nullopt};
        };
    } else {
        // The server's connection of long reads, opened by the thread that
        // reads on it: the next block is fetched and converted by the
        // driver while the caller works on the last one.
        apri = [connect = c.flusso->Connect(), sql, valori](QSqlError &e) {
            const auto flusso = std::make_shared<FlussoOdbc>(connect, nuovoNomeQt());
            return LetturaAnticipata{flusso, flusso->Apri() ? flusso->Leggi(sql, valori, e) : std::nullopt};
        };
    }
    QSqlError e;
    std::optional<LettoreSql> l = LettoreSql::InAnticipo(std::move(apri), e);
    return l ? std::move(*l) : Scorri(connessione, sql, valori);
}

namespace {

// How the sessions of a read in parts come to one state of the database:
// the first exports its snapshot, the others take it up, and the first
// keeps its transaction, which holds the snapshot, until they all have.
class IstantaneaComune
{
public:
    explicit IstantaneaComune(std::ptrdiff_t altre) : m_prese(altre), m_nome(m_esportata.get_future().share()) {}
    // The first session's snapshot; "" when it has none. Once only.
    void Esportata(const QString &nome)
    {
        std::call_once(m_una, [&] { m_esportata.set_value(nome); });
    }
    QString Nome() const { return m_nome.get(); }
    // Another session has taken it up, or given up.
    void Presa() { m_prese.count_down(); }
    void AttendiPrese() { m_prese.wait(); }

private:
    std::latch m_prese;
    std::once_flag m_una;
    std::promise<QString> m_esportata;
    std::shared_future<QString> m_nome;
};

// Opens part `parte` on a session of its own, as the first (which exports
// the snapshot) or as another.
std::function<LetturaAnticipata(QSqlError &)> apriParte(const QString &connect, const IstruzioneSql &parte,
                                                       const std::shared_ptr<IstantaneaComune> &istantanea,
                                                       bool prima)
{
    return [connect, parte, istantanea, prima](QSqlError &e) {
        const auto flusso = std::make_shared<FlussoOdbc>(connect, DbInterno::nuovoNomeQt());
        const bool aperto = flusso->Apri(true);
        if (prima) {
            // The others wait for the name whatever happens here.
            const auto comunque = qScopeGuard([&istantanea] { istantanea->Esportata({}); });
            const QString nome = aperto ? flusso->EsportaIstantanea() : QString();
            istantanea->Esportata(nome);
            if (nome.isEmpty())
                return LetturaAnticipata{};
            istantanea->AttendiPrese();
        } else {
            auto comunque = qScopeGuard([&istantanea] { istantanea->Presa(); });
            const QString nome = istantanea->Nome();
            const bool presa = aperto && !nome.isEmpty() && flusso->ImportaIstantanea(nome);
            comunque.dismiss();
            istantanea->Presa();
            if (!presa)
                return LetturaAnticipata{};
        }
        return LetturaAnticipata{flusso, flusso->Leggi(parte.sql, parte.valori, e)};
    };
}

} // namespace

LettoreSql GestoreDb::ScorriInParti(const QString &connessione, const IstruzioneSql &intera,
                                    const std::vector<IstruzioneSql> &parti, std::vector<int> chiavi)
{
    Connessione &c = conn(connessione);
    c.verifica();
    c.riservata();
    if (parti.size() < 2 || c.livello > 0 || c.sqlite || !c.flusso)
        return ScorriInAnticipo(connessione, intera.sql, intera.valori);
    const auto istantanea = std::make_shared<IstantaneaComune>(std::ptrdiff_t(parti.size() - 1));
    std::vector<std::function<LetturaAnticipata(QSqlError &)>> apri;
    for (std::size_t i = 0; i < parti.size(); ++i)
        apri.push_back(apriParte(c.flusso->Connect(), parti[i], istantanea, i == 0));
    QSqlError e;
    std::optional<std::vector<LettoreSql>> lettori = LettoreSql::InAnticipo(std::move(apri), e);
    if (!lettori)
        return ScorriInAnticipo(connessione, intera.sql, intera.valori);
    return LettoreSql::Uniti(std::move(*lettori), std::move(chiavi));
}

std::shared_ptr<CopiaLetture> GestoreDb::CopiaPerLetture(const QString &connessione) const
{
    const Connessione &c = conn(connessione);
    if (c.sqlite)
        return c.fileAltrove() ? nullptr : CopiaSqlite::Apri(c.db().databaseName());
    // The connect text that opened the connection, credentials included.
    if (c.dialetto == Dialetto::PostgreSQL)
        return std::make_shared<CopiaOdbc>(c.db().databaseName());
    return nullptr;
}

ConteggioAParte GestoreDb::ContaAParte(const QString &connessione, const QString &sql, const QVariantList &valori,
                                       ConteggioAParte::Precedenza precedenza)
{
    const Connessione &c = conn(connessione);
    c.verifica();
    auto basta = std::make_shared<std::atomic<bool>>(false);
    if (c.fileAltrove()) {
        // No copy reaches the connection's file by its name.
        std::promise<std::optional<long long>> nessuno;
        nessuno.set_value(std::nullopt);
        return ConteggioAParte(nessuno.get_future(), basta);
    }
    if (c.sqlite) {
        // SQLite's own copy of the connection, set up as the program's; a
        // file that a writer holds is not waited for: the caller counts on
        // its own connection instead.
        const bool sottofondo = precedenza == ConteggioAParte::Precedenza::Sottofondo;
        return ConteggioAParte(std::async(std::launch::async, [file = c.db().databaseName(), sql, valori, basta, sottofondo] {
            // The lowest share of the processors, for this thread alone (as
            // Linux keeps it); the thread ends with the count.
            if (sottofondo)
                setpriority(PRIO_PROCESS, id_t(gettid()), 19);
            std::optional<long long> n;
            if (const std::shared_ptr<CopiaSqlite> copia = CopiaSqlite::Apri(file, CopiaSqlite::Cache::Piccola)) {
                copia->FermaSe(*basta);
                if (std::optional<LettoreSql> l = copia->Leggi(sql, valori); l && l->Successiva())
                    n = l->Valore(0).toLongLong();
            }
            return n;
        }), basta);
    }
    return ConteggioAParte(std::async(std::launch::async, [originale = c.nomeQt, sql, valori]() -> std::optional<long long> {
        // A connection belongs to the thread that opens it: this one is the
        // thread's own from its copy to its removal.
        const QString nome = nuovoNomeQt();
        std::optional<long long> n;
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(originale, nome);
            if (ApriOdbc(db)) {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                if (q.prepare(sql)) {
                    for (int i = 0; i < valori.size(); ++i)
                        q.bindValue(i, ValoreDaLegare(valori.at(i)));
                    if (q.exec() && q.next())
                        n = q.value(0).toLongLong();
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
        return n;
    }), basta);
}

std::optional<long long> ConteggioAParte::Pronto()
{
    if (m_esito.valid() && m_esito.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_conteggio = m_esito.get();
    return m_conteggio;
}

std::optional<long long> ConteggioAParte::Attendi()
{
    if (m_esito.valid())
        m_conteggio = m_esito.get();
    return m_conteggio;
}

long GestoreDb::RecordsAffected(const QString &connessione) const
{
    return conn(connessione).righeToccate;
}

QVariant GestoreDb::LeggiProp(const QString &nome, int) const
{
    static const QString suffisso = QStringLiteral(":dbtiposql");
    const QString chiave = nome.toLower();
    if (chiave.endsWith(suffisso)) {
        auto it = m_connessioni.constFind(chiave.left(chiave.size() - suffisso.size()));
        return it != m_connessioni.constEnd() && (*it)->sqlServer;
    }
    return m_proprieta.value(chiave);
}

void GestoreDb::ScriviProp(const QString &nome, int, const QVariant &valore)
{
    m_proprieta.insert(nome.toLower(), valore);
}

void GestoreDb::isolamento(Connessione &c, const char *livello)
{
    // Errors are ignored: the level is a courtesy to the other programs.
    QSqlQuery q(c.db());
    q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL ") + QLatin1String(livello));
}

void GestoreDb::IniziaTransazione(const QString &connessione)
{
    Connessione &c = conn(connessione);
    c.verifica();
    c.riservata();
    QSqlDatabase db = c.db();
    if (c.livello == 0) {
        if (!db.transaction())
            throw erroreDa(db.lastError());
        c.scrittoInUnita = false;
        c.confermaTentata = false;
        c.colonneInOrdine.clear();
        c.livello = 1;
        if (c.sqlServer)
            isolamento(c, "READ UNCOMMITTED");
        return;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SAVEPOINT vitral_%1").arg(c.livello)))
        throw errore(c, q.lastError());
    ++c.livello;
}

void GestoreDb::ConfermaTransazione(const QString &connessione)
{
    Connessione &c = conn(connessione);
    if (c.livello == 0)
        throw erroreStatement(QStringLiteral("Nessuna transazione aperta."));
    c.verifica();
    QSqlDatabase db = c.db();
    if (c.livello == 1) {
        c.confermaTentata = true;
        if (const std::optional<QSqlError> rifiuto = conferma(c.dialetto, db)) {
            const QSqlError e = *rifiuto;
            // The server may have carried out the commit before the
            // connection went.
            if (c.dialetto != Dialetto::SQLite && connessionePersa(testoErrore(e)))
                c.blocca(ErroreVb(ErroreVb::ChiamataOdbcFallita,
                                  QStringLiteral("Connessione al server del database interrotta durante la conferma: "
                                                 "le modifiche potrebbero essere state registrate o no. Controllarle "
                                                 "prima di ripeterle. (")
                                      + testoErrore(e) + u')'));
            else
                c.blocca(erroreDa(e));
            throw *c.blocco;
        }
        c.livello = 0;
        if (c.odbc)
            c.odbc->Cursori().ChiusiOltre(0);
        if (c.sqlServer)
            isolamento(c, "READ COMMITTED");
        return;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("RELEASE SAVEPOINT vitral_%1").arg(c.livello - 1)))
        throw errore(c, q.lastError());
    --c.livello;
    if (c.odbc)
        c.odbc->Cursori().PassanoA(c.livello);
}

bool GestoreDb::AnnullaTransazione(const QString &connessione)
{
    Connessione &c = conn(connessione);
    if (c.livello == 0)
        throw erroreStatement(QStringLiteral("Nessuna transazione aperta."));
    QSqlDatabase db = c.db();
    --c.livello;
    if (c.livello > 0) {
        // A unit that ended under the program took its savepoints along.
        if (c.blocco)
            return true;
        QSqlQuery q(db);
        const bool annullata = q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT vitral_%1").arg(c.livello));
        if (annullata && c.odbc)
            c.odbc->Cursori().ChiusiOltre(c.livello);
        if (annullata && q.exec(QStringLiteral("RELEASE SAVEPOINT vitral_%1").arg(c.livello)))
            return true;
        // The inner part stays in the unit: the outer one must not commit.
        const ErroreVb e = errore(c, q.lastError());
        if (e.numero() == ErroreVb::UnitaInterrotta)
            return true;
        c.blocca(ErroreVb(ErroreVb::UnitaInterrotta,
                          QStringLiteral("Annullamento parziale della transazione non riuscito: ") + e.descrizione()));
        return false;
    }

    bool annullata = true;
    const bool riuscito = db.rollback();
    if (c.odbc)
        c.odbc->Cursori().ChiusiOltre(0);
    if (!riuscito) {
        // SQLite that ended the transaction itself refuses the roll-back;
        // anything else keeps it from ever being committed.
        if (c.dialetto != Dialetto::SQLite || !c.sqlite || c.transazioneSqlite()) {
            c.guasta = true;
            c.blocca(ErroreVb(ErroreVb::ChiamataOdbcFallita,
                              QStringLiteral("La connessione al database non è più utilizzabile: ")
                                  + testoErrore(db.lastError())));
        }
    }
    // A commit that failed on a server connection that was lost meanwhile
    // may have been carried out all the same.
    if (c.confermaTentata && c.dialetto != Dialetto::SQLite) {
        QSqlQuery prova(db);
        annullata = prova.exec(QStringLiteral("SELECT 1"));
    }
    c.confermaTentata = false;
    c.scrittoInUnita = false;
    if (!c.guasta) {
        c.blocco.reset();
        if (c.sqlServer)
            isolamento(c, "READ COMMITTED");
    }
    return annullata;
}

int GestoreDb::LivelloTransazione(const QString &connessione) const
{
    return conn(connessione).livello;
}

bool GestoreDb::UnitaInterrotta(const QString &connessione) const
{
    const Connessione &c = conn(connessione);
    return c.livello > 0 && c.blocco.has_value();
}

void GestoreDb::VerificaUnita(const QString &connessione) const
{
    conn(connessione).verifica();
}

void GestoreDb::Connessione::riservata() const
{
    if (cessioni > 0)
        throw ErroreVb(ErroreVb::DatiBloccati,
                       QStringLiteral("Un'elaborazione è in corso sul database: attendere che finisca prima di salvare, "
                                      "cancellare o avviare un'altra elaborazione."));
}

GestoreDb::Cessione::Cessione(const GestoreDb &db, const QString &connessione)
    : m_c(db.m_connessioni.value(connessione.toLower()))
{
}

void GestoreDb::Cessione::Cedi(const std::function<void()> &eventi) const
{
    if (m_c)
        ++m_c->cessioni;
    const auto fine = qScopeGuard([this] {
        if (m_c)
            --m_c->cessioni;
    });
    eventi();
}

// ---- DatabaseDao ------------------------------------------------------------

