#include "LettoreOdbc.h"

#include "FonteLettore.h"
#include "Testo.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlResult>
#include <QTime>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

namespace {

// Rows the server sends at a time to a long read. The driver holds them
// twice (the server's result and its own copy of each value) in the memory
// of the thread that reads, and a read in parts has a few such threads.
constexpr int kRigheFetch = 200;
// Characters (bytes of a binary value) of a value read in place; a longer
// one is read again whole.
constexpr SQLULEN kMassimoLegato = 1024;
// Rows an ODBC fetch copies out of the driver at most, and the bytes they
// take at most: more rows at a time save little, as the driver converts each
// value anyway, and a smaller buffer costs the heap less to give back.
constexpr SQLULEN kRighePerLettura = 64;
constexpr std::size_t kByteLettura = 32 * 1024;
// Bytes of a date or a timestamp read as text, with its zone and terminator.
constexpr SQLLEN kSpazioIstante = 40;

} // namespace

namespace {

// SQL Server's time, which Qt's driver reads as a time too.
constexpr SQLSMALLINT kTempoSqlServer = -154;

QString testoOdbc(const SQLWCHAR *t, qsizetype caratteri)
{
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
    for (SQLSMALLINT i = 1;
         SQL_SUCCEEDED(SQLGetDiagRecW(tipoHandle, handle, i, codice, &nativo, messaggio,
                                      SQL_MAX_MESSAGE_LENGTH + 1, &lunghezza));
         ++i) {
        if (!testo.isEmpty())
            testo += u' ';
        testo += testoOdbc(messaggio, std::min<qsizetype>(lunghezza, SQL_MAX_MESSAGE_LENGTH));
        stato = testoOdbc(codice, SQL_SQLSTATE_SIZE);
    }
    return QSqlError(QStringLiteral("QODBC: ") + descrizione, testo, QSqlError::StatementError, stato);
}

QSqlError erroreLettura(const QString &motivo)
{
    return QSqlError(QStringLiteral("QODBC: Unable to fetch next"), motivo, QSqlError::ConnectionError);
}

// The kind of a column by its ODBC type, as Qt's ODBC driver tells it.
QMetaType::Type tipoOdbc(SQLSMALLINT tipo, bool segno)
{
    switch (tipo) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_FLOAT:
    case SQL_DOUBLE: return QMetaType::Double;
    case SQL_REAL: return QMetaType::Float;
    case SQL_SMALLINT: return segno ? QMetaType::Short : QMetaType::UShort;
    case SQL_INTEGER:
    case SQL_BIT: return segno ? QMetaType::Int : QMetaType::UInt;
    case SQL_TINYINT: return QMetaType::UInt;
    case SQL_BIGINT: return segno ? QMetaType::LongLong : QMetaType::ULongLong;
    case SQL_DATE:
    case SQL_TYPE_DATE: return QMetaType::QDate;
    case kTempoSqlServer:
    case SQL_TIME:
    case SQL_TYPE_TIME: return QMetaType::QTime;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: return QMetaType::QDateTime;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_GUID:
    case SQL_LONGVARCHAR: return QMetaType::QString;
    default: return QMetaType::QByteArray;
    }
}

// The values of a statement's placeholders, bound as Qt's ODBC driver binds
// them on a Unicode connection (the same C and SQL types, Null as
// ValoreNulloSql, texts as wide characters), so that a read finds what a
// statement of Qt's with the same values finds; kept until it has run.
class ParametriOdbc
{
public:
    // The first failure of the driver, SQL_SUCCESS when every value is bound.
    SQLRETURN lega(SQLHSTMT s, const QVariantList &valori);

private:
    struct Valore
    {
        QByteArray dati;
        SQLLEN lunghezza = 0;
    };
    std::vector<Valore> m_valori;
};

