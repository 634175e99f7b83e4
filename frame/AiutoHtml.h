#pragma once
// The program's help: topics of an HTML help set by context number.

#include <Qt>

class QWidget;

// F1 (the active control's topic, or the window's), Ctrl+F1 contents,
// Alt+F1 index; true when the key was F1 and was handled (the key is then
// set to 0).
bool HHTastoF1(int &tasto, Qt::KeyboardModifiers modificatori, QWidget *finestra, bool controlloAttivo = true);
