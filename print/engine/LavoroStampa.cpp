#include "LavoroStampa.h"

#include "CodaCups.h"
#include "ErroreVb.h"
#include "FileSpeciale.h"
#include "ImpaginatoreLista.h"
#include "InvioEmail.h"
#include "Testo.h"
#include "UsciteFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <malloc.h>
#include <unistd.h>

namespace {

const QString kStampaTerminata = QStringLiteral("Stampa Terminata");

// The PDF's file, which keeps the system's cause of the first write that
// failed: the drawing writes on, and Qt tells that cause only in English.
class FilePdfInScrittura : public UsciteFile::FileSalvato
{
public:
    using UsciteFile::FileSalvato::FileSalvato;
    // The cause of a failure of open or Completa, just called with errno 0.
    QString Causa() const
    {
        const int codice = m_codice ? m_codice : errno;
        return codice ? CausaSistema(codice) : errorString();
    }

protected:
    qint64 writeData(const char *dati, qint64 quanti) override
    {
        errno = 0;
        const qint64 scritti = UsciteFile::FileSalvato::writeData(dati, quanti);
        if (scritti != quanti && m_codice == 0)
            m_codice = errno;
        return scritti;
    }

private:
    int m_codice = 0;
};

constexpr qreal kMarginiMm = 10;
// The resolution pages are laid out at, the PDF writer's: a screen's coarse
// pixels measure text wider, so the preview lays its pages out here too and
// shows what the printer and the PDF print.
constexpr int kRisoluzioneStampa = 1200;

void ImpostaRisoluzione(QImage &immagine, double dpi)
{
    const int punti = int(std::lround(dpi / 0.0254));
    immagine.setDotsPerMeterX(punti);
    immagine.setDotsPerMeterY(punti);
}

ErroreVb ErroreStampante(const QString &testo)
{
    return ErroreVb(482, testo);
}

bool CassettoDellaCoda(const QString &coda, int numero)
{
    for (const CodaCups::Cassetto &c : CodaCups::Cassetti(coda))
        if (c.numero == numero)
            return true;
    return false;
}

// The paper of the options (a paper of the queue, when the print goes to
// one, else a Windows paper number), else `predefinita`.
QPageSize Carta(const OpzioniStampa &opzioni, const QString &coda, const QPageSize &predefinita)
{
    const QPageSize carta = CodaCups::FormatoCarta(coda, opzioni.OpzioneIntera(QStringLiteral("NumTipoCarta")));
    if (carta.isValid())
        return carta;
    return predefinita.isValid() ? predefinita : QPageSize(QPageSize::A4);
}

// The page of a print: the paper of the options, the orientation (landscape
// unless forced to portrait), the margins.
QPageLayout Pagina(const OpzioniStampa &opzioni, const ListaStampa &lista, const QPageSize &predefinita,
                   const QString &coda = {})
{
    return QPageLayout(Carta(opzioni, coda, predefinita),
                       lista.orizzontale && !opzioni.obForzaVert ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(kMarginiMm, kMarginiMm, kMarginiMm, kMarginiMm), QPageLayout::Millimeter);
}

// Qt's PDF writer (a printer's too) compresses each page through two
// buffers of 16 MiB, taken and given back page after page. Left to itself,
// glibc serves them from the top of the heap once the first page has given
// them back, and returns that top to the system each time: the next page's
// buffer and zlib's windows, which lie just below them, go with it and are
// touched afresh at each page, a page fault every 4 KiB. Blocks of 4 MiB or
// more get a mapping of their own instead, and the heap keeps up to 8 MiB
// free at its top. glibc has no way to give back its own choice of these
// limits, so they stay for the rest of the run.
void LimitiHeapPerLePagine()
{
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
}

// Paints the pages of the range, one per sheet; false when `avanza` stopped it.
bool Disegna(QPagedPaintDevice &dispositivo, const ImpaginatoreLista &impaginatore,
             const LavoroStampa::Intervallo &pagine, const std::function<bool(int)> &avanza)
{
    LimitiHeapPerLePagine();
    QPainter pittore;
    if (!pittore.begin(&dispositivo))
        throw ErroreVb(75, QStringLiteral("Impossibile aprire la stampa"));
    for (int p = pagine.prima; p <= pagine.ultima; ++p) {
        if (!avanza(p)) {
            pittore.end();
            return false;
        }
        if (p > pagine.prima)
            dispositivo.newPage();
        impaginatore.Disegna(pittore, p);
    }
    return pittore.end();
}

QRectF AreaDisegno(const QPageLayout &layout, int risoluzione)
{
    return QRectF(QPointF(0, 0), layout.paintRectPixels(risoluzione).size());
}

// The longest start of `nome` that a file name holds in `byte` bytes, cut
// between two characters.
QString InizioNelNome(const QString &nome, qsizetype byte)
{
    qsizetype fine = 0;
    while (fine < nome.size()) {
        const qsizetype lunghezza =
            nome.at(fine).isHighSurrogate() && fine + 1 < nome.size() && nome.at(fine + 1).isLowSurrogate() ? 2 : 1;
        byte -= QFile::encodeName(nome.mid(fine, lunghezza)).size();
        if (byte < 0)
            break;
        fine += lunghezza;
    }
    return nome.left(fine);
}

// The PDF file of the options; a folder takes a file named after the title.
QString FilePdf(const OpzioniStampa &opzioni, const QString &titolo)
{
    const QString file = opzioni.ovOpzione(QStringLiteral("PdfNomeFile"), OpzioniStampa::TipoTesto).toString().trimmed();
    if (file.isEmpty())
        throw ErroreVb(75, QStringLiteral("Nome del file pdf mancante"));
    if (PercorsoWindows(file))
        throw ErroreVb(76, QStringLiteral("Il percorso del file pdf %1 è di Windows (con \"\\\" o un'unità come \"C:\"): "
                                          "indicare una cartella di questo computer nei parametri per stampe pdf ed email")
                               .arg(file));
    const QFileInfo info(file);
    if (!info.isDir())
        return info.absoluteFilePath();
    static const QRegularExpression vietati(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]+"));
    QString nome = QString(titolo).replace(vietati, QStringLiteral("_")).trimmed();
    if (nome.isEmpty())
        nome = QStringLiteral("Stampa");
    // A long caption or firm's name would make a name the folder cannot
    // hold, and every print of the list would fail.
    const long massimo = ::pathconf(QFile::encodeName(info.absoluteFilePath()).constData(), _PC_NAME_MAX);
    const QString estensione = QStringLiteral(".pdf");
    nome = InizioNelNome(nome, (massimo > 0 ? massimo : 255) - QFile::encodeName(estensione).size()).trimmed();
    return QDir(info.absoluteFilePath()).filePath(nome + estensione);
}

// "CreatorAutosaveStart", the fourth item of "PdfAutomImpPar".
bool ApriDopo(const OpzioniStampa &opzioni)
{
    const QStringList parametri = opzioni.ovOpzione(QStringLiteral("PdfAutomImpPar")).toStringList();
    return parametri.size() > 3 && UgualeTesto(parametri.at(3).trimmed(), QStringLiteral("S"));
}

// What a job or its queue says, or that it said nothing.
QString Motivo(const QString &motivo)
{
    return motivo.isEmpty() ? QStringLiteral("nessun motivo indicato dal servizio di stampa") : motivo;
}

// A range that starts past the last of `pagine` pages.
QString NessunaPagina(int prima, int pagine)
{
    return QStringLiteral("Nessuna pagina stampata: l'intervallo richiesto inizia dalla pagina %1, ma la stampa ne ha %2.")
        .arg(prima)
        .arg(pagine);
}

// True when the PDF file ends as a whole PDF does.
bool PdfIntero(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    f.seek(f.size() - 16);
    return f.read(16).trimmed().endsWith("%%EOF");
}

// The folder a job is written to before it goes to the printer.
std::unique_ptr<QTemporaryDir> CartellaDiStampa()
{
    QString causa;
    std::unique_ptr<QTemporaryDir> cartella = CartellaTemporanea(QStringLiteral("vitral-stampa"), causa);
    if (!cartella)
        throw ErroreVb(75, QStringLiteral("Impossibile creare la cartella temporanea di stampa in ") + causa);
    return cartella;
}

void ApriPdf(const QString &file)
{
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (programma.isEmpty() || !QProcess::startDetached(programma, {file}))
        throw ErroreVb(5, QStringLiteral("Impossibile aprire il file %1: xdg-open (pacchetto xdg-utils) non avviato").arg(file));
}

} // namespace

