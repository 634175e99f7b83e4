#pragma once
// A row the footer calculator read: its values by the position of the
// statement's columns, typed as GestoreRecordset types them. The calculator
// builds its statements itself, so it knows each column's position and
// never looks a name up. A column that the table lacks is not selected and
// fails with error 3265 when read, as a statement that selected the table's
// columns with * failed on the name.
//
// The cells stay as the reader gave them (CelleLette), many rows in one
// store: numbers and Nulls are read in place, and a value is made only of
// a cell asked for. Texts, read over and over by the calculator, are made
// once as the row is read, those of a column that come again shared.

#include "CelleLette.h"
#include "Importo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class LettoreSql;

struct ColonnaLetta
{
    QString nome;         // as the calculator names it in errors
    bool presente = true; // false: the table lacks it
};

// The columns of a kind of row at the positions the calculator reads them,
// and which of them a statement selects, in the select list's order; a
// column not selected holds no value (an invalid QVariant) unless the
// reader fills it.
struct ColonneLette
{
    QList<ColonnaLetta> colonne;
    QList<int> selezionate;
    // Where each position's cell stands in a row's cells: those selected
    // first, as the reader gives them, then the others in their order.
    std::vector<std::size_t> celle;

    // The current row of a query on the statement added to `celle`, one
    // cell for each of the columns; its texts made values through `testi`,
    // one for each column selected, so that reading them costs no more.
    void copia(const LettoreSql &lettore, CelleLette &celle, std::vector<TestiColonna> &testi) const;
};

// The cells of rows read together, one row after the other: a block of rows
// costs a few allocations, not one a row, and its memory serves the next.
using CelleRighe = CelleLette;

// The select list of a statement, column by column in the row's positions.
class ElencoColonne
{
public:
    // An expression the statement computes, named by its text unless named.
    void espressione(const QString &sql, const QString &nome = {});
    // tabella.colonna; not selected when the table lacks it.
    void colonna(const QString &tabella, const QString &colonna, bool presente);
    // A column the statement does not select: no value, or filled by the reader.
    void nonSelezionata(const QString &nome, bool presente = true);

    // The position the next column takes.
    int numero() const { return int(m_colonne.colonne.size()); }
    QString sql() const { return m_sql.join(QStringLiteral(", ")); }
    std::shared_ptr<const ColonneLette> colonne() const;

private:
    QStringList m_sql;
    ColonneLette m_colonne;
};

class RigaLetta
{
public:
    // The current row of `lettore`, a query on the statement of `colonne`.
    RigaLetta(std::shared_ptr<const ColonneLette> colonne, const LettoreSql &lettore);
    // The row whose cells start at `inizio` in `celle`.
    RigaLetta(std::shared_ptr<const ColonneLette> colonne, std::shared_ptr<const CelleRighe> celle,
              std::size_t inizio)
        : m_colonne(std::move(colonne)), m_celle(std::move(celle)), m_inizio(inizio)
    {
    }

    QVariant campo(int i) const { return m_celle->valore(indice(i)); }
    // The cell as read: no value for a column the table lacks.
    QVariant cella(int i) const { return m_celle->valore(posizione(i)); }
    bool nullo(int i) const { return m_celle->nullo(indice(i)); }
    // Null gives "", 0, 0 and a null date; a date reads as text dd/MM/yyyy.
    QString testo(int i) const;
    long long intero(int i) const;
    Importo importo(int i) const { return Importo::da(decimale(i)); }
    Decimale decimale(int i) const;
    QDate data(int i) const;

    // The cells in place, for a reader that compares or copies them without
    // making values: column `i` is cell posizione(i) of celle().
    const CelleRighe &celle() const { return *m_celle; }
    std::size_t posizione(int i) const { return m_inizio + m_colonne->celle[std::size_t(i)]; }
    // posizione(i) of a column the table has; error 3265 otherwise.
    std::size_t indice(int i) const;

private:
    std::shared_ptr<const ColonneLette> m_colonne;
    std::shared_ptr<const CelleRighe> m_celle;
    std::size_t m_inizio = 0;
};
