#include "GestoreDb.h"

#include "FileIni.h"
#include "Testo.h"
#include "UtilGen.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <optional>

namespace {

constexpr qsizetype kMaxPreparate = 64;
// Rows of one INSERT of InserisciNelGruppo at most; on PostgreSQL, rows
// of one JSON text (larger texts cost more in copies than they save in
// round trips).
constexpr qsizetype kRighePerIstruzione = 256;
constexpr qsizetype kRigheJson = 128;

QString nuovoNomeQt()
{
    static std::atomic<int> contatore{0};
    return QStringLiteral("VitralConn%1").arg(++contatore);
}

ErroreVb erroreStatement(const QString &dettaglio)
{
    return ErroreVb(ErroreVb::ChiamataOdbcFallita, QStringLiteral("Chiamata ODBC non riuscita. ") + dettaglio);
}

// An ODBC attribute value in braces, as the ODBC grammar wants it, so that
// ";" or "}" in a login or password cannot add attributes. Some drivers
// (psqlODBC) keep the braces of a plain login, so a login without special
// characters goes as it is.
QString valoreOdbc(const QString &valore, bool sempre = true)
{
    static const QRegularExpression speciali(QStringLiteral("[;{}=\\[\\]()?*!@,]|^\\s|\\s$"));
    if (!sempre && !valore.contains(speciali))
        return valore;
    QString v = valore;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

// A line of the database's own text that names the failure, without the
// driver manager's prefixes.
QString testoErrore(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

bool loginRifiutato(const QString &testo)
{
    static const char *const segni[] = {
        "password authentication failed", "no password supplied", "role \"",
        "28000", "28P01", "authentication failed", "Login failed",
    };
    for (const char *s : segni)
        if (testo.contains(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

// A file data source is an INI file whose section [ODBC] holds the connect
// attributes; the driver manager's own reading of such files is not
// dependable, so they become a connect text here.
QString testoDaFileDsn(const QString &file)
{
    const auto voci = FileIni::Voci(file, QStringLiteral("ODBC"));
    if (voci.isEmpty())
        throw erroreStatement(QStringLiteral("Origine dati su file non trovata o vuota: ") + file);
    QStringList parti;
    for (auto [k, v] : voci) {
        if (v.startsWith(u'{') && v.endsWith(u'}'))
            v = v.mid(1, v.size() - 2);
        parti << k + u'=' + (UgualeTesto(k, QStringLiteral("Driver")) ? u'{' + v + u'}' : valoreOdbc(v, false));
    }
    return parti.join(u';');
}

void testoJson(QString &json, QStringView t)
{
    json += u'"';
    // Characters that need no escape go in runs.
    qsizetype da = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        if (u != u'"' && u != u'\\' && u >= 0x20)
            continue;
        json += t.sliced(da, i - da);
        if (u < 0x20) {
            json += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            json += u'\\';
            json += QChar(u);
        }
        da = i + 1;
    }
    json += t.sliced(da);
    json += u'"';
}

// Rows as a JSON array of objects keyed by the columns in lower case, as
// the server names them; each value as the server reads it in the text of
// the column's type.
QString righeJson(const QStringList &colonne, std::span<const QVariant> valori)
{
    QStringList chiavi;
    for (const QString &c : colonne) {
        QString k;
        testoJson(k, c.toLower());
        chiavi << k + u':';
    }
    QString json;
    json.reserve(qsizetype(valori.size()) * 24);
    json += u'[';
    for (std::size_t i = 0; i < valori.size(); ++i) {
        const std::size_t colonna = i % std::size_t(colonne.size());
        if (colonna)
            json += u',';
        else
            json += i ? QStringLiteral("},{") : QStringLiteral("{");
        json += chiavi.at(qsizetype(colonna));
        const QVariant &v = valori[i];
        if (ValoreNulloSql(v)) {
            json += QStringLiteral("null");
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort: json += v.toString(); break;
        case QMetaType::Bool: json += v.toBool() ? QStringLiteral("true") : QStringLiteral("false"); break;
        case QMetaType::Double: testoJson(json, QString::number(v.toDouble(), 'g', 15)); break;
        case QMetaType::QDate: testoJson(json, v.toDate().toString(Qt::ISODate)); break;
        case QMetaType::QDateTime: testoJson(json, v.toDateTime().toString(Qt::ISODateWithMs)); break;
        case QMetaType::QTime: testoJson(json, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))); break;
        case QMetaType::QByteArray:
            testoJson(json, QStringLiteral("\\x") + QString::fromLatin1(v.toByteArray().toHex()));
            break;
        case QMetaType::QString: testoJson(json, *static_cast<const QString *>(v.constData())); break;
        default: testoJson(json, v.toString()); break;
        }
    }
    json += valori.empty() ? QStringLiteral("]") : QStringLiteral("}]");
    return json;
}

// SQLite's last failure on the connection, as Qt's driver reports one.
QSqlError erroreSqlite(sqlite3 *h)
{
    return QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(h)),
                     QSqlError::StatementError, QString::number(sqlite3_extended_errcode(h)));
}

// True when the connect text sets the attribute.
bool contieneAttributo(const QString &testo, const QString &attributo)
{
    const QRegularExpression re(QStringLiteral("(^|;)\\s*") + QRegularExpression::escape(attributo)
                                    + QStringLiteral("\\s*="),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(testo).hasMatch();
}

} // namespace

struct GestoreDb::Connessione
{
    QString nomeQt;
    Dialetto dialetto = Dialetto::SQLite;
    bool sqlServer = false;
    sqlite3 *sqlite = nullptr; // SQLite's own handle, which tells whether a transaction is open
    long righeToccate = 0;
    int livello = 0;
    // The open unit changed rows: a PostgreSQL transaction then holds an id.
    bool scrittoInUnita = false;
    bool confermaTentata = false;
    // Why every statement is refused: the unit ended under the program, or
    // its commit failed; kept after the unit when the connection may still
    // hold it (`guasta`), so that nothing can ever commit it.
    std::optional<ErroreVb> blocco;
    bool guasta = false;
    QHash<QString, QSqlQuery> preparate;
    std::shared_ptr<IstruzioniSqlite> lettori; // SQLite only
    // PostgreSQL only: the reads on the connection's own handle, and the
    // connection of the long reads outside a unit.
    std::shared_ptr<IstruzioniOdbc> odbc;
    std::shared_ptr<FlussoOdbc> flusso;
    // SQLite's own statements of InserisciNelGruppo, kept prepared; finalized
    // before the connection closes.
    std::unordered_map<QString, sqlite3_stmt *> nativi;
    TestiSqlite testiNativi; // their bound texts, while one runs

