#include "FonteDocumento.h"

#include "Configurazione.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "Testo.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace {

// The caller's table names become part of the statements: only plain
// identifiers are accepted.
QString tabella(const QString &nome)
{
    if (!goUtil.NomeSqlValido(nome))
        throw ErroreVb(3078, QStringLiteral("Nome di tabella non valido: '%1'").arg(nome));
    return nome;
}

// Jet joined texts with "&", where Null counts as empty.
QString unisci(const QStringList &colonne)
{
    QStringList parti;
    for (const QString &c : colonne)
        parti << QStringLiteral("COALESCE(%1,'')").arg(c);
    return parti.join(QStringLiteral(" || "));
}

bool si(const QString &flag)
{
    return UgualeTesto(flag, QStringLiteral("S"));
}

// SQLite's order of two texts: UTF-16 units compare as code points once the
// surrogates go above the rest of the basic plane.
int confrontaTesti(const QString &x, const QString &y)
{
    const auto punto = [](char16_t u) { return u >= 0xE000 ? u - 0x800 : u >= 0xD800 ? u + 0x2000 : int(u); };
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int p = punto(x.at(i).unicode());
        const int q = punto(y.at(i).unicode());
        if (p != q)
            return p < q ? -1 : 1;
    }
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

// SQLite's order of two values of a column: Null, numbers, texts by their
// bytes (their code points), blobs.
int confrontaComeSqlite(const QVariant &a, const QVariant &b)
{
    const auto classe = [](const QVariant &v) {
        if (v.isNull())
            return 0;
        switch (v.typeId()) {
        case QMetaType::QString: return 2;
        case QMetaType::QByteArray: return 3;
        default: return 1;
        }
    };
    const int ca = classe(a);
    const int cb = classe(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0: return 0;
    case 1: {
        bool interi = false;
        const qlonglong x = a.toLongLong(&interi);
        bool ancheB = false;
        const qlonglong y = b.toLongLong(&ancheB);
        if (interi && ancheB && a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double)
            return x < y ? -1 : x > y ? 1 : 0;
        const double p = a.toDouble();
        const double q = b.toDouble();
        return p < q ? -1 : p > q ? 1 : 0;
    }
    case 2: return confrontaTesti(*static_cast<const QString *>(a.constData()), *static_cast<const QString *>(b.constData()));
    default: {
        const QByteArray x = a.toByteArray();
        const QByteArray y = b.toByteArray();
        const int c = std::memcmp(x.constData(), y.constData(), std::size_t(std::min(x.size(), y.size())));
        return c != 0 ? c : x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
    }
    }
}

// Column `colonna` of two rows in SQLite's order: whole numbers and texts
// made compared in place, any other value as made.
int confrontaCelle(const RigaLetta &a, const RigaLetta &b, int colonna)
{
    const std::size_t i = a.indice(colonna);
    const std::size_t j = b.indice(colonna);
    const CelleRighe &x = a.celle();
    const CelleRighe &y = b.celle();
    const auto m = x.intero(i);
    const auto n = y.intero(j);
    if (m && n)
        return *m < *n ? -1 : *m > *n ? 1 : 0;
    const QString *p = x.testoFatto(i);
    const QString *q = y.testoFatto(j);
    if (p && q)
        return confrontaTesti(*p, *q);
    return confrontaComeSqlite(x.valore(i), y.valore(j));
}

// A document's rows by VAT code, account and number, as SQLite orders them.
bool primaNellOrdine(const RigaLetta &a, const RigaLetta &b)
{
    for (const int colonna : {int(ColDettaglio::Iva), int(ColDettaglio::Conto), int(ColDettaglio::RigDet)}) {
        if (const int c = confrontaCelle(a, b, colonna); c != 0)
            return c < 0;
    }
    return false;
}

// The statements read the documents of a range of numbers of one year.
QString dove(const QString &t)
{
    return QStringLiteral(" WHERE %1.Anno = ? AND %1.NumRif >= ? AND %1.NumRif < ?").arg(t);
}

} // namespace

FonteDocumento::Calcolo::Calcolo(FonteDocumento &fonte, const Tabelle &tabelle, bool fissi) : m_fonte(fonte)
{
    m_fonte.inizia(tabelle, fissi);
}

FonteDocumento::Calcolo::~Calcolo()
{
    m_fonte.termina();
}

