#pragma once
// A printer as the print windows and the engine see it: the queue's name
// (DeviceName), its port (the queue's device URI) and its current paper
// (its number as CodaCups::Carte gives it, 9 for A4; 0 when unknown). An empty
// DeviceName is no printer.

#include <QString>

// The port of the PDF printers ("PDFCreator", "PDF995"): the engine writes
// their pages to the PDF file of the print's options.
inline const QString kPortaPdf = QStringLiteral("PDF:");

struct Stampante
{
    QString DeviceName;
    QString Port;
    int PaperSize = 0;

    bool vuota() const { return DeviceName.isEmpty(); }
};