    void chiudiNativi()
    {
        for (const auto &n : nativi)
            sqlite3_finalize(n.second);
        nativi.clear();
    }

    QSqlDatabase db() const { return QSqlDatabase::database(nomeQt, false); }
    // Refuses every statement from now on: nothing is sent to the unit's
    // cursors either.
    void blocca(ErroreVb errore)
    {
        blocco = std::move(errore);
        if (odbc)
            odbc->Cursori().ChiusiOltre(0);
    }
    void verifica() const
    {
        if (blocco)
            throw *blocco;
    }
};

GestoreDb::GestoreDb() = default;

GestoreDb::~GestoreDb()
{
    const auto nomi = m_connessioni.keys();
    for (const QString &n : nomi)
        ChiudiConnessione(n);
}

GestoreDb::Connessione &GestoreDb::conn(const QString &nome) const
{
    if (m_ultima && nome == m_nomeUltima)
        return *m_ultima;
    auto it = m_connessioni.constFind(nome.toLower());
    if (it == m_connessioni.constEnd())
        throw ErroreVb(ErroreVb::ConnessioneInesistente,
                       QStringLiteral("Connessione inesistente: ") + nome);
    m_nomeUltima = nome;
    m_ultima = it->get();
    return **it;
}

bool GestoreDb::ConnessioneAperta(const QString &connessione) const
{
    return m_connessioni.contains(connessione.toLower());
}

QSqlDatabase GestoreDb::database(const QString &connessione) const
{
    const Connessione &c = conn(connessione);
    c.verifica();
    return c.db();
}

Dialetto GestoreDb::dialetto(const QString &connessione) const
{
    return conn(connessione).dialetto;
}

QString GestoreDb::ApriConnessione(const QString &nomeDb, int, bool soloLettura, bool, const QString &connect)
{
    const QString nome = nomeDb.trimmed();
    const bool odbc = IniziaCon(nome, QStringLiteral("ODBC;")) || nome.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive)
                      || !nome.contains(u'.');
    return odbc ? apriOdbc(nome, connect) : apriSqlite(nome, soloLettura);
}

