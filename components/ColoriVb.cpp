#include "ColoriVb.h"

#include <QApplication>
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

} // namespace

QColor ColoriVb::colore(long vb)
{
    if (vb & 0x80000000L)
        return coloreSistema(int(vb & 0xFF));
    return QColor(int(vb & 0xFF), int((vb >> 8) & 0xFF), int((vb >> 16) & 0xFF));
}

long ColoriVb::daColore(const QColor &c)
{
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

void ColoriVb::impostaSfondo(QWidget *w, long vb)
{
    if (!w)
        return;
    w->setProperty(kSfondo, QVariant::fromValue<qlonglong>(vb));
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colore(vb));
    p.setColor(QPalette::Window, colore(vb));
    w->setPalette(p);
}

long ColoriVb::sfondo(const QWidget *w)
{
    if (!w)
        return SfondoFinestra;
    const QVariant v = w->property(kSfondo);
    return v.isValid() ? long(v.toLongLong()) : SfondoFinestra;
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