SQLRETURN ParametriOdbc::lega(SQLHSTMT s, const QVariantList &valori)
{
    m_valori.assign(std::size_t(valori.size()), {});
    for (qsizetype i = 0; i < valori.size(); ++i) {
        const QVariant &v = valori.at(i);
        Valore &p = m_valori[std::size_t(i)];
        const SQLUSMALLINT n = SQLUSMALLINT(i + 1);
        const bool nullo = ValoreNulloSql(v);
        p.lunghezza = nullo ? SQL_NULL_DATA : 0;
        // A value of fixed size, with a length only when Null.
        const auto fisso = [&](const auto &valore, SQLSMALLINT tipoC, SQLSMALLINT tipoSql, SQLULEN dimensione = 0,
                               SQLSMALLINT decimali = 0) {
            p.dati = QByteArray(reinterpret_cast<const char *>(&valore), sizeof(valore));
            return SQLBindParameter(s, n, SQL_PARAM_INPUT, tipoC, tipoSql, dimensione, decimali, p.dati.data(), 0,
                                    nullo ? &p.lunghezza : nullptr);
        };
        // Bytes with their length.
        const auto variabile = [&](QByteArray dati, SQLSMALLINT tipoC, SQLSMALLINT tipoSql, SQLULEN dimensione) {
            p.dati = std::move(dati);
            if (!nullo)
                p.lunghezza = SQLLEN(p.dati.size());
            return SQLBindParameter(s, n, SQL_PARAM_INPUT, tipoC, tipoSql, dimensione, 0, p.dati.data(),
                                    SQLLEN(p.dati.size()), &p.lunghezza);
        };
        SQLRETURN r = SQL_SUCCESS;
        switch (v.typeId()) {
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            r = fisso(DATE_STRUCT{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())}, SQL_C_DATE,
                      SQL_DATE);
            break;
        }
        case QMetaType::QTime: {
            const QTime t = v.toTime();
            r = fisso(TIME_STRUCT{SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second())},
                      SQL_C_TIME, SQL_TIME);
            break;
        }
        case QMetaType::QDateTime: {
            // psqlODBC's timestamps have 26 characters, 6 of them decimals:
            // Qt's driver sends the milliseconds.
            const QDateTime dt = v.toDateTime();
            const QDate d = dt.date();
            const QTime t = dt.time();
            const TIMESTAMP_STRUCT ts{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()),   SQLUSMALLINT(d.day()),
                                      SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second()),
                                      SQLUINTEGER(t.msec()) * 1000000};
            r = fisso(ts, SQL_C_TIMESTAMP, SQL_TIMESTAMP, 26, 6);
            break;
        }
        case QMetaType::Int: r = fisso(SQLINTEGER(v.toInt()), SQL_C_SLONG, SQL_INTEGER); break;
        case QMetaType::UInt: r = fisso(SQLUINTEGER(v.toUInt()), SQL_C_ULONG, SQL_NUMERIC, 15); break;
        case QMetaType::Short: r = fisso(SQLSMALLINT(v.value<short>()), SQL_C_SSHORT, SQL_SMALLINT); break;
        case QMetaType::UShort: r = fisso(SQLUSMALLINT(v.value<ushort>()), SQL_C_USHORT, SQL_NUMERIC, 15); break;
        case QMetaType::Double: r = fisso(SQLDOUBLE(v.toDouble()), SQL_C_DOUBLE, SQL_DOUBLE); break;
        case QMetaType::Float: r = fisso(SQLREAL(v.toFloat()), SQL_C_FLOAT, SQL_REAL); break;
        case QMetaType::LongLong: r = fisso(SQLBIGINT(v.toLongLong()), SQL_C_SBIGINT, SQL_BIGINT); break;
        case QMetaType::ULongLong: r = fisso(SQLUBIGINT(v.toULongLong()), SQL_C_UBIGINT, SQL_BIGINT); break;
        case QMetaType::Bool: r = fisso(SQLCHAR(v.toBool()), SQL_C_BIT, SQL_BIT); break;
        case QMetaType::QByteArray: {
            QByteArray b = v.toByteArray();
            const SQLULEN dimensione = SQLULEN(b.size());
            r = variabile(std::move(b), SQL_C_BINARY, SQL_LONGVARBINARY, dimensione);
            break;
        }
        case QMetaType::QString: {
            const QString &t = *static_cast<const QString *>(v.constData());
            QByteArray b(reinterpret_cast<const char *>(t.utf16()), t.size() * qsizetype(sizeof(char16_t)));
            const SQLULEN dimensione = SQLULEN(b.size());
            r = variabile(std::move(b), SQL_C_WCHAR, dimensione > 254 ? SQL_WLONGVARCHAR : SQL_WVARCHAR, dimensione);
            break;
        }
        default:
            // Qt's driver sends no bytes for a value of any other kind, from
            // a buffer of one.
            p.dati = QByteArray(1, '\0');
            r = SQLBindParameter(s, n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, 1, 0, p.dati.data(), 1,
                                 &p.lunghezza);
            break;
        }
        if (!SQL_SUCCEEDED(r))
            return r;
    }
    return SQL_SUCCESS;
}

