#pragma once
// The query of a list: an SQL text whose values are bound to its "?"
// placeholders, never pasted into it, and the few things the list
// components read from the text itself: the items of its SELECT list (the
// grid's columns and what a column can be sorted on) and its ORDER BY.

#include <QList>
#include <QString>
#include <QVariantList>

// A condition of a WHERE clause with the values of its placeholders.
struct CondizioneSql
{
    QString testo;
    QVariantList valori;

    bool vuota() const { return testo.trimmed().isEmpty(); }
    // Adds a condition with " AND " in between.
    void Aggiungi(const CondizioneSql &altra);
};

// A SELECT and the values of its placeholders.
struct QueryLista
{
    QString testo;
    QVariantList valori;
};

namespace SqlLista {

// One item of a SELECT list: its expression and its alias ("" when none).
struct VoceSelect
{
    QString espressione;
    QString alias;

    // A plain column ("Tabella.Colonna" or "Colonna"): the grid can sort on
    // it and knows its source; anything else is computed.
    bool colonna() const;
    QString tabella() const; // "" for a computed item or a bare column
    QString campo() const;   // the column; "" for a computed item
    // The name the result gives the item: the alias, else the column.
    QString nome() const;
};

// The items of the outermost SELECT list, in order; empty when the text is
// not a SELECT.
QList<VoceSelect> ElencoSelect(const QString &sql);

// The items of the outermost ORDER BY; empty when it has none.
QStringList ElencoOrdine(const QString &sql);

// The text with its outermost ORDER BY made `ordine` (the items without
// "ORDER BY"), or with that ORDER BY added when it has none.
QString ConOrdine(const QString &sql, const QStringList &ordine);

// The text with each item of its outermost ORDER BY placing empty values
// (Null) first going up and last going down, as SQLite and the suite's
// own database place them, for a server that places them the other way
// (PostgreSQL). An item that says where they go, and an ORDER BY followed
// by LIMIT, OFFSET or FETCH, stay as they are.
QString ConNulliComeSqlite(const QString &sql);

} // namespace SqlLista
