#include "NordaUtilPrg.h"

#include "Globali.h"
#include "ModuloProgramma.h"

scNordaUtilPrg::scNordaUtilPrg() : ogNordaAiuti(new NordaAiuto(this)), mgNordaAiuto(ogNordaAiuti)
{
    connect(ogNordaAiuto(), &NordaAiuto::ClsMainMenuFrm, this, [] { TornaAlMenu(); });
    connect(ogNordaAiuto(), &NordaAiuto::ClsPrepDecod, this,
            [](const QString &, const QString &keyBase, const QString &campo, QVariant *valore, QVariant *soloDecod,
               QVariant *sqlNoFiltro, QVariant *ritorno) {
                QVariant ulteriore;
                *ritorno = ModuloPrg().PrepDecodPrg(keyBase, campo, *valore, *soloDecod, *sqlNoFiltro, ulteriore, false);
            });
    connect(ogNordaAiuto(), &NordaAiuto::LanciaKeyPrim, this, [](const QString &k) { gsKeyPrgPrim = k; });
    connect(ogNordaAiuto(), &NordaAiuto::LanciaKeySec, this, [](const QString &k) { gsKeyPrgSec = k; });
}

scNordaUtilPrg &NordaUtilPrg()
{
    static auto *holder = new scNordaUtilPrg;
    return *holder;
}

DatiComuni &DatiComuniPrg()
{
    if (!goDatiComuni)
        goDatiComuni = new DatiComuni;
    return *goDatiComuni;
}
