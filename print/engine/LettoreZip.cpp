/*
 * Checks a zip archive by reading it back: Directory finds the end record near the file's end and
 * lists the members from the central directory, then Leggi hands each member, in directory order,
 * to Estrai. Estrai seeks to the member's local header, copies or inflates its data in 64 KiB
 * blocks for the receiver that apri gives, and compares the byte count and CRC with the
 * directory's values. The first failure ends the reading and is reported with the member's name.
 */
#include "LettoreZip.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>

namespace {

constexpr quint32 kFineDirectory = 0x06054b50;
constexpr quint32 kVoceDirectory = 0x02014b50;
constexpr quint32 kIntestazioneLocale = 0x04034b50;
constexpr qint64 kBlocco = 64 * 1024;

// Zip fields are little-endian; the caller keeps pos+1 (pos+3 for U32) inside the array.
quint32 U16(const QByteArray &b, qsizetype pos)
{
    return quint32(uchar(b.at(pos))) | quint32(uchar(b.at(pos + 1))) << 8;
}

quint32 U32(const QByteArray &b, qsizetype pos)
{
    return U16(b, pos) | U16(b, pos + 2) << 16;
}

// One member as the central directory describes it.
struct Membro
{
    QString nome;
    quint32 metodo = 0;
    quint32 crc = 0;
    quint32 compresso = 0;
    quint32 dimensione = 0;
    quint32 locale = 0;
};

// The central directory's members; false with `errore` set when it cannot
// be read.
bool Directory(QFile &f, QList<Membro> &membri, QString &errore)
{
    // The end record is 22 bytes followed by a comment of at most 0xFFFF bytes, so only that tail
    // is read; a file under 22 bytes cannot hold it.
    const qint64 coda = std::min<qint64>(f.size(), 22 + 0xFFFF);
    if (coda < 22 || !f.seek(f.size() - coda)) {
        errore = QStringLiteral("archivio troppo corto");
        return false;
    }
    const QByteArray fine = f.read(coda);
    // The scan runs backward from the last possible start, e.g. a 100-byte tail is first tried at
    // 78.
    qsizetype pos = fine.size() - 22;
    while (pos >= 0 && U32(fine, pos) != kFineDirectory)
        --pos;
    if (pos < 0) {
        errore = QStringLiteral("fine dell'archivio mancante");
        return false;
    }
    // Offsets 10, 12 and 16 of the end record hold the total entry count, the directory's size and
    // its start offset.
    const quint32 voci = U16(fine, pos + 10);
    const quint32 dimensione = U32(fine, pos + 12);
    const quint32 inizio = U32(fine, pos + 16);
    if (!f.seek(inizio)) {
        errore = QStringLiteral("directory dell'archivio mancante");
        return false;
    }
    const QByteArray dir = f.read(dimensione);
    qsizetype p = 0;
    for (quint32 i = 0; i < voci; ++i) {
        // Each entry has a 46-byte fixed part; a short directory or a wrong signature stops here
        // instead of reading past the data.
        if (p + 46 > dir.size() || U32(dir, p) != kVoceDirectory) {
            errore = QStringLiteral("directory dell'archivio incompleta");
            return false;
        }
        const quint32 lunghezzaNome = U16(dir, p + 28);
        Membro m{QString::fromUtf8(dir.mid(p + 46, lunghezzaNome)), U16(dir, p + 10), U32(dir, p + 16),
                 U32(dir, p + 20), U32(dir, p + 24), U32(dir, p + 42)};
        // 0xFFFFFFFF means the real value is in a zip64 extra field, which is not read, so the
        // archive is refused rather than checked with wrong sizes.
        if (m.compresso == 0xFFFFFFFF || m.dimensione == 0xFFFFFFFF || m.locale == 0xFFFFFFFF) {
            errore = QStringLiteral("archivio zip64 non verificabile");
            return false;
        }
        membri.append(m);
        // The next entry follows the fixed part, the name, the extra field and the comment.
        p += 46 + lunghezzaNome + U16(dir, p + 30) + U16(dir, p + 32);
    }
    return true;
}

// Inflates (or copies, when stored) the member's data, handing it on in
// blocks; the size and CRC are checked.
QString Estrai(QFile &f, const Membro &m, const LettoreZip::Blocchi &ricevi)
{
    if (!f.seek(m.locale))
        return QStringLiteral("intestazione mancante");
    const QByteArray intestazione = f.read(30);
    if (intestazione.size() < 30 || U32(intestazione, 0) != kIntestazioneLocale)
        return QStringLiteral("intestazione mancante");
    // The data start after the local header's own name and extra lengths, which can differ from
    // the directory's.
    if (!f.seek(m.locale + 30 + U16(intestazione, 26) + U16(intestazione, 28)))
        return QStringLiteral("dati mancanti");
    if (m.metodo != 0 && m.metodo != Z_DEFLATED)
        return QStringLiteral("metodo di compressione %1 non previsto").arg(m.metodo);

    z_stream z{};
    // Negative window bits select raw deflate, without the zlib header.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return QStringLiteral("decompressione non avviata");
    QByteArray uscita(kBlocco, Qt::Uninitialized);
    uLong crc = crc32(0, nullptr, 0);
    quint64 letti = 0;
    quint64 prodotti = 0;
    int esito = Z_OK;
    // An early end of file breaks out and then fails the size check as incomplete data.
    while (esito != Z_STREAM_END && letti < m.compresso) {
        const QByteArray entrata = f.read(std::min<qint64>(kBlocco, m.compresso - letti));
        if (entrata.isEmpty())
            break;
        letti += quint64(entrata.size());
        auto consegna = [&](const char *dati, qsizetype n) {
            crc = crc32(crc, reinterpret_cast<const Bytef *>(dati), uInt(n));
            prodotti += quint64(n);
            if (ricevi)
                ricevi(QByteArrayView(dati, n));
        };
        if (m.metodo == 0) {
            consegna(entrata.constData(), entrata.size());
            continue;
        }
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(entrata.constData()));
        z.avail_in = uInt(entrata.size());
        do {
            z.next_out = reinterpret_cast<Bytef *>(uscita.data());
            z.avail_out = uInt(uscita.size());
            esito = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress with this input, so more input is read.
            if (esito != Z_OK && esito != Z_STREAM_END && esito != Z_BUF_ERROR) {
                inflateEnd(&z);
                return QStringLiteral("dati compressi non validi");
            }
            consegna(uscita.constData(), uscita.size() - qsizetype(z.avail_out));
        } while ((z.avail_in > 0 || z.avail_out == 0) && esito != Z_STREAM_END);
    }
    inflateEnd(&z);
    // Stored members have no stream end, so only the size decides for them.
    if ((m.metodo != 0 && esito != Z_STREAM_END) || prodotti != m.dimensione)
        return QStringLiteral("dati incompleti");
    if (crc != m.crc)
        return QStringLiteral("CRC errato");
    return {};
}

} // namespace

QString LettoreZip::Leggi(const QString &file, const std::function<Blocchi(const QString &nome)> &apri)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    QList<Membro> membri;
    QString errore;
    if (!Directory(f, membri, errore))
        return errore;
    for (const Membro &m : membri) {
        // A null apri, or a null receiver from it, means the member is only checked.
        errore = Estrai(f, m, apri ? apri(m.nome) : Blocchi());
        if (!errore.isEmpty())
            return m.nome + QStringLiteral(": ") + errore;
    }
    return {};
}
