// Running another program without a shell, and the terminal session.
#include "Processi.h"
#include "RegistroDialoghi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstProcessi : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        RegistroDialoghi::istanza().attiva();
        RegistroDialoghi::istanza().azzera();
    }

    void esitoEUscita()
    {
        EsitoProcesso ok = EseguiEAttendi(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
        QVERIFY(ok.riuscito());
        // What the program says on its standard error is kept: the caller
        // reports why it failed.
        EsitoProcesso ko = EseguiEAttendi(QStringLiteral("/bin/sh"),
                                          {QStringLiteral("-c"), QStringLiteral("echo fuori; echo perché >&2; exit 3")});
        QVERIFY(ko.avviato);
        QVERIFY(ko.terminato);
        QCOMPARE(ko.codiceUscita, 3);
        QVERIFY(!ko.riuscito());
        QCOMPARE(ko.erroriProgramma, QStringLiteral("perché"));
        QVERIFY(RegistroDialoghi::istanza().dialoghi().isEmpty());
    }

    // Arguments reach the program as they are: nothing is read by a shell.
    void argomentiSenzaShell()
    {
        QTemporaryDir dir;
        const QString bersaglio = dir.filePath(QStringLiteral("cartella con blank/out; rm -rf x $(id).txt"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("cartella con blank"))));
        const EsitoProcesso e = EseguiEAttendi(QStringLiteral("touch"), {bersaglio});
        QVERIFY(e.riuscito());
        QVERIFY(QFile::exists(bersaglio));
    }

    void programmaMancante()
    {
        const EsitoProcesso e = EseguiEAttendi(QStringLiteral("/nessuna/cartella/openssl"), {QStringLiteral("a b")});
        QVERIFY(!e.avviato);
        QVERIFY(!e.riuscito());
        const auto &d = RegistroDialoghi::istanza().dialoghi();
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.first().titolo, QStringLiteral("Error"));
        QVERIFY(d.first().testo.startsWith(QStringLiteral("Error starting task /nessuna/cartella/openssl \"a b\"\r\n")));
        QVERIFY(d.first().testo.size() > QStringLiteral("Error starting task /nessuna/cartella/openssl \"a b\"\r\n").size());
    }

    void sessione_data()
    {
        QTest::addColumn<QString>("ssh");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("sessione");
        QTest::addColumn<long>("numero");
        QTest::addColumn<QString>("indirizzo");
        QTest::newRow("locale") << "" << ":0" << "" << 0L << "";
        QTest::newRow("ssh") << "10.1.2.3 52100 10.1.2.1 22" << "" << "7" << 7L << "10.1.2.3";
        QTest::newRow("x remoto") << "" << "192.168.1.20:0" << "" << 0L << "192.168.1.20";
        QTest::newRow("ssh ipv6") << "fe80::1 52100 fe80::2 22" << "" << "" << 0L << "";
    }
    void sessione()
    {
        QFETCH(QString, ssh);
        QFETCH(QString, display);
        QFETCH(QString, sessione);
        QFETCH(long, numero);
        QFETCH(QString, indirizzo);
        qunsetenv("SSH_CLIENT");
        qputenv("SSH_CONNECTION", ssh.toUtf8());
        qputenv("DISPLAY", display.toUtf8());
        qputenv("XDG_SESSION_ID", sessione.toUtf8());
        QString a = QStringLiteral("x");
        QCOMPARE(SessioneTerminale(a), numero);
        QCOMPARE(a, indirizzo);
    }
};

QTEST_MAIN(TstProcessi)
#include "tst_processi.moc"
