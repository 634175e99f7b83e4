// The due-date schedule: the start of the term, equal and table splits, the
// VAT alone or with the first installment, excluded months, stamps per
// installment and the error list.
#include "DbTotali.h"
#include "Globali.h"
#include "ScadUtil.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Starts at index 1 and skips element 0, because the schedule lists are 1-based. The dates are
// joined with spaces to match the expected strings in the test rows.
QString date(const QList<QDate> &d)
{
    QStringList l;
    for (qsizetype i = 1; i < d.size(); ++i)
        l << d.at(i).toString(QStringLiteral("dd/MM/yyyy"));
    return l.join(u' ');
}

// Same 1-based walk for amounts, written with testo, so "406.67" compares as text.
QString importi(const QList<Decimale> &v)
{
    QStringList l;
    for (qsizetype i = 1; i < v.size(); ++i)
        l << v.at(i).testo();
    return l.join(u' ');
}

// Holds every output of CalcScadenze. The counts start at -1, so a call that never sets them
// cannot pass a comparison with 0.
struct Esito
{
    QList<QDate> scadenze;
    QList<Decimale> rate, bolli;
    int numScad = -1, numErrori = -1;
    QString errori;
    QDate decorrenza;
};

Esito calcola(const QString &pagamento, const QDate &inizio, const char *imponibile, const char *iva,
              const QString &conto = QStringLiteral("3001"), int modoBolli = ScadUtil::SenzaBolli,
              const char *percBolli = "0", const char *passo = "0", const char *minimo = "0")
{
    // The fixed "3" and "30" and the account conto together form the client code; the error text
    // "3-30-9999" shows them joined. By default there are no stamps, and the percentage, step and
    // minimum are zero.
    ScadUtil s;
    Esito e;
    s.CalcScadenze(inizio, Decimale::daTesto(QString::fromLatin1(imponibile)), Decimale::daTesto(QString::fromLatin1(iva)),
                   pagamento, QStringLiteral("3"), QStringLiteral("30"), conto, 2, e.scadenze, e.rate, e.numScad,
                   e.numErrori, e.errori, modoBolli, Decimale::daTesto(QString::fromLatin1(percBolli)), e.bolli,
                   Decimale::daTesto(QString::fromLatin1(passo)), QStringLiteral("A"),
                   Decimale::daTesto(QString::fromLatin1(minimo)), Decimale(), e.decorrenza);
    return e;
}

