// Rows written a group at a time, on an SQLite file and (as
// tst_inserimentiraggruppati_pg) on PostgreSQL through ODBC: whatever the
// database refuses in the middle of a group (a trigger, a duplicate key, a
// row left out, a header whose lines go with it), the outcomes come in the
// order the rows were given, each refused row with the database's reason,
// and the tables end as when every row is written by itself; a unit that
// the database ends under the run ends it.
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "GuastiDb.h"
#include "Importo.h"
#include "InserimentiRaggruppati.h"
#include "NumeroErrore.h"
#include "SupportoPg.h"
#include "UnitaDiLavoro.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kTeste = 1500;
constexpr int kRighe = 3; // per header
constexpr int kOgniNota = 400;

} // namespace

class TstInserimentiRaggruppati : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString nomeDb;
    QString schema;
    GestoreDb db;
    QString conn;
    // Why each row was refused, in the order of the outcomes.
    QStringList motivi;

    void esegui(const QString &sql) { db.Esegui(conn, sql); }

    QStringList righe(const QString &sql)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db, conn, {}, sql);
        QStringList r;
        const QStringList colonne = rs.NomiColonne(h);
        for (; !rs.FineDati(h); rs.MuoviSucc(h)) {
            QStringList campi;
            for (const QString &c : colonne)
                campi << (rs.CampoNullo(h, c) ? QStringLiteral("-") : rs.LeggiTesto(h, c));
            r << campi.join(u' ');
        }
        rs.Chiudi(h);
        return r;
    }

    QStringList tabelle()
    {
        return righe(QStringLiteral("SELECT Id, Descr, Giorno FROM Testa ORDER BY Id"))
               + righe(QStringLiteral("SELECT Testa, Num, Importo, Nota FROM Riga ORDER BY Testa, Num"));
    }

    // Headers of three lines each, the lines first, and an action every
    // few headers; a refused header takes its lines with it. The outcomes
    // in the order they came: refused rows, actions, and at the end the
    // count of headers written.
    void scrivi(QStringList &esiti, int righePerGruppo, const std::function<void(int)> &allaTesta = {})
    {
        int scritte = 0;
        InserimentiRaggruppati s(db, conn, righePerGruppo);
        const int testa = s.AggiungiTabella(QStringLiteral("Testa"), {QStringLiteral("Id"), QStringLiteral("Descr"),
                                                                     QStringLiteral("Giorno")});
        const int riga = s.AggiungiTabella(QStringLiteral("Riga"), {QStringLiteral("Testa"), QStringLiteral("Num"),
                                                                   QStringLiteral("Importo"), QStringLiteral("Nota")});
        for (int t = 1; t <= kTeste; ++t) {
            if (allaTesta)
                allaTesta(t);
            for (int r = 1; r <= kRighe; ++r)
                s.Inserisci(riga,
                            {t, qlonglong(r), QStringLiteral("%1.%2").arg(t).arg(r * 25),
                             r == 2 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("n%1").arg(r))},
                            [this, &esiti, t, r](bool ok, const QString &motivo) {
                                if (ok)
                                    return;
                                esiti << QStringLiteral("riga %1.%2").arg(t).arg(r);
                                motivi << motivo;
                            });
            s.Inserisci(testa, {qlonglong(t), QStringLiteral("testa %1").arg(t), QDate(2024, 1, 1).addDays(t % 300)},
                        [&, t](bool ok, const QString &motivo) {
                            if (ok) {
                                ++scritte;
                                return;
                            }
                            esiti << QStringLiteral("testa %1").arg(t);
                            motivi << motivo;
                            db.Esegui(conn, QStringLiteral("DELETE FROM Riga WHERE Testa = ?"), QVariantList{t});
                        });
            if (t % kOgniNota == 0)
                s.Dopo([&esiti, t] { esiti << QStringLiteral("nota %1").arg(t); });
        }
        s.Scrivi();
        esiti << QStringLiteral("testate %1").arg(scritte);
    }

    // A trigger refusing rows: GuastiDb's, or on SQLite one leaving the row
    // out (IGNORE); on PostgreSQL a row left out returns no row.
    void rifiuta(const QString &tabella, const QString &quando, const QString &azione)
    {
        if (azione != QLatin1String("IGNORE")) {
            GuastiDb::Rifiuta(db, conn, QStringLiteral("ferma"), tabella, QStringLiteral("INSERT"), quando, azione);
        } else if (VITRAL_PG) {
            esegui(QStringLiteral("CREATE FUNCTION ferma() RETURNS trigger AS $$ BEGIN RETURN NULL; END $$ LANGUAGE plpgsql"));
            esegui(QStringLiteral("CREATE TRIGGER ferma BEFORE INSERT ON %1 FOR EACH ROW WHEN (%2) EXECUTE FUNCTION ferma()")
                       .arg(tabella, quando));
        } else {
            esegui(QStringLiteral("CREATE TRIGGER ferma BEFORE INSERT ON %1 FOR EACH ROW WHEN %2 BEGIN SELECT RAISE(IGNORE); END")
                       .arg(tabella, quando));
        }
    }

    void togliRifiuto()
    {
        if (VITRAL_PG) {
            esegui(QStringLiteral("DROP TRIGGER IF EXISTS ferma ON Testa"));
            esegui(QStringLiteral("DROP TRIGGER IF EXISTS ferma ON Riga"));
            esegui(QStringLiteral("DROP FUNCTION IF EXISTS ferma()"));
        } else {
            esegui(QStringLiteral("DROP TRIGGER IF EXISTS ferma"));
        }
    }

    void svuota()
    {
        esegui(QStringLiteral("DELETE FROM Riga"));
        esegui(QStringLiteral("DELETE FROM Testa"));
    }

