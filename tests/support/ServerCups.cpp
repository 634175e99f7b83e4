#include "ServerCups.h"
#include "FileProva.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {

const char *const kPpdCassetti = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VITRAL.PPD"
*Manufacturer: "Vitral"
*Product: "(Vitral Prova)"
*ModelName: "Vitral Prova Cassetti"
*ShortNickName: "Vitral Prova Cassetti"
*NickName: "Vitral Prova Cassetti"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*OpenUI *PageSize/Formato: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize Modulo/Modulo 200x300: "<</PageSize[567 850]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion Modulo/Modulo 200x300: "<</PageSize[567 850]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea A3/A3: "18 18 824 1173"
*ImageableArea A5/A5: "18 18 402 577"
*ImageableArea Letter/Letter: "18 18 594 774"
*ImageableArea Modulo/Modulo 200x300: "18 18 549 832"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A3/A3: "842 1191"
*PaperDimension A5/A5: "420 595"
*PaperDimension Letter/Letter: "612 792"
*PaperDimension Modulo/Modulo 200x300: "567 850"
*OpenUI *InputSlot/Cassetto: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Auto
*InputSlot Auto/Automatico: ""
*InputSlot Upper/Superiore: ""
*InputSlot Lower/Inferiore: ""
*InputSlot Manual/Manuale: ""
*InputSlot Cassetto5/Cassetto grande: ""
*CloseUI: *InputSlot
*DefaultFont: Courier
*Font Courier: Standard "(001.004)" Standard ROM
)PPD";

QString Programma(const QString &nome)
{
    return QStandardPaths::findExecutable(nome, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

} // namespace

ServerCups::ServerCups() = default;

ServerCups::~ServerCups()
{
    Ferma();
}

bool ServerCups::richiesto()
{
    return qEnvironmentVariable("VITRAL_CUPS_RICHIESTO") == QLatin1String("1");
}

QString ServerCups::Socket() const
{
    return m_cartella.filePath(QStringLiteral("cups.sock"));
}

bool ServerCups::Avvia(QString *motivo)
{
    if (m_avviato)
        return true;
    const QString cupsd = Programma(QStringLiteral("cupsd"));
    if (cupsd.isEmpty() || Programma(QStringLiteral("lpadmin")).isEmpty()) {
        *motivo = QStringLiteral("cupsd o lpadmin non installati (pacchetti cups-daemon, cups-client)");
        return false;
    }
    if (!m_cartella.isValid()) {
        *motivo = QStringLiteral("cartella temporanea non creata");
        return false;
    }
    const QDir dir(m_cartella.path());
    const bool root = ::geteuid() == 0;
    // As root the filters run as "lp", which must reach the spool.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther);
    dir.mkpath(QStringLiteral("log"));
    dir.mkpath(QStringLiteral("home"));
    dir.mkpath(QStringLiteral("uscite"));
    QByteArray files = "ServerRoot " + dir.path().toUtf8() + "\nRequestRoot " + dir.filePath("spool").toUtf8()
                       + "\nCacheDir " + dir.filePath("cache").toUtf8() + "\nStateDir "
                       + dir.filePath("state").toUtf8() + "\nErrorLog " + dir.filePath("log/error_log").toUtf8()
                       + "\nAccessLog " + dir.filePath("log/access_log").toUtf8() + "\nPageLog "
                       + dir.filePath("log/page_log").toUtf8() + "\nPrintcap " + dir.filePath("printcap").toUtf8()
                       + "\nFileDevice Yes\n";
    if (root) {
        files += "SystemGroup root\n";
    } else {
        // A scheduler of an ordinary user runs its filters as that user.
        const passwd *utente = ::getpwuid(::geteuid());
        const group *gruppo = ::getgrgid(::getegid());
        if (!utente || !gruppo) {
            *motivo = QStringLiteral("utente o gruppo corrente sconosciuto");
            return false;
        }
        files += QByteArray("User ") + utente->pw_name + "\nGroup " + gruppo->gr_name + "\nSystemGroup "
                 + gruppo->gr_name + "\n";
    }
    const QByteArray conf = "LogLevel info\nListen " + Socket().toUtf8()
                            + "\nBrowsing No\nWebInterface No\nDefaultAuthType None\nMaxJobTime 60\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    if (!ScriviFile(dir.filePath(QStringLiteral("cups-files.conf")), files)
        || !ScriviFile(dir.filePath(QStringLiteral("cupsd.conf")), conf)) {
        *motivo = QStringLiteral("configurazione non scrivibile");
        return false;
    }

    m_vecchioServer = qgetenv("CUPS_SERVER");
    m_vecchioRoot = qgetenv("CUPS_SERVERROOT");
    m_vecchioHome = qgetenv("HOME");
    qputenv("CUPS_SERVER", QFile::encodeName(Socket()));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(dir.path()));
    qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    cupsSetServer(nullptr);
    m_avviato = true;

    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("cupsd.conf")),
                           QStringLiteral("-s"), dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd->waitForStarted(5000)) {
        *motivo = QStringLiteral("cupsd non avviato: ") + m_cupsd->errorString();
        Ferma();
        return false;
    }
    const QDeadlineTimer scadenza(15000);
    while (!scadenza.hasExpired()) {
        if (m_cupsd->state() != QProcess::Running) {
            QFile log(dir.filePath(QStringLiteral("log/error_log")));
            log.open(QIODevice::ReadOnly);
            *motivo = QStringLiteral("cupsd è terminato: ") + QString::fromLocal8Bit(m_cupsd->readAll())
                      + QString::fromLocal8Bit(log.readAll().right(2000));
            Ferma();
            return false;
        }
        QString errore;
        if (QFileInfo::exists(Socket()) && Comando(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &errore)
                                               .contains(QStringLiteral("scheduler is running")))
            break;
        QThread::msleep(100);
    }
    if (scadenza.hasExpired()) {
        *motivo = QStringLiteral("cupsd non risponde sul suo socket");
        Ferma();
        return false;
    }

    m_ricevitore = std::make_unique<QProcess>();
    m_ricevitore->start(QStringLiteral(VITRAL_RICEVITORE), {dir.filePath(QStringLiteral("uscite"))});
    if (!m_ricevitore->waitForReadyRead(5000)) {
        *motivo = QStringLiteral("ricevitore dei lavori non avviato");
        Ferma();
        return false;
    }
    m_porta = m_ricevitore->readLine().trimmed().toInt();
    return true;
}

