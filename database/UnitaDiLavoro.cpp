/*
 * Begins a transaction on its connection when built, and rolls it back when destroyed if it is
 * still open; m_stato leaves Aperta once, by Conferma or Annulla.
 */
#include "UnitaDiLavoro.h"

#include "GestoreDb.h"

UnitaDiLavoro::UnitaDiLavoro(GestoreDb &db, const QString &connessione) : m_db(db), m_conn(connessione)
{
    m_db.IniziaTransazione(m_conn);
}

UnitaDiLavoro::~UnitaDiLavoro()
{
    if (Aperta())
        Annulla();
}

void UnitaDiLavoro::Conferma()
{
    if (!Aperta())
        throw ErroreVb(ErroreVb::ChiamataOdbcFallita, QStringLiteral("Nessuna transazione aperta."));
    try {
        m_db.ConfermaTransazione(m_conn);
        m_stato = Stato::Confermata;
    } catch (const ErroreVb &) {
        // A failed commit ends the unit: the rollback is tried so that Annulla can tell whether
        // the changes are gone.
        Annulla();
        throw;
    }
}

bool UnitaDiLavoro::Annulla()
{
    if (Aperta()) {
        bool annullata = false;
        try {
            annullata = m_db.AnnullaTransazione(m_conn);
        } catch (const ErroreVb &) {
            // The connection is gone: the database tells nothing more.
        }
        m_stato = annullata ? Stato::Annullata : Stato::Incerta;
    }
    return m_stato == Stato::Annullata;
}
