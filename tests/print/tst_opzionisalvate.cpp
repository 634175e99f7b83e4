// The saved print-option sets through the save panel of the print-options
// dialog: the key and text of each box, the keys removed instead of written,
// the whole set in a golden file read back into the options, the removal of
// a whole section (this terminal's file only), of single keys and of some,
// a failed write reported once, values the file cannot hold refused with
// their reason, and the file and zone that cannot be chosen.

#include "FileIni.h"
#include "FileProva.h"
#include "Globali.h"
#include "NordaUtilStampe.h"
#include "OpzioniSalvate.h"
#include "PicSalPar.h"
#include "SistemaTabella.h"
#include "SupportoScelta.h"
#include "SupportoStampa.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace SupportoStampa;

namespace {

using Voci = QList<QPair<QString, QString>>;

// Section that holds the defaults shared by every print, as opposed to kSezione, the print's own
// section; the radio button OptSalInDef picks this one and OptSalInStamp picks kSezione.
const QString kDefault = QStringLiteral("Opzioni Stampa");
const QString kSezione = QStringLiteral("ListaDocumenti");

// Options with a value for every box.
void Riempi(OpzioniStampa &o)
{
    // StaVid is saved as the enum's number, so SuFissa appears as 3 in kGolden and in the data of
    // unaCasella.
    o.oiStaVid = OpzioniStampa::SuFissa;
    // Booleans are saved as -1 for true and 0 for false, as ForzaVert=-1 and FisStampante=0 in
    // kGolden show.
    o.obForzaVert = true;
    o.osFileName = QStringLiteral("/dati/lista.csv");
    o.oiFileForm = OpzioniStampa::FormatoExcel;
    o.ImpostaPathDefault(QStringLiteral("/dati"));
    // The separator is saved as its character code rather than as the character, so ";" becomes
    // 59; tab and space give 9 and 32 in unaCasella.
    o.osSepCampi = QStringLiteral(";");
    // An empty qualifier is still written, as DelimStr=-1; it is not one of the keys removed in
    // chiaviTolte.
    o.osDelimStr.clear();
    o.obNumNoForm = true;
    // With gdRisVidSta set to 2 by init, 1.5 is saved divided by it and with a decimal comma, as
    // 0,75; with gdRisVidSta 0 it stays 1,5, and reading "1,8" back gives 3.6.
    o.odFatt = 1.5f;
    o.obMemVid = 0;
    o.osFisFileName = QStringLiteral("/dati/fisso.txt");
    o.obFisStampante = false;
    o.oiFisMrAlt = 2;
    o.oiFisMrBas = 3;
    o.oiFisColonne = 132;
    o.oiFisRighe = 66;
    o.osFisCodIniComp = QStringLiteral("27,15");
    o.osFisCodFinComp = QStringLiteral("18");
    o.obFisUtilComp = true;
    // With the session mode "S%§" and session 5 set by init, this name is saved as "Laser S%§";
    // with session 0 it is saved as it stands.
    o.osNomeStampante = QStringLiteral("Laser S5");
    o.osNomePorta = QStringLiteral("ipp://server/laser");
    // Tray 7 and paper 9 are the numbers registered for this printer in initTestCase; a 0 in
    // either removes its key, as chiaviTolte checks.
    o.setOvOpzione(QStringLiteral("NumCassetto"), 12, qint16(7));
    o.setOvOpzione(QStringLiteral("NumTipoCarta"), 12, qint16(9));
    // These two flags are saved as S or N under PdfNomeAutom and InviaEmail, so the file's key
    // names differ from the option names.
    o.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
    o.setOvOpzione(QStringLiteral("EmailInvia"), 12, false);
}

// Every key the options of Riempi save, in the order they are saved.
const QByteArray kGolden = "[Opzioni Stampa]\r\n"
                           "StaVid=3\r\n"
                           "ForzaVert=-1\r\n"
                           "FileName=/dati/lista.csv\r\n"
                           "FileForm=2\r\n"
                           "PathDefault=/dati\r\n"
                           "SepCampi=59\r\n"
                           "DelimStr=-1\r\n"
                           "NumNoForm=-1\r\n"
                           "Fatt=0,75\r\n"
                           "MemVid=0\r\n"
                           "FisFileName=/dati/fisso.txt\r\n"
                           "FisStampante=0\r\n"
                           "FisMrAlt=2\r\n"
                           "FisMrBas=3\r\n"
                           "FisColonne=132\r\n"
                           "FisRighe=66\r\n"
                           "FisCodIniComp=27,15\r\n"
                           "FisCodFinComp=18\r\n"
                           "FisUtilComp=-1\r\n"
                           "NomeStampante=Laser S%\xA7\r\n"
                           "NomePorta=ipp://server/laser\r\n"
                           "Cassetto=7\r\n"
                           "TipoCarta=9\r\n"
                           "PdfNomeAutom=S\r\n"
                           "InviaEmail=N\r\n";

} // namespace

