// The calculator's frame: creation, reset, the phases in their order, the
// error list and the values read after a calculation.
#include "scCalcPiedeFat.h"

#include "ErroreVb.h"
#include "Globali.h"
#include "Testo.h"

#include <new>

scCalcPiedeFat::scCalcPiedeFat() = default;
scCalcPiedeFat::~scCalcPiedeFat() = default;

// The shared containers are created on first use and afterwards only emptied, so the same objects
// survive across runs.
void scCalcPiedeFat::AzzeraVarPiede()
{
    if (!ogIve)
        ogIve = std::make_shared<scIve>();
    ogIve->Clear();

    odTotMerce = odTotEsente = odTotEsenteAppBol = odTotSpese = odTotFattura = odTotIva = odTotBolli = Importo();
    odAbbuono = odAcconto = odTotOmaggi = odTotOmaggiNoIva = Importo();
    obFattEsente = false;
    osErrori.clear();
    oiNumErrori = 0;

    odTotPagare = odTotImponibile = odTotImpOmaggi = odTotImpRitAcc = odTotImpRitAccEff = odRitAcc = Importo();
    osGruppoBol.clear();
    osMastroBol.clear();
    osContoBol.clear();
    obApplScontoPag = false;
    odScontoPag = Importo();
    osScontoPag.clear();
    obOmaSIvaPres = obOmaTotPres = false;
    oiNumSconti = 0;

    // One element is kept for the unused index 0.
    mdMerceSco = {Decimale()};

    if (!ogSpese)
        ogSpese = std::make_shared<CollVett>();
    if (!ogSpesePerc)
        ogSpesePerc = std::make_shared<CollVett>();
    ogSpese->Azzera();
    ogSpesePerc->Azzera();
}

// Failures of any phase are queued in the error list rather than propagated. The cleanup after the
// try runs in every case.
void scCalcPiedeFat::CalcPiedeFat(int piAnno, long plNumRif, bool pbCalcRitAcc, const Decimale &pdPercRitAcc,
                                  const std::optional<QString> &pvAddBolli)
{
    mbCalcRitAcc = pbCalcRitAcc;
    mvAddBolli = pvAddBolli;
    std::optional<FonteDocumento::Calcolo> calcolo;
    try {
        AzzeraVarPiede();
        miAnno = piAnno;
        mlNumRif = plNumRif;
        // The calculation scope lives until the function returns, spanning all the phases.
        calcolo.emplace(*mFonte, tabelle(), obDatiFissi);
        eseguiFasi(pdPercRitAcc);
    } catch (const ErroreVb &e) {
        AccodaErrore(e.numero(), e.descrizione());
    } catch (const std::bad_alloc &) {
        AccodaErrore(ErroreVb::MemoriaEsaurita, QStringLiteral("Memoria esaurita"));
    } catch (const std::exception &e) {
        // Standard exceptions other than memory exhaustion are queued as error 5.
        AccodaErrore(5, QString::fromLocal8Bit(e.what()));
    }
    // msFase is cleared only after AccodaErrore has used it for the message. The header, stamps
    // and expense rows are dropped so that they do not outlive the run.
    msFase.clear();
    mTestata.reset();
    mBolli.reset();
    mSpese.clear();
}

FonteDocumento::Tabelle scCalcPiedeFat::tabelle() const
{
    return {osTabTesta, osTabDett, osTabLiv, osTabSpese, osTipoGest, osColonneDettaglio, osColonneTestata, osColonneSpese};
}

QList<RigaLetta> scCalcPiedeFat::RigheSpese(int piAnno, long plNumRif)
{
    // Each single read opens the same calculation scope that CalcPiedeFat uses.
    const FonteDocumento::Calcolo lettura(*mFonte, tabelle(), obDatiFissi);
    return mFonte->spese(piAnno, plNumRif);
}

std::optional<RigaLetta> scCalcPiedeFat::RigaTestata(int piAnno, long plNumRif)
{
    const FonteDocumento::Calcolo lettura(*mFonte, tabelle(), obDatiFissi);
    return mFonte->testata(piAnno, plNumRif);
}

