/*
 * Reads the rows of a SELECT forward through one interface, LettoreSql, which forwards every call
 * to an owned Fonte of one of three kinds: a QSqlQuery, an SQLite statement, or an ODBC statement
 * handle. SQLite statements come from IstruzioniSqlite, which prepares them or takes idle ones
 * kept per text. Each FonteSqlite gives its statement back when it is destroyed, through a
 * weak_ptr, so a reader that outlives its owner stops stepping. ODBC handles come from FlussoOdbc,
 * whose connection Apri opens through Qt's ODBC driver and which closes when its last handle is
 * freed. Values are converted to the types Qt's drivers give, and LegaSqlite binds parameters the
 * way Qt's SQLite driver does.
 */
#include "LettoreSql.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTime>

#include <sqlite3.h>

#include <cstdio>

#include <sql.h>
#include <sqlext.h>

namespace {

// Idle SELECTs kept per SQLite connection: texts, and statements of one
// text (a text read by nested readers needs more than one).
constexpr std::size_t kMaxTestiLettori = 64;
// When a text already has this many idle statements, restituisci finalizes any further one instead
// of keeping it.
constexpr std::size_t kLettoriPerTesto = 4;

// Rows the server sends at a time to a long read.
constexpr int kRigheBlocco = 2000;
// A value read in one piece; a longer one is read again whole.
constexpr SQLULEN kMassimoLegato = 1024;

} // namespace

// Each reader kind implements these calls, and LettoreSql owns exactly one Fonte. Implementations
// may leave column indexes unchecked, because LettoreSql range-checks them wherever it passes one.
class LettoreSql::Fonte
{
public:
    virtual ~Fonte() = default;
    virtual bool successiva() = 0;
    virtual QSqlError errore() const = 0;
    virtual int colonne() const = 0;
    virtual QString nome(int i) const = 0;
    virtual QString tabella(int i) const = 0;
    virtual QSqlRecord record() const = 0;
    virtual QVariant valore(int i) const = 0;
    virtual const void *istruzione() const = 0;
};

// Private: only DaQuery and the friend classes build a reader, each around a Fonte of its own
// kind.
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
    // An index outside 0..Colonne()-1 gives an empty QString and never reaches the Fonte. For
    // example, column 3 of a two-column result gives an empty string.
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
    // Out-of-range columns give an invalid QVariant, the same value a Fonte gives when it is off a
    // row.
    return colonna >= 0 && colonna < Colonne() ? m_fonte->valore(colonna) : QVariant();
}

const void *LettoreSql::Istruzione() const
{
    return m_fonte->istruzione();
}

// ---- Qt's driver -------------------------------------------------------------

