#pragma once
// Small operations the windows and the rest of the toolkit share.

#include "Importo.h"

#include <QVariant>

// Compares two numbers after rounding both to the nearest at 10^potenza
// (-8: eight decimals, exact for amounts): -1, 0 or 1 as the first is below,
// equal to or above the second. A Null second value gives 0 when the first
// is empty, else 1.
int ConfrontaValori(const QVariant &primo, const QVariant &secondo, int potenza = -8);
int ConfrontaValori(const Decimale &primo, const Decimale &secondo, int potenza = -8);

// -1 when the flag is -1, else 0.
int BoolDaFlag(int flag);
