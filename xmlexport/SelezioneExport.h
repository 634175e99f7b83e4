#pragma once
// The one SELECT an export walks: the year's documents of the store that are
// not discarded, of the ticked operation types and, when given, of the date
// range, joined to their expense lines and to the customer's account, in
// the order of the document key. The grouped form has one row per document
// and combination of expense type, flag, VAT rate and nature, with the
// amounts summed.

#include "ParametriExport.h"

#include "Importo.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

class GestoreRecordset;

QString PrepSql(const ParametriExport &p);

// The current row of the open selection, read by table-qualified column
// names ("VitralDett.Importo"); a column that the selection does not carry
// reads as Null.
class RigaSelezione
{
public:
    RigaSelezione(GestoreRecordset &rs, QString handle) : m_rs(rs), m_h(std::move(handle)) {}

    QVariant Campo(const QString &colonna);
    // Null reads as "", a date as "dd/MM/yyyy".
    QString Testo(const QString &colonna);
    Decimale Numero(const QString &colonna);
    long long Intero(const QString &colonna);
    // A null date for Null.
    QDate Data(const QString &colonna);
    // The payment date; one that is Null or the empty date 01/01/100 (no
    // date, for every reader of the store) gives the document date.
    QDate DataPagamento(const QDate &dataDoc);

private:
    bool Esiste(const QString &colonna);

    GestoreRecordset &m_rs;
    QString m_h;
    QHash<QString, bool> m_esiste;
};
