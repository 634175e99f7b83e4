#include "IncollaIntero.h"

#include "BoxSistema.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

void IncollaIntero::Proteggi(QLineEdit *casella)
{
    casella->installEventFilter(new IncollaIntero(casella));
}

bool IncollaIntero::Limitata(const QLineEdit &casella)
{
    // 32767 is Qt's own default: no limit the window set.
    return casella.maxLength() < 32767 && !casella.isReadOnly();
}

std::optional<QString> IncollaIntero::TestoCheEntra(const QLineEdit &casella, const QString &testo)
{
    const qsizetype posto = casella.maxLength() - (casella.text().size() - casella.selectedText().size());
    if (testo.size() <= posto)
        return testo;
    const QString senzaBordi = testo.trimmed();
    if (senzaBordi.size() <= posto)
        return senzaBordi;
    return std::nullopt;
}

void IncollaIntero::Rifiuta(const QLineEdit &casella)
{
    BoxSistema::Mostra(
        QStringLiteral("Testo non incollato: il campo accetta al massimo %1 caratteri").arg(casella.maxLength()));
}

bool IncollaIntero::Incolla(QLineEdit *casella, const QString &testo)
{
    const std::optional<QString> entra = TestoCheEntra(*casella, testo);
    if (!entra) {
        Rifiuta(*casella);
        return false;
    }
    casella->insert(*entra);
    return true;
}

void IncollaIntero::MenuContestuale(QLineEdit *casella, const QPoint &punto)
{
    QMenu *menu = casella->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's own paste goes through the same check.
    for (QAction *azione : menu->actions()) {
        // Qt connects it by the slot's name (the tests' menu rows fail
        // should that change).
        if (QObject::disconnect(azione, SIGNAL(triggered()), casella, SLOT(paste()))) {
            QPointer<QLineEdit> c(casella);
            connect(azione, &QAction::triggered, casella, [c] {
                if (c)
                    Incolla(c, QGuiApplication::clipboard()->text());
            });
        }
    }
    menu->popup(punto);
}

bool IncollaIntero::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *casella = qobject_cast<QLineEdit *>(oggetto);
    if (!casella || !Limitata(*casella))
        return false;
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent *>(evento)->matches(QKeySequence::Paste))
            return false;
        Incolla(casella, QGuiApplication::clipboard()->text());
        return true;
    case QEvent::ContextMenu:
        if (casella->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        MenuContestuale(casella, static_cast<QContextMenuEvent *>(evento)->globalPos());
        return true;
    case QEvent::Drop: {
        // A text dropped from elsewhere goes where it falls, beside the
        // selection; one moved inside the box is left to Qt.
        auto *rilascio = static_cast<QDropEvent *>(evento);
        if (rilascio->source() == casella || !rilascio->mimeData()->hasText())
            return false;
        const QString testo = rilascio->mimeData()->text();
        casella->deselect();
        if (TestoCheEntra(*casella, testo) == testo)
            return false;
        casella->setCursorPosition(casella->cursorPositionAt(rilascio->position().toPoint()));
        if (Incolla(casella, testo))
            rilascio->acceptProposedAction();
        else
            rilascio->ignore();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection of the system, where there is one.
        const QClipboard *appunti = QGuiApplication::clipboard();
        if (static_cast<QMouseEvent *>(evento)->button() != Qt::MiddleButton || !appunti->supportsSelection())
            return false;
        // Qt inserts it at the caret, not over the selection.
        casella->deselect();
        const QString testo = appunti->text(QClipboard::Selection);
        if (TestoCheEntra(*casella, testo) == testo)
            return false;
        Incolla(casella, testo);
        return true;
    }
    default:
        return false;
    }
}
