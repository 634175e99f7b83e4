#include "Importo.h"

#include "ErroreVb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace {

using Raw = Decimale::Raw;

[[noreturn]] void overflow()
{
    throw ErroreVb(ErroreVb::Overflow, QStringLiteral("Overflow"));
}

// Powers of ten up to the largest a Raw holds.
constexpr auto kPotenze10 = [] {
    std::array<Raw, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

Raw pow10(int n)
{
    return kPotenze10[std::size_t(std::clamp(n, 0, int(kPotenze10.size()) - 1))];
}

enum class Meta { LontanoDaZero, Pari };

bool in64Bit(Raw v)
{
    return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
}

// Divides rounding a half away from zero or to the even neighbour. Amounts
// and rates are mostly within 64 bits, where the machine divides itself.
Raw dividi(Raw a, Raw b, Meta meta = Meta::LontanoDaZero)
{
    Raw q;
    Raw r;
    if (in64Bit(a) && in64Bit(b) && !(a == std::numeric_limits<std::int64_t>::min() && b == -1)) {
        q = std::int64_t(a) / std::int64_t(b);
        r = std::int64_t(a) % std::int64_t(b);
    } else {
        q = a / b;
        r = a % b;
    }
    if (r != 0) {
        // The remainder against what is left of the divisor: twice a
        // remainder of a divisor beyond 2^126 would not fit.
        const Raw ra = r < 0 ? -r : r;
        const Raw resto = (b < 0 ? -b : b) - ra;
        const bool suSuccessivo = meta == Meta::Pari ? ra > resto || (ra == resto && q % 2 != 0) : ra >= resto;
        if (suSuccessivo)
            q += (a < 0) != (b < 0) ? -1 : 1;
    }
    return q;
}

// The ten decimals of r / b, rounded half away from zero, for a remainder
// smaller than its divisor. Where r * 10^10 does not fit (a divisor beyond
// 10^28), the quotient is built a bit of 10^10 at a time, the remainder
// kept below the divisor: the doubled and added values stay within 2^128.
Raw decimaliDelResto(Raw r, Raw b)
{
    Raw prodotto = 0;
    if (!__builtin_mul_overflow(r, Raw(Decimale::SCALA), &prodotto))
        return dividi(prodotto, b);
    using U = unsigned __int128;
    const bool negativo = (r < 0) != (b < 0);
    const U divisore = b < 0 ? -U(b) : U(b);
    const U resto0 = r < 0 ? -U(r) : U(r);
    U quoziente = 0;
    U resto = 0;
    for (int bit = 63; bit >= 0; --bit) {
        quoziente <<= 1;
        resto <<= 1;
        if (resto >= divisore) {
            resto -= divisore;
            ++quoziente;
        }
        if ((std::uint64_t(Decimale::SCALA) >> bit) & 1) {
            resto += resto0;
            if (resto >= divisore) {
                resto -= divisore;
                ++quoziente;
            }
        }
    }
    if (resto >= divisore - resto)
        ++quoziente;
    return negativo ? -Raw(quoziente) : Raw(quoziente);
}

// The largest whole part a text may carry at each number of decimals: with
// any decimals added (rounded up to a whole unit, too), its raw value fits.
constexpr auto kMassimiInteri = [] {
    constexpr Raw massimoRaw = ~(Raw(1) << 127);
    std::array<Raw, kPotenze10.size()> m{};
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = (massimoRaw - kPotenze10[i]) / kPotenze10[i];
    return m;
}();

// Parses an optionally signed decimal text into a raw value at `scala`
// decimals (extra decimals rounded half away from zero). A point or a comma
// is the decimal separator; when both appear, the last one is, and the other
// one groups thousands. Amounts are read by the hundred thousand in a run:
// the text is scanned in place.
bool analizza(QStringView t, int scala, Raw &esito)
{
    t = t.trimmed();
    if (t.isEmpty())
        return false;
    bool negativo = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negativo = t.front() == u'-';
        t = t.mid(1).trimmed();
    }
    const qsizetype punto = t.lastIndexOf(u'.');
    const qsizetype virgola = t.lastIndexOf(u',');
    const QChar separatore = virgola > punto ? u',' : u'.';
    const QChar gruppo = separatore == u'.' ? u',' : u'.';
    const bool togliGruppo = punto >= 0 && virgola >= 0;
    if (!togliGruppo && t.count(separatore) > 1)
        return false;
    Raw valore = 0;
    Raw fraz = 0;
    int cifre = 0;
    bool separato = false;
    qsizetype segni = 0;
    const Raw massimo = kMassimiInteri[std::size_t(std::clamp(scala, 0, int(kMassimiInteri.size()) - 1))];
    for (const QChar c : t) {
        if (togliGruppo && c == gruppo)
            continue;
        if (!separato && c == separatore) {
            separato = true;
            continue;
        }
        ++segni;
        if (!c.isDigit())
            return false;
        if (!separato) {
            valore = valore * 10 + c.digitValue();
            if (valore > massimo)
                return false;
        } else if (cifre < scala + 1) {
            fraz = fraz * 10 + c.digitValue();
            ++cifre;
        }
    }
    if (segni == 0)
        return false;
    valore *= pow10(scala);
    if (cifre > scala)
        fraz = dividi(fraz, 10);
    else
        fraz *= pow10(scala - cifre);
    valore += fraz;
    esito = negativo ? -valore : valore;
    return true;
}

