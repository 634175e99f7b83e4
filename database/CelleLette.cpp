#include "CelleLette.h"

#include <algorithm>
#include <cstring>

namespace {

QString daByte(QByteArrayView byte, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(byte);
    return QString(reinterpret_cast<const QChar *>(byte.data()), byte.size() / qsizetype(sizeof(QChar)));
}

} // namespace

QString TestiColonna::testo(QByteArrayView byte, bool utf16)
{
    // An empty text is never Null, wherever its bytes were kept (a view of
    // no memory makes a null string).
    if (byte.isEmpty())
        return QStringLiteral("");
    if (m_spento)
        return daByte(byte, utf16);
    ++m_letture;
    for (const Voce &v : m_voci) {
        if (v.byte == byte) {
            ++m_ritrovati;
            return v.testo;
        }
    }
    if (m_letture >= kProva && m_ritrovati * 4 < m_letture) {
        m_spento = true;
        m_voci.clear();
        return daByte(byte, utf16);
    }
    Voce &v = m_voci.size() < kVoci ? m_voci.emplace_back() : m_voci[m_prossima++ % kVoci];
    v.byte = byte.toByteArray();
    v.testo = daByte(byte, utf16);
    return v.testo;
}

void CelleLette::aggiungi(const QVariant &valore)
{
    Cella &c = m_celle.emplace_back();
    c.tipo = Tipo::Valore;
    c.inizio = m_valori.size();
    m_valori.push_back(valore);
}

void CelleLette::allinea16()
{
    // Its characters where a character may stand.
    if (m_usati % sizeof(QChar) != 0) {
        if (m_byte.size() == m_usati)
            spazio(1);
        m_byte[m_usati++] = 0;
    }
}

void CelleLette::aggiungiTesto16(QByteArrayView byte)
{
    allinea16();
    aggiungiTesto(byte);
    m_celle.back().tipo = Tipo::Testo16;
}

void CelleLette::aggiungiIntero32(int n)
{
    aggiungiIntero(n);
    m_celle.back().tipo = Tipo::Intero32;
}

void CelleLette::aggiungiData(QDate data)
{
    aggiungiIntero(data.toJulianDay());
    m_celle.back().tipo = Tipo::Data;
}

void CelleLette::aggiungiNullo(QMetaType tipo)
{
    aggiungiIntero(tipo.id());
    m_celle.back().tipo = Tipo::NulloTipo;
}

void CelleLette::aggiungiBinario(QByteArrayView byte)
{
    aggiungiTesto(byte);
    m_celle.back().tipo = Tipo::Binario;
}

void CelleLette::copia(std::size_t i, const CelleLette &da, std::size_t j)
{
    const Cella &c = da.m_celle[j];
    Cella &nuova = m_celle[i];
    nuova = c;
    switch (c.tipo) {
    case Tipo::Valore:
        nuova.inizio = m_valori.size();
        m_valori.push_back(da.m_valori[c.inizio]);
        break;
    case Tipo::TestoFatto:
        nuova.inizio = m_testi.size();
        m_testi.push_back(da.m_testi[c.inizio]);
        break;
    case Tipo::Testo16:
        allinea16();
        [[fallthrough]];
    case Tipo::Testo:
    case Tipo::Binario: {
        // Its bytes go after those of this one's cells.
        const auto n = std::size_t(c.byte);
        if (m_byte.size() - m_usati < n)
            spazio(n);
        if (n > 0)
            std::memcpy(m_byte.data() + m_usati, da.m_byte.data() + c.inizio, n);
        nuova.inizio = m_usati;
        m_usati += n;
        break;
    }
    default: break;
    }
}

void CelleLette::faiTesto(std::size_t i, TestiColonna &testi)
{
    Cella &c = m_celle[i];
    if (c.tipo != Tipo::Testo && c.tipo != Tipo::Testo16)
        return;
    m_testi.push_back(testi.testo(QByteArrayView(m_byte.data() + c.inizio, c.byte), c.tipo == Tipo::Testo16));
    c.tipo = Tipo::TestoFatto;
    c.inizio = m_testi.size() - 1;
}

QVariant CelleLette::valore(std::size_t i) const
{
    return valore(m_celle[i], nullptr);
}

QVariant CelleLette::valore(std::size_t i, TestiColonna &testi) const
{
    return valore(m_celle[i], &testi);
}

QVariant CelleLette::valore(const Cella &c, TestiColonna *testi) const
{
    const auto testo = [&](bool utf16) -> QString {
        const QByteArrayView byte(m_byte.data() + c.inizio, c.byte);
        if (testi)
            return testi->testo(byte, utf16);
        // An empty text is never Null, as TestiColonna gives it.
        return byte.isEmpty() ? QStringLiteral("") : daByte(byte, utf16);
    };
    switch (c.tipo) {
    case Tipo::Valore: return m_valori[c.inizio];
    case Tipo::Intero: return qlonglong(c.intero);
    case Tipo::Intero32: return int(c.intero);
    case Tipo::Data: return QDate::fromJulianDay(c.intero);
    case Tipo::NulloTipo: return QVariant(QMetaType(int(c.intero)));
    case Tipo::Reale: return c.reale;
    case Tipo::Testo: return testo(false);
    case Tipo::Testo16: return testo(true);
    case Tipo::TestoFatto: return m_testi[c.inizio];
    case Tipo::Binario: return QByteArray(m_byte.data() + c.inizio, c.byte);
    case Tipo::Assente: return {};
    case Tipo::Nullo: break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

void CelleLette::spazio(std::size_t n)
{
    m_byte.resize(std::max(m_byte.size() * 2, m_usati + n));
}

void CelleLette::svuota()
{
    m_celle.clear();
    m_usati = 0;
    m_valori.clear();
    m_testi.clear();
}
