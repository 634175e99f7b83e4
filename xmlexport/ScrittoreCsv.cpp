/*
 * Builds the semicolon-separated export one line at a time in `m_riga`. `Apertura` fixes the
 * number of four-column expense groups per line and writes the header. `ApriDocumento` starts a
 * line with the document's columns, and `ScriviVoce` appends one group per expense.
 * `ChiudiDocumento` writes the line out. When the run reopens the same document (same year and
 * reference) after `RigaPiena`, the columns saved in `m_colonneDocumento` are copied instead of
 * rebuilt, so they are read and reported only once. Every field passes through `Campo`, which
 * blanks and reports characters that would break the file.
 */
#include "ScrittoreCsv.h"

#include "ErroreVb.h"
#include "FileUscita.h"
#include "Globali.h"
#include "SelezioneExport.h"
#include "Testo.h"

#include <limits>

QString ImportoCsv(const Decimale &valore)
{
    return valore.testo(2).replace(u'.', u',');
}

// Pads the integer part to two digits around a sign. For example, "5,00" becomes "05,00", "-5,00"
// becomes "-05,00", and "22,00" is left as it is.
QString AliquotaCsv(const Decimale &valore)
{
    QString t = ImportoCsv(valore);
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    if (t.indexOf(u',') < 2)
        t.prepend(u'0');
    return negativo ? u'-' + t : t;
}

ScrittoreCsv::ScrittoreCsv(ContestoScrittura &contesto) : c(contesto) {}

// A first pass returns the value untouched when nothing needs replacing. Only then is the text
// rebuilt, with one report per field however many characters are lost. For example, "=A1" as a
// code becomes " A1" and is reported, while "-5" as a number stays.
QString ScrittoreCsv::Campo(const QString &valore, const QString &nome, Forma forma)
{
    // A double quote that opens a field makes a spreadsheet read on to the
    // next one, over separators and lines; "=", "+", "-" or "@" opening a
    // code makes a spreadsheet work it out as a formula.
    const bool formula = forma == Forma::Formula;
    // In a formula the field sits inside `="..."`, so a quote anywhere would end the text early.
    const auto spezza = [formula, forma](QChar ch, qsizetype i) {
        return ch == u';' || ch == u'\r' || ch == u'\n' || (ch == u'"' && (formula || i == 0))
               || (i == 0 && forma == Forma::Codice && QStringView(u"=+-@").contains(ch));
    };
    bool semplice = true;
    for (qsizetype i = 0; i < valore.size(); ++i)
        if (valore.at(i).unicode() >= 0x80 || spezza(valore.at(i), i)) {
            semplice = false;
            break;
        }
    if (semplice)
        return valore;
    QString esito;
    esito.reserve(valore.size());
    bool sostituito = false;
    for (qsizetype i = 0; i < valore.size(); ++i) {
        QString carattere(valore.at(i));
        // Keeps the index of a pair's first unit, so the "opening the field" test matches only the
        // field's first character.
        const qsizetype posizione = i;
        // A surrogate pair is tested for the code page as one character, and is blanked as one.
        if (valore.at(i).isHighSurrogate() && i + 1 < valore.size() && valore.at(i + 1).isLowSurrogate())
            carattere += valore.at(++i);
        bool perso = false;
        if (carattere.size() == 1 && spezza(carattere.at(0), posizione))
            perso = true;
        else if (carattere.at(0).unicode() >= 0x80)
            Cp1252::codifica(carattere, &perso);
        sostituito = sostituito || perso;
        esito += perso ? QStringLiteral(" ") : carattere;
    }
    if (sostituito)
        c.elenchi.Segnala(nome + u' ' + c.elenchi.Scheda() + QStringLiteral(" caratteri non ammessi"));
    return esito;
}

QString ScrittoreCsv::NumeroCsv(Colonna numero, Colonna serie, const QDate &data, const QString &nome)
{
    const QString &staAnnoDoc = c.parametri.staAnnoDoc;
    const QString n = NumeroDocumento(c.riga.Campo(numero), c.riga.Campo(serie), data, staAnnoDoc);
    // The field stays empty, so the line keeps its column count.
    if (n.isEmpty()) {
        c.elenchi.Mancante(nome + u' ' + c.elenchi.Scheda());
        return n;
    }
    // With a date in it, a text formula, so that a spreadsheet shows it as it stands.
    return staAnnoDoc.isEmpty() ? Campo(n, nome, Forma::Numero)
                                : QStringLiteral("=\"") + Campo(n, nome, Forma::Formula) + u'"';
}

QString ScrittoreCsv::DataCsv(const QDate &data, const QString &nome)
{
    // A date the file leaves empty (none, or a stored text that is no date)
    // is reported as the XML file reports it.
    QString testo = DataIso(data);
    if (testo.isEmpty())
        c.elenchi.Mancante(nome + u' ' + c.elenchi.Scheda());
    return testo;
}

// Only the first column, the customer code, is appended without this, so a document with no code
// starts its line with ";".
void ScrittoreCsv::Separato(QStringView campo)
{
    m_riga += u';';
    m_riga += campo;
}

