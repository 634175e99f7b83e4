/*
 * Turns design lengths in twips into pixels of a real font, scaling each length by that font's
 * average letter width or line height, and sizes grid columns with the result.
 */
#include "UnitaDisegno.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

const QString kAlfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

} // namespace

UnitaDisegno::UnitaDisegno(const QFont &font)
{
    const QFontMetricsF metrica(font);
    m_media = metrica.horizontalAdvance(kAlfabeto) / kAlfabeto.size();
    m_riga = metrica.height();
}

int UnitaDisegno::Larghezza(double twips) const
{
    // For example, 1440 twips are 96 design pixels; with a 7-pixel average character, that is 96 ×
    // 7 / 6 = 112 pixels.
    return int(std::lround(twips / kTwipPerPixel * m_media / kMediaDisegno));
}

int UnitaDisegno::Altezza(double twips) const
{
    return int(std::lround(twips / kTwipPerPixel * m_riga / kRigaDisegno));
}

int LarghezzaColonna(const QTableView *griglia, int colonna, double twips)
{
    const QAbstractItemView *vista = griglia;
    const UnitaDisegno unita(griglia->font());
    const int testi = std::min(vista->sizeHintForColumn(colonna), unita.Larghezza(kTwipTestiMassimi));
    // The widest of the design width, the header's hint and the content's hint, with the content's
    // hint first capped at kTwipTestiMassimi.
    return std::max({unita.Larghezza(twips), griglia->horizontalHeader()->sectionSizeHint(colonna), testi});
}

void ImpostaLarghezzaColonna(QTableView *griglia, int colonna, double twips)
{
    griglia->setColumnWidth(colonna, LarghezzaColonna(griglia, colonna, twips));
}
