// The discount and VAT arithmetic of the footer: discount chains, VAT, gross
// and net amounts, discounted values, withholding rates.
#include "Globali.h"
#include "NordaUtil.h"

#include <QtTest>

namespace {

Decimale n(const char *testo)
{
    return Decimale::daTesto(QString::fromLatin1(testo));
}

} // namespace

class TstAritmetica : public QObject
{
    Q_OBJECT

private slots:
    void init() { gsArrotIvaEuro = QStringLiteral("A"); }

    void verStringaSconti_data()
    {
        QTest::addColumn<QString>("sconti");
        QTest::addColumn<bool>("valida");
        QTest::newRow("10+5") << "10+5" << true;
        QTest::newRow("spazi attorno al segno") << "10 + 5" << true;
        QTest::newRow("virgola") << "10,5+3" << true;
        QTest::newRow("maggiorazione iniziale") << "-10" << true;
        QTest::newRow("segno finale") << "10+" << true;
        QTest::newRow("vuota") << "" << true;
        QTest::newRow("doppio piu") << "10++5" << false;
        QTest::newRow("piu meno con spazio") << "10 +-5" << false;
        QTest::newRow("punto") << "10.5" << false;
        QTest::newRow("percento") << "10%" << false;
        QTest::newRow("lettera") << "10a" << false;
        QTest::newRow("punto interrogativo") << "?" << false;
        QTest::newRow("asterisco") << "10*2" << false;
    }
    void verStringaSconti()
    {
        QFETCH(QString, sconti);
        QFETCH(bool, valida);
        QCOMPARE(VerStringaSconti(sconti), valida);
    }

    void calcScontoEquiv_data()
    {
        QTest::addColumn<QString>("sconti");
        QTest::addColumn<int>("decimali");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<bool>("errore");
        QTest::newRow("10+5") << "10+5" << 6 << "14.5" << false;
        QTest::newRow("50+50") << "50+50" << 6 << "75" << false;
        QTest::newRow("10-5 maggiora") << "10-5" << 6 << "5.5" << false;
        QTest::newRow("-10") << "-10" << 6 << "-10" << false;
        QTest::newRow("10+") << "10+" << 6 << "10" << false;
        QTest::newRow("10-5+3") << "10-5+3" << 6 << "8.335" << false;
        QTest::newRow("spazi") << " 10 + 5 " << 6 << "14.5" << false;
        QTest::newRow("virgola decimale") << "7,5" << 6 << "7.5" << false;
        QTest::newRow("solo spazi") << "   " << 6 << "0" << false;
        QTest::newRow("malformata") << "10++5" << 6 << "0" << true;
        QTest::newRow("parte non numerica") << "1,2,3" << 6 << "0" << true;
        // 100 - 66.6667 × 66.6667 / 100, all its decimals; a third step of 1 %
        // gives 55.99995600 before the rounding to six decimals.
        QTest::newRow("non arrotondato") << "33,3333+33,3333" << -999 << "55.5555111111" << false;
        QTest::newRow("arrotondato a 6") << "33,3333+33,3333+1" << 6 << "55.999956" << false;
    }
    void calcScontoEquiv()
    {
        QFETCH(QString, sconti);
        QFETCH(int, decimali);
        QFETCH(QString, atteso);
        QFETCH(bool, errore);
        bool err = !errore;
        QCOMPARE(CalcScontoEquiv(sconti, &err, Decimale(), decimali).testo(), atteso);
        QCOMPARE(err, errore);
    }

    void calcScontoEquivPartenza()
    {
        // The chain applies after the starting percentage; a bad chain keeps it.
        QCOMPARE(CalcScontoEquiv(QStringLiteral("10"), nullptr, Decimale(50), 6).testo(), QStringLiteral("55"));
        QCOMPARE(CalcScontoEquiv(QStringLiteral("x"), nullptr, Decimale(50), 6).testo(), QStringLiteral("50"));
    }

