#pragma once
// The menu program's common database (section "Menu" of the main INI):
// located at start, opened when first needed. Its table Appoggio keeps five
// pairs of texts per code ("Descr" n, "Memo" n); its table Decodifiche the
// user-defined decodes.
//
// On Linux "NomeDB" is taken as it is when absolute (or with a Windows drive
// or share); else "DriveDB" goes in front, with no separator; a path still
// relative is taken from the folder of the main INI.

#include <QString>

// The common database's second connection (kept for the run).
inline QString goDbMenu;
inline QString gsDriveDbMenu;
inline QString gsConnectDbMenu;

// Computes gsPathDbMenu; false (shown) when the main INI does not name it.
bool PrepPathDbMenu();
// Opens the common database into gsConnDbMenu: 0, or -1 after a failure
// (shown), which leaves gsConnDbMenu empty so that a later call tries again
// and releases nothing else.
int ApriDbMenu();
// The connection to the common database, opened when needed; "" when it
// cannot be opened.
QString ConnDbMenu();

// Reads (scrivi false) or writes the pair `numero` (1 to 5) of the row
// `codice` of Appoggio. True when the row was read or written. Overwriting a
// memo that is not empty asks first, and only "&Sì" overwrites.
bool GestAppoggio(const QString &codice, int numero, QString &memo, bool scrivi, bool mostraNonTrovato,
                  QString &descrizione, bool scriviDescrizione);
