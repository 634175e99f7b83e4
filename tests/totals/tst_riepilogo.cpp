// The VAT summary tree and the keyed amount vector: keys ignoring case, the
// order of addition, failures on absent and duplicate keys, discount levels.
#include "CollVett.h"
#include "ErroreVb.h"
#include "NumeroErrore.h"
#include "scIve.h"

#include <QtTest>

namespace {

// Collects the VAT codes in the collection's iteration order, so that a single QStringList
// comparison checks both which codes are present and the order in which they were added.
QStringList codici(const scIve &ive)
{
    QStringList l;
    for (const scIva &iva : ive.ocCollIva)
        l << iva.osIva;
    return l;
}

// Parses a Latin-1 literal into an Importo through daTesto, so expected amounts such as "10.5" can
// be written as plain text.
Importo e(const char *t)
{
    return Importo::daTesto(QString::fromLatin1(t));
}

} // namespace

class TstRiepilogo : public QObject
{
    Q_OBJECT

private slots:
    // A new summary has no codes. Clear after an add returns it to that empty state, so an earlier
    // code is not found afterwards.
    void vuotoEPulito()
    {
        scIve ive;
        QVERIFY(!ive.obEsiste(QStringLiteral("22")));
        QVERIFY(codici(ive).isEmpty());
        ive.AddIva(QStringLiteral("22"));
        ive.Clear();
        QVERIFY(!ive.obEsiste(QStringLiteral("22")));
        QVERIFY(codici(ive).isEmpty());
    }

    // Codes and counterparts are matched ignoring letter case but keep the spelling of their first
    // add. "e10" is found as "E10", a second add as "E10" fails with 457, and the list still holds
    // only "e10".
    void chiaviSenzaMaiuscole()
    {
        scIve ive;
        ive.AddIva(QStringLiteral("e10"));
        QVERIFY(ive.obEsiste(QStringLiteral("E10")));
        QCOMPARE(NumeroErrore([&] { ive.AddIva(QStringLiteral("E10")); }), 457L);
        QCOMPARE(codici(ive), QStringList{QStringLiteral("e10")});
        scIva &iva = ive.ogIva(QStringLiteral("E10"));
        // A counterpart added with a cost centre starts with one entry for it, which is why the
        // case-insensitive entry test that follows succeeds and the count stays 1 after the failed
        // duplicate add.
        iva.AddControP(QStringLiteral("ab1"), QStringLiteral("mag"), QString());
        QVERIFY(iva.obCPEsiste(QStringLiteral("AB1")));
        QVERIFY(iva.obCdcCompEsiste(QStringLiteral("AB1"), QStringLiteral("MAG"), QString()));
        QCOMPARE(NumeroErrore([&] { iva.AddControP(QStringLiteral("AB1"), QString(), QString()); }), 457L);
        QCOMPARE(iva.ogControp(QStringLiteral("ab1")).ocCdcCompetenza.Count(), 1);
    }

    // Iteration follows the order of addition, not sorted order: "22" comes before "10" and "4".
    void ordineDiAggiunta()
    {
        scIve ive;
        for (const char *c : {"22", "10", "4", "E10", "A"})
            ive.AddIva(QString::fromLatin1(c));
        QCOMPARE(codici(ive), (QStringList{"22", "10", "4", "E10", "A"}));
        // Removing by key from ocCollIva leaves the other codes in their order, and lookups still
        // ignore case afterwards ("a" finds "A").
        ive.ocCollIva.Remove(QStringLiteral("10"));
        QCOMPARE(codici(ive), (QStringList{"22", "4", "E10", "A"}));
        QVERIFY(ive.obEsiste(QStringLiteral("a")));
        QCOMPARE(ive.ogIva(QStringLiteral("E10")).osIva, QStringLiteral("E10"));
    }

    void contropartitaConPrimaVoce()
    {
        // A counterpart added with an empty cost centre and competence gets exactly one entry,
        // whose key is "CD", that is "C" + "" + "D" + "".
        scIve ive;
        ive.AddIva(QStringLiteral("22"));
        scIva &iva = ive.ogIva(QStringLiteral("22"));
        iva.AddControP(QStringLiteral("4001"), QString(), QString());
        const scControP &cp = iva.ogControp(QStringLiteral("4001"));
        QCOMPARE(cp.ocCdcCompetenza.Count(), 1);
        const scControPCDCComp &voce = *cp.ocCdcCompetenza.begin();
        QCOMPARE(voce.osKey, QStringLiteral("CD"));
        QVERIFY(voce.osCentroDiCosto.isEmpty() && voce.osCompetenza.isEmpty());
        // The new entry's key is "C" + cost centre + "D" + competence, as the expected osKey two
        // lines below spells out.
        iva.AddCdcComp(QStringLiteral("4001"), QStringLiteral("MAG"), QStringLiteral("M01/03/202431/03/2024"));
        QVERIFY(iva.obCdcCompEsiste(QStringLiteral("4001"), QStringLiteral("MAG"), QStringLiteral("M01/03/202431/03/2024")));
        QCOMPARE(iva.ogCdcComp(QStringLiteral("4001"), QStringLiteral("MAG"), QStringLiteral("M01/03/202431/03/2024")).osKey,
                 QStringLiteral("CMAGDM01/03/202431/03/2024"));
        // An empty cost centre and competence rebuild the existing "CD" key, so this add fails
        // with 457.
        QCOMPARE(NumeroErrore([&] { iva.AddCdcComp(QStringLiteral("4001"), QString(), QString()); }), 457L);
    }

