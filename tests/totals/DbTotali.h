#pragma once
// The database of the totals tests: the demo firm's schema, the reference
// data the footer cases share (casi/base.sql) and the given scripts, on a
// connection that becomes gsConnDb.

#include <QString>
#include <QStringList>

namespace DbTotali {

// nomeDb: an SQLite file (created empty when missing) or an ODBC name;
// without `base` only the schema and the scripts.
void Prepara(const QString &nomeDb, const QStringList &script = {}, bool base = true);
// Runs SQL text on gsConnDb.
void Esegui(const QString &sql);

} // namespace DbTotali
