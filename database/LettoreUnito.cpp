// Readers of one selection split by its documents, given as one reader in
// the order of their keys (LettoreSql::Uniti): each row comes from the
// reader whose current key is the lowest, and only that reader moves on.

#include "FonteLettore.h"

namespace {

class FonteUnita : public LettoreSql::Fonte
{
public:
    FonteUnita(std::vector<LettoreSql> lettori, std::vector<int> chiavi)
        : m_lettori(std::move(lettori)), m_chiavi(std::move(chiavi)), m_valori(m_lettori.size()),
          m_righe(m_lettori.size(), false)
    {
    }

    bool successiva() override
    {
        if (m_finito)
            return false;
        // At the start every reader takes its first row, then only the
        // one whose row was given.
        for (std::size_t i = 0; i < m_lettori.size(); ++i)
            if ((m_corrente < 0 || std::size_t(m_corrente) == i) && !avanza(i))
                return fine();
        m_corrente = -1;
        for (std::size_t i = 0; i < m_lettori.size(); ++i)
            if (m_righe[i] && (m_corrente < 0 || m_valori[i] < m_valori[std::size_t(m_corrente)]))
                m_corrente = int(i);
        return m_corrente >= 0 || fine();
    }
    QSqlError errore() const override { return m_errore; }
    int colonne() const override { return m_lettori.front().Colonne(); }
    QString nome(int i) const override { return m_lettori.front().NomeColonna(i); }
    QString tabella(int i) const override { return m_lettori.front().TabellaColonna(i); }
    QSqlRecord record() const override { return m_lettori.front().Record(); }
    QVariant valore(int i) const override { return m_corrente < 0 ? QVariant() : corrente().Valore(i); }
    void copia(CelleLette &celle) const override
    {
        if (m_corrente >= 0)
            AccessoFonte::di(corrente()).copia(celle);
    }
    const void *istruzione() const override { return this; }

private:
    const LettoreSql &corrente() const { return m_lettori[std::size_t(m_corrente)]; }
    // Moves reader `i` on and keeps its row's key; false when its row could
    // not be read.
    bool avanza(std::size_t i)
    {
        LettoreSql &l = m_lettori[i];
        m_righe[i] = l.Successiva();
        if (!m_righe[i]) {
            m_errore = l.Errore();
            return m_errore.type() == QSqlError::NoError;
        }
        std::vector<qlonglong> &chiave = m_valori[i];
        chiave.clear();
        for (const int c : m_chiavi)
            chiave.push_back(l.Valore(c).toLongLong());
        return true;
    }
    bool fine()
    {
        m_finito = true;
        m_corrente = -1;
        return false;
    }

    std::vector<LettoreSql> m_lettori;
    std::vector<int> m_chiavi;
    std::vector<std::vector<qlonglong>> m_valori; // each reader's key
    std::vector<bool> m_righe;                    // each reader is on a row
    int m_corrente = -1;
    bool m_finito = false;
    QSqlError m_errore;
};

} // namespace

LettoreSql LettoreSql::Uniti(std::vector<LettoreSql> lettori, std::vector<int> chiavi)
{
    return LettoreSql(std::make_unique<FonteUnita>(std::move(lettori), std::move(chiavi)));
}
