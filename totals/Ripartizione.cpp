// Spreading the expenses whose VAT follows the goods over the VAT codes.
#include "scCalcPiedeFat.h"

void scCalcPiedeFat::RipartizioneIvaSpese()
{
    msFase = QStringLiteral("Ripartizione IVA spese");
}