QString GestoreDb::apriSqlite(const QString &file, bool soloLettura)
{
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        throw ErroreVb(ErroreVb::FileNonTrovato, QStringLiteral("Impossibile trovare il file '%1'.").arg(file));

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
        QString opzioni = QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000");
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
                errore = ErroreVb(ErroreVb::DatabaseDanneggiato,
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
                // A year's reads join and sort more than SQLite's default 2 MiB
                // of pages hold: with 8 MiB they no longer go back to the file
                // for the same pages, and a sort spills far less.
                q.exec(QStringLiteral("PRAGMA cache_size = -8192"));
                if (const QVariant h = db.driver()->handle(); qstrcmp(h.typeName(), "sqlite3*") == 0)
                    c->sqlite = *static_cast<sqlite3 *const *>(h.constData());
            }
        }
    }
    if (errore) {
        QSqlDatabase::removeDatabase(c->nomeQt);
        throw *errore;
    }
    if (c->sqlite)
        c->lettori = std::make_shared<IstruzioniSqlite>(c->sqlite);
    const QString nome = c->nomeQt;
    m_connessioni.insert(nome.toLower(), c);
    return nome;
}

QString GestoreDb::apriOdbc(const QString &nomeDb, const QString &connect)
{
    QString testo;
    if (IniziaCon(nomeDb, QStringLiteral("ODBC;"))) {
        testo = nomeDb.mid(5);
    } else {
        if (nomeDb.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive))
            testo = testoDaFileDsn(nomeDb);
        else
            testo = QStringLiteral("DSN=") + valoreOdbc(nomeDb, false);
        const QString uid = LeggiProp(QStringLiteral("DbSqlPubUID")).toString();
        const QString pwd = LeggiProp(QStringLiteral("DbSqlPubPWD")).toString();
        if (!uid.isEmpty()) {
            testo += QStringLiteral(";UID=") + valoreOdbc(uid, false);
            if (!pwd.isEmpty())
                testo += QStringLiteral(";PWD=") + valoreOdbc(pwd);
        }
    }
    QString extra = connect.trimmed();
    if (IniziaCon(extra, QStringLiteral("ODBC;")))
        extra = extra.mid(5);
    if (!extra.isEmpty())
        testo += (testo.endsWith(u';') ? QString() : QStringLiteral(";")) + extra;

    auto c = std::make_shared<Connessione>();
    c->nomeQt = nuovoNomeQt();
    c->sqlServer = true;
    c->dialetto = Dialetto::AltroOdbc;
    std::optional<ErroreVb> errore;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), c->nomeQt);
        db.setDatabaseName(testo);
        if (!db.open()) {
            const QString t = testoErrore(db.lastError());
            if (loginRifiutato(t))
                errore = ErroreVb(ErroreVb::LoginNonValido,
                                  QStringLiteral("Accesso non riuscito: utente o password non validi. ") + t);
            else
                errore = erroreStatement(t);
        } else if (db.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
            c->dialetto = Dialetto::PostgreSQL;
            // psqlODBC wraps each statement of a transaction in a savepoint
            // of its own and forgets it when the program sets one: those
            // forgotten savepoints stay open, each with its lock, until the
            // commit, so that a long unit of work fills the server's lock
            // table. The units' savepoints are all this layer's: the driver
            // is told to leave a failed statement alone, unless the connect
            // text chose otherwise.
            if (!contieneAttributo(testo, QStringLiteral("Protocol"))) {
                db.close();
                db.setDatabaseName(testo + (testo.endsWith(u';') ? QString() : QStringLiteral(";"))
                                   + QStringLiteral("Protocol=7.4-0"));
                if (!db.open())
                    errore = erroreStatement(testoErrore(db.lastError()));
            }
            if (!errore) {
                // The server plans a long read's cursor for reading it to
                // its end.
                QSqlQuery piano(db);
                piano.exec(QStringLiteral("SET cursor_tuple_fraction = 1"));
                c->odbc = std::make_shared<IstruzioniOdbc>(db);
            }
            c->flusso = std::make_shared<FlussoOdbc>(db.databaseName(), c->nomeQt + QStringLiteral("_flusso"));
        }
    }
    if (errore) {
        QSqlDatabase::removeDatabase(c->nomeQt);
        throw *errore;
    }
    const QString nome = c->nomeQt;
    m_connessioni.insert(nome.toLower(), c);
    return nome;
}

