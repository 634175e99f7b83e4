#include "Risoluzione.h"

#include <QGuiApplication>
#include <QScreen>

double FattoreRisoluzione(int *larghezza, int *altezza)
{
    const QScreen *s = QGuiApplication::primaryScreen();
    const QSize dim = s ? s->geometry().size() : QSize(800, 600);
    if (larghezza)
        *larghezza = dim.width();
    if (altezza)
        *altezza = dim.height();
    return 1.0;
}

double AdattaRisVid(QWidget *, bool, double, const QList<EsclusioneRisVid> &)
{
    return 1.0;
}
