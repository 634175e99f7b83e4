/*
 * Keeps one program-wide list of guarded pointers to registered windows. Each query first drops
 * the entries whose window has been destroyed, so counts, positions and lists cover only live
 * windows. Unloading asks the window to close, then removes it and schedules its deletion.
 */
#include "Forms.h"

#include <QPointer>
#include <QWidget>

namespace {

QList<QPointer<QWidget>> &elenco()
{
    static QList<QPointer<QWidget>> e;
    return e;
}

// Drops the entries of windows destroyed meanwhile.
void pulisci()
{
    elenco().removeIf([](const QPointer<QWidget> &p) { return p.isNull(); });
}

void togli(const QWidget *finestra)
{
    elenco().removeIf([finestra](const QPointer<QWidget> &p) { return p.isNull() || p.data() == finestra; });
}

} // namespace

void Forms::Carica(QWidget *finestra)
{
    if (!finestra || Caricata(finestra))
        return;
    elenco().append(finestra);
}

bool Forms::Caricata(const QWidget *finestra)
{
    pulisci();
    for (const auto &p : elenco())
        if (p.data() == finestra)
            return true;
    return false;
}

int Forms::Numero()
{
    pulisci();
    return int(elenco().size());
}

QWidget *Forms::Finestra(int indice)
{
    pulisci();
    return indice >= 0 && indice < elenco().size() ? elenco().at(indice).data() : nullptr;
}

QList<QWidget *> Forms::Elenco()
{
    pulisci();
    QList<QWidget *> l;
    for (const auto &p : elenco())
        l.append(p.data());
    return l;
}

bool Forms::Scarica(QWidget *finestra)
{
    if (!finestra)
        return true;
    QPointer<QWidget> f(finestra);
    // A refusal counts only while the window still exists; one destroyed during its own close
    // counts as unloaded.
    if (!f->close() && f)
        return false;
    if (f) {
        togli(f.data());
        // Deleted once control returns to the event loop, not here.
        f->deleteLater();
    }
    return true;
}
