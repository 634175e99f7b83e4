#include "TabellaCodici.h"

#include "GestoreDb.h"
#include "LettoreSql.h"

namespace {

// The code in a cell, none for Null; a text made already is taken as it is.
std::optional<QString> CodiceDellaCella(const CelleRighe &celle, std::size_t cella)
{
    if (const QString *testo = celle.testoFatto(cella))
        return *testo;
    if (celle.nullo(cella))
        return std::nullopt;
    return celle.valore(cella).toString();
}

// Whether the database's comparison of codes ignoring case (StessoCodice)
// folds letters beyond ASCII: SQLite's NOCASE folds only ASCII, PostgreSQL's
// UPPER the letters its locale knows, none beyond ASCII under the C locale.
bool piegaOgniLettera(GestoreDb &db, const QString &connessione)
{
    LettoreSql lettore = db.Leggi(connessione,
                                  QStringLiteral("SELECT 1 WHERE ")
                                      + StessoCodice(db.dialetto(connessione), QStringLiteral("?"), QStringLiteral("?")),
                                  {QStringLiteral("\u00E0"), QStringLiteral("\u00C0")});
    const bool si = lettore.Successiva();
    if (lettore.Errore().isValid())
        throw db.ErroreOperazione(connessione, lettore.Errore());
    return si;
}

} // namespace

void TabellaCodici::leggi(const QString &connessione, const QString &sql,
                          const std::shared_ptr<const ColonneLette> &colonne)
{
    svuota();
    GestoreDb &db = DbPrincipale();
    m_ogniLettera = piegaOgniLettera(db, connessione);
    // In the key's order, so that a code the table holds only in other
    // letters takes the first of them, as the join does, and not whichever
    // the table happens to hold first.
    LettoreSql lettore = db.Leggi(connessione, sql + QStringLiteral(" ORDER BY 1"));
    m_chiaveFissa = TestoLunghezzaFissa(db.dialetto(connessione), lettore.Record().field(0));
    while (lettore.Successiva()) {
        RigaLetta riga(colonne, lettore);
        // A join never meets a Null code.
        const QVariant codice = riga.cella(0);
        if (codice.isNull() || m_righe.contains({codice.toString()}))
            continue;
        const ChiaveTesto piegato{piega(codice.toString())};
        if (!m_piegati.contains(piegato))
            m_piegati.insert(piegato, codice.toString());
        m_righe.insert({codice.toString()}, std::move(riga));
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
    auto it = m_righe.constFind({codice});
    // A code filled with blanks (copied from a CHAR column into another
    // kind) is the key's, as the join compares them; compared ignoring
    // case, its blanks count.
    if (it == m_righe.constEnd() && m_chiaveFissa && codice.endsWith(u' '))
        it = m_righe.constFind({SenzaSpaziFinali(codice)});
    if (it == m_righe.constEnd()) {
        const auto piegato = m_piegati.constFind({piega(codice)});
        if (piegato == m_piegati.constEnd())
            return nullptr;
        it = m_righe.constFind({*piegato});
    }
    return &*it;
}

QString TabellaCodici::piega(const QString &codice) const
{
    // Each letter by itself, as UPPER and NOCASE take them: none becomes two,
    // as in a text's full upper case.
    if (m_ogniLettera) {
        QList<uint> punti = codice.toUcs4();
        for (uint &p : punti)
            p = QChar::toUpper(char32_t(p));
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(punti.constData()), punti.size());
    }
    QString piegato = codice;
    for (QChar &c : piegato) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return piegato;
}

const RigaLetta *TabellaCodici::riga(const CelleRighe &celle, std::size_t cella) const
{
    const std::optional<QString> codice = CodiceDellaCella(celle, cella);
    return codice ? riga(*codice) : nullptr;
}

void CodiciCercati::imposta(const QString &connessione, const QString &sql, const QString &chiave,
                            std::shared_ptr<const ColonneLette> colonne)
{
    m_connessione = connessione;
    m_sql = sql;
    m_chiave = chiave;
    m_colonne = std::move(colonne);
    m_righe.clear();
}

const RigaLetta *CodiciCercati::riga(const CelleRighe &celle, std::size_t cella)
{
    const std::optional<QString> codice = CodiceDellaCella(celle, cella);
    if (!codice)
        return nullptr;
    auto it = m_righe.find({*codice});
    if (it == m_righe.end())
        it = m_righe.insert({*codice}, cerca(*codice));
    return *it ? &**it : nullptr;
}

std::optional<RigaLetta> CodiciCercati::cerca(const QString &codice) const
{
    GestoreDb &db = DbPrincipale();
    const auto prima = [&](const QString &dove) -> std::optional<RigaLetta> {
        LettoreSql lettore = db.Leggi(m_connessione, m_sql + dove, {codice});
        if (lettore.Successiva())
            return RigaLetta(m_colonne, lettore);
        if (lettore.Errore().isValid())
            throw db.ErroreOperazione(m_connessione, lettore.Errore());
        return std::nullopt;
    };
    // The code as written, through the key's index; else the first in the
    // key's order that differs from it only in letter case.
    if (std::optional<RigaLetta> r = prima(QStringLiteral(" WHERE ") + m_chiave + QStringLiteral(" = ?")))
        return r;
    return prima(QStringLiteral(" WHERE ") + StessoCodice(db.dialetto(m_connessione), m_chiave, QStringLiteral("?"))
                 + QStringLiteral(" ORDER BY ") + m_chiave);
}
