#pragma once
// Small operations the windows and the rest of the toolkit share.

#include "Importo.h"
#include "SpostaFocus.h"

#include <QList>
#include <QVariant>

#include <functional>

class QAbstractButton;
class QWidget;

// Compares two numbers after rounding both to the nearest at 10^potenza
// (-8: eight decimals, exact for amounts): -1, 0 or 1 as the first is below,
// equal to or above the second. A Null second value gives 0 when the first
// is empty, else 1.
int ConfrontaValori(const QVariant &primo, const QVariant &secondo, int potenza = -8);
int ConfrontaValori(const Decimale &primo, const Decimale &secondo, int potenza = -8);

// Runs a step of a window's event handler: a run-time error it raises is
// shown as the windows show errors (MsgErrfrm), and the event ends there.
void GestisciEvento(const std::function<void()> &passo);

// -1 when the flag is -1, else 0.
int BoolDaFlag(int flag);

// A counter of a window's progress panel, thousands grouped ("12.345").
QString TestoContatore(long n);

// Selects the whole text of the active control of the active window;
// errors are passed over.
void SelezionaTesto();

// The hourglass pointer: on notes the pointer shown and shows the
// hourglass (nothing when it already shows); off puts the noted pointer back.
void Clessidra(bool accesa);

// Hides, from the last loaded to the first, every visible loaded window
// whose oiNoHelp is above 0, setting it to 2: the windows that must not stay
// in view while a lookup is open. Windows without oiNoHelp are passed over.
void NascondiForms();

// Leaves an option group with no option chosen: the group of the button, or
// every button of a control array.
void AzzeraOpzioni(QAbstractButton *opzione);
void AzzeraOpzioni(const QList<QAbstractButton *> &opzioni);

// As if the key had been released in the window's field txt(indice), or
// txtAppo(indice) when `appoggio` is non-zero: the field takes the focus,
// pending events run once, then the window's txt_KeyUp(indice, tasto, 0)
// (or txtAppo_KeyUp) runs. Error 340 without the field, 438 without the
// operation.
void SimulaTasto(QWidget *finestra, int indice, int tasto, int appoggio = 0);
