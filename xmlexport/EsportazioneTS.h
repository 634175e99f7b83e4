#pragma once
// The export run behind the window's "&Estrai": the checks in their order,
// the selection, one walk over its rows in the order of the document key
// (lines of amount 0 skipped unless asked for), the XML or semicolon
// writer, the fiscal codes encrypted on the way when asked, then the
// summary, the folder saved in "DirVitral" and the lists of missing and
// invalid values. The file replaces the target only once it is complete: a
// run that fails, stops at the first code that cannot be encrypted or is
// interrupted by the operator leaves the earlier file as it was and says so
// in one message. The summary counts the documents that carry a missing or
// invalid value, so that a file the schema would refuse never reads as a
// clean run.

#include "ControlliExport.h"
#include "CriptaStringhe.h"
#include "ElementiXml.h"
#include "GestoreDb.h"
#include "ParametriExport.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class FileUscita;
class LettoreSql;
class MessaggiExport;

class EsportazioneTS
{
public:
    struct Esito
    {
        enum Stato {
            InCorso,          // a run was already in progress: nothing done
            ControlloFallito, // a check failed; `focus` names the box to go to
            NessunDato,       // the selection was empty; no file written
            Scritto,          // the file was written
            Interrotto,       // the operator stopped the run; no file written
            Errore,           // a run-time error; the earlier file is untouched
        } stato = InCorso;
        int focus = -1;
        bool chiudiFinestra = false;
        long righe = 0;        // rows read
        long righeSaltate = 0; // lines of amount 0 not written
    };

    explicit EsportazioneTS(MessaggiExport &messaggi) : m_msg(messaggi), m_cripta(messaggi) {}

    Esito Esegui(GestoreDb &db, const QString &connessione, const ParametriExport &p);

    bool InElab() const { return mbInElab; }
    // Asks a run in progress to stop at its next row; no file is written.
    void Interrompi() { mbInterrompi = true; }

    const Segnalazioni &Elenchi() const { return m_elenchi; }

    // The rows of the walk, once counted (on another connection, while the
    // rows are read: before the first row, or later); after the last row,
    // the rows read when they differ (the count not ready, or another
    // workstation's lines added or removed meanwhile), and before a row
    // beyond the total, that row's number; before each row the row number
    // is handed over (the window shows it, and yields to its events there,
    // at its first row and then now and then).
    std::function<void(long)> mostraTotale;
    std::function<void(long)> mostraRiga;

private:
    // The selection's rows, read once in their order.
    struct Selezione
    {
        GestoreDb &db;
        const QString &connessione;
        LettoreSql &lettore;
        bool fine = false;
        // The next row; false after the last.
        bool Successiva();
    };
    // Writes the non-empty selection, on its first row, into the file and
    // completes it.
    void Scrivi(Selezione &selezione, FileUscita &file, const ParametriExport &p, Esito &esito);
    // Shows the progress total once it has been counted; when the rows are
    // over (`fine`), the `righeLette`, unless already shown.
    void MostraTotale(long righeLette, bool fine);
    void Totale(long n);
    // The code encrypted; throws ErroreCripta when it cannot be.
    QString Cripta(const ParametriExport &p, const QString &chiaro);
    // "Elaborazione terminata" with the lines skipped and the documents
    // (and owner's block) that carry a report.
    QString Riepilogo(const Esito &esito, long documenti) const;
    void PassiFinali(const ParametriExport &p);
    // The document of the row being read when the run failed, as the lists
    // name it ("\r\nErrore in scheda 12"), so that the operator knows which
    // to correct; "" outside the rows and when the `file` itself failed.
    QString SchedaInCorso(const FileUscita *file) const;

    MessaggiExport &m_msg;
    CriptaStringhe m_cripta;
    Segnalazioni m_elenchi;
    // Every distinct code is encrypted once per run (any encryption of a code
    // is as good as another).
    QHash<QString, QString> m_criptati;
    std::optional<ConteggioAParte> m_conteggio; // the progress total, while it is counted
    long m_totaleMostrato = -1; // the progress total last shown; -1 before the first
    bool mbInElab = false;
    bool mbInterrompi = false;
    int miAnnoCorr = 0;
    long mlNumRifCorr = 0;
    std::optional<long> mlNumRifRiga; // NumRif of the row being read; none between rows
};

// The certificate of the Sistema Tessera Sanitaria, in the openssl folder.
inline const QString CertificatoSanitel = QStringLiteral("SanitelCF.cer");
