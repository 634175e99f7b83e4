/*
 * Builds the column maps of the calculator's statements and reads typed values out of a shared
 * cell store. ElencoColonne collects the select list and each column's position; colonne() freezes
 * them into a ColonneLette whose celle vector maps a position to a cell offset; RigaLetta adds the
 * row's start to that offset and converts a cell only when asked, preferring a number or a text
 * already made to a fresh conversion.
 */
#include "RigaLetta.h"

#include "ErroreVb.h"
#include "GestoreRecordset.h"

#include "LettoreSql.h"

void ColonneLette::copia(const LettoreSql &lettore, CelleLette &celle, std::vector<TestiColonna> &testi) const
{
    // The statement selects these columns and no other.
    const std::size_t inizio = celle.numero();
    lettore.CopiaRiga(celle);
    testi.resize(std::size_t(selezionate.size()));
    for (std::size_t i = 0; i < testi.size(); ++i)
        celle.faiTesto(inizio + i, testi[i]);
    // One absent cell for each unselected column keeps every row the same width, matching the
    // offsets colonne() gives after the selected ones.
    for (qsizetype i = selezionate.size(); i < colonne.size(); ++i)
        celle.aggiungiAssente();
}

void ElencoColonne::espressione(const QString &sql, const QString &nome)
{
    m_sql << sql;
    m_colonne.selezionate << int(m_colonne.colonne.size());
    m_colonne.colonne.append({nome.isEmpty() ? sql : nome, true});
}

void ElencoColonne::colonna(const QString &tabella, const QString &colonna, bool presente)
{
    const QString nome = tabella + u'.' + colonna;
    if (presente)
        espressione(nome);
    else
        nonSelezionata(nome, false);
}

void ElencoColonne::nonSelezionata(const QString &nome, bool presente)
{
    m_colonne.colonne.append({nome, presente});
}

std::shared_ptr<const ColonneLette> ElencoColonne::colonne() const
{
    auto c = std::make_shared<ColonneLette>(m_colonne);
    c->celle.assign(std::size_t(c->colonne.size()), 0);
    std::size_t altre = std::size_t(c->selezionate.size());
    // Example: columns A selected, B not, C selected give selezionate [0, 2] and celle [0, 2, 1]:
    // A and C take the first two cells, as the reader delivers them, and B the cell after.
    for (qsizetype i = 0, s = 0; i < c->colonne.size(); ++i) {
        if (s < c->selezionate.size() && c->selezionate.at(s) == i)
            c->celle[std::size_t(i)] = std::size_t(s++);
        else
            c->celle[std::size_t(i)] = altre++;
    }
    return c;
}

RigaLetta::RigaLetta(std::shared_ptr<const ColonneLette> colonne, const LettoreSql &lettore)
    : m_colonne(std::move(colonne))
{
    auto celle = std::make_shared<CelleRighe>();
    std::vector<TestiColonna> testi;
    m_colonne->copia(lettore, *celle, testi);
    m_celle = std::move(celle);
}

std::size_t RigaLetta::indice(int i) const
{
    const ColonnaLetta &c = m_colonne->colonne.at(i);
    // Columns the table lacks fail here; cella() reaches them through posizione without this
    // check.
    if (!c.presente)
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Elemento non trovato in questo insieme: ") + c.nome);
    return posizione(i);
}

QString RigaLetta::testo(int i) const
{
    // Null of any kind reads as a null text.
    const std::size_t k = indice(i);
    if (const QString *t = m_celle->testoFatto(k))
        return *t;
    if (m_celle->nullo(k))
        return {};
    return GestoreRecordset::TestoDaValore(m_celle->valore(k));
}

long long RigaLetta::intero(int i) const
{
    const std::size_t k = indice(i);
    // A whole number stored in place is returned without conversion; a text already made is parsed
    // before Null is checked.
    if (const auto n = m_celle->intero(k))
        return *n;
    if (const QString *t = m_celle->testoFatto(k))
        return GestoreRecordset::InteroDaValore(*t);
    if (m_celle->nullo(k))
        return 0;
    return GestoreRecordset::InteroDaValore(m_celle->valore(k));
}

Decimale RigaLetta::decimale(int i) const
{
    // As Decimale::daVariant takes a whole number, a real and Null.
    const std::size_t k = indice(i);
    if (const auto n = m_celle->intero(k))
        return Decimale(*n);
    if (const auto d = m_celle->reale(k))
        return Decimale::daDouble(*d);
    if (const QString *t = m_celle->testoFatto(k))
        return Decimale::daVariant(*t);
    if (m_celle->nullo(k))
        return {};
    return Decimale::daVariant(m_celle->valore(k));
}

QDate RigaLetta::data(int i) const
{
    const std::size_t k = indice(i);
    if (const QString *t = m_celle->testoFatto(k))
        return GestoreRecordset::DataDaValore(*t);
    if (m_celle->nullo(k))
        return {};
    return GestoreRecordset::DataDaValore(m_celle->valore(k));
}
