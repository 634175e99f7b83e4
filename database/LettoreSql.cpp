/*
 * Each LettoreSql call passes straight to the Fonte it owns, which supplies rows, values and
 * column details. The calls that take a column index check it against Colonne() before reaching
 * the Fonte, so an index out of range gives an empty string or an invalid value. The free helpers
 * decide which bound values count as Null, rewrite an invalid date and time before binding, and
 * turn a date and time into text. FonteQt is the Fonte over a QSqlQuery that Qt's driver runs, and
 * DaQuery wraps one in a reader.
 */
#include "LettoreSql.h"

#include "FonteLettore.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QTime>

LettoreSql::LettoreSql(std::unique_ptr<Fonte> fonte) : m_fonte(std::move(fonte)) {}
LettoreSql::LettoreSql(LettoreSql &&) noexcept = default;
LettoreSql &LettoreSql::operator=(LettoreSql &&) noexcept = default;
LettoreSql::~LettoreSql() = default;

bool LettoreSql::Successiva()
{
    return m_fonte->successiva();
}

QSqlError LettoreSql::Errore() const
{
    return m_fonte->errore();
}

int LettoreSql::Colonne() const
{
    return m_fonte->colonne();
}

QString LettoreSql::NomeColonna(int colonna) const
{
    // A negative index, or one at or past Colonne(), never reaches the Fonte; TabellaColonna and
    // Valore check the same way.
    return colonna >= 0 && colonna < Colonne() ? m_fonte->nome(colonna) : QString();
}

QString LettoreSql::TabellaColonna(int colonna) const
{
    return colonna >= 0 && colonna < Colonne() ? m_fonte->tabella(colonna) : QString();
}

QSqlRecord LettoreSql::Record() const
{
    return m_fonte->record();
}

QVariant LettoreSql::Valore(int colonna) const
{
    return colonna >= 0 && colonna < Colonne() ? m_fonte->valore(colonna) : QVariant();
}

void LettoreSql::CopiaRiga(CelleLette &celle) const
{
    m_fonte->copia(celle);
}

const void *LettoreSql::Istruzione() const
{
    return m_fonte->istruzione();
}

// A bound value that counts as Null, as for Qt's drivers.
bool ValoreNulloSql(const QVariant &v)
{
    // Only an empty or null variant passes this test; the switch then looks at the value inside.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate *>(v.constData())->isNull();
    // A default QTime is invalid, so a time with no fields set counts as Null.
    case QMetaType::QTime: return !static_cast<const QTime *>(v.constData())->isValid();
    // A time the local zone skips leaves the instant invalid, not its day.
    case QMetaType::QDateTime: return !static_cast<const QDateTime *>(v.constData())->date().isValid();
    default: return false;
    }
}

QVariant ValoreDaLegare(const QVariant &v)
{
    if (v.typeId() != QMetaType::QDateTime)
        return v;
    const QDateTime &istante = *static_cast<const QDateTime *>(v.constData());
    // A valid instant, or one with no valid date, is bound as it is; an invalid instant on a valid
    // day keeps its date and time, now read as UTC.
    return istante.isValid() || !istante.date().isValid()
               ? v
               : QVariant(QDateTime(istante.date(), istante.time(), Qt::UTC));
}

QString TestoIstante(const QDateTime &istante)
{
    if (istante.isValid())
        return istante.toString(Qt::ISODateWithMs);
    // An invalid instant has no offset to write, so its date and time are joined by hand in the
    // same layout.
    return istante.date().toString(Qt::ISODate) + u'T' + istante.time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

// ---- Qt's driver -------------------------------------------------------------

namespace {

class FonteQt : public LettoreSql::Fonte
{
public:
    // The record is read once here; colonne, nome and tabella all read this copy.
    explicit FonteQt(QSqlQuery query) : m_query(std::move(query)), m_record(m_query.record()) {}
    bool successiva() override { return m_query.next(); }
    QSqlError errore() const override { return m_query.lastError(); }
    int colonne() const override { return m_record.count(); }
    QString nome(int i) const override { return m_record.fieldName(i); }
    QString tabella(int i) const override
    {
        // The ODBC driver of Qt 6.4 leaves bytes after the name's NUL.
        QString t = m_record.field(i).tableName();
        // A name such as "conti", NUL, "xy" becomes "conti".
        if (const qsizetype nul = t.indexOf(QChar(0)); nul >= 0)
            t.truncate(nul);
        return t;
    }
    QSqlRecord record() const override { return m_record; }
    QVariant valore(int i) const override { return m_query.value(i); }
    const void *istruzione() const override { return m_query.result(); }

private:
    QSqlQuery m_query;
    QSqlRecord m_record;
};

} // namespace

LettoreSql LettoreSql::DaQuery(QSqlQuery query)
{
    return LettoreSql(std::make_unique<FonteQt>(std::move(query)));
}
