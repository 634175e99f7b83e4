// The print-options dialog on the queues of a private CUPS scheduler: the
// trays and papers of the queue with a PPD of ours, a stored tray the queue
// lacks, "tutte", a queue without trays; a print with the tray and paper
// chosen in the dialog reaches the queue with them, and the fixed-length
// printer chosen in the port grid gets the form as a raw job.

#include "CodaCups.h"
#include "FileProva.h"
#include "Globali.h"
#include "NordaUtilStampe.h"
#include "ServerCups.h"
#include "SistemaStampanti.h"
#include "SupportoScelta.h"
#include "SupportoStampa.h"
#include "VociCassettiCarte.h"

#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace SupportoStampa;

// Drives the print-options dialog against a private CUPS scheduler started once for the class,
// with a raw queue "Grezza" and a tray queue "Cassetti" created in initTestCase. Each test opens
// the dialog through Apri, which keeps it in m_f so cleanup can destroy it before the next test.
// Scegli picks a queue in one of the dialog's grids the way a click would, and Stampa sends a test
// print with the resulting options and reads back the job's attributes and the queue's output.
// init clears the dialog log, the setting that hides trays and the printer-changed flag, so every
// test starts from the same state.
class TestSceltaCups : public QObject
{
    Q_OBJECT

private:
    ServerCups m_server;
    ModuloStampaProva m_modulo;
    MenuFinto *m_menu = nullptr;
    SistemaCups m_cups;
    QTemporaryDir m_dir;
    std::unique_ptr<FrmSceltaStam> m_f;

    // The dialog lives in m_f so that cleanup can reset it between tests and cleanupTestCase can
    // close it at the end.
    FrmSceltaStam &Apri(OpzioniStampa &opzioni) { return SupportoScelta::Apri(m_f, opzioni); }
    // Clicks the row of the queue in a printer grid.
    static bool Scegli(QTableWidget *griglia, const QString &coda)
    {
        // Only column 1 is compared and the first matching row wins; false comes back when no row
        // has the queue, so the caller's QVERIFY fails instead of the test going on with the
        // previous queue.
        for (int r = 0; r < griglia->rowCount(); ++r)
            if (griglia->item(r, 1)->text() == coda) {
                griglia->setCurrentCell(r, 1);
                // setCurrentCell does not emit cellClicked, so the signal is emitted by hand to
                // run the dialog's click handling.
                emit griglia->cellClicked(r, 1);
                return true;
            }
        return false;
    }
    // The last job printed with the options: its attributes and, once done,
    // what the queue wrote.
    QString Stampa(OpzioniStampa &opzioni, QByteArray *uscita = nullptr)
    {
        SupportoScelta::StampaProva(5, opzioni);
        // The job number is read right after the print so the attributes below belong to this job.
        const int lavoro = m_server.UltimoLavoro();
        const QString attributi = m_server.AttributiLavoro(lavoro).join(u'\n');
        // The attributes are taken before waiting; if the job does not finish an empty string
        // comes back, which makes the caller's contains check fail.
        if (!m_server.AttendiLavoro(lavoro))
            return {};
        if (uscita)
            *uscita = LeggiFile(m_server.UscitaCassetti(QStringLiteral("Cassetti")));
        return attributi;
    }

private slots:
    void initTestCase()
    {
        m_menu = SupportoScelta::Prepara(this, m_modulo, m_cups);
        VITRAL_CUPS(m_server);
        QString motivo;
        // Each queue creation reports why it failed through motivo, which becomes the failure
        // message.
        QVERIFY2(m_server.CodaGrezza(QStringLiteral("Grezza"), &motivo), qPrintable(motivo));
        QVERIFY2(m_server.CodaCassetti(QStringLiteral("Cassetti"), &motivo), qPrintable(motivo));
        AzzeraPrinter();
    }
    void cleanupTestCase() { SupportoScelta::Chiudi(m_f); }
    void init()
    {
        RegistroDialoghi::istanza().azzera();
        // An empty value leaves trays shown for every printer; cassettiDiNessunaStampante sets it
        // to Tutte to hide them.
        m_menu->imposta(QStringLiteral("Personal.Tutti.§StampantiNoCassetti"), QString());
        gbStampanteCambiata = 0;
    }
    // Destroying the dialog after each test keeps one test's choices from reaching the next.
    void cleanup() { m_f.reset(); }

    void cassettiECarteDellaCoda()
    {
        OpzioniStampa o;
        // The name is given in lowercase while the queue is Cassetti; the tray list checked below
        // shows the dialog still finds the queue.
        o.osNomeStampante = QStringLiteral("cassetti");
        o.setOvOpzione(QStringLiteral("NumCassetto"), 12, 3); // the queue has no middle tray
        o.setOvOpzione(QStringLiteral("NumTipoCarta"), 12, 261);
        FrmSceltaStam &f = Apri(o);
        QCOMPARE(SupportoScelta::Voci(f.cboCassetti),
                 (QStringList{kVoceNessunaImpostazione, QStringLiteral("     7 - Automatico"),
                              QStringLiteral("     1 - Superiore"), QStringLiteral("     2 - Inferiore"),
                              QStringLiteral("     4 - Manuale"), QStringLiteral("   261 - cassetto-5")}));
        QCOMPARE(f.cboCassetti->currentIndex(), 0);
        // Tray 3 is not among the queue's trays, so the dialog selects the no-setting entry and
        // rewrites the stored tray to 0.
        QCOMPARE(o.OpzioneIntera(QStringLiteral("NumCassetto")), 0);
        QCOMPARE(SupportoScelta::Voci(f.cboTipoCarta),
                 (QStringList{kVoceNessunaImpostazione, QStringLiteral("9 - A4 (ATTUALE)"), QStringLiteral("8 - A3"),
                              QStringLiteral("11 - A5"), QStringLiteral("1 - Letter"),
                              QStringLiteral("261 - Modulo 200x300")}));
        // Paper 261 is the PPD's custom form, the sixth entry, so the stored paper is kept and
        // selected.
        QCOMPARE(f.cboTipoCarta->currentIndex(), 5);
        f.cboCassetti->setCurrentIndex(1);
        // Choosing entry 1 writes its number, 7, back into the options straight away.
        QCOMPARE(o.OpzioneIntera(QStringLiteral("NumCassetto")), 7);

        // A queue without a PPD has no trays.
        QVERIFY(Scegli(f.GriPri, QStringLiteral("Grezza")));
        // Choosing another queue updates name and port in the options and clears both tray and
        // paper, since the raw queue offers none.
        QCOMPARE(o.osNomeStampante, QStringLiteral("Grezza"));
        QCOMPARE(o.osNomePorta, CodaCups::Porta(QStringLiteral("Grezza")));
        QCOMPARE(SupportoScelta::Voci(f.cboCassetti), QStringList{kVoceNessunaImpostazione});
        QCOMPARE(o.OpzioneIntera(QStringLiteral("NumCassetto")), 0);
        QCOMPARE(o.OpzioneIntera(QStringLiteral("NumTipoCarta")), 0);
    }

