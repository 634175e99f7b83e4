/*
 * Default behaviour of the component interfaces: settings stored under lower-cased names so
 * lookups ignore case, Alt letters matched against the toolbar's tooltips, and record data and
 * line counters returned as the component last set them.
 */
#include "ComponentiForm.h"

#include "Testo.h"

#include <QAction>
#include <QRegularExpression>
#include <QToolBar>

QVariant ComponenteForm::ovLeggiPar(const QString &nome) const
{
    return m_parametri.value(nome.toLower());
}

void ComponenteForm::setOvLeggiPar(const QString &nome, const QVariant &valore)
{
    m_parametri.insert(nome.toLower(), valore);
}

QString ComponenteForm::TastoPremuto(int &tasto)
{
    // No toolbar, or a code outside 65 to 90, answers "" without looking at any button.
    if (!ogToolbar || tasto < 'A' || tasto > 'Z')
        return {};
    static const QRegularExpression lettera(QStringLiteral("\\((\\w)\\)"));
    const QString cercata = QString(QChar(tasto));
    // Buttons are tried in toolbar order, so when two tooltips carry the same letter the first
    // wins.
    for (QAction *a : ogToolbar->actions()) {
        const auto m = lettera.match(a->toolTip());
        if (m.hasMatch() && UgualeTesto(m.captured(1), cercata))
            return a->objectName();
    }
    return {};
}

QString ComponenteRecord::VarDati(int) const
{
    return m_dati;
}

void ComponenteRighe::RecCorrSuTot(QString &corrente, QString &totale) const
{
    corrente = QString::number(m_corrente);
    totale = QString::number(m_totale);
}
