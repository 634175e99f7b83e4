// The header window offscreen, on an SQLite file and (as tst_frmtsgestest_pg)
// on PostgreSQL: loading and the defaults of a new document, numbering with
// number "0", saving with its checks, the retry of a refused insertion (a
// second connection taking the number, ten refusals, a refusal that is not a
// duplicate key), deleting with and without lines, with failures and after
// another workstation deleted, renumbered, changed or replaced the
// document, the source document carried to the lines, values other programs
// stored, documents they numbered outside the number field (negative, too
// many digits), the codes behind option buttons and check boxes, the first and
// last document of a year, "Dettaglio" by state, the totals another
// workstation stored meanwhile, the totals after sequences of edits of the
// lines (with a header changed, on two documents, on a new one, with
// amounts below the cent), closing with the lines window open or
// while F10 saves, a stored document's key typed over and left, a field
// being typed when a close comes from outside, the customer's lookup in a
// read-only launch, the
// record keys, a hook
// that fails, a read-only launch, the opening of the source document, and
// the window protocol.
#include "AiutoHtml.h"
#include "ColoriVb.h"
#include "ContaRighe.h"
#include "ControlliExport.h"
#include "ParametriExport.h"
#include "SelezioneExport.h"
#include "ControlloDati.h"
#include "DittaFinestre.h"
#include "ComPag.h"
#include "ErroreVb.h"
#include "Forms.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "GuastiDb.h"
#include "ListaAiuto.h"
#include "MenuFinto.h"
#include "ModuloProgramma.h"
#include "NordaUtilPrg.h"
#include "Numerazione.h"
#include "RegistroDialoghi.h"
#include "SchemaStore.h"
#include "ScriptSql.h"
#include "SessioneParallela.h"
#include "SupportoPg.h"
#include "TastieraProva.h"
#include "TipiColonna.h"
#include "Toolkit.h"
#include "frmTSGesTest.h"
#include "UnitaDisegno.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

class TstFrmTSGesTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString schema;
    QString m_nomeDb;
    MenuFinto *menu = nullptr;
    ModuloRegistrato modulo;
    QPointer<frmTSGesTest> w;

    static GestoreDb &db() { return DbPrincipale(); }
    static void esegui(const QString &sql, const QVariantList &v = {}) { db().Esegui(gsConnDb, sql, v); }

    static void documento(int anno, long num, const QString &conto = QStringLiteral("0001"), int annoFat = 0,
                          long numRifFat = 0)
    {
        esegui(QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, PreDoc, NumDoc, "
                              "DataDoc, TotDoc, AnnoFat, NumRifFat) VALUES (?, ?, '1', '10', ?, '3', 'VE', ?, ?, 10, ?, ?)"),
               {anno, qlonglong(num), conto, qlonglong(100 + num), QDate(anno, 3, 1), annoFat, qlonglong(numRifFat)});
    }
    static void riga(int anno, long num, long rig, int annoFat = 0, long numRifFat = 0)
    {
        esegui(QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, AnnoFat, NumRifFat) "
                              "VALUES (?, ?, ?, 'FC', 5, ?, ?)"),
               {anno, qlonglong(num), qlonglong(rig), annoFat, qlonglong(numRifFat)});
    }
    // A line of a type and amount, made from an invoice or ledger row
    // (`rigDetFat`) or an invoice expense (`rigDetSpesa`, -1 the stamp duty).
    static void rigaDi(int anno, long num, long rig, const QString &tipo, const QString &importo, long rigDetFat = 0,
                       long rigDetSpesa = 0)
    {
        const auto numero = [](long n) { return n ? QVariant(qlonglong(n)) : QVariant(QMetaType::fromType<qlonglong>()); };
        esegui(QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, AnnoFat, NumRifFat, "
                              "RigDetFat, RigDetSpesa) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)"),
               {anno, qlonglong(num), qlonglong(rig), tipo, importo, anno, numero(rigDetFat), numero(rigDetSpesa)});
    }
    // The lines windows open.
    static QList<frmTSGesDett *> finestreRighe()
    {
        QList<frmTSGesDett *> f;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<frmTSGesDett *>(t); r && r->isVisible())
                f << r;
        return f;
    }
    // Closes the lines window and waits for it to go.
    void chiudiRighe()
    {
        QVERIFY(w->ofrmDettaglio);
        w->ofrmDettaglio->close();
        QTRY_VERIFY(!w->ofrmDettaglio);
    }
    static long conta(const QString &sql, const QVariantList &v = {}) { return ContaRighe(db(), gsConnDb, sql, v); }
    static long testate() { return conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest")); }
    static long righeDi(int anno, long num)
    {
        return conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett WHERE Anno = ? AND NumRif = ?"),
                     {anno, qlonglong(num)});
    }
    static QString colonna(const QString &col, int anno, long num)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {}, QStringLiteral("SELECT * FROM VitralTest WHERE Anno = ? AND NumRif = ?"),
                                  false, GestoreRecordset::Snapshot, {anno, qlonglong(num)});
        return rs.Vuoto(h) ? QStringLiteral("<nessuna>") : rs.LeggiTesto(h, col);
    }
    // The sources of a document's lines, "year/number" each.
    static QStringList fontiRighe(int anno, long num)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {},
                                  QStringLiteral("SELECT AnnoFat, NumRifFat FROM VitralDett WHERE Anno = ? AND NumRif = ? "
                                                 "ORDER BY RigDet"),
                                  false, GestoreRecordset::Snapshot, {anno, qlonglong(num)});
        QStringList f;
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            f << QStringLiteral("%1/%2").arg(rs.LeggiIntero(h, QStringLiteral("AnnoFat")))
                     .arg(rs.LeggiIntero(h, QStringLiteral("NumRifFat")));
        return f;
    }

    // A trigger refusing every statement of that kind on the table, with a
    // duplicate key or with another error.
    static void blocca(const QString &evento, const QString &tabella, bool chiaveDoppia)
    {
        const QString testo = chiaveDoppia ? QStringLiteral("duplicate key value: UNIQUE constraint failed")
                                           : QStringLiteral("operazione rifiutata");
        if (VITRAL_PG) {
            esegui(QStringLiteral("CREATE OR REPLACE FUNCTION rifiuta() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%1' "
                                  "USING ERRCODE = '%2'; END $$ LANGUAGE plpgsql")
                       .arg(testo, chiaveDoppia ? QStringLiteral("23505") : QStringLiteral("P0001")));
            esegui(QStringLiteral("CREATE TRIGGER blocca BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION rifiuta()")
                       .arg(evento, tabella));
        } else {
            esegui(QStringLiteral("CREATE TRIGGER blocca BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                       .arg(evento, tabella, testo));
        }
        m_bloccata = tabella;
    }
    static void sblocca()
    {
        if (m_bloccata.isEmpty())
            return;
        esegui(VITRAL_PG ? QStringLiteral("DROP TRIGGER IF EXISTS blocca ON %1").arg(m_bloccata)
                         : QStringLiteral("DROP TRIGGER IF EXISTS blocca"));
        m_bloccata.clear();
    }
    static inline QString m_bloccata;

    static QStringList dialoghi() { return RegistroDialoghi::istanza().testi(); }

    // The window loaded, shown and active.
    QPointer<frmTSGesTest> apri(const QString &osParam = {})
    {
        auto *f = new frmTSGesTest;
        f->osParam = osParam;
        f->setOsKeySec(QStringLiteral("ks"));
        f->Form_Load();
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f))
            qWarning("finestra non attiva");
        return f;
    }
    // Types into a field as the operator does: enter it, type, leave it for
    // the grid (leaving may send the focus on elsewhere).
    void digita(int i, const QString &testo)
    {
        QVERIFY(Fuoco(w->txt(i)));
        w->txt(i)->setText(testo);
        w->dbgDett->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(QApplication::focusWidget() != w->txt(i));
    }
    QString chiave() const { return w->txt(20)->text() + u'/' + w->txt(10)->text(); }
    int stato() const { return w->ogComPag->oiFlagOpe(); }
    QAction *pulsante(const QString &k) const { return &PulsanteToolbar(w, QStringLiteral("tolComPag"), k); }
    void mostra(int anno, long num)
    {
        w->txt(20)->setText(QString::number(anno));
        w->txt(10)->setText(QString::number(num));
        w->ButtonComando(QStringLiteral("Ricerca"));
    }
    // A new document of the year: year, "0", "Ricerca".
    void nuovo(const QString &anno)
    {
        if (stato() != 0)
            w->ButtonComando(QStringLiteral("Ricerca"));
        w->txt(20)->setText(anno);
        w->txt(10)->setText(QStringLiteral("0"));
        w->ButtonComando(QStringLiteral("Ricerca"));
    }
    // What a new document needs besides its defaults.
    void compila()
    {
        w->txt(30)->setText(QStringLiteral("1-10-0002"));
        w->txt(80)->setText(QStringLiteral("15"));
        w->txt(90)->setText(QStringLiteral("12/03/2024"));
    }
    // The window on document 2024/1 stored, or on a new one filled in.
    void apriDocumento(bool mostrato)
    {
        w = apri();
        if (mostrato) {
            documento(2024, 1);
            mostra(2024, 1);
        } else {
            nuovo(QStringLiteral("2024"));
            compila();
        }
    }

    // The lines of 2024/`num`, "number:type:amount" each, an amount with
    // the decimals it has beyond the cents.
    static QString righeConImporti(long num)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {},
                                  QStringLiteral("SELECT RigDet, TipoSpesa, Importo FROM VitralDett WHERE Anno = 2024 AND "
                                                 "NumRif = ? ORDER BY RigDet"),
                                  false, GestoreRecordset::Snapshot, {qlonglong(num)});
        QStringList righe;
        for (; !rs.FineDati(h); rs.MuoviSucc(h)) {
            const Importo i = rs.LeggiImporto(h, QStringLiteral("Importo"));
            const bool centesimi = i.raw() % (Importo::SCALA / 100) == 0;
            righe << QStringLiteral("%1:%2:%3").arg(rs.LeggiIntero(h, QStringLiteral("RigDet")))
                         .arg(rs.LeggiTesto(h, QStringLiteral("TipoSpesa")), i.testo(centesimi ? 2 : 4));
        }
        rs.Chiudi(h);
        return righe.join(u' ');
    }
    // A step in the lines window open, as the operator works it:
    //   nuova TYPE AMOUNT [esci]       a new line saved (or left with "Esci Annullando")
    //   importo ROW AMOUNT [annulla|esci|tieni], tipo ROW TYPE   a line corrected and saved
    //                                  (or the change dropped, or kept unsaved)
    //   f10 ROW TYPE AMOUNT            a line inserted after ROW with F10
    //   cancella ROW[,ROW...]          lines deleted
    void passoRighe(const QStringList &p)
    {
        frmTSGesDett *r = w->ofrmDettaglio;
        QVERIFY(r);
        const QString &k = p.constFirst();
        const auto scegli = [r](const QString &tipo) {
            for (int i = 0; i < r->cob20->count(); ++i)
                if (r->cob20->itemText(i).startsWith(tipo + QStringLiteral(" -> ")))
                    r->cob20->setCurrentIndex(i);
        };
        const auto importo = [r](const QString &testo) {
            QVERIFY(Fuoco(r->txt(40)));
            r->txt(40)->setText(testo);
            QVERIFY(Fuoco(r->dbgRiga));
        };
        if (k == u"cancella") {
            QItemSelectionModel *sel = r->dbgRiga->selectionModel();
            const QStringList scelte = p.at(1).split(u',');
            sel->setCurrentIndex(r->DatRiga->index(scelte.constFirst().toInt(), 0), QItemSelectionModel::NoUpdate);
            sel->clearSelection();
            for (const QString &s : scelte)
                sel->select(r->DatRiga->index(s.toInt(), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            RegistroDialoghi::istanza().accoda(1);
            r->ButtonComando(QStringLiteral("Cancella"));
            return;
        }
        if (k == u"f10") {
            r->DatRiga->setAbsolutePosition(p.at(1).toInt());
            QVERIFY(Fuoco(r->txt(40)));
            PremiTasto(r, Qt::Key_F10);
            scegli(p.at(2));
            QVERIFY(Fuoco(r->txt(40)));
            r->txt(40)->setText(p.at(3));
            PremiTasto(r, Qt::Key_F10);
            PremiTasto(r, Qt::Key_Escape);
            return;
        }
        if (k == u"nuova") {
            r->ButtonComando(QStringLiteral("Nuovo"));
            scegli(p.at(1));
            importo(p.at(2));
        } else {
            QVERIFY2(k == u"importo" || k == u"tipo", qPrintable(k));
            r->DatRiga->setAbsolutePosition(p.at(1).toInt());
            if (k == u"tipo")
                scegli(p.at(2));
            else
                importo(p.at(2));
        }
        const QString fine = p.size() > 3 ? p.at(3) : QString();
        if (fine.isEmpty()) {
            QCOMPARE(r->ButtonComando(QStringLiteral("Salva")).toString(), QString());
            return;
        }
        if (fine == u"tieni")
            return;
        RegistroDialoghi::istanza().accoda(1);
        r->ButtonComando(fine == u"annulla" ? QStringLiteral("Annulla") : QStringLiteral("EsciNoSalva"));
        if (fine != u"annulla")
            QTRY_VERIFY(!w->ofrmDettaglio);
    }

private slots:
    void initTestCase()
    {
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&modulo);
        VITRAL_DB_PROVA(m_nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        // The lines window reads the expense types from the common menu database.
        QVERIFY(PreparaDittaFinestre(m_nomeDb, dir.path(), QStringLiteral(VITRAL_DEMO), QStringLiteral(R"(
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo) VALUES ('1', '10', '0001', 'Rossi Mario', '3');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo) VALUES ('1', '10', '0002', 'Bianchi Anna', '3');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo) VALUES ('1', '10', 'ab01', 'Verdi Luca', '3');
INSERT INTO FatTest (Anno, NumRif, FattAccomp) VALUES (2024, 1, 'D');
INSERT INTO FatTest (Anno, NumRif, FattAccomp) VALUES (2024, 2, 's');
INSERT INTO FatTest (Anno, NumRif) VALUES (2024, 3);
INSERT INTO Articoli (Articolo, Descrizione) VALUES ('PARA', 'Paracetamolo 500 mg');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo) VALUES (2024, 1, 1, 'A', 'PARA');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo) VALUES (2024, 1, 2, 'A', 'para');
INSERT INTO MovPnTes (Anno, NumReg) VALUES (2024, 1);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita) VALUES (2024, 1, 1, '1', '10', '0002');
)")));
        gsDescAzie = QStringLiteral("Sanitaria Rossi");
        gsFormatoImporto = QStringLiteral("#,##0.00");
    }

    void init()
    {
        RegistroDialoghi::istanza().azzera();
        modulo.chiamate.clear();
        delete menu;
        menu = new MenuFinto;
        menu->imposta(QStringLiteral("Ditta.RegIvaVen"), QStringLiteral("VE"));
        goMenuClient = menu;
        gtDataLavoro = QDate(2025, 1, 15);
        gbChiusuraInCorso = false;
        sblocca();
        esegui(QStringLiteral("DELETE FROM VitralDett"));
        esegui(QStringLiteral("DELETE FROM VitralTest"));
    }

    void cleanup()
    {
        if (w && w->ofrmDettaglio) {
            w->ofrmDettaglio->ChiudiFrm();
            QTRY_VERIFY(!w || !w->ofrmDettaglio);
        }
        if (w) {
            RegistroDialoghi::istanza().accoda(2); // leave unsaved changes
            w->ChiudiFrm();
            delete w;
        }
        sblocca();
    }

    void cleanupTestCase()
    {
        goMenuClient = nullptr;
        delete menu;
        RegistraModuloProgramma(nullptr);
        ChiudiDittaFinestre();
        SupportoPg::eliminaSchema(schema);
    }

    void caricamento_data()
    {
        QTest::addColumn<QString>("estrDaCoge");
        QTest::addColumn<QString>("sorgente");
        QTest::addColumn<QStringList>("colonne"); // the grid's columns after formatting
        QTest::newRow("fatture") << "N" << "Apri &Fattura"
                                 << QStringList{"Articolo", "Descrizione", "Spesa", "Descrizione", "TipoSpesa", "Flag", "Importo"};
        QTest::newRow("prima nota") << "S" << "Apri Prima Nota"
                                    << QStringList{"Conto", "Descrizione", "TipoSpesa", "Flag", "Importo"};
    }
    void caricamento()
    {
        QFETCH(QString, estrDaCoge);
        QFETCH(QString, sorgente);
        QFETCH(QStringList, colonne);
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), estrDaCoge);
        w = apri();
        QCOMPARE(w->oiLoadOk(), 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Gestione Tessera Sanitaria - Testata - Sanitaria Rossi"));
        QCOMPARE(ContestoAiutoDi(w), 32000L);
        QCOMPARE(stato(), 0);
        QCOMPARE(chiave(), QStringLiteral("2024/"));
        QCOMPARE(w->lblTipOpe->text(), QStringLiteral("Ricerca"));
        QCOMPARE(w->ComPosizFat->text(), sorgente);
        QVERIFY(!w->ComPosizFat->isVisible());
        QVERIFY(!pulsante(QStringLiteral("Dettaglio"))->isEnabled());
        QVERIFY(!pulsante(QStringLiteral("Duplica"))->isVisible());
        QCOMPARE(w->oiAbilRW, 1);
        // The lines grid: its columns by name, captions and widths from the
        // window; a column it does not know is left alone.
        auto *modello = qobject_cast<QStandardItemModel *>(w->dbgDett->model());
        const QStringList nomi = estrDaCoge == QLatin1String("S")
                                     ? QStringList{"Conto", "Descrizione", "TipoSpesa", "Flag", "Importo"}
                                     : QStringList{"Articolo", "Descrizione_Articolo", "Spesa", "Descrizione_Spesa",
                                                   "TipoSpesa", "Flag", "Importo"};
        modello->setHorizontalHeaderLabels(nomi + QStringList{"Altro"});
        modello->appendRow({});
        modello->setData(modello->index(0, int(nomi.size()) - 1), QStringLiteral("1234.5"));
        w->FormatColDett();
        w->FormatColDett();
        QStringList viste;
        for (int c = 0; c < nomi.size(); ++c)
            viste << modello->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(viste, colonne);
        QCOMPARE(w->dbgDett->columnWidth(0), LarghezzaColonna(w->dbgDett, 0, 1400));
        QCOMPARE(w->dbgDett->columnWidth(1), LarghezzaColonna(w->dbgDett, 1, 3000));
        const int importo = int(nomi.size()) - 1;
        auto *formato = qobject_cast<QStyledItemDelegate *>(w->dbgDett->itemDelegateForColumn(importo));
        QVERIFY(formato);
        QCOMPARE(formato->displayText(QStringLiteral("1234.5"), QLocale()), QStringLiteral("1.234,50"));
    }

    // Documents shown one after another through a working day: the lines
    // grid keeps one amount formatter, not one more for each document read.
    void documentiScorsi_data()
    {
        QTest::addColumn<QString>("estrDaCoge");
        QTest::addColumn<int>("volte");
        QTest::newRow("fatture, due volte") << "N" << 2;
        QTest::newRow("fatture, cento volte") << "N" << 100;
        QTest::newRow("prima nota, cento volte") << "S" << 100;
    }
    void documentiScorsi()
    {
        QFETCH(QString, estrDaCoge);
        QFETCH(int, volte);
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), estrDaCoge);
        documento(2024, 1);
        documento(2024, 2);
        riga(2024, 1, 1);
        riga(2024, 2, 1);
        w = apri();
        mostra(2024, 1);
        const auto formatori = [this] { return w->dbgDett->findChildren<QAbstractItemDelegate *>().size(); };
        const qsizetype primi = formatori();
        for (int i = 0; i < volte; ++i)
            w->ButtonComando(i % 2 ? QStringLiteral("Precedente") : QStringLiteral("Successivo"));
        QCOMPARE(chiave(), volte % 2 ? QStringLiteral("2024/2") : QStringLiteral("2024/1"));
        QCOMPARE(dialoghi(), QStringList());
        QCOMPARE(formatori(), primi);
        auto *modello = w->dbgDett->model();
        int importo = -1;
        for (int c = 0; c < modello->columnCount(); ++c)
            if (modello->headerData(c, Qt::Horizontal).toString() == QLatin1String("Importo"))
                importo = c;
        QVERIFY(importo >= 0);
        QCOMPARE(w->dbgDett->itemDelegateForColumn(importo)->parent(), w->dbgDett);
        QCOMPARE(qobject_cast<QStyledItemDelegate *>(w->dbgDett->itemDelegateForColumn(importo))
                     ->displayText(QStringLiteral("1234.5"), QLocale()),
                 QStringLiteral("1.234,50"));
    }

    // A new document: the year typed, or the working year when none; the
    // next number of that year; the defaults of a new page.
    void nuovoDocumento_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QList<int>>("numeri");
        QTest::addColumn<QString>("chiave");
        QTest::newRow("anno vuoto, nessun numero") << "" << QList<int>{} << "2025/1";
        QTest::newRow("anno vuoto, 1 2 5") << "" << QList<int>{1, 2, 5} << "2025/6";
        QTest::newRow("2023, nessun numero") << "2023" << QList<int>{} << "2023/1";
        QTest::newRow("2023, 1 2 5") << "2023" << QList<int>{1, 2, 5} << "2023/6";
        // Numbers below 1 another program left.
        QTest::newRow("2023, -1") << "2023" << QList<int>{-1} << "2023/1";
        QTest::newRow("2023, -5 0") << "2023" << QList<int>{-5, 0} << "2023/1";
    }
    void nuovoDocumento()
    {
        QFETCH(QString, anno);
        QFETCH(QList<int>, numeri);
        QFETCH(QString, chiave);
        const int annoNumeri = chiave.section(u'/', 0, 0).toInt();
        for (int n : numeri)
            documento(annoNumeri, n);
        documento(annoNumeri - 1, 40); // another year's numbers do not count
        w = apri();
        nuovo(anno);
        QCOMPARE(stato(), 2);
        QCOMPARE(this->chiave(), chiave);
        QCOMPARE(w->lblTipOpe->text(), QStringLiteral("Inserimento"));
        // The defaults of a new page.
        const QStringList codici{w->txt(40)->text(), w->txt(50)->text(), w->txt(120)->text(), w->txt(250)->text(),
                                 w->txt(110)->text(), w->txt(190)->text(), w->txt(200)->text(), w->txt(210)->text(),
                                 w->txt(240)->text(), w->txt(70)->text()};
        QCOMPARE(codici, (QStringList{"3", "M", "I", "F", "N", "N", "N", "N", "N", "VE"}));
        QVERIFY(w->Opzioni(QStringLiteral("OptTipoIns")).at(1)->isChecked());
        QVERIFY(w->Opzioni(QStringLiteral("OptTipoOperaz")).at(0)->isChecked());
        QVERIFY(w->Opzioni(QStringLiteral("OptTipoDoc")).at(0)->isChecked());
        QCOMPARE(w->Check(210)->checkState(), Qt::Unchecked);
        QVERIFY(pulsante(QStringLiteral("Dettaglio"))->isEnabled());
        QVERIFY(!pulsante(QStringLiteral("Successivo"))->isEnabled());
        QVERIFY(dialoghi().isEmpty());
        QCOMPARE(testate(), long(numeri.size()) + 1); // nothing written yet
    }

    // A year pasted with blanks or a line end around it (a spreadsheet's
    // cell) is that year, not its first four characters; one that does not
    // fit the box is refused, saying so, and the box stays as it was.
    void annoIncollato_data()
    {
        QTest::addColumn<QString>("incollato");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QStringList>("messaggi");
        QTest::newRow("blank davanti") << " 2024" << "2024/1" << QStringList();
        QTest::newRow("cella di un foglio") << "\t2023\r\n" << "2023/1" << QStringList();
        QTest::newRow("cinque cifre") << "20245" << "2025/1"
                                      << QStringList{"Testo non incollato: il campo accetta al massimo 4 caratteri"};
    }
    void annoIncollato()
    {
        QFETCH(QString, incollato);
        QFETCH(QString, chiave);
        QFETCH(QStringList, messaggi);
        w = apri();
        w->txt(20)->clear();
        QVERIFY(Fuoco(w->txt(20)));
        QGuiApplication::clipboard()->setText(incollato);
        QTest::keyClick(w->txt(20), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(dialoghi(), messaggi);
        w->txt(10)->setText(QStringLiteral("0"));
        w->ButtonComando(QStringLiteral("Ricerca"));
        QCOMPARE(stato(), 2);
        QCOMPARE(this->chiave(), chiave);
    }

    // Lines left under the number a new document takes, by a document
    // deleted by other hands: the new document starts without them; another
    // year's lines stay. When they cannot be deleted, the document is not
    // saved and says why.
    void nuovoSenzaRigheRimaste_data()
    {
        QTest::addColumn<int>("annoRighe");  // the year of the lines under number 2
        QTest::addColumn<bool>("bloccata");  // their deletion refused
        QTest::addColumn<long>("rimaste");   // lines of 2024/2 afterwards
        QTest::addColumn<long>("documenti"); // headers afterwards
        QTest::newRow("righe rimaste") << 2024 << false << 0L << 3L;
        QTest::newRow("righe di un altro anno") << 2023 << false << 0L << 3L;
        QTest::newRow("cancellazione rifiutata") << 2024 << true << 2L << 2L;
    }
    void nuovoSenzaRigheRimaste()
    {
        QFETCH(int, annoRighe);
        QFETCH(bool, bloccata);
        QFETCH(long, rimaste);
        QFETCH(long, documenti);
        documento(2024, 1);
        documento(2023, 2);
        riga(annoRighe, 2, 1);
        riga(annoRighe, 2, 2);
        if (bloccata)
            blocca(QStringLiteral("DELETE"), QStringLiteral("VitralDett"), false);
        w = apri();
        nuovo(QStringLiteral("2024"));
        compila();
        QCOMPARE(chiave(), QStringLiteral("2024/2"));
        w->ButtonComando(QStringLiteral("Salva"));
        sblocca();
        QCOMPARE(dialoghi().size(), bloccata ? 1 : 0);
        if (bloccata)
            QVERIFY2(dialoghi().constFirst().startsWith(QStringLiteral("Errore(3146)")), qPrintable(dialoghi().constFirst()));
        QCOMPARE(testate(), documenti);
        QCOMPARE(righeDi(2024, 2), rimaste);
        QCOMPARE(righeDi(2023, 2), annoRighe == 2023 ? 2L : 0L);
        QCOMPARE(stato(), bloccata ? 2 : 1);
        QCOMPARE(finestreRighe().size(), bloccata ? 0 : 1);
        if (!bloccata) {
            // The new document goes straight on to its first line.
            frmTSGesDett *righe = w->ofrmDettaglio;
            QTRY_VERIFY(!righe->timLinPag->isActive());
            QCOMPARE(righe->ogLinPag->oiFlagOpe(), 2);
            QCOMPARE(righe->DatRiga->rowCount(), 1);
            chiudiRighe();
            QCOMPARE(w->txt(140)->text(), QString());
            QCOMPARE(colonna(QStringLiteral("TotRighe"), 2024, 2), QString());
        }
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // The number field: entering it with "0" empties it; leaving it with
    // "0" asks for a new document, with another number it does nothing more.
    void campoNumero()
    {
        documento(2024, 3);
        w = apri();
        w->txt(10)->setText(QStringLiteral("0"));
        QVERIFY(Fuoco(w->txt(10)));
        QCOMPARE(w->txt(10)->text(), QString());
        w->txt(10)->setText(QStringLiteral("12"));
        QVERIFY(Fuoco(w->dbgDett));
        QCOMPARE(stato(), 0);
        digita(10, QStringLiteral("0"));
        QCOMPARE(stato(), 2);
        QCOMPARE(chiave(), QStringLiteral("2024/4"));
        QCOMPARE(QApplication::focusWidget(), w->txt(30));
    }

    // "0" typed over the number of a changed document asks once about its
    // changes: "No" leaves them for a new document; "Annulla", or "Sì" with a
    // save the changed key refuses, keeps the document, without the same
    // question again.
    void numeroZeroSuDocumentoCambiato_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<int>("statoDopo");
        QTest::addColumn<QString>("chiaveDopo");
        QTest::addColumn<QString>("prefisso"); // in the field afterwards
        const QString domanda = QStringLiteral("I dati sono stati modificati. Salvare le modifiche?");
        const QString chiaveCambiata =
            QStringLiteral("La chiave del dato mostrato è stata modificata: premere Ricerca per cercarla");
        QTest::newRow("sì") << 1 << QStringList{domanda, chiaveCambiata} << 1 << "2024/0" << "XX";
        QTest::newRow("no") << 2 << QStringList{domanda} << 2 << "2024/2" << "VE";
        QTest::newRow("annulla") << 3 << QStringList{domanda} << 1 << "2024/0" << "XX";
    }
    void numeroZeroSuDocumentoCambiato()
    {
        QFETCH(int, risposta);
        documento(2024, 1);
        w = apri();
        mostra(2024, 1);
        digita(70, QStringLiteral("XX"));
        RegistroDialoghi::istanza().azzera();
        for (int i = 0; i < 4; ++i)
            RegistroDialoghi::istanza().accoda(risposta);
        digita(10, QStringLiteral("0"));
        QTEST(dialoghi(), "messaggi");
        QTEST(stato(), "statoDopo");
        QTEST(chiave(), "chiaveDopo");
        QTEST(w->txt(70)->text(), "prefisso");
        QCOMPARE(colonna(QStringLiteral("PreDoc"), 2024, 1), QStringLiteral("VE"));
    }

    // A key that is not stored: the message says how to insert.
    void nonTrovato()
    {
        w = apri();
        mostra(2024, 9);
        QCOMPARE(stato(), 0);
        QCOMPARE(dialoghi(), QStringList{"Dato non trovato\r\nImpostare a 0 il numero riferimento per inserire"});
    }

    void salvaNuovo()
    {
        w = apri();
        nuovo(QStringLiteral("2024"));
        digita(30, QStringLiteral(" 1100001"));
        QCOMPARE(w->lab(30)->text(), QStringLiteral("Rossi Mario"));
        QVERIFY(!ColoriVb::inErrore(w->txt(30)));
        digita(80, QStringLiteral("1234"));
        QCOMPARE(w->txt(80)->text(), QStringLiteral("1.234"));
        digita(90, QStringLiteral("12/3/24"));
        digita(130, QStringLiteral("37,5"));
        QCOMPARE(w->txt(130)->text(), QStringLiteral("37,50"));
        w->Check(240)->click();
        w->Opzioni(QStringLiteral("OptTipoDoc")).at(1)->click();
        w->ButtonComando(QStringLiteral("Salva"));
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(stato(), 1);
        QCOMPARE(chiave(), QStringLiteral("2024/1"));
        const QStringList scritte{colonna(QStringLiteral("GruppoCli"), 2024, 1), colonna(QStringLiteral("MastroCli"), 2024, 1),
                                  colonna(QStringLiteral("ContoCli"), 2024, 1), colonna(QStringLiteral("NumDoc"), 2024, 1),
                                  colonna(QStringLiteral("ManAut"), 2024, 1),
                                  colonna(QStringLiteral("pagamentoTracciato"), 2024, 1),
                                  colonna(QStringLiteral("tipoDocumento"), 2024, 1), colonna(QStringLiteral("PreDoc"), 2024, 1)};
        QCOMPARE(scritte, (QStringList{"1", "10", "0001", "1234", "M", "S", "D", "VE"}));
        QCOMPARE(Decimale::daTesto(colonna(QStringLiteral("TotDoc"), 2024, 1)), Decimale::daTesto(QStringLiteral("37.5")));
        // An empty date is stored as the empty date.
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {}, QStringLiteral("SELECT DataDoc, DataPag FROM VitralTest"));
        QCOMPARE(rs.LeggiData(h, QStringLiteral("DataDoc")), QDate(2024, 3, 12));
        QCOMPARE(rs.LeggiData(h, QStringLiteral("DataPag")), UtilGen::DataVuota());
        QCOMPARE(w->lab(30)->text(), QStringLiteral("Rossi Mario"));
        QCOMPARE(w->lblTipOpe->text(), QStringLiteral("Variazione"));
    }

    // A customer typed in other letters than the chart of accounts spells
    // them (the decoding ignores case) is shown and stored as the chart
    // spells it: the list and the yearly file join the account exactly.
    void clienteComeNelPiano_data()
    {
        QTest::addColumn<bool>("mostrato"); // typed into a stored document
        QTest::addColumn<QString>("testo");
        QTest::newRow("nuovo, forma di modifica") << false << " 110AB01";
        QTest::newRow("nuovo, con i trattini") << false << "1-10-Ab01";
        QTest::newRow("mostrato") << true << "1-10-AB01";
    }
    void clienteComeNelPiano()
    {
        QFETCH(bool, mostrato);
        QFETCH(QString, testo);
        apriDocumento(mostrato);
        digita(30, testo);
        QCOMPARE(w->lab(30)->text(), QStringLiteral("Verdi Luca"));
        QVERIFY(!ColoriVb::inErrore(w->txt(30)));
        QCOMPARE(w->txt(30)->text(), QStringLiteral(" 1-10-ab01"));
        w->ButtonComando(QStringLiteral("Salva"));
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(colonna(QStringLiteral("ContoCli"), 2024, 1), QStringLiteral("ab01"));
    }

    // The customer's name lies on the row of its field; the box of the
    // customer's kind beside them says what it is.
    void rigaCliente()
    {
        w = apri();
        nuovo(QStringLiteral("2024"));
        digita(30, QStringLiteral(" 1100001"));
        QCOMPARE(w->lab(30)->text(), QStringLiteral("Rossi Mario"));
        const auto centro = [this](QWidget *c) { return c->mapTo(w, c->rect().center()).y(); };
        QVERIFY2(qAbs(centro(w->lab(30)) - centro(w->txt(30))) <= 2,
                 qPrintable(QStringLiteral("%1 e %2").arg(centro(w->lab(30))).arg(centro(w->txt(30)))));
        QCOMPARE(w->txt(40)->toolTip(), QStringLiteral("Cliente/Fornitore"));
    }

    void controlliSalvataggio_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("cliente mancante") << 30 << "" << "Campo obbligatorio: Cliente";
        QTest::newRow("cliente inesistente") << 30 << " 1109999" << "Campo errato (Cliente)";
        QTest::newRow("numero non numerico") << 80 << "abc" << "Campo numerico: valore non valido (Numero Documento)";
        QTest::newRow("numero troppo lungo") << 80 << "1234567" << "Campo numerico: valore non valido (Numero Documento)";
        QTest::newRow("data inesistente") << 90 << "31/02/2024" << "Data errata (Data Documento)";
        QTest::newRow("quattro decimali") << 130 << "1,2345" << "Campo numerico: valore non valido (Totale Documento)";
        // A thousand to the operator: it was saved as 1,23.
        QTest::newRow("punto e tre cifre") << 130 << "1.234" << "Campo numerico: valore non valido (Totale Documento)";
        QTest::newRow("tipo documento vuoto") << 250 << "" << "Campo obbligatorio: tipoDocumento";
        // Texts that a database would not keep as typed.
        QTest::newRow("U+FFFE nella partita iva") << 60 << QString(u'0') + QChar(0xFFFE) + u'1'
                                                  << "Campo errato, caratteri non ammessi (Partita Iva di chi emette)";
        QTest::newRow("NUL davanti al prefisso") << 70 << QString(QChar(0)) + QStringLiteral("VE")
                                                 << "Campo errato, caratteri non ammessi (Prefisso Documento)";
        QTest::newRow("U+FFFE nel prefisso") << 70 << QString(QChar(0xFFFE))
                                             << "Campo errato, caratteri non ammessi (Prefisso Documento)";
        QTest::newRow("U+FFFE nel prefisso della nota")
            << 150 << QString(QChar(0xFFFE)) << "Campo errato, caratteri non ammessi (Prefisso Documento Nota Credito)";
        QTest::newRow("NUL davanti alla partita iva")
            << 60 << QString(QChar(0)) + QStringLiteral("0123") << "Campo errato, caratteri non ammessi (Partita Iva di chi emette)";
    }
    void controlliSalvataggio()
    {
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        w = apri();
        nuovo(QStringLiteral("2024"));
        compila();
        if (w->txt(campo)->isVisible())
            digita(campo, testo);
        else
            w->txt(campo)->setText(testo);
        RegistroDialoghi::istanza().azzera();
        w->ButtonComando(QStringLiteral("Salva"));
        QCOMPARE(dialoghi().value(0), messaggio);
        QCOMPARE(stato(), 2);
        QCOMPARE(testate(), 0L);
    }

    // Texts typed or pasted into the one-line fields of a new or a shown
    // document: stored as the field shows them, or refused with the reason,
    // alike on both databases. A line break or a tab shows as a blank, a
    // zero-width space not at all; SQLite keeps a text beyond its column,
    // PostgreSQL refuses it in its own words.
    void testiDigitati_data()
    {
        QTest::addColumn<bool>("mostrato"); // typed into a stored document
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio"); // empty when it is saved
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("memorizzato");
        const QString venti = QStringLiteral("ABCDEFGHIJKLMNOPQRS") + QChar(0xE8);
        const QString troppo = QStringLiteral("Campo troppo lungo (%1): al massimo %2 caratteri");
        const QString caratteri = QStringLiteral("Campo errato, caratteri non ammessi (%1)");
        QTest::newRow("prefisso di 20 caratteri") << false << 70 << venti << "" << "PreDoc" << venti;
        QTest::newRow("prefisso di 21 caratteri")
            << false << 70 << venti + u'X' << troppo.arg(QStringLiteral("Prefisso Documento")).arg(20) << "PreDoc" << "";
        QTest::newRow("prefisso di 21 caratteri, mostrato")
            << true << 70 << venti + u'X' << troppo.arg(QStringLiteral("Prefisso Documento")).arg(20) << "PreDoc"
            << "VE";
        QTest::newRow("partita iva di 29 caratteri")
            << false << 60 << QStringLiteral("1").repeated(29)
            << troppo.arg(QStringLiteral("Partita Iva di chi emette")).arg(28) << "pIva" << "";
        QTest::newRow("prefisso della nota di 21 caratteri")
            << true << 150 << venti + u'X' << troppo.arg(QStringLiteral("Prefisso Documento Nota Credito")).arg(20)
            << "PreDocNC" << "";
        QTest::newRow("a capo nel prefisso") << false << 70 << "VE\nB" << caratteri.arg(QStringLiteral("Prefisso Documento"))
                                             << "PreDoc" << "";
        QTest::newRow("a capo nel prefisso, mostrato")
            << true << 70 << "VE\nB" << caratteri.arg(QStringLiteral("Prefisso Documento")) << "PreDoc" << "VE";
        QTest::newRow("tabulazione nella partita iva")
            << false << 60 << "0123\t4567" << caratteri.arg(QStringLiteral("Partita Iva di chi emette")) << "pIva" << "";
        QTest::newRow("ritorno nel prefisso della nota")
            << true << 150 << "N\rC" << caratteri.arg(QStringLiteral("Prefisso Documento Nota Credito")) << "PreDocNC"
            << "";
        QTest::newRow("spazio di larghezza zero nel prefisso")
            << false << 70 << QStringLiteral("VE") + QChar(0x200B) << caratteri.arg(QStringLiteral("Prefisso Documento"))
            << "PreDoc" << "";
        QTest::newRow("separatore di riga nella partita iva")
            << true << 60 << QStringLiteral("0123") + QChar(0x2028) + QStringLiteral("4567")
            << caratteri.arg(QStringLiteral("Partita Iva di chi emette")) << "pIva" << "";
        QTest::newRow("carattere di etichetta nel prefisso")
            << false << 70 << QStringLiteral("VE\U000E0041") << caratteri.arg(QStringLiteral("Prefisso Documento"))
            << "PreDoc" << "";
        QTest::newRow("carattere di etichetta nella partita iva, mostrato")
            << true << 60 << QStringLiteral("0123\U000E00204567") << caratteri.arg(QStringLiteral("Partita Iva di chi emette"))
            << "pIva" << "";
        QTest::newRow("a capo finale, tolto come i blank") << false << 70 << "VB\n" << "" << "PreDoc" << "VB";
        // Dates: blanks are no date, not one before the smallest; an ISO
        // date with a digit more is no date, not its first ten characters.
        QTest::newRow("data pagamento di soli spazi") << true << 100 << " \t " << "" << "DataPag" << "";
        QTest::newRow("data iso con una cifra in più")
            << false << 90 << "2024-12-310" << "Data errata (Data Documento)" << "DataDoc" << "";
    }
    void testiDigitati()
    {
        QFETCH(bool, mostrato);
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        QFETCH(QString, colonna);
        QFETCH(QString, memorizzato);
        apriDocumento(mostrato);
        digita(campo, testo);
        RegistroDialoghi::istanza().azzera();
        w->ButtonComando(QStringLiteral("Salva"));
        QCOMPARE(dialoghi().value(0), messaggio);
        QCOMPARE(stato(), messaggio.isEmpty() ? 1 : mostrato ? 1 : 2);
        QCOMPARE(testate(), messaggio.isEmpty() || mostrato ? 1L : 0L);
        if (!memorizzato.isEmpty() || mostrato)
            QCOMPARE(this->colonna(colonna, 2024, 1), memorizzato);
        if (!messaggio.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget(), w->txt(campo));
    }

    // Another workstation takes the number between the numbering and the
    // save: the next free number is saved, without a message.
    void secondaConnessione()
    {
        documento(2024, 1);
        w = apri();
        nuovo(QStringLiteral("2024"));
        QCOMPARE(chiave(), QStringLiteral("2024/2"));
        compila();
        GestoreDb altra;
        const QString c2 = altra.ApriConnessione(m_nomeDb);
        for (long n : {2L, 3L})
            altra.Esegui(c2,
                         QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, "
                                        "DataDoc) VALUES (2024, ?, '1', '10', '0001', 'ALTRO', 1, ?)"),
                         {qlonglong(n), QDate(2024, 1, 1)});
        altra.ChiudiConnessione(c2);
        w->ButtonComando(QStringLiteral("Salva"));
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(stato(), 1);
        QCOMPARE(chiave(), QStringLiteral("2024/4"));
        QCOMPARE(colonna(QStringLiteral("PreDoc"), 2024, 4), QStringLiteral("VE"));
        QCOMPARE(colonna(QStringLiteral("PreDoc"), 2024, 2), QStringLiteral("ALTRO"));
    }

    // The year's numbers reach what the number field holds (six digits): a
    // new document, or the retry of one whose number another workstation
    // took, is refused with the reason, before a number the page would
    // refuse in its locked key field; nothing is written.
    void numeroAlMassimo_data()
    {
        QTest::addColumn<long>("ultimo");  // the year's highest number
        QTest::addColumn<bool>("ritentato"); // another workstation takes it before the save
        QTest::addColumn<int>("statoDopo");
        QTest::addColumn<QString>("numero");
        QTest::newRow("nuovo") << 999999L << false << 0 << "0";
        QTest::newRow("ritentato") << 999998L << true << 2 << "999999";
    }
    void numeroAlMassimo()
    {
        QFETCH(long, ultimo);
        QFETCH(bool, ritentato);
        QFETCH(int, statoDopo);
        QFETCH(QString, numero);
        documento(2024, ultimo);
        w = apri();
        nuovo(QStringLiteral("2024"));
        if (ritentato) {
            QCOMPARE(chiave(), QStringLiteral("2024/999999"));
            compila();
            documento(2024, 999999);
            w->ButtonComando(QStringLiteral("Salva"));
        }
        QCOMPARE(dialoghi().size(), 1);
        QVERIFY2(dialoghi().first().startsWith(QStringLiteral("Errore(6): ") + NumerazioneDocumenti::MessaggioOltreMassimo()),
                 qPrintable(dialoghi().first()));
        QCOMPARE(stato(), statoDopo);
        QCOMPARE(w->txt(10)->text(), numero);
        QCOMPARE(testate(), ritentato ? 2L : 1L);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // A value another program stored in a document shows as it is stored
    // (a text within what its field holds), and saving a change of another
    // field keeps it, as it keeps a value written after the document was
    // shown; a value that is no number or date of its field is named by the
    // save's check, one with more digits than the field takes typed is not.
    // Texts in number and date columns and texts beyond a column's size
    // only SQLite keeps.
    void valoriAltrui_data()
    {
        QTest::addColumn<bool>("soloSqlite");
        QTest::addColumn<bool>("dopo"); // written once the document is shown
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<QString>("messaggio"); // the save's, empty when it goes through
        QTest::addColumn<QString>("memorizzato");
        QTest::newRow("quattro decimali nel totale") << false << false << "TotDoc" << QVariant("12.3456") << 130
                                                     << "12,35" << "" << "12.3456";
        QTest::newRow("cambiato da altri dopo") << false << true << "Scartare" << QVariant("S") << 210 << "N" << ""
                                                << "S";
        QTest::newRow("testo nel totale") << true << false << "TotDoc" << QVariant("abc") << 130 << "abc"
                                          << "Campo numerico: valore non valido (Totale Documento)" << "abc";
        QTest::newRow("totale oltre misura") << true << false << "TotDoc" << QVariant(1e30) << 130 << "1e+30"
                                             << "Campo numerico: valore non valido (Totale Documento)" << "1.0e+30";
        QTest::newRow("lettera nel numero") << true << false << "NumDoc" << QVariant("12A") << 80 << "12A"
                                            << "Campo numerico: valore non valido (Numero Documento)" << "12A";
        QTest::newRow("data con ora") << true << false << "DataDoc" << QVariant("2024-03-01 10:30:00") << 90
                                      << "01/03/2024" << "" << "2024-03-01 10:30:00";
        QTest::newRow("data illeggibile") << true << false << "DataPag" << QVariant("1 marzo") << 100 << "1 marzo"
                                          << "Data errata (Data Pagamento)" << "1 marzo";
        QTest::newRow("tipo oltre la colonna") << true << false << "Tipo" << QVariant("ABC") << 40 << "AB" << ""
                                               << "ABC";
        // Numbers of their columns with more digits than their fields take
        // typed, as the extraction writes them from a source document.
        QTest::newRow("numero documento di 7 cifre") << false << false << "NumDoc" << QVariant(1234567) << 80
                                                     << "1.234.567" << "" << "1234567";
        QTest::newRow("numero della nota di 7 cifre") << false << false << "NumDocNC" << QVariant(2024001) << 160
                                                      << "2.024.001" << "" << "2024001";
        QTest::newRow("riferimento di 7 cifre") << false << false << "NumRifFat" << QVariant(1000000) << 230
                                                << "1000000" << "" << "1000000";
        QTest::newRow("totale di 15 cifre")
            << false << false << "TotDoc" << QVariant("123456789012345") << 130 << "123.456.789.012.345,00" << ""
            << (VITRAL_PG ? QStringLiteral("123456789012345.0000") : QStringLiteral("123456789012345"));
    }
    void valoriAltrui()
    {
        QFETCH(bool, soloSqlite);
        QFETCH(bool, dopo);
        QFETCH(QString, nome);
        QFETCH(QVariant, valore);
        QFETCH(int, campo);
        QFETCH(QString, mostrato);
        QFETCH(QString, messaggio);
        QFETCH(QString, memorizzato);
        if (soloSqlite && VITRAL_PG)
            QSKIP("PostgreSQL non tiene questo valore nella colonna");
        documento(2024, 1);
        const QString scrivi = QStringLiteral("UPDATE VitralTest SET %1 = ? WHERE Anno = 2024 AND NumRif = 1").arg(nome);
        if (!dopo)
            esegui(scrivi, {valore});
        w = apri();
        mostra(2024, 1);
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(stato(), 1);
        QCOMPARE(w->txt(campo)->text(), mostrato);
        if (dopo)
            esegui(scrivi, {valore});
        digita(60, QStringLiteral("IT999"));
        w->ButtonComando(QStringLiteral("Salva"));
        QCOMPARE(dialoghi().value(0), messaggio);
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), gsConnDb, {},
                                  QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) AS v, pIva FROM VitralTest "
                                                 "WHERE Anno = 2024 AND NumRif = 1").arg(nome));
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("v")), memorizzato);
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("pIva")), messaggio.isEmpty() ? QStringLiteral("IT999") : QString());
    }

    // A document another program numbered where the field cannot take it (a
    // negative number, more digits than the field's) is reached by moving
    // through the year and takes a change of another field: its key names
    // the row as read and is not written. Its lines' totals are its own.
    void numeroAltrui_data()
    {
        QTest::addColumn<long>("numero");
        QTest::addColumn<int>("indice"); // "Inizio Anno" or "Fine Anno"
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("zero") << 0L << 0 << "0";
        QTest::newRow("negativo") << -5L << 0 << "-5";
        QTest::newRow("oltre il campo") << 1234567L << 1 << "1234567";
    }
    void numeroAltrui()
    {
        QFETCH(long, numero);
        QFETCH(int, indice);
        QFETCH(QString, mostrato);
        documento(2024, 1);
        documento(2024, numero);
        esegui(QStringLiteral("UPDATE VitralTest SET NumDoc = 15, TotRighe = 10"));
        rigaDi(2024, numero, 1, QStringLiteral("FC"), QStringLiteral("10"));
        w = apri();
        w->txt(20)->setText(QStringLiteral("2024"));
        w->ComAnno[indice]->click();
        QCOMPARE(chiave(), QStringLiteral("2024/") + mostrato);
        QCOMPARE(stato(), 1);
        digita(60, QStringLiteral("IT999"));
        w->ButtonComando(QStringLiteral("Salva"));
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(colonna(QStringLiteral("pIva"), 2024, numero), QStringLiteral("IT999"));
        QCOMPARE(colonna(QStringLiteral("pIva"), 2024, 1), QString());
        QCOMPARE(chiave(), QStringLiteral("2024/") + mostrato);
        // Back from its lines, the totals are its lines'.
        w->ButtonComando(QStringLiteral("Dettaglio"));
        QVERIFY(w->ofrmDettaglio);
        QTRY_VERIFY(!w->ofrmDettaglio->timLinPag->isActive());
        chiudiRighe();
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(w->txt(140)->text(), QStringLiteral("10,00"));
        QCOMPARE(Decimale::daTesto(colonna(QStringLiteral("TotRighe"), 2024, numero)), Decimale::daTesto(QStringLiteral("10")));
    }

    // Refusals the retry cannot get past: ten duplicate keys, or one refusal
    // that is not a duplicate key, shown once with its cause.
    void rifiuti_data()
    {
        QTest::addColumn<bool>("chiaveDoppia");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("numero");
        QTest::newRow("dieci chiavi doppie") << true << "Impossibile inserire i dati" << "3";
        QTest::newRow("altro errore") << false << "Errore(3146)" << "3";
    }
    void rifiuti()
    {
        QFETCH(bool, chiaveDoppia);
        QFETCH(QString, messaggio);
        QFETCH(QString, numero);
        documento(2024, 1);
        documento(2024, 2);
        w = apri();
        nuovo(QStringLiteral("2024"));
        compila();
        blocca(QStringLiteral("INSERT"), QStringLiteral("VitralTest"), chiaveDoppia);
        w->ButtonComando(QStringLiteral("Salva"));
        QCOMPARE(dialoghi().size(), 1);
        QVERIFY2(dialoghi().first().startsWith(messaggio), qPrintable(dialoghi().first()));
        if (!chiaveDoppia)
            QVERIFY(dialoghi().first().contains(QStringLiteral("operazione rifiutata")));
        QCOMPARE(stato(), 2);
        QCOMPARE(w->txt(10)->text(), numero);
        sblocca();
        QCOMPARE(testate(), 2L);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    void cancella_data()
    {
        QTest::addColumn<int>("righe");
        QTest::newRow("con righe") << 3;
        QTest::newRow("senza righe") << 0;
    }
    void cancella()
    {
        QFETCH(int, righe);
        documento(2024, 1);
        documento(2024, 2);
        for (int r = 1; r <= righe; ++r)
            riga(2024, 1, r);
        riga(2024, 2, 1);
        w = apri();
        mostra(2024, 1);
        RegistroDialoghi::istanza().accoda(2);
        w->ButtonComando(QStringLiteral("Cancella"));
        QCOMPARE(colonna(QStringLiteral("PreDoc"), 2024, 1), QStringLiteral("VE"));
        QCOMPARE(righeDi(2024, 1), long(righe));
        RegistroDialoghi::istanza().accoda(1);
        w->ButtonComando(QStringLiteral("Cancella"));
        QCOMPARE(dialoghi(), (QStringList{"Confermi la cancellazione del dato?", "Confermi la cancellazione del dato?"}));
        QCOMPARE(stato(), 0);
        QCOMPARE(colonna(QStringLiteral("PreDoc"), 2024, 1), QStringLiteral("<nessuna>"));
        QCOMPARE(righeDi(2024, 1), 0L);
        QCOMPARE(righeDi(2024, 2), 1L);
    }

    // A failure keeps the header and its lines: the header's deletion
    // refused after the lines went, or the lines' deletion refused.
    void cancellaFallita_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::newRow("testata") << "VitralTest";
        QTest::newRow("righe") << "VitralDett";
    }
    void cancellaFallita()
    {
        QFETCH(QString, tabella);
        documento(2024, 1);
        riga(2024, 1, 1);
        riga(2024, 1, 2);
        w = apri();
        mostra(2024, 1);
        blocca(QStringLiteral("DELETE"), tabella, false);
        RegistroDialoghi::istanza().accoda(1);
        w->ButtonComando(QStringLiteral("Cancella"));
        sblocca();
        QCOMPARE(dialoghi().size(), 2);
        QVERIFY(dialoghi().at(1).startsWith(QStringLiteral("Errore(3146)")));
        QCOMPARE(stato(), 1);
        QCOMPARE(testate(), 1L);
        QCOMPARE(righeDi(2024, 1), 2L);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Another workstation deleted the document shown, or moved it to
    // another number, before "Cancella" or before a change of it is saved:
    // the deletion or the save finds nothing, says so, and writes nothing
    // anywhere (the moved document keeps its header and lines, the lines
    // their source).
    void sparito_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QStringList>("altrove");
        QTest::addColumn<long>("restano"); // the lines left under number 7
        const QStringList cancellato{"DELETE FROM VitralDett", "DELETE FROM VitralTest"};
        const QStringList rinumerato{"UPDATE VitralDett SET NumRif = 7", "UPDATE VitralTest SET NumRif = 7"};
        for (const char *comando : {"Cancella", "Salva"}) {
            const QString c = QLatin1String(comando);
            QTest::newRow(qPrintable(c + QStringLiteral(", cancellato"))) << c << cancellato << 0L;
            QTest::newRow(qPrintable(c + QStringLiteral(", rinumerato"))) << c << rinumerato << 2L;
        }
    }
    void sparito()
    {
        QFETCH(QString, comando);
        QFETCH(QStringList, altrove);
        QFETCH(long, restano);
        documento(2024, 1, QStringLiteral("0001"), 2024, 3);
        riga(2024, 1, 1, 2024, 3);
        riga(2024, 1, 2, 2024, 3);
        w = apri();
        mostra(2024, 1);
        QCOMPARE(stato(), 1);
        EseguiAltrove(m_nomeDb, altrove);
        const bool salva = comando == QLatin1String("Salva");
        if (salva) {
            digita(60, QStringLiteral("IT999"));
            w->txt(230)->setText(QStringLiteral("9"));
        } else {
            RegistroDialoghi::istanza().accoda(1); // the confirmation
        }
        w->ButtonComando(comando);
        QCOMPARE(dialoghi().size(), salva ? 1 : 2);
        const QString errore = dialoghi().constLast();
        QVERIFY2(errore.startsWith(QStringLiteral("Errore(3021)")) && errore.contains(QStringLiteral("Il dato non esiste più")),
                 qPrintable(errore));
        QCOMPARE(stato(), 1);
        QCOMPARE(testate(), restano ? 1L : 0L);
        QCOMPARE(righeDi(2024, 7), restano);
        QCOMPARE(colonna(QStringLiteral("pIva"), 2024, 7), restano ? QString() : QStringLiteral("<nessuna>"));
        QCOMPARE(fontiRighe(2024, 7), restano ? (QStringList{"2024/3", "2024/3"}) : QStringList());
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // A search or a move whose read fails (here the table is gone, renamed
    // by another workstation) says why once, and not also that the
    // document was not found or that the year is over: the document shown
    // stays as it was.
    void letturaFallita_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<int>("stato"); // the window's state when the read fails
        QTest::newRow("Ricerca per chiave") << "Ricerca" << 0;
        QTest::newRow("Successivo") << "Successivo" << 1;
        QTest::newRow("Precedente") << "Precedente" << 1;
        QTest::newRow("Fine") << "Fine" << 1;
        QTest::newRow("primo dell'anno") << "ComAnno" << 1;
        QTest::newRow("scelto nella lista") << "Lista" << 0;
    }
    void letturaFallita()
    {
        QFETCH(QString, comando);
        QFETCH(int, stato);
        documento(2024, 1);
        documento(2024, 2);
        w = apri();
        if (stato == 1)
            mostra(2024, 2);
        else
            w->txt(10)->setText(QStringLiteral("1"));
        QCOMPARE(this->stato(), stato);
        EseguiAltrove(m_nomeDb, {QStringLiteral("ALTER TABLE VitralTest RENAME TO VitralTestVia")});
        const auto ripristina = qScopeGuard(
            [this] { EseguiAltrove(m_nomeDb, {QStringLiteral("ALTER TABLE VitralTestVia RENAME TO VitralTest")}); });
        bool esito = false;
        if (comando == QLatin1String("ComAnno"))
            w->ComAnno[0]->click();
        else if (comando == QLatin1String("Lista"))
            esito = w->ogComPag->MostraChiave({2024, 1});
        else
            w->ButtonComando(comando);
        QVERIFY(!esito);
        QCOMPARE(dialoghi().size(), 1);
        QVERIFY2(dialoghi().constFirst().startsWith(QStringLiteral("Errore(3146)"))
                     && dialoghi().constFirst().contains(QStringLiteral("Nel database manca la tabella")),
                 qPrintable(dialoghi().constFirst()));
        QCOMPARE(this->stato(), stato);
        QCOMPARE(chiave(), stato == 1 ? QStringLiteral("2024/2") : QStringLiteral("2024/1"));
    }

    // Another workstation changes the document shown, or puts another
    // document under its number (deletes it and saves a new one), before a
    // change of it is saved or before "Cancella": the save goes through
    // only while the fields it writes, and those that say which document it
    // is (customer, document, source), hold what the window read (another
    // field's change is kept), the deletion only while every field does;
    // else it says so and writes nothing anywhere, the lines included,
    // the typed text staying. Values read with four decimals, a date read
    // with a time or empty fields are no change.
    void cambiatoAltrove_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("prima");        // written before the window reads the document
        QTest::addColumn<QStringList>("altrove");  // the other workstation's, once it is shown
        QTest::addColumn<int>("campo");            // the field typed for "Salva"
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("rifiutato");
        QTest::addColumn<QString>("condizione");   // what 2024/1 then holds; empty: gone
        QTest::addColumn<long>("righe");           // the lines then under 2024/1
        const QString dove = QStringLiteral(" WHERE Anno = 2024 AND NumRif = 1");
        const QStringList sostituito{
            QStringLiteral("DELETE FROM VitralDett") + dove, QStringLiteral("DELETE FROM VitralTest") + dove,
            QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, PreDoc, NumDoc, "
                           "DataDoc, TotDoc, pIva) VALUES (2024, 1, '1', '10', '0002', '3', 'VE', 555, '2024-05-05', 20, "
                           "'IT111')"),
            QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2024, 1, 1, 'SP', 7)")};
        // The same, its fields as the window read them but for its customer
        // and document: a save writing what they share is no less refused.
        QStringList simile = sostituito;
        simile[2] = QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, PreDoc, "
                                   "NumDoc, DataDoc, TotDoc) VALUES (2024, 1, '1', '10', '0002', '3', 'VE', 555, "
                                   "'2024-03-01', 10)");
        const auto cambia = [&dove](const char *assegna) {
            return QStringList{QStringLiteral("UPDATE VitralTest SET ") + QLatin1String(assegna) + dove};
        };
        const QString altro = QStringLiteral("pIva = 'IT111' AND NumDoc = 555");
        QTest::newRow("salva, sostituito") << "Salva" << "" << sostituito << 60 << "IT999" << true << altro << 1L;
        QTest::newRow("salva, sostituito da uno simile") << "Salva" << "" << simile << 60 << "IT999" << true
                                                         << "NumDoc = 555 AND pIva IS NULL" << 1L;
        QTest::newRow("salva, scartare in uno simile") << "Salva" << "" << simile << 210 << "S" << true
                                                       << "NumDoc = 555 AND Scartare = 'N'" << 1L;
        QTest::newRow("salva, cliente cambiato da altri")
            << "Salva" << "" << cambia("ContoCli = '0002'") << 60 << "IT999" << true
            << "ContoCli = '0002' AND pIva IS NULL" << 2L;
        QTest::newRow("salva, campo vuoto scritto da altri") << "Salva" << "" << cambia("pIva = 'IT555'") << 60
                                                             << "IT999" << true << "pIva = 'IT555'" << 2L;
        QTest::newRow("salva, data cambiata da altri") << "Salva" << "" << cambia("DataDoc = '2024-04-04'") << 90
                                                       << "05/03/2024" << true << "DataDoc = '2024-04-04'" << 2L;
        QTest::newRow("salva, importo cambiato da altri") << "Salva" << "" << cambia("TotDoc = 12.5") << 130 << "13"
                                                          << true << "TotDoc = 12.5" << 2L;
        QTest::newRow("salva, altro campo cambiato da altri")
            << "Salva" << "" << cambia("Scartare = 'S'") << 60 << "IT999" << false
            << "Scartare = 'S' AND pIva = 'IT999'" << 2L;
        QTest::newRow("salva, importo con quattro decimali")
            << "Salva" << "TotDoc = 12.3456" << QStringList() << 130 << "13" << false << "TotDoc = 13" << 2L;
        QTest::newRow("salva, importo di diciannove cifre")
            << "Salva" << "TotDoc = 123456789012345.1234" << QStringList() << 130 << "13" << false << "TotDoc = 13" << 2L;
        QTest::newRow("salva, data con ora") << "Salva" << "DataDoc = '2024-03-01 10:30:00'" << QStringList() << 90
                                             << "05/03/2024" << false << "DataDoc = '2024-03-05'" << 2L;
        QTest::newRow("cancella, sostituito") << "Cancella" << "" << sostituito << 0 << "" << true << altro << 1L;
        QTest::newRow("cancella, cambiato da altri") << "Cancella" << "" << cambia("Scartare = 'S'") << 0 << "" << true
                                                     << "Scartare = 'S'" << 2L;
        QTest::newRow("cancella, campo vuoto scritto da altri") << "Cancella" << "" << cambia("DataPag = '2024-04-04'")
                                                                << 0 << "" << true << "DataPag = '2024-04-04'" << 2L;
        QTest::newRow("cancella, importo con quattro decimali")
            << "Cancella" << "TotDoc = 12.3456" << QStringList() << 0 << "" << false << "" << 0L;
        QTest::newRow("cancella, importo di diciannove cifre")
            << "Cancella" << "TotDoc = 123456789012345.1234" << QStringList() << 0 << "" << false << "" << 0L;
        QTest::newRow("cancella, data con ora")
            << "Cancella" << "DataDoc = '2024-03-01 10:30:00'" << QStringList() << 0 << "" << false << "" << 0L;
    }
    void cambiatoAltrove()
    {
        QFETCH(QString, comando);
        QFETCH(QString, prima);
        QFETCH(QStringList, altrove);
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(bool, rifiutato);
        QFETCH(QString, condizione);
        QFETCH(long, righe);
        documento(2024, 1);
        riga(2024, 1, 1);
        riga(2024, 1, 2);
        if (!prima.isEmpty())
            esegui(QStringLiteral("UPDATE VitralTest SET %1 WHERE Anno = 2024 AND NumRif = 1").arg(prima));
        w = apri();
        mostra(2024, 1);
        QCOMPARE(stato(), 1);
        EseguiAltrove(m_nomeDb, altrove);
        const bool salva = comando == QLatin1String("Salva");
        QString digitato;
        if (salva) {
            // "NON estrarre questo documento" is ticked, not typed.
            if (campo == 210)
                w->Check(campo)->click();
            else
                digita(campo, testo);
            digitato = w->txt(campo)->text();
        } else {
            RegistroDialoghi::istanza().accoda(1); // the confirmation
        }
        w->ButtonComando(comando);
        QStringList attesi;
        if (!salva)
            attesi << QStringLiteral("Confermi la cancellazione del dato?");
        if (rifiutato)
            attesi << QStringLiteral("Errore(3197): Il dato è stato modificato da un altro utente dopo essere stato letto: ")
                          + (salva ? QStringLiteral("le modifiche non sono state salvate e restano a video. Rileggere il "
                                                    "dato con Ricerca e ripeterle")
                                   : QStringLiteral("non è stato cancellato. Rileggere il dato con Ricerca prima di "
                                                    "cancellarlo"));
        QCOMPARE(dialoghi(), attesi);
        if (rifiutato) {
            QCOMPARE(stato(), 1);
            if (salva)
                QCOMPARE(w->txt(campo)->text(), digitato);
        }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE Anno = 2024 AND NumRif = 1 AND ")
                       + (condizione.isEmpty() ? QStringLiteral("1 = 1") : condizione)),
                 condizione.isEmpty() ? 0L : 1L);
        QCOMPARE(righeDi(2024, 1), righe);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // Another workstation saves a line of the document shown while it is
    // deleted, both units open at once on PostgreSQL: the deletion waits
    // for the line and takes it too, leaving no line without its document.
    // (SQLite lets one workstation write at a time.)
    void cancellaMentreAltriSalvanoUnaRiga()
    {
        if (!VITRAL_PG)
            QSKIP("SQLite fa scrivere un posto di lavoro alla volta");
        documento(2024, 1);
        riga(2024, 1, 1);
        w = apri();
        mostra(2024, 1);
        // What the lines window does as it saves a line.
        SessioneParallela altra(m_nomeDb,
                                {QStringLiteral("SELECT Anno FROM VitralTest WHERE Anno = 2024 AND NumRif = 1 FOR KEY SHARE"),
                                 QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) "
                                                "VALUES (2024, 1, 2, 'SP', 5)")},
                                GuastiDb::ProcessoServer(db(), gsConnDb));
        QVERIFY2(altra.Avvia(), qPrintable(altra.Errore()));
        RegistroDialoghi::istanza().accoda(1);
        w->ButtonComando(QStringLiteral("Cancella"));
        altra.Fine();
        QCOMPARE(dialoghi(), QStringList{"Confermi la cancellazione del dato?"});
        QCOMPARE(testate(), 0L);
        QCOMPARE(righeDi(2024, 1), 0L);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // A changed source reaches only that document's lines, with the header,
    // in one unit of work.
    void fonteAlleRighe_data()
    {
        QTest::addColumn<QString>("annoFat");
        QTest::addColumn<QString>("numRifFat");
        QTest::addColumn<QString>("bloccata"); // a table refusing updates
        QTest::addColumn<QString>("testata");
        QTest::addColumn<QStringList>("righe");
        QTest::addColumn<QString>("dopo"); // the text after the error shown
        QTest::newRow("cambiata") << "2024" << "9" << "" << "2024/9" << QStringList{"2024/9", "2024/9"} << "";
        QTest::newRow("anno cambiato") << "2023" << "7" << "" << "2023/7" << QStringList{"2023/7", "2023/7"} << "";
        QTest::newRow("invariata") << "2024" << "7" << "" << "2024/7" << QStringList{"2022/1", "2022/1"} << "";
        QTest::newRow("testata rifiutata") << "2024" << "9" << "VitralTest" << "2024/7" << QStringList{"2022/1", "2022/1"}
                                           << "";
        QTest::newRow("righe rifiutate") << "2024" << "9" << "VitralDett" << "2024/7" << QStringList{"2022/1", "2022/1"}
                                         << "\r\nI dati del dettaglio non sono aggiornati correttamente";
    }
    void fonteAlleRighe()
    {
        QFETCH(QString, annoFat);
        QFETCH(QString, numRifFat);
        QFETCH(QString, bloccata);
        QFETCH(QString, testata);
        QFETCH(QStringList, righe);
        QFETCH(QString, dopo);
        // The lines start from another source, so that a copy shows.
        documento(2024, 1, QStringLiteral("0001"), 2024, 7);
        documento(2024, 2, QStringLiteral("0001"), 2024, 7);
        riga(2024, 1, 1, 2022, 1);
        riga(2024, 1, 2, 2022, 1);
        riga(2024, 2, 1, 2022, 1);
        w = apri();
        mostra(2024, 1);
        QVERIFY(w->ComPosizFat->isVisible());
        w->txt(60)->setText(QStringLiteral("01234567890"));
        w->txt(220)->setText(annoFat);
        w->txt(230)->setText(numRifFat);
        if (!bloccata.isEmpty())
            blocca(QStringLiteral("UPDATE"), bloccata, false);
        w->ButtonComando(QStringLiteral("Salva"));
        sblocca();
        QCOMPARE(colonna(QStringLiteral("AnnoFat"), 2024, 1) + u'/' + colonna(QStringLiteral("NumRifFat"), 2024, 1), testata);
        QCOMPARE(fontiRighe(2024, 1), righe);
        QCOMPARE(fontiRighe(2024, 2), QStringList{"2022/1"});
        QCOMPARE(colonna(QStringLiteral("pIva"), 2024, 1), bloccata.isEmpty() ? QStringLiteral("01234567890") : QString());
        QCOMPARE(dialoghi().size(), bloccata.isEmpty() ? 0 : 1);
        if (!bloccata.isEmpty()) {
            const QString errore = dialoghi().constFirst();
            QVERIFY2(errore.startsWith(QStringLiteral("Errore(3146): ")), qPrintable(errore));
            QVERIFY2(dopo.isEmpty() ? !errore.contains(QStringLiteral("dettaglio")) : errore.endsWith(dopo),
                     qPrintable(errore));
        }
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // The codes behind the option buttons and check boxes, as a stored
    // document shows them: a known code in any letter case selects its
    // button and is written back as the code; an unknown one selects none
    // (and a check box's becomes empty).
    void codici_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("manuale");    // the button of ManAut checked, -1 none
        QTest::addColumn<QString>("manAut"); // the field afterwards
        QTest::addColumn<int>("spunta");     // Qt::CheckState of Scartare
        QTest::addColumn<QString>("scartare");
        QTest::newRow("maiuscole") << "S" << -1 << "S" << int(Qt::Checked) << "S";
        QTest::newRow("minuscole") << "m" << 1 << "M" << int(Qt::PartiallyChecked) << "";
        QTest::newRow("a") << "a" << 0 << "A" << int(Qt::PartiallyChecked) << "";
        QTest::newRow("n") << "n" << -1 << "n" << int(Qt::Unchecked) << "N";
        QTest::newRow("vuoto") << "" << -1 << "" << int(Qt::PartiallyChecked) << "";
        QTest::newRow("sconosciuto") << "X" << -1 << "X" << int(Qt::PartiallyChecked) << "";
    }
    void codici()
    {
        QFETCH(QString, codice);
        QFETCH(int, manuale);
        QFETCH(QString, manAut);
        QFETCH(int, spunta);
        QFETCH(QString, scartare);
        w = apri();
        w->txt(50)->setText(codice);
        w->txt(210)->setText(codice);
        w->AggNonText();
        const QList<QRadioButton *> tipoIns = w->Opzioni(QStringLiteral("OptTipoIns"));
        QCOMPARE(tipoIns.at(0)->isChecked(), manuale == 0);
        QCOMPARE(tipoIns.at(1)->isChecked(), manuale == 1);
        QCOMPARE(w->txt(50)->text(), manAut);
        QCOMPARE(int(w->Check(210)->checkState()), spunta);
        QCOMPARE(w->txt(210)->text(), scartare);
    }

    // A stored document whose flags another program wrote in its own way:
    // each box shows the flag as the yearly file reads it (a document that
    // box "NON estrarre" leaves cleared is one the file takes, an operation
    // whose button is chosen is one the file takes for it), and saving a
    // change of another field leaves the flag as stored and the document in
    // or out of the file as before.
    void flagMemorizzati_data()
    {
        QTest::addColumn<QVariant>("flag");
        for (const char *v : {"N", "n", "S", "s", "N ", "S ", " N", "X", "2", ""})
            QTest::newRow(v) << QVariant(QString::fromLatin1(v));
    }
    void flagMemorizzati()
    {
        QFETCH(QVariant, flag);
        documento(2024, 1);
        riga(2024, 1, 1);
        // The operation "R" beside "S", "I" beside "N", in the same spelling.
        const QVariant operazione(
            flag.toString().replace(u'S', u'R').replace(u's', u'r').replace(u'N', u'I').replace(u'n', u'i'));
        try {
            esegui(QStringLiteral("UPDATE VitralTest SET Scartare = ?, FlagOper = ?"), {flag, operazione});
        } catch (const ErroreVb &) {
            QVERIFY(VITRAL_PG);
            QSKIP("PostgreSQL non tiene due caratteri in una colonna di uno");
        }
        const auto memorizzati = [] {
            return colonna(QStringLiteral("Scartare"), 2024, 1) + u'|' + colonna(QStringLiteral("FlagOper"), 2024, 1);
        };
        const QString prima = memorizzati();
        // The documents the yearly file takes, for each kind of operation.
        const auto nelFile = [] {
            QList<bool> preso;
            for (int i = 0; i < 4; ++i) {
                ParametriExport p;
                p.tipiOperazione = {i == 0, i == 1, i == 2, i == 3};
                const IstruzioneSql s = PrepSql(p, ValoriExport{2024, {}, {}, {}}, db().dialetto(gsConnDb));
                preso << (conta(QStringLiteral("SELECT COUNT(*) AS n FROM (") + s.sql + QStringLiteral(") x"), s.valori) > 0);
            }
            return preso;
        };
        const QList<bool> presoPrima = nelFile();
        w = apri();
        mostra(2024, 1);
        QCOMPARE(stato(), 1);
        const QList<QRadioButton *> operazioni = w->Opzioni(QStringLiteral("OptTipoOperaz"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(operazioni.at(i)->isChecked() && w->Check(210)->checkState() == Qt::Unchecked, presoPrima.at(i));
        // A grey box is a choice the operator must make before saving.
        const bool scelto = w->Check(210)->checkState() != Qt::PartiallyChecked;
        digita(60, QStringLiteral("IT999"));
        w->ButtonComando(QStringLiteral("Salva"));
        QCOMPARE(colonna(QStringLiteral("pIva"), 2024, 1), scelto ? QStringLiteral("IT999") : QString());
        QCOMPARE(dialoghi().size(), scelto ? 0 : 1);
        if (!scelto)
            QVERIFY2(dialoghi().constFirst().startsWith(QStringLiteral("Campo obbligatorio: ")),
                     qPrintable(dialoghi().constFirst()));
        QCOMPARE(memorizzati(), prima);
        QCOMPARE(nelFile(), presoPrima);
    }

    // The operator's choices write the codes; Delete or the right button
    // empties a choice while searching, and changes nothing on a document.
    void scelte()
    {
        documento(2024, 1);
        w = apri();
        w->Opzioni(QStringLiteral("OptTipoOperaz")).at(2)->click();
        QCOMPARE(w->txt(120)->text(), QStringLiteral("R"));
        w->Check(110)->click();
        QCOMPARE(w->txt(110)->text(), QStringLiteral("S"));
        w->Check(110)->click();
        QCOMPARE(w->txt(110)->text(), QStringLiteral("N"));
        QTest::mouseClick(w->Check(110), Qt::RightButton);
        QCOMPARE(w->Check(110)->checkState(), Qt::PartiallyChecked);
        QCOMPARE(w->txt(110)->text(), QString());
        QVERIFY(Fuoco(w->Opzioni(QStringLiteral("OptTipoOperaz")).at(2)));
        QTest::keyClick(w->Opzioni(QStringLiteral("OptTipoOperaz")).at(2), Qt::Key_Delete);
        QCOMPARE(w->txt(120)->text(), QString());
        QVERIFY(!w->Opzioni(QStringLiteral("OptTipoOperaz")).at(2)->isChecked());

        mostra(2024, 1);
        QCOMPARE(stato(), 1);
        QCOMPARE(w->txt(110)->text(), QStringLiteral("N"));
        QTest::mouseClick(w->Check(110), Qt::RightButton);
        QVERIFY(Fuoco(w->Check(110)));
        QTest::keyClick(w->Check(110), Qt::Key_Delete);
        QTest::mouseClick(w->Opzioni(QStringLiteral("OptTipoOperaz")).at(0), Qt::RightButton);
        QCOMPARE(w->Check(110)->checkState(), Qt::Unchecked);
        QCOMPARE(w->txt(110)->text(), QStringLiteral("N"));
        QCOMPARE(w->txt(120)->text(), QStringLiteral("I"));
        QCOMPARE(w->ogComPag->CampiCambiati(), QString());
    }

    // First and last document of the year typed; without a year the focus
    // goes to it and nothing else happens.
    void comAnno_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("chiave");
        QTest::newRow("primo del 2024") << "2024" << 0 << "2024/1";
        QTest::newRow("ultimo del 2024") << "2024" << 1 << "2024/7";
        QTest::newRow("ultimo del 2023") << "2023" << 1 << "2023/2";
        QTest::newRow("anno vuoto") << "" << 1 << "/";
    }
    void comAnno()
    {
        QFETCH(QString, anno);
        QFETCH(int, indice);
        QFETCH(QString, chiave);
        for (const auto &[a, n] : {std::pair{2023, 1}, {2023, 2}, {2024, 1}, {2024, 5}, {2024, 7}, {2025, 1}})
            documento(a, n);
        w = apri();
        w->txt(20)->setText(anno);
        w->ComAnno[indice]->click();
        QCOMPARE(this->chiave(), chiave);
        QCOMPARE(stato(), anno.isEmpty() ? 0 : 1);
        if (anno.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget(), w->txt(20));
        QCOMPARE(w->ogComPag->ocCampi(QStringLiteral("Anno")).oiKeyFisso, 0);
    }

    // "Dettaglio" by state: nothing without a document; a stored, unchanged
    // document opens its lines at once; a changed one is saved first; a new
    // one is saved and opens them exactly once. The header waits disabled.
    void dettaglioApre_data()
    {
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<bool>("apre");
        QTest::addColumn<long>("documenti");
        QTest::addColumn<QString>("pIva"); // of 2024/1 afterwards
        QTest::newRow("stato 0") << "vuota" << false << 1L << "";
        QTest::newRow("stato 1 invariato") << "invariata" << true << 1L << "";
        QTest::newRow("stato 1 cambiato") << "cambiata" << true << 1L << "IT7";
        QTest::newRow("stato 2") << "nuova" << true << 2L << "";
    }
    void dettaglioApre()
    {
        QFETCH(QString, pagina);
        QFETCH(bool, apre);
        QFETCH(long, documenti);
        QFETCH(QString, pIva);
        documento(2024, 1);
        w = apri();
        if (pagina != QLatin1String("vuota") && pagina != QLatin1String("nuova"))
            mostra(2024, 1);
        if (pagina == QLatin1String("cambiata"))
            w->txt(60)->setText(QStringLiteral("IT7"));
        if (pagina == QLatin1String("nuova")) {
            nuovo(QStringLiteral("2024"));
            compila();
        }
        w->ButtonComando(QStringLiteral("Dettaglio"));
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(finestreRighe().size(), apre ? 1 : 0);
        QCOMPARE(w->isEnabled(), !apre);
        QCOMPARE(w->oiInDett, apre ? 1 : -1);
        QCOMPARE(testate(), documenti);
        QCOMPARE(colonna(QStringLiteral("pIva"), 2024, 1), pIva);
        if (!apre)
            return;
        frmTSGesDett *righe = w->ofrmDettaglio;
        QTRY_VERIFY(!righe->timLinPag->isActive());
        QCOMPARE(righe->txt(200)->text() + u'/' + righe->txt(210)->text(), chiave());
        QCOMPARE(righe->lab(220)->text(), w->lab(30)->text());
        // A document without lines goes straight on to its first line.
        QCOMPARE(righe->ogLinPag->oiFlagOpe(), 2);
        chiudiRighe();
        QVERIFY(w->isEnabled());
        QCOMPARE(w->oiInDett, -1);
    }

    // Another workstation puts another document under the number shown
    // (an extraction run again) while its lines are open: a new line is
    // refused, not given to the other document, and so are the totals the
    // header brings up to date as the lines close.
    void altroDocumentoSottoIlNumero()
    {
        documento(2024, 1);
        rigaDi(2024, 1, 1, QStringLiteral("FC"), QStringLiteral("4"));
        w = apri();
        mostra(2024, 1);
        w->ButtonComando(QStringLiteral("Dettaglio"));
        QPointer<frmTSGesDett> righe = w->ofrmDettaglio;
        QVERIFY(righe);
        QTRY_VERIFY(!righe->timLinPag->isActive());
        EseguiAltrove(m_nomeDb, {QStringLiteral("DELETE FROM VitralDett"), QStringLiteral("DELETE FROM VitralTest"),
                                 QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, "
                                                "NumDoc, DataDoc, TotRighe) VALUES (2024, 1, '1', '10', '0002', 'VE', 555, "
                                                "'2024-03-01', 9)"),
                                 QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES "
                                                "(2024, 1, 1, 'SP', 9)")});
        righe->ButtonComando(QStringLiteral("Nuovo"));
        QComboBox *tipo = righe->cob20;
        for (int i = 0; i < tipo->count(); ++i)
            if (tipo->itemText(i).startsWith(QStringLiteral("SP -> ")))
                tipo->setCurrentIndex(i);
        righe->txt(40)->setText(QStringLiteral("12,5"));
        righe->ButtonComando(QStringLiteral("Salva"));
        QCOMPARE(dialoghi().size(), 1);
        QVERIFY2(dialoghi().constFirst().startsWith(QStringLiteral("Errore(3021): Il documento 2024/1 non esiste più")),
                 qPrintable(dialoghi().constFirst()));
        // The line typed is dropped as the lines window goes.
        RegistroDialoghi::istanza().accoda(1);
        righe->ButtonComando(QStringLiteral("EsciNoSalva"));
        QTRY_VERIFY(!w->ofrmDettaglio);
        QCOMPARE(dialoghi().size(), 3);
        QCOMPARE(dialoghi().at(1), QStringLiteral("Confermi Uscita SENZA SALVATAGGIO dei Dettagli"));
        QVERIFY2(dialoghi().constLast().startsWith(QStringLiteral("Errore(3197)")), qPrintable(dialoghi().constLast()));
        QCOMPARE(righeDi(2024, 1), 1L);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE ContoCli = '0002' AND TotRighe = 9")), 1L);
        QCOMPARE(db().LivelloTransazione(gsConnDb), 0);
    }

    // A double click on the grid opens the lines on that line.
    void doppioClick()
    {
        documento(2024, 1);
        for (int r = 1; r <= 3; ++r)
            rigaDi(2024, 1, r, QStringLiteral("FC"), QStringLiteral("1"));
        w = apri();
        mostra(2024, 1);
        QCOMPARE(w->DatDett->rowCount(), 3);
        const QModelIndex terza = w->DatDett->index(2, 0);
        w->dbgDett->setCurrentIndex(terza);
        emit w->dbgDett->doubleClicked(terza);
        QVERIFY(w->ofrmDettaglio);
        QTRY_VERIFY(!w->ofrmDettaglio->timLinPag->isActive());
        QCOMPARE(w->ofrmDettaglio->txtRiga->text(), QStringLiteral("3 / 3"));
        chiudiRighe();
        QCOMPARE(w->olPosDett, -1LL);
    }

    // Closing the lines brings TotRighe and RigheNonDef up to date from
    // them and saves the header only when they changed.
    void totali_data()
    {
        QTest::addColumn<QList<int>>("cancellate"); // grid rows deleted in the lines window
        QTest::addColumn<QString>("totRighe");
        QTest::addColumn<QString>("righeNonDef");
        QTest::addColumn<bool>("salvata");
        QTest::newRow("nulla cambiato") << QList<int>{} << "17,50" << "2" << false;
        QTest::newRow("righe ND cancellate") << QList<int>{1, 2} << "10,00" << "" << true;
        QTest::newRow("una riga ND cancellata") << QList<int>{2} << "15,00" << "1" << true;
        QTest::newRow("tutte cancellate") << QList<int>{0, 1, 2} << "0,00" << "" << true;
    }
    void totali()
    {
        QFETCH(QList<int>, cancellate);
        QFETCH(QString, totRighe);
        QFETCH(QString, righeNonDef);
        QFETCH(bool, salvata);
        documento(2024, 1);
        esegui(QStringLiteral("UPDATE VitralTest SET TotRighe = 17.5, RigheNonDef = 2"));
        rigaDi(2024, 1, 1, QStringLiteral("FC"), QStringLiteral("10"));
        rigaDi(2024, 1, 2, QStringLiteral("ND"), QStringLiteral("5"));
        rigaDi(2024, 1, 3, QStringLiteral("nd"), QStringLiteral("2.5"));
        w = apri();
        mostra(2024, 1);
        w->ButtonComando(QStringLiteral("Dettaglio"));
        frmTSGesDett *righe = w->ofrmDettaglio;
        QVERIFY(righe);
        QTRY_VERIFY(!righe->timLinPag->isActive());
        if (!cancellate.isEmpty()) {
            QItemSelectionModel *sel = righe->dbgRiga->selectionModel();
            sel->setCurrentIndex(righe->DatRiga->index(cancellate.constFirst(), 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            for (int r : cancellate)
                sel->select(righe->DatRiga->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            RegistroDialoghi::istanza().accoda(1);
            righe->ButtonComando(QStringLiteral("Cancella"));
            RegistroDialoghi::istanza().azzera();
        }
        // A save would be refused, and say so.
        if (!salvata)
            blocca(QStringLiteral("UPDATE"), QStringLiteral("VitralTest"), false);
        chiudiRighe();
        sblocca();
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(w->txt(140)->text(), totRighe);
        QCOMPARE(w->txt(180)->text(), righeNonDef);
        QCOMPARE(Decimale::daTesto(colonna(QStringLiteral("TotRighe"), 2024, 1)),
                 Decimale::daTesto(QString(totRighe).replace(u',', u'.')));
        QCOMPARE(colonna(QStringLiteral("RigheNonDef"), 2024, 1), salvata ? righeNonDef : QStringLiteral("2"));
        QCOMPARE(w->DatDett->rowCount(), 3 - cancellate.size());
        QCOMPARE(stato(), 1);
        QVERIFY(w->isEnabled());
    }

    // Sequences of edits through the header and lines windows: after each,
    // the header stores the sum and the undefined count of the lines stored,
    // and the lines hold what the operator left.
    void sequenze_data()
    {
        QTest::addColumn<QStringList>("passi");
        QTest::addColumn<QString>("righeAttese"); // "number:type:amount" of 2024/1
        QTest::addColumn<QString>("totRighe");
        QTest::addColumn<QString>("nonDef");
        QTest::newRow("cambiata poi cancellata")
            << QStringList{"dettaglio", "importo 0 12", "cancella 0", "chiudi"} << "2:ND:5.00 3:SP:2.50" << "7.50" << "1";
        QTest::newRow("cambiata senza salvare poi cancellata")
            << QStringList{"dettaglio", "importo 0 12 tieni", "cancella 0", "chiudi"} << "2:ND:5.00 3:SP:2.50" << "7.50" << "1";
        QTest::newRow("cambiata senza salvare, cancellata un'altra")
            << QStringList{"dettaglio", "importo 0 12 tieni", "cancella 1", "chiudi"} << "1:FC:12.00 3:SP:2.50" << "14.50" << "0";
        QTest::newRow("tre aggiunte, cancellata quella in mezzo")
            << QStringList{"dettaglio", "nuova SP 1", "nuova SP 2", "nuova SP 3", "cancella 4", "chiudi"}
            << "1:FC:10.00 2:ND:5.00 3:SP:2.50 4:SP:1.00 6:SP:3.00" << "21.50" << "1";
        QTest::newRow("cambiata due volte poi annullata")
            << QStringList{"dettaglio", "importo 0 12", "importo 1 7", "importo 0 14 annulla", "chiudi"}
            << "1:FC:12.00 2:ND:7.00 3:SP:2.50" << "21.50" << "1";
        QTest::newRow("testata cambiata non salvata")
            << QStringList{"testo 60 IT5", "dettaglio", "importo 2 4", "chiudi"}
            << "1:FC:10.00 2:ND:5.00 3:SP:4.00" << "19.00" << "1";
        QTest::newRow("testata: cliente e documento cambiati")
            << QStringList{"testo 30 1-10-0002", "testo 80 77", "testo 90 05/03/2024", "dettaglio", "importo 2 4", "nuova SP 1", "chiudi"}
            << "1:FC:10.00 2:ND:5.00 3:SP:4.00 4:SP:1.00" << "20.00" << "1";
        QTest::newRow("testata: fonte cambiata")
            << QStringList{"testo 220 2024", "testo 230 3", "dettaglio", "importo 2 4", "nuova SP 1", "chiudi"}
            << "1:FC:10.00 2:ND:5.00 3:SP:4.00 4:SP:1.00" << "20.00" << "1";
        QTest::newRow("testata: non estrarre")
            << QStringList{"spunta 210", "dettaglio", "importo 2 4", "chiudi", "spunta 210", "dettaglio", "cancella 0", "chiudi"}
            << "2:ND:5.00 3:SP:4.00" << "9.00" << "1";
        QTest::newRow("tutte cancellate")
            << QStringList{"dettaglio", "cancella 0,1,2", "chiudi"} << "" << "0.00" << "0";
        QTest::newRow("tutte cancellate una a una")
            << QStringList{"dettaglio", "cancella 0", "cancella 0", "cancella 0", "chiudi"} << "" << "0.00" << "0";
        QTest::newRow("importi negativi e zero")
            << QStringList{"dettaglio", "importo 0 -10", "importo 1 0", "nuova SP -0,01", "chiudi"}
            << "1:FC:-10.00 2:ND:0.00 3:SP:2.50 4:SP:-0.01" << "-7.51" << "1";
        QTest::newRow("tipo cambiato da ND")
            << QStringList{"dettaglio", "tipo 1 SP", "chiudi"} << "1:FC:10.00 2:SP:5.00 3:SP:2.50" << "17.50" << "0";
        QTest::newRow("tipo cambiato in ND")
            << QStringList{"dettaglio", "tipo 0 ND", "chiudi"} << "1:ND:10.00 2:ND:5.00 3:SP:2.50" << "17.50" << "2";
        QTest::newRow("due volte le righe")
            << QStringList{"dettaglio", "cancella 0", "chiudi", "dettaglio", "importo 0 1", "chiudi"}
            << "2:ND:1.00 3:SP:2.50" << "3.50" << "1";
        QTest::newRow("inserita con F10")
            << QStringList{"dettaglio", "f10 0 SP 4", "chiudi"} << "1:FC:10.00 2:SP:4.00 3:ND:5.00 4:SP:2.50" << "21.50" << "1";
        QTest::newRow("inserita con F10, cancellata, inserita ancora")
            << QStringList{"dettaglio", "f10 0 SP 4", "cancella 1", "f10 0 AD 3", "chiudi"}
            << "1:FC:10.00 2:AD:3.00 4:ND:5.00 5:SP:2.50" << "20.50" << "1";
        QTest::newRow("inserita con F10 dopo l'ultima aggiunta")
            << QStringList{"dettaglio", "nuova SP 1", "f10 3 AD 2", "chiudi"}
            << "1:FC:10.00 2:ND:5.00 3:SP:2.50 4:SP:1.00 5:AD:2.00" << "20.50" << "1";
        QTest::newRow("uscita senza salvare")
            << QStringList{"dettaglio", "importo 0 11", "importo 1 99 esci"} << "1:FC:11.00 2:ND:5.00 3:SP:2.50" << "18.50" << "1";
        QTest::newRow("uscita senza salvare una nuova")
            << QStringList{"dettaglio", "nuova SP 5 esci"} << "1:FC:10.00 2:ND:5.00 3:SP:2.50" << "17.50" << "1";
        QTest::newRow("due documenti")
            << QStringList{"dettaglio", "importo 0 1", "chiudi", "mostra 2", "dettaglio", "importo 0 100", "chiudi", "mostra 1"}
            << "1:FC:1.00 2:ND:5.00 3:SP:2.50" << "8.50" << "1";
        QTest::newRow("documento nuovo")
            << QStringList{"nuovo", "dettaglio", "nuova SP 3", "nuova ND 4", "cancella 0", "chiudi"}
            << "2:ND:4.00" << "4.00" << "1";
        QTest::newRow("documento nuovo, numero preso altrove")
            << QStringList{"nuovo", "altrove 3", "dettaglio", "nuova SP 3", "chiudi"}
            << "1:SP:3.00" << "3.00" << "0";
        QTest::newRow("frazione di centesimo, totale scritto altrove")
            << QStringList{"sql UPDATE VitralDett SET Importo = 0.0025 WHERE RigDet = 3", "dettaglio", "chiudi",
                           "sql UPDATE VitralTest SET TotRighe = 99 WHERE NumRif = 1", "dettaglio", "chiudi"}
            << "1:FC:10.00 2:ND:5.00 3:SP:0.0025" << "15.0025" << "1";
        QTest::newRow("mezzo centesimo")
            << QStringList{"sql UPDATE VitralDett SET Importo = 0.0025 WHERE RigDet = 3", "dettaglio", "importo 0 1", "chiudi"}
            << "1:FC:1.00 2:ND:5.00 3:SP:0.0025" << "6.00" << "1";
    }
    void sequenze()
    {
        QFETCH(QStringList, passi);
        QFETCH(QString, righeAttese);
        QFETCH(QString, totRighe);
        QFETCH(QString, nonDef);
        for (long n : {1L, 2L}) {
            documento(2024, n);
            rigaDi(2024, n, 1, QStringLiteral("FC"), QStringLiteral("10"));
            rigaDi(2024, n, 2, QStringLiteral("ND"), QStringLiteral("5"));
            rigaDi(2024, n, 3, QStringLiteral("SP"), QStringLiteral("2.5"));
            esegui(QStringLiteral("UPDATE VitralTest SET TotRighe = 17.5, RigheNonDef = 1 WHERE NumRif = ?"), {qlonglong(n)});
        }
        w = apri();
        mostra(2024, 1);
        long documentoVisto = 1;
        for (const QString &passo : passi) {
            const QStringList p = passo.split(u' ');
            const QString &k = p.constFirst();
            if (k == u"dettaglio") {
                w->ButtonComando(QStringLiteral("Dettaglio"));
                QVERIFY2(w->ofrmDettaglio, qPrintable(dialoghi().join(u'\n')));
                QTRY_VERIFY(!w->ofrmDettaglio->timLinPag->isActive());
            } else if (k == u"chiudi") {
                chiudiRighe();
            } else if (k == u"nuovo") {
                nuovo(QStringLiteral("2024"));
                compila();
                documentoVisto = 3;
            } else if (k == u"mostra") {
                if (stato() != 0)
                    w->ButtonComando(QStringLiteral("Ricerca"));
                mostra(2024, p.at(1).toLong());
            } else if (k == u"altrove") {
                EseguiAltrove(m_nomeDb, {QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, "
                                                        "PreDoc, NumDoc, DataDoc) VALUES (2024, %1, '1', '10', '0001', 'VE', "
                                                        "9, '2024-03-01')").arg(p.at(1))});
                documentoVisto = p.at(1).toLong() + 1;
            } else if (k == u"spunta") {
                w->Check(p.at(1).toInt())->click();
            } else if (k == u"testo") {
                digita(p.at(1).toInt(), p.at(2));
            } else if (k == u"sql") {
                esegui(passo.mid(4));
            } else {
                passoRighe(p);
            }
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(!w->ofrmDettaglio);
        QCOMPARE(righeConImporti(documentoVisto), righeAttese);
        QCOMPARE(Decimale::daTesto(colonna(QStringLiteral("TotRighe"), 2024, documentoVisto)), Decimale::daTesto(totRighe));
        QCOMPARE(colonna(QStringLiteral("RigheNonDef"), 2024, documentoVisto).toLong(), nonDef.toLong());
        QCOMPARE(colonna(QStringLiteral("pIva"), 2024, 1), passi.contains(QStringLiteral("testo 60 IT5")) ? "IT5" : "");
        // The other document keeps its own.
        QCOMPARE(Decimale::daTesto(colonna(QStringLiteral("TotRighe"), 2024, 2)),
                 Decimale::daTesto(passi.contains(QStringLiteral("mostra 2")) ? "107.5" : "17.5"));
    }

    // Another workstation added lines to the document shown and saved its
    // totals meanwhile (or left totals of its own): back from the lines,
    // the header stores the totals of every line now stored, without a
    // refusal, whatever the other wrote there.
    void totaliScrittiAltrove_data()
    {
        QTest::addColumn<QStringList>("altrove");  // once the document is shown
        QTest::addColumn<QStringList>("qui");      // while its lines window is open
        QTest::addColumn<QString>("totRighe");
        QTest::addColumn<QString>("righeNonDef");
        const QString dove = QStringLiteral(" WHERE Anno = 2024 AND NumRif = 1");
        const QString rigaND = QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) "
                                              "VALUES (2024, 1, 2, 'ND', 5)");
        const QString rigaQui = QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) "
                                               "VALUES (2024, 1, 3, 'SP', 2.5)");
        QTest::newRow("riga aggiunta altrove, totali salvati")
            << QStringList{rigaND, QStringLiteral("UPDATE VitralTest SET TotRighe = 15, RigheNonDef = 1") + dove}
            << QStringList{} << "15,00" << "1";
        QTest::newRow("riga aggiunta altrove e qui")
            << QStringList{rigaND, QStringLiteral("UPDATE VitralTest SET TotRighe = 15, RigheNonDef = 1") + dove}
            << QStringList{rigaQui} << "17,50" << "1";
        QTest::newRow("riga aggiunta altrove, cancellata qui")
            << QStringList{rigaND, QStringLiteral("UPDATE VitralTest SET TotRighe = 15, RigheNonDef = 1") + dove}
            << QStringList{QStringLiteral("DELETE FROM VitralDett") + dove + QStringLiteral(" AND RigDet = 2")}
            << "10,00" << "";
        QTest::newRow("totali errati scritti altrove")
            << QStringList{QStringLiteral("UPDATE VitralTest SET TotRighe = 99, RigheNonDef = 4") + dove}
            << QStringList{} << "10,00" << "";
    }
    void totaliScrittiAltrove()
    {
        QFETCH(QStringList, altrove);
        QFETCH(QStringList, qui);
        QFETCH(QString, totRighe);
        QFETCH(QString, righeNonDef);
        documento(2024, 1);
        rigaDi(2024, 1, 1, QStringLiteral("FC"), QStringLiteral("10"));
        esegui(QStringLiteral("UPDATE VitralTest SET TotRighe = 10, RigheNonDef = 0"));
        w = apri();
        mostra(2024, 1);
        for (const QString &sql : altrove)
            esegui(sql);
        w->ButtonComando(QStringLiteral("Dettaglio"));
        QVERIFY(w->ofrmDettaglio);
        QTRY_VERIFY(!w->ofrmDettaglio->timLinPag->isActive());
        for (const QString &sql : qui)
            esegui(sql);
        chiudiRighe();
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(w->txt(140)->text(), totRighe);
        QCOMPARE(w->txt(180)->text(), righeNonDef);
        QCOMPARE(Decimale::daTesto(colonna(QStringLiteral("TotRighe"), 2024, 1)),
                 Decimale::daTesto(QString(totRighe).replace(u',', u'.')));
        QCOMPARE(colonna(QStringLiteral("RigheNonDef"), 2024, 1).toLong(), righeNonDef.toLong());
        QCOMPARE(stato(), 1);
        QVERIFY(!pulsante(QStringLiteral("Salva"))->isEnabled());
    }

    // The header window closed (by the menu program or its own close)
    // while its lines window is open: the lines window goes first, saving
    // the line typed, and the header stores the totals of the lines; a line
    // that cannot be saved keeps both windows, with the reason.
    void chiusuraConRigheAperte_data()
    {
        QTest::addColumn<bool>("dalMenu");
        QTest::addColumn<QString>("importo"); // of a new line typed, not saved; empty: none
        QTest::addColumn<QString>("totRighe");
        QTest::newRow("dal programma menu") << true << "" << "15";
        QTest::newRow("dalla finestra") << false << "" << "15";
        QTest::newRow("riga nuova da salvare") << true << "2,5" << "17.5";
        QTest::newRow("riga nuova sbagliata") << true << "x" << "17.5";
    }
    void chiusuraConRigheAperte()
    {
        QFETCH(bool, dalMenu);
        QFETCH(QString, importo);
        QFETCH(QString, totRighe);
        documento(2024, 1);
        rigaDi(2024, 1, 1, QStringLiteral("FC"), QStringLiteral("10"));
        esegui(QStringLiteral("UPDATE VitralTest SET TotRighe = 10, RigheNonDef = 0"));
        w = apri();
        mostra(2024, 1);
        w->ButtonComando(QStringLiteral("Dettaglio"));
        QPointer<frmTSGesDett> righe = w->ofrmDettaglio;
        QVERIFY(righe);
        QTRY_VERIFY(!righe->timLinPag->isActive());
        // A line the lines window saved.
        rigaDi(2024, 1, 2, QStringLiteral("ND"), QStringLiteral("5"));
        const auto digitaImporto = [&righe](const QString &testo) {
            QVERIFY(Fuoco(righe->txt(40)));
            righe->txt(40)->setText(testo);
            QVERIFY(Fuoco(righe->dbgRiga));
        };
        if (!importo.isEmpty()) {
            righe->ButtonComando(QStringLiteral("Nuovo"));
            for (int i = 0; i < righe->cob20->count(); ++i)
                if (righe->cob20->itemText(i).startsWith(QStringLiteral("SP -> ")))
                    righe->cob20->setCurrentIndex(i);
            digitaImporto(importo);
        }
        const auto chiudi = [&] {
            if (dalMenu)
                w->ChiudiFrm();
            else
                w->close();
        };
        chiudi();
        if (importo == QLatin1String("x")) {
            QCOMPARE(dialoghi(), QStringList{"Campo numerico: valore non valido (Importo)"});
            QVERIFY(righe && righe->isVisible());
            QVERIFY(w && w->isVisible());
            RegistroDialoghi::istanza().azzera();
            digitaImporto(QStringLiteral("2,5"));
            chiudi();
        }
        QTRY_VERIFY(!righe);
        QTRY_VERIFY(!w);
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        QCOMPARE(Decimale::daTesto(colonna(QStringLiteral("TotRighe"), 2024, 1)), Decimale::daTesto(totRighe));
        QCOMPARE(colonna(QStringLiteral("RigheNonDef"), 2024, 1), QStringLiteral("1"));
    }

    // Lines whose amounts make no total (a 'NaN' PostgreSQL keeps, a sum
    // beyond an amount): back from the lines, the header says which document
    // and why, and keeps its stored total.
    void totaleNonCalcolabile_data()
    {
        QTest::addColumn<bool>("soloPg");
        QTest::addColumn<QString>("importo");
        QTest::addColumn<int>("righe");
        QTest::addColumn<QString>("errore");
        QTest::newRow("somma oltre il massimo") << false << "99999999999999" << 11 << "Errore(6): ";
        QTest::newRow("somma oltre il totale della testata") << false << "99999999999999" << 2 << "Errore(6): ";
        QTest::newRow("importo che non e' un numero") << true << "NaN" << 2 << "Errore(13): ";
    }
    void totaleNonCalcolabile()
    {
        QFETCH(bool, soloPg);
        QFETCH(QString, importo);
        QFETCH(int, righe);
        QFETCH(QString, errore);
        if (soloPg && !VITRAL_PG)
            QSKIP("SQLite somma come zero un testo nella colonna dell'importo");
        documento(2024, 1);
        esegui(QStringLiteral("UPDATE VitralTest SET TotRighe = 7"));
        for (int r = 1; r <= righe; ++r)
            rigaDi(2024, 1, r, QStringLiteral("FC"), importo);
        w = apri();
        mostra(2024, 1);
        w->ButtonComando(QStringLiteral("Dettaglio"));
        QVERIFY(w->ofrmDettaglio);
        QTRY_VERIFY(!w->ofrmDettaglio->timLinPag->isActive());
        RegistroDialoghi::istanza().azzera();
        chiudiRighe();
        QCOMPARE(dialoghi().size(), 1);
        QVERIFY2(dialoghi().first().startsWith(errore + QStringLiteral("Totale delle righe del documento 2024/1 non "
                                                                       "calcolabile")),
                 qPrintable(dialoghi().first()));
        QCOMPARE(Decimale::daTesto(colonna(QStringLiteral("TotRighe"), 2024, 1)), Decimale(7));
        QCOMPARE(stato(), 1);
        QVERIFY(w->isEnabled());
    }

    // The header comes back whatever way the lines window goes: a lines
    // window that does not load, or an error as it closes.
    void ritornoDopoErrore_data()
    {
        QTest::addColumn<bool>("inChiusura");
        QTest::newRow("caricamento") << false;
        QTest::newRow("chiusura") << true;
    }
    void ritornoDopoErrore()
    {
        QFETCH(bool, inChiusura);
        documento(2024, 1);
        esegui(QStringLiteral("UPDATE VitralTest SET TotRighe = 1"));
        rigaDi(2024, 1, 1, QStringLiteral("FC"), QStringLiteral("1"));
        w = apri();
        mostra(2024, 1);
        const auto rinomina = [](const QString &da, const QString &a) {
            esegui(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(da, a));
        };
        if (!inChiusura)
            rinomina(QStringLiteral("Spese"), QStringLiteral("SpeseAltrove"));
        w->ButtonComando(QStringLiteral("Dettaglio"));
        if (inChiusura) {
            QVERIFY(!w->isEnabled());
            rinomina(QStringLiteral("Spese"), QStringLiteral("SpeseAltrove"));
            w->ofrmDettaglio->close();
        }
        rinomina(QStringLiteral("SpeseAltrove"), QStringLiteral("Spese"));
        QTRY_VERIFY(finestreRighe().isEmpty());
        QVERIFY2(dialoghi().size() == 1, qPrintable(dialoghi().join(u'\n')));
        QVERIFY2(dialoghi().first().startsWith(QStringLiteral("Errore(3146)")), qPrintable(dialoghi().first()));
        QVERIFY(w->isEnabled());
        QCOMPARE(w->oiInDett, -1);
        QCOMPARE(stato(), 1);
    }

    // Lines that can no longer be read (their table renamed by another
    // workstation): a line's deletion says why once, and so does the
    // header when the lines window goes back to it; no line is lost.
    void righeIlleggibili_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::newRow("cancellazione di una riga") << "Cancella";
        QTest::newRow("ritorno alla testata") << "Chiudi";
    }
    void righeIlleggibili()
    {
        QFETCH(QString, passo);
        documento(2024, 1);
        riga(2024, 1, 1);
        riga(2024, 1, 2);
        w = apri();
        mostra(2024, 1);
        w->ButtonComando(QStringLiteral("Dettaglio"));
        QVERIFY(w->ofrmDettaglio);
        QTRY_VERIFY(!w->ofrmDettaglio->timLinPag->isActive());
        RegistroDialoghi::istanza().azzera();
        const QString via = QStringLiteral("ALTER TABLE VitralDett RENAME TO VitralDettVia");
        const QString torna = QStringLiteral("ALTER TABLE VitralDettVia RENAME TO VitralDett");
        EseguiAltrove(m_nomeDb, {via});
        auto ripristina = qScopeGuard([&] { EseguiAltrove(m_nomeDb, {torna}); });
        if (passo == QLatin1String("Cancella")) {
            RegistroDialoghi::istanza().accoda(1);
            w->ofrmDettaglio->ButtonComando(QStringLiteral("Cancella"));
            QVERIFY(w->ofrmDettaglio);
            QCOMPARE(dialoghi().size(), 2);
            QCOMPARE(dialoghi().constFirst(), QStringLiteral("Confermi la cancellazione della riga?"));
        } else {
            chiudiRighe();
            QCOMPARE(dialoghi().size(), 1);
            QCOMPARE(stato(), 1);
            QVERIFY(w->isEnabled());
        }
        QVERIFY2(dialoghi().constLast().contains(QStringLiteral("Nel database manca la tabella 'VitralDett'"),
                                                 Qt::CaseInsensitive),
                 qPrintable(dialoghi().constLast()));
        ripristina.dismiss();
        EseguiAltrove(m_nomeDb, {torna});
        QCOMPARE(righeDi(2024, 1), 2L);
    }

    // The grid of the lines, with what each shows of its source, in both
    // source modes, under the window's captions; an article code in other
    // letters than the article's finds its description.
    void grigliaRighe_data()
    {
        QTest::addColumn<QString>("estrDaCoge");
        QTest::addColumn<QStringList>("didascalie");
        QTest::addColumn<QStringList>("righe"); // the cells but the amount, "|" between them
        QTest::newRow("fatture") << "N"
                                 << QStringList{"Articolo", "Descrizione", "Spesa", "Descrizione", "TipoSpesa", "Flag",
                                                "Importo"}
                                 << QStringList{"PARA|Paracetamolo 500 mg|||FC|", "||||AA|", "|||Bolli|AA|",
                                                "para|Paracetamolo 500 mg|||AA|"};
        QTest::newRow("prima nota") << "S" << QStringList{"Conto", "Descrizione", "TipoSpesa", "Flag", "Importo"}
                                    << QStringList{"1-10-0002|Bianchi Anna|FC|", "||AA|", "||AA|", "||AA|"};
    }
    void grigliaRighe()
    {
        QFETCH(QString, estrDaCoge);
        QFETCH(QStringList, didascalie);
        QFETCH(QStringList, righe);
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), estrDaCoge);
        documento(2024, 1, QStringLiteral("0001"), 2024, 1);
        rigaDi(2024, 1, 1, QStringLiteral("FC"), QStringLiteral("10"), 1);
        rigaDi(2024, 1, 2, QStringLiteral("AA"), QStringLiteral("2"), 5);
        rigaDi(2024, 1, 3, QStringLiteral("AA"), QStringLiteral("2"), 0, -1);
        rigaDi(2024, 1, 4, QStringLiteral("AA"), QStringLiteral("2"), 2);
        w = apri();
        mostra(2024, 1);
        ControlloDati *d = w->DatDett;
        QStringList viste;
        for (int c = 0; c < d->columnCount(); ++c)
            viste << d->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(viste, didascalie);
        viste.clear();
        const int importo = d->Colonna(QStringLiteral("Importo"));
        for (int r = 0; r < d->rowCount(); ++r) {
            QStringList celle;
            for (int c = 0; c < importo; ++c)
                celle << d->item(r, c)->data(Qt::DisplayRole).toString();
            viste << celle.join(u'|');
            QCOMPARE(goUtil.Valore(d->item(r, importo)->data(Qt::DisplayRole)), Decimale(r == 0 ? 10 : 2));
        }
        QCOMPARE(viste, righe);
    }

    // Amounts another program stored in the lines show in the grid as they
    // are stored when they are no amount; only SQLite keeps them.
    void grigliaImportiAltrui()
    {
        if (VITRAL_PG)
            QSKIP("PostgreSQL non tiene questi valori nella colonna");
        documento(2024, 1);
        rigaDi(2024, 1, 1, QStringLiteral("FC"), QStringLiteral("12.3456"));
        rigaDi(2024, 1, 2, QStringLiteral("FC"), QStringLiteral("abc"));
        riga(2024, 1, 3);
        esegui(QStringLiteral("UPDATE VitralDett SET Importo = ? WHERE RigDet = 3"), {1e30});
        w = apri();
        mostra(2024, 1);
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        ControlloDati *d = w->DatDett;
        const int importo = d->Colonna(QStringLiteral("Importo"));
        auto *formato = qobject_cast<QStyledItemDelegate *>(w->dbgDett->itemDelegateForColumn(importo));
        QVERIFY(formato);
        QStringList viste;
        for (int r = 0; r < d->rowCount(); ++r)
            viste << formato->displayText(d->item(r, importo)->data(Qt::DisplayRole), QLocale());
        QCOMPARE(viste, (QStringList{"12,35", "abc", "1e+30"}));
        QVERIFY(!w->dbgDett->grab().isNull());
    }

    // "Dettaglio" follows the record page's state codes 1, 2 and 7.
    void dettaglio()
    {
        documento(2024, 1);
        w = apri();
        QAction *dettaglio = pulsante(QStringLiteral("Dettaglio"));
        QVERIFY(!dettaglio->isEnabled());
        mostra(2024, 1);
        QVERIFY(dettaglio->isEnabled());
        w->ButtonComando(QStringLiteral("Annulla"));
        QVERIFY(!dettaglio->isEnabled());
        nuovo(QStringLiteral("2024"));
        QVERIFY(dettaglio->isEnabled());
        for (const auto &[codice, abilitato] : {std::pair{3, false}, {7, true}, {0, false}, {1, true}}) {
            QVariant rit;
            QVariantList dati{codice, false, 0};
            w->PersPagDop(ComPag::OpPulsanti, rit, dati);
            QCOMPARE(dettaglio->isEnabled(), abilitato);
        }
    }

    // F10 searches with nothing shown, saves a changed document, and leaves
    // an unchanged one alone; Alt+Page Up on a disabled button does nothing.
    void tasti()
    {
        documento(2024, 1);
        documento(2024, 2);
        w = apri();
        QVERIFY(Fuoco(w->txt(10)));
        w->txt(10)->setText(QStringLiteral("2"));
        PremiTasto(w, Qt::Key_F10);
        QCOMPARE(stato(), 1);
        QCOMPARE(chiave(), QStringLiteral("2024/2"));
        // Unchanged: "Salva" is disabled and F10 does nothing.
        QVERIFY(!pulsante(QStringLiteral("Salva"))->isEnabled());
        PremiTasto(w, Qt::Key_F10);
        QCOMPARE(stato(), 1);
        QVERIFY(dialoghi().isEmpty());
        QVERIFY(Fuoco(w->txt(60)));
        w->txt(60)->setText(QStringLiteral("IT999"));
        PremiTasto(w, Qt::Key_F10);
        QCOMPARE(colonna(QStringLiteral("pIva"), 2024, 2), QStringLiteral("IT999"));
        QCOMPARE(stato(), 1);
        PremiTasto(w, Qt::Key_PageUp, Qt::AltModifier);
        QCOMPARE(chiave(), QStringLiteral("2024/1"));
        // A new document: the moves are disabled.
        nuovo(QStringLiteral("2024"));
        QVERIFY(!pulsante(QStringLiteral("Precedente"))->isEnabled());
        PremiTasto(w, Qt::Key_PageUp, Qt::AltModifier);
        QCOMPARE(stato(), 2);
        QCOMPARE(chiave(), QStringLiteral("2024/3"));
        QVERIFY(dialoghi().isEmpty());
        // Alt with a button's letter: "Annulla" (A).
        PremiTasto(w, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(stato(), 0);
    }

    // A close arriving while F10 saves (the close box, or the menu's close
    // of the window): the document is saved once, the window goes, and the
    // key's handling does not run on in a window already gone.
    void chiusuraDuranteF10_data()
    {
        QTest::addColumn<QString>("richiesta");
        QTest::addColumn<bool>("nuovoDocumento");
        for (const bool nuovoDoc : {false, true}) {
            const QString coda = nuovoDoc ? QStringLiteral(", nuovo") : QStringLiteral(", mostrato");
            QTest::newRow(qPrintable(QStringLiteral("casella di chiusura") + coda)) << "close" << nuovoDoc;
            QTest::newRow(qPrintable(QStringLiteral("ChiudiFrm") + coda)) << "ChiudiFrm" << nuovoDoc;
        }
    }
    void chiusuraDuranteF10()
    {
        QFETCH(QString, richiesta);
        QFETCH(bool, nuovoDocumento);
        apriDocumento(!nuovoDocumento);
        QVERIFY(Fuoco(w->txt(60)));
        w->txt(60)->setText(QStringLiteral("IT777"));
        QMetaObject::invokeMethod(w, qPrintable(richiesta), Qt::QueuedConnection);
        PremiTasto(w, Qt::Key_F10);
        // The close was served while F10 yielded, after the save.
        QVERIFY(!w || !w->isVisible());
        QTRY_VERIFY(w.isNull());
        QCOMPARE(testate(), 1L);
        QCOMPARE(colonna(QStringLiteral("pIva"), 2024, 1), QStringLiteral("IT777"));
        QVERIFY(dialoghi().isEmpty());
    }

    // A hook that fails abandons its operation: a year that is no number
    // cannot be numbered, and nothing changes.
    void hookCheFallisce()
    {
        w = apri();
        nuovo(QStringLiteral("20x4"));
        QCOMPARE(dialoghi().size(), 1);
        QVERIFY2(dialoghi().first().startsWith(QStringLiteral("Errore(13)")), qPrintable(dialoghi().first()));
        QCOMPARE(stato(), 0);
        QCOMPARE(chiave(), QStringLiteral("20x4/0"));
        QCOMPARE(testate(), 0L);
    }

    // A read-only launch shows and moves but writes nothing.
    void solaLettura()
    {
        documento(2024, 1);
        w = apri(QStringLiteral("/F:frmTSGesTest /RO"));
        QCOMPARE(w->oiAbilRW, 0);
        QCOMPARE(w->ogComPag->oiAbilRW(), 0);
        mostra(2024, 1);
        QCOMPARE(stato(), 1);
        QVERIFY(w->txt(60)->isReadOnly());
        QVERIFY(!w->Check(110)->isEnabled());
        QVERIFY(pulsante(QStringLiteral("Dettaglio"))->isEnabled());
        w->txt(60)->setText(QStringLiteral("IT999"));
        w->ButtonComando(QStringLiteral("Salva"));
        RegistroDialoghi::istanza().accoda(1);
        w->ButtonComando(QStringLiteral("Cancella"));
        w->ButtonComando(QStringLiteral("Annulla"));
        nuovo(QStringLiteral("2024"));
        QCOMPARE(stato(), 0);
        QCOMPARE(testate(), 1L);
        QCOMPARE(colonna(QStringLiteral("pIva"), 2024, 1), QString());
        // Its lines open read-only too.
        mostra(2024, 1);
        w->ButtonComando(QStringLiteral("Dettaglio"));
        QVERIFY(w->ofrmDettaglio);
        QCOMPARE(w->ofrmDettaglio->oiAbilRW(), 0);
        QVERIFY(!PulsanteToolbar(w->ofrmDettaglio, QStringLiteral("tolLinPag"), QStringLiteral("Inserisci")).isVisible());
    }

    // "Apri Fattura" / "Apri Prima Nota": what is handed to the menu and
    // which program it is asked to launch; on a server also with the
    // invoices' columns of other types, as a firm's database made there by
    // other software has them (codes padded with blanks, keys with decimals).
    void apriSorgente_data()
    {
        QTest::addColumn<QString>("estrDaCoge");
        QTest::addColumn<int>("annoFat");
        QTest::addColumn<long>("numRifFat");
        QTest::addColumn<QStringList>("guasti");
        QTest::addColumn<QStringList>("registro");
        QTest::addColumn<QString>("chiavi");
        QTest::addColumn<QStringList>("tipi");
        QTest::addColumn<int>("finoA");
        QTest::addColumn<QString>("nuovo");
        const QString lancia = QStringLiteral("LanciaProgramma Tutti");
        const auto fattura = [&lancia](long numero) {
            return QStringList{QStringLiteral("ImpostaVarLancio FatAnno=2024"),
                               QStringLiteral("ImpostaVarLancio FatNumRif=%1").arg(numero), lancia};
        };
        const auto righe = [&](const QString &variante, const QStringList &tipi, int finoA, const QString &nuovo) {
            const auto riga = [&](const char *nome) -> QTestData & {
                return QTest::newRow(qPrintable(variante + QLatin1String(nome)));
            };
            const auto tipo = [&](QTestData &r) { r << tipi << finoA << nuovo; };
            tipo(riga("D") << "N" << 2024 << 1L << QStringList{} << fattura(1) << "Fatture/Dett");
            tipo(riga("s") << "N" << 2024 << 2L << QStringList{} << fattura(2) << "Fatture/Acc");
            tipo(riga("vuoto") << "N" << 2024 << 3L << QStringList{} << fattura(3) << "Fatture/Dir");
            tipo(riga("fattura inesistente") << "N" << 2024 << 9L << QStringList{} << QStringList{} << "/");
        };
        righe({}, {}, 0, {});
        QTest::newRow("prima nota") << "S" << 2024 << 88L << QStringList{}
                                    << QStringList{"ImpostaVarLancio PNAnno=2024", "ImpostaVarLancio PNNumReg=88", lancia}
                                    << "PN/X" << QStringList{} << 0 << QString();
        QTest::newRow("consegna fallita") << "N" << 2024 << 1L << QStringList{"ImpostaVarLancio"} << QStringList{}
                                          << "/" << QStringList{} << 0 << QString();
        if (!VITRAL_PG)
            return;
        righe(QStringLiteral("testi a lunghezza fissa: "), {"varchar"}, 100000, QStringLiteral("CHAR(%1)"));
        righe(QStringLiteral("chiavi con decimali: "), {"int2", "int4"}, 0, QStringLiteral("NUMERIC(10,2)"));
        righe(QStringLiteral("chiavi bigint: "), {"int2", "int4"}, 0, QStringLiteral("BIGINT"));
        righe(QStringLiteral("chiavi double precision: "), {"int2", "int4"}, 0, QStringLiteral("DOUBLE PRECISION"));
    }
    void apriSorgente()
    {
        QFETCH(QString, estrDaCoge);
        QFETCH(int, annoFat);
        QFETCH(long, numRifFat);
        QFETCH(QStringList, guasti);
        QFETCH(QStringList, registro);
        QFETCH(QString, chiavi);
        QFETCH(QStringList, tipi);
        QFETCH(int, finoA);
        QFETCH(QString, nuovo);
        const TipiColonneCambiati cambiati(DbPrincipale(), gsConnDb, tipi, finoA, nuovo, {QStringLiteral("FatTest")});
        QCOMPARE(cambiati.numero() == 0, tipi.isEmpty());
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), estrDaCoge);
        documento(2024, 1, QStringLiteral("0001"), annoFat, numRifFat);
        w = apri();
        mostra(2024, 1);
        QVERIFY(w->ComPosizFat->isVisible());
        gsKeyPrgPrim.clear();
        gsKeyPrgSec.clear();
        menu->guasti = guasti;
        menu->registro.clear();
        w->ComPosizFat->click();
        QStringList fatti;
        for (const QString &r : std::as_const(menu->registro))
            if (r.startsWith(QLatin1String("ImpostaVarLancio")) || r.startsWith(QLatin1String("LanciaProgramma")))
                fatti << r;
        QCOMPARE(fatti, registro);
        QCOMPARE(gsKeyPrgPrim + u'/' + gsKeyPrgSec, chiavi);
        QCOMPARE(dialoghi().size(), guasti.isEmpty() ? 0 : 1);
    }

    // A document without a source: the button is hidden and does nothing.
    void senzaSorgente()
    {
        documento(2024, 1, QStringLiteral("0001"), 2023, 0);
        w = apri();
        mostra(2024, 1);
        QVERIFY(!w->ComPosizFat->isVisible());
        menu->registro.clear();
        w->ComPosizFat->click();
        QVERIFY(menu->registro.filter(QStringLiteral("LanciaProgramma")).isEmpty());
    }

    // Closing with unsaved changes asks; "Annulla" keeps the window open.
    void chiusura()
    {
        documento(2024, 1);
        w = apri();
        w->PassaA();
        QVERIFY(menu->registro.contains(QStringLiteral("AggiungiPassaA Gestione Tessera Sanitaria|frmTSGesTest|ks")));
        mostra(2024, 1);
        w->txt(60)->setText(QStringLiteral("IT1"));
        RegistroDialoghi::istanza().accoda(3);
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QVERIFY(modulo.chiamate.isEmpty());
        RegistroDialoghi::istanza().accoda(2);
        QVERIFY(w->close());
        QCOMPARE(modulo.chiamate, (QStringList{"TornaAlMenu", "FineProgramma 0"}));
        QCOMPARE(colonna(QStringLiteral("pIva"), 2024, 1), QString());
        QTRY_VERIFY(w.isNull());
    }

    // Closing while the focus is in a changed field whose leave cannot read
    // what it decodes (the table renamed by another workstation): the
    // failure is said, and the change still goes where a close takes it
    // rather than being dropped with the window. The header asks ("Annulla"
    // keeps it open with the change); the lines save the line.
    void chiusuraConCampoIlleggibile_data()
    {
        QTest::addColumn<bool>("righe");
        QTest::addColumn<bool>("menu"); // the table is in the menu's database
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("testo");
        QTest::newRow("testata, cliente") << false << false << "PianoConti" << 30 << "1-10-0002";
        QTest::newRow("righe, natura") << true << true << "Decodifiche" << 100 << "N2";
    }
    void chiusuraConCampoIlleggibile()
    {
        QFETCH(bool, righe);
        QFETCH(bool, menu);
        QFETCH(QString, tabella);
        QFETCH(int, indice);
        QFETCH(QString, testo);
        documento(2024, 1);
        riga(2024, 1, 1);
        w = apri();
        mostra(2024, 1);
        QWidget *finestra = w;
        QLineEdit *campo = w->txt(indice);
        if (righe) {
            w->ButtonComando(QStringLiteral("Dettaglio"));
            QVERIFY(w->ofrmDettaglio);
            QTRY_VERIFY(!w->ofrmDettaglio->timLinPag->isActive());
            finestra = w->ofrmDettaglio;
            campo = w->ofrmDettaglio->txt(indice);
        }
        QVERIFY(Fuoco(campo));
        campo->setText(testo);
        RegistroDialoghi::istanza().azzera();
        const QString nomeDb = menu ? dir.filePath(QStringLiteral("menu.db")) : m_nomeDb;
        EseguiAltrove(nomeDb, {QStringLiteral("ALTER TABLE %1 RENAME TO AltroNome").arg(tabella)});
        const auto ripristina = qScopeGuard(
            [&] { EseguiAltrove(nomeDb, {QStringLiteral("ALTER TABLE AltroNome RENAME TO %1").arg(tabella)}); });
        RegistroDialoghi::istanza().accoda(1); // the failure's Ok
        RegistroDialoghi::istanza().accoda(3); // Annulla
        const bool chiusa = finestra->close();
        QVERIFY2(dialoghi().constFirst().contains(QStringLiteral("Nel database manca la tabella '%1'").arg(tabella),
                                                  Qt::CaseInsensitive),
                 qPrintable(dialoghi().constFirst()));
        if (righe) {
            QVERIFY(chiusa);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett WHERE Natura = 'N2'")), 1L);
        } else {
            QVERIFY(!chiusa);
            QVERIFY(finestra->isVisible());
            QCOMPARE(dialoghi().size(), 2);
            QCOMPARE(dialoghi().constLast(), QStringLiteral("I dati sono stati modificati. Salvare le modifiche?"));
            QVERIFY(!w->ogComPag->CampiCambiati(false).isEmpty());
        }
    }

    // A stored document's key typed over is a search, not a change: leaving
    // it, in each way the window offers, asks nothing (a save of it could
    // only be refused) and writes nothing.
    void chiaveDigitataSenzaDomanda_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::addColumn<int>("statoDopo"); // -1: the window has gone
        QTest::addColumn<QString>("chiaveDopo");
        QTest::newRow("0 sul numero: un documento nuovo") << "zero" << 2 << "2024/3";
        QTest::newRow("altro numero e Ricerca") << "ricerca" << 0 << "2024/2";
        QTest::newRow("altro anno e Successivo") << "successivo" << 1 << "2024/2";
        QTest::newRow("altro numero e documento della lista") << "lista" << 1 << "2024/2";
        QTest::newRow("altro numero e chiusura") << "chiusura" << -1 << "";
        QTest::newRow("altro numero e chiusura dal menu") << "ChiudiFrm" << -1 << "";
    }
    void chiaveDigitataSenzaDomanda()
    {
        QFETCH(QString, passo);
        QFETCH(int, statoDopo);
        documento(2024, 1);
        documento(2024, 2);
        w = apri();
        mostra(2024, 1);
        RegistroDialoghi::istanza().azzera();
        RegistroDialoghi::istanza().accoda(1); // "Sì", were it asked
        if (passo == QLatin1String("zero")) {
            digita(10, QStringLiteral("0"));
        } else if (passo == QLatin1String("successivo")) {
            digita(20, QStringLiteral("2023"));
            w->ButtonComando(QStringLiteral("Successivo"));
        } else {
            QVERIFY(Fuoco(w->txt(10)));
            w->txt(10)->setText(QStringLiteral("2"));
            if (passo == QLatin1String("ricerca"))
                w->ButtonComando(QStringLiteral("Ricerca"));
            else if (passo == QLatin1String("lista"))
                QVERIFY(w->ogComPag->MostraChiave({2024, 2}));
            else if (passo == QLatin1String("chiusura"))
                QVERIFY(w->close());
            else
                w->ChiudiFrm();
        }
        QVERIFY2(dialoghi().isEmpty(), qPrintable(dialoghi().join(u'\n')));
        if (statoDopo < 0) {
            QTRY_VERIFY(w.isNull());
        } else {
            QCOMPARE(stato(), statoDopo);
            QTEST(chiave(), "chiaveDopo");
        }
        QCOMPARE(testate(), 2L);
        QCOMPARE(colonna(QStringLiteral("NumRif"), 2024, 1), QStringLiteral("1"));
    }

    // A close asked from outside (the menu's, or the header window's own
    // close with the lines window open) reads the field being typed as its
    // leave does: a customer in its short form is saved as the chart names
    // it, a customer or nature not there is refused with the reason and the
    // window stays, a nature in other letters takes the table's spelling.
    void chiusuraConCampoDigitato_data()
    {
        QTest::addColumn<bool>("righe");
        QTest::addColumn<bool>("dalMenu"); // ChiudiFrm, else the close box
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<bool>("chiusa");
        QTest::addColumn<QString>("memorizzato"); // the customer, or the line's nature
        const QString domanda = QStringLiteral("I dati sono stati modificati. Salvare le modifiche?");
        for (const bool dalMenu : {true, false}) {
            const QString coda = dalMenu ? QStringLiteral(", dal menu") : QStringLiteral(", dalla finestra");
            QTest::newRow(qPrintable(QStringLiteral("cliente in forma breve") + coda))
                << false << dalMenu << " 1100002" << QStringList{domanda} << true << "1-10-0002";
            QTest::newRow(qPrintable(QStringLiteral("cliente inesistente") + coda))
                << false << dalMenu << " 1109999" << QStringList{domanda, QStringLiteral("Campo errato (Cliente)")}
                << false << "1-10-0001";
            QTest::newRow(qPrintable(QStringLiteral("natura inesistente") + coda))
                << true << dalMenu << "N9" << QStringList{QStringLiteral("Campo errato (Natura)")} << false << "";
            QTest::newRow(qPrintable(QStringLiteral("natura in altre lettere") + coda))
                << true << dalMenu << "n2.2" << QStringList{} << true << "N2.2";
        }
    }
    void chiusuraConCampoDigitato()
    {
        QFETCH(bool, righe);
        QFETCH(bool, dalMenu);
        QFETCH(QString, testo);
        QFETCH(bool, chiusa);
        QFETCH(QString, memorizzato);
        documento(2024, 1);
        riga(2024, 1, 1);
        w = apri();
        mostra(2024, 1);
        QLineEdit *campo = w->txt(30);
        if (righe) {
            w->ButtonComando(QStringLiteral("Dettaglio"));
            QVERIFY(w->ofrmDettaglio);
            QTRY_VERIFY(!w->ofrmDettaglio->timLinPag->isActive());
            campo = w->ofrmDettaglio->txt(100);
        }
        QVERIFY(Fuoco(campo));
        campo->setText(testo);
        RegistroDialoghi::istanza().azzera();
        RegistroDialoghi::istanza().accoda(1); // save
        if (dalMenu)
            w->ChiudiFrm();
        else
            w->close();
        QTEST(dialoghi(), "messaggi");
        if (chiusa) {
            QTRY_VERIFY(w.isNull());
        } else {
            QVERIFY(w && w->isVisible());
            QCOMPARE(QApplication::focusWidget(), campo);
        }
        if (righe && !chiusa) {
            // The line's stored values back, so that the lines window goes.
            RegistroDialoghi::istanza().accoda(1);
            w->ofrmDettaglio->ButtonComando(QStringLiteral("Annulla"));
        }
        if (righe) {
            GestoreRecordset rs;
            const QString h = rs.Apri(db(), gsConnDb, {}, QStringLiteral("SELECT Natura FROM VitralDett"));
            QCOMPARE(rs.LeggiTesto(h, QStringLiteral("Natura")), memorizzato);
        } else {
            QCOMPARE(QStringList({colonna(QStringLiteral("GruppoCli"), 2024, 1), colonna(QStringLiteral("MastroCli"), 2024, 1),
                                  colonna(QStringLiteral("ContoCli"), 2024, 1)})
                         .join(u'-'),
                     memorizzato);
        }
    }


    // The customer's lookup (F2) choosing 1-10-0002: a read-only launch
    // takes no choice into a document shown, which could not be saved
    // (its lines still open); a search's field, or a document that can be
    // saved, takes it.
    void ricercaCliente_data()
    {
        QTest::addColumn<QString>("osParam");
        QTest::addColumn<bool>("mostrato");
        QTest::addColumn<QString>("cliente");
        QTest::newRow("sola lettura, documento mostrato") << "/F:frmTSGesTest /RO" << true << "1100001";
        QTest::newRow("sola lettura, ricerca") << "/F:frmTSGesTest /RO" << false << "1100002";
        QTest::newRow("documento mostrato") << "" << true << "1100002";
    }
    void ricercaCliente()
    {
        QFETCH(QString, osParam);
        QFETCH(bool, mostrato);
        QFETCH(QString, cliente);
        documento(2024, 1);
        riga(2024, 1, 1);
        w = apri(osParam);
        if (mostrato)
            mostra(2024, 1);
        QVERIFY(Fuoco(w->txt(30)));
        QTimer sceglie;
        connect(&sceglie, &QTimer::timeout, this, [] {
            auto *d = qobject_cast<frmListaAiuto *>(QApplication::activeModalWidget());
            if (!d)
                return;
            d->txtCerca->clear();
            for (int r = 0; r < d->dbgLista->rowCount(); ++r)
                if (d->dbgLista->item(r, 0)->text().trimmed() == QLatin1String("1-10-0002"))
                    d->dbgLista->setCurrentCell(r, 1);
            d->ComOk->click();
        });
        sceglie.start(5);
        w->txt_KeyUp(30, Tasto::F2, 0);
        sceglie.stop();
        // In either of its forms, " 1100001" or " 1-10-0001".
        QCOMPARE(w->txt(30)->text().remove(u'-').trimmed(), cliente);
        if (!mostrato || !osParam.isEmpty())
            QCOMPARE(w->ogComPag->CampiCambiati(), QString());
        if (mostrato && !osParam.isEmpty()) {
            w->ButtonComando(QStringLiteral("Dettaglio"));
            QVERIFY(w->ofrmDettaglio);
        }
        QVERIFY(dialoghi().isEmpty());
        QCOMPARE(colonna(QStringLiteral("ContoCli"), 2024, 1), QStringLiteral("0001"));
    }

    // A load that fails reports to the menu and leaves oiLoadOk -1.
    void caricamentoFallito()
    {
        const QString conn = gsConnDb;
        gsConnDb = QStringLiteral("nessuna");
        QPointer<frmTSGesTest> f = new frmTSGesTest;
        f->Form_Load();
        gsConnDb = conn;
        QCOMPARE(f->oiLoadOk(), -1);
        QVERIFY(gbChiusuraInCorso);
        delete f;
    }
};

QTEST_MAIN(TstFrmTSGesTest)
#include "tst_frmtsgestest.moc"
