// Window set-up: colours over the button-face controls, the exclusion list,
// the loading window, labels, caption, key preview, the read-only switch,
// the scale factor handed to the components, the window state and the line
// counter.
#include "ColoriVb.h"
#include "Configurazione.h"
#include "ErroreVb.h"
#include "FinestraToolkit.h"
#include "FrmConn.h"
#include "Globali.h"
#include "MenuFinto.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

class TstPrepForm : public QObject
{
    Q_OBJECT
    MenuFinto *menu = nullptr;

private slots:
    void init()
    {
        menu = new MenuFinto(this);
        goMenuClient = menu;
        gsDescAzie = QStringLiteral("Sanitaria Demo");
        glColBackForm = 0;
        gsStatoFinestra.clear();
    }
    void cleanup()
    {
        ScaricaFrmConn();
        goMenuClient = nullptr;
    }

    void coloreFinestra_data()
    {
        QTest::addColumn<long>("colore");
        QTest::addColumn<QString>("esclusi");
        QTest::addColumn<bool>("titoloColorato");
        QTest::newRow("nessun colore") << 0L << "" << false;
        QTest::newRow("colore, nessuna esclusione") << 0x00C0FFL << "" << true;
        QTest::newRow("etichetta esclusa") << 0x00C0FFL << "labTitolo," << false;
        // A plain search: a name ending with the label's name excludes it too.
        QTest::newRow("esclusa da un nome più lungo") << 0x00C0FFL << "xlabTitolo," << false;
        // Without the trailing comma the name does not match, so labTitolo is still coloured.
        QTest::newRow("nome senza virgola") << 0x00C0FFL << "labTitolo" << true;
    }
    void coloreFinestra()
    {
        QFETCH(long, colore);
        QFETCH(QString, esclusi);
        QFETCH(bool, titoloColorato);
        glColBackForm = colore;
        FinestraToolkit f;
        // A label that already has a colour before PrepForm keeps it, whatever glColBackForm is.
        ColoriVb::impostaSfondo(f.lab_4, 0x0000FFL); // a coloured label keeps its colour
        PrepForm(&f, {}, 0, -1, 0, esclusi);
        // A colore of 0 means no colour was configured, so the window and the button-face controls
        // stay FacciaPulsante. With 0x00C0FF, they take 0x00C0FF.
        const long attesa = colore ? colore : ColoriVb::FacciaPulsante;
        QCOMPARE(ColoriVb::sfondo(&f), attesa);
        QCOMPARE(ColoriVb::sfondo(f.Che_7), attesa);
        QCOMPARE(ColoriVb::sfondo(f.labTitolo), titoloColorato ? colore : ColoriVb::FacciaPulsante);
        QCOMPARE(ColoriVb::sfondo(f.lab_4), 0x0000FFL);
        // A text box takes the window background, not the form colour.
        QCOMPARE(ColoriVb::sfondo(f.txt(1)), ColoriVb::SfondoFinestra);
    }

    void didascaliaETasti()
    {
        FinestraToolkit f;
        PrepForm(&f, {}, 0, -1, 0);
        // The caption is the window's own title, then " - ", then gsDescAzie as set in init.
        QCOMPARE(f.windowTitle(), QStringLiteral("Prova del toolkit - Sanitaria Demo"));
        QVERIFY(KeyPreview(&f));
        QVERIFY(!f.labTitolo->buddy());
        // When a second text is given, it replaces the company description in the caption.
        QCOMPARE(CaptionDitta(QStringLiteral("Elenco"), QStringLiteral("altro")), QStringLiteral("Elenco - altro"));
        QCOMPARE(CaptionDitta(QStringLiteral("Elenco")), QStringLiteral("Elenco - Sanitaria Demo"));
    }

