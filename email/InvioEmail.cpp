#include "InvioEmail.h"

#include "ErroreVb.h"
#include "FileSpeciale.h"
#include "MessaggioEmail.h"
#include "Testo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace InvioEmail {

namespace {

ErroreVb NonInviata(const QString &motivo)
{
    return ErroreVb(kErroreInvio, QStringLiteral("Invio email non riuscito: ") + motivo);
}

QString CertificatiAggiunti()
{
    return qEnvironmentVariable("VITRAL_SMTP_CA");
}

// Where and how to reach the SMTP server.
struct Server
{
    QString host;
    int porta = 25;
    bool tlsSubito = false; // TLS from the start (smtps)
    bool starttls = false;
};

Server LeggiServer(const Dati &d)
{
    Email::ControllaRiga(d.server, QStringLiteral("SMTP"));
    const QString testo = d.server.trimmed();
    const QUrl url(testo.contains(QStringLiteral("://")) ? testo : QStringLiteral("smtp://") + testo, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (schema != u"smtp" && schema != u"smtps") || !url.userInfo().isEmpty()
        || (!url.path().isEmpty() && url.path() != u"/") || url.hasQuery() || url.hasFragment())
        throw Email::DatoNonValido(QStringLiteral("SMTP"), QStringLiteral("server non valido: ") + testo);
    Server s;
    s.host = url.host();
    // 0 is no port given; a negative one would go, unsaid, to the
    // default port.
    if (d.porta < 0 || d.porta > 65535)
        throw Email::DatoNonValido(QStringLiteral("Porta"),
                                   QStringLiteral("%1 non è una porta (da 1 a 65535)").arg(d.porta));
    s.porta = d.porta > 0 ? d.porta : url.port(schema == u"smtps" ? 465 : 25);
    s.tlsSubito = schema == u"smtps" || (d.ssl && s.porta == 465);
    s.starttls = d.ssl && !s.tlsSubito;
    return s;
}

// How a sending program ended when it gave no reason: Qt's own text for it
// ("Unknown error", "Process crashed") tells the operator nothing.
QString FineSenzaMotivo(const QString &programma, const QProcess &p)
{
    return p.exitStatus() != QProcess::NormalExit
               ? QStringLiteral("%1 terminato in modo anomalo, senza dire perché").arg(programma)
               : QStringLiteral("%1 terminato con il codice %2, senza dire perché").arg(programma).arg(p.exitCode());
}

// ---- libcurl ----------------------------------------------------------------

struct Lettura
{
    const QByteArray *dati;
    qsizetype posizione = 0;
};

size_t LeggiMessaggio(char *buffer, size_t dimensione, size_t numero, void *utente)
{
    auto *l = static_cast<Lettura *>(utente);
    const qsizetype n = std::min<qsizetype>(qsizetype(dimensione * numero), l->dati->size() - l->posizione);
    memcpy(buffer, l->dati->constData() + l->posizione, size_t(n));
    l->posizione += n;
    return size_t(n);
}

// What the server last answered, and to what: a refusal is told by the
// command it answered (credentials never kept).
struct Dialogo
{
    // "SALUTO" (no command yet: the server's greeting), "MAIL", "RCPT",
    // "DATA", "FINE" (the message sent), else empty
    QByteArray comando = "SALUTO";
    QByteArray indirizzo; // of MAIL and RCPT
    QByteArray risposta;  // the server's last answer line
    bool congedo = false; // QUIT sent: what follows says nothing
    bool login = false;   // AUTH sent: the login was tried
};

int RegistraDialogo(CURL *, curl_infotype tipo, char *dati, size_t dimensione, void *utente)
{
    // Only the commands and the answers: the message's own bytes, which
    // pass here too, are not copied.
    if (tipo != CURLINFO_HEADER_OUT && tipo != CURLINFO_HEADER_IN)
        return 0;
    auto *d = static_cast<Dialogo *>(utente);
    const QByteArray riga = QByteArray(dati, qsizetype(dimensione)).trimmed();
    // The farewell after a refusal would hide the refusal.
    if (tipo == CURLINFO_HEADER_OUT && riga.toUpper().startsWith("QUIT"))
        d->congedo = true;
    if (d->congedo)
        return 0;
    if (tipo == CURLINFO_HEADER_OUT) {
        const QByteArray verbo = riga.left(4).toUpper();
        d->login = d->login || verbo == "AUTH";
        const bool indirizzo = verbo == "MAIL" || verbo == "RCPT";
        d->comando = indirizzo || verbo == "DATA" ? verbo : QByteArray();
        const qsizetype apre = riga.indexOf('<'), chiude = riga.indexOf('>');
        d->indirizzo = indirizzo && apre >= 0 && chiude > apre ? riga.mid(apre + 1, chiude - apre - 1) : QByteArray();
        d->risposta.clear();
    } else if (tipo == CURLINFO_HEADER_IN) {
        d->risposta = riga.left(300);
        if (d->comando == "DATA" && riga.startsWith("354"))
            d->comando = "FINE";
    }
    return 0;
}

QString Causa(CURLcode esito, const Dialogo &d, const Server &s, int attesa, const char *dettaglio)
{
    static const QRegularExpression controllo(QStringLiteral("[\\x00-\\x1f\\x7f]+"));
    const QString risposta = QString::fromUtf8(d.risposta).replace(controllo, QStringLiteral(" "));
    const int codice = risposta.left(3).toInt();
    const QString indirizzo = QString::fromUtf8(d.indirizzo);
    QString causa;
    switch (esito) {
    case CURLE_COULDNT_RESOLVE_HOST:
        causa = QStringLiteral("server SMTP %1 non trovato").arg(s.host);
        break;
    case CURLE_COULDNT_CONNECT:
        causa = QStringLiteral("impossibile collegarsi al server SMTP %1, porta %2").arg(s.host).arg(s.porta);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        causa = QStringLiteral("il server SMTP non ha risposto per %1 secondi").arg(attesa);
        break;
    case CURLE_LOGIN_DENIED:
        // libcurl gives the same when the server offers no way of logging
        // in with a password (then no login was tried) and when it takes
        // one only on a protected connection (530, 538).
        if (!d.login)
            causa = QStringLiteral("il server SMTP non offre un modo di autenticarsi con login e password");
        else if (codice == 530 || codice == 538)
            causa = QStringLiteral("il server SMTP accetta login e password solo su una connessione protetta (SSL)");
        else
            causa = QStringLiteral("login o password non accettati dal server SMTP");
        break;
    case CURLE_USE_SSL_FAILED:
        causa = QStringLiteral("il server SMTP non offre la connessione protetta (STARTTLS)");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        causa = QStringLiteral("il certificato del server SMTP non è valido o non è riconosciuto");
        break;
    case CURLE_SSL_CONNECT_ERROR:
        causa = QStringLiteral("connessione protetta (SSL) con il server SMTP non riuscita");
        break;
    default:
        if (codice == 530)
            causa = QStringLiteral("il server SMTP chiede l'autenticazione o una connessione protetta (SSL)");
        else if (codice == 552)
            causa = QStringLiteral("il server SMTP non accetta un messaggio così grande");
        else if (codice >= 400 && d.comando == "SALUTO")
            causa = QStringLiteral("il server SMTP non ha accettato la connessione");
        else if (codice >= 400 && d.comando == "RCPT")
            causa = QStringLiteral("il server SMTP ha rifiutato il destinatario ") + indirizzo;
        else if (codice >= 400 && d.comando == "MAIL")
            causa = QStringLiteral("il server SMTP ha rifiutato il mittente ") + indirizzo;
        else if (codice >= 400)
            causa = QStringLiteral("il server SMTP ha rifiutato il messaggio");
        else if (esito == CURLE_SEND_ERROR || esito == CURLE_RECV_ERROR || esito == CURLE_GOT_NOTHING)
            causa = QStringLiteral("la connessione con il server SMTP si è interrotta");
        else
            causa = QStringLiteral("errore di comunicazione con il server SMTP");
    }
    if (codice >= 400)
        return causa + QStringLiteral(" (risposta del server: %1)").arg(risposta);
    return causa + QStringLiteral(" (%1)").arg(QString::fromUtf8(dettaglio));
}

void InviaSmtp(const Dati &d, const Server &s, const QString &mittente, const QList<Email::Indirizzo> &destinatari,
               const QByteArray &messaggio)
{
    static const bool inizializzata = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!inizializzata)
        throw NonInviata(QStringLiteral("libcurl non inizializzata"));
    CURL *c = curl_easy_init();
    if (!c)
        throw NonInviata(QStringLiteral("libcurl non disponibile"));
    curl_slist *rcpt = nullptr;
    const auto libera = qScopeGuard([c, &rcpt] {
        curl_slist_free_all(rcpt);
        curl_easy_cleanup(c);
    });
    const QString host = s.host.contains(u':') ? u'[' + s.host + u']' : s.host;
    const QByteArray url =
        ((s.tlsSubito ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + host + u':' + QString::number(s.porta))
            .toUtf8();
    const QByteArray da = ('<' + mittente + '>').toUtf8();
    const QByteArray login = d.login.toUtf8();
    const QByteArray password = d.password.toUtf8();
    const QByteArray ca = CertificatiAggiunti().toLocal8Bit();
    for (const Email::Indirizzo &a : destinatari)
        rcpt = curl_slist_append(rcpt, ('<' + a.indirizzo + '>').toUtf8().constData());
    Lettura lettura{&messaggio};
    Dialogo dialogo;
    char errore[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(s.starttls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (!login.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, login.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, da.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, LeggiMessaggio);
    curl_easy_setopt(c, CURLOPT_READDATA, &lettura);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(messaggio.size()));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errore);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, RegistraDialogo);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogo);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Silence is what ends a sending, not its length: a large attachment on
    // a slow line takes the time it needs.
    const long attesa = std::max(1, d.attesa);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, attesa);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, attesa);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, attesa);
    const CURLcode esito = curl_easy_perform(c);
    if (esito != CURLE_OK)
        throw NonInviata(Causa(esito, dialogo, s, int(attesa), errore[0] ? errore : curl_easy_strerror(esito)));
}