    void calcImposta_data()
    {
        QTest::addColumn<QString>("arrotIvaEuro");
        QTest::addColumn<QString>("imponibile");
        QTest::addColumn<QString>("aliquota");
        QTest::addColumn<int>("decimali");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("al piu vicino") << "A" << "10.01" << "22" << 2 << "2.2";      // 2.2022
        QTest::newRow("mezzo centesimo") << "A" << "0.25" << "22" << 2 << "0.06";   // 0.055
        QTest::newRow("negativo al piu vicino") << "A" << "-0.25" << "22" << 2 << "-0.06";
        QTest::newRow("S per eccesso") << "s" << "10.01" << "22" << 2 << "2.21";
        QTest::newRow("S negativo per difetto") << "s" << "-10.01" << "22" << 2 << "-2.21";
        QTest::newRow("0 decimali per eccesso") << "A" << "1001" << "22" << 0 << "221"; // 220.22
        QTest::newRow("aliquota 0") << "A" << "123.45" << "0" << 2 << "0";
        QTest::newRow("aliquota decimale") << "A" << "100" << "5.5" << 2 << "5.5";
    }
    void calcImposta()
    {
        QFETCH(QString, arrotIvaEuro);
        QFETCH(QString, imponibile);
        QFETCH(QString, aliquota);
        QFETCH(int, decimali);
        QFETCH(QString, atteso);
        gsArrotIvaEuro = arrotIvaEuro;
        QCOMPARE(CalcImposta(Decimale::daTesto(imponibile), Decimale::daTesto(aliquota), decimali).testo(), atteso);
    }

    void calcIvato()
    {
        // The amount is rounded first, then its VAT added.
        QCOMPARE(CalcIvato(n("100.004"), Decimale(22), 2, QStringLiteral("A")).testo(), QStringLiteral("122"));
        QCOMPARE(CalcIvato(n("10.005"), Decimale(10), 2, QStringLiteral("A")).testo(), QStringLiteral("11.01"));
        QCOMPARE(CalcIvato(n("10.005"), Decimale(10), 2, QStringLiteral("T")).testo(), QStringLiteral("11"));
        // Rate 0: the amount with all its decimals.
        QCOMPARE(CalcIvato(n("100.0049"), Decimale(), 2, QStringLiteral("A")).testo(), QStringLiteral("100.0049"));
    }

    void scorporaIva_data()
    {
        QTest::addColumn<QString>("arrotIvaEuro");
        QTest::addColumn<QString>("lordo");
        QTest::addColumn<QString>("aliquota");
        QTest::addColumn<int>("decimali");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("122 a 22") << "A" << "122" << "22" << 2 << "100";
        // 0.2951 rounds to 0.30, whose VAT 0.07 would make 0.37: truncated.
        QTest::newRow("0.36 troncato") << "A" << "0.36" << "22" << 2 << "0.29";
        QTest::newRow("0.36 con S") << "S" << "0.36" << "22" << 2 << "0.29";
        // 12.2 / 1.1 = 11.0909: to the nearest 11.09, plus 1.11 = 12.20, not above.
        QTest::newRow("al piu vicino") << "A" << "12.2" << "10" << 2 << "11.09";
        QTest::newRow("arrotonda su") << "A" << "10.99" << "22" << 2 << "9.01";    // 9.0082
        QTest::newRow("S tronca") << "S" << "10.99" << "22" << 2 << "9";
        QTest::newRow("aliquota 0") << "A" << "0.3333" << "0" << 2 << "0.3333";
        QTest::newRow("0 decimali tronca") << "A" << "1221" << "22" << 0 << "1000"; // 1000.8
    }
    void scorporaIva()
    {
        QFETCH(QString, arrotIvaEuro);
        QFETCH(QString, lordo);
        QFETCH(QString, aliquota);
        QFETCH(int, decimali);
        QFETCH(QString, atteso);
        gsArrotIvaEuro = arrotIvaEuro;
        QCOMPARE(ScorporaIva(Decimale::daTesto(lordo), Decimale::daTesto(aliquota), decimali).testo(), atteso);
    }

