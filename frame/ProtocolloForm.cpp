#include "ProtocolloForm.h"

#include "ComandiMenu.h"
#include "ErroreVb.h"
#include "Forms.h"
#include "FrmConn.h"
#include "FrmPrincipale.h"
#include "Globali.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "NordaUtilPrg.h"
#include "Testo.h"

#include <QApplication>
#include <QMetaMethod>
#include <QTimer>
#include <QWidget>

namespace {

// The window's operation of that name and argument list; invalid when it lacks it.
QMetaMethod operazioneDi(const QObject *finestra, const char *operazione, const char *argomenti)
{
    if (!finestra)
        return {};
    const QByteArray firma = QByteArray(operazione) + argomenti;
    const QMetaObject *meta = finestra->metaObject();
    return meta->method(meta->indexOfMethod(firma.constData()));
}

bool aiutoVisibile()
{
    return goFrmAiuto && goFrmAiuto->isVisible();
}

void nascondiAiuto(bool &aiutoNascosto)
{
    Protocollo::Chiama(goFrmAiuto.data(), "HideFrm");
    QCoreApplication::processEvents();
    aiutoNascosto = true;
}

// Giving the focus where the program cannot do without it: error 5 as the
// suite's runtime gave, 91 when there is no window.
void DaiFuocoObbligato(QWidget *finestra)
{
    if (!finestra)
        throw ErroreVb::OggettoNonImpostato();
    if (!DaiFuoco(finestra))
        throw ErroreVb(5, QStringLiteral("Chiamata di routine o argomento non validi"));
}

// A window re-activated by another program gets the new launch values.
void PassaggioConsegne(QWidget *attiva, const QString &keySec, const QString &keyLancia,
                       const QString &keySecLancia, const QString &paramLancia)
{
    if (keyLancia.isEmpty() || !attiva)
        return;
    try {
        Protocollo::Scrivi(attiva, "osKeySec", keySec);
        Protocollo::Scrivi(attiva, "osKeyLancia", keyLancia);
        Protocollo::Scrivi(attiva, "osKeySecLancia", keySecLancia);
        Protocollo::Scrivi(attiva, "osParamLancia", paramLancia);
        Protocollo::Scrivi(attiva, "osParam", Menu().ParametriLancio().osParam);
        Protocollo::Chiama(attiva, "AttivatoDaAltri");
    } catch (...) {
    }
}

// An error handler's report to the menu: when the menu is gone too there is
// no one left to tell.
template <typename... A>
void segnalaAlMenu(const A &...argomenti)
{
    try {
        ErroreAlMenu(argomenti...);
    } catch (...) {
    }
}

} // namespace

std::optional<QVariant> Protocollo::Leggi(const QObject *finestra, const char *membro)
{
    if (!finestra || finestra->metaObject()->indexOfProperty(membro) < 0)
        return std::nullopt;
    return finestra->property(membro);
}

bool Protocollo::Scrivi(QObject *finestra, const char *membro, const QVariant &valore)
{
    if (!finestra)
        return false;
    const int i = finestra->metaObject()->indexOfProperty(membro);
    if (i < 0 || !finestra->metaObject()->property(i).isWritable())
        return false;
    return finestra->setProperty(membro, valore);
}

QVariant Protocollo::LeggiRichiesto(const QObject *finestra, const char *membro)
{
    if (!finestra)
        throw ErroreVb::OggettoNonImpostato();
    auto v = Leggi(finestra, membro);
    if (!v)
        throw ErroreVb::MembroMancante(QLatin1String(membro));
    return *v;
}

void Protocollo::ScriviRichiesto(QObject *finestra, const char *membro, const QVariant &valore)
{
    if (!finestra)
        throw ErroreVb::OggettoNonImpostato();
    if (!Scrivi(finestra, membro, valore))
        throw ErroreVb::MembroMancante(QLatin1String(membro));
}

bool Protocollo::Chiama(QObject *finestra, const char *operazione)
{
    const QMetaMethod m = operazioneDi(finestra, operazione, "()");
    return m.isValid() && m.invoke(finestra, Qt::DirectConnection);
}

