/*
 * Builds the SQL that reads a store document's lines together with their sources, and looks up
 * single source rows for a code and description. primaNota chooses the source kind: ledger lines
 * come from MovPnDett with PianoConti for the account, while invoice lines come from FatDett with
 * Articoli, or from FatSpese with Spese. SqlRighe::Righe and Griglia share the source columns, the
 * joins and the document filter; they differ only in the columns around them, and both return text
 * plus bound values. OriginiRighe's three lookups all go through Leggi, which opens a snapshot,
 * reads its first row if any, and closes it.
 */
#include "OriginiRighe.h"

#include "GestoreRecordset.h"
#include "Globali.h"

namespace {

// Joins the three account parts with '-' in between; group 1, mastro 20 and conto 300 give
// "1-20-300".
const QString kConto = QStringLiteral("PianoConti.Gruppo || '-' || PianoConti.Mastro || '-' || PianoConti.Conto");

// The source columns of the lines, and the sources they come from.
QString ColonneFonte(bool primaNota)
{
    // Each fragment begins with a comma so it can follow the fixed columns; Griglia strips that
    // comma off.
    if (primaNota)
        return QStringLiteral(", ") + kConto + QStringLiteral(" AS Conto, PianoConti.Descrizione AS Descrizione");
    // RigDetFat above 0 points at an article line, and the expense columns are then Null.
    // Otherwise RigDetSpesa -1 gives no expense code and the text 'Bolli', and any other value
    // names a FatSpese row. A Null article code shows the invoice line's own description.
    return QStringLiteral(
        ", CASE WHEN VitralDett.RigDetFat > 0 THEN FatDett.Articolo END AS Articolo"
        ", CASE WHEN VitralDett.RigDetFat > 0 THEN"
        " CASE WHEN FatDett.Articolo IS NULL THEN FatDett.Descrizione ELSE Articoli.Descrizione END"
        " END AS Descrizione_Articolo"
        ", CASE WHEN VitralDett.RigDetFat > 0 THEN NULL WHEN VitralDett.RigDetSpesa = -1 THEN NULL"
        " ELSE FatSpese.Spesa END AS Spesa"
        ", CASE WHEN VitralDett.RigDetFat > 0 THEN NULL WHEN VitralDett.RigDetSpesa = -1 THEN 'Bolli'"
        " ELSE Spese.Descrizione END AS Descrizione_Spesa");
}

QString Fonti(Dialetto dialetto, bool primaNota)
{
    // The line's AnnoFat, NumRifFat and RigDetFat name a registration row. Both joins are LEFT, so
    // a line whose source is gone still comes back with Null source columns.
    if (primaNota)
        return QStringLiteral(" FROM (VitralDett"
                              " LEFT JOIN MovPnDett ON VitralDett.AnnoFat = MovPnDett.Anno"
                              " AND VitralDett.NumRifFat = MovPnDett.NumReg AND VitralDett.RigDetFat = MovPnDett.RigReg)"
                              " LEFT JOIN PianoConti ON MovPnDett.ContoPartita = PianoConti.Conto"
                              " AND MovPnDett.MastroPartita = PianoConti.Mastro"
                              " AND MovPnDett.GruppoPartita = PianoConti.Gruppo");
    // FatDett, joined by RigDetFat, and FatSpese, joined by RigDetSpesa, are both attached to
    // every line; the CASE in ColonneFonte decides whose columns show. Codes are matched through
    // CodiceInTabella for the connection's dialect.
    return QStringLiteral(" FROM ((VitralDett"
                          " LEFT JOIN FatDett ON VitralDett.AnnoFat = FatDett.Anno"
                          " AND VitralDett.NumRifFat = FatDett.NumRif AND VitralDett.RigDetFat = FatDett.RigDet)"
                          " LEFT JOIN Articoli ON ")
           + CodiceInTabella(dialetto, QStringLiteral("FatDett.Articolo"), QStringLiteral("Articoli"),
                             QStringLiteral("Articolo"))
           + QStringLiteral(")"
                            " LEFT JOIN FatSpese ON VitralDett.AnnoFat = FatSpese.Anno"
                            " AND VitralDett.NumRifFat = FatSpese.NumRif AND VitralDett.RigDetSpesa = FatSpese.Riga"
                            " LEFT JOIN Spese ON ")
           + CodiceInTabella(dialetto, QStringLiteral("FatSpese.Spesa"), QStringLiteral("Spese"), QStringLiteral("Spesa"));
}

// The document's lines in their order; its year and number checked as
// numbers and bound.
IstruzioneSql Documento(const QString &select, const QString &anno, const QString &numRif)
{
    // Both values pass through goUtil.InteroSql before binding. The key ordering returns the lines
    // by RigDet.
    return {select
                + QStringLiteral(" WHERE VitralDett.Anno = ? AND VitralDett.NumRif = ?"
                                 " ORDER BY VitralDett.Anno, VitralDett.NumRif, VitralDett.RigDet"),
            {goUtil.InteroSql(anno), goUtil.InteroSql(numRif)}};
}

} // namespace

