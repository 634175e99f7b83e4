#pragma once
// How the program sets up every connection of its own to an SQLite file.

// A year's reads join and sort more than SQLite's default 2 MiB of pages
// hold: with 8 MiB they no longer go back to the file for the same pages,
// and a sort spills far less.
//
// A run's changes that outgrow the cache go to the file before the commit,
// as SQLite's default has it, and the file is then held against the run's
// reads in other threads until the commit. Kept in memory instead
// (cache_spill at 64 MiB) they let those reads go on, but an extraction of
// 100,000 invoices took more time (median 5.6 s against 4.7 s), with twice
// the page faults and 56 MiB more: the default stays.
inline constexpr const char *kSqliteCache = "PRAGMA cache_size = -8192";

struct sqlite3;

// Adds the SQL function SommaImporti(x), which GestoreDb.h's SommaImporti
// names on SQLite, to a connection: every connection a statement may run
// on needs it, the read-only copies too.
void RegistraSommaImporti(sqlite3 *db);
