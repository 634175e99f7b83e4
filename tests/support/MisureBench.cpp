#include "MisureBench.h"

#include "Globali.h"
#include "ImpostazioniSqlite.h"
#include "SupportoPg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <ctime>
#include <unistd.h>

namespace {

// The marker of the child's line among whatever else it prints.
const QByteArray kMarcatore = QByteArrayLiteral("misura-bench");

constexpr qsizetype kBlocco = 64 * 1024;
// The program's output files set the disk writing every 4 MiB as they are
// handed over: the floor's file is written with the same setting.
constexpr qsizetype kAvvioScrittura = 4 * 1024 * 1024;

// Where the floor's reads end up, so that none of them can be left out.
volatile quint64 pozzo = 0;

// The variable that tells a child which measure it takes.
const char *const kMisura = "VITRAL_BENCH_MISURA";

qint64 nanosecondi(clockid_t orologio)
{
    timespec t{};
    clock_gettime(orologio, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// User and system time of every thread of the process.
double cpuProcesso()
{
    return double(nanosecondi(CLOCK_PROCESS_CPUTIME_ID)) / 1e9;
}

qint64 adesso()
{
    return nanosecondi(CLOCK_MONOTONIC);
}

// The page faults and the context switches of all the process's threads so
// far: a thread of Qt's that takes turns with the measured one on its
// processor counts too.
std::pair<double, double> faultCambi()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return {double(uso.ru_minflt + uso.ru_majflt), double(uso.ru_nvcsw + uso.ru_nivcsw)};
}

// A connection of SQLite's own API set up as the program sets up its own:
// no count of allocations, the same page cache.
sqlite3 *apriSqlite(const QString &file, int modo, QString *errore)
{
    // Possible only before the library's first use; the program's
    // connections, when opened first, have done the same.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, modo | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK
        || sqlite3_exec(db, kSqliteCache, nullptr, nullptr, nullptr) != SQLITE_OK) {
        *errore = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// A value bound as the program binds it: whole numbers as integers, dates
// as ISO text, the rest as text.
int lega(sqlite3_stmt *st, int i, const QVariant &v)
{
    if (v.isNull())
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double: return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QDate: {
        const QByteArray iso = v.toDate().toString(Qt::ISODate).toUtf8();
        return sqlite3_bind_text(st, i, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray testo = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
    }
    }
}

// The statement prepared with its values bound; nullptr with the reason in
// `errore`.
sqlite3_stmt *preparaSqlite(sqlite3 *db, const IstruzioneSql &istruzione, QString *errore)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray testo = istruzione.sql.toUtf8();
    if (sqlite3_prepare_v2(db, testo.constData(), int(testo.size()), &st, nullptr) != SQLITE_OK) {
        *errore = QString::fromUtf8(sqlite3_errmsg(db));
        return nullptr;
    }
    for (int i = 0; i < istruzione.valori.size(); ++i) {
        if (lega(st, i + 1, istruzione.valori.at(i)) != SQLITE_OK) {
            *errore = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(st);
            return nullptr;
        }
    }
    return st;
}

// psql of the PATH, else of the newest installed server.
QString programmaPsql()
{
    const QString trovato = QStandardPaths::findExecutable(QStringLiteral("psql"));
    if (!trovato.isEmpty())
        return trovato;
    QStringList versioni = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versioni.begin(), versioni.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    for (auto it = versioni.crbegin(); it != versioni.crend(); ++it) {
        const QString p = QStringLiteral("/usr/lib/postgresql/%1/bin/psql").arg(*it);
        if (QFile::exists(p))
            return p;
    }
    return {};
}

// "Chiave=valore;..." of an ODBC connect text, keys in lower case.
QHash<QString, QString> campiOdbc(const QString &testo)
{
    QHash<QString, QString> campi;
    for (const QString &parte : testo.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype uguale = parte.indexOf(u'=');
        if (uguale > 0)
            campi.insert(parte.left(uguale).trimmed().toLower(), parte.mid(uguale + 1).trimmed());
    }
    return campi;
}

} // namespace

void MisureBench::PiattaformaSenzaSchermo()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void MisureBench::TieniSeChiesto(QTemporaryDir &cartella)
{
    if (!qEnvironmentVariableIsSet("VITRAL_BENCH_TIENI"))
        return;
    cartella.setAutoRemove(false);
    std::fprintf(stderr, "cartella della misura: %s\n", qPrintable(cartella.path()));
}

long MisureBench::DaAmbiente(const char *variabile, long predefinito)
{
    bool ok = false;
    const long n = qEnvironmentVariable(variabile).toLong(&ok);
    return ok && n > 0 ? n : predefinito;
}

double MisureBench::CaricoMedio()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    return f.readLine().split(' ').constFirst().toDouble();
}

