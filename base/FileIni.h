#pragma once
// INI files with the Windows profile semantics the suite's programs share:
// sections and keys match ignoring case, the first match wins, values are
// trimmed and lose one pair of enclosing quotes, and a write touches only the
// line of its key, keeping every other line, comment and byte of the file.
// The files are in the Windows-1252 code page; one that opens with a
// byte-order mark is UTF-8 or UTF-16, and one whose bytes are UTF-8 without
// it is UTF-8, and each stays so when written. Lines end with CR LF, LF or a
// lone CR. A write replaces the file whole, so a reader never sees half of
// it, and sessions writing one file wait for each other, so none loses the
// key another wrote.

#include <QList>
#include <QPair>
#include <QString>

namespace FileIni {

// The value of the key, or false when the file, the section or the key is
// missing.
bool Leggi(const QString &file, const QString &sezione, const QString &chiave, QString &valore);

// The keys of a section with their values, in file order (first occurrence
// of each key); empty when the file or the section is missing.
QList<QPair<QString, QString>> Voci(const QString &file, const QString &sezione);

// Why key=value in the section cannot be written so that it reads back as
// given, for the operator; empty when it can. A line end would add lines of
// its own, a character Windows-1252 lacks would change, "]" ends a section's
// name, "=" a key, and a key starting with ";" or "[" is no key.
QString Impedimento(const QString &sezione, const QString &chiave, const QString &valore);
// The same for the section's name alone.
QString ImpedimentoSezione(const QString &sezione);

// Writes key=value, replacing the first line of the key in the first
// section of that name, else appending to that section, else appending the
// section. A value the reader would change (surrounding blanks or quotes)
// is written between double quotes, so that it reads back as given. A
// missing file is created; a link is written through. False when
// Impedimento refuses the write, when the file cannot be read or is no
// file, or when it cannot be written (read-only file or folder, missing
// folder, full disk); the file is then unchanged.
bool Scrivi(const QString &file, const QString &sezione, const QString &chiave, const QString &valore);

// Removes the first line of the key; true also when there was none.
bool CancellaChiave(const QString &file, const QString &sezione, const QString &chiave);

// Removes the first section of that name with its lines; true also when
// there was none.
bool CancellaSezione(const QString &file, const QString &sezione);

} // namespace FileIni
