// The lines window offscreen, on an SQLite file and (as tst_frmtsgesdett_pg)
// on PostgreSQL, opened as the header window opens it: loading in both
// source modes, the number of a new line (beyond the largest too), key
// scripts (F10, Esc, Alt+E, the arrows inside the combo and the grid), insertion after
// the current line, the field checks with the firm's currency decimals,
// values other programs stored, the combo and options over their hidden
// fields, the nature code, the source labels and grid columns on one
// fixture, deleting and renumbering (refused when the lines left make a
// total the header cannot hold), a document another workstation took
// away meanwhile, a line it changed or put another under the number of, a
// read-only launch, the way back to the header window, and a failure before
// a new line is written told once.
#include "AiutoHtml.h"
#include "ColoriVb.h"
#include "ContaRighe.h"
#include "ControlloDati.h"
#include "DittaFinestre.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "GuastiDb.h"
#include "ModuloProgramma.h"
#include "NordaUtilPrg.h"
#include "NumeroErrore.h"
#include "Numerazione.h"
#include "RegistroDialoghi.h"
#include "SchemaStore.h"
#include "ScriptSql.h"
#include "SessioneParallela.h"
#include "SupportoPg.h"
#include "TastieraProva.h"
#include "TipiColonna.h"
#include "Toolkit.h"
#include "frmTSGesDett.h"
#include "UnitaDisegno.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

// The header window as the lines window sees it.
class TestataFinta : public QWidget, public TestataRighe
{
public:
    qlonglong olPosDett = -1;
    int ritorni = 0;
    qlonglong RigaScelta() const override { return olPosDett; }
    void DopoGestDettaglio() override { ++ritorni; }
};

} // namespace

class TstFrmTSGesDett : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString schema;
    QString m_nomeDb;
    ModuloRegistrato modulo;
    TestataFinta testata;
    QPointer<frmTSGesDett> w;

    static GestoreDb &db() { return DbPrincipale(); }
    static void esegui(const QString &sql, const QVariantList &v = {}) { db().Esegui(gsConnDb, sql, v); }

    // A line of document 2024/`num`: its number, type and amount, and its
    // source (invoice line, expense, ledger row); 0 leaves a source empty.
    static void riga(long num, long rig, const QString &tipo = QStringLiteral("FC"), const QString &importo = QStringLiteral("5"),
                     long rigDetFat = 0, long rigDetSpesa = 0)
    {
        esegui(QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, AnnoFat, NumRifFat, "
                              "RigDetFat, RigDetSpesa) VALUES (2024, ?, ?, ?, ?, 2024, ?, ?, ?)"),
               {qlonglong(num), qlonglong(rig), tipo, importo, qlonglong(num == 2 ? 7 : 1),
                rigDetFat ? QVariant(qlonglong(rigDetFat)) : QVariant(QMetaType::fromType<qlonglong>()),
                rigDetSpesa ? QVariant(qlonglong(rigDetSpesa)) : QVariant(QMetaType::fromType<qlonglong>())});
    }
    static void righe(long num, const QList<int> &numeri)
    {
        for (int n : numeri)
            riga(num, n);
    }
    // The lines of 2024/`num` in number order, "number:type" each.
    static QStringList righeDi(long num)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {},
                                  QStringLiteral("SELECT RigDet, TipoSpesa FROM VitralDett WHERE Anno = 2024 AND NumRif = ? "
                                                 "ORDER BY RigDet"),
                                  false, GestoreRecordset::Snapshot, {qlonglong(num)});
        QStringList r;
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            r << QStringLiteral("%1:%2").arg(rs.LeggiIntero(h, QStringLiteral("RigDet")))
                     .arg(rs.LeggiTesto(h, QStringLiteral("TipoSpesa")));
        return r;
    }
    static QString importo(long num, long rig)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {},
                                  QStringLiteral("SELECT Importo FROM VitralDett WHERE Anno = 2024 AND NumRif = ? AND RigDet = ?"),
                                  false, GestoreRecordset::Snapshot, {qlonglong(num), qlonglong(rig)});
        return rs.Vuoto(h) ? QStringLiteral("<nessuna>") : rs.LeggiImporto(h, QStringLiteral("Importo")).testo(2);
    }

    static QStringList dialoghi() { return RegistroDialoghi::istanza().testi(); }

    // The window loaded on document 2024/`num` and shown, its loading done.
    void apri(long num, bool primaNota = false, const QString &osParam = {})
    {
        w = new frmTSGesDett;
        w->osKeySec = QStringLiteral("ks");
        w->osParam = osParam;
        w->osAnno = QStringLiteral("2024");
        w->osNumRif = QString::number(num);
        w->osCliente = QStringLiteral(" 1-10-0001");
        w->osRagSoc = QStringLiteral("Rossi Mario");
        w->osPreDoc = QStringLiteral("VE");
        w->osNumDoc = QStringLiteral("1.234");
        w->osDataDoc = QStringLiteral("01/03/2024");
        w->osTotDoc = QStringLiteral("10,00");
        w->osAnnoFat = QStringLiteral("2024");
        w->osNumRifFat = num == 2 ? QStringLiteral("7") : QStringLiteral("1");
        w->obEstrDaCoge = primaNota;
        w->ofrmTestata = &testata;
        // The document as init() stores it, which the header window read.
        const QVariant nessuno(QMetaType::fromType<qlonglong>());
        w->olTestataLetta = {{QStringLiteral("GruppoCli"), QStringLiteral("1")},
                             {QStringLiteral("MastroCli"), QStringLiteral("10")},
                             {QStringLiteral("ContoCli"), QStringLiteral("0001")},
                             {QStringLiteral("PreDoc"), QStringLiteral("VE")},
                             {QStringLiteral("NumDoc"), qlonglong(num)},
                             {QStringLiteral("DataDoc"), QDate(2024, 3, 1)},
                             {QStringLiteral("AnnoFat"), nessuno},
                             {QStringLiteral("NumRifFat"), nessuno}};
        w->Form_Load();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_VERIFY(!w->timLinPag->isActive());
    }
    // The grid's rows `scelte` selected, the first of them current.
    void seleziona(const QList<int> &scelte)
    {
        QItemSelectionModel *sel = w->dbgRiga->selectionModel();
        sel->setCurrentIndex(w->DatRiga->index(scelte.constFirst(), 0),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (int r : scelte)
            sel->select(w->DatRiga->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    int stato() const { return w->ogLinPag->oiFlagOpe(); }
    QAction *pulsante(const QString &k) const { return &PulsanteToolbar(w, QStringLiteral("tolLinPag"), k); }
    void tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { PremiTasto(w, k, m); }
    // Types into a field as the operator does: enter it, type, leave it.
    void digita(int i, const QString &testo)
    {
        QVERIFY(Fuoco(w->txt(i)));
        w->txt(i)->setText(testo);
        QVERIFY(Fuoco(w->dbgRiga));
    }
    void scegliTipo(const QString &codice)
    {
        QComboBox *c = w->cob20;
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(codice + QStringLiteral(" -> ")))
                c->setCurrentIndex(i);
    }
    // Document 1 open on a new line of 12,50 for "SP", not yet saved.
    void nuovaRigaDigitata()
    {
        apri(1);
        w->ButtonComando(QStringLiteral("Nuovo"));
        scegliTipo(QStringLiteral("SP"));
        digita(40, QStringLiteral("12,5"));
    }
    // Every change of a line's number to `numero` refused from now on.
    static void bloccaAggiornamenti(int numero)
    {
        if (VITRAL_PG) {
            esegui(QStringLiteral("CREATE OR REPLACE FUNCTION rifiuta() RETURNS trigger AS $$ BEGIN "
                                  "RAISE EXCEPTION 'rinumerazione rifiutata'; END $$ LANGUAGE plpgsql"));
            esegui(QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE ON VitralDett FOR EACH ROW "
                                  "WHEN (NEW.RigDet = %1) EXECUTE FUNCTION rifiuta()").arg(numero));
        } else {
            esegui(QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE ON VitralDett WHEN NEW.RigDet = %1 "
                                  "BEGIN SELECT RAISE(ABORT, 'rinumerazione rifiutata'); END").arg(numero));
        }
    }
    QString etichette() const
    {
        return QStringList{w->lab(50)->text(), w->lab(55)->text(), w->lab(60)->text(), w->lab(65)->text()}.join(u'|');
    }

