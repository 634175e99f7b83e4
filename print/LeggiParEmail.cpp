/*
 * Answers e-mail and PDF parameters by name: the two message fields come from the stored message,
 * and every other name comes from the menu program's variables. Sender addresses get the sending
 * centre's name in front. ParametriPdfAutom reads the automatic PDF's parameters through
 * LeggiParEmail and puts them into the print options.
 */
#include "LeggiParEmail.h"

#include "Configurazione.h"
#include "Globali.h"
#include "MessaggioEmail.h"
#include "OpzioniStampa.h"
#include "ParametriEmail.h"
#include "Testo.h"

QString LeggiParEmail(const QString &nome)
{
    // The message fields never reach the menu variables, and each call reads the stored message
    // anew.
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

void ParametriPdfAutom(OpzioniStampa &opzioni)
{
    opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), OpzioniStampa::TipoVariant,
                         LeggiParEmail(QStringLiteral("PdfNomeFile")));
    opzioni.setOvOpzione(QStringLiteral("PdfAutomImpPar"), OpzioniStampa::TipoVariant,
                         QStringList{gsFileIni, gsFileIni2, LeggiParEmail(QStringLiteral("UsaPdfCreator")),
                                     LeggiParEmail(QStringLiteral("CreatorAutosaveStart")),
                                     LeggiParEmail(QStringLiteral("UsaPdf995"))});
}
