#pragma once
// Answers a modal window that a step of a test is about to open: the action
// runs on the window of kind T once the window waits in its own event loop
// (the step may run pending events before it shows its window, and a
// dialog shows before it waits). A window that does not come within a
// minute fails the test and is hidden, so that the step returns: on a busy
// machine a window may well take seconds to come.

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

template <class T>
void AllaFinestraModale(QObject *contesto, std::function<void(T *)> azione)
{
    auto *attesa = new QTimer(contesto);
    auto scadenza = std::make_shared<QDeadlineTimer>(60000);
    QObject::connect(attesa, &QTimer::timeout, contesto, [contesto, attesa, scadenza, azione] {
        QPointer<T> finestra = qobject_cast<T *>(QApplication::activeModalWidget());
        if (finestra && finestra->isVisible()) {
            attesa->stop();
            attesa->deleteLater();
            QTimer::singleShot(50, contesto, [finestra, azione] {
                if (finestra)
                    azione(finestra);
            });
        } else if (scadenza->hasExpired()) {
            attesa->stop();
            attesa->deleteLater();
            if (QWidget *aperta = QApplication::activeModalWidget())
                aperta->hide();
            QFAIL("finestra modale attesa non aperta");
        }
    });
    attesa->start(10);
}