ImpaginatoreLista LavoroStampa::Impagina(const ListaStampa &lista, const QRectF &area,
                                         const QPaintDevice &dispositivo) const
{
    ImpaginatoreLista impaginatore(lista.fonte, lista.colonne, lista.font, lista.titolo,
                                   Opzioni().OpzioneAttiva(QStringLiteral("MostraNumPag"), true));
    impaginatore.Impagina(area, dispositivo);
    if (impaginatore.Pagine() > kPaginaMassima)
        throw ErroreVb(5, QStringLiteral("La stampa supera le %1 pagine").arg(kPaginaMassima));
    return impaginatore;
}

OpzioniStampa &LavoroStampa::Opzioni() const
{
    if (!ogOpzSta)
        throw ErroreVb::OggettoNonImpostato();
    return *ogOpzSta;
}

LavoroStampa::Intervallo LavoroStampa::Pagine(int pagine) const
{
    const OpzioniStampa *opzioni = ogOpzSta;
    const int da = opzioni ? opzioni->OpzioneIntera(QStringLiteral("PaginaDa")) : 0;
    const int a = opzioni ? opzioni->OpzioneIntera(QStringLiteral("PaginaA")) : 0;
    Intervallo i;
    i.prima = std::clamp(da, 1, kPaginaMassima);
    i.ultima = a > 0 ? std::min(a, pagine) : pagine;
    return i;
}

