// Reading the document: the company and personal parameters, the header row
// with its currency, payment and document type, and the three statements of
// the calculator (header, detail rows, expenses).
#include "scCalcPiedeFat.h"

#include "Configurazione.h"
#include "ErroreVb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "NordaUtil.h"
#include "Testo.h"


namespace {

// The caller's table names become part of the statements: only plain
// identifiers are accepted.
QString tabella(const QString &nome)
{
    if (!goUtil.NomeSqlValido(nome))
        throw ErroreVb(3078, QStringLiteral("Nome di tabella non valido: '%1'").arg(nome));
    return nome;
}

// Jet joined texts with "&", where Null counts as empty.
QString unisci(const QStringList &colonne)
{
    QStringList parti;
    for (const QString &c : colonne)
        parti << QStringLiteral("COALESCE(%1,'')").arg(c);
    return parti.join(QStringLiteral(" || "));
}

} // namespace

void scCalcPiedeFat::PrepSqlTesta(QString &sql, QVariantList &valori) const
{
    const QString t = tabella(osTabTesta);
    const bool fatTest = UgualeTesto(t, QStringLiteral("FatTest"));
    const bool ordAcq = UgualeTesto(t, QStringLiteral("OrdAcqTes"));
    sql = QStringLiteral("SELECT ") + t + QStringLiteral(".Acconto");
    if (esisteCampo(t, QStringLiteral("ScoPagSuDett")))
        sql += QStringLiteral(", ") + t + QStringLiteral(".ScoPagSuDett");
    if (fatTest)
        sql += QStringLiteral(", %1.Abbuono, %1.Bolli").arg(t);
    sql += QStringLiteral(", %1.DataRif").arg(t);
    if (!ordAcq)
        sql += QStringLiteral(", %1.GruppoCli, %1.MastroCli, %1.ContoCli, %1.PercRitAcc").arg(t);
    else
        sql += QStringLiteral(", %1.GruppoFor, %1.MastroFor, %1.ContoFor").arg(t);
    if (fatTest || UgualeTesto(t, QStringLiteral("DdtTest")))
        sql += QStringLiteral(", %1.Peso").arg(t);
    sql += QStringLiteral(", %1.Moneta, %1.Pagamento, %1.PrezziIvati, %1.ScontoPag").arg(t);
    sql += QStringLiteral(", FattDocumenti.RegimeMargine, FattDocumenti.Segno, FattDocumenti.FattDocumento"
                          ", Monete.NumDec, PagTipi.TipoEffetto, PagTipi.AddBolli, Pagamenti.NumScad"
                          ", TabIva.TipoIva, Stati.Cee, Stati.Iso");
    const QString c = UgualeTesto(osTipoGest, QStringLiteral("A")) ? QStringLiteral("For") : QStringLiteral("Cli");
    sql += QStringLiteral(" FROM %1"
                          " LEFT JOIN Monete ON %1.Moneta = Monete.Moneta"
                          " LEFT JOIN FattDocumenti ON %1.FattDocumento = FattDocumenti.FattDocumento"
                          " LEFT JOIN Pagamenti ON %1.Pagamento = Pagamenti.Pagamento"
                          " LEFT JOIN PagTipi ON Pagamenti.PagTipo = PagTipi.PagTipo"
                          " LEFT JOIN TabIva ON %1.Iva = TabIva.Iva"
                          " LEFT JOIN PianoConti ON %1.Gruppo%2 = PianoConti.Gruppo"
                          " AND %1.Mastro%2 = PianoConti.Mastro AND %1.Conto%2 = PianoConti.Conto"
                          " LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato")
               .arg(t, c);
    sql += QStringLiteral(" WHERE %1.NumRif = ? AND %1.Anno = ?").arg(t);
    valori = {qlonglong(mlNumRif), miAnno};
}

void scCalcPiedeFat::PrepSqlDett(QString &sql, QVariantList &valori, bool pbGestVuoti) const
{
    const QString d = tabella(osTabDett);
    const QString conto = unisci({d + QStringLiteral(".gruppoven"), d + QStringLiteral(".MastroVen"),
                                  d + QStringLiteral(".contoVen")});
    const bool livelli = !goUtil.EVuoto(osTabLiv, SqlTesto) && mbGesTaglie;
    const QString l = livelli ? tabella(osTabLiv) : QString();
    sql = QStringLiteral("SELECT %1.*, %2 AS Conto").arg(d, conto);
    if (livelli)
        sql += QStringLiteral(", %1.*").arg(l);
    sql += QStringLiteral(", TabIva.*");
    sql += pbGestVuoti ? QStringLiteral(", Articoli.Cauzione AS ArtCauzione") : QStringLiteral(", 'N' AS ArtCauzione");
    sql += QStringLiteral(" FROM %1 LEFT JOIN TabIva ON %1.Iva = TabIva.Iva").arg(d);
    if (livelli)
        sql += QStringLiteral(" LEFT JOIN %2 ON %1.RigLiv = %2.RigLiv AND %1.NumRif = %2.NumRif AND %1.Anno = %2.Anno")
                   .arg(d, l);
    if (pbGestVuoti)
        sql += QStringLiteral(" LEFT JOIN Articoli ON %1.Articolo = Articoli.Articolo").arg(d);
    sql += QStringLiteral(" WHERE %1.NumRif = ? AND %1.Anno = ?").arg(d);
    valori = {qlonglong(mlNumRif), miAnno};
    if (livelli)
        sql += QStringLiteral(" AND (UPPER(%1.TipoRiga) = %2 OR UPPER(%1.TipoRiga) = %3)")
                   .arg(d, goUtil.ValoreSql(QStringLiteral("M"), SqlTesto), goUtil.ValoreSql(QStringLiteral("A"), SqlTesto));
    sql += QStringLiteral(" ORDER BY %1.Iva, %2, %1.RigDet").arg(d, conto);
}