void ScrittoreCsv::Apertura()
{
    // An empty or zero parameter still gives one group, and more than 32767 ends the run. For
    // example, a value of 2 gives 8 + 2×4 + 2 = 18 titles.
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
    const RigaSelezione &r = c.riga;
    const ParametriExport &p = c.parametri;
    const long long anno = r.Intero(Colonna::Anno);
    const long long numRif = r.Intero(Colonna::NumRif);
    // Reset for each line, including a continuation line, so `RigaPiena` counts the groups of the
    // current line.
    m_gruppi = 0;
    // A document going on over a further line repeats its columns as they
    // were written (and reported) on its first line.
    if (anno == m_annoRiga && numRif == m_numRifRiga) {
        // The refund fields kept from the first line also stay, so they are not read or reported
        // again.
        m_riga = m_colonneDocumento;
        return;
    }
    m_annoRiga = anno;
    m_numRifRiga = numRif;
    m_riga.resize(0);

    // The store keeps the opposition on the customer's account.
    const QVariant opposizione = r.Campo(Colonna::flagOpposizione);
    const CodiceCittadino cc = DecidiCodiceCittadino(r.Campo(Colonna::CodFisc), opposizione);
    SegnalaCodiceCittadino(cc, c.elenchi);
    if (cc.caso == CodiceCittadino::Mancante) {
        m_riga += QStringLiteral("MancaCodiceFisca");
    } else if (cc.caso == CodiceCittadino::Codice) {
        if (!p.criptato) {
            m_riga += Campo(cc.codice, QStringLiteral("Codice fiscale cliente"));
        } else {
            // OpenSSL wraps its Base64 text; a line break would split the
            // line of the file, and the text means the same without it.
            m_riga += c.cripta(cc.codice).remove(u'\n').remove(u'\r');
        }
    }

    const QDate dataDoc = r.Data(Colonna::DataDoc);
    Separato(NumeroCsv(Colonna::NumDoc, Colonna::PreDoc, dataDoc, QStringLiteral("Numero documento")));
    const QString dataEmissione = DataCsv(dataDoc, QStringLiteral("Data documento"));
    Separato(dataEmissione);
    const QDate dataPag = r.DataPagamento(dataDoc);
    // A payment on the document's date reuses its text. An empty emission date falls through, so
    // the missing payment date is reported under its own column.
    Separato(dataPag == dataDoc && !dataEmissione.isEmpty() ? dataEmissione
                                                           : DataCsv(dataPag, QStringLiteral("Data ultimo incasso")));
    Separato(ImportoCsv(r.Numero(Colonna::TotDoc)));
    const QVariant tracciato = r.Campo(Colonna::pagamentoTracciato);
    // Only a value that has content and is not "S" writes NO. A null value writes SI, and a blank
    // non-null value writes NO.
    m_riga += !tracciato.isNull() && !UgualeCodice(tracciato, QStringLiteral("S")) ? QStringLiteral(";NO")
                                                                                  : QStringLiteral(";SI");
    Separato(Campo(r.Testo(Colonna::tipoDocumento), QStringLiteral("Tipo documento")));
    m_riga += UgualeCodice(opposizione, QStringLiteral("S"))   ? QStringLiteral(";1")
              : UgualeCodice(opposizione, QStringLiteral("N")) ? QStringLiteral(";0")
                                                                : QStringLiteral(";");

    // Saved before the refund columns, which go at the end of the line in `ChiudiDocumento`.
    m_colonneDocumento = m_riga;

    const QString flagOper = r.Testo(Colonna::FlagOper);
    ControllaOperazione(flagOper, c.elenchi);
    m_rimborso = UgualeTesto(flagOper, QStringLiteral("R"));
    if (m_rimborso) {
        const QDate dataNC = r.Data(Colonna::DataDocNC);
        m_numRimborso = NumeroCsv(Colonna::NumDocNC, Colonna::PreDocNC, dataNC,
                                  QStringLiteral("Numero fattura rimborsata"));
        m_dataRimborso = DataCsv(dataNC, QStringLiteral("Data fattura rimborsata"));
    } else {
        m_numRimborso.clear();
    }
}

void ScrittoreCsv::ScriviVoce()
{
    const RigaSelezione &r = c.riga;
    // Counted first, so `RigaPiena` turns true as soon as the last group of the line is written.
    ++m_gruppi;
    const QString flag = r.Testo(Colonna::FlagTipoSpesa);
    // Without a flag, the type alone: the blank between them would go anyway.
    const QString tipo = flag.isEmpty() ? r.Testo(Colonna::TipoSpesa).trimmed()
                                        : (r.Testo(Colonna::TipoSpesa) + u' ' + flag).trimmed();
    Separato(Campo(tipo, QStringLiteral("Tipo Spesa")));
    Separato(ImportoCsv(r.Numero(Colonna::Importo)));
    const QVariant natura = r.Campo(Colonna::Natura);
    // Either way the group takes two columns. A rate of 4 writes "04,00" and an empty nature, and
    // a nature "N2.1" writes an empty rate and "N2".
    if (goUtil.EVuoto(natura, SqlTesto)) {
        Separato(AliquotaCsv(r.Numero(Colonna::Aliquota)));
        m_riga += u';';
    } else {
        m_riga += u';';
        Separato(Campo(PrimiCaratteri(natura.toString(), 2), QStringLiteral("naturaIVA")));
    }
}

void ScrittoreCsv::ChiudiDocumento()
{
    if (m_rimborso) {
        // Only refunds pad the missing groups. With 3 groups and 1 written, ";;;;" is added twice,
        // so the refunded invoice's columns line up under their titles.
        m_riga += QStringLiteral(";;;;").repeated(std::max(0, m_numGruppi - m_gruppi));
        Separato(m_numRimborso);
        Separato(m_dataRimborso);
    }
    c.file.ScriviRiga(m_riga);
    // Its memory stays for the next line.
    m_riga.resize(0);
}

// Only an open document is written here. The header was already written by `Apertura`, and nothing
// else closes the content.
void ScrittoreCsv::Chiusura(bool documentoAperto)
{
    if (documentoAperto)
        ChiudiDocumento();
}
