// Units of work that the database ends by itself, on an SQLite file and (as
// tst_unitadilavoro_pg) on PostgreSQL through ODBC: once the unit has ended,
// nothing of it runs outside it, its commit is refused and the roll-back
// says whether its changes are out of the database; a refused statement
// that leaves the unit standing lets it go on. A long read inside a unit
// goes on while the unit works between its blocks.
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "GuastiDb.h"
#include "InserimentiRaggruppati.h"
#include "NumeroErrore.h"
#include "SupportoPg.h"
#include "UnitaDiLavoro.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

QString inserisci(int id)
{
    return QStringLiteral("INSERT INTO Prova (Id, Descr) VALUES (%1, 'riga %1')").arg(id);
}

} // namespace

class TstUnitaDiLavoro : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString nomeDb;
    QString schema;
    GestoreDb db;
    QString conn;

    QString righe()
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db, conn, {}, QStringLiteral("SELECT Id FROM Prova ORDER BY Id"));
        QStringList ids;
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            ids << rs.LeggiTesto(h, QStringLiteral("Id"));
        return ids.join(u',');
    }

    // A connection whose server process is cut off is of no more use: the
    // test goes on with a new one.
    void riapri()
    {
        db.ChiudiConnessione(conn);
        conn = db.ApriConnessione(nomeDb);
    }

    // Ends the unit's connection under it: a trigger's RAISE(ROLLBACK) on
    // SQLite, the server process terminated on PostgreSQL; the statement
    // that meets it fails with 3034.
    void interrompi()
    {
        if (VITRAL_PG) {
            QString errore;
            QVERIFY2(GuastiDb::TerminaProcesso(GuastiDb::ProcessoServer(db, conn), &errore), qPrintable(errore));
            QCOMPARE(NumeroErrore([&] { db.Esegui(conn, inserisci(90)); }), long(ErroreVb::UnitaInterrotta));
        } else {
            GuastiDb::Rifiuta(db, conn, QStringLiteral("ferma"), QStringLiteral("Prova"), QStringLiteral("INSERT"),
                              QStringLiteral("NEW.Id = 90"), QStringLiteral("ROLLBACK"));
            QCOMPARE(NumeroErrore([&] { db.Esegui(conn, inserisci(90)); }), long(ErroreVb::UnitaInterrotta));
        }
    }

