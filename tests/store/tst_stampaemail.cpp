// The document list of the demo firm printed to PDF automatically and sent
// by e-mail to a private SMTP sink, as the operator does it: the settings
// of tools/menuhost/documenti.ini kept by the stand-in menu host; in the
// print-options dialog the automatic PDF (the PDF printer of the settings),
// the e-mail, and the customer's address looked up for the temporary
// recipient on the PDF and e-mail panel; the message of the common menu
// database with its placeholders filled in.

#include "AperturaDb.h"
#include "CreaDemo.h"
#include "DatiEmail.h"
#include "DbMenu.h"
#include "FileProva.h"
#include "FinestraModale.h"
#include "FrmSceltaStam.h"
#include "PicPdfEmail.h"
#include "FrmComlinStampa.h"
#include "Globali.h"
#include "ListaAiuto.h"
#include "MenuClientLocale.h"
#include "ModuloProgramma.h"
#include "NordaAiuto.h"
#include "NordaUtilPrg.h"
#include "NordaUtilStampe.h"
#include "RegistroDialoghi.h"
#include "ServerSmtp.h"
#include "SupportoLista.h"
#include "SupportoStampa.h"
#include "frmStampaInCorso.h"
#include "frmTsGesTestLis.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace SupportoLista;

namespace {

class ModuloProva : public ModuloProgramma
{
public:
    void FineProgramma(int) override {}
};

} // namespace

class TstStampaEmail : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    ServerSmtp m_pozzo{ServerSmtp::Tls::Nessuno, QStringLiteral("demo"), QStringLiteral("demo")};
    QProcess m_host;
    MenuClientLocale m_menu;
    ModuloProva m_modulo;
    QString m_cartellaPrima;

    QString File(const QString &nome) const { return m_dir.filePath(nome); }

