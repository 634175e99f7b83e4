#pragma once
// A connection of its own to the program's database, for reads made in
// another thread while the program's connection goes on, writing too
// (SQLite: CopiaSqlite; PostgreSQL: CopiaOdbc). It sees what is committed,
// never what the program's open unit of work has written, as is right only
// for data the program does not change meanwhile. One thread at a time uses
// it; it may be dropped in any thread.

#include "LettoreSql.h"

#include <QString>
#include <QVariantList>

#include <optional>

class CopiaLetture
{
public:
    virtual ~CopiaLetture() = default;
    // The SELECT's reader, with `valori` bound; nothing when it cannot read
    // now (the caller then reads on the program's connection).
    virtual std::optional<LettoreSql> Leggi(const QString &sql, const QVariantList &valori) = 0;
};
