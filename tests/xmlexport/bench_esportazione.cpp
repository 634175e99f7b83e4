// Benchmark of the export as the window runs it ("&Estrai" of frmTSXml, with
// its progress total and its yield at every row): a year of 100,000
// documents of two lines (VITRAL_BENCH_DOCUMENTI to change it) to XML and to
// the semicolon file, and its first 10,000 documents (those of January) to
// XML with the codes of 1,000 customers and the owner's encrypted. On SQLite,
// or with the argument "pg" on the PostgreSQL test server; arguments "xml",
// "csv" or "cifrato" measure only the runs they name.
//
// Floors: the export's own selection with every column read once through
// SQLite's API on a read-only connection set up as the program's (on the
// server, psql's COPY of it), plus writing the bytes of the file the run
// wrote as the program writes it (a new file beside the target in 64 KiB
// blocks, synced, renamed); for the encrypted file, the two openssl runs per
// distinct code alone, started as the program starts them, each on its work
// files. Every run and every floor goes in a child process of its own and
// writes files of its own (kept with VITRAL_BENCH_TIENI). A run that fails, or writes a file with other
// than the expected documents, fails the benchmark. Nothing is asserted on
// time.
#include "ControlliExport.h"
#include "CriptaStringhe.h"
#include "ErroreVb.h"
#include "EsportazioneTS.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "MisureBench.h"
#include "ModuloProgramma.h"
#include "Processi.h"
#include "RegistroDialoghi.h"
#include "SelezioneExport.h"
#include "SupportoExport.h"
#include "SupportoPg.h"
#include "frmTSXml.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace SupportoExport;

namespace {

constexpr long kClienti = 1000;
// The documents of January, the encrypted run's.
constexpr long kDocumentiCifrati = 10000;
const QString kCfProprietario = QStringLiteral("01234567890");

// The three runs, by the name the child gets.
struct Run
{
    QString nome;
    QString titolo;
    QString file;
    bool csv = false;
    bool cifrato = false;
};

const QList<Run> &Runs()
{
    static const QList<Run> runs{
        {QStringLiteral("xml"), QStringLiteral("esportazione XML"), QStringLiteral("esportazione.xml")},
        {QStringLiteral("csv"), QStringLiteral("esportazione file csv"), QStringLiteral("esportazione.csv"), true},
        {QStringLiteral("cifrato"), QStringLiteral("esportazione XML cifrata"), QStringLiteral("cifrato.xml"), false,
         true}};
    return runs;
}

const Run *TrovaRun(const QString &nome)
{
    for (const Run &r : Runs())
        if (r.nome == nome)
            return &r;
    return nullptr;
}

// Where a child works: handed over on its command line.
struct Contesto
{
    bool pg = false;
    QString nomeDb;
    QString schema;
    QString cartella;
    long documenti = 0;

