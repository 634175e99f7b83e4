// The list-print window, the progress window and the preview-size window
// offscreen: the choices handed to the list's print object, the refusals,
// the default printer, the print-options dialog's seam; the stop of the
// progress window and the engine stopping after the current page; a second
// print refused while one runs; the preview size kept when its window is
// closed with the close box.

#include "ErroreVb.h"
#include "FonteProva.h"
#include "FrmComlinStampa.h"
#include "FrmVStampa.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "NordaUtilStampe.h"
#include "RegistroDialoghi.h"
#include "Risoluzione.h"
#include "SceltaStampa.h"
#include "SistemaTabella.h"
#include "StampaLista.h"
#include "SupportoStampa.h"
#include "frmStampaInCorso.h"
#include "frmVStaPar.h"
#include "FileIni.h"
#include "UtilForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

using namespace SupportoStampa;

namespace {

// The list's print object as the window sees it: what each print was
// handed, and whether the running job was named while it ran.
class StampaRegistrata : public StampaLista
{
public:
    using StampaLista::StampaLista;
    // One record per call to AvviaStampa, appended in call order, so a test can check both how
    // many prints were started and what each one received.
    struct Chiamata
    {
        // Family plus point size as QString::arg prints it, so Arial at 10.0 points reads "Arial
        // 10" and a 14-point font reads "<family> 14".
        QString font;
        int orientamento;
        QString colonne;
        // True when goStampaCorrente pointed at this object's job while the call ran.
        bool corrente;
    };
    QList<Chiamata> chiamate;
    // When set, every call throws a copy of it after the call has been recorded, so the error path
    // still leaves a record in chiamate.
    std::optional<ErroreVb> errore;
    // Copied into the job's osAvvisi, but only by calls that did not throw.
    QStringList avvisi;

    void AvviaStampa(QFont &font, int orientamento, const QString &colonne) override
    {
        // Recorded before the optional throw so that a failing print still counts as started.
        chiamate.append({font.family() + QStringLiteral(" %1").arg(font.pointSizeF()), orientamento, colonne,
                         goStampaCorrente == ogSta()});
        if (errore)
            throw *errore;
        ogSta()->osAvvisi = avvisi;
    }
};

// Printer-choice dialog that the tests hand out through gfFrmSceltaStam; it records what the
// window gives it and never blocks.
class SceltaProva : public SceltaStampa
{
public:
    // Set by setOgOpzSta to the options the window hands over; not owned here.
    OpzioniStampa *opzioni = nullptr;
    // Value returned by VisDecodOk; when false, the window is expected not to call MostraModale.
    bool consenti = true;
    int mostrato = 0;
    // Whether option 3 was already excluded when VisDecodOk ran, read from the options handed
    // over.
    bool esclusaFissa = false;
    void setOgOpzSta(OpzioniStampa *o) override { opzioni = o; }
    bool VisDecodOk() override
    {
        // With no options handed over, this stays false.
        esclusaFissa = opzioni && opzioni->obStaSuEsclusa(3);
        return consenti;
    }
    // Instead of waiting for the operator, the "dialog" switches output to the screen, so the
    // window's printer label must change to a "Video" text afterwards.
    void MostraModale() override
    {
        ++mostrato;
        opzioni->oiStaVid = OpzioniStampa::SuVideo;
    }
};

} // namespace

class TestFinestreStampa : public QObject
{
    Q_OBJECT

private:
    // Counts fineProgramma, which the tests read before and after a window is closed to see that
    // each close reports once.
    ModuloStampaProva m_modulo;
    // Printer table registered once in initTestCase; init reassigns it in place, so the registered
    // pointer stays valid while its contents are reset.
    SistemaTabella m_sistema;
    MenuFinto *m_menu = nullptr;
    // Holds every ini and output file the tests write; removed together with the test object.
    QTemporaryDir m_dir;
    FonteProva m_fonte{40};

