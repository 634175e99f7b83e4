#pragma once
// The demo firm: a firm database (an SQLite file, or the same schema on an
// ODBC data source), the suite's common menu database and the two INI files,
// made in one folder from the SQL scripts beside this tool:
//   schema/*.sql       the suite's tables the program reads, in name order
//   dati/*.sql         their rows (customers, invoices, ...), in name order
//   menu/schema/*.sql  the common menu database's tables
//   menu/dati/*.sql    their rows (Decodifiche, Appoggio)
// The store's own tables are made by the program's code, before the data.

#include <QString>
#include <QStringList>

class GestoreDb;

struct OpzioniDemo
{
    QString cartella;  // where the files go (created when missing)
    QString sorgenti;  // the folder holding schema/, dati/ and menu/
    QString odbc;      // "ODBC;" connect text: the firm's tables go there
    bool ricrea = false; // with odbc: drop the demo's tables first
};

struct EsitoDemo
{
    QString nomeDbDitta; // the firm database's name as the menu hands it
    QString fileMenu;
    QString fileIni;
    QString fileIni2;
};

namespace CreaDemo {

// Makes everything anew (files of an earlier run are replaced). Throws
// ErroreVb naming the script and statement that failed.
EsitoDemo Crea(const OpzioniDemo &opzioni);

// The firm's tables on a connection: the suite's (schema/*.sql of
// `sorgenti`), then the store's.
void CreaTabelleDitta(GestoreDb &db, const QString &connessione, const QString &sorgenti);
// The names of the tables CreaTabelleDitta makes, in the order it makes them.
QStringList TabelleDitta(const QString &sorgenti);

} // namespace CreaDemo
