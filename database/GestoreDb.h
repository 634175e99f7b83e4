#pragma once
// The database object: named connections to the firm's databases and the
// statements run on them. A database name is an SQLite file (the embedded
// default) or an ODBC data source through unixODBC; every backend failure is
// thrown as ErroreVb with the number the program tests on any backend:
//   3024 file not found (or a folder or special file), 3343 not a database,
//   3031 bad file password, 3059 login refused by an SQL server,
//   3022 duplicate key, 3218 rows or file held by another connection,
//   3027 a database that takes no change, 3146 any other failure of a
//   statement or an ODBC opening (a source not found, a server that does
//   not answer or was lost: said in words before the driver's text).

#include "ErroreVb.h"
#include "LettoreSql.h"
#include "ValoreScritto.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>

enum class Dialetto { SQLite, PostgreSQL, AltroOdbc };

// The condition that two columns (or a column and a "?") hold the same code
// ignoring case, as the suite's database compared codes: on SQLite by its
// NOCASE collation, which folds the same letters as its UPPER without
// making a text of each value it compares; elsewhere UPPER of both sides.
QString StessoCodice(Dialetto dialetto, const QString &a, const QString &b);

// The condition that joins a code table `tabella` on the row whose key
// `chiave` holds the code `codice` (a column of the other side) ignoring
// case, as StessoCodice compares it. A code spelt as the table spells it is
// found by the table's key, and the table is walked ignoring case only for a
// code the key does not find, taking the first in the key's order of codes
// that differ only in case: a join by StessoCodice would walk the table for
// every row on SQLite, and on PostgreSQL hash the whole table again by its
// upper-case codes for each block of rows (2.5 times the exact join's time
// for 50,000 articles, against 1.3 times this way).
QString CodiceInTabella(Dialetto dialetto, const QString &codice, const QString &tabella, const QString &chiave);

// Whether a column that a reader on a connection of `dialetto` describes as
// `campo` holds texts of fixed length (CHAR(n)): the server compares such a
// text with another ignoring the blanks after either, where UPPER, which
// makes a text of it, leaves those of the other side.
bool TestoLunghezzaFissa(Dialetto dialetto, const QSqlField &campo);

// The sum of an amount column over a group, each value read as a reader's
// Decimale::daVariant reads it. PostgreSQL's numeric columns hold only
// numbers, summed exactly by SUM. An SQLite column may hold what other
// programs wrote: its SUM reads "12,50" as 12 and "abc" as 0, and sums REALs
// in binary. There the sum is made of the values' decimals (Null with no
// value, like SUM); the first value that is no number is given back as it
// is, and a sum beyond a Decimale as infinity, so that the caller refuses
// either as it refuses the value in a line of its own.
QString SommaImporti(Dialetto dialetto, const QString &colonna);

// A statement and the values bound to its "?" placeholders, in order.
struct IstruzioneSql
{
    QString sql;
    QVariantList valori;
};

// The condition that a date column falls on `giorno` or before it, a date
// stored with its time ("2024-12-31 10:00", as other programs write it)
// counting as its day: before the next day. 31/12/9999 has no next day that
// a date column holds: there, not after the day itself.
IstruzioneSql FinoAlGiorno(const QString &colonna, const QDate &giorno);

// The condition that a column still holds a value read from it, Null
// included: "col IS NULL", or "col = ?" with the value bound as it was read
// (so compared as stored, a date as a date, an amount read as a double as a
// double). A write that must not land on a row changed since it was read
// adds one for each column.
IstruzioneSql ValeAncora(const QString &colonna, const QVariant &letto);

class CopiaLetture;
class GestoreDb;

// The kind of a table's column, as DAO's Fields told it by their type.
enum class TipoColonna { Testo, Intero, Numero, Data };

