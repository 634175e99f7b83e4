#pragma once
// Closing the program. A window that closes asks for the end; the hidden
// main window's timer then closes as soon as no window keeps the program
// alive. The menu's "fine" and a failed start close at once. No close goes
// ahead while a modal window is open.

#include <QString>
#include <functional>

// 0 (every closing window): the timer polls every 100 ms and closes when it
// may; -1: one attempt at once, when no window keeps the program alive.
void RichiediChiusura(int modo);
// After a failed start: close on the next timer tick, without asking; the
// program then ends with a failure status.
bool AvviaChiusura();
// The start failed (its first window did not open): the program will end
// with exit status 1 instead of 0, so that the menu and scripts can tell.
void SegnaAvvioFallito();
int CodiceUscita();
// One attempt. Mode 0 closes; any other mode closes only when no window
// keeps the program alive, and becomes 0. True only when the program closed;
// *tentata tells whether the close itself was tried.
bool TentaChiusura(int &modo, bool *tentata = nullptr);
// Unloads every window and the hidden main window and releases the links.
// False when a modal window is open (gsMotivoNoChiudi "Maschera Modal") or a
// window refused to unload and is shown again; a program that no visible
// window keeps alive ends all the same.
bool ChiudiProgramma();
// Unloads the loaded windows, latest first, but those whose caption is
// `escludi` and the help window, which is closed last. False when a window
// refused (it is shown again) or an error stopped the unloading.
bool ScaricaForms(const QString &escludi = {});
// Releases the firm's databases, the database object and the menu link;
// never fails, may run twice.
void ChiudiCollegamenti();

// What ends the process once the hidden main window is gone (the event
// loop's exit with CodiceUscita()); tests put a recorder here.
void ImpostaFineProcesso(std::function<void()> fine);
