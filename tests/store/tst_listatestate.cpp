// The list of document headers on SQLite and (as tst_listatestate_pg) on
// PostgreSQL through ODBC: the documents each filter selects, in the list's
// order, from the list window's fields through the list filter and grid;
// the checks that refuse a search (reversed ranges in their order, values
// that are no number or date); texts that try to add SQL of their own; a
// failing list query reported; the SELECT with and without the customer's
// columns; dates stored with a time, and numbers a workbook cell must not
// round, from either database.
#include "Comlin.h"
#include "ColoriVb.h"
#include "DatiLista.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "Importo.h"
#include "LettoreZip.h"
#include "ListaTestate.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"
#include "SupportoLista.h"
#include "SupportoPg.h"
#include "TipiColonna.h"
#include "UsciteFile.h"
#include "frmTsGesTestLis.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace SupportoLista;

class TstListaTestate : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString schema;
    MenuFinto *menu = nullptr;
    QPointer<frmTsGesTestLis> lista;

    long conta(const QString &tabella)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {}, QStringLiteral("SELECT COUNT(*) AS n FROM ") + tabella);
        return long(rs.LeggiIntero(h, QStringLiteral("n")));
    }

    // A list window (ledger documents when `primaNota`) searched with the filters.
    QStringList cerca(const QVariantMap &filtri, bool primaNota = false)
    {
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"),
                             primaNota ? QStringLiteral("S") : QStringLiteral("N"));
        lista = ApriLista();
        ImpostaFiltri(*lista, filtri);
        lista->ButtonComando(QStringLiteral("Ricerca"));
        return Chiavi(*lista);
    }

    // A list window with the customer's fiscal code and name, searched for
    // the documents of account 1-10-0003.
    const DatiLista &clienteConLeSueColonne()
    {
        lista = ApriLista();
        lista->findChild<QCheckBox *>(QStringLiteral("CheCodFisc"))->setChecked(true);
        lista->findChild<QCheckBox *>(QStringLiteral("CheCognome"))->setChecked(true);
        ImpostaFiltri(*lista, {{"txt_50", "1-10-0003"}});
        lista->ButtonComando(QStringLiteral("Ricerca"));
        return *lista->ogComlin->ogRecordset();
    }

