// The extraction run on the fixture firm (an SQLite file, or as
// tst_estrazione_pg a PostgreSQL schema through ODBC): what each source
// writes, the checks and messages in their order, the question, an empty
// source, an error midway, a failed renumbering and the database ending the
// run's unit of work by itself, a full disk and a folder that takes no
// journal, that leave the store as it was with a message in words, the totals
// engine's and the database's refusals collected, no run inside a run nor
// another window's save, deletion or export while the run yields,
// another workstation's run of the same year, runs after the operator's
// work on the store and the sources, another session that holds
// the store at the start or (SQLite) at the commit, a server's time limit
// for a statement; then the export of what was extracted, checked against
// the schema, and the same on the demo firm.
#include "ContaRighe.h"
#include "EsportazioneTS.h"
#include "FileProva.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "GuastiDb.h"
#include "InserimentiRaggruppati.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"
#include "Rinumerazione.h"
#include "SqlEstrazione.h"
#include "SupportoEstrazione.h"
#include "SupportoExport.h"
#include "SupportoPg.h"
#include "Testo.h"
#include "TipiColonna.h"
#include "UnitaDiLavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace SupportoEstrazione;

namespace {

const QString kConferma = QStringLiteral(
    "Verranno cancellati eventuali dati estratti in automatico in precedenza per l'anno 2024\r\n"
    "Data documento da 01/01/2024 fino a 31/12/2024");

// Invoices 1000 to 2999 of 2024, of five rows, every fourth with an
// expense: more rows than the store takes in one group.
QString FattureMoltiGruppi()
{
    QString fatture = QStringLiteral(
        "WITH RECURSIVE c(n) AS (SELECT 1000 UNION ALL SELECT n + 1 FROM c WHERE n < 2999)"
        " INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli,"
        " MastroCli, ContoCli, Pagamento, Moneta) SELECT 2024, n, '3', 'FV', 'C', 'B', n, '2024-03-01', '2024-03-01',"
        " '1', '10', CASE WHEN n % 2 = 1 THEN '0001' ELSE '0002' END, 'POS', 'EUR' FROM c;\n"
        "WITH RECURSIVE c(n) AS (SELECT 1000 UNION ALL SELECT n + 1 FROM c WHERE n < 2999)"
        " INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) SELECT 2024, n, 1, 'TRA', '22', 5 FROM c"
        " WHERE n % 4 = 0;\n");
    const char *articoli[] = {"FARM", "DISP", "SENZA", "TICK", "PRIMO"};
    const char *iva[] = {"10", "22", "22", "E10", "E10"};
    for (int r = 1; r <= 5; ++r)
        fatture += QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1000 UNION ALL SELECT n + 1 FROM c WHERE n < 2999)"
                                  " INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva,"
                                  " qta, ValUnitario, ValTotale) SELECT 2024, n, %1, 'A', '%2', 'Riga', '%3', 1,"
                                  " %1 * 3 + n % 7, %1 * 3 + n % 7 FROM c;\n")
                       .arg(r)
                       .arg(QLatin1String(articoli[r - 1]), QLatin1String(iva[r - 1]));
    return fatture;
}

} // namespace

