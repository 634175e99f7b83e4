// The print-options dialog offscreen over a table of printers: opening
// refused while a print runs, barred targets, the page range and its twin
// fields, the refusals to close, the trays and papers, the printer grids and
// "Stampante predefinita", "StampantiNoCassetti", the PDF and e-mail boxes,
// the keyboard (kept on a panel laid over the dialog), the address lookup of the e-mail field; the settings of the
// video, file and fixed-length targets, and the files that a print with the
// dialog's choice writes; the dialog opened from the list-print window.

#include "ColoriVb.h"
#include "DatiEmail.h"
#include "FiltroFileStampa.h"
#include "FinestraModale.h"
#include "FrmComlinStampa.h"
#include "Globali.h"
#include "NordaUtilStampe.h"
#include "SistemaTabella.h"
#include "SupportoScelta.h"
#include "SupportoStampa.h"
#include "VociCassettiCarte.h"
#include "frmVStaPar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace SupportoStampa;

// Drives the print-options dialog FrmSceltaStam offscreen with QtTest against a fake printer
// table, checking what each click, key or field edit writes into the OpzioniStampa it edits and
// which message boxes it raises. init rebuilds that table before every test (four printers in a
// fixed order, one port entry each, Ufficio as the default, three trays and three papers for every
// printer but Etichette) and resets the globals the dialog reads, so no test sees another's
// changes. Apri loads the dialog into m_f over m_opzioni, and cleanup drops it. Modal boxes are
// answered by handlers registered with AllaFinestraModale or RispondiFile before the click that
// opens them, since that click blocks until the box closes. The last tests print with the dialog's
// choice and read back the files written into the temporary folder.
class TestFrmSceltaStam : public QObject
{
    Q_OBJECT

private:
    // Handed with the table to SupportoScelta::Prepara in initTestCase; as a member it lives as
    // long as the test object, across every test.
    ModuloStampaProva m_modulo;
    // The printer table the dialog reads. init replaces it whole before each test, so a port
    // appended or a printer removed by one test never reaches the next; tests that change it after
    // Apri expect the dialog to read it again at the next click.
    SistemaTabella m_sistema;
    // Settings store returned by Prepara; init writes the no-tray list as empty and the PDF and
    // e-mail switches as "N" before each test, and tests turn them on as needed.
    MenuFinto *m_menu = nullptr;
    // Holds the ini file named in initTestCase and every file the prints write; QTemporaryDir
    // removes the folder and its content when it is destroyed.
    QTemporaryDir m_dir;
    // The dialog loaded by Apri; cleanup resets it so each test starts with none.
    // aperturaDuranteUnaStampa and caselleNumeroPagine build their own on the stack instead.
    std::unique_ptr<FrmSceltaStam> m_f;
    // The options bound to the dialog: the dialog writes each choice here, and the tests read it
    // back to check what a click or an edit did.
    OpzioniStampa m_opzioni;

    // Texts of the message boxes recorded since init cleared the register; an empty list means no
    // box appeared during the test.
    static QStringList Testi() { return RegistroDialoghi::istanza().testi(); }
    // Loads the dialog into m_f over the given options and returns it, so the caller can reach its
    // controls directly.
    FrmSceltaStam &Apri(OpzioniStampa &opzioni) { return SupportoScelta::Apri(m_f, opzioni); }
    // The dialog on screen and active, so that focus and keys work.
    bool Mostra()
    {
        m_f->show();
        // Returns false when the window does not become active in time; callers wrap it in QVERIFY
        // so a test stops before sending keys to a window that would not get them.
        return QTest::qWaitForWindowActive(m_f.get());
    }
    // Leaves the field through the focus, as the operator does.
    static void Scrivi(QLineEdit *campo, const QString &testo, QWidget *poi)
    {
        // The dialog takes a field's value when focus leaves it, so the text is set while the
        // field holds the focus and the focus is then moved to poi.
        campo->setFocus(Qt::TabFocusReason);
        campo->setText(testo);
        poi->setFocus(Qt::TabFocusReason);
    }
    // The save-as box answered with a file and a filter entry (from 1), or
    // cancelled with 0.
    void RispondiFile(const QString &file, int filtro, QStringList *filtri = nullptr)
    {
        // Registered before the click that opens the save-as box, because that click runs the box
        // modally and only returns once the handler has answered it.
        AllaFinestraModale<QFileDialog>(this, [file, filtro, filtri](QFileDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Nome del file di stampa"));
            // The offered filters are copied before any choice, so the caller can compare the list
            // even when the box is cancelled.
            if (filtri)
                *filtri = d->nameFilters();
            // filtro 0 rejects the box, leaving the dialog's file and format as they were.
            if (filtro == 0) {
                d->reject();
                return;
            }
            // filtro counts from 1: with three entries, 3 picks the last one, at index 2.
            d->selectNameFilter(d->nameFilters().at(filtro - 1));
            d->selectFile(file);
            // The name as typed: selectFile leaves a focused name field alone.
            if (auto *nome = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                nome->setText(QFileInfo(file).fileName());
            static_cast<QDialog *>(d)->accept(); // QFileDialog checks the name first
        });
    }

private slots:
    // Runs once per run: Prepara wires the module and the table into the program and returns its
    // settings store; gsFileIni puts the program's ini file into the temporary folder, so whatever
    // the code saves lands there.
    void initTestCase()
    {
        m_menu = SupportoScelta::Prepara(this, m_modulo, m_sistema);
        gsFileIni = m_dir.filePath(QStringLiteral("nordawin.ini"));
    }
    // Lets the dialog go at the end of the run, after the last cleanup.
    void cleanupTestCase() { SupportoScelta::Chiudi(m_f); }
    void init()
    {
        // Cleared first, so Testi and dialoghi only see boxes raised by the coming test.
        RegistroDialoghi::istanza().azzera();
        m_sistema = SistemaTabella();
        // Four printers in this order: grid rows 0 Ufficio, 1 Uff1, 2 Uff, 3 Etichette; tests pick
        // rows by these positions. The third value is what the paper list marks as current: 9 for
        // Ufficio, 8 for Uff.
        m_sistema.stampanti = {{QStringLiteral("Ufficio"), QStringLiteral("ipp://server/ufficio"), 9},
                               {QStringLiteral("Uff1"), QStringLiteral("ipp://server/uff1"), 9},
                               {QStringLiteral("Uff"), QStringLiteral("ipp://server/uff"), 8},
                               {QStringLiteral("Etichette"), QStringLiteral("ipp://server/etichette"), 0}};
        // One port entry per printer, in the same order, so the port grid starts with the same
        // four rows as the printer grid.
        for (const Stampante &s : m_sistema.stampanti)
            m_sistema.porte.append({s.DeviceName, QStringLiteral("CUPS,") + s.Port + QStringLiteral(",15,45")});
        // Ufficio is the system's default printer, as the tests on "Stampante predefinita" expect.
        m_sistema.device = QStringLiteral("Ufficio,CUPS,ipp://server/ufficio");
        // Tray codes 7, 1 and 261; cassettiECarte asks for tray 3, which none of them matches, to
        // see it dropped.
        const QList<SistemaStampanti::Voce> cassetti{{7, QStringLiteral("Auto")},
                                                     {1, QStringLiteral("Superiore")},
                                                     {261, QStringLiteral("Cassetto grande da 24 car")}};
        // Only the three office printers get trays and papers; Etichette gets neither, so choosing
        // it leaves both lists with the default entry alone.
        for (const char *nome : {"ufficio", "uff1", "uff"})
            m_sistema.cassetti.insert(QString::fromLatin1(nome), cassetti);
        const QList<SistemaStampanti::Voce> carte{{9, QStringLiteral("A4")}, {8, QStringLiteral("A3")},
                                                  {1, QStringLiteral("Letter")}};
        for (const char *nome : {"ufficio", "uff1", "uff"})
            m_sistema.carte.insert(QString::fromLatin1(nome), carte);
        // No printer barred from trays, until stampantiNoCassetti sets the list.
        m_menu->imposta(QStringLiteral("Personal.Tutti.§StampantiNoCassetti"), QString());
        // PDF and e-mail off, so their boxes stay hidden unless a test turns them on.
        for (const char *nome : {"UsaPdfCreator", "UsaPdf995", "StampeEmail"})
            m_menu->imposta(QString::fromLatin1(nome), QStringLiteral("N"));
        // Globals the dialog reads: printer changed, session pattern and number, a print running,
        // the video scale and the e-mail lookup hook. All return to their neutral values, and
        // AzzeraPrinter resets the current printer too.
        gbStampanteCambiata = 0;
        gsModSessioneStampante.clear();
        glNumSessione = 0;
        giStampaAttiva = 0;
        gdRisVidSta = 0;
        gfCercaEmailCliente = nullptr;
        AzzeraPrinter();
        // A fresh set of options for the list print named "ListaDocumenti", replacing whatever the
        // previous test wrote into it.
        m_opzioni = OpzioniStampa(QStringLiteral("ListaDocumenti"));
    }
    // Dropping the dialog here lets the next test load a new one through Apri.
    void cleanup() { m_f.reset(); }

    void aperturaDuranteUnaStampa()
    {
        // A print marked as running makes VisDecodOk refuse to open the dialog.
        giStampaAttiva = 1;
        m_opzioni.oiStaVid = OpzioniStampa::SuVideo;
        // Loaded by hand, not through Apri, so the refusal of VisDecodOk can be checked directly.
        FrmSceltaStam f;
        f.Carica();
        f.setOgOpzSta(&m_opzioni);
        QVERIFY(!f.VisDecodOk());
        QCOMPARE(Testi(), QStringList{QStringLiteral(
                              "C'è una stampa in esecuzione. Non è possibile variare i parametri di stampa")});
        QCOMPARE(RegistroDialoghi::istanza().dialoghi().value(0).tipo, QStringLiteral("sistema"));
        // The refusal leaves the options as they were: the video target stays chosen.
        QCOMPARE(m_opzioni.oiStaVid, int(OpzioniStampa::SuVideo));
        QVERIFY(!f.isVisible());
    }

    // Targets by index: 0 printer, 1 video, 2 file, 3 fixed length; esclusa is the barred one, -1
    // for none. The last row bars the target already chosen: its button is disabled yet still
    // checked.
    void destinazioni_data()
    {
        QTest::addColumn<int>("destinazione");
        QTest::addColumn<int>("esclusa");
        QTest::newRow("stampante") << 0 << 3;
        QTest::newRow("video") << 1 << 3;
        QTest::newRow("file") << 2 << -1;
        QTest::newRow("fissa, esclusa ma già scelta") << 3 << 3;
    }
    void destinazioni()
    {
        QFETCH(int, destinazione);
        QFETCH(int, esclusa);
        m_opzioni.oiStaVid = destinazione;
        if (esclusa >= 0)
            m_opzioni.setObStaSuEsclusa(esclusa, true);
        FrmSceltaStam &f = Apri(m_opzioni);
        // For each of the four targets: enabled unless barred, checked only if current, and only
        // the current target's frame enabled.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(f.OptStampaSu[i]->isEnabled(), i != esclusa);
            QCOMPARE(f.OptStampaSu[i]->isChecked(), i == destinazione);
            QCOMPARE(f.FraOpz[i]->isEnabled(), i == destinazione);
        }
        QVERIFY(f.FraOpz[destinazione]->isVisibleTo(&f));
        // Another target chosen: its frame in front, the options at once.
        const int altra = destinazione == 1 ? 0 : 1;
        f.OptStampaSu[altra]->click();
        QCOMPARE(m_opzioni.oiStaVid, altra);
        QVERIFY(f.FraOpz[altra]->isVisibleTo(&f) && f.FraOpz[altra]->isEnabled());
        QVERIFY(!f.FraOpz[destinazione]->isEnabled());
        // SceltaVideo is expected true whenever the video was either the starting or the new
        // target: starting on video and moving to the printer still gives true.
        QCOMPARE(m_opzioni.SceltaVideo(), altra == 1 || destinazione == 1);
        // The status line is rebuilt at once from the options and the current printer.
        QCOMPARE(f.LabStaAttuale->text(), m_opzioni.DescrStampa(Printer()));
    }

