#include "EstrazioneTS.h"

#include "ArchivioDocumenti.h"
#include "ControlliEstrazione.h"
#include "CursoreSorgente.h"
#include "ErroreVb.h"
#include "FonteDocumento.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "InserimentiRaggruppati.h"
#include "RegoleEstrazione.h"
#include "Rinumerazione.h"
#include "SqlEstrazione.h"
#include "Testo.h"
#include "UnitaDiLavoro.h"
#include "scCalcPiedeFat.h"

#include <QDate>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

namespace {

const QString kAcapo = QStringLiteral("\r\n");
const QString kSi = QStringLiteral("S");
const QString kNo = QStringLiteral("N");

const QStringList kColonneTestata{
    QStringLiteral("Anno"), QStringLiteral("NumRif"), QStringLiteral("GruppoCli"), QStringLiteral("MastroCli"),
    QStringLiteral("ContoCli"), QStringLiteral("Tipo"), QStringLiteral("ManAut"), QStringLiteral("PreDoc"),
    QStringLiteral("NumDoc"), QStringLiteral("DataDoc"), QStringLiteral("PagAnt"), QStringLiteral("FlagOper"),
    QStringLiteral("PreDocNC"), QStringLiteral("NumDocNC"), QStringLiteral("DataDocNC"), QStringLiteral("Scartare"),
    QStringLiteral("AnnoFat"), QStringLiteral("NumRifFat"), QStringLiteral("TotDoc"),
    QStringLiteral("pagamentoTracciato"), QStringLiteral("tipoDocumento"), QStringLiteral("TotRighe"),
    QStringLiteral("RigheNonDef"), QStringLiteral("RigheScartate"), QStringLiteral("SpeseScartate")};

// Every line of a run, a row's (RigDetFat) or an expense's (RigDetSpesa),
// goes through one INSERT: the other column takes Null, as when left out.
const QStringList kColonneRigaRun{
    QStringLiteral("Anno"),      QStringLiteral("NumRif"),      QStringLiteral("RigDet"),
    QStringLiteral("TipoSpesa"), QStringLiteral("FlagTipoSpesa"), QStringLiteral("Importo"),
    QStringLiteral("AnnoFat"),   QStringLiteral("NumRifFat"),   QStringLiteral("RigDetFat"),
    QStringLiteral("RigDetSpesa"), QStringLiteral("Aliquota"),  QStringLiteral("Natura")};

const ValoreScritto kNessunaRiga = ValoreScritto::Nullo{QMetaType::LongLong};

// The source query's columns the run reads, by their place in CSorgente: a
// registration's and its row's, or an invoice's number. An invoice's header
// and rows are those the footer calculator reads (kColonneTestataFattura,
// RigheFattura); a source that lacks a column names none.
const QStringList kColonneFatture{QStringLiteral("FatTest.Anno"), QStringLiteral("FatTest.NumRif")};
const QStringList kColonnePrimaNota{
    QStringLiteral("MovPnTes.Anno"), QStringLiteral("MovPnTes.NumReg"), QStringLiteral("MovPnDett.GruppoPartita"),
    QStringLiteral("MovPnDett.MastroPartita"), QStringLiteral("MovPnDett.ContoPartita"),
    QStringLiteral("MovPnDett.TipoCPartita"), QStringLiteral("MovPnTes.PreProt"), QStringLiteral("MovPnTes.NumProt"),
    QStringLiteral("MovPnTes.DataProt"), QStringLiteral("MovPnTes.PreDocOrig"), QStringLiteral("MovPnTes.NumDocOrig"),
    QStringLiteral("MovPnTes.DataDocOrig"), QString(), QStringLiteral("Causali.Causale"),
    QStringLiteral("Causali.NotaVar"), QString(), QStringLiteral("Pagamenti.Tracciabile"),
    QStringLiteral("PagTipi.Tracciabile"), QStringLiteral("MovPnDett.RigReg"), QStringLiteral("PianoConti.TSTipoSpesa"),
    QStringLiteral("MovPnDett.Importo"), QStringLiteral("MovPnDett.Imposta"), QStringLiteral("TabIva.Aliquota"),
    QStringLiteral("TabIva.FENatura")};
struct CSorgente
{
    enum {
        Anno, Numero,
        // of the document's header
        Gruppo, Mastro, Conto, TipoConto, PreDoc, NumDoc, DataDoc, PreDocOrig, NumDocOrig, DataDocOrig, PrezziIvati,
        Causale, NotaVar, Segno, Tracciabile, TipoTracciabile,
        // of the registration's row
        Riga, TipoSpesa, Importo, Imposta, Aliquota, Natura
    };
};

// The columns of an invoice's header the run reads besides the calculator's,
// from ColTestata::PrimaAggiunta on, and where the header's columns stand.
const QStringList kColonneTestataFattura{
    QStringLiteral("FatTest.Tipo"), QStringLiteral("FatTest.PreDoc"), QStringLiteral("FatTest.NumDoc"),
    QStringLiteral("FatTest.DataDoc"), QStringLiteral("FatTest.PreDocOrig"), QStringLiteral("FatTest.NumDocOrig"),
    QStringLiteral("FatTest.DataDocOrig"), QStringLiteral("Causali.Causale"), QStringLiteral("Causali.NotaVar"),
    QStringLiteral("Pagamenti.Tracciabile"), QStringLiteral("PagTipi.Tracciabile")};
constexpr int kTestataFattura[] = {
    -1, -1, ColTestata::GruppoCli, ColTestata::MastroCli, ColTestata::ContoCli, ColTestata::PrimaAggiunta,
    ColTestata::PrimaAggiunta + 1, ColTestata::PrimaAggiunta + 2, ColTestata::PrimaAggiunta + 3,
    ColTestata::PrimaAggiunta + 4, ColTestata::PrimaAggiunta + 5, ColTestata::PrimaAggiunta + 6,
    ColTestata::PrezziIvati, ColTestata::PrimaAggiunta + 7, ColTestata::PrimaAggiunta + 8, ColTestata::Segno,
    ColTestata::PrimaAggiunta + 9, ColTestata::PrimaAggiunta + 10};

// The columns of an invoice's rows the run reads besides the calculator's,
// from ColDettaglio::PrimaAggiunta on.
const QStringList kColonneRigheFattura{QStringLiteral("FatDett.Articolo"), QStringLiteral("FatDett.Descrizione"),
                                       QStringLiteral("Articoli.TSTipoSpesa")};
struct CRigaFattura
{
    enum { Articolo = ColDettaglio::PrimaAggiunta, Descrizione, TipoSpesa };
};

// The columns of an invoice's expense rows the run reads besides the
// calculator's, from ColSpesa::PrimaAggiunta on.
const QStringList kColonneSpeseFattura{QStringLiteral("Spese.TSTipoSpesa"), QStringLiteral("Spese.Descrizione")};
struct CSpesaFattura
{
    enum { TipoSpesa = ColSpesa::PrimaAggiunta, Descrizione };
};

// Values as the store's columns take them: amounts and rates as exact
// decimals, Null kept.
ValoreScritto importo(Importo i)
{
    return ValoreScritto::numero(i);
}

ValoreScritto numero(const QVariant &v)
{
    if (v.isNull())
        return ValoreScritto::Nullo{QMetaType::QString};
    return ValoreScritto::numero(Decimale::daVariant(v));
}

// The same of a row's cell, and a text of it, Null kept.
ValoreScritto numero(const RigaLetta &r, int colonna)
{
    if (r.nullo(colonna))
        return ValoreScritto::Nullo{QMetaType::QString};
    return ValoreScritto::numero(r.decimale(colonna));
}

ValoreScritto testoONullo(const RigaLetta &r, int colonna)
{
    if (r.nullo(colonna))
        return ValoreScritto::Nullo{QMetaType::QString};
    return r.testo(colonna);
}

// A document number as the store's column takes it. One beyond 64 bits,
// which an SQLite file of other hands may hold, keeps all its digits (the
// export reports it) rather than becoming another number.
ValoreScritto intero(const QVariant &v)
{
    if (v.isNull())
        return ValoreScritto::Nullo{QMetaType::LongLong};
    const Decimale d = Decimale::daVariant(v);
    if (d < Decimale(std::numeric_limits<long long>::min()) || d > Decimale(std::numeric_limits<long long>::max()))
        return Decimale::daRaw(d.raw() / Decimale::SCALA * Decimale::SCALA).testo();
    return d.intero();
}

ValoreScritto data(const QDate &d)
{
    return d.isValid() ? ValoreScritto(d) : ValoreScritto::Nullo{QMetaType::QDate};
}

// A code as the store holds it.
QString codice(const QString &c)
{
    return c.trimmed().toUpper();
}

// Why the database refused a row, on a line of its own after the failure:
// one line, whatever lines the database's text held.
QString motivoInRiga(const QString &motivo)
{
    return kAcapo + motivo.simplified();
}

// Texts read from a Null column are empty texts, which the store's
// required columns accept.
QString nonNullo(const QString &t)
{
    return t.isNull() ? QStringLiteral("") : t;
}

} // namespace

