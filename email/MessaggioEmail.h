#pragma once
// An e-mail as the print engine sends it: the addresses checked, the header
// texts encoded (RFC 2047) and the whole message written in MIME (RFC 5322,
// 2045, 2231): the text and one attached file.
//
// What would let a value change the message or a sending program's
// settings is refused with error -123 ("Dati non validi per l'invio
// dell'email", then the field and why): CR or LF in a header value, a login,
// a password or a server; a recipient that is not one valid address.

#include "ErroreVb.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace Email {

// The error of missing or invalid sending data.
constexpr long kErroreDati = -123;

struct Indirizzo
{
    QString nome;      // display name, may be empty
    QString indirizzo; // local@domain
};

// A plain address (local@domain, ASCII, no blanks or quotes).
bool IndirizzoValido(const QString &indirizzo);

// A display name between quotation marks, its quotation marks and
// backslashes escaped: the form the settings give an address with a name in.
QString NomeTraVirgolette(const QString &nome);

// Error -123 for the value of `campo`, saying why.
ErroreVb DatoNonValido(const QString &campo, const QString &motivo);
// Refuses (error -123, naming `campo`) a value holding CR or LF.
void ControllaRiga(const QString &valore, const QString &campo);
// A value put into one header line: each line break (CR LF, CR, LF, VT, FF,
// NEL, U+2028, U+2029) as one space, other characters kept (a list's cells
// take print/engine's SuUnaRiga, which blanks every control character).
QString ACapoInSpazi(const QString &valore);
// An address as the settings give it: bare, `"Name" <address>` or
// `Name <address>`, a domain in other letters than ASCII given in its
// ASCII form; error -123 naming `campo` for anything else.
Indirizzo LeggiIndirizzo(const QString &testo, const QString &campo);
// Recipients separated by ";" or ","; each must be one valid address, and
// there must be one at least.
QList<Indirizzo> LeggiDestinatari(const QString &testo, const QString &campo);

// A header text as it goes in the message: as it is when plain ASCII (and
// not `sempre`), else as UTF-8 encoded words folded so that no line passes
// 76 characters, the first one already holding `usati` (the header's name).
QByteArray CodificaTesto(const QString &testo, bool sempre = false, int usati = 0);

struct Messaggio
{
    Indirizzo mittente;
    QList<Indirizzo> destinatari;
    Indirizzo rispondiA; // none when its address is empty
    QString oggetto;
    QString testo;
    QString allegato; // a file; none when empty
    bool notifica = false; // asks for a read receipt
    QDateTime data;

    // The message with CR LF line ends; error -123 for invalid values, 75
    // when the attachment cannot be read.
    QByteArray Componi() const;
};

} // namespace Email
