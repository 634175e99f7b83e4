#include "FinestraProva.h"

#include "ComandiMenu.h"
#include "ErroreVb.h"
#include "Globali.h"
#include "ProtocolloForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

QPointer<QDialog> s_modale;
bool s_cede = false;

} // namespace

FinestraProva::FinestraProva(const QString &nome)
{
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Finestra di prova"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(200, 100);
}

void FinestraProva::Form_Load()
{
    ++caricamenti;
    if (erroreInCaricamento)
        throw ErroreVb(13, QStringLiteral("Tipo non corrispondente"));
    if (falliscaCaricamento || osKeySec == QLatin1String("fallisci")) {
        ErroreAlMenu(QStringLiteral("caricamento non riuscito"), QStringLiteral("5"));
        gbChiusuraInCorso = true;
        return;
    }
    m_loadOk = 1;
    // The commands a test menu host sends to end the dialog or the yield,
    // or to close the window.
    if (goMenuClient)
        connect(goMenuClient, &MenuClient::EseguiComando, this,
                [this](const QString &, const QString &, const QString &comando, const QVariant &parametro, QVariant *) {
                    if (comando == QLatin1String("chiudimodale"))
                        ChiudiModale();
                    else if (comando == QLatin1String("premi"))
                        Premi(parametro.toString());
                    else if (comando == QLatin1String("smetti"))
                        SmettiDiCedere();
                    else if (comando == QLatin1String("chiudifinestra"))
                        QTimer::singleShot(0, this, &QWidget::close);
                });
    // The menu host learns (a menu variable) when the dialog or the yield runs.
    if (osKeySec == QLatin1String("modale")) {
        QTimer::singleShot(0, this, [] {
            QDialog d;
            d.setObjectName(QStringLiteral("dlgModale"));
            s_modale = &d;
            QTimer::singleShot(0, &d, [] { Menu().ScriviVar(QStringLiteral("modale"), QStringLiteral("aperta")); });
            d.exec();
        });
    } else if (osKeySec == QLatin1String("cede")) {
        QTimer::singleShot(0, this, [] {
            s_cede = true;
            Menu().ScriviVar(QStringLiteral("cede"), QStringLiteral("in corso"));
            while (s_cede)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
    }
}

void FinestraProva::PassaA()
{
    Menu().AggiungiPassaA(windowTitle(), objectName(), osKeySec);
}

void FinestraProva::ChiudiModale()
{
    if (s_modale)
        s_modale->reject();
    else if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        d->reject();
}

void FinestraProva::Premi(const QString &finestraPulsante)
{
    const QString finestra = finestraPulsante.section(u'.', 0, 0);
    const QString pulsante = finestraPulsante.section(u'.', 1);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == finestra)
            if (auto *b = w->findChild<QAbstractButton *>(pulsante))
                b->click();
}

void FinestraProva::SmettiDiCedere()
{
    s_cede = false;
}

void FinestraProva::setVisible(bool visibile)
{
    QWidget::setVisible(visibile && !nonMostrabile);
}

void FinestraProva::closeEvent(QCloseEvent *evento)
{
    if (rifiutaChiusura) {
        evento->ignore();
        return;
    }
    ++chiusure;
    evento->accept();
    if (m_loadOk == 1)
        ChiusuraForm(this, true);
}
