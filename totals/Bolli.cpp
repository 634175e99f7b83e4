// Stamp duty: the document stamp when the exempt amounts pass the threshold,
// and the stamps on the due dates of bank receipts and bills; both go to the
// total and to the VAT summary under the stamp's code and account.
#include "scCalcPiedeFat.h"

#include "ErroreVb.h"
#include "Globali.h"
#include "ScadUtil.h"
#include "Testo.h"
#include "UtilForm.h"

void scCalcPiedeFat::LetturaBolli()
{
    msFase = QStringLiteral("Lettura bolli");
    mbBolliPresenti = mbSpesaTratte = false;
    mBolli.reset();
    msCodIvaBolli.clear();
    msContoBolli.clear();
    muPercBolloTratte = muMaxNoBollo = muBolloEsente = muArrotBolli = Importo();
    for (int i = 0; i <= 5; ++i)
        muScaBolli[i] = muImpBolli[i] = Importo();
    msModoArrotTratte.clear();
    mdMinBolloTratte = mdMaxBolloTratte = Decimale();

    // A code filled with blanks to its column's width ("EUR  ") is the
    // currency that a key of fixed length in Monete joined it to.
    const QString moneta = SenzaSpaziFinali(msMoneta);
    const bool lire = UgualeTesto(moneta, gsCodLira);
    if (!lire && !UgualeTesto(moneta, gsCodEuro))
        return;
    mBolli = mFonte->bolli();
    if (!mBolli)
        return;
    mbBolliPresenti = true;
    using C = ColBolli;
    const RigaLetta &r = *mBolli;
    msCodIvaBolli = r.testo(C::CodEseBollo);
    osGruppoBol = r.testo(C::GruppoBol);
    osMastroBol = r.testo(C::MastroBol);
    osContoBol = r.testo(C::ContoBol);
    msContoBolli = osGruppoBol + osMastroBol + osContoBol;
    const FonteDocumento::ImportiBolli &importi = mFonte->importiBolli(lire);
    muPercBolloTratte = importi.percBolloTratte;
    muMaxNoBollo = importi.maxNoBollo;
    muBolloEsente = importi.bolloEsente;
    muArrotBolli = importi.arrotondamento;
    for (int i = 1; i <= 5; ++i) {
        muScaBolli[i] = importi.scaglioni[i];
        muImpBolli[i] = importi.bolli[i];
    }
}

scCalcPiedeFat::DatiIva scCalcPiedeFat::datiIvaBolli()
{
    // A run reads the tables once: the stamp's code has the same data in
    // every document.
    if (!obDatiFissi)
        return leggiDatiIvaBolli();
    if (m_connDatiIva != gsConnDb) {
        m_datiIva.clear();
        m_datiIvaBolli.clear();
        m_connDatiIva = gsConnDb;
    }
    const ChiaveTesto chiave{(mBolli ? QStringLiteral("T") : QStringLiteral("I")) + msCodIvaBolli};
    auto it = m_datiIvaBolli.constFind(chiave);
    if (it == m_datiIvaBolli.constEnd())
        it = m_datiIvaBolli.insert(chiave, leggiDatiIvaBolli());
    return *it;
}

scCalcPiedeFat::DatiIva scCalcPiedeFat::leggiDatiIvaBolli() const
{
    // The stamp table's row describes the stamp's code; without one (a
    // bill-stamp row in another currency, or no stamp table row) the code's
    // own row of TabIva does.
    if (mBolli)
        return leggiDatiIva(*mBolli, ColBolli::PrimaIva, msCodIvaBolli);
    const std::optional<RigaLetta> riga = mFonte->iva(msCodIvaBolli);
    if (!riga)
        throw ErroreVb(3021, QStringLiteral("Nessun record corrente.")); // the code is unknown
    return leggiDatiIva(*riga, ColTabIva::PrimaIva, msCodIvaBolli);
}

void scCalcPiedeFat::preparaBolli()
{
    odTotBolli = Importo();
    odTotBolliScad = Decimale();
    mdSpeseScad = {Decimale(), Decimale()};
    obBolliEsenti = true;
    if (mbCalcRitAcc || !mbBolliPresenti)
        return;
    // Only the kind counts here: a stamp table whose code TabIva does not
    // know fails the calculation where a stamp is charged, not on every
    // document whose footer has none.
    QString tipo;
    if (ogIve->obEsiste(msCodIvaBolli))
        tipo = ogIve->ogIva(msCodIvaBolli).osTipoIva;
    else if (mBolli)
        tipo = mBolli->testo(int(ColBolli::PrimaIva) + ColIva::TipoIva);
    else
        tipo = datiIvaBolli().tipoIva;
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
    const RigaLetta &t = *mTestata;
    const QString bolli = mvAddBolli ? *mvAddBolli : t.testo(ColTestata::Bolli);
    const QString segno = t.testo(ColTestata::Segno);

    // The document stamp, above the exempt threshold.
    if (si(bolli) && odTotEsenteAppBol > Importo() && odTotEsenteAppBol > muMaxNoBollo
        && !mFonte->onlus()) {
        if (segno == u"-")
            muBolloEsente = -muBolloEsente;
        aggiungiBolli(muBolloEsente);
    }

    if (si(t.testo(ColTestata::AddBolli)) && segno == u"+" && si(bolli))
        bolliSuScadenze();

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
void scCalcPiedeFat::bolliSuScadenze()
{
    const RigaLetta &t = *mTestata;
    Importo base = odTotFattura - odAbbuono - odAcconto - odTotOmaggi - odRitAcc;
    if (obCassaPrevNoImpon)
        base -= ouTotCassaPrev;
    int numRate = int(t.intero(ColTestata::NumScad));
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
        scadenze.CalcScadenze(t.data(ColTestata::DataRif), base - odTotIva, odTotIva, t.testo(ColTestata::Pagamento),
                              t.campo(ColTestata::GruppoCli).toString(), t.campo(ColTestata::MastroCli).toString(),
                              t.campo(ColTestata::ContoCli).toString(), miNumDec, date, importi, numScad, numErrori,
                              errori, ScadUtil::BolliCalcolati, muPercBolloTratte, bolli, muArrotBolli,
                              msModoArrotTratte, mdMinBolloTratte, mdMaxBolloTratte, decorrenza);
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
