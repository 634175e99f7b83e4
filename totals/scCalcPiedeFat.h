#pragma once
// The footer calculator of one document of the suite (invoice, delivery
// note, order): VAT summary by rate, account and cost centre, payment
// discount, expenses, stamp duty, withholding tax and pension fund, totals,
// amount to pay. The caller names the four tables of the kind of document,
// calls CalcPiedeFat with year and number and reads the public members.
//
// The calculation only reads the database (goDb, gsConnDb) and the menu
// program's values, through its FonteDocumento. Its phases run in a fixed
// order, each reading what the earlier ones left; any failure ends it and is
// recorded in the error list (osErrori, oiNumErrori) with the running phase.
// A calculation whose list is not empty did not produce a complete footer:
// callers test oiNumErrori.
//
// Whether a table has a column is asked of the catalogue once for the
// calculator's life: a caller that outlives a change of the tables (a run
// does not) makes a new calculator.

#include "CollVett.h"
#include "FonteDocumento.h"
#include "Importo.h"
#include "Testo.h"
#include "scIve.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class scCalcPiedeFat
{
public:
    scCalcPiedeFat();
    ~scCalcPiedeFat();
    scCalcPiedeFat(const scCalcPiedeFat &) = delete;
    scCalcPiedeFat &operator=(const scCalcPiedeFat &) = delete;

    std::shared_ptr<scIve> ogIve;      // the VAT summary
    Importo odTotMerce;                // goods value, net of VAT
    Importo odTotEsente;               // amounts on exempt VAT codes
    Importo odTotEsenteAppBol;         // the part of them that counts for the stamp duty
    Importo odTotSpese;                // the document's expenses
    Importo odTotFattura;              // document total
    Importo odTotPagare;               // amount to pay
    Importo odTotImponibile;           // taxable amount
    Importo odTotIva;                  // VAT
    Importo odTotBolli;                // stamp duty
    Importo odTotImpOmaggi;            // gifts of kind "I" on taxable codes, net of VAT
    Importo odTotOmaggiNoIva;          // gift value without the VAT of the kind "S" gifts
    Importo odTotOmaggi;               // gift amount taken off the amount to pay
    Importo odTotImpRitAcc;            // withholding base
    Importo odTotImpRitAccEff;         // the base the withholding rate applies to
    Importo odRitAcc;                  // withholding tax
    Importo ouPercCassaPrev;           // percentage of the (last) pension-fund row
    Importo ouTotCassaPrev;            // pension-fund contribution
    Importo odAbbuono;                 // rounding allowance of the header
    Importo odAcconto;                 // advance already paid
    bool obFattEsente = false;         // every real VAT code is exempt
    QString osGruppoBol;               // account charged with the stamp duty
    QString osMastroBol;
    QString osContoBol;
    Importo odScontoPag;               // payment discount as one percentage
    QString osScontoPag;               // payment discount as written on the header
    bool obApplScontoPag = false;      // a payment discount was applied
    std::shared_ptr<CollVett> ogSpese;     // expense amounts by print reference
    std::shared_ptr<CollVett> ogSpesePerc; // computed expenses by expense row number
    bool obOmaSIvaPres = false;        // a gift row of kind "I" exists
    bool obOmaTotPres = false;         // a gift row of kind "S" exists
    QString osTabTesta;                // header table
    QString osTabDett;                 // detail table
    QString osTabLiv;                  // size-level table; empty when none
    QString osTabSpese;                // expense table; empty when none
    Decimale odTotBolliScad;           // stamp duty charged on the due dates
    bool obBolliEsenti = false;        // the stamp duty goes on an exempt VAT code
    QString osTipoGest;                // "A": chart of accounts joined through the supplier
    bool obErrNoDett = true;           // a document without rows is an error
    // The document, the stamp-duty table, the VAT codes and the menu
    // program's settings (sizes, default revenue account, deposits, pension
    // fund, non-profit firm) are read at every calculation; a caller for whom
    // they cannot change between its calculations (a run that holds the
    // program, in one unit of work) sets this to read the tables and the
    // settings once, and the documents in blocks of consecutive numbers that
    // serve the calculations asked in order.
    bool obDatiFissi = false;
    // Columns of the document's header and rows read besides the
    // calculator's own, for a caller that works on the same rows
    // (FonteDocumento::Tabelle).
    QStringList osColonneTestata;
    QStringList osColonneDettaglio;
    QStringList osColonneSpese;
    QString osErrori;                  // errors of the last calculation
    int oiNumErrori = 0;
    int oiNumSconti = 0;               // largest number of discount levels on one rate
    bool obCassaPrevNoImpon = false;   // the pension fund is not part of the amount to pay
    QString osCassaPrevGruppo;         // pension-fund account
    QString osCassaPrevMastro;
    QString osCassaPrevConto;

    // pbCalcRitAcc restricts the calculation to the rows subject to
    // withholding tax (the second pass of CalcRitAcc); a negative
    // pdPercRitAcc takes the header's rate; pvAddBolli, when given, replaces
    // the header's stamp-duty flag.
    void CalcPiedeFat(int piAnno, long plNumRif, bool pbCalcRitAcc = false, const Decimale &pdPercRitAcc = Decimale(-1),
                      const std::optional<QString> &pvAddBolli = std::nullopt);
    void AzzeraVarPiede();
    // The document's rows, header and expense rows as a calculation reads
    // them, with the columns of osColonneDettaglio, osColonneTestata and
    // osColonneSpese: a run reads them once for both.
    QList<RigaLetta> RigheDettaglio(int piAnno, long plNumRif);
    std::optional<RigaLetta> RigaTestata(int piAnno, long plNumRif);
    // The document's expense rows, of osTabSpese.
    QList<RigaLetta> RigheSpese(int piAnno, long plNumRif);
    // Withholding tax of the last document at another rate.
    void CalcRitAcc(const Decimale &pdPercRitAcc, int piNumDec);
    // Stamp charge of due date n (index 0 reads 0); outside the charges: error 9.
    Decimale odSpeseScad(int piNumScad) const;
    void odSpeseScad(int piNumScad, const Decimale &mdSpesaScad);
    int oiSpeseScadNum() const;
    // VAT-inclusive expense values per code and account.
    void CalcIvSpese(int piNumDec);
    // Goods total after discount level n (1 to oiNumSconti), else 0.
    Decimale odTotMerceSco(int piIndSco) const;

    // VAT kinds "2" to "5" are exempt.
    static bool IvaEsente(const QString &tipoIva);
    // A yes/no flag of the suite's tables and settings: "S" in any case.
    static bool si(const QString &flag);
    // The VAT code under which the expenses whose VAT follows the goods wait
    // to be spread over the document's VAT codes.
    static const QString CodiceDaRipartire;

private:
    friend class TstCalcPiedeFat;

    FonteDocumento::Tabelle tabelle() const;
    // Phases, in the order CalcPiedeFat runs them.
    void eseguiFasi(const Decimale &pdPercRitAcc);
    bool LetturaTestata();
    void LetturaBolli();
    bool LetturaDettagli();
    void LetturaSpese();
    void RipartizioneIvaSpese();
    // The expenses to spread (`daRipartire`) all onto the first code
    // (`primo`) of a document whose codes are all exempt, or onto the
    // taxable codes in proportion to their share of `totaleImpon`; `ivati`
    // for VAT-inclusive prices.
    void ripartisciSuEsente(const scIva &daRipartire, const QString &primo, bool ivati);
    void ripartisciInProporzione(const scIva &daRipartire, Importo totaleImpon, bool ivati);
    // Each taxable code's incidence on `totale`, the codes without a positive
    // taxable amount left out when `soloPositivi`; false when one falls
    // outside 0..100.
    bool assegnaIncidenze(Importo totale, bool soloPositivi);
    void CalcolaRitenuta(const Decimale &pdPercRitAcc);
    void CalcoloTotali();
    void preparaBolli();
    void CalcoloBolli();
    void ParteFinale();

    void CalcScontoPag(const QString &psPrezziIvati, int piNumDec);
    void CalcIva(const QString &psPrezziIvati, int piNumDec);
    void AccodaErrore(long numero, const QString &messaggio);

    // Helpers shared by the phases.
    Importo arrotonda(const Decimale &valore) const;
    // The data a new VAT code of the summary takes from TabIva: the row's
    // VAT columns from position `primaIva` on.
    struct DatiIva
    {
        QString descrizione, descrLunga, descrMemo, tipoIva, applBolloEse;
        Importo aliquota;
        bool esente = false;
    };
    DatiIva leggiDatiIva(const RigaLetta &riga, int primaIva, const QString &codice) const;
    // The same of a detail row, kept by code in a run.
    DatiIva datiIvaDettaglio(const RigaLetta &riga, const QString &codice);
    // A row whose VAT code TabIva does not know, or knows without a rate,
    // is an error (94).
    void verificaIva(const RigaLetta &riga, int primaIva, const QString &codice) const;
    // Code and VAT data of an expense row: its own code, or the spreading code.
    QString codiceSpesa(const RigaLetta &riga, DatiIva &dati);
    static QString contoSpesa(const RigaLetta &riga);
    // Whether a fixed amount applies to the goods total within its limits.
    static bool nellaFascia(Importo base, Importo minimo, Importo massimo);
    static Importo limita(Importo importo, Importo minimo, Importo massimo);
    void rigaSpesa(const RigaLetta &riga);
    void rigaBolliTratte(const RigaLetta &riga);
    void sommaSpesa(const QString &rifStampa, Importo importo);
    void creaCodice(const QString &chiave, const DatiIva &dati);
    void creaConto(const QString &chiave, const QString &conto, const QString &cdc, const QString &competenza);
    void posta(const QString &chiave, const QString &conto, const QString &cdc, const QString &competenza,
               MembroComune membro, Importo valore);
    void livelliSconto(const QString &chiave, Importo prezzo, const Decimale &quantita, const QString &sconti);
    // The stamp's code's data, read once in a run.
    DatiIva datiIvaBolli();
    DatiIva leggiDatiIvaBolli() const;
    void bolliSuScadenze();
    void aggiungiBolli(Importo bolli);

    // A run's VAT codes' data, by code, and the stamp's by where they come
    // from ("T" the stamp table, "I" TabIva) and code.
    QHash<ChiaveTesto, DatiIva> m_datiIva;
    QHash<ChiaveTesto, DatiIva> m_datiIvaBolli;
    QString m_connDatiIva;
    // Shared with the calculator of the withholding's second pass, which
    // reads the same document.
    std::shared_ptr<FonteDocumento> mFonte = std::make_shared<FonteDocumento>();
    std::optional<RigaLetta> mTestata;
    QList<RigaLetta> mSpese;        // the expense rows of this calculation
    int miAnno = 0;
    long mlNumRif = 0;
    QString msFase;
    bool mbCalcRitAcc = false;
    std::optional<QString> mvAddBolli;

    // From the menu program's settings.
    bool mbGesTaglie = false;
    QString msContoVenDef;
    bool mbGestVuoti = false;
    // From the header.
    bool mbScoPagSuDett = false;
    QString msRegimeMargine;
    QString msPrezziIvati;
    int miNumDec = 0;
    QString msMoneta;
    QString msTipoEffetto;

    // Stamp duty: the stamp table or the bill-stamp row of the expenses.
    bool mbBolliPresenti = false;   // stamp data found: the stamp phase runs
    bool mbSpesaTratte = false;     // a bill-stamp row: stamps per due date
    std::optional<RigaLetta> mBolli; // the stamp table's row in this calculation, if read
    QString msCodIvaBolli;
    QString msContoBolli;
    Importo muPercBolloTratte;
    Importo muMaxNoBollo;
    Importo muBolloEsente;
    Importo muArrotBolli;
    Importo muScaBolli[6];
    Importo muImpBolli[6];
    QString msModoArrotTratte;
    Decimale mdMinBolloTratte;
    Decimale mdMaxBolloTratte;

    Importo muBaseMerce;            // goods total net of VAT
    bool mbCassaPrevPresente = false; // an expense row is a pension-fund row
    QList<Decimale> mdMerceSco{Decimale()};
    QList<Decimale> mdSpeseScad{Decimale()};
};
