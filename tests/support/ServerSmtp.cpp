#include "ServerSmtp.h"
#include "FileProva.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

namespace {

QStringList Testi(const QJsonArray &a)
{
    QStringList t;
    for (const QJsonValue &v : a)
        t << v.toString();
    return t;
}

} // namespace

ServerSmtp::ServerSmtp(Tls tls, QString utente, QString password, Guasto guasto)
    : m_tls(tls), m_guasto(guasto), m_utente(std::move(utente)), m_password(std::move(password))
{
}

ServerSmtp::~ServerSmtp()
{
    Ferma();
}

bool ServerSmtp::richiesto()
{
    return qEnvironmentVariable("VITRAL_SMTP_RICHIESTO") == QLatin1String("1");
}

QString ServerSmtp::Python()
{
    static const QString trovato = [] {
        QStringList candidati{QStringLiteral("/usr/bin/python3")};
        const QString nelPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!nelPath.isEmpty())
            candidati.prepend(nelPath);
        for (const QString &python : candidati) {
            QProcess p;
            p.start(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
            if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return python;
        }
        return QString();
    }();
    return trovato;
}

QString ServerSmtp::Certificato() const
{
    return m_cartella.filePath(QStringLiteral("certificato.pem"));
}

bool ServerSmtp::Avvia(QString *motivo)
{
    if (m_pozzo)
        return true;
    const QString python = Python();
    if (python.isEmpty()) {
        *motivo = QStringLiteral("python3 con aiosmtpd non installato (pacchetto python3-aiosmtpd)");
        return false;
    }
    if (!m_cartella.isValid() || !QDir(m_cartella.path()).mkpath(QStringLiteral("posta"))) {
        *motivo = QStringLiteral("cartella temporanea non creata");
        return false;
    }
    QStringList argomenti{QStringLiteral(VITRAL_POZZO_SMTP), QStringLiteral("--cartella"),
                          m_cartella.filePath(QStringLiteral("posta"))};
    if (m_tls != Tls::Nessuno) {
        const QString chiave = m_cartella.filePath(QStringLiteral("chiave.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), chiave, QStringLiteral("-out"), Certificato(),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            *motivo = QStringLiteral("certificato non creato con openssl: ")
                      + QString::fromLocal8Bit(openssl.readAllStandardError()) + openssl.errorString();
            return false;
        }
        argomenti << QStringLiteral("--tls")
                  << (m_tls == Tls::Starttls ? QStringLiteral("starttls") : QStringLiteral("implicito"))
                  << QStringLiteral("--certificato") << Certificato() << QStringLiteral("--chiave") << chiave;
        m_vecchioCa = qgetenv("VITRAL_SMTP_CA");
        qputenv("VITRAL_SMTP_CA", Certificato().toLocal8Bit());
        m_caImpostato = true;
    }
    static const QHash<Guasto, QString> guasti{{Guasto::Muto, QStringLiteral("muto")},
                                               {Guasto::CadeNeiDati, QStringLiteral("cade-nei-dati")},
                                               {Guasto::CadeDopoIDati, QStringLiteral("cade-dopo-i-dati")},
                                               {Guasto::RifiutaSaluto, QStringLiteral("rifiuta-saluto")},
                                               {Guasto::RifiutaIDati, QStringLiteral("rifiuta-i-dati")},
                                               {Guasto::RifiutaIlMessaggio, QStringLiteral("rifiuta-il-messaggio")},
                                               {Guasto::AutenticazioneSconosciuta,
                                                QStringLiteral("autenticazione-sconosciuta")},
                                               {Guasto::LoginSoloProtetto, QStringLiteral("login-solo-protetto")}};
    if (m_guasto != Guasto::Nessuno)
        argomenti << QStringLiteral("--guasto") << guasti.value(m_guasto);
    m_pozzo = std::make_unique<QProcess>();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("VITRAL_POZZO_UTENTE"), m_utente);
    ambiente.insert(QStringLiteral("VITRAL_POZZO_PASSWORD"), m_password);
    m_pozzo->setProcessEnvironment(ambiente);
    m_pozzo->start(python, argomenti);
    QDeadlineTimer scadenza(30000);
    QByteArray uscita;
    while (!scadenza.hasExpired() && !uscita.contains('\n')) {
        if (!m_pozzo->waitForReadyRead(200) && m_pozzo->state() == QProcess::NotRunning)
            break;
        uscita += m_pozzo->readAllStandardOutput();
    }
    if (uscita.startsWith("PORTA "))
        m_porta = uscita.mid(6).trimmed().toInt();
    if (m_porta <= 0) {
        *motivo = QStringLiteral("il server non risponde: ") + QString::fromLocal8Bit(uscita)
                  + QString::fromLocal8Bit(m_pozzo->readAllStandardError());
        Ferma();
        return false;
    }
    return true;
}

void ServerSmtp::Ferma()
{
    if (m_pozzo) {
        m_pozzo->closeWriteChannel();
        if (!m_pozzo->waitForFinished(5000)) {
            m_pozzo->kill();
            m_pozzo->waitForFinished(5000);
        }
        m_pozzo.reset();
    }
    if (m_caImpostato) {
        if (m_vecchioCa.isEmpty())
            qunsetenv("VITRAL_SMTP_CA");
        else
            qputenv("VITRAL_SMTP_CA", m_vecchioCa);
        m_caImpostato = false;
    }
}

int ServerSmtp::Messaggi() const
{
    return int(QDir(m_cartella.filePath(QStringLiteral("posta"))).entryList({QStringLiteral("*.eml")}).size());
}

QString ServerSmtp::Messaggio::intestazione(const QString &nome) const
{
    return Testi(intestazioni.value(nome.toLower()).toArray()).join(u'\n');
}

std::optional<ServerSmtp::Messaggio> ServerSmtp::Leggi(int n, int ms) const
{
    const QDir posta(m_cartella.filePath(QStringLiteral("posta")));
    const QString eml = posta.filePath(QStringLiteral("%1.eml").arg(n));
    QDeadlineTimer scadenza(ms);
    while (!QFile::exists(eml) && !scadenza.hasExpired())
        QThread::msleep(50);
    if (!QFile::exists(eml))
        return std::nullopt;
    Messaggio m;
    m.grezzo = LeggiFile(eml);
    const QJsonObject busta = QJsonDocument::fromJson(LeggiFile(posta.filePath(QStringLiteral("%1.json").arg(n)))).object();
    m.da = busta.value(QStringLiteral("da")).toString();
    m.a = Testi(busta.value(QStringLiteral("a")).toArray());
    m.autenticato = busta.value(QStringLiteral("autenticato")).toBool();
    m.tls = busta.value(QStringLiteral("tls")).toBool();

    const QString allegati = m_cartella.filePath(QStringLiteral("allegati-%1").arg(n));
    QDir().mkpath(allegati);
    QProcess lettore;
    lettore.start(Python(), {QStringLiteral(VITRAL_LEGGI_POSTA), eml, allegati});
    if (!lettore.waitForFinished(30000) || lettore.exitCode() != 0)
        return m;
    const QJsonObject letto = QJsonDocument::fromJson(lettore.readAllStandardOutput()).object();
    m.intestazioni = letto.value(QStringLiteral("intestazioni")).toObject();
    m.testo = letto.value(QStringLiteral("testo")).toString();
    for (const QJsonValue &a : letto.value(QStringLiteral("allegati")).toArray())
        m.allegati << a.toObject();
    m.difetti = Testi(letto.value(QStringLiteral("difetti")).toArray());
    return m;
}
