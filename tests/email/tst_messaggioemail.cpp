// The e-mail message of a print: which addresses pass, how names and
// subjects are encoded, what the message holds, and every value that could
// add a header refused with error -123.

#include "ErroreVb.h"
#include "MessaggioEmail.h"
#include "NumeroErrore.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The text of a run of encoded words, or the text itself when plain.
QString Decodifica(const QByteArray &codificato)
{
    // Each match is one encoded word, and group 1 is its Base64 payload. The pattern is static, so
    // it is compiled once for every call.
    static const QRegularExpression parola(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    QByteArray utf8;
    auto it = parola.globalMatch(QString::fromLatin1(codificato));
    // When no encoded word is found, the input is returned as it stands. This lets callers decode
    // a header value without knowing whether it was encoded, as with the plain 950-character
    // subject in righeLunghe.
    if (!it.hasNext())
        return QString::fromLatin1(codificato);
    // The bytes of all the words are joined before any UTF-8 decoding. A character split across
    // two words, such as the two bytes of "è" ending one word and starting the next, only decodes
    // after the join. Text between the words, such as folding spaces, is dropped.
    while (it.hasNext())
        utf8 += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    // UTF-8 is decoded once, over the whole joined byte string.
    return QString::fromUtf8(utf8);
}

// The value of a header of the message, its folded lines joined.
QByteArray Intestazione(const QByteArray &messaggio, const QByteArray &nome)
{
    // Only the header block before the first blank line is searched. If there is no blank line,
    // indexOf gives -1 and left(-1) keeps the whole message.
    const qsizetype fine = messaggio.indexOf("\r\n\r\n");
    const QList<QByteArray> righe = messaggio.left(fine).split('\n');
    QByteArray valore;
    bool dentro = false;
    // Each line is taken by value, so the chop below trims a copy.
    for (QByteArray r : righe) {
        r.chop(r.endsWith('\r') ? 1 : 0);
        // A line starting with a space or tab continues the header just matched. It is appended
        // with its leading whitespace, so only the line break is removed.
        if (dentro && (r.startsWith(' ') || r.startsWith('\t'))) {
            valore += r;
            continue;
        }
        // The match ignores case and needs the colon right after the name. This keeps "To" from
        // matching "To-..." or any header whose name merely begins with it.
        dentro = r.toLower().startsWith(nome.toLower() + ':');
        if (dentro)
            valore = r.mid(nome.size() + 1).trimmed();
        else if (!valore.isEmpty())
            break;
    }
    // The first header with a non-empty value wins. The loop stops at the next unrelated header
    // after it.
    return valore;
}

} // namespace

