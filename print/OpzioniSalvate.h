#pragma once
// The print options saved in the INI files (the save panel of the
// print-options dialog writes them): section "Opzioni Stampa" holds the
// defaults of every print, the print's own section (osSezione) what holds
// for that print only. Keys and encodings: flags -1/0, yes/no options
// "S"/"N", the separator and qualifier as character codes (-1: no
// qualifier), the zoom divided by the preview's screen factor, a printer
// name with the session pattern in place of this session's number.

class OpzioniStampa;

// Reads the saved options into `opzioni`: the defaults first, then the
// print's own section; a key that is missing leaves its option as it was.
void LeggiOpzioniSalvate(OpzioniStampa &opzioni);
