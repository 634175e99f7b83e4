#pragma once
// The expense-type vocabulary of the store: the codes of the Sistema Tessera
// Sanitaria, the built-in list offered in the combo boxes by mode, and the
// program's pseudo-codes with the way each is stored. The extraction and the
// lines window resolve codes only through here.
//
//   "T1"  emergency-room ticket        -> stored "TK" with flag "1"
//   "S2"  private practice in hospital -> stored "SR" with flag "2"
//   "NE"  not extracted                -> no line; the header gets RigheScartate "S"
//   "ND"  not defined                  -> stored as such, counted in RigheNonDef
//   "PR"  first type of the document   -> the document's reference type ("AA" until one)

#include <QList>
#include <QString>

struct VoceTipoSpesa
{
    QString codice;
    QString descrizione;
    // "code -> description", the combo item.
    QString voce() const { return codice + QStringLiteral(" -> ") + descrizione; }
};

// A code as a line stores it.
struct TipoSpesaRiga
{
    QString tipo;
    QString flag; // "", "1" or "2"
};

namespace TipiSpesa {

inline const QString Ticket = QStringLiteral("TK");
inline const QString TicketProntoSoccorso = QStringLiteral("T1");
inline const QString SpecialisticaAmb = QStringLiteral("SR");
inline const QString Intramoenia = QStringLiteral("S2");
inline const QString AltreSpese = QStringLiteral("AA");
inline const QString NonEstrarre = QStringLiteral("NE");
inline const QString NonDefinito = QStringLiteral("ND");
inline const QString Primo = QStringLiteral("PR");

// The built-in list of a mode (1 to 4), in its order; empty for other modes.
QList<VoceTipoSpesa> ElencoPredefinito(int modo);

// "T1" and "S2" become "TK"/"1" and "SR"/"2"; any other code keeps itself
// with an empty flag. Codes compare ignoring case.
TipoSpesaRiga Mappa(const QString &codice);

// True for a code a line may hold as it is: not one of "T1", "S2", "NE", "PR".
bool Memorizzabile(const QString &codice);

} // namespace TipiSpesa

// The reference type of one document, which its "PR" lines take: "AA" with
// an empty flag until the first line of a real type (neither "AA", "ND" nor
// "PR"); a "ND" line seen before makes the pending "PR" lines "ND" too.
class TipoSpesaDocumento
{
public:
    // A new document: reference "AA", empty flag.
    void Inizia();

    // The stored type and flag of a line typed `codice`; false for "NE" (no
    // line is written). A line of a real type becomes the reference while
    // it is still "AA" or "ND", unless `aggiornaRiferimento` is false (lines
    // that follow the document's rows, such as its stamp duty).
    bool Risolvi(const QString &codice, TipoSpesaRiga &riga, bool aggiornaRiferimento = true);

    const TipoSpesaRiga &Riferimento() const { return m_rif; }

private:
    TipoSpesaRiga m_rif{TipiSpesa::AltreSpese, {}};
};
