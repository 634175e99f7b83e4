// The acoustic signal: reading "BeepCome", the synthesised WAV, the
// fall-back to the standard beep and the player program.
#include "ErroreVb.h"
#include "Globali.h"
#include "Suono.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

class UscitaRegistrata : public UscitaAudio
{
public:
    QStringList eventi;
    QList<QByteArray> wav;
    bool riesce = true;

    void beep() override { eventi << QStringLiteral("beep"); }
    bool suonaWav(const QByteArray &w) override
    {
        eventi << QStringLiteral("wav");
        wav << w;
        return riesce;
    }
    bool suonaFile(const QString &p) override
    {
        eventi << QStringLiteral("file:") + p;
        return riesce;
    }
};

quint32 le32(const QByteArray &b, int pos)
{
    return qFromLittleEndian<quint32>(b.constData() + pos);
}

quint16 le16(const QByteArray &b, int pos)
{
    return qFromLittleEndian<quint16>(b.constData() + pos);
}

} // namespace

class TstSuono : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    UscitaRegistrata uscita;

private slots:
    void init()
    {
        uscita = UscitaRegistrata();
        ImpostaUscitaAudio(&uscita);
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
        gsBeepCome.clear();
    }
    void cleanupTestCase() { ImpostaUscitaAudio(nullptr); }

    void wavIntestazione_data()
    {
        QTest::addColumn<float>("frequenza");
        QTest::addColumn<int>("durata");
        QTest::addColumn<int>("campioni");
        QTest::newRow("-880 Hz 150 ms: 1653,75 arrotondato") << -880.0f << 150 << 1654;
        QTest::newRow("440 Hz 0 ms: nessun campione") << 440.0f << 0 << 0;
        QTest::newRow("20 ms: 220,5 alla cifra pari") << 880.0f << 20 << 220;
        QTest::newRow("60 ms: 661,5 alla cifra pari") << 880.0f << 60 << 662;
        QTest::newRow("1 ms: 11,025") << 1000.0f << 1 << 11;
    }
    void wavIntestazione()
    {
        QFETCH(float, frequenza);
        QFETCH(int, durata);
        QFETCH(int, campioni);
        const QByteArray w = CreaSuonoWav(frequenza, durata);
        QCOMPARE(w.size(), 44 + campioni);
        QCOMPARE(w.left(4), QByteArray("RIFF"));
        QCOMPARE(le32(w, 4), quint32(campioni + 36));
        QCOMPARE(w.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(le32(w, 16), 16u);
        QCOMPARE(le16(w, 20), quint16(1));
        QCOMPARE(le16(w, 22), quint16(1));
        QCOMPARE(le32(w, 24), 11025u);
        QCOMPARE(le32(w, 28), 11025u);
        QCOMPARE(le16(w, 32), quint16(1));
        QCOMPARE(le16(w, 34), quint16(8));
        QCOMPARE(w.mid(36, 4), QByteArray("data"));
        QCOMPARE(le32(w, 40), quint32(campioni));
    }

    // A quarter of the sampling rate puts samples on the crest and the
    // trough: the crest would be 256 and stays in the byte.
    void campioniNelByte()
    {
        const QByteArray w = CreaSuonoWav(11025.0f / 4, 1);
        const QByteArray c = w.mid(44);
        QCOMPARE(c.size(), 11);
        QCOMPARE(quint8(c[0]), quint8(128));
        QCOMPARE(quint8(c[1]), quint8(255));
        QCOMPARE(quint8(c[2]), quint8(128));
        QCOMPARE(quint8(c[3]), quint8(0));
    }

    void durataFuoriMisura_data()
    {
        QTest::addColumn<int>("durata");
        QTest::addColumn<int>("errore");
        QTest::newRow("oltre i 32 bit") << 194784 << int(ErroreVb::Overflow);
        QTest::newRow("negativa") << -1 << 5;
    }
    void durataFuoriMisura()
    {
        QFETCH(int, durata);
        QFETCH(int, errore);
        try {
            CreaSuonoWav(440, durata);
            QFAIL("nessun errore");
        } catch (const ErroreVb &e) {
            QCOMPARE(int(e.numero()), errore);
        }
    }

    void durataMassima()
    {
        // 194783 × 11025 / 1000 = 2147482,575
        QCOMPARE(CreaSuonoWav(440, 194783).size(), 44 + 2147483);
    }

    void interpreta_data()
    {
        QTest::addColumn<QString>("beepCome");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<float>("frequenza");
        QTest::addColumn<int>("durata");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("errore");
        const int S = SegnaleBeepCome::Standard, T = SegnaleBeepCome::Tono, F = SegnaleBeepCome::File;
        QTest::newRow("vuoto") << "" << S << 0.f << 0 << "" << 0;
        QTest::newRow("solo blank") << "   " << S << 0.f << 0 << "" << 0;
        QTest::newRow("frequenza: 20 ms") << "880" << T << 880.f << 20 << "" << 0;
        QTest::newRow("frequenza e durata") << "880;150" << T << 880.f << 150 << "" << 0;
        QTest::newRow("con blank") << " 880 ; 150 " << T << 880.f << 150 << "" << 0;
        QTest::newRow("frequenza negativa") << "-880;150" << T << -880.f << 150 << "" << 0;
        QTest::newRow("frequenza zero") << "0;100" << T << 0.f << 100 << "" << 0;
        QTest::newRow("frequenza decimale sotto 1") << "0,4;10" << T << 0.4f << 10 << "" << 0;
        QTest::newRow("file") << "avviso.wav" << F << 0.f << 0 << "avviso.wav" << 0;
        QTest::newRow("file con punto e virgola") << "avviso.wav;3" << F << 0.f << 0 << "avviso.wav" << 0;
        QTest::newRow("durata non numerica") << "880;abc" << T << 0.f << 0 << "" << int(ErroreVb::TipoNonCorrispondente);
        QTest::newRow("durata negativa") << "-880;-5" << T << 0.f << 0 << "" << 5;
    }
    void interpreta()
    {
        QFETCH(QString, beepCome);
        QFETCH(int, tipo);
        QFETCH(float, frequenza);
        QFETCH(int, durata);
        QFETCH(QString, file);
        QFETCH(int, errore);
        try {
            const SegnaleBeepCome s = InterpretaBeepCome(beepCome);
            QCOMPARE(errore, 0);
            QCOMPARE(int(s.tipo), tipo);
            QCOMPARE(s.frequenza, frequenza);
            QCOMPARE(int(s.durata), durata);
            QCOMPARE(s.file, file);
        } catch (const ErroreVb &e) {
            QCOMPARE(int(e.numero()), errore);
        }
    }

    // What reaches the sound card for each setting; a setting that cannot
    // be played gives the standard beep and never an error.
    void segnale_data()
    {
        QTest::addColumn<QString>("beepCome");
        QTest::addColumn<bool>("riesce");
        QTest::addColumn<QStringList>("eventi");
        QTest::addColumn<int>("campioni");
        const QString suono = QStringLiteral("file:") + dir.filePath(QStringLiteral("avviso.wav"));
        QTest::newRow("vuoto: beep") << "" << true << QStringList{"beep"} << -1;
        QTest::newRow("tono 880;150") << "880;150" << true << QStringList{"wav"} << 1654;
        QTest::newRow("tono -880;150") << "-880;150" << true << QStringList{"wav"} << 1654;
        QTest::newRow("tono 880 di 20 ms") << "880" << true << QStringList{"wav"} << 220;
        QTest::newRow("durata non numerica: beep") << "880;abc" << true << QStringList{"beep"} << -1;
        QTest::newRow("durata troppo lunga: beep") << "880;999999" << true << QStringList{"beep"} << -1;
        QTest::newRow("player che fallisce: beep") << "880;150" << false << QStringList{"wav", "beep"} << 1654;
        QTest::newRow("file accanto all'INI") << "avviso.wav" << true << QStringList{suono} << -1;
        QTest::newRow("file che non parte: beep") << "avviso.wav" << false << QStringList{suono, "beep"} << -1;
        QTest::newRow("file mancante: nulla") << "mancante.wav" << true << QStringList{} << -1;
    }
    void segnale()
    {
        QFETCH(QString, beepCome);
        QFETCH(bool, riesce);
        QFETCH(QStringList, eventi);
        QFETCH(int, campioni);
        QFile f(dir.filePath(QStringLiteral("avviso.wav")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(CreaSuonoWav(440, 10));
        f.close();
        uscita.riesce = riesce;
        gsBeepCome = beepCome;
        SegnaleAcustico();
        QCOMPARE(uscita.eventi, eventi);
        if (campioni >= 0)
            QCOMPARE(uscita.wav.value(0).size(), 44 + campioni);
    }

    // The player gets the WAV on its standard input, without a shell.
    void playerDaStdin()
    {
        const QString copia = dir.filePath(QStringLiteral("copia dello stdin.wav"));
        UscitaAudioProcesso player(QStringLiteral("tee"), {copia}, {});
        const QByteArray w = CreaSuonoWav(-880, 150);
        QVERIFY(player.suonaWav(w));
        QFile f(copia);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), w);
    }

    // A real decoder reads the synthesised sound.
    void wavLettoDaSox()
    {
        const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
        if (sox.isEmpty())
            QSKIP("sox non installato");
        const QString file = dir.filePath(QStringLiteral("tono.wav"));
        UscitaAudioProcesso player(sox, {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("wav"),
                                         QStringLiteral("-"), file},
                                   {});
        QVERIFY(player.suonaWav(CreaSuonoWav(-880, 150)));
        QProcess info;
        info.start(sox, {QStringLiteral("--i"), QStringLiteral("-s"), file});
        QVERIFY(info.waitForFinished());
        QCOMPARE(info.readAllStandardOutput().trimmed(), QByteArray("1654"));
    }

    void playerCheNonSuona_data()
    {
        QTest::addColumn<QString>("programma");
        QTest::addColumn<QStringList>("argomenti");
        QTest::newRow("mancante") << "/nessuna/cartella/play" << QStringList{};
        QTest::newRow("esce con errore") << "false" << QStringList{};
        QTest::newRow("nessun player") << "" << QStringList{};
        // A player that never ends is stopped after the tone and a margin.
        QTest::newRow("bloccato") << "sleep" << QStringList{"60"};
    }
    void playerCheNonSuona()
    {
        QFETCH(QString, programma);
        QFETCH(QStringList, argomenti);
        UscitaAudioProcesso player(programma, argomenti, argomenti);
        QVERIFY(!player.suonaWav(CreaSuonoWav(440, 0)));
    }

    // A sound file is the player's last argument, started without waiting.
    void fileAlPlayer()
    {
        const QString origine = dir.filePath(QStringLiteral("origine.txt"));
        QFile f(origine);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        const QString copia = dir.filePath(QStringLiteral("nome; con $(blank).wav"));
        UscitaAudioProcesso player(QStringLiteral("cp"), {}, {origine});
        QVERIFY(player.suonaFile(copia));
        QTRY_VERIFY(QFile::exists(copia));
        QVERIFY(!UscitaAudioProcesso(QString(), {}, {}).suonaFile(copia));
    }
};

QTEST_MAIN(TstSuono)
#include "tst_suono.moc"
