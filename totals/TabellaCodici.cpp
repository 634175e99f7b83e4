#include "TabellaCodici.h"

#include "GestoreDb.h"
#include "LettoreSql.h"

void TabellaCodici::leggi(const QString &connessione, const QString &sql,
                          const std::shared_ptr<const ColonneLette> &colonne)
{
    svuota();
    GestoreDb &db = DbPrincipale();
    // In the key's order, so that a code the table holds only in other
    // letters takes the first of them, as the join does, and not whichever
    // the table happens to hold first.
    LettoreSql lettore = db.Leggi(connessione, sql + QStringLiteral(" ORDER BY 1"));
    while (lettore.Successiva()) {
        RigaLetta riga(colonne, lettore);
        // A join never meets a Null code.
        const QVariant codice = riga.cella(0);
        if (codice.isNull() || m_righe.contains(codice.toString()))
            continue;
        const QString piegato = codice.toString().toCaseFolded();
        if (!m_piegati.contains(piegato))
            m_piegati.insert(piegato, codice.toString());
        m_righe.insert(codice.toString(), std::move(riga));
    }
    if (lettore.Errore().isValid())
        throw db.ErroreOperazione(connessione, lettore.Errore());
    m_letta = true;
}

void TabellaCodici::svuota()
{
    m_letta = false;
    m_righe.clear();
    m_piegati.clear();
}

const RigaLetta *TabellaCodici::riga(const QString &codice) const
{
    auto it = m_righe.constFind(codice);
    if (it == m_righe.constEnd()) {
        const auto piegato = m_piegati.constFind(codice.toCaseFolded());
        if (piegato == m_piegati.constEnd())
            return nullptr;
        it = m_righe.constFind(*piegato);
    }
    return &*it;
}

const RigaLetta *TabellaCodici::riga(const CelleRighe &celle, std::size_t cella) const
{
    // A text made already is looked up as it is.
    const QString *testo = celle.testoFatto(cella);
    if (!testo && celle.nullo(cella))
        return nullptr;
    return riga(testo ? *testo : celle.valore(cella).toString());
}
