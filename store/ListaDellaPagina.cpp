#include "ListaDellaPagina.h"

#include "ComPag.h"
#include "Importo.h"
#include "frmTsGesTestLis.h"

#include <QDate>

namespace {

// A condition's value as the list's field is typed.
QString TestoFiltro(const QVariant &valore)
{
    if (valore.metaType().id() == QMetaType::QDate)
        return valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valore.metaType() == QMetaType::fromType<Decimale>())
        return valore.value<Decimale>().testo();
    return valore.toString();
}

} // namespace

ListaDellaPagina::ListaDellaPagina(ComPag &pagina, QWidget *finestra, const QString &keySec)
    : PaginaCollegata(&pagina), m_pagina(pagina), m_finestra(finestra), m_keySec(keySec)
{
}

QWidget *ListaDellaPagina::Collega(ComPag &pagina, QWidget *finestra, const QString &keySec)
{
    auto *collegamento = new ListaDellaPagina(pagina, finestra, keySec);
    pagina.ApriLista = [collegamento](ComPag &, const QList<CondizionePagina> &condizioni) {
        QList<QPair<QString, QString>> valori;
        for (const CondizionePagina &c : condizioni)
            valori.append({c.colonna, TestoFiltro(c.valore)});
        collegamento->Lista().CercaDaPagina(valori);
    };
    return &collegamento->Lista();
}

frmTsGesTestLis &ListaDellaPagina::Lista()
{
    if (!m_lista) {
        // A window of its own that goes with the header window.
        m_lista = new frmTsGesTestLis(m_finestra);
        m_lista->setOsKeySec(m_keySec);
        m_lista->Form_Load();
        m_lista->impOggBase(this);
        m_pagina.ogFormLista = m_lista.data();
    }
    return *m_lista;
}

QStringList ListaDellaPagina::ColonneChiave() const
{
    QStringList colonne;
    for (const CampoPagina *c : m_pagina.Campi())
        if (c->chiave)
            colonne += c->colonne;
    return colonne;
}

void ListaDellaPagina::MostraRecord(const QVariantList &chiave)
{
    m_pagina.MostraChiave(chiave);
}

void ListaDellaPagina::setOgFormLista(QWidget *lista)
{
    m_pagina.ogFormLista = lista;
}
