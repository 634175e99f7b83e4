#include "SupportoPg.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {

QString env(const char *nome, const QString &predefinito)
{
    const QString v = qEnvironmentVariable(nome);
    return v.isEmpty() ? predefinito : v;
}

template <typename F>
bool conAmministratore(F &&f, QString *motivo)
{
    static std::atomic<int> n{0};
    const QString nome = QStringLiteral("supporto_pg_%1").arg(++n);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
        db.setDatabaseName(SupportoPg::connectBase() + QStringLiteral(";UID=") + SupportoPg::utente()
                           + QStringLiteral(";PWD=") + SupportoPg::password());
        if (!db.open()) {
            if (motivo)
                *motivo = db.lastError().text();
        } else {
            ok = f(db, motivo);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

// A statement run as the administrator whose outcome does not matter (a
// clean-up).
void eseguiDaAmministratore(const QString &sql)
{
    conAmministratore(
        [&](QSqlDatabase &db, QString *) {
            QSqlQuery q(db);
            return q.exec(sql);
        },
        nullptr);
}

// Drops what `togli` names, then creates it anew with `crea`, as the
// administrator; false, with the server's reason, when the creation fails.
bool ricreaDaAmministratore(const QString &togli, const QString &crea, QString *motivo)
{
    return conAmministratore(
        [&](QSqlDatabase &db, QString *m) {
            QSqlQuery q(db);
            q.exec(togli);
            if (!q.exec(crea)) {
                if (m)
                    *m = q.lastError().text();
                return false;
            }
            return true;
        },
        motivo);
}

} // namespace

QString SupportoPg::connectBase()
{
    return env("VITRAL_PG_ODBC",
               QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=5432;Database=vitral_test"));
}

QString SupportoPg::utente()
{
    return env("VITRAL_PG_UTENTE", QStringLiteral("vitral"));
}

QString SupportoPg::password()
{
    return env("VITRAL_PG_PASSWORD", QStringLiteral("vitral"));
}

bool SupportoPg::richiesto()
{
    return qEnvironmentVariable("VITRAL_PG_RICHIESTO") == QLatin1String("1");
}

bool SupportoPg::suPostgres()
{
    static const bool pg = qEnvironmentVariable("VITRAL_DB_PROVA") == QLatin1String("pg");
    return pg;
}

QString SupportoPg::nuovoSchema(QString *motivo, QString *nomeSchema)
{
    static std::atomic<int> n{0};
    const QString schema = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
    if (!ricreaDaAmministratore(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema),
                                QStringLiteral("CREATE SCHEMA %1").arg(schema), motivo))
        return {};
    if (nomeSchema)
        *nomeSchema = schema;
    return QStringLiteral("ODBC;") + connectBase() + QStringLiteral(";UID=") + utente() + QStringLiteral(";PWD=")
           + password() + QStringLiteral(";ConnSettings=SET search_path TO ") + schema;
}

void SupportoPg::eliminaSchema(const QString &nomeSchema)
{
    if (!nomeSchema.isEmpty())
        eseguiDaAmministratore(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(nomeSchema));
}

QString SupportoPg::nuovoDatabase(const QString &codifica, QString *motivo, QString *nomeDatabase)
{
    static std::atomic<int> n{0};
    const QString nome = QStringLiteral("d_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
    if (!ricreaDaAmministratore(
            QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nome),
            QStringLiteral("CREATE DATABASE %1 ENCODING '%2' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0")
                .arg(nome, codifica),
            motivo))
        return {};
    *nomeDatabase = nome;
    QString connect = connectBase();
    static const QRegularExpression database(QStringLiteral("Database=[^;]*"), QRegularExpression::CaseInsensitiveOption);
    connect.replace(database, QStringLiteral("Database=") + nome);
    return QStringLiteral("ODBC;") + connect + QStringLiteral(";UID=") + utente() + QStringLiteral(";PWD=") + password();
}

void SupportoPg::eliminaDatabase(const QString &nomeDatabase)
{
    if (!nomeDatabase.isEmpty())
        eseguiDaAmministratore(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nomeDatabase));
}

bool SupportoPg::nuovoSqlite(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}
