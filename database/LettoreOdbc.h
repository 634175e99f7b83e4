#pragma once
// The reader of a SELECT through the ODBC interface on the handle of a
// connection that Qt's ODBC driver opened: statements, the server cursors
// of a long read, and the connection of its own that reads outside a unit.

#include "CopiaLetture.h"
#include "LettoreSql.h"

#include <QVariantList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

// The failure of a statement that Qt's ODBC driver ran (`q`), with the
// SQLSTATE of its last diagnostic as its code, as the readers here give
// theirs: the driver's own number tells nothing of what the server
// refused, and the server's words are in the language its administrator
// chose. `errore` as it is when the statement left no state.
QSqlError ConStatoOdbc(const QSqlQuery &q, const QSqlError &errore);

// Held while an ODBC connection opens, in whatever thread: psqlODBC sets the
// C library's locale (setlocale) while it connects and then reads the name
// it got back, which another thread's connection frees meanwhile. The
// program's connection, its count, its long reads and their copies open in
// threads of their own, often at once.
[[nodiscard]] std::unique_lock<std::mutex> AperturaOdbc();
// Opens Qt's ODBC connection `db` under that lock; a login not answered in
// 20 seconds fails, unless `db` has connect options of its own.
bool ApriOdbc(QSqlDatabase &db);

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
    // The same on a connection handle of ODBC's own.
    explicit IstruzioniOdbc(void *hdbc, std::function<void()> seLibera = {});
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
    // The driver hands texts over as the server's UTF-8 bytes.
    bool m_testiUtf8;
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
    // refuses it. `ripetibile`: its transaction reads one snapshot to its
    // end (REPEATABLE READ), which other sessions may take up.
    bool Apri(bool ripetibile = false);
    // The name of the snapshot of the transaction opened by Apri(true), for
    // another session to take up while this one stays open; "" when the
    // server gives none.
    QString EsportaIstantanea();
    // Takes up another session's snapshot, as the first statement after
    // Apri(true); false when the server refuses it.
    bool ImportaIstantanea(const QString &nome);
    const QString &Connect() const { return m_connect; }
    // Runs the SELECT on the open connection; nothing when it fails, with
    // `errore` set.
    std::optional<LettoreSql> Leggi(const QString &sql, const QVariantList &valori, QSqlError &errore);

private:
    void chiudi();

    QString m_connect;
    QString m_nomeQt;
    std::shared_ptr<IstruzioniOdbc> m_istruzioni; // while open
};

// A connection of its own to a PostgreSQL data source (CopiaLetture), with
// the program's connect text, through the ODBC interface itself rather than
// Qt's connections, which belong to the thread that opens them: it connects
// at its first read, in the thread that reads, and reads outside any
// transaction.
class CopiaOdbc : public CopiaLetture
{
public:
    explicit CopiaOdbc(QString connect) : m_connect(std::move(connect)) {}
    ~CopiaOdbc() override;
    CopiaOdbc(const CopiaOdbc &) = delete;
    CopiaOdbc &operator=(const CopiaOdbc &) = delete;

    // Nothing, from then on, once the server refuses the connection.
    std::optional<LettoreSql> Leggi(const QString &sql, const QVariantList &valori) override;

private:
    bool apri();
    void chiudi();

    QString m_connect;
    void *m_henv = nullptr;
    void *m_hdbc = nullptr;
    bool m_rifiutata = false;
    std::shared_ptr<IstruzioniOdbc> m_istruzioni; // while connected
};
