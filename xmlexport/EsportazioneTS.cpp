#include "EsportazioneTS.h"

#include "Configurazione.h"
#include "ControlliExport.h"
#include "FileUscita.h"
#include "GestoreDb.h"
#include "Messaggi.h"
#include "ScrittoreCsv.h"
#include "ScrittoreXml.h"
#include "SelezioneExport.h"
#include "UtilForm.h"

#include <QScopeGuard>

#include <cmath>
#include <memory>
#include <optional>
#include <variant>

namespace {

const QString kOk = QStringLiteral("&Ok");
// Rows between two looks at whether the progress total has been counted.
constexpr long kRigheTotale = 1024;
const QString kNessunFile =
    QStringLiteral("\r\nIl file non è stato scritto: un file precedente con lo stesso nome resta com'era.");

// The first code that cannot be encrypted ends the run: one message, with
// OpenSSL's reason and the code's document.
struct ErroreCripta
{
    QString testo;
};

// A line the run skips: its amount is 0 at eight decimals. An amount of a
// REAL column clearly away from 0 (as most are) is told without a decimal
// made of it; any other is compared as a decimal.
bool ImportoZero(const RigaSelezione &riga)
{
    const QVariant importo = riga.Campo(Colonna::Importo);
    if (importo.typeId() == QMetaType::Double) {
        const double d = std::fabs(*static_cast<const double *>(importo.constData()));
        if (d >= 1e-8 && d < 1e27)
            return false;
    }
    return ConfrontaValori(Decimale::daVariant(importo), Decimale(), -8) == 0;
}

} // namespace

bool EsportazioneTS::Selezione::Successiva()
{
    fine = !lettore.Successiva();
    // A row that cannot be read is an error, never the end of the rows.
    if (fine && lettore.Errore().isValid())
        throw db.ErroreOperazione(connessione, lettore.Errore());
    return !fine;
}

QString EsportazioneTS::Cripta(const ParametriExport &p, const QString &chiaro)
{
    // The code is sent as the plain file would carry it.
    const QString codice = chiaro.trimmed().toUpper();
    auto it = m_criptati.constFind(codice);
    if (it == m_criptati.constEnd()) {
        QString testo;
        QString messaggio;
        if (m_cripta.CriptaCodFisc(codice, testo, p.pathExe, CertificatoSanitel, p.cartellaLavoro, false, messaggio)
            > 0) {
            const QString dove = m_elenchi.InDocumento() ? m_elenchi.Scheda() : QStringLiteral("del proprietario");
            throw ErroreCripta{QStringLiteral("Impossibile criptare il codice fiscale ") + dove + QStringLiteral(":\r\n")
                               + messaggio};
        }
        it = m_criptati.insert(codice, testo);
    }
    return *it;
}

