#pragma once
// Runs a script of SQL statements (the demo firm's and the tests' schemas
// and data): statements end with ";" at the end of a line, lines starting
// with "--" are comments. The statements must be valid on SQLite and
// PostgreSQL alike.

#include <QString>
#include <QStringList>

class GestoreDb;

namespace ScriptSql {

QStringList Istruzioni(const QString &testo);
// Runs every statement of the UTF-8 file; a failing statement throws
// ErroreVb naming the file and the statement.
void EseguiFile(GestoreDb &db, const QString &connessione, const QString &file);
void Esegui(GestoreDb &db, const QString &connessione, const QString &testo);

} // namespace ScriptSql
