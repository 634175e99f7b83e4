#include "ComandiMenu.h"

#include "Chiusura.h"
#include "ErroreVb.h"
#include "Forms.h"
#include "FrmConn.h"
#include "Globali.h"
#include "MenuClientLocale.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "NordaUtilPrg.h"
#include "ProtocolloForm.h"
#include "Testo.h"

namespace {

std::function<MenuClient *()> &fabbrica()
{
    static std::function<MenuClient *()> f = [] { return new MenuClientLocale; };
    return f;
}

QVariant elemento(const QVariant &parametro, int indice)
{
    const QVariantList l = parametro.toList();
    if (indice >= l.size())
        throw ErroreVb::IndiceFuoriIntervallo();
    return l.at(indice);
}

// A window name the menu passed: an array or an object is no text, and
// naming no window it must not end the program as an unknown name does.
QString nomeForm(const QVariant &parametro)
{
    const int tipo = parametro.metaType().id();
    if (tipo == QMetaType::QVariantList || tipo == QMetaType::QStringList || tipo == QMetaType::QVariantMap)
        throw ErroreVb(ErroreVb::TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente"));
    return parametro.toString();
}

// An error code of the menu: a number equal to 0 (not an empty value).
bool eZero(const QVariant &v)
{
    Decimale n;
    return !v.isNull() && goUtil.NumeroScritto(v.toString(), n) && n.zero();
}

} // namespace

MenuClient &Menu()
{
    if (!goMenuClient)
        throw ErroreVb::OggettoNonImpostato();
    return *goMenuClient;
}

void ImpostaFabbricaMenuClient(std::function<MenuClient *()> f)
{
    fabbrica() = std::move(f);
}

scMenuComandiClie::scMenuComandiClie()
{
    setOgMenuClient(fabbrica()());
}

scMenuComandiClie::~scMenuComandiClie()
{
    setOgMenuClient(nullptr);
}

void scMenuComandiClie::setOgMenuClient(MenuClient *pgMenuClient)
{
    if (mgMenuClient == pgMenuClient)
        return;
    if (mgMenuClient) {
        disconnect(mgMenuClient.data(), nullptr, this, nullptr);
        if (!mgMenuClient->parent())
            mgMenuClient->deleteLater(); // it may be raising its event right now
    }
    mgMenuClient = pgMenuClient;
    if (mgMenuClient)
        connect(mgMenuClient.data(), &MenuClient::EseguiComando, this, &scMenuComandiClie::mgMenuClient_EseguiComando);
}

void scMenuComandiClie::mgMenuClient_EseguiComando(const QString &psIdMenu, const QString &psKeySec,
                                                   const QString &psCom, const QVariant &pvParam,
                                                   QVariant *pvRitComando)
{
    UltCom = psCom;
    UltParamVar = pvParam;
    UltParam = pvParam.metaType().id() == QMetaType::QVariantList || pvParam.metaType().id() == QMetaType::QStringList
                   ? pvParam.toList().value(0).toString()
                   : pvParam.toString();
    // The menu program gets a failed command as an error answer.
    QPointer<MenuClient> client = mgMenuClient;
    QVariant ritorno;
    try {
        ModuloPrg().EseguiComandoPrg(psIdMenu, psKeySec, psCom, pvParam, ritorno);
        *pvRitComando = ritorno;
    } catch (const ErroreVb &e) {
        if (client)
            client->ErroreInComando(e.numero(), e.descrizione());
    } catch (const std::exception &e) {
        if (client)
            client->ErroreInComando(51, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        if (client)
            client->ErroreInComando(51, QStringLiteral("Errore interno"));
    }
}

scMenuComandiClie &ComandiClie()
{
    if (!goComandiClie)
        goComandiClie = new scMenuComandiClie;
    return *goComandiClie;
}

void RilasciaComandiClie()
{
    if (goComandiClie)
        goComandiClie->deleteLater();
    goComandiClie = nullptr;
    goMenuClient = nullptr;
}

QString TestoFEInvio(const QVariant &pvParam)
{
    const QVariant codice = elemento(pvParam, 2);
    const QVariant testo = elemento(pvParam, 3);
    if (eZero(codice)) {
        QString t = QStringLiteral("Inviate ") + goUtil.FormattaNumero(goUtil.Valore(elemento(pvParam, 6)), 0).trimmed()
                    + QStringLiteral(" fatture");
        if (!goUtil.EVuoto(testo))
            t += QStringLiteral("\nFatture non inviate per errori") + testo.toString();
        return t;
    }
    return QStringLiteral("Errore nell'invio delle fatture\nErr: ") + codice.toString() + QStringLiteral(" - ")
           + testo.toString();
}

QString TestoFEAttesa(const QVariant &pvParam)
{
    const QVariant codice = elemento(pvParam, 2);
    const QVariant numero = elemento(pvParam, 3);
    if (eZero(codice))
        return goUtil.Valore(numero) > Decimale() ? QStringLiteral("Ci sono ") + numero.toString()
                                                        + QStringLiteral(" fatture in attesa")
                                                  : QString();
    return QStringLiteral("Errore nella richiesta di fatture in attesa\nErr: ") + codice.toString()
           + QStringLiteral(" - ") + numero.toString();
}

void EseguiComandoMenu(const QString &, const QString &psKeySec, const QString &psCom, const QVariant &pvParam,
                       QVariant &pvRitComando)
{
    pvRitComando = QString();
    auto e = [&psCom](const char *comando) { return UgualeTesto(psCom, QLatin1String(comando)); };

    if (e("fine")) {
        gbChiusuraInCorso = true;
        ChiudiProgramma();
        gbChiusuraInCorso = false;
        if (Forms::Numero() > 0)
            pvRitComando = gsMotivoNoChiudi.isEmpty() ? QStringLiteral("No Chiudi") : gsMotivoNoChiudi;
    } else if (e("esiste")) {
        pvRitComando = true;
    } else if (e("ritornoa")) {
        const QString nome = nomeForm(pvParam);
        if (nome.isEmpty() || !FormCaricata(nome)) {
            try {
                if (goFrmAiuto && goFrmAiuto->isVisible())
                    Protocollo::Chiama(goFrmAiuto.data(), "ButtonComando", QStringLiteral("Aggiorna"));
                DaiFuoco(FinestraAttivaPrg());
            } catch (...) {
            }
        } else {
            ApriFormPrg(nome, false, {}, {}, {}, {});
        }
    } else if (e("attiva")) {
        Menu().AttivaKeySec(psKeySec);
        const ParametriLancio lancio = Menu().ParametriLancio();
        ApriFormPrg(goUtil.ParametroRiga(lancio.osParam, QStringLiteral("F")).trimmed(), true, psKeySec,
                    lancio.osChiLancia, lancio.osKeySecLancia, lancio.osParamLancia);
    } else if (e("preppassaa")) {
        const QList<QWidget *> finestre = Forms::Elenco();
        for (QWidget *f : finestre) {
            try {
                Protocollo::Chiama(f, "PassaA");
            } catch (...) {
            }
        }
    } else if (e("passaa")) {
        const ParametriLancio lancio = Menu().ParametriLancio();
        ApriFormPrg(nomeForm(pvParam), false, psKeySec, lancio.osChiLancia, lancio.osKeySecLancia,
                    lancio.osParamLancia);
    } else if (e("keyprgprim")) {
        pvRitComando = gsKeyPrgPrim;
    } else if (e("keyprgsec")) {
        pvRitComando = gsKeyPrgSec;
    } else if (e("paramprgclie")) {
        pvRitComando = QStringLiteral("$Default$");
    } else if (e("comandoprgclie")) {
        pvRitComando = gsComandoPrgClie;
    } else if (e("feinvio")) {
        msgComAppenaLibero(TestoFEInvio(pvParam));
    } else if (e("feattesa")) {
        const QString testo = TestoFEAttesa(pvParam);
        if (!testo.isEmpty())
            msgComAppenaLibero(testo);
    }
}

void ErroreAlMenu(const QString &pvError, const QString &pverr, const QString &psMsgAggPri,
                  const QString &psMsgAggDop)
{
    QVariant testo = psMsgAggPri + QStringLiteral("Errore(") + pverr + QStringLiteral("): ") + pvError + psMsgAggDop;
    Menu().Richiesta(QStringLiteral("MsgBox"), QStringLiteral("Tutti"), testo);
    try {
        ScaricaFrmConn();
    } catch (...) {
    }
}

void ErroreAlMenu(const ErroreVb &errore, const QString &psMsgAggPri, const QString &psMsgAggDop)
{
    ErroreAlMenu(errore.sorgente().isEmpty() ? errore.descrizione() : errore.sorgente(),
                 goUtil.TestoNumero(errore.numero()), psMsgAggPri, psMsgAggDop);
}
