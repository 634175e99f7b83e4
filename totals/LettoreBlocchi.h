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
// a run's reader reads the block that follows there while the calculations
// go on, and takes it when the numbers asked reach it. The copy sees what is
// committed, as is right only for data the run does not change; when it
// cannot read (a writer holds the file), the reader reads on its own
// connection from then on.

#include "RigaLetta.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <future>
#include <memory>
#include <optional>

class CopiaLetture;
class LettoreSql;

class LettoreBlocchi
{
public:
    // Fills in each row read columns that the statement does not select.
    using Completa = std::function<void(QList<QVariant> &)>;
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
        QList<RigaLetta> righe;
        QHash<long, Documento> documenti;
    };

    // The block's rows from the reader, completed and ordered; false when a
    // row cannot be read.
    static bool riempi(Blocco &b, LettoreSql &lettore, const std::shared_ptr<const ColonneLette> &colonne,
                       const Completa &completa, const Ordina &ordina);
    void carica(const QString &connessione, int anno, long da, long a);
    void tieni(Blocco b);
    void avanti();
    // Waits for the block read ahead, if any, and drops it.
    void fermaAvanti();
    void adattaLarghezza();

    QString m_sql;
    std::shared_ptr<const ColonneLette> m_colonne;
    Completa m_completa;
    Ordina m_ordina;
    std::shared_ptr<CopiaLetture> m_copia;
    std::future<std::optional<Blocco>> m_avanti;

    // The block held.
    bool m_valido = false;
    QString m_connessione;
    Blocco m_blocco;
    Blocco m_daLasciare; // the one held before
    qsizetype m_righeChieste = 0;
    long m_larghezza = 1;
};
