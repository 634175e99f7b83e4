#pragma once
// A row the footer calculator read: its values by the position of the
// statement's columns, typed as GestoreRecordset types them. The calculator
// builds its statements itself, so it knows each column's position and
// never looks a name up. A column that the table lacks is not selected and
// fails with error 3265 when read, as a statement that selected the table's
// columns with * failed on the name.

#include "Importo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <span>
#include <vector>

class LettoreSql;

struct ColonnaLetta
{
    QString nome;         // as the calculator names it in errors
    bool presente = true; // false: the table lacks it
};

// The columns of a kind of row at the positions the calculator reads them,
// and which of them a statement selects, in the select list's order; a
// column not selected holds Null unless the reader fills it.
struct ColonneLette
{
    QList<ColonnaLetta> colonne;
    QList<int> selezionate;

    // The current row of a query on the statement into `riga`, one cell for
    // each of the columns, at the row's positions.
    void valori(const LettoreSql &lettore, std::span<QVariant> riga) const;
};

// The cells of rows read together, one row after the other: a block of rows
// costs a few allocations, not one a row, and its memory serves the next.
using CelleRighe = std::vector<QVariant>;

// The select list of a statement, column by column in the row's positions.
class ElencoColonne
{
public:
    // An expression the statement computes, named by its text unless named.
    void espressione(const QString &sql, const QString &nome = {});
    // tabella.colonna; not selected when the table lacks it.
    void colonna(const QString &tabella, const QString &colonna, bool presente);
    // A column the statement does not select: Null, or filled by the reader.
    void nonSelezionata(const QString &nome, bool presente = true);

    QString sql() const { return m_sql.join(QStringLiteral(", ")); }
    std::shared_ptr<const ColonneLette> colonne() const { return std::make_shared<const ColonneLette>(m_colonne); }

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

    const QVariant &campo(int i) const;
    // The cell as read: Null for a column the table lacks.
    const QVariant &cella(int i) const { return (*m_celle)[m_inizio + std::size_t(i)]; }
    bool nullo(int i) const { return campo(i).isNull(); }
    // Null gives "", 0, 0 and a null date; a date reads as text dd/MM/yyyy.
    QString testo(int i) const;
    long long intero(int i) const;
    Importo importo(int i) const { return Importo::daVariant(campo(i)); }
    Decimale decimale(int i) const { return Decimale::daVariant(campo(i)); }
    QDate data(int i) const;

private:
    std::shared_ptr<const ColonneLette> m_colonne;
    std::shared_ptr<const CelleRighe> m_celle;
    std::size_t m_inizio = 0;
};
