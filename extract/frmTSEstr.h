#pragma once
// The extraction window: the operator gives the year, the optional range of
// document dates, the source (invoices or general ledger), the four default
// expense types and whether to report the lines of undefined type, and
// "&Ok" runs the extraction (EstrazioneTS) with its progress shown in the
// panel picElab. Defaults come from the working date and from the personal
// parameters of group "Vitral". During a run the window neither starts a
// second one nor closes; after a run with data it unloads itself.

#include "EstrazioneTS.h"
#include "FinestraPrg.h"
#include "ParametriEstrazione.h"
#include "TastiForm.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QWidget>

class CostruttoreFinestra;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmTSEstr : public FinestraPrg, public EventiTastiForm, private AvanzamentoEstrazione
{
    Q_OBJECT

public:
    // Messages go to `messaggi` (the program's message box when null).
    explicit frmTSEstr(MessaggiEstrazione *messaggi = nullptr, QWidget *parent = nullptr);
    ~frmTSEstr() override;


    // The loading: the combos and their defaults, the source, the default
    // year and dates. A failure goes to the menu program.
    Q_INVOKABLE void Form_Load();
    // Offers the window to the menu program's pass-to list.
    Q_INVOKABLE void PassaA();
    // The toolkit's simulated keys may call it; the window has nothing to do.
    Q_INVOKABLE void txt_KeyUp(int Index, int KeyCode, int Shift);

    // The common keys (the toolkit's key preview calls them).
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;

    // The values a run reads.
    ParametriEstrazione Parametri() const;
    const EstrazioneTS &Estrazione() const { return m_run; }

public slots:
    void ComOk_Click();
    void ComAnnulla_Click();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void CreaControlli();
    QFrame *CreaAvanzamento(CostruttoreFinestra &c);
    void txt_GotFocus(int indice);
    void txt_LostFocus(int indice);
    QLineEdit *txt(int indice) const { return m_txt.value(indice); }
    QComboBox *cob(int indice) const { return m_cob.value(indice); }

    // The run's progress.
    void Inizio() override;
    void Fine() override;
    void Fase(const QString &testo) override;
    void Voce(const QString &testo) override;
    void Righe(long elaborate) override;
    void TotaleRighe(long totale) override;
    void Cedi() override;
    void Focus(const QString &controllo) override;
    void MostraAvanzamento();
    void ModaleDuranteIlRun(bool modale);

    EstrazioneTS m_run;
    QMap<int, QLineEdit *> m_txt;
    QMap<int, QComboBox *> m_cob;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *OptEstrDa[2]{};
    QCheckBox *CheSegnala = nullptr;
    QPushButton *comOk = nullptr;
    QPushButton *ComAnnulla = nullptr;
    QFrame *picElab = nullptr;
    QLabel *labElab = nullptr;
    QLabel *LabEstrArt = nullptr;
    QWidget *m_parametri = nullptr; // what the operator may change, locked during a run
    QElapsedTimer m_ultimoAggiornamento;
    long m_totaleRighe = 0;
    long m_righe = 0;
    QString m_voce;
    bool m_cediSubito = false; // a new phase is shown before the run goes on
    int m_altezzaPrimaDelRun = 0;
    // The control that had the focus when the run began: the run disables
    // them all, which leaves the window without one.
    QPointer<QWidget> m_fuocoPrimaDelRun;

    bool m_scaricata = false;
    QString msTipoSpesaBolli;
    QString msTipoDocNoFat;
};
