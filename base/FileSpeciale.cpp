#include "FileSpeciale.h"

#include <QFileInfo>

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
