// A reader read ahead in a thread of its own (LettoreSql::InAnticipo): the
// thread opens the reader, copies its rows into blocks as the reader holds
// them (CelleLette) and queues them; the caller takes them in order and makes
// values of the cells it asks for.

#include "FonteLettore.h"

#include <QStringList>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Rows a block holds, and blocks a reader keeps ahead at most: enough for
// the caller to find the next one ready, few enough to keep memory flat.
// Blocks read go back to the thread, which fills them again in the memory
// they hold.
constexpr int kRigheBlocco = 256;
constexpr std::size_t kBlocchiAvanti = 4;

struct Blocco
{
    CelleLette celle; // row after row
    int righe = 0;
};

// What the thread and the caller share, under `mutex`.
struct Condivisi
{
    std::mutex mutex;
    std::condition_variable pronto; // for the caller: the opening, a block, the end
    std::condition_variable spazio; // for the thread: room for a block, or the stop
    std::deque<Blocco> blocchi;
    std::vector<Blocco> vuoti; // read, for the thread to fill again
    bool aperto = false;
    bool riuscito = false;
    bool fine = false;
    bool basta = false;
    std::size_t avanti = kBlocchiAvanti; // blocks ahead at most
    int righeBlocco = kRigheBlocco;
    QSqlError errore;
    // The reader's columns, from its opening.
    QStringList nomi;
    QStringList tabelle;
    QSqlRecord record;
};

// The thread: opens the reader, then queues its rows until the last or
// until the caller stops it; the reader and its connection go here.
void leggi(const std::shared_ptr<Condivisi> &c, const std::function<LetturaAnticipata(QSqlError &)> &apri)
{
    QSqlError errore;
    LetturaAnticipata a;
    try {
        a = apri(errore);
    } catch (const std::exception &e) {
        errore = QSqlError(QStringLiteral("Unable to execute statement"), QString::fromLocal8Bit(e.what()));
    }
    {
        const std::lock_guard blocco(c->mutex);
        c->aperto = true;
        c->riuscito = a.lettore.has_value();
        c->errore = errore;
        if (a.lettore) {
            for (int i = 0; i < a.lettore->Colonne(); ++i) {
                c->nomi << a.lettore->NomeColonna(i);
                c->tabelle << a.lettore->TabellaColonna(i);
            }
            c->record = a.lettore->Record();
        }
    }
    c->pronto.notify_all();
    if (!a.lettore)
        return;
    LettoreSql &lettore = *a.lettore;
    const LettoreSql::Fonte &fonte = AccessoFonte::di(lettore);
    for (bool ultimo = false; !ultimo;) {
        Blocco b;
        {
            const std::lock_guard blocco(c->mutex);
            if (!c->vuoti.empty()) {
                b = std::move(c->vuoti.back());
                c->vuoti.pop_back();
            }
        }
        // A full block's cells at once: grown by doubling, a block would
        // hold up to a third more than it uses, in every reader at once.
        const int righe = c->righeBlocco;
        if (b.celle.numero() == 0)
            b.celle.riserva(std::size_t(righe) * std::size_t(lettore.Colonne()));
        for (; b.righe < righe && lettore.Successiva(); ++b.righe)
            fonte.copia(b.celle);
        ultimo = b.righe < righe;
        std::unique_lock blocco(c->mutex);
        c->spazio.wait(blocco, [&c] { return c->blocchi.size() < c->avanti || c->basta; });
        if (c->basta)
            return;
        if (b.righe > 0)
            c->blocchi.push_back(std::move(b));
        if (ultimo) {
            c->fine = true;
            c->errore = lettore.Errore();
        }
        blocco.unlock();
        c->pronto.notify_one();
    }
}

class FonteAnticipo : public LettoreSql::Fonte
{
public:
    FonteAnticipo(std::shared_ptr<Condivisi> c, std::thread lettura)
        : m_c(std::move(c)), m_lettura(std::move(lettura)), m_colonne(int(m_c->nomi.size())),
          m_testi(std::size_t(m_colonne))
    {
    }
    ~FonteAnticipo() override
    {
        {
            const std::lock_guard blocco(m_c->mutex);
            m_c->basta = true;
        }
        m_c->spazio.notify_all();
        m_lettura.join();
    }

