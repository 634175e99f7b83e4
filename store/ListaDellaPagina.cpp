#include "ListaDellaPagina.h"

#include "ComPag.h"
#include "Comlin.h"
#include "DatiLista.h"
#include "GestoreRecordset.h"
#include "Importo.h"
#include "MsgCom.h"
#include "frmTsGesTestLis.h"

#include <QDate>
#include <QDateTime>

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

// A value of the list and the page's of the same column, both read from
// the store: a date by its day (one side may hold its time).
bool StessoValore(const QVariant &elencato, const QVariant &letto)
{
    if (elencato.isNull() || letto.isNull())
        return elencato.isNull() == letto.isNull();
    const auto data = [](const QVariant &v) {
        return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    };
    const bool elencatoData = elencato.metaType().id() == QMetaType::QDate || elencato.metaType().id() == QMetaType::QDateTime;
    const bool lettoData = letto.metaType().id() == QMetaType::QDate || letto.metaType().id() == QMetaType::QDateTime;
    if (elencatoData || lettoData)
        return data(elencato) == data(letto);
    return elencato.toString() == letto.toString();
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
    if (!m_pagina.MostraChiave(chiave) || DocumentoDellaLista())
        return;
    // The page shows what is stored under the number now; the operator
    // chose another document and is told why it is not the one shown.
    msgComUsuale(QStringLiteral("Il documento %1/%2 non è più quello della lista: un altro utente lo ha modificato o "
                                "ha dato il suo numero a un altro documento. Controllare il documento mostrato e "
                                "rileggere la lista")
                     .arg(chiave.value(0).toString(), chiave.value(1).toString()));
}

bool ListaDellaPagina::DocumentoDellaLista() const
{
    if (!m_lista)
        return true;
    const DatiLista *dati = m_lista->ogComlin->ogRecordset();
    const int riga = m_lista->ogComlin->RigaCorrente();
    if (!dati || riga < 0 || riga >= dati->RecordCount())
        return true;
    for (const QString &colonna : std::as_const(m_pagina.ColonneIdentita)) {
        const int campo = dati->IndiceCampo(colonna);
        if (campo >= 0
            && !StessoValore(dati->Valore(riga, campo), m_pagina.ogRecordset()->LeggiCampo(m_pagina.osHandle(), colonna)))
            return false;
    }
    return true;
}

void ListaDellaPagina::setOgFormLista(QWidget *lista)
{
    m_pagina.ogFormLista = lista;
}