// The whole number of `n` digits at `da`, -1 when they are not all digits.
int cifre(QByteArrayView t, qsizetype da, qsizetype n)
{
    if (t.size() < da + n)
        return -1;
    int v = 0;
    for (qsizetype i = da; i < da + n; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return -1;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

// The date a text opens with, in the server's ISO form "YYYY-MM-DD".
std::optional<QDate> dataIso(QByteArrayView t)
{
    if (t.size() < 10 || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    const QDate d(cifre(t, 0, 4), cifre(t, 5, 2), cifre(t, 8, 2));
    return d.isValid() ? std::optional(d) : std::nullopt;
}

// The date of a date column as the driver writes it, "YYYY-MM-DD" alone.
// None for one it cannot write ('infinity', a year past 9999, which it
// gives as "0000-00-00" or with a cut year): that stays its text, no date,
// as a text in a date column of an SQLite file does.
std::optional<QDate> dataOdbc(QByteArrayView t)
{
    return t.size() == 10 ? dataIso(t) : std::nullopt;
}

// A timestamp as the driver writes it, "YYYY-MM-DD HH:MM:SS[.ffffff][zone]",
// to the millisecond, as Qt's driver reads it; the zone, the session's own,
// is left as the driver leaves it. Any other stays its text.
QVariant istanteOdbc(QByteArrayView t)
{
    const std::optional<QDate> d = dataIso(t);
    const bool forma = d && t.size() >= 19 && t[10] == ' ' && t[13] == ':' && t[16] == ':';
    const QTime ora = forma ? QTime(cifre(t, 11, 2), cifre(t, 14, 2), cifre(t, 17, 2)) : QTime();
    qsizetype i = 19;
    int millesimi = 0;
    if (ora.isValid() && i < t.size() && t[i] == '.') {
        for (int peso = 100; ++i < t.size() && t[i] >= '0' && t[i] <= '9'; peso /= 10)
            millesimi += (t[i] - '0') * peso;
    }
    bool zona = ora.isValid() && i < t.size() && (t[i] == '+' || t[i] == '-');
    for (qsizetype j = i + 1; zona && j < t.size(); ++j)
        zona = (t[j] >= '0' && t[j] <= '9') || t[j] == ':';
    if (!ora.isValid() || (i < t.size() && !zona))
        return QString::fromUtf8(t);
    return QDateTime(*d, ora.addMSecs(millesimi));
}

// The bytes of a fixed-length text (CHAR(n)) without the blanks that pad it
// to its length, a character being `unita` bytes (1 in UTF-8, 2 in UTF-16).
// The server drops them itself whenever it compares such a text or makes
// another text of it: a code "FV" in a CHAR(5) column is "FV", as the
// program's comparisons and the store expect it, not "FV   ".
qsizetype senzaRiempimento(const char *p, qsizetype byte, qsizetype unita)
{
    while (byte >= unita && p[byte - unita] == ' ' && (unita == 1 || p[byte - 1] == 0))
        byte -= unita;
    return byte;
}

// Whether the connection's driver is psqlODBC's Unicode one, which talks
// UTF-8 with the server and hands a text bound as bytes over as it came.
bool TestiUtf8(SQLHDBC hdbc)
{
    SQLWCHAR nome[64];
    SQLSMALLINT lunghezza = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(hdbc, SQL_DRIVER_NAME, nome, sizeof(nome), &lunghezza)))
        return false;
    const QString driver =
        testoOdbc(nome, std::min<qsizetype>(lunghezza / qsizetype(sizeof(SQLWCHAR)), qsizetype(std::size(nome)) - 1));
    return driver.startsWith(QLatin1String("psqlodbcw"), Qt::CaseInsensitive);
}

// The kind of the value Qt's driver gives for Null in a column of the kind.
QMetaType tipoNulloOdbc(QMetaType::Type tipo)
{
    switch (tipo) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QMetaType::fromType<qlonglong>();
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt: return QMetaType::fromType<int>();
    case QMetaType::QDate: return QMetaType::fromType<QDate>();
    case QMetaType::QTime: return QMetaType::fromType<QTime>();
    case QMetaType::QDateTime: return QMetaType::fromType<QDateTime>();
    case QMetaType::QByteArray: return QMetaType::fromType<QByteArray>();
    default:
        // Texts and numbers: no value at all.
        return {};
    }
}

template <typename T>
T letto(const char *dati)
{
    T v;
    std::memcpy(&v, dati, sizeof(T));
    return v;
}

// A place in a row fit for any value the driver writes there.
constexpr std::size_t allineato(std::size_t n)
{
    return (n + alignof(SQLBIGINT) - 1) & ~(alignof(SQLBIGINT) - 1);
}

} // namespace

std::unique_lock<std::mutex> AperturaOdbc()
{
    static std::mutex apertura;
    return std::unique_lock(apertura);
}

bool ApriOdbc(QSqlDatabase &db)
{
    // Without a limit the driver waits for ever on a server that takes the
    // connection and never answers, the program frozen behind its loading
    // window; the suite's database engine gave up a login after 20 seconds.
    if (db.connectOptions().isEmpty())
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=20"));
    const auto apertura = AperturaOdbc();
    return db.open();
}

QSqlError ConStatoOdbc(const QSqlQuery &q, const QSqlError &errore)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (h.metaType() != QMetaType::fromType<SQLHANDLE>())
        return errore;
    const SQLHANDLE istruzione = *static_cast<SQLHANDLE const *>(h.constData());
    SQLWCHAR codice[SQL_SQLSTATE_SIZE + 1];
    SQLINTEGER nativo = 0;
    SQLSMALLINT lunghezza = 0;
    QString stato;
    for (SQLSMALLINT i = 1; istruzione
                            && SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, istruzione, i, codice, &nativo, nullptr,
                                                            0, &lunghezza));
         ++i)
        stato = testoOdbc(codice, SQL_SQLSTATE_SIZE);
    if (stato.isEmpty())
        return errore;
    return QSqlError(errore.driverText(), errore.databaseText(), errore.type(), stato);
}

void CursoriServer::Dichiarato(quint64 cursore, int livello)
{
    m_livelli.emplace(cursore, livello);
}

void CursoriServer::ChiusiOltre(int livello)
{
    std::erase_if(m_livelli, [livello](const auto &c) { return c.second > livello; });
}

void CursoriServer::PassanoA(int livello)
{
    for (auto &c : m_livelli)
        c.second = std::min(c.second, livello);
}

// A statement run through the ODBC interface: its columns are bound once,
// row after row in one buffer, and a fetch copies many rows into it; each
// value becomes the one Qt's driver would give, taken from the row only as
// it is asked for. Numbers come as their exact text, as Qt's driver reads
// them with exact decimals. Of a cursor it reads a block after the other.
class FonteOdbc : public LettoreSql::Fonte
{
public:
    FonteOdbc(std::weak_ptr<IstruzioniOdbc> istruzioni, SQLHSTMT s, bool testiUtf8)
        : m_istruzioni(std::move(istruzioni)), m_s(s), m_testiUtf8(testiUtf8)
    {
    }
    ~FonteOdbc() override
    {
        chiudiCursore();
        if (const auto istruzioni = m_istruzioni.lock())
            istruzioni->restituisci(m_s);
    }

    // Runs the SELECT and binds its columns.
    bool esegui(const QString &sql, const QVariantList &valori, QSqlError &errore)
    {
        if (!lancia(sql, valori, errore))
            return false;
        descrivi();
        return true;
    }

