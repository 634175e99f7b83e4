#pragma once
// The program's message box frmMsgCom: a text and one to three buttons; it
// sizes itself to the text, wraps long lines and switches to a scrolling
// text box when the text does not fit on the screen. msgCom returns the
// number of the pressed button, 0 when a box is already showing or when the
// box is closed without a button. In test mode (RegistroDialoghi) it records
// the text and returns the scripted button. Lengths are in twips (1/1440
// inch, 15 to a pixel), the unit the layouts were designed in.

#include <QDialog>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ErroreVb;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

constexpr int kTwipPerPixel = 15;

// What the layout of the box depends on.
struct DatiLayoutMsgCom
{
    int larghezzaSchermo = 0; // twips
    // The screen's available area (less task bars, panels and docks): no
    // box grows beyond it; a text too tall for it scrolls.
    int larghezzaUtile = 0;
    int altezzaUtile = 0;
    int bordoOrizzontale = 0; // box size less its inner size (frame and title bar)
    int bordoVerticale = 0;
    int largForm = 0;         // largest width, percent of the screen
    int latiForm = 0;         // total side margin of the label
    int pulsanti = 1;
    int larghezzaPulsante = 1515;
    int altezzaPulsante = 435;
    int topEtichetta = 180;
    int topTesto = 120;
    bool sempreTxt = false;
    // The label's size for its text, in one line (larghezza < 0) or wrapped
    // within that width.
    std::function<QSize(int larghezza)> misuraEtichetta;
};

struct LayoutMsgCom
{
    bool scorrimento = false;  // the text goes in the scrolling text box
    bool pulsantiDefinisconoLarghezza = false;
    QSize box;                 // outer size
    QSize interno;             // inner size
    QRect etichetta;           // normal layout
    QRect testo;               // scrolling layout
    QList<QRect> pulsanti;
};

LayoutMsgCom CalcolaLayoutMsgCom(const DatiLayoutMsgCom &d);

class frmMsgCom : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(double odRisVidVal MEMBER m_risVidVal)
    Q_PROPERTY(QString osRisVidKey MEMBER m_risVidKey)
    Q_PROPERTY(QString osKeySec MEMBER m_keySec)
public:
    frmMsgCom();

    QLabel *LabMessaggio;
    QTextEdit *txtMessaggio;
    QLineEdit *txtComRit;
    QList<QPushButton *> ComEsegui;

    // Buttons 2 and 3 as copies of button 1; Enter and Esc as the box wants.
    void AggiungiPulsante(const QString &caption);
    void ImpostaTasti(bool predefinito, QPushButton *annulla);

protected:
    // F1 goes to the help first, from any part of the box.
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void ComEsegui_Click(int indice);

    double m_risVidVal = 1;
    QString m_risVidKey;
    QString m_keySec;
    bool m_predefinito = false;
    QPushButton *m_annulla = nullptr;
};

int msgCom(const QString &psLabel, const QString &psCom1 = QStringLiteral("&Ok"),
           const std::optional<QString> &pvCom2 = {}, const std::optional<QString> &pvCom3 = {},
           const std::optional<QString> &pvTitolo = {}, int piLargForm = 0, bool pbSuona = false,
           int piLatiForm = 0, std::optional<double> pvFontSize = {}, int piComDefault = 0,
           std::optional<int> pvWidthCom = {}, bool pbSempreTxt = false);

// The usual call: width 80, no beep, side margin 600.
inline int msgComUsuale(const QString &testo, const QString &com1 = QStringLiteral("&Ok"),
                        const std::optional<QString> &com2 = {}, const std::optional<QString> &com3 = {},
                        int comDefault = 1)
{
    return msgCom(testo, com1, com2, com3, {}, 80, false, 600, {}, comDefault, {}, false);
}

// The same with the buttons' captions in a list (the first three count;
// none gives "&Ok"), as the suite's components ask their windows.
inline int msgComUsuale(const QString &testo, const QStringList &pulsanti, int comDefault = 1)
{
    return msgComUsuale(testo, pulsanti.value(0, QStringLiteral("&Ok")),
                        pulsanti.size() > 1 ? std::optional<QString>(pulsanti.at(1)) : std::nullopt,
                        pulsanti.size() > 2 ? std::optional<QString>(pulsanti.at(2)) : std::nullopt, comDefault);
}

// True while a box is showing.
bool MsgComInMostra();
// The usual one-button box now, or, when a box is showing, as soon as it
// closes (a message from a menu command is not lost).
void msgComAppenaLibero(const QString &testo);

// psMsgAggPri "Errore(" numero "): " description psMsgAggDop with "&Ok"; the
// description gains " - " and the error's source when it has one.
int MsgErrfrm(const ErroreVb &errore, const QString &psMsgAggPri = {}, const QString &psMsgAggDop = {},
              const std::optional<QString> &pvTitolo = {});
int MsgErrfrm(const QString &pvError, const QString &pverr, const QString &psMsgAggPri = {},
              const QString &psMsgAggDop = {}, const std::optional<QString> &pvTitolo = {});
// The same text in the system message box (exclamation icon, OK), for when
// the program's windows can no longer be shown.
int MostraErrore(const ErroreVb &errore, const QString &testoPrima = {}, const QString &testoDopo = {});

// The text both build.
QString TestoErrore(const ErroreVb &errore, const QString &prima = {}, const QString &dopo = {});
