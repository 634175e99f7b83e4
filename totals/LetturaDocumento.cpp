// Reading the document: the menu program's settings and the header row
// with its currency, payment and document type.
#include "scCalcPiedeFat.h"

#include "ErroreVb.h"
#include "NordaUtil.h"

// Copies the menu program's settings, then reads the header of year miAnno and number mlNumRif; it
// answers false, with one queued error, when there is none, and throws ErroreVb when the
// currency's decimals are Null or out of range.
bool scCalcPiedeFat::LetturaTestata()
{
    msFase = QStringLiteral("Lettura testata");
    const FonteDocumento::Impostazioni &impostazioni = mFonte->impostazioni();
    mbGesTaglie = impostazioni.gesTaglie;
    msContoVenDef = impostazioni.contoVenDef;
    mbGestVuoti = impostazioni.gestVuoti;
    obCassaPrevNoImpon = impostazioni.cassaPrevNoImpon;

    mTestata = mFonte->testata(miAnno, mlNumRif);
    if (!mTestata) {
        AccodaErrore(0, QStringLiteral("Non è stata trovata la testata del doc. ") + QString::number(mlNumRif)
                            + QStringLiteral(" ") + QString::number(miAnno));
        return false;
    }

    const RigaLetta &t = *mTestata;
    mbScoPagSuDett = si(t.testo(ColTestata::ScoPagSuDett));
    msRegimeMargine = t.testo(ColTestata::RegimeMargine);
    // Any value si() accepts becomes "S" and every other value "N", the form the later steps
    // compare with "S".
    msPrezziIvati = si(t.testo(ColTestata::PrezziIvati)) ? QStringLiteral("S") : QStringLiteral("N");
    if (t.nullo(ColTestata::NumDec))
        throw ErroreVb(94, QStringLiteral("Uso non valido di Null: decimali della moneta '%1' non trovati in Monete")
                               .arg(t.testo(ColTestata::Moneta)));
    // Decimals below 0 would round every amount to tens or hundreds.
    const long long decimali = t.intero(ColTestata::NumDec);
    // The upper bound keeps the cast to int lossless.
    if (decimali < 0 || decimali > 32767)
        throw ErroreVb(5, QStringLiteral("Decimali della moneta '%1' non validi: %2")
                              .arg(t.testo(ColTestata::Moneta))
                              .arg(decimali));
    miNumDec = int(decimali);
    msMoneta = t.testo(ColTestata::Moneta);
    msTipoEffetto = t.testo(ColTestata::TipoEffetto);
    odAbbuono = t.importo(ColTestata::Abbuono);
    odAcconto = t.importo(ColTestata::Acconto);
    osScontoPag = t.testo(ColTestata::ScontoPag).trimmed();
    // The chained payment discount as one percentage starting from zero, to six decimals: "10+5"
    // gives 10, then 100 − 90 × 95 / 100 = 14.5. A blank text leaves it zero.
    odScontoPag = osScontoPag.isEmpty() ? Importo() : Importo::da(CalcScontoEquiv(osScontoPag, nullptr, Decimale(), 6));
    return true;
}
