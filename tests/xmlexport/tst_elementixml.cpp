// The element writer, the escaping, the number and date forms, the indented
// lines and the atomic output file.
#include "ElementiXml.h"
#include "FileUscita.h"
#include "Scrittore.h"
#include "ScrittoreCsv.h"
#include "ScrittoreXml.h"
#include "SupportoExport.h"
#include "Testo.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TstElementiXml : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a text, whether character references are barred (senzaRif) and the exact
    // escaped result. The five XML entities become named references, and other non-ASCII
    // characters become decimal references, so é gives &#233; and € gives &#8364;.
    void testoXml_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("senzaRif");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("entita") << "a<b>\"c\"'d'&e" << false << "a&lt;b&gt;&quot;c&quot;&apos;d&apos;&amp;e";
        QTest::newRow("accenti") << QStringLiteral("é€°") << false << "&#233;&#8364;&#176;";
        // With senzaRif set, each character that would need a reference becomes one underscore
        // instead: two characters in, "__" out.
        QTest::newRow("accenti senza rif") << QStringLiteral("é€") << true << "__";
        // The emoji is one character held as two UTF-16 units in QString. The single expected
        // reference &#128512; shows that the pair is joined into one code point, not escaped unit
        // by unit.
        QTest::newRow("fuori dal piano base") << QStringLiteral("x\U0001F600y") << false << "x&#128512;y";
        // Control characters below space each become an underscore, while DEL (0x7F) on the next
        // row is kept as a reference.
        QTest::newRow("controllo") << QStringLiteral("a\x01" "b\x1F") << false << "a_b_";
        QTest::newRow("del") << QStringLiteral("a\x7F") << false << "a&#127;";
        // Hex and decimal references already in the text pass through unchanged, so a value
        // escaped once is not escaped again.
        QTest::newRow("riferimento esistente") << "a&#xD;&#xA;b&#233;" << false << "a&#xD;&#xA;b&#233;";
        QTest::newRow("e commerciale semplice") << "A&B" << false << "A&amp;B";
        // Only a well-formed reference to a character XML allows passes.
        QTest::newRow("riferimento rotto") << "AT&#T" << false << "AT&amp;#T";
        // &#0; is well formed but names a character XML does not allow, so its ampersand is
        // escaped like any other.
        QTest::newRow("riferimento a NUL") << "a&#0;b" << false << "a&amp;#0;b";
        // Without the closing semicolon the sequence is no reference, and the ampersand becomes
        // &amp;.
        QTest::newRow("riferimento senza punto e virgola") << "&#65" << false << "&amp;#65";
        // What XML cannot carry at all is left out.
        QTest::newRow("non caratteri") << QStringLiteral("a\uFFFEb\uFFFF") << false << "ab";
        // Each surrogate here stands alone: a high one followed by "b", and a low one at the end.
        // Both are dropped, so only "ab" remains.
        QTest::newRow("surrogati spaiati") << QString(u'a') + QChar(0xD83D) + u'b' + QChar(0xDE00) << false << "ab";
    }
    void testoXml()
    {
        QFETCH(QString, testo);
        QFETCH(bool, senzaRif);
        QFETCH(QString, atteso);
        QCOMPARE(TestoXml(testo, senzaRif), atteso);
    }

    // Rows for RigheXml::Campo give the value, the element name, the obblig level, the description
    // used in reports, the length limits and upper-casing. They then give the exact line expected
    // in the file and the texts expected to be appended to the missing list and the report list.
    // An empty expected line means nothing reaches the file.
    void campoXml_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<int>("obblig");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<int>("maxLung");
        QTest::addColumn<int>("minLung");
        QTest::addColumn<bool>("ucase");
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("mancanti");
        QTest::addColumn<QString>("segnalazioni");
        // Upper-casing happens before escaping: "ab&c" becomes "AB&C", then "AB&amp;C".
        QTest::newRow("maiuscolo") << "ab&c" << "x" << -1 << "" << 0 << 0 << true << "<x>AB&amp;C</x>" << "" << "";
        QTest::newRow("minuscolo") << "ab&c" << "x" << -1 << "" << 0 << 0 << false << "<x>ab&amp;c</x>" << "" << "";
        // CR and LF each become their own hex reference, so the value keeps its line breaks, while
        // a tab becomes a single space.
        QTest::newRow("a capo") << "a\r\nb\nc\rd\te" << "x" << 0 << "" << 0 << 0 << false
                                << "<x>a&#xD;&#xA;b&#xA;c&#xD;d e</x>" << "" << "";
        // An empty value with obblig -1 writes nothing. It appends CR LF, the key, a space and the
        // description to the missing list, so with an empty description the entry ends in that
        // space.
        QTest::newRow("vuoto obbligatorio") << "" << "cfProprietario" << -1 << "" << 0 << 0 << true << ""
                                            << "\r\ncfProprietario " << "";
        // The description is trimmed before it goes into the entry: "  Riga 3 " gives "importo
        // Riga 3".
        QTest::newRow("vuoto con descrizione") << "" << "importo" << -1 << "  Riga 3 " << 0 << 0 << true << ""
                                               << "\r\nimporto Riga 3" << "";
        // obblig -2 is reported as missing too, and the maxLung of 5 plays no part when there is
        // no value.
        QTest::newRow("vuoto numerico") << "" << "aliquotaIVA" << -2 << "Riga 4" << 5 << 0 << true << ""
                                        << "\r\naliquotaIVA Riga 4" << "";
        QTest::newRow("vuoto facoltativo") << "" << "x" << 0 << "" << 0 << 0 << true << "" << "" << "";
        // minLung 5 is not applied to an empty optional value, so there is no "troppo corto"
        // report.
        QTest::newRow("vuoto corto") << "" << "codiceSSA" << 0 << "" << 6 << 5 << true << "" << "" << "";
        // The writer treats this text as the empty date, so with obblig -1 it is reported missing
        // like an empty string. The next row shows that upper-casing does not hide it.
        QTest::newRow("data vuota") << "100-01-01" << "dataEmissione" << -1 << "" << 0 << 0 << false << ""
                                    << "\r\ndataEmissione " << "";
        QTest::newRow("data vuota maiuscola") << "100-01-01" << "x" << 0 << "" << 0 << 0 << true << "" << "" << "";
        // A positive maxLung keeps the first 11 characters of "123456789012" and reports the key
        // with the "troncato" note. The two spaces come from the empty description.
        QTest::newRow("troncato") << "123456789012" << "pIva" << -1 << "" << 11 << 11 << true
                                  << "<pIva>12345678901</pIva>" << "" << "\r\npIva  troncato";
        // A negative maxLung keeps the last 11 characters instead, so the leading "1" is dropped.
        QTest::newRow("troncato a destra") << "123456789012" << "pIva" << -1 << "" << -11 << 0 << true
                                           << "<pIva>23456789012</pIva>" << "" << "\r\npIva  troncato";
        QTest::newRow("lunghezza giusta") << "12345678901" << "pIva" << -1 << "" << 11 << 11 << true
                                          << "<pIva>12345678901</pIva>" << "" << "";
        // The limit is measured before escaping: "A&B" is 3 characters even though "A&amp;B" is 7,
        // so it is not cut.
        QTest::newRow("lunghezza prima dell'escape") << "A&B" << "x" << -1 << "" << 3 << 0 << true
                                                     << "<x>A&amp;B</x>" << "" << "";
        // 4 characters against minLung 5 are written as they are and reported as "troppo corto";
        // nothing is padded.
        QTest::newRow("troppo corto") << "1234" << "codiceSSA" << -1 << "" << 6 << 5 << true
                                      << "<codiceSSA>1234</codiceSSA>" << "" << "\r\ncodiceSSA  troppo corto";
        // The 7 characters are first cut to maxLung 6. The 6 that remain satisfy minLung 5, so
        // only "troncato" is reported.
        QTest::newRow("troncato e basta") << "1234567" << "codiceSSA" << -1 << "" << 6 << 5 << true
                                          << "<codiceSSA>123456</codiceSSA>" << "" << "\r\ncodiceSSA  troncato";
        QTest::newRow("senza chiave") << "a<b" << "" << 0 << "" << 0 << 0 << false << "a&lt;b" << "" << "";
        // Lengths count characters: a cut never splits a surrogate pair.
        const QString faccia = QStringLiteral("\U0001F600");
        // Twelve emoji are 24 UTF-16 units. The cut keeps 11 whole characters (22 units), each
        // written as one reference, and the description appears in the report.
        QTest::newRow("taglio tra caratteri") << faccia.repeated(12) << "pIva" << -1 << "in scheda 2" << 11 << 11 << true
                                              << "<pIva>" + QStringLiteral("&#128512;").repeated(11) + "</pIva>" << ""
                                              << "\r\npIva in scheda 2 troncato";
        // With -3 the last three characters are kept, so the leading "A" goes and all three emoji
        // remain whole.
        QTest::newRow("taglio a destra tra caratteri")
            << "A" + faccia.repeated(3) << "x" << -1 << "" << -3 << 0 << false
            << "<x>" + QStringLiteral("&#128512;").repeated(3) + "</x>" << "" << "\r\nx  troncato";
        // Four emoji are 8 units but only 4 characters, which is below minLung 5, so the value is
        // reported as too short.
        QTest::newRow("corto in caratteri") << faccia.repeated(4) << "codiceSSA" << -1 << "" << 6 << 5 << false
                                            << "<codiceSSA>" + QStringLiteral("&#128512;").repeated(4) + "</codiceSSA>"
                                            << "" << "\r\ncodiceSSA  troppo corto";
        // Non-characters are dropped, the control character becomes "_" and the rest is
        // upper-cased. One report names the row with the "caratteri non ammessi" note.
        QTest::newRow("non ammessi") << QStringLiteral("a\uFFFEb\x01") << "x" << -1 << "in scheda 3" << 0 << 0 << true
                                     << "<x>AB_</x>" << "" << "\r\nx in scheda 3 caratteri non ammessi";
    }
    // The element line as the file gets it, and the value as written.
    void campoXml()
    {
        QFETCH(QString, valore);
        QFETCH(QString, chiave);
        QFETCH(int, obblig);
        QFETCH(QString, desc);
        QFETCH(int, maxLung);
        QFETCH(int, minLung);
        QFETCH(bool, ucase);
        QFETCH(QString, riga);
        QFETCH(QString, mancanti);
        QFETCH(QString, segnalazioni);
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("campo.xml"));
        FileUscita f(p);
        // RigheXml writes its lines through f, so f must stay alive as long as r.
        RigheXml r(f);
        Segnalazioni s;
        // The view passed to Campo points into tag, which is kept in a named variable so that its
        // bytes outlive the call.
        const QByteArray tag = chiave.toLatin1();
        const QString scritto = r.Campo(s, valore, QLatin1StringView(tag), obblig, [&] { return desc; }, maxLung,
                                        minLung, ucase);
        // Until Completa runs, the target is untouched (see fileAtomico), so the content is read
        // only after it.
        f.Completa();
        // Nothing written means a file with no bytes. Otherwise the file holds the one expected
        // line followed by CR LF.
        QCOMPARE(LeggiFile(p), riga.isEmpty() ? QByteArray() : riga.toLatin1() + "\r\n");
        QCOMPARE(s.msMancanti, mancanti);
        QCOMPARE(s.msSegnalazioni, segnalazioni);
        if (!chiave.isEmpty() && !riga.isEmpty()) {
            // The value as written is the line's, before escaping.
            const qsizetype inizio = tag.size() + 2;
            // Escaping the returned value must rebuild the text between the tags. Campo therefore
            // returns the value after cutting and upper-casing but before escaping. When nothing
            // is written, it returns an empty string.
            QCOMPARE(TestoXml(scritto), riga.mid(inizio, riga.size() - inizio - tag.size() - 3));
        } else if (riga.isEmpty()) {
            QCOMPARE(scritto, QString());
        }
    }

    // The schema's facets, checked by hand as the patterns checked them.
    void controlliDelloSchema_data()
    {
        // The rows check the three validators on written forms. Amounts need exactly two decimals,
        // an integer part of at most five digits and a value above zero. Rates go up to 100.00.
        // Document numbers take 1 to 20 characters from a fixed set.
        QTest::addColumn<QString>("controllo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<bool>("valido");
        QTest::newRow("importo") << "importo" << "12.50" << true;
        QTest::newRow("importo di cinque cifre") << "importo" << "99999.99" << true;
        QTest::newRow("importo di sei cifre") << "importo" << "100000.00" << false;
        QTest::newRow("importo zero") << "importo" << "0.00" << false;
        QTest::newRow("importo negativo") << "importo" << "-1.00" << false;
        QTest::newRow("importo a un decimale") << "importo" << "1.5" << false;
        // One trailing LF after the amount is accepted, but two, or a trailing space, are not.
        // Unlike the amount, a document number takes no trailing LF or CR.
        QTest::newRow("importo con a capo finale") << "importo" << "1.50\n" << true;
        QTest::newRow("importo con due a capo") << "importo" << "1.50\n\n" << false;
        QTest::newRow("importo con spazio") << "importo" << "1.50 " << false;
        // Only ASCII digits count, so an Arabic-Indic digit in the integer part fails.
        QTest::newRow("importo con cifre arabe") << "importo" << QStringLiteral("\u0661.50") << false;
        QTest::newRow("aliquota") << "aliquota" << "22.00" << true;
        QTest::newRow("aliquota cento") << "aliquota" << "100.00" << true;
        // 100.00 is the largest rate: 100.01 fails, and so does any four-digit integer part.
        QTest::newRow("aliquota oltre cento") << "aliquota" << "100.01" << false;
        QTest::newRow("aliquota di quattro cifre") << "aliquota" << "1000.00" << false;
        QTest::newRow("aliquota senza intero") << "aliquota" << ".50" << false;
        QTest::newRow("numero") << "numero" << "12/A-2024_x.\\" << true;
        QTest::newRow("numero di venti") << "numero" << QString(20, u'9') << true;
        QTest::newRow("numero di ventuno") << "numero" << QString(21, u'9') << false;
        QTest::newRow("numero vuoto") << "numero" << "" << false;
        QTest::newRow("numero con spazio") << "numero" << "12 A" << false;
        QTest::newRow("numero accentato") << "numero" << QStringLiteral("12/è") << false;
        QTest::newRow("numero con a capo finale") << "numero" << "12/A\n" << false;
        QTest::newRow("numero con ritorno finale") << "numero" << "12/A\r" << false;
    }
    void controlliDelloSchema()
    {
        QFETCH(QString, controllo);
        QFETCH(QString, valore);
        QFETCH(bool, valido);
        // Any name other than "importo" or "aliquota" selects NumeroDocumentoValido. The three
        // validators share one signature, so the conditional yields a single function pointer.
        const auto f = controllo == QLatin1String("importo")    ? ImportoValido
                       : controllo == QLatin1String("aliquota") ? AliquotaValida
                                                                : NumeroDocumentoValido;
        QCOMPARE(f(valore), valido);
    }

    // NumeroPA formats to 2 decimals. With vuotoSeZero, a zero value gives an empty string instead
    // of "0.00".
    void numeroPA_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("vuotoSeZero");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("zero vuoto") << "0" << true << "";
        QTest::newRow("zero") << "0" << false << "0.00";
        // 0.000000001 counts as zero and gives an empty string. On the next row, 0.0001 does not
        // count as zero and is written rounded to "0.00".
        QTest::newRow("un miliardesimo") << "0.000000001" << true << "";
        QTest::newRow("un decimillesimo") << "0.0001" << true << "0.00";
        QTest::newRow("1234.5") << "1234.5" << false << "1234.50";
        // Halves round away from zero: -7.125 gives -7.13 and 2.005 gives 2.01. The rounding is
        // done on the decimal, not on a binary double.
        QTest::newRow("negativo") << "-7.125" << false << "-7.13";
        QTest::newRow("intero") << "22" << false << "22.00";
        QTest::newRow("mezzo in su") << "2.005" << false << "2.01";
        QTest::newRow("grande") << "123456.78" << false << "123456.78";
    }
    void numeroPA()
    {
        QFETCH(QString, numero);
        QFETCH(bool, vuotoSeZero);
        QFETCH(QString, atteso);
        QCOMPARE(NumeroPA(Decimale::daTesto(numero), 2, vuotoSeZero), atteso);
    }

    // The CSV forms use a comma. Amounts round to two decimals, so 1234567.891 gives 1234567,89.
    // Rates pad the integer part to two digits: 4 gives 04,00, -4 gives -04,00 and 100 stays
    // 100,00.
    void numeriCsv()
    {
        QCOMPARE(ImportoCsv(Decimale::daTesto(QStringLiteral("12.5"))), QStringLiteral("12,50"));
        QCOMPARE(ImportoCsv(Decimale::daTesto(QStringLiteral("1234567.891"))), QStringLiteral("1234567,89"));
        QCOMPARE(AliquotaCsv(Decimale(4)), QStringLiteral("04,00"));
        QCOMPARE(AliquotaCsv(Decimale(22)), QStringLiteral("22,00"));
        QCOMPARE(AliquotaCsv(Decimale(100)), QStringLiteral("100,00"));
        QCOMPARE(AliquotaCsv(Decimale(-4)), QStringLiteral("-04,00"));
    }

    // Each listed character becomes "_". The expected text is one character shorter than the
    // input, because the pair "&#" at the start yields a single underscore.
    void sostCarSpec()
    {
        QCOMPARE(SostCarSpec(QStringLiteral("a&#1#2%3£4\\5/6>7<8!9|0^?")), QStringLiteral("a_1_2_3_4_5_6_7_8_9_0__"));
    }

    // NumeroDocumento joins the number, a slash and the series, then the document date formatted
    // by the pattern. A series of "." means no series and no slash, while a null series still adds
    // the slash ("123/").
    void numeroDocumento_data()
    {
        QTest::addColumn<QVariant>("numero");
        QTest::addColumn<QVariant>("serie");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("atteso");
        const QDate d(2023, 3, 5);
        QTest::newRow("senza serie") << QVariant(123) << QVariant(QStringLiteral(".")) << d << "" << "123";
        QTest::newRow("serie") << QVariant(123) << QVariant(QStringLiteral("A")) << d << "" << "123/A";
        QTest::newRow("serie nulla") << QVariant(123) << QVariant() << d << "" << "123/";
        QTest::newRow("anno") << QVariant(123) << QVariant(QStringLiteral("A")) << d << "/yyyy" << "123/A/2023";
        // The pattern letters are taken in either case, with "mm" read as the month. The formatted
        // date follows the series with no separator of its own.
        QTest::newRow("pattern misto") << QVariant(15) << QVariant(QStringLiteral("A")) << d << "YY-mm-dd"
                                       << "15/A23-03-05";
        // A decimal number in text is rounded: 44.6 gives 45.
        QTest::newRow("numero decimale") << QVariant(QStringLiteral("44.6")) << QVariant(QStringLiteral(".")) << d << ""
                                         << "45";
    }
    void numeroDocumento()
    {
        QFETCH(QVariant, numero);
        QFETCH(QVariant, serie);
        QFETCH(QDate, data);
        QFETCH(QString, pattern);
        QFETCH(QString, atteso);
        QCOMPARE(NumeroDocumento(numero, serie, data, pattern), atteso);
    }

    // DataIso gives yyyy-MM-dd. Both the empty-date sentinel and an invalid QDate give an empty
    // string.
    void dataIso()
    {
        QCOMPARE(DataIso(QDate(2021, 3, 5)), QStringLiteral("2021-03-05"));
        QCOMPARE(DataIso(QDate(100, 1, 1)), QString());
        QCOMPARE(DataIso(QDate()), QString());
    }

    // The rows map the citizen code and the opposition flag to a CodiceCittadino case, together
    // with whether the flag was missing (null).
    void codiceCittadino_data()
    {
        QTest::addColumn<QVariant>("codice");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("flagMancante");
        const QVariant cf(QStringLiteral("RSSMRA80A01H501U"));
        const QVariant vuoto(QString{});
        // A flag of S in either case gives Nessuno whether or not there is a code, as the
        // lower-case row shows.
        QTest::newRow("vuoto si oppone") << vuoto << QVariant(QStringLiteral("S")) << int(CodiceCittadino::Nessuno) << false;
        // A null flag is reported as missing and acts as S, giving Nessuno with or without a code.
        QTest::newRow("vuoto flag nullo") << QVariant() << QVariant() << int(CodiceCittadino::Nessuno) << true;
        // With no code, a flag of N or an empty non-null flag gives Mancante without a
        // missing-flag report. A null code counts as empty.
        QTest::newRow("vuoto N") << vuoto << QVariant(QStringLiteral("N")) << int(CodiceCittadino::Mancante) << false;
        QTest::newRow("vuoto flag vuoto") << QVariant() << vuoto << int(CodiceCittadino::Mancante) << false;
        QTest::newRow("codice s minuscola") << cf << QVariant(QStringLiteral("s")) << int(CodiceCittadino::Nessuno) << false;
        QTest::newRow("codice flag nullo") << cf << QVariant() << int(CodiceCittadino::Nessuno) << true;
        // Only a code with flag N, in either case (here "n"), gives Codice.
        QTest::newRow("codice N") << cf << QVariant(QStringLiteral("n")) << int(CodiceCittadino::Codice) << false;
    }
    void codiceCittadino()
    {
        QFETCH(QVariant, codice);
        QFETCH(QVariant, flag);
        QFETCH(int, caso);
        QFETCH(bool, flagMancante);
        const CodiceCittadino c = DecidiCodiceCittadino(codice, flag);
        QCOMPARE(int(c.caso), caso);
        QCOMPARE(c.flagMancante, flagMancante);
    }

    // Levels, TABs and CR LF; a level never goes below 0.
    void righeIndentate()
    {
        // Apri writes the opening tag at the current level and then raises the level. Chiudi
        // lowers the level first and writes the closing tag there. Each level is one TAB.
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("r.xml"));
        FileUscita f(p);
        RigheXml r(f);
        r.Apri(QLatin1StringView("a"));
        r.Apri(QLatin1StringView("b"));
        r.Apri(QLatin1StringView("c"));
        r.ScriviRigaXml(QStringLiteral("<x>1</x>"));
        // An empty line writes nothing at all, since the expected bytes show no blank line.
        r.ScriviRigaXml(QString());
        r.Chiudi(QLatin1StringView("c"));
        // After Chiudi the level is 2. Subtracting 5 stops at 0 rather than going negative, and a
        // further subtraction leaves it there.
        r.SottraimiTabXml(5);
        QCOMPARE(r.Livello(), 0);
        r.SottraimiTabXml(1);
        QCOMPARE(r.Livello(), 0);
        r.ScriviRigaXml(QStringLiteral("</a>"));
        f.Completa();
        QCOMPARE(LeggiFile(p), QByteArray("<a>\r\n\t<b>\r\n\t\t<c>\r\n\t\t\t<x>1</x>\r\n\t\t</c>\r\n</a>\r\n"));
    }

    // The target changes only when the new file is complete.
    void fileAtomico()
    {
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("Vitral2024.xml"));
        ScriviFile(p, "vecchio\r\n");
        {
            FileUscita f(p);
            f.ScriviRiga(QStringLiteral("nuovo"));
            QCOMPARE(LeggiFile(p), QByteArray("vecchio\r\n"));
            f.Annulla();
        }
        QCOMPARE(LeggiFile(p), QByteArray("vecchio\r\n"));
        // The folder holds only the target, so the cancelled file left nothing beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Vitral2024.xml")});
        {
            FileUscita f(p);
            f.ScriviRiga(QStringLiteral("nuovo"));
            // Dropped without Completa (an error unwinding the run).
        }
        QCOMPARE(LeggiFile(p), QByteArray("vecchio\r\n"));
        FileUscita f(p);
        f.ScriviRiga(QStringLiteral("caffè €"));
        f.Completa();
        // é and € each become one byte of the code page, and the line ends in CR LF. No temporary
        // file remains after Completa either.
        QCOMPARE(LeggiFile(p), QByteArray("caff\xE8 \x80\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Vitral2024.xml")});
    }

    // A line longer than the file's buffer, in the code page, and a Latin-1
    // piece longer than the buffer, reach the file whole.
    void righeLunghe()
    {
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("lunghe.xml"));
        // The text holds characters both inside the code page (é, €) and outside it (the emoji).
        // 20000 repeats make the line far longer than any write buffer. The expected bytes come
        // from Cp1252::codifica itself, so characters without a byte are handled as that encoder
        // handles them.
        const QString testo = QStringLiteral("caffè € \U0001F600 ").repeated(20000);
        const QByteArray tag = QByteArray("<tag>").repeated(60000);
        FileUscita f(p);
        f.ScriviRiga(testo);
        f.Aggiungi(QLatin1StringView(tag));
        f.Tabulazioni(2);
        f.FineRiga();
        f.Completa();
        QCOMPARE(LeggiFile(p), Cp1252::codifica(testo) + "\r\n" + tag + "\t\t\r\n");
    }

    // The constructor throws ErroreVb when it cannot open the file: a path in a missing folder
    // gives 76, and a path that is a folder gives 75.
    void fileNonApribile()
    {
        QTemporaryDir dir;
        long numero = 0;
        try {
            FileUscita f(dir.filePath(QStringLiteral("manca/Vitral2024.xml")));
        } catch (const ErroreVb &e) {
            numero = e.numero();
        }
        QCOMPARE(numero, 76L);
        numero = 0;
        try {
            FileUscita f(dir.path());
        } catch (const ErroreVb &e) {
            numero = e.numero();
        }
        QCOMPARE(numero, 75L);
    }
};

QTEST_MAIN(TstElementiXml)
#include "tst_elementixml.moc"
