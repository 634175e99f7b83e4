#pragma once
// The program's acoustic signal, chosen by "BeepCome" of section
// "Parametri Generali" (gsBeepCome).

#include <QByteArray>

// Sounds the signal; a signal that cannot be played falls back to the
// standard beep and never raises an error.
void SegnaleAcustico();
