#include "IniComuni.h"

#include "FileIni.h"
#include "Testo.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSezione = QStringLiteral("Parametri Pdf Email");
constexpr int kCampi = 22;

QString NomeCampo(int campo)
{
    static const QHash<int, QString> nomi{
        {1, QStringLiteral("UsaPdfCreator")},      {2, QStringLiteral("UsaPdf995")},
        {3, QStringLiteral("PdfNomeFile")},        {4, QStringLiteral("CreatorAutosaveStart")},
        {6, QStringLiteral("EmailTipoInvio")},     {7, QStringLiteral("EmailFileLog")},
        {8, QStringLiteral("EmailInd")},           {9, QStringLiteral("EmailCentro")},
        {10, QStringLiteral("EmailSMTPtipo")},     {11, QStringLiteral("EmailServerSMTP")},
        {12, QStringLiteral("EmailReplay")},       {13, QStringLiteral("EmailFlagNotifica")},
        {14, QStringLiteral("EmailLogin")},        {15, QStringLiteral("EmailPwd")},
        {16, QStringLiteral("StampeEmail")},       {17, QStringLiteral("EmailNumTesto")},
        {18, QStringLiteral("EmailPersOggetto")},  {19, QStringLiteral("EmailNumPorta")},
        {20, QStringLiteral("EmailUsaSSL")},       {21, QStringLiteral("EmailDirStunnel")},
        {22, QStringLiteral("EmailTipoNum")},
    };
    return nomi.value(campo);
}

bool DiConfigurazione(int campo)
{
    static const QList<int> campi{6, 19, 17, 11, 10, 14, 15, 8, 12, 9, 18, 20, 21};
    return campi.contains(campo);
}

// The variables of field `campo` of configuration c.
QStringList Variabili(int campo, int c)
{
    if (campo == 5)
        return c == 1 ? QStringList{QStringLiteral("EmailTo1"), QStringLiteral("EmailTo2"), QStringLiteral("EmailTo3"),
                                    QStringLiteral("EmailToNum"), QStringLiteral("EmailTo")}
                      : QStringList{};
    if (!DiConfigurazione(campo))
        return c == 1 ? QStringList{NomeCampo(campo)} : QStringList{};
    const QString nome = NomeCampo(campo);
    return c == 1 ? QStringList{nome, nome + u'1'} : QStringList{nome + QString::number(c)};
}

// Makes the file readable by its owner alone before a password goes in. The
// INI writer keeps a file's permissions from its first byte, so no copy of
// the password is ever readable by others; a file not there yet is made
// empty for it.
bool SoloProprietario(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat s;
    const bool fatto = fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && fchmod(fd, 0600) == 0;
    ::close(fd);
    return fatto;
}

} // namespace

QString IniComuni::Scrivi(const QString &richiesta,
                          const std::function<std::optional<QString>(const QString &)> &valore) const
{
    const QString r = richiesta.trimmed();
    if (r.size() < 2 + 3 * kCampi || (r.at(0) != u'+' && r.at(0) != u'-'))
        return QStringLiteral("Richiesta ScriviIniComuni non valida: ") + r;
    const bool salva = r.at(0) == u'+';
    const QString maschera = r.mid(1);
    const bool comune = UgualeTesto(maschera.left(1), QStringLiteral("g"));
    const QString file = comune ? m_fileComune : m_fileTerminale;
    if (file.isEmpty())
        return comune ? QStringLiteral("File ini comune a tutti i terminali non configurato")
                      : QStringLiteral("File ini del terminale non configurato");
    bool riuscito = true;
    bool segreto = false;
    for (int c = 1; c <= 3; ++c) {
        for (int campo = 1; campo <= kCampi; ++campo) {
            if (!UgualeTesto(maschera.mid(1 + kCampi * (c - 1) + campo - 1, 1), QStringLiteral("S")))
                continue;
            for (const QString &nome : Variabili(campo, c)) {
                if (!salva) {
                    riuscito &= FileIni::CancellaChiave(file, kSezione, nome);
                    continue;
                }
                const std::optional<QString> v = valore(nome);
                if (!v)
                    continue;
                if (campo == 15 && !segreto) {
                    segreto = SoloProprietario(file);
                    if (!segreto) {
                        riuscito = false;
                        continue;
                    }
                }
                riuscito &= FileIni::Scrivi(file, kSezione, nome, *v);
            }
        }
    }
    return riuscito ? QString() : QStringLiteral("Scrittura non riuscita nel file ") + file;
}

QHash<QString, QString> IniComuni::Leggi() const
{
    QHash<QString, QString> variabili;
    for (const QString &file : {m_fileComune, m_fileTerminale})
        if (!file.isEmpty())
            for (const auto &[nome, valore] : FileIni::Voci(file, kSezione))
                variabili.insert(nome.toLower(), valore);
    return variabili;
}

bool IniComuni::Parametro(const QString &nome)
{
    for (int campo = 1; campo <= kCampi; ++campo)
        for (int c = 1; c <= 3; ++c)
            if (Variabili(campo, c).contains(nome, Qt::CaseInsensitive))
                return true;
    return false;
}

QString IniComuni::NomeNudo(const QString &nome)
{
    for (int campo = 1; campo <= kCampi; ++campo)
        if (DiConfigurazione(campo) && UgualeTesto(nome, NomeCampo(campo) + u'1'))
            return NomeCampo(campo);
    return {};
}

QString IniComuni::NomeAttivo(const QString &nome, const QString &tipoNum)
{
    bool numero = false;
    int n = tipoNum.trimmed().toInt(&numero);
    if (!numero || n <= 0)
        return nome;
    if (n > 3)
        n = 1;
    for (int campo = 1; campo <= kCampi; ++campo)
        if (DiConfigurazione(campo) && UgualeTesto(nome, NomeCampo(campo)))
            return nome + QString::number(n);
    return nome;
}
