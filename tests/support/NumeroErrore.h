#pragma once
// The run-time error a call throws, for tests that expect one: its number,
// or the whole error where its words matter too.

#include "ErroreVb.h"

#include <optional>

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

// The error `f` throws; none when it throws no ErroreVb.
template <typename F>
std::optional<ErroreVb> ErroreLanciato(F &&f)
{
    try {
        f();
    } catch (const ErroreVb &e) {
        return e;
    }
    return std::nullopt;
}
