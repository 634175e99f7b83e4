#pragma once
// The header window "Gestione Tessera Sanitaria - Testata": one VitralTest
// document shown and edited through the record page ogComPag (ComPag.h),
// which searches, shows, inserts, changes and deletes the row; the window
// adds the defaults, the numbering of a new document (number "0"), the
// deletion of its lines with it, the retry of a refused insertion, the
// source document carried to its lines, the option buttons and check boxes
// that stand for its one-letter codes, the customer's lookup and name, the
// read-only grid of its lines and the opening of its source document. Its
// search list is the document list (ListaDellaPagina.h).
//
// Fields are the text boxes txt_N of the control array txt (N as the
// document's field table numbers them); the plain rules are in
// RegoleTestata.h, Numerazione.h, ArchivioDocumenti.h, DocumentoSorgente.h.

#include "ArchivioDocumenti.h"
#include "ComPag.h"
#include "FinestraPrg.h"
#include "Numerazione.h"
#include "TastiForm.h"
#include "frmTSGesDett.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

class CheckTreStati;
class CostruttoreFinestra;
class EventiCampo;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;
class QTimer;
class QToolBar;

class frmTSGesTest : public FinestraPrg, public EventiTastiForm, public ClientePagina, public TestataRighe
{
    Q_OBJECT
    Q_PROPERTY(QObject *ogComPag READ componente)
    Q_PROPERTY(qlonglong olPosDett MEMBER olPosDett)
    Q_PROPERTY(int oiInDett MEMBER oiInDett)

public:
    explicit frmTSGesTest(QWidget *parent = nullptr);
    ~frmTSGesTest() override;

    // The record page, created with the window.
    ComPag *ogComPag;
    // Row of the lines grid to show first in the lines window (-1 none), and
    // 1 while the lines window is open (-1 otherwise).
    qlonglong olPosDett = -1;
    int oiInDett = -1;

    // The window protocol.
    Q_INVOKABLE void Form_Load();
    Q_INVOKABLE void ButtonComando(const QString &psKey);
    Q_INVOKABLE void PassaA();
    Q_INVOKABLE void MenuFrm();
    Q_INVOKABLE void ChiudiFrm();
    Q_INVOKABLE void txt_KeyUp(int Index, int KeyCode, int Shift);

    // Numbering and the deletion of the lines.
    long RicNuovoNum(int piAnno, const QString &psTabella, const QString &psCampoNum) const;
    QVariant RicUltNum(bool pbImpTxt = false);
    QVariant CancellaRecordDett();

    // The displays the record hooks refresh.
    void VerificaCambiati(int piIndex);
    void MostraCliente(bool pbModif);
    // The customer's field takes the account's parts as the chart of
    // accounts spells them, when they differ only in letter case.
    void ComeNelPianoDeiConti(const QString &gruppo, const QString &mastro, const QString &conto);
    void DecodDefault();
    void MostraTutto();
    void AggNonText();
    void FormatColDett();

    // The lines hand-off. InVar: True while the header is not a stored,
    // unchanged row. GestDettaglio saves the header if needed, then opens
    // the lines window on it and disables this window until the lines
    // window goes (DopoGestDettaglio), which brings the header's totals up
    // to date from its lines (AggiornaTestata, saved when they changed) and
    // shows the lines in the grid (MostraDett). AggDatiFat gives the lines
    // the header's source document, in the save's unit of work: when the
    // lines refuse it, the header is not saved either.
    QVariant InVar();
    void GestDettaglio();
    void DopoGestDettaglio() override;
    // The error shown when the totals could not be made.
    std::optional<ErroreVb> AggiornaTestata();
    // The columns that say which document is shown, as the page read them.
    ArchivioDocumenti::ColonneLette TestataLetta();
    void MostraDett();
    void AggDatiFat();
    // The lines window while it is open.
    QPointer<frmTSGesDett> ofrmDettaglio;

    // ClientePagina.
    QVariant PersPagPri(int piOper, QVariant &pvRit, QVariantList &pvArray) override;
    QVariant PersPagDop(int piOper, QVariant &pvRit, QVariantList &pvArray) override;
    int MessaggioPagina(const QString &testo, const QStringList &pulsanti, int predefinito) override;
    void ErrorePagina(const ErroreVb &errore) override;

    // EventiTastiForm.
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;

    // The controls, by their names in the window.
    QLineEdit *txt(int indice) const { return m_txt.value(indice); }
    QCheckBox *Check(int indice) const;
    QList<QRadioButton *> Opzioni(const QString &famiglia) const { return m_opzioni.value(famiglia); }
    QLabel *lab(int indice) const { return m_lab.value(indice); }
    QToolBar *tolComPag = nullptr;
    QPushButton *ComAnno[2]{};
    QPushButton *ComHlp30 = nullptr;
    QPushButton *ComPosizFat = nullptr;
    QTableView *dbgDett = nullptr;
    ControlloDati *DatDett = nullptr;
    QStatusBar *staMessaggi = nullptr;
    QLabel *lblTipOpe = nullptr;
    QFrame *picTest = nullptr;
    QFrame *PicDett = nullptr;
    QTimer *timComPag = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QObject *componente() const { return ogComPag; }
    qlonglong RigaScelta() const override { return olPosDett; }
    void CreaControlli();
    void Elemento(const QString &array, int indice, QWidget *controllo);
    QWidget *CreaChiave(CostruttoreFinestra &c);
    QWidget *CreaDati(CostruttoreFinestra &c);
    QLayout *CreaScelte(CostruttoreFinestra &c);
    // The check boxes under the option frames, `perRiga` a row.
    void PosaSpunte(int perRiga);
    QTableView *CreaGrigliaRighe(CostruttoreFinestra &c);
    void DichiaraCampi();
    void txt_GotFocus(int Index);
    void txt_LostFocus(int Index);
    void Check_Click(int Index);
    void Opt_Click(const QString &famiglia, int Index);
    void AzzeraScelta(QObject *controllo);
    void ComAnno_Click(int Index);
    void ComPosizFat_Click();
    void timComPag_Timer();
    void Pannello(const QString &nome, const QString &testo);
    QString Testo(int indice) const;

    QMap<int, QLineEdit *> m_txt;
    QMap<int, QLabel *> m_lab;
    QMap<int, CheckTreStati *> m_check;
    QGridLayout *m_scelte = nullptr; // the option frames and the check boxes under them
    QHash<QString, QList<QRadioButton *>> m_opzioni;
    GestoreRecordset m_rsDett; // the lines the grid shows
    QString m_hDett;
    EventiCampo *m_eventi = nullptr;

    std::optional<NumerazioneDocumenti> m_numerazione;
    std::optional<RitentaInserimento> m_ritenta;
    std::optional<ArchivioDocumenti> m_archivio;
    bool m_primaNota = false;      // documents from the general ledger ("EstrDaCoge" "S")
    bool m_fonteCambiata = false;  // the save changes the source document
    QString m_nomeAttivo;          // the control active when the last command ran
    int m_indiceRifuoco = -1;      // its index, when a field
    QString m_tastoInCorso;        // the command running the leave processing
    bool m_scaricando = false;
    QHash<int, QString> m_salvati; // each field's text when it last took the focus
};
