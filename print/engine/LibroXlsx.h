#pragma once
// The Excel workbook of a list print (libxlsxwriter, one row in memory at a
// time): captions in bold, numbers and dates as such, every write checked.
// A character a workbook cannot carry (U+0000, U+FFFE, U+FFFF, half of a
// surrogate pair) is left out of its cell and told once through Avviso; a text that
// a spreadsheet would read as a character's code ("_x0041_") is kept as it
// stands, and a number that is no finite one goes as its text. Failures are
// thrown as ErroreVb 75 naming `file`, the file the workbook stands for.
// Numbers go with a decimal point whatever the desktop's locale.

#include "FonteRighe.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <locale.h>
#include <memory>
#include <type_traits>
#include <xlsxwriter.h>

class LibroXlsx
{
public:
    // The workbook written to `temporaneo`, with the library's own temporary
    // files in `cartellaTemp`.
    LibroXlsx(QString file, const QByteArray &temporaneo, const QByteArray &cartellaTemp, bool numeriSenzaFormato);
    // Closes the workbook when Chiudi was not reached (a stopped print).
    ~LibroXlsx();
    LibroXlsx(const LibroXlsx &) = delete;
    LibroXlsx &operator=(const LibroXlsx &) = delete;

    // The column widths and the line of captions; the list must fit a sheet.
    void Titoli(const FonteRighe &fonte, const QList<int> &colonne);
    // Row `r` of the list, in the sheet's row r + 2, in the columns of
    // Titoli.
    void Riga(const FonteRighe &fonte, const QList<int> &colonne, int r);
    // Writes the workbook out.
    void Chiudi();

    // The sheet's last row holding a cell (1 the captions), 0 for none.
    lxw_row_t UltimaRiga() const { return m_ultimaRiga; }
    // What was left out of the cells, for the operator; empty when nothing.
    QString Avviso() const;

private:
    class NumeriColPunto;

    void Testo(lxw_row_t riga, lxw_col_t col, const QString &testo, lxw_format *formato, const QString &colonna);
    void Scritta(lxw_error esito, lxw_row_t riga, const QString &colonna);

    struct LiberaLocale
    {
        void operator()(locale_t l) const { freelocale(l); }
    };
    // The process's locale with the C library's numbers of the C locale.
    std::unique_ptr<std::remove_pointer_t<locale_t>, LiberaLocale> m_numeriC;
    QString m_file;
    QByteArray m_cartellaTemp;
    bool m_numeriSenzaFormato;
    lxw_workbook *m_libro = nullptr;
    lxw_worksheet *m_foglio = nullptr;
    lxw_format *m_grassetto = nullptr;
    lxw_format *m_data = nullptr;
    // By number of decimals, 0 to 6: grouped in thousands, and not.
    QList<lxw_format *> m_numeri;
    QList<lxw_format *> m_numeriSenzaPunti;
    QList<ColonnaStampa> m_colonne; // as Titoli found them
    lxw_row_t m_ultimaRiga = 0;
    int m_celleAlterate = 0;
    lxw_row_t m_primaRigaAlterata = 0;
    QString m_primaColonnaAlterata;
};

// Reads the workbook `file` back: every part whole, well-formed XML, the
// sheet's last row `ultimaRiga`. Empty when sound, else what is wrong.
QString VerificaXlsx(const QString &file, lxw_row_t ultimaRiga);
