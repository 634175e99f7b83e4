#include "UtilForm.h"

#include "Controlli.h"
#include "ErroreVb.h"
#include "Forms.h"
#include "Globali.h"
#include "MsgCom.h"
#include "ProtocolloForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QWidget>

#include <optional>

int ConfrontaValori(const Decimale &primo, const Decimale &secondo, int potenza)
{
    const Decimale a = goUtil.Arrotonda(primo, QStringLiteral("A"), 1, potenza);
    const Decimale b = goUtil.Arrotonda(secondo, QStringLiteral("A"), 1, potenza);
    return a < b ? -1 : (a == b ? 0 : 1);
}

int ConfrontaValori(const QVariant &primo, const QVariant &secondo, int potenza)
{
    if (secondo.isNull() || !secondo.isValid())
        return primo.toString().isEmpty() ? 0 : 1;
    return ConfrontaValori(goUtil.Valore(primo), goUtil.Valore(secondo), potenza);
}

void GestisciEvento(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const ErroreVb &e) {
        MsgErrfrm(e);
    }
}

int BoolDaFlag(int flag)
{
    return flag == -1 ? -1 : 0;
}

QString TestoContatore(long n)
{
    return goUtil.FormattaNumero(Decimale(qlonglong(n)), 0, true);
}

void SelezionaTesto()
{
    QWidget *controllo = ControlloAttivo(FinestraAttiva());
    if (auto *c = qobject_cast<QComboBox *>(controllo); c && c->lineEdit())
        controllo = c->lineEdit();
    CasellaTesto casella(controllo);
    if (casella.valida())
        casella.seleziona(0, int(casella.testo().size()));
}

namespace {

// The pointer Clessidra noted: none (the default pointer, also before any
// call) when the program showed no pointer of its own.
std::optional<Qt::CursorShape> s_puntatoreNotato;

std::optional<Qt::CursorShape> PuntatoreSchermo()
{
    if (const QCursor *c = QGuiApplication::overrideCursor())
        return c->shape();
    return std::nullopt;
}

void ImpostaPuntatore(const std::optional<Qt::CursorShape> &forma)
{
    if (!forma) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(QCursor(*forma));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(*forma));
    }
}

} // namespace

void Clessidra(bool accesa)
{
    if (accesa) {
        const std::optional<Qt::CursorShape> attuale = PuntatoreSchermo();
        if (attuale == Qt::WaitCursor)
            return;
        s_puntatoreNotato = attuale;
        ImpostaPuntatore(Qt::WaitCursor);
    } else {
        ImpostaPuntatore(s_puntatoreNotato);
    }
}

void NascondiForms()
{
    const QList<QWidget *> finestre = Forms::Elenco();
    for (qsizetype i = finestre.size() - 1; i >= 0; --i) {
        QWidget *f = finestre.at(i);
        const auto noHelp = Protocollo::Leggi(f, "oiNoHelp");
        if (!noHelp || noHelp->toInt() <= 0 || !f->isVisible())
            continue;
        Protocollo::Scrivi(f, "oiNoHelp", 2);
        f->hide();
    }
}

void AzzeraOpzioni(const QList<QAbstractButton *> &opzioni)
{
    for (QAbstractButton *b : opzioni) {
        const bool esclusivo = b->autoExclusive();
        QButtonGroup *gruppo = b->group();
        const bool gruppoEsclusivo = gruppo && gruppo->exclusive();
        b->setAutoExclusive(false);
        if (gruppoEsclusivo)
            gruppo->setExclusive(false);
        b->setChecked(false);
        if (gruppoEsclusivo)
            gruppo->setExclusive(true);
        b->setAutoExclusive(esclusivo);
    }
}

void AzzeraOpzioni(QAbstractButton *opzione)
{
    if (!opzione)
        return;
    // The buttons of its group: its button group, else its exclusive siblings.
    QList<QAbstractButton *> gruppo;
    if (opzione->group()) {
        gruppo = opzione->group()->buttons();
    } else if (opzione->autoExclusive() && opzione->parentWidget()) {
        for (QAbstractButton *b : opzione->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            if (b->autoExclusive())
                gruppo << b;
    } else {
        gruppo << opzione;
    }
    AzzeraOpzioni(gruppo);
}

void SimulaTasto(QWidget *finestra, int indice, int tasto, int appoggio)
{
    const QString nome = appoggio != 0 ? QStringLiteral("txtAppo") : QStringLiteral("txt");
    QWidget *campo = ElementoArray(finestra, nome, indice);
    if (!campo)
        throw ErroreVb(340, QStringLiteral("L'elemento %1(%2) della matrice di controlli non esiste").arg(nome).arg(indice));
    campo->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    const QByteArray operazione = (nome + QStringLiteral("_KeyUp")).toLatin1();
    if (!QMetaObject::invokeMethod(finestra, operazione.constData(), Qt::DirectConnection, Q_ARG(int, indice),
                                   Q_ARG(int, tasto), Q_ARG(int, 0)))
        throw ErroreVb::MembroMancante(QString::fromLatin1(operazione));
}
