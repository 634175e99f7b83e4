#pragma once
// Faults the tests inject into a database: a trigger that refuses a
// statement, and a server connection cut off from outside, as an
// administrator or a crash of the server would.

#include <QString>

class GestoreDb;

namespace GuastiDb {

// A trigger `nome` BEFORE `evento` ("INSERT", "UPDATE", "DELETE") ON
// `tabella` FOR EACH ROW WHEN `quando` (a condition on NEW or OLD). On
// SQLite it raises `azione`: "ABORT" undoes the statement, "FAIL" keeps what
// the statement did before the refused row, "ROLLBACK" ends the whole
// transaction. On PostgreSQL it raises an exception, which undoes the
// statement as ABORT does.
void Rifiuta(GestoreDb &db, const QString &conn, const QString &nome, const QString &tabella, const QString &evento,
             const QString &quando, const QString &azione = QStringLiteral("ABORT"));
void TogliRifiuto(GestoreDb &db, const QString &conn, const QString &nome, const QString &tabella);

// The server process behind a PostgreSQL connection.
long ProcessoServer(GestoreDb &db, const QString &conn);
// Ends that process from a connection of the test role and waits until it
// has gone; false, with the server's reason, when it could not.
bool TerminaProcesso(long pid, QString *errore = nullptr);
// Ends the connection's process and every other that holds a table of the
// connection's schema (the connections of a run's long reads); false when
// one could not be ended.
bool TerminaProcessiDelloSchema(GestoreDb &db, const QString &conn);

} // namespace GuastiDb
