#pragma once
// Scaling of windows designed for an 800 x 600 screen to the screen in use.

#include <QList>
#include <QString>

class QWidget;

// A control left out of the scaling: its name, its index in a control
// array (-1 any), and what to keep (1 position, 2 size, 4 font size).
struct EsclusioneRisVid
{
    QString nome;
    int indice = -1;
    int flag = 0;
};

// The automatic factor of the screen, with its size in pixels.
double FattoreRisoluzione(int *larghezza = nullptr, int *altezza = nullptr);

// Works out and applies the window's factor (fattore -2: from the window's
// key in section "Risoluzione Video"); returns the factor applied.
double AdattaRisVid(QWidget *finestra, bool noScala, double fattore,
                    const QList<EsclusioneRisVid> &esclusioni = {});
