#pragma once
// The rows of a run's source query, read once from the first to the last as
// they come (GestoreDb::Scorri), not all at once. The columns the run reads
// are looked up by name once, by the recordset helper's rules (a name the
// result lacks is error 3265), then read by position, each value converted
// as the helper's typed reads do.

#include "GestoreDb.h"
#include "Importo.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class CursoreSorgente
{
public:
    // Runs `istruzione`; `colonne` are the names of the columns the run
    // reads, which the reads below take by their place in this list (an
    // empty name: a column this source lacks, read as Null).
    CursoreSorgente(GestoreDb &db, const QString &connessione, const IstruzioneSql &istruzione,
                    const QStringList &colonne);

    bool FineDati() const { return m_fine; }
    // A row that cannot be read is an error, never the end of the rows.
    void MuoviSucc();

    QVariant Campo(int colonna) const { return m_lettore.Valore(m_indici[std::size_t(colonna)]); }
    // Null gives 0.
    long long Intero(int colonna) const;
    Importo LeggiImporto(int colonna) const { return Importo::daVariant(Campo(colonna)); }

private:
    GestoreDb &m_db;
    QString m_connessione;
    LettoreSql m_lettore;
    std::vector<int> m_indici;
    bool m_fine = false;
};