// What the suite's DAO database offered the program: the rows touched by the
// last action statement and the table and field collections.
class DatabaseDao
{
public:
    DatabaseDao(GestoreDb &db, QString connessione) : m_db(db), m_conn(std::move(connessione)) {}
    long RecordsAffected() const;
    bool EsisteTabella(const QString &tabella) const;
    // The table's columns as the database names them; ErroreVb 3265 when the
    // table does not exist.
    QStringList Campi(const QString &tabella) const;
    // The columns of the table's primary key; empty when it has none.
    QStringList ChiavePrimaria(const QString &tabella) const;
    // What a column's declaration says: its kind, and the most characters
    // a text column declared with a length ("VARCHAR(20)") holds, 0 for
    // none. SQLite keeps a longer text without a word, where PostgreSQL
    // refuses it.
    struct Colonna
    {
        TipoColonna tipo = TipoColonna::Testo;
        int lunghezza = 0;
    };
    // The table's columns, keyed by name in lower case, read once from the
    // catalogue; ErroreVb 3265 when the table does not exist.
    QHash<QString, Colonna> Colonne(const QString &tabella) const;
    // The kind of each column alone.
    QHash<QString, TipoColonna> TipiCampi(const QString &tabella) const;

private:
    GestoreDb &m_db;
    QString m_conn;
};

// The count of rows of a SELECT made in another thread, on a copy of a
// connection of its own, while the caller goes on: a long run need not wait
// for its progress total. The copy sees what is committed.
class ConteggioAParte
{
public:
    // How the count shares the processors with the caller's own threads.
    enum class Precedenza {
        Pari,
        // On SQLite, only in the time they leave: on few processors the
        // run's own reading and writing come first. For a caller that, its
        // rows over, lets a count still running go (Lascia).
        Sottofondo,
    };
    // The count once it has ended; nothing while it runs.
    std::optional<long long> Pronto();
    // Waits for the end: the count, or nothing when the copy could not open
    // or count (the caller then counts on its own connection).
    std::optional<long long> Attendi();
    // The count is needed no more: on SQLite one still running stops at
    // once, so that dropping it does not wait for its end (elsewhere it
    // still does).
    void Lascia() { m_basta->store(true); }

private:
    friend class GestoreDb;
    ConteggioAParte(std::future<std::optional<long long>> esito, std::shared_ptr<std::atomic<bool>> basta)
        : m_esito(std::move(esito)), m_basta(std::move(basta))
    {
    }
    std::future<std::optional<long long>> m_esito;
    std::shared_ptr<std::atomic<bool>> m_basta;
    std::optional<long long> m_conteggio;
};

class GestoreDb
{
public:
    GestoreDb();
    ~GestoreDb();
    GestoreDb(const GestoreDb &) = delete;
    GestoreDb &operator=(const GestoreDb &) = delete;

    // Opens a database and returns the name of the new connection. The name
    // is an SQLite file or an ODBC name: "ODBC;" + connect text (used as it
    // is), a file data source ending ".dsn", or a data source name (no ".").
    // The login of an ODBC name comes from "DbSqlPubUID"/"DbSqlPubPWD", the
    // password of a file from "DbAccPWD". `connect` adds attributes to an
    // ODBC connect text.
    QString ApriConnessione(const QString &nomeDb, int opzioni = 0, bool soloLettura = false,
                            bool esclusivo = false, const QString &connect = {});
    void ChiudiConnessione(const QString &connessione);
    bool ConnessioneAperta(const QString &connessione) const;

