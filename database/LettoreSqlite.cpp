#include "LettoreSqlite.h"

#include "CelleLette.h"
#include "FonteLettore.h"
#include "ImpostazioniSqlite.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QStringEncoder>
#include <QTime>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Idle SELECTs kept per SQLite connection: texts, and statements of one
// text (a text read by nested readers needs more than one).
constexpr std::size_t kMaxTestiLettori = 64;
constexpr std::size_t kLettoriPerTesto = 4;

} // namespace

namespace {

QString testo16(const void *t)
{
    return t ? QString(static_cast<const QChar *>(t)) : QString();
}

// The kind of a column by its declared type, as Qt's SQLite driver tells it.
QMetaType::Type tipoDichiarato(const QString &dichiarato)
{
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


std::string_view TestiSqlite::Aggiungi(const QString &testo)
{
    constexpr std::size_t kBlocco = 64 * 1024;
    // Room for the longest UTF-8 a text of this length can give.
    const std::size_t spazio = std::size_t(testo.size()) * 3;
    while (m_blocco < m_blocchi.size() && m_usati + spazio > m_dimensioni[m_blocco]) {
        ++m_blocco;
        m_usati = 0;
    }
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
    while (c != cFine && *c < 0x80)
        *fine++ = char(*c++);
    if (c != cFine)
        fine = QStringEncoder(QStringEncoder::Utf8).appendToBuffer(inizio, testo);
    m_usati += std::size_t(fine - inizio);
    return {inizio, std::size_t(fine - inizio)};
}

void TestiSqlite::Svuota()
{
    m_blocco = 0;
    m_usati = 0;
}

// Binds as Qt's SQLite driver does.
int LegaSqlite(sqlite3_stmt *s, int i, const QVariant &v, TestiSqlite *testi)
{
    if (ValoreNulloSql(v))
        return sqlite3_bind_null(s, i);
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
        return sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    // Whole numbers, by the hundred thousand in a long run, read in place.
    case QMetaType::Int: return sqlite3_bind_int(s, i, *static_cast<const int *>(v.constData()));
    case QMetaType::Bool: return sqlite3_bind_int(s, i, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(s, i, v.toDouble());
    case QMetaType::UInt: return sqlite3_bind_int64(s, i, v.toLongLong());
    case QMetaType::LongLong: return sqlite3_bind_int64(s, i, *static_cast<const qlonglong *>(v.constData()));
    case QMetaType::QDate: {
        // A run binds a date per document: written out here as the ISO text
        // Qt's conversion gives for the years it writes with four digits.
        const QDate d = *static_cast<const QDate *>(v.constData());
        if (d.year() < 1 || d.year() > 9999)
            return testo(v.toString());
        char iso[11];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", d.year(), d.month(), d.day());
        return testo(QString::fromLatin1(iso, 10));
    }
    case QMetaType::QDateTime: return testo(TestoIstante(v.toDateTime()));
    case QMetaType::QTime: return testo(v.toTime().toString(u"hh:mm:ss.zzz"));
    case QMetaType::QString: return testo(*static_cast<const QString *>(v.constData()));
    default: return testo(v.toString());
    }
}

class FonteSqlite : public LettoreSql::Fonte
{
public:
    FonteSqlite(std::weak_ptr<IstruzioniSqlite> istruzioni, sqlite3_stmt *s, QString sql, qsizetype valori)
        : m_istruzioni(std::move(istruzioni)), m_s(s), m_sql(std::move(sql)), m_valori(valori)
    {
    }
    ~FonteSqlite() override
    {
        if (const auto istruzioni = m_istruzioni.lock())
            istruzioni->restituisci(m_s, m_sql, m_valori);
    }

    // The first step, as Qt's driver takes it when the statement runs: its
    // failure is the statement's. Records the column kinds of the first row.
    bool primoPasso(QSqlError &errore)
    {
        const int esito = sqlite3_step(m_s);
        m_colonne = sqlite3_column_count(m_s);
        m_testi.resize(std::size_t(m_colonne));
        if (esito == SQLITE_ROW) {
            m_stato = PrimaRiga;
            m_tipi.resize(std::size_t(m_colonne));
            for (int i = 0; i < m_colonne; ++i)
                m_tipi[std::size_t(i)] = sqlite3_column_type(m_s, i);
            return true;
        }
        m_tipi.assign(std::size_t(m_colonne), -1);
        if (esito == SQLITE_DONE) {
            sqlite3_reset(m_s);
            return true;
        }
        errore = erroreRiga(esito);
        return false;
    }

    bool successiva() override
    {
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
            f.setSqlType(m_tipi[std::size_t(i)]);
            r.append(f);
        }
        return r;
    }

    QVariant valore(int i) const override
    {
        if (m_stato != SuRiga || !vivo())
            return {};
        return valoreSuRiga(i);
    }

    const void *istruzione() const override { return m_s; }

    void copia(CelleLette &celle) const override
    {
        for (int i = 0; i < m_colonne; ++i) {
            // The cell looked up once, rather than again for its type, its
            // value and its length. SQLite reads such a cell without taking
            // the connection's lock, which is sound here: a connection is
            // used by one thread at a time.
            sqlite3_value *v = sqlite3_column_value(m_s, i);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: celle.aggiungiIntero(sqlite3_value_int64(v)); break;
            case SQLITE_FLOAT: celle.aggiungiReale(sqlite3_value_double(v)); break;
            case SQLITE_NULL: celle.aggiungiNullo(); break;
            case SQLITE_BLOB: {
                const void *b = sqlite3_value_blob(v);
                celle.aggiungiBinario(QByteArrayView(static_cast<const char *>(b), sqlite3_value_bytes(v)));
                break;
            }
            default: {
                const unsigned char *t = sqlite3_value_text(v);
                celle.aggiungiTesto(QByteArrayView(reinterpret_cast<const char *>(t), sqlite3_value_bytes(v)));
                break;
            }
            }
        }
    }

private:
    QVariant valoreSuRiga(int i) const
    {
        sqlite3_value *v = sqlite3_column_value(m_s, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return qlonglong(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return sqlite3_value_double(v);
        case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB: {
            const void *b = sqlite3_value_blob(v);
            return QByteArray(static_cast<const char *>(b), sqlite3_value_bytes(v));
        }
        default: {
            // The file's own UTF-8, not converted by SQLite first.
            const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
            return m_testi[std::size_t(i)].testo(QByteArrayView(t, sqlite3_value_bytes(v)));
        }
        }
    }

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
    qsizetype m_valori;
    enum { PrimaRiga, SuRiga, Finito } m_stato = Finito;
    int m_colonne = 0;
    std::vector<int> m_tipi; // of the first row; -1 for an empty result
    mutable std::vector<TestiColonna> m_testi;
    QSqlError m_errore;
};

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
        const int esito = sqlite3_prepare16_v2(m_db, sql.utf16(), int((sql.size() + 1) * sizeof(QChar)), &s, &resto);
        if (esito != SQLITE_OK) {
            errore = erroreSqlite(QStringLiteral("Unable to execute statement"), QSqlError::StatementError, esito);
            sqlite3_finalize(s);
            return std::nullopt;
        }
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
    if (sqlite3_bind_parameter_count(s) != valori.size()) {
        errore = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return std::nullopt;
    }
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

std::shared_ptr<CopiaSqlite> CopiaSqlite::Apri(const QString &file, Cache cache)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // A writer holding the file is not waited for. A small cache spares a
    // single pass the memory it would otherwise touch afresh, page by page.
    sqlite3_busy_timeout(db, 0);
    sqlite3_exec(db, cache == Cache::Piccola ? "PRAGMA cache_size = -512" : kSqliteCache, nullptr, nullptr, nullptr);
    RegistraSommaImporti(db);
    return std::shared_ptr<CopiaSqlite>(new CopiaSqlite(db));
}