// Each test is data-driven by its _data slot. m_dir holds the attachment files that the tests
// write, and QTemporaryDir removes them when the object is destroyed.
class TstMessaggioEmail : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Each row gives the raw text, the expected display name and the expected address. Rows that
    // should fail leave the address empty.
    void indirizzi_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("indirizzo"); // empty: refused with -123
        QTest::newRow("nudo") << "mario.rossi@example.org" << "" << "mario.rossi@example.org";
        QTest::newRow("con spazi intorno") << "  a@b.it " << "" << "a@b.it";
        // Surrounding quotation marks are removed from the name. Inside them, a backslash escapes
        // a quotation mark (next row).
        QTest::newRow("nome tra virgolette") << "\"Farmacia Centro\" <invio@example.org>" << "Farmacia Centro"
                                             << "invio@example.org";
        QTest::newRow("virgolette nel nome") << "\"Farmacia \\\"Centro\\\"\" <invio@example.org>"
                                             << "Farmacia \"Centro\"" << "invio@example.org";
        QTest::newRow("nome vuoto") << "\"\" <invio@example.org>" << "" << "invio@example.org";
        QTest::newRow("nome senza virgolette") << "Farmacia <invio@example.org>" << "Farmacia" << "invio@example.org";
        QTest::newRow("dominio di una parola") << "posta@localhost" << "" << "posta@localhost";
        // Both CR LF and a bare LF are refused, since either would let the text start a new header
        // such as Bcc.
        QTest::newRow("a capo") << "a@b.it\r\nBcc: spia@example.org" << "" << "";
        QTest::newRow("solo LF") << "a@b.it\nBcc: spia@example.org" << "" << "";
        QTest::newRow("due indirizzi") << "a@b.it b@c.it" << "" << "";
        QTest::newRow("senza chiocciola") << "mario.example.org" << "" << "";
        QTest::newRow("punto doppio") << "mario..rossi@example.org" << "" << "";
        QTest::newRow("accentato") << "mariò@example.org" << "" << "";
        // An accented domain is turned into its ASCII-compatible form, while an accented local
        // part (row above) is refused.
        QTest::newRow("dominio accentato") << "mario@caffè.it" << "" << "mario@xn--caff-8oa.it";
        // "Caffè" and "caffè" give the same result, so case is folded in the converted domain.
        QTest::newRow("dominio accentato, con nome") << "\"Bar\" <info@Caffè.it>" << "Bar" << "info@xn--caff-8oa.it";
        QTest::newRow("dominio accentato non valido") << "mario@caffè..it" << "" << "";
        // An opening quotation mark with no closing one makes the whole text refused, rather than
        // read as a name.
        QTest::newRow("virgolette aperte") << "\"Farmacia <invio@example.org>" << "" << "";
        QTest::newRow("vuoto") << "" << "" << "";
    }
    void indirizzi()
    {
        QFETCH(QString, testo);
        QFETCH(QString, nome);
        QFETCH(QString, indirizzo);
        // In refused rows, LeggiIndirizzo must throw ErroreVb with kErroreDati. Its description
        // must carry the fixed first line followed by " - " and the label passed as the second
        // argument.
        if (indirizzo.isEmpty()) {
            try {
                Email::LeggiIndirizzo(testo, QStringLiteral("Mittente"));
                QFAIL("indirizzo accettato");
            } catch (const ErroreVb &e) {
                QCOMPARE(e.numero(), Email::kErroreDati);
                QVERIFY(e.descrizione().startsWith(QStringLiteral("Dati non validi per l'invio dell'email\r\n - Mittente: ")));
            }
            return;
        }
        const Email::Indirizzo a = Email::LeggiIndirizzo(testo, QStringLiteral("Mittente"));
        QCOMPARE(a.nome, nome);
        QCOMPARE(a.indirizzo, indirizzo);
        // The settings' form of a name reads back as the same name.
        if (!nome.isEmpty())
            QCOMPARE(Email::LeggiIndirizzo(Email::NomeTraVirgolette(nome) + QStringLiteral(" <a@b.it>"), {}).nome, nome);
    }

    void destinatari_data()
    {
        // An empty expected list means the whole list is refused.
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("attesi"); // empty: refused with -123
        QTest::newRow("uno") << "a@b.it" << QStringList{"a@b.it"};
        QTest::newRow("punto e virgola") << "a@b.it; c@d.it" << QStringList{"a@b.it", "c@d.it"};
        // Semicolons and commas both separate entries, and empty entries between or after them are
        // skipped.
        QTest::newRow("virgola e vuoti") << "a@b.it,,c@d.it;" << QStringList{"a@b.it", "c@d.it"};
        // A comma inside a quoted name is part of the name, not a separator.
        QTest::newRow("virgola nel nome") << "\"Rossi, Mario\" <m@b.it>; c@d.it" << QStringList{"m@b.it", "c@d.it"};
        // A list with only separators and spaces is refused, not accepted as empty.
        QTest::newRow("nessuno") << " ; " << QStringList{};
        QTest::newRow("a capo dopo un indirizzo") << "a@b.it\r\nBcc: spia@example.org" << QStringList{};
        // One bad entry refuses the whole list. LeggiDestinatari throws before returning, so the
        // loop never runs and letti stays empty.
        QTest::newRow("uno non valido") << "a@b.it; non valido" << QStringList{};
        QTest::newRow("dominio accentato") << "a@b.it; luca@pâtisserie.fr"
                                           << QStringList{"a@b.it", "luca@xn--ptisserie-b2a.fr"};
    }
    void destinatari()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, attesi);
        QStringList letti;
        // The test expects NumeroErrore to give 0 when the lambda ends normally, and kErroreDati
        // when the reading is refused.
        const long errore = NumeroErrore([&] {
            for (const Email::Indirizzo &a : Email::LeggiDestinatari(testo, QStringLiteral("Emailto")))
                letti << a.indirizzo;
        });
        QCOMPARE(errore, attesi.isEmpty() ? Email::kErroreDati : 0L);
        QCOMPARE(letti, attesi);
    }

    void codifica_data()
    {
        QTest::addColumn<QString>("testo");
        // True means the result must be written as UTF-8 Base64 encoded words.
        QTest::addColumn<bool>("codificato");
        QTest::newRow("ascii") << "Lista documenti del 01/03/2025" << false;
        QTest::newRow("accenti") << "Perché è già così" << true;
        // Twenty repeats with "€" make the text too long for one encoded word, so it must be split
        // across several words and lines.
        QTest::newRow("euro e lungo") << QString(QStringLiteral("Totale € ")).repeated(20) << true;
        // Plain ASCII text that merely looks like an encoded word is still encoded. Otherwise a
        // reader would decode it into "a".
        QTest::newRow("parola codificata scritta") << "=?UTF-8?B?YQ==?= finta" << true;
        // A tab alone forces encoding, even though every character is ASCII.
        QTest::newRow("tabulazione") << "a\tb" << true;
    }
    void codifica()
    {
        QFETCH(QString, testo);
        QFETCH(bool, codificato);
        const QByteArray c = Email::CodificaTesto(testo);
        QCOMPARE(c.startsWith("=?UTF-8?B?"), codificato);
        QCOMPARE(Decodifica(c), testo);
        // When encoded, every folded line must stay within 75 characters once its leading folding
        // space is trimmed.
        for (const QByteArray &riga : c.split('\n'))
            QVERIFY2(!codificato || riga.trimmed().size() <= 75, riga.constData());
    }

    void messaggio()
    {
        QFile pdf(m_dir.filePath(QStringLiteral("elenco è.pdf")));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        QByteArray contenuto;
        // The 3000 bytes cycle through all 256 values, so NUL, CR, LF and bytes above 127 must all
        // survive the Base64 attachment.
        for (int i = 0; i < 3000; ++i)
            contenuto += char(i % 256);
        pdf.write(contenuto);
        pdf.close();

        Email::Messaggio m;
        m.mittente = {QStringLiteral("Farmacia \"Centro\""), QStringLiteral("invio@example.org")};
        // An entry with no name is written as a bare address, and a named one as "name" <address>,
        // joined by ", ".
        m.destinatari = {{QString(), QStringLiteral("a@example.org")}, {QStringLiteral("Bianchi Anna"), QStringLiteral("b@example.org")}};
        m.rispondiA = {QString(), QStringLiteral("risposte@example.org")};
        m.oggetto = QStringLiteral("Documenti di marzo – riepilogo");
        m.testo = QStringLiteral("Gentile cliente,\nin allegato.\r\nSaluti");
        m.allegato = pdf.fileName();
        m.notifica = true;
        // A fixed date makes the start of the Date header predictable.
        m.data = QDateTime(QDate(2025, 3, 1), QTime(10, 30));
        const QByteArray testo = m.Componi();

        QCOMPARE(Intestazione(testo, "From"), QByteArray("\"Farmacia \\\"Centro\\\"\" <invio@example.org>"));
        QCOMPARE(Intestazione(testo, "To"), QByteArray("a@example.org, \"Bianchi Anna\" <b@example.org>"));
        QCOMPARE(Intestazione(testo, "Reply-To"), QByteArray("risposte@example.org"));
        // With notifica set and a reply address given, the read receipt is requested to the reply
        // address.
        QCOMPARE(Intestazione(testo, "Disposition-Notification-To"), QByteArray("risposte@example.org"));
        QCOMPARE(Decodifica(Intestazione(testo, "Subject")), m.oggetto);
        QVERIFY(Intestazione(testo, "Message-ID").endsWith("@example.org>"));
        QVERIFY(Intestazione(testo, "Date").startsWith("01 Mar 2025 10:30:00 "));
        // A space or non-ASCII character in the file name forces percent-encoded UTF-8. Here the
        // space becomes %20 and "è" its two UTF-8 bytes, %C3%A8.
        QVERIFY(testo.contains("filename*=UTF-8''elenco%20%C3%A8.pdf"));
        QVERIFY(testo.contains("Content-Type: application/pdf;"));
        // Every line ends with CR LF and stays within the limit.
        QCOMPARE(testo.count("\n"), testo.count("\r\n"));
        for (const QByteArray &riga : testo.split('\n'))
            QVERIFY(riga.size() <= 998);
        // The attachment's bytes and the text come back whole.
        const QByteArray confine = "--" + testo.mid(testo.indexOf("boundary=\"") + 10).split('"').first();
        // The attachment body starts after the blank line following its Content-Disposition and
        // runs to the next boundary. The CR LF breaks are removed before decoding.
        const qsizetype inizioAllegato = testo.indexOf("\r\n\r\n", testo.indexOf("Content-Disposition: attachment")) + 4;
        const QByteArray base64 = testo.mid(inizioAllegato, testo.indexOf(confine, inizioAllegato) - inizioAllegato);
        QCOMPARE(QByteArray::fromBase64(QByteArray(base64).replace("\r\n", "")), contenuto);
        // The text part is also Base64, found the same way after its Content-Type header.
        const qsizetype inizioTesto = testo.indexOf("\r\n\r\n", testo.indexOf("Content-Type: text/plain")) + 4;
        const QByteArray testoB64 = testo.mid(inizioTesto, testo.indexOf(confine, inizioTesto) - inizioTesto);
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(QByteArray(testoB64).replace("\r\n", ""))),
                 QStringLiteral("Gentile cliente,\r\nin allegato.\r\nSaluti"));

        // Without a reply address the receipt goes to the sender; without
        // the flag there is none.
        m.rispondiA = {};
        // With no reply address, the receipt goes to the same value as From.
        QCOMPARE(Intestazione(m.Componi(), "Disposition-Notification-To"), Intestazione(testo, "From"));
        m.notifica = false;
        QVERIFY(!m.Componi().contains("Disposition-Notification-To"));
    }

    // The attachment's file name as the message names it: as it is between
    // quotation marks when plain, else percent-encoded UTF-8, which also
    // keeps a name that looks like an encoded word from being read as one.
    void nomeAllegato_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("parametro");
        // A comma and a semicolon alone don't force encoding; the name is only put in quotation
        // marks.
        QTest::newRow("semplice") << "lista, marzo; 2025.pdf" << QByteArray("filename=\"lista, marzo; 2025.pdf\"");
        QTest::newRow("virgolette") << "lista \"a\".pdf" << QByteArray("filename*=UTF-8''lista%20%22a%22.pdf");
        // CR LF in the name is percent-encoded, so it cannot break the header line.
        QTest::newRow("a capo") << "a\r\nb.pdf" << QByteArray("filename*=UTF-8''a%0D%0Ab.pdf");
        QTest::newRow("emoji") << "\U0001F600.pdf" << QByteArray("filename*=UTF-8''%F0%9F%98%80.pdf");
        QTest::newRow("parola codificata scritta")
            << "x=?UTF-8?B?YQ==?=.pdf" << QByteArray("filename*=UTF-8''x%3D%3FUTF-8%3FB%3FYQ%3D%3D%3F%3D.pdf");
    }
    void nomeAllegato()
    {
        QFETCH(QString, nome);
        QFETCH(QByteArray, parametro);
        QFile allegato(m_dir.filePath(nome));
        QVERIFY(allegato.open(QIODevice::WriteOnly));
        // The file holds only a PDF header line, since just the name is checked here.
        allegato.write("%PDF-1.4");
        allegato.close();
        Email::Messaggio m;
        m.mittente = {QString(), QStringLiteral("invio@example.org")};
        m.destinatari = {{QString(), QStringLiteral("a@example.org")}};
        m.allegato = allegato.fileName();
        const QByteArray testo = m.Componi();
        QVERIFY2(testo.contains("Content-Disposition: attachment; " + parametro + "\r\n"), testo.constData());
        // Dropping the first four characters, "file", leaves "name=..." or "name*=...". The same
        // encoded name must therefore also appear as a name parameter after another "; ".
        QVERIFY(testo.contains("; " + parametro.mid(4) + "\r\n"));
    }

    // Names and a subject too long for a line of 998 bytes: folded in
    // encoded words, read back whole.
    void righeLunghe_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("lettere") << QString(1000, u'A');
        // Each of the 300 repeats holds a backslash and a quotation mark, and both need escaping
        // inside a quoted name.
        QTest::newRow("virgolette") << QString(QStringLiteral("\\\"")).repeated(300);
        QTest::newRow("accenti") << QString(QStringLiteral("è")).repeated(600);
        QTest::newRow("al limite della riga") << QString(698, u'C');
    }
    void righeLunghe()
    {
        QFETCH(QString, nome);
        Email::Messaggio m;
        const QString lungo = QString(63, u'l') + QStringLiteral("@") + QString(60, u'd') + QStringLiteral(".example.org");
        m.mittente = {nome, lungo};
        m.destinatari = {{nome, QStringLiteral("a@example.org")}, {nome, lungo}};
        m.rispondiA = {nome, lungo};
        m.notifica = true;
        // The subject is plain ASCII but too long for one line, so it must still be folded and
        // read back whole.
        m.oggetto = QString(950, u'x');
        const QByteArray testo = m.Componi();
        for (const QByteArray &riga : testo.split('\n'))
            QVERIFY2(riga.size() <= 998, riga.left(80).constData());
        // Each address header must end with the long address in angle brackets, with the name
        // before it.
        for (const QByteArray intestazione : {"From", "Reply-To", "Disposition-Notification-To"}) {
            const QByteArray valore = Intestazione(testo, intestazione);
            QVERIFY2(valore.endsWith(" <" + lungo.toLatin1() + '>'), valore.right(80).constData());
            // A name may come back either as a quoted string, parsed by LeggiIndirizzo, or as
            // encoded words before " <"; both must give the original name.
            const QString letto = valore.startsWith('"') ? Email::LeggiIndirizzo(QString::fromLatin1(valore), {}).nome
                                                         : Decodifica(valore.left(valore.lastIndexOf(" <")));
            QCOMPARE(letto, nome);
        }
        QCOMPARE(Decodifica(Intestazione(testo, "Subject")), m.oggetto);
    }

    // Encoded words in every header that takes them: no line holding one
    // passes 76 characters, whatever the header's name before it, and the
    // values read back whole.
    void righeCodificate_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("oggetto");
        QTest::addColumn<QString>("indirizzo");
        const QString lungo = QString(63, u'l') + QStringLiteral("@") + QString(60, u'd') + QStringLiteral(".example.org");
        QTest::newRow("oggetto di 300 caratteri accentati")
            << "Àèì" << QStringLiteral("Perché è già così – ").repeated(15) << "a@example.org";
        QTest::newRow("nomi lunghi accentati") << QStringLiteral("Farmacia è più, \"già\" ").repeated(6) << "è"
                                               << "a@example.org";
        QTest::newRow("indirizzo lungo") << "Ufficio è" << "x" << lungo;
        QTest::newRow("emoji") << QStringLiteral("\U0001F600").repeated(40) << QStringLiteral("\U0001F600").repeated(40)
                               << "a@example.org";
    }
    void righeCodificate()
    {
        QFETCH(QString, nome);
        QFETCH(QString, oggetto);
        QFETCH(QString, indirizzo);
        Email::Messaggio m;
        m.mittente = {nome, indirizzo};
        m.destinatari = {{nome, QStringLiteral("b@example.org")}, {nome, indirizzo}};
        m.rispondiA = {nome, indirizzo};
        m.notifica = true;
        m.oggetto = oggetto;
        const QByteArray testo = m.Componi();
        // Only the header block is checked here.
        const QByteArray intestazioni = testo.left(testo.indexOf("\r\n\r\n"));
        for (const QByteArray &riga : intestazioni.split('\n'))
            QVERIFY2(!riga.contains("=?") || riga.trimmed().size() <= 76, riga.constData());
        QCOMPARE(Decodifica(Intestazione(testo, "Subject")), oggetto);
        for (const QByteArray intestazione : {"From", "Reply-To", "Disposition-Notification-To"}) {
            const QByteArray valore = Intestazione(testo, intestazione);
            QVERIFY2(valore.endsWith(" <" + indirizzo.toLatin1() + '>'), valore.constData());
            QCOMPARE(Decodifica(valore.left(valore.lastIndexOf(" <"))), nome);
        }
        const QByteArray a = Intestazione(testo, "To");
        QCOMPARE(Decodifica(a.left(a.indexOf(" <b@example.org>,"))), nome);
    }

    void valoriRifiutati_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("descrizione");
        // A line break in the subject is refused, and the description names the field and the
        // reason.
        QTest::newRow("oggetto") << "oggetto" << "Lista\r\nBcc: spia@example.org" << " - Oggetto: contiene un a capo";
        QTest::newRow("nome del mittente") << "nome" << "Centro\nBcc: spia@example.org" << " - Mittente: contiene un a capo";
        // An address that tries to close its brackets and start a new header is refused. The
        // description repeats the value as given, CR LF included.
        QTest::newRow("destinatario") << "destinatario" << "a@b.it>\r\nBcc: <spia@example.org"
                                      << " - Emailto: indirizzo non valido: a@b.it>\r\nBcc: <spia@example.org";
        // An address with nothing after the @ is refused.
        QTest::newRow("mittente") << "mittente" << "invio@" << " - Mittente: indirizzo non valido: invio@";
    }
    void valoriRifiutati()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valore);
        QFETCH(QString, descrizione);
        Email::Messaggio m;
        m.mittente = {QStringLiteral("Centro"), QStringLiteral("invio@example.org")};
        m.destinatari = {{QString(), QStringLiteral("a@example.org")}};
        m.oggetto = QStringLiteral("Lista");
        // Only the field named by the row is replaced; the others keep the valid values set above.
        if (campo == u"oggetto")
            m.oggetto = valore;
        else if (campo == u"nome")
            m.mittente.nome = valore;
        else if (campo == u"destinatario")
            m.destinatari.first().indirizzo = valore;
        else
            m.mittente.indirizzo = valore;
        try {
            m.Componi();
            QFAIL("messaggio composto");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), Email::kErroreDati);
            // The description is one fixed line, then CR LF, then the line for the refused field.
            QCOMPARE(e.descrizione(), QStringLiteral("Dati non validi per l'invio dell'email\r\n") + descrizione);
        }
    }

    // An attachment that cannot be read, or whose reading fails part way,
    // stops the message (nothing goes without its file), saying why in
    // words. /proc/self/mem opens, and its first read fails.
    void allegatoIlleggibile_data()
    {
        QTest::addColumn<QString>("allegato");
        QTest::addColumn<QString>("causa");
        // Each row pairs a path with the cause that must appear in words after the path.
        QTest::newRow("mancante") << m_dir.filePath(QStringLiteral("manca.pdf")) << "il file o la cartella non esiste";
        QTest::newRow("cartella") << m_dir.path() << "è una cartella, non un file";
        QTest::newRow("lettura non riuscita") << "/proc/self/mem" << "errore di lettura o scrittura sul disco";
    }
    void allegatoIlleggibile()
    {
        QFETCH(QString, allegato);
        QFETCH(QString, causa);
        Email::Messaggio m;
        m.mittente = {QStringLiteral("Centro"), QStringLiteral("invio@example.org")};
        m.destinatari = {{QString(), QStringLiteral("a@example.org")}};
        m.oggetto = QStringLiteral("Lista");
        m.allegato = allegato;
        try {
            m.Componi();
            QFAIL("messaggio composto");
        } catch (const ErroreVb &e) {
            // A reading failure gives error 75, not kErroreDati.
            QCOMPARE(e.numero(), 75L);
            QCOMPARE(e.descrizione(), QStringLiteral("Impossibile leggere l'allegato %1: %2").arg(allegato, causa));
        }
    }
};

// The test runs under QCoreApplication, with no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstMessaggioEmail)
#include "tst_messaggioemail.moc"
