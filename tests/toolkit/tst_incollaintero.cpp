// A text pasted into a box with a length limit goes in whole, without the
// blanks and line ends around it, or not at all, saying why: never cut to
// what fits. By the keys, the box's menu and a drop; a box without a limit
// is left to Qt.
#include "CostruttoreFinestra.h"
#include "RegistroDialoghi.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

#include <memory>

// Each row of incollato sets up a box with a length limit and some text. It puts text on the
// clipboard, pastes it in one of four ways, then checks the box's text and the messages that
// RegistroDialoghi collected.
class TstIncollaIntero : public QObject
{
    Q_OBJECT

    // The paste of the box's own menu.
    static void IncollaDalMenu(QLineEdit *casella)
    {
        // A keyboard-reason context menu event opens the box's own menu. The steps below expect it
        // to be the active popup once sendEvent returns, and fail otherwise.
        QContextMenuEvent evento(QContextMenuEvent::Keyboard, QPoint(2, 2), casella->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(casella, &evento);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The Paste entry is found by the shortcut text after the tab in its label, not by its
        // wording, so the search does not depend on the label's language. NativeText matches the
        // way the menu itself prints the keys.
        const QString tasti = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction *incolla = nullptr;
        for (QAction *a : menu->actions())
            if (a->text().endsWith(u'\t' + tasti))
                incolla = a;
        QVERIFY(incolla);
        incolla->trigger();
        // Closing the menu after the paste keeps an open popup from lasting into the next row.
        menu->close();
    }

private slots:
    // Activated once for the whole run, while init empties it before each row, so testi() returns
    // only the messages of that row's paste.
    void initTestCase()
    {
        RegistroDialoghi::istanza().attiva();
    }
    void init()
    {
        RegistroDialoghi::istanza().azzera();
    }

    // The modo column picks the way of pasting: "Ctrl+V", "Shift+Ins", "menu" or "rilascio" (a
    // drop). An empty messaggi list means the paste must raise no message.
    void incollato_data()
    {
        QTest::addColumn<int>("massimo");
        QTest::addColumn<QString>("prima");
        QTest::addColumn<int>("inizio");
        QTest::addColumn<int>("lunghezza");
        QTest::addColumn<QString>("incollato");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("dopo");
        QTest::addColumn<QStringList>("messaggi");
        const QStringList quattro{QStringLiteral("Testo non incollato: il campo accetta al massimo 4 caratteri")};
        const QString ctrlV = QStringLiteral("Ctrl+V");
        QTest::newRow("anno con un blank davanti") << 4 << QString() << 0 << 0 << QStringLiteral(" 2024") << ctrlV
                                                    << QStringLiteral("2024") << QStringList();
        QTest::newRow("anno con tabulazione") << 4 << QString() << 0 << 0 << QStringLiteral("\t2024") << ctrlV
                                               << QStringLiteral("2024") << QStringList();
        QTest::newRow("anno di una cella") << 4 << QString() << 0 << 0 << QStringLiteral("2024\r\n") << ctrlV
                                            << QStringLiteral("2024") << QStringList();
        // The whole "2023" is selected, and " 2024 " trimmed to four characters replaces it, so
        // the selection does not count against the limit.
        QTest::newRow("sulla selezione") << 4 << QStringLiteral("2023") << 0 << 4 << QStringLiteral(" 2024 ") << ctrlV
                                          << QStringLiteral("2024") << QStringList();
        // "20" plus "24" at position 2 gives exactly 4 characters, which is the limit, so it goes
        // in.
        QTest::newRow("entra accanto") << 4 << QStringLiteral("20") << 2 << 0 << QStringLiteral("24") << ctrlV
                                        << QStringLiteral("2024") << QStringList();
        QTest::newRow("troppo lungo") << 4 << QString() << 0 << 0 << QStringLiteral("20245") << ctrlV << QString()
                                       << quattro;
        // Only blanks and line ends at the ends are dropped, so the inner line end keeps "20\n24"
        // at 5 characters, which is refused.
        QTest::newRow("a capo in mezzo") << 4 << QString() << 0 << 0 << QStringLiteral("20\n24") << ctrlV << QString()
                                          << quattro;
        // "202" plus "45" would be 5 characters: the box keeps "202" rather than taking the "4"
        // that fits.
        QTest::newRow("non entra accanto") << 4 << QStringLiteral("202") << 3 << 0 << QStringLiteral("45") << ctrlV
                                            << QStringLiteral("202") << quattro;
        // The length is counted in UTF-16 units, so three characters outside the BMP take 6 units
        // and are refused against a limit of 4.
        QTest::newRow("fuori dal BMP") << 4 << QString() << 0 << 0 << QStringLiteral("\U0001F600\U0001F600\U0001F600")
                                        << ctrlV << QString() << quattro;
        QTest::newRow("Maiusc+Ins") << 2 << QString() << 0 << 0 << QStringLiteral("ABC") << QStringLiteral("Shift+Ins")
                                     << QString() << QStringList{QStringLiteral(
                                            "Testo non incollato: il campo accetta al massimo 2 caratteri")};
        QTest::newRow("menu, blank davanti") << 4 << QString() << 0 << 0 << QStringLiteral(" 2024")
                                              << QStringLiteral("menu") << QStringLiteral("2024") << QStringList();
        QTest::newRow("menu, troppo lungo") << 4 << QStringLiteral("1") << 1 << 0 << QStringLiteral("2024")
                                             << QStringLiteral("menu") << QStringLiteral("1") << quattro;
        QTest::newRow("rilasciato, blank intorno") << 4 << QString() << 0 << 0 << QStringLiteral(" 2024\n")
                                                    << QStringLiteral("rilascio") << QStringLiteral("2024")
                                                    << QStringList();
        // The selected "20" is not replaced by a drop. "20" plus "245" makes 5 characters and is
        // refused, whereas replacing the selection would have given 3 characters and fit.
        QTest::newRow("rilasciato, troppo lungo") << 4 << QStringLiteral("20") << 0 << 2 << QStringLiteral("245")
                                                   << QStringLiteral("rilascio") << QStringLiteral("20") << quattro;
        // 32767 is QLineEdit's default maxLength. At that value the box counts as having no limit,
        // and the leading blank is kept.
        QTest::newRow("senza limite") << 32767 << QString() << 0 << 0 << QStringLiteral(" 2024")
                                       << ctrlV << QStringLiteral(" 2024") << QStringList();
    }
    void incollato()
    {
        QFETCH(int, massimo);
        QFETCH(QString, prima);
        QFETCH(int, inizio);
        QFETCH(int, lunghezza);
        QFETCH(QString, incollato);
        QFETCH(QString, modo);
        QFETCH(QString, dopo);
        QFETCH(QStringList, messaggi);
        QWidget finestra;
        QLineEdit *casella = CostruttoreFinestra().Casella(QStringLiteral("txt"), &finestra, 1000);
        // This limit replaces whatever limit the builder set.
        casella->setMaxLength(massimo);
        casella->setText(prima);
        finestra.show();
        // Focus, key clicks and the popup menu need the window to be shown and exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        casella->setFocus();
        casella->setCursorPosition(inizio);
        // The selection is set only when lunghezza is positive, so a zero length leaves just the
        // cursor at inizio.
        if (lunghezza > 0)
            casella->setSelection(inizio, lunghezza);
        // The clipboard is filled in every mode, but the drop branch carries its own copy in
        // QMimeData.
        QGuiApplication::clipboard()->setText(incollato);
        if (modo == QLatin1String("menu")) {
            IncollaDalMenu(casella);
        } else if (modo == QLatin1String("rilascio")) {
            // From another program: the selection stays, the text goes where it falls.
            QMimeData dati;
            dati.setText(incollato);
            // The point is near the right edge, so the dropped text lands after the existing text.
            const QPoint punto(casella->width() - 2, 2);
            // The enter event is sent before the drop, in the same order as a real drag.
            QDragEnterEvent entra(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(casella, &entra);
            QDropEvent rilascio(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(casella, &rilascio);
        } else if (modo == QLatin1String("Shift+Ins")) {
            QTest::keyClick(casella, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            QTest::keyClick(casella, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(casella->text(), dopo);
        QCOMPARE(RegistroDialoghi::istanza().testi(), messaggi);
    }
};

QTEST_MAIN(TstIncollaIntero)
#include "tst_incollaintero.moc"
