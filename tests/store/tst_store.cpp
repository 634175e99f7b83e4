// The document store on SQLite and (as tst_store_pg) on PostgreSQL through
// ODBC: the tables' keys and defaults, numbering and the retry of a refused
// insertion against another connection, deletion of a document and of its
// lines, the source carried to the lines, the totals over the lines and the
// expense-type lists.
#include "ArchivioDocumenti.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "NumeroErrore.h"
#include "RegistroDialoghi.h"
#include "NordaTsCob.h"
#include "Numerazione.h"
#include "SchemaStore.h"
#include "SupportoPg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {


// A header with the required columns only; `preDoc` tells whose it is.
void inserisciTesta(GestoreDb &db, const QString &conn, int anno, long numRif,
                    const QString &preDoc = QStringLiteral("VE"))
{
    // NumDoc gets the same value as NumRif, and DataDoc is 1 March of the given year. The customer
    // columns are fixed, and every other column is left to the table's defaults, which
    // testataConIValoriPredefiniti reads back. For example, inserisciTesta(db, conn, 2024, 7)
    // stores NumRif 7, NumDoc 7 and DataDoc 2024-03-01.
    db.Esegui(conn,
              QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc) "
                             "VALUES (?, ?, '1', '10', '0001', ?, ?, ?)"),
              {anno, qlonglong(numRif), preDoc, qlonglong(numRif), QDate(anno, 3, 1)});
}

// The amount is bound as a text, so the column decides how it is kept. totaliRighe relies on this
// to leave texts such as "12,50" in an SQLite file, while PostgreSQL refuses them, which is why
// those rows are marked soloSqlite.
void inserisciRiga(GestoreDb &db, const QString &conn, int anno, long numRif, long rigDet, const QString &tipo,
                   const QString &importo)
{
    db.Esegui(conn,
              QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (?, ?, ?, ?, ?)"),
              {anno, qlonglong(numRif), qlonglong(rigDet), tipo, importo});
}

} // namespace

// One QTemporaryDir holds the SQLite files for the whole run. conn is the firm's database with
// VitralTest and VitralDett; connMenu is the common menu database holding Decodifiche. init
// empties all three tables before each test function and each data row, so every case starts from
// empty tables.
class TstStore : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // On SQLite this is a file path; on PostgreSQL it is the connection string filled by
    // VITRAL_SCHEMA_PG. soloLettura edits a copy of it, with other UID/PWD and another
    // search_path, and ritenta opens a second connection with it.
    QString nomeDb;
    // Stays empty on SQLite; cleanupTestCase passes it to eliminaSchema in both cases.
    QString schema;
    QString conn;
    // On PostgreSQL it is opened with the same name as conn, so Decodifiche lives beside the
    // store's tables.
    QString connMenu;

    // All helpers go through this shared manager; only ritenta builds a GestoreDb of its own to
    // act as a second workstation.
    GestoreDb &db() { return DbPrincipale(); }

    // The query must name its single result column n; the value of n in the row read is returned.
    // The values are bound in order to the query's ? marks.
    long conta(const QString &sql, const QVariantList &valori = {})
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), conn, {}, sql, false, GestoreRecordset::Snapshot, valori);
        return long(rs.LeggiIntero(h, QStringLiteral("n")));
    }
    // Number of lines stored for the document Anno/NumRif.
    long righeDi(int anno, long numRif)
    {
        return conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett WHERE Anno = ? AND NumRif = ?"),
                     {anno, qlonglong(numRif)});
    }
    // 0 or 1, since (Anno, NumRif) is unique among headers, as chiaviUnicheRifiutanoIDoppi shows.
    long testeDi(int anno, long numRif)
    {
        return conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE Anno = ? AND NumRif = ?"),
                     {anno, qlonglong(numRif)});
    }

    // A trigger that refuses every deletion from the table: a failure in the
    // middle of a unit of work.
    void bloccaCancellazione(const QString &tabella)
    {
        // PostgreSQL needs a trigger function. CREATE OR REPLACE lets several data rows define it
        // again without failing. SQLite instead aborts inside the trigger body with RAISE(ABORT).
        // On both, the trigger is named blocca<table>, so that sblocca can find it.
        if (VITRAL_PG) {
            db().Esegui(conn, QStringLiteral("CREATE OR REPLACE FUNCTION rifiuta() RETURNS trigger AS $$ "
                                             "BEGIN RAISE EXCEPTION 'cancellazione rifiutata'; END $$ LANGUAGE plpgsql"));
            db().Esegui(conn, QStringLiteral("CREATE TRIGGER blocca%1 BEFORE DELETE ON %1 FOR EACH ROW "
                                             "EXECUTE FUNCTION rifiuta()").arg(tabella));
        } else {
            db().Esegui(conn, QStringLiteral("CREATE TRIGGER blocca%1 BEFORE DELETE ON %1 "
                                             "BEGIN SELECT RAISE(ABORT, 'cancellazione rifiutata'); END").arg(tabella));
        }
    }
    // IF EXISTS lets this run whether or not bloccaCancellazione was called, as in
    // cancellaRecordDettFallita. PostgreSQL names a trigger within its table, hence ON %1; SQLite
    // names it within the database.
    void sblocca(const QString &tabella)
    {
        db().Esegui(conn, VITRAL_PG ? QStringLiteral("DROP TRIGGER IF EXISTS blocca%1 ON %1").arg(tabella)
                                    : QStringLiteral("DROP TRIGGER IF EXISTS blocca%1").arg(tabella));
    }

    // Writes to the menu database. Its key is (TipoTab, Codice), so a repeated pair fails, but the
    // same code under a kind spelled in another letter case is a different row.
    void decodifica(const QString &tipoTab, const QString &codice, const QString &descrizione)
    {
        db().Esegui(connMenu, QStringLiteral("INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES (?, ?, ?)"),
                    {tipoTab, codice, descrizione});
    }

    // Collects the displayed texts, such as "TK -> Ticket", keeping the list's order so that tests
    // can check ordering too.
    static QStringList vociDi(const QList<VoceTipoSpesa> &elenco)
    {
        QStringList v;
        for (const VoceTipoSpesa &t : elenco)
            v << t.voce();
        return v;
    }
    // Collects only the codes, in the list's order.
    static QStringList codiciDi(const QList<VoceTipoSpesa> &elenco)
    {
        QStringList v;
        for (const VoceTipoSpesa &t : elenco)
            v << t.codice;
        return v;
    }

