// The document list printed from the list window: "Stampa" opens the
// list-print window on the grid's print object, which prints the rows the
// list shows with the operator's orientation and columns to a raw queue of a
// private CUPS scheduler, to a PDF file, to csv and xlsx files and to the
// preview; the printer, tray and paper chosen in the print-options dialog,
// saved for the list and read back by the next print.

#include "FinestraModale.h"
#include "FrmComlinStampa.h"
#include "FrmSceltaStam.h"
#include "FrmVStampa.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "ModuloProgramma.h"
#include "NordaUtilStampe.h"
#include "OpzioniStampa.h"
#include "PicSalPar.h"
#include "RegistroDialoghi.h"
#include "ServerCups.h"
#include "SupportoLista.h"
#include "SupportoPg.h"
#include "UnitaDisegno.h"
#include "frmStampaInCorso.h"
#include "frmTsGesTestLis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <utility>

using namespace SupportoLista;

namespace {

// A program module whose FineProgramma does nothing; initTestCase registers it and cleanupTestCase
// unregisters it.
class ModuloProva : public ModuloProgramma
{
public:
    void FineProgramma(int) override {}
};

// Starts the program, waits up to 60 seconds and returns only its standard output. Standard error
// and the exit code are not looked at, so a missing tool or a failed run gives empty or partial
// bytes, which the later checks then reject.
QByteArray Esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// The records of a delimited file as a reader of csv files takes them:
// fields between double quotes may hold the separator, doubled quotes and
// line ends.
QList<QStringList> RecordCsv(const QString &testo, QChar separatore)
{
    // record collects finished records, campi the fields of the current record and campo the field
    // being read; tra is true while inside a quoted field.
    QList<QStringList> record;
    QStringList campi;
    QString campo;
    bool tra = false;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (tra) {
            // Inside quotes a doubled quote yields one quote and skips the second, so "a""b" reads
            // as a"b; a single quote closes the field.
            if (c == u'"' && i + 1 < testo.size() && testo.at(i + 1) == u'"')
                campo += testo.at(++i);
            else if (c == u'"')
                tra = false;
            else
                campo += c;
        } else if (c == u'"' && campo.isEmpty()) {
            // A quote opens a quoted field only at the very start of a field; a quote after other
            // characters, or after a closing quote, is kept as a literal character.
            tra = true;
        } else if (c == separatore) {
            // Outside quotes the separator ends the field; inside quotes it was already added to
            // the field above.
            campi << std::exchange(campo, {});
        } else if (c == u'\r' && i + 1 < testo.size() && testo.at(i + 1) == u'\n') {
            // Only a CR followed by LF ends a field and its record, and ++i skips the LF. A lone
            // CR or LF outside quotes is kept in the field.
            campi << std::exchange(campo, {});
            record << std::exchange(campi, {});
            ++i;
        } else {
            campo += c;
        }
    }
    // Only records closed by CR LF are returned, so any text after the last one is dropped and
    // empty input gives an empty list.
    return record;
}

} // namespace

