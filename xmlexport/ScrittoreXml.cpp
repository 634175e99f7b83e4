#include "ScrittoreXml.h"

#include "Globali.h"
#include "SelezioneExport.h"
#include "Testo.h"

#include <QRegularExpression>

namespace {

// The schema's limits, checked on the text as written.
bool ImportoValido(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,5}\\.[0-9]{2}$"));
    return re.match(t).hasMatch() && t != QLatin1String("0.00");
}

bool AliquotaValida(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,3}\\.[0-9]{2}$"));
    return re.match(t).hasMatch() && Decimale::daTesto(t) <= Decimale(100);
}

bool NumeroDocumentoValido(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_./\\\\\\-]{1,20}$"));
    return re.match(t).hasMatch();
}

} // namespace

ScrittoreXml::ScrittoreXml(ContestoScrittura &contesto) : c(contesto), m_righe(contesto.file) {}

void ScrittoreXml::Elemento(const QString &valore, const QString &chiave, int obblig, const QString &desc,
                            int maxLung, int minLung, bool ucase)
{
    m_righe.ScriviRigaXml(PrepCampoXml(c.elenchi, valore, chiave, obblig, desc, maxLung, minLung, ucase));
}

QString ScrittoreXml::Scheda() const
{
    return QStringLiteral("in scheda ") + QString::number(m_numRif);
}

QString ScrittoreXml::CodiceDaScrivere(const QString &codice)
{
    if (!c.parametri.criptato)
        return codice;
    QString criptato;
    return c.cripta(codice, criptato) ? criptato : QString();
}