void FonteDocumento::inizia(const Tabelle &tabelle, bool fissi)
{
    ++m_calcoli;
    m_tab = tabelle;
    m_fissi = fissi;
    if (!fissi) {
        m_impostazioni.reset();
        m_onlus.reset();
    }
    // The tables are those of the connection; blocks read ahead, which take
    // the VAT codes, stop before they change.
    if (!fissi || m_conn != gsConnDb) {
        for (LettoreBlocchi *l : {&m_testate, &m_dettagli, &m_spese})
            l->leggiAvanti(nullptr);
        m_bolli.reset();
        m_tabIva.svuota();
        m_articoli.svuota();
        for (CodiciTestata &u : m_codiciTestata)
            u.righe.svuota();
        // A run on PostgreSQL reads the blocks that follow on copies of the
        // connection, one for each statement, in other threads, while the
        // server works. On SQLite the same reads cost the run more than they
        // save: three more threads share the processors with the run and
        // its count, and once the run's changes outgrow the cache the file
        // is held against them anyway. A year of 20,000 invoices took the
        // same time with a quarter less processor and 16 MiB less memory
        // read on the run's own connection.
        if (leggeAvanti()) {
            for (LettoreBlocchi *l : {&m_testate, &m_dettagli, &m_spese})
                l->leggiAvanti(DbPrincipale().CopiaPerLetture(gsConnDb));
        }
    }
    m_conn = gsConnDb;
}

bool FonteDocumento::leggeAvanti() const
{
    return m_fissi && DbPrincipale().dialetto(gsConnDb) == Dialetto::PostgreSQL;
}

void FonteDocumento::termina()
{
    if (--m_calcoli == 0)
        m_testataAperta.reset();
}

const FonteDocumento::Impostazioni &FonteDocumento::impostazioni()
{
    if (!m_impostazioni) {
        Impostazioni i;
        i.gesTaglie = si(LeggiVarMenu(QStringLiteral("Mag.GesTaglie")));
        i.contoVenDef = LeggiVarMenu(QStringLiteral("CauCon.GruppoVen")) + LeggiVarMenu(QStringLiteral("CauCon.MastroVen"))
                        + LeggiVarMenu(QStringLiteral("CauCon.ContoVen"));
        i.gestVuoti = si(LeggiParPers(QStringLiteral("Fatture"), QStringLiteral("GestVuotiCauz"), QString()));
        i.cassaPrevNoImpon = si(LeggiParPers(QStringLiteral("Tutti"), QStringLiteral("CassaPrevNoImpon"), QString()));
        m_impostazioni = i;
    }
    return *m_impostazioni;
}

bool FonteDocumento::onlus()
{
    if (!m_onlus)
        m_onlus = si(LeggiVarMenu(QStringLiteral("Fat.Onlus")));
    return *m_onlus;
}

bool FonteDocumento::esisteCampo(const QString &tabella, const QString &colonna)
{
    const QString chiave = (gsConnDb + u'\n' + tabella).toCaseFolded();
    auto it = m_campi.constFind(chiave);
    if (it == m_campi.constEnd()) {
        QSet<QString> campi;
        try {
            for (const QString &c : DbPrincipale().DatabaseDao(gsConnDb).Campi(tabella))
                campi.insert(c.toCaseFolded());
        } catch (const ErroreVb &) {
            // An unknown table has no columns: its statement fails on it.
        }
        it = m_campi.insert(chiave, campi);
    }
    return it->contains(colonna.toCaseFolded());
}

void FonteDocumento::colonneIva(ElencoColonne &c, bool daMemoria)
{
    for (const char *n : {"Aliquota", "TipoIva", "DescrizioneBreve", "Descrizione", "DescrMemo", "ApplBolloEse",
                          "FENatura"}) {
        const QString colonna = QString::fromLatin1(n);
        const bool presente = esisteCampo(QStringLiteral("TabIva"), colonna);
        if (daMemoria)
            c.nonSelezionata(QStringLiteral("TabIva.") + colonna, presente);
        else
            c.colonna(QStringLiteral("TabIva"), colonna, presente);
    }
}

const FonteDocumento::Istruzione &FonteDocumento::istruzioneIva()
{
    if (m_ivaSql.connessione != gsConnDb || m_ivaSql.sql.isEmpty()) {
        ElencoColonne c;
        c.espressione(QStringLiteral("TabIva.Iva"));
        colonneIva(c, false);
        m_ivaSql = {gsConnDb, QStringLiteral("SELECT ") + c.sql() + QStringLiteral(" FROM TabIva"), c.colonne()};
    }
    return m_ivaSql;
}

