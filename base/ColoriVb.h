#pragma once
// Colours as the suite stores them: a long holding blue-green-red bytes, or
// 0x80000000 plus the index of a system colour, mapped here to the palette.

#include <QColor>

class QWidget;

namespace ColoriVb {

constexpr long Errore = 255;                 // red: a field whose check failed
constexpr long SfondoFinestra = 0x80000005L; // system window background
constexpr long TestoFinestra = 0x80000008L;  // system window text
constexpr long TestoGrigio = 0x80000011L;    // system grey text
constexpr long FacciaPulsante = 0x8000000FL; // system button face: labels, frames, buttons, windows

QColor colore(long vb);

// The field's background and text colours, as the windows paint them. A
// control nobody painted has the colour of its kind: the window background
// for text boxes, lists and grids, the button face for the others.
void impostaSfondo(QWidget *w, long vb);
long sfondo(const QWidget *w);
void impostaTesto(QWidget *w, long vb);

// True when the field is painted in the error colour.
bool inErrore(const QWidget *w);

} // namespace ColoriVb