void ScrittoreXml::Apertura()
{
    const ParametriExport &p = c.parametri;
    m_righe.ScriviRigaXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    m_righe.Apri(QStringLiteral("precompilata xsi:noNamespaceSchemaLocation=\"730_precompilata.xsd\""
                                " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""));
    m_righe.Apri(QStringLiteral("proprietario"));
    if (!p.codSSA.isEmpty()) {
        Elemento(p.codRegione, QStringLiteral("codiceRegione"), Obbligatorio, {}, 3, 3, true);
        Elemento(p.codAsl, QStringLiteral("codiceAsl"), Obbligatorio, {}, 3, 3, true);
        Elemento(p.codSSA, QStringLiteral("codiceSSA"), Obbligatorio, {}, 6, 5, true);
    }
    Elemento(CodiceDaScrivere(p.cfProprietario), QStringLiteral("cfProprietario"), Obbligatorio, {}, 0, 0,
             !p.criptato);
    m_righe.Chiudi(QStringLiteral("proprietario"));
}

void ScrittoreXml::NumDocumento(const QString &numero)
{
    Elemento(numero, QStringLiteral("numDocumento"), Obbligatorio, Scheda(), 0, 0, false);
    if (!NumeroDocumentoValido(numero))
        c.elenchi.Segnala(QStringLiteral("numDocumento ") + numero + u' ' + Scheda() + QStringLiteral(" non valido"));
}

void ScrittoreXml::IdRimborso(const QString &psPartitaRimb, const QString &psDataDocRimb, const QString &psNumDocRimb)
{
    m_righe.Apri(QStringLiteral("idRimborso"));
    Elemento(psPartitaRimb, QStringLiteral("pIva"), Obbligatorio, {}, 11, 11, true);
    Elemento(psDataDocRimb, QStringLiteral("dataEmissione"), Obbligatorio, Scheda(), 0, 0, false);
    m_righe.Apri(QStringLiteral("numDocumentoFiscale"));
    m_righe.ScriviRigaXml(QStringLiteral("<dispositivo>1</dispositivo>"));
    NumDocumento(psNumDocRimb);
    m_righe.Chiudi(QStringLiteral("numDocumentoFiscale"));
    m_righe.Chiudi(QStringLiteral("idRimborso"));
}

void ScrittoreXml::ApriDocumento()
{
    RigaSelezione &r = c.riga;
    const ParametriExport &p = c.parametri;
    m_numRif = r.Intero(QStringLiteral("VitralTest.NumRif"));

    m_righe.Apri(QStringLiteral("documentoSpesa"));
    m_righe.Apri(QStringLiteral("idSpesa"));
    QString piva = r.Testo(QStringLiteral("VitralTest.pIva"));
    if (piva.isEmpty())
        piva = p.partitaIva;
    Elemento(piva, QStringLiteral("pIva"), Obbligatorio, {}, 11, 11, true);
    const QDate dataDoc = r.Data(QStringLiteral("VitralTest.DataDoc"));
    Elemento(DataIso(dataDoc), QStringLiteral("dataEmissione"), Obbligatorio, Scheda(), 0, 0, false);
    m_righe.Apri(QStringLiteral("numDocumentoFiscale"));
    m_righe.ScriviRigaXml(QStringLiteral("<dispositivo>1</dispositivo>"));
    NumDocumento(NumeroDocumento(r.Campo(QStringLiteral("VitralTest.NumDoc")),
                                 r.Campo(QStringLiteral("VitralTest.PreDoc")), dataDoc, p.staAnnoDoc));
    m_righe.Chiudi(QStringLiteral("numDocumentoFiscale"));
    m_righe.Chiudi(QStringLiteral("idSpesa"));

    // The schema wants the refunded document right after the document's own.
    const QString flagOper = r.Testo(QStringLiteral("VitralTest.FlagOper"));
    if (UgualeTesto(flagOper, QStringLiteral("R"))) {
        const QDate dataNC = r.Data(QStringLiteral("VitralTest.DataDocNC"));
        IdRimborso(piva, DataIso(dataNC),
                   NumeroDocumento(r.Campo(QStringLiteral("VitralTest.NumDocNC")),
                                   r.Campo(QStringLiteral("VitralTest.PreDocNC")), dataNC, p.staAnnoDoc));
    }

    const QDate dataPag = r.DataPagamento(dataDoc);
    Elemento(DataIso(dataPag), QStringLiteral("dataPagamento"), Obbligatorio, Scheda(), 0, 0, false);
    if (UgualeTesto(r.Testo(QStringLiteral("VitralTest.PagAnt")), QStringLiteral("S")))
        m_righe.ScriviRigaXml(QStringLiteral("<flagPagamentoAnticipato>1</flagPagamentoAnticipato>"));
    if (ControllaOperazione(flagOper, c.elenchi))
        Elemento(flagOper, QStringLiteral("flagOperazione"), Obbligatorio, {}, 1, 1, true);

    const CodiceCittadino cc = DecidiCodiceCittadino(r.Campo(QStringLiteral("PianoConti.CodFisc")),
                                                     r.Campo(QStringLiteral("PianoConti.flagOpposizione")));
    if (cc.caso == CodiceCittadino::Mancante) {
        Elemento(QStringLiteral("MancaCodiceFisca"), QStringLiteral("cfCittadino"), Obbligatorio, {}, 0, 0, true);
    } else if (cc.caso == CodiceCittadino::Codice) {
        Elemento(CodiceDaScrivere(cc.codice), QStringLiteral("cfCittadino"), Obbligatorio, {}, 0, 0, !p.criptato);
    }
    SegnalaCodiceCittadino(cc, m_numRif, c.elenchi);

    const bool nonTracciato =
        UgualeCodice(r.Campo(QStringLiteral("VitralTest.pagamentoTracciato")), QStringLiteral("N"));
    Elemento(nonTracciato ? QStringLiteral("NO") : QStringLiteral("SI"), QStringLiteral("pagamentoTracciato"),
             Obbligatorio, {}, 0, 0, true);
    const bool scontrino = UgualeTesto(r.Testo(QStringLiteral("VitralTest.tipoDocumento")), QStringLiteral("D"));
    Elemento(scontrino ? QStringLiteral("D") : QStringLiteral("F"), QStringLiteral("tipoDocumento"), Obbligatorio, {},
             0, 0, true);
    const QString opposizione = r.Testo(QStringLiteral("PianoConti.flagOpposizione"));
    if (UgualeTesto(opposizione, QStringLiteral("S")))
        Elemento(QStringLiteral("1"), QStringLiteral("flagOpposizione"), Obbligatorio, {}, 0, 0, true);
    else if (UgualeTesto(opposizione, QStringLiteral("N")))
        Elemento(QStringLiteral("0"), QStringLiteral("flagOpposizione"), Obbligatorio, {}, 0, 0, true);
}

void ScrittoreXml::ScriviVoce()
{
    RigaSelezione &r = c.riga;
    m_righe.Apri(QStringLiteral("voceSpesa"));
    Elemento(r.Testo(QStringLiteral("VitralDett.TipoSpesa")), QStringLiteral("tipoSpesa"), Obbligatorio, {}, 0, 0,
             true);
    const QString flag = r.Testo(QStringLiteral("VitralDett.FlagTipoSpesa"));
    if (!flag.isEmpty())
        Elemento(flag, QStringLiteral("flagTipoSpesa"), Facoltativo, {}, 0, 0, true);

    const QString riga = QStringLiteral("Riga ") + r.Testo(QStringLiteral("VitralDett.RigDet"));
    const auto nonValido = [&](const QString &chiave) {
        c.elenchi.Segnala(chiave + u' ' + riga.trimmed() + u' ' + Scheda() + QStringLiteral(" non valido"));
    };
    // An amount is never cut: written whole, and reported when the schema
    // would refuse it.
    const QVariant importo = r.Campo(QStringLiteral("VitralDett.Importo"));
    const QString testoImporto = importo.isNull() ? QString() : NumeroPA(Decimale::daVariant(importo), 2, false);
    Elemento(testoImporto, QStringLiteral("importo"), Obbligatorio, riga, 0, 0, true);
    if (!testoImporto.isEmpty() && !ImportoValido(testoImporto))
        nonValido(QStringLiteral("importo"));

    const QVariant natura = r.Campo(QStringLiteral("VitralDett.Natura"));
    if (goUtil.EVuoto(natura, SqlTesto)) {
        const QString aliquota = NumeroPA(r.Numero(QStringLiteral("VitralDett.Aliquota")), 2, true);
        Elemento(aliquota, QStringLiteral("aliquotaIVA"), NumericoObbligatorio, riga, 0, 0, true);
        if (!aliquota.isEmpty() && !AliquotaValida(aliquota))
            nonValido(QStringLiteral("aliquotaIVA"));
    } else {
        Elemento(natura.toString().left(2), QStringLiteral("naturaIVA"), Obbligatorio, {}, 0, 0, true);
    }
    // The end tag stands one level deeper than the start tag, as the files
    // of this program always had it.
    m_righe.ScriviRigaXml(QStringLiteral("</voceSpesa>"));
    m_righe.SottraimiTabXml(1);
}

void ScrittoreXml::ChiudiDocumento()
{
    m_righe.Chiudi(QStringLiteral("documentoSpesa"));
}

void ScrittoreXml::Chiusura(bool documentoAperto)
{
    if (documentoAperto)
        ChiudiDocumento();
    m_righe.Chiudi(QStringLiteral("precompilata"));
}
