// The catalogue of a connection's database: its tables, their columns, keys
// and column kinds.
#include "GestoreDb.h"

#include "Testo.h"
#include "UtilGen.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

// Rows touched by the last action statement on this connection, as GestoreDb kept them after its
// last execution there.
long DatabaseDao::RecordsAffected() const
{
    return m_db.RecordsAffected(m_conn);
}

// On PostgreSQL the driver's catalogue calls see every schema; the
// program's tables are those of the connection's own search path, a table
// being the one of the first schema in the path that has it, as a
// statement's name finds it.
namespace {

// The schema of that table, whose name in lower case is the "?".
const QLatin1String kSchemaDellaTabella(
    "(SELECT p.s::text FROM unnest(current_schemas(false)) WITH ORDINALITY AS p(s, i)"
    " WHERE EXISTS (SELECT 1 FROM information_schema.tables t"
    " WHERE t.table_schema::text = p.s::text AND lower(t.table_name) = ?) ORDER BY p.i LIMIT 1)");

// Each "?" of `sql` takes the table's name in lower case.
QStringList righeCatalogo(GestoreDb &db, const QString &conn, const QString &sql, const QString &tabella)
{
    // Forward-only, since the rows are read once in order. The first column of each row becomes
    // one string of the result.
    QSqlQuery q(db.database(conn));
    q.setForwardOnly(true);
    q.prepare(sql);
    // The lower-case name is bound once for every "?" in the text. Campi's statement, for example,
    // holds two: one inside kSchemaDellaTabella and one after it. A null name, as EsisteTabella
    // passes, binds nothing.
    if (!tabella.isNull())
        for (qsizetype i = sql.count(u'?'); i > 0; --i)
            q.addBindValue(tabella.toLower());
    // A refused statement surfaces as the database's error put in words, not as an empty list.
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
    // On PostgreSQL only tables of schemas on the search path count; other drivers give their own
    // table list.
    if (m_db.dialetto(m_conn) == Dialetto::PostgreSQL)
        tabelle = righeCatalogo(m_db, m_conn,
                                QStringLiteral("SELECT table_name FROM information_schema.tables "
                                               "WHERE table_schema::text = ANY (current_schemas(false)::text[])"),
                                QString());
    else
        tabelle = m_db.database(m_conn).tables(QSql::Tables);
    // An empty list, or a name matching none of it, gives false.
    for (const QString &t : tabelle)
        if (UgualeTesto(t, tabella))
            return true;
    return false;
}

QStringList DatabaseDao::Campi(const QString &tabella) const
{
    QStringList campi;
    // On PostgreSQL the columns come in declared order, from the one schema that the name resolves
    // to first.
    if (m_db.dialetto(m_conn) == Dialetto::PostgreSQL) {
        campi = righeCatalogo(m_db, m_conn,
                              QStringLiteral("SELECT column_name FROM information_schema.columns "
                                             "WHERE table_schema::text = ")
                                  + kSchemaDellaTabella
                                  + QStringLiteral(" AND lower(table_name) = ? ORDER BY ordinal_position"),
                              tabella);
    } else {
        const QSqlRecord r = m_db.database(m_conn).record(tabella);
        for (int i = 0; i < r.count(); ++i)
            campi << r.fieldName(i);
    }
    // A missing table and a table the driver reports with no columns both end here, so callers
    // never get an empty list.
    if (campi.isEmpty())
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Tabella inesistente: ") + tabella);
    return campi;
}

// Unlike Campi, a table without a primary key, or a missing one, gives an empty list rather than
// an error.
QStringList DatabaseDao::ChiavePrimaria(const QString &tabella) const
{
    if (m_db.dialetto(m_conn) == Dialetto::PostgreSQL)
        return righeCatalogo(m_db, m_conn,
                             QStringLiteral("SELECT kcu.column_name FROM information_schema.table_constraints tc "
                                            "JOIN information_schema.key_column_usage kcu "
                                            "ON tc.constraint_name = kcu.constraint_name "
                                            "AND tc.table_schema = kcu.table_schema "
                                            "WHERE tc.constraint_type = 'PRIMARY KEY' "
                                            "AND tc.table_schema::text = ")
                                 + kSchemaDellaTabella
                                 + QStringLiteral(" AND lower(tc.table_name) = ? ORDER BY kcu.ordinal_position"),
                             tabella);
    QSqlDatabase db = m_db.database(m_conn);
    QSqlIndex indice = db.primaryIndex(tabella);
    QStringList nomi;
    for (int i = 0; i < indice.count(); ++i)
        nomi << indice.fieldName(i);
    return nomi;
}

namespace {

// The order of the tests decides overlapping names. "timestamp" is caught as a date before
// anything else. "bigint" becomes Intero before the numeric words are tried. "double precision"
// becomes Numero. Anything unmatched, such as "character varying", falls to Testo.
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

// The length SQLite keeps in a character type's declaration.
int lunghezzaDichiarata(const QString &dichiarato)
{
    // "char", then anything but "(", then a parenthesised number. "VARCHAR(40)" gives 40,
    // "character varying ( 20 )" gives 20, and "TEXT" has no match, so 0.
    static const QRegularExpression carattere(QStringLiteral("char[^(]*\\(\\s*(\\d+)\\s*\\)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = carattere.match(dichiarato);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A column as another driver's record tells it.
DatabaseDao::Colonna colonnaDaCampo(const QSqlField &campo)
{
    DatabaseDao::Colonna c;
    // Only the listed kinds change the default Colonna. Text fields also take the driver's length,
    // with a negative (unknown) length clamped to 0.
    switch (campo.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: c.tipo = TipoColonna::Data; break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: c.tipo = TipoColonna::Intero; break;
    case QMetaType::Double: c.tipo = TipoColonna::Numero; break;
    case QMetaType::QString: c.lunghezza = std::max(campo.length(), 0); break;
    default: break;
    }
    return c;
}

} // namespace

QHash<QString, DatabaseDao::Colonna> DatabaseDao::Colonne(const QString &tabella) const
{
    QHash<QString, Colonna> colonne;
    const Dialetto dialetto = m_db.dialetto(m_conn);
    QSqlQuery q(m_db.database(m_conn));
    q.setForwardOnly(true);
    if (dialetto == Dialetto::PostgreSQL) {
        q.prepare(QStringLiteral("SELECT column_name, data_type, character_maximum_length FROM information_schema.columns "
                                 "WHERE table_schema::text = ")
                  + kSchemaDellaTabella + QStringLiteral(" AND lower(table_name) = ?"));
        // Two binds for the two "?": the one inside kSchemaDellaTabella and the one on table_name.
        q.addBindValue(tabella.toLower());
        q.addBindValue(tabella.toLower());
    } else if (dialetto == Dialetto::SQLite) {
        // SQLite keeps the type as the table was declared with it.
        if (!UtilGen().NomeSqlValido(tabella))
            throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Tabella inesistente: ") + tabella);
        // The name is pasted into the text as a literal, which is why NomeSqlValido must pass
        // first. The third column is NULL so that the length is read from the declared type.
        q.prepare(QStringLiteral("SELECT name, type, NULL FROM pragma_table_info('%1')").arg(tabella));
    } else {
        const QSqlRecord r = m_db.database(m_conn).record(tabella);
        for (int i = 0; i < r.count(); ++i)
            colonne.insert(r.fieldName(i).toLower(), colonnaDaCampo(r.field(i)));
    }
    // PostgreSQL and SQLite share one reading loop; other drivers have already filled the hash
    // from the record.
    if (dialetto == Dialetto::PostgreSQL || dialetto == Dialetto::SQLite) {
        if (!q.exec())
            throw GestoreDb::erroreDa(q.lastError());
        while (q.next()) {
            const QString dichiarato = q.value(1).toString();
            // PostgreSQL leaves character_maximum_length NULL for non-character types. Its
            // data_type then carries no parentheses, so the length becomes 0.
            const int lunghezza = q.value(2).isNull() ? lunghezzaDichiarata(dichiarato) : q.value(2).toInt();
            // Keys are lower case, so a later column whose name differs only in case replaces the
            // earlier one.
            colonne.insert(q.value(0).toString().toLower(), {tipoDaNome(dichiarato), std::max(lunghezza, 0)});
        }
    }
    // As in Campi, no columns at all is treated as a missing table.
    if (colonne.isEmpty())
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Tabella inesistente: ") + tabella);
    return colonne;
}

// Kinds only, keyed by lower-case name. A missing table throws from Colonne before any entry is
// made.
QHash<QString, TipoColonna> DatabaseDao::TipiCampi(const QString &tabella) const
{
    QHash<QString, TipoColonna> tipi;
    const QHash<QString, Colonna> colonne = Colonne(tabella);
    for (auto it = colonne.cbegin(); it != colonne.cend(); ++it)
        tipi.insert(it.key(), it->tipo);
    return tipi;
}
