// Two processes saving documents of the same year at once through the
// header window, on an SQLite file and (as the _pg builds) on PostgreSQL,
// also on a server that speaks Italian: every document gets its own number,
// none is refused and none is lost. The benchmark builds save 1,000
// documents each.
#include "ContaRighe.h"
#include "GestoreDb.h"
#include "SchemaStore.h"
#include "SupportoPg.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TstSalvataggiParalleli : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString nomeDb;
    QString schema;

private slots:
    void initTestCase()
    {
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        GestoreDb db;
        const QString conn = db.ApriConnessione(nomeDb);
        SchemaStore::CreaTabelle(db, conn);
        db.ChiudiConnessione(conn);
    }

    void cleanupTestCase() { SupportoPg::eliminaSchema(schema); }

    void init()
    {
        GestoreDb db;
        const QString conn = db.ApriConnessione(nomeDb);
        db.Esegui(conn, QStringLiteral("DELETE FROM VitralTest"));
        db.ChiudiConnessione(conn);
    }

    // The server's language of its messages for the processes' sessions
    // (lc_messages, through the client library's options).
    void dueProcessi_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::newRow("C") << QString();
        QTest::newRow("italiano") << QStringLiteral("it_IT.UTF-8");
    }
    void dueProcessi()
    {
        QFETCH(QString, lingua);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        if (!lingua.isEmpty()) {
            if (!VITRAL_PG)
                QSKIP("SQLite ha una sola lingua");
            if (qEnvironmentVariableIntValue("VITRAL_DOCUMENTI_PROVA") > 0)
                QSKIP("il carico si misura in una lingua");
            GestoreDb db;
            const QString conn = db.ApriConnessione(nomeDb);
            const bool conosciuta = QSqlQuery(db.database(conn)).exec(QStringLiteral("SET lc_messages = '%1'").arg(lingua));
            db.ChiudiConnessione(conn);
            if (!conosciuta)
                QSKIP(qPrintable(QStringLiteral("il server non conosce la lingua %1").arg(lingua)));
            ambiente.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c lc_messages=%1").arg(lingua));
        }
        // 15 in the test run; the benchmark asks for more.
        const int perProcesso = qEnvironmentVariableIntValue("VITRAL_DOCUMENTI_PROVA") > 0
                                    ? qEnvironmentVariableIntValue("VITRAL_DOCUMENTI_PROVA")
                                    : 15;
        QElapsedTimer tempo;
        tempo.start();
        QList<QProcess *> processi;
        for (const QString &prefisso : {QStringLiteral("A"), QStringLiteral("B")}) {
            auto *p = new QProcess(this);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->setProcessEnvironment(ambiente);
            p->start(QStringLiteral(VITRAL_SALVA_TESTATE),
                     {nomeDb, QStringLiteral("2024"), QString::number(perProcesso), prefisso});
            processi << p;
        }
        for (QProcess *p : std::as_const(processi)) {
            QVERIFY(p->waitForFinished(-1));
            const QString uscita = QString::fromUtf8(p->readAll());
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, qPrintable(uscita));
            QVERIFY2(uscita.contains(QStringLiteral("salvati %1 rifiutati 0").arg(perProcesso)), qPrintable(uscita));
        }
        qInfo("%d documenti salvati da due processi in %lld ms", 2 * perProcesso, tempo.elapsed());
        GestoreDb db;
        const QString conn = db.ApriConnessione(nomeDb);
        QCOMPARE(ContaRighe(db, conn, QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE Anno = 2024")),
                 2L * perProcesso);
        QCOMPARE(ContaRighe(db, conn, QStringLiteral("SELECT MAX(NumRif) AS n FROM VitralTest WHERE Anno = 2024")),
                 2L * perProcesso);
        QCOMPARE(ContaRighe(db, conn, QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE PreDoc = 'A'")),
                 long(perProcesso));
        db.ChiudiConnessione(conn);
    }
};

QTEST_MAIN(TstSalvataggiParalleli)
#include "tst_salvataggiparalleli.moc"
