#pragma once
// Where rows wait while the numbers of a key are given again: numbers from
// -1 down, `quanti` of them, that `preso` says no row holds nor is to take,
// so that no two rows share a key on the way whatever numbers other
// programs stored (below the lowest stored one they could fall outside
// what the column holds).

#include <QList>

template <typename Preso>
QList<long long> NumeriDiAttesa(qsizetype quanti, Preso preso)
{
    QList<long long> numeri;
    for (long long n = -1; numeri.size() < quanti; --n)
        if (!preso(n))
            numeri << n;
    return numeri;
}
