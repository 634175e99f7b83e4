#pragma once
// The lookup of the help component: its settings objects and the window
// frmListaAiuto in which the operator picks a row.
//
// Settings read by the lookup, all named and ignoring case:
//   list (ListaAiuto::ovLeggiPar)      "RetZeroRec" 1: a search that finds no row
//                                      returns at once instead of listing every row;
//                                      "MostraImg"; after a choice "RetField" (the
//                                      column of the picked cell) and "Text" (its text)
//   list grid (ogComlin()->ovLeggiPar) "MargSopra", "MargSotto", "MargSin",
//                                      "MargDestra" (twips: room for the images),
//                                      "ForzaPassThrough" (kept; every query goes
//                                      through the database layer)
//   settings (Parametri)               olColBackOk: colour of the search box;
//                                      "NomeCol" n and "DescCol" n (n from 1):
//                                      a column of the list and its caption;
//                                      "CFHelpRic11", "CFHelpRic12" (kept)

#include <QDialog>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class ImpostazioniAiuto : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    QVariant ovLeggiPar(const QString &nome) const { return m_valori.value(nome.toLower()); }
    void setOvLeggiPar(const QString &nome, const QVariant &valore) { m_valori.insert(nome.toLower(), valore); }

private:
    QHash<QString, QVariant> m_valori;
};

class ParametriAiuto : public ImpostazioniAiuto
{
    Q_OBJECT
public:
    using ImpostazioniAiuto::ImpostazioniAiuto;
    long olColBackOk = 0x80000005L;
};

class ListaAiuto : public ImpostazioniAiuto
{
    Q_OBJECT
public:
    explicit ListaAiuto(QObject *parent = nullptr);
    ImpostazioniAiuto *ogComlin() const { return m_griglia; }
    // A column of the row chosen by the last lookup; Null when none.
    QVariant RetVal(const QString &colonna) const { return m_scelta.value(colonna.toLower()); }
    void setScelta(const QHash<QString, QVariant> &riga) { m_scelta = riga; }

private:
    ImpostazioniAiuto *m_griglia;
    QHash<QString, QVariant> m_scelta; // names in lower case
};

// One row of a lookup: its code as the field shows it, its description and
// every column of the table.
struct RigaAiuto
{
    QString codice;
    QString descrizione;
    QHash<QString, QVariant> colonne; // names in lower case
};

// Where the images of the rows are shown.
struct ImmaginiAiuto
{
    bool mostra = false;
    QString colonna;   // the column naming the image file
    QString cartella;
    QString lato;      // "A" top, "B" bottom, "S" left, any other right
    int spazio = 0;    // twips
    double rapporto = 0; // height / width; 0 free
    bool dimReali = false;
};

// The lookup window: a search box over the rows (by the start of the code,
// or with description set by the part of the description), the list and
// "&Ok" / "&Annulla". Enter or a double click choose the current row.
class frmListaAiuto : public QDialog
{
    Q_OBJECT
public:
    frmListaAiuto(const QString &titolo, const QStringList &colonne, const QList<RigaAiuto> &righe, bool perDescrizione,
                  QWidget *parent = nullptr);

    QLineEdit *txtCerca;
    QTableWidget *dbgLista;
    QPushButton *ComOk;
    QPushButton *ComAnnulla;
    QLabel *imgRiga = nullptr;

    // Shows the rows that match the text; true when at least one does.
    bool Filtra(const QString &testo);
    void MostraImmagini(const ImmaginiAiuto &immagini);

    // True when the search goes by part of the description.
    bool PerDescrizione() const { return m_perDescrizione; }
    // The chosen row (-1 none) and the column of the current cell.
    int RigaScelta() const { return m_scelta; }
    QString ColonnaScelta() const;
    QString TestoScelto() const;

private:
    void Scegli();
    void AggiornaImmagine();

    QStringList m_colonne;
    QList<RigaAiuto> m_righe;
    bool m_perDescrizione;
    int m_scelta = -1;
    ImmaginiAiuto m_immagini;
};
