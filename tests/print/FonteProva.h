#pragma once
// A list for the print tests: documents with year, number, customer, date,
// total and a hidden column, as the document list shows them.

#include "FonteRighe.h"
#include "UtilGen.h"

#include <QDate>
#include <QList>
#include <QString>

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
