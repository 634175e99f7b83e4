#pragma once
// The panel of the print-options dialog that saves the options of the
// current print in an INI file, or removes saved ones (OpzioniSalvate.h):
// 25 boxes with their current values, the file (this terminal's, or the one
// common to all terminals) and the zone (the defaults of every print, or
// this print's own section).
//
// The common file cannot be chosen when there is none, nor this print's
// own section when the print names none. Keys that cannot be written or
// removed are reported together, once every ticked key has been tried.

#include <QFrame>

#include <array>

class FrmSceltaStam;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class PicSalPar : public QFrame
{
    Q_OBJECT
public:
    explicit PicSalPar(FrmSceltaStam &dialogo);

    // The load of the dialog: the file of this terminal and this print's
    // section chosen, delete mode.
    void Reimposta();
    // "Salva op&zioni stampa" (false) and "Canc. op&zioni stampa" (true):
    // the panel, with every box ticked, over the dialog.
    void Apri(bool cancella);
    void MettiValOpz();
    void SelDeselSalOpz(bool selezionati);
    void ComOk_Click();
    void ComAnnulla_Click();

    std::array<QCheckBox *, 25> Che{};
    std::array<QLabel *, 25> LabDaSalvare{};
    // 0-21 for the options 0-21, 22 for option 24.
    std::array<QLabel *, 23> LabValParam{};
    QGroupBox *FraQualeIni = nullptr;
    QRadioButton *OptIniPers = nullptr;
    QRadioButton *OptIniStd = nullptr;
    QGroupBox *FraDoveSalva = nullptr;
    QRadioButton *OptSalInDef = nullptr;
    QRadioButton *OptSalInStamp = nullptr;
    QPushButton *ComOk = nullptr;
    QPushButton *ComAnnulla = nullptr;
    QPushButton *ComSelTutto = nullptr;
    QPushButton *ComDeSelTutto = nullptr;

private:
    QLabel *ValoreDi(int casella) const;

    FrmSceltaStam &m_dialogo;
    bool m_cancella = true;
};
