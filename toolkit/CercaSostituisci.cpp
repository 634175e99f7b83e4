#include "CercaSostituisci.h"

#include "BoxSistema.h"
#include "Controlli.h"
#include "Globali.h"
#include "TastiForm.h"
#include "Testo.h"

#include <QApplication>

namespace {

constexpr int kCtrlAlt = Maiusc::Ctrl | Maiusc::Alt;
constexpr int kCtrlAltShift = kCtrlAlt | Maiusc::Shift;

QString Chiedi(const QString &domanda, const QString &predefinito)
{
    return BoxSistema::Chiedi(domanda, QApplication::applicationName(), predefinito);
}

// The position (from 1) of the first occurrence, 0 when none.
long CercaAvanti(const QString &testo, const QString &cercato, int modo)
{
    return long(testo.indexOf(cercato, 0, modo == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive)) + 1;
}

// True when the box takes the replacement in place of its selection whole;
// otherwise says so: a box with a length limit would cut it silently.
bool Entra(const CasellaTesto &casella, const QString &sostituto)
{
    const int massimo = casella.lunghezzaMassima();
    if (massimo < 0 || casella.testo().size() - casella.lunghezzaSelezione() + sostituto.size() <= massimo)
        return true;
    BoxSistema::Mostra(QStringLiteral("Sostituzione non eseguita: il campo accetta al massimo %1 caratteri").arg(massimo));
    return false;
}

} // namespace

RicercaTesto &StatoRicerca()
{
    static RicercaTesto stato;
    return stato;
}

bool CercaSostituisci(int k, int s, QWidget *controllo)
{
    if (s != kCtrlAlt && s != kCtrlAltShift)
        return false;
    RicercaTesto &r = StatoRicerca();
    // The key that sets the comparison types nothing.
    if (k == Tasto::Barra) {
        r.modo = s == kCtrlAltShift ? 0 : 1;
        return true;
    }
    if (r.modo < 0)
        r.modo = 1;
    const bool trova = k == 'F', sostituisci = k == 'S';
    if (!trova && !sostituisci && k != Tasto::PagSu && k != Tasto::PagGiu)
        return false;
    CasellaTesto casella(controllo);
    if (!casella.valida())
        return false;

    int direzione = 0;
    if (trova || sostituisci) {
        const QString risposta = Chiedi(QStringLiteral("Stringa da cercare"), r.cercato);
        if (risposta.isEmpty())
            return true;
        r.cercato = risposta;
        direzione = s == kCtrlAltShift ? -1 : 1;
    }
    if (r.cercato.isEmpty())
        return true;
    if (sostituisci) {
        const QString risposta = Chiedi(QStringLiteral("Sostituire con"), r.sostituto);
        if (risposta.isEmpty())
            return true;
        r.sostituto = risposta;
    }
    if (k == Tasto::PagSu)
        direzione = -2;
    else if (k == Tasto::PagGiu)
        direzione = 2;

    // A box that takes no typing takes no replacement either: there the
    // text sought is only found.
    const bool scrive = !casella.solaLettura();
    bool inSospeso = false;
    // The next occurrence is sought after a replacement just made, never
    // inside it: a replacement holding the text sought would be found again.
    int dopoSostituto = -1;
    if (sostituisci || (s == kCtrlAltShift && !trova)) {
        if (UgualeTesto(casella.selezione(), r.cercato)) {
            if (scrive) {
                if (!Entra(casella, r.sostituto))
                    return true;
                const int inizio = casella.inizioSelezione();
                casella.sostituisciSelezione(r.sostituto);
                casella.seleziona(inizio, int(r.sostituto.size()));
                dopoSostituto = inizio + int(r.sostituto.size());
            }
            if (sostituisci)
                direzione = s == kCtrlAltShift ? -2 : 2;
        } else {
            inSospeso = scrive;
        }
    }

    const QString testo = casella.testo();
    QString lavoro = testo;
    int scarto = 0;
    if (direzione == -2) {
        lavoro = testo.left(casella.inizioSelezione());
    } else if (direzione == 2) {
        scarto = dopoSostituto >= 0 ? dopoSostituto : casella.inizioSelezione() + 1;
        lavoro = testo.mid(scarto);
    }
    const long posizione = direzione < 0 ? goUtil.CercaIndietro(long(lavoro.size()), lavoro, r.cercato, r.modo)
                                         : CercaAvanti(lavoro, r.cercato, r.modo);
    if (posizione > 0) {
        const int inizio = int(posizione) + scarto - 1;
        casella.seleziona(inizio, int(r.cercato.size()));
        if (inSospeso && Entra(casella, r.sostituto)) {
            casella.sostituisciSelezione(r.sostituto);
            casella.seleziona(inizio, int(r.sostituto.size()));
        }
    } else {
        BoxSistema::Mostra(QStringLiteral("Testo non trovato"));
    }
    return true;
}
