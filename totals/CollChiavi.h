#pragma once
// The keyed collection of the summary tree: children in the order of their
// addition, each key once, keys compared ignoring letter case. A lookup of
// an absent key and the addition of a present one fail (ErroreVb 5 and 457)
// and change nothing; Esiste never fails. Children are shared, so a child
// removed while a caller still holds it lives on until released.
//
// A document's summary holds a few keys at each level, made and dropped for
// every document of a run: up to kSenzaIndice keys are looked for one by
// one, and only a larger collection keeps an index of its case-folded keys.
// The children Clear() drops that no caller holds wait to be made again by
// Nuovo(), so that a run does not allocate its summary anew per document;
// T::Azzera() gives such a child back its state as made.

#include "ErroreVb.h"
#include "Testo.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

template <typename T>
class CollChiavi
{
    struct Figlio
    {
        QString chiave; // as added
        std::shared_ptr<T> figlio;
    };

public:
    qsizetype Count() const { return m_figli.size(); }
    bool Esiste(const QString &chiave) const { return posizione(chiave) >= 0; }

    T &Item(const QString &chiave) const
    {
        const qsizetype i = posizione(chiave);
        if (i < 0)
            throw ErroreVb(5, QStringLiteral("Chiamata di routine o argomento non validi: chiave '%1' assente").arg(chiave));
        return *m_figli.at(i).figlio;
    }

    void Add(std::shared_ptr<T> figlio, const QString &chiave)
    {
        if (posizione(chiave) >= 0)
            throw ErroreVb(457, QStringLiteral("Questa chiave è già associata ad un elemento di questo insieme: '%1'")
                                    .arg(chiave));
        m_ultima = m_figli.size();
        m_figli.append({chiave, std::move(figlio)});
        if (!m_indici.isEmpty())
            m_indici.insert({chiave.toCaseFolded()}, m_ultima);
        else if (m_figli.size() > kSenzaIndice)
            indicizza();
    }

    void Remove(const QString &chiave)
    {
        const qsizetype pos = posizione(chiave);
        if (pos < 0)
            throw ErroreVb(5, QStringLiteral("Chiamata di routine o argomento non validi: chiave '%1' assente").arg(chiave));
        m_figli.removeAt(pos);
        m_ultima = -1;
        m_indici.clear();
        if (m_figli.size() > kSenzaIndice)
            indicizza();
    }

    // Walks in the order of addition; the collection must not change meanwhile.
    class Iteratore
    {
    public:
        using Interno = typename QList<Figlio>::const_iterator;
        explicit Iteratore(Interno it) : m_it(it) {}
        T &operator*() const { return *m_it->figlio; }
        Iteratore &operator++() { ++m_it; return *this; }
        bool operator!=(const Iteratore &o) const { return m_it != o.m_it; }

    private:
        Interno m_it;
    };
    Iteratore begin() const { return Iteratore(m_figli.cbegin()); }
    Iteratore end() const { return Iteratore(m_figli.cend()); }
    // A child in the state T() makes, to be added.
    std::shared_ptr<T> Nuovo()
    {
        if (m_riserva.empty())
            return std::make_shared<T>();
        std::shared_ptr<T> figlio = std::move(m_riserva.back());
        m_riserva.pop_back();
        figlio->Azzera();
        return figlio;
    }

    void Clear()
    {
        for (Figlio &f : m_figli)
            if (f.figlio.use_count() == 1 && m_riserva.size() < kRiserva)
                m_riserva.push_back(std::move(f.figlio));
        m_figli.clear();
        m_indici.clear();
        m_ultima = -1;
    }

private:
    static constexpr qsizetype kSenzaIndice = 8;
    static constexpr std::size_t kRiserva = 16;

    void indicizza()
    {
        for (qsizetype i = 0; i < m_figli.size(); ++i)
            m_indici.insert({m_figli.at(i).chiave.toCaseFolded()}, i);
    }

    // The position of a key, -1 when absent. A caller asks for the same child
    // several times in a row, by the same spelling: that one is found first.
    qsizetype posizione(const QString &chiave) const
    {
        if (m_ultima >= 0 && chiave == m_figli.at(m_ultima).chiave)
            return m_ultima;
        qsizetype i = -1;
        if (m_indici.isEmpty()) {
            for (qsizetype j = 0; j < m_figli.size() && i < 0; ++j)
                if (UgualeTesto(m_figli.at(j).chiave, chiave))
                    i = j;
        } else if (const auto it = m_indici.constFind({chiave.toCaseFolded()}); it != m_indici.constEnd()) {
            i = *it;
        }
        if (i >= 0)
            m_ultima = i;
        return i;
    }

    QList<Figlio> m_figli;
    QHash<ChiaveTesto, qsizetype> m_indici; // case-folded key -> position, past kSenzaIndice keys
    mutable qsizetype m_ultima = -1;    // the child found or added last
    std::vector<std::shared_ptr<T>> m_riserva; // children dropped, for Nuovo()
};