private slots:
    void initTestCase()
    {
        RegistroDialoghi::istanza().attiva();
        QString nomeDb;
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        PreparaDitta(nomeDb);
    }
    void cleanupTestCase()
    {
        if (VITRAL_PG)
            SupportoPg::eliminaSchema(schema);
    }
    void init()
    {
        RegistroDialoghi::istanza().azzera();
        menu = new MenuFinto(this);
        goMenuClient = menu;
        gtDataLavoro = QDate(2025, 3, 1);
    }
    void cleanup()
    {
        if (lista)
            lista->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        goMenuClient = nullptr;
        delete menu;
    }

    void filtri_data()
    {
        QTest::addColumn<QVariantMap>("filtri");
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QStringList>("attesi");
        const QStringList tutti2024{"2024/3", "2024/1", "2024/6", "2024/2", "2024/7", "2024/4", "2024/5"};
        const QStringList tuttiVe{"2024/1", "2024/6", "2024/2", "2024/7", "2024/4", "2024/5"};
        QTest::newRow("anno proposto") << QVariantMap{} << false << tutti2024;
        QTest::newRow("anno 2023") << QVariantMap{{"txt_10", "2023"}, {"txt_20", "2023"}} << false
                                   << QStringList{"2023/1"};
        QTest::newRow("ogni anno") << QVariantMap{{"txt_10", ""}, {"txt_20", ""}} << false
                                   << QStringList{"2024/3", "2024/1", "2024/6", "2024/2", "2024/7", "2023/1", "2024/4",
                                                  "2024/5"};
        QTest::newRow("numero riferimento 2-4") << QVariantMap{{"txt_30", "2"}, {"txt_40", "4"}} << false
                                                << QStringList{"2024/3", "2024/2", "2024/4"};
        QTest::newRow("cliente con trattini") << QVariantMap{{"txt_50", "1-10-0001"}} << false
                                              << QStringList{"2024/3", "2024/1", "2024/6"};
        QTest::newRow("cliente senza trattini") << QVariantMap{{"txt_50", " 1100002"}} << false
                                                << QStringList{"2024/2", "2024/7"};
        QTest::newRow("cliente in maiuscolo") << QVariantMap{{"txt_50", "1-10-AB01"}} << false
                                              << QStringList{"2024/5"};
        QTest::newRow("prefisso in minuscolo") << QVariantMap{{"txt_60", "ve"}} << false << tuttiVe;
        QTest::newRow("numero documento 11-13") << QVariantMap{{"txt_70", "11"}, {"txt_80", "13"}} << false
                                                << QStringList{"2024/2", "2024/4", "2024/5"};
        QTest::newRow("date da-a") << QVariantMap{{"txt_90", "01/02/2024"}, {"txt_100", "31/05/2024"}} << false
                                   << QStringList{"2024/3", "2024/2", "2024/5"};
        QTest::newRow("solo data da") << QVariantMap{{"txt_90", "1/6/24"}} << false
                                      << QStringList{"2024/6", "2024/7", "2024/4"};
        QTest::newRow("solo data a, compresa") << QVariantMap{{"txt_100", "15/01/2024"}} << false
                                               << QStringList{"2024/1"};
        QTest::newRow("tipo spesa FC") << QVariantMap{{"cob_110", "FC"}} << false << QStringList{"2024/1", "2024/2"};
        QTest::newRow("tipo spesa TK, scritto tk") << QVariantMap{{"cob_110", "TK"}} << false
                                                   << QStringList{"2024/3"};
        QTest::newRow("tipo spesa di un altro anno") << QVariantMap{{"cob_110", "ND"}} << false << QStringList{};
        QTest::newRow("dettagli scartati S") << QVariantMap{{"Check_120", "S"}} << false << QStringList{"2024/3"};
        QTest::newRow("dettagli scartati N") << QVariantMap{{"Check_120", "N"}} << false << tuttiVe;
        // 2024/2 is 0.0001 apart: neither equal nor different; 2024/4 has
        // no lines and no line sum, 2024/7 neither total.
        QTest::newRow("totali diversi S") << QVariantMap{{"Check_130", "S"}} << false
                                          << QStringList{"2024/3", "2024/4"};
        QTest::newRow("totali diversi N") << QVariantMap{{"Check_130", "N"}} << false
                                          << QStringList{"2024/1", "2024/6", "2024/7", "2024/5"};
        // 2024/6 has a line of 0.0001: neither zero nor above.
        QTest::newRow("righe a zero S") << QVariantMap{{"Check_150", "S"}} << false << QStringList{"2024/3", "2024/5"};
        QTest::newRow("righe a zero N") << QVariantMap{{"Check_150", "N"}} << false
                                        << QStringList{"2024/3", "2024/1", "2024/6", "2024/2"};
        QTest::newRow("articolo, scritto art1") << QVariantMap{{"txt_140", "ART1"}} << false
                                                << QStringList{"2024/3", "2024/1"};
        QTest::newRow("articolo in minuscolo") << QVariantMap{{"txt_140", "art2"}} << false
                                               << QStringList{"2024/1", "2024/6"};
        QTest::newRow("conto di prima nota") << QVariantMap{{"txt_140", "4-20-0001"}} << true
                                             << QStringList{"2024/3", "2024/1"};
        QTest::newRow("conto di prima nota senza trattini") << QVariantMap{{"txt_140", " 4200002"}} << true
                                                            << QStringList{"2024/4"};
        QTest::newRow("in prima nota l'articolo non vale") << QVariantMap{{"txt_140", "ART1"}} << true
                                                           << QStringList{};
        QTest::newRow("cliente e tipo spesa") << QVariantMap{{"txt_50", "1-10-0001"}, {"cob_110", "AD"}} << false
                                              << QStringList{"2024/1"};
        QTest::newRow("prefisso con un apice") << QVariantMap{{"txt_60", "VE' OR '1'='1"}} << false << QStringList{};
        QTest::newRow("cliente con un apice") << QVariantMap{{"txt_50", "1-10-00'1"}} << false << QStringList{};
        QTest::newRow("prefisso con SQL") << QVariantMap{{"txt_60", "x'); DELETE FROM VitralTest; --"}} << false
                                          << QStringList{};
    }
    void filtri()
    {
        QFETCH(QVariantMap, filtri);
        QFETCH(bool, primaNota);
        QFETCH(QStringList, attesi);
        QCOMPARE(cerca(filtri, primaNota), attesi);
        // No failure reported, nothing written.
        QCOMPARE(RegistroDialoghi::istanza().testi(), QStringList());
        QCOMPARE(conta(QStringLiteral("VitralTest")), 8L);
        QCOMPARE(lista->findChild<QLineEdit *>(QStringLiteral("txtRiga"))->text(),
                 QStringLiteral("%1 / %2").arg(attesi.isEmpty() ? 0 : 1).arg(attesi.size()));
    }

    // A firm's database made on a server by other software, with other types
    // of column in the invoices' lines, the ledger's rows and the chart of
    // accounts (codes padded with blanks, keys with decimals): the filters
    // on their codes find the same documents, and the customer's columns
    // show the same.
    void filtriSuTipiAltrui_data()
    {
        QTest::addColumn<QStringList>("tipi");
        QTest::addColumn<int>("finoA");
        QTest::addColumn<QString>("nuovo");
        QTest::newRow("testi a lunghezza fissa") << QStringList{"varchar"} << 100000 << "CHAR(%1)";
        QTest::newRow("chiavi con decimali") << QStringList{"int2", "int4"} << 0 << "NUMERIC(10,2)";
        QTest::newRow("chiavi bigint") << QStringList{"int2", "int4"} << 0 << "BIGINT";
        QTest::newRow("chiavi double precision") << QStringList{"int2", "int4"} << 0 << "DOUBLE PRECISION";
    }
    void filtriSuTipiAltrui()
    {
        if (!VITRAL_PG)
            QSKIP("i tipi di colonna riguardano un server");
        QFETCH(QStringList, tipi);
        QFETCH(int, finoA);
        QFETCH(QString, nuovo);
        const TipiColonneCambiati cambiati(DbPrincipale(), gsConnDb, tipi, finoA, nuovo,
                                           {"FatDett", "MovPnDett", "PianoConti"});
        QVERIFY(cambiati.numero() > 0);
        const QList<std::tuple<QVariantMap, bool, QStringList>> casi{
            {{{"txt_140", "ART1"}}, false, {"2024/3", "2024/1"}},
            {{{"txt_140", "art2"}}, false, {"2024/1", "2024/6"}},
            {{{"txt_140", "4-20-0001"}}, true, {"2024/3", "2024/1"}},
            {{{"txt_140", " 4200002"}}, true, {"2024/4"}},
            {{{"txt_50", "1-10-0001"}}, false, {"2024/3", "2024/1", "2024/6"}},
        };
        for (const auto &[filtri, primaNota, attesi] : casi) {
            QCOMPARE(cerca(filtri, primaNota), attesi);
            lista->close();
        }
        QCOMPARE(RegistroDialoghi::istanza().testi(), QStringList());
        const DatiLista &dati = clienteConLeSueColonne();
        QCOMPARE(dati.RecordCount(), 1);
        QCOMPARE(dati.Testo(0, 5), QStringLiteral("DLLLRA75C45F205Z"));
        QCOMPARE(dati.Testo(0, 6), QStringLiteral("Dell'Acqua Laura"));
    }

    // A document date stored with a time (another program's text on
    // SQLite, a timestamp column on PostgreSQL) is within a range that ends
    // on its day; the calendar's last day ends a range too.
    void dateConOra_data()
    {
        QTest::addColumn<QVariantMap>("filtri");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("fino al giorno") << QVariantMap{{"txt_100", "15/01/2024"}} << QStringList{"2024/1"};
        QTest::newRow("dal giorno al giorno") << QVariantMap{{"txt_90", "15/01/2024"}, {"txt_100", "15/01/2024"}}
                                              << QStringList{"2024/1"};
        QTest::newRow("fino al giorno prima") << QVariantMap{{"txt_100", "14/01/2024"}} << QStringList{};
        QTest::newRow("fino all'ultimo giorno del calendario")
            << QVariantMap{{"txt_90", "01/07/2024"}, {"txt_100", "31/12/9999"}} << QStringList{"2024/7", "2024/4"};
    }
    void dateConOra()
    {
        QFETCH(QVariantMap, filtri);
        QFETCH(QStringList, attesi);
        GestoreDb &db = DbPrincipale();
        if (VITRAL_PG)
            db.Esegui(gsConnDb, QStringLiteral("ALTER TABLE VitralTest ALTER COLUMN DataDoc TYPE TIMESTAMP"));
        const auto ripristina = qScopeGuard([&db] {
            RipristinaDocumenti();
            if (VITRAL_PG)
                db.Esegui(gsConnDb, QStringLiteral("ALTER TABLE VitralTest ALTER COLUMN DataDoc TYPE DATE"));
        });
        db.Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET DataDoc = '2024-01-15 10:30:00' WHERE Anno = 2024 AND NumRif = 1"));
        QCOMPARE(cerca(filtri), attesi);
        QCOMPARE(RegistroDialoghi::istanza().testi(), QStringList());
    }

    // A document date stored with its time, in any of the forms a database
    // keeps it: every date of the list, that one too, is shown by its day
    // and the column stays one of dates, for the search strip and the print.
    void dateConOraMostrate_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::newRow("con i secondi") << "2024-01-15 10:30:00";
        QTest::newRow("con la T") << "2024-01-15T10:30:00";
        QTest::newRow("con i millesimi") << "2024-01-15 10:30:00.250";
        QTest::newRow("ore e minuti") << "2024-01-15 10:30";
        QTest::newRow("mezzanotte") << "2024-01-15 00:00:00";
    }
    void dateConOraMostrate()
    {
        QFETCH(QString, valore);
        GestoreDb &db = DbPrincipale();
        if (VITRAL_PG)
            db.Esegui(gsConnDb, QStringLiteral("ALTER TABLE VitralTest ALTER COLUMN DataDoc TYPE TIMESTAMP"));
        const auto ripristina = qScopeGuard([&db] {
            RipristinaDocumenti();
            if (VITRAL_PG)
                db.Esegui(gsConnDb, QStringLiteral("ALTER TABLE VitralTest ALTER COLUMN DataDoc TYPE DATE"));
        });
        db.Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET DataDoc = ? WHERE Anno = 2024 AND NumRif = 1"), {valore});
        QCOMPARE(cerca({{"txt_50", "1-10-0001"}}), (QStringList{"2024/3", "2024/1", "2024/6"}));
        const DatiLista &dati = *lista->ogComlin->ogRecordset();
        const int data = dati.IndiceCampo(QStringLiteral("DataDoc"));
        QStringList mostrate;
        for (int r = 0; r < dati.RecordCount(); ++r)
            mostrate << dati.Testo(r, data);
        QCOMPARE(mostrate, (QStringList{"05/03/2024", "15/01/2024", "01/06/2024"}));
        QCOMPARE(lista->ovField(data, QStringLiteral("type")).toInt(), 8);
        QCOMPARE(RegistroDialoghi::istanza().testi(), QStringList());
    }

    // A value that is no number or date: the search does not run, the field
    // turns red and takes the focus; once corrected, it runs.
    void valoriNonValidi_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("valore");
        QTest::newRow("anno 20x4") << 10 << "20x4";
        QTest::newRow("numero oltre un intero lungo") << 40 << "3000000000";
        QTest::newRow("numero con decimali") << 30 << "2,5";
        // A point groups thousands for the operator, not decimals: never 1.
        QTest::newRow("numero con il punto delle migliaia") << 30 << "1.000";
        QTest::newRow("numero documento con il punto delle migliaia") << 80 << "2.000";
        QTest::newRow("numero documento") << 80 << "dodici";
        QTest::newRow("data inesistente") << 90 << "31/02/2024";
        QTest::newRow("data che non e' una data") << 100 << "ieri";
    }
    void valoriNonValidi()
    {
        QFETCH(int, campo);
        QFETCH(QString, valore);
        QCOMPARE(cerca({}).size(), 7);
        txt(lista, campo)->setText(valore);
        lista->ButtonComando(QStringLiteral("Ricerca"));
        QCOMPARE(Chiavi(*lista).size(), 7);
        QVERIFY(ColoriVb::inErrore(txt(lista, campo)));
        QCOMPARE(QApplication::focusWidget(), txt(lista, campo));
        txt(lista, campo)->clear();
        ImpostaFiltri(*lista, {{"txt_10", "2023"}, {"txt_20", "2023"}});
        lista->ButtonComando(QStringLiteral("Ricerca"));
        QCOMPARE(Chiavi(*lista), QStringList{"2023/1"});
        QVERIFY(!ColoriVb::inErrore(txt(lista, campo)));
    }

    // The ranges in the order year, reference number, document number,
    // date: the first reversed one refuses the search and turns its upper
    // bound red; a range open at one end is never reversed.
    void intervalliInvertiti_data()
    {
        QTest::addColumn<QVariantMap>("filtri");
        QTest::addColumn<int>("rosso");
        QTest::newRow("anno") << QVariantMap{{"txt_10", "2024"}, {"txt_20", "2023"}, {"txt_30", "5"}, {"txt_40", "1"}}
                              << 20;
        QTest::newRow("numero riferimento")
            << QVariantMap{{"txt_30", "5"}, {"txt_40", "1"}, {"txt_90", "02/01/2024"}, {"txt_100", "01/01/2024"}} << 40;
        QTest::newRow("numero documento")
            << QVariantMap{{"txt_70", "13"}, {"txt_80", "12"}, {"txt_90", "02/01/2024"}, {"txt_100", "01/01/2024"}}
            << 80;
        QTest::newRow("data") << QVariantMap{{"txt_90", "02/01/2024"}, {"txt_100", "01/01/2024"}} << 100;
        QTest::newRow("numeri: 9 prima di 10") << QVariantMap{{"txt_70", "9"}, {"txt_80", "10"}} << 0;
        QTest::newRow("aperti") << QVariantMap{{"txt_10", "2024"}, {"txt_20", ""}, {"txt_40", "3"}} << 0;
        QTest::newRow("uguali") << QVariantMap{{"txt_90", "05/03/2024"}, {"txt_100", "5/3/24"}} << 0;
    }
    void intervalliInvertiti()
    {
        QFETCH(QVariantMap, filtri);
        QFETCH(int, rosso);
        lista = ApriLista();
        ImpostaFiltri(*lista, filtri);
        QCOMPARE(lista->VerSelez(), rosso == 0);
        for (int i : {20, 40, 80, 100})
            QCOMPARE(ColoriVb::inErrore(txt(lista, i)), i == rosso);
    }

    // A list query the database refuses is shown, not taken for an empty list.
    void interrogazioneFallita()
    {
        QCOMPARE(cerca({}).size(), 7);
        DbPrincipale().Esegui(gsConnDb, QStringLiteral("ALTER TABLE FatDett RENAME TO FatDettVia"));
        txt(lista, 140)->setText(QStringLiteral("ART1"));
        lista->ButtonComando(QStringLiteral("Ricerca"));
        DbPrincipale().Esegui(gsConnDb, QStringLiteral("ALTER TABLE FatDettVia RENAME TO FatDett"));
        const QStringList testi = RegistroDialoghi::istanza().testi();
        QCOMPARE(testi.size(), 1);
        QVERIFY2(testi.first().startsWith(QStringLiteral("Errore(3146): ")), qPrintable(testi.first()));
        QCOMPARE(Chiavi(*lista), QStringList());
        QCOMPARE(lista->findChild<QLineEdit *>(QStringLiteral("txtRiga"))->text(), QStringLiteral("0 / 0"));
    }

    // The customer's columns join the chart of accounts; without them the
    // table stands alone, never in parentheses.
    void colonneDelCliente()
    {
        const DatiLista &dati = clienteConLeSueColonne();
        QCOMPARE(dati.RecordCount(), 1);
        QCOMPARE(dati.NumeroCampi(), 19);
        QCOMPARE(dati.Testo(0, 5), QStringLiteral("DLLLRA75C45F205Z"));
        QCOMPARE(dati.Testo(0, 6), QStringLiteral("Dell'Acqua Laura"));
        QVERIFY(lista->osSql().contains(QStringLiteral(" LEFT JOIN Pianoconti ON ")));

        const QString semplice = ListaTestate::Select({}, {});
        QVERIFY(semplice.contains(QStringLiteral(" FROM VitralTest ORDER BY ")));
        QVERIFY(!semplice.contains(u'('));
        QVERIFY(!semplice.contains(QStringLiteral("WHERE")));
    }

    // A date column's value that is no date, as other programs leave them
    // (an impossible day or a zero date in SQLite's text, PostgreSQL's
    // infinities and years past 9999): the grid, the csv and the workbook
    // show it as stored, never an empty cell; the other dates keep their
    // format.
    void dateNonDate_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("mostrato");
        // PostgreSQL's driver gives such a date as a text of its own: the
        // cell shows that text, whatever it reads.
        if (VITRAL_PG) {
            QTest::newRow("infinito") << "'infinity'" << "";
            QTest::newRow("meno infinito") << "'-infinity'" << "";
            QTest::newRow("anno 12000") << "'12000-01-01'" << "";
        } else {
            QTest::newRow("giorno inesistente") << "'2024-02-30'" << "2024-02-30";
            QTest::newRow("data zero") << "'0000-00-00'" << "0000-00-00";
            QTest::newRow("mese 13") << "'2024-13-01'" << "2024-13-01";
        }
    }
    void dateNonDate()
    {
        QFETCH(QString, valore);
        QFETCH(QString, mostrato);
        DbPrincipale().Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET DataDoc = %1 WHERE Anno = 2024 AND NumRif = 7")
                                            .arg(valore));
        const auto ripristina = qScopeGuard([] {
            DbPrincipale().Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET DataDoc = '2024-07-01'"
                                                           " WHERE Anno = 2024 AND NumRif = 7"));
        });
        QCOMPARE(cerca({{"txt_50", "1-10-0002"}}), (QStringList{"2024/2", "2024/7"}));
        const DatiLista &dati = *lista->ogComlin->ogRecordset();
        const int data = dati.IndiceCampo(QStringLiteral("DataDoc"));
        QCOMPARE(dati.Testo(0, data), QStringLiteral("10/02/2024"));
        if (mostrato.isEmpty())
            mostrato = dati.Valore(1, data).toString();
        QVERIFY(!mostrato.isEmpty());
        QVERIFY2(!GestoreRecordset::DataDaValore(dati.Valore(1, data)).isValid(), qPrintable(mostrato));
        QCOMPARE(dati.Testo(1, data), mostrato);
        QCOMPARE(dati.data(dati.index(1, data)).toString(), mostrato);
        QCOMPARE(lista->ovField(data, QStringLiteral("type")).toInt(), 8);

        const FonteComlin fonte(*lista->ogComlin);
        const QString csv = dir.filePath(QStringLiteral("lista.csv"));
        QVERIFY(UsciteFile::ScriviDelimitato(csv, fonte, {data}, QStringLiteral(";"), {}, false, {}));
        QFile letto(csv);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(letto.readAll()).split(QStringLiteral("\r\n")).mid(1, 2),
                 (QStringList{QStringLiteral("10/02/2024"), mostrato}));

        const QString xlsx = dir.filePath(QStringLiteral("lista.xlsx"));
        QVERIFY(UsciteFile::ScriviXlsx(xlsx, fonte, {data}, false, {}));
        QByteArray testi;
        QCOMPARE(LettoreZip::Leggi(xlsx,
                                   [&testi](const QString &nome) -> LettoreZip::Blocchi {
                                       // The cells' texts, shared or inline.
                                       if (!nome.startsWith(QLatin1String("xl/worksheets/"))
                                           && nome != QLatin1String("xl/sharedStrings.xml"))
                                           return {};
                                       return [&testi](QByteArrayView blocco) { testi += blocco.toByteArray(); };
                                   }),
                 QString());
        QVERIFY2(testi.contains(">" + mostrato.toUtf8() + "<"), testi.constData());
    }

    // Whole numbers beyond 2^53 (a 64-bit column) and amounts whose shown
    // value has more than fifteen significant digits (PostgreSQL gives its
    // decimals exact): a workbook cell reads as the list shows it, a number
    // only when a spreadsheet's fifteen digits hold it.
    void numeriNelFoglio()
    {
        GestoreDb &db = DbPrincipale();
        if (VITRAL_PG)
            db.Esegui(gsConnDb, QStringLiteral("ALTER TABLE VitralTest ALTER COLUMN NumRifFat TYPE BIGINT"));
        const auto ripristina = qScopeGuard([&db] {
            RipristinaDocumenti();
            if (VITRAL_PG)
                db.Esegui(gsConnDb, QStringLiteral("ALTER TABLE VitralTest ALTER COLUMN NumRifFat TYPE INTEGER"));
        });
        const QList<QPair<int, QString>> valori{{1, QStringLiteral("12345678901234.5678")},
                                                {2, QStringLiteral("123456789012.345")},
                                                {3, QStringLiteral("-99999999999999.99")},
                                                {4, QStringLiteral("100000000000000")}};
        const QList<qlonglong> fonti{9007199254740993LL, 9223372036854775807LL, 123456789012345LL, -4000000000000000000LL};
        for (qsizetype i = 0; i < valori.size(); ++i)
            db.Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET TotDoc = CAST(? AS NUMERIC(19,4)), NumRifFat = ?"
                                               " WHERE Anno = 2024 AND NumRif = ?"),
                      {valori[i].second, fonti[i], valori[i].first});
        QCOMPARE(cerca({{"txt_30", "1"}, {"txt_40", "4"}}).size(), 4);
        const DatiLista &dati = *lista->ogComlin->ogRecordset();
        const QList<int> colonne{dati.IndiceCampo(QStringLiteral("NumRifFat")), dati.IndiceCampo(QStringLiteral("TotDoc"))};
        const FonteComlin fonte(*lista->ogComlin);
        const QString xlsx = dir.filePath(QStringLiteral("numeri.xlsx"));
        QVERIFY(UsciteFile::ScriviXlsx(xlsx, fonte, colonne, false, {}));
        QByteArray foglio;
        QCOMPARE(LettoreZip::Leggi(xlsx,
                                   [&foglio](const QString &nome) -> LettoreZip::Blocchi {
                                       if (nome != QLatin1String("xl/worksheets/sheet1.xml"))
                                           return {};
                                       return [&foglio](QByteArrayView blocco) { foglio += blocco.toByteArray(); };
                                   }),
                 QString());
        // Each cell: its number as a spreadsheet keeps it, or its text.
        QMap<QString, QString> celle;
        QXmlStreamReader xml(foglio);
        QString cella;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"c") {
                cella = xml.attributes().value(QStringLiteral("r")).toString();
            } else if (xml.name() == u"v") {
                const double numero = QString::number(xml.readElementText().toDouble(), 'g', 15).toDouble();
                celle[cella] = QString::number(numero, 'f', 4);
            } else if (xml.name() == u"t") {
                celle[cella] = xml.readElementText();
            }
        }
        for (int r = 0; r < dati.RecordCount(); ++r) {
            for (int i = 0; i < colonne.size(); ++i) {
                const QString indirizzo = QString(QChar(u'A' + i)) + QString::number(r + 2);
                const QString mostrato = dati.Testo(r, colonne[i]);
                const QString scritto = celle.value(indirizzo);
                // A number cell shows the list's text with its format.
                const bool ok = scritto == mostrato
                                || Decimale::daTesto(scritto).testo(2)
                                       == Decimale::daTesto(QString(mostrato).remove(u'.').replace(u',', u'.')).testo(2);
                QVERIFY2(ok, qPrintable(QStringLiteral("%1: %2 nel foglio, %3 nella lista").arg(indirizzo, scritto, mostrato)));
            }
        }
    }

    // A fraction in a column of whole numbers (SQLite keeps 2.125 as it is
    // in an INTEGER column) is shown as stored, and the csv and the workbook
    // without the numbers' format keep its decimal point: it was written
    // 2125, a thousand times the value. A server's column of whole numbers
    // holds no fraction.
    void frazioneInColonnaDiInteri()
    {
        if (VITRAL_PG)
            QSKIP("Una colonna di interi del server non tiene frazioni");
        const auto ripristina = qScopeGuard([] { RipristinaDocumenti(); });
        DbPrincipale().Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET NumRifFat = ? WHERE Anno = 2024 AND NumRif = 1"),
                              {QVariant(2.125)});
        QCOMPARE(cerca({{"txt_30", "1"}, {"txt_40", "1"}}).size(), 1);
        const DatiLista &dati = *lista->ogComlin->ogRecordset();
        const int colonna = dati.IndiceCampo(QStringLiteral("NumRifFat"));
        QCOMPARE(dati.Testo(0, colonna), QStringLiteral("2.125"));
        const FonteComlin fonte(*lista->ogComlin);
        const QString csv = dir.filePath(QStringLiteral("frazione.csv"));
        QVERIFY(UsciteFile::ScriviDelimitato(csv, fonte, {colonna}, QStringLiteral(";"), {}, true, {}));
        QFile letto(csv);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(letto.readAll()).split(QStringLiteral("\r\n")).value(1), QStringLiteral("2.125"));
    }

    // A column sorted with empty values (a manual document's missing total)
    // puts them first going up and last going down, on either database
    // (PostgreSQL alone would do the opposite).
    void valoriVuotiNellOrdinamento()
    {
        QCOMPARE(cerca({}).size(), 7);
        Comlin &griglia = *lista->ogComlin;
        const int totale = griglia.ogRecordset()->IndiceCampo(QStringLiteral("TotDoc"));
        QueryLista query = griglia.ogRecordset()->RecordSource;
        QCOMPARE(griglia.OrdinaColonna(totale, query), 0);
        QCOMPARE(Chiavi(*lista).first(), QStringLiteral("2024/7"));
        QCOMPARE(griglia.OrdinaColonna(totale, query), 0);
        QVERIFY(query.testo.contains(QStringLiteral("VitralTest.TotDoc DESC")));
        QCOMPARE(Chiavi(*lista).last(), QStringLiteral("2024/7"));
    }

    // Dates as dd/mm/yyyy, amounts with two decimals, on either database.
    void valoriMostrati()
    {
        cerca({{"txt_50", "1-10-0001"}});
        const DatiLista &dati = *lista->ogComlin->ogRecordset();
        const int data = dati.IndiceCampo(QStringLiteral("DataDoc"));
        const int totale = dati.IndiceCampo(QStringLiteral("TotDoc"));
        QCOMPARE(dati.Testo(0, data), QStringLiteral("05/03/2024"));
        QCOMPARE(dati.Testo(1, totale), QStringLiteral("100,00"));
        QCOMPARE(dati.Valore(1, data).toDate(), QDate(2024, 1, 15));
        QCOMPARE(lista->ovField(data, QStringLiteral("TYPE")).toInt(), 8);
        QCOMPARE(lista->ovField(totale, QStringLiteral("type")).toInt(), 5);
    }
};

QTEST_MAIN(TstListaTestate)
#include "tst_listatestate.moc"
