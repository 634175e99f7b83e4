#pragma once
// A code table read whole, once per run, and joined to the rows read in
// memory rather than by the statements: each code is looked up as
// CodiceInTabella joins it, the code as written, else the first in the key's
// order that differs from it only in letter case.

#include "RigaLetta.h"

#include <QHash>
#include <QString>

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
    bool m_letta = false;
    QHash<QString, RigaLetta> m_righe;
    QHash<QString, QString> m_piegati; // case-folded code -> code
};
