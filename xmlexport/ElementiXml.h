#pragma once
// The pieces every line of the XML file goes through: the two report lists,
// the escaping of a value, the number format, the element line with its
// presence and length checks, and the indented line writer.

#include "Importo.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class FileUscita;

// Missing values (msMancanti) and invalid, cut or too short values
// (msSegnalazioni), each entry preceded by CR LF; shown at the end of a run.
// The run says which document is being written, so that the summary counts
// the documents that carry an entry.
class Segnalazioni
{
public:
    QString msMancanti;
    QString msSegnalazioni;

    // A value as an entry shows it: on one line.
    static QString UnaRiga(QString valore)
    {
        return valore.replace(u'\r', u' ').replace(u'\n', u' ');
    }

    void Mancante(const QString &voce)
    {
        msMancanti += QStringLiteral("\r\n") + voce;
        annota();
    }
    void Segnala(const QString &voce)
    {
        msSegnalazioni += QStringLiteral("\r\n") + voce;
        annota();
    }
    void Azzera();

    // The document (its NumRif, whatever number the store gave it) of the
    // entries that follow.
    void Documento(long long numRif)
    {
        m_documento = numRif;
        m_inDocumento = true;
        m_scheda.reset();
    }
    // The owner's block: the entries that follow belong to no document.
    void Proprietario()
    {
        m_documento = 0;
        m_inDocumento = false;
        m_scheda.reset();
    }
    bool InDocumento() const { return m_inDocumento; }
    // "in scheda N" for the entries of a document, "" for the owner's.
    const QString &Scheda() const;
    qsizetype DocumentiSegnalati() const { return m_documenti.size(); }
    bool ProprietarioSegnalato() const { return m_proprietario; }

private:
    void annota()
    {
        if (m_inDocumento)
            m_documenti.insert(m_documento);
        else
            m_proprietario = true;
    }

    long long m_documento = 0;
    bool m_inDocumento = false;
    mutable std::optional<QString> m_scheda; // of the document, made when first asked
    QSet<long long> m_documenti;
    bool m_proprietario = false;
};

// The text escaped for XML: & < > " ' as entities, every character from 127
// up as a decimal reference ("_" with pbSenzaRif), control characters as
// "_". A well-formed numeric reference already in the text ("&#xA;") passes
// unchanged. A character XML cannot carry at all (U+FFFE, U+FFFF, half of a
// surrogate pair) is left out; `alterato` tells whether a character was
// left out or replaced.
QString TestoXml(const QString &psTesto, bool pbSenzaRif = false, bool *alterato = nullptr);

// The number of characters of the text (a surrogate pair is one), and its
// first or last `n` characters.
qsizetype Caratteri(const QString &testo);
QString PrimiCaratteri(const QString &testo, qsizetype n);
QString UltimiCaratteri(const QString &testo, qsizetype n);

// The number with piDec decimals (0 to 10, halves away from zero) and a
// point; empty when pbVuotoSeZero and the number is 0 at eight decimals.
QString NumeroPA(const Decimale &pvNumero, int piDec, bool pbVuotoSeZero);

// The code with "&#" and # % £ \ / > < ! | ^ ? replaced by "_".
QString SostCarSpec(const QString &psCodProgr);

// Obligation of an element: a required number is required like a text, as
// the value reaches the writer already formatted.
enum ObbligoXml { Facoltativo = 0, Obbligatorio = -1, NumericoObbligatorio = -2 };

// The description that follows an element's name in its reports, made only
// for a report (most elements have none).
using DescrizioneXml = std::function<QString()>;

// Writes lines indented by one TAB per level.
class RigheXml
{
public:
    explicit RigheXml(FileUscita &file) : m_file(file) {}

    // An empty line writes nothing.
    void ScriviRigaXml(QStringView psRiga);
    void SottraimiTabXml(int piQuanti);
    // A container's start tag at the current level, then one level deeper.
    void Apri(QLatin1StringView tag);
    // Back one level, then the container's end tag.
    void Chiudi(QLatin1StringView tag);
    int Livello() const { return miLivTab; }

    // One element line "<chiave>value</chiave>" (the value alone without a
    // key), nothing when the value is empty. Upper-cases when asked; tabs
    // become blanks and line breaks references; the empty date "100-01-01"
    // counts as empty. Reports a missing required value, a value cut to
    // piMaxLung characters (positive keeps the left, negative the right; 0
    // no limit), a value shorter than piMinLung and characters XML cannot
    // carry. Returns the value as written, before escaping: `psValore`
    // itself when written as given, otherwise a text kept until the next call.
    const QString &Campo(Segnalazioni &elenchi, const QString &psValore, QLatin1StringView psChiave, int piObblig,
                         const DescrizioneXml &descrizione, int piMaxLung, int piMinLung, bool pbUcase);

private:
    FileUscita &m_file;
    int miLivTab = 0;
    QString m_valore; // the value as written, when not the one given
};