// Each test builds the dialog anew on m_opzioni, drives the save panel by its buttons, and then
// checks the ini files in a temporary directory and the texts of the dialogs that were raised.
class TestOpzioniSalvate : public QObject
{
    Q_OBJECT

private:
    // The module, system table and menu stand in for the environment the dialog reads;
    // initTestCase prepares them once for all the tests.
    ModuloStampaProva m_modulo;
    SistemaTabella m_sistema;
    // Set by SupportoScelta::Prepara; pdfAutomaticoRiletto sets the PDF parameters through it and
    // clears them again afterwards.
    MenuFinto *m_menu = nullptr;
    // Both ini files live here. init points gsFileIni and gsFileIni2 into it and deletes them, so
    // every test starts with no file.
    QTemporaryDir m_dir;
    // The dialog under test. cleanup resets it, so each test's Apri creates it again from the
    // options of that test.
    std::unique_ptr<FrmSceltaStam> m_f;
    // The options saved by the panel. init rebuilds them on kSezione and fills every box through
    // Riempi.
    OpzioniStampa m_opzioni;

    // The texts of the message boxes recorded since init cleared the register; an empty list means
    // nothing was reported.
    static QStringList Testi() { return RegistroDialoghi::istanza().testi(); }
    // The panel is a member of the dialog, so a reference taken before a later click still refers
    // to the same panel; valoriMostrati relies on this across a reload.
    PicSalPar &Pannello() { return *m_f->picSalPar; }
    // The dialog on the options and its panel opened in save or delete mode.
    PicSalPar &Apri(bool cancella)
    {
        // Must come first: it creates m_f on the options if needed, and only after that can the
        // delete or save button open the panel.
        SupportoScelta::Apri(m_f, m_opzioni);
        (cancella ? m_f->ComCancOpz : m_f->ComSalOpz)->click();
        return Pannello();
    }
    // Only the given boxes ticked, then confirmed.
    void Conferma(const QList<int> &caselle)
    {
        // Unticks everything first, because the panel opens with every box ticked, so that only
        // the listed boxes are saved or deleted; an empty list confirms with nothing to do.
        Pannello().ComDeSelTutto->click();
        for (int c : caselle)
            Pannello().Che[c]->setChecked(true);
        Pannello().ComOk->click();
    }

private slots:
    void initTestCase()
    {
        m_menu = SupportoScelta::Prepara(this, m_modulo, m_sistema);
        // The printer of the options, with the tray and paper they hold.
        m_sistema.stampanti = {{QStringLiteral("Laser S5"), QStringLiteral("ipp://server/laser"), 9}};
        // The tray and paper tables are keyed by the lowercased printer name.
        m_sistema.cassetti.insert(QStringLiteral("laser s5"), {{7, QStringLiteral("Automatico")}});
        m_sistema.carte.insert(QStringLiteral("laser s5"), {{9, QStringLiteral("A4")}});
    }
    void cleanupTestCase()
    {
        // Closes the last dialog and puts back the globals that init changes, so that later test
        // cases start from zero scaling and no session.
        SupportoScelta::Chiudi(m_f);
        gdRisVidSta = 0;
        gsModSessioneStampante.clear();
        glNumSessione = 0;
    }
    void init()
    {
        RegistroDialoghi::istanza().azzera();
        // Both ini paths are redirected into the temporary directory before anything is read or
        // written; scritturaFallitaSegnalataUnaVolta and fileEZonaDisponibili then change them for
        // their own case.
        gsFileIni = m_dir.filePath(QStringLiteral("nordawin.ini"));
        gsFileIni2 = m_dir.filePath(QStringLiteral("comune.ini"));
        QFile::remove(gsFileIni);
        QFile::remove(gsFileIni2);
        // Scale and session are set here for every test; unaCasella's variants reset them to 0 to
        // show the unscaled factor and the plain printer name.
        gdRisVidSta = 2;
        gsModSessioneStampante = QStringLiteral("S%§");
        glNumSessione = 5;
        m_opzioni = OpzioniStampa(kSezione);
        Riempi(m_opzioni);
    }
    void cleanup() { m_f.reset(); }

