#pragma once
// The recordset helper: runs a SELECT on a named connection and hands back a
// text handle by which the caller reads, edits and closes the result. Each
// caller keeps its own instance; destroying it closes what is still open.
//
// Columns are named by table and column ("VitralTest.DataDoc"), plainly or by
// alias, ignoring case; a qualified name also finds a column that the SELECT
// returns under its bare name. A name the result does not carry is error 3265.

#include "ErroreVb.h"
#include "Importo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>

#include <memory>

class GestoreDb;
class LettoreSql;

class GestoreRecordset
{
public:
    // Cursor types: 4 reads forward; 2 loads the rows so that they can be
    // edited (Modifica, Aggiungi, Aggiorna) while the statement's table changes.
    enum Cursore { Dinamico = 2, Snapshot = 4 };

    GestoreRecordset();
    ~GestoreRecordset();
    GestoreRecordset(const GestoreRecordset &) = delete;
    GestoreRecordset &operator=(const GestoreRecordset &) = delete;

    QString Apri(GestoreDb &db, const QString &connessione, const QString &nome, const QString &sql,
                 bool flag = false, int cursore = Snapshot, const QVariantList &valori = {});
    void Chiudi(const QString &h);

    bool Vuoto(const QString &h);
    bool FineDati(const QString &h);
    void MuoviPrimo(const QString &h);
    void MuoviSucc(const QString &h);
    long NumRecord(const QString &h);

    QVariant LeggiCampo(const QString &h, const QString &colonna);
    QVariant LeggiCampo(const QString &h, const QString &colonna, const QVariant &predefinito);
    bool CampoNullo(const QString &h, const QString &colonna);
    bool EsisteColonna(const QString &h, const QString &colonna);
    // The result's columns, in order, as it names them.
    QStringList NomiColonne(const QString &h);

    // Typed reads: Null gives "", 0, 0 and a null date.
    QString LeggiTesto(const QString &h, const QString &colonna);
    long long LeggiIntero(const QString &h, const QString &colonna);
    Importo LeggiImporto(const QString &h, const QString &colonna);
    Decimale LeggiDecimale(const QString &h, const QString &colonna);
    QDate LeggiData(const QString &h, const QString &colonna);
    // A date as the drivers give it: a date, a date and time, or ISO text
    // (SQLite); Null gives a null date.
    static QDate DataDaValore(const QVariant &valore);
    // A value as LeggiTesto and LeggiIntero read it. A number beyond 64
    // bits is error 6, one that is no number error 13.
    static QString TestoDaValore(const QVariant &valore);
    static long long InteroDaValore(const QVariant &valore);
    // The column of a reader's result that a name means, by the rules of the
    // reads by name; -1 when there is none. A run that reads many rows
    // resolves its names once.
    static int IndiceColonna(const LettoreSql &lettore, const QString &colonna);

    void Modifica(const QString &h);
    void Aggiungi(const QString &h);
    void ScriviCampo(const QString &h, const QString &colonna, const QVariant &valore);
    void Aggiorna(const QString &h);

    struct Risultato;

private:
    struct Colonne;
    Risultato &ris(const QString &h);
    std::map<QString, std::unique_ptr<Risultato>> m_risultati;
    int m_contatore = 0;
};