    QStringList argomenti(const QString &misura) const
    {
        return {misura,   pg ? QStringLiteral("pg") : QStringLiteral("sqlite"),
                nomeDb,   schema.isEmpty() ? QStringLiteral("-") : schema,
                cartella, QString::number(documenti)};
    }
    static Contesto da(const QStringList &a)
    {
        Contesto c;
        c.pg = a.value(1) == QLatin1String("pg");
        c.nomeDb = a.value(2);
        c.schema = a.value(3) == QLatin1String("-") ? QString() : a.value(3);
        c.cartella = a.value(4);
        c.documenti = a.value(5).toLong();
        return c;
    }
    // The file of the run's measure `misura`, or of its floor's.
    QString file(const Run &r, int misura, bool pavimento = false) const
    {
        return QDir(cartella).filePath(QStringLiteral("export/%1%2-%3")
                                           .arg(pavimento ? QStringLiteral("pavimento-") : QString())
                                           .arg(misura)
                                           .arg(r.file));
    }
    long documentiRun(const Run &r) const { return r.cifrato ? std::min(documenti, kDocumentiCifrati) : documenti; }
};

// The store of the year: customers with a valid code each, the documents of
// January first, two lines each (a drug and another health expense).
void CreaArchivio(const Contesto &c)
{
    GestoreDb &db = DbPrincipale();
    CreaTabelle(db, gsConnDb);
    const auto numeri = [](long fino) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            .arg(fino);
    };
    // Codes RSSMRA80A01H000U to RSSMRA80A01H999U.
    const QString clienti = QStringLiteral(
        "INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione)"
        " SELECT '1', '10', CAST(i AS VARCHAR(20)), 'RSSMRA80A01H' || SUBSTR(CAST(999 + i AS VARCHAR(4)), 2, 3) || 'U',"
        " 'N' FROM n");
    const QString giorno =
        QStringLiteral("CASE WHEN i <= %1 THEN i % 31 ELSE 31 + i % 335 END").arg(kDocumentiCifrati);
    const QString data = c.pg ? QStringLiteral("CAST(DATE '2024-01-01' + (%1) AS DATE)").arg(giorno)
                              : QStringLiteral("date('2024-01-01', '+' || (%1) || ' days')").arg(giorno);
    const QString testate =
        QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc,"
                       " FlagOper, TotDoc)"
                       " SELECT 2024, i, '1', '10', CAST(1 + i % %1 AS VARCHAR(20)), 'A', i, %2, 'I', 30 FROM n")
            .arg(kClienti)
            .arg(data);
    const QString righe = QStringLiteral(
        "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota)"
        " SELECT 2024, i, k, CASE k WHEN 1 THEN 'FC' ELSE 'SP' END, CASE k WHEN 1 THEN 12.5 ELSE 17.5 END,"
        " CASE k WHEN 1 THEN 10 ELSE 22 END FROM n CROSS JOIN (SELECT 1 AS k UNION ALL SELECT 2 AS k) righe");
    db.Esegui(gsConnDb, numeri(kClienti) + clienti);
    db.Esegui(gsConnDb, numeri(c.documenti) + testate);
    db.Esegui(gsConnDb, numeri(c.documenti) + righe);
    // The statistics a server keeps of a store in use, which its own
    // maintenance gathers a minute after such a load: without them the
    // plans, and the figures, would change with the moment each run starts.
    if (c.pg)
        db.Esegui(gsConnDb, QStringLiteral("ANALYZE VitralTest, VitralDett, PianoConti"));
}

// The program as the menu starts it, with the firm's values, and the export
// window loaded with the run's choices.
class Programma
{
public:
    explicit Programma(const Contesto &c)
    {
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
        gsFileIni = QDir(c.cartella).filePath(QStringLiteral("nordawin.ini"));
        gtDataLavoro = QDate(2025, 1, 15);
        m_menu.imposta(QStringLiteral("Ditta.CodFisc"), kCfProprietario);
        m_menu.imposta(QStringLiteral("Ditta.PartIva"), kCfProprietario);
        m_menu.imposta(QStringLiteral("Ditta.TSCodRegione"), QStringLiteral("120"));
        m_menu.imposta(QStringLiteral("Ditta.TSCodASL"), QStringLiteral("201"));
        m_menu.imposta(QStringLiteral("Ditta.TSCodSSA"), QStringLiteral("123456"));
        goMenuClient = &m_menu;
        gsConnDb = DbPrincipale().ApriConnessione(c.nomeDb);
    }
    ~Programma()
    {
        goMenuClient = nullptr;
        RegistraModuloProgramma(nullptr);
    }

