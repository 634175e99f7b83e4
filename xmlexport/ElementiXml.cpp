/*
 * Builds the lines of the XML file: it escapes text for XML, counts and cuts text by characters
 * instead of UTF-16 units, and writes tagged values at an indent level. Segnalazioni collects what
 * is missing or altered, naming the current document through Scheda. RigheXml writes through
 * m_file at the level miLivTab. Campo writes a plain ASCII value as it stands; any other value
 * first has its line breaks turned into references and is then escaped by TestoXml. Apri and
 * Chiudi raise and lower the level, so they are called in matching pairs.
 */
#include "ElementiXml.h"

#include "FileUscita.h"
#include "Globali.h"
#include "Testo.h"
#include "UtilForm.h"

#include <QRegularExpression>

#include <array>

void Segnalazioni::Azzera()
{
    msMancanti.clear();
    msSegnalazioni.clear();
    Proprietario();
    m_documenti.clear();
    m_proprietario = false;
}

const QString &Segnalazioni::Scheda() const
{
    // The text is built on the first call and kept in m_scheda; when m_inDocumento is false it is
    // empty, otherwise document 12 gives "in scheda 12".
    if (!m_scheda)
        m_scheda = m_inDocumento ? QStringLiteral("in scheda ") + QString::number(m_documento) : QString();
    return *m_scheda;
}

namespace {

// Length of a well-formed numeric reference "&#...;" at pos, 0 when there is
// none: only a reference to a character XML allows may pass unescaped.
qsizetype riferimentoNumerico(const QString &t, qsizetype pos)
{
    // Anchored at the start of the view, so only a reference that begins exactly at pos counts: at
    // most 7 decimal or 6 hex digits, then ';'.
    static const QRegularExpression re(QStringLiteral("^&#(?:([0-9]{1,7})|x([0-9A-Fa-f]{1,6}));"));
    const auto m = re.match(QStringView(t).mid(pos));
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const uint cp = m.capturedView(1).isEmpty() ? m.capturedView(2).toUInt(&ok, 16) : m.capturedView(1).toUInt(&ok);
    // For example, "&#233;" gives 6 and is copied unchanged, while a reference that CarattereXml
    // rejects gives 0, so its '&' becomes "&amp;".
    return ok && CarattereXml(cp) ? m.capturedLength(0) : 0;
}

} // namespace

QString TestoXml(const QString &psTesto, bool pbSenzaRif, bool *alterato)
{
    QString esito;
    esito.reserve(psTesto.size() + 16);
    qsizetype i = 0;
    while (i < psTesto.size()) {
        const QChar c = psTesto.at(i);
        if (c == u'&') {
            if (const qsizetype n = riferimentoNumerico(psTesto, i)) {
                esito += QStringView(psTesto).mid(i, n);
                i += n;
                continue;
            }
            esito += QStringLiteral("&amp;");
        } else if (c == u'<') {
            esito += QStringLiteral("&lt;");
        } else if (c == u'>') {
            esito += QStringLiteral("&gt;");
        } else if (c == u'"') {
            esito += QStringLiteral("&quot;");
        } else if (c == u'\'') {
            esito += QStringLiteral("&apos;");
        } else {
            char32_t cp = c.unicode();
            // A surrogate pair is read as one code point and uses up both units, so U+1F600
            // becomes the single reference "&#128512;".
            if (c.isHighSurrogate() && i + 1 < psTesto.size() && psTesto.at(i + 1).isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(c, psTesto.at(i + 1));
                ++i;
            }
            // A non-ASCII code point that CarattereXml rejects is dropped and flagged. With
            // pbSenzaRif, every code point from 127 up becomes one "_" and is not flagged.
            if (cp >= 127 && !pbSenzaRif && !CarattereXml(cp)) {
                if (alterato)
                    *alterato = true;
            } else if (cp >= 127) {
                esito += pbSenzaRif ? QStringLiteral("_") : QStringLiteral("&#%1;").arg(uint(cp));
            } else if (cp < 32) {
                esito += u'_';
                if (alterato)
                    *alterato = true;
            } else {
                esito += c;
            }
        }
        ++i;
    }
    return esito;
}

