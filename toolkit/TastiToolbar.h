#pragma once
// Keys that press the toolbar buttons of a window's components, through the
// window's ButtonComando(key) as a click does. Called by a window's
// Form_KeyDown for the keys GestKeyDown left; the result is always 0.
//
// Record page (flag comPag, toolbar tolComPag): Alt with Page Up, Page Down,
// Home and End presses the enabled "Precedente", "Successivo", "Inizio",
// "Fine"; Alt with a letter the enabled and visible button ogComPag assigns
// to it; F10 "Ricerca" with no record worked on, else "Salva" when enabled
// and visible, and then "Ricerca" after changes to a stored record were
// saved and nothing is left to save, when `ricercaDopoSalva` is non-zero
// (F10 always comes back 0).
// List (flag lisPag, toolbar tolComlin): Up and Down press "Precedente" and
// "Successiva"; Alt with a letter the enabled and visible button ogLisPag
// assigns to it.
// Lines (flag linPag, toolbar tolLinPag), not inside a multi-line box whose
// text is not wholly selected: Page Up, Page Down, Up and Down press
// "PageUp", "PageDown", "Precedente", "Successiva"; Alt with a letter the
// enabled and visible button ogLinPag assigns to it.
//
// `navigazione` and `pulsante` normally come empty; a caller may name a
// button of its own in `pulsante`, pressed when enabled and visible.
// `valore` is the suite's argument and changes nothing.
// The record and list parts raise errors (a missing toolbar, button or
// component); the line part ignores them.

#include "ComponentiFinestra.h"

#include <QString>
#include <QVariant>

class QWidget;

int TastiToolbar(int &tasto, int maiusc, QWidget *finestra, const FlagComponenti &flag,
                 const QVariant &valore = {}, QString *navigazione = nullptr, QString *pulsante = nullptr,
                 int ricercaDopoSalva = 0);