private slots:
    void initTestCase()
    {
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        conn = db.ApriConnessione(nomeDb);
        db.Esegui(conn, QStringLiteral("CREATE TABLE Prova (Id INTEGER PRIMARY KEY, Descr VARCHAR(20))"));
        db.Esegui(conn, QStringLiteral("CREATE TABLE Figlio (Id INTEGER PRIMARY KEY, Padre INTEGER REFERENCES Prova (Id)"
                                       " DEFERRABLE INITIALLY DEFERRED)"));
    }

    void cleanupTestCase()
    {
        db.ChiudiConnessione(conn);
        SupportoPg::eliminaSchema(schema);
    }

    void init()
    {
        if (!db.ConnessioneAperta(conn) || db.LivelloTransazione(conn) > 0)
            riapri();
        if (VITRAL_PG) {
            db.Esegui(conn, QStringLiteral("DROP TRIGGER IF EXISTS ferma ON Prova"));
            db.Esegui(conn, QStringLiteral("DROP FUNCTION IF EXISTS ferma()"));
        } else {
            db.Esegui(conn, QStringLiteral("DROP TRIGGER IF EXISTS ferma"));
        }
        db.Esegui(conn, QStringLiteral("DELETE FROM Figlio"));
        db.Esegui(conn, QStringLiteral("DELETE FROM Prova"));
        db.Esegui(conn, inserisci(1));
    }

    // A statement the database refuses: only SQLite's RAISE(ROLLBACK) ends
    // the unit; ABORT, FAIL and PostgreSQL's exception undo the statement
    // and the unit goes on.
    void rifiutoNellaUnita_data()
    {
        QTest::addColumn<QString>("azione");
        QTest::addColumn<bool>("interrotta");
        if (VITRAL_PG) {
            QTest::newRow("eccezione") << "" << false;
        } else {
            QTest::newRow("ROLLBACK") << "ROLLBACK" << true;
            QTest::newRow("ABORT") << "ABORT" << false;
            QTest::newRow("FAIL") << "FAIL" << false;
        }
    }
    void rifiutoNellaUnita()
    {
        QFETCH(QString, azione);
        QFETCH(bool, interrotta);
        GuastiDb::Rifiuta(db, conn, QStringLiteral("ferma"), QStringLiteral("Prova"), QStringLiteral("INSERT"),
                          QStringLiteral("NEW.Id = 3"), azione);
        {
            UnitaDiLavoro unita(db, conn);
            db.Esegui(conn, inserisci(2));
            QCOMPARE(NumeroErrore([&] { db.Esegui(conn, inserisci(3)); }),
                     interrotta ? long(ErroreVb::UnitaInterrotta) : long(ErroreVb::ChiamataOdbcFallita));
            QCOMPARE(db.UnitaInterrotta(conn), interrotta);
            // Nothing of an ended unit runs, reads included.
            QCOMPARE(NumeroErrore([&] { db.Esegui(conn, inserisci(4)); }),
                     interrotta ? long(ErroreVb::UnitaInterrotta) : 0L);
            QCOMPARE(NumeroErrore([&] { righe(); }), interrotta ? long(ErroreVb::UnitaInterrotta) : 0L);
            QCOMPARE(NumeroErrore([&] { unita.Conferma(); }), interrotta ? long(ErroreVb::UnitaInterrotta) : 0L);
            QVERIFY(!unita.Aperta());
            QCOMPARE(unita.Annulla(), interrotta);
        }
        QCOMPARE(db.LivelloTransazione(conn), 0);
        QCOMPARE(righe(), interrotta ? QStringLiteral("1") : QStringLiteral("1,2,4"));
        // The connection works again once the unit is over.
        db.Esegui(conn, inserisci(5));
        QVERIFY(righe().endsWith(QStringLiteral(",5")));
    }

    // An inner unit of an ended one is undone with it; the outer one
    // cannot commit.
    void unitaInterna()
    {
        UnitaDiLavoro esterna(db, conn);
        db.Esegui(conn, inserisci(2));
        {
            UnitaDiLavoro interna(db, conn);
            db.Esegui(conn, inserisci(3));
            interrompi();
            if (QTest::currentTestFailed())
                return;
            QVERIFY(interna.Annulla());
        }
        QCOMPARE(NumeroErrore([&] { esterna.Conferma(); }), long(ErroreVb::UnitaInterrotta));
        QVERIFY(esterna.Annulla());
        QCOMPARE(db.LivelloTransazione(conn), 0);
        if (VITRAL_PG)
            riapri();
        QCOMPARE(righe(), QStringLiteral("1"));
    }

    // A unit left without a commit is rolled back.
    void senzaConferma()
    {
        {
            UnitaDiLavoro unita(db, conn);
            db.Esegui(conn, inserisci(2));
        }
        QCOMPARE(db.LivelloTransazione(conn), 0);
        QCOMPARE(righe(), QStringLiteral("1"));
    }

    // A commit the database refuses (a deferred foreign key) leaves nothing.
    void confermaRifiutata()
    {
        if (!VITRAL_PG)
            db.Esegui(conn, QStringLiteral("PRAGMA foreign_keys = ON"));
        UnitaDiLavoro unita(db, conn);
        db.Esegui(conn, inserisci(2));
        db.Esegui(conn, QStringLiteral("INSERT INTO Figlio (Id, Padre) VALUES (1, 99)"));
        QCOMPARE(NumeroErrore([&] { unita.Conferma(); }), long(ErroreVb::ChiamataOdbcFallita));
        QVERIFY(unita.Annulla());
        QCOMPARE(db.LivelloTransazione(conn), 0);
        QCOMPARE(righe(), QStringLiteral("1"));
        if (!VITRAL_PG)
            db.Esegui(conn, QStringLiteral("PRAGMA foreign_keys = OFF"));
    }

    // PostgreSQL: a transaction the server aborts (the driver left to do
    // nothing on errors) or the driver rolls back whole, after a failed
    // read, ends the unit.
    void transazioneAbortita_data()
    {
        QTest::addColumn<QString>("protocollo");
        QTest::newRow("abortita") << "Protocol=7.4-0";
        QTest::newRow("annullata dal driver") << "Protocol=7.4-1";
    }
    void transazioneAbortita()
    {
        if (!VITRAL_PG)
            QSKIP("solo PostgreSQL abortisce una transazione");
        QFETCH(QString, protocollo);
        const QString altra = db.ApriConnessione(nomeDb, 0, false, false, protocollo);
        {
            UnitaDiLavoro unita(db, altra);
            db.Esegui(altra, inserisci(2));
            GestoreRecordset rs;
            QCOMPARE(NumeroErrore([&] { rs.Apri(db, altra, {}, QStringLiteral("SELECT 1 / 0 AS x")); }),
                     long(ErroreVb::UnitaInterrotta));
            QCOMPARE(NumeroErrore([&] { db.Esegui(altra, inserisci(3)); }), long(ErroreVb::UnitaInterrotta));
            QCOMPARE(NumeroErrore([&] { unita.Conferma(); }), long(ErroreVb::UnitaInterrotta));
            QVERIFY(unita.Annulla());
        }
        db.ChiudiConnessione(altra);
        QCOMPARE(righe(), QStringLiteral("1"));
    }

    // PostgreSQL: a server process ended before the commit leaves nothing,
    // and the unit knows it and says so in words; ended under the commit,
    // the outcome is unknown and the unit says so.
    void processoTerminato_data()
    {
        QTest::addColumn<bool>("primaDellaConferma");
        QTest::newRow("durante la unità") << true;
        QTest::newRow("alla conferma") << false;
    }
    void processoTerminato()
    {
        if (!VITRAL_PG)
            QSKIP("solo un server ha un processo per connessione");
        QFETCH(bool, primaDellaConferma);
        {
            UnitaDiLavoro unita(db, conn);
            db.Esegui(conn, inserisci(2));
            QString errore;
            QVERIFY2(GuastiDb::TerminaProcesso(GuastiDb::ProcessoServer(db, conn), &errore), qPrintable(errore));
            if (primaDellaConferma) {
                // The operator learns that the connection went and that
                // nothing of the unit was kept, not the driver's own words
                // alone.
                const std::optional<ErroreVb> interrotta = ErroreLanciato([&] { db.Esegui(conn, inserisci(3)); });
                QVERIFY(interrotta);
                QCOMPARE(interrotta->numero(), long(ErroreVb::UnitaInterrotta));
                QVERIFY2(interrotta->descrizione().startsWith(QStringLiteral(
                             "Connessione al server del database interrotta: le modifiche non sono state registrate.")),
                         qPrintable(interrotta->descrizione()));
            }
            QString motivo;
            try {
                unita.Conferma();
            } catch (const ErroreVb &e) {
                motivo = e.descrizione();
            }
            QVERIFY(!motivo.isEmpty());
            QCOMPARE(unita.Annulla(), primaDellaConferma);
            // A commit cut off says that its changes may be in the database.
            if (!primaDellaConferma)
                QVERIFY2(motivo.startsWith(QStringLiteral("Connessione al server del database interrotta durante la "
                                                          "conferma: le modifiche potrebbero essere state registrate")),
                         qPrintable(motivo));
        }
        riapri();
        QCOMPARE(righe(), QStringLiteral("1"));
    }

    // PostgreSQL: a long unit whose statements read and write in turn, as
    // a run's do, each write in a savepoint of its own, holds no lock per
    // statement (a savepoint of the driver's own, forgotten at each of the
    // layer's, kept one until the commit and filled the server's lock
    // table); a nested unit costs none either.
    void nessunLockPerIstruzione()
    {
        if (!VITRAL_PG)
            QSKIP("solo il server tiene i lock delle sottotransazioni");
        const auto lock = [&] {
            GestoreRecordset rs;
            const QString h = rs.Apri(db, conn, {},
                                      QStringLiteral("SELECT COUNT(*) AS n FROM pg_locks WHERE pid = pg_backend_pid()"
                                                     " AND locktype = 'transactionid'"));
            return rs.LeggiIntero(h, QStringLiteral("n"));
        };
        UnitaDiLavoro unita(db, conn);
        for (int i = 2; i < 1002; ++i) {
            QCOMPARE(righe().isEmpty(), false);
            db.Esegui(conn, QStringLiteral("INSERT INTO Prova (Id, Descr) VALUES (?, ?)"), {i, QStringLiteral("riga")});
            if (i % 100 == 0) {
                UnitaDiLavoro interna(db, conn);
                db.Esegui(conn, QStringLiteral("UPDATE Prova SET Descr = ? WHERE Id = ?"), {QStringLiteral("mossa"), i});
                interna.Conferma();
            }
        }
        QVERIFY2(lock() <= 2, qPrintable(QString::number(lock())));
        unita.Conferma();
    }

    // A long read inside a unit gives the unit's own rows, past the block
    // the server sends at a time, while between its blocks other work of
    // the unit runs: an ordinary statement, an inner unit whose group of
    // rows the database refuses (a duplicate key) and that is rolled back,
    // rows written a group at a time, one of them refused alone, a second
    // read left half way, a read opened by an inner unit that is confirmed
    // (it reads on to its end) and one opened by an inner unit rolled back
    // (PostgreSQL closed its cursor with the savepoint: reading on fails, and
    // the unit stands). The commit keeps all the unit wrote.
    void letturaLungaNellaUnita()
    {
        db.Esegui(conn, QStringLiteral("INSERT INTO Prova (Id, Descr) WITH RECURSIVE n(i) AS"
                                       " (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                                       " SELECT i, 'riga' FROM n"));
        const auto conta = [&](const QString &sql) {
            GestoreRecordset rs;
            const QString h = rs.Apri(db, conn, {}, sql);
            return rs.LeggiIntero(h, QStringLiteral("n"));
        };
        const auto leggiTutte = [](LettoreSql &l) {
            long long n = 0;
            while (l.Successiva())
                ++n;
            return n;
        };
        UnitaDiLavoro unita(db, conn);
        db.Esegui(conn, inserisci(6000));
        LettoreSql l = db.Scorri(conn, QStringLiteral("SELECT Id FROM Prova WHERE Id <= ? ORDER BY Id"), {6000});
        QList<int> rifiutate;
        std::optional<LettoreSql> confermata;
        long long righeConfermata = 0;
        long long letti = 0;
        long long somma = 0;
        while (l.Successiva()) {
            const long long id = l.Valore(0).toLongLong();
            ++letti;
            somma += id;
            if (letti == 100) {
                db.Esegui(conn, QStringLiteral("UPDATE Prova SET Descr = ? WHERE Id = ?"), {QStringLiteral("letta"), id});
            } else if (letti == 2500) {
                UnitaDiLavoro interna(db, conn);
                const QVariantList righe{7000, QStringLiteral("nuova"), 1, QStringLiteral("doppia")};
                QCOMPARE(NumeroErrore([&] {
                             db.InserisciNelGruppo(conn, QStringLiteral("Prova"),
                                                   {QStringLiteral("Id"), QStringLiteral("Descr")}, righe);
                         }),
                         long(ErroreVb::ChiaveDuplicata));
                QVERIFY(interna.Annulla());
                QVERIFY(!db.UnitaInterrotta(conn));
            } else if (letti == 3000) {
                InserimentiRaggruppati gruppi(db, conn, 4);
                const int t = gruppi.AggiungiTabella(QStringLiteral("Prova"), {QStringLiteral("Id"), QStringLiteral("Descr")});
                for (const int nuovo : {7001, 7002, 2, 7003, 7004})
                    gruppi.Inserisci(t, {nuovo, QStringLiteral("gruppo")}, [&rifiutate, nuovo](bool scritta, const QString &) {
                        if (!scritta)
                            rifiutate << nuovo;
                    });
                gruppi.Scrivi();
            } else if (letti == 3500) {
                LettoreSql lasciata = db.Scorri(conn, QStringLiteral("SELECT Id FROM Prova ORDER BY Id DESC"));
                QVERIFY(lasciata.Successiva());
                QCOMPARE(lasciata.Valore(0).toLongLong(), 7004LL);
            } else if (letti == 3600) {
                UnitaDiLavoro interna(db, conn);
                db.Esegui(conn, inserisci(7005));
                confermata.emplace(db.Scorri(conn, QStringLiteral("SELECT Id FROM Prova ORDER BY Id")));
                QVERIFY(confermata->Successiva());
                righeConfermata = conta(QStringLiteral("SELECT COUNT(*) AS n FROM Prova"));
                interna.Conferma();
            } else if (letti == 4000) {
                std::optional<LettoreSql> annullata;
                {
                    UnitaDiLavoro interna(db, conn);
                    annullata.emplace(db.Scorri(conn, QStringLiteral("SELECT Id FROM Prova ORDER BY Id")));
                    QVERIFY(annullata->Successiva());
                    QVERIFY(interna.Annulla());
                }
                const long long lette = 1 + leggiTutte(*annullata);
                const long long tutte = conta(QStringLiteral("SELECT COUNT(*) AS n FROM Prova"));
                if (VITRAL_PG) {
                    QVERIFY2(lette < tutte, qPrintable(QString::number(lette)));
                    QCOMPARE(NumeroErrore([&] { throw db.ErroreOperazione(conn, annullata->Errore()); }),
                             long(ErroreVb::ChiamataOdbcFallita));
                } else {
                    QCOMPARE(lette, tutte);
                    QVERIFY(!annullata->Errore().isValid());
                }
                QVERIFY(!db.UnitaInterrotta(conn));
                // The confirmed unit's read belongs to this unit now: the
                // inner roll-back left it open.
                QCOMPARE(1 + leggiTutte(*confermata), righeConfermata);
                QVERIFY(!confermata->Errore().isValid());
            }
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(!l.Errore().isValid());
        QCOMPARE(letti, 5001LL);
        QCOMPARE(somma, 5000LL * 5001 / 2 + 6000);
        QCOMPARE(rifiutate, QList<int>{2});
        unita.Conferma();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM Prova")), 5000LL + 6);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM Prova WHERE Id >= 6000 AND Descr <> 'riga'")), 6LL);
        QCOMPARE(conta(QStringLiteral("SELECT Id AS n FROM Prova WHERE Descr = 'letta'")), 100LL);
    }

    // A long read inside a unit whose rows fail after the first ones: on
    // PostgreSQL the failed block ends the unit, as any failed read does;
    // on SQLite the statement fails alone and the unit goes on.
    void letturaLungaFallitaNellaUnita()
    {
        long long letti = 0;
        {
            UnitaDiLavoro unita(db, conn);
            db.Esegui(conn, inserisci(2));
            long errore = 0;
            {
                // Row 2901 makes the smallest integer, which has no absolute
                // value; it falls inside a block of the server's cursor.
                LettoreSql l = db.Scorri(conn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                                              " WHERE i < ?) SELECT i, abs(-9223372036854772907 - i) AS x FROM n"),
                                         {5000});
                while (l.Successiva())
                    ++letti;
                errore = NumeroErrore([&] { throw db.ErroreOperazione(conn, l.Errore()); });
            }
            QCOMPARE(errore, VITRAL_PG ? long(ErroreVb::UnitaInterrotta) : long(ErroreVb::ChiamataOdbcFallita));
            QCOMPARE(db.UnitaInterrotta(conn), bool(VITRAL_PG));
            QCOMPARE(NumeroErrore([&] { db.Esegui(conn, inserisci(3)); }), VITRAL_PG ? long(ErroreVb::UnitaInterrotta) : 0L);
            QCOMPARE(NumeroErrore([&] { unita.Conferma(); }), VITRAL_PG ? long(ErroreVb::UnitaInterrotta) : 0L);
        }
        // SQLite gives every row before the failed one; PostgreSQL the blocks
        // before the failed one.
        if (VITRAL_PG)
            QVERIFY2(letti > 0 && letti < 2900, qPrintable(QString::number(letti)));
        else
            QCOMPARE(letti, 2900LL);
        QCOMPARE(db.LivelloTransazione(conn), 0);
        QCOMPARE(righe(), VITRAL_PG ? QStringLiteral("1") : QStringLiteral("1,2,3"));
    }

    // PostgreSQL: the unit runs at the isolation level the suite's programs
    // share, and gives it back at its end.
    void isolamento()
    {
        if (!VITRAL_PG)
            QSKIP("solo una connessione a un server SQL riceve il livello di isolamento");
        const auto livello = [&] {
            GestoreRecordset rs;
            const QString h = rs.Apri(db, conn, {}, QStringLiteral("SHOW transaction_isolation"));
            return rs.LeggiTesto(h, QStringLiteral("transaction_isolation"));
        };
        UnitaDiLavoro unita(db, conn);
        QCOMPARE(livello(), QStringLiteral("read uncommitted"));
        unita.Conferma();
        QCOMPARE(livello(), QStringLiteral("read committed"));
    }
};

QTEST_MAIN(TstUnitaDiLavoro)
#include "tst_unitadilavoro.moc"