private slots:
    // On PostgreSQL both connections use the same connection string. On SQLite, two empty files
    // are made first, then opened. CreaTabelle builds the store's tables on conn, while the test
    // creates Decodifiche on connMenu itself.
    void initTestCase()
    {
        QString nomeMenu;
        if (VITRAL_PG) {
            VITRAL_SCHEMA_PG(nome, sch);
            nomeDb = nome;
            schema = sch;
            nomeMenu = nome;
        } else {
            nomeDb = dir.filePath(QStringLiteral("ditta.db"));
            nomeMenu = dir.filePath(QStringLiteral("menu.db"));
            QVERIFY(SupportoPg::nuovoSqlite(nomeDb));
            QVERIFY(SupportoPg::nuovoSqlite(nomeMenu));
        }
        conn = db().ApriConnessione(nomeDb);
        SchemaStore::CreaTabelle(db(), conn);
        connMenu = db().ApriConnessione(nomeMenu);
        db().Esegui(connMenu, QStringLiteral("CREATE TABLE Decodifiche (TipoTab VARCHAR(30) NOT NULL, "
                                             "Codice VARCHAR(30) NOT NULL, Descrizione VARCHAR(255), "
                                             "PRIMARY KEY (TipoTab, Codice))"));
    }

    // The menu connection is closed before the main one, then the schema is passed on; on SQLite
    // it is empty.
    void cleanupTestCase()
    {
        db().ChiudiConnessione(connMenu);
        db().ChiudiConnessione(conn);
        SupportoPg::eliminaSchema(schema);
    }

    // Lines are deleted before headers. Clearing gsConnDbMenu means no test inherits the menu
    // connection name that caricaCob sets.
    void init()
    {
        db().Esegui(conn, QStringLiteral("DELETE FROM VitralDett"));
        db().Esegui(conn, QStringLiteral("DELETE FROM VitralTest"));
        db().Esegui(connMenu, QStringLiteral("DELETE FROM Decodifiche"));
        gsConnDbMenu.clear();
    }

    // ---- tables -------------------------------------------------------------

    void testataConIValoriPredefiniti()
    {
        // Only the required columns are given, so each of the eight columns read below takes its
        // default.
        inserisciTesta(db(), conn, 2024, 1);
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), conn, {}, QStringLiteral("SELECT * FROM VitralTest"));
        // The columns are read with the table prefix, while dataVuotaAndataERitorno reads one by
        // bare name; LeggiTesto and LeggiCampo are used with both forms. The expected list pairs
        // in order: ManAut M, PagAnt N, FlagOper I, Scartare N, RigheScartate N, SpeseScartate N,
        // pagamentoTracciato N, tipoDocumento F.
        const QStringList colonne{"ManAut", "PagAnt", "FlagOper", "Scartare", "RigheScartate", "SpeseScartate",
                                  "pagamentoTracciato", "tipoDocumento"};
        QStringList valori;
        for (const QString &c : colonne)
            valori << rs.LeggiTesto(h, QStringLiteral("VitralTest.") + c);
        QCOMPARE(valori, (QStringList{"M", "N", "I", "N", "N", "N", "N", "F"}));
    }

    void chiaviUnicheRifiutanoIDoppi()
    {
        inserisciTesta(db(), conn, 2024, 1);
        inserisciTesta(db(), conn, 2023, 1); // the same number in another year
        inserisciRiga(db(), conn, 2024, 1, 1, QStringLiteral("FC"), QStringLiteral("10"));
        inserisciRiga(db(), conn, 2024, 1, 2, QStringLiteral("FC"), QStringLiteral("10"));
        // NumeroErrore runs the lambda and returns the number of the error raised, or 0 when
        // nothing is raised; other tests compare it with 0L for that case.
        QCOMPARE(NumeroErrore([&] { inserisciTesta(db(), conn, 2024, 1); }), long(ErroreVb::ChiaveDuplicata));
        QCOMPARE(NumeroErrore([&] { inserisciRiga(db(), conn, 2024, 1, 2, QStringLiteral("SP"), QStringLiteral("1")); }),
                 long(ErroreVb::ChiaveDuplicata));
    }

    // A NOT NULL refusal comes back as the generic ChiamataOdbcFallita, not a more specific
    // number, and the row is not stored.
    void colonneObbligatorie()
    {
        // A header without its document date is refused.
        QCOMPARE(NumeroErrore([&] {
                     db().Esegui(conn, QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, "
                                                      "PreDoc, NumDoc) VALUES (2024, 1, '1', '10', '0001', 'VE', 1)"));
                 }),
                 long(ErroreVb::ChiamataOdbcFallita));
        QCOMPARE(testeDi(2024, 1), 0L);
    }

    // ValoreSql turns an empty text into the SQL for an empty date and a filled text into a date
    // literal. Read back, the empty one equals UtilGen::DataVuota() and counts as empty for
    // EVuoto, while the filled one does not.
    void dataVuotaAndataERitorno()
    {
        inserisciTesta(db(), conn, 2024, 1);
        db().Esegui(conn, QStringLiteral("UPDATE VitralTest SET DataPag = %1, DataDocNC = %2")
                              .arg(goUtil.ValoreSql(QString(), SqlData), goUtil.ValoreSql(QStringLiteral("05/02/2024"), SqlData)));
        GestoreRecordset rs;
        const QString h = rs.Apri(db(), conn, {}, QStringLiteral("SELECT DataPag, DataDocNC FROM VitralTest"));
        QCOMPARE(rs.LeggiData(h, QStringLiteral("VitralTest.DataPag")), UtilGen::DataVuota());
        QVERIFY(goUtil.EVuoto(rs.LeggiCampo(h, QStringLiteral("DataPag")), SqlData));
        QVERIFY(!goUtil.EVuoto(rs.LeggiCampo(h, QStringLiteral("DataDocNC")), SqlData));
    }

    // The first CreaTabelle restores VitralDett and keeps the header already in VitralTest. The
    // second shows a call with both tables present changes nothing. The final counts prove both.
    void tabellaMancanteRicreata()
    {
        // On PostgreSQL other tests' schemas hold the same tables: they must
        // not hide the one missing here.
        inserisciTesta(db(), conn, 2024, 1);
        db().Esegui(conn, QStringLiteral("DROP TABLE VitralDett"));
        SchemaStore::CreaTabelle(db(), conn);
        SchemaStore::CreaTabelle(db(), conn);
        inserisciRiga(db(), conn, 2024, 1, 1, QStringLiteral("FC"), QStringLiteral("1"));
        QCOMPARE(righeDi(2024, 1), 1L);
        QCOMPARE(testeDi(2024, 1), 1L);
    }

    // A complete database that the connection may only read (a read-only
    // file, a server that takes reads only, a login that may use the tables
    // but not create or own them) opens: the tables are checked, not created
    // again. What is missing there is refused in words, and nothing is made.
    void soloLettura_data()
    {
        // togli is SQL run before the check. ospite connects as a new login with only read and
        // write rights on the tables. percorso puts a schema of that login's own first in its
        // search_path. parole is the text the error must contain, or empty when no error may be
        // raised.
        QTest::addColumn<QString>("togli");
        QTest::addColumn<bool>("ospite");
        QTest::addColumn<bool>("percorso");
        QTest::addColumn<QString>("parole");
        QTest::newRow("tutto presente") << "" << false << false << "";
        // On a read-only connection, any missing object is reported with the same words, with no
        // object named.
        QTest::newRow("manca l'indice") << "DROP INDEX VitralTestDataDoc" << false << false
                                        << "il database è di sola lettura";
        QTest::newRow("mancano le righe") << "DROP TABLE VitralDett" << false << false << "il database è di sola lettura";
        QTest::newRow("utente che non crea") << "" << true << false << "";
        // With the restricted login the message names the table as PostgreSQL stores it, in lower
        // case.
        QTest::newRow("utente che non crea, manca l'indice")
            << "DROP INDEX VitralTestDataDoc" << true << false
            << "L'utente del programma non è il proprietario di 'vitraltest'";
        // The login's search path opens with a schema of its own, where it
        // may create: the tables of the next one are the firm's.
        QTest::newRow("utente con uno schema suo prima delle tabelle") << "" << true << true << "";
    }
    // All cleanup, closing the connection, dropping the role and the schema and restoring the
    // tables, happens before any check. This way a failed QCOMPARE, which returns at once, leaves
    // nothing behind for the next row.
    void soloLettura()
    {
        QFETCH(QString, togli);
        QFETCH(bool, ospite);
        QFETCH(bool, percorso);
        QFETCH(QString, parole);
        // Only the rows that ask for a login role need PostgreSQL.
        if (ospite && !VITRAL_PG)
            QSKIP("un file SQLite non ha utenti");
        // A header stored first, whose survival is checked at the end.
        inserisciTesta(db(), conn, 2024, 1);
        if (!togli.isEmpty())
            db().Esegui(conn, togli);
        QString nome = nomeDb;
        // The process id in the name keeps concurrent runs from using the same role.
        const QString ruolo = QStringLiteral("vitral_ospite_%1").arg(QCoreApplication::applicationPid());
        if (ospite) {
            // The role may log in, use the schema and read or write every table in it, but it gets
            // no CREATE right there.
            db().Esegui(conn, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'ospite'").arg(ruolo));
            db().Esegui(conn, QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, ruolo));
            db().Esegui(conn, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2")
                                  .arg(schema, ruolo));
            // Only the UID and PWD pairs of the copied connection string are changed; the rest
            // keeps pointing at the same database and schema.
            nome.replace(QRegularExpression(QStringLiteral(";UID=[^;]*;PWD=[^;]*")),
                         QStringLiteral(";UID=%1;PWD=ospite").arg(ruolo));
        }
        QString proprio;
        // nuovoSchema returns an empty name on failure and gives the reason in motivo. The role
        // may create in the new schema, which is put ahead of the firm's in the search_path; this
        // replace needs nomeDb to contain "search_path TO <schema>".
        if (percorso) {
            QString motivo;
            QVERIFY2(!SupportoPg::nuovoSchema(&motivo, &proprio).isEmpty(), qPrintable(motivo));
            db().Esegui(conn, QStringLiteral("GRANT USAGE, CREATE ON SCHEMA %1 TO %2").arg(proprio, ruolo));
            nome.replace(QStringLiteral("search_path TO ") + schema,
                         QStringLiteral("search_path TO %1, %2").arg(proprio, schema));
        }
        // On PostgreSQL without a guest role, the session itself is made read-only by the next
        // statement; with the role, its lack of CREATE rights is what limits it.
        const QString lettura = db().ApriConnessione(nome, 0, !VITRAL_PG);
        if (VITRAL_PG && !ospite)
            db().Esegui(lettura, QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
        // ErroreLanciato returns the error raised, or an empty optional.
        const std::optional<ErroreVb> errore = ErroreLanciato([&] { SchemaStore::CreaTabelle(db(), lettura); });
        db().ChiudiConnessione(lettura);
        long ombre = 0;
        // Counts the tables in the role's own schema, which must be none: CreaTabelle must not
        // make copies there that would hide the firm's tables.
        if (percorso) {
            GestoreRecordset rs;
            const QString h = rs.Apri(db(), conn, {},
                                      QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.tables "
                                                     "WHERE table_schema = ?"),
                                      false, GestoreRecordset::Snapshot, {proprio});
            ombre = long(rs.LeggiIntero(h, QStringLiteral("n")));
        }
        if (ospite) {
            // PostgreSQL drops a role only once it owns nothing and holds no rights, so DROP OWNED
            // must come first.
            db().Esegui(conn, QStringLiteral("DROP OWNED BY %1").arg(ruolo));
            db().Esegui(conn, QStringLiteral("DROP ROLE %1").arg(ruolo));
        }
        // proprio is empty unless percorso is set.
        SupportoPg::eliminaSchema(proprio);
        QCOMPARE(ombre, 0L);
        // Read before the next line restores the dropped table or index. The last check then
        // proves the read-only attempt did not create VitralDett.
        const bool righe = db().DatabaseDao(conn).EsisteTabella(QStringLiteral("VitralDett"));
        SchemaStore::CreaTabelle(db(), conn);
        QCOMPARE(testeDi(2024, 1), 1L);
        // An error must come exactly when words are expected, and its description must contain
        // them.
        QVERIFY2(bool(errore) == !parole.isEmpty(), errore ? qPrintable(errore->descrizione()) : "nessun errore");
        if (errore)
            QVERIFY2(errore->descrizione().contains(parole), qPrintable(errore->descrizione()));
        QCOMPARE(righe, !togli.contains(QLatin1String("VitralDett")));
    }

    // A table of an older or foreign database that lacks columns the store
    // reads: the check names them, and nothing is created or changed.
    void colonneMancanti_data()
    {
        // tabella is the table replaced by the statement in crea, and mancanti is the list the
        // error must name.
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("crea");
        QTest::addColumn<QString>("mancanti");
        // Every column except pagamentoTracciato and tipoDocumento, so only those two are
        // reported.
        QTest::newRow("testate senza le ultime colonne")
            << "VitralTest"
            << "CREATE TABLE VitralTest (Anno SMALLINT, NumRif INTEGER, GruppoCli VARCHAR(10), MastroCli VARCHAR(10), "
               "ContoCli VARCHAR(20), Tipo VARCHAR(2), ManAut VARCHAR(1), pIva VARCHAR(28), PreDoc VARCHAR(20), "
               "NumDoc INTEGER, DataDoc DATE, DataPag DATE, PagAnt VARCHAR(1), FlagOper VARCHAR(1), "
               "PreDocNC VARCHAR(20), NumDocNC INTEGER, DataDocNC DATE, Scartare VARCHAR(1), TotDoc NUMERIC(19,4), "
               "TotRighe NUMERIC(19,4), RigheNonDef INTEGER, RigheScartate VARCHAR(1), SpeseScartate VARCHAR(1), "
               "AnnoFat SMALLINT, NumRifFat INTEGER)"
            << "pagamentoTracciato, tipoDocumento";
        // anno, numrif and rigdet are written in lower case and are not reported. Testo, a column
        // the store does not read, is accepted. The missing ones are listed in this order.
        QTest::newRow("righe di un altro programma")
            << "VitralDett" << "CREATE TABLE VitralDett (anno SMALLINT, numrif INTEGER, rigdet INTEGER, Testo VARCHAR(80))"
            << "TipoSpesa, FlagTipoSpesa, Importo, AnnoFat, NumRifFat, RigDetFat, RigDetSpesa, Aliquota, Natura";
    }
    // VitralDett is always dropped first, and VitralTest too when it is the table replaced. For
    // the VitralTest row this leaves VitralDett absent, and the check must not create it. For the
    // VitralDett row, VitralTest stays in place.
    void colonneMancanti()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, crea);
        QFETCH(QString, mancanti);
        db().Esegui(conn, QStringLiteral("DROP TABLE VitralDett"));
        if (tabella == QLatin1String("VitralTest"))
            db().Esegui(conn, QStringLiteral("DROP TABLE VitralTest"));
        db().Esegui(conn, crea);
        const std::optional<ErroreVb> errore = ErroreLanciato([&] { SchemaStore::CreaTabelle(db(), conn); });
        // The other table is as it was: there, or not made.
        const bool altra = db().DatabaseDao(conn).EsisteTabella(tabella == QLatin1String("VitralTest")
                                                                   ? QStringLiteral("VitralDett")
                                                                   : QStringLiteral("VitralTest"));
        // The odd table, and any VitralDett that came into being, are dropped, and the standard
        // tables are rebuilt before the checks, so a failure leaves later tests the usual schema.
        db().Esegui(conn, QStringLiteral("DROP TABLE ") + tabella);
        if (tabella == QLatin1String("VitralTest") && altra)
            db().Esegui(conn, QStringLiteral("DROP TABLE VitralDett"));
        SchemaStore::CreaTabelle(db(), conn);
        QVERIFY(errore);
        QCOMPARE(errore->numero(), long(ErroreVb::CampoNonTrovato));
        // The exact wording, with the table name and the missing columns as listed in the data
        // row.
        QCOMPARE(errore->descrizione(), QStringLiteral("Nella tabella %1 del database della ditta mancano le colonne "
                                                       "%2: aggiornare la struttura del database.")
                                            .arg(tabella, mancanti));
        QCOMPARE(altra, tabella == QLatin1String("VitralDett"));
    }

    // ---- numbering ----------------------------------------------------------

    void ricNuovoNum_data()
    {
        // The result is the year's highest number plus one. Gaps are not reused (1, 2, 5 give 6),
        // other years are ignored (2023's 40 does not affect 2024's 3, which gives 4), and an
        // empty year starts at 1. The "numrif" row also passes the column name in lower case.
        QTest::addColumn<QList<int>>("numeri2024");
        QTest::addColumn<QList<int>>("numeri2023");
        QTest::addColumn<long>("atteso");
        QTest::newRow("anno vuoto") << QList<int>{} << QList<int>{4, 9} << 1L;
        QTest::newRow("buchi restano") << QList<int>{1, 2, 5} << QList<int>{} << 6L;
        QTest::newRow("altro anno più alto") << QList<int>{3} << QList<int>{40} << 4L;
    }
    void ricNuovoNum()
    {
        QFETCH(QList<int>, numeri2024);
        QFETCH(QList<int>, numeri2023);
        QFETCH(long, atteso);
        for (int n : numeri2024)
            inserisciTesta(db(), conn, 2024, n);
        for (int n : numeri2023)
            inserisciTesta(db(), conn, 2023, n);
        NumerazioneDocumenti num(db(), conn);
        QCOMPARE(num.RicNuovoNum(2024, QStringLiteral("VitralTest"), QStringLiteral("numrif")), atteso);
    }

    // Numbers below 1 that another program left give no new number below
    // 1, to a document of the year or to a line of a document: the highest
    // plus one made 0 of -1 and -4 of -5.
    void nuovoNumeroSottoUno_data()
    {
        // Each number becomes both a 2024 header and a RigDet of the 2023/1 document, so document
        // and line numbering see the same values. For example, {-3, 2} gives 3, while any highest
        // value below 1 gives 1.
        QTest::addColumn<QList<int>>("numeri");
        QTest::addColumn<long long>("atteso");
        QTest::newRow("solo -1") << QList<int>{-1} << 1LL;
        QTest::newRow("solo negativi") << QList<int>{-5, -2} << 1LL;
        QTest::newRow("zero") << QList<int>{-1, 0} << 1LL;
        // Written as a subtraction because 2147483648 does not fit in an int literal. Plus one it
        // is still below 1, so the result is 1.
        QTest::newRow("il minimo") << QList<int>{-2147483647 - 1} << 1LL;
        QTest::newRow("negativi e positivi") << QList<int>{-3, 2} << 3LL;
    }
    void nuovoNumeroSottoUno()
    {
        QFETCH(QList<int>, numeri);
        QFETCH(long long, atteso);
        inserisciTesta(db(), conn, 2023, 1);
        for (int n : numeri) {
            inserisciTesta(db(), conn, 2024, n);
            inserisciRiga(db(), conn, 2023, 1, n, QStringLiteral("FC"), QStringLiteral("1"));
        }
        QCOMPARE(qlonglong(NumerazioneDocumenti(db(), conn).RicNuovoNum(2024, QStringLiteral("VitralTest"),
                                                                        QStringLiteral("NumRif"))),
                 qlonglong(atteso));
        QCOMPARE(qlonglong(NumerazioneRighe(db(), conn).NuovoNumero(2023, 1)), qlonglong(atteso));
    }

    // A table name carrying a second statement and a column name with a comment mark both raise an
    // error, and VitralDett still exists afterwards.
    void ricNuovoNumNomiNonValidi()
    {
        NumerazioneDocumenti num(db(), conn);
        QVERIFY(NumeroErrore([&] { num.RicNuovoNum(2024, QStringLiteral("VitralTest; DROP TABLE VitralDett"),
                                                   QStringLiteral("NumRif")); }) != 0);
        QVERIFY(NumeroErrore([&] { num.RicNuovoNum(2024, QStringLiteral("VitralTest"), QStringLiteral("1) --")); }) != 0);
        QVERIFY(db().DatabaseDao(conn).EsisteTabella(QStringLiteral("VitralDett")));
    }

    void ricUltNum_data()
    {
        // anno is the text typed for the year, and campo is what the number field holds
        // afterwards, starting from "0". Blanks around the year are accepted, and on any error the
        // field keeps "0".
        QTest::addColumn<QString>("anno");
        QTest::addColumn<long>("errore");
        QTest::addColumn<QString>("campo");
        QTest::newRow("anno con numeri") << "2024" << 0L << "3";
        QTest::newRow("anno con blanchi") << " 2024 " << 0L << "3";
        QTest::newRow("anno senza numeri") << "2022" << 0L << "1";
        QTest::newRow("anno vuoto") << "" << long(ErroreVb::TipoNonCorrispondente) << "0";
        QTest::newRow("anno non numero") << "duemila" << long(ErroreVb::TipoNonCorrispondente) << "0";
        // 40000 is beyond the range the year is converted to, so the conversion raises Overflow
        // rather than TipoNonCorrispondente.
        QTest::newRow("oltre un Integer") << "40000" << long(ErroreVb::Overflow) << "0";
        // The header's number field holds six digits.
        QTest::newRow("ultimo numero del campo") << "2026" << 0L << "999999";
        // 2025 already holds 999999, and its next number, 1000000, would not fit six digits, so
        // the field is left alone. 2026's 999998 gives 999999, the last one that fits.
        QTest::newRow("oltre il campo") << "2025" << long(ErroreVb::Overflow) << "0";
    }
    void ricUltNum()
    {
        QFETCH(QString, anno);
        QFETCH(long, errore);
        QFETCH(QString, campo);
        inserisciTesta(db(), conn, 2024, 1);
        inserisciTesta(db(), conn, 2024, 2);
        inserisciTesta(db(), conn, 2025, 999999);
        inserisciTesta(db(), conn, 2026, 999998);
        QLineEdit numero(QStringLiteral("0"));
        NumerazioneDocumenti num(db(), conn);
        QCOMPARE(NumeroErrore([&] { num.RicUltNum(anno, &numero); }), errore);
        QCOMPARE(numero.text(), campo);
    }

    // The highest number stored, when an SQLite file of other hands holds it
    // beyond 64 bits (a REAL, or a text), gives no new number: the number
    // made of it was the least 64-bit number plus one, for a document and
    // for a line.
    void numeroOltre64Bit_data()
    {
        // The value is written into the SQL as is. 1e400 exceeds a double, so SQLite keeps it as
        // an infinite REAL, and the quoted rows are stored as texts.
        QTest::addColumn<QString>("ultimo"); // as SQL
        QTest::addColumn<long>("errore");
        QTest::newRow("intero lungo") << "99999999999999999999" << long(ErroreVb::Overflow);
        QTest::newRow("negativo lungo") << "-99999999999999999999" << long(ErroreVb::Overflow);
        QTest::newRow("infinito") << "1e400" << long(ErroreVb::Overflow);
        QTest::newRow("testo lungo") << "'99999999999999999999'" << long(ErroreVb::Overflow);
        QTest::newRow("testo non numerico") << "'abc'" << long(ErroreVb::TipoNonCorrispondente);
    }
    void numeroOltre64Bit()
    {
        QFETCH(QString, ultimo);
        QFETCH(long, errore);
        // Every row needs a value an integer column of PostgreSQL would not accept.
        if (VITRAL_PG)
            QSKIP("PostgreSQL non tiene questo valore in una colonna intera");
        inserisciTesta(db(), conn, 2024, 1);
        inserisciRiga(db(), conn, 2024, 1, 1, QStringLiteral("FC"), QStringLiteral("1"));
        // Both the 2024 header number and the 2024 line number get the odd value, so that document
        // and line numbering are each checked against it.
        db().Esegui(conn, QStringLiteral("UPDATE VitralTest SET NumRif = %1 WHERE Anno = 2024").arg(ultimo));
        db().Esegui(conn, QStringLiteral("UPDATE VitralDett SET RigDet = %1 WHERE Anno = 2024").arg(ultimo));
        QLineEdit numero(QStringLiteral("0"));
        QCOMPARE(NumeroErrore([&] { NumerazioneDocumenti(db(), conn).RicUltNum(QStringLiteral("2024"), &numero); }),
                 errore);
        QCOMPARE(numero.text(), QStringLiteral("0"));
        QCOMPARE(NumeroErrore([&] { NumerazioneRighe(db(), conn).NuovoNumero(2024, 1); }), errore);
    }

    // A refused insertion of a new header: a number taken meanwhile by
    // another workstation is retried with the next free number read again;
    // any other failure is not retried and leaves the number as it was.
    void ritenta_data()
    {
        // occupati counts the numbers the other connection takes from 4 on, esito is the expected
        // outcome, and numero is what the field holds afterwards. Example: 4, 5 and 6 taken, so
        // the next free number read again is 7. A non-duplicate error leaves the 4 first proposed.
        QTest::addColumn<long>("errore");
        QTest::addColumn<int>("occupati"); // numbers from 4 on taken by the other connection
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("numero");
        QTest::newRow("preso il 4") << long(ErroreVb::ChiaveDuplicata) << 1 << int(RitentaInserimento::Riprova) << "5";
        QTest::newRow("presi 4, 5 e 6") << long(ErroreVb::ChiaveDuplicata) << 3 << int(RitentaInserimento::Riprova)
                                        << "7";
        QTest::newRow("altro errore") << long(ErroreVb::ChiamataOdbcFallita) << 3 << int(RitentaInserimento::Errore)
                                      << "4";
    }
    // Headers 1 to 3 make the proposed number 4. A second GestoreDb opens its own connection to
    // the same database to play the other workstation, and its headers are marked ALTRO.
    void ritenta()
    {
        QFETCH(long, errore);
        QFETCH(int, occupati);
        QFETCH(int, esito);
        QFETCH(QString, numero);
        for (int n = 1; n <= 3; ++n)
            inserisciTesta(db(), conn, 2024, n);
        NumerazioneDocumenti num(db(), conn);
        QLineEdit campo(QString::number(num.RicNuovoNum(2024, QStringLiteral("VitralTest"), QStringLiteral("NumRif"))));
        GestoreDb altra;
        const QString c2 = altra.ApriConnessione(nomeDb);
        for (int i = 0; i < occupati; ++i)
            inserisciTesta(altra, c2, 2024, 4 + i, QStringLiteral("ALTRO"));
        RitentaInserimento ritenta(num);
        ritenta.Azzera();
        // Contatore is 2 after a retry is granted and 1 when the error is not retried.
        QCOMPARE(int(ritenta.InserimentoFallito(errore, QStringLiteral("2024"), &campo)), esito);
        QCOMPARE(campo.text(), numero);
        QCOMPARE(ritenta.Contatore(), esito == RitentaInserimento::Riprova ? 2 : 1);
    }

    // Ten refusals in a row end the retry; the number field keeps the last
    // number tried, and the next save counts again from the start. Each new
    // try waits first, a random time below a bound that grows.
    void ritentaDieciVolte()
    {
        // Starting from field "2" with header 1 stored, each retry reads the next free number, and
        // the loop then takes that number as ALTRO. The nine retries therefore put 2 to 10 in the
        // field, and the tenth refusal gives Impossibile.
        inserisciTesta(db(), conn, 2024, 1);
        NumerazioneDocumenti num(db(), conn);
        QList<int> pause;
        // The second argument receives each wait in milliseconds; here it only records them.
        RitentaInserimento ritenta(num, [&pause](int ms) { pause << ms; });
        QLineEdit campo(QStringLiteral("2"));
        ritenta.Azzera();
        for (int i = 1; i < RitentaInserimento::MassimoTentativi; ++i) {
            QCOMPARE(ritenta.InserimentoFallito(ErroreVb::ChiaveDuplicata, QStringLiteral("2024"), &campo),
                     RitentaInserimento::Riprova);
            inserisciTesta(db(), conn, 2024, campo.text().toLong(), QStringLiteral("ALTRO"));
        }
        QCOMPARE(campo.text(), QStringLiteral("10"));
        QCOMPARE(ritenta.InserimentoFallito(ErroreVb::ChiaveDuplicata, QStringLiteral("2024"), &campo),
                 RitentaInserimento::Impossibile);
        QCOMPARE(campo.text(), QStringLiteral("10"));
        QList<int> limiti;
        // The bound doubles from 2 ms for the second try and stops at 64 ms from the seventh: 2,
        // 4, 8, 16, 32, 64, 64, 64, 64.
        for (int tentativo = 2; tentativo <= RitentaInserimento::MassimoTentativi; ++tentativo)
            limiti << RitentaInserimento::LimitePausa(tentativo);
        QCOMPARE(limiti, (QList<int>{2, 4, 8, 16, 32, 64, 64, 64, 64}));
        QCOMPARE(pause.size(), limiti.size());
        // Each wait is at least 1 ms and at most the bound of its try, in the same order.
        for (qsizetype i = 0; i < pause.size(); ++i)
            QVERIFY2(pause.at(i) >= 1 && pause.at(i) <= limiti.at(i), qPrintable(QString::number(pause.at(i))));
        // After Azzera the count starts over, and the next free number is 11, since 1 to 10 are
        // all taken.
        ritenta.Azzera();
        QCOMPARE(ritenta.InserimentoFallito(ErroreVb::ChiaveDuplicata, QStringLiteral("2024"), &campo),
                 RitentaInserimento::Riprova);
        QCOMPARE(campo.text(), QStringLiteral("11"));
        // A year that is not one cannot be numbered.
        QCOMPARE(NumeroErrore([&] {
                     ritenta.InserimentoFallito(ErroreVb::ChiaveDuplicata, QStringLiteral("20x4"), &campo);
                 }),
                 long(ErroreVb::TipoNonCorrispondente));
    }

    // Document 2024/1 has two lines and 2024/2 one. Only the first document's lines get AnnoFat
    // 2023 and NumRifFat 45, while the other's line keeps NULL.
    void aggiornaFonteRighe()
    {
        inserisciTesta(db(), conn, 2024, 1);
        inserisciTesta(db(), conn, 2024, 2);
        for (int r = 1; r <= 2; ++r)
            inserisciRiga(db(), conn, 2024, 1, r, QStringLiteral("FC"), QStringLiteral("1"));
        inserisciRiga(db(), conn, 2024, 2, 1, QStringLiteral("FC"), QStringLiteral("1"));
        ArchivioDocumenti archivio(db(), conn);
        archivio.AggiornaFonteRighe(QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("2023"),
                                    QStringLiteral("45"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett WHERE AnnoFat = 2023 AND NumRifFat = 45")),
                 2L);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett WHERE AnnoFat IS NULL")), 1L);
        // An emptied source is none.
        archivio.AggiornaFonteRighe(QStringLiteral("2024"), QStringLiteral("1"), {}, {});
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett WHERE AnnoFat IS NULL AND NumRifFat IS NULL")),
                 3L);
        QCOMPARE(NumeroErrore([&] {
                     // A year that is not a number raises TipoNonCorrispondente.
                     archivio.AggiornaFonteRighe(QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("x"), {});
                 }),
                 long(ErroreVb::TipoNonCorrispondente));
    }

    // ---- deletion -----------------------------------------------------------

    void cancellaRecordDett()
    {
        // Three headers: 2024/1 with three lines, 2024/2 with one, and 2024/3 with none. Only the
        // lines of the document named go; its header and the other document's line stay.
        inserisciTesta(db(), conn, 2024, 1);
        inserisciTesta(db(), conn, 2024, 2);
        inserisciTesta(db(), conn, 2024, 3);
        for (int r = 1; r <= 3; ++r)
            inserisciRiga(db(), conn, 2024, 1, r, QStringLiteral("FC"), QStringLiteral("1"));
        inserisciRiga(db(), conn, 2024, 2, 1, QStringLiteral("FC"), QStringLiteral("1"));
        ArchivioDocumenti archivio(db(), conn);
        // The fields' texts as the header window holds them.
        QCOMPARE(archivio.CancellaRecordDett(QStringLiteral("2024"), QStringLiteral("1")), QVariant(0));
        QCOMPARE(righeDi(2024, 1), 0L);
        QCOMPARE(testeDi(2024, 1), 1L);
        QCOMPARE(righeDi(2024, 2), 1L);
        // A document with no lines.
        QCOMPARE(archivio.CancellaRecordDett(QStringLiteral("2024"), QStringLiteral("3")), QVariant(0));
        // After successful calls no error is left recorded.
        QVERIFY(!archivio.UltimoErrore());
    }

    void cancellaRecordDettFallita_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<bool>("bloccata");
        QTest::addColumn<QString>("risultato");
        // risultato is the number expected both as the returned value, in text form, and from
        // UltimoErrore().
        QTest::newRow("righe bloccate") << "2024" << true << "3146";
        QTest::newRow("anno non numero") << "20x4" << false << "13";
    }
    // In both rows nothing is removed. With the trigger refusing each row, neither of the two
    // lines goes, and the header is never touched.
    void cancellaRecordDettFallita()
    {
        QFETCH(QString, anno);
        QFETCH(bool, bloccata);
        QFETCH(QString, risultato);
        inserisciTesta(db(), conn, 2024, 1);
        inserisciRiga(db(), conn, 2024, 1, 1, QStringLiteral("FC"), QStringLiteral("1"));
        inserisciRiga(db(), conn, 2024, 1, 2, QStringLiteral("FC"), QStringLiteral("1"));
        if (bloccata)
            bloccaCancellazione(QStringLiteral("VitralDett"));
        ArchivioDocumenti archivio(db(), conn);
        const QVariant esito = archivio.CancellaRecordDett(anno, QStringLiteral("1"));
        // Dropped before the checks, so that a failed QCOMPARE does not leave the trigger on
        // VitralDett for later tests.
        sblocca(QStringLiteral("VitralDett"));
        QCOMPARE(esito.toString(), risultato);
        QVERIFY(archivio.UltimoErrore());
        QCOMPARE(QString::number(archivio.UltimoErrore()->numero()), risultato);
        QCOMPARE(righeDi(2024, 1), 2L);
        QCOMPARE(testeDi(2024, 1), 1L);
    }

    // ---- totals ---------------------------------------------------------------

    void totaliRighe_data()
    {
        // importo holds a total in four decimals when it contains a dot, or else the number of the
        // error expected. nonDefinite counts ND lines in any letter case: FC 10.10, ND 0.20, nd 5
        // and SP -1.3 total 14.0000, with 2 undefined.
        QTest::addColumn<QStringList>("righe"); // "type:amount"
        QTest::addColumn<bool>("soloSqlite");   // amounts a numeric column of the server refuses
        QTest::addColumn<QString>("importo");   // the total, or the error's number
        QTest::addColumn<long>("nonDefinite");
        QTest::newRow("senza righe") << QStringList{} << false << "0.0000" << 0L;
        QTest::newRow("importi e ND in ogni lettera") << QStringList{"FC:10.10", "ND:0.20", "nd:5", "SP:-1.3"} << false
                                                      << "14.0000" << 2L;
        // Amounts an SQLite file of other hands holds as texts are read as
        // a line's amount is read, not by SQLite's SUM ("12,50" as 12).
        QTest::newRow("testi con la virgola") << QStringList{"FC:12,50", "FC:1.234,25", "FC:3"} << true << "1249.7500"
                                              << 0L;
        // 0.0001 + 0.0002 - 12.3456 = -12.3453, kept to the fourth decimal.
        QTest::newRow("decimi di centesimo") << QStringList{"FC:0.0001", "FC:0.0002", "FC:-12.3456"} << false
                                             << "-12.3453" << 0L;
        QTest::newRow("testo non numerico") << QStringList{"FC:abc", "ND:3"} << true << "13" << 1L;
        // Two amounts of 9e14 add up to 1.8e15, and the total raises error 6 instead of being
        // returned.
        QTest::newRow("somma oltre un importo") << QStringList{"FC:900000000000000", "FC:900000000000000"} << false
                                                << "6" << 0L;
    }
    void totaliRighe()
    {
        QFETCH(QStringList, righe);
        QFETCH(bool, soloSqlite);
        QFETCH(QString, importo);
        QFETCH(long, nonDefinite);
        if (soloSqlite && VITRAL_PG)
            QSKIP("PostgreSQL non tiene un testo in una colonna numerica");
        inserisciTesta(db(), conn, 2024, 7);
        inserisciTesta(db(), conn, 2024, 8);
        // The ND line of document 8 must count toward neither the total nor the undefined lines of
        // document 7.
        inserisciRiga(db(), conn, 2024, 8, 1, QStringLiteral("ND"), QStringLiteral("99")); // another document
        long r = 0;
        for (const QString &riga : righe)
            inserisciRiga(db(), conn, 2024, 7, ++r, riga.section(u':', 0, 0), riga.section(u':', 1));
        // No dot means an error is expected; its description must begin with the document's
        // year/number.
        if (!importo.contains(u'.')) {
            try {
                ArchivioDocumenti(db(), conn).Totali(2024, 7);
                QFAIL("totale calcolato");
            } catch (const ErroreVb &e) {
                QCOMPARE(QString::number(e.numero()), importo);
                QVERIFY2(e.descrizione().startsWith(QStringLiteral("Totale delle righe del documento 2024/7 non calcolabile")),
                         qPrintable(e.descrizione()));
            }
            return;
        }
        const TotaliRighe t = ArchivioDocumenti(db(), conn).Totali(2024, 7);
        QCOMPARE(t.importo.testo(), importo);
        QCOMPARE(t.nonDefinite, nonDefinite);
    }

    // ---- expense types ------------------------------------------------------

    void elencoPredefinito_data()
    {
        // Only rows of kind TsTipoSpesa make a firm list. The FENatura row stored here leaves the
        // built-in lists: 15 codes in mode 1, mode 1 plus PR in mode 2, mode 1 plus ND in mode 3,
        // a separate 13 codes in mode 4, and none outside modes 1 to 4.
        QTest::addColumn<int>("modo");
        QTest::addColumn<QStringList>("codici");
        const QStringList modo1{"TK", "T1", "FC", "FV", "SV", "SP", "AD", "AS", "SR", "S2", "CT", "PI", "IC", "AA", "NE"};
        QTest::newRow("modo 1") << 1 << modo1;
        QTest::newRow("modo 2") << 2 << modo1 + QStringList{"PR"};
        QTest::newRow("modo 3") << 3 << modo1 + QStringList{"ND"};
        QTest::newRow("modo 4") << 4
                           << QStringList{"TK", "FC", "FV", "SV", "SP", "AD", "AS", "SR", "CT", "PI", "IC", "AA", "ND"};
        QTest::newRow("fuori dai modi") << 5 << QStringList{};
    }
    void elencoPredefinito()
    {
        QFETCH(int, modo);
        QFETCH(QStringList, codici);
        decodifica(QStringLiteral("FENatura"), QStringLiteral("N4"), QStringLiteral("Esenti"));
        QCOMPARE(codiciDi(ElencoTipiSpesa(db(), connMenu, modo)), codici);
    }

    void elencoPredefinitoTesti()
    {
        // Each entry reads "code -> description", and the texts are compared exactly as stored.
        const QStringList v = vociDi(ElencoTipiSpesa(db(), connMenu, 4));
        QCOMPARE(v.size(), 13);
        QCOMPARE(v.first(), QStringLiteral("TK -> Ticket (Quota fissa e/o differenza...)"));
        QCOMPARE(v.last(), QStringLiteral("ND -> Non Definito"));
        QVERIFY(v.contains(QStringLiteral("AD -> Acquisto o affitto di Disposiitivo Medico CE")));
        QVERIFY(v.contains(QStringLiteral("AS -> Spese sanitarie realtive ad ECG, Spirometria ...")));
    }

    void elencoUtente_data()
    {
        // These rows are ordered by the prefix before the code, not as stored, and the lower-case
        // kind still counts. The digits after '-' match the modes in which the row shows: ZZ-1
        // only in mode 1, XY-34 in modes 3 and 4, QQ-4 in mode 4, and TK with no suffix in all
        // four. QQ, with no prefix, comes last.
        QTest::addColumn<int>("modo");
        QTest::addColumn<QStringList>("voci");
        QTest::newRow("modo 3") << 3 << QStringList{"TK -> Ticket", "XY -> Tipo xy"};
        QTest::newRow("modo 1") << 1 << QStringList{"TK -> Ticket", "ZZ -> Tipo zz"};
        QTest::newRow("modo 2") << 2 << QStringList{"TK -> Ticket"};
        QTest::newRow("modo 4") << 4 << QStringList{"TK -> Ticket", "XY -> Tipo xy", "QQ -> Senza prefisso"};
    }
    void elencoUtente()
    {
        QFETCH(int, modo);
        QFETCH(QStringList, voci);
        // Stored out of order, and with the kind in another letter case.
        decodifica(QStringLiteral("TsTipoSpesa"), QStringLiteral("03 ZZ-1"), QStringLiteral("Tipo zz"));
        decodifica(QStringLiteral("tstipospesa"), QStringLiteral("01 TK"), QStringLiteral("Ticket"));
        decodifica(QStringLiteral("TsTipoSpesa"), QStringLiteral("02 XY-34"), QStringLiteral("Tipo xy"));
        // Without an ordering prefix the whole Codice is the code.
        decodifica(QStringLiteral("TsTipoSpesa"), QStringLiteral("QQ-4"), QStringLiteral("Senza prefisso"));
        decodifica(QStringLiteral("FENatura"), QStringLiteral("N4"), QStringLiteral("Esenti"));
        QCOMPARE(vociDi(ElencoTipiSpesa(db(), connMenu, modo)), voci);
    }

    // Odd rows of the firm's own list, as mode 3 offers them.
    void elencoUtenteCodiciInsoliti_data()
    {
        // Each row is "Codice|Descrizione" for kind TsTipoSpesa, read in mode 3. Codes are shown
        // in upper case, and blanks around them are dropped. A code repeated in another case keeps
        // only the entry first by prefix. Codes of one or three letters are kept, and % and _ are
        // listed as literal codes.
        QTest::addColumn<QStringList>("righe");
        QTest::addColumn<QStringList>("voci");
        QTest::newRow("minuscole") << QStringList{"01 tk|Ticket"} << QStringList{"TK -> Ticket"};
        QTest::newRow("doppio in altre lettere")
            << QStringList{"05 tk|Ticket bis", "01 TK|Ticket"} << QStringList{"TK -> Ticket"};
        QTest::newRow("doppio con spazi")
            << QStringList{"01 FC|Farmaci", "02  fc  -34|Ancora"} << QStringList{"FC -> Farmaci"};
        QTest::newRow("una e tre lettere") << QStringList{"01 T|Uno", "02 TKX|Tre"}
                                           << QStringList{"T -> Uno", "TKX -> Tre"};
        // _x-4 is missing only because its suffix names mode 4 alone.
        QTest::newRow("caratteri jolly") << QStringList{"01 %|Tutti", "02 _-3|Uno", "03 _x-4|Altro"}
                                         << QStringList{"% -> Tutti", "_ -> Uno"};
        QTest::newRow("senza descrizione") << QStringList{"01 SP|"} << QStringList{"SP -> "};
    }
    void elencoUtenteCodiciInsoliti()
    {
        QFETCH(QStringList, righe);
        QFETCH(QStringList, voci);
        for (const QString &r : righe)
            decodifica(QStringLiteral("TsTipoSpesa"), r.section(u'|', 0, 0), r.section(u'|', 1));
        QCOMPARE(vociDi(ElencoTipiSpesa(db(), connMenu, 3)), voci);
    }

    // The only firm row shows in modes 3 and 4, so mode 2 falls back to the built-in list of 16.
    void elencoUtenteSenzaVociDelModo()
    {
        // The firm's rows do not offer mode 2: the built-in list of mode 2.
        decodifica(QStringLiteral("TsTipoSpesa"), QStringLiteral("01 XY-34"), QStringLiteral("Tipo xy"));
        QCOMPARE(ElencoTipiSpesa(db(), connMenu, 2).size(), 16);
    }

    void caricaCob()
    {
        // RegistroDialoghi is activated and emptied, so the failure dialog can be checked
        // afterwards. The same combo is filled several times: its count follows each call's list
        // and never adds to the previous one, 16 for mode 3, then 13 for mode 4.
        QComboBox cob;
        // The common menu database cannot be opened (no INI names it): the
        // failure is shown, and the built-in list is offered.
        RegistroDialoghi::istanza().attiva();
        RegistroDialoghi::istanza().azzera();
        gsConnDbMenu.clear();
        // With no menu connection, the built-in mode 3 list is loaded, a dialog is recorded, and
        // gsConnDbMenu stays empty.
        CaricaCobTipoSpesa(&cob, 3);
        QCOMPARE(cob.count(), 16);
        QVERIFY(!RegistroDialoghi::istanza().dialoghi().isEmpty());
        QVERIFY(gsConnDbMenu.isEmpty());
        // A connection name holding an error text also gives the built-in list, here mode 4's 13
        // entries.
        gsConnDbMenu = QStringLiteral("Err: 3024");
        CaricaCobTipoSpesa(&cob, 4);
        QCOMPARE(cob.count(), 13);
        // Open, with the firm's rows; a second call does not add to the first.
        gsConnDbMenu = connMenu;
        decodifica(QStringLiteral("TsTipoSpesa"), QStringLiteral("01 TK"), QStringLiteral("Ticket"));
        decodifica(QStringLiteral("TsTipoSpesa"), QStringLiteral("02 XY-34"), QStringLiteral("Tipo xy"));
        CaricaCobTipoSpesa(&cob, 3);
        CaricaCobTipoSpesa(&cob, 3);
        QCOMPARE(cob.count(), 2);
        QCOMPARE(cob.itemText(1), QStringLiteral("XY -> Tipo xy"));
        // The code is matched regardless of case, and CodiceSelezionato returns the code part of
        // the entry, in upper case.
        goUtil.SelezionaCodice(&cob, QStringLiteral("xy"));
        QCOMPARE(goUtil.CodiceSelezionato(&cob), QStringLiteral("XY"));
    }
};

// QTEST_MAIN builds the application object the combo box and line edits need. It then runs
// initTestCase, each test function with init before each data row, and finally cleanupTestCase.
QTEST_MAIN(TstStore)
#include "tst_store.moc"
