#pragma once
// The list grid: a read-only grid (whole rows, one at a time) over the
// list query, bound to the window's data control (DatiLista), with the
// record position "pos / tot", the captions and widths the window gives,
// sorting on a column of the query's own SELECT list, the search strip and
// the row commands of the toolbar. The grid has one split: the split
// operations of the suite's grid have nothing to do.
//
// Commands (EseguiPulsante): "Precedente", "Successiva", "Inizio", "Fine"
// move the current row; "Punta" notes the current row as the window's
// bookmark and "VaiA" goes back to it; "Aggiorna" reads the list again
// (the window's DatRefresh); "Trova" shows the search strip and puts the
// focus in its text; "Cerca" looks for that text in the column chosen in
// the strip, in the direction of its options; "Stampa" hands the grid's
// print object to the list-print window and shows it. Other keys are the
// filter's.
//
// The search strip is the window's: txtCerca (the text), CobCerca (the
// column, filled by the grid with the captions), optDirez_0 to _3
// ("Primo", "Successivo", "Precedente", "Ultimo"), inside FraCerca.

#include "ComponentiForm.h"
#include "DatiLista.h"
#include "FormLista.h"
#include "FonteRighe.h"
#include "StampaLista.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QWidget>

#include <optional>

class Comlin;
class ErroreVb;
class GestoreDb;

// The grid's rows as the print engine reads them: the fields of the list
// with the grid's captions and widths; a hidden or zero-width column is not
// visible. While a print runs it reads the rows and columns the list had
// when the print began: the operator may search, sort or read the list
// again meanwhile, and a file written a block at a time would otherwise
// mix two lists under one set of captions, or read columns no longer there.
class FonteComlin : public FonteRighe
{
public:
    explicit FonteComlin(const Comlin &lista) : m_lista(lista) {}

    // Keeps the list of now for the print (true) or reads the list again
    // (false).
    void Fissa(bool fissa);

    int NumColonne() const override;
    ColonnaStampa Colonna(int colonna) const override;
    int NumRighe() const override;
    QString Testo(int riga, int colonna) const override;
    QVariant Valore(int riga, int colonna) const override;

private:
    // The list as it was when the print began.
    struct Fissata
    {
        QList<ColonnaStampa> colonne;
        QList<int> tipi;
        QVector<QVector<QVariant>> righe;
        QString formatoData;
    };
    ColonnaStampa ColonnaDellaLista(int colonna) const;

    const Comlin &m_lista;
    std::optional<Fissata> m_fissata;
};

class Comlin : public ComponenteForm
{
    Q_OBJECT
    // The print service's windows, set by name by the list window.
    Q_PROPERTY(QWidget *ofrmComlinSTampa READ ofrmComlinSTampa WRITE setOfrmComlinSTampa)
    Q_PROPERTY(QWidget *ofrmStampaInCorso READ ofrmStampaInCorso WRITE setOfrmStampaInCorso)
public:
    explicit Comlin(QObject *parent = nullptr);

    // Set-up, in the order the window gives it.
    FormLista *ogForm = nullptr;
    void setOgGriglia(QTableView *griglia) { m_griglia = griglia; }
    QTableView *ogGriglia() const { return m_griglia.data(); }
    void setOgData(DatiLista *dati) { m_dati = dati; }
    DatiLista *ogData() const { return m_dati.data(); }
    void setOgTxtRiga(QLineEdit *txtRiga) { m_txtRiga = txtRiga; }
    // The database the list reads (the window's ogDatabase).
    void ImpostaDatabase(GestoreDb &db, const QString &connessione);
    int oiNumSplit() const { return 1; }
    void ImpostaSplit(int) {}
    void SplitCambiati() {}
    // Binds the data control to the grid and makes the grid a read-only
    // list of whole rows; error 91 without them.
    void Prepara();

    QWidget *ofrmComlinSTampa() const { return m_frmStampa.data(); }
    void setOfrmComlinSTampa(QWidget *f) { m_frmStampa = f; }
    QWidget *ofrmStampaInCorso() const { return m_frmInCorso.data(); }
    void setOfrmStampaInCorso(QWidget *f) { m_frmInCorso = f; }
    StampaLista *ogStampa() { return &m_stampa; }

    // Run time.
    // The list's recordset; its RecordCount tells whether there is a row.
    DatiLista *ogRecordset() const { return m_dati.data(); }
    // Opens the list on the query, on its first row, and has the window set
    // the columns. A failing query is reported (GestErrore) and leaves the
    // list empty: false.
    bool ApriLista(const QueryLista &query);
    // Reads the list again with the date format, keeping the current row.
    void AggiornaDati(bool aggiorna, const QString &formatoData);
    // Sorts on grid column `colonna`: 0 when sorted, the query then ordered
    // by that column (ascending, descending when it already was the first
    // ascending one; a column of texts ignoring case); 1 when it is not a plain column of the query's SELECT
    // list or the sorted query fails, the list and query then unchanged.
    int OrdinaColonna(int colonna, QueryLista &query);
    void EseguiPulsante(const QString &chiave);
    // Reports a failure of the list to the window; the response 0 says the
    // grid handled it.
    void GestErrore(const ErroreVb &errore, int &risposta);
    // Current position (from 1; 0 on an empty list) and number of rows.
    void PosizioneRecord(QString &posizione, QString &totale) const;
    // After a change of the current row: the same texts.
    void CambioRiga(QString &posizione, QString &totale) const { PosizioneRecord(posizione, totale); }
    // Places the grid below `dimensione` twips of its window, over the rest
    // of it, and keeps the current row in view.
    void Ridimensiona(const QVariant &dimensione);
    void ImpostaTitCol(int colonna, const QString &titolo);
    // The width (twips, scaled by the window's factor) of the column whose
    // caption is `titolo`.
    void ImpostaLargCol(const QString &titolo, long larghezza);

    int RigaCorrente() const;
    void VaiRiga(int riga);
    // Moves by `passo` rows; false (the row stays) past either end.
    bool Muovi(int passo);

private:
    void MostraPosizione();
    void RiempiCobCerca();
    void Cerca();
    void Trova();
    void Stampa();
    QString Segno(int riga) const;
    // A column of texts: every value read is one (at least one).
    bool ColonnaDiTesti(int colonna) const;

    QPointer<QTableView> m_griglia;
    QPointer<DatiLista> m_dati;
    QPointer<QLineEdit> m_txtRiga;
    QPointer<QWidget> m_frmStampa;
    QPointer<QWidget> m_frmInCorso;
    FonteComlin m_fonte;
    StampaLista m_stampa;
};
