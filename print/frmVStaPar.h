#pragma once
// "Grandezza visualizzazione stampe": the operator chooses how large the
// preview draws a print, as a percentage (50 to 180), and whether it stores
// its pages. The sample text follows the percentage. OK hides the window
// with the choice made; the close box cancels it: Chiedi then leaves the
// caller's values as they were.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

class frmVStaPar : public QDialog
{
    Q_OBJECT
public:
    frmVStaPar();

    // The percentages the operator may choose.
    static constexpr int kPercentualeMinima = 50;
    static constexpr int kPercentualeMassima = 180;

    QScrollBar *VsbProp = nullptr;
    QLabel *LabProp = nullptr;
    QWidget *PicProva = nullptr;
    QCheckBox *CheMemVid = nullptr;
    QPushButton *CmdOk = nullptr;

    // The sample's font size in points for a percentage (67 gives 6.7).
    static double DimensioneProva(int percentuale) { return percentuale / 100.0 * 10; }

    // Shows the window modally with these values; true with the chosen ones
    // after OK, false with them untouched after the close box.
    static bool Chiedi(int &percentuale, bool &memorizza, QWidget *padre = nullptr);

    void RidisegnaProva();
    void LabProp_DblClick();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
};
