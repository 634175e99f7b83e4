// Benchmark of the extraction as the window runs it ("&Ok" of frmTSEstr,
// with its progress and its yield): a year of invoices of 5 rows each, a
// quarter of them with an expense and over a third above the stamp-duty
// threshold, on top of the fixture firm's reference data and earlier store.
// 20,000 invoices on SQLite; with the argument "pg", 100,000 on the
// PostgreSQL test server (VITRAL_BENCH_FATTURE to change either). VITRAL_BENCH_TIENI
// keeps the folder with the firm's database.
//
// Floor: one INSERT ... SELECT per store table, in one transaction, writing
// as many headers and lines (expense and stamp-duty lines included) as the
// run wrote; the counts must match. On SQLite the statements run in the
// process through SQLite's own API on a connection set up as the program's,
// and the ratio compares the processor time of the process (user and
// system, every thread), the wall-clock time printed beside it; on the
// server they run through psql and the ratio compares wall-clock time. The
// floor and the run go in turn in child processes of their own, each on a
// copy of the firm's database made before its time starts (a file, or a
// schema on the server) and removed once its counts are taken. A run that
// fails, reports errors or writes other than the expected documents fails
// the benchmark. Nothing is asserted on time.
#include "ContaRighe.h"
#include "ErroreVb.h"
#include "EstrazioneTS.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "MisureBench.h"
#include "RegistroDialoghi.h"
#include "SupportoEstrazione.h"
#include "SupportoExport.h"
#include "SupportoPg.h"
#include "frmTSEstr.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Numbers after the fixture's own.
constexpr long kPrimaFattura = 1000;
// The floor writes into a year of its own, clear of the store's documents.
constexpr int kAnnoPavimento = 2099;

struct Contesto
{
    bool pg = false;
    QString nomeDb; // the firm's database
    QString schema; // its schema on the server
    QString cartella;
    long fatture = 0;

    QStringList argomenti(const QString &misura) const
    {
        return {misura,   pg ? QStringLiteral("pg") : QStringLiteral("sqlite"),
                nomeDb,   schema.isEmpty() ? QStringLiteral("-") : schema,
                cartella, QString::number(fatture)};
    }
    static Contesto da(const QStringList &a)
    {
        return {a.value(1) == QLatin1String("pg"), a.value(2),
                a.value(3) == QLatin1String("-") ? QString() : a.value(3), a.value(4), a.value(5).toLong()};
    }
};

// The copy of the firm's database a measure works on, made when it is
// built and removed when it goes.
class CopiaDitta
{
public:
    CopiaDitta(const Contesto &c, const QString &misura) : m_pg(c.pg)
    {
        if (m_pg) {
            m_nomeDb = SupportoPg::nuovoSchema(&m_errore, &m_schema);
            if (!m_nomeDb.isEmpty())
                MisureBench::Psql(m_schema, copiaSchema(c.schema, m_schema), &m_errore);
        } else {
            m_nomeDb = QDir(c.cartella).filePath(misura + QStringLiteral("-%1.db").arg(MisureBench::NumeroMisura()));
            if (!QFile::copy(c.nomeDb, m_nomeDb))
                m_errore = QStringLiteral("copia di %1 non riuscita").arg(c.nomeDb);
        }
        if (!m_errore.isEmpty())
            throw ErroreVb(5, QStringLiteral("copia della ditta: ") + m_errore);
    }
    ~CopiaDitta()
    {
        if (m_pg)
            SupportoPg::eliminaSchema(m_schema);
        else
            QFile::remove(m_nomeDb);
    }
    // The name the program opens.
    const QString &NomeDb() const { return m_nomeDb; }
    const QString &Schema() const { return m_schema; }

private:
    // Every table of `da` again in `a`, with its indexes and statistics.
    static QString copiaSchema(const QString &da, const QString &a)
    {
        return QStringLiteral(
                   "DO $$ DECLARE t record; BEGIN"
                   " FOR t IN SELECT table_name FROM information_schema.tables"
                   " WHERE table_schema = '%1' AND table_type = 'BASE TABLE' LOOP"
                   " EXECUTE format('CREATE TABLE %2.%I (LIKE %1.%I INCLUDING ALL)', t.table_name, t.table_name);"
                   " EXECUTE format('INSERT INTO %2.%I SELECT * FROM %1.%I', t.table_name, t.table_name);"
                   " EXECUTE format('ANALYZE %2.%I', t.table_name);"
                   " END LOOP; END $$")
            .arg(da, a);
    }

