/*
 * Builds the SQL pieces that the store's document-header list runs. CondizionePers turns a custom
 * filter field's column and typed value into a WHERE fragment plus the values to bind to its "?"
 * placeholders, in order. Select wraps a caller's WHERE with the column list, the optional
 * customer join and the fixed ordering. Colonne and Chiave describe what the grid shows. The
 * helpers in the anonymous namespace only compose text. Conditions on lines are EXISTS subqueries
 * tied to VitralTest by Anno and NumRif, so a header appears once however many of its lines match.
 */
#include "ListaTestate.h"

#include "Decodifica.h"
#include "Testo.h"

namespace {

// A code compared ignoring case.
QString Uguale(const QString &colonna)
{
    // Both sides go through UPPER, so the bound value may be typed in any case.
    return QStringLiteral("UPPER(%1) = UPPER(?)").arg(colonna);
}

// An amount in ten-thousandths, Null as 0.
QString Diecimillesimi(const QString &colonna)
{
    // Scaling by 10000 and rounding turns the comparison into whole numbers: 12.34 against 12.34
    // gives 0, and 12.35 against 12.34 gives a difference of 100.
    return QStringLiteral("ROUND(COALESCE(%1, 0) * 10000)").arg(colonna);
}

QString Assoluto(const QString &espressione)
{
    // Takes any expression, either the difference of two rounded amounts or a single rounded
    // amount.
    return QStringLiteral("ABS(%1)").arg(espressione);
}

// Ten-thousandths against 1: "equal" is below one, "different" above it.
QString Confronto(bool zero)
{
    // With zero true, only a rounded value of 0 passes. With zero false, only values of 2 and up
    // pass, since ROUND leaves whole numbers.
    return zero ? QStringLiteral(" < 1") : QStringLiteral(" > 1");
}

QString EsisteRiga(const QString &condizione)
{
    // The caller's condition follows the AND inside the subquery, and the appended parenthesis
    // closes the EXISTS.
    return QStringLiteral("EXISTS (SELECT VitralDett.RigDet FROM VitralDett"
                          " WHERE VitralDett.Anno = VitralTest.Anno AND VitralDett.NumRif = VitralTest.NumRif AND ")
           + condizione + u')';
}

} // namespace

std::optional<CondizioneSql> ListaTestate::CondizionePers(const QString &colonna, const QString &valore,
                                                          bool daPrimaNota)
{
    // The trimmed value feeds the check-box and code cases; the account case hands the untrimmed
    // valore to SeparaConto.
    const QString v = valore.trimmed();
    // Three values are bound in the order of the three placeholders (group, mastro, account).
    // There is no empty check, so the condition is built whatever SeparaConto returns.
    if (UgualeTesto(colonna, QStringLiteral("|-|GruppoCli|MastroCli|ContoCli"))) {
        QString gruppo, mastro, conto;
        SeparaConto(valore, gruppo, mastro, conto);
        return CondizioneSql{Uguale(QStringLiteral("VitralTest.GruppoCli")) + QStringLiteral(" AND ")
                                 + Uguale(QStringLiteral("VitralTest.MastroCli")) + QStringLiteral(" AND ")
                                 + Uguale(QStringLiteral("VitralTest.ContoCli")),
                             {gruppo, mastro, conto}};
    }
    // "N" selects Confronto(true): the header's total and line sum must round to the same
    // ten-thousandth. Any other non-empty value selects headers where they differ. Nothing is
    // bound.
    if (UgualeTesto(colonna, QStringLiteral("TotDoc"))) {
        if (v.isEmpty())
            return CondizioneSql{};
        return CondizioneSql{Assoluto(Diecimillesimi(QStringLiteral("VitralTest.TotDoc")) + QStringLiteral(" - ")
                                                    + Diecimillesimi(QStringLiteral("VitralTest.TotRighe")))
                                 + Confronto(UgualeTesto(v, QStringLiteral("N"))),
                             {}};
    }
    // Here the letter is inverted against TotDoc. "S" selects Confronto(true), meaning some line
    // whose amount rounds to zero. Any other value asks for some line that is not zero.
    if (UgualeTesto(colonna, QStringLiteral("RigheAZero"))) {
        if (v.isEmpty())
            return CondizioneSql{};
        return CondizioneSql{EsisteRiga(Assoluto(Diecimillesimi(QStringLiteral("VitralDett.Importo")))
                                        + Confronto(UgualeTesto(v, QStringLiteral("S")))),
                             {}};
    }
    // Unlike the check boxes, an empty value is not turned into the empty condition; the trimmed
    // text is bound as it is.
    if (UgualeTesto(colonna, QStringLiteral("TipoSpesa")))
        return CondizioneSql{EsisteRiga(Uguale(QStringLiteral("VitralDett.TipoSpesa"))), {v}};
    if (UgualeTesto(colonna, QStringLiteral("Articolo"))) {
        // For ledger sources, AnnoFat and NumRifFat name a registration in MovPnDett. The split
        // account is bound as conto, mastro, gruppo to match the placeholders ContoPartita,
        // MastroPartita, GruppoPartita.
        if (daPrimaNota) {
            QString gruppo, mastro, conto;
            SeparaConto(valore, gruppo, mastro, conto);
            return CondizioneSql{QStringLiteral("EXISTS (SELECT MovPnDett.ContoPartita FROM MovPnDett"
                                                " WHERE MovPnDett.Anno = VitralTest.AnnoFat"
                                                " AND MovPnDett.NumReg = VitralTest.NumRifFat AND ")
                                     + Uguale(QStringLiteral("MovPnDett.ContoPartita")) + QStringLiteral(" AND ")
                                     + Uguale(QStringLiteral("MovPnDett.MastroPartita")) + QStringLiteral(" AND ")
                                     + Uguale(QStringLiteral("MovPnDett.GruppoPartita")) + u')',
                                 {conto, mastro, gruppo}};
        }
        // For invoice sources, AnnoFat and NumRifFat name the invoice in FatDett, matched on the
        // article code.
        return CondizioneSql{QStringLiteral("EXISTS (SELECT FatDett.Articolo FROM FatDett"
                                            " WHERE FatDett.Anno = VitralTest.AnnoFat"
                                            " AND FatDett.NumRif = VitralTest.NumRifFat AND ")
                                 + Uguale(QStringLiteral("FatDett.Articolo")) + u')',
                             {v}};
    }
    // nullopt lets the caller tell an unknown column from the empty condition that a blank check
    // box returns.
    return std::nullopt;
}

