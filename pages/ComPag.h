#pragma once
// The suite's record page (ComPag): shows, searches, inserts, changes and
// deletes one row of a table through the fields of a window. The window
// declares the table, its fields and their controls, the toolbar, and the
// operations after which it wants to be called back; it routes every
// toolbar command to EseguiPulsante.
//
// States (oiFlagOpe):
//   0  nothing shown: the key fields are free, every field is a search
//      condition; "Ricerca" looks a complete key up ("Dato non trovato" and
//      state 0 when missing), begins a new row when oiInserisci was set to
//      1 (by the window's hook of operation 3), and for an incomplete key
//      opens the list through ApriLista (unset: the first row that meets
//      the conditions, in key order).
//   1  a stored row shown: "Salva" writes the data columns whose fields
//      changed (never its key; the others keep what is stored, even what
//      another program wrote meanwhile or a field cannot show exactly),
//      and only while each still holds what the page read; "Cancella"
//      deletes it after a question, only while every field still holds
//      what the page read. A row another program deleted or gave another
//      key meanwhile (3021), or changed there (3197), is reported, nothing
//      is written and the page keeps what was typed;
//      "Ricerca" goes back to state 0 keeping the key typed, the moves go
//      to the first, previous, next or last row in key order. "Annulla",
//      in any state, empties the page and puts the key's defaults back.
//   2  a new row being entered (key fields locked): "Salva" inserts it.
// A read-only page (oiAbilRW 0) searches and moves but never writes.
//
// Operations after which the window is called back (AbilitaPers), with the
// moment of each: PersPagPri before, PersPagDop after.
//   1  the buttons were set for a state: element 0 the state code
//      (0 empty page, 3 empty read-only page, 1 stored row, 7 stored row
//      read-only, 2 new row)
//   3  "Ricerca" in state 0      4  a move to another row
//   5  a row has been shown       7  "Annulla"
//   8  the page has been emptied; element 1 True when it was filled with
//      the defaults of a new row
//   9  the page closes (ChiudiPagina)
//  12  a new row is begun (before its defaults, before it is written)
//  16  the shown row is deleted, in the unit of work of the deletion
//  25  the row is saved, in the unit of work of the writing; after a
//      refused insertion whose error is in osErrGestiti, element 2 holds
//      the error number and element 3 its description, and the answer 4
//      repeats the insertion (without the hook before), 2 gives up; after
//      a write that went through, the answer 2 rolls the unit of work back
//      without a message of the page (the hook has shown why)
//  27  a row chosen in the list is shown (MostraChiave)
// A hook answering 1 before, or failing (throwing), abandons its operation:
// a failure is shown as the program shows errors, and the page, its state
// and the database stay as they were; the hooks of 16 and 25 run inside the
// unit of work, which a failure of either rolls back. A failure of a hook
// after an operation that wrote nothing (1, 3, 4, 5, 7, 8, 9, 12, 27) is
// shown, and the operation stands.

#include "CampoDichiarato.h"
#include "ComponentiForm.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class DatiComuni;
class QAction;
class QToolBar;
class QWidget;

// What the record page asks of the window it serves (ImpostaForm).
class ClientePagina
{
public:
    virtual ~ClientePagina() = default;
    // The hooks, called only for the operations the window enabled.
    virtual QVariant PersPagPri(int piOper, QVariant &pvRit, QVariantList &pvArray) = 0;
    virtual QVariant PersPagDop(int piOper, QVariant &pvRit, QVariantList &pvArray) = 0;
    // The program's message box: the number of the button pressed, 1 the
    // first; `predefinito` the one that has the focus.
    virtual int MessaggioPagina(const QString &testo, const QStringList &pulsanti, int predefinito) = 0;
    // An error shown as the program shows errors ("Errore(n): ...").
    virtual void ErrorePagina(const ErroreVb &errore) = 0;
};

// A field declared to the page.
struct CampoPagina : CampoDichiarato
{
    QString osOperatore;     // the search condition's operator
    bool flag = false;
    // 2 holds this key part at the field's value while the page moves to
    // the first or last row; 0 releases it.
    int oiKeyFisso = 0;
};

// A search condition of the page: a column, its operator and the typed value.
struct CondizionePagina
{
    QString colonna;
    QString operatore;
    QVariant valore;
};

class ComPag : public ComponenteRecord
{
    Q_OBJECT
public:
    explicit ComPag(QObject *parent = nullptr);
    ~ComPag() override;

