#pragma once
// What the window toolkit asks of the suite's record page (ComPag), list
// filter (LisPag), list grid (Comlin) and line component (LinPag): the
// smallest interface through which a window's set-up and its toolbar
// shortcuts reach them. The components themselves derive from these
// classes.
//
// A window holds its components as QObject properties, or as child
// objects, named after the suite's variables: "ogComPag", "ogComlin",
// "ogLinPag", "ogLisPag". Each component's toolbar is a QToolBar child of
// the window ("tolComPag", "tolComlin", "tolLinPag") whose buttons are
// QActions named by their key ("Precedente", "Salva", ...); a button's
// tooltip carries its Alt letter in brackets ("Salva (S)").

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QToolBar;

// What a read-only page answers when a new record or line is asked of it.
inline QString MsgSolaLettura()
{
    return QStringLiteral("Inserimento non consentito: la maschera è in sola lettura");
}

class ComponenteForm : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int oiAbilRW READ oiAbilRW WRITE setOiAbilRW)
public:
    using QObject::QObject;

    // Named settings, ovLeggiPar(name) = value: the window set-up hands over
    // the scale factor ("RisVid") and the end of the scaling ("RisVidFatta").
    virtual QVariant ovLeggiPar(const QString &nome) const;
    virtual void setOvLeggiPar(const QString &nome, const QVariant &valore);

    // The key of the toolbar button that Alt plus the key code (65 to 90 for
    // A to Z) presses; "" when no button has that letter. Here: the button
    // of ogToolbar whose tooltip holds the letter in brackets.
    virtual QString TastoPremuto(int &tasto);

    // 1 read and write, 0 read only.
    virtual int oiAbilRW() const { return m_abilRW; }
    virtual void setOiAbilRW(int valore) { m_abilRW = valore; }

    // The toolbar the component fills and whose letters TastoPremuto reads.
    QPointer<QToolBar> ogToolbar;

private:
    QHash<QString, QVariant> m_parametri; // names in lower case
    int m_abilRW = 1;
};

// The record page.
class ComponenteRecord : public ComponenteForm
{
    Q_OBJECT
    Q_PROPERTY(int oiFlagOpe READ oiFlagOpe)
public:
    using ComponenteForm::ComponenteForm;

    // 0 no record worked on, 1 a stored record shown for changes, 2 a new
    // record being entered.
    virtual int oiFlagOpe() const { return m_flagOpe; }
    void setOiFlagOpe(int valore) { m_flagOpe = valore; }

    // The record's data as text; VarDati(-1) is empty when nothing is left
    // to save.
    virtual QString VarDati(int indice) const;
    void setVarDati(const QString &dati) { m_dati = dati; }

private:
    int m_flagOpe = 0;
    QString m_dati;
};

// The line component.
class ComponenteRighe : public ComponenteForm
{
    Q_OBJECT
public:
    using ComponenteForm::ComponenteForm;

    // The current line's number and the number of lines, as texts.
    virtual void RecCorrSuTot(QString &corrente, QString &totale) const;
    void setRighe(int corrente, int totale)
    {
        m_corrente = corrente;
        m_totale = totale;
    }

private:
    int m_corrente = 0;
    int m_totale = 0;
};
