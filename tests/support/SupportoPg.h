#pragma once
// The tests' databases: an empty SQLite file, or PostgreSQL through ODBC for
// the pg-labelled tests. Each of those gets a schema of its own on the server
// that tools/test.sh starts (tools/server-pg.sh), so tests may run in
// parallel. Where no server is reachable the test skips saying why, unless
// VITRAL_PG_RICHIESTO=1 (CI), where that is a failure.

#include <QString>
#include <QtTest>

namespace SupportoPg {

// The ODBC connect text of the test server (VITRAL_PG_ODBC, which the test
// command sets, else a server on 127.0.0.1:5432), without credentials.
QString connectBase();
QString utente();
QString password();

// Creates a fresh schema and returns the database name ("ODBC;" + connect
// text) whose connections work inside it; empty with `motivo` set when the
// server cannot be reached.
QString nuovoSchema(QString *motivo, QString *nomeSchema = nullptr);
void eliminaSchema(const QString &nomeSchema);

// Creates a fresh database of the server with the encoding `codifica`
// ("LATIN1", "SQL_ASCII"), as an older server or another program may have
// made a firm's, and returns its name for the program ("ODBC;" + connect
// text); empty with `motivo` set when it cannot be made.
QString nuovoDatabase(const QString &codifica, QString *motivo, QString *nomeDatabase);
void eliminaDatabase(const QString &nomeDatabase);

bool richiesto();

// The test runs on PostgreSQL: the program registered as "<test>_pg"
// (VITRAL_DB_PROVA=pg in its environment), else on SQLite.
bool suPostgres();

// An empty SQLite database at `file` (SQLite takes an empty file for one);
// false when the file cannot be made.
bool nuovoSqlite(const QString &file);

} // namespace SupportoPg

// Opens a schema for the test or skips (fails in CI) saying why.
#define VITRAL_SCHEMA_PG(nomeDb, nomeSchema)                                                              \
    QString nomeSchema;                                                                                   \
    QString nomeDb;                                                                                       \
    {                                                                                                     \
        QString motivo_;                                                                                  \
        nomeDb = SupportoPg::nuovoSchema(&motivo_, &nomeSchema);                                          \
        if (nomeDb.isEmpty()) {                                                                           \
            if (SupportoPg::richiesto())                                                                  \
                QFAIL(qPrintable(QStringLiteral("PostgreSQL richiesto ma non raggiungibile: ") + motivo_)); \
            QSKIP(qPrintable(QStringLiteral("nessun server PostgreSQL raggiungibile: ") + motivo_));     \
        }                                                                                                 \
    }

// The backend a test runs on, chosen when it starts (suPostgres).
#define VITRAL_PG (SupportoPg::suPostgres())

// The test's database: a fresh schema when the test runs on PostgreSQL,
// else the empty SQLite file `fileSqlite`.
#define VITRAL_DB_PROVA(nomeDb, nomeSchema, fileSqlite)            \
    if (VITRAL_PG) {                                               \
        VITRAL_SCHEMA_PG(nomePg_, schemaPg_);                      \
        nomeDb = nomePg_;                                          \
        nomeSchema = schemaPg_;                                    \
    } else {                                                       \
        nomeDb = (fileSqlite);                                     \
        QVERIFY(SupportoPg::nuovoSqlite(nomeDb));                  \
    }