    void applicaSconto()
    {
        QCOMPARE(ApplicaSconto(Decimale(100), Decimale(10), 2, true).testo(), QStringLiteral("90"));
        QCOMPARE(ApplicaSconto(Decimale(100), n("33.333"), 2, false).testo(), QStringLiteral("66.667"));
        QCOMPARE(ApplicaSconto(Decimale(100), n("33.333"), 0, false).testo(), QStringLiteral("66.667"));
        QCOMPARE(ApplicaSconto(n("10.03"), Decimale(5), 2, true).testo(), QStringLiteral("9.53")); // 9.5285
        QCOMPARE(ApplicaSconto(Decimale(100), Decimale(-5), 2, true).testo(), QStringLiteral("105"));
        QCOMPARE(ApplicaScontoVar(Decimale(100), Decimale(10), true, 2).testo(), QStringLiteral("90"));
    }

    void importoScontato()
    {
        // 3.333 less 10 % is 2.9997, times 3: unrounded.
        QCOMPARE(ImportoScontato(n("3.333"), Decimale(3), Decimale(10), false, 2).testo(), QStringLiteral("8.9991"));
        QCOMPARE(ImportoScontato(n("3.333"), Decimale(3), Decimale(10), true, 2).testo(), QStringLiteral("9"));
    }

    void chiaveCPCdc()
    {
        QCOMPARE(ChiaveCPCdc(QStringLiteral("MAG1"), QStringLiteral("2021")), QStringLiteral("CMAG1D2021"));
        QCOMPARE(ChiaveCPCdc(QString(), QString()), QStringLiteral("CD"));
        QCOMPARE(ChiaveCPCdc(QStringLiteral(" A "), QString()), QStringLiteral("C A D"));
        QCOMPARE(NumDecArrot(n("1.23456"), 3), 3);
    }

    void ritenuta_data()
    {
        QTest::addColumn<QString>("aliquota");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("baseEffettiva");
        QTest::addColumn<QString>("ritenuta");
        QTest::newRow("semplice 20") << "20" << "1000" << "1000" << "200";
        QTest::newRow("composta 20 su 50") << "2000.5" << "1000" << "500" << "100";
        QTest::newRow("composta intera") << "2000" << "1000" << "1000" << "200";
        QTest::newRow("100: 1 per cento") << "100" << "1000" << "1000" << "10";
        QTest::newRow("composta 4 decimali") << "2300.2" << "333.33" << "66.67" << "15.3341";
        QTest::newRow("sotto 100 con decimali") << "4.5" << "333.33" << "333.33" << "14.99985";
    }
    void ritenuta()
    {
        QFETCH(QString, aliquota);
        QFETCH(QString, base);
        QFETCH(QString, baseEffettiva);
        QFETCH(QString, ritenuta);
        Importo b = Importo::daTesto(base);
        QCOMPARE(CalcRitenuta(b, Decimale::daTesto(aliquota), 2).testo(), ritenuta);
        QCOMPARE(Decimale(b).testo(), baseEffettiva);
    }

    void separaAliqRit()
    {
        Decimale aliquota, quota;
        SeparaAliqRit(n("2000.5"), aliquota, quota);
        QCOMPARE(aliquota.testo(), QStringLiteral("20"));
        QCOMPARE(quota.testo(), QStringLiteral("50"));
        SeparaAliqRit(n("1550.2575"), aliquota, quota);
        QCOMPARE(aliquota.testo(), QStringLiteral("15.5"));
        QCOMPARE(quota.testo(), QStringLiteral("25.75"));
        SeparaAliqRit(Decimale(2000), aliquota, quota);
        QCOMPARE(quota.testo(), QStringLiteral("100"));
    }
};

QTEST_MAIN(TstAritmetica)
#include "tst_aritmetica.moc"
