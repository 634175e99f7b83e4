#pragma once
// The reader of a SELECT on an SQLite connection, through SQLite's own
// interface on the handle of Qt's connection: the texts bound, the
// statements kept per connection, and a read-only copy of a connection for
// reads in another thread.

#include "CopiaLetture.h"
#include "LettoreSql.h"

#include <QVariantList>

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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

// A read-only connection of its own to an SQLite file (CopiaLetture): a
// read that would have to wait for a writer holding the file fails at once.
class CopiaSqlite : public CopiaLetture
{
public:
    // How many pages it keeps: as many as the program's connections, or,
    // for a read that passes over each page once (a count), few.
    enum class Cache { ComeProgramma, Piccola };
    // Nothing when the file does not open.
    static std::shared_ptr<CopiaSqlite> Apri(const QString &file, Cache cache = Cache::ComeProgramma);
    ~CopiaSqlite() override;
    CopiaSqlite(const CopiaSqlite &) = delete;
    CopiaSqlite &operator=(const CopiaSqlite &) = delete;

    std::optional<LettoreSql> Leggi(const QString &sql, const QVariantList &valori) override;
    // A read stops, failing, once `basta` (which outlives the copy) is true.
    void FermaSe(const std::atomic<bool> &basta);

private:
    explicit CopiaSqlite(sqlite3 *db);
    sqlite3 *m_db;
    std::shared_ptr<IstruzioniSqlite> m_istruzioni;
};
