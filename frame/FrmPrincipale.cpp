/*
 * Builds the hidden main window and drives its two timers. Each handler stops its timer first, so
 * a timer does one tick per start. timChiudi retries the program's close through TentaChiusura,
 * and TimVarie gives the focus to the window named in osNomeForm. A handler on the application's
 * focus changes records the last loaded top-level window that became active.
 */
#include "FrmPrincipale.h"

#include "Chiusura.h"
#include "Forms.h"
#include "ProtocolloForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

frmPrincipale::frmPrincipale()
    : timChiudi(new QTimer(this)), TimVarie(new QTimer(this)), lblChiusura(new QLabel(this))
{
    setObjectName(QStringLiteral("frmPrincipale"));
    setWindowTitle(QStringLiteral("Form Principale del programma"));
    lblChiusura->setObjectName(QStringLiteral("lblChiusura"));
    lblChiusura->setText(QStringLiteral("Chiusura in corso"));
    lblChiusura->setAlignment(Qt::AlignCenter);
    auto *l = new QVBoxLayout(this);
    l->addWidget(lblChiusura);
    resize(300, 80);

    timChiudi->setObjectName(QStringLiteral("timChiudi"));
    // A 1 ms interval makes the first tick come right after control returns to the event loop.
    timChiudi->setInterval(1);
    connect(timChiudi, &QTimer::timeout, this, &frmPrincipale::timChiudi_Timer);
    TimVarie->setObjectName(QStringLiteral("TimVarie"));
    TimVarie->setInterval(1);
    connect(TimVarie, &QTimer::timeout, this, &frmPrincipale::TimVarie_Timer);
    connect(qApp, &QApplication::focusWindowChanged, this, [this](QWindow *finestra) {
        // A null focus window, as while another program is in front, leaves the recorded window in
        // place; only windows Forms knows as loaded are recorded.
        if (!finestra)
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == finestra && Forms::Caricata(w))
                ofrmUltimaAttiva = w;
    });
}

frmPrincipale *CaricaFrmPrincipale()
{
    auto *f = new frmPrincipale;
    Forms::Carica(f);
    goFrmPrincipale = f;
    return f;
}

void frmPrincipale::closeEvent(QCloseEvent *evento)
{
    // A close request made by a window unloaded during the close dies here.
    timChiudi->stop();
    TimVarie->stop();
    evento->accept();
}

void frmPrincipale::timChiudi_Timer()
{
    timChiudi->stop();
    // TentaChiusura may change oiChiudi; when no close was attempted the mode is restored, so the
    // retry uses the same mode.
    const int tenuto = oiChiudi;
    bool tentata = false;
    if (TentaChiusura(oiChiudi, &tentata) || tentata)
        return; // a refused close is not retried: the next closing window asks again
    oiChiudi = tenuto;
    // With the default oiTmpAttesa of 3000 ms, the first tick fails and the timer restarts at 3000
    // ms. That tick fails too, so the interval goes back to 1 ms and the timer is not restarted.
    if (timChiudi->interval() == 3000) {
        timChiudi->setInterval(1);
    } else {
        timChiudi->setInterval(oiTmpAttesa);
        timChiudi->start();
    }
}

void frmPrincipale::TimVarie_Timer()
{
    TimVarie->stop();
    // Only an index above 0 gets the focus. Any other result, or a flag other than 1, clears the
    // flag.
    const int indice = oiFlagVarie == 1 ? IndiceForm(osNomeForm) : -1;
    if (indice > 0)
        DaiFuoco(Forms::Finestra(indice));
    else
        oiFlagVarie = 0;
}
