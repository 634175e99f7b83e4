#include "Messaggi.h"

#include "MsgCom.h"

int MessaggiProgramma::Messaggio(const QString &testo, const QStringList &pulsanti, const QString &titolo,
                                 int predefinito)
{
    const QString primo = pulsanti.value(0, QStringLiteral("&Ok"));
    const std::optional<QString> secondo = pulsanti.size() > 1 ? std::optional<QString>(pulsanti.at(1)) : std::nullopt;
    const std::optional<QString> terzo = pulsanti.size() > 2 ? std::optional<QString>(pulsanti.at(2)) : std::nullopt;
    const std::optional<QString> t = titolo.isEmpty() ? std::nullopt : std::optional<QString>(titolo);
    return msgCom(testo, primo, secondo, terzo, t, 80, false, 600, {}, predefinito, {}, false);
}

void MessaggiProgramma::Errore(const ErroreVb &errore, const QString &dopo)
{
    MsgErrfrm(errore, {}, dopo);
}
