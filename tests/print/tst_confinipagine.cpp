// The page breaks of a list print: lists of none, one, a page less one, a
// page, a page and one and two pages of rows, printed to PDF, to the
// fixed-length form, to a delimited file and through the preview. Every row
// once, no empty last page, the captions and the page number on each page,
// as many pages as the progress window showed; the preview breaking its
// pages where the PDF does.

#include "FileProva.h"
#include "FonteProva.h"
#include "FrmVStampa.h"
#include "Globali.h"
#include "NordaUtilStampe.h"
#include "RegistroDialoghi.h"
#include "StampaLista.h"
#include "SupportoStampa.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace SupportoStampa;

class TestConfiniPagine : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ModuloStampaProva m_modulo;

    static void Stampa(const FonteRighe &fonte, OpzioniStampa &opzioni, AvanzamentoProva *avanzamento,
                       QFont font = QFont(QStringLiteral("Arial"), 10))
    {
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        stampa.ogSta()->ofrmStampaInCorso = avanzamento;
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
    }
    // The row numbers ("Num. Rif.") of each page of a PDF's text.
    static QList<QList<int>> RighePerPagina(const QString &testo)
    {
        static const QRegularExpression riga(QStringLiteral("^\\s*2024\\s+(\\d+)\\s"),
                                             QRegularExpression::MultilineOption);
        QList<QList<int>> pagine;
        QStringList parti = testo.split(u'\f');
        if (!parti.isEmpty() && parti.back().trimmed().isEmpty())
            parti.removeLast();
        for (const QString &p : parti) {
            QList<int> numeri;
            for (auto it = riga.globalMatch(p); it.hasNext();)
                numeri.append(it.next().captured(1).toInt());
            pagine.append(numeri);
        }
        return pagine;
    }
    // The rows on the first page of a PDF of the list in Arial of `punti`.
    int RighePdf(double punti = 10)
    {
        FonteProva fonte(300);
        OpzioniStampa opzioni;
        const QString file = m_dir.filePath(QStringLiteral("misura.pdf"));
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(punti);
        Stampa(fonte, opzioni, nullptr, font);
        return int(RighePerPagina(Testo(file)).value(0).size());
    }

    // The list of `righe` rows printed to the file the options name, and
    // that file's bytes.
    static QByteArray SuFile(int righe, OpzioniStampa &opzioni, const QString &file,
                             AvanzamentoProva &avanzamento)
    {
        FonteProva fonte(righe);
        Stampa(fonte, opzioni, &avanzamento);
        return LeggiFile(file);
    }
    // The preview window the list's print goes to.
    static QPointer<FrmVStampa> SuVideo(StampaLista &stampa, OpzioniStampa &opzioni)
    {
        opzioni.oiStaVid = OpzioniStampa::SuVideo;
        stampa.ImpostaStampaAttiva = [](int attiva) { giStampaAttiva = attiva; };
        QPointer<FrmVStampa> f = FrmVStampaIstanza();
        stampa.ogSta()->ogOpzSta = &opzioni;
        stampa.ogSta()->ofrmVStampa = f.data();
        return f;
    }

    // 1, 2, ... n: the pages shown, or the rows printed, in order.
    static QList<int> DaUnoA(int n)
    {
        QList<int> numeri;
        for (int i = 1; i <= n; ++i)
            numeri.append(i);
        return numeri;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
    }
    void cleanupTestCase() { RegistraModuloProgramma(nullptr); }

    void pdf_data()
    {
        QTest::addColumn<int>("meno");
        QTest::addColumn<int>("pagine");
        QTest::addColumn<int>("piu");
        // Rows: `pagine` pages of the PDF's, plus `piu`, less `meno`.
        QTest::newRow("nessuna") << 0 << 0 << 0;
        QTest::newRow("una") << 0 << 0 << 1;
        QTest::newRow("pagina meno una") << 1 << 1 << 0;
        QTest::newRow("pagina") << 0 << 1 << 0;
        QTest::newRow("pagina piu una") << 0 << 1 << 1;
        QTest::newRow("due pagine") << 0 << 2 << 0;
    }
    void pdf()
    {
        if (!StrumentiPdf())
            QSKIP("pdfinfo e pdftotext mancanti (pacchetto poppler-utils)");
        QFETCH(int, meno);
        QFETCH(int, pagine);
        QFETCH(int, piu);
        const int r = RighePdf();
        QVERIFY(r > 2);
        const int righe = pagine * r + piu - meno;
        const int attese = std::max(1, (righe + r - 1) / r);
        FonteProva fonte(righe);
        OpzioniStampa opzioni;
        const QString file = m_dir.filePath(QStringLiteral("lista.pdf"));
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        AvanzamentoProva avanzamento;
        Stampa(fonte, opzioni, &avanzamento);
        QCOMPARE(Info(file).pagine, attese);
        QCOMPARE(avanzamento.pagine, DaUnoA(attese));
        const QString testo = Testo(file);
        const QStringList parti = testo.split(u'\f', Qt::SkipEmptyParts);
        QList<int> tutte;
        const QList<QList<int>> perPagina = RighePerPagina(testo);
        QCOMPARE(perPagina.size(), attese);
        for (int p = 0; p < attese; ++p) {
            QVERIFY(parti[p].contains(QStringLiteral("Num. Rif.")));
            QVERIFY(parti[p].contains(QStringLiteral("Pag. %1").arg(p + 1)));
            if (righe > 0)
                QVERIFY(!perPagina[p].isEmpty());
            tutte += perPagina[p];
        }
        QCOMPARE(tutte, DaUnoA(righe));
    }

    // The preview breaks its pages where the PDF does: its area was taken
    // in whole points, at some font sizes room for a line more than the PDF,
    // and a list the PDF printed on two pages showed on one.
    void anteprimaComePdf_data()
    {
        QTest::addColumn<double>("punti");
        QTest::addColumn<int>("oltre");
        for (double punti : {8.0, 10.0, 16.0})
            for (int oltre : {0, 1}) {
                const QString nome = QStringLiteral("%1 punti, pagina%2").arg(punti).arg(oltre ? " piu una" : "");
                QTest::newRow(qPrintable(nome)) << punti << oltre;
            }
    }
    void anteprimaComePdf()
    {
        if (!StrumentiPdf())
            QSKIP("pdfinfo e pdftotext mancanti (pacchetto poppler-utils)");
        QFETCH(double, punti);
        QFETCH(int, oltre);
        const int righe = RighePdf(punti) + oltre;
        QVERIFY(righe > 2);
        const int attese = oltre ? 2 : 1;
        FonteProva fonte(righe);
        OpzioniStampa opzioni;
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        QPointer<FrmVStampa> f = SuVideo(stampa, opzioni);
        // Forward until the print ends, as the operator would; the timer
        // goes with the test.
        QTimer avanti;
        connect(&avanti, &QTimer::timeout, this, [&] {
            if (f && f->LabMsg->text() != QStringLiteral("Stampa Terminata") && stampa.ogSta()->oiUltPag < 5)
                f->imaMuovi_Click(3);
        });
        avanti.start(0);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(punti);
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        avanti.stop();
        QVERIFY(f);
        QCOMPARE(f->LabMsg->text(), QStringLiteral("Stampa Terminata"));
        QCOMPARE(stampa.ogSta()->oiUltPag, attese);
        QCOMPARE(f->labPage->text(), QStringLiteral("Pag.%1").arg(attese, 3, 10, QLatin1Char('0')));
        f->close();
        QTRY_VERIFY(!f);
    }

    void fisso_data()
    {
        QTest::addColumn<int>("righe");
        QTest::newRow("nessuna") << 0;
        QTest::newRow("una") << 1;
        QTest::newRow("pagina meno una") << 4;
        QTest::newRow("pagina") << 5;
        QTest::newRow("pagina piu una") << 6;
        QTest::newRow("due pagine") << 10;
    }
    void fisso()
    {
        QFETCH(int, righe);
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFissa;
        opzioni.osFisFileName = m_dir.filePath(QStringLiteral("fisso.txt"));
        opzioni.oiFisRighe = 10;
        opzioni.oiFisMrAlt = 1;
        opzioni.oiFisMrBas = 1;
        AvanzamentoProva avanzamento;
        QList<QByteArray> linee = SuFile(righe, opzioni, opzioni.osFisFileName, avanzamento).split('\n');
        const int attese = std::max(1, (righe + 4) / 5);
        QCOMPARE(linee.takeLast(), QByteArray());
        QCOMPARE(linee.size(), attese * 10);
        QCOMPARE(avanzamento.pagine, DaUnoA(attese));
        QList<int> numeri;
        for (int p = 0; p < attese; ++p) {
            QVERIFY(linee[p * 10 + 1].contains("Pag. " + QByteArray::number(p + 1)));
            QVERIFY(linee[p * 10 + 2].startsWith("Anno"));
            for (int i = 4; i < 9; ++i)
                if (linee[p * 10 + i].startsWith("2024"))
                    numeri.append(linee[p * 10 + i].mid(4, 10).trimmed().toInt());
        }
        QCOMPARE(numeri, DaUnoA(righe));
    }

    void delimitato_data()
    {
        QTest::addColumn<int>("righe");
        QTest::newRow("nessuna") << 0;
        QTest::newRow("cento") << 100;
        QTest::newRow("centouno") << 101;
    }
    void delimitato()
    {
        QFETCH(int, righe);
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuFile;
        opzioni.oiFileForm = OpzioniStampa::FormatoTesto;
        opzioni.osFileName = m_dir.filePath(QStringLiteral("lista.txt"));
        AvanzamentoProva avanzamento;
        QCOMPARE(SuFile(righe, opzioni, opzioni.osFileName, avanzamento).count("\r\n"), righe + 1);
        // The progress window counts blocks of 100 rows.
        QCOMPARE(avanzamento.pagine.size(), (righe + 99) / 100);
    }

    void anteprima_data()
    {
        QTest::addColumn<int>("righe");
        QTest::newRow("nessuna") << 0;
        QTest::newRow("una") << 1;
    }
    void anteprima()
    {
        QFETCH(int, righe);
        FonteProva fonte(righe);
        OpzioniStampa opzioni;
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        QPointer<FrmVStampa> f = SuVideo(stampa, opzioni);
        QFont font(QStringLiteral("Arial"), 10);
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        QCOMPARE(f->LabMsg->text(), QStringLiteral("Stampa Terminata"));
        QCOMPARE(f->labPage->text(), QStringLiteral("Pag.001"));
        f->close();
        QTRY_VERIFY(!f);
    }
};

QTEST_MAIN(TestConfiniPagine)
#include "tst_confinipagine.moc"
