// Benchmark of the totals engine: the footer of 10,000 invoices of 5 rows
// each on SQLite, once reading the stamp table and the menu settings at
// every calculation, once reading them a single time as a run does. Floor:
// one plain read of the same headers, detail rows and expenses through
// SQLite's own API. Each run and the floor go in a child process of their
// own. A calculation that fails, or two runs that disagree on the total,
// fail the benchmark. Figures only: nothing is asserted on time.
#include "DbTotali.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "MisureBench.h"
#include "scCalcPiedeFat.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

constexpr long kFatture = 10000;

void generaFatture()
{
    GestoreDb &db = DbPrincipale();
    db.IniziaTransazione(gsConnDb);
    const QStringList codici = {QStringLiteral("22"), QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("E10")};
    for (int n = 1; n <= kFatture; ++n) {
        db.Esegui(gsConnDb,
                  QStringLiteral("INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, "
                                 "DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, ScontoPag) "
                                 "VALUES (2024, ?, 'F', 'FV', 'C', ?, '2024-05-10', '2024-05-10', '3', '30', '3001', ?, 'EUR', ?)"),
                  {n, n, n % 2 ? QStringLiteral("RD") : QStringLiteral("RB2"), n % 3 ? QString() : QStringLiteral("2")});
        for (int r = 1; r <= 5; ++r) {
            const QString sconti = r == 2 ? QStringLiteral("10+5") : QString();
            const double prezzo = 3.17 * r + n % 50;
            db.Esegui(gsConnDb,
                      QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, "
                                     "Scontotot, ValTotale, FlScontoPag, GruppoVen, MastroVen, ContoVen, CentroDiCosto) "
                                     "VALUES (2024, ?, ?, 'A', ?, ?, ?, ?, ?, 'S', '4', '40', ?, ?)"),
                      {n, r, codici.at((n + r) % codici.size()), r, prezzo, sconti, prezzo * r,
                       QStringLiteral("400%1").arg(r % 2), r == 3 ? QStringLiteral("MAG") : QString()});
        }
        if (n % 4 == 0)
            db.Esegui(gsConnDb,
                      QStringLiteral("INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) "
                                     "VALUES (2024, ?, 1, 'TRA', '22', 7.5)"),
                      QVariantList{n});
    }
    db.ConfermaTransazione(gsConnDb);
}

// The footer of every invoice, with the fixed data read at each one or once.
int MisuraTotali(const QString &file, bool datiFissi)
{
    MenuFinto menu;
    goMenuClient = &menu;
    gsConnDb = DbPrincipale().ApriConnessione(file);
    scCalcPiedeFat calc;
    calc.osTabTesta = QStringLiteral("FatTest");
    calc.osTabDett = QStringLiteral("FatDett");
    calc.osTabLiv = QStringLiteral("FatLiv");
    calc.osTabSpese = QStringLiteral("FatSpese");
    calc.obDatiFissi = datiFissi;
    Importo totale;
    int errori = 0;
    const MisureBench::Cronometro t;
    for (int n = 1; n <= kFatture; ++n) {
        calc.CalcPiedeFat(2024, n, false, Decimale(-1));
        errori += calc.oiNumErrori;
        totale += calc.odTotFattura;
    }
    QHash<QString, double> valori = t.Valori();
    goMenuClient = nullptr;
    if (errori > 0) {
        std::fprintf(stderr, "%d errori nel calcolo dei totali: %s\n", errori, qPrintable(calc.osErrori));
        return 1;
    }
    valori.insert(QStringLiteral("totale"), totale.testo(2).toDouble());
    MisureBench::Riporta(valori);
    return 0;
}