    void unaCasella_data()
    {
        // Index of the only box ticked; it follows the panel's order, in which TipoCarta is box 24
        // even though it is saved before PdfNomeAutom and InviaEmail.
        QTest::addColumn<int>("casella");
        // Selects a change to the options or globals before opening; an empty string keeps the
        // state set by init and Riempi.
        QTest::addColumn<QString>("variante");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("valore");
        // Keys in box order; this differs from the file order of kGolden, where TipoCarta directly
        // follows Cassetto.
        const QStringList chiavi{"StaVid",       "ForzaVert",     "FileName",      "FileForm",    "PathDefault",
                                 "SepCampi",     "DelimStr",      "NumNoForm",     "Fatt",        "MemVid",
                                 "FisFileName",  "FisStampante",  "FisMrAlt",      "FisMrBas",    "FisColonne",
                                 "FisRighe",     "FisCodIniComp", "FisCodFinComp", "FisUtilComp", "NomeStampante",
                                 "NomePorta",    "Cassetto",      "PdfNomeAutom",  "InviaEmail",  "TipoCarta"};
        // The value each box writes for Riempi's options, with the text read back through
        // FileIni::Voci, such as "Laser S%§" for the printer and "-1" for true.
        const QStringList valori{"3",  "-1", "/dati/lista.csv", "2",  "/dati", "59", "-1",    "-1",
                                 "0,75", "0", "/dati/fisso.txt", "0", "2",    "3",  "132",   "66",
                                 "27,15", "18", "-1", "Laser S%§", "ipp://server/laser", "7", "S", "N", "9"};
        // One row per box, covering all 25 boxes.
        for (int i = 0; i < 25; ++i)
            QTest::addRow("%d %s", i, qPrintable(chiavi[i])) << i << "" << chiavi[i] << valori[i];
        QTest::newRow("separatore tab") << 5 << "tab" << "SepCampi" << "9";
        QTest::newRow("separatore spazio") << 5 << "spazio" << "SepCampi" << "32";
        QTest::newRow("qualificatore doppio apice") << 6 << "doppio" << "DelimStr" << "34";
        QTest::newRow("qualificatore apice") << 6 << "apice" << "DelimStr" << "39";
        QTest::newRow("fattore senza scala") << 8 << "senza scala" << "Fatt" << "1,5";
        QTest::newRow("stampa fissa su stampante") << 11 << "su stampante" << "FisStampante" << "-1";
        QTest::newRow("email da inviare") << 23 << "email" << "InviaEmail" << "S";
        // With session 0 the printer name is written literally rather than with the session
        // pattern.
        QTest::newRow("stampante, sessione 0") << 19 << "sessione 0" << "NomeStampante" << "Laser S5";
    }
    void unaCasella()
    {
        QFETCH(int, casella);
        QFETCH(QString, variante);
        QFETCH(QString, chiave);
        QFETCH(QString, valore);
        if (variante == u"tab")
            m_opzioni.osSepCampi = QStringLiteral("\t");
        else if (variante == u"spazio")
            m_opzioni.osSepCampi = QStringLiteral(" ");
        else if (variante == u"doppio")
            m_opzioni.osDelimStr = QStringLiteral("\"");
        else if (variante == u"apice")
            m_opzioni.osDelimStr = QStringLiteral("'");
        else if (variante == u"senza scala")
            gdRisVidSta = 0;
        else if (variante == u"su stampante")
            m_opzioni.obFisStampante = true;
        else if (variante == u"email")
            m_opzioni.setOvOpzione(QStringLiteral("EmailInvia"), 12, true);
        else if (variante == u"sessione 0")
            glNumSessione = 0;
        // Each row saves into the defaults section of this terminal's file, which is the file
        // chosen by default.
        Apri(false);
        Pannello().OptSalInDef->setChecked(true);
        Conferma({casella});
        // A single ticked box writes exactly its own key and nothing else, and the common file is
        // never created.
        QCOMPARE(FileIni::Voci(gsFileIni, kDefault), (Voci{{chiave, valore}}));
        QVERIFY(!QFileInfo::exists(gsFileIni2));
        QVERIFY(!Pannello().isVisible());
        QVERIFY(Testi().isEmpty());
    }

