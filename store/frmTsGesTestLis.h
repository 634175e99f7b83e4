#pragma once
// The list window of the document headers ("Lista Testate Tessera
// Sanitaria"): the search and selection list of the header window, which
// loads it and hands it its record page (impOggBase). The window holds no
// list logic: the list filter (LisPag) owns the filter fields and the
// commands that search, reset and choose; the list grid (Comlin) owns the
// list, its position, sorting, the search strip and the print hand-over.
// The window answers their calls (FormLista) with what belongs to this
// list (ListaTestate.h): the custom filters, the SELECT, the columns.
//
// Filter fields (txt_N, in the order declared to the filter): year from/to
// (10, 20; both start on the year before the working date), reference
// number (30, 40), customer account (50, with Lab_50 and comHlp_50),
// document prefix (60), number (70, 80) and date (90, 100), the expense
// type (cob_110 writing its code into the hidden txt_110), three-state
// check boxes Check_120 "discarded lines", Check_130 "totals differ",
// Check_150 "lines of amount zero" (hidden txt_120, 130, 150: "S", "N",
// "" for no filter), the article, or the account when the documents come
// from ledger entries ("EstrDaCoge" "S") (140, Lab_140, comHlp_140).
// CheCodFisc and CheCognome add the customer's columns.
//
// A click, a double click or Enter on a row hands it to the header window,
// once, after the event (timer timVarie); a click on a column header sorts
// the list ("Impossibile ordinare su questo campo" when it cannot be).
// "Stampa" hands the grid's print object to the print service's list-print
// window; it is enabled once the program has registered the print service's
// windows (RegistraServizioStampa), and prints one list at a time through
// oiStaAtt, the program-wide flag giStampaAttiva. While its own print runs
// the window refuses to close, saying why.

#include "FinestraPrg.h"
#include "FormLista.h"
#include "TastiForm.h"

#include <QElapsedTimer>
#include <QMap>

#include <functional>

class CheckTreStati;
class Comlin;
class DatiLista;
class LisPag;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QTimer;
class QToolBar;

class frmTsGesTestLis : public FinestraPrg, public EventiTastiForm, public FormLista
{
    Q_OBJECT
    Q_PROPERTY(QObject *ogLisPag READ lisPag)
    Q_PROPERTY(QObject *ogComlin READ comlin)
    Q_PROPERTY(int oiStaAtt READ oiStaAtt WRITE setOiStaAtt)
    Q_PROPERTY(QString ovfrmBookmark READ ovfrmBookmark WRITE setOvfrmBookmark)
    Q_PROPERTY(QString osSql READ osSql)

public:
    explicit frmTsGesTestLis(QWidget *parent = nullptr);
    ~frmTsGesTestLis() override;

    // The print service's program-wide windows (list-print launcher and
    // progress), created when first asked for; the list prints only once
    // the program has registered them.
    using FinestraServizio = std::function<QWidget *()>;
    static void RegistraServizioStampa(FinestraServizio comlinStampa, FinestraServizio stampaInCorso);

    // The loading: the components and the filter fields.
    Q_INVOKABLE void Form_Load();
    // Every toolbar button, key and command of the list.
    Q_INVOKABLE void ButtonComando(const QString &psKey);
    Q_INVOKABLE void ChiudiFrm() override;
    Q_INVOKABLE void MenuFrm() override;
    Q_INVOKABLE void txt_KeyUp(int Index, int KeyCode, int Shift);

    // The record page of the header window the list selects into.
    void impOggBase(PaginaCollegata *pagina);
    // The next (previous) document of the list: its key, the list's row
    // moving to it; empty at the end (start).
    QVariantList ListaAvanti();
    QVariantList ListaIndietro();
    // The search of the header window's page with an incomplete key: the
    // filter takes the page's values by column (the other fields emptied),
    // the list shows what they select and comes forward.
    void CercaDaPagina(const QList<QPair<QString, QString>> &valori);
    // After "AzzSel": the customer's name, the combo and the check boxes in
    // line with their cleared fields.
    void AzzAltro();
    QString osSql() const { return m_query.testo; }
    // True while this list's own print runs: the window does not close.
    bool StampaInCorso() const { return m_stampaPropria; }

    // FormLista.
    QWidget *Finestra() override { return this; }
    bool VerSelez() override;
    std::optional<QString> PersListaVarie(int piTipoPers, const CampoLista &pgLisCampo, ParametriPers &pvParam) override;
    QueryLista PrepSql(const CondizioneSql &psWhere) override;
    void SettaRecordset(const QueryLista &psSql) override;
    void ListaKey() override;
    bool PersListaKey(QVariant &pvRit) override;
    void CompilaKey() override {}
    void PersColonne() override;
    void DatRefresh() override;
    QVariant ovField(int piColIndex, const QString &psProprieta) override;
    QString ColToSourceField(int piColIndex) override;
    QStringList CampiChiave() override;
    QString ovfrmBookmark() const override { return m_bookmark; }
    void setOvfrmBookmark(const QString &psBookmark) override;
    int oiStaAtt() const override;
    void setOiStaAtt(int piStaAtt) override;
    void MostraErrore(const ErroreVb &errore) override;

    // The common keys (the toolkit's key preview calls them).
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;

    LisPag *ogLisPag;
    Comlin *ogComlin;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void CreaControlli();
    QWidget *CreaFiltri();
    QWidget *CreaCerca();
    void AggiungiCampi();
    QLineEdit *txt(int indice) const { return m_txt.value(indice); }
    void txt_GotFocus(int indice);
    void txt_LostFocus(int indice);
    void dbgRiga_Click();
    void dbgRiga_DblClick();
    void dbgRiga_HeadClick(int colonna);
    void dbgRiga_RowColChange();
    void dbgRiga_MouseMove(int y);
    void timVarie_Timer();
    void timResize_Timer();
    void MostraRiga(const QString &posizione, const QString &totale);
    void Esegui(const std::function<void()> &passo);
    QObject *lisPag() const;
    QObject *comlin() const;

    QMap<int, QLineEdit *> m_txt;
    QLabel *Lab_50 = nullptr;
    QLabel *Lab_140 = nullptr;
    QLabel *Label1_140 = nullptr;
    QComboBox *cob_110 = nullptr;
    QMap<int, CheckTreStati *> m_check;
    QCheckBox *CheCodFisc = nullptr;
    QCheckBox *CheCognome = nullptr;
    QGroupBox *FraCerca = nullptr;
    QLineEdit *txtCerca = nullptr;
    QComboBox *CobCerca = nullptr;
    QList<QRadioButton *> optDirez;
    QLineEdit *txtRiga = nullptr;
    QTableView *dbgRiga = nullptr;
    DatiLista *datRiga = nullptr;
    QToolBar *tolComlin = nullptr;
    QTimer *timVarie = nullptr;
    QTimer *timResize = nullptr;

    bool m_primaNota = false;
    QueryLista m_query;
    QString m_bookmark;
    int m_tastoPremuto = 0;
    int m_azioneTimer = 0;       // 1 select the clicked row, 2 give the focus back
    bool m_clickTitolo = false;  // a header was clicked or a column resized
    int m_indiceRicordato = -1;  // the "txt" field that had the focus when a command began
    QString m_nomeRicordato;
    bool m_scaricamento = false;
    bool m_stampaPropria = false; // this list's print is running
    QElapsedTimer m_ultimaScelta; // the last row chosen by a click
};