    // Declares the cursor of the SELECT for the unit at `livello`, then
    // reads its first block.
    bool dichiara(CursoriServer &cursori, const QString &sql, const QVariantList &valori, int livello,
                  QSqlError &errore)
    {
        const quint64 cursore = cursori.Nuovo();
        const QString nome = QStringLiteral("vitral_cursore_%1").arg(cursore);
        if (!lancia(QStringLiteral("DECLARE ") + nome + QStringLiteral(" NO SCROLL CURSOR FOR ") + sql, valori,
                    errore))
            return false;
        SQLFreeStmt(m_s, SQL_CLOSE);
        cursori.Dichiarato(cursore, livello);
        m_cursore = cursore;
        m_fetch = QStringLiteral("FETCH FORWARD %1 FROM ").arg(kRigheFetch) + nome;
        m_chiusura = QStringLiteral("CLOSE ") + nome;
        if (!lancia(m_fetch, {}, errore)) {
            dimenticaCursore();
            return false;
        }
        descrivi();
        return true;
    }

    bool successiva() override
    {
        m_suRiga = false;
        if (m_finito)
            return false;
        if (m_istruzioni.expired())
            return fallita(erroreLettura(QStringLiteral("connessione chiusa")));
        if (++m_riga < SQLLEN(m_lette))
            return rigaCorrente();
        for (;;) {
            const SQLRETURN r = SQLFetchScroll(m_s, SQL_FETCH_NEXT, 0);
            if (r == SQL_NO_DATA) {
                // A cursor's block that came whole may have more after it.
                if (m_cursore && m_righeBlocco == kRigheFetch) {
                    if (!bloccoSeguente())
                        return false;
                    continue;
                }
                m_finito = true;
                SQLCloseCursor(m_s);
                chiudiCursore();
                return false;
            }
            if (!SQL_SUCCEEDED(r))
                return fallita(erroreOdbc(QStringLiteral("Unable to fetch next"), SQL_HANDLE_STMT, m_s));
            m_righeBlocco += SQLLEN(m_lette);
            m_riga = 0;
            if (m_lette > 0)
                return rigaCorrente();
        }
    }

    QSqlError errore() const override { return m_errore; }
    int colonne() const override { return int(m_colonne.size()); }
    QString nome(int i) const override { return m_colonne[std::size_t(i)].nome; }
    QString tabella(int i) const override { return m_colonne[std::size_t(i)].tabella; }

    QSqlRecord record() const override
    {
        QSqlRecord r;
        for (const Colonna &c : m_colonne) {
            QSqlField f(c.nome, QMetaType(c.tipo), c.tabella);
            f.setSqlType(c.tipoSql);
            f.setLength(c.dimensione == 0 ? -1 : int(c.dimensione));
            f.setPrecision(c.decimali == 0 ? -1 : int(c.decimali));
            if (c.nullabile == SQL_NO_NULLS)
                f.setRequired(true);
            else if (c.nullabile == SQL_NULLABLE)
                f.setRequired(false);
            r.append(f);
        }
        return r;
    }

    QVariant valore(int i) const override
    {
        if (!m_suRiga)
            return {};
        const Colonna &c = m_colonne[std::size_t(i)];
        const char *riga = m_righe.get() + std::size_t(m_riga) * m_larghezzaRiga;
        const SQLLEN lunghezza = letto<SQLLEN>(riga + c.lunghezza);
        if (lunghezza == SQL_NULL_DATA)
            return QVariant(tipoNulloOdbc(c.tipo));
        const char *dati = riga + c.dati;
        switch (c.tipo) {
        case QMetaType::Short:
        case QMetaType::Int: return int(letto<SQLINTEGER>(dati));
        case QMetaType::UShort:
        case QMetaType::UInt: return uint(letto<SQLUINTEGER>(dati));
        case QMetaType::LongLong: return qlonglong(letto<SQLBIGINT>(dati));
        case QMetaType::ULongLong: return qulonglong(letto<SQLUBIGINT>(dati));
        case QMetaType::QTime: {
            const auto t = letto<TIME_STRUCT>(dati);
            return QTime(t.hour, t.minute, t.second);
        }
        default: break;
        }
        // A value of variable length, in place or read whole.
        const std::optional<QByteArray> &lungo = m_lunghi[std::size_t(i)];
        const char *p = lungo ? lungo->constData() : dati;
        const qsizetype byte = lungo ? lungo->size() : qsizetype(lunghezza);
        switch (c.tipo) {
        case QMetaType::QString:
            if (c.tipoC == SQL_C_BINARY)
                return QString::fromUtf8(p, c.fisso ? senzaRiempimento(p, byte, 1) : byte);
            return QString(reinterpret_cast<const QChar *>(p),
                           (c.fisso ? senzaRiempimento(p, byte, 2) : byte) / qsizetype(sizeof(QChar)));
        case QMetaType::QByteArray: return QByteArray(p, byte);
        case QMetaType::QDate: {
            const std::optional<QDate> d = dataOdbc(QByteArrayView(p, byte));
            return d ? QVariant(*d) : QVariant(QString::fromUtf8(p, byte));
        }
        case QMetaType::QDateTime: return istanteOdbc(QByteArrayView(p, byte));
        default: return QString::fromUtf8(p, byte); // numbers as their text
        }
    }

    const void *istruzione() const override { return m_s; }