EstrazioneTS::EstrazioneTS(AvanzamentoEstrazione *avanzamento, MessaggiEstrazione *messaggi)
    : m_avanzamento(avanzamento ? avanzamento : &m_nessunAvanzamento),
      m_msgProgramma(messaggi ? nullptr : std::make_unique<MessaggiProgrammaEstrazione>()),
      m_msg(messaggi ? *messaggi : *m_msgProgramma)
{
}

EstrazioneTS::~EstrazioneTS() = default;

QString EstrazioneTS::TestoAnnullamento()
{
    return QStringLiteral("\r\nL'estrazione è stata annullata: l'archivio è rimasto come prima dell'elaborazione.");
}

QString EstrazioneTS::TestoAnnullamentoNonRiuscito()
{
    return QStringLiteral("\r\nL'estrazione è stata interrotta ma il database non ha confermato l'annullamento: "
                          "l'archivio potrebbe non essere più come prima dell'elaborazione.");
}

void EstrazioneTS::cedi()
{
    m_cessione->Cedi([this] { avanzamento().Cedi(); });
}

EstrazioneTS::Esito EstrazioneTS::Esegui(const ParametriEstrazione &p)
{
    Esito esito;
    // The run yields to the window's events: a second press of "&Ok" must
    // not start another run inside this one.
    if (mbInElab)
        return esito;

    const std::variant<ControlloEstrazioneFallito, ValoriEstrazione> controlli = ControllaEstrazione(p);
    if (const auto *f = std::get_if<ControlloEstrazioneFallito>(&controlli)) {
        if (f->focusPrima && !f->focus.isEmpty())
            avanzamento().Focus(f->focus);
        m_msg.Messaggio(f->messaggio, f->evidenziato);
        if (!f->focusPrima && !f->focus.isEmpty())
            avanzamento().Focus(f->focus);
        esito.stato = Esito::ControlloFallito;
        return esito;
    }
    const ValoriEstrazione &valori = std::get<ValoriEstrazione>(controlli);
    if (m_msg.Domanda(DomandaConferma(p, valori), QStringLiteral("&Conferma"), QStringLiteral("&Annulla")) != 1) {
        esito.stato = Esito::Annullato;
        return esito;
    }

    mbInElab = true;
    struct FineElab
    {
        bool &flag;
        ~FineElab() { flag = false; }
    } fineElab{mbInElab};

    Prepara(p, valori);
    m_cessione.emplace(DbPrincipale(), gsConnDb);
    avanzamento().Inizio();
    avanzamento().Fase(QStringLiteral("Azzeramento estrazioni precedenti"));
    avanzamento().Voce(QString());
    cedi();

    std::optional<UnitaDiLavoro> unita;
    bool righeLette = false;
    try {
        unita.emplace(DbPrincipale(), gsConnDb);
        righeLette = Elabora();
        unita->Conferma();
    } catch (const std::exception &e) {
        // The run's cursors close before the unit ends.
        m_sorgente.reset();
        // Rows not yet written go with the unit.
        m_scrittura.reset();
        // A unit that did not begin changed nothing.
        const bool annullata = !unita || unita->Annulla();
        avanzamento().Fine();
        const auto *vb = dynamic_cast<const ErroreVb *>(&e);
        m_msg.Errore(vb ? *vb : ErroreVb(5, QString::fromLocal8Bit(e.what())),
                     DocumentoInCorso() + (annullata ? TestoAnnullamento() : TestoAnnullamentoNonRiuscito()));
        esito.stato = annullata ? Esito::Errore : Esito::ErroreNonAnnullato;
        return esito;
    }
    avanzamento().Fine();

    if (!righeLette) {
        // The source was empty: the deletions and the renumbering stay.
        m_msg.Messaggio(QStringLiteral("Non ci sono dati da estrarre"));
        esito.stato = Esito::NessunDato;
        return esito;
    }
    if (p.segnala && mlTotNonDef > 0)
        m_msg.Messaggio(QStringLiteral("Ci sono ") + QString::number(mlTotNonDef)
                        + QStringLiteral(" righe inserite con Tipo Spesa non definito"));
    if (!goUtil.EVuoto(msErrori))
        m_msg.Messaggio(QStringLiteral("Errori inserimenti") + msErrori);
    else
        m_msg.Messaggio(QStringLiteral("Elaborazione terminata"));
    esito.stato = Esito::Eseguito;
    return esito;
}