// The tests drive the list window and its print window against a throwaway SQLite database and the
// CUPS server held by m_server. m_lista is a QPointer, so it becomes null once the window is
// deleted.
class TstStampaLista : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    ServerCups m_server;
    ModuloProva m_modulo;
    MenuFinto *m_menu = nullptr;
    QPointer<frmTsGesTestLis> m_lista;

    // Needs an open list: looks up the grid by its object name among the list window's children.
    QTableView *Griglia() const { return m_lista->findChild<QTableView *>(QStringLiteral("dbgRiga")); }
    // Walks the model rather than the view, so a column hidden in the grid is still found. Returns
    // -1 when no horizontal header matches.
    int Colonna(const QString &titolo) const
    {
        for (int c = 0; c < Griglia()->model()->columnCount(); ++c)
            if (Griglia()->model()->headerData(c, Qt::Horizontal).toString() == titolo)
                return c;
        return -1;
    }
    // The list searched and "Stampa" pressed: the list-print window on the
    // grid's print object.
    FrmComlinStampa *ApriStampa()
    {
        // Opens a new list, runs the search and presses print; callers QVERIFY the result.
        m_lista = ApriLista();
        m_lista->ButtonComando(QStringLiteral("Ricerca"));
        m_lista->ButtonComando(QStringLiteral("Stampa"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        // Null when the print window did not show or has no ogComlin, so a test stops at its
        // QVERIFY instead of using a half-opened window.
        return f->isVisible() && f->ogComlin ? f : nullptr;
    }
    // Writes the received job to the same file each time, replacing the previous one; the path is
    // returned even if the open failed.
    QString Salva(const QByteArray &byte)
    {
        QFile f(m_dir.filePath(QStringLiteral("ricevuto.pdf")));
        f.open(QIODevice::WriteOnly);
        f.write(byte);
        return f.fileName();
    }
    // -layout keeps each row's cells on one line in column order, which the row regexes below rely
    // on; "-" sends the text to standard output.
    static QString TestoPdf(const QString &file)
    {
        return QString::fromUtf8(Esegui(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}));
    }

private slots:
    // The dialog registry is activated first so any message shown during setup is recorded. The
    // two queues, one raw and one with trays, must exist before any print, and the ini file and
    // database live in the temporary directory.
    void initTestCase()
    {
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
        m_menu = new MenuFinto(this);
        goMenuClient = m_menu;
        gtDataLavoro = QDate(2025, 3, 1);
        VITRAL_CUPS(m_server);
        QString motivo;
        // On failure the reason given by the server becomes the test's message.
        QVERIFY2(m_server.CodaGrezza(QStringLiteral("Grezza"), &motivo), qPrintable(motivo));
        QVERIFY2(m_server.CodaCassetti(QStringLiteral("Cassetti"), &motivo), qPrintable(motivo));
        AzzeraPrinter();
        gsFileIni = m_dir.filePath(QStringLiteral("nordawin.ini"));
        // The printer-choice dialog is built through this factory; cleanupTestCase clears it.
        gfFrmSceltaStam = [] { return FrmSceltaStamCaricata(); };
        const QString nomeDb = m_dir.filePath(QStringLiteral("ditta.db"));
        QVERIFY(SupportoPg::nuovoSqlite(nomeDb));
        PreparaDitta(nomeDb);
        frmTsGesTestLis::RegistraServizioStampa([] { return FrmComlinStampaIstanza(); },
                                                [] { return frmStampaInCorsoIstanza(); });
    }
    void cleanupTestCase()
    {
        // Undoes the registrations of initTestCase in reverse.
        frmTsGesTestLis::RegistraServizioStampa({}, {});
        gfFrmSceltaStam = nullptr;
        RegistraModuloProgramma(nullptr);
    }
    void init()
    {
        // Each test checks that no message text was recorded during its own print, so earlier
        // texts are cleared. giStampaAttiva is reset because tests compare it to 0 after printing.
        RegistroDialoghi::istanza().azzera();
        giStampaAttiva = 0;
    }
    void cleanup() { ChiudiStampaELista(m_lista); }

    void suCodaGrezza_data()
    {
        QTest::addColumn<int>("orientamento"); // OptOrientamento index: 0 Orizzontale, 1 Verticale
        QTest::addColumn<int>("colonne");      // OptTipsta index: 0 visibili, 1 tutte
        // All four combinations of orientation and column choice.
        QTest::newRow("verticale, visibili") << 1 << 0;
        QTest::newRow("verticale, tutte") << 1 << 1;
        QTest::newRow("orizzontale, visibili") << 0 << 0;
        QTest::newRow("orizzontale, tutte") << 0 << 1;
    }
    void suCodaGrezza()
    {
        QFETCH(int, orientamento);
        QFETCH(int, colonne);
        FrmComlinStampa *f = ApriStampa();
        QVERIFY(f);
        const QStringList chiavi = Chiavi(*m_lista);
        QVERIFY(chiavi.size() >= 5);
        // A column the operator hid in the grid: printed only with all columns.
        Griglia()->setColumnHidden(Colonna(QStringLiteral("Dt.Doc")), true);
        f->OpzStampa().osNomeStampante = QStringLiteral("Grezza");
        f->OptOrientamento[orientamento]->setChecked(true);
        f->OptTipsta[colonne]->setChecked(true);
        // The job this print sends is the one numbered prima + 1.
        const int prima = m_server.LavoriRicevuti();
        f->CmdStampa->click();
        QVERIFY2(RegistroDialoghi::istanza().testi().isEmpty(), qPrintable(RegistroDialoghi::istanza().testi().join(u'|')));
        // A finished print leaves giStampaAttiva back at 0.
        QCOMPARE(giStampaAttiva, 0);
        const QString file = Salva(m_server.LavoroRicevuto(prima + 1));
        const QString info = QString::fromUtf8(Esegui(QStringLiteral("pdfinfo"), {file}));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        const QRegularExpressionMatch carta =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
        // Landscape when width exceeds height, expected only for index 0 (Orizzontale).
        QCOMPARE(carta.captured(1).toDouble() > carta.captured(2).toDouble(), orientamento == 0);
        const QString testo = TestoPdf(file);
        // The part of the window title before " - " is printed as the heading.
        QVERIFY2(testo.contains(m_lista->windowTitle().section(QStringLiteral(" - "), 0, 0)), qPrintable(testo.left(300)));
        QVERIFY(testo.contains(QStringLiteral("Anno")));
        // Every row the list shows, with its customer's account.
        QCOMPARE(testo.count(QRegularExpression(QStringLiteral("\\b202[34]\\s+\\d+\\s+1\\s+10\\s"))), chiavi.size());
        // The date appears only when all columns are printed, since the hidden Dt.Doc column
        // carries it.
        QCOMPARE(testo.contains(QStringLiteral("15/01/2024")), colonne == 1);
    }

    void suPdfCsvXlsx()
    {
        FrmComlinStampa *f = ApriStampa();
        QVERIFY(f);
        const int righe = Chiavi(*m_lista).size();
        const QString pdf = m_dir.filePath(QStringLiteral("lista.pdf"));
        // With automatic PDF on and a file name set, the print goes to that PDF file; the test
        // reads it back below.
        f->OpzStampa().setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        f->OpzStampa().setOvOpzione(QStringLiteral("PdfNomeFile"), 8, pdf);
        f->CmdStampa->click();
        QVERIFY(TestoPdf(pdf).contains(QStringLiteral("31/12/2024")));

        // The same list to csv: the captions, then one line per row.
        m_lista->ButtonComando(QStringLiteral("Stampa"));
        // Automatic PDF is turned off again so the file target applies.
        f->OpzStampa().setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, false);
        f->OpzStampa().oiStaVid = OpzioniStampa::SuFile;
        f->OpzStampa().osFileName = m_dir.filePath(QStringLiteral("lista.csv"));
        f->CmdStampa->click();
        QFile csv(f->OpzStampa().osFileName);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The first three bytes, a UTF-8 byte order mark, are dropped; SkipEmptyParts removes the
        // empty piece after the final CR LF.
        const QStringList linee = QString::fromUtf8(csv.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One caption line plus one line per listed row.
        QCOMPARE(linee.size(), righe + 1);
        QVERIFY2(linee[0].startsWith(QStringLiteral("\"Anno\";\"NumRif\";\"Gruppo\"")), qPrintable(linee[0]));
        // A date goes unquoted between separators, and exactly one row holds this one.
        QVERIFY(linee.filter(QStringLiteral(";31/12/2024;")).size() == 1);
        // Amounts without their display format: 50.0001 shows 50,00.
        QVERIFY2(linee.filter(QStringLiteral(";50,00;")).size() >= 1, qPrintable(linee.join(u'\n')));

        // And to an xlsx workbook.
        m_lista->ButtonComando(QStringLiteral("Stampa"));
        // oiStaVid stays SuFile from the csv print; only the format and the file name change.
        f->OpzStampa().oiFileForm = OpzioniStampa::FormatoExcel;
        f->OpzStampa().osFileName = m_dir.filePath(QStringLiteral("lista.xlsx"));
        f->CmdStampa->click();
        const QString foglio = QString::fromUtf8(Esegui(QStringLiteral("unzip"),
                                                        {QStringLiteral("-p"), f->OpzStampa().osFileName,
                                                         QStringLiteral("xl/worksheets/sheet1.xml")}));
        QVERIFY2(foglio.contains(QStringLiteral("NumRif")), qPrintable(foglio.left(500)));
        // A number is written as a value element, not as a text.
        QVERIFY(foglio.contains(QStringLiteral("<v>100</v>")));
        // One row element for the captions plus one per listed row.
        QCOMPARE(foglio.count(QStringLiteral("<row ")), righe + 1);
    }

    // Values another program wrote into the store: a text and a number
    // beyond any amount in the amount columns, separators, quotes, line ends,
    // tabs and control characters, characters beyond Latin-1 and a long
    // text. Each target prints every row whole, each value in its column.
    void valoriScrittiDaAltri_data()
    {
        // The text rows differ only in the quote used around fields: a double quote or none.
        QTest::addColumn<int>("formato"); // OpzioniStampa::Formato, or -1 for a PDF file
        QTest::addColumn<QString>("qualificatore");
        QTest::newRow("compatibile Excel") << int(OpzioniStampa::FormatoCsv) << QString();
        QTest::newRow("testo con virgolette") << int(OpzioniStampa::FormatoTesto) << QStringLiteral("\"");
        QTest::newRow("testo senza qualificatore") << int(OpzioniStampa::FormatoTesto) << QString();
        QTest::newRow("xlsx") << int(OpzioniStampa::FormatoExcel) << QString();
        QTest::newRow("pdf") << -1 << QString();
    }
    void valoriScrittiDaAltri()
    {
        QFETCH(int, formato);
        QFETCH(QString, qualificatore);
        // Restores the documents even when a failed check returns early, so later tests see the
        // original data.
        const auto ripristina = qScopeGuard([] { RipristinaDocumenti(); });
        // The tax code holds the separator, a quote, CR LF and a tab; the name holds quotes, the
        // separator, vertical tab, form feed, a line separator, a Cyrillic letter and an emoji.
        const QString codice = QStringLiteral("A;B\"C\r\nD\tE");
        const QString nome = QStringLiteral("\"Bi;an\"chi x\u000B\u000C\u2028Ж😀");
        const QString lungo = QString(3000, u'y');
        GestoreDb &db = DbPrincipale();
        db.Esegui(gsConnDb, QStringLiteral("UPDATE PianoConti SET CodFisc = ? WHERE Conto = '0001'"), {codice});
        db.Esegui(gsConnDb, QStringLiteral("UPDATE PianoConti SET Descrizione = ? WHERE Conto = '0002'"), {nome});
        // Document 2024/1 gets a very large negative total and a 3000-character PreDoc; the Doc.
        // column shows PreDoc, as testoLunghissimo's check of that column's width shows.
        db.Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET TotDoc = -123456789012.5, PreDoc = ?"
                                           " WHERE Anno = 2024 AND NumRif = 1"), {lungo});
        // SQLite keeps the text 'a;b' in the numeric TotRighe column, and 1e30 is stored for
        // 2024/6.
        db.Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET TotRighe = 'a;b' WHERE Anno = 2024 AND NumRif = 3"));
        db.Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET TotRighe = 1e30 WHERE Anno = 2024 AND NumRif = 6"));

        m_lista = ApriLista();
        // Checked before the search; the csv checks below expect the columns "Codice Fiscale" and
        // "Cognome e Nome" in the output.
        m_lista->findChild<QCheckBox *>(QStringLiteral("CheCodFisc"))->setChecked(true);
        m_lista->findChild<QCheckBox *>(QStringLiteral("CheCognome"))->setChecked(true);
        m_lista->ButtonComando(QStringLiteral("Ricerca"));
        const int righe = Chiavi(*m_lista).size();
        QCOMPARE(righe, 7);
        // The grid shows them as stored.
        const int totRighe = Colonna(QStringLiteral("TotRighe"));
        QStringList mostrati;
        for (int r = 0; r < righe; ++r)
            mostrati << Griglia()->model()->index(r, totRighe).data().toString();
        QVERIFY2(mostrati.contains(QStringLiteral("a;b")) && mostrati.contains(QStringLiteral("1e+30")),
                 qPrintable(mostrati.join(u'|')));
        // Renders the grid with these values before the print starts.
        Griglia()->grab();

        m_lista->ButtonComando(QStringLiteral("Stampa"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        QVERIFY(f->isVisible() && f->ogComlin);
        // Both text formats are written to a .csv file.
        const QString file = m_dir.filePath(formato < 0 ? QStringLiteral("ostili.pdf")
                                             : formato == OpzioniStampa::FormatoExcel ? QStringLiteral("ostili.xlsx")
                                                                                      : QStringLiteral("ostili.csv"));
        if (formato < 0) {
            f->OpzStampa().setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
            f->OpzStampa().setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        } else {
            f->OpzStampa().setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, false);
            f->OpzStampa().oiStaVid = OpzioniStampa::SuFile;
            f->OpzStampa().oiFileForm = formato;
            // An empty qualifier writes fields without quotes; the other text row uses a double
            // quote.
            f->OpzStampa().osDelimStr = qualificatore;
            f->OpzStampa().osFileName = file;
        }
        f->CmdStampa->click();
        QVERIFY2(RegistroDialoghi::istanza().testi().isEmpty(), qPrintable(RegistroDialoghi::istanza().testi().join(u'|')));

        if (formato < 0) {
            const QString testo = TestoPdf(file);
            // Every row is printed with its customer's account 1 10.
            QCOMPARE(testo.count(QRegularExpression(QStringLiteral("\\b202[34]\\s+\\d+\\s+1\\s+10\\s"))), righe);
            // The PDF shows the amount as the list shows it: dots for thousands, a comma and two
            // decimals.
            QVERIFY2(testo.contains(QStringLiteral("a;b")) && testo.contains(QStringLiteral("1e+30"))
                         && testo.contains(QStringLiteral("-123.456.789.012,50")),
                     qPrintable(testo));
            return;
        }
        if (formato == OpzioniStampa::FormatoExcel) {
            const QString foglio = QString::fromUtf8(Esegui(QStringLiteral("unzip"),
                                                            {QStringLiteral("-p"), file,
                                                             QStringLiteral("xl/worksheets/sheet1.xml")}));
            QCOMPARE(foglio.count(QStringLiteral("<row ")), righe + 1);
            // The workbook keeps the text as an inline string and writes both amounts as stored
            // values, 1E+30 and -123456789012.5.
            QVERIFY2(foglio.contains(QStringLiteral("<t>a;b</t>")) && foglio.contains(QStringLiteral("<v>1E+30</v>"))
                         && foglio.contains(QStringLiteral("<v>-123456789012.5</v>")),
                     qPrintable(foglio));
            return;
        }
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Parsed as a csv reader would, so quoted separators and line ends stay inside their
        // fields.
        const QList<QStringList> record = RecordCsv(QString::fromUtf8(csv.readAll().mid(3)), u';');
        QCOMPARE(record.size(), righe + 1);
        const QStringList &titoli = record.first();
        for (const QStringList &r : record)
            QCOMPARE(r.size(), titoli.size());
        QStringList codici, nomi, doc, totali;
        for (const QStringList &r : record) {
            codici << r.at(titoli.indexOf(QStringLiteral("Codice Fiscale")));
            nomi << r.at(titoli.indexOf(QStringLiteral("Cognome e Nome")));
            doc << r.at(titoli.indexOf(QStringLiteral("Doc.")));
            totali << r.at(titoli.indexOf(QStringLiteral("TotRighe")));
        }
        // The tax code of account 0001 appears whole on its three rows, the name of account 0002
        // on its two, and the long PreDoc once.
        QCOMPARE(codici.count(codice), 3);
        QCOMPARE(nomi.count(nome), 2);
        QCOMPARE(doc.count(lungo), 1);
        QVERIFY2(totali.contains(QStringLiteral("a;b")) && totali.contains(QStringLiteral("1e+30")),
                 qPrintable(totali.join(u'|')));
    }

    // A document number thousands of characters long (another program's):
    // its grid column stays within the columns' limit, so the columns after
    // it stay in sight, and a fixed-length form, which takes its widths
    // from the grid, still carries them.
    void testoLunghissimo()
    {
        const auto ripristina = qScopeGuard([] { RipristinaDocumenti(); });
        const QString lungo = QString(3000, u'y');
        DbPrincipale().Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET PreDoc = ? WHERE Anno = 2024 AND NumRif = 1"),
                              {lungo});
        FrmComlinStampa *f = ApriStampa();
        QVERIFY(f);
        const int doc = Colonna(QStringLiteral("Doc."));
        QVERIFY(doc >= 0);
        // The column stops at the width of kTwipTestiMassimi in the grid's font, not at the width
        // of the 3000 characters.
        QCOMPARE(Griglia()->columnWidth(doc), UnitaDisegno(Griglia()->font()).Larghezza(kTwipTestiMassimi));

        f->OpzStampa().setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, false);
        f->OpzStampa().oiStaVid = OpzioniStampa::SuFissa;
        f->OpzStampa().osFisFileName = m_dir.filePath(QStringLiteral("modulo.txt"));
        // The fixed-length form gets 400 columns to hold the lines.
        f->OpzStampa().oiFisColonne = 400;
        f->CmdStampa->click();
        QVERIFY2(RegistroDialoghi::istanza().testi().isEmpty(), qPrintable(RegistroDialoghi::istanza().testi().join(u'|')));
        QFile modulo(f->OpzStampa().osFisFileName);
        QVERIFY(modulo.open(QIODevice::ReadOnly));
        const QStringList linee = QString::fromLatin1(modulo.readAll()).split(QStringLiteral("\r\n"));
        QVERIFY(linee.size() > 2);
        const QString didascalie = linee.at(1);
        // Both captions present shows the columns after the long Doc. column still reach the form.
        QVERIFY2(didascalie.contains(QStringLiteral("Doc.")) && didascalie.contains(QStringLiteral("TotRighe")),
                 qPrintable(didascalie));
    }

    void sceltaDalDialogoEOpzioniSalvate()
    {
        FrmComlinStampa *f = ApriStampa();
        QVERIFY(f);
        // The lambda drives the printer-choice dialog that comSceStam opens below.
        AllaFinestraModale<FrmSceltaStam>(this, [](FrmSceltaStam *dialogo) {
            QTableWidget *griglia = dialogo->GriPri;
            for (int r = 0; r < griglia->rowCount(); ++r)
                if (griglia->item(r, 1)->text() == u"Cassetti") {
                    griglia->setCurrentCell(r, 1);
                    // setCurrentCell does not emit cellClicked, so the signal is emitted by hand
                    // as a mouse click would.
                    emit griglia->cellClicked(r, 1);
                }
            // Tray 2, the lower one, and paper type 8, A3.
            dialogo->cboCassetti->setCurrentIndex(dialogo->cboCassetti->findText(QStringLiteral("     2 - Inferiore")));
            dialogo->cboTipoCarta->setCurrentIndex(dialogo->cboTipoCarta->findText(QStringLiteral("8 - A3")));
            // Saved for this list only, in this terminal's file.
            dialogo->ComSalOpz->click();
            // Confirms the save in the save-parameters panel before the dialog is closed.
            dialogo->picSalPar->ComOk->click();
            dialogo->ComChiudi->click();
        });
        f->comSceStam->click();
        QVERIFY(f->labStaAttuale->text().startsWith(QStringLiteral("Stampante: Cassetti")));
        // True only when a new job reached the server, asked for the bottom tray and came out on
        // A3, whose size in points is 842 by 1191.
        const auto stampa = [this](FrmComlinStampa *finestra) {
            const int prima = m_server.UltimoLavoro();
            finestra->CmdStampa->click();
            const int lavoro = m_server.UltimoLavoro();
            const QString attributi = m_server.AttributiLavoro(lavoro).join(u'\n');
            // Waits for the job to finish before its output file is read.
            m_server.AttendiLavoro(lavoro);
            QFile uscita(m_server.UscitaCassetti(QStringLiteral("Cassetti")));
            uscita.open(QIODevice::ReadOnly);
            return lavoro > prima && attributi.contains(QStringLiteral("media-source=bottom"))
                   && uscita.readAll().contains("%%HiResBoundingBox: 0 0 842.00 1191.00");
        };
        QVERIFY(stampa(f));
        QVERIFY2(RegistroDialoghi::istanza().testi().isEmpty(), qPrintable(RegistroDialoghi::istanza().testi().join(u'|')));

        // The next print of the list starts from the saved set.
        f->show();
        f->close();
        m_lista->close();
        // Processes pending deferred deletions so the closed windows are gone and the next print
        // window reads the saved options afresh.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f = ApriStampa();
        QVERIFY(f);
        // The printer, tray and paper come back from the ini file saved above.
        QCOMPARE(f->OpzStampa().osNomeStampante, QStringLiteral("Cassetti"));
        QCOMPARE(f->OpzStampa().OpzioneIntera(QStringLiteral("NumCassetto")), 2);
        QCOMPARE(f->OpzStampa().OpzioneIntera(QStringLiteral("NumTipoCarta")), 8);
        QVERIFY(stampa(f));
    }

    void anteprima()
    {
        FrmComlinStampa *f = ApriStampa();
        QVERIFY(f);
        // Prints to the on-screen preview instead of a printer or a file.
        f->OpzStampa().oiStaVid = OpzioniStampa::SuVideo;
        f->CmdStampa->click();
        QPointer<FrmVStampa> v = FrmVStampaIstanza();
        QVERIFY(v->isVisible());
        QCOMPARE(v->LabMsg->text(), QStringLiteral("Stampa Terminata"));
        // The preview opens on its first page.
        QCOMPARE(v->labPage->text(), QStringLiteral("Pag.001"));
        QCOMPARE(giStampaAttiva, 0);
        v->ComEsci_Click();
        // Waits until the preview window has been deleted and its QPointer has become null.
        QTRY_VERIFY(!v);
    }
};

// The moc output is included because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstStampaLista)
#include "tst_stampalista.moc"
