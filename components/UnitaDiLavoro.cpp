#include "UnitaDiLavoro.h"

#include "GestoreDb.h"

UnitaDiLavoro::UnitaDiLavoro(GestoreDb &db, const QString &connessione) : m_db(db), m_conn(connessione)
{
    m_db.IniziaTransazione(m_conn);
    m_aperta = true;
}

UnitaDiLavoro::~UnitaDiLavoro()
{
    if (m_aperta)
        Annulla();
}

void UnitaDiLavoro::Conferma()
{
    m_aperta = false;
    m_db.ConfermaTransazione(m_conn);
}

bool UnitaDiLavoro::Annulla()
{
    if (!m_aperta)
        return false;
    m_aperta = false;
    try {
        m_db.AnnullaTransazione(m_conn);
        return true;
    } catch (...) {
        return false;
    }
}
