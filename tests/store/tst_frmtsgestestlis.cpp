// The list window offscreen on the documents of lista.sql: a fresh window,
// the three-state check boxes and the expense-type combo, "AzzSel", a row
// picked by click, double click and Enter (once) into the record page, a
// header click that sorts and does not pick, a column that cannot be
// sorted, ListaAvanti and ListaIndietro, the arrow and Alt keys, the search
// strip, the bookmark, "Aggiorna", the columns and their fields, the row
// that follows the mouse, the decoding of a field before a command, the
// print hand-over and the unloading.
#include "ColoriVb.h"
#include "FrmComlinStampa.h"
#include "FrmVStampa.h"
#include "OpzioniStampa.h"
#include "frmStampaInCorso.h"
#include "Comlin.h"
#include "CostruttoreFinestra.h"
#include "DatiLista.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "LisPag.h"
#include "ListaAiuto.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"
#include "SupportoLista.h"
#include "SupportoPg.h"
#include "frmTsGesTestLis.h"
#include "UnitaDisegno.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QLayout>
#include <QtTest>

using namespace SupportoLista;

namespace {

// The list-print window of the print service, as far as the list uses it.
class StampaListaProva : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject *ogComlin MEMBER ogComlin)
public:
    QObject *ogComlin = nullptr;
};

} // namespace

