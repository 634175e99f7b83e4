// creademo: makes the demo firm in a folder (see README.md beside it).
#include "CreaDemo.h"
#include "ErroreVb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Crea la ditta dimostrativa di Vitral nella cartella indicata."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("cartella"), QStringLiteral("cartella dei file da creare"));
    const QCommandLineOption odbc(QStringLiteral("odbc"),
                                  QStringLiteral("crea le tabelle della ditta sull'origine ODBC indicata (testo di connessione)"),
                                  QStringLiteral("testo"));
    const QCommandLineOption ricrea(QStringLiteral("ricrea"),
                                    QStringLiteral("con --odbc: elimina prima le tabelle della ditta dimostrativa"));
    // The default script folder comes from the compile-time macro VITRAL_DEMO_SORGENTI, and the
    // help text shows it too.
    const QCommandLineOption sorgenti(QStringLiteral("sorgenti"),
                                      QStringLiteral("cartella degli script SQL (predefinita: %1)").arg(QStringLiteral(VITRAL_DEMO_SORGENTI)),
                                      QStringLiteral("cartella"), QStringLiteral(VITRAL_DEMO_SORGENTI));
    p.addOptions({odbc, ricrea, sorgenti});
    p.process(app);
    QTextStream err(stderr);
    // Exactly one folder must be given. None or several prints the help text to the standard error
    // and exits with 2, before anything is made.
    if (p.positionalArguments().size() != 1) {
        err << p.helpText();
        return 2;
    }
    OpzioniDemo o;
    o.cartella = p.positionalArguments().first();
    o.sorgenti = p.value(sorgenti);
    o.odbc = p.value(odbc);
    o.ricrea = p.isSet(ricrea);
    try {
        // Crea does all the work. On success, the four names it reports go to the standard output.
        const EsitoDemo e = CreaDemo::Crea(o);
        QTextStream out(stdout);
        out << "Database della ditta: " << e.nomeDbDitta << '\n'
            << "Database comune del menu: " << e.fileMenu << '\n'
            << "File INI principale: " << e.fileIni << '\n'
            << "File INI della ditta: " << e.fileIni2 << '\n';
    } catch (const ErroreVb &e) {
        // A failed step ends with exit code 1 and prints the ErroreVb number and text on the
        // standard error, so 0 means Crea returned normally.
        err << "Errore(" << e.numero() << "): " << e.descrizione() << '\n';
        return 1;
    }
    return 0;
}
