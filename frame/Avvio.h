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

void AvviaProgramma(long plCodice, const QString &psChiave);

