#pragma once
// The whole number a test's query answers in its column "n" (a COUNT, a MAX).

#include "GestoreRecordset.h"

inline long ContaRighe(GestoreDb &db, const QString &connessione, const QString &sql, const QVariantList &valori = {})
{
    GestoreRecordset rs;
    const QString h = rs.Apri(db, connessione, {}, sql, false, GestoreRecordset::Snapshot, valori);
    return long(rs.LeggiIntero(h, QStringLiteral("n")));
}