    void solaLettura_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("param");
        QTest::addColumn<int>("abilRW");
        // With flag -1, a standalone "/RO" switch in osParam, in any case, sets oiAbilRW to 0, and
        // its absence sets it to 1. "/RO:S" does not count as the switch.
        QTest::newRow("senza RO") << -1 << "/F:frmTSGesTest" << 1;
        QTest::newRow("RO") << -1 << "/F:frmTSGesTest /RO" << 0;
        QTest::newRow("ro minuscolo") << -1 << "/ro" << 0;
        QTest::newRow("RO con altro valore") << -1 << "/RO:S" << 1;
        // With flag 0 or 1, osParam is not read, and the 5 set by the test stays.
        QTest::newRow("flag 1 non conta") << 1 << "/RO" << 5;
        QTest::newRow("flag 0") << 0 << "/RO" << 5;
    }
    void solaLettura()
    {
        QFETCH(int, flag);
        QFETCH(QString, param);
        QFETCH(int, abilRW);
        FinestraToolkit f;
        f.oiAbilRW = 5;
        f.osParam = param;
        PrepForm(&f, {}, flag, -1, 0);
        QCOMPARE(f.oiAbilRW, abilRW);
    }

    // A window without osParam asked for the read-only switch: the error
    // reaches the caller.
    void solaLetturaSenzaParametri()
    {
        QWidget w;
        try {
            PrepForm(&w, {}, -1, -1, 0);
            QFAIL("nessun errore");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 438L);
        }
    }

    void finestraDiCaricamento()
    {
        FinestraToolkit f;
        // A fourth argument of 0 opens the loading window. DopoLoadForm closes it again, and with
        // -1 it never opens.
        PrepForm(&f, {}, 0, 0, 0);
        QVERIFY(FrmConn());
        QVERIFY(FrmConn()->isVisible());
        QCOMPARE(FrmConn()->windowTitle(), QStringLiteral("Caricamento maschera"));
        QCOMPARE(FrmConn()->txtNomeDb->text(), QStringLiteral("Caricamento maschera Prova del toolkit"));
        DopoLoadForm(&f, {}, 0, 0);
        QVERIFY(!FrmConn());

        FinestraToolkit senza;
        PrepForm(&senza, {}, 0, -1, 0);
        QVERIFY(!FrmConn());
    }

    // The version the menu program hands over is shown as written.
    void versioneComeScritta_data()
    {
        QTest::addColumn<QString>("versione");
        QTest::addColumn<QString>("data");
        QTest::newRow("tag") << QStringLiteral("2.5 <b>beta</b>") << QStringLiteral("01/02/2025");
        QTest::newRow("minore") << QStringLiteral("2.5") << QStringLiteral("a < b > c");
        QTest::newRow("entita") << QStringLiteral("&lt;2.5&gt;") << QStringLiteral("Riga<br>seguito");
        QTest::newRow("semplice") << QStringLiteral("2.5") << QStringLiteral("01/02/2025");
    }
    void versioneComeScritta()
    {
        QFETCH(QString, versione);
        QFETCH(QString, data);
        ScriviVarMenu(QStringLiteral("Versione"), versione);
        ScriviVarMenu(QStringLiteral("DataVersione"), data);
        // Each label's sizeHint must equal that of a plain-text label with the same font and text.
        // This shows that tags, entities and <br> in the version and date are shown literally, not
        // rendered.
        MostraVersione(true, false);
        QVERIFY(FrmConn());
        for (const QLabel *l : {FrmConn()->labVersione, FrmConn()->LabDataVer}) {
            QLabel piano;
            piano.setTextFormat(Qt::PlainText);
            piano.setFont(l->font());
            piano.setText(l->text());
            QCOMPARE(l->sizeHint(), piano.sizeHint());
        }
        QCOMPARE(FrmConn()->labVersione->text(), QStringLiteral("Versione ") + versione);
    }

    void scalaAiComponenti_data()
    {
        QTest::addColumn<int>("scala");
        QTest::addColumn<int>("flagVero");
        QTest::newRow("scala, componenti") << -1 << -1;
        QTest::newRow("senza scala") << 0 << -1;
        QTest::newRow("flag 1: nessun componente") << -1 << 1;
    }
    void scalaAiComponenti()
    {
        QFETCH(int, scala);
        QFETCH(int, flagVero);
        FinestraToolkit f;
        // Every non-zero entry is flagVero, so a value of 1 in a row leaves all four components
        // without the scale.
        const FlagComponenti flag{flagVero, flagVero, flagVero, 0, flagVero, 0};
        PrepForm(&f, flag, 0, -1, scala);
        const QList<ComponenteForm *> componenti{f.ogComPag, f.ogLinPag, f.ogLisPag, f.ogComlin};
        for (ComponenteForm *c : componenti) {
            // RisVid reaches a component only when the scale is non-zero and its flag is -1, and
            // it then equals the window's odRisVidVal.
            if (scala && flagVero == -1) {
                QVERIFY(c->ovLeggiPar(QStringLiteral("RisVid")).toDouble() > 0);
                QCOMPARE(c->ovLeggiPar(QStringLiteral("RisVid")).toDouble(), f.odRisVidVal);
            } else {
                QVERIFY(!c->ovLeggiPar(QStringLiteral("RisVid")).isValid());
            }
        }
        // DopoLoadForm sets RisVidFatta under the same condition under which PrepForm passed
        // RisVid.
        DopoLoadForm(&f, flag, -1, scala);
        for (ComponenteForm *c : componenti)
            QCOMPARE(c->ovLeggiPar(QStringLiteral("RisVidFatta")).toBool(), scala && flagVero == -1);
    }

    void finePreparazione_data()
    {
        QTest::addColumn<QString>("stato");
        QTest::addColumn<bool>("massimizzata");
        QTest::newRow("massimizzata") << "2" << true;
        QTest::newRow("come disegnata") << "" << false;
    }
    void finePreparazione()
    {
        QFETCH(QString, stato);
        QFETCH(bool, massimizzata);
        // A gsStatoFinestra of "2" maximizes the window, while an empty value leaves it as
        // designed.
        gsStatoFinestra = stato;
        FinestraToolkit f;
        f.oiAbilRW = 0;
        // With 3 and 7 set here, DopoLoadForm writes "3 / 7" into txtRiga.
        f.ogLinPag->setRighe(3, 7);
        DopoLoadForm(&f, FlagComponenti{-1, 0, -1, 0, 0, 0}, -1, 0);
        QCOMPARE(f.isMaximized(), massimizzata);
        // The window's oiAbilRW of 0 is handed on to the components.
        QCOMPARE(f.ogComPag->oiAbilRW(), 0);
        QCOMPARE(f.ogLinPag->oiAbilRW(), 0);
        QCOMPARE(f.txtRiga->text(), QStringLiteral("3 / 7"));
    }
};

QTEST_MAIN(TstPrepForm)
#include "tst_prepform.moc"
