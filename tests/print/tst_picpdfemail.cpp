// The PDF and e-mail parameters panel of the print-options dialog
// offscreen: loading and writing back in the single and the numbered
// layout, slots and configurations out of range, the SSL checks, the save
// mask, the requests to the menu program, the ask mode with missing and
// complete data, the number fields and the masked passwords; the automatic
// PDF box of the dialog.

#include "ColoriVb.h"
#include "FinestraModale.h"
#include "DatiEmail.h"
#include "Globali.h"
#include "OpzioniStampa.h"
#include "PicPdfEmail.h"
#include "SistemaTabella.h"
#include "SupportoScelta.h"
#include "SupportoStampa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace SupportoStampa;

class TstPicPdfEmail : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    MenuFinto *m_menu = nullptr;
    ModuloStampaProva m_modulo;
    SistemaTabella m_sistema;
    std::unique_ptr<FrmSceltaStam> m_dialogo;
    OpzioniStampa m_opzioni;

    PicPdfEmail &P() { return *m_dialogo->findChild<PicPdfEmail *>(); }
    static QStringList Testi() { return RegistroDialoghi::istanza().testi(); }
    // What the panel wrote to the menu program, "name=value" in order.
    QStringList Scritte() const
    {
        QStringList s;
        for (const QString &r : std::as_const(m_menu->registro))
            if (r.startsWith(QStringLiteral("ScriviVar ")))
                s << r.mid(10);
        return s;
    }
    QString Scritta(const QString &nome) const
    {
        const QStringList s = Scritte().filter(QRegularExpression(QStringLiteral("^") + nome + QStringLiteral("=")));
        return s.isEmpty() ? QStringLiteral("<non scritta>") : s.last().mid(nome.size() + 1);
    }
    void Imposta(const QList<std::pair<const char *, const char *>> &variabili)
    {
        for (const auto &[nome, valore] : variabili)
            m_menu->imposta(QLatin1String(nome), QString::fromUtf8(valore));
    }
    // The three sending configurations of the numbered layout.
    void TreConfigurazioni()
    {
        Imposta({{"EmailTipoNum", "2"},         {"EmailTipoInvio1", "C"},       {"EmailTipoInvio2", ""},
                 {"EmailTipoInvio3", "e"},      {"EmailInd1", "uno@example.org"}, {"EmailInd2", "due@example.org"},
                 {"EmailInd3", "tre@example.org"}, {"EmailLogin2", "login2"},    {"EmailServerSMTP2", "smtp2"},
                 {"EmailPwd2", "pwd2"},         {"EmailNumPorta2", "465"},      {"EmailNumTesto3", "4"},
                 {"EmailUsaSSL3", "S"},         {"EmailDirStunnel3", "/tmp"},   {"EmailTo1", "a@example.org"},
                 {"EmailToNum", "1"}});
    }

    // "&Ok" pressed gives `messaggio` alone, or no message; a refusal writes
    // nothing and leaves the panel open.
    bool okComeAtteso(const QString &messaggio)
    {
        m_menu->registro.clear();
        RegistroDialoghi::istanza().azzera();
        P().ComPEOk->click();
        const bool rifiutato = !messaggio.isEmpty();
        return Testi() == (rifiutato ? QStringList{messaggio} : QStringList{}) && Scritte().isEmpty() == rifiutato
               && P().isVisibleTo(m_dialogo.get()) == rifiutato;
    }

