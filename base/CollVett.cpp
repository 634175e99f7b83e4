/*
 * Keeps amounts in a hash under case-folded keys, while a list keeps each key's spelling in
 * first-write order.
 */
#include "CollVett.h"

namespace {

ChiaveTesto piegata(const QString &chiave)
{
    return {chiave.toCaseFolded()};
}

} // namespace

Importo CollVett::ovValore(const QString &chiave) const
{
    return m_valori.value(piegata(chiave));
}

void CollVett::ovValore(const QString &chiave, Importo valore)
{
    const ChiaveTesto k = piegata(chiave);
    // Only a new folded key is listed, so writing "ABC" after "abc" keeps "abc" in Chiavi.
    if (!m_valori.contains(k))
        m_chiavi.append(chiave);
    m_valori.insert(k, valore);
}

void CollVett::Azzera()
{
    m_chiavi.clear();
    m_valori.clear();
}

bool CollVett::obChiaveEsiste(const QString &chiave) const
{
    return m_valori.contains(piegata(chiave));
}

QStringList CollVett::Chiavi() const
{
    return m_chiavi;
}