    // Runs an action statement. Values from data go through `valori`, bound
    // to the "?" placeholders of the text, never pasted into it. Inside a
    // unit on PostgreSQL the statement has a savepoint of its own, so that
    // its failure leaves the unit standing as on SQLite.
    void Esegui(const QString &connessione, const QString &sql, int opzioni = 0);
    void Esegui(const QString &connessione, const QString &sql, const QVariantList &valori);
    // Inserts rows into the table's `colonne` (`valori` holds them one row
    // after the other) inside a unit that the caller opened for them (an
    // inner one: a savepoint) and rolls back after a failure; returns how
    // many rows the database wrote.
    // The rows go in few statements, none with a savepoint of its own: on
    // PostgreSQL one text of many rows each (RigheComposte.h), elsewhere
    // INSERTs of many rows, kept prepared. A failure leaves it to that roll-back to tell
    // whether the unit stands, except where the database tells at no cost
    // (SQLite: RAISE(ROLLBACK), a full disk end the unit as for Esegui).
    long InserisciNelGruppo(const QString &connessione, const QString &tabella, const QStringList &colonne,
                            std::span<const ValoreScritto> valori);
    long InserisciNelGruppo(const QString &connessione, const QString &tabella, const QStringList &colonne,
                            std::span<const QVariant> valori);
    long RecordsAffected(const QString &connessione) const;
    // Runs a SELECT with `valori` bound to its placeholders, forward only and
    // with exact decimals; the reader holds its rows. On SQLite a text read
    // again takes up an idle statement of the same text.
    LettoreSql Leggi(const QString &connessione, const QString &sql, const QVariantList &valori = {});
    // A SELECT of many rows read once, from the first to the last: as Leggi,
    // but on a PostgreSQL server the rows come in blocks as they are read
    // rather than all at once into memory. Inside a unit of work they come
    // through a cursor of the unit's transaction, which sees its changes and
    // lets other statements, inner units and their roll-back run between
    // blocks; a cursor that an inner unit declared goes with its roll-back,
    // and reading on fails. A block that fails ends the unit, as any failed
    // read does. Outside a unit they come over a connection of its own
    // (which sees what is committed), or all at once when the server
    // refuses it one.
    LettoreSql Scorri(const QString &connessione, const QString &sql, const QVariantList &valori = {});
    // As Scorri, outside a unit of work with the rows read ahead in another
    // thread while the caller works on those already read
    // (LettoreSql::InAnticipo): on SQLite over a read-only copy of the
    // connection, on PostgreSQL over the connection of long reads, opened by
    // that thread; either sees what is committed. Elsewhere (inside a unit,
    // another ODBC server, a copy or connection that cannot open, an SQLite
    // file no longer at its name) as Scorri.
    LettoreSql ScorriInAnticipo(const QString &connessione, const QString &sql, const QVariantList &valori = {});
    // The rows of `intera` as ScorriInAnticipo reads them; on PostgreSQL,
    // outside a unit of work, read as its `parti` (each the same selection
    // restricted to a share of its documents, ordered first by the integer
    // columns at the places `chiavi`) at once, each in a thread and
    // a session of its own, the sessions sharing one snapshot so that the
    // rows still describe one state of the database, and merged in the order
    // of their keys: the server's driver converts each part's values
    // meanwhile. Where a session or the snapshot cannot be had, as
    // ScorriInAnticipo.
    LettoreSql ScorriInParti(const QString &connessione, const IstruzioneSql &intera,
                             const std::vector<IstruzioneSql> &parti, std::vector<int> chiavi);
    // A copy of a connection for reads in another thread (CopiaLetture),
    // on SQLite and PostgreSQL; nothing for any other database, nor for an
    // SQLite file no longer at its name.
    std::shared_ptr<CopiaLetture> CopiaPerLetture(const QString &connessione) const;
    // Runs a SELECT whose first column of its first row is a count (values
    // bound as for Leggi) as ConteggioAParte tells; no count for an SQLite
    // file no longer at its name, which a copy would not reach.
    ConteggioAParte ContaAParte(const QString &connessione, const QString &sql, const QVariantList &valori = {},
                                ConteggioAParte::Precedenza precedenza = ConteggioAParte::Precedenza::Pari);
    ::DatabaseDao DatabaseDao(const QString &connessione) { return ::DatabaseDao(*this, connessione); }

    // Named properties: "DbAccPWD", "DbSqlPubUID", "DbSqlPubPWD", and
    // connection + ":DbTipoSql" (true for a connection to an SQL server).
    QVariant LeggiProp(const QString &nome, int tipo = 12) const;
    void ScriviProp(const QString &nome, int tipo, const QVariant &valore);

    // Units of work (UnitaDiLavoro wraps them). Nested units are savepoints:
    // an inner roll-back undoes only its own part, the outer commit makes
    // everything permanent. On a connection to an SQL server the outermost
    // unit runs at the isolation level the suite's programs share (READ
    // UNCOMMITTED, then READ COMMITTED again).
    //
    // The database may end a unit by itself: SQLite rolls the whole
    // transaction back on a trigger's RAISE(ROLLBACK), a full disk, an I/O
    // error or no memory; PostgreSQL aborts a transaction (at any failed
    // statement not inside a savepoint: a read, since action statements
    // have theirs) or loses its connection. A statement that fails inside a
    // unit is checked for that (SQLite's autocommit state; on PostgreSQL a
    // probe, only after a failure); when the unit has ended, that statement
    // and every later one on the connection fail with error 3034 and run
    // nothing until the outermost unit is rolled back, so no part of a unit
    // runs outside it.
    void IniziaTransazione(const QString &connessione);
    // Commits, or releases a savepoint. A failed commit leaves the unit
    // open and refusing statements until AnnullaTransazione ends it.
    void ConfermaTransazione(const QString &connessione);
    // Ends the innermost unit undoing it. True when its changes are not in
    // the database: undone now, or already by the database, and never
    // committed. False when that is not sure: a commit whose outcome the
    // lost connection hides, or a savepoint that would not roll back (the
    // outer unit then refuses to commit). Throws 3146 when no unit is open.
    bool AnnullaTransazione(const QString &connessione);
    int LivelloTransazione(const QString &connessione) const;
    // True while the open unit has ended under the program.
    bool UnitaInterrotta(const QString &connessione) const;
    // Throws the error that ended the open unit under the program, if it
    // has ended.
    void VerificaUnita(const QString &connessione) const;

