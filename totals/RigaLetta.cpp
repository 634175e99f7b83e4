#include "RigaLetta.h"

#include "ErroreVb.h"
#include "GestoreRecordset.h"

#include "LettoreSql.h"

void ColonneLette::valori(const LettoreSql &lettore, std::span<QVariant> riga) const
{
    lettore.Valori(riga, selezionate);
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

RigaLetta::RigaLetta(std::shared_ptr<const ColonneLette> colonne, const LettoreSql &lettore)
    : m_colonne(std::move(colonne))
{
    auto celle = std::make_shared<CelleRighe>(std::size_t(m_colonne->colonne.size()));
    m_colonne->valori(lettore, *celle);
    m_celle = std::move(celle);
}

const QVariant &RigaLetta::campo(int i) const
{
    const ColonnaLetta &c = m_colonne->colonne.at(i);
    if (!c.presente)
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Elemento non trovato in questo insieme: ") + c.nome);
    return cella(i);
}

QString RigaLetta::testo(int i) const
{
    return GestoreRecordset::TestoDaValore(campo(i));
}

long long RigaLetta::intero(int i) const
{
    return GestoreRecordset::InteroDaValore(campo(i));
}

QDate RigaLetta::data(int i) const
{
    return GestoreRecordset::DataDaValore(campo(i));
}