qsizetype Caratteri(const QString &testo)
{
    // Counts code points: "a" followed by one surrogate pair has size 3 and gives 2, and a lone
    // surrogate counts as one.
    qsizetype n = testo.size();
    for (qsizetype i = 0; i + 1 < testo.size(); ++i)
        if (testo.at(i).isHighSurrogate() && testo.at(i + 1).isLowSurrogate())
            --n;
    return n;
}

QString PrimiCaratteri(const QString &testo, qsizetype n)
{
    qsizetype fine = 0;
    // Steps over a pair as one character, so a cut never leaves a high surrogate without its low
    // one; an n longer than the text returns all of it.
    for (; n > 0 && fine < testo.size(); --n)
        fine += testo.at(fine).isHighSurrogate() && fine + 1 < testo.size() && testo.at(fine + 1).isLowSurrogate() ? 2
                                                                                                                  : 1;
    return testo.left(fine);
}

QString UltimiCaratteri(const QString &testo, qsizetype n)
{
    qsizetype inizio = testo.size();
    // Mirrors PrimiCaratteri from the end, stepping back over a whole pair at once.
    for (; n > 0 && inizio > 0; --n)
        inizio -= testo.at(inizio - 1).isLowSurrogate() && inizio > 1 && testo.at(inizio - 2).isHighSurrogate() ? 2 : 1;
    return testo.mid(inizio);
}

QString NumeroPA(const Decimale &pvNumero, int piDec, bool pbVuotoSeZero)
{
    // With pbVuotoSeZero, a value that ConfrontaValori finds equal to zero gives "", so the
    // element can be left out; any other value is written with piDec decimals.
    if (pbVuotoSeZero && ConfrontaValori(pvNumero, Decimale(), -8) == 0)
        return {};
    return pvNumero.testo(piDec);
}

QString SostCarSpec(const QString &psCodProgr)
{
    const QString sotto = QStringLiteral("_");
    return goUtil.SostituisciMulti(psCodProgr, {QStringLiteral("&#"), sotto, QStringLiteral("#"), sotto,
                                                QStringLiteral("%"), sotto, QStringLiteral("£"), sotto,
                                                QStringLiteral("\\"), sotto, QStringLiteral("/"), sotto,
                                                QStringLiteral(">"), sotto, QStringLiteral("<"), sotto,
                                                QStringLiteral("!"), sotto, QStringLiteral("|"), sotto,
                                                QStringLiteral("^"), sotto, QStringLiteral("?"), sotto});
}

namespace {

// Printable ASCII that needs no escaping and no line-break references, and,
// when `maiuscolo`, no lower-case letter: the value as it stands is the value
// written. Most values of the file are so.
bool TestoSemplice(QStringView t, bool maiuscolo)
{
    // Per ASCII character, one look: 0 needs work, 1 is a lower-case letter
    // (kept unless upper-cased), 2 is kept as it is.
    static constexpr auto kGrado = [] {
        // Entries left at zero cover the control characters and DEL, so those always take the
        // escaping path; an empty view passes.
        std::array<unsigned char, 128> g{};
        for (char16_t u = 0x20; u <= 0x7E; ++u)
            g[u] = u >= u'a' && u <= u'z' ? 1 : 2;
        for (const char16_t u : {u'&', u'<', u'>', u'"', u'\''})
            g[u] = 0;
        return g;
    }();
    // For example, "ABC1" passes in both cases, but "Abc" passes only when maiuscolo is false,
    // since upper-casing would change it.
    const unsigned char minimo = maiuscolo ? 2 : 1;
    for (const QChar ch : t) {
        const char16_t u = ch.unicode();
        if (u >= kGrado.size() || kGrado[u] < minimo)
            return false;
    }
    return true;
}

// Tabs as blanks and line breaks as references.
QString SenzaACapo(const QString &t)
{
    QString esito;
    esito.reserve(t.size() + 16);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (ch == u'\t') {
            esito += u' ';
        } else if (ch == u'\r') {
            // CR LF becomes both references and uses up the LF, so the LF is not written a second
            // time.
            const bool coppia = i + 1 < t.size() && t.at(i + 1) == u'\n';
            esito += coppia ? QStringLiteral("&#xD;&#xA;") : QStringLiteral("&#xD;");
            i += coppia ? 1 : 0;
        } else if (ch == u'\n') {
            esito += QStringLiteral("&#xA;");
        } else {
            esito += ch;
        }
    }
    return esito;
}

} // namespace

