// The calculator's frame: creation and reset, the error list, successive
// calculations on one object, other kinds of document tables, the values
// read by index.
#include "DbTotali.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "LettoreSqlite.h"
#include "GestoreRecordset.h"
#include "ImpostazioniSqlite.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"
#include "UnitaDiLavoro.h"
#include "scCalcPiedeFat.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fixed invoices used by tests that check exact figures. Invoice 1 has 100 at '22' and 3 × 3.33 =
// 9.99 at '10'. Invoice 2 has 20 % withholding on a 1000 row, a 4 % ENP pension-fund expense and a
// BTR expense at 0.125 % charged per bill ('T'). Invoice 3 adds an INC expense of 10 that is
// subject to withholding. Invoice 90 is a single exempt row of 100 with Bolli 'S'. Numbers 98 and
// 99 are never inserted, so tests use them to ask for a header that does not exist.
const char *const fattura = R"(
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', '22', 1, 100, 100, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'M', '10', 3, 3.33, 9.99, '4', '40', '4001');
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PercRitAcc) VALUES (2024, 2, 'F', 'FV', 'C', 2, '2024-01-15', '2024-01-15', '3', '30', '3001', 'TR3', 'EUR', 20);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, SoggRitAcc, GruppoVen, MastroVen, ContoVen) VALUES (2024, 2, 1, 'M', '22', 1, 1000, 1000, 'S', '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale, CassaPrev, Gruppo, Mastro, Conto) VALUES (2024, 2, 1, 'ENP', '22', 4, 'S', '2', '20', '2001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale, TipoAddebito) VALUES (2024, 2, 2, 'BTR', 'E15', 0.125, 'T');
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PercRitAcc) VALUES (2024, 3, 'F', 'FV', 'C', 3, '2024-01-15', '2024-01-15', '3', '30', '3001', 'RD', 'EUR', 20);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 3, 1, 'M', '22', 1, 100, 100, '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Importo, SoggRitAcc) VALUES (2024, 3, 1, 'INC', 10, 'S');
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, Bolli) VALUES (2024, 90, 'F', 'FV', 'C', 90, '2024-04-15', '2024-04-15', '3', '30', '3001', 'RD', 'EUR', 'S');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 90, 1, 'M', 'E10', 1, 100, 100, '4', '40', '4001');
)";