private slots:
    void initTestCase()
    {
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&modulo);
        VITRAL_DB_PROVA(m_nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        // An invoice with an article's line, a line without article, a line
        // of another type, a line whose article code is in other letters and
        // an expense (its code also in lower case); a ledger registration's
        // row.
        QVERIFY(PreparaDittaFinestre(m_nomeDb, dir.path(), QStringLiteral(VITRAL_DEMO), QStringLiteral(R"(
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo) VALUES ('1', '10', '0001', 'Rossi Mario', '3');
INSERT INTO Articoli (Articolo, Descrizione) VALUES ('PARA', 'Paracetamolo 500 mg');
INSERT INTO Spese (Spesa, Descrizione) VALUES ('TRA', 'Spese di trasporto');
INSERT INTO FatTest (Anno, NumRif) VALUES (2024, 1);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione) VALUES (2024, 1, 1, 'a', 'PARA', 'Paracetamolo');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione) VALUES (2024, 1, 2, 'M', NULL, 'Visita specialistica');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione) VALUES (2024, 1, 3, 'D', 'PARA', 'Nota');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione) VALUES (2024, 1, 4, 'A', 'para', 'Paracetamolo');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa) VALUES (2024, 1, 1, 'TRA');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa) VALUES (2024, 1, 2, 'tra');
INSERT INTO MovPnTes (Anno, NumReg) VALUES (2024, 7);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita) VALUES (2024, 7, 1, '1', '10', '0001');
)")));
        gsDescAzie = QStringLiteral("Sanitaria Rossi");
        gsDecodHelpAbil = QStringLiteral("N");
    }

    void init()
    {
        RegistroDialoghi::istanza().azzera();
        modulo.chiamate.clear();
        testata.ritorni = 0;
        testata.olPosDett = -1;
        giNumDecMoneta = 2;
        gsFormatoImporto = QStringLiteral("#,##0.00");
        esegui(QStringLiteral("DELETE FROM VitralDett"));
        esegui(QStringLiteral("DELETE FROM VitralTest"));
        // The documents whose lines the tests write.
        for (int num : {1, 2, 3})
            esegui(QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, "
                                  "DataDoc) VALUES (2024, ?, '1', '10', '0001', 'VE', ?, ?)"),
                   {num, num, QDate(2024, 3, 1)});
    }

    void cleanup()
    {
        if (w) {
            RegistroDialoghi::istanza().accoda(1);
            w->ChiudiFrm();
            delete w;
        }
        db().Esegui(gsConnDb, VITRAL_PG ? QStringLiteral("DROP TRIGGER IF EXISTS blocca ON VitralDett")
                                        : QStringLiteral("DROP TRIGGER IF EXISTS blocca"));
    }

    void cleanupTestCase()
    {
        RegistraModuloProgramma(nullptr);
        ChiudiDittaFinestre();
        SupportoPg::eliminaSchema(schema);
    }

    void caricamento_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("rigaFonte");
        QTest::addColumn<bool>("rigaSpesa");
        QTest::newRow("fatture") << false << "Riga documento:" << true;
        QTest::newRow("prima nota") << true << "Riga conto:" << false;
    }
    void caricamento()
    {
        QFETCH(bool, primaNota);
        QFETCH(QString, rigaFonte);
        QFETCH(bool, rigaSpesa);
        righe(1, {1, 2});
        apri(1, primaNota);
        QCOMPARE(w->windowTitle(), QStringLiteral("Dettagli Tessera Sanitaria - Sanitaria Rossi"));
        QCOMPARE(ContestoAiutoDi(w), 43417L);
        const QStringList fisso{w->txt(200)->text(), w->txt(210)->text(), w->txt(220)->text(), w->lab(220)->text(),
                                w->txt(230)->text(), w->txt(240)->text(), w->txt(250)->text(), w->txt(260)->text()};
        QCOMPARE(fisso, (QStringList{"2024", "1", " 1-10-0001", "Rossi Mario", "VE", "1.234", "01/03/2024", "10,00"}));
        QVERIFY(w->txt(200)->isReadOnly());
        QCOMPARE(w->label1(50)->text(), rigaFonte);
        QCOMPARE(w->txt(60)->isVisible(), rigaSpesa);
        // Mode 4 of the firm's own expense types.
        QCOMPARE(w->cob20->count(), 13);
        QCOMPARE(w->cob20->itemText(0), QStringLiteral("TK -> Ticket (quota fissa e/o differenza)"));
        QCOMPARE(w->cob20->itemText(12).left(6), QStringLiteral("ND -> "));
        // The first line shown, the amount to type.
        QCOMPARE(stato(), 1);
        QCOMPARE(w->txtRiga->text(), QStringLiteral("1 / 2"));
        QCOMPARE(w->cob20->currentText().left(2), QStringLiteral("FC"));
        QCOMPARE(QApplication::focusWidget(), w->txt(40));
        QVERIFY(!pulsante(QStringLiteral("Duplica"))->isVisible());
        QVERIFY(!pulsante(QStringLiteral("EsciNoSalva"))->isVisible());
        QVERIFY(!pulsante(QStringLiteral("Copia"))->isVisible());
        QVERIFY(pulsante(QStringLiteral("Inserisci"))->isVisible());
        QVERIFY(pulsante(QStringLiteral("Inserisci"))->isEnabled());
        QCOMPARE(w->oiAbilRW(), 1);
        // Source row, key and line number are never typed.
        for (int i : {10, 70, 80})
            QVERIFY(w->txt(i)->isReadOnly());
        QCOMPARE(w->txt(70)->text() + u'/' + w->txt(80)->text(), QStringLiteral("2024/1"));
        int alt = 'N';
        QCOMPARE(w->ogLinPag->TastoPremuto(alt), QStringLiteral("Nuovo"));
        // The grid: a field's column under its caption, formatted.
        ControlloDati *d = w->DatRiga;
        QCOMPARE(d->rowCount(), 2);
        QCOMPARE(d->item(0, d->Colonna(QStringLiteral("Importo")))->text(), QStringLiteral("5,00"));
        QCOMPARE(d->headerData(d->Colonna(QStringLiteral("RigDetFat")), Qt::Horizontal).toString(),
                 QStringLiteral("RigaDoc"));
        QCOMPARE(w->ovField(d->Colonna(QStringLiteral("Importo")), QStringLiteral("tYpE")).toInt(), 5);
        w->DatRefresh();
        QCOMPARE(d->headerData(d->Colonna(QStringLiteral("FlagTipoSpesa")), Qt::Horizontal).toString(),
                 QStringLiteral("Flag"));
        const int tipo = d->Colonna(QStringLiteral("TipoSpesa"));
        QCOMPARE(w->dbgRiga->columnWidth(tipo), LarghezzaColonna(w->dbgRiga, tipo, 1400));
    }

    // ovField: the properties of the field behind a grid column.
    void proprietaColonne()
    {
        righe(1, {1});
        apri(1);
        ControlloDati *d = w->DatRiga;
        const int importo = d->Colonna(QStringLiteral("Importo"));
        const int articolo = d->Colonna(QStringLiteral("Articolo"));
        QCOMPARE(w->ovField(importo, QStringLiteral("Type")).toInt(), 5);
        QCOMPARE(w->ovField(d->Colonna(QStringLiteral("RigDet")), QStringLiteral("type")).toInt(), 4);
        QCOMPARE(w->ovField(articolo, QStringLiteral("Type")).toInt(), 10);
        QCOMPARE(w->ovField(importo, QStringLiteral("SourceTable")).toString(), QStringLiteral("VitralDett"));
        QCOMPARE(w->ovField(articolo, QStringLiteral("SourceTable")).toString(), QString());
        QCOMPARE(w->ovField(importo, QStringLiteral("DataUpdatable")).toBool(), true);
        QCOMPARE(w->ovField(articolo, QStringLiteral("dataupdatable")).toBool(), false);
        QCOMPARE(w->ovField(articolo, QStringLiteral("Name")).toString().toLower(), QStringLiteral("articolo"));
        QVERIFY(!w->ovField(importo, QStringLiteral("Altro")).isValid());
        QVERIFY(!w->ovField(99, QStringLiteral("Type")).isValid());
        // The bookmark: "Punta" keeps the line, "VaiA" goes back to it.
        QVERIFY(!pulsante(QStringLiteral("VaiA"))->isEnabled());
        w->ButtonComando(QStringLiteral("Punta"));
        QVERIFY(pulsante(QStringLiteral("VaiA"))->isEnabled());
        w->setOvfrmBookmark(QString());
        QVERIFY(!pulsante(QStringLiteral("VaiA"))->isEnabled());
    }

    // The number of a new line is the document's highest plus one, read as
    // the line is saved.
    void numeroNuovaRiga_data()
    {
        QTest::addColumn<QList<int>>("numeri");
        QTest::addColumn<int>("altrove"); // a line another workstation saves meanwhile, 0 none
        QTest::addColumn<QString>("nuova");
        QTest::newRow("nessuna riga") << QList<int>{} << 0 << "1:SP";
        QTest::newRow("1 2 5") << QList<int>{1, 2, 5} << 0 << "6:SP";
        QTest::newRow("presa al salvataggio") << QList<int>{1, 2} << 3 << "4:SP";
    }
    void numeroNuovaRiga()
    {
        QFETCH(QList<int>, numeri);
        QFETCH(int, altrove);
        QFETCH(QString, nuova);
        righe(1, numeri);
        riga(3, 9); // another document's numbers do not count
        apri(1);
        if (stato() != 2)
            w->ButtonComando(QStringLiteral("Nuovo"));
        QCOMPARE(stato(), 2);
        QCOMPARE(w->txt(10)->text(), QString());
        scegliTipo(QStringLiteral("SP"));
        digita(40, QStringLiteral("12,5"));
        if (altrove)
            riga(1, altrove, QStringLiteral("AA"));
        QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(), QString());
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(righeDi(1).constLast(), nuova);
        QCOMPARE(importo(1, nuova.section(u':', 0, 0).toLong()), QStringLiteral("12.50"));
        // Saving a new line opens the next one.
        QCOMPARE(stato(), 2);
    }

    // A document whose highest line number is the largest a Long holds:
    // the new line is refused with the reason and nothing is stored.
    void numeroOltreMassimo()
    {
        riga(1, 1);
        esegui(QStringLiteral("UPDATE VitralDett SET RigDet = 2147483647"));
        nuovaRigaDigitata();
        const QString messaggio = NumerazioneRighe::MessaggioOltreMassimo();
        QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(), messaggio);
        QCOMPARE(dialoghi(), QStringList{messaggio});
        QCOMPARE(stato(), 2);
        QCOMPARE(righeDi(1), QStringList{"2147483647:FC"});
    }

    // A stored line numbered 0 (another program's) keeps its number when a
    // change of it is saved: only a new line is numbered, so neither the
    // check of a new line's fields nor the highest number stops the save.
    void rigaNumeroZero_data()
    {
        QTest::addColumn<long>("altra");     // the other line's number
        QTest::addColumn<long>("rigDetFat"); // the source of line 0
        QTest::newRow("fonte comune") << 2L << 1L;
        QTest::newRow("fonte di otto cifre") << 2L << 12345678L;
        QTest::newRow("altra riga al numero massimo") << 2147483647L << 1L;
    }
    void rigaNumeroZero()
    {
        QFETCH(long, altra);
        QFETCH(long, rigDetFat);
        riga(1, 0, QStringLiteral("FC"), QStringLiteral("5"), rigDetFat);
        riga(1, altra, QStringLiteral("SP"));
        apri(1);
        QCOMPARE(w->txt(10)->text(), QStringLiteral("0"));
        digita(40, QStringLiteral("7"));
        QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(), QString());
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(righeDi(1), (QStringList{QStringLiteral("0:FC"), QStringLiteral("%1:SP").arg(altra)}));
        QCOMPARE(importo(1, 0), QStringLiteral("7.00"));
        QCOMPARE(w->txt(10)->text(), QStringLiteral("0"));
        QCOMPARE(w->txtRiga->text(), QStringLiteral("1 / 2"));
    }

    // Key scripts. Steps: a key ("F10", "Esc", "Su", "Giu", "Alt+E",
    // "Alt+N"), "tipo=XX" (chosen in the combo), "importo=text" (typed in
    // the amount field), "fuoco=cob", "fuoco=griglia", "risposta=n" (the
    // button the next question gets), "chiudi" (the window's close).
    void tasti_data()
    {
        QTest::addColumn<QList<int>>("numeri");
        QTest::addColumn<QStringList>("passi");
        QTest::addColumn<int>("stato");         // -1: the window has gone
        QTest::addColumn<QString>("posizione"); // txtRiga
        QTest::addColumn<QStringList>("salvate");
        QTest::addColumn<QStringList>("domande");
        QTest::newRow("F10 su riga memorizzata, poi Esc e Esc")
            << QList<int>{1, 2, 3} << QStringList{"F10", "Esc"} << 2 << "2 / 4" << QStringList{"1:FC", "2:FC", "3:FC"}
            << QStringList{};
        QTest::newRow("il secondo Esc lascia la riga nuova")
            << QList<int>{1, 2, 3} << QStringList{"F10", "Esc", "Esc"} << 1 << "1 / 3"
            << QStringList{"1:FC", "2:FC", "3:FC"} << QStringList{};
        QTest::newRow("F10 su riga nuova vuota chiude") << QList<int>{} << QStringList{"F10"} << -1 << "" << QStringList{}
                                                        << QStringList{};
        QTest::newRow("Esc senza tipo spesa") << QList<int>{1} << QStringList{"Alt+N", "importo=3", "Esc"} << 1
                                              << "1 / 1" << QStringList{"1:FC"} << QStringList{};
        QTest::newRow("Esc con tipo spesa") << QList<int>{1} << QStringList{"Alt+N", "tipo=AD", "Esc"} << 2 << "2 / 2"
                                            << QStringList{"1:FC"} << QStringList{};
        QTest::newRow("F10 su riga nuova valida salva e apre la seguente")
            << QList<int>{1} << QStringList{"Alt+N", "tipo=AD", "importo=7", "F10"} << 2 << "3 / 3"
            << QStringList{"1:FC", "2:AD"} << QStringList{};
        QTest::newRow("frecce nel combo") << QList<int>{1, 2, 3} << QStringList{"fuoco=cob", "Giu", "Giu"} << 1
                                          << "1 / 3" << QStringList{"1:FC", "2:FC", "3:FC"} << QStringList{};
        QTest::newRow("frecce fuori dal combo") << QList<int>{1, 2, 3} << QStringList{"Giu", "Giu", "Su"} << 1 << "2 / 3"
                                                << QStringList{"1:FC", "2:FC", "3:FC"} << QStringList{};
        QTest::newRow("frecce nella griglia") << QList<int>{1, 2, 3} << QStringList{"fuoco=griglia", "Giu"} << 1 << "2 / 3"
                                              << QStringList{"1:FC", "2:FC", "3:FC"} << QStringList{};
        QTest::newRow("frecce nella griglia, su") << QList<int>{1, 2, 3} << QStringList{"fuoco=griglia", "Giu", "Giu", "Su"}
                                                  << 1 << "2 / 3" << QStringList{"1:FC", "2:FC", "3:FC"} << QStringList{};
        QTest::newRow("lasciare una riga la salva")
            << QList<int>{1, 2} << QStringList{"tipo=SV", "Giu"} << 1 << "2 / 2" << QStringList{"1:SV", "2:FC"}
            << QStringList{};
        QTest::newRow("Alt+E, Annulla tiene la finestra")
            << QList<int>{1} << QStringList{"tipo=SV", "risposta=2", "Alt+E"} << 1 << "1 / 1" << QStringList{"1:FC"}
            << QStringList{"Confermi Uscita SENZA SALVATAGGIO dei Dettagli"};
        QTest::newRow("Alt+E, Annulla, poi chiusura: salvata e chiesto una volta")
            << QList<int>{1} << QStringList{"tipo=SV", "risposta=2", "Alt+E", "chiudi"} << -1 << ""
            << QStringList{"1:SV"} << QStringList{"Confermi Uscita SENZA SALVATAGGIO dei Dettagli"};
        QTest::newRow("Alt+E, OK esce senza salvare")
            << QList<int>{1} << QStringList{"tipo=SV", "risposta=1", "Alt+E"} << -1 << "" << QStringList{"1:FC"}
            << QStringList{"Confermi Uscita SENZA SALVATAGGIO dei Dettagli"};
        QTest::newRow("Alt+E senza modifiche non fa nulla")
            << QList<int>{1} << QStringList{"Alt+E"} << 1 << "1 / 1" << QStringList{"1:FC"} << QStringList{};
    }
    void tasti()
    {
        QFETCH(QList<int>, numeri);
        QFETCH(QStringList, passi);
        QFETCH(int, stato);
        QFETCH(QString, posizione);
        QFETCH(QStringList, salvate);
        QFETCH(QStringList, domande);
        righe(1, numeri);
        apri(1);
        for (const QString &passo : std::as_const(passi)) {
            const QString valore = passo.section(u'=', 1);
            if (passo == QLatin1String("F10"))
                tasto(Qt::Key_F10);
            else if (passo == QLatin1String("Esc"))
                tasto(Qt::Key_Escape);
            else if (passo == QLatin1String("Su"))
                tasto(Qt::Key_Up);
            else if (passo == QLatin1String("Giu"))
                tasto(Qt::Key_Down);
            else if (passo.startsWith(QLatin1String("Alt+")))
                tasto(Qt::Key(passo.at(4).unicode()), Qt::AltModifier);
            else if (passo.startsWith(QLatin1String("tipo=")))
                scegliTipo(valore);
            else if (passo.startsWith(QLatin1String("importo="))) {
                QVERIFY(Fuoco(w->txt(40)));
                w->txt(40)->setText(valore);
            } else if (passo == QLatin1String("fuoco=cob"))
                QVERIFY(Fuoco(w->cob20));
            else if (passo == QLatin1String("fuoco=griglia"))
                QVERIFY(Fuoco(w->dbgRiga));
            else if (passo.startsWith(QLatin1String("risposta=")))
                RegistroDialoghi::istanza().accoda(valore.toInt());
            else if (passo == QLatin1String("chiudi"))
                w->close();
        }
        QCOMPARE(dialoghi().join(u'\n'), domande.join(u'\n'));
        if (stato < 0) {
            QTRY_VERIFY(w.isNull());
            QCOMPARE(testata.ritorni, 1);
        } else {
            QVERIFY(w && w->isVisible());
            QCOMPARE(this->stato(), stato);
            QCOMPARE(w->txtRiga->text(), posizione);
            QCOMPARE(testata.ritorni, 0);
        }
        QCOMPARE(righeDi(1), salvate);
    }

    // The amount by the firm's currency decimals: an invalid one stays in
    // the error colour with the panel's message; a good one is shown in the
    // firm's amount format.
    void importo_data()
    {
        QTest::addColumn<int>("decimali");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("mostrato"); // empty: not valid
        QTest::newRow("0 decimali, intero") << 0 << "1234" << "1.234";
        QTest::newRow("0 decimali, con decimali") << 0 << "12,5" << "";
        QTest::newRow("2 decimali") << 2 << "1234,5" << "1.234,50";
        QTest::newRow("2 decimali, negativo") << 2 << "-3,25" << "-3,25";
        QTest::newRow("2 decimali, tre cifre") << 2 << "1,255" << "";
        QTest::newRow("3 decimali") << 3 << "1,255" << "1,255";
        // A thousand to the operator, one and a fraction to a decimal point.
        QTest::newRow("3 decimali, punto e tre cifre") << 3 << "1.255" << "";
        QTest::newRow("3 decimali, zero, punto e tre cifre") << 3 << "0.125" << "0,125";
        QTest::newRow("troppe cifre") << 2 << "123456789012345" << "";
        QTest::newRow("non un numero") << 2 << "12a" << "";
    }
    void importo()
    {
        QFETCH(int, decimali);
        QFETCH(QString, digitato);
        QFETCH(QString, mostrato);
        giNumDecMoneta = decimali;
        gsFormatoImporto = goUtil.MascheraNumero(decimali, QStringLiteral("#,##0"));
        righe(1, {1});
        apri(1);
        digita(40, digitato);
        QLabel *pannello = w->staMessaggi->findChild<QLabel *>(QStringLiteral("Messaggio"));
        if (mostrato.isEmpty()) {
            QVERIFY(ColoriVb::inErrore(w->txt(40)));
            QCOMPARE(pannello->text(), QStringLiteral("Campo numerico: valore non valido"));
            QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(),
                     QStringLiteral("Campo numerico: valore non valido (Importo)"));
            QCOMPARE(importo(1, 1), QStringLiteral("5.00"));
        } else {
            QVERIFY(!ColoriVb::inErrore(w->txt(40)));
            QCOMPARE(w->txt(40)->text(), mostrato);
            QCOMPARE(pannello->text(), QString());
            // Entering it again takes the grouping off for typing.
            QVERIFY(Fuoco(w->txt(40)));
            QCOMPARE(w->txt(40)->text(), QString(mostrato).remove(u'.'));
        }
    }

    // The rate of a line, stored and typed: a zero rate reads "0,00", the
    // units always shown.
    void aliquota_data()
    {
        QTest::addColumn<QVariant>("salvata");
        QTest::addColumn<QString>("digitata");
        QTest::addColumn<QString>("mostrata");
        QTest::newRow("zero") << QVariant(0) << "0" << "0,00";
        QTest::newRow("dieci") << QVariant(10) << "10" << "10,00";
        QTest::newRow("con decimali") << QVariant(22.5) << "22,5" << "22,50";
        QTest::newRow("meno di uno") << QVariant(0.5) << "0,5" << "0,50";
    }
    void aliquota()
    {
        QFETCH(QVariant, salvata);
        QFETCH(QString, digitata);
        QFETCH(QString, mostrata);
        righe(1, {1, 2});
        esegui(QStringLiteral("UPDATE VitralDett SET Aliquota = ? WHERE Anno = 2024 AND NumRif = 1 AND RigDet = 1"),
               {salvata});
        apri(1);
        QCOMPARE(w->txt(90)->text(), mostrata);
        w->ButtonComando(QStringLiteral("Fine"));
        digita(90, digitata);
        QCOMPARE(w->txt(90)->text(), mostrata);
    }

    // Leaving the amount unchanged checks it without a message; a field
    // left in the error colour keeps the panel's message until it is right.
    void importoInvariato()
    {
        righe(1, {1});
        apri(1);
        digita(40, QStringLiteral("x"));
        QLabel *pannello = w->staMessaggi->findChild<QLabel *>(QStringLiteral("Messaggio"));
        QCOMPARE(pannello->text(), QStringLiteral("Campo numerico: valore non valido"));
        QVERIFY(Fuoco(w->txt(40)));
        QVERIFY(Fuoco(w->dbgRiga));
        QVERIFY(ColoriVb::inErrore(w->txt(40)));
        QCOMPARE(pannello->text(), QString());
        digita(40, QStringLiteral("8"));
        QVERIFY(!ColoriVb::inErrore(w->txt(40)));
        QCOMPARE(w->txt(40)->text(), QStringLiteral("8,00"));
    }

    // A value another program stored in a line shows as it is stored, in
    // its field and in the grid, and saving a change of another field keeps
    // it; an amount that is no number is named by the save's check. Texts
    // and numbers beyond an amount in the amount column only SQLite keeps.
    void valoriAltrui_data()
    {
        QTest::addColumn<bool>("soloSqlite");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<QString>("messaggio"); // the save's, empty when it goes through
        QTest::addColumn<QString>("memorizzato");
        QTest::newRow("quattro decimali") << false << "Importo" << QVariant("12.3456") << 40 << "12,35" << ""
                                          << "12.3456";
        QTest::newRow("tipo in minuscolo") << false << "TipoSpesa" << QVariant("fc") << 20 << "fc" << "" << "fc";
        QTest::newRow("testo nell'importo") << true << "Importo" << QVariant("abc") << 40 << "abc"
                                            << "Campo numerico: valore non valido (Importo)" << "abc";
        QTest::newRow("importo oltre misura") << true << "Importo" << QVariant(1e30) << 40 << "1e+30"
                                              << "Campo numerico: valore non valido (Importo)" << "1.0e+30";
    }
    void valoriAltrui()
    {
        QFETCH(bool, soloSqlite);
        QFETCH(QString, nome);
        QFETCH(QVariant, valore);
        QFETCH(int, campo);
        QFETCH(QString, mostrato);
        QFETCH(QString, messaggio);
        QFETCH(QString, memorizzato);
        if (soloSqlite && VITRAL_PG)
            QSKIP("PostgreSQL non tiene questo valore nella colonna");
        riga(1, 1);
        esegui(QStringLiteral("UPDATE VitralDett SET %1 = ? WHERE Anno = 2024 AND NumRif = 1").arg(nome), {valore});
        apri(1);
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(stato(), 1);
        QCOMPARE(w->txt(campo)->text(), mostrato);
        QCOMPARE(w->DatRiga->item(0, w->DatRiga->Colonna(nome))->text(), mostrato);
        digita(90, QStringLiteral("10"));
        QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(), messaggio);
        QCOMPARE(dialoghi().value(0), messaggio);
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {},
                                  QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) AS v, Aliquota FROM VitralDett "
                                                 "WHERE Anno = 2024 AND NumRif = 1 AND RigDet = 1").arg(nome));
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("v")), memorizzato);
        QCOMPARE(rs.LeggiDecimale(h, QStringLiteral("Aliquota")), Decimale(messaggio.isEmpty() ? 10 : 0));
    }

    // A line stored with numbers its fields cannot take typed (another
    // program's source line of eight digits, a rate of three decimals or
    // four whole digits) opens without a message, and a change of another
    // field is saved with those numbers kept as stored.
    void numeriOltreIlCampo_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<int>("campo"); // the field the operator changes
        QTest::addColumn<QString>("digitato");
        QTest::newRow("riga di fattura di otto cifre") << "RigDetFat" << QVariant(12345678) << 40 << "7";
        QTest::newRow("spesa di otto cifre") << "RigDetSpesa" << QVariant(12345678) << 40 << "7";
        QTest::newRow("spesa negativa di otto cifre") << "RigDetSpesa" << QVariant(-12345678) << 40 << "7";
        QTest::newRow("aliquota di tre decimali") << "Aliquota" << QVariant(QStringLiteral("22.125")) << 40 << "7";
        QTest::newRow("aliquota di quattro cifre intere") << "Aliquota" << QVariant(1000) << 40 << "7";
        QTest::newRow("importo di tredici cifre e quattro decimali")
            << "Importo" << QVariant(QStringLiteral("1234567890123.4567")) << 90 << "10";
    }
    void numeriOltreIlCampo()
    {
        QFETCH(QString, nome);
        QFETCH(QVariant, valore);
        QFETCH(int, campo);
        QFETCH(QString, digitato);
        riga(1, 1, QStringLiteral("FC"), QStringLiteral("5"), 1, 0);
        riga(1, 2);
        esegui(QStringLiteral("UPDATE VitralDett SET %1 = ? WHERE Anno = 2024 AND NumRif = 1 AND RigDet = 1").arg(nome),
               {valore});
        const auto letto = [&nome](const QString &colonna) {
            GestoreRecordset rs;
            const QString h = rs.Apri(db(), gsConnDb, {},
                                      QStringLiteral("SELECT %1 AS v FROM VitralDett WHERE Anno = 2024 AND NumRif = 1 "
                                                     "AND RigDet = 1").arg(colonna));
            return rs.LeggiDecimale(h, QStringLiteral("v"));
        };
        const Decimale prima = letto(nome);
        apri(1);
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        digita(campo, digitato);
        QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(), QString());
        // Moving through the lines and back, then closing, asks nothing more.
        w->ButtonComando(QStringLiteral("Successiva"));
        w->ButtonComando(QStringLiteral("Precedente"));
        QVERIFY(w->close());
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(letto(nome), prima);
        QCOMPARE(letto(campo == 40 ? QStringLiteral("Importo") : QStringLiteral("Aliquota")),
                 Decimale::daTesto(digitato));
    }

    // The expense type is obligatory; the new line without it is not saved.
    void tipoObbligatorio()
    {
        righe(1, {1});
        apri(1);
        w->ButtonComando(QStringLiteral("Nuovo"));
        digita(40, QStringLiteral("4"));
        QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(), QStringLiteral("Campo obbligatorio: TipoSpesa"));
        QCOMPARE(dialoghi(), QStringList{"Campo obbligatorio: TipoSpesa"});
        QCOMPARE(stato(), 2);
        QCOMPARE(w->txt(10)->text(), QString()); // not numbered
        QCOMPARE(righeDi(1), QStringList{"1:FC"});
    }

    // The combo and the options stand for the hidden TipoSpesa and
    // FlagTipoSpesa, both ways.
    void scelte()
    {
        righe(1, {1});
        apri(1);
        scegliTipo(QStringLiteral("CT"));
        QCOMPARE(w->txt(20)->text(), QStringLiteral("CT"));
        w->OptFlagTipo[2]->click();
        QCOMPARE(w->txt(30)->text(), QStringLiteral("2"));
        w->OptFlagTipo[0]->click();
        QCOMPARE(w->txt(30)->text(), QString());
        // Delete on the combo takes the type out.
        QVERIFY(Fuoco(w->cob20));
        QTest::keyClick(w->cob20, Qt::Key_Delete);
        QCOMPARE(w->cob20->currentIndex(), -1);
        QCOMPARE(w->txt(20)->text(), QString());
        // From the hidden fields: any letter case, an unknown flag is "Nessuno";
        // a code no longer listed, or only the start of a listed one, selects
        // no type, is kept as stored and is named in the combo.
        const QList<std::tuple<QString, QString, QString, int>> casi{
            {"sp", "1", "SP", 1}, {"TK", "2", "TK", 2}, {"XY", "X", "", 0}, {"", "", "", 0},
            {"S", "", "", 0},     {"t", "1", "", 1}};
        for (const auto &[tipo, flag, scelto, opzione] : casi) {
            w->txt(20)->setText(tipo);
            w->txt(30)->setText(flag);
            w->AggNonText();
            QCOMPARE(w->cob20->currentText().left(2), scelto);
            QCOMPARE(w->txt(20)->text(), tipo);
            QCOMPARE(w->cob20->placeholderText(),
                     scelto.isEmpty() && !tipo.isEmpty() ? tipo + QStringLiteral(": codice non presente nell'elenco")
                                                         : QString());
            QVERIFY(w->OptFlagTipo[opzione]->isChecked());
        }
        // A type chosen in its place leaves no name of the old code.
        w->txt(20)->setText(QStringLiteral("XY"));
        w->AggNonText();
        scegliTipo(QStringLiteral("CT"));
        QCOMPARE(w->txt(20)->text(), QStringLiteral("CT"));
        QCOMPARE(w->cob20->placeholderText(), QString());
    }

    // The nature code among the decode rows of kind "FENatura", kept as
    // the decode table spells it (the yearly file carries it).
    void natura_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QString>("salvataggio"); // why the line is not saved
        QTest::addColumn<QString>("mostrato");    // the field afterwards, and the line's Natura once saved
        QTest::newRow("esistente") << "N1" << "Escluse ex art. 15 del DPR 633/72" << "" << "N1";
        QTest::newRow("altre lettere") << "n2.2" << "Non soggette - altri casi" << "" << "N2.2";
        QTest::newRow("inesistente") << "N9" << "** INESISTENTE **" << "Campo errato (Natura)" << "N9";
        QTest::newRow("di un altro tipo") << "TK" << "** INESISTENTE **" << "Campo errato (Natura)" << "TK";
    }
    void natura()
    {
        QFETCH(QString, codice);
        QFETCH(QString, descrizione);
        QFETCH(QString, salvataggio);
        QFETCH(QString, mostrato);
        righe(1, {1});
        apri(1);
        digita(100, codice);
        QCOMPARE(w->lab(100)->text(), descrizione);
        QCOMPARE(w->txt(100)->text(), mostrato);
        QVERIFY(dialoghi().isEmpty());
        // The same code in another letter case is not decoded again.
        w->lab(100)->setText(QStringLiteral("invariata"));
        digita(100, codice.toLower());
        QCOMPARE(w->lab(100)->text(), QStringLiteral("invariata"));
        QCOMPARE(w->txt(100)->text(), mostrato);
        QCOMPARE(ColoriVb::inErrore(w->txt(100)), !salvataggio.isEmpty());
        // A code that is not there is not saved; a line shown decodes its code.
        QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(), salvataggio);
        if (salvataggio.isEmpty()) {
            GestoreRecordset rs;
            const QString h = rs.Apri(db(), gsConnDb, {},
                                      QStringLiteral("SELECT Natura FROM VitralDett WHERE Anno = 2024 AND NumRif = 1"));
            QCOMPARE(rs.LeggiTesto(h, QStringLiteral("Natura")), mostrato);
            w->lab(100)->clear();
            w->ButtonComando(QStringLiteral("Aggiorna"));
            QCOMPARE(w->lab(100)->text(), descrizione);
        }
    }


    // The line shown changes under a field that keeps the focus (the
    // arrows press the line toolbar's buttons): a code then typed is
    // decoded against the line now shown, not against what the field held
    // on the line it was entered on.
    void naturaDopoCambioRiga_data()
    {
        QTest::addColumn<QString>("prima");     // line 1's nature, where the field is entered
        QTest::addColumn<QString>("seconda");   // line 2's nature
        QTest::addColumn<QString>("digitato");  // typed on line 2
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<bool>("errato");
        QTest::newRow("valida su riga errata") << "N1" << "N9" << "N1" << "Escluse ex art. 15 del DPR 633/72" << false;
        QTest::newRow("altre lettere su riga errata") << "N1" << "N9" << "n1" << "Escluse ex art. 15 del DPR 633/72" << false;
        QTest::newRow("valida su riga valida") << "N1" << "N2.2" << "N1" << "Escluse ex art. 15 del DPR 633/72" << false;
        QTest::newRow("errata su riga valida") << "N9" << "N1" << "N9" << "** INESISTENTE **" << true;
    }
    void naturaDopoCambioRiga()
    {
        QFETCH(QString, prima);
        QFETCH(QString, seconda);
        QFETCH(QString, digitato);
        QFETCH(QString, descrizione);
        QFETCH(bool, errato);
        righe(1, {1, 2});
        esegui(QStringLiteral("UPDATE VitralDett SET Natura = ? WHERE RigDet = 1"), {prima});
        esegui(QStringLiteral("UPDATE VitralDett SET Natura = ? WHERE RigDet = 2"), {seconda});
        apri(1);
        QVERIFY(Fuoco(w->txt(100)));
        QCOMPARE(w->txt(100)->text(), prima);
        tasto(Qt::Key_Down);
        QCOMPARE(w->txtRiga->text(), QStringLiteral("2 / 2"));
        QCOMPARE(w->txt(100)->text(), seconda);
        QCOMPARE(w->txt(100), QApplication::focusWidget());
        w->txt(100)->setText(digitato);
        QVERIFY(Fuoco(w->dbgRiga));
        QCOMPARE(w->lab(100)->text(), descrizione);
        QCOMPARE(ColoriVb::inErrore(w->txt(100)), errato);
        QCOMPARE(w->txt(100)->text(), digitato.toUpper());
        // A code the table lacks is not saved; a good one is.
        QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(),
                 errato ? QStringLiteral("Campo errato (Natura)") : QString());
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {}, QStringLiteral("SELECT Natura FROM VitralDett WHERE RigDet = 2"));
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("Natura")), errato ? seconda : digitato.toUpper());
    }

    // A nature typed wrong and then corrected or emptied (it may stay
    // empty): the field is no longer in error, and the line's change saves.
    void naturaCorretta_data()
    {
        QTest::addColumn<QString>("dopo");
        QTest::newRow("svuotata") << "";
        QTest::newRow("di soli spazi") << "  ";
        QTest::newRow("esistente") << "N1";
    }
    void naturaCorretta()
    {
        QFETCH(QString, dopo);
        righe(1, {1});
        apri(1);
        digita(100, QStringLiteral("N9"));
        QVERIFY(ColoriVb::inErrore(w->txt(100)));
        digita(100, dopo);
        QVERIFY(!ColoriVb::inErrore(w->txt(100)));
        digita(40, QStringLiteral("7"));
        QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(), QString());
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(importo(1, 1), QStringLiteral("7.00"));
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {}, QStringLiteral("SELECT Natura FROM VitralDett"));
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("Natura")).trimmed(), dopo.trimmed());
    }

    // What each line shows of its source row: labels and grid columns, for
    // invoices and for the general ledger; on a server also with the source
    // tables' columns of other types, as a firm's database made there by
    // other software has them (codes padded with blanks, keys with decimals).
    void fonti_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("etichette"); // lab 50|55|60|65
        QTest::addColumn<QStringList>("griglia"); // the source columns of the grid
        QTest::addColumn<QStringList>("tipi");
        QTest::addColumn<int>("finoA");
        QTest::addColumn<QString>("nuovo");
        struct Caso {
            const char *nome;
            bool primaNota;
            int riga;
            const char *etichette;
            QStringList griglia;
        };
        const QList<Caso> casi{
            {"riga di fattura", false, 1, "PARA|Paracetamolo 500 mg||", {"PARA", "Paracetamolo 500 mg", "", ""}},
            {"riga senza articolo", false, 2, "|Visita specialistica||", {"", "Visita specialistica", "", ""}},
            {"riga cancellata", false, 3, "Riga inesistente|||", {"", "", "", ""}},
            {"riga di altro tipo", false, 4, "Riga inesistente|||", {"PARA", "Paracetamolo 500 mg", "", ""}},
            {"spesa", false, 5, "||TRA|Spese di trasporto", {"", "", "TRA", "Spese di trasporto"}},
            {"bolli", false, 6, "|||Bolli", {"", "", "", "Bolli"}},
            {"digitata", false, 7, "|||", {"", "", "", ""}},
            // The code compares ignoring case, as the footer calculator's.
            {"spesa in minuscolo", false, 8, "||TRA|Spese di trasporto", {"", "", "tra", "Spese di trasporto"}},
            {"articolo in minuscolo", false, 9, "PARA|Paracetamolo 500 mg||", {"para", "Paracetamolo 500 mg", "", ""}},
            {"riga di prima nota", true, 1, "1-10-0001|Rossi Mario||", {"1-10-0001", "Rossi Mario"}},
            {"riga di prima nota mancante", true, 2, "Riga inesistente|||", {"", ""}},
        };
        struct Tipi {
            const char *nome;
            QStringList tipi;
            int finoA;
            const char *nuovo;
        };
        QList<Tipi> varianti{{"", {}, 0, ""}};
        if (VITRAL_PG)
            varianti << Tipi{"testi a lunghezza fissa: ", {"varchar"}, 100000, "CHAR(%1)"}
                     << Tipi{"chiavi con decimali: ", {"int2", "int4"}, 0, "NUMERIC(10,2)"}
                     << Tipi{"chiavi bigint: ", {"int2", "int4"}, 0, "BIGINT"}
                     << Tipi{"chiavi double precision: ", {"int2", "int4"}, 0, "DOUBLE PRECISION"};
        for (const Tipi &v : std::as_const(varianti))
            for (const Caso &c : casi)
                QTest::newRow(qPrintable(QLatin1String(v.nome) + QLatin1String(c.nome)))
                    << c.primaNota << c.riga << QString::fromLatin1(c.etichette) << c.griglia << v.tipi << v.finoA
                    << QString::fromLatin1(v.nuovo);
    }
    void fonti()
    {
        QFETCH(bool, primaNota);
        QFETCH(int, riga);
        QFETCH(QString, etichette);
        QFETCH(QStringList, griglia);
        QFETCH(QStringList, tipi);
        QFETCH(int, finoA);
        QFETCH(QString, nuovo);
        const TipiColonneCambiati cambiati(db(), gsConnDb, tipi, finoA, nuovo,
                                           {"FatDett", "Articoli", "FatSpese", "Spese", "MovPnDett", "PianoConti"});
        QCOMPARE(cambiati.numero() == 0, tipi.isEmpty());
        const long documento = primaNota ? 2 : 1;
        if (primaNota) {
            this->riga(2, 1, QStringLiteral("SP"), QStringLiteral("5"), 1);
            this->riga(2, 2, QStringLiteral("SP"), QStringLiteral("5"), 5);
        } else {
            for (const auto &[n, fat, spesa] : {std::tuple{1, 1, 0}, {2, 2, 0}, {3, 9, 0}, {4, 3, 0}, {5, 0, 1},
                                                 {6, 0, -1}, {7, 0, 0}, {8, 0, 2}, {9, 4, 0}})
                this->riga(1, n, QStringLiteral("FC"), QStringLiteral("5"), fat, spesa);
        }
        apri(documento, primaNota);
        w->DatRiga->setAbsolutePosition(riga - 1);
        QCOMPARE(w->txtRiga->text().section(u' ', 0, 0), QString::number(riga));
        QCOMPARE(this->etichette(), etichette);
        QVERIFY(!ColoriVb::inErrore(w->txt(50)));
        const QStringList colonne = primaNota ? QStringList{"Conto", "Descrizione"}
                                              : QStringList{"Articolo", "Descrizione_Articolo", "Spesa",
                                                            "Descrizione_Spesa"};
        QStringList viste;
        for (const QString &c : colonne)
            viste << w->DatRiga->item(riga - 1, w->DatRiga->Colonna(c))->text();
        QCOMPARE(viste, griglia);
        QVERIFY(dialoghi().isEmpty());
    }

    // An expense code whose table also holds one that differs only in
    // letter case: each line shows its own expense, once.
    void fontiConSpesaGemella_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("etichette"); // lab 50|55|60|65
        QTest::addColumn<QStringList>("griglia"); // Spesa, Descrizione_Spesa
        QTest::newRow("spesa come in tabella") << 1 << "||TRA|Spese di trasporto"
                                               << QStringList{"TRA", "Spese di trasporto"};
        QTest::newRow("spesa gemella") << 2 << "||tra|Trasporto gemello" << QStringList{"tra", "Trasporto gemello"};
    }
    void fontiConSpesaGemella()
    {
        QFETCH(int, riga);
        QFETCH(QString, etichette);
        QFETCH(QStringList, griglia);
        // Listed before the expense it twins, so that a scan meets it first.
        esegui(QStringLiteral("UPDATE Spese SET Spesa = 'tra', Descrizione = 'Trasporto gemello' WHERE Spesa = 'TRA'"));
        esegui(QStringLiteral("INSERT INTO Spese (Spesa, Descrizione) VALUES ('TRA', 'Spese di trasporto')"));
        const auto via = qScopeGuard([] { esegui(QStringLiteral("DELETE FROM Spese WHERE Spesa = 'tra'")); });
        this->riga(1, 1, QStringLiteral("AD"), QStringLiteral("5"), 0, 1);
        this->riga(1, 2, QStringLiteral("AD"), QStringLiteral("5"), 0, 2);
        apri(1);
        QCOMPARE(w->DatRiga->rowCount(), 2);
        w->DatRiga->setAbsolutePosition(riga - 1);
        QCOMPARE(this->etichette(), etichette);
        QStringList viste;
        for (const QString &c : {QStringLiteral("Spesa"), QStringLiteral("Descrizione_Spesa")})
            viste << w->DatRiga->item(riga - 1, w->DatRiga->Colonna(c))->text();
        QCOMPARE(viste, griglia);
        QVERIFY(dialoghi().isEmpty());
    }

    // Changing the source row's number shows its row at once.
    void fonteCambiata()
    {
        riga(1, 1, QStringLiteral("FC"), QStringLiteral("5"), 1);
        apri(1);
        QCOMPARE(w->lab(50)->text(), QStringLiteral("PARA"));
        digita(50, QStringLiteral("2"));
        QCOMPARE(w->lab(55)->text(), QStringLiteral("Visita specialistica"));
        digita(60, QStringLiteral("-1"));
        QCOMPARE(w->lab(65)->text(), QStringLiteral("Bolli"));
        digita(60, QStringLiteral("4"));
        QCOMPARE(w->lab(60)->text(), QStringLiteral("Riga Spesa inesistente"));
        digita(50, QString());
        QCOMPARE(w->lab(50)->text() + w->lab(55)->text(), QString());
    }

    // "Inserisci" (F10) on a stored line puts the new line after it: saved,
    // it takes the place after that line and the following lines move down
    // one number; the next new line goes after it.
    void inserimento()
    {
        righe(1, {1, 2, 3});
        apri(1);
        tasto(Qt::Key_F10);
        QCOMPARE(stato(), 2);
        QCOMPARE(w->txtRiga->text(), QStringLiteral("2 / 4"));
        QCOMPARE(w->dbgRiga->currentIndex().row(), 1);
        scegliTipo(QStringLiteral("AD"));
        QVERIFY(Fuoco(w->txt(40)));
        w->txt(40)->setText(QStringLiteral("9"));
        tasto(Qt::Key_F10);
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(righeDi(1), (QStringList{"1:FC", "2:AD", "3:FC", "4:FC"}));
        QCOMPARE(stato(), 2);
        QCOMPARE(w->txtRiga->text(), QStringLiteral("3 / 5"));
        // "Nuovo" puts a line at the end. The first Esc after F10 opened a
        // line leaves it, the second drops it.
        tasto(Qt::Key_Escape);
        QCOMPARE(stato(), 2);
        tasto(Qt::Key_Escape);
        QCOMPARE(stato(), 1);
        QCOMPARE(w->txtRiga->text(), QStringLiteral("2 / 4"));
        w->ButtonComando(QStringLiteral("Nuovo"));
        QCOMPARE(w->txtRiga->text(), QStringLiteral("5 / 5"));
        scegliTipo(QStringLiteral("SV"));
        digita(40, QStringLiteral("1"));
        QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(), QString());
        QCOMPARE(righeDi(1), (QStringList{"1:FC", "2:AD", "3:FC", "4:FC", "5:SV"}));
    }

    // "Inserisci" after a line another program numbered 0 or below, or in a
    // document holding such a line: the lines after the place move down one
    // number each, the others keep theirs. The line at -5 went to 5, after
    // every other; one at -1 made the save fail on a duplicate key; the new
    // line after a line below 0 went to the end.
    void inserimentoTraNumeriAltrui_data()
    {
        QTest::addColumn<QList<int>>("numeri");
        QTest::addColumn<int>("dopo"); // grid row the new line follows
        QTest::addColumn<QStringList>("salvate");
        QTest::newRow("dopo 1, con -5") << QList<int>{-5, 1, 2} << 1 << QStringList{"-5:FC", "1:FC", "2:AD", "3:FC"};
        QTest::newRow("dopo 1, con -1") << QList<int>{-1, 1, 2} << 1 << QStringList{"-1:FC", "1:FC", "2:AD", "3:FC"};
        QTest::newRow("dopo -5") << QList<int>{-5, 1, 2} << 0 << QStringList{"-5:FC", "-4:AD", "2:FC", "3:FC"};
        QTest::newRow("dopo -3, con -2") << QList<int>{-3, -2, 1} << 0 << QStringList{"-3:FC", "-2:AD", "-1:FC", "2:FC"};
        QTest::newRow("dopo 0") << QList<int>{0, 1, 2} << 0 << QStringList{"0:FC", "1:AD", "2:FC", "3:FC"};
    }
    void inserimentoTraNumeriAltrui()
    {
        QFETCH(QList<int>, numeri);
        QFETCH(int, dopo);
        righe(1, numeri);
        apri(1);
        for (int i = 0; i < dopo; ++i)
            tasto(Qt::Key_Down);
        tasto(Qt::Key_F10);
        QCOMPARE(stato(), 2);
        scegliTipo(QStringLiteral("AD"));
        QVERIFY(Fuoco(w->txt(40)));
        w->txt(40)->setText(QStringLiteral("9"));
        tasto(Qt::Key_F10);
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QTEST(righeDi(1), "salvate");
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Deleting: the selected lines go in one unit of work; after several,
    // the rest are numbered 1, 2, 3 ... in their order; after one, the gap
    // stays. A failure keeps every line.
    void cancellazione_data()
    {
        QTest::addColumn<QList<int>>("scelte"); // grid rows
        QTest::addColumn<bool>("guasto");
        QTest::addColumn<QStringList>("restano");
        QTest::newRow("una riga") << QList<int>{1} << false << QStringList{"1:FC", "3:FC", "4:FC"};
        QTest::newRow("due righe") << QList<int>{0, 2} << false << QStringList{"1:FC", "2:FC"};
        QTest::newRow("rinumerazione rifiutata") << QList<int>{0, 2} << true
                                                 << QStringList{"1:FC", "2:FC", "3:FC", "4:FC"};
    }
    void cancellazione()
    {
        QFETCH(QList<int>, scelte);
        QFETCH(bool, guasto);
        QFETCH(QStringList, restano);
        righe(1, {1, 2, 3, 4});
        apri(1);
        seleziona(scelte);
        if (guasto)
            bloccaAggiornamenti(2);
        RegistroDialoghi::istanza().accoda(1);
        w->ButtonComando(QStringLiteral("Cancella"));
        QCOMPARE(dialoghi().value(0), scelte.size() == 1 ? QStringLiteral("Confermi la cancellazione della riga?")
                                                         : QStringLiteral("Confermi la cancellazione delle 2 righe selezionate?"));
        QCOMPARE(dialoghi().size(), guasto ? 2 : 1);
        QCOMPARE(righeDi(1), restano);
        QCOMPARE(w->DatRiga->rowCount(), restano.size());
        QCOMPARE(stato(), 1);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Another workstation deleted a line, or moved the document to another
    // number, while the lines were shown: deleting that line says it is
    // gone, and the lines deleted with it in the same command stay.
    void cancellazioneSparita_data()
    {
        QTest::addColumn<QString>("altrove");
        QTest::addColumn<QList<int>>("scelte"); // grid rows
        QTest::addColumn<QStringList>("restano");
        QTest::addColumn<QStringList>("spostate"); // the lines under number 7
        QTest::newRow("riga cancellata") << "DELETE FROM VitralDett WHERE RigDet = 2" << QList<int>{1}
                                         << QStringList{"1:FC", "3:FC", "4:FC"} << QStringList{};
        QTest::newRow("una di due righe cancellata") << "DELETE FROM VitralDett WHERE RigDet = 3" << QList<int>{0, 2}
                                                     << QStringList{"1:FC", "2:FC", "4:FC"} << QStringList{};
        QTest::newRow("documento rinumerato") << "UPDATE VitralDett SET NumRif = 7 WHERE NumRif = 1" << QList<int>{1}
                                              << QStringList{} << QStringList{"1:FC", "2:FC", "3:FC", "4:FC"};
    }
    void cancellazioneSparita()
    {
        QFETCH(QString, altrove);
        QFETCH(QList<int>, scelte);
        QFETCH(QStringList, restano);
        QFETCH(QStringList, spostate);
        righe(1, {1, 2, 3, 4});
        apri(1);
        seleziona(scelte);
        EseguiAltrove(m_nomeDb, {altrove});
        RegistroDialoghi::istanza().accoda(1);
        const QString messaggio = QStringLiteral("La riga non esiste più: è stata cancellata da un altro utente");
        QVERIFY(w->ButtonComando(QStringLiteral("Cancella")).toString().contains(messaggio));
        QCOMPARE(dialoghi().size(), 2);
        QVERIFY2(dialoghi().at(1).startsWith(QStringLiteral("Errore(3021)")) && dialoghi().at(1).contains(messaggio),
                 qPrintable(dialoghi().at(1)));
        QCOMPARE(righeDi(1), restano);
        QCOMPARE(righeDi(7), spostate);
        QCOMPARE(w->DatRiga->rowCount(), restano.size());
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Another workstation changes the line shown, or puts another line
    // under its number (a line inserted before it moves it down), before a
    // change of it is saved or before "Cancella": the save goes through
    // only while the fields it writes hold what the window read (another
    // field's change is kept), the deletion only while every field does;
    // else it says so and writes nothing, the typed amount staying. An
    // amount read with four decimals is no change.
    void cambiataAltrove_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("prima");       // written to line 1 before the window reads it
        QTest::addColumn<QStringList>("altrove"); // the other workstation's, once it is shown
        QTest::addColumn<bool>("rifiutato");
        QTest::addColumn<QString>("condizione");  // what line 1 then holds
        QTest::addColumn<QStringList>("restano");
        const QString riga1 = QStringLiteral(" WHERE Anno = 2024 AND NumRif = 1 AND RigDet = 1");
        const QStringList inseritaPrima{
            QStringLiteral("UPDATE VitralDett SET RigDet = -RigDet - 1 WHERE Anno = 2024 AND NumRif = 1"),
            QStringLiteral("UPDATE VitralDett SET RigDet = -RigDet WHERE Anno = 2024 AND NumRif = 1"),
            QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2024, 1, 1, 'SP', 7)")};
        const QStringList spostate{"1:SP", "2:FC", "3:FC", "4:FC"};
        const QStringList tutte{"1:FC", "2:FC", "3:FC"};
        const QStringList importo6{QStringLiteral("UPDATE VitralDett SET Importo = 6") + riga1};
        QTest::newRow("salva, riga inserita prima") << "Salva" << "" << inseritaPrima << true
                                                    << "TipoSpesa = 'SP' AND Importo = 7" << spostate;
        QTest::newRow("salva, importo cambiato da altri") << "Salva" << "" << importo6 << true << "Importo = 6" << tutte;
        QTest::newRow("salva, altro campo cambiato da altri")
            << "Salva" << "" << QStringList{QStringLiteral("UPDATE VitralDett SET Natura = 'N1'") + riga1} << false
            << "Importo = 8 AND Natura = 'N1'" << tutte;
        QTest::newRow("salva, importo con quattro decimali") << "Salva" << "Importo = 12.3456" << QStringList() << false
                                                             << "Importo = 8" << tutte;
        QTest::newRow("cancella, riga inserita prima") << "Cancella" << "" << inseritaPrima << true
                                                       << "TipoSpesa = 'SP' AND Importo = 7" << spostate;
        QTest::newRow("cancella, importo cambiato da altri") << "Cancella" << "" << importo6 << true << "Importo = 6"
                                                             << tutte;
        QTest::newRow("cancella, importo con quattro decimali")
            << "Cancella" << "Importo = 12.3456" << QStringList() << false << "" << QStringList{"2:FC", "3:FC"};
    }
    void cambiataAltrove()
    {
        QFETCH(QString, comando);
        QFETCH(QString, prima);
        QFETCH(QStringList, altrove);
        QFETCH(bool, rifiutato);
        QFETCH(QString, condizione);
        QFETCH(QStringList, restano);
        righe(1, {1, 2, 3});
        if (!prima.isEmpty())
            esegui(QStringLiteral("UPDATE VitralDett SET %1 WHERE Anno = 2024 AND NumRif = 1 AND RigDet = 1").arg(prima));
        apri(1);
        QCOMPARE(stato(), 1);
        EseguiAltrove(m_nomeDb, altrove);
        const bool salva = comando == QLatin1String("Salva");
        if (salva)
            digita(40, QStringLiteral("8"));
        else
            RegistroDialoghi::istanza().accoda(1); // the confirmation
        const QString digitato = w->txt(40)->text();
        w->ButtonComando(comando);
        QStringList attesi;
        if (!salva)
            attesi << QStringLiteral("Confermi la cancellazione della riga?");
        if (rifiutato)
            attesi << QStringLiteral("Errore(3197): La riga è stata modificata da un altro utente dopo essere stata letta: ")
                          + (salva ? QStringLiteral("le modifiche non sono state salvate e restano a video. Annullarle, "
                                                    "rileggere le righe con Aggiorna e ripeterle")
                                   : QStringLiteral("non è stata cancellata. Rileggere le righe con Aggiorna prima di "
                                                    "cancellarla"));
        QCOMPARE(dialoghi(), attesi);
        if (rifiutato && salva) {
            QCOMPARE(stato(), 1);
            QCOMPARE(w->txt(40)->text(), digitato);
        }
        if (!condizione.isEmpty())
            QCOMPARE(ContaRighe(db(), gsConnDb,
                                QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett WHERE Anno = 2024 AND NumRif = 1 "
                                               "AND RigDet = 1 AND ")
                                    + condizione),
                     1L);
        QCOMPARE(righeDi(1), restano);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Another workstation deleted the document, gave it another number, or
    // put another document under its number (an extraction run again),
    // while its lines were shown: a new line is refused with the reason, and
    // no line is left without its document or given to another. A change
    // of the document that leaves it the same document (its "NON estrarre")
    // lets the line be saved.
    void testataSparita_data()
    {
        QTest::addColumn<QStringList>("altrove");
        QTest::addColumn<QStringList>("spostate"); // the lines under number 7
        QTest::addColumn<QStringList>("restano");  // the lines then under number 1
        const QStringList nessuna;
        const QString altra = QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, "
                                             "NumDoc, DataDoc) VALUES (2024, 1, '1', '10', %1, 'VE', %2, '2024-03-01')");
        const QStringList via{"DELETE FROM VitralDett WHERE NumRif = 1", "DELETE FROM VitralTest WHERE NumRif = 1"};
        QTest::newRow("sostituita, altro cliente") << via + QStringList{altra.arg(QStringLiteral("'0002'")).arg(1)}
                                                   << nessuna << nessuna;
        QTest::newRow("sostituita, altro numero documento")
            << via + QStringList{altra.arg(QStringLiteral("'0001'")).arg(9)} << nessuna << nessuna;
        QTest::newRow("rinumerata con il numero di un'altra")
            << QStringList{"UPDATE VitralDett SET NumRif = 7 WHERE NumRif = 1", "UPDATE VitralTest SET NumRif = 7 WHERE NumRif = 1",
                           "UPDATE VitralDett SET NumRif = 1 WHERE NumRif = 2", "UPDATE VitralTest SET NumRif = 1 WHERE NumRif = 2"}
            << QStringList{"1:FC", "2:FC"} << nessuna;
        QTest::newRow("cancellata") << QStringList{"DELETE FROM VitralDett WHERE NumRif = 1",
                                                   "DELETE FROM VitralTest WHERE NumRif = 1"}
                                    << nessuna << nessuna;
        QTest::newRow("rinumerata") << QStringList{"UPDATE VitralDett SET NumRif = 7 WHERE NumRif = 1",
                                                   "UPDATE VitralTest SET NumRif = 7 WHERE NumRif = 1"}
                                    << QStringList{"1:FC", "2:FC"} << nessuna;
        QTest::newRow("stesso documento, scartato")
            << QStringList{"UPDATE VitralTest SET Scartare = 'S' WHERE NumRif = 1"} << nessuna
            << QStringList{"1:FC", "2:FC", "3:SP"};
    }
    void testataSparita()
    {
        QFETCH(QStringList, altrove);
        QFETCH(QStringList, spostate);
        QFETCH(QStringList, restano);
        righe(1, {1, 2});
        nuovaRigaDigitata();
        EseguiAltrove(m_nomeDb, altrove);
        const QString messaggio =
            QStringLiteral("Il documento 2024/1 non esiste più: è stato cancellato o rinumerato da un altro utente");
        const QVariant esito = w->ButtonComando(QStringLiteral("Salva"));
        if (restano.isEmpty()) {
            QVERIFY(esito.toString().contains(messaggio));
            QCOMPARE(dialoghi().size(), 1);
            QVERIFY2(dialoghi().constFirst().startsWith(QStringLiteral("Errore(3021)"))
                         && dialoghi().constFirst().contains(messaggio),
                     qPrintable(dialoghi().constFirst()));
            QCOMPARE(stato(), 2);
        } else {
            QCOMPARE(dialoghi(), QStringList());
        }
        QCOMPARE(righeDi(1), restano);
        QCOMPARE(righeDi(7), spostate);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Another workstation put another document under the number of the one
    // shown (a deletion and a new document, an extraction run again) whose
    // lines hold the same values, or deleted it leaving its lines: a line's
    // deletion, with the renumbering that follows it, and a line's change
    // are refused with the reason, and the other document's lines stay as
    // they are. A change that leaves it the same document (its "NON
    // estrarre") lets the line be deleted.
    void righeDiAltraTestata_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QList<int>>("scelte"); // grid rows
        QTest::addColumn<QStringList>("altrove");
        QTest::addColumn<QStringList>("restano");
        const QString via = QStringLiteral("DELETE FROM VitralTest WHERE NumRif = 1");
        const QString altra = QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, "
                                             "NumDoc, DataDoc) VALUES (2024, 1, '1', '10', '0002', 'VE', 1, '2024-03-01')");
        const QStringList tutte{"1:FC", "2:FC", "3:FC"};
        QTest::newRow("cancella una riga, altro documento") << "Cancella" << QList<int>{1} << QStringList{via, altra}
                                                            << tutte;
        QTest::newRow("cancella due righe, altro documento")
            << "Cancella" << QList<int>{0, 1} << QStringList{via, altra} << tutte;
        QTest::newRow("cancella, documento cancellato") << "Cancella" << QList<int>{0, 1} << QStringList{via} << tutte;
        QTest::newRow("modifica, altro documento") << "Salva" << QList<int>{0} << QStringList{via, altra} << tutte;
        QTest::newRow("cancella due righe, stesso documento scartato")
            << "Cancella" << QList<int>{0, 1} << QStringList{"UPDATE VitralTest SET Scartare = 'S' WHERE NumRif = 1"}
            << QStringList{"1:FC"};
    }
    void righeDiAltraTestata()
    {
        QFETCH(QString, comando);
        QFETCH(QList<int>, scelte);
        QFETCH(QStringList, altrove);
        QFETCH(QStringList, restano);
        righe(1, {1, 2, 3});
        apri(1);
        seleziona(scelte);
        EseguiAltrove(m_nomeDb, altrove);
        const bool salva = comando == QLatin1String("Salva");
        if (salva)
            digita(40, QStringLiteral("8"));
        else
            RegistroDialoghi::istanza().accoda(1); // the confirmation
        const QString esito = w->ButtonComando(comando).toString();
        const bool rifiutato = restano.size() == 3;
        const QString messaggio =
            QStringLiteral("Il documento 2024/1 non esiste più: è stato cancellato o rinumerato da un altro utente");
        if (rifiutato) {
            QVERIFY2(esito.contains(messaggio), qPrintable(esito));
            QVERIFY2(dialoghi().constLast().startsWith(QStringLiteral("Errore(3021)"))
                         && dialoghi().constLast().contains(messaggio),
                     qPrintable(dialoghi().join(u'\n')));
        }
        QCOMPARE(dialoghi().size(), salva ? int(rifiutato) : 1 + int(rifiutato));
        QCOMPARE(righeDi(1), restano);
        QCOMPARE(importo(1, 1), QStringLiteral("5.00"));
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Another workstation deletes the document while a new line is saved,
    // both units open at once on PostgreSQL: the line waits for the
    // deletion and is refused, never left without its document. (SQLite
    // lets one workstation write at a time.)
    void testataCancellataIntanto()
    {
        if (!VITRAL_PG)
            QSKIP("SQLite fa scrivere un posto di lavoro alla volta");
        riga(1, 1);
        nuovaRigaDigitata();
        SessioneParallela altra(m_nomeDb,
                                {QStringLiteral("DELETE FROM VitralDett WHERE Anno = 2024 AND NumRif = 1"),
                                 QStringLiteral("DELETE FROM VitralTest WHERE Anno = 2024 AND NumRif = 1")},
                                GuastiDb::ProcessoServer(db(), gsConnDb));
        QVERIFY2(altra.Avvia(), qPrintable(altra.Errore()));
        const QString esito = w->ButtonComando(QStringLiteral("Salva")).toString();
        altra.Fine();
        QVERIFY2(esito.contains(QStringLiteral("Il documento 2024/1 non esiste più")), qPrintable(esito));
        QCOMPARE(righeDi(1), QStringList{});
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Another workstation puts another document under the number of the one
    // shown while one of its lines is deleted, both units open at once on
    // PostgreSQL: the deletion waits for it and is refused, the other
    // document's line with the same values staying. (SQLite lets one
    // workstation write at a time.)
    void testataSostituitaIntanto()
    {
        if (!VITRAL_PG)
            QSKIP("SQLite fa scrivere un posto di lavoro alla volta");
        righe(1, {1, 2});
        apri(1);
        SessioneParallela altra(m_nomeDb,
                                {QStringLiteral("DELETE FROM VitralTest WHERE Anno = 2024 AND NumRif = 1"),
                                 QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, "
                                                "PreDoc, NumDoc, DataDoc) VALUES (2024, 1, '1', '10', '0002', 'VE', 1, "
                                                "'2024-03-01')")},
                                GuastiDb::ProcessoServer(db(), gsConnDb));
        QVERIFY2(altra.Avvia(), qPrintable(altra.Errore()));
        RegistroDialoghi::istanza().accoda(1); // the confirmation
        const QString esito = w->ButtonComando(QStringLiteral("Cancella")).toString();
        altra.Fine();
        QVERIFY2(esito.contains(QStringLiteral("Il documento 2024/1 non esiste più")), qPrintable(esito));
        QCOMPARE(righeDi(1), (QStringList{"1:FC", "2:FC"}));
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Another workstation saves a line of the same document at once on
    // PostgreSQL, taking the number this line was given: the key refuses
    // it, and it is saved under the next free number, without a message.
    // (SQLite lets one workstation write at a time.)
    void numeroPresoIntanto()
    {
        if (!VITRAL_PG)
            QSKIP("SQLite fa scrivere un posto di lavoro alla volta");
        riga(1, 1);
        nuovaRigaDigitata();
        SessioneParallela altra(m_nomeDb,
                                {QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) "
                                                "VALUES (2024, 1, 2, 'AA', 1)")},
                                GuastiDb::ProcessoServer(db(), gsConnDb));
        QVERIFY2(altra.Avvia(), qPrintable(altra.Errore()));
        const QString esito = w->ButtonComando(QStringLiteral("Salva")).toString();
        altra.Fine();
        QCOMPARE(esito, QString());
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(righeDi(1), (QStringList{"1:FC", "2:AA", "3:SP"}));
        QCOMPARE(importo(1, 3), QStringLiteral("12.50"));
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // A line whose amount would make the document's total more than its
    // header can hold (14 whole digits, either sign) is refused with the
    // reason, in the save's unit of work: nothing of it is stored.
    void totaleOltreMassimo_data()
    {
        QTest::addColumn<QStringList>("importi"); // the stored lines 1, 2 ...
        QTest::addColumn<int>("riga");            // the line changed, 0 a new one
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<bool>("rifiutata");
        QTest::newRow("nuova riga oltre") << QStringList{"99999999999999"} << 0 << "1" << true;
        QTest::newRow("nuova riga al massimo") << QStringList{"99999999999998"} << 0 << "1" << false;
        QTest::newRow("nuova riga negativa oltre") << QStringList{"-99999999999999"} << 0 << "-1" << true;
        QTest::newRow("riga cambiata oltre") << QStringList{"99999999999999", "-5"} << 2 << "5" << true;
        QTest::newRow("riga cambiata sotto") << QStringList{"99999999999999", "-5"} << 2 << "-7" << false;
    }
    void totaleOltreMassimo()
    {
        QFETCH(QStringList, importi);
        QFETCH(int, riga);
        QFETCH(QString, digitato);
        QFETCH(bool, rifiutata);
        for (int i = 0; i < importi.size(); ++i)
            this->riga(1, i + 1, QStringLiteral("SP"), importi.at(i));
        testata.olPosDett = riga - 1;
        apri(1);
        if (riga == 0) {
            w->ButtonComando(QStringLiteral("Nuovo"));
            scegliTipo(QStringLiteral("SP"));
        }
        digita(40, digitato);
        const QString esito = w->ButtonComando(QStringLiteral("Salva")).toString();
        const QString messaggio = QStringLiteral("Riga non salvata: la somma degli importi delle righe del documento "
                                                 "2024/1 supererebbe il massimo del totale della testata (14 cifre "
                                                 "intere)");
        QCOMPARE(esito.contains(messaggio), rifiutata);
        QCOMPARE(dialoghi(), rifiutata ? QStringList{QStringLiteral("Errore(6): ") + messaggio} : QStringList{});
        const int numero = riga == 0 ? int(importi.size()) + 1 : riga;
        if (rifiutata && riga == 0)
            QCOMPARE(importo(1, numero), QStringLiteral("<nessuna>"));
        else
            QCOMPARE(importo(1, numero), Decimale::daTesto(rifiutata ? importi.at(riga - 1) : digitato).testo(2));
        // A new line saved opens the next.
        QCOMPARE(stato(), riga == 0 ? 2 : 1);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Deleting lines that would leave a total the header cannot hold (a
    // negative line among large ones) is refused with the reason, and every
    // line stays.
    void cancellazioneOltreMassimo_data()
    {
        QTest::addColumn<QStringList>("importi"); // the stored lines 1, 2 ...
        QTest::addColumn<QList<int>>("scelte");    // grid rows deleted
        QTest::addColumn<QStringList>("restano");
        const QStringList grandi{"60000000000000", "60000000000000", "-30000000000000"};
        const QStringList negativi{"-60000000000000", "-60000000000000", "30000000000000"};
        QTest::newRow("tolta la riga negativa") << grandi << QList<int>{2} << QStringList{"1:SP", "2:SP", "3:SP"};
        QTest::newRow("tolta la riga positiva") << negativi << QList<int>{2} << QStringList{"1:SP", "2:SP", "3:SP"};
        QTest::newRow("tolte due righe, totale entro") << grandi << QList<int>{1, 2} << QStringList{"1:SP"};
        QTest::newRow("tolta una grande") << grandi << QList<int>{0} << QStringList{"2:SP", "3:SP"};
    }
    void cancellazioneOltreMassimo()
    {
        QFETCH(QStringList, importi);
        QFETCH(QList<int>, scelte);
        QFETCH(QStringList, restano);
        for (int i = 0; i < importi.size(); ++i)
            riga(1, i + 1, QStringLiteral("SP"), importi.at(i));
        apri(1);
        seleziona(scelte);
        RegistroDialoghi::istanza().accoda(1);
        w->ButtonComando(QStringLiteral("Cancella"));
        const bool rifiutata = restano.size() == importi.size();
        QCOMPARE(dialoghi().size(), rifiutata ? 2 : 1);
        if (rifiutata)
            QCOMPARE(dialoghi().at(1), QStringLiteral("Errore(6): Cancellazione non eseguita: la somma degli importi delle "
                                                      "righe rimaste del documento 2024/1 supererebbe il massimo del "
                                                      "totale della testata (14 cifre intere)"));
        QCOMPARE(righeDi(1), restano);
        QCOMPARE(w->DatRiga->rowCount(), restano.size());
        QCOMPARE(stato(), 1);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Renumbering a result set: in its order, whatever that is, without two
    // lines sharing a key on the way; a failure leaves every line as it was.
    void rinumerazione_data()
    {
        QTest::addColumn<QString>("ordine");
        QTest::addColumn<bool>("guasto");
        QTest::addColumn<QStringList>("dopo");
        QTest::newRow("1 2 4 7") << "RigDet" << false << QStringList{"1:A1", "2:A2", "3:A4", "4:A7"};
        QTest::newRow("al contrario") << "RigDet DESC" << false << QStringList{"1:A7", "2:A4", "3:A2", "4:A1"};
        QTest::newRow("guasto") << "RigDet" << true << QStringList{"1:A1", "2:A2", "4:A4", "7:A7"};
    }
    void rinumerazione()
    {
        QFETCH(QString, ordine);
        QFETCH(bool, guasto);
        QFETCH(QStringList, dopo);
        for (int n : {1, 2, 4, 7})
            riga(1, n, QStringLiteral("A%1").arg(n));
        apri(1);
        if (guasto)
            bloccaAggiornamenti(3);
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {},
                                  QStringLiteral("SELECT VitralDett.Anno, VitralDett.NumRif, VitralDett.RigDet FROM VitralDett "
                                                 "WHERE Anno = 2024 AND NumRif = 1 ORDER BY ")
                                      + ordine,
                                  false, GestoreRecordset::Dinamico);
        long errore = 0;
        try {
            w->RenumRighe(rs, h, QStringLiteral("RigDet"), 1);
        } catch (const ErroreVb &e) {
            errore = e.numero();
        }
        QCOMPARE(errore, guasto ? 3146L : 0L);
        QCOMPARE(righeDi(1), dopo);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Lines another program numbered at the ends of what the column holds
    // are renumbered too: the numbers they waited at on the way were below
    // the lowest, beyond what a PostgreSQL column holds.
    void rinumerazioneAiLimiti_data()
    {
        QTest::addColumn<QList<int>>("numeri"); // in their order
        QTest::newRow("il minimo") << QList<int>{-2147483647 - 1, 3, 5};
        QTest::newRow("minimo e massimo") << QList<int>{-2147483647 - 1, 2, 2147483647};
        QTest::newRow("sotto zero") << QList<int>{-3, -1, 2};
    }
    void rinumerazioneAiLimiti()
    {
        QFETCH(QList<int>, numeri);
        QStringList dopo;
        for (int i = 0; i < int(numeri.size()); ++i) {
            const QString tipo(QChar(u'A' + i));
            riga(1, numeri.at(i), tipo);
            dopo << QStringLiteral("%1:%2").arg(i + 1).arg(tipo);
        }
        apri(1);
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {},
                                  QStringLiteral("SELECT VitralDett.Anno, VitralDett.NumRif, VitralDett.RigDet FROM VitralDett "
                                                 "WHERE Anno = 2024 AND NumRif = 1 ORDER BY RigDet"),
                                  false, GestoreRecordset::Dinamico);
        QCOMPARE(NumeroErrore([&] { w->RenumRighe(rs, h, QStringLiteral("RigDet"), 1); }), 0L);
        QCOMPARE(righeDi(1), dopo);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // A read-only launch: "Inserisci" hidden, nothing written.
    void solaLettura()
    {
        righe(1, {1});
        apri(1, false, QStringLiteral("/F:frmTSGesTest /RO"));
        QCOMPARE(w->oiAbilRW(), 0);
        QCOMPARE(w->ogLinPag->oiAbilRW(), 0);
        QVERIFY(!pulsante(QStringLiteral("Inserisci"))->isVisible());
        QVERIFY(w->txt(40)->isReadOnly());
        QVERIFY(!w->cob20->isEnabled());
        QVERIFY(!pulsante(QStringLiteral("Nuovo"))->isEnabled());
        QVERIFY(!pulsante(QStringLiteral("Cancella"))->isEnabled());
        tasto(Qt::Key_F10);
        QCOMPARE(stato(), 1);
        QCOMPARE(w->ButtonComando(QStringLiteral("Nuovo")).toString(), MsgSolaLettura());
        w->txt(40)->setText(QStringLiteral("99"));
        w->ButtonComando(QStringLiteral("Salva"));
        RegistroDialoghi::istanza().accoda(1);
        w->ButtonComando(QStringLiteral("Cancella"));
        QCOMPARE(righeDi(1), QStringList{"1:FC"});
        QCOMPARE(importo(1, 1), QStringLiteral("5.00"));
    }

    // A read-only document without lines shows none and begins none.
    void solaLetturaSenzaRighe()
    {
        apri(1, false, QStringLiteral("/RO"));
        QCOMPARE(stato(), 0);
        QCOMPARE(w->txtRiga->text(), QStringLiteral("0 / 0"));
        QVERIFY(!pulsante(QStringLiteral("Inserisci"))->isEnabled());
    }

    // Opened on the line chosen in the header window; beyond the last, on
    // the last.
    void rigaScelta_data()
    {
        QTest::addColumn<int>("scelta");
        QTest::addColumn<QString>("posizione");
        QTest::newRow("nessuna") << -1 << "1 / 3";
        QTest::newRow("la prima") << 0 << "1 / 3";
        QTest::newRow("la terza") << 2 << "3 / 3";
        QTest::newRow("oltre l'ultima") << 7 << "3 / 3";
    }
    void rigaScelta()
    {
        QFETCH(int, scelta);
        QFETCH(QString, posizione);
        righe(1, {1, 2, 3});
        testata.olPosDett = scelta;
        apri(1);
        QCOMPARE(w->txtRiga->text(), posizione);
    }

    // Closing hands control back once to the header window, also when the
    // closing fails; a header window already gone is left alone.
    void ritorno()
    {
        righe(1, {1});
        apri(1);
        QVERIFY(w->close());
        QCOMPARE(testata.ritorni, 1);
        QCOMPARE(modulo.chiamate, QStringList{"FineProgramma 0"});
        QTRY_VERIFY(w.isNull());

        auto *altra = new TestataFinta;
        apri(1);
        w->ofrmTestata = altra;
        delete altra;
        QVERIFY(w->close());
        QTRY_VERIFY(w.isNull());
    }

    // A failure met before a new line is written (its number read while
    // another workstation holds the lines, or their table gone) is told
    // once; the line typed stays and is saved once the lines can be read.
    void erroreDettoUnaVolta_data()
    {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<bool>("inserita"); // F10 on the first line rather than "Nuovo"
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QStringList>("dopo");
        const QStringList inFondo{"1:FC", "2:FC", "3:FC", "4:SP"};
        const QStringList dopoLaPrima{"1:FC", "2:SP", "3:FC", "4:FC"};
        QTest::newRow("righe bloccate, in fondo") << "bloccate" << false << "Errore(3218): " << inFondo;
        QTest::newRow("righe bloccate, inserita") << "bloccate" << true << "Errore(3218): " << dopoLaPrima;
        QTest::newRow("tabella sparita, in fondo") << "sparita" << false << "Errore(3146): " << inFondo;
        QTest::newRow("tabella sparita, inserita") << "sparita" << true << "Errore(3146): " << dopoLaPrima;
    }
    void erroreDettoUnaVolta()
    {
        QFETCH(QString, guasto);
        QFETCH(bool, inserita);
        QFETCH(QString, inizio);
        QFETCH(QStringList, dopo);
        righe(1, {1, 2, 3});
        apri(1);
        if (inserita)
            tasto(Qt::Key_F10);
        else
            w->ButtonComando(QStringLiteral("Nuovo"));
        scegliTipo(QStringLiteral("SP"));
        digita(40, QStringLiteral("12,5"));
        QCOMPARE(stato(), 2);
        // The wait for what another workstation holds, made short.
        const auto attesa = [](int ms) {
            return QSqlQuery(db().database(gsConnDb))
                .exec(VITRAL_PG ? QStringLiteral("SET lock_timeout = %1").arg(ms)
                                : QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
        };
        GestoreDb altra;
        const QString c2 = altra.ApriConnessione(m_nomeDb);
        if (guasto == QLatin1String("bloccate")) {
            // Held against readers too: on SQLite the file's exclusive lock.
            QVERIFY(attesa(100));
            if (VITRAL_PG) {
                altra.IniziaTransazione(c2);
                altra.Esegui(c2, QStringLiteral("LOCK TABLE VitralDett IN ACCESS EXCLUSIVE MODE"));
            } else {
                QVERIFY(QSqlQuery(altra.database(c2)).exec(QStringLiteral("BEGIN EXCLUSIVE")));
            }
        } else {
            altra.Esegui(c2, QStringLiteral("ALTER TABLE VitralDett RENAME TO VitralDettVia"));
        }
        {
            const auto ripristina = qScopeGuard([&] {
                if (guasto == QLatin1String("bloccate")) {
                    if (VITRAL_PG)
                        altra.AnnullaTransazione(c2);
                    else
                        QSqlQuery(altra.database(c2)).exec(QStringLiteral("ROLLBACK"));
                    attesa(10000); // the program's own wait
                } else {
                    altra.Esegui(c2, QStringLiteral("ALTER TABLE VitralDettVia RENAME TO VitralDett"));
                }
            });
            if (inserita)
                tasto(Qt::Key_F10);
            else
                QVERIFY(w->ButtonComando(QStringLiteral("Salva")).toString().startsWith(inizio));
        }
        QCOMPARE(dialoghi().size(), 1);
        QVERIFY2(dialoghi().constFirst().startsWith(inizio), qPrintable(dialoghi().constFirst()));
        QCOMPARE(stato(), 2);
        QCOMPARE(righeDi(1), (QStringList{"1:FC", "2:FC", "3:FC"}));
        RegistroDialoghi::istanza().azzera();
        QCOMPARE(w->ButtonComando(QStringLiteral("Salva")).toString(), QString());
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(righeDi(1), dopo);
    }
};

QTEST_MAIN(TstFrmTSGesDett)
#include "tst_frmtsgesdett.moc"
