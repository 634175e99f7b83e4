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
//  - on ODBC through Qt's driver, a statement per reader (a server keeps a
//    prepared plan, whose columns a later change of the table would refuse),
//    or, for a long read on a PostgreSQL server (FlussoOdbc), through the
//    ODBC interface on a connection of its own that brings the rows from the
//    server in blocks as they are read.

#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    // The statement under the reader: a text read again takes up the same.
    const void *Istruzione() const;

    class Fonte;
    // A reader of a statement that Qt's driver runs.
    static LettoreSql DaQuery(QSqlQuery query);

private:
    friend class IstruzioniSqlite;
    friend class FlussoOdbc;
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

// The connection of a PostgreSQL data source on which long reads run, so
// that the server sends the rows in blocks as they are read (a cursor)
// rather than all at once: opened with the same connect text when a read
// starts, closed when its last reader goes, and with it. It sees what is
// committed: a read inside a unit of work belongs on the unit's connection.
class FlussoOdbc : public std::enable_shared_from_this<FlussoOdbc>
{
public:
    FlussoOdbc(QString connect, QString nomeQt) : m_connect(std::move(connect)), m_nomeQt(std::move(nomeQt)) {}
    ~FlussoOdbc();
    FlussoOdbc(const FlussoOdbc &) = delete;
    FlussoOdbc &operator=(const FlussoOdbc &) = delete;

    // Opens the connection when no read has it open; false when the server
    // refuses it.
    bool Apri();
    // Runs the SELECT (no placeholders) on the open connection; nothing when
    // it fails, with `errore` set.
    std::optional<LettoreSql> Leggi(const QString &sql, QSqlError &errore);

private:
    friend class FonteOdbc;
    void chiudi();
    void restituisci(void *istruzione);

    QString m_connect;
    QString m_nomeQt;
    void *m_hdbc = nullptr;
    std::unordered_set<void *> m_inUso;
};
