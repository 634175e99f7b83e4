#pragma once
// Lists for the print tests: documents with year, number, customer, date,
// total and a hidden column, as the document list shows them; a list given
// cell by cell.

#include "FonteRighe.h"
#include "UtilGen.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class FonteProva : public FonteRighe
{
public:
    explicit FonteProva(int righe) : m_righe(righe) {}

    int NumColonne() const override { return 6; }
    ColonnaStampa Colonna(int c) const override
    {
        switch (c) {
        case 0: return {QStringLiteral("Anno"), 4, ColonnaStampa::Numero, true};
        case 1: return {QStringLiteral("Num. Rif."), 6, ColonnaStampa::Numero, true};
        case 2: return {QStringLiteral("Cliente"), 24, ColonnaStampa::Testo, true};
        case 3: return {QStringLiteral("Data doc."), 10, ColonnaStampa::Data, true};
        case 4: return {QStringLiteral("Totale"), 12, ColonnaStampa::Numero, true};
        default: return {QStringLiteral("Nascosta"), 8, ColonnaStampa::Testo, false};
        }
    }
    int NumRighe() const override { return m_righe; }
    QString Testo(int r, int c) const override
    {
        switch (c) {
        case 0: return QStringLiteral("2024");
        case 1: return QString::number(r + 1);
        case 2: return Cliente(r);
        case 3: return Data(r).toString(QStringLiteral("dd/MM/yyyy"));
        case 4: return Totale(r);
        default: return QStringLiteral("NASC%1").arg(r + 1);
        }
    }
    QVariant Valore(int r, int c) const override
    {
        switch (c) {
        case 0: return 2024;
        case 1: return r + 1;
        case 3: return Data(r);
        case 4: return (r + 1) * 1000 + 0.5;
        default: return Testo(r, c);
        }
    }

    static QString Cliente(int r)
    {
        // One name with the qualifier and the separator inside it.
        return r == 1 ? QStringLiteral("Bianchi \"Gigi\"; Luigi") : QStringLiteral("Cliente %1").arg(r + 1);
    }
    static QDate Data(int r) { return QDate(2024, 1, 1).addDays(r % 365); }
    // 1.000,50 for the first row: the display format of an amount.
    static QString Totale(int r) { return UtilGen().FormattaNumero(Decimale::daDouble((r + 1) * 1000 + 0.5), 2); }

private:
    int m_righe;
};

// A list given cell by cell, as the list shows it: the value behind a date
// is its date, any other value its text.
class FonteTabella : public FonteRighe
{
public:
    FonteTabella(QList<ColonnaStampa> colonne, QList<QStringList> righe)
        : m_colonne(std::move(colonne)), m_righe(std::move(righe))
    {
    }

    int NumColonne() const override { return int(m_colonne.size()); }
    ColonnaStampa Colonna(int c) const override { return m_colonne.at(c); }
    int NumRighe() const override { return int(m_righe.size()); }
    QString Testo(int r, int c) const override { return m_righe.at(r).at(c); }
    QVariant Valore(int r, int c) const override
    {
        if (m_colonne.at(c).tipo == ColonnaStampa::Data)
            return QDate::fromString(Testo(r, c), QStringLiteral("dd/MM/yyyy"));
        return Testo(r, c);
    }

private:
    QList<ColonnaStampa> m_colonne;
    QList<QStringList> m_righe;
};
