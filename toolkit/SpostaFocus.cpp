#include "SpostaFocus.h"

#include "Controlli.h"
#include "ErroreVb.h"

#include <QSet>
#include <QWidget>

namespace {

// The window's controls in tab order: their position is their tab index.
// The focus chain holds each widget once.
QList<QWidget *> OrdineTab(QWidget *finestra)
{
    const QList<QWidget *> controlli = ControlliDi(finestra);
    const QSet<QWidget *> ammessi(controlli.cbegin(), controlli.cend());
    QList<QWidget *> ordine;
    for (QWidget *w = finestra->nextInFocusChain(); w && w != finestra; w = w->nextInFocusChain())
        if (ammessi.contains(w))
            ordine << w;
    return ordine;
}

bool TabStop(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

bool PrendeFuoco(const QWidget *w)
{
    return TabStop(w) && !EPicture(w) && w->isEnabled() && w->isVisible();
}

} // namespace

bool SpostaFocus(int n, std::optional<int> maiusc)
{
    if (maiusc) {
        n = qAbs(n);
        if (*maiusc == 1)
            n = -n;
    }
    QWidget *attivo = ControlloAttivo(FinestraAttiva());
    QWidget *finestra = attivo ? attivo->window() : FinestraAttiva();
    if (!finestra)
        return false;
    const QList<QWidget *> ordine = OrdineTab(finestra);
    const int inizio = int(ordine.indexOf(attivo));
    if (inizio < 0)
        throw ErroreVb(5, QStringLiteral("Chiamata di routine o argomento non validi: controllo senza TabIndex"));
    int massimo = -1;
    for (int i = 0; i < ordine.size(); ++i)
        if (TabStop(ordine.at(i)))
            massimo = i;
    if (massimo < 0)
        return false;

    int obiettivo = inizio + n;
    if (obiettivo > massimo)
        obiettivo = obiettivo - massimo - 1;
    else if (obiettivo < 0)
        obiettivo = massimo + obiettivo + 1;
    // Each control is met at most once before the scan comes back.
    for (int giri = 0; giri <= ordine.size(); ++giri) {
        if (obiettivo < 0 || obiettivo >= ordine.size())
            return false;
        QWidget *w = ordine.at(obiettivo);
        if (PrendeFuoco(w)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (n > 0)
            obiettivo = obiettivo >= massimo ? 0 : obiettivo + 1;
        else
            obiettivo = obiettivo <= 0 ? massimo : obiettivo - 1;
        if (obiettivo == inizio)
            return false;
    }
    return false;
}
