// The checks before an export: each case is a valid set of values with one
// or two changes, and the first failing check in the fixed order.
#include "ControlliExport.h"

#include <QtTest>

#include <functional>

using Modifica = std::function<void(ParametriExport &)>;
// Registering the std::function type is what lets it serve as a QTest data column.
Q_DECLARE_METATYPE(Modifica)

namespace {

// Every check passes on this baseline, as the "tutto valido" row asserts; each row changes only a
// field or two. Fields not set here keep the ParametriExport defaults, which the rows on openssl,
// the certificate and the operation types rely on.
ParametriExport Validi()
{
    ParametriExport p;
    p.anno = QStringLiteral("2022");
    p.dataDa = QStringLiteral("01/02/2022");
    p.dataA = QStringLiteral("28/02/2022");
    p.nomeFile = QStringLiteral("/tmp/Vitral202202.xml");
    p.cfProprietario = QStringLiteral("01234567890");
    p.partitaIva = QStringLiteral("01234567890");
    return p;
}

} // namespace

class TstControlliExport : public QObject
{
    Q_OBJECT
private slots:
    // `messaggio` is empty when the checks must pass. `focus` is the number of the window's txt_
    // box the error points to, or -1 for none. As the rows pair them: 10 year, 14 and 16 dates, 20
    // file, 30 owner's code, 35 VAT number, 40 SSA, 70 expenses per line.
    void controlli_data()
    {
        QTest::addColumn<Modifica>("modifica");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<bool>("titoloExport");
        QTest::addColumn<int>("focus");
        const QString anno = QStringLiteral("Si prega di inserire l'anno");
        const QString annoNonValido = QStringLiteral("Anno non valido");
        const QString ordine = QStringLiteral("Si prega di inserire le date documento in ordine crescente");
        const QString annoData = QStringLiteral("L'anno della data deve essere uguale a quello di estrazione");
        const QString dal2021 = QStringLiteral("Dal 2021 è obbligatorio inserire le date di estrazione");
        auto riga = [](const char *nome, Modifica m, const QString &msg, bool titolo, int focus) {
            QTest::newRow(nome) << m << msg << titolo << focus;
        };
        riga("tutto valido", [](ParametriExport &) {}, QString(), false, -1);
        riga("anno vuoto", [](ParametriExport &p) { p.anno.clear(); }, anno, true, 10);
        // "0" counts as a missing year, not as an invalid one.
        riga("anno zero", [](ParametriExport &p) { p.anno = QStringLiteral("0"); }, anno, true, 10);
        // Together with the 2014 and 2049 rows, this sets the accepted years at 2014 to 2049; both
        // 2013 and 2050 are refused.
        riga("anno 2013", [](ParametriExport &p) { p.anno = QStringLiteral("2013"); }, annoNonValido, true, 10);
        riga("anno 2050", [](ParametriExport &p) { p.anno = QStringLiteral("2050"); }, annoNonValido, true, 10);
        // Before 2021, dates are optional: none at all, or only one, both pass.
        riga("anno 2014 senza date", [](ParametriExport &p) {
            p.anno = QStringLiteral("2014");
            p.dataDa.clear();
            p.dataA.clear();
        }, QString(), false, -1);
        riga("anno 2049", [](ParametriExport &p) {
            p.anno = QStringLiteral("2049");
            p.dataDa = QStringLiteral("01/01/2049");
            p.dataA = QStringLiteral("31/01/2049");
        }, QString(), false, -1);
        riga("2020 senza date", [](ParametriExport &p) {
            p.anno = QStringLiteral("2020");
            p.dataDa.clear();
            p.dataA.clear();
        }, QString(), false, -1);
        riga("2020 solo prima data", [](ParametriExport &p) {
            p.anno = QStringLiteral("2020");
            p.dataDa = QStringLiteral("01/03/2020");
            p.dataA.clear();
        }, QString(), false, -1);
        // From 2021 both dates are required; focus goes to box 14 and no title is set, even when
        // it is the second date that is missing.
        riga("2021 prima data vuota", [](ParametriExport &p) {
            p.anno = QStringLiteral("2021");
            p.dataDa.clear();
            p.dataA = QStringLiteral("31/12/2021");
        }, dal2021, false, 14);
        riga("2021 seconda data vuota", [](ParametriExport &p) {
            p.anno = QStringLiteral("2021");
            p.dataDa = QStringLiteral("01/12/2021");
            p.dataA.clear();
        }, dal2021, false, 14);
        riga("date in ordine inverso", [](ParametriExport &p) {
            p.dataDa = QStringLiteral("28/02/2022");
            p.dataA = QStringLiteral("01/02/2022");
        }, ordine, false, -1);
        // The order check comes before the year of the dates.
        riga("ordine inverso e altro anno", [](ParametriExport &p) {
            p.dataDa = QStringLiteral("01/03/2023");
            p.dataA = QStringLiteral("01/02/2022");
        }, ordine, false, -1);
        // With both dates in other years, the first one is reported (focus 14).
        riga("prima data di altro anno", [](ParametriExport &p) {
            p.dataDa = QStringLiteral("31/12/2021");
            p.dataA = QStringLiteral("01/01/2023");
        }, annoData, false, 14);
        riga("seconda data di altro anno", [](ParametriExport &p) {
            p.dataA = QStringLiteral("01/01/2023");
        }, annoData, false, 16);
        // A wrong date is reported as such, whatever the year, before the
        // other checks of the dates.
        const QString errata = QStringLiteral("Data Errata o Campo Errato");
        // The 31st of February is not a date, although it has the right shape.
        riga("prima data impossibile", [](ParametriExport &p) {
            p.dataDa = QStringLiteral("31/02/2024");
        }, errata, true, 14);
        riga("seconda data non una data", [](ParametriExport &p) {
            p.dataA = QStringLiteral("abc");
        }, errata, true, 16);
        // A date the window has marked as wrong is reported as such even when its text parses;
        // here that beats the year mismatch of 01/01/2023.
        riga("data rossa dalla finestra", [](ParametriExport &p) {
            p.dataA = QStringLiteral("01/01/2023");
            p.dataInErrore = 16;
        }, errata, true, 16);
        // The window's mark on the first date comes before the order check.
        riga("data errata e date in ordine inverso", [](ParametriExport &p) {
            p.dataDa = QStringLiteral("28/02/2022");
            p.dataA = QStringLiteral("01/02/2022");
            p.dataInErrore = 14;
        }, errata, true, 14);
        // The year is checked before any date.
        riga("anno vuoto prima della data errata", [](ParametriExport &p) {
            p.anno.clear();
            p.dataDa = QStringLiteral("abc");
        }, anno, true, 10);
        riga("nome file vuoto", [](ParametriExport &p) { p.nomeFile.clear(); },
             QStringLiteral("Si prega di indicare il nome del file"), true, 20);
        // Tabs count as blanks too: a name made only of blanks counts as missing.
        riga("nome file di soli spazi", [](ParametriExport &p) { p.nomeFile = QStringLiteral(" \t "); },
             QStringLiteral("Si prega di indicare il nome del file"), true, 20);
        const QString windows = QStringLiteral("Il nome del file è un percorso di Windows (con \"\\\" o un'unità come "
                                               "\"C:\"): indicare una cartella di questo computer o sceglierla con "
                                               "\"Cambia\"");
        riga("unità e barre di Windows", [](ParametriExport &p) {
            p.nomeFile = QStringLiteral("C:\\Dati\\Vitral202202.xml");
        }, windows, true, 20);
        // One backslash anywhere in the name is enough to refuse it.
        riga("cartella chiusa da una barra di Windows", [](ParametriExport &p) {
            p.nomeFile = QStringLiteral("/tmp/dati\\Vitral202202.xml");
        }, windows, true, 20);
        riga("unità senza barra", [](ParametriExport &p) { p.nomeFile = QStringLiteral("D:Vitral202202.xml"); },
             windows, true, 20);
        riga("codice fiscale vuoto", [](ParametriExport &p) { p.cfProprietario.clear(); },
             QStringLiteral("Manca il codice fiscale del proprietario"), true, 30);
        // Any non-blank text passes as the owner's code; only empty or blank fails.
        riga("Mancante vale come valore", [](ParametriExport &p) { p.cfProprietario = QStringLiteral("Mancante"); },
             QString(), false, -1);
        riga("codice fiscale di soli spazi", [](ParametriExport &p) { p.cfProprietario = QStringLiteral("   "); },
             QStringLiteral("Manca il codice fiscale del proprietario"), true, 30);
        riga("partita iva vuota", [](ParametriExport &p) { p.partitaIva.clear(); },
             QStringLiteral("Manca la partita iva di chi emette la fattura"), true, 35);
        riga("partita iva di soli spazi", [](ParametriExport &p) { p.partitaIva = QStringLiteral(" \t"); },
             QStringLiteral("Manca la partita iva di chi emette la fattura"), true, 35);
        const QString ssa = QStringLiteral("Per farmacie o strutture sono obbligatori Codice Regione e Codice ASL");
        // An SSA code requires both a region and an ASL code, and a blank ASL code counts as
        // missing; a region with no SSA code passes.
        riga("SSA senza regione", [](ParametriExport &p) {
            p.codSSA = QStringLiteral("123456");
            p.codAsl = QStringLiteral("201");
        }, ssa, true, 40);
        riga("SSA senza ASL", [](ParametriExport &p) {
            p.codSSA = QStringLiteral("123456");
            p.codRegione = QStringLiteral("120");
        }, ssa, true, 40);
        riga("SSA con ASL di spazi", [](ParametriExport &p) {
            p.codSSA = QStringLiteral("123456");
            p.codRegione = QStringLiteral("120");
            p.codAsl = QStringLiteral("  ");
        }, ssa, true, 40);
        riga("regione senza SSA", [](ParametriExport &p) { p.codRegione = QStringLiteral("120"); }, QString(), false,
             -1);
        // Only with encryption on are the missing program and the missing certificate refused;
        // once `criptato` is false, neither is checked.
        riga("openssl mancante", [](ParametriExport &p) { p.opensslManca = true; },
             QStringLiteral("Manca il programma per criptazione codifi fiscali"), true, -1);
        riga("openssl mancante senza criptare", [](ParametriExport &p) {
            p.opensslManca = true;
            p.sanitelManca = true;
            p.criptato = false;
        }, QString(), false, -1);
        riga("certificato mancante", [](ParametriExport &p) { p.sanitelManca = true; },
             QStringLiteral("Manca il file del certificato per criptazione codifi fiscali"), true, -1);
        // Any one operation type is enough, as the "solo cancellazione" row shows.
        riga("nessun tipo operazione", [](ParametriExport &p) { p.tipiOperazione = {false, false, false, false}; },
             QStringLiteral("Selezionare almeno un tipo operazione da estrarre"), true, -1);
        // "Num. spese per riga" of the semicolon file: empty, 0 or below
        // give one group; what is no whole count within 16 bits is refused.
        const QString spese = QStringLiteral("Num. spese per riga non valido: indicare un numero intero non oltre 32767");
        // The boundary is 32767, the largest value 16 signed bits hold; 32768 is refused. When
        // `csv` is false the text is not checked at all, so "tre" passes.
        const struct { const char *nome; const char *testo; bool csv; bool buono; } casiSpese[] = {
            {"spese per riga 32767", "32767", true, true},     {"spese per riga 0", "0", true, true},
            {"spese per riga negative", "-2", true, true},     {"spese per riga vuote", "", true, true},
            {"spese per riga 32768", "32768", true, false},    {"spese per riga enormi", "99999999999", true, false},
            {"spese per riga in lettere", "tre", true, false}, {"spese per riga con decimali", "2,5", true, false},
            {"spese per riga senza csv", "tre", false, true},
        };
        // Each lambda copies its case; the strings it points to are literals, so they stay valid
        // after the loop ends.
        for (const auto &c : casiSpese)
            riga(c.nome, [c](ParametriExport &p) {
                p.csv = c.csv;
                p.speseRiga = QString::fromLatin1(c.testo);
            }, c.buono ? QString() : spese, !c.buono, c.buono ? -1 : 70);
        riga("solo cancellazione", [](ParametriExport &p) { p.tipiOperazione = {false, false, false, true}; },
             QString(), false, -1);
    }
    void controlli()
    {
        QFETCH(Modifica, modifica);
        QFETCH(QString, messaggio);
        QFETCH(bool, titoloExport);
        QFETCH(int, focus);
        ParametriExport p = Validi();
        modifica(p);
        const auto controlli = ControllaParametri(p);
        const auto *esito = std::get_if<ControlloFallito>(&controlli);
        // Checking first that failure happens exactly when a message is expected keeps the later
        // comparisons from reading a result that passed.
        QCOMPARE(esito != nullptr, !messaggio.isEmpty());
        if (!esito)
            return;
        QCOMPARE(esito->messaggio, messaggio);
        // A failure carries either TitoloExport or an empty title, never any other.
        QCOMPARE(esito->titolo, titoloExport ? TitoloExport : QString());
        QCOMPARE(esito->focus, focus);
    }

