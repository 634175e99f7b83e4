/*
 * Runs the source query as a reader that moves forward only, finds each requested column's
 * position once, and moves to the first row. Later reads go by that position.
 */
#include "CursoreSorgente.h"

#include "ErroreVb.h"
#include "GestoreRecordset.h"

CursoreSorgente::CursoreSorgente(GestoreDb &db, const QString &connessione, const IstruzioneSql &istruzione,
                                 const QStringList &colonne)
    : m_db(db), m_connessione(connessione), m_lettore(db.Scorri(connessione, istruzione.sql, istruzione.valori))
{
    m_indici.reserve(std::size_t(colonne.size()));
    for (const QString &nome : colonne) {
        // A column this source does not have reads as nothing.
        const int i = nome.isEmpty() ? -1 : GestoreRecordset::IndiceColonna(m_lettore, nome);
        // A named column the result lacks stops construction. An empty name is kept as -1.
        if (i < 0 && !nome.isEmpty())
            throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Elemento non trovato in questo insieme: ") + nome);
        m_indici.push_back(i);
    }
    // On an empty result, FineDati is already true here.
    MuoviSucc();
}

void CursoreSorgente::MuoviSucc()
{
    m_fine = !m_lettore.Successiva();
    // Running out of rows with no reader error is a normal end of the data.
    if (m_fine && m_lettore.Errore().isValid())
        throw m_db.ErroreOperazione(m_connessione, m_lettore.Errore());
}

long long CursoreSorgente::Intero(int colonna) const
{
    return GestoreRecordset::InteroDaValore(Campo(colonna));
}
