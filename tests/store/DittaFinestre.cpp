/*
 * Builds the firm for the store windows' tests: the demo's schema scripts, the store's tables and
 * the test's rows, then the menu database made from the demo's menu folder and the help component
 * initialised on the firm's connection. PreparaDittaFinestre leaves both connection names in
 * globals, which ChiudiDittaFinestre closes. EseguiAltrove uses a GestoreDb of its own, so its
 * statements reach the firm through a second connection.
 */
#include "DittaFinestre.h"

#include "DbMenuProva.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "NordaUtilPrg.h"
#include "SchemaStore.h"
#include "ScriptSql.h"

#include <QDir>

bool PreparaDittaFinestre(const QString &nomeDb, const QString &cartella, const QString &demo, const QString &righe)
{
    GestoreDb &db = DbPrincipale();
    gsConnDb = db.ApriConnessione(nomeDb);
    const QDir schema(QDir(demo).filePath(QStringLiteral("schema")));
    // Name order runs the scripts in a fixed sequence, so a later file can rely on what an earlier
    // one made.
    for (const QString &f : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        ScriptSql::EseguiFile(db, gsConnDb, schema.filePath(f));
    SchemaStore::CreaTabelle(db, gsConnDb);
    ScriptSql::Esegui(db, gsConnDb, righe);
    gsConnDbMenu = ApriDbMenuProva(QDir(cartella).filePath(QStringLiteral("menu.db")),
                                   QDir(demo).filePath(QStringLiteral("menu")));
    QWidget *principale = nullptr;
    DatiComuni *dati = nullptr;
    NordaUtilPrg().ogNordaAiuti->Inizializza(principale, nullptr, dati, &db, gsConnDb, {}, 0x80000005L, 255,
                                             QStringLiteral("p"), gsFormatData);
    return !gsConnDbMenu.isEmpty();
}

void ChiudiDittaFinestre()
{
    DbPrincipale().ChiudiConnessione(gsConnDbMenu);
    DbPrincipale().ChiudiConnessione(gsConnDb);
}

void EseguiAltrove(const QString &nomeDb, const QStringList &istruzioni)
{
    GestoreDb altra;
    const QString conn = altra.ApriConnessione(nomeDb);
    for (const QString &sql : istruzioni)
        altra.Esegui(conn, sql);
    altra.ChiudiConnessione(conn);
}
