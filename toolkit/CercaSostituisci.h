#pragma once
// Find and replace in a text box, shared by every window (Ctrl+Alt keys
// handled by GestKeyDown): F finds ("Stringa da cercare") from the start, S
// also replaces ("Sostituire con"); with Shift from the end backwards; Page
// Down and Page Up go to the next and previous occurrence, and with Shift
// replace it. "\" sets the comparison: ignoring letter case (Ctrl+Alt), or
// exact (Ctrl+Alt+Shift), and is taken by that. A box that takes no typing
// is only searched, never changed; a replacement that would pass a box's
// length limit is refused, never cut. After a replacement the next
// occurrence is sought past it. The texts last sought and
// put in their place are kept for the run and offered by the next prompts.

#include <QString>

class QWidget;

// Runs the key (key code, shift state 6 or 7) on the box; false when the
// key is not one of these and is left to the window.
bool CercaSostituisci(int tasto, int maiusc, QWidget *casella);

// The texts and comparison mode of the run (empty mode: not yet set).
struct RicercaTesto
{
    QString cercato;
    QString sostituto;
    int modo = -1; // -1 not set, 1 ignoring case, 0 exact
};
RicercaTesto &StatoRicerca();
