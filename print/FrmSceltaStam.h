#pragma once
// "Scelta della modalità di stampa": the modal dialog in which the operator
// chooses where and how a print is produced (printer, preview, file or
// fixed-length form), with printer, tray, paper, page range and the
// settings of each target. It edits the options its caller attaches
// (ogOpzSta) in place: every control writes its choice at once, so closing
// applies nothing further and the caller reads the options, never the
// dialog.
//
// One dialog serves the whole run: closing it ("&Chiudi" or the close box)
// unloads it by hiding it, so its members and form-level values survive,
// and the next caller finds the loaded dialog (FrmSceltaStamCaricata) and
// attaches its options anew. The options are released at every unload.
//
// Trays and papers are numbered as the suite stores them (CodaCups: trays
// automatic 7, manual 4, upper 1, lower 2, middle 3, any other 256 + its
// position; papers by their Windows number, A4 9). On Linux the spooler
// reaches every printer by name, so the fixed-length printer is its queue's
// name and the engine sends it a raw text job.
//
// The PDF and e-mail area (panel PicPdfEmail, the click of ChePdfAutom,
// "Par ini Pdf/Email", the request of missing e-mail data) is the e-mail
// module's: it registers in gfAreaPdfEmail how the area is made, and lays
// its panel over the dialog with PosaPannello. Until then ChePdfAutom only
// shows the option and "Par ini Pdf/Email" is disabled. The customer
// address lookup of the temporary address field (txt 1520) is
// gfCercaEmailCliente.

#include "SceltaStampa.h"
#include "TastiForm.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class CostruttoreFinestra;
class EventiCampo;
class FrmSceltaStam;
class OpzioniStampa;
class PicSalPar;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;
class QTableWidget;

// The PDF and e-mail area of the dialog, made by the e-mail module for the
// dialog it is given (once, when the dialog is first made).
class AreaPdfEmail
{
public:
    virtual ~AreaPdfEmail() = default;
    // "Par ini Pdf/Email": the panel over the dialog, loaded.
    virtual void ComParIniPE_Click() = 0;
    // ChePdfAutom ticked or cleared by the operator (never while the
    // dialog's change guard is raised).
    virtual void ChePdfAutom_Click() = 0;
    // The ask mode of the e-mail login data (oiRichDatiEmail 1000): the
    // panel and the dialog shown modally; false when the operator gave up
    // the sending.
    virtual bool RichDatiEmail() = 0;
};
inline std::function<std::unique_ptr<AreaPdfEmail>(FrmSceltaStam &)> gfAreaPdfEmail;

// The customer e-mail lookup on txt(indice) of the dialog for the key
// (F2 to F5): the chosen address, written into the field unless
// `nonScrivere`; `tipoEmail` takes the kind of address (1 to 4, 0 none).
inline std::function<QVariant(QWidget *finestra, int indice, int tasto, int maiusc, const QString &tipoRicerca,
                              bool nonScrivere, int &tipoEmail)>
    gfCercaEmailCliente;

class FrmSceltaStam : public QDialog, public SceltaStampa, public EventiTastiForm
{
    Q_OBJECT
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)