    // The cells as the driver wrote them, made values by the reader of the
    // copy; what is seldom read made a value here.
    void copia(CelleLette &celle) const override
    {
        const char *riga = m_righe.get() + std::size_t(m_riga) * m_larghezzaRiga;
        for (std::size_t i = 0; i < m_colonne.size(); ++i) {
            if (!m_suRiga || m_lunghi[i]) {
                celle.aggiungi(valore(int(i)));
                continue;
            }
            const Colonna &c = m_colonne[i];
            const SQLLEN lunghezza = letto<SQLLEN>(riga + c.lunghezza);
            const char *dati = riga + c.dati;
            if (lunghezza == SQL_NULL_DATA) {
                celle.aggiungiNullo(tipoNulloOdbc(c.tipo));
                continue;
            }
            switch (c.tipoC) {
            case SQL_C_WCHAR:
                celle.aggiungiTesto16(QByteArrayView(dati, c.fisso ? senzaRiempimento(dati, lunghezza, 2) : lunghezza));
                break;
            case SQL_C_BINARY:
                if (c.tipo == QMetaType::QString)
                    celle.aggiungiTesto(QByteArrayView(dati, c.fisso ? senzaRiempimento(dati, lunghezza, 1) : lunghezza));
                else
                    celle.aggiungi(valore(int(i)));
                break;
            case SQL_C_SLONG: celle.aggiungiIntero32(int(letto<SQLINTEGER>(dati))); break;
            case SQL_C_SBIGINT: celle.aggiungiIntero(letto<SQLBIGINT>(dati)); break;
            case SQL_C_CHAR:
                if (c.tipo == QMetaType::QDate) {
                    if (const std::optional<QDate> d = dataOdbc(QByteArrayView(dati, lunghezza)))
                        celle.aggiungiData(*d);
                    else
                        celle.aggiungiTesto(QByteArrayView(dati, lunghezza));
                } else if (c.tipo == QMetaType::QDateTime) {
                    celle.aggiungi(valore(int(i)));
                } else {
                    celle.aggiungiTesto(QByteArrayView(dati, lunghezza)); // a number's text
                }
                break;
            default: celle.aggiungi(valore(int(i))); break;
            }
        }
    }

private:
    struct Colonna
    {
        QString nome;
        QString tabella;
        SQLSMALLINT tipoSql = 0;
        SQLULEN dimensione = 0;
        SQLSMALLINT decimali = 0;
        SQLSMALLINT nullabile = SQL_NULLABLE_UNKNOWN;
        QMetaType::Type tipo = QMetaType::QString;
        // A text of fixed length, padded with blanks.
        bool fisso = false;
        SQLSMALLINT tipoC = SQL_C_WCHAR;
        // The value's place in a row, its size, and the place of its length.
        std::size_t dati = 0;
        SQLLEN spazio = 0;
        std::size_t lunghezza = 0;
        // Bytes of the terminator the driver writes after a text.
        SQLLEN terminatore = 0;
    };

