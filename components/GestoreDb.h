#pragma once
// The database object: named connections to the firm's databases and the
// statements run on them. A database name is an SQLite file (the embedded
// default) or an ODBC data source through unixODBC; every backend failure is
// thrown as ErroreVb with the number the program tests on any backend:
//   3024 file not found, 3343 not a database, 3031 bad file password,
//   3059 login refused by an SQL server, 3022 duplicate key,
//   3146 any other failure of a statement or an ODBC opening.

#include "ErroreVb.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

enum class Dialetto { SQLite, PostgreSQL, AltroOdbc };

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
    // The kind of each column by its declared type, keyed by the column's
    // name in lower case; ErroreVb 3265 when the table does not exist.
    QHash<QString, TipoColonna> TipiCampi(const QString &tabella) const;

private:
    GestoreDb &m_db;
    QString m_conn;
};

// A SELECT run on a connection. On SQLite the statement comes from the
// connection's idle ones of the same text when there is one, and goes back
// there, reset, when the reader is destroyed, so that a text read over and
// over is parsed once; two readers of one text open at once never share a
// statement. Other backends prepare a statement per reader: a server keeps
// a prepared plan, whose columns a later change of the table would refuse.
class LettoreSql
{
public:
    LettoreSql(LettoreSql &&) noexcept = default;
    LettoreSql &operator=(LettoreSql &&altro) noexcept;
    ~LettoreSql();
    QSqlQuery &query() { return m_query; }
    const QSqlQuery &query() const { return m_query; }

    struct Liberi; // a connection's idle statements

private:
    friend class GestoreDb;
    LettoreSql(std::weak_ptr<Liberi> liberi, QString sql, QSqlQuery query, qsizetype valori);
    void restituisci();

    std::weak_ptr<Liberi> m_liberi;
    QString m_sql;
    QSqlQuery m_query;
    qsizetype m_valori = 0; // the values it ran with: a reuse binds as many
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
    // to the "?" placeholders of the text, never pasted into it.
    void Esegui(const QString &connessione, const QString &sql, int opzioni = 0);
    void Esegui(const QString &connessione, const QString &sql, const QVariantList &valori);
    long RecordsAffected(const QString &connessione) const;
    // Runs a SELECT with `valori` bound to its placeholders, forward only and
    // with exact decimals; the reader holds its rows.
    LettoreSql Leggi(const QString &connessione, const QString &sql, const QVariantList &valori = {});
    ::DatabaseDao DatabaseDao(const QString &connessione) { return ::DatabaseDao(*this, connessione); }

    // Named properties: "DbAccPWD", "DbSqlPubUID", "DbSqlPubPWD", and
    // connection + ":DbTipoSql" (true for a connection to an SQL server).
    QVariant LeggiProp(const QString &nome, int tipo = 12) const;
    void ScriviProp(const QString &nome, int tipo, const QVariant &valore);

    // Units of work. Nested units are savepoints: an inner roll-back undoes
    // only its own part, the outer commit makes everything permanent.
    void IniziaTransazione(const QString &connessione);
    void ConfermaTransazione(const QString &connessione);
    void AnnullaTransazione(const QString &connessione);
    int LivelloTransazione(const QString &connessione) const;

    Dialetto dialetto(const QString &connessione) const;
    QSqlDatabase database(const QString &connessione) const;

    // Maps a failed Qt SQL operation onto the program's error numbers.
    static ErroreVb erroreDa(const class QSqlError &errore);

private:
    struct Connessione;
    Connessione &conn(const QString &nome) const;
    QString apriSqlite(const QString &file, bool soloLettura);
    QString apriOdbc(const QString &nomeDb, const QString &connect);

    QHash<QString, std::shared_ptr<Connessione>> m_connessioni; // by lower-case name
    // The connection named last, as the caller spelled it: a run names one
    // connection statement after statement.
    mutable QString m_nomeUltima;
    mutable Connessione *m_ultima = nullptr;
    QHash<QString, QVariant> m_proprieta; // keys in lower case
};