void ServerCups::Ferma()
{
    if (m_ricevitore) {
        m_ricevitore->kill();
        m_ricevitore->waitForFinished(3000);
        m_ricevitore.reset();
    }
    Spegni();
    if (m_avviato) {
        auto ripristina = [](const char *nome, const QByteArray &valore) {
            if (valore.isNull())
                qunsetenv(nome);
            else
                qputenv(nome, valore);
        };
        ripristina("CUPS_SERVER", m_vecchioServer);
        ripristina("CUPS_SERVERROOT", m_vecchioRoot);
        ripristina("HOME", m_vecchioHome);
        cupsSetServer(nullptr);
        m_avviato = false;
    }
}

void ServerCups::Spegni()
{
    if (!m_cupsd)
        return;
    if (m_sospeso)
        ::kill(pid_t(m_cupsd->processId()), SIGCONT);
    m_sospeso = false;
    m_cupsd->terminate();
    if (!m_cupsd->waitForFinished(10000)) {
        m_cupsd->kill();
        m_cupsd->waitForFinished(3000);
    }
    m_cupsd.reset();
}

bool ServerCups::Sospendi()
{
    if (!m_cupsd || ::kill(pid_t(m_cupsd->processId()), SIGSTOP) != 0)
        return false;
    m_sospeso = true;
    // The signal is taken when the scheduler next runs: wait until the
    // system shows it stopped ("T" after the name in /proc/<pid>/stat).
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_cupsd->processId()));
    const QDeadlineTimer scadenza(10000);
    while (!scadenza.hasExpired()) {
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray riga = stat.readAll();
        stat.close();
        if (riga.mid(riga.lastIndexOf(')') + 2, 1) == "T")
            return true;
        QThread::msleep(10);
    }
    return false;
}

QString ServerCups::Comando(const QString &programma, const QStringList &argomenti, QString *motivo) const
{
    QProcess p;
    p.start(Programma(programma), argomenti);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (motivo)
            *motivo = programma + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError())
                      + p.errorString();
        return {};
    }
    const QString uscita = QString::fromLocal8Bit(p.readAllStandardOutput());
    return uscita.isEmpty() ? QStringLiteral(" ") : uscita;
}

bool ServerCups::Lpadmin(const QStringList &argomenti, QString *motivo)
{
    return !Comando(QStringLiteral("lpadmin"), argomenti, motivo).isEmpty();
}

bool ServerCups::CodaGrezza(const QString &nome, QString *motivo)
{
    return Lpadmin({QStringLiteral("-p"), nome, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("socket://127.0.0.1:%1").arg(m_porta), QStringLiteral("-m"), QStringLiteral("raw")},
                   motivo);
}

