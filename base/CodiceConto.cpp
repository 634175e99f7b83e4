/*
 * Builds the edit and display forms of an account code by padding group and master to two
 * characters, and splits typed text back into the three parts.
 */
#include "CodiceConto.h"

#include <QStringList>

namespace {

QString allineato(const QString &parte)
{
    return parte.rightJustified(2, u' ');
}

} // namespace

QString CodiceConto::formaModifica() const
{
    return allineato(gruppo) + allineato(mastro) + conto;
}

QString CodiceConto::formaVista() const
{
    return allineato(gruppo) + u'-' + allineato(mastro) + u'-' + conto;
}

CodiceConto SeparaCodiceConto(const QString &testo)
{
    CodiceConto c;
    if (testo.contains(u'-')) {
        const QStringList parti = testo.split(u'-');
        if (parti.size() != 3)
            return c;
        c.gruppo = parti.at(0).trimmed();
        c.mastro = parti.at(1).trimmed();
        c.conto = parti.at(2).trimmed();
    } else {
        c.gruppo = testo.left(2).trimmed();
        c.mastro = testo.mid(2, 2).trimmed();
        c.conto = testo.mid(4).trimmed();
    }
    // With "-", "123-4-5" has three parts but a three-character group, so valido is false; a split
    // by position always passes.
    c.valido = c.gruppo.size() <= 2 && c.mastro.size() <= 2;
    return c;
}
