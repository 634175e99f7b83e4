#pragma once
// The export window: the operator gives year, document dates, file name,
// the firm's codes and the options, and "&Estrai" runs the export
// (EsportazioneTS). Values are proposed from the working date, the INI
// file, the firm's values of the menu program and a personal parameter.

#include "EsportazioneTS.h"
#include "FinestraPrg.h"
#include "Messaggi.h"
#include "ParametriExport.h"
#include "TastiForm.h"

#include <QElapsedTimer>
#include <QMap>
#include <QWidget>

#include <array>
#include <memory>

class CostruttoreFinestra;
class QCheckBox;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

class frmTSXml : public FinestraPrg, public EventiTastiForm
{
    Q_OBJECT

public:
    // Messages go to `messaggi` (the system message box when null).
    explicit frmTSXml(MessaggiExport *messaggi = nullptr, QWidget *parent = nullptr);
    ~frmTSXml() override;

    // The error of a failed load, with the window's caption in front.
    const QString &ErroreCaricamento() const { return msErroreLoad; }
    // Offers the window to the menu program's pass-to list.
    Q_INVOKABLE void PassaA();
    // Proposes the output file name in box 20.
    void PrepNomeFile();

    // The values the run reads.
    ParametriExport Parametri() const;

public slots:
    void ComEstrai_Click();
    void ComEsci_Click();
    void ComOpz_Click();
    void CheCsv_Click();

    // The common keys (the toolkit's key preview calls them).
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void CreaControlli();
    QLayout *CreaOpzioni(CostruttoreFinestra &c);
    QFrame *CreaAvanzamento(CostruttoreFinestra &c);
    // The run's progress in the window.
    void ImpostaAvanzamento();
    void Form_Load();
    void txt_GotFocus(int indice);
    void txt_LostFocus(int indice);
    QLineEdit *txt(int indice) const { return m_txt.value(indice); }

    std::unique_ptr<MessaggiProgramma> m_msgSistema;
    MessaggiExport &m_msg;
    EsportazioneTS m_run;

    QMap<int, QLineEdit *> m_txt;
    QCheckBox *cheCriptato = nullptr;
    QCheckBox *CheRaggr = nullptr;
    QCheckBox *CheRigheA0 = nullptr;
    QCheckBox *CheCsv = nullptr;
    std::array<QCheckBox *, 4> CheTipoOperaz{};
    QPushButton *ComEstrai = nullptr;
    QPushButton *ComEsci = nullptr;
    QPushButton *ComOpz = nullptr;
    QLabel *labOpensslManca = nullptr;
    QLabel *labSanitelManca = nullptr;
    QFrame *PicElab = nullptr;
    QLineEdit *txtInElab = nullptr;
    QLineEdit *txtElabTot = nullptr;
    QElapsedTimer m_ultimoAggiornamento;
    long m_totaleRighe = -1; // of the run, once counted
    long m_rigaCorrente = 0;

    QString msTitoloForm;
    QString msErroreLoad;
    QString msDirExport;
    QString msDirScelta;
    QString msPathExe;
    QString msStaAnnoDoc;
    // The operator confirmed closing during a run: close when it ends.
    bool m_chiudiAFine = false;
};
