#pragma once
// A code table read whole, once per run, and joined to the rows read in
// memory rather than by the statements: each code is looked up as
// CodiceInTabella joins it, the code as written, else the first in the key's
// order that differs from it only in letter case, as the database folds
// letters.

#include "RigaLetta.h"
#include "Testo.h"

#include <QHash>
#include <QString>

#include <optional>

class TabellaCodici
{
public:
    // The rows of `sql`, whose first column is the code; it is read in the
    // code's order.
    void leggi(const QString &connessione, const QString &sql, const std::shared_ptr<const ColonneLette> &colonne);
    void svuota();
    bool letta() const { return m_letta; }

    // The code's row; none for an unknown code.
    const RigaLetta *riga(const QString &codice) const;
    // The row of the code in cell `cella`; none for Null or an unknown code.
    const RigaLetta *riga(const CelleRighe &celle, std::size_t cella) const;

private:
    QString piega(const QString &codice) const;

    bool m_letta = false;
    // Whether the key is a text of fixed length, which meets a code without
    // the blanks after it.
    bool m_chiaveFissa = false;
    // Whether the database folds letters beyond ASCII (else only those).
    bool m_ogniLettera = false;
    QHash<ChiaveTesto, RigaLetta> m_righe;
    QHash<ChiaveTesto, QString> m_piegati; // folded code -> code
};

// A code table too large to read whole (the articles): each code looked up
// the first time a row names it, as CodiceInTabella joins it, and kept for
// the run.
class CodiciCercati
{
public:
    // `sql` selects the code first, then the columns, from the table whose
    // key is `chiave` ("table.column").
    void imposta(const QString &connessione, const QString &sql, const QString &chiave,
                 std::shared_ptr<const ColonneLette> colonne);
    void svuota() { m_righe.clear(); }

    // The row of the code in cell `cella`; none for Null or an unknown code.
    const RigaLetta *riga(const CelleRighe &celle, std::size_t cella);

private:
    std::optional<RigaLetta> cerca(const QString &codice) const;

    QString m_connessione, m_sql, m_chiave;
    std::shared_ptr<const ColonneLette> m_colonne;
    QHash<ChiaveTesto, std::optional<RigaLetta>> m_righe;
};
