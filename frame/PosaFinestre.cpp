#include "PosaFinestre.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

const char *const kPosata = "posata";
// The gap a layout keeps between rows, and round its content above and
// below, on a screen too short for the window: the fields' frames still
// tell one row from the next.
constexpr int kSpazioStretto = 2;

QMargins Maggiore(const QMargins &a, const QMargins &b)
{
    return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
                    std::max(a.bottom(), b.bottom()));
}

QMargins CorniceDelloStile(const QWidget *finestra)
{
    const QStyle *stile = finestra->style();
    const int bordo = stile->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return QMargins(bordo, stile->pixelMetric(QStyle::PM_TitleBarHeight) + bordo, bordo, bordo);
}

// A window the program shows as a window of its own (not a menu, a tip or
// the list of a combo box).
bool DaPosare(const QWidget *w)
{
    const Qt::WindowType tipo = w->windowType();
    return w->isWindow() && (tipo == Qt::Window || tipo == Qt::Dialog) && !w->property(kPosata).toBool()
           && !w->property("posaPropria").toBool();
}

// The rectangle moved inside the area, its top left corner first.
QRect Dentro(QRect esterno, const QRect &area)
{
    esterno.moveLeft(std::max(area.left(), std::min(esterno.left(), area.right() + 1 - esterno.width())));
    esterno.moveTop(std::max(area.top(), std::min(esterno.top(), area.bottom() + 1 - esterno.height())));
    return esterno;
}

// The size of a window whose frame fits the area, never below its minimum.
QSize DimensioneDentro(const QWidget *finestra, QSize dimensione, const QRect &area, const QMargins &cornice)
{
    return dimensione.boundedTo(area.size().shrunkBy(cornice)).expandedTo(finestra->minimumSize());
}

// The size a window is shown at: the one the program gave it, else the one
// its content asks, which Qt cuts to two thirds of the screen (a grid that
// shows a few rows more when the screen has room).
QSize DimensioneChiesta(const QWidget *finestra)
{
    if (finestra->testAttribute(Qt::WA_Resized))
        return finestra->size();
    return finestra->sizeHint().expandedTo(finestra->size());
}

bool Verticale(const QBoxLayout *fila)
{
    return fila->direction() == QBoxLayout::TopToBottom || fila->direction() == QBoxLayout::BottomToTop;
}

void RientraNelloSchermo(QWidget *w)
{
    const QRect area = AreaDisponibile(w);
    const QMargins cornice = CorniceAttesa(w);
    const QRect esterno = w->geometry().marginsAdded(cornice);
    if (area.contains(esterno))
        return;
    const QSize interno = DimensioneDentro(w, w->size(), area, cornice);
    w->setGeometry(Dentro(QRect(esterno.topLeft(), interno.grownBy(cornice)), area).marginsRemoved(cornice));
}

class Posatore : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (!oggetto->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(oggetto);
        if (evento->type() == QEvent::Show && DaPosare(w)) {
            w->setProperty(kPosata, true);
            StringiInAltezza(w);
            PosaFinestra(w, FinestraApritrice(w));
        } else if (evento->type() == QEvent::Resize && w->isWindow() && w->isVisible()
                   && w->property(kPosata).toBool()) {
            // A window that grew with its content stays on the screen.
            RientraNelloSchermo(w);
        }
        return false;
    }
};

} // namespace

QMargins CorniceFinestre(const QWidget *nuova)
{
    std::optional<QMargins> letta;
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w == nuova || !w->isVisible() || !w->windowHandle())
            continue;
        const QMargins m = w->windowHandle()->frameMargins();
        letta = Maggiore(m, letta.value_or(m));
    }
    if (letta)
        return *letta;
    return CorniceDelloStile(nuova);
}

QMargins CorniceAttesa(const QWidget *finestra)
{
    return Maggiore(CorniceFinestre(finestra), CorniceDelloStile(finestra));
}

