#pragma once
// "Stampa dati della lista": the operator prints the rows of a list through
// the list component's print object (ogComlin), choosing orientation, all or
// visible columns, the font and the printer or other target. The options
// and the font stay for the next print from the same window; closing the
// window discards them.
//
// Codes handed to the print object: orientation 2 "Orizzontale", 1
// "Verticale", -1 none chosen; columns "V" visible ones, "T" all, empty none
// chosen.

#include "OpzioniStampa.h"
#include "StampaLista.h"
#include "TastiForm.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class FrmComlinStampa : public QWidget, public EventiTastiForm
{
    Q_OBJECT
    // The list component sets the print object by name.
    Q_PROPERTY(QObject *ogComlin READ OggettoComlin WRITE setOggettoComlin)
public:
    FrmComlinStampa();
    ~FrmComlinStampa() override;

    // The list component's print object; emptied once a print is handed
    // over, after which "&STAMPA" prints that list again while it is open.
    // The first one names the print's INI section, whose saved options
    // (OpzioniSalvate.h) the window's options take.
    QPointer<StampaLista> ogComlin;
    void setOgComlin(StampaLista *stampa);
    QObject *OggettoComlin() const;
    void setOggettoComlin(QObject *stampa);

    // labStaAttuale: the description of the current print choice.
    void VisStaAttuale();

    // The font and the options of the next print.
    const QFont &FontStampa() const { return mgFontStampa; }
    OpzioniStampa &OpzStampa();

    void CmdStampa_Click();
    void CmdSceFont_Click();
    void comSceStam_Click();
    void ComUsaDef_Click();
    void CmdEsci_Click();

    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &) override {}

    QGroupBox *fraOrientamento = nullptr;
    std::array<QRadioButton *, 2> OptOrientamento{};
    QGroupBox *FraTipSta = nullptr;
    std::array<QRadioButton *, 2> OptTipsta{};
    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdSceFont = nullptr;
    QPushButton *comSceStam = nullptr;
    QPushButton *ComUsaDef = nullptr;
    QPushButton *CmdEsci = nullptr;
    QLabel *labStaAttuale = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    // The load: the choices, the font and the options as a new window has them.
    void Form_Load();

    QFont mgFontStampa;
    std::unique_ptr<OpzioniStampa> mgOpzSta;
    // The print object of the last hand-over, while its list is open.
    QPointer<StampaLista> m_stampaConsegnata;
    // True while the window's print runs: it reads the options until its end.
    bool m_inStampa = false;
};

// The program's list-print window, created on first use.
FrmComlinStampa *FrmComlinStampaIstanza();
