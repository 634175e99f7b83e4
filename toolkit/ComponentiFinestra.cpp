/*
 * Finds a window's named components and toolbar buttons, and presses its buttons, raising the
 * suite's numbered errors when something is missing. Componente tries the value Protocollo::Leggi
 * gives for the name before looking among the window's children, and ComponenteDi then checks the
 * kind asked for.
 */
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

namespace {

// The component of that name, of that kind: error 13 when it is another.
template <typename T>
T &ComponenteDi(const QWidget *finestra, const char *nome)
{
    // Componente throws first, so a missing component reports 91 before a wrong kind could report
    // 13.
    auto *c = qobject_cast<T *>(&Componente(finestra, nome));
    if (!c)
        throw ErroreVb(ErroreVb::TipoNonCorrispondente,
                       QStringLiteral("Tipo non corrispondente (%1)").arg(QLatin1String(nome)));
    return *c;
}

} // namespace

ComponenteRecord &ComponenteComPag(const QWidget *finestra)
{
    return ComponenteDi<ComponenteRecord>(finestra, "ogComPag");
}

ComponenteRighe &ComponenteLinPag(const QWidget *finestra)
{
    return ComponenteDi<ComponenteRighe>(finestra, "ogLinPag");
}

QAction &PulsanteToolbar(const QWidget *finestra, const QString &toolbar, const QString &chiave)
{
    const QToolBar *barra = finestra ? finestra->findChild<QToolBar *>(toolbar) : nullptr;
    if (!barra)
        throw ErroreVb::MembroMancante(toolbar);
    // The first action whose object name matches is returned.
    for (QAction *a : barra->actions())
        if (UgualeTesto(a->objectName(), chiave))
            return *a;
    throw ErroreVb(35601, QStringLiteral("Elemento non trovato (%1)").arg(chiave));
}

void PremiPulsante(QWidget *finestra, const QString &chiave)
{
    // A false return from Protocollo::Chiama is taken as the window having no ButtonComando.
    if (!Protocollo::Chiama(finestra, "ButtonComando", chiave))
        throw ErroreVb::MembroMancante(QStringLiteral("ButtonComando"));
}
