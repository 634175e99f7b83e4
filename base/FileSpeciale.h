#pragma once
// Outputs are written beside their target and renamed over it, so that a
// run that fails leaves the earlier file as it was. A target that is no file
// of data but a pipe, a device or a socket would be replaced by a plain file
// (under root even a device of the system): such a target is refused. So
// is a folder, and a read-only file, which a user may not replace and root
// would replace without a word.

#include <QString>

#include <memory>

class QFileDevice;
class QTemporaryDir;

// Why an output refuses `percorso` (its links followed) as its target, in
// words: a pipe, a device or a socket, a folder, a read-only file, a
// database the program has open (FileInUso), or a relative name when the
// current folder has been removed; "" when it takes it. A missing folder
// is left to the writing.
QString CausaDestinazioneRifiutata(const QString &percorso);

// A database file the program has open, from its making to its end: no
// output replaces it, whatever name or link leads to it (an export or a
// list typed onto the firm's database would write over it, and the run
// would end as written).
class FileInUso
{
public:
    explicit FileInUso(const QString &percorso);
    ~FileInUso();
    FileInUso(const FileInUso &) = delete;
    FileInUso &operator=(const FileInUso &) = delete;

private:
    unsigned long long m_dispositivo = 0;
    unsigned long long m_nodo = 0;
    bool m_valido = false;
};

// Whether `percorso` is written as on Windows: a backslash or a drive
// ("C:") in it. Here it would be one name in the current folder, and a file
// would go elsewhere than the operator reads (an INI or a parameter shared
// with Windows workstations holds such paths).
bool PercorsoWindows(const QString &percorso);

// Why `file` failed to open, read or write, in words: the system's cause
// (call it right after the failure, with errno set to 0 before it), a
// folder that Qt refused with errno untouched, else Qt's own text.
QString CausaFile(const QFileDevice &file);
// The cause of a failure of the system (an errno value) in words.
QString CausaSistema(int codice);

// A private temporary folder named `nome` and six random characters in the
// system's temporary folder (TMPDIR, else /tmp), removed with its files at
// its end unless told otherwise. Null when it cannot be made, `causa` then
// naming that folder and why ("/tmp/x: permesso negato"). Qt takes a TMPDIR
// that does not exist as no folder at all, and would make its own in the
// root folder, or by a name built on QDir::temp() in the current one.
std::unique_ptr<QTemporaryDir> CartellaTemporanea(const QString &nome, QString &causa);
