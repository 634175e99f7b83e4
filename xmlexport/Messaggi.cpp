#include "Messaggi.h"

#include "BoxSistema.h"

int MessaggiSistema::Messaggio(const QString &testo, const QStringList &pulsanti, const QString &titolo, int)
{
    if (pulsanti.size() < 2)
        return BoxSistema::Mostra(testo, BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Nessuna, titolo) == BoxSistema::Ok
                   ? 1
                   : 0;
    const int r = BoxSistema::Mostra(testo, BoxSistema::Pulsanti::SiNo, BoxSistema::Icona::Domanda, titolo);
    return r == BoxSistema::Si ? 1 : 2;
}

void MessaggiSistema::Errore(const ErroreVb &errore)
{
    BoxSistema::Mostra(QStringLiteral("Errore(%1): %2").arg(errore.numero()).arg(errore.descrizione()),
                       BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Critica);
}
