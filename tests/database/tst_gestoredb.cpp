// The database layer on an SQLite file and (as tst_gestoredb_pg) on
// PostgreSQL through ODBC: opening errors, literals and bound values,
// column names on joins, editable results, affected rows, duplicate keys,
// rows another connection holds, units of work, and readers whose values,
// columns and bound values are those of Qt's drivers however they read.
#include "CelleLette.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "LettoreOdbc.h"
#include "LettoreSqlite.h"
#include "GestoreRecordset.h"
#include "GuastiDb.h"
#include "NumeriConVirgola.h"
#include "NumeroErrore.h"
#include "SupportoPg.h"
#include "UnitaDiLavoro.h"
#include "UtilGen.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <numeric>
#include <future>
#include <optional>

#include <sys/stat.h>
#include <time.h>

class TstGestoreDb : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString nomeDb;
    QString schema;
    GestoreDb db;
    QString conn;
    UtilGen u;

    void esegui(const QString &sql) { db.Esegui(conn, sql); }

    // A role of the server's own that may hold `limite` connections at a
    // time and read Testa, and one connection of it: whatever else it asks
    // for beyond the limit is refused. Gone, with its grants, when `togli`
    // runs.
    QString connessioneUnica(GestoreDb &unica, const QString &nome, std::function<void()> &togli, int limite = 1)
    {
        const QString ruolo = nome + QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
        esegui(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' CONNECTION LIMIT %3").arg(ruolo, nome).arg(limite));
        esegui(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, ruolo));
        esegui(QStringLiteral("GRANT SELECT ON Testa TO %1").arg(ruolo));
        togli = [this, ruolo] {
            esegui(QStringLiteral("REVOKE ALL ON Testa FROM %1").arg(ruolo));
            esegui(QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM %2").arg(schema, ruolo));
            esegui(QStringLiteral("DROP ROLE %1").arg(ruolo));
        };
        return unica.ApriConnessione(QStringLiteral("ODBC;") + SupportoPg::connectBase()
                                     + QStringLiteral(";UID=%1;PWD=%2;ConnSettings=SET search_path TO %3")
                                           .arg(ruolo, nome, schema));
    }

    long conta(const QString &sql)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db, conn, {}, sql);
        return long(rs.LeggiIntero(h, QStringLiteral("n")));
    }

    // The ways a reader reads: Leggi, Scorri outside a unit, Scorri inside
    // one, ScorriInAnticipo (another thread's reads on SQLite).
    enum class Modo { Leggi, Scorri, ScorriNellaUnita, ScorriInAnticipo };
    static constexpr std::pair<const char *, Modo> kModi[] = {{"Leggi", Modo::Leggi},
                                                              {"Scorri", Modo::Scorri},
                                                              {"Scorri nella unità", Modo::ScorriNellaUnita},
                                                              {"Scorri in anticipo", Modo::ScorriInAnticipo}};

    LettoreSql leggi(Modo modo, const QString &sql, const QVariantList &valori = {})
    {
        switch (modo) {
        case Modo::Leggi: return db.Leggi(conn, sql, valori);
        case Modo::ScorriInAnticipo: return db.ScorriInAnticipo(conn, sql, valori);
        default: return db.Scorri(conn, sql, valori);
        }
    }

    static void modiDiLettura()
    {
        QTest::addColumn<int>("modo");
        for (const auto &[nome, modo] : kModi)
            QTest::newRow(nome) << int(modo);
    }

    // What Qt's driver reads of a SELECT, with exact decimals.
    struct LetturaQt
    {
        bool riuscita = false;
        QSqlRecord record;
        QList<QVariantList> righe;
    };

    LetturaQt letturaQt(const QString &sql, const QVariantList &valori)
    {
        LetturaQt l;
        QSqlQuery qt(db.database(conn));
        qt.setForwardOnly(true);
        qt.setNumericalPrecisionPolicy(QSql::HighPrecision);
        qt.prepare(sql);
        for (const QVariant &v : valori)
            qt.addBindValue(v);
        l.riuscita = qt.exec();
        l.record = qt.record();
        while (qt.next()) {
            QVariantList riga;
            for (int i = 0; i < l.record.count(); ++i)
                riga << qt.value(i);
            l.righe << riga;
        }
        return l;
    }

    // A table with a value of each kind: row 1 full, row 2 with Nulls, an
    // empty text and negative numbers, row 3 only Nulls.
    void creaValori()
    {
        esegui(QStringLiteral("CREATE TABLE Valori (Id INTEGER PRIMARY KEY, Piccolo SMALLINT, Grande BIGINT,"
                              " Testo VARCHAR(20), Lungo TEXT, Giorno DATE, Istante TIMESTAMP, Importo NUMERIC(19,4),"
                              " Fine NUMERIC(30,12), Reale FLOAT, Byte %1)")
                   .arg(VITRAL_PG ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
        // Longer than a value that a reader takes in one piece.
        const QString lungo = QStringLiteral("Città €, \U0001F600 ").repeated(300);
        const QString sqlInserisci = QStringLiteral(
            "INSERT INTO Valori (Id, Piccolo, Grande, Testo, Lungo, Giorno, Istante, Importo, Fine, Reale, Byte)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        db.Esegui(conn, sqlInserisci,
                  {1, 7, qlonglong(9000000000), QStringLiteral("Dell'Orto"), lungo, QDate(2024, 2, 29),
                   QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12, 345)), QStringLiteral("1234.5678"),
                   QStringLiteral("12345678901234567.123456789012"), 1.5, QByteArray(2000, '\xab')});
        db.Esegui(conn, sqlInserisci,
                  {2, -7, qlonglong(-9000000000), QStringLiteral(""), QString(), QVariant(), QVariant(),
                   QStringLiteral("-0.1"), QStringLiteral("-0.000000000001"), -2.25, QByteArray("\x01\x02\xff", 3)});
        esegui(QStringLiteral("INSERT INTO Valori (Id) VALUES (3)"));
    }

    static void stessoValore(const QVariant &v, const QVariant &a, const QString &dove)
    {
        QVERIFY2(v.isNull() == a.isNull(), qPrintable(dove));
        QVERIFY2(ValoreNulloSql(v) == ValoreNulloSql(a), qPrintable(dove));
        QVERIFY2(v.metaType() == a.metaType(), qPrintable(dove + u' ' + QLatin1String(v.typeName())));
        QVERIFY2(v == a, qPrintable(dove + u' ' + v.toString()));
    }

    // A cell read in place gives what its value would: a whole number, a
    // real, UTF-8 bytes, a text made, or Null.
    static void inPosto(const CelleLette &celle, std::size_t i, const QVariant &a, const QString &dove)
    {
        QVERIFY2(celle.nullo(i) == a.isNull(), qPrintable(dove));
        if (const auto n = celle.intero(i))
            QVERIFY2(a.typeId() == QMetaType::LongLong && a.toLongLong() == *n, qPrintable(dove));
        if (const auto d = celle.reale(i))
            QVERIFY2(a.typeId() == QMetaType::Double && a.toDouble() == *d, qPrintable(dove));
        if (const auto b = celle.utf8(i))
            QVERIFY2(a.typeId() == QMetaType::QString && a.toString() == QString::fromUtf8(*b), qPrintable(dove));
        if (const QString *t = celle.testoFatto(i))
            stessoValore(*t, a, dove);
    }

    // What a reader of `modo` reads of the SELECT is what Qt's driver read.
    void confronta(const LetturaQt &atteso, Modo modo, const QString &sql, const QVariantList &valori)
    {
        std::optional<UnitaDiLavoro> unita;
        if (modo == Modo::ScorriNellaUnita)
            unita.emplace(db, conn);
        std::optional<LettoreSql> l;
        const long errore = NumeroErrore([&] {
            l.emplace(leggi(modo, sql, valori));
        });
        QCOMPARE(errore == 0, atteso.riuscita);
        if (!l)
            return;
        QCOMPARE(l->Colonne(), atteso.record.count());
        const QSqlRecord record = l->Record();
        for (int i = 0; i < atteso.record.count(); ++i) {
            const QSqlField a = atteso.record.field(i);
            // The ODBC driver of Qt 6.4 leaves bytes after the table's NUL.
            const QString tabella = a.tableName().section(QChar(0), 0, 0);
            QCOMPARE(l->NomeColonna(i), a.name());
            QCOMPARE(l->TabellaColonna(i), tabella);
            QCOMPARE(record.field(i).name(), a.name());
            QCOMPARE(record.field(i).tableName(), tabella);
            QCOMPARE(record.field(i).metaType(), a.metaType());
            if (VITRAL_PG) {
                QCOMPARE(record.field(i).length(), a.length());
                QCOMPARE(record.field(i).precision(), a.precision());
                QCOMPARE(record.field(i).typeID(), a.typeID());
            }
        }
        for (const QVariantList &riga : atteso.righe) {
            QVERIFY(l->Successiva());
            // The row's cells copied, read later, and their texts made once.
            CelleLette celle;
            l->CopiaRiga(celle);
            l->CopiaRiga(celle);
            QCOMPARE(celle.numero(), std::size_t(2 * riga.size()));
            for (int i = 0; i < riga.size(); ++i) {
                const QString dove = QStringLiteral("riga %1 colonna %2").arg(riga.at(0).toString()).arg(i);
                const std::size_t fatta = std::size_t(riga.size() + i);
                TestiColonna testi;
                celle.faiTesto(fatta, testi);
                for (const QVariant &v : {l->Valore(i), celle.valore(std::size_t(i)), celle.valore(fatta)})
                    stessoValore(v, riga.at(i), dove);
                inPosto(celle, std::size_t(i), riga.at(i), dove);
                inPosto(celle, fatta, riga.at(i), dove);
            }
        }
        QVERIFY(!l->Successiva());
        QVERIFY(!l->Errore().isValid());
    }

