#pragma once
// The suite's detail-line component (LinPag): the lines of one document in
// a grid and the fields of the line shown, which it reads, checks, inserts,
// changes and deletes in its table, one row at a time and by key (never
// through the query that shows them). The window declares the table, the
// fields and their boxes, the grid, its Data control and the toolbar, and
// routes every toolbar command and key command to EseguiPulsante.
//
// States (oiFlagOpe):
//   0  no line shown (none yet, or a read-only page without lines)
//   1  a stored line shown; its fields may be changed and saved
//   2  a new line being entered: a row of its own in the grid, after the
//      current line when oiInsPosiz is 1 (at olPosInserimento, from 0),
//      else after the last
// Leaving a line (a move, a new line, a refresh) saves its changes first; a
// new line nothing was typed into is dropped. A stored line is written only
// in the columns of the fields changed, and only while each holds what was
// read; a line is deleted only while every field does (else 3197: another
// workstation changed it, or put another line under its number). A new
// line inserted before others is saved with the number its window gave it
// and then takes the place after the line it followed: the lines after it
// move down one number, in the same unit of work. A number the window gave
// that another workstation took meanwhile (the key refuses it) is given
// again by the window, up to ten times.
//
// Commands: "Nuovo", "Salva", "Cancella" (the selected rows, or the line
// shown), "Annulla", "Duplica", "Punta" and "VaiA" (the window's bookmark),
// "Inizio", "Fine", "Precedente", "Successiva", "PageUp", "PageDown",
// "Aggiorna" (the window's DatRefresh), "Chiudi", "Menu". "VarKey" and
// "Trova" are not offered (a line's key is never typed, and a document's
// lines are few); "Copia", "Taglia" and "Incolla" are left to the window.
// "EsciNoSalva" shows while a line holds changes not saved (oiStatoUscita
// 1). A read-only page (oiAbilRW 0) shows and moves but never writes.
//
// Operations after which the window is called back (AbilitaPers), with the
// moment of each: PersLPaPri before, PersLPaDop after.
//   3  "Aggiorna"                  4  the fields were checked (ControllaCampi)
//   6  "Annulla"                   7  the state changed: element 0 the new one
//   8  a new, empty line: element 0 the state, element 1 True
//  10  the line is saved, in the unit of work of the writing; before it, the
//      answer 1 stops the save with the text of pvRit as its message
//  13  a move to another line     16  a stored line has been shown
//  17  the selected lines are deleted: element 0 how many; the hook after
//      runs in the unit of work, with pvRit an empty text and the result
//      set already read again without them
//  19  "Duplica"                  20  the page closes (ChiudiPagina)
// A hook answering 1 before (its result, or pvRit the number 1) abandons
// its operation; a hook that fails
// (throws) abandons it too: the failure is shown, and the lines and the
// database stay as they were.

#include "CampoDichiarato.h"
#include "ComponentiForm.h"
#include "ErroreVb.h"
#include "GestoreRecordset.h"
#include "Importo.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class ControlloDati;
class DatiComuni;
class GestoreDb;
class QAction;
class QLineEdit;
class QTableView;

// What the line component asks of the window it serves (ogForm).
class ClienteRighe
{
public:
    virtual ~ClienteRighe() = default;
    // The hooks, called only for the operations the window enabled.
    virtual QVariant PersLPaPri(int piOper, QVariant &pvRit, QVariantList &pvArray) = 0;
    virtual QVariant PersLPaDop(int piOper, QVariant &pvRit, QVariantList &pvArray) = 0;
    // "Aggiorna": the window reads the lines again (AggiornaDati) and lays
    // its columns out.
    virtual void DatRefresh() = 0;
    // The grid's column captions and widths, once the lines are open.
    virtual void PersColonne() {}
    // A property of the field behind a grid column: "Type" (DAO's codes)
    // puts numbers on the right.
    virtual QVariant ovField(int piColIndex, const QVariant &psProprieta) = 0;
    // The bookmark the component keeps in the window ("Punta", "VaiA").
    virtual QString ovfrmBookmark() const = 0;
    virtual void setOvfrmBookmark(const QString &psBookmark) = 0;
    // The program's message box (the number of the button pressed, 1 the
    // first) and its error report.
    virtual int MessaggioRighe(const QString &testo, const QStringList &pulsanti, int predefinito) = 0;
    virtual void ErroreRighe(const ErroreVb &errore) = 0;
};

// A field declared to the component.
struct CampoRiga : CampoDichiarato
{
    QString osTitolo;         // caption of its column in the grid
    bool collegato = false;   // a key part that comes from the header: kept as its box holds it
    bool protetto = false;    // never typed by the operator
    QString osFormatoGriglia; // how the grid shows it
};