    bool m_pg;
    QString m_nomeDb;
    QString m_schema;
    QString m_errore;
};

// The fixture firm without its invoices, then the year's: rows of a drug, a
// medical device, an article without a type and two exempt services (over
// the stamp-duty threshold when the invoice's number modulo 40 is 25 or
// more, and only those invoices ask for the stamp), a transport expense on
// every fourth invoice.
void CreaDitta(const Contesto &c)
{
    using namespace SupportoEstrazione;
    Prepara(c.nomeDb);
    EseguiFile(fileDitta());
    for (const char *t : {"FatSpese", "FatDett", "FatTest"})
        Esegui(QStringLiteral("DELETE FROM ") + QLatin1String(t));

    const QString numeri =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) ")
            .arg(kPrimaFattura)
            .arg(kPrimaFattura + c.fatture - 1);
    const QString data = c.pg ? QStringLiteral("CAST(DATE '2024-01-01' + i % 366 AS DATE)")
                              : QStringLiteral("date('2024-01-01', '+' || (i % 366) || ' days')");
    Esegui(numeri
           + QStringLiteral("INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc,"
                            " DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, Bolli)"
                            " SELECT 2024, i, '3', 'FV', 'C', 'B', i, %1, %1, '1', '10',"
                            " CASE WHEN i % 2 = 1 THEN '0001' ELSE '0002' END,"
                            " CASE WHEN i % 3 = 0 THEN 'CO' ELSE 'POS' END, 'EUR',"
                            " CASE WHEN i % 40 >= 25 THEN 'S' ELSE 'N' END FROM n")
                 .arg(data));
    const QString valore = QStringLiteral("ROUND(k * 3.1 + i % 40, 2)");
    Esegui(numeri
           + QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta,"
                            " ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen)"
                            " SELECT 2024, i, k, 'A',"
                            " CASE k WHEN 1 THEN 'FARM' WHEN 2 THEN 'DISP' WHEN 3 THEN 'SENZA' WHEN 4 THEN 'TICK'"
                            " ELSE 'PRIMO' END,"
                            " 'Riga', CASE k WHEN 1 THEN '10' WHEN 2 THEN '22' WHEN 3 THEN '22' ELSE 'E10' END,"
                            " 1, %1, %1, '4', '40', '4001'"
                            " FROM n CROSS JOIN (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3"
                            " UNION ALL SELECT 4 UNION ALL SELECT 5) righe")
                 .arg(valore));
    Esegui(numeri
           + QStringLiteral("INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo)"
                            " SELECT 2024, i, 1, 'TRA', '22', 5 FROM n WHERE i % 4 = 0"));
}

// The program as the menu starts it, with the personal parameters of a firm
// that extracts, and the window loaded with the year typed in.
class Programma
{
public:
    Programma(const Contesto &c, const QString &nomeDb)
    {
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
        m_menu.impostaParPers(QStringLiteral("Vitral"), QStringLiteral("TipoSpesaDef"), QStringLiteral("ND"));
        m_menu.impostaParPers(QStringLiteral("Vitral"), QStringLiteral("TipoSpesaMan"), QStringLiteral("SP"));
        goMenuClient = &m_menu;
        gsFileIni = QDir(c.cartella).filePath(QStringLiteral("nordawin.ini"));
        gtDataLavoro = QDate(2025, 1, 15);
        gsCodEuro = QStringLiteral("EUR");
        gsConnDb = DbPrincipale().ApriConnessione(nomeDb);
        // No common menu database: the combos get the built-in list.
        gsConnDbMenu = gsConnDb;
    }
    ~Programma()
    {
        goMenuClient = nullptr;
        RegistraModuloProgramma(nullptr);
    }

    // Deleted by its own closing.
    frmTSEstr *Finestra()
    {
        auto *w = new frmTSEstr(&msg);
        w->Form_Load();
        if (w->property("oiLoadOk").toInt() != 1)
            throw ErroreVb(5, QStringLiteral("la finestra dell'estrazione non si è caricata"));
        w->show();
        const auto box = [w](int i) { return w->findChild<QLineEdit *>(QStringLiteral("txt_%1").arg(i)); };
        box(10)->setText(QStringLiteral("2024"));
        box(20)->setText(QStringLiteral("01/01/2024"));
        box(30)->setText(QStringLiteral("31/12/2024"));
        return w;
    }

