// GestoreDb on an SQLite file: opening it, the grouped inserts through
// SQLite's own statements, the read-only copy for reads in another thread,
// the collation of a column and the amounts' sum SommaImporti.
#include "ConnessioneDb.h"
#include "ErroreVb.h"
#include "Importo.h"
#include "ImpostazioniSqlite.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

using namespace DbInterno;

namespace {

constexpr std::size_t kMaxNativi = 64;

// SQLite's last failure on the connection, as Qt's driver reports one.
QSqlError erroreSqlite(sqlite3 *h)
{
    return QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(h)),
                     QSqlError::StatementError, QString::number(sqlite3_extended_errcode(h)));
}

// Binds a value written as LegaSqlite binds its QVariant.
int legaScritto(sqlite3_stmt *s, int i, const ValoreScritto &v, TestiSqlite &testi)
{
    struct
    {
        sqlite3_stmt *s;
        int i;
        TestiSqlite &testi;
        int operator()(ValoreScritto::Nullo) const { return sqlite3_bind_null(s, i); }
        int operator()(qint64 n) const { return sqlite3_bind_int64(s, i, n); }
        int operator()(double d) const { return sqlite3_bind_double(s, i, d); }
        int operator()(const QString &t) const
        {
            const std::string_view b = testi.Aggiungi(t);
            return sqlite3_bind_text(s, i, b.data(), int(b.size()), SQLITE_STATIC);
        }
        int operator()(QDate d) const { return LegaSqlite(s, i, QVariant(d), &testi); }
        int operator()(const QVariant &v) const { return LegaSqlite(s, i, v, &testi); }
    } lega{s, i, testi};
    return v.visita(lega);
}

// SommaImporti's state in SQLite's zeroed memory of the group, which is
// aligned for 8 bytes only: the 128-bit total is copied in and out.
struct SommaInCorso
{
    unsigned char totale[sizeof(Decimale::Raw)];
    bool valori;           // a value that is not Null was met
    bool oltre;            // the sum went beyond a Decimale
    sqlite3_value *guasto; // the first value that is no number
};

Decimale DecimaleSqlite(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Decimale(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Decimale::daDouble(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return Decimale::daVariant(
            QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return Decimale::daVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

Decimale Totale(const SommaInCorso &s)
{
    Decimale::Raw totale;
    std::memcpy(&totale, s.totale, sizeof totale);
    return Decimale::daRaw(totale);
}

void PassoSomma(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<SommaInCorso *>(sqlite3_aggregate_context(ctx, sizeof(SommaInCorso)));
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || s->guasto || s->oltre)
        return;
    s->valori = true;
    try {
        const Decimale::Raw totale = (Totale(*s) + DecimaleSqlite(argv[0])).raw();
        std::memcpy(s->totale, &totale, sizeof totale);
    } catch (const ErroreVb &e) {
        if (e.numero() == ErroreVb::Overflow)
            s->oltre = true;
        else if (!(s->guasto = sqlite3_value_dup(argv[0])))
            sqlite3_result_error_nomem(ctx);
    } catch (...) {
        // Nothing may cross SQLite's frames.
        sqlite3_result_error_nomem(ctx);
    }
}

// A whole sum is an INTEGER and one that a double carries a REAL, as SUM
// gives them; any other is its decimals' text.
void FineSomma(sqlite3_context *ctx)
{
    auto *s = static_cast<SommaInCorso *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->valori) {
        sqlite3_result_null(ctx);
    } else if (s->guasto) {
        sqlite3_result_value(ctx, s->guasto);
        sqlite3_value_free(s->guasto);
    } else if (s->oltre) {
        sqlite3_result_double(ctx, HUGE_VAL);
    } else {
        const Decimale d = Totale(*s);
        constexpr Decimale::Raw centesimo = Decimale::SCALA / 100;
        const Decimale::Raw centesimi = d.raw() / centesimo;
        if (d.raw() % Decimale::SCALA == 0 && d >= Decimale(std::numeric_limits<long long>::min())
            && d <= Decimale(std::numeric_limits<long long>::max()))
            sqlite3_result_int64(ctx, d.intero());
        // Whole cents below 10^13 units, as sums of amounts mostly are: the
        // double nearest to them, which a reader takes back as those cents.
        else if (d.raw() % centesimo == 0 && centesimi > -Decimale::Raw(1e15) && centesimi < Decimale::Raw(1e15))
            sqlite3_result_double(ctx, double(std::int64_t(centesimi)) / 100);
        else if (const double reale = d.toDouble(); std::fabs(reale) < 1e15 && Decimale::daDouble(reale) == d)
            sqlite3_result_double(ctx, reale);
        else
            sqlite3_result_text(ctx, d.testo().toLatin1().constData(), -1, SQLITE_TRANSIENT);
    }
}

} // namespace

void RegistraSommaImporti(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "SommaImporti", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               PassoSomma, FineSomma, nullptr);
}

void GestoreDb::Connessione::chiudiNativi()
{
    for (const auto &n : nativi)
        sqlite3_finalize(n.second);
    nativi.clear();
}

bool GestoreDb::Connessione::transazioneSqlite() const
{
    return sqlite3_get_autocommit(sqlite) == 0;
}

bool GestoreDb::Connessione::fileAltrove() const
{
    int spostato = 0;
    return sqlite && sqlite3_file_control(sqlite, "main", SQLITE_FCNTL_HAS_MOVED, &spostato) == SQLITE_OK
           && spostato != 0;
}

