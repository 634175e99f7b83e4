#include "LettoreBlocchi.h"

#include "CopiaLetture.h"
#include "GestoreDb.h"
#include "Globali.h"

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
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
    // Their memory is the old statement's, its texts of other columns.
    m_blocco = Blocco();
    m_daLasciare = Blocco();
    m_larghezza = 1;
}

void LettoreBlocchi::leggiAvanti(std::shared_ptr<CopiaLetture> copia)
{
    fermaAvanti();
    m_copia = std::move(copia);
}

void LettoreBlocchi::fermaAvanti()
{
    for (const Avanti &v : m_avanti)
        v.blocco.wait();
    m_avanti.clear();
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

LettoreBlocchi::Blocco LettoreBlocchi::riusa(Blocco &&b)
{
    Blocco vuoto;
    // Its rows let go of the cells first; the list keeps its memory.
    vuoto.righe = std::move(b.righe);
    vuoto.righe.clear();
    vuoto.testi = std::move(b.testi);
    vuoto.celle = std::move(b.celle);
    // Alone in holding them, nobody else can take them meanwhile.
    if (!vuoto.celle || vuoto.celle.use_count() > 1) {
        vuoto.celle = std::make_shared<CelleRighe>();
        return vuoto;
    }
    // The count is read without ordering: the last reads of the thread that
    // let its rows go come before the cells are emptied here.
    std::atomic_thread_fence(std::memory_order_acquire);
    vuoto.celle->svuota();
    return vuoto;
}

bool LettoreBlocchi::riempi(Blocco &b, LettoreSql &lettore, const std::shared_ptr<const ColonneLette> &colonne,
                            const Completa &completa, const Ordina &ordina, int anno, long da, long a)
{
    b.anno = anno;
    b.da = da;
    b.a = a;
    CelleRighe &celle = *b.celle;
    Documento *corrente = nullptr;
    long numeroCorrente = 0;
    while (lettore.Successiva()) {
        const std::size_t inizio = celle.numero();
        colonne->copia(lettore, celle, b.testi);
        if (completa)
            completa(celle, inizio);
        // The document's number as a row reads it: a key kept in a column
        // with decimals ("12.00") is that number, not 0, under which every
        // document of the block was lost.
        RigaLetta riga(colonne, b.celle, inizio);
        const long numero = long(riga.intero(0));
        if (!corrente || numero != numeroCorrente) {
            corrente = &b.documenti[numero];
            corrente->inizio = b.righe.size();
            numeroCorrente = numero;
        }
        b.righe.append(std::move(riga));
        corrente->fine = b.righe.size();
    }
    // A row that cannot be read is an error, never the end of the rows.
    if (lettore.Errore().isValid())
        return false;
    if (ordina) {
        for (const Documento &d : std::as_const(b.documenti))
            ordinaRighe(b.righe.begin() + d.inizio, b.righe.begin() + d.fine, ordina);
    }
    return true;
}

void LettoreBlocchi::ordinaRighe(QList<RigaLetta>::iterator da, QList<RigaLetta>::iterator a, const Ordina &ordina)
{
    // A document's rows are few and mostly in order already: sorted by
    // insertion, stably, they cost about a comparison each and no buffer.
    constexpr qsizetype kPoche = 16;
    if (a - da > kPoche) {
        std::stable_sort(da, a, ordina);
        return;
    }
    for (auto i = da + 1; i < a; ++i) {
        if (!ordina(*i, *(i - 1)))
            continue;
        RigaLetta riga = std::move(*i);
        auto j = i;
        do {
            *j = std::move(*(j - 1));
            --j;
        } while (j > da && ordina(riga, *(j - 1)));
        *j = std::move(riga);
    }
}

void LettoreBlocchi::carica(const QString &connessione, int anno, long da, long a)
{
    // The first block read ahead serves when the number asked falls in it;
    // otherwise the run went elsewhere and the others go too.
    if (!m_avanti.empty()) {
        std::optional<Blocco> letto = m_avanti.front().blocco.get();
        m_avanti.pop_front();
        if (letto && connessione == m_connessione && letto->anno == anno && letto->da <= da && da < letto->a) {
            tieni(std::move(*letto));
            return;
        }
        if (!letto)
            m_copia.reset();
        fermaAvanti();
    }
    GestoreDb &db = DbPrincipale();
    LettoreSql lettore = db.Leggi(connessione, m_sql, {anno, qlonglong(da), qlonglong(a)});
    Blocco b = riusa(std::exchange(m_daLasciare, Blocco()));
    if (!riempi(b, lettore, m_colonne, m_completa, m_ordina, anno, da, a))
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
    // Each next block as wide as the next one read here would be, should
    // the run ask for most of this one.
    long da = m_avanti.empty() ? m_blocco.a : m_avanti.back().a;
    while (m_avanti.size() < kBlocchiAvanti) {
        const long a = da + std::min(m_larghezza * 2, kLarghezzaMassima);
        std::promise<void> fine;
        Avanti v{{}, fine.get_future().share(), a};
        std::shared_future<void> prima = m_avanti.empty() ? std::shared_future<void>() : m_avanti.back().finito;
        v.blocco = std::async(std::launch::async, [copia = m_copia, sql = m_sql, colonne = m_colonne,
                                                   completa = m_completa, ordina = m_ordina, anno = m_blocco.anno, da,
                                                   a, prima = std::move(prima), fine = std::move(fine),
                                                   lasciato = std::exchange(m_daLasciare, Blocco())]() mutable
                              -> std::optional<Blocco> {
            if (prima.valid())
                prima.wait();
            prima = {};
            const auto finito = qScopeGuard([&fine] { fine.set_value(); });
            return leggiBlocco(*copia, sql, colonne, completa, ordina, anno, da, a, riusa(std::move(lasciato)));
        });
        m_avanti.push_back(std::move(v));
        da = a;
    }
}

std::optional<LettoreBlocchi::Blocco> LettoreBlocchi::leggiBlocco(CopiaLetture &copia, const QString &sql,
                                                                  const std::shared_ptr<const ColonneLette> &colonne,
                                                                  const Completa &completa, const Ordina &ordina,
                                                                  int anno, long da, long a, Blocco vuoto)
{
    try {
        std::optional<LettoreSql> lettore = copia.Leggi(sql, {anno, qlonglong(da), qlonglong(a)});
        if (!lettore || !riempi(vuoto, *lettore, colonne, completa, ordina, anno, da, a))
            return std::nullopt;
        return vuoto;
    } catch (...) {
        // Read again on the connection, which tells what went wrong.
        return std::nullopt;
    }
}
