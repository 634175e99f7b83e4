#pragma once
// Inside the database layer: what a reader of each backend gives
// LettoreSql, one row at a time.

#include "CelleLette.h"
#include "LettoreSql.h"

class LettoreSql::Fonte
{
public:
    virtual ~Fonte() = default;
    virtual bool successiva() = 0;
    virtual QSqlError errore() const = 0;
    virtual int colonne() const = 0;
    virtual QString nome(int i) const = 0;
    virtual QString tabella(int i) const = 0;
    virtual QSqlRecord record() const = 0;
    virtual QVariant valore(int i) const = 0;
    virtual const void *istruzione() const = 0;
    // Every column of the current row, added to `celle`.
    virtual void copia(CelleLette &celle) const
    {
        for (int i = 0; i < colonne(); ++i)
            celle.aggiungi(valore(i));
    }
};

// Inside the database layer: the backend under a reader.
struct AccessoFonte
{
    static const LettoreSql::Fonte &di(const LettoreSql &lettore) { return *lettore.m_fonte; }
};
