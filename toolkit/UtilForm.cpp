#include "UtilForm.h"

#include "Globali.h"

int ConfrontaValori(const Decimale &primo, const Decimale &secondo, int potenza)
{
    const Decimale a = goUtil.Arrotonda(primo, QStringLiteral("A"), 1, potenza);
    const Decimale b = goUtil.Arrotonda(secondo, QStringLiteral("A"), 1, potenza);
    return a < b ? -1 : (a == b ? 0 : 1);
}

int ConfrontaValori(const QVariant &primo, const QVariant &secondo, int potenza)
{
    if (secondo.isNull() || !secondo.isValid())
        return primo.toString().isEmpty() ? 0 : 1;
    return ConfrontaValori(goUtil.Valore(primo), goUtil.Valore(secondo), potenza);
}

int BoolDaFlag(int flag)
{
    return flag == -1 ? -1 : 0;
}
