#pragma once
// What the tests of the print-options dialog share: their surroundings
// (menu program, dialogs in test mode, the print tests' module, the
// printers), a dialog made afresh on the options, the entries of a list, and
// a print of the test list with the options chosen.

#include "FonteProva.h"
#include "FrmSceltaStam.h"
#include "MenuFinto.h"
#include "ModuloProgramma.h"
#include "RegistroDialoghi.h"
#include "SistemaStampanti.h"
#include "StampaLista.h"

#include <QComboBox>

#include <memory>

namespace SupportoScelta {

// An in-process menu program (the result, owned by `test`), dialogs in test
// mode, the test's module and printers.
inline MenuFinto *Prepara(QObject *test, ModuloProgramma &modulo, SistemaStampanti &sistema)
{
    auto *menu = new MenuFinto(test);
    goMenuClient = menu;
    RegistroDialoghi::istanza().attiva();
    RegistraModuloProgramma(&modulo);
    ImpostaSistemaStampanti(&sistema);
    return menu;
}

inline void Chiudi(std::unique_ptr<FrmSceltaStam> &dialogo)
{
    dialogo.reset();
    ImpostaSistemaStampanti(nullptr);
    RegistraModuloProgramma(nullptr);
}

// A new dialog in `dialogo`, loaded and filled from `opzioni`.
inline FrmSceltaStam &Apri(std::unique_ptr<FrmSceltaStam> &dialogo, OpzioniStampa &opzioni)
{
    dialogo = std::make_unique<FrmSceltaStam>();
    dialogo->Carica();
    dialogo->setOgOpzSta(&opzioni);
    dialogo->VisDecodOk();
    return *dialogo;
}

inline QStringList Voci(const QComboBox *lista)
{
    QStringList voci;
    for (int i = 0; i < lista->count(); ++i)
        voci.append(lista->itemText(i));
    return voci;
}

// The test list of `righe` documents printed with the options, in portrait
// with the visible columns.
inline void StampaProva(int righe, OpzioniStampa &opzioni)
{
    FonteProva fonte(righe);
    StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
    stampa.ogSta()->ogOpzSta = &opzioni;
    QFont font(QStringLiteral("Arial"), 10);
    stampa.AvviaStampa(font, 1, QStringLiteral("V"));
}

} // namespace SupportoScelta
