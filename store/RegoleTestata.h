#pragma once
// What the header window decides without its widgets: the codes behind its
// option buttons and check boxes, the year of a document asked for with
// number "0", when its lines and its source document may be opened, and
// whether a change of the header changed its source document.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace RegoleTestata {

// A family of option buttons writing one code into the hidden field of
// index `campo`: button i stands for codici[i].
struct FamigliaOpzioni
{
    QString nome;     // the control array: "OptTipoDoc", ...
    QString cornice;  // the frame's caption
    int campo;
    QStringList didascalie;
    QStringList codici;
};
// OptTipoDoc (tipoDocumento), OptTipoIns (ManAut), OptTipoOperaz (FlagOper).
const QList<FamigliaOpzioni> &Opzioni();
// The button of a code, ignoring case; -1 for any other code (no button),
// one with a blank about it too: the yearly file, which selects documents
// by these codes, takes "N " for no code.
int IndiceOpzione(const FamigliaOpzioni &famiglia, const QString &codice);

// The five three-state check boxes, each of the field of its index:
// ticked "S", cleared "N", grey "".
struct CasellaSpunta
{
    int indice;
    QString didascalia;
};
const QList<CasellaSpunta> &Spunte();

// The code a field holds once the window has shown it: an option's own
// code (a code of no option stays as it is), "S" or "N" of a check box and
// "" for any other code of a check box.
QString CodiceOpzioneMostrato(const FamigliaOpzioni &famiglia, const QString &codice);
QString CodiceSpuntaMostrato(const QString &codice);

// Number "0" asks for a new document.
bool RichiestaNuovo(const QString &numero);
// The year of the search: the working date's year when a new document is
// asked for with an empty year, else the year typed.
QString AnnoRicerca(const QString &anno, const QString &numero, const QDate &dataLavoro);

// "Dettaglio" is enabled for the record page's state codes 1, 2 and 7 (a
// stored row, a new row, a stored row read-only).
bool DettaglioAbilitato(int codiceStato);

// The source document can be opened when its year and number are both above 0.
bool FonteApribile(const QString &annoFat, const QString &numRifFat);
// True when the source typed differs from the one stored.
bool FonteCambiata(const QString &annoFat, const QString &numRifFat, long annoMemorizzato, long numRifMemorizzato);

// The widest amount a field of fourteen whole digits and a sign shows by
// `maschera`, which its box must have room for.
QString ImportoPiuLargo(const QString &maschera);

// What a document prefix's box must have room for: as many capital letters
// as the column holds (PreDoc and PreDocNC, 20 characters).
QString PrefissoPiuLargo();

} // namespace RegoleTestata
