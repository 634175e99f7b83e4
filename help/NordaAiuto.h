#pragma once
// The suite's help and lookup component: created once by the program, set up
// with the program's objects, and owner of the help window "Aiuto" in which
// lookups are shown. Its events ask the program to bring the menu forward,
// to prepare a decoding and to keep the keys of a program to launch.
//
// Lookups and decodings run over the tables of TabelleAiuto.h: the firm's
// database of Inizializza, and the common menu database through the
// connection the program names (ImpostaConnessioneMenu).

#include "DatiComuni.h"
#include "ListaAiuto.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <functional>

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

// A connection of a database object.
struct ConnessioneAiuto
{
    GestoreDb *db = nullptr;
    QString nome;
};

struct TabellaAiuto;

class NordaAiuto : public QObject
{
    Q_OBJECT
public:
    explicit NordaAiuto(QObject *parent = nullptr);
    ~NordaAiuto() override;

    // The help window, created and loaded on first use.
    frmAiuto *FormAiuto();

    // The program's objects: the decodings read the firm's database and
    // paint the code box in the colours. The main window and the shared data
    // object are handed back as they came; the menu client, the firm's
    // database name, the program code and the date format serve nothing here.
    void Inizializza(QWidget *&principale, MenuClient *menu, DatiComuni *&datiComuni, GestoreDb *db,
                     const QString &connDb, const QString &dbDitta, long coloreNormale, long coloreErrore,
                     const QString &siglaPrg, const QString &formatoData);

    // Named parameters of the component ("PathDbMenu", type 12; for the
    // lookup "MostraImg", "DoveMostraImg", "NomeColImg", "DirImgArt",
    // "ImgRapVertOriz", "ImgDimReali").
    void ImpostaPar(const QString &nome, int tipo, const QVariant &valore);
    QVariant LeggiPar(const QString &nome) const { return m_parametri.value(nome.toLower()); }

    // The settings and the lookup list (ListaAiuto.h).
    ParametriAiuto *Parametri() const { return m_parametriAiuto; }
    ::ListaAiuto *ListaAiuto() const { return m_lista; }

    // Where the common menu database is, asked when a table of it is read.
    void ImpostaConnessioneMenu(std::function<ConnessioneAiuto()> fonte) { m_connMenu = std::move(fonte); }
    bool HaConnessioneMenu() const { return bool(m_connMenu); }

    // Decodes the code of `casella` in the table: writes its description in
    // `descrizione` and answers -1, or "** INESISTENTE **" and 0 for a code
    // that does not exist; an empty code empties the description and answers
    // 0. Unless `primo` is non-zero the code box is painted in the normal
    // colour (an empty code too) or the error colour. `tipo` (a number above
    // 0) restricts accounts to that kind; `condizione` is an SQL condition on
    // the table's columns. `valori`
    // names columns and comes back with their values (Null for a column the
    // table lacks or a missing code). `secondo` and `terzo` are kept for the
    // suite's callers and have no effect. Before decoding, the program may
    // refuse through ClsPrepDecod (answer 0).
    int Decodifica(const QString &tabella, QWidget *casella, QWidget *descrizione, const QVariant &tipo,
                   const QVariant &primo, const QVariant &terzo, const QVariant &secondo, QVariantList &valori,
                   QString &condizione);

    // Opens the lookup window over the rows of the table that match the kind
    // and the filter (an SQL condition), searching the text of `casella`:
    // by the start of the code, or by part of the description with key code
    // 114 (F3). A choice writes the code in `casella` and the description in
    // `secondo`, sets the list's "RetField", "Text" and RetVal and `scelto`
    // to -1, and answers -1; leaving answers 0 with `scelto` 0. When the text
    // matches no row, with the list's "RetZeroRec" 1 nothing is shown and the
    // answer is 1; else every row is listed. `colonne` adds columns of the
    // table to the list (names separated by ","; other names are skipped).
    // `valore` has no effect.
    QVariant ApriRicerca(const QString &tabella, QWidget *casella, QWidget *secondo, int tasto, QWidget *finestra,
                         const QVariant &tipo, int &scelto, int valore, const QString &colonne,
                         const QString &filtro);

    QWidget *Principale() const { return m_principale.data(); }
    const QString &ConnDb() const { return m_connDb; }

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
    ConnessioneAiuto Connessione(const TabellaAiuto &t) const;
    ImmaginiAiuto Immagini() const;

    QPointer<frmAiuto> m_form;
    QPointer<QWidget> m_principale;
    GestoreDb *m_db = nullptr;
    QString m_connDb;
    long m_coloreNormale = 0;
    long m_coloreErrore = 0;
    QHash<QString, QVariant> m_parametri;
    ParametriAiuto *m_parametriAiuto;
    ::ListaAiuto *m_lista;
    std::function<ConnessioneAiuto()> m_connMenu;
};
