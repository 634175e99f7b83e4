#pragma once
// What the benchmarks share. Each measured run goes in a child process of
// its own (the benchmark starts itself again with "--misura" and the run's
// arguments), so that the peak memory it reports is that run's alone; the
// child hands its figures back on one line of its standard output. Each run
// and its floor are measured a few times, in turn, and the parent prints one
// line per run: name, documents, the median seconds of the run and of the
// floor, the median ratio with its lowest and highest, the highest peak
// memory and the machine's load. The floors' common parts are here too, as
// strong as the program itself: a query read through SQLite's own API on a
// connection set up as the program sets up its own, a query copied out of
// PostgreSQL by psql, bytes written as the program writes a file.

#include "GestoreDb.h"
#include "ModuloProgramma.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <utility>

namespace MisureBench {

// The first argument of a measured run's child.
inline const QString Figlio = QStringLiteral("--misura");

// The offscreen platform when none is chosen, so that a benchmark runs by
// hand as under CTest; call before the application is made.
void PiattaformaSenzaSchermo();

// With VITRAL_BENCH_TIENI set, keeps the benchmark's folder (its firm's
// database and the files the measures wrote) and says where it is, to
// profile a measure by itself or compare files with another build's.
void TieniSeChiesto(QTemporaryDir &cartella);

// A count from the environment (VITRAL_BENCH_...), or `predefinito`.
long DaAmbiente(const char *variabile, long predefinito);

// The peak resident memory of this process so far (VmHWM), in MiB.
double PiccoMiB();

// The machine's load average over the last minute.
double CaricoMedio();

// The time a measure takes: wall-clock seconds, and the processor seconds
// (user and system) of every thread of this process; with the page faults
// and context switches of its threads in the while.
class Cronometro
{
public:
    Cronometro();
    // "secondi", "cpu", "fault" and "cambi" since the start.
    QHash<QString, double> Valori() const;

private:
    qint64 m_inizio;
    double m_cpu;
    std::pair<double, double> m_faultCambi;
};

// Which of a run's measures this child takes, from 0: a run and its floor
// write files of their own at each measure.
int NumeroMisura();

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
    // The measure the ratio compares: "secondi" (wall-clock), or "cpu",
    // which prints the wall-clock figures after it too.
    QString base = QStringLiteral("secondi");
};
// The run's line, on standard output.
void Stampa(const Riga &r);
// The line of a run that failed: no figures.
void StampaFallita(const QString &run, const QString &motivo);

// Writes `byte` to `file` as the program writes a file: into a new file
// beside it in blocks of 64 KiB, the disk set writing every 4 MiB, synced
// to the disk, then renamed over it.
bool ScriviABlocchi(const QString &file, const QByteArray &byte, QString *errore);

// Every column of every row of the statement on the SQLite file, each read
// once by the getter of the type it is stored in, on a read-only connection
// of SQLite's own API set up as the program sets up its connections; the
// rows read, or -1 with the reason in `errore`.
long LeggiSqlite(const QString &file, const IstruzioneSql &istruzione, QString *errore);

// Runs the statements in one transaction on the SQLite file, through
// SQLite's own API on a connection set up as the program's; the rows each
// changed, or nothing with the reason in `errore`.
std::optional<QList<long>> EseguiSqlite(const QString &file, const QList<IstruzioneSql> &istruzioni,
                                        QString *errore);

// The statement's text with its values written in as literals, for psql.
QString ConValori(const IstruzioneSql &istruzione);

// Runs psql on the PostgreSQL test server (SupportoPg's connect text and
// credentials) in `schema` with the commands `comandi`, handing what it
// sends to `ricevi` as it comes; false with the reason in `errore` when it
// fails.
bool Psql(const QString &schema, const QString &comandi, QString *errore,
          const std::function<void(const QByteArray &)> &ricevi = {});

// psql's "COPY (query) TO STDOUT" of the statement; the rows received, or
// -1 with the reason in `errore`.
long CopiaPg(const QString &schema, const IstruzioneSql &istruzione, QString *errore);

// The program's module for a window run in a benchmark: its closing goes
// back to no menu and ends no program.
class ModuloSenzaMenu : public ModuloProgramma
{
public:
    void FineProgramma(int) override {}
    void TornaAlMenu() override {}
};

} // namespace MisureBench
