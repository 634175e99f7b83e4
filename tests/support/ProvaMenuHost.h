#pragma once
// The program started by the stand-in menu host, as the menu program starts
// it: a folder holding the least firm the program opens (a database with the
// currency table and the general settings file), the host's settings and
// script written there, and what the host logged and the dialogs shown.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ProvaMenuHost
{
public:
    struct Esito
    {
        int codice = -1; // the host's exit code; -1 when it did not end
        QStringList log;
        QStringList dialoghi;

        // Position of the first log line starting with `inizio`, -1 when none.
        qsizetype riga(const QString &inizio) const;
    };

    // `menuhost` is the host's executable. Makes the firm: false on failure.
    bool prepara(const QString &menuhost);

    QString file(const QString &nome) const { return m_dir.filePath(nome); }
    bool scrivi(const QString &nome, const QByteArray &testo) const;
    QStringList righe(const QString &nome) const;

    // Runs the host on the settings `menuIni`, the script's lines given as a
    // file or on its standard input. Dialogs are recorded, not shown, unless
    // `registraDialoghi` is false.
    Esito esegui(const QByteArray &menuIni, const QStringList &script, bool daStdin = false,
                 bool registraDialoghi = true) const;
    // The same on a settings file of its own (relative paths in it start
    // from its folder).
    Esito eseguiFile(const QString &impostazioni, const QStringList &script, bool daStdin = false,
                     bool registraDialoghi = true) const;

private:
    QTemporaryDir m_dir;
    QString m_menuhost;
};
