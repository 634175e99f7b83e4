// A list printed to PDF by the engine and sent by e-mail to a private SMTP
// sink: "C" and "E" through libcurl (plain, STARTTLS, TLS from the start),
// "S" through msmtp, "O" handed to the desktop's mail program; the login
// checked, a wrong password reported and never logged as sent, the read
// receipt, the attachment read back with pdftotext and pdfinfo, the log
// line; values that would add a header refused before anything is sent; a
// sending given up leaves the PDF unsent; the PDF opened when asked.

#include "AmbienteProvvisorio.h"
#include "ErroreVb.h"
#include "FileProva.h"
#include "FonteProva.h"
#include "InvioEmail.h"
#include "MessaggioEmail.h"
#include "ServerSmtp.h"
#include "StampaLista.h"
#include "SupportoStampa.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtTest>

#include <atomic>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SupportoStampa;

namespace {

// The user and password that every test server built here expects. The password holds a space and
// double quotes, so any place that quotes it for libcurl or for msmtp's settings must keep it
// whole; the log checks also search for this exact text.
const QString kUtente = QStringLiteral("vitral");
const QString kPassword = QStringLiteral("Pwd segreta \"7\"");
// A subject with a dash and accented letters, so the Subject header must come back from the server
// as the same non-ASCII text.
const QString kOggetto = QStringLiteral("Documenti di marzo – è già qui");
// Three paragraphs with a blank line between them: the server may return CRLF line ends, and those
// are turned back to LF before comparing.
const QString kTesto = QStringLiteral("Gentile cliente,\nin allegato i documenti.\n\nCordiali saluti");

// The fields of a mailto URI, decoded: "to" the recipients, each other
// field by its name.
QMap<QString, QStringList> CampiMailto(const QString &uri)
{
    // Each key maps to a list, not one value, so a field sent twice shows up as two entries. A
    // test that joins the entries with '|' then sees the duplicate and fails.
    QMap<QString, QStringList> campi;
    // Any URI of another scheme yields an empty map, and every field the test looks up is then
    // missing.
    if (!uri.startsWith(QStringLiteral("mailto:")))
        return campi;
    // The recipients run from the end of "mailto:" (7 characters) up to the first '?'. For
    // example, in "mailto:a%40b,c@d?subject=x" the '?' is at 17, so mid(7, 10) gives "a%40b,c@d",
    // which splits into "a@b" and "c@d".
    const qsizetype domanda = uri.indexOf(u'?');
    // SkipEmptyParts drops the empty piece that a doubled or trailing comma would leave.
    for (const QString &a : uri.mid(7, domanda < 0 ? -1 : domanda - 7).split(u',', Qt::SkipEmptyParts))
        campi[QStringLiteral("to")] << QUrl::fromPercentEncoding(a.toUtf8());
    // A URI with no '?' has no other fields, only the recipients.
    if (domanda < 0)
        return campi;
    // Each '&'-separated pair is split at its first '=', so an '=' inside a percent-decoded value
    // stays in that value.
    for (const QString &coppia : uri.mid(domanda + 1).split(u'&')) {
        const qsizetype uguale = coppia.indexOf(u'=');
        campi[coppia.left(uguale)] << QUrl::fromPercentEncoding(coppia.mid(uguale + 1).toUtf8());
    }
    return campi;
}

} // namespace

// Every test prints the same list through StampaLista, with the e-mail options set in
// OpzioniStampa. It then checks what reached a local ServerSmtp, or what a fake desktop program
// placed first on PATH received as its arguments, together with the text of the ErroreVb thrown
// and the lines in the log file.
class TstInvioEmail : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The data source that every print in this file reads. The invio test looks for one of its
    // cells in the PDF text.
    FonteProva m_fonte{30};
    // PATH as it was before initTestCase put the fake programs' folder in front; cleanupTestCase
    // puts it back.
    QByteArray m_path;

    // Every file the tests make or read lives in this one temporary folder, so nothing outside it
    // is touched.
    QString File(const QString &nome) const { return m_dir.filePath(nome); }

    // A print to the PDF "lista.pdf" sent to the customer by e-mail.
    void Imposta(OpzioniStampa &o, const QString &tipo, const QString &server, int porta, bool ssl)
    {
        // PDF output and e-mail sending are both switched on, with the log inside the temporary
        // folder. Callers set any option again after this call to override one value.
        o.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        o.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, File(QStringLiteral("lista.pdf")));
        o.setOvOpzione(QStringLiteral("EmailInvia"), 12, true);
        o.setOvOpzione(QStringLiteral("EmailTo"), 12, QStringLiteral("cliente@example.org"));
        o.setOvOpzione(QStringLiteral("EmailTipoInvio"), 12, tipo);
        o.setOvOpzione(QStringLiteral("EmailOggetto"), 12, kOggetto);
        o.setOvOpzione(QStringLiteral("EmailTesto"), 12, kTesto);
        o.setOvOpzione(QStringLiteral("EmailFileLog"), 12, File(QStringLiteral("email.log")));
        // Only "C" and "O" get a sender with a quoted display name that itself holds escaped
        // quotes. "E" and "S" get the bare address, so the invio test expects the From header by
        // type.
        const bool conNome = tipo == u"C" || tipo == u"O";
        o.setOvOpzione(QStringLiteral("EmailInd"), 12,
                       conNome ? QStringLiteral("\"Farmacia \\\"Centro\\\"\" <invio@example.org>")
                               : QStringLiteral("invio@example.org"));
        o.setOvOpzione(QStringLiteral("EmailReplay"), 12, QStringLiteral("risposte@example.org"));
        o.setOvOpzione(QStringLiteral("EmailServerSMTP"), 12, server);
        o.setOvOpzione(QStringLiteral("EmailNumPorta"), 12, porta);
        // SSL is asked for with "S" and left off with an empty string.
        o.setOvOpzione(QStringLiteral("EmailUsaSSL"), 12, ssl ? QStringLiteral("S") : QString());
        o.setOvOpzione(QStringLiteral("EmailLogin"), 12, kUtente);
        o.setOvOpzione(QStringLiteral("EmailPwd"), 12, kPassword);
    }
    void Stampa(OpzioniStampa &o, FinestraAvanzamento *avanzamento = nullptr)
    {
        // The title given here is the text the invio test looks for in the PDF. It is also the
        // file name the PDF gets when its path names a folder, as in aperturaPdf.
        StampaLista stampa(m_fonte, QStringLiteral("Documenti Tessera Sanitaria"));
        stampa.ogSta()->ogOpzSta = &o;
        // The progress window passed in here is the one invioRinunciato uses; every other caller
        // passes null.
        stampa.ogSta()->ofrmStampaInCorso = avanzamento;
        QFont font(QStringLiteral("DejaVu Sans"), 9);
        stampa.AvviaStampa(font, 1, QStringLiteral("V"));
    }
    QStringList RigheLog() const
    {
        // SkipEmptyParts keeps the final newline from counting as a line, so a log with one entry
        // gives a size of 1.
        return LeggiTesto(File(QStringLiteral("email.log"))).split(u'\n', Qt::SkipEmptyParts);
    }
    // A program of the desktop stood in for by a script that writes its
    // arguments, each ended by NUL, to `argomenti`, and ends with `esito`.
    void Finto(const QString &programma, const QString &argomenti, int esito)
    {
        // The bin folder sits first on PATH (see initTestCase), so a script written here takes the
        // place of the desktop program of the same name.
        QDir().mkpath(File(QStringLiteral("bin")));
        QFile f(File(QStringLiteral("bin/") + programma));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The arguments appear whole or not at all: the test reads them as
        // soon as the file is there.
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1.tmp'\n"
                               "mv '%1.tmp' '%1'\nexit %2\n")
                    .arg(argomenti)
                    .arg(esito)
                    .toUtf8());
        // The file is closed before it is made executable, so the shell that runs it finds the
        // whole script.
        f.close();
        // Execute permission for the owner only is enough, because the test process runs the
        // program under the same user.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    static QStringList Argomenti(const QString &file, int ms = 60000)
    {
        // Polls every 50 ms until the fake program has written its file, or until the time runs
        // out (60 s by default).
        QDeadlineTimer scadenza(ms);
        while (!QFile::exists(file) && !scadenza.hasExpired())
            QThread::msleep(50);
        // Each argument ends with a NUL, so splitting leaves one empty piece after the last;
        // removeLast drops it. For example, "a\0b\0" splits into ["a","b",""] and comes back as
        // ["a","b"].
        QStringList a = LeggiTesto(file).split(QChar(0));
        a.removeLast();
        return a;
    }

