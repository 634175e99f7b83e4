#pragma once
// The semicolon-separated file: a header line, then one line per document
// with its columns, up to N expense groups of four columns and, for a
// refund, the refunded invoice's number and date. A document with more
// than N expense lines goes on over further lines that repeat its columns.
// Amounts and rates carry the decimal comma; values are written as they are.

#include "Scrittore.h"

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
    ContestoScrittura &c;
    int m_numGruppi = 1;
    int m_gruppi = 0;
    QString m_riga;
    // The document of the open line: a document going on over a further
    // line is reported once.
    long long m_annoRiga = 0;
    long long m_numRifRiga = 0;
    QString m_numRimborso;
    QString m_dataRimborso;
};

// "0,00": two decimals, a comma, no grouping.
QString ImportoCsv(const Decimale &valore);
// "00,00": at least two integer digits.
QString AliquotaCsv(const Decimale &valore);