CopiaSqlite::CopiaSqlite(sqlite3 *db) : m_db(db), m_istruzioni(std::make_shared<IstruzioniSqlite>(db)) {}

CopiaSqlite::~CopiaSqlite()
{
    // The statements go before the connection.
    m_istruzioni.reset();
    sqlite3_close(m_db);
}

std::optional<LettoreSql> CopiaSqlite::Leggi(const QString &sql, const QVariantList &valori)
{
    QSqlError errore;
    return m_istruzioni->Leggi(sql, valori, errore);
}

void CopiaSqlite::FermaSe(const std::atomic<bool> &basta)
{
    // Looked at every few thousand of SQLite's steps: at no cost to a read.
    sqlite3_progress_handler(
        m_db, 4096, [](void *p) { return static_cast<const std::atomic<bool> *>(p)->load() ? 1 : 0; },
        const_cast<std::atomic<bool> *>(&basta));
}

void IstruzioniSqlite::restituisci(sqlite3_stmt *s, const QString &sql, qsizetype valori)
{
    m_inUso.erase(s);
    // Reset, a statement holds no read lock while it waits.
    sqlite3_reset(s);
    if (m_perTesto.size() >= kMaxTestiLettori && m_perTesto.find(sql) == m_perTesto.end()) {
        for (auto &[testo, voci] : m_perTesto)
            for (const Voce &v : voci)
                sqlite3_finalize(v.istruzione);
        m_perTesto.clear();
    }
    auto &voci = m_perTesto[sql];
    if (voci.size() < kLettoriPerTesto)
        voci.push_back({s, valori});
    else
        sqlite3_finalize(s);
}
