#pragma once
// What a person sees of a window, as a list of faults. Over the window's
// visible controls:
// - each lies inside its parent, and no two siblings lie over one another
//   (a panel that covers its whole parent is meant to cover the others);
// - every label, button, check box, option, frame title, combo box and
//   single-line field shows its whole text at its font (a label of
//   EtichettaRidotta may cut it only when the window has reached the
//   screen's width; a field may show it in its tooltip: one that cannot
//   take the focus, or whose text may be longer than the screen), and a
//   single-line field or combo box is at least a line of its font tall (a
//   field no taller than its own measure);
// - every column title and every cell of the first rows of a grid shows
//   its whole text, and the grid has room for at least the rows asked (three
//   in a window as tall as the screen);
// - no button of a toolbar is pushed out of view;
// and the window itself, its frame included, lies inside the screen's
// available area and over the window that opened it.
// Each fault names the control (its path of names from the window) and what
// does not fit.

#include <QStringList>

class QWidget;

struct RegoleImpaginazione
{
    // Rows each visible grid has room for at least.
    int righeGriglia = 0;
    // Controls meant to reach past their parent's edges (a page canvas
    // scrolled in its frame), by name.
    QStringList oltreIlGenitore;
};

QStringList DifettiImpaginazione(const QWidget *finestra, const QWidget *apertaDa, const RegoleImpaginazione &regole);
