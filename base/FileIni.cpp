#include "FileIni.h"

#include "Testo.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace {

struct Riga
{
    QByteArray byte; // the line as stored, without its end
    QByteArray fine; // "\r\n", "\n" or "" for the last line
};

// A file that opens with a byte-order mark is Unicode, as Windows reads it:
// UTF-8, or UTF-16 held here as UTF-8 and written back as it came.
enum class Codifica { Ansi, Utf8, Utf16Le, Utf16Be };

struct Contenuto
{
    QList<Riga> righe;
    QByteArray finePreferita = "\r\n";
    Codifica codifica = Codifica::Ansi;

    bool unicode() const { return codifica != Codifica::Ansi; }
    QString decodifica(const QByteArray &byte) const
    {
        return unicode() ? QString::fromUtf8(byte) : Cp1252::decodifica(byte);
    }
    QByteArray codificaTesto(const QString &testo) const { return unicode() ? testo.toUtf8() : Cp1252::codifica(testo); }
};

const QByteArray kBomUtf8("\xEF\xBB\xBF");
const QByteArray kBomUtf16Le("\xFF\xFE");
const QByteArray kBomUtf16Be("\xFE\xFF");

// The text of the file after its mark, as the lines keep it.
QByteArray testoInterno(const QByteArray &file, Codifica &codifica)
{
    codifica = Codifica::Ansi;
    if (file.startsWith(kBomUtf8)) {
        codifica = Codifica::Utf8;
        return file.mid(kBomUtf8.size());
    }
    const bool le = file.startsWith(kBomUtf16Le);
    if (!le && !file.startsWith(kBomUtf16Be))
        return file;
    codifica = le ? Codifica::Utf16Le : Codifica::Utf16Be;
    QStringDecoder decodifica(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QString testo = decodifica(QByteArrayView(file).sliced(2));
    return testo.toUtf8();
}

// The file's bytes for the lines' text, in the file's own encoding.
QByteArray testoEsterno(const QByteArray &interno, Codifica codifica)
{
    switch (codifica) {
    case Codifica::Ansi:
        return interno;
    case Codifica::Utf8:
        return kBomUtf8 + interno;
    case Codifica::Utf16Le:
    case Codifica::Utf16Be:
        break;
    }
    const bool le = codifica == Codifica::Utf16Le;
    QStringEncoder codifica16(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QByteArray corpo = codifica16(QString::fromUtf8(interno));
    return (le ? kBomUtf16Le : kBomUtf16Be) + corpo;
}

bool carica(const QString &file, Contenuto &c)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray tutto = testoInterno(f.readAll(), c.codifica);
    qsizetype inizio = 0;
    bool primaFine = true;
    while (inizio < tutto.size()) {
        qsizetype nl = tutto.indexOf('\n', inizio);
        Riga r;
        if (nl < 0) {
            r.byte = tutto.mid(inizio);
            inizio = tutto.size();
        } else {
            qsizetype fineTesto = nl;
            if (fineTesto > inizio && tutto.at(fineTesto - 1) == '\r')
                --fineTesto;
            r.byte = tutto.mid(inizio, fineTesto - inizio);
            r.fine = tutto.mid(fineTesto, nl + 1 - fineTesto);
            if (primaFine) {
                c.finePreferita = r.fine;
                primaFine = false;
            }
            inizio = nl + 1;
        }
        c.righe.append(r);
    }
    return true;
}

// Section name of a "[name]" line, or a null string for other lines.
QString sezioneDi(const Contenuto &c, const QByteArray &riga)
{
    const QByteArray t = riga.trimmed();
    if (!t.startsWith('['))
        return {};
    const qsizetype chiusa = t.indexOf(']');
    if (chiusa < 0)
        return {};
    return c.decodifica(t.mid(1, chiusa - 1)).trimmed();
}

// A value as stored, as the reader gives it: trimmed, without one pair of
// enclosing quotes.
QString valoreLetto(const QString &scritto)
{
    QString v = scritto.trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// Key and value of a "key=value" line; false for blank, comment and other lines.
bool chiaveDi(const Contenuto &c, const QByteArray &riga, QString &chiave, QString *valore = nullptr)
{
    const QByteArray t = riga.trimmed();
    if (t.isEmpty() || t.startsWith(';'))
        return false;
    const qsizetype uguale = t.indexOf('=');
    if (uguale <= 0)
        return false;
    chiave = c.decodifica(t.left(uguale)).trimmed();
    if (valore)
        *valore = valoreLetto(c.decodifica(t.mid(uguale + 1)));
    return !chiave.isEmpty();
}

// The characters of the text Windows-1252 lacks, each once.
QString fuoriCodifica(const QString &testo)
{
    QStringList mancanti;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const qsizetype n = testo.at(i).isHighSurrogate() && i + 1 < testo.size() ? 2 : 1;
        const QString carattere = testo.mid(i, n);
        bool perso = false;
        Cp1252::codifica(carattere, &perso);
        if (perso && !mancanti.contains(carattere))
            mancanti.append(carattere);
        i += n - 1;
    }
    return mancanti.join(u' ');
}

// Why `testo`, the `cosa` of a line, would not read back.
QString impedimentoTesto(const QString &cosa, const QString &testo)
{
    if (testo.contains(u'\r') || testo.contains(u'\n'))
        return cosa + QStringLiteral(" contiene un ritorno a capo");
    if (const QString mancanti = fuoriCodifica(testo); !mancanti.isEmpty())
        return cosa + QStringLiteral(" contiene caratteri che il file (Windows-1252) non può contenere: ") + mancanti;
    return {};
}

// Index of the first line of the first section named `sezione`, and the end
// (exclusive) of that section's lines; -1 when absent.
qsizetype trovaSezione(const Contenuto &c, const QString &sezione, qsizetype &fine)
{
    for (qsizetype i = 0; i < c.righe.size(); ++i) {
        const QString nome = sezioneDi(c, c.righe[i].byte);
        if (!nome.isNull() && UgualeTesto(nome, sezione)) {
            fine = i + 1;
            while (fine < c.righe.size() && sezioneDi(c, c.righe[fine].byte).isNull())
                ++fine;
            return i;
        }
    }
    fine = -1;
    return -1;
}

qsizetype trovaChiave(const Contenuto &c, qsizetype da, qsizetype a, const QString &chiave)
{
    for (qsizetype i = da; i < a; ++i) {
        QString k;
        if (chiaveDi(c, c.righe[i].byte, k) && UgualeTesto(k, chiave))
            return i;
    }
    return -1;
}

bool salva(const QString &file, const Contenuto &c)
{
    // A file without its owner's write permission is read-only, as the
    // Windows attribute is, even for a user (root) whom the system would let
    // write it.
    const QFileInfo info(file);
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        return false;
    QSaveFile f(file);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray testo;
    for (const Riga &r : c.righe)
        testo += r.byte + r.fine;
    const QByteArray byte = testoEsterno(testo, c.codifica);
    if (f.write(byte) != byte.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QByteArray rigaChiave(const Contenuto &c, const QString &chiave, const QString &valore)
{
    const QString scritto = valoreLetto(valore) == valore ? valore : u'"' + valore + u'"';
    return c.codificaTesto(chiave) + '=' + c.codificaTesto(scritto);
}

// Makes sure the line before an appended one is ended.
void chiudiUltima(Contenuto &c)
{
    if (!c.righe.isEmpty() && c.righe.last().fine.isEmpty())
        c.righe.last().fine = c.finePreferita;
}

} // namespace

bool FileIni::Leggi(const QString &file, const QString &sezione, const QString &chiave, QString &valore)
{
    Contenuto c;
    if (!carica(file, c))
        return false;
    qsizetype fine = -1;
    const qsizetype inizio = trovaSezione(c, sezione, fine);
    const qsizetype riga = inizio < 0 ? -1 : trovaChiave(c, inizio + 1, fine, chiave);
    if (riga < 0)
        return false;
    QString k;
    chiaveDi(c, c.righe[riga].byte, k, &valore);
    return true;
}

QList<QPair<QString, QString>> FileIni::Voci(const QString &file, const QString &sezione)
{
    Contenuto c;
    QList<QPair<QString, QString>> voci;
    if (!carica(file, c))
        return voci;
    qsizetype fine = -1;
    const qsizetype inizio = trovaSezione(c, sezione, fine);
    QStringList viste;
    for (qsizetype i = inizio + 1; inizio >= 0 && i < fine; ++i) {
        QString k, v;
        if (chiaveDi(c, c.righe[i].byte, k, &v) && !viste.contains(k, Qt::CaseInsensitive)) {
            viste.append(k);
            voci.append({k, v});
        }
    }
    return voci;
}

QString FileIni::ImpedimentoSezione(const QString &sezione)
{
    if (QString motivo = impedimentoTesto(QStringLiteral("il nome della sezione"), sezione); !motivo.isEmpty())
        return motivo;
    return sezione.contains(u']') ? QStringLiteral("il nome della sezione contiene \"]\"") : QString();
}

QString FileIni::Impedimento(const QString &sezione, const QString &chiave, const QString &valore)
{
    if (QString motivo = ImpedimentoSezione(sezione); !motivo.isEmpty())
        return motivo;
    if (QString motivo = impedimentoTesto(QStringLiteral("la chiave"), chiave); !motivo.isEmpty())
        return motivo;
    const QString k = chiave.trimmed();
    if (k.isEmpty())
        return QStringLiteral("la chiave è vuota");
    if (k.contains(u'=') || k.startsWith(u';') || k.startsWith(u'['))
        return QStringLiteral("la chiave contiene \"=\" o inizia con \";\" o \"[\"");
    return impedimentoTesto(QStringLiteral("il valore"), valore);
}

bool FileIni::Scrivi(const QString &file, const QString &sezione, const QString &chiave, const QString &valore)
{
    if (!Impedimento(sezione, chiave, valore).isEmpty())
        return false;
    Contenuto c;
    if (QFileInfo::exists(file) && !carica(file, c))
        return false;
    qsizetype fine = -1;
    const qsizetype inizio = trovaSezione(c, sezione, fine);
    if (inizio < 0) {
        chiudiUltima(c);
        c.righe.append({c.codificaTesto(QLatin1Char('[') + sezione + QLatin1Char(']')), c.finePreferita});
        c.righe.append({rigaChiave(c, chiave, valore), c.finePreferita});
        return salva(file, c);
    }
    const qsizetype riga = trovaChiave(c, inizio + 1, fine, chiave);
    if (riga >= 0) {
        c.righe[riga].byte = rigaChiave(c, chiave, valore);
        return salva(file, c);
    }
    // After the section's last non-blank line, so blank separators stay below.
    qsizetype dopo = fine;
    while (dopo > inizio + 1 && c.righe[dopo - 1].byte.trimmed().isEmpty())
        --dopo;
    if (dopo == c.righe.size())
        chiudiUltima(c);
    c.righe.insert(dopo, {rigaChiave(c, chiave, valore), c.finePreferita});
    return salva(file, c);
}

bool FileIni::CancellaChiave(const QString &file, const QString &sezione, const QString &chiave)
{
    Contenuto c;
    if (!QFileInfo::exists(file))
        return true;
    if (!carica(file, c))
        return false;
    qsizetype fine = -1;
    const qsizetype inizio = trovaSezione(c, sezione, fine);
    if (inizio < 0)
        return true;
    const qsizetype riga = trovaChiave(c, inizio + 1, fine, chiave);
    if (riga < 0)
        return true;
    c.righe.removeAt(riga);
    return salva(file, c);
}

bool FileIni::CancellaSezione(const QString &file, const QString &sezione)
{
    Contenuto c;
    if (!QFileInfo::exists(file))
        return true;
    if (!carica(file, c))
        return false;
    qsizetype fine = -1;
    const qsizetype inizio = trovaSezione(c, sezione, fine);
    if (inizio < 0)
        return true;
    c.righe.remove(inizio, fine - inizio);
    return salva(file, c);
}