    // An entry is its key: a cost centre and competence that make the key
    // of another entry find that one, whatever their letter case, and
    // cannot be added again.
    void voceDellaChiave()
    {
        scIve ive;
        ive.AddIva(QStringLiteral("22"));
        scIva &iva = ive.ogIva(QStringLiteral("22"));
        iva.AddControP(QStringLiteral("4001"), QStringLiteral("aD"), QString());
        const QString conto = QStringLiteral("4001");
        QCOMPARE(iva.ogCdcComp(conto, QStringLiteral("aD"), QString()).osCentroDiCosto, QStringLiteral("aD"));
        // "C" + "a" + "D" + "D" is "C" + "aD" + "D" + "".
        QVERIFY(iva.obCdcCompEsiste(conto, QStringLiteral("a"), QStringLiteral("D")));
        QCOMPARE(iva.ogCdcComp(conto, QStringLiteral("a"), QStringLiteral("D")).osCentroDiCosto, QStringLiteral("aD"));
        QCOMPARE(iva.ogCdcComp(conto, QStringLiteral("AD"), QString()).osCentroDiCosto, QStringLiteral("aD"));
        QCOMPARE(NumeroErrore([&] { iva.AddCdcComp(conto, QStringLiteral("a"), QStringLiteral("D")); }), 457L);
        // A cost centre whose key matches no entry fails with 5 rather than returning a default
        // entry.
        QCOMPARE(NumeroErrore([&] { iva.ogCdcComp(conto, QStringLiteral("b"), QString()); }), 5L);
        // Past a few entries the key finds them all the same.
        for (int i = 0; i < 12; ++i)
            iva.AddCdcComp(conto, QStringLiteral("c%1").arg(i), QString());
        // After twelve more entries, "C11" still finds the entry stored as "c11", so case folding
        // holds however many entries there are.
        QCOMPARE(iva.ogCdcComp(conto, QStringLiteral("C11"), QString()).osCentroDiCosto, QStringLiteral("c11"));
        QVERIFY(iva.obCdcCompEsiste(conto, QStringLiteral("c0"), QString()));
    }

    // obCPEsiste only answers false for an absent counterpart, while every call that needs the
    // counterpart fails with 5.
    void assentiEsistenza()
    {
        scIve ive;
        ive.AddIva(QStringLiteral("22"));
        scIva &iva = ive.ogIva(QStringLiteral("22"));
        QVERIFY(!iva.obCPEsiste(QStringLiteral("9999")));
        // The entry test needs its counterpart: an absent one fails.
        QCOMPARE(NumeroErrore([&] { iva.obCdcCompEsiste(QStringLiteral("9999"), QString(), QString()); }), 5L);
        QCOMPARE(NumeroErrore([&] { iva.AddCdcComp(QStringLiteral("9999"), QString(), QString()); }), 5L);
        QCOMPARE(NumeroErrore([&] { ive.ogIva(QStringLiteral("10")); }), 5L);
        // A write to an absent code fails and adds nothing.
        QCOMPARE(NumeroErrore([&] { ive.Scrivi(QStringLiteral("10"), &scIva::odImpon, e("1")); }), 5L);
        // The failed Scrivi must not create the code on the way, so "10" is still absent.
        QVERIFY(!ive.obEsiste(QStringLiteral("10")));
        // Even with pbConto true, which reads the counterpart's own amount, an absent counterpart
        // fails with 5.
        QCOMPARE(NumeroErrore([&] { iva.odCP(QStringLiteral("9999"), true, {}, {}, &ImportiComuni::odSVal); }), 5L);
    }

