#pragma once
// Scaling of windows designed for an 800 x 600 screen to the screen in use.
//
// Factors (section "Risoluzione Video" of the INI file, globals gdRisVid*):
// a positive number is the factor; -1 leaves windows as designed; -2 means
// not set (the next level applies); 0 is automatic (from the screen); any
// other negative number, or one below one half, counts as 1.
//
// A window offers, read and written by name through Qt properties (a
// window without them is scaled all the same): "osRisVidKey" (its key in
// the section), "osKeySec" (its secondary key, which with "-" and switch "P"
// makes the key when osRisVidKey is empty), "odRisVidVal" (written: the
// factor applied).
//
// Controls are the window's child widgets, containers included (the inner
// parts of composite widgets, named "qt_...", are left to their widget).
// A control named "name_N" is element N of the control array "name".
// Widgets placed by a layout keep to it: only their size limits and fonts
// are scaled.
//
// Lengths are in pixels of the screen as Qt reports it; the task bar is the
// part of the screen outside QScreen's available geometry.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QScreen;
class QWidget;

// A control left out of the scaling: its name, its index in a control
// array (-1 any), and what to keep (1 position, 2 size, 4 font size and the
// adjustments of its kind).
struct EsclusioneRisVid
{
    QString nome;
    int indice = -1;
    int flag = 0;
};

// The task bar: its edge (0 left, 1 top, 2 right, 3 bottom, -1 none), its
// state and its rectangle relative to the screen's top left corner (right
// and bottom exclusive).
struct BarraTask
{
    int bordo = -1;
    bool autoNascosta = false;
    bool sempreInPrimoPiano = false;
    int alto = 0;
    int sinistra = 0;
    int destra = 0;
    int basso = 0;
};

struct GeometriaSchermo
{
    QSize dimensione{800, 600};
    BarraTask barra;
    double twipsPerPixel = 15;

    // A bar docked at the bottom and always shown: windows must end above it.
    bool barraInBasso() const { return barra.bordo == 3 && !barra.autoNascosta; }
    // The screen height less a bottom task bar, in pixels.
    int altezzaUtile() const { return barraInBasso() ? barra.alto : dimensione.height(); }

    // From the whole and the available geometry of a screen: the reserved
    // strip at the bottom, else at the top, left or right, is the task bar.
    static GeometriaSchermo Da(const QRect &intera, const QRect &disponibile, double twipsPerPixel);
    // The screen of the window (the primary screen without one).
    static GeometriaSchermo Di(const QWidget *finestra = nullptr);
};

// The window factor for the 1.0 layout on a screen of this size: the
// smaller of width / 800 and height / 600 to the hundredth (1 when 0).
double FattoreRisoluzioneDi(const QSize &schermo);
// The same for the primary screen, with its size in pixels.
double FattoreRisoluzione(int *larghezza = nullptr, int *altezza = nullptr);

// The task bar of the primary screen; the auto-hide flag. Without a bar the
// edge is -1 and the rectangle arguments are left as they are.
bool InfoBarraTask(int &bordo, bool &sempreInPrimoPiano, int &alto, int &sinistra, int &destra, int &basso);

// The usable screen height in twips: above a bottom task bar.
int AltezzaUtileSchermo();
// Twips per pixel of the primary screen (15 at 96 dpi).
double TwipsPerPixel();

// The factor of the help window, kept from start (key "Help").
inline double gdRisVidHelp = -2;

// Reads section "Risoluzione Video" at start into gdRisVidGenerale,
// gdRisVidPersBase, gdRisVidSta, gdRisVidMsg and gdRisVidHelp; returns the
// help window's factor.
double LeggiFattoriRisVid();
double LeggiFattoriRisVid(const GeometriaSchermo &schermo);

// The factor of a window from the settings (fattore -2) or as given: may be
// -1 (leave as designed) or 0 (automatic).
double RisolviFattoreRisVid(double fattore, const QWidget *finestra);
// The factor applied to a window of this geometry (position and size, its
// frame apart): -1 gives 1, 0 and -2 the automatic factor; a factor below
// one half counts as 1. Any factor is then fitted so that the window, with
// its frame, ends on the screen, above a bottom task bar. noScala leaves
// out the fitting.
double FattoreAdattato(double fattore, const GeometriaSchermo &schermo, const QRect &finestra, bool noScala,
                       const QMargins &cornice = {});
// The factor made smaller, when needed, so that the window (position and
// size, its frame apart) times the factor ends, with its frame, on the
// screen, above a bottom task bar.
double FattoreNelloSchermo(double fattore, const GeometriaSchermo &schermo, const QRect &finestra,
                           const QMargins &cornice = {});
// The geometry a window is fitted by as it loads, its frame left out: its
// position and its size, or the least size its layout needs.
QRect AreaDaAdattare(const QWidget *finestra);

// Works out and applies the window's factor (fattore -2: from the window's
// key in section "Risoluzione Video"); returns the factor applied (1 when
// the window is left as designed), also written to its "odRisVidVal". A
// scaled window whose least size still does not fit the screen is shrunk
// again by what is over.
// noScala only works the factor out. A caller that keeps its factor (the
// message box with gdRisVidMsg) stores the result back.
double AdattaRisVid(QWidget *finestra, bool noScala, double fattore,
                    const QList<EsclusioneRisVid> &esclusioni = {});
double AdattaRisVid(const GeometriaSchermo &schermo, QWidget *finestra, bool noScala, double fattore,
                    const QList<EsclusioneRisVid> &esclusioni = {});

// Multiplies the window's size and font and its controls' position, size
// and fonts by the factor; nothing for 1 or a factor that is not positive.
void RidimControlli(QWidget *finestra, double fattore, const QList<EsclusioneRisVid> &esclusioni = {});
