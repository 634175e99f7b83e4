#pragma once
// The extraction run behind the window's "&Ok": the checks in their order,
// the confirmation, then in one unit of work, which other sessions' writers
// of the store wait for (SqlBloccoArchivio), the deletion of the year's
// earlier automatic documents (and of every line without a header), the
// renumbering of the documents that remain, and the walk over the source
// query: one store header per source document, one line per accepted row,
// and for invoices one line per extractable expense and one for the stamp
// duty, unless every row of the invoice was left out. Failures of single
// inserts and of an invoice's totals are collected and shown at the end,
// each naming its source document and saying why; any other error rolls
// the whole run back, so the store is exactly as it was, and the message
// says so only when the database confirmed it (a unit the database ended by
// itself ends the run too). The run works on the firm's database (goDb,
// gsConnDb), where the totals engine reads too; while it yields to the
// window's events, what another window would write or begin there is
// refused (GestoreDb::Cessione).

#include "ControlliEstrazione.h"
#include "CursoreSorgente.h"
#include "GestoreDb.h"
#include "Importo.h"
#include "InserimentiRaggruppati.h"
#include "MessaggiEstrazione.h"
#include "ParametriEstrazione.h"
#include "RigaLetta.h"
#include "TipiSpesa.h"

#include <QString>
#include <QVariant>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class scCalcPiedeFat;

// What the window shows while a run goes on; a test may record it.
class AvanzamentoEstrazione
{
public:
    virtual ~AvanzamentoEstrazione() = default;
    // The run starts (hourglass, progress panel) and ends.
    virtual void Inizio() {}
    virtual void Fine() {}
    virtual void Fase(const QString &testo) { Q_UNUSED(testo); }      // labElab
    virtual void Voce(const QString &testo) { Q_UNUSED(testo); }      // LabEstrArt
    virtual void Righe(long elaborate) { Q_UNUSED(elaborate); }       // txt 100
    virtual void TotaleRighe(long totale) { Q_UNUSED(totale); }       // txt 110
    // Lets the window's events run.
    virtual void Cedi() {}
    // Moves the focus to a control ("txt_10", "cob_20").
    virtual void Focus(const QString &controllo) { Q_UNUSED(controllo); }
};

class EstrazioneTS
{
public:
    struct Esito
    {
        enum Stato {
            InCorso,          // a run was already under way: nothing done
            ControlloFallito, // a check failed (its message shown)
            Annullato,        // the operator did not confirm
            NessunDato,       // the source was empty: deletions and renumbering kept
            Eseguito,         // the run ended: the window unloads
            Errore,           // a run-time error: everything rolled back
            ErroreNonAnnullato, // a run-time error whose roll-back the database did not confirm
        } stato = InCorso;
    };

    // Messages go to `messaggi` (the program's message box when null).
    explicit EstrazioneTS(AvanzamentoEstrazione *avanzamento = nullptr, MessaggiEstrazione *messaggi = nullptr);
    ~EstrazioneTS();
    EstrazioneTS(const EstrazioneTS &) = delete;
    EstrazioneTS &operator=(const EstrazioneTS &) = delete;

    Esito Esegui(const ParametriEstrazione &p);
    bool InElab() const { return mbInElab; }

    // What the last run collected, and the time it spent in the totals
    // engine (the figures of a run).
    const QString &Errori() const { return msErrori; }
    long TotaleNonDefinite() const { return mlTotNonDef; }
    qint64 NsecTotali() const { return mlNsecTotali; }

    // The message the run adds to a run-time error after rolling back, and
    // when the database did not confirm the roll-back.
    static QString TestoAnnullamento();
    static QString TestoAnnullamentoNonRiuscito();

private:
    void Prepara(const ParametriEstrazione &p, const ValoriEstrazione &v);
    // The deletions, the renumbering and the walk; false when the source
    // query was empty.
    bool Elabora();
    // The progress total, once the count made meanwhile has ended.
    void MostraTotale();
    // The source document open when the run failed, on a line of its own
    // after the error ("\r\nFattura anno 2024 NumRif 123"), so that the
    // operator knows which to correct; "" when none was open.
    QString DocumentoInCorso() const;
    void Documento();
    // An invoice's article and manual rows, in their order, as the footer
    // calculator reads them.
    QList<RigaLetta> RigheFattura();
    // A row of the source as its line reads it.
    struct RigaLinea
    {
        QString tipo;        // the expense type; empty takes the default
        QString descrizione; // "Articolo ..." or "Conto ..."
        Importo valore;
        ValoreScritto aliquota;
        ValoreScritto natura;
        long long riga = 0; // its number in the source
    };
    void RigaPrimaNota();
    void RigaFattura(const RigaLetta &r);
    void Riga(const RigaLinea &r);
    void ChiudiTest();
    void InsSpese();
    // Whether an expense row of the open invoice is one of its lines.
    static bool SpesaDelDocumento(const RigaLetta &r);
    // A line of the open invoice's expense row.
    void RigaSpesa(const RigaLetta &r);
    void RigaBolli();