bool ServerCups::CodaPdf(const QString &nome, QString *motivo)
{
    // The cups-pdf backend runs only as root, so only a root scheduler has it.
    if (::geteuid() != 0) {
        *motivo = QStringLiteral("cups-pdf funziona solo con un server che gira come root");
        return false;
    }
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    if (!QFileInfo::exists(ppd) || !QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf"))) {
        *motivo = QStringLiteral("cups-pdf non installato (pacchetto printer-driver-cups-pdf)");
        return false;
    }
    return Lpadmin({QStringLiteral("-p"), nome, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                    QStringLiteral("-P"), ppd},
                   motivo);
}

QString ServerCups::UscitaCassetti(const QString &nome) const
{
    // A "%" of the name would be an escape in the device URI.
    return m_cartella.filePath(QStringLiteral("uscite/") + QString(nome).replace(u'%', u'_') + QStringLiteral(".ps"));
}

bool ServerCups::CodaConPpd(const QString &nome, const QByteArray &testo, QString *motivo)
{
    const QString ppd = m_cartella.filePath(nome + QStringLiteral(".ppd"));
    if (!ScriviFile(ppd, testo)) {
        *motivo = QStringLiteral("PPD non scrivibile");
        return false;
    }
    return Lpadmin({QStringLiteral("-p"), nome, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("file://") + UscitaCassetti(nome), QStringLiteral("-P"), ppd},
                   motivo);
}

bool ServerCups::CodaCassetti(const QString &nome, QString *motivo)
{
    return CodaConPpd(nome, kPpdCassetti, motivo);
}

bool ServerCups::CodaRotta(const QString &nome, QString *motivo)
{
    // The PDF goes to a filter that always fails.
    QByteArray ppd(kPpdCassetti);
    ppd.replace("*TTRasterizer: Type42\n",
                "*TTRasterizer: Type42\n*cupsFilter2: \"application/pdf application/vnd.cups-postscript 0 /bin/false\"\n");
    return CodaConPpd(nome, ppd, motivo);
}

bool ServerCups::CodaSenzaCartaPredefinita(const QString &nome, QString *motivo)
{
    QByteArray ppd(kPpdCassetti);
    ppd.replace("*DefaultPageSize: A4\n", "");
    return CodaConPpd(nome, ppd, motivo);
}

int ServerCups::LavoriRicevuti() const
{
    return int(QDir(m_cartella.filePath(QStringLiteral("uscite")))
                   .entryList({QStringLiteral("lavoro-*.fatto")}, QDir::Files)
                   .size());
}

QByteArray ServerCups::LavoroRicevuto(int n, int ms) const
{
    const QString file = m_cartella.filePath(QStringLiteral("uscite/lavoro-%1.fatto").arg(n));
    const QDeadlineTimer scadenza(ms);
    while (!QFileInfo::exists(file) && !scadenza.hasExpired())
        QThread::msleep(50);
    return LeggiFile(file);
}

QStringList ServerCups::AttributiLavoro(int lavoro) const
{
    QStringList attributi;
    ipp_t *richiesta = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(lavoro);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    ipp_t *risposta = cupsDoRequest(CUPS_HTTP_DEFAULT, richiesta, "/");
    for (ipp_attribute_t *a = ippFirstAttribute(risposta); a; a = ippNextAttribute(risposta)) {
        if (!ippGetName(a))
            continue;
        char valore[2048];
        ippAttributeString(a, valore, sizeof(valore));
        attributi.append(QString::fromUtf8(ippGetName(a)) + u'=' + QString::fromUtf8(valore));
    }
    ippDelete(risposta);
    return attributi;
}

int ServerCups::UltimoLavoro() const
{
    cups_job_t *lavori = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &lavori, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int ultimo = 0;
    for (int i = 0; i < n; ++i)
        ultimo = std::max(ultimo, lavori[i].id);
    cupsFreeJobs(n, lavori);
    return ultimo;
}

bool ServerCups::AttendiLavoro(int lavoro, int ms) const
{
    const QDeadlineTimer scadenza(ms);
    while (!scadenza.hasExpired()) {
        for (const QString &a : AttributiLavoro(lavoro))
            if (a.startsWith(QStringLiteral("job-state="))
                && (a.endsWith(QStringLiteral("completed")) || a.endsWith(QStringLiteral("aborted"))
                    || a.endsWith(QStringLiteral("canceled"))))
                return true;
        QThread::msleep(100);
    }
    return false;
}

QString ServerCups::CartellaCupsPdf()
{
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly))
        for (const QByteArray &riga : conf.readAll().split('\n'))
            if (riga.trimmed().startsWith("Out "))
                out = QString::fromLocal8Bit(riga.trimmed().mid(4).trimmed());
    const passwd *utente = ::getpwuid(::geteuid());
    return out.replace(QStringLiteral("${HOME}"), utente ? QString::fromLocal8Bit(utente->pw_dir) : QString());
}
