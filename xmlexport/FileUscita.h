#pragma once
// The output file of an export, written as lines of the Windows-1252 code
// page ended by CR LF. It is written beside the target under a temporary
// name and takes the target's name only when Completa is called, so a run
// that fails leaves the earlier file of that name as it was.

#include <QSaveFile>
#include <QString>

class FileUscita
{
public:
    // ErroreVb 76 when the folder does not exist, 75 when the file cannot be
    // created there.
    explicit FileUscita(const QString &percorso);
    ~FileUscita();
    FileUscita(const FileUscita &) = delete;
    FileUscita &operator=(const FileUscita &) = delete;

    void ScriviRiga(const QString &riga);
    // Replaces the target with what was written; ErroreVb 75 on failure.
    void Completa();
    // Drops what was written; the target stays as it was.
    void Annulla();
    bool Aperto() const { return m_aperto; }
    const QString &Percorso() const { return m_percorso; }

private:
    QString m_percorso;
    QSaveFile m_file;
    bool m_aperto = false;
};