void scCalcPiedeFat::PrepSqlSpese(QString &sql, QVariantList &valori) const
{
    const QString s = tabella(osTabSpese);
    sql = QStringLiteral("SELECT %1.*, TabIva.*, Spese.*"
                         " FROM %1 LEFT JOIN TabIva ON %1.Iva = TabIva.Iva"
                         " LEFT JOIN Spese ON %1.Spesa = Spese.Spesa"
                         " WHERE %1.Anno = ? AND %1.NumRif = ?"
                         " ORDER BY %1.Iva, %2, %1.Riga")
              .arg(s, unisci({QStringLiteral("Spese.Gruppo"), QStringLiteral("Spese.Mastro"), QStringLiteral("Spese.Conto")}));
    valori = {miAnno, qlonglong(mlNumRif)};
}

bool scCalcPiedeFat::LetturaTestata()
{
    msFase = QStringLiteral("Lettura testata");
    if (!mbImpostazioniLette || !obDatiFissi) {
        mbGesTaglie = si(LeggiVarMenu(QStringLiteral("Mag.GesTaglie")));
        msContoVenDef = LeggiVarMenu(QStringLiteral("CauCon.GruppoVen")) + LeggiVarMenu(QStringLiteral("CauCon.MastroVen"))
                        + LeggiVarMenu(QStringLiteral("CauCon.ContoVen"));
        mbGestVuoti = si(LeggiParPers(QStringLiteral("Fatture"), QStringLiteral("GestVuotiCauz"), QString()));
        obCassaPrevNoImpon = si(LeggiParPers(QStringLiteral("Tutti"), QStringLiteral("CassaPrevNoImpon"), QString()));
        mbImpostazioniLette = true;
    }

    if (!mgRec)
        mgRec = std::make_unique<GestoreRecordset>();
    QString sql;
    QVariantList valori;
    PrepSqlTesta(sql, valori);
    msRsTesta = apri(sql, valori);
    if (mgRec->Vuoto(msRsTesta)) {
        AccodaErrore(0, QStringLiteral("Non è stata trovata la testata del doc. ") + QString::number(mlNumRif)
                            + QStringLiteral(" ") + QString::number(miAnno));
        return false;
    }

    const QString t = osTabTesta + u'.';
    mbScoPagSuDett = si(campoFacoltativo(msRsTesta, t + QStringLiteral("ScoPagSuDett")).toString());
    msRegimeMargine = mgRec->LeggiTesto(msRsTesta, QStringLiteral("FattDocumenti.RegimeMargine"));
    msPrezziIvati = si(mgRec->LeggiTesto(msRsTesta, QStringLiteral("PrezziIvati"))) ? QStringLiteral("S") : QStringLiteral("N");
    if (mgRec->CampoNullo(msRsTesta, QStringLiteral("Monete.NumDec")))
        throw ErroreVb(94, QStringLiteral("Uso non valido di Null: decimali della moneta '%1' non trovati in Monete")
                               .arg(mgRec->LeggiTesto(msRsTesta, t + QStringLiteral("Moneta"))));
    miNumDec = int(mgRec->LeggiIntero(msRsTesta, QStringLiteral("Monete.NumDec")));
    msMoneta = mgRec->LeggiTesto(msRsTesta, t + QStringLiteral("Moneta"));
    msTipoEffetto = mgRec->LeggiTesto(msRsTesta, QStringLiteral("PagTipi.TipoEffetto"));
    odAbbuono = Importo::daVariant(campoFacoltativo(msRsTesta, t + QStringLiteral("Abbuono")));
    odAcconto = mgRec->LeggiImporto(msRsTesta, t + QStringLiteral("Acconto"));
    osScontoPag = mgRec->LeggiTesto(msRsTesta, t + QStringLiteral("ScontoPag")).trimmed();
    odScontoPag = osScontoPag.isEmpty() ? Importo() : Importo::da(CalcScontoEquiv(osScontoPag, nullptr, Decimale(), 6));
    return true;
}
