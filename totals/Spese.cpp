// The document's expenses: each row's amount by its kind, posted into the
// VAT summary, the expense total and the keyed amounts; then the payment
// discount and the VAT. Also the VAT-inclusive expense values and the
// payment discount itself.
#include "scCalcPiedeFat.h"

#include "Globali.h"
#include "NordaUtil.h"
#include "Testo.h"
#include "UtilForm.h"

// Expenses whose VAT charge is "R" collect under this key in the VAT summary until they are
// spread. LetturaSpese tests for it to decide whether the payment discount is computed here.
const QString scCalcPiedeFat::CodiceDaRipartire = QStringLiteral("~§~Ç");

// The order matters. CalcIvSpese must fill the VAT-inclusive expense values before CalcScontoPag,
// which takes its base from them when prices include VAT. CalcIva comes last, after the discount
// is known.
void scCalcPiedeFat::LetturaSpese()
{
    msFase = QStringLiteral("Lettura Spese");
    // The flag is reset so that it reflects only this document's rows.
    mbCassaPrevPresente = false;
    mSpese.clear();
    // With no expense table named, no rows are read, but the discount and VAT steps still run on
    // the goods already posted.
    if (!goUtil.EVuoto(osTabSpese, SqlTesto)) {
        mSpese = mFonte->spese(miAnno, mlNumRif);
        for (const RigaLetta &r : std::as_const(mSpese)) {
            // This is set even though rigaSpesa then skips the same row, so a social-security row
            // raises the flag without posting any amount.
            if (si(r.testo(ColSpesa::CassaPrev)))
                mbCassaPrevPresente = true;
            rigaSpesa(r);
        }
    }
    if (msPrezziIvati == u"S")
        CalcIvSpese(miNumDec);
    // Expenses still to be spread leave the payment discount to the spreading.
    if (!ogIve->obEsiste(CodiceDaRipartire))
        CalcScontoPag(msPrezziIvati, miNumDec);
    CalcIva(msPrezziIvati, miNumDec);
}

// The account key is the three parts joined with no separator.
QString scCalcPiedeFat::contoSpesa(const RigaLetta &riga)
{
    return riga.testo(ColSpesa::SpGruppo) + riga.testo(ColSpesa::SpMastro) + riga.testo(ColSpesa::SpConto);
}

QString scCalcPiedeFat::codiceSpesa(const RigaLetta &riga, DatiIva &dati)
{
    // "R" rows get blank VAT data apart from the description and the stamp flag. They skip
    // leggiDatiIva, so a Null rate never raises error 94 for them.
    if (UgualeTesto(riga.testo(ColSpesa::SpAddebitoIva), QStringLiteral("R"))) {
        dati = DatiIva();
        dati.descrizione = dati.descrLunga = QStringLiteral("Da ripartire");
        dati.applBolloEse = riga.testo(int(ColSpesa::PrimaIva) + ColIva::ApplBolloEse);
        return CodiceDaRipartire;
    }
    const QString codice = riga.testo(ColSpesa::Iva);
    dati = leggiDatiIva(riga, ColSpesa::PrimaIva, codice);
    return codice;
}

bool scCalcPiedeFat::nellaFascia(Importo base, Importo minimo, Importo massimo)
{
    // With both limits the band min..max; with a minimum alone a goods total
    // up to it; with a maximum alone a goods total from it on.
    const Decimale b(base), mi(minimo), ma(massimo);
    if (massimo > Importo() && minimo > Importo())
        return ConfrontaValori(b, mi, -8) != -1 && ConfrontaValori(b, ma, -8) != 1;
    if (minimo > Importo())
        return ConfrontaValori(b, mi, -8) != 1;
    if (massimo > Importo())
        return ConfrontaValori(b, ma, -8) != -1;
    return true;
}

Importo scCalcPiedeFat::limita(Importo importo, Importo minimo, Importo massimo)
{
    // A minimum above the maximum wins.
    if (massimo > Importo() && importo > massimo)
        importo = massimo;
    if (minimo > Importo() && importo < minimo)
        importo = minimo;
    return importo;
}