const FonteDocumento::Istruzione &FonteDocumento::istruzioneBolli()
{
    if (m_bolliSql.connessione != gsConnDb || m_bolliSql.sql.isEmpty()) {
        const QString b = QStringLiteral("TaBolli");
        ElencoColonne c;
        for (const char *n : {"CodEseBollo", "GruppoBol", "MastroBol", "ContoBol", "PercBolloTratte", "MaxNoBollo",
                              "MaxNoBolloLire", "BolloEsente", "BolloEsenteLire", "Arrotond", "ArrotondLire"})
            c.colonna(b, QString::fromLatin1(n), esisteCampo(b, QString::fromLatin1(n)));
        for (const QString &modello : {QStringLiteral("Sca%1BolRB"), QStringLiteral("Bollo%1RB")}) {
            for (int i = 1; i <= 5; ++i) {
                for (const QString &valuta : {QString(), QStringLiteral("Lire")}) {
                    const QString n = modello.arg(i) + valuta;
                    c.colonna(b, n, esisteCampo(b, n));
                }
            }
        }
        colonneIva(c, false);
        m_bolliSql = {gsConnDb,
                      QStringLiteral("SELECT ") + c.sql()
                          + QStringLiteral(" FROM TaBolli LEFT JOIN TabIva ON ")
                          + CodiceInTabella(DbPrincipale().dialetto(gsConnDb), QStringLiteral("TaBolli.CodEseBollo"),
                                            QStringLiteral("TabIva"), QStringLiteral("Iva")),
                      c.colonne()};
    }
    return m_bolliSql;
}

std::optional<RigaLetta> FonteDocumento::primaRiga(const Istruzione &istruzione, const QVariantList &valori)
{
    GestoreDb &db = DbPrincipale();
    LettoreSql lettore = db.Leggi(gsConnDb, istruzione.sql, valori);
    if (!lettore.Successiva()) {
        if (lettore.Errore().isValid())
            throw db.ErroreOperazione(gsConnDb, lettore.Errore());
        return std::nullopt;
    }
    return RigaLetta(istruzione.colonne, lettore);
}

void FonteDocumento::leggiCodiciIva()
{
    if (!m_tabIva.letta())
        m_tabIva.leggi(gsConnDb, istruzioneIva().sql, istruzioneIva().colonne);
}

void FonteDocumento::completaIva(CelleRighe &celle, std::size_t inizio, const ColonneLette &colonne,
                                 int colonnaCodice, int primaIva) const
{
    // As the join ON code = TabIva.Iva: a Null or unknown code leaves them
    // Null.
    const RigaLetta *iva = m_tabIva.riga(celle, inizio + colonne.celle[std::size_t(colonnaCodice)]);
    for (int i = 0; i < ColIva::Numero; ++i) {
        const std::size_t cella = inizio + colonne.celle[std::size_t(primaIva + i)];
        if (iva)
            celle.copia(cella, iva->celle(), iva->posizione(ColTabIva::PrimaIva + i));
        else
            celle.annulla(cella);
    }
}

LettoreBlocchi::Completa FonteDocumento::unisciIva(const std::shared_ptr<const ColonneLette> &colonne,
                                                   int colonnaCodice, int primaIva)
{
    if (!m_fissi)
        return {};
    return [this, colonne, colonnaCodice, primaIva](CelleRighe &celle, std::size_t inizio) {
        completaIva(celle, inizio, *colonne, colonnaCodice, primaIva);
    };
}

std::optional<RigaLetta> FonteDocumento::iva(const QString &codice)
{
    const Istruzione &istruzione = istruzioneIva();
    if (m_fissi) {
        leggiCodiciIva();
        const RigaLetta *riga = m_tabIva.riga(codice);
        if (!riga)
            return std::nullopt;
        return *riga;
    }
    // A code never read compares as an empty text, not as Null; the code as
    // written comes before one that differs only in letter case.
    const QString dove = QStringLiteral(" WHERE ")
                         + StessoCodice(DbPrincipale().dialetto(gsConnDb), QStringLiteral("TabIva.Iva"), QStringLiteral("?"))
                         + QStringLiteral(" ORDER BY CASE WHEN TabIva.Iva = ? THEN 0 ELSE 1 END, TabIva.Iva");
    const QString valore = codice.isNull() ? QStringLiteral("") : codice;
    return primaRiga({istruzione.connessione, istruzione.sql + dove, istruzione.colonne}, {valore, valore});
}

std::optional<RigaLetta> FonteDocumento::bolli()
{
    if (!m_bolli || !m_fissi) {
        m_bolli = primaRiga(istruzioneBolli());
        m_importiBolli[0].reset();
        m_importiBolli[1].reset();
    }
    return *m_bolli;
}

