#pragma once
// The collection of loaded windows, in loading order, as the suite's
// runtime kept it: a window is loaded from the moment it registers (its
// load) until it is unloaded (closed and deleted) or destroyed. Every
// top-level window of the program registers while it loads; the closing of
// the program walks this collection.

#include <QList>

class QWidget;

namespace Forms {

// Registers a window (once); a destroyed window leaves the collection.
void Carica(QWidget *finestra);
bool Caricata(const QWidget *finestra);

int Numero();
// The window at a position in loading order; null outside the range.
QWidget *Finestra(int indice);
QList<QWidget *> Elenco();

// Unloads a window: asks it to close (its close event may refuse) and, when
// it agrees, takes it out of the collection and deletes it. False when the
// window refused.
bool Scarica(QWidget *finestra);

} // namespace Forms
