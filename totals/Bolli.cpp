// Stamp duty: the document stamp when the exempt amounts pass the threshold,
// and the stamps on the due dates of bank receipts and bills; both go to the
// total and to the VAT summary under the stamp's code and account.
#include "scCalcPiedeFat.h"

#include "Configurazione.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "ScadUtil.h"
#include "Testo.h"
#include "UtilForm.h"

void scCalcPiedeFat::LetturaBolli()
{
    msFase = QStringLiteral("Lettura bolli");
    mbBolliPresenti = mbSpesaTratte = false;
    msRsBolli.clear();
    msCodIvaBolli.clear();
    msContoBolli.clear();
    muPercBolloTratte = muMaxNoBollo = muBolloEsente = muArrotBolli = Importo();
    for (int i = 0; i <= 5; ++i)
        muScaBolli[i] = muImpBolli[i] = Importo();
    msModoArrotTratte.clear();
    mdMinBolloTratte = mdMaxBolloTratte = Decimale();

    const bool lire = UgualeTesto(msMoneta, gsCodLira);
    if (!lire && !UgualeTesto(msMoneta, gsCodEuro))
        return;
    if (!mgRecBolli || !obDatiFissi) {
        mgRecBolli = std::make_unique<GestoreRecordset>();
        msRsBolliLetti = mgRecBolli->Apri(
            DbPrincipale(), gsConnDb, QString(),
            QStringLiteral("SELECT TaBolli.*, TabIva.* FROM TaBolli LEFT JOIN TabIva ON TaBolli.CodEseBollo = TabIva.Iva"),
            false, GestoreRecordset::Dinamico);
    }
    msRsBolli = msRsBolliLetti;
    GestoreRecordset &rs = *mgRecBolli;
    if (rs.Vuoto(msRsBolli))
        return;
    mbBolliPresenti = true;
    const QString h = msRsBolli;
    msCodIvaBolli = rs.LeggiTesto(h, QStringLiteral("TaBolli.CodEseBollo"));
    osGruppoBol = rs.LeggiTesto(h, QStringLiteral("TaBolli.GruppoBol"));
    osMastroBol = rs.LeggiTesto(h, QStringLiteral("TaBolli.MastroBol"));
    osContoBol = rs.LeggiTesto(h, QStringLiteral("TaBolli.ContoBol"));
    msContoBolli = osGruppoBol + osMastroBol + osContoBol;
    muPercBolloTratte = rs.LeggiImporto(h, QStringLiteral("TaBolli.PercBolloTratte"));
    const QString valuta = lire ? QStringLiteral("Lire") : QString();
    muMaxNoBollo = rs.LeggiImporto(h, QStringLiteral("TaBolli.MaxNoBollo") + valuta);
    muBolloEsente = rs.LeggiImporto(h, QStringLiteral("TaBolli.BolloEsente") + valuta);
    muArrotBolli = rs.LeggiImporto(h, QStringLiteral("TaBolli.Arrotond") + valuta);
    // A very large limit is brought within what an amount holds.
    const Decimale senzaLimite = Decimale::daTesto(QStringLiteral("99999999999999"));
    for (int i = 1; i <= 5; ++i) {
        const Decimale limite = rs.LeggiDecimale(h, QStringLiteral("TaBolli.Sca%1BolRB").arg(i) + valuta);
        muScaBolli[i] = Importo::da(goUtil.Minimo({limite, senzaLimite}));
        muImpBolli[i] = rs.LeggiImporto(h, QStringLiteral("TaBolli.Bollo%1RB").arg(i) + valuta);
    }
}

scCalcPiedeFat::DatiIva scCalcPiedeFat::datiIvaBolli()
{
    // The stamp table's row describes the stamp's code; without one (a
    // bill-stamp row in another currency, or no stamp table row) the code's
    // own row of TabIva does.
    if (!msRsBolli.isEmpty() && !mgRecBolli->FineDati(msRsBolli))
        return leggiDatiIva(*mgRecBolli, msRsBolli, msCodIvaBolli);
    // A code never read compares as an empty text, not as Null.
    const QString h = apri(QStringLiteral("SELECT * FROM TabIva WHERE TabIva.Iva = ?"),
                           {msCodIvaBolli.isNull() ? QStringLiteral("") : msCodIvaBolli});
    if (mgRec->Vuoto(h))
        return leggiDatiIva(h, msCodIvaBolli); // fails: the code is unknown
    const DatiIva dati = leggiDatiIva(h, msCodIvaBolli);
    mgRec->Chiudi(h);
    return dati;
}

void scCalcPiedeFat::preparaBolli()
{
    odTotBolli = Importo();
    odTotBolliScad = Decimale();
    mdSpeseScad = {Decimale(), Decimale()};
    obBolliEsenti = true;
    if (mbCalcRitAcc || !mbBolliPresenti)
        return;
    const QString tipo = ogIve->obEsiste(msCodIvaBolli) ? ogIve->ogIva(msCodIvaBolli).osTipoIva : datiIvaBolli().tipoIva;
    obBolliEsenti = IvaEsente(tipo);
}

