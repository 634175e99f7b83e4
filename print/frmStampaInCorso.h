#pragma once
// The print-in-progress window ("Stampa ordini in corso"): the engine shows
// it with the page being printed; "Interrompi la stampa" asks the engine to
// stop (the job's oiStop = 1). It also carries the engine's request for
// missing e-mail login data. One window at a time: frmStampaInCorsoIstanza().

#include "FinestreStampa.h"
#include "LavoroStampa.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class frmStampaInCorso : public QWidget, public FinestraAvanzamento
{
    Q_OBJECT
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)

public:
    frmStampaInCorso();

    QString osRisVidKey;
    double odRisVidVal = 1;
    QString osKeySec;

    QPointer<LavoroStampa> ogStampa;

    void setOgStampa(LavoroStampa *lavoro) override { ogStampa = lavoro; }
    void Mostra() override;
    void MostraPagina(int pagina) override;
    void Chiudi() override;
    // The e-mail data request of the running job (gfChiediEmailLogPwd);
    // false while no e-mail sending is built in.
    QVariant ChiediEmailLogPwd() override;

    void ComSTampa_Click();

    QLabel *LblPrePag = nullptr;
    QLabel *LblPag = nullptr;
    QLabel *lblStamp = nullptr;
    QPushButton *ComSTampa = nullptr;
    QLabel *PicVexa = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;
};

// How the e-mail data are asked for during a print; the e-mail preparation
// puts itself here.
inline std::function<QVariant()> gfChiediEmailLogPwd;

// The program's progress window, created on first use; cleared when it unloads.
frmStampaInCorso *frmStampaInCorsoIstanza();
