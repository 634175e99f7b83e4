#include "ArchivioDocumenti.h"

#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "TipiSpesa.h"

namespace {

const QString kTestata =
    QStringLiteral("SELECT VitralTest.Anno FROM VitralTest WHERE VitralTest.Anno = ? AND VitralTest.NumRif = ?");

// On PostgreSQL another workstation's line may be saved while the document
// is deleted: the header's row is locked for the unit of work, by the
// deletion before it deletes the lines and by a line's save before it
// commits, so that each waits for the other and no line outlives its
// document. SQLite lets one workstation write at a time.
bool TestataDaBloccare(GestoreDb &db, const QString &connessione)
{
    return db.dialetto(connessione) == Dialetto::PostgreSQL;
}

} // namespace

QVariant ArchivioDocumenti::CancellaRecordDett(const QVariant &anno, const QVariant &numRif)
{
    m_errore.reset();
    try {
        // A year or number that is not one is refused before anything is
        // deleted.
        const QVariantList chiave{goUtil.InteroSql(anno), goUtil.InteroSql(numRif)};
        if (TestataDaBloccare(m_db, m_conn))
            m_db.Esegui(m_conn, kTestata + QStringLiteral(" FOR UPDATE"), chiave);
        m_db.Esegui(m_conn, QStringLiteral("DELETE FROM VitralDett WHERE VitralDett.Anno = ? AND VitralDett.NumRif = ?"),
                    chiave);
    } catch (const ErroreVb &e) {
        m_errore = e;
        return goUtil.TestoNumero(e.numero());
    }
    return 0;
}