QRect AreaDisponibile(const QWidget *finestra)
{
    const QScreen *schermo = finestra && finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    return schermo ? schermo->availableGeometry() : QRect(0, 0, 800, 600);
}

int OltreLoSchermo(const QWidget *finestra)
{
    const QMargins cornice = CorniceAttesa(finestra);
    const int larghezza = std::max(finestra->minimumSizeHint().width(), finestra->minimumWidth());
    return larghezza + cornice.left() + cornice.right() - AreaDisponibile(finestra).width();
}

int OltreInAltezza(const QWidget *finestra)
{
    const QMargins cornice = CorniceAttesa(finestra);
    const int altezza = std::max(finestra->minimumSizeHint().height(), finestra->minimumHeight());
    return altezza + cornice.top() + cornice.bottom() - AreaDisponibile(finestra).height();
}

void StringiInAltezza(QWidget *finestra)
{
    if (OltreInAltezza(finestra) <= 0)
        return;
    const QList<QLayout *> layout = finestra->findChildren<QLayout *>();
    // A row's layout takes the gap between its controls from the layout it
    // lies in: the gaps across are kept as they are first.
    for (QLayout *l : layout) {
        if (auto *griglia = qobject_cast<QGridLayout *>(l))
            griglia->setHorizontalSpacing(griglia->horizontalSpacing());
        else if (auto *fila = qobject_cast<QBoxLayout *>(l); fila && !Verticale(fila))
            fila->setSpacing(fila->spacing());
    }
    // A gap the style leaves to each control's kind reads -1.
    const auto stretto = [](int spazio) { return spazio >= 0 && spazio < kSpazioStretto ? spazio : kSpazioStretto; };
    for (QLayout *l : layout) {
        if (auto *griglia = qobject_cast<QGridLayout *>(l))
            griglia->setVerticalSpacing(stretto(griglia->verticalSpacing()));
        else if (auto *fila = qobject_cast<QBoxLayout *>(l); fila && Verticale(fila))
            fila->setSpacing(stretto(fila->spacing()));
        QMargins margini = l->contentsMargins();
        margini.setTop(std::min(margini.top(), kSpazioStretto));
        margini.setBottom(std::min(margini.bottom(), kSpazioStretto));
        l->setContentsMargins(margini);
    }
    MisureDaCapo(finestra);
    // The least size the layout gave the window follows now, before the
    // window is placed by it.
    if (finestra->layout())
        finestra->layout()->activate();
}

void MisureDaCapo(QWidget *finestra)
{
    for (QWidget *w : finestra->findChildren<QWidget *>())
        w->updateGeometry();
    for (QLayout *l : finestra->findChildren<QLayout *>())
        l->invalidate();
}

QRect RettangoloPosato(const QWidget *finestra, const QWidget *apertaDa)
{
    const QRect area = AreaDisponibile(apertaDa ? apertaDa : finestra);
    const QMargins cornice = CorniceAttesa(finestra);
    QRect esterno(QPoint(), DimensioneDentro(finestra, DimensioneChiesta(finestra), area, cornice).grownBy(cornice));
    esterno.moveCenter(apertaDa ? apertaDa->frameGeometry().center() : area.center());
    return Dentro(esterno, area);
}

void PosaFinestra(QWidget *finestra, const QWidget *apertaDa)
{
    // The inner rectangle: the frame the window manager draws is no wider
    // than the one expected, so it stays inside.
    finestra->setGeometry(RettangoloPosato(finestra, apertaDa).marginsRemoved(CorniceAttesa(finestra)));
}

QWidget *FinestraApritrice(const QWidget *finestra)
{
    if (finestra->parentWidget())
        return finestra->parentWidget()->window();
    QWidget *attiva = QApplication::activeWindow();
    return attiva != finestra && attiva && attiva->isVisible() ? attiva : nullptr;
}

void InstallaPosaFinestre()
{
    static Posatore *posatore = nullptr;
    if (!posatore) {
        posatore = new Posatore(qApp);
        qApp->installEventFilter(posatore);
    }
}