    // Texts of the dialogs recorded since the last azzera, in the order they were shown.
    static QStringList Testi() { return RegistroDialoghi::istanza().testi(); }
    // The operator closes the list-print window (only a window on screen
    // gets the close).
    static void Chiudi(FrmComlinStampa *f)
    {
        // Shown first so that close() delivers a close event to the window.
        f->show();
        f->close();
    }

private slots:
    // Installs the global hooks once for the whole run; gsFileIni points into the temporary
    // directory so no ini outside it is read or written.
    void initTestCase()
    {
        m_menu = new MenuFinto(this);
        goMenuClient = m_menu;
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
        ImpostaSistemaStampanti(&m_sistema);
        gsFileIni = m_dir.filePath(QStringLiteral("nordawin.ini"));
    }
    // Unregisters the module and the printer table so no global keeps pointing at members of this
    // object after it is destroyed.
    void cleanupTestCase()
    {
        ImpostaSistemaStampanti(nullptr);
        RegistraModuloProgramma(nullptr);
    }
    // Each test starts with no dialog texts, two printers with "Ufficio" as the default device, no
    // session pattern, no print running and no general screen scale.
    void init()
    {
        RegistroDialoghi::istanza().azzera();
        m_sistema = SistemaTabella();
        m_sistema.stampanti = {{QStringLiteral("Ufficio"), QStringLiteral("ipp://server/ufficio"), 9},
                               {QStringLiteral("Laser S2"), QStringLiteral("ipp://server/s2"), 9}};
        // Device string in the form "name,CUPS,uri", the form the tests also use when they change
        // the default printer.
        m_sistema.device = QStringLiteral("Ufficio,CUPS,ipp://server/ufficio");
        gbStampanteCambiata = 0;
        gsModSessioneStampante.clear();
        glNumSessione = 0;
        giStampaAttiva = 0;
        gdRisVidGenerale = 0;
        AzzeraPrinter();
    }
    // Closing after every test makes the next FrmComlinStampaIstanza start from the window's load
    // defaults, as chiusura verifies.
    void cleanup() { Chiudi(FrmComlinStampaIstanza()); }

