#pragma once
// Units of database work and the field-existence test. On a connection to an
// SQL server the outermost unit also sets the isolation level the suite's
// programs share while it runs. The program's own code uses UnitaDiLavoro,
// which does the same and rolls back unless confirmed.

#include <QString>

class GestoreDb;

// db null or usaPrincipale -1: goDb; an empty connection: gsConnDb.
// `indice` and `flag` are the suite's arguments and change nothing.
void IniziaTransazione(int indice = 0, bool flag = true, GestoreDb *db = nullptr, int usaPrincipale = -1,
                       const QString &connessione = {});
void ConfermaTransazione(int indice = 0, bool flag = true, GestoreDb *db = nullptr, int usaPrincipale = -1,
                         const QString &connessione = {});
void AnnullaTransazione(int indice = 0, bool flag = true, GestoreDb *db = nullptr, int usaPrincipale = -1,
                        const QString &connessione = {});

// True when the table of the database has the column; never throws.
bool EsisteCampo(const QString &tabella, const QString &colonna, const QString &connessione = {});