    Dialetto dialetto(const QString &connessione) const;
    // True when the database orders the column's texts by their bytes, as
    // SQLite does for a column declared without a collation of its own (or
    // with BINARY); false for any other database.
    bool OrdineBinario(const QString &connessione, const QString &tabella, const QString &colonna) const;
    // The connection itself; error 3034 while its unit has ended under the
    // program, as for a statement.
    QSqlDatabase database(const QString &connessione) const;

    // Maps a failed Qt SQL operation onto the program's error numbers.
    static ErroreVb erroreDa(const class QSqlError &errore);
    // The error of a failed operation on the connection (a read of a result
    // too): inside a unit, it first finds out whether the unit has ended.
    ErroreVb ErroreOperazione(const QString &connessione, const class QSqlError &errore);

private:
    struct Connessione;

public:
    // What a run that holds the connection's unit, or reads ahead on a copy
    // that holds an SQLite file, hands the window's events when it lets
    // them run: while Cedi runs them, what they would write or begin on the
    // connection (a statement, a unit, a long read) would land inside the
    // run's unit, committed or rolled back with it, read its rows half
    // written, or wait for the run's own reads, so it is refused at once with
    // error 3218 and a message in words. Taken once per run: a run lets the
    // events through after each row.
    class Cessione
    {
    public:
        Cessione(const GestoreDb &db, const QString &connessione);
        void Cedi(const std::function<void()> &eventi) const;

    private:
        // Kept for the run: a window may not close it meanwhile.
        std::shared_ptr<Connessione> m_c;
    };

private:
    Connessione &conn(const QString &nome) const;
    // The statement's error after a failure; `unitaNota`: the unit is known
    // to stand (its savepoint rolled back), so no probe is needed.
    ErroreVb errore(Connessione &c, const class QSqlError &e, bool unitaNota = false);
    bool unitaInPiedi(Connessione &c);
    QSqlQuery &preparata(Connessione &c, const QString &sql);
    // Runs `q`, with `testo` when it was not prepared; `proteggi`: inside a
    // unit on PostgreSQL, in a savepoint of its own.
    void azione(Connessione &c, QSqlQuery &q, const QString *testo, bool proteggi);
    // A statement of InserisciNelGruppo: SQLite's own, kept by `chiave`
    // (its text made by `sql` only when it is first prepared), elsewhere
    // prepared; the rows it wrote.
    long eseguiNelGruppo(Connessione &c, const QString &chiave, const std::function<QString()> &sql,
                         std::span<const ValoreScritto> valori);
    long eseguiSqlite(Connessione &c, const QString &chiave, const std::function<QString()> &sql,
                      std::span<const ValoreScritto> valori);
    // PostgreSQL: the columns of the table the name finds, in the table's
    // order, read once in a unit; none when no table is found.
    QStringList colonneInOrdine(Connessione &c, const QString &tabella);
    static void toccate(Connessione &c, long righe);
    void isolamento(Connessione &c, const char *livello);
    QString apriSqlite(const QString &file, bool soloLettura);
    QString apriOdbc(const QString &nomeDb, const QString &connect);

    QHash<QString, std::shared_ptr<Connessione>> m_connessioni; // by lower-case name
    // The connection named last, as the caller spelled it: a run names one
    // connection statement after statement.
    mutable QString m_nomeUltima;
    mutable Connessione *m_ultima = nullptr;
    QHash<QString, QVariant> m_proprieta; // keys in lower case
};
