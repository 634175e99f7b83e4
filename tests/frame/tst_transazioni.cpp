// Units of work and field existence on SQLite and (tst_transazioni_pg) on
// PostgreSQL through ODBC, where the isolation level follows the unit.
#include "ErroreVb.h"
#include "Globali.h"
#include "GestoreRecordset.h"
#include "SupportoPg.h"
#include "Transazioni.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

class TstTransazioni : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString schema;
    QString nomeDb;

    long righe()
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(*goDb, gsConnDb, {}, QStringLiteral("SELECT COUNT(*) AS n FROM Prova"));
        return long(rs.LeggiIntero(h, QStringLiteral("n")));
    }
    QString isolamento()
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(*goDb, gsConnDb, {}, QStringLiteral("SHOW transaction_isolation"));
        return rs.LeggiTesto(h, QStringLiteral("transaction_isolation"));
    }

private slots:
    void initTestCase()
    {
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        gsConnDb = DbPrincipale().ApriConnessione(nomeDb);
        goDb->Esegui(gsConnDb, QStringLiteral("CREATE TABLE Prova (Id INTEGER PRIMARY KEY, Descr VARCHAR(20))"));
    }
    void cleanupTestCase()
    {
        // Also when the start was skipped for want of a server.
        DbPrincipale().ChiudiConnessione(gsConnDb);
        SupportoPg::eliminaSchema(schema);
    }

    void annullaNonLasciaRighe()
    {
        IniziaTransazione();
        goDb->Esegui(gsConnDb, QStringLiteral("INSERT INTO Prova VALUES (1, 'a')"));
        goDb->Esegui(gsConnDb, QStringLiteral("INSERT INTO Prova VALUES (2, 'b')"));
        AnnullaTransazione();
        QCOMPARE(righe(), 0L);
        IniziaTransazione(0, true, nullptr, -1, gsConnDb);
        goDb->Esegui(gsConnDb, QStringLiteral("INSERT INTO Prova VALUES (1, 'a')"));
        ConfermaTransazione();
        QCOMPARE(righe(), 1L);
        goDb->Esegui(gsConnDb, QStringLiteral("DELETE FROM Prova"));
    }

    void livelloDiIsolamento()
    {
        if (!VITRAL_PG)
            QSKIP("solo una connessione a un server SQL riceve il livello di isolamento");
        IniziaTransazione();
        QCOMPARE(isolamento(), QStringLiteral("read uncommitted"));
        goDb->Esegui(gsConnDb, QStringLiteral("INSERT INTO Prova VALUES (5, 'x')"));
        // A nested unit leaves the isolation alone and does not spoil the outer one.
        IniziaTransazione();
        goDb->Esegui(gsConnDb, QStringLiteral("INSERT INTO Prova VALUES (6, 'y')"));
        AnnullaTransazione();
        ConfermaTransazione();
        QCOMPARE(righe(), 1L);
        QCOMPARE(isolamento(), QStringLiteral("read committed"));
        IniziaTransazione();
        AnnullaTransazione();
        QCOMPARE(isolamento(), QStringLiteral("read committed"));
        goDb->Esegui(gsConnDb, QStringLiteral("DELETE FROM Prova"));
    }

    void erroreDelleOperazioniArrivaAlChiamante()
    {
        try {
            ConfermaTransazione();
            QFAIL("nessun errore");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 3146L);
        }
    }

    void esisteCampo_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<bool>("esiste");
        QTest::newRow("si") << "Prova" << "Descr" << true;
        QTest::newRow("maiuscole") << "PROVA" << "descr" << true;
        QTest::newRow("colonna mancante") << "Prova" << "Altro" << false;
        QTest::newRow("tabella mancante") << "Nessuna" << "Descr" << false;
    }
    void esisteCampo()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(bool, esiste);
        QCOMPARE(EsisteCampo(tabella, colonna, QString()), esiste);
        QCOMPARE(EsisteCampo(tabella, colonna, gsConnDb), esiste);
        QVERIFY(!EsisteCampo(tabella, colonna, QStringLiteral("ConnessioneInesistente")));
    }

    // A connection whose search path names two schemas reaches a table of
    // the second that the first lacks, and the first's where both have one:
    // its columns are those the statements see.
    void esisteCampoNelPercorso_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<bool>("esiste");
        QTest::newRow("solo nel secondo") << "Comune" << "Valore" << true;
        QTest::newRow("solo nel secondo, colonna mancante") << "Comune" << "Descr" << false;
        QTest::newRow("in tutti e due: il primo") << "Prova" << "Descr" << true;
        QTest::newRow("in tutti e due: non quella del secondo") << "Prova" << "Valore" << false;
        QTest::newRow("in nessuno") << "Nessuna" << "Valore" << false;
    }
    void esisteCampoNelPercorso()
    {
        if (!VITRAL_PG)
            QSKIP("solo un server SQL ha più schemi nel percorso di ricerca");
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(bool, esiste);
        QString motivo, secondo;
        const QString nomeSecondo = SupportoPg::nuovoSchema(&motivo, &secondo);
        QVERIFY2(!nomeSecondo.isEmpty(), qPrintable(motivo));
        const QString connSecondo = DbPrincipale().ApriConnessione(nomeSecondo);
        goDb->Esegui(connSecondo, QStringLiteral("CREATE TABLE Comune (Codice VARCHAR(5), Valore INTEGER)"));
        goDb->Esegui(connSecondo, QStringLiteral("CREATE TABLE Prova (Codice VARCHAR(5), Valore INTEGER)"));
        DbPrincipale().ChiudiConnessione(connSecondo);
        const QString conn = DbPrincipale().ApriConnessione(nomeDb + QStringLiteral(", ") + secondo);
        const bool trovato = EsisteCampo(tabella, colonna, conn);
        DbPrincipale().ChiudiConnessione(conn);
        SupportoPg::eliminaSchema(secondo);
        QCOMPARE(trovato, esiste);
    }
};

QTEST_MAIN(TstTransazioni)
#include "tst_transazioni.moc"