QList<RigaLetta> scCalcPiedeFat::RigheDettaglio(int piAnno, long plNumRif)
{
    const FonteDocumento::Calcolo lettura(*mFonte, tabelle(), obDatiFissi);
    return mFonte->dettagli(piAnno, plNumRif);
}

// If the header or the detail reading returns false, the run ends without totals. Withholding and
// stamps are computed only when mbCalcRitAcc is false.
void scCalcPiedeFat::eseguiFasi(const Decimale &pdPercRitAcc)
{
    if (!LetturaTestata())
        return;
    LetturaBolli();
    if (!LetturaDettagli())
        return;
    LetturaSpese();
    RipartizioneIvaSpese();
    if (!mbCalcRitAcc)
        CalcolaRitenuta(pdPercRitAcc);
    CalcoloTotali();
    if (!mbCalcRitAcc && mbBolliPresenti)
        CalcoloBolli();
    ParteFinale();
}

void scCalcPiedeFat::AccodaErrore(long numero, const QString &messaggio)
{
    // Only the first 30 messages are written, and the 31st adds a row of dots. The count goes on
    // growing, so oiNumErrori can exceed what osErrori shows.
    if (oiNumErrori < 30)
        osErrori += QStringLiteral("Errore n°") + goUtil.TestoNumero(numero) + QStringLiteral(" : ") + messaggio
                    + QStringLiteral(" in ") + QStringLiteral(" CalcPiedeFat (") + msFase + QStringLiteral(") ")
                    + QStringLiteral("\r\n");
    else if (oiNumErrori == 30)
        osErrori += QStringLiteral("..............");
    ++oiNumErrori;
}

Decimale scCalcPiedeFat::odTotMerceSco(int piIndSco) const
{
    // Out-of-range indexes, including 0, give zero rather than an error.
    if (piIndSco >= 1 && piIndSco <= oiNumSconti && piIndSco < mdMerceSco.size())
        return mdMerceSco.at(piIndSco);
    return Decimale();
}

Decimale scCalcPiedeFat::odSpeseScad(int piNumScad) const
{
    if (piNumScad < 0 || piNumScad >= mdSpeseScad.size())
        throw ErroreVb::IndiceFuoriIntervallo();
    return mdSpeseScad.at(piNumScad);
}

void scCalcPiedeFat::odSpeseScad(int piNumScad, const Decimale &mdSpesaScad)
{
    if (piNumScad < 0 || piNumScad >= mdSpeseScad.size())
        throw ErroreVb::IndiceFuoriIntervallo();
    mdSpeseScad[piNumScad] = mdSpesaScad;
}

int scCalcPiedeFat::oiSpeseScadNum() const
{
    // Index 0 is unused. A list with a single installment whose expense rounds to zero counts as
    // none.
    const qsizetype limite = mdSpeseScad.size() - 1;
    if (limite <= 0)
        return 0;
    if (limite == 1 && goUtil.Arrotonda(mdSpeseScad.at(1), QStringLiteral("A"), 1, -8).zero())
        return 0;
    return int(limite);
}

// ---- helpers shared by the phases ------------------------------------------

Importo scCalcPiedeFat::arrotonda(const Decimale &valore) const
{
    // The value is rounded to the document's number of decimals.
    return Importo::da(goUtil.Arrotonda(valore, QStringLiteral("A"), 1, -miNumDec));
}

void scCalcPiedeFat::verificaIva(const RigaLetta &riga, int primaIva, const QString &codice) const
{
    // A rate that is present is enough; nothing else is checked.
    if (!riga.nullo(primaIva + ColIva::Aliquota))
        return;
    // The joined columns are empty alike for an unknown code and for a
    // known one whose rate is empty: the operator must know which to mend.
    if (mFonte->iva(codice))
        throw ErroreVb(94, QStringLiteral("Uso non valido di Null: aliquota del codice IVA '%1' non impostata in TabIva")
                               .arg(codice));
    throw ErroreVb(94, QStringLiteral("Uso non valido di Null: codice IVA '%1' non trovato in TabIva").arg(codice));
}

