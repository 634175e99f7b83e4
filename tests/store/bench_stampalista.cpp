// Benchmark of the list print: the document list of 10,000 documents
// (VITRAL_BENCH_DOCUMENTI to change it), opened in the list window and
// printed from its print window to a csv file and to a PDF file.
//
// Floors: for the csv file, the same fields made the plain way from the
// values the list holds (read before the clock starts: a date as
// "dd/MM/yyyy", an amount with two decimals and a decimal comma, a text in
// double quotes) and written as the program writes a file (a new file beside
// the target in 64 KiB blocks, synced, renamed), its bytes checked equal to
// the program's; for the PDF, QPdfWriter drawing the cells of the program's
// own csv file at fixed points, on as many pages as the program's PDF, of
// the same size, in the same font, each page with what the program's pages
// carry besides the rows (the title, the column captions, the page
// number). Each run and each floor goes in a child process of its own and
// writes files of its own. Figures only: nothing here is asserted on time.

#include "ErroreVb.h"
#include "Comlin.h"
#include "DatiLista.h"
#include "FrmComlinStampa.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "MisureBench.h"
#include "RegistroDialoghi.h"
#include "SupportoLista.h"
#include "SupportoPg.h"
#include "frmStampaInCorso.h"
#include "frmTsGesTestLis.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace SupportoLista;

namespace {

// The paper's margins of a list print.
constexpr qreal kMarginiMm = 10;

struct Contesto
{
    QString nomeDb;
    QString cartella;
    long documenti = 0;

    QStringList argomenti(const QString &misura) const { return {misura, nomeDb, cartella, QString::number(documenti)}; }
    static Contesto da(const QStringList &a) { return {a.value(1), a.value(2), a.value(3).toLong()}; }
    // The file of measure `misura` of a run ("pdf", "csv") or of its floor.
    QString file(const QString &run, int misura, bool pavimento = false) const
    {
        return QDir(cartella).filePath(
            QStringLiteral("%1lista-%2.%3").arg(pavimento ? QStringLiteral("pavimento-") : QString()).arg(misura).arg(run));
    }
};

// The firm with the demo's documents and `documenti` more.
void CreaDitta(const Contesto &c)
{
    PreparaDitta(c.nomeDb);
    GestoreDb &db = DbPrincipale();
    db.Esegui(gsConnDb,
              QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                             " INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut, PreDoc,"
                             " NumDoc, DataDoc, TotDoc, TotRighe, RigheNonDef, RigheScartate)"
                             " SELECT 2024, 1000 + i, '1', '10', '0001', 'A', 'VE', i,"
                             " date('2024-01-01', '+' || (i % 365) || ' days'), i * 1.5, i * 1.5, 0, 'N' FROM n")
                  .arg(c.documenti));
    db.ChiudiConnessione(gsConnDb);
}

// The program as the menu starts it, with the list window searched and its
// print window open.
class Programma
{
public:
    explicit Programma(const Contesto &c)
    {
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
        goMenuClient = &m_menu;
        gtDataLavoro = QDate(2025, 3, 1);
        ApriDitta(c.nomeDb);
        frmTsGesTestLis::RegistraServizioStampa([] { return FrmComlinStampaIstanza(); },
                                                [] { return frmStampaInCorsoIstanza(); });
        m_lista = ApriLista();
        m_lista->ButtonComando(QStringLiteral("Ricerca"));
        m_lista->ButtonComando(QStringLiteral("Stampa"));
        // The windows painted, as the operator sees them before pressing
        // the print button: else the print's first wait for events paints
        // the list window for the first time, its scroll bars and header
        // drawn by Qt's pool of threads, within the clock.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    ~Programma()
    {
        if (m_lista)
            m_lista->close();
        frmTsGesTestLis::RegistraServizioStampa({}, {});
        goMenuClient = nullptr;
        RegistraModuloProgramma(nullptr);
    }

    FrmComlinStampa &Stampa() { return *FrmComlinStampaIstanza(); }
    const DatiLista &Dati() const { return *m_lista->ogComlin->ogData(); }
    // The rows the list holds.
    int Righe() const { return m_lista->ogComlin->ogRecordset()->RecordCount(); }

    // Prints to the PDF file, or to the csv file.
    void Imposta(const QString &run, const QString &file)
    {
        OpzioniStampa &o = Stampa().OpzStampa();
        const bool pdf = run == QLatin1String("pdf");
        o.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, pdf);
        if (pdf) {
            o.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        } else {
            o.oiStaVid = OpzioniStampa::SuFile;
            o.osFileName = file;
        }
    }

private:
    MenuFinto m_menu;
    MisureBench::ModuloSenzaMenu m_modulo;
    QPointer<frmTsGesTestLis> m_lista;
};

