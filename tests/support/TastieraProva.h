#pragma once
// The operator's hand in the tests of windows: the focus given to a control,
// a key pressed where the focus is.

#include <QApplication>
#include <QWidget>
#include <QtTest>

// Gives a control the focus and waits until it has it.
inline bool Fuoco(QWidget *w)
{
    if (!w->window()->isActiveWindow()) {
        w->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(w->window()))
            return false;
    }
    w->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 1000);
}

// A key pressed in the control that has the focus, else in the window.
inline void PremiTasto(QWidget *finestra, Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
{
    QWidget *dove = QApplication::focusWidget() ? QApplication::focusWidget() : finestra;
    QTest::keyClick(dove, tasto, modificatori);
}
