#pragma once
// The output file of an export, written as lines of the Windows-1252 code
// page ended by CR LF. It is written beside the target under a temporary
// name and takes the target's name only when Completa is called, so a run
// that fails or stops leaves the earlier file of that name as it was and no
// temporary file behind. A failure names the cause the system gave.

#include <QByteArray>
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

    // ErroreVb 75 when the system refuses the write (a full disk ...).
    void ScriviRiga(const QString &riga);
    // Replaces the target with what was written; ErroreVb 75 on failure,
    // the target then as it was.
    void Completa();
    // Drops what was written; the target stays as it was.
    void Annulla();
    bool Aperto() const { return m_fd >= 0; }
    const QString &Percorso() const { return m_percorso; }

private:
    void scarica();
    [[noreturn]] void errore(int codice);

    QString m_percorso;
    // The target and the temporary file, in the system's encoding of names.
    QByteArray m_bersaglio;
    QByteArray m_temporaneo;
    int m_fd = -1;
    QByteArray m_buffer;
};

// The cause of a failure of the system (an errno value) in words.
QString CausaSistema(int codice);
