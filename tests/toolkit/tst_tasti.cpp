// The keyboard conventions on a real window, with key events: Enter and
// Shift+Enter through the tab order, multi-line boxes and grids, Esc, the
// keypad comma, F1 to the help, the Ctrl keys offered to the menu program
// and the toolbar shortcuts of the record page, the list and the lines.
#include "AiutoHtml.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "ProvaToolkit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

// Records what the help would show.
class AiutoFinto : public MotoreAiuto
{
public:
    // Each Esegui call adds one pair: the command as an int and the data passed with it. The f1
    // test reads only the last pair, because one key press may record more than one call.
    QList<QPair<int, QVariant>> chiamate;
    // Ignores the widget and the string and only records, so no help is ever shown while the tests
    // run.
    void Esegui(QWidget *, const QString &, ComandoAiuto comando, const QVariant &dati) override
    {
        chiamate.append({int(comando), dati});
    }
};

// Counts the Esc key presses that reach the window itself.
class ContaEsc : public QObject
{
public:
    // Counts only KeyPress events whose key is Escape. Esc releases and other keys do not change
    // it.
    int esc = 0;
    // Returns false for every event, so counting never stops an event from reaching the window.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
            ++esc;
        return false;
    }
};

// Finds the first descendant with that object name, or returns nullptr if there is none. The rows
// refer to fields by name, so this turns a name into a widget.
QWidget *PerNome(QWidget *f, const QString &nome)
{
    return f->findChild<QWidget *>(nome);
}

} // namespace

// Every test opens its own FinestraToolkit through apri. The MenuFinto from init stands in as
// goMenuClient, and its registro holds the requests the window makes.
class TstTasti : public QObject
{
    Q_OBJECT
    MenuFinto *menu = nullptr;
    // Owned by the test. cleanup resets it before the menu is deleted.
    std::unique_ptr<FinestraToolkit> f;

    // Returns false when ApriFinestraToolkit gives nothing, so callers wrap the call in QVERIFY
    // and stop at once. The default options are used unless a row sets griglia, multiRiga, flag or
    // ricercaDopoSalva.
    bool apri(const FinestraToolkit::Opzioni &o = {})
    {
        f = ApriFinestraToolkit(o);
        return f != nullptr;
    }

private slots:
    // Runs before each test and each data row. It clears gsTastierinoVirgola and gsFileHelp so a
    // value set by one row cannot leak into the next.
    void init()
    {
        menu = new MenuFinto(this);
        goMenuClient = menu;
        gsTastierinoVirgola.clear();
        gsFileHelp.clear();
    }
    // The window is destroyed first, while goMenuClient still points at a live menu. The pointer
    // is then cleared before the menu is deleted, so it never points at a freed object.
    void cleanup()
    {
        f.reset();
        goMenuClient = nullptr;
        delete menu;
    }

