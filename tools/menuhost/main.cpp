// menuhost: the stand-in menu program. See README.md.

#include "FileSpeciale.h"
#include "HostMenu.h"
#include "Impostazioni.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace {

// Standard input read off the event loop, so that the host goes on serving
// the program while a person types. One line is read each time the host
// asks for one, a byte at a time: what the host does not take (the lines
// after the program's end) stays on the standard input for the next reader,
// as when a script feeds two menu hosts one after the other.
class LettoreStdin : public QThread
{
    Q_OBJECT
public:
    void chiedi() { m_richieste.release(); }
    // Ends the reader, also while it waits for a line that may never come.
    void ferma()
    {
        m_fermo = true;
        m_richieste.release();
        if (!wait(200)) {
            terminate();
            wait();
        }
    }

signals:
    void riga(const QString &testo);
    void fine();

protected:
    void run() override
    {
        for (;;) {
            m_richieste.acquire();
            if (m_fermo)
                return;
            QByteArray r;
            char c = 0;
            ssize_t n;
            while ((n = ::read(STDIN_FILENO, &c, 1)) == 1 || (n < 0 && errno == EINTR))
                if (n == 1) {
                    if (c == '\n')
                        break;
                    r += c;
                }
            if (n == 1 || !r.isEmpty())
                emit riga(QString::fromUtf8(r));
            if (n != 1) {
                emit fine();
                return;
            }
        }
    }

private:
    QSemaphore m_richieste;
    std::atomic<bool> m_fermo = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("menuhost"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Menu sostitutivo: avvia vitral, risponde alle sue richieste e "
                                                    "gli invia i comandi di uno script."));
    parser.addHelpOption();
    const QCommandLineOption script(QStringLiteral("script"), QStringLiteral("Comandi da un file invece che dallo standard input."),
                                    QStringLiteral("file"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Registro in un file invece che sullo standard output."),
                                 QStringLiteral("file"));
    parser.addOption(script);
    parser.addOption(log);
    parser.addPositionalArgument(QStringLiteral("impostazioni"), QStringLiteral("File delle impostazioni (INI, UTF-8)."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    Impostazioni imp;
    QString errore;
    if (!imp.Carica(parser.positionalArguments().first(), &errore)) {
        QTextStream(stderr) << "menuhost: " << parser.positionalArguments().first() << ": " << errore << '\n';
        return 2;
    }

    HostMenu host(imp, parser.value(log));
    // A run whose log cannot be written would leave nothing of what it did.
    if (!host.ErroreLog().isEmpty()) {
        QTextStream(stderr) << "menuhost: " << parser.value(log) << ": " << host.ErroreLog() << '\n';
        return 2;
    }
    QObject::connect(&host, &HostMenu::Finito, &app, [](int codice) { QCoreApplication::exit(codice); });

    LettoreStdin lettore;
    if (parser.isSet(script)) {
        QFile f(parser.value(script));
        errno = 0;
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream(stderr) << "menuhost: " << f.fileName() << ": " << CausaFile(f) << '\n';
            return 2;
        }
        const QStringList righe = QString::fromUtf8(f.readAll()).split(u'\n');
        for (const QString &r : righe)
            host.AccodaRiga(r);
        host.FineScript();
    } else {
        QObject::connect(&lettore, &LettoreStdin::riga, &host, &HostMenu::AccodaRiga);
        QObject::connect(&lettore, &LettoreStdin::fine, &host, &HostMenu::FineScript);
        QObject::connect(&host, &HostMenu::ProssimaRiga, &lettore, &LettoreStdin::chiedi, Qt::DirectConnection);
        lettore.chiedi();
        lettore.start();
    }

    if (!host.Avvia())
        return 2;
    const int codice = app.exec();
    // A person may still be typing: the reader is not waited for.
    if (lettore.isRunning())
        lettore.ferma();
    return codice;
}

#include "main.moc"