    void cassettiDiNessunaStampante()
    {
        // Tutte hides the trays of every printer: only the no-setting entry is left, the stored
        // tray 7 is cleared, while the six paper entries stay.
        m_menu->imposta(QStringLiteral("Personal.Tutti.§StampantiNoCassetti"), QStringLiteral("Tutte"));
        OpzioniStampa o;
        o.osNomeStampante = QStringLiteral("Cassetti");
        o.setOvOpzione(QStringLiteral("NumCassetto"), 12, 7);
        FrmSceltaStam &f = Apri(o);
        QCOMPARE(SupportoScelta::Voci(f.cboCassetti), QStringList{kVoceNessunaImpostazione});
        QCOMPARE(o.OpzioneIntera(QStringLiteral("NumCassetto")), 0);
        QCOMPARE(f.cboTipoCarta->count(), 6);
    }

    void stampaConCassettoECarta_data()
    {
        QTest::addColumn<int>("cassetto"); // entry of the tray list
        QTest::addColumn<int>("carta");    // entry of the paper list
        QTest::addColumn<QString>("attributo");
        // The page as the queue's filters wrote it.
        QTest::addColumn<QByteArray>("formato");
        // The numbers are list indexes: tray 3 is Inferiore, paper 2 is A3, whose page is 842 by
        // 1191 points.
        QTest::newRow("inferiore, A3") << 3 << 2 << "media-source=bottom" << QByteArray("%%HiResBoundingBox: 0 0 842.00 1191.00");
        QTest::newRow("automatico, A5") << 1 << 3 << "media-source=auto" << QByteArray("%%HiResBoundingBox: 0 0 420.00 595.00");
        // Index 0 leaves the tray unset, so only the media attribute of the custom form is
        // expected; 200 by 300 mm is 567 by 850 points.
        QTest::newRow("solo il modulo") << 0 << 5 << "media=om_large-photo_200x300"
                                        << QByteArray("%%HiResBoundingBox: 0 0 567.00 850.00");
    }
    void stampaConCassettoECarta()
    {
        QFETCH(int, cassetto);
        QFETCH(int, carta);
        QFETCH(QString, attributo);
        QFETCH(QByteArray, formato);
        OpzioniStampa o;
        FrmSceltaStam &f = Apri(o);
        QVERIFY(Scegli(f.GriPri, QStringLiteral("Cassetti")));
        f.cboCassetti->setCurrentIndex(cassetto);
        f.cboTipoCarta->setCurrentIndex(carta);
        // The dialog is shown and closed as a user would before printing, and must be hidden
        // afterwards.
        f.show();
        f.close();
        QVERIFY(!f.isVisible());
        QByteArray uscita;
        const QString attributi = Stampa(o, &uscita);
        QVERIFY2(attributi.contains(attributo), qPrintable(attributi));
        QVERIFY2(uscita.contains(formato), uscita.left(3000).constData());
        // No message dialog may have been raised along the way.
        QVERIFY(RegistroDialoghi::istanza().testi().isEmpty());
    }

    void stampanteALunghezzaFissa()
    {
        OpzioniStampa o;
        o.oiStaVid = OpzioniStampa::SuFissa;
        o.oiFisRighe = 20;
        FrmSceltaStam &f = Apri(o);
        // Picking Grezza in the port grid stores the queue as the fixed-length file name and marks
        // it as a printer.
        QVERIFY(Scegli(f.GriPorte, QStringLiteral("Grezza")));
        QCOMPARE(o.osFisFileName, QStringLiteral("Grezza"));
        QVERIFY(o.obFisStampante);

        // A copy of the same options printed to a file gives the expected bytes: the raw job must
        // match that file byte for byte.
        OpzioniStampa suFile = o;
        suFile.osFisFileName = m_dir.filePath(QStringLiteral("fisso.txt"));
        suFile.obFisStampante = false;
        SupportoScelta::StampaProva(30, suFile);
        QFile atteso(suFile.osFisFileName);
        QVERIFY(atteso.open(QIODevice::ReadOnly));
        // Counting received jobs before the print lets the new job be found as the next one.
        const int prima = m_server.LavoriRicevuti();
        SupportoScelta::StampaProva(30, o);
        QCOMPARE(m_server.LavoroRicevuto(prima + 1), atteso.readAll());
    }
};

QTEST_MAIN(TestSceltaCups)
#include "tst_sceltacups.moc"
