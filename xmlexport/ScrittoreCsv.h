#pragma once
// The semicolon-separated file: a header line, then one line per document
// with its columns, up to N expense groups of four columns and, for a
// refund, the refunded invoice's number and date. A document with more
// than N expense lines goes on over further lines that repeat its columns.
// Amounts and rates carry the decimal comma; values are written as they are,
// save what would break the file: a ";", CR or LF, a double quote opening a
// field (or anywhere in a document number written as a formula), a formula's
// sign opening a code or a character the Windows-1252 code page lacks
// becomes a blank, reported with its column and document. A document number
// or date left empty is reported missing.

#include "Scrittore.h"
#include "SelezioneExport.h"

class ScrittoreCsv : public Scrittore
{
public:
    explicit ScrittoreCsv(ContestoScrittura &contesto);

    void Apertura() override;
    void ApriDocumento() override;
    void ScriviVoce() override;
    void ChiudiDocumento() override;
    void Chiusura(bool documentoAperto) override;
    bool RigaPiena() const override { return m_gruppi >= m_numGruppi; }

private:
    // What a field holds: a code, a document number (its sign kept), or a
    // number as the text of a formula.
    enum class Forma { Codice, Numero, Formula };
    // The value as its field.
    QString Campo(const QString &valore, const QString &nome, Forma forma = Forma::Codice);
    // One more field of the line, after its separator.
    void Separato(QStringView campo);
    // A document number as its field, from the number, series and date columns.
    QString NumeroCsv(Colonna numero, Colonna serie, const QDate &data, const QString &nome);
    // A date as its field; one left empty is reported missing.
    QString DataCsv(const QDate &data, const QString &nome);

    ContestoScrittura &c;
    int m_numGruppi = 1;
    int m_gruppi = 0;
    QString m_riga;
    // The document of the open line and its columns: a document going on
    // over a further line repeats them.
    long long m_annoRiga = 0;
    long long m_numRifRiga = 0;
    QString m_colonneDocumento;
    // The open document is a refund: its lines end with the refunded
    // invoice's columns (a number found missing among them).
    bool m_rimborso = false;
    QString m_numRimborso;
    QString m_dataRimborso;
};

// "0,00": two decimals, a comma, no grouping.
QString ImportoCsv(const Decimale &valore);
// "00,00": at least two integer digits.
QString AliquotaCsv(const Decimale &valore);
