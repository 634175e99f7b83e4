#pragma once
// The writers of the export file. The run walks the selection and calls its
// writer at five points: the opening lines, the opening of a document (the
// current row starts it), one expense line (the current row), the closing
// of the open document and the end of the content.

#include "ElementiXml.h"
#include "ParametriExport.h"

#include <QDate>
#include <QString>

#include <functional>

class FileUscita;
class RigaSelezione;

// What a writer works with for one run.
struct ContestoScrittura
{
    FileUscita &file;
    const RigaSelezione &riga;
    Segnalazioni &elenchi;
    const ParametriExport &parametri;
    // A fiscal code encrypted; a code that cannot be encrypted ends the run
    // (the call throws).
    std::function<QString(const QString &chiaro)> cripta;
};

class Scrittore
{
public:
    virtual ~Scrittore() = default;
    virtual void Apertura() = 0;
    virtual void ApriDocumento() = 0;
    virtual void ScriviVoce() = 0;
    virtual void ChiudiDocumento() = 0;
    // `documentoAperto`: a document is still open and must be closed first.
    virtual void Chiusura(bool documentoAperto) = 0;
    // True when the open document cannot take another expense line on its
    // line, so that the run starts the document again.
    virtual bool RigaPiena() const { return false; }
};

// The code compared ignoring case; a value without content equals no code.
bool UgualeCodice(const QVariant &valore, const QString &codice);

// True when the operation code is one of "IVRC" (an empty code passes: it
// is reported missing where it is written); otherwise reports it as not
// valid, with its document.
bool ControllaOperazione(const QString &flagOper, Segnalazioni &elenchi);

// The date as "yyyy-mm-dd"; "" for no date and for the empty date 01/01/100.
QString DataIso(const QDate &data);

// The number of a document as the file carries it: the number, "/" and the
// series unless the series is "." (a series without value gives "/" alone),
// then the date in the pattern `staAnnoDoc` when one is given; empty when
// the number is missing (Null or blank).
QString NumeroDocumento(const QVariant &numero, const QVariant &serie, const QDate &data, const QString &staAnnoDoc);

// The citizen's fiscal code of a document, as both files decide it from the
// customer's account.
struct CodiceCittadino
{
    enum Caso {
        Nessuno,  // not written: the customer opposes or the flag has no value
        Mancante, // written as the placeholder, reported missing
        Codice,   // the code is written (or its encryption)
    } caso = Nessuno;
    QString codice;
    // The customer's opposition flag has no value (or the account is
    // missing): nothing tells whether the code may be sent.
    bool flagMancante = false;
    // The flag as stored when it is neither "S", "N" nor blank; "" otherwise.
    QString flagNonValido;
};
CodiceCittadino DecidiCodiceCittadino(const QVariant &codFisc, const QVariant &flagOpposizione);
// Reports in the missing list a missing code, or a missing opposition flag,
// of the document being written, and an unknown flag as not valid.
void SegnalaCodiceCittadino(const CodiceCittadino &cc, Segnalazioni &elenchi);