MisureBench::Cronometro::Cronometro() : m_inizio(adesso()), m_cpu(cpuProcesso()), m_faultCambi(faultCambi()) {}

QHash<QString, double> MisureBench::Cronometro::Valori() const
{
    const auto [fault, cambi] = faultCambi();
    return {{QStringLiteral("secondi"), double(adesso() - m_inizio) / 1e9},
            {QStringLiteral("cpu"), cpuProcesso() - m_cpu},
            {QStringLiteral("fault"), fault - m_faultCambi.first},
            {QStringLiteral("cambi"), cambi - m_faultCambi.second}};
}

int MisureBench::NumeroMisura()
{
    return qEnvironmentVariableIntValue(kMisura);
}

double MisureBench::PiccoMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (QByteArray riga = f.readLine(); !riga.isEmpty(); riga = f.readLine())
        if (riga.startsWith("VmHWM:"))
            return riga.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    return -1;
}

void MisureBench::Riporta(const QHash<QString, double> &valori)
{
    QByteArray riga = kMarcatore;
    for (auto it = valori.constBegin(); it != valori.constEnd(); ++it)
        riga += ' ' + it.key().toUtf8() + '=' + QByteArray::number(it.value(), 'g', 12);
    riga += " picco=" + QByteArray::number(PiccoMiB(), 'f', 1) + '\n';
    std::fwrite(riga.constData(), 1, size_t(riga.size()), stdout);
    std::fflush(stdout);
}

namespace {

std::optional<QHash<QString, double>> eseguiFiglio(const QStringList &argomenti, int misura, QString *errore)
{
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QLatin1String(kMisura), QString::number(misura));
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    figlio.start(QCoreApplication::applicationFilePath(), QStringList{MisureBench::Figlio} + argomenti);
    if (!figlio.waitForStarted(-1) || !figlio.waitForFinished(-1)) {
        *errore = figlio.errorString();
        return std::nullopt;
    }
    if (figlio.exitStatus() != QProcess::NormalExit || figlio.exitCode() != 0) {
        *errore = QStringLiteral("la misura \"%1\" è finita con codice %2")
                      .arg(argomenti.value(0))
                      .arg(figlio.exitStatus() == QProcess::NormalExit ? figlio.exitCode() : -1);
        return std::nullopt;
    }
    const QList<QByteArray> righe = figlio.readAllStandardOutput().split('\n');
    for (auto it = righe.crbegin(); it != righe.crend(); ++it) {
        if (!it->startsWith(kMarcatore))
            continue;
        QHash<QString, double> valori;
        for (const QByteArray &campo : it->mid(kMarcatore.size()).split(' ')) {
            const qsizetype uguale = campo.indexOf('=');
            if (uguale > 0)
                valori.insert(QString::fromUtf8(campo.left(uguale)), campo.mid(uguale + 1).toDouble());
        }
        return valori;
    }
    *errore = QStringLiteral("la misura \"%1\" non ha dato i suoi valori").arg(argomenti.value(0));
    return std::nullopt;
}

} // namespace

std::optional<QHash<QString, double>> MisureBench::EseguiFiglio(const QStringList &argomenti, QString *errore)
{
    return eseguiFiglio(argomenti, 0, errore);
}

int MisureBench::Volte()
{
    return int(DaAmbiente("VITRAL_BENCH_VOLTE", 3));
}

std::optional<QList<MisureBench::Coppia>> MisureBench::EseguiCoppie(
    const QStringList &run, const QStringList &pavimento, bool pavimentoPrima, QString *errore,
    const std::function<QString(const Coppia &)> &controlla)
{
    QList<Coppia> coppie;
    for (int i = 0; i < Volte(); ++i) {
        const QStringList &primo = pavimentoPrima ? pavimento : run;
        const QStringList &secondo = pavimentoPrima ? run : pavimento;
        const auto a = eseguiFiglio(primo, i, errore);
        const auto b = a ? eseguiFiglio(secondo, i, errore) : std::nullopt;
        if (!b)
            return std::nullopt;
        Coppia c = pavimentoPrima ? Coppia{*b, *a} : Coppia{*a, *b};
        if (controlla) {
            *errore = controlla(c);
            if (!errore->isEmpty())
                return std::nullopt;
        }
        coppie.append(std::move(c));
    }
    return coppie;
}

namespace {

double mediana(QList<double> valori)
{
    std::sort(valori.begin(), valori.end());
    const qsizetype n = valori.size();
    return n == 0 ? 0 : n % 2 ? valori[n / 2] : (valori[n / 2 - 1] + valori[n / 2]) / 2;
}

} // namespace

