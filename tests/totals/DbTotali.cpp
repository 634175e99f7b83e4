#include "DbTotali.h"

#include "GestoreDb.h"
#include "Globali.h"
#include "ScriptSql.h"

#include <QDir>
#include <QFile>

void DbTotali::Prepara(const QString &nomeDb, const QStringList &script, bool base)
{
    if (!nomeDb.startsWith(QLatin1String("ODBC;")) && !QFile::exists(nomeDb)) {
        QFile f(nomeDb); // an empty file is an empty SQLite database
        f.open(QIODevice::WriteOnly);
    }
    gsConnDb = DbPrincipale().ApriConnessione(nomeDb);
    const QDir schemi(QStringLiteral(VITRAL_DIR_SCHEMA));
    for (const QString &f : schemi.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        ScriptSql::EseguiFile(DbPrincipale(), gsConnDb, schemi.filePath(f));
    if (base)
        ScriptSql::EseguiFile(DbPrincipale(), gsConnDb, QStringLiteral(VITRAL_DIR_CASI "/base.sql"));
    for (const QString &s : script)
        ScriptSql::EseguiFile(DbPrincipale(), gsConnDb, s);
}

void DbTotali::Esegui(const QString &sql)
{
    ScriptSql::Esegui(DbPrincipale(), gsConnDb, sql);
}
