#pragma once
// The window protocol: the members through which the frame hands a window
// the keys of whoever launched it, learns whether its loading succeeded and
// has it offer itself to the menu program, reached by name (Q_PROPERTY and
// Q_INVOKABLE), so that an optional member a window lacks is skipped.
//
// Required on every top-level window opened by name: the text properties
// osKeySec, osKeyLancia, osKeySecLancia, osParamLancia, osParam and the
// read-only small integer oiLoadOk (-1 from the start of the loading and
// after a failed one, 1 when the loading ended well). Optional: oiAbilRW,
// osRisVidKey, odRisVidVal, oiNoHelp and the operations Form_Load (the
// loading code, run after the launch values are written), AttivatoDaAltri,
// PassaA, MenuFrm, ChiudiFrm, ButtonComando(QString).
//
// The window's name is its objectName, its caption the window title; it
// unloads by closing (its close event may refuse) and, when it agrees, calls
// ChiusuraForm(this, true).

#include "BoxSistema.h"

#include <QString>
#include <QVariant>

#include <optional>

class QObject;
class QWidget;

namespace Protocollo {

// A member read; nothing when the window lacks it.
std::optional<QVariant> Leggi(const QObject *finestra, const char *membro);
// A member written; false when the window lacks it.
bool Scrivi(QObject *finestra, const char *membro, const QVariant &valore);
// The same for a required member: error 438 when it is missing.
QVariant LeggiRichiesto(const QObject *finestra, const char *membro);
void ScriviRichiesto(QObject *finestra, const char *membro, const QVariant &valore);
// Runs an operation without arguments, or with one text; false when the
// window lacks it.
bool Chiama(QObject *finestra, const char *operazione);
bool Chiama(QObject *finestra, const char *operazione, const QString &argomento);

} // namespace Protocollo

// The active window; while another program (the menu) is in front, the
// program's window that becomes active when it comes back, when it can
// still take the focus; null when there is none.
QWidget *FinestraAttivaPrg();

// Opens (loading it when needed) or re-activates a window; true when it is
// open and active. A failed loading is reported to the menu program and the
// program asks to end.
bool AttivaForm(QWidget *&pfrm, const QString &psNome, bool piNuovo, const QString &psKeySec,
                const QString &psKeyLancia, const QString &psKeySecLancia, const QString &psParamLancia,
                bool piMostra, const std::optional<QString> &pvCaption = {});

// Position in loading order of the first loaded window of that name (and
// whose caption contains pvCaption), ignoring case; -1 when none. Position 0
// is the hidden main window.
int IndiceForm(const QString &psNome, const std::optional<QString> &pvCaption = {});
bool FormCaricata(const QString &psNome);

// Called by a top-level window as it unloads: hands control back to its
// launcher or to the menu, asks for the end of the program and releases the
// window's secondary key at the menu program. The request and the release
// run also when the hand-back fails (the menu is gone), which is shown.
void ChiusuraForm(QWidget *pfrm, bool piRitorna);
void RitornaAlChiamante(const QString &psKey, const QString &psKeySec, const QString &psParam);
// Brings the menu program forward; "Il menu non è più disponibile" when it is gone.
void AttivaMenu();
// When a window cannot be opened: the system message box, then (piChiudi)
// the end of the program.
void MessaggioEChiudi(const QString &psMsg, const std::optional<BoxSistema::Pulsanti> &pvBottoni, bool piChiudi);

// Gives a window the focus; false when it cannot take it (hidden, disabled).
bool DaiFuoco(QWidget *finestra);