// ---- msmtp ------------------------------------------------------------------

// A value of msmtp's settings between quotation marks: msmtp takes the
// outer ones away and keeps every character between them (no line breaks
// get here).
QByteArray Argomento(const QString &valore)
{
    return '"' + valore.toUtf8() + '"';
}

// msmtp's reason in words, from its own (English) text, which follows in
// brackets without the line naming the settings' temporary file.
QString CausaMsmtp(const QString &uscita, const Server &s, int attesa)
{
    static const QRegularExpression rifiutato(QStringLiteral("(recipient|envelope from) address (\\S+) not accepted"));
    QStringList righe = uscita.split(u'\n', Qt::SkipEmptyParts);
    righe.removeIf([](const QString &r) { return r.contains(QStringLiteral("could not send mail (account")); });
    const QString testo = righe.join(QStringLiteral("; "));
    // The cause is read in msmtp's own words only: the server's answer,
    // which it quotes, may hold any of them ("network", "TLS").
    QStringList proprie = righe;
    proprie.removeIf([](const QString &r) { return r.contains(QStringLiteral("server message:")); });
    const QString parole = proprie.join(QStringLiteral("; "));
    const auto dice = [&parole](const char *frase) { return parole.contains(QLatin1String(frase), Qt::CaseInsensitive); };
    QString causa;
    if (const QRegularExpressionMatch m = rifiutato.match(parole); m.hasMatch())
        causa = (m.captured(1) == u"recipient" ? QStringLiteral("il server SMTP ha rifiutato il destinatario ")
                                               : QStringLiteral("il server SMTP ha rifiutato il mittente "))
                + m.captured(2);
    else if (dice("cannot use a secure authentication method"))
        causa = QStringLiteral("msmtp non manda login e password su una connessione non protetta: attivare l'uso di SSL "
                               "o scegliere un altro tipo di invio");
    else if (dice("does not support authentication"))
        causa = QStringLiteral("il server SMTP non offre l'autenticazione su questa connessione (chiede forse SSL)");
    else if (dice("authentication failed"))
        causa = QStringLiteral("login o password non accettati dal server SMTP");
    else if (dice("timed out"))
        causa = QStringLiteral("il server SMTP non ha risposto per %1 secondi").arg(std::max(1, attesa));
    else if (dice("cannot locate host"))
        causa = QStringLiteral("server SMTP %1 non trovato").arg(s.host);
    else if (dice("cannot connect"))
        causa = QStringLiteral("impossibile collegarsi al server SMTP %1, porta %2").arg(s.host).arg(s.porta);
    // Broken off after it was made: a write or read that failed (on a
    // protected connection too, which is not then a TLS failure) or the
    // server gone before answering the message.
    else if (dice("network") || dice("TLS connection:") || dice("empty reply"))
        causa = QStringLiteral("la connessione con il server SMTP si è interrotta");
    else if (dice("does not support TLS"))
        causa = QStringLiteral("il server SMTP non offre la connessione protetta (STARTTLS)");
    else if (dice("certificate"))
        causa = QStringLiteral("il certificato del server SMTP non è valido o non è riconosciuto");
    else if (dice("TLS"))
        causa = QStringLiteral("connessione protetta (SSL) con il server SMTP non riuscita");
    else if (dice("did not accept the mail") || dice("does not accept mail data"))
        causa = QStringLiteral("il server SMTP ha rifiutato il messaggio");
    else if (dice("initial OK message"))
        causa = QStringLiteral("il server SMTP non ha accettato la connessione");
    else
        causa = QStringLiteral("msmtp non ha inviato il messaggio");
    return causa + QStringLiteral(" (%1)").arg(testo);
}

