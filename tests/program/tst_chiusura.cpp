// Opening and re-activating windows by name, their hand-back to the
// launcher or the menu when they close, and the closing of the program: the
// timer, the refusals and the help window.
#include "AmbienteProva.h"
#include "Chiusura.h"
#include "Forms.h"
#include "FrmPrincipale.h"
#include "Globali.h"
#include "ModuloProgramma.h"
#include "NordaUtilPrg.h"
#include "ProtocolloForm.h"
#include "RegistroDialoghi.h"

#include <QDialog>
#include <QTimer>
#include <QtTest>

// A re-activation with a launcher key, as "passaa" would make it.
static bool AttivaFormDiProva(QWidget *f)
{
    QWidget *w = f;
    return AttivaForm(w, QStringLiteral("frmProva"), false, QStringLiteral("x"), QStringLiteral("fat"), {}, {}, true);
}

class TstChiusura : public QObject
{
    Q_OBJECT
    AmbienteProva a;

    QStringList testi() { return RegistroDialoghi::istanza().testi(); }
    void apri(const QString &nome, const QString &keyLancia = {}, const QString &keySec = QStringLiteral("K"))
    {
        ApriFormPrg(nome, true, keySec, keyLancia, QStringLiteral("ks"), QStringLiteral("par"));
    }

private slots:
    void initTestCase() { a.prepara(); }
    void init()
    {
        a.azzera(this);
        a.avvia();
        QVERIFY(AmbienteProva::prova);
        a.menu->registro.clear();
    }

    // One of two windows closes: the timer polls while the other keeps the
    // program alive and closes on the first tick after it is gone.
    void timerDiChiusura()
    {
        apri(QStringLiteral("frmProva2"));
        AmbienteProva::prova->osKeySec = QStringLiteral("K1");
        AmbienteProva::prova->close();
        QCOMPARE(a.menu->registro, (QStringList{QStringLiteral("AttivaMenu Tutti"), QStringLiteral("RilasciaKeySec K1")}));
        QCOMPARE(goFrmPrincipale->oiTmpAttesa, 100);
        QTest::qWait(350);
        QVERIFY(goFrmPrincipale->timChiudi->isActive());
        QCOMPARE(goFrmPrincipale->timChiudi->interval(), 100);
        QVERIFY(!a.processoFinito);
        AmbienteProva::prova2->close();
        QTRY_VERIFY(a.processoFinito);
        QCOMPARE(Forms::Numero(), 0);
    }

    // A window opened by another program hands control back to it.
    void ritornoAlChiamante()
    {
        apri(QStringLiteral("frmProva2"), QStringLiteral("fat"), QStringLiteral("K2"));
        AmbienteProva::prova2->close();
        QCOMPARE(a.menu->registro, (QStringList{QStringLiteral("RitornaA fat|ks|par"), QStringLiteral("RilasciaKeySec K2")}));
    }

    // The menu has gone: the close request and the key release still run.
    void menuScomparso_data()
    {
        QTest::addColumn<QString>("keyLancia");
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("ritorno al menu") << "" << "AttivaMenu" << "Il menu non è più disponibile";
        QTest::newRow("ritorno al chiamante") << "fat" << "RitornaA"
                                              << "Errore(462): Il computer server remoto non esiste o non è disponibile";
    }
    void menuScomparso()
    {
        QFETCH(QString, keyLancia);
        QFETCH(QString, guasto);
        QFETCH(QString, messaggio);
        AmbienteProva::prova->osKeyLancia = keyLancia;
        AmbienteProva::prova->osKeySec = QStringLiteral("K1");
        a.menu->guasti << guasto;
        AmbienteProva::prova->close();
        QCOMPARE(testi(), QStringList{messaggio});
        QCOMPARE(a.menu->registro.last(), QStringLiteral("RilasciaKeySec K1"));
        QTRY_VERIFY(a.processoFinito);
    }

    // Re-activation: launch values replaced (and AttivatoDaAltri called)
    // only when a launcher key comes with them; never loaded twice.
    void riattivazione()
    {
        FinestraProva *f = AmbienteProva::prova;
        f->hide();
        ApriFormPrg(QStringLiteral("frmProva"), false, QStringLiteral("nuova"), {}, {}, {});
        QVERIFY(f->isVisible());
        QCOMPARE(f->osKeySec, QString());
        QCOMPARE(f->attivazioniDaAltri, 0);
        ApriFormPrg(QStringLiteral("frmProva"), false, QStringLiteral("nuova"), QStringLiteral("fat"), QStringLiteral("ks"), {});
        QCOMPARE(f->osKeySec, QStringLiteral("nuova"));
        QCOMPARE(f->osKeyLancia, QStringLiteral("fat"));
        QCOMPARE(f->attivazioniDaAltri, 1);
        QCOMPARE(f->caricamenti, 1);
        // A window without AttivatoDaAltri is re-activated all the same.
        apri(QStringLiteral("frmMinima"));
        ApriFormPrg(QStringLiteral("frmMinima"), false, QStringLiteral("x"), QStringLiteral("fat"), {}, {});
        QCOMPARE(Forms::Finestra(IndiceForm(QStringLiteral("frmminima")))->property("osKeySec").toString(), QStringLiteral("x"));
        QVERIFY(testi().isEmpty());
    }

