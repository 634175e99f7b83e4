#pragma once
// The tray and paper lists of the print-options dialog: their entries, the
// number an entry stands for, and the printers whose trays are not asked
// for (the personal parameter "StampantiNoCassetti").

#include <QString>

// The first entry of both lists: no tray or paper set.
inline const QString kVoceNessunaImpostazione = QStringLiteral("Nessuna impostazione - Default");

// "StampantiNoCassetti" as the dialog keeps it: unless empty or "tutte" (in
// any case), with a comma before and after it, so that every name stands
// between commas (Uff1,Uff2 becomes ,Uff1,Uff2,).
QString NormalizzaStampantiNoCassetti(const QString &valore);
// True when the trays of `stampante` are not asked for: the list is
// "tutte", or holds the name between commas (ignoring case).
bool CassettiEsclusi(const QString &elenco, const QString &stampante);

// A tray: its number right-aligned to six characters, " - ", its name.
QString VoceCassetto(int numero, const QString &nome);
// A paper: its number, " - ", its name, " (ATTUALE)" for the printer's
// current paper.
QString VoceCarta(int numero, const QString &nome, bool attuale);
// The number of an entry: the text before its first "-", as a whole
// number; 0 for an entry without "-".
int NumeroVoce(const QString &voce);
