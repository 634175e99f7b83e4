#include "FileIni.h"

#include "ErroreVb.h"
#include "FileUscita.h"
#include "Testo.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Riga
{
    QByteArray byte; // the line as stored, without its end
    QByteArray fine; // "\r\n", "\n", "\r" or "" for the last line
};

// A file that opens with a byte-order mark is Unicode, as Windows reads it:
// UTF-8, or UTF-16 held here as UTF-8 and written back as it came. One
// without a mark whose bytes beyond ASCII are all UTF-8 was saved so by an
// editor, and stays so; any other is in the code page.
enum class Codifica { Ansi, Utf8, Utf8SenzaSegno, Utf16Le, Utf16Be };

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

// True for bytes beyond ASCII that are all well-formed UTF-8: text in the
// code page almost never is (an accented letter would have to be followed
// by one of a few symbols each time).
bool utf8SenzaSegno(const QByteArray &file)
{
    if (std::all_of(file.begin(), file.end(), [](char c) { return uchar(c) < 0x80; }))
        return false;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString testo = utf8(file);
    return !utf8.hasError();
}

// The text of the file after its mark, as the lines keep it.
QByteArray testoInterno(const QByteArray &file, Codifica &codifica)
{
    codifica = Codifica::Ansi;
    if (file.startsWith(kBomUtf8)) {
        codifica = Codifica::Utf8;
        return file.mid(kBomUtf8.size());
    }
    const bool le = file.startsWith(kBomUtf16Le);
    if (!le && !file.startsWith(kBomUtf16Be)) {
        if (utf8SenzaSegno(file))
            codifica = Codifica::Utf8SenzaSegno;
        return file;
    }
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
    case Codifica::Utf8SenzaSegno:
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

// The file's bytes; false when it cannot be read or is no file (a folder,
// a pipe or a device, which would never end or never answer).
bool leggiByte(const QString &file, QByteArray &byte)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat s;
    QFile f;
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode) || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    byte = f.readAll();
    return f.error() == QFileDevice::NoError;
}

// The length of the line end at `i` ("\r\n", "\n" or a lone "\r", as
// the editors that write them read them), 0 for no line end.
qsizetype fineRiga(const QByteArray &testo, qsizetype i)
{
    if (testo.at(i) == '\n')
        return 1;
    if (testo.at(i) != '\r')
        return 0;
    return i + 1 < testo.size() && testo.at(i + 1) == '\n' ? 2 : 1;
}

bool carica(const QString &file, Contenuto &c)
{
    QByteArray byte;
    if (!leggiByte(file, byte))
        return false;
    const QByteArray tutto = testoInterno(byte, c.codifica);
    bool primaFine = true;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < tutto.size();) {
        const qsizetype fine = fineRiga(tutto, i);
        if (fine == 0) {
            ++i;
            continue;
        }
        c.righe.append({tutto.mid(inizio, i - inizio), tutto.mid(i, fine)});
        if (primaFine) {
            c.finePreferita = c.righe.last().fine;
            primaFine = false;
        }
        i += fine;
        inizio = i;
    }
    if (inizio < tutto.size())
        c.righe.append({tutto.mid(inizio), QByteArray()});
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
    QByteArray testo;
    for (const Riga &r : c.righe)
        testo += r.byte + r.fine;
    try {
        FileUscita f(file);
        f.AggiungiByte(testoEsterno(testo, c.codifica));
        f.Completa();
        return true;
    } catch (const ErroreVb &) {
        return false;
    }
}

