#include "MessaggioEmail.h"

#include "ErroreVb.h"
#include "FileSpeciale.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <algorithm>

#include <cerrno>

namespace Email {

namespace {

const QByteArray kAcapo = "\r\n";
// The longest quoted name kept on one line with its address (up to 254
// bytes), the header's name and the brackets, within 998 bytes.
constexpr qsizetype kNomeSuUnaRiga = 700;
// The longest line that holds an encoded word (RFC 2047).
constexpr qsizetype kRigaCodificata = 76;

bool AsciiStampabile(const QString &testo)
{
    for (const QChar c : testo)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Base64 in lines of 76 characters.
QByteArray Base64Righe(const QByteArray &dati)
{
    const QByteArray b64 = dati.toBase64();
    QByteArray uscita;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        uscita += b64.mid(i, 76) + kAcapo;
    return uscita;
}

// An address of a header whose line already holds `usati` characters.
QByteArray IndirizzoIntestazione(const Indirizzo &a, int usati)
{
    const QByteArray indirizzo = "<" + a.indirizzo.toLatin1() + '>';
    if (a.nome.isEmpty())
        return a.indirizzo.toLatin1();
    // A name too long for one line of the header goes in encoded words,
    // which fold: a line may not pass 998 bytes. So does one holding "=?":
    // mail programs read an encoded word even between quotation marks.
    const QString traVirgolette = NomeTraVirgolette(a.nome);
    if (AsciiStampabile(a.nome) && !a.nome.contains(QStringLiteral("=?")) && traVirgolette.size() <= kNomeSuUnaRiga)
        return traVirgolette.toLatin1() + ' ' + indirizzo;
    // The address goes on a line of its own when the last word's would pass
    // 76 characters with it.
    const QByteArray nome = CodificaTesto(a.nome, true, usati);
    const qsizetype acapo = nome.lastIndexOf('\n');
    const qsizetype ultima = acapo < 0 ? usati + nome.size() : nome.size() - acapo - 1;
    return nome + (ultima + 1 + indirizzo.size() <= kRigaCodificata ? QByteArray(" ") : kAcapo + ' ') + indirizzo;
}

// The file name of an attachment as a parameter of its headers. Mail
// programs read an encoded word ("=?UTF-8?B?...?=") even between quotation
// marks: a name that holds one is percent-encoded, as the subject is
// encoded, to reach them as it is.
QByteArray ParametroNome(const QString &parametro, const QString &nome)
{
    if (AsciiStampabile(nome) && !nome.contains(u'"') && !nome.contains(u'\\') && !nome.contains(QStringLiteral("=?")))
        return parametro.toLatin1() + "=\"" + nome.toLatin1() + '"';
    return parametro.toLatin1() + "*=UTF-8''" + nome.toUtf8().toPercentEncoding();
}

// A domain written in its own letters (caffè.it) as SMTP and the headers
// carry it, in ASCII (xn--caff-8oa.it); one that has no such form is left
// as it is, to be refused.
QString DominioAscii(const QString &indirizzo)
{
    const qsizetype chiocciola = indirizzo.lastIndexOf(u'@');
    const QString dominio = indirizzo.mid(chiocciola + 1);
    if (chiocciola < 0 || AsciiStampabile(dominio))
        return indirizzo;
    const QString ascii = QString::fromLatin1(QUrl::toAce(dominio));
    return ascii.isEmpty() ? indirizzo : indirizzo.left(chiocciola + 1) + ascii;
}

void ControllaIndirizzo(const Indirizzo &a, const QString &campo)
{
    ControllaRiga(a.nome, campo);
    if (!IndirizzoValido(a.indirizzo))
        throw DatoNonValido(campo, QStringLiteral("indirizzo non valido: ") + a.indirizzo);
}

} // namespace

ErroreVb DatoNonValido(const QString &campo, const QString &motivo)
{
    return ErroreVb(kErroreDati, QStringLiteral("Dati non validi per l'invio dell'email\r\n - ") + campo
                                     + QStringLiteral(": ") + motivo);
}

bool IndirizzoValido(const QString &indirizzo)
{
    static const QRegularExpression forma(QStringLiteral(
        R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
        R"(@(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*)"
        R"(|\[[0-9.]+\])$)"));
    const qsizetype chiocciola = indirizzo.lastIndexOf(u'@');
    return indirizzo.size() <= 254 && chiocciola > 0 && chiocciola <= 64 && forma.match(indirizzo).hasMatch();
}

QString NomeTraVirgolette(const QString &nome)
{
    QString n = nome;
    n.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + n + u'"';
}

void ControllaRiga(const QString &valore, const QString &campo)
{
    if (valore.contains(u'\r') || valore.contains(u'\n'))
        throw DatoNonValido(campo, QStringLiteral("contiene un a capo"));
}

QString ACapoInSpazi(const QString &valore)
{
    static const QRegularExpression aCapo(QStringLiteral("\\r\\n|[\\r\\n\\x{0b}\\x{0c}\\x{85}\\x{2028}\\x{2029}]"));
    QString v = valore;
    return v.replace(aCapo, QStringLiteral(" "));
}

Indirizzo LeggiIndirizzo(const QString &testo, const QString &campo)
{
    ControllaRiga(testo, campo);
    static const QRegularExpression conVirgolette(QStringLiteral(R"x(^"((?:[^"\\]|\\.)*)"\s*<([^<>]*)>$)x"));
    static const QRegularExpression conNome(QStringLiteral(R"x(^([^<>"]*)<([^<>]*)>$)x"));
    const QString t = testo.trimmed();
    Indirizzo a;
    if (const auto m = conVirgolette.match(t); m.hasMatch()) {
        static const QRegularExpression escape(QStringLiteral(R"(\\(.))"));
        a.nome = m.captured(1).replace(escape, QStringLiteral("\\1"));
        a.indirizzo = m.captured(2).trimmed();
    } else if (const auto n = conNome.match(t); n.hasMatch()) {
        a.nome = n.captured(1).trimmed();
        a.indirizzo = n.captured(2).trimmed();
    } else {
        a.indirizzo = t;
    }
    a.indirizzo = DominioAscii(a.indirizzo);
    if (!IndirizzoValido(a.indirizzo))
        throw DatoNonValido(campo, QStringLiteral("indirizzo non valido: ") + t);
    return a;
}

QList<Indirizzo> LeggiDestinatari(const QString &testo, const QString &campo)
{
    ControllaRiga(testo, campo);
    // Split at ";" and "," outside a quoted name.
    QStringList parti;
    QString parte;
    bool virgolette = false;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (virgolette && c == u'\\' && i + 1 < testo.size()) {
            parte += c;
            parte += testo.at(++i);
            continue;
        }
        if (c == u'"')
            virgolette = !virgolette;
        if (!virgolette && (c == u';' || c == u',')) {
            parti << parte;
            parte.clear();
        } else {
            parte += c;
        }
    }
    parti << parte;
    QList<Indirizzo> destinatari;
    for (const QString &p : std::as_const(parti))
        if (!p.trimmed().isEmpty())
            destinatari << LeggiIndirizzo(p, campo);
    if (destinatari.isEmpty())
        throw DatoNonValido(campo, QStringLiteral("nessun indirizzo"));
    return destinatari;
}

QByteArray CodificaTesto(const QString &testo, bool sempre, int usati)
{
    if (!sempre && AsciiStampabile(testo) && !testo.contains(QStringLiteral("=?")) && testo.size() <= 900)
        return testo.toLatin1();
    // Each 3 bytes give 4 characters of Base64, framed by "=?UTF-8?B?" and
    // "?=": 45 bytes make a word of 72 on a folded line after its blank;
    // the first word takes what its line has left. A character's bytes are
    // never split between two words.
    const QByteArray utf8 = testo.toUtf8();
    QList<QByteArray> parole;
    qsizetype inizio = 0;
    qsizetype resto = kRigaCodificata - usati;
    while (inizio < utf8.size()) {
        const qsizetype byte = std::clamp<qsizetype>((resto - 12) / 4 * 3, 6, 45);
        resto = kRigaCodificata - 1;
        qsizetype fine = std::min<qsizetype>(inizio + byte, utf8.size());
        while (fine < utf8.size() && (uchar(utf8.at(fine)) & 0xC0) == 0x80)
            --fine;
        parole << "=?UTF-8?B?" + utf8.mid(inizio, fine - inizio).toBase64() + "?=";
        inizio = fine;
    }
    return parole.join(kAcapo + ' ');
}

QByteArray Messaggio::Componi() const
{
    ControllaIndirizzo(mittente, QStringLiteral("Mittente"));
    if (destinatari.isEmpty())
        throw DatoNonValido(QStringLiteral("Emailto"), QStringLiteral("nessun indirizzo"));
    for (const Indirizzo &d : destinatari)
        ControllaIndirizzo(d, QStringLiteral("Emailto"));
    if (!rispondiA.indirizzo.isEmpty())
        ControllaIndirizzo(rispondiA, QStringLiteral("Indirizzo di risposta"));
    ControllaRiga(oggetto, QStringLiteral("Oggetto"));

    QByteArray file;
    QString nomeFile;
    if (!allegato.isEmpty()) {
        // A read that fails part way must not send what was read as the
        // whole file.
        QFile f(allegato);
        errno = 0;
        const bool aperto = f.open(QIODevice::ReadOnly);
        if (aperto) {
            errno = 0;
            file = f.readAll();
        }
        if (!aperto || f.error() != QFileDevice::NoError)
            throw ErroreVb(75, QStringLiteral("Impossibile leggere l'allegato %1: %2").arg(allegato, CausaFile(f)));
        nomeFile = QFileInfo(allegato).fileName();
    }

    const QString dominio = mittente.indirizzo.mid(mittente.indirizzo.lastIndexOf(u'@') + 1);
    QByteArray m;
    // A header line, its value given what the name leaves of the line.
    const auto intestazione = [&m](const QByteArray &nome, const auto &valore) {
        const QByteArray inizio = nome + ": ";
        m += inizio + valore(int(inizio.size())) + kAcapo;
    };
    intestazione("Date", [&](int) {
        return (data.isValid() ? data : QDateTime::currentDateTime()).toString(Qt::RFC2822Date).toLatin1();
    });
    intestazione("From", [&](int usati) { return IndirizzoIntestazione(mittente, usati); });
    // Each address after the first on a line of its own, after its blank.
    intestazione("To", [&](int usati) {
        QList<QByteArray> a;
        for (const Indirizzo &d : destinatari)
            a << IndirizzoIntestazione(d, a.isEmpty() ? usati : 1);
        return a.join(',' + kAcapo + ' ');
    });
    if (!rispondiA.indirizzo.isEmpty())
        intestazione("Reply-To", [&](int usati) { return IndirizzoIntestazione(rispondiA, usati); });
    intestazione("Subject", [&](int usati) { return CodificaTesto(oggetto, false, usati); });
    intestazione("Message-ID", [&](int) {
        return '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + dominio.toLatin1() + '>';
    });
    if (notifica)
        intestazione("Disposition-Notification-To", [&](int usati) {
            return IndirizzoIntestazione(rispondiA.indirizzo.isEmpty() ? mittente : rispondiA, usati);
        });
    m += "MIME-Version: 1.0" + kAcapo;

    QString corpo = testo;
    corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    corpo.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray parteTesto = "Content-Type: text/plain; charset=UTF-8" + kAcapo
                                  + "Content-Transfer-Encoding: base64" + kAcapo + kAcapo
                                  + Base64Righe(corpo.toUtf8());
    if (allegato.isEmpty())
        return m + parteTesto;

    const QByteArray confine = "=_vitral_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const QByteArray tipo = nomeFile.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? "application/pdf"
                                                                                            : "application/octet-stream";
    m += "Content-Type: multipart/mixed; boundary=\"" + confine + '"' + kAcapo + kAcapo;
    m += "--" + confine + kAcapo + parteTesto;
    m += "--" + confine + kAcapo;
    m += "Content-Type: " + tipo + "; " + ParametroNome(QStringLiteral("name"), nomeFile) + kAcapo;
    m += "Content-Disposition: attachment; " + ParametroNome(QStringLiteral("filename"), nomeFile) + kAcapo;
    m += "Content-Transfer-Encoding: base64" + kAcapo + kAcapo;
    m += Base64Righe(file);
    m += "--" + confine + "--" + kAcapo;
    return m;
}

} // namespace Email
