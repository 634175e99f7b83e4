#pragma once
// The program's own module: the windows the menu program can open by name,
// the program's part of the start, and the entry routine.

#include "ModuloProgramma.h"

#include <QString>
#include <QWidget>

#include <functional>

using FabbricaFinestra = std::function<QWidget *()>;

class ModuloVitral : public ModuloProgramma
{
public:
    // Opens or re-activates a window of the program by name (ignoring case
    // and blanks around it): the one instance of that window, created when
    // missing, through AttivaForm. Any other name, or none, shows "La form
    // richiesta e' inesistente" and ends the program.
    void ApriFormPrg(const QString &nome, bool nuovo, const QString &keySec, const QString &keyLancia,
                     const QString &keySecLancia, const QString &paramLancia) override;
    // Company parameters, then the place of the common menu database.
    void ProseguiAvvio() override;
};

// Adds a window that can be opened by name (the program's own windows are
// in the table of ModuloPrg.cpp; test programs add theirs here).
void RegistraFinestraPrg(const QString &nome, FabbricaFinestra fabbrica);

// The entry routine: the start with the program key "p-ts", then the path of
// the common menu database for the help component.
void Main();

// The application as the program runs it: its name, Qt's dialogs in
// Italian, the program's style, its windows placed on the screen; the
// program ends with its hidden main window.
void PreparaApplicazione();

// The executable's main: the application, the module, Main and the event
// loop, until the hidden main window is unloaded. `prima` runs just before
// the start (a test program registers its windows there).
int EseguiProgramma(int argc, char *argv[], const std::function<void()> &prima = {});
