#include "FileUscita.h"

#include "ErroreVb.h"
#include "FileSpeciale.h"
#include "Testo.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ErroreVb erroreAccesso(const QString &percorso, const QString &causa)
{
    return ErroreVb(75, QStringLiteral("Errore di accesso al percorso/file: ") + percorso + QStringLiteral(" (") + causa
                            + u')');
}

ErroreVb erroreAccesso(const QString &percorso, int codice)
{
    return erroreAccesso(percorso, CausaSistema(codice));
}

} // namespace

QByteArray FileUscita::NomeTemporaneo(const QByteArray &bersaglio)
{
    const qsizetype barra = bersaglio.lastIndexOf('/');
    const QByteArray cartella = bersaglio.left(barra + 1);
    const qsizetype nome = bersaglio.size() - (barra + 1);
    const long massimo = ::pathconf(cartella.isEmpty() ? "." : cartella.constData(), _PC_NAME_MAX);
    if (massimo > 0 && nome > massimo)
        return {};
    if (massimo > 0 && nome + 7 > massimo)
        return cartella + ".vitral.XXXXXX";
    return bersaglio + ".XXXXXX";
}

void FileUscita::TieniProprietario(int fd, const QByteArray &bersaglio)
{
    struct stat s;
    if (::stat(bersaglio.constData(), &s) != 0)
        return;
    if (::fchown(fd, s.st_uid, s.st_gid) != 0 && ::fchown(fd, uid_t(-1), s.st_gid) != 0) {
        // Neither: the new file keeps its writer's, as a new file would.
    }
}

mode_t FileUscita::Permessi(const QByteArray &bersaglio)
{
    struct stat s;
    if (::stat(bersaglio.constData(), &s) == 0)
        return s.st_mode & 07777;
    const mode_t maschera = umask(0);
    umask(maschera);
    return 0666 & ~maschera;
}

// A link is written through, so that the file it names (a shared folder's,
// say) takes the new content and the link stays.
QString FileUscita::Destinazione(const QString &percorso)
{
    QFileInfo info(percorso);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    if (const QString reale = info.canonicalFilePath(); !reale.isEmpty())
        return reale;
    // A link to a file not there yet may lead there through other links:
    // each is followed, or the last would be replaced by the file. A loop
    // (no end within the system's own limit) keeps the first link's target.
    const QString primo = info.symLinkTarget();
    for (int salti = 0; info.isSymLink() && salti < 40; ++salti)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? primo : info.absoluteFilePath();
}

FileUscita::FileUscita(const QString &percorso) : m_percorso(percorso)
{
    const QFileInfo info(Destinazione(percorso));
    if (!info.absoluteDir().exists())
        throw ErroreVb(76, QStringLiteral("Impossibile trovare il percorso: ") + percorso);
    // A folder, a pipe or a device, a read-only file.
    if (const QString causa = CausaDestinazioneRifiutata(info.absoluteFilePath()); !causa.isEmpty())
        throw erroreAccesso(percorso, causa);
    m_bersaglio = QFile::encodeName(info.absoluteFilePath());
    m_temporaneo = NomeTemporaneo(m_bersaglio);
    if (m_temporaneo.isEmpty())
        throw erroreAccesso(percorso, ENAMETOOLONG);
    m_fd = mkostemp(m_temporaneo.data(), O_CLOEXEC);
    if (m_fd < 0)
        throw erroreAccesso(percorso, errno);
    // Before the permissions: a change of owner clears the set-id bits.
    TieniProprietario(m_fd, m_bersaglio);
    fchmod(m_fd, Permessi(m_bersaglio));
    m_dati = std::make_unique<char[]>(std::size_t(kSpazio));
}

FileUscita::~FileUscita()
{
    Annulla();
}

void FileUscita::Aggiungi(QStringView testo)
{
    while (!testo.isEmpty()) {
        if (libero() == 0)
            scarica();
        const QStringView pezzo = testo.first(std::min(testo.size(), libero()));
        Cp1252::codifica(pezzo, m_dati.get() + m_usati);
        m_usati += pezzo.size();
        testo = testo.sliced(pezzo.size());
    }
}

void FileUscita::aggiungiLungo(QLatin1StringView testo)
{
    while (!testo.isEmpty()) {
        if (libero() == 0)
            scarica();
        const QLatin1StringView pezzo = testo.first(std::min(testo.size(), libero()));
        std::memcpy(m_dati.get() + m_usati, pezzo.data(), std::size_t(pezzo.size()));
        m_usati += pezzo.size();
        testo = testo.sliced(pezzo.size());
    }
}

void FileUscita::scarica()
{
    const char *dati = m_dati.get();
    qsizetype resto = m_usati;
    while (resto > 0) {
        const ssize_t scritti = ::write(m_fd, dati, size_t(resto));
        if (scritti < 0) {
            if (errno == EINTR)
                continue;
            errore(errno);
        }
        dati += scritti;
        resto -= scritti;
        m_consegnati += scritti;
    }
    m_usati = 0;
    // Only a start: its failure (a file system that cannot) leaves the
    // whole writing to the sync.
    if (m_consegnati - m_avviati >= kAvvioScrittura) {
        ::sync_file_range(m_fd, m_avviati, m_consegnati - m_avviati, SYNC_FILE_RANGE_WRITE);
        m_avviati = m_consegnati;
    }
}

void FileUscita::errore(int codice)
{
    Annulla();
    throw erroreAccesso(m_percorso, codice);
}

void FileUscita::Completa()
{
    if (!Aperto())
        return;
    scarica();
    // On the disk before it takes the target's name; a file system that
    // cannot sync (EINVAL) has nothing to sync.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        errore(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(m_temporaneo.constData(), m_bersaglio.constData()) != 0) {
        const int codice = errno;
        ::unlink(m_temporaneo.constData());
        throw erroreAccesso(m_percorso, codice);
    }
}

void FileUscita::Annulla()
{
    if (!Aperto())
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temporaneo.constData());
    m_usati = 0;
}
