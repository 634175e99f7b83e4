#pragma once
// The rows of a SELECT, read forward one at a time, each value of the type
// Qt's driver of the connection gives it, so that every reader sees the same
// values whichever way its rows arrive (README.md says why the program reads
// through the databases' own interfaces):
//  - on SQLite through SQLite's own interface on the connection's handle
//    (LettoreSqlite.h), values taken from the row only as they are asked
//    for. A connection's statements are kept per text (IstruzioniSqlite), so
//    that a text read over and over is parsed once; two readers of one text
//    open at once never share a statement. SQLite prepares a kept statement
//    again by itself after a change of the schema, and its columns are read
//    at each run;
//  - on PostgreSQL through the ODBC interface on the handle of the
//    connection (LettoreOdbc.h, IstruzioniOdbc), a statement per reader (a
//    server keeps a prepared plan, whose columns a later change of the table
//    would refuse), its columns bound once and many rows copied out of the
//    driver at a time. A long read reads a cursor a block at a time: inside a
//    unit of work one of the unit's own transaction, outside one of a
//    connection of its own (FlussoOdbc);
//  - on other ODBC servers through Qt's driver (LettoreSql::DaQuery).
// Any of them may be read ahead in a thread of its own (InAnticipo), and
// the readers of one selection split in parts given back as one (Uniti).

#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CelleLette;
class QSqlQuery;
struct LetturaAnticipata;

// A bound value that counts as Null, as for Qt's drivers; a date and time
// whose wall-clock time the local zone skips is not (see ValoreDaLegare).
bool ValoreNulloSql(const QVariant &v);
// A date and time as ISO text to the millisecond, as the database stores
// it: also one whose wall-clock time the local time zone skips (the hour
// the clocks go forward), which Qt holds as no valid instant.
QString TestoIstante(const QDateTime &istante);
// A value as Qt's drivers are to bind it: they bind a time the local zone
// skips as Null; the same day and time as UTC, which they bind by its
// fields as they bind any, is a valid one.
QVariant ValoreDaLegare(const QVariant &v);

class LettoreSql
{
public:
    LettoreSql(LettoreSql &&) noexcept;
    LettoreSql &operator=(LettoreSql &&) noexcept;
    ~LettoreSql();

    // The next row; false after the last one and when the row cannot be
    // read, which Errore() then tells.
    bool Successiva();
    QSqlError Errore() const;
    int Colonne() const;
    // A column as the result names it, and its table when the driver tells it.
    QString NomeColonna(int colonna) const;
    QString TabellaColonna(int colonna) const;
    // Names, tables and kinds of the columns, as Qt's drivers describe them.
    QSqlRecord Record() const;
    // A value of the current row; an invalid value off a row.
    QVariant Valore(int colonna) const;
    // Every column of the current row added to `celle`, in the form the
    // reader holds it: no value is made of it until one is asked for.
    void CopiaRiga(CelleLette &celle) const;
    // The statement under the reader: a text read again takes up the same.
    const void *Istruzione() const;

    class Fonte;
    // A reader of a statement that Qt's driver runs.
    static LettoreSql DaQuery(QSqlQuery query);

    // The rows of the reader that `apri` opens in a thread of its own, read
    // there a block at a time, every column of a row at once, while the
    // caller works on the rows already read; the thread keeps a few blocks
    // ahead at most. The call waits for the opening only: nothing, with
    // `apri`'s reason in `errore`, when it gives no reader. Dropping the
    // reader stops the thread and waits for it.
    static std::optional<LettoreSql> InAnticipo(std::function<LetturaAnticipata(QSqlError &)> apri, QSqlError &errore);
    // The same for several readers, whose threads all start before any
    // opening is waited for, so that one opening may wait for another's.
    // Nothing, with the first reason, when any of them gives no reader.
    static std::optional<std::vector<LettoreSql>>
    InAnticipo(std::vector<std::function<LetturaAnticipata(QSqlError &)>> apri, QSqlError &errore);

    // The rows of readers of one selection split by its documents, each
    // ordered first by the integer columns at `chiavi` and no key in two of
    // them, given as one reader in that order. A row that one of them cannot
    // read ends the rows, with its reason.
    static LettoreSql Uniti(std::vector<LettoreSql> lettori, std::vector<int> chiavi);

private:
    friend class IstruzioniSqlite;
    friend class IstruzioniOdbc;
    friend struct AccessoFonte;
    explicit LettoreSql(std::unique_ptr<Fonte> fonte);

    std::unique_ptr<Fonte> m_fonte;
};

// What a reader read ahead reads through, made, used and dropped in the
// thread that reads ahead; the reader goes before its connection.
struct LetturaAnticipata
{
    std::shared_ptr<void> connessione;
    std::optional<LettoreSql> lettore;
};