    // Runs a statement with its values. As Qt's driver runs it: one with
    // values is prepared, then they are bound (psqlODBC then sends each as
    // the server reads its placeholder, rather than of its own type).
    bool lancia(const QString &sql, const QVariantList &valori, QSqlError &errore)
    {
        SQLSetStmtAttr(m_s, SQL_ATTR_CURSOR_TYPE, SQLPOINTER(SQL_CURSOR_FORWARD_ONLY), SQL_IS_UINTEGER);
        SQLWCHAR *testo = const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(sql.utf16()));
        if (valori.isEmpty())
            return riuscita(SQLExecDirectW(m_s, testo, SQLINTEGER(sql.size())), errore);
        if (!SQL_SUCCEEDED(SQLPrepareW(m_s, testo, SQLINTEGER(sql.size())))) {
            errore = erroreOdbc(QStringLiteral("Unable to prepare statement"), SQL_HANDLE_STMT, m_s);
            return false;
        }
        ParametriOdbc parametri;
        if (!SQL_SUCCEEDED(parametri.lega(m_s, valori))) {
            errore = erroreOdbc(QStringLiteral("Unable to bind variable"), SQL_HANDLE_STMT, m_s);
            return false;
        }
        const bool eseguita = riuscita(SQLExecute(m_s), errore);
        SQLFreeStmt(m_s, SQL_RESET_PARAMS);
        return eseguita;
    }

    bool riuscita(SQLRETURN r, QSqlError &errore)
    {
        if (SQL_SUCCEEDED(r) || r == SQL_NO_DATA)
            return true;
        errore = erroreOdbc(QStringLiteral("Unable to execute statement"), SQL_HANDLE_STMT, m_s);
        return false;
    }

    // The result's columns, as Qt's driver describes them, bound into rows
    // of one buffer.
    void descrivi()
    {
        SQLSMALLINT n = 0;
        SQLNumResultCols(m_s, &n);
        m_colonne.resize(std::size_t(n));
        m_lunghi.assign(std::size_t(n), std::nullopt);
        m_variabili.clear();
        m_finito = n == 0;
        std::size_t larghezza = 0;
        for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(n); ++i) {
            Colonna &c = m_colonne[i];
            SQLWCHAR nome[256];
            SQLSMALLINT lunghezza = 0;
            SQLDescribeColW(m_s, i + 1, nome, SQLSMALLINT(std::size(nome)), &lunghezza, &c.tipoSql, &c.dimensione,
                            &c.decimali, &c.nullabile);
            c.nome = testoOdbc(nome, std::min<qsizetype>(lunghezza, qsizetype(std::size(nome)) - 1));
            SQLLEN senzaSegno = SQL_FALSE;
            SQLColAttributeW(m_s, i + 1, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &senzaSegno);
            SQLWCHAR tabella[128];
            lunghezza = 0;
            if (SQLColAttributeW(m_s, i + 1, SQL_DESC_BASE_TABLE_NAME, tabella, sizeof(tabella), &lunghezza, nullptr)
                == SQL_SUCCESS)
                c.tabella = testoOdbc(tabella, std::min<qsizetype>(lunghezza / qsizetype(sizeof(SQLWCHAR)),
                                                                     qsizetype(std::size(tabella)) - 1));
            c.tipo = tipoOdbc(c.tipoSql, senzaSegno == SQL_FALSE);
            c.fisso = c.tipoSql == SQL_CHAR || c.tipoSql == SQL_WCHAR;
            // Texts, bytes and numbers (as text) hold their column's size,
            // within a bound, with room for the sign, the point and the
            // terminator of a number.
            const SQLULEN caratteri = std::clamp<SQLULEN>(c.dimensione + 3, 32, kMassimoLegato);
            switch (c.tipo) {
            case QMetaType::Short:
            case QMetaType::Int: c.tipoC = SQL_C_SLONG; c.spazio = sizeof(SQLINTEGER); break;
            case QMetaType::UShort:
            case QMetaType::UInt: c.tipoC = SQL_C_ULONG; c.spazio = sizeof(SQLUINTEGER); break;
            case QMetaType::LongLong: c.tipoC = SQL_C_SBIGINT; c.spazio = sizeof(SQLBIGINT); break;
            case QMetaType::ULongLong: c.tipoC = SQL_C_UBIGINT; c.spazio = sizeof(SQLUBIGINT); break;
            case QMetaType::QTime: c.tipoC = SQL_C_TIME; c.spazio = sizeof(TIME_STRUCT); break;
            case QMetaType::QDate:
            case QMetaType::QDateTime:
                // As text: into a date structure psqlODBC writes today for
                // 'infinity' and a wrong date for a year past 9999.
                c.tipoC = SQL_C_CHAR;
                c.spazio = kSpazioIstante;
                c.terminatore = 1;
                break;
            case QMetaType::QByteArray: c.tipoC = SQL_C_BINARY; c.spazio = SQLLEN(caratteri); break;
            case QMetaType::QString:
                if (m_testiUtf8 && testoDelServer(SQLUSMALLINT(i + 1))) {
                    // The server's own bytes, up to four a character:
                    // the driver then has nothing to convert.
                    c.tipoC = SQL_C_BINARY;
                    c.spazio = SQLLEN(caratteri * 4);
                    break;
                }
                c.tipoC = SQL_C_WCHAR;
                c.spazio = SQLLEN(caratteri * sizeof(SQLWCHAR));
                c.terminatore = sizeof(SQLWCHAR);
                break;
            default:
                c.tipoC = SQL_C_CHAR;
                c.spazio = SQLLEN(caratteri);
                c.terminatore = 1;
                break;
            }
            if (c.tipoC == SQL_C_WCHAR || c.tipoC == SQL_C_BINARY || c.tipoC == SQL_C_CHAR)
                m_variabili.push_back(i);
            c.dati = larghezza;
            c.lunghezza = allineato(larghezza + std::size_t(c.spazio));
            larghezza = allineato(c.lunghezza + sizeof(SQLLEN));
        }
        if (n == 0)
            return;
        m_larghezzaRiga = larghezza;
        const SQLULEN righe = std::clamp<SQLULEN>(kByteLettura / larghezza, 1, kRighePerLettura);
        // Left as it is: a fetch writes the rows it copies.
        m_righe.reset(new char[righe * larghezza]);
        m_stati.resize(righe);
        SQLSetStmtAttr(m_s, SQL_ATTR_ROW_BIND_TYPE, SQLPOINTER(larghezza), SQL_IS_UINTEGER);
        SQLSetStmtAttr(m_s, SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(righe), SQL_IS_UINTEGER);
        SQLSetStmtAttr(m_s, SQL_ATTR_ROWS_FETCHED_PTR, &m_lette, 0);
        SQLSetStmtAttr(m_s, SQL_ATTR_ROW_STATUS_PTR, m_stati.data(), 0);
        for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(n); ++i) {
            const Colonna &c = m_colonne[i];
            SQLBindCol(m_s, i + 1, c.tipoC, m_righe.get() + c.dati, c.spazio,
                       reinterpret_cast<SQLLEN *>(m_righe.get() + c.lunghezza));
        }
    }

    // Whether the column holds a text of the server's (of a kind that keeps
    // its text as it is): the driver gives others (a truth value, a UUID) as
    // texts of its own making, or as bytes of another kind when bound so.
    bool testoDelServer(SQLUSMALLINT colonna) const
    {
        SQLWCHAR tipo[64];
        SQLSMALLINT lunghezza = 0;
        if (SQLColAttributeW(m_s, colonna, SQL_DESC_TYPE_NAME, tipo, sizeof(tipo), &lunghezza, nullptr) != SQL_SUCCESS)
            return false;
        const QString nome = testoOdbc(tipo, std::min<qsizetype>(lunghezza / qsizetype(sizeof(SQLWCHAR)),
                                                                  qsizetype(std::size(tipo)) - 1));
        for (const char *testo : {"varchar", "text", "bpchar", "char", "name"})
            if (UgualeTesto(nome, QString::fromLatin1(testo)))
                return true;
        return false;
    }

    // The current row: a value longer than its place is read again whole.
    bool rigaCorrente()
    {
        if (m_stati[std::size_t(m_riga)] == SQL_ROW_ERROR)
            return fallita(erroreOdbc(QStringLiteral("Unable to fetch next"), SQL_HANDLE_STMT, m_s));
        const char *riga = m_righe.get() + std::size_t(m_riga) * m_larghezzaRiga;
        bool posizionata = false;
        for (const SQLUSMALLINT i : m_variabili) {
            const Colonna &c = m_colonne[i];
            std::optional<QByteArray> &lungo = m_lunghi[i];
            lungo.reset();
            const SQLLEN lunghezza = letto<SQLLEN>(riga + c.lunghezza);
            if (lunghezza != SQL_NO_TOTAL && (lunghezza == SQL_NULL_DATA || lunghezza <= c.spazio - c.terminatore))
                continue;
            if (!posizionata
                && !SQL_SUCCEEDED(SQLSetPos(m_s, SQLSETPOSIROW(m_riga + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
                return fallita(erroreOdbc(QStringLiteral("Unable to fetch next"), SQL_HANDLE_STMT, m_s));
            posizionata = true;
            if (!leggiLungo(SQLUSMALLINT(i + 1), c, lungo.emplace()))
                return fallita(erroreOdbc(QStringLiteral("Unable to fetch next"), SQL_HANDLE_STMT, m_s));
        }
        m_suRiga = true;
        return true;
    }

    bool leggiLungo(SQLUSMALLINT colonna, const Colonna &c, QByteArray &valore)
    {
        char pezzo[16384];
        const qsizetype pieno = qsizetype(sizeof(pezzo)) - c.terminatore;
        for (;;) {
            SQLLEN lunghezza = 0;
            const SQLRETURN r = SQLGetData(m_s, colonna, c.tipoC, pezzo, sizeof(pezzo), &lunghezza);
            if (r == SQL_NO_DATA || (SQL_SUCCEEDED(r) && lunghezza == SQL_NULL_DATA))
                return true;
            if (!SQL_SUCCEEDED(r))
                return false;
            valore.append(pezzo, lunghezza == SQL_NO_TOTAL ? pieno : std::min<qsizetype>(lunghezza, pieno));
            if (r == SQL_SUCCESS)
                return true;
        }
    }

    // The cursor's next block, unless the server has closed the cursor.
    bool bloccoSeguente()
    {
        const auto istruzioni = m_istruzioni.lock();
        if (!istruzioni)
            return fallita(erroreLettura(QStringLiteral("connessione chiusa")));
        if (!istruzioni->Cursori().Aperto(*m_cursore))
            return fallita(erroreLettura(QStringLiteral("cursore chiuso dal server")));
        SQLCloseCursor(m_s);
        m_righeBlocco = 0;
        QSqlError e;
        if (!lancia(m_fetch, {}, e)) {
            dimenticaCursore();
            return fallita(e);
        }
        return true;
    }

    void chiudiCursore()
    {
        if (!m_cursore)
            return;
        if (const auto istruzioni = m_istruzioni.lock(); istruzioni && istruzioni->Cursori().Aperto(*m_cursore)) {
            SQLCloseCursor(m_s);
            SQLExecDirectW(m_s, const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(m_chiusura.utf16())),
                           SQLINTEGER(m_chiusura.size()));
            SQLFreeStmt(m_s, SQL_CLOSE);
        }
        dimenticaCursore();
    }

    // A cursor whose FETCH failed: the transaction has failed with it, and
    // nothing more is sent to it.
    void dimenticaCursore()
    {
        if (!m_cursore)
            return;
        if (const auto istruzioni = m_istruzioni.lock())
            istruzioni->Cursori().Chiuso(*m_cursore);
        m_cursore.reset();
    }

    bool fallita(const QSqlError &e)
    {
        m_finito = true;
        m_suRiga = false;
        m_errore = e;
        return false;
    }

    std::weak_ptr<IstruzioniOdbc> m_istruzioni;
    SQLHSTMT m_s;
    std::vector<Colonna> m_colonne;
    std::vector<SQLUSMALLINT> m_variabili; // columns whose value may not fit its place
    std::unique_ptr<char[]> m_righe;
    std::size_t m_larghezzaRiga = 0;
    std::vector<SQLUSMALLINT> m_stati;
    SQLULEN m_lette = 0;
    SQLLEN m_riga = -1;
    std::vector<std::optional<QByteArray>> m_lunghi; // of the current row, when longer than their place
    std::optional<quint64> m_cursore;
    QString m_fetch;
    QString m_chiusura;
    SQLLEN m_righeBlocco = 0;
    bool m_suRiga = false;
    bool m_finito = false;
    bool m_testiUtf8 = false;
    QSqlError m_errore;
};

IstruzioniOdbc::IstruzioniOdbc(const QSqlDatabase &db, std::function<void()> seLibera)
    : IstruzioniOdbc(*static_cast<SQLHANDLE const *>(db.driver()->handle().constData()), std::move(seLibera))
{
}

IstruzioniOdbc::IstruzioniOdbc(void *hdbc, std::function<void()> seLibera)
    : m_hdbc(hdbc), m_seLibera(std::move(seLibera)), m_testiUtf8(TestiUtf8(hdbc))
{
}

IstruzioniOdbc::~IstruzioniOdbc()
{
    for (void *s : m_inUso)
        SQLFreeHandle(SQL_HANDLE_STMT, s);
}

void *IstruzioniOdbc::nuova(QSqlError &errore)
{
    SQLHSTMT s = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &s))) {
        errore = erroreOdbc(QStringLiteral("Unable to allocate statement handle"), SQL_HANDLE_DBC, m_hdbc);
        return nullptr;
    }
    m_inUso.insert(s);
    return s;
}