    // campo 10 is the printer frame's From field and 30 the video frame's; each To field is campo
    // + 10. PaginaDa starts at 2 and PaginaA at 0; erroreDa says whether the From field ends up
    // coloured in error, rifiuto the refusal shown on closing.
    void intervalloPagine_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("attesoDa");
        QTest::addColumn<int>("attesoA");
        QTest::addColumn<bool>("erroreDa");
        QTest::addColumn<QString>("rifiuto");
        const QString maggiore = QStringLiteral("Selezione Pagina Da maggiore di Pagina A");
        // To left empty stays 0, so From 5 exceeds it and closing is refused.
        QTest::newRow("da 5, a vuoto") << 10 << "5" << "" << 5 << 0 << false << maggiore;
        // Both empty: 0 and 0, every page, and closing goes through.
        QTest::newRow("entrambi vuoti") << 10 << "" << "" << 0 << 0 << false << "";
        QTest::newRow("da 3 a 7") << 10 << "3" << "7" << 3 << 7 << false << "";
        QTest::newRow("nel riquadro video") << 30 << "2" << "9" << 2 << 9 << false << "";
        // The video frame's fields follow the same check: From 8 over To 4 refuses closing.
        QTest::newRow("da 8 a 4 nel video") << 30 << "8" << "4" << 8 << 4 << false << maggiore;
        // Beyond what a page number holds: refused, the last valid one stays.
        QTest::newRow("oltre 32767") << 10 << "40000" << "6" << 2 << 6 << true << "";
        QTest::newRow("negativo") << 10 << "-3" << "6" << 2 << 6 << true << "";
        // 32767 itself is accepted in both fields; the bound is inclusive.
        QTest::newRow("32767") << 10 << "32767" << "32767" << 32767 << 32767 << false << "";
        // Text that is no page number is refused as well, not taken for 0
        // (every page) while the box still shows it.
        QTest::newRow("lettere") << 10 << "abc" << "6" << 2 << 6 << true << "";
        QTest::newRow("intervallo scritto") << 10 << "3-1" << "6" << 2 << 6 << true << "";
        QTest::newRow("segno in fondo") << 30 << "1-" << "6" << 2 << 6 << true << "";
        QTest::newRow("esponente") << 10 << "1e3" << "6" << 2 << 6 << true << "";
        // Spaces alone read as empty, that is 0, without the error colour, unlike letters.
        QTest::newRow("solo spazi") << 10 << "  " << "6" << 0 << 6 << false << "";
    }
    void intervalloPagine()
    {
        QFETCH(int, campo);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(bool, erroreDa);
        QFETCH(QString, rifiuto);
        // The edited field's frame is that of the current target: 10 belongs to the printer, 30 to
        // the video.
        m_opzioni.oiStaVid = campo == 10 ? 0 : 1;
        // The starting PaginaDa; every refused input in the data keeps this 2.
        m_opzioni.setOvOpzione(QStringLiteral("PaginaDa"), 12, 2);
        FrmSceltaStam &f = Apri(m_opzioni);
        QCOMPARE(f.txt(10)->text(), QStringLiteral("2"));
        QCOMPARE(f.txt(20)->text(), QString()); // 0 shows empty
        QVERIFY(Mostra());
        // From is written and left for To, then To is written and left for From, so each value is
        // taken on its focus-out.
        Scrivi(f.txt(campo), da, f.txt(campo + 10));
        Scrivi(f.txt(campo + 10), a, f.txt(campo));
        QTEST(m_opzioni.OpzioneIntera(QStringLiteral("PaginaDa")), "attesoDa");
        QTEST(m_opzioni.OpzioneIntera(QStringLiteral("PaginaA")), "attesoA");
        // The twin field of the other frame shows the same, colour included.
        const int gemello = campo == 10 ? 30 : 10;
        QCOMPARE(f.txt(gemello)->text(), f.txt(campo)->text());
        QCOMPARE(f.txt(gemello + 10)->text(), f.txt(campo + 10)->text());
        QCOMPARE(ColoriVb::inErrore(f.txt(campo)), erroreDa);
        QCOMPARE(ColoriVb::inErrore(f.txt(gemello)), erroreDa);
        QVERIFY(!ColoriVb::inErrore(f.txt(campo + 10)));
        // Accepted: no box, the dialog hidden and unloaded. Refused: exactly one box with the
        // data's text, and the dialog stays shown.
        f.ComChiudi->click();
        if (rifiuto.isEmpty()) {
            QVERIFY(Testi().isEmpty());
            QVERIFY(!f.isVisible());
            QVERIFY(!f.Caricato());
        } else {
            QCOMPARE(Testi(), QStringList{rifiuto});
            QVERIFY(f.isVisible());
        }
    }

    // Closed by its close box, the dialog keeps what the box being typed in
    // holds, as leaving the box does, and checks it: closing moves no
    // focus, and the page typed was lost (every page printed).
    void chiusoMentreSiScrive_data()
    {
        QTest::addColumn<int>("destinazione");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("rifiuto");
        QTest::addColumn<QString>("opzione");
        // Field names follow the txt_N pattern; the last row edits the fixed-length row count,
        // whose value is read from oiFisRighe because opzione is empty.
        QTest::newRow("pagina a") << 0 << "txt_20" << "3" << "" << "PaginaA";
        QTest::newRow("pagina da oltre la a") << 0 << "txt_10" << "9" << "Selezione Pagina Da maggiore di Pagina A"
                                               << "PaginaDa";
        QTest::newRow("pagina a nel video") << 1 << "txt_40" << "3" << "" << "PaginaA";
        QTest::newRow("righe della lunghezza fissa") << 3 << "TxtFisRighe" << "66" << "" << "";
    }
    void chiusoMentreSiScrive()
    {
        QFETCH(int, destinazione);
        QFETCH(QString, campo);
        QFETCH(QString, testo);
        QFETCH(QString, rifiuto);
        m_opzioni.oiStaVid = destinazione;
        // A fixed-length file name is set so that closing on target 3 is not refused for lacking
        // one, as fileSenzaNome shows it would be.
        m_opzioni.osFisFileName = m_dir.filePath(QStringLiteral("fisso.txt"));
        // PaginaA 5: the first row replaces it with 3, the second types From 9, which exceeds it.
        m_opzioni.setOvOpzione(QStringLiteral("PaginaA"), 12, 5);
        FrmSceltaStam &f = Apri(m_opzioni);
        QVERIFY(Mostra());
        auto *casella = f.findChild<QLineEdit *>(campo);
        QVERIFY(casella);
        casella->setFocus(Qt::TabFocusReason);
        // The focus change needs events processed before the keys are typed, hence the wait.
        QTRY_VERIFY(casella->hasFocus());
        casella->clear();
        QTest::keyClicks(casella, testo);
        // Closed while the field still holds the focus: no focus-out precedes the close.
        f.close();
        QCOMPARE(Testi(), rifiuto.isEmpty() ? QStringList() : QStringList{rifiuto});
        QCOMPARE(f.isVisible(), !rifiuto.isEmpty());
        QFETCH(QString, opzione);
        // The typed number reaches the options even when closing is refused: "9" leaves PaginaDa
        // at 9 with the dialog still open.
        QCOMPARE(opzione.isEmpty() ? int(m_opzioni.oiFisRighe) : m_opzioni.OpzioneIntera(opzione), testo.toInt());
    }

    // The two targets that write to a file, so closing needs a file name.
    void fileSenzaNome_data()
    {
        QTest::addColumn<int>("destinazione");
        QTest::newRow("file") << 2;
        QTest::newRow("fissa") << 3;
    }
    void fileSenzaNome()
    {
        QFETCH(int, destinazione);
        m_opzioni.oiStaVid = destinazione;
        FrmSceltaStam &f = Apri(m_opzioni);
        QVERIFY(Mostra());
        f.close();
        // With no file name, closing is refused once with this message and the dialog stays shown.
        QCOMPARE(Testi(), QStringList{QStringLiteral("In caso di stampa su file è obbligatorio specificare il nome file.")});
        QVERIFY(f.isVisible());
        // Moving to the printer target removes the need for a name, so the next close goes through
        // without a second box.
        f.OptStampaSu[0]->click();
        f.close();
        QVERIFY(!f.isVisible());
        QCOMPARE(Testi().size(), 1);
        // Unloaded: the options are let go; the next load finds the same dialog.
        QVERIFY(!f.ogOpzSta);
        // Loading the same object again works after it was unloaded.
        f.Carica();
        QVERIFY(f.Caricato());
    }

    void escEInvio()
    {
        FrmSceltaStam &f = Apri(m_opzioni);
        QVERIFY(Mostra());
        f.txt(10)->setFocus();
        // Escape does not close the dialog.
        QTest::keyClick(f.txt(10), Qt::Key_Escape);
        QVERIFY(f.isVisible());
        // Enter moves the focus on, From to To; Shift+Enter moves it back.
        QTest::keyClick(f.txt(10), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.txt(20));
        QTest::keyClick(f.txt(20), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), f.txt(10));
        // From the printer grid too: Enter moves on, it chooses nothing.
        f.GriPri->setFocus();
        // Row 2 is Uff; focus in the grid and a cell selected, but nothing chosen yet.
        f.GriPri->setCurrentCell(2, 1);
        QTest::keyClick(f.GriPri, Qt::Key_Return);
        // Enter from the printer grid moves to the tray list and leaves the printer unchosen.
        QCOMPARE(QApplication::focusWidget(), f.cboCassetti);
        QCOMPARE(m_opzioni.osNomeStampante, QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), f.GriPri);
        // Ctrl+Enter in the grid chooses the row's printer.
        QTest::keyClick(f.GriPri, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(m_opzioni.osNomeStampante, QStringLiteral("Uff"));
        QCOMPARE(QApplication::focusWidget(), f.GriPri);
    }

    // A panel laid over the dialog, opened with its button, takes the focus,
    // and Tab, Shift+Tab, Enter and Shift+Enter keep it among its controls:
    // none of those it covers gets a key unseen.
    void fuocoNelPannello_data()
    {
        // The button that opens the panel and the panel's object name; the save and delete buttons
        // both open PicSalPar.
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("pannello");
        QTest::newRow("parametri pdf ed email") << QStringLiteral("ComParIniPE") << QStringLiteral("PicPdfEmail");
        QTest::newRow("salva opzioni") << QStringLiteral("ComSalOpz") << QStringLiteral("PicSalPar");
        QTest::newRow("cancella opzioni") << QStringLiteral("ComCancOpz") << QStringLiteral("PicSalPar");
    }
    void fuocoNelPannello()
    {
        QFETCH(QString, pulsante);
        QFETCH(QString, pannello);
        // Both switches on, so the button that opens the PDF and e-mail panel exists and is
        // enabled.
        m_menu->imposta(QStringLiteral("UsaPdfCreator"), QStringLiteral("S"));
        m_menu->imposta(QStringLiteral("StampeEmail"), QStringLiteral("S"));
        // The e-mail module's area, for this test alone.
        const auto area = gfAreaPdfEmail;
        const auto dati = gfDatiEmail;
        // On leaving, even through a failed check, the dialog is reset first, then the two globals
        // are restored and the lookup hook cleared.
        const auto ripristina = qScopeGuard([&] {
            m_f.reset();
            gfAreaPdfEmail = area;
            gfDatiEmail = dati;
            gfCercaEmailCliente = nullptr;
        });
        // Sets up the e-mail area used by this test alone; the guard above undoes it.
        RegistraServizioEmail();
        FrmSceltaStam &f = Apri(m_opzioni);
        QVERIFY(Mostra());
        auto *apri = f.findChild<QPushButton *>(pulsante);
        QVERIFY(apri && apri->isEnabled());
        // A real mouse click, so the panel is opened as the operator opens it.
        QTest::mouseClick(apri, Qt::LeftButton);
        auto *p = f.findChild<QWidget *>(pannello);
        QVERIFY(p && p->isVisible());
        // True only if some widget holds the focus and it lies inside the panel.
        const auto nelPannello = [p] { return QApplication::focusWidget() && p->isAncestorOf(QApplication::focusWidget()); };
        QVERIFY2(nelPannello(), qPrintable(QApplication::focusWidget()->objectName()));
        const QList<QPair<int, Qt::KeyboardModifiers>> tasti{{Qt::Key_Tab, Qt::NoModifier},
                                                             {Qt::Key_Backtab, Qt::ShiftModifier},
                                                             {Qt::Key_Return, Qt::NoModifier},
                                                             {Qt::Key_Return, Qt::ShiftModifier}};
        for (const auto &[tasto, maiusc] : tasti) {
            // Eighty presses of each key, checking after every one that the panel is still shown
            // and still holds the focus.
            for (int volta = 0; volta < 80; ++volta) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(tasto), maiusc);
                QVERIFY2(p->isVisible(), qPrintable(QStringLiteral("tasto %1, volta %2").arg(tasto).arg(volta)));
                QVERIFY2(nelPannello(), qPrintable(QStringLiteral("tasto %1, volta %2: %3")
                                                       .arg(tasto)
                                                       .arg(volta)
                                                       .arg(QApplication::focusWidget()->objectName())));
            }
        }
        // Nor do the Alt keys of the controls it covers reach them: "&File",
        // "Ta&bulatore", "&Punto e virgola", "' S&ingolo apice" changed the
        // target, the separator and the qualifier out of sight.
        const OpzioniStampa prima = m_opzioni;
        for (const Qt::Key tasto : {Qt::Key_F, Qt::Key_B, Qt::Key_P, Qt::Key_I}) {
            QTest::keyClick(QApplication::focusWidget(), tasto, Qt::AltModifier);
            QTest::qWait(200); // a button's shortcut clicks it after a moment
            QVERIFY(p->isVisible());
            QVERIFY2(nelPannello(), qPrintable(QApplication::focusWidget()->objectName()));
        }
        QCOMPARE(m_opzioni.oiStaVid, prima.oiStaVid);
        QCOMPARE(m_opzioni.osSepCampi, prima.osSepCampi);
        QCOMPARE(m_opzioni.osDelimStr, prima.osDelimStr);
        // Once the panel is gone, they do again.
        p->hide();
        QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(m_opzioni.oiStaVid, int(OpzioniStampa::SuFile));
    }

    void doppioClicSulRiquadro()
    {
        FrmSceltaStam &f = Apri(m_opzioni);
        QVERIFY(Mostra());
        // A double click on Fra[1] leaves the extended mode off, one on Fra[0] turns it on.
        QTest::mouseDClick(f.Fra[1], Qt::LeftButton);
        QVERIFY(!m_opzioni.ModoEsteso());
        QTest::mouseDClick(f.Fra[0], Qt::LeftButton);
        QVERIFY(m_opzioni.ModoEsteso());
    }

    void cercaIndirizzoEmail()
    {
        // What the lookup hook received on each call, kept in order.
        struct Chiamata
        {
            int indice, tasto, maiusc;
            QString tipo;
            bool nonScrivere;
        };
        QList<Chiamata> chiamate;
        // Records every call and answers with a fixed address; the last argument is ignored.
        gfCercaEmailCliente = [&chiamate](QWidget *, int indice, int tasto, int maiusc, const QString &tipo,
                                          bool nonScrivere, int &) {
            chiamate.append({indice, tasto, maiusc, tipo, nonScrivere});
            return QVariant(QStringLiteral("cliente@example.com"));
        };
        FrmSceltaStam &f = Apri(m_opzioni);
        // The e-mail area's field, handed to the dialog's array.
        auto *pannello = new QWidget;
        auto *indirizzo = new QLineEdit(pannello);
        indirizzo->setObjectName(QStringLiteral("txt_1520"));
        // The panel is laid over the dialog and the field linked into the dialog's field array;
        // named txt_1520, it reports index 1520 to the hook.
        f.PosaPannello(pannello);
        f.CollegaTxt(indirizzo);
        pannello->show();
        QVERIFY(Mostra());
        indirizzo->setFocus();
        // F2 and F5 in the address field call the hook; Shift+F2, F6, and F2 in the page field do
        // not, so exactly two calls are recorded.
        QTest::keyClick(indirizzo, Qt::Key_F2);
        QTest::keyClick(indirizzo, Qt::Key_F5);
        QTest::keyClick(indirizzo, Qt::Key_F2, Qt::ShiftModifier);
        QTest::keyClick(indirizzo, Qt::Key_F6);
        QTest::keyClick(f.txt(10), Qt::Key_F2);
        QCOMPARE(chiamate.size(), 2);
        QCOMPARE(chiamate[0].indice, 1520);
        QCOMPARE(chiamate[0].tasto, 113);
        QCOMPARE(chiamate[1].tasto, 116);
        QCOMPARE(chiamate[0].tipo, QStringLiteral("x1"));
        QVERIFY(!chiamate[0].nonScrivere);
        // The "..." button: the field takes the focus, then F2.
        f.txt(10)->setFocus();
        // The "..." button of field 1520 gives the focus to that field and then calls the hook as
        // an unshifted F2 would.
        f.ComHlp_Click(1520);
        QCOMPARE(chiamate.size(), 3);
        QCOMPARE(chiamate[2].tasto, 113);
        QCOMPARE(chiamate[2].maiusc, 0);
        QCOMPARE(QApplication::focusWidget(), indirizzo);
    }

    void caselleNumeroPagine()
    {
        // The box follows the options being edited, not those of the print
        // before.
        OpzioniStampa senzaNumeri;
        // Page numbers off in a separate set of options, loaded first.
        senzaNumeri.setOvOpzione(QStringLiteral("MostraNumPag"), 12, false);
        FrmSceltaStam f;
        f.Carica();
        f.setOgOpzSta(&senzaNumeri);
        QVERIFY(f.VisDecodOk());
        QVERIFY(!f.CheNumPag->isChecked());
        f.show();
        // Closing unloads the dialog, so the next Carica reads the new options.
        f.close();
        QVERIFY(!f.Caricato());
        f.Carica();
        f.setOgOpzSta(&m_opzioni);
        QVERIFY(f.VisDecodOk());
        // m_opzioni has no MostraNumPag set, and the box comes up ticked for it.
        QVERIFY(f.CheNumPag->isChecked());
        // The earlier options are left as they were: no value leaks from one load to the next.
        QVERIFY(!senzaNumeri.OpzioneAttiva(QStringLiteral("MostraNumPag"), true));
        // Each click writes to the options bound now, m_opzioni, at once.
        f.CheNumPag->click();
        QVERIFY(!m_opzioni.OpzioneAttiva(QStringLiteral("MostraNumPag"), true));
        f.CheForzaVert->click();
        QVERIFY(m_opzioni.obForzaVert);
    }

    // valore is the setting, normalizzato its expected form wrapped in commas, esclusi names whose
    // tray list shows only the default entry, richiesti names with the full list. "Uff1,Uff2"
    // becomes ",Uff1,Uff2,", so Uff and Ufficio stay allowed; names match in any case ("uff2",
    // "UFF1"); "TUTTE" bars every printer and an empty value none.
    void stampantiNoCassetti_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("normalizzato");
        QTest::addColumn<QStringList>("esclusi");
        QTest::addColumn<QStringList>("richiesti");
        QTest::newRow("senza virgole") << "Uff1,Uff2" << ",Uff1,Uff2," << QStringList{"Uff1", "uff2"}
                                       << QStringList{"Uff", "Ufficio"};
        QTest::newRow("già tra virgole") << ",Uff1," << ",Uff1," << QStringList{"UFF1"} << QStringList{"Uff"};
        QTest::newRow("virgola finale") << "Uff1," << ",Uff1," << QStringList{"Uff1"} << QStringList{"Uff"};
        QTest::newRow("tutte in maiuscolo") << "TUTTE" << "TUTTE" << QStringList{"Uff", "Ufficio"} << QStringList{};
        QTest::newRow("vuoto") << "" << "" << QStringList{} << QStringList{"Uff1", "Ufficio"};
    }
    void stampantiNoCassetti()
    {
        QFETCH(QString, valore);
        QFETCH(QStringList, esclusi);
        QFETCH(QStringList, richiesti);
        QTEST(NormalizzaStampantiNoCassetti(valore), "normalizzato");
        m_menu->imposta(QStringLiteral("Personal.Tutti.§StampantiNoCassetti"), valore);
        // Tray 7 is preset; a barred printer must clear it to 0.
        m_opzioni.setOvOpzione(QStringLiteral("NumCassetto"), 12, 7);
        FrmSceltaStam &f = Apri(m_opzioni);
        for (const QString &nome : esclusi) {
            m_opzioni.osNomeStampante = nome;
            f.ImpostaCboCassetti();
            // A barred printer lists only the default entry and its tray option drops to 0.
            QCOMPARE(SupportoScelta::Voci(f.cboCassetti), QStringList{kVoceNessunaImpostazione});
            QCOMPARE(m_opzioni.OpzioneIntera(QStringLiteral("NumCassetto")), 0);
        }
        for (const QString &nome : richiesti) {
            m_opzioni.osNomeStampante = nome;
            // Set again before each allowed printer, since a barred one earlier cleared it.
            m_opzioni.setOvOpzione(QStringLiteral("NumCassetto"), 12, 7);
            f.ImpostaCboCassetti();
            // An allowed printer lists the default entry plus its three trays, and tray 7 stays.
            QCOMPARE(f.cboCassetti->count(), 4);
            QCOMPARE(m_opzioni.OpzioneIntera(QStringLiteral("NumCassetto")), 7);
        }
    }

    void cassettiECarte()
    {
        // Tray 3 matches none of the printer's trays, so the default entry is selected and the
        // option cleared to 0.
        m_opzioni.setOvOpzione(QStringLiteral("NumCassetto"), 12, 3); // no tray of the printer
        m_opzioni.setOvOpzione(QStringLiteral("NumTipoCarta"), 12, 8);
        FrmSceltaStam &f = Apri(m_opzioni);
        // The current printer (the default, Ufficio) and its current paper.
        QCOMPARE(SupportoScelta::Voci(f.cboCassetti), (QStringList{kVoceNessunaImpostazione, QStringLiteral("     7 - Auto"),
                                                   QStringLiteral("     1 - Superiore"),
                                                   QStringLiteral("   261 - Cassetto grande da 24 car")}));
        QCOMPARE(f.cboCassetti->currentIndex(), 0);
        QCOMPARE(m_opzioni.OpzioneIntera(QStringLiteral("NumCassetto")), 0);
        QCOMPARE(SupportoScelta::Voci(f.cboTipoCarta), (QStringList{kVoceNessunaImpostazione, QStringLiteral("9 - A4 (ATTUALE)"),
                                                    QStringLiteral("8 - A3"), QStringLiteral("1 - Letter")}));
        // Paper 8 is among the printer's papers, so it is kept and selected.
        QCOMPARE(f.cboTipoCarta->currentText(), QStringLiteral("8 - A3"));
        // Index i picks the i-th tray after the default entry: index 1 gives tray 7.
        f.cboCassetti->setCurrentIndex(1);
        QCOMPARE(m_opzioni.OpzioneIntera(QStringLiteral("NumCassetto")), 7);
        f.cboTipoCarta->setCurrentIndex(1);
        QCOMPARE(m_opzioni.OpzioneIntera(QStringLiteral("NumTipoCarta")), 9);
        // The status line follows both lists at once.
        QVERIFY(f.LabStaAttuale->text().contains(QStringLiteral("Cassetto 7")));
        QVERIFY(f.LabStaAttuale->text().contains(QStringLiteral("Carta 9")));
        f.cboCassetti->setCurrentIndex(0);
        QCOMPARE(m_opzioni.OpzioneIntera(QStringLiteral("NumCassetto")), 0);

        // Another printer chosen: tray and paper start again from none; a
        // printer whose driver gives none lists only the default entry.
        f.GriPri->setCurrentCell(2, 1);
        f.GriPri_Click();
        QCOMPARE(m_opzioni.osNomeStampante, QStringLiteral("Uff"));
        QCOMPARE(m_opzioni.osNomePorta, QStringLiteral("ipp://server/uff"));
        QCOMPARE(m_opzioni.OpzioneIntera(QStringLiteral("NumTipoCarta")), 0);
        QCOMPARE(f.cboTipoCarta->itemText(2), QStringLiteral("8 - A3 (ATTUALE)"));
        // Row 3 is Etichette, which has no trays or papers.
        f.GriPri->setCurrentCell(3, 1);
        f.GriPri_Click();
        QCOMPARE(SupportoScelta::Voci(f.cboCassetti), QStringList{kVoceNessunaImpostazione});
        QCOMPARE(SupportoScelta::Voci(f.cboTipoCarta), QStringList{kVoceNessunaImpostazione});
        // Neither change of printer raised a box.
        QVERIFY(Testi().isEmpty());
    }

    void grigliaEStampanteNonDisponibile()
    {
        // A printer of the profile that the collection does not hold.
        m_sistema.porte.append({QStringLiteral("Sparita"), QStringLiteral("CUPS,ipp://server/sparita,15,45")});
        // Uff1 is the printer in use, so the refusal below can name it.
        m_opzioni.osNomeStampante = QStringLiteral("Uff1");
        m_opzioni.setOvOpzione(QStringLiteral("NumCassetto"), 12, 7);
        FrmSceltaStam &f = Apri(m_opzioni);
        // The grid lists the four printers plus the port entry without a printer, Sparita, last at
        // row 4; the port grid lists only the four of the collection.
        QCOMPARE(f.labTotStamp->text(), QStringLiteral("5"));
        QCOMPARE(f.GriPri->rowCount(), 5);
        QCOMPARE(f.GriPri->horizontalHeaderItem(0)->text(), QStringLiteral("N."));
        QCOMPARE(f.GriPri->horizontalHeaderItem(1)->text(), QStringLiteral("Nome"));
        QCOMPARE(f.GriPri->horizontalHeaderItem(2)->text(), QStringLiteral("Porta"));
        QCOMPARE(f.GriPri->item(4, 1)->text(), QStringLiteral("Sparita"));
        QCOMPARE(f.GriPorte->rowCount(), 4);
        // The port grid's first column numbers its rows from 0.
        QCOMPARE(f.GriPorte->item(3, 0)->text(), QStringLiteral("3"));
        f.GriPri->setCurrentCell(4, 1);
        // Choosing Sparita is refused: one box, Uff1 stays and its tray is cleared to 0.
        f.GriPri_Click();
        QCOMPARE(Testi(), QStringList{QStringLiteral("Impossibile impostare la stampante predefinita\r\nLa stampa verrà fatta su "
                                                     "Uff1\r\nper stampare su Sparita uscire dal programma e rientrare")});
        QCOMPARE(m_opzioni.osNomeStampante, QStringLiteral("Uff1"));
        QCOMPARE(m_opzioni.OpzioneIntera(QStringLiteral("NumCassetto")), 0);
    }

    // A printer of the grid that the collection no longer holds: the
    // previous printer stays with tray and paper cleared, and the lists and
    // the status line show that, not the tray and paper chosen before.
    void stampanteRifiutataSenzaCassettoECarta_data()
    {
        // Tray and paper preset before opening; 0 means none.
        QTest::addColumn<int>("cassetto");
        QTest::addColumn<int>("carta");
        QTest::newRow("cassetto scelto") << 7 << 0;
        QTest::newRow("carta scelta") << 0 << 8;
        QTest::newRow("cassetto e carta") << 261 << 1;
    }
    void stampanteRifiutataSenzaCassettoECarta()
    {
        QFETCH(int, cassetto);
        QFETCH(int, carta);
        m_sistema.porte.append({QStringLiteral("Sparita"), QStringLiteral("CUPS,ipp://server/sparita,15,45")});
        m_opzioni.osNomeStampante = QStringLiteral("Uff1");
        m_opzioni.setOvOpzione(QStringLiteral("NumCassetto"), 12, cassetto);
        m_opzioni.setOvOpzione(QStringLiteral("NumTipoCarta"), 12, carta);
        FrmSceltaStam &f = Apri(m_opzioni);
        // A non-zero preset shows as an entry after the default one.
        QCOMPARE(f.cboCassetti->currentIndex() > 0, cassetto != 0);
        QCOMPARE(f.cboTipoCarta->currentIndex() > 0, carta != 0);
        f.GriPri->setCurrentCell(4, 1);
        // Row 4 is Sparita, the port entry with no printer.
        f.GriPri_Click();
        QCOMPARE(Testi().size(), 1);
        QCOMPARE(m_opzioni.osNomeStampante, QStringLiteral("Uff1"));
        QCOMPARE(m_opzioni.OpzioneIntera(QStringLiteral("NumCassetto")), 0);
        QCOMPARE(m_opzioni.OpzioneIntera(QStringLiteral("NumTipoCarta")), 0);
        QCOMPARE(f.cboCassetti->currentIndex(), 0);
        QCOMPARE(f.cboTipoCarta->currentIndex(), 0);
        // The tray list is still Uff1's: the default entry and three trays.
        QCOMPARE(f.cboCassetti->count(), 4);
        QCOMPARE(f.LabStaAttuale->text(), m_opzioni.DescrStampa(Printer()));
    }

    void nessunaStampante()
    {
        // No printers, no ports and no default.
        m_sistema.stampanti.clear();
        m_sistema.porte.clear();
        m_sistema.device.clear();
        FrmSceltaStam &f = Apri(m_opzioni);
        QCOMPARE(f.GriPri->rowCount(), 0);
        QCOMPARE(f.GriPorte->rowCount(), 0);
        // The grid keeps its three columns with no rows, and the total shows empty rather than 0.
        QCOMPARE(f.GriPri->columnCount(), 3);
        QCOMPARE(f.labTotStamp->text(), QString());
        QCOMPARE(SupportoScelta::Voci(f.cboCassetti), QStringList{kVoceNessunaImpostazione});
        // Clicking the empty port grid leaves the fixed-length file name empty.
        f.GriPorte_Click();
        QCOMPARE(m_opzioni.osFisFileName, QString());
    }

    void stampantePredefinita()
    {
        m_opzioni.osNomeStampante = QStringLiteral("Uff1");
        m_opzioni.setOvOpzione(QStringLiteral("NumCassetto"), 12, 7);
        FrmSceltaStam &f = Apri(m_opzioni);
        // Video and file targets: nothing changes.
        f.OptStampaSu[1]->click();
        f.ComUsaDef->click();
        QCOMPARE(m_opzioni.osNomeStampante, QStringLiteral("Uff1"));
        // On the printer target the name is emptied, the port becomes Ufficio's and the tray goes
        // back to 0.
        f.OptStampaSu[0]->click();
        f.ComUsaDef->click();
        QCOMPARE(m_opzioni.osNomeStampante, QString());
        QCOMPARE(m_opzioni.osNomePorta, QStringLiteral("ipp://server/ufficio"));
        QCOMPARE(m_opzioni.OpzioneIntera(QStringLiteral("NumCassetto")), 0);
        QVERIFY(f.LabStaAttuale->text().startsWith(QStringLiteral("Stampante: Ufficio")));

        // The fixed-length target takes the default's queue name.
        f.OptStampaSu[3]->click();
        // Here the default's name goes into the fixed-length file name, with obFisStampante set.
        f.ComUsaDef->click();
        QCOMPARE(m_opzioni.osFisFileName, QStringLiteral("Ufficio"));
        QVERIFY(m_opzioni.obFisStampante);
        QCOMPARE(f.LabFileStampaFis->text(), QStringLiteral("Ufficio"));
        // And a row of the port grid, by its position in the collection.
        f.GriPorte->setCurrentCell(1, 2);
        f.GriPorte_Click();
        QCOMPARE(m_opzioni.osFisFileName, QStringLiteral("Uff1"));

        // A default printer the collection lacks.
        m_sistema.device = QStringLiteral("Vecchia,CUPS,ipp://server/vecchia");
        f.ComUsaDef->click();
        // The message names the default missing from the collection, and the file name keeps Uff1.
        QCOMPARE(Testi(), QStringList{QStringLiteral("Nella lista delle stampanti non è disponibile la stampante predefinita "
                                                     "Vecchia\r\nUscire dal programma e rientrare per avere impostato la "
                                                     "stampante predefinita")});
        QCOMPARE(m_opzioni.osFisFileName, QStringLiteral("Uff1"));

        // The default of another terminal session.
        RegistroDialoghi::istanza().azzera();
        // With a session pattern and session number 3 set, the default printer, though present in
        // the collection, is refused as another session's.
        gsModSessioneStampante = QStringLiteral("S%§");
        glNumSessione = 3;
        m_sistema.device = QStringLiteral("Laser S2,CUPS,ipp://server/s2");
        m_sistema.stampanti.append({QStringLiteral("Laser S2"), QStringLiteral("ipp://server/s2"), 9});
        f.OptStampaSu[0]->click();
        // Set by hand after the target change, so the unchanged name after the refusal shows
        // nothing was chosen.
        m_opzioni.osNomeStampante = QStringLiteral("Uff1");
        f.ComUsaDef->click();
        QCOMPARE(Testi(), QStringList{QStringLiteral("La stampante (Laser S2) predefinita appartiene ad un'altra sessione\r\n"
                                                     "Scegliere una stampante o cambiare la stampante predefinita")});
        QCOMPARE(m_opzioni.osNomeStampante, QStringLiteral("Uff1"));
    }

    // A queue added or removed while the dialog is open: a row of the port
    // grid still gives its own printer, and a printer gone is told, not
    // replaced by the one that took its place.
    void righeDellePorteDopoUnCambio_data()
    {
        // tolta is removed from the collection and aggiunta put first, both after the dialog is
        // open; riga is the port grid row clicked, scelta the expected name, messaggio the
        // expected box.
        QTest::addColumn<QString>("tolta");
        QTest::addColumn<QString>("aggiunta");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("scelta");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("nessun cambio") << "" << "" << 2 << "Uff" << "";
        QTest::newRow("tolta una coda prima") << "Ufficio" << "" << 2 << "Uff" << "";
        // A queue put first shifts the collection by one, yet row 1 still gives Uff1, the printer
        // that row showed.
        QTest::newRow("aggiunta una coda prima") << "" << "Nuova" << 1 << "Uff1" << "";
        // The printer of the row is gone: nothing is chosen and the box names it.
        QTest::newRow("tolta la coda scelta") << "Uff" << "" << 2 << ""
                                               << "La stampante Uff non è più disponibile: scegliere un'altra stampante";
        QTest::newRow("tolta l'ultima") << "Etichette" << "" << 3 << ""
                                        << "La stampante Etichette non è più disponibile: scegliere un'altra stampante";
    }
    void righeDellePorteDopoUnCambio()
    {
        QFETCH(QString, tolta);
        QFETCH(QString, aggiunta);
        QFETCH(int, riga);
        QFETCH(QString, messaggio);
        FrmSceltaStam &f = Apri(m_opzioni);
        // An empty tolta matches no printer, so nothing is removed.
        m_sistema.stampanti.removeIf([&tolta](const Stampante &s) { return s.DeviceName == tolta; });
        if (!aggiunta.isEmpty())
            m_sistema.stampanti.prepend({aggiunta, QStringLiteral("ipp://server/nuova"), 9});
        f.GriPorte->setCurrentCell(riga, 1);
        f.GriPorte_Click();
        QTEST(m_opzioni.osFisFileName, "scelta");
        QCOMPARE(Testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
        // The grid shows the printers as they are now.
        if (!messaggio.isEmpty())
            QCOMPARE(f.GriPorte->rowCount(), int(m_sistema.stampanti.size()));
    }

    // The PDF box shows when either PDF switch is on, in any case ("s"); in these rows the e-mail
    // box shows only when its switch and a PDF box are both on.
    void casellePdfEmail_data()
    {
        QTest::addColumn<QString>("creator");
        QTest::addColumn<QString>("pdf995");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("pdfVisibile");
        QTest::addColumn<bool>("emailVisibile");
        QTest::newRow("nessun pdf") << "N" << "" << "S" << false << false;
        QTest::newRow("PdfCreator senza email") << "s" << "N" << "N" << true << false;
        QTest::newRow("Pdf995 con email") << "N" << "S" << "S" << true << true;
    }
    void casellePdfEmail()
    {
        QFETCH(QString, creator);
        QFETCH(QString, pdf995);
        QFETCH(QString, email);
        QFETCH(bool, pdfVisibile);
        QFETCH(bool, emailVisibile);
        m_menu->imposta(QStringLiteral("UsaPdfCreator"), creator);
        m_menu->imposta(QStringLiteral("UsaPdf995"), pdf995);
        m_menu->imposta(QStringLiteral("StampeEmail"), email);
        // Both options on, so what the boxes show after activation comes from them.
        m_opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        m_opzioni.setOvOpzione(QStringLiteral("EmailInvia"), 12, true);
        FrmSceltaStam &f = Apri(m_opzioni);
        // Visibility is set when the dialog opens, before it is shown.
        QCOMPARE(!f.ChePdfAutom->isHidden(), pdfVisibile);
        QCOMPARE(!f.CheInviaEmail->isHidden(), emailVisibile);
        // Activation ticks the boxes from the options only where they show.
        QVERIFY(Mostra());
        // A box is ticked from its option only where it shows; the e-mail box is enabled only with
        // the PDF box shown.
        QCOMPARE(f.ChePdfAutom->isChecked(), pdfVisibile);
        QCOMPARE(f.CheInviaEmail->isChecked(), emailVisibile);
        QCOMPARE(f.CheInviaEmail->isEnabled(), pdfVisibile);
        QVERIFY(!f.mbNoClick());
        // Nothing was written back while activating.
        QVERIFY(m_opzioni.OpzioneAttiva(QStringLiteral("PdfAutomAbil")));
        QVERIFY(m_opzioni.OpzioneAttiva(QStringLiteral("EmailInvia")));
        if (emailVisibile) {
            // A click on the e-mail box writes its option off at once.
            f.CheInviaEmail->click();
            QVERIFY(!m_opzioni.OpzioneAttiva(QStringLiteral("EmailInvia")));
        }
        // Without the e-mail area the automatic-PDF box only shows the option.
        QVERIFY(!f.ChePdfAutom->isEnabled());
        QVERIFY(!f.ComParIniPE->isEnabled());
    }

    // A click that waits while the dialog is being activated is not lost:
    // the box and its option agree.
    void clicDuranteLAttivazione()
    {
        // PDF and e-mail switches on, with e-mail initially off in the options.
        m_menu->imposta(QStringLiteral("UsaPdf995"), QStringLiteral("S"));
        m_menu->imposta(QStringLiteral("StampeEmail"), QStringLiteral("S"));
        m_opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        m_opzioni.setOvOpzione(QStringLiteral("EmailInvia"), 12, false);
        FrmSceltaStam &f = Apri(m_opzioni);
        QVERIFY(Mostra());
        QVERIFY(f.CheInviaEmail->isEnabled());
        QVERIFY(!f.CheInviaEmail->isChecked());
        // The click is queued and runs at the next event processing, which the activation or
        // QTRY_VERIFY provides.
        QTimer::singleShot(0, &f, [&f] { f.CheInviaEmail->click(); });
        // A second activation, delivered synchronously after the dialog is already shown.
        QEvent attivazione(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&f, &attivazione);
        QTRY_VERIFY(f.CheInviaEmail->isChecked());
        // Box and option agree after the click.
        QVERIFY(m_opzioni.OpzioneAttiva(QStringLiteral("EmailInvia")));
    }

    void stampantePdfLasciaIlPdfAutomatico_data()
    {
        QTest::addColumn<QString>("installata");
        QTest::newRow("PDFCreator installata") << "pdfcreator";
        // The PDF printer of the settings is in the list as one installed.
        QTest::newRow("PDFCreator delle impostazioni") << "";
    }
    void stampantePdfLasciaIlPdfAutomatico()
    {
        QFETCH(QString, installata);
        // An empty value adds nothing, so the PDF printer comes from the settings alone.
        if (!installata.isEmpty()) {
            m_sistema.stampanti.append({installata, QStringLiteral("pdf:/"), 9});
            m_sistema.porte.append({installata, QStringLiteral("CUPS,pdf:/,15,45")});
        }
        m_menu->imposta(QStringLiteral("UsaPdfCreator"), QStringLiteral("S"));
        m_menu->imposta(QStringLiteral("StampeEmail"), QStringLiteral("S"));
        m_opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        m_opzioni.setOvOpzione(QStringLiteral("EmailInvia"), 12, true);
        FrmSceltaStam &f = Apri(m_opzioni);
        QVERIFY(Mostra());
        QVERIFY(f.ChePdfAutom->isChecked());
        // Row 0 of the grid is chosen.
        f.GriPri->setCurrentCell(0, 1);
        f.GriPri_Click();
        // That choice unticks the automatic PDF, turns both options off and disables the e-mail
        // box.
        QVERIFY(!f.ChePdfAutom->isChecked());
        QVERIFY(!m_opzioni.OpzioneAttiva(QStringLiteral("PdfAutomAbil")));
        QVERIFY(!m_opzioni.OpzioneAttiva(QStringLiteral("EmailInvia")));
        QVERIFY(!f.CheInviaEmail->isEnabled());
        // "Stampante predefinita": the first press only leaves the
        // automatic PDF, the second chooses the default printer.
        m_opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        FrmSceltaStam &g = Apri(m_opzioni);
        QVERIFY(Mostra());
        QVERIFY(g.ChePdfAutom->isChecked());
        m_opzioni.osNomeStampante = QStringLiteral("Uff1");
        g.ComUsaDef->click();
        // The first press only unticks the automatic PDF and leaves Uff1.
        QVERIFY(!g.ChePdfAutom->isChecked());
        QCOMPARE(m_opzioni.osNomeStampante, QStringLiteral("Uff1"));
        g.ComUsaDef->click();
        QCOMPARE(m_opzioni.osNomeStampante, QString());
    }

    void campiLunghezzaFissa()
    {
        // The fixed-length target with 80 columns and a file already named.
        m_opzioni.oiStaVid = OpzioniStampa::SuFissa;
        m_opzioni.oiFisColonne = 80;
        m_opzioni.osFisFileName = m_dir.filePath(QStringLiteral("fisso.txt"));
        FrmSceltaStam &f = Apri(m_opzioni);
        QCOMPARE(f.TxtFisColonne->text(), QStringLiteral("80"));
        QVERIFY(Mostra());
        // 40000 is refused: the option keeps 80 and the field turns to the error colour.
        Scrivi(f.TxtFisColonne, QStringLiteral("40000"), f.TxtFisRighe);
        QCOMPARE(m_opzioni.oiFisColonne, qint16(80));
        QVERIFY(ColoriVb::inErrore(f.TxtFisColonne));
        // Letters are taken as 0 and kept as typed, without the error colour, unlike the page
        // fields.
        Scrivi(f.TxtFisColonne, QStringLiteral("abc"), f.TxtFisRighe);
        QCOMPARE(m_opzioni.oiFisColonne, qint16(0));
        QCOMPARE(f.TxtFisColonne->text(), QStringLiteral("abc"));
        QVERIFY(!ColoriVb::inErrore(f.TxtFisColonne));
        Scrivi(f.TxtFisRighe, QStringLiteral("66"), f.TxtFisMrAlt);
        Scrivi(f.TxtFisMrAlt, QStringLiteral("2"), f.TxtFisMrBas);
        // A negative bottom margin is stored as 0.
        Scrivi(f.TxtFisMrBas, QStringLiteral("-1"), f.TxtFisCodIniComp);
        // The start and end codes are stored as the text typed.
        Scrivi(f.TxtFisCodIniComp, QStringLiteral("27,15"), f.TxtFisCodFinComp);
        Scrivi(f.TxtFisCodFinComp, QStringLiteral("18"), f.TxtFisRighe);
        QCOMPARE(m_opzioni.oiFisRighe, qint16(66));
        QCOMPARE(m_opzioni.oiFisMrAlt, qint16(2));
        QCOMPARE(m_opzioni.oiFisMrBas, qint16(0));
        QCOMPARE(m_opzioni.osFisCodIniComp, QStringLiteral("27,15"));
        QCOMPARE(m_opzioni.osFisCodFinComp, QStringLiteral("18"));
        // Ticking the box turns obFisUtilComp on, and the status line ends with "Compresso".
        f.CheFisUtilComp->click();
        QVERIFY(m_opzioni.obFisUtilComp);
        QVERIFY(f.LabStaAttuale->text().endsWith(QStringLiteral("Compresso")));
    }

    void filtroDelFile_data()
    {
        // versione selects the extra spreadsheet entry: 16 gives *.xlsx, 11 gives *.xls, -1 none.
        // formati gives the format code of entries 1 to 4, -1 past the last.
        QTest::addColumn<int>("versione");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QList<int>>("formati");
        QTest::newRow("16.0") << 16 << "Formato Excel|*.xlsx|Compatibile Excel|*.csv;*.txt|Testo|*.txt"
                              << QList<int>{2, 0, 1, -1};
        QTest::newRow("11.0") << 11 << "Formato Excel|*.xls|Compatibile Excel|*.csv;*.txt|Testo|*.txt"
                              << QList<int>{2, 0, 1, -1};
        // Without the extra entry the list shifts by one: entry 1 is the text-compatible one, and
        // entries 3 and 4 give -1.
        QTest::newRow("senza Excel") << -1 << "Compatibile Excel|*.csv;*.txt|Testo|*.txt" << QList<int>{0, 1, -1, -1};
    }
    void filtroDelFile()
    {
        QFETCH(int, versione);
        QFETCH(QList<int>, formati);
        QTEST(FiltroFileStampa(versione), "filtro");
        for (int i = 0; i < formati.size(); ++i)
            QCOMPARE(FormatoDaFiltro(versione, i + 1), formati[i]);
        // Pairs of name and pattern separated by "|" become Qt's "name (patterns)" entries joined
        // by ";;", with ";" inside a pattern turned into a space.
        QCOMPARE(FiltroQt(QStringLiteral("Compatibile Excel|*.csv;*.txt|Testo|*.txt")),
                 QStringLiteral("Compatibile Excel (*.csv *.txt);;Testo (*.txt)"));
    }

    void sceltaDelFile()
    {
        m_opzioni.oiStaVid = OpzioniStampa::SuFile;
        m_opzioni.osFileName = m_dir.filePath(QStringLiteral("prima.csv"));
        m_opzioni.oiFileForm = OpzioniStampa::FormatoTesto;
        // A separator no button stands for, so no separator button is checked.
        m_opzioni.osSepCampi = QStringLiteral("|");
        m_opzioni.ImpostaPathDefault(m_dir.path());
        FrmSceltaStam &f = Apri(m_opzioni);
        // A separator of no button: none is selected.
        for (QRadioButton *o : f.OptSepCampi)
            QVERIFY(!o->isChecked());
        // The text format enables Fra[1] and the number box.
        QVERIFY(f.Fra[1]->isEnabled() && f.CheNumNoForm->isEnabled());
        QVERIFY(Mostra());

        // Cancelled: the file and its format stay.
        QStringList filtri;
        // Cancelled: the three entries are offered, and file and format stay.
        RispondiFile({}, 0, &filtri);
        f.ComOpz[2]->click();
        QCOMPARE(filtri, (QStringList{QStringLiteral("Formato Excel (*.xlsx)"),
                                      QStringLiteral("Compatibile Excel (*.csv *.txt)"), QStringLiteral("Testo (*.txt)")}));
        QCOMPARE(m_opzioni.osFileName, m_dir.filePath(QStringLiteral("prima.csv")));
        QCOMPARE(m_opzioni.oiFileForm, int(OpzioniStampa::FormatoTesto));

        const QString xlsx = m_dir.filePath(QStringLiteral("lista.xlsx"));
        // Entry 1 gives the .xlsx format: Fra[1] disabled, the number box still enabled.
        RispondiFile(xlsx, 1);
        f.ComOpz[2]->click();
        QCOMPARE(m_opzioni.osFileName, xlsx);
        QCOMPARE(m_opzioni.oiFileForm, int(OpzioniStampa::FormatoExcel));
        QCOMPARE(f.LabFileName->text(), xlsx);
        QCOMPARE(f.LabFileForm->text(), QStringLiteral("Excel"));
        QVERIFY(!f.Fra[1]->isEnabled() && f.CheNumNoForm->isEnabled());

        // Entry 2 disables the number box and checks separator button 1 and qualifier button 0.
        RispondiFile(m_dir.filePath(QStringLiteral("lista.csv")), 2);
        f.ComOpz[2]->click();
        QCOMPARE(m_opzioni.oiFileForm, int(OpzioniStampa::FormatoCsv));
        QCOMPARE(f.LabFileForm->text(), QStringLiteral("Compatibile Excel"));
        QVERIFY(!f.CheNumNoForm->isEnabled());
        QVERIFY(f.OptSepCampi[1]->isChecked() && f.OptDelimStr[0]->isChecked());

        // Entry 3 is the text format, with both frames enabled; buttons 0 then give tab and 2 no
        // qualifier.
        RispondiFile(m_dir.filePath(QStringLiteral("lista.txt")), 3);
        f.ComOpz[2]->click();
        QCOMPARE(m_opzioni.oiFileForm, int(OpzioniStampa::FormatoTesto));
        QVERIFY(f.Fra[1]->isEnabled() && f.Fra[2]->isEnabled());
        QVERIFY(!m_opzioni.SceltaVideo());
        f.OptSepCampi[0]->click();
        f.OptDelimStr[2]->click();
        QCOMPARE(m_opzioni.osSepCampi, QStringLiteral("\t"));
        QCOMPARE(m_opzioni.osDelimStr, QString());

        // The fixed-length file.
        f.OptStampaSu[3]->setEnabled(true);
        f.OptStampaSu[3]->click();
        m_opzioni.obFisStampante = true;
        // obFisStampante set first, to see that choosing a file clears it.
        RispondiFile(m_dir.filePath(QStringLiteral("fisso.txt")), 1, &filtri);
        f.ComOpz[3]->click();
        // The fixed-length file box offers only the text filter.
        QCOMPARE(filtri, QStringList{QStringLiteral("Testo (*.txt)")});
        QCOMPARE(m_opzioni.osFisFileName, m_dir.filePath(QStringLiteral("fisso.txt")));
        QVERIFY(!m_opzioni.obFisStampante);
        QCOMPARE(f.LabFileStampaFis->text(), m_opzioni.osFisFileName);
        QCOMPARE(f.FileScelto(), m_opzioni.osFisFileName);
    }

    void impostazioniVideo_data()
    {
        // scala goes into gdRisVidSta, fattore into odFatt; attesoAllApertura is the size bar when
        // the window opens, scelto the value set, atteso the resulting factor.
        QTest::addColumn<double>("scala");
        QTest::addColumn<float>("fattore");
        QTest::addColumn<int>("attesoAllApertura");
        QTest::addColumn<int>("scelto");
        QTest::addColumn<float>("atteso");
        // Factor 0 opens at 100; 120 at scale 1 gives 1.2.
        QTest::newRow("fattore 0 e scala 1") << 1.0 << 0.0f << 100 << 120 << 1.2f;
        // Factor 1.5 at scale 1.25 opens at 120 (1.5 / 1.25 × 100); 80 gives 80 × 1.25 / 100 =
        // 1.0.
        QTest::newRow("scala 1,25 e 80") << 1.25 << 1.5f << 120 << 80 << 1.0f;
        // Scales 0 and -1 both act here as scale 1: 0.75 opens at 75, and 150 gives 1.5.
        QTest::newRow("senza scala") << 0.0 << 0.75f << 75 << 150 << 1.5f;
        // Factors a float holds just below the percentage chosen.
        QTest::newRow("senza scala, 65 confermato") << 0.0 << 0.65f << 65 << 65 << 0.65f;
        QTest::newRow("come disegnato, 115 confermato") << -1.0 << 1.15f << 115 << 115 << 1.15f;
    }
    void impostazioniVideo()
    {
        QFETCH(double, scala);
        QFETCH(float, fattore);
        QFETCH(int, scelto);
        gdRisVidSta = scala;
        m_opzioni.oiStaVid = OpzioniStampa::SuVideo;
        m_opzioni.odFatt = fattore;
        m_opzioni.obMemVid = 1;
        FrmSceltaStam &f = Apri(m_opzioni);
        QVERIFY(Mostra());
        int allApertura = 0;
        // Reads the size bar as the window opens, sets the chosen value, unticks the memory box
        // and confirms.
        AllaFinestraModale<frmVStaPar>(this, [&allApertura, scelto](frmVStaPar *finestra) {
            allApertura = finestra->VsbProp->value();
            finestra->VsbProp->setValue(scelto);
            finestra->CheMemVid->setChecked(false);
            finestra->CmdOk->click();
        });
        f.ComOpz[1]->click();
        QTEST(allApertura, "attesoAllApertura");
        QTEST(m_opzioni.odFatt, "atteso");
        // The memory box unticked writes 0, and its label reads "No".
        QCOMPARE(m_opzioni.obMemVid, 0);
        QVERIFY(m_opzioni.SceltaVideo());
        QCOMPARE(f.LabMemVid->text(), QStringLiteral("No"));

        // The close box of the size window changes nothing.
        const float prima = m_opzioni.odFatt;
        AllaFinestraModale<frmVStaPar>(this, [](frmVStaPar *finestra) {
            finestra->VsbProp->setValue(50);
            finestra->close();
        });
        f.ComOpz[1]->click();
        QCOMPARE(m_opzioni.odFatt, prima);
        QCOMPARE(m_opzioni.obMemVid, 0);
    }

    void fileScrittiConLaScelta_data()
    {
        // Column comment.
        QTest::addColumn<int>("filtro");     // entry of the save-as box
        QTest::addColumn<int>("separatore"); // OptSepCampi, -1 untouched
        QTest::addColumn<int>("qualificatore");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("intestazione");
        QTest::addColumn<QString>("riga");
        // The first format's defaults: ";" separator, double-quote qualifier with inner quotes
        // doubled, numbers unformatted with a decimal comma ("2000,50").
        QTest::newRow("compatibile excel") << 2 << -1 << -1 << "lista.csv"
                                           << "\"Anno\";\"Num. Rif.\";\"Cliente\";\"Data doc.\";\"Totale\""
                                           << "2024;2;\"Bianchi \"\"Gigi\"\"; Luigi\";02/01/2024;2000,50";
        // Tab with double quotes; the number box unticked gives "2.000,50".
        QTest::newRow("tab, doppio apice") << 3 << 0 << 0 << "tab.txt"
                                           << "\"Anno\"\t\"Num. Rif.\"\t\"Cliente\"\t\"Data doc.\"\t\"Totale\""
                                           << "2024\t2\t\"Bianchi \"\"Gigi\"\"; Luigi\"\t02/01/2024\t2.000,50";
        // With single quotes the inner double quotes are kept as they are.
        QTest::newRow("punto e virgola, singolo apice") << 3 << 1 << 1 << "pv.txt"
                                                        << "'Anno';'Num. Rif.';'Cliente';'Data doc.';'Totale'"
                                                        << "2024;2;'Bianchi \"Gigi\"; Luigi';02/01/2024;2.000,50";
        // Without a qualifier no field holds the separator: a number with a
        // decimal point, a text between double quotes.
        QTest::newRow("virgola, nessuno") << 3 << 2 << 2 << "v.txt" << "Anno,Num. Rif.,Cliente,Data doc.,Totale"
                                          << "2024,2,Bianchi \"Gigi\"; Luigi,02/01/2024,2000.50";
        // With the space separator fields holding a space are still quoted, with quotes doubled:
        // "Num. Rif." and "Data doc.".
        QTest::newRow("spazio, nessuno") << 3 << 3 << 2 << "s.txt"
                                         << "Anno \"Num. Rif.\" Cliente \"Data doc.\" Totale"
                                         << "2024 2 \"Bianchi \"\"Gigi\"\"; Luigi\" 02/01/2024 2.000,50";
    }
    void fileScrittiConLaScelta()
    {
        QFETCH(int, filtro);
        QFETCH(int, separatore);
        QFETCH(int, qualificatore);
        QFETCH(QString, file);
        QFETCH(QString, intestazione);
        QFETCH(QString, riga);
        m_opzioni.ImpostaPathDefault(m_dir.path());
        FrmSceltaStam &f = Apri(m_opzioni);
        QVERIFY(Mostra());
        // The file target first, so the file button's choice applies to it.
        f.OptStampaSu[2]->click();
        RispondiFile(m_dir.filePath(file), filtro);
        f.ComOpz[2]->click();
        if (separatore >= 0)
            f.OptSepCampi[separatore]->click();
        if (qualificatore >= 0)
            f.OptDelimStr[qualificatore]->click();
        // "Compatibile Excel", the options' first format, took the numbers'
        // format away; the text file gets it back.
        QVERIFY(f.CheNumNoForm->isChecked());
        if (filtro == 3)
            f.CheNumNoForm->click();
        f.close();
        QVERIFY(!f.isVisible());

        // Prints three records with the options the dialog left.
        SupportoScelta::StampaProva(3, m_opzioni);
        QFile letto(m_dir.filePath(file));
        QVERIFY(letto.open(QIODevice::ReadOnly));
        // The first three bytes are skipped before decoding, and the text is split on CRLF.
        const QStringList linee = QString::fromUtf8(letto.readAll().mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(linee.value(0), intestazione);
        QCOMPARE(linee.value(2), riga);
        // Three records and the header, plus the empty piece after the final CRLF.
        QCOMPARE(linee.size(), 3 + 2);
    }

    void cartellaExcelConLaScelta()
    {
        m_opzioni.ImpostaPathDefault(m_dir.path());
        FrmSceltaStam &f = Apri(m_opzioni);
        QVERIFY(Mostra());
        f.OptStampaSu[2]->click();
        RispondiFile(m_dir.filePath(QStringLiteral("scelta.xlsx")), 1);
        f.ComOpz[2]->click();
        // Unticked, so the total is written as a plain number.
        f.CheNumNoForm->click();
        f.close();
        // Twelve records into the .xlsx file chosen.
        SupportoScelta::StampaProva(12, m_opzioni);
        const QString foglio = QString::fromUtf8(MembroZip(m_opzioni.osFileName, QStringLiteral("xl/worksheets/sheet1.xml")));
        // Text may sit in the sheet or in the shared strings, so both are searched.
        const QString testi =
            foglio + QString::fromUtf8(MembroZip(m_opzioni.osFileName, QStringLiteral("xl/sharedStrings.xml")));
        QVERIFY2(testi.contains(QStringLiteral("Cliente 12")) && testi.contains(QStringLiteral("Num. Rif.")),
                 qPrintable(testi.left(400)));
        // E13: the header plus twelve records puts the last on row 13, and column E holds the
        // total 12000.5.
        QVERIFY(foglio.contains(QRegularExpression(QStringLiteral("<c r=\"E13\"[^>]*><v>12000.5</v></c>"))));
    }

    void moduloFissoConLaScelta()
    {
        m_opzioni.ImpostaPathDefault(m_dir.path());
        FrmSceltaStam &f = Apri(m_opzioni);
        QVERIFY(Mostra());
        f.OptStampaSu[3]->click();
        // Pages of 10 lines, 40 columns and a top margin of 1.
        Scrivi(f.TxtFisRighe, QStringLiteral("10"), f.TxtFisColonne);
        Scrivi(f.TxtFisColonne, QStringLiteral("40"), f.TxtFisMrAlt);
        Scrivi(f.TxtFisMrAlt, QStringLiteral("1"), f.TxtFisRighe);
        RispondiFile(m_dir.filePath(QStringLiteral("modulo.txt")), 1);
        f.ComOpz[3]->click();
        f.close();
        QVERIFY(!f.isVisible());
        // Eight records: six on the first page, two on the second.
        SupportoScelta::StampaProva(8, m_opzioni);
        QFile letto(m_opzioni.osFisFileName);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        // Split on '\n', so each line keeps its '\r', removed by chopped below.
        const QList<QByteArray> linee = letto.readAll().split('\n');
        // Pages of 10 lines: 1 blank, title, captions, rule, 6 rows.
        QCOMPARE(linee.size(), 2 * 10 + 1);
        for (const QByteArray &l : linee.mid(0, 20))
            QVERIFY2(l.chopped(1).size() <= 40, l.constData());
        QVERIFY(linee[1].startsWith("Lista documenti") && linee[1].contains("Pag. 1"));
        QVERIFY(linee[9].startsWith("2024         6 Cliente 6 "));
        QCOMPARE(linee[10], QByteArray("\r"));
        QVERIFY(linee[11].contains("Pag. 2"));
        QVERIFY(linee[14].startsWith("2024         7 Cliente 7 "));
    }

    void dallaFinestraDiStampa()
    {
        // "Seleziona Stampante" of the list-print window opens the dialog,
        // the choice is in the window's options, and the print follows it.
        gfFrmSceltaStam = [] { return FrmSceltaStamCaricata(); };
        FrmComlinStampa *finestra = FrmComlinStampaIstanza();
        // Shown and closed once before the button is checked.
        finestra->show();
        finestra->close();
        QVERIFY(finestra->comSceStam->isEnabled());
        finestra->OpzStampa().ImpostaPathDefault(m_dir.path());
        const QString file = m_dir.filePath(QStringLiteral("dalla finestra.csv"));
        // Runs inside the dialog opened by comSceStam; the inner RispondiFile answers the file box
        // opened by ComOpz[2].
        AllaFinestraModale<FrmSceltaStam>(this, [this, file](FrmSceltaStam *dialogo) {
            // The fixed-length form is barred from the list print.
            QVERIFY(!dialogo->OptStampaSu[3]->isEnabled());
            dialogo->OptStampaSu[2]->click();
            // Entry 2, the comma-separated format, for a .csv file.
            RispondiFile(file, 2);
            dialogo->ComOpz[2]->click();
            dialogo->ComChiudi->click();
        });
        finestra->comSceStam->click();
        QVERIFY(!FrmSceltaStamCaricata()->isVisible());
        QCOMPARE(finestra->OpzStampa().oiStaVid, int(OpzioniStampa::SuFile));
        QCOMPARE(finestra->OpzStampa().osFileName, file);
        QVERIFY(finestra->labStaAttuale->text().startsWith(QStringLiteral("File: ")));
        // Four records, read back as four lines, the header and the empty piece after the last
        // CRLF.
        FonteProva fonte(4);
        StampaLista stampa(fonte, QStringLiteral("Lista documenti"));
        finestra->setOgComlin(&stampa);
        finestra->CmdStampa->click();
        QFile letto(file);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(letto.readAll().mid(3)).split(QStringLiteral("\r\n")).size(), 4 + 2);
        finestra->close();
        gfFrmSceltaStam = nullptr;
    }
};

// Builds the QApplication and runs every private slot in declaration order, with init and cleanup
// around each test.
QTEST_MAIN(TestFrmSceltaStam)
#include "tst_frmsceltastam.moc"
