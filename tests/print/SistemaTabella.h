#pragma once
// The printers of a test as a table: the [windows] "device" text, the
// [PrinterPorts] values and the printer collection; every write of the
// device text is kept.

#include "SistemaStampanti.h"
#include "Testo.h"

#include <QPair>

class SistemaTabella : public SistemaStampanti
{
public:
    QString device;
    QList<QPair<QString, QString>> porte;
    QList<Stampante> stampanti;
    QStringList scritture;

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
};
