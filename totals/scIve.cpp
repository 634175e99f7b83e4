/*
 * Implements the lookups and edits of a document's VAT summary tree: codes hold counterpart
 * accounts keyed by account, and accounts hold cost-centre and competence entries keyed by
 * ChiaveCPCdc. Lookups go through CollChiavi's Item and Esiste, though an account with few entries
 * is first scanned by its fields. The Azzera methods reset a level to its default values while
 * keeping its child collection, emptied. A code's discount levels must be grown with PrepMerceSco
 * before they are written.
 */
#include "scIve.h"

#include "NordaUtil.h"

// ---- scControP ------------------------------------------------------------

scControPCDCComp *scControP::vocePerParti(const QString &psCentroDiCosto, const QString &psCompetenza) const
{
    // An entry of the very cost centre and competence has their key, which
    // is never another entry's: found so, no key is made. A few entries are
    // looked at, one by one.
    if (ocCdcCompetenza.Count() > 8)
        return nullptr;
    for (scControPCDCComp &v : ocCdcCompetenza)
        if (v.osCentroDiCosto == psCentroDiCosto && v.osCompetenza == psCompetenza)
            return &v;
    return nullptr;
}

void scControP::Azzera()
{
    // Assigning a default-built object would replace the collection as well, so it is moved aside
    // first; afterwards it is emptied and put back, so the object keeps its own collection.
    CollChiavi<scControPCDCComp> voci = std::move(ocCdcCompetenza);
    *this = scControP();
    voci.Clear();
    ocCdcCompetenza = std::move(voci);
}

bool scControP::obCdcCompEsiste(const QString &psCentroDiCosto, const QString &psCompetenza) const
{
    // Not found by the scan, either because there are more than 8 entries or because none matches,
    // it still asks the collection by key.
    return vocePerParti(psCentroDiCosto, psCompetenza)
           || ocCdcCompetenza.Esiste(ChiaveCPCdc(psCentroDiCosto, psCompetenza));
}

void scControP::AddCdcComp(const QString &psCentroDiCosto, const QString &psCompetenza)
{
    auto voce = ocCdcCompetenza.Nuovo();
    voce->osKey = ChiaveCPCdc(psCentroDiCosto, psCompetenza);
    voce->osCentroDiCosto = psCentroDiCosto;
    voce->osCompetenza = psCompetenza;
    // The key is copied before the call because the entry is moved into Add, and C++ leaves the
    // evaluation order of Add's arguments unspecified.
    const QString chiave = voce->osKey;
    ocCdcCompetenza.Add(std::move(voce), chiave);
}

scControPCDCComp &scControP::ogCdcComp(const QString &psCentroDiCosto, const QString &psCompetenza) const
{
    if (scControPCDCComp *v = vocePerParti(psCentroDiCosto, psCompetenza))
        return *v;
    return ocCdcCompetenza.Item(ChiaveCPCdc(psCentroDiCosto, psCompetenza));
}

// ---- scIva ----------------------------------------------------------------

void scIva::Azzera()
{
    // Same pattern as scControP::Azzera, keeping the accounts' collection emptied.
    CollChiavi<scControP> conti = std::move(ocCollControPte);
    *this = scIva();
    conti.Clear();
    ocCollControPte = std::move(conti);
}

Importo scIva::odCP(const QString &psConto, bool pbConto, const QString &psCentroDiCosto,
                    const QString &psCompetenza, MembroComune m) const
{
    // An absent account fails here, before pbConto is looked at; with pbConto true the cost centre
    // and competence are ignored.
    const scControP &cp = ogControp(psConto);
    if (pbConto)
        return cp.*m;
    return cp.ogCdcComp(psCentroDiCosto, psCompetenza).*m;
}

void scIva::odCP(const QString &psConto, bool pbConto, const QString &psCentroDiCosto, const QString &psCompetenza,
                 MembroComune m, Importo puNewValue)
{
    scControP &cp = ogControp(psConto);
    if (pbConto)
        cp.*m = puNewValue;
    else
        cp.ogCdcComp(psCentroDiCosto, psCompetenza).*m = puNewValue;
}

bool scIva::obCPEsiste(const QString &psConto) const
{
    return ocCollControPte.Esiste(psConto);
}

bool scIva::obCdcCompEsiste(const QString &psConto, const QString &psCentroDiCosto,
                            const QString &psCompetenza) const
{
    return ogControp(psConto).obCdcCompEsiste(psCentroDiCosto, psCompetenza);
}

void scIva::CPClear()
{
    ocCollControPte.Clear();
}

void scIva::AddControP(const QString &psConto, const QString &psCentroDiCosto, const QString &psCompetenza)
{
    auto cp = ocCollControPte.Nuovo();
    cp->osConto = psConto;
    cp->AddCdcComp(psCentroDiCosto, psCompetenza);
    ocCollControPte.Add(std::move(cp), psConto);
}

void scIva::AddCdcComp(const QString &psConto, const QString &psCentroDiCosto, const QString &psCompetenza)
{
    ogControp(psConto).AddCdcComp(psCentroDiCosto, psCompetenza);
}

scControP &scIva::ogControp(const QString &psControP) const
{
    return ocCollControPte.Item(psControP);
}

scControPCDCComp &scIva::ogCdcComp(const QString &psControP, const QString &psCentroDiCosto,
                                   const QString &psCompetenza) const
{
    return ogControp(psControP).ogCdcComp(psCentroDiCosto, psCompetenza);
}

void scIva::PrepMerceSco(int n)
{
    // Levels never shrink. Example: with levels 1..2 holding 10 and 8, PrepMerceSco(4) gives 10,
    // 8, 8, 8.
    if (n <= m_numSconti)
        return;
    if (m_numSconti == 0) {
        // The first growth starts every level from a default Decimale.
        m_merceSco = QList<Decimale>(n + 1);
    } else {
        const Decimale ultimo = m_merceSco.at(m_numSconti);
        m_merceSco.resize(n + 1);
        for (int i = m_numSconti + 1; i <= n; ++i)
            m_merceSco[i] = ultimo;
    }
    m_numSconti = n;
}

Decimale scIva::odMerceSco(int i) const
{
    // Only an index within existing levels reads the list. With 3 levels, i = 5 returns odMerce,
    // and with no levels even i = -1 returns odMerce without failing.
    if (i <= m_numSconti && m_numSconti != 0) {
        if (i < 0)
            throw ErroreVb::IndiceFuoriIntervallo();
        return m_merceSco.at(i);
    }
    return Decimale(odMerce);
}

void scIva::odMerceSco(int i, const Decimale &pdImpScontato)
{
    // Writing never grows the list; with no levels, only index 0 is accepted.
    if (i < 0 || i > m_numSconti)
        throw ErroreVb::IndiceFuoriIntervallo();
    m_merceSco[i] = pdImpScontato;
}

// ---- scIve ----------------------------------------------------------------

void scIve::AddIva(const QString &psIva)
{
    auto iva = ocCollIva.Nuovo();
    iva->osIva = psIva;
    ocCollIva.Add(std::move(iva), psIva);
}
