/*
 * Maps Qt widgets onto the suite's idea of a window's controls. ElementoDi splits an object name
 * into array and index. ControlliDi and ControlloAttivo leave out Qt's inner widgets: those named
 * "qt_", those serving as their parent's focus proxy, and anything inside a view, text edit, spin
 * box or combo. CasellaTesto holds a QLineEdit, QPlainTextEdit or QTextEdit, or null for any other
 * widget, and each accessor returns 0, -1, false or an empty text on null.
 */
#include "Controlli.h"

#include "Testo.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

#include <utility>

namespace {

// An inner part of a composite widget: named by Qt, or standing in for its
// parent as its focus proxy.
bool ParteInterna(const QWidget *w)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    const QWidget *p = w->parentWidget();
    return p && !w->isWindow() && p->focusProxy() == w;
}

QWidget *ControlloDi(QWidget *w)
{
    // Climbs from an inner part to the widget that owns it, never past a window.
    while (w && !w->isWindow() && ParteInterna(w))
        w = w->parentWidget();
    return w;
}

// A control made of inner widgets that are not controls of the window.
bool Composto(const QWidget *w)
{
    return qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QPlainTextEdit *>(w)
           || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QComboBox *>(w);
}

QTextCursor Cursore(QWidget *w)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->textCursor();
    // Callers reach this only with a QPlainTextEdit or QTextEdit; any other widget would be a null
    // cast here.
    return qobject_cast<QTextEdit *>(w)->textCursor();
}

void ImpostaCursore(QWidget *w, const QTextCursor &c)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setTextCursor(c);
    else
        qobject_cast<QTextEdit *>(w)->setTextCursor(c);
}

// The array name and index of a control's name ("txt_3": "txt" and 3; a
// name without a numeric suffix: the whole name and -1).
std::pair<QString, int> ElementoDi(const QWidget *controllo)
{
    if (!controllo)
        return {QString(), -1};
    const QString n = controllo->objectName();
    const qsizetype t = n.lastIndexOf(u'_');
    bool numerico = false;
    // The suffix must follow an underscore that is not the first character and be a whole integer.
    // "txt_3" gives "txt" and 3, while "a_b", "txt_" and "_3" keep the whole name and -1.
    const int i = t > 0 ? n.mid(t + 1).toInt(&numerico) : -1;
    return numerico ? std::pair(n.left(t), i) : std::pair(n, -1);
}

} // namespace

QString NomeControllo(const QWidget *controllo)
{
    return ElementoDi(controllo).first;
}

int IndiceControllo(const QWidget *controllo)
{
    return ElementoDi(controllo).second;
}

QWidget *ElementoArray(const QWidget *finestra, const QString &nome, int indice)
{
    if (!finestra)
        return nullptr;
    // Unlike ElementiArray, this searches every descendant, inner parts included; with duplicates
    // the first in findChildren order wins.
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        const auto [nomeW, indiceW] = ElementoDi(w);
        if (indiceW == indice && UgualeTesto(nomeW, nome))
            return w;
    }
    return nullptr;
}

QList<QWidget *> ElementiArray(const QWidget *finestra, const QString &nome)
{
    QList<QWidget *> elementi;
    for (QWidget *w : ControlliDi(finestra))
        if (UgualeTesto(NomeControllo(w), nome))
            elementi << w;
    return elementi;
}

QWidget *FinestraAttiva()
{
    return QApplication::activeWindow();
}

QWidget *ControlloAttivo(const QWidget *finestra)
{
    QWidget *w = QApplication::focusWidget();
    // The application's focus widget counts only when it lies in the window asked for; otherwise
    // the window's own last focus widget is used.
    if (finestra && (!w || w->window() != finestra))
        w = finestra->focusWidget();
    return ControlloDi(w);
}