    // The window with the run's choices typed in; deleted by its own closing.
    frmTSXml *Finestra(const Contesto &c, const Run &r)
    {
        auto *w = new frmTSXml(&msg);
        if (!w->ErroreCaricamento().isEmpty())
            throw ErroreVb(5, w->ErroreCaricamento());
        w->show();
        const auto box = [w](int i) { return w->findChild<QLineEdit *>(QStringLiteral("txt_%1").arg(i)); };
        const auto spunta = [w](const char *nome) { return w->findChild<QCheckBox *>(QLatin1String(nome)); };
        box(10)->setText(QStringLiteral("2024"));
        box(14)->setText(QStringLiteral("01/01/2024"));
        box(16)->setText(r.cifrato ? QStringLiteral("31/01/2024") : QStringLiteral("31/12/2024"));
        spunta("cheCriptato")->setChecked(r.cifrato);
        // The detailed file, one line per expense line of the store.
        spunta("CheRaggr")->setChecked(false);
        spunta("CheCsv")->setChecked(r.csv);
        box(20)->setText(c.file(r, MisureBench::NumeroMisura()));
        return w;
    }

    MessaggiRegistrati msg;

private:
    MenuFinto m_menu;
    MisureBench::ModuloSenzaMenu m_modulo;
};

// The selection the run reads, with the values the checks give it.
IstruzioneSql Selezione(const ParametriExport &p)
{
    return PrepSql(p, std::get<ValoriExport>(ControllaParametri(p)), DbPrincipale().dialetto(gsConnDb));
}

// The run, as "&Estrai" starts it.
int MisuraRun(const Contesto &c, const Run &r)
{
    Programma programma(c);
    frmTSXml *w = programma.Finestra(c, r);
    const MisureBench::Cronometro t;
    w->ComEstrai_Click();
    const QHash<QString, double> tempi = t.Valori();
    const QStringList attesi{QStringLiteral("Elaborazione terminata")};
    if (programma.msg.testi() != attesi) {
        std::fprintf(stderr, "%s: messaggi inattesi: %s\n", qPrintable(r.titolo),
                     qPrintable(programma.msg.testi().join(QStringLiteral(" | "))));
        return 1;
    }
    MisureBench::Riporta(tempi);
    return 0;
}

// The selection read and the bytes of the run's file of the same measure
// written again.
int MisuraPavimento(const Contesto &c, const Run &r)
{
    Programma programma(c);
    const IstruzioneSql sql = Selezione(programma.Finestra(c, r)->Parametri());
    const int misura = MisureBench::NumeroMisura();
    const QByteArray byte = LeggiFile(c.file(r, misura));
    if (byte.isEmpty()) {
        std::fprintf(stderr, "%s: manca il file dell'esportazione\n", qPrintable(r.titolo));
        return 1;
    }
    QString errore;
    const MisureBench::Cronometro t;
    const long righe =
        c.pg ? MisureBench::CopiaPg(c.schema, sql, &errore) : MisureBench::LeggiSqlite(c.nomeDb, sql, &errore);
    if (righe < 0 || !MisureBench::ScriviABlocchi(c.file(r, misura, true), byte, &errore)) {
        std::fprintf(stderr, "%s, pavimento: %s\n", qPrintable(r.titolo), qPrintable(errore));
        return 1;
    }
    QHash<QString, double> valori = t.Valori();
    valori.insert(QStringLiteral("righe"), double(righe));
    MisureBench::Riporta(valori);
    return 0;
}