void EstrazioneTS::Prepara(const ParametriEstrazione &p, const ValoriEstrazione &v)
{
    m_par = p;
    m_valori = v;
    miAnno = v.anno;
    mbDaPrimaNota = p.daPrimaNota;
    msTipoSpesaDef = codice(p.tipoSpesaDef.value_or(QString()));
    msTipoSpesaMan = codice(p.tipoSpesaMan.value_or(QString()));
    msTipoSpesaSpese = codice(p.tipoSpesaSpese.value_or(QString()));
    // A stamp duty without a chosen type follows the parameter, and by
    // default the document's own type, rather than being written untyped.
    msTipoSpesaBolli = codice(p.tipoSpesaBolli.value_or(QString()));
    if (msTipoSpesaBolli.isEmpty())
        msTipoSpesaBolli = codice(p.tipoSpesaBolliPar);
    if (msTipoSpesaBolli.isEmpty())
        msTipoSpesaBolli = TipiSpesa::Primo;
    msErrori.clear();
    mlUltNumRif = 0;
    mlTotNonDef = 0;
    mlRighe = 0;
    mlNsecTotali = 0;
    mbDocumentoAperto = false;
    miAnnoSorg = 0;
    mlNumRifSorg = 0;
    mbInLettura = false;
    miAnnoInLettura = 0;
    mlNumRifInLettura = 0;
    m_ivaBolli.reset();
    m_lineeInAttesa.clear();
    mlNonDefScritte = 0;
    m_righeRifiutate = false;
}

