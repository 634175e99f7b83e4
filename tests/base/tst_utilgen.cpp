// The utility object: rounding, switches, SQL literals, conversions and the
// control helpers.
#include "ColoriVb.h"
#include "ErroreVb.h"
#include "Testo.h"
#include "UtilGen.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimeZone>
#include <QtTest>

class TstUtilGen : public QObject
{
    Q_OBJECT
    UtilGen u;

private slots:
    // The one comparison that ignores letter case: plain ASCII folded here,
    // every other letter as Qt folds it.
    void ugualeTesto_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("uguali");
        QTest::newRow("uguali") << "E10" << "E10" << true;
        QTest::newRow("maiuscole e minuscole") << "Fv-x" << "fV-X" << true;
        QTest::newRow("vuoti") << "" << QString() << true;
        QTest::newRow("lunghezze diverse") << "S" << "SS" << false;
        QTest::newRow("lettera diversa") << "A" << "M" << false;
        // '@' and '`' sit 32 places from letters without being their case.
        QTest::newRow("non lettere ASCII") << "@" << "`" << false;
        QTest::newRow("[ e {") << "[" << "{" << false;
        // Accented letters fold by Qt's rules, so à and À match.
        QTest::newRow("accentate") << "Città" << "CITTÀ" << true;
        // An accented letter is not its plain one: à against A is unequal.
        QTest::newRow("accentate diverse") << "città" << "CITTA" << false;
        QTest::newRow("segno del kelvin") << "K" << "k" << true;
        QTest::newRow("greco") << "Σα" << "σΑ" << true;
        // Letters outside the basic plane, stored as surrogate pairs, fold as whole characters.
        QTest::newRow("fuori dal piano di base") << "𐐀" << "𐐨" << true;
    }
    void ugualeTesto()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, uguali);
        // Every row is checked both ways round, and the result must also agree with Qt's own
        // case-insensitive compare.
        QCOMPARE(UgualeTesto(a, b), uguali);
        QCOMPARE(UgualeTesto(b, a), uguali);
        QCOMPARE(UgualeTesto(a, b), a.compare(b, Qt::CaseInsensitive) == 0);
    }

    // Each row rounds valore to a unit of passo × 10^esponente: passo 1 with esponente -2 is 0.01,
    // passo 0.5 with 0 is 0.5, and passo 1000 with 0 is 1000.
    void arrotonda_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("passo");
        QTest::addColumn<int>("esponente");
        QTest::addColumn<QString>("atteso");
        // Mode A rounds halves away from zero: 2.345 to 2.35, and -2.345 to -2.35.
        QTest::newRow("A mezzo centesimo") << "2.345" << "A" << "1" << -2 << "2.35";
        QTest::newRow("A sotto la meta") << "2.3449" << "A" << "1" << -2 << "2.34";
        QTest::newRow("A negativo mezzo") << "-2.345" << "A" << "1" << -2 << "-2.35";
        QTest::newRow("S positivo") << "2.341" << "S" << "1" << -2 << "2.35";
        QTest::newRow("S negativo") << "-2.349" << "S" << "1" << -2 << "-2.34";
        QTest::newRow("I positivo") << "2.349" << "I" << "1" << -2 << "2.34";
        QTest::newRow("I negativo") << "-2.341" << "I" << "1" << -2 << "-2.35";
        QTest::newRow("T negativo") << "-2.349" << "T" << "1" << -2 << "-2.34";
        QTest::newRow("minuscolo") << "2.345" << "a" << "1" << -2 << "2.35";
        QTest::newRow("s minuscola") << "2.341" << "s" << "1" << -2 << "2.35";
        QTest::newRow("tra spazi") << "-2.341" << " I " << "1" << -2 << "-2.35";
        // Qt folds the long s as an s.
        QTest::newRow("esse lunga") << "2.341" << "\u017f" << "1" << -2 << "2.35";
        // A mode of two letters is not taken as S: 2.341 comes out as 2.34.
        QTest::newRow("due lettere") << "2.341" << "SI" << "1" << -2 << "2.34";
        // Mode 5 rounds halves toward zero: 2.345 to 2.34.
        QTest::newRow("5 mezzo verso zero") << "2.345" << "5" << "1" << -2 << "2.34";
        QTest::newRow("0 decimali") << "1234.5" << "A" << "1" << 0 << "1235";
        QTest::newRow("8 decimali") << "0.123456789" << "A" << "1" << -8 << "0.12345679";
        // A value already on the step is unchanged, and testo() writes it without trailing zeros.
        QTest::newRow("gia esatto") << "2.5" << "S" << "1" << -2 << "2.5";
        QTest::newRow("passo bollo 0,50 su") << "2.01" << "S" << "0.5" << 0 << "2.5";
        // 1499 lies below the halfway point between 1000 and 2000, so A gives 1000.
        QTest::newRow("passo mille lire") << "1499" << "A" << "1000" << 0 << "1000";
    }
    void arrotonda()
    {
        QFETCH(QString, valore);
        QFETCH(QString, modo);
        QFETCH(QString, passo);
        QFETCH(int, esponente);
        QFETCH(QString, atteso);
        QCOMPARE(u.Arrotonda(Decimale::daTesto(valore), modo, Decimale::daTesto(passo), esponente).testo(), atteso);
    }

    void dividiPerZeroEZero()
    {
        // Dividi gives 0 for a zero divisor, where Decimale's own division throws 11.
        QCOMPARE(u.Dividi(Decimale(5), Decimale(0)).testo(), QStringLiteral("0"));
        QCOMPARE(u.Dividi(Decimale(5), Decimale(2)).testo(), QStringLiteral("2.5"));
        QCOMPARE(u.Massimo({Decimale(3), Decimale(-1), Decimale(7)}).testo(), QStringLiteral("7"));
        QCOMPARE(u.Minimo({Decimale(3), Decimale(-1), Decimale(7)}).testo(), QStringLiteral("-1"));
    }

    void parametroRiga_data()
    {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("lettera");
        QTest::addColumn<QString>("atteso");
        // The expected values keep their inner blanks and the slashes of a path, and each ends
        // where " /" starts the next switch; /I puts "=" rather than ":" before its value.
        const QString riga = QStringLiteral("/M:menu1 /P:p-ts chiave con blank /F:frmTSXml /I=/home/a b/nordawin.ini");
        QTest::newRow("M") << riga << "M" << "menu1";
        QTest::newRow("P con blank") << riga << "P" << "p-ts chiave con blank";
        // The switch letter matches whatever its case.
        QTest::newRow("F minuscolo") << riga << "f" << "frmTSXml";
        QTest::newRow("I percorso con barre e blank") << riga << "I" << "/home/a b/nordawin.ini";
        QTest::newRow("assente") << riga << "H" << "";
        // A bare switch with no value gives its own text, "/RO", so it still reads as present; "R"
        // does not match the longer switch RO.
        QTest::newRow("RO nudo") << "/F:frmTSGesTest /RO" << "RO" << "/RO";
        QTest::newRow("RO con valore") << "/RO:/ro" << "RO" << "/ro";
        QTest::newRow("R non e' RO") << "/RO" << "R" << "";
        QTest::newRow("vuota") << "" << "M" << "";
        // When a switch is repeated, the first one counts; a switch followed only by a blank gives
        // an empty value.
        QTest::newRow("primo vince") << "/F:a /F:b" << "F" << "a";
        QTest::newRow("valore vuoto") << "/P: /F:x" << "P" << "";
    }
    void parametroRiga()
    {
        QFETCH(QString, riga);
        QFETCH(QString, lettera);
        QFETCH(QString, atteso);
        QCOMPARE(u.ParametroRiga(riga, lettera), atteso);
    }

    void valoreSql_data()
    {
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("atteso");
        // The text is wrapped in single quotes with each inner apostrophe doubled, so the
        // semicolons and SQL words stay inside one literal.
        QTest::newRow("testo con apici") << QVariant(QStringLiteral("l'ape'; DROP TABLE x; --")) << 8
                                         << "'l''ape''; DROP TABLE x; --'";
        // An empty QString still gives the empty literal '', while an invalid variant gives Null.
        QTest::newRow("testo vuoto") << QVariant(QString()) << 8 << "''";
        QTest::newRow("null") << QVariant() << 8 << "Null";
        QTest::newRow("intero da testo") << QVariant(QStringLiteral("12")) << 2 << "12";
        QTest::newRow("lungo") << QVariant(123456) << 3 << "123456";
        // A number with Italian grouping becomes a plain literal with a point, 1.234,5 giving
        // 1234.5; an Importo loses its trailing zeros.
        QTest::newRow("numero con virgola") << QVariant(QStringLiteral("1.234,5")) << 5 << "1234.5";
        QTest::newRow("importo") << QVariant::fromValue(Importo::daTesto(QStringLiteral("-3,10"))) << 5 << "-3.1";
        QTest::newRow("data") << QVariant(QDate(2024, 2, 9)) << 7 << "'2024-02-09'";
        // Dates go out as quoted ISO text, also when given as day/month/year text; an empty text
        // and DataVuota both give the 0100-01-01 literal.
        QTest::newRow("data testo") << QVariant(QStringLiteral("09/02/2024")) << 7 << "'2024-02-09'";
        QTest::newRow("data vuota") << QVariant(QString()) << 7 << "'0100-01-01'";
        QTest::newRow("data 01/01/100") << QVariant(UtilGen::DataVuota()) << 7 << "'0100-01-01'";
        QTest::newRow("data e ora") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12))) << 7
                                    << "'2024-02-29 10:11:12'";
        // A time its zone skips (the hour the clocks go forward) keeps its
        // day and time, which Qt holds as no valid instant.
        QTest::newRow("ora saltata dal fuso")
            << QVariant(QDateTime(QDate(2024, 3, 31), QTime(2, 30), QTimeZone("Europe/Rome"))) << 7
            << "'2024-03-31 02:30:00'";
    }
    void valoreSql()
    {
        QFETCH(QVariant, valore);
        QFETCH(int, tipo);
        QFETCH(QString, atteso);
        QCOMPARE(u.ValoreSql(valore, tipo), atteso);
    }

    void nomeSqlValido()
    {
        // The accepted names start with a letter or an underscore and hold letters, digits and
        // underscores; a blank, a quote, a dot, a hyphen, a semicolon or an empty name is
        // rejected.
        for (const char *nome : {"FatTest", "_Riga1", "Fat_Spese"})
            QVERIFY2(u.NomeSqlValido(QString::fromLatin1(nome)), nome);
        for (const char *nome : {"", "1Tab", "Fat Test", "FatTest;DROP TABLE x", "\"FatTest\"", "Fat.Test", "Fat-Test"})
            QVERIFY2(!u.NomeSqlValido(QString::fromLatin1(nome)), nome);
    }

    void valoreSqlRifiutaNonNumeri()
    {
        // A text that is not a number can never reach a numeric literal.
        for (const char *t : {"1 OR 1=1", "12; DELETE FROM x", "abc"}) {
            try {
                u.ValoreSql(QString::fromLatin1(t), 3);
                QFAIL(t);
            } catch (const ErroreVb &e) {
                // A text that is no number throws 13 before any literal is returned.
                QCOMPARE(e.numero(), 13L);
            }
        }
    }

    void valoreData_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QDate>("atteso");
        QTest::newRow("completa") << "05/03/2024" << QDate(2024, 3, 5);
        // Two-digit years split by century: 24 reads as 2024, and 95 as 1995.
        QTest::newRow("corta") << "5/3/24" << QDate(2024, 3, 5);
        QTest::newRow("secolo scorso") << "5/3/95" << QDate(1995, 3, 5);
        // Eight digits with no separators are read as day, month and year.
        QTest::newRow("cifre") << "05032024" << QDate(2024, 3, 5);
        // An empty text gives the empty date DataVuota, not an invalid one; every refused text
        // gives an invalid QDate.
        QTest::newRow("vuota") << "" << UtilGen::DataVuota();
        QTest::newRow("giorno inesistente") << "31/02/2024" << QDate();
        QTest::newRow("testo") << "ieri" << QDate();
        QTest::newRow("29 febbraio non bisestile") << "29/02/2025" << QDate();
        QTest::newRow("31 aprile") << "31/04/2024" << QDate();
        QTest::newRow("punti") << "31.12.2024" << QDate(2024, 12, 31);
        // Years of zero and years of five digits are refused.
        QTest::newRow("anno zero") << "01/01/0000" << QDate();
        QTest::newRow("anno di cinque cifre") << "01/01/10000" << QDate();
        QTest::newRow("spazi attorno") << "  31/12/2024 " << QDate(2024, 12, 31);
        QTest::newRow("iso") << "2024-12-31" << QDate(2024, 12, 31);
        QTest::newRow("iso con ora") << "2024-12-31 10:20:30" << QDate(2024, 12, 31);
        QTest::newRow("iso con ora e zona") << "2024-12-31T10:20:30.123+01:00" << QDate(2024, 12, 31);
        // ISO text may carry a time and a zone, but any further digit or letters after the day
        // make it refused.
        QTest::newRow("iso con una cifra in più") << "2024-12-310" << QDate();
        QTest::newRow("iso con testo dopo") << "2024-12-31abc" << QDate();
        // Digits outside ASCII are refused in a date, though Importo::daTesto accepts them in an
        // amount.
        QTest::newRow("cifre arabe") << "\u0663/\u0663/\u0662\u0660\u0662\u0664" << QDate();
    }
    void valoreData()
    {
        QFETCH(QString, testo);
        QFETCH(QDate, atteso);
        QCOMPARE(u.ValoreData(QVariant(testo)), atteso);
    }

    void serialeEVuoto()
    {
        QCOMPARE(UtilGen::SerialeData(UtilGen::DataVuota()), UtilGen::SerialeNonValido);
        // The serial of 1 January 1900 is 2, and DataVuota has no valid serial.
        QCOMPARE(UtilGen::SerialeData(QDate(1900, 1, 1)), 2L);
        QVERIFY(u.EVuoto(QVariant()));
        QVERIFY(u.EVuoto(QVariant(QString())));
        QVERIFY(!u.EVuoto(QVariant(QStringLiteral("0"))));
        // An integer 0 counts as empty only when the third argument is true; with 7, DataVuota is
        // empty and a real date is not.
        QVERIFY(!u.EVuoto(QVariant(0), 2, false));
        QVERIFY(u.EVuoto(QVariant(0), 2, true));
        QVERIFY(u.EVuoto(QVariant(UtilGen::DataVuota()), 7));
        QVERIFY(!u.EVuoto(QVariant(QDate(2024, 1, 1)), 7));
    }

    void testiENumeri()
    {
        QCOMPARE(u.SostituisciMulti(QStringLiteral("a&b<c"), {QStringLiteral("&"), QStringLiteral("&amp;"),
                                                               QStringLiteral("<"), QStringLiteral("&lt;")}),
                 QStringLiteral("a&amp;b&lt;c"));
        // Pairs apply in order on what the earlier pairs left.
        QCOMPARE(u.SostituisciMulti(QStringLiteral("ab"), {QStringLiteral("a"), QStringLiteral("b"),
                                                           QStringLiteral("b"), QStringLiteral("c")}),
                 QStringLiteral("cc"));
        QCOMPARE(u.SeparaTesto(QStringLiteral("10+5"), QStringLiteral("+")), (QStringList{"10", "5"}));
        // With no separator in the text, the result is one element holding the whole text.
        QCOMPARE(u.SeparaTesto(QStringLiteral("10"), QStringLiteral("+")), (QStringList{"10"}));
        Decimale n;
        QVERIFY(u.NumeroDaTesto(QStringLiteral("-1,25"), n));
        QCOMPARE(n.testo(), QStringLiteral("-1.25"));
        // An empty text is a valid number and sets n to zero.
        QVERIFY(u.NumeroDaTesto(QString(), n));
        QVERIFY(n.zero());
        QVERIFY(!u.NumeroDaTesto(QStringLiteral("x1"), n));
        // Where a setting must hold a number, blanks are none.
        QVERIFY(u.NumeroScritto(QStringLiteral(" 2 "), n));
        QCOMPARE(n.intero(), 2LL);
        QVERIFY(!u.NumeroScritto(QStringLiteral("  "), n));
        QVERIFY(!u.NumeroScritto(QStringLiteral("x1"), n));
        // EsNumero keeps the whole part of 12,9, giving 12.
        QCOMPARE(u.EsNumero(QVariant(QStringLiteral("12,9"))), 12LL);
        QCOMPARE(u.FormattaNumero(Decimale::daTesto(QStringLiteral("1234567.891")), 2), QStringLiteral("1.234.567,89"));
        // FormattaNumero groups thousands with points, uses a decimal comma and rounds halves away
        // from zero: -0.5 at no decimals is -1.
        QCOMPARE(u.FormattaNumero(Decimale::daTesto(QStringLiteral("-0.5")), 0), QStringLiteral("-1"));
        // MascheraNumero appends a point and as many zeros as decimals: 2 turns #,##0 into
        // #,##0.00, and 0 leaves it unchanged.
        QCOMPARE(u.MascheraNumero(2, QStringLiteral("#,##0")), QStringLiteral("#,##0.00"));
        QCOMPARE(u.MascheraNumero(0, QStringLiteral("#,##0")), QStringLiteral("#,##0"));
        QCOMPARE(u.FineMese(QDate(2024, 2, 10)), QDate(2024, 2, 29));
        QCOMPARE(u.CartellaDi(QStringLiteral("/a/b/c.ini")), QStringLiteral("/a/b"));
        // The folder, the subfolder and the file are joined with one slash each; the subfolder's
        // own trailing slash is not doubled.
        QCOMPARE(u.ComponiPercorso(QStringLiteral("x.db"), QStringLiteral("/dati"), QStringLiteral("ditta/")),
                 QStringLiteral("/dati/ditta/x.db"));
    }

    void selezionaCodice_data()
    {
        QTest::addColumn<QStringList>("voci");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("scelta");
        const QStringList tipi{QStringLiteral("TK -> Ticket"), QStringLiteral("T1 -> Ticket franchigia"),
                               QStringLiteral("SP -> Prestazioni"), QStringLiteral("S -> Spese")};
        // An item's code is its text before " -> " or, with no arrow, before the colon; codice
        // must match it whole, ignoring case and surrounding blanks.
        QTest::newRow("stesso codice") << tipi << QStringLiteral("T1") << 1;
        QTest::newRow("minuscole e spazi") << tipi << QStringLiteral(" tk ") << 0;
        // "s" picks "S -> Spese" and not "SP", and "T" picks neither TK nor T1: a prefix is not
        // enough.
        QTest::newRow("una lettera presente") << tipi << QStringLiteral("s") << 3;
        QTest::newRow("una lettera assente") << tipi << QStringLiteral("T") << -1;
        QTest::newRow("parte di un codice") << tipi << QStringLiteral("S") << 3;
        QTest::newRow("codice tolto") << tipi.mid(0, 3) << QStringLiteral("S") << -1;
        QTest::newRow("codice piu lungo") << tipi << QStringLiteral("TKX") << -1;
        QTest::newRow("vuoto") << tipi << QString() << -1;
        QTest::newRow("voce senza freccia") << QStringList{QStringLiteral("TK: Ticket")} << QStringLiteral("tk") << 0;
        QTest::newRow("voce senza freccia piu lunga")
            << QStringList{QStringLiteral("TKX: Altro")} << QStringLiteral("TK") << -1;
    }

    void selezionaCodice()
    {
        QFETCH(QStringList, voci);
        QFETCH(QString, codice);
        QFETCH(int, scelta);
        QComboBox combo;
        combo.addItems(voci);
        // Index 0 is set first, so a row expecting -1 shows that a miss clears the old selection
        // instead of leaving it.
        combo.setCurrentIndex(0);
        u.SelezionaCodice(&combo, codice);
        QCOMPARE(combo.currentIndex(), scelta);
    }

    void controlli()
    {
        QWidget finestra;
        auto *a = new QLineEdit(&finestra);
        a->setObjectName(QStringLiteral("txt_1"));
        auto *b = new QLineEdit(&finestra);
        b->setObjectName(QStringLiteral("txt_2"));
        a->setText(QStringLiteral("01/02/2024"));
        b->setText(QStringLiteral("15/01/2024"));
        // Read as dates, 01/02/2024 comes after 15/01/2024, so the result is 1; compared as text,
        // the order would be the other way.
        QCOMPARE(u.ConfrontaCampi(a, b, 7), 1);
        QCOMPARE(u.ConfrontaCampi(b, a, 7), -1);
        QVERIFY(!u.CampoInErrore(&finestra));
        // The error background is what CampoInErrore looks for: it returns b and splits its name
        // txt_2 into "txt" and 2.
        ColoriVb::impostaSfondo(b, ColoriVb::Errore);
        QString nome;
        int indice = 0;
        QCOMPARE(u.CampoInErrore(&finestra, &nome, &indice), b);
        QCOMPARE(nome, QStringLiteral("txt"));
        QCOMPARE(indice, 2);

        QComboBox combo;
        combo.addItems({QStringLiteral("TK -> Ticket"), QStringLiteral("T1 -> Ticket franchigia")});
        u.SelezionaCodice(&combo, QStringLiteral("t1"));
        QCOMPARE(u.CodiceSelezionato(&combo), QStringLiteral("T1"));
        // An unknown code leaves nothing selected, so CodiceSelezionato gives an empty text.
        u.SelezionaCodice(&combo, QStringLiteral("ZZ"));
        QCOMPARE(u.CodiceSelezionato(&combo), QString());

        QLineEdit n;
        n.setText(QStringLiteral("1234,5"));
        u.FormattaCampo(&n, 2, QStringLiteral("#,##0.00"));
        QCOMPARE(n.text(), QStringLiteral("1.234,50"));
        // FormattaCampo showed 1234,5 grouped with two decimals; PreparaCampo takes the grouping
        // out again for editing and keeps the decimals.
        u.PreparaCampo(&n, 2);
        QCOMPARE(n.text(), QStringLiteral("1234,50"));
        n.setText(QStringLiteral("5324"));
        // A mask of "#" adds no grouping and no decimals, leaving 5324 as typed.
        u.FormattaCampo(&n, 2, QStringLiteral("#"));
        QCOMPARE(n.text(), QStringLiteral("5324"));
    }

    void verificaData()
    {
        QLineEdit d;
        int msg = 0;
        d.setText(QStringLiteral("31/12/1899"));
        // 31/12/1899 has serial 1, one day before the 2 of 1 January 1900; an impossible day gives
        // SerialeNonValido, while an empty text is accepted.
        QCOMPARE(u.VerificaData(&d, -2, msg), 1L);
        d.setText(QStringLiteral("32/01/2024"));
        QCOMPARE(u.VerificaData(&d, -2, msg), UtilGen::SerialeNonValido);
        d.setText(QString());
        QVERIFY(u.VerificaData(&d, -2, msg) != UtilGen::SerialeNonValido);
    }
};

// QTEST_MAIN creates the application object that the QLineEdit and QComboBox tests need.
QTEST_MAIN(TstUtilGen)
#include "tst_utilgen.moc"
