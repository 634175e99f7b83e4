#pragma once
// The texts of the cells of a list's chosen columns, each on one line as a
// page prints it (SuUnaRiga), read once for a print: each distinct text
// kept once, with how often the list holds it, and each cell as the number
// of its text. Measuring the columns and drawing the pages then neither
// make a cell's text again (a number or a date is formatted anew each time
// the list is asked) nor look it up.
//
// It holds four bytes a cell and each distinct text once: less than the
// list itself holds for the same rows.

#include "FonteRighe.h"

#include <QHash>
#include <QList>
#include <QString>

class TestiCelle
{
public:
    // Reads the columns `colonne` of every row of `fonte`.
    void Leggi(const FonteRighe &fonte, const QList<int> &colonne);

    int Righe() const { return m_righe; }
    // The text of cell (`riga`, `i`), `i` counting the chosen columns: its
    // number, or -1 for an empty cell.
    qint32 Indice(int riga, qsizetype i) const { return m_celle[qsizetype(riga) * m_colonne + i]; }
    qsizetype NumTesti() const { return m_testi.size(); }
    const QString &Testo(qint32 indice) const { return m_testi[indice]; }
    // How many cells hold the text.
    int Volte(qint32 indice) const { return m_volte[indice]; }
    // The number of `testo` if a cell holds it, else -1.
    qint32 Trova(const QString &testo) const { return m_indici.value(testo, -1); }

private:
    QList<QString> m_testi;
    QList<int> m_volte;
    QHash<QString, qint32> m_indici;
    QList<qint32> m_celle; // by rows
    qsizetype m_colonne = 0;
    int m_righe = 0;
};