QString ListaTestate::Select(const QString &where, const Opzioni &opzioni)
{
    // Anno and NumRif always lead, so every result holds the key that Chiave names.
    QString sql = QStringLiteral("SELECT VitralTest.Anno, VitralTest.NumRif, VitralTest.GruppoCli, "
                                 "VitralTest.MastroCli, VitralTest.ContoCli");
    // The customer columns sit between the account and PreDoc, the same place Colonne lists them,
    // whichever options are on.
    if (opzioni.codFisc)
        sql += QStringLiteral(", Pianoconti.CodFisc");
    if (opzioni.cognome)
        sql += QStringLiteral(", Pianoconti.Descrizione");
    sql += QStringLiteral(", VitralTest.PreDoc, VitralTest.NumDoc, VitralTest.DataDoc, VitralTest.ManAut, "
                          "VitralTest.TotDoc, VitralTest.TotRighe, VitralTest.RigheNonDef, VitralTest.RigheScartate, "
                          "VitralTest.SpeseScartate, VitralTest.AnnoFat, VitralTest.NumRifFat, VitralTest.Scartare"
                          " FROM VitralTest");
    // A LEFT JOIN, used only when a customer column is asked for, keeps a header whose account has
    // no Pianoconti row; its added columns are then Null.
    if (opzioni.codFisc || opzioni.cognome)
        sql += QStringLiteral(" LEFT JOIN Pianoconti ON Pianoconti.Gruppo = VitralTest.GruppoCli"
                              " AND Pianoconti.Mastro = VitralTest.MastroCli AND Pianoconti.Conto = VitralTest.ContoCli");
    // A where of only blanks adds nothing. Otherwise it is appended as given, without parentheses.
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // The document's key last, so that equal documents always come in one order.
    sql += QStringLiteral(" ORDER BY VitralTest.GruppoCli, VitralTest.MastroCli, VitralTest.ContoCli, "
                          "VitralTest.PreDoc, VitralTest.NumDoc, VitralTest.DataDoc, VitralTest.Anno, VitralTest.NumRif");
    return sql;
}

QStringList ListaTestate::Chiave()
{
    // The names are as Select returns them, without the table prefix.
    return {QStringLiteral("Anno"), QStringLiteral("NumRif")};
}

const QList<ListaTestate::Colonna> &ListaTestate::Colonne()
{
    // Built once, on the first call, and returned by reference. It includes both optional customer
    // columns whatever the options.
    static const QList<Colonna> colonne{
        {QStringLiteral("Anno"), QStringLiteral("Anno"), 800},
        {QStringLiteral("NumRif"), QStringLiteral("NumRif"), 800},
        {QStringLiteral("GruppoCli"), QStringLiteral("Gruppo"), 600},
        {QStringLiteral("MastroCli"), QStringLiteral("Mastro"), 600},
        {QStringLiteral("ContoCli"), QStringLiteral("Conto"), 600},
        {QStringLiteral("CodFisc"), QStringLiteral("Codice Fiscale"), 1900},
        {QStringLiteral("Descrizione"), QStringLiteral("Cognome e Nome"), 2500},
        {QStringLiteral("PreDoc"), QStringLiteral("Doc."), 400},
        {QStringLiteral("NumDoc"), QStringLiteral("Nr.Doc"), 800},
        {QStringLiteral("DataDoc"), QStringLiteral("Dt.Doc"), 1000},
        {QStringLiteral("ManAut"), QStringLiteral("Man/Aut"), 500},
        {QStringLiteral("TotDoc"), QStringLiteral("TotDoc"), 1200},
        {QStringLiteral("TotRighe"), QStringLiteral("TotRighe"), 1200},
        {QStringLiteral("RigheNonDef"), QStringLiteral("NonDef"), 800},
        {QStringLiteral("RigheScartate"), QStringLiteral("RigheScar."), 800},
        {QStringLiteral("SpeseScartate"), QStringLiteral("SpeseScar."), 800},
        {QStringLiteral("AnnoFat"), QStringLiteral("AnnoDoc"), 800},
        {QStringLiteral("NumRifFat"), QStringLiteral("NumRifFat"), 800},
        {QStringLiteral("Scartare"), QStringLiteral("Scartare"), 600},
    };
    return colonne;
}
