#pragma once
// Running another program and the terminal session of this one.

#include <QString>
#include <QStringList>

struct EsitoProcesso
{
    bool avviato = false;     // the program could be started
    bool terminato = false;   // it ended by itself (not crashed or killed)
    int codiceUscita = -1;    // its exit status when it ended
    QString errore;           // why it did not start or did not end well
    QString erroriProgramma;  // what the program wrote on its standard error

    bool riuscito() const { return avviato && terminato && codiceUscita == 0; }
};

// Starts the program with its arguments, without any shell, and waits with
// no time limit for it to end; its standard error is kept, its output
// dropped. A program that cannot start shows
// "Error starting task " with the command line and the error text (title
// "Error"). The window style of the suite is accepted and has no effect.
EsitoProcesso EseguiEAttendi(const QString &programma, const QStringList &argomenti, int stileFinestra = 0);

// The session number of this program and the IPv4 address of the remote
// client: the login session (XDG_SESSION_ID) and the client of an SSH
// session (SSH_CONNECTION or SSH_CLIENT), else the host of a remote X
// display. 0 and an empty address on a local session.
long SessioneTerminale(QString &indirizzoClient);
