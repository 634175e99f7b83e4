#include "TestiCelle.h"

void TestiCelle::Leggi(const FonteRighe &fonte, const QList<int> &colonne)
{
    m_testi.clear();
    m_volte.clear();
    m_indici.clear();
    m_colonne = colonne.size();
    m_righe = fonte.NumRighe();
    m_celle.resize(qsizetype(m_righe) * m_colonne);
    // A column's codes, flags and dates come again row after row: a text
    // equal to the one above it is not looked up again.
    QList<QString> precedenti(m_colonne);
    QList<qint32> indiciPrecedenti(m_colonne, -1);
    qint32 *cella = m_celle.data();
    for (int r = 0; r < m_righe; ++r) {
        for (qsizetype i = 0; i < m_colonne; ++i, ++cella) {
            QString testo = SuUnaRiga(fonte.Testo(r, colonne[i]));
            if (testo != precedenti[i]) {
                qint32 indice = -1;
                if (!testo.isEmpty()) {
                    const auto trovato = m_indici.constFind(testo);
                    indice = trovato != m_indici.cend() ? *trovato : qint32(m_testi.size());
                    if (indice == m_testi.size()) {
                        m_indici.insert(testo, indice);
                        m_testi.append(testo);
                        m_volte.append(0);
                    }
                }
                indiciPrecedenti[i] = indice;
                precedenti[i] = std::move(testo);
            }
            *cella = indiciPrecedenti[i];
            if (*cella >= 0)
                ++m_volte[*cella];
        }
    }
}
