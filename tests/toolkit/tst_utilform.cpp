// Small form helpers: focus moves in tab order, the hourglass, hiding
// windows for a lookup, clearing option groups, simulated keys, text
// selection, amount comparison; the hidden code boxes behind combos,
// options and three-state check boxes.
#include "ErroreVb.h"
#include "NumeroErrore.h"
#include "Forms.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "ProvaToolkit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// A window that records the keys released in its fields.
class FinestraTasti : public QWidget
{
    Q_OBJECT
public:
    // The field names end in their index, so index 2 is shared by txt_2 and txtAppo_2, and
    // SimulaTasto can reach either one through the same index.
    FinestraTasti()
    {
        for (const QString &nome : {QStringLiteral("txt_1"), QStringLiteral("txt_2"), QStringLiteral("txtAppo_2")}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(nome);
        }
    }
    // Each KeyUp call appends its prefix, index, key code and shift state. For example, F2 on
    // index 2 records "txt 2 113 0".
    QStringList tasti;
    // Q_INVOKABLE lets these methods be called by name through the meta-object system.
    Q_INVOKABLE void txt_KeyUp(int i, int k, int s) { tasti << QStringLiteral("txt %1 %2 %3").arg(i).arg(k).arg(s); }
    Q_INVOKABLE void txtAppo_KeyUp(int i, int k, int s)
    {
        tasti << QStringLiteral("txtAppo %1 %2 %3").arg(i).arg(k).arg(s);
    }
};

// oiNoHelp is a MEMBER property, so it can be read and written by name. NascondiForms does this.
class FinestraNoHelp : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int oiNoHelp MEMBER oiNoHelp)
public:
    int oiNoHelp = 0;
};

} // namespace

// Each test gets a fresh MenuFinto as goMenuClient and a newly opened window. cleanup destroys the
// window before the menu and then clears the pointer.
class TstUtilForm : public QObject
{
    Q_OBJECT
    std::unique_ptr<FinestraToolkit> f;

private slots:
    void init()
    {
        goMenuClient = new MenuFinto(this);
        f = ApriFinestraToolkit();
        QVERIFY(f);
    }
    void cleanup()
    {
        f.reset();
        delete goMenuClient;
        goMenuClient = nullptr;
    }

    // maiusc -1 calls SpostaFocus with the step count only. With negative passi and no Shift
    // argument, focus moves back, so -2 from txt_4 reaches txt_2. When maiusc is given, it sets
    // the direction and only the absolute step count is used, so -3 with maiusc 0 moves forward
    // three places to txt_4.
    void spostaFocus_data()
    {
        QTest::addColumn<QString>("da");
        QTest::addColumn<int>("passi");
        QTest::addColumn<int>("maiusc");
        QTest::addColumn<QString>("a");
        QTest::newRow("tre avanti") << "txt_1" << 3 << -1 << "txt_4";
        QTest::newRow("indietro con Maiusc") << "txt_4" << 1 << 1 << "txt_3";
        QTest::newRow("passi negativi") << "txt_4" << -2 << -1 << "txt_2";
        QTest::newRow("Maiusc vale sul valore assoluto") << "txt_1" << -3 << 0 << "txt_4";
        // The label and the button after the account field have their places
        // in the tab order: the second step lands on the button, which
        // takes no focus, and moves on.
        QTest::newRow("controlli senza fuoco contano") << "txt_4" << 2 << -1 << "txt_5";
        // Moving forward from the last place, picLogo, wraps round to txt_1.
        QTest::newRow("dall'ultimo al primo") << "picLogo" << 1 << -1 << "txt_1";
        QTest::newRow("dal primo indietro: l'immagine saltata") << "txt_1" << 1 << 1 << "dbgRighe";
        QTest::newRow("il campo disabilitato saltato") << "Opt_8_2" << 1 << -1 << "dbgRighe";
    }
    void spostaFocus()
    {
        QFETCH(QString, da);
        QFETCH(int, passi);
        QFETCH(int, maiusc);
        QFETCH(QString, a);
        QVERIFY(Fuoco(f->findChild<QWidget *>(da)));
        QVERIFY(maiusc < 0 ? SpostaFocus(passi) : SpostaFocus(passi, maiusc));
        QCOMPARE(QApplication::focusWidget()->objectName(), a);
    }