bool LavoroStampa::Avanza(int pagina)
{
    if (FinestraAvanzamento *avanzamento = ofrmStampaInCorso.get())
        avanzamento->MostraPagina(pagina);
    QCoreApplication::processEvents();
    return oiStop == 0 && !obAnnulla;
}

LavoroStampa::Esito LavoroStampa::Stampa(const ListaStampa &lista)
{
    OpzioniStampa &opzioni = Opzioni();
    oiStop = 0;
    obAnnulla = false;
    osAvvisi.clear();
    if (opzioni.oiStaVid < OpzioniStampa::SuStampante || opzioni.oiStaVid > OpzioniStampa::SuFissa)
        throw ErroreVb(5, QStringLiteral("Destinazione di stampa non valida (%1): sceglierne una nelle opzioni di stampa")
                              .arg(opzioni.oiStaVid));
    if (opzioni.oiStaVid == OpzioniStampa::SuVideo)
        return SuVideo(lista);

    if (FinestraAvanzamento *avanzamento = ofrmStampaInCorso.get()) {
        avanzamento->setOgStampa(this);
        avanzamento->Mostra();
    }
    struct ChiudiAvanzamento
    {
        const RifFinestra<FinestraAvanzamento> &finestra;
        ~ChiudiAvanzamento()
        {
            if (FinestraAvanzamento *avanzamento = finestra.get())
                avanzamento->Chiudi();
        }
    } chiudi{ofrmStampaInCorso};

    switch (opzioni.oiStaVid) {
    case OpzioniStampa::SuFile: return SuFile(lista);
    case OpzioniStampa::SuFissa: return SuFissa(lista);
    default: break;
    }
    if (opzioni.OpzioneAttiva(QStringLiteral("PdfAutomAbil")) || UgualeTesto(opzioni.osNomePorta, kPortaPdf))
        return SuPdfEmail(lista);
    return SuStampante(lista);
}