class TstEstrazione : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString nomeDb;
    QString schema;
    MenuFinto menu;
    AvanzamentoRegistrato avanz;

    // The count `sql` reads as its column n.
    static long long Conta(const QString &sql)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {}, sql);
        return rs.LeggiIntero(h, QStringLiteral("n"));
    }

    // Lines whose header is missing.
    static long long Orfane()
    {
        return Conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett WHERE NOT EXISTS (SELECT 1 FROM"
                                    " VitralTest WHERE VitralTest.Anno = VitralDett.Anno"
                                    " AND VitralTest.NumRif = VitralDett.NumRif)"));
    }

    // The failures a run collected, each by its first line (what failed, of
    // which document); one whose next line does not give `motivo` (in any
    // letter case) is listed with the line it gave instead.
    static QStringList Fallimenti(const QString &errori, const QString &motivo)
    {
        const QStringList righe = errori.split(QStringLiteral("\r\n"));
        QStringList fallimenti;
        if (!righe.constFirst().isEmpty())
            fallimenti << QStringLiteral("non a capo: ") + righe.constFirst();
        for (qsizetype i = 1; i < righe.size(); i += 2) {
            const QString perche = righe.value(i + 1);
            fallimenti << (perche.contains(motivo, Qt::CaseInsensitive) ? righe[i]
                                                                       : righe[i] + QStringLiteral(" | motivo: ") + perche);
        }
        return fallimenti;
    }

    // Two invoices of a private customer in the month, one with a
    // descriptive row only, one with no rows.
    static void FattureSenzaRighe(const QString &mese)
    {
        for (int n : {901, 902}) {
            DbPrincipale().Esegui(gsConnDb,
                                  QStringLiteral("INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc,"
                                                 " NumDoc, DataDoc, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta)"
                                                 " VALUES (2024, ?, '3', 'FV', 'C', 'A', ?, ?, '1', '10', '0001', 'CO',"
                                                 " 'EUR')"),
                                  {n, n, QDate::fromString(mese + QStringLiteral("-1%1").arg(n % 10), Qt::ISODate)});
        }
        DbPrincipale().Esegui(gsConnDb,
                              QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta,"
                                             " ValUnitario, ValTotale) VALUES (2024, 901, 1, 'D', 'Nota', NULL, 0, 0, 0)"));
    }

    // The year's documents, each as its columns and lines without its
    // number, sorted: the automatic ones dated in the range (`dentro`), or
    // all the others.
    static QStringList Documenti(const QDate &da, const QDate &a, bool dentro)
    {
        QString condizione = QStringLiteral("UPPER(VitralTest.ManAut) = 'A'");
        QVariantList valori;
        if (da.isValid()) {
            condizione += QStringLiteral(" AND VitralTest.DataDoc >= ?");
            valori << da;
        }
        if (a.isValid()) {
            const IstruzioneSql fino = FinoAlGiorno(QStringLiteral("VitralTest.DataDoc"), a);
            condizione += QStringLiteral(" AND ") + fino.sql;
            valori << fino.valori;
        }
        const QStringList colonne{"ManAut", "GruppoCli", "MastroCli", "ContoCli", "Tipo", "PreDoc", "NumDoc", "DataDoc",
                                  "FlagOper", "PreDocNC", "NumDocNC", "DataDocNC", "Scartare", "AnnoFat", "NumRifFat",
                                  "TotDoc", "TotRighe", "RigheNonDef", "RigheScartate", "SpeseScartate",
                                  "pagamentoTracciato", "tipoDocumento"};
        const QStringList colonneRighe{"RigDet", "TipoSpesa", "FlagTipoSpesa", "Importo", "AnnoFat", "NumRifFat",
                                       "RigDetFat", "RigDetSpesa", "Aliquota", "Natura"};
        QString sql = QStringLiteral("SELECT VitralTest.NumRif AS chiave");
        for (const QString &c : colonne)
            sql += QStringLiteral(", VitralTest.%1 AS t%1").arg(c);
        for (const QString &c : colonneRighe)
            sql += QStringLiteral(", VitralDett.%1 AS d%1").arg(c);
        sql += QStringLiteral(" FROM VitralTest LEFT JOIN VitralDett ON VitralDett.Anno = VitralTest.Anno"
                              " AND VitralDett.NumRif = VitralTest.NumRif WHERE VitralTest.Anno = 2024 AND ")
               + (dentro ? condizione : QStringLiteral("NOT (") + condizione + u')')
               + QStringLiteral(" ORDER BY VitralTest.NumRif, VitralDett.RigDet");
        // A value as both databases give it: numbers in their shortest form,
        // dates as days.
        const auto testo = [](const QVariant &v) {
            if (v.isNull())
                return QStringLiteral("-");
            if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
                return v.toDate().toString(Qt::ISODate);
            bool numero = false;
            v.toString().toDouble(&numero);
            return numero ? Decimale::daVariant(v).testo() : v.toString().left(10);
        };
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {}, sql, false, GestoreRecordset::Snapshot, valori);
        QMap<long long, QString> documenti;
        for (; !rs.FineDati(h); rs.MuoviSucc(h)) {
            QString &d = documenti[rs.LeggiIntero(h, QStringLiteral("chiave"))];
            if (d.isEmpty())
                for (const QString &c : colonne)
                    d += testo(rs.LeggiCampo(h, u't' + c)) + u' ';
            d += u'|';
            for (const QString &c : colonneRighe)
                d += testo(rs.LeggiCampo(h, u'd' + c)) + u' ';
        }
        rs.Chiudi(h);
        QStringList elenco = documenti.values();
        elenco.sort();
        return elenco;
    }

    // The range's documents a run writes on an empty store; the store is
    // then put back as it was.
    static QStringList DocumentiSuArchivioVuoto(const ParametriEstrazione &p, const QDate &da, const QDate &a)
    {
        // Left by a check that failed midway, they would stop every later row.
        Esegui(QStringLiteral("DROP TABLE IF EXISTS CopiaTest;\nDROP TABLE IF EXISTS CopiaDett;\n"
                              "CREATE TABLE CopiaTest AS SELECT * FROM VitralTest;\n"
                              "CREATE TABLE CopiaDett AS SELECT * FROM VitralDett;\n"
                              "DELETE FROM VitralDett;\nDELETE FROM VitralTest"));
        MessaggiEstrazioneRegistrati messaggi;
        EstrazioneTS run(nullptr, &messaggi);
        run.Esegui(p);
        const QStringList documenti = Documenti(da, a, true);
        Esegui(QStringLiteral("DELETE FROM VitralDett;\nDELETE FROM VitralTest;\n"
                              "INSERT INTO VitralTest SELECT * FROM CopiaTest;\n"
                              "INSERT INTO VitralDett SELECT * FROM CopiaDett;\n"
                              "DROP TABLE CopiaTest;\nDROP TABLE CopiaDett"));
        return documenti;
    }

    void CaricaDitta()
    {
        Svuota();
        EseguiFile(fileDitta());
    }

    // The store compared with a file of this folder; a difference leaves the
    // dump beside the test for a diff.
    void ConfrontaArchivio(const QString &nome)
    {
        const QString atteso = LeggiTesto(QStringLiteral(VITRAL_CASI_ESTRAZIONE "/") + nome);
        const QString archivio = Archivio();
        if (archivio != atteso) {
            const QString attuale = QDir::current().filePath(QStringLiteral("attuale-") + nome);
            ScriviFile(attuale, archivio.toUtf8());
            QFAIL(qPrintable(QStringLiteral("archivio diverso da %1: scritto in %2").arg(nome, attuale)));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        Prepara(nomeDb);
        goMenuClient = &menu;
        // The currencies the totals engine knows (company parameters).
        gsCodEuro = QStringLiteral("EUR");
        gsCodLira = QStringLiteral("LIT");
        RegistroDialoghi::istanza().attiva();
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
        gsFileIni2.clear();
    }

    void cleanupTestCase()
    {
        goMenuClient = nullptr;
        DbPrincipale().ChiudiConnessione(gsConnDb);
        SupportoPg::eliminaSchema(schema);
    }

    void init()
    {
        RegistroDialoghi::istanza().azzera();
        avanz = AvanzamentoRegistrato();
        CaricaDitta();
    }

    // Invoices: earlier automatic documents and lines without a header
    // gone, documents entered by hand renumbered 1 and 2, then one header per
    // invoice of the year's private customers with its rows, expenses and
    // stamp duty.
    void fatture()
    {
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri()).stato), int(EstrazioneTS::Esito::Eseguito));
        ConfrontaArchivio(QStringLiteral("atteso-fatture.txt"));
        QCOMPARE(Dialoghi(), (QStringList{kConferma, QStringLiteral("Ci sono 3 righe inserite con Tipo Spesa non definito"),
                                          QStringLiteral("Elaborazione terminata")}));
        QCOMPARE(avanz.fasi.mid(0, 3), (QStringList{QStringLiteral("Azzeramento estrazioni precedenti"),
                                                    QStringLiteral("Preparazione dati da estrarre"),
                                                    QStringLiteral("Estrazione fattura anno ")}));
        QCOMPARE(avanz.totale, 15L);
        QVERIFY(avanz.voci.contains(QStringLiteral("Articolo Misurazione pressione")));
        QVERIFY(avanz.voci.contains(QStringLiteral("Spesa Trasporto")));
        QVERIFY(avanz.voci.contains(QStringLiteral("Spesa Bolli")));
        QCOMPARE(avanz.inizi, 1);
        QCOMPARE(avanz.fini, 1);
        QVERIFY(!run.InElab());
    }

    // Invoices of a private customer whose rows are all descriptive, or
    // that have none, are no documents: nothing of them is written, and
    // their footers are not worked out.
    void fattureSenzaRighe()
    {
        FattureSenzaRighe(QStringLiteral("2024-03"));
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri()).stato), int(EstrazioneTS::Esito::Eseguito));
        ConfrontaArchivio(QStringLiteral("atteso-fatture.txt"));
        QCOMPARE(Dialoghi(), (QStringList{kConferma, QStringLiteral("Ci sono 3 righe inserite con Tipo Spesa non definito"),
                                          QStringLiteral("Elaborazione terminata")}));
        QCOMPARE(avanz.totale, 15L);
    }

    // SQLite returns the invoices in the order the run walks them without
    // sorting the year's first.
    void sorgenteSenzaOrdinamento()
    {
        if (VITRAL_PG)
            QSKIP("riguarda il piano di SQLite");
        const auto valori = std::get<ValoriEstrazione>(ControllaEstrazione(Parametri()));
        for (const IstruzioneSql &s : {PrepSql(valori, false, Dialetto::SQLite)}) {
            LettoreSql piano = DbPrincipale().Leggi(gsConnDb, QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.valori);
            QStringList passi;
            while (piano.Successiva())
                passi << piano.Valore(3).toString();
            QVERIFY(!passi.isEmpty());
            QVERIFY2(!passi.join(u'\n').contains(QStringLiteral("TEMP B-TREE")), qPrintable(passi.join(u'\n')));
        }
    }

    // SQLite counts the progress total invoice by invoice, each one's rows
    // by their key, rather than walking every invoice row of every year.
    void conteggioPerFattura()
    {
        if (VITRAL_PG)
            QSKIP("riguarda il piano di SQLite");
        const auto valori = std::get<ValoriEstrazione>(ControllaEstrazione(Parametri()));
        const IstruzioneSql s = SqlConteggio(valori, false, Dialetto::SQLite);
        LettoreSql piano = DbPrincipale().Leggi(gsConnDb, QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.valori);
        QStringList passi;
        while (piano.Successiva())
            passi << piano.Valore(3).toString();
        const QString testo = passi.join(u'\n');
        QVERIFY2(testo.contains(QStringLiteral("SEARCH FatDett")) && !testo.contains(QStringLiteral("SCAN FatDett")),
                 qPrintable(testo));
    }

    // The invoices the source query returns and the rows its count counts
    // are those the rules name, worked out here row by row: the year's
    // invoices not left pending, of an account of the chart that is a
    // natural person's without a VAT number and not excluded, codes and
    // flags of any case; their article and manual rows.
    void sorgenteEConteggio_data()
    {
        QTest::addColumn<QStringList>("modifiche");
        QTest::newRow("ditta di prova") << QStringList{};
        QTest::newRow("tipi di riga in minuscolo, nulli o con uno spazio")
            << QStringList{"UPDATE FatDett SET TipoRiga = LOWER(TipoRiga)",
                           "UPDATE FatDett SET TipoRiga = NULL WHERE NumRif = 2 AND RigDet = 1",
                           "UPDATE FatDett SET TipoRiga = 'M ' WHERE NumRif = 2 AND RigDet = 2"};
        QTest::newRow("conti assenti o incompleti")
            << QStringList{"UPDATE FatTest SET ContoCli = '0099' WHERE NumRif = 1",
                           "UPDATE FatTest SET GruppoCli = NULL WHERE NumRif = 2"};
        QTest::newRow("stato giuridico e inclusione d'ogni caso")
            << QStringList{"UPDATE PianoConti SET StatoGiurid = LOWER(StatoGiurid), TSIncluso = UPPER(TSIncluso)",
                           "UPDATE PianoConti SET TSIncluso = 'N' WHERE Conto = '0002'"};
    }

    void sorgenteEConteggio()
    {
        QFETCH(QStringList, modifiche);
        GestoreDb &db = DbPrincipale();
        for (const QString &m : modifiche)
            db.Esegui(gsConnDb, m);
        QHash<QString, bool> privati; // by Gruppo, Mastro and Conto
        for (LettoreSql l = db.Leggi(gsConnDb, QStringLiteral("SELECT Gruppo, Mastro, Conto, StatoGiurid, PartIva,"
                                                               " TSIncluso FROM PianoConti"));
             l.Successiva();) {
            const QString incluso = l.Valore(5).toString();
            privati.insert(QStringList{l.Valore(0).toString(), l.Valore(1).toString(), l.Valore(2).toString()}.join(u'|'),
                           UgualeTesto(l.Valore(3).toString(), QStringLiteral("F")) && l.Valore(4).isNull()
                               && !l.Valore(5).isNull() && !UgualeTesto(incluso, QStringLiteral("N")));
        }
        // An invoice as year and number.
        const auto fattura = [](const LettoreSql &l) { return l.Valore(0).toString() + u'/' + l.Valore(1).toString(); };
        QStringList attese;
        for (LettoreSql l = db.Leggi(gsConnDb, QStringLiteral("SELECT Anno, NumRif, GruppoCli, MastroCli, ContoCli, Stato"
                                                               " FROM FatTest WHERE DataDoc >= ? AND DataDoc < ?"
                                                               " ORDER BY Anno, NumRif"),
                                     {QDate(2024, 1, 1), QDate(2025, 1, 1)});
             l.Successiva();) {
            const bool conto = !l.Valore(2).isNull() && !l.Valore(3).isNull() && !l.Valore(4).isNull();
            if (conto && !l.Valore(5).isNull()
                && privati.value(QStringList{l.Valore(2).toString(), l.Valore(3).toString(), l.Valore(4).toString()}
                                     .join(u'|')))
                attese << fattura(l);
        }
        long long righe = 0;
        for (LettoreSql l = db.Leggi(gsConnDb, QStringLiteral("SELECT Anno, NumRif, TipoRiga FROM FatDett")); l.Successiva();) {
            const QString tipo = l.Valore(2).toString();
            if (attese.contains(fattura(l))
                && (UgualeTesto(tipo, QStringLiteral("A")) || UgualeTesto(tipo, QStringLiteral("M"))))
                ++righe;
        }
        const auto valori = std::get<ValoriEstrazione>(ControllaEstrazione(Parametri()));
        const Dialetto dialetto = db.dialetto(gsConnDb);
        const IstruzioneSql sorgente = PrepSql(valori, false, dialetto);
        QStringList lette;
        for (LettoreSql l = db.Leggi(gsConnDb, sorgente.sql, sorgente.valori); l.Successiva();)
            lette << fattura(l);
        QCOMPARE(lette, attese);
        const IstruzioneSql conteggio = SqlConteggio(valori, false, dialetto);
        LettoreSql n = db.Leggi(gsConnDb, conteggio.sql, conteggio.valori);
        QVERIFY(n.Successiva());
        QCOMPARE(n.Valore(0).toLongLong(), righe);
        QVERIFY(righe > 0);
    }

    // General ledger: the customer's row gives the header, the others one
    // line each of amount plus VAT; the VAT rows are left out.
    void primaNota()
    {
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri(true)).stato), int(EstrazioneTS::Esito::Eseguito));
        ConfrontaArchivio(QStringLiteral("atteso-primanota.txt"));
        QCOMPARE(Dialoghi(), (QStringList{kConferma, QStringLiteral("Ci sono 1 righe inserite con Tipo Spesa non definito"),
                                          QStringLiteral("Elaborazione terminata")}));
        QVERIFY(avanz.voci.contains(QStringLiteral("Conto 4-40-4001")));
    }

    // The rows counter goes once through every row of the source, those of
    // a type not to extract (an article, a ledger account) included, and
    // ends on the total it is shown against.
    void contatoreFinoAlTotale_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("scartata");
        QTest::newRow("fatture") << false << "Articolo NOEST";
        QTest::newRow("prima nota") << true << "Conto 4-40-4003";
    }
    void contatoreFinoAlTotale()
    {
        QFETCH(bool, primaNota);
        QFETCH(QString, scartata);
        QList<long> mostrate;
        avanz.allaRiga = [&mostrate](long n) { mostrate << n; };
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri(primaNota)).stato), int(EstrazioneTS::Esito::Eseguito));
        // The source holds a row left out: the store has no line of it.
        QVERIFY(!avanz.voci.contains(scartata));
        const auto valori = std::get<ValoriEstrazione>(ControllaEstrazione(Parametri(primaNota)));
        const IstruzioneSql conteggio = SqlConteggio(valori, primaNota, DbPrincipale().dialetto(gsConnDb));
        LettoreSql n = DbPrincipale().Leggi(gsConnDb, conteggio.sql, conteggio.valori);
        QVERIFY(n.Successiva());
        QCOMPARE(avanz.totale, long(n.Valore(0).toLongLong()));
        QCOMPARE(avanz.righe, avanz.totale);
        QCOMPARE(mostrate.size(), qsizetype(avanz.totale));
        for (qsizetype i = 0; i < mostrate.size(); ++i)
            QCOMPARE(mostrate[i], long(i + 1));
    }

    // A registration row's VAT code in another letter case than its TabIva
    // row still gives the line its rate and nature.
    void primaNotaCodiceIvaInAltroCaso_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("riga");
        QTest::newRow("come scritto") << "R22" << "ND '' 12.2 2024 1 3 - 22 -";
        QTest::newRow("in minuscolo") << "r22" << "ND '' 12.2 2024 1 3 - 22 -";
        QTest::newRow("esente") << "e10" << "ND '' 12.2 2024 1 3 - 0 N4";
    }
    void primaNotaCodiceIvaInAltroCaso()
    {
        QFETCH(QString, codice);
        QFETCH(QString, riga);
        Esegui(QStringLiteral("INSERT INTO TabIva (Iva, DescrizioneBreve, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES"
                              " ('R22', 'Iva 22% ridotta', 22, '1', 'S', NULL);\n"
                              "UPDATE MovPnDett SET Iva = '")
               + codice + QStringLiteral("' WHERE Anno = 2024 AND NumReg = 1 AND RigReg = 3;\n"));
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri(true)).stato), int(EstrazioneTS::Esito::Eseguito));
        const QString linea =
            Archivio().split(u'\n').filter(QRegularExpression(QStringLiteral("^D 2024 3 2 "))).value(0).mid(11);
        QCOMPARE(linea, riga);
    }

    // The date range bounds both the deletion and the source; the documents
    // that stay (by hand, or automatic outside the range) are renumbered
    // first and the new ones follow.
    void intervalli_data()
    {
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("domanda");
        QTest::addColumn<QStringList>("testate");
        QTest::newRow("primo semestre")
            << "01/01/2024" << "30/06/2024" << "\r\nData documento da 01/01/2024 fino a 30/06/2024"
            << QStringList{"1 M -/-", "2 M -/-", "3 A 2024/41", "4 A 2023/9", "5 A 2024/1", "6 A 2024/2", "7 A 2024/3",
                           "8 A 2024/10"};
        QTest::newRow("solo fino a") << "" << "31/03/2024" << "\r\nData documento fino a 31/03/2024"
                                     << QStringList{"1 M -/-", "2 M -/-", "3 A 2024/41", "4 A 2024/1", "5 A 2024/2",
                                                    "6 A 2024/3"};
        QTest::newRow("solo da") << "01/06/2024" << "" << "\r\nData documento da 01/06/2024"
                                 << QStringList{"1 M -/-", "2 A 2024/40", "3 M -/-", "4 A 2024/10", "5 A 2024/11",
                                                "6 A 2024/12"};
    }
    void intervalli()
    {
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(QString, domanda);
        QFETCH(QStringList, testate);
        ParametriEstrazione p = Parametri();
        p.dataDa = da;
        p.dataA = a;
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(p).stato), int(EstrazioneTS::Esito::Eseguito));
        domanda.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
        QCOMPARE(Dialoghi().value(0),
                 QStringLiteral("Verranno cancellati eventuali dati estratti in automatico in precedenza per l'anno 2024")
                     + domanda);
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT NumRif, ManAut, AnnoFat, NumRifFat, NumDoc FROM VitralTest"
                                                 " WHERE Anno = 2024 ORDER BY NumRif"));
        QStringList trovate;
        for (; !rs.FineDati(h); rs.MuoviSucc(h)) {
            const bool nuova = !rs.CampoNullo(h, QStringLiteral("AnnoFat"));
            const bool vecchia = !nuova && UgualeTesto(rs.LeggiTesto(h, QStringLiteral("ManAut")), QStringLiteral("A"));
            trovate << QStringLiteral("%1 %2 %3")
                           .arg(rs.LeggiIntero(h, QStringLiteral("NumRif")))
                           .arg(rs.LeggiTesto(h, QStringLiteral("ManAut")).toUpper())
                           .arg(nuova ? QStringLiteral("%1/%2").arg(rs.LeggiIntero(h, QStringLiteral("AnnoFat")))
                                            .arg(rs.LeggiIntero(h, QStringLiteral("NumRifFat")))
                                      : vecchia ? QStringLiteral("2024/%1").arg(rs.LeggiIntero(h, QStringLiteral("NumDoc")))
                                                : QStringLiteral("-/-"));
        }
        QCOMPARE(trovate, testate);
        // The kept documents moved with their lines.
        QCOMPARE(Orfane(), 0LL);
    }

    // A date stored with its time or with the day first, as other programs
    // write it, belongs to its day: the documents of the range's last day are extracted, and an
    // earlier run's document of that day is replaced, not doubled.
    void dateConOra_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QStringList>("automatiche");
        QTest::newRow("fattura dell'ultimo giorno")
            << false
            << "UPDATE FatTest SET DataDoc = '2024-12-31 00:00:00' WHERE Anno = 2024 AND NumRif = 12;\n"
               "UPDATE VitralTest SET DataDoc = '2024-12-31 00:00:00' WHERE Anno = 2024 AND NumRif = 9;\n"
            << "01/12/2024" << "31/12/2024" << QStringList{"2024/12 19"};
        QTest::newRow("fattura del primo giorno")
            << false << "UPDATE FatTest SET DataDoc = '2024-06-01 08:30:00' WHERE Anno = 2024 AND NumRif = 10;\n"
            << "01/06/2024" << "30/06/2024" << QStringList{"2024/10 2"};
        QTest::newRow("registrazione dell'ultimo giorno")
            << true << "UPDATE MovPnTes SET DataProt = '2024-04-30 00:00:00' WHERE Anno = 2024 AND NumReg = 3;\n"
            << "01/04/2024" << "30/04/2024" << QStringList{"2024/3 7"};
        QTest::newRow("fattura dell'ultimo giorno, di pomeriggio")
            << false << "UPDATE FatTest SET DataDoc = '2024-12-31 15:30:00' WHERE Anno = 2024 AND NumRif = 12;\n"
            << "01/12/2024" << "31/12/2024" << QStringList{"2024/12 19"};
        QTest::newRow("registrazione del primo giorno, di mattina")
            << true << "UPDATE MovPnTes SET DataProt = '2024-04-01 09:15:00' WHERE Anno = 2024 AND NumReg = 3;\n"
            << "01/04/2024" << "30/04/2024" << QStringList{"2024/3 7"};
        // The day first, as other programs may write a date into SQLite.
        QTest::newRow("fattura dell'ultimo giorno, giorno prima")
            << false
            << "UPDATE FatTest SET DataDoc = '31/12/2024' WHERE Anno = 2024 AND NumRif = 12;\n"
               "UPDATE VitralTest SET DataDoc = '2024-12-31 00:00:00' WHERE Anno = 2024 AND NumRif = 9;\n"
            << "01/12/2024" << "31/12/2024" << QStringList{"2024/12 19"};
        QTest::newRow("fattura del primo giorno, giorno prima")
            << false << "UPDATE FatTest SET DataDoc = '01/06/2024' WHERE Anno = 2024 AND NumRif = 10;\n"
            << "01/06/2024" << "30/06/2024" << QStringList{"2024/10 2"};
        QTest::newRow("fattura del 29 febbraio, giorno prima")
            << false << "UPDATE FatTest SET DataDoc = '29/02/2024' WHERE Anno = 2024 AND NumRif = 10;\n"
            << "01/02/2024" << "29/02/2024" << QStringList{"2024/1 11", "2024/10 2"};
        // Month first, no day of the calendar read day first: it stays out,
        // as a text the run reads as no date does.
        QTest::newRow("mese prima, fuori")
            << false
            << "UPDATE FatTest SET DataDoc = '12/31/2024' WHERE Anno = 2024 AND NumRif = 12;\n"
               "UPDATE VitralTest SET DataDoc = '2024-12-31 00:00:00' WHERE Anno = 2024 AND NumRif = 9;\n"
            << "01/12/2024" << "31/12/2024" << QStringList{};
        QTest::newRow("31 febbraio, fuori")
            << false << "UPDATE FatTest SET DataDoc = '31/02/2024' WHERE Anno = 2024 AND NumRif = 10;\n"
            << "01/02/2024" << "29/02/2024" << QStringList{"2024/1 11"};
        QTest::newRow("registrazione dell'ultimo giorno, giorno prima")
            << true << "UPDATE MovPnTes SET DataProt = '30/04/2024' WHERE Anno = 2024 AND NumReg = 3;\n"
            << "01/04/2024" << "30/04/2024" << QStringList{"2024/3 7"};
        // The year first with other punctuation, as the run reads it: on
        // its day, inside a range that ends before 31 December too.
        QTest::newRow("fattura con barre, anno prima")
            << false << "UPDATE FatTest SET DataDoc = '2024/06/01' WHERE Anno = 2024 AND NumRif = 10;\n"
            << "01/06/2024" << "30/06/2024" << QStringList{"2024/10 2"};
        QTest::newRow("fattura dell'ultimo giorno con punti, di sera")
            << false
            << "UPDATE FatTest SET DataDoc = '2024.12.31 23:59:59.999' WHERE Anno = 2024 AND NumRif = 12;\n"
               "UPDATE VitralTest SET DataDoc = '2024-12-31 00:00:00' WHERE Anno = 2024 AND NumRif = 9;\n"
            << "01/12/2024" << "31/12/2024" << QStringList{"2024/12 19"};
        QTest::newRow("fattura di giugno con barre, non di dicembre")
            << false << "UPDATE FatTest SET DataDoc = '2024/06/01' WHERE Anno = 2024 AND NumRif = 10;\n"
            << "01/12/2024" << "31/12/2024" << QStringList{"2024/12 19"};
        QTest::newRow("registrazione del primo giorno con barre, anno prima")
            << true << "UPDATE MovPnTes SET DataProt = '2024/04/01' WHERE Anno = 2024 AND NumReg = 3;\n"
            << "01/04/2024" << "30/04/2024" << QStringList{"2024/3 7"};
    }

    // Whether every date the statement writes is a day a server's date
    // column takes: "2024-12-31", with its time or not.
    static bool DateDelServer(const QString &sql)
    {
        static const QRegularExpression letterale(QStringLiteral("'([^']*)'"));
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( .*)?$"));
        for (const QRegularExpressionMatch &m : letterale.globalMatch(sql)) {
            const QString t = m.captured(1);
            if (!iso.match(t).hasMatch() || !QDate::fromString(t.left(10), Qt::ISODate).isValid())
                return false;
        }
        return true;
    }

    void dateConOra()
    {
        QFETCH(bool, primaNota);
        QFETCH(QString, sql);
        if (VITRAL_PG && !DateDelServer(sql))
            QSKIP("una data scritta come testo riguarda un file SQLite");
        // On a server the source's dates are timestamps, as other software
        // may make them.
        const auto colonne = [](const char *tipo) {
            if (VITRAL_PG)
                Esegui(QStringLiteral("ALTER TABLE FatTest ALTER COLUMN DataDoc TYPE %1;\n"
                                      "ALTER TABLE MovPnTes ALTER COLUMN DataProt TYPE %1;\n")
                           .arg(QLatin1String(tipo)));
        };
        colonne("TIMESTAMP");
        const auto ripristina = qScopeGuard([&colonne] { colonne("DATE"); });
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(QStringList, automatiche);
        Esegui(sql);
        ParametriEstrazione p = Parametri(primaNota);
        p.dataDa = da;
        p.dataA = a;
        // Nothing of the run outside its range: the headers there stay as
        // they were, and no document of another day joins them.
        const QString fuori = QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE Anno = 2024"
                                             " AND UPPER(ManAut) = 'A' AND (DataDoc < '%1' OR DataDoc >= '%2')")
                                  .arg(QDate::fromString(da, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate),
                                       QDate::fromString(a, QStringLiteral("dd/MM/yyyy")).addDays(1).toString(Qt::ISODate));
        const long long primaFuori = Conta(fuori);
        EstrazioneTS run(&avanz);
        // A range the source has nothing in still clears the earlier run's.
        const auto atteso = automatiche.isEmpty() ? EstrazioneTS::Esito::NessunDato : EstrazioneTS::Esito::Eseguito;
        QCOMPARE(int(run.Esegui(p).stato), int(atteso));
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT AnnoFat, NumRifFat, NumDoc FROM VitralTest WHERE Anno = 2024"
                                                 " AND UPPER(ManAut) = 'A' AND DataDoc >= ? AND DataDoc < ?"
                                                 " ORDER BY NumRif"),
                                  false, GestoreRecordset::Snapshot,
                                  {QDate::fromString(da, QStringLiteral("dd/MM/yyyy")),
                                   QDate::fromString(a, QStringLiteral("dd/MM/yyyy")).addDays(1)});
        QStringList trovate;
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            trovate << QStringLiteral("%1/%2 %3")
                           .arg(rs.LeggiTesto(h, QStringLiteral("AnnoFat")), rs.LeggiTesto(h, QStringLiteral("NumRifFat")),
                                rs.LeggiTesto(h, QStringLiteral("NumDoc")));
        QCOMPARE(trovate, automatiche);
        QCOMPARE(Conta(fuori), primaFuori);
        // No document of the run without its date.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE DataDoc IS NULL")), 0LL);
    }

    // A firm's database made on a server by other software, with other types
    // of column than the demo firm's, gives the same store. Codes in CHAR(n)
    // columns came padded with blanks: a causal of the list of receipts was
    // not found in it, an invoice lost its stamp duty, and the store took
    // prefixes and natures with their blanks. Keys in columns with decimals
    // ("12.00") lost every invoice's rows ("Non ci sono dati da estrarre")
    // and a percentage expense its amount.
    void tipiDiColonnaAltrui_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QStringList>("tipi");
        QTest::addColumn<int>("finoA");
        QTest::addColumn<QString>("nuovo");
        const QStringList testo{"varchar"};
        for (const bool pn : {false, true}) {
            const auto riga = [pn](const char *nome) -> QTestData & {
                return QTest::newRow(qPrintable(QLatin1String(pn ? "prima nota: " : "fatture: ") + QLatin1String(nome)))
                       << pn;
            };
            riga("codici brevi a lunghezza fissa") << testo << 5 << "CHAR(%1)";
            riga("codici e conti a lunghezza fissa") << testo << 20 << "CHAR(%1)";
            riga("ogni testo a lunghezza fissa") << testo << 100000 << "CHAR(%1)";
            riga("importi in double precision") << QStringList{"numeric"} << 0 << "DOUBLE PRECISION";
            riga("importi in real") << QStringList{"numeric"} << 0 << "REAL";
            riga("importi numeric senza scala") << QStringList{"numeric"} << 0 << "NUMERIC";
            riga("importi numeric a sei decimali") << QStringList{"numeric"} << 0 << "NUMERIC(19,6)";
            riga("chiavi bigint") << QStringList{"int2", "int4"} << 0 << "BIGINT";
            riga("chiavi con decimali") << QStringList{"int2", "int4"} << 0 << "NUMERIC(10,2)";
            riga("date timestamp") << QStringList{"date"} << 0 << "TIMESTAMP";
            riga("date timestamptz") << QStringList{"date"} << 0 << "TIMESTAMP WITH TIME ZONE";
        }
    }

    void tipiDiColonnaAltrui()
    {
        if (!VITRAL_PG)
            QSKIP("i tipi di colonna riguardano un server");
        QFETCH(bool, primaNota);
        QFETCH(QStringList, tipi);
        QFETCH(int, finoA);
        QFETCH(QString, nuovo);
        const TipiColonneCambiati cambiati(DbPrincipale(), gsConnDb, tipi, finoA, nuovo);
        QVERIFY(cambiati.numero() > 0);
        CaricaDitta();
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri(primaNota)).stato), int(EstrazioneTS::Esito::Eseguito));
        ConfrontaArchivio(primaNota ? QStringLiteral("atteso-primanota.txt") : QStringLiteral("atteso-fatture.txt"));
        QCOMPARE(Dialoghi(), (QStringList{kConferma,
                                          QStringLiteral("Ci sono %1 righe inserite con Tipo Spesa non definito")
                                              .arg(primaNota ? 1 : 3),
                                          QStringLiteral("Elaborazione terminata")}));
    }

    // A firm whose code tables have their keys in CHAR columns while the
    // invoices kept the codes as they came from them, filled with blanks to
    // the key's width ("FV   "): the server joins them ignoring those
    // blanks, and so does the run. The run's own joins took no document type,
    // payment, currency or VAT code: an invoice lost its VAT rate and
    // nature, its stamp duty and its traceable payment.
    void codiciRiempitiVersoChiaviFisse_data()
    {
        QTest::addColumn<QStringList>("chiavi");
        QTest::addColumn<QString>("riempi");
        QTest::newRow("tipo documento e causale")
            << QStringList{"FattDocumenti.FattDocumento", "Causali.Causale"}
            << "UPDATE FatTest SET FattDocumento = RPAD(FattDocumento, 5);\n"
               "UPDATE FattDocumenti SET Causale = RPAD(Causale, 5);\n";
        QTest::newRow("pagamento e suo tipo")
            << QStringList{"Pagamenti.Pagamento", "PagTipi.PagTipo"}
            << "UPDATE FatTest SET Pagamento = RPAD(Pagamento, 5);\n"
               "UPDATE Pagamenti SET PagTipo = RPAD(PagTipo, 5);\n";
        QTest::newRow("moneta") << QStringList{"Monete.Moneta"} << "UPDATE FatTest SET Moneta = RPAD(Moneta, 5);\n";
        QTest::newRow("codici iva") << QStringList{"TabIva.Iva"}
                                    << "UPDATE FatDett SET Iva = RPAD(Iva, 5);\n"
                                       "UPDATE FatSpese SET Iva = RPAD(Iva, 5);\n"
                                       "UPDATE Articoli SET Iva = RPAD(Iva, 5);\n"
                                       "UPDATE FatTest SET Iva = RPAD(Iva, 5);\n";
        QTest::newRow("articoli e spese")
            << QStringList{"Articoli.Articolo", "Spese.Spesa"}
            << "UPDATE FatDett SET Articolo = RPAD(Articolo, 5) WHERE LENGTH(Articolo) < 5;\n"
               "UPDATE FatSpese SET Spesa = RPAD(Spesa, 5) WHERE LENGTH(Spesa) < 5;\n";
    }

    void codiciRiempitiVersoChiaviFisse()
    {
        if (!VITRAL_PG)
            QSKIP("le colonne a lunghezza fissa riguardano un server");
        QFETCH(QStringList, chiavi);
        QFETCH(QString, riempi);
        QStringList ripristini;
        const auto ripristina = qScopeGuard([&ripristini] {
            for (const QString &r : ripristini)
                DbPrincipale().Esegui(gsConnDb, r);
        });
        for (const QString &chiave : chiavi) {
            const QStringList parti = chiave.split(u'.');
            const QString colonna = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE ").arg(parti[0], parti[1]);
            LettoreSql tipo = DbPrincipale().Leggi(
                gsConnDb, QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod), a.atttypmod - 4 FROM pg_attribute a"
                                         " WHERE a.attrelid = ?::regclass AND a.attname = ?"),
                {parti[0].toLower(), parti[1].toLower()});
            QVERIFY(tipo.Successiva());
            ripristini << colonna + tipo.Valore(0).toString();
            // Of the key's own width.
            DbPrincipale().Esegui(gsConnDb, colonna + QStringLiteral("CHAR(%1)").arg(tipo.Valore(1).toInt()));
        }
        CaricaDitta();
        Esegui(riempi);
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri()).stato), int(EstrazioneTS::Esito::Eseguito));
        ConfrontaArchivio(QStringLiteral("atteso-fatture.txt"));
        QCOMPARE(Dialoghi(), (QStringList{kConferma, QStringLiteral("Ci sono 3 righe inserite con Tipo Spesa non definito"),
                                          QStringLiteral("Elaborazione terminata")}));
    }

    // The calendar's last year, and a range that ends on its last day: its
    // documents are extracted, and an earlier run's document of the range
    // gives way to them, as in any other year.
    void ultimoAnnoDelCalendario()
    {
        Esegui(QStringLiteral("UPDATE FatTest SET DataDoc = '9999-12-31' WHERE Anno = 2024 AND NumRif = 12;\n"
                              "UPDATE VitralTest SET Anno = 9999, DataDoc = '9999-12-10' WHERE Anno = 2024"
                              " AND NumRif = 9;\n"));
        ParametriEstrazione p = Parametri();
        p.anno = QStringLiteral("9999");
        p.dataDa = QStringLiteral("01/12/9999");
        p.dataA = QStringLiteral("31/12/9999");
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(p).stato), int(EstrazioneTS::Esito::Eseguito));
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT AnnoFat, NumRifFat, NumDoc, ManAut FROM VitralTest"
                                                 " WHERE Anno = 9999 ORDER BY NumRif"));
        QStringList trovate;
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            trovate << QStringLiteral("%1/%2 %3 %4")
                           .arg(rs.LeggiTesto(h, QStringLiteral("AnnoFat")), rs.LeggiTesto(h, QStringLiteral("NumRifFat")),
                                rs.LeggiTesto(h, QStringLiteral("NumDoc")), rs.LeggiTesto(h, QStringLiteral("ManAut")));
        QCOMPARE(trovate, QStringList{QStringLiteral("2024/12 19 A")});
    }

    // Codes compare ignoring case: a document type, causal, payment,
    // currency, expense or article code written in another case than its table's
    // describes the same thing, and the store is the same; so are the rows
    // the progress counts. A code whose table also holds one in other
    // letters is its own.
    void codiciInAltroCaso_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("sql");
        QTest::newRow("tipo documento della nota di credito")
            << false << "UPDATE FatTest SET FattDocumento = 'nc' WHERE Anno = 2024 AND NumRif = 3;\n";
        // The receipt's causal makes it a document other than an invoice.
        QTest::newRow("causale del tipo documento") << false << "UPDATE FattDocumenti SET Causale = 'ri' WHERE FattDocumento = 'RIC';\n";
        QTest::newRow("pagamento e suo tipo")
            << false << "UPDATE FatTest SET Pagamento = 'pos' WHERE Anno = 2024 AND NumRif = 1;\n"
                        "UPDATE Pagamenti SET PagTipo = 'po' WHERE Pagamento = 'POS';\n";
        QTest::newRow("spesa") << false << "UPDATE FatSpese SET Spesa = 'Tra' WHERE Anno = 2024 AND NumRif = 1 AND Riga = 1;\n";
        // The currency's decimals, as the firm's parameters read them.
        QTest::newRow("moneta") << false << "UPDATE FatTest SET Moneta = 'eur' WHERE Anno = 2024 AND NumRif = 1;\n";
        // An article's type, a type not to extract among them.
        QTest::newRow("articolo")
            << false << "UPDATE FatDett SET Articolo = 'farm' WHERE Anno = 2024 AND NumRif = 1 AND RigDet = 1;\n"
                        "UPDATE FatDett SET Articolo = 'Tick' WHERE Anno = 2024 AND NumRif = 2 AND RigDet = 2;\n"
                        "UPDATE FatDett SET Articolo = 'noest' WHERE Anno = 2024 AND NumRif = 12;\n";
        QTest::newRow("causale della registrazione")
            << true << "UPDATE MovPnTes SET Causale = 'fv' WHERE Anno = 2024 AND NumReg = 1;\n"
                       "UPDATE MovPnTes SET Pagamento = 'pos' WHERE Anno = 2024 AND NumReg = 1;\n";
        // A table that also holds a code differing only in letter case, with
        // other data: each code finds its own row, once.
        const QString causale = QStringLiteral("INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett,"
                                                " NotaVar) VALUES ('%1', 'Gemella', 'V', 'NC', 'N', '%2');\n");
        const QString pagamento = QStringLiteral("INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Tracciabile)"
                                                 " VALUES ('pos', 'Gemello', 'po', 0, 'N');\n"
                                                 "INSERT INTO PagTipi (PagTipo, Descrizione, TipoEffetto, AddBolli, Tracciabile)"
                                                 " VALUES ('po', 'Gemello', '0', 'N', 'N');\n");
        const QString iva = QStringLiteral("INSERT INTO TabIva (Iva, DescrizioneBreve, Aliquota, TipoIva, ApplBolloEse,"
                                           " FENatura) VALUES ('%1', 'Gemello', %2, '%3', 'S', %4);\n");
        QTest::newRow("registrazione: causale gemella") << true << causale.arg("fv", "S");
        QTest::newRow("registrazione: pagamento e tipo gemelli") << true << pagamento;
        QTest::newRow("registrazione: codice iva gemello")
            << true << "UPDATE TabIva SET Iva = 'I10' WHERE Iva = '10';\n"
                       "UPDATE MovPnDett SET Iva = 'I10' WHERE Iva = '10';\n" + iva.arg("i10", "4", "1", "'N2'");
        // Blanks at the end make another code.
        QTest::newRow("registrazione: codice iva con spazi in coda") << true << iva.arg("10  ", "4", "1", "'N2'");
        QTest::newRow("fattura: causale gemella") << false << causale.arg("nc", "N");
        QTest::newRow("fattura: pagamento e tipo gemelli") << false << pagamento;
        QTest::newRow("fattura: codice iva gemello") << false << iva.arg("e10", "21", "1", "NULL");
        QTest::newRow("fattura: codice iva con spazi in coda") << false << iva.arg("e10 ", "21", "1", "NULL");
        // A row's code in a third spelling takes the first of the two in the
        // key's order, as the window's footer does, whichever the table
        // holds first.
        QTest::newRow("fattura: codice iva in un terzo modo")
            << false << "UPDATE TabIva SET Iva = 'ex', Aliquota = 10, TipoIva = '1', FENatura = NULL WHERE Iva = 'E10';\n"
                     + iva.arg("EX", "0", "3", "'N4'") + "UPDATE FatDett SET Iva = 'Ex' WHERE Iva = 'E10';\n";
        QTest::newRow("fattura: articolo gemello")
            << false << "INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('farm', 'Gemello', '22', 'NE');\n";
        QTest::newRow("fattura: spesa gemella")
            << false << "INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, Gruppo, Mastro, Conto,"
                        " TSTipoSpesa) VALUES ('tra', 'Gemella', 'F', '', 'TR', '7', '70', '7001', 'NE');\n";
        // The stamp's code beside a twin without a rate, which SQLite's own
        // index of the join put first.
        QTest::newRow("fattura: codice iva dei bolli gemello") << false << iva.arg("e15", "NULL", "4", "'N2'");
    }
    void codiciInAltroCaso()
    {
        QFETCH(bool, primaNota);
        QFETCH(QString, sql);
        const auto righeContate = [primaNota] {
            const auto valori = std::get<ValoriEstrazione>(ControllaEstrazione(Parametri(primaNota)));
            const IstruzioneSql conteggio = SqlConteggio(valori, primaNota, DbPrincipale().dialetto(gsConnDb));
            LettoreSql n = DbPrincipale().Leggi(gsConnDb, conteggio.sql, conteggio.valori);
            return n.Successiva() ? n.Valore(0).toLongLong() : -1;
        };
        const long long righe = righeContate();
        Esegui(sql);
        QCOMPARE(righeContate(), righe);
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri(primaNota)).stato), int(EstrazioneTS::Esito::Eseguito));
        QCOMPARE(Dialoghi().constLast(), QStringLiteral("Elaborazione terminata"));
        ConfrontaArchivio(primaNota ? QStringLiteral("atteso-primanota.txt") : QStringLiteral("atteso-fatture.txt"));
    }

    // The source's flags compare ignoring the blanks after them, as the
    // suite's database compared texts: a flag that another program filled to
    // its column's width is the same flag, and the store is the same.
    void segnaliConSpaziInCoda_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("sql");
        const QString privati = QStringLiteral("UPDATE PianoConti SET StatoGiurid = StatoGiurid || ' '"
                                               " WHERE UPPER(StatoGiurid) = 'F';\n");
        QTest::newRow("fattura: persona fisica") << false << privati;
        QTest::newRow("fattura: cliente escluso")
            << false << "UPDATE PianoConti SET TSIncluso = TSIncluso || ' ' WHERE UPPER(TSIncluso) = 'N';\n";
        QTest::newRow("registrazione: persona fisica") << true << privati;
        QTest::newRow("registrazione: registro e causale")
            << true << "UPDATE Causali SET TipoReg = TipoReg || ' ', TipoCausale = TipoCausale || ' ',"
                       " FattDett = FattDett || ' ';\n";
        QTest::newRow("registrazione: riga dell'iva")
            << true << "UPDATE MovPnDett SET Forzatura = Forzatura || ' ' WHERE Forzatura IS NOT NULL;\n";
    }
    void segnaliConSpaziInCoda()
    {
        QFETCH(bool, primaNota);
        QFETCH(QString, sql);
        Esegui(sql);
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri(primaNota)).stato), int(EstrazioneTS::Esito::Eseguito));
        QCOMPARE(Dialoghi().constLast(), QStringLiteral("Elaborazione terminata"));
        ConfrontaArchivio(primaNota ? QStringLiteral("atteso-primanota.txt") : QStringLiteral("atteso-fatture.txt"));
    }

    // A document number beyond 64 bits, which an SQLite file of other hands
    // may hold, reaches the store with all its digits (the export then
    // reports it) rather than as another number.
    void numeriOltre64Bit_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("atteso");
        const QString enorme = QStringLiteral("100000000000000000000");
        QTest::newRow("fattura") << false << "UPDATE FatTest SET NumDoc = 1e20 WHERE Anno = 2024 AND NumRif = 2" << 2
                                 << "NumDoc" << enorme;
        QTest::newRow("fattura rimborsata")
            << false << "UPDATE FatTest SET NumDocOrig = -1e20 WHERE Anno = 2024 AND NumRif = 3" << 3 << "NumDocNC"
            << u'-' + enorme;
        QTest::newRow("protocollo") << true << "UPDATE MovPnTes SET NumProt = 1e20 WHERE Anno = 2024 AND NumReg = 1"
                                    << 1 << "NumDoc" << enorme;
        QTest::newRow("documento rimborsato")
            << true << "UPDATE MovPnTes SET NumDocOrig = 1e20 WHERE Anno = 2024 AND NumReg = 2" << 2 << "NumDocNC"
            << enorme;
    }
    void numeriOltre64Bit()
    {
        if (VITRAL_PG)
            QSKIP("le colonne di PostgreSQL non tengono un numero oltre 32 bit");
        QFETCH(bool, primaNota);
        QFETCH(QString, sql);
        QFETCH(int, numero);
        QFETCH(QString, colonna);
        QFETCH(QString, atteso);
        Esegui(sql + u';');
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri(primaNota)).stato), int(EstrazioneTS::Esito::Eseguito));
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT ") + colonna
                                      + QStringLiteral(" AS n FROM VitralTest WHERE AnnoFat = 2024 AND NumRifFat = ?"),
                                  false, GestoreRecordset::Snapshot, {numero});
        QVERIFY(!rs.Vuoto(h));
        QCOMPARE(Decimale::daVariant(rs.LeggiCampo(h, QStringLiteral("n"))).testo(), atteso);
    }

    // The checks in their order: the first that fails shows its message,
    // moves the focus (before the message for a field in error, after it
    // for the others) and leaves everything as it was.
    void controlli_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("senzaTipo");
        QTest::addColumn<QString>("rosso");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("focus");
        const QString rosso = QStringLiteral("Data Errata o Campo Errato");
        const QString annoDiverso = QStringLiteral("L'anno della data deve essere uguale a quello di estrazione");
        QTest::newRow("data rossa prima dell'anno") << "" << "" << "" << "" << "txt_20" << rosso << "txt_20@0";
        QTest::newRow("combo rossa") << "2024" << "01/01/2024" << "" << "" << "cob_20" << rosso << "";
        QTest::newRow("data non valida") << "2024" << "01/01/2024" << "31/02/2024" << "" << "" << rosso << "txt_30@0";
        QTest::newRow("anno vuoto") << "" << "01/01/2024" << "" << "" << "" << "Anno di estrazione obbligatorio"
                                    << "txt_10@1";
        QTest::newRow("anno zero") << "0" << "" << "" << "" << "" << "Anno di estrazione obbligatorio" << "txt_10@1";
        QTest::newRow("date in ordine inverso")
            << "2024" << "02/02/2024" << "01/02/2024" << "" << ""
            << "Si prega di inserire le date documento in ordine crescente" << "";
        QTest::newRow("data da di un altro anno") << "2024" << "31/12/2023" << "31/01/2024" << "" << "" << annoDiverso
                                                  << "txt_20@1";
        QTest::newRow("data a di un altro anno") << "2024" << "" << "01/01/2025" << "" << "" << annoDiverso
                                                 << "txt_30@1";
        QTest::newRow("tipo articoli") << "2024" << "01/01/2024" << "" << "def" << ""
                                       << "Impostare valore da usare per articoli che non hanno tipo spesa codificato"
                                       << "cob_20@1";
        QTest::newRow("tipo manuali") << "2024" << "01/01/2024" << "" << "man" << ""
                                      << "Impostare valore da usare per articoli manuali" << "cob_30@1";
        QTest::newRow("tipo spese") << "2024" << "01/01/2024" << "" << "spese" << ""
                                    << "Impostare valore da usare per voci di spesa" << "cob_40@1";
        QTest::newRow("dal 2021 le date") << "2021" << "" << "" << "" << ""
                                          << "Dal 2021 è obbligatorio inserire le date di estrazione" << "txt_20@1";
    }
    void controlli()
    {
        QFETCH(QString, anno);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(QString, senzaTipo);
        QFETCH(QString, rosso);
        QFETCH(QString, messaggio);
        QFETCH(QString, focus);
        ParametriEstrazione p = Parametri();
        p.anno = anno;
        p.dataDa = da;
        p.dataA = a;
        if (senzaTipo == QLatin1String("def"))
            p.tipoSpesaDef.reset();
        if (senzaTipo == QLatin1String("man"))
            p.tipoSpesaMan.reset();
        if (senzaTipo == QLatin1String("spese"))
            p.tipoSpesaSpese.reset();
        if (!rosso.isEmpty())
            p.campoInErrore = ParametriEstrazione::Campo{rosso.section(u'_', 0, 0), rosso.section(u'_', 1).toInt()};
        const QString prima = Archivio();
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(p).stato), int(EstrazioneTS::Esito::ControlloFallito));
        QCOMPARE(Dialoghi(), QStringList{messaggio});
        QCOMPARE(avanz.focus.join(u','), focus);
        QCOMPARE(avanz.inizi, 0);
        QCOMPARE(Archivio(), prima);
    }

    // Before 2021 no date is needed: the question then names all the
    // year's automatic documents; "&Annulla" leaves everything as it was.
    void annulla_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("domanda");
        QTest::newRow("2020 senza date")
            << "2020" << "" << "" << "Verranno cancellati tutti gli eventuali dati estratti in automatico in precedenza per l'anno 2020";
        QTest::newRow("anno come scritto") << "02024" << "01/01/2024" << "31/12/2024"
                                           << QStringLiteral("Verranno cancellati eventuali dati estratti in automatico "
                                                             "in precedenza per l'anno 02024\r\nData documento da "
                                                             "01/01/2024 fino a 31/12/2024");
    }
    void annulla()
    {
        QFETCH(QString, anno);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(QString, domanda);
        ParametriEstrazione p = Parametri();
        p.anno = anno;
        p.dataDa = da;
        p.dataA = a;
        RegistroDialoghi::istanza().accoda(2);
        const QString prima = Archivio();
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(p).stato), int(EstrazioneTS::Esito::Annullato));
        domanda.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
        QCOMPARE(Dialoghi(), QStringList{domanda});
        QCOMPARE(RegistroDialoghi::istanza().dialoghi().value(0).pulsanti,
                 (QStringList{QStringLiteral("&Conferma"), QStringLiteral("&Annulla")}));
        QCOMPARE(avanz.inizi, 0);
        QCOMPARE(Archivio(), prima);
    }

    // No source rows: the earlier automatic documents of the range and the
    // lines without a header are gone, the rest renumbered, and that is kept.
    void nessunDato_data()
    {
        QTest::addColumn<bool>("fattureSenzaRighe");
        QTest::newRow("nessuna fattura") << false;
        QTest::newRow("solo fatture senza righe di articoli") << true;
    }
    void nessunDato()
    {
        QFETCH(bool, fattureSenzaRighe);
        if (fattureSenzaRighe)
            FattureSenzaRighe(QStringLiteral("2024-09"));
        ParametriEstrazione p = Parametri();
        p.dataDa = QStringLiteral("01/08/2024");
        p.dataA = QStringLiteral("30/11/2024");
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(p).stato), int(EstrazioneTS::Esito::NessunDato));
        QCOMPARE(Dialoghi().mid(1), QStringList{QStringLiteral("Non ci sono dati da estrarre")});
        QCOMPARE(Chiavi(2024), (QStringList{"1:1", "2:1", "2:2", "3:1", "4:1"}));
        QCOMPARE(Chiavi(2022), QStringList());
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {}, QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett"));
        QCOMPARE(rs.LeggiIntero(h, QStringLiteral("n")), 6LL);
        QCOMPARE(avanz.fini, 1);
    }

    // A run-time error at any row rolls everything back, deletions and
    // renumbering included, and says so, naming the source document it
    // stopped at; the next run starts afresh. Besides an error at a given
    // row, a source amount that is no number (a text an SQLite file of
    // other hands may hold, PostgreSQL's 'NaN') or beyond the money type
    // ends the run the same.
    void erroreAMeta_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<long>("riga");
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("messaggio");
        const QString tipo = QStringLiteral("Errore(13): Tipo non corrispondente");
        const QString overflow = QStringLiteral("Errore(6): Overflow");
        QTest::newRow("prima riga") << false << 1L << QString() << tipo + QStringLiteral("\r\nFattura anno 2023 NumRif 9");
        QTest::newRow("a metà") << false << 6L << QString() << tipo + QStringLiteral("\r\nFattura anno 2024 NumRif 1");
        QTest::newRow("ultima riga") << false << 13L << QString() << tipo + QStringLiteral("\r\nFattura anno 2024 NumRif 10");
        // PostgreSQL's numeric columns hold no text, but hold 'NaN'.
        const QString nonNumero = VITRAL_PG ? QStringLiteral("'NaN'") : QStringLiteral("'dieci'");
        QTest::newRow("importo di fattura non numerico")
            << false << 0L
            << QStringLiteral("UPDATE FatDett SET ValTotale = %1 WHERE Anno = 2024 AND NumRif = 2 AND RigDet = 2")
                   .arg(nonNumero)
            << tipo + QStringLiteral("\r\nFattura anno 2024 NumRif 2");
        QTest::newRow("importo di prima nota non numerico")
            << true << 0L
            << QStringLiteral("UPDATE MovPnDett SET Importo = %1 WHERE Anno = 2024 AND NumReg = 1 AND RigReg = 2")
                   .arg(nonNumero)
            << tipo + QStringLiteral("\r\nRegistrazione di prima nota anno 2024 NumReg 1");
        QTest::newRow("importo di fattura oltre la valuta")
            << false << 0L
            << QStringLiteral("UPDATE FatDett SET ValTotale = 999999999999999 WHERE Anno = 2024 AND NumRif = 2 AND RigDet = 2")
            << overflow + QStringLiteral("\r\nFattura anno 2024 NumRif 2");
        QTest::newRow("importo di prima nota oltre la valuta")
            << true << 0L
            << QStringLiteral("UPDATE MovPnDett SET Importo = 999999999999999 WHERE Anno = 2024 AND NumReg = 1 AND RigReg = 2")
            << overflow + QStringLiteral("\r\nRegistrazione di prima nota anno 2024 NumReg 1");
        // A row's number beyond 64 bits, which an SQLite file keeps as a REAL:
        // the registration's row read as the least number was taken for its
        // customer's row and dropped, the invoice's row kept that number.
        if (!VITRAL_PG) {
            QTest::newRow("riga di prima nota oltre 64 bit")
                << true << 0L
                << QStringLiteral("UPDATE MovPnDett SET RigReg = 99999999999999999999 WHERE Anno = 2024 AND NumReg = 1"
                                  " AND RigReg = 2")
                << overflow + QStringLiteral("\r\nRegistrazione di prima nota anno 2024 NumReg 1");
            QTest::newRow("riga di fattura oltre 64 bit")
                << false << 0L
                << QStringLiteral("UPDATE FatDett SET RigDet = 99999999999999999999 WHERE Anno = 2024 AND NumRif = 2"
                                  " AND RigDet = 2")
                << overflow + QStringLiteral("\r\nFattura anno 2024 NumRif 2");
        }
    }
    void erroreAMeta()
    {
        QFETCH(bool, primaNota);
        QFETCH(long, riga);
        QFETCH(QString, guasto);
        QFETCH(QString, messaggio);
        if (!guasto.isEmpty())
            DbPrincipale().Esegui(gsConnDb, guasto);
        const QString prima = Archivio();
        if (riga > 0) {
            avanz.allaRiga = [riga](long n) {
                if (n == riga)
                    throw ErroreVb(13, QStringLiteral("Tipo non corrispondente"));
            };
        }
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri(primaNota)).stato), int(EstrazioneTS::Esito::Errore));
        QCOMPARE(Archivio(), prima);
        QCOMPARE(Dialoghi().mid(1), QStringList{messaggio + EstrazioneTS::TestoAnnullamento()});
        QCOMPARE(avanz.fini, 1);
        QVERIFY(!run.InElab());
        QCOMPARE(DbPrincipale().LivelloTransazione(gsConnDb), 0);
        if (riga == 0)
            return;

        avanz.allaRiga = nullptr;
        RegistroDialoghi::istanza().azzera();
        QCOMPARE(int(run.Esegui(Parametri()).stato), int(EstrazioneTS::Esito::Eseguito));
        ConfrontaArchivio(QStringLiteral("atteso-fatture.txt"));
    }

    // A renumbering the database refuses stops the run before anything is
    // written, and the documents already moved go back.
    void rinumerazioneFallita()
    {
        Rifiuta(QStringLiteral("blocca_rinumera"), QStringLiteral("VitralTest"), QStringLiteral("UPDATE"),
                QStringLiteral("NEW.NumRif = 2"));
        const QString prima = Archivio();
        EstrazioneTS run(&avanz);
        const auto esito = run.Esegui(Parametri());
        TogliRifiuto(QStringLiteral("blocca_rinumera"), QStringLiteral("VitralTest"));
        QCOMPARE(int(esito.stato), int(EstrazioneTS::Esito::Errore));
        QCOMPARE(Archivio(), prima);
        const QString errore = Dialoghi().value(1);
        QVERIFY2(errore.startsWith(QStringLiteral("Errore(")) && errore.contains(QStringLiteral("rifiutato da blocca_rinumera"))
                     && errore.endsWith(EstrazioneTS::TestoAnnullamento()),
                 qPrintable(errore));
        QCOMPARE(avanz.fasi, QStringList{QStringLiteral("Azzeramento estrazioni precedenti")});
    }

    // The database refuses a statement of the run or ends its unit of work
    // by itself (SQLite's RAISE(ROLLBACK), a server process cut off): the
    // run ends and the store is exactly as before, as the message says. A
    // row refused alone (ABORT, FAIL, PostgreSQL's exception) is collected
    // and the run goes on.
    void guastoDelDatabase_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("quando");
        QTest::addColumn<QString>("azione");
        QTest::addColumn<int>("stato");
        QTest::addColumn<long>("errore");
        const int errore = int(EstrazioneTS::Esito::Errore);
        const int eseguito = int(EstrazioneTS::Esito::Eseguito);
        const long interrotta = ErroreVb::UnitaInterrotta;
        const long rifiutata = ErroreVb::ChiamataOdbcFallita;
        const QStringList azioni = VITRAL_PG ? QStringList{QStringLiteral("eccezione")}
                                             : QStringList{QStringLiteral("ROLLBACK"), QStringLiteral("ABORT"),
                                                           QStringLiteral("FAIL")};
        for (const QString &a : azioni) {
            const bool fine = a == QLatin1String("ROLLBACK");
            const auto riga = [&](const char *dove) -> QTestData & { return QTest::newRow(qPrintable(a + u' ' + QLatin1String(dove))); };
            // Lines of document 5 go before document 9's refused one.
            riga("cancellazione") << "VitralDett" << "DELETE" << "OLD.NumRif = 9" << a << errore
                                  << (fine ? interrotta : rifiutata);
            riga("rinumerazione") << "VitralTest" << "UPDATE" << "NEW.NumRif = 2" << a << errore
                                  << (fine ? interrotta : rifiutata);
            riga("riga") << "VitralDett" << "INSERT" << "NEW.Importo = 24.4" << a << (fine ? errore : eseguito)
                         << (fine ? interrotta : 0L);
            riga("testata") << "VitralTest" << "INSERT" << "NEW.NumDoc = 12" << a << (fine ? errore : eseguito)
                            << (fine ? interrotta : 0L);
        }
        if (VITRAL_PG)
            QTest::newRow("processo del server terminato") << "" << "" << "" << "" << errore << interrotta;
    }
    void guastoDelDatabase()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, evento);
        QFETCH(QString, quando);
        QFETCH(QString, azione);
        QFETCH(int, stato);
        QFETCH(long, errore);
        const QString prima = Archivio();
        if (tabella.isEmpty()) {
            // Cut off at the sixth row, in the middle of the walk.
            const long pid = GuastiDb::ProcessoServer(DbPrincipale(), gsConnDb);
            avanz.allaRiga = [pid](long n) {
                if (n == 6)
                    QVERIFY(GuastiDb::TerminaProcesso(pid));
            };
        } else {
            Rifiuta(QStringLiteral("ferma"), tabella, evento, quando, azione);
        }
        MessaggiEstrazioneRegistrati messaggi;
        EstrazioneTS run(&avanz, &messaggi);
        const auto esito = run.Esegui(Parametri());
        if (tabella.isEmpty()) {
            DbPrincipale().ChiudiConnessione(gsConnDb);
            gsConnDb = DbPrincipale().ApriConnessione(nomeDb);
        } else {
            TogliRifiuto(QStringLiteral("ferma"), tabella);
        }
        QCOMPARE(int(esito.stato), stato);
        QCOMPARE(messaggi.testi.value(0), kConferma);
        const QString fine = messaggi.testi.constLast();
        if (stato == int(EstrazioneTS::Esito::Eseguito)) {
            QVERIFY2(fine.startsWith(QStringLiteral("Errori inserimenti\r\nInserimento non riuscito")), qPrintable(fine));
            QVERIFY(Archivio() != prima);
            return;
        }
        QCOMPARE(messaggi.testi.size(), 2);
        QVERIFY2(fine.startsWith(QStringLiteral("Errore(%1): ").arg(errore)) && fine.endsWith(EstrazioneTS::TestoAnnullamento())
                     && (tabella.isEmpty() || fine.contains(QStringLiteral("rifiutato da ferma"))),
                 qPrintable(fine));
        QCOMPARE(Archivio(), prima);
        QCOMPARE(DbPrincipale().LivelloTransazione(gsConnDb), 0);
    }

    // Lines the database refuses alone are left out of their header's
    // totals, which stay those of the lines written: the sum of their
    // amounts and the count of the "ND" among them.
    void righeRifiutateFuoriDaiTotali_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("quando");
        QTest::newRow("fatture, una riga") << false << "NEW.Importo = 24.4";
        QTest::newRow("fatture, righe non definite") << false << "NEW.TipoSpesa = 'ND'";
        QTest::newRow("prima nota, righe non definite") << true << "NEW.TipoSpesa = 'ND'";
    }
    void righeRifiutateFuoriDaiTotali()
    {
        QFETCH(bool, primaNota);
        QFETCH(QString, quando);
        Rifiuta(QStringLiteral("rifiuta_riga"), QStringLiteral("VitralDett"), QStringLiteral("INSERT"), quando);
        MessaggiEstrazioneRegistrati messaggi;
        EstrazioneTS run(&avanz, &messaggi);
        const auto esito = run.Esegui(Parametri(primaNota));
        TogliRifiuto(QStringLiteral("rifiuta_riga"), QStringLiteral("VitralDett"));
        QCOMPARE(int(esito.stato), int(EstrazioneTS::Esito::Eseguito));
        QVERIFY2(messaggi.testi.constLast().startsWith(QStringLiteral("Errori inserimenti\r\nInserimento non riuscito")),
                 qPrintable(messaggi.testi.constLast()));
        GestoreRecordset rs;
        const QString h = rs.Apri(
            DbPrincipale(), gsConnDb, {},
            QStringLiteral("SELECT t.NumRif AS n, t.TotRighe AS tot, t.RigheNonDef AS nd,"
                           " (SELECT COALESCE(SUM(d.Importo), 0) FROM VitralDett d WHERE d.Anno = t.Anno AND d.NumRif = t.NumRif) AS somma,"
                           " (SELECT COUNT(*) FROM VitralDett d WHERE d.Anno = t.Anno AND d.NumRif = t.NumRif"
                           " AND d.TipoSpesa = 'ND') AS contate"
                           " FROM VitralTest t WHERE t.Anno = 2024 AND t.ManAut = 'A' ORDER BY t.NumRif"));
        int testate = 0;
        for (; !rs.FineDati(h); rs.MuoviSucc(h), ++testate) {
            const QString n = rs.LeggiTesto(h, QStringLiteral("n"));
            QCOMPARE(Decimale(rs.LeggiImporto(h, QStringLiteral("tot"))).testo() + u'/' + n,
                     Decimale(rs.LeggiImporto(h, QStringLiteral("somma"))).testo() + u'/' + n);
            QCOMPARE(rs.LeggiIntero(h, QStringLiteral("nd")), rs.LeggiIntero(h, QStringLiteral("contate")));
        }
        rs.Chiudi(h);
        QVERIFY(testate > 0);
    }

    // Another session of the program holds the store, the SQLite file or
    // the server's tables: it writes to it (its own extraction, a save) when
    // the run starts, or (SQLite) it still reads the file when the run
    // commits. The run waits, then says so in words and leaves the store as
    // it was; once the other lets go, the same run goes through. A server
    // whose time limit for a statement is shorter than the wait ends the
    // statement first, and that is said in words too.
    void altraSessione_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("atteso");
        const QString bloccati = QStringLiteral(
            "Errore(3218): Impossibile aggiornare: i dati sono bloccati da un altro utente. Riprovare tra poco.");
        QTest::newRow("scrive dall'inizio") << "scrive" << bloccati;
        QTest::newRow("legge alla conferma") << "legge" << bloccati;
        QTest::newRow("tempo massimo del server")
            << "tempo"
            << "Errore(3146): Chiamata ODBC non riuscita. Il server del database ha interrotto un'istruzione durata più"
               " del tempo massimo che concede: riprovare più tardi o chiedere all'amministratore del server di"
               " aumentarlo. (";
    }
    void altraSessione()
    {
        QFETCH(QString, modo);
        QFETCH(QString, atteso);
        const bool allaConferma = modo == QLatin1String("legge");
        if (allaConferma && VITRAL_PG)
            QSKIP("chi legge dal server non trattiene la conferma");
        if (modo == QLatin1String("tempo") && !VITRAL_PG)
            QSKIP("riguarda il tempo massimo di un server");
        const QString prima = Archivio();
        GestoreDb altra;
        const QString c2 = altra.ApriConnessione(nomeDb);
        QSqlQuery lettura(altra.database(c2));
        if (allaConferma) {
            avanz.allaRiga = [&](long n) {
                if (n == 3) {
                    QVERIFY(lettura.exec(QStringLiteral("BEGIN")));
                    QVERIFY(lettura.exec(QStringLiteral("SELECT NumRif FROM VitralTest")) && lettura.next());
                }
            };
        } else {
            altra.IniziaTransazione(c2);
            altra.Esegui(c2, QStringLiteral("UPDATE VitralTest SET pIva = 'altra' WHERE ManAut = 'M'"));
            QVERIFY(altra.RecordsAffected(c2) > 0);
        }
        // The wait for the other session, or the server's time limit (none
        // by default), made short.
        const auto attesa = [&](int ms) {
            if (modo == QLatin1String("tempo"))
                return QStringLiteral("SET statement_timeout = %1").arg(ms);
            return VITRAL_PG ? QStringLiteral("SET lock_timeout = %1").arg(ms)
                             : QStringLiteral("PRAGMA busy_timeout = %1").arg(ms);
        };
        QVERIFY(QSqlQuery(DbPrincipale().database(gsConnDb)).exec(attesa(100)));
        MessaggiEstrazioneRegistrati messaggi;
        EstrazioneTS run(&avanz, &messaggi);
        const auto esito = run.Esegui(Parametri());
        QVERIFY(QSqlQuery(DbPrincipale().database(gsConnDb)).exec(attesa(modo == QLatin1String("tempo") ? 0 : 10000)));
        if (allaConferma) {
            lettura.finish();
            QVERIFY(lettura.exec(QStringLiteral("COMMIT")));
        } else {
            QVERIFY(altra.AnnullaTransazione(c2));
        }
        QCOMPARE(int(esito.stato), int(EstrazioneTS::Esito::Errore));
        QCOMPARE(messaggi.testi.size(), 2);
        QVERIFY2(messaggi.testi.constLast().startsWith(atteso)
                     && messaggi.testi.constLast().endsWith(EstrazioneTS::TestoAnnullamento()),
                 qPrintable(messaggi.testi.constLast()));
        QCOMPARE(Archivio(), prima);
        avanz.allaRiga = nullptr;
        QCOMPARE(int(run.Esegui(Parametri()).stato), int(EstrazioneTS::Esito::Eseguito));
        QCOMPARE(messaggi.testi.constLast(), QStringLiteral("Elaborazione terminata"));
    }

    // The SQLite file cannot grow (its disk is full), its folder takes no
    // new file (the journal a write makes beside it) or the file itself takes
    // no write: the run ends, the store is as before, and the message says
    // in words what to put right.
    void archivioNonScrivibile_data()
    {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("inizio");
        QTest::newRow("disco pieno") << "pieno"
                                     << "Errore(3034): La transazione è stata interrotta dal database: Il disco del"
                                        " database è pieno: liberare spazio e ripetere l'operazione. (";
        QTest::newRow("cartella chiusa") << "cartella"
                                         << "Errore(3146): Chiamata ODBC non riuscita. Il database non riesce a creare"
                                            " i suoi file di lavoro: controllare i permessi e lo spazio libero della"
                                            " cartella del database. (";
        QTest::newRow("file immutabile") << "file"
                                         << "Errore(3146): Chiamata ODBC non riuscita. Il sistema non permette di"
                                            " leggere o scrivere il file del database: controllare il disco e i"
                                            " permessi del file, poi ripetere l'operazione. (";
    }
    void archivioNonScrivibile()
    {
        if (VITRAL_PG)
            QSKIP("riguarda il file di un database SQLite");
        QFETCH(QString, guasto);
        QFETCH(QString, inizio);
        QSqlQuery q(DbPrincipale().database(gsConnDb));
        // The folder takes no new file, or the file open takes no write.
        const QString bersaglio = guasto == QLatin1String("file") ? nomeDb : QFileInfo(nomeDb).absolutePath();
        const auto chattr = [&](const char *modo) {
            return QProcess::execute(QStringLiteral("chattr"), {QLatin1String(modo), bersaglio}) == 0;
        };
        const auto ripristina = qScopeGuard([&] {
            chattr("-i");
            QSqlQuery(DbPrincipale().database(gsConnDb)).exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        });
        if (guasto == QLatin1String("pieno")) {
            // Invoices enough that their store rows need new pages.
            Esegui(QStringLiteral(
                "WITH RECURSIVE c(n) AS (SELECT 1000 UNION ALL SELECT n + 1 FROM c WHERE n < 1199)"
                " INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif,"
                " GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) SELECT 2024, n, '3', 'FV', 'C', 'B', n,"
                " '2024-03-01', '2024-03-01', '1', '10', '0001', 'POS', 'EUR' FROM c;\n"
                "WITH RECURSIVE c(n) AS (SELECT 1000 UNION ALL SELECT n + 1 FROM c WHERE n < 1199)"
                " INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario,"
                " ValTotale) SELECT 2024, n, 1, 'A', 'FARM', 'Riga', '10', 1, 3, 3 FROM c;\n"));
            // The file as large as it may grow.
            QVERIFY(q.exec(QStringLiteral("VACUUM")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
            const int pagine = q.value(0).toInt();
            q.finish();
            QVERIFY(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pagine)));
            q.finish();
        } else if (!chattr("+i")) {
            QSKIP("qui un file o una cartella non si può rendere immutabile (chattr +i)");
        }
        const QString prima = Archivio();
        MessaggiEstrazioneRegistrati messaggi;
        EstrazioneTS run(&avanz, &messaggi);
        const auto esito = run.Esegui(Parametri());
        // A file that takes no write is not read either while the journal of
        // the write that failed stands beside it: the next reader puts the
        // file back as it was.
        chattr("-i");
        QCOMPARE(int(esito.stato), int(EstrazioneTS::Esito::Errore));
        QCOMPARE(messaggi.testi.size(), 2);
        const QString fine = messaggi.testi.constLast();
        QVERIFY2(fine.startsWith(inizio) && fine.endsWith(EstrazioneTS::TestoAnnullamento()), qPrintable(fine));
        QCOMPARE(Archivio(), prima);
        QCOMPARE(DbPrincipale().LivelloTransazione(gsConnDb), 0);
    }

    // PostgreSQL: a server process that ends during the commit leaves the
    // outcome unknown to the program, which says that the store may have
    // changed rather than that it is as before (here the server rolled it
    // back).
    void confermaSenzaEsito()
    {
        if (!VITRAL_PG)
            QSKIP("solo un server può perdere la connessione durante la conferma");
        const QString prima = Archivio();
        Esegui(QStringLiteral("CREATE FUNCTION ferma_conferma() RETURNS trigger AS $$ BEGIN"
                              " PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$ LANGUAGE plpgsql;\n"
                              "CREATE CONSTRAINT TRIGGER ferma_conferma AFTER INSERT ON VitralTest DEFERRABLE"
                              " INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION ferma_conferma();\n"));
        MessaggiEstrazioneRegistrati messaggi;
        EstrazioneTS run(&avanz, &messaggi);
        const auto esito = run.Esegui(Parametri());
        DbPrincipale().ChiudiConnessione(gsConnDb);
        gsConnDb = DbPrincipale().ApriConnessione(nomeDb);
        Esegui(QStringLiteral("DROP TRIGGER ferma_conferma ON VitralTest;\nDROP FUNCTION ferma_conferma();\n"));
        QCOMPARE(int(esito.stato), int(EstrazioneTS::Esito::ErroreNonAnnullato));
        QCOMPARE(messaggi.testi.size(), 2);
        QVERIFY2(messaggi.testi.constLast().endsWith(EstrazioneTS::TestoAnnullamentoNonRiuscito()),
                 qPrintable(messaggi.testi.constLast()));
        QCOMPARE(Archivio(), prima);
    }

    // Documents: 1, 2, 5, 9 become 1 to 4 with their lines, 2, 3, 4 become 1
    // to 3; a year already in order or empty is not touched; other years
    // never are.
    void rinumerazione_data()
    {
        QTest::addColumn<QList<int>>("numeri");
        QTest::addColumn<long>("ultimo");
        QTest::addColumn<QStringList>("chiavi");
        QTest::newRow("buchi") << QList<int>{1, 2, 5, 9} << 4L << QStringList{"1:1", "2:1", "3:1", "4:1"};
        // Each new number is held by the next document until it moves.
        QTest::newRow("scalati") << QList<int>{2, 3, 4} << 3L << QStringList{"1:1", "2:1", "3:1"};
        // More documents than one statement moves.
        QList<int> pari;
        QStringList chiavi;
        for (int n = 1; n <= 300; ++n) {
            pari << 2 * n;
            chiavi << QStringLiteral("%1:1").arg(n);
        }
        QTest::newRow("molti") << pari << 300L << chiavi;
        QTest::newRow("in ordine") << QList<int>{1, 2, 3} << 3L << QStringList{"1:1", "2:1", "3:1"};
        // Numbers other programs may have given: below 1, where the moved
        // documents wait, and the highest a number can be.
        QTest::newRow("negativi") << QList<int>{-2, -1} << 2L << QStringList{"1:1", "2:1"};
        QTest::newRow("negativi e zero") << QList<int>{-3, -1, 0, 2, 7} << 5L
                                         << QStringList{"1:1", "2:1", "3:1", "4:1", "5:1"};
        QTest::newRow("al massimo") << QList<int>{2147483646, 2147483647} << 2L << QStringList{"1:1", "2:1"};
        QTest::newRow("al minimo") << QList<int>{-2147483647 - 1, -2147483647, 5} << 3L
                                   << QStringList{"1:1", "2:1", "3:1"};
        QTest::newRow("vuoto") << QList<int>{} << 0L << QStringList{};
    }
    void rinumerazione()
    {
        QFETCH(QList<int>, numeri);
        QFETCH(long, ultimo);
        QFETCH(QStringList, chiavi);
        Esegui(QStringLiteral("DELETE FROM VitralDett;\nDELETE FROM VitralTest;\n"));
        for (int anno : {2024, 2025}) {
            for (int n : numeri) {
                Esegui(QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc,"
                                      " NumDoc, DataDoc) VALUES (%1, %2, '1', '10', '0001', '', %2, '%1-01-01');\n"
                                      "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (%1, %2,"
                                      " 1, 'FC', %2);\n")
                           .arg(anno)
                           .arg(n));
            }
        }
        QCOMPARE(RinumerazioneDocumenti().SpostaRegMan(2024), ultimo);
        QCOMPARE(Chiavi(2024), chiavi);
        QStringList altroAnno;
        for (int n : numeri)
            altroAnno << QStringLiteral("%1:1").arg(n);
        QCOMPARE(Chiavi(2025), altroAnno);
        // Each document took its own lines along.
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT VitralTest.NumDoc, VitralDett.Importo FROM VitralTest"
                                                 " INNER JOIN VitralDett ON VitralDett.Anno = VitralTest.Anno"
                                                 " AND VitralDett.NumRif = VitralTest.NumRif WHERE VitralTest.Anno = 2024"));
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            QCOMPARE(rs.LeggiIntero(h, QStringLiteral("NumDoc")), rs.LeggiDecimale(h, QStringLiteral("Importo")).intero());
    }

    // A source document of the year 0 or below, which another program may
    // have left, is a document like any other: its header is written and
    // the next document's lines do not join its own. The run took a year of
    // 0 for "no document open": that document's header was never written,
    // its lines went to the next document's header and the next document's
    // own lines were refused.
    void documentoDellAnnoZero_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<int>("anno");
        QTest::newRow("fattura dell'anno 0") << false << 0;
        QTest::newRow("fattura di un anno negativo") << false << -1;
        QTest::newRow("registrazione dell'anno 0") << true << 0;
    }
    void documentoDellAnnoZero()
    {
        QFETCH(bool, primaNota);
        QFETCH(int, anno);
        // The document's lines, and the headers, of a run on the firm as it is.
        const auto righe = [](int annoFat) {
            return Conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett WHERE AnnoFat = %1 AND NumRifFat = 1")
                             .arg(annoFat));
        };
        const QString testate = QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE Anno = 2024");
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri(primaNota)).stato), int(EstrazioneTS::Esito::Eseguito));
        const long long righeAttese = righe(2024);
        const long long testateAttese = Conta(testate);
        QVERIFY(righeAttese > 0);

        CaricaDitta();
        const QStringList tabelle = primaNota ? QStringList{QStringLiteral("MovPnTes"), QStringLiteral("MovPnDett")}
                                              : QStringList{QStringLiteral("FatTest"), QStringLiteral("FatDett"),
                                                            QStringLiteral("FatSpese")};
        for (const QString &t : tabelle)
            DbPrincipale().Esegui(gsConnDb,
                                  QStringLiteral("UPDATE %1 SET Anno = ? WHERE Anno = 2024 AND %2 = 1")
                                      .arg(t, primaNota ? QStringLiteral("NumReg") : QStringLiteral("NumRif")),
                                  QVariantList{anno});
        MessaggiEstrazioneRegistrati messaggi;
        EstrazioneTS altra(&avanz, &messaggi);
        QCOMPARE(int(altra.Esegui(Parametri(primaNota)).stato), int(EstrazioneTS::Esito::Eseguito));
        QCOMPARE(messaggi.testi.constLast(), QStringLiteral("Elaborazione terminata"));
        QCOMPARE(Conta(testate), testateAttese);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE AnnoFat = %1 AND NumRifFat = 1").arg(anno)),
                 1LL);
        QCOMPARE(righe(anno), righeAttese);
        // Every line is its own header's.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett INNER JOIN VitralTest"
                                      " ON VitralTest.Anno = VitralDett.Anno AND VitralTest.NumRif = VitralDett.NumRif"
                                      " WHERE VitralDett.AnnoFat <> VitralTest.AnnoFat"
                                      " OR VitralDett.NumRifFat <> VitralTest.NumRifFat")),
                 0LL);
    }

    // The store in an odd but possible state: documents entered by hand and
    // earlier runs' ones interleaved with gaps, numbers at the top of the
    // column or not above 0, a header without lines, a range that keeps
    // some of the year's automatic documents. A run leaves the year
    // numbered 1 to n, each kept document with all its lines, and a second
    // run leaves the store exactly as the first did.
    void secondaEstrazione_data()
    {
        QTest::addColumn<QStringList>("documenti"); // "number manaut month-day lines"
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        const QString anno = QStringLiteral("01/01/2024");
        const QString fine = QStringLiteral("31/12/2024");
        QTest::newRow("intercalati con buchi")
            << QStringList{"1 M 01-15 2", "5 A 03-01 1", "9 M 04-01 3", "13 a 05-01 1", "17 M 12-31 0"} << anno << fine;
        QTest::newRow("in cima alla colonna") << QStringList{"2147483646 A 01-10 1", "2147483647 M 01-11 2"} << anno << fine;
        QTest::newRow("zero e negativi")
            << QStringList{"-5 M 01-01 1", "-1 A 02-01 1", "0 A 03-01 2", "3 M 04-01 1"} << anno << fine;
        QTest::newRow("intervallo che tiene automatici")
            << QStringList{"3 A 01-10 1", "4 M 02-10 0", "8 A 03-10 2", "12 A 12-10 1"} << QStringLiteral("01/03/2024")
            << QStringLiteral("30/11/2024");
    }
    void secondaEstrazione()
    {
        QFETCH(QStringList, documenti);
        QFETCH(QString, da);
        QFETCH(QString, a);
        ParametriEstrazione p = Parametri();
        p.dataDa = da;
        p.dataA = a;
        const QDate dal = QDate::fromString(da, QStringLiteral("dd/MM/yyyy"));
        const QDate al = QDate::fromString(a, QStringLiteral("dd/MM/yyyy"));
        // Lines left without a header, of this year and of another.
        Esegui(QStringLiteral("DELETE FROM VitralDett;\nDELETE FROM VitralTest;\n"
                              "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2024, 6, 1, 'FC', 1);\n"
                              "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2023, 1, 1, 'FC', 1);\n"));
        // Each document's NumDoc tells it apart, its lines' amounts tell
        // whose they are; the automatic ones of the range go.
        long long righeTenute = 0;
        int tenuti = 0;
        for (qsizetype i = 0; i < documenti.size(); ++i) {
            const QStringList d = documenti[i].split(u' ');
            const QDate data = QDate::fromString(QStringLiteral("2024-") + d[2], Qt::ISODate);
            const int numDoc = 100 + int(i);
            DbPrincipale().Esegui(gsConnDb,
                                  QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli,"
                                                 " ManAut, PreDoc, NumDoc, DataDoc) VALUES (2024, ?, '1', '10', '0001',"
                                                 " ?, 'P', ?, ?)"),
                                  QVariantList{d[0].toLongLong(), d[1], numDoc, data});
            for (int r = 1; r <= d[3].toInt(); ++r)
                DbPrincipale().Esegui(gsConnDb,
                                      QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo)"
                                                     " VALUES (2024, ?, ?, 'FC', ?)"),
                                      QVariantList{d[0].toLongLong(), r, numDoc * 10 + r});
            if (!UgualeTesto(d[1], QStringLiteral("A")) || data < dal || data > al) {
                ++tenuti;
                righeTenute += d[3].toInt();
            }
        }
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(p).stato), int(EstrazioneTS::Esito::Eseguito));
        const QString dopo = Archivio();
        QStringList numeri;
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT NumRif FROM VitralTest WHERE Anno = 2024 ORDER BY NumRif"));
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            numeri << QString::number(rs.LeggiIntero(h, QStringLiteral("NumRif")));
        rs.Chiudi(h);
        QStringList attesi;
        for (qsizetype n = 1; n <= numeri.size(); ++n)
            attesi << QString::number(n);
        QCOMPARE(numeri, attesi);
        QCOMPARE(Orfane(), 0LL);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE Anno = 2024 AND AnnoFat IS NULL")),
                 (long long)tenuti);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett INNER JOIN VitralTest"
                                      " ON VitralTest.Anno = VitralDett.Anno AND VitralTest.NumRif = VitralDett.NumRif"
                                      " WHERE VitralTest.AnnoFat IS NULL AND VitralTest.Anno = 2024"
                                      " AND VitralDett.Importo = VitralTest.NumDoc * 10 + VitralDett.RigDet")),
                 righeTenute);

        QCOMPARE(int(run.Esegui(p).stato), int(EstrazioneTS::Esito::Eseguito));
        QCOMPARE(Archivio(), dopo);
    }

    // The operator's work between two runs (documents corrected, ticked not
    // to extract, entered by hand or deleted; invoices and registrations
    // changed, moved to another month or year, deleted, a credit note
    // added), then runs of the same, an overlapping or another range, from
    // either source, one of them stopped by an error. After each run the
    // range's automatic documents are those a run on an empty store writes,
    // every other document is as it was, the year is numbered 1 to n without
    // a line left alone, and the counter ends on its total; a stopped run
    // leaves the store exactly as it was.
    void lavoroTraDueEstrazioni_data()
    {
        QTest::addColumn<QStringList>("passi"); // "corsa FROM TO [pn] [ferma N]" or "sql STATEMENT"
        QTest::newRow("documenti corretti, stesso periodo")
            << QStringList{"corsa 01/01/2024 31/12/2024",
                           "sql UPDATE VitralTest SET Scartare = 'S', TotDoc = 1 WHERE Anno = 2024 AND NumRif = 3",
                           "sql UPDATE VitralDett SET Importo = 99 WHERE Anno = 2024 AND NumRif = 5",
                           "sql DELETE FROM VitralTest WHERE Anno = 2024 AND NumRif = 4",
                           "sql INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut, PreDoc, NumDoc,"
                           " DataDoc) VALUES (2024, 40, '1', '10', '0001', 'M', 'X', 7, '2024-03-10')",
                           "sql UPDATE VitralTest SET ManAut = 'M' WHERE Anno = 2024 AND NumRif = 6",
                           "corsa 01/01/2024 31/12/2024", "corsa 01/03/2024 31/03/2024"};
        QTest::newRow("periodi sovrapposti")
            << QStringList{"corsa 01/01/2024 15/03/2024", "corsa 01/03/2024 30/06/2024", "corsa - 10/02/2024",
                           "corsa 01/06/2024 -", "corsa 01/01/2024 31/12/2024"};
        QTest::newRow("fatture cambiate")
            << QStringList{"corsa 01/02/2024 29/02/2024", "corsa 01/03/2024 31/03/2024",
                           "sql UPDATE FatTest SET DataDoc = '2024-03-15' WHERE Anno = 2024 AND NumRif = 1",
                           "sql UPDATE FatDett SET ValTotale = 70 WHERE Anno = 2024 AND NumRif = 2 AND RigDet = 2",
                           "sql UPDATE FatTest SET ContoCli = '0006' WHERE Anno = 2024 AND NumRif = 3",
                           "corsa 01/03/2024 31/03/2024",
                           "sql UPDATE FatTest SET DataDoc = '2025-01-02' WHERE Anno = 2024 AND NumRif = 12",
                           "sql DELETE FROM FatDett WHERE Anno = 2024 AND NumRif = 10",
                           "sql DELETE FROM FatTest WHERE Anno = 2024 AND NumRif = 10",
                           "sql INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc,"
                           " PreDocOrig, NumDocOrig, DataDocOrig, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta)"
                           " VALUES (2024, 20, '3', 'NC', 'C', 'N', 9, '2024-06-10', 'A', 12, '2024-03-05', '1', '10',"
                           " '0002', 'CO', 'EUR')",
                           "sql INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta,"
                           " ValUnitario, ValTotale) VALUES (2024, 20, 1, 'A', 'PRIMO', 'Reso', 'E10', 1, 30, 30)",
                           "corsa 01/06/2024 31/12/2024", "corsa 01/01/2024 31/12/2024"};
        QTest::newRow("prima nota e fatture")
            << QStringList{"corsa 01/01/2024 31/12/2024 pn",
                           "sql UPDATE MovPnTes SET DataProt = '2024-06-01' WHERE Anno = 2024 AND NumReg = 1",
                           "sql DELETE FROM MovPnDett WHERE Anno = 2024 AND NumReg = 2",
                           "sql DELETE FROM MovPnTes WHERE Anno = 2024 AND NumReg = 2",
                           "corsa 01/02/2024 30/06/2024 pn", "corsa 01/03/2024 31/05/2024",
                           "corsa 01/01/2024 31/12/2024 pn"};
        QTest::newRow("corse fermate")
            << QStringList{"corsa 01/01/2024 31/12/2024",
                           "sql UPDATE VitralTest SET Scartare = 'S' WHERE Anno = 2024 AND NumRif = 4",
                           "sql DELETE FROM VitralTest WHERE Anno = 2024 AND NumRif = 6",
                           "corsa 01/03/2024 31/03/2024 ferma 2", "corsa 01/01/2024 31/12/2024 pn ferma 3",
                           "corsa 01/03/2024 31/03/2024", "corsa 01/01/2024 31/12/2024 pn"};
    }
    void lavoroTraDueEstrazioni()
    {
        QFETCH(QStringList, passi);
        for (const QString &passo : std::as_const(passi)) {
            if (passo.startsWith(QLatin1String("sql "))) {
                Esegui(passo.mid(4));
                continue;
            }
            const QStringList parti = passo.split(u' ');
            ParametriEstrazione p = Parametri(parti.contains(QStringLiteral("pn")));
            p.dataDa = parti[1] == QLatin1String("-") ? QString() : parti[1];
            p.dataA = parti[2] == QLatin1String("-") ? QString() : parti[2];
            const qsizetype f = parti.indexOf(QStringLiteral("ferma"));
            const long ferma = f < 0 ? 0 : parti[f + 1].toLong();
            const QDate da = QDate::fromString(p.dataDa, QStringLiteral("dd/MM/yyyy"));
            const QDate a = QDate::fromString(p.dataA, QStringLiteral("dd/MM/yyyy"));
            const QStringList atteso = ferma ? QStringList() : DocumentiSuArchivioVuoto(p, da, a);
            const QString prima = Archivio();
            const QStringList altriPrima = Documenti(da, a, false);
            AvanzamentoRegistrato av;
            if (ferma)
                av.allaRiga = [ferma](long n) {
                    if (n == ferma)
                        throw ErroreVb(13, QStringLiteral("Tipo non corrispondente"));
                };
            MessaggiEstrazioneRegistrati messaggi;
            EstrazioneTS run(&av, &messaggi);
            const int stato = int(run.Esegui(p).stato);
            if (ferma) {
                QCOMPARE(stato, int(EstrazioneTS::Esito::Errore));
                QCOMPARE(Archivio(), prima);
                continue;
            }
            QVERIFY2(stato == int(EstrazioneTS::Esito::Eseguito), qPrintable(passo));
            QCOMPARE(av.righe, av.totale);
            QCOMPARE(messaggi.testi.constLast(), QStringLiteral("Elaborazione terminata"));
            QCOMPARE(Documenti(da, a, true), atteso);
            QCOMPARE(Documenti(da, a, false), altriPrima);
            QCOMPARE(Orfane(), 0LL);
            QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE Anno = 2024 AND (NumRif < 1 OR NumRif >"
                                          " (SELECT COUNT(*) FROM VitralTest WHERE Anno = 2024))")),
                     0LL);
        }
    }

    // An invoice whose totals fail is reported with the engine's errors, and
    // the run goes on.
    void erroriDeiTotali()
    {
        Esegui(QStringLiteral(
            "INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, GruppoCli,"
            " MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 13, '3', 'FV', 'C', 'A', 20, '2024-08-01', '1', '10',"
            " '0001', 'CO', 'XXX');\n"
            "INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, ValTotale) VALUES (2024, 13, 1, 'A',"
            " 'FARM', '10', 10);\n"));
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri()).stato), int(EstrazioneTS::Esito::Eseguito));
        const QString fine = Dialoghi().constLast();
        QVERIFY2(fine.startsWith(QStringLiteral("Errori inserimenti\r\nCalcolo totali non riuscito: anno 2024 NumRif 13\r\n"
                                                "Errore n°94 : ")),
                 qPrintable(fine));
        QCOMPARE(run.Errori().count(QStringLiteral("Calcolo totali non riuscito")), 1);
        // The invoice is there all the same, after invoice 12.
        QCOMPARE(Chiavi(2024).mid(Chiavi(2024).indexOf(QStringLiteral("9:-"))),
                 (QStringList{QStringLiteral("9:-"), QStringLiteral("10:1")}));
    }

    // Inserts the database refuses are collected in their order and the run
    // goes on; a refused header takes its lines with it and uses its number.
    void inserimentiRifiutati()
    {
        const QString tabelle[] = {QStringLiteral("VitralDett"), QStringLiteral("VitralDett"),
                                   QStringLiteral("VitralDett"), QStringLiteral("VitralTest")};
        const QString nomi[] = {QStringLiteral("rifiuta_riga"), QStringLiteral("rifiuta_spesa"),
                                QStringLiteral("rifiuta_bolli"), QStringLiteral("rifiuta_testata")};
        Rifiuta(nomi[0], tabelle[0], QStringLiteral("INSERT"), QStringLiteral("NEW.Importo = 24.4"));
        Rifiuta(nomi[1], tabelle[1], QStringLiteral("INSERT"), QStringLiteral("NEW.RigDetSpesa = 1"));
        Rifiuta(nomi[2], tabelle[2], QStringLiteral("INSERT"), QStringLiteral("NEW.RigDetSpesa = -1"));
        Rifiuta(nomi[3], tabelle[3], QStringLiteral("INSERT"), QStringLiteral("NEW.NumDoc = 12"));
        EstrazioneTS run(&avanz);
        const auto esito = run.Esegui(Parametri());
        for (int i = 0; i < 4; ++i)
            TogliRifiuto(nomi[i], tabelle[i]);
        QCOMPARE(int(esito.stato), int(EstrazioneTS::Esito::Eseguito));
        const QStringList attesi{QStringLiteral("Inserimento non riuscito nel dettaglio: anno 2024 NumRif 1 Articolo DISP"),
                                 QStringLiteral("Inserimento non riuscito nella spesa: anno 2024 NumRif 1 Spesa Trasporto"),
                                 QStringLiteral("Inserimento non riuscito per i bolli: anno 2024 NumRif 2"),
                                 QStringLiteral("Inserimento non riuscito testata: anno 2024 NumRif 2")};
        QCOMPARE(Fallimenti(run.Errori(), QStringLiteral("rifiutato da rifiuta_")), attesi);
        QCOMPARE(Dialoghi().constLast(), QStringLiteral("Errori inserimenti") + run.Errori());
        // Invoice 1 (header 4) without its refused lines 2 and 4; invoice 2
        // (header 5) gone whole; invoice 3 takes header 6.
        const QStringList chiavi = Chiavi(2024);
        QCOMPARE(chiavi.filter(QRegularExpression(QStringLiteral("^4:"))),
                 (QStringList{"4:1", "4:3", "4:5"}));
        QCOMPARE(chiavi.filter(QRegularExpression(QStringLiteral("^5:"))), QStringList());
        QCOMPARE(chiavi.filter(QRegularExpression(QStringLiteral("^6:"))), QStringList{"6:1"});
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett WHERE Anno = 2024 AND NumRif = 5"));
        QCOMPARE(rs.LeggiIntero(h, QStringLiteral("n")), 0LL);
    }

    // Each failure the run collects names its source document as the
    // operator knows it (an invoice by its NumRif, a registration by its
    // NumReg) and, on the next line, why it failed; the count of lines
    // without an expense type counts only lines the store holds.
    void messaggiDiFine_data()
    {
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("quando");
        QTest::addColumn<QStringList>("attesi");
        QTest::addColumn<QString>("motivo");
        const QString rifiuto = QStringLiteral("rifiutato da rifiuto");
        const QString senzaNumero = QStringLiteral("Manca il valore del campo obbligatorio 'vitraltest.numdoc'.");
        QTest::newRow("registrazione senza protocollo")
            << true << "UPDATE MovPnTes SET NumProt = NULL WHERE Anno = 2024 AND NumReg = 1;\n" << "" << ""
            << QStringList{"Inserimento non riuscito testata: anno 2024 NumReg 1"} << senzaNumero;
        QTest::newRow("testata di registrazione rifiutata")
            << true << "" << "VitralTest" << "NEW.NumRifFat = 2"
            << QStringList{"Inserimento non riuscito testata: anno 2024 NumReg 2"} << rifiuto;
        QTest::newRow("riga di registrazione senza tipo rifiutata")
            << true << "" << "VitralDett" << "NEW.NumRifFat = 1 AND NEW.RigDetFat = 3"
            << QStringList{"Inserimento non riuscito nel dettaglio: anno 2024 NumReg 1 Conto 4-40-4002"} << rifiuto;
        QTest::newRow("fattura senza numero")
            << false << "UPDATE FatTest SET NumDoc = NULL WHERE Anno = 2024 AND NumRif = 2;\n" << "" << ""
            << QStringList{"Inserimento non riuscito testata: anno 2024 NumRif 2"} << senzaNumero;
        QTest::newRow("testata di fattura rifiutata")
            << false << "" << "VitralTest" << "NEW.NumRifFat = 10"
            << QStringList{"Inserimento non riuscito testata: anno 2024 NumRif 10"} << rifiuto;
        QTest::newRow("riga di fattura senza tipo rifiutata")
            << false << "" << "VitralDett" << "NEW.NumRifFat = 10"
            << QStringList{"Inserimento non riuscito nel dettaglio: anno 2024 NumRif 10 Articolo INDEF"} << rifiuto;
        QTest::newRow("spesa e bolli rifiutati")
            << false << "" << "VitralDett" << "NEW.RigDetSpesa IN (1, -1)"
            << QStringList{"Inserimento non riuscito nella spesa: anno 2024 NumRif 1 Spesa Trasporto",
                           "Inserimento non riuscito per i bolli: anno 2024 NumRif 2"}
            << rifiuto;
        QTest::newRow("totali non calcolati")
            << false << "UPDATE FatTest SET Moneta = 'XXX' WHERE Anno = 2024 AND NumRif = 12;\n" << "" << ""
            << QStringList{"Calcolo totali non riuscito: anno 2024 NumRif 12"}
            << "Errore n°94 : Uso non valido di Null: decimali della moneta 'XXX' non trovati";
    }
    void messaggiDiFine()
    {
        QFETCH(bool, primaNota);
        QFETCH(QString, sql);
        QFETCH(QString, tabella);
        QFETCH(QString, quando);
        QFETCH(QStringList, attesi);
        QFETCH(QString, motivo);
        if (!sql.isEmpty())
            Esegui(sql);
        if (!tabella.isEmpty())
            Rifiuta(QStringLiteral("rifiuto"), tabella, QStringLiteral("INSERT"), quando);
        EstrazioneTS run(&avanz);
        const auto esito = run.Esegui(Parametri(primaNota));
        if (!tabella.isEmpty())
            TogliRifiuto(QStringLiteral("rifiuto"), tabella);
        QCOMPARE(int(esito.stato), int(EstrazioneTS::Esito::Eseguito));
        QCOMPARE(Fallimenti(run.Errori(), motivo), attesi);
        QCOMPARE(Dialoghi().constLast(), QStringLiteral("Errori inserimenti") + run.Errori());
        // The lines without a type that the message counts are those the
        // store holds.
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett WHERE Anno = 2024"
                                                 " AND TipoSpesa = 'ND'"));
        const long nonDefinite = long(rs.LeggiIntero(h, QStringLiteral("n")));
        QCOMPARE(run.TotaleNonDefinite(), nonDefinite);
        const QStringList conteggi = Dialoghi().filter(QStringLiteral("Tipo Spesa non definito"));
        QCOMPARE(conteggi, nonDefinite > 0 ? QStringList{QStringLiteral("Ci sono %1 righe inserite con Tipo Spesa non"
                                                                         " definito")
                                                             .arg(nonDefinite)}
                                           : QStringList{});
    }

    // A year of more rows than the store takes in one group: refusals in
    // the middle of a group are collected in the order of the rows and the
    // store ends as when every row is written by itself (the refused line
    // missing from its lines and its header's totals, the refused header
    // gone with its lines); a unit that the
    // database ends under the run ends it, leaving the store as before. On
    // PostgreSQL the run holds no lock per statement.
    void moltiGruppi_data()
    {
        QTest::addColumn<bool>("interrotta");
        QTest::newRow("riga e testata rifiutate") << false;
        QTest::newRow("unità interrotta") << true;
    }
    void moltiGruppi()
    {
        QFETCH(bool, interrotta);
        const QString fatture = FattureMoltiGruppi();
        Esegui(fatture);
        const QString prima = Archivio();

        // The store as rows written one by one would leave it.
        EstrazioneTS pulita(&avanz);
        QCOMPARE(int(pulita.Esegui(Parametri()).stato), int(EstrazioneTS::Esito::Eseguito));
        {
            GestoreRecordset rs;
            const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                      QStringLiteral("SELECT (SELECT COUNT(*) FROM VitralTest) + (SELECT COUNT(*) FROM"
                                                     " VitralDett) AS n"));
            QVERIFY(rs.LeggiIntero(h, QStringLiteral("n")) > 2 * InserimentiRaggruppati::kRighePerGruppo);
        }
        Esegui(QStringLiteral("DELETE FROM VitralDett WHERE AnnoFat = 2024 AND NumRifFat = 1700 AND RigDetFat = 3;\n"
                              "UPDATE VitralTest SET TotRighe = (SELECT SUM(d.Importo) FROM VitralDett d"
                              " WHERE d.Anno = VitralTest.Anno AND d.NumRif = VitralTest.NumRif),"
                              " RigheNonDef = (SELECT COUNT(*) FROM VitralDett d WHERE d.Anno = VitralTest.Anno"
                              " AND d.NumRif = VitralTest.NumRif AND d.TipoSpesa = 'ND')"
                              " WHERE Anno = 2024 AND NumRifFat = 1700;\n"
                              "DELETE FROM VitralDett WHERE Anno = 2024 AND NumRif IN"
                              " (SELECT NumRif FROM VitralTest WHERE Anno = 2024 AND NumRifFat = 2100);\n"
                              "DELETE FROM VitralTest WHERE Anno = 2024 AND NumRifFat = 2100;\n"));
        const QString atteso = Archivio();
        CaricaDitta();
        Esegui(fatture);

        long lock = -1;
        if (VITRAL_PG) {
            avanz.allaRiga = [&lock](long n) {
                if (n == 7000) {
                    GestoreRecordset rs;
                    const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                              QStringLiteral("SELECT COUNT(*) AS n FROM pg_locks"
                                                             " WHERE pid = pg_backend_pid() AND locktype = 'transactionid'"));
                    lock = long(rs.LeggiIntero(h, QStringLiteral("n")));
                }
            };
        }
        if (interrotta && VITRAL_PG) {
            const long pid = GuastiDb::ProcessoServer(DbPrincipale(), gsConnDb);
            avanz.allaRiga = [pid](long n) {
                if (n == 7000)
                    QVERIFY(GuastiDb::TerminaProcesso(pid));
            };
        } else if (interrotta) {
            Rifiuta(QStringLiteral("ferma"), QStringLiteral("VitralDett"), QStringLiteral("INSERT"),
                    QStringLiteral("NEW.NumRifFat = 2200"), QStringLiteral("ROLLBACK"));
        } else {
            Rifiuta(QStringLiteral("ferma_riga"), QStringLiteral("VitralDett"), QStringLiteral("INSERT"),
                    QStringLiteral("NEW.NumRifFat = 1700 AND NEW.RigDetFat = 3"));
            Rifiuta(QStringLiteral("ferma_testata"), QStringLiteral("VitralTest"), QStringLiteral("INSERT"),
                    QStringLiteral("NEW.NumRifFat = 2100"));
        }
        MessaggiEstrazioneRegistrati messaggi;
        EstrazioneTS run(&avanz, &messaggi);
        const auto esito = run.Esegui(Parametri());
        if (interrotta && VITRAL_PG) {
            DbPrincipale().ChiudiConnessione(gsConnDb);
            gsConnDb = DbPrincipale().ApriConnessione(nomeDb);
        } else if (interrotta) {
            TogliRifiuto(QStringLiteral("ferma"), QStringLiteral("VitralDett"));
        } else {
            TogliRifiuto(QStringLiteral("ferma_riga"), QStringLiteral("VitralDett"));
            TogliRifiuto(QStringLiteral("ferma_testata"), QStringLiteral("VitralTest"));
        }
        if (interrotta) {
            QCOMPARE(int(esito.stato), int(EstrazioneTS::Esito::Errore));
            QCOMPARE(messaggi.testi.size(), 2);
            QVERIFY2(messaggi.testi.constLast().startsWith(QStringLiteral("Errore(%1): ").arg(ErroreVb::UnitaInterrotta))
                         && messaggi.testi.constLast().endsWith(EstrazioneTS::TestoAnnullamento()),
                     qPrintable(messaggi.testi.constLast()));
            QCOMPARE(Archivio(), prima);
            return;
        }
        QCOMPARE(int(esito.stato), int(EstrazioneTS::Esito::Eseguito));
        QCOMPARE(Fallimenti(run.Errori(), QStringLiteral("rifiutato da ferma_")),
                 (QStringList{QStringLiteral("Inserimento non riuscito nel dettaglio: anno 2024 NumRif 1700 Articolo SENZA"),
                              QStringLiteral("Inserimento non riuscito testata: anno 2024 NumRif 2100")}));
        QCOMPARE(messaggi.testi.constLast(), QStringLiteral("Errori inserimenti") + run.Errori());
        QVERIFY(Archivio() == atteso);
        if (VITRAL_PG)
            QVERIFY2(lock >= 0 && lock <= 2, qPrintable(QString::number(lock)));
    }

    // Another workstation starts the same year's run while this one is
    // under way: it waits for this run's commit, then clears and fills the
    // year afresh, so that the store holds one extraction and neither run
    // reports a refused line. On PostgreSQL this run goes on only once the
    // other waits on one of its locks.
    void dueEstrazioni()
    {
        QProcess altra;
        altra.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        avanz.allaRiga = [&](long n) {
            if (n != 3)
                return;
            altra.start(QStringLiteral(VITRAL_ESTRAI_ANNO), {nomeDb});
            while (!altra.canReadLine())
                QVERIFY(altra.waitForReadyRead(-1));
            const QByteArray pronto = altra.readLine().trimmed();
            QVERIFY2(pronto.startsWith("pronto "), pronto.constData());
            if (!VITRAL_PG)
                return;
            GestoreDb guarda;
            const QString c = guarda.ApriConnessione(nomeDb);
            const QString attesa = QStringLiteral("SELECT COUNT(*) AS n FROM pg_locks WHERE pid = ? AND NOT granted");
            // A session that ended instead of waiting fails the checks below.
            while (altra.state() == QProcess::Running
                   && ContaRighe(guarda, c, attesa, {pronto.mid(7).toLongLong()}) == 0)
                QThread::msleep(2);
            guarda.ChiudiConnessione(c);
        };
        MessaggiEstrazioneRegistrati messaggi;
        EstrazioneTS run(&avanz, &messaggi);
        QCOMPARE(int(run.Esegui(Parametri()).stato), int(EstrazioneTS::Esito::Eseguito));
        QVERIFY(altra.waitForFinished(-1));
        const QString uscita = QString::fromUtf8(altra.readAll());
        QCOMPARE(messaggi.testi.constLast(), QStringLiteral("Elaborazione terminata"));
        QVERIFY2(altra.exitCode() == 0 && uscita.endsWith(QStringLiteral("Elaborazione terminata\nesito %1\n")
                                                              .arg(int(EstrazioneTS::Esito::Eseguito))),
                 qPrintable(uscita));
        ConfrontaArchivio(QStringLiteral("atteso-fatture.txt"));
    }

    // While a run yields, a second press of "&Ok" starts nothing.
    void nessunaSecondaEsecuzione()
    {
        EstrazioneTS run(&avanz);
        QList<int> esiti;
        avanz.allaRiga = [&](long n) {
            if (n == 3) {
                const int dialoghi = int(Dialoghi().size());
                esiti << int(run.Esegui(Parametri()).stato);
                QCOMPARE(int(Dialoghi().size()), dialoghi);
            }
        };
        QCOMPARE(int(run.Esegui(Parametri()).stato), int(EstrazioneTS::Esito::Eseguito));
        QCOMPARE(esiti, QList<int>{int(EstrazioneTS::Esito::InCorso)});
        ConfrontaArchivio(QStringLiteral("atteso-fatture.txt"));
    }

    // What another window starts while the run yields (a save, a line
    // deleted, an export, a second run) would land inside the run's unit of
    // work: committed or lost with it, or read its rows half written. It is
    // refused with a message in words and changes nothing; the run, ended by
    // an error or not, leaves the store as it would alone.
    void altreFinestreDuranteLaCorsa_data()
    {
        QTest::addColumn<QString>("azione");
        QTest::addColumn<bool>("errore");
        for (const char *azione : {"salvataggio", "cancellazione", "esportazione", "estrazione"}) {
            QTest::newRow(azione) << QString::fromLatin1(azione) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, poi errore").arg(QLatin1String(azione))))
                << QString::fromLatin1(azione) << true;
        }
    }
    void altreFinestreDuranteLaCorsa()
    {
        QFETCH(QString, azione);
        QFETCH(bool, errore);
        const QString riservata = QStringLiteral("Un'elaborazione è in corso sul database: attendere che finisca prima di "
                                                 "salvare, cancellare o avviare un'altra elaborazione.");
        const QString prima = Archivio();
        const QString file = dir.filePath(QStringLiteral("Durante.xml"));
        QFile::remove(file);
        QStringList rifiuti;
        int cessioni = 0;
        avanz.eventi = [&] {
            if (++cessioni != 8)
                return;
            if (azione == QLatin1String("esportazione")) {
                ParametriExport p = SupportoExport::Parametri2024(file);
                p.cartellaLavoro = dir.path();
                MessaggiRegistrati messaggi;
                EsportazioneTS esportazione(messaggi);
                esportazione.Esegui(DbPrincipale(), gsConnDb, p);
                rifiuti << messaggi.testi();
                return;
            }
            if (azione == QLatin1String("estrazione")) {
                MessaggiEstrazioneRegistrati messaggi;
                EstrazioneTS seconda(nullptr, &messaggi);
                seconda.Esegui(Parametri());
                rifiuti << messaggi.testi.mid(1);
                return;
            }
            try {
                if (azione == QLatin1String("salvataggio")) {
                    UnitaDiLavoro unita(DbPrincipale(), gsConnDb);
                    DbPrincipale().Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET NumDoc = 77 WHERE Anno = 2023"));
                    unita.Conferma();
                } else {
                    DbPrincipale().Esegui(gsConnDb, QStringLiteral("DELETE FROM VitralDett WHERE Anno = 2023"));
                }
            } catch (const ErroreVb &e) {
                rifiuti << e.descrizione();
            }
        };
        if (errore)
            avanz.allaRiga = [](long n) {
                if (n == 10)
                    throw ErroreVb(13, QStringLiteral("Tipo non corrispondente"));
            };
        MessaggiEstrazioneRegistrati messaggi;
        EstrazioneTS run(&avanz, &messaggi);
        QCOMPARE(int(run.Esegui(Parametri()).stato), int(errore ? EstrazioneTS::Esito::Errore : EstrazioneTS::Esito::Eseguito));
        QCOMPARE(cessioni > 8, true);
        QCOMPARE(rifiuti.size(), 1);
        QVERIFY2(rifiuti.constFirst().contains(riservata), qPrintable(rifiuti.constFirst()));
        QVERIFY(!QFile::exists(file));
        if (errore)
            QCOMPARE(Archivio(), prima);
        else
            ConfrontaArchivio(QStringLiteral("atteso-fatture.txt"));
        QCOMPARE(DbPrincipale().LivelloTransazione(gsConnDb), 0);
    }

    // The stamp duty's line takes the type chosen for it; without a choice
    // the parameter's ("PR": the document's type, here the ticket's); a type
    // not to extract writes no line and marks the expenses discarded.
    void bolli_data()
    {
        QTest::addColumn<QString>("scelto");
        QTest::addColumn<QString>("parametro");
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("speseScartate");
        QTest::newRow("nessuna scelta") << "" << "PR" << "TK 1 2 -1" << "N";
        QTest::newRow("parametro vuoto") << "" << "" << "TK 1 2 -1" << "N";
        QTest::newRow("scelto") << "SP" << "PR" << "SP '' 2 -1" << "N";
        QTest::newRow("pronto soccorso") << "T1" << "PR" << "TK 1 2 -1" << "N";
        QTest::newRow("non estrarre") << "NE" << "PR" << "" << "S";
    }
    void bolli()
    {
        QFETCH(QString, scelto);
        QFETCH(QString, parametro);
        QFETCH(QString, riga);
        QFETCH(QString, speseScartate);
        ParametriEstrazione p = Parametri();
        if (!scelto.isEmpty())
            p.tipoSpesaBolli = scelto;
        p.tipoSpesaBolliPar = parametro;
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(p).stato), int(EstrazioneTS::Esito::Eseguito));
        // Invoice 2 is header 5 of 2024.
        // Type, flag, amount and expense row of its fourth line, if any.
        const QStringList campi = Archivio()
                                      .split(u'\n')
                                      .filter(QRegularExpression(QStringLiteral("^D 2024 5 4 ")))
                                      .value(0)
                                      .split(u' ', Qt::SkipEmptyParts);
        const QString trovata =
            campi.isEmpty() ? QString() : QStringList{campi[4], campi[5], campi[6], campi[10]}.join(u' ');
        QCOMPARE(trovata, riga);
        const QString testata = Archivio().split(u'\n').filter(QRegularExpression(QStringLiteral("^T 2024 5 "))).value(0);
        QCOMPARE(testata.section(u' ', -1), speseScartate);
    }

    // An invoice whose rows are all left out as not to extract is no health
    // document, as one without rows is none: its expenses and stamp duty are
    // left out with them (the header says so) rather than sent alone. One
    // row extracted keeps them.
    void fatturaTuttaScartata_data()
    {
        QTest::addColumn<QString>("esente");
        QTest::addColumn<bool>("spesa");
        QTest::addColumn<QString>("righe");
        QTest::addColumn<QString>("scartate");
        QTest::newRow("nulla da lasciare") << "" << false << "" << "S N";
        QTest::newRow("spesa") << "" << true << "" << "S S";
        QTest::newRow("bolli") << "NOEST" << false << "" << "S S";
        QTest::newRow("spesa e bolli") << "NOEST" << true << "" << "S S";
        QTest::newRow("una riga estratta") << "FARM" << true << "FC 100, AD 6.1, FC 2" << "S N";
    }
    void fatturaTuttaScartata()
    {
        QFETCH(QString, esente);
        QFETCH(bool, spesa);
        QFETCH(QString, righe);
        QFETCH(QString, scartate);
        // Invoice 12 holds one row not to extract; an exempt row of the
        // article given takes its total over the stamp duty's threshold.
        if (!esente.isEmpty())
            Esegui(QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta, ValUnitario,"
                                  " ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 12, 2, 'A', '%1', 'E10', 1,"
                                  " 100, 100, '4', '40', '4001');\n")
                       .arg(esente));
        if (spesa)
            Esegui(QStringLiteral("INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES"
                                  " (2024, 12, 1, 'TRA', '22', 5);\n"));
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri()).stato), int(EstrazioneTS::Esito::Eseguito));
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT VitralTest.RigheScartate, VitralTest.SpeseScartate,"
                                                 " VitralDett.TipoSpesa, VitralDett.Importo FROM VitralTest"
                                                 " LEFT JOIN VitralDett ON VitralDett.Anno = VitralTest.Anno"
                                                 " AND VitralDett.NumRif = VitralTest.NumRif"
                                                 " WHERE VitralTest.AnnoFat = 2024 AND VitralTest.NumRifFat = 12"
                                                 " ORDER BY VitralDett.RigDet"));
        QStringList trovate;
        QString flag;
        for (; !rs.FineDati(h); rs.MuoviSucc(h)) {
            flag = rs.LeggiTesto(h, QStringLiteral("RigheScartate")) + u' '
                   + rs.LeggiTesto(h, QStringLiteral("SpeseScartate"));
            if (!rs.CampoNullo(h, QStringLiteral("TipoSpesa")))
                trovate << rs.LeggiTesto(h, QStringLiteral("TipoSpesa")) + u' '
                               + Decimale::daVariant(rs.LeggiCampo(h, QStringLiteral("Importo"))).testo();
        }
        rs.Chiudi(h);
        QCOMPARE(trovate.join(QStringLiteral(", ")), righe);
        QCOMPARE(flag, scartate);
    }

    // The amounts of one invoice's lines as the rules make them: the row's
    // value, with its VAT added at the nearest cent when the prices are net
    // (halves away from zero, credit and debit alike), one line per row also
    // when the row is split into size levels; the header's total of the lines.
    void importiDelleRighe_data()
    {
        QTest::addColumn<QString>("taglie");
        QTest::addColumn<QString>("prezziIvati");
        QTest::addColumn<QString>("righe");
        QTest::addColumn<QString>("attese");
        QTest::addColumn<QString>("totRighe");
        const QString riga = QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta,"
                                            " ValUnitario, ValTotale, RigLiv, GruppoVen, MastroVen, ContoVen)"
                                            " VALUES (2024, 950, %1, 'A', 'FARM', '%2', 1, %3, %3, %4, '4', '40', '4001');\n");
        const QString livello = QStringLiteral("INSERT INTO FatLiv (Anno, NumRif, RigLiv, Progr, Livello1, Qta, ValUnitario,"
                                               " ValTotale) VALUES (2024, 950, %1, %2, '%3', 1, %4, %4);\n");
        const QString treTaglie = riga.arg(1).arg(QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("1"))
                                  + livello.arg(1).arg(1).arg(QStringLiteral("S"), QStringLiteral("10"))
                                  + livello.arg(1).arg(2).arg(QStringLiteral("M"), QStringLiteral("10"))
                                  + livello.arg(1).arg(3).arg(QStringLiteral("L"), QStringLiteral("10"))
                                  + riga.arg(2).arg(QStringLiteral("22"), QStringLiteral("5"), QStringLiteral("NULL"));
        QTest::newRow("taglie") << "S" << "N" << treTaglie << "FC 33, FC 6.1" << "39.1";
        QTest::newRow("taglie non gestite") << "" << "N" << treTaglie << "FC 33, FC 6.1" << "39.1";
        QTest::newRow("mezzo centesimo")
            << "" << "N"
            << riga.arg(1).arg(QStringLiteral("22"), QStringLiteral("10.005"), QStringLiteral("NULL"))
                   + riga.arg(2).arg(QStringLiteral("22"), QStringLiteral("-10.005"), QStringLiteral("NULL"))
                   + riga.arg(3).arg(QStringLiteral("10"), QStringLiteral("0.05"), QStringLiteral("NULL"))
            << "FC 12.21, FC -12.21, FC 0.06" << "0.06";
        // Expenses are net whatever the prices: a fixed one and one of 10 %
        // of the goods net of their VAT (12.20 holds 10.00).
        QTest::newRow("prezzi ivati e spese")
            << "" << "S"
            << riga.arg(1).arg(QStringLiteral("22"), QStringLiteral("12.2049"), QStringLiteral("NULL"))
                   + QStringLiteral("INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 950, 1,"
                                    " 'TRA', '22', 5.005);\n"
                                    "INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale) VALUES (2024, 950, 2,"
                                    " 'IMB', '22', 10);\n")
            << "FC 12.2049, AD 6.11, AA 1.22" << "19.5349";
        // A VAT code written in another letter case is the same code.
        QTest::newRow("codice iva in altro caso")
            << "" << "N"
            << QStringLiteral("INSERT INTO TabIva (Iva, DescrizioneBreve, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES"
                              " ('R22', 'Iva 22% ridotta', 22, '1', 'S', NULL);\n"
                              "INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta, ValUnitario, ValTotale,"
                              " GruppoVen, MastroVen, ContoVen) VALUES (2024, 950, 1, 'A', 'FARM', 'r22', 1, 10, 10, '4', '40', '4001');\n")
            << "FC 12.2" << "12.2";
        QTest::newRow("esente non arrotondato")
            << "" << "N" << riga.arg(1).arg(QStringLiteral("E10"), QStringLiteral("10.0049"), QStringLiteral("NULL"))
            << "FC 10.0049" << "10.0049";
    }
    void importiDelleRighe()
    {
        QFETCH(QString, taglie);
        QFETCH(QString, prezziIvati);
        QFETCH(QString, righe);
        QFETCH(QString, attese);
        QFETCH(QString, totRighe);
        menu.imposta(QStringLiteral("Mag.GesTaglie"), taglie);
        const auto ripristina = qScopeGuard([this] { menu.imposta(QStringLiteral("Mag.GesTaglie"), QString()); });
        Esegui(QStringLiteral("INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc,"
                              " DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PrezziIvati) VALUES (2024, 950,"
                              " '3', 'FV', 'C', 'P', 950, '2024-04-10', '2024-04-10', '1', '10', '0001', 'POS', 'EUR', '")
               + prezziIvati + QStringLiteral("');\n") + righe);
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(Parametri()).stato), int(EstrazioneTS::Esito::Eseguito));
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT VitralDett.TipoSpesa, VitralDett.Importo, VitralTest.TotRighe"
                                                 " FROM VitralTest INNER JOIN VitralDett ON VitralDett.Anno ="
                                                 " VitralTest.Anno AND VitralDett.NumRif = VitralTest.NumRif"
                                                 " WHERE VitralTest.AnnoFat = 2024 AND VitralTest.NumRifFat = 950"
                                                 " ORDER BY VitralDett.RigDet"));
        QStringList trovate;
        QString totale;
        for (; !rs.FineDati(h); rs.MuoviSucc(h)) {
            trovate << rs.LeggiTesto(h, QStringLiteral("TipoSpesa")) + u' '
                           + Decimale::daVariant(rs.LeggiCampo(h, QStringLiteral("Importo"))).testo();
            totale = Decimale::daVariant(rs.LeggiCampo(h, QStringLiteral("TotRighe"))).testo();
        }
        rs.Chiudi(h);
        QCOMPARE(trovate.join(QStringLiteral(", ")), attese);
        QCOMPARE(totale, totRighe);
    }

    // The main job: the year extracted from either source, on the fixture
    // firm and on the demo firm, then exported; the file validates against
    // the schema of the Sistema Tessera Sanitaria.
    void esportazione_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<bool>("raggruppa");
        QTest::addColumn<long long>("documenti");
        QTest::newRow("ditta, fatture") << false << false << false << 7LL;
        QTest::newRow("ditta, prima nota") << false << true << true << 3LL;
        QTest::newRow("demo, fatture") << true << false << true << 14LL;
        QTest::newRow("demo, prima nota") << true << true << false << 7LL;
    }
    void esportazione()
    {
        QFETCH(bool, demo);
        QFETCH(bool, primaNota);
        QFETCH(bool, raggruppa);
        QFETCH(long long, documenti);
        if (demo) {
            // The whole demo firm, its documents entered by hand included
            // (a receipt of theirs holds the empty payment date 01/01/100).
            Svuota();
            const QDir dati(cartellaSorgenti() + QStringLiteral("/tools/demo/dati"));
            for (const QString &f : dati.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
                EseguiFile(dati.filePath(f));
        }
        ParametriEstrazione parametri = Parametri(primaNota);
        parametri.tipoSpesaDef = QStringLiteral("AA");
        EstrazioneTS run(&avanz);
        QCOMPARE(int(run.Esegui(parametri).stato), int(EstrazioneTS::Esito::Eseguito));
        QCOMPARE(Dialoghi().constLast(), QStringLiteral("Elaborazione terminata"));
        // The operator decides the lines left undefined before the export.
        Esegui(QStringLiteral("UPDATE VitralDett SET TipoSpesa = 'AA' WHERE TipoSpesa = 'ND';\n"));
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest WHERE Anno = 2024 AND ManAut = 'A'"));
        QCOMPARE(rs.LeggiIntero(h, QStringLiteral("n")), documenti);
        rs.Chiudi(h);

        ParametriExport p = SupportoExport::Parametri2024(dir.filePath(QStringLiteral("Vitral2024.xml")));
        p.raggruppa = raggruppa;
        p.cartellaLavoro = dir.path();
        QFile::remove(p.nomeFile);
        MessaggiRegistrati messaggi;
        EsportazioneTS esportazione(messaggi);
        QCOMPARE(int(esportazione.Esegui(DbPrincipale(), gsConnDb, p).stato), int(EsportazioneTS::Esito::Scritto));
        QString errori;
        if (!SupportoExport::ValidaXml(p.nomeFile, &errori)) {
            // Left beside the test for a look.
            const QString copia = QDir::current().filePath(QStringLiteral("attuale-%1.xml")
                                                               .arg(QString::fromLatin1(QTest::currentDataTag())));
            QFile::remove(copia);
            QFile::copy(p.nomeFile, copia);
            QFAIL(qPrintable(errori));
        }
    }
};

QTEST_MAIN(TstEstrazione)
#include "tst_estrazione.moc"
