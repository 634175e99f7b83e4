#pragma once
// The stand-in menu program: starts the program with the menu switches,
// answers its requests from the settings file, sends it commands from a
// script and logs every request, answer and command, one line each.

#include "IniComuni.h"
#include "Impostazioni.h"
#include "ProtocolloMenu.h"

#include <QFile>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;
class QProcess;

class HostMenu : public QObject
{
    Q_OBJECT
public:
    // `log` empty: the log goes to the standard output.
    HostMenu(const Impostazioni &impostazioni, const QString &log, QObject *parent = nullptr);

    // Listens and starts the program; false (logged) when either fails.
    bool Avvia();

    // Why the log file given could not be opened, in words; empty when it
    // was, or when the log goes to the standard output.
    const QString &ErroreLog() const { return m_erroreLog; }

    // Script lines, run one at a time in arrival order.
    void AccodaRiga(const QString &riga);
    // No more lines will come.
    void FineScript();

signals:
    // The lines given so far have run and the program still runs: the host
    // takes the next line.
    void ProssimaRiga();
    // The program ended and the script is done: the exit code of menuhost.
    void Finito(int codice);

private:
    void scriviLog(const QString &riga);
    void nuovaConnessione();
    void leggi();
    void rispondi(const ProtocolloMenu::Messaggio &m);
    QVariant esitoRichiesta(const QString &op, const QVariantList &arg, bool &errore, long &numero,
                            QString &descrizione);
    QString variabile(const QString &nome, const QString &predefinito) const;
    // A variable written, read from the INI files or set in the settings.
    std::optional<QString> valoreNoto(const QString &nome) const;
    // A shared variable written by the program: the requests to the INI
    // files are performed, not kept. The error text, empty when done.
    QString scriviVariabile(const QString &nome, const QString &valore);
    // The PDF and e-mail parameters as the INI files hold them now.
    void leggiIniComuni();
    void scrivi(const QByteArray &riga);

    void eseguiRighe();
    void eseguiRiga(const QString &riga);
    qint64 inviaComando(const QString &resto);
    bool attendi(const std::function<bool()> &condizione, int ms);
    void erroreScript(const QString &testo);
    void processoFinito(int codice, bool crash);
    void controllaFine();

    Impostazioni m_imp;
    QFile m_fileLog;
    QString m_erroreLog;
    QLocalServer *m_server;
    QLocalSocket *m_client = nullptr;
    QProcess *m_processo;
    QByteArray m_buffer;

    qint64 m_ultimoId = 0;
    QHash<qint64, QString> m_comandiInviati;         // id -> command name
    QHash<qint64, ProtocolloMenu::Messaggio> m_esiti; // answers to commands
    QHash<QString, QString> m_variabiliScritte;      // lower-case name -> value
    IniComuni m_iniComuni;
    QHash<QString, QString> m_variabiliIni;          // the parameters of the INI files

    QStringList m_log;
    qsizetype m_cursoreLog = 0;
    QStringList m_righe;
    bool m_inEsecuzione = false;
    bool m_scriptFinito = false;
    bool m_processoFinito = false;
    int m_codiceProcesso = 0;
    bool m_erroriScript = false;
    int m_scadenzaMs = 30000;
};