    void tutteNelFileEDiNuovoNelleOpzioni()
    {
        Apri(false);
        Pannello().OptSalInDef->setChecked(true);
        // No boxes are unticked, so all 25 keys are written; the byte comparison fixes both their
        // order and the CRLF line ends.
        Pannello().ComOk->click();
        QCOMPARE(LeggiFile(gsFileIni), kGolden);

        // Read back, the saved set gives the same options.
        OpzioniStampa letto(QStringLiteral("AltraStampa"));
        // Read into options with a different section name, so every value comes from the defaults
        // section just written.
        LeggiOpzioniSalvate(letto);
        QCOMPARE(letto.oiStaVid, m_opzioni.oiStaVid);
        QCOMPARE(letto.obForzaVert, m_opzioni.obForzaVert);
        QCOMPARE(letto.osFileName, m_opzioni.osFileName);
        QCOMPARE(letto.oiFileForm, m_opzioni.oiFileForm);
        QCOMPARE(letto.osPathDefault(), m_opzioni.osPathDefault());
        QCOMPARE(letto.osSepCampi, m_opzioni.osSepCampi);
        QCOMPARE(letto.osDelimStr, m_opzioni.osDelimStr);
        QCOMPARE(letto.obNumNoForm, m_opzioni.obNumNoForm);
        // An exact float compare holds because 0,75 multiplied back by gdRisVidSta 2 gives 1.5
        // again.
        QCOMPARE(letto.odFatt, m_opzioni.odFatt);
        QCOMPARE(letto.obMemVid, m_opzioni.obMemVid);
        QCOMPARE(letto.osFisFileName, m_opzioni.osFisFileName);
        QCOMPARE(letto.obFisStampante, m_opzioni.obFisStampante);
        QCOMPARE(letto.oiFisMrAlt, m_opzioni.oiFisMrAlt);
        QCOMPARE(letto.oiFisMrBas, m_opzioni.oiFisMrBas);
        QCOMPARE(letto.oiFisColonne, m_opzioni.oiFisColonne);
        QCOMPARE(letto.oiFisRighe, m_opzioni.oiFisRighe);
        QCOMPARE(letto.osFisCodIniComp, m_opzioni.osFisCodIniComp);
        QCOMPARE(letto.osFisCodFinComp, m_opzioni.osFisCodFinComp);
        QCOMPARE(letto.obFisUtilComp, m_opzioni.obFisUtilComp);
        QCOMPARE(letto.osNomeStampante, m_opzioni.osNomeStampante);
        QCOMPARE(letto.osNomePorta, m_opzioni.osNomePorta);
        for (const char *nome : {"NumCassetto", "NumTipoCarta"})
            QCOMPARE(letto.OpzioneIntera(QString::fromLatin1(nome)), m_opzioni.OpzioneIntera(QString::fromLatin1(nome)));
        for (const char *nome : {"PdfAutomAbil", "EmailInvia"})
            QCOMPARE(letto.OpzioneAttiva(QString::fromLatin1(nome)), m_opzioni.OpzioneAttiva(QString::fromLatin1(nome)));

        // "Solo per questa stampa" writes the print's own section.
        m_f->ComSalOpz->click();
        // The panel reopens with the zone chosen last, so the own section has to be picked
        // explicitly here.
        QCOMPARE(Pannello().OptSalInDef->isChecked(), true);
        Pannello().OptSalInStamp->setChecked(true);
        Conferma({0});
        // Only StaVid goes into ListaDocumenti; the defaults section written before stays as it
        // was.
        QCOMPARE(FileIni::Voci(gsFileIni, kSezione), (Voci{{QStringLiteral("StaVid"), QStringLiteral("3")}}));
    }

    void chiaviTolte_data()
    {
        QTest::addColumn<int>("casella");
        QTest::addColumn<QString>("chiave");
        // The column is the box whose empty or zero value removes its key instead of writing an
        // empty line.
        QTest::newRow("nome file vuoto") << 2 << "FileName";
        QTest::newRow("path di default vuoto") << 4 << "PathDefault";
        QTest::newRow("nessun separatore") << 5 << "SepCampi";
        QTest::newRow("nome file fisso vuoto") << 10 << "FisFileName";
        QTest::newRow("sequenza inizio vuota") << 16 << "FisCodIniComp";
        QTest::newRow("sequenza fine vuota") << 17 << "FisCodFinComp";
        QTest::newRow("stampante predefinita") << 19 << "NomeStampante";
        QTest::newRow("porta vuota") << 20 << "NomePorta";
        QTest::newRow("cassetto 0") << 21 << "Cassetto";
        QTest::newRow("carta 0") << 24 << "TipoCarta";
    }
    void chiaviTolte()
    {
        QFETCH(int, casella);
        QFETCH(QString, chiave);
        // The section starts with the old key plus an unrelated key, to show that only the ticked
        // key is removed.
        QVERIFY(ScriviFile(gsFileIni, "[ListaDocumenti]\r\n" + chiave.toLatin1() + "=vecchio\r\nAltro=1\r\n"));
        // Every removable value is emptied or zeroed, so whichever box the row ticks finds its
        // value empty.
        m_opzioni.osFileName.clear();
        m_opzioni.ImpostaPathDefault({});
        m_opzioni.osSepCampi.clear();
        m_opzioni.osFisFileName.clear();
        m_opzioni.osFisCodIniComp.clear();
        m_opzioni.osFisCodFinComp.clear();
        m_opzioni.osNomeStampante.clear();
        m_opzioni.osNomePorta.clear();
        m_opzioni.setOvOpzione(QStringLiteral("NumCassetto"), 12, qint16(0));
        m_opzioni.setOvOpzione(QStringLiteral("NumTipoCarta"), 12, qint16(0));
        Apri(false);
        // The own section is the zone chosen when the options have a section of their own.
        QVERIFY(Pannello().OptSalInStamp->isChecked());
        Conferma({casella});
        // The old key is gone, Altro stays, and no error is shown for removing it.
        QCOMPARE(FileIni::Voci(gsFileIni, kSezione), (Voci{{QStringLiteral("Altro"), QStringLiteral("1")}}));
        QVERIFY(Testi().isEmpty());
    }

