#pragma once
// The rows of a SELECT, read forward one at a time, each value of the type
// Qt's driver of the connection gives it, so that every reader sees the same
// values whichever way its rows arrive:
//  - on SQLite through SQLite's own interface on the connection's handle,
//    values taken from the row only as they are asked for. A connection's
//    statements are kept per text (IstruzioniSqlite), so that a text read
//    over and over is parsed once; two readers of one text open at once never
//    share a statement. SQLite prepares a kept statement again by itself
//    after a change of the schema, and its columns are read at each run;
//  - on PostgreSQL through the ODBC interface on the handle of the
//    connection (IstruzioniOdbc), a statement per reader (a server keeps a
//    prepared plan, whose columns a later change of the table would refuse),
//    its columns bound once and many rows copied out of the driver at a time.
//    A long read reads a cursor a block at a time: inside a unit of work one
//    of the unit's own transaction, outside one of a connection of its own
//    (FlussoOdbc);
//  - on other ODBC servers through Qt's driver.

#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QSqlDatabase;
class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

// A bound value that counts as Null, as for Qt's drivers.
bool ValoreNulloSql(const QVariant &v);

// The UTF-8 texts bound to an SQLite statement, kept in blocks of their own
// until the statement has run, so that SQLite neither copies them nor
// converts them from UTF-16. Svuota() keeps the blocks for the next run.
class TestiSqlite
{
public:
    // The text's UTF-8 bytes, valid until Svuota().
    std::string_view Aggiungi(const QString &testo);
    void Svuota();

private:
    std::vector<std::unique_ptr<char[]>> m_blocchi;
    std::vector<std::size_t> m_dimensioni;
    std::size_t m_blocco = 0; // the block being filled
    std::size_t m_usati = 0;  // bytes used in it
};

// Binds a value to an SQLite statement as Qt's SQLite driver does, so that
// rows written either way read back alike; texts go as UTF-8, kept in
// `testi` until the statement has run, else copied by SQLite.
int LegaSqlite(sqlite3_stmt *s, int i, const QVariant &v, TestiSqlite *testi = nullptr);

class LettoreSql
{
public:
    LettoreSql(LettoreSql &&) noexcept;
    LettoreSql &operator=(LettoreSql &&) noexcept;
    ~LettoreSql();

    // The next row; false after the last one and when the row cannot be
    // read, which Errore() then tells.
    bool Successiva();
    QSqlError Errore() const;
    int Colonne() const;
    // A column as the result names it, and its table when the driver tells it.
    QString NomeColonna(int colonna) const;
    QString TabellaColonna(int colonna) const;
    // Names, tables and kinds of the columns, as Qt's drivers describe them.
    QSqlRecord Record() const;
    // A value of the current row; an invalid value off a row.
    QVariant Valore(int colonna) const;
    // Every column of the current row at once: column i into
    // riga[posizioni[i]], for as many columns as `posizioni` names.
    void Valori(QList<QVariant> &riga, const QList<int> &posizioni) const;
    // The statement under the reader: a text read again takes up the same.
    const void *Istruzione() const;

    class Fonte;
    // A reader of a statement that Qt's driver runs.
    static LettoreSql DaQuery(QSqlQuery query);

private:
    friend class IstruzioniSqlite;
    friend class IstruzioniOdbc;
    explicit LettoreSql(std::unique_ptr<Fonte> fonte);

    std::unique_ptr<Fonte> m_fonte;
};

// The SELECT statements of an SQLite connection: those being read and the
// idle ones kept by text, all finalized when this goes, which must be before
// the connection closes. A reader that outlives it reads no more rows.
class IstruzioniSqlite : public std::enable_shared_from_this<IstruzioniSqlite>
{
public:
    explicit IstruzioniSqlite(sqlite3 *db) : m_db(db) {}
    ~IstruzioniSqlite();
    IstruzioniSqlite(const IstruzioniSqlite &) = delete;
    IstruzioniSqlite &operator=(const IstruzioniSqlite &) = delete;

    // Runs the SELECT with `valori` bound to its placeholders; its first row
    // is read at once, as Qt's driver does. Nothing when it fails: `errore`
    // tells why, in the words of Qt's driver.
    std::optional<LettoreSql> Leggi(const QString &sql, const QVariantList &valori, QSqlError &errore);

private:
    friend class FonteSqlite;
    struct Voce
    {
        sqlite3_stmt *istruzione;
        qsizetype valori;
    };
    // A statement no longer read: kept for its text, or finalized.
    void restituisci(sqlite3_stmt *istruzione, const QString &sql, qsizetype valori);
    QSqlError erroreSqlite(const QString &descrizione, QSqlError::ErrorType tipo, int codice) const;

    sqlite3 *m_db;
    std::unordered_map<QString, std::vector<Voce>> m_perTesto;
    std::unordered_set<sqlite3_stmt *> m_inUso;
};

