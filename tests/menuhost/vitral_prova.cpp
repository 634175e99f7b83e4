// The program with the test windows added to the names it opens, for the
// tests that drive it through the stand-in menu host.
#include "FinestraProva.h"
#include "ModuloPrg.h"

int main(int argc, char *argv[])
{
    return EseguiProgramma(argc, argv, [] {
        RegistraFinestraPrg(QStringLiteral("frmProva"), [] { return new FinestraProva(QStringLiteral("frmProva")); });
    });
}
