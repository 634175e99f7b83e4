#pragma once
// How the program sets up every connection of its own to an SQLite file.

// A year's reads join and sort more than SQLite's default 2 MiB of pages
// hold: with 8 MiB they no longer go back to the file for the same pages,
// and a sort spills far less.
inline constexpr const char *kSqliteCache = "PRAGMA cache_size = -8192";

// A long run writes in one transaction while other threads read the data it
// does not change. Once SQLite writes changed pages to the file before the
// commit it holds the file alone until then, and those reads fail: up to
// 64 MiB of changes stay in memory instead.
inline constexpr const char *kSqliteRiversamento = "PRAGMA cache_spill = -65536";
