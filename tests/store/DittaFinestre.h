#pragma once
// The firm of the store windows' tests: the suite's tables of the demo
// firm's schema and the store's, the rows a test gives, the demo's common
// menu database (expense types, VAT natures), and the help component on
// them; the program's module with its closing recorded instead of done;
// another workstation's statements on the firm.

#include "ModuloProgramma.h"

#include <QString>
#include <QStringList>

class ModuloRegistrato : public ModuloProgramma
{
public:
    QStringList chiamate;
    void FineProgramma(int modo) override { chiamate << QStringLiteral("FineProgramma %1").arg(modo); }
    void TornaAlMenu() override { chiamate << QStringLiteral("TornaAlMenu"); }
};

// Opens the firm `nomeDb` into gsConnDb and the menu database in `cartella`
// into gsConnDbMenu, from the demo's scripts in `demo`; false when the menu
// database cannot be made.
bool PreparaDittaFinestre(const QString &nomeDb, const QString &cartella, const QString &demo, const QString &righe);
// Closes both connections.
void ChiudiDittaFinestre();
// Runs `istruzioni` in turn on a connection of its own to `nomeDb`, as
// another workstation does while a window shows what it read.
void EseguiAltrove(const QString &nomeDb, const QStringList &istruzioni);
