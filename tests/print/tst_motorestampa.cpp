// The print engine on the targets that need no printer: the delimited
// files (one field per column whatever the separator and qualifier), the
// workbook (without the characters it cannot carry), the fixed-length form
// (one line per row) and the PDF, read back; the page range and page
// numbers; a stopped or failed print, a file cut by the system's size limit
// included, leaves the earlier file as it was; what a followed print job's
// state tells the operator, and why the job waits or failed.

#include "CodaCups.h"
#include "ErroreVb.h"
#include "FileProva.h"
#include "FileSpeciale.h"
#include "FonteProva.h"
#include "LibroXlsx.h"
#include "NumeriConVirgola.h"
#include "NumeroErrore.h"
#include "LavoroStampa.h"
#include "StampaLista.h"
#include "SupportoStampa.h"
#include "UsciteFile.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <optional>
#include <utility>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SupportoStampa;

class TestMotoreStampa : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Options that print to `file` in the target and form of a test's row:
    // a file, the fixed-length form's file, or (for the printer) the PDF.
    static OpzioniStampa SuFile(int destinazione, int formato, const QString &file)
    {
        OpzioniStampa opzioni;
        opzioni.oiStaVid = destinazione;
        opzioni.oiFileForm = formato;
        opzioni.osFileName = file;
        opzioni.osFisFileName = file;
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        return opzioni;
    }
    // Prints `fonte` with the options; the engine's outcome.
    static LavoroStampa::Esito Stampa(const FonteRighe &fonte, OpzioniStampa &opzioni, const QString &colonne = QStringLiteral("V"),
                                      int orientamento = 1, QFont font = QFont(QStringLiteral("Arial"), 10),
                                      FinestraAvanzamento *avanzamento = nullptr, QStringList *avvisi = nullptr)
    {
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        stampa.ogSta()->ofrmStampaInCorso = avanzamento;
        stampa.AvviaStampa(font, orientamento, colonne);
        if (avvisi)
            *avvisi = stampa.ogSta()->osAvvisi;
        return stampa.ogSta()->oiStop ? LavoroStampa::Esito::Interrotta : LavoroStampa::Esito::Completa;
    }
    // The records of a delimited file as a reader splits them: a field that
    // starts with `virgolette` ends at the next one not doubled, and holds
    // separators and line ends.
    static QList<QStringList> Record(const QString &testo, QChar separatore, QChar virgolette)
    {
        QList<QStringList> record;
        QStringList campi;
        QString campo;
        bool racchiuso = false;
        bool iniziato = false;
        for (qsizetype i = 0; i < testo.size(); ++i) {
            const QChar c = testo.at(i);
            if (racchiuso) {
                if (c != virgolette)
                    campo += c;
                else if (i + 1 < testo.size() && testo.at(i + 1) == virgolette)
                    campo += testo.at(++i);
                else
                    racchiuso = false;
            } else if (c == virgolette && !iniziato) {
                racchiuso = iniziato = true;
            } else if (c == separatore) {
                campi.append(std::exchange(campo, {}));
                iniziato = false;
            } else if (c == u'\r' && testo.mid(i, 2) == QStringLiteral("\r\n")) {
                campi.append(std::exchange(campo, {}));
                record.append(std::exchange(campi, {}));
                iniziato = false;
                ++i;
            } else {
                campo += c;
                iniziato = true;
            }
        }
        return record;
    }
    // The value of a number as a delimited file holds it: Italian with a
    // decimal comma, else with a decimal point.
    static double ValoreNumero(QString testo)
    {
        if (testo.contains(u','))
            testo.remove(u'.').replace(u',', u'.');
        return testo.toDouble();
    }
    // The texts of the inline-string cells of a sheet, in order; false when
    // it is not well-formed XML.
    static bool TestiFoglio(const QByteArray &foglio, QStringList &testi)
    {
        QXmlStreamReader xml(foglio);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"t")
                testi.append(xml.readElementText());
        return !xml.hasError();
    }
    // A text of a workbook's cell as a spreadsheet shows it: "_xHHHH_" is
    // the character HHHH.
    static QString DecodificaExcel(const QString &testo)
    {
        static const QRegularExpression codice(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
        QString esito;
        qsizetype da = 0;
        for (const QRegularExpressionMatch &m : codice.globalMatch(testo)) {
            esito += testo.mid(da, m.capturedStart() - da) + QChar(m.captured(1).toUShort(nullptr, 16));
            da = m.capturedEnd();
        }
        return esito + testo.mid(da);
    }
    // A list whose numbers are doubles behind the text the list shows
    // ("inf" is an infinity).
    class FonteNumeriDouble : public FonteTabella
    {
    public:
        using FonteTabella::FonteTabella;
        QVariant Valore(int r, int c) const override
        {
            return Colonna(c).tipo == ColonnaStampa::Numero ? QVariant(Testo(r, c).toDouble()) : FonteTabella::Valore(r, c);
        }
    };
    // The number format of cell style `stile` of a workbook's styles.
    static QString FormatoCella(const QByteArray &stili, int stile)
    {
        static const QHash<int, QString> predefiniti{
            {0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
            {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}};
        QHash<int, QString> formati = predefiniti;
        QList<int> stiliCelle;
        bool celle = false;
        QXmlStreamReader xml(stili);
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType t = xml.readNext();
            if (t == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
                celle = false;
            if (t != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == u"numFmt")
                formati.insert(a.value(QStringLiteral("numFmtId")).toInt(), a.value(QStringLiteral("formatCode")).toString());
            else if (xml.name() == u"cellXfs")
                celle = true;
            else if (celle && xml.name() == u"xf")
                stiliCelle.append(a.value(QStringLiteral("numFmtId")).toInt());
        }
        return formati.value(stiliCelle.value(stile, -1), QStringLiteral("?"));
    }
    QString File(const QString &nome) const { return m_dir.filePath(nome); }
    // A row for each way a list goes to a file: delimited, workbook,
    // fixed-length form, PDF.
    static void OgniFileScritto()
    {
        QTest::addColumn<int>("destinazione");
        QTest::addColumn<int>("formato");
        QTest::newRow("csv") << int(OpzioniStampa::SuFile) << 0;
        QTest::newRow("xlsx") << int(OpzioniStampa::SuFile) << 2;
        QTest::newRow("fissa") << int(OpzioniStampa::SuFissa) << 0;
        QTest::newRow("pdf") << int(OpzioniStampa::SuStampante) << 0;
    }
    // Options that print to file `nome` of the folder in `formato`.
    OpzioniStampa SuFile(int formato, const QString &nome) const
    {
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFile;
        opzioni.oiFileForm = formato;
        opzioni.osFileName = File(nome);
        return opzioni;
    }

    // Columns narrower than their values: an amount, a date, a text.
    static FonteTabella ColonneStrette()
    {
        return FonteTabella({{QStringLiteral("Imp."), 4, ColonnaStampa::Numero},
                             {QStringLiteral("Data"), 4, ColonnaStampa::Data},
                             {QStringLiteral("Nota"), 8, ColonnaStampa::Testo}},
                            {{"1,00", "01/02/2024", "breve"}, {"1.234.567,89", "2/3/24", "una nota troppo lunga"}});
    }

private slots:
    void fileDelimitati_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("separatore");
        QTest::addColumn<QString>("qualificatore");
        QTest::addColumn<bool>("senzaFormato");
        QTest::addColumn<QString>("colonne");
        QTest::addColumn<QStringList>("righe");
        // "Compatibile Excel" keeps ";" and the double quote whatever the
        // options hold, and numbers lose their display format.
        QTest::newRow("compatibile excel")
            << 0 << "\t" << "'" << false << "V"
            << QStringList{"\"Anno\";\"Num. Rif.\";\"Cliente\";\"Data doc.\";\"Totale\"",
                           "2024;1;\"Cliente 1\";01/01/2024;1000,50",
                           "2024;2;\"Bianchi \"\"Gigi\"\"; Luigi\";02/01/2024;2000,50",
                           "2024;1000;\"Cliente 1000\";26/09/2024;1000000,50"};
        QTest::newRow("testo, tab, nessun qualificatore")
            << 1 << "\t" << "" << false << "V"
            << QStringList{"Anno\tNum. Rif.\tCliente\tData doc.\tTotale", "2024\t1\tCliente 1\t01/01/2024\t1.000,50",
                           "2024\t2\tBianchi \"Gigi\"; Luigi\t02/01/2024\t2.000,50",
                           "2024\t1000\tCliente 1000\t26/09/2024\t1.000.000,50"};
        QTest::newRow("testo, apice singolo, numeri senza formato, tutte le colonne")
            << 1 << "," << "'" << true << "T"
            << QStringList{"'Anno','Num. Rif.','Cliente','Data doc.','Totale','Nascosta'",
                           "2024,1,'Cliente 1',01/01/2024,'1000,50','NASC1'",
                           "2024,2,'Bianchi \"Gigi\"; Luigi',02/01/2024,'2000,50','NASC2'",
                           "2024,1000,'Cliente 1000',26/09/2024,'1000000,50','NASC1000'"};
    }
    void fileDelimitati()
    {
        QFETCH(int, formato);
        QFETCH(QString, colonne);
        QFETCH(QStringList, righe);
        FonteProva fonte(1000);
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFile;
        opzioni.oiFileForm = formato;
        QFETCH(QString, separatore);
        QFETCH(QString, qualificatore);
        QFETCH(bool, senzaFormato);
        opzioni.osSepCampi = separatore;
        opzioni.osDelimStr = qualificatore;
        opzioni.obNumNoForm = senzaFormato;
        opzioni.osFileName = File(QStringLiteral("lista.csv"));
        QCOMPARE(Stampa(fonte, opzioni, colonne), LavoroStampa::Esito::Completa);
        const QByteArray byte = LeggiFile(opzioni.osFileName);
        QVERIFY(byte.startsWith("\xEF\xBB\xBF"));
        const QStringList letto = QString::fromUtf8(byte.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(letto.size(), 1000 + 2); // captions, rows, the empty text after the last CR LF
        QCOMPARE(letto.value(0), righe.value(0));
        QCOMPARE(letto.value(1), righe.value(1));
        QCOMPARE(letto.value(2), righe.value(2));
        QCOMPARE(letto.value(1000), righe.value(3));
    }

    // Every separator and qualifier the options offer, numbers with and
    // without their format: each record has one field per column, and the
    // fields read back as the list shows them.
    void campiPerRecord_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("separatore");
        QTest::addColumn<QString>("qualificatore");
        QTest::addColumn<bool>("senzaFormato");
        const QList<QPair<QString, QString>> separatori{{"tab", "\t"}, {"punto e virgola", ";"}, {"virgola", ","},
                                                        {"spazio", " "}};
        const QList<QPair<QString, QString>> qualificatori{{"doppio apice", "\""}, {"apice", "'"}, {"nessuno", ""}};
        for (const auto &[nomeSep, separatore] : separatori)
            for (const auto &[nomeQual, qualificatore] : qualificatori)
                for (bool senzaFormato : {false, true})
                    QTest::addRow("%s, %s%s", qPrintable(nomeSep), qPrintable(nomeQual),
                                  senzaFormato ? ", numeri senza formato" : "")
                        << int(OpzioniStampa::FormatoTesto) << separatore << qualificatore << senzaFormato;
        QTest::newRow("compatibile excel") << 0 << "," << "" << false;
    }
    void campiPerRecord()
    {
        QFETCH(int, formato);
        QFETCH(QString, separatore);
        QFETCH(QString, qualificatore);
        QFETCH(bool, senzaFormato);
        const QList<ColonnaStampa> colonne{{QStringLiteral("Num. Rif."), 6, ColonnaStampa::Numero},
                                           {QStringLiteral("Cliente, note; altro"), 20, ColonnaStampa::Testo},
                                           {QStringLiteral("Data doc."), 10, ColonnaStampa::Data},
                                           {QStringLiteral("Totale\t€"), 12, ColonnaStampa::Numero}};
        const QList<QStringList> righe{
            {"1", "Rossi, Mario; \"Gigi\" 'x'\tfine", "01/01/2024", "1.234,50"},
            {"2", "\"Tra virgolette\"", "02/01/2024", "-0,50"},
            {"3", "'Tra apici'", "03/01/2024", "1.000.000,25"},
            {"4", "due\r\nrighe", "04/01/2024", "12"},
            {"5", "", "05/01/2024", "0,5"},
        };
        const FonteTabella fonte(colonne, righe);
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFile;
        opzioni.oiFileForm = formato;
        opzioni.osSepCampi = separatore;
        opzioni.osDelimStr = qualificatore;
        opzioni.obNumNoForm = senzaFormato;
        opzioni.osFileName = File(QStringLiteral("campi.txt"));
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        if (formato == 0) {
            separatore = QStringLiteral(";");
            qualificatore = QStringLiteral("\"");
        }
        const QChar virgolette = qualificatore.isEmpty() ? QChar(u'"') : qualificatore.at(0);
        const QList<QStringList> letti = Record(QString::fromUtf8(LeggiFile(opzioni.osFileName).mid(3)), separatore.at(0),
                                                virgolette);
        QCOMPARE(letti.size(), righe.size() + 1);
        for (int c = 0; c < colonne.size(); ++c)
            QCOMPARE(letti[0].value(c), colonne[c].titolo);
        for (int r = 0; r < righe.size(); ++r) {
            const QStringList &campi = letti[r + 1];
            QCOMPARE(campi.size(), colonne.size());
            QCOMPARE(campi[1], righe[r][1]);
            QCOMPARE(campi[2], righe[r][2]);
            for (int c : {0, 3})
                QCOMPARE(ValoreNumero(campi[c]), ValoreNumero(righe[r][c]));
        }
    }

    // Numbers without their format: only a number shown in the display
    // format loses its grouping points; a value shown as stored keeps them,
    // as without them it would read as another number.
    void numeriSenzaFormato_data()
    {
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<QString>("scritto");
        QTest::newRow("importo") << "1.234,50" << "1234,50";
        QTest::newRow("importo negativo") << "-1.000.000,25" << "-1000000,25";
        QTest::newRow("migliaia senza decimali") << "12.345" << "12345";
        QTest::newRow("senza punti") << "0,5" << "0,5";
        QTest::newRow("oltre un importo") << "1.5e+30" << "1.5e+30";
        QTest::newRow("decimale in una colonna di interi") << "12.5" << "12.5";
        QTest::newRow("testo") << "n.d." << "n.d.";
        QTest::newRow("punti a caso") << "1.23.456" << "1.23.456";
    }
    void numeriSenzaFormato()
    {
        QFETCH(QString, mostrato);
        QFETCH(QString, scritto);
        const FonteTabella fonte({{QStringLiteral("Totale"), 12, ColonnaStampa::Numero}}, {{mostrato}});
        for (const int formato : {int(OpzioniStampa::FormatoCsv), int(OpzioniStampa::FormatoTesto)}) {
            OpzioniStampa opzioni = SuFile(formato, QStringLiteral("numeri.csv"));
            opzioni.obNumNoForm = true;
            opzioni.osSepCampi = QStringLiteral(";");
            opzioni.osDelimStr = QStringLiteral("\"");
            QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
            QCOMPARE(LeggiFile(opzioni.osFileName), QByteArray("\xEF\xBB\xBF\"Totale\"\r\n") + scritto.toUtf8() + "\r\n");
        }
    }

    // A number the list shows as stored, its value's own text, keeps its
    // decimal point even where it looks like a grouped number: 2.125 in a
    // column of whole numbers was written 2125 without the format, and
    // shown "2" in the workbook. A number in the display format loses its
    // grouping points, whatever the value behind it.
    void numeriComeMemorizzati_data()
    {
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QString>("formato");
        QTest::newRow("tre decimali") << "2.125" << QVariant(2.125) << "2.125" << "#,##0.000";
        QTest::newRow("negativo con tre decimali") << "-0.125" << QVariant(-0.125) << "-0.125" << "#,##0.000";
        QTest::newRow("tre cifre e tre decimali") << "123.456" << QVariant(123.456) << "123.456" << "#,##0.000";
        QTest::newRow("intero raggruppato") << "12.345" << QVariant(qlonglong(12345)) << "12345" << "#,##0";
        QTest::newRow("importo") << "1.234,50" << QVariant(1234.5) << "1234,50" << "#,##0.00";
    }
    void numeriComeMemorizzati()
    {
        QFETCH(QString, mostrato);
        QFETCH(QVariant, valore);
        QFETCH(QString, scritto);
        QFETCH(QString, formato);
        class FonteValore : public FonteTabella
        {
        public:
            FonteValore(const QString &testo, QVariant valore)
                : FonteTabella({{QStringLiteral("Totale"), 12, ColonnaStampa::Numero}}, {{testo}}), m_valore(std::move(valore))
            {
            }
            QVariant Valore(int, int) const override { return m_valore; }

        private:
            QVariant m_valore;
        };
        const FonteValore fonte(mostrato, valore);
        for (const int f : {int(OpzioniStampa::FormatoCsv), int(OpzioniStampa::FormatoTesto)}) {
            OpzioniStampa opzioni = SuFile(f, QStringLiteral("memorizzati.csv"));
            opzioni.obNumNoForm = true;
            opzioni.osSepCampi = QStringLiteral(";");
            opzioni.osDelimStr = QStringLiteral("\"");
            QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
            QCOMPARE(LeggiFile(opzioni.osFileName), QByteArray("\xEF\xBB\xBF\"Totale\"\r\n") + scritto.toUtf8() + "\r\n");
        }
        OpzioniStampa opzioni = SuFile(OpzioniStampa::FormatoExcel, QStringLiteral("memorizzati.xlsx"));
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        const QString foglio = QString::fromUtf8(MembroZip(opzioni.osFileName, QStringLiteral("xl/worksheets/sheet1.xml")));
        const QRegularExpressionMatch cella =
            QRegularExpression(QStringLiteral("<c r=\"A2\" s=\"(\\d+)\"><v>([^<]*)</v>")).match(foglio);
        QVERIFY2(cella.hasMatch(), qPrintable(foglio));
        QCOMPARE(cella.captured(2).toDouble(), valore.toDouble());
        QCOMPARE(FormatoCella(MembroZip(opzioni.osFileName, QStringLiteral("xl/styles.xml")), cella.captured(1).toInt()),
                 formato);
    }

    // U+0000, U+FFFE, U+FFFF and half of a surrogate pair cannot be in a
    // workbook: they are left out of their cells and the print tells it
    // once. U+0000 cut the rest of its cell, or the whole cell when first.
    void excelSenzaCaratteriNonAmmessi()
    {
        const QString alta(QChar(0xD83D));
        const QString bassa(QChar(0xDE00));
        const FonteTabella fonte({{QStringLiteral("Cliente"), 20, ColonnaStampa::Testo}},
                                 {{QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b")},
                                  {QStringLiteral("c") + QChar(0xFFFF) + QStringLiteral("d")},
                                  {QStringLiteral("e") + alta + QStringLiteral("f")},
                                  {QStringLiteral("g") + bassa + QStringLiteral("h")},
                                  {alta + bassa + QStringLiteral(" coppia intera")},
                                  {QStringLiteral("i") + QChar(0) + QStringLiteral("j")},
                                  {QChar(0) + QStringLiteral("k")},
                                  {QStringLiteral("Città")}});
        OpzioniStampa opzioni = SuFile(OpzioniStampa::FormatoExcel, QStringLiteral("caratteri.xlsx"));
        QStringList avvisi;
        QCOMPARE(Stampa(fonte, opzioni, QStringLiteral("V"), 1, QFont(), nullptr, &avvisi),
                 LavoroStampa::Esito::Completa);
        QStringList testi;
        const QByteArray foglio = MembroZip(opzioni.osFileName, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY2(TestiFoglio(foglio, testi), foglio.constData());
        QVERIFY(!foglio.contains("\xEF\xBF\xBE") && !foglio.contains("\xEF\xBF\xBF") && !foglio.contains("\xEF\xBF\xBD"));
        QCOMPARE(testi, (QStringList{QStringLiteral("Cliente"), QStringLiteral("ab"), QStringLiteral("cd"),
                                     QStringLiteral("ef"), QStringLiteral("gh"), alta + bassa + QStringLiteral(" coppia intera"),
                                     QStringLiteral("ij"), QStringLiteral("k"), QStringLiteral("Città")}));
        QCOMPARE(avvisi, QStringList{QStringLiteral("Nel file %1 sono stati tolti i caratteri che Excel non ammette "
                                                    "(U+0000, U+FFFE, U+FFFF, surrogati spaiati) da 6 celle, la prima alla "
                                                    "riga 2, colonna \"Cliente\".")
                                         .arg(opzioni.osFileName)});

        // A clean list has nothing to tell.
        Stampa(FonteProva(3), opzioni, QStringLiteral("V"), 1, QFont(), nullptr, &avvisi);
        QVERIFY(avvisi.isEmpty());
    }

    // Texts and numbers a spreadsheet would read as others: a text holding
    // "_xHHHH_", which a spreadsheet reads as the character HHHH, and an
    // infinity, which it refuses as a damaged workbook ("INF"). Each cell
    // reads back, as a spreadsheet decodes it, as the list shows it.
    void excelValoriComeMostrati()
    {
        const FonteNumeriDouble fonte({{QStringLiteral("Nota"), 20, ColonnaStampa::Testo},
                                       {QStringLiteral("Totale"), 8, ColonnaStampa::Numero}},
                                      {{QStringLiteral("_x0041_"), QStringLiteral("inf")},
                                       {QStringLiteral("a_x0041_x0042_b"), QStringLiteral("-inf")},
                                       {QStringLiteral("_x005F_ e _x00e8_ e _X0041_"), QStringLiteral("nan")},
                                       {QStringLiteral("__x0041__ _x004_ x0041_"), QStringLiteral("2.5")}});
        OpzioniStampa opzioni = SuFile(OpzioniStampa::FormatoExcel, QStringLiteral("codici.xlsx"));
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        const QByteArray foglio = MembroZip(opzioni.osFileName, QStringLiteral("xl/worksheets/sheet1.xml"));
        QStringList celle;
        QXmlStreamReader xml(foglio);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"t") {
                celle << DecodificaExcel(xml.readElementText());
            } else if (xml.name() == u"v") {
                bool numero = false;
                const double v = xml.readElementText().toDouble(&numero);
                celle << (numero && std::isfinite(v) ? QString::number(v) : QStringLiteral("<numero non valido>"));
            }
        }
        QVERIFY2(!xml.hasError(), foglio.constData());
        QCOMPARE(celle, (QStringList{QStringLiteral("Nota"), QStringLiteral("Totale"), QStringLiteral("_x0041_"),
                                     QStringLiteral("inf"), QStringLiteral("a_x0041_x0042_b"), QStringLiteral("-inf"),
                                     QStringLiteral("_x005F_ e _x00e8_ e _X0041_"), QStringLiteral("nan"),
                                     QStringLiteral("__x0041__ _x004_ x0041_"), QStringLiteral("2.5")}));
    }

    // A number keeps in the workbook the look it has in the list: grouped
    // in thousands when the list groups it (amounts), not when it shows it
    // bare (a year, a document number), which "#,##0" made "2.024"; with
    // the decimals it shows.
    void excelFormatoComeMostrato_data()
    {
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<QString>("formato");
        QTest::newRow("anno") << "2024" << "0";
        QTest::newRow("numero lungo") << "1234567" << "0";
        QTest::newRow("negativo senza punti") << "-5000" << "0";
        QTest::newRow("decimali senza punti") << "1234,5" << "0.0";
        QTest::newRow("importo") << "1.234,50" << "#,##0.00";
        QTest::newRow("importo negativo") << "-1.000.000,25" << "#,##0.00";
        QTest::newRow("importo piccolo") << "12,50" << "#,##0.00";
        QTest::newRow("intero piccolo") << "12" << "#,##0";
        QTest::newRow("zero negativo") << "-0,00" << "#,##0.00";
        // A fraction in a column of whole numbers, shown as stored: a format
        // without decimals showed 12.5 as "13" and 0.25 as "0".
        QTest::newRow("decimale col punto") << "12.5" << "#,##0.0";
        QTest::newRow("centesimi col punto") << "0.25" << "#,##0.00";
        QTest::newRow("decimale col punto oltre mille") << "-1234.5" << "0.0";
    }
    void excelFormatoComeMostrato()
    {
        QFETCH(QString, mostrato);
        QFETCH(QString, formato);
        const FonteTabella fonte({{QStringLiteral("Numero"), 8, ColonnaStampa::Numero}}, {{mostrato}});
        OpzioniStampa opzioni = SuFile(OpzioniStampa::FormatoExcel, QStringLiteral("formati.xlsx"));
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        const QString foglio = QString::fromUtf8(MembroZip(opzioni.osFileName, QStringLiteral("xl/worksheets/sheet1.xml")));
        const QRegularExpressionMatch cella =
            QRegularExpression(QStringLiteral("<c r=\"A2\" s=\"(\\d+)\"><v>([^<]*)</v>")).match(foglio);
        QVERIFY2(cella.hasMatch(), qPrintable(foglio));
        QCOMPARE(cella.captured(2).toDouble(), Decimale::daTesto(UsciteFile::NumeroSenzaFormato(fonte, 0, 0)).toDouble());
        QCOMPARE(FormatoCella(MembroZip(opzioni.osFileName, QStringLiteral("xl/styles.xml")), cella.captured(1).toInt()),
                 formato);
    }

    // A date a spreadsheet has a day for (1900 to 9999) is a date cell; one
    // out of that range is written as the list shows it: a day past 9999
    // came out as a number a spreadsheet shows only as "#####".
    void excelDateFuoriDalFoglio_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("cella");
        QTest::newRow("ultimo giorno") << QDate(9999, 12, 31) << "2958465";
        QTest::newRow("oltre il 9999") << QDate(10000, 1, 1) << "01/01/10000";
        QTest::newRow("prima del 1900") << QDate(1899, 12, 31) << "31/12/1899";
        QTest::newRow("marzo 1900") << QDate(1900, 3, 1) << "61";
    }
    void excelDateFuoriDalFoglio()
    {
        QFETCH(QDate, data);
        QFETCH(QString, cella);
        class FonteData : public FonteTabella
        {
        public:
            FonteData(const QDate &data)
                : FonteTabella({{QStringLiteral("Data"), 10, ColonnaStampa::Data}},
                               {{data.toString(QStringLiteral("dd/MM/yyyy"))}}),
                  m_data(data)
            {
            }
            QVariant Valore(int, int) const override { return m_data; }

        private:
            QDate m_data;
        };
        const FonteData fonte(data);
        OpzioniStampa opzioni = SuFile(OpzioniStampa::FormatoExcel, QStringLiteral("date.xlsx"));
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        const QByteArray foglio = MembroZip(opzioni.osFileName, QStringLiteral("xl/worksheets/sheet1.xml"));
        QStringList testi;
        QVERIFY(TestiFoglio(foglio, testi));
        const QRegularExpressionMatch numero =
            QRegularExpression(QStringLiteral("<c r=\"A2\"[^>]*><v>([^<]*)</v>")).match(QString::fromUtf8(foglio));
        QCOMPARE(numero.hasMatch() ? numero.captured(1) : testi.value(1), cella);
    }

    void cartellaExcel()
    {
        FonteProva fonte(250);
        OpzioniStampa opzioni = SuFile(OpzioniStampa::FormatoExcel, QStringLiteral("lista.xlsx"));
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        const QString foglio = QString::fromUtf8(MembroZip(opzioni.osFileName, QStringLiteral("xl/worksheets/sheet1.xml")));
        QVERIFY2(!foglio.isEmpty(), "foglio non letto");
        const QString testi = foglio + QString::fromUtf8(MembroZip(opzioni.osFileName, QStringLiteral("xl/sharedStrings.xml")));
        for (const QString &t : {QStringLiteral("Num. Rif."), QStringLiteral("Cliente 250"),
                                 QStringLiteral("Bianchi \"Gigi\"; Luigi")})
            QVERIFY2(testi.contains(t), qPrintable(t));
        QVERIFY(!testi.contains(QStringLiteral("Nascosta")));
        // Numbers and dates are cells of their kind: 1000.5 and 01/01/2024.
        QVERIFY(foglio.contains(QRegularExpression(QStringLiteral("<c r=\"E2\"[^>]*><v>1000.5</v></c>"))));
        QVERIFY(foglio.contains(QRegularExpression(QStringLiteral("<c r=\"D2\"[^>]*><v>45292</v></c>"))));
        QVERIFY(foglio.contains(QRegularExpression(QStringLiteral("<c r=\"B251\"[^>]*><v>250</v></c>"))));
    }

    // The workbook's numbers, cells and column widths, carry a decimal
    // point whatever the desktop's locale: on an Italian one they were
    // written "1000,5", which a spreadsheet refuses.
    void excelNumeriColPuntoInOgniLocale_data()
    {
        QTest::addColumn<bool>("virgola");
        QTest::newRow("locale C") << false;
        QTest::newRow("locale con la virgola") << true;
    }
    void excelNumeriColPuntoInOgniLocale()
    {
        QFETCH(bool, virgola);
        std::optional<NumeriConVirgola> locale;
        if (virgola) {
            locale.emplace();
            if (!locale->Valido())
                QSKIP("nessun locale con la virgola decimale, e localedef non ne fa uno");
        }
        const FonteTabella fonte({{QStringLiteral("Importo"), 8, ColonnaStampa::Numero}}, {{QStringLiteral("1.000,50")}});
        OpzioniStampa opzioni = SuFile(OpzioniStampa::FormatoExcel, QStringLiteral("virgola.xlsx"));
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        locale.reset();
        const QString foglio = QString::fromUtf8(MembroZip(opzioni.osFileName, QStringLiteral("xl/worksheets/sheet1.xml")));
        QVERIFY2(foglio.contains(QRegularExpression(QStringLiteral("<c r=\"A2\"[^>]*><v>1000\\.5</v></c>"))),
                 qPrintable(foglio));
        QVERIFY2(foglio.contains(QRegularExpression(QStringLiteral("<col min=\"1\" max=\"1\" width=\"[0-9]+(\\.[0-9]+)?\""))),
                 qPrintable(foglio));
        QVERIFY2(foglio.contains(QRegularExpression(QStringLiteral("<pageMargins left=\"0\\.7\""))), qPrintable(foglio));
    }

    // A column narrower than its amounts or dates widens to them, which a
    // spreadsheet would show as "###"; a column of texts keeps its width.
    void excelColonneLargheQuantoIValori()
    {
        const FonteTabella fonte = ColonneStrette();
        OpzioniStampa opzioni = SuFile(OpzioniStampa::FormatoExcel, QStringLiteral("larghezze.xlsx"));
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        const QString foglio = QString::fromUtf8(MembroZip(opzioni.osFileName, QStringLiteral("xl/worksheets/sheet1.xml")));
        QList<double> larghezze;
        const QRegularExpression colonna(QStringLiteral("<col min=\"(\\d+)\" max=\"\\1\" width=\"([0-9.]+)\""));
        for (const QRegularExpressionMatch &m : colonna.globalMatch(foglio))
            larghezze.append(m.captured(2).toDouble());
        QCOMPARE(larghezze.size(), 3);
        QVERIFY2(larghezze[0] >= 14 && larghezze[0] < 15, qPrintable(foglio.left(600)));
        QVERIFY(larghezze[1] >= 12 && larghezze[1] < 13);
        QVERIFY(larghezze[2] >= 10 && larghezze[2] < 11);
    }

    // A spreadsheet's column is 255 characters wide at most, and the library
    // wrote a wider one 256 characters narrower: a column of 256 came out
    // hiding its cells. A column wider than that (its width, caption or
    // longest amount) takes the most there is.
    void excelColonneEntroIlMassimo()
    {
        const FonteTabella fonte({{QStringLiteral("Nota"), 600, ColonnaStampa::Testo},
                                  {QStringLiteral("Totale"), 8, ColonnaStampa::Numero},
                                  {QString(300, u'D'), 10, ColonnaStampa::Data},
                                  {QStringLiteral("Breve"), 254, ColonnaStampa::Testo}},
                                 {{QStringLiteral("x"), QString(400, u'9') + QStringLiteral(" n.d."),
                                   QStringLiteral("01/02/2024"), QStringLiteral("y")}});
        OpzioniStampa opzioni = SuFile(OpzioniStampa::FormatoExcel, QStringLiteral("massimo.xlsx"));
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        const QString foglio = QString::fromUtf8(MembroZip(opzioni.osFileName, QStringLiteral("xl/worksheets/sheet1.xml")));
        QList<double> larghezze;
        const QRegularExpression colonna(QStringLiteral("<col min=\"(\\d+)\" max=\"\\1\" width=\"([0-9.]+)\""));
        for (const QRegularExpressionMatch &m : colonna.globalMatch(foglio))
            larghezze.append(m.captured(2).toDouble());
        QCOMPARE(larghezze.size(), 4);
        for (const double l : std::as_const(larghezze))
            QVERIFY2(l >= 255 && l < 256, qPrintable(foglio.left(600)));
        QVERIFY(foglio.contains(QString(400, u'9') + QStringLiteral(" n.d.")));
    }

    // The check a workbook passes before it replaces the earlier file: the
    // sound one, and the same with rows missing, cut short or damaged.
    void verificaCartellaDiLavoro()
    {
        FonteProva fonte(250);
        OpzioniStampa opzioni = SuFile(OpzioniStampa::FormatoExcel, QStringLiteral("verifica.xlsx"));
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        QCOMPARE(VerificaXlsx(opzioni.osFileName, 251), QString());
        QCOMPARE(VerificaXlsx(opzioni.osFileName, 252), QStringLiteral("xl/worksheets/sheet1.xml: righe mancanti"));

        const QByteArray intero = LeggiFile(opzioni.osFileName);
        auto guasto = [&](const QByteArray &byte) {
            const QString file = File(QStringLiteral("guasto.xlsx"));
            QFile f(file);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(byte);
            f.close();
            return VerificaXlsx(file, 251);
        };
        QVERIFY(!guasto(intero.left(intero.size() / 2)).isEmpty());
        // A byte changed inside the sheet's compressed data.
        const qsizetype foglio = intero.indexOf("xl/worksheets/sheet1.xml");
        QVERIFY(foglio > 0);
        QByteArray alterato = intero;
        alterato[foglio + 200] = char(alterato[foglio + 200] ^ 0x55);
        QVERIFY(!guasto(alterato).isEmpty());
    }

    // The sheet keeps its rows in a temporary file of its own; where none can
    // be made (no descriptor left here; a disk without free inodes alike,
    // the library trying other folders first) the workbook says why and
    // names its file, instead of writing to a sheet that is not there.
    void cartellaDiLavoroSenzaFileTemporaneo()
    {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("i controlli del sanitizer aprono descrittori propri");
#endif
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("senzatemporaneo.xlsx"));
        rlimit prima{};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &prima) == 0);
        // The lowest descriptor free: with the limit there, no file opens.
        const int libero = ::dup(0);
        QVERIFY(libero >= 0);
        ::close(libero);
        rlimit stretto = prima;
        stretto.rlim_cur = rlim_t(libero);
        QVERIFY(setrlimit(RLIMIT_NOFILE, &stretto) == 0);
        const std::optional<ErroreVb> errore = ErroreLanciato(
            [&] { LibroXlsx libro(file, QFile::encodeName(file) + ".tmp", QFile::encodeName(dir.path()), false); });
        QVERIFY(setrlimit(RLIMIT_NOFILE, &prima) == 0);
        QVERIFY(errore);
        QCOMPARE(errore->numero(), 75L);
        QVERIFY2(errore->descrizione().contains(QStringLiteral("senzatemporaneo.xlsx"))
                     && errore->descrizione().contains(CausaSistema(EMFILE)),
                 qPrintable(errore->descrizione()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void moduloFisso()
    {
        FonteProva fonte(10);
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFissa;
        opzioni.osFisFileName = File(QStringLiteral("fisso.txt"));
        opzioni.oiFisRighe = 12;
        opzioni.oiFisMrAlt = 1;
        opzioni.oiFisMrBas = 1;
        opzioni.oiFisColonne = 40;
        opzioni.obFisUtilComp = true;
        opzioni.osFisCodIniComp = QStringLiteral("27,15");
        opzioni.osFisCodFinComp = QStringLiteral("18");
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        QByteArray byte = LeggiFile(opzioni.osFisFileName);
        QVERIFY(byte.startsWith("\x1b\x0f"));
        QVERIFY(byte.endsWith("\r\n\x12"));
        byte = byte.mid(2).chopped(1);
        const QList<QByteArray> linee = byte.split('\n');
        // Two pages of 12 lines: 1 blank, title, captions, rule, 7 rows, 1 blank.
        QCOMPARE(linee.size(), 24 + 1);
        for (const QByteArray &l : linee.mid(0, 24))
            QVERIFY2(l.chopped(1).size() <= 40, l.constData());
        QCOMPARE(linee[0], QByteArray("\r"));
        QVERIFY(linee[1].startsWith("Lista documenti") && linee[1].contains("Pag. 1"));
        QVERIFY(linee[2].startsWith("Anno Num. Rif. Cliente"));
        QVERIFY(linee[3].startsWith("-----"));
        QVERIFY(linee[4].startsWith("2024         1 Cliente 1 "));
        QVERIFY(linee[10].startsWith("2024         7 Cliente 7 "));
        QCOMPARE(linee[11], QByteArray("\r"));
        QVERIFY(linee[13].contains("Pag. 2"));
        QVERIFY(linee[16].startsWith("2024         8 Cliente 8 "));
        QVERIFY(linee[18].startsWith("2024        10 Cliente 10 "));
        QCOMPARE(linee[19], QByteArray("\r"));

        // Too few lines for a page is refused.
        opzioni.oiFisRighe = 4;
        QCOMPARE(NumeroErrore([&] { Stampa(fonte, opzioni); }), 5L);
    }

    // The title line of a fixed-length page: the page number at the right
    // end of the lines, or of the form's width; without a width the title
    // is never cut, over a list narrower than it too, where it was lost.
    void moduloFissoTitolo_data()
    {
        QTest::addColumn<int>("colonneModulo");
        QTest::addColumn<bool>("numeri");
        QTest::addColumn<QByteArray>("titolo");
        QTest::newRow("senza limite, lista stretta") << 0 << true << QByteArray("Lista documenti Pag. 1");
        QTest::newRow("senza limite, senza numeri") << 0 << false << QByteArray("Lista documenti");
        QTest::newRow("limite stretto") << 12 << true << QByteArray("Lista Pag. 1");
        QTest::newRow("limite largo") << 30 << true << QByteArray("Lista documenti         Pag. 1");
    }
    void moduloFissoTitolo()
    {
        QFETCH(int, colonneModulo);
        QFETCH(bool, numeri);
        QFETCH(QByteArray, titolo);
        const FonteTabella fonte({{QStringLiteral("Anno"), 4, ColonnaStampa::Numero}}, {{"2024"}});
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFissa;
        opzioni.osFisFileName = File(QStringLiteral("titolo.txt"));
        opzioni.oiFisColonne = colonneModulo;
        opzioni.setOvOpzione(QStringLiteral("MostraNumPag"), 12, numeri);
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        QCOMPARE(LeggiFile(opzioni.osFisFileName),
                 titolo + QByteArray("\r\nAnno\r\n----\r\n2024\r\n"));
    }

    // A column narrower than its amounts and dates widens to them: cut, an
    // amount would read as another. A text is cut to its column.
    void moduloFissoImportiInteri()
    {
        const FonteTabella fonte = ColonneStrette();
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFissa;
        opzioni.osFisFileName = File(QStringLiteral("importi.txt"));
        StampaLista stampa(fonte, QStringLiteral("Lista"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font;
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        const QList<QByteArray> linee = LeggiFile(opzioni.osFisFileName).split('\n');
        QVERIFY(linee.size() >= 5);
        QCOMPARE(linee[1], QByteArray("        Imp. Data       Nota    \r"));
        QCOMPARE(linee[3], QByteArray("        1,00 01/02/2024 breve   \r"));
        QCOMPARE(linee[4], QByteArray("1.234.567,89 2/3/24     una nota\r"));

        // A form too narrow for the date ends its lines before it, not in
        // the middle of it.
        opzioni.oiFisColonne = 20;
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        const QList<QByteArray> strette = LeggiFile(opzioni.osFisFileName).split('\n');
        QVERIFY(strette.size() >= 5);
        QVERIFY(strette[0].startsWith("Lista"));
        QCOMPARE(strette[1], QByteArray("        Imp.\r"));
        QCOMPARE(strette[2], QByteArray("------------\r"));
        QCOMPARE(strette[3], QByteArray("        1,00\r"));
        QCOMPARE(strette[4], QByteArray("1.234.567,89\r"));
    }

    // Line ends, tabs and form feeds in a cell or in the title: a row is one
    // line and a page of 16 lines has 16 line ends.
    void moduloFissoUnaRigaPerRiga()
    {
        const QList<QStringList> righe{{"uno\r\ndue"}, {"tre\rquattro"}, {"cinque\nsei"}, {"sette\totto"},
                                       {"nove\fdieci"}, {"undici"}};
        const FonteTabella fonte({{QStringLiteral("Nota\r\nlunga"), 14, ColonnaStampa::Testo}}, righe);
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFissa;
        opzioni.osFisFileName = File(QStringLiteral("righe.txt"));
        opzioni.oiFisRighe = 16;
        StampaLista stampa(fonte, QStringLiteral("Lista\ndocumenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font;
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        const QByteArray byte = LeggiFile(opzioni.osFisFileName);
        QCOMPARE(byte.count("\r\n"), 16);
        QCOMPARE(byte.count('\r'), 16);
        QCOMPARE(byte.count('\n'), 16);
        QVERIFY(!byte.contains('\t') && !byte.contains('\f'));
        const QList<QByteArray> linee = byte.split('\n');
        QCOMPARE(linee[0], QByteArray("Lista documenti Pag. 1\r"));
        QCOMPARE(linee[1], QByteArray("Nota  lunga   \r"));
        QCOMPARE(linee[3], QByteArray("uno  due      \r"));
        QCOMPARE(linee[4], QByteArray("tre quattro   \r"));
        QCOMPARE(linee[5], QByteArray("cinque sei    \r"));
        QCOMPARE(linee[6], QByteArray("sette otto    \r"));
        QCOMPARE(linee[7], QByteArray("nove dieci    \r"));
        QCOMPARE(linee[8], QByteArray("undici        \r"));
    }

    // Accents stored apart from their letters (decomposed, as some systems
    // keep them) are printed as the code page's accented letters, not as
    // the letter and "?", and take one place in their column; so does a
    // character beyond the code page held in two units (an emoji), "?"
    // once, never cut in half.
    void moduloFissoAccentiComposti_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QByteArray>("riga");
        QTest::newRow("grave") << QStringLiteral("Citta\u0300") << QByteArray("Citt\xE0   ");
        QTest::newRow("acuto, tagliato") << QStringLiteral("perche\u0301 no") << QByteArray("perch\xE9 n");
        QTest::newRow("due accenti") << QStringLiteral("e\u0300o\u0300 a\u0300") << QByteArray("\xE8\xF2 \xE0    ");
        QTest::newRow("gia composto") << QStringLiteral("Città") << QByteArray("Citt\xE0   ");
        QTest::newRow("emoji") << QStringLiteral("\U0001F600 ok \U0001F600 fine") << QByteArray("? ok ? f");
        QTest::newRow("emoji al taglio") << QStringLiteral("abcdefg\U0001F600\U0001F600") << QByteArray("abcdefg?");
        QTest::newRow("emoji e accento") << QStringLiteral("\U0001F600e\u0301") << QByteArray("?\xE9      ");
    }
    void moduloFissoAccentiComposti()
    {
        QFETCH(QString, testo);
        QFETCH(QByteArray, riga);
        const FonteTabella fonte({{QStringLiteral("Località"), 8, ColonnaStampa::Testo}}, {{testo}});
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFissa;
        opzioni.osFisFileName = File(QStringLiteral("accenti.txt"));
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        const QList<QByteArray> linee = LeggiFile(opzioni.osFisFileName).split('\n');
        QVERIFY(linee.size() >= 4);
        QCOMPARE(linee[1], QByteArray("Localit\xE0\r"));
        QCOMPARE(linee[3], riga + "\r");
    }

    // The system takes no file past a few KiB (a write past it fails):
    // every file target ends with error 75 naming the file and the cause,
    // and leaves the earlier file as it was, with nothing else in its folder.
    void limiteDimensioneFile_data()
    {
        QTest::addColumn<int>("destinazione");
        QTest::addColumn<int>("formato");
        QTest::addColumn<int>("limite");
        QTest::addColumn<int>("righe");
        QTest::newRow("compatibile excel") << int(OpzioniStampa::SuFile) << 0 << 8192 << 3000;
        QTest::newRow("testo") << int(OpzioniStampa::SuFile) << 1 << 8192 << 3000;
        QTest::newRow("xlsx") << int(OpzioniStampa::SuFile) << 2 << 8192 << 3000;
        // Cut while the library packs the workbook, which then fails in
        // its own English words.
        QTest::newRow("xlsx, 1 KiB") << int(OpzioniStampa::SuFile) << 2 << 1024 << 3000;
        QTest::newRow("fissa") << int(OpzioniStampa::SuFissa) << 0 << 8192 << 3000;
        QTest::newRow("pdf") << int(OpzioniStampa::SuStampante) << 0 << 8192 << 3000;
        // A file smaller than the file's write buffer is handed to the
        // system only as it is put in place: it was put there cut, as done.
        QTest::newRow("compatibile excel, piccolo") << int(OpzioniStampa::SuFile) << 0 << 4096 << 200;
        QTest::newRow("testo, piccolo") << int(OpzioniStampa::SuFile) << 1 << 4096 << 200;
        QTest::newRow("fissa, piccolo") << int(OpzioniStampa::SuFissa) << 0 << 4096 << 150;
    }
    void limiteDimensioneFile()
    {
        QFETCH(int, destinazione);
        QFETCH(int, formato);
        QFETCH(int, limite);
        QFETCH(int, righe);
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("uscita"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("vecchio");
        }
        FonteProva fonte(righe);
        OpzioniStampa opzioni = SuFile(destinazione, formato, file);

        struct Limite
        {
            rlimit prima{};
            explicit Limite(rlim_t byte)
            {
                std::signal(SIGXFSZ, SIG_IGN);
                getrlimit(RLIMIT_FSIZE, &prima);
                const rlimit piccolo{byte, prima.rlim_max};
                setrlimit(RLIMIT_FSIZE, &piccolo);
            }
            ~Limite() { setrlimit(RLIMIT_FSIZE, &prima); }
        };
        std::optional<ErroreVb> errore;
        {
            const Limite limiteFile{rlim_t(limite)};
            try {
                Stampa(fonte, opzioni);
            } catch (const ErroreVb &e) {
                errore = e;
            }
        }
        QVERIFY2(errore, "la stampa non ha segnalato l'errore");
        QCOMPARE(errore->numero(), 75L);
        QVERIFY2(errore->descrizione().startsWith(QStringLiteral("Impossibile scrivere il file %1: ").arg(file))
                     && errore->descrizione().endsWith(QStringLiteral("file troppo grande")),
                 qPrintable(errore->descrizione()));
        QCOMPARE(LeggiFile(file), QByteArray("vecchio"));
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("uscita")});
    }

    void stampaInterrottaLasciaIlFilePrecedente_data()
    {
        OgniFileScritto();
    }
    void stampaInterrottaLasciaIlFilePrecedente()
    {
        QFETCH(int, destinazione);
        QFETCH(int, formato);
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("uscita"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("vecchio");
        }
        FonteProva fonte(400);
        OpzioniStampa opzioni = SuFile(destinazione, formato, file);
        opzioni.oiFisRighe = 30;
        AvanzamentoProva avanzamento;
        avanzamento.ferma = 2;
        QCOMPARE(Stampa(fonte, opzioni, QStringLiteral("V"), 1, QFont(QStringLiteral("Arial"), 10), &avanzamento),
                 LavoroStampa::Esito::Interrotta);
        QVERIFY(avanzamento.mostrata);
        QVERIFY(avanzamento.chiusa);
        QCOMPARE(avanzamento.pagine, (QList<int>{1, 2}));
        QCOMPARE(LeggiFile(file), QByteArray("vecchio"));
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("uscita")});
    }

    // A file reached through a link is written in the folder it leads to,
    // as a whole: a workbook's work files went beside the link, in a folder
    // the user may not write (or on another disk, full), and the print
    // failed where the other forms write.
    void collegamentoAltraCartella_data()
    {
        OgniFileScritto();
    }
    void collegamentoAltraCartella()
    {
        QFETCH(int, destinazione);
        QFETCH(int, formato);
        QTemporaryDir cartella;
        const QDir radice(cartella.path());
        QVERIFY(radice.mkpath(QStringLiteral("condivisa")) && radice.mkpath(QStringLiteral("collegamenti")));
        const QString vero = radice.filePath(QStringLiteral("condivisa/lista"));
        const QString collegamento = radice.filePath(QStringLiteral("collegamenti/lista"));
        QVERIFY(QFile::link(vero, collegamento));
        // What the link's folder holds at each block of the print.
        struct Osservatore : AvanzamentoProva
        {
            QString cartella;
            QStringList visti;
            void MostraPagina(int pagina) override
            {
                visti += QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System);
                AvanzamentoProva::MostraPagina(pagina);
            }
        } osservatore;
        osservatore.cartella = radice.filePath(QStringLiteral("collegamenti"));
        FonteProva fonte(400);
        OpzioniStampa opzioni = SuFile(destinazione, formato, collegamento);
        QCOMPARE(Stampa(fonte, opzioni, QStringLiteral("V"), 1, QFont(QStringLiteral("Arial"), 10), &osservatore),
                 LavoroStampa::Esito::Completa);
        QVERIFY(!osservatore.pagine.isEmpty());
        osservatore.visti.removeAll(QStringLiteral("lista"));
        QCOMPARE(osservatore.visti, QStringList());
        QVERIFY(QFileInfo(collegamento).isSymLink());
        QVERIFY(QFileInfo(vero).size() > 0);
        QCOMPARE(QDir(radice.filePath(QStringLiteral("condivisa"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("lista")});
    }

    // A file replaced keeps its permissions, and a new one has those of
    // any new file: a workbook was left readable by its writer alone.
    void permessiDelFile_data()
    {
        OgniFileScritto();
    }
    void permessiDelFile()
    {
        QFETCH(int, destinazione);
        QFETCH(int, formato);
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("uscita"));
        OpzioniStampa opzioni = SuFile(destinazione, formato, file);
        const QString nuovo = cartella.filePath(QStringLiteral("nuovo"));
        {
            QFile f(nuovo);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const auto permessi = [](const QString &f) { return QFile::permissions(f) & ~QFileDevice::Permissions(0x0F00); };
        QCOMPARE(Stampa(FonteProva(3), opzioni), LavoroStampa::Esito::Completa);
        QCOMPARE(permessi(file), permessi(nuovo));

        const QFileDevice::Permissions scelti =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(file, scelti));
        QCOMPARE(Stampa(FonteProva(4), opzioni), LavoroStampa::Esito::Completa);
        QCOMPARE(permessi(file), scelti);
    }

    // A file that another user owns (a shared folder's) keeps its owner and
    // group when it is replaced, in every form: it became its last
    // writer's, and its owner could no longer replace it.
    void proprietarioDelFile_data() { permessiDelFile_data(); }
    void proprietarioDelFile()
    {
        QFETCH(int, destinazione);
        QFETCH(int, formato);
        if (::geteuid() != 0)
            QSKIP("Solo l'amministratore dà un file a un altro utente");
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("uscita"));
        OpzioniStampa opzioni = SuFile(destinazione, formato, file);
        QCOMPARE(Stampa(FonteProva(3), opzioni), LavoroStampa::Esito::Completa);
        const QByteArray nome = QFile::encodeName(file);
        QCOMPARE(::chown(nome.constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(nome.constData(), 0664), 0);
        const QByteArray primo = LeggiFile(file);
        QCOMPARE(Stampa(FonteProva(4), opzioni), LavoroStampa::Esito::Completa);
        QVERIFY(LeggiFile(file) != primo);
        struct stat s;
        QCOMPARE(::stat(nome.constData(), &s), 0);
        QCOMPARE(uint(s.st_uid), 65534u);
        QCOMPARE(uint(s.st_gid), 65534u);
        QCOMPARE(s.st_mode & 07777, mode_t(0664));
    }

    // A file whose name is near the longest the folder takes is written,
    // and replaced, in every form, keeping its permissions: the temporary
    // file, named after it, was too long a name. The workbook failed saying
    // the folder did not exist, the other forms could not replace the file.
    void nomeLungo_data() { permessiDelFile_data(); }
    void nomeLungo()
    {
        QFETCH(int, destinazione);
        QFETCH(int, formato);
        QTemporaryDir cartella;
        const QString nome = QString(245, u'a') + QStringLiteral(".list");
        const QString file = cartella.filePath(nome);
        OpzioniStampa opzioni = SuFile(destinazione, formato, file);
        QCOMPARE(Stampa(FonteProva(3), opzioni), LavoroStampa::Esito::Completa);
        const QByteArray primo = LeggiFile(file);
        QVERIFY(!primo.isEmpty());
        QTemporaryDir altra;
        const QString nuovo = altra.filePath(QStringLiteral("nuovo"));
        QVERIFY(QFile(nuovo).open(QIODevice::WriteOnly));
        QCOMPARE(QFile::permissions(file) & ~QFileDevice::Permissions(0x0F00),
                 QFile::permissions(nuovo) & ~QFileDevice::Permissions(0x0F00));
        const QFileDevice::Permissions scelti =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(file, scelti));
        QCOMPARE(NumeroErrore([&] { Stampa(FonteProva(300), opzioni); }), 0L);
        QVERIFY(LeggiFile(file).size() > primo.size());
        QCOMPARE(QFile::permissions(file) & ~QFileDevice::Permissions(0x0F00), scelti);
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nome});
    }

    // A target that is a pipe stays the pipe, in every form a file takes.
    void fileSpeciale_data() { permessiDelFile_data(); }
    void fileSpeciale()
    {
        QFETCH(int, destinazione);
        QFETCH(int, formato);
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("uscita"));
        QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        OpzioniStampa opzioni = SuFile(destinazione, formato, file);
        QString testo;
        try {
            Stampa(FonteProva(3), opzioni);
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 75L);
            testo = e.descrizione();
        }
        QVERIFY2(testo.contains(QStringLiteral("non è un file ordinario")), qPrintable(testo));
        struct stat s;
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &s), 0);
        QVERIFY(S_ISFIFO(s.st_mode));
        QCOMPARE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("uscita")});
    }

    // A target no print replaces (a folder, a read-only file, which root
    // would have replaced without a word) or cannot reach (a missing folder)
    // ends with error 75 naming the file and the cause in Italian, not in
    // Qt's English or another failure's words, and leaves it as it was.
    void destinazioneRifiutata_data()
    {
        QTest::addColumn<int>("destinazione");
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("causa");
        const struct
        {
            const char *nome;
            int destinazione;
            int formato;
        } forme[] = {{"csv", OpzioniStampa::SuFile, 0},    {"testo", OpzioniStampa::SuFile, 1},
                     {"xlsx", OpzioniStampa::SuFile, 2},   {"fissa", OpzioniStampa::SuFissa, 0},
                     {"pdf", OpzioniStampa::SuStampante, 0}};
        for (const auto &f : forme) {
            const auto riga = [&](const char *guasto) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(f.nome), QLatin1String(guasto))))
                       << f.destinazione << f.formato << QString::fromLatin1(guasto);
            };
            // A PDF named by a folder goes into it, named after the list.
            if (f.destinazione != OpzioniStampa::SuStampante)
                riga("cartella") << QStringLiteral("è una cartella, non un file");
            riga("sola lettura") << QStringLiteral("permesso negato");
            riga("cartella mancante") << QStringLiteral("il file o la cartella non esiste");
            riga("database aperto")
                << QStringLiteral("è un database che il programma ha aperto, e non va sostituito: scegliere un altro nome");
            riga("cartella di lavoro eliminata")
                << QStringLiteral("la cartella di lavoro del programma è stata eliminata: indicare il percorso completo "
                                  "del file");
        }
    }
    void destinazioneRifiutata()
    {
        QFETCH(int, destinazione);
        QFETCH(int, formato);
        QFETCH(QString, guasto);
        QFETCH(QString, causa);
        QTemporaryDir cartella;
        QString file = cartella.filePath(QStringLiteral("uscita"));
        if (guasto == QLatin1String("cartella")) {
            QVERIFY(QDir().mkdir(file));
        } else if (guasto == QLatin1String("sola lettura")) {
            {
                QFile f(file);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("vecchio");
            }
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        } else if (guasto == QLatin1String("database aperto")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("vecchio");
        } else if (guasto == QLatin1String("cartella di lavoro eliminata")) {
            file = QStringLiteral("uscita");
        } else {
            file = cartella.filePath(QStringLiteral("manca/uscita"));
        }
        // A relative name in a current folder that is no more.
        const QString primaCorrente = QDir::currentPath();
        const auto ripristina = qScopeGuard([&] { QDir::setCurrent(primaCorrente); });
        if (guasto == QLatin1String("cartella di lavoro eliminata")) {
            const QString lavoro = cartella.filePath(QStringLiteral("lavoro"));
            QVERIFY(QDir().mkdir(lavoro) && QDir::setCurrent(lavoro) && QDir().rmdir(lavoro));
        }
        // As the database layer holds the firm's SQLite file while it is open.
        std::optional<FileInUso> database;
        if (guasto == QLatin1String("database aperto"))
            database.emplace(file);
        OpzioniStampa opzioni = SuFile(destinazione, formato, file);
        std::optional<ErroreVb> errore;
        try {
            Stampa(FonteProva(3), opzioni);
        } catch (const ErroreVb &e) {
            errore = e;
        }
        QVERIFY2(errore, "la stampa non ha segnalato l'errore");
        QCOMPARE(errore->numero(), 75L);
        QCOMPARE(errore->descrizione(), QStringLiteral("Impossibile scrivere il file %1: %2").arg(file, causa));
        if (guasto == QLatin1String("sola lettura") || guasto == QLatin1String("database aperto"))
            QCOMPARE(LeggiFile(file), QByteArray("vecchio"));
        if (guasto == QLatin1String("cartella"))
            QVERIFY(QDir(file).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QCOMPARE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 guasto == QLatin1String("cartella mancante") || guasto == QLatin1String("cartella di lavoro eliminata")
                     ? QStringList()
                     : QStringList{QStringLiteral("uscita")});
    }

    void fileNonScrivibile()
    {
        FonteProva fonte(3);
        for (int formato : {0, 2}) {
            OpzioniStampa opzioni;
            opzioni.oiStaVid = OpzioniStampa::SuFile;
            opzioni.oiFileForm = formato;
            opzioni.osFileName = File(QStringLiteral("manca/lista"));
            QCOMPARE(NumeroErrore([&] { Stampa(fonte, opzioni); }), 75L);
        }
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFile;
        QCOMPARE(NumeroErrore([&] { Stampa(fonte, opzioni); }), 75L);
        QVERIFY(!QFileInfo::exists(File(QStringLiteral("manca"))));
    }

    void pdfOrientamentoColonne_data()
    {
        QTest::addColumn<int>("orientamento");
        QTest::addColumn<QString>("colonne");
        QTest::addColumn<bool>("forzaVert");
        QTest::newRow("verticale, visibili") << 1 << "V" << false;
        QTest::newRow("orizzontale, tutte") << 2 << "T" << false;
        QTest::newRow("orizzontale forzata in verticale") << 2 << "V" << true;
    }
    void pdfOrientamentoColonne()
    {
        if (!StrumentiPdf())
            QSKIP("pdfinfo e pdftotext mancanti (pacchetto poppler-utils)");
        QFETCH(int, orientamento);
        QFETCH(QString, colonne);
        QFETCH(bool, forzaVert);
        FonteProva fonte(120);
        OpzioniStampa opzioni;
        opzioni.obForzaVert = forzaVert;
        const QString file = File(QStringLiteral("lista.pdf"));
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        QCOMPARE(Stampa(fonte, opzioni, colonne, orientamento), LavoroStampa::Esito::Completa);
        const InfoPdf info = Info(file);
        QCOMPARE(info.formato, QStringLiteral("A4"));
        QCOMPARE(info.orizzontale(), orientamento == 2 && !forzaVert);
        QVERIFY(info.pagine >= 2);
        const QString testo = Testo(file);
        for (const QString &t : {QStringLiteral("Lista documenti"), QStringLiteral("Num. Rif."), QStringLiteral("Cliente 1 "),
                                 QStringLiteral("Cliente 120"), QStringLiteral("1.000,50"), QStringLiteral("120.000,50"),
                                 QStringLiteral("Pag. %1").arg(info.pagine)})
            QVERIFY2(testo.contains(t), qPrintable(t));
        QCOMPARE(testo.contains(QStringLiteral("NASC7")), colonne == u"T");
        // Each row is printed once (one customer has another name).
        QCOMPARE(testo.count(QRegularExpression(QStringLiteral("\\bCliente \\d+\\b"))), 119);
        QVERIFY(testo.contains(QStringLiteral("Bianchi \"Gigi\"; Luigi")));
    }

    void pdfIntervalloENumeri()
    {
        if (!StrumentiPdf())
            QSKIP("pdfinfo e pdftotext mancanti (pacchetto poppler-utils)");
        FonteProva fonte(300);
        OpzioniStampa opzioni;
        const QString file = File(QStringLiteral("intervallo.pdf"));
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        QCOMPARE(Stampa(fonte, opzioni), LavoroStampa::Esito::Completa);
        const int tutte = Info(file).pagine;
        QVERIFY(tutte >= 4);

        opzioni.setOvOpzione(QStringLiteral("PaginaDa"), 12, 2);
        opzioni.setOvOpzione(QStringLiteral("PaginaA"), 12, 3);
        Stampa(fonte, opzioni);
        QCOMPARE(Info(file).pagine, 2);
        QString testo = Testo(file);
        QVERIFY(testo.contains(QStringLiteral("Pag. 2")) && testo.contains(QStringLiteral("Pag. 3")));
        QVERIFY(!testo.contains(QStringLiteral("Pag. 1")) && !testo.contains(QStringLiteral("Pag. 4")));

        // "PaginaA" past the end stops at the last page; no page numbers.
        opzioni.setOvOpzione(QStringLiteral("PaginaA"), 12, 999);
        opzioni.setOvOpzione(QStringLiteral("MostraNumPag"), 12, false);
        Stampa(fonte, opzioni);
        QCOMPARE(Info(file).pagine, tutte - 1);
        QVERIFY(!Testo(file).contains(QStringLiteral("Pag.")));

        // A larger font needs more pages.
        opzioni.setOvOpzione(QStringLiteral("PaginaDa"), 12, 0);
        opzioni.setOvOpzione(QStringLiteral("PaginaA"), 12, 0);
        Stampa(fonte, opzioni, QStringLiteral("V"), 1, QFont(QStringLiteral("Arial"), 20));
        QVERIFY(Info(file).pagine > tutte);
    }

    // "PdfNomeFile" naming a folder: the PDF goes into that folder, named
    // after the list's title (the window's caption and the firm's name),
    // with what a Windows or Linux desktop cannot have in a name replaced,
    // and cut by whole characters to what the folder's file system holds.
    void pdfInCartellaNomeDalTitolo_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("atteso");
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("caratteri vietati") << "Lista a/b\\c:d*e?f\"g<h>i|j - Rossi"
                                           << "Lista a_b_c_d_e_f_g_h_i_j - Rossi.pdf";
        QTest::newRow("solo spazi") << "   " << "Stampa.pdf";
        QTest::newRow("accentate ed emoji") << QStringLiteral("Farmacia Citt\u00e0 ") + emoji
                                            << QStringLiteral("Farmacia Citt\u00e0 ") + emoji + QStringLiteral(".pdf");
        QTest::newRow("300 caratteri") << QStringLiteral("L") + QString(299, u'x')
                                       << QStringLiteral("L") + QString(250, u'x') + QStringLiteral(".pdf");
        QTest::newRow("accentate oltre il limite")
            << QString(200, QChar(0xe0)) << QString(125, QChar(0xe0)) + QStringLiteral(".pdf");
        QTest::newRow("emoji a cavallo del limite") << QString(249, u'x') + emoji + QStringLiteral("yyy")
                                                    << QString(249, u'x') + QStringLiteral(".pdf");
    }
    void pdfInCartellaNomeDalTitolo()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, atteso);
        QTemporaryDir cartella(m_dir.filePath(QStringLiteral("titolo-XXXXXX")));
        QVERIFY(cartella.isValid());
        if (::pathconf(QFile::encodeName(cartella.path()).constData(), _PC_NAME_MAX) != 255)
            QSKIP("il file system della cartella temporanea non ha nomi di 255 byte");
        OpzioniStampa opzioni;
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, cartella.path());
        FonteProva fonte(3);
        StampaLista stampa(fonte, titolo);
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font(QStringLiteral("Arial"), 10);
        try {
            stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        } catch (const ErroreVb &e) {
            QFAIL(qPrintable(e.descrizione()));
        }
        const QStringList scritti = QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(scritti, QStringList{atteso});
        QVERIFY(QFile::encodeName(atteso).size() <= 255);
        QVERIFY(LeggiFile(cartella.filePath(atteso)).startsWith("%PDF"));
    }

    // A "PdfNomeFile" written for Windows would be one name in the current
    // folder: refused, with no file written anywhere.
    void pdfPercorsoDiWindows_data()
    {
        QTest::addColumn<QString>("percorso");
        QTest::newRow("unità e cartella") << "C:\\PDF";
        QTest::newRow("unità e file") << "C:\\PDF\\lista.pdf";
        QTest::newRow("barra rovesciata finale") << "pdf\\";
    }
    void pdfPercorsoDiWindows()
    {
        QFETCH(QString, percorso);
        QTemporaryDir corrente(m_dir.filePath(QStringLiteral("corrente-XXXXXX")));
        QVERIFY(corrente.isValid());
        const QString prima = QDir::currentPath();
        QVERIFY(QDir::setCurrent(corrente.path()));
        OpzioniStampa opzioni;
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, percorso);
        FonteProva fonte(3);
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font(QStringLiteral("Arial"), 10);
        QString errore;
        try {
            stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        } catch (const ErroreVb &e) {
            errore = e.descrizione();
        }
        QDir::setCurrent(prima);
        QVERIFY2(errore.contains(QStringLiteral("di Windows")), qPrintable(errore));
        QCOMPARE(QDir(corrente.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // A range starting past the last page writes no PDF in place of the
    // pages asked for (it would go out, or be e-mailed, as those): a file
    // of before stays as it was, and the operator is told.
    void pdfIntervalloOltreLaFine_data()
    {
        QTest::addColumn<QByteArray>("prima");
        QTest::newRow("nessun file prima") << QByteArray();
        QTest::newRow("file di prima") << QByteArray("stampa di prima");
    }
    void pdfIntervalloOltreLaFine()
    {
        QFETCH(QByteArray, prima);
        FonteProva fonte(3);
        const QString file = File(QStringLiteral("oltre.pdf"));
        QFile::remove(file);
        if (!prima.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(prima) == prima.size());
        }
        OpzioniStampa opzioni = SuFile(OpzioniStampa::SuStampante, 0, file);
        opzioni.setOvOpzione(QStringLiteral("PaginaDa"), 12, 5);
        QStringList avvisi;
        Stampa(fonte, opzioni, QStringLiteral("V"), 1, QFont(QStringLiteral("Arial"), 10), nullptr, &avvisi);
        QCOMPARE(QFile::exists(file), !prima.isEmpty());
        QCOMPARE(LeggiFile(file), prima);
        QCOMPARE(avvisi, QStringList{QStringLiteral("Nessuna pagina stampata: l'intervallo richiesto inizia dalla "
                                                    "pagina 5, ma la stampa ne ha 1. Il file %1 non è stato scritto.")
                                         .arg(QDir::toNativeSeparators(file))});
    }

    // The line describing the choice names the page range only where the
    // print applies it: the fixed-length form, like a file, holds every row.
    void descrizioneIntervallo_data()
    {
        QTest::addColumn<int>("destinazione");
        QTest::addColumn<bool>("fissaSuStampante");
        QTest::addColumn<bool>("conIntervallo");
        QTest::newRow("stampante") << int(OpzioniStampa::SuStampante) << false << true;
        QTest::newRow("video") << int(OpzioniStampa::SuVideo) << false << true;
        QTest::newRow("file") << int(OpzioniStampa::SuFile) << false << false;
        QTest::newRow("fissa su file") << int(OpzioniStampa::SuFissa) << false << false;
        QTest::newRow("fissa su stampante") << int(OpzioniStampa::SuFissa) << true << false;
    }
    void descrizioneIntervallo()
    {
        QFETCH(int, destinazione);
        QFETCH(bool, fissaSuStampante);
        QFETCH(bool, conIntervallo);
        FonteProva fonte(300);
        const QString file = File(QStringLiteral("intervallo.txt"));
        OpzioniStampa opzioni = SuFile(destinazione, OpzioniStampa::FormatoTesto, file);
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, false);
        opzioni.obFisStampante = fissaSuStampante;
        opzioni.oiFisRighe = 20;
        opzioni.setOvOpzione(QStringLiteral("PaginaDa"), 12, 2);
        opzioni.setOvOpzione(QStringLiteral("PaginaA"), 12, 3);
        QCOMPARE(opzioni.DescrStampa(Stampante()).endsWith(QStringLiteral(" - Pagine da 2 a 3")), conIntervallo);
        if (destinazione == OpzioniStampa::SuFissa && !fissaSuStampante) {
            // What the form holds: every row, not the pages of the range.
            Stampa(fonte, opzioni);
            const QString testo = LeggiTesto(file);
            QVERIFY(testo.contains(QStringLiteral("Pag. 1")) && testo.contains(QStringLiteral("Pag. 4")));
        }
    }

    // Line ends in the title and in a caption: on a page, as in the
    // fixed-length form, they are blanks, and the text after them is there.
    void pdfTitoloSuUnaRiga()
    {
        if (!StrumentiPdf())
            QSKIP("pdfinfo e pdftotext mancanti (pacchetto poppler-utils)");
        const FonteTabella fonte({{QStringLiteral("Nota\r\nlunga"), 10, ColonnaStampa::Testo}}, {{QStringLiteral("uno")}});
        OpzioniStampa opzioni = SuFile(OpzioniStampa::SuStampante, 0, File(QStringLiteral("titolo.pdf")));
        StampaLista stampa(fonte, QStringLiteral("Lista\ndocumenti - Ditta"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font(QStringLiteral("Arial"), 10);
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        const QString testo = Testo(opzioni.osFileName);
        QVERIFY2(testo.contains(QStringLiteral("Lista documenti - Ditta")), qPrintable(testo));
        QVERIFY2(testo.contains(QRegularExpression(QStringLiteral("Nota +lunga"))), qPrintable(testo));
    }

    // A target the program never writes (an INI edited by hand) is refused,
    // not taken for the printer while the options describe no target.
    void destinazioneNonValida_data()
    {
        QTest::addColumn<int>("destinazione");
        QTest::newRow("negativa") << -1;
        QTest::newRow("subito dopo le quattro") << 4;
        QTest::newRow("grande") << 99;
    }
    void destinazioneNonValida()
    {
        QFETCH(int, destinazione);
        FonteProva fonte(3);
        OpzioniStampa opzioni;
        opzioni.oiStaVid = destinazione;
        try {
            Stampa(fonte, opzioni);
            QFAIL("la destinazione non valida è stata accettata");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 5L);
            QCOMPARE(e.descrizione(),
                     QStringLiteral("Destinazione di stampa non valida (%1): sceglierne una nelle opzioni di stampa")
                         .arg(destinazione));
        }
    }

    // A font whose title alone is taller than the page leaves one row to a
    // page, so the limit is passed by one row more than it counts pages,
    // rather than by millions of rows, whose reading alone outlasted the
    // test's time on a busy machine.
    void oltreLePaginePossibili()
    {
        FonteProva fonte(LavoroStampa::kPaginaMassima + 1);
        OpzioniStampa opzioni;
        const QString file = File(QStringLiteral("enorme.pdf"));
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        try {
            Stampa(fonte, opzioni, QStringLiteral("V"), 1, QFont(QStringLiteral("Arial"), 1000));
            QFAIL("stampate più pagine di quelle possibili");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 5L);
            QCOMPARE(e.descrizione(), QStringLiteral("La stampa supera le %1 pagine").arg(LavoroStampa::kPaginaMassima));
        }
        QVERIFY(!QFileInfo::exists(file));
    }

    // Why a job waits or failed in the operator's words: the reasons that
    // say why, then the printer's message; the server's own text for what
    // has no words here; the other reasons only when nothing else is said.
    void motivoLavoro_data()
    {
        QTest::addColumn<QStringList>("ragioni");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("annullato, stampante irraggiungibile")
            << QStringList{QStringLiteral("job-canceled-by-user")}
            << "The printer may not exist or is unavailable at this time."
            << "annullata dall'utente; la stampante potrebbe non esistere o non essere raggiungibile";
        QTest::newRow("filtro fallito") << QStringList{QStringLiteral("job-completed-with-errors")} << "Filter failed"
                                        << "il filtro che prepara il documento per la stampante ha dato errore";
        QTest::newRow("trattenuto") << QStringList{QStringLiteral("job-hold-until-specified")} << ""
                                    << "trattenuta in coda";
        QTest::newRow("coda in pausa") << QStringList{QStringLiteral("paused")} << " Paused " << "in pausa";
        QTest::newRow("coda in pausa, col motivo dell'amministratore")
            << QStringList{QStringLiteral("paused")} << "Toner finito" << "Toner finito";
        QTest::newRow("interrotto, formato errato")
            << QStringList{QStringLiteral("aborted-by-system"), QStringLiteral("document-format-error")} << ""
            << "interrotta dal servizio di stampa; il documento ha errori di formato";
        QTest::newRow("solo ragioni generiche")
            << QStringList{QStringLiteral("job-printing"), QStringLiteral("job-completed-with-errors")} << ""
            << "terminata con errori";
        QTest::newRow("messaggio sconosciuto")
            << QStringList{QStringLiteral("job-completed-with-errors")} << "loadFilename failed: damaged file"
            << "loadFilename failed: damaged file";
        QTest::newRow("ragione sconosciuta") << QStringList{QStringLiteral("vendor-door-open")} << ""
                                             << "vendor-door-open";
        QTest::newRow("nulla da dire") << QStringList{QStringLiteral("job-printing")} << "" << "";
    }
    void motivoLavoro()
    {
        QFETCH(QStringList, ragioni);
        QFETCH(QString, messaggio);
        QTEST(CodaCups::MotivoLavoro(ragioni, messaggio), "atteso");
    }

    // A followed job ends the print as it ended: a failed job, and one
    // whose state the server no longer tells, as errors; a waiting one with
    // a notice; one on its way is followed further.
    void seguitoLavoro_data()
    {
        QTest::addColumn<int>("fase");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<bool>("concluso");
        QTest::addColumn<QString>("errore");
        QTest::addColumn<QString>("avviso");
        QTest::newRow("in corso") << int(CodaCups::StatoLavoro::InCorso) << "" << false << "" << "";
        QTest::newRow("stampato") << int(CodaCups::StatoLavoro::Stampato) << "" << true << "" << "";
        QTest::newRow("fallito") << int(CodaCups::StatoLavoro::Fallito) << "annullata dall'utente" << true
                                 << "La stampa sulla stampante Ufficio non è riuscita: annullata dall'utente" << "";
        QTest::newRow("fallito senza motivo")
            << int(CodaCups::StatoLavoro::Fallito) << "" << true
            << "La stampa sulla stampante Ufficio non è riuscita: nessun motivo indicato dal servizio di stampa" << "";
        QTest::newRow("esito ignoto")
            << int(CodaCups::StatoLavoro::Ignoto) << "il servizio di stampa (CUPS) non risponde più" << true
            << "La stampa sulla stampante Ufficio non è confermata: il servizio di stampa (CUPS) non risponde più, "
               "quindi non si sa se è uscita. Controllare la stampante prima di ristamparla."
            << "";
        QTest::newRow("in attesa") << int(CodaCups::StatoLavoro::InAttesa) << "in pausa" << true << ""
                                   << "La stampante Ufficio è ferma (in pausa): la stampa resta in coda e uscirà "
                                      "quando la stampante sarà di nuovo pronta.";
    }
    void seguitoLavoro()
    {
        QFETCH(int, fase);
        QFETCH(QString, motivo);
        const LavoroStampa::Seguito seguito =
            LavoroStampa::Segui(QStringLiteral("Ufficio"), {CodaCups::StatoLavoro::Fase(fase), motivo});
        QTEST(seguito.concluso, "concluso");
        QTEST(seguito.errore, "errore");
        QTEST(seguito.avviso, "avviso");
    }
};

QTEST_MAIN(TestMotoreStampa)
#include "tst_motorestampa.moc"
