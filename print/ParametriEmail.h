#pragma once
// The PDF and e-mail parameters as the print windows read them, and the
// lookup of a customer's e-mail address.
//
// The parameters are shared variables of the menu program (UsaPdfCreator,
// UsaPdf995, PdfNomeFile, StampeEmail, EmailTo, EmailTipoInvio, EmailInd,
// ...), read under their bare names; the menu program answers those of the
// active sending configuration. The message's subject and text are the
// pair EmailNumTesto (1 to 5) of row "PdfEmail" of table Appoggio in the
// common menu database, read anew each time.

#include <QString>

class QWidget;

// The value of a PDF or e-mail parameter: "EmailOggetto" and "EmailTesto"
// the stored message, any other name the shared variable. "EmailInd" and
// "EmailReplay" come with the sender's name ("Name" <address>, the name's
// quotation marks escaped) unless the sending type is "S" or "E" or the
// address is empty.
QString ValoreParEmail(const QString &nome);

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
// "Email2"-"Email4", 0 another). Returns the address, empty when none.
QString CercaEmailCliente(QWidget *form, int indice, int tasto, int shift, const QString &tipoRicerca,
                          bool nonScrivere, int &tipoEmail);
