#include "Transazioni.h"

#include "ErroreVb.h"
#include "Globali.h"
#include "Testo.h"

namespace {

enum class Passo { Inizio, Conferma, Annulla };

// The database layer sets the isolation level of the outermost unit on a
// connection to an SQL server, so that a UnitaDiLavoro gets it too.
void transazione(Passo passo, GestoreDb *db, int usaPrincipale, const QString &connessione)
{
    GestoreDb &gestore = (usaPrincipale == -1 || !db) ? DbPrincipale() : *db;
    const QString conn = connessione.isEmpty() ? gsConnDb : connessione;
    switch (passo) {
    case Passo::Inizio: gestore.IniziaTransazione(conn); break;
    case Passo::Conferma: gestore.ConfermaTransazione(conn); break;
    case Passo::Annulla:
        if (!gestore.AnnullaTransazione(conn))
            throw ErroreVb(ErroreVb::ChiamataOdbcFallita,
                           QStringLiteral("Annullamento della transazione non riuscito: le modifiche potrebbero "
                                          "essere rimaste nel database."));
        break;
    }
}

} // namespace

void IniziaTransazione(int, bool, GestoreDb *db, int usaPrincipale, const QString &connessione)
{
    transazione(Passo::Inizio, db, usaPrincipale, connessione);
}

void ConfermaTransazione(int, bool, GestoreDb *db, int usaPrincipale, const QString &connessione)
{
    transazione(Passo::Conferma, db, usaPrincipale, connessione);
}

void AnnullaTransazione(int, bool, GestoreDb *db, int usaPrincipale, const QString &connessione)
{
    transazione(Passo::Annulla, db, usaPrincipale, connessione);
}

bool EsisteCampo(const QString &tabella, const QString &colonna, const QString &connessione)
{
    try {
        const QString conn = goUtil.EVuoto(connessione) ? gsConnDb : connessione;
        const QStringList campi = DbPrincipale().DatabaseDao(conn).Campi(tabella);
        for (const QString &c : campi)
            if (UgualeTesto(c, colonna))
                return true;
    } catch (...) {
    }
    return false;
}
