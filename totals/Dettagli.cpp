// The detail rows: each counted row is posted into the VAT summary at its
// VAT code, revenue account and cost-centre entry; goods rows also build the
// code's discount levels. The phase ends with the goods total net of VAT.
#include "scCalcPiedeFat.h"

#include "Globali.h"
#include "NordaUtil.h"
#include "Testo.h"

bool scCalcPiedeFat::LetturaDettagli()
{
    msFase = QStringLiteral("Lettura Dettagli Normali");
    const QList<RigaLetta> righe = mFonte->dettagli(miAnno, mlNumRif);
    if (righe.isEmpty()) {
        if (obErrNoDett)
            AccodaErrore(0, QStringLiteral("Documento senza dettagli: ") + QString::number(mlNumRif)
                                + QStringLiteral(" ") + QString::number(miAnno));
        return false;
    }

    using C = ColDettaglio;
    const bool taglie = mbGesTaglie && !goUtil.EVuoto(osTabLiv, SqlTesto);
    oiNumSconti = 0;
    for (const RigaLetta &r : righe) {
        const QString tipoRiga = r.testo(C::TipoRiga);
        if (!UgualeTesto(tipoRiga, QStringLiteral("A")) && !UgualeTesto(tipoRiga, QStringLiteral("M")))
            continue;
        if (mbCalcRitAcc && !si(r.testo(C::SoggRitAcc)))
            continue;

        const QString omaggio = r.testo(C::Omaggio);
        if (UgualeTesto(omaggio, QStringLiteral("I")))
            obOmaSIvaPres = true;
        else if (si(omaggio))
            obOmaTotPres = true;

        QString conto = r.testo(C::Conto);
        if (conto.isEmpty())
            conto = msContoVenDef;
        const QString cdc = r.testo(C::CentroDiCosto);
        QString competenza;
        if (!goUtil.EVuoto(r.campo(C::CompGiornMens), SqlTesto) && !goUtil.EVuoto(r.campo(C::DataCompDa), SqlData)) {
            const QDate a = r.data(C::DataCompA);
            competenza = r.testo(C::CompGiornMens) + r.data(C::DataCompDa).toString(QStringLiteral("dd/MM/yyyy"))
                         + (a.isValid() ? a.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        }
        const QString codice = r.testo(C::Iva);
        QString chiave = codice;
        const QString beneUsato = r.testo(C::BeneUsato);
        if (si(msRegimeMargine) && !beneUsato.isEmpty())
            chiave += QStringLiteral("~§") + beneUsato;
        // A code's data come from its first row; every row's code must be known.
        if (ogIve->obEsiste(chiave))
            verificaIva(r, C::PrimaIva, codice);
        else
            creaCodice(chiave, datiIvaDettaglio(r, codice));

        // A row that carries a size level takes its values from the level.
        const bool livello = taglie && !r.testo(C::LivLivello1).isEmpty();
        const Importo valore = arrotonda(r.decimale(livello ? C::LivValTotale : C::ValTotale));
        const bool perSconto = si(r.testo(C::FlScontoPag)) && !odScontoPag.zero() && !mbScoPagSuDett;

        creaConto(chiave, conto, cdc, competenza);
        MembroComune membro = perSconto ? &ImportiComuni::odSValPerSco : &ImportiComuni::odSVal;
        if (UgualeTesto(omaggio, QStringLiteral("I")))
            membro = perSconto ? &ImportiComuni::odSValOmaggioPerSco : &ImportiComuni::odSValOmaggio;
        else if (si(omaggio))
            membro = &ImportiComuni::odSValOmaggioT;
        posta(chiave, conto, cdc, competenza, membro, valore);

        const bool deposito = mbGestVuoti && si(r.testo(C::ArtCauzione));
        if (UgualeTesto(omaggio, QStringLiteral("N")) && !deposito) {
            posta(chiave, conto, cdc, competenza, &ImportiComuni::odMerce, valore);
            livelliSconto(chiave, Importo::da(r.decimale(livello ? C::LivValUnitario : C::ValUnitario)),
                          r.decimale(C::Qta), r.testo(C::Scontotot));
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
    // The code is looked up once for all its levels.
    scIva &iva = ogIve->ogIva(chiave);
    if (sconti.trimmed() != u"0" && !sconti.isEmpty()) {
        const QStringList passi = goUtil.SeparaTesto(sconti, QStringLiteral("+"));
        const int n = int(passi.size());
        iva.PrepMerceSco(n + 1);
        QString prefisso;
        for (int c = 2; c <= iva.oiNumSconti(); ++c) {
            const bool passoProprio = c - 1 <= n;
            if (passoProprio)
                prefisso += passi.at(c - 2);
            const Decimale percentuale = CalcScontoEquiv(prefisso, nullptr, Decimale(), 6);
            iva.odMerceSco(c, iva.odMerceSco(c) + scontato(percentuale));
            if (passoProprio)
                prefisso += u'+';
        }
    } else {
        if (iva.oiNumSconti() == 0)
            iva.PrepMerceSco(1);
        for (int c = 2; c <= iva.oiNumSconti(); ++c)
            iva.odMerceSco(c, iva.odMerceSco(c) + scontato(Decimale()));
    }
    iva.odMerceSco(1, iva.odMerceSco(1) + ImportoScontato(prezzo, quantita, Decimale(), false, miNumDec));
}
