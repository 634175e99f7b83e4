#pragma once
// What the list of the store's document headers lists: the conditions of
// its custom filters, its SELECT (always ordered by customer account, then
// document prefix, number and date) and its columns' captions and widths.
// Values are bound to "?" placeholders; codes compare ignoring case.

#include "QueryLista.h"

#include <QList>
#include <QString>

#include <optional>

namespace ListaTestate {

// The columns of the customer that the list may add.
struct Opzioni
{
    bool codFisc = false;  // Pianoconti.CodFisc, "Codice Fiscale"
    bool cognome = false;  // Pianoconti.Descrizione, "Cognome e Nome"
};

// The condition of a custom filter field by its column, for the field's
// value as typed (an account's edit form begins with a blank); `daPrimaNota` when the documents come from ledger entries. A check
// box field ("TotDoc", "RigheAZero") whose value is empty gives the empty
// condition; nothing for a column the list does not know.
//   "|-|GruppoCli|MastroCli|ContoCli"  the customer account, typed with or without "-"
//   "TotDoc"      "N" total equal to the lines' sum, "S" (any other) different
//   "RigheAZero"  "S" some line of amount zero, "N" (any other) some line not zero
//   "TipoSpesa"   some line of that expense type
//   "Articolo"    the source invoice has a line of that article, or (ledger) the
//                 source registration a line on that account
// Amounts are compared in ten-thousandths, so that a difference of exactly
// 0.0001 is neither equal nor different on any database; a missing total,
// line sum or amount counts as 0.
std::optional<CondizioneSql> CondizionePers(const QString &colonna, const QString &valore, bool daPrimaNota);

// The list SELECT for a WHERE condition (empty: no WHERE).
QString Select(const QString &where, const Opzioni &opzioni);

struct Colonna
{
    QString campo;   // the name the SELECT gives the column
    QString titolo;
    long larghezza;  // twips
};
// Every column the list may show, in the SELECT's order.
const QList<Colonna> &Colonne();
// The columns of the document's key, which every list holds.
QStringList Chiave();

} // namespace ListaTestate
