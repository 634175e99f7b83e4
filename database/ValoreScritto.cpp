/*
 * Builds ValoreScritto values from texts, dates, QVariants and decimal numbers or amounts, and
 * turns them back into a QVariant. A Null keeps the QMetaType id of its kind, so variante gives
 * back a typed null QVariant.
 */
#include "ValoreScritto.h"

#include "Importo.h"
#include "LettoreSql.h"

#include <limits>

ValoreScritto::ValoreScritto(const QString &t)
{
    if (t.isNull())
        m_v = Nullo{QMetaType::QString};
    else
        m_v = t;
}

ValoreScritto::ValoreScritto(QString &&t)
{
    if (t.isNull())
        m_v = Nullo{QMetaType::QString};
    else
        m_v = std::move(t);
}

ValoreScritto::ValoreScritto(QDate d)
{
    if (d.isNull())
        m_v = Nullo{QMetaType::QDate};
    else
        m_v = d;
}

ValoreScritto ValoreScritto::da(const QVariant &v)
{
    // A SQL null keeps its QVariant's type id, so variante returns a null of that same type.
    if (ValoreNulloSql(v))
        return Nullo{v.typeId()};
    switch (v.typeId()) {
    // Only these five types become plain alternatives; an Int widens to qint64, so variante
    // returns it as a LongLong. Every other type keeps the QVariant that ValoreDaLegare returns.
    case QMetaType::Int: return *static_cast<const int *>(v.constData());
    case QMetaType::LongLong: return *static_cast<const qlonglong *>(v.constData());
    case QMetaType::Double: return *static_cast<const double *>(v.constData());
    case QMetaType::QString: return *static_cast<const QString *>(v.constData());
    case QMetaType::QDate: return *static_cast<const QDate *>(v.constData());
    default: {
        ValoreScritto s;
        s.m_v = ValoreDaLegare(v);
        return s;
    }
    }
}

ValoreScritto ValoreScritto::numero(const Decimale &d)
{
    const Decimale::Raw r = d.raw();
    // The whole quotient must also fit a qint64. With a SCALA of 100, say, a raw 1200 goes as 12,
    // while a raw 1250 goes as d.testo().
    if (r % Decimale::SCALA == 0 && r / Decimale::SCALA >= std::numeric_limits<qint64>::min()
        && r / Decimale::SCALA <= std::numeric_limits<qint64>::max())
        return qint64(r / Decimale::SCALA);
    return d.testo();
}

ValoreScritto ValoreScritto::numero(Importo i)
{
    // An exact multiple of SCALA goes as its count of whole units; any remainder sends the text.
    if (i.raw() % Importo::SCALA == 0)
        return qint64(i.raw() / Importo::SCALA);
    return i.testo();
}

QVariant ValoreScritto::variante() const
{
    struct
    {
        // A Null of UnknownType gives an invalid QVariant; any other kind gives a null QVariant of
        // that type.
        QVariant operator()(Nullo n) const { return QVariant(QMetaType(n.tipo)); }
        QVariant operator()(qint64 n) const { return QVariant(qlonglong(n)); }
        QVariant operator()(double d) const { return d; }
        QVariant operator()(const QString &t) const { return t; }
        QVariant operator()(QDate d) const { return d; }
        QVariant operator()(const QVariant &v) const { return v; }
    } conversione;
    return std::visit(conversione, m_v);
}