void InviaMsmtp(const Dati &d, const Server &s, const QString &mittente, const QList<Email::Indirizzo> &destinatari,
                const QByteArray &messaggio)
{
    // msmtp puts the user's or the host's name in place of %U, %H, %C and %M
    // in a sender, with no way to write them as they stand: the message
    // would leave from another address.
    static const QRegularExpression sostituiti(QStringLiteral("%[UHCM]"));
    if (mittente.contains(sostituiti))
        throw Email::DatoNonValido(QStringLiteral("Mittente"),
                                   QStringLiteral("msmtp sostituirebbe %U, %H, %C o %M nell'indirizzo ") + mittente
                                       + QStringLiteral(": scegliere un altro tipo di invio"));
    const QString msmtp = QStandardPaths::findExecutable(QStringLiteral("msmtp"));
    if (msmtp.isEmpty())
        throw NonInviata(QStringLiteral("msmtp non installato"));
    QString causa; // the folder is readable by the user alone
    const std::unique_ptr<QTemporaryDir> cartella = CartellaTemporanea(QStringLiteral("vitral-msmtp"), causa);
    if (!cartella)
        throw NonInviata(QStringLiteral("cartella temporanea non creata in ") + causa);
    const QString impostazioni = cartella->filePath(QStringLiteral("msmtprc"));
    {
        QFile f(impostazioni);
        // Where and why, in words: a full temporary folder, say.
        const auto nonScritte = [&f] {
            return NonInviata(QStringLiteral("impostazioni di msmtp non scritte in %1: %2").arg(f.fileName(), CausaFile(f)));
        };
        errno = 0;
        if (!f.open(QIODevice::WriteOnly)
            || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw nonScritte();
        const QString ca = CertificatiAggiunti();
        QByteArray testo = "account vitral\n";
        testo += "host " + Argomento(s.host) + '\n';
        testo += "port " + QByteArray::number(s.porta) + '\n';
        testo += "from " + Argomento(mittente) + '\n';
        testo += QByteArray("tls ") + (s.tlsSubito || s.starttls ? "on" : "off") + '\n';
        testo += QByteArray("tls_starttls ") + (s.starttls ? "on" : "off") + '\n';
        testo += "tls_trust_file " + (ca.isEmpty() ? QByteArray("system") : Argomento(ca)) + '\n';
        if (d.login.isEmpty()) {
            testo += "auth off\n";
        } else {
            testo += "auth on\nuser " + Argomento(d.login) + "\npassword " + Argomento(d.password) + '\n';
        }
        testo += "timeout " + QByteArray::number(std::max(1, d.attesa)) + "\naccount default : vitral\n";
        errno = 0;
        if (f.write(testo) != testo.size() || !f.flush())
            throw nonScritte();
    }
    QStringList argomenti{QStringLiteral("-C"), impostazioni, QStringLiteral("-f"), mittente, QStringLiteral("--")};
    for (const Email::Indirizzo &a : destinatari)
        argomenti << a.indirizzo;
    QProcess p;
    p.start(msmtp, argomenti);
    if (!p.waitForStarted(10000))
        throw NonInviata(QStringLiteral("msmtp non avviato: ") + p.errorString());
    p.write(messaggio);
    p.closeWriteChannel();
    // msmtp's own wait does not cover a TLS handshake the server never
    // answers: three times the wait in all.
    const int limite = 3 * std::max(1, d.attesa);
    if (!p.waitForFinished(limite * 1000)) {
        p.kill();
        p.waitForFinished(5000);
        throw NonInviata(QStringLiteral("l'invio con msmtp non si è concluso in %1 secondi: il server SMTP non "
                                        "risponde o è troppo lento")
                             .arg(limite));
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString uscita = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        throw NonInviata(CausaMsmtp(uscita.isEmpty() ? FineSenzaMotivo(QStringLiteral("msmtp"), p) : uscita, s, d.attesa));
    }
}

// ---- xdg-email --------------------------------------------------------------

// How long xdg-email may take to hand the message over.
constexpr int kConsegnaMs = 10000;

// A value of a mailto URI with what xdg-email leaves as it is (letters,
// digits, "-", ".", "@", "/") and every other byte percent-encoded.
QByteArray PerMailto(const QString &valore)
{
    return valore.toUtf8().toPercentEncoding("@/", "~_");
}

// The message as the mailto URI xdg-email would build from its options,
// built here: xdg-email hands a URI on as it is, while it reads its options
// through the shell's echo, which takes a backslash of a subject or text
// for an escape ("\n" a line break, "\c" the end of it) and a leading "-n"
// for its own option, refuses a recipient starting with "-" and an empty
// subject or text.
QByteArray Mailto(const Dati &d, const QList<Email::Indirizzo> &destinatari, const QString &allegato)
{
    QList<QByteArray> campi;
    if (!d.oggetto.isEmpty())
        campi << "subject=" + PerMailto(d.oggetto);
    if (!d.testo.isEmpty()) {
        QString testo = d.testo;
        testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        campi << "body=" + PerMailto(testo.replace(u'\n', QStringLiteral("\r\n")));
    }
    if (!allegato.isEmpty())
        campi << "attach=" + PerMailto(QFileInfo(allegato).absoluteFilePath());
    for (qsizetype i = 1; i < destinatari.size(); ++i)
        campi << "to=" + PerMailto(destinatari.at(i).indirizzo);
    const QByteArray primo = "mailto:" + PerMailto(destinatari.value(0).indirizzo);
    return campi.isEmpty() ? primo : primo + '?' + campi.join('&');
}

// xdg-email's reason in words, by its exit status, with its own last line:
// those before it name each program it tried and did not find.
QString CausaXdg(int esito, const QString &uscita)
{
    QString causa;
    switch (esito) {
    case 1: causa = QStringLiteral("xdg-email non ha accettato i dati del messaggio"); break;
    case 2: causa = QStringLiteral("allegato non trovato"); break;
    case 3: causa = QStringLiteral("nessun programma di posta trovato sul computer"); break;
    case 4: causa = QStringLiteral("il programma di posta non ha preso il messaggio"); break;
    default: causa = QStringLiteral("xdg-email terminato con il codice %1").arg(esito);
    }
    const QString ultima = uscita.trimmed().section(u'\n', -1).trimmed();
    return ultima.isEmpty() ? causa : causa + QStringLiteral(" (%1)").arg(ultima);
}

void ConsegnaXdg(const Dati &d, const QList<Email::Indirizzo> &destinatari, const QString &allegato)
{
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (programma.isEmpty())
        throw NonInviata(QStringLiteral("xdg-email non installato (pacchetto xdg-utils)"));
    if (!allegato.isEmpty() && !QFileInfo(allegato).isReadable())
        throw NonInviata(QStringLiteral("allegato %1 non leggibile").arg(allegato));
    // xdg-email ends once the mail program has the message, unless it
    // started that program itself (Thunderbird when not yet open), when it
    // lasts as long as the program: still running after a while, the
    // message is in the operator's hands. It is left running, never killed.
    auto *p = new QProcess(QCoreApplication::instance());
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    p->start(programma, {QString::fromLatin1(Mailto(d, destinatari, allegato))});
    if (!p->waitForStarted(10000)) {
        const QString motivo = p->errorString();
        delete p;
        throw NonInviata(QStringLiteral("xdg-email non avviato: ") + motivo);
    }
    if (!p->waitForFinished(kConsegnaMs))
        return;
    if (p->exitStatus() != QProcess::NormalExit)
        throw NonInviata(FineSenzaMotivo(QStringLiteral("xdg-email"), *p));
    if (p->exitCode() != 0)
        throw NonInviata(CausaXdg(p->exitCode(), QString::fromLocal8Bit(p->readAllStandardError())));
}

// ---- log --------------------------------------------------------------------

void Registra(const Dati &d, const QString &allegato, const QString &esito)
{
    if (d.fileLog.trimmed().isEmpty())
        return;
    static const QRegularExpression controllo(QStringLiteral("[\\x00-\\x1f\\x7f]+"));
    QStringList campi{QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), d.tipo,
                      d.mittente, d.a, d.oggetto, QFileInfo(allegato).fileName(), esito};
    for (QString &c : campi)
        c.replace(controllo, QStringLiteral(" "));
    // A log that cannot be written does not stop the sending. Opened without
    // waiting: a pipe that no one reads would hold the program for good.
    const int fd = ::open(QFile::encodeName(d.fileLog).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC,
                          0666);
    QFile f;
    if (fd >= 0 && f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        f.write((campi.join(QStringLiteral(" | ")) + u'\n').toUtf8());
    else if (fd >= 0)
        ::close(fd);
}

QString Esito(const ErroreVb &e)
{
    return QStringLiteral("NON inviata: ") + e.descrizione();
}

} // namespace