// Held from reading a file to putting its new content in place, so that
// sessions writing keys of one file at once lose none of them. The lock is
// a file beside the one the path leads to, since each write replaces that
// one, and goes when released; a folder where it cannot be made takes no
// write anyway.
class BloccoScrittura
{
public:
    explicit BloccoScrittura(const QString &file)
        : m_nome(QFile::encodeName(FileUscita::Destinazione(file) + QStringLiteral(".lock")))
    {
        while (prendi() && !valido()) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~BloccoScrittura()
    {
        if (m_fd < 0)
            return;
        ::unlink(m_nome.constData());
        ::close(m_fd);
    }
    BloccoScrittura(const BloccoScrittura &) = delete;
    BloccoScrittura &operator=(const BloccoScrittura &) = delete;

private:
    bool prendi()
    {
        // Opened to read only: the lock file another user's session made
        // is, by the umask, writable by that user alone, and a lock needs
        // no more than this. A link in its place (the folder is shared) is
        // not followed, or an empty file would be made wherever it leads;
        // the write then goes on without the lock.
        m_fd = ::open(m_nome.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return false;
        while (::flock(m_fd, LOCK_EX) != 0)
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return false;
            }
        return true;
    }
    // The lock taken is still the one of that name: the session that held
    // it before has not removed it meanwhile.
    bool valido() const
    {
        struct stat preso, nome;
        return ::fstat(m_fd, &preso) == 0 && ::stat(m_nome.constData(), &nome) == 0 && preso.st_dev == nome.st_dev
               && preso.st_ino == nome.st_ino;
    }

    QByteArray m_nome;
    int m_fd = -1;
};

// Reads the file, lets `cambia` change its lines and writes them, under
// the lock; `cambia` answers false when there is nothing to change. A
// missing file is taken as empty when `crea`, else left missing.
bool modifica(const QString &file, bool crea, const std::function<bool(Contenuto &)> &cambia)
{
    BloccoScrittura blocco(file);
    Contenuto c;
    if (QFileInfo::exists(file)) {
        if (!carica(file, c))
            return false;
    } else if (!crea) {
        return true;
    }
    return !cambia(c) || salva(file, c);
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

// key=value in place of the first line of the key in the first section of
// that name, else after that section's last line, else in a new section.
void metti(Contenuto &c, const QString &sezione, const QString &chiave, const QString &valore)
{
    qsizetype fine = -1;
    const qsizetype inizio = trovaSezione(c, sezione, fine);
    if (inizio < 0) {
        chiudiUltima(c);
        c.righe.append({c.codificaTesto(QLatin1Char('[') + sezione + QLatin1Char(']')), c.finePreferita});
        c.righe.append({rigaChiave(c, chiave, valore), c.finePreferita});
        return;
    }
    const qsizetype riga = trovaChiave(c, inizio + 1, fine, chiave);
    if (riga >= 0) {
        c.righe[riga].byte = rigaChiave(c, chiave, valore);
        return;
    }
    // After the section's last non-blank line, so blank separators stay below.
    qsizetype dopo = fine;
    while (dopo > inizio + 1 && c.righe[dopo - 1].byte.trimmed().isEmpty())
        --dopo;
    if (dopo == c.righe.size())
        chiudiUltima(c);
    c.righe.insert(dopo, {rigaChiave(c, chiave, valore), c.finePreferita});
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
    QSet<QString> viste; // folded as UgualeTesto folds them
    for (qsizetype i = inizio + 1; inizio >= 0 && i < fine; ++i) {
        QString k, v;
        if (chiaveDi(c, c.righe[i].byte, k, &v) && !viste.contains(k.toCaseFolded())) {
            viste.insert(k.toCaseFolded());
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
    return modifica(file, true, [&](Contenuto &c) {
        metti(c, sezione, chiave, valore);
        return true;
    });
}

bool FileIni::CancellaChiave(const QString &file, const QString &sezione, const QString &chiave)
{
    return modifica(file, false, [&](Contenuto &c) {
        qsizetype fine = -1;
        const qsizetype inizio = trovaSezione(c, sezione, fine);
        const qsizetype riga = inizio < 0 ? -1 : trovaChiave(c, inizio + 1, fine, chiave);
        if (riga < 0)
            return false;
        c.righe.removeAt(riga);
        return true;
    });
}

bool FileIni::CancellaSezione(const QString &file, const QString &sezione)
{
    return modifica(file, false, [&](Contenuto &c) {
        qsizetype fine = -1;
        const qsizetype inizio = trovaSezione(c, sezione, fine);
        if (inizio < 0)
            return false;
        c.righe.remove(inizio, fine - inizio);
        return true;
    });
}