bool Protocollo::Chiama(QObject *finestra, const char *operazione, const QString &argomento)
{
    const QMetaMethod m = operazioneDi(finestra, operazione, "(QString)");
    return m.isValid() && m.invoke(finestra, Qt::DirectConnection, Q_ARG(QString, argomento));
}

QWidget *FinestraAttivaPrg()
{
    if (QWidget *attiva = QApplication::activeWindow())
        return attiva;
    QWidget *ultima = goFrmPrincipale ? goFrmPrincipale->ofrmUltimaAttiva.data() : nullptr;
    return ultima && ultima->isVisible() && ultima->isEnabled() ? ultima : nullptr;
}

bool DaiFuoco(QWidget *finestra)
{
    if (!finestra || !finestra->isVisible() || !finestra->isEnabled())
        return false;
    finestra->raise();
    finestra->activateWindow();
    // The control that had the focus in it gets it back, as the operator left it.
    QWidget *controllo = finestra->focusWidget();
    (controllo ? controllo : finestra)->setFocus(Qt::OtherFocusReason);
    return true;
}

int IndiceForm(const QString &psNome, const std::optional<QString> &pvCaption)
{
    const QList<QWidget *> finestre = Forms::Elenco();
    for (int i = 0; i < finestre.size(); ++i) {
        const QWidget *f = finestre.at(i);
        if (UgualeTesto(f->objectName(), psNome)
            && (!pvCaption || f->windowTitle().contains(*pvCaption, Qt::CaseInsensitive)))
            return i;
    }
    return -1;
}

bool FormCaricata(const QString &psNome)
{
    return IndiceForm(psNome) >= 0;
}

bool AttivaForm(QWidget *&pfrm, const QString &psNome, bool piNuovo, const QString &psKeySec,
                const QString &psKeyLancia, const QString &psKeySecLancia, const QString &psParamLancia,
                bool piMostra, const std::optional<QString> &pvCaption)
{
    bool aiutoNascosto = false;
    try {
        const int idx = IndiceForm(psNome, pvCaption);
        if (idx > 0) {
            QWidget *caricata = Forms::Finestra(idx);
            if (!caricata->isVisible())
                caricata->show();
            // The window that took the focus gets the new launch values.
            const auto consegna = [&](QWidget *finestra) {
                PassaggioConsegne(finestra, psKeySec, psKeyLancia, psKeySecLancia, psParamLancia);
                return true;
            };
            QWidget *attiva = QApplication::activeWindow();
            const bool eAttiva = attiva && UgualeTesto(attiva->objectName(), psNome)
                                 && (!pvCaption || attiva->windowTitle().contains(*pvCaption, Qt::CaseInsensitive));
            if (eAttiva) {
                if (aiutoVisibile() && DaiFuoco(goFrmAiuto.data()))
                    return true;
                if (DaiFuoco(attiva))
                    return consegna(attiva);
            }
            if (DaiFuoco(caricata))
                return consegna(caricata);
            // The window cannot take the focus: the help window may be in the way, unless it serves this window.
            const QWidget *servita = aiutoVisibile() ? goFrmAiuto->ofrmAttiva() : nullptr;
            if (!aiutoVisibile() || (servita && UgualeTesto(servita->objectName(), psNome))) {
                attiva = FinestraAttivaPrg();
                DaiFuocoObbligato(attiva);
                return consegna(attiva);
            }
            nascondiAiuto(aiutoNascosto);
        }

        // Loading.
        if (aiutoVisibile())
            nascondiAiuto(aiutoNascosto);
        const ParametriLancio lancio = Menu().ParametriLancio();
        Decimale n;
        const int stato = goUtil.NumeroScritto(gsStatoFinestra, n)
                              ? int(n.intero())
                              : int(goUtil.Valore(lancio.osTipoForm).intero());
        Protocollo::ScriviRichiesto(pfrm, "osKeySec", psKeySec);
        Protocollo::ScriviRichiesto(pfrm, "osKeyLancia", psKeyLancia);
        Protocollo::ScriviRichiesto(pfrm, "osKeySecLancia", psKeySecLancia);
        Protocollo::ScriviRichiesto(pfrm, "osParamLancia", psParamLancia);
        Protocollo::ScriviRichiesto(pfrm, "osParam", lancio.osParam);
        if (!Forms::Caricata(pfrm)) {
            Forms::Carica(pfrm);
            Protocollo::Chiama(pfrm, "Form_Load");
        }
        if (Protocollo::LeggiRichiesto(pfrm, "oiLoadOk").toInt() == -1) {
            Forms::Scarica(pfrm);
            FineProgramma(-1);
            return false;
        }
        if (piMostra) {
            const int esito = goUtil.MostraModale(pfrm, piNuovo ? stato : -1, 0);
            if (esito < 0) {
                segnalaAlMenu(QStringLiteral("Impossibile aprire il programma richiesto"), QString::number(-(esito + 100)));
                Forms::Scarica(pfrm);
                return false;
            }
        }
        if (aiutoNascosto && goFrmPrincipale) {
            goFrmPrincipale->oiFlagVarie = 1;
            goFrmPrincipale->osNomeForm = psNome;
            goFrmPrincipale->TimVarie->start();
        }
        return true;
    } catch (const ErroreVb &e) {
        // 364 and 91: the window unloaded itself while it loaded.
        if (e.numero() != 364 && e.numero() != 91) {
            segnalaAlMenu(e);
            FineProgramma(0);
        }
    } catch (const std::exception &e) {
        segnalaAlMenu(QString::fromLocal8Bit(e.what()), QStringLiteral("51"));
        FineProgramma(0);
    }
    return false;
}