// Invoices 100 to 399 that between them take every path of the footer:
// rates and exempt codes, chained and payment discounts, gifts, deposits,
// cost centres and competence, size levels, descriptive rows, credit notes,
// expenses of every kind, withholding tax, pension fund, bank receipts and
// bills with and without a bill-stamp row, a code missing from TabIva.
QString fattureVarie()
{
    // Statements are collected one per entry and joined into a single script at the end.
    QStringList sql;
    // The five VAT codes are cycled by (n + r) % 5, so one invoice's rows mix rates and exempt
    // codes.
    const QStringList codici{QStringLiteral("22"), QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("E10"),
                             QStringLiteral("N2")};
    // The payment code is picked by n % 4; TR3 is the code whose bills invoice 2 shows as three.
    const QStringList pagamenti{QStringLiteral("RD"), QStringLiteral("RB2"), QStringLiteral("TR3"), QStringLiteral("RB1")};
    // Each header field depends on its own modulus, so the 300 numbers give many combinations. For
    // example, n = 210 gives 'FV' (210 % 13 = 2, % 17 = 6), ContoCli 3001 and ScontoPag "3+2" (210
    // % 3 = 0), TR3 (210 % 4 = 2), EUR, ScoPagSuDett 'N', PercRitAcc 20 (210 % 7 = 0), Acconto 0,
    // Abbuono 0 and PrezziIvati 'N'.
    for (int n = 100; n < 400; ++n) {
        // %1 appears twice, so NumRif and NumDoc are always equal. Each .arg call fills the
        // lowest-numbered markers still left, so the order of the calls decides which value lands
        // in which column, %10 and %11 included.
        sql << QStringLiteral("INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, "
                              "GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, ScontoPag, ScoPagSuDett, PercRitAcc, "
                              "Acconto, Abbuono, PrezziIvati) VALUES (2024, %1, 'F', '%2', 'C', %1, '2024-02-10', "
                              "'2024-02-10', '3', '30', '300%3', '%4', '%5', '%6', '%7', %8, %9, %10, '%11');")
                   .arg(n)
                   .arg(n % 13 == 0 ? QStringLiteral("NC") : n % 17 == 0 ? QStringLiteral("FM") : QStringLiteral("FV"))
                   .arg(1 + n % 3)
                   .arg(pagamenti.at(n % 4), n % 29 == 0 ? QStringLiteral("LIT") : QStringLiteral("EUR"),
                        n % 3 == 0 ? QStringLiteral("3+2") : QString(), n % 9 == 0 ? QStringLiteral("S") : QStringLiteral("N"))
                   .arg(n % 7 == 0 ? 20 : 0)
                   .arg(n % 11 == 0 ? 5 : 0)
                   .arg(n % 19 == 0 ? QStringLiteral("0.5") : QStringLiteral("0"),
                        n % 8 == 0 ? QStringLiteral("S") : QStringLiteral("N"));
        // Descriptive rows and rows of other numbers between them; one invoice in
        // 37 has no rows.
        for (int r = 1; r <= (n % 37 == 0 ? 0 : 1 + n % 6); ++r) {
            // Row 2 of invoice 211 gets "ZZ", the code absent from TabIva; 211 has 1 + 211 % 6 = 2
            // rows, so that row exists. Otherwise, for example, n = 100 and r = 1 give (101 % 5) =
            // 1, which is "10".
            const QString codice = n == 211 && r == 2 ? QStringLiteral("ZZ") : codici.at((n + r) % codici.size());
            // Row fields are keyed on r. Row 4 is descriptive 'D', odd rows are 'A' and other even
            // rows are 'M'. Quantity equals r, and the total is the unrounded unit price times r.
            // Traced: n = 100, r = 2 gives unit 2.74 + 8 = 10.74, total 21.48, discount "10+5",
            // ContoVen 4002, cost centre MAG and code "4". The date markers are left unquoted
            // because their values carry their own quotes, so NULL stays an SQL null.
            sql << QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta, ValUnitario, "
                                  "Scontotot, ValTotale, Omaggio, FlScontoPag, SoggRitAcc, GruppoVen, MastroVen, ContoVen, "
                                  "CentroDiCosto, CompGiornMens, DataCompDa, DataCompA, BeneUsato, RigLiv) VALUES (2024, %1, "
                                  "%2, '%3', '%4', '%5', %6, %7, '%8', %9, '%10', '%11', '%12', '4', '40', '%13', '%14', "
                                  "'%15', %16, %17, '%18', %19);")
                       .arg(n)
                       .arg(r)
                       .arg(r == 4 ? QStringLiteral("D") : r % 2 ? QStringLiteral("A") : QStringLiteral("M"),
                            r == 3 && n % 5 == 0 ? QStringLiteral("BOMB") : QStringLiteral("SIR01"), codice)
                       .arg(r)
                       .arg(QString::number(1.37 * r + n % 23, 'f', 2))
                       .arg(r == 2 ? QStringLiteral("10+5") : r == 5 ? QStringLiteral("2,5") : QString())
                       .arg(QString::number((1.37 * r + n % 23) * r, 'f', 2),
                            r == 5 && n % 4 == 0 ? QStringLiteral("I") : r == 6 ? QStringLiteral("S") : QStringLiteral("N"),
                            r % 2 ? QStringLiteral("S") : QStringLiteral("N"), r < 3 ? QStringLiteral("S") : QStringLiteral("N"),
                            QStringLiteral("400%1").arg(r % 3), r == 2 ? QStringLiteral("MAG") : QString(),
                            r == 1 && n % 10 == 0 ? QStringLiteral("M") : QString(),
                            r == 1 && n % 10 == 0 ? QStringLiteral("'2024-01-01'") : QStringLiteral("NULL"),
                            r == 1 && n % 10 == 0 ? QStringLiteral("'2024-12-31'") : QStringLiteral("NULL"),
                            n % 17 == 0 ? QStringLiteral("U%1").arg(r % 2) : QString())
                       .arg(r == 1 && n % 6 == 0 ? QStringLiteral("1") : QStringLiteral("NULL"));
        }
        // Invoices with n % 6 == 0 get two size-level rows, 2 × 10 = 20 and 1 × 12 = 12, matching
        // the RigLiv 1 placed on their first detail row. Invoice 222 (6 × 37) gets levels but no
        // detail rows.
        if (n % 6 == 0)
            sql << QStringLiteral("INSERT INTO FatLiv (Anno, NumRif, RigLiv, Progr, Livello1, Qta, ValUnitario, ValTotale) "
                                  "VALUES (2024, %1, 1, 1, 'M', 2, 10, 20);")
                       .arg(n)
                << QStringLiteral("INSERT INTO FatLiv (Anno, NumRif, RigLiv, Progr, Livello1, Qta, ValUnitario, ValTotale) "
                                  "VALUES (2024, %1, 1, 2, 'L', 1, 12, 12);")
                       .arg(n);
        // Expense templates in the column order of the INSERT below: Iva, Percentuale, Importo,
        // ImportoMin, ImportoMax, TipoAddebito, SoggRitAcc, CassaPrev, then the account. IMB is 3
        // %, bounded by 1 and 50, and subject to withholding; INC has no VAT code; ENP is the
        // pension fund; BTR is charged per bill.
        const QStringList spese{
            QStringLiteral("(2024, %1, 1, 'TRA', '22', 0, 7.5, 0, 0, NULL, 'N', 'N', NULL, NULL, NULL)"),
            QStringLiteral("(2024, %1, 2, 'IMB', '10', 3, 0, 1, 50, NULL, 'S', 'N', NULL, NULL, NULL)"),
            QStringLiteral("(2024, %1, 3, 'INC', NULL, 0, 2, 0, 0, NULL, 'N', 'N', NULL, NULL, NULL)"),
            QStringLiteral("(2024, %1, 4, 'ENP', '22', 4, 0, 0, 0, NULL, 'N', 'S', '2', '20', '2001')"),
            QStringLiteral("(2024, %1, 5, 'BTR', 'E15', 0.125, 0, 0, 0, 'T', 'N', 'N', NULL, NULL, NULL)"),
            QStringLiteral("(2024, %1, 6, 'CON', '4', 0, 3, 0, 0, NULL, 'N', 'N', NULL, NULL, NULL)"),
            QStringLiteral("(2024, %1, 7, 'PES', '22', 0, 0.2, 0, 0, NULL, 'N', 'N', NULL, NULL, NULL)")};
        // Expense k is added when (n + k) % (k + 3) == 0, so expense 0 comes every third invoice
        // and expense 6 every ninth. For example, n = 102 gets TRA (102 % 3 = 0) and PES (108 % 9
        // = 0) only. Riga keeps the template's position, so row numbers can have gaps.
        for (int k = 0; k < spese.size(); ++k)
            if ((n + k) % (k + 3) == 0)
                sql << QStringLiteral("INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale, Importo, "
                                      "ImportoMin, ImportoMax, TipoAddebito, SoggRitAcc, CassaPrev, Gruppo, Mastro, Conto) "
                                      "VALUES ")
                           + spese.at(k).arg(n) + u';';
    }
    // Joined into one script for DbTotali::Esegui.
    return sql.join(u'\n');
}

