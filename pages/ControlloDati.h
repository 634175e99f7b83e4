#pragma once
// The Data control behind a grid (DatDett, DatRiga): the rows of a result
// as a table model, and the record the grid stands on. Each column keeps the
// name the result gives it under Qt::UserRole of its header, whatever
// caption the window then gives it. Setting AbsolutePosition moves to that
// record, as the operator's choice of a row does: Riposizionato tells the
// component that shows the record.

#include <QStandardItemModel>
#include <QString>

class GestoreRecordset;

class ControlloDati : public QStandardItemModel
{
    Q_OBJECT
public:
    using QStandardItemModel::QStandardItemModel;

    // The rows of the open result `h`, from its first, with its columns.
    void Carica(GestoreRecordset &rs, const QString &h);

    // A column's name in the result, and the column of a name (ignoring
    // case; -1 when missing).
    QString NomeColonna(int colonna) const;
    int Colonna(const QString &nome) const;

    int RecordCount() const { return rowCount(); }
    // The record stood on, from 0; -1 when none.
    int AbsolutePosition() const { return m_posizione; }
    // Error 3001 outside the records.
    void setAbsolutePosition(int posizione);
    // The same without telling anybody: the component records where it is.
    void Segna(int posizione) { m_posizione = posizione; }

signals:
    void Riposizionato(int posizione);

private:
    int m_posizione = -1;
};
