// Fixed-point amounts: parsing, Currency rounding, arithmetic and overflow.
#include "ErroreVb.h"
#include "Importo.h"

#include <QtTest>

class TstImporto : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the text, whether daTesto must accept it, and the four-decimal text of the
    // result; a refused text must leave the amount at zero, so every failing row expects "0.0000".
    void parsing_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("virgola") << "12,50" << true << "12.5000";
        QTest::newRow("punto") << "12.5" << true << "12.5000";
        // With both separators present, the later one is the decimal mark, whichever it is:
        // "1.234,56" and "1,234.56" both read as 1234.56.
        QTest::newRow("migliaia italiane") << "1.234,56" << true << "1234.5600";
        QTest::newRow("migliaia inglesi") << "1,234.56" << true << "1234.5600";
        QTest::newRow("negativo") << "-0,0001" << true << "-0.0001";
        QTest::newRow("segno +") << "+7" << true << "7.0000";
        // A text with a half at the fifth decimal is rounded up here, 0.00005 to 0.0001, whereas
        // Importo::da on a Decimale rounds 1.00005 down to the even 1.0000.
        QTest::newRow("quinta cifra pari") << "0,00005" << true << "0.0001";
        QTest::newRow("lettere") << "12a" << false << "0.0000";
        QTest::newRow("due virgole") << "1,2,3" << false << "0.0000";
        QTest::newRow("vuoto") << "" << false << "0.0000";
        QTest::newRow("spazi attorno e dopo il segno") << " - 3,5 " << true << "-3.5000";
        QTest::newRow("solo decimali") << ",25" << true << "0.2500";
        QTest::newRow("virgola finale") << "7," << true << "7.0000";
        QTest::newRow("solo separatore") << "." << false << "0.0000";
        QTest::newRow("solo segno") << "-" << false << "0.0000";
        // One separator repeated marks thousands, so the lone comma after them is the decimal
        // mark; the next row shows that a separator repeated after a different one is refused.
        QTest::newRow("migliaia ripetute") << "1.234.567,8" << true << "1234567.8000";
        QTest::newRow("separatore ripetuto dopo le migliaia") << "1,2.3.4" << false << "0.0000";
        QTest::newRow("segno in mezzo") << "1-2" << false << "0.0000";
        // Digits outside ASCII, given here as escapes, are read by their digit value: the expected
        // amount is 12.5.
        QTest::newRow("cifre arabe") << QStringLiteral("\u0661\u0662,\u0665") << true << "12.5000";
        QTest::newRow("oltre 36 cifre") << QString(37, u'9') << false << "0.0000";
        // Thirty-five integer digits fail too, so the limit applies to the value with its four
        // decimals added, not to the count of digits written.
        QTest::newRow("oltre la capacità con i decimali") << QString(35, u'9') << false << "0.0000";
    }
    void parsing()
    {
        QFETCH(QString, testo);
        QFETCH(bool, ok);
        QFETCH(QString, atteso);
        // The flag starts false, so a row expected to succeed passes only if daTesto sets it.
        bool buono = false;
        const Importo i = Importo::daTesto(testo, &buono);
        QCOMPARE(buono, ok);
        QCOMPARE(i.testo(), atteso);
    }

    // Without a flag pointer, a text that is no number is not turned into zero: daTesto throws
    // ErroreVb with number 13.
    void testoNonValidoSenzaOkEErrore13()
    {
        try {
            Importo::daTesto(QStringLiteral("abc"));
            QFAIL("nessun errore");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 13L);
        }
    }

    // Currency keeps four decimals and rounds halves to even, as the suite.
    void daDecimaleArrotondaAlPari_data()
    {
        QTest::addColumn<QString>("decimale");
        QTest::addColumn<QString>("atteso");
        // At four decimals, 1.00005 is a half whose fourth digit is even (0), so it stays 1.0000;
        // 1.00015 has an odd one (1) and goes to the even 1.0002.
        QTest::newRow("mezzo verso pari giu") << "1.00005" << "1.0000";
        QTest::newRow("mezzo verso pari su") << "1.00015" << "1.0002";
        // Anything past the half, even by one digit further on, rounds up whatever the parity.
        QTest::newRow("sopra la meta") << "1.000051" << "1.0001";
        // Negative halves mirror the positive ones: -2.00015 goes to the even -2.0002.
        QTest::newRow("negativo") << "-2.00015" << "-2.0002";
    }
    void daDecimaleArrotondaAlPari()
    {
        QFETCH(QString, decimale);
        QFETCH(QString, atteso);
        QCOMPARE(Importo::da(Decimale::daTesto(decimale)).testo(), atteso);
    }

    void aritmetica()
    {
        const Importo a = Importo::daTesto(QStringLiteral("10,10"));
        const Importo b = Importo::daTesto(QStringLiteral("0,05"));
        // testo(n) writes n decimals: 10.10 + 0.05 is 10.15, written with two.
        QCOMPARE((a + b).testo(2), QStringLiteral("10.15"));
        QCOMPARE((a - b).testo(2), QStringLiteral("10.05"));
        // The product of two amounts stays at four decimals: 10.10 × 0.05 = 0.505, written 0.5050.
        QCOMPARE((a * b).testo(), QStringLiteral("0.5050"));
        QCOMPARE((a * 3).testo(2), QStringLiteral("30.30"));
        QVERIFY(b < a);
        QCOMPARE((-a).testo(1), QStringLiteral("-10.1"));
        // 0.1 + 0.2 is exact here, unlike in a double.
        QCOMPARE(Importo::daTesto(QStringLiteral("0,1")) + Importo::daTesto(QStringLiteral("0,2")),
                 Importo::daTesto(QStringLiteral("0,3")));
    }

    // Decimale division keeps ten decimals and rounds the last one: 1/3 gives 0.3333333333 and 2/3
    // ends in 7. testo() with no count drops trailing zeros, so 100 × 22 / 100 reads "22".
    void decimale()
    {
        const Decimale imp = Decimale::daTesto(QStringLiteral("100"));
        const Decimale aliquota = Decimale::daTesto(QStringLiteral("22"));
        QCOMPARE((imp * aliquota / Decimale(100)).testo(), QStringLiteral("22"));
        QCOMPARE((Decimale(1) / Decimale(3)).testo(), QStringLiteral("0.3333333333"));
        QCOMPARE((Decimale(2) / Decimale(3)).testo(), QStringLiteral("0.6666666667"));
        // daDouble writes small and large doubles without an exponent: 1e-8 as 0.00000001, and
        // 1e20 in full.
        QCOMPARE(Decimale::daDouble(0.1).testo(), QStringLiteral("0.1"));
        QCOMPARE(Decimale::daDouble(1e-8).testo(), QStringLiteral("0.00000001"));
        QCOMPARE(Decimale::daDouble(-2.5e-7).testo(), QStringLiteral("-0.00000025"));
        QCOMPARE(Decimale::daDouble(1e20).testo(), QStringLiteral("100000000000000000000"));
        QCOMPARE(Decimale::daVariant(QVariant(QStringLiteral("12.5000"))).testo(), QStringLiteral("12.5"));
        // A null variant, and further down a text of blanks only, read as zero, while daVariant
        // trims the blanks around a number.
        QCOMPARE(Decimale::daVariant(QVariant()).testo(), QStringLiteral("0"));
        // intero() truncates toward zero: -7.9 gives -7, not -8.
        QCOMPARE(Decimale::daTesto(QStringLiteral("-7,9")).intero(), -7LL);
        QCOMPARE(Decimale::daVariant(QVariant(QStringLiteral("  "))).testo(), QStringLiteral("0"));
        QCOMPARE(Decimale::daVariant(QVariant(QStringLiteral(" 3,25 "))).testo(), QStringLiteral("3.25"));
    }

    // A double is taken at its fifteen significant digits, written out with
    // no exponent and read back: the value of each case is the one that
    // text gives, and the one written here.
    void daDouble_data()
    {
        QTest::addColumn<double>("valore");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("centesimi") << 1234.56 << "1234.56";
        QTest::newRow("prodotto inesatto") << 3.1 * 3 << "9.3";
        QTest::newRow("terzo") << 1.0 / 3 << "0.3333333333";
        QTest::newRow("due terzi negativo") << -2.0 / 3 << "-0.6666666667";
        // From 1e-4 up, the 'g' form has no exponent: all fourteen decimals are read, and the
        // tenth rounds up on the 8905 that follows it.
        QTest::newRow("undicesimo decimale a metà") << 0.00012345678905 << "0.0001234568";
        // Just below 1e-4 the 'g' form takes an exponent, and eleven fixed decimals round the
        // value up to 0.00010000000.
        QTest::newRow("sotto la soglia del testo fisso") << 9.99999999999999e-5 << "0.0001";
        QTest::newRow("soglia del testo fisso") << 1e-4 << "0.0001";
        QTest::newRow("con esponente") << 1.5e-9 << "0.0000000015";
        QTest::newRow("più piccolo del decimo decimale") << 4e-11 << "0";
        // 2^49 + 0.5 has sixteen significant digits, the last a five: the
        // fifteenth is rounded up.
        QTest::newRow("metà esatta") << 562949953421312.5 << "562949953421313";
        QTest::newRow("quindici cifre intere") << 999999999999999.0 << "999999999999999";
        // At fifteen digits this double is written 1e+15, so the fixed form with no decimals gives
        // the sixteen-digit 1000000000000000.
        QTest::newRow("arrotondato a 10^15") << 999999999999999.9 << "1000000000000000";
        // Once the exponent form is replaced, every integer digit of the double is kept:
        // 4503599627370497 is written in full, not cut to fifteen digits.
        QTest::newRow("oltre 2^52") << 4503599627370497.0 << "4503599627370497";
        // Around the values of at most two decimals (amounts, rates).
        QTest::newRow("mezzo centesimo") << 0.005 << "0.005";
        QTest::newRow("centesimi negativi") << -17.35 << "-17.35";
        QTest::newRow("un bit oltre i centesimi") << std::nextafter(12.5, 13.0) << "12.5";
        QTest::newRow("millesimi") << 0.125 << "0.125";
        QTest::newRow("centesimi sotto 10^13") << 9999999999999.99 << "9999999999999.99";
        // Here the fifteen significant digits end at the units (10000000000000), so the cent is
        // lost.
        QTest::newRow("centesimi oltre 10^13") << 10000000000000.01 << "10000000000000";
        QTest::newRow("zero negativo") << -0.0 << "0";
        QTest::newRow("più piccolo dei double") << 5e-324 << "0";
    }
    // The reference text comes from the double itself: fifteen significant digits, or, where that
    // form has an exponent, fixed notation with eleven decimals below 1 and none from 1 up.
    // daDouble must match both Decimale::daTesto of that text and the row's literal.
    void daDouble()
    {
        QFETCH(double, valore);
        QFETCH(QString, atteso);
        QString testo = QString::number(valore, 'g', 15);
        // For 1.5e-9 the 'g' form is "1.5e-09", so 'f' with eleven decimals gives "0.00000000150",
        // which reads as 0.0000000015; for 4e-11 it gives "0.00000000004", which rounds to 0 at
        // ten decimals.
        if (testo.contains(u'e'))
            testo = QString::number(valore, 'f', std::fabs(valore) < 1 ? 11 : 0);
        QCOMPARE(Decimale::daDouble(valore).testo(), Decimale::daTesto(testo).testo());
        QCOMPARE(Decimale::daDouble(valore).testo(), atteso);
    }

    // Fixed decimals, halves away from zero, no sign on a zero.
    void decimaleConDecimali_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("decimali");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("completa") << "12.5" << 2 << "12.50";
        QTest::newRow("mezzo in su") << "2.005" << 2 << "2.01";
        QTest::newRow("mezzo negativo") << "-2.005" << 2 << "-2.01";
        QTest::newRow("zero negativo") << "-0.004" << 2 << "0.00";
        QTest::newRow("intero") << "7" << 0 << "7";
        QTest::newRow("arrotonda all'intero") << "7.5" << 0 << "8";
        QTest::newRow("dieci decimali") << "0.0000000001" << 10 << "0.0000000001";
        // The first dropped digit is a 5, so the value rounds away from zero: .25 becomes .3 at
        // one decimal.
        QTest::newRow("grande") << "123456789012345678.25" << 1 << "123456789012345678.3";
        // Whole parts past 64 bits.
        QTest::newRow("oltre 64 bit") << "12345678901234567890123.45" << 2 << "12345678901234567890123.45";
        // 18446744073709551616 is 2^64; its half rounds away from zero, to ...617.
        QTest::newRow("oltre 64 bit, arrotondato") << "-18446744073709551616.5" << 0 << "-18446744073709551617";
    }
    void decimaleConDecimali()
    {
        QFETCH(QString, numero);
        QFETCH(int, decimali);
        QFETCH(QString, atteso);
        QCOMPARE(Decimale::daTesto(numero).testo(decimali), atteso);
    }

    // A number past what a Decimale holds is never read as another one: a
    // text is no number, a double an overflow.
    void decimaleOltreLaCapacita_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("ok");
        QTest::newRow("28 cifre") << QString(28, u'9') << true;
        QTest::newRow("29 cifre") << QString(29, u'9') << false;
        QTest::newRow("31 cifre") << QStringLiteral("1") + QString(30, u'0') << false;
        QTest::newRow("negativo di 31 cifre") << QStringLiteral("-1") + QString(30, u'0') << false;
    }
    // buono starts at the opposite of the expected flag, so the row passes only if daTesto writes
    // it either way. Twenty-eight nines fit and come back as written; one more digit is refused
    // and leaves 0.
    void decimaleOltreLaCapacita()
    {
        QFETCH(QString, testo);
        QFETCH(bool, ok);
        bool buono = !ok;
        const Decimale d = Decimale::daTesto(testo, &buono);
        QCOMPARE(buono, ok);
        QCOMPARE(d.testo(), ok ? testo : QStringLiteral("0"));
        // A double past the capacity, passed through daVariant, throws ErroreVb 6 instead of being
        // read as another number; 1e28 already has twenty-nine digits.
        for (const double valore : {1e28, -1e30, 1e300}) {
            try {
                (void)Decimale::daVariant(QVariant(valore));
                QFAIL(qPrintable(QString::number(valore)));
            } catch (const ErroreVb &e) {
                QCOMPARE(e.numero(), 6L);
            }
        }
    }

    // A product or a quotient whose working value exceeds 128 bits is still
    // exact to ten decimals, or error 6 when the result itself does not fit.
    void oltre128Bit_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QChar>("operazione");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("atteso");
        const QString e20 = QStringLiteral("100000000000000000000");
        QTest::newRow("mezzo per 10^20") << "0.5" << QChar(u'*') << e20 << "50000000000000000000";
        QTest::newRow("negativo per 10^20") << "-0.5" << QChar(u'*') << e20 << "-50000000000000000000";
        QTest::newRow("decimali per 10^19") << "12345.6789" << QChar(u'*') << "10000000000000000000"
                                            << "123456789000000000000000";
        QTest::newRow("mezzo decimo decimale") << "-0.0000000001" << QChar(u'*') << "15000000000000000000"
                                               << "-1500000000";
        // 10^11 × 10^18 = 10^29 has thirty digits, more than the twenty-eight that fit, so the row
        // expects error 6.
        QTest::newRow("prodotto oltre la capacità") << "100000000000" << QChar(u'*') << "1000000000000000000"
                                                    << "errore";
        QTest::newRow("quoziente di due 10^21") << "2000000000000000000000" << QChar(u'/')
                                                << "3000000000000000000000" << "0.6666666667";
        QTest::newRow("quoziente di due 10^24 negativo") << "-5000000000000000000000000" << QChar(u'/')
                                                         << "7000000000000000000000000" << "-0.7142857143";
        QTest::newRow("divisore negativo") << "10000000000000000000000000" << QChar(u'/')
                                           << "-30000000000000000000000000" << "-0.3333333333";
        // Twenty-eight nines divided by twenty-seven nines and an 8 is 1 plus about 10^-28, which
        // rounds to 1 at ten decimals.
        QTest::newRow("quasi uno") << QString(28, u'9') << QChar(u'/') << QString(27, u'9') + u'8' << "1";
    }
    // The word "errore" in the expected column marks the rows that must throw 6; a throw with any
    // other number, or on a row with a numeric expectation, fails the comparisons in the catch.
    void oltre128Bit()
    {
        QFETCH(QString, a);
        QFETCH(QChar, operazione);
        QFETCH(QString, b);
        QFETCH(QString, atteso);
        const Decimale x = Decimale::daTesto(a);
        const Decimale y = Decimale::daTesto(b);
        try {
            const Decimale r = operazione == u'*' ? x * y : x / y;
            QCOMPARE(r.testo(), atteso);
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 6L);
            QCOMPARE(QStringLiteral("errore"), atteso);
        }
    }

    // Dividing by a zero Decimale throws 11; adding Importo(1) to the largest raw value throws 6
    // instead of wrapping around.
    void erroriAritmetici()
    {
        try {
            (void)(Decimale(1) / Decimale(0));
            QFAIL("nessun errore");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 11L);
        }
        try {
            (void)(Importo::daRaw(std::numeric_limits<std::int64_t>::max()) + Importo(1));
            QFAIL("nessun errore");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 6L);
        }
    }
};

// QTEST_APPLESS_MAIN runs the slots without an application object, since these tests create no
// widgets.
QTEST_APPLESS_MAIN(TstImporto)
#include "tst_importo.moc"
