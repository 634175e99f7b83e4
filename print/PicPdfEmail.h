#pragma once
// "Parametri per stampe pdf ed email": the panel of the print-options
// dialog FrmSceltaStam on which the operator edits the PDF and e-mail
// parameters the suite's programs share (variables of the menu program):
// the PDF printer in use and its file, three recipient slots, the log, and
// three sending configurations, one of them active. The panel lies over
// the dialog; its text boxes belong to the dialog's txt array, which
// handles their focus, the number fields and the customer lookup of
// txt 1520 ("..." is the dialog's ComHlp 1520).
//
// Layouts: with EmailTipoNum 0 or empty the parameters of a configuration
// are the bare names and only configuration 1 exists (the configuration
// combo is then disabled, so that edits of configurations that would not be
// written are not lost); otherwise configuration c keeps them under the
// name followed by c. Slots and configurations above 3 count as 1.
//
// Controls keep the names of the suite's panel: txt_N (N 1003, 1005,
// 1505, 1515, 1007, 1520, and 1000 + 100 × (c − 1) + field for the
// configurations), ChePdfEmailVal_N, ChePdfEmailSalva_N, OptPETipoInvio_N
// (5 × (c − 1) + type), PicEmailAttiva_0..2, CboEmailToNum, CboEmailTipoNum,
// OptPEDove_0/1, ComCerca_N, ComHlp_1520, Lab_1520 and the buttons.
// Field numbers: 1 UsaPdfCreator, 2 UsaPdf995, 3 PdfNomeFile,
// 4 CreatorAutosaveStart, 5 the recipient slots, 6 EmailTipoInvio,
// 7 EmailFileLog, 8 EmailInd, 9 EmailCentro, 10 EmailSMTPtipo,
// 11 EmailServerSMTP, 12 EmailReplay, 13 EmailFlagNotifica, 14 EmailLogin,
// 15 EmailPwd (masked), 16 StampeEmail, 17 EmailNumTesto, 18
// EmailPersOggetto, 19 EmailNumPorta, 20 EmailUsaSSL, 21 EmailDirStunnel,
// 22 EmailTipoNum.
//
// Requests to the menu program: "ScriviIniComuni" = "+" or "-", the save
// mask and "V" (save or delete the marked fields), "LeggiIniComuni" = 1
// (read the INI files again).

#include "CostruttoreFinestra.h"
#include "FrmSceltaStam.h"

#include <QFrame>

#include <array>
#include <functional>
#include <memory>

class OpzioniStampa;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

class PicPdfEmail : public QFrame
{
    Q_OBJECT
public:
    // Laid over `dialogo`, hidden. The temporary recipient is the print
    // option "EmailToTemp" of the dialog's options; the dialog's
    // oiRichDatiEmail tells the ask mode (1000) and a sending given up (200).
    explicit PicPdfEmail(FrmSceltaStam &dialogo);

    int miEmailToCor = 1;
    int miEmailTipoCor = 1;
    bool mbEmailMultiConf = false;

    void MostraIniPE();
    void AggIniPE();
    // "g" (common file) or "p", then S/N/X for fields 1-22 of each
    // configuration: 67 characters.
    QString SalvaCancIniPE() const;
    // True when the field is one each configuration repeats (miCampiConf).
    static bool IndInVet(int campo);
    bool CtrlTxtValidi();
    void PESelDeselSalOpz(bool selezione);
    void MostraEmailToCor(bool aggCob = false);
    void MostraEmailTipoCor(bool aggCob = false);
    // Configuration 1 to 3 in view, and in the combo, as choosing it there.
    void MostraConfigurazione(int configurazione);
    // Asks for the sending data (the dialog's oiRichDatiEmail 1000), the
    // dialog shown modally: true when the operator confirmed them; the
    // close box gives the sending up as "&Annulla" does.
    bool RichDatiEmail();

    // "Par ini Pdf/Email" of the dialog: the panel shown, every save box
    // ticked (the passwords' not), the parameters loaded.
    void ComParIniPE_Click();
    void ComPEOk_Click();
    void ComPEAnnulla_Click();
    void ComPESalva_Click();
    void ComPECanc_Click();
    void ComPERileggi_Click();
    void ComPeDatiCor_Click();
    void ComCerca_Click(int indice);
    void CboEmailToNum_Click();
    void CboEmailTipoNum_Click();

    // Controls by their index.
    QLineEdit *txt(int indice) const;
    QCheckBox *ChePdfEmailVal(int indice) const;
    QCheckBox *ChePdfEmailSalva(int indice) const;
    QRadioButton *OptPETipoInvio(int indice) const;
    QWidget *PicEmailAttiva(int indice) const;
    QComboBox *CboEmailToNum = nullptr;
    QComboBox *CboEmailTipoNum = nullptr;
    std::array<QRadioButton *, 2> OptPEDove{};
    QLabel *Lab1520 = nullptr;
    QPushButton *ComHlp1520 = nullptr; // ComHlp 1520, "..."
    QPushButton *ComPEOk = nullptr;
    QPushButton *ComPEAnnulla = nullptr;
    QPushButton *ComPESalva = nullptr;
    QPushButton *ComPECanc = nullptr;
    QPushButton *ComPERileggi = nullptr;
    QPushButton *ComPeDatiCor = nullptr;
    QPushButton *ComPESel = nullptr;
    QPushButton *ComPEDesel = nullptr;

private:
    QLayout *CreaComuni();
    QWidget *CreaConfigurazione(int configurazione, QWidget *genitore);
    // On a screen narrower than the dialog, the configurations' fields give
    // up the width it lacks.
    void StringiConfigurazioni();
    QLayout *CreaPulsanti();
    // ChePdfEmailSalva_N, ChePdfEmailVal_N, ComCerca_N.
    QCheckBox *Salva(int campo, QWidget *genitore);
    QCheckBox *Valore(int campo, const char *titolo, QWidget *genitore);
    QPushButton *Cerca(int indice, QWidget *genitore);
    RigaModulo ValoriConSalva(std::initializer_list<std::pair<int, const char *>> valori, QWidget *genitore);
    // The suffix of configuration c's names: its number, or none in the
    // single layout.
    QString Suffisso(int configurazione) const;
    // Hides the panel, and in ask mode the dialog too.
    void Chiudi(bool dialogo);
    // Runs a button's work; an error of the menu program is shown.
    void Esegui(const std::function<void()> &lavoro);

    FrmSceltaStam &m_dialogo;
    CostruttoreFinestra m_costruttore;
    bool m_confermato = false;
};

// The dialog's PDF and e-mail area: the panel, "Par ini Pdf/Email", the
// click of ChePdfAutom and the ask mode (gfAreaPdfEmail).
std::unique_ptr<AreaPdfEmail> CreaAreaPdfEmail(FrmSceltaStam &dialogo);

// "Nome file Pdf autom." of the print-options dialog: ticked, the print
// goes to the PDF printer of the settings ("PDFCreator" when UsaPdfCreator
// is "S", else "PDF995" when UsaPdf995 is) and "PdfAutomAbil" is set, with
// "PdfNomeFile" and "PdfAutomImpPar" (main INI, secondary INI,
// UsaPdfCreator, CreatorAutosaveStart, UsaPdf995); cleared, neither PDF nor
// e-mail, and a print that points at the PDF printer goes back to its own.
// True when the options' printer changed.
bool ImpostaPdfAutom(OpzioniStampa &opzioni, bool spuntato);
