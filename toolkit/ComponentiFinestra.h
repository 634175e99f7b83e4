#pragma once
// The suite components a window holds, as the window set-up and the key
// operations are told about them, and how the toolkit reaches them and
// their toolbars (pages/ComponentiForm.h).

#include <QString>

class ComponenteForm;
class ComponenteRecord;
class ComponenteRighe;
class QAction;
class QWidget;

// After the window, six small-integer flags naming the components the
// window holds; a flag counts only when it holds True (-1).
struct FlagComponenti
{
    int comPag = 0; // record page: ogComPag
    int comlin = 0; // list grid: ogComlin
    int linPag = 0; // line component: ogLinPag
    int quarto = 0; // accepted, without effect
    int lisPag = 0; // list: ogLisPag and ogComlin
    int sesto = 0;  // accepted, without effect

    static bool Conta(int flag) { return flag == -1; }
    bool ComPag() const { return Conta(comPag); }
    bool Comlin() const { return Conta(comlin); }
    bool LinPag() const { return Conta(linPag); }
    bool LisPag() const { return Conta(lisPag); }
};

// The window's component of that name ("ogComPag", ...): its property
// holding a QObject, else its child object of that name. Error 91 when the
// window holds none.
ComponenteForm &Componente(const QWidget *finestra, const char *nome);
ComponenteRecord &ComponenteComPag(const QWidget *finestra);
ComponenteRighe &ComponenteLinPag(const QWidget *finestra);

// The button of that key in the window's toolbar ("tolComPag", ...), keys
// compared ignoring case. Error 438 without the toolbar, 35601 without the
// button.
QAction &PulsanteToolbar(const QWidget *finestra, const QString &toolbar, const QString &chiave);
// Presses a button: the window's ButtonComando(key), as a click does.
// Error 438 when the window has no ButtonComando.
void PremiPulsante(QWidget *finestra, const QString &chiave);
