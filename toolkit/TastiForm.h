#pragma once
// The keys as the windows handle them: key codes and shift states of the
// suite's key events, and the key preview through which a window sees every
// key before the control that has the focus.
//
// A window with key preview on (PrepForm turns it on) that offers
// EventiTastiForm gets each key press first in Form_KeyDown; a key code
// left at 0 ends the key there. Otherwise the character the key types, if
// any, goes to Form_KeyPress, which may drop it (0) or type another one in
// its place; then the control gets the key. A key typed with Alt (without
// Ctrl) types nothing: Alt and a letter are the windows' commands.

#include <Qt>

class QKeyEvent;
class QWidget;

// Key codes (the letters and digits are their upper-case characters).
namespace Tasto {
constexpr int Invio = 13;
constexpr int Esc = 27;
constexpr int PagSu = 33;
constexpr int PagGiu = 34;
constexpr int Fine = 35;
constexpr int Inizio = 36;
constexpr int Sinistra = 37;
constexpr int Su = 38;
constexpr int Destra = 39;
constexpr int Giu = 40;
constexpr int Canc = 46;
constexpr int Barra = 92;          // "\": sets the comparison of find and replace
constexpr int PuntoTastierino = 110;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F3 = 114;
constexpr int F10 = 121;
} // namespace Tasto

// Shift states, added together.
namespace Maiusc {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
} // namespace Maiusc

// The key code of a Qt key event and its shift state (and back to Qt's
// modifiers). Shift, Ctrl and Alt pressed alone, and keys without a code,
// give 0: they reach no handler (the menu program is not asked about a Ctrl
// key on its own).
int CodiceTasto(const QKeyEvent *evento);
int StatoMaiusc(Qt::KeyboardModifiers modificatori);
Qt::KeyboardModifiers ModificatoriQt(int maiusc);

class EventiTastiForm
{
public:
    virtual ~EventiTastiForm() = default;
    virtual void Form_KeyDown(int &KeyCode, int Shift) = 0;
    virtual void Form_KeyPress(int &KeyAscii) = 0;
};

void ImpostaKeyPreview(QWidget *finestra, bool attiva);
bool KeyPreview(const QWidget *finestra);
