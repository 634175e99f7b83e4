#include "RigaLetta.h"

#include "ErroreVb.h"
#include "GestoreRecordset.h"

#include "LettoreSql.h"

QList<QVariant> ColonneLette::valori(const LettoreSql &lettore) const
{
    QList<QVariant> v(colonne.size());
    valori(lettore, std::span<QVariant>(v.data(), std::size_t(v.size())));
    return v;
}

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

RigaLetta::RigaLetta(std::shared_ptr<const ColonneLette> colonne, const QList<QVariant> &valori)
    : m_colonne(std::move(colonne)), m_celle(std::make_shared<const CelleRighe>(valori.cbegin(), valori.cend()))
{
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
