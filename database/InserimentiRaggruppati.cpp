/*
 * Keeps rows in memory, one flat value list per table, and records each row and each Dopo action
 * as a voce in the order given. Once m_righePerGruppo rows wait, or on Scrivi, the voci go to the
 * database inside an inner unit of work. A range that fails is rolled back and split in halves
 * until each refused row stands alone, marked in m_scritte with its reason in m_motivi. Outcomes
 * then run in queue order, after the state is cleared.
 */
#include "InserimentiRaggruppati.h"

#include "ErroreVb.h"
#include "GestoreDb.h"
#include "UnitaDiLavoro.h"

#include <span>

InserimentiRaggruppati::InserimentiRaggruppati(GestoreDb &db, QString connessione, int righePerGruppo)
    : m_db(db), m_conn(std::move(connessione)), m_righePerGruppo(qMax(righePerGruppo, 1))
{
    m_voci.reserve(std::size_t(m_righePerGruppo));
}

int InserimentiRaggruppati::AggiungiTabella(const QString &tabella, const QStringList &colonne)
{
    m_tabelle.push_back({tabella, colonne, {}});
    return int(m_tabelle.size()) - 1;
}

void InserimentiRaggruppati::Inserisci(int tabella, const QVariantList &valori, Esito esito)
{
    std::vector<ValoreScritto> scritti;
    scritti.reserve(std::size_t(valori.size()));
    for (const QVariant &v : valori)
        scritti.push_back(ValoreScritto::da(v));
    Inserisci(tabella, scritti, std::move(esito));
}

void InserimentiRaggruppati::Inserisci(int tabella, std::span<const ValoreScritto> valori, Esito esito)
{
    Tabella &t = m_tabelle.at(std::size_t(tabella));
    if (qsizetype(valori.size()) != t.colonne.size())
        throw ErroreVb::ArgomentoNonValido(QStringLiteral("valori per ") + t.nome);
    t.valori.insert(t.valori.end(), valori.begin(), valori.end());
    accoda(tabella, t, std::move(esito));
}

void InserimentiRaggruppati::accoda(int tabella, Tabella &t, Esito esito)
{
    // The row's place is the table's value count over its column count, less one: with 3 columns,
    // 9 values give row 2.
    m_voci.push_back({tabella, qsizetype(t.valori.size()) / t.colonne.size() - 1, std::move(esito)});
    if (++m_righeInAttesa >= m_righePerGruppo)
        Scrivi();
}

void InserimentiRaggruppati::Dopo(std::function<void()> azione)
{
    // An action counts no row, so it never triggers a write by itself; its tabella of -1 makes
    // scriviVoci skip it.
    m_voci.push_back({-1, -1, [azione = std::move(azione)](bool, const QString &) { azione(); }});
}

void InserimentiRaggruppati::Scrivi()
{
    if (m_voci.empty())
        return;
    // Every voce starts as written; scriviVoci clears only the rows refused alone.
    m_scritte.assign(m_voci.size(), true);
    try {
        scriviVoci(0, qsizetype(m_voci.size()));
    } catch (...) {
        // On an error that ends the unit, what waits is dropped before the rethrow, so no outcome
        // runs.
        svuota();
        throw;
    }
    // The group's state is moved out and cleared first, so an outcome may queue new rows, or even
    // write them, without touching this group.
    std::vector<Voce> voci = std::move(m_voci);
    const std::vector<bool> scritte = std::move(m_scritte);
    const QHash<qsizetype, QString> motivi = std::move(m_motivi);
    svuota();
    for (std::size_t i = 0; i < voci.size(); ++i)
        if (voci[i].esito)
            voci[i].esito(scritte[i], scritte[i] ? QString() : motivi.value(qsizetype(i)));
    // The next group reuses the room, unless an outcome already queued rows.
    if (m_voci.empty()) {
        voci.clear();
        m_voci = std::move(voci);
    }
}

void InserimentiRaggruppati::svuota()
{
    for (Tabella &t : m_tabelle)
        t.valori.clear();
    m_voci.clear();
    m_scritte.clear();
    m_motivi.clear();
    m_righeInAttesa = 0;
}

void InserimentiRaggruppati::scriviVoci(qsizetype da, qsizetype a)
{
    // The rows of a table among these voci follow one another.
    std::vector<std::pair<qsizetype, qsizetype>> righe(m_tabelle.size(), {-1, -1});
    qsizetype quante = 0;
    qsizetype unica = -1;
    for (qsizetype i = da; i < a; ++i) {
        const Voce &v = m_voci[std::size_t(i)];
        if (v.tabella < 0)
            continue;
        auto &r = righe[std::size_t(v.tabella)];
        // A table's voci hold its rows in order, so the first row and the last plus one bound a
        // contiguous range: rows 4, 5, 6 give [4, 7).
        if (r.first < 0)
            r.first = v.riga;
        r.second = v.riga + 1;
        ++quante;
        unica = i;
    }
    if (quante == 0)
        return;
    bool scritte = true;
    QString motivo;
    {
        UnitaDiLavoro gruppo(m_db, m_conn);
        try {
            for (std::size_t t = 0; t < m_tabelle.size() && scritte; ++t)
                if (righe[t].first >= 0)
                    scritte = scriviRighe(m_tabelle[t], righe[t].first, righe[t].second);
        } catch (const ErroreVb &e) {
            // A refusal: rolling the group back tells whether the unit
            // stands, where the database did not already say it ended.
            if (m_db.UnitaInterrotta(m_conn))
                throw;
            scritte = false;
            motivo = e.descrizione();
        }
        if (scritte) {
            gruppo.Conferma();
            return;
        }
        gruppo.Annulla();
    }
    m_db.VerificaUnita(m_conn);
    // A single row that fails is refused; its reason is empty when the database wrote fewer rows
    // without an error.
    if (quante == 1) {
        m_scritte[std::size_t(unica)] = false;
        // A trigger may leave a row out without an error.
        m_motivi.insert(unica, motivo.isEmpty() ? QStringLiteral("Il database non ha scritto la riga e non ne ha indicato il motivo.")
                                                : motivo.trimmed());
        return;
    }
    // [0, 10) splits into [0, 5) and [5, 10); a half holding only actions returns at once.
    const qsizetype meta = da + (a - da) / 2;
    scriviVoci(da, meta);
    scriviVoci(meta, a);
}

bool InserimentiRaggruppati::scriviRighe(Tabella &t, qsizetype da, qsizetype a)
{
    const qsizetype colonne = t.colonne.size();
    // The table's waiting values lie row after row, so row da starts at da times the column count.
    const std::span<const ValoreScritto> valori(t.valori.data() + da * colonne, std::size_t((a - da) * colonne));
    // The range counts as written only when the inserted count equals its size.
    return m_db.InserisciNelGruppo(m_conn, t.nome, t.colonne, valori) == a - da;
}