// Each slot starts from the fresh menu, record page and globals that init() sets and ends in
// cleanup(), which closes the window, flushes its deletion and clears the print-service
// registration. No window, message or print hook carries over from one slot to the next.
class TstFrmTsGesTestLis : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Created anew for each slot and installed as goMenuClient; cleanup() clears the global before
    // deleting it, so nothing is left pointing at a deleted menu.
    MenuFinto *menu = nullptr;
    // A QPointer, so it turns null once the window is really deleted. scaricamento and
    // chiusuraDuranteLaStampa use that to tell whether the list was unloaded.
    QPointer<frmTsGesTestLis> lista;
    // The record page the list is linked to: rows it is handed collect in mostrati, lists it is
    // told about in listeImpostate. Rebuilt in every init().
    PaginaProva *pagina = nullptr;

    // Looked up on every call, so it follows whatever window lista holds now; lista must be
    // non-null.
    QTableView *griglia() const { return lista->findChild<QTableView *>(QStringLiteral("dbgRiga")); }
    QAction *pulsante(const QString &chiave) const
    {
        // Searches only inside the tolComlin toolbar, by the action's objectName, such as "Stampa"
        // or "VaiA".
        return lista->findChild<QToolBar *>(QStringLiteral("tolComlin"))->findChild<QAction *>(chiave);
    }
    // The "current / total" counter, e.g. "2 / 7" with the second of seven rows current, or "0 /
    // 0" before any search.
    QString riga() const { return lista->findChild<QLineEdit *>(QStringLiteral("txtRiga"))->text(); }
    // Check_N pairs with field txt_N. Its three states write "S", "N" or nothing into that field,
    // as caselleTreStati checks.
    QCheckBox *check(int i) const { return lista->findChild<QCheckBox *>(QStringLiteral("Check_%1").arg(i)); }
    QComboBox *cob() const { return lista->findChild<QComboBox *>(QStringLiteral("cob_110")); }
    // The description beside field N, filled when that field's code is decoded.
    QLabel *lab(int i) const { return lista->findChild<QLabel *>(QStringLiteral("Lab_%1").arg(i)); }

    // The window searched on the year proposed (the 7 documents of 2024),
    // linked to the test's record page, its grid laid out.
    void apri(bool primaNota = false)
    {
        // With "S" the window opens in the ledger variant ("Docum. con Conto:"), otherwise in the
        // article variant.
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"),
                             primaNota ? QStringLiteral("S") : QStringLiteral("N"));
        lista = ApriLista();
        // Links the list to the test's page, so rows picked in the grid land in pagina->mostrati.
        lista->impOggBase(pagina);
        lista->ButtonComando(QStringLiteral("Ricerca"));
        // Waits until the grid is laid out. Before that, rowViewportPosition and the point a click
        // hits need not agree.
        QTRY_VERIFY(griglia()->height() > 100);
    }
    QPoint centroRiga(int r) const
    {
        // Five pixels inside the top-left corner of row r's cell in column 1. For the third row it
        // is rowViewportPosition(2) + 5, inside that row however tall the rows are.
        return QPoint(griglia()->columnViewportPosition(1) + 5, griglia()->rowViewportPosition(r) + 5);
    }
    int colonna(const QString &titolo) const
    {
        for (int c = 0; c < griglia()->model()->columnCount(); ++c)
            if (griglia()->model()->headerData(c, Qt::Horizontal).toString() == titolo)
                return c;
        // -1 when no caption matches; callers then get invalid indexes and empty values instead of
        // a stop.
        return -1;
    }
    void clickTitolo(int c)
    {
        QHeaderView *h = griglia()->horizontalHeader();
        // The middle of section c in header coordinates. sectionViewportPosition takes header
        // scrolling into account, so the click lands on that caption.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
    // The second half of a double click, as the platform reports it: a
    // press, the double click, a release.
    static void secondoClick(QWidget *w, QPoint punto)
    {
        // The press starts the second half; the test has already sent the first click as a whole.
        QTest::mousePress(w, Qt::LeftButton, {}, punto);
        QMouseEvent doppio(QEvent::MouseButtonDblClick, punto, w->mapToGlobal(punto), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
        // Sent with sendEvent, so the double click is handled at once, between the press and the
        // release, before the next line runs.
        QApplication::sendEvent(w, &doppio);
        QTest::mouseRelease(w, Qt::LeftButton, {}, punto);
    }
    void muoviMouse(QPoint punto)
    {
        QWidget *w = griglia()->viewport();
        // A bare move with no button held, as the hand passes over the rows; sent straight to the
        // viewport, where the view handles mouse input.
        QMouseEvent movimento(QEvent::MouseMove, punto, w->mapToGlobal(punto), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
        QApplication::sendEvent(w, &movimento);
    }
    // The rows' values of a column, as shown.
    QStringList valori(const QString &titolo) const
    {
        QStringList v;
        // If the caption is missing, c is -1 and every value comes back empty.
        const int c = colonna(titolo);
        for (int r = 0; r < griglia()->model()->rowCount(); ++r)
            v << griglia()->model()->index(r, c).data().toString();
        return v;
    }

private slots:
    void initTestCase()
    {
        // Switched on once for the whole run. init() clears what it has gathered, and slots
        // compare its testi() with the messages they expect.
        RegistroDialoghi::istanza().attiva();
        // The company database lives in the temporary directory, so each run starts from an empty
        // file that goes away with dir.
        const QString nomeDb = dir.filePath(QStringLiteral("ditta.db"));
        QVERIFY(SupportoPg::nuovoSqlite(nomeDb));
        // Fills the database with the documents the slots count on: seven for 2024 and one for
        // 2023 (2023/1).
        PreparaDitta(nomeDb);
    }
    void init()
    {
        // Clears the messages of earlier slots, so testi() holds only this slot's.
        RegistroDialoghi::istanza().azzera();
        menu = new MenuFinto(this);
        // The window reaches the fake menu through this global; this is how the impostaParPers
        // values set in apri() get to it.
        goMenuClient = menu;
        // With this working date the window proposes the year 2024, as finestraNuova checks.
        gtDataLavoro = QDate(2025, 3, 1);
        // The row follows the mouse only in rigaSegueIlMouse, which turns this on; every other
        // slot runs with it off.
        gbLisSpostaCurs = false;
        // The global print flag starts at zero, so the checks that read it after a print see only
        // what that print did.
        giStampaAttiva = 0;
        pagina = new PaginaProva;
    }
    void cleanup()
    {
        // lista may already be null if the slot unloaded the window itself.
        if (lista)
            lista->close();
        // Runs any pending deleteLater, so the window is gone before the page and the menu it was
        // linked to are deleted just below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete pagina;
        goMenuClient = nullptr;
        delete menu;
        // Drops the print factories a slot registered. stampa() registers lambdas that capture its
        // own stack objects, and these must not outlive it.
        frmTsGesTestLis::RegistraServizioStampa({}, {});
    }

    void finestraNuova()
    {
        lista = ApriLista();
        QVERIFY(lista->windowTitle().startsWith(QStringLiteral("Lista Testate Tessera Sanitaria - ")));
        // With the working date of 1 March 2025, both year fields propose 2024.
        QCOMPARE(txt(lista, 10)->text(), QStringLiteral("2024"));
        QCOMPARE(txt(lista, 20)->text(), QStringLiteral("2024"));
        for (int i : {30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150})
            QCOMPARE(txt(lista, i)->text(), QString());
        // All three boxes start in the middle state, so their fields stay empty and filter
        // nothing.
        for (int i : {120, 130, 150})
            QCOMPARE(check(i)->checkState(), Qt::PartiallyChecked);
        // No expense type chosen, so field 110 is empty.
        QCOMPARE(cob()->currentIndex(), -1);
        QStringList voci;
        for (int i = 0; i < cob()->count(); ++i)
            voci << cob()->itemText(i);
        // Compared word for word with the texts the combo lists, in their order.
        QCOMPARE(voci, (QStringList{"TK -> Ticket (Quota fissa e/o differenza...)",
                                    "FC -> Farmaco, anche omeopatico. Dispositivi CE",
                                    "FV -> Farmaco per uso veterinario",
                                    "AD -> Acquisto o affitto di Disposiitivo Medico CE",
                                    "AS -> Spese sanitarie realtive ad ECG, Spirometria ...",
                                    "SR -> Spese prestazioni specialistica ambulatoriale ...",
                                    "CT -> Cure termali", "PI -> Protesica e integrativa",
                                    "IC -> Intervento di chirurgia estetica amb. o osped.", "AA -> Altre spese",
                                    "NE -> NON ESTRARRE", "ND -> Non Definito"}));
        QVERIFY(!lista->findChild<QCheckBox *>(QStringLiteral("CheCodFisc"))->isChecked());
        QVERIFY(!lista->findChild<QCheckBox *>(QStringLiteral("CheCognome"))->isChecked());
        QCOMPARE(lista->findChild<QLabel *>(QStringLiteral("Label1_140"))->text(),
                 QStringLiteral("Docum. con Articolo:"));
        // No search has run yet, so there is no row and no total.
        QCOMPARE(riga(), QStringLiteral("0 / 0"));
        // The toolbar as designed; "Stampa" shown but idle without the
        // print service, "VaiA" idle without a bookmark.
        QStringList chiavi;
        for (QAction *a : lista->findChild<QToolBar *>(QStringLiteral("tolComlin"))->actions())
            chiavi << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        QCOMPARE(chiavi, (QStringList{"Ricerca", "AzzSel", "Torna", "Seleziona", "Punta", "VaiA", "Inizio", "Posiz",
                                      "Fine", "Aggiorna", "Trova", "Stampa", "|", "Chiudi", "Menu"}));
        QCOMPARE(pulsante(QStringLiteral("Seleziona"))->toolTip(), QStringLiteral("(E) Seleziona il dato cercato"));
        QVERIFY(pulsante(QStringLiteral("Stampa"))->isVisible());
        QVERIFY(!pulsante(QStringLiteral("Stampa"))->isEnabled());
        QVERIFY(!pulsante(QStringLiteral("VaiA"))->isEnabled());
        // TastoPremuto takes the key by reference, so it needs a variable, not the literal.
        int tasto = 'Z';
        QCOMPARE(lista->ogLisPag->TastoPremuto(tasto), QStringLiteral("AzzSel"));
    }

    void variantePrimaNota()
    {
        // A lower-case "s" chooses the ledger variant just as "S" does.
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), QStringLiteral("s"));
        lista = ApriLista();
        QCOMPARE(lista->findChild<QLabel *>(QStringLiteral("Label1_140"))->text(), QStringLiteral("Docum. con Conto:"));
    }

    void caselleTreStati_data()
    {
        // Field and box share the number N; "azioni" is a script of actions run in order.
        QTest::addColumn<int>("indice");
        // "c" is a left click, "d" the Delete key, "r" a right-button press, each on the box.
        QTest::addColumn<QString>("azioni");
        QTest::addColumn<QString>("codice");
        for (int i : {120, 130, 150}) {
            const QByteArray n = QByteArray::number(i);
            // One click from the middle state ticks the box, and the field reads "S".
            QTest::newRow(n + " spuntata") << i << "c" << "S";
            // A second click clears the box, and the field reads "N".
            QTest::newRow(n + " tolta") << i << "cc" << "N";
            // After a click, Delete brings the box back to the middle state and empties the field;
            // the right button does the same on the next row.
            QTest::newRow(n + " Canc") << i << "cd" << "";
            QTest::newRow(n + " tasto destro") << i << "cr" << "";
        }
    }
    void caselleTreStati()
    {
        QFETCH(int, indice);
        QFETCH(QString, azioni);
        QFETCH(QString, codice);
        lista = ApriLista();
        for (const QChar a : azioni) {
            if (a == u'c')
                QTest::mouseClick(check(indice), Qt::LeftButton);
            else if (a == u'd')
                QTest::keyClick(check(indice), Qt::Key_Delete);
            else
                QTest::mousePress(check(indice), Qt::RightButton);
        }
        QCOMPARE(txt(lista, indice)->text(), codice);
    }

    void tipoSpesa()
    {
        lista = ApriLista();
        // The field takes the two-letter code before " -> ", here "ND".
        cob()->setCurrentIndex(cob()->findText(QStringLiteral("ND -> Non Definito")));
        QCOMPARE(txt(lista, 110)->text(), QStringLiteral("ND"));
        // Shift+Delete leaves the choice alone; only Delete on its own clears it.
        QTest::keyClick(cob(), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(txt(lista, 110)->text(), QStringLiteral("ND"));
        QTest::keyClick(cob(), Qt::Key_Delete);
        QCOMPARE(cob()->currentIndex(), -1);
        QCOMPARE(txt(lista, 110)->text(), QString());
    }

    void azzeraSelezioni()
    {
        lista = ApriLista();
        // Sets the filters by control name, boxes and combo included, so that "AzzSel" has
        // something to clear in every kind of control.
        ImpostaFiltri(*lista, {{"txt_10", "2020"}, {"txt_50", " 1-10-0001"}, {"txt_60", "VE"}, {"Check_130", "S"},
                               {"Check_150", "N"}, {"cob_110", "FC"}, {"txt_140", "ART1"}});
        lab(50)->setText(QStringLiteral("Rossi Mario"));
        lab(140)->setText(QStringLiteral("Paracetamolo 500 mg"));
        lista->ButtonComando(QStringLiteral("AzzSel"));
        // The year is not emptied but set back to the proposed 2024, although the filter had put
        // 2020 in it.
        QCOMPARE(txt(lista, 10)->text(), QStringLiteral("2024"));
        for (int i : {50, 60, 110, 120, 130, 140, 150})
            QCOMPARE(txt(lista, i)->text(), QString());
        // Decoded descriptions are cleared along with their codes.
        QCOMPARE(lab(50)->text(), QString());
        QCOMPARE(lab(140)->text(), QString());
        QCOMPARE(cob()->currentIndex(), -1);
        for (int i : {120, 130, 150})
            QCOMPARE(check(i)->checkState(), Qt::PartiallyChecked);
    }

    // Click, double click and Enter each hand the row to the record page
    // once, after the event; the header window comes forward.
    void sceltaRiga_data()
    {
        QTest::addColumn<QString>("gesto");
        // A single click is enough to pick a row.
        QTest::newRow("click") << "click";
        QTest::newRow("doppio click") << "doppio";
        // Two clicks far enough apart that the first has already picked the row before the second
        // half of the double click arrives.
        QTest::newRow("doppio click lento") << "lento";
        QTest::newRow("Invio") << "invio";
    }
    void sceltaRiga()
    {
        QFETCH(QString, gesto);
        apri();
        QWidget *righe = griglia()->viewport();
        const QPoint punto = centroRiga(2);
        if (gesto == QLatin1String("click")) {
            QTest::mouseClick(righe, Qt::LeftButton, {}, punto);
        } else if (gesto == QLatin1String("doppio")) {
            QTest::mouseClick(righe, Qt::LeftButton, {}, punto);
            secondoClick(righe, punto);
        } else if (gesto == QLatin1String("invio")) {
            // Enter goes to the widget with focus, so the grid must have it before the key is
            // sent.
            griglia()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), griglia());
            // Enter picks the current row, so row 2 is made current first, to match the row the
            // other gestures pick.
            lista->ogComlin->VaiRiga(2);
            QTest::keyClick(griglia(), Qt::Key_Return);
        }
        // For every gesture but the slow one, nothing has been handed over at this point.
        if (gesto != QLatin1String("lento")) {
            QVERIFY(pagina->mostrati.isEmpty()); // not before the event has returned
        } else {
            // The first click has chosen the row before the second arrives.
            QTest::mouseClick(righe, Qt::LeftButton, {}, punto);
            // The first click alone has handed row 2 to the page; the second half of the double
            // click must not hand it again.
            QTRY_COMPARE(pagina->mostrati.size(), 1);
            secondoClick(righe, punto);
        }
        // Waits for the one hand-over. The 20 ms pause that follows leaves room for a second one,
        // which must not come.
        QTRY_COMPARE(pagina->mostrati.size(), 1);
        QTest::qWait(20);
        QCOMPARE(pagina->mostrati.size(), 1);
        // The third row of the search proposed for 2024 is document 2024/6, so the page gets year
        // 2024 and number 6.
        QCOMPARE(pagina->mostrati.first(), (QVariantList{2024, 6}));
        QVERIFY(pagina->finestra.isVisible());
    }

    // A header click sorts (again: the other way) and picks nothing.
    void ordinamento()
    {
        apri();
        clickTitolo(colonna(QStringLiteral("Nr.Doc")));
        // The first click sorts upwards by document number, 5 to 15.
        QCOMPARE(valori(QStringLiteral("Nr.Doc")), (QStringList{"5", "10", "11", "12", "13", "14", "15"}));
        // The other key columns follow the clicked one in the ORDER BY, so rows with the same
        // number still come in a fixed order.
        QVERIFY(lista->osSql().endsWith(QStringLiteral("ORDER BY VitralTest.NumDoc, VitralTest.GruppoCli, "
                                                       "VitralTest.MastroCli, VitralTest.ContoCli, VitralTest.PreDoc, "
                                                       "VitralTest.DataDoc, VitralTest.Anno, VitralTest.NumRif")));
        clickTitolo(colonna(QStringLiteral("Nr.Doc")));
        // The same caption clicked again reverses the order.
        QCOMPARE(valori(QStringLiteral("Nr.Doc")), (QStringList{"15", "14", "13", "12", "11", "10", "5"}));
        // Only the clicked column turns DESC; the key columns after it keep their order.
        QVERIFY(lista->osSql().contains(QStringLiteral("ORDER BY VitralTest.NumDoc DESC, VitralTest.GruppoCli")));
        // After a sort the current row is the first one.
        QCOMPARE(riga(), QStringLiteral("1 / 7"));
        QTest::qWait(20);
        QVERIFY(pagina->mostrati.isEmpty());
        // The row clicked next is picked.
        QTest::mouseClick(griglia()->viewport(), Qt::LeftButton, {}, centroRiga(0));
        QTRY_COMPARE(pagina->mostrati.size(), 1);
        // With the order reversed, the first row holds number 15, which is document 2024/7.
        QCOMPARE(pagina->mostrati.first(), (QVariantList{2024, 7}));
        // No message was shown, neither by the sorts nor by the pick.
        QVERIFY(RegistroDialoghi::istanza().testi().isEmpty());
    }

    void colonnaNonOrdinabile()
    {
        apri();
        // A query of its own whose third column is computed (NumDoc * 2 AS Doppio), so it has no
        // source field to sort on.
        lista->SettaRecordset({QStringLiteral("SELECT VitralTest.Anno, VitralTest.NumRif, "
                                              "VitralTest.NumDoc * 2 AS Doppio FROM VitralTest WHERE Anno = ?"),
                               {2023}});
        // Only 2023/1 matches the year 2023 bound to the placeholder.
        QCOMPARE(Chiavi(*lista), QStringList{"2023/1"});
        const QString prima = lista->osSql();
        clickTitolo(2);
        // Clicking the computed column gives just this message; the query and the rows stay as
        // they were.
        QCOMPARE(RegistroDialoghi::istanza().testi(), QStringList{"Impossibile ordinare su questo campo"});
        QCOMPARE(lista->osSql(), prima);
        QCOMPARE(Chiavi(*lista), QStringList{"2023/1"});
        clickTitolo(1);
        // The click on a column that can be sorted adds no message to the one already there.
        QCOMPARE(RegistroDialoghi::istanza().testi().size(), 1);
        // The sort is on NumRif alone, with no other column after it.
        QVERIFY(lista->osSql().endsWith(QStringLiteral(" ORDER BY VitralTest.NumRif")));
        QTest::qWait(20);
        // Neither header click picked a row for the page.
        QVERIFY(pagina->mostrati.isEmpty());
    }

    // The record page's search hands its values by column: the other
    // filters are emptied, the visible controls follow their fields.
    void ricercaDallaPagina()
    {
        lista = ApriLista();
        // Filters that the page's values below do not name; CercaDaPagina empties them all the
        // same.
        ImpostaFiltri(*lista, {{"txt_60", "XX"}, {"Check_130", "S"}, {"cob_110", "FC"}});
        lista->CercaDaPagina({{"anno", "2024"},
                              {"GruppoCli", "1"},
                              {"MastroCli", "10"},
                              {"ContoCli", "0001"},
                              {"RigheScartate", "S"},
                              {"TotDoc", "30"},
                              {"ManAut", "M"}});
        QCOMPARE(txt(lista, 10)->text(), QStringLiteral("2024"));
        QCOMPARE(txt(lista, 20)->text(), QStringLiteral("2024"));
        // Group, ledger and account are joined as "1-10-0001" into the customer field.
        QCOMPARE(txt(lista, 50)->text(), QStringLiteral("1-10-0001"));
        for (int i : {60, 110, 130})
            QCOMPARE(txt(lista, i)->text(), QString());
        // RigheScartate "S" ticks box 120, while box 130, not named, goes back to the middle
        // state.
        QCOMPARE(check(120)->checkState(), Qt::Checked);
        QCOMPARE(check(130)->checkState(), Qt::PartiallyChecked);
        QCOMPARE(cob()->currentIndex(), -1);
        // Of the 2024 documents, only 2024/3 matches all the given values.
        QCOMPARE(Chiavi(*lista), QStringList{"2024/3"});
        QVERIFY(lista->isVisible());

        // An account given in part is no filter.
        lista->CercaDaPagina({{"GruppoCli", "1"}, {"Anno", "2023"}});
        QCOMPARE(txt(lista, 50)->text(), QString());
        QCOMPARE(Chiavi(*lista), QStringList{"2023/1"});
    }

    void avantiEIndietro()
    {
        apri();
        // ListaAvanti moves one row down and returns the new row's key: row 2 here, document
        // 2024/1.
        QCOMPARE(lista->ListaAvanti(), (QVariantList{2024, 1}));
        QCOMPARE(riga(), QStringLiteral("2 / 7"));
        // Back on the first row, 2024/3; one step further there is no row, so the list returns
        // empty and stays on row 1.
        QCOMPARE(lista->ListaIndietro(), (QVariantList{2024, 3}));
        QCOMPARE(lista->ListaIndietro(), QVariantList());
        QCOMPARE(riga(), QStringLiteral("1 / 7"));
        lista->ButtonComando(QStringLiteral("Fine"));
        QCOMPARE(riga(), QStringLiteral("7 / 7"));
        // At the last row ListaAvanti returns empty, and the current key stays 2024/5.
        QCOMPARE(lista->ListaAvanti(), QVariantList());
        QCOMPARE(lista->ogLisPag->ChiaveLista(), (QVariantList{2024, 5}));
    }

    // Up and Down move the row once; Alt with a letter presses its button.
    void tasti()
    {
        apri();
        griglia()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), griglia());
        QTest::keyClick(griglia(), Qt::Key_Down);
        QCOMPARE(riga(), QStringLiteral("2 / 7"));
        // One Down and one Up bring the row back to 2, so each key moved it by exactly one.
        QTest::keyClick(griglia(), Qt::Key_Down);
        QTest::keyClick(griglia(), Qt::Key_Up);
        QCOMPARE(riga(), QStringLiteral("2 / 7"));
        txt(lista, 60)->setText(QStringLiteral("SC"));
        // Alt+R presses "Ricerca" with the filter SC just typed, which leaves only 2024/3.
        QTest::keyClick(griglia(), Qt::Key_R, Qt::AltModifier);
        QCOMPARE(Chiavi(*lista), QStringList{"2024/3"});
        QTest::qWait(20);
        // The search by key picks no row for the page.
        QVERIFY(pagina->mostrati.isEmpty());
    }

    // A command given in a field first decodes it; the field then has the
    // focus colour and its text selected again.
    void decodificaPrimaDelComando()
    {
        apri();
        QLineEdit *cliente = txt(lista, 50);
        cliente->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), cliente);
        // Typed without the leading blank that the lookup returns in ricercaCodice.
        cliente->setText(QStringLiteral("1-10-0002"));
        lista->ButtonComando(QStringLiteral("Ricerca"));
        // The code was decoded before the search ran, so the filter used both the code and its
        // description.
        QCOMPARE(lab(50)->text(), QStringLiteral("Bianchi Anna"));
        // Customer 1-10-0002 has two documents in 2024: 2024/2 and 2024/7.
        QCOMPARE(Chiavi(*lista), (QStringList{"2024/2", "2024/7"}));
        QTRY_COMPARE(ColoriVb::sfondo(cliente), glColBackGotFocus);
        // Afterwards the field shows the code as decoding rewrote it, not as typed.
        QCOMPARE(cliente->text(), QStringLiteral(" 1100002"));
        QCOMPARE(cliente->selectedText(), cliente->text());
    }

    void decodificaArticoloEConto_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("descrizione");
        // A lower-case code is accepted and decoded to its description.
        QTest::newRow("articolo") << false << "art2" << "Garza sterile";
        // A code that is not found still fills the label, with this marker.
        QTest::newRow("articolo inesistente") << false << "ZZZ" << "** INESISTENTE **";
        // In the ledger variant field 140 holds an account, decoded to the account's name.
        QTest::newRow("conto") << true << "4-20-0001" << "Ricavi farmaci";
    }
    void decodificaArticoloEConto()
    {
        QFETCH(bool, primaNota);
        QFETCH(QString, codice);
        QFETCH(QString, descrizione);
        apri(primaNota);
        QLineEdit *campo = txt(lista, 140);
        campo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), campo);
        campo->setText(codice);
        // Moving the focus away from the field is what starts the decoding.
        txt(lista, 60)->setFocus();
        // Waits, since the description need not be filled within the focus change.
        QTRY_COMPARE(lab(140)->text(), descrizione);
    }

    // F2 in the customer field, or ".." beside the article (the account
    // in the ledger variant), opens the lookup; the choice comes back
    // with its description.
    void ricercaCodice_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<int>("campo");
        QTest::addColumn<bool>("pulsante");
        QTest::addColumn<QString>("scelta");
        QTest::addColumn<QString>("descrizione");
        QTest::newRow("cliente con F2") << false << 50 << false << " 1-10-0002" << "Bianchi Anna";
        QTest::newRow("articolo con ..") << false << 140 << true << "ART3" << "Termometro";
        // The account comes back with its leading blank, as the lookup lists it.
        QTest::newRow("conto con ..") << true << 140 << true << " 4-20-0002" << "Ricavi visite";
    }
    void ricercaCodice()
    {
        QFETCH(bool, primaNota);
        QFETCH(int, campo);
        QFETCH(bool, pulsante);
        QFETCH(QString, scelta);
        QFETCH(QString, descrizione);
        apri(primaNota);
        QStringList elencati;
        // The lookup is modal, so the slot's own code stops inside its event loop. This timer,
        // polling every 5 ms, runs within that loop and answers the dialog. It is destroyed when
        // the slot returns.
        QTimer guarda;
        connect(&guarda, &QTimer::timeout, this, [&] {
            // Null until the lookup is on screen; until then each tick does nothing.
            auto *d = qobject_cast<frmListaAiuto *>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Every code listed is recorded, so a failure message can show what the lookup
            // offered.
            for (int r = 0; r < d->dbgLista->rowCount(); ++r)
                elencati << d->dbgLista->item(r, 0)->text();
            const int r = int(elencati.indexOf(scelta));
            // Rejecting when the wanted code is missing closes the lookup, so the slot fails on
            // the checks below instead of waiting on the modal dialog.
            if (r < 0)
                return d->reject();
            d->txtCerca->clear();
            // Selects the wanted row before OK, so that row is the one returned.
            d->dbgLista->setCurrentCell(r, 1);
            d->ComOk->click();
        });
        guarda.start(5);
        if (pulsante) {
            // The ".." button beside the field, named comHlp_N after its field.
            lista->findChild<QPushButton *>(QStringLiteral("comHlp_%1").arg(campo))->click();
        } else {
            txt(lista, campo)->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), txt(lista, campo));
            // F2 opens the lookup only from the field that has focus.
            QTest::keyClick(txt(lista, campo), Qt::Key_F2);
        }
        QTRY_COMPARE(lab(campo)->text(), descrizione);
        QVERIFY2(elencati.contains(scelta), qPrintable(elencati.join(u',')));
        // The field takes the code exactly as the lookup listed it, leading blank included.
        QCOMPARE(txt(lista, campo)->text(), scelta);
    }

    void cercaNellaLista_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("testo");
        // The index N of the radio button optDirez_N.
        QTest::addColumn<int>("direzione");
        // The row made current before the search.
        QTest::addColumn<int>("da");
        QTest::addColumn<int>("atteso");
        // No match keeps the current row: in the "niente" row, 77 is not found and row 3 stays
        // current.
        QTest::newRow("numero") << "Nr.Doc" << "14" << 0 << 0 << 2;
        // A day and month without zeros and a two-digit year still find the document dated
        // 05/03/2024, which is row 0.
        QTest::newRow("data") << "Dt.Doc" << "5/3/24" << 0 << 4 << 0;
        // Direction 0 finds the first match from the top whatever row is current, and the
        // lower-case "v" matches the "VE" rows: from 3 it lands on row 1.
        QTest::newRow("prefisso, il primo") << "Doc." << "v" << 0 << 3 << 1;
        // Direction 1 looks after the current row (3 to 4), direction 2 before it (3 to 2), and
        // direction 3 takes the last match (row 6).
        QTest::newRow("prefisso, il successivo") << "Doc." << "v" << 1 << 3 << 4;
        QTest::newRow("prefisso, il precedente") << "Doc." << "v" << 2 << 3 << 2;
        QTest::newRow("prefisso, l'ultimo") << "Doc." << "VE" << 3 << 0 << 6;
        QTest::newRow("importo") << "TotDoc" << "30" << 0 << 5 << 0;
        QTest::newRow("niente") << "Nr.Doc" << "77" << 0 << 3 << 3;
    }
    void cercaNellaLista()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, testo);
        QFETCH(int, direzione);
        QFETCH(int, da);
        QFETCH(int, atteso);
        apri();
        lista->ButtonComando(QStringLiteral("Trova"));
        // "Trova" opens the search strip and moves the focus into its text field.
        QTRY_COMPARE(QApplication::focusWidget(), lista->findChild<QLineEdit *>(QStringLiteral("txtCerca")));
        lista->findChild<QLineEdit *>(QStringLiteral("txtCerca"))->setText(testo);
        auto *colonne = lista->findChild<QComboBox *>(QStringLiteral("CobCerca"));
        colonne->setCurrentIndex(colonne->findText(titolo));
        lista->findChild<QRadioButton *>(QStringLiteral("optDirez_%1").arg(direzione))->setChecked(true);
        // The row the search starts from when the direction counts from the current row.
        lista->ogComlin->VaiRiga(da);
        lista->ButtonComando(QStringLiteral("Cerca"));
        // Compared as a grid row, 0-based like VaiRiga.
        QCOMPARE(lista->ogComlin->RigaCorrente(), atteso);
    }

    // An amount column holding what another program wrote there: a text, or
    // a number beyond any amount. The grid shows it as stored, and a search
    // for an amount passes over it.
    void importiScrittiDaAltri_data()
    {
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("testo") << QVariant(QStringLiteral("a;b")) << "a;b";
        QTest::newRow("oltre ogni importo") << QVariant(1e30) << "1e+30";
        QTest::newRow("negativo oltre ogni importo") << QVariant(-1e300) << "-1e+300";
    }
    void importiScrittiDaAltri()
    {
        QFETCH(QVariant, valore);
        QFETCH(QString, mostrato);
        // Puts the documents back when the slot returns, even if a check stopped it early.
        const auto ripristina = qScopeGuard([] { RipristinaDocumenti(); });
        // The odd value is bound as it is, so TotDoc holds a text or a huge number instead of an
        // amount.
        DbPrincipale().Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET TotDoc = ? WHERE Anno = 2024 AND NumRif = 3"),
                              {valore});
        apri();
        const QStringList chiavi = Chiavi(*lista);
        // Found by its key, not by row number, since the rows are not in key order.
        QCOMPARE(valori(QStringLiteral("TotDoc")).value(chiavi.indexOf(QStringLiteral("2024/3"))), mostrato);
        // Paints the grid, so drawing the odd cells is exercised too.
        griglia()->grab();

        lista->ButtonComando(QStringLiteral("Trova"));
        lista->findChild<QLineEdit *>(QStringLiteral("txtCerca"))->setText(QStringLiteral("25"));
        auto *colonne = lista->findChild<QComboBox *>(QStringLiteral("CobCerca"));
        colonne->setCurrentIndex(colonne->findText(QStringLiteral("TotDoc")));
        lista->findChild<QRadioButton *>(QStringLiteral("optDirez_0"))->setChecked(true);
        lista->ButtonComando(QStringLiteral("Cerca"));
        // The search for the amount 25 from the top passes over 2024/3 and stops on 2024/4.
        QCOMPARE(lista->ogComlin->RigaCorrente(), int(chiavi.indexOf(QStringLiteral("2024/4"))));
    }

    // A blank date another program wrote in one document: it is no date, and
    // the other documents' dates are still shown as dates, in the list and
    // in what it prints.
    void dataVuotaScrittaDaAltri_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::newRow("vuota") << QString();
        QTest::newRow("spazi") << QStringLiteral("   ");
    }
    void dataVuotaScrittaDaAltri()
    {
        QFETCH(QString, valore);
        // Puts the dates back when the slot returns, even if a check stopped it early.
        const auto ripristina = qScopeGuard([] { RipristinaDocumenti(); });
        // Written as it stands: the database layer binds a blank text as Null.
        DbPrincipale().Esegui(gsConnDb,
                              QStringLiteral("UPDATE VitralTest SET DataDoc = '%1' WHERE Anno = 2024 AND NumRif = 3").arg(valore));
        apri();
        const QStringList chiavi = Chiavi(*lista);
        const QStringList date = valori(QStringLiteral("Dt.Doc"));
        // The other documents keep the dd/MM/yyyy format despite the blank one.
        QCOMPARE(date.value(chiavi.indexOf(QStringLiteral("2024/1"))), QStringLiteral("15/01/2024"));
        // Trimmed, since the blank document's cell may show nothing or spaces.
        QCOMPARE(date.value(chiavi.indexOf(QStringLiteral("2024/3"))).trimmed(), QString());
        const int dtDoc = colonna(QStringLiteral("Dt.Doc"));
        // The date column's field type is compared as well, with the blank document among the
        // rows.
        QCOMPARE(lista->ogComlin->ogRecordset()->Campo(dtDoc).tipo, 8);
    }

    void segnalibro()
    {
        apri();
        // On the fourth row, document 2024/2 in the order the search proposes.
        lista->ogComlin->VaiRiga(3);
        lista->ButtonComando(QStringLiteral("Punta"));
        // Once a bookmark is set, "VaiA" can be pressed.
        QVERIFY(pulsante(QStringLiteral("VaiA"))->isEnabled());
        // The bookmark follows its row through a sort.
        clickTitolo(colonna(QStringLiteral("Nr.Doc")));
        lista->ButtonComando(QStringLiteral("VaiA"));
        // After the sort the document sits on another row, and "VaiA" still finds 2024/2.
        QCOMPARE(lista->ogLisPag->ChiaveLista(), (QVariantList{2024, 2}));
        // An empty bookmark turns "VaiA" off; any other text turns it back on.
        lista->setOvfrmBookmark(QString());
        QVERIFY(!pulsante(QStringLiteral("VaiA"))->isEnabled());
        lista->setOvfrmBookmark(QStringLiteral("x"));
        QVERIFY(pulsante(QStringLiteral("VaiA"))->isEnabled());
    }

    void aggiorna()
    {
        apri();
        // The current document is 2024/2 on the fourth row.
        lista->ogComlin->VaiRiga(3);
        // The new document has number 1, so it sorts ahead of the seven.
        DbPrincipale().Esegui(gsConnDb,
                              QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, "
                                             "PreDoc, NumDoc, DataDoc) VALUES (2024, 8, '1', '10', '0000', 'VE', 1, ?)"),
                              {QDate(2024, 9, 9)});
        lista->ButtonComando(QStringLiteral("Aggiorna"));
        // The database goes back to the seven documents, and the checks that follow still see the
        // eight rows "Aggiorna" read.
        RipristinaDocumenti();
        QCOMPARE(Chiavi(*lista).size(), 8);
        QCOMPARE(Chiavi(*lista).first(), QStringLiteral("2024/8"));
        // Still on the same document, under its caption.
        QCOMPARE(lista->ogLisPag->ChiaveLista(), (QVariantList{2024, 2}));
        QCOMPARE(riga(), QStringLiteral("5 / 8"));
        // The captions keep their columns: Dt.Doc is still the eighth.
        QCOMPARE(griglia()->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Dt.Doc"));
    }

    // The captions follow the columns the list holds, also when the
    // customer's columns are ticked after the search.
    void colonne()
    {
        apri();
        QAbstractItemModel *m = griglia()->model();
        QStringList titoli;
        for (int c = 0; c < m->columnCount(); ++c)
            titoli << m->headerData(c, Qt::Horizontal).toString();
        // Seventeen captions, in the query's column order.
        QCOMPARE(titoli, (QStringList{"Anno", "NumRif", "Gruppo", "Mastro", "Conto", "Doc.", "Nr.Doc", "Dt.Doc",
                                      "Man/Aut", "TotDoc", "TotRighe", "NonDef", "RigheScar.", "SpeseScar.", "AnnoDoc",
                                      "NumRifFat", "Scartare"}));
        // Compared with what LarghezzaColonna gives for this column and 1000.
        QCOMPARE(griglia()->columnWidth(7), LarghezzaColonna(griglia(), 7, 1000));
        // The caption Dt.Doc maps to the source field DataDoc of table VitralTest.
        QCOMPARE(lista->ColToSourceField(7), QStringLiteral("DataDoc"));
        QCOMPARE(lista->ovField(7, QStringLiteral("sourcetable")).toString(), QStringLiteral("VitralTest"));
        QCOMPARE(lista->ovField(7, QStringLiteral("Name")).toString(), QStringLiteral("DataDoc"));
        QCOMPARE(lista->ovField(6, QStringLiteral("type")).toInt(), 4);
        QCOMPARE(lista->ovField(5, QStringLiteral("type")).toInt(), 10);
        // Doc. cannot be updated and has no "colore" attribute.
        QCOMPARE(lista->ovField(5, QStringLiteral("dataupdatable")).toBool(), false);
        QVERIFY(!lista->ovField(5, QStringLiteral("colore")).isValid());
        // Asking about a column the list lacks gives an invalid QVariant, not a stop.
        QVERIFY(!lista->ovField(40, QStringLiteral("type")).isValid());

        lista->findChild<QCheckBox *>(QStringLiteral("CheCodFisc"))->setChecked(true);
        // "Aggiorna" reads again with the columns it already has, so ticking the box changes
        // nothing yet.
        lista->ButtonComando(QStringLiteral("Aggiorna"));
        QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Doc."));
        lista->ButtonComando(QStringLiteral("Ricerca"));
        // A new search adds Codice Fiscale as the sixth column, which moves Doc. one place to the
        // right.
        QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Codice Fiscale"));
        QCOMPARE(m->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Doc."));
        QVariant rit = QStringLiteral("x");
        // Returns true and empties the value passed in.
        QVERIFY(lista->PersListaKey(rit));
        QCOMPARE(rit.toString(), QString());
    }

    void rigaSegueIlMouse()
    {
        gbLisSpostaCurs = true;
        apri();
        // Over the fourth row the counter reads "4 / 7", counting from 1.
        muoviMouse(centroRiga(3));
        QTRY_COMPARE(riga(), QStringLiteral("4 / 7"));
        // The first movement after a key leaves the row where the key put it.
        griglia()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), griglia());
        QTest::keyClick(griglia(), Qt::Key_Down);
        QCOMPARE(riga(), QStringLiteral("5 / 7"));
        // The first move after the key is ignored, so the row stays on 5.
        muoviMouse(centroRiga(1));
        QTest::qWait(20);
        QCOMPARE(riga(), QStringLiteral("5 / 7"));
        muoviMouse(centroRiga(0));
        // The next move is followed again.
        QTRY_COMPARE(riga(), QStringLiteral("1 / 7"));
    }

    // The grid fills the window below the filters.
    void ridimensiona()
    {
        apri();
        lista->resize(lista->width() + 100, lista->height() + 80);
        // The grid's top is expected at this quotient, which must also lie at or below the bottom
        // of the FraCerca filter frame.
        const int alto = lista->ogLisPag->ovDimensione().toInt() / 15;
        // The grid reaches the bottom of the window, leaving only a margin as wide as the layout's
        // left margin.
        QTRY_COMPARE(griglia()->geometry().bottom() + 1 + lista->layout()->contentsMargins().left(), lista->height());
        QCOMPARE(griglia()->y(), alto);
        QVERIFY(alto >= lista->findChild<QWidget *>(QStringLiteral("FraCerca"))->geometry().bottom());
    }

    // A resize the window gets while still hidden (a picture taken of the
    // window that holds it sends it) leaves the grid below the filters when
    // the window then shows at that size.
    void ridimensionataNascosta()
    {
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), QStringLiteral("N"));
        // Built and loaded directly, with no search, so it is still hidden when it gets the
        // resize.
        lista = new frmTsGesTestLis;
        lista->Form_Load();
        // Grabbing a hidden window sends it a resize.
        lista->grab();
        // Lets the events the grab posted be handled before the window is shown.
        QTest::qWait(20);
        lista->show();
        QVERIFY(QTest::qWaitForWindowExposed(lista));
        const int filtri = lista->findChild<QWidget *>(QStringLiteral("FraCerca"))->geometry().bottom();
        QTRY_VERIFY2(griglia()->y() > filtri, qPrintable(QStringLiteral("griglia a %1, filtri fino a %2").arg(griglia()->y()).arg(filtri)));
        QCOMPARE(griglia()->geometry().bottom() + 1 + lista->layout()->contentsMargins().left(), lista->height());
    }

    // On a screen too short for the window, it shrinks no further than
    // leaves the grid whole inside it, with room for its least rows.
    void finestraBassa()
    {
        apri();
        // Asks for no height at all, so the window shrinks as far as it allows.
        lista->resize(lista->width(), 0);
        QTRY_COMPARE(griglia()->geometry().bottom() + 1 + lista->layout()->contentsMargins().left(), lista->height());
        // The grid keeps room for at least three rows but takes less than ten.
        QVERIFY(griglia()->height() < CostruttoreFinestra::AltezzaRighe(griglia(), 10));
        QVERIFY(griglia()->height() >= CostruttoreFinestra::AltezzaRighe(griglia(), 3));
    }

    // "Stampa" hands the grid's print object to the list-print window only
    // with rows to print; the print flag is the program's.
    void stampa()
    {
        StampaListaProva lancio;
        QWidget inCorso;
        // Both factories return the slot's own stack objects. cleanup() clears them, so they are
        // never called after the slot.
        frmTsGesTestLis::RegistraServizioStampa([&] { return &lancio; }, [&] { return &inCorso; });
        apri();
        QVERIFY(pulsante(QStringLiteral("Stampa"))->isEnabled());
        // The "in progress" window the list uses is the one the factory returned.
        QCOMPARE(lista->ogComlin->ofrmStampaInCorso(), &inCorso);
        // With the filter ZZ the search finds no rows, and "Stampa" hands nothing over.
        txt(lista, 60)->setText(QStringLiteral("ZZ"));
        lista->ButtonComando(QStringLiteral("Ricerca"));
        lista->ButtonComando(QStringLiteral("Stampa"));
        QVERIFY(!lancio.isVisible());
        QVERIFY(!lancio.ogComlin);
        txt(lista, 60)->clear();
        lista->ButtonComando(QStringLiteral("Ricerca"));
        lista->ButtonComando(QStringLiteral("Stampa"));
        QVERIFY(lancio.isVisible());
        // What was handed over is a StampaLista, the same object the grid uses for printing.
        auto *oggetto = qobject_cast<StampaLista *>(lancio.ogComlin);
        QVERIFY(oggetto);
        QCOMPARE(oggetto, lista->ogComlin->ogStampa());
        QCOMPARE(oggetto->osSezione, QStringLiteral("frmTsGesTestLis"));
        // The print title begins with the window title up to its first " - ".
        QVERIFY(oggetto->osTitolo().startsWith(lista->windowTitle().section(QStringLiteral(" - "), 0, 0)));
        // The print object prints the grid's rows.
        QCOMPARE(oggetto->ColonneScelte(QStringLiteral("T")).size(), lista->ogComlin->ogData()->NumeroCampi());
        // Setting the print as running on the print object sets both the global flag and the
        // window's oiStaAtt property.
        oggetto->ImpostaStampaAttiva(1);
        QCOMPARE(giStampaAttiva, 1);
        QCOMPARE(lista->property("oiStaAtt").toInt(), 1);
        // Writing the property back clears the global flag as well.
        lista->setProperty("oiStaAtt", 0);
        QCOMPARE(giStampaAttiva, 0);
    }

    // A list whose print is still running (a preview of several pages
    // waiting for the next one) is not unloaded under it: closing the
    // window is refused, saying why, and works once the print has ended.
    void chiusuraDuranteLaStampa_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("chiusura della finestra") << QString();
        QTest::newRow("pulsante Chiudi") << "Chiudi";
    }
    void chiusuraDuranteLaStampa()
    {
        QFETCH(QString, comando);
        // The real print windows are used, so the preview really waits page by page.
        frmTsGesTestLis::RegistraServizioStampa([] { return FrmComlinStampaIstanza(); },
                                                [] { return frmStampaInCorsoIstanza(); });
        // The print options are read from and written to an ini file inside the temporary
        // directory.
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
        GestoreDb &db = DbPrincipale();
        // Adds two hundred documents numbered 100 to 299, so the preview has several pages to wait
        // on.
        for (int n = 100; n < 300; ++n)
            db.Esegui(gsConnDb, QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut,"
                                               " PreDoc, NumDoc, DataDoc) VALUES (2024, ?, '1', '10', '0001', 'M', 'VE', ?,"
                                               " '2024-05-01')"),
                      {n, n});
        const auto ripristina = qScopeGuard([] { RipristinaDocumenti(); });
        apri();
        // Seven from the company data plus the two hundred added: 207 rows.
        QCOMPARE(lista->ogComlin->ogRecordset()->RecordCount(), 207);
        lista->ButtonComando(QStringLiteral("Stampa"));
        FrmComlinStampa *stampa = FrmComlinStampaIstanza();
        QVERIFY(stampa->ogComlin);
        // Prints to the screen, which opens the preview.
        stampa->OpzStampa().oiStaVid = OpzioniStampa::SuVideo;
        QPointer<frmTsGesTestLis> finestra = lista;
        bool chiusa = false;
        // While the preview waits on its first page: the close, then the
        // way out of the preview.
        QTimer::singleShot(0, this, [&] {
            if (comando.isEmpty())
                finestra->close();
            else
                finestra->ButtonComando(comando);
            // Runs pending deletions, so a window accepted for unloading would already be gone
            // here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            chiusa = !finestra;
            // Aborts the whole run: if the list had been unloaded, the print would carry on
            // without it.
            if (chiusa)
                qFatal("La lista è stata scaricata mentre la sua stampa era in corso");
            FrmVStampaIstanza()->ComEsci_Click();
        });
        stampa->CmdStampa->click();
        // Once the print click returns, the window was neither closed nor deleted, and the print
        // flag is back to zero.
        QVERIFY(!chiusa);
        QVERIFY(finestra);
        QCOMPARE(giStampaAttiva, 0);
        // Said once (the preview, leaving, may speak of its own).
        const QStringList testi = RegistroDialoghi::istanza().testi();
        // The refusal message appears exactly once, among whatever the preview itself said.
        QVERIFY2(testi.filter(QStringLiteral("la sua stampa è in corso")).size() == 1, qPrintable(testi.join(u'|')));
        QTRY_VERIFY(!FrmVStampaIstanza()->isVisible());
        // With the print over, closing now unloads the window.
        finestra->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!finestra);
        stampa->close();
    }

    // The list read again while its print runs (a search, a sort, "Aggiorna"
    // between two blocks of a file): the print carries on with the rows and
    // columns it began with, never a mix of two lists under one set of
    // captions.
    void listaRilettaDuranteLaStampa_data()
    {
        QTest::addColumn<int>("destinazione"); // OpzioniStampa::SuFile or SuFissa
        QTest::addColumn<int>("formato");      // of a file
        QTest::addColumn<QString>("rilettura"); // "Ricerca" or "Ordina" (a header clicked)
        QTest::newRow("csv, nuova ricerca") << int(OpzioniStampa::SuFile) << int(OpzioniStampa::FormatoCsv) << "Ricerca";
        QTest::newRow("testo, nuova ricerca") << int(OpzioniStampa::SuFile) << int(OpzioniStampa::FormatoTesto)
                                              << "Ricerca";
        QTest::newRow("xlsx, nuova ricerca") << int(OpzioniStampa::SuFile) << int(OpzioniStampa::FormatoExcel)
                                             << "Ricerca";
        QTest::newRow("lunghezza fissa, nuova ricerca") << int(OpzioniStampa::SuFissa) << 0 << "Ricerca";
        QTest::newRow("csv, ordinata") << int(OpzioniStampa::SuFile) << int(OpzioniStampa::FormatoCsv) << "Ordina";
        QTest::newRow("lunghezza fissa, ordinata") << int(OpzioniStampa::SuFissa) << 0 << "Ordina";
    }
    void listaRilettaDuranteLaStampa()
    {
        QFETCH(int, destinazione);
        QFETCH(int, formato);
        QFETCH(QString, rilettura);
        frmTsGesTestLis::RegistraServizioStampa([] { return FrmComlinStampaIstanza(); },
                                                [] { return frmStampaInCorsoIstanza(); });
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
        apri();
        // The customer 1-10-0002 of 2024: two of the seven documents.
        ImpostaFiltri(*lista, {{"txt_50", " 1-10-0002"}});
        lista->ButtonComando(QStringLiteral("Ricerca"));
        // The keys of the two documents that will be printed, in grid order.
        const QStringList stampate = Chiavi(*lista);
        QCOMPARE(stampate.size(), 2);
        lista->ButtonComando(QStringLiteral("Stampa"));
        FrmComlinStampa *stampa = FrmComlinStampaIstanza();
        QVERIFY(stampa->ogComlin);
        OpzioniStampa &opzioni = stampa->OpzStampa();
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, false);
        opzioni.oiStaVid = destinazione;
        // The spreadsheet format needs an .xlsx name; every other format writes to the .txt file.
        const QString file = dir.filePath(formato == OpzioniStampa::FormatoExcel ? QStringLiteral("riletta.xlsx")
                                                                                  : QStringLiteral("riletta.txt"));
        // Removes any file left by an earlier row, so only this print can produce it.
        QFile::remove(file);
        opzioni.oiFileForm = formato;
        opzioni.osDelimStr = QString();
        opzioni.osFileName = file;
        opzioni.osFisFileName = file;
        opzioni.oiFisColonne = 0;
        // At the first block or page, before any row is written.
        QTimer::singleShot(0, this, [&] {
            if (rilettura == u"Ordina") {
                // Twice: the other way.
                clickTitolo(colonna(QStringLiteral("Nr.Doc")));
                clickTitolo(colonna(QStringLiteral("Nr.Doc")));
            } else {
                // Empties the customer filter, so the new search reads all seven documents.
                ImpostaFiltri(*lista, {{"txt_50", QString()}});
                lista->ButtonComando(rilettura);
            }
        });
        stampa->CmdStampa->click();
        QCOMPARE(giStampaAttiva, 0);
        // The list shown now differs from the one the print started with.
        QVERIFY(Chiavi(*lista) != stampate);
        stampa->close();

        QStringList scritte;
        if (formato == OpzioniStampa::FormatoExcel) {
            QProcess unzip;
            // Extracts the first sheet's XML to standard output; the unzip tool must be on the
            // PATH.
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
            QVERIFY(unzip.waitForFinished(60000));
            const QString foglio = QString::fromUtf8(unzip.readAllStandardOutput());
            // One row per printed document, plus one for the captions.
            QCOMPARE(foglio.count(QStringLiteral("<row ")), stampate.size() + 1);
            return;
        }
        QFile letto(file);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        // Lines split on CRLF; empty ones are dropped.
        const QStringList linee = QString::fromUtf8(letto.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Takes a four-digit year and the number after it as a document key, skipping any leading
        // non-word characters. Lines without such a pair, like the captions, add nothing.
        static const QRegularExpression chiave(QStringLiteral("^\\W*(\\d{4})\\W+(\\d+)\\W"));
        for (const QString &l : linee)
            if (const QRegularExpressionMatch m = chiave.match(l); m.hasMatch())
                scritte << m.captured(1) + u'/' + m.captured(2);
        // The file holds exactly the two documents the print began with, in the same order.
        QCOMPARE(scritte, stampate);
    }

    void scaricamento()
    {
        apri();
        lista->ButtonComando(QStringLiteral("Chiudi"));
        // Unloading tells the record page about the list once, with a null pointer.
        QCOMPARE(pagina->listeImpostate, QList<QWidget *>{nullptr});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After the pending deletion has run, the window is gone.
        QVERIFY(!lista);
    }
};

QTEST_MAIN(TstFrmTsGesTestLis)
#include "tst_frmtsgestestlis.moc"