namespace {

class FonteQt : public LettoreSql::Fonte
{
public:
    // The record is taken once, at construction, so the column list is the one the query had when
    // it was handed over.
    explicit FonteQt(QSqlQuery query) : m_query(std::move(query)), m_record(m_query.record()) {}
    bool successiva() override { return m_query.next(); }
    QSqlError errore() const override { return m_query.lastError(); }
    int colonne() const override { return m_record.count(); }
    QString nome(int i) const override { return m_record.fieldName(i); }
    QString tabella(int i) const override
    {
        // The ODBC driver of Qt 6.4 leaves bytes after the name's NUL.
        QString t = m_record.field(i).tableName();
        // Keeps only the text before the first NUL, so "clienti\0xy" becomes "clienti".
        if (const qsizetype nul = t.indexOf(QChar(0)); nul >= 0)
            t.truncate(nul);
        return t;
    }
    QSqlRecord record() const override { return m_record; }
    QVariant valore(int i) const override { return m_query.value(i); }
    // The QSqlResult pointer identifies the statement under the query.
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

// ---- SQLite ------------------------------------------------------------------

namespace {

QString testo16(const void *t)
{
    // Reads a NUL-terminated UTF-16 string. A null pointer, as SQLite gives for a column with no
    // name or no table, gives a null QString.
    return t ? QString(static_cast<const QChar *>(t)) : QString();
}

// The kind of a column by its declared type, as Qt's SQLite driver tells it.
QMetaType::Type tipoDichiarato(const QString &dichiarato)
{
    // Matching is exact after lowercasing, except for the "numeric" prefix. So "NUMERIC(10,2)"
    // gives Double and "INTEGER" gives Int, while "BIGINT" and "VARCHAR(20)" both fall through to
    // QString.
    const QString t = dichiarato.toLower();
    if (t == QLatin1String("integer") || t == QLatin1String("int"))
        return QMetaType::Int;
    if (t == QLatin1String("double") || t == QLatin1String("float") || t == QLatin1String("real")
        || t.startsWith(QLatin1String("numeric")))
        return QMetaType::Double;
    if (t == QLatin1String("blob"))
        return QMetaType::QByteArray;
    if (t == QLatin1String("boolean") || t == QLatin1String("bool"))
        return QMetaType::Bool;
    return QMetaType::QString;
}

} // namespace

// A bound value that counts as Null, as for Qt's drivers.
bool ValoreNulloSql(const QVariant &v)
{
    // An invalid QVariant, or a typed one whose value is null, counts as Null. An empty but
    // non-null QString("") does not. Times and date-times count as Null when they are not valid.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime: return !static_cast<const QTime *>(v.constData())->isValid();
    case QMetaType::QDateTime: return !static_cast<const QDateTime *>(v.constData())->isValid();
    default: return false;
    }
}

std::string_view TestiSqlite::Aggiungi(const QString &testo)
{
    constexpr std::size_t kBlocco = 64 * 1024;
    // Room for the longest UTF-8 a text of this length can give.
    const std::size_t spazio = std::size_t(testo.size()) * 3;
    // Moves on to the next existing block that has room. The unused tail of each block passed over
    // stays empty until Svuota.
    while (m_blocco < m_blocchi.size() && m_usati + spazio > m_dimensioni[m_blocco]) {
        ++m_blocco;
        m_usati = 0;
    }
    // A new block holds at least 64 KiB, or more for a long text. A 30000-unit text, for example,
    // reserves 90000 bytes, so it gets a block of 90000.
    if (m_blocco == m_blocchi.size()) {
        const std::size_t dimensione = std::max(kBlocco, spazio);
        m_blocchi.push_back(std::make_unique<char[]>(dimensione));
        m_dimensioni.push_back(dimensione);
        m_usati = 0;
    }
    char *inizio = m_blocchi[m_blocco].get() + m_usati;
    char *fine = inizio;
    // Codes, flags and amounts are plain ASCII: byte for byte.
    const auto *c = reinterpret_cast<const char16_t *>(testo.constData());
    const char16_t *const cFine = c + testo.size();
    // Copies ASCII units directly until the first unit at or above 0x80.
    while (c != cFine && *c < 0x80)
        *fine++ = char(*c++);
    if (c != cFine)
        fine = QStringEncoder(QStringEncoder::Utf8).appendToBuffer(inizio, testo);
    // Only the bytes actually written are counted, so the reserve of three bytes per unit is just
    // an upper bound.
    m_usati += std::size_t(fine - inizio);
    return {inizio, std::size_t(fine - inizio)};
}

void TestiSqlite::Svuota()
{
    // All blocks stay allocated for the next run. Every view that Aggiungi returned before this
    // call will be overwritten by later texts.
    m_blocco = 0;
    m_usati = 0;
}

// Binds as Qt's SQLite driver does.
int LegaSqlite(sqlite3_stmt *s, int i, const QVariant &v, TestiSqlite *testi)
{
    // Null is checked first, so a null QString or QByteArray binds SQL NULL rather than an empty
    // value.
    if (ValoreNulloSql(v))
        return sqlite3_bind_null(s, i);
    // With an arena, the bytes live until Svuota, so SQLITE_STATIC lets SQLite use them in place.
    // Without one, the QByteArray is temporary, so SQLITE_TRANSIENT makes SQLite copy it before
    // the lambda returns.
    const auto testo = [&](const QString &t) {
        if (testi) {
            const std::string_view b = testi->Aggiungi(t);
            return sqlite3_bind_text(s, i, b.data(), int(b.size()), SQLITE_STATIC);
        }
        const QByteArray b = t.toUtf8();
        return sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
        // A blob is not kept in the arena, so SQLite copies it.
        return sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    // Whole numbers, by the hundred thousand in a long run, read in place.
    case QMetaType::Int: return sqlite3_bind_int(s, i, *static_cast<const int *>(v.constData()));
    // A Bool binds as the integer 0 or 1.
    case QMetaType::Bool: return sqlite3_bind_int(s, i, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(s, i, v.toDouble());
    // Widened to 64 bits, so an unsigned value above INT_MAX, such as 4000000000, stays positive.
    case QMetaType::UInt: return sqlite3_bind_int64(s, i, v.toLongLong());
    case QMetaType::LongLong: return sqlite3_bind_int64(s, i, *static_cast<const qlonglong *>(v.constData()));
    case QMetaType::QDate: {
        // A run binds a date per document: written out here as the ISO text
        // Qt's conversion gives for the years it writes with four digits.
        const QDate d = *static_cast<const QDate *>(v.constData());
        // Only years 1 to 9999 fit the four-digit format below; any other year is left to Qt's own
        // conversion.
        if (d.year() < 1 || d.year() > 9999)
            return testo(v.toString());
        char iso[11];
        // %04d pads the year to four digits, and %02d pads month and day to two. The result is
        // exactly 10 characters plus the terminator.
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", d.year(), d.month(), d.day());
        // Takes exactly the 10 characters, leaving out the terminator.
        return testo(QString::fromLatin1(iso, 10));
    }
    // Date-times and times keep their milliseconds in the text they bind.
    case QMetaType::QDateTime: return testo(v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime: return testo(v.toTime().toString(u"hh:mm:ss.zzz"));
    case QMetaType::QString: return testo(*static_cast<const QString *>(v.constData()));
    default: return testo(v.toString());
    }
}

// Steps one SQLite statement that is borrowed from IstruzioniSqlite and gives it back when the
// reader goes. Leggi calls primoPasso once, before any other call, and its outcome decides the
// starting state: PrimaRiga when a row is waiting, Finito otherwise. Each later Successiva steps
// again. Once the owner is gone, it has already finalized the statement, so vivo() guards every
// access to m_s.
class FonteSqlite : public LettoreSql::Fonte
{
public:
    FonteSqlite(std::weak_ptr<IstruzioniSqlite> istruzioni, sqlite3_stmt *s, QString sql, qsizetype valori)
        : m_istruzioni(std::move(istruzioni)), m_s(s), m_sql(std::move(sql)), m_valori(valori)
    {
    }
    ~FonteSqlite() override
    {
        // The text and the count of bound values go back with the statement, so Leggi can match
        // them for a later read.
        if (const auto istruzioni = m_istruzioni.lock())
            istruzioni->restituisci(m_s, m_sql, m_valori);
    }

    // The first step, as Qt's driver takes it when the statement runs: its
    // failure is the statement's. Records the column kinds of the first row.
    bool primoPasso(QSqlError &errore)
    {
        const int esito = sqlite3_step(m_s);
        // The column count is read after stepping, so it matches the statement as it ran, even if
        // SQLite prepared it again.
        m_colonne = sqlite3_column_count(m_s);
        m_ultimi.resize(std::size_t(m_colonne));
        // The row is already loaded, so the first successiva only moves to it without stepping.
        if (esito == SQLITE_ROW) {
            m_stato = PrimaRiga;
            m_tipi.resize(std::size_t(m_colonne));
            for (int i = 0; i < m_colonne; ++i)
                m_tipi[std::size_t(i)] = sqlite3_column_type(m_s, i);
            return true;
        }
        // An empty result or a failure gets -1 for every column's kind, and m_stato stays Finito,
        // so successiva returns false at once.
        m_tipi.assign(std::size_t(m_colonne), -1);
        if (esito == SQLITE_DONE) {
            sqlite3_reset(m_s);
            return true;
        }
        // On failure Leggi returns nothing, and destroying this object gives the statement back.
        errore = erroreRiga(esito);
        return false;
    }

    bool successiva() override
    {
        // PrimaRiga moves to SuRiga without stepping, and Finito stays finished. Only SuRiga steps
        // again. m_stato is set to Finito before the step, so a failed or exhausted step leaves
        // the reader finished.
        switch (m_stato) {
        case PrimaRiga:
            m_stato = SuRiga;
            return true;
        case Finito:
            return false;
        case SuRiga:
            break;
        }
        m_stato = Finito;
        // The owner has finalized the statement, so stepping it is not possible.
        if (m_istruzioni.expired()) {
            m_errore = QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("connessione chiusa"),
                                 QSqlError::ConnectionError);
            return false;
        }
        const int esito = sqlite3_step(m_s);
        if (esito == SQLITE_ROW) {
            m_stato = SuRiga;
            return true;
        }
        // Resetting at the end releases the statement before it goes back to the owner. A failure
        // records its message instead.
        if (esito == SQLITE_DONE)
            sqlite3_reset(m_s);
        else
            m_errore = erroreRiga(esito);
        return false;
    }

    QSqlError errore() const override { return m_errore; }
    int colonne() const override { return m_colonne; }
    QString nome(int i) const override
    {
        // Double quotes are removed from the name, so a column named "\"codice\"" reads as codice.
        return vivo() ? testo16(sqlite3_column_name16(m_s, i)).remove(u'"') : QString();
    }
    QString tabella(int i) const override
    {
        return vivo() ? testo16(sqlite3_column_table_name16(m_s, i)).remove(u'"') : QString();
    }

    QSqlRecord record() const override
    {
        QSqlRecord r;
        if (!vivo())
            return r;
        for (int i = 0; i < m_colonne; ++i) {
            // A column that comes straight from a table has a declared type. An expression has
            // none, so its kind comes from the first row's value, and an empty result gives
            // UnknownType.
            const QString dichiarato = testo16(sqlite3_column_decltype16(m_s, i));
            int tipo = QMetaType::UnknownType;
            if (!dichiarato.isEmpty()) {
                tipo = tipoDichiarato(dichiarato);
            } else {
                switch (m_tipi[std::size_t(i)]) {
                case SQLITE_INTEGER: tipo = QMetaType::Int; break;
                case SQLITE_FLOAT: tipo = QMetaType::Double; break;
                case SQLITE_BLOB: tipo = QMetaType::QByteArray; break;
                case SQLITE_TEXT: tipo = QMetaType::QString; break;
                default: break;
                }
            }
            QSqlField f(nome(i), QMetaType(tipo), tabella(i));
            // The SQL type recorded is the SQLite storage class of the first row, or -1 for an
            // empty result, not the declared type.
            f.setSqlType(m_tipi[std::size_t(i)]);
            r.append(f);
        }
        return r;
    }

    QVariant valore(int i) const override
    {
        // Before the first Successiva the state is still PrimaRiga, so the row already read still
        // gives invalid values.
        if (m_stato != SuRiga || !vivo())
            return {};
        // The kind is taken from the current row's value, so one column can give an integer in one
        // row and text in the next. Every integer comes back as qlonglong, and SQL NULL always
        // comes back as a null QString, whatever the column's kind.
        switch (sqlite3_column_type(m_s, i)) {
        case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(m_s, i));
        case SQLITE_FLOAT: return sqlite3_column_double(m_s, i);
        case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB:
            // The blob pointer is taken before the byte count, the order SQLite's interface
            // requires for the count to match that pointer.
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_s, i)), sqlite3_column_bytes(m_s, i));
        default: {
            // The file's own UTF-8, not converted by SQLite first. A column
            // that gives the text it gave last (a code, a flag) shares it.
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_s, i));
            const QByteArrayView byte(t, sqlite3_column_bytes(m_s, i));
            Ultimo &u = m_ultimi[std::size_t(i)];
            // When the bytes equal the previous row's bytes, the cached QString is returned, so a
            // column repeating "S" row after row is decoded once. m_ultimi is mutable because
            // valore is const.
            if (byte != u.byte) {
                u.byte = byte.toByteArray();
                u.testo = QString::fromUtf8(byte);
            }
            return u.testo;
        }
        }
    }

    const void *istruzione() const override { return m_s; }