    // A window that cannot be shown is unloaded and reported to the menu.
    void nonMostrabile()
    {
        apri(QStringLiteral("frmInvisibile"));
        QVERIFY(a.menu->registro.contains(QStringLiteral("Richiesta MsgBox|Tutti|Errore(5): Impossibile aprire il programma richiesto")));
        QVERIFY(!FormCaricata(QStringLiteral("frmInvisibile")));
    }

    // Windows open maximised on a terminal named by "Massimizzato"; a
    // re-activation keeps the state the window has.
    void massimizzata()
    {
        gsStatoFinestra = QStringLiteral("2");
        apri(QStringLiteral("frmProva2"));
        QVERIFY(AmbienteProva::prova2->isMaximized());
        gsStatoFinestra.clear();
        AmbienteProva::prova2->showNormal();
        ApriFormPrg(QStringLiteral("frmProva2"), true, {}, {}, {}, {});
        QVERIFY(!AmbienteProva::prova2->isMaximized());
    }

    // The window asked for is already the active one and the help window is
    // up: the help window gets the focus, nothing else changes.
    void giaAttivaConAiuto()
    {
        FinestraProva *f = AmbienteProva::prova;
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        goFrmAiuto->show();
        QVERIFY(AttivaFormDiProva(f));
        QCOMPARE(f->osKeyLancia, QString());
        QCOMPARE(f->attivazioniDaAltri, 0);
    }

    void indiceForm()
    {
        QCOMPARE(IndiceForm(QStringLiteral("FRMPRINCIPALE")), 0);
        QCOMPARE(IndiceForm(QStringLiteral("frmProva"), QStringLiteral("DI PROVA")), NomiCaricate().indexOf(QStringLiteral("frmProva")));
        QCOMPARE(IndiceForm(QStringLiteral("frmProva"), QStringLiteral("altro titolo")), -1);
        QVERIFY(FormCaricata(QStringLiteral("frmprova")));
        QVERIFY(!FormCaricata(QStringLiteral("frmProva2")));
    }

    // A window whose loading fails reports itself, is not shown and is
    // unloaded; with nothing else open the program ends at once.
    void caricamentoFallito()
    {
        AmbienteProva::prova->close();
        QTRY_VERIFY(a.processoFinito);
        a.azzera(this);
        a.avvia(QStringLiteral("/M:m /P:p-ts /F:frmFallisce"));
        QVERIFY(a.menu->registro.contains(QStringLiteral("Richiesta MsgBox|Tutti|Errore(5): caricamento non riuscito")));
        QVERIFY(!FormCaricata(QStringLiteral("frmFallisce")));
        QVERIFY(a.processoFinito);
        QVERIFY(!a.menu->registro.join(u'\n').contains(QLatin1String("AttivaMenu")));
    }

    // A window that lacks a required member: reported to the menu, and the
    // program asks to end.
    void membroRichiestoMancante()
    {
        apri(QStringLiteral("frmIncompleta"));
        QVERIFY2(a.menu->registro.join(u'\n').contains(QLatin1String("Richiesta MsgBox|Tutti|Errore(438): ")),
                 qPrintable(a.menu->registro.join(u'\n')));
        QVERIFY(goFrmPrincipale->timChiudi->isActive());
    }

    // An error raised while a window loads: reported to the menu, and the
    // program asks to end.
    void erroreNelCaricamento()
    {
        apri(QStringLiteral("frmEccezione"));
        QVERIFY(a.menu->registro.contains(QStringLiteral("Richiesta MsgBox|Tutti|Errore(13): Tipo non corrispondente")));
        QVERIFY(goFrmPrincipale->timChiudi->isActive());
        QCOMPARE(goFrmPrincipale->oiChiudi, 1);
    }

