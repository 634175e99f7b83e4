#pragma once
// The e-mail data the print engine sends a print with: recipient, subject
// and text with their placeholders filled in, and the sending settings,
// written into the options of the job being printed (goStampaCorrente).
//
// Placeholders: a name between two "§" in the stored subject or text,
// replaced in this order (a value may hold a later placeholder, which is
// then replaced too):
//   PersOgg EmailPersOggetto, Terminale the menu's terminal, Login, Gruppo,
//   DescAzie, CodiceAzie, IdNorda the menu variables "Login", "Gruppo",
//   "descazie", "codiceazie", "idnorda", DescPrg and Titolo the print
//   options "StampaDescPrg" and "StampaCaption", CodSta the print's INI
//   section, Data dd/MM/yyyy, DataRov yyyyMMdd, DataLong and DataAbb the
//   month's Italian name in full and abbreviated, Ora HH:mm (subject only),
//   OraRid HHmm (text only).
// The clock is read once for a message.

#include <QDateTime>
#include <QString>

class OpzioniStampa;

struct ValoriSegnaposti
{
    QString persOgg;
    QString terminale;
    QString login;
    QString gruppo;
    QString descAzie;
    QString codiceAzie;
    QString idNorda;
    QString descPrg;
    QString titolo;
    QString codSta;
    QDateTime adesso;
};

// The subject (oggetto true) or the text with the placeholders replaced.
// In the subject each line break of a value becomes one space.
QString SostituisciSegnaposti(const QString &testo, const ValoriSegnaposti &valori, bool oggetto);

// When the print is sent by e-mail ("EmailInvia"), checks the sending data
// and writes the e-mail options of the current job: "EmailTo" (unless an
// address is given: the print option "EmailToTemp", else EmailTo),
// "EmailTipoInvio", "EmailOggetto", "EmailTesto", then the settings. Error
// -123 for missing data (login, password, server, or every recipient) and
// for data that are not valid (Email::ControllaRiga, LeggiDestinatari,
// LeggiIndirizzo); nothing is written then.
void PreparaEmail(const QString &indirizzo);

// False when login, password, server or every recipient is missing.
bool DatiEmailCompleti(const OpzioniStampa &opzioni);

// Asks for the missing data on the print-options dialog's PDF and e-mail
// panel (over the job's options when `usaOpzioni`), then unloads the
// dialog, and, when confirmed and `prepara`, prepares the e-mail; a
// preparation that fails is shown. True when confirmed (and prepared).
bool ChiediDatiEmail(bool prepara, bool usaOpzioni);

// Puts the preparation of a job's e-mail where the engine asks for the
// e-mail data (gfDatiEmail: the job becomes the current one; false when
// data are missing), and the PDF and e-mail area and the customer lookup
// into the print-options dialogs made from now on.
void RegistraServizioEmail();