    void cancellaTuttaLaSezioneSoloDiQuestoTerminale()
    {
        // Altro sits in the defaults section with the 25 saved keys; the print's section follows
        // it.
        const QByteArray testo = kGolden + "Altro=1\r\n[ListaDocumenti]\r\nStaVid=1\r\n";
        QVERIFY(ScriviFile(gsFileIni, testo));
        QVERIFY(ScriviFile(gsFileIni2, testo));
        Apri(true);
        QCOMPARE(Pannello().ComOk->text(), QStringLiteral("&Cancellare"));
        QCOMPARE(Pannello().FraQualeIni->title(), QStringLiteral("Dove cancellare"));
        Pannello().OptSalInDef->setChecked(true);
        // In this terminal's file, deleting the defaults drops the whole section, Altro included,
        // and leaves the other section alone.
        Pannello().ComOk->click();
        // This terminal's file: the section goes, keys of no box included.
        QCOMPARE(LeggiFile(gsFileIni), QByteArray("[ListaDocumenti]\r\nStaVid=1\r\n"));

        // The common file: the 25 keys one by one; the section stays.
        m_f->ComCancOpz->click();
        // The common file is chosen here; there the section is not dropped, only the 25 keys of
        // the boxes are.
        Pannello().OptIniStd->setChecked(true);
        Pannello().ComOk->click();
        // Altro survives in the common file, unlike in this terminal's file above.
        QCOMPARE(FileIni::Voci(gsFileIni2, kDefault), (Voci{{QStringLiteral("Altro"), QStringLiteral("1")}}));
        QCOMPARE(FileIni::Voci(gsFileIni2, kSezione), (Voci{{QStringLiteral("StaVid"), QStringLiteral("1")}}));
        QVERIFY(Testi().isEmpty());
    }

    void cancellaAlcune()
    {
        QVERIFY(ScriviFile(gsFileIni, kGolden));
        Apri(true);
        Pannello().OptSalInDef->setChecked(true);
        // In delete mode the ticked boxes are deleted, so unticking 0 and 24 keeps StaVid and
        // TipoCarta.
        Pannello().Che[0]->setChecked(false);
        Pannello().Che[24]->setChecked(false);
        Pannello().ComOk->click();
        QCOMPARE(FileIni::Voci(gsFileIni, kDefault),
                 (Voci{{QStringLiteral("StaVid"), QStringLiteral("3")}, {QStringLiteral("TipoCarta"), QStringLiteral("9")}}));
    }

    void nessunaCasellaEAnnulla()
    {
        QVERIFY(ScriviFile(gsFileIni, kGolden));
        Apri(true);
        Pannello().OptSalInDef->setChecked(true);
        // Confirming with no box ticked closes the panel and leaves the file untouched.
        Conferma({});
        QVERIFY(!Pannello().isVisible());
        m_f->ComSalOpz->click();
        // The option is changed while the panel is open; cancelling must write neither the old
        // value nor the new one.
        m_opzioni.oiStaVid = 0;
        Pannello().ComAnnulla->click();
        QVERIFY(!Pannello().isVisible());
        QCOMPARE(LeggiFile(gsFileIni), kGolden);
    }

    void scritturaFallitaSegnalataUnaVolta()
    {
        // The directory of this path does not exist, so every write to it fails.
        gsFileIni = m_dir.filePath(QStringLiteral("manca/nordawin.ini"));
        m_opzioni.osFileName.clear();
        Apri(false);
        Pannello().OptSalInDef->setChecked(true);
        // Box 2 removes FileName, because the name was emptied; the other three boxes write keys.
        Conferma({0, 2, 3, 21});
        // The key of the empty name is removed, which a missing file allows;
        // the three writes fail, and are reported together.
        QCOMPARE(Testi(), QStringList{QStringLiteral("Aggiornamento del file : ") + gsFileIni
                                      + QStringLiteral("\r\nnella sezione : Opzioni Stampa\r\nparametri : StaVid, "
                                                       "FileForm, Cassetto\r\nNON RIUSCITO.")});
        // After the failure the panel still closes, just as it does after a success.
        QVERIFY(!Pannello().isVisible());
    }

    // A value with a line end or a character the file lacks is refused with
    // its reason and adds no line; quotes read back as they were.
    void valoriRifiutatiORilettiComeErano()
    {
        // A line end here would otherwise put a second key, Altra, into the file.
        m_opzioni.osFileName = QStringLiteral("a\nAltra=1");
        // Only the characters outside Windows-1252 are listed in the reason; "€" is not among
        // them.
        m_opzioni.osFisFileName = QStringLiteral("€ Ελλάδα");
        // A value in quotes is written with an extra pair of quotes around it, so that reading it
        // back gives the original quotes.
        m_opzioni.osNomePorta = QStringLiteral("\"q\"");
        Apri(false);
        // No zone is chosen, so the own section ListaDocumenti is used; of the four boxes, the two
        // valid ones are written and the two refused ones are reported together in one message.
        Conferma({0, 2, 10, 20});
        QCOMPARE(Testi(), QStringList{QStringLiteral("Aggiornamento del file : ") + gsFileIni
                                      + QStringLiteral("\r\nnella sezione : ListaDocumenti\r\nparametri : FileName (il "
                                                       "valore contiene un ritorno a capo), FisFileName (il valore "
                                                       "contiene caratteri che il file (Windows-1252) non può contenere: "
                                                       "Ε λ ά δ α)\r\nNON RIUSCITO.")});
        // The refused values add no line at all; StaVid and NomePorta are the only two lines
        // written.
        QCOMPARE(LeggiFile(gsFileIni), QByteArray("[ListaDocumenti]\r\nStaVid=3\r\nNomePorta=\"\"q\"\"\r\n"));
        OpzioniStampa letto(kSezione);
        LeggiOpzioniSalvate(letto);
        QCOMPARE(letto.osNomePorta, QStringLiteral("\"q\""));
    }

