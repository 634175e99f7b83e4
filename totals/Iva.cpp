// The VAT of the summary: taxable amount, VAT and total per VAT code, per
// cost-centre entry and per account. The code is authoritative: whatever the
// accounts' rounding leaves over is put on the code's last account and on
// one entry of it.
#include "scCalcPiedeFat.h"

#include "Globali.h"
#include "NordaUtil.h"
#include "UtilForm.h"

namespace {

// Taxable amount, VAT and total of one node from its own collected amounts,
// with the rate and exemption of its VAT code.
void calcolaNodo(ImportiComuni &n, const scIva &codice, bool prezziIvati, int decimali)
{
    const Importo g = n.odSVal + n.odSValOmaggio + n.odSValOmaggioT + (n.odSValPerSco - n.odScoPagam)
                      + (n.odSValOmaggioPerSco - n.odScoPagamOmaggio);
    const Importo e = n.odSValSpese + (n.odSValSpesePerSco - n.odScoPagamSpese);
    const Importo eIv = n.odSValIvSpese + (n.odSValIvSpesePerSco - n.odScoPagamSpese);
    const Importo aliquota = codice.odAliquota;
    if (codice.obIvaEsente) {
        n.odImpon = g + e;
        n.odImpos = Importo();
        n.odTotImpoImpos = n.odImpon;
        n.odImpOmaggioT = n.odSValOmaggioT;
        n.odIvaOmaggioT = Importo();
    } else if (!prezziIvati) {
        n.odImpon = g + e;
        n.odImpos = Importo::da(CalcImposta(n.odImpon, aliquota, decimali));
        n.odTotImpoImpos = n.odImpon + n.odImpos;
        n.odIvaOmaggioT = Importo::da(CalcImposta(n.odSValOmaggioT, aliquota, decimali));
        n.odImpOmaggioT = n.odSValOmaggioT;
    } else {
        n.odTotImpoImpos = g + eIv;
        n.odImpon = Importo::da(ScorporaIva(n.odTotImpoImpos, aliquota, decimali));
        n.odImpos = n.odTotImpoImpos - n.odImpon;
        n.odImpOmaggioT = Importo::da(ScorporaIva(n.odSValOmaggioT, aliquota, decimali));
        n.odIvaOmaggioT = n.odSValOmaggioT - n.odImpOmaggioT;
    }
}

} // namespace

void scCalcPiedeFat::CalcIva(const QString &psPrezziIvati, int piNumDec)
{
    msFase = QStringLiteral("Calcolo IVA");
    odTotIva = Importo();
    if (!ogIve)
        ogIve = std::make_shared<scIve>();
    const bool ivati = si(psPrezziIvati);
    const auto somma = [&](Importo a, Importo b) {
        return Importo::da(goUtil.Arrotonda(Decimale(a + b), QStringLiteral("A"), 1, -piNumDec));
    };

    for (scIva &iva : ogIve->ocCollIva) {
        iva.obForzato = false;
        calcolaNodo(iva, iva, ivati, piNumDec);
        if (!iva.obIvaEsente) {
            if (ivati && ConfrontaValori(CalcImposta(iva.odImpon, iva.odAliquota, piNumDec), iva.odImpos, -8) != 0)
                iva.obForzato = true;
            odTotIva += iva.odImpos;
        }
        iva.odBaseScoPagam = iva.odSValPerSco + iva.odSValOmaggioPerSco
                             + (ivati ? iva.odSValIvSpesePerSco : iva.odSValSpesePerSco);
        iva.odTotScoPagam = iva.odScoPagam + iva.odScoPagamOmaggio + iva.odScoPagamSpese;

        // Entries and accounts; each account's running totals are rounded
        // after every addition.
        Importo si, sv, siPrima, svPrima;
        scControP *ultimo = nullptr;
        for (scControP &cp : iva.ocCollControPte) {
            Importo ti, tv, tt, tgv, tgi;
            for (scControPCDCComp &voce : cp.ocCdcCompetenza) {
                calcolaNodo(voce, iva, ivati, piNumDec);
                ti = somma(ti, voce.odImpon);
                tv = somma(tv, voce.odImpos);
                tt = somma(tt, voce.odTotImpoImpos);
                tgv = somma(tgv, voce.odIvaOmaggioT);
                tgi = somma(tgi, voce.odImpOmaggioT);
            }
            cp.odImpon = ti;
            cp.odImpos = tv;
            cp.odTotImpoImpos = tt;
            cp.odImpOmaggioT = tgi;
            cp.odIvaOmaggioT = tgv;
            siPrima = si;
            svPrima = sv;
            ultimo = &cp;
            si += cp.odImpon;
            sv += cp.odImpos;
        }
        if (!ultimo)
            continue;

        // The remainder goes on the last account and on its first entry
        // that stays at or above zero (else on its first entry).
        Importo di = si - iva.odImpon;
        Importo dv = sv - iva.odImpos;
        if (!di.zero())
            iva.odCP(ultimo->osConto, true, QString(), QString(), &ImportiComuni::odImpon, iva.odImpon - siPrima);
        if (!dv.zero())
            iva.odCP(ultimo->osConto, true, QString(), QString(), &ImportiComuni::odImpos, iva.odImpos - svPrima);
        if (di.zero() && dv.zero())
            continue;
        scControPCDCComp *destinataria = nullptr;
        for (scControPCDCComp &voce : iva.ogControp(ultimo->osConto).ocCdcCompetenza) {
            if (ConfrontaValori(Decimale(voce.odImpon - di), Decimale(), -8) != -1
                && ConfrontaValori(Decimale(voce.odImpos - dv), Decimale(), -8) != -1) {
                destinataria = &voce;
                break;
            }
        }
        if (!destinataria)
            destinataria = &*iva.ogControp(ultimo->osConto).ocCdcCompetenza.begin();
        destinataria->odImpon -= di;
        destinataria->odImpos -= dv;
    }
}
