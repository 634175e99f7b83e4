#pragma once
// The colour of the field that has the focus and the check of date fields.
// Fields are the window's "txt" array; a field in the error colour keeps it
// on gaining or losing the focus unless the caller forces the change (True,
// -1).
//
// TxtGotFocus: every "txt" field of the active window still in the focus
// colour goes back to the lost-focus colour (when the two differ), then
// the field takes the focus colour.
// TxtLostFocus: the field takes the lost-focus colour.
// ControllaData: checks the date of the box (UtilGen.VerificaData, `valore`
// handed over) and against the smallest accepted date gsDataMinima ("Data
// troppo piccola"); on failure paints the box in the error colour (mode 1
// or 3) and gives it the focus (mode 2 or 3), else paints it `coloreBuono`
// (glColoreNormale when absent). The result is the date's serial number, or
// -657434 for a wrong or too early date (-2 when the utility object answers
// so). Any error is passed over.

#include <QString>

#include <optional>

class QWidget;

void TxtGotFocus(QWidget *casella, int forza = 0);
void TxtLostFocus(QWidget *casella, int forza = 0);
long ControllaData(QWidget *casella, int valore, int modo, std::optional<long> coloreBuono = std::nullopt,
                   QString *messaggio = nullptr, int mostraMsg = 0);