    // Writes a line of the open document: a row's (its source row in
    // `rigaFattura`), an expense's or the stamp duty's (`rigaSpesa`). Its
    // number and amount are used up, and an "ND" line counted in its
    // header, whether or not the database takes it. A line the database
    // refuses is collected (the run goes on) as `testo`, the document's year
    // and number, `dopo` and `voce`, then the database's reason on a line of
    // its own.
    void ScriviRiga(const TipoSpesaRiga &riga, Importo valore, const ValoreScritto &rigaFattura,
                    const ValoreScritto &rigaSpesa, const ValoreScritto &aliquota, const ValoreScritto &natura,
                    const QString &testo, const QString &dopo = {}, const QString &voce = {});
    // A failure of a source document as the errors list it: "\r\n",
    // `testo` ending in "anno ", the year and number (" NumRif " of an
    // invoice, " NumReg " of a registration), then `dopo`.
    QString TestoErrore(const QString &testo, int anno, long numRif, const QString &dopo) const;
    // Collects a failure of the open source document, in order with the
    // outcomes of the rows written before it.
    void Errore(const QString &testo, const QString &dopo = {});
    // The outcome of the first line that waits in m_lineeInAttesa: lines
    // carry no text of their own (a line by the hundred thousand), and
    // outcomes come in the order of the lines.
    void EsitoLinea(bool scritta, const QString &motivo);
    // A column of the open document's header (a registration's row);
    // a text of it, Null giving "".
    QVariant campoTestata(int colonna) const;
    QString testo(int colonna) const;
    AvanzamentoEstrazione &avanzamento() { return *m_avanzamento; }
    // Lets the window's events run, the firm's connection kept for the run:
    // another window's save would land inside the run's unit of work.
    void cedi();
    std::optional<GestoreDb::Cessione> m_cessione; // the run's, taken as it starts

    AvanzamentoEstrazione m_nessunAvanzamento;
    AvanzamentoEstrazione *m_avanzamento;
    std::unique_ptr<MessaggiProgrammaEstrazione> m_msgProgramma;
    MessaggiEstrazione &m_msg;
    bool mbInElab = false;

    // The run's parameters and defaults.
    ParametriEstrazione m_par;
    ValoriEstrazione m_valori;
    int miAnno = 0;
    bool mbDaPrimaNota = false;
    QString msTipoSpesaDef;
    QString msTipoSpesaMan;
    QString msTipoSpesaSpese;
    QString msTipoSpesaBolli;

    QString msErrori;
    long mlUltNumRif = 0;
    long mlTotNonDef = 0;
    long mlRighe = 0;
    qint64 mlNsecTotali = 0;
    std::unique_ptr<scCalcPiedeFat> mgCalcPiede;
    std::optional<ConteggioAParte> m_conteggio; // the progress total, while it is counted
    std::optional<CursoreSorgente> m_sorgente;
    std::optional<RigaLetta> m_testata; // the open invoice's, as the footer calculator reads it
    // The store's rows of the run, written a group at a time.
    std::unique_ptr<InserimentiRaggruppati> m_scrittura;
    int m_tabTestate = 0;
    int m_tabRighe = 0;

    // The open source document and its store header, whose values up to
    // tipoDocumento wait in mvTestata until the document is closed. A
    // source year may be 0 or below, so a flag tells whether one is open.
    bool mbDocumentoAperto = false;
    int miAnnoSorg = 0;
    long mlNumRifSorg = 0;
    // The invoice whose rows are read before it opens, which an error in
    // them names rather than the document still open.
    bool mbInLettura = false;
    int miAnnoInLettura = 0;
    long mlNumRifInLettura = 0;
    std::vector<ValoreScritto> mvTestata;
    bool mbRigheScartate = false;
    bool mbSpeseScartate = false;
    long mlRigheNonDef = 0;
    long mlRigDet = 0;
    Importo mdTotRighe;
    // The document's reference type, which its "PR" lines take.
    TipoSpesaDocumento mTipoSpesaRif;
    // The invoice's prices are net of VAT: its taxable rows are grossed up.
    bool mbPrezziNetti = false;

    // Rate and nature of the stamp duty's VAT code, read once per run.
    struct IvaBolli
    {
        ValoreScritto aliquota;
        ValoreScritto natura;
    };
    std::optional<IvaBolli> m_ivaBolli;

    // What the failure of each line written and still waiting would say.
    struct LineaInAttesa
    {
        QString testo;
        QString dopo;
        QString voce;
        int anno = 0;
        long numRif = 0;
        bool nonDefinita = false;
    };
    std::deque<LineaInAttesa> m_lineeInAttesa;
    // The "ND" lines of the document whose header waits that the database
    // took: the end of the run counts only lines it wrote.
    long mlNonDefScritte = 0;
    // The database refused one of its lines: its totals are then made again
    // from the lines written.
    bool m_righeRifiutate = false;
};
