#pragma once
// The number of the run-time error a call throws, for tests that expect one.

#include "ErroreVb.h"

// 0 when `f` throws no ErroreVb.
template <typename F>
long NumeroErrore(F &&f)
{
    try {
        f();
    } catch (const ErroreVb &e) {
        return e.numero();
    }
    return 0;
}
