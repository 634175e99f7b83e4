#include "ArchivioDocumenti.h"

#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "TipiSpesa.h"

QVariant ArchivioDocumenti::CancellaRecordDett(const QVariant &anno, const QVariant &numRif)
{
    m_errore.reset();
    try {
        // A year or number that is not one is refused before anything is
        // deleted.
        m_db.Esegui(m_conn, QStringLiteral("DELETE FROM VitralDett WHERE VitralDett.Anno = ? AND VitralDett.NumRif = ?"),
                    QVariantList{goUtil.InteroSql(anno), goUtil.InteroSql(numRif)});
    } catch (const ErroreVb &e) {
        m_errore = e;
        return goUtil.TestoNumero(e.numero());
    }
    return 0;
}

void ArchivioDocumenti::AggiornaFonteRighe(const QString &anno, const QString &numRif, const QString &annoFat,
                                           const QString &numRifFat)
{
    // The fields are checked as numbers; an empty source is none.
    const auto numero = [](const QString &testo) {
        return goUtil.InteroSql(testo.trimmed().isEmpty() ? QVariant() : QVariant(testo));
    };
    m_db.Esegui(m_conn, QStringLiteral("UPDATE VitralDett SET AnnoFat = ?, NumRifFat = ? "
                                       "WHERE VitralDett.Anno = ? AND VitralDett.NumRif = ?"),
                QVariantList{numero(annoFat), numero(numRifFat), goUtil.InteroSql(anno), goUtil.InteroSql(numRif)});
}

void ArchivioDocumenti::VerificaTestata(const QVariant &anno, const QVariant &numRif) const
{
    GestoreRecordset rs;
    const QString h = rs.Apri(m_db, m_conn, {},
                              QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE Anno = ? AND NumRif = ?"), false,
                              GestoreRecordset::Snapshot, {goUtil.InteroSql(anno), goUtil.InteroSql(numRif)});
    const bool esiste = rs.LeggiIntero(h, QStringLiteral("n")) > 0;
    rs.Chiudi(h);
    if (!esiste)
        throw ErroreVb(3021, QStringLiteral("Il documento %1/%2 non esiste più: è stato cancellato o rinumerato da un "
                                            "altro utente")
                                 .arg(anno.toString(), numRif.toString()));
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
