#pragma once
// Design units. The windows and the grids' columns are designed in twips
// for an 800 x 600 screen (15 twips a pixel) and its design font, MS Sans
// Serif 8, whose average character is 6 pixels wide and whose line is 13
// pixels tall. A design length becomes pixels from the font the control
// really uses, as dialog units do: a width grows with that font's average
// character width, a height with its line height, so that a width or a
// height the design gives holds here the text it held there.

#include <QFont>

class QTableView;

class UnitaDisegno
{
public:
    static constexpr double kTwipPerPixel = 15;
    static constexpr double kMediaDisegno = 6;
    static constexpr double kRigaDisegno = 13;

    explicit UnitaDisegno(const QFont &font);

    // Pixels of a design width or height in twips.
    int Larghezza(double twips) const;
    int Altezza(double twips) const;

private:
    double m_media; // the font's average character width: its 52 letters' over 52
    double m_riga;  // its line height
};

// The width of a grid's column designed `twips` wide: the design width in
// the grid's font, and at least what its title and the texts of its rows
// need; for the texts, no more than kTwipTestiMassimi (80 average
// characters), so that one note thousands of characters long does not push
// every other column out of sight (its cell shows it cut).
constexpr double kTwipTestiMassimi = 80 * UnitaDisegno::kMediaDisegno * UnitaDisegno::kTwipPerPixel;
int LarghezzaColonna(const QTableView *griglia, int colonna, double twips);
void ImpostaLarghezzaColonna(QTableView *griglia, int colonna, double twips);