namespace {

// Medians of one measure of a run and of its floor, and of their ratio with
// its lowest and highest.
struct Confronto
{
    double run = 0;
    double pavimento = 0;
    double rapporto = 0;
    double minimo = 0;
    double massimo = 0;

    Confronto(const QList<MisureBench::Coppia> &misure, const QString &chiave)
    {
        QList<double> r, p, q;
        for (const MisureBench::Coppia &c : misure) {
            r.append(c.run.value(chiave));
            p.append(c.pavimento.value(chiave));
            q.append(p.constLast() > 0 ? r.constLast() / p.constLast() : 0.0);
        }
        run = mediana(r);
        pavimento = mediana(p);
        rapporto = mediana(q);
        if (!q.isEmpty()) {
            minimo = *std::min_element(q.cbegin(), q.cend());
            massimo = *std::max_element(q.cbegin(), q.cend());
        }
    }
    QString testo(const QString &nome, int volte) const
    {
        return QStringLiteral("%1 %2  pavimento %3  rapporto %4x (%5x-%6x in %7)")
            .arg(nome)
            .arg(run, 8, 'f', 2)
            .arg(pavimento, 7, 'f', 2)
            .arg(rapporto, 6, 'f', 2)
            .arg(minimo, 0, 'f', 2)
            .arg(massimo, 0, 'f', 2)
            .arg(volte);
    }
};

} // namespace

void MisureBench::Stampa(const Riga &r)
{
    double picco = 0;
    for (const Coppia &c : r.misure)
        picco = std::max(picco, c.run.value(QStringLiteral("picco")));
    const int volte = int(r.misure.size());
    const bool cpu = r.base == QLatin1String("cpu");
    QString riga = QStringLiteral("BENCH %1 documenti %2  ").arg(r.run, -40).arg(r.documenti, 7)
                   + Confronto(r.misure, r.base).testo(cpu ? QStringLiteral("cpu") : QStringLiteral("secondi"), volte)
                   + QStringLiteral("  picco %1 MiB  carico %2").arg(picco, 6, 'f', 1).arg(CaricoMedio(), 0, 'f', 2);
    // Page faults and context switches cost wall-clock time that counting
    // instructions does not see.
    const Confronto fault(r.misure, QStringLiteral("fault"));
    const Confronto cambi(r.misure, QStringLiteral("cambi"));
    riga += QStringLiteral("  fault %1/%2  cambi %3/%4")
                .arg(fault.run, 0, 'f', 0)
                .arg(fault.pavimento, 0, 'f', 0)
                .arg(cambi.run, 0, 'f', 0)
                .arg(cambi.pavimento, 0, 'f', 0);
    if (cpu)
        riga += QStringLiteral("  muro: ") + Confronto(r.misure, QStringLiteral("secondi")).testo(QStringLiteral("secondi"), volte);
    if (!r.nota.isEmpty())
        riga += QStringLiteral("  ") + r.nota;
    const QByteArray byte = (riga + u'\n').toUtf8();
    std::fwrite(byte.constData(), 1, size_t(byte.size()), stdout);
    std::fflush(stdout);
}

void MisureBench::StampaFallita(const QString &run, const QString &motivo)
{
    const QByteArray byte = QStringLiteral("BENCH %1 NON RIUSCITO: %2\n").arg(run, -40).arg(motivo).toUtf8();
    std::fwrite(byte.constData(), 1, size_t(byte.size()), stdout);
    std::fflush(stdout);
}

bool MisureBench::ScriviABlocchi(const QString &file, const QByteArray &byte, QString *errore)
{
    const QByteArray bersaglio = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    QByteArray temporaneo = bersaglio + ".XXXXXX";
    const int fd = mkostemp(temporaneo.data(), O_CLOEXEC);
    const auto fallita = [&] {
        *errore = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporaneo.constData());
        return false;
    };
    if (fd < 0)
        return fallita();
    qsizetype avviati = 0;
    for (qsizetype fatto = 0; fatto < byte.size();) {
        const ssize_t n = ::write(fd, byte.constData() + fatto, size_t(std::min(kBlocco, byte.size() - fatto)));
        if (n < 0 && errno != EINTR)
            return fallita();
        fatto += std::max<ssize_t>(n, 0);
        if (fatto - avviati >= kAvvioScrittura) {
            ::sync_file_range(fd, avviati, fatto - avviati, SYNC_FILE_RANGE_WRITE);
            avviati = fatto;
        }
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        return fallita();
    if (::rename(temporaneo.constData(), bersaglio.constData()) != 0) {
        *errore = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(temporaneo.constData());
        return false;
    }
    return true;
}

