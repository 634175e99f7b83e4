#pragma once
// The procedures of the program's own module that the frame calls by name.
// The executable registers its module at start; the bodies the frame gives
// here are the frame's own routines, which a program may keep.

#include <QString>
#include <QVariant>

class ModuloProgramma
{
public:
    virtual ~ModuloProgramma() = default;

    // Opens or re-activates one of the program's windows by name. Without a
    // program, no name is known ("La form richiesta e' inesistente").
    virtual void ApriFormPrg(const QString &nome, bool nuovo, const QString &keySec, const QString &keyLancia,
                             const QString &keySecLancia, const QString &paramLancia);
    // The program's part of the start, after the database is open.
    virtual void ProseguiAvvio() {}
    // A command of the menu program: EseguiComandoMenu.
    virtual void EseguiComandoPrg(const QString &idMenu, const QString &keySec, const QString &comando,
                                  const QVariant &parametro, QVariant &ritorno);
    // Asks for the end of the program: RichiediChiusura.
    virtual void FineProgramma(int modo);
    // ChiudiProgramma.
    virtual bool ChiudiProgrammaPrg();
    // ChiudiCollegamenti.
    virtual void RilasciaRisorsePrg();
    // Releases the links, errors ignored, before the start stops.
    virtual void PreparaUscita(bool rilascia);
    // AttivaMenu.
    virtual void TornaAlMenu();
    // May adjust a decoding before the help component runs it: an omitted
    // filter-free SQL becomes 113 and an omitted further argument 1.
    virtual bool PrepDecodPrg(const QString &keyBase, const QString &campo, QVariant &valore, QVariant &soloDecod,
                              QVariant &sqlNoFiltro, QVariant &ulteriore, bool flag);
};

// The module of the running program (the frame's own bodies until one is
// registered). The module is not owned.
void RegistraModuloProgramma(ModuloProgramma *modulo);
ModuloProgramma &ModuloPrg();

// The hooks, by the names the frame calls them.
inline void ApriFormPrg(const QString &nome, bool nuovo, const QString &keySec, const QString &keyLancia,
                        const QString &keySecLancia, const QString &paramLancia)
{
    ModuloPrg().ApriFormPrg(nome, nuovo, keySec, keyLancia, keySecLancia, paramLancia);
}
inline void ProseguiAvvio() { ModuloPrg().ProseguiAvvio(); }
inline void FineProgramma(int modo) { ModuloPrg().FineProgramma(modo); }
inline bool ChiudiProgrammaPrg() { return ModuloPrg().ChiudiProgrammaPrg(); }
inline void RilasciaRisorsePrg() { ModuloPrg().RilasciaRisorsePrg(); }
inline void PreparaUscita(bool rilascia) { ModuloPrg().PreparaUscita(rilascia); }
inline void TornaAlMenu() { ModuloPrg().TornaAlMenu(); }