// A text's raw value, 0 for a text that is no number: then ok=false, or
// error 13 when ok is null.
Raw numeroDaTesto(QStringView testo, int scala, bool *ok)
{
    Raw r = 0;
    const bool buono = analizza(testo, scala, r);
    if (ok)
        *ok = buono;
    else if (!buono)
        throw ErroreVb(ErroreVb::TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente"));
    return buono ? r : 0;
}

// The digits are laid out right to left in a buffer: files carry amounts by
// the hundred thousand. The whole part goes by 64-bit arithmetic wherever it
// fits (N), the decimals (below 10^10) always do.
template <typename N>
QString scriviCifre(N intera, std::uint64_t fraz, int cifre, bool corto, bool negativo)
{
    char16_t buffer[96];
    char16_t *const fine = buffer + std::size(buffer);
    char16_t *p = fine;
    // The shortest form drops the trailing zeros of the decimals.
    while (corto && cifre > 0 && fraz % 10 == 0) {
        fraz /= 10;
        --cifre;
    }
    for (int i = 0; i < cifre; ++i) {
        *--p = char16_t(u'0' + int(fraz % 10));
        fraz /= 10;
    }
    if (cifre > 0)
        *--p = u'.';
    do {
        *--p = char16_t(u'0' + int(intera % 10));
        intera /= 10;
    } while (intera > 0);
    if (negativo)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), fine - p);
}

QString testoRaw(Raw raw, int scala, int decimali, bool corto = false)
{
    const bool negativo = raw < 0;
    Raw v = negativo ? -raw : raw;
    if (decimali < scala)
        v = dividi(v, pow10(scala - decimali));
    const Raw unita = pow10(decimali);
    const bool segno = negativo && v != 0;
    // An amount's digits split in 64 bits.
    if (v <= Raw(std::numeric_limits<std::uint64_t>::max()) && decimali <= 19) {
        const auto v64 = std::uint64_t(v);
        const auto unita64 = std::uint64_t(unita);
        return scriviCifre(v64 / unita64, v64 % unita64, decimali, corto, segno);
    }
    const Raw intera = v / unita;
    const auto fraz = std::uint64_t(v % unita);
    if (intera <= Raw(std::numeric_limits<std::uint64_t>::max()))
        return scriviCifre(std::uint64_t(intera), fraz, decimali, corto, segno);
    return scriviCifre(intera, fraz, decimali, corto, segno);
}

std::int64_t aInt64(Raw v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        overflow();
    return static_cast<std::int64_t>(v);
}

