#pragma once
// What the toolkit tests share: the test window loaded, shown and active,
// and the focus put on a control (TastieraProva.h).

#include "FinestraToolkit.h"
#include "FrmConn.h"
#include "TastieraProva.h"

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
