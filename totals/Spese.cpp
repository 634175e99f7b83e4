// The document's expenses and the VAT-inclusive expense values.
#include "scCalcPiedeFat.h"

#include "NordaUtil.h"

void scCalcPiedeFat::LetturaSpese()
{
    msFase = QStringLiteral("Lettura Spese");
    CalcIva(msPrezziIvati, miNumDec);
}

void scCalcPiedeFat::CalcIvSpese(int piNumDec)
{
    const auto ivato = [&](Importo valore, const scIva &iva) {
        return iva.obIvaEsente ? valore : valore + Importo::da(CalcImposta(valore, iva.odAliquota, piNumDec));
    };
    for (scIva &iva : ogIve->ocCollIva) {
        iva.odSValIvSpese = ivato(iva.odSValSpese, iva);
        iva.odSValIvSpesePerSco = ivato(iva.odSValSpesePerSco, iva);
        for (scControP &cp : iva.ocCollControPte) {
            cp.odSValIvSpese = ivato(cp.odSValSpese, iva);
            cp.odSValIvSpesePerSco = ivato(cp.odSValSpesePerSco, iva);
            if (cp.obCdcCompEsiste(QString(), QString())) {
                scControPCDCComp &voce = cp.ogCdcComp(QString(), QString());
                voce.odSValIvSpese = ivato(voce.odSValSpese, iva);
                voce.odSValIvSpesePerSco = ivato(voce.odSValSpesePerSco, iva);
            }
        }
    }
}
