// Runs the extraction of the fixture's year, as another workstation does,
// for the tests that run two sessions on one database:
//     estrai_anno DATABASE
// Prints "pronto N" once connected (N: the server process of its
// connection on PostgreSQL, else 0), then each message of the run on a
// line ("|" for its line ends) and "esito N" (EstrazioneTS::Esito::Stato);
// ends with 0 when the run ended.
#include "EstrazioneTS.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "GuastiDb.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"
#include "SupportoEstrazione.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arg = app.arguments();
    QTextStream uscita(stdout);
    if (arg.size() != 2) {
        uscita << "uso: estrai_anno DATABASE\n";
        return 2;
    }
    QTemporaryDir dir;
    RegistroDialoghi::istanza().attiva();
    MenuFinto menu;
    goMenuClient = &menu;
    gsCodEuro = QStringLiteral("EUR");
    gsCodLira = QStringLiteral("LIT");
    gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
    try {
        gsConnDb = DbPrincipale().ApriConnessione(arg.at(1));
    } catch (const ErroreVb &e) {
        uscita << e.what() << '\n';
        return 2;
    }
    const bool server = DbPrincipale().dialetto(gsConnDb) == Dialetto::PostgreSQL;
    uscita << "pronto " << (server ? GuastiDb::ProcessoServer(DbPrincipale(), gsConnDb) : 0L) << Qt::endl;
    MessaggiEstrazioneRegistrati messaggi;
    EstrazioneTS run(nullptr, &messaggi);
    const auto esito = run.Esegui(SupportoEstrazione::Parametri());
    for (const QString &t : std::as_const(messaggi.testi))
        uscita << QString(t).replace(QStringLiteral("\r\n"), QStringLiteral("|")) << '\n';
    uscita << "esito " << int(esito.stato) << '\n';
    DbPrincipale().ChiudiConnessione(gsConnDb);
    goMenuClient = nullptr;
    return esito.stato == EstrazioneTS::Esito::Eseguito ? 0 : 1;
}
