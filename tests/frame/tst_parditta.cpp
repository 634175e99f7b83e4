// Company parameters: currency decimals and mask from Monete, colours,
// maximised windows by terminal, personal switches, the date format.
#include "AperturaDb.h"
#include "ColoriVb.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "NordaUtilPrg.h"
#include "ParDitta.h"
#include "RegistroDialoghi.h"
#include "SupportoPg.h"
#include "TipiColonna.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

class TstParDitta : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString schema;
    MenuFinto *menu = nullptr;

private slots:
    void initTestCase()
    {
        VITRAL_DB_PROVA(gsNomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        const QString conn = DbPrincipale().ApriConnessione(gsNomeDb);
        GestoreDb &db = DbPrincipale();
        db.Esegui(conn, QStringLiteral("CREATE TABLE Monete (Moneta VARCHAR(10) PRIMARY KEY, NumDec INTEGER, "
                                       "NumDecGest INTEGER, Operatore VARCHAR(1), Cee VARCHAR(1))"));
        db.Esegui(conn, QStringLiteral("INSERT INTO Monete VALUES ('Euro', 2, 4, '*', 'S')"));
        db.Esegui(conn, QStringLiteral("INSERT INTO Monete VALUES ('L.', 0, 1, '/', 'N')"));
        db.Esegui(conn, QStringLiteral("INSERT INTO Monete VALUES ('Senza', NULL, 2, '/', 'N')"));
        // Codes that differ only in letter case, the last in the key's order
        // written first.
        db.Esegui(conn, QStringLiteral("INSERT INTO Monete VALUES ('lit', 5, 5, '/', 'N')"));
        db.Esegui(conn, QStringLiteral("INSERT INTO Monete VALUES ('Lit', 1, 1, '/', 'N')"));
        db.Esegui(conn, QStringLiteral("INSERT INTO Monete VALUES ('LIT', 0, 0, '/', 'N')"));
        // What only SQLite keeps in an integer column: a blank text.
        db.Esegui(conn, VITRAL_PG ? QStringLiteral("INSERT INTO Monete VALUES ('Bianca', NULL, 2, '/', 'N')")
                                  : QStringLiteral("INSERT INTO Monete VALUES ('Bianca', '  ', 2, '/', 'N')"));
        db.ChiudiConnessione(conn);
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
        QFile ini(gsFileIni);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Configurazioni]\r\nFormatData=dd/mm/yy\r\n");
    }
    void cleanupTestCase()
    {
        DbPrincipale().ChiudiConnessione(gsConnDb);
        SupportoPg::eliminaSchema(schema);
    }
    void init()
    {
        delete goDb;
        goDb = nullptr;
        gsConnDb = DbPrincipale().ApriConnessione(gsNomeDb);
        menu = new MenuFinto(this);
        goMenuClient = menu;
        RegistroDialoghi::istanza().attiva();
    }

    void moneta_data()
    {
        QTest::addColumn<QString>("monetaDitta");
        QTest::addColumn<QString>("codLira");
        QTest::addColumn<int>("decimali");
        QTest::addColumn<QString>("maschera");
        QTest::newRow("moneta vuota: Euro") << "" << "L." << 2 << "#,##0.00";
        QTest::newRow("la lira, maiuscole diverse") << "l." << "L." << 0 << "#,##0";
        QTest::newRow("codice lira predefinito") << "Euro" << "" << 2 << "#,##0.00";
    }
    void moneta()
    {
        QFETCH(QString, monetaDitta);
        QFETCH(QString, codLira);
        QFETCH(int, decimali);
        QFETCH(QString, maschera);
        menu->imposta(QStringLiteral("Ditta.Moneta"), monetaDitta);
        menu->imposta(QStringLiteral("Ditta.CodLira"), codLira);
        CaricaParDitta(false);
        QCOMPARE(gsCodLira, QStringLiteral("L."));
        QCOMPARE(gsCodEuro, QStringLiteral("Euro"));
        QCOMPARE(giNumDecMoneta, decimali);
        QCOMPARE(gsFormatoImporto, maschera);
    }

    void decimaliMoneta()
    {
        const DecMoneta e = LeggiDecMoneta(QStringLiteral("EURO"));
        QCOMPARE(e.NumDec, 2);
        QCOMPARE(e.NumDecGest, 4);
        QCOMPARE(e.Operatore, QStringLiteral("*"));
        QCOMPARE(e.Cee, QStringLiteral("S"));
        const DecMoneta m = LeggiDecMoneta(QStringLiteral("Dollaro' OR 1=1 --"));
        QCOMPARE(m.NumDec, 2);
        QCOMPARE(m.NumDecGest, 2);
        QCOMPARE(m.Operatore, QStringLiteral("/"));
        QCOMPARE(m.Cee, QStringLiteral("N"));
    }

    // A firm's database made on a server by other software, with other types
    // of column in Monete (codes padded with blanks, decimals kept with
    // decimals of their own): the same currency, decimals and mask.
    void decimaliSuTipiAltrui_data()
    {
        QTest::addColumn<QStringList>("tipi");
        QTest::addColumn<int>("finoA");
        QTest::addColumn<QString>("nuovo");
        QTest::newRow("testi a lunghezza fissa") << QStringList{"varchar"} << 100000 << "CHAR(%1)";
        QTest::newRow("numeri con decimali") << QStringList{"int4"} << 0 << "NUMERIC(10,2)";
        QTest::newRow("numeri bigint") << QStringList{"int4"} << 0 << "BIGINT";
        QTest::newRow("numeri double precision") << QStringList{"int4"} << 0 << "DOUBLE PRECISION";
    }
    void decimaliSuTipiAltrui()
    {
        if (!VITRAL_PG)
            QSKIP("i tipi di colonna riguardano un server");
        QFETCH(QStringList, tipi);
        QFETCH(int, finoA);
        QFETCH(QString, nuovo);
        const TipiColonneCambiati cambiati(DbPrincipale(), gsConnDb, tipi, finoA, nuovo, {QStringLiteral("Monete")});
        QVERIFY(cambiati.numero() > 0);
        const DecMoneta e = LeggiDecMoneta(QStringLiteral("EURO"));
        QCOMPARE(e.NumDec, 2);
        QCOMPARE(e.NumDecGest, 4);
        QCOMPARE(e.Operatore, QStringLiteral("*"));
        QCOMPARE(e.Cee, QStringLiteral("S"));
        QCOMPARE(LeggiDecMoneta(QStringLiteral("Lit")).NumDec, 1);
        menu->imposta(QStringLiteral("Ditta.Moneta"), QStringLiteral("l."));
        menu->imposta(QStringLiteral("Ditta.CodLira"), QStringLiteral("L."));
        CaricaParDitta(false);
        QCOMPARE(gsCodLira, QStringLiteral("L."));
        QCOMPARE(giNumDecMoneta, 0);
        QCOMPARE(gsFormatoImporto, QStringLiteral("#,##0"));
    }

    // The currency as written, else the first in the key's order of those
    // that differ only in letter case.
    void decimaliCodiciSimili_data()
    {
        QTest::addColumn<QString>("moneta");
        QTest::addColumn<int>("decimali");
        QTest::newRow("Lit") << "Lit" << 1;
        QTest::newRow("LIT") << "LIT" << 0;
        QTest::newRow("lit") << "lit" << 5;
        QTest::newRow("lIT, nessuna uguale") << "lIT" << 0;
    }
    void decimaliCodiciSimili()
    {
        QFETCH(QString, moneta);
        QFETCH(int, decimali);
        QCOMPARE(LeggiDecMoneta(moneta).NumDec, long(decimali));
        menu->imposta(QStringLiteral("Ditta.Moneta"), QString());
        menu->imposta(QStringLiteral("Ditta.CodEuro"), moneta);
        CaricaParDitta(false);
        menu->imposta(QStringLiteral("Ditta.CodEuro"), QString());
        QCOMPARE(giNumDecMoneta, decimali);
    }

    // A firm's currency whose decimals are empty stops the start, saying
    // so, rather than showing and saving every amount in whole units.
    void decimaliMonetaVuoti_data()
    {
        QTest::addColumn<QString>("moneta");
        QTest::newRow("Null") << "senza";
        QTest::newRow("testo bianco") << "bianca";
    }
    void decimaliMonetaVuoti()
    {
        QFETCH(QString, moneta);
        menu->imposta(QStringLiteral("Ditta.Moneta"), QString());
        menu->imposta(QStringLiteral("Ditta.CodEuro"), moneta);
        std::optional<ErroreVb> errore;
        try {
            CaricaParDitta(false);
        } catch (const ErroreVb &e) {
            errore = e;
        }
        menu->imposta(QStringLiteral("Ditta.CodEuro"), QString());
        QVERIFY(errore);
        QCOMPARE(errore->numero(), 94L);
        QCOMPARE(errore->descrizione(),
                 QStringLiteral("Uso non valido di Null: decimali della moneta '%1' non indicati in Monete").arg(moneta));
    }

    // Whole items of the list, ignoring case: "XT1" is not "T1".
    void massimizzato_data()
    {
        QTest::addColumn<QString>("elenco");
        QTest::addColumn<QString>("terminale");
        QTest::addColumn<QString>("stato");
        QTest::newRow("presente") << "T2,T1" << "T1" << "2";
        QTest::newRow("maiuscole e spazi") << " t2 , t1 " << "T1" << "2";
        QTest::newRow("nome che ne contiene un altro") << "XT1," << "T1" << "";
        QTest::newRow("tutti") << "tutti" << "T1" << "2";
        QTest::newRow("TUTTI,") << "TUTTI," << "T9" << "2";
        QTest::newRow("vuoto") << "" << "T1" << "";
    }
    void massimizzato()
    {
        QFETCH(QString, elenco);
        QFETCH(QString, terminale);
        QFETCH(QString, stato);
        QCOMPARE(StatoFinestraMassimizzato(elenco, terminale), stato);
        menu->impostaParPers(QStringLiteral("Tutti"), QStringLiteral("Massimizzato"), elenco);
        menu->terminale = terminale;
        CaricaParDitta(false);
        QCOMPARE(gsStatoFinestra, stato);
    }

    void colori_data()
    {
        QTest::addColumn<QString>("variabile");
        QTest::addColumn<long>("gotFocus");
        QTest::newRow("vuota: predefinito") << "" << 0xFFFF80L;
        QTest::newRow("zero e' un colore") << "0" << 0L;
        QTest::newRow("decimale") << "16777088" << 16777088L;
        QTest::newRow("esadecimale") << "&H80000005" << long(0x80000005L);
    }
    void colori()
    {
        QFETCH(QString, variabile);
        QFETCH(long, gotFocus);
        menu->imposta(QStringLiteral("ColBackGotFocus"), variabile);
        CaricaParDitta(false);
        QCOMPARE(glColBackGotFocus, gotFocus);
        QCOMPARE(glColBackLostFocus, ColoriVb::SfondoFinestra);
        QCOMPARE(glColoreErrore, 255L);
        QCOMPARE(glColBackForm, 0L);
    }

    void personaliEResto()
    {
        menu->imposta(QStringLiteral("DescAzie"), QStringLiteral("Farmacia Demo"));
        menu->impostaParPers(QStringLiteral("Tutti"), QStringLiteral("DecodHelpPersKey"), QStringLiteral("s"));
        menu->impostaParPers(QStringLiteral("Tutti"), QStringLiteral("TastierinoVirgola"), QStringLiteral("S"));
        menu->dataLavoro = QDate(2023, 12, 31);
        gbChiusuraInCorso = true;
        CaricaParDitta(false);
        QCOMPARE(gtDataLavoro, QDate(2023, 12, 31));
        QCOMPARE(gsDescAzie, QStringLiteral("Farmacia Demo"));
        QCOMPARE(gsArrotIvaEuro, QStringLiteral("A"));
        QCOMPARE(gsDecodHelpAbil, QStringLiteral("N"));
        QVERIFY(gbDecodHelpPersKey);
        QCOMPARE(gsTastierinoVirgola, QStringLiteral("S"));
        QCOMPARE(gsFormatData, QStringLiteral("dd/mm/yy"));
        QVERIFY(DbPrincipale().ConnessioneAperta(goDbDitta));
        QVERIFY(DatiComuniPrg().Pronto());
        QCOMPARE(DatiComuniPrg().ogMenuClient(), menu);
        QVERIFY(!gbChiusuraInCorso);
    }
};

QTEST_MAIN(TstParDitta)
#include "tst_parditta.moc"
