#pragma once
// A choice shown as a combo box, an option group or a check box keeps its
// code in a hidden text box of the same control index (txt_N): the suite's
// components read and write only that box. A SceltaCodice ties the two: a
// choice of the operator writes the code into the box, and AggNonText
// brings the visible control in line with the box after a component has
// filled it.
//
//   combo      items "code -> description"; an empty or unknown code
//              leaves no item chosen, an unknown one named in its place
//   options    each option with its code; an unknown code chooses the
//              default option, or none when there is no default
//   check box  three states (CheckTreStati): ticked "S", cleared "N",
//              grey "" (any other code)

#include <QCheckBox>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QComboBox;
class QLineEdit;
class QRadioButton;

// A check box with three states: a click ticks or clears it (a grey box
// becomes ticked), Delete or a right click puts it back to grey.
class CheckTreStati : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckTreStati(const QString &testo = {}, QWidget *parent = nullptr);

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
};

class SceltaCodice : public QObject
{
    Q_OBJECT
public:
    // The tie is a child of the hidden box, which it hides and keeps from
    // the focus.
    static SceltaCodice *Combo(QLineEdit *codice, QComboBox *combo);
    static SceltaCodice *Opzioni(QLineEdit *codice, const QList<QPair<QRadioButton *, QString>> &opzioni,
                                 int predefinita = -1);
    static SceltaCodice *Spunta(QLineEdit *codice, QCheckBox *spunta);

    // The visible control from the code in the box.
    void AggiornaScelta();

    // The code of a check box state, and the state of a code.
    static QString CodiceSpunta(Qt::CheckState stato);
    static Qt::CheckState StatoSpunta(const QString &codice);

private:
    explicit SceltaCodice(QLineEdit *codice);
    void ScriviCodice(const QString &codice);

    QLineEdit *m_codice;
    QComboBox *m_combo = nullptr;
    QList<QPair<QRadioButton *, QString>> m_opzioni;
    int m_predefinita = -1;
    QCheckBox *m_spunta = nullptr;
    bool m_aggiornando = false;
};

// Brings every choice of the window in line with its hidden box.
void AggNonText(QWidget *finestra);
