#include "RigaLetta.h"

#include "ErroreVb.h"
#include "GestoreRecordset.h"

#include "LettoreSql.h"

QList<QVariant> ColonneLette::valori(const LettoreSql &lettore) const
{
    QList<QVariant> v(colonne.size());
    lettore.Valori(v, selezionate);
    return v;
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

const QVariant &RigaLetta::campo(int i) const
{
    const ColonnaLetta &c = m_colonne->colonne.at(i);
    if (!c.presente)
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Elemento non trovato in questo insieme: ") + c.nome);
    return m_valori.at(i);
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
