// The stand-in menu host's PDF and e-mail parameters, asked for over its
// socket as the program asks: bare names answered from the active sending
// configuration, "ScriviIniComuni" saving and deleting the marked fields in
// the terminal's or the common INI file, "LeggiIniComuni" reading them
// again, the files read at start, and no password in the log.

#include "ErroreVb.h"
#include "FileProva.h"
#include "FileIni.h"
#include "IniComuni.h"
#include "MenuClientLocale.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString kSezione = QStringLiteral("Parametri Pdf Email");

// The save mask: "p" or "g", then fields 1-22 of configurations 1-3, "S"
// for the fields listed as (configuration, field).
QString Maschera(QChar file, const QList<std::pair<int, int>> &campi)
{
    QString m(1 + 66, u'N');
    m[0] = file;
    for (const auto &[c, campo] : campi)
        m[22 * (c - 1) + campo] = u'S';
    return m;
}

} // namespace

class TstIniComuni : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QProcess m_host;
    MenuClientLocale m_menu;
    QString m_socket;

    QString File(const QString &nome) const { return m_dir.filePath(nome); }
    QString Ini(const QString &file, const QString &chiave) const
    {
        QString v;
        return FileIni::Leggi(File(file), kSezione, chiave, v) ? v : QStringLiteral("<manca>");
    }
    void Scrivi(const QString &file, const QByteArray &testo) const
    {
        QFile f(File(file));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo);
    }
    // Starts the host on settings with [Variabili] `variabili` and
    // connects to it as the program does; `comune` names the common INI.
    void Avvia(const QByteArray &variabili, bool comune = true)
    {
        m_socket = QStringLiteral("vitral-prova-ini-%1").arg(QCoreApplication::applicationPid());
        Scrivi(QStringLiteral("attesa.sh"), "#!/bin/sh\nexec sleep 120\n");
        QFile::setPermissions(File(QStringLiteral("attesa.sh")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Scrivi(QStringLiteral("menu.ini"), "[Programma]\nEseguibile=attesa.sh\nM=" + m_socket.toUtf8()
                                               + "\n[Menu]\nFileIni=terminale.ini\n"
                                               + (comune ? "FileIniComune=comune.ini\n" : "")
                                               + "[Variabili]\n" + variabili);
        // The host ends its program once the test says it is done.
        Scrivi(QStringLiteral("script.txt"), "scadenza 120000\nattendi FineProva\ntermina\n");
        m_host.start(QStringLiteral(VITRAL_MENUHOST),
                     {QStringLiteral("--script"), File(QStringLiteral("script.txt")), QStringLiteral("--log"),
                      File(QStringLiteral("log.txt")), File(QStringLiteral("menu.ini"))});
        QVERIFY(m_host.waitForStarted());
        for (int i = 0; i < 100 && !m_menu.Connesso(); ++i) {
            try {
                m_menu.Connetti(m_socket, QStringLiteral("p-ts"), {});
            } catch (const ErroreVb &) {
                QTest::qWait(50);
            }
        }
        QVERIFY(m_menu.Connesso());
    }
    QString Log()
    {
        return LeggiTesto(File(QStringLiteral("log.txt")));
    }

private slots:
    void cleanup()
    {
        if (m_menu.Connesso()) {
            m_menu.ScriviVar(QStringLiteral("FineProva"), 1);
            m_menu.Disconnetti();
        }
        if (!m_host.waitForFinished(30000))
            m_host.kill();
        m_host.waitForFinished();
        for (const char *f : {"terminale.ini", "comune.ini", "log.txt"})
            QFile::remove(File(QLatin1String(f)));
    }

    // Bare names of a configuration's parameters: those of EmailTipoNum.
    void nomiDellaConfigurazioneAttiva()
    {
        Avvia("EmailTipoNum=2\nEmailInd=nudo@example.org\nEmailInd2=seconda@example.org\n"
              "EmailCentro=Farmacia\nEmailTo=cliente@example.org\n");
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("EmailInd")), QStringLiteral("seconda@example.org"));
        // A parameter the configuration does not hold: the bare one.
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("EmailCentro")), QStringLiteral("Farmacia"));
        // Not a configuration's parameter: as it is.
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("EmailTo")), QStringLiteral("cliente@example.org"));
        // Above 3 counts as 1; configuration 1 takes the bare values until
        // its own are written.
        m_menu.ScriviVar(QStringLiteral("EmailTipoNum"), 7);
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("EmailInd")), QStringLiteral("nudo@example.org"));
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("EmailInd1")), QStringLiteral("nudo@example.org"));
        m_menu.ScriviVar(QStringLiteral("EmailInd1"), QStringLiteral("prima@example.org"));
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("EmailInd")), QStringLiteral("prima@example.org"));
        // The single layout: the bare names themselves.
        m_menu.ScriviVar(QStringLiteral("EmailTipoNum"), 0);
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("emailind")), QStringLiteral("nudo@example.org"));
    }

    // Saving and deleting the marked fields; a password makes the file
    // its owner's alone and never reaches the log.
    void salvaCancellaRileggi()
    {
        Avvia("EmailTipoNum=1\nUsaPdfCreator=S\nEmailInd=nudo@example.org\nEmailInd2=seconda@example.org\n");
        m_menu.ScriviVar(QStringLiteral("EmailPwd1"), QStringLiteral("segreta"));
        m_menu.ScriviVar(QStringLiteral("EmailTo1"), QStringLiteral("a@example.org"));
        m_menu.ScriviVar(QStringLiteral("EmailToNum"), 1);
        m_menu.ScriviVar(QStringLiteral("EmailTo"), QStringLiteral("a@example.org"));
        m_menu.ScriviVar(QStringLiteral("ScriviIniComuni"),
                         QStringLiteral("+") + Maschera(u'p', {{1, 1}, {1, 5}, {1, 8}, {1, 15}, {2, 8}, {3, 9}})
                             + QStringLiteral("V"));
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("UsaPdfCreator")), QStringLiteral("S"));
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailInd")), QStringLiteral("nudo@example.org"));
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailPwd1")), QStringLiteral("segreta"));
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailInd2")), QStringLiteral("seconda@example.org"));
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailTo1")), QStringLiteral("a@example.org"));
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailToNum")), QStringLiteral("1"));
        // Unmarked fields, and a marked one without a value, are not written.
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailTipoNum")), QStringLiteral("<manca>"));
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailCentro3")), QStringLiteral("<manca>"));
        QVERIFY(!QFile::exists(File(QStringLiteral("comune.ini"))));
        QCOMPARE(QFile::permissions(File(QStringLiteral("terminale.ini")))
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        // The common file.
        m_menu.ScriviVar(QStringLiteral("ScriviIniComuni"),
                         QStringLiteral("+") + Maschera(u'g', {{1, 1}}) + QStringLiteral("V"));
        QCOMPARE(Ini(QStringLiteral("comune.ini"), QStringLiteral("UsaPdfCreator")), QStringLiteral("S"));
        QCOMPARE(Ini(QStringLiteral("comune.ini"), QStringLiteral("EmailInd")), QStringLiteral("<manca>"));

        // Values changed meanwhile come back as the files hold them.
        m_menu.ScriviVar(QStringLiteral("EmailInd2"), QStringLiteral("cambiata@example.org"));
        m_menu.ScriviVar(QStringLiteral("LeggiIniComuni"), 1);
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("EmailInd2")), QStringLiteral("seconda@example.org"));

        // Deleting: the marked keys go; read again, the settings' values.
        m_menu.ScriviVar(QStringLiteral("ScriviIniComuni"),
                         QStringLiteral("-") + Maschera(u'p', {{1, 8}, {1, 15}}) + QStringLiteral("V"));
        m_menu.ScriviVar(QStringLiteral("LeggiIniComuni"), 1);
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailInd")), QStringLiteral("<manca>"));
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailPwd1")), QStringLiteral("<manca>"));
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailInd2")), QStringLiteral("seconda@example.org"));
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("EmailPwd1")), QString());
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("EmailInd")), QStringLiteral("nudo@example.org"));

        const QString log = Log();
        QVERIFY(log.contains(QStringLiteral("richiesta ScriviVar [\"EmailPwd1\",\"\",\"***\"]")));
        QVERIFY(!log.contains(QStringLiteral("segreta")));
    }

    // A password never lies in a file that others can read, not even while
    // the fields after it are written: the file is its owner's before the
    // password goes in, whether it was there, readable by all, or not.
    void passwordMaiLeggibileDaAltri_data()
    {
        QTest::addColumn<bool>("esistente");
        QTest::newRow("file leggibile da tutti") << true;
        QTest::newRow("file nuovo") << false;
    }
    void passwordMaiLeggibileDaAltri()
    {
        QFETCH(bool, esistente);
        const mode_t maschera = umask(022);
        const auto ripristina = qScopeGuard([maschera] { umask(maschera); });
        const QString file = File(QStringLiteral("terminale.ini"));
        if (esistente) {
            Scrivi(QStringLiteral("terminale.ini"), "[Parametri Pdf Email]\nEmailInd=a@example.org\n");
            QVERIFY(QFile::permissions(file) & QFileDevice::ReadOther);
        }
        const QFileDevice::Permissions altri = QFileDevice::ReadGroup | QFileDevice::ReadOther
                                               | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        QStringList visti;
        const IniComuni ini(file, {});
        const QString errore = ini.Scrivi(
            QStringLiteral("+") + Maschera(u'p', {{1, 15}, {1, 17}}) + QStringLiteral("V"),
            [&](const QString &nome) -> std::optional<QString> {
                if (nome.startsWith(QLatin1String("EmailNumTesto")) && (QFile::permissions(file) & altri))
                    visti << nome + QStringLiteral(" con la password leggibile da altri");
                return nome.startsWith(QLatin1String("EmailPwd")) ? QStringLiteral("segreta") : QStringLiteral("2");
            });
        QCOMPARE(errore, QString());
        QCOMPARE(visti, QStringList());
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailPwd1")), QStringLiteral("segreta"));
        QCOMPARE(Ini(QStringLiteral("terminale.ini"), QStringLiteral("EmailNumTesto1")), QStringLiteral("2"));
        QCOMPARE(QFile::permissions(file) & altri, QFileDevice::Permissions());
    }

    // The files the menu program saved are read at its start, over its own
    // values; without a common file, saving there fails.
    void letturaAllAvvio()
    {
        Scrivi(QStringLiteral("comune.ini"), "[Parametri Pdf Email]\nEmailServerSMTP=comune.example.org\nStampeEmail=S\n");
        Scrivi(QStringLiteral("terminale.ini"), "[Parametri Pdf Email]\nEmailServerSMTP=terminale.example.org\n");
        Avvia("EmailServerSMTP=impostazioni.example.org\nEmailLogin=vitral\n", false);
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("EmailServerSMTP")), QStringLiteral("terminale.example.org"));
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("EmailLogin")), QStringLiteral("vitral"));
        // The common file is not configured here: not read, not written.
        QCOMPARE(m_menu.LeggiVar(QStringLiteral("StampeEmail")), QString());
        try {
            m_menu.ScriviVar(QStringLiteral("ScriviIniComuni"),
                             QStringLiteral("+") + Maschera(u'g', {{1, 16}}) + QStringLiteral("V"));
            QFAIL("salvato senza file comune");
        } catch (const ErroreVb &e) {
            QVERIFY2(e.descrizione().contains(QStringLiteral("non configurato")), qPrintable(e.descrizione()));
        }
    }
};

QTEST_GUILESS_MAIN(TstIniComuni)
#include "tst_inicomuni.moc"
