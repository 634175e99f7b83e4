#pragma once
// The checks of the window's values that come before an export, in their
// order; the first that fails stops the run with its message.

#include "ParametriExport.h"

#include <QDate>
#include <QString>

#include <optional>

// Title of the export's messages.
inline const QString TitoloExport = QStringLiteral("Estrazione XML Tessera Sanitaria");

struct ControlloFallito
{
    QString messaggio;
    QString titolo; // TitoloExport, or empty for the message box's default title
    int focus = -1; // index of the text box to move to; -1 none
};

std::optional<ControlloFallito> ControllaParametri(const ParametriExport &p);

// The year of box 10 (0 when it holds no number).
int AnnoExport(const ParametriExport &p);
// The date of a date box: the empty date 01/01/100 when the box is empty, a
// null date when it holds no valid date.
QDate DataBox(const QString &testo);
bool DataBoxVuota(const QString &testo);