    // maiusc nonzero adds Shift to Enter. griglia and multiRiga go straight into the window
    // options. tuttoSelezionato keeps txt_2 as focusing left it instead of moving the cursor to
    // the end. a is the field expected to hold focus afterwards, and note is the expected text of
    // txt_2.
    void invio_data()
    {
        QTest::addColumn<QString>("da");
        QTest::addColumn<int>("maiusc");
        QTest::addColumn<int>("griglia");
        QTest::addColumn<int>("multiRiga");
        QTest::addColumn<bool>("tuttoSelezionato");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("note");
        QTest::newRow("avanti") << "txt_1" << 0 << 0 << -1 << false << "txt_2" << "uno";
        QTest::newRow("indietro con Maiusc") << "txt_3" << 1 << 0 << -1 << false << "txt_2" << "uno";
        // Shift+Enter from the first field wraps to the end of the tab order, passing over the
        // image, and lands on dbgRighe.
        QTest::newRow("indietro dal primo: in fondo, oltre l'immagine") << "txt_1" << 1 << 0 << -1 << false << "dbgRighe"
                                                                       << "uno";
        // Enter from Opt_8_2 goes past the disabled field to dbgRighe.
        QTest::newRow("salta il campo disabilitato") << "Opt_8_2" << 0 << 0 << -1 << false << "dbgRighe" << "uno";
        // With griglia 0, Enter inside the grid keeps focus there.
        QTest::newRow("nella griglia resta") << "dbgRighe" << 0 << 0 << -1 << false << "dbgRighe" << "uno";
        // With griglia -1, Enter leaves the grid and wraps to txt_1.
        QTest::newRow("dalla griglia col flag: dal primo") << "dbgRighe" << 0 << -1 << -1 << false << "txt_1" << "uno";
        // With the cursor at the end of "uno" in the multi-line box, Enter types a newline, so the
        // text becomes "uno\n" and focus stays.
        QTest::newRow("multiriga: a capo") << "txt_2" << 0 << 0 << -1 << false << "txt_2" << "uno\n";
        // When the whole text is selected, Enter moves on to txt_3 and types nothing.
        QTest::newRow("multiriga tutto selezionato: avanti") << "txt_2" << 0 << 0 << -1 << true << "txt_3" << "uno";
        // multiRiga 0 makes the multi-line box behave like a one-line field for Enter.
        QTest::newRow("multiriga senza flag: avanti") << "txt_2" << 0 << 0 << 0 << false << "txt_3" << "uno";
    }
    // txt_2 is filled before focus is moved, so every row starts from the same text "uno".
    void invio()
    {
        QFETCH(QString, da);
        QFETCH(int, maiusc);
        QFETCH(int, griglia);
        QFETCH(int, multiRiga);
        QFETCH(bool, tuttoSelezionato);
        QFETCH(QString, a);
        QFETCH(QString, note);
        FinestraToolkit::Opzioni o;
        o.griglia = griglia;
        o.multiRiga = multiRiga;
        QVERIFY(apri(o));
        f->txt_2->setPlainText(QStringLiteral("uno"));
        QWidget *inizio = PerNome(f.get(), da);
        QVERIFY(Fuoco(inizio));
        // Moving to the end drops any selection, which lets Enter type. The tutto-selezionato row
        // skips this step so the text stays as focusing left it.
        if (inizio == f->txt_2 && !tuttoSelezionato)
            f->txt_2->moveCursor(QTextCursor::End);
        // The key goes to whichever widget has focus, not to inizio, in case focusing landed
        // somewhere else.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, maiusc ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), a);
        // Only the a-capo row changes the text. Every other row checks that Enter typed nothing
        // into txt_2.
        QCOMPARE(f->txt_2->toPlainText(), note);
    }

    // Esc never reaches a field, nor the window behind it.
    void esc()
    {
        // By default the window previews keys, so Esc is consumed before it can bubble up from the
        // field to f. After ImpostaKeyPreview(false), the same press reaches f and the filter
        // counts exactly one.
        QVERIFY(apri());
        ContaEsc conta;
        f->installEventFilter(&conta);
        QVERIFY(Fuoco(f->txt(1)));
        QTest::keyClick(f->txt(1), Qt::Key_Escape);
        QCOMPARE(conta.esc, 0);
        ImpostaKeyPreview(f.get(), false);
        QTest::keyClick(f->txt(1), Qt::Key_Escape);
        QCOMPARE(conta.esc, 1);
    }

