#include "ArchivioDocumenti.h"

#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "TipiSpesa.h"

QVariant ArchivioDocumenti::CancellaRecordDett(const QVariant &anno, const QVariant &numRif)
{
    m_errore.reset();
    try {
        // The literals check the fields: a year or number that is not one is
        // refused before anything is deleted.
        m_db.Esegui(m_conn, QStringLiteral("DELETE FROM VitralDett WHERE VitralDett.Anno = %1 AND VitralDett.NumRif = %2")
                                .arg(goUtil.ValoreSql(anno, SqlIntero), goUtil.ValoreSql(numRif, SqlLungo)));
    } catch (const ErroreVb &e) {
        m_errore = e;
        return goUtil.TestoNumero(e.numero());
    }
    return 0;
}

void ArchivioDocumenti::AggiornaFonteRighe(const QString &anno, const QString &numRif, const QString &annoFat,
                                           const QString &numRifFat)
{
    // The literals check the fields as numbers; an empty source is none.
    const auto numero = [](const QString &testo, int tipo) {
        return testo.trimmed().isEmpty() ? QStringLiteral("Null") : goUtil.ValoreSql(testo, tipo);
    };
    m_db.Esegui(m_conn, QStringLiteral("UPDATE VitralDett SET AnnoFat = %1, NumRifFat = %2 "
                                       "WHERE VitralDett.Anno = %3 AND VitralDett.NumRif = %4")
                            .arg(numero(annoFat, SqlIntero), numero(numRifFat, SqlLungo),
                                 goUtil.ValoreSql(anno, SqlIntero), goUtil.ValoreSql(numRif, SqlLungo)));
}

TotaliRighe ArchivioDocumenti::Totali(int anno, long numRif) const
{
    // SUM over no rows is Null on every database: COALESCE makes it 0.
    GestoreRecordset rs;
    const QString h = rs.Apri(m_db, m_conn, {},
                              QStringLiteral("SELECT COALESCE(SUM(Importo), 0) AS SommaDiImporto, "
                                             "COALESCE(SUM(CASE WHEN UPPER(TipoSpesa) = UPPER(?) THEN 1 ELSE 0 END), 0) "
                                             "AS SommaDiTipoSpesa FROM VitralDett WHERE Anno = ? AND NumRif = ?"),
                              false, GestoreRecordset::Snapshot, {TipiSpesa::NonDefinito, anno, qlonglong(numRif)});
    TotaliRighe t;
    t.importo = rs.LeggiImporto(h, QStringLiteral("SommaDiImporto"));
    t.nonDefinite = long(rs.LeggiIntero(h, QStringLiteral("SommaDiTipoSpesa")));
    rs.Chiudi(h);
    return t;
}