IstruzioneSql SqlRighe::Righe(Dialetto dialetto, bool primaNota, const QString &anno, const QString &numRif)
{
    // The key, type, flag and amount come first, then the source columns, then the source
    // references, rate and nature.
    return Documento(QStringLiteral("SELECT VitralDett.Anno, VitralDett.NumRif, VitralDett.RigDet, VitralDett.TipoSpesa"
                                    ", VitralDett.FlagTipoSpesa, VitralDett.Importo")
                         + ColonneFonte(primaNota)
                         + QStringLiteral(", VitralDett.AnnoFat, VitralDett.NumRifFat, VitralDett.RigDetFat,"
                                          " VitralDett.RigDetSpesa, VitralDett.Aliquota, VitralDett.Natura")
                         + Fonti(dialetto, primaNota),
                     anno, numRif);
}

IstruzioneSql SqlRighe::Griglia(Dialetto dialetto, bool primaNota, const QString &anno, const QString &numRif)
{
    QString colonne = ColonneFonte(primaNota);
    // Without the comma, the source columns follow SELECT directly, and the aliased type, flag and
    // amount come after them for the grid.
    colonne.remove(0, 1); // the leading comma
    return Documento(QStringLiteral("SELECT") + colonne
                         + QStringLiteral(", VitralDett.TipoSpesa AS TipoSpesa, VitralDett.FlagTipoSpesa AS Flag"
                                          ", VitralDett.Importo AS Importo")
                         + Fonti(dialetto, primaNota),
                     anno, numRif);
}

std::optional<DescrizioneOrigine> OriginiRighe::Leggi(const QString &sql, const QVariantList &valori, const QString &codice,
                                                  const QString &descrizione) const
{
    // The caller's SQL and values are opened as they are; codice and descrizione must be aliases
    // that this SQL produces.
    GestoreRecordset rs;
    const QString h = rs.Apri(m_db, m_conn, {}, sql, false, GestoreRecordset::Snapshot, valori);
    std::optional<DescrizioneOrigine> fonte;
    // Only the first row is read. No row gives nullopt, so a missing source differs from one with
    // empty text.
    if (!rs.Vuoto(h))
        fonte = DescrizioneOrigine{rs.LeggiTesto(h, codice), rs.LeggiTesto(h, descrizione)};
    rs.Chiudi(h);
    return fonte;
}

std::optional<DescrizioneOrigine> OriginiRighe::RigaFattura(const QVariant &anno, const QVariant &numRif,
                                                        const QVariant &rigDet) const
{
    // Only rows of TipoRiga 'A' or 'M', in any case, give a result. A line without an article
    // gives a Null code and its own description; an article missing from Articoli gives both as
    // Null.
    return Leggi(QStringLiteral("SELECT Articoli.Articolo AS Articolo"
                                ", CASE WHEN FatDett.Articolo IS NULL THEN FatDett.Descrizione"
                                " ELSE Articoli.Descrizione END AS DescrArt"
                                " FROM FatDett LEFT JOIN Articoli ON ")
                     + CodiceInTabella(m_db.dialetto(m_conn), QStringLiteral("FatDett.Articolo"), QStringLiteral("Articoli"),
                                       QStringLiteral("Articolo"))
                     + QStringLiteral(" WHERE FatDett.Anno = ? AND FatDett.NumRif = ? AND FatDett.RigDet = ?"
                                      " AND UPPER(FatDett.TipoRiga) IN ('A', 'M')"),
                 {anno, numRif, rigDet}, QStringLiteral("Articolo"), QStringLiteral("DescrArt"));
}

std::optional<DescrizioneOrigine> OriginiRighe::SpesaFattura(const QVariant &anno, const QVariant &numRif,
                                                         const QVariant &riga) const
{
    // The FatSpese row alone decides whether there is a result; an expense missing from Spese
    // gives both columns Null.
    return Leggi(QStringLiteral("SELECT Spese.Spesa AS Spesa, Spese.Descrizione AS Descrizione"
                                " FROM FatSpese LEFT JOIN Spese ON ")
                     + CodiceInTabella(m_db.dialetto(m_conn), QStringLiteral("FatSpese.Spesa"), QStringLiteral("Spese"),
                                       QStringLiteral("Spesa"))
                     + QStringLiteral(" WHERE FatSpese.Anno = ? AND FatSpese.NumRif = ? AND FatSpese.Riga = ?"),
                 {anno, numRif, riga}, QStringLiteral("Spesa"), QStringLiteral("Descrizione"));
}

std::optional<DescrizioneOrigine> OriginiRighe::RigaPrimaNota(const QVariant &anno, const QVariant &numReg,
                                                          const QVariant &rigReg) const
{
    // Uses the same account text and join as the ledger list. A MovPnDett row without a PianoConti
    // match still returns, with both columns Null.
    return Leggi(QStringLiteral("SELECT ") + kConto
                     + QStringLiteral(" AS Conto, PianoConti.Descrizione AS Descrizione"
                                      " FROM MovPnDett LEFT JOIN PianoConti ON MovPnDett.ContoPartita = PianoConti.Conto"
                                      " AND MovPnDett.MastroPartita = PianoConti.Mastro"
                                      " AND MovPnDett.GruppoPartita = PianoConti.Gruppo"
                                      " WHERE MovPnDett.Anno = ? AND MovPnDett.NumReg = ? AND MovPnDett.RigReg = ?"),
                 {anno, numReg, rigReg}, QStringLiteral("Conto"), QStringLiteral("Descrizione"));
}
