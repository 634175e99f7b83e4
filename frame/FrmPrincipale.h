#pragma once
// The hidden main window: loaded first and unloaded last, never shown but
// while the program closes. Its timers carry the closing (timChiudi) and the
// deferred focus of a re-opened window (TimVarie).

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

class frmPrincipale : public QWidget
{
    Q_OBJECT
public:
    frmPrincipale();

    int oiChiudi = 0;       // next tick: 0 close at once, 1 only when no window keeps the program alive
    int oiTmpAttesa = 3000; // retry interval of the closing timer, ms
    int oiFlagVarie = 0;    // 1: give osNomeForm the focus on the next TimVarie tick
    QString osNomeForm;
    // The program's loaded window active last: the one active again when
    // the program comes back in front (none is active while another
    // program, the menu, is in front).
    QPointer<QWidget> ofrmUltimaAttiva;

    QTimer *timChiudi;
    QTimer *TimVarie;
    QLabel *lblChiusura;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void timChiudi_Timer();
    void TimVarie_Timer();
};

inline QPointer<frmPrincipale> goFrmPrincipale;

// Loads the hidden main window (a new one each call).
frmPrincipale *CaricaFrmPrincipale();
