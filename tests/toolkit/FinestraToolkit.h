#pragma once
// A small window that uses every part of the toolkit, so that each can be
// tried on a real window with real key and focus events before the
// program's own windows exist: the window protocol, the set-up with every
// component and toolbar, the key preview with GestKeyDown, TastiToolbar and
// FiltraKeyPress, focus colours and the date check, account and article
// fields decoded and looked up, choices behind hidden code boxes.
//
//   txt_1  description (one line)      txt_2  notes (more lines)
//   txt_3  date                        txt_4  account, lab_4 its name, ComHlp_4 "..."
//   txt_5  article, lab_5              txt_6  code of cob_6
//   txt_7  code of Che_7 (three states) txt_8  code of Opt_8_0..2 ("A", "B", "C")
//   txt_9  disabled                     dbgRighe a grid, picLogo a picture box
//   txtRiga the line counter            tolComPag, tolComlin, tolLinPag

#include "ComponentiForm.h"
#include "TastiForm.h"
#include "Toolkit.h"

#include <QStringList>

#include <functional>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolBar;

class FinestraToolkit : public QWidget, public EventiTastiForm
{
    Q_OBJECT
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)
    Q_PROPERTY(QString osKeyLancia MEMBER osKeyLancia)
    Q_PROPERTY(QString osKeySecLancia MEMBER osKeySecLancia)
    Q_PROPERTY(QString osParamLancia MEMBER osParamLancia)
    Q_PROPERTY(QString osParam MEMBER osParam)
    Q_PROPERTY(int oiLoadOk READ oiLoadOk)
    Q_PROPERTY(int oiAbilRW MEMBER oiAbilRW)
    Q_PROPERTY(int oiNoHelp MEMBER oiNoHelp)
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QObject *ogComPag READ comPag)
    Q_PROPERTY(QObject *ogLinPag READ linPag)
public:
    // What the window asks of the toolkit; tests change it before loading.
    struct Opzioni
    {
        FlagComponenti flag{-1, 0, 0, 0, 0, 0};
        int soloLettura = -1;
        int noFrmConn = 0;
        int scala = -1;
        QString esclusi;
        int griglia = 0;
        int multiRiga = -1;
        int ricercaDopoSalva = -1;
    };

    explicit FinestraToolkit(const QString &nome = QStringLiteral("frmProvaToolkit"));

    Opzioni opzioni;
    QString osKeySec, osKeyLancia, osKeySecLancia, osParamLancia, osParam;
    int oiAbilRW = 1;
    int oiNoHelp = 0;
    QString osRisVidKey;
    double odRisVidVal = 0;
    int oiLoadOk() const { return m_loadOk; }

    // The buttons pressed, in order, and the lookups asked by the fields.
    QStringList premuti;
    int ultimaScelta = 0;
    // What a component would do on a command (a save changing oiFlagOpe).
    std::function<void(const QString &)> suComando;

    QLineEdit *txt(int indice) const;
    QPlainTextEdit *txt_2 = nullptr;
    QLabel *lab_4 = nullptr;
    QLabel *lab_5 = nullptr;
    QLabel *labTitolo = nullptr;
    QPushButton *ComHlp_4 = nullptr;
    QComboBox *cob_6 = nullptr;
    CheckTreStati *Che_7 = nullptr;
    QList<QRadioButton *> Opt_8;
    QTableWidget *dbgRighe = nullptr;
    QLabel *picLogo = nullptr;
    QLineEdit *txtRiga = nullptr;
    QToolBar *tolComPag = nullptr;
    QToolBar *tolComlin = nullptr;
    QToolBar *tolLinPag = nullptr;

    ComponenteRecord *ogComPag;
    ComponenteForm *ogComlin;
    ComponenteRighe *ogLinPag;
    ComponenteForm *ogLisPag;

    Q_INVOKABLE void Form_Load();
    Q_INVOKABLE void ButtonComando(const QString &chiave);
    Q_INVOKABLE void txt_KeyUp(int indice, int tasto, int maiusc);
    Q_INVOKABLE void AggNonText();

    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;

private:
    QObject *comPag() const { return ogComPag; }
    QObject *linPag() const { return ogLinPag; }
    void txt_GotFocus(int indice);
    void txt_LostFocus(int indice);
    QToolBar *Barra(const QString &nome, ComponenteForm *componente, const QList<QPair<QString, QString>> &pulsanti);

    int m_loadOk = -1;
};