private slots:
    void initTestCase()
    {
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        conn = db.ApriConnessione(nomeDb);
        esegui(QStringLiteral("CREATE TABLE Testa (Id INTEGER PRIMARY KEY, Descr VARCHAR(20) NOT NULL, Giorno DATE)"));
        esegui(QStringLiteral("CREATE TABLE Riga (Testa INTEGER NOT NULL, Num INTEGER NOT NULL, Importo NUMERIC(19,4),"
                              " Nota VARCHAR(10), PRIMARY KEY (Testa, Num))"));
    }

    void cleanupTestCase()
    {
        db.ChiudiConnessione(conn);
        SupportoPg::eliminaSchema(schema);
    }

    void init()
    {
        if (!db.ConnessioneAperta(conn) || db.LivelloTransazione(conn) > 0) {
            db.ChiudiConnessione(conn);
            conn = db.ApriConnessione(nomeDb);
        }
        togliRifiuto();
        svuota();
        motivi.clear();
    }

    // Each case run in groups and row by row, in a unit of work as a long
    // run writes: the same outcomes in the same order, each refused row with
    // the database's reason for it, the same tables.
    void comeRigaPerRiga_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("quando");
        QTest::addColumn<QString>("azione");
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QStringList>("rifiutate");
        QTest::addColumn<QString>("motivo");
        const QString rifiuto = VITRAL_PG ? QString() : QStringLiteral("ABORT");
        const QString trigger = QStringLiteral("rifiutato da ferma");
        QTest::newRow("nessun rifiuto") << "" << "" << "" << "" << QStringList{} << "";
        QTest::newRow("una riga") << "Riga" << "NEW.Testa = 1234 AND NEW.Num = 2" << rifiuto << ""
                                  << QStringList{"riga 1234.2"} << trigger;
        QTest::newRow("una testata") << "Testa" << "NEW.Id = 700" << rifiuto << "" << QStringList{"testa 700"}
                                     << trigger;
        QTest::newRow("righe di più gruppi")
            << "Riga" << "NEW.Num = 3 AND NEW.Testa IN (5, 6, 900, 1499)" << rifiuto << ""
            << QStringList{"riga 5.3", "riga 6.3", "riga 900.3", "riga 1499.3"} << trigger;
        QTest::newRow("chiave duplicata") << "" << "" << ""
                                          << "INSERT INTO Riga (Testa, Num, Importo) VALUES (777, 1, 0)"
                                          << QStringList{"riga 777.1"} << "duplicati nella chiave";
        QTest::newRow("righe lasciate fuori") << "Riga" << "NEW.Num = 1 AND NEW.Testa IN (10, 1111)" << "IGNORE" << ""
                                              << QStringList{"riga 10.1", "riga 1111.1"}
                                              << "Il database non ha scritto la riga e non ne ha indicato il motivo.";
        if (!VITRAL_PG)
            QTest::newRow("FAIL a metà istruzione") << "Testa" << "NEW.Id = 1000" << "FAIL" << ""
                                                    << QStringList{"testa 1000"} << trigger;
    }
    void comeRigaPerRiga()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, quando);
        QFETCH(QString, azione);
        QFETCH(QString, prima);
        QFETCH(QStringList, rifiutate);
        QFETCH(QString, motivo);
        if (!tabella.isEmpty())
            rifiuta(tabella, quando, azione);
        QStringList esiti[2];
        QStringList archivi[2];
        QStringList perche[2];
        const int gruppi[2] = {InserimentiRaggruppati::kRighePerGruppo, 1};
        for (int i = 0; i < 2; ++i) {
            svuota();
            if (!prima.isEmpty())
                esegui(prima);
            motivi.clear();
            UnitaDiLavoro unita(db, conn);
            scrivi(esiti[i], gruppi[i]);
            unita.Conferma();
            archivi[i] = tabelle();
            perche[i] = motivi;
        }
        QCOMPARE(esiti[0], esiti[1]);
        QCOMPARE(perche[0], perche[1]);
        QCOMPARE(perche[0].size(), rifiutate.size());
        for (const QString &m : std::as_const(perche[0]))
            QVERIFY2(m.contains(motivo), qPrintable(m));
        QCOMPARE(archivi[0], archivi[1]);
        // What was refused, among the actions in their place.
        QStringList attesi = rifiutate;
        for (int t = kOgniNota; t <= kTeste; t += kOgniNota)
            attesi << QStringLiteral("nota %1").arg(t);
        std::stable_sort(attesi.begin(), attesi.end(), [](const QString &a, const QString &b) {
            const auto testa = [](const QString &s) { return s.section(u' ', 1).section(u'.', 0, 0).toInt(); };
            return testa(a) < testa(b);
        });
        const int testeRifiutate = int(rifiutate.filter(QStringLiteral("testa")).size());
        attesi << QStringLiteral("testate %1").arg(kTeste - testeRifiutate);
        QCOMPARE(esiti[0], attesi);
        // A refused header's lines went with it; other rows stayed.
        const int righeAttese = (kTeste - testeRifiutate) * kRighe - int(rifiutate.filter(QStringLiteral("riga")).size())
                                + (prima.isEmpty() ? 0 : 1);
        QCOMPARE(int(archivi[0].size()), kTeste - testeRifiutate + righeAttese);
    }

    // Without a unit around them, each group is a unit of its own: a
    // refused row is refused alone all the same.
    void senzaUnitaIntorno()
    {
        rifiuta(QStringLiteral("Testa"), QStringLiteral("NEW.Id = 5"), VITRAL_PG ? QString() : QStringLiteral("ABORT"));
        QStringList rifiutate;
        InserimentiRaggruppati s(db, conn);
        const int t = s.AggiungiTabella(QStringLiteral("Testa"), {QStringLiteral("Id"), QStringLiteral("Descr")});
        for (int id = 1; id <= 10; ++id)
            s.Inserisci(t, {id, QStringLiteral("testa %1").arg(id)}, [&rifiutate, id](bool ok, const QString &) {
                if (!ok)
                    rifiutate << QString::number(id);
            });
        s.Scrivi();
        QCOMPARE(rifiutate, QStringList{QStringLiteral("5")});
        QCOMPARE(db.LivelloTransazione(conn), 0);
        QCOMPARE(righe(QStringLiteral("SELECT COUNT(*) AS n FROM Testa")), QStringList{QStringLiteral("9")});
    }

    // Values of every kind the runs write read back from a group, given as
    // QVariants or as the run's typed values, as from rows inserted one by
    // one with bound values; on SQLite with the same storage classes.
    void valoriComeLegati()
    {
        // Columns in another order than the rows give them, and one they do
        // not give, which takes its default.
        esegui(QStringLiteral("CREATE TABLE Valori (Giorno DATE, Id INTEGER PRIMARY KEY, Altro VARCHAR(10) DEFAULT 'predef',"
                              " Testo VARCHAR(100), Numero NUMERIC(19,4), Intero INTEGER)"));
        const QVariant nessunTesto(QMetaType(QMetaType::QString));
        const QList<QVariantList> righeScritte{
            {1, QStringLiteral("apice ' e \" e \\ barra"), QStringLiteral("12.3400"), 7, QDate(2024, 2, 29)},
            {2, QStringLiteral("a capo\r\ne\ttab \u00e8 \u20ac \U0001F600"), QStringLiteral("-0.0100"), qlonglong(-3),
             QDate(1, 1, 1)},
            {3, QStringLiteral(""), nessunTesto, QVariant(QMetaType(QMetaType::LongLong)),
             QVariant(QMetaType(QMetaType::QDate))},
            {4, nessunTesto, QStringLiteral("123456789012345.1234"), qlonglong(2147483647), QDate(9999, 12, 31)},
            {5, QStringLiteral("{\"json\": [1, null]} <b>&amp;</b> ?"), 0, 0, QDate(2024, 1, 1)},
            // The date that stands for none in the suite's fields.
            {6, QStringLiteral("-"), 1, 1, QDate(100, 1, 1)},
            {7, QStringLiteral("intero"), QStringLiteral("250.0000"), 3.0, QDate(2024, 12, 31)},
            {8, QStringLiteral("\u0001 controllo \u001f e \u007f \"\"\\\\"), 0.5, -2147483647, QDate(999, 12, 31)},
            // What a row or an array literal reads apart: parentheses,
            // commas, braces, blanks at the ends, the word NULL, a lone
            // backslash or quote.
            {9, QStringLiteral("(a, b) {c} [d],"), 2, 2, QDate(2024, 3, 1)},
            {10, QStringLiteral("NULL"), 3, 3, QDate(2024, 3, 2)},
            {11, QStringLiteral("  null  "), 4, 4, QDate(2024, 3, 3)},
            {12, QStringLiteral("   "), 5, 5, QDate(2024, 3, 4)},
            {13, QStringLiteral("\\"), 6, 6, QDate(2024, 3, 5)},
            {14, QStringLiteral("\""), 7, 7, QDate(2024, 3, 6)},
            {15, QStringLiteral("\"(\\\",)\"\\"), 8, 8, QDate(2024, 3, 7)},
        };
        // The same rows as a run gives them: amounts as decimals, whole
        // ones among them.
        const auto numero = [](const char *t) { return ValoreScritto::numero(Decimale::daTesto(QString::fromLatin1(t))); };
        const ValoreScritto::Nullo nessuno{QMetaType::QString};
        const QList<QList<ValoreScritto>> righeTipizzate{
            {1, righeScritte[0][1].toString(), numero("12.34"), 7, QDate(2024, 2, 29)},
            {2, righeScritte[1][1].toString(), ValoreScritto::numero(Importo::daTesto(QStringLiteral("-0.01"))),
             qlonglong(-3), QDate(1, 1, 1)},
            {3, QStringLiteral(""), nessuno, ValoreScritto::Nullo{QMetaType::LongLong}, QDate()},
            {4, QString(), numero("123456789012345.1234"), qlonglong(2147483647), QDate(9999, 12, 31)},
            {5, righeScritte[4][1].toString(), numero("0"), 0, QDate(2024, 1, 1)},
            {6, QStringLiteral("-"), ValoreScritto::numero(Importo(1)), 1, QDate(100, 1, 1)},
            {7, QStringLiteral("intero"), ValoreScritto::numero(Importo(250)), 3.0, QDate(2024, 12, 31)},
            {8, righeScritte[7][1].toString(), 0.5, -2147483647, QDate(999, 12, 31)},
            {9, righeScritte[8][1].toString(), numero("2"), 2, QDate(2024, 3, 1)},
            {10, righeScritte[9][1].toString(), numero("3"), 3, QDate(2024, 3, 2)},
            {11, righeScritte[10][1].toString(), numero("4"), 4, QDate(2024, 3, 3)},
            {12, righeScritte[11][1].toString(), numero("5"), 5, QDate(2024, 3, 4)},
            {13, righeScritte[12][1].toString(), numero("6"), 6, QDate(2024, 3, 5)},
            {14, righeScritte[13][1].toString(), numero("7"), 7, QDate(2024, 3, 6)},
            {15, righeScritte[14][1].toString(), numero("8"), 8, QDate(2024, 3, 7)},
        };
        const QStringList colonne{QStringLiteral("Id"), QStringLiteral("Testo"), QStringLiteral("Numero"),
                                  QStringLiteral("Intero"), QStringLiteral("Giorno")};
        const QString lettura = VITRAL_PG ? QStringLiteral("SELECT Id, Testo, Numero, Intero, Giorno, Altro FROM Valori ORDER BY Id")
                                          : QStringLiteral("SELECT Id, Testo, Numero, Intero, Giorno, Altro, typeof(Numero) AS tn,"
                                                           " typeof(Intero) AS ti, typeof(Giorno) AS tg FROM Valori ORDER BY Id");
        QStringList letti[3];
        for (int modo = 0; modo < 3; ++modo) {
            esegui(QStringLiteral("DELETE FROM Valori"));
            UnitaDiLavoro unita(db, conn);
            InserimentiRaggruppati s(db, conn);
            const int t = s.AggiungiTabella(QStringLiteral("Valori"), colonne);
            for (qsizetype i = 0; i < righeScritte.size(); ++i) {
                if (modo == 0)
                    s.Inserisci(t, righeScritte[i], [](bool ok, const QString &) { QVERIFY(ok); });
                else if (modo == 1)
                    db.Esegui(conn, QStringLiteral("INSERT INTO Valori (Id, Testo, Numero, Intero, Giorno) VALUES (?, ?, ?, ?, ?)"),
                              righeScritte[i]);
                else
                    s.Inserisci(t, righeTipizzate[i], [](bool ok, const QString &) { QVERIFY(ok); });
            }
            s.Scrivi();
            unita.Conferma();
            letti[modo] = righe(lettura);
        }
        esegui(QStringLiteral("DROP TABLE Valori"));
        QCOMPARE(letti[0].size(), righeScritte.size());
        QCOMPARE(letti[0], letti[1]);
        QCOMPARE(letti[2], letti[1]);
        QVERIFY2(letti[0].at(0).startsWith(QStringLiteral("1 apice ' e \" e \\ barra ")), qPrintable(letti[0].at(0)));
        // Text read back as written, the column not given at its default.
        for (qsizetype i = 0; i < righeScritte.size(); ++i) {
            const QVariant &testo = righeScritte[i][1];
            if (!testo.isNull())
                QVERIFY2(letti[2].at(i).startsWith(QString::number(i + 1) + u' ' + testo.toString() + u' '),
                         qPrintable(letti[2].at(i)));
            QVERIFY2(letti[2].at(i).contains(QStringLiteral(" predef")), qPrintable(letti[2].at(i)));
        }
    }

    // The database ends the unit in the middle of the run (SQLite's
    // RAISE(ROLLBACK), a server process terminated) while the second group
    // waits: the run stops with error 3034, only the first group's outcomes
    // came, and nothing is left.
    void unitaInterrotta()
    {
        QStringList esiti;
        long errore = 0;
        {
            UnitaDiLavoro unita(db, conn);
            if (VITRAL_PG) {
                const long pid = GuastiDb::ProcessoServer(db, conn);
                errore = NumeroErrore([&] {
                    scrivi(esiti, InserimentiRaggruppati::kRighePerGruppo, [pid](int t) {
                        if (t == 1200)
                            QVERIFY(GuastiDb::TerminaProcesso(pid));
                    });
                });
            } else {
                rifiuta(QStringLiteral("Riga"), QStringLiteral("NEW.Testa = 1300"), QStringLiteral("ROLLBACK"));
                errore = NumeroErrore([&] { scrivi(esiti, InserimentiRaggruppati::kRighePerGruppo); });
            }
            QVERIFY(db.UnitaInterrotta(conn));
            QVERIFY(unita.Annulla());
        }
        QCOMPARE(errore, long(ErroreVb::UnitaInterrotta));
        // The first group holds headers 1 to 1024.
        QCOMPARE(esiti, (QStringList{QStringLiteral("nota 400"), QStringLiteral("nota 800")}));
        if (VITRAL_PG) {
            db.ChiudiConnessione(conn);
            conn = db.ApriConnessione(nomeDb);
        } else {
            togliRifiuto();
        }
        QCOMPARE(tabelle(), QStringList());
    }
};

QTEST_MAIN(TstInserimentiRaggruppati)
#include "tst_inserimentiraggruppati.moc"
