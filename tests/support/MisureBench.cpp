#include "MisureBench.h"

#include "SupportoPg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The marker of the child's line among whatever else it prints.
const QByteArray kMarcatore = QByteArrayLiteral("misura-bench");

constexpr qsizetype kBlocco = 64 * 1024;

// Where the floor's reads end up, so that none of them can be left out.
volatile quint64 pozzo = 0;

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

long MisureBench::DaAmbiente(const char *variabile, long predefinito)
{
    bool ok = false;
    const long n = qEnvironmentVariable(variabile).toLong(&ok);
    return ok && n > 0 ? n : predefinito;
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

std::optional<QHash<QString, double>> MisureBench::EseguiFiglio(const QStringList &argomenti, QString *errore)
{
    QProcess figlio;
    figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    figlio.start(QCoreApplication::applicationFilePath(), QStringList{Figlio} + argomenti);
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
        const auto a = EseguiFiglio(primo, errore);
        const auto b = a ? EseguiFiglio(secondo, errore) : std::nullopt;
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

void MisureBench::Stampa(const Riga &r)
{
    QList<double> secondi, pavimento, rapporti;
    double picco = 0;
    for (const Coppia &c : r.misure) {
        const double s = c.run.value(QStringLiteral("secondi"));
        const double p = c.pavimento.value(QStringLiteral("secondi"));
        secondi.append(s);
        pavimento.append(p);
        rapporti.append(p > 0 ? s / p : 0.0);
        picco = std::max(picco, c.run.value(QStringLiteral("picco")));
    }
    const auto [minimo, massimo] = std::minmax_element(rapporti.cbegin(), rapporti.cend());
    const QString riga =
        QStringLiteral("BENCH %1 documenti %2  secondi %3  pavimento %4  rapporto %5x (%6x-%7x in %8)"
                       "  picco %9 MiB%10\n")
            .arg(r.run, -40)
            .arg(r.documenti, 7)
            .arg(mediana(secondi), 8, 'f', 2)
            .arg(mediana(pavimento), 7, 'f', 2)
            .arg(mediana(rapporti), 6, 'f', 2)
            .arg(rapporti.isEmpty() ? 0.0 : *minimo, 0, 'f', 2)
            .arg(rapporti.isEmpty() ? 0.0 : *massimo, 0, 'f', 2)
            .arg(rapporti.size())
            .arg(picco, 6, 'f', 1)
            .arg(r.nota.isEmpty() ? QString() : QStringLiteral("  ") + r.nota);
    const QByteArray byte = riga.toUtf8();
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
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *errore = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    for (qsizetype fatto = 0; fatto < byte.size();) {
        const ssize_t n = ::write(fd, byte.constData() + fatto, size_t(std::min(kBlocco, byte.size() - fatto)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *errore = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return false;
        }
        fatto += n;
    }
    return ::close(fd) == 0;
}

long MisureBench::LeggiSqlite(const QString &file, const QString &sql, QString *errore)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        *errore = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt *st = nullptr;
    const QByteArray testo = sql.toUtf8();
    if (sqlite3_prepare_v2(db, testo.constData(), int(testo.size()), &st, nullptr) != SQLITE_OK) {
        *errore = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return -1;
    }
    long righe = 0;
    quint64 somma = 0;
    int esito;
    while ((esito = sqlite3_step(st)) == SQLITE_ROW) {
        ++righe;
        const int colonne = sqlite3_column_count(st);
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

long MisureBench::CopiaPg(const QString &schema, const QString &sql, QString *errore)
{
    const QString programma = programmaPsql();
    if (programma.isEmpty()) {
        *errore = QStringLiteral("psql non trovato");
        return -1;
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
                           QStringLiteral("-c"), QStringLiteral("COPY (") + sql + QStringLiteral(") TO STDOUT")});
    if (!psql.waitForStarted(-1)) {
        *errore = psql.errorString();
        return -1;
    }
    // COPY's text form escapes line breaks inside values: a line is a row.
    long righe = 0;
    const auto leggi = [&] {
        const QByteArray parte = psql.readAllStandardOutput();
        righe += long(parte.count('\n'));
    };
    while (psql.state() != QProcess::NotRunning) {
        psql.waitForReadyRead(-1);
        leggi();
    }
    leggi();
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
        *errore = QStringLiteral("psql: ") + QString::fromLocal8Bit(psql.readAllStandardError()).trimmed();
        return -1;
    }
    return righe;
}