bool LavoroStampa::DatiEmailPronti()
{
    if (gfDatiEmail ? gfDatiEmail(*this) : InvioEmail::Completi(Opzioni().DatiEmail()))
        return true;
    FinestraAvanzamento *avanzamento = ofrmStampaInCorso.get();
    return avanzamento && avanzamento->ChiediEmailLogPwd().toBool();
}

LavoroStampa::Esito LavoroStampa::SuPdfEmail(const ListaStampa &lista)
{
    OpzioniStampa &opzioni = Opzioni();
    const QString file = FilePdf(opzioni, lista.titolo);
    const bool email = opzioni.OpzioneAttiva(QStringLiteral("EmailInvia")) && DatiEmailPronti();
    const Esito esito = SuPdf(lista, file);
    if (esito != Esito::Completa)
        return esito;
    if (email) {
        try {
            InvioEmail::Invia(opzioni.DatiEmail(), file);
        } catch (const ErroreVb &) {
            // The PDF is made all the same and is opened as asked; what the
            // operator is told is why the sending failed.
            if (ApriDopo(opzioni)) {
                try {
                    ApriPdf(file);
                } catch (const ErroreVb &) {
                }
            }
            throw;
        }
    }
    if (ApriDopo(opzioni))
        ApriPdf(file);
    return esito;
}

LavoroStampa::Esito LavoroStampa::SuStampante(const ListaStampa &lista)
{
    OpzioniStampa &opzioni = Opzioni();
    const QString nome = opzioni.osNomeStampante.isEmpty() ? ogPrtStam.DeviceName : opzioni.osNomeStampante;
    if (nome.isEmpty())
        throw ErroreStampante(QStringLiteral("Nessuna stampante disponibile"));
    const QPrinterInfo info = QPrinterInfo::printerInfo(nome);
    if (info.isNull())
        throw ErroreStampante(QStringLiteral("La stampante %1 non è disponibile").arg(nome));

    const std::unique_ptr<QTemporaryDir> cartella = CartellaDiStampa();
    // No ".pdf" suffix: the printer keeps its CUPS engine and writes the
    // job's PDF to the file instead of submitting it.
    const QString file = cartella->filePath(QStringLiteral("lavoro"));
    QPrinter stampante(info, QPrinter::HighResolution);
    stampante.setOutputFileName(file);
    stampante.setDocName(lista.titolo);
    const int numCarta = opzioni.OpzioneIntera(QStringLiteral("NumTipoCarta"));
    const bool cartaDellaCoda = CodaCups::FormatoCarta(info.printerName(), numCarta).isValid();
    const bool cartaMancante = numCarta != 0 && !cartaDellaCoda;
    // A tray saved for another printer, or one the queue no longer has, is
    // not asked for: the sheets come from the queue's own tray.
    const int numCassetto = opzioni.OpzioneIntera(QStringLiteral("NumCassetto"));
    const bool cassettoMancante = numCassetto != 0 && !CassettoDellaCoda(info.printerName(), numCassetto);
    stampante.setPageLayout(Pagina(opzioni, lista, info.defaultPageSize(), info.printerName()));
    const ImpaginatoreLista impaginatore =
        Impagina(lista, AreaDisegno(stampante.pageLayout(), stampante.resolution()), stampante);
    const Intervallo pagine = Pagine(impaginatore.Pagine());
    if (pagine.prima > pagine.ultima) {
        // Nothing goes to the printer, and the operator is told why rather
        // than left to wait for sheets.
        osAvvisi.append(NessunaPagina(pagine.prima, impaginatore.Pagine()));
        return Esito::Nessuna;
    }
    if (!Disegna(stampante, impaginatore, pagine, [this](int p) { return Avanza(p); }))
        return Esito::Interrotta;

    // The writer does not say when a write failed: a document without its
    // end was cut, and a printer would print it in part or not at all.
    if (!PdfIntero(file))
        throw ErroreVb(75, QStringLiteral("Impossibile scrivere il documento di stampa nella cartella temporanea %1 "
                                          "(disco pieno?): non è stato mandato alla stampante")
                               .arg(QDir::toNativeSeparators(cartella->path())));
    if (cartaMancante)
        osAvvisi.append(QStringLiteral("La stampante %1 non ha la carta %2: la stampa usa la carta predefinita "
                                       "della stampante.")
                            .arg(nome, QString::number(numCarta)));
    if (cassettoMancante)
        osAvvisi.append(QStringLiteral("La stampante %1 non ha il cassetto %2: la stampa usa il cassetto predefinito "
                                       "della stampante.")
                            .arg(nome, QString::number(numCassetto)));
    // A queue that names no default paper prints on the server's own, which
    // need not be the one the pages were laid out on: that one is asked for.
    const int cartaInviata = cartaDellaCoda || info.defaultPageSize().isValid()
                                 ? numCarta
                                 : CodaCups::NumeroCarta(info.printerName(), stampante.pageLayout().pageSize());
    Invia(info.printerName(), file, lista.titolo, QStringLiteral("application/pdf"),
          CodaCups::OpzioniCarta(info.printerName(), numCassetto, cartaInviata));
    return Esito::Completa;
}

