#include "FileSpeciale.h"

#include "ErroreVb.h"

#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>

bool FileSpeciale(const QString &percorso)
{
    // QFileInfo follows links for exists(), isFile() and isDir(); a dangling
    // link names nothing yet and is no special file.
    const QFileInfo info(percorso);
    return info.exists() && !info.isFile() && !info.isDir();
}

QString CausaFileSpeciale()
{
    return QStringLiteral("non è un file ordinario ma una pipe, un dispositivo o un socket");
}

QString CausaFile(const QFileDevice &file)
{
    if (errno)
        return CausaSistema(errno);
    // Qt opens a folder to read and then refuses it.
    if (QFileInfo(file.fileName()).isDir())
        return CausaSistema(EISDIR);
    return file.errorString();
}

QString CausaDestinazioneRifiutata(const QString &percorso)
{
    const QFileInfo info(percorso);
    if (!info.exists())
        return {};
    if (info.isDir())
        return CausaSistema(EISDIR);
    if (!info.isFile())
        return CausaFileSpeciale();
    // Not opened for writing, even by a user (root) whom the system would
    // let do so.
    if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
        return CausaSistema(EACCES);
    return {};
}
