/*
 * Helpers of the list window's tests, all working on the firm's connection in gsConnDb and
 * goDbDitta. PreparaDitta builds the firm and fills it from lista.sql, ApriDitta only reopens it,
 * and both start the help component last. RipristinaDocumenti empties the document tables and
 * reloads the same script. The other helpers open the list window, set its filters, read back its
 * row keys and close the print window and the list.
 */
#include "SupportoLista.h"

#include "DatiLista.h"
#include "FrmComlinStampa.h"
#include "Comlin.h"
#include "AperturaDb.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "NordaAiuto.h"
#include "NordaUtilPrg.h"
#include "SchemaStore.h"
#include "ScriptSql.h"
#include "SceltaCodice.h"
#include "frmTsGesTestLis.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

namespace {

// The tables RipristinaDocumenti empties, in this order, before lista.sql fills them again.
const char *const kTabelle[] = {"VitralDett", "VitralTest", "FatDett", "MovPnDett", "Articoli", "PianoConti"};

// The firm's connection and the help component reading it.
void ApriConnessioneDitta(const QString &nomeDb)
{
    gsConnDb = DbPrincipale().ApriConnessione(nomeDb);
    // Both globals name the same connection.
    goDbDitta = gsConnDb;
}

void AvviaAiuti()
{
    QWidget *principale = nullptr;
    DatiComuni *dati = nullptr;
    NordaUtilPrg().ogNordaAiuti->Inizializza(principale, nullptr, dati, &DbPrincipale(), gsConnDb, {}, glColoreNormale,
                                             glColoreErrore, QStringLiteral("p-ts"), gsFormatData);
}

} // namespace

void SupportoLista::PreparaDitta(const QString &nomeDb)
{
    ApriConnessioneDitta(nomeDb);
    const QDir demo(QStringLiteral(VITRAL_DEMO));
    // The demo's scripts run in name order, before the store's tables and lista.sql, which relies
    // on them.
    for (const QString &f : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        ScriptSql::EseguiFile(DbPrincipale(), gsConnDb, demo.filePath(f));
    SchemaStore::CreaTabelle(DbPrincipale(), gsConnDb);
    ScriptSql::EseguiFile(DbPrincipale(), gsConnDb, QStringLiteral(VITRAL_LISTA_SQL));
    AvviaAiuti();
}

void SupportoLista::ApriDitta(const QString &nomeDb)
{
    // The firm must already exist; nothing is created here.
    ApriConnessioneDitta(nomeDb);
    AvviaAiuti();
}

void SupportoLista::RipristinaDocumenti()
{
    for (const char *t : kTabelle)
        DbPrincipale().Esegui(gsConnDb, QStringLiteral("DELETE FROM ") + QLatin1String(t));
    ScriptSql::EseguiFile(DbPrincipale(), gsConnDb, QStringLiteral(VITRAL_LISTA_SQL));
}

QPointer<frmTsGesTestLis> SupportoLista::ApriLista()
{
    auto *lista = new frmTsGesTestLis;
    lista->Form_Load();
    lista->show();
    lista->activateWindow();
    // Only a warning: the test goes on with a window that did not activate.
    if (!QTest::qWaitForWindowActive(lista))
        qWarning("La finestra della lista non si è attivata");
    return lista;
}

QLineEdit *SupportoLista::txt(QWidget *finestra, int indice)
{
    // Null when the window has no text box with that number.
    return finestra->findChild<QLineEdit *>(QStringLiteral("txt_%1").arg(indice));
}

void SupportoLista::ImpostaFiltri(frmTsGesTestLis &lista, const QVariantMap &filtri)
{
    for (auto it = filtri.cbegin(); it != filtri.cend(); ++it) {
        const QString valore = it.value().toString();
        if (it.key().startsWith(QLatin1String("txt_"))) {
            lista.findChild<QLineEdit *>(it.key())->setText(valore);
        } else if (it.key().startsWith(QLatin1String("Check_"))) {
            // SceltaCodice::StatoSpunta turns the "S"/"N"/"" value into the box's state.
            lista.findChild<QCheckBox *>(it.key())->setCheckState(SceltaCodice::StatoSpunta(valore));
        } else {
            auto *cob = lista.findChild<QComboBox *>(it.key());
            goUtil.SelezionaCodice(cob, valore);
        }
    }
}

QStringList SupportoLista::Chiavi(frmTsGesTestLis &lista)
{
    const DatiLista &dati = *lista.ogComlin->ogRecordset();
    const int anno = dati.IndiceCampo(QStringLiteral("Anno"));
    const int numRif = dati.IndiceCampo(QStringLiteral("NumRif"));
    QStringList chiavi;
    for (int r = 0; r < dati.RecordCount(); ++r)
        chiavi << dati.Valore(r, anno).toString() + u'/' + dati.Valore(r, numRif).toString();
    return chiavi;
}

void SupportoLista::ChiudiStampaELista(frmTsGesTestLis *lista)
{
    FrmComlinStampa *f = FrmComlinStampaIstanza();
    f->show();
    f->close();
    if (lista)
        lista->close();
    // Closed windows that delete themselves are destroyed now, not at some later turn of the event
    // loop, so the next test starts without them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
