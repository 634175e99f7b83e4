#include "ScrittoreXml.h"

#include "GestoreRecordset.h"
#include "Globali.h"
#include "SelezioneExport.h"
#include "Testo.h"

namespace {

using namespace Qt::StringLiterals;

// No description: the element's name alone.
const DescrizioneXml kNessuna = [] { return QString(); };

bool Cifra(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

bool Cifre(QStringView t, qsizetype quante)
{
    if (t.size() != quante)
        return false;
    for (const QChar ch : t)
        if (!Cifra(ch))
            return false;
    return true;
}

bool MaiuscoleOCifre(QStringView t, qsizetype minimo, qsizetype massimo)
{
    if (t.size() < minimo || t.size() > massimo)
        return false;
    for (const QChar ch : t)
        if (!((ch >= u'A' && ch <= u'Z') || Cifra(ch)))
            return false;
    return true;
}

// A number without a last line feed: the schema collapses the blanks
// around a number before its pattern.
QStringView FinoAllaFine(QStringView t)
{
    return t.endsWith(u'\n') ? t.chopped(1) : t;
}

// Digits (from `minimo` to `massimo`), a point and two digits.
bool NumeroADueDecimali(QStringView t, qsizetype minimo, qsizetype massimo)
{
    t = FinoAllaFine(t);
    const qsizetype punto = t.size() - 3;
    return punto >= minimo && punto <= massimo && t.at(punto) == u'.' && Cifre(t.first(punto), punto)
           && Cifre(t.sliced(punto + 1), 2);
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
    return t == "1"_L1 || t == "2"_L1;
}

bool NaturaValida(const QString &t)
{
    const qsizetype n = Caratteri(t);
    return n >= 2 && n <= 10;
}

// Dates are written as yyyy-mm-dd, so they compare as texts.
bool DataEmissioneValida(const QString &t)
{
    return t >= "2014-01-01"_L1;
}

bool DataPagamentoValida(const QString &t)
{
    return t >= "2015-01-01"_L1;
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
        const bool ok = forma[i] == 'L' ? lettera : Cifra(ch) || QStringView(u"LMNPQRSTUV").contains(ch);
        if (!ok)
            return false;
    }
    return true;
}

bool TipoSpesaValido(const QString &t)
{
    // Every line has one: its two characters compared in place.
    static constexpr char16_t tipi[][2] = {{u'T', u'K'}, {u'F', u'C'}, {u'F', u'V'}, {u'A', u'S'},
                                           {u'A', u'D'}, {u'S', u'R'}, {u'C', u'T'}, {u'P', u'I'},
                                           {u'I', u'C'}, {u'A', u'A'}, {u'S', u'V'}, {u'S', u'P'}};
    if (t.size() != 2)
        return false;
    const char16_t a = t.at(0).unicode();
    const char16_t b = t.at(1).unicode();
    for (const auto &tipo : tipi)
        if (tipo[0] == a && tipo[1] == b)
            return true;
    return false;
}

bool ImportoValido(const QString &t)
{
    return NumeroADueDecimali(t, 1, 5) && t != "0.00"_L1;
}

bool AliquotaValida(const QString &t)
{
    if (!NumeroADueDecimali(t, 1, 3))
        return false;
    // Two whole digits at most stay below 100 (every line has a rate: the
    // number is read only for a third digit).
    return FinoAllaFine(t).size() < 6 || Decimale::daTesto(t) <= Decimale(100);
}

bool NumeroDocumentoValido(const QString &t)
{
    // A text keeps its blanks and line breaks in the schema: a last line
    // feed is a character the pattern refuses.
    if (t.isEmpty() || t.size() > 20)
        return false;
    for (const QChar ch : t)
        if (!((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || Cifra(ch)
              || QStringView(u"_./\\-").contains(ch)))
            return false;
    return true;
}

ScrittoreXml::ScrittoreXml(ContestoScrittura &contesto) : c(contesto), m_righe(contesto.file) {}

void ScrittoreXml::Elemento(const QString &valore, QLatin1StringView chiave, int obblig,
                            const DescrizioneXml &desc, int maxLung, int minLung, bool ucase, Controllo controllo)
{
    const qsizetype segnalate = c.elenchi.msSegnalazioni.size();
    const QString &scritto = m_righe.Campo(c.elenchi, valore, chiave, obblig, desc, maxLung, minLung, ucase);
    // A value already reported (cut, too short) is not reported twice.
    if (controllo && !scritto.isEmpty() && c.elenchi.msSegnalazioni.size() == segnalate && !controllo(scritto))
        c.elenchi.Segnala(QString(chiave) + u' ' + desc().trimmed() + QStringLiteral(" non valido"));
}

DescrizioneXml ScrittoreXml::Scheda() const
{
    return [this] { return c.elenchi.Scheda(); };
}

QString ScrittoreXml::CodiceDaScrivere(const QString &codice)
{
    return c.parametri.criptato ? c.cripta(codice) : codice;
}

void ScrittoreXml::CodiceFiscale(const QString &codice, QLatin1StringView chiave)
{
    const bool criptato = c.parametri.criptato;
    Elemento(CodiceDaScrivere(codice), chiave, Obbligatorio, Scheda(), 0, 0, !criptato,
             criptato ? CodiceCriptatoValido : CodiceFiscaleValido);
    if (criptato && !codice.isEmpty() && !CodiceFiscaleValido(codice.trimmed().toUpper()))
        c.elenchi.Segnala(QString(chiave) + u' ' + c.elenchi.Scheda() + QStringLiteral(" non valido"));
}

void ScrittoreXml::Apertura()
{
    const ParametriExport &p = c.parametri;
    m_righe.ScriviRigaXml(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    m_righe.Apri("precompilata xsi:noNamespaceSchemaLocation=\"730_precompilata.xsd\""
                 " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""_L1);
    m_righe.Apri("proprietario"_L1);
    // The firm's codes without the blanks around them (as the checks read
    // them): a blank would be cut in place of a character, or pass for an
    // SSA code the checks did not see.
    const QString codSSA = p.codSSA.trimmed();
    if (!codSSA.isEmpty()) {
        Elemento(p.codRegione.trimmed(), "codiceRegione"_L1, Obbligatorio, kNessuna, 3, 3, true, CodiceRegioneValido);
        Elemento(p.codAsl.trimmed(), "codiceAsl"_L1, Obbligatorio, kNessuna, 3, 3, true, CodiceRegioneValido);
        Elemento(codSSA, "codiceSSA"_L1, Obbligatorio, kNessuna, 6, 5, true, CodiceSSAValido);
    }
    CodiceFiscale(p.cfProprietario.trimmed(), "cfProprietario"_L1);
    m_righe.Chiudi("proprietario"_L1);
}

void ScrittoreXml::NumDocumento(const QString &numero)
{
    Elemento(numero, "numDocumento"_L1, Obbligatorio, Scheda(), 0, 0, false);
    // A missing number is reported as such.
    if (!numero.isEmpty() && !NumeroDocumentoValido(numero))
        c.elenchi.Segnala(QStringLiteral("numDocumento ") + Segnalazioni::UnaRiga(numero) + u' '
                          + c.elenchi.Scheda() + QStringLiteral(" non valido"));
}

void ScrittoreXml::IdRimborso(const QString &psPartitaRimb, const QString &psDataDocRimb, const QString &psNumDocRimb)
{
    m_righe.Apri("idRimborso"_L1);
    // The document's own VAT number, written and reported in its idSpesa: a
    // fault of it is told once.
    Segnalazioni giaSegnalata;
    m_righe.Campo(giaSegnalata, psPartitaRimb, "pIva"_L1, Obbligatorio, Scheda(), 11, 11, true);
    Elemento(psDataDocRimb, "dataEmissione"_L1, Obbligatorio, Scheda(), 0, 0, false, DataEmissioneValida);
    m_righe.Apri("numDocumentoFiscale"_L1);
    m_righe.ScriviRigaXml(u"<dispositivo>1</dispositivo>");
    NumDocumento(psNumDocRimb);
    m_righe.Chiudi("numDocumentoFiscale"_L1);
    m_righe.Chiudi("idRimborso"_L1);
}

void ScrittoreXml::ApriDocumento()
{
    const RigaSelezione &r = c.riga;
    const ParametriExport &p = c.parametri;

    m_righe.Apri("documentoSpesa"_L1);
    m_righe.Apri("idSpesa"_L1);
    QString piva = r.Testo(Colonna::pIva).trimmed();
    if (piva.isEmpty())
        piva = p.partitaIva.trimmed();
    Elemento(piva, "pIva"_L1, Obbligatorio, Scheda(), 11, 11, true, PartitaIvaValida);
    const QDate dataDoc = r.Data(Colonna::DataDoc);
    const QString dataEmissione = DataIso(dataDoc);
    Elemento(dataEmissione, "dataEmissione"_L1, Obbligatorio, Scheda(), 0, 0, false, DataEmissioneValida);
    m_righe.Apri("numDocumentoFiscale"_L1);
    m_righe.ScriviRigaXml(u"<dispositivo>1</dispositivo>");
    NumDocumento(NumeroDocumento(r.Campo(Colonna::NumDoc), r.Campo(Colonna::PreDoc), dataDoc, p.staAnnoDoc));
    m_righe.Chiudi("numDocumentoFiscale"_L1);
    m_righe.Chiudi("idSpesa"_L1);

    // The schema wants the refunded document right after the document's own.
    const QString flagOper = r.Testo(Colonna::FlagOper);
    if (UgualeTesto(flagOper, QStringLiteral("R"))) {
        const QDate dataNC = r.Data(Colonna::DataDocNC);
        IdRimborso(piva, DataIso(dataNC),
                   NumeroDocumento(r.Campo(Colonna::NumDocNC), r.Campo(Colonna::PreDocNC), dataNC, p.staAnnoDoc));
    }

    const QDate dataPag = r.DataPagamento(dataDoc);
    // Mostly paid on the day of the document.
    Elemento(dataPag == dataDoc ? dataEmissione : DataIso(dataPag), "dataPagamento"_L1, Obbligatorio, Scheda(), 0, 0,
             false, DataPagamentoValida);
    if (UgualeTesto(r.Testo(Colonna::PagAnt), QStringLiteral("S")))
        m_righe.ScriviRigaXml(u"<flagPagamentoAnticipato>1</flagPagamentoAnticipato>");
    if (ControllaOperazione(flagOper, c.elenchi))
        Elemento(flagOper, "flagOperazione"_L1, Obbligatorio, Scheda(), 1, 1, true);

    const QVariant opposizione = r.Campo(Colonna::flagOpposizione);
    const CodiceCittadino cc = DecidiCodiceCittadino(r.Campo(Colonna::CodFisc), opposizione);
    if (cc.caso == CodiceCittadino::Mancante)
        Elemento(QStringLiteral("MancaCodiceFisca"), "cfCittadino"_L1, Obbligatorio, kNessuna, 0, 0, true);
    else if (cc.caso == CodiceCittadino::Codice)
        CodiceFiscale(cc.codice, "cfCittadino"_L1);
    SegnalaCodiceCittadino(cc, c.elenchi);

    const bool nonTracciato = UgualeCodice(r.Campo(Colonna::pagamentoTracciato), QStringLiteral("N"));
    Elemento(nonTracciato ? QStringLiteral("NO") : QStringLiteral("SI"), "pagamentoTracciato"_L1, Obbligatorio,
             kNessuna, 0, 0, true);
    const bool scontrino = UgualeTesto(r.Testo(Colonna::tipoDocumento), QStringLiteral("D"));
    Elemento(scontrino ? QStringLiteral("D") : QStringLiteral("F"), "tipoDocumento"_L1, Obbligatorio, kNessuna, 0, 0,
             true);
    const QString testoOpposizione = GestoreRecordset::TestoDaValore(opposizione);
    if (UgualeTesto(testoOpposizione, QStringLiteral("S")))
        Elemento(QStringLiteral("1"), "flagOpposizione"_L1, Obbligatorio, kNessuna, 0, 0, true);
    else if (UgualeTesto(testoOpposizione, QStringLiteral("N")))
        Elemento(QStringLiteral("0"), "flagOpposizione"_L1, Obbligatorio, kNessuna, 0, 0, true);
}

void ScrittoreXml::ScriviVoce()
{
    const RigaSelezione &r = c.riga;
    m_righe.Apri("voceSpesa"_L1);
    // The line enters the description of each report ("Riga" alone when the
    // grouped selection has no line numbers).
    const DescrizioneXml riga = [this, &r] {
        return (QStringLiteral("Riga ") + r.Testo(Colonna::RigDet)).trimmed() + u' ' + c.elenchi.Scheda();
    };
    Elemento(r.Testo(Colonna::TipoSpesa), "tipoSpesa"_L1, Obbligatorio, riga, 0, 0, true, TipoSpesaValido);
    const QString flag = r.Testo(Colonna::FlagTipoSpesa);
    if (!flag.isEmpty())
        Elemento(flag, "flagTipoSpesa"_L1, Facoltativo, riga, 0, 0, true, FlagTipoSpesaValido);

    // An amount is never cut: written whole, and reported when the schema
    // would refuse it.
    const QVariant importo = r.Campo(Colonna::Importo);
    const QString testoImporto = importo.isNull() ? QString() : NumeroPA(Decimale::daVariant(importo), 2, false);
    Elemento(testoImporto, "importo"_L1, Obbligatorio, riga, 0, 0, true, ImportoValido);

    const QVariant natura = r.Campo(Colonna::Natura);
    if (goUtil.EVuoto(natura, SqlTesto)) {
        const QString aliquota = NumeroPA(r.Numero(Colonna::Aliquota), 2, true);
        Elemento(aliquota, "aliquotaIVA"_L1, NumericoObbligatorio, riga, 0, 0, true, AliquotaValida);
    } else {
        Elemento(PrimiCaratteri(natura.toString(), 2), "naturaIVA"_L1, Obbligatorio, riga, 0, 0, true, NaturaValida);
    }
    // The end tag stands one level deeper than the start tag, as the files
    // of this program always had it.
    m_righe.ScriviRigaXml(u"</voceSpesa>");
    m_righe.SottraimiTabXml(1);
}

void ScrittoreXml::ChiudiDocumento()
{
    m_righe.Chiudi("documentoSpesa"_L1);
}

void ScrittoreXml::Chiusura(bool documentoAperto)
{
    if (documentoAperto)
        ChiudiDocumento();
    m_righe.Chiudi("precompilata"_L1);
}
