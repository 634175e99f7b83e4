#pragma once
// The CUPS queues as the print engine uses them, through libcups and the
// server the environment names (CUPS_SERVER, or the local scheduler): the
// queues with their device URIs (a queue's "port"), the user's default
// queue, a queue's trays and papers, and the submission of a file as a job
// whose acceptance is checked.

#include <QList>
#include <QPageSize>
#include <QPair>
#include <QString>
#include <QStringList>

namespace CodaCups {

struct Coda
{
    QString nome;
    QString porta; // device URI
};

// The queues of the server, in the server's order.
QList<Coda> Code();
// The user's default queue (LPDEST, PRINTER, lpoptions, then the
// server's), also when it names a queue the server lacks, so that the
// printer routines can tell which one is missing; empty when there is none.
QString Predefinita();
// The device URI of a queue; empty when the queue is unknown.
QString Porta(const QString &coda);
// The queue whose name or device URI is `nomeOPorta` (names ignoring case);
// empty when none.
QString CodaDi(const QString &nomeOPorta);

// A tray of a queue: the number the suite stores (automatic 7, manual 4,
// upper 1, lower 2, middle 3, any other 256 + its position from 1), the name
// the queue gives it and its IPP media-source keyword.
struct Cassetto
{
    int numero = 0;
    QString nome;
    QString chiave;
};
// A tray the queue does not translate is named from its media-source
// keyword ("auto" Automatico, "tray-2" Cassetto 2).
QList<Cassetto> Cassetti(const QString &coda);

// A paper of a queue (QPrinterInfo): the number the suite stores (the
// Windows paper number of QPageSize, 9 for A4; a size without one, as a
// form of the queue's own, 256 + its position from 1) and its name.
struct Carta
{
    int numero = 0;
    QString nome;
    QPageSize formato;
};
QList<Carta> Carte(const QString &coda);
// The number of the queue's default paper; 0 when it has none.
int CartaAttuale(const QString &coda);
// The number of the queue's paper of that size; 0 when it has none.
int NumeroCarta(const QString &coda, const QPageSize &formato);
// The paper of a number: the queue's paper of that number; for no queue, or
// a queue that lists no papers, the size whose Windows number it is;
// invalid for 0, an unknown number or a paper the queue lacks.
QPageSize FormatoCarta(const QString &coda, int numero);

using Opzioni = QList<QPair<QByteArray, QByteArray>>;

// The job options that choose a tray (by its number; 0 none) and a paper
// (by its number, as Carte numbers it; 0 none) on a queue.
Opzioni OpzioniCarta(const QString &coda, int numCassetto, int numCarta);

struct Esito
{
    int lavoro = 0; // the job's number; 0 when the queue refused the file
    QString errore; // why, in Italian (MotivoRifiuto)
};
// Why the server refused a job, in words for the operator, from its IPP
// status; for a status without words of its own, the server's text.
QString MotivoRifiuto(int statoIpp, const QString &testoServer);
// Submits a file as a job; `formato` the document format (for a raw job
// "application/vnd.cups-raw").
Esito Invia(const QString &coda, const QString &file, const QString &titolo, const QString &formato,
            const Opzioni &opzioni = {});

// What became of a submitted job: still on its way, printed (or no longer
// known to the server), failed (aborted, cancelled, or stopped by a filter's
// error), waiting in the queue for a paused or unreachable printer, or
// unknown, the server not telling (it stopped, or did not answer within
// kAttesaRispostaMs); `motivo` why, in Italian (MotivoLavoro).
struct StatoLavoro
{
    enum Fase { InCorso, Stampato, Fallito, InAttesa, Ignoto };
    Fase fase = InCorso;
    QString motivo;
};
inline constexpr int kAttesaRispostaMs = 5000;
StatoLavoro Stato(const QString &coda, int lavoro);
// Why a job failed or waits, from its job-state-reasons and the message of
// its printer: the reasons that say why first, then the message, in words
// for the operator; a reason or message without words of its own as the
// server gives it; the other reasons only when nothing else is said.
QString MotivoLavoro(const QStringList &ragioni, const QString &messaggio);
// Cancels a job; false when the server refused.
bool Annulla(const QString &coda, int lavoro);

} // namespace CodaCups
