// Benchmark of the export: a store of 100,000 documents of two lines each
// (VITRAL_BENCH_DOCUMENTI to change it), exported without and with
// encryption. Prints documents per second and, for the plain export, the
// ratio to the bare selection query plus writing the same bytes. Figures
// only: nothing here is asserted on time.
#include "EsportazioneTS.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "RegistroDialoghi.h"
#include "SelezioneExport.h"
#include "SupportoExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace SupportoExport;

class BenchEsportazione : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    GestoreDb db;
    QString conn;
    MessaggiRegistrati msg;
    int documenti = 100000;
    int clienti = 1000;

    ParametriExport Parametri(const QString &file, bool criptato)
    {
        ParametriExport p;
        p.anno = QStringLiteral("2024");
        p.dataDa = QStringLiteral("01/01/2024");
        p.dataA = QStringLiteral("31/12/2024");
        p.nomeFile = file;
        p.cfProprietario = QStringLiteral("01234567890");
        p.partitaIva = QStringLiteral("01234567890");
        p.raggruppa = false;
        p.criptato = criptato;
        p.pathExe = dir.filePath(QStringLiteral("cert"));
        p.cartellaLavoro = dir.filePath(QStringLiteral("lavoro"));
        return p;
    }

    double Esporta(const ParametriExport &p, long *righe)
    {
        EsportazioneTS run(msg);
        // The window's yield, without a window.
        run.mostraRiga = [](long) { QCoreApplication::processEvents(); };
        QElapsedTimer t;
        t.start();
        const auto esito = run.Esegui(db, conn, p);
        const double secondi = t.nsecsElapsed() / 1e9;
        *righe = esito.righe;
        if (esito.stato != EsportazioneTS::Esito::Scritto)
            qWarning() << "esportazione non riuscita" << msg.testi();
        return secondi;
    }

private slots:
    void initTestCase()
    {
        RegistroDialoghi::istanza().attiva();
        if (const int n = qEnvironmentVariableIntValue("VITRAL_BENCH_DOCUMENTI"); n > 0)
            documenti = n;
        conn = db.ApriConnessione(NuovoSqlite(dir.path()));
        CreaTabelle(db, conn);
        QDir().mkpath(dir.filePath(QStringLiteral("cert")));
        QDir().mkpath(dir.filePath(QStringLiteral("lavoro")));
        QVERIFY(CreaCertificato(dir.filePath(QStringLiteral("cert"))));

        QElapsedTimer t;
        t.start();
        QSqlDatabase sql = db.database(conn);
        QVERIFY(sql.transaction());
        QSqlQuery cliente(sql), testa(sql), riga(sql);
        cliente.prepare(QStringLiteral("INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES ('1', '10', ?, ?, 'N')"));
        for (int c = 1; c <= clienti; ++c) {
            cliente.addBindValue(QString::number(c));
            cliente.addBindValue(QStringLiteral("RSSMRA80A01H%1U").arg(c, 3, 10, QLatin1Char('0')));
            QVERIFY(cliente.exec());
        }
        testa.prepare(QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, TotDoc)"
                                     " VALUES (2024, ?, '1', '10', ?, 'A', ?, ?, 'I', 30)"));
        riga.prepare(QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, ?, ?, ?, ?, ?)"));
        for (int d = 1; d <= documenti; ++d) {
            testa.addBindValue(d);
            testa.addBindValue(QString::number(1 + d % clienti));
            testa.addBindValue(d);
            testa.addBindValue(QDate(2024, 1, 1).addDays(d % 365));
            QVERIFY(testa.exec());
            for (int r = 1; r <= 2; ++r) {
                riga.addBindValue(d);
                riga.addBindValue(r);
                riga.addBindValue(r == 1 ? QStringLiteral("FC") : QStringLiteral("SP"));
                riga.addBindValue(r == 1 ? 12.5 : 17.5);
                riga.addBindValue(r == 1 ? 10 : 22);
                QVERIFY(riga.exec());
            }
        }
        QVERIFY(sql.commit());
        qInfo("store di %d documenti (%d righe) creato in %.1f s", documenti, 2 * documenti, t.elapsed() / 1000.0);
    }

    void senzaCriptazione()
    {
        const QString file = dir.filePath(QStringLiteral("Vitral2024.xml"));
        const ParametriExport p = Parametri(file, false);

        // The bare selection: the same query, every column of every row read.
        QElapsedTimer t;
        t.start();
        {
            QSqlQuery q(db.database(conn));
            q.setForwardOnly(true);
            QVERIFY(q.exec(PrepSql(p)));
            qint64 n = 0;
            const int colonne = q.record().count();
            while (q.next())
                for (int i = 0; i < colonne; ++i)
                    n += q.value(i).isNull() ? 0 : 1;
            QVERIFY(n > 0);
        }
        const double selezione = t.nsecsElapsed() / 1e9;

        long righe = 0;
        const double esportazione = Esporta(p, &righe);
        const QByteArray contenuto = LeggiFile(file);

        // Writing the same bytes, line by line as the export does.
        t.restart();
        {
            QFile f(dir.filePath(QStringLiteral("copia.xml")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (const QByteArray &r : contenuto.split('\n'))
                f.write(r + '\n');
        }
        const double scrittura = t.nsecsElapsed() / 1e9;

        qInfo("selezione nuda %.2f s + scrittura di %lld byte %.2f s = %.2f s", selezione,
              qlonglong(contenuto.size()), scrittura, selezione + scrittura);
        qInfo("esportazione XML senza criptazione: %ld righe in %.2f s, %.0f documenti/s, %.2f volte il riferimento",
              righe, esportazione, documenti / esportazione, esportazione / (selezione + scrittura));
        QCOMPARE(contenuto.count("<documentoSpesa>"), qsizetype(documenti));
    }

    void conCriptazione()
    {
        const QString file = dir.filePath(QStringLiteral("Vitral2024c.xml"));
        long righe = 0;
        const double secondi = Esporta(Parametri(file, true), &righe);
        qInfo("esportazione XML con criptazione (%d codici distinti e il proprietario): %.2f s, %.0f documenti/s",
              clienti, secondi, documenti / secondi);
        QCOMPARE(LeggiFile(file).count("<cfCittadino>"), qsizetype(documenti));
    }
};

QTEST_MAIN(BenchEsportazione)
#include "bench_esportazione.moc"
