#pragma once
// A private CUPS scheduler for the tests labelled "cups": a cupsd child
// process with its own ServerRoot, socket, spool and logs in a temporary
// folder, stopped (with the folder) when the object goes. While it runs
// the test process and its children talk to it only: CUPS_SERVER names its
// socket, and CUPS_SERVERROOT and HOME point into the folder, so that no
// client or user setting of the machine is read or written. The machine's
// own CUPS configuration is never touched.
//
// Queues:
// - a raw queue whose jobs land whole, as the queue receives them, in files
//   of a receiver on 127.0.0.1 (a raw queue writing to a file: device gets
//   nothing on CUPS 2.4, which runs no process for it);
// - a cups-pdf queue (the PDF lands in the folder cups-pdf.conf names, which
//   only a scheduler running as root can write);
// - a queue with a small PPD of ours listing trays (Auto, Upper, Lower,
//   Manual and one of its own) and papers (A4, A3, A5, Letter and a size
//   of its own, "Modulo 200x300"), writing the filtered job to a file;
// - a queue with that PPD naming no default paper, whose jobs then come
//   out on the server's default paper unless they ask for one;
// - a queue with that PPD whose filter always fails: it accepts every job,
//   which then stops with "Filter failed".
//
// Where cupsd cannot start the tests skip saying why, unless
// VITRAL_CUPS_RICHIESTO=1 (CI), where that is a failure.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class ServerCups
{
public:
    ServerCups();
    ~ServerCups();
    ServerCups(const ServerCups &) = delete;
    ServerCups &operator=(const ServerCups &) = delete;

    // Starts the scheduler; false with the reason when it cannot.
    bool Avvia(QString *motivo);
    void Ferma();
    // Stops the scheduler alone, as if it died: the test process still
    // names its socket.
    void Spegni();
    // Freezes the scheduler (SIGSTOP), so that it takes requests and never
    // answers them; false when it did not stop. Ferma thaws it first.
    bool Sospendi();

    QString Socket() const;
    QString Cartella() const { return m_cartella.path(); }

    bool CodaGrezza(const QString &nome, QString *motivo);
    bool CodaPdf(const QString &nome, QString *motivo);
    bool CodaCassetti(const QString &nome, QString *motivo);
    bool CodaRotta(const QString &nome, QString *motivo);
    bool CodaSenzaCartaPredefinita(const QString &nome, QString *motivo);
    // The file the tray queue writes.
    QString UscitaCassetti(const QString &nome) const;

    // Runs a CUPS command-line tool against the server (lpadmin, lpstat,
    // ...): its standard output, or an empty text with *motivo on failure.
    QString Comando(const QString &programma, const QStringList &argomenti, QString *motivo = nullptr) const;

    // The n-th job (from 1) the raw queue's receiver got, waited for up to
    // `ms`; empty when it did not come.
    QByteArray LavoroRicevuto(int n, int ms = 15000) const;
    int LavoriRicevuti() const;

    // The job's attributes as "name=value" texts (IPP Get-Job-Attributes).
    QStringList AttributiLavoro(int lavoro) const;
    // The number of the last job the server accepted; 0 when none.
    int UltimoLavoro() const;
    // Waits until the job is done (completed, aborted or cancelled).
    bool AttendiLavoro(int lavoro, int ms = 20000) const;
    // The folder where cups-pdf writes the PDF of a job of the given user.
    static QString CartellaCupsPdf();

    static bool richiesto();

private:
    bool Lpadmin(const QStringList &argomenti, QString *motivo);
    bool CodaConPpd(const QString &nome, const QByteArray &ppd, QString *motivo);

    QTemporaryDir m_cartella;
    std::unique_ptr<QProcess> m_cupsd;
    std::unique_ptr<QProcess> m_ricevitore;
    int m_porta = 0;
    QByteArray m_vecchioServer, m_vecchioRoot, m_vecchioHome;
    bool m_avviato = false;
    bool m_sospeso = false;
};

// Starts `server` for the test or skips (fails in CI) saying why.
#define VITRAL_CUPS(server)                                                                          \
    do {                                                                                             \
        QString motivo_;                                                                             \
        if (!(server).Avvia(&motivo_)) {                                                             \
            if (ServerCups::richiesto())                                                             \
                QFAIL(qPrintable(QStringLiteral("CUPS richiesto ma il server non parte: ") + motivo_)); \
            QSKIP(qPrintable(QStringLiteral("server CUPS di prova non avviabile: ") + motivo_));     \
        }                                                                                            \
    } while (false)
