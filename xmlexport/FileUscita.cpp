#include "FileUscita.h"

#include "ErroreVb.h"
#include "Testo.h"

#include <QDir>
#include <QFileInfo>

FileUscita::FileUscita(const QString &percorso) : m_percorso(percorso), m_file(percorso)
{
    const QFileInfo info(percorso);
    if (!info.absoluteDir().exists())
        throw ErroreVb(76, QStringLiteral("Impossibile trovare il percorso: ") + percorso);
    m_file.setDirectWriteFallback(false);
    if (info.isDir() || !m_file.open(QIODevice::WriteOnly))
        throw ErroreVb(75, QStringLiteral("Errore di accesso al percorso/file: ") + percorso);
    m_aperto = true;
}

FileUscita::~FileUscita()
{
    Annulla();
}

void FileUscita::ScriviRiga(const QString &riga)
{
    QByteArray byte = Cp1252::codifica(riga);
    byte.append("\r\n", 2);
    if (m_file.write(byte) != byte.size())
        throw ErroreVb(75, QStringLiteral("Errore di accesso al percorso/file: ") + m_percorso + QStringLiteral(" (")
                               + m_file.errorString() + u')');
}

void FileUscita::Completa()
{
    if (!m_aperto)
        return;
    m_aperto = false;
    if (!m_file.commit())
        throw ErroreVb(75, QStringLiteral("Errore di accesso al percorso/file: ") + m_percorso + QStringLiteral(" (")
                               + m_file.errorString() + u')');
}

void FileUscita::Annulla()
{
    if (!m_aperto)
        return;
    m_aperto = false;
    m_file.cancelWriting();
    m_file.commit(); // after cancelWriting this only removes the temporary file
}
