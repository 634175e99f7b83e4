#pragma once
// Every window the program can open, on the demo firm, as an operator
// brings it on screen. The program runs in process as the menu program
// starts it with tools/menuhost/documenti.ini (the header window first, the
// working date 15/01/2025), on a demo firm made afresh in a temporary
// folder, with dialogs in test mode and a fixed table of printers. Each
// case starts from the header window alone, opens what leads to its window,
// hands the window to an action while it is on screen (a modal one inside
// its own event loop) and closes what it opened.
//
// The layout test and the gallery (tools/galleria.sh) go through the same
// cases. The demo's windows are left as designed; VITRAL_RISVID_PROVA puts
// another section "Risoluzione Video" in its main INI file ("Generale=0",
// keys between ";"), or "-" none, as a firm's file without it.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QWidget;

struct CasoFinestra
{
    QString nome;        // the window, and the state it is shown in after a blank
    QString controllo;   // the widget that shows it: a window, or a panel put in front in one
    QString apertaDa;    // the window that opens it; empty for one opened by the menu or the start
    int righeGriglia = 0; // rows its grids have room for at least
    QStringList oltreIlGenitore; // controls meant to reach past their parent (a scrolled canvas)
};

class GiroFinestre
{
public:
    GiroFinestre();
    ~GiroFinestre();

    // Keeps out of the output the offscreen platform's notes that it cannot
    // raise windows or pass on their size hints, at every window shown:
    // nothing a layout depends on. Every other message goes on as before.
    static void TaciAvvisiPiattaforma();

    // Makes the demo firm from the scripts in `demo` (tools/demo) and starts
    // the program on it, its help set in `aiuto`; false with the reason.
    bool Avvia(const QString &demo, const QString &aiuto, QString *motivo);

    static const QList<CasoFinestra> &Casi();
    static const CasoFinestra *Caso(const QString &nome);

    // Brings the case's window on screen and runs `azione` on the window
    // (the top-level one holding the case's widget) and the window that
    // opened it (null for none); false with the reason when the window did
    // not come.
    using Azione = std::function<void(QWidget *finestra, QWidget *apertaDa)>;
    bool Visita(const CasoFinestra &caso, const Azione &azione, QString *motivo);

private:
    struct Stato;
    std::unique_ptr<Stato> m;
};
