#pragma once
// The keyboard conventions every window shares. A window's Form_KeyDown
// calls GestKeyDown and, when that leaves the key (result 0), TastiToolbar
// (TastiToolbar.h) and then its own handling; its Form_KeyPress types what
// FiltraKeyPress returns.
//
// GestKeyDown: F1 to the help (Ctrl+F1 contents, Alt+F1 index); Ctrl and
// Ctrl+Shift keys first offered to the menu program ("TastiCtrl" with the
// key code, negated with Shift), which answers "1" when it used the key or
// "D"/"N" and a text to type; find and replace in a text box on Ctrl+Alt
// (CercaSostituisci.h); Enter to the next field and Shift+Enter to the
// previous one, except inside a multi-line box when `multiRiga` asks for it
// and out of a data grid unless `griglia` is True (-1). 1 when the key was
// handled (its code then comes back 0), else 0. The component flags and
// `valore` are the suite's arguments and change nothing here.
//
// FiltraKeyPress: the keypad point types a comma when "TastierinoVirgola"
// is "S"; Enter is dropped unless GestKeyDown left it in a multi-line box;
// Esc is always dropped.

#include "ComponentiFinestra.h"

#include <QVariant>

class QWidget;

int GestKeyDown(int &tasto, int maiusc, QWidget *finestra, const FlagComponenti &flag = {},
                const QVariant &valore = {}, int griglia = 0, int multiRiga = 0);
int FiltraKeyPress(int carattere);
