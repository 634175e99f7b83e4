// Encryption of fiscal codes through the openssl program, read back with the
// test certificate's private key; the failures and their messages; the work
// files (stale results, names in other letter case, blanks in the paths).
#include "CriptaStringhe.h"
#include "RegistroDialoghi.h"
#include "SupportoExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SupportoExport;

class TstCriptaStringhe : public QObject
{
    Q_OBJECT
    QTemporaryDir radice;
    QString cartellaCert; // openssl folder: certificate, no program of its own
    QString chiave;
    QString pathOriginale;
    MessaggiRegistrati msg;

    // An openssl of the folder that logs its arguments, then does `azione`
    // ("" runs the real one).
    QString ProgrammaFinto(const QString &cartella, const QString &azione)
    {
        QDir().mkpath(cartella);
        const QString p = QDir(cartella).filePath(QStringLiteral("openssl"));
        ScriviFile(p, ("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> \"" + QDir(cartella).filePath("log.txt")
                       + "\"; done\necho >> \"" + QDir(cartella).filePath("log.txt") + "\"\n" + azione
                       + "\nexec " + QStandardPaths::findExecutable("openssl") + " \"$@\"\n")
                          .toUtf8());
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(QDir(cartellaCert).filePath(QStringLiteral("SanitelCF.cer")),
                    QDir(cartella).filePath(QStringLiteral("SanitelCF.cer")));
        return cartella;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(radice.isValid());
        cartellaCert = radice.filePath(QStringLiteral("cert"));
        QDir().mkpath(cartellaCert);
        QString errore;
        QVERIFY2(CreaCertificato(cartellaCert, &errore), qPrintable(errore));
        chiave = QDir(cartellaCert).filePath(QStringLiteral("chiave.pem"));
        pathOriginale = qEnvironmentVariable("PATH");
        RegistroDialoghi::istanza().attiva();
    }

    void init()
    {
        msg.azzera();
        RegistroDialoghi::istanza().azzera();
        qputenv("PATH", pathOriginale.toLocal8Bit());
    }