const FonteDocumento::ImportiBolli &FonteDocumento::importiBolli(bool lire)
{
    std::optional<ImportiBolli> &importi = m_importiBolli[lire ? 1 : 0];
    if (!importi) {
        using C = ColBolli;
        const RigaLetta &r = **m_bolli;
        // Each amount in Euro is followed by the one in Lire.
        const int valuta = lire ? 1 : 0;
        ImportiBolli i;
        i.percBolloTratte = r.importo(C::PercBolloTratte);
        i.maxNoBollo = r.importo(C::MaxNoBollo + valuta);
        i.bolloEsente = r.importo(C::BolloEsente + valuta);
        i.arrotondamento = r.importo(C::Arrotond + valuta);
        // A very large limit is brought within what an amount holds.
        const Decimale senzaLimite = Decimale::daTesto(QStringLiteral("99999999999999"));
        for (int n = 1; n <= 5; ++n) {
            const Decimale limite = r.decimale(C::ScaBolRB + 2 * (n - 1) + valuta);
            i.scaglioni[n] = Importo::da(goUtil.Minimo({limite, senzaLimite}));
            i.bolli[n] = r.importo(C::BolloRB + 2 * (n - 1) + valuta);
        }
        importi = i;
    }
    return *importi;
}

std::optional<RigaLetta> FonteDocumento::testata(int anno, long numero)
{
    preparaTestata();
    if (m_fissi) {
        leggiCodiciTestata();
        const QList<RigaLetta> righe = m_testate.righe(gsConnDb, anno, numero, true);
        if (righe.isEmpty())
            return std::nullopt;
        return righe.first();
    }
    // One document: the header's statement, left on its row, stays open to
    // the end of the calculation, so that on SQLite the calculation's
    // statements read in the one transaction it keeps open, one state of the
    // database, rather than each in its own.
    GestoreDb &db = DbPrincipale();
    LettoreSql lettore = db.Leggi(gsConnDb, m_testate.sql(), {anno, qlonglong(numero), qlonglong(numero) + 1});
    if (!lettore.Successiva()) {
        if (lettore.Errore().isValid())
            throw db.ErroreOperazione(gsConnDb, lettore.Errore());
        return std::nullopt;
    }
    RigaLetta riga(m_testate.colonne(), lettore);
    if (m_calcoli == 1)
        m_testataAperta.emplace(std::move(lettore));
    return riga;
}

QList<RigaLetta> FonteDocumento::dettagli(int anno, long numero)
{
    preparaDettagli();
    if (m_fissi)
        leggiCodiciIva();
    return m_dettagli.righe(gsConnDb, anno, numero, m_fissi);
}

QList<RigaLetta> FonteDocumento::spese(int anno, long numero)
{
    preparaSpese();
    if (m_fissi)
        leggiCodiciIva();
    return m_spese.righe(gsConnDb, anno, numero, m_fissi);
}

QStringList FonteDocumento::aggiungiColonne(ElencoColonne &c, const QStringList &colonne, const QStringList &tabelle,
                                            const AggiungiColonna &aggiungi)
{
    QStringList usate;
    for (const QString &aggiunta : colonne) {
        const qsizetype punto = aggiunta.indexOf(u'.');
        const QString t = aggiunta.left(punto);
        const QString colonna = aggiunta.mid(punto + 1);
        const auto nome = std::find_if(tabelle.cbegin(), tabelle.cend(), [&](const QString &n) { return UgualeTesto(n, t); });
        if (punto < 0 || !goUtil.NomeSqlValido(colonna) || nome == tabelle.cend())
            throw ErroreVb(3078, QStringLiteral("Colonna non valida: '%1'").arg(aggiunta));
        if (aggiungi && nome != tabelle.cbegin())
            aggiungi(*nome, colonna, esisteCampo(t, colonna));
        else
            c.colonna(t, colonna, esisteCampo(t, colonna));
        usate << t;
    }
    return usate;
}

