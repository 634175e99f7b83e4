#pragma once
// The list filter: the filter fields of a list window, the WHERE condition
// built from them for the grid, the toolbar commands that search, reset,
// choose and leave, and the link to the record page the list selects into.
//
// A field is a column, the control holding its value, an operator (">=",
// "<=", "=" or "pers" for a condition the window builds in PersListaVarie)
// and, for ">=" and "<=", the column's DAO type (3 Integer, 4 Long,
// 8 Date; 0 text). The upper bound of a range carries the suffix "A": its
// key is the column and the suffix ("AnnoA"). An empty field filters
// nothing. Values never enter the statement's text: numbers (digits only,
// no point or comma) and dates are checked (ErroriFiltro) and bound, texts
// compare ignoring case and are bound too. A date's upper bound takes its
// whole day, so that a date stored with a time is within it.
//
// Commands (EseguiPulsante): "Ricerca" checks the filter (the window's
// VerSelez), builds the condition and has the window open the list on it;
// "AzzSel" puts every field back to its default (ovDefault, else empty);
// "Seleziona" hands the current row's key to the linked record page and
// goes back to it; "Torna" goes back to it; "Chiudi" and "Menu" are the
// window's ChiudiFrm and MenuFrm. Other keys are the grid's.

#include "ComponentiForm.h"
#include "FormLista.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class Comlin;
class QWidget;

class CampoLista
{
public:
    QString osCampo;             // the column, or the composite "|-|A|B|C"
    QPointer<QWidget> controllo;
    QString operatore;
    int tipo = 0;
    QString suffisso;
    QString predefinito;

    QString chiave() const { return osCampo + suffisso; }
    bool pers() const;
    // The control's text without blanks around it.
    QString Valore() const;
    // As typed: what a "pers" field hands the window (the edit form of an
    // account begins with a blank).
    QString Testo() const;
};

class LisPag : public ComponenteForm
{
    Q_OBJECT
public:
    enum TipoCampo { Intero = 3, Lungo = 4, Data = 8 };

    explicit LisPag(QObject *parent = nullptr);

    // Set-up, in the order the window gives it.
    FormLista *ogForm = nullptr;
    QPointer<PaginaCollegata> ogPagCollegata;
    // The grid, on which the print windows are set.
    QPointer<Comlin> ogStampaLista;
    long olColErrore = 255;
    long olColSfondo = 0;
    // Error 5 for an unknown operator or type, or a column that is no
    // plain name (a composite is only for "pers").
    void AggiungiCampo(const QString &colonna, QWidget *controllo, const QString &operatore, int tipo = 0,
                       const QString &suffisso = {});
    // The field of that key (column and suffix, ignoring case) starts with
    // the value and gets it back on "AzzSel"; error 9 for an unknown key.
    void ovDefault(const QString &chiave, const QString &valore);
    // Once the fields, the toolbar and the grid are in place; error 91 when
    // one is missing. Disables "VaiA" until a bookmark is set.
    void Avvia();
    // The toolbar's images.
    void ImpostaToolbar();

    // Run time.
    void EseguiPulsante(const QString &chiave);
    // True when a number or date field holds no valid value: such a field
    // is painted in the error colour, a valid one loses that colour.
    bool ErroriFiltro();
    // The condition of the filled fields (ErroriFiltro first: a field that
    // is not valid is error 13).
    CondizioneSql Where();
    // The key of the current row: the values of the record page's key
    // columns; empty without a page or a current row. Error 3265 when the
    // list lacks a key column.
    QVariantList ChiaveLista();
    // Moves the grid to the next (previous) row and answers its key; empty
    // at the end (start) of the list, where the row stays.
    QVariantList ListaAvanti();
    QVariantList ListaIndietro();
    // A search handed over by the record page: every field is emptied, then
    // each field declared on one of the columns (ignoring case) takes its
    // value, both bounds of a range alike; a composite field ("|-|A|B|C")
    // takes its columns' values joined by its separator when all are given.
    // Other "pers" fields name conditions of the window, not columns: they
    // stay empty. Columns the filter lacks are passed over.
    void Filtra(const QList<QPair<QString, QString>> &valori);
    // The bottom edge, in twips of the window, of what the window shows
    // above the grid: where the grid starts.
    QVariant ovDimensione() const;

    const QList<CampoLista> &Campi() const { return m_campi; }

private:
    FormLista &Form() const;
    void Ricerca();
    void Azzera();
    void Seleziona();
    void Torna();
    QVariantList Muovi(int passo);
    // The value a number or date field stands for; nothing when invalid.
    std::optional<QVariant> ValoreTipizzato(const CampoLista &campo) const;

    QList<CampoLista> m_campi;
};