    // Values that pass come back as the checks read them, for the run to
    // bind: the year, each date or a null date for an empty box, and the
    // file's name without the blanks around it.
    void valoriControllati_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("annoLetto");
        QTest::addColumn<QDate>("daLetta");
        QTest::addColumn<QDate>("aLetta");
        QTest::addColumn<QString>("nomeFile");
        QTest::addColumn<QString>("nomeLetto");
        const QString nome = QStringLiteral("/tmp/Vitral202202.xml");
        QTest::newRow("date date") << "2022" << "01/02/2022" << "28/02/2022" << 2022 << QDate(2022, 2, 1)
                                   << QDate(2022, 2, 28) << nome << nome;
        // The year is read without its blanks, " 2020 " giving 2020, and an empty box gives a null
        // QDate.
        QTest::newRow("anno con spazi, nessuna data") << " 2020 " << "" << "" << 2020 << QDate() << QDate() << nome
                                                     << nome;
        QTest::newRow("solo la seconda data") << "2019" << "" << "15/06/2019" << 2019 << QDate() << QDate(2019, 6, 15)
                                              << nome << nome;
        // A name pasted with blanks or a line end around it.
        QTest::newRow("nome file con spazi") << "2022" << "01/02/2022" << "28/02/2022" << 2022 << QDate(2022, 2, 1)
                                             << QDate(2022, 2, 28) << " " + nome + "\t\r\n" << nome;
    }
    void valoriControllati()
    {
        QFETCH(QString, anno);
        QFETCH(QString, da);
        QFETCH(QString, a);
        // Only the year, the dates and the name vary; everything else comes from Validi.
        ParametriExport p = Validi();
        p.anno = anno;
        p.dataDa = da;
        p.dataA = a;
        QFETCH(QString, nomeFile);
        p.nomeFile = nomeFile;
        const auto controlli = ControllaParametri(p);
        const auto *valori = std::get_if<ValoriExport>(&controlli);
        // QVERIFY ends the test here if the checks failed, before `valori` is used.
        QVERIFY(valori);
        // QTEST compares with the current row's column of that name.
        QTEST(valori->anno, "annoLetto");
        QTEST(valori->dataDa, "daLetta");
        QTEST(valori->dataA, "aLetta");
        QTEST(valori->nomeFile, "nomeLetto");
    }
};

QTEST_MAIN(TstControlliExport)
#include "tst_controlliexport.moc"
