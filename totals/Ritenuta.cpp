// Withholding tax, computed on a second calculation restricted to the rows
// subject to it, and the pension-fund contribution, an expense row of its own.
#include "scCalcPiedeFat.h"

#include "GestoreRecordset.h"
#include "Globali.h"
#include "MsgCom.h"
#include "NordaUtil.h"
#include "Testo.h"
#include "UtilForm.h"

void scCalcPiedeFat::CalcolaRitenuta(const Decimale &pdPercRitAcc)
{
    // A negative percentage takes the header's.
    const Decimale p = pdPercRitAcc >= Decimale()
                           ? pdPercRitAcc
                           : Decimale::daVariant(campoFacoltativo(msRsTesta, osTabTesta + QStringLiteral(".PercRitAcc")));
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
    QString sql;
    QVariantList valori;
    PrepSqlSpese(sql, valori);
    const QString h = apri(sql, valori);
    const QString s = osTabSpese + u'.';
    bool cassaVista = false;
    if (!mgRec->Vuoto(h)) {
        for (; !mgRec->FineDati(h); mgRec->MuoviSucc(h)) {
            if (!si(mgRec->LeggiTesto(h, s + QStringLiteral("CassaPrev"))))
                continue;
            cassaVista = true;
            const QString conto = contoSpesa(h);
            const QString rifStampa = mgRec->LeggiTesto(h, QStringLiteral("Spese.RifStampa"));
            DatiIva dati;
            const QString codice = codiceSpesa(h, dati);
            const Importo massimo = arrotonda(mgRec->LeggiDecimale(h, s + QStringLiteral("ImportoMax")));
            const Importo minimo = arrotonda(mgRec->LeggiDecimale(h, s + QStringLiteral("ImportoMin")));
            // The contribution's base is the withholding base, due or not.
            if (!dovuta)
                CalcRitAcc(p, miNumDec);

            Importo importo;
            if (UgualeTesto(mgRec->LeggiTesto(h, QStringLiteral("Spese.TipoAddebito")), QStringLiteral("I"))
                && !obCassaPrevNoImpon) {
                if (nellaFascia(muBaseMerce, minimo, massimo))
                    importo = arrotonda(mgRec->LeggiDecimale(h, s + QStringLiteral("Importo")));
                ouPercCassaPrev = mgRec->LeggiImporto(h, QStringLiteral("Spese.Percentuale"));
            } else {
                ouPercCassaPrev = mgRec->LeggiImporto(h, s + QStringLiteral("Percentuale"));
                importo = limita(arrotonda(Decimale(ouPercCassaPrev) * Decimale(odTotImpRitAcc) / Decimale(100)), minimo,
                                 massimo);
            }
            ogSpesePerc->ovValore(QString::number(mgRec->LeggiIntero(h, s + QStringLiteral("Riga"))),
                                  obCassaPrevNoImpon ? Importo() : importo);
            ouTotCassaPrev += importo;
            osCassaPrevGruppo = mgRec->LeggiTesto(h, s + QStringLiteral("Gruppo"));
            osCassaPrevMastro = mgRec->LeggiTesto(h, s + QStringLiteral("Mastro"));
            osCassaPrevConto = mgRec->LeggiTesto(h, s + QStringLiteral("Conto"));
            if (!obCassaPrevNoImpon) {
                creaCodice(codice, dati);
                creaConto(codice, conto, QString(), QString());
                posta(codice, conto, QString(), QString(), &ImportiComuni::odSValSpese, importo);
                sommaSpesa(rifStampa, importo);
            }
        }
    }
    if (cassaVista) {
        if (msPrezziIvati == u"S")
            CalcIvSpese(miNumDec);
        CalcIva(msPrezziIvati, miNumDec);
    }
    mgRec->Chiudi(h);
}

void scCalcPiedeFat::CalcRitAcc(const Decimale &pdPercRitAcc, int piNumDec)
{
    scCalcPiedeFat soggette;
    soggette.osTabTesta = osTabTesta;
    soggette.osTabDett = osTabDett;
    soggette.osTabLiv = osTabLiv;
    soggette.osTabSpese = osTabSpese;
    soggette.obErrNoDett = obErrNoDett;
    soggette.mCampiEsistenti = mCampiEsistenti;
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
