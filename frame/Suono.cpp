#include "Suono.h"

#include "ErroreVb.h"
#include "Globali.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int CampioniAlSecondo = 11025;
constexpr int DimensioneIntestazione = 44;
// The player gets this long beyond the tone's own length before it is
// stopped, so a stuck player never holds the program.
constexpr int MarginePlayerMs = 5000;

UscitaAudio *gUscitaImpostata = nullptr;

UscitaAudio &uscita()
{
    if (gUscitaImpostata)
        return *gUscitaImpostata;
    static UscitaAudioProcesso predefinita = UscitaAudioProcesso::Predefinita();
    return predefinita;
}

[[noreturn]] void argomentoNonValido(const QString &cosa)
{
    throw ErroreVb(5, QStringLiteral("Chiamata di routine o argomento non validi: ") + cosa);
}

// A whole number of milliseconds, rounded as the suite rounds a conversion.
long DurataDa(const QString &testo)
{
    Decimale n;
    if (!goUtil.NumeroScritto(testo, n))
        throw ErroreVb(ErroreVb::TipoNonCorrispondente,
                       QStringLiteral("Tipo non corrispondente: durata non valida '%1'").arg(testo));
    const Decimale arrotondata = goUtil.Arrotonda(n, QStringLiteral("A"));
    if (arrotondata < Decimale(0))
        argomentoNonValido(QStringLiteral("durata negativa"));
    if (arrotondata > Decimale(static_cast<long long>(std::numeric_limits<int>::max())))
        throw ErroreVb(ErroreVb::Overflow, QStringLiteral("Overflow"));
    return long(arrotondata.intero());
}

void aggiungi32(QByteArray &b, quint32 x)
{
    char byte[4];
    qToLittleEndian(x, byte);
    b.append(byte, 4);
}

void aggiungi16(QByteArray &b, quint16 x)
{
    char byte[2];
    qToLittleEndian(x, byte);
    b.append(byte, 2);
}

// A relative sound file is looked for beside the main INI file, then beside
// the executable; the empty text when it is nowhere.
QString PercorsoSuono(const QString &nome)
{
    const QFileInfo diretto(nome);
    if (diretto.isAbsolute())
        return diretto.isFile() ? diretto.absoluteFilePath() : QString();
    QStringList cartelle;
    if (!gsFileIni.isEmpty())
        cartelle << QFileInfo(gsFileIni).absolutePath();
    cartelle << QCoreApplication::applicationDirPath();
    for (const QString &c : cartelle) {
        const QFileInfo f(QDir(c), nome);
        if (f.isFile())
            return f.absoluteFilePath();
    }
    return {};
}

} // namespace

SegnaleBeepCome InterpretaBeepCome(const QString &beepCome)
{
    SegnaleBeepCome s;
    if (beepCome.trimmed().isEmpty())
        return s;
    const qsizetype pv = beepCome.indexOf(u';');
    const QString prima = (pv < 0 ? beepCome : beepCome.left(pv)).trimmed();
    QString seconda = pv < 0 ? QString() : beepCome.mid(pv + 1).trimmed();

    Decimale numero;
    if (!goUtil.NumeroScritto(prima, numero)) {
        s.tipo = SegnaleBeepCome::File;
        s.file = prima;
        return s;
    }
    if (seconda.isEmpty())
        seconda = QStringLiteral("20");
    s.tipo = SegnaleBeepCome::Tono;
    s.durata = DurataDa(seconda);
    // A positive whole frequency was the speaker's tone, anything else a
    // synthesised one; both are synthesised here.
    const long long intera = goUtil.Arrotonda(numero, QStringLiteral("A")).intero();
    s.frequenza = intera > 0 ? float(intera) : float(numero.toDouble());
    return s;
}