void FonteDocumento::preparaTestata()
{
    const Chiave chiave{gsConnDb, m_tab.testa, m_tab.tipoGest, m_tab.colonneTestata, false, m_fissi};
    if (chiave == m_chiaveTestata)
        return;
    const QString t = tabella(m_tab.testa);
    const bool fatTest = UgualeTesto(t, QStringLiteral("FatTest"));
    const bool ordAcq = UgualeTesto(t, QStringLiteral("OrdAcqTes"));
    const bool ddt = UgualeTesto(t, QStringLiteral("DdtTest"));
    ElencoColonne c;
    // Columns that this kind of header lacks read as Null.
    const auto facoltativa = [&](const QString &colonna, bool presente) {
        if (presente)
            c.espressione(t + u'.' + colonna);
        else
            c.nonSelezionata(t + u'.' + colonna);
    };
    c.espressione(t + QStringLiteral(".NumRif"));
    c.espressione(t + QStringLiteral(".Acconto"));
    facoltativa(QStringLiteral("ScoPagSuDett"), esisteCampo(t, QStringLiteral("ScoPagSuDett")));
    facoltativa(QStringLiteral("Abbuono"), fatTest);
    facoltativa(QStringLiteral("Bolli"), fatTest);
    c.espressione(t + QStringLiteral(".DataRif"));
    for (const char *n : {"GruppoCli", "MastroCli", "ContoCli", "PercRitAcc"})
        facoltativa(QString::fromLatin1(n), !ordAcq);
    facoltativa(QStringLiteral("Peso"), fatTest || ddt);
    for (const char *n : {"Moneta", "Pagamento", "PrezziIvati", "ScontoPag"})
        c.espressione(t + u'.' + QString::fromLatin1(n));
    // A run joins the code tables in memory, each read once, rather than in
    // the statement, which would look each header's codes up again.
    QHash<QString, QList<std::pair<int, QString>>> daCodici; // table -> (position, column)
    const auto codice = [&](const QString &tabella, const QString &colonna, bool presente) {
        if (m_fissi && presente) {
            daCodici[tabella].append({c.numero(), colonna});
            c.nonSelezionata(tabella + u'.' + colonna);
        } else {
            c.colonna(tabella, colonna, presente);
        }
    };
    const QString fd = QStringLiteral("FattDocumenti"), pag = QStringLiteral("Pagamenti"),
                  pt = QStringLiteral("PagTipi"), cau = QStringLiteral("Causali"), mon = QStringLiteral("Monete");
    codice(fd, QStringLiteral("RegimeMargine"), true);
    codice(fd, QStringLiteral("Segno"), true);
    codice(mon, QStringLiteral("NumDec"), true);
    codice(pt, QStringLiteral("TipoEffetto"), true);
    codice(pt, QStringLiteral("AddBolli"), true);
    codice(pag, QStringLiteral("NumScad"), true);
    const bool causali = aggiungiColonne(c, m_tab.colonneTestata, {t, fd, cau, pag, pt}, codice)
                             .contains(cau, Qt::CaseInsensitive);
    std::vector<CodiciTestata> codici;
    if (m_fissi)
        codici = codiciTestata(daCodici, c, t, causali);
    QString sql = QStringLiteral("SELECT ") + c.sql() + QStringLiteral(" FROM ") + t
                  + (m_fissi ? QString() : unioniCodici(t, causali));
    // The joins whose columns are not read stay: a header lacking the columns
    // they name (the supplier's account for management "A") is refused as it
    // always was. Both databases drop such a join from the plan, but SQLite
    // keeps PianoConti's, whose Stato the join of Stati names.
    const QString cf = UgualeTesto(m_tab.tipoGest, QStringLiteral("A")) ? QStringLiteral("For") : QStringLiteral("Cli");
    sql += QStringLiteral(" LEFT JOIN TabIva ON %1.Iva = TabIva.Iva"
                          " LEFT JOIN PianoConti ON %1.Gruppo%2 = PianoConti.Gruppo"
                          " AND %1.Mastro%2 = PianoConti.Mastro AND %1.Conto%2 = PianoConti.Conto"
                          " LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato")
               .arg(t, cf)
           + dove(t) + QStringLiteral(" ORDER BY %1.NumRif").arg(t);
    const auto colonneLette = c.colonne();
    LettoreBlocchi::Completa completa;
    if (m_fissi) {
        completa = [this, colonneLette](CelleRighe &celle, std::size_t inizio) {
            completaTestata(celle, inizio, *colonneLette);
        };
    }
    // Blocks of the old statement read ahead join through the old tables:
    // they change once it has stopped.
    m_testate.imposta(sql, colonneLette, completa);
    m_codiciTestata = std::move(codici);
    m_chiaveTestata = chiave;
}

QString FonteDocumento::unioniCodici(const QString &t, bool causali) const
{
    const Dialetto dialetto = DbPrincipale().dialetto(gsConnDb);
    return QStringLiteral(" LEFT JOIN Monete ON %4"
                          " LEFT JOIN FattDocumenti ON %1"
                          "%5"
                          " LEFT JOIN Pagamenti ON %2"
                          " LEFT JOIN PagTipi ON %3")
        .arg(CodiceInTabella(dialetto, t + QStringLiteral(".FattDocumento"), QStringLiteral("FattDocumenti"),
                             QStringLiteral("FattDocumento")),
             CodiceInTabella(dialetto, t + QStringLiteral(".Pagamento"), QStringLiteral("Pagamenti"),
                             QStringLiteral("Pagamento")),
             CodiceInTabella(dialetto, QStringLiteral("Pagamenti.PagTipo"), QStringLiteral("PagTipi"),
                             QStringLiteral("PagTipo")),
             CodiceInTabella(dialetto, t + QStringLiteral(".Moneta"), QStringLiteral("Monete"), QStringLiteral("Moneta")),
             causali ? QStringLiteral(" LEFT JOIN Causali ON ")
                           + CodiceInTabella(dialetto, QStringLiteral("FattDocumenti.Causale"),
                                             QStringLiteral("Causali"), QStringLiteral("Causale"))
                     : QString());
}

