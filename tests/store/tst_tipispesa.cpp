// The expense-type pseudo-codes: how each is stored, and how the "PR" lines
// of a document take its reference type.
#include "TipiSpesa.h"

#include <QtTest>

class TstTipiSpesa : public QObject
{
    Q_OBJECT

private slots:
    void mappa_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("memorizzabile");
        QTest::newRow("T1") << "T1" << "TK" << "1" << false;
        QTest::newRow("t1 minuscolo") << "t1" << "TK" << "1" << false;
        QTest::newRow("S2") << "S2" << "SR" << "2" << false;
        QTest::newRow("TK") << "TK" << "TK" << "" << true;
        QTest::newRow("ND") << "ND" << "ND" << "" << true;
        QTest::newRow("utente") << "XY" << "XY" << "" << true;
        QTest::newRow("NE") << "NE" << "NE" << "" << false;
        QTest::newRow("PR") << "pr" << "pr" << "" << false;
    }
    void mappa()
    {
        QFETCH(QString, codice);
        QFETCH(QString, tipo);
        QFETCH(QString, flag);
        QFETCH(bool, memorizzabile);
        const TipoSpesaRiga r = TipiSpesa::Mappa(codice);
        QCOMPARE(r.tipo, tipo);
        QCOMPARE(r.flag, flag);
        QCOMPARE(TipiSpesa::Memorizzabile(codice), memorizzabile);
    }

    // Rows of one document in order, and the lines they give ("type/flag",
    // "-" for no line).
    void documento_data()
    {
        QTest::addColumn<QStringList>("righe");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("PR prima e dopo T1") << QStringList{"PR", "T1", "PR"} << QStringList{"AA/", "TK/1", "TK/1"};
        QTest::newRow("ND poi PR") << QStringList{"ND", "PR"} << QStringList{"ND/", "ND/"};
        QTest::newRow("ND poi un tipo vero") << QStringList{"ND", "FC", "PR"} << QStringList{"ND/", "FC/", "FC/"};
        QTest::newRow("il primo tipo vero resta")
            << QStringList{"AA", "S2", "FC", "PR"} << QStringList{"AA/", "SR/2", "FC/", "SR/2"};
        QTest::newRow("NE non scrive e non conta") << QStringList{"NE", "ne", "PR", "SP"}
                                                   << QStringList{"-", "-", "AA/", "SP/"};
        QTest::newRow("codice dell'utente") << QStringList{"XY", "PR"} << QStringList{"XY/", "XY/"};
    }
    void documento()
    {
        QFETCH(QStringList, righe);
        QFETCH(QStringList, attese);
        TipoSpesaDocumento doc;
        doc.Inizia();
        QStringList ottenute;
        for (const QString &codice : righe) {
            TipoSpesaRiga r;
            ottenute << (doc.Risolvi(codice, r) ? r.tipo + u'/' + r.flag : QStringLiteral("-"));
        }
        QCOMPARE(ottenute, attese);
    }

    void nuovoDocumentoRipartedaAA()
    {
        TipoSpesaDocumento doc;
        TipoSpesaRiga r;
        doc.Risolvi(QStringLiteral("T1"), r);
        QCOMPARE(doc.Riferimento().tipo, QStringLiteral("TK"));
        doc.Inizia();
        QVERIFY(doc.Risolvi(QStringLiteral("PR"), r));
        QCOMPARE(r.tipo, QStringLiteral("AA"));
        QCOMPARE(r.flag, QString());
    }

    void lineaCheNonAggiornaIlRiferimento()
    {
        // A stamp-duty line typed "FC" after no real row: the document's own
        // rows still decide the reference.
        TipoSpesaDocumento doc;
        doc.Inizia();
        TipoSpesaRiga r;
        QVERIFY(doc.Risolvi(QStringLiteral("FC"), r, false));
        QCOMPARE(r.tipo, QStringLiteral("FC"));
        QVERIFY(doc.Risolvi(QStringLiteral("PR"), r, false));
        QCOMPARE(r.tipo, QStringLiteral("AA"));
        doc.Risolvi(QStringLiteral("SP"), r);
        QVERIFY(doc.Risolvi(QStringLiteral("PR"), r, false));
        QCOMPARE(r.tipo, QStringLiteral("SP"));
    }
};

QTEST_GUILESS_MAIN(TstTipiSpesa)
#include "tst_tipispesa.moc"