bool EstrazioneTS::Elabora()
{
    GestoreDb &db = DbPrincipale();
    const Dialetto dialetto = db.dialetto(gsConnDb);
    // The progress total is counted meanwhile, before the run writes, on a
    // connection of its own: the invoices it counts are not the run's to
    // change.
    const IstruzioneSql conteggio = SqlConteggio(m_valori, mbDaPrimaNota, dialetto);
    m_conteggio.emplace(db.ContaAParte(gsConnDb, conteggio.sql, conteggio.valori));
    const auto fineConteggio = qScopeGuard([this] { m_conteggio.reset(); });
    for (const IstruzioneSql &s : SqlBloccoArchivio(dialetto) + SqlCancellazioni(m_valori))
        db.Esegui(gsConnDb, s.sql, s.valori);

    // A renumbering that fails ends the run: the documents written next
    // would take numbers still held by documents not yet moved.
    mlUltNumRif = RinumerazioneDocumenti().SpostaRegMan(miAnno);

    avanzamento().Fase(QStringLiteral("Preparazione dati da estrarre"));
    cedi();
    ++mlUltNumRif;
    m_scrittura = std::make_unique<InserimentiRaggruppati>(db, gsConnDb);
    m_tabTestate = m_scrittura->AggiungiTabella(QStringLiteral("VitralTest"), kColonneTestata);
    m_tabRighe = m_scrittura->AggiungiTabella(QStringLiteral("VitralDett"), kColonneRigaRun);
    // A calculator per run: what it learns of the tables holds for the run.
    mgCalcPiede = std::make_unique<scCalcPiedeFat>();
    mgCalcPiede->osTabTesta = QStringLiteral("FatTest");
    mgCalcPiede->osTabDett = QStringLiteral("FatDett");
    mgCalcPiede->osTabLiv = QStringLiteral("FatLiv");
    mgCalcPiede->osColonneTestata = kColonneTestataFattura;
    mgCalcPiede->osColonneDettaglio = kColonneRigheFattura;
    mgCalcPiede->osTabSpese = QStringLiteral("FatSpese");
    mgCalcPiede->osColonneSpese = kColonneSpeseFattura;
    // The run holds the program and works in one unit of work.
    mgCalcPiede->obDatiFissi = true;
    // The connections on which it reads ahead close with the run.
    const auto fineCalcolo = qScopeGuard([this] { mgCalcPiede.reset(); });

    m_sorgente.emplace(db, gsConnDb, PrepSql(m_valori, mbDaPrimaNota, dialetto),
                       mbDaPrimaNota ? kColonnePrimaNota : kColonneFatture);
    bool righeLette = false;
    for (; !m_sorgente->FineDati(); m_sorgente->MuoviSucc()) {
        if (mbDaPrimaNota) {
            Documento();
            RigaPrimaNota();
        } else {
            // An invoice without article or manual rows is no document.
            const QList<RigaLetta> righe = RigheFattura();
            if (righe.isEmpty())
                continue;
            Documento();
            for (const RigaLetta &r : righe)
                RigaFattura(r);
        }
        righeLette = true;
    }
    m_sorgente.reset();
    if (!righeLette)
        return false;
    ChiudiTest();
    // What may still fail is no longer the last document's.
    mbDocumentoAperto = false;
    miAnnoSorg = 0;
    mlNumRifSorg = 0;
    if (m_conteggio) {
        // A count the other connection could not make is made here.
        const std::optional<long long> n = m_conteggio->Attendi();
        m_conteggio.reset();
        if (n) {
            avanzamento().TotaleRighe(long(*n));
        } else {
            GestoreRecordset rs;
            const QString h = rs.Apri(db, gsConnDb, {}, conteggio.sql, false, GestoreRecordset::Snapshot, conteggio.valori);
            avanzamento().TotaleRighe(long(rs.LeggiIntero(h, QStringLiteral("n"))));
            rs.Chiudi(h);
        }
    }
    m_scrittura->Scrivi();
    return true;
}

