#include "CelleLette.h"

QString TestiColonna::testo(QByteArrayView byte)
{
    // An empty text is never Null, wherever its bytes were kept (a view of
    // no memory makes a null string).
    if (byte.isEmpty())
        return QStringLiteral("");
    if (m_spento)
        return QString::fromUtf8(byte);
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
        return QString::fromUtf8(byte);
    }
    Voce &v = m_voci.size() < kVoci ? m_voci.emplace_back() : m_voci[m_prossima++ % kVoci];
    v.byte = byte.toByteArray();
    v.testo = QString::fromUtf8(byte);
    return v.testo;
}

void CelleLette::aggiungi(const QVariant &valore)
{
    Cella &c = m_celle.emplace_back();
    c.tipo = Tipo::Valore;
    c.inizio = m_valori.size();
    m_valori.push_back(valore);
}

void CelleLette::aggiungiIntero(qint64 n)
{
    Cella &c = m_celle.emplace_back();
    c.tipo = Tipo::Intero;
    c.intero = n;
}

void CelleLette::aggiungiReale(double d)
{
    Cella &c = m_celle.emplace_back();
    c.tipo = Tipo::Reale;
    c.reale = d;
}

void CelleLette::aggiungiTesto(QByteArrayView byte)
{
    Cella &c = m_celle.emplace_back();
    c.tipo = Tipo::Testo;
    c.byte = int(byte.size());
    c.inizio = m_byte.size();
    m_byte.insert(m_byte.end(), byte.begin(), byte.end());
}

void CelleLette::aggiungiBinario(QByteArrayView byte)
{
    aggiungiTesto(byte);
    m_celle.back().tipo = Tipo::Binario;
}

void CelleLette::aggiungiNullo()
{
    m_celle.emplace_back().tipo = Tipo::Nullo;
}

QVariant CelleLette::valore(std::size_t i, TestiColonna &testi) const
{
    const Cella &c = m_celle[i];
    switch (c.tipo) {
    case Tipo::Valore: return m_valori[c.inizio];
    case Tipo::Intero: return qlonglong(c.intero);
    case Tipo::Reale: return c.reale;
    case Tipo::Testo: return testi.testo(QByteArrayView(m_byte.data() + c.inizio, c.byte));
    case Tipo::Binario: return QByteArray(m_byte.data() + c.inizio, c.byte);
    case Tipo::Nullo: break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

void CelleLette::svuota()
{
    m_celle.clear();
    m_byte.clear();
    m_valori.clear();
}
