#include "MessaggiEstrazione.h"

#include "Globali.h"
#include "MsgCom.h"

void MessaggiProgrammaEstrazione::Messaggio(const QString &testo, bool evidenziato)
{
    if (evidenziato)
        msgCom(testo, QStringLiteral("&Ok"), {}, {}, {}, 80, gbSuonaMsg, 600, 12.0, 1);
    else
        msgComUsuale(testo);
}

int MessaggiProgrammaEstrazione::Domanda(const QString &testo, const QString &primo, const QString &secondo)
{
    return msgComUsuale(testo, primo, secondo);
}

void MessaggiProgrammaEstrazione::Errore(const ErroreVb &errore, const QString &dopo)
{
    MsgErrfrm(errore, {}, dopo);
}