void GestoreDb::ChiudiConnessione(const QString &connessione)
{
    auto it = m_connessioni.find(connessione.toLower());
    if (it == m_connessioni.end())
        return;
    const QString nomeQt = (*it)->nomeQt;
    m_ultima = nullptr;
    m_nomeUltima.clear();
    (*it)->preparate.clear();
    (*it)->lettori.reset();
    (*it)->chiudiNativi();
    (*it)->flusso.reset();
    (*it)->odbc.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(nomeQt, false);
        if ((*it)->livello > 0)
            db.rollback();
        db.close();
    }
    m_connessioni.erase(it);
    QSqlDatabase::removeDatabase(nomeQt);
}

ErroreVb GestoreDb::erroreDa(const QSqlError &errore)
{
    const QString t = testoErrore(errore);
    const QString codice = errore.nativeErrorCode();
    if (t.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("PRIMARY KEY must be unique"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("duplicate key"), Qt::CaseInsensitive) || t.contains(QLatin1String("23505"))
        || codice == QLatin1String("2067") || codice == QLatin1String("1555") || codice == QLatin1String("23505"))
        return ErroreVb(ErroreVb::ChiaveDuplicata,
                        QStringLiteral("Le modifiche richieste non sono state apportate perché creerebbero valori "
                                       "duplicati nella chiave. ")
                            + t);
    return erroreStatement(t);
}

ErroreVb GestoreDb::ErroreOperazione(const QString &connessione, const QSqlError &errore)
{
    return this->errore(conn(connessione), errore);
}

ErroreVb GestoreDb::errore(Connessione &c, const QSqlError &e, bool unitaNota)
{
    if (c.blocco)
        return *c.blocco;
    if (c.livello == 0 || unitaNota || unitaInPiedi(c))
        return erroreDa(e);
    c.blocca(ErroreVb(ErroreVb::UnitaInterrotta,
                      QStringLiteral("La transazione è stata interrotta dal database: ") + testoErrore(e)));
    return *c.blocco;
}

bool GestoreDb::unitaInPiedi(Connessione &c)
{
    switch (c.dialetto) {
    case Dialetto::SQLite:
        return !c.sqlite || sqlite3_get_autocommit(c.sqlite) == 0;
    case Dialetto::PostgreSQL: {
        // An aborted transaction or a lost connection refuses the probe; a
        // transaction that the driver ended and began again has no id yet.
        QSqlQuery q(c.db());
        if (!q.exec(QStringLiteral("SELECT txid_current_if_assigned()")) || !q.next())
            return false;
        return !(c.scrittoInUnita && q.value(0).isNull());
    }
    case Dialetto::AltroOdbc:
        break;
    }
    return true;
}

void GestoreDb::Esegui(const QString &connessione, const QString &sql, int)
{
    Connessione &c = conn(connessione);
    c.verifica();
    QSqlQuery q(c.db());
    azione(c, q, &sql, true);
}

