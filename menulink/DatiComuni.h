#pragma once
// The suite's shared data object: created at start, handed to the help
// component (which may hand back another) and to the record and line
// components, which read the menu link and the set-up state from it.

#include "MenuClient.h"

#include <QObject>
#include <QPointer>

class DatiComuni : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The two set-up operations the program calls once its parameters are read.
    void Inizializza(bool pronto) { m_pronto = pronto; }
    void ImpostaMenuClient(MenuClient *menu) { m_menu = menu; }

    bool Pronto() const { return m_pronto; }
    MenuClient *ogMenuClient() const { return m_menu.data(); }

private:
    bool m_pronto = false;
    QPointer<MenuClient> m_menu;
};
