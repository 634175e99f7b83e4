#pragma once
// The program's acoustic signal, chosen by "BeepCome" of section
// "Parametri Generali" (gsBeepCome):
//   empty                      the standard beep;
//   a number[;a number]        a tone: frequency in hertz, duration in
//                              milliseconds (20 when omitted), synthesised
//                              as a WAV sound and played to its end;
//   any other text             a sound file, played without waiting; a file
//                              that does not exist plays nothing. A relative
//                              name is looked for beside the main INI file,
//                              then beside the executable.
// Sounds go through a player program (sox's `play`, else ALSA's `aplay`)
// started without a shell; with neither, or when playing fails, the
// standard beep sounds instead.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Sounds the signal. Never throws and never blocks beyond the tone itself:
// a setting that cannot be played gives the standard beep, so a message box
// that asked for the signal is always shown.
void SegnaleAcustico();

// What a "BeepCome" setting asks for.
struct SegnaleBeepCome
{
    enum Tipo { Standard, Tono, File };
    Tipo tipo = Standard;
    float frequenza = 0; // hertz; the sign does not change the tone
    long durata = 0;     // milliseconds
    QString file;
};

// Reads a setting. A tone whose duration is not a whole number of
// milliseconds fails with error 13, a negative one with error 5.
SegnaleBeepCome InterpretaBeepCome(const QString &beepCome);

// A tone as a WAV sound: 8-bit mono PCM at 11025 samples per second, the
// 44-byte header then round(durata × 11025 / 1000) samples (halves to even).
// A duration whose sample count overflows 32 bits fails with error 6, a
// negative one with error 5.
QByteArray CreaSuonoWav(float frequenza, long durata);

// Where sounds go: the sound card through a player program, or a recorder
// in tests.
class UscitaAudio
{
public:
    virtual ~UscitaAudio() = default;
    virtual void beep() = 0;
    // Plays a WAV held in memory and returns once it has played; false
    // when it could not be played.
    virtual bool suonaWav(const QByteArray &wav) = 0;
    // Starts playing a sound file and returns at once; false when the
    // player could not start.
    virtual bool suonaFile(const QString &percorso) = 0;
};

// A player program: the WAV goes to its standard input, a file is given
// as its last argument. An empty program plays nothing (both calls answer
// false).
class UscitaAudioProcesso : public UscitaAudio
{
public:
    UscitaAudioProcesso(QString programma, QStringList argomentiWav, QStringList argomentiFile);
    // sox's `play` when installed, else `aplay`, else none.
    static UscitaAudioProcesso Predefinita();

    const QString &programma() const { return m_programma; }
    void beep() override;
    bool suonaWav(const QByteArray &wav) override;
    bool suonaFile(const QString &percorso) override;

private:
    QString m_programma;
    QStringList m_argomentiWav;
    QStringList m_argomentiFile;
};

// Replaces where SegnaleAcustico sends its sounds (tests); nullptr goes
// back to the player program. The object stays the caller's.
void ImpostaUscitaAudio(UscitaAudio *uscita);