void GestoreDb::Esegui(const QString &connessione, const QString &sql, const QVariantList &valori)
{
    Connessione &c = conn(connessione);
    c.verifica();
    QSqlQuery &q = preparata(c, sql);
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, valori.at(i));
    azione(c, q, nullptr, true);
}

long GestoreDb::InserisciNelGruppo(const QString &connessione, const QString &tabella, const QStringList &colonne,
                                   std::span<const QVariant> valori)
{
    Connessione &c = conn(connessione);
    c.verifica();
    // On SQLite a statement that fails keeps the rows it wrote before (OR
    // FAIL): the caller's roll-back undoes them, and SQLite keeps no journal
    // of each statement, which a long run writes to a temporary file page
    // by page.
    const QString testa = (c.dialetto == Dialetto::SQLite ? QStringLiteral("INSERT OR FAIL INTO ")
                                                          : QStringLiteral("INSERT INTO "))
                          + tabella + QStringLiteral(" (") + colonne.join(QStringLiteral(", ")) + QStringLiteral(") ");
    const std::size_t perRiga = std::size_t(colonne.size());
    long scritte = 0;
    if (c.dialetto == Dialetto::PostgreSQL) {
        // The server makes the rows of the table's own types from a JSON
        // text, as it would from bound values, at the cost of one value.
        const QString sql = testa + QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", "))
                            + QStringLiteral(" FROM json_populate_recordset(CAST(NULL AS ") + tabella
                            + QStringLiteral("), CAST(? AS json))");
        const std::size_t passo = std::size_t(kRigheJson) * perRiga;
        for (std::size_t da = 0; da < valori.size(); da += passo) {
            const QVariant json = righeJson(colonne, valori.subspan(da, std::min(passo, valori.size() - da)));
            scritte += eseguiNelGruppo(c, sql, std::span<const QVariant>(&json, 1));
        }
        return scritte;
    }
    // INSERTs of a power of two rows each, so that a table needs few texts,
    // within the values a statement takes (SQLite's 32766; SQL Server, the
    // strictest of other servers, 2100).
    const qsizetype maxValori = c.dialetto == Dialetto::SQLite ? 32766 : 2000;
    qsizetype perIstruzione = kRighePerIstruzione;
    while (perIstruzione > 1 && perIstruzione * colonne.size() > maxValori)
        perIstruzione /= 2;
    const QString riga = u'(' + QStringLiteral("?,").repeated(colonne.size() - 1) + QStringLiteral("?)");
    const qsizetype righe = qsizetype(valori.size() / perRiga);
    for (qsizetype da = 0; da < righe;) {
        qsizetype n = perIstruzione;
        while (n > righe - da)
            n /= 2;
        QString sql = testa + QStringLiteral("VALUES ") + riga;
        for (qsizetype r = 1; r < n; ++r)
            sql += u',' + riga;
        const long fatte = eseguiNelGruppo(c, sql, valori.subspan(std::size_t(da) * perRiga, std::size_t(n) * perRiga));
        scritte += fatte;
        if (fatte < n)
            break;
        da += n;
    }
    return scritte;
}

long GestoreDb::eseguiNelGruppo(Connessione &c, const QString &sql, std::span<const QVariant> valori)
{
    if (c.sqlite)
        return eseguiSqlite(c, sql, valori);
    QSqlQuery &q = preparata(c, sql);
    for (std::size_t i = 0; i < valori.size(); ++i)
        q.bindValue(int(i), valori[i]);
    azione(c, q, nullptr, false);
    return c.righeToccate;
}

QSqlQuery &GestoreDb::preparata(Connessione &c, const QString &sql)
{
    auto it = c.preparate.find(sql);
    if (it == c.preparate.end()) {
        if (c.preparate.size() >= kMaxPreparate)
            c.preparate.clear();
        QSqlQuery q(c.db());
        if (!q.prepare(sql))
            throw errore(c, q.lastError());
        it = c.preparate.insert(sql, q);
    }
    return *it;
}