    void importiAiTreLivelli()
    {
        scIve ive;
        ive.AddIva(QStringLiteral("22"));
        // Scrivi and Leggi take a pointer to member, so one call reaches either an ImportiComuni
        // amount or an scIva field such as osDescrizione on the named code.
        ive.Scrivi(QStringLiteral("22"), &ImportiComuni::odSVal, e("10.5"));
        QCOMPARE(ive.Leggi(QStringLiteral("22"), &ImportiComuni::odSVal), e("10.5"));
        ive.Scrivi(QStringLiteral("22"), &scIva::osDescrizione, QStringLiteral("Iva 22%"));
        QCOMPARE(ive.ogIva(QStringLiteral("22")).osDescrizione, QStringLiteral("Iva 22%"));

        scIva &iva = ive.ogIva(QStringLiteral("22"));
        iva.AddControP(QStringLiteral("4001"), QStringLiteral("MAG"), QString());
        iva.AddCdcComp(QStringLiteral("4001"), QString(), QString());
        // With pbConto true the amount goes to the counterpart itself (3). With false it goes to
        // the entry named by cost centre and competence: "MAG" gets 1 and the empty "CD" entry
        // gets 2.
        iva.odCP(QStringLiteral("4001"), true, {}, {}, &ImportiComuni::odIvaOmaggioT, e("3"));
        iva.odCP(QStringLiteral("4001"), false, QStringLiteral("MAG"), {}, &ImportiComuni::odIvaOmaggioT, e("1"));
        iva.odCP(QStringLiteral("4001"), false, {}, {}, &ImportiComuni::odIvaOmaggioT, e("2"));
        // With pbConto the counterpart's own amount, whatever entry is named.
        QCOMPARE(iva.odCP(QStringLiteral("4001"), true, QStringLiteral("MAG"), QStringLiteral("x"),
                          &ImportiComuni::odIvaOmaggioT),
                 e("3"));
        // The entry lookup ignores case, so "mag" reads back the 1 written under "MAG".
        QCOMPARE(iva.odCP(QStringLiteral("4001"), false, QStringLiteral("mag"), {}, &ImportiComuni::odIvaOmaggioT), e("1"));
        QCOMPARE(iva.ogCdcComp(QStringLiteral("4001"), {}, {}).odIvaOmaggioT, e("2"));
        // Naming an entry that the counterpart does not have fails with 5 instead of creating it.
        QCOMPARE(NumeroErrore([&] { iva.odCP(QStringLiteral("4001"), false, QStringLiteral("ALTRO"), {}, &ImportiComuni::odImpon); }),
                 5L);
    }

    // CPClear drops every counterpart but keeps the code's own amounts, including the prepared
    // discount levels.
    void cpClearTieneIlCodice()
    {
        scIve ive;
        ive.AddIva(QStringLiteral("22"));
        scIva &iva = ive.ogIva(QStringLiteral("22"));
        iva.odImpon = e("100");
        // Level 2 has to be prepared before it is written; writing an unprepared level fails with
        // 9, as livelliDiSconto checks.
        iva.PrepMerceSco(2);
        iva.odMerceSco(2, Decimale(90));
        iva.AddControP(QStringLiteral("4001"), {}, {});
        iva.AddControP(QStringLiteral("4002"), {}, {});
        iva.CPClear();
        QCOMPARE(iva.ocCollControPte.Count(), 0);
        QCOMPARE(iva.odImpon, e("100"));
        QCOMPARE(iva.odMerceSco(2).testo(), QStringLiteral("90"));
    }

    void livelliDiSconto()
    {
        scIve ive;
        ive.AddIva(QStringLiteral("22"));
        scIva &iva = ive.ogIva(QStringLiteral("22"));
        iva.odMerce = e("120");
        // Without levels every index answers the goods value, 0 included.
        QCOMPARE(iva.odMerceSco(0).testo(), QStringLiteral("120"));
        QCOMPARE(iva.odMerceSco(5).testo(), QStringLiteral("120"));
        QCOMPARE(NumeroErrore([&] { iva.odMerceSco(1, Decimale(1)); }), 9L);

        // Preparing 2 levels makes indices 0 to 2 read zero, index 0 included, where before they
        // all read the goods value 120.
        iva.PrepMerceSco(2);
        QCOMPARE(iva.oiNumSconti(), 2);
        for (int i = 0; i <= 2; ++i)
            QCOMPARE(iva.odMerceSco(i).testo(), QStringLiteral("0"));
        iva.odMerceSco(1, Decimale(100));
        iva.odMerceSco(2, Decimale(90));
        // Growing from 2 to 4 levels fills the new levels 3 and 4 with the last existing value,
        // 90.
        iva.PrepMerceSco(4);
        QCOMPARE(iva.oiNumSconti(), 4);
        QCOMPARE(iva.odMerceSco(3).testo(), QStringLiteral("90"));
        QCOMPARE(iva.odMerceSco(4).testo(), QStringLiteral("90"));
        // Asking for fewer levels than exist (3 after 4) leaves the count at 4.
        iva.PrepMerceSco(3);
        QCOMPARE(iva.oiNumSconti(), 4);
        // Beyond the levels: the goods value; a write there fails.
        QCOMPARE(iva.odMerceSco(5).testo(), QStringLiteral("120"));
        QCOMPARE(NumeroErrore([&] { iva.odMerceSco(5, Decimale(1)); }), 9L);
        // A negative index fails with 9 even on a read, unlike an index past the last level.
        QCOMPARE(NumeroErrore([&] { iva.odMerceSco(-1); }), 9L);
        // scIve forwards oiNumSconti and PrepMerceSco by code, and an absent code fails with 5.
        QCOMPARE(ive.oiNumSconti(QStringLiteral("22")), 4);
        QCOMPARE(NumeroErrore([&] { ive.PrepMerceSco(QStringLiteral("10"), 2); }), 5L);
    }