std::vector<FonteDocumento::CodiciTestata>
FonteDocumento::codiciTestata(const QHash<QString, QList<std::pair<int, QString>>> &daCodici, ElencoColonne &c,
                              const QString &t, bool causali)
{
    std::vector<CodiciTestata> codici;
    // Each table joined by the code at `posizione` of the header's row (`da`
    // -1) or of the row of table `da`, joined before it; `codiceDi`: the
    // column of its own that the next table is joined by.
    const auto unisci = [&](const QString &tabella, const QString &chiave, int da, int posizione,
                            const QString &codiceDi) {
        CodiciTestata u;
        u.da = da;
        u.colonna = posizione;
        ElencoColonne e;
        e.espressione(tabella + u'.' + chiave);
        for (const auto &[p, colonna] : daCodici.value(tabella)) {
            e.espressione(tabella + u'.' + colonna);
            u.posizioni << p;
        }
        if (!codiceDi.isEmpty())
            e.espressione(tabella + u'.' + codiceDi);
        u.sql = QStringLiteral("SELECT ") + e.sql() + QStringLiteral(" FROM ") + tabella;
        u.colonne = e.colonne();
        // Where the code of the next table stands in this one's rows.
        const int codiceSegue = int(u.posizioni.size()) + 1;
        codici.push_back(std::move(u));
        return std::pair{int(codici.size()) - 1, codiceSegue};
    };
    const int documento = c.numero();
    c.espressione(t + QStringLiteral(".FattDocumento"));
    const auto [fd, causale] = unisci(QStringLiteral("FattDocumenti"), QStringLiteral("FattDocumento"), -1, documento,
                                      causali ? QStringLiteral("Causale") : QString());
    if (causali)
        unisci(QStringLiteral("Causali"), QStringLiteral("Causale"), fd, causale, {});
    unisci(QStringLiteral("Monete"), QStringLiteral("Moneta"), -1, ColTestata::Moneta, {});
    const auto [pag, pagTipo] =
        unisci(QStringLiteral("Pagamenti"), QStringLiteral("Pagamento"), -1, ColTestata::Pagamento, QStringLiteral("PagTipo"));
    unisci(QStringLiteral("PagTipi"), QStringLiteral("PagTipo"), pag, pagTipo, {});
    return codici;
}

void FonteDocumento::leggiCodiciTestata()
{
    for (CodiciTestata &u : m_codiciTestata) {
        if (!u.righe.letta())
            u.righe.leggi(gsConnDb, u.sql, u.colonne);
    }
}

void FonteDocumento::completaTestata(CelleRighe &celle, std::size_t inizio, const ColonneLette &colonne) const
{
    // As the joins ON code = key: a Null or unknown code, or a row joined
    // through one, leaves the columns Null.
    QVarLengthArray<const RigaLetta *, 8> righe;
    for (const CodiciTestata &u : m_codiciTestata) {
        const RigaLetta *riga = nullptr;
        if (u.da < 0)
            riga = u.righe.riga(celle, inizio + colonne.celle[std::size_t(u.colonna)]);
        else if (const RigaLetta *fonte = righe[u.da])
            riga = u.righe.riga(fonte->celle(), fonte->posizione(u.colonna));
        righe.append(riga);
        for (qsizetype i = 0; i < u.posizioni.size(); ++i) {
            const std::size_t cella = inizio + colonne.celle[std::size_t(u.posizioni[i])];
            if (riga)
                celle.copia(cella, riga->celle(), riga->posizione(int(i) + 1));
            else
                celle.annulla(cella);
        }
    }
}

