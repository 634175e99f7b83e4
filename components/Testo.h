#pragma once
// Text helpers shared by every layer: the one comparison that ignores letter
// case (codes, flags, keys, commands, names) and the Windows-1252 code page
// of the suite's INI and export files.

#include <QByteArray>
#include <QString>

// True when the two texts are equal ignoring letter case.
inline bool UgualeTesto(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// True when `testo` starts with `prefisso`, ignoring letter case.
inline bool IniziaCon(const QString &testo, const QString &prefisso)
{
    return testo.startsWith(prefisso, Qt::CaseInsensitive);
}

namespace Cp1252 {
QString decodifica(const QByteArray &byte);
// Characters outside the code page become "?" and set *perdita.
QByteArray codifica(const QString &testo, bool *perdita = nullptr);
// The same into `uscita`, one byte for each QChar of the text; true when a
// character was lost.
bool codifica(QStringView testo, char *uscita);
} // namespace Cp1252
