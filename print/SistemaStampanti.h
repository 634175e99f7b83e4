#pragma once
// The printers as the printer routines find them: the two texts of the
// Windows profile they parse ([windows] "device" and the [PrinterPorts]
// values), the platform's printer collection and what a printer's driver
// says of its trays and papers. The program's routines keep the suite's
// parsing of those texts; this interface gives them the texts. The real
// one reads CUPS; tests put a table in its place.

#include "Stampante.h"

#include <QList>
#include <QString>
#include <QStringList>

class SistemaStampanti
{
public:
    virtual ~SistemaStampanti() = default;

    // [windows] "device": name, driver and port of the default printer
    // separated by commas; a text without a comma means none.
    virtual QString Device() const = 0;
    // Writes [windows] "Device". It names the default printer of this
    // program only: the machine's and the user's default stay as they are.
    virtual void ScriviDevice(const QString &valore) = 0;
    // The keys of [PrinterPorts]: one per printer.
    virtual QStringList ChiaviPorte() const = 0;
    // The [PrinterPorts] value of a printer (name ignoring case): driver,
    // port and further fields separated by commas; empty when missing.
    virtual QString ValorePorte(const QString &nome) const = 0;
    // The printer collection, in its order.
    virtual QList<Stampante> Stampanti() const = 0;

    // A tray or a paper of a printer: the number the suite stores and its name.
    struct Voce
    {
        int numero = 0;
        QString nome;
    };
    // The trays and the papers of a printer (by name), in the driver's
    // order; none for an unknown printer.
    virtual QList<Voce> Cassetti(const QString &nome) const = 0;
    virtual QList<Voce> Carte(const QString &nome) const = 0;
};

// CUPS: the queues of the server, each with the driver "CUPS" and its
// device URI as port (commas written %2C, so that the suite's comma
// parsing keeps the URI whole); the collection from QPrinterInfo; the
// default is the user's CUPS default until the program names another; the
// trays and papers as CodaCups numbers them.
class SistemaCups : public SistemaStampanti
{
public:
    QString Device() const override;
    void ScriviDevice(const QString &valore) override;
    QStringList ChiaviPorte() const override;
    QString ValorePorte(const QString &nome) const override;
    QList<Stampante> Stampanti() const override;
    QList<Voce> Cassetti(const QString &nome) const override;
    QList<Voce> Carte(const QString &nome) const override;

private:
    bool m_deviceScritto = false;
    QString m_device;
};

// The program's printer source: CUPS unless a test has put another one,
// joined by the PDF printers of the settings: "PDFCreator" when the shared
// UsaPdfCreator is "S", "PDF995" when UsaPdf995 is, each with the driver
// "PDF" and the port kPortaPdf (their pages go to a PDF file).
SistemaStampanti &SistemaCorrente();
// Puts `sistema` in place (not owned); null goes back to CUPS.
void ImpostaSistemaStampanti(SistemaStampanti *sistema);
