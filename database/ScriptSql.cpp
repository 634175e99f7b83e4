/*
 * Splits a script into statements and runs them one by one on the named connection through
 * GestoreDb. EseguiFile also reads the file as UTF-8 and adds the file name and the statement's
 * first 200 characters to any ErroreVb a statement throws, keeping its number.
 */
#include "ScriptSql.h"

#include "ErroreVb.h"
#include "GestoreDb.h"

#include <QFile>

QStringList ScriptSql::Istruzioni(const QString &testo)
{
    QStringList istruzioni;
    QString corrente;
    const QStringList righe = testo.split(u'\n');
    for (QString riga : righe) {
        if (riga.endsWith(u'\r'))
            riga.chop(1);
        // A comment line is dropped whole, even inside a statement; a "--" after code on the same
        // line stays in the text.
        if (riga.trimmed().startsWith(QLatin1String("--")))
            continue;
        corrente += riga + u'\n';
        // Only a ";" ending a line closes a statement: "SELECT 1;" becomes "SELECT 1", while a ";"
        // in mid-line stays inside it. A lone ";" gives an empty statement, which is dropped.
        if (riga.trimmed().endsWith(u';')) {
            QString s = corrente.trimmed();
            s.chop(1);
            if (!s.trimmed().isEmpty())
                istruzioni << s.trimmed();
            corrente.clear();
        }
    }
    // Text after the last ";" still runs as one more statement.
    if (!corrente.trimmed().isEmpty())
        istruzioni << corrente.trimmed();
    return istruzioni;
}

void ScriptSql::Esegui(GestoreDb &db, const QString &connessione, const QString &testo)
{
    for (const QString &s : Istruzioni(testo))
        db.Esegui(connessione, s);
}

void ScriptSql::EseguiFile(GestoreDb &db, const QString &connessione, const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreVb(ErroreVb::FileNonTrovato, QStringLiteral("Impossibile leggere lo script '%1'.").arg(file));
    for (const QString &s : Istruzioni(QString::fromUtf8(f.readAll()))) {
        try {
            db.Esegui(connessione, s);
        } catch (const ErroreVb &e) {
            throw ErroreVb(e.numero(), QStringLiteral("%1 (%2: %3)").arg(e.descrizione(), file, s.left(200)));
        }
    }
}