    // Small collections look for their keys one by one, larger ones keep an
    // index: both find, refuse and remove a key ignoring case, keep the
    // order of addition, and stay right across a removal and a clear.
    void chiaviInOgniDimensione_data()
    {
        // Each row gives how many codes are added; the same checks run for every size.
        QTest::addColumn<int>("quanti");
        QTest::newRow("pochi") << 5;
        QTest::newRow("al limite") << 9;
        QTest::newRow("molti") << 40;
    }
    void chiaviInOgniDimensione()
    {
        QFETCH(int, quanti);
        scIve ive;
        QStringList attesi;
        for (int i = 0; i < quanti; ++i) {
            // Each code ends in the non-ASCII "à", so the case-insensitive match must also fold
            // "À"; for example "C3À" finds "c3à".
            const QString codice = QStringLiteral("c%1à").arg(i);
            ive.AddIva(codice);
            attesi << codice;
        }
        QCOMPARE(codici(ive), attesi);
        for (int i = 0; i < quanti; ++i)
            QCOMPARE(ive.ogIva(QStringLiteral("C%1À").arg(i)).osIva, attesi.at(i));
        QCOMPARE(NumeroErrore([&] { ive.AddIva(QStringLiteral("C0À")); }), 457L);
        // The code one past the last added was never added and fails with 5.
        QCOMPARE(NumeroErrore([&] { ive.ogIva(QStringLiteral("c%1à").arg(quanti)); }), 5L);

        // Removing the second code and adding it again puts it at the end, not back at index 1.
        ive.ocCollIva.Remove(QStringLiteral("C1À"));
        attesi.removeAt(1);
        QVERIFY(!ive.obEsiste(QStringLiteral("c1à")));
        for (const QString &codice : attesi)
            QCOMPARE(ive.ogIva(codice.toUpper()).osIva, codice);
        ive.AddIva(QStringLiteral("c1à"));
        attesi << QStringLiteral("c1à");
        QCOMPARE(codici(ive), attesi);
        QCOMPARE(ive.ogIva(QStringLiteral("C1À")).osIva, QStringLiteral("c1à"));

        // After Clear, a code that existed before under another spelling can be added again and
        // keeps the new spelling "C0À".
        ive.Clear();
        QVERIFY(!ive.obEsiste(QStringLiteral("c0à")));
        ive.AddIva(QStringLiteral("C0À"));
        QCOMPARE(codici(ive), QStringList{QStringLiteral("C0À")});
    }

    // Writing to an existing key replaces its value (5 then 7). Keys match ignoring case and are
    // listed in the order they were added.
    void vettoreChiavi()
    {
        CollVett v;
        v.ovValore(QStringLiteral("3"), e("5"));
        v.ovValore(QStringLiteral("3"), e("7"));
        QCOMPARE(v.ovValore(QStringLiteral("3")), e("7"));
        QVERIFY(!v.obChiaveEsiste(QStringLiteral("TR")));
        v.ovValore(QStringLiteral("TR"), e("1.5"));
        QVERIFY(v.obChiaveEsiste(QStringLiteral("tr")));
        QCOMPARE(v.Chiavi(), (QStringList{"3", "TR"}));
        // Reading a key that was never written gives a zero amount instead of failing.
        QVERIFY(v.ovValore(QStringLiteral("assente")).zero());
        // Azzera removes the keys themselves, not only their values, so neither key is found and
        // Chiavi is empty.
        v.Azzera();
        QVERIFY(!v.obChiaveEsiste(QStringLiteral("3")));
        QVERIFY(!v.obChiaveEsiste(QStringLiteral("TR")));
        QVERIFY(v.Chiavi().isEmpty());
    }
};

QTEST_MAIN(TstRiepilogo)
#include "tst_riepilogo.moc"