    enum Operazione {
        OpPulsanti = 1, OpRicerca = 3, OpSpostamento = 4, OpMostrato = 5, OpAnnulla = 7, OpSvuotato = 8,
        OpChiusura = 9, OpNuovo = 12, OpCancella = 16, OpSalva = 25, OpLista = 27
    };
    enum CodiceStato { StatoVuoto = 0, StatoMostrato = 1, StatoNuovo = 2, StatoVuotoSolaLettura = 3,
                       StatoMostratoSolaLettura = 7 };
    enum Risposta { RispostaNonProcedere = 1, RispostaFerma = 2, RispostaRiprova = 4 };
    // MuoviRecord's destinations.
    enum Destinazione { AllaRicerca = 0, AlPrimo = 1, AlPrecedente = 2, AlSuccessivo = 3, AllUltimo = 4 };

    // ---- in the interface order of the suite's component ----
    QString osTabella;
    // The declared fields by column name (a composite by its declaration);
    // error 3265 for a name not declared.
    CampoPagina &ocCampi(const QString &campo);
    const QList<CampoPagina *> &Campi() const { return m_ordine; }
    // The row shown: its stored values through LeggiCampo(osHandle, column).
    GestoreRecordset *ogRecordset() { return &m_rs; }
    const QString &osHandle() const { return m_handle; }
    QPointer<QWidget> ogPrimoCtlTest;
    QPointer<QWidget> ogPrimoCtlDett;
    QPointer<QWidget> ogPicTest;  // the key area, locked while a new row is entered
    QPointer<QWidget> ogPicDett;
    long olColTesto = 0x80000008L;
    long olColGrigio = 0x80000011L;
    long olColErrore = 255;
    long olColSfondo = 0x80000005L;
    // Three numeric settings of the suite's interface that have no name of
    // their own; accepted, without effect here.
    long olImpostazione1 = 0;
    QPointer<DatiComuni> ogDatiComuni;
    long olImpostazione2 = 0;
    long olImpostazione3 = 0;
    // 1 asks the next "Ricerca" to begin a new row with the key typed.
    int oiInserisci = 0;
    QString osMsgInserisci;
    // Database error numbers handed to the hook after a refused insertion
    // ("3022,3146,"), not shown by the page.
    QString osErrGestiti;
    // Columns that tell a stored row from another put under its key
    // meanwhile (a deletion and a new row, a renumbering): a save writes
    // only where they still hold what the page read, as the columns it
    // writes do.
    QStringList ColonneIdentita;
    // Columns whose value the window computes afresh from other rows (a
    // document's totals from its lines): a save writes them whatever another
    // workstation wrote there meanwhile, as that value was computed from
    // the same rows.
    QStringList ColonneRicalcolate;

    // The field name of a control; error 3265 for a control not declared.
    QString CampoDaControllo(const QWidget *controllo) const;
    int oiFlagOpe() const override { return ComponenteRecord::oiFlagOpe(); }
    // The changed fields' names, "," after each; empty exactly when no field
    // of the row shown (or of the new row since it was begun) changed. The
    // key fields count when `pbChiave`. Empty in state 0.
    QString CampiCambiati(bool pbChiave = true) const;

    // Declares a field: a column or a composite "|-|Col1|Col2|Col3" shown
    // as one text with its parts joined by the separator. `specNumerica`
    // as "6" or "-14.3" (sign, whole digits, decimals); `obbligatorio` True
    // or any number but 0. The suite's settings this page has no use for
    // are left out. Answers the field's position.
    int AggiungiCampo(const QString &campo, QWidget *controllo, const QString &descrizione, int chiave,
                      const QVariant &predefinito = {}, const QString &specNumerica = {},
                      const QVariant &obbligatorio = false, const QString &formato = {}, bool flag = false,
                      const QString &operatore = QStringLiteral("="));
    // Binds the page to the window (which must be a ClientePagina), the
    // database and its connection; the list window given becomes ogFormLista
    // and comes back.
    QWidget *ImpostaForm(QWidget *finestra, GestoreDb *db, const QString &connessione, QWidget *&lista);
    // The field's description; with `prepara` the field is readied for
    // typing (a number loses its thousands grouping).
    QString DescrizioneCampo(const QString &campo, bool prepara = false);
    // Checks the field's text by its kind and spec and shows it formatted;
    // a wrong value paints the field in olColErrore. True when good.
    bool ValidaCampo(const QString &campo);
    // Runs a toolbar command: "Ricerca", "Salva", "Cancella", "Annulla",
    // "Inizio", "Precedente", "Successivo", "Fine", "Lista", "Duplica",
    // "Chiudi", "Menu"; "Dettaglio" and unknown keys do nothing. True when
    // the command went through.
    bool EseguiPulsante(const QString &chiave);
    // Asks the hooks for an operation.
    void AbilitaPers(int piOper);
    // Builds the page's buttons into the toolbar, each named by its key,
    // with its Alt letter in its tooltip ("Salva (S)").
    void ImpostaToolbar(const QString &siglaPrg, QToolBar *toolbar);
    bool MuoviRecord(int destinazione);
    // True when the page may close: unsaved changes are saved, dropped or
    // kept (the page then stays) as the operator answers; a stored row's key
    // typed over is no change (moves and the list leave it alike).
    bool ChiudiPagina();
    QPointer<QWidget> ogFormLista;
    // A field changed: the save button follows.
    void CampoCambiato();
    // Named variables: "InMuovi" "S" keeps the focus where it is while the
    // page moves.
    void ImpostaVar(const QString &nome, int tipo, const QVariant &valore);