QList<QWidget *> ControlliDi(const QWidget *finestra)
{
    QList<QWidget *> controlli;
    if (!finestra)
        return controlli;
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        if (w->isWindow() || ParteInterna(w))
            continue;
        // Parts of a composite control that Qt does not name (a grid's
        // header, a combo's list) are not controls either.
        bool interna = false;
        // Looks through the ancestors up to the window, stopping at the first composite control.
        for (QWidget *p = w->parentWidget(); p && p != finestra && !interna; p = p->parentWidget())
            interna = Composto(p);
        if (!interna)
            controlli << w;
    }
    return controlli;
}

bool ECasellaTesto(const QWidget *controllo)
{
    return qobject_cast<const QLineEdit *>(controllo) || EMultiRiga(controllo);
}

bool EMultiRiga(const QWidget *controllo)
{
    return qobject_cast<const QPlainTextEdit *>(controllo) || qobject_cast<const QTextEdit *>(controllo);
}

bool ScriveNellaCasella(QWidget *controllo)
{
    if (!EMultiRiga(controllo))
        return false;
    const CasellaTesto casella(controllo);
    // Text "abc" wholly selected (start 0, length 3) gives false, and a bare caret at 1 gives
    // true. An empty box with its caret at 0 also gives false.
    return !(casella.inizioSelezione() == 0 && casella.lunghezzaSelezione() == casella.testo().size());
}

bool EGriglia(const QWidget *controllo)
{
    return qobject_cast<const QAbstractItemView *>(controllo) != nullptr;
}

bool EPicture(const QWidget *controllo)
{
    return controllo && IniziaCon(controllo->objectName(), QStringLiteral("pic"));
}

CasellaTesto::CasellaTesto(QWidget *controllo) : m_w(ECasellaTesto(controllo) ? controllo : nullptr) {}

bool CasellaTesto::solaLettura() const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w))
        return e->isReadOnly();
    if (auto *p = qobject_cast<QPlainTextEdit *>(m_w))
        return p->isReadOnly();
    if (auto *t = qobject_cast<QTextEdit *>(m_w))
        return t->isReadOnly();
    return false;
}

int CasellaTesto::lunghezzaMassima() const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w))
        return e->maxLength();
    // Only a single-line box has a limit.
    return -1;
}

QString CasellaTesto::testo() const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w))
        return e->text();
    if (auto *p = qobject_cast<QPlainTextEdit *>(m_w))
        return p->toPlainText();
    if (auto *t = qobject_cast<QTextEdit *>(m_w))
        return t->toPlainText();
    return {};
}

int CasellaTesto::inizioSelezione() const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w))
        return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    return m_w ? Cursore(m_w).selectionStart() : 0;
}

int CasellaTesto::lunghezzaSelezione() const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w))
        return e->hasSelectedText() ? int(e->selectedText().size()) : 0;
    if (!m_w)
        return 0;
    const QTextCursor c = Cursore(m_w);
    // The length does not depend on which way the selection was dragged.
    return c.selectionEnd() - c.selectionStart();
}

QString CasellaTesto::selezione() const
{
    return testo().mid(inizioSelezione(), lunghezzaSelezione());
}

void CasellaTesto::seleziona(int inizio, int lunghezza)
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w)) {
        e->setSelection(inizio, lunghezza);
        return;
    }
    if (!m_w)
        return;
    QTextCursor c = Cursore(m_w);
    c.setPosition(inizio);
    c.setPosition(inizio + lunghezza, QTextCursor::KeepAnchor);
    // The cursor is a copy, so it is set back for the box to show the new selection.
    ImpostaCursore(m_w, c);
}

void CasellaTesto::sostituisciSelezione(const QString &nuovo)
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w)) {
        // QLineEdit::insert replaces the selected text, or inserts at the caret.
        e->insert(nuovo);
        return;
    }
    if (!m_w)
        return;
    QTextCursor c = Cursore(m_w);
    // The text replaces the cursor's selection; setting the cursor back leaves the caret after the
    // inserted text.
    c.insertText(nuovo);
    ImpostaCursore(m_w, c);
}

void CasellaTesto::impostaTesto(const QString &nuovo)
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w))
        e->setText(nuovo);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(m_w))
        p->setPlainText(nuovo);
    else if (auto *t = qobject_cast<QTextEdit *>(m_w))
        t->setPlainText(nuovo);
}
