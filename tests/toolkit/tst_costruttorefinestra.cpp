// The window builder: controls named as the windows find them, each
// element of an array handed to the window's hook, a form's rows on their
// grid, and the pieces every window makes the same way (lookup buttons,
// grids, status bars, button rows, Tab order, the page components' timer),
// the labels of names that may be longer than the screen has room for.
#include "CostruttoreFinestra.h"
#include "EtichettaRidotta.h"
#include "PosaFinestre.h"
#include "UnitaDisegno.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

class TstCostruttoreFinestra : public QObject
{
    Q_OBJECT

    // What a tooltip shows of its text.
    static QString Mostrato(const QString &suggerimento)
    {
        if (!Qt::mightBeRichText(suggerimento))
            return suggerimento;
        QTextDocument documento;
        documento.setHtml(suggerimento);
        return documento.toPlainText();
    }

private slots:
    // Each cell of the table becomes its control, where the table puts it.
    void modulo()
    {
        using namespace Disegno;
        QWidget finestra;
        QStringList elementi;
        CostruttoreFinestra c([&](const QString &array, int indice, QWidget *controllo) {
            elementi << QStringLiteral("%1 %2 %3").arg(array).arg(indice).arg(controllo->objectName());
        });
        auto *pulsante = c.Pulsante(QStringLiteral("ComProva"), QStringLiteral("Prova"), &finestra);
        QGridLayout *g = c.Modulo(&finestra, {{Didascalia(QStringLiteral("Anno:"), QStringLiteral("labAnno")), Campo(10, 700)},
                                              {Nome(QStringLiteral("lab"), 20, QStringLiteral("Cliente:")), Di(pulsante, 2)},
                                              c.RigaInFila(&finestra, Didascalia(QStringLiteral("Da:")),
                                                           {Campo(30), Didascalia(QStringLiteral("a:")), Campo(40)})});
        // The row in a Fila is made as the table is written, before the form.
        QCOMPARE(elementi, (QStringList{QStringLiteral("txt 30 txt_30"), QStringLiteral("txt 40 txt_40"),
                                        QStringLiteral("txt 10 txt_10"), QStringLiteral("lab 20 lab_20")}));
        const auto in = [g](int riga, int colonna) {
            QLayoutItem *voce = g->itemAtPosition(riga, colonna);
            return voce ? voce->widget() : nullptr;
        };
        QCOMPARE(in(0, 0)->objectName(), QStringLiteral("labAnno"));
        QCOMPARE(qobject_cast<QLabel *>(in(0, 0))->text(), QStringLiteral("Anno:"));
        QCOMPARE(in(0, 1)->objectName(), QStringLiteral("txt_10"));
        QCOMPARE(qobject_cast<QLabel *>(in(1, 0))->text(), QStringLiteral("Cliente:"));
        QCOMPARE(in(1, 1), pulsante);
        QCOMPARE(in(1, 2), pulsante);
        // The row in a Fila: its cells side by side in the second column.
        auto *fila = qobject_cast<QHBoxLayout *>(g->itemAtPosition(2, 1)->layout());
        QVERIFY(fila);
        QCOMPARE(fila->itemAt(0)->widget()->objectName(), QStringLiteral("txt_30"));
        QCOMPARE(qobject_cast<QLabel *>(fila->itemAt(1)->widget())->text(), QStringLiteral("a:"));
        QCOMPARE(fila->itemAt(2)->widget()->objectName(), QStringLiteral("txt_40"));
    }

    void pulsanteRicerca_data()
    {
        QTest::addColumn<bool>("prendeFuoco");
        QTest::addColumn<Qt::FocusPolicy>("fuoco");
        QTest::newRow("saltato dal Tab") << false << Qt::NoFocus;
        QTest::newRow("nel giro del Tab") << true << Qt::StrongFocus;
    }

