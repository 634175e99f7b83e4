#include "PosaFinestre.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

const char *const kPosata = "posata";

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

class Posatore : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && oggetto->isWidgetType()) {
            auto *w = static_cast<QWidget *>(oggetto);
            if (DaPosare(w)) {
                w->setProperty(kPosata, true);
                PosaFinestra(w, FinestraApritrice(w));
            }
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

QRect RettangoloPosato(const QWidget *finestra, const QWidget *apertaDa)
{
    const QRect area = AreaDisponibile(apertaDa ? apertaDa : finestra);
    const QMargins cornice = CorniceAttesa(finestra);
    const QSize interno =
        finestra->size().boundedTo(area.size().shrunkBy(cornice)).expandedTo(finestra->minimumSize());
    QRect esterno(QPoint(), interno.grownBy(cornice));
    esterno.moveCenter(apertaDa ? apertaDa->frameGeometry().center() : area.center());
    esterno.moveLeft(std::max(area.left(), std::min(esterno.left(), area.right() + 1 - esterno.width())));
    esterno.moveTop(std::max(area.top(), std::min(esterno.top(), area.bottom() + 1 - esterno.height())));
    return esterno;
}

void PosaFinestra(QWidget *finestra, const QWidget *apertaDa)
{
    const QRect esterno = RettangoloPosato(finestra, apertaDa);
    finestra->resize(esterno.size().shrunkBy(CorniceAttesa(finestra)));
    finestra->move(esterno.topLeft());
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
