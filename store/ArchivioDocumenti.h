#pragma once
// The writes that keep a document of the store whole: its lines never
// outlive it, and its totals follow its lines.

#include "ErroreVb.h"
#include "Importo.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

class GestoreDb;

struct TotaliRighe
{
    Importo importo;         // sum of the lines' Importo
    long nonDefinite = 0;    // lines of type "ND"
};

class ArchivioDocumenti
{
public:
    ArchivioDocumenti(GestoreDb &db, QString connessione) : m_db(db), m_conn(std::move(connessione)) {}

    // Deletes every line of the document named by the header's year and
    // number fields, before the header window lets its record component
    // delete the header. 0 when done; after a failure the error number as
    // text, the error kept in UltimoErrore for the window to show, and the
    // lines left in place.
    QVariant CancellaRecordDett(const QVariant &anno, const QVariant &numRif);
    const std::optional<ErroreVb> &UltimoErrore() const { return m_errore; }

    // The lines of the document take its source document's year and number
    // (an empty text writes Null); their source rows stay. Errors reach the
    // caller.
    void AggiornaFonteRighe(const QString &anno, const QString &numRif, const QString &annoFat,
                            const QString &numRifFat);

    // Throws error 3021 with the reason when the document is not stored
    // (another workstation deleted it, or gave it another number), so that
    // a line saved in the same unit of work never outlives it. On
    // PostgreSQL the header stays locked until the unit ends: a deletion
    // running meanwhile waits for the line, or the line for the deletion
    // (which locks the header before it deletes the lines). With the
    // header's columns as they were read (`comeLetta`), another document
    // put under that number meanwhile (an extraction run again, a deletion
    // and a new document) is not stored either.
    using ColonneLette = QList<QPair<QString, QVariant>>;
    void VerificaTestata(const QVariant &anno, const QVariant &numRif, const ColonneLette &comeLetta = {}) const;

    // Deletes the lines stored under the key of a document just inserted, in
    // the insertion's unit of work: left by a document deleted by other
    // hands, they would otherwise become the new document's. No line is
    // saved meanwhile, as a line's save needs its document stored. Errors
    // reach the caller.
    void CancellaRigheRimaste(const QVariant &anno, const QVariant &numRif);

    // Sum and undefined count over the document's lines; a document without
    // lines has 0 and 0. A sum that is no amount, or that the header's total
    // of the lines cannot hold (MassimoTotale or more, either sign), is error
    // 13 or 6 naming the document.
    TotaliRighe Totali(int anno, long numRif) const;
    // Writes `totali` into the document's header when it stores others (a
    // missing value counts as 0), and only while the document still holds
    // the columns as they were read (`comeLetta`): the header window's own
    // save writes nothing when its fields, as it read them, already agree
    // with the lines, though another workstation may have stored other
    // totals meanwhile. A stored total equal to `mostrato`, the sum as the
    // header's field shows it (rounded to the currency's decimals), is the
    // header's own save and stands too. True when it wrote. Errors reach the
    // caller.
    bool AllineaTotali(const QVariant &anno, const QVariant &numRif, const TotaliRighe &totali,
                       const ColonneLette &comeLetta, std::optional<Importo> mostrato = std::nullopt) const;
    // Throws error 6 with the reason when the document's lines, with those the
    // unit of work wrote or deleted, add up to a total the header cannot
    // hold, so that the line saved (or the lines deleted) in that unit go
    // back.
    enum class Modifica { Salvataggio, Cancellazione };
    void VerificaTotale(const QVariant &anno, const QVariant &numRif, Modifica modifica = Modifica::Salvataggio) const;
    // The header's TotRighe field holds 14 whole digits.
    static constexpr Importo MassimoTotale = Importo::daRaw(100000000000000LL * Importo::SCALA);

private:
    GestoreDb &m_db;
    QString m_conn;
    std::optional<ErroreVb> m_errore;
};