EsportazioneTS::Esito EsportazioneTS::Esegui(GestoreDb &db, const QString &connessione, const ParametriExport &p)
{
    Esito esito;
    // A second press while a run yields must not write into its file.
    if (mbInElab)
        return esito;
    // In progress from here: the certificate's check yields to the window's
    // events too, and a close then must ask, and may stop the run, as at a row.
    mbInElab = true;
    mbInterrompi = false;
    // Until the checks pass: whatever ends them (a check failed, an error)
    // leaves the window free for the next press.
    auto libera = qScopeGuard([this] { mbInElab = false; });
    std::variant<ControlloFallito, ValoriExport> controlli = ControllaParametri(p);
    if (std::holds_alternative<ValoriExport>(controlli) && p.criptato) {
        const QString scaduto = CertificatoScaduto(p.pathExe, CertificatoSanitel);
        if (!scaduto.isEmpty())
            controlli = ControlloFallito{
                QStringLiteral("Il certificato per criptazione codici fiscali è scaduto: ") + scaduto, TitoloExport, -1};
    }
    if (const auto *fallito = std::get_if<ControlloFallito>(&controlli)) {
        libera.dismiss();
        mbInElab = false;
        m_msg.Messaggio(fallito->messaggio, {kOk}, fallito->titolo);
        esito.stato = Esito::ControlloFallito;
        esito.focus = fallito->focus;
        return esito;
    }
    libera.dismiss();
    const ValoriExport &valori = std::get<ValoriExport>(controlli);

    m_elenchi.Azzera();
    m_criptati.clear();
    mlNumRifRiga.reset();
    m_totaleMostrato = -1;

    std::optional<LettoreSql> lettore;
    std::unique_ptr<FileUscita> file;
    const auto fallita = [&] {
        esito.stato = Esito::Errore;
        esito.chiudiFinestra = false;
    };
    try {
        const Dialetto dialetto = db.dialetto(connessione);
        // The progress total is counted meanwhile, on a connection of its
        // own, in the processor time the run's reading and writing leave.
        if (mostraTotale) {
            const IstruzioneSql conteggio = PrepSqlConteggio(p, valori, dialetto);
            m_conteggio.emplace(db.ContaAParte(connessione, conteggio.sql, conteggio.valori,
                                               ConteggioAParte::Precedenza::Sottofondo));
        }
        // The rows are read once, from the first to the last, ahead of the
        // writer in other threads.
        lettore.emplace(db.ScorriInParti(connessione, PrepSql(p, valori, dialetto),
                                         PrepSqlInParti(p, valori, dialetto), {0, 1}));
        Selezione righe{db, connessione, *lettore};
        if (!righe.Successiva()) {
            m_msg.Messaggio(QStringLiteral("Non ci sono dati da estrarre"), {kOk});
            esito.stato = Esito::NessunDato;
        } else {
            esito.chiudiFinestra = true;
            file = std::make_unique<FileUscita>(valori.nomeFile);
            Scrivi(righe, *file, p, esito);
        }
    } catch (const ErroreCripta &e) {
        m_msg.Messaggio(e.testo + kNessunFile, {kOk}, TitoloExport);
        fallita();
    } catch (const ErroreVb &e) {
        m_msg.Errore(e, SchedaInCorso(file.get()) + kNessunFile);
        fallita();
    } catch (const std::exception &e) {
        m_msg.Errore(ErroreVb(51, QString::fromLocal8Bit(e.what())), SchedaInCorso(file.get()) + kNessunFile);
        fallita();
    }

    lettore.reset();
    // A run that stopped early needs its count no more.
    if (m_conteggio)
        m_conteggio->Lascia();
    m_conteggio.reset();
    if (file)
        file->Annulla(); // a complete file has already taken the target's name
    PassiFinali(p);
    mbInElab = false;
    return esito;
}

void EsportazioneTS::MostraTotale(long righeLette, bool fine)
{
    if (!mostraTotale)
        return;
    if (m_conteggio) {
        const std::optional<long long> n = m_conteggio->Pronto();
        if (!n && !fine)
            return;
        // Once the rows are over, those read are the total: a count still
        // running, or one that failed, is not waited for.
        if (!n)
            m_conteggio->Lascia();
        m_conteggio.reset();
        if (!fine)
            Totale(long(*n));
    }
    // The count ran apart from the reading: lines another workstation added
    // or removed in between leave it off what the file holds.
    if (fine && m_totaleMostrato != righeLette)
        Totale(righeLette);
}

void EsportazioneTS::Totale(long n)
{
    m_totaleMostrato = n;
    mostraTotale(n);
}

