// A document of the demo firm, on SQLite and (tst_righedemo_pg) on
// PostgreSQL, opened from the header window: its lines are added, inserted,
// corrected, deleted and renumbered in the lines window, and the header's
// totals follow them.
#include "ControlloDati.h"
#include "CreaDemo.h"
#include "DittaFinestre.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "ModuloProgramma.h"
#include "NordaUtilPrg.h"
#include "RegistroDialoghi.h"
#include "SupportoPg.h"
#include "TastieraProva.h"
#include "Toolkit.h"
#include "frmTSGesTest.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TstRigheDemo : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString schema;
    ModuloRegistrato modulo;
    MenuFinto menu;
    QPointer<frmTSGesTest> w;

    static QString righe()
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT RigDet, TipoSpesa, Importo FROM VitralDett "
                                                 "WHERE Anno = 2025 AND NumRif = 2 ORDER BY RigDet"));
        QStringList r;
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            r << QStringLiteral("%1:%2:%3")
                     .arg(rs.LeggiIntero(h, QStringLiteral("RigDet")))
                     .arg(rs.LeggiTesto(h, QStringLiteral("TipoSpesa")),
                          rs.LeggiImporto(h, QStringLiteral("Importo")).testo(2));
        return r.join(u' ');
    }
    static QString testata(const QString &colonna)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT TotRighe, RigheNonDef FROM VitralTest WHERE Anno = 2025 AND NumRif = 2"));
        return colonna == QLatin1String("TotRighe") ? rs.LeggiImporto(h, colonna).testo(2) : rs.LeggiTesto(h, colonna);
    }
    void tasto(Qt::Key k) { PremiTasto(w, k); }
    // The new line's type and amount, typed as the operator does.
    static void compila(frmTSGesDett *r, const QString &tipo, const QString &importo)
    {
        for (int i = 0; i < r->cob20->count(); ++i)
            if (r->cob20->itemText(i).startsWith(tipo + QStringLiteral(" -> ")))
                r->cob20->setCurrentIndex(i);
        QVERIFY(Fuoco(r->txt(40)));
        r->txt(40)->setText(importo);
    }

private slots:
    void initTestCase()
    {
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&modulo);
        OpzioniDemo opzioni;
        opzioni.cartella = dir.filePath(QStringLiteral("demo"));
        opzioni.sorgenti = QStringLiteral(VITRAL_DEMO);
        if (VITRAL_PG) {
            VITRAL_SCHEMA_PG(nome, sch);
            opzioni.odbc = nome;
            schema = sch;
        }
        const EsitoDemo esito = CreaDemo::Crea(opzioni);
        gsConnDb = DbPrincipale().ApriConnessione(esito.nomeDbDitta);
        gsConnDbMenu = DbPrincipale().ApriConnessione(esito.fileMenu);
        menu.imposta(QStringLiteral("Ditta.RegIvaVen"), QStringLiteral("VE"));
        goMenuClient = &menu;
        gtDataLavoro = QDate(2026, 1, 15);
        gsDescAzie = QStringLiteral("Sanitaria dimostrativa");
        gsFormatoImporto = QStringLiteral("#,##0.00");
        giNumDecMoneta = 2;
        QWidget *principale = nullptr;
        DatiComuni *dati = nullptr;
        NordaUtilPrg().ogNordaAiuti->Inizializza(principale, nullptr, dati, &DbPrincipale(), gsConnDb, {}, 0x80000005L,
                                                 255, QStringLiteral("p"), gsFormatData);
    }

    void cleanupTestCase()
    {
        if (w) {
            w->ChiudiFrm();
            delete w;
        }
        goMenuClient = nullptr;
        RegistraModuloProgramma(nullptr);
        DbPrincipale().ChiudiConnessione(gsConnDbMenu);
        DbPrincipale().ChiudiConnessione(gsConnDb);
        SupportoPg::eliminaSchema(schema);
    }

    void righeDiUnDocumento()
    {
        QCOMPARE(righe(), QStringLiteral("1:TK:55.17 2:FC:93.11 3:CT:140.94 4:TK:119.81"));
        w = new frmTSGesTest;
        w->Form_Load();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->txt(20)->setText(QStringLiteral("2025"));
        w->txt(10)->setText(QStringLiteral("2"));
        w->ButtonComando(QStringLiteral("Ricerca"));
        QCOMPARE(w->DatDett->rowCount(), 4);
        w->ButtonComando(QStringLiteral("Dettaglio"));
        QPointer<frmTSGesDett> r = w->ofrmDettaglio;
        QVERIFY(r);
        QVERIFY(!w->isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(r));
        QTRY_VERIFY(!r->timLinPag->isActive());
        QCOMPARE(r->txtRiga->text(), QStringLiteral("1 / 4"));

        // Added at the end.
        r->ButtonComando(QStringLiteral("Nuovo"));
        compila(r, QStringLiteral("SP"), QStringLiteral("10"));
        QCOMPARE(r->ButtonComando(QStringLiteral("Salva")).toString(), QString());
        // Inserted after the first line: F10 on it, F10 again to save.
        tasto(Qt::Key_Escape);
        r->ButtonComando(QStringLiteral("Inizio"));
        QVERIFY(Fuoco(r->txt(40)));
        tasto(Qt::Key_F10);
        compila(r, QStringLiteral("AD"), QStringLiteral("2,5"));
        tasto(Qt::Key_F10);
        tasto(Qt::Key_Escape);
        tasto(Qt::Key_Escape);
        QCOMPARE(righe(), QStringLiteral("1:TK:55.17 2:AD:2.50 3:FC:93.11 4:CT:140.94 5:TK:119.81 6:SP:10.00"));
        // Corrected: the third line's amount, saved as the line is left.
        r->DatRiga->setAbsolutePosition(2);
        QVERIFY(Fuoco(r->txt(40)));
        r->txt(40)->setText(QStringLiteral("100"));
        tasto(Qt::Key_Down);
        QCOMPARE(r->txtRiga->text(), QStringLiteral("4 / 6"));
        // Deleted, two at once: the rest renumbered.
        QItemSelectionModel *sel = r->dbgRiga->selectionModel();
        sel->setCurrentIndex(r->DatRiga->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        sel->select(r->DatRiga->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        RegistroDialoghi::istanza().accoda(1);
        r->ButtonComando(QStringLiteral("Cancella"));
        QCOMPARE(righe(), QStringLiteral("1:AD:2.50 2:FC:100.00 3:CT:140.94 4:SP:10.00"));

        r->close();
        QTRY_VERIFY(!r);
        QVERIFY(w->isEnabled());
        QCOMPARE(w->txt(140)->text(), QStringLiteral("253,44"));
        QCOMPARE(testata(QStringLiteral("TotRighe")), QStringLiteral("253.44"));
        QCOMPARE(w->DatDett->rowCount(), 4);
        QCOMPARE(RegistroDialoghi::istanza().testi(),
                 QStringList{"Confermi la cancellazione delle 2 righe selezionate?"});
    }
};

QTEST_MAIN(TstRigheDemo)
#include "tst_righedemo.moc"