private:
    bool vivo() const { return !m_istruzioni.expired(); }
    QSqlError erroreRiga(int esito)
    {
        // SQLite tells the precise cause of a failed step once reset.
        const int codice = sqlite3_reset(m_s);
        return QSqlError(QStringLiteral("Unable to fetch row"), testo16(sqlite3_errmsg16(sqlite3_db_handle(m_s))),
                         QSqlError::ConnectionError,
                         QString::number(esito == SQLITE_ERROR || esito == SQLITE_CONSTRAINT ? codice : esito));
    }

    std::weak_ptr<IstruzioniSqlite> m_istruzioni;
    sqlite3_stmt *m_s;
    QString m_sql;
    // The number of values bound. Leggi reuses an idle statement only when this matches the new
    // read's count.
    qsizetype m_valori;
    enum { PrimaRiga, SuRiga, Finito } m_stato = Finito;
    int m_colonne = 0;
    // Holds one slot per column, sized in primoPasso.
    std::vector<int> m_tipi; // of the first row; -1 for an empty result
    // The text each column gave last.
    struct Ultimo
    {
        QByteArray byte;
        QString testo;
    };
    mutable std::vector<Ultimo> m_ultimi;
    QSqlError m_errore;
};

// Statements still being read are finalized too. Their readers find the weak_ptr expired and never
// touch them again.
IstruzioniSqlite::~IstruzioniSqlite()
{
    for (sqlite3_stmt *s : m_inUso)
        sqlite3_finalize(s);
    for (auto &[sql, voci] : m_perTesto)
        for (const Voce &v : voci)
            sqlite3_finalize(v.istruzione);
}

