#include "RigheJson.h"

#include "LettoreSql.h"

#include <QByteArray>
#include <QDateTime>
#include <QTime>

#include <charconv>
#include <cstring>
#include <vector>

namespace {

// A JSON text written in place: each value makes room for its longest
// form at once and is written into it, so that a row of the hundred
// thousand of a run costs no call per run of characters and no temporary
// text per number.
class TestoJson
{
public:
    explicit TestoJson(qsizetype previsti) { m_t.resize(qMax<qsizetype>(previsti, 16)); }

    void letterale(QStringView t)
    {
        char16_t *p = spazio(t.size());
        std::memcpy(p, t.utf16(), std::size_t(t.size()) * sizeof(char16_t));
        m_usati += t.size();
    }
    void carattere(char16_t c) { *spazio(1) = c, ++m_usati; }

    // A JSON string: quotes, backslashes and control characters escaped.
    void testo(QStringView t)
    {
        char16_t *const inizio = spazio(2 + 6 * t.size());
        char16_t *p = inizio;
        *p++ = u'"';
        const char16_t *s = t.utf16();
        const char16_t *const fine = s + t.size();
        while (s < fine) {
            // Characters that need no escape go in runs.
            const char16_t *da = s;
            while (s < fine && *s != u'"' && *s != u'\\' && *s >= 0x20)
                ++s;
            std::memcpy(p, da, std::size_t(s - da) * sizeof(char16_t));
            p += s - da;
            if (s == fine)
                break;
            const char16_t c = *s++;
            *p++ = u'\\';
            if (c >= 0x20) {
                *p++ = c;
                continue;
            }
            static constexpr char16_t kEsa[] = u"0123456789abcdef";
            *p++ = u'u';
            *p++ = u'0';
            *p++ = u'0';
            *p++ = kEsa[c >> 4];
            *p++ = kEsa[c & 0xf];
        }
        *p++ = u'"';
        m_usati += p - inizio;
    }

    void intero(qint64 n)
    {
        char cifre[24];
        const auto [fine, errore] = std::to_chars(cifre, cifre + sizeof cifre, n);
        Q_UNUSED(errore);
        ascii(cifre, fine);
    }

    // A date as "yyyy-MM-dd", as Qt writes it in ISO form.
    void data(QDate d)
    {
        int anno = 0, mese = 0, giorno = 0;
        d.getDate(&anno, &mese, &giorno);
        if (anno < 1 || anno > 9999) {
            testo(d.toString(Qt::ISODate));
            return;
        }
        char t[12] = {'"', char('0' + anno / 1000), char('0' + anno / 100 % 10), char('0' + anno / 10 % 10),
                      char('0' + anno % 10), '-', char('0' + mese / 10), char('0' + mese % 10), '-',
                      char('0' + giorno / 10), char('0' + giorno % 10), '"'};
        ascii(t, t + sizeof t);
    }

    QString fine() &&
    {
        m_t.resize(m_usati);
        return std::move(m_t);
    }

private:
    // Room for `n` more characters after those written.
    char16_t *spazio(qsizetype n)
    {
        if (m_t.size() - m_usati < n)
            m_t.resize(qMax(m_usati + n, 2 * m_t.size()));
        return reinterpret_cast<char16_t *>(m_t.data()) + m_usati;
    }
    void ascii(const char *da, const char *a)
    {
        char16_t *p = spazio(a - da);
        for (const char *c = da; c < a; ++c)
            *p++ = char16_t(*c);
        m_usati += a - da;
    }

    QString m_t; // its size is the room made; m_usati characters are written
    qsizetype m_usati = 0;
};

// A value as the server reads it in the text of the column's type.
void valoreJson(TestoJson &json, const QVariant &v)
{
    if (ValoreNulloSql(v)) {
        json.letterale(u"null");
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: json.letterale(v.toString()); break;
    case QMetaType::Bool: json.letterale(v.toBool() ? u"true" : u"false"); break;
    case QMetaType::Double: json.testo(QString::number(v.toDouble(), 'g', 15)); break;
    case QMetaType::QDate: json.data(v.toDate()); break;
    case QMetaType::QDateTime: json.testo(v.toDateTime().toString(Qt::ISODateWithMs)); break;
    case QMetaType::QTime: json.testo(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))); break;
    case QMetaType::QByteArray: json.testo(QStringLiteral("\\x") + QString::fromLatin1(v.toByteArray().toHex())); break;
    case QMetaType::QString: json.testo(*static_cast<const QString *>(v.constData())); break;
    default: json.testo(v.toString()); break;
    }
}

// The same of a value written, as its QVariant would go.
void valoreJson(TestoJson &json, const ValoreScritto &v)
{
    struct
    {
        TestoJson &json;
        void operator()(ValoreScritto::Nullo) const { json.letterale(u"null"); }
        void operator()(qint64 n) const { json.intero(n); }
        void operator()(double d) const { json.testo(QString::number(d, 'g', 15)); }
        void operator()(const QString &t) const { json.testo(t); }
        void operator()(QDate d) const { json.data(d); }
        void operator()(const QVariant &v) const { valoreJson(json, v); }
    } scrivi{json};
    v.visita(scrivi);
}

} // namespace

QString RigheJson(const QStringList &colonne, std::span<const ValoreScritto> valori)
{
    // Each key opens with the comma or brace before it: `{"anno":` for the
    // first column, `,"numrif":` for the others.
    std::vector<QString> chiavi;
    chiavi.reserve(std::size_t(colonne.size()));
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        TestoJson k(colonne[i].size() + 4);
        k.carattere(i ? u',' : u'{');
        k.testo(colonne[i].toLower());
        k.carattere(u':');
        chiavi.push_back(std::move(k).fine());
    }
    TestoJson json(qsizetype(valori.size()) * 24);
    json.carattere(u'[');
    for (std::size_t i = 0; i < valori.size(); ++i) {
        const std::size_t colonna = i % chiavi.size();
        if (colonna == 0 && i)
            json.letterale(u"},");
        json.letterale(chiavi[colonna]);
        valoreJson(json, valori[i]);
    }
    if (!valori.empty())
        json.carattere(u'}');
    json.carattere(u']');
    return std::move(json).fine();
}
