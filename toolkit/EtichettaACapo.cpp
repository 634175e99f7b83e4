/*
 * Measures and paints a plain-text label with QTextLayout, wrapping at word boundaries or, for a
 * word too long, anywhere, so its height follows the width it is given. Opzione gives
 * heightForWidth and paintEvent the same wrap mode and alignment, and Bordi the same frame, margin
 * and indent room, so the height measured fits the text drawn.
 */
#include "EtichettaACapo.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// The least width, in average characters.
constexpr int kCaratteriPerRiga = 20;

} // namespace

EtichettaACapo::EtichettaACapo(const QString &testo, QWidget *genitore) : QLabel(testo, genitore)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QTextOption EtichettaACapo::Opzione() const
{
    QTextOption opzione(QStyle::visualAlignment(layoutDirection(), alignment()));
    opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return opzione;
}

QSize EtichettaACapo::Bordi() const
{
    const QMargins m = contentsMargins();
    return {m.left() + m.right() + 2 * margin() + std::max(indent(), 0), m.top() + m.bottom() + 2 * margin()};
}

bool EtichettaACapo::hasHeightForWidth() const
{
    return true;
}

int EtichettaACapo::heightForWidth(int larghezza) const
{
    // At least 1 pixel wide, so a width smaller than the borders still lays out lines.
    const qreal riga = std::max(1, larghezza - Bordi().width());
    QTextLayout impaginato(text(), font());
    impaginato.setTextOption(Opzione());
    qreal alto = 0;
    impaginato.beginLayout();
    for (QTextLine linea = impaginato.createLine(); linea.isValid(); linea = impaginato.createLine()) {
        linea.setLineWidth(riga);
        alto += linea.height();
    }
    impaginato.endLayout();
    // An empty text still gets one line's height; three lines of 15 pixels with borders of 4 give
    // 49.
    return std::max(static_cast<int>(std::ceil(alto)), fontMetrics().height()) + Bordi().height();
}

QSize EtichettaACapo::minimumSizeHint() const
{
    // No wider than 20 average characters: at 7 pixels each, 140 plus the borders.
    const int largo = std::min(QLabel::minimumSizeHint().width(),
                               fontMetrics().averageCharWidth() * kCaratteriPerRiga + Bordi().width());
    return {largo, fontMetrics().height() + Bordi().height()};
}

QSize EtichettaACapo::sizeHint() const
{
    const int largo = QLabel::sizeHint().width();
    return {largo, heightForWidth(largo)};
}

void EtichettaACapo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    const QMargins m = contentsMargins();
    QRect spazio = rect().marginsRemoved(m).adjusted(margin(), margin(), -margin(), -margin());
    spazio.setLeft(spazio.left() + std::max(indent(), 0));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(QRectF(spazio), text(), Opzione());
}
