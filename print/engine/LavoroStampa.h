#pragma once
// The print job: the options, windows and printer the print is handed, the
// requests that reach the engine from those windows, and the page state the
// preview works on. Stampa runs the whole print of a list inside the call:
//
// - printer (target 0): the pages go through a QPrinter set up for the
//   queue (paper, orientation, the queue's margins) into a PDF that is
//   submitted to the queue with the tray and paper as job options; a queue
//   that refuses it is an error. A paper the queue lacks gives way to the
//   queue's own, and the operator is told. With "PdfAutomAbil", or a PDF printer (port
//   kPortaPdf), the pages go to the PDF file "PdfNomeFile" (QPdfWriter;
//   a folder takes a file named after the print's title) instead. With
//   "EmailInvia" that PDF is then sent by e-mail (InvioEmail.h): the e-mail
//   data come from gfDatiEmail, and when some are missing the progress
//   window asks for them (ChiediEmailLogPwd) before the pages are made; a
//   sending given up there leaves the PDF unsent. The fourth item of
//   "PdfAutomImpPar" ("CreatorAutosaveStart") "S" opens the PDF with the
//   desktop's viewer (xdg-open) once written and sent;
// - video (1): each page is drawn on the preview's canvas, then the engine
//   waits in the preview's Continua for the next request; after the last
//   page the preview reads "Stampa Terminata" and the print ends, leaving
//   the preview open on the pages it stored;
// - file (2) and fixed-length form (3): UsciteFile; a fixed-length form for
//   a printer goes to its queue as a raw text job.
//
// A job a queue accepted is followed for up to kAttesaLavoroMs (or until a
// stop request): a job that fails meanwhile (aborted, or stopped by a
// filter's error, and then cancelled so that it never prints later), and
// one whose state the server no longer tells (it stopped or does not
// answer), are errors, never a print reported as done; a job left waiting
// in the queue of a paused or unreachable printer is told to the operator.
//
// The page range "PaginaDa"/"PaginaA" applies to pages, never to the files
// of target 2. The progress window shows each page and its stop request
// (oiStop 1) ends the print after the page being made; a stopped print
// submits nothing and leaves an earlier file as it was. Page numbers are
// 1 to 32767: a longer print is refused before it starts.

#include "CodaCups.h"
#include "FinestreStampa.h"
#include "FonteRighe.h"
#include "OpzioniStampa.h"
#include "Stampante.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class ImpaginatoreLista;
class QPaintDevice;

class LavoroStampa;

// The e-mail data of a print sent by e-mail, put in the job's options by
// the print service from the shared settings: false when some are missing,
// ErroreVb when they are not valid. Unset: the options hold them already.
inline std::function<bool(LavoroStampa &)> gfDatiEmail;

// What to print: the chosen columns of a list, in its font and orientation.
struct ListaStampa
{
    const FonteRighe &fonte;
    QList<int> colonne;
    QFont font;
    bool orizzontale = false;
    QString titolo;
};

class LavoroStampa : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPaginaMassima = 32767;
    static constexpr int kAttesaLavoroMs = 10000;

    using QObject::QObject;

    // Handed over before the start (the options are not owned).
    OpzioniStampa *ogOpzSta = nullptr;
    RifFinestra<FinestraAnteprima> ofrmVStampa;
    RifFinestra<FinestraAvanzamento> ofrmStampaInCorso;
    Stampante ogPrtStam;

    // 1 from the progress window's stop and the preview's closing, 2 from
    // the preview's exit button.
    int oiStop = 0;
    bool obAnnulla = false;

    // The preview's pages: shown, last produced, to produce next, highest
    // stored; whether pages are stored.
    int oiPagCorr = 1;
    int oiUltPag = 0;
    int oiPagDaFare = 1;
    int oiPagMem = 0;
    bool obMemPag = true;
    // The two parts of the base name of the preview's page files.
    QString osNomeBase = QStringLiteral("VStampa");
    QVariant ovNomeBase;
    // A window to unload and an object to release with the preview.
    QPointer<QWidget> ogFormChiudi;
    std::shared_ptr<QObject> ogOggChiudi;

    // What the last print's output could not hold and left out, to be told
    // to the operator once the print is over.
    QStringList osAvvisi;

    // Nessuna: no page to produce, the range starting past the last page
    // (told in osAvvisi); nothing was written or sent.
    enum class Esito { Completa, Interrotta, Nessuna };
    // Runs the print; throws ErroreVb (482 printer, 75 file, 5 settings, a
    // target other than 0 to 3 among them) when the output cannot be
    // produced.
    Esito Stampa(const ListaStampa &lista);

    // The pages to produce of a print of `pagine` pages: the range of the
    // options within 1..pagine (an empty range when "PaginaDa" is past the
    // end).
    struct Intervallo
    {
        int prima = 1;
        int ultima = 1;
    };
    Intervallo Pagine(int pagine) const;

    // What the state of a job followed on a queue means for the print: the
    // error to raise (a failed job, one of unknown outcome) or the notice
    // to give (a job waiting in the queue); `concluso` when the following
    // is over.
    struct Seguito
    {
        bool concluso = false;
        QString errore;
        QString avviso;
    };
    static Seguito Segui(const QString &coda, const CodaCups::StatoLavoro &stato);

private:
    Esito SuStampante(const ListaStampa &lista);
    Esito SuPdf(const ListaStampa &lista, const QString &file);
    // The PDF, then its e-mail and its opening.
    Esito SuPdfEmail(const ListaStampa &lista);
    // True when the e-mail data are there, asked for when missing.
    bool DatiEmailPronti();
    Esito SuVideo(const ListaStampa &lista);
    Esito SuFile(const ListaStampa &lista);
    Esito SuFissa(const ListaStampa &lista);
    // Submits the file as a job of the queue and follows it; error 482 when
    // the queue refuses it or it fails.
    void Invia(const QString &coda, const QString &file, const QString &titolo, const QString &formato,
               const CodaCups::Opzioni &opzioni = {});
    // The list laid out on `area` of the device; error 5 past the largest
    // page number.
    ImpaginatoreLista Impagina(const ListaStampa &lista, const QRectF &area, const QPaintDevice &dispositivo) const;
    // Before each page: the progress window shows it, pending events run;
    // false when a stop was asked.
    bool Avanza(int pagina);
    OpzioniStampa &Opzioni() const;
};
