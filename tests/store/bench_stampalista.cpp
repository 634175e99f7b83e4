// Benchmark of the list print: the document list of 10,000 documents
// (VITRAL_BENCH_DOCUMENTI to change it), opened in the list window, printed
// to a PDF file and to a csv file. Prints pages per second for the PDF, rows
// per second for both, and each one's ratio to writing the same rows as
// plain text (the grid's cells of a row joined by ";", one line per row).
// Figures only: nothing here is asserted on time.

#include "Comlin.h"
#include "DatiLista.h"
#include "FrmComlinStampa.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "ModuloProgramma.h"
#include "RegistroDialoghi.h"
#include "SupportoLista.h"
#include "SupportoPg.h"
#include "frmStampaInCorso.h"
#include "frmTsGesTestLis.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace SupportoLista;

namespace {

class ModuloProva : public ModuloProgramma
{
public:
    void FineProgramma(int) override {}
};

} // namespace

class BenchStampaLista : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    ModuloProva m_modulo;
    int m_documenti = qEnvironmentVariableIntValue("VITRAL_BENCH_DOCUMENTI") > 0
                          ? qEnvironmentVariableIntValue("VITRAL_BENCH_DOCUMENTI")
                          : 10000;

    // One print from the list-print window, timed.
    static double Stampa(frmTsGesTestLis &lista, const std::function<void(OpzioniStampa &)> &opzioni)
    {
        lista.ButtonComando(QStringLiteral("Stampa"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        opzioni(f->OpzStampa());
        QElapsedTimer t;
        t.start();
        f->CmdStampa->click();
        return t.nsecsElapsed() / 1e9;
    }

    // The floor: the same rows as plain text.
    double TestoSemplice(const DatiLista &dati)
    {
        QElapsedTimer t;
        t.start();
        QFile f(m_dir.filePath(QStringLiteral("semplice.txt")));
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        for (int r = 0; r < dati.RecordCount(); ++r) {
            QStringList celle;
            for (int c = 0; c < dati.NumeroCampi(); ++c)
                celle.append(dati.Testo(r, c));
            f.write((celle.join(u';') + QStringLiteral("\r\n")).toUtf8());
        }
        f.close();
        return t.nsecsElapsed() / 1e9;
    }

private slots:
    void stampaLista()
    {
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
        goMenuClient = new MenuFinto(this);
        gtDataLavoro = QDate(2025, 3, 1);
        const QString nomeDb = m_dir.filePath(QStringLiteral("ditta.db"));
        QVERIFY(SupportoPg::nuovoSqlite(nomeDb));
        PreparaDitta(nomeDb);
        DbPrincipale().IniziaTransazione(gsConnDb);
        for (int n = 1; n <= m_documenti; ++n)
            DbPrincipale().Esegui(gsConnDb,
                                  QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut, "
                                                 "PreDoc, NumDoc, DataDoc, TotDoc, TotRighe, RigheNonDef, RigheScartate) "
                                                 "VALUES (2024, ?, '1', '10', '0001', 'A', 'VE', ?, ?, ?, ?, 0, 'N')"),
                                  {1000 + n, n, QDate(2024, 1, 1).addDays(n % 365), n * 1.5, n * 1.5});
        DbPrincipale().ConfermaTransazione(gsConnDb);
        frmTsGesTestLis::RegistraServizioStampa([] { return FrmComlinStampaIstanza(); },
                                                [] { return frmStampaInCorsoIstanza(); });
        QPointer<frmTsGesTestLis> lista = ApriLista();
        lista->ButtonComando(QStringLiteral("Ricerca"));
        const DatiLista &dati = *lista->ogComlin->ogRecordset();
        const int righe = dati.RecordCount();
        QVERIFY(righe >= m_documenti);
        const double pavimento = TestoSemplice(dati);

        const QString filePdf = m_dir.filePath(QStringLiteral("lista.pdf"));
        const double secondiPdf = Stampa(*lista, [&](OpzioniStampa &o) {
            o.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
            o.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, filePdf);
        });
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {filePdf});
        info.waitForFinished();
        const int pagine = QString::fromUtf8(info.readAllStandardOutput()).section(QStringLiteral("Pages:"), 1).trimmed()
                               .section(u'\n', 0, 0).toInt();
        const QString fileCsv = m_dir.filePath(QStringLiteral("lista.csv"));
        const double secondiCsv = Stampa(*lista, [&](OpzioniStampa &o) {
            o.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, false);
            o.oiStaVid = OpzioniStampa::SuFile;
            o.osFileName = fileCsv;
        });
        lista->close();

        qInfo().noquote() << QStringLiteral("documenti nella lista: %1").arg(righe);
        qInfo().noquote() << QStringLiteral("testo semplice: %1 s, %2 righe/s")
                                 .arg(pavimento, 0, 'f', 3)
                                 .arg(righe / pavimento, 0, 'f', 0);
        qInfo().noquote() << QStringLiteral("PDF: %1 s, %2 pagine, %3 pagine/s, %4 righe/s, %5 volte il testo semplice")
                                 .arg(secondiPdf, 0, 'f', 3)
                                 .arg(pagine)
                                 .arg(pagine / secondiPdf, 0, 'f', 1)
                                 .arg(righe / secondiPdf, 0, 'f', 0)
                                 .arg(secondiPdf / pavimento, 0, 'f', 1);
        qInfo().noquote() << QStringLiteral("csv: %1 s, %2 righe/s, %3 volte il testo semplice")
                                 .arg(secondiCsv, 0, 'f', 3)
                                 .arg(righe / secondiCsv, 0, 'f', 0)
                                 .arg(secondiCsv / pavimento, 0, 'f', 1);
        QVERIFY(pagine > 0);
        QVERIFY(QFile::exists(fileCsv));
        frmTsGesTestLis::RegistraServizioStampa({}, {});
        RegistraModuloProgramma(nullptr);
    }
};

QTEST_MAIN(BenchStampaLista)
#include "bench_stampalista.moc"