    MessaggiEstrazioneRegistrati msg;

private:
    MenuFinto m_menu;
    MisureBench::ModuloSenzaMenu m_modulo;
};

long Conta(const QString &dove)
{
    return ContaRighe(DbPrincipale(), gsConnDb,
                      QStringLiteral("SELECT COUNT(*) AS n FROM VitralDett INNER JOIN VitralTest"
                                     " ON VitralTest.Anno = VitralDett.Anno AND VitralTest.NumRif = VitralDett.NumRif"
                                     " WHERE VitralTest.Anno = 2024 AND UPPER(VitralTest.ManAut) = 'A'")
                          + dove);
}

// The run, as "&Ok" starts it, and what it wrote.
int MisuraEstrazione(const Contesto &c)
{
    const CopiaDitta copia(c, QStringLiteral("estrazione"));
    Programma programma(c, copia.NomeDb());
    QPointer<frmTSEstr> w = programma.Finestra();
    const MisureBench::Cronometro t;
    w->ComOk_Click();
    QHash<QString, double> valori = t.Valori();
    // Closed by the run, deleted only when events next run.
    const double totali = w ? double(w->Estrazione().NsecTotali()) / 1e9 : -1;
    const QStringList &testi = programma.msg.testi;
    const bool errori = std::any_of(testi.cbegin(), testi.cend(), [](const QString &t) {
        return t.startsWith(QLatin1String("Errore")) || t.startsWith(QLatin1String("Errori"));
    });
    if (errori || testi.isEmpty() || testi.constLast() != QLatin1String("Elaborazione terminata")) {
        std::fprintf(stderr, "estrazione: messaggi inattesi: %s\n", qPrintable(testi.join(QStringLiteral(" | "))));
        return 1;
    }
    // Without fresh statistics the server would join the counts below row by
    // row.
    if (c.pg)
        DbPrincipale().Esegui(gsConnDb, QStringLiteral("ANALYZE VitralTest, VitralDett"));
    const long testate = ContaRighe(DbPrincipale(), gsConnDb,
                                    QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest"
                                                   " WHERE Anno = 2024 AND UPPER(ManAut) = 'A'"));
    // Expense lines carry their row's number, the stamp duty's -1.
    const long spese = Conta(QStringLiteral(" AND VitralDett.RigDetSpesa > 0"));
    const long bolli = Conta(QStringLiteral(" AND VitralDett.RigDetSpesa = -1"));
    const long righe = Conta({});
    DbPrincipale().ChiudiConnessione(gsConnDb);
    valori.insert({{QStringLiteral("totali"), totali},
                   {QStringLiteral("testate"), double(testate)},
                   {QStringLiteral("righe"), double(righe)},
                   {QStringLiteral("spese"), double(spese)},
                   {QStringLiteral("bolli"), double(bolli)}});
    MisureBench::Riporta(valori);
    return 0;
}

