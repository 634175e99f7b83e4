/*
 * Watches the fields attached with Collega and turns their focus and key-release events into calls
 * of GotFocus, LostFocus and KeyUp with the field's index. m_conFuoco holds the field whose
 * GotFocus ran last, so focus that returns from another window skips a second GotFocus.
 */
#include "EventiCampo.h"

#include "Controlli.h"
#include "TastiForm.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

void EventiCampo::Collega(QWidget *campo)
{
    campo->installEventFilter(this);
}

bool EventiCampo::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *campo = qobject_cast<QWidget *>(oggetto);
    // Read from the name only for the events handed on: a field sees many
    // more (paint, hover, move).
    const auto indice = [campo] { return IndiceControllo(campo); };
    switch (evento->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        const bool ritorno = motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
        if (ritorno && m_conFuoco == campo)
            break;
        m_conFuoco = campo;
        if (GotFocus)
            GotFocus(indice());
        break;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Losing the focus to another window or a popup leaves m_conFuoco as it is and calls no
        // handler.
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
            break;
        if (m_conFuoco == campo)
            m_conFuoco = nullptr;
        if (LostFocus)
            LostFocus(indice());
        break;
    }
    case QEvent::KeyRelease: {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        // Auto-repeated releases are skipped, so a held key gives one KeyUp.
        if (KeyUp && !tasto->isAutoRepeat())
            KeyUp(indice(), CodiceTasto(tasto), StatoMaiusc(tasto->modifiers()));
        break;
    }
    default:
        break;
    }
    // Events are never consumed: the field still handles each one.
    return QObject::eventFilter(oggetto, evento);
}
