// Spreading the expenses whose VAT follows the goods: their amounts move
// from the spreading code onto the document's taxable VAT codes in
// proportion to each code's taxable amount, or all onto the first code when
// every code is exempt; then the payment discount and the VAT again.
#include "scCalcPiedeFat.h"

#include "Globali.h"
#include "NordaUtil.h"
#include "Testo.h"

namespace {

bool reale(const scIva &iva)
{
    return !UgualeTesto(iva.osIva, scCalcPiedeFat::CodiceDaRipartire);
}

} // namespace

bool scCalcPiedeFat::assegnaIncidenze(Importo totale, bool soloPositivi)
{
    // Incidences in percent, three decimals; the last code that takes one
    // takes what the others leave of 100.
    Decimale somma, prima;
    scIva *ultimo = nullptr;
    bool proporzioni = true;
    for (scIva &iva : ogIve->ocCollIva) {
        if (!reale(iva) || iva.obIvaEsente)
            continue;
        if (soloPositivi && iva.odImpon <= Importo()) {
            iva.odIncid = Importo();
            continue;
        }
        iva.odIncid = Importo::da(goUtil.Arrotonda(
            goUtil.Dividi(Decimale(iva.odImpon) * Decimale(100), Decimale(totale)), QStringLiteral("A"), 1, -3));
        proporzioni = proporzioni && iva.odIncid >= Importo() && iva.odIncid <= Importo::da(Decimale(100));
        prima = somma;
        somma += Decimale(iva.odIncid);
        ultimo = &iva;
    }
    if (!ultimo) {
        // No code has a positive taxable amount: the last taxable code
        // takes the whole.
        for (scIva &iva : ogIve->ocCollIva)
            if (reale(iva) && !iva.obIvaEsente)
                ultimo = &iva;
    }
    if (Decimale(100) - somma >= Decimale::daTesto(QStringLiteral("0.0001")))
        ultimo->odIncid = Importo::da(Decimale(100) - prima);
    return proporzioni;
}

void scCalcPiedeFat::RipartizioneIvaSpese()
{
    msFase = QStringLiteral("Ripartizione IVA spese");
    obFattEsente = true;
    QString primo;
    Importo totaleImpon;
    for (const scIva &iva : ogIve->ocCollIva) {
        if (!reale(iva))
            continue;
        if (!iva.obIvaEsente)
            obFattEsente = false;
        if (primo.isEmpty())
            primo = iva.osIva;
        totaleImpon += iva.odImpon;
    }
    if (!ogIve->obEsiste(CodiceDaRipartire))
        return;

    const scIva &daRipartire = ogIve->ogIva(CodiceDaRipartire);
    const bool ivati = msPrezziIvati == u"S";
    if (obFattEsente)
        ripartisciSuEsente(daRipartire, primo, ivati);
    else
        ripartisciInProporzione(daRipartire, totaleImpon, ivati);

    ogIve->ocCollIva.Remove(CodiceDaRipartire);
    CalcScontoPag(msPrezziIvati, miNumDec);
    CalcIva(msPrezziIvati, miNumDec);
}

void scCalcPiedeFat::ripartisciSuEsente(const scIva &daRipartire, const QString &primo, bool ivati)
{
    scIva &f = ogIve->ogIva(primo);
    const Importo s = arrotonda(daRipartire.odSValSpese);
    const Importo s2 = arrotonda(daRipartire.odSValSpesePerSco);
    if (!ivati) {
        f.odSpeseRipart += s + s2;
    } else {
        f.odSpeseRipart += daRipartire.odSValIvSpese;
        // The exempt code's taxable amount is built from the expense values
        // without VAT: the spread amounts go there too, or they would be
        // lost from the document's total.
        f.odSValIvSpese += s;
        f.odSValIvSpesePerSco += s2;
    }
    f.odSValSpese += s;
    f.odSValSpesePerSco += s2;
    for (const scControP &cp : daRipartire.ocCollControPte)
        creaConto(primo, cp.osConto, QString(), QString());
}

void scCalcPiedeFat::ripartisciInProporzione(const scIva &daRipartire, Importo totaleImpon, bool ivati)
{
    // With VAT-inclusive prices the shares go to the values without VAT
    // too, as an expense of the code's own does: the VAT-inclusive values
    // are worked out again from them when a pension-fund contribution comes
    // (CalcIvSpese), and the payment discount looks at them.
    const QList<MembroComune> membri =
        ivati ? QList<MembroComune>{&ImportiComuni::odSValIvSpese, &ImportiComuni::odSValIvSpesePerSco,
                                    &ImportiComuni::odSValSpese, &ImportiComuni::odSValSpesePerSco}
              : QList<MembroComune>{&ImportiComuni::odSValSpese, &ImportiComuni::odSValSpesePerSco};
    // Taxable amounts of opposite signs give no shares: one code would
    // take more than the whole and another less than nothing, so the
    // document would charge the expenses many times over. Then only the
    // codes with a positive taxable amount share them, and the parts
    // still add up to the whole.
    if (!assegnaIncidenze(totaleImpon, false)) {
        Importo positivi;
        for (const scIva &iva : ogIve->ocCollIva)
            if (reale(iva) && !iva.obIvaEsente && iva.odImpon > Importo())
                positivi += iva.odImpon;
        assegnaIncidenze(positivi, true);
    }

    for (scIva &iva : ogIve->ocCollIva) {
        if (!reale(iva) || iva.odIncid <= Importo())
            continue;
        // The share: the four-decimal product by the incidence, over 100.
        const auto quota = [&](Importo x) { return arrotonda(Decimale(x * iva.odIncid) / Decimale(100)); };
        if (!ivati) {
            const Importo s = quota(daRipartire.odSValSpese);
            const Importo s2 = quota(daRipartire.odSValSpesePerSco);
            iva.odSValSpese += s;
            iva.odSValSpesePerSco += s2;
            iva.odSpeseRipart += s + s2;
        } else {
            const auto conIva = [&](Importo s) {
                return iva.obIvaEsente ? s : s + Importo::da(CalcImposta(s, iva.odAliquota, miNumDec));
            };
            const Importo s = quota(daRipartire.odSValIvSpese);
            iva.odSpeseRipart += s;
            iva.odSValIvSpese += conIva(s);
            iva.odSValSpese += s;
            const Importo netto2 = quota(daRipartire.odSValIvSpesePerSco);
            const Importo s2 = conIva(netto2);
            iva.odSValIvSpesePerSco += s2;
            iva.odSValSpesePerSco += netto2;
            iva.odSpeseRipart += s2;
        }
        for (const scControP &cp : daRipartire.ocCollControPte) {
            const QString &a = cp.osConto;
            creaConto(iva.osIva, a, QString(), QString());
            for (MembroComune m : membri) {
                for (const bool livelloConto : {true, false}) {
                    const Importo aggiunta = quota(daRipartire.odCP(a, livelloConto, QString(), QString(), m));
                    iva.odCP(a, livelloConto, QString(), QString(), m,
                             iva.odCP(a, livelloConto, QString(), QString(), m) + aggiunta);
                }
            }
        }
    }
}
