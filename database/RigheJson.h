#pragma once
// The rows of a grouped insert as one JSON text, which PostgreSQL turns into
// rows of the table's own types (json_populate_recordset): an array of
// objects keyed by the columns in lower case, as the server names them, each
// value in the text the server reads for its column. Values made from a
// QVariant go exactly as the QVariant would be bound.

#include "ValoreScritto.h"

#include <QString>
#include <QStringList>

#include <span>

// `valori` holds the rows one after the other, `colonne.size()` values each.
QString RigheJson(const QStringList &colonne, std::span<const ValoreScritto> valori);