void LavoroStampa::Invia(const QString &coda, const QString &file, const QString &titolo, const QString &formato,
                         const CodaCups::Opzioni &opzioni)
{
    const CodaCups::Esito esito = CodaCups::Invia(coda, file, titolo, formato, opzioni);
    if (esito.lavoro == 0)
        throw ErroreStampante(QStringLiteral("La stampante %1 non ha accettato la stampa: %2").arg(coda, esito.errore));
    const QDeadlineTimer scadenza(kAttesaLavoroMs);
    for (;;) {
        const CodaCups::StatoLavoro stato = CodaCups::Stato(coda, esito.lavoro);
        const Seguito seguito = Segui(coda, stato);
        // A job stopped by an error would print if restarted later, after
        // the operator was told it failed.
        if (stato.fase == CodaCups::StatoLavoro::Fallito)
            CodaCups::Annulla(coda, esito.lavoro);
        if (!seguito.errore.isEmpty())
            throw ErroreStampante(seguito.errore);
        if (!seguito.avviso.isEmpty())
            osAvvisi.append(seguito.avviso);
        if (seguito.concluso || scadenza.hasExpired() || oiStop != 0 || obAnnulla)
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(100);
    }
}

LavoroStampa::Seguito LavoroStampa::Segui(const QString &coda, const CodaCups::StatoLavoro &stato)
{
    Seguito seguito;
    seguito.concluso = stato.fase != CodaCups::StatoLavoro::InCorso;
    switch (stato.fase) {
    case CodaCups::StatoLavoro::Fallito:
        seguito.errore =
            QStringLiteral("La stampa sulla stampante %1 non è riuscita: %2").arg(coda, Motivo(stato.motivo));
        break;
    case CodaCups::StatoLavoro::Ignoto:
        // Left in the queue: a server that comes back may still print it,
        // hence the printer to check before printing it again.
        seguito.errore = QStringLiteral("La stampa sulla stampante %1 non è confermata: %2, quindi non si sa se è "
                                        "uscita. Controllare la stampante prima di ristamparla.")
                             .arg(coda, Motivo(stato.motivo));
        break;
    case CodaCups::StatoLavoro::InAttesa:
        seguito.avviso = QStringLiteral("La stampante %1 è ferma (%2): la stampa resta in coda e uscirà quando la "
                                        "stampante sarà di nuovo pronta.")
                             .arg(coda, Motivo(stato.motivo));
        break;
    case CodaCups::StatoLavoro::InCorso:
    case CodaCups::StatoLavoro::Stampato: break;
    }
    return seguito;
}

