#include "LeggiParEmail.h"

#include "Configurazione.h"
#include "Globali.h"
#include "MessaggioEmail.h"
#include "ParametriEmail.h"
#include "Testo.h"

QString LeggiParEmail(const QString &nome)
{
    if (UgualeTesto(nome, QStringLiteral("EmailTesto")))
        return LeggiTestoEmail().testo;
    if (UgualeTesto(nome, QStringLiteral("EmailOggetto")))
        return LeggiTestoEmail().oggetto;
    const QString valore = LeggiVarMenu(nome);
    if ((UgualeTesto(nome, QStringLiteral("EmailInd")) || UgualeTesto(nome, QStringLiteral("EmailReplay")))
        && !goUtil.EVuoto(valore)) {
        const QString tipo = LeggiVarMenu(QStringLiteral("EmailTipoInvio")).trimmed();
        if (!UgualeTesto(tipo, QStringLiteral("S")) && !UgualeTesto(tipo, QStringLiteral("E")))
            return Email::NomeTraVirgolette(LeggiVarMenu(QStringLiteral("EmailCentro"))) + QStringLiteral(" <") + valore
                   + u'>';
    }
    return valore;
}