void scCalcPiedeFat::sommaSpesa(const QString &rifStampa, Importo importo)
{
    if (!ogSpese->obChiaveEsiste(rifStampa))
        ogSpese->ovValore(rifStampa, Importo());
    ogSpese->ovValore(rifStampa, ogSpese->ovValore(rifStampa) + importo);
    odTotSpese += importo;
}

void scCalcPiedeFat::rigaSpesa(const RigaLetta &riga)
{
    using C = ColSpesa;
    // A row is skipped when withholding is being calculated and the row is not subject to it, and
    // any social-security row is skipped.
    if (!(si(riga.testo(C::SoggRitAcc)) || !mbCalcRitAcc) || si(riga.testo(C::CassaPrev)))
        return;
    // "T" rows never post an amount. They only supply stamp data, and only when the effect type is
    // "3".
    if (UgualeTesto(riga.testo(C::TipoAddebito), QStringLiteral("T"))) {
        if (msTipoEffetto == u"3")
            rigaBolliTratte(riga);
        return;
    }

    const QString conto = contoSpesa(riga);
    const QString rifStampa = riga.testo(C::SpRifStampa);
    DatiIva dati;
    const QString codice = codiceSpesa(riga, dati);

    const QString tipo = riga.testo(C::SpTipoAddebito);
    const Importo massimo = arrotonda(riga.decimale(C::ImportoMax));
    const Importo minimo = arrotonda(riga.decimale(C::ImportoMin));
    // The row number as text keys the percentage amounts.
    const QString chiave = QString::number(riga.intero(C::Riga));
    Importo importo;
    // For "P", 2 percent of a goods base of 1000 gives 20, which is then rounded and limited. For
    // "S", the header's weight is multiplied by the row's amount. Other kinds take the fixed
    // amount only within the band; outside it the amount stays zero but is still posted below.
    if (UgualeTesto(tipo, QStringLiteral("P")) || UgualeTesto(tipo, QStringLiteral("S"))) {
        const Decimale base = UgualeTesto(tipo, QStringLiteral("P"))
                                  ? Decimale(muBaseMerce) * riga.decimale(C::Percentuale) / Decimale(100)
                                  : mTestata->decimale(ColTestata::Peso) * riga.decimale(C::Importo);
        importo = limita(arrotonda(base), minimo, massimo);
        ogSpesePerc->ovValore(chiave, importo);
    } else if (nellaFascia(muBaseMerce, minimo, massimo)) {
        importo = arrotonda(riga.decimale(C::Importo));
    }

    // The code and its account must exist before posta looks them up.
    creaCodice(codice, dati);
    creaConto(codice, conto, QString(), QString());
    // When the discount is applied on the detail, the amount is discounted here and posted as
    // plain expense. Otherwise it goes to the "PerSco" members, from which CalcScontoPag later
    // derives the discount.
    const bool sconto = si(riga.testo(C::SpSoggScontoPagam)) && !odScontoPag.zero();
    if (sconto && mbScoPagSuDett)
        importo = Importo::da(ApplicaSconto(importo, odScontoPag, miNumDec, true));
    posta(codice, conto, QString(), QString(),
          sconto && !mbScoPagSuDett ? &ImportiComuni::odSValSpesePerSco : &ImportiComuni::odSValSpese, importo);
    // The print reference and the expense total receive the amount as posted, already discounted
    // when the discount is on the detail.
    sommaSpesa(rifStampa, importo);
}

// A row of kind "T" with payment by bills supplies the data of the stamps on
// the bills, in place of the stamp table's.
void scCalcPiedeFat::rigaBolliTratte(const RigaLetta &riga)
{
    using C = ColSpesa;
    mbBolliPresenti = true;
    mbSpesaTratte = true;
    msCodIvaBolli = riga.testo(C::Iva);
    osGruppoBol = riga.testo(C::SpGruppo);
    osMastroBol = riga.testo(C::SpMastro);
    osContoBol = riga.testo(C::SpConto);
    msContoBolli = osGruppoBol + osMastroBol + osContoBol;
    // The stamp data reuse expense columns: the amount column gives the rounding step and the
    // discount flag gives the rounding mode.
    muPercBolloTratte = riga.importo(C::Percentuale);
    muArrotBolli = riga.importo(C::SpImportoLire);
    msModoArrotTratte = riga.testo(C::SpSoggScontoPagam);
    if (UgualeTesto(msModoArrotTratte, QStringLiteral("N")))
        msModoArrotTratte = QStringLiteral("5");
    mdMinBolloTratte = riga.decimale(C::SpImportoMin);
    mdMaxBolloTratte = riga.decimale(C::SpImportoMax);
}

