/*
 * Builds the SQL pieces each table description needs, plus the fixed table catalogue. Each builder
 * appends its bound values to the caller's list, so callers must call them in the order their
 * fragments appear in the statement. A table with three code columns is an account: the typed text
 * is split by SeparaCodiceConto and each part is compared. Other tables compare their single code
 * column. Equality goes through UPPER on both sides. The ordering helpers use plain equality so
 * the spelling as typed can rank first.
 */
#include "TabelleAiuto.h"

#include "CodiceConto.h"
#include "GestoreRecordset.h"
#include "Testo.h"
#include "UtilGen.h"

#include <QHash>

namespace {

// The value folds on the database as the column does: folded here, a letter
// beyond ASCII would differ from the database's folding of the same letter.
QString uguale(const QString &colonna)
{
    return QStringLiteral("UPPER(%1) = UPPER(?)").arg(colonna);
}

} // namespace

std::optional<QString> TabellaAiuto::CondizioneCodice(const QString &codice, QVariantList &valori) const
{
    // For example " a1" on TabIva appends "a1" and then " a1", giving "(UPPER(Iva) = UPPER(?) OR
    // UPPER(Iva) = UPPER(?))". A text without blanks at its ends appends one value.
    if (!conto()) {
        const QString colonna = colonneCodice.constFirst();
        valori << codice.trimmed();
        if (codice.trimmed() == codice)
            return uguale(colonna);
        // A code the table holds with blanks at its ends reaches the field
        // so from the lookup: as the field holds it, it is that code.
        valori << codice;
        return QStringLiteral("(") + uguale(colonna) + QStringLiteral(" OR ") + uguale(colonna) + QStringLiteral(")");
    }
    const CodiceConto c = SeparaCodiceConto(codice);
    // An invalid account appends no values, so the caller's list stays in step with a statement
    // that is never run.
    if (!c.valido)
        return std::nullopt;
    valori << c.gruppo << c.mastro << c.conto;
    return uguale(colonneCodice.at(0)) + QStringLiteral(" AND ") + uguale(colonneCodice.at(1))
           + QStringLiteral(" AND ") + uguale(colonneCodice.at(2));
}

QString TabellaAiuto::OrdineCodice(const QString &codice, QVariantList &valori) const
{
    QStringList uguali;
    // No validity check is made here, so call this only after CondizioneCodice has given a
    // condition for the same text.
    if (conto()) {
        const CodiceConto c = SeparaCodiceConto(codice);
        valori << c.gruppo << c.mastro << c.conto;
        for (const QString &colonna : colonneCodice)
            uguali << colonna + QStringLiteral(" = ?");
    } else if (codice.trimmed() != codice) {
        // The code spelt as the field holds it, blanks and letters, first.
        const QString colonna = colonneCodice.constFirst();
        // Three values in placeholder order. Rank 0 is plain equality to the text with its blanks,
        // 1 to the trimmed text, 2 the UPPER match of the text as typed, and 3 anything else.
        valori << codice << codice.trimmed() << codice;
        return QStringLiteral("CASE WHEN %1 = ? THEN 0 WHEN %1 = ? THEN 1 WHEN %2 THEN 2 ELSE 3 END")
            .arg(colonna, uguale(colonna));
    } else {
        valori << codice;
        uguali << colonneCodice.constFirst() + QStringLiteral(" = ?");
    }
    return QStringLiteral("CASE WHEN ") + uguali.join(QStringLiteral(" AND ")) + QStringLiteral(" THEN 0 ELSE 1 END");
}

QString TabellaAiuto::CondizioneTipo(const QVariant &tipo, QVariantList &valori) const
{
    if (colonnaTipo.isEmpty() || !tipo.isValid() || tipo.isNull())
        return {};
    Decimale n;
    const QString testo = tipo.toString().trimmed();
    // An empty, non-numeric, zero or negative kind, or a table without a kind column, gives no
    // condition and appends no value. Among the listed tables only "Conto" has a kind column.
    if (testo.isEmpty() || !UtilGen().NumeroDaTesto(testo, n) || n <= Decimale(0))
        return {};
    valori << QString::number(n.intero());
    return colonnaTipo + QStringLiteral(" = ?");
}

QString TabellaAiuto::CodiceRiga(GestoreRecordset &rs, const QString &h) const
{
    // Single-column codes are read as stored, blanks included, which is why CondizioneCodice
    // accepts a code with blanks at its ends. Account parts are trimmed before formaVista joins
    // them.
    if (!conto())
        return rs.LeggiTesto(h, colonneCodice.constFirst());
    CodiceConto c;
    c.gruppo = rs.LeggiTesto(h, colonneCodice.at(0)).trimmed();
    c.mastro = rs.LeggiTesto(h, colonneCodice.at(1)).trimmed();
    c.conto = rs.LeggiTesto(h, colonneCodice.at(2)).trimmed();
    return c.formaVista();
}

QString TabellaAiuto::ChiaveRicerca(const QString &codice)
{
    // For example "01-02 a" becomes "0102A": blanks and dashes are removed, then letters are
    // upper-cased.
    QString k = codice;
    k.remove(u' ');
    k.remove(u'-');
    return k.toUpper();
}

std::optional<TabellaAiuto> TrovaTabellaAiuto(const QString &nome)
{
    static const QHash<QString, TabellaAiuto> tabelle{
        {QStringLiteral("conto"),
         {QStringLiteral("PianoConti"),
          {QStringLiteral("Gruppo"), QStringLiteral("Mastro"), QStringLiteral("Conto")},
          QStringLiteral("Descrizione"),
          QStringLiteral("Tipo"),
          false}},
        {QStringLiteral("articolo"),
         {QStringLiteral("Articoli"), {QStringLiteral("Articolo")}, QStringLiteral("Descrizione"), {}, false}},
        {QStringLiteral("articolocod"),
         {QStringLiteral("Articoli"), {QStringLiteral("Articolo")}, QStringLiteral("Descrizione"), {}, false}},
        {QStringLiteral("iva"), {QStringLiteral("TabIva"), {QStringLiteral("Iva")}, QStringLiteral("Descrizione"), {}, false}},
        {QStringLiteral("causale"),
         {QStringLiteral("Causali"), {QStringLiteral("Causale")}, QStringLiteral("Descrizione"), {}, false}},
        {QStringLiteral("decodifiche"),
         {QStringLiteral("Decodifiche"), {QStringLiteral("Codice")}, QStringLiteral("Descrizione"), {}, true}},
    };
    // The name is trimmed and lower-cased, so " Conto " finds "conto". The map is built once, and
    // each call returns a copy of the entry. Only "decodifiche" lives on the menu database.
    const auto it = tabelle.constFind(nome.trimmed().toLower());
    if (it == tabelle.constEnd())
        return std::nullopt;
    return *it;
}