    void pulsanteRicerca()
    {
        QFETCH(bool, prendeFuoco);
        QFETCH(Qt::FocusPolicy, fuoco);
        QWidget finestra;
        int clic = 0;
        QPushButton *p =
            CostruttoreFinestra().PulsanteRicerca(QStringLiteral("ComHlp_30"), &finestra, [&] { ++clic; }, prendeFuoco);
        QCOMPARE(p->objectName(), QStringLiteral("ComHlp_30"));
        QCOMPARE(p->text(), QStringLiteral(".."));
        QCOMPARE(p->focusPolicy(), fuoco);
        // Its design width in its font, fixed.
        QVERIFY(p->minimumWidth() >= UnitaDisegno(p->font()).Larghezza(300));
        QCOMPARE(p->minimumWidth(), p->maximumWidth());
        p->click();
        QCOMPARE(clic, 1);
    }

    void grigliaEBarra()
    {
        QWidget finestra;
        CostruttoreFinestra c;
        QTableView *griglia = c.Griglia(QStringLiteral("dbgRiga"), &finestra, 4);
        QCOMPARE(griglia->objectName(), QStringLiteral("dbgRiga"));
        QCOMPARE(griglia->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(griglia->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(griglia->minimumHeight() >= 5 * griglia->verticalHeader()->defaultSectionSize());
        QCOMPARE(griglia->minimumHeight(), CostruttoreFinestra::AltezzaRighe(griglia, 4));
        QCOMPARE(griglia->sizeHint().height(), CostruttoreFinestra::AltezzaRighe(griglia, 4));

        QStatusBar *barra = c.BarraMessaggi(&finestra, {QStringLiteral("DescrCampo"), QStringLiteral("Messaggio")});
        QCOMPARE(barra->objectName(), QStringLiteral("staMessaggi"));
        QVERIFY(!barra->isSizeGripEnabled());
        QStringList pannelli;
        for (const QLabel *l : barra->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            pannelli << l->objectName();
        QCOMPARE(pannelli, (QStringList{QStringLiteral("DescrCampo"), QStringLiteral("Messaggio")}));
    }

    // The labels the builder makes show a firm's name or a message just as
    // written, markup-like text too: its tags and line breaks stay.
    void etichetteComeScritte_data()
    {
        QTest::addColumn<int>("pezzo");
        QTest::addColumn<QString>("testo");
        const QStringList testi{QStringLiteral("Rossi <b>Mario</b> & C."), QStringLiteral("a < b > c"),
                                QStringLiteral("Riga<br>seguito"), QStringLiteral("&lt;Bianchi&gt;"),
                                QStringLiteral("Verdi S.r.l.")};
        const QStringList pezzi{QStringLiteral("didascalia"), QStringLiteral("etichetta"), QStringLiteral("pannello")};
        for (int p = 0; p < pezzi.size(); ++p)
            for (const QString &t : testi)
                QTest::newRow(qPrintable(pezzi.at(p) + u' ' + t)) << p << t;
    }
    void etichetteComeScritte()
    {
        QFETCH(int, pezzo);
        QFETCH(QString, testo);
        QWidget finestra;
        CostruttoreFinestra c;
        QLabel *l = nullptr;
        if (pezzo == 0)
            l = c.Didascalia({}, &finestra, QStringLiteral("labValore"));
        else if (pezzo == 1)
            l = c.Etichetta(QStringLiteral("lab"), 30, &finestra);
        else
            l = c.BarraMessaggi(&finestra, {QStringLiteral("Messaggio")})->findChild<QLabel *>(QStringLiteral("Messaggio"));
        QVERIFY(l);
        l->setText(testo);
        QLabel piano;
        piano.setTextFormat(Qt::PlainText);
        piano.setFont(l->font());
        piano.setText(testo);
        QCOMPARE(l->sizeHint(), piano.sizeHint());
    }

    // A grid that may shrink on a short screen asks its window for room for
    // all its rows, and keeps the least it may show.
    void grigliaCheSiAccorcia()
    {
        QWidget finestra;
        auto *colonna = new QVBoxLayout(&finestra);
        CostruttoreFinestra c;
        QTableView *griglia = c.Griglia(QStringLiteral("dbgRiga"), &finestra, 5, 3);
        colonna->addWidget(griglia);
        QCOMPARE(griglia->minimumHeight(), CostruttoreFinestra::AltezzaRighe(griglia, 3));
        QCOMPARE(griglia->sizeHint().height(), CostruttoreFinestra::AltezzaRighe(griglia, 5));
        QVERIFY(griglia->minimumHeight() < griglia->sizeHint().height());
        finestra.resize(finestra.sizeHint());
        colonna->activate();
        QCOMPARE(griglia->height(), CostruttoreFinestra::AltezzaRighe(griglia, 5));
        QVERIFY(finestra.minimumSizeHint().height() < finestra.sizeHint().height());
    }

    // The buttons at the right, in their order; Tab through the controls in theirs.
    void pulsantieraEOrdine()
    {
        QWidget finestra;
        auto *ok = new QPushButton(&finestra);
        auto *annulla = new QPushButton(&finestra);
        auto *campo = new QLineEdit(&finestra);
        QHBoxLayout *fila = CostruttoreFinestra::Pulsantiera({ok, annulla});
        QCOMPARE(fila->count(), 3);
        QVERIFY(fila->itemAt(0)->spacerItem());
        QCOMPARE(fila->itemAt(1)->widget(), ok);
        QCOMPARE(fila->itemAt(2)->widget(), annulla);
        delete fila;

        // The first control made comes last: the window lies between.
        CostruttoreFinestra::OrdineTab({annulla, campo, ok});
        QCOMPARE(annulla->nextInFocusChain(), campo);
        QCOMPARE(campo->nextInFocusChain(), ok);
        QCOMPARE(ok->nextInFocusChain(), &finestra);
    }

    // The timer runs its work once, after the event that started it.
    void rinvio()
    {
        QObject padre;
        int volte = 0;
        QTimer *t = CostruttoreFinestra::Rinvio(QStringLiteral("timComPag"), &padre, [&] { ++volte; });
        QCOMPARE(t->objectName(), QStringLiteral("timComPag"));
        QCOMPARE(t->parent(), &padre);
        QVERIFY(t->isSingleShot());
        QCOMPARE(t->interval(), 1);
        t->start();
        QCOMPARE(volte, 0);
        QTRY_COMPARE(volte, 1);
        QVERIFY(!t->isActive());
    }

    // A file's name typed or chosen in a window on screen: the field grows
    // to show it whole while the window stays inside the screen, and a name
    // longer than that is read whole in the tooltip.
    void larghezzaDelTesto_data()
    {
        QTest::addColumn<int>("caratteri");
        QTest::addColumn<bool>("intero");
        QTest::addColumn<QString>("cartella");
        const QString invii = QStringLiteral("/home/studio/invii/");
        QTest::newRow("nome breve") << 20 << true << invii;
        QTest::newRow("nome per cui la finestra cresce") << 40 << true << invii;
        QTest::newRow("nome di 255 caratteri") << 255 << false << invii;
        QTest::newRow("nome con segni di markup") << 255 << false << QStringLiteral("/home/<b>studio</b>/a < b/");
    }
    void larghezzaDelTesto()
    {
        QFETCH(int, caratteri);
        QFETCH(bool, intero);
        QFETCH(QString, cartella);
        using namespace Disegno;
        InstallaPosaFinestre();
        QWidget finestra;
        // The font of a desktop set to large characters, where the rest of
        // the row takes more than a quarter of the screen.
        finestra.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        CostruttoreFinestra c;
        c.Modulo(&finestra, {{Didascalia(QStringLiteral("Nome File XML:")), Campo(20),
                              Di(c.Pulsante(QStringLiteral("ComOpz"), QStringLiteral("Cambia"), &finestra))}});
        auto *nome = finestra.findChild<QLineEdit *>(QStringLiteral("txt_20"));
        CostruttoreFinestra::LargaQuantoIlTesto(nome);
        CostruttoreFinestra::TestoNelSuggerimento(nome);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));

        const QString testo = (cartella + QString(caratteri, u'a') + QStringLiteral(".xml")).left(caratteri);
        nome->setText(testo);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();

        const int esterna = finestra.geometry().marginsAdded(CorniceAttesa(&finestra)).width();
        QVERIFY2(esterna <= AreaDisponibile(&finestra).width(),
                 qPrintable(QStringLiteral("%1 px in %2").arg(esterna).arg(AreaDisponibile(&finestra).width())));
        QCOMPARE(Mostrato(nome->toolTip()), testo);
        const bool visto = nome->fontMetrics().horizontalAdvance(testo) < nome->contentsRect().width();
        QCOMPARE(visto, intero);
    }

    // A customer's names put in a window already on screen: the window grows
    // for them as far as the screen lets it, and a name still too long is
    // cut, whole in its tooltip.
    void nomeRidotto_data()
    {
        QTest::addColumn<int>("caratteri");
        QTest::addColumn<int>("caratteriSecondo");
        QTest::addColumn<bool>("ridotto");
        QTest::addColumn<QString>("radice");
        const QString studio = QStringLiteral("STUDIO MEDICO ASSOCIATO ROSSI ");
        QTest::newRow("nome breve") << 20 << 0 << false << studio;
        QTest::newRow("nome per cui la finestra cresce") << 50 << 0 << false << studio;
        QTest::newRow("nome di 100 caratteri") << 100 << 0 << true << studio;
        QTest::newRow("due nomi di 100 caratteri") << 100 << 100 << true << studio;
        QTest::newRow("nome con segni di markup") << 100 << 0 << true << QStringLiteral("ROSSI <b>MARIO</b> & C. a < b ");
    }
    void nomeRidotto()
    {
        QFETCH(int, caratteri);
        QFETCH(int, caratteriSecondo);
        QFETCH(bool, ridotto);
        QFETCH(QString, radice);
        using namespace Disegno;
        InstallaPosaFinestre();
        QWidget finestra;
        finestra.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        CostruttoreFinestra c;
        auto *colonna = new QVBoxLayout(&finestra);
        auto *dati = new QWidget(&finestra);
        colonna->addWidget(dati);
        c.Modulo(dati, {c.RigaInFila(dati, Didascalia(QStringLiteral("Cliente:")),
                                     {Campo(30, 1400), NomeRidotto(QStringLiteral("lab"), 30),
                                      NomeRidotto(QStringLiteral("lab"), 32), Campo(40, 450)})});
        auto *nome = dati->findChild<EtichettaRidotta *>(QStringLiteral("lab_30"));
        auto *secondo = dati->findChild<EtichettaRidotta *>(QStringLiteral("lab_32"));
        QVERIFY(nome && secondo);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        const int primaLarga = finestra.width();

        const QString testo = radice.repeated(4).left(caratteri);
        nome->setText(testo);
        secondo->setText(QString(caratteriSecondo, u'W'));
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();

        const QRect area = AreaDisponibile(&finestra);
        const int esterna = finestra.geometry().marginsAdded(CorniceAttesa(&finestra)).width();
        QVERIFY2(esterna <= area.width(), qPrintable(QStringLiteral("%1 px in %2").arg(esterna).arg(area.width())));
        QCOMPARE(nome->text(), testo);
        QCOMPARE(nome->Ridotta(), ridotto);
        if (!ridotto) {
            QCOMPARE(nome->TestoMostrato(), testo);
            QVERIFY(finestra.width() >= primaLarga);
            return;
        }
        // Cut only when the screen has no more room for the window.
        QVERIFY(esterna > area.width() - 10);
        QVERIFY(nome->TestoMostrato().endsWith(QChar(0x2026)));
        QVERIFY(nome->fontMetrics().horizontalAdvance(nome->TestoMostrato()) <= nome->contentsRect().width());
        QHelpEvent suggerimento(QEvent::ToolTip, QPoint(2, 2), nome->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(nome, &suggerimento);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(Mostrato(QToolTip::text()), testo);
        QToolTip::hideText();
    }
};

QTEST_MAIN(TstCostruttoreFinestra)
#include "tst_costruttorefinestra.moc"