QSqlError IstruzioniSqlite::erroreSqlite(const QString &descrizione, QSqlError::ErrorType tipo, int codice) const
{
    return QSqlError(descrizione, testo16(sqlite3_errmsg16(m_db)), tipo, QString::number(codice));
}

std::optional<LettoreSql> IstruzioniSqlite::Leggi(const QString &sql, const QVariantList &valori, QSqlError &errore)
{
    // An idle statement that ran with as many values: binding them all
    // leaves none of its earlier values in place.
    sqlite3_stmt *s = nullptr;
    // A statement found here is taken out of the idle list, so two open readers of the same text
    // never share one statement.
    if (auto it = m_perTesto.find(sql); it != m_perTesto.end()) {
        auto &voci = it->second;
        for (auto v = voci.begin(); v != voci.end(); ++v) {
            if (v->valori == valori.size()) {
                s = v->istruzione;
                voci.erase(v);
                break;
            }
        }
    }
    if (!s) {
        const void *resto = nullptr;
        // The length passed is in bytes and includes the terminator: (size + 1) × 2.
        const int esito = sqlite3_prepare16_v2(m_db, sql.utf16(), int((sql.size() + 1) * sizeof(QChar)), &s, &resto);
        if (esito != SQLITE_OK) {
            errore = erroreSqlite(QStringLiteral("Unable to execute statement"), QSqlError::StatementError, esito);
            sqlite3_finalize(s);
            return std::nullopt;
        }
        // Leftover text after the first statement is refused unless it is only whitespace.
        if (resto && !testo16(resto).trimmed().isEmpty()) {
            errore = erroreSqlite(QStringLiteral("Unable to execute multiple statements at a time"),
                                  QSqlError::StatementError, SQLITE_MISUSE);
            sqlite3_finalize(s);
            return std::nullopt;
        }
    }
    m_inUso.insert(s);
    // From here the reader gives the statement back, whatever happens.
    auto fonte = std::make_unique<FonteSqlite>(weak_from_this(), s, sql, valori.size());
    // The count is checked after the fonte exists, so this early return also gives the statement
    // back.
    if (sqlite3_bind_parameter_count(s) != valori.size()) {
        errore = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return std::nullopt;
    }
    // SQLite numbers placeholders from 1. No arena is passed, so SQLite copies every text it
    // binds.
    for (int i = 0; i < valori.size(); ++i) {
        if (const int esito = LegaSqlite(s, i + 1, valori.at(i)); esito != SQLITE_OK) {
            errore = erroreSqlite(QStringLiteral("Unable to bind parameters"), QSqlError::StatementError, esito);
            return std::nullopt;
        }
    }
    if (!fonte->primoPasso(errore))
        return std::nullopt;
    return LettoreSql(std::move(fonte));
}