LettoreBlocchi::Completa FonteDocumento::cercaArticoli(const QList<std::pair<int, QString>> &daArticoli,
                                                      const std::shared_ptr<const ColonneLette> &colonneLette,
                                                      int codiceArticolo, LettoreBlocchi::Completa completa)
{
    ElencoColonne a;
    a.espressione(QStringLiteral("Articoli.Articolo"));
    QList<int> posizioni;
    for (const auto &[p, colonna] : daArticoli) {
        a.espressione(QStringLiteral("Articoli.") + colonna);
        posizioni << p;
    }
    m_articoli.imposta(gsConnDb, QStringLiteral("SELECT ") + a.sql() + QStringLiteral(" FROM Articoli"),
                       QStringLiteral("Articoli.Articolo"), a.colonne());
    return [this, colonneLette, iva = std::move(completa), codiceArticolo, posizioni](CelleRighe &celle,
                                                                                   std::size_t inizio) {
        iva(celle, inizio);
        const auto cella = [&](int i) { return inizio + colonneLette->celle[std::size_t(i)]; };
        const RigaLetta *riga = m_articoli.riga(celle, cella(codiceArticolo));
        for (qsizetype i = 0; i < posizioni.size(); ++i) {
            if (riga)
                celle.copia(cella(posizioni[i]), riga->celle(), riga->posizione(int(i) + 1));
            else
                celle.annulla(cella(posizioni[i]));
        }
    };
}

void FonteDocumento::preparaDettagli()
{
    const Impostazioni &imp = impostazioni();
    const bool livelli = !goUtil.EVuoto(m_tab.liv, SqlTesto) && imp.gesTaglie;
    const Chiave chiave{gsConnDb, m_tab.dett, livelli ? m_tab.liv : QString(), m_tab.colonneDettaglio, imp.gestVuoti,
                        m_fissi};
    if (chiave == m_chiaveDettagli)
        return;
    const QString d = tabella(m_tab.dett);
    const QString l = livelli ? tabella(m_tab.liv) : QString();
    const QString conto = unisci({d + QStringLiteral(".gruppoven"), d + QStringLiteral(".MastroVen"),
                                  d + QStringLiteral(".contoVen")});
    const auto colonne = [&](ElencoColonne &c, const QString &t, std::initializer_list<const char *> nomi) {
        for (const char *n : nomi)
            c.colonna(t, QString::fromLatin1(n), esisteCampo(t, QString::fromLatin1(n)));
    };
    ElencoColonne c;
    c.espressione(d + QStringLiteral(".NumRif"));
    c.espressione(d + QStringLiteral(".RigDet"));
    colonne(c, d, {"TipoRiga", "SoggRitAcc", "Omaggio"});
    c.espressione(conto, QStringLiteral("Conto"));
    colonne(c, d,
            {"CentroDiCosto", "CompGiornMens", "DataCompDa", "DataCompA", "Iva", "BeneUsato", "ValTotale",
             "FlScontoPag", "ValUnitario", "qta", "Scontotot"});
    // A run that reads its blocks itself looks each article up once, the
    // first time a row names it, rather than in the statement for each row.
    const bool articoliCercati = m_fissi && !leggeAvanti();
    QList<std::pair<int, QString>> daArticoli; // position, column
    const auto articolo = [&](const QString &colonna, bool presente, const QString &nome) {
        if (articoliCercati && presente) {
            daArticoli.append({c.numero(), colonna});
            c.nonSelezionata(nome);
        } else if (presente) {
            c.espressione(QStringLiteral("Articoli.") + colonna, nome);
        } else {
            c.nonSelezionata(nome, false);
        }
    };
    // Read only where deposits are managed.
    if (imp.gestVuoti)
        articolo(QStringLiteral("Cauzione"), true, QStringLiteral("ArtCauzione"));
    else
        c.nonSelezionata(QStringLiteral("ArtCauzione"));
    // Read only with size levels.
    if (livelli) {
        colonne(c, l, {"Livello1", "ValTotale", "ValUnitario"});
    } else {
        for (const char *n : {"Livello1", "ValTotale", "ValUnitario"})
            c.nonSelezionata(m_tab.liv + u'.' + QString::fromLatin1(n));
    }
    colonneIva(c, m_fissi);
    const bool articoli = aggiungiColonne(c, m_tab.colonneDettaglio, {d, QStringLiteral("Articoli")},
                                          [&](const QString &, const QString &colonna, bool presente) {
                                              articolo(colonna, presente, QStringLiteral("Articoli.") + colonna);
                                          })
                              .contains(QStringLiteral("Articoli"), Qt::CaseInsensitive)
                          || imp.gestVuoti;
    // The article's code, which the join names.
    const int codiceArticolo = c.numero();
    if (articoli && articoliCercati)
        c.espressione(d + QStringLiteral(".Articolo"));

    QString sql = QStringLiteral("SELECT ") + c.sql() + QStringLiteral(" FROM ") + d;
    if (!m_fissi)
        sql += QStringLiteral(" LEFT JOIN TabIva ON ")
               + CodiceInTabella(DbPrincipale().dialetto(gsConnDb), d + QStringLiteral(".Iva"), QStringLiteral("TabIva"),
                                 QStringLiteral("Iva"));
    if (livelli)
        sql += QStringLiteral(" LEFT JOIN %2 ON %1.RigLiv = %2.RigLiv AND %1.NumRif = %2.NumRif AND %1.Anno = %2.Anno")
                   .arg(d, l);
    if (articoli && !articoliCercati)
        sql += QStringLiteral(" LEFT JOIN Articoli ON ")
               + CodiceInTabella(DbPrincipale().dialetto(gsConnDb), d + QStringLiteral(".Articolo"),
                                 QStringLiteral("Articoli"), QStringLiteral("Articolo"));
    sql += dove(d);
    if (livelli)
        sql += QStringLiteral(" AND (UPPER(%1.TipoRiga) = %2 OR UPPER(%1.TipoRiga) = %3)")
                   .arg(d, goUtil.ValoreSql(QStringLiteral("M"), SqlTesto), goUtil.ValoreSql(QStringLiteral("A"), SqlTesto));
    // A document's rows go by VAT code, account and number. A run on SQLite
    // whose codes order by their bytes reads them by number, in the order of
    // the table's key, and orders each document's few rows itself: SQLite
    // would otherwise sort every block.
    const bool ordineProprio = m_fissi && DbPrincipale().OrdineBinario(gsConnDb, d, QStringLiteral("Iva"));
    if (ordineProprio)
        sql += QStringLiteral(" ORDER BY %1.NumRif, %1.RigDet").arg(d);
    else
        sql += QStringLiteral(" ORDER BY %1.NumRif, %1.Iva, %2, %1.RigDet").arg(d, conto);
    const auto colonneLette = c.colonne();
    LettoreBlocchi::Completa completa = unisciIva(colonneLette, ColDettaglio::Iva, ColDettaglio::PrimaIva);
    if (!daArticoli.isEmpty())
        completa = cercaArticoli(daArticoli, colonneLette, codiceArticolo, std::move(completa));
    m_dettagli.imposta(sql, colonneLette, completa,
                       ordineProprio ? LettoreBlocchi::Ordina(primaNellOrdine) : LettoreBlocchi::Ordina());
    m_chiaveDettagli = chiave;
}