bool Completi(const Dati &d)
{
    return !d.login.trimmed().isEmpty() && !d.password.isEmpty() && !d.server.trimmed().isEmpty()
           && !d.a.trimmed().isEmpty();
}

void Invia(const Dati &d, const QString &allegato)
{
    try {
        const QList<Email::Indirizzo> destinatari = Email::LeggiDestinatari(d.a, QStringLiteral("Emailto"));
        Email::ControllaRiga(d.login, QStringLiteral("Login"));
        Email::ControllaRiga(d.password, QStringLiteral("Pwd"));
        Email::ControllaRiga(d.oggetto, QStringLiteral("Oggetto"));
        if (UgualeTesto(d.tipo, QStringLiteral("O"))) {
            ConsegnaXdg(d, destinatari, allegato);
            Registra(d, allegato, QStringLiteral("consegnata al programma di posta"));
            return;
        }
        if (!UgualeTesto(d.tipo, QStringLiteral("C")) && !UgualeTesto(d.tipo, QStringLiteral("E"))
            && !UgualeTesto(d.tipo, QStringLiteral("S")))
            throw Email::DatoNonValido(QStringLiteral("Tipo invio"),
                                       d.tipo.isEmpty() ? QStringLiteral("non impostato") : d.tipo);
        Email::Messaggio m;
        m.mittente = Email::LeggiIndirizzo(d.mittente, QStringLiteral("Mittente"));
        m.destinatari = destinatari;
        if (!d.risposta.trimmed().isEmpty())
            m.rispondiA = Email::LeggiIndirizzo(d.risposta, QStringLiteral("Indirizzo di risposta"));
        m.oggetto = d.oggetto;
        m.testo = d.testo;
        m.allegato = allegato;
        m.notifica = d.notifica;
        m.data = QDateTime::currentDateTime();
        const QByteArray messaggio = m.Componi();
        const Server s = LeggiServer(d);
        if (UgualeTesto(d.tipo, QStringLiteral("S")))
            InviaMsmtp(d, s, m.mittente.indirizzo, destinatari, messaggio);
        else
            InviaSmtp(d, s, m.mittente.indirizzo, destinatari, messaggio);
    } catch (const ErroreVb &e) {
        Registra(d, allegato, Esito(e));
        throw;
    }
    Registra(d, allegato, QStringLiteral("inviata"));
}

} // namespace InvioEmail
