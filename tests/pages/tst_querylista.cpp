// The list query as the list components read it: the items of its SELECT
// list (plain columns and computed ones), its ORDER BY and the rewriting
// of it, with quotes and subqueries that must not mislead the reading.
#include "QueryLista.h"

#include <QtTest>

class TstQueryLista : public QObject
{
    Q_OBJECT

private slots:
    void elencoSelect_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("espressioni");
        QTest::addColumn<QStringList>("nomi");
        QTest::addColumn<QList<bool>>("colonne");
        QTest::newRow("colonne qualificate")
            << "SELECT VitralTest.Anno, VitralTest.NumRif FROM VitralTest ORDER BY VitralTest.Anno"
            << QStringList{"VitralTest.Anno", "VitralTest.NumRif"} << QStringList{"Anno", "NumRif"}
            << QList<bool>{true, true};
        QTest::newRow("alias e calcolo")
            << "select Anno, TotDoc - TotRighe AS Diff, COUNT(*) as n from VitralTest"
            << QStringList{"Anno", "TotDoc - TotRighe", "COUNT(*)"} << QStringList{"Anno", "Diff", "n"}
            << QList<bool>{true, false, false};
        QTest::newRow("virgola in una funzione e in un testo")
            << "SELECT COALESCE(a, 'x, FROM y') AS z, b FROM t"
            << QStringList{"COALESCE(a, 'x, FROM y')", "b"} << QStringList{"z", "b"} << QList<bool>{false, true};
        QTest::newRow("sottoquery nella lista")
            << "SELECT (SELECT MAX(x) FROM u WHERE u.k = t.k) AS m, t.k FROM t WHERE t.k IN (SELECT k FROM v)"
            << QStringList{"(SELECT MAX(x) FROM u WHERE u.k = t.k)", "t.k"} << QStringList{"m", "k"}
            << QList<bool>{false, true};
        QTest::newRow("distinct") << "SELECT DISTINCT a.b FROM a" << QStringList{"a.b"} << QStringList{"b"}
                                  << QList<bool>{true};
        QTest::newRow("non una select") << "UPDATE t SET a = 1" << QStringList{} << QStringList{} << QList<bool>{};
    }
    void elencoSelect()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, espressioni);
        QFETCH(QStringList, nomi);
        QFETCH(QList<bool>, colonne);
        const QList<SqlLista::VoceSelect> voci = SqlLista::ElencoSelect(sql);
        QCOMPARE(voci.size(), espressioni.size());
        for (int i = 0; i < voci.size(); ++i) {
            QCOMPARE(voci[i].espressione, espressioni[i]);
            QCOMPARE(voci[i].nome(), nomi[i]);
            QCOMPARE(voci[i].colonna(), colonne[i]);
        }
    }

    void origineDellaColonna()
    {
        const auto voci = SqlLista::ElencoSelect(QStringLiteral("SELECT Pianoconti.CodFisc, NumDoc FROM VitralTest"));
        QCOMPARE(voci[0].tabella(), QStringLiteral("Pianoconti"));
        QCOMPARE(voci[0].campo(), QStringLiteral("CodFisc"));
        QCOMPARE(voci[1].tabella(), QString());
        QCOMPARE(voci[1].campo(), QStringLiteral("NumDoc"));
    }

    void ordine_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("prima");
        QTest::addColumn<QStringList>("nuovo");
        QTest::addColumn<QString>("dopo");
        QTest::newRow("sostituito")
            << "SELECT a, b FROM t WHERE c = ? ORDER BY a, b DESC" << QStringList{"a", "b DESC"}
            << QStringList{"b", "a"} << "SELECT a, b FROM t WHERE c = ? ORDER BY b, a";
        QTest::newRow("aggiunto") << "SELECT a FROM t" << QStringList{} << QStringList{"a DESC"}
                                  << "SELECT a FROM t ORDER BY a DESC";
        QTest::newRow("order by di una sottoquery ignorato")
            << "SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u ORDER BY x)" << QStringList{} << QStringList{"a"}
            << "SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u ORDER BY x) ORDER BY a";
        QTest::newRow("testo con order by") << "SELECT a FROM t WHERE d = 'ORDER BY z' order by a"
                                            << QStringList{"a"} << QStringList{"d"}
                                            << "SELECT a FROM t WHERE d = 'ORDER BY z' ORDER BY d";
    }
    void ordine()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, prima);
        QFETCH(QStringList, nuovo);
        QFETCH(QString, dopo);
        QCOMPARE(SqlLista::ElencoOrdine(sql), prima);
        QCOMPARE(SqlLista::ConOrdine(sql, nuovo), dopo);
    }

    // Empty values placed as SQLite places them: first going up, last going
    // down; an item that already says where, or a LIMIT after the order,
    // leaves the text alone.
    void nulliComeSqlite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("su e giù") << "SELECT a, b FROM t ORDER BY a, b DESC, c asc"
                                  << "SELECT a, b FROM t ORDER BY a NULLS FIRST, b DESC NULLS LAST, c asc NULLS FIRST";
        QTest::newRow("senza ordine") << "SELECT a FROM t" << "SELECT a FROM t";
        QTest::newRow("già detto") << "SELECT a FROM t ORDER BY a NULLS LAST" << "SELECT a FROM t ORDER BY a NULLS LAST";
        QTest::newRow("limite") << "SELECT a FROM t ORDER BY a LIMIT 5" << "SELECT a FROM t ORDER BY a LIMIT 5";
        QTest::newRow("desc in un testo") << "SELECT a FROM t ORDER BY COALESCE(a, 'x DESC')"
                                          << "SELECT a FROM t ORDER BY COALESCE(a, 'x DESC') NULLS FIRST";
        QTest::newRow("order by di una sottoquery")
            << "SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u ORDER BY x LIMIT 1) ORDER BY a DESC"
            << "SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u ORDER BY x LIMIT 1) ORDER BY a DESC NULLS LAST";
    }
    void nulliComeSqlite()
    {
        QFETCH(QString, sql);
        QFETCH(QString, atteso);
        QCOMPARE(SqlLista::ConNulliComeSqlite(sql), atteso);
    }

    void condizioniUnite()
    {
        CondizioneSql w;
        w.Aggiungi({QStringLiteral("a = ?"), {1}});
        w.Aggiungi({});
        w.Aggiungi({QStringLiteral("b = ?"), {QStringLiteral("x")}});
        QCOMPARE(w.testo, QStringLiteral("a = ? AND b = ?"));
        QCOMPARE(w.valori, (QVariantList{1, QStringLiteral("x")}));
    }
};

QTEST_GUILESS_MAIN(TstQueryLista)
#include "tst_querylista.moc"
