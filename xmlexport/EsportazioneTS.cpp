#include "EsportazioneTS.h"

#include "Configurazione.h"
#include "ControlliExport.h"
#include "FileUscita.h"
#include "GestoreRecordset.h"
#include "Messaggi.h"
#include "ScrittoreCsv.h"
#include "ScrittoreXml.h"
#include "SelezioneExport.h"
#include "UtilForm.h"

#include <memory>

namespace {
const QString kOk = QStringLiteral("&Ok");
}

bool EsportazioneTS::Cripta(const ParametriExport &p, const QString &chiaro, QString &criptato)
{
    // The code is sent as the plain file would carry it.
    const QString codice = chiaro.trimmed().toUpper();
    auto it = m_criptati.constFind(codice);
    if (it == m_criptati.constEnd()) {
        CodiceCriptato esito;
        QString messaggio;
        esito.riuscito = m_cripta.CriptaCodFisc(codice, esito.testo, p.pathExe, CertificatoSanitel, p.cartellaLavoro,
                                                true, messaggio)
                         <= 0;
        if (!esito.riuscito)
            m_ultimoErroreCripta = messaggio;
        it = m_criptati.insert(codice, esito);
    }
    if (it->riuscito)
        criptato = it->testo;
    return it->riuscito;
}

EsportazioneTS::Esito EsportazioneTS::Esegui(GestoreDb &db, const QString &connessione, const ParametriExport &p)
{
    Esito esito;
    // A second press while a run yields must not write into its file.
    if (mbInElab)
        return esito;
    if (const auto fallito = ControllaParametri(p)) {
        m_msg.Messaggio(fallito->messaggio, {kOk}, fallito->titolo);
        esito.stato = Esito::ControlloFallito;
        esito.focus = fallito->focus;
        return esito;
    }

    m_elenchi.Azzera();
    m_ultimoErroreCripta.clear();
    m_criptati.clear();
    mbInElab = true;

    GestoreRecordset rs;
    QString h;
    std::unique_ptr<FileUscita> file;
    try {
        h = rs.Apri(db, connessione, {}, PrepSql(p), false, GestoreRecordset::Snapshot);
        if (rs.Vuoto(h)) {
            m_msg.Messaggio(QStringLiteral("Non ci sono dati da estrarre"), {kOk});
            esito.stato = Esito::NessunDato;
        } else {
            esito.chiudiFinestra = true;
            file = std::make_unique<FileUscita>(p.nomeFile);
            Scrivi(rs, h, *file, p, esito);
        }
    } catch (const ErroreVb &e) {
        m_msg.Errore(e);
        esito.stato = Esito::Errore;
        esito.chiudiFinestra = false;
    } catch (const std::exception &e) {
        m_msg.Errore(ErroreVb(51, QString::fromLocal8Bit(e.what())));
        esito.stato = Esito::Errore;
        esito.chiudiFinestra = false;
    }

    if (!h.isEmpty())
        rs.Chiudi(h);
    if (file)
        file->Annulla(); // a complete file has already taken the target's name
    PassiFinali(p);
    mbInElab = false;
    return esito;
}

void EsportazioneTS::Scrivi(GestoreRecordset &rs, const QString &h, FileUscita &file, const ParametriExport &p,
                            Esito &esito)
{
    RigaSelezione riga(rs, h);
    ContestoScrittura contesto{file, riga, m_elenchi, p, [this, &p](const QString &chiaro, QString &criptato) {
                                   return Cripta(p, chiaro, criptato);
                               }};
    std::unique_ptr<Scrittore> scrittore;
    if (p.csv)
        scrittore = std::make_unique<ScrittoreCsv>(contesto);
    else
        scrittore = std::make_unique<ScrittoreXml>(contesto);
    scrittore->Apertura();

    miAnnoCorr = 0;
    mlNumRifCorr = 0;
    if (mostraTotale)
        mostraTotale(rs.NumRecord(h));
    mbInterrompi = false;
    for (;;) {
        if (rs.FineDati(h) || mbInterrompi) {
            scrittore->Chiusura(miAnnoCorr > 0);
            break;
        }
        ++esito.righe;
        if (mostraRiga)
            mostraRiga(esito.righe);
        const Decimale importo = riga.Numero(QStringLiteral("VitralDett.Importo"));
        if (!p.righeA0 && ConfrontaValori(importo, Decimale(), -8) == 0) {
            ++esito.righeSaltate;
        } else {
            const int anno = int(riga.Intero(QStringLiteral("VitralTest.Anno")));
            const long numRif = long(riga.Intero(QStringLiteral("VitralTest.NumRif")));
            if (anno != miAnnoCorr || numRif != mlNumRifCorr || scrittore->RigaPiena()) {
                if (miAnnoCorr > 0)
                    scrittore->ChiudiDocumento();
                miAnnoCorr = anno;
                mlNumRifCorr = numRif;
                scrittore->ApriDocumento();
            }
            scrittore->ScriviVoce();
        }
        rs.MuoviSucc(h);
    }
    file.Completa();
    esito.stato = Esito::Scritto;

    QString riepilogo = QStringLiteral("Elaborazione terminata");
    if (esito.righeSaltate > 0)
        riepilogo += QStringLiteral("\r\nCi sono ") + QString::number(esito.righeSaltate)
                     + QStringLiteral(" righe con importo a 0 non estratte");
    m_msg.Messaggio(riepilogo, {kOk}, TitoloExport);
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
    const QString segnalazioni = m_ultimoErroreCripta + m_elenchi.msSegnalazioni;
    if (!segnalazioni.isEmpty())
        m_msg.Messaggio(QStringLiteral("Segnalazioni di errore ") + segnalazioni, {kOk});
}
