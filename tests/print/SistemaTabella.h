#pragma once
// The printers of a test as a table: the [windows] "device" text, the
// [PrinterPorts] values, the printer collection and the printers' trays
// and papers; every write of the device text is kept.

#include "SistemaStampanti.h"
#include "Testo.h"

#include <QHash>
#include <QPair>

class SistemaTabella : public SistemaStampanti
{
public:
    QString device;
    QList<QPair<QString, QString>> porte;
    QList<Stampante> stampanti;
    QStringList scritture;
    // By printer name in lower case.
    QHash<QString, QList<Voce>> cassetti;
    QHash<QString, QList<Voce>> carte;

    QString Device() const override { return device; }
    void ScriviDevice(const QString &valore) override
    {
        device = valore;
        scritture.append(valore);
    }
    QStringList ChiaviPorte() const override
    {
        QStringList chiavi;
        for (const auto &p : porte)
            chiavi.append(p.first);
        return chiavi;
    }
    QString ValorePorte(const QString &nome) const override
    {
        for (const auto &p : porte)
            if (UgualeTesto(p.first, nome))
                return p.second;
        return {};
    }
    QList<Stampante> Stampanti() const override { return stampanti; }
    QList<Voce> Cassetti(const QString &nome) const override { return cassetti.value(nome.toLower()); }
    QList<Voce> Carte(const QString &nome) const override { return carte.value(nome.toLower()); }
};