private slots:
    void initTestCase()
    {
        // Every other step writes into this folder, so the tests stop here if it could not be
        // made.
        QVERIFY(m_dir.isValid());
        m_path = qgetenv("PATH");
        // The bin folder goes in front of the saved PATH. Fake xdg-email, xdg-open and msmtp
        // scripts are then found before the system's own, and a removed fake lets the system's one
        // be found again.
        qputenv("PATH", File(QStringLiteral("bin")).toLocal8Bit() + ':' + m_path);
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }
    void init()
    {
        // init runs before each test function and before each data row, so a log with exactly one
        // line is that row's line. A PDF found afterwards was made by that row too.
        QFile::remove(File(QStringLiteral("email.log")));
        QFile::remove(File(QStringLiteral("lista.pdf")));
    }

    void invio_data()
    {
        // Holds ServerSmtp::Tls as an int, so the data table needs no registered metatype.
        QTest::addColumn<int>("tls"); // ServerSmtp::Tls
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("notifica");
        const int nessuno = int(ServerSmtp::Tls::Nessuno), starttls = int(ServerSmtp::Tls::Starttls),
                  subito = int(ServerSmtp::Tls::Implicito);
        QTest::newRow("C senza TLS, con ricevuta") << nessuno << "C" << "127.0.0.1" << false << true;
        QTest::newRow("E con STARTTLS") << starttls << "E" << "127.0.0.1" << true << false;
        QTest::newRow("E con TLS da subito") << subito << "E" << "smtps://127.0.0.1" << true << false;
        QTest::newRow("S con msmtp e STARTTLS, con ricevuta") << starttls << "S" << "127.0.0.1" << true << true;
        QTest::newRow("S con msmtp e TLS da subito") << subito << "S" << "smtps://127.0.0.1" << false << false;
    }
    void invio()
    {
        QFETCH(int, tls);
        QFETCH(QString, tipo);
        QFETCH(QString, server);
        QFETCH(bool, ssl);
        QFETCH(bool, notifica);
        // A local server that asks for kUtente and kPassword. The client is pointed at its port,
        // taken from Porta().
        ServerSmtp pozzo(ServerSmtp::Tls(tls), kUtente, kPassword);
        VITRAL_SMTP(pozzo);
        OpzioniStampa o;
        Imposta(o, tipo, server, pozzo.Porta(), ssl);
        o.setOvOpzione(QStringLiteral("EmailFlagNotifica"), 12, notifica);
        Stampa(o);

        // Reads the first message the server got. An empty optional means nothing arrived.
        const std::optional<ServerSmtp::Messaggio> m = pozzo.Leggi(1);
        QVERIFY(m);
        QCOMPARE(m->da, QStringLiteral("invio@example.org"));
        QCOMPARE(m->a, QStringList{QStringLiteral("cliente@example.org")});
        // The login really happened, and the connection was encrypted exactly when the row asked
        // for TLS.
        QVERIFY(m->autenticato);
        QCOMPARE(m->tls, tls != int(ServerSmtp::Tls::Nessuno));
        // Whatever the server found wrong in the message is joined into the failure text, so one
        // run shows every problem at once.
        QVERIFY2(m->difetti.isEmpty(), qPrintable(m->difetti.join(u'|')));
        QCOMPARE(m->intestazione(QStringLiteral("Subject")), kOggetto);
        QCOMPARE(m->intestazione(QStringLiteral("To")), QStringLiteral("cliente@example.org"));
        QCOMPARE(m->intestazione(QStringLiteral("Reply-To")), QStringLiteral("risposte@example.org"));
        QCOMPARE(m->intestazione(QStringLiteral("From")),
                 tipo == u"C" ? QStringLiteral("\"Farmacia \\\"Centro\\\"\" <invio@example.org>")
                              : QStringLiteral("invio@example.org"));
        // A read receipt is asked for through the Reply-To address, and the header is missing when
        // EmailFlagNotifica is off.
        QCOMPARE(m->intestazione(QStringLiteral("Disposition-Notification-To")),
                 notifica ? QStringLiteral("risposte@example.org") : QString());
        // The body may come back with CRLF line ends; it is compared with them turned into LF.
        QCOMPARE(QString(m->testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), kTesto);
        QCOMPARE(m->allegati.size(), 1);
        QCOMPARE(m->allegati[0].value(QStringLiteral("nome")).toString(), QStringLiteral("lista.pdf"));
        QCOMPARE(m->allegati[0].value(QStringLiteral("tipo")).toString(), QStringLiteral("application/pdf"));
        // The attachment is the print.
        if (StrumentiPdf()) {
            const QString allegato = m->allegati[0].value(QStringLiteral("file")).toString();
            QVERIFY(Info(allegato).pagine >= 1);
            const QString testo = Testo(allegato);
            QVERIFY2(testo.contains(QStringLiteral("Documenti Tessera Sanitaria")), qPrintable(testo.left(300)));
            // A cell of the data source is checked as well as the title, so the rows of the list,
            // not just its heading, reached the attachment.
            QVERIFY(testo.contains(m_fonte.Testo(29, 2)));
        }
        // One log line, without the password.
        const QStringList log = RigheLog();
        QCOMPARE(log.size(), 1);
        // The log fields are separated by " | "; exactly seven are expected. Fields 1 and 3 to 6
        // are checked (type, recipient, subject, attachment name, outcome); 0 and 2 are not.
        const QStringList campi = log[0].split(QStringLiteral(" | "));
        QCOMPARE(campi.size(), 7);
        QCOMPARE(campi[1], tipo);
        QCOMPARE(campi[3], QStringLiteral("cliente@example.org"));
        QCOMPARE(campi[4], kOggetto);
        QCOMPARE(campi[5], QStringLiteral("lista.pdf"));
        QCOMPARE(campi[6], QStringLiteral("inviata"));
        // The password may appear nowhere in the line, not just in the checked fields.
        QVERIFY(!log[0].contains(kPassword));
    }

    // The names of sender and recipients as a mail program shows them: the
    // name given, whatever it holds; one that looks like an encoded word is
    // not read as one.
    void nomiComeScritti_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("virgola e virgolette") << "Rossi, Mario \"Bros\"";
        QTest::newRow("accenti e punto e virgola") << "Farmacia è; già, \"così\"";
        QTest::newRow("parola codificata scritta") << "=?UTF-8?B?QmNjOiBzcGlh?=";
        // The third and fourth rows are names shaped like RFC 2047 encoded words, whole or inside
        // other text. Reading the header back must give the same characters, not a decoded form.
        QTest::newRow("parola codificata nel nome") << "Ufficio =?ISO-8859-1?Q?=E8?= vendite";
    }
    void nomiComeScritti()
    {
        QFETCH(QString, nome);
        ServerSmtp pozzo(ServerSmtp::Tls::Starttls, kUtente, kPassword);
        VITRAL_SMTP(pozzo);
        // The quoted name plus a "%1" placeholder for the local part, filled with "invio" for the
        // sender and "c" for the second recipient.
        const QString conNome = Email::NomeTraVirgolette(nome) + QStringLiteral(" <%1@example.org>");
        // Both types send to the same server, so its messages are numbered in order. Leggi(++n)
        // reads message 1 for "C" and message 2 for "S".
        int n = 0;
        for (const QString &tipo : {QStringLiteral("C"), QStringLiteral("S")}) {
            OpzioniStampa o;
            Imposta(o, tipo, QStringLiteral("127.0.0.1"), pozzo.Porta(), true);
            o.setOvOpzione(QStringLiteral("EmailInd"), 12, conNome.arg(QStringLiteral("invio")));
            // The recipient list starts with a space and an empty entry before a semicolon, and
            // has an empty entry between two commas. Exactly two recipients are expected, so empty
            // entries are dropped whichever separator is used.
            o.setOvOpzione(QStringLiteral("EmailTo"), 12, QStringLiteral(" ; b@example.org,, ") + conNome.arg(QStringLiteral("c")));
            Stampa(o);
            const std::optional<ServerSmtp::Messaggio> m = pozzo.Leggi(++n);
            QVERIFY(m);
            QVERIFY2(m->difetti.isEmpty(), qPrintable(m->difetti.join(u'|')));
            const Email::Indirizzo da = Email::LeggiIndirizzo(m->intestazione(QStringLiteral("From")), {});
            QCOMPARE(da.nome, nome);
            QCOMPARE(da.indirizzo, QStringLiteral("invio@example.org"));
            const QList<Email::Indirizzo> a = Email::LeggiDestinatari(m->intestazione(QStringLiteral("To")), {});
            QCOMPARE(a.size(), 2);
            QCOMPARE(a[0].indirizzo, QStringLiteral("b@example.org"));
            QCOMPARE(a[1].nome, nome);
            QCOMPARE(a[1].indirizzo, QStringLiteral("c@example.org"));
            // The envelope gets only the bare addresses, in the order given, with no display
            // names.
            QCOMPARE(m->a, (QStringList{QStringLiteral("b@example.org"), QStringLiteral("c@example.org")}));
        }
    }

    // Addresses whose domain is written in its own letters reach the server
    // in its ASCII form, in the envelope and in the headers alike.
    void dominiAccentati_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("libcurl") << "C";
        QTest::newRow("msmtp") << "S";
    }
    void dominiAccentati()
    {
        QFETCH(QString, tipo);
        ServerSmtp pozzo(ServerSmtp::Tls::Starttls, kUtente, kPassword);
        VITRAL_SMTP(pozzo);
        OpzioniStampa o;
        Imposta(o, tipo, QStringLiteral("127.0.0.1"), pozzo.Porta(), true);
        o.setOvOpzione(QStringLiteral("EmailInd"), 12, QStringLiteral("invio@caffè.it"));
        // The recipient's domain starts with a capital and holds an accent. The expected envelope
        // address below has it lower case and in ASCII form, while the display name keeps its
        // accent.
        o.setOvOpzione(QStringLiteral("EmailTo"), 12,
                       QStringLiteral("\"Pâtisserie\" <luca@Pâtisserie.fr>; b@example.org"));
        Stampa(o);
        const std::optional<ServerSmtp::Messaggio> m = pozzo.Leggi(1);
        QVERIFY(m);
        QVERIFY2(m->difetti.isEmpty(), qPrintable(m->difetti.join(u'|')));
        const QString luca = QStringLiteral("luca@xn--ptisserie-b2a.fr");
        QCOMPARE(m->da, QStringLiteral("invio@xn--caff-8oa.it"));
        QCOMPARE(m->a, (QStringList{luca, QStringLiteral("b@example.org")}));
        // The From header, read back, carries the same ASCII-form address as the envelope sender.
        QCOMPARE(Email::LeggiIndirizzo(m->intestazione(QStringLiteral("From")), {}).indirizzo, m->da);
        const QList<Email::Indirizzo> a = Email::LeggiDestinatari(m->intestazione(QStringLiteral("To")), {});
        QCOMPARE(a.size(), 2);
        QCOMPARE(a[0].nome, QStringLiteral("Pâtisserie"));
        QCOMPARE(a[0].indirizzo, luca);
        // The sending is still logged as done.
        QVERIFY(RigheLog().value(0).endsWith(QStringLiteral("| inviata")));
    }

    // A wrong password: an error, nothing received, the log says so.
    void passwordErrata_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("libcurl") << "E";
        QTest::newRow("msmtp") << "S";
    }
    void passwordErrata()
    {
        QFETCH(QString, tipo);
        ServerSmtp pozzo(ServerSmtp::Tls::Starttls, kUtente, kPassword);
        VITRAL_SMTP(pozzo);
        OpzioniStampa o;
        Imposta(o, tipo, QStringLiteral("127.0.0.1"), pozzo.Porta(), true);
        // Set after Imposta, so it replaces kPassword. The server still expects kPassword and
        // refuses the login.
        o.setOvOpzione(QStringLiteral("EmailPwd"), 12, QStringLiteral("sbagliata"));
        try {
            Stampa(o);
            // Reached only if no ErroreVb was thrown.
            QFAIL("invio riuscito con la password errata");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), InvioEmail::kErroreInvio);
            // The wrong password may show neither in the error text nor, below, in the log.
            QVERIFY(!e.descrizione().contains(QStringLiteral("sbagliata")));
        }
        // The PDF is made before sending, and a failed sending does not remove it.
        QVERIFY(QFile::exists(File(QStringLiteral("lista.pdf"))));
        QCOMPARE(pozzo.Messaggi(), 0);
        const QStringList log = RigheLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].contains(QStringLiteral("| NON inviata: Invio email non riuscito: ")), qPrintable(log[0]));
        QVERIFY(!log[0].contains(QStringLiteral("sbagliata")));
    }

    // A server that refuses, breaks off or keeps silent: the sending fails
    // saying why in words, with the server's own answer when it gave one,
    // and the log says the same.
    void serverCheNonAccetta_data()
    {
        QTest::addColumn<QString>("tipo");
        // -1 stands for a port with nothing listening. It is not a ServerSmtp::Guasto value, so
        // the test clamps it to 0 before building the server.
        QTest::addColumn<int>("guasto"); // ServerSmtp::Guasto; -1 no server listening
        QTest::addColumn<int>("tls");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("destinatari");
        // Each expected cause is matched as a prefix. Where a row ends in "(" or in "msmtp: ", the
        // rest of the text (the server's answer or msmtp's own words) is left unchecked.
        QTest::addColumn<QString>("causa");
        const int nessuno = int(ServerSmtp::Guasto::Nessuno), muto = int(ServerSmtp::Guasto::Muto);
        const int cadeNeiDati = int(ServerSmtp::Guasto::CadeNeiDati), cadeDopo = int(ServerSmtp::Guasto::CadeDopoIDati);
        const int noSaluto = int(ServerSmtp::Guasto::RifiutaSaluto), noDati = int(ServerSmtp::Guasto::RifiutaIDati),
                  noMessaggio = int(ServerSmtp::Guasto::RifiutaIlMessaggio),
                  noLogin = int(ServerSmtp::Guasto::AutenticazioneSconosciuta),
                  loginProtetto = int(ServerSmtp::Guasto::LoginSoloProtetto);
        const int senzaTls = int(ServerSmtp::Tls::Nessuno), starttls = int(ServerSmtp::Tls::Starttls),
                  subito = int(ServerSmtp::Tls::Implicito);
        const QString uno = QStringLiteral("cliente@example.org");
        // The server refuses the second address, so the error must name that address and repeat
        // the server's 550 answer.
        const QString conRifiutato = QStringLiteral("cliente@example.org; rifiutato@example.org");
        QTest::newRow("destinatario rifiutato")
            << "C" << nessuno << senzaTls << false << conRifiutato
            << "il server SMTP ha rifiutato il destinatario rifiutato@example.org (risposta del server: 550 5.1.1 "
               "<rifiutato@example.org>: destinatario sconosciuto)";
        // The client asks for neither TLS nor SSL, but the server in this row speaks STARTTLS and
        // answers with a 530.
        QTest::newRow("connessione protetta richiesta")
            << "C" << nessuno << starttls << false << uno
            << "il server SMTP chiede l'autenticazione o una connessione protetta (SSL) (risposta del server: 530";
        QTest::newRow("connessione caduta nei dati") << "C" << cadeNeiDati << senzaTls << false << uno
                                                     << "la connessione con il server SMTP si è interrotta (";
        QTest::newRow("connessione caduta prima della risposta") << "C" << cadeDopo << senzaTls << false << uno
                                                                 << "la connessione con il server SMTP si è interrotta (";
        // The 2 seconds come from dati.attesa, which the test sets to 2 before sending.
        QTest::newRow("server muto") << "C" << muto << senzaTls << false << uno
                                     << "il server SMTP non ha risposto per 2 secondi (";
        QTest::newRow("nessun server in ascolto") << "C" << -1 << senzaTls << false << uno
                                                  << "impossibile collegarsi al server SMTP 127.0.0.1, porta ";
        QTest::newRow("connessione rifiutata") << "C" << noSaluto << senzaTls << false << uno
                                               << "il server SMTP non ha accettato la connessione (risposta del server: 554";
        QTest::newRow("dati rifiutati") << "C" << noDati << senzaTls << false << uno
                                        << "il server SMTP ha rifiutato il messaggio (risposta del server: 554 5.5.1";
        QTest::newRow("messaggio rifiutato") << "C" << noMessaggio << senzaTls << false << uno
                                             << "il server SMTP ha rifiutato il messaggio (risposta del server: 554 5.7.1";
        // No login with a password offered: no use asking for another one.
        QTest::newRow("nessun login con password") << "C" << noLogin << senzaTls << false << uno
                                                   << "il server SMTP non offre un modo di autenticarsi con login e "
                                                      "password (";
        QTest::newRow("login solo su connessione protetta")
            << "C" << loginProtetto << senzaTls << false << uno
            << "il server SMTP accetta login e password solo su una connessione protetta (SSL) (risposta del server: 538";
        QTest::newRow("msmtp: connessione rifiutata") << "S" << noSaluto << senzaTls << false << uno
                                                      << "il server SMTP non ha accettato la connessione (msmtp: ";
        QTest::newRow("msmtp: dati rifiutati") << "S" << noDati << subito << false << uno
                                               << "il server SMTP ha rifiutato il messaggio (msmtp: ";
        // The sink's refusal names the sender's network: a refusal all the
        // same, not a connection broken off.
        QTest::newRow("msmtp: messaggio rifiutato") << "S" << noMessaggio << subito << false << uno
                                                    << "il server SMTP ha rifiutato il messaggio (msmtp: ";
        QTest::newRow("msmtp: destinatario rifiutato")
            << "S" << nessuno << starttls << true << conRifiutato
            << "il server SMTP ha rifiutato il destinatario rifiutato@example.org (msmtp: ";
        // The server offers no TLS and SSL is off. The cause says msmtp refuses to send the login
        // in clear, not that the server failed.
        QTest::newRow("msmtp: login senza SSL")
            << "S" << nessuno << senzaTls << false << uno
            << "msmtp non manda login e password su una connessione non protetta: attivare l'uso di SSL o scegliere "
               "un altro tipo di invio (msmtp: ";
        // msmtp names the protected connection it lost: not a failure of TLS.
        QTest::newRow("msmtp: connessione caduta nei dati") << "S" << cadeNeiDati << subito << false << uno
                                                            << "la connessione con il server SMTP si è interrotta (msmtp: ";
        QTest::newRow("msmtp: connessione caduta prima della risposta")
            << "S" << cadeDopo << subito << false << uno << "la connessione con il server SMTP si è interrotta (msmtp: ";
        // A mute server makes msmtp fail within the same 2-second wait, and the cause ends with
        // msmtp's own words.
        QTest::newRow("msmtp: server muto") << "S" << muto << senzaTls << false << uno
                                            << "il server SMTP non ha risposto per 2 secondi (msmtp: ";
        QTest::newRow("msmtp: nessun server in ascolto") << "S" << -1 << senzaTls << false << uno
                                                         << "impossibile collegarsi al server SMTP 127.0.0.1, porta ";
    }
    void serverCheNonAccetta()
    {
        QFETCH(QString, tipo);
        QFETCH(int, guasto);
        QFETCH(int, tls);
        QFETCH(bool, ssl);
        QFETCH(QString, destinatari);
        QFETCH(QString, causa);
        // The fault is passed to the server on every row. A row with -1 builds a server with the
        // value clamped to 0, only to reserve a port.
        ServerSmtp pozzo(ServerSmtp::Tls(tls), kUtente, kPassword, ServerSmtp::Guasto(std::max(guasto, 0)));
        VITRAL_SMTP(pozzo);
        // The port is read before Ferma, so a "no server listening" row sends to a port where a
        // server just stopped.
        const int porta = pozzo.Porta();
        if (guasto < 0)
            pozzo.Ferma();
        OpzioniStampa o;
        Imposta(o, tipo,
                ServerSmtp::Tls(tls) == ServerSmtp::Tls::Implicito ? QStringLiteral("smtps://127.0.0.1")
                                                                    : QStringLiteral("127.0.0.1"),
                porta, ssl);
        o.setOvOpzione(QStringLiteral("EmailTo"), 12, destinatari);
        // The e-mail data is taken out of the options so that the wait can be shortened to 2
        // seconds. Invia is then called directly, with no print.
        InvioEmail::Dati dati = o.DatiEmail();
        dati.attesa = 2;
        const QString allegato = File(QStringLiteral("allegato.pdf"));
        QFile f(allegato);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A 300000-byte attachment makes the data phase longer than one short exchange, which the
        // rows that break off in the data need.
        f.write(QByteArray(300000, 'x'));
        f.close();
        try {
            InvioEmail::Invia(dati, allegato);
            QFAIL("invio riuscito");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), InvioEmail::kErroreInvio);
            QVERIFY2(e.descrizione().startsWith(QStringLiteral("Invio email non riuscito: ") + causa),
                     qPrintable(e.descrizione()));
        }
        // Only a server that was really running can be asked for its count; the "no server
        // listening" row has none.
        if (guasto >= 0)
            QCOMPARE(pozzo.Messaggi(), 0);
        const QStringList log = RigheLog();
        QCOMPARE(log.size(), 1);
        // The log repeats the same cause as the error, after "NON inviata: ".
        QVERIFY2(log[0].contains(QStringLiteral("| NON inviata: Invio email non riuscito: ") + causa), qPrintable(log[0]));
        QVERIFY(!log[0].contains(kPassword));
    }

    // TLS from the start on a server that never answers the handshake: the
    // sending ends after a while all the same, saying so (msmtp's own wait
    // does not cover the handshake).
    void nessunaRispostaAllaConnessioneProtetta_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("causa");
        QTest::newRow("libcurl") << "C" << "il server SMTP non ha risposto per 2 secondi (";
        QTest::newRow("msmtp") << "S"
                               << "l'invio con msmtp non si è concluso in 6 secondi: il server SMTP non risponde o è "
                                  "troppo lento";
    }
    void nessunaRispostaAllaConnessioneProtetta()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, causa);
        // The server offers no TLS and stays mute. The client, pointed at smtps, opens a TLS
        // handshake that never gets an answer.
        ServerSmtp pozzo(ServerSmtp::Tls::Nessuno, {}, {}, ServerSmtp::Guasto::Muto);
        VITRAL_SMTP(pozzo);
        OpzioniStampa o;
        Imposta(o, tipo, QStringLiteral("smtps://127.0.0.1"), pozzo.Porta(), true);
        InvioEmail::Dati dati = o.DatiEmail();
        // libcurl's cause names this 2-second wait. msmtp's expected cause names 6 seconds, the
        // limit that ends its sending.
        dati.attesa = 2;
        const QString allegato = File(QStringLiteral("allegato.pdf"));
        QFile f(allegato);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A few bytes are enough, because the sending fails before the body is sent.
        f.write("%PDF-1.4");
        f.close();
        try {
            InvioEmail::Invia(dati, allegato);
            QFAIL("invio riuscito");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), InvioEmail::kErroreInvio);
            QVERIFY2(e.descrizione().startsWith(QStringLiteral("Invio email non riuscito: ") + causa),
                     qPrintable(e.descrizione()));
        }
        QVERIFY(RigheLog().value(0).contains(QStringLiteral("| NON inviata: Invio email non riuscito: ") + causa));
    }

    // Values that would add a header or a setting, or a port that is none:
    // refused before anything is sent, the reason in the log on one line.
    void valoriRifiutati_data()
    {
        QTest::addColumn<QString>("opzione");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("campo");
        // Every row but the port rows hides a line break in a value, with text that would be a new
        // header or a new setting line. The third column is the label the error uses for that
        // field.
        QTest::newRow("destinatario") << "EmailTo" << "cliente@example.org\r\nBcc: spia@example.org" << "Emailto";
        QTest::newRow("oggetto") << "EmailOggetto" << "Lista\r\nBcc: spia@example.org" << "Oggetto";
        QTest::newRow("nome del mittente") << "EmailInd" << "\"Centro\r\nBcc: spia@example.org\" <invio@example.org>"
                                           << "Mittente";
        QTest::newRow("indirizzo di risposta") << "EmailReplay" << "r@example.org\nX: y" << "Indirizzo di risposta";
        QTest::newRow("login") << "EmailLogin" << "vitral\npasswordeval cat /etc/passwd" << "Login";
        QTest::newRow("password") << "EmailPwd" << "x\ntls off" << "Pwd";
        QTest::newRow("server") << "EmailServerSMTP" << "127.0.0.1\nauth off" << "SMTP";
        // 70000 is above 65535, the highest TCP port, and -587 is below zero; both are refused
        // like the broken lines.
        QTest::newRow("porta oltre l'ultima") << "EmailNumPorta" << "70000" << "Porta";
        QTest::newRow("porta negativa") << "EmailNumPorta" << "-587" << "Porta";
    }
    void valoriRifiutati()
    {
        QFETCH(QString, opzione);
        QFETCH(QString, valore);
        QFETCH(QString, campo);
        ServerSmtp pozzo(ServerSmtp::Tls::Nessuno, kUtente, kPassword);
        VITRAL_SMTP(pozzo);
        for (const QString &tipo : {QStringLiteral("C"), QStringLiteral("S")}) {
            // Each type starts with no log, so each one must write exactly one line of its own.
            QFile::remove(File(QStringLiteral("email.log")));
            OpzioniStampa o;
            Imposta(o, tipo, QStringLiteral("127.0.0.1"), pozzo.Porta(), false);
            // The bad value replaces the one Imposta set.
            o.setOvOpzione(opzione, 12, valore);
            try {
                Stampa(o);
                QFAIL("messaggio inviato");
            } catch (const ErroreVb &e) {
                QCOMPARE(e.numero(), Email::kErroreDati);
                // The error text starts with a fixed heading, a CRLF, " - " and the field's label
                // followed by ": ". The tests check only that start.
                QVERIFY2(e.descrizione().startsWith(QStringLiteral("Dati non validi per l'invio dell'email\r\n - ") + campo
                                                    + QStringLiteral(": ")),
                         qPrintable(e.descrizione()));
            }
            QCOMPARE(RigheLog().size(), 1);
        }
        // Checked after both types have run, so neither one reached the server.
        QCOMPARE(pozzo.Messaggi(), 0);
    }

    // msmtp reads %H in a sender as the host's name, with no escape: such
    // a sender is refused for it, and goes as it stands through libcurl.
    void mittenteConSostituzioniDiMsmtp()
    {
        ServerSmtp pozzo(ServerSmtp::Tls::Starttls, kUtente, kPassword);
        VITRAL_SMTP(pozzo);
        const QString mittente = QStringLiteral("ufficio%Hvendite@example.org");
        OpzioniStampa o;
        Imposta(o, QStringLiteral("S"), QStringLiteral("127.0.0.1"), pozzo.Porta(), true);
        // The "%H" is inside the local part of an address that is otherwise valid.
        o.setOvOpzione(QStringLiteral("EmailInd"), 12, mittente);
        try {
            Stampa(o);
            QFAIL("inviata da un altro indirizzo");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), Email::kErroreDati);
            QVERIFY2(e.descrizione().contains(QStringLiteral(" - Mittente: ")), qPrintable(e.descrizione()));
        }
        // Gives a connection that might still be on its way time to reach the server before the
        // count is read.
        QTest::qWait(300);
        QCOMPARE(pozzo.Messaggi(), 0);

        // The same options object is reused; Imposta sets every option again, this time for "C".
        Imposta(o, QStringLiteral("C"), QStringLiteral("127.0.0.1"), pozzo.Porta(), true);
        o.setOvOpzione(QStringLiteral("EmailInd"), 12, mittente);
        Stampa(o);
        const std::optional<ServerSmtp::Messaggio> m = pozzo.Leggi(1);
        QVERIFY(m);
        // Through libcurl the envelope sender is the address as written, "%H" included.
        QCOMPARE(m->da, mittente);
    }

    // "O": subject, text, recipient and attachment handed to xdg-email.
    void programmaDiPosta()
    {
        const QString argomenti = File(QStringLiteral("xdg-email.arg"));
        Finto(QStringLiteral("xdg-email"), argomenti, 0);
        // The fake is removed on leaving the test, even after a failed check, so later tests find
        // the system's xdg-email again.
        const auto togli = qScopeGuard([this] { QFile::remove(File(QStringLiteral("bin/xdg-email"))); });
        OpzioniStampa o;
        // Port 25 and the server are set only because Imposta needs them; "O" does not connect to
        // any server.
        Imposta(o, QStringLiteral("O"), QStringLiteral("127.0.0.1"), 25, false);
        Stampa(o);
        const QStringList a = Argomenti(argomenti);
        // xdg-email gets a single argument, the mailto URI, which carries every field of the
        // message.
        QCOMPARE(a.size(), 1);
        const QMap<QString, QStringList> campi = CampiMailto(a.at(0));
        QCOMPARE(campi.value(QStringLiteral("to")), QStringList{QStringLiteral("cliente@example.org")});
        QCOMPARE(campi.value(QStringLiteral("subject")), QStringList{kOggetto});
        // In the URI the body's line breaks are CRLF.
        QCOMPARE(campi.value(QStringLiteral("body")), QStringList{QString(kTesto).replace(u'\n', QStringLiteral("\r\n"))});
        // The attachment is passed as the full path of the PDF just printed.
        QCOMPARE(campi.value(QStringLiteral("attach")), QStringList{File(QStringLiteral("lista.pdf"))});
        QVERIFY(RigheLog().value(0).endsWith(QStringLiteral("| consegnata al programma di posta")));

        // A mail program that fails: an error, never "consegnata".
        QFile::remove(argomenti);
        Finto(QStringLiteral("xdg-email"), argomenti, 3);
        QFile::remove(File(QStringLiteral("email.log")));
        try {
            Stampa(o);
            QFAIL("consegna riuscita");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), InvioEmail::kErroreInvio);
        }
        QVERIFY(RigheLog().value(0).contains(QStringLiteral("| NON inviata: ")));
    }

    // "O" and a mail program that does not take the message: the reason in
    // words by xdg-email's exit status, with its own last line, not the
    // lines of every program it tried.
    void programmaDiPostaNonConsegna_data()
    {
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("causa");
        // Each xdg-email exit status gets its own cause in words. A status with no word of its
        // own, such as 9, is named by its number.
        QTest::newRow("nessun programma") << 3 << "nessun programma di posta trovato sul computer";
        QTest::newRow("allegato mancante") << 2 << "allegato non trovato";
        QTest::newRow("programma che rifiuta") << 4 << "il programma di posta non ha preso il messaggio";
        QTest::newRow("dati rifiutati") << 1 << "xdg-email non ha accettato i dati del messaggio";
        QTest::newRow("altro esito") << 9 << "xdg-email terminato con il codice 9";
    }
    void programmaDiPostaNonConsegna()
    {
        QFETCH(int, esito);
        QFETCH(QString, causa);
        QDir().mkpath(File(QStringLiteral("bin")));
        QFile f(File(QStringLiteral("bin/xdg-email")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The fake writes one "not found" line for each program it pretends to try, then a last
        // line naming the mailto URI it got as $1, and then exits with the row's status.
        f.write(QStringLiteral("#!/bin/sh\nfor p in lynx w3m; do echo \"/usr/bin/xdg-email: 786: $p: not found\" >&2; done\n"
                               "echo \"xdg-email: no method available for opening '$1'\" >&2\n\nexit %1\n")
                    .arg(esito)
                    .toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const auto togli = qScopeGuard([this] { QFile::remove(File(QStringLiteral("bin/xdg-email"))); });
        OpzioniStampa o;
        Imposta(o, QStringLiteral("O"), QStringLiteral("127.0.0.1"), 25, false);
        try {
            Stampa(o);
            QFAIL("consegnata");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), InvioEmail::kErroreInvio);
            const QString d = e.descrizione();
            // The error quotes only that last line, in brackets after the cause. The check stops
            // at "mailto:", where the URI begins.
            QVERIFY2(d.startsWith(QStringLiteral("Invio email non riuscito: ") + causa
                                  + QStringLiteral(" (xdg-email: no method available for opening 'mailto:")),
                     qPrintable(d));
            // None of the "not found" lines may appear, and the text must end at the closing
            // bracket.
            QVERIFY2(d.endsWith(u')') && !d.contains(QStringLiteral("not found")), qPrintable(d));
        }
    }

    // msmtp or xdg-email that ends in failure without a word, or is killed:
    // the reason in Italian, with the exit code, never Qt's own English text.
    void programmaSenzaMotivo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("fine");
        QTest::addColumn<QString>("causa");
        // Each fake ends without writing anything. The first row exits with 75; the others kill
        // their own shell with SIGKILL, so there is no exit status, only an abnormal end.
        QTest::newRow("msmtp con un codice")
            << "S" << "cat > /dev/null; exit 75"
            << "msmtp non ha inviato il messaggio (msmtp terminato con il codice 75, senza dire perché)";
        QTest::newRow("msmtp ucciso") << "S" << "cat > /dev/null; kill -KILL $$"
                                      << "msmtp non ha inviato il messaggio (msmtp terminato in modo anomalo, senza dire "
                                         "perché)";
        QTest::newRow("xdg-email ucciso") << "O" << "kill -KILL $$" << "xdg-email terminato in modo anomalo, senza dire perché";
    }
    void programmaSenzaMotivo()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, fine);
        QFETCH(QString, causa);
        const QString programma = tipo == u"S" ? QStringLiteral("msmtp") : QStringLiteral("xdg-email");
        QDir().mkpath(File(QStringLiteral("bin")));
        QFile f(File(QStringLiteral("bin/") + programma));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("#!/bin/sh\n%1\n").arg(fine).toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const auto togli = qScopeGuard([this, programma] { QFile::remove(File(QStringLiteral("bin/") + programma)); });
        OpzioniStampa o;
        Imposta(o, tipo, QStringLiteral("127.0.0.1"), 25, false);
        try {
            Stampa(o);
            QFAIL("inviata");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), InvioEmail::kErroreInvio);
            // The whole text is compared here, not a prefix, so no English text from Qt can be
            // added after the cause.
            QCOMPARE(e.descrizione(), QStringLiteral("Invio email non riuscito: ") + causa);
        }
        QVERIFY2(RigheLog().value(0).endsWith(QStringLiteral("| NON inviata: Invio email non riuscito: ") + causa),
                 qPrintable(RigheLog().value(0)));
    }

    // "O" where xdg-email starts the mail program and lasts as long as it
    // (Thunderbird not yet open): the message is handed over, the mail
    // program stays open, and the print goes on.
    void programmaDiPostaCheRestaAperto()
    {
        QDir().mkpath(File(QStringLiteral("bin")));
        const QString argomenti = File(QStringLiteral("aperto.arg")), pid = File(QStringLiteral("aperto.pid"));
        QFile::remove(argomenti);
        QFile::remove(pid);
        QFile f(File(QStringLiteral("bin/xdg-email")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The fake writes its first argument and its pid, then replaces itself with "sleep 600"
        // through exec. The pid file therefore names the process that stays running, just as a
        // mail program opened by xdg-email would.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\necho $$ > '%2'\nexec sleep 600\n")
                    .arg(argomenti, pid)
                    .toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The guard also ends that process, if its pid was written, so no sleep outlives the test.
        const auto togli = qScopeGuard([this, pid] {
            QFile::remove(File(QStringLiteral("bin/xdg-email")));
            if (const int n = LeggiTesto(pid).trimmed().toInt(); n > 0)
                ::kill(n, SIGTERM);
        });
        OpzioniStampa o;
        Imposta(o, QStringLiteral("O"), QStringLiteral("127.0.0.1"), 25, false);
        // Stampa returns even though xdg-email has not ended.
        Stampa(o);
        QVERIFY(LeggiTesto(argomenti).startsWith(QStringLiteral("mailto:cliente@example.org?")));
        QVERIFY2(RigheLog().value(0).endsWith(QStringLiteral("| consegnata al programma di posta")),
                 qPrintable(RigheLog().value(0)));
        const int aperto = LeggiTesto(pid).trimmed().toInt();
        QVERIFY(aperto > 0);
        // Signal 0 only checks that the process exists: the sending left the mail program running.
        QCOMPARE(::kill(aperto, 0), 0);
    }

    // A log that is a pipe no one reads: the sending ends all the same (the
    // log is skipped), and one that is read gets its line.
    void logSuUnaPipe()
    {
        const QString pipe = File(QStringLiteral("email.pipe"));
        QFile::remove(pipe);
        // A named pipe with no reader in place of the log file. The e-mail log goes to this pipe
        // below, through EmailFileLog.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString argomenti = File(QStringLiteral("xdg-email.arg"));
        Finto(QStringLiteral("xdg-email"), argomenti, 0);
        const auto togli = qScopeGuard([this] { QFile::remove(File(QStringLiteral("bin/xdg-email"))); });
        OpzioniStampa o;
        Imposta(o, QStringLiteral("O"), QStringLiteral("127.0.0.1"), 25, false);
        o.setOvOpzione(QStringLiteral("EmailFileLog"), 12, pipe);
        // Should the sending wait for a reader, one comes after a while and
        // the test fails instead of hanging.
        std::atomic<bool> fine = false, sbloccata = false;
        // The watchdog waits up to 20 s for Stampa to finish. If it does not, it opens a
        // non-blocking reader, which lets a writer blocked on the pipe go on, holds it for 500 ms
        // and closes it.
        std::thread guardia([&] {
            QDeadlineTimer scadenza(20000);
            while (!fine && !scadenza.hasExpired())
                QThread::msleep(20);
            if (fine)
                return;
            sbloccata = true;
            const int lettore = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
            QThread::msleep(500);
            ::close(lettore);
        });
        Stampa(o);
        // Set before join, so the watchdog leaves its loop at its next 20 ms check and returns
        // without opening the pipe.
        fine = true;
        guardia.join();
        QVERIFY2(!sbloccata, "l'invio aspettava chi leggesse il registro");
        // Even with the log skipped, the fake xdg-email was run once, with one argument.
        QCOMPARE(Argomenti(argomenti).size(), 1);

        // This time a reader is there before Stampa, opened without blocking because no writer
        // exists yet.
        const int lettore = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(lettore >= 0);
        Stampa(o);
        // The zero-filled buffer, read with room for one byte less than its size, always ends with
        // a NUL, so it can be used as C text below.
        char riga[4096] = {};
        const ssize_t letti = ::read(lettore, riga, sizeof riga - 1);
        ::close(lettore);
        QVERIFY(letti > 0);
        // The log line arrives whole, newline included.
        QVERIFY2(QString::fromUtf8(riga).endsWith(QStringLiteral("| consegnata al programma di posta\n")), riga);
    }

    // "O" with the system's own xdg-email, its hook standing in for the
    // desktop: what it hands on is what was printed, whatever the values
    // hold. xdg-email reads its options through the shell's echo, which
    // took "\n" in a subject for a line break and "\c" for its end.
    void programmaDiPostaValori_data()
    {
        QTest::addColumn<QString>("destinatari");
        QTest::addColumn<QString>("oggetto");
        QTest::addColumn<QString>("testo");
        // In these rows the backslashes are literal characters, not escape sequences. Echo options
        // "-n" and "-e" stand alone as subject or body; one recipient starts with a dash; subject
        // and body are empty; the domain has an accent; the subject holds '&', '?', '%' and
        // "subject=", and the body holds shell quotes and '$'.
        QTest::newRow("barre rovesciate") << "cliente@example.org" << "Fatture C:\\nuova\\cartella"
                                          << "Percorso \\\\srv\\c$ \\c fine\r\nriga \\x41";
        QTest::newRow("opzioni dell'echo") << "cliente@example.org" << "-n" << "-e";
        QTest::newRow("destinatario con trattino") << "-cliente@example.org; \"B\" <b_2@example.org>" << "Lista"
                                                   << "Testo";
        QTest::newRow("oggetto e testo vuoti") << "cliente@example.org" << "" << "";
        QTest::newRow("dominio accentato") << "luca@pâtisserie.fr" << "Lista" << "Testo";
        QTest::newRow("caratteri dell'indirizzo") << "a+b@example.org" << "x&subject=y?%20~ 100% è €"
                                                  << "a=b&c 'd' \"e\" `f` $HOME ;g|h";
    }
    void programmaDiPostaValori()
    {
        QFETCH(QString, destinatari);
        QFETCH(QString, oggetto);
        QFETCH(QString, testo);
        // The real xdg-email must be installed, and the one found may not be a fake from this
        // test's bin folder.
        const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
        QVERIFY2(!xdg.isEmpty() && !xdg.startsWith(File({})), "xdg-email (xdg-utils) non installato");
        const QString argomenti = File(QStringLiteral("hook.arg"));
        QFile::remove(argomenti);
        // The hook is the one part that is faked; it sits in the bin folder on PATH and writes the
        // URI the real xdg-email hands to it.
        Finto(QStringLiteral("xdg-email-hook.sh"), argomenti, 0);
        const auto togli = qScopeGuard([this] { QFile::remove(File(QStringLiteral("bin/xdg-email-hook.sh"))); });
        OpzioniStampa o;
        Imposta(o, QStringLiteral("O"), QStringLiteral("127.0.0.1"), 25, false);
        o.setOvOpzione(QStringLiteral("EmailTo"), 12, destinatari);
        o.setOvOpzione(QStringLiteral("EmailOggetto"), 12, oggetto);
        o.setOvOpzione(QStringLiteral("EmailTesto"), 12, testo);
        Stampa(o);
        const QStringList a = Argomenti(argomenti);
        QCOMPARE(a.size(), 1);
        const QMap<QString, QStringList> campi = CampiMailto(a.at(0));
        QStringList attesi;
        // The expected "to" list is the addresses alone, as LeggiDestinatari reads them from the
        // same text.
        for (const Email::Indirizzo &d : Email::LeggiDestinatari(destinatari, QStringLiteral("Emailto")))
            attesi << d.indirizzo;
        QCOMPARE(campi.value(QStringLiteral("to")), attesi);
        // Joining with '|' turns a subject field sent twice into a mismatch. An absent field and
        // an empty one both give "", which is what the empty row expects.
        QCOMPARE(campi.value(QStringLiteral("subject")).join(u'|'), oggetto);
        // Expected body: CRLF is first made LF, then every LF is made CRLF, so a line break given
        // as CRLF does not double. For example, "a\r\nb" becomes "a\nb" and then "a\r\nb".
        QCOMPARE(campi.value(QStringLiteral("body")).join(u'|'), QString(testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n")));
        // The attachment path must come through the real xdg-email unchanged too.
        QCOMPARE(campi.value(QStringLiteral("attach")), QStringList{File(QStringLiteral("lista.pdf"))});
        QVERIFY(RigheLog().value(0).endsWith(QStringLiteral("| consegnata al programma di posta")));
    }

    // A subject with a line break is refused for the mail program too.
    void programmaDiPostaOggettoSuDueRighe()
    {
        const QString argomenti = File(QStringLiteral("xdg-email.arg"));
        QFile::remove(argomenti);
        Finto(QStringLiteral("xdg-email"), argomenti, 0);
        const auto togli = qScopeGuard([this] { QFile::remove(File(QStringLiteral("bin/xdg-email"))); });
        OpzioniStampa o;
        Imposta(o, QStringLiteral("O"), QStringLiteral("127.0.0.1"), 25, false);
        // A single LF is enough to be refused; valoriRifiutati used CRLF.
        o.setOvOpzione(QStringLiteral("EmailOggetto"), 12, QStringLiteral("Lista\nBcc: spia@example.org"));
        try {
            Stampa(o);
            QFAIL("consegnata");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), Email::kErroreDati);
            QVERIFY2(e.descrizione().contains(QStringLiteral(" - Oggetto: ")), qPrintable(e.descrizione()));
        }
        // If the fake had been started, its argument file would appear within this wait; its
        // absence shows xdg-email was never run.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(argomenti));
    }

    // Data missing and the operator gives the sending up: the PDF is
    // printed, nothing is sent or logged.
    void invioRinunciato()
    {
        ServerSmtp pozzo(ServerSmtp::Tls::Nessuno, kUtente, kPassword);
        VITRAL_SMTP(pozzo);
        OpzioniStampa o;
        Imposta(o, QStringLiteral("C"), QStringLiteral("127.0.0.1"), pozzo.Porta(), false);
        // The password is emptied after Imposta, so the sending data is incomplete when the print
        // reaches it. The progress window is passed through Stampa.
        o.setOvOpzione(QStringLiteral("EmailPwd"), 12, QString());
        AvanzamentoProva avanzamento;
        Stampa(o, &avanzamento);
        // The PDF is made even though the sending is given up.
        QVERIFY(QFile::exists(File(QStringLiteral("lista.pdf"))));
        QTest::qWait(300);
        QCOMPARE(pozzo.Messaggi(), 0);
        // No line at all is written, not even a "NON inviata" one.
        QVERIFY(RigheLog().isEmpty());
    }

    // The system's temporary folder cannot hold msmtp's settings: nothing
    // is sent, and the message names that folder and why.
    void msmtpSenzaCartellaTemporanea_data()
    {
        QTest::addColumn<QString>("temporanea");
        QTest::addColumn<QString>("causa");
        // TMPDIR points at a folder that does not exist, at a path below one that does not exist,
        // or at a regular file. The cause in words differs by case.
        QTest::newRow("una cartella che non c'è") << "mancante" << "il file o la cartella non esiste";
        QTest::newRow("in una cartella che non c'è") << "mancante/tmp" << "il file o la cartella non esiste";
        QTest::newRow("un file") << "un-file" << "una parte del percorso non è una cartella";
    }
    void msmtpSenzaCartellaTemporanea()
    {
        QFETCH(QString, temporanea);
        QFETCH(QString, causa);
        // This empty file exists for every row, so the "un-file" row really points TMPDIR at a
        // file and not at a missing path.
        QFile file(File(QStringLiteral("un-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString argomenti = File(QStringLiteral("msmtp.arg"));
        QFile::remove(argomenti);
        Finto(QStringLiteral("msmtp"), argomenti, 0);
        const auto togli = qScopeGuard([&] { QFile::remove(File(QStringLiteral("bin/msmtp"))); });
        // TMPDIR is set to the row's path inside the test folder for the rest of this test
        // function.
        const AmbienteProvvisorio tmp("TMPDIR", QFile::encodeName(File(temporanea)));
        OpzioniStampa o;
        Imposta(o, QStringLiteral("S"), QStringLiteral("127.0.0.1"), 25, true);
        try {
            Stampa(o);
            QFAIL("inviata senza la cartella temporanea");
        } catch (const ErroreVb &e) {
            // The text is compared whole: the folder named is the one TMPDIR gave, followed by the
            // cause.
            QCOMPARE(e.descrizione(), QStringLiteral("Invio email non riuscito: cartella temporanea non creata in ")
                                          + File(temporanea) + QStringLiteral(": ") + causa);
        }
        // The fake msmtp never ran, because the settings had nowhere to go.
        QVERIFY(!QFile::exists(argomenti));
    }

    // msmtp's settings cannot be written whole (a full temporary folder):
    // nothing is sent, and the message names the file and why.
    void msmtpImpostazioniNonScritte()
    {
        const QString argomenti = File(QStringLiteral("msmtp.arg"));
        QFile::remove(argomenti);
        Finto(QStringLiteral("msmtp"), argomenti, 0);
        const auto togli = qScopeGuard([&] { QFile::remove(File(QStringLiteral("bin/msmtp"))); });
        // A one-byte attachment is written before the size limit is lowered, and Invia is called
        // directly, so no PDF has to be written under the limit.
        QFile allegato(File(QStringLiteral("allegato.txt")));
        QVERIFY(allegato.open(QIODevice::WriteOnly));
        allegato.write("x");
        allegato.close();
        OpzioniStampa o;
        Imposta(o, QStringLiteral("S"), QStringLiteral("127.0.0.1"), 25, true);
        rlimit prima{};
        getrlimit(RLIMIT_FSIZE, &prima);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // test process.
        const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
        // Puts back the old limit and the old signal handler on leaving, even after a failed
        // check.
        const auto ripristina = qScopeGuard([&] {
            setrlimit(RLIMIT_FSIZE, &prima);
            std::signal(SIGXFSZ, segnale);
        });
        rlimit limite = prima;
        // Only the soft limit goes down to 64 bytes, so the settings file cannot be written whole.
        limite.rlim_cur = 64;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limite) == 0);
        try {
            InvioEmail::Invia(o.DatiEmail(), allegato.fileName());
            QFAIL("inviata senza le impostazioni di msmtp");
        } catch (const ErroreVb &e) {
            // The settings go into a folder under the system's temporary path named
            // "vitral-msmtp-" followed by six characters, and the error ends with the cause "file
            // troppo grande".
            const QRegularExpression atteso(QStringLiteral("^Invio email non riuscito: impostazioni di msmtp non scritte in ")
                                            + QRegularExpression::escape(QDir::tempPath())
                                            + QStringLiteral("/vitral-msmtp-[^/]{6}/msmtprc: file troppo grande$"));
            QVERIFY2(atteso.match(e.descrizione()).hasMatch(), qPrintable(e.descrizione()));
        }
        QVERIFY(!QFile::exists(argomenti));
    }

    // "CreatorAutosaveStart": the PDF opened with the desktop's viewer.
    void aperturaPdf()
    {
        const QString argomenti = File(QStringLiteral("xdg-open.arg"));
        Finto(QStringLiteral("xdg-open"), argomenti, 0);
        OpzioniStampa o;
        o.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        // The PDF path is a folder, so the file takes its name from the print's title.
        o.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, m_dir.path());
        // This five-value list has the PDF opened once it is printed.
        o.setOvOpzione(QStringLiteral("PdfAutomImpPar"), 12,
                       QStringList{QStringLiteral("nordawin.ini"), QString(), QStringLiteral("S"), QStringLiteral("s"),
                                   QStringLiteral("N")});
        Stampa(o);
        // A folder takes a file named after the print.
        const QString pdf = File(QStringLiteral("Documenti Tessera Sanitaria.pdf"));
        QVERIFY(QFile::exists(pdf));
        // xdg-open got exactly one argument, the PDF's full path.
        QCOMPARE(Argomenti(argomenti), QStringList{pdf});

        QFile::remove(argomenti);
        // This list differs from the one above in its first and fourth values, and no viewer is
        // started.
        o.setOvOpzione(QStringLiteral("PdfAutomImpPar"), 12, QStringList{QString(), QString(), QStringLiteral("S"),
                                                                         QStringLiteral("N"), QStringLiteral("N")});
        Stampa(o);
        QTest::qWait(300);
        QVERIFY(!QFile::exists(argomenti));
    }

    // A sending that fails does not keep the PDF, which is made, from being
    // opened when asked; the failure is what the print reports.
    void aperturaPdfConInvioFallito_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("causa");
        // Port 1 with no test server on it makes "C" fail to connect. "O" fails through the fake
        // xdg-email exiting with 3.
        QTest::newRow("nessun server in ascolto") << "C" << "impossibile collegarsi al server SMTP 127.0.0.1, porta 1 (";
        QTest::newRow("programma di posta assente") << "O" << "nessun programma di posta trovato sul computer";
    }
    void aperturaPdfConInvioFallito()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, causa);
        const QString apertura = File(QStringLiteral("xdg-open.arg")), consegna = File(QStringLiteral("xdg-email.arg"));
        QFile::remove(apertura);
        Finto(QStringLiteral("xdg-open"), apertura, 0);
        Finto(QStringLiteral("xdg-email"), consegna, 3);
        const auto togli = qScopeGuard([this] {
            QFile::remove(File(QStringLiteral("bin/xdg-open")));
            QFile::remove(File(QStringLiteral("bin/xdg-email")));
        });
        OpzioniStampa o;
        // Port 1 and SSL off for both rows; only "C" uses them.
        Imposta(o, tipo, QStringLiteral("127.0.0.1"), 1, false);
        // The fourth value is "S" here, as it was for the print that opened the PDF in
        // aperturaPdf.
        o.setOvOpzione(QStringLiteral("PdfAutomImpPar"), 12,
                       QStringList{QString(), QString(), QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("N")});
        try {
            Stampa(o);
            QFAIL("inviata");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), InvioEmail::kErroreInvio);
            QVERIFY2(e.descrizione().startsWith(QStringLiteral("Invio email non riuscito: ") + causa),
                     qPrintable(e.descrizione()));
        }
        // The viewer was still given the PDF's path, even though Stampa threw the sending error.
        QCOMPARE(Argomenti(apertura), QStringList{File(QStringLiteral("lista.pdf"))});
    }
};

// Builds the application that QtTest needs and runs every private slot of TstInvioEmail in order,
// each data row in turn.
QTEST_MAIN(TstInvioEmail)
#include "tst_invioemail.moc"
