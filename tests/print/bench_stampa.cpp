// Benchmark of the list print: the list of 10,000 documents
// (VITRAL_BENCH_DOCUMENTI to change it) printed to a PDF file and to a csv
// file. Prints pages per second for the PDF, rows per second for both, and
// each one's ratio to writing the same rows as plain text (the cells of a
// row joined by ";", one line per row). Figures only: nothing here is
// asserted on time.

#include "FonteProva.h"
#include "StampaLista.h"
#include "SupportoStampa.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace SupportoStampa;

class BenchStampa : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_documenti = qEnvironmentVariableIntValue("VITRAL_BENCH_DOCUMENTI") > 0
                          ? qEnvironmentVariableIntValue("VITRAL_BENCH_DOCUMENTI")
                          : 10000;

    double Stampa(const FonteRighe &fonte, OpzioniStampa &opzioni)
    {
        StampaLista stampa(fonte, QStringLiteral("Lista documenti spese sanitarie"));
        stampa.ogSta()->ogOpzSta = &opzioni;
        QFont font(QStringLiteral("Arial"), 10);
        QElapsedTimer t;
        t.start();
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        return t.nsecsElapsed() / 1e9;
    }

    // The floor: the same rows as plain text.
    double TestoSemplice(const FonteRighe &fonte, const QList<int> &colonne)
    {
        QElapsedTimer t;
        t.start();
        QFile f(m_dir.filePath(QStringLiteral("semplice.txt")));
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        for (int r = 0; r < fonte.NumRighe(); ++r) {
            QStringList celle;
            for (int c : colonne)
                celle.append(fonte.Testo(r, c));
            f.write((celle.join(u';') + QStringLiteral("\r\n")).toUtf8());
        }
        f.close();
        return t.nsecsElapsed() / 1e9;
    }

private slots:
    void stampaLista()
    {
        FonteProva fonte(m_documenti);
        const double pavimento = TestoSemplice(fonte, {0, 1, 2, 3, 4});

        OpzioniStampa pdf;
        const QString filePdf = m_dir.filePath(QStringLiteral("lista.pdf"));
        pdf.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        pdf.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, filePdf);
        const double secondiPdf = Stampa(fonte, pdf);
        const int pagine = StrumentiPdf() ? Info(filePdf).pagine : 0;

        OpzioniStampa csv;
        csv.oiStaVid = OpzioniStampa::SuFile;
        csv.osFileName = m_dir.filePath(QStringLiteral("lista.csv"));
        const double secondiCsv = Stampa(fonte, csv);

        qInfo().noquote() << QStringLiteral("documenti: %1").arg(m_documenti);
        qInfo().noquote() << QStringLiteral("testo semplice: %1 s, %2 righe/s")
                                 .arg(pavimento, 0, 'f', 3)
                                 .arg(m_documenti / pavimento, 0, 'f', 0);
        qInfo().noquote() << QStringLiteral("PDF: %1 s, %2 pagine, %3 pagine/s, %4 righe/s, %5 volte il testo semplice")
                                 .arg(secondiPdf, 0, 'f', 3)
                                 .arg(pagine)
                                 .arg(pagine / secondiPdf, 0, 'f', 1)
                                 .arg(m_documenti / secondiPdf, 0, 'f', 0)
                                 .arg(secondiPdf / pavimento, 0, 'f', 1);
        qInfo().noquote() << QStringLiteral("csv: %1 s, %2 righe/s, %3 volte il testo semplice")
                                 .arg(secondiCsv, 0, 'f', 3)
                                 .arg(m_documenti / secondiCsv, 0, 'f', 0)
                                 .arg(secondiCsv / pavimento, 0, 'f', 1);
        QVERIFY(QFile::exists(filePdf));
        QVERIFY(QFile::exists(csv.osFileName));
    }
};

QTEST_MAIN(BenchStampa)
#include "bench_stampa.moc"
