#pragma once
// The print-utility module: the printer routines every print window uses
// to find, list, verify and switch printers, the program's current printer
// and the state the print windows share.
//
// Printers are known through SistemaCorrente() (SistemaStampanti.h): the
// profile texts the routines parse and the printer collection. Names are
// compared ignoring case. Making a printer current, or the default, is for
// this program only: the machine's and the user's CUPS default are never
// changed.

#include "LavoroStampa.h"
#include "OpzioniStampa.h"
#include "Stampante.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

// 1 once a print has made a listed printer current; stays 1.
inline int gbStampanteCambiata = 0;
// The pattern by which a printer name carries a terminal session: "%§"
// stands for the session number. Empty: no session rules.
inline QString gsModSessioneStampante;
// The job being printed, from just before the list print starts until it
// returns.
inline QPointer<LavoroStampa> goStampaCorrente;

// The program's current printer (the platform's Printer object), the
// default printer until the program makes another one current.
Stampante &Printer();
// Back to the default printer at the next use (tests).
void AzzeraPrinter();

// The printer of the collection (the system's when not given) named so,
// ignoring case; none when it has none.
std::optional<Stampante> DellaCollezione(const QList<Stampante> &collezione, const QString &nome);
std::optional<Stampante> DellaCollezione(const QString &nome);

// The default printer: its name (empty when it is not in the collection),
// its name when missing from the collection, and its port; the collection's
// printer, or none. A "device" text without a comma is no default printer;
// a name with commas (CUPS allows them) is read whole when the collection
// has that printer.
std::optional<Stampante> LeggiStampanteDef(QString &nome, QString &nomeMancante, QString &porta);
// When the program has switched printers, makes the default current again.
void RipristinaStampanteDef(QString &nome, QString &nomeMancante, QString &porta);
// Makes the options' printer current before a print.
bool ApplicaStampanteOpz(OpzioniStampa &opzioni, bool mostraMsg);
// Puts a named printer into the options (soloSeCorrente: switches a print
// that points at that printer back to its saved printer, read as this
// session names it, or the default when none is saved or the saved one is
// that printer).
bool ImpostaStampanteOpz(const QString &nome, OpzioniStampa &opzioni, bool soloSeCorrente);
// True for an empty name (the default) or a printer of the collection;
// never changes a default printer.
bool VerificaStampante(const QString &nome, bool interattivo, const QString &ripiego);
// The printers of the profile with their ports, those of other terminal
// sessions left out; the lists stay as they were when none is left.
void ElencoStampanti(QStringList &nomi, QStringList &porte);
QString PortaStampante(const QString &nome, QString &driver);
void SeparaDriverPorta(const QString &valore, QString &driver, QString &porta);
// Makes a printer this program's default printer.
bool ImpostaStampanteWindows(const QString &nome);
void ScriviDeviceWinIni(const QString &nome, const QString &driver, const QString &porta);
void MsgStampanteDefMancante(const QString &chiave, const QString &nome, const QString &sezione);
// "La stampante (" nome ") predefinita appartiene ad un'altra sessione".
void MsgStampanteAltraSessione(const QString &nome);
// "Stampante predefinita" of the print windows, before the choice: the
// default printer is made current again when the program switched printers
// (else, with `leggi`, only read). False, after its message, when it
// belongs to another terminal session or, after a switch, is missing from
// the collection (the print's saved `chiave` in `sezione` is then
// cleared). `porta` takes the default's port.
bool PredefinitaDisponibile(bool leggi, const QString &chiave, const QString &sezione, QString &porta);
bool StampanteAltraSessione(const QString &nome, long sessione);
QString NomeStampanteSessione(const QString &nome);
// The other way: a name saved with the session pattern as this session
// names the printer.
QString NomeStampanteQuestaSessione(const QString &nome);
bool StampanteDiRete(const Stampante &stampante);