    // Alt with a letter is a command: it types nothing in the field.
    void altConLettera()
    {
        // Both Alt+E and Alt+Shift+5 leave the field empty. A plain E then types "e", which shows
        // the field still takes typing.
        QVERIFY(apri());
        QVERIFY(Fuoco(f->txt(1)));
        QTest::keyClick(f->txt(1), Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(f->txt(1), Qt::Key_5, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(f->txt(1)->text(), QString());
        QTest::keyClick(f->txt(1), Qt::Key_E);
        QCOMPARE(f->txt(1)->text(), QStringLiteral("e"));
    }

    // parametro is stored in gsTastierinoVirgola. "S" or "s" turns the keypad period into a comma,
    // while "N" keeps the period. The main keyboard period and Shift+keypad period always give a
    // period.
    void virgolaTastierino_data()
    {
        QTest::addColumn<QString>("parametro");
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<QString>("scritto");
        QTest::newRow("S: virgola") << "S" << int(Qt::KeypadModifier) << ",";
        QTest::newRow("s minuscolo: virgola") << "s" << int(Qt::KeypadModifier) << ",";
        QTest::newRow("N: punto") << "N" << int(Qt::KeypadModifier) << ".";
        QTest::newRow("punto della tastiera") << "S" << int(Qt::NoModifier) << ".";
        QTest::newRow("con Maiusc: punto") << "S" << int(Qt::KeypadModifier | Qt::ShiftModifier) << ".";
    }
    // Typing "1" first means the field should read "1," or "1.", so the comparison shows the
    // character that was typed.
    void virgolaTastierino()
    {
        QFETCH(QString, parametro);
        QFETCH(int, modificatori);
        QFETCH(QString, scritto);
        // Set before the window opens, since init cleared it.
        gsTastierinoVirgola = parametro;
        QVERIFY(apri());
        QVERIFY(Fuoco(f->txt(1)));
        QTest::keyClick(f->txt(1), Qt::Key_1);
        QTest::keyClick(f->txt(1), Qt::Key_Period, Qt::KeyboardModifiers(modificatori));
        QCOMPARE(f->txt(1)->text(), QStringLiteral("1") + scritto);
    }

    // F1 sends AiutoContesto with the field's help context (77, set in f1). Ctrl+F1 sends
    // AiutoArgomento with 0, and Alt+F1 sends AiutoIndice with 0.
    void f1_data()
    {
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<int>("comando");
        QTest::addColumn<QVariant>("dati");
        QTest::newRow("F1: il campo") << int(Qt::NoModifier) << int(AiutoContesto) << QVariant(qlonglong(77));
        QTest::newRow("Ctrl+F1: il sommario") << int(Qt::ControlModifier) << int(AiutoArgomento) << QVariant(0);
        QTest::newRow("Alt+F1: l'indice") << int(Qt::AltModifier) << int(AiutoIndice) << QVariant(0);
    }
    // The help file path points inside a temporary directory. The fake engine records what would
    // be shown instead of showing it.
    void f1()
    {
        QFETCH(int, modificatori);
        QFETCH(int, comando);
        QFETCH(QVariant, dati);
        QTemporaryDir dir;
        gsFileHelp = dir.filePath(QStringLiteral("Vitral.chm"));
        AiutoFinto aiuto;
        HHImpostaMotore(&aiuto);
        QVERIFY(apri());
        // Gives txt(1) the context 77 that the plain F1 row expects back in the data.
        ImpostaContestoAiuto(f->txt(1), 77);
        QVERIFY(Fuoco(f->txt(1)));
        QTest::keyClick(f->txt(1), Qt::Key_F1, Qt::KeyboardModifiers(modificatori));
        // The engine is uninstalled straight after the key, so the global never keeps a pointer to
        // the local aiuto once the test returns.
        HHImpostaMotore(nullptr);
        QVERIFY(!aiuto.chiamate.isEmpty());
        QCOMPARE(aiuto.chiamate.constLast().first, comando);
        // Comparing as long long makes the check ignore whether the data came back as int or
        // qlonglong.
        QCOMPARE(aiuto.chiamate.constLast().second.toLongLong(), dati.toLongLong());
        // No key of the menu program was asked for.
        QVERIFY(!menu->registro.join(u'\n').contains(QStringLiteral("TastiCtrl")));
    }

    // risposta is the menu's answer to the TastiCtrl request for Ctrl+A. richiesta is the code
    // expected in the request: 65 for A, or -65 with Shift. testo and selezionato are the expected
    // text and selection afterwards.
    void tastiCtrl_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("maiusc");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("selezionato");
        QTest::addColumn<QString>("richiesta");
        // Ctrl+A selects the whole text when the key goes on to the field.
        QTest::newRow("1: il menu usa il tasto") << "1" << "txt_1" << 0 << "abc" << "" << "65";
        // An answer of "0" or an empty answer lets the key go on, so Ctrl+A selects "abc". An
        // answer of "1" means the menu took the key, so nothing is selected.
        QTest::newRow("0: il tasto prosegue") << "0" << "txt_1" << 0 << "abc" << "abc" << "65";
        QTest::newRow("vuota: il tasto prosegue") << "" << "txt_1" << 0 << "abc" << "abc" << "65";
        QTest::newRow("D: il testo sostituisce la casella") << "DCiao" << "txt_1" << 0 << "Ciao" << "" << "65";
        // A leading "n" acts like "D" here. The rest of the answer is trimmed, so "n Ciao " writes
        // "Ciao".
        QTest::newRow("n minuscola, spazi tolti") << "n Ciao " << "txt_1" << 0 << "Ciao" << "" << "65";
        QTest::newRow("D e soli spazi: casella vuota") << "D   " << "txt_1" << 0 << "" << "" << "65";
        QTest::newRow("Ctrl+Maiusc: codice negativo") << "DCiao" << "txt_1" << 1 << "Ciao" << "" << "-65";
        // In txt_2, the selection covers positions 4 to 7, which is "due" in "uno due". "Ciao"
        // replaces only that part, giving "uno Ciao".
        QTest::newRow("multiriga: al posto della selezione") << "DCiao" << "txt_2" << 0 << "uno Ciao" << "" << "65";
        // On the combo, the "D" answer writes nothing, and txt_1 keeps "abc".
        QTest::newRow("campo non txt: nulla scritto") << "DCiao" << "txt_1/cob_6" << 0 << "abc" << "" << "65";
    }
    // The request is checked in the menu log. The effect is then checked on txt_1 or txt_2,
    // depending on where the key was pressed.
    void tastiCtrl()
    {
        QFETCH(QString, risposta);
        QFETCH(QString, campo);
        QFETCH(int, maiusc);
        QFETCH(QString, testo);
        QFETCH(QString, selezionato);
        QFETCH(QString, richiesta);
        menu->rispondi(QStringLiteral("TastiCtrl"), risposta);
        QVERIFY(apri());
        f->txt(1)->setText(QStringLiteral("abc"));
        f->txt_2->setPlainText(QStringLiteral("uno due"));
        const bool suCombo = campo.endsWith(QLatin1String("cob_6"));
        // The row name is matched by its ending, and the combo is taken straight from the window
        // rather than looked up by that name.
        QWidget *w = suCombo ? static_cast<QWidget *>(f->cob_6) : PerNome(f.get(), campo);
        QVERIFY(Fuoco(w));
        if (w == f->txt(1))
            f->txt(1)->setCursorPosition(0);
        if (w == f->txt_2) {
            QTextCursor c = f->txt_2->textCursor();
            c.setPosition(4);
            c.setPosition(7, QTextCursor::KeepAnchor);
            f->txt_2->setTextCursor(c);
        }
        const auto modificatori = maiusc ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
        QTest::keyClick(w, Qt::Key_A, modificatori);
        // The menu logs each request as "Richiesta <name>|Tutti|<code>", with the code negated
        // when Shift is held.
        QVERIFY(menu->registro.contains(QStringLiteral("Richiesta TastiCtrl|Tutti|") + richiesta));
        if (w == f->txt_2) {
            QCOMPARE(f->txt_2->toPlainText(), testo);
        } else {
            QCOMPARE(f->txt(1)->text(), testo);
            // On the combo only the text of txt_1 is checked, because its selection is not
            // meaningful there.
            if (!suCombo)
                QCOMPARE(f->txt(1)->selectedText(), selezionato);
        }
    }

    // A text the menu program gives to type does not reach a box that takes
    // no typing, of one line or more.
    void tastiCtrlSolaLettura_data()
    {
        QTest::addColumn<bool>("multiRiga");
        QTest::newRow("una riga") << false;
        QTest::newRow("più righe") << true;
    }
    // The request for the key is still made, with code 65. Neither read-only box changes,
    // whichever of them has focus.
    void tastiCtrlSolaLettura()
    {
        QFETCH(bool, multiRiga);
        menu->rispondi(QStringLiteral("TastiCtrl"), QStringLiteral("DCiao"));
        QVERIFY(apri());
        f->txt(1)->setText(QStringLiteral("abc"));
        f->txt(1)->setReadOnly(true);
        f->txt_2->setPlainText(QStringLiteral("uno due"));
        f->txt_2->setReadOnly(true);
        QWidget *w = multiRiga ? static_cast<QWidget *>(f->txt_2) : f->txt(1);
        QVERIFY(Fuoco(w));
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(menu->registro.contains(QStringLiteral("Richiesta TastiCtrl|Tutti|65")));
        QCOMPARE(f->txt(1)->text(), QStringLiteral("abc"));
        QCOMPARE(f->txt_2->toPlainText(), QStringLiteral("uno due"));
    }

    // Without the menu program the Ctrl keys work as usual.
    void tastiCtrlSenzaMenu()
    {
        // goMenuClient is cleared after the window opens. The member menu is still deleted in
        // cleanup.
        QVERIFY(apri());
        goMenuClient = nullptr;
        f->txt(1)->setText(QStringLiteral("abc"));
        QVERIFY(Fuoco(f->txt(1)));
        f->txt(1)->setCursorPosition(0);
        QTest::keyClick(f->txt(1), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f->txt(1)->selectedText(), QStringLiteral("abc"));
    }

    // prima is OiFlagOpe before F10, and dopoSalva is what the Salva command sets it to. daSalvare
    // goes to VarDati. premuti lists the commands F10 runs. For example, flag 1 kept at 1 runs
    // Salva then Ricerca, while a flag of 2 that stays 2 after Salva runs only Salva.
    void f10_data()
    {
        QTest::addColumn<int>("prima");
        QTest::addColumn<int>("dopoSalva");
        QTest::addColumn<bool>("salvaAttivo");
        QTest::addColumn<bool>("salvaVisibile");
        QTest::addColumn<QString>("daSalvare");
        QTest::addColumn<int>("ricercaDopoSalva");
        QTest::addColumn<QStringList>("premuti");
        const QStringList ricerca{QStringLiteral("Ricerca")};
        const QStringList salva{QStringLiteral("Salva")};
        const QStringList salvaRicerca{QStringLiteral("Salva"), QStringLiteral("Ricerca")};
        // With no record (flag 0), F10 runs only Ricerca.
        QTest::newRow("nessun record: Ricerca") << 0 << 0 << true << true << "" << -1 << ricerca;
        QTest::newRow("modifica salvata: Salva e Ricerca") << 1 << 1 << true << true << "" << -1 << salvaRicerca;
        QTest::newRow("flag del chiamante 0: solo Salva") << 1 << 1 << true << true << "" << 0 << salva;
        // Non-empty VarDati stops Ricerca after Salva.
        QTest::newRow("resta da salvare: solo Salva") << 1 << 1 << true << true << "x" << -1 << salva;
        QTest::newRow("nuovo record salvato") << 2 << 1 << true << true << "" << -1 << salvaRicerca;
        QTest::newRow("nuovo record non salvato") << 2 << 2 << true << true << "" << -1 << salva;
        // With Salva disabled, F10 skips straight to Ricerca. With Salva hidden on a new record,
        // F10 runs nothing.
        QTest::newRow("Salva disabilitato") << 1 << 1 << false << true << "" << -1 << ricerca;
        QTest::newRow("Salva nascosto, record nuovo") << 2 << 2 << true << false << "" << -1 << QStringList();
    }
    // suComando stands in for the real command. When Salva runs, it moves the flag to dopoSalva,
    // which is the state F10 reads before deciding on Ricerca.
    void f10()
    {
        QFETCH(int, prima);
        QFETCH(int, dopoSalva);
        QFETCH(bool, salvaAttivo);
        QFETCH(bool, salvaVisibile);
        QFETCH(QString, daSalvare);
        QFETCH(int, ricercaDopoSalva);
        QFETCH(QStringList, premuti);
        FinestraToolkit::Opzioni o;
        o.ricercaDopoSalva = ricercaDopoSalva;
        QVERIFY(apri(o));
        f->ogComPag->setOiFlagOpe(prima);
        f->ogComPag->setVarDati(daSalvare);
        QAction &salva = PulsanteToolbar(f.get(), QStringLiteral("tolComPag"), QStringLiteral("Salva"));
        salva.setEnabled(salvaAttivo);
        salva.setVisible(salvaVisibile);
        f->suComando = [&](const QString &k) {
            if (k == QLatin1String("Salva"))
                f->ogComPag->setOiFlagOpe(dopoSalva);
        };
        QVERIFY(Fuoco(f->txt(1)));
        QTest::keyClick(f->txt(1), Qt::Key_F10);
        QCOMPARE(f->premuti, premuti);
        // The flag is reset to prima and premuti is emptied, so the direct call to TastiToolbar
        // starts from the same state as the key press. It returns 0 and sets k to 0, which means
        // F10 was consumed.
        int k = Tasto::F10;
        f->premuti.clear();
        f->ogComPag->setOiFlagOpe(prima);
        QCOMPARE(TastiToolbar(k, 0, f.get(), f->opzioni.flag), 0);
        QCOMPARE(k, 0);
    }

    // Alt with PageUp, PageDown, Home, End or S presses Precedente, Successivo, Inizio, Fine or
    // Salva on tolComPag. A disabled or hidden button is not pressed, and Alt+Z matches no button.
    void altPaginaRecord_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<bool>("attivo");
        QTest::addColumn<bool>("visibile");
        QTest::addColumn<bool>("premuto");
        QTest::newRow("Alt+Pagina su") << int(Qt::Key_PageUp) << "Precedente" << true << true << true;
        QTest::newRow("Alt+Pagina su, disabilitato") << int(Qt::Key_PageUp) << "Precedente" << false << true << false;
        QTest::newRow("Alt+Pagina giù") << int(Qt::Key_PageDown) << "Successivo" << true << true << true;
        QTest::newRow("Alt+Home") << int(Qt::Key_Home) << "Inizio" << true << true << true;
        QTest::newRow("Alt+Fine") << int(Qt::Key_End) << "Fine" << true << true << true;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << "Salva" << true << true << true;
        QTest::newRow("Alt+S nascosto") << int(Qt::Key_S) << "Salva" << true << false << false;
        QTest::newRow("Alt+S disabilitato") << int(Qt::Key_S) << "Salva" << false << true << false;
        QTest::newRow("Alt+Z: nessun pulsante") << int(Qt::Key_Z) << "" << true << true << false;
    }
    void altPaginaRecord()
    {
        QFETCH(int, tasto);
        QFETCH(QString, pulsante);
        QFETCH(bool, attivo);
        QFETCH(bool, visibile);
        QFETCH(bool, premuto);
        QVERIFY(apri());
        // The Alt+Z row names no button, so no toolbar action is looked up or changed.
        if (!pulsante.isEmpty()) {
            QAction &a = PulsanteToolbar(f.get(), QStringLiteral("tolComPag"), pulsante);
            a.setEnabled(attivo);
            a.setVisible(visibile);
        }
        QVERIFY(Fuoco(f->txt(1)));
        QTest::keyClick(f->txt(1), Qt::Key(tasto), Qt::AltModifier);
        QCOMPARE(f->premuti, premuto ? QStringList{pulsante} : QStringList());
    }