    bool successiva() override
    {
        if (m_finito)
            return false;
        if (++m_riga < m_blocco.righe)
            return true;
        const bool letto = m_blocco.righe > 0;
        m_blocco.celle.svuota();
        m_blocco.righe = 0;
        std::unique_lock blocco(m_c->mutex);
        if (letto)
            m_c->vuoti.push_back(std::move(m_blocco));
        m_c->pronto.wait(blocco, [this] { return !m_c->blocchi.empty() || m_c->fine; });
        if (m_c->blocchi.empty()) {
            m_finito = true;
            m_errore = m_c->errore;
            m_blocco = {};
            m_riga = -1;
            return false;
        }
        m_blocco = std::move(m_c->blocchi.front());
        m_c->blocchi.pop_front();
        blocco.unlock();
        m_c->spazio.notify_one();
        m_riga = 0;
        return true;
    }
    QSqlError errore() const override { return m_errore; }
    int colonne() const override { return m_colonne; }
    QString nome(int i) const override { return m_c->nomi.at(i); }
    QString tabella(int i) const override { return m_c->tabelle.at(i); }
    QSqlRecord record() const override { return m_c->record; }
    QVariant valore(int i) const override
    {
        if (m_riga < 0 || m_riga >= m_blocco.righe)
            return {};
        return m_blocco.celle.valore(std::size_t(m_riga) * std::size_t(m_colonne) + std::size_t(i),
                                     m_testi[std::size_t(i)]);
    }
    const void *istruzione() const override { return m_c.get(); }

private:
    std::shared_ptr<Condivisi> m_c;
    std::thread m_lettura;
    int m_colonne;
    mutable std::vector<TestiColonna> m_testi; // of the cells made values here
    Blocco m_blocco;
    int m_riga = -1;
    bool m_finito = false;
    QSqlError m_errore;
};

} // namespace

namespace {

struct Avviata
{
    std::shared_ptr<Condivisi> c;
    std::thread lettura;
};

Avviata avvia(std::function<LetturaAnticipata(QSqlError &)> apri, std::size_t avanti, int righeBlocco)
{
    auto c = std::make_shared<Condivisi>();
    c->avanti = avanti;
    c->righeBlocco = righeBlocco;
    std::thread lettura([c, apri = std::move(apri)] { leggi(c, apri); });
    return {std::move(c), std::move(lettura)};
}

// Waits for the opening; true when it gave a reader, else the thread has
// ended, `errore` telling why.
bool aperta(Avviata &a, QSqlError &errore)
{
    bool riuscito;
    {
        std::unique_lock blocco(a.c->mutex);
        a.c->pronto.wait(blocco, [&a] { return a.c->aperto; });
        riuscito = a.c->riuscito;
        errore = a.c->errore;
    }
    if (!riuscito)
        a.lettura.join();
    return riuscito;
}

} // namespace

std::optional<LettoreSql> LettoreSql::InAnticipo(std::function<LetturaAnticipata(QSqlError &)> apri, QSqlError &errore)
{
    Avviata a = avvia(std::move(apri), kBlocchiAvanti, kRigheBlocco);
    if (!aperta(a, errore))
        return std::nullopt;
    return LettoreSql(std::make_unique<FonteAnticipo>(std::move(a.c), std::move(a.lettura)));
}

std::optional<std::vector<LettoreSql>>
LettoreSql::InAnticipo(std::vector<std::function<LetturaAnticipata(QSqlError &)>> apri, QSqlError &errore)
{
    std::vector<Avviata> avviate;
    // Together they hold no more rows than one reader does in its blocks
    // (those ahead, the one it fills and the one its caller reads): fewer
    // blocks each, one ahead at least, then smaller ones.
    const std::size_t letture = std::max<std::size_t>(apri.size(), 1);
    const std::size_t avanti = std::max<std::size_t>((kBlocchiAvanti + 2) / letture, 3) - 2;
    const int righe = int(std::size_t(kRigheBlocco) * (kBlocchiAvanti + 2) / (letture * (avanti + 2)));
    for (auto &a : apri)
        avviate.push_back(avvia(std::move(a), avanti, std::clamp(righe, 1, kRigheBlocco)));
    std::vector<LettoreSql> lettori;
    bool tutti = true;
    for (Avviata &a : avviate) {
        QSqlError e;
        if (aperta(a, e)) {
            lettori.push_back(LettoreSql(std::make_unique<FonteAnticipo>(std::move(a.c), std::move(a.lettura))));
        } else if (tutti) {
            errore = e;
            tutti = false;
        }
    }
    if (!tutti)
        return std::nullopt; // the readers opened stop with `lettori`
    return lettori;
}
