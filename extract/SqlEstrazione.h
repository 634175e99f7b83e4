#pragma once
// The statements of an extraction, written for the connection's database:
// every value bound, codes and flags compared ignoring case, the year taken
// as a range of dates. The source query returns each column under its
// table-qualified name ("FatTest.Anno"), so the run reads the names it knows
// whatever the backend calls the columns.

#include "ControlliEstrazione.h"
#include "GestoreDb.h"

#include <QList>

// What a run takes before it deletes anything, so that another session's
// run or save of the store waits for its end, or gives up saying the data
// are locked, and then sees the year as the run left it: the store's tables
// on a server, against writers (readers go on); nothing on SQLite, whose
// first deletion takes the whole file.
QList<IstruzioneSql> SqlBloccoArchivio(Dialetto dialetto);

// The deletions that come before a run, in their order: the lines of the
// year's automatic documents of the date range, the lines left without a
// header (of any year), the automatic headers themselves.
QList<IstruzioneSql> SqlCancellazioni(const ValoriEstrazione &v);

// The one SELECT a run walks, within the date range: the year's invoices to
// private customers, one row each by number (their header, rows and
// expenses are read by the footer calculator), or the rows of the
// general-ledger registrations whose first row is on a private customer's
// account, ordered by registration and row.
IstruzioneSql PrepSql(const ValoriEstrazione &v, bool primaNota, Dialetto dialetto);
// How many source rows a run reads (column "n"), for the progress: the
// invoices' article and manual rows, or the registrations' rows.
IstruzioneSql SqlConteggio(const ValoriEstrazione &v, bool primaNota, Dialetto dialetto);