// The raw value of a double taken at its fifteen significant digits, worked
// out in integers where the text route (QString::number(d, 'g', 15), then
// read back) writes no exponent: amounts are read by the hundred thousand in
// a run. The digits are those of the double's exact binary value, rounded
// half up as that text is; they are then rounded to the ten decimals kept,
// half away from zero, as reading the text does. Nothing where the text
// would carry an exponent.
std::optional<Raw> daDoubleIntero(double d)
{
    if (d == 0)
        return Raw(0);
    const double a = std::fabs(d);
    // a = m / 2^j exactly, with m a whole number below 2^53.
    int esponente2 = 0;
    const double f = std::frexp(a, &esponente2);
    const auto m = Raw(std::ldexp(f, 53));
    // From 2^52 up every double is whole and the text has an exponent.
    const int j = 53 - esponente2;
    if (j <= 0 || j >= 120)
        return std::nullopt;
    // The decimal exponent of the leading digit, so that N = a * 10^(14 - e)
    // has fifteen digits before rounding.
    int e = int(std::floor(std::log10(a)));
    if (e < -6 || e > 15)
        return std::nullopt;
    const Raw minimo = pow10(14);
    const Raw massimo = pow10(15);
    Raw n = 0;
    bool metaOltre = false; // the part dropped is half a unit or more
    for (int tentativo = 0; tentativo < 3; ++tentativo) {
        const int s = 14 - e;
        if (s < 0 || s > 19)
            return std::nullopt;
        // m * 10^s stays below 2^117.
        const Raw numeratore = m * pow10(s);
        n = numeratore >> j;
        metaOltre = numeratore - (n << j) >= (Raw(1) << (j - 1));
        if (n >= massimo)
            ++e;
        else if (n < minimo)
            --e;
        else
            break;
    }
    if (n < minimo || n >= massimo)
        return std::nullopt;
    if (metaOltre)
        ++n;
    // The exponent the text shows: rounding up may carry into a new digit.
    const int mostrato = n == massimo ? e + 1 : e;
    if (mostrato < -4 || mostrato >= 15)
        return std::nullopt;
    const int s = 14 - e;
    const Raw raw = s > Decimale::DECIMALI ? dividi(n, pow10(s - Decimale::DECIMALI))
                                          : n * pow10(Decimale::DECIMALI - s);
    return d < 0 ? -raw : raw;
}

} // namespace

// ---- Importo --------------------------------------------------------------

Importo Importo::da(const Decimale &d)
{
    return daRaw(aInt64(dividi(d.raw(), Decimale::SCALA / SCALA, Meta::Pari)));
}

Importo Importo::daTesto(const QString &testo, bool *ok)
{
    return daRaw(aInt64(numeroDaTesto(testo, DECIMALI, ok)));
}

Importo Importo::daVariant(const QVariant &v)
{
    return da(Decimale::daVariant(v));
}

QString Importo::testo(int decimali) const
{
    return testoRaw(m_raw, DECIMALI, decimali);
}

Importo Importo::operator-() const
{
    if (m_raw == std::numeric_limits<std::int64_t>::min())
        overflow();
    return daRaw(-m_raw);
}

Importo &Importo::operator+=(Importo o)
{
    if (__builtin_add_overflow(m_raw, o.m_raw, &m_raw))
        overflow();
    return *this;
}

Importo &Importo::operator-=(Importo o)
{
    if (__builtin_sub_overflow(m_raw, o.m_raw, &m_raw))
        overflow();
    return *this;
}

Importo operator*(Importo a, Importo b)
{
    return Importo::daRaw(aInt64(dividi(Raw(a.m_raw) * b.m_raw, Importo::SCALA, Meta::Pari)));
}

Importo operator*(Importo a, int n)
{
    return Importo::daRaw(aInt64(Raw(a.m_raw) * n));
}

// ---- Decimale -------------------------------------------------------------

Decimale Decimale::daTesto(const QString &testo, bool *ok)
{
    return daRaw(numeroDaTesto(testo, DECIMALI, ok));
}

Decimale Decimale::daDouble(double d)
{
    // Beyond the whole part a Decimale holds (some 1.7e28).
    if (!std::isfinite(d) || std::fabs(d) >= 1e28)
        overflow();
    // An amount or a rate of at most two decimals below 10^13 is the double
    // nearest to that decimal, which is then its fifteen digits (the double
    // lies within half a unit of its last bit of it, far less than half a
    // unit of the fifteenth digit).
    if (std::fabs(d) < 1e13) {
        const double centesimi = std::nearbyint(d * 100);
        if (centesimi / 100 == d)
            return daRaw(Raw(std::int64_t(centesimi)) * (SCALA / 100));
    }
    if (const std::optional<Raw> r = daDoubleIntero(d))
        return daRaw(*r);
    // Fifteen significant digits, never with an exponent: a value of a REAL
    // column such as 1e-08 must read as a number too.
    QString t = QString::number(d, 'g', 15);
    if (t.contains(u'e'))
        t = QString::number(d, 'f', std::fabs(d) < 1 ? DECIMALI + 1 : 0);
    return daTesto(t);
}

