// Hostile values in every text column and window value the export reads,
// and stored numbers, dates and codes at and past each limit the schema
// sets, on an SQLite file and (as tst_valoriostili_pg) on PostgreSQL through
// ODBC (where a value is cut to its column's width, as the server would
// refuse it whole): every XML file written is well-formed and either passes
// the schema or the lists name every element the schema refuses with its
// document; every semicolon file keeps its records and fields, and a value
// written with characters replaced is reported with its column and document.
#include "EsportazioneTS.h"
#include "ElementiXml.h"
#include "Globali.h"
#include "ScriptSql.h"
#include "SupportoExport.h"
#include "SupportoPg.h"
#include "Testo.h"
#include "UnitaDiLavoro.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace SupportoExport;

namespace {

// Where a hostile value goes: a column of document 2 (its header, its line
// or its customer's account) or a value of the window.
struct Posto
{
    const char *nome;
    const char *tabella; // nullptr: a value of the window
    int larghezza;       // the column's width
    // The semicolon file's column that carries the value as text; nullptr
    // when it carries something else (a code made from it, or nothing).
    const char *campoCsv;
};

const Posto kPosti[] = {
    {"pIva", "VitralTest", 28, nullptr},
    {"PreDoc", "VitralTest", 20, "Numero documento"},
    {"PreDocNC", "VitralTest", 20, "Numero fattura rimborsata"},
    {"PagAnt", "VitralTest", 1, nullptr},
    {"FlagOper", "VitralTest", 1, nullptr},
    {"pagamentoTracciato", "VitralTest", 1, nullptr},
    {"tipoDocumento", "VitralTest", 1, "Tipo documento"},
    {"TipoSpesa", "VitralDett", 2, "Tipo Spesa"},
    {"FlagTipoSpesa", "VitralDett", 1, "Tipo Spesa"},
    {"Natura", "VitralDett", 10, "naturaIVA"},
    {"CodFisc", "PianoConti", 16, "Codice fiscale cliente"},
    {"flagOpposizione", "PianoConti", 1, nullptr},
    {"cfProprietario", nullptr, 0, nullptr},
    {"partitaIva", nullptr, 0, nullptr},
    {"codRegione", nullptr, 0, nullptr},
    {"codAsl", nullptr, 0, nullptr},
    {"codSSA", nullptr, 0, nullptr},
    {"staAnnoDoc", nullptr, 0, "Numero documento"},
};

QString emoji(int n)
{
    return QString::fromUcs4(U"\U0001F600").repeated(n);
}

struct Ostile
{
    const char *nome;
    QString valore;
    bool soloFinestra; // a database cannot hold it
};

QList<Ostile> Ostili()
{
    return {
        {"coppie di surrogati", emoji(12), false},
        {"U+FFFE e U+FFFF", QStringLiteral("A") + QChar(0xFFFE) + QStringLiteral("B") + QChar(0xFFFF) + u'C', false},
        {"caratteri di controllo", QStringLiteral("A\x01" "B\x1F" "C\x07" "D\x0B"), false},
        {"]]>", QStringLiteral("]]><x>&'\""), false},
        {"300 caratteri", QStringLiteral("X").repeated(300), false},
        {"punto e virgola", QStringLiteral(";;A;B"), false},
        {"CR LF", QStringLiteral("\r\nA\rB\nC"), false},
        {"a capo finale", QStringLiteral("B\n"), false},
        {"virgolette in testa", QStringLiteral("\"AB"), false},
        {"uguale in testa", QStringLiteral("=1+2"), false},
        {"segno + in testa", QStringLiteral("+A1"), false},
        {"segno - in testa", QStringLiteral("-A1"), false},
        {"chiocciola in testa", QStringLiteral("@A1"), false},
        {"fuori da Windows-1252", QStringLiteral("\u0141\u20AC\u017E\u4E2D\u00DF"), false},
        {"surrogato spaiato", QString(QChar(0xD83D)) + QStringLiteral("AB") + QChar(0xDE00), true},
        {"NUL", QString(QChar(0)) + QStringLiteral("AB"), true},
    };
}

// The first n characters, as a server column of that width keeps them.
QString Taglia(const QString &valore, int n)
{
    return n > 0 ? PrimiCaratteri(valore, n) : valore;
}

// What the semicolon file writes of the value in its column (the type and
// its flag share one, trimmed; the nature is cut to two characters; a
// series follows its number; a fiscal code goes without the blanks and line
// breaks around it).
QString ParteScritta(const QString &nome, const QString &valore)
{
    if (nome == QLatin1String("CodFisc"))
        return valore.trimmed();
    if (nome == QLatin1String("PreDoc"))
        return QStringLiteral("12/") + valore;
    if (nome == QLatin1String("PreDocNC"))
        return QStringLiteral("11/") + valore;
    if (nome == QLatin1String("Natura"))
        return Taglia(valore, 2);
    if (nome == QLatin1String("TipoSpesa"))
        return (valore + QStringLiteral(" 1")).trimmed();
    if (nome == QLatin1String("FlagTipoSpesa"))
        return (QStringLiteral("TK ") + valore).trimmed();
    return valore;
}

// The complaints of xmllint: the line and every element name each names.
struct Rifiuto
{
    int riga = 0;
    QStringList elementi;
    QString testo;
};

QList<Rifiuto> Rifiuti(const QString &errori)
{
    static const QRegularExpression re(QStringLiteral(":(\\d+): element \\w+: Schemas validity error : (.*)"));
    static const QRegularExpression nome(QStringLiteral("'(\\w+)'|[(,] (\\w+)"));
    QList<Rifiuto> r;
    for (const QString &riga : errori.split(u'\n')) {
        const auto m = re.match(riga);
        if (!m.hasMatch())
            continue;
        Rifiuto x{m.captured(1).toInt(), {}, riga};
        for (auto it = nome.globalMatch(m.captured(2)); it.hasNext();) {
            const auto n = it.next();
            x.elementi << (n.captured(1).isEmpty() ? n.captured(2) : n.captured(1));
        }
        r << x;
    }
    return r;
}

// The document (1-based, in file order) of each line; 0 outside documents.
QList<int> DocumentiPerRiga(const QByteArray &xml)
{
    QList<int> doc{0};
    int n = 0;
    bool dentro = false;
    for (const QByteArray &riga : xml.split('\n')) {
        if (riga.contains("<documentoSpesa>")) {
            ++n;
            dentro = true;
        }
        doc << (dentro ? n : 0);
        if (riga.contains("</documentoSpesa>"))
            dentro = false;
    }
    return doc;
}

bool BenFormato(const QString &file, QString *errori)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    p.waitForFinished(-1);
    *errori = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// What is wrong with a written XML file and the run's lists: "" when the
// file is well-formed and either passes the schema or every element the
// schema refuses is named in the lists with its document (document N of the
// file is "scheda N" in these fixtures) and the summary does not read clean.
QString RifiutiNonSegnalati(const QString &file, const QString &voci, const QString &riepilogo)
{
    QString errori;
    if (!BenFormato(file, &errori))
        return errori;
    if (ValidaXml(file, &errori))
        return {};
    const QList<int> documenti = DocumentiPerRiga(LeggiFile(file));
    for (const Rifiuto &r : Rifiuti(errori)) {
        const int doc = documenti.value(r.riga);
        bool nominato = false;
        for (const QString &voce : Voci(voci)) {
            const bool documento = doc == 0 || voce.contains(QStringLiteral("scheda %1").arg(doc));
            for (const QString &e : r.elementi)
                nominato = nominato || (documento && voce.startsWith(e + u' '));
        }
        if (!nominato)
            return r.testo + QStringLiteral("\nnon nelle liste:") + voci;
    }
    if (!riepilogo.contains(QStringLiteral("mancanti o non validi")))
        return QStringLiteral("riepilogo pulito di un file rifiutato: ") + riepilogo;
    return {};
}

// The records of a semicolon file as a spreadsheet reads them, each as its
// number of fields: a field that opens with a double quote runs to the
// next one, over separators and line ends.
QList<qsizetype> Campi(const QByteArray &csv)
{
    QList<qsizetype> n;
    qsizetype campi = 1;
    bool inizioCampo = true;
    bool tra = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const char c = csv.at(i);
        if (tra) {
            tra = c != '"';
        } else if (c == '"' && inizioCampo) {
            tra = true;
        } else if (c == ';') {
            ++campi;
            inizioCampo = true;
            continue;
        } else if (c == '\n') {
            n << campi;
            campi = 1;
            inizioCampo = true;
            continue;
        }
        inizioCampo = false;
    }
    if (!inizioCampo || campi > 1)
        n << campi;
    return n;
}

} // namespace

