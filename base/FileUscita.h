#pragma once
// A file written whole, as an export's output (lines of the Windows-1252
// code page ended by CR LF) or an INI's new content. It is written beside
// the target under a temporary name and takes the target's name only when
// Completa is called, so a run that fails or stops leaves the earlier file
// of that name as it was and no temporary file behind. A link is written
// through: the file it leads to takes the content. The new file keeps the
// earlier one's permissions, and its owner and group where the system lets
// it. A failure names the cause the system gave.

#include <QByteArray>
#include <QString>

#include <cstring>
#include <memory>
#include <sys/types.h>

class FileUscita
{
public:
    // ErroreVb 76 when the folder does not exist, 75 when the file cannot be
    // created there or is read-only.
    explicit FileUscita(const QString &percorso);
    ~FileUscita();
    FileUscita(const FileUscita &) = delete;
    FileUscita &operator=(const FileUscita &) = delete;

    // ErroreVb 75 when the system refuses the write (a full disk ...).
    void ScriviRiga(QStringView riga)
    {
        Aggiungi(riga);
        FineRiga();
    }
    // A line in pieces, then its end. A text goes into the code page, one
    // byte for each QChar; a Latin-1 text (a tag) as it is.
    void Aggiungi(QStringView testo);
    // A text of ASCII characters alone (most values of an export), which
    // the code page keeps as they are.
    void AggiungiAscii(QStringView testo)
    {
        if (testo.size() > libero())
            return Aggiungi(testo);
        char *p = m_dati.get() + m_usati;
        for (const QChar c : testo)
            *p++ = char(c.unicode());
        m_usati += testo.size();
    }
    // Bytes as they are, in whatever encoding the file has.
    void AggiungiByte(QByteArrayView byte) { aggiungiLungo(QLatin1StringView(byte.data(), byte.size())); }
    void Aggiungi(QLatin1StringView testo)
    {
        if (testo.size() > libero())
            return aggiungiLungo(testo);
        std::memcpy(m_dati.get() + m_usati, testo.data(), std::size_t(testo.size()));
        m_usati += testo.size();
    }
    void Tabulazioni(int n)
    {
        for (; n > 0; --n)
            Aggiungi(QLatin1StringView("\t"));
    }
    void FineRiga()
    {
        Aggiungi(QLatin1StringView("\r\n"));
        if (m_usati >= kBlocco)
            scarica();
    }
    // Replaces the target with what was written; ErroreVb 75 on failure,
    // the target then as it was.
    void Completa();
    // Drops what was written; the target stays as it was.
    void Annulla();
    bool Aperto() const { return m_fd >= 0; }
    const QString &Percorso() const { return m_percorso; }

    // The file a path leads to, links followed, even to a file not there yet.
    static QString Destinazione(const QString &percorso);
    // The template (for mkstemp) of a temporary file beside `bersaglio`: its
    // name and a suffix, or a short name of its own when the suffix would
    // take the name past what the folder's file system holds, which would
    // refuse a name it takes. Empty when the target's own name is longer
    // than that.
    static QByteArray NomeTemporaneo(const QByteArray &bersaglio);
    // Gives the file open as `fd` the owner and group of `bersaglio`, as far
    // as the system lets them be kept: a file that several users write (the
    // INI of every workstation, a shared folder's list) would otherwise
    // become the last writer's, and the others could no longer replace it.
    static void TieniProprietario(int fd, const QByteArray &bersaglio);
    // The permissions of a file written in place of `bersaglio`: its own,
    // or those of a new file.
    static mode_t Permessi(const QByteArray &bersaglio);

private:
    // Lines are gathered and handed to the system in blocks of this size.
    static constexpr qsizetype kBlocco = 64 * 1024;
    static constexpr qsizetype kSpazio = 2 * kBlocco;
    // The disk is set to write every this many bytes as soon as they are
    // handed over, while the run goes on, so that the sync of Completa
    // waits only for the last ones.
    static constexpr qint64 kAvvioScrittura = 4 * 1024 * 1024;

    qsizetype libero() const { return kSpazio - m_usati; }
    void aggiungiLungo(QLatin1StringView testo);
    // Writes out what the buffer holds.
    void scarica();
    [[noreturn]] void errore(int codice);

    QString m_percorso;
    // The target and the temporary file, in the system's encoding of names.
    QByteArray m_bersaglio;
    QByteArray m_temporaneo;
    int m_fd = -1;
    std::unique_ptr<char[]> m_dati;
    qsizetype m_usati = 0;
    qint64 m_consegnati = 0; // bytes handed to the system
    qint64 m_avviati = 0;    // of them, those the disk was set to write
};
