#include "GuastiDb.h"

#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "SupportoPg.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

void GuastiDb::Rifiuta(GestoreDb &db, const QString &conn, const QString &nome, const QString &tabella,
                       const QString &evento, const QString &quando, const QString &azione)
{
    if (db.dialetto(conn) == Dialetto::PostgreSQL) {
        db.Esegui(conn, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN"
                                       " RAISE EXCEPTION 'rifiutato da %1'; END $$ LANGUAGE plpgsql")
                            .arg(nome));
        db.Esegui(conn, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW WHEN (%4)"
                                       " EXECUTE FUNCTION %1()")
                            .arg(nome, evento, tabella, quando));
    } else {
        db.Esegui(conn, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW WHEN %4"
                                       " BEGIN SELECT RAISE(%5, 'rifiutato da %1'); END")
                            .arg(nome, evento, tabella, quando, azione));
    }
}

void GuastiDb::TogliRifiuto(GestoreDb &db, const QString &conn, const QString &nome, const QString &tabella)
{
    if (db.dialetto(conn) == Dialetto::PostgreSQL) {
        db.Esegui(conn, QStringLiteral("DROP TRIGGER %1 ON %2").arg(nome, tabella));
        db.Esegui(conn, QStringLiteral("DROP FUNCTION %1()").arg(nome));
    } else {
        db.Esegui(conn, QStringLiteral("DROP TRIGGER %1").arg(nome));
    }
}

long GuastiDb::ProcessoServer(GestoreDb &db, const QString &conn)
{
    GestoreRecordset rs;
    const QString h = rs.Apri(db, conn, {}, QStringLiteral("SELECT pg_backend_pid() AS pid"));
    const long pid = long(rs.LeggiIntero(h, QStringLiteral("pid")));
    rs.Chiudi(h);
    return pid;
}

bool GuastiDb::TerminaProcesso(long pid, QString *errore)
{
    const QString nome = QStringLiteral("guasti_pg_%1").arg(pid);
    bool fatto = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
        db.setDatabaseName(SupportoPg::connectBase() + QStringLiteral(";UID=") + SupportoPg::utente()
                           + QStringLiteral(";PWD=") + SupportoPg::password());
        if (db.open()) {
            QSqlQuery q(db);
            // The second argument waits (in milliseconds) for the process to end.
            fatto = q.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid)) && q.next()
                    && q.value(0).toBool();
            if (!fatto && errore)
                *errore = q.lastError().text();
            q.finish();
            db.close();
        } else if (errore) {
            *errore = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return fatto;
}

bool GuastiDb::TerminaProcessiDelloSchema(GestoreDb &db, const QString &conn)
{
    QList<long> processi{ProcessoServer(db, conn)};
    GestoreRecordset rs;
    const QString h = rs.Apri(db, conn, {},
                              QStringLiteral("SELECT DISTINCT l.pid AS pid FROM pg_locks l"
                                             " JOIN pg_class c ON c.oid = l.relation"
                                             " JOIN pg_namespace n ON n.oid = c.relnamespace"
                                             " WHERE n.nspname = current_schema() AND l.pid <> pg_backend_pid()"));
    for (; !rs.FineDati(h); rs.MuoviSucc(h))
        processi << long(rs.LeggiIntero(h, QStringLiteral("pid")));
    rs.Chiudi(h);
    bool tutti = processi.size() > 1;
    for (const long pid : processi)
        tutti = TerminaProcesso(pid) && tutti;
    return tutti;
}
