// The demo firm made by creademo, as an SQLite file and (tst_creademo_pg)
// on PostgreSQL: its customers cover the cases the program tells apart, its
// documents keep the store's rules, the menu database holds the firm's
// expense types and the INI files point at what was made.
#include "ArchivioDocumenti.h"
#include "CreaDemo.h"
#include "ErroreVb.h"
#include "FileIni.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "NordaTsCob.h"
#include "SupportoPg.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TstCreaDemo : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString schema;
    OpzioniDemo opzioni;
    EsitoDemo esito;
    GestoreDb db;
    QString ditta;

    QStringList colonna(const QString &conn, const QString &sql, const QString &nome)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db, conn, {}, sql);
        QStringList valori;
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            valori << rs.LeggiTesto(h, nome);
        return valori;
    }

private slots:
    void initTestCase()
    {
        opzioni.cartella = dir.filePath(QStringLiteral("demo"));
        opzioni.sorgenti = QStringLiteral(VITRAL_DEMO_SORGENTI);
        if (VITRAL_PG) {
            VITRAL_SCHEMA_PG(nome, sch);
            opzioni.odbc = nome;
            schema = sch;
        }
        esito = CreaDemo::Crea(opzioni);
        ditta = db.ApriConnessione(esito.nomeDbDitta);
    }

    void cleanupTestCase()
    {
        db.ChiudiConnessione(ditta);
        SupportoPg::eliminaSchema(schema);
    }

    void clientiPrivati()
    {
        // The extraction's test of a private customer.
        QCOMPARE(colonna(ditta,
                         QStringLiteral("SELECT Conto FROM PianoConti WHERE Gruppo = '1' AND Mastro = '10' "
                                        "AND StatoGiurid = 'F' AND PartIva IS NULL AND TSIncluso <> 'N' ORDER BY Conto"),
                         QStringLiteral("Conto")),
                 (QStringList{"0001", "0002", "0003", "0004", "0005"}));
        QCOMPARE(colonna(ditta, QStringLiteral("SELECT Conto FROM PianoConti WHERE Mastro = '10' AND flagOpposizione = 'S'"),
                         QStringLiteral("Conto")),
                 QStringList{"0004"});
        QCOMPARE(colonna(ditta,
                         QStringLiteral("SELECT Conto FROM PianoConti WHERE Mastro = '10' AND StatoGiurid = 'F' AND CodFisc IS NULL"),
                         QStringLiteral("Conto")),
                 QStringList{"0005"});
        QCOMPARE(colonna(ditta, QStringLiteral("SELECT Descrizione FROM PianoConti WHERE Conto = '0003'"),
                         QStringLiteral("Descrizione")),
                 QStringList{"Dell'Acqua Laura"});
    }

    // Every document's totals equal its lines, no line holds a pseudo-code,
    // and every document's customer exists.
    void documentiCoerenti()
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db, ditta, {},
                                  QStringLiteral("SELECT VitralTest.*, PianoConti.Conto AS ContoPiano FROM VitralTest "
                                                 "LEFT JOIN PianoConti ON VitralTest.GruppoCli = PianoConti.Gruppo "
                                                 "AND VitralTest.MastroCli = PianoConti.Mastro "
                                                 "AND VitralTest.ContoCli = PianoConti.Conto"));
        ArchivioDocumenti archivio(db, ditta);
        int documenti = 0;
        for (; !rs.FineDati(h); rs.MuoviSucc(h), ++documenti) {
            const int anno = int(rs.LeggiIntero(h, QStringLiteral("VitralTest.Anno")));
            const long numRif = long(rs.LeggiIntero(h, QStringLiteral("VitralTest.NumRif")));
            const QString doc = QStringLiteral("%1/%2").arg(anno).arg(numRif);
            const TotaliRighe t = archivio.Totali(anno, numRif);
            QVERIFY2(t.importo == rs.LeggiImporto(h, QStringLiteral("TotRighe")), qPrintable(doc));
            QCOMPARE(t.nonDefinite, long(rs.LeggiIntero(h, QStringLiteral("RigheNonDef"))));
            QVERIFY2(!rs.CampoNullo(h, QStringLiteral("ContoPiano")), qPrintable(doc));
        }
        QVERIFY(documenti > 0);
        for (const QString &tipo : colonna(ditta, QStringLiteral("SELECT TipoSpesa FROM VitralDett"), QStringLiteral("TipoSpesa")))
            QVERIFY2(TipiSpesa::Memorizzabile(tipo), qPrintable(tipo));
    }

    void databaseDelMenu()
    {
        const QString menu = db.ApriConnessione(esito.fileMenu);
        const QList<VoceTipoSpesa> estrazione = ElencoTipiSpesa(db, menu, 3);
        const QList<VoceTipoSpesa> righe = ElencoTipiSpesa(db, menu, 4);
        QStringList codiciRighe;
        for (const VoceTipoSpesa &v : righe)
            codiciRighe << v.codice;
        QCOMPARE(estrazione.size(), 16);
        QCOMPARE(estrazione.first().voce(), QStringLiteral("TK -> Ticket (quota fissa e/o differenza)"));
        for (const char *pseudo : {"T1", "S2", "NE", "PR"})
            QVERIFY2(!codiciRighe.contains(QLatin1String(pseudo)), pseudo);
        QVERIFY(codiciRighe.contains(QStringLiteral("ND")));
        QCOMPARE(colonna(menu, QStringLiteral("SELECT Descr1 FROM Appoggio WHERE Codice = 'PdfEmail'"),
                         QStringLiteral("Descr1")),
                 QStringList{"§Titolo§ del §Data§"});
        QVERIFY(!colonna(menu, QStringLiteral("SELECT Codice FROM Decodifiche WHERE TipoTab = 'FENatura'"),
                         QStringLiteral("Codice")).isEmpty());
        db.ChiudiConnessione(menu);
    }

    void fileIni()
    {
        QString v;
        QVERIFY(FileIni::Leggi(esito.fileIni, QStringLiteral("Menu"), QStringLiteral("NomeDB"), v));
        QCOMPARE(v, esito.fileMenu);
        QVERIFY(FileIni::Leggi(esito.fileIni, QStringLiteral("Parametri Generali"), QStringLiteral("OrdIniDBase"), v));
        QCOMPARE(v, esito.fileIni2);
        QVERIFY(FileIni::Leggi(esito.fileIni2, QStringLiteral("Base"), QStringLiteral("DirVitral"), v));
        QVERIFY(QDir(v).exists());
        QVERIFY(v.endsWith(u'/'));
    }

    // A second run on the same target.
    void secondaVolta()
    {
        if (VITRAL_PG) {
            // The server keeps the tables: refused unless asked to drop them.
            QCOMPARE([&] {
                try {
                    CreaDemo::Crea(opzioni);
                } catch (const ErroreVb &e) {
                    return e.numero();
                }
                return 0L;
            }(), long(ErroreVb::ChiamataOdbcFallita));
            opzioni.ricrea = true;
        }
        db.Esegui(ditta, QStringLiteral("DELETE FROM VitralDett"));
        db.ChiudiConnessione(ditta);
        CreaDemo::Crea(opzioni);
        ditta = db.ApriConnessione(esito.nomeDbDitta);
        QVERIFY(!colonna(ditta, QStringLiteral("SELECT TipoSpesa FROM VitralDett"), QStringLiteral("TipoSpesa")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstCreaDemo)
#include "tst_creademo.moc"
