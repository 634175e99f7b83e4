#pragma once
// The start of the program from the menu program's switches: the menu link,
// the configuration and the database, the company parameters, the help
// component, the registration with the menu and the first window. Every
// failure ends the program through the hidden main window's closing timer.
//
// The command line is gsRigaComando (the arguments joined by blanks), read
// with UtilGen::ParametroRiga: "/M:" the menu's socket, "/P:" the program
// key and, after its first blank, the first window's secondary key, "/F:"
// the first window, "/I:" the main INI when the menu names none.

#include <QString>

#include <functional>

void AvviaProgramma(long plCodice, const QString &psChiave);

// The scale factors of section "Risoluzione Video": "Generale", "PersBase"
// (only when "Generale" is -2), "StaVid", "Help" and "MsgCom" (-2 takes the
// general or the base factor, and -2 or 0 the automatic one).
struct FattoriRisVid
{
    double generale = 0;
    double persBase = 0;
    double sta = 0;
    double help = 0;
    double msg = 0;
};
FattoriRisVid CalcolaFattoriRisVid(const std::function<QString(const QString &chiave, const QString &predefinito)> &leggi,
                                   double automatico);