class TstValoriOstili : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString schema;
    GestoreDb db;
    QString conn;
    MessaggiRegistrati msg;
    QList<qsizetype> m_campiBase;

    // Two documents of 2024: 1 as it should be, 2 a refund that takes the
    // hostile value.
    void Carica()
    {
        UnitaDiLavoro unita(db, conn);
        Svuota(db, conn);
        ScriptSql::Esegui(
            db, conn,
            QStringLiteral(
                "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES"
                " ('1', '10', '1001', 'Rossi', 'RSSMRA80A01H501U', 'N');\n"
                "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES"
                " ('1', '10', '1002', 'Verdi', 'VRDLGU70B02F205X', 'N');\n"
                "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc,"
                " FlagOper, PagAnt, pagamentoTracciato, tipoDocumento) VALUES (2024, 1, '1', '10', '1001', 'A', 11,"
                " '2024-02-01', 'I', 'N', 'S', 'F');\n"
                "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc,"
                " FlagOper, PagAnt, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 2,"
                " '1', '10', '1002', 'B', 12, '2024-02-02', 'R', 'S', 'S', 'F', 'A', 11, '2024-02-01');\n"
                "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura)"
                " VALUES (2024, 1, 1, 'FC', '', 10, 10, '');\n"
                "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura)"
                " VALUES (2024, 2, 1, 'TK', '1', 3, 0, 'N2.1');\n"));
        unita.Conferma();
    }

    ParametriExport Parametri(const QString &file, bool csv)
    {
        ParametriExport p = Parametri2024(file);
        p.codRegione = QStringLiteral("120");
        p.codAsl = QStringLiteral("201");
        p.codSSA = QStringLiteral("123456");
        p.csv = csv;
        p.tipiOperazione = {true, true, true, true};
        p.cartellaLavoro = dir.path();
        return p;
    }

    static void Imposta(ParametriExport &p, const QString &nome, const QString &valore)
    {
        QString *campo = nome == QLatin1String("cfProprietario") ? &p.cfProprietario
                         : nome == QLatin1String("partitaIva")   ? &p.partitaIva
                         : nome == QLatin1String("codRegione")   ? &p.codRegione
                         : nome == QLatin1String("codAsl")       ? &p.codAsl
                         : nome == QLatin1String("codSSA")       ? &p.codSSA
                                                                 : &p.staAnnoDoc;
        *campo = valore;
    }

    EsportazioneTS::Esito Esporta(const ParametriExport &p, Segnalazioni &elenchi, QString &riepilogo)
    {
        msg.azzera();
        EsportazioneTS run(msg);
        const auto esito = run.Esegui(db, conn, p);
        elenchi = run.Elenchi();
        riepilogo = msg.testi().value(0);
        return esito;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QString nomeDb;
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        conn = db.ApriConnessione(nomeDb);
        CreaTabelle(db, conn);
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
        gsFileIni2.clear();
        // The clean fixture's semicolon file, the shape every other keeps.
        Carica();
        const QString file = dir.filePath(QStringLiteral("base.csv"));
        Segnalazioni elenchi;
        QString riepilogo;
        QCOMPARE(int(Esporta(Parametri(file, true), elenchi, riepilogo).stato), int(EsportazioneTS::Esito::Scritto));
        m_campiBase = Campi(LeggiFile(file));
        QCOMPARE(m_campiBase.size(), 3);
        QVERIFY(elenchi.msSegnalazioni.isEmpty());
    }

    void cleanupTestCase()
    {
        db.ChiudiConnessione(conn);
        SupportoPg::eliminaSchema(schema);
    }

    void valoriOstili_data()
    {
        QTest::addColumn<int>("posto");
        QTest::addColumn<QString>("valore");
        for (int i = 0; i < int(std::size(kPosti)); ++i) {
            for (const Ostile &o : Ostili()) {
                if (o.soloFinestra && kPosti[i].tabella)
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(kPosti[i].nome),
                                                                       QLatin1String(o.nome))))
                    << i << o.valore;
            }
        }
    }
    void valoriOstili()
    {
        QFETCH(int, posto);
        QFETCH(QString, valore);
        const Posto &dove = kPosti[posto];
        Carica();
        if (dove.tabella) {
            // A server keeps no more than the column's width.
            if (VITRAL_PG)
                valore = Taglia(valore, dove.larghezza);
            const QString tabella = QLatin1String(dove.tabella);
            const QString chiave = tabella == QLatin1String("PianoConti") ? QStringLiteral("Conto = '1002'")
                                                                         : QStringLiteral("NumRif = 2");
            db.Esegui(conn, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(tabella, QLatin1String(dove.nome), chiave),
                      QVariantList{valore});
        }

        for (const bool csv : {false, true}) {
            const QString file = dir.filePath(csv ? QStringLiteral("ostile.csv") : QStringLiteral("ostile.xml"));
            QFile::remove(file);
            ParametriExport p = Parametri(file, csv);
            if (!dove.tabella)
                Imposta(p, QLatin1String(dove.nome), valore);
            Segnalazioni elenchi;
            QString riepilogo;
            QCOMPARE(int(Esporta(p, elenchi, riepilogo).stato), int(EsportazioneTS::Esito::Scritto));
            const QString voci = elenchi.msMancanti + elenchi.msSegnalazioni;
            const QByteArray scritto = LeggiFile(file);

            if (!csv) {
                const QString difetto = RifiutiNonSegnalati(file, voci, riepilogo);
                QVERIFY2(difetto.isEmpty(), qPrintable(difetto));
                continue;
            }

            // Document 2 with an operation code that is none is not selected.
            const bool escluso = QLatin1String(dove.nome) == QLatin1String("FlagOper");
            QCOMPARE(Campi(scritto), escluso ? m_campiBase.mid(0, 2) : m_campiBase);
            // No field opens with a formula's sign, save a number written as
            // a formula's text.
            QVERIFY2(!QString::fromLatin1(scritto).contains(QRegularExpression(
                         QStringLiteral("(^|;)([+@-]|=[^\"])"), QRegularExpression::MultilineOption)),
                     scritto.constData());
            // A value whose written part holds what the file cannot carry
            // is reported with its column.
            if (!dove.campoCsv)
                continue;
            const QString parte = ParteScritta(QLatin1String(dove.nome), valore);
            bool perso = false;
            Cp1252::codifica(parte, &perso);
            // A code that opens with a formula's sign would be worked out
            // by a spreadsheet; a number written as a formula's text is not.
            const QLatin1String campo(dove.campoCsv);
            const bool numero = campo == QLatin1String("Numero documento")
                                || campo == QLatin1String("Numero fattura rimborsata");
            const bool formula = !numero && !parte.isEmpty() && QStringView(u"=+-@").contains(parte.front());
            if (perso || formula || parte.contains(u';') || parte.contains(u'\r') || parte.contains(u'\n')
                || parte.startsWith(u'"'))
                QVERIFY2(voci.contains(QLatin1String(dove.campoCsv) + QStringLiteral(" in scheda 2 caratteri non ammessi")),
                         qPrintable(voci));
        }
    }

    // Stored values at and past each limit the schema sets on what the
    // file carries, each into document 2 (the refund) of the fixture,
    // exported in the detailed and the grouped form and as the semicolon
    // file: the XML file passes the schema or the lists name what it
    // refuses; no document is left out without a word.
    void vincoliDelloSchema_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("finestra"); // window values, "name=value"
        QTest::addColumn<bool>("soloPg");
        QTest::addColumn<bool>("anno2020"); // the year 2020, exported without dates
        QTest::addColumn<bool>("righeA0");
        QTest::addColumn<int>("documenti"); // documents of the XML file

        const auto testata = [](const char *set) {
            return QStringLiteral("UPDATE VitralTest SET %1 WHERE NumRif = 2").arg(QLatin1String(set));
        };
        const auto riga = [](const char *set) {
            return QStringLiteral("UPDATE VitralDett SET %1 WHERE NumRif = 2").arg(QLatin1String(set));
        };
        const QString secondaRiga = QStringLiteral(
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura)"
            " VALUES (2024, 2, 2, 'TK', '1', %1, 0, 'N2.1')");
        const auto caso = [](const char *nome, const QStringList &sql, bool soloPg = false, bool anno2020 = false,
                             bool righeA0 = false, int documenti = 2) {
            QTest::newRow(nome) << sql << QStringList() << soloPg << anno2020 << righeA0 << documenti;
        };
        // The fixture moved to 2020, a year exported without dates, so that
        // a document date of any year is selected.
        const auto del2020 = [&testata](const char *set) {
            return QStringList{QStringLiteral("UPDATE VitralTest SET Anno = 2020"),
                               QStringLiteral("UPDATE VitralDett SET Anno = 2020"), testata(set)};
        };
        const auto finestra = [](const char *nome, const QStringList &valori, const QStringList &sql = {}) {
            QTest::newRow(nome) << sql << valori << false << false << false << 2;
        };

        // numDocumento: 1 to 20 of A-Z a-z 0-9 _ . / \ -
        caso("numero negativo", {testata("NumDoc = -5")});
        caso("serie di ogni carattere ammesso", {testata("PreDoc = 'aZ09_./\\-'")});
        caso("serie con spazio", {testata("PreDoc = 'A B'")});
        caso("serie con lettera accentata", {testata("PreDoc = 'Bè'")});
        caso("numero di 20 caratteri", {testata("NumDoc = 1234567890, PreDoc = 'ABCDEFGHI'")});
        caso("numero di 21 caratteri", {testata("NumDoc = 1234567890, PreDoc = 'ABCDEFGHIJ'")});
        caso("serie vuota", {testata("PreDoc = ''")});
        caso("numero rimborsato mancante", {testata("NumDocNC = NULL")});
        caso("serie rimborsata mancante", {testata("PreDocNC = NULL")});
        caso("numero rimborsato di 21 caratteri", {testata("NumDocNC = 1234567890, PreDocNC = 'ABCDEFGHIJ'")});
        // dataEmissione from 2014, dataPagamento from 2015, four-digit years.
        caso("data del 1899", del2020("DataDoc = '1899-12-31'"), false, true);
        caso("data del 2013", del2020("DataDoc = '2013-12-31'"), false, true);
        caso("data del 2100", del2020("DataDoc = '2100-01-01'"), false, true);
        caso("data rimborsata mancante", {testata("DataDocNC = NULL")});
        caso("data rimborsata del 2013", {testata("DataDocNC = '2013-12-31'")});
        caso("pagamento del 2014", {testata("DataPag = '2014-12-31'")});
        caso("pagamento del 2100", {testata("DataPag = '2100-01-01'")});
        // A year past four digits (which only a PostgreSQL column holds)
        // comes from the driver as no date, and is reported missing.
        caso("pagamento a cinque cifre", {testata("DataPag = '20150-06-01'")}, true);
        caso("rimborsata a cinque cifre", {testata("DataDocNC = '30000-01-01'")}, true);
        // importo: 0.01 to 99999.99, two decimals, no sign.
        caso("importo 0", {riga("Importo = 0")}, false, false, true);
        caso("importo 0 saltato", {riga("Importo = 0")}, false, false, false, 1);
        caso("importo arrotondato a 0", {riga("Importo = 0.004")});
        caso("importo arrotondato a 0.01", {riga("Importo = 0.005")});
        caso("importo negativo", {riga("Importo = -3")});
        caso("importo 99999.99", {riga("Importo = 99999.99")});
        caso("importo arrotondato a 100000", {riga("Importo = 99999.995")});
        caso("importo 100000", {riga("Importo = 100000")});
        caso("importo mancante", {riga("Importo = NULL")}, false, false, true);
        caso("somma oltre 99999.99", {riga("Importo = 60000"), secondaRiga.arg(40000)});
        caso("somma negativa", {riga("Importo = 3"), secondaRiga.arg(-5)});
        // aliquotaIVA: at most 100.00, two decimals, no sign; or naturaIVA
        // of 2 to 10 characters, never both.
        caso("aliquota 100", {riga("Aliquota = 100, Natura = ''")});
        caso("aliquota 100.01", {riga("Aliquota = 100.01, Natura = ''")});
        caso("aliquota negativa", {riga("Aliquota = -10, Natura = ''")});
        caso("aliquota 0 senza natura", {riga("Aliquota = 0, Natura = ''")});
        caso("aliquota quasi 0", {riga("Aliquota = 0.001, Natura = ''")});
        caso("aliquota e natura", {riga("Aliquota = 22, Natura = 'N4'")});
        caso("natura di un carattere", {riga("Natura = 'N'")});
        caso("natura con spazio iniziale", {riga("Natura = ' N2'")});
        // tipoSpesa and flagTipoSpesa: their lists.
        caso("tipo fuori elenco", {riga("TipoSpesa = 'XX'")});
        caso("tipo minuscolo", {riga("TipoSpesa = 'sp'")});
        caso("tipo mancante", {riga("TipoSpesa = NULL")});
        caso("flag 3", {riga("FlagTipoSpesa = '3'")});
        caso("flag spazio", {riga("FlagTipoSpesa = ' '")});
        caso("flag mancante", {riga("FlagTipoSpesa = NULL")});
        // pIva: 11 digits.
        caso("partita iva di 10 cifre", {testata("pIva = '1234567890'")});
        caso("partita iva di 12 cifre", {testata("pIva = '123456789012'")});
        caso("partita iva con prefisso", {testata("pIva = 'IT123456789'")});
        caso("partita iva con spazio", {testata("pIva = '1234567890 '")});
        // cfCittadino: the code, or none for an opposing customer.
        caso("codice di una ditta", {QStringLiteral("UPDATE PianoConti SET CodFisc = '01234567890' WHERE Conto = '1002'")});
        caso("codice minuscolo", {QStringLiteral("UPDATE PianoConti SET CodFisc = 'vrdlgu70b02f205x' WHERE Conto = '1002'")});
        caso("codice mancante", {QStringLiteral("UPDATE PianoConti SET CodFisc = NULL WHERE Conto = '1002'")});
        caso("opposizione", {QStringLiteral("UPDATE PianoConti SET flagOpposizione = 's' WHERE Conto = '1002'")});
        caso("opposizione mancante", {QStringLiteral("UPDATE PianoConti SET flagOpposizione = NULL WHERE Conto = '1002'")});
        // flagOperazione, pagamentoTracciato, tipoDocumento: their lists.
        caso("variazione minuscola", {testata("FlagOper = 'v'")});
        caso("cancellazione", {testata("FlagOper = 'C'")});
        caso("rimborso minuscolo", {testata("FlagOper = 'r'")});
        caso("tracciato e documento minuscoli", {testata("pagamentoTracciato = 'n', tipoDocumento = 'd'")});
        caso("tracciato e documento vuoti", {testata("pagamentoTracciato = '', tipoDocumento = ''")});
        // The window's values: the owner's codes, the issuer's VAT number
        // of a document without its own, the date after the numbers.
        finestra("proprietario minuscolo", {"cfProprietario=rssmra80a01h501u"});
        finestra("proprietario di 15 caratteri", {"cfProprietario=RSSMRA80A01H501"});
        finestra("partita iva di 10 cifre", {"partitaIva=1234567890"}, {testata("pIva = NULL")});
        finestra("partita iva con spazi attorno", {"partitaIva= 01234567890 "}, {testata("pIva = ''")});
        finestra("codici minuscoli", {"codRegione=abc", "codAsl=d01", "codSSA=e2345"});
        finestra("codice SSA di 4 caratteri", {"codSSA=1234"});
        finestra("codice SSA di spazi", {"codSSA=     "});
        finestra("codice regione con spazio", {"codRegione=1 2"});
        finestra("anno dopo il numero", {"staAnnoDoc=/yyyy"});
        finestra("data intera dopo il numero", {"staAnnoDoc=-dd-mm-yyyy"}, {testata("NumDoc = 123456")});
        finestra("data con spazio dopo il numero", {"staAnnoDoc= yyyy"});
    }
    void vincoliDelloSchema()
    {
        QFETCH(QStringList, sql);
        QFETCH(QStringList, finestra);
        QFETCH(bool, soloPg);
        QFETCH(bool, anno2020);
        QFETCH(bool, righeA0);
        QFETCH(int, documenti);
        if (soloPg && !VITRAL_PG)
            QSKIP("una data di SQLite ha l'anno di quattro cifre");
        Carica();
        for (const QString &istruzione : sql)
            db.Esegui(conn, istruzione);

        for (const int forma : {0, 1, 2}) { // detailed, grouped, semicolon
            const bool csv = forma == 2;
            const QString file = dir.filePath(csv ? QStringLiteral("vincoli.csv") : QStringLiteral("vincoli.xml"));
            QFile::remove(file);
            ParametriExport p = Parametri(file, csv);
            p.raggruppa = forma == 1;
            p.righeA0 = righeA0;
            for (const QString &valore : finestra)
                Imposta(p, valore.section(u'=', 0, 0), valore.section(u'=', 1));
            if (anno2020) {
                p.anno = QStringLiteral("2020");
                p.dataDa.clear();
                p.dataA.clear();
            }
            Segnalazioni elenchi;
            QString riepilogo;
            QCOMPARE(int(Esporta(p, elenchi, riepilogo).stato), int(EsportazioneTS::Esito::Scritto));
            const QString voci = elenchi.msMancanti + elenchi.msSegnalazioni;
            const QByteArray scritto = LeggiFile(file);
            if (!csv) {
                const QString difetto = RifiutiNonSegnalati(file, voci, riepilogo);
                QVERIFY2(difetto.isEmpty(), qPrintable(difetto));
                QCOMPARE(int(scritto.count("<documentoSpesa>")), documenti);
                if (documenti < 2)
                    QVERIFY2(riepilogo.contains(QStringLiteral("righe con importo a 0 non estratte")),
                             qPrintable(riepilogo));
                continue;
            }
            // Every record keeps its fields: the document's eight, whole
            // expense groups, and the refund's two at the end of a full line.
            const QList<qsizetype> campi = Campi(scritto);
            QCOMPARE(campi.value(0), qsizetype(8 + 3 * 4 + 2));
            QCOMPARE(campi.size(), 1 + documenti);
            for (const qsizetype n : campi.mid(1))
                QVERIFY2(n == campi.value(0) || (n > 8 && (n - 8) % 4 == 0 && n < campi.value(0)),
                         qPrintable(QString::number(n)));
        }
    }
};

QTEST_MAIN(TstValoriOstili)
#include "tst_valoriostili.moc"