// Everything a caller may read of the last footer, as text.
QString fotografia(const scCalcPiedeFat &c)
{
    // Flattens every readable result into one '|'-joined string, so two calculators can be
    // compared document by document with one QCOMPARE each.
    QStringList f;
    // Writes the same 18 amounts, through member pointers, for each VAT entry, each
    // counter-account and each cost-centre or competence entry; all three are passed here as
    // ImportiComuni.
    const auto importi = [&f](const ImportiComuni &n) {
        for (MembroComune m : {&ImportiComuni::odImpon, &ImportiComuni::odImpos, &ImportiComuni::odMerce,
                               &ImportiComuni::odTotImpoImpos, &ImportiComuni::odIvaOmaggioT, &ImportiComuni::odImpOmaggioT,
                               &ImportiComuni::odSVal, &ImportiComuni::odSValPerSco, &ImportiComuni::odScoPagam,
                               &ImportiComuni::odSValOmaggio, &ImportiComuni::odSValOmaggioPerSco,
                               &ImportiComuni::odScoPagamOmaggio, &ImportiComuni::odSValOmaggioT,
                               &ImportiComuni::odSValSpese, &ImportiComuni::odSValSpesePerSco,
                               &ImportiComuni::odScoPagamSpese, &ImportiComuni::odSValIvSpese,
                               &ImportiComuni::odSValIvSpesePerSco})
            f << (n.*m).testo();
    };
    // The 20 footer totals, including the pension-fund percentage and total.
    for (const Importo *i : {&c.odTotMerce, &c.odTotEsente, &c.odTotEsenteAppBol, &c.odTotSpese, &c.odTotFattura,
                             &c.odTotPagare, &c.odTotImponibile, &c.odTotIva, &c.odTotBolli, &c.odTotImpOmaggi,
                             &c.odTotOmaggiNoIva, &c.odTotOmaggi, &c.odTotImpRitAcc, &c.odTotImpRitAccEff, &c.odRitAcc,
                             &c.ouPercCassaPrev, &c.ouTotCassaPrev, &c.odAbbuono, &c.odAcconto, &c.odScontoPag})
        f << i->testo();
    // The six flags are packed as bits. For example, obFattEsente and obBolliEsenti alone give 1 +
    // 16 = 17, so any single flag that differs changes the number.
    f << QString::number(c.oiNumErrori) << c.osErrori << c.osGruppoBol + u'/' + c.osMastroBol + u'/' + c.osContoBol
      << c.osScontoPag << c.osCassaPrevGruppo + c.osCassaPrevMastro + c.osCassaPrevConto << c.odTotBolliScad.testo()
      << QString::number(c.oiNumSconti)
      << QString::number(int(c.obFattEsente) + 2 * int(c.obApplScontoPag) + 4 * int(c.obOmaSIvaPres)
                         + 8 * int(c.obOmaTotPres) + 16 * int(c.obBolliEsenti) + 32 * int(c.obCassaPrevNoImpon));
    // Discount levels are numbered from 1 up to oiNumSconti.
    for (int i = 1; i <= c.oiNumSconti; ++i)
        f << c.odTotMerceSco(i).testo();
    // Due-date expenses run from 0 through oiSpeseScadNum inclusive; index 0 can be read even when
    // the count is 0, as creazione shows.
    for (int i = 0; i <= c.oiSpeseScadNum(); ++i)
        f << c.odSpeseScad(i).testo();
    // Expense maps are written as key=value in the order Chiavi returns, so a different order
    // shows as a difference.
    for (const QString &k : c.ogSpese->Chiavi())
        f << k + u'=' + c.ogSpese->ovValore(k).testo();
    for (const QString &k : c.ogSpesePerc->Chiavi())
        f << k + u'=' + c.ogSpesePerc->ovValore(k).testo();
    // VAT entries, their counter-accounts and their cost-centre or competence entries are written
    // nested in collection order, so the order is compared as well as the values.
    for (const scIva &iva : c.ogIve->ocCollIva) {
        f << iva.osIva << iva.osDescrizione << iva.osDescrLunga << iva.osDescrMemo << iva.osTipoIva << iva.osApplBolloEse
          << iva.odAliquota.testo() << iva.odBaseScoPagam.testo() << iva.odTotScoPagam.testo() << iva.odIncid.testo()
          << iva.odSpeseRipart.testo()
          << QString::number(int(iva.obIvaEsente) + 2 * int(iva.obForzato) + 4 * int(iva.obIvaBolli));
        importi(iva);
        for (int i = 1; i <= iva.oiNumSconti(); ++i)
            f << iva.odMerceSco(i).testo();
        for (const scControP &cp : iva.ocCollControPte) {
            f << cp.osConto;
            importi(cp);
            for (const scControPCDCComp &voce : cp.ocCdcCompetenza) {
                f << voce.osKey;
                importi(voce);
            }
        }
    }
    return f.join(u'|');
}

} // namespace

// Test fixture. Its temporary directory holds the database files, and the fake menu supplies the
// program settings the calculator reads.
class TstCalcPiedeFat : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Installed as goMenuClient in initTestCase; tests that change its settings put them back
    // before they check anything.
    MenuFinto menu;

    // Points a calculator at the invoice tables. bollaDiConsegna sets its own names instead and
    // leaves the level and expense tables unset.
    void imposta(scCalcPiedeFat &c)
    {
        c.osTabTesta = QStringLiteral("FatTest");
        c.osTabDett = QStringLiteral("FatDett");
        c.osTabLiv = QStringLiteral("FatLiv");
        c.osTabSpese = QStringLiteral("FatSpese");
    }