QString EstrazioneTS::DocumentoInCorso() const
{
    const bool inLettura = mbInLettura;
    if (!inLettura && !mbDocumentoAperto)
        return {};
    const int anno = inLettura ? miAnnoInLettura : miAnnoSorg;
    return kAcapo + (mbDaPrimaNota ? QStringLiteral("Registrazione di prima nota anno ") : QStringLiteral("Fattura anno "))
           + QString::number(anno) + (mbDaPrimaNota ? QStringLiteral(" NumReg ") : QStringLiteral(" NumRif "))
           + QString::number(inLettura ? mlNumRifInLettura : mlNumRifSorg);
}

QVariant EstrazioneTS::campoTestata(int colonna) const
{
    if (mbDaPrimaNota)
        return m_sorgente->Campo(colonna);
    return m_testata->campo(kTestataFattura[colonna]);
}

QString EstrazioneTS::testo(int colonna) const
{
    return nonNullo(GestoreRecordset::TestoDaValore(campoTestata(colonna)));
}

QList<RigaLetta> EstrazioneTS::RigheFattura()
{
    const CursoreSorgente &r = *m_sorgente;
    mbInLettura = true;
    miAnnoInLettura = int(r.Intero(CSorgente::Anno));
    mlNumRifInLettura = long(r.Intero(CSorgente::Numero));
    const QList<RigaLetta> lette = mgCalcPiede->RigheDettaglio(miAnnoInLettura, mlNumRifInLettura);
    // The calculator reads them by VAT code and account; the document's
    // lines follow its rows, each row's number read once.
    std::vector<std::pair<long long, qsizetype>> ordine;
    ordine.reserve(std::size_t(lette.size()));
    for (qsizetype i = 0; i < lette.size(); ++i) {
        const QString tipo = lette[i].testo(ColDettaglio::TipoRiga);
        if (UgualeTesto(tipo, QStringLiteral("A")) || UgualeTesto(tipo, QStringLiteral("M")))
            ordine.emplace_back(lette[i].intero(ColDettaglio::RigDet), i);
    }
    std::sort(ordine.begin(), ordine.end());
    QList<RigaLetta> righe;
    righe.reserve(qsizetype(ordine.size()));
    // With size levels the calculator reads a row once per level, each with
    // the row's whole value: the row is one line.
    long long precedente = 0;
    for (const auto &[numero, i] : ordine) {
        if (!righe.isEmpty() && numero == precedente)
            continue;
        righe.append(lette[i]);
        precedente = numero;
    }
    mbInLettura = false;
    miAnnoInLettura = 0;
    mlNumRifInLettura = 0;
    return righe;
}

void EstrazioneTS::MostraTotale()
{
    if (!m_conteggio)
        return;
    if (const std::optional<long long> n = m_conteggio->Pronto()) {
        avanzamento().TotaleRighe(long(*n));
        m_conteggio.reset();
    }
}

