#include "TastiToolbar.h"

#include "ComponentiForm.h"
#include "Controlli.h"
#include "TastiForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

namespace {

bool Attivo(const QAction &a)
{
    return a.isEnabled();
}

bool AttivoEVisibile(const QAction &a)
{
    return a.isEnabled() && a.isVisible();
}

// Presses the button of that key in the toolbar when the test holds.
template <typename Prova>
void PremiSe(QWidget *finestra, const QString &toolbar, const QString &chiave, Prova prova)
{
    const QAction &a = PulsanteToolbar(finestra, toolbar, chiave);
    if (prova(a))
        PremiPulsante(finestra, a.objectName());
}

void PaginaRecord(int &k, int s, QWidget *finestra, QString &nav, QString &pulsante, int ricercaDopoSalva)
{
    const QString tol = QStringLiteral("tolComPag");
    if (s == Maiusc::Alt && nav.isEmpty()) {
        switch (k) {
        case Tasto::PagSu: nav = QStringLiteral("Precedente"); break;
        case Tasto::PagGiu: nav = QStringLiteral("Successivo"); break;
        case Tasto::Inizio: nav = QStringLiteral("Inizio"); break;
        case Tasto::Fine: nav = QStringLiteral("Fine"); break;
        default: break;
        }
    }
    if (!nav.isEmpty())
        PremiSe(finestra, tol, nav, Attivo);
    if (s == Maiusc::Alt && nav.isEmpty() && pulsante.isEmpty())
        pulsante = ComponenteComPag(finestra).TastoPremuto(k);
    if (!pulsante.isEmpty()) {
        PremiSe(finestra, tol, pulsante, AttivoEVisibile);
    } else if (s == 0 && k == Tasto::F10) {
        ComponenteRecord &record = ComponenteComPag(finestra);
        if (record.oiFlagOpe() == 0) {
            PremiPulsante(finestra, QStringLiteral("Ricerca"));
        } else {
            const int prima = record.oiFlagOpe();
            if (AttivoEVisibile(PulsanteToolbar(finestra, tol, QStringLiteral("Salva")))) {
                PremiPulsante(finestra, QStringLiteral("Salva"));
                QCoreApplication::processEvents();
            }
            if ((prima == 1 || (prima == 2 && record.oiFlagOpe() == 1)) && record.VarDati(-1).isEmpty()
                && ricercaDopoSalva != 0)
                PremiPulsante(finestra, QStringLiteral("Ricerca"));
        }
        k = 0;
    }
}

// True when the key was a list navigation key, which ends the shortcuts.
bool Lista(int &k, int s, QWidget *finestra, QString &nav, QString &pulsante)
{
    if (s == 0 && nav.isEmpty()) {
        if (k == Tasto::Su)
            nav = QStringLiteral("Precedente");
        else if (k == Tasto::Giu)
            nav = QStringLiteral("Successiva");
    }
    if (!nav.isEmpty()) {
        PremiPulsante(finestra, nav);
        return true;
    }
    if (s == Maiusc::Alt && pulsante.isEmpty())
        pulsante = Componente(finestra, "ogLisPag").TastoPremuto(k);
    if (!pulsante.isEmpty())
        PremiSe(finestra, QStringLiteral("tolComlin"), pulsante, AttivoEVisibile);
    return false;
}

void Righe(int &k, int s, QWidget *finestra, QString &nav, QString &pulsante)
{
    if (ScriveNellaCasella(ControlloAttivo(finestra)))
        return;
    if (s == 0 && nav.isEmpty()) {
        switch (k) {
        case Tasto::PagSu: nav = QStringLiteral("PageUp"); break;
        case Tasto::PagGiu: nav = QStringLiteral("PageDown"); break;
        case Tasto::Su: nav = QStringLiteral("Precedente"); break;
        case Tasto::Giu: nav = QStringLiteral("Successiva"); break;
        default: break;
        }
    }
    if (!nav.isEmpty()) {
        PremiPulsante(finestra, nav);
        return;
    }
    if (s == Maiusc::Alt && pulsante.isEmpty())
        pulsante = Componente(finestra, "ogLinPag").TastoPremuto(k);
    if (!pulsante.isEmpty())
        PremiSe(finestra, QStringLiteral("tolLinPag"), pulsante, AttivoEVisibile);
}

} // namespace

int TastiToolbar(int &k, int s, QWidget *finestra, const FlagComponenti &flag, const QVariant &, QString *navigazione,
                 QString *pulsante, int ricercaDopoSalva)
{
    QString navLocale, pulsanteLocale;
    QString &nav = navigazione ? *navigazione : navLocale;
    QString &tasto = pulsante ? *pulsante : pulsanteLocale;
    if (flag.ComPag())
        PaginaRecord(k, s, finestra, nav, tasto, ricercaDopoSalva);
    if (flag.LisPag() && Lista(k, s, finestra, nav, tasto))
        return 0;
    if (flag.LinPag()) {
        try {
            Righe(k, s, finestra, nav, tasto);
        } catch (...) {
        }
    }
    return 0;
}