void scCalcPiedeFat::CalcIvSpese(int piNumDec)
{
    // Exempt codes keep the net value. Each level adds VAT on its own net value and is rounded by
    // itself, so accounts may not sum exactly to their code.
    const auto ivato = [&](Importo valore, const scIva &iva) {
        return iva.obIvaEsente ? valore : valore + Importo::da(CalcImposta(valore, iva.odAliquota, piNumDec));
    };
    for (scIva &iva : ogIve->ocCollIva) {
        iva.odSValIvSpese = ivato(iva.odSValSpese, iva);
        iva.odSValIvSpesePerSco = ivato(iva.odSValSpesePerSco, iva);
        for (scControP &cp : iva.ocCollControPte) {
            cp.odSValIvSpese = ivato(cp.odSValSpese, iva);
            cp.odSValIvSpesePerSco = ivato(cp.odSValSpesePerSco, iva);
            // Only the entry with an empty cost centre and period is updated, the one that posta
            // fills for expenses.
            if (cp.obCdcCompEsiste(QString(), QString())) {
                scControPCDCComp &voce = cp.ogCdcComp(QString(), QString());
                voce.odSValIvSpese = ivato(voce.odSValSpese, iva);
                voce.odSValIvSpesePerSco = ivato(voce.odSValSpesePerSco, iva);
            }
        }
    }
}

// The payment discount on the amounts subject to it, at each code, account
// and entry, each rounded on its own.
void scCalcPiedeFat::CalcScontoPag(const QString &psPrezziIvati, int piNumDec)
{
    // The flag is cleared before the early return, so a run with no discount, or with the discount
    // applied on the detail, reports none.
    obApplScontoPag = false;
    if (odScontoPag.zero() || mbScoPagSuDett)
        return;
    msFase = QStringLiteral("Calcolo sconto pagamento");
    // The discount is what ApplicaSconto takes off: a base reduced from 100 to 90 yields 10.
    const auto sconto = [&](Importo base) {
        return base - Importo::da(ApplicaSconto(base, odScontoPag, piNumDec, true));
    };
    const MembroComune baseSpese =
        si(psPrezziIvati) ? &ImportiComuni::odSValIvSpesePerSco : &ImportiComuni::odSValSpesePerSco;
    for (scIva &iva : ogIve->ocCollIva) {
        // The test looks at the code's goods base alone.
        if (iva.odSValPerSco > Importo()) {
            obApplScontoPag = true;
            const auto merci = [&](ImportiComuni &n) {
                n.odScoPagam = sconto(n.odSValPerSco);
                n.odScoPagamOmaggio = sconto(n.odSValOmaggioPerSco);
            };
            merci(iva);
            for (scControP &cp : iva.ocCollControPte) {
                merci(cp);
                // Goods discounts reach every entry of each account, whereas expense discounts
                // reach only the empty entry.
                for (scControPCDCComp &voce : cp.ocCdcCompetenza)
                    merci(voce);
            }
        }
        // The test uses the net base even when the discount is computed on the VAT-inclusive one.
        if (iva.odSValSpesePerSco > Importo()) {
            obApplScontoPag = true;
            iva.odScoPagamSpese = sconto(iva.*baseSpese);
            for (scControP &cp : iva.ocCollControPte) {
                cp.odScoPagamSpese = sconto(cp.*baseSpese);
                if (cp.obCdcCompEsiste(QString(), QString())) {
                    scControPCDCComp &voce = cp.ogCdcComp(QString(), QString());
                    voce.odScoPagamSpese = sconto(voce.*baseSpese);
                }
            }
        }
    }
}