    // The system's openssl, the work folder with a blank in its name; the
    // code is read back whole, wrapped or not.
    void criptaEDecifra()
    {
        const QString lavoro = radice.filePath(QStringLiteral("cartella di lavoro"));
        QDir().mkpath(lavoro);
        CriptaStringhe c(msg);
        QString criptato, messaggio;
        const int esito = c.CriptaCodFisc(QStringLiteral("RSSMRA80A01H501U"), criptato, cartellaCert,
                                          QStringLiteral("SanitelCF.cer"), lavoro, true, messaggio);
        QCOMPARE(esito, int(CriptaRiuscita));
        QVERIFY(messaggio.isEmpty());
        QVERIFY(msg.voci.isEmpty());
        // 128 bytes in Base64, as OpenSSL wraps it: within the schema's 256.
        QVERIFY(criptato.contains(u'\n'));
        QVERIFY(criptato.size() <= 256);
        QCOMPARE(Decifra(criptato, chiave), QStringLiteral("RSSMRA80A01H501U"));
        // The plain code does not stay on disk.
        QVERIFY(TrovaFile(lavoro, QStringLiteral("CF.txt")).isEmpty());

        // Encryption is randomized: a second call gives another text of the same code.
        QString secondo;
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("RSSMRA80A01H501U"), secondo, cartellaCert + u'/',
                                 QStringLiteral("SanitelCF.cer"), lavoro + u'/', true, messaggio),
                 int(CriptaRiuscita));
        QVERIFY(secondo != criptato);
        QCOMPARE(Decifra(secondo, chiave), QStringLiteral("RSSMRA80A01H501U"));
    }

    // The openssl of the folder comes before the system's; paths reach it as
    // arguments; an empty work folder is the openssl folder.
    void programmaDellaCartella()
    {
        const QString cartella = ProgrammaFinto(radice.filePath(QStringLiteral("con blank/bin")), QString());
        CriptaStringhe c(msg);
        QString criptato, messaggio;
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("VRDLGU70B02F205X"), criptato, cartella, QStringLiteral("sanitelcf.CER"),
                                 QString(), true, messaggio),
                 int(CriptaRiuscita));
        QCOMPARE(Decifra(criptato, chiave), QStringLiteral("VRDLGU70B02F205X"));
        const QStringList log = QString::fromUtf8(LeggiFile(QDir(cartella).filePath("log.txt"))).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(log.size(), 2);
        const QString d = cartella + u'/';
        QCOMPARE(log[0], QStringLiteral("[pkeyutl][-encrypt][-certin][-inkey][%1SanitelCF.cer][-in][%1CF.txt][-out][%1CF.enc]"
                                        "[-pkeyopt][rsa_padding_mode:pkcs1]").arg(d));
        QCOMPARE(log[1], QStringLiteral("[base64][-e][-in][%1CF.enc][-out][%1cfenc.b64]").arg(d));
    }

    // A program found for one code is used for the next only while it is
    // still there: removed meanwhile, it is missing, as for a first call.
    void programmaTolto()
    {
        const QString cartella = ProgrammaFinto(radice.filePath(QStringLiteral("tolto")), QString());
        QTemporaryDir vuota;
        qputenv("PATH", vuota.path().toLocal8Bit());
        CriptaStringhe c(msg);
        QString criptato, messaggio;
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("X"), criptato, cartella, QStringLiteral("SanitelCF.cer"), QString(),
                                 false, messaggio),
                 int(CriptaRiuscita));
        QVERIFY(QFile::remove(QDir(cartella).filePath(QStringLiteral("openssl"))));
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("Y"), criptato, cartella, QStringLiteral("SanitelCF.cer"), QString(),
                                 false, messaggio),
                 int(CriptaSenzaProgramma));
        QCOMPARE(messaggio, QStringLiteral("Eseguibile ") + cartella + QStringLiteral("/Openssl.exe non trovato"));
    }

    void programmaMancante()
    {
        QTemporaryDir vuota;
        qputenv("PATH", vuota.path().toLocal8Bit());
        const QString lavoro = radice.filePath(QStringLiteral("lavoro-mancante"));
        QDir().mkpath(lavoro);
        CriptaStringhe c(msg);
        QString criptato = QStringLiteral("prima"), messaggio;
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("X"), criptato, cartellaCert, QStringLiteral("SanitelCF.cer"), lavoro,
                                 true, messaggio),
                 int(CriptaSenzaProgramma));
        QCOMPARE(messaggio, QStringLiteral("Eseguibile ") + cartellaCert + QStringLiteral("/Openssl.exe non trovato"));
        QCOMPARE(msg.testi(), QStringList{messaggio});
        QCOMPARE(msg.voci.first().pulsanti, QStringList{QStringLiteral("&Ok")});
        QCOMPARE(criptato, QStringLiteral("prima"));
        QVERIFY(QDir(lavoro).entryList(QDir::Files).isEmpty());
        // Without asking for messages nothing is shown.
        msg.azzera();
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("X"), criptato, cartellaCert, QStringLiteral("SanitelCF.cer"), lavoro,
                                 false, messaggio),
                 int(CriptaSenzaProgramma));
        QVERIFY(msg.voci.isEmpty());
    }

    void certificatoMancante()
    {
        QTemporaryDir vuota;
        CriptaStringhe c(msg);
        QString criptato, messaggio;
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("X"), criptato, vuota.path(), QStringLiteral("SanitelCF.cer"),
                                 vuota.path(), true, messaggio),
                 int(CriptaSenzaCertificato));
        QCOMPARE(messaggio, QStringLiteral("Manca il file del certificato: ") + vuota.path()
                                + QStringLiteral("/SanitelCF.cer"));
        QCOMPARE(msg.testi(), QStringList{messaggio});
        QVERIFY(QDir(vuota.path()).entryList(QDir::Files).isEmpty());
        // A certificate named with its own path is used where it is.
        msg.azzera();
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("ABC"), criptato, vuota.path(),
                                 QDir(cartellaCert).filePath(QStringLiteral("SanitelCF.cer")), vuota.path(), true,
                                 messaggio),
                 int(CriptaRiuscita));
        QCOMPARE(Decifra(criptato, chiave), QStringLiteral("ABC"));
    }

    // A certificate file that holds no certificate OpenSSL reads (any text,
    // nothing, the private key in its place): no encrypted file, the plain
    // code removed, and the operator told that the certificate is at fault,
    // before OpenSSL's own reason.
    void certificatoRifiutato_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::newRow("testo qualsiasi") << QByteArray("non un certificato\n");
        QTest::newRow("vuoto") << QByteArray();
        QTest::newRow("chiave privata") << LeggiFile(chiave);
    }
    void certificatoRifiutato()
    {
        QFETCH(QByteArray, contenuto);
        QTemporaryDir cartella;
        const QString cert = cartella.filePath(QStringLiteral("SanitelCF.cer"));
        ScriviFile(cert, contenuto);
        // What an earlier call left must not pass for a result.
        ScriviFile(cartella.filePath(QStringLiteral("CF.ENC")), "vecchio");
        CriptaStringhe c(msg);
        QString criptato, messaggio;
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("X"), criptato, cartella.path(), QStringLiteral("SanitelCF.cer"),
                                 cartella.path(), true, messaggio),
                 int(CriptaFileNonCreato));
        const QString atteso = QStringLiteral("File criptato non creato: il file del certificato ") + cert
                               + QStringLiteral(" non contiene un certificato leggibile: ");
        // OpenSSL's own reason follows.
        QVERIFY2(messaggio.startsWith(atteso) && messaggio.contains(QStringLiteral("Certificate")),
                 qPrintable(messaggio));
        QCOMPARE(msg.testi(), QStringList{messaggio});
        QVERIFY(criptato.isEmpty());
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files), QStringList{QStringLiteral("SanitelCF.cer")});
    }

    // A run of openssl that fails, after writing part of its file or none,
    // by its exit status or a signal: no result, the work files gone, and
    // which file was not made followed by OpenSSL's reason, shown once.
    void esecuzioneFallita_data()
    {
        QTest::addColumn<QString>("azione");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("prima, con un file scritto")
            << "if [ \"$1\" = pkeyutl ]; then echo x > \"$9\"; echo chiave rotta >&2; exit 1; fi"
            << int(CriptaFileNonCreato) << "File criptato non creato: chiave rotta";
        QTest::newRow("seconda, con il motivo") << "if [ \"$1\" = base64 ]; then echo disco rotto >&2; exit 1; fi"
                                                << int(CriptaBase64NonLetto) << "File Base64 non creato: disco rotto";
        QTest::newRow("seconda, con un file a metà")
            << "if [ \"$1\" = base64 ]; then echo ABC > \"$6\"; echo disco pieno >&2; exit 1; fi"
            << int(CriptaBase64NonLetto) << "File Base64 non creato: disco pieno";
        QTest::newRow("seconda, senza motivo") << "if [ \"$1\" = base64 ]; then exit 1; fi"
                                               << int(CriptaBase64NonLetto) << "File Base64 non creato";
        QTest::newRow("seconda, chiusa da un segnale")
            << "if [ \"$1\" = base64 ]; then kill -9 $$; fi" << int(CriptaBase64NonLetto)
            << "File Base64 non creato: il programma openssl si è chiuso in modo anomalo";
    }
    void esecuzioneFallita()
    {
        QFETCH(QString, azione);
        QFETCH(int, esito);
        QFETCH(QString, atteso);
        const QString cartella = ProgrammaFinto(radice.filePath(QString::fromUtf8(QTest::currentDataTag())), azione);
        CriptaStringhe c(msg);
        QString criptato, messaggio;
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("X"), criptato, cartella, QStringLiteral("SanitelCF.cer"), cartella,
                                 true, messaggio),
                 esito);
        QVERIFY(criptato.isEmpty());
        QCOMPARE(messaggio, atteso);
        QCOMPARE(msg.testi(), QStringList{messaggio});
        QVERIFY(!msg.voci.first().errore);
        for (const char *nome : {"CF.txt", "cfenc.b64"})
            QVERIFY2(TrovaFile(cartella, QString::fromLatin1(nome)).isEmpty(), nome);
        if (esito == CriptaFileNonCreato)
            QVERIFY(TrovaFile(cartella, QStringLiteral("CF.enc")).isEmpty());
    }

    // A failed second run: the Base64 file of an earlier call, in any letter
    // case, is never read as this call's result.
    void risultatoVecchioNonLetto()
    {
        const QString cartella = ProgrammaFinto(radice.filePath(QStringLiteral("fallisce2")),
                                                QStringLiteral("if [ \"$1\" = base64 ]; then exit 1; fi"));
        ScriviFile(QDir(cartella).filePath(QStringLiteral("CFenc.b64")), "VECCHIO\r\n");
        CriptaStringhe c(msg);
        QString criptato, messaggio;
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("X"), criptato, cartella, QStringLiteral("SanitelCF.cer"), cartella,
                                 true, messaggio),
                 int(CriptaBase64NonLetto));
        QVERIFY(criptato.isEmpty());
        QCOMPARE(messaggio, QStringLiteral("File Base64 non creato"));
        QCOMPARE(msg.testi(), QStringList{messaggio});
        // Not shown when messages were not asked for: the caller tells.
        msg.azzera();
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("X"), criptato, cartella, QStringLiteral("SanitelCF.cer"), cartella,
                                 false, messaggio),
                 int(CriptaBase64NonLetto));
        QCOMPARE(messaggio, QStringLiteral("File Base64 non creato"));
        QVERIFY(msg.voci.isEmpty());
    }

    // A Base64 file of an earlier call that cannot be removed (immutable, or
    // in a folder without write permission) and a failed second run: the
    // earlier code's encryption is not this call's result.
    void risultatoVecchioNonEliminabile()
    {
        const QString cartella = ProgrammaFinto(radice.filePath(QStringLiteral("non eliminabile")),
                                                QStringLiteral("if [ \"$1\" = base64 ]; then exit 1; fi"));
        const QString lavoro = QDir(cartella).filePath(QStringLiteral("lavoro"));
        QDir().mkpath(lavoro);
        const QString vecchio = QDir(lavoro).filePath(QStringLiteral("cfenc.b64"));
        ScriviFile(vecchio, "VECCHIO\r\n");
        // Without write permission on the folder the work files must be there already.
        ScriviFile(QDir(lavoro).filePath(QStringLiteral("CF.txt")), "");
        ScriviFile(QDir(lavoro).filePath(QStringLiteral("CF.enc")), "");
        const bool root = geteuid() == 0;
        const auto blocca = [&](bool si) {
            if (root)
                return QProcess::execute(QStringLiteral("chattr"), {si ? QStringLiteral("+i") : QStringLiteral("-i"), vecchio}) == 0;
            return QFile::setPermissions(lavoro, si ? QFile::ReadOwner | QFile::ExeOwner
                                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        if (!blocca(true))
            QSKIP("Il sistema non permette un file che non si possa eliminare");
        const auto sblocca = qScopeGuard([&] { blocca(false); });
        QVERIFY(!QFile::remove(vecchio));

        CriptaStringhe c(msg);
        QString criptato, messaggio;
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("RSSMRA80A01H501U"), criptato, cartella,
                                 QStringLiteral("SanitelCF.cer"), lavoro, false, messaggio),
                 int(CriptaBase64NonLetto));
        QVERIFY(criptato.isEmpty());
        QVERIFY2(messaggio.startsWith(QStringLiteral("File Base64 non creato")), qPrintable(messaggio));
    }

    // A work file's name left as a link to no file (in a folder shared by
    // the workstations, by anyone): the writes do not go through it, so the
    // plain code, or its encryption, lands nowhere but in the work folder.
    void collegamentoPendente_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("codice in chiaro") << "CF.txt";
        QTest::newRow("codice criptato") << "CF.enc";
        QTest::newRow("Base64") << "cfenc.b64";
    }
    void collegamentoPendente()
    {
        QFETCH(QString, nome);
        QTemporaryDir lavoro, altrove;
        const QString bersaglio = altrove.filePath(QStringLiteral("preso.txt"));
        QVERIFY(QFile::link(bersaglio, QDir(lavoro.path()).filePath(nome)));
        CriptaStringhe c(msg);
        QString criptato, messaggio;
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("RSSMRA80A01H501U"), criptato, cartellaCert,
                                 QStringLiteral("SanitelCF.cer"), lavoro.path(), false, messaggio),
                 int(CriptaRiuscita));
        QCOMPARE(Decifra(criptato, chiave), QStringLiteral("RSSMRA80A01H501U"));
        QVERIFY(!QFileInfo::exists(bersaglio));
        QVERIFY(QDir(altrove.path()).isEmpty());
    }

    // A certificate openssl reads whose key cannot encrypt (not RSA, in PEM
    // or DER): no result, no work file, and the operator told that the
    // certificate's key is at fault, before OpenSSL's own reason.
    void chiaveCheNonCripta_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("formato");
        QTest::newRow("curva ellittica") << "ec:P-256" << "PEM";
        QTest::newRow("curva ellittica, DER") << "ec:P-384" << "DER";
        QTest::newRow("Ed25519") << "ed25519" << "PEM";
        QTest::newRow("RSA-PSS") << "rsa-pss" << "PEM";
    }
    void chiaveCheNonCripta()
    {
        QFETCH(QString, chiave);
        QFETCH(QString, formato);
        QTemporaryDir cartella;
        const QString cert = cartella.filePath(QStringLiteral("SanitelCF.cer"));
        QStringList nuova{QStringLiteral("-newkey"), chiave.section(u':', 0, 0)};
        if (chiave.contains(u':'))
            nuova << QStringLiteral("-pkeyopt") << QStringLiteral("ec_paramgen_curve:") + chiave.section(u':', 1);
        QProcess p;
        p.setWorkingDirectory(cartella.path());
        p.start(QStringLiteral("openssl"), QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + nuova
                                               + QStringList{QStringLiteral("-keyout"), QStringLiteral("chiave.pem"),
                                                             QStringLiteral("-out"), cert, QStringLiteral("-outform"),
                                                             formato, QStringLiteral("-days"), QStringLiteral("2"),
                                                             QStringLiteral("-nodes"), QStringLiteral("-subj"),
                                                             QStringLiteral("/CN=Prova")});
        QVERIFY(p.waitForFinished(-1));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QFile::remove(cartella.filePath(QStringLiteral("chiave.pem")));
        CriptaStringhe c(msg);
        QString criptato, messaggio;
        QCOMPARE(c.CriptaCodFisc(QStringLiteral("RSSMRA80A01H501U"), criptato, cartella.path(),
                                 QStringLiteral("SanitelCF.cer"), cartella.path(), true, messaggio),
                 int(CriptaFileNonCreato));
        const QString atteso = QStringLiteral("File criptato non creato: la chiave del certificato ") + cert
                               + QStringLiteral(" non è di tipo RSA e non può criptare i codici fiscali: ");
        QVERIFY2(messaggio.startsWith(atteso), qPrintable(messaggio));
        QCOMPARE(msg.testi(), QStringList{messaggio});
        QVERIFY(criptato.isEmpty());
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files), QStringList{QStringLiteral("SanitelCF.cer")});
    }

    // The code in clear is readable by its owner alone while openssl reads
    // it, whatever the creation mask, and a work file the system refuses in
    // part (no room, or larger than it takes) leaves no piece of it.
    void codiceInChiaro_data()
    {
        QTest::addColumn<int>("maschera");
        QTest::addColumn<int>("limite"); // bytes a file may hold; -1 no limit
        QTest::newRow("maschera 022") << 022 << -1;
        QTest::newRow("maschera 000") << 0 << -1;
        QTest::newRow("file rifiutato per intero") << 022 << 0;
        QTest::newRow("file rifiutato a metà") << 022 << 5;
    }
    void codiceInChiaro()
    {
        QFETCH(int, maschera);
        QFETCH(int, limite);
        const QString permessi = radice.filePath(QStringLiteral("permessi.txt"));
        QFile::remove(permessi);
        const QString cartella = ProgrammaFinto(
            radice.filePath(QString::fromUtf8(QTest::currentDataTag())),
            QStringLiteral("if [ \"$1\" = pkeyutl ]; then stat -c %a \"$7\" > \"") + permessi + QStringLiteral("\"; fi"));
        const mode_t primaMaschera = ::umask(mode_t(maschera));
        rlimit prima{};
        getrlimit(RLIMIT_FSIZE, &prima);
        if (limite >= 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit piccolo{rlim_t(limite), prima.rlim_max};
            setrlimit(RLIMIT_FSIZE, &piccolo);
        }
        CriptaStringhe c(msg);
        QString criptato, messaggio;
        const int esito = c.CriptaCodFisc(QStringLiteral("RSSMRA80A01H501U"), criptato, cartella,
                                          QStringLiteral("SanitelCF.cer"), cartella, true, messaggio);
        setrlimit(RLIMIT_FSIZE, &prima);
        ::umask(primaMaschera);
        QVERIFY(TrovaFile(cartella, QStringLiteral("CF.txt")).isEmpty());
        if (limite >= 0) {
            QCOMPARE(esito, int(CriptaFileCFNonScritto));
            QVERIFY2(messaggio.endsWith(QStringLiteral("CF.txt (file troppo grande)")), qPrintable(messaggio));
            QVERIFY(!QFile::exists(permessi));
        } else {
            QCOMPARE(esito, int(CriptaRiuscita));
            QCOMPARE(Decifra(criptato, chiave), QStringLiteral("RSSMRA80A01H501U"));
            QCOMPARE(LeggiFile(permessi).trimmed(), QByteArray("600"));
        }
    }

    // Two sessions of the program share the work folder (the main INI's):
    // one that runs between the two openssl runs of the other must not put
    // its citizen's code in place of the other's.
    void dueSessioniStessaCartella()
    {
        const QString lavoro = radice.filePath(QStringLiteral("lavoro condiviso"));
        QDir().mkpath(lavoro);
        const QString inAttesa = QDir(lavoro).filePath(QStringLiteral("prima in attesa"));
        const QString finita = QDir(lavoro).filePath(QStringLiteral("seconda finita"));
        // The first session's openssl stops before its Base64 run until the
        // second session is done, or a few seconds have gone by.
        const QString cartella = ProgrammaFinto(
            radice.filePath(QStringLiteral("prima sessione")),
            QStringLiteral("if [ \"$1\" = base64 ]; then : > \"%1\"; i=0; while [ ! -e \"%2\" ] && [ $i -lt 30 ];"
                           " do sleep 0.1; i=$((i+1)); done; fi")
                .arg(inAttesa, finita));
        QString criptatoSeconda;
        int esitoSeconda = 0;
        std::atomic<bool> primaFinita = false;
        std::unique_ptr<QThread> seconda(QThread::create([&] {
            while (!QFile::exists(inAttesa) && !primaFinita)
                QThread::msleep(10);
            MessaggiRegistrati msgSeconda;
            CriptaStringhe c(msgSeconda);
            QString messaggio;
            esitoSeconda = c.CriptaCodFisc(QStringLiteral("VRDLGU70B02F205X"), criptatoSeconda, cartellaCert,
                                           QStringLiteral("SanitelCF.cer"), lavoro, false, messaggio);
            ScriviFile(finita, "");
        }));
        seconda->start();
        CriptaStringhe c(msg);
        QString criptato, messaggio;
        const int esito = c.CriptaCodFisc(QStringLiteral("RSSMRA80A01H501U"), criptato, cartella,
                                          QStringLiteral("SanitelCF.cer"), lavoro, false, messaggio);
        primaFinita = true;
        seconda->wait();
        QCOMPARE(esito, int(CriptaRiuscita));
        QCOMPARE(esitoSeconda, int(CriptaRiuscita));
        QCOMPARE(Decifra(criptato, chiave), QStringLiteral("RSSMRA80A01H501U"));
        QCOMPARE(Decifra(criptatoSeconda, chiave), QStringLiteral("VRDLGU70B02F205X"));
    }

    void fileCF()
    {
        QTemporaryDir cartella;
        CriptaStringhe c(msg);
        QVERIFY(c.ScriviFileCF(QStringLiteral("ÀB"), cartella.path(), true));
        QCOMPARE(LeggiFile(cartella.filePath(QStringLiteral("CF.txt"))), QByteArray("\xC0" "B"));
        QVERIFY(!c.ScriviFileCF(QStringLiteral("X"), cartella.filePath(QStringLiteral("manca")), true));
        QCOMPARE(msg.voci.size(), 1);
        // A work file that cannot be written tells why in Italian.
        msg.azzera();
        QTemporaryDir occupata;
        QVERIFY(QDir().mkdir(occupata.filePath(QStringLiteral("CF.txt"))));
        QString errore;
        QVERIFY(!c.ScriviFileCF(QStringLiteral("X"), occupata.path(), true, &errore));
        QCOMPARE(errore, QStringLiteral("Errore(75): Errore di accesso al percorso/file: ")
                             + ConSeparatore(occupata.path()) + QStringLiteral("CF.txt (è una cartella, non un file)"));
        QCOMPARE(msg.voci.size(), 1);

        QString v;
        msg.azzera();
        ScriviFile(cartella.filePath(QStringLiteral("CFENC.B64")), "abc\ndef\n\r\nxyz");
        QCOMPARE(c.LeggiFileCF(v, cartella.path()), int(CriptaRiuscita));
        QCOMPARE(v, QStringLiteral("abc\ndef\n"));
        ScriviFile(cartella.filePath(QStringLiteral("CFENC.B64")), "");
        QCOMPARE(c.LeggiFileCF(v, cartella.path()), int(CriptaBase64NonLetto));
        QCOMPARE(msg.voci.size(), 1);
    }

    void separatori()
    {
        QCOMPARE(ConSeparatore(QStringLiteral("/opt/x")), QStringLiteral("/opt/x/"));
        QCOMPARE(ConSeparatore(QStringLiteral("/opt/x/")), QStringLiteral("/opt/x/"));
        QCOMPARE(ConSeparatore(QStringLiteral("D:\\Tools\\")), QStringLiteral("D:\\Tools\\"));
    }
};

QTEST_MAIN(TstCriptaStringhe)
#include "tst_criptastringhe.moc"
