#include "ScrittoreXml.h"

#include "Globali.h"
#include "SelezioneExport.h"
#include "Testo.h"

#include <QRegularExpression>

namespace {

bool Cifre(QStringView t, qsizetype quante)
{
    if (t.size() != quante)
        return false;
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

bool MaiuscoleOCifre(QStringView t, qsizetype minimo, qsizetype massimo)
{
    if (t.size() < minimo || t.size() > massimo)
        return false;
    for (const QChar ch : t)
        if (!((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')))
            return false;
    return true;
}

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

bool CodiceRegioneValido(const QString &t)
{
    return MaiuscoleOCifre(t, 3, 3);
}

bool CodiceSSAValido(const QString &t)
{
    return MaiuscoleOCifre(t, 5, 6);
}

bool CodiceCriptatoValido(const QString &t)
{
    return Caratteri(t) <= 256;
}

bool FlagTipoSpesaValido(const QString &t)
{
    return t == QLatin1String("1") || t == QLatin1String("2");
}

bool NaturaValida(const QString &t)
{
    const qsizetype n = Caratteri(t);
    return n >= 2 && n <= 10;
}

// Dates are written as yyyy-mm-dd, so they compare as texts.
bool DataEmissioneValida(const QString &t)
{
    return t >= QLatin1String("2014-01-01");
}

bool DataPagamentoValida(const QString &t)
{
    return t >= QLatin1String("2015-01-01");
}

} // namespace

bool PartitaIvaValida(const QString &t)
{
    return Cifre(t, 11);
}

bool CodiceFiscaleValido(const QString &t)
{
    if (Cifre(t, 11))
        return true;
    // Six letters, two digits, a letter, two digits, a letter, three digits
    // and a letter; a digit may be one of the letters that stand for it in
    // the codes of people born on the same day with the same name.
    static const char forma[] = "LLLLLLNNLNNLNNNL";
    if (t.size() != 16)
        return false;
    for (qsizetype i = 0; i < 16; ++i) {
        const QChar ch = t.at(i);
        const bool lettera = ch >= u'A' && ch <= u'Z';
        const bool ok = forma[i] == 'L' ? lettera
                                        : (ch >= u'0' && ch <= u'9') || QStringView(u"LMNPQRSTUV").contains(ch);
        if (!ok)
            return false;
    }
    return true;
}

bool TipoSpesaValido(const QString &t)
{
    static const QStringList tipi{QStringLiteral("TK"), QStringLiteral("FC"), QStringLiteral("FV"),
                                  QStringLiteral("AS"), QStringLiteral("AD"), QStringLiteral("SR"),
                                  QStringLiteral("CT"), QStringLiteral("PI"), QStringLiteral("IC"),
                                  QStringLiteral("AA"), QStringLiteral("SV"), QStringLiteral("SP")};
    return tipi.contains(t);
}

ScrittoreXml::ScrittoreXml(ContestoScrittura &contesto) : c(contesto), m_righe(contesto.file) {}

void ScrittoreXml::Elemento(const QString &valore, const QString &chiave, int obblig, const QString &desc,
                            int maxLung, int minLung, bool ucase, Controllo controllo)
{
    QString scritto;
    const qsizetype segnalate = c.elenchi.msSegnalazioni.size();
    m_righe.ScriviRigaXml(PrepCampoXml(c.elenchi, valore, chiave, obblig, desc, maxLung, minLung, ucase, &scritto));
    // A value already reported (cut, too short) is not reported twice.
    if (controllo && !scritto.isEmpty() && c.elenchi.msSegnalazioni.size() == segnalate && !controllo(scritto))
        c.elenchi.Segnala(chiave + u' ' + desc.trimmed() + QStringLiteral(" non valido"));
}

QString ScrittoreXml::CodiceDaScrivere(const QString &codice)
{
    return c.parametri.criptato ? c.cripta(codice) : codice;
}

void ScrittoreXml::CodiceFiscale(const QString &codice, const QString &chiave)
{
    const bool criptato = c.parametri.criptato;
    Elemento(CodiceDaScrivere(codice), chiave, Obbligatorio, Scheda(), 0, 0, !criptato,
             criptato ? CodiceCriptatoValido : CodiceFiscaleValido);
    if (criptato && !codice.isEmpty() && !CodiceFiscaleValido(codice.trimmed().toUpper()))
        c.elenchi.Segnala(chiave + u' ' + Scheda() + QStringLiteral(" non valido"));
}

void ScrittoreXml::Apertura()
{
    const ParametriExport &p = c.parametri;
    m_righe.ScriviRigaXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    m_righe.Apri(QStringLiteral("precompilata xsi:noNamespaceSchemaLocation=\"730_precompilata.xsd\""
                                " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""));
    m_righe.Apri(QStringLiteral("proprietario"));
    if (!p.codSSA.isEmpty()) {
        Elemento(p.codRegione, QStringLiteral("codiceRegione"), Obbligatorio, {}, 3, 3, true, CodiceRegioneValido);
        Elemento(p.codAsl, QStringLiteral("codiceAsl"), Obbligatorio, {}, 3, 3, true, CodiceRegioneValido);
        Elemento(p.codSSA, QStringLiteral("codiceSSA"), Obbligatorio, {}, 6, 5, true, CodiceSSAValido);
    }
    CodiceFiscale(p.cfProprietario, QStringLiteral("cfProprietario"));
    m_righe.Chiudi(QStringLiteral("proprietario"));
}

void ScrittoreXml::NumDocumento(const QString &numero)
{
    Elemento(numero, QStringLiteral("numDocumento"), Obbligatorio, Scheda(), 0, 0, false);
    if (!NumeroDocumentoValido(numero))
        c.elenchi.Segnala(QStringLiteral("numDocumento ") + Segnalazioni::UnaRiga(numero) + u' ' + Scheda()
                          + QStringLiteral(" non valido"));
}

void ScrittoreXml::IdRimborso(const QString &psPartitaRimb, const QString &psDataDocRimb, const QString &psNumDocRimb)
{
    m_righe.Apri(QStringLiteral("idRimborso"));
    Elemento(psPartitaRimb, QStringLiteral("pIva"), Obbligatorio, Scheda(), 11, 11, true, PartitaIvaValida);
    Elemento(psDataDocRimb, QStringLiteral("dataEmissione"), Obbligatorio, Scheda(), 0, 0, false,
             DataEmissioneValida);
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

    m_righe.Apri(QStringLiteral("documentoSpesa"));
    m_righe.Apri(QStringLiteral("idSpesa"));
    QString piva = r.Testo(QStringLiteral("VitralTest.pIva"));
    if (piva.isEmpty())
        piva = p.partitaIva;
    Elemento(piva, QStringLiteral("pIva"), Obbligatorio, Scheda(), 11, 11, true, PartitaIvaValida);
    const QDate dataDoc = r.Data(QStringLiteral("VitralTest.DataDoc"));
    Elemento(DataIso(dataDoc), QStringLiteral("dataEmissione"), Obbligatorio, Scheda(), 0, 0, false,
             DataEmissioneValida);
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
    Elemento(DataIso(dataPag), QStringLiteral("dataPagamento"), Obbligatorio, Scheda(), 0, 0, false,
             DataPagamentoValida);
    if (UgualeTesto(r.Testo(QStringLiteral("VitralTest.PagAnt")), QStringLiteral("S")))
        m_righe.ScriviRigaXml(QStringLiteral("<flagPagamentoAnticipato>1</flagPagamentoAnticipato>"));
    if (ControllaOperazione(flagOper, c.elenchi))
        Elemento(flagOper, QStringLiteral("flagOperazione"), Obbligatorio, Scheda(), 1, 1, true);

    const CodiceCittadino cc = DecidiCodiceCittadino(r.Campo(QStringLiteral("PianoConti.CodFisc")),
                                                     r.Campo(QStringLiteral("PianoConti.flagOpposizione")));
    if (cc.caso == CodiceCittadino::Mancante)
        Elemento(QStringLiteral("MancaCodiceFisca"), QStringLiteral("cfCittadino"), Obbligatorio, {}, 0, 0, true);
    else if (cc.caso == CodiceCittadino::Codice)
        CodiceFiscale(cc.codice, QStringLiteral("cfCittadino"));
    SegnalaCodiceCittadino(cc, c.elenchi);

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
    // The line enters the description of each report ("Riga" alone when the
    // grouped selection has no line numbers).
    const QString riga = (QStringLiteral("Riga ") + r.Testo(QStringLiteral("VitralDett.RigDet"))).trimmed() + u' '
                         + Scheda();
    Elemento(r.Testo(QStringLiteral("VitralDett.TipoSpesa")), QStringLiteral("tipoSpesa"), Obbligatorio, riga, 0, 0,
             true, TipoSpesaValido);
    const QString flag = r.Testo(QStringLiteral("VitralDett.FlagTipoSpesa"));
    if (!flag.isEmpty())
        Elemento(flag, QStringLiteral("flagTipoSpesa"), Facoltativo, riga, 0, 0, true, FlagTipoSpesaValido);

    // An amount is never cut: written whole, and reported when the schema
    // would refuse it.
    const QVariant importo = r.Campo(QStringLiteral("VitralDett.Importo"));
    const QString testoImporto = importo.isNull() ? QString() : NumeroPA(Decimale::daVariant(importo), 2, false);
    Elemento(testoImporto, QStringLiteral("importo"), Obbligatorio, riga, 0, 0, true, ImportoValido);

    const QVariant natura = r.Campo(QStringLiteral("VitralDett.Natura"));
    if (goUtil.EVuoto(natura, SqlTesto)) {
        const QString aliquota = NumeroPA(r.Numero(QStringLiteral("VitralDett.Aliquota")), 2, true);
        Elemento(aliquota, QStringLiteral("aliquotaIVA"), NumericoObbligatorio, riga, 0, 0, true, AliquotaValida);
    } else {
        Elemento(PrimiCaratteri(natura.toString(), 2), QStringLiteral("naturaIVA"), Obbligatorio, riga, 0, 0, true,
                 NaturaValida);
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
