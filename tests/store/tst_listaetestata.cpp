// The document list as the header window's search list, on SQLite and (as
// tst_listaetestata_pg) on PostgreSQL: a search without a number opens the
// list on the header's fields; a row picked there is shown by the header
// window, and ListaAvanti gives the next document to show; the header's
// "Lista" opens it too; an unloaded list is loaded again when needed, and
// the list goes with the header window, but not while the list's own
// print runs.
#include "ComPag.h"
#include "FrmComlinStampa.h"
#include "FrmVStampa.h"
#include "OpzioniStampa.h"
#include "frmStampaInCorso.h"
#include "Comlin.h"
#include "DittaFinestre.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "ModuloProgramma.h"
#include "RegistroDialoghi.h"
#include "SupportoLista.h"
#include "SupportoPg.h"
#include "Toolkit.h"
#include "frmTSGesTest.h"
#include "frmTsGesTestLis.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace SupportoLista;

class TstListaETestata : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString schema;
    QString m_nomeDb;
    MenuFinto *menu = nullptr;
    ModuloRegistrato modulo;
    QPointer<frmTSGesTest> w;

    QString chiave() const { return w->txt(20)->text() + u'/' + w->txt(10)->text(); }
    frmTsGesTestLis *lista() const { return qobject_cast<frmTsGesTestLis *>(w->ogComPag->ogFormLista.data()); }
    QTableView *griglia() const { return lista()->findChild<QTableView *>(QStringLiteral("dbgRiga")); }
    // The header's search with the customer given and the number empty.
    void cercaCliente(const QString &cliente)
    {
        w->txt(10)->clear();
        w->txt(30)->setText(cliente);
        w->ButtonComando(QStringLiteral("Ricerca"));
    }

