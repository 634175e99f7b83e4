#include "LettoreBlocchi.h"

#include "GestoreDb.h"
#include "CopiaLetture.h"
#include "Globali.h"

#include <QSqlError>

#include <algorithm>
#include <utility>

LettoreBlocchi::~LettoreBlocchi()
{
    fermaAvanti();
}

void LettoreBlocchi::imposta(const QString &sql, std::shared_ptr<const ColonneLette> colonne, Completa completa,
                             Ordina ordina)
{
    fermaAvanti();
    m_sql = sql;
    m_colonne = std::move(colonne);
    m_completa = std::move(completa);
    m_ordina = std::move(ordina);
    m_valido = false;
    m_blocco = Blocco();
    m_larghezza = 1;
}

void LettoreBlocchi::leggiAvanti(std::shared_ptr<CopiaLetture> copia)
{
    fermaAvanti();
    m_copia = std::move(copia);
}

void LettoreBlocchi::fermaAvanti()
{
    if (m_avanti.valid())
        m_avanti.wait();
    m_avanti = {};
}

QList<RigaLetta> LettoreBlocchi::righe(const QString &connessione, int anno, long numero, bool trattieni)
{
    if (!trattieni || !m_valido || connessione != m_connessione || anno != m_blocco.anno || numero < m_blocco.da
        || numero >= m_blocco.a) {
        if (trattieni)
            adattaLarghezza();
        m_valido = false;
        carica(connessione, anno, numero, numero + (trattieni ? m_larghezza : 1));
        // One document at a time is read again at the next call.
        m_valido = trattieni;
        if (trattieni)
            avanti();
    }
    const auto it = m_blocco.documenti.find(numero);
    if (it == m_blocco.documenti.end())
        return {};
    if (!it->chiesto) {
        it->chiesto = true;
        m_righeChieste += it->fine - it->inizio;
    }
    return m_blocco.righe.mid(it->inizio, it->fine - it->inizio);
}

void LettoreBlocchi::adattaLarghezza()
{
    if (!m_valido)
        return;
    if (m_righeChieste * 2 >= m_blocco.righe.size())
        m_larghezza = std::min(m_larghezza * 2, kLarghezzaMassima);
    else
        m_larghezza = std::max(m_larghezza / 2, 1L);
}

bool LettoreBlocchi::riempi(Blocco &b, LettoreSql &lettore, const std::shared_ptr<const ColonneLette> &colonne,
                            const Completa &completa, const Ordina &ordina)
{
    Documento *corrente = nullptr;
    long numeroCorrente = 0;
    while (lettore.Successiva()) {
        QList<QVariant> valori = colonne->valori(lettore);
        if (completa)
            completa(valori);
        const long numero = long(valori.at(0).toLongLong());
        if (!corrente || numero != numeroCorrente) {
            corrente = &b.documenti[numero];
            corrente->inizio = b.righe.size();
            numeroCorrente = numero;
        }
        b.righe.append(RigaLetta(colonne, std::move(valori)));
        corrente->fine = b.righe.size();
    }
    // A row that cannot be read is an error, never the end of the rows.
    if (lettore.Errore().isValid())
        return false;
    if (ordina) {
        for (const Documento &d : std::as_const(b.documenti))
            std::stable_sort(b.righe.begin() + d.inizio, b.righe.begin() + d.fine, ordina);
    }
    return true;
}

void LettoreBlocchi::carica(const QString &connessione, int anno, long da, long a)
{
    // The block read ahead serves when the number asked falls in it.
    if (m_avanti.valid()) {
        std::optional<Blocco> letto = m_avanti.get();
        if (!letto)
            m_copia.reset();
        else if (connessione == m_connessione && letto->anno == anno && letto->da <= da && da < letto->a) {
            tieni(std::move(*letto));
            return;
        }
    }
    GestoreDb &db = DbPrincipale();
    LettoreSql lettore = db.Leggi(connessione, m_sql, {anno, qlonglong(da), qlonglong(a)});
    Blocco b;
    b.anno = anno;
    b.da = da;
    b.a = a;
    if (!riempi(b, lettore, m_colonne, m_completa, m_ordina))
        throw db.ErroreOperazione(connessione, lettore.Errore());
    m_connessione = connessione;
    tieni(std::move(b));
}

void LettoreBlocchi::tieni(Blocco b)
{
    // The block given up goes with the next read ahead, in its thread.
    m_daLasciare = std::exchange(m_blocco, std::move(b));
    m_righeChieste = 0;
}

void LettoreBlocchi::avanti()
{
    if (!m_copia)
        return;
    // The next block as wide as the next one read here would be, should
    // the run ask for most of this one.
    const long da = m_blocco.a;
    const long a = da + std::min(m_larghezza * 2, kLarghezzaMassima);
    m_avanti = std::async(std::launch::async, [copia = m_copia, sql = m_sql, colonne = m_colonne,
                                               completa = m_completa, ordina = m_ordina, anno = m_blocco.anno, da, a,
                                               lasciato = std::move(m_daLasciare)]() mutable -> std::optional<Blocco> {
        lasciato = Blocco();
        try {
            std::optional<LettoreSql> lettore = copia->Leggi(sql, {anno, qlonglong(da), qlonglong(a)});
            if (!lettore)
                return std::nullopt;
            Blocco b;
            b.anno = anno;
            b.da = da;
            b.a = a;
            if (!riempi(b, *lettore, colonne, completa, ordina))
                return std::nullopt;
            return b;
        } catch (...) {
            // Read again on the connection, which tells what went wrong.
            return std::nullopt;
        }
    });
}
