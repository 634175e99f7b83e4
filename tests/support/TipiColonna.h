#pragma once
// A firm's server database made by other software: the suite's columns of
// other types than the demo firm's schema gives them.

#include "GestoreDb.h"
#include "LettoreSql.h"

#include <QString>
#include <QStringList>

#include <utility>

// The suite's columns of the kinds `tipi` (bounded to `finoA` characters,
// when not 0) on the connection's PostgreSQL schema, of the tables `tabelle`
// (every one but the store's own when empty), as ALTER statements to the
// type `nuovo` (of their length, for a text), and those that give them back
// their own.
inline std::pair<QStringList, QStringList> CambiTipoColonne(GestoreDb &db, const QString &connessione,
                                                            const QStringList &tipi, int finoA, const QString &nuovo,
                                                            const QStringList &tabelle = {})
{
    std::pair<QStringList, QStringList> cambi;
    LettoreSql l = db.Leggi(
        connessione,
        QStringLiteral("SELECT c.relname::text, a.attname::text, t.typname::text,"
                       " CASE WHEN t.typname = 'varchar' THEN a.atttypmod - 4 ELSE 0 END,"
                       " format_type(a.atttypid, a.atttypmod) FROM pg_attribute a"
                       " JOIN pg_class c ON c.oid = a.attrelid JOIN pg_type t ON t.oid = a.atttypid"
                       " WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r'"
                       " AND a.attnum > 0 AND NOT a.attisdropped AND c.relname NOT LIKE 'vitral%'"
                       " ORDER BY c.relname, a.attnum"));
    while (l.Successiva()) {
        const QString tabella = l.Valore(0).toString();
        const int lunghezza = l.Valore(3).toInt();
        if (!tipi.contains(l.Valore(2).toString()) || (finoA > 0 && lunghezza > finoA)
            || (!tabelle.isEmpty() && !tabelle.contains(tabella, Qt::CaseInsensitive)))
            continue;
        const QString colonna =
            QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE ").arg(tabella, l.Valore(1).toString());
        cambi.first << colonna + (finoA > 0 ? nuovo.arg(lunghezza) : nuovo);
        cambi.second << colonna + l.Valore(4).toString();
    }
    return cambi;
}

// The suite's columns of other types (CambiTipoColonne) for as long as it
// lives, then given back their own; none changed when `tipi` is empty.
class TipiColonneCambiati
{
public:
    TipiColonneCambiati(GestoreDb &db, const QString &connessione, const QStringList &tipi, int finoA,
                        const QString &nuovo, const QStringList &tabelle = {})
        : m_db(db), m_connessione(connessione)
    {
        if (tipi.isEmpty())
            return;
        const auto [modifiche, ripristini] = CambiTipoColonne(db, connessione, tipi, finoA, nuovo, tabelle);
        m_ripristini = ripristini;
        m_numero = modifiche.size();
        try {
            for (const QString &m : modifiche)
                db.Esegui(connessione, m);
        } catch (...) {
            ripristina();
            throw;
        }
    }
    ~TipiColonneCambiati() { ripristina(); }
    TipiColonneCambiati(const TipiColonneCambiati &) = delete;
    TipiColonneCambiati &operator=(const TipiColonneCambiati &) = delete;

    // How many columns it changed.
    qsizetype numero() const { return m_numero; }

private:
    void ripristina()
    {
        for (const QString &r : std::as_const(m_ripristini))
            m_db.Esegui(m_connessione, r);
        m_ripristini.clear();
    }

    GestoreDb &m_db;
    QString m_connessione;
    QStringList m_ripristini;
    qsizetype m_numero = 0;
};
