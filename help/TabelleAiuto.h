#pragma once
// The tables the help component looks codes up in, by the name the program
// gives ("Conto", "Articolo", ...): where the rows are, which columns hold
// the code and the description, and how a typed code selects a row.
//
//   "Conto"                   PianoConti   Gruppo, Mastro, Conto (CodiceConto.h); kind in Tipo
//   "Articolo", "ArticoloCod" Articoli     Articolo
//   "Iva"                     TabIva       Iva
//   "Causale"                 Causali      Causale
//   "Decodifiche"             Decodifiche  Codice, in the common menu database; the
//                                          caller's condition names the kind (TipoTab)
//
// Codes compare ignoring letter case, as the suite's Access databases did;
// where a table holds a code in two spellings, the one typed is decoded.
// Blanks around a typed code are not part of it, unless the table holds the
// code with them, as the lookup then writes it in the field.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class GestoreRecordset;

struct TabellaAiuto
{
    QString tabella;            // the SQL table
    QStringList colonneCodice;  // one column, or the account's three
    QString colonnaDescrizione;
    QString colonnaTipo;        // the account kind's column; empty when none
    bool suDbMenu = false;      // in the common menu database

    bool conto() const { return colonneCodice.size() == 3; }

    // The WHERE condition selecting the code, with its bound values; nothing
    // when the text cannot be a code of the table (an account with too many
    // parts).
    std::optional<QString> CondizioneCodice(const QString &codice, QVariantList &valori) const;
    // The order that puts first the row spelt as typed, where the table holds
    // the code in more than one spelling; its values go after the WHERE's.
    QString OrdineCodice(const QString &codice, QVariantList &valori) const;
    // The condition of an account kind ("1", "3", ...); empty for no kind.
    QString CondizioneTipo(const QVariant &tipo, QVariantList &valori) const;
    QString Ordine() const { return colonneCodice.join(QStringLiteral(", ")); }

    // The code of the current row as a field shows it (an account in its
    // display form).
    QString CodiceRiga(GestoreRecordset &rs, const QString &h) const;
    // A typed code and a row's code reduced to what a search compares.
    static QString ChiaveRicerca(const QString &codice);
};

// The table of a name; nothing for a name the component does not know.
std::optional<TabellaAiuto> TrovaTabellaAiuto(const QString &nome);
