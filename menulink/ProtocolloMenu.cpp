/*
 * Converts values between QVariant and JSON, and builds or parses the one-line messages of the
 * link. Each builder puts a type tag t, the message number and its payload into one compact JSON
 * object and adds a newline, so one message is one line. Decodifica does the reverse and rejects
 * anything that is not an object of a known type. DaVariant and AVariant map values both ways:
 * dates become ISO text, and exact whole numbers come back as 64-bit integers.
 */
#include "ProtocolloMenu.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace {

QByteArray riga(const QJsonObject &o)
{
    // Compact JSON escapes newlines inside strings, so the only newline is the end of line that
    // the reader splits on.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

QJsonArray arrayDa(const QVariantList &l)
{
    QJsonArray a;
    for (const QVariant &v : l)
        a.append(ProtocolloMenu::DaVariant(v));
    return a;
}

// A message's number: a whole number that JSON holds exactly, else -1, the
// number of no call (a fraction or a number out of range would otherwise
// become another call's number).
qint64 numeroMessaggio(const QJsonValue &v)
{
    // Above 2^53 a double skips whole numbers, so a larger number could round onto another call's.
    // A missing or non-numeric id reads as -1 through the default; 7 gives 7, and 7.5 gives -1.
    constexpr double kMassimo = 9007199254740992.0; // 2^53
    const double d = v.toDouble(-1);
    return d >= 0 && d <= kMassimo && d == std::floor(d) ? qint64(d) : -1;
}

// A whole number of 64 bits, when `d` is one. The range is checked before
// the conversion, which is undefined for a double beyond it.
std::optional<qint64> interoEsatto(double d)
{
    // 2^63 is exact as a double. The upper test is strict because 2^63 itself does not fit, while
    // -2^63 does; 3.0 gives 3, and 3.5 gives nullopt.
    constexpr double kLimite = 9223372036854775808.0; // 2^63
    if (d >= -kLimite && d < kLimite && d == std::trunc(d))
        return qint64(d);
    return std::nullopt;
}

} // namespace

QJsonValue ProtocolloMenu::DaVariant(const QVariant &v)
{
    // Null and invalid values both travel as JSON null.
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // A date-time keeps only its date; the time is dropped.
        return v.toDateTime().date().toString(Qt::ISODate);
    case QMetaType::QVariantList:
    // A string list goes out as an array of strings through toList.
    case QMetaType::QStringList:
        return arrayDa(v.toList());
    case QMetaType::QVariantMap: {
        QJsonObject o;
        const QVariantMap m = v.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            o.insert(it.key(), DaVariant(it.value()));
        return o;
    }
    default:
        return QJsonValue::fromVariant(v);
    }
}

QVariant ProtocolloMenu::AVariant(const QJsonValue &v)
{
    switch (v.type()) {
    // A null value and a missing one both come back as an invalid QVariant.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Array: {
        QVariantList l;
        for (const QJsonValue &x : v.toArray())
            l.append(AVariant(x));
        return l;
    }
    case QJsonValue::Object: {
        QVariantMap m;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            m.insert(it.key(), AVariant(it.value()));
        return m;
    }
    case QJsonValue::Double: {
        // Whole numbers come back as qint64, and fractions stay doubles: 12 gives qint64 12, and
        // 1.5 gives double 1.5.
        const double d = v.toDouble();
        if (const std::optional<qint64> n = interoEsatto(d))
            return QVariant::fromValue<qint64>(*n);
        return d;
    }
    default:
        return v.toVariant();
    }
}

QByteArray ProtocolloMenu::Richiesta(qint64 id, const QString &op, const QVariantList &arg)
{
    return riga({{QStringLiteral("t"), QStringLiteral("richiesta")},
                 {QStringLiteral("id"), id},
                 {QStringLiteral("op"), op},
                 {QStringLiteral("arg"), arrayDa(arg)}});
}

QByteArray ProtocolloMenu::Comando(qint64 id, const QString &idMenu, const QString &keySec, const QString &comando,
                                   const QVariant &parametro)
{
    return riga({{QStringLiteral("t"), QStringLiteral("comando")},
                 {QStringLiteral("id"), id},
                 {QStringLiteral("arg"), arrayDa({idMenu, keySec, comando, parametro})}});
}

QByteArray ProtocolloMenu::Risposta(qint64 id, const QVariant &esito)
{
    return riga({{QStringLiteral("t"), QStringLiteral("risposta")},
                 {QStringLiteral("id"), id},
                 {QStringLiteral("esito"), DaVariant(esito)}});
}

QByteArray ProtocolloMenu::RispostaErrore(qint64 id, long numero, const QString &descrizione)
{
    return riga({{QStringLiteral("t"), QStringLiteral("risposta")},
                 {QStringLiteral("id"), id},
                 {QStringLiteral("errore"),
                  QJsonObject{{QStringLiteral("numero"), qint64(numero)},
                              {QStringLiteral("descrizione"), descrizione}}}});
}

bool ProtocolloMenu::Decodifica(const QByteArray &riga, Messaggio &m)
{
    QJsonParseError errore{};
    const QJsonDocument doc = QJsonDocument::fromJson(riga, &errore);
    // Broken JSON, or JSON that is not an object (an array, a bare number), is not a message.
    if (errore.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    const QString t = o.value(QStringLiteral("t")).toString();
    // Every field is reset, so nothing from an earlier decode stays in a reused Messaggio.
    m = Messaggio();
    m.id = numeroMessaggio(o.value(QStringLiteral("id")));
    if (t == QLatin1String("richiesta")) {
        m.tipo = Tipo::Richiesta;
        m.op = o.value(QStringLiteral("op")).toString();
        m.arg = AVariant(o.value(QStringLiteral("arg"))).toList();
        // A request without an operation name is rejected.
        return !m.op.isEmpty();
    }
    if (t == QLatin1String("comando")) {
        m.tipo = Tipo::Comando;
        m.op = QStringLiteral("EseguiComando");
        m.arg = AVariant(o.value(QStringLiteral("arg"))).toList();
        // A short or missing argument list is padded with invalid values, so the four items a
        // command handler reads always exist; extra items are kept.
        while (m.arg.size() < 4)
            m.arg.append(QVariant());
        return true;
    }
    if (t == QLatin1String("risposta")) {
        m.tipo = Tipo::Risposta;
        // The presence of errore alone marks a failure. An errore that is not an object, or one
        // without numero, reads as number 0 with an empty description.
        if (o.contains(QStringLiteral("errore"))) {
            const QJsonObject e = o.value(QStringLiteral("errore")).toObject();
            m.errore = true;
            // A number that is no whole number of 64 bits stays an error,
            // numbered -1.
            m.numero = long(interoEsatto(e.value(QStringLiteral("numero")).toDouble()).value_or(-1));
            m.descrizione = e.value(QStringLiteral("descrizione")).toString();
        } else {
            m.esito = AVariant(o.value(QStringLiteral("esito")));
        }
        return true;
    }
    // A type tag that is unknown or missing is not a message.
    return false;
}

QString ProtocolloMenu::InTesto(const QVariant &v)
{
    // The value is wrapped in a one-item array because a QJsonDocument holds only an array or an
    // object, and the two brackets are then cut off: a text a becomes ["a"], then "a".
    QJsonArray a{DaVariant(v)};
    const QByteArray t = QJsonDocument(a).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(t.mid(1, t.size() - 2));
}
