#include "ScrittoreCsv.h"

#include "ErroreVb.h"
#include "FileUscita.h"
#include "Globali.h"
#include "SelezioneExport.h"
#include "Testo.h"

#include <limits>

QString ImportoCsv(const Decimale &valore)
{
    return goUtil.FormattaNumero(valore, 2, false);
}

QString AliquotaCsv(const Decimale &valore)
{
    QString t = goUtil.FormattaNumero(valore, 2, false);
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    if (t.indexOf(u',') < 2)
        t.prepend(u'0');
    return negativo ? u'-' + t : t;
}

namespace {

// A document number as its field: with a date in it, as a text formula, so
// that a spreadsheet shows it as it stands.
QString NumeroCsv(RigaSelezione &r, const QString &numero, const QString &serie, const QDate &data,
                  const QString &staAnnoDoc)
{
    const QString n = NumeroDocumento(r.Campo(numero), r.Campo(serie), data, staAnnoDoc);
    return staAnnoDoc.isEmpty() ? n : QStringLiteral("=\"") + n + u'"';
}

} // namespace

ScrittoreCsv::ScrittoreCsv(ContestoScrittura &contesto) : c(contesto) {}

void ScrittoreCsv::Apertura()
{
    const Decimale n = goUtil.Massimo({Decimale(1), goUtil.Valore(QVariant(c.parametri.speseRiga))});
    if (n > Decimale(std::numeric_limits<qint16>::max()))
        throw ErroreVb(ErroreVb::Overflow, QStringLiteral("Overflow"));
    m_numGruppi = int(n.intero());
    QStringList titoli{QStringLiteral("Codice fiscale cliente"), QStringLiteral("Numero documento"),
                       QStringLiteral("Data documento"),         QStringLiteral("Data ultimo incasso"),
                       QStringLiteral("Importo documento"),      QStringLiteral("Tracciabile"),
                       QStringLiteral("Tipo documento"),         QStringLiteral("Opposizione")};
    for (int i = 1; i <= m_numGruppi; ++i)
        titoli << QStringLiteral("Tipo Spesa %1").arg(i) << QStringLiteral("Importo %1").arg(i)
               << QStringLiteral("AliquotaIva %1").arg(i) << QStringLiteral("naturaIVA %1").arg(i);
    titoli << QStringLiteral("Numero fattura rimborsata") << QStringLiteral("Data fattura rimborsata");
    c.file.ScriviRiga(titoli.join(u';'));
}

void ScrittoreCsv::ApriDocumento()
{
    RigaSelezione &r = c.riga;
    const ParametriExport &p = c.parametri;
    const long long anno = r.Intero(QStringLiteral("VitralTest.Anno"));
    const long long numRif = r.Intero(QStringLiteral("VitralTest.NumRif"));
    const bool segnala = anno != m_annoRiga || numRif != m_numRifRiga;
    m_annoRiga = anno;
    m_numRifRiga = numRif;
    m_gruppi = 0;
    m_riga.clear();

    const CodiceCittadino cc = DecidiCodiceCittadino(r.Campo(QStringLiteral("PianoConti.CodFisc")),
                                                     r.Campo(QStringLiteral("PianoConti.flagOpposizione")));
    if (segnala)
        SegnalaCodiceCittadino(cc, numRif, c.elenchi);
    if (cc.caso == CodiceCittadino::Mancante) {
        m_riga += QStringLiteral("MancaCodiceFisca");
    } else if (cc.caso == CodiceCittadino::Codice) {
        if (!p.criptato) {
            m_riga += cc.codice;
        } else {
            QString criptato;
            // OpenSSL wraps its Base64 text; a line break would split the
            // line of the file, and the text means the same without it.
            if (c.cripta(cc.codice, criptato))
                m_riga += criptato.remove(u'\n').remove(u'\r');
        }
    }

    const QDate dataDoc = r.Data(QStringLiteral("VitralTest.DataDoc"));
    m_riga += u';'
              + NumeroCsv(r, QStringLiteral("VitralTest.NumDoc"), QStringLiteral("VitralTest.PreDoc"), dataDoc,
                          p.staAnnoDoc);
    m_riga += u';' + DataIso(dataDoc);
    m_riga += u';' + DataIso(r.DataPagamento(dataDoc));
    m_riga += u';' + ImportoCsv(r.Numero(QStringLiteral("VitralTest.TotDoc")));
    const QVariant tracciato = r.Campo(QStringLiteral("VitralTest.pagamentoTracciato"));
    m_riga += !tracciato.isNull() && !UgualeCodice(tracciato, QStringLiteral("S")) ? QStringLiteral(";NO")
                                                                                  : QStringLiteral(";SI");
    m_riga += u';' + r.Testo(QStringLiteral("VitralTest.tipoDocumento"));
    // The store keeps the opposition on the customer's account.
    const QVariant opposizione = r.Campo(QStringLiteral("PianoConti.flagOpposizione"));
    m_riga += UgualeCodice(opposizione, QStringLiteral("S"))   ? QStringLiteral(";1")
              : UgualeCodice(opposizione, QStringLiteral("N")) ? QStringLiteral(";0")
                                                                : QStringLiteral(";");

    const QString flagOper = r.Testo(QStringLiteral("VitralTest.FlagOper"));
    if (segnala)
        ControllaOperazione(flagOper, c.elenchi);
    if (UgualeTesto(flagOper, QStringLiteral("R"))) {
        const QDate dataNC = r.Data(QStringLiteral("VitralTest.DataDocNC"));
        m_dataRimborso = DataIso(dataNC);
        m_numRimborso = NumeroCsv(r, QStringLiteral("VitralTest.NumDocNC"), QStringLiteral("VitralTest.PreDocNC"),
                                  dataNC, p.staAnnoDoc);
    } else {
        m_numRimborso.clear();
    }
}

void ScrittoreCsv::ScriviVoce()
{
    RigaSelezione &r = c.riga;
    ++m_gruppi;
    const QString tipo = (r.Testo(QStringLiteral("VitralDett.TipoSpesa")) + u' '
                          + r.Testo(QStringLiteral("VitralDett.FlagTipoSpesa")))
                             .trimmed();
    m_riga += u';' + tipo;
    m_riga += u';' + ImportoCsv(r.Numero(QStringLiteral("VitralDett.Importo")));
    const QVariant natura = r.Campo(QStringLiteral("VitralDett.Natura"));
    if (goUtil.EVuoto(natura, SqlTesto))
        m_riga += u';' + AliquotaCsv(r.Numero(QStringLiteral("VitralDett.Aliquota"))) + u';';
    else
        m_riga += QStringLiteral(";;") + natura.toString().left(2);
}

void ScrittoreCsv::ChiudiDocumento()
{
    if (!m_numRimborso.isEmpty()) {
        m_riga += QStringLiteral(";;;;").repeated(std::max(0, m_numGruppi - m_gruppi));
        m_riga += u';' + m_numRimborso + u';' + m_dataRimborso;
    }
    c.file.ScriviRiga(m_riga);
    m_riga.clear();
}

void ScrittoreCsv::Chiusura(bool documentoAperto)
{
    if (documentoAperto)
        ChiudiDocumento();
}
