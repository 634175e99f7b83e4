/*
 * Turns system error codes and file states into reasons for the operator, keeps a process-wide
 * count of files open as databases, and makes temporary folders. FileInUso registers a path's
 * device and inode when built and drops it when destroyed, under one mutex.
 * CausaDestinazioneRifiutata uses that count to refuse replacing an open database. Its checks run
 * in order, the first that applies gives the reason, and an empty result means none applies.
 */
#include "FileSpeciale.h"

#include "ErroreVb.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

QString CausaSistema(int codice)
{
    // Common codes get short phrases; any other falls back to the C library's text in the local
    // encoding.
    switch (codice) {
    case ENOSPC: return QStringLiteral("spazio esaurito sul disco");
    case EDQUOT: return QStringLiteral("quota del disco esaurita");
    case EROFS: return QStringLiteral("disco di sola lettura");
    case EACCES:
    case EPERM: return QStringLiteral("permesso negato");
    case EFBIG: return QStringLiteral("file troppo grande");
    case EIO: return QStringLiteral("errore di lettura o scrittura sul disco");
    case ENOENT: return QStringLiteral("il file o la cartella non esiste");
    case ENOTDIR: return QStringLiteral("una parte del percorso non è una cartella");
    case EISDIR: return QStringLiteral("è una cartella, non un file");
    case ENAMETOOLONG: return QStringLiteral("nome del file troppo lungo");
    case ELOOP: return QStringLiteral("troppi collegamenti simbolici nel percorso");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("file in uso");
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    default: return QString::fromLocal8Bit(std::strerror(codice));
    }
}

QString CausaFile(const QFileDevice &file)
{
    // A nonzero errno wins over Qt's generic text, so this must run right after the failing call,
    // before anything else changes errno.
    if (errno)
        return CausaSistema(errno);
    // Qt opens a folder to read and then refuses it.
    if (QFileInfo(file.fileName()).isDir())
        return CausaSistema(EISDIR);
    return file.errorString();
}

namespace {

// The files open as databases, by device and node, each with how many
// connections hold it; connections open in any thread.
using Nodo = std::pair<unsigned long long, unsigned long long>;

// A function-local static, created on first call and shared by every thread.
std::mutex &bloccoInUso()
{
    static std::mutex m;
    return m;
}

std::map<Nodo, int> &fileInUso()
{
    static std::map<Nodo, int> f;
    return f;
}

bool nodoDi(const QString &percorso, Nodo &nodo)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0)
        return false;
    // Device and inode identify the file whatever path or link leads to it, so two names of one
    // file share one entry.
    nodo = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    return true;
}

bool inUso(const QString &percorso)
{
    Nodo nodo;
    if (!nodoDi(percorso, nodo))
        return false;
    const std::lock_guard blocco(bloccoInUso());
    return fileInUso().count(nodo) > 0;
}

} // namespace

FileInUso::FileInUso(const QString &percorso)
{
    Nodo nodo;
    m_valido = nodoDi(percorso, nodo);
    // A path that cannot be stat'ed is not registered, and the destructor then does nothing.
    if (!m_valido)
        return;
    std::tie(m_dispositivo, m_nodo) = nodo;
    const std::lock_guard blocco(bloccoInUso());
    // Counts per node: two connections on one file give 2.
    ++fileInUso()[nodo];
}

FileInUso::~FileInUso()
{
    if (!m_valido)
        return;
    const std::lock_guard blocco(bloccoInUso());
    const auto it = fileInUso().find({m_dispositivo, m_nodo});
    // The entry goes only at zero (2, then 1, then erased), so inUso turns false once the last
    // connection closes.
    if (it != fileInUso().end() && --it->second == 0)
        fileInUso().erase(it);
}

namespace {

// Whether the program's current folder has been removed: a relative name
// then leads nowhere, and the system's answer (through Qt, "permission
// denied") would send the operator looking for another cause.
bool CartellaCorrenteEliminata()
{
    // errno is saved and restored so the caller's value survives this check.
    const int prima = errno;
    errno = 0;
    char *cartella = ::getcwd(nullptr, 0);
    // With a null buffer getcwd allocates the name, freed below; a null result with ENOENT means
    // the folder was removed.
    const bool eliminata = !cartella && errno == ENOENT;
    std::free(cartella);
    errno = prima;
    return eliminata;
}

} // namespace

QString CausaDestinazioneRifiutata(const QString &percorso)
{
    if (QDir::isRelativePath(percorso) && CartellaCorrenteEliminata())
        return QStringLiteral("la cartella di lavoro del programma è stata eliminata: indicare il percorso completo "
                              "del file");
    const QFileInfo info(percorso);
    // A missing destination is no obstacle: the write will create it.
    if (!info.exists())
        return {};
    if (info.isDir())
        return CausaSistema(EISDIR);
    if (!info.isFile())
        // QFileInfo follows links: a link to a pipe, a device or a socket
        // is one.
        return QStringLiteral("non è un file ordinario ma una pipe, un dispositivo o un socket");
    if (inUso(percorso))
        return QStringLiteral("è un database che il programma ha aperto, e non va sostituito: scegliere un altro nome");
    // Not opened for writing, even by a user (root) whom the system would
    // let do so.
    if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
        return CausaSistema(EACCES);
    return {};
}

bool PercorsoWindows(const QString &percorso)
{
    static const QRegularExpression unita(QStringLiteral("^[A-Za-z]:"));
    // A backslash anywhere, or a drive letter and colon at the start as in "C:", marks a Windows
    // path.
    return percorso.contains(u'\\') || unita.match(percorso).hasMatch();
}

std::unique_ptr<QTemporaryDir> CartellaTemporanea(const QString &nome, QString &causa)
{
    const QString sistema = QDir::tempPath();
    // With no temporary folder known, the reason names TMPDIR, or /tmp when that is unset, as the
    // folder missing.
    if (sistema.isEmpty()) {
        QString indicata = qEnvironmentVariable("TMPDIR");
        if (indicata.isEmpty())
            indicata = QStringLiteral("/tmp");
        causa = indicata + QStringLiteral(": ") + CausaSistema(ENOENT);
        return nullptr;
    }
    // Cleared so that only a code set while creating the folder is reported; with none,
    // QTemporaryDir's own message is used.
    errno = 0;
    auto cartella = std::make_unique<QTemporaryDir>(sistema + u'/' + nome + QStringLiteral("-XXXXXX"));
    const int codice = errno;
    if (cartella->isValid()) {
        causa.clear();
        // The caller owns the folder, which QTemporaryDir removes by default when destroyed.
        return cartella;
    }
    causa = sistema + QStringLiteral(": ") + (codice ? CausaSistema(codice) : cartella->errorString());
    return nullptr;
}