QString GestoreDb::apriSqlite(const QString &file, bool soloLettura)
{
    const QFileInfo info(file);
    if (!info.exists())
        throw ErroreVb(ErroreVb::FileNonTrovato, QStringLiteral("Impossibile trovare il file '%1'.").arg(file));
    // SQLite would wait for ever on a FIFO, and a folder is no file at all.
    if (info.isDir())
        throw ErroreVb(ErroreVb::FileNonTrovato,
                       QStringLiteral("'%1' è una cartella, non un file di database.").arg(file));
    if (!info.isFile())
        throw ErroreVb(ErroreVb::FileNonTrovato,
                       QStringLiteral("'%1' non è un file di database: è un file speciale del sistema.").arg(file));

    // SQLite counts every allocation under one lock of the whole process,
    // which a run's reads in other threads then wait on; nothing here reads
    // the count. Only possible before the library's first use.
    static std::once_flag senzaConteggi;
    std::call_once(senzaConteggi, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });

    auto c = std::make_shared<Connessione>();
    c->nomeQt = nuovoNomeQt();
    c->dialetto = Dialetto::SQLite;
    std::optional<ErroreVb> errore;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->nomeQt);
        db.setDatabaseName(info.absoluteFilePath());
        QString opzioni = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kAttesaBloccoSecondi * 1000);
        if (soloLettura)
            opzioni += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(opzioni);
        if (!db.open()) {
            errore = ErroreVb(ErroreVb::DatabaseDanneggiato,
                              QStringLiteral("Impossibile aprire il database '%1'. %2").arg(file, testoErrore(db.lastError())));
        } else {
            QSqlQuery q(db);
            // SQLite reads the header only at the first statement.
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                // A file that another connection holds to commit is no
                // damaged file.
                errore = erroreDa(q.lastError()).numero() == ErroreVb::DatiBloccati
                             ? ErroreVb(ErroreVb::DatiBloccati,
                                        QStringLiteral("Impossibile aprire il database '%1': è bloccato da un altro "
                                                       "utente che lo sta aggiornando. Riprovare tra poco.")
                                            .arg(file))
                             : ErroreVb(ErroreVb::DatabaseDanneggiato,
                                        QStringLiteral("Formato di database non riconosciuto '%1'.").arg(file));
            } else if (q.exec(QStringLiteral("SELECT Hash FROM VexaProtezione")) && q.next()) {
                // A file protected by a password keeps its SHA-256 here.
                const QByteArray atteso = q.value(0).toString().trimmed().toLatin1().toLower();
                const QByteArray dato = QCryptographicHash::hash(LeggiProp(QStringLiteral("DbAccPWD")).toString().toUtf8(),
                                                                 QCryptographicHash::Sha256).toHex();
                if (atteso != dato)
                    errore = ErroreVb(ErroreVb::PasswordNonValida, QStringLiteral("Password non valida."));
            }
            q.finish();
            if (errore) {
                db.close();
            } else {
                q.exec(QString::fromLatin1(kSqliteCache));
                if (const QVariant h = db.driver()->handle(); qstrcmp(h.typeName(), "sqlite3*") == 0)
                    c->sqlite = *static_cast<sqlite3 *const *>(h.constData());
                if (c->sqlite)
                    RegistraSommaImporti(c->sqlite);
            }
        }
    }
    if (errore) {
        QSqlDatabase::removeDatabase(c->nomeQt);
        throw *errore;
    }
    if (c->sqlite)
        c->lettori = std::make_shared<IstruzioniSqlite>(c->sqlite);
    c->file.emplace(info.absoluteFilePath());
    const QString nome = c->nomeQt;
    m_connessioni.insert(nome.toLower(), c);
    return nome;
}

long GestoreDb::eseguiSqlite(Connessione &c, const QString &chiave, const std::function<QString()> &sql,
                             std::span<const ValoreScritto> valori)
{
    auto it = c.nativi.find(chiave);
    if (it == c.nativi.end()) {
        if (c.nativi.size() >= kMaxNativi)
            c.chiudiNativi();
        sqlite3_stmt *s = nullptr;
        const QByteArray testo = sql().toUtf8();
        if (sqlite3_prepare_v3(c.sqlite, testo.constData(), int(testo.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(s);
            throw errore(c, erroreSqlite(c.sqlite));
        }
        it = c.nativi.emplace(chiave, s).first;
    }
    sqlite3_stmt *s = it->second;
    int rc = SQLITE_OK;
    for (std::size_t i = 0; i < valori.size() && rc == SQLITE_OK; ++i)
        rc = legaScritto(s, int(i) + 1, valori[i], c.testiNativi);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    const bool riuscita = rc == SQLITE_DONE;
    const long righe = riuscita ? sqlite3_changes(c.sqlite) : 0;
    const QSqlError e = riuscita ? QSqlError() : erroreSqlite(c.sqlite);
    sqlite3_reset(s);
    // Every run binds each value again: the bindings are not cleared, and
    // the texts they point to are given back only here.
    c.testiNativi.Svuota();
    if (!riuscita)
        throw errore(c, e);
    toccate(c, righe);
    return righe;
}

bool GestoreDb::OrdineBinario(const QString &connessione, const QString &tabella, const QString &colonna) const
{
    const Connessione &c = conn(connessione);
    if (!c.sqlite)
        return false;
    const char *collazione = nullptr;
    return sqlite3_table_column_metadata(c.sqlite, "main", tabella.toUtf8().constData(), colonna.toUtf8().constData(),
                                         nullptr, &collazione, nullptr, nullptr, nullptr)
               == SQLITE_OK
           && collazione && qstricmp(collazione, "BINARY") == 0;
}
