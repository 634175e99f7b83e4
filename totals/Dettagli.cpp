// The detail rows: each counted row is posted into the VAT summary at its
// VAT code, revenue account and cost-centre entry; goods rows also build the
// code's discount levels. The phase ends with the goods total net of VAT.
#include "scCalcPiedeFat.h"

#include "GestoreRecordset.h"
#include "Globali.h"
#include "NordaUtil.h"
#include "Testo.h"

bool scCalcPiedeFat::LetturaDettagli()
{
    msFase = QStringLiteral("Lettura Dettagli Normali");
    QString sql;
    QVariantList valori;
    PrepSqlDett(sql, valori, mbGestVuoti);
    const QString h = apri(sql, valori);
    if (mgRec->Vuoto(h)) {
        if (obErrNoDett)
            AccodaErrore(0, QStringLiteral("Documento senza dettagli: ") + QString::number(mlNumRif)
                                + QStringLiteral(" ") + QString::number(miAnno));
        return false;
    }

    const QString d = osTabDett + u'.';
    const QString l = osTabLiv + u'.';
    const bool taglie = mbGesTaglie && !goUtil.EVuoto(osTabLiv, SqlTesto);
    oiNumSconti = 0;
    for (; !mgRec->FineDati(h); mgRec->MuoviSucc(h)) {
        const QString tipoRiga = mgRec->LeggiTesto(h, QStringLiteral("TipoRiga"));
        if (!UgualeTesto(tipoRiga, QStringLiteral("A")) && !UgualeTesto(tipoRiga, QStringLiteral("M")))
            continue;
        if (mbCalcRitAcc && !si(mgRec->LeggiTesto(h, d + QStringLiteral("SoggRitAcc"))))
            continue;

        const QString omaggio = mgRec->LeggiTesto(h, d + QStringLiteral("Omaggio"));
        if (UgualeTesto(omaggio, QStringLiteral("I")))
            obOmaSIvaPres = true;
        else if (si(omaggio))
            obOmaTotPres = true;

        QString conto = mgRec->LeggiTesto(h, QStringLiteral("Conto"));
        if (conto.isEmpty())
            conto = msContoVenDef;
        const QString cdc = mgRec->LeggiTesto(h, QStringLiteral("CentroDiCosto"));
        QString competenza;
        if (!goUtil.EVuoto(mgRec->LeggiCampo(h, QStringLiteral("CompGiornMens")), SqlTesto)
            && !goUtil.EVuoto(mgRec->LeggiCampo(h, QStringLiteral("DataCompDa")), SqlData)) {
            const QDate a = mgRec->LeggiData(h, QStringLiteral("DataCompA"));
            competenza = mgRec->LeggiTesto(h, QStringLiteral("CompGiornMens"))
                         + mgRec->LeggiData(h, QStringLiteral("DataCompDa")).toString(QStringLiteral("dd/MM/yyyy"))
                         + (a.isValid() ? a.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        }
        const QString codice = mgRec->LeggiTesto(h, d + QStringLiteral("Iva"));
        QString chiave = codice;
        const QString beneUsato = mgRec->LeggiTesto(h, QStringLiteral("BeneUsato"));
        if (si(msRegimeMargine) && !beneUsato.isEmpty())
            chiave += QStringLiteral("~§") + beneUsato;
        const DatiIva dati = leggiDatiIva(h, codice);

        // A row that carries a size level takes its values from the level.
        const QString origine = taglie && !mgRec->LeggiTesto(h, l + QStringLiteral("Livello1")).isEmpty() ? l : d;
        const Importo valore = arrotonda(mgRec->LeggiDecimale(h, origine + QStringLiteral("ValTotale")));
        const bool perSconto = si(mgRec->LeggiTesto(h, d + QStringLiteral("FlScontoPag")))
                               && !odScontoPag.zero() && !mbScoPagSuDett;

        creaCodice(chiave, dati);
        creaConto(chiave, conto, cdc, competenza);
        MembroComune membro = perSconto ? &ImportiComuni::odSValPerSco : &ImportiComuni::odSVal;
        if (UgualeTesto(omaggio, QStringLiteral("I")))
            membro = perSconto ? &ImportiComuni::odSValOmaggioPerSco : &ImportiComuni::odSValOmaggio;
        else if (si(omaggio))
            membro = &ImportiComuni::odSValOmaggioT;
        posta(chiave, conto, cdc, competenza, membro, valore);

        const bool deposito = mbGestVuoti && si(mgRec->LeggiTesto(h, QStringLiteral("ArtCauzione")));
        if (UgualeTesto(omaggio, QStringLiteral("N")) && !deposito) {
            posta(chiave, conto, cdc, competenza, &ImportiComuni::odMerce, valore);
            livelliSconto(chiave, Importo::da(mgRec->LeggiDecimale(h, origine + QStringLiteral("ValUnitario"))),
                          mgRec->LeggiDecimale(h, d + QStringLiteral("qta")),
                          mgRec->LeggiTesto(h, QStringLiteral("Scontotot")));
        }
    }

    muBaseMerce = Importo();
    for (const scIva &iva : ogIve->ocCollIva)
        muBaseMerce += msPrezziIvati == u"S" ? Importo::da(ScorporaIva(iva.odMerce, iva.odAliquota, miNumDec)) : iva.odMerce;
    return true;
}

// The goods value of one row after each step of its chained discount, added
// to the levels of its VAT code: level 1 before any discount (unrounded),
// level k + 1 after the first k steps; levels beyond the row's own steps get
// its fully discounted value.
void scCalcPiedeFat::livelliSconto(const QString &chiave, Importo prezzo, const Decimale &quantita,
                                   const QString &sconti)
{
    const auto scontato = [&](const Decimale &percentuale) {
        return goUtil.Arrotonda(ImportoScontato(prezzo, quantita, percentuale, false, miNumDec), QStringLiteral("A"), 1,
                                -miNumDec);
    };
    if (sconti.trimmed() != u"0" && !goUtil.EVuoto(sconti, SqlTesto)) {
        const QStringList passi = goUtil.SeparaTesto(sconti, QStringLiteral("+"));
        const int n = int(passi.size());
        ogIve->PrepMerceSco(chiave, n + 1);
        QString prefisso;
        for (int c = 2; c <= ogIve->oiNumSconti(chiave); ++c) {
            const bool passoProprio = c - 1 <= n;
            if (passoProprio)
                prefisso += passi.at(c - 2);
            const Decimale percentuale = CalcScontoEquiv(prefisso, nullptr, Decimale(), 6);
            ogIve->odMerceSco(chiave, c, ogIve->odMerceSco(chiave, c) + scontato(percentuale));
            if (passoProprio)
                prefisso += u'+';
        }
    } else {
        if (ogIve->oiNumSconti(chiave) == 0)
            ogIve->PrepMerceSco(chiave, 1);
        for (int c = 2; c <= ogIve->oiNumSconti(chiave); ++c)
            ogIve->odMerceSco(chiave, c, ogIve->odMerceSco(chiave, c) + scontato(Decimale()));
    }
    ogIve->odMerceSco(chiave, 1,
                      ogIve->odMerceSco(chiave, 1) + ImportoScontato(prezzo, quantita, Decimale(), false, miNumDec));
}
