#include "ComponentiFinestra.h"

#include "ComponentiForm.h"
#include "ErroreVb.h"
#include "ProtocolloForm.h"
#include "Testo.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

ComponenteForm &Componente(const QWidget *finestra, const char *nome)
{
    QObject *oggetto = nullptr;
    if (const auto v = Protocollo::Leggi(finestra, nome))
        oggetto = v->value<QObject *>();
    if (!oggetto && finestra)
        oggetto = finestra->findChild<QObject *>(QLatin1String(nome), Qt::FindDirectChildrenOnly);
    auto *c = qobject_cast<ComponenteForm *>(oggetto);
    if (!c)
        throw ErroreVb(91, QStringLiteral("Variabile oggetto non impostata (%1)").arg(QLatin1String(nome)));
    return *c;
}

ComponenteRecord &ComponenteComPag(const QWidget *finestra)
{
    auto *c = qobject_cast<ComponenteRecord *>(&Componente(finestra, "ogComPag"));
    if (!c)
        throw ErroreVb(13, QStringLiteral("Tipo non corrispondente (ogComPag)"));
    return *c;
}

ComponenteRighe &ComponenteLinPag(const QWidget *finestra)
{
    auto *c = qobject_cast<ComponenteRighe *>(&Componente(finestra, "ogLinPag"));
    if (!c)
        throw ErroreVb(13, QStringLiteral("Tipo non corrispondente (ogLinPag)"));
    return *c;
}

QAction &PulsanteToolbar(const QWidget *finestra, const QString &toolbar, const QString &chiave)
{
    const QToolBar *barra = finestra ? finestra->findChild<QToolBar *>(toolbar) : nullptr;
    if (!barra)
        throw ErroreVb(438, QStringLiteral("Proprietà o metodo non supportati dall'oggetto (%1)").arg(toolbar));
    for (QAction *a : barra->actions())
        if (UgualeTesto(a->objectName(), chiave))
            return *a;
    throw ErroreVb(35601, QStringLiteral("Elemento non trovato (%1)").arg(chiave));
}

void PremiPulsante(QWidget *finestra, const QString &chiave)
{
    if (!Protocollo::Chiama(finestra, "ButtonComando", chiave))
        throw ErroreVb(438, QStringLiteral("Proprietà o metodo non supportati dall'oggetto (ButtonComando)"));
}