    // Index -1 in the first two columns leaves every radio button of that group unchecked.
    void sceltePassateAllaStampa_data()
    {
        QTest::addColumn<int>("orientamento"); // 0 Orizzontale, 1 Verticale, -1 none
        QTest::addColumn<int>("colonne");      // 0 visibili, 1 tutte, -1 none
        QTest::addColumn<bool>("cornici");     // frames enabled
        QTest::addColumn<int>("attesoOrientamento");
        QTest::addColumn<QString>("attesoColonne");
        QTest::addColumn<QString>("messaggio");
        // With Verticale and all columns the print receives 1 and "T"; Orizzontale with visible
        // columns gives 2 and "V".
        QTest::newRow("apertura") << 1 << 1 << true << 1 << "T" << "";
        QTest::newRow("orizzontale, visibili") << 0 << 0 << true << 2 << "V" << "";
        QTest::newRow("nessuna scelta") << -1 << -1 << true << 0 << "" << "Scegliere un' orientamento";
        QTest::newRow("nessuna colonna") << 1 << -1 << true << 0 << "" << "Scegliere un tipo di stampa";
        // With both frames disabled no choice is required: the print starts with orientation -1
        // and empty columns, and no message is shown.
        QTest::newRow("cornici disabilitate") << -1 << -1 << false << -1 << "" << "";
    }
    void sceltePassateAllaStampa()
    {
        QFETCH(int, orientamento);
        QFETCH(int, colonne);
        QFETCH(bool, cornici);
        QFETCH(QString, messaggio);
        // Declared before the window is used so that it outlives the click that prints.
        StampaRegistrata stampa(m_fonte, QStringLiteral("Lista"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        // The window opens on "Verticale" and "Tutte le colonne ", Arial 10.
        QVERIFY(f->OptOrientamento[1]->isChecked() && f->OptTipsta[1]->isChecked());
        QCOMPARE(f->FontStampa().family(), QStringLiteral("Arial"));
        QCOMPARE(f->FontStampa().pointSizeF(), 10.0);
        f->setOgComlin(&stampa);
        // Unchecks both radios of each group, so a row can leave a group with no choice at all.
        AzzeraOpzioni({f->OptOrientamento[0], f->OptOrientamento[1]});
        AzzeraOpzioni({f->OptTipsta[0], f->OptTipsta[1]});
        if (orientamento >= 0)
            f->OptOrientamento[orientamento]->setChecked(true);
        if (colonne >= 0)
            f->OptTipsta[colonne]->setChecked(true);
        f->fraOrientamento->setEnabled(cornici);
        f->FraTipSta->setEnabled(cornici);
        f->CmdStampa->click();
        // A refused print shows exactly one message, starts nothing and leaves the print object
        // with the window for a later try.
        if (!messaggio.isEmpty()) {
            QCOMPARE(Testi(), QStringList{messaggio});
            QVERIFY(stampa.chiamate.isEmpty());
            QVERIFY(f->ogComlin);
            return;
        }
        QCOMPARE(stampa.chiamate.size(), 1);
        QTEST(stampa.chiamate[0].orientamento, "attesoOrientamento");
        QTEST(stampa.chiamate[0].colonne, "attesoColonne");
        QCOMPARE(stampa.chiamate[0].font, QStringLiteral("Arial 10"));
        // The print object is handed over once; the job knew its windows.
        QVERIFY(!f->ogComlin);
        QVERIFY(stampa.chiamate[0].corrente);
        // The current-job pointer is cleared again once AvviaStampa returns.
        QVERIFY(!goStampaCorrente);
        QVERIFY(stampa.ogSta()->ofrmVStampa);
        QVERIFY(stampa.ogSta()->ofrmStampaInCorso);
        // With no printer named in the options, the job prints on the system default, "Ufficio"
        // from init.
        QCOMPARE(stampa.ogSta()->ogPrtStam.DeviceName, QStringLiteral("Ufficio"));
        QCOMPARE(stampa.ogSta()->ogOpzSta, &f->OpzStampa());
        // The print opened the preview and progress windows; closing them keeps later tests from
        // finding leftovers.
        FrmVStampaIstanza()->close();
        frmStampaInCorsoIstanza()->close();
    }

    // "&STAMPA" pressed again, after a print has been handed over (another
    // printer chosen meanwhile), prints the same list again; once the list
    // is gone, or when no list ever handed one, it says so.
    void stampaDiNuovo()
    {
        // Held by unique_ptr so it can be destroyed in the middle of the test.
        auto stampa = std::make_unique<StampaRegistrata>(m_fonte, QStringLiteral("Lista"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        // No print object handed over yet: the click only shows the no-list message.
        f->CmdStampa->click();
        const QStringList nessunaLista{
            QStringLiteral("Nessuna lista da stampare: premere \"Stampa\" nella finestra della lista")};
        QCOMPARE(Testi(), nessunaLista);
        // Cleared so the later check sees only what the repeated prints show.
        RegistroDialoghi::istanza().azzera();
        f->setOgComlin(stampa.get());
        f->CmdStampa->click();
        QVERIFY(!f->ogComlin);
        f->OpzStampa().osNomeStampante = QStringLiteral("Laser S2");
        f->OptOrientamento[0]->setChecked(true);
        // The third and fourth clicks, after the handover was consumed, still print the same list;
        // with the click at the handover that makes three calls, and chiamate[1] comes from the
        // click after Orizzontale was chosen.
        f->CmdStampa->click();
        f->CmdStampa->click();
        QCOMPARE(stampa->chiamate.size(), 3);
        QCOMPARE(stampa->chiamate[1].orientamento, 2);
        // The printer named in the options was applied to the job.
        QCOMPARE(Printer().DeviceName, QStringLiteral("Laser S2"));
        QVERIFY(Testi().isEmpty());
        // Destroying the list must not leave the window pointing at it: the next click reports
        // that there is no list instead of starting a print.
        stampa.reset();
        f->CmdStampa->click();
        QCOMPARE(Testi(), nessunaLista);
        FrmVStampaIstanza()->close();
        frmStampaInCorsoIstanza()->close();
    }

    // Destination 0 prints, 1 shows on screen, 2 writes a file and 3 is the fixed one, as the row
    // names say.
    void stampanteDelleOpzioni_data()
    {
        QTest::addColumn<int>("destinazione");
        QTest::addColumn<QString>("stampante");
        QTest::addColumn<bool>("avviata");
        QTest::newRow("stampante vuota") << 0 << "" << true;
        // The lowercase name still selects "Laser S2" from the collection.
        QTest::newRow("stampante della collezione") << 0 << "laser s2" << true;
        // A name that is not in the collection refuses the print with the message checked below.
        QTest::newRow("stampante mancante") << 0 << "Mancante" << false;
        QTest::newRow("video: nessuna stampante applicata") << 1 << "Mancante" << true;
        QTest::newRow("file") << 2 << "Mancante" << true;
        QTest::newRow("fissa") << 3 << "Mancante" << true;
    }
    void stampanteDelleOpzioni()
    {
        QFETCH(int, destinazione);
        QFETCH(QString, stampante);
        QFETCH(bool, avviata);
        StampaRegistrata stampa(m_fonte, QStringLiteral("Lista"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        f->setOgComlin(&stampa);
        f->OpzStampa().oiStaVid = destinazione;
        f->OpzStampa().osNomeStampante = stampante;
        f->CmdStampa->click();
        QCOMPARE(stampa.chiamate.size(), avviata ? 1 : 0);
        if (!avviata)
            QCOMPARE(Testi(), QStringList{QStringLiteral("Impossibile impostare la stampante predefinita\r\n"
                                                         "per stampare su Mancante uscire dal programma e rientrare\r\n"
                                                         "Oppure scegliere un'altra stampante")});
        else
            QVERIFY(Testi().isEmpty());
        // Only a printer destination applies the named printer; in every other row the job keeps
        // the default "Ufficio".
        QCOMPARE(Printer().DeviceName, stampante == u"laser s2" ? QStringLiteral("Laser S2") : QStringLiteral("Ufficio"));
        FrmVStampaIstanza()->close();
        frmStampaInCorsoIstanza()->close();
    }

    void unaStampaAllaVolta()
    {
        StampaRegistrata stampa(m_fonte, QStringLiteral("Lista"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        f->setOgComlin(&stampa);
        // Marks a print as already running; the refusal comes before the job gets its windows or
        // options, and the window keeps the print object.
        giStampaAttiva = 1;
        f->CmdStampa->click();
        QCOMPARE(Testi(), QStringList{QStringLiteral("Si può lanciare solo una stampa alla volta")});
        QVERIFY(stampa.chiamate.isEmpty());
        QVERIFY(!stampa.ogSta()->ofrmVStampa);
        QVERIFY(!stampa.ogSta()->ogOpzSta);
        QVERIFY(f->ogComlin);
    }

    void erroreDellaStampa()
    {
        StampaRegistrata stampa(m_fonte, QStringLiteral("Lista"));
        // The dialog shows the error as "Errore(482): " followed by its text; afterwards the
        // current-job pointer is cleared and the print object is released as after a successful
        // print.
        stampa.errore = ErroreVb(482, QStringLiteral("La stampante Ufficio non ha accettato la stampa: fuori servizio"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        f->setOgComlin(&stampa);
        f->CmdStampa->click();
        QCOMPARE(Testi(), QStringList{QStringLiteral("Errore(482): La stampante Ufficio non ha accettato la stampa: fuori servizio")});
        QVERIFY(!goStampaCorrente);
        QVERIFY(!f->ogComlin);
        FrmVStampaIstanza()->close();
        frmStampaInCorsoIstanza()->close();
    }

    // What the print's output left out is told once, after the print.
    void avvisiDellaStampa()
    {
        StampaRegistrata stampa(m_fonte, QStringLiteral("Lista"));
        // The two warnings are joined with CRLF into a single dialog shown after the print.
        stampa.avvisi = {QStringLiteral("Primo avviso"), QStringLiteral("Secondo avviso")};
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        f->setOgComlin(&stampa);
        f->CmdStampa->click();
        QCOMPARE(stampa.chiamate.size(), 1);
        QCOMPARE(Testi(), QStringList{QStringLiteral("Primo avviso\r\nSecondo avviso")});
        FrmVStampaIstanza()->close();
        frmStampaInCorsoIstanza()->close();
    }

    void sceltaDelFont()
    {
        StampaRegistrata stampa(m_fonte, QStringLiteral("Lista"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        // Queues the answer on a zero timer so it runs inside the modal font dialog that the next
        // click opens; nullopt cancels the dialog.
        auto rispondi = [](std::optional<QFont> font) {
            QTimer::singleShot(0, [font] {
                auto *dialogo = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialogo);
                QCOMPARE(dialogo->windowTitle(), QStringLiteral("Scegliere il font per la stampa"));
                if (font) {
                    dialogo->setCurrentFont(*font);
                    dialogo->accept();
                } else {
                    dialogo->reject();
                }
            });
        };
        // Cancelling keeps the font of the window's load, 10 points.
        rispondi(std::nullopt);
        f->CmdSceFont->click();
        QCOMPARE(f->FontStampa().pointSizeF(), 10.0);
        rispondi(QFont(QStringLiteral("DejaVu Sans"), 14));
        f->CmdSceFont->click();
        QCOMPARE(f->FontStampa().pointSizeF(), 14.0);
        f->setOgComlin(&stampa);
        f->CmdStampa->click();
        // value(0) returns an empty record if no print started, so the comparison fails rather
        // than indexing out of range; the family comes from the window, not from the requested
        // name.
        QCOMPARE(stampa.chiamate.value(0).font, f->FontStampa().family() + QStringLiteral(" 14"));
        FrmVStampaIstanza()->close();
        frmStampaInCorsoIstanza()->close();
    }

    void stampantePredefinita()
    {
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        f->OpzStampa().osNomeStampante = QStringLiteral("Laser S2");
        f->ComUsaDef->click();
        QCOMPARE(f->OpzStampa().osNomeStampante, QString());
        QCOMPARE(f->OpzStampa().osNomePorta, QStringLiteral("ipp://server/ufficio"));
        QVERIFY(f->labStaAttuale->text().startsWith(QStringLiteral("Stampante: Ufficio su ipp://server/ufficio")));

        // The default printer of another terminal session.
        gsModSessioneStampante = QStringLiteral("S%§");
        glNumSessione = 3;
        m_sistema.device = QStringLiteral("Laser S2,CUPS,ipp://server/s2");
        f->OpzStampa().osNomeStampante = QStringLiteral("Ufficio");
        // Refused: the message names the printer and the named printer in the options stays
        // "Ufficio".
        f->ComUsaDef->click();
        QCOMPARE(Testi(), QStringList{QStringLiteral("La stampante (Laser S2) predefinita appartiene ad un'altra sessione\r\n"
                                                     "Scegliere una stampante o cambiare la stampante predefinita")});
        QCOMPARE(f->OpzStampa().osNomeStampante, QStringLiteral("Ufficio"));

        // After a switch, a default printer missing from the collection: the
        // print forgets its saved printer.
        RegistroDialoghi::istanza().azzera();
        gsModSessioneStampante.clear();
        // Marks that the printer was switched; the new default "Vecchia" is not in the collection
        // set up in init.
        gbStampanteCambiata = 1;
        m_sistema.device = QStringLiteral("Vecchia,CUPS,ipp://server/vecchia");
        StampaRegistrata stampa(m_fonte, QStringLiteral("Lista"));
        // The ini section whose saved printer is to be forgotten.
        stampa.osSezione = QStringLiteral("ListaDocumenti");
        // Reset before the handover so that setOgComlin loads the options for this print's
        // section.
        Chiudi(f);
        f->setOgComlin(&stampa);
        // The saved name exists before the click; afterwards the key is still readable but empty.
        QVERIFY(FileIni::Scrivi(gsFileIni, QStringLiteral("ListaDocumenti"), QStringLiteral("NomeStampante"),
                                QStringLiteral("Vecchia")));
        f->OpzStampa().osNomeStampante = QStringLiteral("Ufficio");
        f->ComUsaDef->click();
        QCOMPARE(Testi(), QStringList{QStringLiteral("Nella lista delle stampanti non è disponibile la stampante predefinita Vecchia\r\n"
                                                     "Uscire dal programma e rientrare per avere impostato la stampante predefinita")});
        // Starts non-empty so that an empty result can only come from the read.
        QString salvata = QStringLiteral("x");
        QVERIFY(FileIni::Leggi(gsFileIni, QStringLiteral("ListaDocumenti"), QStringLiteral("NomeStampante"), salvata));
        QCOMPARE(salvata, QString());
        QCOMPARE(f->OpzStampa().osNomeStampante, QStringLiteral("Ufficio"));
    }

    // The default printer is a change of printer: the tray and paper of the
    // one before (numbers of its own) are not carried over.
    void predefinitaSenzaCassettoECarta_data()
    {
        // Tray and paper numbers: 261 and 257 belong to the previous printer, 2 and 8 are common
        // ones; every row expects both reset to 0.
        QTest::addColumn<int>("cassetto");
        QTest::addColumn<int>("carta");
        QTest::newRow("cassetto della stampante") << 261 << 0;
        QTest::newRow("carta della stampante") << 0 << 257;
        QTest::newRow("cassetto e carta comuni") << 2 << 8;
    }
    void predefinitaSenzaCassettoECarta()
    {
        QFETCH(int, cassetto);
        QFETCH(int, carta);
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        f->OpzStampa().osNomeStampante = QStringLiteral("Laser S2");
        f->OpzStampa().setOvOpzione(QStringLiteral("NumCassetto"), 12, cassetto);
        f->OpzStampa().setOvOpzione(QStringLiteral("NumTipoCarta"), 12, carta);
        f->ComUsaDef->click();
        QCOMPARE(f->OpzStampa().osNomeStampante, QString());
        QCOMPARE(f->OpzStampa().OpzioneIntera(QStringLiteral("NumCassetto")), 0);
        QCOMPARE(f->OpzStampa().OpzioneIntera(QStringLiteral("NumTipoCarta")), 0);
        // Exact text here: with no earlier state the label has nothing after the port.
        QCOMPARE(f->labStaAttuale->text(), QStringLiteral("Stampante: Ufficio su ipp://server/ufficio"));
    }

    void opzioniSalvate()
    {
        // The file has a general "[Opzioni Stampa]" section and a "[ListaDocumenti]" section for
        // this print; where both have StaVid, the list's value 1 is the one expected.
        const QString ini = m_dir.filePath(QStringLiteral("salvate.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Values the load must convert: SepCampi=9 becomes a tab, -1 becomes true for the flags
        // and an empty string for DelimStr, PdfNomeAutom=S turns PdfAutomAbil on, and Fatt uses a
        // decimal comma.
        f.write("[Opzioni Stampa]\r\nStaVid=2\r\nFileName=/tmp/lista.csv\r\nSepCampi=9\r\nDelimStr=-1\r\n"
                "NumNoForm=-1\r\nFatt=0,75\r\nNomeStampante=Laser S%\xA7\r\nFisRighe=66\r\n"
                "[ListaDocumenti]\r\nStaVid=1\r\nCassetto=7\r\nPdfNomeAutom=S\r\nForzaVert=-1\r\n");
        f.close();
        // gsFileIni and gdRisVidSta are swapped only around setOgComlin, so the test also shows
        // that the options are read at the handover.
        const QString vecchio = gsFileIni;
        gsFileIni = ini;
        gdRisVidSta = 2;
        // The saved printer name is resolved with this session pattern and session number 5,
        // giving "Laser S5".
        gsModSessioneStampante = QStringLiteral("S%§");
        glNumSessione = 5;
        StampaRegistrata stampa(m_fonte, QStringLiteral("Lista"));
        stampa.osSezione = QStringLiteral("ListaDocumenti");
        FrmComlinStampa *finestra = FrmComlinStampaIstanza();
        finestra->setOgComlin(&stampa);
        gsFileIni = vecchio;
        gdRisVidSta = 0;
        const OpzioniStampa &o = finestra->OpzStampa();
        QCOMPARE(o.osSezione(), QStringLiteral("ListaDocumenti"));
        QCOMPARE(o.oiStaVid, 1);
        QCOMPARE(o.osFileName, QStringLiteral("/tmp/lista.csv"));
        QCOMPARE(o.osSepCampi, QStringLiteral("\t"));
        QCOMPARE(o.osDelimStr, QString());
        QVERIFY(o.obNumNoForm);
        // Expected 1.5 from the stored 0,75 while gdRisVidSta is 2.
        QCOMPARE(o.odFatt, 1.5f);
        QCOMPARE(o.osNomeStampante, QStringLiteral("Laser S5"));
        QCOMPARE(o.oiFisRighe, qint16(66));
        QCOMPARE(o.OpzioneIntera(QStringLiteral("NumCassetto")), 7);
        QVERIFY(o.OpzioneAttiva(QStringLiteral("PdfAutomAbil")));
        QVERIFY(o.obForzaVert);
        // Screen output from the list section, shown with 150%.
        QVERIFY(finestra->labStaAttuale->text().startsWith(QStringLiteral("Video al 150%")));
    }

    void selezionaStampante()
    {
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        // The choose-printer button starts disabled while no dialog factory is set.
        QVERIFY(!f->comSceStam->isEnabled());
        SceltaProva scelta;
        gfFrmSceltaStam = [&scelta] { return &scelta; };
        // The button's state is decided when the window loads, so the window is reset after the
        // factory is installed.
        Chiudi(f);
        QVERIFY(f->comSceStam->isEnabled());
        // A refused check still receives the window's options, with option 3 excluded, but the
        // dialog is not shown.
        scelta.consenti = false;
        f->comSceStam->click();
        QCOMPARE(scelta.opzioni, &f->OpzStampa());
        QVERIFY(scelta.esclusaFissa);
        QCOMPARE(scelta.mostrato, 0);
        scelta.consenti = true;
        f->comSceStam->click();
        QCOMPARE(scelta.mostrato, 1);
        // The dialog switched output to the screen, and the label followed.
        QVERIFY(f->labStaAttuale->text().startsWith(QStringLiteral("Video")));
        // Factory and window reset so later tests see the button disabled again.
        gfFrmSceltaStam = nullptr;
        Chiudi(f);
    }

    void chiusura()
    {
        StampaRegistrata stampa(m_fonte, QStringLiteral("Lista"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        f->setOgComlin(&stampa);
        f->show();
        // Non-default choices made just before exiting, so the checks below can see them reverted.
        f->OpzStampa().oiStaVid = OpzioniStampa::SuFile;
        f->OptOrientamento[0]->setChecked(true);
        f->OptTipsta[0]->setChecked(true);
        const int prima = m_modulo.fineProgramma;
        // "&ESCI" reports the close once to the module and hides the window.
        f->CmdEsci->click();
        QCOMPARE(m_modulo.fineProgramma, prima + 1);
        QVERIFY(!f->isVisible());
        // The next use finds the window as a new one: the defaults of its load.
        QCOMPARE(FrmComlinStampaIstanza(), f);
        QCOMPARE(f->OpzStampa().oiStaVid, int(OpzioniStampa::SuStampante));
        QVERIFY(f->OptOrientamento[1]->isChecked() && f->OptTipsta[1]->isChecked());
        QVERIFY(!f->ogComlin);
        // The list component hands its print object over by name.
        f->setProperty("ogComlin", QVariant::fromValue<QObject *>(&stampa));
        QCOMPARE(f->ogComlin.data(), &stampa);
    }

    void avanzamento()
    {
        // The general screen scale is read when the window is created and reset straight after, so
        // other tests are not scaled.
        gdRisVidGenerale = 1.5;
        QPointer<frmStampaInCorso> f = frmStampaInCorsoIstanza();
        gdRisVidGenerale = 0;
        QCOMPARE(f->osRisVidKey, QStringLiteral("StaVid"));
        QCOMPARE(f->odRisVidVal, 1.5);
        // The picture keeps its size; the rest is scaled.
        QCOMPARE(f->PicVexa->minimumSize(), QSize(48, 48));
        QVERIFY(f->ComSTampa->font().pointSizeF() > QApplication::font().pointSizeF());
        // No job: the stop does nothing.
        f->ComSTampa->click();
        LavoroStampa lavoro;
        f->setOgStampa(&lavoro);
        // Two presses leave oiStop at 1: the stop is a flag set once, not a count.
        f->ComSTampa->click();
        f->ComSTampa->click();
        QCOMPARE(lavoro.oiStop, 1);
        // Stopping the job does not close the window.
        QVERIFY(f);
        const int prima = m_modulo.fineProgramma;
        // Closing destroys the window later, so QTRY waits for the QPointer to clear; the close is
        // reported once.
        f->close();
        QTRY_VERIFY(!f);
        QCOMPARE(m_modulo.fineProgramma, prima + 1);
        // The next call creates a fresh window, and on it ChiediEmailLogPwd answers false.
        QCOMPARE(frmStampaInCorsoIstanza()->ChiediEmailLogPwd(), QVariant(false));
        frmStampaInCorsoIstanza()->close();
    }

    void interruzioneDallAvanzamento()
    {
        // The stop pressed while page 2 is being made: the engine stops after
        // it, the progress window closes and the earlier file stays.
        FonteProva fonte(2000);
        // Enough rows for several pages; the hook mirrors the running state into giStampaAttiva so
        // the second click inside the print sees a print running.
        StampaLista stampa(fonte, QStringLiteral("Lista"));
        stampa.ImpostaStampaAttiva = [](int a) { giStampaAttiva = a; };
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        f->setOgComlin(&stampa);
        const QString file = m_dir.filePath(QStringLiteral("interrotto.pdf"));
        {
            QFile vecchio(file);
            QVERIFY(vecchio.open(QIODevice::WriteOnly));
            vecchio.write("vecchio");
        }
        // Automatic PDF to the file above, set directly in the window's options.
        f->OpzStampa().setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        f->OpzStampa().setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        QPointer<frmStampaInCorso> avanzamento = frmStampaInCorsoIstanza();
        QStringList pagine;
        bool secondaRifiutata = false;
        QTimer guarda;
        // Runs whenever the print lets events through; it records each new page label once, and on
        // an empty list value() gives an empty string that cannot match a label.
        connect(&guarda, &QTimer::timeout, this, [&] {
            if (!avanzamento || pagine.value(pagine.size() - 1) == avanzamento->LblPag->text())
                return;
            pagine.append(avanzamento->LblPag->text());
            if (avanzamento->LblPag->text() == u"002") {
                // A second print while this one runs is refused.
                f->CmdStampa->click();
                secondaRifiutata = Testi() == QStringList{QStringLiteral("Si può lanciare solo una stampa alla volta")};
                avanzamento->ComSTampa->click();
            }
        });
        guarda.start(0);
        // Returns only when the print has ended, stopped or not.
        f->CmdStampa->click();
        guarda.stop();
        QVERIFY(secondaRifiutata);
        // No page after "002" was reached.
        QCOMPARE(pagine, (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
        QCOMPARE(stampa.ogSta()->oiStop, 1);
        // The progress window closes after the print returns, so QTRY waits; the running flag is
        // back to 0.
        QTRY_VERIFY(!avanzamento);
        QCOMPARE(giStampaAttiva, 0);
        QFile letto(file);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        // The stopped print left the earlier file's contents as they were.
        QCOMPARE(letto.readAll(), QByteArray("vecchio"));
        FrmVStampaIstanza()->close();
    }

    // "&ESCI" or the close box while the window's print runs would take
    // away the options the print is reading: the window stays, says why,
    // the print goes on to its end and the file comes out whole; once it is
    // over the window closes.
    void chiusaDuranteLaStampa_data()
    {
        // -1 means automatic PDF set in the options; any other value selects file output in that
        // format.
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("estensione");
        QTest::newRow("pdf automatico") << -1 << "pdf";
        QTest::newRow("compatibile excel") << int(OpzioniStampa::FormatoCsv) << "csv";
        QTest::newRow("excel") << int(OpzioniStampa::FormatoExcel) << "xlsx";
    }
    void chiusaDuranteLaStampa()
    {
        QFETCH(int, formato);
        QFETCH(QString, estensione);
        FonteProva fonte(600);
        StampaLista stampa(fonte, QStringLiteral("Lista"));
        stampa.ImpostaStampaAttiva = [](int a) { giStampaAttiva = a; };
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        f->setOgComlin(&stampa);
        f->show();
        const QString file = m_dir.filePath(QStringLiteral("chiusa.") + estensione);
        if (formato < 0) {
            f->OpzStampa().setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
            f->OpzStampa().setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        } else {
            f->OpzStampa().oiStaVid = OpzioniStampa::SuFile;
            f->OpzStampa().osFileName = file;
            f->OpzStampa().oiFileForm = qint16(formato);
        }
        QPointer<frmStampaInCorso> avanzamento = frmStampaInCorsoIstanza();
        bool provata = false;
        bool aperta = false;
        QTimer guarda;
        // Tries to exit once, while page 2 is shown, and records whether the window is still
        // visible right after.
        connect(&guarda, &QTimer::timeout, this, [&] {
            if (provata || !avanzamento || avanzamento->LblPag->text() != u"002")
                return;
            provata = true;
            f->CmdEsci->click();
            aperta = f->isVisible();
        });
        guarda.start(0);
        f->CmdStampa->click();
        guarda.stop();
        QVERIFY(provata);
        QVERIFY(aperta);
        // The refusal message is the only dialog, and it does not stop the print.
        QCOMPARE(Testi(), QStringList{QStringLiteral("Non si puo' uscire: la stampa è ancora in corso.\r\n"
                                                     "Attenderne la fine o interromperla.")});
        QCOMPARE(stampa.ogSta()->oiStop, 0);
        // More than 1000 bytes is taken as the sign of a file written to its end.
        QVERIFY(QFileInfo(file).size() > 1000);
        QCOMPARE(giStampaAttiva, 0);
        // With the print over, the same button closes the window.
        f->CmdEsci->click();
        QVERIFY(!f->isVisible());
    }

    void avanzamentoChiusoDuranteLaStampa()
    {
        // The operator closes the progress window during the print: the
        // print goes on to its end without reaching the window.
        FonteProva fonte(600);
        StampaLista stampa(fonte, QStringLiteral("Lista"));
        // The window list is bypassed: the job gets its own options and progress window and
        // AvviaStampa is called directly.
        OpzioniStampa opzioni;
        const QString file = m_dir.filePath(QStringLiteral("completo.pdf"));
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        QPointer<frmStampaInCorso> avanzamento = frmStampaInCorsoIstanza();
        stampa.ogSta()->ogOpzSta = &opzioni;
        stampa.ogSta()->ofrmStampaInCorso = avanzamento.data();
        QTimer guarda;
        connect(&guarda, &QTimer::timeout, this, [&] {
            if (avanzamento && avanzamento->LblPag->text() == u"002")
                avanzamento->close();
        });
        guarda.start(0);
        QFont font(QStringLiteral("Arial"), 10);
        // Vertical orientation 1 and visible columns "V", as in the window's own calls.
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
        guarda.stop();
        // The window was closed by the timer during page 2 and was already gone when the print
        // returned, without stopping it.
        QVERIFY(!avanzamento);
        QCOMPARE(stampa.ogSta()->oiStop, 0);
        QVERIFY(QFileInfo(file).size() > 1000);
    }

    void grandezzaAnteprima()
    {
        frmVStaPar finestra;
        // Before showing, the slider is at 50 while the label still reads "100"; showing brings
        // the label into line with the slider.
        QCOMPARE(finestra.VsbProp->value(), 50);
        QCOMPARE(finestra.LabProp->text(), QStringLiteral("100"));
        QVERIFY(!finestra.CheMemVid->isChecked());
        finestra.show();
        QCOMPARE(finestra.LabProp->text(), QStringLiteral("50"));
        // Each test size is a tenth of the percentage: 50 gives 5.0, 67 gives 6.7, 180 gives 18.0.
        QCOMPARE(frmVStaPar::DimensioneProva(50), 5.0);
        QCOMPARE(frmVStaPar::DimensioneProva(67), 6.7);
        QCOMPARE(frmVStaPar::DimensioneProva(180), 18.0);
        finestra.VsbProp->setValue(125);
        QCOMPARE(finestra.LabProp->text(), QStringLiteral("125"));
        QMouseEvent doppio(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
        // A double-click on the label moves the slider from 125 to 67 and ticks the "remember"
        // box.
        QCoreApplication::sendEvent(finestra.LabProp, &doppio);
        QCOMPARE(finestra.VsbProp->value(), 67);
        QCOMPARE(finestra.LabProp->text(), QStringLiteral("67"));
        QVERIFY(finestra.CheMemVid->isChecked());
        finestra.close();

        // OK gives the choice; the close box keeps the values as they were.
        auto agisci = [](bool ok) {
            QTimer::singleShot(0, [ok] {
                auto *d = qobject_cast<frmVStaPar *>(QApplication::activeModalWidget());
                QVERIFY(d);
                d->VsbProp->setValue(150);
                d->CheMemVid->setChecked(true);
                if (ok)
                    d->CmdOk->click();
                else
                    d->close();
            });
        };
        // In-out values: Chiedi returns false and leaves them untouched when the window is closed,
        // and replaces them with the choice on OK.
        int percentuale = 80;
        bool memorizza = false;
        agisci(false);
        QVERIFY(!frmVStaPar::Chiedi(percentuale, memorizza));
        QCOMPARE(percentuale, 80);
        QVERIFY(!memorizza);
        agisci(true);
        QVERIFY(frmVStaPar::Chiedi(percentuale, memorizza));
        QCOMPARE(percentuale, 150);
        QVERIFY(memorizza);
    }
};

// Creates the QApplication the widgets need; the moc include supplies the meta-object code for the
// Q_OBJECT class declared in this file.
QTEST_MAIN(TestFinestreStampa)
#include "tst_finestrestampa.moc"
