#pragma once
// The two parties a list talks to besides its own controls:
//
// FormLista: the list window, whose members the list filter (LisPag) and
// the list grid (Comlin) call back: the check of the filter, the conditions
// of the fields it builds itself, the list query, the columns, the print
// flag and the bookmark.
//
// PaginaCollegata: the record page of the window the list searches for
// (the header window), into which the list hands the chosen record.

#include "QueryLista.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

class CampoLista;
class ErroreVb;
class QWidget;

// What a custom ("pers") filter field hands the window and gets back.
struct ParametriPers
{
    QString prefisso;    // the text the filter wants before the condition
    QString valore;      // the field's value
    QVariantList valori; // out: the values of the condition's "?" placeholders
};

class FormLista
{
public:
    virtual ~FormLista() = default;

    // The window itself: its controls (the search strip) and its place.
    virtual QWidget *Finestra() = 0;

    // The list filter's calls.
    // False refuses the search (a field in error, a range from > to).
    virtual bool VerSelez() = 0;
    // The condition of a custom field for tipoPers 1: the prefix followed by
    // the condition, its values added to param.valori; nothing for a field
    // the window does not know.
    virtual std::optional<QString> PersListaVarie(int tipoPers, const CampoLista &campo, ParametriPers &param) = 0;
    // The list SELECT for a WHERE condition (without the word "where").
    virtual QueryLista PrepSql(const CondizioneSql &where) = 0;
    // Opens the list on the query and shows the position.
    virtual void SettaRecordset(const QueryLista &query) = 0;
    // Around the hand-over of a chosen record: ListaKey first; PersListaKey
    // may refuse it (false) or give a key of its own (a non-empty list in
    // rit); CompilaKey after the record page has it.
    virtual void ListaKey() = 0;
    virtual bool PersListaKey(QVariant &rit) = 0;
    virtual void CompilaKey() = 0;
    virtual void ChiudiFrm() = 0;
    virtual void MenuFrm() = 0;

    // The list grid's calls.
    // Captions and widths of the columns, once the list is open.
    virtual void PersColonne() = 0;
    // Reads the list again, then PersColonne.
    virtual void DatRefresh() = 0;
    // A property of the field behind grid column `colonna`: "type" (DAO
    // type code), "name", "sourcefield", "sourcetable", "dataupdatable",
    // "size", "fieldsize"; an invalid QVariant for anything else.
    virtual QVariant ovField(int colonna, const QString &proprieta) = 0;
    // The data field (the query's column name) of grid column `colonna`.
    virtual QString ColToSourceField(int colonna) = 0;
    // The fields whose values tell the list's records apart (the key of the
    // table it lists): the bookmark and the current row find their record
    // again by them, whatever else changed. Empty: by the whole row.
    virtual QStringList CampiChiave() = 0;
    virtual QString ovfrmBookmark() const = 0;
    virtual void setOvfrmBookmark(const QString &segno) = 0;
    // The program-wide print flag: 1 while a print runs.
    virtual int oiStaAtt() const = 0;
    virtual void setOiStaAtt(int valore) = 0;
    // A failure of the list's own query, shown to the operator.
    virtual void MostraErrore(const ErroreVb &errore) = 0;
};

class PaginaCollegata : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The page's key columns, in order ("Anno", "NumRif").
    virtual QStringList ColonneChiave() const = 0;
    // Shows the record of that key (values in the order of ColonneChiave).
    virtual void MostraRecord(const QVariantList &chiave) = 0;
    // The list window the page searches with; null once it has unloaded.
    virtual void setOgFormLista(QWidget *lista) = 0;
    // The window holding the page, which the list goes back to.
    virtual QWidget *FinestraPagina() const = 0;
};
