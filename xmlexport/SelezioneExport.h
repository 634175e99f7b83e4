#pragma once
// The one SELECT an export walks: the year's documents of the store that are
// not discarded, of the ticked operation types and, when given, of the date
// range, joined to their expense lines and to the customer's account, in
// the order of the document key. The grouped form has one row per document
// and combination of expense type, flag, VAT rate and nature, with the
// amounts summed.

#include "ControlliExport.h"
#include "GestoreDb.h"
#include "ParametriExport.h"

#include "Importo.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

class LettoreSql;

// The year and dates are the checked ones, bound with the operation codes;
// the text is written for the connection's database.
IstruzioneSql PrepSql(const ParametriExport &p, const ValoriExport &v, Dialetto dialetto);
// The same selection in parts, the documents by their number's remainder,
// which GestoreDb::ScorriInParti reads at once and merges by the first two
// columns, the document's key.
std::vector<IstruzioneSql> PrepSqlInParti(const ParametriExport &p, const ValoriExport &v, Dialetto dialetto);
// The number of rows of PrepSql's selection, counted without its sums and
// the chart of accounts (the account's key joins at most one account to a
// document, so the rows are as many without it), in the order of the
// documents' key only where that keeps the database's reads in order.
IstruzioneSql PrepSqlConteggio(const ParametriExport &p, const ValoriExport &v, Dialetto dialetto);

// The columns the writers read.
enum class Colonna {
    Anno, NumRif, pIva, PreDoc, NumDoc, DataDoc, DataPag, PagAnt, FlagOper, PreDocNC, NumDocNC, DataDocNC, TotDoc,
    pagamentoTracciato, tipoDocumento, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura, CodFisc,
    flagOpposizione,
};

// The current row of the open selection. Each column is found once, by its
// table-qualified name ("VitralDett.Importo"), and read by its place after;
// a column that the selection does not carry reads as Null.
class RigaSelezione
{
public:
    explicit RigaSelezione(const LettoreSql &lettore);

    QVariant Campo(Colonna colonna) const;
    // Null reads as "", a date as "dd/MM/yyyy".
    QString Testo(Colonna colonna) const;
    Decimale Numero(Colonna colonna) const;
    long long Intero(Colonna colonna) const;
    // A null date for Null.
    QDate Data(Colonna colonna) const;
    // The payment date; one that is Null, blank or the empty date 01/01/100
    // (no date, for every reader of the store) gives the document date, one
    // that is no date at all an invalid date.
    QDate DataPagamento(const QDate &dataDoc) const;

private:
    const LettoreSql &m_lettore;
    std::array<int, std::size_t(Colonna::flagOpposizione) + 1> m_indici;
};
