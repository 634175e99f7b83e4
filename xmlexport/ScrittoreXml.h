#pragma once
// The XML file of schema "730_precompilata.xsd": the declaration, the root
// element with the owner block, one documentoSpesa per document with its
// voceSpesa lines and, for a refund, the refunded document (idRimborso).
// Missing and invalid values are reported, never refused; amounts and
// document numbers are written whole even when the schema would refuse
// them, so that the report leads the operator to the document to correct.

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

private:
    void Elemento(const QString &valore, const QString &chiave, int obblig, const QString &desc, int maxLung,
                  int minLung, bool ucase);
    void IdRimborso(const QString &psPartitaRimb, const QString &psDataDocRimb, const QString &psNumDocRimb);
    void NumDocumento(const QString &numero);
    // The fiscal code to write: encrypted when asked ("" when that failed);
    // an encrypted code keeps its letter case.
    QString CodiceDaScrivere(const QString &codice);
    QString Scheda() const;

    ContestoScrittura &c;
    RigheXml m_righe;
    long long m_numRif = 0;
};