void EsportazioneTS::Scrivi(Selezione &selezione, FileUscita &file, const ParametriExport &p, Esito &esito)
{
    const RigaSelezione riga(selezione.lettore);
    ContestoScrittura contesto{file, riga, m_elenchi, p, [this, &p](const QString &chiaro) { return Cripta(p, chiaro); }};
    std::unique_ptr<Scrittore> scrittore;
    if (p.csv)
        scrittore = std::make_unique<ScrittoreCsv>(contesto);
    else
        scrittore = std::make_unique<ScrittoreXml>(contesto);
    m_elenchi.Proprietario();
    scrittore->Apertura();

    miAnnoCorr = 0;
    mlNumRifCorr = 0;
    long documenti = 0;
    const GestoreDb::Cessione cessione(selezione.db, selezione.connessione);
    for (;;) {
        if (mbInterrompi) {
            // Part of the year would pass for all of it: nothing is written.
            file.Annulla();
            esito.stato = Esito::Interrotto;
            m_msg.Messaggio(QStringLiteral("Elaborazione interrotta") + kNessunFile, {kOk}, TitoloExport);
            return;
        }
        if (selezione.fine) {
            scrittore->Chiusura(miAnnoCorr > 0);
            MostraTotale(esito.righe, true);
            break;
        }
        if (esito.righe % kRigheTotale == 0)
            MostraTotale(esito.righe, false);
        ++esito.righe;
        // Past a total counted before another workstation added lines, the
        // total goes with the rows.
        if (m_totaleMostrato >= 0 && esito.righe > m_totaleMostrato)
            Totale(esito.righe);
        // On SQLite the rows read ahead hold the file: a write of another
        // window would wait for them as for another session, and fail.
        if (mostraRiga)
            cessione.Cedi([this, &esito] { mostraRiga(esito.righe); });
        mlNumRifRiga = long(riga.Intero(Colonna::NumRif));
        const bool zero = ImportoZero(riga); // an amount that is no number stops the run here
        if (!p.righeA0 && zero) {
            ++esito.righeSaltate;
        } else {
            const int anno = int(riga.Intero(Colonna::Anno));
            const long numRif = *mlNumRifRiga;
            const bool nuovo = anno != miAnnoCorr || numRif != mlNumRifCorr;
            if (nuovo || scrittore->RigaPiena()) {
                if (miAnnoCorr > 0)
                    scrittore->ChiudiDocumento();
                miAnnoCorr = anno;
                mlNumRifCorr = numRif;
                if (nuovo)
                    ++documenti;
                m_elenchi.Documento(numRif);
                scrittore->ApriDocumento();
            }
            scrittore->ScriviVoce();
        }
        mlNumRifRiga.reset();
        selezione.Successiva();
    }
    file.Completa();
    esito.stato = Esito::Scritto;
    m_msg.Messaggio(Riepilogo(esito, documenti), {kOk}, TitoloExport);
}

QString EsportazioneTS::SchedaInCorso(const FileUscita *file) const
{
    // A file that failed (a full disk) closes itself: no document is at fault.
    if (!mlNumRifRiga || (file && !file->Aperto()))
        return {};
    return QStringLiteral("\r\nErrore in scheda ") + QString::number(*mlNumRifRiga);
}

QString EsportazioneTS::Riepilogo(const Esito &esito, long documenti) const
{
    QString riepilogo = QStringLiteral("Elaborazione terminata");
    if (esito.righeSaltate > 0)
        riepilogo += QStringLiteral("\r\nCi sono ") + QString::number(esito.righeSaltate)
                     + QStringLiteral(" righe con importo a 0 non estratte");
    if (documenti == 0)
        riepilogo += QStringLiteral("\r\nIl file non contiene alcun documento");
    if (m_elenchi.ProprietarioSegnalato())
        riepilogo += QStringLiteral("\r\nDati del proprietario mancanti o non validi");
    if (const qsizetype n = m_elenchi.DocumentiSegnalati(); n > 0)
        riepilogo += QStringLiteral("\r\n") + QString::number(n) + QStringLiteral(" document")
                     + (n == 1 ? QStringLiteral("o ha") : QStringLiteral("i hanno"))
                     + QStringLiteral(" valori mancanti o non validi: vedere le segnalazioni");
    return riepilogo;
}

void EsportazioneTS::PassiFinali(const ParametriExport &p)
{
    if (!p.dirScelta.trimmed().isEmpty()) {
        try {
            ScriviIni(QStringLiteral("Base"), QStringLiteral("DirVitral"), p.dirScelta);
        } catch (...) {
        }
    }
    if (!m_elenchi.msMancanti.isEmpty())
        m_msg.Messaggio(QStringLiteral("Campi obbligatori mancanti ") + m_elenchi.msMancanti, {kOk});
    if (!m_elenchi.msSegnalazioni.isEmpty())
        m_msg.Messaggio(QStringLiteral("Segnalazioni di errore ") + m_elenchi.msSegnalazioni, {kOk});
}