void FonteDocumento::preparaSpese()
{
    const Chiave chiave{gsConnDb, m_tab.spese, QString(), m_tab.colonneSpese, false, m_fissi};
    if (chiave == m_chiaveSpese)
        return;
    const QString s = tabella(m_tab.spese);
    const QString sp = QStringLiteral("Spese");
    const Dialetto dialetto = DbPrincipale().dialetto(gsConnDb);
    ElencoColonne c;
    c.espressione(s + QStringLiteral(".NumRif"));
    for (const char *n : {"CassaPrev", "SoggRitAcc", "TipoAddebito", "Iva", "ImportoMax", "ImportoMin", "Riga",
                          "Percentuale", "Importo", "Gruppo", "Mastro", "Conto"})
        c.colonna(s, QString::fromLatin1(n), esisteCampo(s, QString::fromLatin1(n)));
    for (const char *n : {"Gruppo", "Mastro", "Conto", "RifStampa", "AddebitoIva", "TipoAddebito", "SoggScontoPagam",
                          "Percentuale", "ImportoLire", "ImportoMin", "ImportoMax"})
        c.colonna(sp, QString::fromLatin1(n), esisteCampo(sp, QString::fromLatin1(n)));
    colonneIva(c, m_fissi);
    aggiungiColonne(c, m_tab.colonneSpese, {s, sp});

    QString sql = QStringLiteral("SELECT ") + c.sql() + QStringLiteral(" FROM ") + s;
    if (!m_fissi)
        sql += QStringLiteral(" LEFT JOIN TabIva ON ")
               + CodiceInTabella(dialetto, s + QStringLiteral(".Iva"), QStringLiteral("TabIva"), QStringLiteral("Iva"));
    sql += QStringLiteral(" LEFT JOIN Spese ON ")
           + CodiceInTabella(dialetto, s + QStringLiteral(".Spesa"), QStringLiteral("Spese"), QStringLiteral("Spesa"))
           + dove(s);
    sql += QStringLiteral(" ORDER BY %1.NumRif, %1.Iva, %2, %1.Riga")
               .arg(s, unisci({QStringLiteral("Spese.Gruppo"), QStringLiteral("Spese.Mastro"), QStringLiteral("Spese.Conto")}));
    const auto colonneLette = c.colonne();
    m_spese.imposta(sql, colonneLette, unisciIva(colonneLette, ColSpesa::Iva, ColSpesa::PrimaIva));
    m_chiaveSpese = chiave;
}