    // A disabled button leaves the key as it was.
    void tastoNonCancellato()
    {
        // Because Precedente is disabled, TastiToolbar leaves k as PagSu and presses nothing, so
        // the key can still reach whatever handles it next.
        QVERIFY(apri());
        PulsanteToolbar(f.get(), QStringLiteral("tolComPag"), QStringLiteral("Precedente")).setEnabled(false);
        int k = Tasto::PagSu;
        TastiToolbar(k, Maiusc::Alt, f.get(), f->opzioni.flag);
        QCOMPARE(k, int(Tasto::PagSu));
        QVERIFY(f->premuti.isEmpty());
    }

    // A button the caller names itself, without asking the component.
    void pulsanteDelChiamante()
    {
        // The caller names the button through pulsante for Alt+X, and it is pressed directly. Once
        // that button is hidden, a second identical call presses nothing, so premuti still holds
        // one entry.
        QVERIFY(apri());
        int k = 'X';
        QString nav, pulsante = QStringLiteral("Dettaglio");
        TastiToolbar(k, Maiusc::Alt, f.get(), f->opzioni.flag, {}, &nav, &pulsante);
        QCOMPARE(f->premuti, QStringList{QStringLiteral("Dettaglio")});
        PulsanteToolbar(f.get(), QStringLiteral("tolComPag"), QStringLiteral("Dettaglio")).setVisible(false);
        TastiToolbar(k, Maiusc::Alt, f.get(), f->opzioni.flag, {}, &nav, &pulsante);
        QCOMPARE(f->premuti.size(), 1);
    }