public:
    FrmSceltaStam();
    ~FrmSceltaStam() override;

    // Public members.
    OpzioniStampa *ogOpzSta = nullptr;
    QString osRisVidKey;
    double odRisVidVal = 1;
    QString osKeySec;
    // 0 normally; 1000 while the dialog asks for e-mail login data; 200
    // when the operator then gives up the sending.
    int oiRichDatiEmail = 0;
    // The e-mail fields that each sending configuration repeats.
    static constexpr std::array<int, 13> miCampiConf{6, 19, 17, 11, 10, 14, 15, 8, 12, 9, 18, 20, 21};

    // The load (when the dialog is not loaded); false while it is hidden by
    // an unload.
    void Carica();
    bool Caricato() const { return m_caricato; }

    // SceltaStampa.
    void setOgOpzSta(OpzioniStampa *opzioni) override { ogOpzSta = opzioni; }
    // False, after the critical message, while a print runs; else the
    // dialog is filled from the options.
    bool VisDecodOk() override;
    void MostraModale() override;

    // LabStaAttuale: the options' description of the current choice.
    void VisStaAttuale();
    // The change guard: while it is raised the clicks of CheInviaEmail and
    // ChePdfAutom write nothing.
    bool mbNoClick() const { return m_noClick; }

    // Trays and papers of the effective printer (the options' printer, else
    // the current one).
    void ImpostaCboCassetti();
    void ImpostaCboTipoCarta();
    void GetPaperList();

    // The dialog's text boxes are one array txt: the e-mail area hands its
    // own boxes here so that they get the array's focus and key handling.
    void CollegaTxt(QLineEdit *casella);
    Q_INVOKABLE void txt_KeyUp(int indice, int tasto, int maiusc);
    void ComHlp_Click(int indice);
    // Lays a panel over the dialog, hidden until its owner shows it.
    void PosaPannello(QWidget *pannello);
    AreaPdfEmail *Area() const { return m_area.get(); }
    // The file last chosen in the dialog's save-as boxes (codFile).
    const QString &FileScelto() const { return m_fileScelto; }

    // Event handlers.
    void OptStampaSu_Click(int indice);
    void CheForzaVert_Click();
    void CheFisUtilComp_Click();
    void CheNumNoForm_Click();
    void CheNumPag_Click();
    void CheInviaEmail_Click();
    void ChePdfAutom_Click();
    void GriPri_Click();
    void GriPorte_Click();
    void cboCassetti_Click();
    void cboTipoCarta_Click();
    void ComUsaDef_Click();
    void ComOpz_Click(int indice);
    void OptSepCampi_Click(int indice);
    void OptDelimStr_Click(int indice);
    void Fra_DblClick(int indice);

    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;

    // Controls.
    std::array<QGroupBox *, 3> Fra{};
    std::array<QRadioButton *, 4> OptStampaSu{};
    std::array<QGroupBox *, 4> FraOpz{};
    QTableWidget *GriPri = nullptr;
    QTableWidget *GriPorte = nullptr;
    QComboBox *cboCassetti = nullptr;
    QComboBox *cboTipoCarta = nullptr;
    QCheckBox *CheForzaVert = nullptr;
    QCheckBox *CheInviaEmail = nullptr;
    QCheckBox *ChePdfAutom = nullptr;
    QPushButton *ComParIniPE = nullptr;
    QLabel *labFatt = nullptr;
    QLabel *LabMemVid = nullptr;
    std::array<QPushButton *, 4> ComOpz{}; // 1 to 3
    QLabel *LabFileName = nullptr;
    QLabel *LabFileForm = nullptr;
    std::array<QRadioButton *, 4> OptSepCampi{};
    std::array<QRadioButton *, 3> OptDelimStr{};
    QCheckBox *CheNumNoForm = nullptr;
    QLineEdit *TxtFisMrAlt = nullptr;
    QLineEdit *TxtFisMrBas = nullptr;
    QLineEdit *TxtFisRighe = nullptr;
    QLineEdit *TxtFisColonne = nullptr;
    QLineEdit *TxtFisCodIniComp = nullptr;
    QLineEdit *TxtFisCodFinComp = nullptr;
    QCheckBox *CheFisUtilComp = nullptr;
    QLabel *LabFileStampaFis = nullptr;
    QLabel *labTotStamp = nullptr;
    QPushButton *ComUsaDef = nullptr;
    QCheckBox *CheNumPag = nullptr;
    QLabel *LabStaAttuale = nullptr;
    QPushButton *ComChiudi = nullptr;
    QPushButton *ComSalOpz = nullptr;
    QPushButton *ComCancOpz = nullptr;
    PicSalPar *picSalPar = nullptr;
    QLineEdit *txt(int indice) const;

public slots:
    void reject() override;

protected:
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool focusNextPrevChild(bool avanti) override;

private:
    void CreaControlli();
    void Elemento(const QString &array, int indice, QWidget *controllo);
    // The panel laid over the dialog and shown, null for none: the focus
    // stays among its controls, those under it out of sight.
    QWidget *PannelloDavanti() const;
    // The next control of the panel's (the previous, backwards) after the
    // one active, given the focus; false for none.
    bool FuocoNelPannello(QWidget *pannello, bool avanti);
    QWidget *CreaFraStampante(CostruttoreFinestra &c);
    QWidget *CreaFraVideo(CostruttoreFinestra &c);
    QWidget *CreaFraFile(CostruttoreFinestra &c);
    QWidget *CreaFraFissa(CostruttoreFinestra &c);
    void Form_Load();
    void Form_Activate();
    // The box being typed in when the close box closes the dialog, which
    // moves no focus, takes what it holds as leaving it would.
    void ConfermaCasellaAttiva();
    // False, after its message, when the dialog must stay open.
    bool Form_Unload();
    void RiempiGriglie();
    void SelezStampante(bool pbPredefinita);
    void MostraOpzVideo();
    void MostraOpzFile();
    void MostraOpzFissa();
    void txt_GotFocus(int indice);
    void txt_LostFocus(int indice);
    void TxtFis_LostFocus(QLineEdit *casella);
    // The save-as box of the file targets: the chosen file and the index of
    // its filter (from 1); nothing when cancelled.
    std::optional<std::pair<QString, int>> ScegliFile(const QString &filtro);
    // Runs `f` with the change guard raised.
    template <typename F>
    void SenzaClick(F &&f);

    bool m_caricato = false;
    bool m_scalato = false;
    bool m_noClick = false;
    QString msStampantiNoCassetti;
    QString m_fileScelto;
    EventiCampo *m_eventi = nullptr;
    QStackedLayout *m_cornici = nullptr;
    QStackedLayout *m_pila = nullptr;
    std::unique_ptr<AreaPdfEmail> m_area;
};

// The program's print-options dialog, made on first use and loaded.
FrmSceltaStam *FrmSceltaStamCaricata();
