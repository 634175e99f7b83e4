#include "Chiusura.h"

#include "AperturaDb.h"
#include "BoxSistema.h"
#include "ComandiMenu.h"
#include "DbMenu.h"
#include "ErroreVb.h"
#include "Forms.h"
#include "FrmPrincipale.h"
#include "Globali.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "Testo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

namespace {

bool s_avvioFallito = false;

std::function<void()> &fineProcesso()
{
    // Through the event loop: a close during the start, before the loop
    // runs, would otherwise be lost and leave the process waiting.
    static std::function<void()> f = [] {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(CodiceUscita()); });
    };
    return f;
}

} // namespace

void ImpostaFineProcesso(std::function<void()> fine)
{
    fineProcesso() = std::move(fine);
}

void RichiediChiusura(int modo)
{
    try {
        if (modo == -1) {
            int m = 1;
            TentaChiusura(m);
            return;
        }
        if (!goFrmPrincipale)
            throw ErroreVb::OggettoNonImpostato();
        goFrmPrincipale->oiChiudi = 1;
        goFrmPrincipale->oiTmpAttesa = 100;
        goFrmPrincipale->timChiudi->stop();
        goFrmPrincipale->timChiudi->setInterval(1);
        goFrmPrincipale->timChiudi->start();
    } catch (...) {
        BoxSistema::Mostra(QStringLiteral("Non riesco a chiudere il programma"));
    }
}

void SegnaAvvioFallito()
{
    s_avvioFallito = true;
}

int CodiceUscita()
{
    return s_avvioFallito ? 1 : 0;
}

bool AvviaChiusura()
{
    SegnaAvvioFallito();
    goFrmPrincipale->oiChiudi = 0;
    goFrmPrincipale->timChiudi->start();
    return true;
}

bool TentaChiusura(int &modo, bool *tentata)
{
    if (tentata)
        *tentata = false;
    auto chiudi = [tentata] {
        if (tentata)
            *tentata = true;
        return ChiudiProgramma();
    };
    try {
        if (modo == 0)
            return chiudi();
        const bool tenuto = goUtil.FormsChiudibili(Forms::Elenco());
        modo = 0;
        return tenuto ? false : chiudi();
    } catch (...) {
        return chiudi();
    }
}

bool ChiudiProgramma()
{
    // The reason belongs to this attempt only.
    gsMotivoNoChiudi.clear();
    QCoreApplication::processEvents();
    if (QApplication::activeModalWidget() || MsgComInMostra()) {
        gsMotivoNoChiudi = QStringLiteral("Maschera Modal");
        return false;
    }
    const QString principale = goFrmPrincipale ? goFrmPrincipale->windowTitle() : QString();
    if (goFrmPrincipale)
        goFrmPrincipale->show();
    if (!ScaricaForms(principale) && goUtil.FormsChiudibili(Forms::Elenco())) {
        if (goFrmPrincipale)
            goFrmPrincipale->hide();
        return false;
    }
    // Unloaded, or nothing visible is left that the operator could use or
    // close: the program ends.
    try {
        RilasciaRisorsePrg();
        if (goFrmPrincipale)
            Forms::Scarica(goFrmPrincipale.data());
        goFrmPrincipale = nullptr;
        fineProcesso()();
        return true;
    } catch (const ErroreVb &e) {
        MostraErrore(e);
        return false;
    }
}

bool ScaricaForms(const QString &escludi)
{
    // Every window that closes clears the flag; while the menu's "fine" runs
    // it holds for all of them, so that none hands control back.
    const bool chiusuraInCorso = gbChiusuraInCorso;
    int saltate = 0;
    QWidget *rifiutata = nullptr;
    bool aiutoVisto = false;
    bool errore = false;
    try {
        while (Forms::Numero() > saltate) {
            QWidget *f = Forms::Finestra(Forms::Numero() - 1 - saltate);
            if (!escludi.isEmpty() && UgualeTesto(f->windowTitle(), escludi)) {
                ++saltate;
            } else if (UgualeTesto(f->windowTitle(), QStringLiteral("Aiuto"))) {
                aiutoVisto = true;
                ++saltate;
            } else {
                const int prima = Forms::Numero();
                gbChiusuraInCorso = chiusuraInCorso;
                Forms::Scarica(f);
                if (Forms::Numero() == prima) {
                    rifiutata = f;
                    break;
                }
            }
        }
    } catch (...) {
        errore = true;
    }
    if (errore || Forms::Numero() > saltate) {
        if (rifiutata && rifiutata != goFrmPrincipale.data())
            rifiutata->show();
        return false;
    }
    if (aiutoVisto) {
        const QList<QWidget *> finestre = Forms::Elenco();
        for (QWidget *f : finestre) {
            if (!UgualeTesto(f->windowTitle(), QStringLiteral("Aiuto")))
                continue;
            const int prima = Forms::Numero();
            QMetaObject::invokeMethod(f, "ChiudiAiuto");
            if (Forms::Numero() == prima) {
                f->show();
                return false;
            }
        }
    }
    return true;
}

void ChiudiCollegamenti()
{
    try {
        if (goDb && !goDbDitta.isEmpty())
            goDb->ChiudiConnessione(goDbDitta);
    } catch (...) {
    }
    goDbDitta.clear();
    delete goDb;
    goDb = nullptr;
    gsConnDbMenu.clear();
    goDbMenu.clear();
    try {
        if (goMenuClient)
            goMenuClient->Disconnetti();
    } catch (...) {
    }
    RilasciaComandiClie();
}
