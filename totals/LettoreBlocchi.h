#pragma once
// The rows of one statement for the documents of one year, by document
// number. The statement selects the number as its first column, binds the
// year, the first number and the number past the last of a range, in this
// order, and orders its rows by number first.
//
// Asked for one document at a time, it reads that document alone. Told that
// the data stay as they are (a run), it reads a block of consecutive
// numbers and answers from it while the numbers asked fall inside: a run
// that takes its documents in order then costs one statement per block. A
// block twice as wide follows one whose rows were mostly asked for, one
// half as wide one whose rows mostly were not, so that a run taking a few
// documents out of many reads little more than those.
//
// Given a copy of the connection for reads in another thread (leggiAvanti),
// a run's reader reads the blocks that follow there, a few ahead, while the
// calculations go on, and takes each when the numbers asked reach it. The
// copy sees what is committed, as is right only for data the run does not
// change; when it cannot read (a writer holds the file), the reader reads on
// its own connection from then on.

#include "RigaLetta.h"

#include <QHash>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class CopiaLetture;
class LettoreSql;

class LettoreBlocchi
{
public:
    // Fills in each row read, whose cells start at `inizio` in `celle`,
    // columns that the statement does not select.
    using Completa = std::function<void(CelleRighe &celle, std::size_t inizio)>;
    // Orders a document's rows where the statement leaves their order to the
    // reader.
    using Ordina = std::function<bool(const RigaLetta &, const RigaLetta &)>;

    LettoreBlocchi() = default;
    ~LettoreBlocchi();
    LettoreBlocchi(const LettoreBlocchi &) = delete;
    LettoreBlocchi &operator=(const LettoreBlocchi &) = delete;

    // A new statement drops the block of the old one. `completa` and
    // `ordina` may run in another thread while a block is read ahead.
    void imposta(const QString &sql, std::shared_ptr<const ColonneLette> colonne, Completa completa = {},
                 Ordina ordina = {});
    // Where a run's blocks are read ahead; none stops reading ahead.
    void leggiAvanti(std::shared_ptr<CopiaLetture> copia);
    const QString &sql() const { return m_sql; }
    const std::shared_ptr<const ColonneLette> &colonne() const { return m_colonne; }
    // The document's rows in the statement's order; empty when it has none.
    QList<RigaLetta> righe(const QString &connessione, int anno, long numero, bool trattieni);

private:
    static constexpr long kLarghezzaMassima = 256;
    // A run takes a block's documents quickly, then stops while its rows go
    // to the database a group at a time: with a few blocks read ahead the
    // reader gets ahead meanwhile rather than only keeping level.
    static constexpr std::size_t kBlocchiAvanti = 3;

    struct Documento
    {
        qsizetype inizio = 0;
        qsizetype fine = 0;
        bool chiesto = false;
    };
    // The documents from `da` to before `a` of year `anno`.
    struct Blocco
    {
        int anno = 0;
        long da = 0;
        long a = 0;
        std::shared_ptr<CelleRighe> celle; // of its rows
        std::vector<TestiColonna> testi;   // of its columns, for the next too
        QList<RigaLetta> righe;
        QHash<long, Documento> documenti;
    };

    // An empty block for the next read, with the memory of one given up:
    // the list of its rows always, its cells when no row of it is held any
    // more.
    static Blocco riusa(Blocco &&b);
    // The rows from the reader into the empty block `b`, completed and
    // ordered, for the documents from `da` to before `a`; false when a row
    // cannot be read.
    static bool riempi(Blocco &b, LettoreSql &lettore, const std::shared_ptr<const ColonneLette> &colonne,
                       const Completa &completa, const Ordina &ordina, int anno, long da, long a);
    // The block of the documents from `da` to before `a` read on the copy
    // into `vuoto`; none when it cannot be read there.
    static std::optional<Blocco> leggiBlocco(CopiaLetture &copia, const QString &sql,
                                             const std::shared_ptr<const ColonneLette> &colonne,
                                             const Completa &completa, const Ordina &ordina, int anno, long da, long a,
                                             Blocco vuoto);
    // A document's rows from `da` to before `a` in the order `ordina` gives.
    static void ordinaRighe(QList<RigaLetta>::iterator da, QList<RigaLetta>::iterator a, const Ordina &ordina);
    void carica(const QString &connessione, int anno, long da, long a);
    void tieni(Blocco b);
    // Reads ahead up to kBlocchiAvanti blocks after those already asked.
    void avanti();
    // Waits for the blocks read ahead, if any, and drops them.
    void fermaAvanti();
    void adattaLarghezza();

    QString m_sql;
    std::shared_ptr<const ColonneLette> m_colonne;
    Completa m_completa;
    Ordina m_ordina;
    std::shared_ptr<CopiaLetture> m_copia;
    // A block being read ahead; each starts reading once the one before it
    // has ended (`finito`), the copy serving one thread at a time.
    struct Avanti
    {
        std::future<std::optional<Blocco>> blocco;
        std::shared_future<void> finito;
        long a = 0;
    };
    std::deque<Avanti> m_avanti;

    // The block held.
    bool m_valido = false;
    QString m_connessione;
    Blocco m_blocco;
    Blocco m_daLasciare; // the one held before
    qsizetype m_righeChieste = 0;
    long m_larghezza = 1;
};
