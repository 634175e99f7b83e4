#include "CriptaStringhe.h"

#include "AperturaDb.h"
#include "ErroreVb.h"
#include "FileSpeciale.h"
#include "Messaggi.h"
#include "MsgCom.h"
#include "Processi.h"
#include "Testo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kFileCF = QStringLiteral("CF.txt");
const QString kFileEnc = QStringLiteral("CF.enc");
const QString kFileB64 = QStringLiteral("cfenc.b64");

// Removes every file of the folder named as one of `nomi`, whatever its
// letter case, reading the folder once: a call for each of a thousand codes
// would otherwise read it after each removal. A link to no file counts: the
// writes would go through it, the plain code to wherever it leads.
void Elimina(const QString &cartella, std::initializer_list<QString> nomi)
{
    QDirIterator voci(cartella.isEmpty() ? QStringLiteral(".") : cartella,
                      QDir::Files | QDir::Hidden | QDir::System);
    while (voci.hasNext()) {
        voci.next();
        const QString nome = voci.fileName();
        if (std::any_of(nomi.begin(), nomi.end(), [&nome](const QString &n) { return UgualeTesto(nome, n); }))
            QFile::remove(voci.filePath());
    }
}

ErroreVb Base64Mancante(const QString &cartella)
{
    return ErroreVb(53, QStringLiteral("Impossibile trovare il file: ") + ConSeparatore(cartella) + kFileB64);
}

bool FileNonVuoto(const QString &cartella, const QString &nome)
{
    const QString f = TrovaFile(cartella, nome);
    return !f.isEmpty() && QFileInfo(f).size() > 0;
}

// The message followed by why the run failed, in OpenSSL's own words.
QString ConMotivo(const QString &messaggio, const EsitoProcesso &esecuzione)
{
    const QString motivo =
        esecuzione.erroriProgramma.isEmpty() ? esecuzione.errore : esecuzione.erroriProgramma;
    if (motivo.isEmpty())
        return messaggio;
    QString righe = motivo;
    righe.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    return messaggio + QStringLiteral(": ") + righe;
}

// Whether the certificate may hold an RSA key, the only kind that encrypts
// a code: an RSA key's certificate carries the rsaEncryption identifier
// (one signed with RSA carries another). The file is DER, or PEM whose
// blocks are all looked into.
bool ChiavePuoEssereRsa(const QString &cert)
{
    QFile f(cert);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray testo = f.read(1 << 20);
    QByteArray der;
    for (qsizetype inizio = testo.indexOf("-----BEGIN"); inizio >= 0; inizio = testo.indexOf("-----BEGIN", inizio)) {
        const qsizetype corpo = testo.indexOf('\n', inizio);
        const qsizetype fine = corpo < 0 ? -1 : testo.indexOf("-----END", corpo);
        if (fine < 0)
            break;
        der += QByteArray::fromBase64(testo.mid(corpo, fine - corpo));
        inizio = fine;
    }
    if (der.isEmpty())
        der = testo;
    static const QByteArray rsaEncryption("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x01\x01", 11);
    return der.contains(rsaEncryption);
}

// What the certificate has to do with a failed encryption, in words
// (OpenSSL tells it in English alone), "" when nothing: a file that holds
// no certificate openssl reads (any text, nothing, a private key), or a
// certificate whose key cannot encrypt (not RSA), is the operator's to
// mend. An openssl that does not run, or crashes, says nothing of the file.
QString CausaCertificato(const QString &programma, const QString &cert)
{
    const EsitoProcesso lettura =
        EseguiEAttendi(programma, {QStringLiteral("x509"), QStringLiteral("-in"), cert, QStringLiteral("-noout")});
    if (!lettura.avviato || !lettura.terminato)
        return {};
    if (lettura.codiceUscita != 0)
        return QStringLiteral(": il file del certificato ") + cert
               + QStringLiteral(" non contiene un certificato leggibile");
    if (!ChiavePuoEssereRsa(cert))
        return QStringLiteral(": la chiave del certificato ") + cert
               + QStringLiteral(" non è di tipo RSA e non può criptare i codici fiscali");
    return {};
}

// The work folder held by one call at a time, across the program's
// sessions: they share it (the main INI's), and a call run between the two
// runs of another would hand it its own citizen's code. A folder that
// cannot be locked (missing, or on a file system without locks) is used
// as it is.
class CartellaRiservata
{
public:
    CartellaRiservata() = default;
    ~CartellaRiservata()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CartellaRiservata(const CartellaRiservata &) = delete;
    CartellaRiservata &operator=(const CartellaRiservata &) = delete;

