// The lookup window over a long list: the search by code and the search
// emptied again grow with the rows, not with their square, so that the
// window answers each key of a long table at once. Timed, hence a
// benchmark (label bench): the medians over four times the rows must stay
// well below sixteen times the time.
#include "ListaAiuto.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>

namespace {

// Median milliseconds of a search that hides nearly every row and of the
// empty one that shows them again.
double Mediana(int righe)
{
    QList<RigaAiuto> lista;
    lista.reserve(righe);
    for (int i = 0; i < righe; ++i)
        lista.append({QStringLiteral("C%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("Articolo %1").arg(i), {}});
    frmListaAiuto finestra(QStringLiteral("Ricerca Articolo"), {QStringLiteral("Articolo"), QStringLiteral("Descrizione")},
                           lista, false);
    QList<double> tempi;
    for (int volta = 0; volta < 5; ++volta) {
        QElapsedTimer t;
        t.start();
        finestra.Filtra(QStringLiteral("C0000"));
        finestra.Filtra(QString());
        tempi << t.nsecsElapsed() / 1e6;
    }
    std::sort(tempi.begin(), tempi.end());
    return tempi.at(tempi.size() / 2);
}

} // namespace

class BenchRicercaLunga : public QObject
{
    Q_OBJECT
private slots:
    void crescitaLineare()
    {
        const double poche = Mediana(8000);
        const double molte = Mediana(32000);
        qInfo("BENCH ricerca lunga: 8000 righe %.1f ms, 32000 righe %.1f ms", poche, molte);
        QVERIFY2(molte < 8 * qMax(poche, 1.0), qPrintable(QStringLiteral("%1 ms contro %2 ms").arg(molte).arg(poche)));
    }
};

QTEST_MAIN(BenchRicercaLunga)
#include "bench_ricercalunga.moc"