    // ---- for the list window ----
    // Shows the stored row of that key (values in the order of the key
    // parts) as a row chosen in the list; false, with "Dato non trovato",
    // when it is gone, or with the reason when it cannot be read.
    bool MostraChiave(const QVariantList &chiave);
    // The conditions the page's fields hold (state 0), typed.
    QList<CondizionePagina> Condizioni() const;
    // Opens the list pre-filtered on the conditions of an incomplete key;
    // set by whoever provides the list window.
    std::function<void(ComPag &pagina, const QList<CondizionePagina> &condizioni)> ApriLista;

    // ComponenteRecord: VarDati(-1) is empty when nothing is left to save;
    // VarDati(n) the text of the n-th declared field.
    QString VarDati(int indice) const override;
    void setOiAbilRW(int valore) override;

    // The WHERE text of conditions, their values bound in order.
    static QString SqlCondizioni(const QList<CondizionePagina> &condizioni, QVariantList &valori);

private:
    bool Cerca();
    // What a search for a row to show came to: a read that failed has
    // shown its error, and is no row "not found".
    enum class Lettura { Mostrata, Assente, Fallita };
    Lettura Mostra(const QVariantList &chiave, int operazione);
    Lettura TrovaEMostra(const QString &condizioni, const QVariantList &valori, const QString &ordine, int operazione);
    void PaginaVuota();
    void Svuota(bool conDefault);
    bool Nuovo(bool copia);
    bool Salva();
    // Writes the new row or the shown row's changed fields; the row's key.
    QVariantList Scrivi(int stato);
    // Writes `valori` to the shown row's `colonne`, only while each still
    // holds what the page read; else throws Rifiuto's error.
    void Aggiorna(const QStringList &colonne, QVariantList valori);
    // The shown row's key and, for each column, the value the page read
    // there, as a WHERE; their values appended to `valori`.
    QString DoveComeLetto(QVariantList &valori, const QStringList &colonne);
    // Why a write under the shown row's key found no row as it was read:
    // gone (3021) or changed by another workstation (3197, `seCambiato`).
    ErroreVb Rifiuto(const QString &seCambiato);
    bool Cancella();
    bool Annulla();
    bool Abbandona();
    void AvviaRicerca();
    void ImpostaStato(int stato);
    void AggiornaPulsanti(bool conHook);
    void Congela();
    void Fuoco(QWidget *controllo);
    void FissaOriginali();
    // The field's text differs from the one it had when the row was shown
    // or begun.
    bool Cambiato(CampoPagina *campo) const;
    bool Controlla();

    bool Prima(int operazione, QVariantList &dati);
    void Dopo(int operazione, QVariantList &dati);
    bool Abilitata(int operazione) const { return m_abilitate.contains(operazione); }
    void MostraErrore(const ErroreVb &errore);
    int Chiedi(const QString &testo, const QStringList &pulsanti, int predefinito = 1);

    std::optional<QVariantList> ChiaveDigitata() const;
    QVariantList ChiaveMostrata();
    QString SqlChiave(QVariantList &valori, const QVariantList &chiave) const;
    QString Ordine(bool discendente) const;
    int CodiceStatoPagina() const;
    QAction *Pulsante(const QString &chiave) const;

    ClientePagina *m_cliente = nullptr;
    QPointer<QWidget> m_finestra;
    GestoreDb *m_db = nullptr;
    QString m_conn;
    GestoreRecordset m_rs;
    QString m_handle;
    QList<CampoPagina *> m_ordine;
    QHash<QString, CampoPagina *> m_campi; // by lower-case name
    std::vector<std::unique_ptr<CampoPagina>> m_proprietari;
    QHash<CampoPagina *, QString> m_originali; // normalized texts when the row was shown or begun
    QList<int> m_abilitate;
    QHash<QString, QVariant> m_variabili;
    QPointer<QToolBar> m_toolbar;
};