    // The window asked for cannot take the focus (the header window while
    // its lines window is open): the window active in the program gets it
    // and the launch values, also while the menu program is in front and
    // no window of the program is active; one since hidden is no longer it.
    void attivaLaFinestraCheBlocca_data()
    {
        QTest::addColumn<bool>("menuDavanti");
        QTest::addColumn<bool>("nascosta");
        QTest::addColumn<bool>("attivata");
        QTest::newRow("programma davanti") << false << false << true;
        QTest::newRow("menu davanti") << true << false << true;
        QTest::newRow("menu davanti, finestra nascosta") << true << true << false;
    }
    void attivaLaFinestraCheBlocca()
    {
        QFETCH(bool, menuDavanti);
        QFETCH(bool, nascosta);
        QFETCH(bool, attivata);
        apri(QStringLiteral("frmProva2"));
        FinestraProva *righe = AmbienteProva::prova2;
        righe->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(righe));
        AmbienteProva::prova->setEnabled(false);
        if (nascosta)
            righe->hide();
        if (menuDavanti)
            QApplication::setActiveWindow(nullptr);
        QCOMPARE(AttivaFormDiProva(AmbienteProva::prova), attivata);
        QCOMPARE(righe->attivazioniDaAltri, attivata ? 1 : 0);
        QCOMPARE(righe->osKeyLancia, attivata ? QStringLiteral("fat") : QString());
        QCOMPARE(AmbienteProva::prova->attivazioniDaAltri, 0);
        QVERIFY(!a.menu->registro.join(u'\n').contains(QLatin1String("MsgBox")));
        AmbienteProva::prova->setEnabled(true);
    }

    // The help window in the way: hidden, and the window gets the focus later.
    void aiutoNascosto()
    {
        goFrmAiuto->show();
        goFrmAiuto->setOfrmAttiva(goFrmPrincipale.data());
        AmbienteProva::prova->setEnabled(false); // cannot take the focus now
        ApriFormPrg(QStringLiteral("frmProva"), false, {}, {}, {}, {});
        QVERIFY(!goFrmAiuto->isVisible());
        QCOMPARE(goFrmPrincipale->oiFlagVarie, 1);
        QCOMPARE(goFrmPrincipale->osNomeForm, QStringLiteral("frmProva"));
        QVERIFY(goFrmPrincipale->TimVarie->isActive());
        AmbienteProva::prova->setEnabled(true);
        QTRY_VERIFY(!goFrmPrincipale->TimVarie->isActive());
    }

    // Unloading: latest first; a refusing window stops it and is shown
    // again; the help window is closed last, through its own operation.
    void scaricaForms()
    {
        apri(QStringLiteral("frmProva2"));
        goFrmAiuto->show();
        AmbienteProva::prova->rifiutaChiusura = true;
        AmbienteProva::prova->hide();
        QVERIFY(!ScaricaForms(goFrmPrincipale->windowTitle()));
        QVERIFY(!FormCaricata(QStringLiteral("frmProva2")));
        QVERIFY(AmbienteProva::prova->isVisible());
        QVERIFY(FormCaricata(QStringLiteral("frmAiuto")));
        AmbienteProva::prova->rifiutaChiusura = false;
        QVERIFY(ScaricaForms(goFrmPrincipale->windowTitle()));
        QCOMPARE(NomiCaricate(), QStringList{QStringLiteral("frmPrincipale")});
    }

    // The real result of an attempt: a modal window or a refusal is not a close.
    void tentativo()
    {
        int modo = 0;
        bool tentata = false;
        QDialog d;
        bool durante = true;
        QTimer::singleShot(0, this, [&] {
            durante = TentaChiusura(modo, &tentata);
            d.reject();
        });
        d.exec();
        QVERIFY(!durante);
        QVERIFY(tentata);
        QCOMPARE(gsMotivoNoChiudi, QStringLiteral("Maschera Modal"));
        modo = 1;
        QVERIFY(!TentaChiusura(modo, &tentata)); // a visible window keeps it alive
        QVERIFY(!tentata);
        QCOMPARE(modo, 0);
        AmbienteProva::prova->rifiutaChiusura = true;
        QVERIFY(!TentaChiusura(modo, &tentata));
        QVERIFY(tentata);
        QVERIFY(gsMotivoNoChiudi.isEmpty());
        QVERIFY(!a.processoFinito);
    }

    // A window that refuses and cannot be shown again leaves nothing the
    // operator could use: the program ends all the same.
    void nessunaFinestraVisibile()
    {
        AmbienteProva::prova->rifiutaChiusura = true;
        AmbienteProva::prova->nonMostrabile = true;
        AmbienteProva::prova->hide();
        QVERIFY(ChiudiProgramma());
        QVERIFY(a.processoFinito);
        QVERIFY(a.menu->registro.contains(QStringLiteral("Disconnetti")));
    }

    // A close requested by a closing window that then fails is not retried
    // by the timer: the next closing window asks again.
    void rifiutoNonRiprovato()
    {
        apri(QStringLiteral("frmProva2"));
        AmbienteProva::prova2->rifiutaChiusura = true;
        AmbienteProva::prova->close();
        AmbienteProva::prova2->hide(); // nothing visible: the timer tries and the window refuses
        QTRY_VERIFY(!goFrmPrincipale->timChiudi->isActive());
        QVERIFY(AmbienteProva::prova2->isVisible());
        QTest::qWait(250);
        QVERIFY(!goFrmPrincipale->timChiudi->isActive());
        QVERIFY(!a.processoFinito);
    }

    void avviaChiusura()
    {
        AvviaChiusura();
        QCOMPARE(goFrmPrincipale->oiChiudi, 0);
        QTRY_VERIFY(a.processoFinito); // closes without asking whether windows keep it alive
        QCOMPARE(Forms::Numero(), 0);
    }
};

QTEST_MAIN(TstChiusura)
#include "tst_chiusura.moc"
