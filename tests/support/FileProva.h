#pragma once
// A whole file read or written by a test.

#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes; empty when it cannot be read.
inline QByteArray LeggiFile(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file as UTF-8 text; empty when it cannot be read.
inline QString LeggiTesto(const QString &percorso)
{
    return QString::fromUtf8(LeggiFile(percorso));
}

// Makes `contenuto` the whole file; false when not all of it was written.
inline bool ScriviFile(const QString &percorso, const QByteArray &contenuto)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenuto) == contenuto.size();
}
