#pragma once
// The firm's and the operator's parameters that the whole program reads
// from globals: working date, firm name, currency decimals and amount mask,
// colours, maximised windows, personal switches, the firm's second
// connection and the date format.

#include <QString>

// Fills the globals once at start; `flag` is the suite's argument and
// changes nothing.
void CaricaParDitta(bool flag = false);

// A currency of table Monete; a currency that is missing gives 2, 2, "/", "N".
// A currency whose decimals are Null is error 94.
struct DecMoneta
{
    long NumDec = 2;
    long NumDecGest = 2;
    QString Operatore = QStringLiteral("/");
    QString Cee = QStringLiteral("N");
};
DecMoneta LeggiDecMoneta(const QString &moneta);

// "2" when the list of terminals (personal parameter "Massimizzato") names
// this terminal as a whole item, ignoring case, or is "tutti"; else "".
QString StatoFinestraMassimizzato(const QString &elenco, const QString &terminale);

// A colour as the menu keeps it: a decimal number or "&H" and hex digits.
long ColoreDaTesto(const QString &testo);
