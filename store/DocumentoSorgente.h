#pragma once
// Opening the source document of a header (its AnnoFat and NumRifFat) in
// the suite's own program: the invoicing program for an invoice, the
// general-ledger program for a ledger registration. The program hands the
// menu program the values that name the document and the keys of the
// program to start (gsKeyPrgPrim, gsKeyPrgSec), and asks it to launch it.
//
//   invoice   "FatAnno", "FatNumRif"; keys "Fatture" and "Dett" when the
//             invoice's FattAccomp is "D", "Acc" when "S", "Dir" otherwise
//   ledger    "PNAnno", "PNNumReg"; keys "PN" and "X"
//
// Nothing is launched unless the values were handed over: a failure of the
// menu link, like one of the database, is thrown for the caller to show.

#include <QString>

class GestoreDb;
class MenuClient;

namespace DocumentoSorgente {

enum class Esito {
    NessunaFonte,       // the year or the number is not above 0: nothing to open
    FatturaInesistente, // the invoice is not there: nothing said, nothing launched
    Lanciato
};

// The "Apri Fattura" ("Apri Prima Nota") button: the source of the fields'
// year and number, a ledger registration when `primaNota`.
Esito Apri(GestoreDb &db, const QString &connessione, MenuClient &menu, const QString &annoFat,
           const QString &numRifFat, bool primaNota);

// ApriFattura: the invoice of that year and number.
Esito ApriFattura(GestoreDb &db, const QString &connessione, MenuClient &menu, int anno, long numero);

} // namespace DocumentoSorgente
