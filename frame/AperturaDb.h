#pragma once
// The main INI file and the firm's database: the search for the INI, the
// choice of the secondary INI, the opening of the database behind the
// loading window and the openers the other parts share.
//
// On Linux the places of the Windows program become:
//   installation INI ("C:\NordaWinInst.ini"): $VITRAL_INI_INSTALLAZIONE,
//       else /etc/vitral/NordaWinInst.ini;
//   the Windows folder: $VITRAL_CARTELLA_SISTEMA, else /etc/vitral.
// File names match ignoring case, as they did on Windows.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class GestoreDb;

// The firm's second connection, the suite's DAO database (kept for the run).
inline QString goDbDitta;

QString IniInstallazione();
QString CartellaSistema();

// The places searched for the main INI, in this order: switch "I", key
// "IniPrincipale" of section "Setup" of the installation INI, the first and
// second folder (the name added with no separator), the system folder, the
// program's "main" subfolder, the current folder, the program's folder.
struct LuoghiIni
{
    QString switchI;
    QString iniInstallazione;
    QString cartella1;
    QString cartella2;
    QString cartellaSistema;
    QString cartellaProgramma;
    QString cartellaCorrente;
};
LuoghiIni LuoghiIniPredefiniti(const QString &iniInstallazione, const QString &cartella1, const QString &cartella2);
QStringList CandidatiIniPrincipale(const QString &nomeIni, const LuoghiIni &luoghi);
// The file, or one whose name differs only in letter case; "" when none.
// With `cartelle` a folder is found the same way.
QString TrovaFile(const QString &percorso, bool cartelle = false);

// Finds the main INI (unless gsFileIni is already set), chooses the
// secondary INI and opens the firm's database into `connessione`. 0 when the
// configuration is in place (the opening's outcome is in `connessione`), -1
// when the start must stop (the links are released then).
int ApriConfigurazione(const QString &nomeIni, GestoreDb &db, QString &connessione, const QString &cartella1,
                       const QString &cartella2, const QString &iniInstallazione,
                       std::optional<bool> apertura = {});

// Opens a database with the Access password or, for an SQL data source, the
// menu's SQL login: the connection name; "" when the operator gave up after a
// refused login; "Err: 3031" after a wrong password; "Err: " and the number
// after any other failure (shown).
QString ApriDbPwd(GestoreDb &db, const QString &nomeDb, const QString &password, const QString &connect,
                  std::optional<bool> apertura = {});

// A second connection to a database with a login; the error on failure.
QString ApriDatabase(const QString &nomeDb, const QString &utente, const QString &password);

// "ODBC;" connect text, ".dsn" file data source or a name without ".".
bool DbOdbc(const QString &nome);
// Not "ODBC;" and with a "." (a ".dsn" name is both).
bool DbSuFile(const QString &nome);
// An ODBC name that is not a full connect text: it takes the SQL login.
bool DbSql(const QString &nome);

// Runs a step of a database opening: error 3343 offers to repair `nomeDb`
// and repeats the step; any other error is shown. False after a failure.
bool AperturaConRiparazione(const QString &nomeDb, const std::function<void()> &passo);
