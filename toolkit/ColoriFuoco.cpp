/*
 * Paints the focus colour on a window's "txt" boxes and checks date boxes against gsDataMinima.
 * Both focus handlers share the rule in SiColora, while ControllaData paints through the same
 * ColoriVb calls. So a box that ControllaData marks with the error colour keeps it through focus
 * changes until a later check passes or a caller forces the change.
 */
#include "ColoriFuoco.h"

#include "BoxSistema.h"
#include "ColoriVb.h"
#include "Controlli.h"
#include "Globali.h"
#include "UtilForm.h"

#include <QWidget>

namespace {

bool SiColora(const QWidget *casella, int forza)
{
    return BoolDaFlag(forza) != 0 || ColoriVb::sfondo(casella) != glColoreErrore;
}

} // namespace

void TxtGotFocus(QWidget *casella, int forza)
{
    if (glColBackGotFocus != glColBackLostFocus) {
        const QWidget *finestra = FinestraAttiva() ? FinestraAttiva() : (casella ? casella->window() : nullptr);
        // Only boxes still in the focus colour are reset, so error-coloured ones keep theirs.
        for (QWidget *c : ElementiArray(finestra, QStringLiteral("txt")))
            if (ColoriVb::sfondo(c) == glColBackGotFocus)
                ColoriVb::impostaSfondo(c, glColBackLostFocus);
    }
    // The sweep runs first, so this box ends in the focus colour even if the sweep just reset it.
    if (SiColora(casella, forza))
        ColoriVb::impostaSfondo(casella, glColBackGotFocus);
}

void TxtLostFocus(QWidget *casella, int forza)
{
    if (SiColora(casella, forza))
        ColoriVb::impostaSfondo(casella, glColBackLostFocus);
}

long ControllaData(QWidget *casella, int valore, int modo, std::optional<long> coloreBuono, QString *messaggio,
                   int mostraMsg)
{
    const long buono = coloreBuono.value_or(glColoreNormale);
    long esito = 0;
    // Mode 0 only reports the failure, 1 paints, 2 or more gives the focus, and 3 does both.
    auto fallita = [&] {
        if (modo == 1 || modo == 3)
            ColoriVb::impostaSfondo(casella, glColoreErrore);
        if (modo > 1)
            casella->setFocus(Qt::OtherFocusReason);
    };
    try {
        esito = goUtil.VerificaData(casella, valore, mostraMsg, messaggio);
        if (esito == UtilGen::SerialeNonValido || esito == -2) {
            fallita();
            // The minimum is not checked after a failed check, so "Data troppo piccola" never
            // follows a VerificaData failure.
            return esito;
        }
        // A box of blanks holds no date, as its check above found: it is not
        // the empty date, which lies before any minimum.
        if (TestoControllo(casella).trimmed().isEmpty() || goUtil.EVuoto(gsDataMinima)) {
            ColoriVb::impostaSfondo(casella, buono);
            return esito;
        }
        if (goUtil.ValoreData(casella) >= goUtil.ValoreData(QVariant(gsDataMinima))) {
            ColoriVb::impostaSfondo(casella, buono);
            return esito;
        }
        const QString troppoPiccola = QStringLiteral("Data troppo piccola");
        if (mostraMsg != 0)
            BoxSistema::Mostra(troppoPiccola);
        if (messaggio)
            *messaggio = troppoPiccola;
        // A date that is too early returns the same result as an invalid one, so callers cannot
        // tell the two apart.
        esito = UtilGen::SerialeNonValido;
        fallita();
    } catch (...) {
    }
    // After an exception, esito is 0 if VerificaData threw, otherwise the serial it returned.
    return esito;
}