// A read-only connection of its own to an SQLite file, for reads made in
// another thread while the program's connection goes on, writing too: it sees
// what is committed, and a read that would have to wait for a writer holding
// the file fails at once instead. One thread at a time uses it.
class CopiaSqlite
{
public:
    // Nothing when the file does not open.
    static std::shared_ptr<CopiaSqlite> Apri(const QString &file);
    ~CopiaSqlite();
    CopiaSqlite(const CopiaSqlite &) = delete;
    CopiaSqlite &operator=(const CopiaSqlite &) = delete;

    // The SELECT's reader, with `valori` bound; nothing when it cannot read
    // now.
    std::optional<LettoreSql> Leggi(const QString &sql, const QVariantList &valori);

private:
    explicit CopiaSqlite(sqlite3 *db);
    sqlite3 *m_db;
    std::shared_ptr<IstruzioniSqlite> m_istruzioni;
};

// The cursors that a connection declared in its open transaction, each with
// the level of the unit of work that declared it, so that none is read or
// closed once the server has closed it: rolling back to a savepoint closes
// the cursors declared after it, releasing one hands them to the unit
// around it, the end of the transaction (or of the unit under the program)
// closes them all.
class CursoriServer
{
public:
    // A number for a new cursor.
    quint64 Nuovo() { return ++m_ultimo; }
    // The cursor declared by the unit at `livello`.
    void Dichiarato(quint64 cursore, int livello);
    bool Aperto(quint64 cursore) const { return m_livelli.count(cursore) > 0; }
    // Closed by the program, or given up after a failure.
    void Chiuso(quint64 cursore) { m_livelli.erase(cursore); }
    // The server closed the cursors declared above `livello` (0: all).
    void ChiusiOltre(int livello);
    // A released savepoint: its cursors now belong to `livello`.
    void PassanoA(int livello);

private:
    std::unordered_map<quint64, int> m_livelli;
    quint64 m_ultimo = 0;
};

// The SELECT statements run through the ODBC interface on the handle of a
// connection that Qt's ODBC driver opened, sharing its transaction: those
// being read are freed when this goes, which must be before the connection
// closes. A reader that outlives it reads no more rows.
class IstruzioniOdbc : public std::enable_shared_from_this<IstruzioniOdbc>
{
public:
    // `seLibera` runs when the last reader gives its statement back.
    explicit IstruzioniOdbc(const QSqlDatabase &db, std::function<void()> seLibera = {});
    ~IstruzioniOdbc();
    IstruzioniOdbc(const IstruzioniOdbc &) = delete;
    IstruzioniOdbc &operator=(const IstruzioniOdbc &) = delete;

    // Runs the SELECT with `valori` bound to its placeholders as Qt's driver
    // binds them. Nothing when it fails: `errore` tells why.
    std::optional<LettoreSql> Leggi(const QString &sql, const QVariantList &valori, QSqlError &errore);
    // The same read through a cursor of the open transaction, declared by
    // the unit at `livello` (PostgreSQL): the rows come in blocks as they are
    // read, the first one at once, and other statements may run between
    // them. The cursor is closed when the reader ends or goes.
    std::optional<LettoreSql> Scorri(const QString &sql, const QVariantList &valori, int livello,
                                     QSqlError &errore);
    CursoriServer &Cursori() { return m_cursori; }

private:
    friend class FonteOdbc;
    void *nuova(QSqlError &errore);
    void restituisci(void *istruzione);

    void *m_hdbc;
    std::function<void()> m_seLibera;
    std::unordered_set<void *> m_inUso;
    CursoriServer m_cursori;
};

// The connection of a PostgreSQL data source on which long reads run outside
// a unit of work, so that the server sends the rows in blocks as they are
// read (cursors of a transaction of its own) rather than all at once: opened
// with the same connect text when a read starts, closed when its last reader
// goes, and with it. It sees what is committed: a read inside a unit belongs
// on the unit's connection.
class FlussoOdbc
{
public:
    FlussoOdbc(QString connect, QString nomeQt) : m_connect(std::move(connect)), m_nomeQt(std::move(nomeQt)) {}
    ~FlussoOdbc();
    FlussoOdbc(const FlussoOdbc &) = delete;
    FlussoOdbc &operator=(const FlussoOdbc &) = delete;

    // Opens the connection when no read has it open; false when the server
    // refuses it.
    bool Apri();
    // Runs the SELECT on the open connection; nothing when it fails, with
    // `errore` set.
    std::optional<LettoreSql> Leggi(const QString &sql, const QVariantList &valori, QSqlError &errore);

private:
    void chiudi();

    QString m_connect;
    QString m_nomeQt;
    std::shared_ptr<IstruzioniOdbc> m_istruzioni; // while open
};