private slots:
    void initTestCase()
    {
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        conn = db.ApriConnessione(nomeDb);
        QVERIFY(!conn.isEmpty());
        QCOMPARE(db.dialetto(conn), VITRAL_PG ? Dialetto::PostgreSQL : Dialetto::SQLite);
        QCOMPARE(db.LeggiProp(conn + QStringLiteral(":DbTipoSql")).toBool(), bool(VITRAL_PG));
        esegui(QStringLiteral("CREATE TABLE Testa (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, "
                              "Descr VARCHAR(200), DataDoc DATE, TotDoc NUMERIC(19,4), PRIMARY KEY (Anno, NumRif))"));
        esegui(QStringLiteral("CREATE TABLE Righe (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, RigDet INTEGER NOT NULL, "
                              "Descr VARCHAR(200), Importo NUMERIC(19,4), PRIMARY KEY (Anno, NumRif, RigDet))"));
    }

    void cleanupTestCase()
    {
        db.ChiudiConnessione(conn);
        SupportoPg::eliminaSchema(schema);
    }

    void init()
    {
        esegui(QStringLiteral("DELETE FROM Righe"));
        esegui(QStringLiteral("DELETE FROM Testa"));
    }


    // Quotes, semicolons and SQL words travel unchanged, quoted or bound.
    void testiDifficiliAndataERitorno_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("apice") << "Dell'Orto";
        QTest::newRow("punto e virgola e keyword") << "x'); DELETE FROM Testa; --";
        QTest::newRow("doppi apici") << "\"virgolette\" e \\ barra";
        QTest::newRow("accenti e euro") << "Città di Forlì €";
        QTest::newRow("vuoto") << "";
    }
    void testiDifficiliAndataERitorno()
    {
        QFETCH(QString, testo);
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif, Descr) VALUES (2024, 1, %1)").arg(u.ValoreSql(testo, 8)));
        db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif, Descr) VALUES (?, ?, ?)"),
                  {2024, 2, testo});
        GestoreRecordset rs;
        const QString h = rs.Apri(db, conn, {}, QStringLiteral("SELECT * FROM Testa WHERE Descr = %1 ORDER BY NumRif")
                                                     .arg(u.ValoreSql(testo, 8)));
        QCOMPARE(rs.NumRecord(h), 2L);
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("Testa.Descr")), testo);
        rs.MuoviSucc(h);
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("descr")), testo);
        rs.MuoviSucc(h);
        QVERIFY(rs.FineDati(h));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM Righe")), 0L);
    }

    // A date as the drivers give it: a date, a date and time, ISO text with
    // or without a time (SQLite), or text as the operator types it.
    void dataDaValore_data()
    {
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<QDate>("atteso");
        QTest::newRow("data") << QVariant(QDate(2024, 2, 29)) << QDate(2024, 2, 29);
        QTest::newRow("data e ora") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(23, 59))) << QDate(2024, 3, 5);
        QTest::newRow("testo ISO") << QVariant(QStringLiteral("2024-02-29")) << QDate(2024, 2, 29);
        QTest::newRow("testo ISO con ora") << QVariant(QStringLiteral("2024-03-05 10:11:12")) << QDate(2024, 3, 5);
        QTest::newRow("testo ISO con T") << QVariant(QStringLiteral("2024-03-05T10:11")) << QDate(2024, 3, 5);
        QTest::newRow("tra spazi") << QVariant(QStringLiteral(" 2024-03-05 ")) << QDate(2024, 3, 5);
        QTest::newRow("come si scrive") << QVariant(QStringLiteral("05/03/2024")) << QDate(2024, 3, 5);
        QTest::newRow("giorno che non c'è") << QVariant(QStringLiteral("2023-02-29")) << QDate();
        QTest::newRow("cifre mancanti") << QVariant(QStringLiteral("2024-3-5")) << QDate();
        QTest::newRow("vuoto") << QVariant(QStringLiteral("")) << QDate();
        QTest::newRow("Null") << QVariant(QMetaType::fromType<QString>()) << QDate();
    }
    void dataDaValore()
    {
        QFETCH(QVariant, valore);
        QFETCH(QDate, atteso);
        QCOMPARE(GestoreRecordset::DataDaValore(valore), atteso);
    }

    void importiEDate()
    {
        db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif, DataDoc, TotDoc) VALUES (?, ?, ?, ?)"),
                  {2024, 1, QDate(2024, 2, 29), QVariant::fromValue(Importo::daTesto(QStringLiteral("1234,5678")).testo())});
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif, DataDoc, TotDoc) VALUES (2024, 2, %1, %2)")
                   .arg(u.ValoreSql(UtilGen::DataVuota(), 7), u.ValoreSql(QStringLiteral("-0,1"), 5)));
        GestoreRecordset rs;
        const QString h = rs.Apri(db, conn, {}, QStringLiteral("SELECT * FROM Testa WHERE DataDoc >= %1 ORDER BY NumRif")
                                                     .arg(u.ValoreSql(QDate(100, 1, 1), 7)));
        QCOMPARE(rs.LeggiData(h, QStringLiteral("DataDoc")), QDate(2024, 2, 29));
        QCOMPARE(rs.LeggiImporto(h, QStringLiteral("TotDoc")).testo(), QStringLiteral("1234.5678"));
        rs.MuoviSucc(h);
        QCOMPARE(rs.LeggiData(h, QStringLiteral("Testa.DataDoc")), UtilGen::DataVuota());
        QCOMPARE(rs.LeggiImporto(h, QStringLiteral("TotDoc")).testo(), QStringLiteral("-0.1000"));
        // A sum over no rows is Null, which reads as 0.
        const QString s = rs.Apri(db, conn, {}, QStringLiteral("SELECT SUM(Importo) AS t FROM Righe"));
        QVERIFY(rs.CampoNullo(s, QStringLiteral("t")));
        QVERIFY(rs.LeggiImporto(s, QStringLiteral("t")).zero());
    }

    // On a desktop whose numbers have a decimal comma, an amount read from
    // the server keeps its point: the driver handed it over as "1234,5000",
    // which the server refused when bound again to find the row unchanged.
    void importoRilettoInOgniLocale_data()
    {
        QTest::addColumn<bool>("virgola");
        QTest::addColumn<QString>("importo");
        QTest::newRow("C, decimali") << false << "1234,56";
        QTest::newRow("virgola, decimali") << true << "1234,56";
        QTest::newRow("virgola, zero") << true << "0";
        QTest::newRow("virgola, negativo piccolo") << true << "-0,0001";
    }
    void importoRilettoInOgniLocale()
    {
        QFETCH(bool, virgola);
        QFETCH(QString, importo);
        std::optional<NumeriConVirgola> locale;
        if (virgola) {
            locale.emplace();
            if (!locale->Valido())
                QSKIP("nessun locale con la virgola decimale, e localedef non ne fa uno");
        }
        // A connection opened under that locale, as the program opens its own.
        GestoreDb altro;
        const QString c = altro.ApriConnessione(nomeDb);
        const auto chiudi = qScopeGuard([&] { altro.ChiudiConnessione(c); });
        const Importo atteso = Importo::daTesto(importo);
        altro.Esegui(c, QStringLiteral("INSERT INTO Testa (Anno, NumRif, TotDoc) VALUES (2024, 1, ?)"),
                     {QVariant::fromValue(atteso.testo())});
        GestoreRecordset rs;
        const QString h = rs.Apri(altro, c, {}, QStringLiteral("SELECT TotDoc FROM Testa WHERE Anno = 2024"));
        QCOMPARE(rs.LeggiImporto(h, QStringLiteral("TotDoc")).testo(), atteso.testo());
        const IstruzioneSql uguale = ValeAncora(QStringLiteral("TotDoc"), rs.LeggiCampo(h, QStringLiteral("TotDoc")));
        rs.Chiudi(h);
        const std::optional<ErroreVb> errore = ErroreLanciato([&] {
            altro.Esegui(c, QStringLiteral("UPDATE Testa SET Descr = 'invariata' WHERE Anno = 2024 AND ") + uguale.sql,
                         uguale.valori);
        });
        QVERIFY2(!errore, errore ? qPrintable(errore->descrizione()) : "");
        const QString l = rs.Apri(altro, c, {}, QStringLiteral("SELECT Descr FROM Testa WHERE Anno = 2024"));
        QCOMPARE(rs.LeggiTesto(l, QStringLiteral("Descr")), QStringLiteral("invariata"));
        rs.Chiudi(l);
    }

    // A timestamp whose wall-clock time the desktop's time zone skips (the
    // hour the clocks go forward, a day a zone left out) is still a value:
    // read and written again it stays what it was, and it still finds its row.
    void istanteNelCambioDiOra_data()
    {
        QTest::addColumn<QByteArray>("fuso");
        QTest::addColumn<QString>("istante");
        QTest::newRow("Roma, ora legale") << QByteArray("Europe/Rome") << "2024-03-31 02:30:00";
        QTest::newRow("Roma, ora solare") << QByteArray("Europe/Rome") << "2024-10-27 02:30:00";
        QTest::newRow("Roma, 29 febbraio") << QByteArray("Europe/Rome") << "2024-02-29 00:00:00";
        QTest::newRow("New York, ora legale") << QByteArray("America/New_York") << "2024-03-10 02:30:00";
        QTest::newRow("Kiritimati, giorno saltato") << QByteArray("Pacific/Kiritimati") << "1994-12-31 00:00:00";
    }
    void istanteNelCambioDiOra()
    {
        QFETCH(QByteArray, fuso);
        QFETCH(QString, istante);
        const QByteArray prima = qgetenv("TZ");
        qputenv("TZ", fuso);
        tzset();
        const auto ripristina = qScopeGuard([&] {
            if (prima.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", prima);
            tzset();
        });
        // One table for every row: the grouped insert keeps its statement.
        esegui(QStringLiteral("CREATE TABLE IF NOT EXISTS Istanti (Id INTEGER, Quando TIMESTAMP)"));
        esegui(QStringLiteral("DELETE FROM Istanti"));
        db.Esegui(conn,
                  QStringLiteral("INSERT INTO Istanti (Id, Quando) VALUES (1, %1)")
                      .arg(VITRAL_PG ? QStringLiteral("CAST(? AS TIMESTAMP)") : QStringLiteral("?")),
                  {istante});
        GestoreRecordset rs;
        const QString h = rs.Apri(db, conn, {}, QStringLiteral("SELECT Quando FROM Istanti WHERE Id = 1"));
        const QVariant letto = rs.LeggiCampo(h, QStringLiteral("Quando"));
        rs.Chiudi(h);
        QCOMPARE(GestoreRecordset::DataDaValore(letto), QDate::fromString(istante.left(10), Qt::ISODate));
        db.Esegui(conn, QStringLiteral("INSERT INTO Istanti (Id, Quando) VALUES (2, ?)"), {letto});
        {
            UnitaDiLavoro unita(db, conn);
            const QVariantList riga{3, letto};
            QCOMPARE(db.InserisciNelGruppo(conn, QStringLiteral("Istanti"), {QStringLiteral("Id"), QStringLiteral("Quando")},
                                           riga),
                     1L);
            unita.Conferma();
        }
        const IstruzioneSql uguale = ValeAncora(QStringLiteral("Quando"), letto);
        db.Esegui(conn, QStringLiteral("UPDATE Istanti SET Id = Id + 10 WHERE ") + uguale.sql, uguale.valori);
        // Every row found unchanged, and the copies the same day and time.
        const QString l = rs.Apri(db, conn, {},
                                  QStringLiteral("SELECT Id, CAST(Quando AS VARCHAR(40)) AS Testo FROM Istanti ORDER BY Id"));
        for (const long long id : {11, 12, 13}) {
            QVERIFY(!rs.FineDati(l));
            QCOMPARE(rs.LeggiIntero(l, QStringLiteral("Id")), id);
            QCOMPARE(rs.LeggiTesto(l, QStringLiteral("Testo")).left(19).replace(u'T', u' '), istante);
            rs.MuoviSucc(l);
        }
        rs.Chiudi(l);
    }

    void colonneSuJoinEAlias()
    {
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif, Descr) VALUES (2024, 7, 'testa')"));
        esegui(QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet, Descr, Importo) VALUES (2024, 7, 1, 'riga', 10)"));
        GestoreRecordset rs;
        const QString h = rs.Apri(db, conn, {},
                                  QStringLiteral("SELECT Testa.*, Righe.RigDet, Righe.Descr, Righe.Importo AS Valore "
                                                 "FROM Testa INNER JOIN Righe ON Testa.Anno = Righe.Anno "
                                                 "AND Testa.NumRif = Righe.NumRif"));
        QVERIFY(!rs.Vuoto(h));
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("Testa.Descr")), QStringLiteral("testa"));
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("RIGHE.DESCR")), QStringLiteral("riga"));
        QCOMPARE(rs.LeggiImporto(h, QStringLiteral("Valore")).testo(0), QStringLiteral("10"));
        QCOMPARE(rs.LeggiIntero(h, QStringLiteral("Righe.RigDet")), 1LL);
        // A table the result does not name (a view, an alias): the one column of that name.
        QCOMPARE(rs.LeggiIntero(h, QStringLiteral("VistaRighe.RigDet")), 1LL);
        QCOMPARE(NumeroErrore([&] { rs.LeggiCampo(h, QStringLiteral("Inesistente")); }), 3265L);
        rs.Chiudi(h);
        QCOMPARE(NumeroErrore([&] { rs.LeggiCampo(h, QStringLiteral("Anno")); }), 91L);
    }

    void risultatoModificabile()
    {
        for (int n : {3, 1, 2})
            db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif, Descr) VALUES (?, ?, ?)"),
                      {2024, n, QStringLiteral("doc %1").arg(n)});
        // Renumbering through an editable result while the table changes.
        GestoreRecordset rs;
        const QString h = rs.Apri(db, conn, {}, QStringLiteral("SELECT * FROM Testa WHERE Anno = 2024 ORDER BY NumRif"),
                                  false, GestoreRecordset::Dinamico);
        QCOMPARE(rs.NumRecord(h), 3L);
        int nuovo = 10;
        while (!rs.FineDati(h)) {
            rs.Modifica(h);
            rs.ScriviCampo(h, QStringLiteral("Testa.NumRif"), nuovo++);
            rs.Aggiorna(h);
            rs.MuoviSucc(h);
        }
        rs.Aggiungi(h);
        rs.ScriviCampo(h, QStringLiteral("Anno"), 2024);
        rs.ScriviCampo(h, QStringLiteral("NumRif"), 20);
        rs.ScriviCampo(h, QStringLiteral("Descr"), QStringLiteral("nuovo; con 'apice'"));
        rs.Aggiorna(h);
        GestoreRecordset v;
        const QString k = v.Apri(db, conn, {}, QStringLiteral("SELECT NumRif, Descr FROM Testa ORDER BY NumRif"));
        QStringList visti;
        for (; !v.FineDati(k); v.MuoviSucc(k))
            visti << QStringLiteral("%1:%2").arg(v.LeggiIntero(k, QStringLiteral("NumRif"))).arg(v.LeggiTesto(k, QStringLiteral("Descr")));
        QCOMPARE(visti, (QStringList{"10:doc 1", "11:doc 2", "12:doc 3", "20:nuovo; con 'apice'"}));
        // A forward-only result cannot be edited.
        QCOMPARE(NumeroErrore([&] { v.Modifica(k); }), 3027L);
    }

    void righeToccateEChiaveDuplicata()
    {
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)"));
        QCOMPARE(db.DatabaseDao(conn).RecordsAffected(), 1L);
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 2)"));
        esegui(QStringLiteral("UPDATE Testa SET Descr = 'x' WHERE Anno = 2024"));
        QCOMPARE(db.RecordsAffected(conn), 2L);
        esegui(QStringLiteral("DELETE FROM Testa WHERE Anno = 1999"));
        QCOMPARE(db.RecordsAffected(conn), 0L);
        QCOMPARE(NumeroErrore([&] { esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)")); }), 3022L);
        QCOMPARE(NumeroErrore([&] {
                     db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (?, ?)"), {2024, 2});
                 }),
                 3022L);
        QCOMPARE(NumeroErrore([&] { esegui(QStringLiteral("INSERT INTO Inesistente VALUES (1)")); }), 3146L);
    }

    // A table or a column a statement names and the firm's database lacks
    // (another version of the suite's tables) is named in words before the
    // driver's text; the number stays the one of a refused statement.
    void tabellaOColonnaMancante_data()
    {
        QTest::addColumn<bool>("lettura");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("tabella letta") << true << "SELECT * FROM FatSpese" << "Nel database manca la tabella 'fatspese'.";
        QTest::newRow("tabella scritta") << false << "INSERT INTO FatSpese (Anno) VALUES (2024)"
                                         << "Nel database manca la tabella 'fatspese'.";
        QTest::newRow("colonna letta") << true << "SELECT Testa.DataRif FROM Testa"
                                       << "Nel database manca la colonna 'testa.datarif'.";
        QTest::newRow("colonna scritta") << false << "UPDATE Testa SET DataRif = 1"
                                         << (VITRAL_PG ? "Nel database manca la colonna 'testa.datarif'."
                                                       : "Nel database manca la colonna 'datarif'.");
        // SQLite words a column an INSERT names otherwise than one it reads.
        QTest::newRow("colonna inserita") << false << "INSERT INTO Testa (Anno, NumRif, DataRif) VALUES (2024, 9, 1)"
                                          << "Nel database manca la colonna 'testa.datarif'.";
    }
    void tabellaOColonnaMancante()
    {
        QFETCH(bool, lettura);
        QFETCH(QString, sql);
        QFETCH(QString, atteso);
        // SQLite keeps the names as written, PostgreSQL folds them.
        rifiutataConParole(ErroreLanciato([&] {
                               if (lettura) {
                                   GestoreRecordset rs;
                                   rs.Apri(db, conn, {}, sql);
                               } else {
                                   esegui(sql);
                               }
                           }),
                           atteso);
    }

    // A refused statement's error: its number, and its words before the
    // driver's text in brackets.
    static void rifiutataConParole(const std::optional<ErroreVb> &errore, const QString &atteso)
    {
        QVERIFY(errore);
        QCOMPARE(errore->numero(), long(ErroreVb::ChiamataOdbcFallita));
        const QString inizio = QStringLiteral("Chiamata ODBC non riuscita. ") + atteso + QStringLiteral(" (");
        QVERIFY2(errore->descrizione().startsWith(inizio, Qt::CaseInsensitive), qPrintable(errore->descrizione()));
    }

    // A value a column refuses is said in words before the driver's text;
    // the number stays the one of a refused statement. SQLite takes a text
    // of any length and a number of any size in any column.
    void valoreRifiutato_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("campo obbligatorio") << "INSERT INTO Testa (Anno, NumRif) VALUES (2030, NULL)"
                                            << "Manca il valore del campo obbligatorio 'testa.numrif'.";
        QTest::newRow("vincolo") << "INSERT INTO Vincolata (Id, Quota) VALUES (1, -5)"
                                 << "Un valore non rispetta il vincolo 'quotapositiva' del database.";
        if (!VITRAL_PG)
            return;
        QTest::newRow("testo lungo") << "INSERT INTO Vincolata (Id, Sigla) VALUES (2, 'ABCDEF')"
                                     << "Un testo è più lungo di quanto il suo campo accetti.";
        QTest::newRow("intero fuori") << "INSERT INTO Testa (Anno, NumRif) VALUES (70000, 1)"
                                      << "Un numero è fuori dall'intervallo che il suo campo accetta.";
        QTest::newRow("importo fuori") << "INSERT INTO Testa (Anno, NumRif, TotDoc) VALUES (2030, 1, 1e20)"
                                       << "Un numero è fuori dall'intervallo che il suo campo accetta.";
    }
    void valoreRifiutato()
    {
        QFETCH(QString, sql);
        QFETCH(QString, atteso);
        esegui(QStringLiteral("CREATE TABLE Vincolata (Id INTEGER PRIMARY KEY, Sigla VARCHAR(3),"
                              " Quota INTEGER CONSTRAINT QuotaPositiva CHECK (Quota > 0))"));
        const auto fine = qScopeGuard([this] { esegui(QStringLiteral("DROP TABLE Vincolata")); });
        rifiutataConParole(ErroreLanciato([&] { esegui(sql); }), atteso);
    }

    // A firm's database whose encoding is not Unicode (LATIN1, as older
    // servers made them) keeps the accented letters of a name; a character
    // it cannot hold is refused saying so in words, before the server's text.
    void codificaDelDatabase_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("lettere accentate") << "Perù, Città, Ärzte" << "";
        const QString rifiuto =
            QStringLiteral("Un testo contiene un carattere che la codifica del database (LATIN1) non può rappresentare: "
                           "toglierlo o sostituirlo.");
        QTest::newRow("euro") << "Prezzo in €" << rifiuto;
        QTest::newRow("fuori dal piano di base") << "Sorriso \U0001F600" << rifiuto;
    }
    void codificaDelDatabase()
    {
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        if (!VITRAL_PG)
            QSKIP("la codifica riguarda un server");
        QString motivo;
        QString nome;
        const QString nomeDb = SupportoPg::nuovoDatabase(QStringLiteral("LATIN1"), &motivo, &nome);
        QVERIFY2(!nomeDb.isEmpty(), qPrintable(motivo));
        const auto elimina = qScopeGuard([&nome] { SupportoPg::eliminaDatabase(nome); });
        const QString latino = db.ApriConnessione(nomeDb);
        const auto chiudi = qScopeGuard([&] { db.ChiudiConnessione(latino); });
        db.Esegui(latino, QStringLiteral("CREATE TABLE Nomi (Id INTEGER PRIMARY KEY, Nome VARCHAR(40))"));
        const auto scrivi = [&] {
            db.Esegui(latino, QStringLiteral("INSERT INTO Nomi (Id, Nome) VALUES (1, ?)"), {testo});
        };
        if (!atteso.isEmpty()) {
            rifiutataConParole(ErroreLanciato(scrivi), atteso);
            return;
        }
        scrivi();
        LettoreSql l = db.Leggi(latino, QStringLiteral("SELECT Nome FROM Nomi WHERE Nome = ?"), {testo});
        QVERIFY(l.Successiva());
        QCOMPARE(l.Valore(0).toString(), testo);
    }

    // A firm's file damaged under an open connection (a page of a table,
    // the file's header): a read or a write, alone or in a unit, fails
    // saying in words that the file is damaged and what to do, before
    // SQLite's text; the number stays the one of a refused statement.
    void fileDanneggiato_data()
    {
        QTest::addColumn<bool>("intestazione");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("testoSqlite");
        for (const char *modo : {"lettura", "scrittura", "unità"}) {
            QTest::addRow("pagina della tabella, %s", modo) << false << modo << "database disk image is malformed";
            QTest::addRow("intestazione del file, %s", modo) << true << modo << "file is not a database";
        }
    }
    void fileDanneggiato()
    {
        QFETCH(bool, intestazione);
        QFETCH(QString, modo);
        QFETCH(QString, testoSqlite);
        if (VITRAL_PG)
            QSKIP("riguarda i file SQLite");
        const QString nome = dir.filePath(QStringLiteral("danneggiato.db"));
        QFile::remove(nome);
        int pagina = 0;
        int dimensione = 0;
        {
            QSqlDatabase s = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("danno"));
            s.setDatabaseName(nome);
            QVERIFY(s.open());
            QSqlQuery q(s);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Dati (Id INTEGER PRIMARY KEY, Descr VARCHAR(200))")));
            for (int i = 1; i <= 20; ++i)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO Dati VALUES (%1, 'riga %1')").arg(i)));
            QVERIFY(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Dati'")) && q.next());
            pagina = q.value(0).toInt();
            QVERIFY(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
            dimensione = q.value(0).toInt();
            q.finish();
            s.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("danno"));
        QVERIFY(pagina > 1);
        GestoreDb altro;
        const QString c = altro.ApriConnessione(nome);
        {
            QFile f(nome);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(intestazione ? 0 : qint64(pagina - 1) * dimensione));
            QCOMPARE(f.write(QByteArray(intestazione ? 100 : dimensione, char(0xA5))), qint64(intestazione ? 100 : dimensione));
        }
        const std::optional<ErroreVb> errore = ErroreLanciato([&] {
            if (modo == QLatin1String("lettura")) {
                GestoreRecordset rs;
                rs.Apri(altro, c, {}, QStringLiteral("SELECT * FROM Dati"));
            } else if (modo == QLatin1String("scrittura")) {
                altro.Esegui(c, QStringLiteral("UPDATE Dati SET Descr = 'nuova' WHERE Id = 3"));
            } else {
                UnitaDiLavoro unita(altro, c);
                altro.Esegui(c, QStringLiteral("INSERT INTO Dati VALUES (21, 'nuova')"));
                unita.Conferma();
            }
        });
        rifiutataConParole(errore, QStringLiteral("Il file del database è danneggiato: ripristinarlo da una copia di "
                                                  "sicurezza o ripararlo."));
        QVERIFY2(errore->descrizione().contains(testoSqlite), qPrintable(errore->descrizione()));
    }

    // A row another connection holds in its unit: the statement waits (in
    // most rows shortly), then fails with the reason in words, alone or
    // inside a unit, and writes nothing. On a connection as the layer opens
    // it, the wait is as long on both databases, never without limit (on
    // the server, a longer statement limit would end it with another error).
    void datiBloccati_data()
    {
        QTest::addColumn<bool>("nellaUnita");
        QTest::addColumn<bool>("attesaBreve");
        QTest::newRow("da sola") << false << true;
        QTest::newRow("nella unità") << true << true;
        QTest::newRow("attesa di ogni connessione") << true << false;
    }
    void datiBloccati()
    {
        QFETCH(bool, nellaUnita);
        QFETCH(bool, attesaBreve);
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)"));
        std::optional<ErroreVb> errore;
        {
            GestoreDb altra;
            const QString c2 = altra.ApriConnessione(nomeDb);
            altra.IniziaTransazione(c2);
            altra.Esegui(c2, QStringLiteral("UPDATE Testa SET Descr = 'altra' WHERE Anno = 2024"));
            GestoreDb nuova;
            GestoreDb &mia = attesaBreve ? db : nuova;
            const QString c = attesaBreve ? conn : nuova.ApriConnessione(nomeDb);
            QSqlQuery q(mia.database(c));
            const QString attesa = QString::fromLatin1(VITRAL_PG ? "lock_timeout" : "busy_timeout");
            QVERIFY(q.exec((VITRAL_PG ? QStringLiteral("SHOW ") : QStringLiteral("PRAGMA ")) + attesa) && q.next());
            const QString prima = q.value(0).toString();
            const auto ripristina = qScopeGuard([&] {
                if (mia.LivelloTransazione(c) > 0)
                    mia.AnnullaTransazione(c);
                altra.AnnullaTransazione(c2);
                QSqlQuery(mia.database(c))
                    .exec(VITRAL_PG ? QStringLiteral("SET lock_timeout = '%1'").arg(prima)
                                    : QStringLiteral("PRAGMA busy_timeout = %1").arg(prima));
            });
            if (attesaBreve)
                QVERIFY(q.exec(VITRAL_PG ? QStringLiteral("SET lock_timeout = '100ms'")
                                         : QStringLiteral("PRAGMA busy_timeout = 100")));
            else if (VITRAL_PG)
                QVERIFY(q.exec(QStringLiteral("SET statement_timeout = '40s'")));
            if (nellaUnita)
                mia.IniziaTransazione(c);
            try {
                mia.Esegui(c, QStringLiteral("UPDATE Testa SET Descr = 'mia' WHERE Anno = 2024"));
            } catch (const ErroreVb &e) {
                errore = e;
            }
        }
        QVERIFY(errore);
        QCOMPARE(errore->numero(), long(ErroreVb::DatiBloccati));
        QCOMPARE(errore->descrizione(),
                 QStringLiteral("Impossibile aggiornare: i dati sono bloccati da un altro utente. Riprovare tra poco."));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM Testa WHERE Descr IS NULL")), 1L);
    }

    // A server set up to speak Italian (lc_messages, as an Italian firm's
    // server often is) words its refusals in Italian: a number another
    // workstation took meanwhile, rows another session holds past the
    // wait and a server that takes only reads are still told apart, inside
    // a unit of work and alone, so that a new document moves on to the next
    // number and the operator reads what to do. SQLite has one language.
    void rifiutiNellaLinguaDelServer_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("nellaUnita");
        QTest::addColumn<long>("numero");
        for (const char *lingua : {"C", "it_IT.UTF-8"}) {
            for (const bool unita : {false, true}) {
                const QString quale = QString::fromLatin1(lingua) + (unita ? QStringLiteral(" nella unità") : QString());
                QTest::newRow(qPrintable(quale + QStringLiteral(" chiave duplicata")))
                    << lingua << "chiave" << unita << long(ErroreVb::ChiaveDuplicata);
                QTest::newRow(qPrintable(quale + QStringLiteral(" dati bloccati")))
                    << lingua << "blocco" << unita << long(ErroreVb::DatiBloccati);
            }
            QTest::newRow(qPrintable(QString::fromLatin1(lingua) + QStringLiteral(" sola lettura")))
                << lingua << "lettura" << false << long(ErroreVb::SolaLettura);
        }
    }
    void rifiutiNellaLinguaDelServer()
    {
        QFETCH(QString, lingua);
        QFETCH(QString, caso);
        QFETCH(bool, nellaUnita);
        QFETCH(long, numero);
        if (!VITRAL_PG && lingua != QLatin1String("C"))
            QSKIP("SQLite ha una sola lingua");
        if (!VITRAL_PG && caso == QLatin1String("lettura"))
            QSKIP("riguarda un server che accetta solo letture");
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)"));
        QSqlQuery q(db.database(conn));
        if (VITRAL_PG && !q.exec(QStringLiteral("SET lc_messages = '%1'").arg(lingua)))
            QSKIP(qPrintable(QStringLiteral("il server non conosce la lingua %1").arg(lingua)));
        GestoreDb altra;
        const QString c2 = altra.ApriConnessione(nomeDb);
        const auto ripristina = qScopeGuard([&] {
            if (db.LivelloTransazione(conn) > 0)
                db.AnnullaTransazione(conn);
            if (altra.LivelloTransazione(c2) > 0)
                altra.AnnullaTransazione(c2);
            QSqlQuery r(db.database(conn));
            if (VITRAL_PG)
                r.exec(QStringLiteral("RESET lc_messages"));
            r.exec(VITRAL_PG ? QStringLiteral("RESET lock_timeout") : QStringLiteral("PRAGMA busy_timeout = 10000"));
            if (VITRAL_PG)
                r.exec(QStringLiteral("RESET default_transaction_read_only"));
        });
        if (caso == QLatin1String("blocco")) {
            altra.IniziaTransazione(c2);
            altra.Esegui(c2, QStringLiteral("UPDATE Testa SET Descr = 'altra' WHERE Anno = 2024"));
            QVERIFY(q.exec(VITRAL_PG ? QStringLiteral("SET lock_timeout = '100ms'")
                                     : QStringLiteral("PRAGMA busy_timeout = 100")));
        } else if (caso == QLatin1String("lettura")) {
            QVERIFY(q.exec(QStringLiteral("SET default_transaction_read_only = on")));
        }
        if (nellaUnita)
            db.IniziaTransazione(conn);
        const QString sql = caso == QLatin1String("blocco")
                                ? QStringLiteral("UPDATE Testa SET Descr = ? WHERE Anno = ? AND NumRif = ?")
                                : QStringLiteral("INSERT INTO Testa (Descr, Anno, NumRif) VALUES (?, ?, ?)");
        const long ottenuto = NumeroErrore([&] { db.Esegui(conn, sql, {QStringLiteral("mia"), 2024, 1}); });
        QCOMPARE(ottenuto, numero);
        if (altra.LivelloTransazione(c2) > 0)
            altra.AnnullaTransazione(c2);
        if (nellaUnita) {
            // The unit stands: the refused statement alone went back.
            db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 2)"));
            db.ConfermaTransazione(conn);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM Testa WHERE NumRif = 2")), 1L);
        }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM Testa WHERE Descr = 'mia'")), 0L);
    }

    void transazioni()
    {
        db.IniziaTransazione(conn);
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)"));
        db.AnnullaTransazione(conn);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM Testa")), 0L);

        // Nested units: the inner roll-back undoes its own part only; a
        // failed statement (a duplicate key) does not spoil the unit.
        db.IniziaTransazione(conn);
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)"));
        QCOMPARE(NumeroErrore([&] {
                     db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (?, ?)"), {2024, 1});
                 }),
                 3022L);
        db.IniziaTransazione(conn);
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 2)"));
        db.AnnullaTransazione(conn);
        db.IniziaTransazione(conn);
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 3)"));
        db.ConfermaTransazione(conn);
        QCOMPARE(db.LivelloTransazione(conn), 1);
        db.ConfermaTransazione(conn);
        QCOMPARE(db.LivelloTransazione(conn), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM Testa")), 2L);
        QCOMPARE(NumeroErrore([&] { db.ConfermaTransazione(conn); }), 3146L);
    }

    // A text read again takes up the statement that read it before (on
    // SQLite), with the new values and the rows of now; readers of one text
    // open at once each get a statement of their own.
    void lettoriDelloStessoTesto()
    {
        for (int n : {1, 2, 3})
            db.Esegui(conn, QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet, Importo) VALUES (?, ?, ?, ?)"),
                      {2024, 7, n, n * 10});
        const QString sql =
            QStringLiteral("SELECT RigDet, Importo FROM Righe WHERE Anno = ? AND NumRif = ? ORDER BY RigDet");
        const void *primo = nullptr;
        {
            LettoreSql l = db.Leggi(conn, sql, {2024, 7});
            QVERIFY(l.Successiva());
            QCOMPARE(l.Valore(0).toInt(), 1);
            primo = l.Istruzione();
        } // given back half read
        esegui(QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet, Importo) VALUES (2024, 8, 1, 5)"));
        {
            LettoreSql esterno = db.Leggi(conn, sql, {2024, 8});
            if (!VITRAL_PG)
                QCOMPARE(esterno.Istruzione(), primo);
            LettoreSql interno = db.Leggi(conn, sql, {2024, 7});
            QVERIFY(interno.Istruzione() != esterno.Istruzione());
            QVERIFY(esterno.Successiva());
            QStringList righe;
            while (interno.Successiva())
                righe << interno.Valore(0).toString();
            QCOMPARE(righe, (QStringList{"1", "2", "3"}));
            QCOMPARE(Importo::daVariant(esterno.Valore(1)).testo(0), QStringLiteral("5"));
            QVERIFY(!esterno.Successiva());
        }
        // Fewer values than the text's placeholders fail as on a new
        // statement, never taking the values of an earlier use.
        QCOMPARE(NumeroErrore([&] { db.Leggi(conn, sql, {2024}); }), 3146L);

        // The same through results: a loop over a text inside a loop over
        // the same text, then the outer one from its start again.
        GestoreRecordset rs;
        const QString tutte = QStringLiteral("SELECT NumRif, RigDet FROM Righe WHERE Anno = ? ORDER BY NumRif, RigDet");
        const QString a = rs.Apri(db, conn, {}, tutte, false, GestoreRecordset::Snapshot, {2024});
        QStringList visti;
        for (; !rs.FineDati(a); rs.MuoviSucc(a)) {
            const QString b = rs.Apri(db, conn, {}, tutte, false, GestoreRecordset::Snapshot, {2024});
            long n = 0;
            for (; !rs.FineDati(b); rs.MuoviSucc(b))
                ++n;
            rs.Chiudi(b);
            visti << QStringLiteral("%1:%2/%3")
                         .arg(rs.LeggiIntero(a, QStringLiteral("NumRif")))
                         .arg(rs.LeggiIntero(a, QStringLiteral("RigDet")))
                         .arg(n);
        }
        QCOMPARE(visti, (QStringList{"7:1/4", "7:2/4", "7:3/4", "8:1/4"}));
        QCOMPARE(rs.NumRecord(a), 4L);
        rs.MuoviPrimo(a);
        QCOMPARE(rs.LeggiIntero(a, QStringLiteral("RigDet")), 1LL);
    }

    // A table that gains a column shows it to the next reader of the same text.
    void colonneDopoUnaModificaDellaTabella()
    {
        esegui(QStringLiteral("CREATE TABLE Variabile (Id INTEGER PRIMARY KEY, A VARCHAR(5))"));
        esegui(QStringLiteral("INSERT INTO Variabile (Id, A) VALUES (1, 'a')"));
        const QString sql = QStringLiteral("SELECT * FROM Variabile");
        GestoreRecordset rs;
        QString h = rs.Apri(db, conn, {}, sql);
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("A")), QStringLiteral("a"));
        QVERIFY(!rs.EsisteColonna(h, QStringLiteral("B")));
        rs.Chiudi(h);
        esegui(QStringLiteral("ALTER TABLE Variabile ADD B VARCHAR(5)"));
        esegui(QStringLiteral("UPDATE Variabile SET B = 'b'"));
        h = rs.Apri(db, conn, {}, sql);
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("Variabile.B")), QStringLiteral("b"));
        QCOMPARE(rs.LeggiTesto(h, QStringLiteral("A")), QStringLiteral("a"));
        rs.Chiudi(h);
        esegui(QStringLiteral("DROP TABLE Variabile"));
    }

    // Every value a reader gives is the one Qt's driver gives for the same
    // row (kind, Null and content, an empty text not Null), and so are the
    // columns' names, tables and kinds, however the rows are read: on
    // SQLite, through SQLite's own interface; on PostgreSQL, through the
    // ODBC interface on the connection (Leggi), on a connection of its own
    // that brings the rows in blocks (Scorri), through a cursor of the
    // unit's transaction (Scorri inside a unit).
    void valoriComeIlDriverDiQt_data() { modiDiLettura(); }
    void valoriComeIlDriverDiQt()
    {
        QFETCH(int, modo);
        creaValori();
        const auto togli = qScopeGuard([&] { NumeroErrore([&] { esegui(QStringLiteral("DROP TABLE Valori")); }); });
        esegui(QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet, Importo) VALUES (2024, 1, 1, 12.5)"));
        const QString sql = QStringLiteral(
            "SELECT Valori.Id, Valori.Piccolo, Valori.Grande, Valori.Testo, Valori.Lungo, Valori.Giorno,"
            " Valori.Istante, Valori.Importo, Valori.Fine, Valori.Reale, Valori.Byte,"
            " Righe.Importo AS Riga, Valori.Importo * 2 AS Doppio, COALESCE(Righe.RigDet, 0) + 1 AS Prossima,"
            " -Valori.Grande AS Opposto, Valori.Fine * Valori.Fine * Valori.Fine AS Cubo"
            " FROM Valori LEFT JOIN Righe ON Righe.Anno = 2024 AND Righe.NumRif = Valori.Id ORDER BY Valori.Id");
        confronta(letturaQt(sql, {}), Modo(modo), sql, {});
    }

    // A text of a fixed-length column (CHAR(n), which a server pads with
    // blanks) is read as written, as the server compares it, however the
    // rows are read: without the blanks that pad it, with those before it
    // and inside it; an empty text stays empty, a Null Null.
    void testiALunghezzaFissa_data() { modiDiLettura(); }
    void testiALunghezzaFissa()
    {
        QFETCH(int, modo);
        esegui(QStringLiteral("CREATE TABLE Fissi (Id INTEGER PRIMARY KEY, Codice CHAR(8), Breve CHAR(1))"));
        const auto togli = qScopeGuard([&] { NumeroErrore([&] { esegui(QStringLiteral("DROP TABLE Fissi")); }); });
        const QList<QVariantList> righe{
            {1, QStringLiteral("FV"), QStringLiteral("S")},
            {2, QStringLiteral(""), QStringLiteral("")},
            {3, QStringLiteral(" A B"), QStringLiteral("n")},
            {4, QStringLiteral("Città"), QStringLiteral("è")},
            {5, QStringLiteral("12345678"), QVariant()},
            {6, QVariant(), QStringLiteral("1")},
        };
        for (const QVariantList &r : righe)
            db.Esegui(conn, QStringLiteral("INSERT INTO Fissi (Id, Codice, Breve) VALUES (?, ?, ?)"), r);
        std::optional<UnitaDiLavoro> unita;
        if (Modo(modo) == Modo::ScorriNellaUnita)
            unita.emplace(db, conn);
        LettoreSql l = leggi(Modo(modo), QStringLiteral("SELECT Id, Codice, Breve FROM Fissi ORDER BY Id"));
        for (const QVariantList &r : righe) {
            QVERIFY(l.Successiva());
            CelleLette celle;
            l.CopiaRiga(celle);
            for (int i = 1; i < r.size(); ++i) {
                const QString dove = QStringLiteral("riga %1 colonna %2").arg(r.at(0).toInt()).arg(i);
                for (const QVariant &v : {l.Valore(i), celle.valore(std::size_t(i))}) {
                    QVERIFY2(v.isNull() == r.at(i).isNull(), qPrintable(dove));
                    QVERIFY2(v.toString() == r.at(i).toString(), qPrintable(dove + QStringLiteral(": \"%1\"").arg(v.toString())));
                }
            }
        }
        QVERIFY(!l.Successiva());
    }

    // A value bound to a placeholder is the one Qt's driver binds (its
    // kind, Null as for Qt's drivers), in the statement's result and in a
    // comparison with a column, however the rows are read.
    void valoriLegatiComeIlDriverDiQt_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("colonna");
        const QString lungo = QStringLiteral("Città €, \U0001F600 ").repeated(300);
        const QList<std::tuple<const char *, QVariant, QString, QString>> casi = {
            {"intero", 1, "INTEGER", "Id"},
            {"intero negativo", -7, "INTEGER", "Piccolo"},
            {"intero lungo", qlonglong(-9000000000), "BIGINT", "Grande"},
            {"corto", QVariant::fromValue(short(7)), "SMALLINT", "Piccolo"},
            {"senza segno", 7u, "INTEGER", "Piccolo"},
            {"reale", -2.25, "FLOAT", "Reale"},
            {"testo", QStringLiteral("Dell'Orto"), "VARCHAR(40)", "Testo"},
            {"testo vuoto", QStringLiteral(""), "VARCHAR(40)", "Testo"},
            {"testo lungo", lungo, "TEXT", "Lungo"},
            {"testo nullo", QString(), "VARCHAR(40)", "Testo"},
            {"data", QDate(2024, 2, 29), "DATE", "Giorno"},
            {"data e ora", QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12, 345)), "TIMESTAMP", "Istante"},
            {"ora", QTime(10, 11, 12), "TIME", ""},
            {"sì", true, "VARCHAR(5)", ""},
            // Kinds the ODBC driver gives as texts of its own making.
            {"vero", true, "BOOLEAN", ""},
            {"falso", false, "BOOLEAN", ""},
            {"identificativo", QStringLiteral("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"), "UUID", ""},
            {"byte", QByteArray(2000, '\xab'), VITRAL_PG ? "BYTEA" : "BLOB", "Byte"},
            {"nullo", QVariant(), "INTEGER", "Id"},
            {"intero nullo", QVariant(QMetaType::fromType<int>()), "INTEGER", "Id"},
            {"altro tipo", QChar(u'x'), "VARCHAR(5)", "Testo"},
            // Read as the column's type.
            {"intero per un testo", 7, "INTEGER", "Testo"},
            {"testo per un intero", QStringLiteral("2"), "VARCHAR(5)", "Id"},
            {"testo per una data", QStringLiteral("2024-02-29"), "VARCHAR(10)", "Giorno"},
        };
        for (const auto &[caso, valore, tipo, colonna] : casi)
            for (const auto &[nome, modo] : kModi)
                QTest::addRow("%s, %s", caso, nome) << int(modo) << valore << tipo << colonna;
    }
    void valoriLegatiComeIlDriverDiQt()
    {
        QFETCH(int, modo);
        QFETCH(QVariant, valore);
        QFETCH(QString, tipo);
        QFETCH(QString, colonna);
        creaValori();
        const auto togli = qScopeGuard([&] { NumeroErrore([&] { esegui(QStringLiteral("DROP TABLE Valori")); }); });
        // Row 3 holds Nulls only: the bound value is read whatever it is.
        const QString sql = QStringLiteral("SELECT Id, CAST(? AS %1) AS Legato FROM Valori WHERE Id = 3 %2 ORDER BY Id")
                                .arg(tipo, colonna.isEmpty() ? QString() : QStringLiteral("OR %1 = ?").arg(colonna));
        const QVariantList valori = colonna.isEmpty() ? QVariantList{valore} : QVariantList{valore, valore};
        confronta(letturaQt(sql, valori), Modo(modo), sql, valori);
    }

    // A date or a timestamp the server holds and the driver cannot give as
    // one ('infinity', a year past 9999) is never read as another date: the
    // driver gives today for the first. The others read as they are.
    void dateOltreIlCalendario_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QVariant>("atteso");
        const QList<std::tuple<const char *, QString, QString, QVariant>> casi = {
            {"infinito", "DATE", "infinity", QVariant()},
            {"meno infinito", "DATE", "-infinity", QVariant()},
            {"anno 40000", "DATE", "40000-01-01", QVariant()},
            {"primo giorno", "DATE", "0001-01-01", QDate(1, 1, 1)},
            {"ultimo giorno", "DATE", "9999-12-31", QDate(9999, 12, 31)},
            {"istante con microsecondi", "TIMESTAMP", "2024-02-29 23:59:59.999999",
             QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))},
            {"istante con decimo", "TIMESTAMP", "2024-02-29 10:11:12.5",
             QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12, 500))},
            {"istante con fuso", "TIMESTAMPTZ", "2024-02-29 10:11:12+00", QVariant()},
        };
        for (const auto &[caso, colonna, valore, atteso] : casi)
            for (const auto &[nome, modo] : kModi)
                QTest::addRow("%s, %s", caso, nome) << int(modo) << colonna << valore << atteso;
    }
    void dateOltreIlCalendario()
    {
        if (!VITRAL_PG)
            QSKIP("riguarda il server SQL");
        QFETCH(int, modo);
        QFETCH(QString, colonna);
        QFETCH(QString, valore);
        QFETCH(QVariant, atteso);
        esegui(QStringLiteral("CREATE TABLE Giorni (Id INTEGER, Giorno %1)").arg(colonna));
        const auto togli = qScopeGuard([&] { NumeroErrore([&] { esegui(QStringLiteral("DROP TABLE Giorni")); }); });
        db.Esegui(conn, QStringLiteral("INSERT INTO Giorni (Id, Giorno) VALUES (1, CAST(? AS %1))").arg(colonna),
                  {valore});
        // The zone's own instant, as the session shows it.
        if (colonna == QStringLiteral("TIMESTAMPTZ")) {
            GestoreRecordset rs;
            const QString h = rs.Apri(db, conn, {}, QStringLiteral("SELECT CAST(Giorno AS TIMESTAMP) AS g FROM Giorni"));
            atteso = rs.LeggiCampo(h, QStringLiteral("g"));
        }
        std::optional<UnitaDiLavoro> unita;
        if (Modo(modo) == Modo::ScorriNellaUnita)
            unita.emplace(db, conn);
        LettoreSql l = leggi(Modo(modo), QStringLiteral("SELECT Giorno FROM Giorni"));
        QVERIFY(l.Successiva());
        const QVariant v = l.Valore(0);
        if (atteso.isValid()) {
            QCOMPARE(v, atteso);
        } else {
            QVERIFY2(!GestoreRecordset::DataDaValore(v).isValid(), qPrintable(v.toString()));
            QVERIFY(!ValoreNulloSql(v));
        }
        QVERIFY(!l.Successiva());
        QVERIFY(!l.Errore().isValid());
    }

    // A long read gives every row in order, past the block the server sends
    // (or another thread reads ahead) at a time, also when the last block is
    // whole; inside a unit of work it sees the unit's own rows.
    void letturaLunga_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<long>("righe");
        QTest::newRow("Scorri") << int(Modo::Scorri) << 4500L;
        QTest::newRow("Scorri in anticipo") << int(Modo::ScorriInAnticipo) << 4500L;
        QTest::newRow("Scorri in anticipo, blocchi interi") << int(Modo::ScorriInAnticipo) << 1000L;
    }
    void letturaLunga()
    {
        QFETCH(int, modo);
        QFETCH(long, righe);
        esegui(QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet, Importo)"
                              " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                              " SELECT 2024, i, 1, i FROM n")
                   .arg(righe));
        const QString sql = QStringLiteral("SELECT NumRif, Importo FROM Righe ORDER BY NumRif");
        const auto somma = [&] {
            LettoreSql l = leggi(Modo(modo), sql);
            long righe = 0;
            Decimale totale;
            for (; l.Successiva(); ++righe) {
                if (l.Valore(0).toLongLong() != righe + 1)
                    return std::pair<long, Decimale>(-1, {});
                totale += Decimale::daVariant(l.Valore(1));
            }
            return std::pair(righe, totale);
        };
        const auto attesa = [](long n) { return std::pair(n, Decimale((long long)(n * (n + 1) / 2))); };
        QCOMPARE(somma(), attesa(righe));
        db.IniziaTransazione(conn);
        db.Esegui(conn, QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet, Importo) VALUES (2024, ?, 1, ?)"),
                  {qlonglong(righe + 1), qlonglong(righe + 1)});
        const auto inUnita = somma();
        db.AnnullaTransazione(conn);
        QCOMPARE(inUnita, attesa(righe + 1));
        QCOMPARE(somma(), attesa(righe));
    }

    // A long read that fails in a later block gives the rows before it, then
    // the server's error; one dropped in the middle leaves the connection
    // fit for the next read.
    void letturaLungaInterrotta_data() { letturaLunga_data(); }
    void letturaLungaInterrotta()
    {
        if (!VITRAL_PG)
            QSKIP("riguarda il server SQL");
        QFETCH(int, modo);
        esegui(QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet, Importo)"
                              " SELECT 2024, i, 1, i FROM generate_series(1, 4500) i"));
        long lette = 0;
        QSqlError errore;
        {
            // Each row's quotient is worked out as the row is sent.
            LettoreSql l = leggi(Modo(modo), QStringLiteral("SELECT NumRif, 1 / (NumRif - 1700) AS q FROM"
                                                            " (SELECT NumRif FROM Righe ORDER BY NumRif OFFSET 0) r"));
            while (l.Successiva())
                ++lette;
            errore = l.Errore();
        }
        // The rows of the blocks the server sent whole before the failing one.
        QVERIFY2(lette >= 1000 && lette < 1700, qPrintable(QString::number(lette)));
        QVERIFY2(errore.text().contains(QStringLiteral("division by zero")), qPrintable(errore.text()));
        for (const long prima : {1L, 700L, 1000L}) {
            LettoreSql l = leggi(Modo(modo), QStringLiteral("SELECT NumRif FROM Righe ORDER BY NumRif"));
            for (long i = 0; i < prima; ++i)
                QVERIFY(l.Successiva());
            QCOMPARE(l.Valore(0).toLongLong(), qlonglong(prima));
        }
        LettoreSql l = leggi(Modo(modo), QStringLiteral("SELECT NumRif FROM Righe ORDER BY NumRif"));
        for (lette = 0; l.Successiva(); ++lette)
            QCOMPARE(l.Valore(0).toLongLong(), qlonglong(lette + 1));
        QCOMPARE(lette, 4500L);
        QVERIFY(!l.Errore().isValid());
    }

    // A server that refuses the long read a connection of its own sends the
    // rows on the connection itself.
    void letturaLungaSenzaAltraConnessione()
    {
        if (!VITRAL_PG)
            QSKIP("riguarda il server SQL");
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)"));
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 2)"));
        GestoreDb unica;
        std::function<void()> togli;
        const QString c = connessioneUnica(unica, QStringLiteral("lettore"), togli);
        const auto fine = qScopeGuard([&] { togli(); });
        QStringList letti;
        {
            LettoreSql l = unica.Scorri(c, QStringLiteral("SELECT NumRif FROM Testa ORDER BY NumRif"));
            while (l.Successiva())
                letti << l.Valore(0).toString();
        }
        unica.ChiudiConnessione(c);
        QCOMPARE(letti, (QStringList{"1", "2"}));
    }

    // A selection read in two parts, documents of even and of odd number,
    // comes in the order of the whole one: merged by its readers' keys, and
    // by ScorriInParti, which on the server reads the parts at once over
    // sessions of their own; inside a unit of work (whose own rows only its
    // connection sees) and on SQLite it reads the whole selection.
    void lettoInParti_data()
    {
        QTest::addColumn<QList<QList<int>>>("documenti"); // anno, numero, righe
        QTest::newRow("nessun documento") << QList<QList<int>>{};
        QTest::newRow("solo numeri dispari") << QList<QList<int>>{{2024, 1, 2}, {2024, 3, 1}, {2024, 5, 3}};
        QTest::newRow("negativi e zero")
            << QList<QList<int>>{{2024, -5, 1}, {2024, -4, 2}, {2024, -1, 1}, {2024, 0, 1}, {2024, 2, 2}, {2024, 7, 1}};
        QTest::newRow("due anni") << QList<QList<int>>{{2023, 2, 1}, {2023, 3, 2}, {2024, 1, 1}, {2024, 2, 1}};
        QList<QList<int>> molti;
        for (int n = 1; n <= 1500; ++n)
            molti << QList<int>{2024, n, n % 3}; // a third of them without rows
        QTest::newRow("molti blocchi") << molti;
    }
    void lettoInParti()
    {
        QFETCH(QList<QList<int>>, documenti);
        {
            UnitaDiLavoro scrittura(db, conn);
            for (const QList<int> &d : documenti) {
                db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (?, ?)"), {d[0], d[1]});
                for (int r = 1; r <= d[2]; ++r)
                    db.Esegui(conn, QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet) VALUES (?, ?, ?)"),
                              {d[0], d[1], r});
            }
            scrittura.Conferma();
        }
        const auto selezione = [](const QString &condizione) {
            return IstruzioneSql{QStringLiteral("SELECT t.Anno, t.NumRif, r.RigDet FROM Testa t JOIN Righe r"
                                                " ON r.Anno = t.Anno AND r.NumRif = t.NumRif WHERE t.Anno > ?")
                                     + condizione + QStringLiteral(" ORDER BY t.Anno, t.NumRif, r.RigDet"),
                                 {2000}};
        };
        const IstruzioneSql intera = selezione({});
        const std::vector<IstruzioneSql> parti{selezione(QStringLiteral(" AND t.NumRif % 2 = 0")),
                                               selezione(QStringLiteral(" AND t.NumRif % 2 <> 0"))};
        const auto righe = [](LettoreSql l) {
            QStringList r;
            while (l.Successiva())
                r << QStringLiteral("%1/%2/%3").arg(l.Valore(0).toInt()).arg(l.Valore(1).toInt()).arg(l.Valore(2).toInt());
            return l.Errore().isValid() ? QStringList{l.Errore().text()} : r;
        };
        const QStringList attese = righe(db.Leggi(conn, intera.sql, intera.valori));
        QCOMPARE(attese.size(), qsizetype(std::accumulate(documenti.begin(), documenti.end(), 0,
                                                          [](int n, const QList<int> &d) { return n + d[2]; })));
        std::vector<LettoreSql> lettori;
        for (const IstruzioneSql &p : parti)
            lettori.push_back(db.Leggi(conn, p.sql, p.valori));
        QCOMPARE(righe(LettoreSql::Uniti(std::move(lettori), {0, 1})), attese);
        QCOMPARE(righe(db.ScorriInParti(conn, intera, parti, {0, 1})), attese);
        UnitaDiLavoro unita(db, conn);
        db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2030, 1)"));
        db.Esegui(conn, QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet) VALUES (2030, 1, 1)"));
        QCOMPARE(righe(db.ScorriInParti(conn, intera, parti, {0, 1})), attese + QStringList{"2030/1/1"});
    }

    // A part whose row cannot be read ends the merged rows with its reason,
    // after rows that came in order.
    // A server that lets the program open fewer sessions than the parts
    // need (a role's connection limit): the parts that opened stop and the
    // whole selection is read as one, all its rows in order.
    void lettoInPartiConSessioniLimitate_data()
    {
        QTest::addColumn<int>("limite");
        QTest::newRow("nessuna sessione in piu'") << 1;
        QTest::newRow("una sessione in piu'") << 2;
        QTest::newRow("due sessioni in piu'") << 3;
    }
    void lettoInPartiConSessioniLimitate()
    {
        QFETCH(int, limite);
        if (!VITRAL_PG)
            QSKIP("riguarda il server SQL");
        for (int n = -4; n <= 9; ++n)
            db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, ?)"), QVariantList{n});
        GestoreDb unica;
        std::function<void()> togli;
        const QString c = connessioneUnica(unica, QStringLiteral("parti"), togli, limite);
        const auto fine = qScopeGuard([&] {
            unica.ChiudiConnessione(c);
            togli();
        });
        const auto selezione = [](const QString &condizione) {
            return IstruzioneSql{QStringLiteral("SELECT Anno, NumRif FROM Testa WHERE Anno = ?") + condizione
                                     + QStringLiteral(" ORDER BY Anno, NumRif"),
                                 {2024}};
        };
        const std::vector<IstruzioneSql> parti{selezione(QStringLiteral(" AND NumRif % 3 = 0")),
                                               selezione(QStringLiteral(" AND abs(NumRif % 3) = 1")),
                                               selezione(QStringLiteral(" AND abs(NumRif % 3) = 2"))};
        QStringList letti;
        {
            LettoreSql l = unica.ScorriInParti(c, selezione({}), parti, {0, 1});
            while (l.Successiva())
                letti << l.Valore(1).toString();
            QVERIFY2(!l.Errore().isValid(), qPrintable(l.Errore().text()));
        }
        QStringList attesi;
        for (int n = -4; n <= 9; ++n)
            attesi << QString::number(n);
        QCOMPARE(letti, attesi);
    }

    void lettoInPartiRigaNonLetta()
    {
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif)"
                              " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2400)"
                              " SELECT 2024, i FROM n"));
        // Each backend refuses its own overflow as it reaches row 1701,
        // past the first block the server sends.
        const QString guasto = VITRAL_PG ? QStringLiteral("1 / (NumRif - 1701)")
                                         : QStringLiteral("abs(CASE WHEN NumRif = 1701 THEN -9223372036854775807 - 1"
                                                          " ELSE NumRif END)");
        // The server works the quotient out as it sends the row, not
        // before it sorts.
        const auto parte = [&](const QString &condizione) {
            const QString righe = QStringLiteral("SELECT Anno, NumRif FROM Testa WHERE NumRif > 0") + condizione
                                  + QStringLiteral(" ORDER BY Anno, NumRif");
            return IstruzioneSql{QStringLiteral("SELECT Anno, NumRif, ") + guasto + QStringLiteral(" AS q FROM (")
                                     + righe + (VITRAL_PG ? QStringLiteral(" OFFSET 0") : QString())
                                     + QStringLiteral(") t ORDER BY Anno, NumRif"),
                                 {}};
        };
        const IstruzioneSql intera = parte({});
        const std::vector<IstruzioneSql> parti{parte(QStringLiteral(" AND NumRif % 2 = 0")),
                                               parte(QStringLiteral(" AND NumRif % 2 <> 0"))};
        for (const bool inParti : {false, true}) {
            std::vector<LettoreSql> lettori;
            for (const IstruzioneSql &p : parti)
                lettori.push_back(db.Scorri(conn, p.sql, p.valori));
            LettoreSql l = inParti ? db.ScorriInParti(conn, intera, parti, {0, 1})
                                   : LettoreSql::Uniti(std::move(lettori), {0, 1});
            int lette = 0;
            while (l.Successiva()) {
                ++lette;
                QCOMPARE(l.Valore(1).toInt(), lette);
            }
            QVERIFY2(l.Errore().isValid(), inParti ? "in parti" : "uniti");
            QVERIFY2(lette < 1701, qPrintable(QString::number(lette)));
            QVERIFY(!l.Successiva());
        }
    }

    // Sessions of the server share one state of the database: one that
    // takes up another's snapshot does not see what was committed after
    // it, one that does not does; a name that is not a snapshot's, or one
    // taken up after a read, is refused.
    void istantaneaCondivisa()
    {
        if (!VITRAL_PG)
            QSKIP("riguarda il server SQL");
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)"));
        const QString connect = db.database(conn).databaseName();
        const auto numeri = [](FlussoOdbc &f) {
            QSqlError e;
            std::optional<LettoreSql> l = f.Leggi(QStringLiteral("SELECT COUNT(*) FROM Testa"), {}, e);
            return l && l->Successiva() ? l->Valore(0).toInt() : -1;
        };
        FlussoOdbc prima(connect, QStringLiteral("istantanea_prima"));
        QVERIFY(prima.Apri(true));
        const QString nome = prima.EsportaIstantanea();
        QVERIFY(!nome.isEmpty());
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 2)"));
        FlussoOdbc presa(connect, QStringLiteral("istantanea_presa"));
        QVERIFY(presa.Apri(true));
        QVERIFY(presa.ImportaIstantanea(nome));
        FlussoOdbc altra(connect, QStringLiteral("istantanea_altra"));
        QVERIFY(altra.Apri(true));
        QVERIFY(!altra.ImportaIstantanea(QStringLiteral("0-1'; DELETE FROM Testa; --")));
        FlussoOdbc tardi(connect, QStringLiteral("istantanea_tardi"));
        QVERIFY(tardi.Apri(true));
        {
            // A session's reads end with its last reader.
            QSqlError e;
            const std::optional<LettoreSql> l = tardi.Leggi(QStringLiteral("SELECT 1"), {}, e);
            QVERIFY(l);
            QVERIFY(!tardi.ImportaIstantanea(nome));
        }
        QCOMPARE(numeri(presa), 1);
        QCOMPARE(numeri(prima), 1);
        QCOMPARE(numeri(altra), 2);
    }

    // A table the server's administrator does not (or no longer) grants to
    // the program's login: the refusal says so in words, naming the table,
    // alone or as a read that ends a unit.
    void permessoNegato_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("nellUnita");
        QTest::addColumn<QString>("tabella");
        QTest::newRow("scrittura") << "INSERT INTO Testa (Anno, NumRif) VALUES (2024, 9)" << false << "testa";
        QTest::newRow("lettura") << "SELECT * FROM Righe" << false << "righe";
        QTest::newRow("lettura in una unità") << "SELECT * FROM Righe" << true << "righe";
    }
    void permessoNegato()
    {
        QFETCH(QString, sql);
        QFETCH(bool, nellUnita);
        QFETCH(QString, tabella);
        if (!VITRAL_PG)
            QSKIP("riguarda il server SQL");
        GestoreDb unica;
        std::function<void()> togli;
        const QString c = connessioneUnica(unica, QStringLiteral("limitato"), togli);
        const auto fine = qScopeGuard([&] {
            unica.ChiudiConnessione(c);
            togli();
        });
        std::optional<UnitaDiLavoro> unita;
        if (nellUnita)
            unita.emplace(unica, c);
        const std::optional<ErroreVb> errore = ErroreLanciato([&] {
            GestoreRecordset rs;
            if (sql.startsWith(QLatin1String("SELECT")))
                rs.Apri(unica, c, {}, sql);
            else
                unica.Esegui(c, sql);
        });
        QVERIFY(errore);
        QCOMPARE(errore->numero(), long(nellUnita ? ErroreVb::UnitaInterrotta : ErroreVb::ChiamataOdbcFallita));
        const QString parole = (nellUnita ? QStringLiteral("La transazione è stata interrotta dal database: ")
                                          : QStringLiteral("Chiamata ODBC non riuscita. "))
                               + QStringLiteral("L'utente del programma non ha il permesso di usare '%1' nel database: "
                                                "chiedere all'amministratore del server di concederlo. (")
                                     .arg(tabella);
        QVERIFY2(errore->descrizione().startsWith(parole), qPrintable(errore->descrizione()));
    }

    // A copy of a connection for reads in another thread reads what is
    // committed while the connection's unit has written, with its values
    // bound; on SQLite it is refused at once while a writer holds the file,
    // on PostgreSQL once the server refuses its connection.
    void copiaPerLetture()
    {
        const std::shared_ptr<CopiaLetture> copia = db.CopiaPerLetture(conn);
        QVERIFY(copia);
        for (int n = 1; n <= 3; ++n)
            db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (?, ?)"), {2024, n});
        const QString sql = QStringLiteral("SELECT NumRif FROM Testa WHERE Anno = ? ORDER BY NumRif");
        const auto letti = [&]() -> std::optional<QStringList> {
            std::optional<LettoreSql> l = std::async(std::launch::async, [&] { return copia->Leggi(sql, {2024}); }).get();
            if (!l)
                return std::nullopt;
            QStringList n;
            while (l->Successiva())
                n << l->Valore(0).toString();
            return n;
        };
        db.IniziaTransazione(conn);
        db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 4)"));
        QCOMPARE(letti(), std::optional<QStringList>(QStringList{"1", "2", "3"}));
        QVERIFY(db.AnnullaTransazione(conn));
        if (VITRAL_PG) {
            // A server that refuses the connection gives nothing, and is not
            // asked again.
            CopiaOdbc rifiutata(SupportoPg::connectBase() + QStringLiteral(";UID=vitral_nessuno;PWD=x"));
            for (int i = 0; i < 2; ++i)
                QVERIFY(!std::async(std::launch::async, [&] { return rifiutata.Leggi(sql, {2024}); }).get());
            return;
        }

        QSqlDatabase scrittore = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("scrittore"));
        scrittore.setDatabaseName(nomeDb);
        QVERIFY(scrittore.open());
        {
            QSqlQuery q(scrittore);
            QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QCOMPARE(letti(), std::nullopt);
            QVERIFY(q.exec(QStringLiteral("COMMIT")));
        }
        scrittore.close();
        scrittore = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("scrittore"));
        QCOMPARE(letti(), std::optional<QStringList>(QStringList{"1", "2", "3"}));
    }

    // psqlODBC sets the C library's locale while it connects and reads back
    // the name it got, which another thread's connection frees: a copy's
    // and a count's connections, opened in threads of their own, wait while
    // another connection of the program is opening.
    void aperturaOdbcUnaAllaVolta_data()
    {
        QTest::addColumn<bool>("conteggio");
        QTest::newRow("copia per letture") << false;
        QTest::newRow("conteggio a parte") << true;
    }
    void aperturaOdbcUnaAllaVolta()
    {
        QFETCH(bool, conteggio);
        if (!VITRAL_PG)
            QSKIP("riguarda il server SQL");
        db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)"));
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM Testa WHERE Anno = ?");
        const std::shared_ptr<CopiaLetture> copia = db.CopiaPerLetture(conn);
        QVERIFY(copia);
        std::optional<ConteggioAParte> contato;
        std::future<long long> letto;
        {
            const auto apertura = AperturaOdbc();
            if (conteggio) {
                contato.emplace(db.ContaAParte(conn, sql, {2024}));
            } else {
                letto = std::async(std::launch::async, [&]() -> long long {
                    std::optional<LettoreSql> l = copia->Leggi(sql, {2024});
                    return l && l->Successiva() ? l->Valore(0).toLongLong() : -1;
                });
            }
            // Nothing can be read before the lock goes, however long the
            // wait: the connection is not open.
            QThread::msleep(300);
            if (conteggio)
                QCOMPARE(contato->Pronto(), std::nullopt);
            else
                QCOMPARE(letto.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        }
        QCOMPARE(conteggio ? contato->Attendi().value_or(-1) : letto.get(), 1LL);
    }

    // Whether the database orders a column's texts by their bytes: SQLite for
    // a column of its own default collation or BINARY, never another
    // collation, a column that is not there or another database.
    void ordineBinario()
    {
        esegui(QStringLiteral("CREATE TABLE Collazioni (A VARCHAR(5), B VARCHAR(5)%1, C TEXT)")
                   .arg(VITRAL_PG ? QString() : QStringLiteral(" COLLATE NOCASE")));
        if (!VITRAL_PG)
            esegui(QStringLiteral("CREATE TABLE Binaria (A VARCHAR(5) COLLATE BINARY)"));
        const auto binaria = [&](const char *tabella, const char *colonna) {
            return db.OrdineBinario(conn, QString::fromLatin1(tabella), QString::fromLatin1(colonna));
        };
        QCOMPARE(binaria("Collazioni", "A"), !VITRAL_PG);
        QCOMPARE(binaria("collazioni", "c"), !VITRAL_PG);
        QCOMPARE(binaria("Collazioni", "B"), false);
        QCOMPARE(binaria("Collazioni", "Assente"), false);
        QCOMPARE(binaria("Assente", "A"), false);
        if (!VITRAL_PG) {
            QCOMPARE(binaria("Binaria", "A"), true);
            esegui(QStringLiteral("DROP TABLE Binaria"));
        }
        esegui(QStringLiteral("DROP TABLE Collazioni"));
    }

    // A count made on a copy of the connection gives what is committed,
    // with its values bound, while a unit of the connection has written and
    // not committed; one the copy cannot make gives nothing.
    void conteggioAParte()
    {
        for (int n = 1; n <= 3; ++n)
            db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (?, ?)"), {2024, n});
        db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (?, ?)"), {2023, 1});
        const QString sql = QStringLiteral("SELECT COUNT(*) AS n FROM Testa WHERE Anno = ?");
        QCOMPARE(db.ContaAParte(conn, sql, {2024}).Attendi(), std::optional<long long>(3));

        db.IniziaTransazione(conn);
        db.Esegui(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (?, ?)"), {2024, 4});
        ConteggioAParte c = db.ContaAParte(conn, sql, {2024});
        QCOMPARE(c.Attendi(), std::optional<long long>(3));
        QCOMPARE(c.Pronto(), std::optional<long long>(3));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM Testa WHERE Anno = 2024")), 4L);
        QVERIFY(db.AnnullaTransazione(conn));

        QCOMPARE(db.ContaAParte(conn, QStringLiteral("SELECT COUNT(*) FROM Assente")).Attendi(), std::nullopt);
    }

    // A count in the background that is needed no more stops at once on
    // SQLite, however long it would run, and gives nothing.
    void conteggioLasciato()
    {
        if (VITRAL_PG)
            QSKIP("il conteggio sul server finisce da sé");
        ConteggioAParte c =
            db.ContaAParte(conn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
                                                " SELECT COUNT(*) FROM n"),
                           {}, ConteggioAParte::Precedenza::Sottofondo);
        QCOMPARE(c.Pronto(), std::nullopt);
        c.Lascia();
        QCOMPARE(c.Attendi(), std::nullopt);
    }

    void conteggioSenzaAltraConnessione()
    {
        if (!VITRAL_PG)
            QSKIP("riguarda il server SQL");
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)"));
        GestoreDb unica;
        std::function<void()> togli;
        const QString c = connessioneUnica(unica, QStringLiteral("contatore"), togli);
        const auto fine = qScopeGuard([&] { togli(); });
        const std::optional<long long> n = unica.ContaAParte(c, QStringLiteral("SELECT COUNT(*) FROM Testa")).Attendi();
        unica.ChiudiConnessione(c);
        QCOMPARE(n, std::nullopt);
    }

    // A reader that outlives its connection reads no more rows and says why,
    // however it reads, a cursor of a unit too; the connection closes all
    // the same.
    void lettoreOltreLaConnessione()
    {
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)"));
        esegui(QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 2)"));
        GestoreDb altro;
        const QString c = altro.ApriConnessione(nomeDb);
        const QString sql = QStringLiteral("SELECT NumRif FROM Testa WHERE Anno = ? ORDER BY NumRif");
        std::optional<LettoreSql> lettori[3];
        lettori[0].emplace(altro.Leggi(c, sql, {2024}));
        lettori[1].emplace(altro.Scorri(c, sql, {2024}));
        altro.IniziaTransazione(c);
        lettori[2].emplace(altro.Scorri(c, sql, {2024}));
        for (auto &l : lettori)
            QVERIFY(l->Successiva());
        altro.ChiudiConnessione(c);
        QVERIFY(!altro.ConnessioneAperta(c));
        for (auto &l : lettori) {
            QVERIFY(!l->Successiva());
            QVERIFY(l->Errore().isValid());
            l.reset();
        }
        // A SELECT that fails on its first row fails as the statement does.
        QCOMPARE(NumeroErrore([&] {
                     db.Leggi(conn, VITRAL_PG ? QStringLiteral("SELECT 1 / (NumRif - 1) FROM Testa ORDER BY NumRif")
                                              : QStringLiteral("SELECT abs(-9223372036854775807 - NumRif) FROM Testa"));
                 }),
                 3146L);
    }

    void tabelleECampi()
    {
        auto dao = db.DatabaseDao(conn);
        QVERIFY(dao.EsisteTabella(QStringLiteral("TESTA")));
        QVERIFY(!dao.EsisteTabella(QStringLiteral("Nessuna")));
        QVERIFY(dao.Campi(QStringLiteral("Righe")).contains(QStringLiteral("importo"), Qt::CaseInsensitive));
        QCOMPARE(NumeroErrore([&] { dao.Campi(QStringLiteral("Nessuna")); }), 3265L);
        QCOMPARE(dao.ChiavePrimaria(QStringLiteral("Righe")).join(u',').toLower(), QStringLiteral("anno,numrif,rigdet"));
        if (!VITRAL_PG)
            return;
        // A table of another schema on the same server is not ours.
        QString altroSchema;
        QString motivo;
        const QString altroDb = SupportoPg::nuovoSchema(&motivo, &altroSchema);
        QVERIFY2(!altroDb.isEmpty(), qPrintable(motivo));
        GestoreDb altro;
        const QString c = altro.ApriConnessione(altroDb);
        altro.Esegui(c, QStringLiteral("CREATE TABLE Estranea (Id INTEGER PRIMARY KEY)"));
        altro.Esegui(c, QStringLiteral("CREATE TABLE Righe (Altro INTEGER PRIMARY KEY)"));
        altro.ChiudiConnessione(c);
        const bool vista = dao.EsisteTabella(QStringLiteral("Estranea"));
        const QStringList campi = dao.Campi(QStringLiteral("Righe"));
        const QStringList chiave = dao.ChiavePrimaria(QStringLiteral("Righe"));
        // Named after ours in a connection's search path, its tables that
        // ours lacks are reached as the statements reach them; ours come first.
        const QString cp = altro.ApriConnessione(nomeDb + QStringLiteral(", ") + altroSchema);
        auto nelPercorso = altro.DatabaseDao(cp);
        const bool raggiunta = nelPercorso.EsisteTabella(QStringLiteral("Estranea"));
        const QStringList campiEstranea = nelPercorso.Campi(QStringLiteral("ESTRANEA"));
        const QStringList chiaveEstranea = nelPercorso.ChiavePrimaria(QStringLiteral("Estranea"));
        const QStringList colonneEstranea = nelPercorso.Colonne(QStringLiteral("Estranea")).keys();
        const QStringList chiavePropria = nelPercorso.ChiavePrimaria(QStringLiteral("Righe"));
        const int colonneProprie = int(nelPercorso.Colonne(QStringLiteral("Righe")).size());
        altro.ChiudiConnessione(cp);
        SupportoPg::eliminaSchema(altroSchema);
        QVERIFY(!vista);
        QVERIFY(!campi.contains(QStringLiteral("altro"), Qt::CaseInsensitive));
        QCOMPARE(chiave.size(), 3);
        QVERIFY(raggiunta);
        QCOMPARE(campiEstranea.join(u',').toLower(), QStringLiteral("id"));
        QCOMPARE(chiaveEstranea.join(u',').toLower(), QStringLiteral("id"));
        QCOMPARE(colonneEstranea, QStringList{QStringLiteral("id")});
        QCOMPARE(chiavePropria.join(u',').toLower(), QStringLiteral("anno,numrif,rigdet"));
        QCOMPARE(colonneProprie, int(dao.Colonne(QStringLiteral("Righe")).size()));
    }

    void aperturaSqliteErrori()
    {
        if (VITRAL_PG)
            QSKIP("riguarda i file SQLite");
        GestoreDb altro;
        // A missing file is reported and nothing is created in its place.
        const QString manca = dir.filePath(QStringLiteral("manca.db"));
        QCOMPARE(NumeroErrore([&] { altro.ApriConnessione(manca); }), 3024L);
        QVERIFY(!QFile::exists(manca));
        // A file that is not a database.
        const QString testo = dir.filePath(QStringLiteral("non-db.mdb"));
        {
            QFile f(testo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        QCOMPARE(NumeroErrore([&] { altro.ApriConnessione(testo); }), 3343L);
        // A protected file with the wrong password, then the right one.
        const QString protetto = dir.filePath(QStringLiteral("protetto.db"));
        {
            QSqlDatabase s = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prot"));
            s.setDatabaseName(protetto);
            QVERIFY(s.open());
            QSqlQuery q(s);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE VexaProtezione (Hash TEXT)")));
            const QString hash = QString::fromLatin1(
                QCryptographicHash::hash("segreta", QCryptographicHash::Sha256).toHex());
            QVERIFY(q.exec(QStringLiteral("INSERT INTO VexaProtezione VALUES ('%1')").arg(hash)));
            s.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("prot"));
        altro.ScriviProp(QStringLiteral("DbAccPWD"), 12, QStringLiteral("sbagliata"));
        QCOMPARE(NumeroErrore([&] { altro.ApriConnessione(protetto); }), 3031L);
        altro.ScriviProp(QStringLiteral("DbAccPWD"), 12, QStringLiteral("segreta"));
        const QString c = altro.ApriConnessione(protetto);
        QVERIFY(altro.ConnessioneAperta(c));
        QVERIFY(!altro.LeggiProp(c + QStringLiteral(":DbTipoSql")).toBool());
    }

    // A name that leads to no database the program can use: the number
    // the callers test and a description that says, in words, what to put
    // right; never the driver's text alone, never a wait without end.
    void aperturaCheNonRiesce_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<long>("numero");
        QTest::addColumn<QString>("parole");
        QTest::newRow("cartella") << "cartella" << 3024L << "è una cartella, non un file di database";
        QTest::newRow("FIFO") << "fifo" << 3024L << "non è un file di database";
        QTest::newRow("file bloccato da chi scrive") << "bloccato" << 3218L << "bloccato da un altro utente";
        QTest::newRow("origine dati ODBC inesistente")
            << "dsn" << 3146L << "Origine dati ODBC 'DsnCheNonEsiste' non trovata";
        QTest::newRow("driver ODBC non installato") << "driver" << 3146L << "Driver ODBC non installato";
        QTest::newRow("server spento") << "server" << 3146L << "Il server del database non risponde";
    }
    void aperturaCheNonRiesce()
    {
        QFETCH(QString, caso);
        QFETCH(long, numero);
        QFETCH(QString, parole);
        if (VITRAL_PG)
            QSKIP("nessun caso ha bisogno del server");
        GestoreDb altro;
        QString nome = dir.filePath(caso);
        std::optional<GestoreDb> chiScrive;
        if (caso == QLatin1String("cartella")) {
            nome += QStringLiteral(".db");
            QVERIFY(QDir(dir.path()).mkpath(QFileInfo(nome).fileName()));
        } else if (caso == QLatin1String("fifo")) {
            nome += QStringLiteral(".db");
            QCOMPARE(::mkfifo(QFile::encodeName(nome).constData(), 0600), 0);
        } else if (caso == QLatin1String("bloccato")) {
            // Another connection in the middle of its commit: SQLite holds
            // the file against every reader.
            nome = dir.filePath(QStringLiteral("bloccato.db"));
            QFile::copy(nomeDb, nome);
            const QString c = chiScrive.emplace().ApriConnessione(nome);
            QVERIFY(QSqlQuery(chiScrive->database(c)).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        } else if (caso == QLatin1String("dsn")) {
            nome = QStringLiteral("DsnCheNonEsiste");
        } else if (caso == QLatin1String("driver")) {
            nome = QStringLiteral("ODBC;Driver={Vitral Nessuno};Server=127.0.0.1");
        } else {
            nome = QStringLiteral("ODBC;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=vitral");
        }
        const std::optional<ErroreVb> errore = ErroreLanciato([&] { altro.ApriConnessione(nome); });
        QVERIFY(errore);
        QCOMPARE(errore->numero(), numero);
        QVERIFY2(errore->descrizione().contains(parole), qPrintable(errore->descrizione()));
    }

    // A database that takes no change (an SQLite file opened read-only, a
    // PostgreSQL session of reads only): a change, alone or a group of
    // rows in a unit, fails saying so in words, and writes nothing.
    void scritturaSuDatabaseDiSolaLettura_data()
    {
        QTest::addColumn<bool>("nelGruppo");
        QTest::newRow("istruzione") << false;
        QTest::newRow("righe a gruppi in una unità") << true;
    }
    void scritturaSuDatabaseDiSolaLettura()
    {
        QFETCH(bool, nelGruppo);
        GestoreDb altro;
        const QString c = altro.ApriConnessione(nomeDb, 0, !VITRAL_PG);
        if (VITRAL_PG)
            altro.Esegui(c, QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
        std::optional<ErroreVb> errore;
        try {
            if (nelGruppo) {
                UnitaDiLavoro unita(altro, c);
                const QVariantList valori{2024, 7};
                altro.InserisciNelGruppo(c, QStringLiteral("Testa"), {QStringLiteral("Anno"), QStringLiteral("NumRif")},
                                         std::span<const QVariant>(valori.constData(), std::size_t(valori.size())));
                unita.Conferma();
            } else {
                altro.Esegui(c, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 7)"));
            }
        } catch (const ErroreVb &e) {
            errore = e;
        }
        QVERIFY(errore);
        QCOMPARE(errore->numero(), long(ErroreVb::SolaLettura));
        QVERIFY2(errore->descrizione().startsWith(QStringLiteral("Impossibile aggiornare: il database è di sola lettura. "))
                     && errore->descrizione().contains(VITRAL_PG ? QStringLiteral("accetta solo letture")
                                                                 : QStringLiteral("permessi del file")),
                 qPrintable(errore->descrizione()));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM Testa")), 0L);
    }

    // What goes wrong under a connection already open, said in words that
    // tell the operator what to do: an SQLite file moved, replaced or
    // deleted (only a new opening reaches the file at its name), a server
    // connection ended (this program does not connect again by itself), a
    // statement an administrator cancelled, alone or as a read that ends a
    // unit.
    void guastoDopoLApertura_data()
    {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<bool>("nellUnita");
        QTest::addColumn<long>("numero");
        QTest::addColumn<QString>("parole");
        if (VITRAL_PG) {
            QTest::newRow("connessione terminata")
                << "terminata" << false << long(ErroreVb::ChiamataOdbcFallita)
                << "Connessione al server del database interrotta: chiudere il programma e riaprirlo quando il server "
                   "è di nuovo raggiungibile. (";
            const QString annullata = QStringLiteral("Un amministratore del server del database ha annullato "
                                                     "l'istruzione: ripetere l'operazione. (");
            QTest::newRow("istruzione annullata") << "annullata" << false << long(ErroreVb::ChiamataOdbcFallita)
                                                  << QStringLiteral("Chiamata ODBC non riuscita. ") + annullata;
            QTest::newRow("lettura annullata in una unità")
                << "annullata" << true << long(ErroreVb::UnitaInterrotta)
                << QStringLiteral("La transazione è stata interrotta dal database: ") + annullata;
        } else {
            const QString spostato = QStringLiteral("Impossibile aggiornare: il file del database è stato spostato, "
                                                    "rinominato, sostituito o cancellato dopo l'apertura: chiudere il "
                                                    "programma e riaprirlo. (");
            QTest::newRow("file spostato") << "spostato" << false << long(ErroreVb::SolaLettura) << spostato;
            QTest::newRow("file cancellato") << "cancellato" << false << long(ErroreVb::SolaLettura) << spostato;
            QTest::newRow("file sostituito") << "sostituito" << false << long(ErroreVb::SolaLettura) << spostato;
            QTest::newRow("file sostituito, in una unità") << "sostituito" << true << long(ErroreVb::SolaLettura)
                                                          << spostato;
        }
    }
    void guastoDopoLApertura()
    {
        QFETCH(QString, guasto);
        QFETCH(bool, nellUnita);
        QFETCH(long, numero);
        QFETCH(QString, parole);
        QString nome = nomeDb;
        if (!VITRAL_PG) {
            nome = dir.filePath(QStringLiteral("guasto.db"));
            QFile::remove(nome);
            QFile::remove(nome + QStringLiteral(".altrove"));
            QVERIFY(QFile::copy(dir.filePath(QStringLiteral("ditta.db")), nome));
        }
        GestoreDb altro;
        const QString c = altro.ApriConnessione(nome);
        altro.Esegui(c, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 1)"));
        if (guasto == QLatin1String("terminata")) {
            QString motivo;
            QVERIFY2(GuastiDb::TerminaProcesso(GuastiDb::ProcessoServer(altro, c), &motivo), qPrintable(motivo));
        } else if (guasto == QLatin1String("spostato")) {
            QVERIFY(QFile::rename(nome, nome + QStringLiteral(".altrove")));
        } else if (guasto == QLatin1String("cancellato")) {
            QVERIFY(QFile::remove(nome));
        } else if (guasto == QLatin1String("sostituito")) {
            QVERIFY(QFile::copy(nome, nome + QStringLiteral(".copia")));
            QVERIFY(QFile::remove(nome));
            QVERIFY(QFile::rename(nome + QStringLiteral(".copia"), nome));
        }
        std::optional<UnitaDiLavoro> unita;
        if (nellUnita)
            unita.emplace(altro, c);
        const std::optional<ErroreVb> errore = ErroreLanciato([&] {
            if (guasto == QLatin1String("annullata")) {
                // The cancel reaches the session's own statement while it waits.
                GestoreRecordset rs;
                rs.Apri(altro, c, {}, QStringLiteral("SELECT pg_cancel_backend(pg_backend_pid()) AS a, pg_sleep(30) AS b"));
            } else {
                altro.Esegui(c, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 2)"));
            }
        });
        QVERIFY(errore);
        QCOMPARE(errore->numero(), numero);
        QVERIFY2(errore->descrizione().startsWith(parole), qPrintable(errore->descrizione()));
        unita.reset();
        altro.ChiudiConnessione(c);
        if (VITRAL_PG)
            esegui(QStringLiteral("DELETE FROM Testa"));
        // Nothing of the refused statement, wherever the file went.
        if (guasto == QLatin1String("cancellato"))
            return;
        GestoreDb dopo;
        const QString d =
            dopo.ApriConnessione(guasto == QLatin1String("spostato") ? nome + QStringLiteral(".altrove") : nome);
        GestoreRecordset rs;
        const QString h = rs.Apri(dopo, d, {}, QStringLiteral("SELECT COUNT(*) AS n FROM Testa WHERE NumRif = 2"));
        QCOMPARE(rs.LeggiIntero(h, QStringLiteral("n")), 0LL);
        dopo.ChiudiConnessione(d);
    }

    // An SQLite file replaced (a copy put in its place, a backup restored)
    // or moved while the connection is open: what another thread reads for
    // it (the rows read ahead, the count made apart) comes from the file
    // the connection reads, never from another file now at its name, nor
    // from none.
    void lettureAParteSulFileAperto_data()
    {
        QTest::addColumn<QString>("guasto");
        QTest::newRow("file sostituito") << "sostituito";
        QTest::newRow("file spostato") << "spostato";
    }
    void lettureAParteSulFileAperto()
    {
        QFETCH(QString, guasto);
        if (VITRAL_PG)
            QSKIP("riguarda i file SQLite");
        const QString nome = dir.filePath(QStringLiteral("letture.db"));
        for (const QString &f : {nome, nome + QStringLiteral(".altrove"), nome + QStringLiteral(".copia")})
            QFile::remove(f);
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("ditta.db")), nome));
        GestoreDb altro;
        const QString c = altro.ApriConnessione(nome);
        for (int n = 1; n <= 3; ++n)
            altro.Esegui(c, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, %1)").arg(n));
        if (guasto == QLatin1String("sostituito")) {
            // Another file, with other rows, under the same name.
            QVERIFY(QFile::copy(nome, nome + QStringLiteral(".copia")));
            {
                GestoreDb copia;
                const QString d = copia.ApriConnessione(nome + QStringLiteral(".copia"));
                copia.Esegui(d, QStringLiteral("INSERT INTO Testa (Anno, NumRif) VALUES (2024, 4)"));
                copia.ChiudiConnessione(d);
            }
            QVERIFY(QFile::remove(nome));
            QVERIFY(QFile::rename(nome + QStringLiteral(".copia"), nome));
        } else {
            QVERIFY(QFile::rename(nome, nome + QStringLiteral(".altrove")));
        }
        const QString sql = QStringLiteral("SELECT NumRif FROM Testa WHERE Anno = ? ORDER BY NumRif");
        QList<qlonglong> inAnticipo;
        LettoreSql l = altro.ScorriInAnticipo(c, sql, {2024});
        while (l.Successiva())
            inAnticipo << l.Valore(0).toLongLong();
        QCOMPARE(inAnticipo, (QList<qlonglong>{1, 2, 3}));
        const std::optional<long long> contate =
            altro.ContaAParte(c, QStringLiteral("SELECT COUNT(*) FROM Testa WHERE Anno = ?"), {2024}).Attendi();
        QVERIFY(!contate || *contate == 3);
        altro.ChiudiConnessione(c);
    }

    void aperturaOdbcErrori()
    {
        if (!VITRAL_PG)
            QSKIP("riguarda il server SQL");
        // A file data source, with the login from the properties, built from
        // the test server's connect text.
        const QString ini = dir.filePath(QStringLiteral("vitral prova.dsn"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QString righe = QStringLiteral("[ODBC]\n");
            for (const QString &parte : SupportoPg::connectBase().split(u';', Qt::SkipEmptyParts)) {
                QString chiave = parte.section(u'=', 0, 0).trimmed();
                QString valore = parte.section(u'=', 1).trimmed().remove(u'{').remove(u'}');
                if (chiave.compare(QLatin1String("Server"), Qt::CaseInsensitive) == 0)
                    chiave = QStringLiteral("Servername");
                righe += chiave + u'=' + valore + u'\n';
            }
            f.write(righe.toUtf8());
        }
        GestoreDb altro;
        altro.ScriviProp(QStringLiteral("DbSqlPubUID"), 12, SupportoPg::utente());
        altro.ScriviProp(QStringLiteral("DbSqlPubPWD"), 12, QStringLiteral("sbagliata"));
        const long passwordErrata = NumeroErrore([&] { altro.ApriConnessione(ini); });
        altro.ScriviProp(QStringLiteral("DbSqlPubUID"), 12, QStringLiteral("nessuno_vitral"));
        const long utenteErrato = NumeroErrore([&] { altro.ApriConnessione(ini); });
        // A password with ";" cannot add attributes to the connect text.
        altro.ScriviProp(QStringLiteral("DbSqlPubUID"), 12, SupportoPg::utente());
        altro.ScriviProp(QStringLiteral("DbSqlPubPWD"), 12, QStringLiteral("x;UID=postgres;PWD=}"));
        const long iniettata = NumeroErrore([&] { altro.ApriConnessione(ini); });
        altro.ScriviProp(QStringLiteral("DbSqlPubPWD"), 12, SupportoPg::password());
        QString buona;
        const long giusta = NumeroErrore([&] { buona = altro.ApriConnessione(ini); });
                QCOMPARE(passwordErrata, 3059L);
        QCOMPARE(utenteErrato, 3059L);
        QCOMPARE(iniettata, 3059L);
        QCOMPARE(giusta, 0L);
        QVERIFY(altro.LeggiProp(buona + QStringLiteral(":DbTipoSql")).toBool());
        QCOMPARE(NumeroErrore([&] { altro.ApriConnessione(QStringLiteral("DsnCheNonEsiste")); }), 3146L);
    }
};

QTEST_MAIN(TstGestoreDb)
#include "tst_gestoredb.moc"