// The pages of a PDF file, by pdfinfo; 0 when it cannot tell.
int PaginePdf(const QString &file)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    info.waitForFinished(-1);
    return QString::fromUtf8(info.readAllStandardOutput())
        .section(QStringLiteral("Pages:"), 1)
        .trimmed()
        .section(u'\n', 0, 0)
        .toInt();
}

// The run: the print button of the print window, timed.
int MisuraRun(const Contesto &c, const QString &run)
{
    Programma programma(c);
    const QString file = c.file(run, MisureBench::NumeroMisura());
    programma.Imposta(run, file);
    const MisureBench::Cronometro t;
    programma.Stampa().CmdStampa->click();
    QHash<QString, double> valori = t.Valori();
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "stampa %s: nessun file scritto\n", qPrintable(run));
        return 1;
    }
    valori.insert(QStringLiteral("righe"), programma.Righe());
    if (run == QLatin1String("pdf"))
        valori.insert(QStringLiteral("pagine"), PaginePdf(file));
    MisureBench::Riporta(valori);
    return 0;
}

// The cells of the program's csv file: a line a row after the titles, its
// fields separated by ";", texts in double quotes.
QList<QStringList> Celle(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    QList<QStringList> righe;
    for (const QString &riga : QString(utf8(f.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QStringList celle = riga.split(u';');
        for (QString &cella : celle)
            if (cella.startsWith(u'"') && cella.endsWith(u'"') && cella.size() > 1)
                cella = cella.mid(1, cella.size() - 2);
        righe.append(celle);
    }
    return righe;
}

// What a page of the floor holds besides its rows: the print's title and
// the column captions at its head, its number at its foot, in the print's
// fonts (the title bold and 2 points larger, the captions bold).
struct Testata
{
    QString titolo;
    QFont font;
};

// The cells drawn at fixed points, as many rows a page as the program's PDF
// holds, each page headed by the title and the captions (the csv file's
// first line) and numbered, into a file saved as the program saves its PDF.
bool DisegnaCelle(const QList<QStringList> &righe, int pagine, const Testata &testata, bool orizzontale,
                  const QString &file)
{
    QSaveFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter pdf(&uscita);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(kMarginiMm, kMarginiMm, kMarginiMm, kMarginiMm), QPageLayout::Millimeter));
        QPainter pittore(&pdf);
        const QRectF area = pdf.pageLayout().paintRectPixels(pdf.resolution());
        const qreal larghezza = area.width() / righe.value(0).size();
        const int perPagina = int((righe.size() - 1 + pagine - 1) / pagine);
        // The font made smaller, as the program makes it for a wide list,
        // till a page's lines fit its height.
        QFont font = testata.font;
        const qreal riduzione = area.height() / ((perPagina + 5) * QFontMetricsF(font, &pdf).height());
        if (riduzione < 1)
            font.setPointSizeF(font.pointSizeF() * riduzione);
        const qreal altezza = QFontMetricsF(font, &pdf).height();
        QFont grassetto = font;
        grassetto.setBold(true);
        QFont fontTitolo = grassetto;
        fontTitolo.setPointSizeF(font.pointSizeF() + 2);
        const auto disegnaRiga = [&](const QStringList &celle, qreal y) {
            for (int i = 0; i < celle.size(); ++i)
                pittore.drawText(QPointF(i * larghezza, y), celle.at(i));
        };
        for (int r = 1; r < righe.size(); ++r) {
            const int riga = (r - 1) % perPagina;
            if (riga == 0) {
                if (r > 1)
                    pdf.newPage();
                pittore.setFont(fontTitolo);
                pittore.drawText(QPointF(0, altezza), testata.titolo);
                pittore.setFont(grassetto);
                disegnaRiga(righe.at(0), 3 * altezza);
                pittore.setFont(font);
                pittore.drawText(QPointF(area.width() / 2, area.height()),
                                 QStringLiteral("Pag. %1").arg((r - 1) / perPagina + 1));
            }
            disegnaRiga(righe.at(r), (riga + 4) * altezza);
        }
    }
    return uscita.commit();
}

