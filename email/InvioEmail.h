#pragma once
// The print engine's e-mail: the data the print service prepared in the
// print's options, sent with the print's PDF attached by the program the
// sending type names:
//   "C" (CDO) and "E" (See): SMTP through libcurl, with the login; when
//     "EmailUsaSSL" is "S" STARTTLS, or TLS from the start when the server
//     is written "smtps://host" or the port is 465;
//   "S" (Sendmail): msmtp, its settings in a file readable by the user
//     alone, in a private temporary folder removed after the sending;
//   "O" (Outlook): xdg-email, which hands subject, text, recipients and
//     attachment, in one mailto URI, to the desktop's mail program; one
//     still open after ten seconds has the message, and is left open.
// A server that stays silent for `attesa` seconds (while connecting, for an
// answer, or taking the message) ends the sending; one that goes on, however
// slowly, is not cut (through msmtp, three times `attesa` at most in all). A
// failure is told in Italian, with the server's own answer and, for a
// recipient or a sender refused, its address.
// "EmailFlagNotifica" asks for a read receipt (Disposition-Notification-To).
// The password goes to libcurl in memory and to msmtp through that file:
// never on a command line or in the log. Servers are trusted by the
// system's certificates, plus those of the PEM file VITRAL_SMTP_CA names.
// "EmailSMTPtipo", "EmailDirStunnel" and "EmailLogSee" are kept in the
// options for the suite and not used here; "EmailCentro", the sender's
// name, reaches the sending already inside `mittente` and `risposta`.
//
// Each sending, sent or not, appends one line to "EmailFileLog" (when set):
//   date time | type | sender | recipients | subject | attachment | outcome

#include <QString>

namespace InvioEmail {

// A sending that did not go through.
constexpr long kErroreInvio = -124;

struct Dati
{
    QString a;
    QString tipo;
    QString oggetto;
    QString testo;
    QString fileLog;
    QString mittente;
    QString server;
    QString risposta;
    bool notifica = false;
    QString login;
    QString password;
    bool ssl = false;
    int porta = 0;
    int attesa = 60; // seconds
};

// Nothing the sending needs is missing: login, password, server and a
// recipient.
bool Completi(const Dati &dati);

// Sends the message with `allegato` attached and logs it. Error -123 for
// invalid data, kErroreInvio when the sending program or the server refused
// it (its reason in the description); a failed sending is logged as such.
void Invia(const Dati &dati, const QString &allegato);

} // namespace InvioEmail
