#pragma once
// Moves the focus `passi` places in the tab order of the active window
// (backwards for a negative number, or with the shift state 1 when one is
// given), wrapping around and skipping controls without a tab stop, picture
// boxes and controls that cannot take the focus (disabled, hidden). True
// when the focus moved. The tab order is the window's focus chain; a
// control's tab stop is its tab focus policy. An active control outside the
// tab order is error 5.

#include <optional>

bool SpostaFocus(int passi, std::optional<int> maiusc = std::nullopt);
