#pragma once
// The program's style: the platform's own, except that a check box or an
// option button that has the focus always shows it (the focus frame round
// its caption). Qt's styles draw that frame only once the Tab key has moved
// the focus in the window, while here Enter moves through the fields and
// the windows give the focus themselves: the operator would not see where
// the focus is.

#include <QProxyStyle>

class StileFuoco : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption *opzione, QPainter *pittore,
                       const QWidget *widget = nullptr) const override;
};
