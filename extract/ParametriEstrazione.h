#pragma once
// What an extraction run reads from its window: the boxes as typed, the codes
// chosen in the four expense-type combos, the source, the report option and
// the values the window read when it loaded.

#include <QString>

#include <optional>

struct ParametriEstrazione
{
    QString anno;   // txt 10, as typed
    QString dataDa; // txt 20, "dd/mm/yyyy" or empty
    QString dataA;  // txt 30

    // Codes of the combos' selected items; nothing when a combo has no
    // selection.
    std::optional<QString> tipoSpesaDef;   // cob 20: articles and accounts without a type
    std::optional<QString> tipoSpesaMan;   // cob 30: manual invoice rows
    std::optional<QString> tipoSpesaSpese; // cob 40: invoice expenses without a type
    std::optional<QString> tipoSpesaBolli; // cob 50: stamp duty

    bool daPrimaNota = false; // OptEstrDa(1): the general ledger instead of the invoices
    bool segnala = false;     // CheSegnala: report the lines written as "ND"

    // The "TipoSpesaBolli" parameter read at load; the stamp duty's type when
    // cob 50 has no selection.
    QString tipoSpesaBolliPar = QStringLiteral("PR");
    // The "TipoDocNoFat" parameter enclosed in commas (",AB,CD,"), or empty.
    QString tipoDocNoFat;

    // A field of the window painted in the error colour: its control name
    // ("txt", "cob", ...) and index in its array (-1 outside an array).
    struct Campo
    {
        QString nome;
        int indice = -1;
    };
    std::optional<Campo> campoInErrore;
};
