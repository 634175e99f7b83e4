// Withholding tax, computed on a second calculation restricted to the rows
// subject to it, and the pension-fund contribution, an expense row of its own.
#include "scCalcPiedeFat.h"

#include "Globali.h"
#include "MsgCom.h"
#include "NordaUtil.h"
#include "Testo.h"
#include "UtilForm.h"

void scCalcPiedeFat::CalcolaRitenuta(const Decimale &pdPercRitAcc)
{
    // A negative percentage takes the header's.
    const Decimale p = pdPercRitAcc >= Decimale() ? pdPercRitAcc : mTestata->decimale(ColTestata::PercRitAcc);
    msFase = QStringLiteral("Calcola ritenuta d'acconto");
    const bool dovuta = ConfrontaValori(p, Decimale(), -8) == 1;
    if (dovuta)
        CalcRitAcc(p, miNumDec);
    else
        odRitAcc = odTotImpRitAcc = odTotImpRitAccEff = Importo();

    ouPercCassaPrev = ouTotCassaPrev = Importo();
    // The expenses were read just before: without a pension-fund row there
    // is nothing to add.
    if (goUtil.EVuoto(osTabSpese, SqlTesto) || !mbCassaPrevPresente)
        return;
    using C = ColSpesa;
    bool cassaVista = false;
    for (const RigaLetta &r : std::as_const(mSpese)) {
        if (!si(r.testo(C::CassaPrev)))
            continue;
        cassaVista = true;
        const QString conto = contoSpesa(r);
        const QString rifStampa = r.testo(C::SpRifStampa);
        DatiIva dati;
        const QString codice = codiceSpesa(r, dati);
        const Importo massimo = arrotonda(r.decimale(C::ImportoMax));
        const Importo minimo = arrotonda(r.decimale(C::ImportoMin));
        // The contribution's base is the withholding base, due or not.
        if (!dovuta)
            CalcRitAcc(p, miNumDec);

        Importo importo;
        if (UgualeTesto(r.testo(C::SpTipoAddebito), QStringLiteral("I")) && !obCassaPrevNoImpon) {
            if (nellaFascia(muBaseMerce, minimo, massimo))
                importo = arrotonda(r.decimale(C::Importo));
            ouPercCassaPrev = r.importo(C::SpPercentuale);
        } else {
            ouPercCassaPrev = r.importo(C::Percentuale);
            importo = limita(arrotonda(Decimale(ouPercCassaPrev) * Decimale(odTotImpRitAcc) / Decimale(100)), minimo,
                             massimo);
        }
        ogSpesePerc->ovValore(QString::number(r.intero(C::Riga)), obCassaPrevNoImpon ? Importo() : importo);
        ouTotCassaPrev += importo;
        osCassaPrevGruppo = r.testo(C::Gruppo);
        osCassaPrevMastro = r.testo(C::Mastro);
        osCassaPrevConto = r.testo(C::Conto);
        if (!obCassaPrevNoImpon) {
            creaCodice(codice, dati);
            creaConto(codice, conto, QString(), QString());
            posta(codice, conto, QString(), QString(), &ImportiComuni::odSValSpese, importo);
            sommaSpesa(rifStampa, importo);
        }
    }
    if (cassaVista) {
        if (msPrezziIvati == u"S")
            CalcIvSpese(miNumDec);
        // A contribution whose VAT follows the goods is spread as the other
        // such expenses were, rather than left at no VAT under the spreading
        // code; the spreading ends with the VAT.
        if (ogIve->obEsiste(CodiceDaRipartire))
            RipartizioneIvaSpese();
        else
            CalcIva(msPrezziIvati, miNumDec);
    }
}

void scCalcPiedeFat::CalcRitAcc(const Decimale &pdPercRitAcc, int piNumDec)
{
    scCalcPiedeFat soggette;
    soggette.osTabTesta = osTabTesta;
    soggette.osTabDett = osTabDett;
    soggette.osTabLiv = osTabLiv;
    soggette.osTabSpese = osTabSpese;
    soggette.osTipoGest = osTipoGest;
    soggette.obErrNoDett = obErrNoDett;
    soggette.obDatiFissi = obDatiFissi;
    soggette.mFonte = mFonte;
    soggette.CalcPiedeFat(miAnno, mlNumRif, true, Decimale(-1));
    if (soggette.oiNumErrori > 0) {
        msgComUsuale(soggette.osErrori + QStringLiteral("Totali ritenuta d'acconto non aggiornati"));
        // The footer goes on without an up-to-date withholding: the error list
        // says so, so that no caller takes the amount to pay for good.
        AccodaErrore(0, QStringLiteral("Totali ritenuta d'acconto non aggiornati: ") + soggette.osErrori.trimmed());
        return;
    }
    odTotImpRitAcc = soggette.odTotImponibile + soggette.odTotEsente;
    odTotImpRitAccEff = odTotImpRitAcc;
    const Decimale ritenuta = CalcRitenuta(odTotImpRitAccEff, pdPercRitAcc, piNumDec);
    odRitAcc = Importo::da(goUtil.Arrotonda(ritenuta, QStringLiteral("A"), 1, -piNumDec));
}
