/*
 * Builds, in a temporary folder, a firm SQLite database with one currency row and an INI file,
 * registers a program module and the test windows by name, and swaps the process end for a flag.
 * prepara runs once per test program. azzera runs before each test: it deletes what the last run
 * left and installs a fresh MenuFinto as the menu host. avvia then sets the command line and calls
 * Main. The frmProva and frmProva2 factories store their windows in static QPointers, which turn
 * null when those windows are deleted.
 */
#include "AmbienteProva.h"

#include "Chiusura.h"
#include "ComandiMenu.h"
#include "Forms.h"
#include "FrmPrincipale.h"
#include "Globali.h"
#include "ModuloPrg.h"
#include "RegistroDialoghi.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// Tests check these for null to tell whether the window was ever built or has since been deleted.
QPointer<FinestraProva> AmbienteProva::prova;
QPointer<FinestraProva> AmbienteProva::prova2;

void AmbienteProva::prepara()
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crea"));
        db.setDatabaseName(file(QStringLiteral("ditta.db")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE Monete (Moneta VARCHAR(10), NumDec INTEGER, NumDecGest INTEGER, "
                              "Operatore VARCHAR(1), Cee VARCHAR(1))"));
        q.exec(QStringLiteral("INSERT INTO Monete VALUES ('Euro', 2, 2, '*', 'S')"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crea"));
    QFile ini(file(QStringLiteral("nordawin.ini")));
    ini.open(QIODevice::WriteOnly);
    // Lines end in CRLF; tests later expect NomeDB to become menu.db in this folder, and BeepCome,
    // LisSpostaCurs and Generale to reach the globals.
    ini.write("[Parametri Generali]\r\nOrdIniDBase=" + file(QStringLiteral("ditta.ini")).toUtf8()
              + "\r\nBeepCome=880;150\r\n[Menu]\r\nNomeDB=menu.db\r\n[Config]\r\nLisSpostaCurs=s\r\n"
                "[Risoluzione Video]\r\nGenerale=-1\r\n");

    // Static, so the address handed to the registry stays valid after prepara returns.
    static ModuloVitral modulo;
    RegistraModuloProgramma(&modulo);
    RegistraFinestraPrg(QStringLiteral("frmProva"), [] { return prova = new FinestraProva(QStringLiteral("frmProva")); });
    RegistraFinestraPrg(QStringLiteral("frmProva2"), [] { return prova2 = new FinestraProva(QStringLiteral("frmProva2")); });
    RegistraFinestraPrg(QStringLiteral("frmFallisce"), [] {
        auto *f = new FinestraProva(QStringLiteral("frmFallisce"));
        f->falliscaCaricamento = true;
        return f;
    });
    RegistraFinestraPrg(QStringLiteral("frmInvisibile"), [] {
        auto *f = new FinestraProva(QStringLiteral("frmInvisibile"));
        f->nonMostrabile = true;
        return f;
    });
    RegistraFinestraPrg(QStringLiteral("frmEccezione"), [] {
        auto *f = new FinestraProva(QStringLiteral("frmEccezione"));
        f->erroreInCaricamento = true;
        return f;
    });
    RegistraFinestraPrg(QStringLiteral("frmMinima"), [] { return new FinestraMinima; });
    RegistraFinestraPrg(QStringLiteral("frmIncompleta"), [] { return new FinestraIncompleta; });
    // Captures this, so the fixture must outlive any end of the program; azzera clears the flag
    // again.
    ImpostaFineProcesso([this] { processoFinito = true; });
}

void AmbienteProva::azzera(QObject *proprietario)
{
    // A copy of the list, so deleting windows cannot disturb the loop.
    const QList<QWidget *> rimaste = Forms::Elenco();
    for (QWidget *w : rimaste)
        delete w;
    if (goComandiClie) {
        delete goComandiClie;
        goComandiClie = nullptr;
    }
    // Runs pending deleteLater calls now, so those objects are gone before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete goDb;
    goDb = nullptr;
    gsConnDb.clear();
    gsConnDbMenu.clear();
    gsFileIni.clear();
    gsFileIni2.clear();
    gsPrepProcCorr.clear();
    gsMotivoNoChiudi.clear();
    gsStatoFinestra.clear();
    gbChiusuraInCorso = false;
    processoFinito = false;

    menu = new MenuFinto(proprietario);
    menu->fileIni = file(QStringLiteral("nordawin.ini"));
    menu->imposta(QStringLiteral("NomeDBAzie"), file(QStringLiteral("ditta.db")));
    menu->imposta(QStringLiteral("VersMenu"), QStringLiteral("1.07"));
    menu->imposta(QStringLiteral("Versione"), QStringLiteral("2.5"));
    menu->imposta(QStringLiteral("DataVersione"), QStringLiteral("01/02/2024"));
    menu->rispondi(QStringLiteral("PrepProcCorr"), QStringLiteral("R1"));
    menu->lancio.osParam = QStringLiteral("/F:frmProva /H:vitral.chm");
    // A local copy, so the factory returns this same host on every call without holding the
    // fixture.
    MenuFinto *m = menu;
    ImpostaFabbricaMenuClient([m] { return m; });
    RegistroDialoghi::istanza().attiva();
    RegistroDialoghi::istanza().azzera();
}

void AmbienteProva::avvia(const QString &rigaComando)
{
    gsRigaComando = rigaComando;
    Main();
}

QStringList NomiCaricate()
{
    QStringList n;
    for (const QWidget *w : Forms::Elenco())
        n << w->objectName();
    return n;
}
