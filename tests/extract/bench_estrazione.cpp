// Benchmark: the extraction of a year of 20,000 invoices of 5 rows each from
// SQLite. Prints invoices per second, the share of the time spent in the
// totals engine, the ratio to copying the same rows with one
// INSERT ... SELECT, and what the database layer alone needs to read the
// source and write as many lines. Not a test: it asserts nothing about time.
#include "EstrazioneTS.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"
#include "SqlEstrazione.h"
#include "SupportoEstrazione.h"
#include "SupportoExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int kFatture = 20000;
constexpr int kPrima = 1000; // numbers after the fixture's invoices

void generaFatture()
{
    GestoreDb &db = DbPrincipale();
    db.IniziaTransazione(gsConnDb);
    const QStringList articoli{QStringLiteral("FARM"), QStringLiteral("DISP"), QStringLiteral("SENZA"),
                               QStringLiteral("TICK"), QStringLiteral("PRIMO")};
    const QStringList iva{QStringLiteral("10"), QStringLiteral("22"), QStringLiteral("22"), QStringLiteral("E10"),
                          QStringLiteral("E10")};
    for (int n = kPrima; n < kPrima + kFatture; ++n) {
        const QDate data = QDate(2024, 1, 1).addDays(n % 366);
        db.Esegui(gsConnDb,
                  QStringLiteral("INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc,"
                                 " DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta)"
                                 " VALUES (2024, ?, '3', 'FV', 'C', 'B', ?, ?, ?, '1', '10', ?, ?, 'EUR')"),
                  {n, n, data, data, n % 2 ? QStringLiteral("0001") : QStringLiteral("0002"),
                   n % 3 ? QStringLiteral("POS") : QStringLiteral("CO")});
        for (int r = 1; r <= 5; ++r)
            db.Esegui(gsConnDb,
                      QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva,"
                                     " qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen)"
                                     " VALUES (2024, ?, ?, 'A', ?, 'Riga', ?, 1, ?, ?, '4', '40', '4001')"),
                      {n, r, articoli.at(r - 1), iva.at(r - 1), QString::number(r * 3.1 + n % 40, 'f', 2),
                       QString::number(r * 3.1 + n % 40, 'f', 2)});
        if (n % 4 == 0)
            db.Esegui(gsConnDb,
                      QStringLiteral("INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo)"
                                     " VALUES (2024, ?, 1, 'TRA', '22', 5)"),
                      QVariantList{n});
    }
    db.ConfermaTransazione(gsConnDb);
}

// The "Table.Column" names the source query gives its columns.
QStringList colonneSorgente(const QString &sql)
{
    static const QRegularExpression alias(QStringLiteral("AS \"([^\"]+)\""));
    QStringList nomi;
    for (auto it = alias.globalMatch(sql); it.hasNext();)
        nomi << it.next().captured(1);
    return nomi;
}

double secondi(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    MenuFinto menu;
    goMenuClient = &menu;
    gsCodEuro = QStringLiteral("EUR");
    RegistroDialoghi::istanza().attiva();
    try {
        SupportoEstrazione::Prepara(SupportoExport::NuovoSqlite(dir.path()));
        SupportoEstrazione::EseguiFile(SupportoEstrazione::fileDitta());
        generaFatture();

        GestoreDb &db = DbPrincipale();
        QElapsedTimer t;
        t.start();
        EstrazioneTS run;
        const auto esito = run.Esegui(SupportoEstrazione::Parametri());
        const double estrazione = secondi(t);
        if (esito.stato != EstrazioneTS::Esito::Eseguito || !run.Errori().isEmpty()) {
            out << "estrazione non riuscita: " << SupportoEstrazione::Dialoghi().join(u'|') << "\n";
            return 1;
        }
        const double totali = double(run.NsecTotali()) / 1e9;

        // The same rows copied by the database alone, into another year.
        t.restart();
        db.IniziaTransazione(gsConnDb);
        db.Esegui(gsConnDb,
                  QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo,"
                                 " AnnoFat, NumRifFat, RigDetFat, Aliquota, Natura)"
                                 " SELECT 2099, FatDett.NumRif, FatDett.RigDet, Articoli.TSTipoSpesa, '', FatDett.ValTotale,"
                                 " FatDett.Anno, FatDett.NumRif, FatDett.RigDet, TabIva.Aliquota, TabIva.FENatura"
                                 " FROM FatTest INNER JOIN FatDett ON FatDett.Anno = FatTest.Anno"
                                 " AND FatDett.NumRif = FatTest.NumRif"
                                 " LEFT JOIN Articoli ON FatDett.Articolo = Articoli.Articolo"
                                 " LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva"
                                 " WHERE FatTest.Anno = 2024 AND FatTest.NumRif >= 1000"));
        db.ConfermaTransazione(gsConnDb);
        const double copia = secondi(t);

        // What the database layer alone needs for the extraction's own
        // reads and writes: the source walked once with its count, every
        // column read, and as many store lines written one by one with
        // bound values, into another year.
        t.restart();
        long righeSorgente = 0;
        {
            GestoreRecordset rs;
            const IstruzioneSql sorgente = PrepSql(SupportoEstrazione::Parametri());
            const QString h = rs.Apri(db, gsConnDb, {}, sorgente.sql, false, GestoreRecordset::Snapshot, sorgente.valori);
            righeSorgente = rs.NumRecord(h);
            const QStringList nomi = colonneSorgente(sorgente.sql);
            for (; !rs.FineDati(h); rs.MuoviSucc(h))
                for (const QString &n : nomi)
                    rs.LeggiCampo(h, n);
        }
        const double lettura = secondi(t);
        t.restart();
        db.IniziaTransazione(gsConnDb);
        for (long r = 0; r < righeSorgente; ++r)
            db.Esegui(gsConnDb, EstrazioneTS::sqlBaseCampiDet() + QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?)"),
                      {2098, qlonglong(r / 5 + 1), qlonglong(r % 5 + 1), QStringLiteral("FA"), QStringLiteral(""),
                       QStringLiteral("12.3400"), 2024, qlonglong(r / 5 + kPrima), qlonglong(r % 5 + 1),
                       QStringLiteral("22"), QVariant(QMetaType(QMetaType::QString))});
        db.ConfermaTransazione(gsConnDb);
        const double scrittura = secondi(t);

        out << kFatture << " fatture di 5 righe estratte in " << QString::number(estrazione, 'f', 2) << " s: "
            << QString::number(kFatture / estrazione, 'f', 0) << " fatture/s\n"
            << "nel motore dei totali: " << QString::number(totali, 'f', 2) << " s ("
            << QString::number(100 * totali / estrazione, 'f', 0) << "% dell'estrazione)\n"
            << "copia con una INSERT ... SELECT: " << QString::number(copia, 'f', 3) << " s; estrazione senza i totali "
            << QString::number((estrazione - totali) / copia, 'f', 1) << " volte la copia, con i totali "
            << QString::number(estrazione / copia, 'f', 1) << " volte\n"
            << "lo strato del database da solo: lettura della sorgente (" << righeSorgente << " righe) "
            << QString::number(lettura, 'f', 2) << " s, scrittura di altrettante righe "
            << QString::number(scrittura, 'f', 2) << " s; insieme " << QString::number((lettura + scrittura) / copia, 'f', 1)
            << " volte la copia\n";
        return 0;
    } catch (const ErroreVb &e) {
        out << e.what() << "\n";
        return 1;
    }
}