// The floor of the PDF: the cells of the csv file of the same measure.
int MisuraPavimentoPdf(const Contesto &c)
{
    const int misura = MisureBench::NumeroMisura();
    Programma programma(c);
    const Testata testata{programma.Stampa().ogComlin->osTitolo(), programma.Stampa().FontStampa()};
    const bool orizzontale = programma.Stampa().OptOrientamento[0]->isChecked();
    const QList<QStringList> righe = Celle(c.file(QStringLiteral("csv"), misura));
    const int pagine = PaginePdf(c.file(QStringLiteral("pdf"), misura));
    if (righe.size() < 2 || pagine < 1) {
        std::fprintf(stderr, "pavimento del PDF: manca il file csv o il PDF della misura %d\n", misura);
        return 1;
    }
    const QString file = c.file(QStringLiteral("pdf"), misura, true);
    const MisureBench::Cronometro t;
    if (!DisegnaCelle(righe, pagine, testata, orizzontale, file)) {
        std::fprintf(stderr, "pavimento del PDF: %s non scritto\n", qPrintable(file));
        return 1;
    }
    QHash<QString, double> valori = t.Valori();
    valori.insert(QStringLiteral("pagine"), PaginePdf(file));
    MisureBench::Riporta(valori);
    return 0;
}

// The captions of a csv file of the program: its first line.
QStringList Titoli(const QByteArray &byte)
{
    QString riga = QString::fromUtf8(byte.left(byte.indexOf("\r\n")));
    if (riga.startsWith(QChar(0xFEFF)))
        riga.remove(0, 1);
    QStringList titoli = riga.split(u';');
    for (QString &t : titoli)
        t = t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return titoli;
}

// A field of the csv file the plain way, from the value behind the cell and
// the kind of its column (DatiLista's DAO codes).
QString Campo(const QVariant &v, int tipo)
{
    if (!v.isValid() || v.isNull())
        return tipo == 5 || tipo == 8 || tipo == 4 ? QString() : QStringLiteral("\"\"");
    switch (tipo) {
    case 8: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case 5: return QString::number(v.toDouble(), 'f', 2).replace(u'.', u',');
    case 4: return QString::number(v.toLongLong());
    default: return u'"' + v.toString().replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    }
}