QByteArray CreaSuonoWav(float frequenza, long durata)
{
    if (durata < 0)
        argomentoNonValido(QStringLiteral("durata negativa"));
    const qint64 prodotto = qint64(durata) * CampioniAlSecondo;
    if (prodotto > std::numeric_limits<qint32>::max())
        throw ErroreVb(ErroreVb::Overflow, QStringLiteral("Overflow"));
    // Samples: durata × 11025 / 1000, halves to the even number.
    qint64 n = prodotto / 1000;
    const qint64 resto = prodotto % 1000;
    if (resto > 500 || (resto == 500 && n % 2 != 0))
        ++n;

    QByteArray wav;
    wav.reserve(DimensioneIntestazione + n);
    wav.append("RIFF");
    aggiungi32(wav, quint32(n + 36));
    wav.append("WAVEfmt ");
    aggiungi32(wav, 16);
    aggiungi16(wav, 1); // PCM
    aggiungi16(wav, 1); // one channel
    aggiungi32(wav, CampioniAlSecondo);
    aggiungi32(wav, CampioniAlSecondo); // bytes per second
    aggiungi16(wav, 1);                 // bytes per frame
    aggiungi16(wav, 8);                 // bits per sample
    wav.append("data");
    aggiungi32(wav, quint32(n));

    const double dueP = 8.0 * std::atan(1.0);
    for (qint64 i = 0; i < n; ++i) {
        const double v = std::floor((std::sin(dueP * frequenza * double(i) / CampioniAlSecondo) + 1.0) * 128.0);
        // The crest of the sine would give 256, one above the byte range.
        wav.append(char(quint8(std::clamp(v, 0.0, 255.0))));
    }
    return wav;
}

void SegnaleAcustico()
{
    UscitaAudio &u = uscita();
    try {
        const SegnaleBeepCome s = InterpretaBeepCome(gsBeepCome);
        switch (s.tipo) {
        case SegnaleBeepCome::Standard:
            u.beep();
            return;
        case SegnaleBeepCome::Tono:
            if (!u.suonaWav(CreaSuonoWav(s.frequenza, s.durata)))
                u.beep();
            return;
        case SegnaleBeepCome::File: {
            // A file that is not there plays nothing, as it always did.
            const QString percorso = PercorsoSuono(s.file);
            if (!percorso.isEmpty() && !u.suonaFile(percorso))
                u.beep();
            return;
        }
        }
    } catch (...) {
        // A setting that cannot be played must not stop the caller: the
        // message box that asked for the signal still has to show.
        try {
            u.beep();
        } catch (...) {
        }
    }
}

void ImpostaUscitaAudio(UscitaAudio *u)
{
    gUscitaImpostata = u;
}

UscitaAudioProcesso::UscitaAudioProcesso(QString programma, QStringList argomentiWav, QStringList argomentiFile)
    : m_programma(std::move(programma)), m_argomentiWav(std::move(argomentiWav)),
      m_argomentiFile(std::move(argomentiFile))
{
}

UscitaAudioProcesso UscitaAudioProcesso::Predefinita()
{
    const QString play = QStandardPaths::findExecutable(QStringLiteral("play"));
    if (!play.isEmpty())
        return {play, {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("wav"), QStringLiteral("-")},
                {QStringLiteral("-q")}};
    const QString aplay = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (!aplay.isEmpty())
        return {aplay, {QStringLiteral("-q"), QStringLiteral("-")}, {QStringLiteral("-q")}};
    return {QString(), {}, {}};
}

void UscitaAudioProcesso::beep()
{
    QApplication::beep();
}

bool UscitaAudioProcesso::suonaWav(const QByteArray &wav)
{
    if (m_programma.isEmpty())
        return false;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(m_programma, m_argomentiWav);
    if (!p.waitForStarted())
        return false;
    p.write(wav);
    p.closeWriteChannel();
    const qint64 campioni = qMax<qint64>(0, wav.size() - DimensioneIntestazione);
    const int attesa = int(campioni * 1000 / CampioniAlSecondo) + MarginePlayerMs;
    if (!p.waitForFinished(attesa)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool UscitaAudioProcesso::suonaFile(const QString &percorso)
{
    if (m_programma.isEmpty())
        return false;
    QProcess p;
    p.setProgram(m_programma);
    // The path is absolute, so the player never takes it for an option.
    p.setArguments(m_argomentiFile + QStringList{QFileInfo(percorso).absoluteFilePath()});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    return p.startDetached();
}
