// Two processes saving documents of the same year at once through the
// header window, on an SQLite file and (as the _pg builds) on PostgreSQL:
// every document gets its own number, none is refused and none is lost.
// The benchmark builds save 1,000 documents each.
#include "ContaRighe.h"
#include "GestoreDb.h"
#include "SchemaStore.h"
#include "SupportoPg.h"

#include <QElapsedTimer>
#include <QProcess>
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

    void dueProcessi()
    {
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