void ArchivioDocumenti::CancellaRigheRimaste(const QVariant &anno, const QVariant &numRif)
{
    m_db.Esegui(m_conn, QStringLiteral("DELETE FROM VitralDett WHERE VitralDett.Anno = ? AND VitralDett.NumRif = ?"),
                {goUtil.InteroSql(anno), goUtil.InteroSql(numRif)});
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

void ArchivioDocumenti::VerificaTestata(const QVariant &anno, const QVariant &numRif, const ColonneLette &comeLetta) const
{
    QString sql = kTestata;
    QVariantList valori{goUtil.InteroSql(anno), goUtil.InteroSql(numRif)};
    for (const auto &[colonna, letto] : comeLetta) {
        const IstruzioneSql uguale = ValeAncora(QStringLiteral("VitralTest.") + colonna, letto);
        sql += QStringLiteral(" AND ") + uguale.sql;
        valori << uguale.valori;
    }
    if (TestataDaBloccare(m_db, m_conn))
        sql += QStringLiteral(" FOR KEY SHARE");
    GestoreRecordset rs;
    const QString h = rs.Apri(m_db, m_conn, {}, sql, false, GestoreRecordset::Snapshot, valori);
    const bool esiste = !rs.Vuoto(h);
    rs.Chiudi(h);
    if (!esiste)
        throw ErroreVb(3021, QStringLiteral("Il documento %1/%2 non esiste più: è stato cancellato o rinumerato da un "
                                            "altro utente")
                                 .arg(anno.toString(), numRif.toString()));
}

void ArchivioDocumenti::VerificaTotale(const QVariant &anno, const QVariant &numRif, Modifica modifica) const
{
    const long long a = goUtil.InteroSql(anno).toLongLong();
    const long long n = goUtil.InteroSql(numRif).toLongLong();
    try {
        Totali(int(a), long(n));
    } catch (const ErroreVb &e) {
        // An amount that is no number is the header's to tell, as it comes back.
        if (e.numero() == ErroreVb::TipoNonCorrispondente)
            return;
        if (e.numero() != ErroreVb::Overflow)
            throw;
        const QString esito = modifica == Modifica::Cancellazione
                                  ? QStringLiteral("Cancellazione non eseguita: la somma degli importi delle righe "
                                                   "rimaste")
                                  : QStringLiteral("Riga non salvata: la somma degli importi delle righe");
        throw ErroreVb(ErroreVb::Overflow, esito
                                               + QStringLiteral(" del documento %1/%2 supererebbe il massimo del totale "
                                                                "della testata (14 cifre intere)")
                                                     .arg(a)
                                                     .arg(n));
    }
}

TotaliRighe ArchivioDocumenti::Totali(int anno, long numRif) const
{
    // SUM over no rows is Null on every database: COALESCE makes it 0.
    GestoreRecordset rs;
    const QString h = rs.Apri(m_db, m_conn, {},
                              QStringLiteral("SELECT COALESCE(")
                                  + SommaImporti(m_db.dialetto(m_conn), QStringLiteral("Importo"))
                                  + QStringLiteral(", 0) AS SommaDiImporto, "
                                                   "COALESCE(SUM(CASE WHEN UPPER(TipoSpesa) = UPPER(?) THEN 1 ELSE 0 "
                                                   "END), 0) AS SommaDiTipoSpesa FROM VitralDett WHERE Anno = ? AND "
                                                   "NumRif = ?"),
                              false, GestoreRecordset::Snapshot, {TipiSpesa::NonDefinito, anno, qlonglong(numRif)});
    TotaliRighe t;
    try {
        t.importo = rs.LeggiImporto(h, QStringLiteral("SommaDiImporto"));
    } catch (const ErroreVb &e) {
        // An amount another program stored ('NaN', a text) or a sum beyond
        // an amount: the operator is told which document and why.
        if (e.numero() != ErroreVb::TipoNonCorrispondente && e.numero() != ErroreVb::Overflow)
            throw;
        throw ErroreVb(e.numero(), QStringLiteral("Totale delle righe del documento %1/%2 non calcolabile: un importo "
                                                  "non è un numero, o la somma supera il massimo di un importo (%3)")
                                       .arg(anno)
                                       .arg(numRif)
                                       .arg(e.descrizione()));
    }
    // The header could not store it: its save would be refused.
    if (t.importo >= MassimoTotale || t.importo <= -MassimoTotale)
        throw ErroreVb(ErroreVb::Overflow, QStringLiteral("Totale delle righe del documento %1/%2 non calcolabile: la "
                                                          "somma supera il massimo del totale della testata (14 cifre "
                                                          "intere)")
                                               .arg(anno)
                                               .arg(numRif));
    t.nonDefinite = long(rs.LeggiIntero(h, QStringLiteral("SommaDiTipoSpesa")));
    rs.Chiudi(h);
    return t;
}

bool ArchivioDocumenti::AllineaTotali(const QVariant &anno, const QVariant &numRif, const TotaliRighe &totali,
                                      const ColonneLette &comeLetta, std::optional<Importo> mostrato) const
{
    QString dove = QStringLiteral("Anno = ? AND NumRif = ?");
    QVariantList valori{goUtil.InteroSql(anno), goUtil.InteroSql(numRif)};
    for (const auto &[colonna, letto] : comeLetta) {
        const IstruzioneSql uguale = ValeAncora(colonna, letto);
        dove += QStringLiteral(" AND ") + uguale.sql;
        valori << uguale.valori;
    }
    GestoreRecordset rs;
    const QString h = rs.Apri(m_db, m_conn, {},
                              QStringLiteral("SELECT TotRighe, RigheNonDef FROM VitralTest WHERE ") + dove, false,
                              GestoreRecordset::Snapshot, valori);
    if (rs.Vuoto(h)) {
        rs.Chiudi(h);
        return false;
    }
    bool uguali = false;
    try {
        const Importo memorizzato = rs.CampoNullo(h, QStringLiteral("TotRighe")) ? Importo()
                                                                                : rs.LeggiImporto(h, QStringLiteral("TotRighe"));
        const long long nonDefinite =
            rs.CampoNullo(h, QStringLiteral("RigheNonDef")) ? 0 : rs.LeggiIntero(h, QStringLiteral("RigheNonDef"));
        uguali = (memorizzato == totali.importo || memorizzato == mostrato) && nonDefinite == totali.nonDefinite;
    } catch (const ErroreVb &e) {
        // A stored total that is no amount is replaced.
        if (e.numero() != ErroreVb::TipoNonCorrispondente && e.numero() != ErroreVb::Overflow)
            throw;
    }
    rs.Chiudi(h);
    if (uguali)
        return false;
    m_db.Esegui(m_conn, QStringLiteral("UPDATE VitralTest SET TotRighe = ?, RigheNonDef = ? WHERE ") + dove,
                QVariantList{totali.importo.testo(), qlonglong(totali.nonDefinite)} + valori);
    return m_db.RecordsAffected(m_conn) > 0;
}
