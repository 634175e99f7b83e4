#pragma once
// The expense-type combo boxes of the lines and extraction windows: the
// firm's own list (rows of kind "TsTipoSpesa" of Decodifiche in the common
// menu database) or, when it has none, the built-in list of the mode.
//
// A user row's Codice is an ordering prefix, a blank, the code and
// optionally "-" with the digits of the modes that offer it ("02 XY-34");
// without "-" the row is offered in every mode. Codes are offered in
// capitals, each once.

#include "TipiSpesa.h"

#include <QList>
#include <QString>

class GestoreDb;
class QComboBox;

// The list of a mode read on the connection of the common menu database;
// the built-in list when the firm has no row for the mode or the rows cannot
// be read.
QList<VoceTipoSpesa> ElencoTipiSpesa(GestoreDb &db, const QString &connessioneMenu, int modo);

// Clears the combo and fills it with the mode's list, read through goDb and
// gsConnDbMenu.
void CaricaCobTipoSpesa(QComboBox *cob, int modo);

// Selects the type `codice` in a combo filled by CaricaCobTipoSpesa. A type
// that the combo's mode does not list but another mode does (the stamp
// duty's "PR" in the extraction's mode) is added at the end, so that the
// combo shows the type configured; an unknown code leaves no selection.
void SelezionaTipoSpesa(QComboBox *cob, const QString &codice);
