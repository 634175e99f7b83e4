#pragma once
// Qt's own texts (the standard dialogs: save as, file names, buttons,
// context menus) in Italian, as the rest of the program: Qt's translation
// "qtbase_it" from Qt's translations folder (Debian's qt6-translations-l10n).

// Installs the translation in the running application; false when it is
// not there (Qt's own texts then stay in English).
bool CaricaTraduzioniQt();
