/*
 * Holds the registered program module and gives the frame's default bodies, most of which forward
 * to the frame routine of the matching name. ModuloPrg returns the registered module. When none is
 * set, it returns a static instance built on first use that runs these defaults.
 */
#include "ModuloProgramma.h"

#include "Chiusura.h"
#include "ComandiMenu.h"
#include "ProtocolloForm.h"

namespace {

ModuloProgramma *&registrato()
{
    // A function-local static, so the pointer is null before any registration whatever the order
    // of static initialisation across files.
    static ModuloProgramma *m = nullptr;
    return m;
}

} // namespace

void RegistraModuloProgramma(ModuloProgramma *modulo)
{
    // Passing null brings back the frame's default bodies.
    registrato() = modulo;
}

ModuloProgramma &ModuloPrg()
{
    static ModuloProgramma frame;
    return registrato() ? *registrato() : frame;
}

void ModuloProgramma::ApriFormPrg(const QString &, bool, const QString &, const QString &, const QString &,
                                  const QString &)
{
    QString messaggio = QStringLiteral("La form richiesta e' inesistente");
    MessaggioEChiudi(messaggio, {}, true);
}

void ModuloProgramma::EseguiComandoPrg(const QString &idMenu, const QString &keySec, const QString &comando,
                                       const QVariant &parametro, QVariant &ritorno)
{
    EseguiComandoMenu(idMenu, keySec, comando, parametro, ritorno);
}

void ModuloProgramma::FineProgramma(int modo)
{
    RichiediChiusura(modo);
}

bool ModuloProgramma::ChiudiProgrammaPrg()
{
    return ChiudiProgramma();
}

void ModuloProgramma::RilasciaRisorsePrg()
{
    ChiudiCollegamenti();
}

void ModuloProgramma::PreparaUscita(bool rilascia)
{
    if (!rilascia)
        return;
    // Any exception from the release is swallowed, including one from an override, so the exit
    // path goes on.
    try {
        RilasciaRisorsePrg();
    } catch (...) {
        // Releasing never fails: what cannot be released is left alone.
    }
}

void ModuloProgramma::TornaAlMenu()
{
    AttivaMenu();
}

bool ModuloProgramma::PrepDecodPrg(const QString &, const QString &, QVariant &, QVariant &, QVariant &sqlNoFiltro,
                                   QVariant &ulteriore, bool)
{
    // Only invalid (omitted) arguments are filled; a value passed in is kept, so a caller's 0
    // stays 0.
    if (!sqlNoFiltro.isValid())
        sqlNoFiltro = QVariant::fromValue<qint32>(113);
    if (!ulteriore.isValid())
        ulteriore = 1;
    return true;
}
