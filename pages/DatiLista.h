#pragma once
// The data control of a list (the window's datRiga): the database, the
// query it reads (record source and bound values) and the recordset read
// from it, held whole in memory and offered read-only to the grid as a
// table model. The grid shows dates in the date format, amounts with two
// decimals and the thousands grouped, in the Italian notation.

#include "QueryLista.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class GestoreDb;

// The DAO type codes of a field that the list components tell apart.
enum TipoDao { DaoBooleano = 1, DaoLungo = 4, DaoValuta = 5, DaoData = 8, DaoTesto = 10 };

// One field of the recordset, as a list component asks about it.
struct CampoDati
{
    QString nome;            // the name the query gives it
    QString tabellaOrigine;  // the table of a plain column; "" when computed
    QString campoOrigine;    // its column in that table
    int tipo = DaoTesto;     // DAO type code: 1 Boolean, 3 Integer, 4 Long, 5 Currency, 8 Date, 10 Text
    long dimensione = 0;     // length of a text, size in bytes of the other types
};

class DatiLista : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The database and connection the query runs on.
    void ImpostaDatabase(GestoreDb *db, const QString &connessione);

    // The query (the record source); Refresh reads it. A failure leaves the
    // recordset empty and throws ErroreVb.
    QueryLista RecordSource;
    void Refresh();
    // Empties the recordset and forgets the query.
    void Svuota();

    // The date format of the grid, as the suite writes it ("dd/mm/yyyy").
    void ImpostaFormatoData(const QString &formato);

    // The recordset.
    int RecordCount() const { return int(m_righe.size()); }
    int NumeroCampi() const { return int(m_campi.size()); }
    const CampoDati &Campo(int indice) const { return m_campi.at(indice); }
    // The field of that name (ignoring case); -1 when none.
    int IndiceCampo(const QString &nome) const;
    // A value as read: dates as QDate (a value of a date column that is no
    // date stays as read, its text), Null as an invalid QVariant.
    QVariant Valore(int riga, int campo) const { return m_righe.at(riga).at(campo); }
    // A value as the grid shows it.
    QString Testo(int riga, int campo) const;
    // The rows as read (shared, not copied: a copy stays as it is when the
    // list is read again) and the date format they are shown in.
    const QVector<QVector<QVariant>> &Righe() const { return m_righe; }
    const QString &FormatoData() const { return m_formatoData; }
    // A value of a field of DAO type `tipo` as the grid shows it, a date in
    // `formatoData` (as Qt writes it).
    static QString TestoValore(const QVariant &valore, int tipo, const QString &formatoData);

    // QAbstractTableModel: read-only; the captions are set with
    // setHeaderData (horizontal, display role).
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;
    bool setHeaderData(int sezione, Qt::Orientation orientamento, const QVariant &valore,
                       int ruolo = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;

private:
    GestoreDb *m_db = nullptr;
    QString m_conn;
    QString m_formatoData = QStringLiteral("dd/MM/yyyy");
    QList<CampoDati> m_campi;
    QVector<QVector<QVariant>> m_righe;
    QStringList m_titoli;
};
