#include "MenuFinto.h"

#include "Configurazione.h"
#include "ErroreVb.h"

void MenuFinto::guasto(const QString &operazione) const
{
    if (guasti.contains(operazione))
        throw ErroreVb(462, QStringLiteral("Il computer server remoto non esiste o non è disponibile"));
}

::ParametriLancio MenuFinto::ParametriLancio()
{
    guasto(QStringLiteral("ParametriLancio"));
    return lancio;
}

void MenuFinto::Connetti(const QString &m, const QString &p, const QString &resto)
{
    registro << QStringLiteral("Connetti %1|%2|%3").arg(m, p, resto);
    if (connessioneRifiutata)
        throw ErroreVb(429, QStringLiteral("Il componente ActiveX non può creare l'oggetto"));
}

QVariant MenuFinto::Richiesta(const QString &nome, const QString &gruppo, const QVariant &parametro)
{
    registro << QStringLiteral("Richiesta %1|%2|%3").arg(nome, gruppo, parametro.toStringList().join(u',').isEmpty()
                                                                         ? parametro.toString()
                                                                         : parametro.toStringList().join(u','));
    return m_risposte.value(nome.toLower());
}

QString MenuFinto::LeggiVar(const QString &nome, const QString &predefinito)
{
    registro << QStringLiteral("LeggiVar ") + nome;
    auto it = m_var.constFind(nome.toLower());
    if (it != m_var.constEnd())
        return *it;
    if (nome.startsWith(QLatin1String("Personal."), Qt::CaseInsensitive))
        return MarcatoreParPersMancante;
    return predefinito;
}

void MenuFinto::ScriviVar(const QString &nome, const QVariant &valore)
{
    registro << QStringLiteral("ScriviVar %1=%2").arg(nome, valore.toString());
    m_var.insert(nome.toLower(), valore.toString());
}

void MenuFinto::AttivaMenu(const QString &g)
{
    registro << QStringLiteral("AttivaMenu ") + g;
    guasto(QStringLiteral("AttivaMenu"));
}

void MenuFinto::RitornaA(const QString &k, const QString &ks, const QString &p)
{
    registro << QStringLiteral("RitornaA %1|%2|%3").arg(k, ks, p);
    guasto(QStringLiteral("RitornaA"));
}
