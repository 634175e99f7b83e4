#include "ModuloPrg.h"

#include "Avvio.h"
#include "DatiEmail.h"
#include "DbMenu.h"
#include "Globali.h"
#include "NordaUtilPrg.h"
#include "ParDitta.h"
#include "ProtocolloForm.h"
#include "SchemaStore.h"
#include "frmTSXml.h"
#include "Testo.h"
#include "frmTSEstr.h"
#include "frmTSGesTest.h"
#include "frmTsGesTestLis.h"
#include "FrmComlinStampa.h"
#include "FrmSceltaStam.h"
#include "frmStampaInCorso.h"

#include <QPointer>

namespace {

struct VoceFinestra
{
    QString nome;
    FabbricaFinestra fabbrica;
    QPointer<QWidget> istanza; // the one instance, created on first use
};

// The windows the menu program opens by name, one line each, as
//     {QStringLiteral("frmTSXml"), [] { return new frmTSXml; }, {}},
// A name not listed is refused like an unknown one.
QList<VoceFinestra> &finestre()
{
    static QList<VoceFinestra> elenco = {
        {QStringLiteral("frmTSXml"), [] { return new frmTSXml; }, {}},
        {QStringLiteral("frmTSEstr"), [] { return new frmTSEstr; }, {}},
        {QStringLiteral("frmTSGesTest"), [] { return new frmTSGesTest; }, {}},
    };
    return elenco;
}

} // namespace

void RegistraFinestraPrg(const QString &nome, FabbricaFinestra fabbrica)
{
    finestre().append({nome, std::move(fabbrica), {}});
}

void ModuloVitral::ApriFormPrg(const QString &nome, bool nuovo, const QString &keySec, const QString &keyLancia,
                            const QString &keySecLancia, const QString &paramLancia)
{
    const QString richiesto = nome.trimmed();
    for (VoceFinestra &f : finestre()) {
        if (!UgualeTesto(f.nome, richiesto))
            continue;
        if (!f.istanza) {
            f.istanza = f.fabbrica();
            f.istanza->setObjectName(f.nome);
        }
        QWidget *finestra = f.istanza.data();
        AttivaForm(finestra, f.nome, nuovo, keySec, keyLancia, keySecLancia, paramLancia, true);
        return;
    }
    ModuloProgramma::ApriFormPrg(nome, nuovo, keySec, keyLancia, keySecLancia, paramLancia);
}

void ModuloVitral::ProseguiAvvio()
{
    CaricaParDitta(false);
    PrepPathDbMenu();
    // A new firm database gets the store's tables on its first run.
    SchemaStore::CreaTabelle(DbPrincipale(), gsConnDb);
    // The document list prints through the print service's windows; its
    // "Seleziona Stampante" opens the print-options dialog.
    gfFrmSceltaStam = [] { return FrmSceltaStamCaricata(); };
    frmTsGesTestLis::RegistraServizioStampa([] { return FrmComlinStampaIstanza(); },
                                            [] { return frmStampaInCorsoIstanza(); });
    // A print sent by e-mail takes its data from the shared settings.
    RegistraServizioEmail();
}

void Main()
{
    AvviaProgramma(-1, QStringLiteral("p-ts"));
    try {
        if (goAiuto)
            goAiuto->ImpostaPar(QStringLiteral("PathDbMenu"), 12, gsPathDbMenu);
    } catch (...) {
    }
}
