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

#include "RigaLetta.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class LettoreBlocchi
{
public:
    // Fills in each row read columns that the statement does not select.
    using Completa = std::function<void(QList<QVariant> &)>;
    // Orders a document's rows where the statement leaves their order to the
    // reader.
    using Ordina = std::function<bool(const RigaLetta &, const RigaLetta &)>;

    // A new statement drops the block of the old one.
    void imposta(const QString &sql, std::shared_ptr<const ColonneLette> colonne, Completa completa = {},
                 Ordina ordina = {});
    const QString &sql() const { return m_sql; }
    const std::shared_ptr<const ColonneLette> &colonne() const { return m_colonne; }
    // The document's rows in the statement's order; empty when it has none.
    QList<RigaLetta> righe(const QString &connessione, int anno, long numero, bool trattieni);

private:
    static constexpr long kLarghezzaMassima = 256;

    void carica(const QString &connessione, int anno, long da, long a);
    void adattaLarghezza();

    struct Documento
    {
        qsizetype inizio = 0;
        qsizetype fine = 0;
        bool chiesto = false;
    };

    QString m_sql;
    std::shared_ptr<const ColonneLette> m_colonne;
    Completa m_completa;
    Ordina m_ordina;

    // The block held: documents from m_da to before m_a of year m_anno.
    bool m_valido = false;
    QString m_connessione;
    int m_anno = 0;
    long m_da = 0;
    long m_a = 0;
    QList<RigaLetta> m_righe;
    QHash<long, Documento> m_documenti;
    qsizetype m_righeChieste = 0;
    long m_larghezza = 1;
};
