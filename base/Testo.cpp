#include "Testo.h"

#include <cstdint>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F; 0 marks the five
// bytes the code page leaves undefined, which map to the same code point.
constexpr char16_t kAlti[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
} // namespace

QString Cp1252::decodifica(const QByteArray &byte)
{
    QString s;
    s.reserve(byte.size());
    for (char c : byte) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F && kAlti[b - 0x80] != 0)
            s.append(QChar(kAlti[b - 0x80]));
        else
            s.append(QChar(b));
    }
    return s;
}

bool Cp1252::codifica(QStringView testo, char *uscita)
{
    bool perso = false;
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u <= 0x9F && kAlti[u - 0x80] == 0)) {
            *uscita++ = static_cast<char>(u);
            continue;
        }
        char trovato = '?';
        for (int i = 0; i < 32; ++i) {
            if (kAlti[i] == u) {
                trovato = static_cast<char>(0x80 + i);
                break;
            }
        }
        perso = perso || trovato == '?';
        *uscita++ = trovato;
    }
    return perso;
}

QByteArray Cp1252::codifica(const QString &testo, bool *perdita)
{
    QByteArray out(testo.size(), Qt::Uninitialized);
    const bool perso = codifica(testo, out.data());
    if (perdita)
        *perdita = perso;
    return out;
}

size_t qHash(const ChiaveTesto &chiave, size_t seme) noexcept
{
    // FNV-1a over the UTF-16 units, then mixed with the seed as MurmurHash3
    // finishes its hash.
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const QChar c : chiave.testo) {
        h ^= c.unicode();
        h *= 0x100000001b3u;
    }
    h ^= seme;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdu;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53u;
    h ^= h >> 33;
    return size_t(h);
}
