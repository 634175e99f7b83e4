#include "Avvio.h"

#include "AperturaDb.h"
#include "BoxSistema.h"
#include "Chiusura.h"
#include "ComandiMenu.h"
#include "Configurazione.h"
#include "ErroreVb.h"
#include "FrmConn.h"
#include "FrmPrincipale.h"
#include "Globali.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "NordaUtilPrg.h"
#include "AiutoHtml.h"
#include "ProtocolloForm.h"
#include "Risoluzione.h"
#include "Testo.h"

namespace {

const QString MenuNonInEsecuzione =
    QStringLiteral("Il menu principale non è in esecuzione\nQuesto programma non può essere eseguito autonomamente");

void erroreAvvio(long numero, const QString &descrizione)
{
    if (numero == 5)
        BoxSistema::Mostra(MenuNonInEsecuzione, BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Critica);
    else if (numero == ErroreVb::MemoriaEsaurita)
        BoxSistema::Mostra(QStringLiteral("Memoria esaurita\nChiudere qualche programma e riprovare"),
                           BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Critica);
    else
        BoxSistema::Mostra(QStringLiteral("Errore (") + goUtil.TestoNumero(numero) + QStringLiteral("): ") + descrizione
                           + QStringLiteral("\nProbabilmente il menù non è stato avviato correttamente"));
}

// Steps from the configuration to the first window; false when the start stops.
bool proseguiAvvio(long plCodice, const QString &psChiave)
{
    gsFileIni = Menu().FileIni();
    MostraVersione(true, true);
    gsNomeDb = LeggiVarMenu(QStringLiteral("NomeDBAzie"));
    gsConnectDb = LeggiVarMenu(QStringLiteral("ConnectDBAzie"));

    if (ApriConfigurazione(QStringLiteral("nordawin.ini"), DbPrincipale(), gsConnDb, {}, {}, IniInstallazione()) != 0)
        return false;
    if (gsConnDb.isEmpty() || gsConnDb.startsWith(QLatin1String("Err:")))
        return false;

    ProseguiAvvio();

    const double fattoreHelp = LeggiFattoriRisVid();

    goAiuto = NordaUtilPrg().ogNordaAiuti;
    try {
        goAiuto->FormAiuto()->setProperty("odRisVid", fattoreHelp);
    } catch (...) {
    }
    QWidget *principale = goFrmPrincipale.data();
    DatiComuni *dati = &DatiComuniPrg();
    goAiuto->Inizializza(principale, goMenuClient, dati, &DbPrincipale(), gsConnDb, goDbDitta, glColoreNormale,
                         glColoreErrore, gsSiglaPrg, gsFormatData);
    goFrmPrincipale = qobject_cast<frmPrincipale *>(principale);
    goDatiComuni = dati;
    goFrmAiuto = goAiuto->FormAiuto();

    const QString spostamento = LeggiParPers(QStringLiteral("Help"), QStringLiteral("HlpSpost"), QString());
    if (!spostamento.isEmpty()) {
        goFrmAiuto->setProperty("obLockSpostaCurs", true);
        goFrmAiuto->setProperty("oiSpostaCurs", int(goUtil.Valore(spostamento).intero()));
    }

    const QString primaForm = goUtil.ParametroRiga(gsRigaComando, QStringLiteral("F")).trimmed();

    Decimale versione;
    if (!goUtil.NumeroDaTesto(LeggiVarMenu(QStringLiteral("VersMenu")), versione))
        versione = Decimale();
    if (versione >= Decimale::daTesto(QStringLiteral("1.07"))) {
        const QVariant codice = plCodice == -1 ? QVariant(psChiave) : QVariant::fromValue<qint64>(plCodice);
        gsPrepProcCorr = Menu().Richiesta(QStringLiteral("AddSeg"), QStringLiteral("Tutti"),
                                          QVariantList{codice, gsPrepProcCorr}).toString();
    } else {
        Menu().Richiesta(QStringLiteral("AddSeg"), QStringLiteral("Tutti"), QVariant::fromValue<qint64>(plCodice));
    }

    gsBeepCome = LeggiIniValore(QStringLiteral("Parametri Generali"), QStringLiteral("BeepCome"), QString());
    gbLisSpostaCurs = UgualeTesto(
        LeggiIniValore(QStringLiteral("Config"), QStringLiteral("LisSpostaCurs"), QStringLiteral("N")), QStringLiteral("S"));
    gsDataMinima = LeggiParPers(QStringLiteral("Tutti"), QStringLiteral("DataMinima"), QStringLiteral("01/01/1900"));

    const ParametriLancio lancio = Menu().ParametriLancio();
    ApriFormPrg(primaForm, true, gsParProgResto, lancio.osChiLancia, lancio.osKeySecLancia, lancio.osParamLancia);
    // An unknown first window, or one whose loading failed, has already
    // asked for the end; the start failed all the same.
    if (primaForm.isEmpty() || !FormCaricata(primaForm))
        SegnaAvvioFallito();
    return true;
}

} // namespace

void AvviaProgramma(long plCodice, const QString &psChiave)
{
    gsSiglaPrg = QStringLiteral("p");
    gbSuonaMsg = false;
    gsMotivoNoChiudi.clear();

    gsParMenu = goUtil.ParametroRiga(gsRigaComando, QStringLiteral("M")).trimmed();
    gsParProg = goUtil.ParametroRiga(gsRigaComando, QStringLiteral("P")).trimmed();
    const qsizetype blank = gsParProg.indexOf(u' ');
    if (blank >= 0) {
        gsParProgResto = gsParProg.mid(blank + 1);
        gsParProg = gsParProg.left(blank);
    } else {
        gsParProgResto.clear();
    }

    CaricaFrmPrincipale();

    try {
        goMenuClient = ComandiClie().ogMenuClient();
        Menu().Connetti(gsParMenu, gsParProg, gsParProgResto);
        gsPrepProcCorr = Menu().Richiesta(QStringLiteral("PrepProcCorr"), QStringLiteral("Tutti")).toString();
    } catch (...) {
        msgComUsuale(MenuNonInEsecuzione);
        AvviaChiusura();
        return;
    }

    try {
        HHImpostaFileHelp(goUtil.ParametroRiga(Menu().ParametriLancio().osParam, QStringLiteral("H")).trimmed());
    } catch (...) {
        msgComUsuale(QStringLiteral("Problemi col collegamento col menù\nForse questo programma non è stato "
                                      "lanciato correttamente"));
        AvviaChiusura();
        return;
    }

    bool avviato = false;
    try {
        avviato = proseguiAvvio(plCodice, psChiave);
    } catch (const ErroreVb &e) {
        erroreAvvio(e.numero(), e.descrizione());
    } catch (const std::exception &e) {
        erroreAvvio(51, QString::fromLocal8Bit(e.what()));
    }
    if (!avviato)
        AvviaChiusura();
}
