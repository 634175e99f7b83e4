#pragma once
// The values of rows copied out of a reader (LettoreSql::CopiaRiga), to be
// read later or in another thread (LettoreSql::InAnticipo). Each value is
// kept in the form its reader holds it (SQLite's own cells as SQLite gave
// them, any other reader's values as they are) and made the value its
// reader gives only when asked, in the thread that asks; the commonest
// forms can be read in place, without a value made of them.

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>

#include <cstring>
#include <optional>
#include <vector>

// The texts a column gave lately: a column of codes or flags gives the same
// few over and over, and each of them is made once and shared. A column
// whose texts seldom come again (descriptions) stops keeping them. One
// thread at a time uses it.
class TestiColonna
{
public:
    // The text of UTF-8 bytes, or of UTF-16 ones when `utf16`: a column's
    // texts always come in the same form.
    QString testo(QByteArrayView byte, bool utf16 = false);

private:
    static constexpr std::size_t kVoci = 8;
    static constexpr long kProva = 64;
    struct Voce
    {
        QByteArray byte;
        QString testo;
    };
    std::vector<Voce> m_voci;
    std::size_t m_prossima = 0;
    long m_letture = 0;
    long m_ritrovati = 0;
    bool m_spento = false;
};

class CelleLette
{
public:
    // A value as it is.
    void aggiungi(const QVariant &valore);
    // SQLite's cells, as its reader makes them values: a whole number, a
    // real, a text of UTF-8 bytes, a binary value, Null (a null text).
    void aggiungiIntero(qint64 n);
    void aggiungiReale(double d);
    void aggiungiTesto(QByteArrayView byte);
    void aggiungiBinario(QByteArrayView byte);
    void aggiungiNullo();
    // An ODBC driver's cells, as its reader makes them values: a text of
    // UTF-16 bytes, a whole number of 32 bits, a date, Null of a kind.
    void aggiungiTesto16(QByteArrayView byte);
    void aggiungiIntero32(int n);
    void aggiungiData(QDate data);
    void aggiungiNullo(QMetaType tipo);
    // A cell with no value: an invalid QVariant, as a column no reader gave.
    void aggiungiAssente();
    // Cell `i` made Null, as a join that finds no row leaves it.
    void annulla(std::size_t i) { m_celle[i].tipo = Tipo::Nullo; }
    // Cell `i` made a copy of cell `j` of `da`.
    void copia(std::size_t i, const CelleLette &da, std::size_t j);
    // A text in cell `i` made its value now, through the texts of its
    // column: the cells of a text that comes again share one value, read
    // later in place (testoFatto).
    void faiTesto(std::size_t i, TestiColonna &testi);

    std::size_t numero() const { return m_celle.size(); }
    // Cell `i` (from 0, in the order added) as its value; a text through
    // the texts of its column, or made afresh.
    QVariant valore(std::size_t i, TestiColonna &testi) const;
    QVariant valore(std::size_t i) const;
    // Cell `i` read in place, where it holds that form: the value it gives
    // is then Null (null), a qlonglong (intero), a double (reale), a
    // QString of these UTF-8 bytes (utf8) or this QString (testoFatto).
    bool nullo(std::size_t i) const;
    std::optional<qint64> intero(std::size_t i) const;
    std::optional<double> reale(std::size_t i) const;
    std::optional<QByteArrayView> utf8(std::size_t i) const;
    const QString *testoFatto(std::size_t i) const;
    // Empties it; its memory stays for the next cells.
    void svuota();
    // Room for `celle` cells in all, taken at once.
    void riserva(std::size_t celle) { m_celle.reserve(celle); }

private:
    enum class Tipo : unsigned char {
        Valore, Intero, Intero32, Reale, Testo, Testo16, TestoFatto, Binario, Data, Nullo, NulloTipo, Assente
    };
    struct Cella
    {
        Tipo tipo;
        int byte = 0; // of a text or a binary value
        union {
            qint64 intero; // a whole number, a date's day, a kind of Null
            double reale;
            std::size_t inizio; // of a text or a binary value in m_byte, of a value in m_valori or m_testi
        };
    };
    // Its value; a text through `testi`, or made afresh without.
    QVariant valore(const Cella &c, TestiColonna *testi) const;
    // Room for `n` more bytes.
    void spazio(std::size_t n);
    // The next bytes where a UTF-16 character may stand.
    void allinea16();

    std::vector<Cella> m_celle;
    // The bytes of texts and binary values: the first m_usati of it.
    std::vector<char> m_byte;
    std::size_t m_usati = 0;
    std::vector<QVariant> m_valori;
    std::vector<QString> m_testi; // made
};

// SQLite's cells are added one by one, a year's read over, by a reader in
// another file: inline, they cost no call each.
inline void CelleLette::aggiungiIntero(qint64 n)
{
    Cella &c = m_celle.emplace_back();
    c.tipo = Tipo::Intero;
    c.intero = n;
}

inline void CelleLette::aggiungiReale(double d)
{
    Cella &c = m_celle.emplace_back();
    c.tipo = Tipo::Reale;
    c.reale = d;
}

inline void CelleLette::aggiungiTesto(QByteArrayView byte)
{
    Cella &c = m_celle.emplace_back();
    c.tipo = Tipo::Testo;
    c.byte = int(byte.size());
    c.inizio = m_usati;
    const auto n = std::size_t(byte.size());
    if (m_byte.size() - m_usati < n)
        spazio(n);
    if (n > 0)
        std::memcpy(m_byte.data() + m_usati, byte.data(), n);
    m_usati += n;
}

inline void CelleLette::aggiungiNullo()
{
    m_celle.emplace_back().tipo = Tipo::Nullo;
}

inline void CelleLette::aggiungiAssente()
{
    m_celle.emplace_back().tipo = Tipo::Assente;
}

inline bool CelleLette::nullo(std::size_t i) const
{
    switch (m_celle[i].tipo) {
    case Tipo::Nullo:
    case Tipo::NulloTipo:
    case Tipo::Assente: return true;
    case Tipo::Valore: return m_valori[m_celle[i].inizio].isNull();
    default: return false;
    }
}

inline std::optional<qint64> CelleLette::intero(std::size_t i) const
{
    const Cella &c = m_celle[i];
    return c.tipo == Tipo::Intero ? std::optional<qint64>(c.intero) : std::nullopt;
}

inline std::optional<double> CelleLette::reale(std::size_t i) const
{
    const Cella &c = m_celle[i];
    return c.tipo == Tipo::Reale ? std::optional<double>(c.reale) : std::nullopt;
}

inline const QString *CelleLette::testoFatto(std::size_t i) const
{
    const Cella &c = m_celle[i];
    return c.tipo == Tipo::TestoFatto ? &m_testi[c.inizio] : nullptr;
}

inline std::optional<QByteArrayView> CelleLette::utf8(std::size_t i) const
{
    const Cella &c = m_celle[i];
    if (c.tipo != Tipo::Testo)
        return std::nullopt;
    return QByteArrayView(m_byte.data() + c.inizio, c.byte);
}
