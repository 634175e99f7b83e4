// Benchmark: the footer of 10,000 invoices of 5 rows each, read from SQLite;
// prints invoices per second, reading the stamp table and the menu settings
// at every calculation and then once, as a run does. Not a test: it asserts
// nothing about time.
#include "DbTotali.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "scCalcPiedeFat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int numFatture = 10000;

void generaFatture()
{
    GestoreDb &db = DbPrincipale();
    db.IniziaTransazione(gsConnDb);
    const QStringList codici = {QStringLiteral("22"), QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("E10")};
    for (int n = 1; n <= numFatture; ++n) {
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    MenuFinto menu;
    goMenuClient = &menu;
    try {
        DbTotali::Prepara(dir.filePath(QStringLiteral("bench.db")));
        generaFatture();
        // Once reading the stamp table and the menu settings at each
        // calculation, once reading them a single time as a run does.
        int errori = 0;
        for (const bool fissi : {false, true}) {
            scCalcPiedeFat calc;
            calc.osTabTesta = QStringLiteral("FatTest");
            calc.osTabDett = QStringLiteral("FatDett");
            calc.osTabLiv = QStringLiteral("FatLiv");
            calc.osTabSpese = QStringLiteral("FatSpese");
            calc.obDatiFissi = fissi;
            Importo totale;
            QElapsedTimer t;
            t.start();
            for (int n = 1; n <= numFatture; ++n) {
                calc.CalcPiedeFat(2024, n, false, Decimale(-1));
                errori += calc.oiNumErrori;
                totale += calc.odTotFattura;
            }
            const double secondi = double(t.nsecsElapsed()) / 1e9;
            out << numFatture << " fatture di 5 righe in " << QString::number(secondi, 'f', 2) << " s: "
                << QString::number(numFatture / secondi, 'f', 0) << " fatture/s (totale " << totale.testo(2)
                << ", errori " << errori << (fissi ? ", tabella bolli e impostazioni lette una volta" : "") << ")\n";
        }
        return errori == 0 ? 0 : 1;
    } catch (const ErroreVb &e) {
        out << e.what() << "\n";
        return 1;
    }
}
