// Stamp duty: the stamp table, the document stamp and the stamps on the due
// dates.
#include "scCalcPiedeFat.h"

void scCalcPiedeFat::LetturaBolli()
{
    msFase = QStringLiteral("Lettura bolli");
    mbBolliPresenti = false;
}

void scCalcPiedeFat::preparaBolli()
{
    odTotBolli = Importo();
    odTotBolliScad = Decimale();
    mdSpeseScad = {Decimale(), Decimale()};
    obBolliEsenti = true;
}

void scCalcPiedeFat::CalcoloBolli()
{
    msFase = QStringLiteral("Calcolo Bolli");
}
