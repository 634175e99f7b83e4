// The catalogue of a connection's database: its tables, their columns, keys
// and column kinds.
#include "GestoreDb.h"

#include "Testo.h"
#include "UtilGen.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QSqlRecord>

long DatabaseDao::RecordsAffected() const
{
    return m_db.RecordsAffected(m_conn);
}

// On PostgreSQL the driver's catalogue calls see every schema; the
// program's tables are those of the connection's own search path.
namespace {

QStringList righeCatalogo(GestoreDb &db, const QString &conn, const QString &sql, const QString &tabella)
{
    QSqlQuery q(db.database(conn));
    q.setForwardOnly(true);
    q.prepare(sql);
    if (!tabella.isNull())
        q.addBindValue(tabella.toLower());
    if (!q.exec())
        throw GestoreDb::erroreDa(q.lastError());
    QStringList nomi;
    while (q.next())
        nomi << q.value(0).toString();
    return nomi;
}

} // namespace

bool DatabaseDao::EsisteTabella(const QString &tabella) const
{
    QStringList tabelle;
    if (m_db.dialetto(m_conn) == Dialetto::PostgreSQL)
        tabelle = righeCatalogo(m_db, m_conn,
                                QStringLiteral("SELECT table_name FROM information_schema.tables "
                                               "WHERE table_schema = current_schema()"),
                                QString());
    else
        tabelle = m_db.database(m_conn).tables(QSql::Tables);
    for (const QString &t : tabelle)
        if (UgualeTesto(t, tabella))
            return true;
    return false;
}

QStringList DatabaseDao::Campi(const QString &tabella) const
{
    QStringList campi;
    if (m_db.dialetto(m_conn) == Dialetto::PostgreSQL) {
        campi = righeCatalogo(m_db, m_conn,
                              QStringLiteral("SELECT column_name FROM information_schema.columns "
                                             "WHERE table_schema = current_schema() AND lower(table_name) = ? "
                                             "ORDER BY ordinal_position"),
                              tabella);
    } else {
        const QSqlRecord r = m_db.database(m_conn).record(tabella);
        for (int i = 0; i < r.count(); ++i)
            campi << r.fieldName(i);
    }
    if (campi.isEmpty())
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Tabella inesistente: ") + tabella);
    return campi;
}

QStringList DatabaseDao::ChiavePrimaria(const QString &tabella) const
{
    if (m_db.dialetto(m_conn) == Dialetto::PostgreSQL)
        return righeCatalogo(m_db, m_conn,
                             QStringLiteral("SELECT kcu.column_name FROM information_schema.table_constraints tc "
                                            "JOIN information_schema.key_column_usage kcu "
                                            "ON tc.constraint_name = kcu.constraint_name "
                                            "AND tc.table_schema = kcu.table_schema "
                                            "WHERE tc.constraint_type = 'PRIMARY KEY' "
                                            "AND tc.table_schema = current_schema() AND lower(tc.table_name) = ? "
                                            "ORDER BY kcu.ordinal_position"),
                             tabella);
    QSqlDatabase db = m_db.database(m_conn);
    QSqlIndex indice = db.primaryIndex(tabella);
    QStringList nomi;
    for (int i = 0; i < indice.count(); ++i)
        nomi << indice.fieldName(i);
    return nomi;
}

namespace {

TipoColonna tipoDaNome(const QString &dichiarato)
{
    const QString t = dichiarato.toLower();
    if (t.contains(QLatin1String("date")) || t.contains(QLatin1String("time")))
        return TipoColonna::Data;
    if (t.contains(QLatin1String("int")))
        return TipoColonna::Intero;
    for (const char *n : {"numeric", "decimal", "real", "double", "float", "money"})
        if (t.contains(QLatin1String(n)))
            return TipoColonna::Numero;
    return TipoColonna::Testo;
}

// Prepares, on PostgreSQL and SQLite, the query of the table's columns by
// name with one property each: on PostgreSQL the catalogue's `proprietaPg`,
// on SQLite the type as the table was declared with it. False elsewhere.
bool QueryColonne(QSqlQuery &q, Dialetto dialetto, const QString &tabella, const QString &proprietaPg)
{
    q.setForwardOnly(true);
    if (dialetto == Dialetto::PostgreSQL) {
        q.prepare(QStringLiteral("SELECT column_name, %1 FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND lower(table_name) = ?")
                      .arg(proprietaPg));
        q.addBindValue(tabella.toLower());
        return true;
    }
    if (dialetto != Dialetto::SQLite)
        return false;
    if (!UtilGen().NomeSqlValido(tabella))
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Tabella inesistente: ") + tabella);
    q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(tabella));
    return true;
}

} // namespace

QHash<QString, TipoColonna> DatabaseDao::TipiCampi(const QString &tabella) const
{
    QHash<QString, TipoColonna> tipi;
    QSqlQuery q(m_db.database(m_conn));
    if (!QueryColonne(q, m_db.dialetto(m_conn), tabella, QStringLiteral("data_type"))) {
        const QSqlRecord r = m_db.database(m_conn).record(tabella);
        for (int i = 0; i < r.count(); ++i) {
            const QMetaType m = r.field(i).metaType();
            TipoColonna t = TipoColonna::Testo;
            switch (m.id()) {
            case QMetaType::QDate:
            case QMetaType::QDateTime: t = TipoColonna::Data; break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Short: t = TipoColonna::Intero; break;
            case QMetaType::Double: t = TipoColonna::Numero; break;
            default: break;
            }
            tipi.insert(r.fieldName(i).toLower(), t);
        }
        if (tipi.isEmpty())
            throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Tabella inesistente: ") + tabella);
        return tipi;
    }
    if (!q.exec())
        throw GestoreDb::erroreDa(q.lastError());
    while (q.next())
        tipi.insert(q.value(0).toString().toLower(), tipoDaNome(q.value(1).toString()));
    if (tipi.isEmpty())
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Tabella inesistente: ") + tabella);
    return tipi;
}

QHash<QString, int> DatabaseDao::LunghezzeTesti(const QString &tabella) const
{
    QHash<QString, int> lunghezze;
    QSqlQuery q(m_db.database(m_conn));
    if (!QueryColonne(q, m_db.dialetto(m_conn), tabella, QStringLiteral("character_maximum_length"))) {
        const QSqlRecord r = m_db.database(m_conn).record(tabella);
        for (int i = 0; i < r.count(); ++i)
            if (r.field(i).metaType().id() == QMetaType::QString && r.field(i).length() > 0)
                lunghezze.insert(r.fieldName(i).toLower(), r.field(i).length());
        return lunghezze;
    }
    if (!q.exec())
        throw GestoreDb::erroreDa(q.lastError());
    // SQLite gives the declared type: the length of a character type.
    static const QRegularExpression carattere(QStringLiteral("char[^(]*\\(\\s*(\\d+)\\s*\\)"),
                                              QRegularExpression::CaseInsensitiveOption);
    while (q.next()) {
        bool numero = false;
        int n = q.value(1).isNull() ? 0 : q.value(1).toInt(&numero);
        if (!numero)
            if (const auto m = carattere.match(q.value(1).toString()); m.hasMatch())
                n = m.captured(1).toInt();
        if (n > 0)
            lunghezze.insert(q.value(0).toString().toLower(), n);
    }
    return lunghezze;
}
