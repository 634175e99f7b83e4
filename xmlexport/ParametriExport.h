#pragma once
// What the export run reads from its window: the boxes as typed, the check
// boxes, and the values the window worked out when it loaded.

#include <QString>

#include <array>

struct ParametriExport
{
    // Text boxes, by their index in the window's array.
    QString anno;           // 10
    QString dataDa;         // 14, "dd/mm/yyyy" or empty
    QString dataA;          // 16
    QString nomeFile;       // 20, the output file
    QString cfProprietario; // 30
    QString partitaIva;     // 35, the issuer's VAT number
    QString codRegione;     // 40
    QString codAsl;         // 50
    QString codSSA;         // 60
    QString speseRiga = QStringLiteral("3"); // 70, expense groups per line of the semicolon file
    int dataInErrore = -1;  // 14 or 16: a date box the window painted in the error colour; -1 none

    bool criptato = true;  // "Estrai codici fiscali criptati"
    bool raggruppa = true; // "Raggruppa codici di spesa"
    bool righeA0 = false;  // "Estrai righe a valore 0"
    bool csv = false;      // "Estrai su csv"
    // "Inserimento", "Variazione", "Rimborso", "Cancellazione".
    std::array<bool, 4> tipiOperazione{true, false, true, false};

    // Found missing by the window when it loaded (its two labels).
    bool opensslManca = false;
    bool sanitelManca = false;

    QString pathExe;        // folder of the openssl program and of the certificate
    QString staAnnoDoc;     // date pattern appended to document numbers ("" none)
    QString dirScelta;      // folder picked in the save-as dialog, saved as "DirVitral"
    QString cartellaLavoro; // folder of the encryption's work files
};

// The operation codes of the four check boxes, in their order.
inline constexpr std::array<char16_t, 4> CodiciOperazione{u'I', u'V', u'R', u'C'};
