// menuhost: the stand-in menu program. See README.md.

#include "HostMenu.h"
#include "Impostazioni.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <iostream>
#include <string>

namespace {

// Standard input read line by line off the event loop, so that the host
// goes on serving the program while a person types.
class LettoreStdin : public QThread
{
    Q_OBJECT
signals:
    void riga(const QString &testo);
    void fine();

protected:
    void run() override
    {
        std::string r;
        while (std::getline(std::cin, r))
            emit riga(QString::fromStdString(r));
        emit fine();
    }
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
    QObject::connect(&host, &HostMenu::Finito, &app, [](int codice) { QCoreApplication::exit(codice); });

    LettoreStdin lettore;
    if (parser.isSet(script)) {
        QFile f(parser.value(script));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream(stderr) << "menuhost: " << f.fileName() << ": " << f.errorString() << '\n';
            return 2;
        }
        const QStringList righe = QString::fromUtf8(f.readAll()).split(u'\n');
        for (const QString &r : righe)
            host.AccodaRiga(r);
        host.FineScript();
    } else {
        QObject::connect(&lettore, &LettoreStdin::riga, &host, &HostMenu::AccodaRiga);
        QObject::connect(&lettore, &LettoreStdin::fine, &host, &HostMenu::FineScript);
        lettore.start();
    }

    if (!host.Avvia())
        return 2;
    const int codice = app.exec();
    // A person may still be typing: the reader is not waited for.
    if (lettore.isRunning()) {
        lettore.terminate();
        lettore.wait();
    }
    return codice;
}

#include "main.moc"