// The two openssl runs the encryption makes per distinct code, with the
// same arguments, for the run's customers and the owner.
int MisuraPavimentoCifrato(const Contesto &c, const Run &r)
{
    Programma programma(c);
    const ParametriExport p = programma.Finestra(c, r)->Parametri();
    QSet<QString> codici{p.cfProprietario.trimmed().toUpper()};
    {
        const IstruzioneSql sql = Selezione(p);
        GestoreRecordset rs;
        const QString h = rs.Apri(DbPrincipale(), gsConnDb, {}, sql.sql, false, GestoreRecordset::Snapshot, sql.valori);
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            codici.insert(rs.LeggiTesto(h, QStringLiteral("PianoConti.CodFisc")).trimmed().toUpper());
        rs.Chiudi(h);
    }
    const QString cartella = ConSeparatore(p.pathExe);
    const QString programmaOpenssl = ProgrammaOpenssl(cartella);
    const QString certificato = PercorsoCertificato(cartella, CertificatoSanitel);
    const QDir lavoro(
        QDir(c.cartella).filePath(QStringLiteral("pavimento-cifrato-%1").arg(MisureBench::NumeroMisura())));
    lavoro.mkpath(QStringLiteral("."));
    // Each code's file is written, encrypted, encoded and read back, as the
    // program does, in files of its own.
    const MisureBench::Cronometro t;
    long cifrati = 0;
    int n = 0;
    for (const QString &codice : std::as_const(codici)) {
        const QString f = lavoro.filePath(QStringLiteral("cf%1").arg(++n));
        ScriviFile(f + QStringLiteral(".txt"), codice.toLatin1());
        const bool riuscito =
            EseguiEAttendi(programmaOpenssl, {QStringLiteral("pkeyutl"), QStringLiteral("-encrypt"),
                                              QStringLiteral("-certin"), QStringLiteral("-inkey"), certificato,
                                              QStringLiteral("-in"), f + QStringLiteral(".txt"), QStringLiteral("-out"),
                                              f + QStringLiteral(".enc"), QStringLiteral("-pkeyopt"),
                                              QStringLiteral("rsa_padding_mode:pkcs1")})
                .riuscito()
            && EseguiEAttendi(programmaOpenssl, {QStringLiteral("base64"), QStringLiteral("-e"), QStringLiteral("-in"),
                                                 f + QStringLiteral(".enc"), QStringLiteral("-out"),
                                                 f + QStringLiteral(".b64")})
                   .riuscito();
        if (!riuscito) {
            std::fprintf(stderr, "%s, pavimento: openssl non riuscito su %s\n", qPrintable(r.titolo), qPrintable(f));
            return 1;
        }
        cifrati += !LeggiFile(f + QStringLiteral(".b64")).isEmpty();
    }
    QHash<QString, double> valori = t.Valori();
    valori.insert(QStringLiteral("codici"), double(cifrati));
    MisureBench::Riporta(valori);
    return 0;
}

int Misura(const QStringList &argomenti)
{
    const QString misura = argomenti.value(0);
    const bool pavimento = misura.startsWith(QLatin1String("pavimento-"));
    const Run *r = TrovaRun(pavimento ? misura.mid(10) : misura);
    if (!r) {
        std::fprintf(stderr, "misura sconosciuta: %s\n", qPrintable(misura));
        return 2;
    }
    const Contesto c = Contesto::da(argomenti);
    try {
        if (!pavimento)
            return MisuraRun(c, *r);
        return r->cifrato ? MisuraPavimentoCifrato(c, *r) : MisuraPavimento(c, *r);
    } catch (const ErroreVb &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(misura), e.what());
        return 1;
    }
}

// What the file of measure `misura` must hold for the run to count; empty
// when it does.
QString ControllaFile(const Contesto &c, const Run &r, int misura, const QHash<QString, double> &pavimento)
{
    const QByteArray file = LeggiFile(c.file(r, misura));
    const long documenti = c.documentiRun(r);
    const auto diverso = [](const char *cosa, qsizetype trovati, long attesi) {
        return QStringLiteral("%1: %2 invece di %3").arg(QLatin1String(cosa)).arg(trovati).arg(attesi);
    };
    if (r.csv) {
        // The titles, then one line per document (both its lines fit in one).
        if (file.count("\r\n") != documenti + 1)
            return diverso("righe del file csv", file.count("\r\n"), documenti + 1);
    } else {
        if (file.count("<documentoSpesa>") != documenti)
            return diverso("documenti nel file", file.count("<documentoSpesa>"), documenti);
        if (r.cifrato && file.count("<cfCittadino>") != documenti)
            return diverso("codici cifrati nel file", file.count("<cfCittadino>"), documenti);
    }
    if (r.cifrato) {
        const long codici = std::min(documenti, kClienti) + 1;
        const auto cifrati = qsizetype(pavimento.value(QStringLiteral("codici")));
        if (cifrati != codici)
            return diverso("codici cifrati dal pavimento", cifrati, codici);
    } else if (const auto lette = qsizetype(pavimento.value(QStringLiteral("righe"))); lette != 2 * documenti) {
        return diverso("righe lette dal pavimento", lette, 2 * documenti);
    }
    return {};
}