LavoroStampa::Esito LavoroStampa::SuPdf(const ListaStampa &lista, const QString &file)
{
    OpzioniStampa &opzioni = Opzioni();
    UsciteFile::ControllaDestinazione(file);
    FilePdfInScrittura uscita(file);
    errno = 0;
    if (!uscita.open(QIODevice::WriteOnly))
        UsciteFile::ErroreFile(file, uscita.Causa());
    bool completa = false;
    {
        QPdfWriter pdf(&uscita);
        pdf.setResolution(kRisoluzioneStampa);
        pdf.setTitle(lista.titolo);
        pdf.setCreator(QCoreApplication::applicationName());
        pdf.setPageLayout(Pagina(opzioni, lista, QPageSize(QPageSize::A4)));
        const ImpaginatoreLista impaginatore = Impagina(lista, AreaDisegno(pdf.pageLayout(), pdf.resolution()), pdf);
        const Intervallo pagine = Pagine(impaginatore.Pagine());
        if (pagine.prima > pagine.ultima) {
            // Another page in its place would go out, or be e-mailed, as
            // the one asked for: no file, and the operator is told.
            uscita.cancelWriting();
            osAvvisi.append(NessunaPagina(pagine.prima, impaginatore.Pagine())
                            + QStringLiteral(" Il file %1 non è stato scritto.").arg(QDir::toNativeSeparators(file)));
            return Esito::Nessuna;
        }
        completa = Disegna(pdf, impaginatore, pagine, [this](int p) { return Avanza(p); });
    }
    if (!completa) {
        uscita.cancelWriting();
        return Esito::Interrotta;
    }
    errno = 0;
    if (!uscita.Completa())
        UsciteFile::ErroreFile(file, uscita.Causa());
    return Esito::Completa;
}

LavoroStampa::Esito LavoroStampa::SuVideo(const ListaStampa &lista)
{
    OpzioniStampa &opzioni = Opzioni();
    if (!ofrmVStampa)
        throw ErroreVb::OggettoNonImpostato();
    FinestraAnteprima &anteprima = *ofrmVStampa.get();
    anteprima.setOgStampa(this);
    // A list printed again keeps its job: the last page of an earlier
    // preview has no file in this one.
    oiUltPag = 0;
    obMemPag = opzioni.obMemVid == 1;

    const QScreen *schermo = QGuiApplication::primaryScreen();
    const double dpi = (schermo ? schermo->logicalDotsPerInch() : 96.0) * (opzioni.odFatt > 0 ? opzioni.odFatt : 1.0);
    const QPageLayout layout = Pagina(opzioni, lista, QPageSize(QPageSize::A4));
    const QRectF pagina = layout.fullRectPoints();
    const QSize dimensione(qRound(pagina.width() * dpi / 72), qRound(pagina.height() * dpi / 72));
    QImage &tela = anteprima.Tela(dimensione, dpi);
    QImage riferimento(1, 1, QImage::Format_RGB32);
    ImpostaRisoluzione(riferimento, kRisoluzioneStampa);
    // The PDF's area to the pixel: one taken in whole points could hold a
    // line more than the printed page, and break the pages elsewhere.
    const ImpaginatoreLista impaginatore =
        Impagina(lista, QRectF(layout.paintRectPixels(kRisoluzioneStampa)), riferimento);
    Intervallo pagine = Pagine(impaginatore.Pagine());
    if (pagine.prima > pagine.ultima)
        pagine.prima = pagine.ultima;

    oiPagDaFare = pagine.prima;
    anteprima.ImpostaMessaggio({});
    anteprima.Mostra();
    for (int i = 1; i <= 4; ++i)
        anteprima.AbilitaImmagine(i, i == 3 || obMemPag);
    for (;;) {
        const int n = std::clamp(oiPagDaFare, pagine.prima, pagine.ultima);
        tela.fill(Qt::white);
        // Drawn at the layout's resolution, scaled to the canvas.
        ImpostaRisoluzione(tela, kRisoluzioneStampa);
        {
            QPainter pittore(&tela);
            pittore.scale(dpi / kRisoluzioneStampa, dpi / kRisoluzioneStampa);
            impaginatore.Disegna(pittore, n);
        }
        ImpostaRisoluzione(tela, dpi);
        oiPagCorr = n;
        oiUltPag = std::max(oiUltPag, n);
        if (n >= pagine.ultima)
            anteprima.ImpostaMessaggio(kStampaTerminata);
        anteprima.TelaDisegnata();
        anteprima.SistImgFrecce();
        if (n >= pagine.ultima)
            return Esito::Completa;
        anteprima.Continua();
        if (obAnnulla || oiStop != 0)
            return Esito::Interrotta;
    }
}

