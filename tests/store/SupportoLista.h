#pragma once
// What the list window's tests share: the firm with the documents of
// lista.sql (on the demo firm's tables), the list window loaded and shown,
// its filters set as the operator sets them, the keys of the rows it lists,
// and a record page that records what the list hands it.

#include "FormLista.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class frmTsGesTestLis;
class QLineEdit;

namespace SupportoLista {

// Makes the firm on the database `nomeDb` (an empty SQLite file or a fresh
// server schema) and opens it as the firm's connection (gsConnDb and
// goDbDitta), with the help component reading it.
void PreparaDitta(const QString &nomeDb);
// Opens the firm made so, as PreparaDitta leaves it open.
void ApriDitta(const QString &nomeDb);
// The documents of lista.sql again, after a test changed them.
void RipristinaDocumenti();

// A list window, loaded and shown; it deletes itself when closed.
QPointer<frmTsGesTestLis> ApriLista();
// What a print test leaves: the print window shown and closed, the list
// closed, and both deleted.
void ChiudiStampaELista(frmTsGesTestLis *lista);

QLineEdit *txt(QWidget *finestra, int indice);
// The filters by control name: "txt_N" a text, "Check_N" "S"/"N"/"" (a
// ticked, cleared or grey box), "cob_110" an expense-type code.
void ImpostaFiltri(frmTsGesTestLis &lista, const QVariantMap &filtri);
// "Anno/NumRif" of each row of the list, in its order.
QStringList Chiavi(frmTsGesTestLis &lista);

} // namespace SupportoLista

// The header window's record page, as far as the list sees it.
class PaginaProva : public PaginaCollegata
{
    Q_OBJECT
public:
    QWidget finestra;
    QList<QVariantList> mostrati;
    QList<QWidget *> listeImpostate;

    QStringList ColonneChiave() const override { return {QStringLiteral("Anno"), QStringLiteral("NumRif")}; }
    void MostraRecord(const QVariantList &chiave) override { mostrati << chiave; }
    void setOgFormLista(QWidget *lista) override { listeImpostate << lista; }
    QWidget *FinestraPagina() const override { return const_cast<QWidget *>(&finestra); }
};
