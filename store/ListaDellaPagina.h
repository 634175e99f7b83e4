#pragma once
// The document list as the search list of the header window's record page:
// loaded with the page (given the header window's key), loaded again once
// it has been unloaded, linked to the page both ways, and opened by the
// page's search with an incomplete key on the values the page's fields
// hold. A row chosen in the list is shown by the page, which says so when
// the document stored under its number is no longer the one listed; "Torna"
// goes back to the header window. The list goes with the header window.

#include "FormLista.h"

#include <QPointer>
#include <QString>

class ComPag;
class frmTsGesTestLis;

class ListaDellaPagina : public PaginaCollegata
{
    Q_OBJECT
public:
    // Gives the page its list (ComPag::ApriLista) and answers the list
    // window, loaded, for the page's ImpostaForm.
    static QWidget *Collega(ComPag &pagina, QWidget *finestra, const QString &keySec);

    // The list window, loaded when missing.
    frmTsGesTestLis &Lista();

    // PaginaCollegata.
    QStringList ColonneChiave() const override;
    void MostraRecord(const QVariantList &chiave) override;
    void setOgFormLista(QWidget *lista) override;
    QWidget *FinestraPagina() const override { return m_finestra.data(); }

private:
    ListaDellaPagina(ComPag &pagina, QWidget *finestra, const QString &keySec);
    // False when the row shown by the page is not the document of the
    // list's current row: its customer or document differ (replaced under
    // its number, or changed, since the list was read).
    bool DocumentoDellaLista() const;

    ComPag &m_pagina;
    QPointer<QWidget> m_finestra;
    QString m_keySec;
    QPointer<frmTsGesTestLis> m_lista;
};