class LinPag : public ComponenteRighe
{
    Q_OBJECT
public:
    explicit LinPag(QObject *parent = nullptr);
    ~LinPag() override;

    enum Operazione {
        OpAggiorna = 3, OpControllo = 4, OpAnnulla = 6, OpStato = 7, OpNuova = 8, OpSalva = 10,
        OpSpostamento = 13, OpMostrata = 16, OpCancella = 17, OpDuplica = 19, OpChiusura = 20
    };
    enum Risposta { RispostaNonProcedere = 1 };

    // ---- in the interface order of the suite's component ----
    // The window, which must be a ClienteRighe (error 438 otherwise).
    void setOgForm(QWidget *finestra);
    // ogToolbar: the window's toolbar, its buttons named by their keys.
    GestoreDb *ogDb = nullptr;
    QString osConnDb;
    QPointer<QLineEdit> ogCampoRiga; // the line's number
    QPointer<QWidget> ogCampoPrimo;  // the field a line starts from
    QPointer<QTableView> ogGriglia;
    QPointer<ControlloDati> ogData;
    QPointer<QLineEdit> ogTxtRiga;   // "current / total"
    QString osFormatoData;           // dates in the grid ("dd/mm/yyyy")
    QString osTabella;
    QPointer<DatiComuni> ogDatiComuni;
    int oiInsPosiz = 0;
    long olPosInserimento = -1;
    int oiRigaGriglia = -1;          // the grid row the new line shows at; -1 at the bottom
    long olColTesto = 0x80000008L;
    long olColGrigio = 0x80000011L;
    long olColErrore = 255;
    long olColSfondo = 0x80000005L;

    // Declares a field, in the suite's seventeen settings: the column; its
    // box; the caption of its grid column; (unused); the description
    // messages give; key part (1); (unused); link (2: a key part from the
    // header); (unused twice); the default; the numeric format as a number
    // (-14.2: a sign, 14 digits, 2 decimals; 0 none); obligatory (True or
    // any number but 0); the box's display mask; the grid's; (unused); the
    // protection (-1: never typed). Error 5 for a wrong setting. Answers
    // the field's position.
    int AggiungiCampo(const QString &campo, QLineEdit *casella, const QString &titolo, const QVariant &,
                      const QString &descrizione, int chiave, const QVariant &, int collegamento, const QVariant &,
                      const QVariant &, const QVariant &predefinito, const Decimale &formatoNumerico,
                      const QVariant &obbligatorio, const QString &formato, const QString &formatoGriglia,
                      const QVariant &, int protezione);
    // The grid keeps the line shown in view after the window was resized.
    void Ridimensiona();
    // Readies the field for typing (a number loses its grouping); its
    // value comes back in `valore` when asked.
    void EntraCampo(const QString &campo, QVariant *valore = nullptr);
    // Takes `testo` into the field, checks it and shows it formatted; a
    // wrong value leaves the field in olColErrore. True when good.
    bool ValidaCampo(const QString &campo, const QString &testo);
    // Reads the lines again, standing on the same line.
    void AggiornaDati();
    // Runs a command: an empty text when it went through, else why not
    // (already shown to the operator).
    QString EseguiPulsante(const QString &chiave);
    // Opens the lines of the query, with `valori` bound to its placeholders,
    // and shows them in the grid.
    void ApriRighe(const QString &sql, const QVariantList &valori = {});
    // The grid's current row changed: the line of that row is shown (the
    // line left is saved first). The texts of the position come back; the
    // grid's last row and column change nothing.
    void CambioRiga(int ultimaRiga, int ultimaColonna, QString &corrente, QString &totale);
    // Ends the change of the line shown: a stored line takes back its stored
    // values, a new one is dropped.
    void TerminaModifica();
    void AbilitaPers(int piOper, bool abilita = true);
    // The lines: the result set and the handle of its rows, standing on
    // the line shown.
    GestoreRecordset *ogRecordset() { return &m_rs; }
    int oiFlagOpe() const { return m_stato; }
    // The text of a field's box.
    QString TestoCampo(const QString &campo);
    const QString &osNomeRecordset() const { return m_h; }
    void RecCorrSuTot(QString &corrente, QString &totale) const override;
    // Shows the first line; a document without lines begins a new one
    // (state 0 when read-only).
    void AvviaPagina();
    // The message of the last save that did not go through; empty after a
    // good one.
    const QString &osMsgErrore() const { return m_msgErrore; }
    // The grid's selection changed: while a new line is entered it stays
    // on that line (`annulla` comes back True).
    void CambioSelezione(bool &annulla);
    // The changes of the line shown: "" none; with `salva` they are saved:
    // "-1" done, else the changed fields' names ("Importo,") with the
    // reason in osMsgErrore; without, they are dropped: "-2".
    QString VerificaModifica(bool salva);
    // True when the window may close: a new line with nothing typed is
    // dropped; changes not saved stay (oiStatoUscita tells of them).
    bool ChiudiPagina();
    // Why the line cannot be saved (a field's message), empty when it can;
    // only `campo` when one is named. A value not of its kind paints its
    // field in olColErrore.
    QString ControllaCampi(const QString &campo = {});
    // Takes charge of the buttons of ogToolbar; `siglaPrg` changes nothing.
    void ImpostaToolbar(const QString &siglaPrg);
    // 1 while a line holds changes not saved: leaving loses them.
    int oiStatoUscita() const;
    void setOiAbilRW(int valore) override;
    // ovLeggiPar (ComponenteForm): "MsgAnn" "N" drops a line on "Annulla"
    // without asking.
    // The width (twips) and caption of a grid column by its name; error
    // 3265 for a column the query does not have.
    void ImpostaLargCol(const QString &colonna, int larghezza);
    void ImpostaTitCol(const QString &colonna, const QString &didascalia);

