#pragma once
// The VAT summary of a document: one scIva per VAT code, each with one
// scControP per counterpart account, each with one scControPCDCComp per cost
// centre and competence. Every level carries the same 18 amounts so that a
// phase can post a value at the code, the account and the entry, and later
// phases read and correct them. The tree does no arithmetic; it creates,
// finds, removes and stores, and fails (ErroreVb) on an absent or duplicate
// key as its collections do.

#include "CollChiavi.h"
#include "Importo.h"

#include <QList>
#include <QString>

// The amounts every level carries.
struct ImportiComuni
{
    Importo odImpon;             // taxable amount
    Importo odImpos;             // VAT
    Importo odMerce;             // goods: rows of gift code "N" that are not deposits
    Importo odTotImpoImpos;      // taxable amount plus VAT
    Importo odIvaOmaggioT;       // VAT of the gift rows of kind "S"
    Importo odImpOmaggioT;       // taxable amount of the gift rows of kind "S"
    Importo odSVal;              // rows not subject to the payment discount
    Importo odSValPerSco;        // rows subject to it
    Importo odScoPagam;          // payment discount on odSValPerSco
    Importo odSValOmaggio;       // gift rows of kind "I" not subject to it
    Importo odSValOmaggioPerSco; // gift rows of kind "I" subject to it
    Importo odScoPagamOmaggio;   // payment discount on odSValOmaggioPerSco
    Importo odSValOmaggioT;      // gift rows of kind "S"
    Importo odSValSpese;         // expenses not subject to the payment discount
    Importo odSValSpesePerSco;   // expenses subject to it
    Importo odScoPagamSpese;     // payment discount on odSValSpesePerSco
    Importo odSValIvSpese;       // odSValSpese with its VAT
    Importo odSValIvSpesePerSco; // odSValSpesePerSco with its VAT
};
// One of the 18 amounts, the "name" by which the odCP properties reach it.
using MembroComune = Importo ImportiComuni::*;

class scControPCDCComp : public ImportiComuni
{
public:
    QString osKey;
    QString osCentroDiCosto;
    QString osCompetenza;

    // Back to the state as made (CollChiavi::Nuovo).
    void Azzera() { *this = scControPCDCComp(); }
};

class scControP : public ImportiComuni
{
public:
    QString osConto;
    CollChiavi<scControPCDCComp> ocCdcCompetenza;

    const QString &osIndex() const { return osConto; }
    void osIndex(const QString &valore) { osConto = valore; }
    // Back to the state as made (CollChiavi::Nuovo), its entries kept for
    // making again.
    void Azzera();
    bool obCdcCompEsiste(const QString &psCentroDiCosto, const QString &psCompetenza) const;
    void AddCdcComp(const QString &psCentroDiCosto, const QString &psCompetenza);
    scControPCDCComp &ogCdcComp(const QString &psCentroDiCosto, const QString &psCompetenza) const;

private:
    scControPCDCComp *vocePerParti(const QString &psCentroDiCosto, const QString &psCompetenza) const;
};

class scIva : public ImportiComuni
{
public:
    QString osIva;
    QString osDescrizione;
    QString osDescrMemo;
    QString osDescrLunga;
    QString osTipoIva;
    bool obIvaEsente = false;
    Importo odAliquota;
    bool obForzato = false;
    Importo odBaseScoPagam;
    Importo odTotScoPagam;
    QString osApplBolloEse;
    Importo odIncid;
    Importo odValIvScorp;
    Importo odSpeseRipart;
    CollChiavi<scControP> ocCollControPte;
    Importo odSpeseAccRiga;
    bool obIvaBolli = false;

    const QString &osIndex() const { return osIva; }
    void osIndex(const QString &valore) { osIva = valore; }
    // Back to the state as made (CollChiavi::Nuovo), its accounts kept for
    // making again.
    void Azzera();

    // Amount m of the counterpart (pbConto true) or of its entry of the
    // cost centre and competence (pbConto false).
    Importo odCP(const QString &psConto, bool pbConto, const QString &psCentroDiCosto, const QString &psCompetenza,
                 MembroComune m) const;
    void odCP(const QString &psConto, bool pbConto, const QString &psCentroDiCosto, const QString &psCompetenza,
              MembroComune m, Importo puNewValue);

    bool obCPEsiste(const QString &psConto) const;
    // Fails like a lookup when the counterpart is absent.
    bool obCdcCompEsiste(const QString &psConto, const QString &psCentroDiCosto, const QString &psCompetenza) const;
    void CPClear();
    // A counterpart is always created with its first entry.
    void AddControP(const QString &psConto, const QString &psCentroDiCosto, const QString &psCompetenza);
    void AddCdcComp(const QString &psConto, const QString &psCentroDiCosto, const QString &psCompetenza);
    scControP &ogControp(const QString &psControP) const;
    scControPCDCComp &ogCdcComp(const QString &psControP, const QString &psCentroDiCosto,
                                const QString &psCompetenza) const;

    // Discount levels: the goods value after each step of the rows' chained
    // discounts, levels 1 to oiNumSconti (level 0 unused).
    int oiNumSconti() const { return m_numSconti; }
    // At least n levels; new ones start from the highest level so far.
    void PrepMerceSco(int n);
    // Level i, or odMerce when i is beyond the levels or there are none.
    Decimale odMerceSco(int i) const;
    void odMerceSco(int i, const Decimale &pdImpScontato);

private:
    QList<Decimale> m_merceSco{Decimale()};
    int m_numSconti = 0;
};

class scIve
{
public:
    CollChiavi<scIva> ocCollIva;

    bool obEsiste(const QString &psIva) const { return ocCollIva.Esiste(psIva); }
    void Clear() { ocCollIva.Clear(); }
    void AddIva(const QString &psIva);
    scIva &ogIva(const QString &psIva) const { return ocCollIva.Item(psIva); }

    // The indexed properties: member m of the code psIva; an absent code fails
    // and nothing is stored.
    template <typename V, typename C>
    V Leggi(const QString &psIva, V C::*m) const
    {
        return ogIva(psIva).*m;
    }
    template <typename V, typename C>
    void Scrivi(const QString &psIva, V C::*m, const V &valore)
    {
        ogIva(psIva).*m = valore;
    }

    int oiNumSconti(const QString &psIva) const { return ogIva(psIva).oiNumSconti(); }
    Decimale odMerceSco(const QString &psIva, int piIndSconto) const { return ogIva(psIva).odMerceSco(piIndSconto); }
    void odMerceSco(const QString &psIva, int piIndSconto, const Decimale &pdImpScontato)
    {
        ogIva(psIva).odMerceSco(piIndSconto, pdImpScontato);
    }
    void PrepMerceSco(const QString &psIva, int piIndSconto) { ogIva(psIva).PrepMerceSco(piIndSconto); }
};
