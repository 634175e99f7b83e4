#include "Processi.h"

#include "BoxSistema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

QString rigaComando(const QString &programma, const QStringList &argomenti)
{
    QStringList parti{programma};
    for (const QString &a : argomenti)
        parti << (a.contains(u' ') || a.isEmpty() ? u'"' + a + u'"' : a);
    return parti.join(u' ');
}

QString ipv4(const QString &testo)
{
    QHostAddress indirizzo(testo.trimmed());
    if (indirizzo.isNull())
        return {};
    bool ok = false;
    const quint32 v4 = indirizzo.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : QString();
}

} // namespace

EsitoProcesso EseguiEAttendi(const QString &programma, const QStringList &argomenti, int)
{
    EsitoProcesso esito;
    QProcess p;
    p.setProgram(programma);
    p.setArguments(argomenti);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(-1)) {
        esito.errore = p.errorString();
        BoxSistema::Mostra(QStringLiteral("Error starting task ") + rigaComando(programma, argomenti)
                               + QStringLiteral("\r\n") + esito.errore,
                           BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Esclamazione, QStringLiteral("Error"));
        return esito;
    }
    esito.avviato = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!p.waitForFinished(-1) && p.state() != QProcess::NotRunning) {
        esito.errore = p.errorString();
        return esito;
    }
    esito.erroriProgramma = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    esito.terminato = p.exitStatus() == QProcess::NormalExit;
    esito.codiceUscita = p.exitCode();
    // Told to the operator with the caller's message: Qt's words are English.
    if (!esito.terminato)
        esito.errore = QStringLiteral("il programma ") + QFileInfo(programma).fileName()
                       + QStringLiteral(" si è chiuso in modo anomalo");
    return esito;
}

long SessioneTerminale(QString &indirizzoClient)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    indirizzoClient.clear();
    const QString ssh = env.value(QStringLiteral("SSH_CONNECTION"), env.value(QStringLiteral("SSH_CLIENT")));
    if (!ssh.isEmpty()) {
        indirizzoClient = ipv4(ssh.section(u' ', 0, 0));
    } else {
        // A display such as "192.168.1.20:0" is served by a remote X server.
        const QString display = env.value(QStringLiteral("DISPLAY"));
        const qsizetype duepunti = display.lastIndexOf(u':');
        if (duepunti > 0)
            indirizzoClient = ipv4(display.left(duepunti));
    }
    bool ok = false;
    const long sessione = env.value(QStringLiteral("XDG_SESSION_ID")).toLong(&ok);
    return ok ? sessione : 0;
}