private slots:
    // Runs once before the tests, which Qt runs in declaration order. The currency codes must be
    // set before any calculation, since invoices with n % 29 == 0 use LIT. The dialog registry is
    // activated so that messaggioDelProgramma can read back what was shown.
    void initTestCase()
    {
        goMenuClient = &menu;
        gsCodEuro = QStringLiteral("EUR");
        gsCodLira = QStringLiteral("LIT");
        RegistroDialoghi::istanza().attiva();
        // Creates ditta.db in the temporary directory, loads the fixed invoices, then loads the
        // 300 generated ones as one transaction committed together.
        DbTotali::Prepara(dir.filePath(QStringLiteral("ditta.db")));
        DbTotali::Esegui(QString::fromUtf8(fattura));
        DbPrincipale().IniziaTransazione(gsConnDb);
        DbTotali::Esegui(fattureVarie());
        DbPrincipale().ConfermaTransazione(gsConnDb);
    }

    // A new calculator has no VAT or expense collections until AzzeraVarPiede creates them.
    // Discount level 1 and due-date expense 0 read as zero, but index 1 throws ErroreVb while the
    // count is 0.
    void creazione()
    {
        scCalcPiedeFat c;
        QVERIFY(c.obErrNoDett);
        QVERIFY(c.osTipoGest.isEmpty());
        QVERIFY(!c.ogIve && !c.ogSpese && !c.ogSpesePerc);
        QCOMPARE(c.odTotMerceSco(1), Decimale());
        QCOMPARE(c.oiSpeseScadNum(), 0);
        QCOMPARE(c.odSpeseScad(0), Decimale());
        QVERIFY_THROWS_EXCEPTION(ErroreVb, c.odSpeseScad(1));
        c.AzzeraVarPiede();
        QVERIFY(c.ogIve && c.ogSpese && c.ogSpesePerc);
    }

    // An entry's text is "Errore n°<code> : <message> in  CalcPiedeFat (<msFase>) \r\n", with two
    // spaces before CalcPiedeFat.
    void voceDiErrore()
    {
        scCalcPiedeFat c;
        c.msFase = QStringLiteral("Lettura Dettagli Normali");
        c.AccodaErrore(0, QStringLiteral("Documento senza dettagli: 125 2023"));
        QCOMPARE(c.osErrori, QStringLiteral("Errore n°0 : Documento senza dettagli: 125 2023 in  CalcPiedeFat "
                                            "(Lettura Dettagli Normali) \r\n"));
        QCOMPARE(c.oiNumErrori, 1);
    }

    // All 35 errors are counted, but the text keeps only 30 entries followed by a row of dots.
    // Neither "x" nor an entry with an empty phase contains a dot, so all 14 dots are that closing
    // row.
    void trentaVociPoiPunti()
    {
        scCalcPiedeFat c;
        for (int i = 0; i < 35; ++i)
            c.AccodaErrore(3146, QStringLiteral("x"));
        QCOMPARE(c.oiNumErrori, 35);
        QCOMPARE(c.osErrori.count(QStringLiteral("Errore n°3146")), 30);
        QVERIFY(c.osErrori.endsWith(QStringLiteral("\r\n..............")));
        QCOMPARE(c.osErrori.count(u'.'), 14);
    }

    // Each calculation starts from a clean footer and error list.
    void calcoliInSequenza()
    {
        // Invoice 1 gives goods of 100 + 9.99 = 109.99 as discount level 1. Number 98 then fails
        // on its header, leaves every total at zero with no VAT entry, and makes discount level 1
        // read as zero again. Invoice 1 once more gives no leftover error text.
        scCalcPiedeFat c;
        imposta(c);
        c.CalcPiedeFat(2024, 1, false, Decimale(-1));
        QCOMPARE(c.oiNumErrori, 0);
        QCOMPARE(c.odTotFattura.testo(2), QStringLiteral("132.99")); // 100 + 22 + 9.99 + 1.00 (0.999)
        QCOMPARE(c.odTotMerceSco(1).testo(), QStringLiteral("109.99"));

        c.CalcPiedeFat(2024, 98, false, Decimale(-1));
        QCOMPARE(c.oiNumErrori, 1);
        QVERIFY(c.osErrori.contains(QStringLiteral("testata del doc. 98 2024")));
        QVERIFY(c.odTotFattura.zero() && c.odTotIva.zero() && c.odTotMerce.zero());
        QCOMPARE(c.ogIve->ocCollIva.Count(), 0);
        QCOMPARE(c.odTotMerceSco(1), Decimale());

        c.CalcPiedeFat(2024, 1, false, Decimale(-1));
        QCOMPARE(c.oiNumErrori, 0);
        QVERIFY(c.osErrori.isEmpty());
        QCOMPARE(c.odTotFattura.testo(2), QStringLiteral("132.99"));
    }

    // A discount level is the row's price times its quantity, kept exact
    // however large the quantity an SQLite file holds.
    void livelliDiQuantitaEnormi_data()
    {
        // Passed as text and written into the SQL unformatted. 10^19 and 10^20 exceed a 64-bit
        // integer (about 9.22 × 10^18), so the expected levels check exact decimal products.
        QTest::addColumn<QString>("qta");
        QTest::addColumn<QString>("prezzo");
        QTest::addColumn<QString>("livello");
        QTest::newRow("10^9 per 10^9") << "1000000000" << "1000000000" << "1000000000000000000";
        QTest::newRow("10^20 per mezzo") << "100000000000000000000" << "0.5" << "50000000000000000000";
        QTest::newRow("10^19 per decimali") << "10000000000000000000" << "12.3456" << "123456000000000000000";
        QTest::newRow("negativa") << "-100000000000000000000" << "0.25" << "-25000000000000000000";
    }
    void livelliDiQuantitaEnormi()
    {
        QFETCH(QString, qta);
        QFETCH(QString, prezzo);
        QFETCH(QString, livello);
        // Invoice 96 is inserted within a unit of work held until the test returns; each data row
        // inserts it afresh.
        UnitaDiLavoro prova(DbPrincipale(), gsConnDb);
        DbTotali::Esegui(
            QStringLiteral(
                "INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, "
                "MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 96, 'F', 'FV', 'C', 96, '2024-03-15', "
                "'2024-03-15', '3', '30', '3001', 'RD', 'EUR');\n"
                "INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, "
                "MastroVen, ContoVen) VALUES (2024, 96, 1, 'A', '22', %1, %2, 1, '4', '40', '4001');\n")
                .arg(qta, prezzo));
        // ValTotale is 1, so the invoice total is 1 + 22 % = 1.22, while the level comes from
        // quantity times price. For example, 10^19 × 12.3456 = 123456000000000000000.
        scCalcPiedeFat c;
        imposta(c);
        c.CalcPiedeFat(2024, 96, false, Decimale(-1));
        QCOMPARE(c.osErrori, QString());
        QCOMPARE(c.odTotMerceSco(1).testo(), livello);
        QCOMPARE(c.odTotFattura.testo(2), QStringLiteral("1.22"));
    }

    // Pension fund and due-date stamps survive a calculation that ends early.
    void valoriCheSopravvivono()
    {
        // Invoice 2 is computed first to fill the pension-fund and per-bill values.
        scCalcPiedeFat c;
        imposta(c);
        // 1000 + 40 of pension fund at 22 %: 1268.80; withholding 200; three
        // bills on 1068.80 with a stamp each, 0.125 % raised to 1.00.
        c.CalcPiedeFat(2024, 2, false, Decimale(-1));
        QVERIFY2(c.oiNumErrori == 0, qPrintable(c.osErrori));
        QCOMPARE(c.odRitAcc.testo(2), QStringLiteral("200.00"));
        QCOMPARE(c.ouTotCassaPrev.testo(2), QStringLiteral("40.00"));
        QCOMPARE(c.oiSpeseScadNum(), 3);
        QCOMPARE(c.odTotBolli.testo(2), QStringLiteral("3.00"));
        QCOMPARE(c.odTotFattura.testo(2), QStringLiteral("1271.80"));
        QCOMPARE(c.odTotPagare.testo(2), QStringLiteral("1071.80"));

        // Number 99 has no header. The totals, stamps and withholding are zeroed, but the
        // pension-fund percentage, total and account and the due-date stamps and expenses keep
        // invoice 2's values.
        c.CalcPiedeFat(2024, 99, false, Decimale(-1));
        QCOMPARE(c.oiNumErrori, 1);
        QVERIFY(c.odTotFattura.zero() && c.odTotBolli.zero() && c.odRitAcc.zero());
        QCOMPARE(c.ouPercCassaPrev.testo(0), QStringLiteral("4"));
        QCOMPARE(c.ouTotCassaPrev.testo(2), QStringLiteral("40.00"));
        QCOMPARE(c.osCassaPrevConto, QStringLiteral("2001"));
        QCOMPARE(c.odTotBolliScad.testo(), QStringLiteral("3"));
        QCOMPARE(c.oiSpeseScadNum(), 3);
        QCOMPARE(c.odSpeseScad(2).testo(), QStringLiteral("1"));
    }

    // A client may ask for the withholding of the last document at another rate.
    void ritenutaRichiestaDopo()
    {
        // CalcRitAcc recomputes the withholding of the last document at 10 %: 10 % of the 1000
        // subject to it is 100.00, and the taxable base stays 1000.
        scCalcPiedeFat c;
        imposta(c);
        c.CalcPiedeFat(2024, 2, false, Decimale(-1));
        c.CalcRitAcc(Decimale(10), 2);
        QCOMPARE(c.odRitAcc.testo(2), QStringLiteral("100.00"));
        QCOMPARE(c.odTotImpRitAcc.testo(2), QStringLiteral("1000.00"));
        QCOMPARE(c.oiNumErrori, 0);
    }

    // A failed withholding recalculation is shown in the program's message
    // box, with its one button.
    void messaggioDelProgramma()
    {
        // The registry is cleared first, so only dialogs shown by this calculation are counted.
        // Invoice 3 has an INC expense subject to withholding, and its failed recalculation shows
        // one box and adds one error.
        RegistroDialoghi::istanza().azzera();
        scCalcPiedeFat c;
        imposta(c);
        c.CalcPiedeFat(2024, 3, false, Decimale(-1));
        const auto &mostrati = RegistroDialoghi::istanza().dialoghi();
        QCOMPARE(mostrati.size(), 1);
        QCOMPARE(mostrati.first().tipo, QStringLiteral("msgCom"));
        QCOMPARE(mostrati.first().titolo, QCoreApplication::applicationName()); // the box's default title
        QCOMPARE(mostrati.first().pulsanti, QStringList{QStringLiteral("&Ok")});
        QVERIFY(mostrati.first().testo.endsWith(QStringLiteral("Totali ritenuta d'acconto non aggiornati")));
        QCOMPARE(c.oiNumErrori, 1);
    }

    // The VAT step recomputes everything from the collected amounts.
    void ivaRicalcolata()
    {
        // CalcIva run again on the same collected amounts must reproduce the VAT total and the
        // '10' entry's taxable amount.
        scCalcPiedeFat c;
        imposta(c);
        c.CalcPiedeFat(2024, 1, false, Decimale(-1));
        const Importo iva = c.odTotIva;
        const Importo impon = c.ogIve->ogIva(QStringLiteral("10")).odImpon;
        c.CalcIva(QStringLiteral("N"), 2);
        QCOMPARE(c.odTotIva, iva);
        QCOMPARE(c.ogIve->ogIva(QStringLiteral("10")).odImpon, impon);
    }

    // A header table without the payment-discount flag, the allowance and the
    // stamp flag, with no size levels and no expenses.
    void bollaDiConsegna()
    {
        // DdtDett copies FatDett's columns with no rows (WHERE 1 = 0); DdtTest lacks ScoPagSuDett,
        // Abbuono and Bolli. The one row is 2 × 10 = 20 at '4', giving 20.80; less the deposit of
        // 3, 17.80 is to pay.
        DbTotali::Esegui(QStringLiteral(
            "CREATE TABLE DdtTest (Anno SMALLINT, NumRif INTEGER, Acconto NUMERIC(19,4), DataRif DATE, "
            "GruppoCli VARCHAR(10), MastroCli VARCHAR(10), ContoCli VARCHAR(20), PercRitAcc NUMERIC(19,4), "
            "Peso NUMERIC(19,4), Moneta VARCHAR(5), Pagamento VARCHAR(5), PrezziIvati VARCHAR(1), "
            "ScontoPag VARCHAR(30), FattDocumento VARCHAR(5), Iva VARCHAR(5));\n"
            "CREATE TABLE DdtDett AS SELECT * FROM FatDett WHERE 1 = 0;\n"
            "INSERT INTO DdtTest VALUES (2024, 5, 3, '2024-03-01', '3', '30', '3001', 0, 0, 'EUR', 'RD', 'N', '', 'FV', NULL);\n"
            "INSERT INTO DdtDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, Omaggio, "
            "FlScontoPag) VALUES (2024, 5, 1, 'A', '4', 2, 10, 20, 'N', 'N');\n"));
        scCalcPiedeFat c;
        c.osTabTesta = QStringLiteral("DdtTest");
        c.osTabDett = QStringLiteral("DdtDett");
        c.CalcPiedeFat(2024, 5, false, Decimale(-1));
        QCOMPARE(c.oiNumErrori, 0);
        QCOMPARE(c.odTotFattura.testo(2), QStringLiteral("20.80"));
        QCOMPARE(c.odTotPagare.testo(2), QStringLiteral("17.80"));
        QVERIFY(c.odAbbuono.zero());
    }

    // The stamp table and the menu program's settings are read at each
    // calculation, or once for the calculator's life when its caller says
    // they stay as they are.
    void datiLettiUnaVolta_data()
    {
        // "fissi" sets obDatiFissi. The expected values are those read at the first calculation
        // (2.00, no pension-fund flag) when fixed, or the changed ones (3.00, flag set) when read
        // each time.
        QTest::addColumn<bool>("fissi");
        QTest::addColumn<QString>("bolloDopo");
        QTest::addColumn<bool>("cassaDopo");
        QTest::newRow("letti ogni volta") << false << "3.00" << true;
        QTest::newRow("letti una volta") << true << "2.00" << false;
    }
    void datiLettiUnaVolta()
    {
        QFETCH(bool, fissi);
        QFETCH(QString, bolloDopo);
        QFETCH(bool, cassaDopo);
        scCalcPiedeFat c;
        imposta(c);
        c.obDatiFissi = fissi;
        // Invoice 90 is an exempt 100 with Bolli 'S'; its first calculation gives a 2.00 stamp.
        c.CalcPiedeFat(2024, 90, false, Decimale(-1));
        QVERIFY2(c.oiNumErrori == 0, qPrintable(c.osErrori));
        QCOMPARE(c.odTotBolli.testo(2), QStringLiteral("2.00"));
        QVERIFY(!c.obCassaPrevNoImpon);
        // The stamp and the CassaPrevNoImpon setting are changed between the two calculations and
        // put back right after the second one, before any check. A failing QCOMPARE returns at
        // once and would otherwise leave them changed for later tests.
        DbTotali::Esegui(QStringLiteral("UPDATE TaBolli SET BolloEsente = 3;"));
        menu.impostaParPers(QStringLiteral("Tutti"), QStringLiteral("CassaPrevNoImpon"), QStringLiteral("S"));
        c.CalcPiedeFat(2024, 90, false, Decimale(-1));
        DbTotali::Esegui(QStringLiteral("UPDATE TaBolli SET BolloEsente = 2;"));
        menu.impostaParPers(QStringLiteral("Tutti"), QStringLiteral("CassaPrevNoImpon"), QStringLiteral("N"));
        QVERIFY2(c.oiNumErrori == 0, qPrintable(c.osErrori));
        QCOMPARE(c.odTotBolli.testo(2), bolloDopo);
        // "10" + "2.00" or "3.00" gives "102.00" or "103.00", the 100 plus the stamp.
        QCOMPARE(c.odTotFattura.testo(2), QStringLiteral("10") + bolloDopo);
        QCOMPARE(c.obCassaPrevNoImpon, cassaDopo);
    }

    // The demo firm's invoices compute without errors.
    void fattureDemo()
    {
        // The connection name is kept so that, once the demo connection is closed at the end,
        // later tests go back to ditta.db.
        const QString conn = gsConnDb;
        DbTotali::Prepara(dir.filePath(QStringLiteral("demo.db")), {QStringLiteral(VITRAL_DIR_DATI "/20-fatture.sql")},
                          false);
        // Five client accounts are added to the chart of accounts before any demo invoice is
        // computed.
        for (const char *conto : {"0001", "0002", "0003", "0004", "0006"})
            DbTotali::Esegui(QStringLiteral("INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, "
                                            "StatoGiurid, TSIncluso) VALUES ('1', '10', '%1', 'Cliente', '3', 'F', 'S');")
                                 .arg(QLatin1String(conto)));
        scCalcPiedeFat c;
        imposta(c);
        // For invoice 1, 58.30 + 8.70 = 67.00 of goods, and VAT of 12.83 + 0.87 = 13.70, give
        // 80.70.
        for (int n = 1; n <= 6; ++n) {
            c.CalcPiedeFat(2024, n, false, Decimale(-1));
            QVERIFY2(c.oiNumErrori == 0, qPrintable(c.osErrori));
            QVERIFY(c.odTotFattura > Importo());
            if (n == 1) // 58.30 at 22 % (VAT 12.826) and 8.70 at 10 %
                QCOMPARE(c.odTotFattura.testo(2), QStringLiteral("80.70"));
            if (n == 2) { // 90 exempt bears the 2.00 stamp; 12.50 + 2.75 at 22 %
                QCOMPARE(c.odTotBolli.testo(2), QStringLiteral("2.00"));
                // 90 + 2.00 + 12.50 + 2.75 = 107.25.
                QCOMPARE(c.odTotFattura.testo(2), QStringLiteral("107.25"));
            }
        }
        DbPrincipale().ChiudiConnessione(gsConnDb);
        gsConnDb = conn;
    }

    // A fixed expense applies by the goods total: within both limits, up to
    // a minimum alone, from a maximum alone.
    void fasciaSpesaFissa_data()
    {
        // The cases fix the rule. With a minimum only, the expense applies up to and including it.
        // With both limits, it applies from minimum to maximum inclusive. With a maximum only, it
        // applies from it upward. With neither, it always applies.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("minimo");
        QTest::addColumn<QString>("massimo");
        QTest::addColumn<bool>("applicata");
        QTest::newRow("solo minimo, sotto") << "80" << "100" << "0" << true;
        QTest::newRow("solo minimo, uguale") << "100" << "100" << "0" << true;
        QTest::newRow("solo minimo, sopra") << "150" << "100" << "0" << false;
        QTest::newRow("fascia, sotto") << "99.99" << "100" << "500" << false;
        QTest::newRow("fascia, minimo") << "100" << "100" << "500" << true;
        QTest::newRow("fascia, dentro") << "300" << "100" << "500" << true;
        QTest::newRow("fascia, massimo") << "500" << "100" << "500" << true;
        QTest::newRow("fascia, sopra") << "500.01" << "100" << "500" << false;
        QTest::newRow("solo massimo, sotto") << "499.99" << "0" << "500" << false;
        QTest::newRow("solo massimo, uguale") << "500" << "0" << "500" << true;
        QTest::newRow("nessun limite") << "0" << "0" << "0" << true;
    }
    void fasciaSpesaFissa()
    {
        QFETCH(QString, base);
        QFETCH(QString, minimo);
        QFETCH(QString, massimo);
        QFETCH(bool, applicata);
        QCOMPARE(scCalcPiedeFat::nellaFascia(Importo::daTesto(base), Importo::daTesto(minimo), Importo::daTesto(massimo)),
                 applicata);
    }

    void limitiSpesaCalcolata()
    {
        // limita returns the amount capped by a nonzero maximum and raised to a nonzero minimum,
        // the minimum taking effect last; zero means no limit. Traced: 30 against maximum 20 gives
        // 20, and then minimum 50 gives 50.
        const auto l = [](const char *i, const char *mi, const char *ma) {
            return scCalcPiedeFat::limita(Importo::daTesto(QString::fromLatin1(i)), Importo::daTesto(QString::fromLatin1(mi)),
                                          Importo::daTesto(QString::fromLatin1(ma)))
                .testo(2);
        };
        QCOMPARE(l("30", "0", "0"), QStringLiteral("30.00"));
        QCOMPARE(l("30", "0", "20"), QStringLiteral("20.00"));
        // A minimum above the maximum wins.
        QCOMPARE(l("30", "50", "20"), QStringLiteral("50.00"));
        QCOMPARE(l("0", "5", "0"), QStringLiteral("5.00"));
    }

    // Table names are part of the statements: anything but a plain name is
    // refused and recorded, and nothing runs.
    void nomeDiTabellaNonValido()
    {
        // The header table name carries a second statement.
        scCalcPiedeFat c;
        imposta(c);
        c.osTabTesta = QStringLiteral("FatTest; DROP TABLE FatDett");
        c.CalcPiedeFat(2024, 1, false, Decimale(-1));
        QCOMPARE(c.oiNumErrori, 1);
        QVERIFY(c.osErrori.contains(QStringLiteral("Nome di tabella non valido")));
        QVERIFY(c.osErrori.contains(QStringLiteral("(Lettura testata)")));
        // FatDett still has rows, so the DROP in the name never ran.
        GestoreRecordset rs;
        QVERIFY(!rs.Vuoto(rs.Apri(DbPrincipale(), gsConnDb, {}, QStringLiteral("SELECT * FROM FatDett"))));
    }

    // A run computes every footer as a window does, in whatever order it
    // takes the documents: the documents it read ahead serve it, as they
    // serve the withholding's second pass and a later withholding at another
    // rate; numbers without a document, or without rows, fail alike.
    void unRunComeUnaFinestra_data()
    {
        // The number lists mix existing and missing documents. Order covers 95 to 404, with
        // headers missing below 100 and above 399, apart from 96 inside its own test. Others take
        // every seventh, go backwards, or mix repeats (101 twice) with the fixed invoices and 400.
        QTest::addColumn<QList<int>>("numeri");
        QTest::addColumn<bool>("taglieEVuoti");
        QList<int> ordine, radi, ritroso;
        for (int n = 95; n < 405; ++n)
            ordine << n;
        for (int n = 100; n < 400; n += 7)
            radi << n;
        for (int n = 399; n >= 100; --n)
            ritroso << n;
        const QList<int> misti{100, 101, 101, 250, 102, 103, 398, 399, 400, 104, 1, 2, 3, 90, 105, 260, 130};
        QTest::newRow("in ordine") << ordine << false;
        QTest::newRow("in ordine, taglie e vuoti") << ordine << true;
        QTest::newRow("uno su sette") << radi << false;
        QTest::newRow("a ritroso") << ritroso << false;
        QTest::newRow("in disordine") << misti << true;
    }
    void unRunComeUnaFinestra()
    {
        QFETCH(QList<int>, numeri);
        QFETCH(bool, taglieEVuoti);
        // Size levels and deposit returns are switched on for some rows and cleared right after
        // both passes, before the comparisons.
        menu.imposta(QStringLiteral("Mag.GesTaglie"), taglieEVuoti ? QStringLiteral("S") : QString());
        menu.impostaParPers(QStringLiteral("Fatture"), QStringLiteral("GestVuotiCauz"),
                            taglieEVuoti ? QStringLiteral("S") : QString());
        int riusciti = 0;
        // Computes every number on one calculator and snapshots it. Failures are counted only on
        // the window pass (fissi false). Every number divisible by 5 also recalculates the
        // withholding at 10 % and snapshots again, so both passes give lists of equal length when
        // they agree.
        const auto calcola = [&](bool fissi) {
            scCalcPiedeFat c;
            imposta(c);
            c.obDatiFissi = fissi;
            QStringList foto;
            for (int n : std::as_const(numeri)) {
                c.CalcPiedeFat(2024, n, false, Decimale(-1));
                riusciti += !fissi && c.oiNumErrori == 0 ? 1 : 0;
                foto << QString::number(n) + u':' + fotografia(c);
                if (n % 5 == 0) {
                    c.CalcRitAcc(Decimale(10), 2);
                    foto << fotografia(c);
                }
            }
            return foto;
        };
        // The window pass runs first; the run pass then reads the same unchanged data.
        const QStringList finestra = calcola(false);
        const QStringList run = calcola(true);
        menu.imposta(QStringLiteral("Mag.GesTaglie"), QString());
        menu.impostaParPers(QStringLiteral("Fatture"), QStringLiteral("GestVuotiCauz"), QString());
        QCOMPARE(run.size(), finestra.size());
        for (qsizetype i = 0; i < run.size(); ++i)
            QCOMPARE(run.at(i), finestra.at(i));
        // Most documents compute: the comparison is not one of failures.
        QVERIFY2(riusciti > numeri.size() / 2, qPrintable(QString::number(riusciti)));
    }

    // A document's rows come by VAT code, account and number as the
    // database orders them, whether SQLite sorts them or a run orders them
    // itself: Null first, then texts by their bytes (capitals before small
    // letters, a character past the basic plane after one near its end);
    // a few rows or many.
    void ordineDelleRighe_data()
    {
        QTest::addColumn<int>("volte");
        QTest::newRow("12 righe") << 1;
        QTest::newRow("36 righe") << 3;
    }
    void ordineDelleRighe()
    {
        QFETCH(int, volte);
        // Each row gives a VAT code and "group-mastro"; an empty part is stored as Null. Sorting
        // uses SQLite's byte order on UTF-8. Null comes first, then "", then "10", "4", "E10",
        // "e10", then ﬀ (EF AC 80) before the emoji (F0 …). Within "4", "Z4" (5A) sorts before
        // "Ä4" (C3 84).
        const QList<std::pair<QVariant, QString>> righe{
            {QStringLiteral("e10"), QStringLiteral("4-40")}, {QStringLiteral("E10"), QStringLiteral("4-40")},
            {QStringLiteral("😀"), QString()},       {QStringLiteral("ﬀ"), QString()},
            {QStringLiteral("10"), QStringLiteral("4-41")},  {QStringLiteral("10"), QStringLiteral("4-40")},
            {QStringLiteral("10"), QString()},               {QVariant(), QStringLiteral("4-40")},
            {QStringLiteral(""), QStringLiteral("4-40")},    {QStringLiteral("4"), QStringLiteral("Ä4")},
            {QStringLiteral("4"), QStringLiteral("Z4")},     {QStringLiteral("10"), QStringLiteral("4-41")},
        };
        for (int r = 0; r < righe.size() * volte; ++r) {
            const auto &[iva, conti] = righe.at(r % righe.size());
            const QStringList conto = conti.split(u'-');
            // Bound parameters let the Null VAT code and Null accounts be stored as real nulls.
            // ContoVen is never set, so the account key is group plus mastro.
            DbPrincipale().Esegui(gsConnDb,
                                  QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, GruppoVen,"
                                                 " MastroVen) VALUES (2024, 500, ?, 'A', ?, ?, ?)"),
                                  {r + 1, iva, conto.value(0).isEmpty() ? QVariant() : conto.value(0),
                                   conto.value(1).isEmpty() ? QVariant() : conto.value(1)});
        }
        // Lists the RigDet numbers in the order RigheDettaglio returns them, on a run or a window.
        const auto numeri = [&](bool fissi) {
            scCalcPiedeFat c;
            imposta(c);
            c.obDatiFissi = fissi;
            QList<long long> n;
            for (const RigaLetta &r : c.RigheDettaglio(2024, 500))
                n << r.intero(ColDettaglio::RigDet);
            return n;
        };
        QList<long long> attesi;
        {
            // The expected order is SQLite's own, with Null account parts as '' and RigDet last.
            // The reader is destroyed at the closing brace, before the calculators read.
            LettoreSql l = DbPrincipale().Leggi(
                gsConnDb, QStringLiteral("SELECT RigDet FROM FatDett WHERE Anno = 2024 AND NumRif = 500 ORDER BY Iva,"
                                         " COALESCE(GruppoVen, '') || COALESCE(MastroVen, '') || COALESCE(ContoVen, ''),"
                                         " RigDet"));
            while (l.Successiva())
                attesi << l.Valore(0).toLongLong();
        }
        const QList<long long> run = numeri(true);
        const QList<long long> finestra = numeri(false);
        // Invoice 500 is removed before any check, so a failing comparison cannot leave its rows
        // behind.
        DbTotali::Esegui(QStringLiteral("DELETE FROM FatDett WHERE NumRif = 500;"));
        // Traced for one pass: Null (8) and "" (9), then the "10" rows by account and number (7
        // with no account, 6 at 440, 5 and 12 at 441), then "4" with Z4 (11) before Ä4 (10), then
        // E10 (2), e10 (1), ﬀ (4) and the emoji (3).
        if (volte == 1)
            QCOMPARE(attesi, (QList<long long>{8, 9, 7, 6, 5, 12, 11, 10, 2, 1, 4, 3}));
        QCOMPARE(attesi.size(), righe.size() * volte);
        QCOMPARE(run, attesi);
        QCOMPARE(finestra, attesi);
    }

    // A run whose own connection holds the file, having written past its
    // cache in its unit of work: a copy for reads is refused, and the run,
    // which reads its blocks on the connection, gives a window's footers.
    void unRunConIlFileTenuto()
    {
        // The window footers are taken first, with the normal cache and no unit of work open.
        GestoreDb &db = DbPrincipale();
        const auto foto = [&](bool fissi) {
            scCalcPiedeFat c;
            imposta(c);
            c.obDatiFissi = fissi;
            QStringList f;
            for (int n = 100; n < 400; ++n) {
                c.CalcPiedeFat(2024, n, false, Decimale(-1));
                f << fotografia(c);
            }
            return f;
        };
        const QStringList finestra = foto(false);
        // A 10-page cache, with the guard putting back kSqliteCache when the test returns. The
        // unit of work is declared after the guard, so it is destroyed first.
        db.Esegui(gsConnDb, QStringLiteral("PRAGMA cache_size = 10"));
        const auto ripristina = qScopeGuard([&] { db.Esegui(gsConnDb, QString::fromLatin1(kSqliteCache)); });
        UnitaDiLavoro unita(db, gsConnDb);
        // 200 rows of 300 characters are written in the unit of work, more than the small cache
        // keeps.
        db.Esegui(gsConnDb, QStringLiteral("CREATE TABLE Zavorra (Testo VARCHAR(300))"));
        for (int i = 0; i < 200; ++i)
            db.Esegui(gsConnDb, QStringLiteral("INSERT INTO Zavorra (Testo) VALUES (?)"),
                      {QString(300, QChar(u'a' + i % 26))});
        // A copy for reads is returned, but its reads are refused while the connection holds the
        // file; the run must still match the window.
        const std::shared_ptr<CopiaLetture> copia = db.CopiaPerLetture(gsConnDb);
        QVERIFY(copia);
        QVERIFY(!copia->Leggi(QStringLiteral("SELECT NumRif FROM FatTest"), {}));
        const QStringList run = foto(true);
        QCOMPARE(run.size(), finestra.size());
        for (qsizetype i = 0; i < run.size(); ++i)
            QCOMPARE(run.at(i), finestra.at(i));
    }

    // A run reads ahead of the document it is asked for, as a window does
    // not: a change to a document the run has already read is not seen.
    void unRunLeggeAvanti()
    {
        // The documents whose footer differs from a new window's after the
        // change.
        const auto superati = [&](bool fissi) {
            // The run computes 100 to 199, so it may already have read documents from 200 on. Only
            // then are their totals raised by 1.
            scCalcPiedeFat c;
            imposta(c);
            c.obDatiFissi = fissi;
            for (int n = 100; n < 200; ++n)
                c.CalcPiedeFat(2024, n, false, Decimale(-1));
            DbTotali::Esegui(QStringLiteral("UPDATE FatDett SET ValTotale = ValTotale + 1 WHERE NumRif >= 200;"));
            // A new window is created for each number, so it reads the changed rows. The
            // differences count how many documents the run had already read before the change.
            int diversi = 0;
            for (int n = 200; n < 300; ++n) {
                scCalcPiedeFat finestra;
                imposta(finestra);
                finestra.CalcPiedeFat(2024, n, false, Decimale(-1));
                c.CalcPiedeFat(2024, n, false, Decimale(-1));
                diversi += c.odTotFattura != finestra.odTotFattura ? 1 : 0;
            }
            // Put back inside the lambda, so the second call starts from the same data.
            DbTotali::Esegui(QStringLiteral("UPDATE FatDett SET ValTotale = ValTotale - 1 WHERE NumRif >= 200;"));
            return diversi;
        };
        QCOMPARE(superati(false), 0);
        QVERIFY(superati(true) > 0);
    }

    // Columns are selected by name: one that a kind of document's table
    // lacks fails when it is read, and only then, on either way of reading.
    void colonnaMancante_data()
    {
        // XDettR lacks SoggRitAcc and XDettB lacks BeneUsato, each tried with obDatiFissi false
        // and true.
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("assente");
        QTest::addColumn<bool>("fissi");
        for (const bool fissi : {false, true}) {
            // Read only for the withholding's second pass.
            QTest::addRow("SoggRitAcc%s", fissi ? " (run)" : "") << "XDettR" << "SoggRitAcc" << fissi;
            // Read on every counted row.
            QTest::addRow("BeneUsato%s", fissi ? " (run)" : "") << "XDettB" << "BeneUsato" << fissi;
        }
    }
    void colonnaMancante()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, assente);
        QFETCH(bool, fissi);
        QStringList colonne{QStringLiteral("Anno"), QStringLiteral("NumRif"), QStringLiteral("RigDet"),
                            QStringLiteral("TipoRiga"), QStringLiteral("Iva"), QStringLiteral("qta"),
                            QStringLiteral("ValUnitario"), QStringLiteral("Scontotot"), QStringLiteral("ValTotale"),
                            QStringLiteral("Omaggio"), QStringLiteral("FlScontoPag"), QStringLiteral("SoggRitAcc"),
                            QStringLiteral("GruppoVen"), QStringLiteral("MastroVen"), QStringLiteral("ContoVen"),
                            QStringLiteral("CentroDiCosto"), QStringLiteral("CompGiornMens"), QStringLiteral("DataCompDa"),
                            QStringLiteral("DataCompA"), QStringLiteral("BeneUsato"), QStringLiteral("RigLiv")};
        colonne.removeOne(assente);
        // The table is rebuilt from invoice 1's rows without the absent column. Invoice 1 has no
        // withholding, so SoggRitAcc is never read and 132.99 comes out. BeneUsato is read on
        // every counted row, so error 3265 names the table and column under the phase Lettura
        // Dettagli Normali.
        DbTotali::Esegui(QStringLiteral("DROP TABLE IF EXISTS %1;\nCREATE TABLE %1 AS SELECT %2 FROM FatDett WHERE NumRif = 1;")
                             .arg(tabella, colonne.join(QStringLiteral(", "))));
        scCalcPiedeFat c;
        imposta(c);
        c.osTabDett = tabella;
        c.obDatiFissi = fissi;
        c.CalcPiedeFat(2024, 1, false, Decimale(-1));
        if (assente == u"SoggRitAcc") {
            QVERIFY2(c.oiNumErrori == 0, qPrintable(c.osErrori));
            QCOMPARE(c.odTotFattura.testo(2), QStringLiteral("132.99"));
        } else {
            QCOMPARE(c.oiNumErrori, 1);
            QVERIFY2(c.osErrori.contains(QStringLiteral("Errore n°3265 : Elemento non trovato in questo insieme: ")
                                         + tabella + u'.' + assente),
                     qPrintable(c.osErrori));
            QVERIFY(c.osErrori.contains(QStringLiteral("(Lettura Dettagli Normali)")));
        }
    }
};

// QTEST_MAIN creates the application and runs the private slots in order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstCalcPiedeFat)
#include "tst_calcpiede.moc"
