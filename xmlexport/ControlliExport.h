#pragma once
// The checks of the window's values that come before an export, in their
// order; the first that fails stops the run with its message. When all
// pass, the year and the dates come back as the checks read them: the run
// reads those, never the boxes' texts again.

#include "ParametriExport.h"

#include <QDate>
#include <QString>

#include <variant>

// Title of the export's messages.
inline const QString TitoloExport = QStringLiteral("Estrazione XML Tessera Sanitaria");

struct ControlloFallito
{
    QString messaggio;
    QString titolo; // TitoloExport, or empty for the message box's default title
    int focus = -1; // index of the text box to move to; -1 none
};

// The year, date range and output file of an export that passed the checks.
struct ValoriExport
{
    int anno = 0;
    QDate dataDa; // a null date when box 14 is empty
    QDate dataA;  // a null date when box 16 is empty
    QString nomeFile; // box 20 without the blanks around it
};

std::variant<ControlloFallito, ValoriExport> ControllaParametri(const ParametriExport &p);