private slots:
    void initTestCase()
    {
        VITRAL_SMTP(m_pozzo);
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
        // The demo firm where the demo's settings look for it.
        OpzioniDemo opzioni;
        opzioni.cartella = File(QStringLiteral("build/demo"));
        opzioni.sorgenti = QStringLiteral(VITRAL_SORGENTI "/tools/demo");
        const EsitoDemo demo = CreaDemo::Crea(opzioni);

        // The menu host on the demo's settings; its program only waits, the
        // program is this test. The mail goes to the sink's port.
        QVERIFY(QDir().mkpath(File(QStringLiteral("tools/menuhost"))));
        const QString socket = QStringLiteral("vitral-prova-email-%1").arg(QCoreApplication::applicationPid());
        QByteArray impostazioni = LeggiFile(QStringLiteral(VITRAL_SORGENTI "/tools/menuhost/documenti.ini"));
        QVERIFY(impostazioni.contains("EmailNumPorta=2525\n"));
        impostazioni.replace("EmailNumPorta=2525\n", "EmailNumPorta=" + QByteArray::number(m_pozzo.Porta()) + '\n');
        impostazioni.replace("[Programma]\n", "[Programma]\nEseguibile=attesa.sh\nM=" + socket.toUtf8() + '\n');
        const QString cartellaHost = File(QStringLiteral("tools/menuhost"));
        QVERIFY(ScriviFile(cartellaHost + QStringLiteral("/documenti.ini"), impostazioni));
        QVERIFY(ScriviFile(cartellaHost + QStringLiteral("/attesa.sh"), "#!/bin/sh\nexec sleep 300\n"));
        QFile::setPermissions(cartellaHost + QStringLiteral("/attesa.sh"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(ScriviFile(cartellaHost + QStringLiteral("/script.txt"), "scadenza 300000\nattendi FineProva\ntermina\n"));
        m_host.start(QStringLiteral(VITRAL_MENUHOST), {QStringLiteral("--script"), cartellaHost + QStringLiteral("/script.txt"),
                                                      QStringLiteral("--log"), cartellaHost + QStringLiteral("/log.txt"),
                                                      cartellaHost + QStringLiteral("/documenti.ini")});
        QVERIFY(m_host.waitForStarted());
        // Until the host listens: a minute, for a busy machine.
        for (QDeadlineTimer scadenza(60000); !m_menu.Connesso() && !scadenza.hasExpired();) {
            try {
                m_menu.Connetti(socket, QStringLiteral("p-ts"), {});
            } catch (const ErroreVb &) {
                QTest::qWait(50);
            }
        }
        QVERIFY(m_menu.Connesso());
        goMenuClient = &m_menu;

        // The program as the menu starts it there: its working folder, the
        // INI files, the firm's and the common database, the print service.
        m_cartellaPrima = QDir::currentPath();
        QDir::setCurrent(cartellaHost);
        gsFileIni = demo.fileIni;
        gsFileIni2 = demo.fileIni2;
        gtDataLavoro = QDate(2025, 1, 15);
        gsDescAzie = m_menu.LeggiVar(QStringLiteral("DescAzie"));
        QVERIFY(PrepPathDbMenu());
        gsConnDb = DbPrincipale().ApriConnessione(demo.nomeDbDitta);
        goDbDitta = gsConnDb;
        QWidget *principale = nullptr;
        DatiComuni *dati = nullptr;
        NordaUtilPrg().ogNordaAiuti->Inizializza(principale, nullptr, dati, &DbPrincipale(), gsConnDb, {},
                                                 glColoreNormale, glColoreErrore, QStringLiteral("p-ts"), gsFormatData);
        frmTsGesTestLis::RegistraServizioStampa([] { return FrmComlinStampaIstanza(); },
                                                [] { return frmStampaInCorsoIstanza(); });
        RegistraServizioEmail();
        gfFrmSceltaStam = [] { return FrmSceltaStamCaricata(); };
    }
    void cleanupTestCase()
    {
        gfDatiEmail = nullptr;
        gfFrmSceltaStam = nullptr;
        frmTsGesTestLis::RegistraServizioStampa({}, {});
        RegistraModuloProgramma(nullptr);
        goMenuClient = nullptr;
        if (!m_cartellaPrima.isEmpty())
            QDir::setCurrent(m_cartellaPrima);
        if (m_menu.Connesso()) {
            m_menu.ScriviVar(QStringLiteral("FineProva"), 1);
            m_menu.Disconnetti();
        }
        if (m_host.state() != QProcess::NotRunning && !m_host.waitForFinished(30000))
            m_host.kill();
    }

    void listaInviataAlCliente()
    {
        QPointer<frmTsGesTestLis> lista = ApriLista();
        lista->ButtonComando(QStringLiteral("Ricerca"));
        const int documenti = int(Chiavi(*lista).size());
        QVERIFY(documenti > 0);
        lista->ButtonComando(QStringLiteral("Stampa"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        QVERIFY(f->isVisible() && f->ogComlin);

        // "Seleziona Stampante": automatic PDF, sent by e-mail, the
        // recipient looked up among the customers (Bianchi Anna, her main
        // address) on the PDF and e-mail panel.
        QString indirizzo;
        AllaFinestraModale<FrmSceltaStam>(this, [&indirizzo](FrmSceltaStam *d) {
            d->ChePdfAutom->click();
            d->CheInviaEmail->click();
            d->ComParIniPE->click();
            PicPdfEmail *pannello = d->findChild<PicPdfEmail *>();
            QTimer ricerca;
            connect(&ricerca, &QTimer::timeout, d, [] {
                auto *lista = qobject_cast<frmListaAiuto *>(QApplication::activeModalWidget());
                if (!lista)
                    return;
                for (int r = 0; r < lista->dbgLista->rowCount(); ++r)
                    if (lista->dbgLista->item(r, 0)->text() == QLatin1String(" 1-10-0002")) {
                        lista->txtCerca->clear();
                        lista->dbgLista->setCurrentCell(r, 1);
                        lista->ComOk->click();
                        return;
                    }
                lista->reject();
            });
            ricerca.start(5);
            pannello->ComHlp1520->click();
            ricerca.stop();
            indirizzo = pannello->txt(1520)->text();
            pannello->ComPEOk->click();
            d->ComChiudi->click();
        });
        f->comSceStam->click();
        QCOMPARE(indirizzo, QStringLiteral("anna.bianchi@example.org"));
        OpzioniStampa &o = f->OpzStampa();
        QCOMPARE(o.ovOpzione(QStringLiteral("EmailToTemp"), 8).toString(), QStringLiteral("anna.bianchi@example.org"));
        QVERIFY(o.OpzioneAttiva(QStringLiteral("PdfAutomAbil")) && o.OpzioneAttiva(QStringLiteral("EmailInvia")));
        QVERIFY2(f->labStaAttuale->text().contains(QStringLiteral("PDFCreator")), qPrintable(f->labStaAttuale->text()));

        f->CmdStampa->click();
        QVERIFY2(RegistroDialoghi::istanza().testi().isEmpty(), qPrintable(RegistroDialoghi::istanza().testi().join(u'|')));

        const std::optional<ServerSmtp::Messaggio> m = m_pozzo.Leggi(1);
        QVERIFY(m);
        QCOMPARE(m->a, QStringList{QStringLiteral("anna.bianchi@example.org")});
        QVERIFY(m->autenticato);
        QCOMPARE(m->da, QStringLiteral("ufficio@sanitaria-demo.example.org"));
        QCOMPARE(m->intestazione(QStringLiteral("From")),
                 QStringLiteral("Sanitaria dimostrativa <ufficio@sanitaria-demo.example.org>"));
        // Message 1 of the demo's common menu database.
        const QString titolo = QStringLiteral("Lista Testate Tessera Sanitaria - Sanitaria dimostrativa");
        QCOMPARE(lista->windowTitle(), titolo);
        QCOMPARE(m->intestazione(QStringLiteral("Subject")),
                 titolo + QStringLiteral(" del ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(QString(m->testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                 QStringLiteral("Gentile cliente,\nin allegato ") + titolo
                     + QStringLiteral(" di Sanitaria dimostrativa.\n\nCordiali saluti"));
        QCOMPARE(m->allegati.size(), 1);
        QCOMPARE(m->allegati[0].value(QStringLiteral("nome")).toString(), QStringLiteral("lista.pdf"));
        const QString allegato = m->allegati[0].value(QStringLiteral("file")).toString();
        QCOMPARE(LeggiFile(allegato), LeggiFile(File(QStringLiteral("build/demo/lista.pdf"))));
        if (SupportoStampa::StrumentiPdf()) {
            const QString testo = SupportoStampa::Testo(allegato);
            QVERIFY2(testo.contains(titolo), qPrintable(testo.left(300)));
            QVERIFY(SupportoStampa::Info(allegato).pagine >= 1);
        }
        const QList<QByteArray> log = LeggiFile(File(QStringLiteral("build/demo/email.log"))).split('\n');
        QVERIFY2(log.value(0).endsWith(" | lista.pdf | inviata"), log.value(0).constData());

        f->show();
        f->close();
        lista->close();
    }
};

QTEST_MAIN(TstStampaEmail)
#include "tst_stampaemail.moc"
