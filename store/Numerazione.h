#pragma once
// Numbers of the store's documents: NumRif runs 1, 2, 3 ... within each
// year. A new document takes the highest number of its year plus one; nothing
// reserves it, so two workstations may take the same one: the unique key
// refuses the second insertion, which is retried with the next free number.

#include <QString>
#include <QVariant>

#include <functional>

class GestoreDb;
class GestoreRecordset;
class QLineEdit;

class NumerazioneDocumenti
{
public:
    NumerazioneDocumenti(GestoreDb &db, QString connessione) : m_db(db), m_conn(std::move(connessione)) {}

    // The next free number of column `campoNum` of `tabella` for the year: 1
    // for a year without rows, or without any above 0; gaps inside the
    // sequence stay. Database errors reach the caller.
    long RicNuovoNum(int anno, const QString &tabella, const QString &campoNum) const;

    // The next free NumRif of VitralTest for the year typed in the header's
    // year field, written into `campoNumero` when one is given. A year that
    // is not a number (empty too) is error 13, one beyond an Integer error 6;
    // a number beyond what the header's number field holds is error 6 with
    // the reason, the field left as it was.
    long RicUltNum(const QString &testoAnno, QLineEdit *campoNumero = nullptr) const;
    // The highest number the header's number field holds (six digits).
    static constexpr long MassimoNumero = 999999;
    static QString MessaggioOltreMassimo()
    {
        return QStringLiteral("Numero riferimento oltre il massimo ammesso (%1): impossibile numerare il nuovo "
                              "documento")
            .arg(MassimoNumero);
    }

private:
    GestoreDb &m_db;
    QString m_conn;
};

// The retry of a refused insertion of a new header, as the header window
// answers its record page after a failed save. Only a number taken
// meanwhile (duplicate key) is retried, each time with the next free
// number read again from the store; any other failure ends the save with
// its own cause, the number as it was. Before each new try it waits a
// random time below a bound that doubles from try to try: two
// workstations saving at once fall out of step, instead of the same one
// taking every number first until the other gives up.
class RitentaInserimento
{
public:
    // Waits that many milliseconds.
    using Pausa = std::function<void(int millisecondi)>;
    enum Esito {
        Riprova,     // the next free number is in the number field: insert again
        Impossibile, // the tenth refusal: "Impossibile inserire i dati"
        Errore       // not a duplicate key: its cause is shown
    };
    static constexpr int MassimoTentativi = 10;
    static QString MessaggioImpossibile() { return QStringLiteral("Impossibile inserire i dati"); }

    // The bound of the wait before try `tentativo` (2 to 10): 2 ms before
    // the second, doubling up to 64 ms.
    static int LimitePausa(int tentativo);

    // `pausa` waits (the thread sleeps when none is given).
    explicit RitentaInserimento(const NumerazioneDocumenti &numerazione, Pausa pausa = {});

    // Before every save.
    void Azzera() { m_contatore = 1; }
    int Contatore() const { return m_contatore; }

    // After the insertion of the header of the year typed in `testoAnno`
    // was refused with error `errore`; the number field is written on
    // Riprova only. Reading the next number may throw (the database gone).
    Esito InserimentoFallito(long errore, const QString &testoAnno, QLineEdit *campoNumero);

private:
    const NumerazioneDocumenti &m_numerazione;
    Pausa m_pausa;
    int m_contatore = 0;
};

// Numbers of a document's lines: RigDet runs 1, 2, 3 ... within the
// document (Anno, NumRif).
class NumerazioneRighe
{
public:
    NumerazioneRighe(GestoreDb &db, QString connessione) : m_db(db), m_conn(std::move(connessione)) {}

    // The number of a new line, taken as it is saved: the highest of the
    // document plus one, 1 for its first (or when none is above 0); gaps
    // stay. Errors reach the caller.
    // Above MassimoNumero when the document already holds that number.
    long long NuovoNumero(const QVariant &anno, const QVariant &numRif) const;
    // The highest line number the column holds on every database (a Long).
    static constexpr long long MassimoNumero = 2147483647;
    static QString MessaggioOltreMassimo()
    {
        return QStringLiteral("Numero di riga oltre il massimo ammesso: impossibile numerare la nuova riga");
    }

    // Numbers the rows of the loaded result `h` `inizio`, `inizio` + 1, ...
    // in the order it holds them, writing column `campo` of each through the
    // result set, as one unit of work: the rows whose number changes first
    // take numbers below 0 that no row holds and none is to take, so that
    // no two rows of the table share a key on the way, whatever the order. A failure rolls
    // every row of the table back and reaches the caller; the result set
    // must then be read again.
    void Rinumera(GestoreRecordset &rs, const QString &h, const QString &campo, long inizio = 1) const;

private:
    GestoreDb &m_db;
    QString m_conn;
};
