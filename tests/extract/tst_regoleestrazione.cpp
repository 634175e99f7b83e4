// The rules by which a source document is read: refunds, the traceability
// of its payment, its document type, the VAT-inclusive amounts; and the
// source query's date conditions.
#include "ParametriEstrazione.h"
#include "RegoleEstrazione.h"
#include "SqlEstrazione.h"

#include <QDate>
#include <QtTest>

class TstRegoleEstrazione : public QObject
{
    Q_OBJECT

private slots:
    void rimborso_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("causale");
        QTest::addColumn<QString>("notaVar");
        QTest::addColumn<QString>("segno");
        QTest::addColumn<bool>("atteso");
        QTest::newRow("nota di credito") << false << "NC" << "S" << "+" << true;
        QTest::newRow("nota variazione negativa") << false << "NV" << "t" << "-" << true;
        QTest::newRow("nota variazione positiva") << false << "NV" << "T" << "+" << false;
        QTest::newRow("senza causale, negativo") << false << "" << "" << "-" << true;
        QTest::newRow("causale di spazi, negativo") << false << "  " << "N" << "-" << true;
        QTest::newRow("senza causale, positivo") << false << "" << "" << "+" << false;
        QTest::newRow("fattura negativa") << false << "FV" << "N" << "-" << false;
        QTest::newRow("prima nota, nota di credito") << true << "NC" << "s" << "" << true;
        QTest::newRow("prima nota, senza causale") << true << "" << "" << "-" << false;
        QTest::newRow("prima nota, variazione") << true << "NV" << "T" << "-" << false;
    }
    void rimborso()
    {
        QFETCH(bool, primaNota);
        QFETCH(QString, causale);
        QFETCH(QString, notaVar);
        QFETCH(QString, segno);
        QFETCH(bool, atteso);
        QCOMPARE(ERimborso(primaNota, causale, notaVar, segno), atteso);
    }

    void tracciabilita_data()
    {
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("dal tipo") << "T" << "S" << "S";
        QTest::newRow("dal tipo, minuscolo") << "t" << "N" << "N";
        QTest::newRow("proprio") << "S" << "N" << "S";
        QTest::newRow("proprio no") << "N" << "S" << "N";
        QTest::newRow("nessun pagamento") << "" << "" << "";
    }
    void tracciabilita()
    {
        QFETCH(QString, pagamento);
        QFETCH(QString, tipo);
        QFETCH(QString, atteso);
        QCOMPARE(TracciabilitaPagamento(pagamento, tipo), atteso);
    }

    void tipoDocumento_data()
    {
        QTest::addColumn<QString>("causale");
        QTest::addColumn<QString>("elenco");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("nell'elenco") << "CD" << ",AB,CD," << "D";
        QTest::newRow("minuscolo") << "cd" << ",AB,CD," << "D";
        QTest::newRow("parte di un codice") << "B" << ",AB,CD," << "F";
        QTest::newRow("dopo uno spazio") << "CD" << ",AB, CD," << "F";
        QTest::newRow("senza causale") << "" << ",AB,,CD," << "F";
        QTest::newRow("elenco vuoto") << "AB" << "" << "F";
    }
    void tipoDocumento()
    {
        QFETCH(QString, causale);
        QFETCH(QString, elenco);
        QFETCH(QString, atteso);
        QCOMPARE(TipoDocumentoCausale(causale, elenco), atteso);
    }

    // Only taxable kinds are grossed up; the amount is rounded to cents
    // before its VAT is added.
    void ivato_data()
    {
        QTest::addColumn<QVariant>("tipoIva");
        QTest::addColumn<bool>("imponibile");
        QTest::addColumn<QString>("importo");
        QTest::addColumn<QString>("aliquota");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("22%") << QVariant("1") << true << "10" << "22" << "12.2000";
        QTest::newRow("arrotondato prima") << QVariant("0") << true << "0.705" << "22" << "0.8700";
        QTest::newRow("aliquota zero") << QVariant("1") << true << "3.333" << "0" << "3.3330";
        QTest::newRow("esente") << QVariant("3") << false << "" << "" << "";
        QTest::newRow("senza codice") << QVariant() << false << "" << "" << "";
    }
    void ivato()
    {
        QFETCH(QVariant, tipoIva);
        QFETCH(bool, imponibile);
        QFETCH(QString, importo);
        QFETCH(QString, aliquota);
        QFETCH(QString, atteso);
        QCOMPARE(IvaImponibile(tipoIva), imponibile);
        if (imponibile)
            QCOMPARE(ImportoIvato(Importo::daTesto(importo), Decimale::daTesto(aliquota)).testo(), atteso);
    }

    // The year is a range of dates; the operator's dates add bounds of their
    // own, only those given, the last day up to the day after it.
    void dateDellaSorgente_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("limiti");
        QTest::addColumn<bool>("sqlite");
        QTest::newRow("fatture, nessuna data") << false << "" << "" << 0 << true;
        QTest::newRow("fatture, solo fino a") << false << "" << "31/03/2024" << 1 << true;
        QTest::newRow("fatture su PostgreSQL") << false << "01/01/2024" << "" << 1 << false;
        QTest::newRow("prima nota, entrambe") << true << "01/01/2024" << "31/03/2024" << 2 << true;
    }
    void dateDellaSorgente()
    {
        QFETCH(bool, primaNota);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(int, limiti);
        QFETCH(bool, sqlite);
        // The values as the checks give them: a null date for an empty box.
        const auto giorno = [](const QString &testo) { return QDate::fromString(testo, QStringLiteral("dd/MM/yyyy")); };
        const ValoriEstrazione valori{2024, giorno(da), giorno(a)};
        const IstruzioneSql s = PrepSql(valori, primaNota, sqlite ? Dialetto::SQLite : Dialetto::PostgreSQL);
        const QString data = primaNota ? QStringLiteral("MovPnTes.DataProt") : QStringLiteral("FatTest.DataDoc");
        // SQLite is kept off the invoices' date index, which would make it
        // sort the year's rows; PostgreSQL knows no "+" before a date.
        QCOMPARE(s.sql.contains(u'+' + data), sqlite && !primaNota);
        // On SQLite a date written day first is compared in ISO order.
        const QString confronto = sqlite ? QStringLiteral(" END)") : data;
        QCOMPARE(int(s.sql.count(confronto + QStringLiteral(" >= ?"))), 1 + (da.isEmpty() ? 0 : 1));
        // The year's end and the last day, each as the day after it.
        QCOMPARE(int(s.sql.count(confronto + QStringLiteral(" < ?"))), 1 + (a.isEmpty() ? 0 : 1));
        QCOMPARE(s.valori.contains(QVariant(giorno(a).addDays(1))), !a.isEmpty());
        QCOMPARE(int(s.sql.count(u'?')), int(s.valori.size()));
        QVERIFY(s.valori.contains(QVariant(QDate(2024, 1, 1))));
        QVERIFY(s.valori.contains(QVariant(QDate(2025, 1, 1))));
        int date = 0;
        for (const QVariant &v : s.valori)
            date += v.metaType().id() == QMetaType::QDate;
        QCOMPARE(date, 2 + limiti);
        // Nothing from the operator is pasted into the statement.
        QVERIFY(!s.sql.contains(QStringLiteral("2024")));
    }
};

QTEST_MAIN(TstRegoleEstrazione)
#include "tst_regoleestrazione.moc"
