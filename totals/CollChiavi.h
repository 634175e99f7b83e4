#pragma once
// The keyed collection of the summary tree: children in the order of their
// addition, each key once, keys compared ignoring letter case. A lookup of
// an absent key and the addition of a present one fail (ErroreVb 5 and 457)
// and change nothing; Esiste never fails. Children are shared, so a child
// removed while a caller still holds it lives on until released.

#include "ErroreVb.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

template <typename T>
class CollChiavi
{
public:
    qsizetype Count() const { return m_figli.size(); }
    bool Esiste(const QString &chiave) const { return posizione(chiave) >= 0; }

    T &Item(const QString &chiave) const
    {
        const qsizetype i = posizione(chiave);
        if (i < 0)
            throw ErroreVb(5, QStringLiteral("Chiamata di routine o argomento non validi: chiave '%1' assente").arg(chiave));
        return *m_figli.at(i);
    }

    void Add(std::shared_ptr<T> figlio, const QString &chiave)
    {
        const QString k = chiave.toCaseFolded();
        if (m_indici.contains(k))
            throw ErroreVb(457, QStringLiteral("Questa chiave è già associata ad un elemento di questo insieme: '%1'")
                                    .arg(chiave));
        m_indici.insert(k, m_figli.size());
        m_ultima = {chiave, m_figli.size()};
        m_figli.append(std::move(figlio));
    }

    void Remove(const QString &chiave)
    {
        const auto it = m_indici.constFind(chiave.toCaseFolded());
        if (it == m_indici.constEnd())
            throw ErroreVb(5, QStringLiteral("Chiamata di routine o argomento non validi: chiave '%1' assente").arg(chiave));
        const qsizetype pos = *it;
        m_figli.removeAt(pos);
        m_indici.erase(it);
        m_ultima = {};
        for (auto &indice : m_indici)
            if (indice > pos)
                --indice;
    }

    // Walks in the order of addition; the collection must not change meanwhile.
    class Iteratore
    {
    public:
        using Interno = typename QList<std::shared_ptr<T>>::const_iterator;
        explicit Iteratore(Interno it) : m_it(it) {}
        T &operator*() const { return **m_it; }
        Iteratore &operator++() { ++m_it; return *this; }
        bool operator!=(const Iteratore &o) const { return m_it != o.m_it; }

    private:
        Interno m_it;
    };
    Iteratore begin() const { return Iteratore(m_figli.cbegin()); }
    Iteratore end() const { return Iteratore(m_figli.cend()); }
    void Clear()
    {
        m_figli.clear();
        m_indici.clear();
        m_ultima = {};
    }

private:
    // The position of a key, -1 when absent. A caller asks for the same child
    // several times in a row, by the same spelling: that one is found without
    // case folding.
    qsizetype posizione(const QString &chiave) const
    {
        if (m_ultima.posizione >= 0 && chiave == m_ultima.chiave)
            return m_ultima.posizione;
        const auto it = m_indici.constFind(chiave.toCaseFolded());
        if (it == m_indici.constEnd())
            return -1;
        m_ultima = {chiave, *it};
        return *it;
    }

    QList<std::shared_ptr<T>> m_figli;
    QHash<QString, qsizetype> m_indici; // case-folded key -> position
    struct Ultima
    {
        QString chiave;
        qsizetype posizione = -1;
    };
    mutable Ultima m_ultima; // the child found or added last
};
