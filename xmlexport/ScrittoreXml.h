#pragma once
// The XML file of schema "730_precompilata.xsd": the declaration, the root
// element with the owner block, one documentoSpesa per document with its
// voceSpesa lines and, for a refund, the refunded document (idRimborso).
// Missing and invalid values are reported, never refused: every value the
// schema restricts is checked as written, and one it would refuse is
// reported with its element and document ("in scheda N"), so that the
// report leads the operator to the document to correct. Amounts and
// document numbers are written whole even then.

#include "ElementiXml.h"
#include "Scrittore.h"

class ScrittoreXml : public Scrittore
{
public:
    explicit ScrittoreXml(ContestoScrittura &contesto);

    void Apertura() override;
    void ApriDocumento() override;
    void ScriviVoce() override;
    void ChiudiDocumento() override;
    void Chiusura(bool documentoAperto) override;

    // Whether a value as written passes the schema's facets.
    using Controllo = bool (*)(const QString &valore);

private:
    void Elemento(const QString &valore, QLatin1StringView chiave, int obblig, const DescrizioneXml &desc,
                  int maxLung, int minLung, bool ucase, Controllo controllo = nullptr);
    void IdRimborso(const QString &psPartitaRimb, const QString &psDataDocRimb, const QString &psNumDocRimb);
    void NumDocumento(const QString &numero);
    // The fiscal code to write: encrypted when asked (an encrypted code
    // keeps its letter case).
    QString CodiceDaScrivere(const QString &codice);
    // The customer's or owner's code: written encrypted or not, its plain
    // form checked either way.
    void CodiceFiscale(const QString &codice, QLatin1StringView chiave);
    // "in scheda N" of the document being written.
    DescrizioneXml Scheda() const;

    ContestoScrittura &c;
    RigheXml m_righe;
};

// The checks of the schema's facets, on a value as written. A number's
// pattern is met also before a last line feed, which the schema collapses
// in a number; a text's is not.
bool PartitaIvaValida(const QString &valore);
bool CodiceFiscaleValido(const QString &valore); // a person's 16 characters or a firm's 11 digits
bool TipoSpesaValido(const QString &valore);
bool ImportoValido(const QString &valore);          // up to 5 digits, 2 decimals, not 0.00
bool AliquotaValida(const QString &valore);         // up to 3 digits, 2 decimals, at most 100
bool NumeroDocumentoValido(const QString &valore);  // 1 to 20 of A-Z a-z 0-9 _ . / \ -