void EstrazioneTS::Documento()
{
    using C = CSorgente;
    const CursoreSorgente &r = *m_sorgente;
    const int anno = int(r.Intero(C::Anno));
    const long numero = long(r.Intero(C::Numero));
    if (mbDocumentoAperto && anno == miAnnoSorg && numero == mlNumRifSorg)
        return;
    if (mbDocumentoAperto)
        ChiudiTest();
    mbDocumentoAperto = true;
    miAnnoSorg = anno;
    mlNumRifSorg = numero;
    if (!mbDaPrimaNota) {
        m_testata = mgCalcPiede->RigaTestata(anno, numero);
        if (!m_testata)
            throw ErroreVb(3021, QStringLiteral("Nessun record corrente: testata della fattura anno %1 NumRif %2")
                                     .arg(anno)
                                     .arg(numero));
    }
    MostraTotale();
    avanzamento().Fase(QStringLiteral("Estrazione fattura anno "));
    mbRigheScartate = false;
    mbSpeseScartate = false;
    mlRigheNonDef = 0;
    mlRigDet = 0;
    mdTotRighe = Importo();

    Importo totDoc;
    if (!mbDaPrimaNota) {
        QElapsedTimer calcolo;
        calcolo.start();
        mgCalcPiede->CalcPiedeFat(miAnnoSorg, mlNumRifSorg, false, Decimale(-1));
        mlNsecTotali += calcolo.nsecsElapsed();
        // A footer that failed leaves its totals incomplete: the operator
        // must know which document to check.
        if (mgCalcPiede->oiNumErrori > 0)
            Errore(QStringLiteral("Calcolo totali non riuscito: anno "), kAcapo + mgCalcPiede->osErrori.trimmed());
        totDoc = mgCalcPiede->odTotFattura;
    } else {
        totDoc = r.LeggiImporto(C::Importo);
    }

    const QString causale = testo(C::Causale);
    const bool rimborso =
        ERimborso(mbDaPrimaNota, causale, testo(C::NotaVar), mbDaPrimaNota ? QString() : testo(C::Segno));
    mvTestata = {miAnno,
                 mlUltNumRif,
                 testo(C::Gruppo),
                 testo(C::Mastro),
                 testo(C::Conto),
                 testo(C::TipoConto),
                 QStringLiteral("A"),
                 testo(C::PreDoc),
                 intero(campoTestata(C::NumDoc)),
                 data(GestoreRecordset::DataDaValore(campoTestata(C::DataDoc))),
                 kNo,
                 rimborso ? QStringLiteral("R") : QStringLiteral("I")};
    if (rimborso) {
        mvTestata.push_back(ValoreScritto::da(campoTestata(C::PreDocOrig)));
        mvTestata.push_back(intero(campoTestata(C::NumDocOrig)));
        mvTestata.push_back(data(GestoreRecordset::DataDaValore(campoTestata(C::DataDocOrig))));
    } else {
        mvTestata.push_back(ValoreScritto::Nullo{QMetaType::QString});
        mvTestata.push_back(ValoreScritto::Nullo{QMetaType::LongLong});
        mvTestata.push_back(ValoreScritto::Nullo{QMetaType::QDate});
    }
    mvTestata.insert(mvTestata.end(), {kNo, miAnnoSorg, mlNumRifSorg, importo(totDoc),
                                       TracciabilitaPagamento(testo(C::Tracciabile), testo(C::TipoTracciabile)),
                                       TipoDocumentoCausale(causale, m_par.tipoDocNoFat)});
    mTipoSpesaRif.Inizia();
    if (!mbDaPrimaNota) {
        const QVariant prezziIvati = campoTestata(C::PrezziIvati);
        mbPrezziNetti = !prezziIvati.isNull() && !UgualeTesto(prezziIvati.toString(), kSi);
    }
}

void EstrazioneTS::RigaPrimaNota()
{
    using C = CSorgente;
    const CursoreSorgente &r = *m_sorgente;
    // The customer's row gives the header and writes no line.
    if (r.Intero(C::Riga) <= 1) {
        avanzamento().Righe(++mlRighe);
        return;
    }
    Riga({testo(C::TipoSpesa),
          QStringLiteral("Conto ") + testo(C::Gruppo) + u'-' + testo(C::Mastro) + u'-' + testo(C::Conto),
          r.LeggiImporto(C::Importo) + r.LeggiImporto(C::Imposta), numero(r.Campo(C::Aliquota)),
          ValoreScritto::da(r.Campo(C::Natura)), r.Intero(C::Riga)});
}

void EstrazioneTS::RigaFattura(const RigaLetta &r)
{
    using C = ColDettaglio;
    const int iva = C::PrimaIva;
    Importo valore = r.importo(C::ValTotale);
    if (mbPrezziNetti && IvaImponibile(r.campo(iva + ColIva::TipoIva)))
        valore = ImportoIvato(valore, r.decimale(iva + ColIva::Aliquota));
    const bool manuale = UgualeTesto(r.testo(C::TipoRiga), QStringLiteral("M"));
    Riga({manuale ? msTipoSpesaMan : r.testo(CRigaFattura::TipoSpesa),
          QStringLiteral("Articolo ") + r.testo(manuale ? CRigaFattura::Descrizione : CRigaFattura::Articolo), valore,
          numero(r, iva + ColIva::Aliquota), testoONullo(r, iva + ColIva::FENatura), r.intero(ColDettaglio::RigDet)});
}

void EstrazioneTS::Riga(const RigaLinea &r)
{
    QString tipo = r.tipo;
    if (tipo.trimmed().isEmpty())
        tipo = msTipoSpesaDef;
    TipoSpesaRiga riga;
    if (!mTipoSpesaRif.Risolvi(codice(tipo), riga)) {
        mbRigheScartate = true;
        // Dealt with all the same: the counter ends on the total, which
        // counts every row of the source.
        avanzamento().Righe(++mlRighe);
        return;
    }
    avanzamento().Voce(r.descrizione);
    avanzamento().Righe(++mlRighe);
    cedi();
    ScriviRiga(riga, r.valore, r.riga, kNessunaRiga, r.aliquota, r.natura,
               QStringLiteral("Inserimento non riuscito nel dettaglio: anno "), QStringLiteral(" "), r.descrizione);
}