// `scelte` names the runs to measure (all when it names none).
int Principale(bool pg, const QStringList &scelte)
{
    QTemporaryDir dir;
    MisureBench::TieniSeChiesto(dir);
    Contesto c;
    c.pg = pg;
    c.cartella = dir.path();
    c.documenti = MisureBench::DaAmbiente("VITRAL_BENCH_DOCUMENTI", 100000);
    for (const char *d : {"openssl", "export"})
        QDir(dir.path()).mkpath(QLatin1String(d));
    QString errore;
    if (!CreaCertificato(dir.filePath(QStringLiteral("openssl")), &errore)) {
        std::fprintf(stderr, "certificato non creato: %s\n", qPrintable(errore));
        return 1;
    }
    ScriviFile(dir.filePath(QStringLiteral("nordawin.ini")),
               ("[Menu]\r\nPathExe=" + dir.filePath(QStringLiteral("openssl")) + "\r\n").toUtf8());
    if (pg) {
        c.nomeDb = SupportoPg::nuovoSchema(&errore, &c.schema);
        if (c.nomeDb.isEmpty()) {
            std::fprintf(stderr, "nessun server PostgreSQL raggiungibile: %s\n", qPrintable(errore));
            return SupportoPg::richiesto() ? 1 : 77;
        }
    } else {
        c.nomeDb = NuovoSqlite(dir.path());
    }
    const QString backend = pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");

    int esito = 0;
    try {
        QElapsedTimer t;
        t.start();
        gsConnDb = DbPrincipale().ApriConnessione(c.nomeDb);
        CreaArchivio(c);
        DbPrincipale().ChiudiConnessione(gsConnDb);
        std::fprintf(stderr, "archivio di %ld documenti (%ld righe) su %s creato in %.1f s\n", c.documenti,
                     2 * c.documenti, qPrintable(backend), double(t.elapsed()) / 1000);
    } catch (const ErroreVb &e) {
        std::fprintf(stderr, "archivio non creato: %s\n", e.what());
        esito = 1;
    }
    for (const Run &r : esito == 0 ? Runs() : QList<Run>{}) {
        if (!scelte.isEmpty() && !scelte.contains(r.nome))
            continue;
        const QString nome = r.titolo + QStringLiteral(", ") + backend;
        QString motivo;
        int misura = 0;
        const auto misure = MisureBench::EseguiCoppie(
            c.argomenti(r.nome), c.argomenti(QStringLiteral("pavimento-") + r.nome), false, &motivo,
            [&](const MisureBench::Coppia &m) { return ControllaFile(c, r, misura++, m.pavimento); });
        if (!misure) {
            MisureBench::StampaFallita(nome, motivo);
            esito = 1;
            continue;
        }
        const QString nota = r.cifrato ? QStringLiteral("%1 codici distinti")
                                             .arg(misure->constFirst().pavimento.value(QStringLiteral("codici")))
                                       : QString();
        MisureBench::Stampa({nome, c.documentiRun(r), *misure, nota});
    }
    // A kept folder keeps its firm's schema too, to measure a run by itself.
    if (pg) {
        if (qEnvironmentVariableIsSet("VITRAL_BENCH_TIENI"))
            std::fprintf(stderr, "schema della misura: %s\n", qPrintable(c.schema));
        else
            SupportoPg::eliminaSchema(c.schema);
    }
    return esito;
}

} // namespace

int main(int argc, char **argv)
{
    MisureBench::PiattaformaSenzaSchermo();
    QApplication app(argc, argv);
    const QStringList argomenti = app.arguments().mid(1);
    if (argomenti.value(0) == MisureBench::Figlio)
        return Misura(argomenti.mid(1));
    QStringList scelte;
    for (const QString &a : argomenti)
        if (TrovaRun(a))
            scelte << a;
    return Principale(argomenti.contains(QStringLiteral("pg")), scelte);
}
