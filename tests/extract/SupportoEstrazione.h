#pragma once
// What the extraction tests share: the firm's database on gsConnDb (an
// SQLite file, or a PostgreSQL schema for the pg variants) with the demo
// firm's schema and the store, the fixture firm, a text dump of the store,
// the run's parameters and a recorder of its progress.

#include "EstrazioneTS.h"
#include "MessaggiEstrazione.h"
#include "ParametriEstrazione.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace SupportoEstrazione {

QString cartellaSorgenti();
// The fixture firm's script (ditta.sql of this folder).
QString fileDitta();

// Opens gsConnDb on the database and creates the demo firm's tables and the
// store's.
void Prepara(const QString &nomeDb);
// Empties every table of the firm.
void Svuota();
void EseguiFile(const QString &file);
void Esegui(const QString &sql);

// The store, one line per header ("T ...") then one per line ("D ..."), in
// key order; amounts and rates as plain numbers, Null as "-".
QString Archivio();
// The store rows of one year as "NumRif:RigDet" ... for short checks.
QStringList Chiavi(int anno);

// A full-year run of 2024 from the invoices with the fixture's default
// types: "ND" for articles without a type, "SP" for manual rows, "AA" for
// expenses, none chosen for the stamp duty.
ParametriEstrazione Parametri(bool primaNota = false);

// The texts of the dialogs recorded since the last reset.
QStringList Dialoghi();

// A trigger that makes the database refuse a statement (GuastiDb::Rifiuta)
// on gsConnDb.
void Rifiuta(const QString &nome, const QString &tabella, const QString &evento, const QString &quando,
             const QString &azione = QStringLiteral("ABORT"));
void TogliRifiuto(const QString &nome, const QString &tabella);

} // namespace SupportoEstrazione

class AvanzamentoRegistrato : public AvanzamentoEstrazione
{
public:
    QStringList fasi;
    QStringList voci;
    // Each focus move with the number of dialogs shown before it
    // ("txt_10@1": after the first message).
    QStringList focus;
    long righe = 0;
    long totale = -1;
    int inizi = 0;
    int fini = 0;
    // Called at every row shown (its counter), as the window's events would run.
    std::function<void(long)> allaRiga;
    // Called where the run lets the window's events run (another window's
    // save, an export, a second run).
    std::function<void()> eventi;

    void Inizio() override { ++inizi; }
    void Fine() override { ++fini; }
    void Fase(const QString &t) override { fasi << t; }
    void Voce(const QString &t) override { voci << t; }
    void Righe(long n) override
    {
        righe = n;
        if (allaRiga)
            allaRiga(n);
    }
    void TotaleRighe(long n) override { totale = n; }
    void Cedi() override
    {
        if (eventi)
            eventi();
    }
    void Focus(const QString &c) override { focus << c + u'@' + QString::number(SupportoEstrazione::Dialoghi().size()); }
};

// What the run tells the user, in order: messages and questions as their
// text, errors as "Errore(" number "): " description and the text after.
class MessaggiEstrazioneRegistrati : public MessaggiEstrazione
{
public:
    QStringList testi;
    int risposta = 1; // the button every question gets

    void Messaggio(const QString &testo, bool) override { testi << testo; }
    int Domanda(const QString &testo, const QString &, const QString &) override
    {
        testi << testo;
        return risposta;
    }
    void Errore(const ErroreVb &errore, const QString &dopo) override
    {
        testi << QStringLiteral("Errore(%1): %2").arg(errore.numero()).arg(errore.descrizione()) + dopo;
    }
};