std::optional<Decimale> Decimale::seNumero(const QVariant &v)
{
    try {
        return daVariant(v);
    } catch (const ErroreVb &) {
        return std::nullopt;
    }
}

Decimale Decimale::daVariant(const QVariant &v)
{
    // A text, Null too, whose trimmed text is empty reads 0.
    if (v.typeId() == QMetaType::QString) {
        const QStringView t = QStringView(*static_cast<const QString *>(v.constData())).trimmed();
        return t.isEmpty() ? Decimale() : daRaw(numeroDaTesto(t, DECIMALI, nullptr));
    }
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType() == QMetaType::fromType<Importo>())
        return Decimale(v.value<Importo>());
    if (v.metaType() == QMetaType::fromType<Decimale>())
        return v.value<Decimale>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Decimale(v.toInt());
    case QMetaType::LongLong:
        return Decimale(*static_cast<const qlonglong *>(v.constData()));
    case QMetaType::Long:
        return Decimale(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Decimale(static_cast<long long>(v.toUInt()));
    case QMetaType::Bool:
        return Decimale(v.toBool() ? -1 : 0);
    case QMetaType::Double:
        return daDouble(*static_cast<const double *>(v.constData()));
    case QMetaType::Float:
        return daDouble(v.toDouble());
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return {};
    return daTesto(t);
}

double Decimale::toDouble() const
{
    return testo().toDouble();
}

QString Decimale::testo() const
{
    return testoRaw(m_raw, DECIMALI, DECIMALI, true);
}

QString Decimale::testo(int decimali) const
{
    return testoRaw(m_raw, DECIMALI, std::clamp(decimali, 0, int(DECIMALI)));
}

Decimale &Decimale::operator+=(const Decimale &o)
{
    if (__builtin_add_overflow(m_raw, o.m_raw, &m_raw))
        overflow();
    return *this;
}

Decimale &Decimale::operator-=(const Decimale &o)
{
    if (__builtin_sub_overflow(m_raw, o.m_raw, &m_raw))
        overflow();
    return *this;
}

Decimale operator*(const Decimale &a, const Decimale &b)
{
    Raw prodotto = 0;
    if (!__builtin_mul_overflow(a.m_raw, b.m_raw, &prodotto))
        return Decimale::daRaw(dividi(prodotto, Decimale::SCALA));
    // Too wide for 128 bits at full precision: each factor split into its
    // whole part and its decimals. The four partial products share the
    // product's sign, so rounding the last one rounds the whole.
    const Raw aAlta = a.m_raw / Decimale::SCALA;
    const Raw aBassa = a.m_raw % Decimale::SCALA;
    const Raw bAlta = b.m_raw / Decimale::SCALA;
    const Raw bBassa = b.m_raw % Decimale::SCALA;
    Raw somma = 0;
    Raw parte = 0;
    if (__builtin_mul_overflow(aAlta, b.m_raw, &somma) || __builtin_mul_overflow(aBassa, bAlta, &parte)
        || __builtin_add_overflow(somma, parte, &somma)
        || __builtin_add_overflow(somma, dividi(aBassa * bBassa, Decimale::SCALA), &somma))
        overflow();
    return Decimale::daRaw(somma);
}

Decimale operator/(const Decimale &a, const Decimale &b)
{
    if (b.m_raw == 0)
        throw ErroreVb(ErroreVb::DivisionePerZero, QStringLiteral("Divisione per zero"));
    Raw numeratore = 0;
    if (!__builtin_mul_overflow(a.m_raw, Raw(Decimale::SCALA), &numeratore))
        return Decimale::daRaw(dividi(numeratore, b.m_raw));
    // Large dividend: whole quotient first, then the remainder's decimals.
    const Raw q = a.m_raw / b.m_raw;
    const Raw r = a.m_raw % b.m_raw;
    Raw intero = 0;
    if (__builtin_mul_overflow(q, Raw(Decimale::SCALA), &intero)
        || __builtin_add_overflow(intero, decimaliDelResto(r, b.m_raw), &intero))
        overflow();
    return Decimale::daRaw(intero);
}

Decimale::Raw Decimale::Potenza10(int n)
{
    return pow10(n);
}