std::optional<LettoreSql> IstruzioniOdbc::Leggi(const QString &sql, const QVariantList &valori, QSqlError &errore)
{
    void *s = nuova(errore);
    if (!s)
        return std::nullopt;
    // From here the reader gives the statement back, whatever happens.
    auto fonte = std::make_unique<FonteOdbc>(weak_from_this(), s, m_testiUtf8);
    if (!fonte->esegui(sql, valori, errore))
        return std::nullopt;
    return LettoreSql(std::move(fonte));
}

std::optional<LettoreSql> IstruzioniOdbc::Scorri(const QString &sql, const QVariantList &valori, int livello,
                                                 QSqlError &errore)
{
    void *s = nuova(errore);
    if (!s)
        return std::nullopt;
    auto fonte = std::make_unique<FonteOdbc>(weak_from_this(), s, m_testiUtf8);
    if (!fonte->dichiara(m_cursori, sql, valori, livello, errore))
        return std::nullopt;
    return LettoreSql(std::move(fonte));
}

void IstruzioniOdbc::restituisci(void *s)
{
    if (m_inUso.erase(s) == 0)
        return;
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    if (m_inUso.empty() && m_seLibera) {
        // The owner may let this go meanwhile.
        const auto tieni = shared_from_this();
        m_seLibera();
    }
}

