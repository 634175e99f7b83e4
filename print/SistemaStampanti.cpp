#include "SistemaStampanti.h"

#include "CodaCups.h"
#include "Testo.h"

#include <QPrinterInfo>

namespace {

const QString kDriver = QStringLiteral("CUPS");
SistemaStampanti *gSistemaProva = nullptr;

} // namespace

QString SistemaCups::PortaDaUri(const QString &uri)
{
    QString porta = uri;
    return porta.replace(u',', QStringLiteral("%2C"));
}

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
    return gSistemaProva ? *gSistemaProva : cups;
}

void ImpostaSistemaStampanti(SistemaStampanti *sistema)
{
    gSistemaProva = sistema;
}
