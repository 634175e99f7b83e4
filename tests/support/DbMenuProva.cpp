#include "DbMenuProva.h"

#include "Globali.h"
#include "ScriptSql.h"
#include "SupportoPg.h"

#include <QDir>

QString ApriDbMenuProva(const QString &file, const QString &cartellaDemo)
{
    if (!SupportoPg::nuovoSqlite(file))
        return {};
    const QString conn = DbPrincipale().ApriConnessione(file);
    const QDir demo(cartellaDemo);
    for (const QString &cartella : {QStringLiteral("schema"), QStringLiteral("dati")}) {
        const QDir d(demo.filePath(cartella));
        for (const QString &f : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            ScriptSql::EseguiFile(DbPrincipale(), conn, d.filePath(f));
    }
    return conn;
}
