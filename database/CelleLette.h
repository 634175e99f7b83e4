#pragma once
// Inside the database layer: the values of rows copied out of a reader, to
// be read in another thread (LettoreSql::InAnticipo). Each value is kept in
// the form its reader holds it (SQLite's own cells as SQLite gave them, any
// other reader's values as they are) and made the value its reader gives
// only when asked, in the thread that asks.

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>

#include <cstring>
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

    // Cell `i` (from 0, in the order added) as its value; a text through
    // the texts of its column.
    QVariant valore(std::size_t i, TestiColonna &testi) const;
    // Empties it; its memory stays for the next cells.
    void svuota();

private:
    enum class Tipo : unsigned char { Valore, Intero, Intero32, Reale, Testo, Testo16, Binario, Data, Nullo, NulloTipo };
    struct Cella
    {
        Tipo tipo;
        int byte = 0; // of a text or a binary value
        union {
            qint64 intero; // a whole number, a date's day, a kind of Null
            double reale;
            std::size_t inizio; // of a text or a binary value in m_byte, of a value in m_valori
        };
    };
    // Room for `n` more bytes.
    void spazio(std::size_t n);

    std::vector<Cella> m_celle;
    // The bytes of texts and binary values: the first m_usati of it.
    std::vector<char> m_byte;
    std::size_t m_usati = 0;
    std::vector<QVariant> m_valori;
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