void scCalcPiedeFat::aggiungiBolli(Importo bolli)
{
    odTotBolli += bolli;
    if (obBolliEsenti)
        odTotEsente += bolli;
    odTotFattura += bolli;
}

void scCalcPiedeFat::CalcoloBolli()
{
    msFase = QStringLiteral("Calcolo Bolli");
    const QString t = osTabTesta + u'.';
    const QString bolli = mvAddBolli ? *mvAddBolli : campoFacoltativo(msRsTesta, t + QStringLiteral("Bolli")).toString();
    const QString segno = mgRec->LeggiTesto(msRsTesta, QStringLiteral("FattDocumenti.Segno"));

    // The document stamp, above the exempt threshold.
    if (si(bolli) && odTotEsenteAppBol > Importo() && odTotEsenteAppBol > muMaxNoBollo
        && !si(LeggiVarMenu(QStringLiteral("Fat.Onlus")))) {
        if (segno == u"-")
            muBolloEsente = -muBolloEsente;
        aggiungiBolli(muBolloEsente);
    }

    if (si(mgRec->LeggiTesto(msRsTesta, QStringLiteral("PagTipi.AddBolli"))) && segno == u"+" && si(bolli))
        bolliSuScadenze(t);

    if (ConfrontaValori(Decimale(odTotBolli), Decimale(), -8) != 0) {
        if (!ogIve->obEsiste(msCodIvaBolli)) {
            DatiIva dati = datiIvaBolli();
            dati.esente = obBolliEsenti;
            creaCodice(msCodIvaBolli, dati);
        }
        creaConto(msCodIvaBolli, msContoBolli, QString(), QString());
        posta(msCodIvaBolli, msContoBolli, QString(), QString(), &ImportiComuni::odSVal, odTotBolli);
        posta(msCodIvaBolli, msContoBolli, QString(), QString(), &ImportiComuni::odImpon, odTotBolli);
        ogIve->ogIva(msCodIvaBolli).obIvaBolli = true;
    }
}

// Stamps on bank receipts by bracket, on bills by rate per thousand or, with
// a bill-stamp row, per due date of the schedule.
void scCalcPiedeFat::bolliSuScadenze(const QString &t)
{
    Importo base = odTotFattura - odAbbuono - odAcconto - odTotOmaggi - odRitAcc;
    if (obCassaPrevNoImpon)
        base -= ouTotCassaPrev;
    int numRate = int(mgRec->LeggiIntero(msRsTesta, QStringLiteral("Pagamenti.NumScad")));
    if (numRate == 0)
        numRate = 1;
    const Decimale rate(numRate);

    if (msTipoEffetto == u"3" && mbSpesaTratte) {
        ScadUtil scadenze;
        QList<QDate> date;
        QList<Decimale> importi, bolli;
        int numScad = 0, numErrori = 0;
        QString errori;
        QDate decorrenza;
        scadenze.CalcScadenze(mgRec->LeggiData(msRsTesta, t + QStringLiteral("DataRif")), base - odTotIva,
                              odTotIva, mgRec->LeggiTesto(msRsTesta, t + QStringLiteral("Pagamento")),
                              campoFacoltativo(msRsTesta, t + QStringLiteral("GruppoCli")).toString(),
                              campoFacoltativo(msRsTesta, t + QStringLiteral("MastroCli")).toString(),
                              campoFacoltativo(msRsTesta, t + QStringLiteral("ContoCli")).toString(), miNumDec, date,
                              importi, numScad, numErrori, errori, ScadUtil::BolliCalcolati, muPercBolloTratte, bolli,
                              muArrotBolli, msModoArrotTratte, mdMinBolloTratte, mdMaxBolloTratte, decorrenza);
        if (numErrori > 0) {
            // No stamp is charged on a schedule that failed: the error list
            // says so, so that no caller takes the total for good.
            AccodaErrore(0, QStringLiteral("Bolli sulle scadenze non calcolati: ") + errori.trimmed());
        } else if (numScad > 0) {
            odTotBolliScad = Decimale();
            mdSpeseScad = QList<Decimale>(qMax<qsizetype>(bolli.size(), 1));
            for (qsizetype i = 1; i < bolli.size(); ++i) {
                odTotBolliScad += bolli.at(i);
                mdSpeseScad[i] = bolli.at(i);
            }
            aggiungiBolli(Importo::da(odTotBolliScad));
        }
    } else if (msTipoEffetto == u"3") {
        Importo bollo = Importo::da(Decimale(muPercBolloTratte) * (Decimale(base) / rate) / Decimale(1000));
        bollo = Importo::da(goUtil.Arrotonda(bollo, QStringLiteral("S"), muArrotBolli));
        if (bollo < muImpBolli[2])
            bollo = muImpBolli[2];
        aggiungiBolli(bollo * numRate);
    } else if (msTipoEffetto == u"1") {
        // The first bracket whose limit holds the installment with its stamp.
        Importo bollo;
        for (int i = 1; i <= 5; ++i) {
            bollo = muImpBolli[i];
            if ((Decimale(base) + rate * Decimale(muImpBolli[i])) / rate <= Decimale(muScaBolli[i]))
                break;
        }
        aggiungiBolli(bollo * numRate);
    }
}