    // With one control that takes the focus the scan comes back to it.
    void spostaFocusSenzaAltri()
    {
        // The shared window is closed, so the only controls are in w. The disabled edit and the
        // label cannot take focus, so both directions return false and focus stays on unico.
        f.reset();
        QWidget w;
        auto *unico = new QLineEdit(&w);
        unico->setObjectName(QStringLiteral("txt_1"));
        auto *spento = new QLineEdit(&w);
        spento->setEnabled(false);
        new QLabel(QStringLiteral("etichetta"), &w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(Fuoco(unico));
        QVERIFY(!SpostaFocus(1));
        QVERIFY(!SpostaFocus(1, 1));
        QCOMPARE(QApplication::focusWidget(), unico);
    }

    // Two Clessidra(true) calls are undone by a single false, so the calls are not counted. When
    // the test had already set a pointing-hand cursor, false restores that cursor instead of
    // clearing it. The final loop removes every override so none is left for later tests.
    void clessidra()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        Clessidra(true);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        Clessidra(true);
        Clessidra(false);
        QVERIFY(!QGuiApplication::overrideCursor());

        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
        Clessidra(true);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        Clessidra(false);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void nascondiForms()
    {
        // Only a visible form with oiNoHelp 1 is hidden, and its value becomes 2. A form with 0, a
        // form that was already hidden and a form without the property are all left as they are.
        FinestraNoHelp daNascondere, daTenere, giaNascosta;
        QWidget senzaProprieta;
        daNascondere.oiNoHelp = 1;
        giaNascosta.oiNoHelp = 1;
        for (QWidget *w : {static_cast<QWidget *>(&daNascondere), static_cast<QWidget *>(&daTenere),
                           static_cast<QWidget *>(&giaNascosta), &senzaProprieta}) {
            Forms::Carica(w);
            if (w != &giaNascosta)
                w->show();
        }
        NascondiForms();
        QVERIFY(!daNascondere.isVisible());
        QCOMPARE(daNascondere.oiNoHelp, 2);
        QVERIFY(daTenere.isVisible());
        QCOMPARE(giaNascosta.oiNoHelp, 1);
        QVERIFY(senzaProprieta.isVisible());
    }

    // Given any one button, AzzeraOpzioni clears every button in its group, including the checked
    // one. The group stays exclusive afterwards. It works the same for a list of buttons and for a
    // QButtonGroup.
    void azzeraOpzioni()
    {
        f->Opt_8.at(1)->setChecked(true);
        AzzeraOpzioni(f->Opt_8.at(2));
        for (QRadioButton *o : std::as_const(f->Opt_8))
            QVERIFY(!o->isChecked());

        f->Opt_8.at(0)->setChecked(true);
        AzzeraOpzioni(QList<QAbstractButton *>{f->Opt_8.cbegin(), f->Opt_8.cend()});
        for (QRadioButton *o : std::as_const(f->Opt_8))
            QVERIFY(!o->isChecked());
        // The group stays exclusive.
        f->Opt_8.at(0)->setChecked(true);
        f->Opt_8.at(2)->setChecked(true);
        QVERIFY(!f->Opt_8.at(0)->isChecked());

        QWidget w;
        QButtonGroup gruppo;
        auto *a = new QRadioButton(&w);
        auto *b = new QRadioButton(&w);
        gruppo.addButton(a);
        gruppo.addButton(b);
        b->setChecked(true);
        AzzeraOpzioni(a);
        QVERIFY(!a->isChecked() && !b->isChecked());
    }

    // The shared window is closed so that w receives focus. F2 on index 2 focuses txt_2 and calls
    // txt_KeyUp(2, 113, 0). Passing -1 as the fourth argument targets txtAppo_2 instead. Index 9
    // has no field and raises error 340. A window with no KeyUp method raises error 438.
    void simulaTasto()
    {
        f.reset();
        FinestraTasti w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        SimulaTasto(&w, 2, Tasto::F2);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txt_2"));
        SimulaTasto(&w, 2, Tasto::F3, -1);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtAppo_2"));
        QCOMPARE(w.tasti, (QStringList{QStringLiteral("txt 2 113 0"), QStringLiteral("txtAppo 2 114 0")}));
        QCOMPARE(NumeroErrore([&] { SimulaTasto(&w, 9, Tasto::F2); }), 340L);
        QWidget senza;
        (new QLineEdit(&senza))->setObjectName(QStringLiteral("txt_1"));
        QCOMPARE(NumeroErrore([&] { SimulaTasto(&senza, 1, Tasto::F2); }), 438L);
    }

    // The button beside the account field acts as F2 released in it.
    void pulsanteDelCampo()
    {
        // Clicking ComHlp_4 moves focus from txt(1) to the account field txt(4).
        QVERIFY(Fuoco(f->txt(1)));
        QTest::mouseClick(f->ComHlp_4, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f->txt(4));
    }

    // SelezionaTesto acts on the focused box and selects all of its text, whatever the cursor
    // position. The selection starts at 0 in "abc". In "uno\ndue" it is 7 characters long, because
    // the line break counts as one.
    void selezionaTesto()
    {
        f->txt(1)->setText(QStringLiteral("abc"));
        QVERIFY(Fuoco(f->txt(1)));
        f->txt(1)->setCursorPosition(1);
        SelezionaTesto();
        QCOMPARE(f->txt(1)->selectedText(), QStringLiteral("abc"));
        QCOMPARE(f->txt(1)->selectionStart(), 0);
        f->txt_2->setPlainText(QStringLiteral("uno\ndue"));
        QVERIFY(Fuoco(f->txt_2));
        f->txt_2->moveCursor(QTextCursor::End);
        SelezionaTesto();
        QCOMPARE(f->txt_2->textCursor().selectedText().size(), 7);
    }

    // With potenza -2, the values are compared to hundredths of their comma-decimal values. 1,004
    // and 1,001 are equal, while 1,006 counts as 1,01 and so is greater than 1,001. An empty
    // string equals null, and 3 is greater than null.
    void confrontaValori_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<int>("potenza");
        QTest::addColumn<int>("esito");
        QTest::newRow("uguali ai centesimi") << QVariant(QStringLiteral("1,004")) << QVariant(QStringLiteral("1,001")) << -2
                                             << 0;
        QTest::newRow("maggiore ai centesimi") << QVariant(QStringLiteral("1,006")) << QVariant(QStringLiteral("1,001"))
                                               << -2 << 1;
        QTest::newRow("minore") << QVariant(1) << QVariant(2) << -8 << -1;
        QTest::newRow("Null e vuoto") << QVariant(QString()) << QVariant() << -8 << 0;
        QTest::newRow("Null e valore") << QVariant(3) << QVariant() << -8 << 1;
    }
    void confrontaValori()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(int, potenza);
        QFETCH(int, esito);
        QCOMPARE(ConfrontaValori(a, b, potenza), esito);
    }

    // Only -1 maps to -1. Both 1 and 0 give 0.
    void boolDaFlag()
    {
        QCOMPARE(BoolDaFlag(-1), -1);
        QCOMPARE(BoolDaFlag(1), 0);
        QCOMPARE(BoolDaFlag(0), 0);
    }

    // The hidden txt(6) holds the combo's code. "sp" selects item 1 and the box keeps its text. An
    // unknown code such as "XX" leaves no item selected and is named in the placeholder. Choosing
    // item 2 writes "AA" and clears the placeholder, as does SelezionaCodice with an empty code.
    void codiceDellaCombo()
    {
        QLineEdit *codice = f->txt(6);
        QVERIFY(codice->isHidden());
        codice->setText(QStringLiteral("sp"));
        f->AggNonText();
        QCOMPARE(f->cob_6->currentIndex(), 1);
        QCOMPARE(codice->text(), QStringLiteral("sp")); // the box is not rewritten by the update
        codice->setText(QStringLiteral("XX"));
        f->AggNonText();
        QCOMPARE(f->cob_6->currentIndex(), -1);
        // A code the list does not hold is named, and no item chosen for it.
        const QString assente = QStringLiteral("XX: codice non presente nell'elenco");
        QCOMPARE(f->cob_6->placeholderText(), assente);
        f->cob_6->setCurrentIndex(2);
        QCOMPARE(codice->text(), QStringLiteral("AA"));
        QCOMPARE(f->cob_6->placeholderText(), QString());
        // The box cleared and the combo brought in line by hand, as a
        // list's filters are cleared: no name of the old code stays.
        codice->setText(QStringLiteral("XX"));
        f->AggNonText();
        QCOMPARE(f->cob_6->placeholderText(), assente);
        codice->clear();
        goUtil.SelezionaCodice(f->cob_6, codice->text());
        QCOMPARE(f->cob_6->currentIndex(), -1);
        QCOMPARE(f->cob_6->placeholderText(), QString());
        f->AggNonText();
        QCOMPARE(f->cob_6->currentIndex(), -1);
    }

    // "b" checks the second option, and the unknown "z" checks the first. Clicking the third
    // option writes "C" into txt(8).
    void codiceDelleOpzioni()
    {
        QLineEdit *codice = f->txt(8);
        codice->setText(QStringLiteral("b"));
        f->AggNonText();
        QVERIFY(f->Opt_8.at(1)->isChecked());
        codice->setText(QStringLiteral("z"));
        f->AggNonText();
        QVERIFY(f->Opt_8.at(0)->isChecked());
        QTest::mouseClick(f->Opt_8.at(2), Qt::LeftButton);
        QCOMPARE(codice->text(), QStringLiteral("C"));
    }

    void spuntaATreStati_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("stato");
        QTest::newRow("S") << "S" << int(Qt::Checked);
        QTest::newRow("s minuscola") << "s" << int(Qt::Checked);
        QTest::newRow("N") << "N" << int(Qt::Unchecked);
        QTest::newRow("vuoto: grigia") << "" << int(Qt::PartiallyChecked);
        QTest::newRow("altro codice: grigia") << "X" << int(Qt::PartiallyChecked);
    }
    // "S" or "s" gives Checked and "N" gives Unchecked. An empty or unknown code gives
    // PartiallyChecked.
    void spuntaATreStati()
    {
        QFETCH(QString, codice);
        QFETCH(int, stato);
        f->txt(7)->setText(codice);
        f->AggNonText();
        QCOMPARE(int(f->Che_7->checkState()), stato);
    }

    // The operator's clicks, Delete and the right button.
    void spuntaDallOperatore()
    {
        // Clicks land at x 8, on the indicator. Starting from an empty code, left clicks write S,
        // then N, then S. Delete clears the code and greys the box, the next click gives S again,
        // and a right click clears the code.
        QLineEdit *codice = f->txt(7);
        codice->clear();
        f->AggNonText();
        QTest::mouseClick(f->Che_7, Qt::LeftButton, {}, QPoint(8, f->Che_7->height() / 2));
        QCOMPARE(codice->text(), QStringLiteral("S"));
        QTest::mouseClick(f->Che_7, Qt::LeftButton, {}, QPoint(8, f->Che_7->height() / 2));
        QCOMPARE(codice->text(), QStringLiteral("N"));
        QTest::mouseClick(f->Che_7, Qt::LeftButton, {}, QPoint(8, f->Che_7->height() / 2));
        QCOMPARE(codice->text(), QStringLiteral("S"));
        QVERIFY(Fuoco(f->Che_7));
        QTest::keyClick(f->Che_7, Qt::Key_Delete);
        QCOMPARE(codice->text(), QString());
        QCOMPARE(f->Che_7->checkState(), Qt::PartiallyChecked);
        QTest::mouseClick(f->Che_7, Qt::LeftButton, {}, QPoint(8, f->Che_7->height() / 2));
        QCOMPARE(codice->text(), QStringLiteral("S"));
        QTest::mouseClick(f->Che_7, Qt::RightButton, {}, QPoint(8, f->Che_7->height() / 2));
        QCOMPARE(codice->text(), QString());
    }
};

QTEST_MAIN(TstUtilForm)
#include "tst_utilform.moc"
