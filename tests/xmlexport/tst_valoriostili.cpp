// Hostile values in every text column and window value the export reads,
// on an SQLite file and (as tst_valoriostili_pg) on PostgreSQL through ODBC
// (where a value is cut to its column's width, as the server would refuse it
// whole): every XML file written is well-formed and either passes the
// schema or the lists name every element the schema refuses with its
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
// series follows its number).
QString ParteScritta(const QString &nome, const QString &valore)
{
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
                QString errori;
                QVERIFY2(BenFormato(file, &errori), qPrintable(errori));
                if (ValidaXml(file, &errori))
                    continue;
                // Every element the schema refuses is named in the lists
                // with its document, and the summary does not read clean.
                const QList<int> documenti = DocumentiPerRiga(scritto);
                for (const Rifiuto &r : Rifiuti(errori)) {
                    const int doc = documenti.value(r.riga);
                    bool nominato = false;
                    for (const QString &voce : Voci(voci)) {
                        const bool documento = doc == 0 || voce.contains(QStringLiteral("scheda %1").arg(doc));
                        for (const QString &e : r.elementi)
                            nominato = nominato || (documento && voce.startsWith(e + u' '));
                    }
                    QVERIFY2(nominato, qPrintable(r.testo + QStringLiteral("\nnon nelle liste:") + voci));
                }
                QVERIFY2(riepilogo.contains(QStringLiteral("mancanti o non validi")), qPrintable(riepilogo));
                continue;
            }

            // Document 2 with an operation code that is none is not selected.
            const bool escluso = QLatin1String(dove.nome) == QLatin1String("FlagOper");
            QCOMPARE(Campi(scritto), escluso ? m_campiBase.mid(0, 2) : m_campiBase);
            // A value whose written part holds what the file cannot carry
            // is reported with its column.
            if (!dove.campoCsv)
                continue;
            const QString parte = ParteScritta(QLatin1String(dove.nome), valore);
            bool perso = false;
            Cp1252::codifica(parte, &perso);
            if (perso || parte.contains(u';') || parte.contains(u'\r') || parte.contains(u'\n') || parte.startsWith(u'"'))
                QVERIFY2(voci.contains(QLatin1String(dove.campoCsv) + QStringLiteral(" in scheda 2 caratteri non ammessi")),
                         qPrintable(voci));
        }
    }
};

QTEST_MAIN(TstValoriOstili)
#include "tst_valoriostili.moc"