private slots:
    void initTestCase()
    {
        RegistraServizioEmail();
        m_sistema.stampanti = {{QStringLiteral("Ufficio"), QStringLiteral("ipp://server/ufficio"), 9}};
        m_sistema.porte = {{QStringLiteral("Ufficio"), QStringLiteral("CUPS,ipp://server/ufficio,15,45")}};
        m_sistema.device = QStringLiteral("Ufficio,CUPS,ipp://server/ufficio");
    }
    void cleanupTestCase() { SupportoScelta::Chiudi(m_dialogo); }
    void init()
    {
        delete m_menu;
        m_menu = SupportoScelta::Prepara(this, m_modulo, m_sistema);
        RegistroDialoghi::istanza().azzera();
        m_opzioni = OpzioniStampa(QStringLiteral("frmTsGesTestLis"));
        SupportoScelta::Apri(m_dialogo, m_opzioni);
        m_menu->registro.clear();
    }
    void cleanup() { m_dialogo.reset(); }

    // The single layout: bare names, configuration 1 alone.
    void layoutSingolo()
    {
        Imposta({{"UsaPdfCreator", "s"},
                 {"UsaPdf995", "N"},
                 {"CreatorAutosaveStart", "S"},
                 {"PdfNomeFile", "/tmp/stampa.pdf"},
                 {"EmailTo1", "uno@example.org"},
                 {"EmailTo2", "due@example.org"},
                 {"EmailTo3", "tre@example.org"},
                 {"EmailToNum", "2"},
                 {"EmailTipoInvio", "X"},
                 {"EmailTipoInvio2", "C"},
                 {"EmailInd", "invio@example.org"},
                 {"EmailCentro", "Farmacia"},
                 {"EmailReplay", "r@example.org"},
                 {"EmailNumTesto", "3"},
                 {"EmailNumPorta", "0"},
                 {"EmailUsaSSL", "s"},
                 {"EmailFileLog", "/tmp/email.log"},
                 {"EmailFlagNotifica", "True"},
                 {"StampeEmail", "N"}});
        m_opzioni.setOvOpzione(QStringLiteral("EmailToTemp"), 8, QStringLiteral("temp@example.org"));
        P().ComParIniPE_Click();
        QVERIFY(P().isVisibleTo(m_dialogo.get()));
        QVERIFY(!P().mbEmailMultiConf);
        QVERIFY(!P().CboEmailTipoNum->isEnabled());
        QVERIFY(P().ChePdfEmailVal(1)->isChecked());
        QVERIFY(!P().ChePdfEmailVal(2)->isChecked());
        QVERIFY(P().ChePdfEmailVal(4)->isChecked());
        QCOMPARE(P().txt(1003)->text(), QStringLiteral("/tmp/stampa.pdf"));
        // Slot 2 in view.
        QCOMPARE(P().miEmailToCor, 2);
        QCOMPARE(P().CboEmailToNum->currentIndex(), 1);
        QVERIFY(P().txt(1505)->isVisibleTo(m_dialogo.get()) && !P().txt(1005)->isVisibleTo(m_dialogo.get()) && !P().txt(1515)->isVisibleTo(m_dialogo.get()));
        // Any other type in configuration 1 is "Sendmail"; the sender bare.
        QVERIFY(P().OptPETipoInvio(0)->isChecked());
        QCOMPARE(P().txt(1008)->text(), QStringLiteral("invio@example.org"));
        QCOMPARE(P().txt(1012)->text(), QStringLiteral("r@example.org"));
        QCOMPARE(P().txt(1017)->text(), QStringLiteral("3"));
        QCOMPARE(P().txt(1019)->text(), QString());
        QVERIFY(P().ChePdfEmailVal(20)->isChecked());
        QVERIFY(P().ChePdfEmailVal(13)->isChecked());
        QVERIFY(!P().ChePdfEmailVal(16)->isChecked());
        QCOMPARE(P().txt(1520)->text(), QStringLiteral("temp@example.org"));
        // The customer's description shows only after a lookup: its design caption never.
        QCOMPARE(P().Lab1520->text(), QString());
        // Configurations 2 and 3 are not loaded.
        QVERIFY(!P().OptPETipoInvio(6)->isChecked());

        m_menu->registro.clear();
        P().ChePdfEmailVal(2)->setChecked(true);
        P().ChePdfEmailVal(20)->setChecked(false);
        P().txt(1520)->setText(QStringLiteral("altro@example.org"));
        P().txt(1019)->setText(QStringLiteral("25"));
        P().AggIniPE();
        QCOMPARE(Scritta(QStringLiteral("UsaPdfCreator")), QStringLiteral("S"));
        QCOMPARE(Scritta(QStringLiteral("UsaPdf995")), QStringLiteral("S"));
        QCOMPARE(Scritta(QStringLiteral("EmailToNum")), QStringLiteral("2"));
        QCOMPARE(Scritta(QStringLiteral("EmailTo")), QStringLiteral("due@example.org"));
        QCOMPARE(Scritta(QStringLiteral("EmailTipoInvio")), QStringLiteral("S"));
        QCOMPARE(Scritta(QStringLiteral("EmailNumPorta")), QStringLiteral("25"));
        // A cleared SSL box is the empty text, cleared PDF boxes "N".
        QCOMPARE(Scritta(QStringLiteral("EmailUsaSSL")), QString());
        QCOMPARE(Scritta(QStringLiteral("StampeEmail")), QStringLiteral("N"));
        QCOMPARE(Scritta(QStringLiteral("EmailFlagNotifica")), QStringLiteral("true"));
        QCOMPARE(Scritta(QStringLiteral("EmailTipoInvio2")), QStringLiteral("<non scritta>"));
        QCOMPARE(m_opzioni.ovOpzione(QStringLiteral("EmailToTemp"), 8).toString(), QStringLiteral("altro@example.org"));
        // Last, configuration 1 becomes the active one of the numbered layout.
        QCOMPARE(Scritte().last(), QStringLiteral("EmailTipoNum=1"));
    }

    // The numbered layout: each configuration its own names.
    void layoutNumerato()
    {
        TreConfigurazioni();
        P().ComParIniPE_Click();
        QVERIFY(P().mbEmailMultiConf);
        QVERIFY(P().CboEmailTipoNum->isEnabled());
        QCOMPARE(P().miEmailTipoCor, 2);
        QCOMPARE(P().CboEmailTipoNum->currentIndex(), 1);
        QVERIFY(P().PicEmailAttiva(1)->isVisibleTo(m_dialogo.get()) && !P().PicEmailAttiva(0)->isVisibleTo(m_dialogo.get()));
        QVERIFY(P().OptPETipoInvio(1)->isChecked());  // "C" in configuration 1
        QVERIFY(P().OptPETipoInvio(9)->isChecked());  // empty: "Non usato" in configuration 2
        QVERIFY(P().OptPETipoInvio(13)->isChecked()); // "e": "See" in configuration 3
        QCOMPARE(P().txt(1108)->text(), QStringLiteral("due@example.org"));
        QCOMPARE(P().txt(1119)->text(), QStringLiteral("465"));
        QCOMPARE(P().txt(1217)->text(), QStringLiteral("4"));
        QVERIFY(P().ChePdfEmailVal(220)->isChecked());

        // Configuration 3 chosen and written back as the active one.
        m_menu->registro.clear();
        P().CboEmailTipoNum->setCurrentIndex(2);
        P().CboEmailTipoNum_Click();
        QVERIFY(P().PicEmailAttiva(2)->isVisibleTo(m_dialogo.get()));
        P().OptPETipoInvio(14)->setChecked(true);
        P().ChePdfEmailVal(220)->setChecked(false);
        P().AggIniPE();
        QCOMPARE(Scritta(QStringLiteral("EmailTipoInvio1")), QStringLiteral("C"));
        QCOMPARE(Scritta(QStringLiteral("EmailTipoInvio2")), QString());
        QCOMPARE(Scritta(QStringLiteral("EmailTipoInvio3")), QString());
        QCOMPARE(Scritta(QStringLiteral("EmailInd2")), QStringLiteral("due@example.org"));
        QCOMPARE(Scritta(QStringLiteral("EmailNumPorta2")), QStringLiteral("465"));
        QCOMPARE(Scritta(QStringLiteral("EmailInd")), QStringLiteral("<non scritta>"));
        QCOMPARE(Scritte().last(), QStringLiteral("EmailTipoNum=3"));
    }

    void numeriFuoriIntervallo_data()
    {
        QTest::addColumn<QString>("toNum");
        QTest::addColumn<QString>("tipoNum");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("configurazione");
        QTest::addColumn<bool>("numerato");
        QTest::newRow("vuoti") << "" << "" << 1 << 1 << false;
        QTest::newRow("zero") << "0" << "0" << 1 << 1 << false;
        QTest::newRow("negativi") << "-2" << "-1" << 1 << 1 << false;
        QTest::newRow("lettere") << "x" << "x" << 1 << 1 << false;
        QTest::newRow("tre") << "3" << "3" << 3 << 3 << true;
        QTest::newRow("oltre tre") << "7" << "5" << 1 << 1 << true;
    }
    void numeriFuoriIntervallo()
    {
        QFETCH(QString, toNum);
        QFETCH(QString, tipoNum);
        m_menu->imposta(QStringLiteral("EmailToNum"), toNum);
        m_menu->imposta(QStringLiteral("EmailTipoNum"), tipoNum);
        P().ComParIniPE_Click();
        QTEST(P().miEmailToCor, "slot");
        QTEST(P().miEmailTipoCor, "configurazione");
        QTEST(P().mbEmailMultiConf, "numerato");
        QCOMPARE(P().CboEmailToNum->currentIndex(), P().miEmailToCor - 1);
        QVERIFY(P().PicEmailAttiva(P().miEmailTipoCor - 1)->isVisibleTo(m_dialogo.get()));
    }

    void controlliSsl_data()
    {
        QTest::addColumn<int>("configurazione");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("CDO") << 1 << 1 << "/tmp" << "L'uso di SSL è possibile solo usando tipo invio 'See'";
        QTest::newRow("See senza cartella") << 2 << 3 << "" << "Con l'uso di SSL è obbligatorio inserire la directory stunnel";
        QTest::newRow("See, cartella inesistente") << 3 << 3 << "/non/esiste" << "La directory stunnel è inesistente";
        QTest::newRow("See con cartella") << 3 << 3 << "/tmp" << "";
        // A configuration out of view blocks all the same.
        QTest::newRow("nascosta, Non usato") << 3 << 4 << "/tmp" << "L'uso di SSL è possibile solo usando tipo invio 'See'";
    }
    void controlliSsl()
    {
        QFETCH(int, configurazione);
        QFETCH(int, tipo);
        QFETCH(QString, cartella);
        QFETCH(QString, messaggio);
        TreConfigurazioni();
        m_menu->imposta(QStringLiteral("EmailUsaSSL3"), QString());
        P().ComParIniPE_Click();
        const int b = 100 * (configurazione - 1);
        P().ChePdfEmailVal(b + 20)->setChecked(true);
        P().OptPETipoInvio(5 * (configurazione - 1) + tipo)->setChecked(true);
        P().txt(1021 + b)->setText(cartella);
        QVERIFY2(okComeAtteso(messaggio), qPrintable(Testi().join(u'|')));
        P().show();
        RegistroDialoghi::istanza().azzera();
        P().ComPESalva->click();
        QCOMPARE(Testi(), messaggio.isEmpty() ? QStringList{} : QStringList{messaggio});
    }

    // A field in the error colour stops OK and save, and takes the focus.
    // A field of the panel in the error colour stops "&Ok" and takes the
    // focus; one of the dialog beneath, which the panel covers and does not
    // write, does not.
    void campoInErrore_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("fermato");
        QTest::newRow("porta del pannello") << "txt_1019" << true;
        QTest::newRow("pagina della finestra") << "txt_10" << false;
        QTest::newRow("righe della lunghezza fissa") << "TxtFisRighe" << false;
    }
    void campoInErrore()
    {
        QFETCH(QString, campo);
        QFETCH(bool, fermato);
        m_dialogo->show();
        P().ComParIniPE_Click();
        auto *casella = m_dialogo->findChild<QLineEdit *>(campo);
        QVERIFY(casella);
        ColoriVb::impostaSfondo(casella, ColoriVb::Errore);
        P().ComPEOk->click();
        QCOMPARE(Testi(), fermato ? QStringList{QStringLiteral("ci sono dei dati non validi")} : QStringList());
        QCOMPARE(m_menu->registro.filter(QStringLiteral("ScriviVar")).isEmpty(), fermato);
        QCOMPARE(P().isVisible(), fermato);
        if (fermato)
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(casella));
    }

    // What stops "&Ok" in a configuration out of view is brought into view
    // (the combo with it), a field with the focus; a configuration the
    // single layout neither shows nor writes stops nothing.
    void erroreFuoriVista_data()
    {
        QTest::addColumn<QString>("tipoNum");
        QTest::addColumn<QString>("errore");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<int>("inVista");
        QTest::newRow("porta della terza") << "2" << "porta" << "ci sono dei dati non validi" << 3;
        QTest::newRow("stunnel della terza") << "2" << "stunnel" << "La directory stunnel è inesistente" << 3;
        QTest::newRow("porta della prima, in vista") << "1" << "porta1" << "ci sono dei dati non validi" << 1;
        QTest::newRow("stunnel della terza, layout singolo") << "0" << "stunnel" << "" << 1;
    }
    void erroreFuoriVista()
    {
        QFETCH(QString, tipoNum);
        QFETCH(QString, errore);
        QFETCH(QString, messaggio);
        QFETCH(int, inVista);
        TreConfigurazioni();
        m_menu->imposta(QStringLiteral("EmailDirStunnel3"), QStringLiteral("/non/esiste"));
        m_dialogo->show();
        QVERIFY(QTest::qWaitForWindowActive(m_dialogo.get()));
        P().ComParIniPE_Click();
        QVERIFY(P().ChePdfEmailVal(220)->isChecked());
        // Read again in the layout of the row, configuration 1 in view.
        m_menu->imposta(QStringLiteral("EmailTipoNum"), tipoNum);
        P().ComPERileggi_Click();
        QLineEdit *porta = P().txt(errore == u"porta1" ? 1019 : 1219);
        if (errore.startsWith(u"porta")) {
            porta->setText(QStringLiteral("porta"));
            ColoriVb::impostaSfondo(porta, ColoriVb::Errore);
            m_menu->imposta(QStringLiteral("EmailUsaSSL3"), QString());
            P().ChePdfEmailVal(220)->setChecked(false);
        }
        P().CboEmailTipoNum->setCurrentIndex(0);
        P().CboEmailTipoNum_Click();
        QVERIFY(P().PicEmailAttiva(0)->isVisible());
        QVERIFY2(okComeAtteso(messaggio), qPrintable(Testi().join(u'|')));
        if (messaggio.isEmpty())
            return;
        QCOMPARE(P().CboEmailTipoNum->currentIndex(), inVista - 1);
        QVERIFY(P().PicEmailAttiva(inVista - 1)->isVisible());
        if (errore.startsWith(u"porta"))
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(porta));
    }

    // Number fields (the dialog's handling of its txt array): a whole
    // number or empty; anything else red, and so is a port no server has
    // (the sending would take the default port for it, or refuse it).
    void campiNumerici_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<bool>("errore");
        QTest::newRow("intero") << 1019 << "587" << "587" << false;
        QTest::newRow("vuoto") << 1019 << "" << "" << false;
        QTest::newRow("lettere") << 1019 << "porta" << "porta" << true;
        QTest::newRow("decimale: arrotondato") << 1019 << "2,5" << "3" << false;
        QTest::newRow("ultima porta") << 1219 << "65535" << "65535" << false;
        QTest::newRow("porta oltre l'ultima") << 1119 << "65536" << "65536" << true;
        QTest::newRow("porta negativa") << 1019 << "-587" << "-587" << true;
        QTest::newRow("porta oltre i 32 bit") << 1019 << "4294967321" << "4294967321" << true;
        QTest::newRow("numero del testo grande") << 1017 << "65536" << "65536" << false;
    }
    void campiNumerici()
    {
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(QString, mostrato);
        QFETCH(bool, errore);
        TreConfigurazioni();
        m_dialogo->show();
        QVERIFY(QTest::qWaitForWindowActive(m_dialogo.get()));
        P().ComParIniPE_Click();
        P().CboEmailTipoNum->setCurrentIndex(campo / 100 - 10);
        P().CboEmailTipoNum_Click();
        P().txt(campo)->setFocus();
        QTRY_VERIFY(P().txt(campo)->hasFocus());
        P().txt(campo)->setText(testo);
        P().txt(1003)->setFocus();
        QTRY_VERIFY(P().txt(1003)->hasFocus());
        QCOMPARE(P().txt(campo)->text(), mostrato);
        QCOMPARE(ColoriVb::inErrore(P().txt(campo)), errore);
    }

    void mascheraDiSalvataggio_data()
    {
        QTest::addColumn<bool>("seleziona");
        QTest::addColumn<bool>("comune");
        QTest::addColumn<QString>("maschera");
        // Configuration 1: fields 1-22; 2 and 3 only theirs (6, 8-12, 14,
        // 15, 17-21), "X" the others. Passwords (15) never selected.
        const QString tutti1 = QStringLiteral("SSSSSSSSSSSSSSNSSSSSSS");
        const QString tutti23 = QStringLiteral("XXXXXSXSSSSSXSNXSSSSSX");
        const QString nessuno1 = QString(22, u'N');
        const QString nessuno23 = QStringLiteral("XXXXXNXNNNNNXNNXNNNNNX");
        QTest::newRow("seleziona tutto") << true << false << u'p' + tutti1 + tutti23 + tutti23;
        QTest::newRow("seleziona tutto, file comune") << true << true << u'g' + tutti1 + tutti23 + tutti23;
        QTest::newRow("deseleziona tutto") << false << false << u'p' + nessuno1 + nessuno23 + nessuno23;
    }
    void mascheraDiSalvataggio()
    {
        QFETCH(bool, seleziona);
        QFETCH(bool, comune);
        QFETCH(QString, maschera);
        P().ComParIniPE_Click();
        // The file of this terminal is chosen when the panel opens.
        QVERIFY(P().OptPEDove[0]->isChecked());
        P().OptPEDove[comune ? 1 : 0]->setChecked(true);
        (seleziona ? P().ComPESel : P().ComPEDesel)->click();
        QCOMPARE(P().SalvaCancIniPE().size(), 67);
        QCOMPARE(P().SalvaCancIniPE(), maschera);
        // Opening the panel ticks every box but the passwords.
        P().ComPEDesel->click();
        P().ComParIniPE_Click();
        QVERIFY(P().ChePdfEmailSalva(22)->isChecked() && P().ChePdfEmailSalva(106)->isChecked());
        QVERIFY(!P().ChePdfEmailSalva(15)->isChecked() && !P().ChePdfEmailSalva(215)->isChecked());
    }

    // The requests to the menu program of each button.
    void richieste()
    {
        P().ComParIniPE_Click();
        P().ComPEDesel->click();
        P().ChePdfEmailSalva(8)->setChecked(true);
        const QString maschera = P().SalvaCancIniPE();
        m_menu->registro.clear();
        P().ComPESalva->click();
        QCOMPARE(Scritte().last(), QStringLiteral("ScriviIniComuni=+") + maschera + QStringLiteral("V"));
        QVERIFY(Scritte().contains(QStringLiteral("EmailTipoNum=1")));
        QVERIFY(!P().isVisibleTo(m_dialogo.get()));

        P().ComParIniPE_Click();
        P().ComPEDesel->click();
        m_menu->registro.clear();
        P().ComPECanc->click();
        QCOMPARE(Scritte(), (QStringList{QStringLiteral("ScriviIniComuni=-") + P().SalvaCancIniPE() + QStringLiteral("V"),
                                         QStringLiteral("LeggiIniComuni=1")}));
        QVERIFY(!P().isVisibleTo(m_dialogo.get()));

        // Read again from the files, then shown.
        P().ComParIniPE_Click();
        m_menu->registro.clear();
        m_menu->imposta(QStringLiteral("PdfNomeFile"), QStringLiteral("/tmp/nuovo.pdf"));
        P().ComPERileggi->click();
        QCOMPARE(Scritte(), QStringList{QStringLiteral("LeggiIniComuni=1")});
        QCOMPARE(P().txt(1003)->text(), QStringLiteral("/tmp/nuovo.pdf"));
        // The shared values as they are now, edits discarded.
        P().txt(1003)->setText(QStringLiteral("modificato"));
        P().ComPeDatiCor->click();
        QCOMPARE(P().txt(1003)->text(), QStringLiteral("/tmp/nuovo.pdf"));

        // "&Ok" writes the variables and nothing to the files.
        m_menu->registro.clear();
        P().ComPEOk->click();
        QVERIFY(!Scritte().isEmpty());
        QVERIFY(Scritte().filter(QStringLiteral("IniComuni")).isEmpty());
        QVERIFY(!P().isVisibleTo(m_dialogo.get()));

        // "&Annulla": "&No" stays, "&Sì" leaves without writing.
        P().ComParIniPE_Click();
        m_menu->registro.clear();
        RegistroDialoghi::istanza().accoda(2);
        P().ComPEAnnulla->click();
        QVERIFY(P().isVisibleTo(m_dialogo.get()));
        RegistroDialoghi::istanza().accoda(1);
        P().ComPEAnnulla->click();
        QVERIFY(!P().isVisibleTo(m_dialogo.get()));
        QCOMPARE(Testi().last(), QStringLiteral("Confermi uscita senza salvataggio"));
        QVERIFY(Scritte().isEmpty());
    }

    // Ask mode: missing data keep the dialog; complete data end it.
    void modoRichiesta()
    {
        TreConfigurazioni();
        m_menu->imposta(QStringLiteral("EmailServerSMTP2"), QString());
        bool rimasto = false;
        QTimer::singleShot(0, m_dialogo.get(), [this, &rimasto] {
            P().ComPEOk->click();
            rimasto = m_dialogo->isVisible();
            P().txt(1111)->setText(QStringLiteral("smtp.example.org"));
            P().ComPEOk->click();
            if (m_dialogo->isVisible())
                m_dialogo->reject();
        });
        m_dialogo->oiRichDatiEmail = 1000;
        QVERIFY(P().RichDatiEmail());
        QVERIFY(rimasto);
        QCOMPARE(Testi(), (QStringList{QStringLiteral("Login o password non valida per spedizione email"),
                                       QStringLiteral("mancano dati obbligatori per l'invio dell'email")}));
        QCOMPARE(m_dialogo->oiRichDatiEmail, 0);
        QCOMPARE(m_menu->LeggiVar(QStringLiteral("EmailServerSMTP2"), {}), QStringLiteral("smtp.example.org"));

        // Cancelled: 200, then back to 0 with the answer false.
        int durante = 0;
        QTimer::singleShot(0, m_dialogo.get(), [this, &durante] {
            RegistroDialoghi::istanza().accoda(1);
            P().ComPEAnnulla->click();
            durante = m_dialogo->oiRichDatiEmail;
            if (m_dialogo->isVisible())
                m_dialogo->reject();
        });
        m_dialogo->oiRichDatiEmail = 1000;
        QVERIFY(!P().RichDatiEmail());
        QCOMPARE(durante, 200);
        QCOMPARE(m_dialogo->oiRichDatiEmail, 0);
    }

    // The ask mode lays the panel over the boxes of the dialog, attached now
    // to the print's options: a box the operator left there for another
    // print must not write that print's value into this one's, neither when
    // the focus moves to the panel nor when the dialog is closed after it.
    void modoRichiestaNonCambiaLaStampa_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::newRow("pagina da") << "txt_10";
        QTest::newRow("pagina a") << "txt_20";
        QTest::newRow("righe della lunghezza fissa") << "TxtFisRighe";
    }
    void modoRichiestaNonCambiaLaStampa()
    {
        QFETCH(QString, campo);
        OpzioniStampa altra(QStringLiteral("Altra"));
        altra.setOvOpzione(QStringLiteral("PaginaDa"), 12, 3);
        altra.setOvOpzione(QStringLiteral("PaginaA"), 12, 5);
        altra.oiFisRighe = 66;
        altra.oiStaVid = campo.startsWith(u't') ? OpzioniStampa::SuStampante : OpzioniStampa::SuFissa;
        altra.osFisFileName = m_dir.filePath(QStringLiteral("fisso.txt"));
        FrmSceltaStam &f = SupportoScelta::Apri(m_dialogo, altra);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto *casella = f.findChild<QLineEdit *>(campo);
        casella->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(casella->hasFocus());
        f.close();
        QVERIFY(!f.isVisible());

        TreConfigurazioni();
        OpzioniStampa stampa(QStringLiteral("Stampa"));
        f.Carica();
        f.setOgOpzSta(&stampa);
        QTimer::singleShot(0, &f, [this] {
            QVERIFY(QTest::qWaitForWindowActive(m_dialogo.get()));
            P().txt(1114)->setFocus(Qt::MouseFocusReason);
            P().ComPEOk->click();
            if (m_dialogo->isVisible())
                m_dialogo->reject();
        });
        f.oiRichDatiEmail = 1000;
        QVERIFY(P().RichDatiEmail());
        QCOMPARE(stampa.OpzioneIntera(QStringLiteral("PaginaDa")), 0);
        QCOMPARE(stampa.OpzioneIntera(QStringLiteral("PaginaA")), 0);
        QCOMPARE(stampa.oiFisRighe, qint16(0));
    }

    // The dialog closed by its close box with the panel open: the next load
    // has no panel over it, and the next print's temporary recipient is
    // its own, not the one the panel kept of the print before.
    void pannelloChiusoConLaFinestra()
    {
        OpzioniStampa prima(QStringLiteral("Prima"));
        prima.setOvOpzione(QStringLiteral("EmailToTemp"), 8, QStringLiteral("cliente.uno@example.org"));
        FrmSceltaStam &f = SupportoScelta::Apri(m_dialogo, prima);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.ComParIniPE->click();
        QCOMPARE(P().txt(1520)->text(), QStringLiteral("cliente.uno@example.org"));
        f.close();
        QVERIFY(!f.isVisible());

        OpzioniStampa dopo(QStringLiteral("Dopo"));
        f.Carica();
        f.setOgOpzSta(&dopo);
        QVERIFY(f.VisDecodOk());
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QVERIFY(!P().isVisible());
        f.ComParIniPE->click();
        QCOMPARE(P().txt(1520)->text(), QString());
        P().ComPEOk->click();
        QCOMPARE(dopo.ovOpzione(QStringLiteral("EmailToTemp"), 8).toString(), QString());
    }

    // The dialog's automatic-PDF box: ticked, the print goes to the PDF
    // printer of the settings and may be sent; cleared, neither.
    void casellaPdfAutomatico()
    {
        m_menu->imposta(QStringLiteral("UsaPdfCreator"), QStringLiteral("S"));
        m_menu->imposta(QStringLiteral("StampeEmail"), QStringLiteral("S"));
        m_menu->imposta(QStringLiteral("PdfNomeFile"), QStringLiteral("/tmp/lista.pdf"));
        m_opzioni.osNomeStampante = QStringLiteral("Ufficio");
        FrmSceltaStam &f = SupportoScelta::Apri(m_dialogo, m_opzioni);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QVERIFY(f.ChePdfAutom->isEnabled() && f.ComParIniPE->isEnabled());
        QVERIFY(!f.CheInviaEmail->isEnabled());
        f.ChePdfAutom->click();
        QCOMPARE(m_opzioni.osNomeStampante, QStringLiteral("PDFCreator"));
        QCOMPARE(m_opzioni.osNomePorta, kPortaPdf);
        QVERIFY(m_opzioni.OpzioneAttiva(QStringLiteral("PdfAutomAbil")));
        QCOMPARE(m_opzioni.ovOpzione(QStringLiteral("PdfNomeFile"), 8).toString(), QStringLiteral("/tmp/lista.pdf"));
        QVERIFY(f.LabStaAttuale->text().contains(QStringLiteral("PDFCreator")));
        QVERIFY(f.CheInviaEmail->isEnabled());
        f.CheInviaEmail->click();
        QVERIFY(m_opzioni.OpzioneAttiva(QStringLiteral("EmailInvia")));
        // Cleared: no e-mail, no PDF, the print's own printer back.
        f.ChePdfAutom->click();
        QVERIFY(!f.CheInviaEmail->isChecked() && !f.CheInviaEmail->isEnabled());
        QVERIFY(!m_opzioni.OpzioneAttiva(QStringLiteral("EmailInvia")));
        QVERIFY(!m_opzioni.OpzioneAttiva(QStringLiteral("PdfAutomAbil")));
        QCOMPARE(m_opzioni.osNomeStampante, QStringLiteral("Ufficio"));
        // "Par ini Pdf/Email" lays the panel over the dialog.
        f.ComParIniPE->click();
        QVERIFY(P().isVisible());
        QCOMPARE(P().geometry(), f.rect());
    }

    // "Cerca": the log file by the save-as box, the stunnel folder by the
    // folder box; cancelled, the field stays as it was.
    void cerca()
    {
        P().ComParIniPE_Click();
        const QString log = m_dir.filePath(QStringLiteral("email.txt"));
        AllaFinestraModale<QFileDialog>(this, [log](QFileDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Nome del file per log"));
            d->selectFile(log);
            if (auto *nome = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                nome->setText(QFileInfo(log).fileName());
            static_cast<QDialog *>(d)->accept();
        });
        P().ComCerca_Click(1007);
        QCOMPARE(P().txt(1007)->text(), log);
        AllaFinestraModale<QFileDialog>(this, [](QFileDialog *d) { d->reject(); });
        P().ComCerca_Click(1007);
        QCOMPARE(P().txt(1007)->text(), log);
        AllaFinestraModale<QFileDialog>(this, [this](QFileDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Directory per stunnel"));
            d->setDirectory(m_dir.path());
            static_cast<QDialog *>(d)->accept();
        });
        P().ComCerca_Click(1121);
        QCOMPARE(P().txt(1121)->text(), m_dir.path());
    }

    void passwordMascherate()
    {
        for (int b : {0, 100, 200})
            QCOMPARE(P().txt(1015 + b)->echoMode(), QLineEdit::Password);
        QCOMPARE(P().txt(1014)->echoMode(), QLineEdit::Normal);
    }
};

QTEST_MAIN(TstPicPdfEmail)
#include "tst_picpdfemail.moc"