const QString &RigheXml::Campo(Segnalazioni &elenchi, const QString &psValore, QLatin1StringView psChiave,
                               int piObblig, const DescrizioneXml &descrizione, int piMaxLung, int piMinLung,
                               bool pbUcase)
{
    // A plain value is written as it stands, without a copy of it.
    const bool semplice = TestoSemplice(psValore, pbUcase);
    // On the plain path m_valore is reset, so an earlier call's text never comes back. The
    // returned reference points into m_valore or psValore, and it holds only until the next call
    // or for as long as psValore lives.
    m_valore = semplice ? QString() : SenzaACapo(pbUcase ? psValore.toUpper() : psValore);
    const QString *valore = semplice ? &psValore : &m_valore;

    const auto voce = [&] { return QString(psChiave) + u' ' + descrizione().trimmed(); };
    // "100-01-01" is the empty date 01/01/100 written year first, so an empty date box counts as
    // missing.
    const bool vuoto = valore->isEmpty() || *valore == QLatin1String("100-01-01");
    if (piObblig != Facoltativo && vuoto)
        elenchi.Mancante(voce());
    if (vuoto) {
        m_valore.clear();
        return m_valore;
    }

    // Lengths count characters, and a cut never splits one.
    const qsizetype lunghezza = semplice ? valore->size() : Caratteri(*valore);
    // A negative piMaxLung keeps the last characters instead: -5 on "ABCDEFG" writes "CDEFG". A
    // value of 0 means no limit.
    const qsizetype massimo = piMaxLung < 0 ? -qsizetype(piMaxLung) : qsizetype(piMaxLung);
    const bool taglio = massimo > 0 && lunghezza > massimo;
    if (taglio) {
        m_valore = piMaxLung > 0 ? PrimiCaratteri(*valore, massimo) : UltimiCaratteri(*valore, massimo);
        valore = &m_valore;
    }
    bool alterato = false;
    m_file.Tabulazioni(miLivTab);
    if (!psChiave.isEmpty()) {
        m_file.Aggiungi(QLatin1StringView("<"));
        m_file.Aggiungi(psChiave);
        m_file.Aggiungi(QLatin1StringView(">"));
    }
    if (semplice)
        m_file.AggiungiAscii(*valore);
    else
        m_file.Aggiungi(TestoXml(*valore, false, &alterato));
    if (!psChiave.isEmpty()) {
        m_file.Aggiungi(QLatin1StringView("</"));
        m_file.Aggiungi(psChiave);
        m_file.Aggiungi(QLatin1StringView(">"));
    }
    m_file.FineRiga();
    if (taglio)
        elenchi.Segnala(voce() + QStringLiteral(" troncato"));
    // The minimum is checked against the length before any cut.
    if (piMinLung >= 1 && lunghezza < piMinLung)
        elenchi.Segnala(voce() + QStringLiteral(" troppo corto"));
    if (alterato)
        elenchi.Segnala(voce() + QStringLiteral(" caratteri non ammessi"));
    // The returned value is the one written, cut and upper-cased but not escaped.
    return *valore;
}

void RigheXml::ScriviRigaXml(QStringView psRiga)
{
    // An empty line writes nothing, not even its indent.
    if (psRiga.isEmpty())
        return;
    m_file.Tabulazioni(miLivTab);
    m_file.ScriviRiga(psRiga);
}

void RigheXml::SottraimiTabXml(int piQuanti)
{
    // The level never goes below zero, so an extra Chiudi writes at column zero.
    miLivTab = std::max(0, miLivTab - piQuanti);
}

void RigheXml::Apri(QLatin1StringView tag)
{
    m_file.Tabulazioni(miLivTab);
    m_file.Aggiungi(QLatin1StringView("<"));
    m_file.Aggiungi(tag);
    m_file.Aggiungi(QLatin1StringView(">"));
    m_file.FineRiga();
    // Apri raises the level after writing its own line and Chiudi lowers it before writing its
    // own, so a matching pair lines up and everything between them is one level deeper.
    ++miLivTab;
}

void RigheXml::Chiudi(QLatin1StringView tag)
{
    SottraimiTabXml(1);
    m_file.Tabulazioni(miLivTab);
    m_file.Aggiungi(QLatin1StringView("</"));
    m_file.Aggiungi(tag);
    m_file.Aggiungi(QLatin1StringView(">"));
    m_file.FineRiga();
}
