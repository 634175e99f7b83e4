#pragma once
// The suite's keyed vector of amounts: one Currency amount per text key,
// keys compared ignoring letter case and kept in the order of their first
// write. A write on a new key adds it; a read of an absent key gives 0.

#include "Importo.h"
#include "Testo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CollVett
{
public:
    Importo ovValore(const QString &chiave) const;
    void ovValore(const QString &chiave, Importo valore);
    void Azzera();
    bool obChiaveEsiste(const QString &chiave) const;
    // The keys in the order of their first write.
    QStringList Chiavi() const;

private:
    QList<QString> m_chiavi;
    QHash<ChiaveTesto, Importo> m_valori; // by case-folded key
};