    // A declared field by its column name; error 3265 for another name.
    CampoRiga &ocCampi(const QString &campo);

private:
    bool Nuova(bool copia);
    bool Salva();
    // The line's unit of work: its row written, the hook after the save
    // run, committed; the line's key. Errors reach the caller, the unit
    // rolled back.
    QVariantList Scrivi(int stato, CampoRiga *numero);
    QString Cancella();
    QString Annulla();
    bool Lascia();
    void Vai(int riga);
    void VaiAChiave(const QVariantList &chiave, int rigaAltrimenti);
    void Mostra(int riga);
    void LasciaNuova();
    void Rileggi();
    void SuRiga(int rigaRs);
    // After a new line was inserted as `nuovo` to follow line `prima`: the
    // lines after `prima` take the next number each, the new one prima + 1.
    void SpostaDopo(const QString &colNumero, qlonglong prima, qlonglong nuovo);
    void Evidenzia(int rigaGriglia);
    QString VaiASegnalibro();
    void FormattaGriglia();
    void ImpostaStato(int stato);
    void AggiornaPulsanti();
    void AggiornaPosizione();
    void Congela();
    void FissaOriginali();
    // The field's text differs from the one it had when the line was shown
    // or begun.
    bool Cambiato(CampoRiga *campo) const;
    bool Cambiata() const;
    QString CampiCambiati() const;
    QVariantList ChiaveRiga(int rigaRs);
    QString SqlChiave(const QVariantList &chiave, QVariantList &valori) const;
    // The non-key fields' values on the result set's current row, by column.
    QHash<QString, QVariant> LettiRiga();
    // The line's key and, for each column, the value read there, as a
    // WHERE; their values appended to `valori`.
    QString DoveComeLetta(const QVariantList &chiave, const QHash<QString, QVariant> &letti, const QStringList &colonne,
                          QVariantList &valori) const;
    // Why a write under the line's key found no line as it was read: gone
    // (3021) or changed by another workstation (3197, `seCambiata`).
    ErroreVb Rifiuto(const QVariantList &chiave, const QString &seCambiata) const;
    QString SqlDocumento(QVariantList &valori) const;
    int RigaRs(int rigaGriglia) const;
    int RighePagina() const;
    CampoRiga *CampoNumero() const;

    bool Prima(int operazione, QVariantList &dati, QVariant *risposta = nullptr);
    void Dopo(int operazione, QVariantList &dati);
    bool Abilitata(int operazione) const { return m_abilitate.contains(operazione); }
    int Chiedi(const QString &testo, const QStringList &pulsanti, int predefinito = 1);
    QString Rifiuta(const QString &messaggio);
    QAction *Pulsante(const char *chiave) const;

    ClienteRighe *m_cliente = nullptr;
    QPointer<QWidget> m_finestra;
    GestoreRecordset m_rs;
    QString m_h;
    QString m_sql;
    QVariantList m_valori;
    int m_stato = 0;
    int m_corrente = -1;      // the grid row of the line shown
    int m_nuova = -1;         // the grid row of the new line
    std::optional<qlonglong> m_rigaPrima; // the number the new line follows; none after the last
    QVariantList m_chiave;    // key of the stored line shown
    QHash<QString, QVariant> m_letti; // its other fields as read, by column
    QString m_msgErrore;
    // A hook's failure Prima has just told, which the caller then hands to
    // Rifiuta: told once, not twice.
    QString m_erroreDetto;
    bool m_occupato = false;  // the component moves the grid itself
    QPointer<ControlloDati> m_dataCollegato;
    QList<CampoRiga *> m_ordine;
    QHash<QString, CampoRiga *> m_campi; // by lower-case name
    std::vector<std::unique_ptr<CampoRiga>> m_proprietari;
    QHash<CampoRiga *, QString> m_originali;
    QList<int> m_abilitate;
};