// The headers of the invoices the run extracts (the source query's
// conditions on the header), then the lines of their rows, of the expenses
// the run extracts and of the stamp duty of the invoices that ask for it,
// read through the headers just written. Only the rows are the run's:
// amounts and totals are not worked out.
int MisuraPavimento(const Contesto &c)
{
    const CopiaDitta copia(c, QStringLiteral("pavimento"));
    const QString anno = QString::number(kAnnoPavimento);
    const QString testate = QStringLiteral(
        "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, ManAut, PreDoc, NumDoc, DataDoc,"
        " PagAnt, FlagOper, Scartare, AnnoFat, NumRifFat, TotDoc, pagamentoTracciato, tipoDocumento, TotRighe,"
        " RigheNonDef, RigheScartate, SpeseScartate)"
        " SELECT %1, FatTest.NumRif, FatTest.GruppoCli, FatTest.MastroCli, FatTest.ContoCli, FatTest.Tipo, 'A',"
        " FatTest.PreDoc, FatTest.NumDoc, FatTest.DataDoc, 'N', 'I', 'N', FatTest.Anno, FatTest.NumRif, 0,"
        " COALESCE(Pagamenti.Tracciabile, 'N'), 'F', 0, 0, 'N', 'N'"
        " FROM FatTest LEFT JOIN PianoConti ON FatTest.ContoCli = PianoConti.Conto"
        " AND FatTest.MastroCli = PianoConti.Mastro AND FatTest.GruppoCli = PianoConti.Gruppo"
        " LEFT JOIN Pagamenti ON FatTest.Pagamento = Pagamenti.Pagamento"
        " WHERE FatTest.DataDoc >= ? AND FatTest.DataDoc < ? AND FatTest.Stato IS NOT NULL"
        " AND UPPER(PianoConti.StatoGiurid) = 'F' AND PianoConti.PartIva IS NULL"
        " AND UPPER(PianoConti.TSIncluso) <> 'N'")
        .arg(anno);
    const QString righe = QStringLiteral(
        "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, AnnoFat, NumRifFat,"
        " RigDetFat, RigDetSpesa, Aliquota, Natura)"
        " SELECT %1, VitralTest.NumRif, FatDett.RigDet, COALESCE(Articoli.TSTipoSpesa, 'ND'), '', FatDett.ValTotale,"
        " FatDett.Anno, FatDett.NumRif, FatDett.RigDet, NULL, TabIva.Aliquota, TabIva.FENatura"
        " FROM VitralTest INNER JOIN FatDett ON FatDett.Anno = VitralTest.AnnoFat"
        " AND FatDett.NumRif = VitralTest.NumRifFat"
        " LEFT JOIN Articoli ON FatDett.Articolo = Articoli.Articolo LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva"
        " WHERE VitralTest.Anno = %1 AND UPPER(FatDett.TipoRiga) IN ('A', 'M')"
        " UNION ALL"
        " SELECT %1, VitralTest.NumRif, 100 + FatSpese.Riga, COALESCE(Spese.TSTipoSpesa, 'AA'), '', FatSpese.Importo,"
        " FatSpese.Anno, FatSpese.NumRif, NULL, FatSpese.Riga, TabIva.Aliquota, TabIva.FENatura"
        " FROM VitralTest INNER JOIN FatSpese ON FatSpese.Anno = VitralTest.AnnoFat"
        " AND FatSpese.NumRif = VitralTest.NumRifFat"
        " LEFT JOIN Spese ON FatSpese.Spesa = Spese.Spesa LEFT JOIN TabIva ON FatSpese.Iva = TabIva.Iva"
        " WHERE VitralTest.Anno = %1 AND UPPER(Spese.TipoAddebito) <> 'T'"
        " UNION ALL"
        " SELECT %1, VitralTest.NumRif, 200, 'FC', '', TaBolli.BolloEsente, VitralTest.AnnoFat, VitralTest.NumRifFat,"
        " NULL, -1, TabIva.Aliquota, TabIva.FENatura"
        " FROM VitralTest INNER JOIN FatTest ON FatTest.Anno = VitralTest.AnnoFat"
        " AND FatTest.NumRif = VitralTest.NumRifFat"
        " CROSS JOIN TaBolli LEFT JOIN TabIva ON TaBolli.CodEseBollo = TabIva.Iva"
        " WHERE VitralTest.Anno = %1 AND UPPER(FatTest.Bolli) = 'S'")
        .arg(anno);

    const QList<IstruzioneSql> istruzioni{{testate, {QDate(2024, 1, 1), QDate(2025, 1, 1)}}, {righe, {}}};
    QString errore;
    QList<long> scritte;
    const MisureBench::Cronometro t;
    if (c.pg) {
        const bool riuscito = MisureBench::Psql(copia.Schema(),
                                                QStringLiteral("BEGIN; ") + MisureBench::ConValori(istruzioni[0])
                                                    + QStringLiteral("; ") + istruzioni[1].sql
                                                    + QStringLiteral("; COMMIT"),
                                                &errore);
        if (riuscito) {
            GestoreDb &db = DbPrincipale();
            gsConnDb = db.ApriConnessione(copia.NomeDb());
            for (const char *tabella : {"VitralTest", "VitralDett"})
                scritte << ContaRighe(db, gsConnDb,
                                      QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE Anno = %2")
                                          .arg(QLatin1String(tabella), anno));
            db.ChiudiConnessione(gsConnDb);
        }
    } else if (const auto toccate = MisureBench::EseguiSqlite(copia.NomeDb(), istruzioni, &errore)) {
        scritte = *toccate;
    }
    QHash<QString, double> valori = t.Valori();
    if (scritte.size() != 2) {
        std::fprintf(stderr, "pavimento: %s\n", qPrintable(errore));
        return 1;
    }
    valori.insert({{QStringLiteral("testate"), double(scritte[0])}, {QStringLiteral("righe"), double(scritte[1])}});
    MisureBench::Riporta(valori);
    return 0;
}

