#include "LettoreBlocchi.h"

#include "GestoreDb.h"
#include "Globali.h"

#include <QSqlError>

#include <algorithm>

void LettoreBlocchi::imposta(const QString &sql, std::shared_ptr<const ColonneLette> colonne, Completa completa,
                             Ordina ordina)
{
    m_sql = sql;
    m_colonne = std::move(colonne);
    m_completa = std::move(completa);
    m_ordina = std::move(ordina);
    m_valido = false;
    m_righe.clear();
    m_documenti.clear();
    m_larghezza = 1;
}

QList<RigaLetta> LettoreBlocchi::righe(const QString &connessione, int anno, long numero, bool trattieni)
{
    if (!trattieni || !m_valido || connessione != m_connessione || anno != m_anno || numero < m_da
        || numero >= m_a) {
        if (trattieni)
            adattaLarghezza();
        m_valido = false;
        carica(connessione, anno, numero, numero + (trattieni ? m_larghezza : 1));
        // One document at a time is read again at the next call.
        m_valido = trattieni;
    }
    const auto it = m_documenti.find(numero);
    if (it == m_documenti.end())
        return {};
    if (!it->chiesto) {
        it->chiesto = true;
        m_righeChieste += it->fine - it->inizio;
    }
    return m_righe.mid(it->inizio, it->fine - it->inizio);
}

void LettoreBlocchi::adattaLarghezza()
{
    if (!m_valido)
        return;
    if (m_righeChieste * 2 >= m_righe.size())
        m_larghezza = std::min(m_larghezza * 2, kLarghezzaMassima);
    else
        m_larghezza = std::max(m_larghezza / 2, 1L);
}

void LettoreBlocchi::carica(const QString &connessione, int anno, long da, long a)
{
    m_righe.clear();
    m_documenti.clear();
    m_righeChieste = 0;
    GestoreDb &db = DbPrincipale();
    LettoreSql lettore = db.Leggi(connessione, m_sql, {anno, qlonglong(da), qlonglong(a)});
    Documento *corrente = nullptr;
    long numeroCorrente = 0;
    while (lettore.Successiva()) {
        QList<QVariant> valori = m_colonne->valori(lettore);
        if (m_completa)
            m_completa(valori);
        const long numero = long(valori.at(0).toLongLong());
        if (!corrente || numero != numeroCorrente) {
            corrente = &m_documenti[numero];
            corrente->inizio = m_righe.size();
            numeroCorrente = numero;
        }
        m_righe.append(RigaLetta(m_colonne, std::move(valori)));
        corrente->fine = m_righe.size();
    }
    // A row that cannot be read is an error, never the end of the rows.
    if (lettore.Errore().isValid())
        throw db.ErroreOperazione(connessione, lettore.Errore());
    if (m_ordina) {
        for (const Documento &d : std::as_const(m_documenti))
            std::stable_sort(m_righe.begin() + d.inizio, m_righe.begin() + d.fine, m_ordina);
    }
    m_connessione = connessione;
    m_anno = anno;
    m_da = da;
    m_a = a;
}