    // Waits while another call holds the folder.
    void Prendi(const QString &cartella)
    {
        m_fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }

private:
    int m_fd = -1;
};

} // namespace

QString ConSeparatore(const QString &cartella)
{
    if (cartella.endsWith(u'/') || cartella.endsWith(u'\\'))
        return cartella;
    return cartella + u'/';
}

QString TrovaFile(const QString &cartella, const QString &nome)
{
    return TrovaFile(QDir(cartella.isEmpty() ? QStringLiteral(".") : cartella).filePath(nome));
}

QString ProgrammaOpenssl(const QString &cartella)
{
    const QString proprio = TrovaFile(cartella, QStringLiteral("openssl"));
    if (!proprio.isEmpty() && QFileInfo(proprio).isExecutable())
        return proprio;
    return QStandardPaths::findExecutable(QStringLiteral("openssl"));
}

QString PercorsoCertificato(const QString &cartellaOpenssl, const QString &certificato)
{
    if (QDir::isAbsolutePath(certificato) || certificato.mid(1, 1) == QLatin1String(":")
        || certificato.startsWith(QLatin1String("\\\\"))) {
        if (QFileInfo(certificato).isFile())
            return certificato;
        const QFileInfo info(certificato);
        const QString trovato = TrovaFile(info.path(), info.fileName());
        return trovato.isEmpty() ? certificato : trovato;
    }
    const QString trovato = TrovaFile(cartellaOpenssl, certificato);
    return trovato.isEmpty() ? ConSeparatore(cartellaOpenssl) + certificato : trovato;
}

QString CertificatoScaduto(const QString &cartellaOpenssl, const QString &certificato)
{
    const QString cartella = ConSeparatore(cartellaOpenssl);
    const QString programma = ProgrammaOpenssl(cartella);
    const QString cert = PercorsoCertificato(cartella, certificato);
    if (programma.isEmpty() || !QFileInfo(cert).isFile())
        return {};
    // Exit status 1 with nothing on standard error: read, and past its end.
    const EsitoProcesso esito = EseguiEAttendi(
        programma, {QStringLiteral("x509"), QStringLiteral("-in"), cert, QStringLiteral("-noout"),
                    QStringLiteral("-checkend"), QStringLiteral("0")});
    const bool scaduto =
        esito.avviato && esito.terminato && esito.codiceUscita == 1 && esito.erroriProgramma.isEmpty();
    return scaduto ? cert : QString();
}

int CriptaStringhe::CriptaCodFisc(const QString &chiaro, QString &criptato, const QString &cartellaOpenssl,
                                  const QString &certificato, const QString &cartellaLavoro, bool mostraMsg,
                                  QString &messaggio)
{
    messaggio.clear();
    const QString ok = QStringLiteral("&Ok");
    QString lavoro;
    CartellaRiservata riservata;
    bool scritto = false;
    EsitoProcesso codifica;
    try {
        const QString cartella = ConSeparatore(cartellaOpenssl);
        const QString programma = Programma(cartella);
        if (programma.isEmpty()) {
            messaggio = QStringLiteral("Eseguibile ") + cartella + QStringLiteral("Openssl.exe non trovato");
            if (mostraMsg)
                m_msg.Messaggio(messaggio, {ok});
            return CriptaSenzaProgramma;
        }
        lavoro = cartellaLavoro.isEmpty() ? cartella : ConSeparatore(cartellaLavoro);
        const QString cert = PercorsoCertificato(cartella, certificato);
        if (!QFileInfo(cert).isFile()) {
            messaggio = QStringLiteral("Manca il file del certificato: ") + cert;
            if (mostraMsg)
                m_msg.Messaggio(messaggio, {ok});
            return CriptaSenzaCertificato;
        }
        riservata.Prendi(lavoro);
        // Whatever an earlier call left must not pass for this call's result.
        Elimina(lavoro, {kFileCF, kFileEnc, kFileB64});
        QString errore;
        if (!ScriviCF(chiaro, lavoro, mostraMsg, &errore)) {
            messaggio = errore;
            return CriptaFileCFNonScritto;
        }
        scritto = true;

        const EsitoProcesso cifra = EseguiEAttendi(
            programma, {QStringLiteral("pkeyutl"), QStringLiteral("-encrypt"), QStringLiteral("-certin"),
                        QStringLiteral("-inkey"), cert, QStringLiteral("-in"), lavoro + kFileCF,
                        QStringLiteral("-out"), lavoro + kFileEnc, QStringLiteral("-pkeyopt"),
                        QStringLiteral("rsa_padding_mode:pkcs1")});
        if (!cifra.riuscito() || !FileNonVuoto(lavoro, kFileEnc)) {
            Elimina(lavoro, {kFileEnc});
            messaggio = ConMotivo(QStringLiteral("File criptato non creato") + CausaCertificato(programma, cert), cifra);
            if (mostraMsg)
                m_msg.Messaggio(messaggio, {ok});
            QFile::remove(lavoro + kFileCF);
            return CriptaFileNonCreato;
        }
        codifica = EseguiEAttendi(programma, {QStringLiteral("base64"), QStringLiteral("-e"), QStringLiteral("-in"),
                                              TrovaFile(lavoro, kFileEnc), QStringLiteral("-out"), lavoro + kFileB64});
        // A Base64 file left by a failed second run is a partial one, or an
        // earlier call's that could not be removed: another code's, never
        // read as this one's.
        if (!codifica.riuscito()) {
            Elimina(lavoro, {kFileB64});
            messaggio = ConMotivo(QStringLiteral("File Base64 non creato"), codifica);
            if (mostraMsg)
                m_msg.Messaggio(messaggio, {ok});
            QFile::remove(lavoro + kFileCF);
            return CriptaBase64NonLetto;
        }
    } catch (const ErroreVb &e) {
        messaggio = TestoErrore(e);
        if (mostraMsg)
            m_msg.Errore(e);
        if (scritto)
            QFile::remove(lavoro + kFileCF);
        return CriptaAltroErrore;
    }
    QString errore;
    const int esito = LeggiFileCF(criptato, lavoro, &errore, mostraMsg);
    if (esito != CriptaRiuscita)
        messaggio = ConMotivo(errore, codifica);
    // Written by this call under its very name, its others gone before.
    QFile::remove(lavoro + kFileCF);
    return esito;
}

