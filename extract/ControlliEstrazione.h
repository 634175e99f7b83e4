#pragma once
// The checks that come before an extraction, in their order (the first that
// fails stops it with its message), and the question that asks to confirm
// the deletion of the earlier automatic documents.

#include "ParametriEstrazione.h"

#include <QDate>
#include <QString>

#include <optional>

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

std::optional<ControlloEstrazioneFallito> ControllaEstrazione(const ParametriEstrazione &p);

// "Verranno cancellati ..." with the year as typed and the date range.
QString DomandaConferma(const ParametriEstrazione &p);

// The extraction year (0 when txt 10 holds no number).
int AnnoEstrazione(const ParametriEstrazione &p);
// A date box: the empty date 01/01/100 for an empty box, a null date for a
// text that is no date.
QDate DataEstrazione(const QString &testo);
bool DataPresente(const QString &testo);
