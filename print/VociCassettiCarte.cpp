#include "VociCassettiCarte.h"

#include "Globali.h"
#include "Testo.h"

namespace {

bool Tutte(const QString &valore)
{
    return UgualeTesto(valore, QStringLiteral("tutte"));
}

} // namespace

QString NormalizzaStampantiNoCassetti(const QString &valore)
{
    if (goUtil.EVuoto(valore) || Tutte(valore))
        return valore;
    QString elenco = valore;
    if (!elenco.startsWith(u','))
        elenco.prepend(u',');
    if (!elenco.endsWith(u','))
        elenco.append(u',');
    return elenco;
}

bool CassettiEsclusi(const QString &elenco, const QString &stampante)
{
    return Tutte(elenco) || elenco.contains(u',' + stampante + u',', Qt::CaseInsensitive);
}

QString VoceCassetto(int numero, const QString &nome)
{
    return QStringLiteral("%1 - ").arg(numero, 6) + nome;
}

QString VoceCarta(int numero, const QString &nome, bool attuale)
{
    return QString::number(numero) + QStringLiteral(" - ") + nome + (attuale ? QStringLiteral(" (ATTUALE)") : QString());
}

int NumeroVoce(const QString &voce)
{
    const qsizetype trattino = voce.indexOf(u'-');
    return trattino < 0 ? 0 : int(goUtil.EsNumero(QVariant(voce.left(trattino).trimmed())));
}