QString CriptaStringhe::Programma(const QString &cartella)
{
    if (cartella != m_cartellaProgramma || m_programma.isEmpty() || !QFileInfo(m_programma).isExecutable()) {
        m_programma = ProgrammaOpenssl(cartella);
        m_cartellaProgramma = cartella;
    }
    return m_programma;
}

bool CriptaStringhe::ScriviFileCF(const QString &chiaro, const QString &cartellaLavoro, bool mostraMsg,
                                  QString *errore)
{
    Elimina(cartellaLavoro, {kFileCF});
    return ScriviCF(chiaro, cartellaLavoro, mostraMsg, errore);
}

bool CriptaStringhe::ScriviCF(const QString &chiaro, const QString &cartellaLavoro, bool mostraMsg, QString *errore)
{
    QFile f(ConSeparatore(cartellaLavoro) + kFileCF);
    const QByteArray byte = Cp1252::codifica(chiaro);
    errno = 0;
    // The code in clear for its owner's eyes alone: the work folder is the
    // main INI's, which every user of the suite may read.
    const bool aperto = f.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner);
    if (aperto && f.write(byte) == byte.size() && f.flush())
        return true;
    // The system's cause in words; Qt's would be English.
    const QString causa = CausaFile(f);
    // Nor does part of it stay behind (the file's own remove gives up when
    // its closing fails to write the rest).
    if (aperto) {
        f.close();
        QFile::remove(f.fileName());
    }
    const ErroreVb e = QDir(cartellaLavoro).exists()
                           ? ErroreVb(75, QStringLiteral("Errore di accesso al percorso/file: ") + f.fileName()
                                              + QStringLiteral(" (") + causa + u')')
                           : ErroreVb(76, QStringLiteral("Impossibile trovare il percorso: ") + cartellaLavoro);
    if (errore)
        *errore = TestoErrore(e);
    if (mostraMsg)
        m_msg.Errore(e);
    return false;
}

int CriptaStringhe::LeggiFileCF(QString &valore, const QString &cartellaLavoro, QString *errore, bool mostraMsg)
{
    const QString percorso = TrovaFile(cartellaLavoro, kFileB64);
    QFile f(percorso);
    if (percorso.isEmpty() || !f.open(QIODevice::ReadOnly))
        return NonLetto(Base64Mancante(cartellaLavoro), errore, mostraMsg);
    const QString testo = Cp1252::decodifica(f.readAll());
    if (testo.isEmpty())
        return NonLetto(ErroreVb(62, QStringLiteral("Input oltre la fine del file: ") + percorso), errore, mostraMsg);
    // A line ends at CR; the LF of OpenSSL's wrapping stays in.
    valore = testo.left(testo.indexOf(u'\r'));
    return CriptaRiuscita;
}

int CriptaStringhe::NonLetto(const ErroreVb &e, QString *errore, bool mostraMsg)
{
    if (errore)
        *errore = TestoErrore(e);
    if (mostraMsg)
        m_msg.Errore(e);
    return CriptaBase64NonLetto;
}
