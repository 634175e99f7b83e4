#include "RigheComposte.h"

#include "LettoreSql.h"
#include "Testo.h"

#include <QByteArray>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

// The array's text written in place: each value makes room for its longest
// form at once and is written into it, so that a row of the hundred
// thousand of a run costs no call per run of characters and no temporary
// text per number.
class TestoRighe
{
public:
    explicit TestoRighe(qsizetype previsti) { m_t.resize(qMax<qsizetype>(previsti, 16)); }

    void letterale(QStringView t)
    {
        char16_t *p = spazio(t.size());
        std::memcpy(p, t.utf16(), std::size_t(t.size()) * sizeof(char16_t));
        m_usati += t.size();
    }

    // A field of text: quoted in the row literal, whose quotes and
    // backslashes are escaped again as the array's element. A quote of the
    // text becomes \\\" (the row's \" escaped), a backslash four.
    void testo(QStringView t)
    {
        char16_t *const inizio = spazio(4 + 4 * t.size());
        char16_t *p = inizio;
        *p++ = u'\\';
        *p++ = u'"';
        const char16_t *s = t.utf16();
        const char16_t *const fine = s + t.size();
        while (s < fine) {
            // Characters that need no escape go in runs.
            const char16_t *da = s;
            while (s < fine && *s != u'"' && *s != u'\\')
                ++s;
            std::memcpy(p, da, std::size_t(s - da) * sizeof(char16_t));
            p += s - da;
            if (s == fine)
                break;
            *p++ = u'\\';
            *p++ = u'\\';
            *p++ = u'\\';
            *p++ = *s++;
        }
        *p++ = u'\\';
        *p++ = u'"';
        m_usati += p - inizio;
    }

    // Digits and signs alone need no quotes in either literal.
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
        const char t[10] = {char('0' + anno / 1000), char('0' + anno / 100 % 10), char('0' + anno / 10 % 10),
                            char('0' + anno % 10),   '-',
                            char('0' + mese / 10),   char('0' + mese % 10),
                            '-',                     char('0' + giorno / 10),
                            char('0' + giorno % 10)};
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

// A value as the server reads it in the text of the column's type; Null is
// an empty field.
void campo(TestoRighe &righe, const QVariant &v)
{
    if (ValoreNulloSql(v))
        return;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: righe.letterale(v.toString()); break;
    case QMetaType::Bool: righe.letterale(v.toBool() ? u"true" : u"false"); break;
    case QMetaType::Double: righe.testo(QString::number(v.toDouble(), 'g', 15)); break;
    case QMetaType::QDate: righe.data(v.toDate()); break;
    case QMetaType::QDateTime: righe.testo(TestoIstante(v.toDateTime())); break;
    case QMetaType::QTime: righe.testo(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))); break;
    case QMetaType::QByteArray: righe.testo(QStringLiteral("\\x") + QString::fromLatin1(v.toByteArray().toHex())); break;
    case QMetaType::QString: righe.testo(*static_cast<const QString *>(v.constData())); break;
    default: righe.testo(v.toString()); break;
    }
}

// The same of a value written, as its QVariant would go.
void campo(TestoRighe &righe, const ValoreScritto &v)
{
    struct
    {
        TestoRighe &righe;
        void operator()(ValoreScritto::Nullo) const {}
        void operator()(qint64 n) const { righe.intero(n); }
        void operator()(double d) const { righe.testo(QString::number(d, 'g', 15)); }
        void operator()(const QString &t) const { righe.testo(t); }
        void operator()(QDate d) const { righe.data(d); }
        void operator()(const QVariant &v) const { campo(righe, v); }
    } scrivi{righe};
    v.visita(scrivi);
}

} // namespace

QString RigheComposte(const QStringList &colonneTabella, const QStringList &colonne,
                      std::span<const ValoreScritto> valori)
{
    // For each column of the table, the place of its value in a row given;
    // -1 for none.
    std::vector<qsizetype> posto;
    posto.reserve(std::size_t(colonneTabella.size()));
    for (const QString &c : colonneTabella) {
        const auto trovata = std::find_if(colonne.cbegin(), colonne.cend(),
                                          [&c](const QString &nome) { return UgualeTesto(nome, c); });
        posto.push_back(trovata == colonne.cend() ? -1 : trovata - colonne.cbegin());
    }
    const std::size_t perRiga = std::size_t(colonne.size());
    TestoRighe righe(qsizetype(valori.size()) * 8 + 4);
    righe.letterale(u"{");
    for (std::size_t inizio = 0; perRiga && inizio < valori.size(); inizio += perRiga) {
        righe.letterale(inizio ? u",\"(" : u"\"(");
        for (std::size_t i = 0; i < posto.size(); ++i) {
            if (i)
                righe.letterale(u",");
            if (posto[i] >= 0)
                campo(righe, valori[inizio + std::size_t(posto[i])]);
        }
        righe.letterale(u")\"");
    }
    righe.letterale(u"}");
    return std::move(righe).fine();
}
