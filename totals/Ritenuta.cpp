// Withholding tax and pension fund.
#include "scCalcPiedeFat.h"

void scCalcPiedeFat::CalcolaRitenuta(const Decimale &)
{
    msFase = QStringLiteral("Calcola ritenuta d'acconto");
}