int Misura(const QStringList &argomenti)
{
    const Contesto c = Contesto::da(argomenti);
    try {
        if (argomenti.value(0) == QLatin1String("estrazione"))
            return MisuraEstrazione(c);
        if (argomenti.value(0) == QLatin1String("pavimento"))
            return MisuraPavimento(c);
        std::fprintf(stderr, "misura sconosciuta: %s\n", qPrintable(argomenti.value(0)));
        return 2;
    } catch (const ErroreVb &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(argomenti.value(0)), e.what());
        return 1;
    }
}

// What the run must have written for its figures to count; empty when it did.
QString Controlla(const Contesto &c, const QHash<QString, double> &run, const QHash<QString, double> &pavimento)
{
    const auto n = [](const QHash<QString, double> &v, const char *chiave) {
        return long(v.value(QLatin1String(chiave)));
    };
    if (n(run, "testate") != c.fatture)
        return QStringLiteral("testate scritte %1 invece di %2").arg(n(run, "testate")).arg(c.fatture);
    if (n(run, "spese") == 0 || n(run, "bolli") == 0)
        return QStringLiteral("nessuna riga di spese (%1) o di bolli (%2)").arg(n(run, "spese")).arg(n(run, "bolli"));
    if (n(pavimento, "testate") != n(run, "testate") || n(pavimento, "righe") != n(run, "righe"))
        return QStringLiteral("il pavimento ha scritto %1 testate e %2 righe, l'estrazione %3 e %4")
            .arg(n(pavimento, "testate"))
            .arg(n(pavimento, "righe"))
            .arg(n(run, "testate"))
            .arg(n(run, "righe"));
    return {};
}

int Principale(bool pg)
{
    QTemporaryDir dir;
    MisureBench::TieniSeChiesto(dir);
    Contesto c;
    c.pg = pg;
    c.cartella = dir.path();
    c.fatture = MisureBench::DaAmbiente("VITRAL_BENCH_FATTURE", pg ? 100000 : 20000);
    if (pg) {
        QString errore;
        c.nomeDb = SupportoPg::nuovoSchema(&errore, &c.schema);
        if (c.nomeDb.isEmpty()) {
            std::fprintf(stderr, "nessun server PostgreSQL raggiungibile: %s\n", qPrintable(errore));
            return SupportoPg::richiesto() ? 1 : 77;
        }
    } else {
        c.nomeDb = SupportoExport::NuovoSqlite(dir.path());
    }
    const QString nome =
        QStringLiteral("estrazione, ") + (pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));

    int esito = 0;
    try {
        QElapsedTimer t;
        t.start();
        CreaDitta(c);
        DbPrincipale().ChiudiConnessione(gsConnDb);
        std::fprintf(stderr, "%ld fatture di 5 righe create in %.1f s\n", c.fatture, double(t.elapsed()) / 1000);
    } catch (const ErroreVb &e) {
        std::fprintf(stderr, "ditta non creata: %s\n", e.what());
        esito = 1;
    }
    if (esito == 0) {
        QString motivo;
        const auto misure = MisureBench::EseguiCoppie(
            c.argomenti(QStringLiteral("estrazione")), c.argomenti(QStringLiteral("pavimento")), true, &motivo,
            [&c](const MisureBench::Coppia &m) { return Controlla(c, m.run, m.pavimento); });
        if (!misure) {
            MisureBench::StampaFallita(nome, motivo);
            esito = 1;
        } else {
            double totali = 0, secondi = 0;
            for (const MisureBench::Coppia &m : *misure) {
                totali += m.run.value(QStringLiteral("totali"));
                secondi += m.run.value(QStringLiteral("secondi"));
            }
            MisureBench::Stampa({nome, c.fatture, *misure,
                                 QStringLiteral("%1 righe, motore dei totali %2%")
                                     .arg(long(misure->constFirst().run.value(QStringLiteral("righe"))))
                                     .arg(100 * totali / secondi, 0, 'f', 0),
                                 pg ? QStringLiteral("secondi") : QStringLiteral("cpu")});
        }
    }
    if (pg)
        SupportoPg::eliminaSchema(c.schema);
    return esito;
}

} // namespace

int main(int argc, char **argv)
{
    MisureBench::PiattaformaSenzaSchermo();
    QApplication app(argc, argv);
    const QStringList argomenti = app.arguments().mid(1);
    if (argomenti.value(0) == MisureBench::Figlio)
        return Misura(argomenti.mid(1));
    return Principale(argomenti.contains(QStringLiteral("pg")));
}
