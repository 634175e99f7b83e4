#pragma once
// The holder of the suite's help component: creates the one instance the
// program uses and answers its events.

#include "DatiComuni.h"
#include "NordaAiuto.h"

#include <QObject>
#include <QPointer>

class scNordaUtilPrg : public QObject
{
    Q_OBJECT
public:
    scNordaUtilPrg();

    NordaAiuto *ogNordaAiuti; // the component, released with the holder
    NordaAiuto *ogNordaAiuto() const { return mgNordaAiuto.data(); } // its event source

private:
    QPointer<NordaAiuto> mgNordaAiuto;
};

// The holder, created on first use and kept for the run.
scNordaUtilPrg &NordaUtilPrg();

inline QPointer<NordaAiuto> goAiuto;
inline QPointer<frmAiuto> goFrmAiuto;
inline QPointer<DatiComuni> goDatiComuni;

// The shared data object, created on first use.
DatiComuni &DatiComuniPrg();
