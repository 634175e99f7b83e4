#pragma once
// Another workstation's unit of work on PostgreSQL, held open in a thread of
// its own while this session runs a command: its statements run first, and
// it commits once this session waits for one of its locks, or has finished
// the command without waiting. No time is assumed: the order is the locks'.

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>

class SessioneParallela
{
public:
    // `pidAtteso`: the server process of this session's connection
    // (GuastiDb::ProcessoServer), whose waits the other unit watches.
    SessioneParallela(QString nomeDb, QStringList istruzioni, long pidAtteso);
    ~SessioneParallela();

    // Runs the statements in the other unit; returns once they ran. False
    // (with the reason in Errore) when one failed.
    bool Avvia();
    // This session's command is over: the other unit commits, if it has not.
    void Fine();
    QString Errore() const { return m_errore; }

private:
    void Esegui();

    QString m_nomeDb;
    QStringList m_istruzioni;
    long m_pid;
    QString m_errore;
    std::atomic<int> m_fase{0}; // 1 statements run, 2 failed
    std::atomic<bool> m_finito{false};
    std::unique_ptr<QThread> m_thread;
};