// Called from ~FonteSqlite for every reader, including one whose Leggi failed partway.
void IstruzioniSqlite::restituisci(sqlite3_stmt *s, const QString &sql, qsizetype valori)
{
    m_inUso.erase(s);
    // Reset, a statement holds no read lock while it waits.
    sqlite3_reset(s);
    // When 64 texts are already held and this text is new, every idle statement of every text is
    // finalized and the map is emptied, not just one entry.
    if (m_perTesto.size() >= kMaxTestiLettori && m_perTesto.find(sql) == m_perTesto.end()) {
        for (auto &[testo, voci] : m_perTesto)
            for (const Voce &v : voci)
                sqlite3_finalize(v.istruzione);
        m_perTesto.clear();
    }
    auto &voci = m_perTesto[sql];
    // Up to four idle statements are kept per text; a fifth is finalized.
    if (voci.size() < kLettoriPerTesto)
        voci.push_back({s, valori});
    else
        sqlite3_finalize(s);
}

// ---- ODBC, in blocks -----------------------------------------------------------

namespace {

QString testoOdbc(const SQLWCHAR *t, qsizetype caratteri)
{
    // Takes exactly `caratteri` units without looking for a NUL, so callers must pass a length
    // already checked against the buffer.
    return QString(reinterpret_cast<const QChar *>(t), caratteri);
}

QSqlError erroreOdbc(const QString &descrizione, SQLSMALLINT tipoHandle, SQLHANDLE handle)
{
    QString testo;
    QString stato;
    SQLWCHAR codice[SQL_SQLSTATE_SIZE + 1];
    SQLWCHAR messaggio[SQL_MAX_MESSAGE_LENGTH + 1];
    SQLINTEGER nativo = 0;
    SQLSMALLINT lunghezza = 0;
    // Reads diagnostic records from 1 until the call fails. Their messages are joined with spaces,
    // and the state kept is the SQLSTATE of the last record.
    for (SQLSMALLINT i = 1;
         SQL_SUCCEEDED(SQLGetDiagRecW(tipoHandle, handle, i, codice, &nativo, messaggio,
                                      SQL_MAX_MESSAGE_LENGTH + 1, &lunghezza));
         ++i) {
        if (!testo.isEmpty())
            testo += u' ';
        // The message length is capped at the buffer's size.
        testo += testoOdbc(messaggio, std::min<qsizetype>(lunghezza, SQL_MAX_MESSAGE_LENGTH));
        stato = testoOdbc(codice, SQL_SQLSTATE_SIZE);
    }
    return QSqlError(QStringLiteral("QODBC: ") + descrizione, testo, QSqlError::StatementError, stato);
}

// The kind of a column by its ODBC type, as Qt's ODBC driver tells it.
QMetaType::Type tipoOdbc(SQLSMALLINT tipo)
{
    // Decimal and numeric columns are reported as Double, but valore returns their text unchanged,
    // so a value such as "12.50" keeps its digits. The same goes for Float.
    switch (tipo) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_FLOAT:
    case SQL_DOUBLE: return QMetaType::Double;
    case SQL_REAL: return QMetaType::Float;
    case SQL_SMALLINT: return QMetaType::Short;
    case SQL_INTEGER:
    case SQL_BIT: return QMetaType::Int;
    case SQL_TINYINT: return QMetaType::UInt;
    case SQL_BIGINT: return QMetaType::LongLong;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return QMetaType::QByteArray;
    case SQL_DATE:
    case SQL_TYPE_DATE: return QMetaType::QDate;
    case SQL_TIME:
    case SQL_TYPE_TIME: return QMetaType::QTime;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: return QMetaType::QDateTime;
    default: return QMetaType::QString;
    }
}

} // namespace

