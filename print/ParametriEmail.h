#pragma once
// What the print windows read of the e-mail besides the parameters
// (LeggiParEmail.h): the stored message, the shared flags, and the lookup
// of a customer's e-mail address.
//
// The message's subject and text are the pair EmailNumTesto (1 to 5) of row
// "PdfEmail" of table Appoggio in the common menu database, read anew each
// time.

#include <QString>

class QWidget;

// A shared flag written as a Boolean (True, -1) is set.
bool ValoreVero(const QString &valore);

// The subject and text of the message in use. An EmailNumTesto that is no
// whole number gives both empty, after one message; a missing row or a
// number outside 1 to 5 gives both empty, silently.
struct TestoEmail
{
    QString oggetto;
    QString testo;
};
TestoEmail LeggiTestoEmail();

// The kind of address of personal parameter "EmailPredef" (group
// "StAltro"): a number 1 to 4 (above 4 counts 4, 0 or below goes by the
// word), or "Principale"/"Pri" 1, "Amministrativo"/"Amm" 2,
// "Commerciale"/"Comm" 3, "Spedizione"/"Sped" 4; any other word 1.
int TipoEmailPredef(const QString &valore);

// The lookup of a customer's address for the form's txt(indice), with its
// label Lab(indice): only for F2 to F5 (key codes 113 to 116). The cell
// picked when it is an address column holding one, else the chosen row's
// address of the EmailPredef kind, else its "Email". Unless `nonScrivere`,
// the field takes it. `tipoEmail` the column picked (1 "Email", 2-4
// "Email2"-"Email4", 0 another). Returns the address without the blanks
// around it, empty when none (a cell of blanks holds none).
QString CercaEmailCliente(QWidget *form, int indice, int tasto, int shift, const QString &tipoRicerca,
                          bool nonScrivere, int &tipoEmail);
