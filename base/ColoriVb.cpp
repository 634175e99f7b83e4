#include "ColoriVb.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

// The property keeps the colour as set, so that a system colour reads back
// as itself and not as the RGB it maps to.
constexpr char kSfondo[] = "vitralSfondoVb";

QColor coloreSistema(int indice)
{
    const QPalette p = QApplication::palette();
    switch (indice) {
    case 5: return p.color(QPalette::Base);            // window background
    case 8: return p.color(QPalette::Text);            // window text
    case 15: return p.color(QPalette::Button);         // button face
    case 13: return p.color(QPalette::Highlight);      // highlight
    case 14: return p.color(QPalette::HighlightedText);
    case 17: return p.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18: return p.color(QPalette::ButtonText);
    default: return p.color(QPalette::Window);
    }
}

// Controls whose background is the place where text is typed or listed.
bool areaTesto(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractScrollArea *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w);
}

} // namespace

QColor ColoriVb::colore(long vb)
{
    if (vb & 0x80000000L)
        return coloreSistema(int(vb & 0xFF));
    return QColor(int(vb & 0xFF), int((vb >> 8) & 0xFF), int((vb >> 16) & 0xFF));
}

void ColoriVb::impostaSfondo(QWidget *w, long vb)
{
    if (!w)
        return;
    w->setProperty(kSfondo, QVariant::fromValue<qlonglong>(vb));
    QPalette p = w->palette();
    if (areaTesto(w)) {
        p.setColor(QPalette::Base, colore(vb));
        p.setColor(QPalette::Window, colore(vb));
    } else {
        // A label, a button or a window: its area, not the boxes it holds
        // (they would inherit a Base colour).
        p.setColor(QPalette::Window, colore(vb));
        if (!w->isWindow())
            w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

long ColoriVb::sfondo(const QWidget *w)
{
    if (!w)
        return SfondoFinestra;
    const QVariant v = w->property(kSfondo);
    if (v.isValid())
        return long(v.toLongLong());
    return areaTesto(w) ? SfondoFinestra : FacciaPulsante;
}

void ColoriVb::impostaTesto(QWidget *w, long vb)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Text, colore(vb));
    p.setColor(QPalette::WindowText, colore(vb));
    w->setPalette(p);
}

bool ColoriVb::inErrore(const QWidget *w)
{
    return w && sfondo(w) == Errore;
}
