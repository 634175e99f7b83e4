#pragma once
// The events of a control array (txt_1, txt_2, ...) handed to the window's
// handlers with the element's index, as the suite's windows had them:
// GotFocus, LostFocus and KeyUp(index, key code, shift state). Only moves
// of the focus inside the window count: a window that opens over it (a
// lookup, a message box) does not make a field lose its focus, nor gain it
// again when it closes; the field that has the focus as the window first
// shows gains it.

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

class EventiCampo : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    std::function<void(int)> GotFocus;
    std::function<void(int)> LostFocus;
    std::function<void(int, int, int)> KeyUp;

    // The field's index is the one of its name ("txt_3": 3).
    void Collega(QWidget *campo);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QPointer<QWidget> m_conFuoco; // the field whose GotFocus ran last
};
