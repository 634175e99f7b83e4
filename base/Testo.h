#pragma once
// Text helpers shared by every layer: the one comparison that ignores letter
// case (codes, flags, keys, commands, names), the characters an XML file can
// carry and the Windows-1252 code page of the suite's INI and export files.

#include <QByteArray>
#include <QString>

// True when the two texts are equal ignoring letter case. Codes and flags
// are plain ASCII, compared here; any other letter goes to Qt's folding.
// Folding keeps a text's length, so texts of two lengths differ.
inline bool UgualeTesto(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    const char16_t *x = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *y = reinterpret_cast<const char16_t *>(b.constData());
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t c = x[i];
        char16_t d = y[i];
        if (c == d)
            continue;
        if (c >= 0x80 || d >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (c >= u'A' && c <= u'Z')
            c += 32;
        if (d >= u'A' && d <= u'Z')
            d += 32;
        if (c != d)
            return false;
    }
    return true;
}

// A text as the key of a hash. Codes and keys are mostly shorter than eight
// characters, which Qt's own hash of a text takes through a path that costs
// this kind of processor some 130 ns a lookup, thirty times a longer text's:
// a run looks codes up hundreds of thousands of times.
struct ChiaveTesto
{
    QString testo;
    bool operator==(const ChiaveTesto &) const = default;
};
size_t qHash(const ChiaveTesto &chiave, size_t seme = 0) noexcept;

// The text without the blanks after it: a code filled to the width of a
// fixed-length column ("EUR  ") as the column's key compares it.
inline QString SenzaSpaziFinali(const QString &testo)
{
    qsizetype n = testo.size();
    while (n > 0 && testo[n - 1] == u' ')
        --n;
    return testo.left(n);
}

// True when `testo` starts with `prefisso`, ignoring letter case.
inline bool IniziaCon(const QString &testo, const QString &prefisso)
{
    return testo.startsWith(prefisso, Qt::CaseInsensitive);
}

// True for a character XML 1.0 can carry: not U+FFFE, U+FFFF, half of a
// surrogate pair or a control character other than tab, CR and LF.
constexpr bool CarattereXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

namespace Cp1252 {
QString decodifica(const QByteArray &byte);
// Characters outside the code page become "?" and set *perdita.
QByteArray codifica(const QString &testo, bool *perdita = nullptr);
// The same into `uscita`, one byte for each QChar of the text; true when a
// character was lost.
bool codifica(QStringView testo, char *uscita);
} // namespace Cp1252
