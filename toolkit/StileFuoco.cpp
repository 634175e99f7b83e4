#include "StileFuoco.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionFocusRect>

void StileFuoco::drawPrimitive(PrimitiveElement elemento, const QStyleOption *opzione, QPainter *pittore,
                               const QWidget *widget) const
{
    const auto *cornice = qstyleoption_cast<const QStyleOptionFocusRect *>(opzione);
    if (elemento == PE_FrameFocusRect && cornice && (qobject_cast<const QCheckBox *>(widget)
                                                     || qobject_cast<const QRadioButton *>(widget))) {
        QStyleOptionFocusRect sempre = *cornice;
        sempre.state |= State_KeyboardFocusChange;
        QProxyStyle::drawPrimitive(elemento, &sempre, pittore, widget);
        return;
    }
    QProxyStyle::drawPrimitive(elemento, opzione, pittore, widget);
}
