#pragma once
// What the print engine reads of a list: its columns, with their captions,
// widths and kinds, and its rows, as the text the list shows and as the
// value behind it. The list component offers its grid through it; the
// engine never reads the list's query itself.

#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>

struct ColonnaStampa
{
    enum Tipo { Testo, Numero, Data };

    QString titolo;
    // Width of the column in characters of the list's font (0: as wide as
    // its caption).
    int larghezza = 0;
    Tipo tipo = Testo;
    // A hidden column of the list is printed only with "all columns".
    bool visibile = true;
};

class FonteRighe
{
public:
    virtual ~FonteRighe() = default;

    virtual int NumColonne() const = 0;
    virtual ColonnaStampa Colonna(int colonna) const = 0;
    virtual int NumRighe() const = 0;
    // The text the list shows in the cell (numbers with their display
    // format, dates "dd/MM/yyyy").
    virtual QString Testo(int riga, int colonna) const = 0;
    // The value behind the cell: a number for number columns, a QDate for
    // date columns, Null for an empty cell. By default the text.
    virtual QVariant Valore(int riga, int colonna) const { return Testo(riga, colonna); }
};

// The columns `colonne` of `fonte`, described once for a whole print: a
// list may work a column's width out each time it is asked.
inline QList<ColonnaStampa> ColonneStampa(const FonteRighe &fonte, const QList<int> &colonne)
{
    QList<ColonnaStampa> descritte;
    descritte.reserve(colonne.size());
    for (int c : colonne)
        descritte.append(fonte.Colonna(c));
    return descritte;
}

// The length, in characters, of the longest text of column `colonna`: an
// amount or a date cut to its column would read as another.
inline qsizetype TestoPiuLungo(const FonteRighe &fonte, int colonna)
{
    qsizetype lunghezza = 0;
    for (int r = 0; r < fonte.NumRighe(); ++r)
        lunghezza = std::max(lunghezza, fonte.Testo(r, colonna).size());
    return lunghezza;
}

// A cell on one line, as a page or a fixed-length form prints it: line
// ends, tabs and the other control characters (C1 codes too, which some
// printers take as commands) become blanks, so that a row stays one line and
// its columns keep their widths. A cell without them comes back as it was,
// without a copy.
inline QString SuUnaRiga(QString testo)
{
    const auto controllo = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
    };
    if (std::none_of(testo.cbegin(), testo.cend(), controllo))
        return testo;
    for (QChar &c : testo)
        if (controllo(c))
            c = u' ';
    return testo;
}