void GestoreDb::azione(Connessione &c, QSqlQuery &q, const QString *testo, bool proteggi)
{
    // On PostgreSQL a failed statement spoils the whole transaction; Jet and
    // SQLite let the unit go on, and callers (the retry on a duplicate key)
    // rely on that, so the statement gets a savepoint of its own.
    const bool protetto = proteggi && c.livello > 0 && c.dialetto == Dialetto::PostgreSQL;
    std::optional<QSqlQuery> sp;
    if (protetto) {
        sp.emplace(c.db());
        if (!sp->exec(QStringLiteral("SAVEPOINT vitral_istr")))
            throw errore(c, sp->lastError());
    }
    if (!(testo ? q.exec(*testo) : q.exec())) {
        const QSqlError e = q.lastError();
        // A savepoint that rolls back shows the unit standing; so does,
        // until the caller rolls it back, the unit of its own around a
        // statement that has none. SQLite tells at no cost.
        const bool ripristinato = protetto && sp->exec(QStringLiteral("ROLLBACK TO SAVEPOINT vitral_istr"));
        const bool nelGruppo = !proteggi && c.livello > 0 && c.dialetto != Dialetto::SQLite;
        throw errore(c, e, ripristinato || nelGruppo);
    }
    toccate(c, q.numRowsAffected());
    if (protetto)
        sp->exec(QStringLiteral("RELEASE SAVEPOINT vitral_istr"));
}

void GestoreDb::toccate(Connessione &c, long righe)
{
    c.righeToccate = righe;
    if (righe > 0 && c.livello > 0)
        c.scrittoInUnita = true;
}