long MisureBench::LeggiSqlite(const QString &file, const IstruzioneSql &istruzione, QString *errore)
{
    sqlite3 *db = apriSqlite(file, SQLITE_OPEN_READONLY, errore);
    if (!db)
        return -1;
    sqlite3_stmt *st = preparaSqlite(db, istruzione, errore);
    if (!st) {
        sqlite3_close(db);
        return -1;
    }
    long righe = 0;
    quint64 somma = 0;
    int esito;
    const int colonne = sqlite3_column_count(st);
    while ((esito = sqlite3_step(st)) == SQLITE_ROW) {
        ++righe;
        for (int i = 0; i < colonne; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                somma += quint64(sqlite3_column_int64(st, i));
                break;
            case SQLITE_FLOAT:
                somma += quint64(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT: {
                const unsigned char *t = sqlite3_column_text(st, i);
                somma += quint64(sqlite3_column_bytes(st, i)) + (t ? t[0] : 0);
                break;
            }
            case SQLITE_BLOB:
                somma += quint64(sqlite3_column_bytes(st, i)) + quintptr(sqlite3_column_blob(st, i));
                break;
            default:
                break;
            }
        }
    }
    if (esito != SQLITE_DONE) {
        *errore = QString::fromUtf8(sqlite3_errmsg(db));
        righe = -1;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    pozzo = somma;
    return righe;
}

std::optional<QList<long>> MisureBench::EseguiSqlite(const QString &file, const QList<IstruzioneSql> &istruzioni,
                                                     QString *errore)
{
    sqlite3 *db = apriSqlite(file, SQLITE_OPEN_READWRITE, errore);
    if (!db)
        return std::nullopt;
    QList<long> toccate;
    bool riuscito = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const IstruzioneSql &istruzione : istruzioni) {
        sqlite3_stmt *st = riuscito ? preparaSqlite(db, istruzione, errore) : nullptr;
        riuscito = st && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
        if (!riuscito)
            break;
        toccate.append(long(sqlite3_changes(db)));
    }
    riuscito = riuscito && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!riuscito && errore->isEmpty())
        *errore = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    if (!riuscito)
        return std::nullopt;
    return toccate;
}

QString MisureBench::ConValori(const IstruzioneSql &istruzione)
{
    QString testo;
    qsizetype valore = 0;
    bool citazione = false;
    for (const QChar ch : istruzione.sql) {
        if (ch == u'\'')
            citazione = !citazione;
        if (ch != u'?' || citazione) {
            testo += ch;
            continue;
        }
        const QVariant v = istruzione.valori.value(valore++);
        const int tipo = v.typeId() == QMetaType::QDate ? SqlData
                         : v.typeId() == QMetaType::QString ? SqlTesto
                                                             : SqlNumero;
        testo += goUtil.ValoreSql(v, tipo);
    }
    return testo;
}

bool MisureBench::Psql(const QString &schema, const QString &comandi, QString *errore,
                       const std::function<void(const QByteArray &)> &ricevi)
{
    const QString programma = programmaPsql();
    if (programma.isEmpty()) {
        *errore = QStringLiteral("psql non trovato");
        return false;
    }
    const QHash<QString, QString> campi = campiOdbc(SupportoPg::connectBase());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PGPASSWORD"), SupportoPg::password());
    ambiente.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c search_path=") + schema);
    QProcess psql;
    psql.setProcessEnvironment(ambiente);
    psql.setProcessChannelMode(QProcess::SeparateChannels);
    psql.start(programma, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                           QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                           campi.value(QStringLiteral("server"), QStringLiteral("127.0.0.1")), QStringLiteral("-p"),
                           campi.value(QStringLiteral("port"), QStringLiteral("5432")), QStringLiteral("-U"),
                           SupportoPg::utente(), QStringLiteral("-d"), campi.value(QStringLiteral("database")),
                           QStringLiteral("-c"), comandi});
    if (!psql.waitForStarted(-1)) {
        *errore = psql.errorString();
        return false;
    }
    const auto leggi = [&] {
        const QByteArray parte = psql.readAllStandardOutput();
        if (ricevi && !parte.isEmpty())
            ricevi(parte);
    };
    while (psql.state() != QProcess::NotRunning) {
        psql.waitForReadyRead(-1);
        leggi();
    }
    leggi();
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
        *errore = QStringLiteral("psql: ") + QString::fromLocal8Bit(psql.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

long MisureBench::CopiaPg(const QString &schema, const IstruzioneSql &istruzione, QString *errore)
{
    // COPY's text form escapes line breaks inside values: a line is a row.
    long righe = 0;
    const bool riuscito =
        Psql(schema, QStringLiteral("COPY (") + ConValori(istruzione) + QStringLiteral(") TO STDOUT"), errore,
             [&righe](const QByteArray &parte) { righe += long(parte.count('\n')); });
    return riuscito ? righe : -1;
}