scCalcPiedeFat::DatiIva scCalcPiedeFat::datiIvaDettaglio(const RigaLetta &riga, const QString &codice)
{
    // A run's rows take each code's data from TabIva as read once: the
    // data of a code are the same on all its rows.
    if (!obDatiFissi)
        return leggiDatiIva(riga, ColDettaglio::PrimaIva, codice);
    // Those of the connection.
    if (m_connDatiIva != gsConnDb) {
        m_datiIva.clear();
        m_datiIvaBolli.clear();
        m_connDatiIva = gsConnDb;
    }
    auto it = m_datiIva.constFind({codice});
    if (it == m_datiIva.constEnd())
        it = m_datiIva.insert({codice}, leggiDatiIva(riga, ColDettaglio::PrimaIva, codice));
    return *it;
}

scCalcPiedeFat::DatiIva scCalcPiedeFat::leggiDatiIva(const RigaLetta &riga, int primaIva, const QString &codice) const
{
    DatiIva d;
    verificaIva(riga, primaIva, codice);
    d.aliquota = riga.importo(primaIva + ColIva::Aliquota);
    d.tipoIva = riga.testo(primaIva + ColIva::TipoIva);
    d.esente = IvaEsente(d.tipoIva);
    d.descrizione = riga.testo(primaIva + ColIva::DescrizioneBreve);
    d.descrLunga = riga.testo(primaIva + ColIva::Descrizione);
    d.descrMemo = riga.testo(primaIva + ColIva::DescrMemo);
    d.applBolloEse = riga.testo(primaIva + ColIva::ApplBolloEse);
    return d;
}

bool scCalcPiedeFat::IvaEsente(const QString &tipoIva)
{
    const QString t = tipoIva.trimmed();
    // Only types 2 to 5 are exempt, after trimming blanks; an empty type counts as taxable.
    return t == u"2" || t == u"3" || t == u"4" || t == u"5";
}

bool scCalcPiedeFat::si(const QString &flag)
{
    return UgualeTesto(flag, QStringLiteral("S"));
}

void scCalcPiedeFat::creaCodice(const QString &chiave, const DatiIva &dati)
{
    if (ogIve->obEsiste(chiave))
        return; // the first row of a code describes it
    ogIve->AddIva(chiave);
    scIva &iva = ogIve->ogIva(chiave);
    iva.osDescrizione = dati.descrizione;
    iva.osDescrLunga = dati.descrLunga;
    iva.osDescrMemo = dati.descrMemo;
    iva.osTipoIva = dati.tipoIva;
    iva.odAliquota = dati.aliquota;
    iva.obIvaEsente = dati.esente;
    iva.osApplBolloEse = dati.applBolloEse;
}

void scCalcPiedeFat::creaConto(const QString &chiave, const QString &conto, const QString &cdc,
                               const QString &competenza)
{
    scIva &iva = ogIve->ogIva(chiave);
    // A new account is created with its first entry. Otherwise only a missing cost-centre and
    // period entry is added.
    if (!iva.obCPEsiste(conto))
        iva.AddControP(conto, cdc, competenza);
    else if (!iva.obCdcCompEsiste(conto, cdc, competenza))
        iva.AddCdcComp(conto, cdc, competenza);
}

// The code, the account and the entry must already exist, made by creaCodice and creaConto.
void scCalcPiedeFat::posta(const QString &chiave, const QString &conto, const QString &cdc,
                           const QString &competenza, MembroComune membro, Importo valore)
{
    // The code, its account and the account's entry, each looked up once.
    scIva &iva = ogIve->ogIva(chiave);
    iva.*membro += valore;
    scControP &cp = iva.ogControp(conto);
    cp.*membro += valore;
    cp.ogCdcComp(cdc, competenza).*membro += valore;
}