long GestoreDb::eseguiSqlite(Connessione &c, const QString &sql, std::span<const QVariant> valori)
{
    auto it = c.nativi.find(sql);
    if (it == c.nativi.end()) {
        if (c.nativi.size() >= std::size_t(kMaxPreparate))
            c.chiudiNativi();
        sqlite3_stmt *s = nullptr;
        const QByteArray testo = sql.toUtf8();
        if (sqlite3_prepare_v3(c.sqlite, testo.constData(), int(testo.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(s);
            throw errore(c, erroreSqlite(c.sqlite));
        }
        it = c.nativi.emplace(sql, s).first;
    }
    sqlite3_stmt *s = it->second;
    int rc = SQLITE_OK;
    for (std::size_t i = 0; i < valori.size() && rc == SQLITE_OK; ++i)
        rc = LegaSqlite(s, int(i) + 1, valori[i], &c.testiNativi);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    const bool riuscita = rc == SQLITE_DONE;
    const long righe = riuscita ? sqlite3_changes(c.sqlite) : 0;
    const QSqlError e = riuscita ? QSqlError() : erroreSqlite(c.sqlite);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    c.testiNativi.Svuota();
    if (!riuscita)
        throw errore(c, e);
    toccate(c, righe);
    return righe;
}

LettoreSql GestoreDb::Leggi(const QString &connessione, const QString &sql, const QVariantList &valori)
{
    Connessione &c = conn(connessione);
    c.verifica();
    if (c.lettori || c.odbc) {
        QSqlError e;
        std::optional<LettoreSql> l = c.lettori ? c.lettori->Leggi(sql, valori, e) : c.odbc->Leggi(sql, valori, e);
        if (!l)
            throw errore(c, e);
        return std::move(*l);
    }
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    // Exact decimals: amounts arrive as text rather than doubles where
    // the driver can give them so.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw errore(c, q.lastError());
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, valori.at(i));
    if (!q.exec())
        throw errore(c, q.lastError());
    return LettoreSql::DaQuery(std::move(q));
}

LettoreSql GestoreDb::Scorri(const QString &connessione, const QString &sql, const QVariantList &valori)
{
    Connessione &c = conn(connessione);
    c.verifica();
    QSqlError e;
    std::optional<LettoreSql> l;
    if (c.odbc && c.livello > 0) {
        // Inside a unit the rows come through a cursor of its own
        // transaction, which sees its changes.
        l = c.odbc->Scorri(sql, valori, c.livello, e);
    } else if (c.flusso && c.flusso->Apri()) {
        l = c.flusso->Leggi(sql, valori, e);
    } else {
        // A server that refuses one more connection sends them at once.
        return Leggi(connessione, sql, valori);
    }
    if (!l)
        throw errore(c, e);
    return std::move(*l);
}

ConteggioAParte GestoreDb::ContaAParte(const QString &connessione, const QString &sql, const QVariantList &valori)
{
    const Connessione &c = conn(connessione);
    c.verifica();
    return ConteggioAParte(std::async(std::launch::async, [originale = c.nomeQt, sql, valori]() -> std::optional<long long> {
        // A connection belongs to the thread that opens it: this one is the
        // thread's own from its copy to its removal.
        const QString nome = nuovoNomeQt();
        std::optional<long long> n;
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(originale, nome);
            // An SQLite file that a writer holds is not waited for: the
            // caller counts on its own connection instead.
            if (db.driverName() == QLatin1String("QSQLITE"))
                db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0;QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                if (q.prepare(sql)) {
                    for (int i = 0; i < valori.size(); ++i)
                        q.bindValue(i, valori.at(i));
                    if (q.exec() && q.next())
                        n = q.value(0).toLongLong();
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
        return n;
    }));
}

std::optional<long long> ConteggioAParte::Pronto()
{
    if (m_esito.valid() && m_esito.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_conteggio = m_esito.get();
    return m_conteggio;
}

std::optional<long long> ConteggioAParte::Attendi()
{
    if (m_esito.valid())
        m_conteggio = m_esito.get();
    return m_conteggio;
}

long GestoreDb::RecordsAffected(const QString &connessione) const
{
    return conn(connessione).righeToccate;
}

std::shared_ptr<CopiaSqlite> GestoreDb::CopiaPerLetture(const QString &connessione) const
{
    const Connessione &c = conn(connessione);
    if (!c.sqlite)
        return nullptr;
    return CopiaSqlite::Apri(c.db().databaseName());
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

QVariant GestoreDb::LeggiProp(const QString &nome, int) const
{
    static const QString suffisso = QStringLiteral(":dbtiposql");
    const QString chiave = nome.toLower();
    if (chiave.endsWith(suffisso)) {
        auto it = m_connessioni.constFind(chiave.left(chiave.size() - suffisso.size()));
        return it != m_connessioni.constEnd() && (*it)->sqlServer;
    }
    return m_proprieta.value(chiave);
}

void GestoreDb::ScriviProp(const QString &nome, int, const QVariant &valore)
{
    m_proprieta.insert(nome.toLower(), valore);
}

void GestoreDb::isolamento(Connessione &c, const char *livello)
{
    // Errors are ignored: the level is a courtesy to the other programs.
    QSqlQuery q(c.db());
    q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL ") + QLatin1String(livello));
}

void GestoreDb::IniziaTransazione(const QString &connessione)
{
    Connessione &c = conn(connessione);
    c.verifica();
    QSqlDatabase db = c.db();
    if (c.livello == 0) {
        if (!db.transaction())
            throw erroreDa(db.lastError());
        c.scrittoInUnita = false;
        c.confermaTentata = false;
        c.livello = 1;
        if (c.sqlServer)
            isolamento(c, "READ UNCOMMITTED");
        return;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SAVEPOINT vitral_%1").arg(c.livello)))
        throw errore(c, q.lastError());
    ++c.livello;
}

void GestoreDb::ConfermaTransazione(const QString &connessione)
{
    Connessione &c = conn(connessione);
    if (c.livello == 0)
        throw erroreStatement(QStringLiteral("Nessuna transazione aperta."));
    c.verifica();
    QSqlDatabase db = c.db();
    if (c.livello == 1) {
        c.confermaTentata = true;
        if (!db.commit()) {
            c.blocca(erroreDa(db.lastError()));
            throw *c.blocco;
        }
        c.livello = 0;
        if (c.odbc)
            c.odbc->Cursori().ChiusiOltre(0);
        if (c.sqlServer)
            isolamento(c, "READ COMMITTED");
        return;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("RELEASE SAVEPOINT vitral_%1").arg(c.livello - 1)))
        throw errore(c, q.lastError());
    --c.livello;
    if (c.odbc)
        c.odbc->Cursori().PassanoA(c.livello);
}

bool GestoreDb::AnnullaTransazione(const QString &connessione)
{
    Connessione &c = conn(connessione);
    if (c.livello == 0)
        throw erroreStatement(QStringLiteral("Nessuna transazione aperta."));
    QSqlDatabase db = c.db();
    --c.livello;
    if (c.livello > 0) {
        // A unit that ended under the program took its savepoints along.
        if (c.blocco)
            return true;
        QSqlQuery q(db);
        const bool annullata = q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT vitral_%1").arg(c.livello));
        if (annullata && c.odbc)
            c.odbc->Cursori().ChiusiOltre(c.livello);
        if (annullata && q.exec(QStringLiteral("RELEASE SAVEPOINT vitral_%1").arg(c.livello)))
            return true;
        // The inner part stays in the unit: the outer one must not commit.
        const ErroreVb e = errore(c, q.lastError());
        if (e.numero() == ErroreVb::UnitaInterrotta)
            return true;
        c.blocca(ErroreVb(ErroreVb::UnitaInterrotta,
                          QStringLiteral("Annullamento parziale della transazione non riuscito: ") + e.descrizione()));
        return false;
    }

    bool annullata = true;
    const bool riuscito = db.rollback();
    if (c.odbc)
        c.odbc->Cursori().ChiusiOltre(0);
    if (!riuscito) {
        // SQLite that ended the transaction itself refuses the roll-back;
        // anything else keeps it from ever being committed.
        if (c.dialetto != Dialetto::SQLite || !c.sqlite || sqlite3_get_autocommit(c.sqlite) == 0) {
            c.guasta = true;
            c.blocca(ErroreVb(ErroreVb::ChiamataOdbcFallita,
                              QStringLiteral("La connessione al database non è più utilizzabile: ")
                                  + testoErrore(db.lastError())));
        }
    }
    // A commit that failed on a server connection that was lost meanwhile
    // may have been carried out all the same.
    if (c.confermaTentata && c.dialetto != Dialetto::SQLite) {
        QSqlQuery prova(db);
        annullata = prova.exec(QStringLiteral("SELECT 1"));
    }
    c.confermaTentata = false;
    c.scrittoInUnita = false;
    if (!c.guasta) {
        c.blocco.reset();
        if (c.sqlServer)
            isolamento(c, "READ COMMITTED");
    }
    return annullata;
}

int GestoreDb::LivelloTransazione(const QString &connessione) const
{
    return conn(connessione).livello;
}

bool GestoreDb::UnitaInterrotta(const QString &connessione) const
{
    const Connessione &c = conn(connessione);
    return c.livello > 0 && c.blocco.has_value();
}

void GestoreDb::VerificaUnita(const QString &connessione) const
{
    conn(connessione).verifica();
}

// ---- DatabaseDao ------------------------------------------------------------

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

} // namespace

QHash<QString, TipoColonna> DatabaseDao::TipiCampi(const QString &tabella) const
{
    QHash<QString, TipoColonna> tipi;
    QSqlQuery q(m_db.database(m_conn));
    q.setForwardOnly(true);
    const bool pg = m_db.dialetto(m_conn) == Dialetto::PostgreSQL;
    if (pg) {
        q.prepare(QStringLiteral("SELECT column_name, data_type FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND lower(table_name) = ?"));
        q.addBindValue(tabella.toLower());
    } else if (m_db.dialetto(m_conn) == Dialetto::SQLite) {
        // SQLite keeps the type as the table was declared with it.
        if (!UtilGen().NomeSqlValido(tabella))
            throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Tabella inesistente: ") + tabella);
        q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(tabella));
    } else {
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
