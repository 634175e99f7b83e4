#pragma once
// A value of a row that a long run writes (InserimentiRaggruppati): Null, a
// whole number, a real, a text or a date held as such, so that a row costs
// no QVariant per value and each value is bound by its type. Any other
// value keeps its QVariant. A value made from a QVariant binds, and goes
// into the rows' text of a grouped insert on PostgreSQL (RigheComposte.h),
// exactly as the QVariant would.

#include <QDate>
#include <QString>
#include <QVariant>

#include <variant>

class Decimale;
class Importo;

class ValoreScritto
{
public:
    // Null of a column of kind `tipo` (a QMetaType id), which the drivers
    // that bind by kind are told.
    struct Nullo
    {
        int tipo;
    };

    ValoreScritto() : m_v(Nullo{QMetaType::UnknownType}) {}
    ValoreScritto(Nullo n) : m_v(n) {}
    ValoreScritto(int n) : m_v(qint64(n)) {}
    ValoreScritto(long n) : m_v(qint64(n)) {}
    ValoreScritto(long long n) : m_v(qint64(n)) {}
    ValoreScritto(double d) : m_v(d) {}
    // A Null text is Null.
    ValoreScritto(const QString &t);
    ValoreScritto(QString &&t);
    // A null date is Null.
    ValoreScritto(QDate d);
    static ValoreScritto da(const QVariant &v);
    // A decimal number or an amount: whole ones as such, others as their
    // exact text (which a column of numeric affinity turns into the same
    // whole number).
    static ValoreScritto numero(const Decimale &d);
    static ValoreScritto numero(Importo i);

    bool nullo() const { return std::holds_alternative<Nullo>(m_v); }
    // The same value as a QVariant, for drivers bound through Qt.
    QVariant variante() const;

    template <typename F>
    decltype(auto) visita(F &&f) const
    {
        return std::visit(std::forward<F>(f), m_v);
    }

private:
    std::variant<Nullo, qint64, double, QString, QDate, QVariant> m_v;
};