QDate g(const char *t)
{
    // An invalid text gives an invalid QDate, which would then fail every date comparison.
    return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

class TstScadenze : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // initTestCase runs once before every other slot. The database must be prepared before
        // Esegui inserts the terms. 'D5' and 'd5' differ only in case, so the two can be told
        // apart; 'Z0' has no due dates; 'X13' asks for more periods than the table holds.
        DbTotali::Prepara(dir.filePath(QStringLiteral("scadenze.db")));
        DbTotali::Esegui(QStringLiteral(R"(
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, TrattamIva, GiornoFisso, NumGGMM) VALUES ('F3', 'TR', 3, 'F', 'M', '', 0, 1);
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, TrattamIva, GiornoFisso, NumGGMM) VALUES ('F3U', 'TR', 3, 'F', 'M', 'U', 0, 1);
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, TrattamIva, GiornoFisso, NumGGMM) VALUES ('F3P', 'TR', 3, 'F', 'M', 'p', 0, 1);
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, TrattamIva, GiornoFisso, NumGGMM) VALUES ('F3G10', 'TR', 3, 'F', 'M', '', 10, 1);
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, TrattamIva, GiornoFisso, NumGGMM) VALUES ('S1', 'TR', 1, 'S', 'M', 'U', 0, 1);
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, TrattamIva, GiornoFisso, NumGGMM) VALUES ('D5', 'TR', 1, 'D', 'G', '', 5, 30);
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, TrattamIva, GiornoFisso, NumGGMM) VALUES ('d5', 'TR', 1, '', 'G', '', 0, 10);
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, TrattamIva, GiornoFisso, NumGGMM, Periodo1, Periodo2, Percentuale1, Percentuale2) VALUES ('T2', 'TR', 2, '', 'T', '', 0, 0, 1, 2, 30, 0);
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, TrattamIva, GiornoFisso, NumGGMM, Periodo1, Periodo2) VALUES ('A2', 'TR', 2, '', 'A', '', 0, 0, 30, 30);
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita) VALUES ('Z0', 'RD', 0, 'F', 'M');
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, NumGGMM) VALUES ('X13', 'TR', 13, 'F', 'T', 1);
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, NumGGMM) VALUES ('M24', 'TR', 24, 'F', 'M', 1);
INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad, Decorrenza, Periodicita, NumGGMM) VALUES ('G15', 'TR', 15, '', 'G', 10);
)"));
    }

    void scadenze_data()
    {
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QDate>("inizio");
        QTest::addColumn<QString>("conto");
        QTest::addColumn<QString>("decorrenza");
        QTest::addColumn<QString>("attese");
        QTest::addColumn<QString>("rate");
        // 1000 without VAT and 220 of VAT.
        QTest::newRow("fine mese, IVA ripartita") << "F3" << g("15/01/2021") << "3001" << "31/01/2021"
                                                  << "28/02/2021 31/03/2021 30/04/2021" << "406.67 406.67 406.66";
        // The 220 of VAT is paid alone as the first installment, and the 1000 is then split 500
        // and 500.
        QTest::newRow("IVA come prima rata") << "F3U" << g("15/01/2021") << "3001" << "31/01/2021"
                                             << "28/02/2021 31/03/2021 30/04/2021" << "220 500 500";
        // The 1000 splits into 333.33, 333.33 and 333.34, and the 220 of VAT is added to the
        // first: 553.33.
        QTest::newRow("IVA con la prima rata") << "F3P" << g("15/01/2021") << "3001" << "31/01/2021"
                                               << "28/02/2021 31/03/2021 30/04/2021" << "553.33 333.33 333.34";
        // The start moves from the end of January to the fixed day 10 of February, and each due
        // date falls on day 10.
        QTest::newRow("giorno fisso dopo fine mese") << "F3G10" << g("15/01/2021") << "3001" << "10/02/2021"
                                                     << "10/03/2021 10/04/2021 10/05/2021" << "406.67 406.67 406.66";
        // "U" with one due date counts as "P"; "S": end of the next month.
        QTest::newRow("fine mese successivo") << "S1" << g("15/01/2021") << "3001" << "28/02/2021" << "31/03/2021"
                                              << "1220";
        // The start 03/03 moves forward to day 5, and the single due date comes 30 days later:
        // 05/03 + 30 = 04/04.
        QTest::newRow("giorno fisso nel mese") << "D5" << g("03/03/2021") << "3001" << "05/03/2021" << "04/04/2021"
                                               << "1220";
        // A term whose code differs from another's only in letter case is
        // the one asked for.
        QTest::newRow("codice in altre lettere") << "d5" << g("03/03/2021") << "3001" << "03/03/2021" << "13/03/2021"
                                                 << "1220";
        // On 20/03, day 5 has already passed, so the start is 05/04, and 30 days later is 05/05.
        QTest::newRow("giorno fisso passato") << "D5" << g("20/03/2021") << "3001" << "05/04/2021" << "05/05/2021"
                                              << "1220";
        // A due date in the excluded August moves to 10 September; the next
        // one counts from 31 August.
        QTest::newRow("agosto escluso, giorno 10") << "F3" << g("15/06/2021") << "3002" << "30/06/2021"
                                                   << "31/07/2021 10/09/2021 30/09/2021" << "406.67 406.67 406.66";
        // Without a day the date moves one month and the schedule runs on from it.
        QTest::newRow("agosto escluso, senza giorno") << "F3" << g("15/06/2021") << "3003" << "30/06/2021"
                                                      << "31/07/2021 30/09/2021 31/10/2021" << "406.67 406.67 406.66";
        // Equal shares need no table of periods: more due dates than the
        // table has columns for are computed all the same.
        QTest::newRow("24 rate mensili")
            << "M24" << g("15/01/2021") << "3001" << "31/01/2021"
            << "28/02/2021 31/03/2021 30/04/2021 31/05/2021 30/06/2021 31/07/2021 31/08/2021 30/09/2021 31/10/2021"
               " 30/11/2021 31/12/2021 31/01/2022 28/02/2022 31/03/2022 30/04/2022 31/05/2022 30/06/2022 31/07/2022"
               " 31/08/2022 30/09/2022 31/10/2022 30/11/2022 31/12/2022 31/01/2023"
            << QString(QStringLiteral("50.83 ").repeated(23) + QStringLiteral("50.91"));
        // In 2024 February has 29 days, so 25/02 + 10 = 06/03. Then 14 × 81.33 = 1138.62 and the
        // last installment is 1220 - 1138.62 = 81.38.
        QTest::newRow("15 rate ogni 10 giorni")
            << "G15" << g("25/02/2024") << "3001" << "25/02/2024"
            << "06/03/2024 16/03/2024 26/03/2024 05/04/2024 15/04/2024 25/04/2024 05/05/2024 15/05/2024 25/05/2024"
               " 04/06/2024 14/06/2024 24/06/2024 04/07/2024 14/07/2024 24/07/2024"
            << QString(QStringLiteral("81.33 ").repeated(14) + QStringLiteral("81.38"));
        // With no due dates the whole 1220 is a single installment on the start date itself.
        QTest::newRow("nessuna rata: alla data") << "Z0" << g("15/01/2021") << "3001" << "15/01/2021" << "15/01/2021"
                                                 << "1220";
    }
    void scadenze()
    {
        QFETCH(QString, pagamento);
        QFETCH(QDate, inizio);
        QFETCH(QString, conto);
        QFETCH(QString, decorrenza);
        QFETCH(QString, attese);
        QFETCH(QString, rate);
        const Esito e = calcola(pagamento, inizio, "1000", "220", conto);
        QCOMPARE(e.numErrori, 0);
        QCOMPARE(e.decorrenza.toString(QStringLiteral("dd/MM/yyyy")), decorrenza);
        QCOMPARE(date(e.scadenze), attese);
        QCOMPARE(importi(e.rate), rate);
        // The number of due dates must equal the number of space-separated expected dates, so the
        // count and the lists agree.
        QCOMPARE(e.numScad, int(attese.count(u' ') + 1));
    }

    void tabellaDeiPeriodi()
    {
        // 30 % and an equal share (50) plus what the shares leave (20).
        Esito e = calcola(QStringLiteral("T2"), g("15/01/2021"), "100", "0");
        QCOMPARE(importi(e.rate), QStringLiteral("30 70"));
        QCOMPARE(date(e.scadenze), QStringLiteral("15/02/2021 15/04/2021"));
        e = calcola(QStringLiteral("A2"), g("15/01/2021"), "100", "0");
        // Each period is counted from the previous due date: 15/01 + 30 days = 14/02, then + 30
        // days = 16/03. For T2 the months run the same way: 15/02, then two months on, 15/04.
        QCOMPARE(date(e.scadenze), QStringLiteral("14/02/2021 16/03/2021"));
        QCOMPARE(importi(e.rate), QStringLiteral("50 50"));
    }

    void bolloPerRata()
    {
        // 1.5 % of 100 is 1.50, raised to the minimum 2.00; the installment
        // is returned with its stamp.
        const Esito e = calcola(QStringLiteral("Z0"), g("15/01/2021"), "100", "0", QStringLiteral("3001"),
                                ScadUtil::BolliCalcolati, "1.5", "0.01", "2");
        QCOMPARE(importi(e.bolli), QStringLiteral("2"));
        QCOMPARE(importi(e.rate), QStringLiteral("102"));
        // Three installments of 406.67, 406.67, 406.66: 1 % each, to 0.50 up.
        ScadUtil s;
        Esito t;
        s.CalcScadenze(g("15/01/2021"), Decimale(1000), Decimale(220), QStringLiteral("F3"), QStringLiteral("3"),
                       QStringLiteral("30"), QStringLiteral("3001"), 2, t.scadenze, t.rate, t.numScad, t.numErrori,
                       t.errori, ScadUtil::BolliCalcolati, Decimale(1), t.bolli, Decimale::daTesto(QStringLiteral("0.5")),
                       QStringLiteral("S"), Decimale(), Decimale(), t.decorrenza);
        QCOMPARE(importi(t.bolli), QStringLiteral("4.5 4.5 4.5"));
        QCOMPARE(importi(t.rate), QStringLiteral("411.17 411.17 411.16"));
    }

    void bolliDati()
    {
        // Given stamps come off the amount first and are added back per rate.
        ScadUtil s;
        Esito e;
        // Element 0 is a placeholder, since the stamps are 1-based. The 6 of stamps leave 1000,
        // which splits into 333.33, 333.33 and 333.34, and each then gets its 2 back.
        e.bolli = {Decimale(), Decimale(2), Decimale(2), Decimale(2)};
        s.CalcScadenze(g("15/01/2021"), Decimale(1006), Decimale(0), QStringLiteral("F3"), QStringLiteral("3"),
                       QStringLiteral("30"), QStringLiteral("3001"), 2, e.scadenze, e.rate, e.numScad, e.numErrori,
                       e.errori, ScadUtil::BolliDati, Decimale(), e.bolli, Decimale(), QStringLiteral("A"), Decimale(),
                       Decimale(), e.decorrenza);
        QCOMPARE(importi(e.rate), QStringLiteral("335.33 335.33 335.34"));
    }

    void senzaPagamentoOCliente()
    {
        // An empty payment code gives no due dates and no error, and so does an unknown code such
        // as "NONC".
        Esito e = calcola(QString(), g("15/01/2021"), "1000", "220");
        QCOMPARE(e.numScad, 0);
        QCOMPARE(e.numErrori, 0);
        e = calcola(QStringLiteral("NONC"), g("15/01/2021"), "1000", "220");
        QCOMPARE(e.numErrori, 0);
        // A known term with an absent client is counted as one error, with the message text and
        // its trailing CRLF.
        e = calcola(QStringLiteral("F3"), g("15/01/2021"), "1000", "220", QStringLiteral("9999"));
        QCOMPARE(e.numErrori, 1);
        QCOMPARE(e.errori, QStringLiteral("Errore n°0 : Manca il cliente con codice :3-30-9999 in Calcolo scadenze\r\n"));
        // A term with more due dates than its table holds fails and says so.
        e = calcola(QStringLiteral("X13"), g("15/01/2021"), "1000", "220");
        QCOMPARE(e.numErrori, 1);
        QVERIFY(e.errori.contains(QStringLiteral("Periodo13")));
    }

    // As the cases show, a zero bound is ignored. A value under the first bound is raised to it
    // (0.5 to 1), and a value over the second is cut to it (12 to 10).
    void limitaImporto()
    {
        QCOMPARE(ScadUtil::LimitaImporto(Decimale(0), Decimale(0), Decimale(5)).testo(), QStringLiteral("5"));
        QCOMPARE(ScadUtil::LimitaImporto(Decimale(1), Decimale(0), Decimale::daTesto(QStringLiteral("0.5"))).testo(),
                 QStringLiteral("1"));
        QCOMPARE(ScadUtil::LimitaImporto(Decimale(1), Decimale(10), Decimale(12)).testo(), QStringLiteral("10"));
        QCOMPARE(ScadUtil::LimitaImporto(Decimale(0), Decimale(10), Decimale(12)).testo(), QStringLiteral("10"));
    }

    void elencoErrori()
    {
        ScadUtil s;
        // After 30 messages the text ends in a row of dots and stops growing; the 32nd call leaves
        // it unchanged, while oiNumErrori still counts every call.
        for (int i = 0; i < 31; ++i)
            s.AccodaErrScad(5, QStringLiteral("x"));
        QCOMPARE(s.osErrori.count(QStringLiteral("Errore n°5")), 30);
        QVERIFY(s.osErrori.endsWith(QStringLiteral("..............")));
        const QString prima = s.osErrori;
        s.AccodaErrScad(5, QStringLiteral("x"));
        QCOMPARE(s.osErrori, prima);
        QCOMPARE(s.oiNumErrori, 32);
    }
};

QTEST_MAIN(TstScadenze)
#include "tst_scadenze.moc"
