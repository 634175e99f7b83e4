#include "LeggiParEmail.h"

#include "Configurazione.h"

QString LeggiParEmail(const QString &nome)
{
    return LeggiVarMenu(nome);
}