// A statement of the long reads' connection: every column comes as text into
// buffers bound once, and becomes the value Qt's driver would give (numbers
// as their exact text).
class FonteOdbc : public LettoreSql::Fonte
{
public:
    // The flusso is held weakly, as with the SQLite reader: once the FlussoOdbc is gone, the
    // handle is no longer returned.
    FonteOdbc(std::weak_ptr<FlussoOdbc> flusso, SQLHSTMT s) : m_flusso(std::move(flusso)), m_s(s) {}
    ~FonteOdbc() override
    {
        if (const auto flusso = m_flusso.lock())
            flusso->restituisci(m_s);
    }

    bool esegui(const QString &sql, QSqlError &errore)
    {
        // The cursor type is set before execution, so the statement runs with a forward-only
        // cursor.
        SQLSetStmtAttr(m_s, SQL_ATTR_CURSOR_TYPE, SQLPOINTER(SQL_CURSOR_FORWARD_ONLY), SQL_IS_UINTEGER);
        const SQLRETURN r = SQLExecDirectW(m_s, const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(sql.utf16())),
                                           SQLINTEGER(sql.size()));
        // SQL_NO_DATA is accepted as success.
        if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) {
            errore = erroreOdbc(QStringLiteral("Unable to execute statement"), SQL_HANDLE_STMT, m_s);
            return false;
        }
        SQLSMALLINT n = 0;
        SQLNumResultCols(m_s, &n);
        m_colonne.resize(std::size_t(n));
        for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(n); ++i) {
            Colonna &c = m_colonne[i];
            SQLWCHAR nome[256];
            SQLSMALLINT lunghezza = 0;
            SQLSMALLINT decimali = 0;
            SQLSMALLINT nullabile = 0;
            SQLDescribeColW(m_s, i + 1, nome, SQLSMALLINT(std::size(nome)), &lunghezza, &c.tipoSql, &c.dimensione,
                            &decimali, &nullabile);
            // The name length is clamped to the 255 units that fit before the terminator.
            c.nome = testoOdbc(nome, std::min<qsizetype>(lunghezza, qsizetype(std::size(nome)) - 1));
            SQLWCHAR tabella[256];
            lunghezza = 0;
            if (SQL_SUCCEEDED(SQLColAttributeW(m_s, i + 1, SQL_DESC_BASE_TABLE_NAME, tabella, sizeof(tabella),
                                               &lunghezza, nullptr)))
                c.tabella = testoOdbc(tabella, std::min<qsizetype>(lunghezza / qsizetype(sizeof(SQLWCHAR)),
                                                                     qsizetype(std::size(tabella)) - 1));
            c.tipo = tipoOdbc(c.tipoSql);
            // Room for the sign, the point and the terminator of a number.
            const SQLULEN caratteri = std::clamp<SQLULEN>(c.dimensione + 3, 32, kMassimoLegato);
            c.buffer.resize(caratteri);
            // The buffer and indicator are bound once, and SQLFetch writes into them directly.
            // m_colonne is sized before this loop and must not change size afterwards, or the
            // bound addresses would move.
            SQLBindCol(m_s, i + 1, SQL_C_WCHAR, c.buffer.data(), SQLLEN(caratteri * sizeof(SQLWCHAR)), &c.indicatore);
        }
        return true;
    }

    bool successiva() override
    {
        // Cleared first, so valore gives invalid values after the last row or a failure.
        m_suRiga = false;
        if (m_finito)
            return false;
        if (m_flusso.expired()) {
            m_finito = true;
            m_errore = QSqlError(QStringLiteral("QODBC: Unable to fetch next"), QStringLiteral("connessione chiusa"),
                                 QSqlError::ConnectionError);
            return false;
        }
        const SQLRETURN r = SQLFetch(m_s);
        if (r == SQL_NO_DATA) {
            m_finito = true;
            // The cursor is closed as soon as the rows end, before the reader goes.
            SQLCloseCursor(m_s);
            return false;
        }
        if (!SQL_SUCCEEDED(r)) {
            m_finito = true;
            m_errore = erroreOdbc(QStringLiteral("Unable to fetch next"), SQL_HANDLE_STMT, m_s);
            return false;
        }
        // A value longer than its buffer is read again whole.
        for (std::size_t i = 0; i < m_colonne.size(); ++i) {
            Colonna &c = m_colonne[i];
            c.lungo.reset();
            // The room is the buffer less its terminator, in bytes. With 32 units that is 62
            // bytes: an indicator of 62 fits, while 64 or SQL_NO_TOTAL means the value was cut.
            const SQLLEN spazio = SQLLEN((c.buffer.size() - 1) * sizeof(SQLWCHAR));
            if (c.indicatore != SQL_NO_TOTAL && (c.indicatore == SQL_NULL_DATA || c.indicatore <= spazio))
                continue;
            if (!leggiLungo(SQLUSMALLINT(i + 1), c.lungo.emplace())) {
                m_finito = true;
                m_errore = erroreOdbc(QStringLiteral("Unable to fetch next"), SQL_HANDLE_STMT, m_s);
                return false;
            }
        }
        m_suRiga = true;
        return true;
    }

    QSqlError errore() const override { return m_errore; }
    int colonne() const override { return int(m_colonne.size()); }
    // Column indexes are not checked here; LettoreSql checks them.
    QString nome(int i) const override { return m_colonne[std::size_t(i)].nome; }
    QString tabella(int i) const override { return m_colonne[std::size_t(i)].tabella; }

    QSqlRecord record() const override
    {
        QSqlRecord r;
        for (const Colonna &c : m_colonne) {
            QSqlField f(c.nome, QMetaType(c.tipo), c.tabella);
            f.setLength(int(c.dimensione));
            f.setSqlType(c.tipoSql);
            r.append(f);
        }
        return r;
    }

    QVariant valore(int i) const override
    {
        if (!m_suRiga)
            return {};
        const Colonna &c = m_colonne[std::size_t(i)];
        const bool nullo = c.indicatore == SQL_NULL_DATA;
        // The indicator counts bytes, so it is halved to get UTF-16 units. A value read again
        // whole takes precedence over the buffer.
        const QString t = nullo      ? QString()
                          : c.lungo ? *c.lungo
                                    : testoOdbc(c.buffer.data(), qsizetype(c.indicatore) / qsizetype(sizeof(SQLWCHAR)));
        switch (c.tipo) {
        case QMetaType::Short:
        // A null value comes back as a null QVariant of the column's type. Short values are
        // returned as int.
        case QMetaType::Int: return nullo ? QVariant(QMetaType::fromType<int>()) : QVariant(t.toInt());
        case QMetaType::UInt: return nullo ? QVariant(QMetaType::fromType<uint>()) : QVariant(t.toUInt());
        case QMetaType::LongLong: return nullo ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(t.toLongLong());
        case QMetaType::QDate:
            return nullo ? QVariant(QMetaType::fromType<QDate>()) : QVariant(QDate::fromString(t.left(10), Qt::ISODate));
        case QMetaType::QTime:
            // Only the first 8 characters, hh:mm:ss, are parsed, so fractions of a second are
            // dropped.
            return nullo ? QVariant(QMetaType::fromType<QTime>()) : QVariant(QTime::fromString(t.left(8), Qt::ISODate));
        case QMetaType::QDateTime:
            return nullo ? QVariant(QMetaType::fromType<QDateTime>())
                         : QVariant(QDateTime::fromString(t, Qt::ISODateWithMs));
        default:
            // Text, and numbers as their exact text.
            return nullo ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
        }
    }

    const void *istruzione() const override { return m_s; }

