#pragma once
// The file forms of a list print, each written to a temporary file beside
// the target and renamed over it only when complete: a stopped or failed
// print leaves the earlier file as it was. Failures are thrown as ErroreVb
// (75, path or file access error).
//
// `avanza` is called with the number of each block of rows (a page of the
// fixed-length form, 100 rows of the others) before it is written; false
// stops the writing, and the function then answers false.

#include "FonteRighe.h"

#include <QByteArray>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>

namespace UsciteFile {

using Avanzamento = std::function<bool(int blocco)>;

// The QSaveFile of a file form. QSaveFile names the temporary file that
// replaces a file after it, with a suffix, which a name near the longest
// its folder takes has no room for: such a file was written once and then
// never replaced. It is then written under a short name of its own beside
// the file, which takes the file's name, and its permissions, on Completa.
class FileSalvato : public QSaveFile
{
public:
    explicit FileSalvato(const QString &file);
    ~FileSalvato() override;

    // Opens the file written in place of the print's, with that file's
    // owner and group where the system lets them be kept.
    bool open(OpenMode modo) override;
    // The file as the print names it.
    const QString &File() const { return m_file; }
    // commit(), and the file takes its name; false on failure, errno then
    // telling why when the system said it.
    bool Completa();

private:
    QString m_file;
    QByteArray m_corto;     // the short name written; empty when none
    QByteArray m_bersaglio; // the file it replaces, links followed
};

// Error 75 for `file`, with its cause.
[[noreturn]] void ErroreFile(const QString &file, const QString &causa);
// Error 75 when `file` is a target no print replaces: a folder, a pipe or
// a device, a read-only file.
void ControllaDestinazione(const QString &file);

// A cell's number without its display format ("1.234,50" gives "1234,50");
// a text in no such format, or a fraction shown as stored ("2.125"), as it
// stands.
QString NumeroSenzaFormato(const FonteRighe &fonte, int riga, int colonna);

// Delimited text in UTF-8 with a byte-order mark: a record of captions,
// then one per row, each with one field per column; fields separated by
// `separatore`, records ended by CR LF. Texts go between `qualificatore`
// (doubled inside); numbers and dates too when they hold the separator.
// Without a qualifier a number that holds the separator is written with a
// decimal point and no grouping, and a text that holds it (or a line end)
// goes between double quotes.
bool ScriviDelimitato(const QString &file, const FonteRighe &fonte, const QList<int> &colonne,
                      const QString &separatore, const QString &qualificatore, bool numeriSenzaFormato,
                      const Avanzamento &avanza);

// An Excel workbook (LibroXlsx.h): captions in bold, numbers and dates as
// such (numbers with their display format unless `numeriSenzaFormato`, in
// columns as wide as their longest value),
// read back whole before it replaces the file. What the cells could not
// hold is added to `avvisi`, once.
bool ScriviXlsx(const QString &file, const FonteRighe &fonte, const QList<int> &colonne, bool numeriSenzaFormato,
                const Avanzamento &avanza, QStringList *avvisi = nullptr);

// The fixed-length form, one line per row (control characters in a cell
// become blanks, accents stored apart join their letters, a character
// beyond the BMP is one "?"): columns padded to their widths (a text cut to it; a
// column of amounts or dates as wide as its longest value), lines ending
// after the last column that fits whole in `colonne` characters (0 no
// limit), the title cut at them, pages of `righe` lines (0 one page)
// with `margineAlto` and `margineBasso` blank lines, the title with the page
// number on the first line of each page (at the end of the lines, or after
// a title wider than them when there is no limit). Windows-1252, CR LF.
struct ModuloFisso
{
    QString titolo;
    int margineAlto = 0;
    int margineBasso = 0;
    int colonne = 0;
    int righe = 0;
    bool numeriPagina = true;
    // Written before the first and after the last line when set.
    QByteArray inizioCompresso;
    QByteArray fineCompresso;
};
// The bytes of a compressed-print setting: "27,15" gives ESC SI, other text
// itself.
QByteArray SequenzaControllo(const QString &testo);
bool ScriviFisso(const QString &file, const ModuloFisso &modulo, const FonteRighe &fonte, const QList<int> &colonne,
                 const Avanzamento &avanza);

} // namespace UsciteFile