// The floor of the csv file: the program's fields made the plain way from
// the values of the list's columns it printed.
int MisuraPavimentoCsv(const Contesto &c)
{
    const int misura = MisureBench::NumeroMisura();
    QFile stampato(c.file(QStringLiteral("csv"), misura));
    const QByteArray atteso = stampato.open(QIODevice::ReadOnly) ? stampato.readAll() : QByteArray();
    Programma programma(c);
    const DatiLista &dati = programma.Dati();
    QList<int> colonne;
    for (const QString &titolo : Titoli(atteso)) {
        int i = 0;
        while (i < dati.columnCount() && dati.headerData(i, Qt::Horizontal).toString() != titolo)
            ++i;
        if (i == dati.columnCount()) {
            std::fprintf(stderr, "pavimento del csv: colonna %s non trovata\n", qPrintable(titolo));
            return 1;
        }
        colonne.append(i);
    }
    QList<int> tipi;
    for (int i : colonne)
        tipi.append(dati.Campo(i).tipo);
    QList<QVariant> valori;
    for (int r = 0; r < dati.rowCount(); ++r)
        for (int i : colonne)
            valori.append(dati.Valore(r, i));

    const QString file = c.file(QStringLiteral("csv"), misura, true);
    QString errore;
    const MisureBench::Cronometro t;
    QString testo(QChar(0xFEFF));
    for (int i = 0; i < colonne.size(); ++i)
        testo += (i ? QStringLiteral(";\"") : QStringLiteral("\"")) + dati.headerData(colonne[i], Qt::Horizontal).toString()
                 + u'"';
    testo += QStringLiteral("\r\n");
    for (qsizetype v = 0; v < valori.size(); v += colonne.size()) {
        for (int i = 0; i < colonne.size(); ++i) {
            if (i)
                testo += u';';
            testo += Campo(valori[v + i], tipi[i]);
        }
        testo += QStringLiteral("\r\n");
    }
    const QByteArray byte = testo.toUtf8();
    if (!MisureBench::ScriviABlocchi(file, byte, &errore)) {
        std::fprintf(stderr, "pavimento del csv: %s\n", qPrintable(errore));
        return 1;
    }
    QHash<QString, double> misure = t.Valori();
    // The same work only when the same file.
    if (byte != atteso) {
        std::fprintf(stderr, "pavimento del csv: il file non è quello della stampa (%lld byte contro %lld)\n",
                     qlonglong(byte.size()), qlonglong(atteso.size()));
        return 1;
    }
    MisureBench::Riporta(misure);
    return 0;
}

int Misura(const QStringList &argomenti)
{
    const QString misura = argomenti.value(0);
    const Contesto c = Contesto::da(argomenti);
    try {
        if (misura == QLatin1String("pdf") || misura == QLatin1String("csv"))
            return MisuraRun(c, misura);
        if (misura == QLatin1String("pavimento-pdf"))
            return MisuraPavimentoPdf(c);
        if (misura == QLatin1String("pavimento-csv"))
            return MisuraPavimentoCsv(c);
        std::fprintf(stderr, "misura sconosciuta: %s\n", qPrintable(misura));
        return 2;
    } catch (const ErroreVb &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(misura), e.what());
        return 1;
    }
}

int Principale()
{
    QTemporaryDir dir;
    MisureBench::TieniSeChiesto(dir);
    Contesto c{dir.filePath(QStringLiteral("ditta.db")), dir.path(),
               MisureBench::DaAmbiente("VITRAL_BENCH_DOCUMENTI", 10000)};
    try {
        if (!SupportoPg::nuovoSqlite(c.nomeDb))
            throw ErroreVb(75, c.nomeDb);
        CreaDitta(c);
    } catch (const ErroreVb &e) {
        std::fprintf(stderr, "ditta non creata: %s\n", e.what());
        return 1;
    }
    int esito = 0;
    // The csv file first: the PDF's floor draws its cells.
    for (const auto &[run, nome] : {std::pair{QStringLiteral("csv"), QStringLiteral("stampa della lista su csv")},
                                    std::pair{QStringLiteral("pdf"), QStringLiteral("stampa della lista su PDF")}}) {
        QString motivo;
        const auto misure = MisureBench::EseguiCoppie(
            c.argomenti(run), c.argomenti(QStringLiteral("pavimento-") + run), false, &motivo,
            [](const MisureBench::Coppia &m) {
                const double pagine = m.run.value(QStringLiteral("pagine"));
                return pagine != m.pavimento.value(QStringLiteral("pagine"))
                           ? QStringLiteral("il pavimento ha %1 pagine, la stampa %2")
                                 .arg(m.pavimento.value(QStringLiteral("pagine")))
                                 .arg(pagine)
                           : QString();
            });
        if (!misure) {
            MisureBench::StampaFallita(nome, motivo);
            esito = 1;
            continue;
        }
        const QHash<QString, double> &primo = misure->constFirst().run;
        const double pagine = primo.value(QStringLiteral("pagine"));
        MisureBench::Stampa({nome, long(primo.value(QStringLiteral("righe"))), *misure,
                             pagine > 0 ? QStringLiteral("%1 pagine").arg(pagine) : QString()});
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
    return Principale();
}