private:
    struct Colonna
    {
        QString nome;
        QString tabella;
        SQLSMALLINT tipoSql = 0;
        SQLULEN dimensione = 0;
        QMetaType::Type tipo = QMetaType::QString;
        std::vector<SQLWCHAR> buffer;
        // The byte count of the value SQLFetch wrote, or SQL_NULL_DATA or SQL_NO_TOTAL.
        SQLLEN indicatore = 0;
        std::optional<QString> lungo; // the whole value when the buffer held part of it
    };

    // Calls SQLGetData repeatedly with a 4096-unit piece. A piece that is cut short, or one of
    // unknown total, contributes 4095 units, because the last unit holds the terminator. The loop
    // ends on SQL_SUCCESS or SQL_NO_DATA. A value of 10000 units, for example, is read as 4095,
    // 4095 and 1810.
    bool leggiLungo(SQLUSMALLINT colonna, QString &valore)
    {
        SQLWCHAR pezzo[4096];
        for (;;) {
            SQLLEN indicatore = 0;
            const SQLRETURN r = SQLGetData(m_s, colonna, SQL_C_WCHAR, pezzo, sizeof(pezzo), &indicatore);
            if (r == SQL_NO_DATA)
                return true;
            if (!SQL_SUCCEEDED(r))
                return false;
            if (indicatore == SQL_NULL_DATA)
                return true;
            // The number of units a full piece holds, one less than the buffer because of the
            // terminator.
            const qsizetype interi = qsizetype(std::size(pezzo)) - 1;
            const qsizetype letti = r == SQL_SUCCESS_WITH_INFO || indicatore == SQL_NO_TOTAL
                                        ? interi
                                        : std::min<qsizetype>(indicatore / qsizetype(sizeof(SQLWCHAR)), interi);
            valore += testoOdbc(pezzo, letti);
            if (r == SQL_SUCCESS)
                return true;
        }
    }

    std::weak_ptr<FlussoOdbc> m_flusso;
    SQLHSTMT m_s;
    std::vector<Colonna> m_colonne;
    bool m_suRiga = false;
    bool m_finito = false;
    QSqlError m_errore;
};