    // A number edited by hand beyond what its option holds is not read as
    // another number: the option keeps its value, as for a text that is no
    // number.
    void numeriOltreLOpzioneIgnorati()
    {
        const QString sezione = QStringLiteral("Opzioni Stampa");
        // Every value lies just past what the option can hold, except FisMrBas, which is exactly
        // the largest qint16 and must be read.
        const QList<std::pair<const char *, const char *>> voci{
            {"FisColonne", "70000"}, {"FisRighe", "-40000"}, {"FisMrAlt", "32768"}, {"FisMrBas", "32767"},
            {"Cassetto", "65537"},   {"TipoCarta", "-32769"}, {"SepCampi", "70000"}, {"DelimStr", "65536"}};
        for (const auto &[chiave, valore] : voci)
            QVERIFY(FileIni::Scrivi(gsFileIni, sezione, QLatin1String(chiave), QLatin1String(valore)));
        OpzioniStampa letto(kSezione);
        // A copy taken before reading, so that each option can be checked against the value it had
        // before.
        const OpzioniStampa prima = letto;
        LeggiOpzioniSalvate(letto);
        QCOMPARE(letto.oiFisColonne, prima.oiFisColonne);
        QCOMPARE(letto.oiFisRighe, prima.oiFisRighe);
        QCOMPARE(letto.oiFisMrAlt, prima.oiFisMrAlt);
        // 32767 fits in a qint16, so it is read; 32768, given to FisMrAlt, is not.
        QCOMPARE(letto.oiFisMrBas, qint16(32767));
        QCOMPARE(letto.OpzioneIntera(QStringLiteral("NumCassetto")), prima.OpzioneIntera(QStringLiteral("NumCassetto")));
        QCOMPARE(letto.OpzioneIntera(QStringLiteral("NumTipoCarta")), prima.OpzioneIntera(QStringLiteral("NumTipoCarta")));
        QCOMPARE(letto.osSepCampi, prima.osSepCampi);
        QCOMPARE(letto.osDelimStr, prima.osDelimStr);
    }

    // The print's own section naming another printer than the defaults do:
    // the defaults' tray and paper, numbers of their printer, do not go with
    // it; its own do, and so do the defaults' for the same printer.
    void cassettoECartaDellaStampante_data()
    {
        // "-" writes no NomeStampante at all; an empty string writes an empty one, which counts
        // the same as none.
        QTest::addColumn<QString>("propria");   // NomeStampante of the own section; "-" none
        QTest::addColumn<QString>("cassettoProprio"); // "" none
        // Expected values after reading: 261 and 257 come from the defaults section, 2 and 7 from
        // the own section, and 0 means no tray or paper was taken.
        QTest::addColumn<int>("cassetto");
        QTest::addColumn<int>("carta");
        QTest::newRow("altra stampante") << "Etichette" << "" << 0 << 0;
        QTest::newRow("altra stampante col suo cassetto") << "Etichette" << "2" << 2 << 0;
        // An empty own printer name counts as no name, so the defaults' numbers are kept.
        QTest::newRow("un nome vuoto, come nessuno") << "" << "" << 261 << 257;
        // The name is compared without regard to case and after the session pattern is filled in:
        // with session 5, "Laser S%§" names Laser S5, which matches "LASER S5".
        QTest::newRow("la stessa, in maiuscolo") << "LASER S5" << "" << 261 << 257;
        // The own tray 7 replaces the default 261, while the paper, which has no own value, still
        // comes from the defaults.
        QTest::newRow("la stessa, della sessione") << "Laser S%§" << "7" << 7 << 257;
        QTest::newRow("nessuna stampante propria") << "-" << "" << 261 << 257;
    }
    void cassettoECartaDellaStampante()
    {
        QFETCH(QString, propria);
        QFETCH(QString, cassettoProprio);
        const QString difetti = QStringLiteral("Opzioni Stampa");
        // The defaults name their printer with the session pattern, just as a save writes it.
        QVERIFY(FileIni::Scrivi(gsFileIni, difetti, QStringLiteral("NomeStampante"), QStringLiteral("Laser S%§")));
        QVERIFY(FileIni::Scrivi(gsFileIni, difetti, QStringLiteral("Cassetto"), QStringLiteral("261")));
        QVERIFY(FileIni::Scrivi(gsFileIni, difetti, QStringLiteral("TipoCarta"), QStringLiteral("257")));
        if (propria != u"-")
            QVERIFY(FileIni::Scrivi(gsFileIni, kSezione, QStringLiteral("NomeStampante"), propria));
        if (!cassettoProprio.isEmpty())
            QVERIFY(FileIni::Scrivi(gsFileIni, kSezione, QStringLiteral("Cassetto"), cassettoProprio));
        OpzioniStampa letto(kSezione);
        LeggiOpzioniSalvate(letto);
        QTEST(letto.OpzioneIntera(QStringLiteral("NumCassetto")), "cassetto");
        QTEST(letto.OpzioneIntera(QStringLiteral("NumTipoCarta")), "carta");
    }

