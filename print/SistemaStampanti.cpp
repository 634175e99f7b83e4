#include "SistemaStampanti.h"

#include "CodaCups.h"
#include "ErroreVb.h"
#include "LeggiParEmail.h"
#include "Testo.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace {

const QString kDriver = QStringLiteral("CUPS");
SistemaStampanti *gSistemaProva = nullptr;

// The source's printers and the PDF printers of the settings.
class SistemaConPdf : public SistemaStampanti
{
public:
    SistemaStampanti *base = nullptr;

    QString Device() const override { return base->Device(); }
    void ScriviDevice(const QString &valore) override { base->ScriviDevice(valore); }
    QStringList ChiaviPorte() const override
    {
        QStringList chiavi = base->ChiaviPorte();
        for (const QString &nome : StampantiPdf())
            if (!chiavi.contains(nome, Qt::CaseInsensitive))
                chiavi.append(nome);
        return chiavi;
    }
    QString ValorePorte(const QString &nome) const override
    {
        if (StampantiPdf().contains(nome, Qt::CaseInsensitive))
            return QStringLiteral("PDF,") + kPortaPdf + QStringLiteral(",15,45");
        return base->ValorePorte(nome);
    }
    QList<Stampante> Stampanti() const override
    {
        QList<Stampante> stampanti = base->Stampanti();
        for (const QString &nome : StampantiPdf())
            if (std::none_of(stampanti.cbegin(), stampanti.cend(),
                             [&nome](const Stampante &s) { return UgualeTesto(s.DeviceName, nome); }))
                stampanti.append({nome, kPortaPdf, QPageSize(QPageSize::A4).windowsId()});
        return stampanti;
    }
    // A PDF printer has neither trays nor papers to choose.
    QList<Voce> Cassetti(const QString &nome) const override
    {
        return StampantiPdf().contains(nome, Qt::CaseInsensitive) ? QList<Voce>{} : base->Cassetti(nome);
    }
    QList<Voce> Carte(const QString &nome) const override
    {
        return StampantiPdf().contains(nome, Qt::CaseInsensitive) ? QList<Voce>{} : base->Carte(nome);
    }

private:
    // Without a menu program there are none.
    static QStringList StampantiPdf()
    {
        QStringList nomi;
        try {
            if (UgualeTesto(LeggiParEmail(QStringLiteral("UsaPdfCreator")).trimmed(), QStringLiteral("S")))
                nomi << QStringLiteral("PDFCreator");
            if (UgualeTesto(LeggiParEmail(QStringLiteral("UsaPdf995")).trimmed(), QStringLiteral("S")))
                nomi << QStringLiteral("PDF995");
        } catch (const ErroreVb &) {
        }
        return nomi;
    }
};

// A device URI as the suite's port: commas written %2C.
QString PortaDaUri(const QString &uri)
{
    QString porta = uri;
    return porta.replace(u',', QStringLiteral("%2C"));
}

} // namespace

QString SistemaCups::Device() const
{
    if (m_deviceScritto)
        return m_device;
    const QString nome = CodaCups::Predefinita();
    if (nome.isEmpty())
        return {};
    return nome + u',' + kDriver + u',' + PortaDaUri(CodaCups::Porta(nome));
}

void SistemaCups::ScriviDevice(const QString &valore)
{
    m_deviceScritto = true;
    m_device = valore;
}

QStringList SistemaCups::ChiaviPorte() const
{
    QStringList chiavi;
    for (const CodaCups::Coda &coda : CodaCups::Code())
        chiavi.append(coda.nome);
    return chiavi;
}

QString SistemaCups::ValorePorte(const QString &nome) const
{
    for (const CodaCups::Coda &coda : CodaCups::Code())
        if (UgualeTesto(coda.nome, nome))
            return kDriver + u',' + PortaDaUri(coda.porta) + QStringLiteral(",15,45");
    return {};
}

QList<Stampante> SistemaCups::Stampanti() const
{
    QList<Stampante> stampanti;
    const QList<CodaCups::Coda> code = CodaCups::Code();
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        Stampante s;
        s.DeviceName = info.printerName();
        for (const CodaCups::Coda &coda : code)
            if (coda.nome == s.DeviceName)
                s.Port = PortaDaUri(coda.porta);
        s.PaperSize = CodaCups::CartaAttuale(s.DeviceName);
        stampanti.append(s);
    }
    return stampanti;
}

QList<SistemaStampanti::Voce> SistemaCups::Cassetti(const QString &nome) const
{
    QList<Voce> voci;
    for (const CodaCups::Cassetto &c : CodaCups::Cassetti(nome))
        voci.append({c.numero, c.nome});
    return voci;
}

QList<SistemaStampanti::Voce> SistemaCups::Carte(const QString &nome) const
{
    QList<Voce> voci;
    for (const CodaCups::Carta &c : CodaCups::Carte(nome))
        voci.append({c.numero, c.nome});
    return voci;
}

SistemaStampanti &SistemaCorrente()
{
    static SistemaCups cups;
    static SistemaConPdf conPdf;
    conPdf.base = gSistemaProva ? gSistemaProva : &cups;
    return conPdf;
}

void ImpostaSistemaStampanti(SistemaStampanti *sistema)
{
    gSistemaProva = sistema;
}
