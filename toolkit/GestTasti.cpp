#include "GestTasti.h"

#include "AiutoHtml.h"
#include "CercaSostituisci.h"
#include "ComandiMenu.h"
#include "Controlli.h"
#include "Globali.h"
#include "SpostaFocus.h"
#include "TastiForm.h"
#include "Testo.h"
#include "UtilForm.h"

#include <QWidget>

namespace {

// What GestKeyDown leaves for FiltraKeyPress.
struct UltimoTasto
{
    int codice = 0;
    int maiusc = 0;
    bool invioResta = false; // the last Enter stays in a multi-line box
};

UltimoTasto &Ultimo()
{
    static UltimoTasto u;
    return u;
}

// The menu program's answer to a Ctrl key; "" when it cannot be asked (a
// broken link must not make every Ctrl key fail).
QString RispostaTastiCtrl(int codice)
{
    try {
        return Menu().Richiesta(QStringLiteral("TastiCtrl"), QStringLiteral("Tutti"), codice).toString();
    } catch (const ErroreVb &) {
        return {};
    }
}

// Ctrl and Ctrl+Shift: true when the menu program used the key or gave a
// text to type.
bool TastiCtrl(int k, int s, QWidget *finestra)
{
    const QString risposta = RispostaTastiCtrl(s == (Maiusc::Ctrl | Maiusc::Shift) ? -k : k);
    if (goUtil.Valore(QVariant(risposta)) == Decimale(1))
        return true;
    if (!IniziaCon(risposta, QStringLiteral("D")) && !IniziaCon(risposta, QStringLiteral("N")))
        return false;
    const QString testo = risposta.mid(1).trimmed();
    QWidget *controllo = ControlloAttivo(finestra);
    CasellaTesto casella(controllo);
    // A box that takes no typing takes no text typed for the operator either.
    if (UgualeTesto(NomeControllo(controllo), QStringLiteral("txt")) && !casella.solaLettura()) {
        if (EMultiRiga(controllo))
            casella.sostituisciSelezione(testo);
        else
            casella.impostaTesto(testo);
    }
    if (QWidget *attiva = FinestraAttiva() ? FinestraAttiva() : finestra)
        attiva->activateWindow();
    return true;
}

} // namespace

int GestKeyDown(int &k, int s, QWidget *finestra, const FlagComponenti &, const QVariant &, int griglia,
                int multiRiga)
{
    if (k == Tasto::F1) {
        int tastoQt = Qt::Key_F1;
        if (HHTastoF1(tastoQt, ModificatoriQt(s), finestra, true)) {
            k = 0;
            return 1;
        }
    }
    UltimoTasto &u = Ultimo();
    u.codice = k;
    u.maiusc = s;

    if (s == Maiusc::Ctrl || s == (Maiusc::Ctrl | Maiusc::Shift)) {
        if (TastiCtrl(k, s, finestra)) {
            k = 0;
            return 1;
        }
        return 0;
    }
    if (s == (Maiusc::Ctrl | Maiusc::Alt) || s == (Maiusc::Ctrl | Maiusc::Alt | Maiusc::Shift)) {
        if (!CercaSostituisci(k, s, ControlloAttivo(finestra)))
            return 0;
        k = 0;
        return 1;
    }
    if (k == Tasto::Invio && (s == 0 || s == Maiusc::Shift)) {
        QWidget *controllo = ControlloAttivo(finestra);
        u.invioResta = multiRiga != 0 && ScriveNellaCasella(controllo);
        if (!u.invioResta && (!EGriglia(controllo) || BoolDaFlag(griglia) != 0)) {
            try {
                SpostaFocus(1, s);
            } catch (const ErroreVb &) {
                return 0; // a control without a place in the tab order keeps its Enter
            }
            u.invioResta = false;
            k = 0;
            return 1;
        }
    }
    return 0;
}

int FiltraKeyPress(int carattere)
{
    const UltimoTasto &u = Ultimo();
    if (carattere == '.' && UgualeTesto(gsTastierinoVirgola, QStringLiteral("S")) && u.codice == Tasto::PuntoTastierino
        && u.maiusc <= 0)
        return ',';
    if ((carattere == Tasto::Invio && !u.invioResta) || carattere == Tasto::Esc)
        return 0;
    return carattere;
}
