#pragma once
// The suite's help and lookup component: created once by the program, set up
// with the program's objects, and owner of the help window "Aiuto" in which
// lookups are shown. Its events ask the program to bring the menu forward,
// to prepare a decoding and to keep the keys of a program to launch.
//
// This part holds the creation, the set-up, the parameters and the events;
// the lookups and decodings over the firm's tables are added beside it.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class DatiComuni;
class GestoreDb;
class MenuClient;

// The help window. Members reached by name by the program: odRisVid,
// obLockSpostaCurs, oiSpostaCurs, ofrmAttiva, HideFrm, ButtonComando,
// ChiudiAiuto.
class frmAiuto : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double odRisVid MEMBER m_risVid)
    Q_PROPERTY(bool obLockSpostaCurs MEMBER m_lockSpostaCurs)
    Q_PROPERTY(int oiSpostaCurs MEMBER m_spostaCurs)
    Q_PROPERTY(QWidget *ofrmAttiva READ ofrmAttiva WRITE setOfrmAttiva)
public:
    explicit frmAiuto(QWidget *parent = nullptr);

    // The window the help window currently serves.
    QWidget *ofrmAttiva() const { return m_attiva.data(); }
    void setOfrmAttiva(QWidget *f) { m_attiva = f; }

    Q_INVOKABLE void HideFrm() { hide(); }
    // A toolbar command of the help window ("Aggiorna": show again what
    // belongs to the window it serves).
    Q_INVOKABLE void ButtonComando(const QString &chiave) { emit Comando(chiave); }
    // Closes and unloads the help window.
    Q_INVOKABLE void ChiudiAiuto();

signals:
    void Comando(const QString &chiave);

private:
    double m_risVid = 1;
    bool m_lockSpostaCurs = false;
    int m_spostaCurs = 0;
    QPointer<QWidget> m_attiva;
};

class NordaAiuto : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~NordaAiuto() override;

    // The help window, created and loaded on first use.
    frmAiuto *FormAiuto();

    // The program's objects; the main window and the shared data object
    // handed back replace the caller's.
    void Inizializza(QWidget *&principale, MenuClient *menu, DatiComuni *&datiComuni, GestoreDb *db,
                     const QString &connDb, const QString &dbDitta, long coloreNormale, long coloreErrore,
                     const QString &siglaPrg, const QString &formatoData);

    // Named parameters of the component ("PathDbMenu", type 12).
    void ImpostaPar(const QString &nome, int tipo, const QVariant &valore);
    QVariant LeggiPar(const QString &nome) const { return m_parametri.value(nome.toLower()); }

    QWidget *Principale() const { return m_principale.data(); }
    MenuClient *Menu() const { return m_menu.data(); }
    DatiComuni *Dati() const { return m_dati.data(); }
    GestoreDb *Db() const { return m_db; }
    const QString &ConnDb() const { return m_connDb; }
    const QString &DbDitta() const { return m_dbDitta; }
    long ColoreNormale() const { return m_coloreNormale; }
    long ColoreErrore() const { return m_coloreErrore; }
    const QString &SiglaPrg() const { return m_sigla; }
    const QString &FormatoData() const { return m_formatoData; }

signals:
    // Bring the menu program forward.
    void ClsMainMenuFrm();
    // Let the program adjust a decoding; its answer goes in *ritorno.
    void ClsPrepDecod(const QString &id, const QString &keyBase, const QString &campo, QVariant *valore,
                      QVariant *soloDecod, QVariant *sqlNoFiltro, QVariant *ritorno);
    // Keys of a suite program to launch, which the menu asks for later.
    void LanciaKeyPrim(const QString &chiave);
    void LanciaKeySec(const QString &chiave);

private:
    QPointer<frmAiuto> m_form;
    QPointer<QWidget> m_principale;
    QPointer<MenuClient> m_menu;
    QPointer<DatiComuni> m_dati;
    GestoreDb *m_db = nullptr;
    QString m_connDb;
    QString m_dbDitta;
    long m_coloreNormale = 0;
    long m_coloreErrore = 0;
    QString m_sigla;
    QString m_formatoData;
    QHash<QString, QVariant> m_parametri;
};