void EstrazioneTS::ChiudiTest()
{
    if (!mbDocumentoAperto)
        return;
    if (!mbDaPrimaNota)
        InsSpese();
    mvTestata.insert(mvTestata.end(), {importo(mdTotRighe), mlRigheNonDef, mbRigheScartate ? kSi : kNo,
                                       mbSpeseScartate ? kSi : kNo});
    m_scrittura->Inserisci(m_tabTestate, mvTestata,
                           [this, numRif = qlonglong(mlUltNumRif), annoSorg = miAnnoSorg,
                            numRifSorg = mlNumRifSorg](bool scritta, const QString &motivo) {
                               // The "ND" lines the database took, which stay
                               // only with their header.
                               const long nonDef = std::exchange(mlNonDefScritte, 0);
                               const bool rifiutate = std::exchange(m_righeRifiutate, false);
                               if (scritta) {
                                   mlTotNonDef += nonDef;
                                   // The totals are those of the lines written.
                                   if (rifiutate) {
                                       const ArchivioDocumenti archivio(DbPrincipale(), gsConnDb);
                                       archivio.AllineaTotali(miAnno, numRif, archivio.Totali(miAnno, long(numRif)), {});
                                   }
                                   return;
                               }
                               msErrori += TestoErrore(QStringLiteral("Inserimento non riuscito testata: anno "), annoSorg,
                                                       numRifSorg, motivoInRiga(motivo));
                               // Lines never outlive their header.
                               DbPrincipale().Esegui(gsConnDb,
                                                     QStringLiteral("DELETE FROM VitralDett WHERE Anno = ? AND NumRif = ?"),
                                                     QVariantList{miAnno, numRif});
                           });
    ++mlUltNumRif;
}

void EstrazioneTS::InsSpese()
{
    QList<RigaLetta> spese = mgCalcPiede->RigheSpese(miAnnoSorg, mlNumRifSorg);
    // The calculator reads them by VAT code and account; the lines follow
    // the expense rows.
    std::sort(spese.begin(), spese.end(), [](const RigaLetta &a, const RigaLetta &b) {
        return a.intero(ColSpesa::Riga) < b.intero(ColSpesa::Riga);
    });
    // An invoice whose rows were all left out is no health document, as one
    // without rows is none: its expenses and stamp duty go with its rows,
    // rather than being sent alone.
    const bool senzaRighe = mbRigheScartate && mlRigDet == 0;
    for (const RigaLetta &r : std::as_const(spese)) {
        if (!SpesaDelDocumento(r))
            continue;
        if (senzaRighe)
            mbSpeseScartate = true;
        else
            RigaSpesa(r);
    }
    if (mgCalcPiede->odTotBolli > Importo()) {
        if (senzaRighe)
            mbSpeseScartate = true;
        else
            RigaBolli();
    }
}

bool EstrazioneTS::SpesaDelDocumento(const RigaLetta &r)
{
    // Expenses charged on the total ("T"), or of no known expense, are not
    // the document's lines.
    const QVariant addebito = r.campo(ColSpesa::SpTipoAddebito);
    return !addebito.isNull() && !UgualeTesto(addebito.toString(), QStringLiteral("T"));
}

void EstrazioneTS::RigaSpesa(const RigaLetta &r)
{
    using C = ColSpesa;
    const QVariant addebito = r.campo(C::SpTipoAddebito);
    QString tipo = r.testo(CSpesaFattura::TipoSpesa);
    if (tipo.trimmed().isEmpty())
        tipo = msTipoSpesaSpese;
    // Expenses follow the document's rows: they take its reference type
    // ("PR") but never set it.
    TipoSpesaRiga riga;
    if (!mTipoSpesaRif.Risolvi(codice(tipo), riga, false)) {
        mbSpeseScartate = true;
        return;
    }
    const QString descrizione = nonNullo(r.testo(CSpesaFattura::Descrizione));
    avanzamento().Voce(QStringLiteral("Spesa ") + descrizione);
    cedi();

    // The key under which the calculator kept the expense: the row's
    // number, also where its column holds decimals ("2.00").
    const QString chiave = QString::number(r.intero(C::Riga));
    Importo valore;
    if (UgualeTesto(r.testo(C::CassaPrev), kSi))
        valore = mgCalcPiede->ogSpesePerc->ovValore(chiave);
    else if (UgualeTesto(addebito.toString(), QStringLiteral("P")) || UgualeTesto(addebito.toString(), kSi))
        valore = mgCalcPiede->ogSpesePerc->obChiaveEsiste(chiave) ? mgCalcPiede->ogSpesePerc->ovValore(chiave) : Importo();
    else
        valore = r.importo(C::Importo);
    const int iva = C::PrimaIva;
    // Expenses are grossed up whatever the invoice's prices hold.
    if (IvaImponibile(r.campo(iva + ColIva::TipoIva)))
        valore = ImportoIvato(valore, r.decimale(iva + ColIva::Aliquota));
    ScriviRiga(riga, valore, kNessunaRiga, r.intero(C::Riga), numero(r, iva + ColIva::Aliquota),
               testoONullo(r, iva + ColIva::FENatura), QStringLiteral("Inserimento non riuscito nella spesa: anno "),
               QStringLiteral(" Spesa "), descrizione);
}

