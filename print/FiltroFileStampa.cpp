#include "FiltroFileStampa.h"

#include <QStringList>

namespace {

const QString kFiltroTesto = QStringLiteral("Compatibile Excel|*.csv;*.txt|Testo|*.txt");

} // namespace

QString FiltroFileStampa(int versioneExcel)
{
    if (versioneExcel < 0)
        return kFiltroTesto;
    return QStringLiteral("Formato Excel|*.") + (versioneExcel >= 12 ? QStringLiteral("xlsx") : QStringLiteral("xls"))
           + u'|' + kFiltroTesto;
}

int FormatoDaFiltro(int versioneExcel, int indice)
{
    // Without Excel the text entries move up by one.
    const int voce = versioneExcel < 0 ? indice + 1 : indice;
    switch (voce) {
    case 1: return 2;
    case 2: return 0;
    case 3: return 1;
    default: return -1;
    }
}

QString FiltroQt(const QString &filtro)
{
    const QStringList parti = filtro.split(u'|');
    QStringList voci;
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2)
        voci.append(parti.at(i) + QStringLiteral(" (") + QString(parti.at(i + 1)).replace(u';', u' ') + u')');
    return voci.join(QStringLiteral(";;"));
}
