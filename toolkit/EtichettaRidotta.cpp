#include "EtichettaRidotta.h"

#include "CostruttoreFinestra.h"
#include "PosaFinestre.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

// The least a cut text keeps in view, in average characters.
constexpr int kCaratteriMinimi = 10;
// Pixels a window grown for its labels keeps short of the screen's width:
// a window manager whose frame is a little wider than expected, or that
// places the window a pixel or two off the edge, leaves it on the screen.
constexpr int kMargineSchermo = 4;

// How much wider the window may grow and stay inside the screen's available
// area, frame included; negative when it is already past it. A window whose
// least width has just grown counts at that width: its resize may be still
// to come.
int LarghezzaLibera(const QWidget *finestra)
{
    const QMargins cornice = CorniceAttesa(finestra);
    const int larga = std::max(finestra->width(), finestra->minimumWidth()) + cornice.left() + cornice.right();
    return AreaDisponibile(finestra).width() - kMargineSchermo - larga;
}

} // namespace

EtichettaRidotta::EtichettaRidotta(QWidget *genitore) : QLabel(genitore)
{
    setTextFormat(Qt::PlainText);
}

QRect EtichettaRidotta::Spazio() const
{
    QRect spazio = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (indent() > 0)
        spazio.setLeft(spazio.left() + indent());
    return spazio;
}

// Pixels the whole text lacks in the label's room.
int EtichettaRidotta::Mancante() const
{
    return std::max(0, fontMetrics().horizontalAdvance(text()) - Spazio().width());
}

bool EtichettaRidotta::Ridotta() const
{
    return Mancante() > 0;
}

QString EtichettaRidotta::TestoMostrato() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, Spazio().width());
}

// This label's part of the width the window may still take: the labels of
// the window that show their text cut share it as each lacks.
int EtichettaRidotta::QuotaDelloSpazioLibero() const
{
    const int libera = LarghezzaLibera(window());
    int mancanti = 0;
    for (const EtichettaRidotta *e : window()->findChildren<EtichettaRidotta *>())
        if (e->isVisible())
            mancanti += e->Mancante();
    return mancanti > 0 ? static_cast<int>(static_cast<qint64>(libera) * Mancante() / mancanti) : 0;
}

QSize EtichettaRidotta::minimumSizeHint() const
{
    const QSize intera = QLabel::minimumSizeHint();
    const int minima = std::min(intera.width(), fontMetrics().averageCharWidth() * kCaratteriMinimi);
    // Before the window is on screen its size says nothing: it is shown at
    // the size its content asks, inside the screen.
    if (!isVisible() || !Ridotta())
        return {isVisible() ? intera.width() : minima, intera.height()};
    // Asked again for the same text and window width (the layout asks more
    // than once while it gives the row's spare room to the label), the
    // answer stays: the screen's room is counted once.
    if (window()->width() != m_misurata.larghezzaFinestra || text() != m_misurata.testo)
        m_misurata = {window()->width(), text(),
                      std::clamp(width() + QuotaDelloSpazioLibero(), minima, intera.width())};
    return {m_misurata.minimo, intera.height()};
}

bool EtichettaRidotta::event(QEvent *evento)
{
    if (evento->type() == QEvent::ToolTip && Ridotta()) {
        QToolTip::showText(static_cast<QHelpEvent *>(evento)->globalPos(),
                           CostruttoreFinestra::SuggerimentoComeScritto(text()), this);
        return true;
    }
    return QLabel::event(evento);
}

void EtichettaRidotta::paintEvent(QPaintEvent *evento)
{
    if (!Ridotta()) {
        QLabel::paintEvent(evento);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    style()->drawItemText(&p, Spazio(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), TestoMostrato(), foregroundRole());
}

void EtichettaRidotta::resizeEvent(QResizeEvent *evento)
{
    QLabel::resizeEvent(evento);
    // Laid out but still cut while the screen has room: measured again at
    // the width the row gives it once the window has taken its new size.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && Ridotta() && LarghezzaLibera(window()) > 0) {
            m_misurata = {};
            updateGeometry();
        }
    });
}
