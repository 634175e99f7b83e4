#pragma once
// Inside the database layer: what GestoreDb keeps of an open connection,
// shared by its SQLite and ODBC halves (GestoreDbSqlite.cpp,
// GestoreDbOdbc.cpp), and the helpers they share.

#include "FileSpeciale.h"
#include "GestoreDb.h"
#include "LettoreOdbc.h"
#include "LettoreSqlite.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <initializer_list>
#include <optional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace DbInterno {

// How long a statement waits for what another connection holds (a file on
// SQLite, rows on a server) before it fails with 3218, so that an operator
// is told rather than left waiting on another session's long unit.
constexpr int kAttesaBloccoSecondi = 10;

// A name of Qt's connections not yet taken.
QString nuovoNomeQt();
// 3146, as the suite reports a statement the database refused.
ErroreVb erroreStatement(const QString &dettaglio);
// A line of the database's own text that names the failure, without the
// driver manager's prefixes.
QString testoErrore(const QSqlError &e);
// Whether a driver's text holds one of `parole`, in any case: backends
// tell their failures apart only in words.
bool contieneUna(const QString &testo, std::initializer_list<const char *> parole);

} // namespace DbInterno

struct GestoreDb::Connessione
{
    QString nomeQt;
    Dialetto dialetto = Dialetto::SQLite;
    bool sqlServer = false;
    sqlite3 *sqlite = nullptr; // SQLite's own handle, which tells whether a transaction is open
    long righeToccate = 0;
    int livello = 0;
    // The open unit changed rows: a PostgreSQL transaction then holds an id.
    bool scrittoInUnita = false;
    bool confermaTentata = false;
    // Why every statement is refused: the unit ended under the program, or
    // its commit failed; kept after the unit when the connection may still
    // hold it (`guasta`), so that nothing can ever commit it.
    std::optional<ErroreVb> blocco;
    bool guasta = false;
    QHash<QString, QSqlQuery> preparate;
    std::shared_ptr<IstruzioniSqlite> lettori; // SQLite only
    std::optional<FileInUso> file;             // SQLite's file, which no output replaces
    // PostgreSQL only: the reads on the connection's own handle, and the
    // connection of the long reads outside a unit.
    std::shared_ptr<IstruzioniOdbc> odbc;
    std::shared_ptr<FlussoOdbc> flusso;
    // SQLite's own statements of InserisciNelGruppo, kept prepared; finalized
    // before the connection closes.
    std::unordered_map<QString, sqlite3_stmt *> nativi;
    // PostgreSQL: each table's columns in its order, by lower-case name, for
    // the rows of InserisciNelGruppo; read again in each unit.
    QHash<QString, QStringList> colonneInOrdine;
    TestiSqlite testiNativi; // their bound texts, while one runs

    void chiudiNativi();
    // SQLite's own word: a transaction is open on the handle.
    bool transazioneSqlite() const;
    // SQLite's file is no longer at its name (moved, deleted, another file
    // put in its place): what opens that name now reaches another file, or
    // none.
    bool fileAltrove() const;

    QSqlDatabase db() const { return QSqlDatabase::database(nomeQt, false); }
    // Refuses every statement from now on: nothing is sent to the unit's
    // cursors either.
    void blocca(ErroreVb errore)
    {
        blocco = std::move(errore);
        if (odbc)
            odbc->Cursori().ChiusiOltre(0);
    }
    void verifica() const
    {
        if (blocco)
            throw *blocco;
    }
    // The events a run lets through while it holds the connection's unit
    // (GestoreDb::Cessione).
    int cessioni = 0;
    // Refuses what those events would start on the connection.
    void riservata() const;
};
