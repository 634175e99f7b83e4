// The menu program's commands as the link delivers them: every command and
// its answer, "fine" with a modal window open and with a window that refuses
// to close, and a command that fails.
#include "AmbienteProva.h"
#include "ComandiMenu.h"
#include "Forms.h"
#include "FrmPrincipale.h"
#include "Globali.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "NordaUtilPrg.h"
#include "RegistroDialoghi.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class TstComandi : public QObject
{
    Q_OBJECT
    AmbienteProva a;

    QVariant comando(const QString &com, const QVariant &parametro = {}, const QString &keySec = QStringLiteral("K"))
    {
        QVariant r = QStringLiteral("<nessuna>");
        emit a.menu->EseguiComando(QStringLiteral("m"), keySec, com, parametro, &r);
        return r;
    }
    QStringList testi() { return RegistroDialoghi::istanza().testi(); }

private slots:
    void initTestCase() { a.prepara(); }
    void init()
    {
        a.azzera(this);
        a.avvia();
        QVERIFY(AmbienteProva::prova);
        a.menu->registro.clear();
    }

    void risposteSemplici_data()
    {
        QTest::addColumn<QString>("com");
        QTest::addColumn<QVariant>("risposta");
        QTest::newRow("esiste") << "esiste" << QVariant(true);
        QTest::newRow("ESISTE") << "ESISTE" << QVariant(true);
        QTest::newRow("paramprgclie") << "paramprgclie" << QVariant(QStringLiteral("$Default$"));
        QTest::newRow("comandoprgclie") << "ComandoPrgClie" << QVariant(QString());
        QTest::newRow("sconosciuto") << "nonesiste" << QVariant(QString());
    }
    void risposteSemplici()
    {
        QFETCH(QString, com);
        QFETCH(QVariant, risposta);
        QCOMPARE(comando(com), risposta);
        QCOMPARE(goComandiClie->UltCom, com);
    }

    // The keys of the program to launch come from the help component's events.
    void chiaviPrgDaLanciare()
    {
        emit goAiuto->LanciaKeyPrim(QStringLiteral("fatture"));
        emit goAiuto->LanciaKeySec(QStringLiteral("frmFatture"));
        QCOMPARE(comando(QStringLiteral("keyprgprim")).toString(), QStringLiteral("fatture"));
        QCOMPARE(comando(QStringLiteral("KeyPrgSec")).toString(), QStringLiteral("frmFatture"));
    }

    // The help component's events: back to the menu, and a decoding the
    // program prepares (an omitted filter-free SQL becomes 113).
    void eventiAiuto()
    {
        emit goAiuto->ClsMainMenuFrm();
        QCOMPARE(a.menu->registro, QStringList{QStringLiteral("AttivaMenu Tutti")});
        QVariant valore = QStringLiteral("01"), soloDecod = true, sqlNoFiltro, ritorno;
        emit goAiuto->ClsPrepDecod(QStringLiteral("id"), QStringLiteral("Conto"), QStringLiteral("txt_1"), &valore,
                                   &soloDecod, &sqlNoFiltro, &ritorno);
        QCOMPARE(ritorno, QVariant(true));
        QCOMPARE(sqlNoFiltro.toInt(), 113);
        QCOMPARE(valore.toString(), QStringLiteral("01"));
        QVariant dato = QStringLiteral("SELECT 1");
        emit goAiuto->ClsPrepDecod({}, {}, {}, &valore, &soloDecod, &dato, &ritorno);
        QCOMPARE(dato.toString(), QStringLiteral("SELECT 1"));
    }

    void ultimoParametro()
    {
        comando(QStringLiteral("passaa"), QVariantList{QStringLiteral("frmProva"), 2});
        QCOMPARE(goComandiClie->UltParam, QStringLiteral("frmProva"));
        QCOMPARE(goComandiClie->UltParamVar.toList().size(), 2);
        comando(QStringLiteral("esiste"), QStringLiteral("x"));
        QCOMPARE(goComandiClie->UltParam, QStringLiteral("x"));
    }

    void feInvio_data()
    {
        QTest::addColumn<QVariantList>("parametro");
        QTest::addColumn<QString>("testo");
        QTest::newRow("inviate") << QVariantList{0, 0, 0, QString(), 0, 0, 1234} << "Inviate 1.234 fatture";
        QTest::newRow("con scarti") << QVariantList{0, 0, 0, QStringLiteral("F12, F13"), 0, 0, 5}
                                    << "Inviate 5 fatture\nFatture non inviate per erroriF12, F13";
        QTest::newRow("errore") << QVariantList{0, 0, 7, QStringLiteral("rete assente"), 0, 0, 0}
                                << "Errore nell'invio delle fatture\nErr: 7 - rete assente";
    }
    void feInvio()
    {
        QFETCH(QVariantList, parametro);
        QFETCH(QString, testo);
        QCOMPARE(comando(QStringLiteral("FEINVIO"), parametro), QVariant(QString()));
        QCOMPARE(testi(), QStringList{testo});
        QCOMPARE(RegistroDialoghi::istanza().dialoghi().first().pulsanti, QStringList{QStringLiteral("&Ok")});
    }

    void feAttesa_data()
    {
        QTest::addColumn<QVariantList>("parametro");
        QTest::addColumn<QStringList>("testi");
        QTest::newRow("in attesa") << QVariantList{0, 0, 0, 3} << QStringList{"Ci sono 3 fatture in attesa"};
        QTest::newRow("nessuna") << QVariantList{0, 0, 0, 0} << QStringList{};
        QTest::newRow("errore") << QVariantList{0, 0, 2, QStringLiteral("timeout")}
                                << QStringList{"Errore nella richiesta di fatture in attesa\nErr: 2 - timeout"};
    }
    void feAttesa()
    {
        QFETCH(QVariantList, parametro);
        QFETCH(QStringList, testi);
        QCOMPARE(comando(QStringLiteral("feattesa"), parametro), QVariant(QString()));
        QCOMPARE(this->testi(), testi);
    }

    // A failing command, or one whose parameter is of the wrong kind, is an
    // error answer to the menu, never a crash nor the program's end.
    void comandoInErrore_data()
    {
        QTest::addColumn<QString>("com");
        QTest::addColumn<QVariant>("parametro");
        QTest::addColumn<QString>("errore");
        const QString tipo = QStringLiteral("ErroreInComando 13 Tipo non corrispondente");
        QTest::newRow("FEInvio corto") << "FEInvio" << QVariant(QVariantList{0, 0})
                                       << "ErroreInComando 9 Indice non incluso nell'intervallo";
        QTest::newRow("passaa con un vettore") << "passaa" << QVariant(QVariantList{QStringLiteral("frmProva")}) << tipo;
        QTest::newRow("ritornoa con un oggetto")
            << "ritornoa" << QVariant(QVariantMap{{QStringLiteral("nome"), QStringLiteral("frmProva")}}) << tipo;
    }
    void comandoInErrore()
    {
        QFETCH(QString, com);
        QFETCH(QVariant, parametro);
        QFETCH(QString, errore);
        comando(com, parametro);
        QVERIFY2(a.menu->registro.contains(errore), qPrintable(a.menu->registro.join(u'|')));
        QVERIFY(testi().isEmpty());
        QVERIFY(!a.processoFinito);
        QVERIFY(AmbienteProva::prova);
        QCOMPARE(comando(QStringLiteral("esiste")), QVariant(true));
    }

    void prepPassaA()
    {
        QWidget *minima = new FinestraMinima;
        Forms::Carica(minima); // a window without PassaA is skipped
        AmbienteProva::prova->osKeySec = QStringLiteral("K1");
        QCOMPARE(comando(QStringLiteral("preppassaa")), QVariant(QString()));
        QCOMPARE(a.menu->registro, QStringList{QStringLiteral("AggiungiPassaA Finestra di prova|frmProva|K1")});
    }

    // "passaa" re-activates the named window with the launcher's values.
    void passaA()
    {
        a.menu->lancio.osChiLancia = QStringLiteral("fat");
        a.menu->lancio.osKeySecLancia = QStringLiteral("ks");
        QCOMPARE(comando(QStringLiteral("passaa"), QStringLiteral("frmProva"), QStringLiteral("K9")), QVariant(QString()));
        FinestraProva *f = AmbienteProva::prova;
        QCOMPARE(f->caricamenti, 1);
        QCOMPARE(f->attivazioniDaAltri, 1);
        QCOMPARE(f->osKeySec, QStringLiteral("K9"));
        QCOMPARE(f->osKeyLancia, QStringLiteral("fat"));
        QCOMPARE(f->osKeySecLancia, QStringLiteral("ks"));
    }

    // "attiva" binds the key and opens the window of the launch switch "F".
    void attiva()
    {
        a.menu->lancio.osParam = QStringLiteral("/F:frmProva2 /H:x.chm");
        comando(QStringLiteral("attiva"), {}, QStringLiteral("K2"));
        QCOMPARE(a.menu->registro.first(), QStringLiteral("AttivaKeySec K2"));
        QVERIFY(AmbienteProva::prova2 && AmbienteProva::prova2->isVisible());
        QCOMPARE(AmbienteProva::prova2->osKeySec, QStringLiteral("K2"));
        QCOMPARE(AmbienteProva::prova2->osParam, QStringLiteral("/F:frmProva2 /H:x.chm"));
    }

    // "ritornoa": a loaded window is re-activated; another name only
    // refreshes a visible help window.
    void ritornoA()
    {
        QSignalSpy aggiorna(goFrmAiuto.data(), &frmAiuto::Comando);
        comando(QStringLiteral("ritornoa"), QStringLiteral("frmProva2"));
        QVERIFY(!AmbienteProva::prova2);
        QCOMPARE(aggiorna.size(), 0);
        goFrmAiuto->show();
        comando(QStringLiteral("ritornoa"), QString());
        QCOMPARE(aggiorna.size(), 1);
        QCOMPARE(aggiorna.first().first().toString(), QStringLiteral("Aggiorna"));
        goFrmAiuto->hide();
        AmbienteProva::prova->hide();
        comando(QStringLiteral("RitornoA"), QStringLiteral("frmprova"));
        QVERIFY(AmbienteProva::prova->isVisible());
        QCOMPARE(AmbienteProva::prova->caricamenti, 1);
    }

    // "ritornoa" hands control back to the program: the window that was
    // active gets the focus, also while the menu program is in front and
    // no window of the program is active, on the field the operator left.
    void ritornoADaiFuoco_data()
    {
        QTest::addColumn<bool>("menuDavanti");
        QTest::newRow("programma davanti") << false;
        QTest::newRow("menu davanti") << true;
    }
    void ritornoADaiFuoco()
    {
        QFETCH(bool, menuDavanti);
        FinestraProva *f = AmbienteProva::prova;
        auto *casella = new QLineEdit(f);
        casella->show();
        casella->setFocus();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QWidget menu; // a window of another program
        if (menuDavanti) {
            menu.show();
            menu.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&menu));
            QApplication::setActiveWindow(nullptr);
        }
        comando(QStringLiteral("ritornoa"), QString());
        QTRY_COMPARE(QApplication::activeWindow(), f);
        QCOMPARE(f->focusWidget(), casella);
        QVERIFY(testi().isEmpty());
    }

    // "fine" closes at once: every window unloaded, the answer empty, and no
    // closing window hands control back.
    void fine()
    {
        ApriFormPrg(QStringLiteral("frmProva2"), true, {}, {}, {}, {});
        QCOMPARE(comando(QStringLiteral("Fine")), QVariant(QString()));
        QCOMPARE(Forms::Numero(), 0);
        QVERIFY(a.processoFinito);
        QVERIFY(!gbChiusuraInCorso);
        QVERIFY(!a.menu->registro.contains(QStringLiteral("AttivaMenu Tutti")));
        QVERIFY(a.menu->registro.contains(QStringLiteral("Disconnetti")));
        QVERIFY(!goComandiClie);
    }

    // With a modal window open "fine" answers "Maschera Modal" and leaves
    // everything loaded; once it is closed, the next "fine" closes.
    void fineConModale()
    {
        QVariant durante;
        QStringList caricateDurante;
        QDialog d;
        QTimer::singleShot(0, this, [&] {
            durante = comando(QStringLiteral("fine"));
            caricateDurante = NomiCaricate();
            d.reject();
        });
        d.exec();
        QCOMPARE(durante.toString(), QStringLiteral("Maschera Modal"));
        QVERIFY(caricateDurante.contains(QStringLiteral("frmProva")));
        QVERIFY(!a.processoFinito);
        QCOMPARE(comando(QStringLiteral("fine")), QVariant(QString()));
        QVERIFY(a.processoFinito);
    }

    // "fine" while the program's message box shows.
    void fineConMessaggio()
    {
        RegistroDialoghi::istanza().attiva(false);
        QVariant durante;
        QTimer::singleShot(0, this, [&] {
            durante = comando(QStringLiteral("fine"));
            if (auto *b = qobject_cast<frmMsgCom *>(QApplication::activeModalWidget()))
                b->ComEsegui.first()->click();
        });
        msgComUsuale(QStringLiteral("Attendere"));
        RegistroDialoghi::istanza().attiva();
        QCOMPARE(durante.toString(), QStringLiteral("Maschera Modal"));
    }

    // A window that refuses: "No Chiudi", also right after a refusal for a
    // modal window (the reason belongs to one attempt).
    void fineRifiutata()
    {
        QDialog d;
        QTimer::singleShot(0, this, [&] {
            QCOMPARE(comando(QStringLiteral("fine")).toString(), QStringLiteral("Maschera Modal"));
            d.reject();
        });
        d.exec();
        AmbienteProva::prova->rifiutaChiusura = true;
        AmbienteProva::prova->hide();
        QCOMPARE(comando(QStringLiteral("fine")).toString(), QStringLiteral("No Chiudi"));
        QVERIFY(AmbienteProva::prova->isVisible()); // shown again
        QVERIFY(!goFrmPrincipale->isVisible());
        QVERIFY(!a.processoFinito);
        QVERIFY(!gbChiusuraInCorso);
        QVERIFY(DbPrincipale().ConnessioneAperta(gsConnDb)); // nothing released
    }
};

QTEST_MAIN(TstComandi)
#include "tst_comandi.moc"