// The headers with what the engine joins to them, the detail rows with
// their VAT code's type and rate, the expenses with theirs, each table read
// once.
int MisuraPavimento(const QString &file)
{
    const QStringList sql{
        QStringLiteral("SELECT FatTest.Acconto, FatTest.Abbuono, FatTest.Bolli, FatTest.DataRif, FatTest.GruppoCli,"
                       " FatTest.MastroCli, FatTest.ContoCli, FatTest.PercRitAcc, FatTest.Peso, FatTest.Moneta,"
                       " FatTest.Pagamento, FatTest.PrezziIvati, FatTest.ScontoPag, FattDocumenti.RegimeMargine,"
                       " FattDocumenti.Segno, Monete.NumDec, PagTipi.TipoEffetto, PagTipi.AddBolli, Pagamenti.NumScad"
                       " FROM FatTest LEFT JOIN Monete ON FatTest.Moneta = Monete.Moneta"
                       " LEFT JOIN FattDocumenti ON FatTest.FattDocumento = FattDocumenti.FattDocumento"
                       " LEFT JOIN Pagamenti ON FatTest.Pagamento = Pagamenti.Pagamento"
                       " LEFT JOIN PagTipi ON Pagamenti.PagTipo = PagTipi.PagTipo"
                       " WHERE FatTest.Anno = 2024 ORDER BY FatTest.NumRif"),
        QStringLiteral("SELECT FatDett.*, TabIva.TipoIva, TabIva.Aliquota FROM FatDett"
                       " LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva"
                       " WHERE FatDett.Anno = 2024 ORDER BY FatDett.NumRif, FatDett.RigDet"),
        QStringLiteral("SELECT FatSpese.*, Spese.TipoAddebito, TabIva.TipoIva, TabIva.Aliquota FROM FatSpese"
                       " LEFT JOIN Spese ON FatSpese.Spesa = Spese.Spesa LEFT JOIN TabIva ON FatSpese.Iva = TabIva.Iva"
                       " WHERE FatSpese.Anno = 2024 ORDER BY FatSpese.NumRif, FatSpese.Riga")};
    const QList<long> attese{kFatture, 5 * kFatture, kFatture / 4};
    QList<long> righe;
    QString errore;
    const MisureBench::Cronometro t;
    for (const QString &s : sql)
        righe << MisureBench::LeggiSqlite(file, {s, {}}, &errore);
    const QHash<QString, double> valori = t.Valori();
    if (righe != attese) {
        std::fprintf(stderr, "pavimento: righe lette diverse dalle attese %s\n", qPrintable(errore));
        return 1;
    }
    MisureBench::Riporta(valori);
    return 0;
}

int Misura(const QStringList &argomenti)
{
    const QString misura = argomenti.value(0);
    const QString file = argomenti.value(1);
    try {
        if (misura == QLatin1String("pavimento"))
            return MisuraPavimento(file);
        if (misura == QLatin1String("ogni-calcolo") || misura == QLatin1String("una-volta"))
            return MisuraTotali(file, misura == QLatin1String("una-volta"));
        std::fprintf(stderr, "misura sconosciuta: %s\n", qPrintable(misura));
        return 2;
    } catch (const ErroreVb &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(misura), e.what());
        return 1;
    }
}

int Principale()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    MenuFinto menu;
    goMenuClient = &menu;
    try {
        DbTotali::Prepara(file);
        generaFatture();
        DbPrincipale().ChiudiConnessione(gsConnDb);
    } catch (const ErroreVb &e) {
        std::fprintf(stderr, "fatture non create: %s\n", e.what());
        return 1;
    }
    goMenuClient = nullptr;

    int esito = 0;
    std::optional<double> totale;
    for (const auto &[misura, nome] : {std::pair{QStringLiteral("ogni-calcolo"),
                                                 QStringLiteral("totali, dati fissi letti a ogni fattura")},
                                       std::pair{QStringLiteral("una-volta"),
                                                 QStringLiteral("totali, dati fissi letti una volta")}}) {
        QString motivo;
        const auto misure = MisureBench::EseguiCoppie(
            {misura, file}, {QStringLiteral("pavimento"), file}, false, &motivo,
            [&totale](const MisureBench::Coppia &m) {
                const double t = m.run.value(QStringLiteral("totale"));
                if (totale && t != *totale)
                    return QStringLiteral("totale %1 invece di %2").arg(t, 0, 'f', 2).arg(*totale, 0, 'f', 2);
                totale = t;
                return QString();
            });
        if (!misure) {
            MisureBench::StampaFallita(nome, motivo);
            esito = 1;
            continue;
        }
        MisureBench::Stampa({nome, kFatture, *misure, {}});
    }
    return esito;
}

} // namespace

int main(int argc, char **argv)
{
    MisureBench::PiattaformaSenzaSchermo();
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments().mid(1);
    if (argomenti.value(0) == MisureBench::Figlio)
        return Misura(argomenti.mid(1));
    return Principale();
}
