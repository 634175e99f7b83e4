#pragma once
// Fixed-point numbers for money and for the arithmetic that leads to it.
//
// Importo is the suite's Currency: a 64-bit integer counting ten-thousandths.
// Decimale is the working number of a calculation (a product, a quotient, a
// rate): a 128-bit integer counting 10^-10 units, so that a product of an
// amount by a rate, or a quotient, keeps far more decimals than any rounding
// the program asks for. No money ever passes through a double.

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>

class Decimale;

class Importo
{
public:
    static constexpr int DECIMALI = 4;
    static constexpr std::int64_t SCALA = 10000;

    constexpr Importo() = default;
    constexpr Importo(int intero) : m_raw(std::int64_t(intero) * SCALA) {}
    static constexpr Importo daRaw(std::int64_t raw) { Importo i; i.m_raw = raw; return i; }
    // A Decimale becomes Currency as the suite does it: rounded to four
    // decimals, halves to even. Overflow is run-time error 6.
    static Importo da(const Decimale &d);
    // Text with a point or a comma as the decimal separator ("12,50", "-3.1");
    // ok=false (or error 13 when ok is null) on anything else.
    static Importo daTesto(const QString &testo, bool *ok = nullptr);
    // A database value: Null and empty give 0; numbers and numeric text convert.
    static Importo daVariant(const QVariant &v);

    constexpr std::int64_t raw() const { return m_raw; }
    bool zero() const { return m_raw == 0; }
    // Plain text with a point and exactly `decimali` decimals (rounded half
    // away from zero when fewer than four): the form used in files and SQL.
    QString testo(int decimali = DECIMALI) const;
    double toDouble() const { return double(m_raw) / SCALA; }

    Importo operator-() const;
    Importo &operator+=(Importo o);
    Importo &operator-=(Importo o);
    friend Importo operator+(Importo a, Importo b) { return a += b; }
    friend Importo operator-(Importo a, Importo b) { return a -= b; }
    // Currency times Currency, rounded to four decimals as the suite does.
    friend Importo operator*(Importo a, Importo b);
    friend Importo operator*(Importo a, int n);
    friend constexpr auto operator<=>(Importo a, Importo b) = default;

private:
    std::int64_t m_raw = 0;
};

class Decimale
{
public:
    using Raw = __int128;
    static constexpr int DECIMALI = 10;
    static constexpr std::int64_t SCALA = 10000000000LL;

    constexpr Decimale() = default;
    constexpr Decimale(int intero) : m_raw(Raw(intero) * SCALA) {}
    constexpr Decimale(long long intero) : m_raw(Raw(intero) * SCALA) {}
    Decimale(Importo i) : m_raw(Raw(i.raw()) * (SCALA / Importo::SCALA)) {}
    static Decimale daRaw(Raw raw) { Decimale d; d.m_raw = raw; return d; }
    // 10^n as a raw value, for n from 0 to 38 (outside, the nearest end).
    static Raw Potenza10(int n);
    // Text with a point or a comma as decimal separator, an optional sign.
    static Decimale daTesto(const QString &testo, bool *ok = nullptr);
    // A double read from a database column or typed by a user, taken at the
    // fifteen significant digits that a double holds.
    static Decimale daDouble(double d);
    static Decimale daVariant(const QVariant &v);
    // The same, none for a value that is no number or beyond what a
    // Decimale holds (what another program may store in a column), where
    // daVariant raises error 13 or 6.
    static std::optional<Decimale> seNumero(const QVariant &v);

    Raw raw() const { return m_raw; }
    bool zero() const { return m_raw == 0; }
    double toDouble() const;
    // Whole part, truncated toward zero.
    long long intero() const { return static_cast<long long>(m_raw / SCALA); }
    // Shortest plain text with a point: "12.5", "-3", "0.0001".
    QString testo() const;
    // Plain text with a point and exactly `decimali` decimals (0 to 10),
    // rounded half away from zero: "12.50".
    QString testo(int decimali) const;

    Decimale operator-() const { return daRaw(-m_raw); }
    Decimale &operator+=(const Decimale &o);
    Decimale &operator-=(const Decimale &o);
    friend Decimale operator+(Decimale a, const Decimale &b) { return a += b; }
    friend Decimale operator-(Decimale a, const Decimale &b) { return a -= b; }
    friend Decimale operator*(const Decimale &a, const Decimale &b);
    // Quotient kept at ten decimals, rounded half away from zero; a zero
    // divisor is run-time error 11.
    friend Decimale operator/(const Decimale &a, const Decimale &b);
    friend auto operator<=>(const Decimale &a, const Decimale &b) { return a.m_raw <=> b.m_raw; }
    friend bool operator==(const Decimale &a, const Decimale &b) { return a.m_raw == b.m_raw; }

private:
    Raw m_raw = 0;
};

Q_DECLARE_METATYPE(Importo)
Q_DECLARE_METATYPE(Decimale)
