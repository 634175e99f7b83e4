#include "RegoleEstrazione.h"

#include "Globali.h"
#include "NordaUtil.h"
#include "Testo.h"

bool ERimborso(bool daPrimaNota, const QString &causale, const QString &notaVar, const QString &segno)
{
    const QString s = QStringLiteral("S");
    if (daPrimaNota)
        return UgualeTesto(notaVar, s);
    const QString k = goUtil.EVuoto(causale.trimmed()) ? QStringLiteral("T") : notaVar;
    return UgualeTesto(k, s) || (UgualeTesto(k, QStringLiteral("T")) && segno == QLatin1String("-"));
}

QString TracciabilitaPagamento(const QString &pagamento, const QString &tipoPagamento)
{
    return UgualeTesto(pagamento, QStringLiteral("T")) ? tipoPagamento : pagamento;
}

QString TipoDocumentoCausale(const QString &causale, const QString &tipoDocNoFat)
{
    if (!goUtil.EVuoto(causale)
        && tipoDocNoFat.contains(u',' + causale + u',', Qt::CaseInsensitive))
        return QStringLiteral("D");
    return QStringLiteral("F");
}

bool IvaImponibile(const QVariant &tipoIva)
{
    if (tipoIva.isNull())
        return false;
    const QString t = tipoIva.toString();
    return t == QLatin1String("0") || t == QLatin1String("1");
}

Importo ImportoIvato(Importo importo, const Decimale &aliquota)
{
    return Importo::da(CalcIvato(Decimale(importo), aliquota, 2, QStringLiteral("A")));
}
