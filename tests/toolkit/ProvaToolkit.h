#pragma once
// What the toolkit tests share: the test window loaded, shown and active,
// and the focus put on a control.

#include "FinestraToolkit.h"
#include "FrmConn.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// The window as the frame opens it: loaded (PrepForm ... DopoLoadForm),
// shown and active. Null when it could not be made active.
inline std::unique_ptr<FinestraToolkit> ApriFinestraToolkit(const FinestraToolkit::Opzioni &opzioni = {})
{
    auto f = std::make_unique<FinestraToolkit>();
    f->opzioni = opzioni;
    f->opzioni.noFrmConn = -1;
    f->Form_Load();
    f->show();
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f.get()))
        return nullptr;
    return f;
}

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