FlussoOdbc::~FlussoOdbc()
{
    // chiudi frees any handle still in use, then closes the connection.
    chiudi();
}

bool FlussoOdbc::Apri()
{
    // A connection that is already open is reused, so the reads running at once share it.
    if (m_hdbc)
        return true;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_nomeQt);
    // The driver reads the rows through a cursor, a block at a time; the
    // server plans the cursor for reading it to its end.
    db.setDatabaseName(m_connect + QStringLiteral(";UseDeclareFetch=1;Fetch=%1").arg(kRigheBlocco));
    if (!db.open()) {
        // The local handle is released before removeDatabase, so no QSqlDatabase still refers to
        // the connection when it is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nomeQt);
        return false;
    }
    QSqlQuery piano(db);
    // The result of this statement is not checked, so a refusal does not stop the connection from
    // opening.
    piano.exec(QStringLiteral("SET cursor_tuple_fraction = 1"));
    const QVariant h = db.driver()->handle();
    // The QVariant from the driver holds the raw connection handle, which the statement handles
    // are allocated on. The connection itself stays registered under m_nomeQt.
    m_hdbc = *static_cast<SQLHANDLE const *>(h.constData());
    return true;
}

void FlussoOdbc::chiudi()
{
    // restituisci ignores a handle that is not in m_inUso, so a handle freed here is not freed
    // again when its reader goes.
    for (void *s : m_inUso)
        SQLFreeHandle(SQL_HANDLE_STMT, s);
    m_inUso.clear();
    if (!m_hdbc)
        return;
    // Nulled before closing, so the next Apri opens a fresh connection.
    m_hdbc = nullptr;
    QSqlDatabase::database(m_nomeQt, false).close();
    QSqlDatabase::removeDatabase(m_nomeQt);
}

std::optional<LettoreSql> FlussoOdbc::Leggi(const QString &sql, QSqlError &errore)
{
    SQLHSTMT s = nullptr;
    // Apri must already have set m_hdbc. If allocation fails and no other read is open, the
    // connection is closed so the next Apri reopens it.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &s))) {
        errore = erroreOdbc(QStringLiteral("Unable to allocate statement handle"), SQL_HANDLE_DBC, m_hdbc);
        if (m_inUso.empty())
            chiudi();
        return std::nullopt;
    }
    // Recorded before the fonte exists, so a failed esegui frees the handle when the fonte is
    // destroyed, and may close the connection.
    m_inUso.insert(s);
    auto fonte = std::make_unique<FonteOdbc>(weak_from_this(), s);
    if (!fonte->esegui(sql, errore))
        return std::nullopt;
    return LettoreSql(std::move(fonte));
}

void FlussoOdbc::restituisci(void *s)
{
    // Only a handle still recorded as in use is freed, so each handle is freed only once.
    if (m_inUso.erase(s) == 0)
        return;
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    // The server's session is not kept for the next long read.
    if (m_inUso.empty())
        chiudi();
}
