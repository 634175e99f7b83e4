#include "TastiForm.h"

#include "UtilForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr char kAnteprima[] = "KeyPreview";

// The window of the control that gets a key, when it previews its keys.
EventiTastiForm *FinestraInAnteprima(QObject *destinatario)
{
    auto *w = qobject_cast<QWidget *>(destinatario);
    if (!w)
        return nullptr;
    QWidget *finestra = w->window();
    if (!KeyPreview(finestra))
        return nullptr;
    // The key reaches the focused control first and then climbs to its
    // parents: the window sees it once, at the first of these.
    QWidget *primo = QApplication::focusWidget();
    if (!primo || primo->window() != finestra)
        primo = finestra;
    if (w != primo)
        return nullptr;
    return dynamic_cast<EventiTastiForm *>(finestra);
}

// A button's Alt letter gives it the focus before pressing it, as a click
// does: the box the focus leaves runs its checks and proposals first, and
// the command sees what they made of the text typed. True when the box's
// leaving took the button away (gone, hidden or disabled): nothing to press.
bool FuocoAlPulsante(QObject *oggetto, const QShortcutEvent *evento)
{
    auto *pulsante = qobject_cast<QPushButton *>(oggetto);
    if (!pulsante || evento->isAmbiguous() || !KeyPreview(pulsante->window()) || !pulsante->isEnabled()
        || !(pulsante->focusPolicy() & Qt::TabFocus) || pulsante->hasFocus())
        return false;
    const QPointer<QPushButton> vivo(pulsante);
    pulsante->setFocus(Qt::ShortcutFocusReason);
    return !vivo || !vivo->isVisible() || !vivo->isEnabled();
}

class AnteprimaTasti : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Shortcut)
            return FuocoAlPulsante(oggetto, static_cast<QShortcutEvent *>(evento));
        if (evento->type() != QEvent::KeyPress || m_inoltro)
            return false;
        EventiTastiForm *finestra = FinestraInAnteprima(oggetto);
        if (!finestra)
            return false;
        auto *tasto = static_cast<QKeyEvent *>(evento);
        QPointer<QObject> destinatario(oggetto);
        int codice = CodiceTasto(tasto);
        if (codice != 0) {
            GestisciEvento([&] { finestra->Form_KeyDown(codice, StatoMaiusc(tasto->modifiers())); });
            if (codice == 0 || !destinatario)
                return true;
        }
        const QString testo = tasto->text();
        if (testo.isEmpty())
            return false;
        // Alt with a key is a command, as on the suite's system: it types
        // nothing (AltGr, which types, is not Alt here).
        if ((tasto->modifiers() & Qt::AltModifier) && !(tasto->modifiers() & Qt::ControlModifier))
            return true;
        int carattere = testo.at(0).unicode();
        const int originale = carattere;
        GestisciEvento([&] { finestra->Form_KeyPress(carattere); });
        if (carattere == 0 || !destinatario)
            return true;
        if (carattere == originale)
            return false;
        // Another character in its place.
        QKeyEvent sostituto(QEvent::KeyPress, 0, tasto->modifiers(), QString(QChar(carattere)),
                            tasto->isAutoRepeat());
        m_inoltro = true;
        QApplication::sendEvent(destinatario, &sostituto);
        m_inoltro = false;
        return true;
    }

private:
    bool m_inoltro = false;
};

void InstallaAnteprima()
{
    static QPointer<AnteprimaTasti> filtro;
    if (!filtro && qApp) {
        filtro = new AnteprimaTasti(qApp);
        qApp->installEventFilter(filtro);
    }
}

} // namespace

namespace {

constexpr struct
{
    int maiusc;
    Qt::KeyboardModifier qt;
} kModificatori[] = {
    {Maiusc::Shift, Qt::ShiftModifier},
    {Maiusc::Ctrl, Qt::ControlModifier},
    {Maiusc::Alt, Qt::AltModifier},
};

} // namespace

int StatoMaiusc(Qt::KeyboardModifiers modificatori)
{
    int s = 0;
    for (const auto &m : kModificatori)
        if (modificatori & m.qt)
            s |= m.maiusc;
    return s;
}

Qt::KeyboardModifiers ModificatoriQt(int maiusc)
{
    Qt::KeyboardModifiers q;
    for (const auto &m : kModificatori)
        if (maiusc & m.maiusc)
            q |= m.qt;
    return q;
}

int CodiceTasto(const QKeyEvent *evento)
{
    const int k = evento->key();
    if (evento->modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return 96 + (k - Qt::Key_0);
        if (k == Qt::Key_Period || k == Qt::Key_Comma)
            return Tasto::PuntoTastierino;
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return Tasto::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Tasto::Invio;
    case Qt::Key_Escape: return Tasto::Esc;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return Tasto::PagSu;
    case Qt::Key_PageDown: return Tasto::PagGiu;
    case Qt::Key_End: return Tasto::Fine;
    case Qt::Key_Home: return Tasto::Inizio;
    case Qt::Key_Left: return Tasto::Sinistra;
    case Qt::Key_Up: return Tasto::Su;
    case Qt::Key_Right: return Tasto::Destra;
    case Qt::Key_Down: return Tasto::Giu;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return Tasto::Canc;
    case Qt::Key_Backslash: return Tasto::Barra;
    default: return 0;
    }
}

void ImpostaKeyPreview(QWidget *finestra, bool attiva)
{
    if (!finestra)
        return;
    finestra->setProperty(kAnteprima, attiva);
    if (attiva)
        InstallaAnteprima();
}

bool KeyPreview(const QWidget *finestra)
{
    return finestra && finestra->property(kAnteprima).toBool();
}
