#pragma once
// The rows of a grouped insert on PostgreSQL as one text: an array of the
// table's own row type ("{\"(2024,1,...)\",...}"), which the server reads
// into rows of the table's types with each column's own input, as it reads
// bound values (`unnest(CAST(? AS Tabella[]))`). A row literal has a field
// for every column of the table, in the table's order: those the insert
// does not give are left empty (Null) and the INSERT does not name them,
// so they take their defaults. Values made from a QVariant go exactly as
// the QVariant would be bound.

#include "ValoreScritto.h"

#include <QString>
#include <QStringList>

#include <span>

// `valori` holds the rows one after the other, `colonne.size()` values each;
// `colonneTabella` are the table's columns in its order. A column of
// `colonne` that the table does not have makes the INSERT fail, naming it.
QString RigheComposte(const QStringList &colonneTabella, const QStringList &colonne,
                      std::span<const ValoreScritto> valori);