LavoroStampa::Esito LavoroStampa::SuFile(const ListaStampa &lista)
{
    OpzioniStampa &opzioni = Opzioni();
    if (opzioni.osFileName.trimmed().isEmpty())
        throw ErroreVb(75, QStringLiteral("In caso di stampa su file è obbligatorio specificare il nome file."));
    const auto avanza = [this](int blocco) { return Avanza(blocco); };
    bool completa = false;
    switch (opzioni.oiFileForm) {
    case OpzioniStampa::FormatoExcel:
        completa = UsciteFile::ScriviXlsx(opzioni.osFileName, lista.fonte, lista.colonne, opzioni.obNumNoForm, avanza,
                                          &osAvvisi);
        break;
    case OpzioniStampa::FormatoTesto:
        completa = UsciteFile::ScriviDelimitato(
            opzioni.osFileName, lista.fonte, lista.colonne,
            opzioni.osSepCampi.isEmpty() ? QStringLiteral(";") : opzioni.osSepCampi, opzioni.osDelimStr,
            opzioni.obNumNoForm, avanza);
        break;
    default:
        completa = UsciteFile::ScriviDelimitato(opzioni.osFileName, lista.fonte, lista.colonne, QStringLiteral(";"),
                                                QStringLiteral("\""), true, avanza);
        break;
    }
    return completa ? Esito::Completa : Esito::Interrotta;
}

LavoroStampa::Esito LavoroStampa::SuFissa(const ListaStampa &lista)
{
    OpzioniStampa &opzioni = Opzioni();
    if (opzioni.osFisFileName.trimmed().isEmpty())
        throw ErroreVb(75, QStringLiteral("In caso di stampa su file è obbligatorio specificare il nome file."));
    UsciteFile::ModuloFisso modulo;
    modulo.titolo = lista.titolo;
    modulo.margineAlto = std::max<int>(0, opzioni.oiFisMrAlt);
    modulo.margineBasso = std::max<int>(0, opzioni.oiFisMrBas);
    modulo.colonne = std::max<int>(0, opzioni.oiFisColonne);
    modulo.righe = std::max<int>(0, opzioni.oiFisRighe);
    modulo.numeriPagina = opzioni.OpzioneAttiva(QStringLiteral("MostraNumPag"), true);
    if (opzioni.obFisUtilComp) {
        modulo.inizioCompresso = UsciteFile::SequenzaControllo(opzioni.osFisCodIniComp);
        modulo.fineCompresso = UsciteFile::SequenzaControllo(opzioni.osFisCodFinComp);
    }
    const auto avanza = [this](int pagina) { return Avanza(pagina); };
    if (!opzioni.obFisStampante)
        return UsciteFile::ScriviFisso(opzioni.osFisFileName, modulo, lista.fonte, lista.colonne, avanza)
                   ? Esito::Completa
                   : Esito::Interrotta;

    const QString coda = CodaCups::CodaDi(opzioni.osFisFileName);
    if (coda.isEmpty())
        throw ErroreStampante(QStringLiteral("La stampante %1 non è disponibile").arg(opzioni.osFisFileName));
    const std::unique_ptr<QTemporaryDir> cartella = CartellaDiStampa();
    const QString file = cartella->filePath(QStringLiteral("lavoro.txt"));
    if (!UsciteFile::ScriviFisso(file, modulo, lista.fonte, lista.colonne, avanza))
        return Esito::Interrotta;
    Invia(coda, file, lista.titolo, QStringLiteral("application/vnd.cups-raw"));
    return Esito::Completa;
}
