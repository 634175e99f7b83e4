#pragma once
// What a document's lines show of the source row each came from: an
// invoice line (FatDett, with its article), an invoice expense (FatSpese,
// Spese; RigDetSpesa -1 is the stamp duty, "Bolli") or, when the store works
// from the general ledger, a ledger row (MovPnDett, with its account).
//
// The queries run alike on SQLite and PostgreSQL: "||" joins texts (a
// missing account gives Null, an empty column), CASE stands for iif, IS
// NULL for isnull, aliases are plain names that the result set reads
// ignoring case, and codes compare ignoring case: an invoice expense or
// line finds its expense or article in another letter case, as the footer
// calculator finds it, and only that one where the table also holds the
// code as written.

#include "GestoreDb.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace SqlRighe {

// The lines window's query: the lines of the document with their key,
// expense type, flag and amount, the source columns ("Conto",
// "Descrizione" from the ledger; "Articolo", "Descrizione_Articolo",
// "Spesa", "Descrizione_Spesa" from invoices), the source reference, rate
// and nature; in line order. The year and number are bound; error 13 when
// either is no number.
IstruzioneSql Righe(Dialetto dialetto, bool primaNota, const QString &anno, const QString &numRif);

// The header window's grid of the same lines: the source columns, then
// "TipoSpesa", "Flag" and "Importo".
IstruzioneSql Griglia(Dialetto dialetto, bool primaNota, const QString &anno, const QString &numRif);

} // namespace SqlRighe

// A source row as the labels beside a line show it.
struct DescrizioneOrigine
{
    QString codice;
    QString descrizione;
};

class OriginiRighe
{
public:
    OriginiRighe(GestoreDb &db, QString connessione) : m_db(db), m_conn(std::move(connessione)) {}

    // Nothing when the row is not there. Values are bound as given (Null
    // finds nothing); errors reach the caller.
    //
    // The invoice line of type "A" or "M": its article and the article's
    // description, or the line's own when it has no article.
    std::optional<DescrizioneOrigine> RigaFattura(const QVariant &anno, const QVariant &numRif,
                                                const QVariant &rigDet) const;
    // The invoice expense: its code and the expense's description.
    std::optional<DescrizioneOrigine> SpesaFattura(const QVariant &anno, const QVariant &numRif,
                                                 const QVariant &riga) const;
    // The ledger row: its account ("group-master-account") and the
    // account's name.
    std::optional<DescrizioneOrigine> RigaPrimaNota(const QVariant &anno, const QVariant &numReg,
                                                  const QVariant &rigReg) const;

private:
    std::optional<DescrizioneOrigine> Leggi(const QString &sql, const QVariantList &valori, const QString &codice,
                                          const QString &descrizione) const;

    GestoreDb &m_db;
    QString m_conn;
};