    // A zoom factor edited by hand past the largest the operator may choose
    // is not read (the preview's page would take gigabytes of memory); the
    // largest is.
    void fattoreOltreIlMassimo_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<float>("fattore");
        // "1,8" is the largest value and is read multiplied by gdRisVidSta 2, giving 3.6; anything
        // past it leaves the 1.5 set before reading.
        QTest::newRow("il massimo") << "1,8" << 3.6f;
        // 150 is not read as a percentage; as a factor it lies past the largest, so the option
        // keeps 1.5.
        QTest::newRow("una percentuale") << "150" << 1.5f;
        QTest::newRow("appena oltre") << "1,81" << 1.5f;
        QTest::newRow("mille volte") << "1000" << 1.5f;
    }
    void fattoreOltreIlMassimo()
    {
        QFETCH(QString, valore);
        QVERIFY(FileIni::Scrivi(gsFileIni, QStringLiteral("Opzioni Stampa"), QStringLiteral("Fatt"), valore));
        OpzioniStampa letto(kSezione);
        // A known starting value, so that a refused read can be seen to leave the option
        // unchanged.
        letto.odFatt = 1.5f;
        LeggiOpzioniSalvate(letto);
        QTEST(letto.odFatt, "fattore");
    }

    // A print's section whose name holds a line end: nothing is written.
    void sezioneRifiutata()
    {
        // The options take this section name with its line end, and the save is refused before
        // anything is written.
        m_opzioni = OpzioniStampa(QStringLiteral("Lista\nX"));
        Riempi(m_opzioni);
        Apri(false);
        Conferma({0, 2});
        // The reason says "tutti", because the refusal concerns every ticked key at once; the file
        // is never created.
        QCOMPARE(Testi(), QStringList{QStringLiteral("Aggiornamento del file : ") + gsFileIni
                                      + QStringLiteral("\r\nnella sezione : Lista\nX\r\nparametri : tutti (il nome della "
                                                       "sezione contiene un ritorno a capo)\r\nNON RIUSCITO.")});
        QVERIFY(!QFileInfo::exists(gsFileIni));
    }

    void fileEZonaDisponibili()
    {
        // No common file: only this terminal's can be chosen.
        gsFileIni2.clear();
        Apri(false);
        QVERIFY(!Pannello().OptIniStd->isEnabled());
        QVERIFY(Pannello().OptIniPers->isChecked());
        Pannello().ComAnnulla->click();

        // A print without a section of its own: only the defaults.
        m_opzioni = OpzioniStampa();
        Riempi(m_opzioni);
        m_f->ComSalOpz->click();
        QVERIFY(!Pannello().OptSalInStamp->isEnabled());
        QVERIFY(Pannello().OptSalInDef->isChecked());
        Conferma({0});
        // The save lands in the defaults section even though no zone was picked by hand.
        QCOMPARE(FileIni::Voci(gsFileIni, kDefault), (Voci{{QStringLiteral("StaVid"), QStringLiteral("3")}}));
    }

    void valoriMostrati()
    {
        m_opzioni.osSepCampi = QStringLiteral("\t");
        m_opzioni.osDelimStr = QStringLiteral("'");
        // Paper 0 is set here but not checked in the labels that follow.
        m_opzioni.setOvOpzione(QStringLiteral("NumTipoCarta"), 12, qint16(0));
        PicSalPar &p = Apri(false);
        QCOMPARE(p.ComOk->text(), QStringLiteral("&Salvare"));
        QCOMPARE(p.FraQualeIni->title(), QStringLiteral("Dove salvare"));
        // The panel opens with all boxes ticked in save mode as well as in delete mode.
        for (QCheckBox *c : p.Che)
            QVERIFY(c->isChecked());
        const QList<QPair<int, QString>> attesi{
            {0, QStringLiteral("Fissa")},       {1, QStringLiteral("Sì")},         {2, QStringLiteral("/dati/lista.csv")},
            {3, QStringLiteral("Excel")},       {4, QStringLiteral("/dati")},      {5, QStringLiteral("Tab")},
            {6, QStringLiteral("'")},           {7, QStringLiteral("Sì")},         {8, QStringLiteral("0,75")},
            {9, QStringLiteral("0")},           {11, QStringLiteral("File")},      {15, QStringLiteral("66")},
            {18, QStringLiteral("Sì")},         {19, QStringLiteral("Laser S5")},  {21, QStringLiteral("7")},
            {22, QStringLiteral("Default")}};
        for (const auto &[etichetta, testo] : attesi)
            QCOMPARE(p.LabValParam[etichetta]->text(), testo);
        // Box 7's caption is checked word for word, including the double space inside it.
        QCOMPARE(p.LabDaSalvare[7]->text(), QStringLiteral("Tolgo il formato nei campi numerici  per stampe su file:"));

        // Opened again after a confirmation: every box ticked, the file and
        // zone chosen last still chosen.
        p.OptIniStd->setChecked(true);
        p.OptSalInDef->setChecked(true);
        // Saves ForzaVert into the defaults of the common file; the choices made here are
        // remembered when the panel reopens.
        Conferma({1});
        m_f->ComSalOpz->click();
        for (QCheckBox *c : p.Che)
            QVERIFY(c->isChecked());
        QVERIFY(p.OptIniStd->isChecked() && p.OptSalInDef->isChecked());
        // The common file, gsFileIni2, now holds the saved key.
        QCOMPARE(FileIni::Voci(gsFileIni2, kDefault), (Voci{{QStringLiteral("ForzaVert"), QStringLiteral("-1")}}));
        // A new load of the dialog starts again from this terminal's file and
        // this print's section.
        m_f->show();
        m_f->close();
        m_f->Carica();
        m_f->setOgOpzSta(&m_opzioni);
        m_f->ComSalOpz->click();
        QVERIFY(p.OptIniPers->isChecked() && p.OptSalInStamp->isChecked());
    }

    // Where the fixed-length form goes reads in Italian, as the status line
    // says it, not as the words of a Boolean.
    void valoreStampaFissaSu_data()
    {
        QTest::addColumn<bool>("suStampante");
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("su file") << false << QStringLiteral("File");
        QTest::newRow("su stampante") << true << QStringLiteral("Stampante");
    }
    void valoreStampaFissaSu()
    {
        QFETCH(bool, suStampante);
        m_opzioni.obFisStampante = suStampante;
        PicSalPar &p = Apri(false);
        // Box 11 shows where the fixed form goes as a word, File or Stampante, not as the -1/0
        // that is saved.
        QTEST(p.LabValParam[11]->text(), "mostrato");
        p.ComAnnulla->click();
    }

    // The automatic PDF saved on is read back with the PDF file and the
    // settings of the parameters, as ticking its box gives them: the next
    // session's print writes the PDF instead of stopping for a file name.
    void pdfAutomaticoRiletto_data()
    {
        QTest::addColumn<QString>("salvato");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("attivo") << "S" << true;
        // A lowercase "n" is read as not active; only "S" turns the flag on.
        QTest::newRow("non attivo") << "n" << false;
    }
    void pdfAutomaticoRiletto()
    {
        QFETCH(QString, salvato);
        QFETCH(bool, pdf);
        const QString file = m_dir.filePath(QStringLiteral("automatico.pdf"));
        QFile::remove(file);
        // The menu parameters from which reading derives the PDF name and the list of settings
        // checked below.
        const QList<std::pair<QString, QString>> parametri{{QStringLiteral("UsaPdfCreator"), QStringLiteral("S")},
                                                           {QStringLiteral("CreatorAutosaveStart"), QStringLiteral("N")},
                                                           {QStringLiteral("PdfNomeFile"), file}};
        for (const auto &[nome, valore] : parametri)
            m_menu->imposta(nome, valore);
        // Clears the three parameters however the test ends, so later tests do not see them.
        const auto azzera = qScopeGuard([&] {
            for (const auto &[nome, valore] : parametri)
                m_menu->imposta(nome, QString());
        });
        QVERIFY(FileIni::Scrivi(gsFileIni, kSezione, QStringLiteral("PdfNomeAutom"), salvato));
        OpzioniStampa letto(kSezione);
        LeggiOpzioniSalvate(letto);
        QCOMPARE(letto.OpzioneAttiva(QStringLiteral("PdfAutomAbil")), pdf);
        // The PDF file name is taken from the PdfNomeFile parameter only when the flag is active;
        // otherwise it stays empty.
        QCOMPARE(letto.ovOpzione(QStringLiteral("PdfNomeFile"), 8).toString(), pdf ? file : QString());
        // The settings are expected in this order: both ini paths, the UsaPdfCreator and
        // CreatorAutosaveStart values, and a final empty string.
        const QStringList impostazioni{gsFileIni, gsFileIni2, QStringLiteral("S"), QStringLiteral("N"), QString()};
        QCOMPARE(letto.ovOpzione(QStringLiteral("PdfAutomImpPar")).toStringList(), pdf ? impostazioni : QStringList());
        if (!pdf)
            return;
        // A print with the options read back must write the PDF into the file instead of stopping
        // for a name, so the file ends up non-empty.
        SupportoScelta::StampaProva(20, letto);
        QVERIFY(QFileInfo(file).size() > 0);
    }
};

// Runs every private slot in declaration order, calling init and cleanup around each test function
// and each data row.
QTEST_MAIN(TestOpzioniSalvate)
#include "tst_opzionisalvate.moc"