    // Up presses Precedente and Down presses Successiva, even though the test disables Successiva.
    // Alt+T presses Stampa only while it is visible.
    void lista_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<bool>("stampaVisibile");
        QTest::addColumn<QStringList>("premuti");
        QTest::newRow("Su") << int(Qt::Key_Up) << int(Qt::NoModifier) << true << QStringList{QStringLiteral("Precedente")};
        QTest::newRow("Giù anche se disabilitato") << int(Qt::Key_Down) << int(Qt::NoModifier) << true
                                                   << QStringList{QStringLiteral("Successiva")};
        QTest::newRow("Alt+T dal filtro, sulla griglia") << int(Qt::Key_T) << int(Qt::AltModifier) << true
                                                         << QStringList{QStringLiteral("Stampa")};
        QTest::newRow("Alt+T nascosto") << int(Qt::Key_T) << int(Qt::AltModifier) << false << QStringList();
    }
    void lista()
    {
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        QFETCH(bool, stampaVisibile);
        QFETCH(QStringList, premuti);
        FinestraToolkit::Opzioni o;
        // With only the fifth FlagComponenti value set to -1, the keys act on the buttons of
        // tolComlin, as the rows show.
        o.flag = FlagComponenti{0, 0, 0, 0, -1, 0};
        QVERIFY(apri(o));
        PulsanteToolbar(f.get(), QStringLiteral("tolComlin"), QStringLiteral("Successiva")).setEnabled(false);
        PulsanteToolbar(f.get(), QStringLiteral("tolComlin"), QStringLiteral("Stampa")).setVisible(stampaVisibile);
        QVERIFY(Fuoco(f->txt(1)));
        QTest::keyClick(f->txt(1), Qt::Key(tasto), Qt::KeyboardModifiers(modificatori));
        QCOMPARE(f->premuti, premuti);
    }

    // PageUp and PageDown press the commands of the same names. Up and Down press Precedente and
    // Successiva, and Alt+E presses Elimina.
    void righe_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("tuttoSelezionato");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<QStringList>("premuti");
        QTest::newRow("Pagina su") << "txt_1" << false << int(Qt::Key_PageUp) << 0 << QStringList{QStringLiteral("PageUp")};
        QTest::newRow("Pagina giù") << "txt_1" << false << int(Qt::Key_PageDown) << 0
                                    << QStringList{QStringLiteral("PageDown")};
        QTest::newRow("Su") << "txt_1" << false << int(Qt::Key_Up) << 0 << QStringList{QStringLiteral("Precedente")};
        QTest::newRow("Giù") << "txt_1" << false << int(Qt::Key_Down) << 0 << QStringList{QStringLiteral("Successiva")};
        // In the multi-line box with the cursor at the start, Down moves the cursor and presses
        // nothing. With the whole text selected, Down presses Successiva.
        QTest::newRow("Giù nel multiriga: il cursore") << "txt_2" << false << int(Qt::Key_Down) << 0 << QStringList();
        QTest::newRow("Giù nel multiriga tutto selezionato") << "txt_2" << true << int(Qt::Key_Down) << 0
                                                             << QStringList{QStringLiteral("Successiva")};
        QTest::newRow("Alt+E") << "txt_1" << false << int(Qt::Key_E) << int(Qt::AltModifier)
                               << QStringList{QStringLiteral("Elimina")};
    }
    void righe()
    {
        QFETCH(QString, campo);
        QFETCH(bool, tuttoSelezionato);
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        QFETCH(QStringList, premuti);
        FinestraToolkit::Opzioni o;
        // With only the third FlagComponenti value set to -1, the line keys are active.
        o.flag = FlagComponenti{0, 0, -1, 0, 0, 0};
        QVERIFY(apri(o));
        // Two lines give Down a line to move to when the cursor starts at the top.
        f->txt_2->setPlainText(QStringLiteral("uno\ndue"));
        QWidget *w = PerNome(f.get(), campo);
        QVERIFY(Fuoco(w));
        if (w == f->txt_2 && !tuttoSelezionato)
            f->txt_2->moveCursor(QTextCursor::Start);
        QTest::keyClick(w, Qt::Key(tasto), Qt::KeyboardModifiers(modificatori));
        QCOMPARE(f->premuti, premuti);
    }
};

QTEST_MAIN(TstTasti)
#include "tst_tasti.moc"