private slots:
    void initTestCase()
    {
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&modulo);
        // The lists loaded with the header window print through these.
        frmTsGesTestLis::RegistraServizioStampa([] { return FrmComlinStampaIstanza(); },
                                                [] { return frmStampaInCorsoIstanza(); });
        VITRAL_DB_PROVA(m_nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        PreparaDitta(m_nomeDb);
    }
    void cleanupTestCase()
    {
        RegistraModuloProgramma(nullptr);
        frmTsGesTestLis::RegistraServizioStampa({}, {});
        if (VITRAL_PG)
            SupportoPg::eliminaSchema(schema);
    }
    void init()
    {
        RegistroDialoghi::istanza().azzera();
        menu = new MenuFinto(this);
        menu->imposta(QStringLiteral("Ditta.RegIvaVen"), QStringLiteral("VE"));
        goMenuClient = menu;
        gtDataLavoro = QDate(2025, 3, 1);
        w = new frmTSGesTest;
        w->setOsKeySec(QStringLiteral("ks"));
        w->Form_Load();
        QCOMPARE(w->oiLoadOk(), 1);
        w->show();
    }
    void cleanup()
    {
        if (w) {
            RegistroDialoghi::istanza().accoda(2); // leave unsaved changes
            w->ChiudiFrm();
            delete w;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        goMenuClient = nullptr;
        delete menu;
    }

    // The list is loaded with the header window, with its key, hidden.
    void caricata()
    {
        QVERIFY(lista());
        QCOMPARE(lista()->osKeySec(), QStringLiteral("ks"));
        QVERIFY(!lista()->isVisible());
        QVERIFY(PulsanteToolbar(w, QStringLiteral("tolComPag"), QStringLiteral("Lista")).isEnabled());
    }

    void sceltaEAvanti()
    {
        cercaCliente(QStringLiteral("1-10-0001"));
        QVERIFY(lista()->isVisible());
        QCOMPARE(Chiavi(*lista()), (QStringList{"2024/3", "2024/1", "2024/6"}));
        QCOMPARE(w->ogComPag->oiFlagOpe(), 0);

        QTRY_VERIFY(griglia()->height() > 50);
        const QPoint riga(griglia()->columnViewportPosition(1) + 5, griglia()->rowViewportPosition(1) + 5);
        QTest::mouseClick(griglia()->viewport(), Qt::LeftButton, {}, riga);
        QTRY_COMPARE(chiave(), QStringLiteral("2024/1"));
        QCOMPARE(w->ogComPag->oiFlagOpe(), 1);
        QCOMPARE(w->txt(80)->text(), QStringLiteral("10"));

        const QVariantList successivo = lista()->ListaAvanti();
        QCOMPARE(successivo, (QVariantList{2024, 6}));
        QVERIFY(w->ogComPag->MostraChiave(successivo));
        QCOMPARE(chiave(), QStringLiteral("2024/6"));
        QCOMPARE(lista()->findChild<QLineEdit *>(QStringLiteral("txtRiga"))->text(), QStringLiteral("3 / 3"));
        QCOMPARE(lista()->ListaAvanti(), QVariantList());
        QCOMPARE(RegistroDialoghi::istanza().testi(), QStringList());
    }

    // The header's "Lista" opens the list on the fields, as an incomplete key does.
    void pulsanteLista()
    {
        w->txt(30)->setText(QStringLiteral("1-10-0002"));
        w->ButtonComando(QStringLiteral("Lista"));
        QVERIFY(lista()->isVisible());
        QCOMPARE(Chiavi(*lista()), (QStringList{"2024/2", "2024/7"}));
    }

    void scaricataERicaricata()
    {
        cercaCliente(QStringLiteral("1-10-0002"));
        QPointer<frmTsGesTestLis> prima = lista();
        prima->ButtonComando(QStringLiteral("Chiudi"));
        QVERIFY(!w->ogComPag->ogFormLista);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!prima);
        cercaCliente(QStringLiteral("1-10-0003"));
        QVERIFY(lista());
        QCOMPARE(Chiavi(*lista()), QStringList{"2024/4"});
        QPointer<frmTsGesTestLis> seconda = lista();
        w->ChiudiFrm();
        delete w;
        QVERIFY(!seconda);
    }

    // The header window closed while the list's print runs (a preview of
    // several pages waiting for the next one) stays, with its list, and says
    // why; once the print has ended it closes.
    void chiusuraDuranteLaStampa()
    {
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
        for (int n = 100; n < 300; ++n)
            DbPrincipale().Esegui(gsConnDb, QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, "
                                                           "ContoCli, PreDoc, NumDoc, DataDoc) VALUES (2024, ?, '1', '10', "
                                                           "'0001', 'VE', ?, '2024-05-05')"),
                                  {n, n});
        const auto via = qScopeGuard([] { RipristinaDocumenti(); });
        cercaCliente(QStringLiteral("1-10-0001"));
        QCOMPARE(Chiavi(*lista()).size(), 203);
        lista()->ButtonComando(QStringLiteral("Stampa"));
        FrmComlinStampa *stampa = FrmComlinStampaIstanza();
        QVERIFY(stampa->ogComlin);
        stampa->OpzStampa().oiStaVid = OpzioniStampa::SuVideo;
        QPointer<frmTsGesTestLis> elenco = lista();
        QTimer::singleShot(0, this, [&] {
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!w || !elenco)
                qFatal("La finestra è stata scaricata mentre la stampa della sua lista era in corso");
            FrmVStampaIstanza()->ComEsci_Click();
        });
        stampa->CmdStampa->click();
        QVERIFY(w);
        QVERIFY(elenco);
        QVERIFY(w->isVisible());
        const QStringList testi = RegistroDialoghi::istanza().testi();
        QVERIFY2(testi.filter(QStringLiteral("la sua stampa è in corso")).size() == 1, qPrintable(testi.join(u'|')));
        QTRY_VERIFY(!FrmVStampaIstanza()->isVisible());
        stampa->close();
        RegistroDialoghi::istanza().accoda(2);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QVERIFY(!elenco);
    }

    // Another workstation changes a document listed, or puts another under
    // its number (an extraction run again), before the operator picks it in
    // the list: the header shows what is stored now and says, when it is
    // not the document listed, that it is not; another field's change is
    // no other document.
    void cambiatoDopoLaLista_data()
    {
        QTest::addColumn<QString>("altrove");
        QTest::addColumn<bool>("detto");
        QTest::newRow("altro documento") << "UPDATE VitralTest SET ContoCli = '0002', NumDoc = 555 WHERE NumRif = 90" << true;
        QTest::newRow("altra data") << "UPDATE VitralTest SET DataDoc = '2024-06-06' WHERE NumRif = 90" << true;
        QTest::newRow("altro totale") << "UPDATE VitralTest SET TotDoc = 99 WHERE NumRif = 90" << false;
    }
    void cambiatoDopoLaLista()
    {
        QFETCH(QString, altrove);
        QFETCH(bool, detto);
        DbPrincipale().Esegui(gsConnDb, QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, "
                                                       "PreDoc, NumDoc, DataDoc) VALUES (2024, 90, '1', '10', '0003', "
                                                       "'VE', 90, '2024-05-05')"));
        const auto via = qScopeGuard(
            [] { DbPrincipale().Esegui(gsConnDb, QStringLiteral("DELETE FROM VitralTest WHERE NumRif = 90")); });
        cercaCliente(QStringLiteral("1-10-0003"));
        const qsizetype riga = Chiavi(*lista()).indexOf(QStringLiteral("2024/90"));
        QVERIFY(riga >= 0);
        EseguiAltrove(m_nomeDb, {altrove});
        QTRY_VERIFY(griglia()->height() > 50);
        const QPoint punto(griglia()->columnViewportPosition(1) + 5, griglia()->rowViewportPosition(int(riga)) + 5);
        QTest::mouseClick(griglia()->viewport(), Qt::LeftButton, {}, punto);
        QTRY_COMPARE(chiave(), QStringLiteral("2024/90"));
        QCOMPARE(w->ogComPag->oiFlagOpe(), 1);
        const QStringList attesi{QStringLiteral("Il documento 2024/90 non è più quello della lista: un altro utente lo ha "
                                                "modificato o ha dato il suo numero a un altro documento. Controllare il "
                                                "documento mostrato e rileggere la lista")};
        QCOMPARE(RegistroDialoghi::istanza().testi(), detto ? attesi : QStringList());
    }
};

QTEST_MAIN(TstListaETestata)
#include "tst_listaetestata.moc"
