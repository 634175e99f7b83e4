#pragma once
// The pieces every line of the XML file goes through: the two report lists,
// the escaping of a value, the number format, the element line with its
// presence and length checks, and the indented line writer.

#include "Importo.h"

#include <QString>

class FileUscita;

// Missing values (msMancanti) and invalid, cut or too short values
// (msSegnalazioni), each entry preceded by CR LF; shown at the end of a run.
struct Segnalazioni
{
    QString msMancanti;
    QString msSegnalazioni;

    void Mancante(const QString &voce) { msMancanti += QStringLiteral("\r\n") + voce; }
    void Segnala(const QString &voce) { msSegnalazioni += QStringLiteral("\r\n") + voce; }
    void Azzera() { msMancanti.clear(); msSegnalazioni.clear(); }
};

// The text escaped for XML: & < > " ' as entities, every character from 127
// up as a decimal reference ("_" with pbSenzaRif), control characters as
// "_". A well-formed numeric reference already in the text ("&#xA;") passes
// unchanged.
QString TestoXml(const QString &psTesto, bool pbSenzaRif = false);

// The number with piDec decimals (halves away from zero) and a point; empty
// when pbVuotoSeZero and the number is 0 at eight decimals.
QString NumeroPA(const Decimale &pvNumero, int piDec, bool pbVuotoSeZero);

// The code with "&#" and # % £ \ / > < ! | ^ ? replaced by "_".
QString SostCarSpec(const QString &psCodProgr);

// Obligation of an element (piObblig): a required number is required like
// a text, as the value reaches the writer already formatted.
enum ObbligoXml { Facoltativo = 0, Obbligatorio = -1, NumericoObbligatorio = -2 };

// One element line "<chiave>value</chiave>" without indentation, or "" when
// the value is empty. Upper-cases when asked; tabs become blanks and line
// breaks references; the empty date "100-01-01" counts as empty. Reports a
// missing required value, a value cut to piMaxLung (positive keeps the
// left, negative the right; 0 no limit) and a value shorter than piMinLung.
QString PrepCampoXml(Segnalazioni &elenchi, const QString &psValore, const QString &psChiave, int piObblig,
                     const QString &psDescAgg, int piMaxLung, int piMinLung, bool pbUcase);

// Writes lines indented by one TAB per level.
class RigheXml
{
public:
    explicit RigheXml(FileUscita &file) : m_file(file) {}

    // An empty line writes nothing.
    void ScriviRigaXml(const QString &psRiga);
    void SottraimiTabXml(int piQuanti);
    // A container's start tag at the current level, then one level deeper.
    void Apri(const QString &tag);
    // Back one level, then the container's end tag.
    void Chiudi(const QString &tag);
    int Livello() const { return miLivTab; }

private:
    FileUscita &m_file;
    int miLivTab = 0;
};
