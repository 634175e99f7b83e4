#pragma once
// Where a window goes on the screen: inside the screen's available area
// (the desktop less its panels), its frame included, and over the window
// that opened it, centred on it, or centred on that area when nothing
// opened it.
//
// InstallaPosaFinestre places every top-level window of the program the
// first time it is shown; a window that places itself (the message box,
// centred on the screen) says so with the property "posaPropria".

#include <QMargins>
#include <QRect>

class QWidget;

// What the window manager puts round a top-level window (title bar,
// borders). A new window's frame is known only once it is on screen, so it
// is read off the windows of the program already there (the largest, as
// one just shown may not have its frame yet); with none, Qt's style gives
// the measure.
QMargins CorniceFinestre(const QWidget *nuova);
// The frame a window is placed with: the one read off the screen, and at
// least a title bar and borders as Qt's style measures them, for a window
// manager that draws wider ones than it reports before the window shows.
QMargins CorniceAttesa(const QWidget *finestra);

// The available area of the screen the window is on (the primary screen
// for a window not yet shown).
QRect AreaDisponibile(const QWidget *finestra);

// How much wider than the available area of its screen the window is at its
// least width, its frame included; 0 or less when it fits. A window lays
// some rows out otherwise where the screen is that narrow, and only there.
int OltreLoSchermo(const QWidget *finestra);
// How much taller than the available area of its screen the window is at
// its least height, its frame included; 0 or less when it fits.
int OltreInAltezza(const QWidget *finestra);
// Where the window at its least height is taller than the available area
// of its screen (a small or scaled screen), its layouts keep only a narrow
// gap between rows and round their content, so that its lower rows and
// buttons stay on the screen; elsewhere nothing changes.
void StringiInAltezza(QWidget *finestra);
// After controls of a window not yet shown were moved or resized in its
// layouts: the sizes its layouts keep are measured again (a hidden control
// does not tell its layout it changed).
void MisureDaCapo(QWidget *finestra);

// The window's outer rectangle, with its frame, for its size now: no larger
// than the available area (the window shrinks to it, never below its
// minimum size), centred over `apertaDa` (its frame) or over the area, and
// moved inside the area.
QRect RettangoloPosato(const QWidget *finestra, const QWidget *apertaDa);
// Resizes and moves the window to that rectangle.
void PosaFinestra(QWidget *finestra, const QWidget *apertaDa);

// The window that opened a window being shown: its parent's window, else
// the active window of the program.
QWidget *FinestraApritrice(const QWidget *finestra);

// From now on, every top-level window is placed by PosaFinestra when it is
// first shown, over the window that opened it, its rows drawn closer first
// where the screen is too short for it (StringiInAltezza).
void InstallaPosaFinestre();
