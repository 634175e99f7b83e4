#pragma once
// The two tables of the health-expense document store: VitralTest (one row
// per document) and VitralDett (one row per expense line). The same
// definition serves SQLite and PostgreSQL.

#include <QString>
#include <QStringList>

class GestoreDb;

namespace SchemaStore {

// The CREATE statements, in order; each creates only what is missing.
QStringList Istruzioni();

// Checks that the tables there are hold every column the store reads (else
// ErroreVb 3265 naming the columns missing: an older or foreign database),
// then creates the tables and their index on the connection when missing.
void CreaTabelle(GestoreDb &db, const QString &connessione);

} // namespace SchemaStore
