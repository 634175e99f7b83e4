// The document totals from the VAT summary, and the amount to pay.
#include "scCalcPiedeFat.h"

#include "NordaUtil.h"
#include "Testo.h"

void scCalcPiedeFat::CalcoloTotali()
{
    msFase = QStringLiteral("Calcolo totali");
    odTotMerce = odTotEsente = odTotEsenteAppBol = odTotImponibile = odTotImpOmaggi = Importo();
    oiNumSconti = 0;
    for (const scIva &iva : ogIve->ocCollIva)
        oiNumSconti = std::max(oiNumSconti, iva.oiNumSconti());
    // Index 0 is unused, so the list holds one slot per discount plus one.
    mdMerceSco = QList<Decimale>(oiNumSconti + 1);

    const bool ivati = msPrezziIvati == u"S";
    for (const scIva &iva : ogIve->ocCollIva) {
        // With VAT-inclusive prices every goods value is taken net of VAT.
        const auto netto = [&](const Decimale &v) { return ivati ? ScorporaIva(v, iva.odAliquota, miNumDec) : v; };
        odTotMerce += Importo::da(netto(iva.odMerce));
        const int m = iva.oiNumSconti();
        for (int i = 1; i <= oiNumSconti; ++i)
            mdMerceSco[i] += netto(iva.odMerceSco(i <= m ? i : m));

        const Importo omaggi =
            Importo::da(netto(iva.odSValOmaggio + (iva.odSValOmaggioPerSco - iva.odScoPagamOmaggio)));
        odTotOmaggi += omaggi + iva.odImpOmaggioT + iva.odIvaOmaggioT;
        odTotOmaggiNoIva += omaggi + iva.odImpOmaggioT;
        if (iva.obIvaEsente) {
            odTotEsente += iva.odImpon;
            if (!UgualeTesto(iva.osApplBolloEse, QStringLiteral("N")))
                odTotEsenteAppBol += iva.odImpon;
            odTotIva += iva.odImpos;
        } else {
            odTotImpOmaggi += omaggi;
            odTotImponibile += iva.odImpon;
        }
    }
    // The invoice total does not subtract gifts; ParteFinale takes them off the amount to pay.
    odTotFattura = odTotImponibile + odTotIva + odTotEsente;
    preparaBolli();
}

void scCalcPiedeFat::ParteFinale()
{
    msFase = QStringLiteral("Parte finale");
    // Social-security contributions are deducted only when they are not part of the taxable
    // amount.
    odTotPagare = odTotFattura - odAbbuono - odAcconto - odTotOmaggi - odRitAcc;
    if (obCassaPrevNoImpon)
        odTotPagare -= ouTotCassaPrev;
}
