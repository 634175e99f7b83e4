// Design units: a width designed for N average characters of the design
// font holds N average characters of the font in use, a height of one
// design line one line of it; a grid's column is as wide as designed in
// its font, and wider when its title or its texts need it.
#include "UnitaDisegno.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <cmath>

class TstUnitaDisegno : public QObject
{
    Q_OBJECT

private slots:
    void caratteriERighe_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::newRow("DejaVu Sans 9") << QFont(QStringLiteral("DejaVu Sans"), 9);
        QTest::newRow("DejaVu Sans 16") << QFont(QStringLiteral("DejaVu Sans"), 16);
        QTest::newRow("DejaVu Sans Mono 10") << QFont(QStringLiteral("DejaVu Sans Mono"), 10);
    }

    void caratteriERighe()
    {
        QFETCH(QFont, font);
        const UnitaDisegno unita(font);
        const QFontMetricsF metrica(font);
        const QString alfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // 6 pixels of 15 twips each: one average character of the design font.
        const double carattere = 6 * 15;
        QVERIFY(std::abs(unita.Larghezza(alfabeto.size() * carattere) - metrica.horizontalAdvance(alfabeto)) <= 1);
        for (int n : {1, 10, 40})
            QVERIFY(std::abs(unita.Larghezza(n * carattere) - n * metrica.horizontalAdvance(alfabeto) / alfabeto.size())
                    <= 1);
        // 13 pixels: one line of the design font.
        QCOMPARE(unita.Altezza(13 * 15), qRound(metrica.height()));
        QCOMPARE(unita.Altezza(0), 0);
    }

    void colonne_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("twips");
        QTest::addColumn<QString>("misura"); // what decides the width
        QTest::newRow("come disegnata") << "Descrizione" << "Garze" << 3000 << "disegno";
        QTest::newRow("titolo largo") << "Gruppo" << "1" << 300 << "titolo";
        QTest::newRow("data larga") << "Dt" << "18/01/2024" << 300 << "testo";
        const QString nota = QStringLiteral("Garza sterile in confezione da dieci pezzi. ").repeated(200);
        QTest::newRow("nota lunghissima") << "Note" << nota << 3000 << "tetto";
        QTest::newRow("nota in colonna disegnata più larga") << "Note" << nota << 9000 << "disegno";
        QTest::newRow("titolo lunghissimo") << nota.left(700) << "1" << 300 << "titolo";
    }

    void colonne()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, testo);
        QFETCH(int, twips);
        QFETCH(QString, misura);
        QStandardItemModel modello(2, 1);
        modello.setHorizontalHeaderLabels({titolo});
        modello.setItem(0, 0, new QStandardItem(testo));
        modello.setItem(1, 0, new QStandardItem(QStringLiteral("x")));
        QTableView griglia;
        griglia.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        griglia.setModel(&modello);
        ImpostaLarghezzaColonna(&griglia, 0, twips);
        const int larga = griglia.columnWidth(0);
        const int disegno = UnitaDisegno(griglia.font()).Larghezza(twips);
        const int perTitolo = QFontMetrics(griglia.horizontalHeader()->font()).horizontalAdvance(titolo);
        const int perTesto = QFontMetrics(griglia.font()).horizontalAdvance(testo);
        QVERIFY(larga >= disegno);
        QVERIFY2(larga > perTitolo, qPrintable(QStringLiteral("%1 <= %2").arg(larga).arg(perTitolo)));
        // A text longer than the columns' limit is shown cut, in a column
        // that leaves room for the others.
        const int tetto = UnitaDisegno(griglia.font()).Larghezza(kTwipTestiMassimi);
        if (misura == QLatin1String("tetto"))
            QCOMPARE(larga, tetto);
        else if (perTesto < tetto)
            QVERIFY2(larga > perTesto, qPrintable(QStringLiteral("%1 <= %2").arg(larga).arg(perTesto)));
        if (misura == QLatin1String("disegno"))
            QCOMPARE(larga, disegno);
        else
            QVERIFY(larga > disegno);
    }
};

QTEST_MAIN(TstUnitaDisegno)
#include "tst_unitadisegno.moc"
