/*
 * Carries out the two halves of a window's load-time set-up, before and after its load. PrepForm
 * works on the window and its controls and may write oiAbilRW into the window's protocol values;
 * DopoLoadForm reads oiAbilRW back and hands it to the record page and the line component. Both
 * use ComponentiDaAvvisare to pick which components hear of scaling. The loading-window and
 * scaling steps run through IgnoraErrori, so their failures never stop the load, while a missing
 * txtRiga throws out of DopoLoadForm.
 */
#include "PrepForm.h"

#include "ColoriVb.h"
#include "ComponentiForm.h"
#include "Controlli.h"
#include "FrmConn.h"
#include "Globali.h"
#include "ProtocolloForm.h"
#include "TastiForm.h"
#include "Testo.h"
#include "UtilForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

// The components the flags name, in the order they are told of scaling:
// record page, line component, list filter and list grid, list grid.
QList<ComponenteForm *> ComponentiDaAvvisare(const QWidget *finestra, const FlagComponenti &flag)
{
    // With both LisPag and Comlin set the list is [ogLisPag, ogComlin, ogComlin], so the list grid
    // is told twice.
    QList<ComponenteForm *> c;
    if (flag.ComPag())
        c << &Componente(finestra, "ogComPag");
    if (flag.LinPag())
        c << &Componente(finestra, "ogLinPag");
    if (flag.LisPag())
        c << &Componente(finestra, "ogLisPag") << &Componente(finestra, "ogComlin");
    if (flag.Comlin())
        c << &Componente(finestra, "ogComlin");
    return c;
}

// A step whose errors are passed over.
template <typename F>
void IgnoraErrori(F &&passo)
{
    // Any exception, of any type, is swallowed; whatever the step did before throwing stays done,
    // and the caller goes on with its next step.
    try {
        passo();
    } catch (...) {
    }
}

void MostraCaricamento(const QWidget *finestra)
{
    MostraVersione(true, false);
    frmConn *conn = FrmConn();
    conn->show();
    conn->setWindowTitle(QStringLiteral("Caricamento maschera"));
    // The caption used here is the one the window was designed with, since CaptionDitta appends
    // the firm's name only later in PrepForm.
    conn->txtNomeDb->setText(conn->windowTitle() + u' ' + finestra->windowTitle());
    conn->repaint();
}

} // namespace

QString CaptionDitta(const QString &caption, const std::optional<QString> &testo)
{
    // Only an absent text falls back to gsDescAzie; a present but empty text gives the caption
    // followed by " - " and nothing.
    return caption + QStringLiteral(" - ") + testo.value_or(gsDescAzie);
}

void PrepForm(QWidget *finestra, const FlagComponenti &flag, int soloLettura, int noFrmConn, int scala,
              const QString &esclusi)
{
    if (glColBackForm != 0) {
        ColoriVb::impostaSfondo(finestra, glColBackForm);
        for (QWidget *c : ControlliDi(finestra)) {
            // A control is skipped when its name followed by a comma appears anywhere in
            // `esclusi`, case ignored, so the last name in the list needs its comma as well.
            if (esclusi.contains(c->objectName() + u',', Qt::CaseInsensitive))
                continue;
            // Controls given any other colour keep it; only those still in the button-face colour
            // follow the window.
            if (ColoriVb::sfondo(c) == ColoriVb::FacciaPulsante)
                ColoriVb::impostaSfondo(c, glColBackForm);
        }
    }
    if (noFrmConn == 0)
        IgnoraErrori([finestra] { MostraCaricamento(finestra); });
    for (QLabel *l : finestra->findChildren<QLabel *>())
        l->setBuddy(nullptr); // an "&" is shown as it is
    // Each call appends again, so a window prepared twice shows the firm's name twice.
    finestra->setWindowTitle(CaptionDitta(finestra->windowTitle()));
    ImpostaKeyPreview(finestra, true);
    if (BoolDaFlag(soloLettura) != 0) {
        const QString param = Protocollo::LeggiRichiesto(finestra, "osParam").toString();
        // An osParam whose switch RO reads "/RO" writes 0 to oiAbilRW; any other value, or none,
        // writes 1.
        const bool ro = UgualeTesto(goUtil.ParametroRiga(param, QStringLiteral("RO")), QStringLiteral("/RO"));
        Protocollo::ScriviRichiesto(finestra, "oiAbilRW", ro ? 0 : 1);
    }
    if (scala != 0) {
        IgnoraErrori([&] {
            const double fattore = AdattaRisVid(finestra, true, -2);
            // A factor of 0 or less tells no component anything.
            if (fattore > 0)
                for (ComponenteForm *c : ComponentiDaAvvisare(finestra, flag))
                    c->setOvLeggiPar(QStringLiteral("RisVid"), fattore);
        });
    }
}

void DopoLoadForm(QWidget *finestra, const FlagComponenti &flag, int noFrmConn, int scala,
                  const std::optional<EsclusioneRisVid> &eccezioni)
{
    Decimale stato;
    // Nothing changes when gsStatoFinestra holds no number; 1 minimises, 2 maximises, and any
    // other number restores the normal state.
    if (goUtil.NumeroScritto(gsStatoFinestra, stato)) {
        switch (int(stato.intero())) {
        case 1: finestra->setWindowState(Qt::WindowMinimized); break;
        case 2: finestra->setWindowState(Qt::WindowMaximized); break;
        default: finestra->setWindowState(Qt::WindowNoState); break;
        }
    }
    if (flag.ComPag() || flag.LinPag()) {
        // Read once and shared by both components, whichever of the two flags is set.
        const int abilRW = Protocollo::LeggiRichiesto(finestra, "oiAbilRW").toInt();
        if (flag.ComPag())
            ComponenteComPag(finestra).setOiAbilRW(abilRW);
        if (flag.LinPag()) {
            ComponenteRighe &righe = ComponenteLinPag(finestra);
            righe.setOiAbilRW(abilRW);
            QString corrente, totale;
            // Fills both strings; with the line component on row 3 of 10, txtRiga would show "3 /
            // 10".
            righe.RecCorrSuTot(corrente, totale);
            auto *txtRiga = finestra->findChild<QLineEdit *>(QStringLiteral("txtRiga"));
            // This throw leaves DopoLoadForm at once, so the loading window stays up and no
            // scaling is done.
            if (!txtRiga)
                throw ErroreVb::MembroMancante(QStringLiteral("txtRiga"));
            txtRiga->setText(corrente + QStringLiteral(" / ") + totale);
        }
    }
    if (noFrmConn == 0)
        IgnoraErrori([] { ScaricaFrmConn(); });
    if (scala != 0) {
        IgnoraErrori([&] {
            QList<EsclusioneRisVid> esclusioni;
            // The optional exception becomes a list of zero or one entries.
            if (eccezioni)
                esclusioni << *eccezioni;
            // Unlike in PrepForm, this call passes false and the exceptions, and only a positive
            // result tells the components.
            if (AdattaRisVid(finestra, false, -2, esclusioni) > 0)
                for (ComponenteForm *c : ComponentiDaAvvisare(finestra, flag))
                    c->setOvLeggiPar(QStringLiteral("RisVidFatta"), true);
        });
    }
}