FlussoOdbc::~FlussoOdbc()
{
    chiudi();
}

bool FlussoOdbc::Apri(bool ripetibile)
{
    if (m_istruzioni)
        return true;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_nomeQt);
    db.setDatabaseName(m_connect);
    // The reads are cursors of a transaction of the connection's own, that
    // the server plans for reading them to their end.
    if (!ApriOdbc(db) || !QSqlQuery(db).exec(QStringLiteral("SET cursor_tuple_fraction = 1")) || !db.transaction()
        || (ripetibile && !QSqlQuery(db).exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")))) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nomeQt);
        return false;
    }
    m_istruzioni = std::make_shared<IstruzioniOdbc>(db, [this] { chiudi(); });
    return true;
}

void FlussoOdbc::chiudi()
{
    if (!m_istruzioni)
        return;
    // The server's session is not kept for the next long read.
    m_istruzioni.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_nomeQt, false);
        db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_nomeQt);
}

QString FlussoOdbc::EsportaIstantanea()
{
    if (!m_istruzioni)
        return {};
    // A transaction that did not take the isolation would give its cursor
    // a snapshot of its own.
    QSqlQuery q(QSqlDatabase::database(m_nomeQt, false));
    if (!q.exec(QStringLiteral("SELECT pg_export_snapshot(), current_setting('transaction_isolation')")) || !q.next()
        || q.value(1).toString() != QLatin1String("repeatable read"))
        return {};
    return q.value(0).toString();
}

bool FlussoOdbc::ImportaIstantanea(const QString &nome)
{
    // The server's name of a snapshot is hexadecimal groups joined by
    // dashes; the statement takes no bound value, so nothing else is sent.
    // The server takes a snapshot up only into a repeatable read.
    static const QRegularExpression kNome(QStringLiteral("^[0-9A-Fa-f]+(-[0-9A-Fa-f]+)*$"));
    if (!m_istruzioni || !kNome.match(nome).hasMatch())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_nomeQt, false));
    return q.exec(QStringLiteral("SET TRANSACTION SNAPSHOT '") + nome + u'\'');
}

std::optional<LettoreSql> FlussoOdbc::Leggi(const QString &sql, const QVariantList &valori, QSqlError &errore)
{
    // A read that fails gives its statement back, which may close the
    // connection under the call.
    const auto istruzioni = m_istruzioni;
    return istruzioni->Scorri(sql, valori, 1, errore);
}

CopiaOdbc::~CopiaOdbc()
{
    chiudi();
}

bool CopiaOdbc::apri()
{
    if (m_istruzioni)
        return true;
    if (m_rifiutata)
        return false;
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    const auto apertura = AperturaOdbc();
    const bool connessa =
        SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))
        && SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))
        && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))
        && SQL_SUCCEEDED(SQLDriverConnectW(dbc, nullptr,
                                           const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(m_connect.utf16())),
                                           SQLSMALLINT(m_connect.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    m_henv = env;
    m_hdbc = dbc;
    if (!connessa) {
        // Without the connection the caller reads on its own.
        chiudi();
        m_rifiutata = true;
        return false;
    }
    m_istruzioni = std::make_shared<IstruzioniOdbc>(m_hdbc);
    return true;
}

void CopiaOdbc::chiudi()
{
    // The statements go before the connection.
    const bool connessa = m_istruzioni != nullptr;
    m_istruzioni.reset();
    if (m_hdbc) {
        if (connessa)
            SQLDisconnect(m_hdbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
        m_hdbc = nullptr;
    }
    if (m_henv) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_henv);
        m_henv = nullptr;
    }
}

std::optional<LettoreSql> CopiaOdbc::Leggi(const QString &sql, const QVariantList &valori)
{
    if (!apri())
        return std::nullopt;
    QSqlError errore;
    return m_istruzioni->Leggi(sql, valori, errore);
}
