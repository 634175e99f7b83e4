#pragma once
// The print options saved in the INI files (the save panel of the
// print-options dialog writes them): section "Opzioni Stampa" holds the
// defaults of every print, the print's own section (osSezione) what holds
// for that print only. Keys and encodings: flags -1/0, yes/no options
// "S"/"N", the separator and qualifier as character codes (-1: no
// qualifier), the zoom divided by the preview's screen factor in Italian
// notation ("0,75"), a printer name with the session pattern in place of
// this session's number. An empty text, an empty separator and a tray or
// paper 0 are saved by removing the key.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class OpzioniStampa;

// One storable option: its box on the save panel (0 to 24), its key, the
// text saved for it (none: the key is removed) and how a saved text is read
// back into the options.
struct OpzioneSalvata
{
    int casella;
    QString chiave;
    std::function<std::optional<QString>(const OpzioniStampa &)> testo;
    std::function<void(OpzioniStampa &, const QString &)> leggi;
};

constexpr int kOpzioniSalvabili = 25;
using CaselleOpzioni = std::array<bool, kOpzioniSalvabili>;

// The 25 options in the order they are saved: boxes 0-21, 24, 22, 23.
const QList<OpzioneSalvata> &OpzioniSalvabili();

// Reads the saved options into `opzioni`: the defaults first, then the
// print's own section; a key that is missing leaves its option as it was,
// but a section naming another printer clears the tray and paper first.
// The automatic PDF read on takes the PDF file and settings of the
// parameters too (ParametriPdfAutom), as ticking its box does.
void LeggiOpzioniSalvate(OpzioniStampa &opzioni);

// Saves the options of the ticked boxes in `file`, section `sezione`, or
// with `cancella` removes their keys. Every key is tried; the result names
// those whose write or removal failed, with the reason when the INI writer
// refused the value (a section's name it refuses fails them all at once).
QStringList ScriviOpzioniSalvate(const OpzioniStampa &opzioni, const QString &file, const QString &sezione,
                                 const CaselleOpzioni &spuntate, bool cancella);
