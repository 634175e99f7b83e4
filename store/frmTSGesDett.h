#pragma once
// The lines window "Dettagli Tessera Sanitaria": the expense lines
// (VitralDett) of the document the header window shows, edited through the
// line component ogLinPag (LinPag.h). Only the header window opens it
// (GestDettaglio): it sets the public members below, loads the window,
// disables itself and shows it; as the window goes it calls the header's
// DopoGestDettaglio back, whatever way it goes.
//
// The window adds to the component the expense-type combo (mode 4) and the
// flag options over two hidden fields, the VAT-nature check and lookup,
// the descriptions of each line's source row (OriginiRighe.h), the number of
// a new line (NumerazioneRighe), the insertion after the current line, the
// renumbering after several lines are deleted, and its keys: F10 inserts a
// line (or, on a new line still without expense type, drops it and
// closes), Esc drops a new line without expense type, Alt+E leaves without
// saving after "Confermi Uscita SENZA SALVATAGGIO dei Dettagli".
//
// Fields are the text boxes txt_N of the control array txt; the fixed panel
// shows the header's data as handed over.

#include "ArchivioDocumenti.h"
#include "GestoreDb.h"
#include "LinPag.h"
#include "TastiForm.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class CostruttoreFinestra;
class ControlloDati;
class EventiCampo;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;
class QTimer;
class QToolBar;

// What the lines window asks of the header window that opened it.
class TestataRighe
{
public:
    virtual ~TestataRighe() = default;
    // The grid row the operator chose in the header window (olPosDett), -1
    // none.
    virtual qlonglong RigaScelta() const = 0;
    // The lines window has gone.
    virtual void DopoGestDettaglio() = 0;
};

class frmTSGesDett : public QWidget, public EventiTastiForm, public ClienteRighe
{
    Q_OBJECT
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)
    Q_PROPERTY(QString osParam MEMBER osParam)
    Q_PROPERTY(int oiAbilRW READ oiAbilRW WRITE setOiAbilRW)
    Q_PROPERTY(int oiNoHelp MEMBER oiNoHelp)
    Q_PROPERTY(QObject *ogLinPag READ componente)

public:
    explicit frmTSGesDett(QWidget *parent = nullptr);
    ~frmTSGesDett() override;

    // Set by the header window before loading.
    QString osKeySec;
    QString osParam;          // "/RO" makes the window read-only
    QString osAnno;
    QString osNumRif;
    int oiAggTest = 0;
    QString osCliente;
    QString osRagSoc;
    QString osRagSo2;
    QString osPreDoc;
    QString osNumDoc;
    QString osDataDoc;
    QString osTotDoc;
    QString osAnnoFat;        // the defaults of a new line's source
    QString osNumRifFat;
    // The header's columns that say which document it is, as the header
    // window read them: a line is saved only while the document stored
    // under its number still holds them.
    ArchivioDocumenti::ColonneLette olTestataLetta;
    bool obEstrDaCoge = false; // the store works from the general ledger
    // The header window (a TestataRighe); nothing is asked of it once gone.
    QPointer<QWidget> ofrmTestata;
    int oiNoHelp = 0;

    // The line component, created with the window.
    LinPag *ogLinPag;

    // Loading: errors reach the caller, the header window.
    void Form_Load();

    // Commands, keys and the component's hooks.
    Q_INVOKABLE QVariant ButtonComando(const QString &psKey);
    void AnnullaIns();
    QVariant RicUltNum();
    void CompletaInserisci(QString &psKey);
    void PosDoppioClick();
    void DatRefresh() override;
    Q_INVOKABLE void ChiudiFrm();
    Q_INVOKABLE void MenuFrm();
    QVariant PersLPaPri(int piOper, QVariant &pvRit, QVariantList &pvArray) override;
    QVariant PersLPaDop(int piOper, QVariant &pvRit, QVariantList &pvArray) override;
    int MessaggioRighe(const QString &testo, const QStringList &pulsanti, int predefinito) override;
    void ErroreRighe(const ErroreVb &errore) override;

    // Fields and labels.
    QVariant ovField(int piColIndex, const QVariant &psProprieta) override;
    QString ovfrmBookmark() const override { return msBookmark; }
    void setOvfrmBookmark(const QString &psBookmark) override;
    int oiAbilRW() const { return miAbilRW; }
    void setOiAbilRW(int piAbilRW);
    void AggNonText();
    void SistLabel(bool pbDaCoge);
    Q_INVOKABLE void txt_KeyUp(int Index, int KeyCode, int Shift);

    // Source rows, queries and renumbering.
    void MostraArtDoc();
    void MostraSpesa();
    void MostraPdc();
    IstruzioneSql PrepSql();
    void PersColonne() override;
    void ComHlp_Click(int Index);
    QVariant RenumRighe(GestoreRecordset &pgRecDat, const QString &psRecDat, const QString &psCampo,
                        long piNumRecIni);

    // EventiTastiForm.
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;

    // The controls, by their names in the window.
    QLineEdit *txt(int indice) const { return m_txt.value(indice); }
    QLabel *lab(int indice) const { return m_lab.value(indice); }
    QLabel *label1(int indice) const { return m_label1.value(indice); }
    QComboBox *cob20 = nullptr;
    QRadioButton *OptFlagTipo[3]{};
    QToolBar *tolLinPag = nullptr;
    QLineEdit *txtRiga = nullptr;
    QTableView *dbgRiga = nullptr;
    ControlloDati *DatRiga = nullptr;
    QStatusBar *staMessaggi = nullptr;
    QFrame *picFisso = nullptr;
    QFrame *PicDett = nullptr;
    QPushButton *ComHlp100 = nullptr;
    QTimer *timLinPag = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QObject *componente() const { return ogLinPag; }
    void CreaControlli();
    QToolBar *CreaToolbar();
    QFrame *CreaFisso(CostruttoreFinestra &c);
    QFrame *CreaRiga(CostruttoreFinestra &c);
    void DichiaraCampi();
    void txt_GotFocus(int Index);
    void txt_LostFocus(int Index);
    void DecodNatura(int diretto);
    void timLinPag_Timer();
    void Pannello(const QString &testo);
    // The typed value of a field; error 13 when its text is not one.
    QVariant ValoreCampo(int indice) const;
    // A description of the source row shown in the labels `codice` and
    // `descrizione`: the row, or `mancante` when it is not there.
    template <typename Lettura>
    void MostraFonte(int campo, int codice, int descrizione, const QString &mancante, Lettura lettura);

    QMap<int, QLineEdit *> m_txt;
    QMap<int, QLabel *> m_lab;
    QMap<int, QLabel *> m_label1;
    EventiCampo *m_eventi = nullptr;
    QHash<QString, TipoColonna> m_tipiColonne; // VitralDett's, for ovField

    QHash<int, QString> msCampo;     // the field name of each control index
    QHash<int, QString> msTestoIniz; // each field's text when it took the focus or its line was shown
    IstruzioneSql msSqlRighe;
    QString msBookmark;
    int miAbilRW = 1;
    QString msCtrlAttivo;
    bool mbInChiusura = false;
    int miInsDaF10 = 0;
    bool mbSenzaConferma = true;
    bool mbInsPosiz = false;
    bool mbInsPosizOra = false;
    long miRigaSel = 0;
    int miAzioneTimer = 0;
};
