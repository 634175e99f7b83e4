#pragma once
// The checks that come before an extraction, in their order (the first that
// fails stops it with its message), and the question that asks to confirm
// the deletion of the earlier automatic documents. When all pass, the year
// and the dates come back as the checks read them: the run reads those,
// never the boxes' texts again.

#include "ParametriEstrazione.h"

#include <QDate>
#include <QString>

#include <variant>

struct ControlloEstrazioneFallito
{
    QString messaggio;
    // Style A: the program's beep setting and a larger font; else the usual box.
    bool evidenziato = false;
    // The control to move to ("txt_10", "cob_20"); empty: the focus stays.
    QString focus;
    // Check 1 moves the focus before its message, the others after it.
    bool focusPrima = false;
};

// The year and date range of an extraction that passed the checks.
struct ValoriEstrazione
{
    int anno = 0;
    QDate dataDa; // a null date when txt 20 is empty
    QDate dataA;  // a null date when txt 30 is empty
};

std::variant<ControlloEstrazioneFallito, ValoriEstrazione> ControllaEstrazione(const ParametriEstrazione &p);

// "Verranno cancellati ..." with the year and dates as typed, for the range
// the checks read.
QString DomandaConferma(const ParametriEstrazione &p, const ValoriEstrazione &v);
