#include "FinestraProva.h"

#include "ComandiMenu.h"
#include "Globali.h"
#include "ProtocolloForm.h"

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
    if (falliscaCaricamento) {
        ErroreAlMenu(QStringLiteral("caricamento non riuscito"), QStringLiteral("5"));
        gbChiusuraInCorso = true;
        return;
    }
    m_loadOk = 1;
    if (osKeySec == QLatin1String("modale")) {
        QTimer::singleShot(0, this, [] {
            QDialog d;
            d.setObjectName(QStringLiteral("dlgModale"));
            s_modale = &d;
            d.exec();
        });
    } else if (osKeySec == QLatin1String("cede")) {
        QTimer::singleShot(0, this, [] {
            s_cede = true;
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
}

void FinestraProva::SmettiDiCedere()
{
    s_cede = false;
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