void ChiusuraForm(QWidget *pfrm, bool piRitorna)
{
    std::optional<ErroreVb> errore;
    try {
        if (piRitorna && !gbChiusuraInCorso) {
            const QString keyLancia = Protocollo::LeggiRichiesto(pfrm, "osKeyLancia").toString();
            if (goUtil.EVuoto(keyLancia))
                TornaAlMenu();
            else
                RitornaAlChiamante(keyLancia, Protocollo::LeggiRichiesto(pfrm, "osKeySecLancia").toString(),
                                   Protocollo::LeggiRichiesto(pfrm, "osParamLancia").toString());
        }
    } catch (const ErroreVb &e) {
        errore = e;
    }
    gbChiusuraInCorso = false;
    FineProgramma(0);
    try {
        const auto chiave = Protocollo::Leggi(pfrm, "osKeySec");
        if (chiave && !chiave->toString().isEmpty())
            Menu().RilasciaKeySec(chiave->toString());
    } catch (...) {
    }
    if (errore)
        MostraErrore(*errore);
}

void RitornaAlChiamante(const QString &psKey, const QString &psKeySec, const QString &psParam)
{
    if (!goComandiClie || !goComandiClie->ogMenuClient())
        throw ErroreVb::OggettoNonImpostato();
    goComandiClie->ogMenuClient()->RitornaA(psKey, psKeySec, psParam);
}

void AttivaMenu()
{
    try {
        Menu().AttivaMenu(QStringLiteral("Tutti"));
    } catch (...) {
        BoxSistema::Mostra(QStringLiteral("Il menu non è più disponibile"));
    }
}

void MessaggioEChiudi(const QString &psMsg, const std::optional<BoxSistema::Pulsanti> &pvBottoni, bool piChiudi)
{
    try {
        ScaricaFrmConn();
    } catch (...) {
    }
    try {
        if (!goFrmPrincipale)
            throw ErroreVb::OggettoNonImpostato();
        if (Forms::Numero() > 2)
            Forms::Finestra(2)->show();
        else
            goFrmPrincipale->show();
        BoxSistema::Mostra(psMsg, pvBottoni.value_or(BoxSistema::Pulsanti::Ok));
        goFrmPrincipale->hide();
        if (piChiudi)
            FineProgramma(0);
    } catch (const ErroreVb &e) {
        segnalaAlMenu(psMsg, QString::number(e.numero()));
        FineProgramma(0);
    }
}