void EstrazioneTS::RigaBolli()
{
    avanzamento().Voce(QStringLiteral("Spesa Bolli"));
    cedi();
    TipoSpesaRiga riga;
    if (!mTipoSpesaRif.Risolvi(msTipoSpesaBolli, riga, false)) {
        // Stamp duty the operator chose not to extract is left out like an
        // expense of that type, not written under the pseudo-code.
        mbSpeseScartate = true;
        return;
    }
    if (!m_ivaBolli) {
        // The stamp's own code, as the footer calculator joins it, not one
        // that differs only in letter case.
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                                  QStringLiteral("SELECT TabIva.Aliquota AS \"TabIva.Aliquota\","
                                                 " TabIva.FENatura AS \"TabIva.FENatura\""
                                                 " FROM TaBolli LEFT JOIN TabIva ON ")
                                      + CodiceInTabella(DbPrincipale().dialetto(gsConnDb),
                                                        QStringLiteral("TaBolli.CodEseBollo"), QStringLiteral("TabIva"),
                                                        QStringLiteral("Iva")));
        m_ivaBolli = rs.Vuoto(h) ? IvaBolli{0, QStringLiteral("")}
                                 : IvaBolli{numero(rs.LeggiCampo(h, QStringLiteral("TabIva.Aliquota"))),
                                            ValoreScritto::da(rs.LeggiCampo(h, QStringLiteral("TabIva.FENatura")))};
        rs.Chiudi(h);
    }
    ScriviRiga(riga, mgCalcPiede->odTotBolli, kNessunaRiga, -1, m_ivaBolli->aliquota, m_ivaBolli->natura,
               QStringLiteral("Inserimento non riuscito per i bolli: anno "));
}

void EstrazioneTS::ScriviRiga(const TipoSpesaRiga &riga, Importo valore, const ValoreScritto &rigaFattura,
                              const ValoreScritto &rigaSpesa, const ValoreScritto &aliquota,
                              const ValoreScritto &natura, const QString &testo, const QString &dopo,
                              const QString &voce)
{
    const bool nonDefinita = UgualeTesto(riga.tipo, TipiSpesa::NonDefinito);
    if (nonDefinita)
        ++mlRigheNonDef;
    mdTotRighe += valore;
    ++mlRigDet;
    const ValoreScritto valori[] = {miAnno,      mlUltNumRif, mlRigDet,     riga.tipo, nonNullo(riga.flag),
                                    importo(valore), miAnnoSorg, mlNumRifSorg, rigaFattura, rigaSpesa,
                                    aliquota,    natura};
    // The text is made only for a line the database refuses.
    m_lineeInAttesa.push_back({testo, dopo, voce, miAnnoSorg, mlNumRifSorg, nonDefinita});
    m_scrittura->Inserisci(m_tabRighe, valori,
                           [this](bool scritta, const QString &motivo) { EsitoLinea(scritta, motivo); });
}

QString EstrazioneTS::TestoErrore(const QString &testo, int anno, long numRif, const QString &dopo) const
{
    return kAcapo + testo + QString::number(anno) + (mbDaPrimaNota ? QStringLiteral(" NumReg ") : QStringLiteral(" NumRif "))
           + QString::number(numRif) + dopo;
}

void EstrazioneTS::Errore(const QString &testo, const QString &dopo)
{
    m_scrittura->Dopo([this, t = TestoErrore(testo, miAnnoSorg, mlNumRifSorg, dopo)] { msErrori += t; });
}

void EstrazioneTS::EsitoLinea(bool scritta, const QString &motivo)
{
    const LineaInAttesa linea = std::move(m_lineeInAttesa.front());
    m_lineeInAttesa.pop_front();
    if (scritta) {
        if (linea.nonDefinita)
            ++mlNonDefScritte;
        return;
    }
    m_righeRifiutate = true;
    msErrori += TestoErrore(linea.testo, linea.anno, linea.numRif, linea.dopo + linea.voce + motivoInRiga(motivo));
}
