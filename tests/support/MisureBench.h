#pragma once
// What the benchmarks share. Each measured run goes in a child process of
// its own (the benchmark starts itself again with "--misura" and the run's
// arguments), so that the peak memory it reports is that run's alone; the
// child hands its figures back on one line of its standard output. Each run
// and its floor are measured a few times, in turn, and the parent prints one
// line per run: name, documents, the median seconds of the run and of the
// floor, the median ratio with its lowest and highest, the highest peak
// memory. The floors' common parts are here too: every column of
// a query read through SQLite's own API, a query copied out of PostgreSQL by
// psql, bytes written in 64 KiB blocks.

#include "ModuloProgramma.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace MisureBench {

// The first argument of a measured run's child.
inline const QString Figlio = QStringLiteral("--misura");

// The offscreen platform when none is chosen, so that a benchmark runs by
// hand as under CTest; call before the application is made.
void PiattaformaSenzaSchermo();

// A count from the environment (VITRAL_BENCH_...), or `predefinito`.
long DaAmbiente(const char *variabile, long predefinito);

// The peak resident memory of this process so far (VmHWM), in MiB.
double PiccoMiB();

// Child side: the run's figures (and the peak memory, added here) for the
// parent.
void Riporta(const QHash<QString, double> &valori);

// Parent side: runs this executable again with Figlio and `argomenti`; its
// standard error passes through. The reported figures ("picco" among them),
// or nothing with the reason in `errore` when the child failed or reported
// nothing.
std::optional<QHash<QString, double>> EseguiFiglio(const QStringList &argomenti, QString *errore);

// How many times a run and its floor are measured: VITRAL_BENCH_VOLTE, 3 by
// default.
int Volte();

// One measure of a run and one of its floor, taken one after the other.
struct Coppia
{
    QHash<QString, double> run;
    QHash<QString, double> pavimento;
};
// Volte() pairs, each child run through EseguiFiglio: the floor first when
// `pavimentoPrima`, else the run. Taking them in turn lets a slow spell of
// the machine weigh on both sides of a ratio. `controlla`, when given, says
// what is wrong with a pair (empty when nothing is). Nothing, with the
// reason in `errore`, at the first pair that fails.
std::optional<QList<Coppia>> EseguiCoppie(
    const QStringList &run, const QStringList &pavimento, bool pavimentoPrima, QString *errore,
    const std::function<QString(const Coppia &)> &controlla = {});

struct Riga
{
    QString run;
    long documenti = 0;
    QList<Coppia> misure; // their "secondi", "picco" of the run
    QString nota;         // figures of the run's own, at the end of the line
};
// The run's line, on standard output.
void Stampa(const Riga &r);
// The line of a run that failed: no figures.
void StampaFallita(const QString &run, const QString &motivo);

// Writes `byte` into a new `file` in 64 KiB blocks, straight to the system.
bool ScriviABlocchi(const QString &file, const QByteArray &byte, QString *errore);

// Every column of every row of `sql` on the SQLite file, each read by the
// getter of its type; the rows read, or -1 with the reason in `errore`.
long LeggiSqlite(const QString &file, const QString &sql, QString *errore);

// Runs psql on the PostgreSQL test server (SupportoPg's connect text and
// credentials) in `schema` with "COPY (sql) TO STDOUT", and reads all it
// sends; the rows received, or -1 with the reason in `errore`.
long CopiaPg(const QString &schema, const QString &sql, QString *errore);

// The program's module for a window run in a benchmark: its closing goes
// back to no menu and ends no program.
class ModuloSenzaMenu : public ModuloProgramma
{
public:
    void FineProgramma(int) override {}
    void TornaAlMenu() override {}
};

} // namespace MisureBench
