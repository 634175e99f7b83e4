/*
 * Builds the preview window and runs its page cycle. The engine takes a white canvas from Tela,
 * draws on it, calls TelaDisegnata and then waits in Continua. Continua runs a nested event loop
 * until an arrow asks for a new page (ChiediPagina) or Esci ends the wait. The arrows either read
 * back a stored BMP page file into the same canvas, or move the job's counters and release the
 * engine. SistControlli measures the widgets in pixels, passes twips to CalcolaLayoutAnteprima,
 * and applies the result back in pixels. An accepted close removes the page files, resets the job
 * and lets the window delete itself.
 */
#include "FrmVStampa.h"

#include "AiutoHtml.h"
#include "BoxSistema.h"
#include "ErroreVb.h"
#include "FileSpeciale.h"
#include "Globali.h"
#include "LavoroStampa.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "OpzioniStampa.h"
#include "Risoluzione.h"
#include "Testo.h"
#include "UtilForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <cmath>

// Only a left release that lands inside the image counts, so a press that is dragged off cancels
// the click. A disabled widget gets no mouse events, which keeps greyed arrows silent.
void ImmagineNavigazione::mouseReleaseEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit cliccata();
}

// The page canvas: shows the image the engine drew or a page file gave.
class TelaAnteprima : public QWidget
{
    Q_OBJECT
public:
    // The canvas keeps a reference to the window's m_tela, so it always paints the image the
    // window holds now. A new canvas from Tela or a page read back by MostraPagina needs only
    // update(). The window is its grandparent, so the image outlives the canvas.
    TelaAnteprima(const QImage &immagine, QWidget *parent) : QWidget(parent), m_immagine(immagine) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The image is drawn unscaled at the origin; the white fill covers any part of the widget
        // the image does not reach.
        p.drawImage(0, 0, m_immagine);
    }

private:
    const QImage &m_immagine;
};

namespace {

// The engine's end-of-print message in LabMsg is compared with this text, case aside, to tell that
// no further page can be asked for.
const QString kStampaTerminata = QStringLiteral("Stampa Terminata");
// The canvas height used when the scroll range would pass 32767.
constexpr int kAltezzaMassimaTela = 32666; // twips

// The page as a BMP file; false with why, in words: the image writer names
// neither a missing folder nor a full disk in Italian, and the second not
// at all ("Unknown error").
bool ScriviBmp(const QString &file, const QImage &pagina, QString &motivo)
{
    QFile f(file);
    // errno is cleared before each step, so a nonzero value afterwards comes from that step.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly)) {
        motivo = CausaFile(f);
        return false;
    }
    QImageWriter scrittore(&f, "bmp");
    errno = 0;
    // The flush makes a full disk show up here, while the failure can still be reported, rather
    // than when the file closes.
    if (scrittore.write(pagina) && f.flush())
        return true;
    // A device error or errno set during the write goes to CausaFile; otherwise the writer's own
    // message is used.
    motivo = (f.error() != QFileDevice::NoError || errno) ? CausaFile(f) : scrittore.errorString();
    return false;
}

// The QPointer becomes null when the window is deleted on close, so FrmVStampaIstanza makes a new
// one next time.
QPointer<FrmVStampa> gAnteprima;

int Twip(int pixel)
{
    return pixel * kTwipPerPixel;
}

// Rounds to the nearest pixel, so Pixel(Twip(p)) gives back p while a twip length can lose up to
// half a pixel.
int Pixel(int twip)
{
    return int(std::lround(double(twip) / kTwipPerPixel));
}

QRect Pixel(const QRect &twip)
{
    return QRect(Pixel(twip.x()), Pixel(twip.y()), Pixel(twip.width()), Pixel(twip.height()));
}

// Ties go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int ArrotondaPari(double valore)
{
    return int(std::nearbyint(valore));
}

// The arrows of the navigation images: first, previous, next, last; in
// black when enabled, in grey when not.
QPixmap Freccia(int indice, bool abilitata)
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter pittore(&p);
    pittore.setRenderHint(QPainter::Antialiasing);
    const QColor colore = abilitata ? QColor(Qt::black) : QColor(160, 160, 160);
    pittore.setPen(Qt::NoPen);
    pittore.setBrush(colore);
    const bool avanti = indice >= 3;
    QPolygonF punta;
    if (avanti)
        punta << QPointF(8, 5) << QPointF(18, 12) << QPointF(8, 19);
    else
        punta << QPointF(16, 5) << QPointF(6, 12) << QPointF(16, 19);
    pittore.drawPolygon(punta);
    if (indice == 1)
        pittore.drawRect(QRectF(4, 5, 2, 14));
    if (indice == 4)
        pittore.drawRect(QRectF(18, 5, 2, 14));
    return p;
}

// The error text of the window: "Errore " description " in ..." and the
// number as the platform writes it, with a leading blank when positive.
QString TestoErrorePagine(const QString &descrizione, long numero, const QString &dove)
{
    // For example, ("Overflow", 6, "gestione pagine a video") gives "Errore Overflow in gestione
    // pagine a video ( 6)".
    return QStringLiteral("Errore ") + descrizione + QStringLiteral(" in ") + dove + QStringLiteral(" (")
           + (numero >= 0 ? QStringLiteral(" ") : QString()) + QString::number(numero) + QStringLiteral(")");
}

} // namespace

// Worked example with W 9000, H 8000, B 500, canvas 8000x12000 and bars 255 thick. The body is
// 7500, and the canvas is taller, so the vertical bar leaves a width of 8745. maxO is 0 and maxV
// is 4600, with a page step of 451 and a line step of 46.
LayoutAnteprima CalcolaLayoutAnteprima(const DatiLayoutAnteprima &d)
{
    LayoutAnteprima l;
    if (d.minimizzata)
        return l;
    l.calcolato = true;
    // The body is clamped at zero when the window is shorter than the button bar.
    const int corpo = std::max(0, d.altezza - d.barraTasti);
    l.cornice = QRect(0, d.barraTasti, d.larghezza, corpo);
    l.altezzaTela = d.tela.height();
    // In the fitting case only cornice, altezzaTela and entra are set; the bar fields stay zero.
    if (d.tela.height() <= l.cornice.height() && d.tela.width() <= l.cornice.width()) {
        l.entra = true;
        return l;
    }

    const bool piuAlta = d.tela.height() > l.cornice.height();
    const bool piuLarga = d.tela.width() > l.cornice.width();
    int larghezza = std::max(0, d.larghezza - (piuAlta ? d.larghezzaBarraV : 0));
    int altezza = std::max(0, corpo - (piuLarga ? d.altezzaBarraO : 0));
    // The extra 100 matches minimo (-100): each bar runs 100 twips past both edges of the canvas,
    // leaving a margin round the page.
    l.maxO = std::max(0, d.tela.width() - larghezza + 100);
    l.maxV = l.altezzaTela - altezza + 100;
    // Example: a canvas 45000 tall in a 7500 body gives 37600, so the height is capped at 32666
    // and maxV becomes 25266.
    if (l.maxV > 32767) {
        l.fogliTroppoLungo = true;
        l.altezzaTela = kAltezzaMassimaTela;
        l.maxV = l.altezzaTela - altezza + 100;
    }
    // The bars are decided again against the space the first pass left. A canvas 8800 wide fits
    // 9000 but not the 8745 left beside a vertical bar, so it also gets a horizontal bar.
    l.barraV = l.altezzaTela > altezza;
    l.barraO = d.tela.width() > larghezza;
    if (l.barraO) {
        const int eccesso = d.tela.width() - larghezza;
        l.passoGrandeO = ArrotondaPari(eccesso / 10.0 + 1);
        l.passoPiccoloO = ArrotondaPari(eccesso / 100.0 + 1);
    }
    if (l.barraV) {
        const int eccesso = l.altezzaTela - altezza;
        l.passoGrandeV = ArrotondaPari(eccesso / 10.0 + 1);
        l.passoPiccoloV = ArrotondaPari(eccesso / 100.0 + 1);
    }
    larghezza = std::max(0, d.larghezza - (l.barraV ? d.larghezzaBarraV : 0));
    altezza = std::max(0, corpo - (l.barraO ? d.altezzaBarraO : 0));
    l.cornice = QRect(0, d.barraTasti, larghezza, altezza);
    // The horizontal bar lies under the frame and the vertical one to its right; the corner where
    // they would meet stays empty.
    l.rettBarraO = QRect(0, d.barraTasti + altezza, larghezza, d.altezzaBarraO);
    l.rettBarraV = QRect(larghezza, d.barraTasti, d.larghezzaBarraV, altezza);
    return l;
}

FrmVStampa *FrmVStampaIstanza()
{
    if (!gAnteprima) {
        gAnteprima = new FrmVStampa;
        // The program may end with the preview still open after its print
        // (closing the list or the program does not close it): the window
        // then goes with the program, and its page files with it.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, gAnteprima,
                         [] { delete gAnteprima; });
    }
    return gAnteprima;
}

FrmVStampa::FrmVStampa()
{
    setObjectName(QStringLiteral("FrmVStampa"));
    // An accepted close deletes the window, which also clears gAnteprima.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Visualizzazione Stampa"));
    resize(760, 560);

    // Slots 1 to 4 hold the black arrows and 5 to 8 the grey ones; slot 0 is unused.
    for (int i = 1; i <= 8; ++i)
        ImlFrecce[i] = Freccia(i > 4 ? i - 4 : i, i <= 4);

    PicTasti = new QWidget(this);
    PicTasti->setObjectName(QStringLiteral("PicTasti"));
    auto *barra = new QHBoxLayout(PicTasti);
    barra->setContentsMargins(4, 2, 4, 2);
    ComEsci = new QPushButton(QStringLiteral("&Esci"), PicTasti);
    ComEsci->setObjectName(QStringLiteral("ComEsci"));
    barra->addWidget(ComEsci);
    for (int i = 1; i <= 4; ++i) {
        imaMuovi[i] = new ImmagineNavigazione(PicTasti);
        imaMuovi[i]->setObjectName(QStringLiteral("imaMuovi_%1").arg(i));
        imaMuovi[i]->setFixedSize(24, 24);
        barra->addWidget(imaMuovi[i]);
        connect(imaMuovi[i], &ImmagineNavigazione::cliccata, this, [this, i] { imaMuovi_Click(i); });
    }
    labPage = new QLabel(QStringLiteral("Pag.000"), PicTasti);
    labPage->setObjectName(QStringLiteral("labPage"));
    barra->addWidget(labPage);
    LabMsg = new QLabel(PicTasti);
    LabMsg->setObjectName(QStringLiteral("LabMsg"));
    LabMsg->setTextFormat(Qt::PlainText); // it may show a system's message
    barra->addWidget(LabMsg, 1);
    connect(ComEsci, &QPushButton::clicked, this, &FrmVStampa::ComEsci_Click);

    PicPrinc = new QWidget(this);
    PicPrinc->setObjectName(QStringLiteral("PicPrinc"));
    // PicPrinc is the frame that clips, and PicSec moves inside it: scrolling moves the canvas by
    // the negative of the bar's value.
    PicSec = new TelaAnteprima(m_tela, PicPrinc);
    PicSec->setObjectName(QStringLiteral("PicSec"));
    // The canvas has no size until Tela gives it the page's size.
    PicSec->resize(0, 0);
    hscPosOri = new QScrollBar(Qt::Horizontal, this);
    hscPosOri->setObjectName(QStringLiteral("hscPosOri"));
    vscPosVert = new QScrollBar(Qt::Vertical, this);
    vscPosVert->setObjectName(QStringLiteral("vscPosVert"));
    // Reached by Tab and moved by the arrows and page keys: a scroll bar of
    // its own takes no focus in Qt, and the page's lower part and right side
    // were out of reach of an operator without a mouse.
    for (QScrollBar *barra : {hscPosOri, vscPosVert})
        barra->setFocusPolicy(Qt::StrongFocus);
    // Bar values are in twips. The negative values, down to -100, shift the canvas right or down
    // and show the margin.
    connect(hscPosOri, &QScrollBar::valueChanged, this, [this](int v) { PicSec->move(-Pixel(v), PicSec->y()); });
    connect(vscPosVert, &QScrollBar::valueChanged, this, [this](int v) { PicSec->move(PicSec->x(), -Pixel(v)); });

    // Load.
    mbEsci = false;
    m_attivo = true;
    for (int i = 1; i <= 4; ++i)
        imaMuovi[i]->setEnabled(false);
    // The pictures follow the enabled state, so this must come after the arrows are disabled.
    SistImgFrecce();
    SistControlli();
    LabMsg->clear();
    osRisVidKey = QStringLiteral("StaVid");
    AdattaRisVid(this, false, -2);
}

FrmVStampa::~FrmVStampa()
{
    // A window destroyed without being closed leaves no page file either.
    for (const QString &file : std::as_const(m_fileScritti))
        QFile::remove(file);
    // rmdir removes only an empty folder, so a page file that could not be deleted keeps its
    // folder in place.
    if (m_cartella)
        QDir().rmdir(m_cartella->path());
}

void FrmVStampa::setOgStampa(LavoroStampa *lavoro)
{
    m_lavoro = lavoro;
    if (!lavoro)
        return;
    // The folder is made once per window and reused by later jobs; a folder that could not be made
    // is tried again at the next job.
    if (!m_cartella || !m_cartella->isValid()) {
        // Without its folder no page is stored: a page file named from an
        // empty base would land in the working folder, over any file of
        // that name.
        QString causa;
        m_cartella = CartellaTemporanea(QStringLiteral("vitral-anteprima"), causa);
        // Auto-removal is off so that the folder's destructor deletes nothing recursively; only
        // the listed page files and the empty folder are removed.
        if (m_cartella)
            m_cartella->setAutoRemove(false);
        m_causaCartella = causa.isEmpty() ? QString() : QStringLiteral("cartella temporanea ") + causa;
    }
    // Example: base "Fat", ovNomeBase 12 and the hand-over at mm:ss 04:37 give "Fat120437", and
    // page 5 becomes "Fat120437.005" in the folder.
    msNomeBase = m_cartella
                     ? m_cartella->filePath(lavoro->osNomeBase + lavoro->ovNomeBase.toString()
                                            + QTime::currentTime().toString(QStringLiteral("mmss")))
                     : QString();
    // No page is stored yet; the first page is both the current page and the next one for the
    // engine to draw.
    lavoro->oiPagMem = 0;
    lavoro->oiPagCorr = 1;
    lavoro->oiPagDaFare = 1;
    MostraLabPage();
    // PaginaDa is the first page of the chosen range, below which the first and previous arrows do
    // not go.
    miPaginaDa = lavoro->ogOpzSta ? qint16(goUtil.Valore(lavoro->ogOpzSta->ovOpzione(QStringLiteral("PaginaDa"))).intero())
                                  : 0;
}

LavoroStampa *FrmVStampa::ogStampa() const
{
    return m_lavoro;
}

void FrmVStampa::Mostra()
{
    // A preview coming on screen is as large as its page and the margins
    // round it, as far as the screen allows.
    if (!isVisible()) {
        // Room for a 100-twip margin on each side, as the scroll ranges allow.
        const int margine = 2 * Pixel(100);
        resize(PicSec->width() + margine + vscPosVert->sizeHint().width(),
               PicTasti->sizeHint().height() + PicSec->height() + margine + hscPosOri->sizeHint().height());
    }
    show();
    raise();
}

// The image is reused when the size is unchanged and always refilled with white. Example: 300 dpi
// gives 300 / 0.0254 = 11811 dots per metre.
QImage &FrmVStampa::Tela(const QSize &dimensione, double dpi)
{
    if (m_tela.size() != dimensione)
        m_tela = QImage(dimensione, QImage::Format_RGB32);
    const int punti = int(std::lround(dpi / 0.0254));
    m_tela.setDotsPerMeterX(punti);
    m_tela.setDotsPerMeterY(punti);
    m_tela.fill(Qt::white);
    PicSec->resize(dimensione);
    SistControlli();
    return m_tela;
}

void FrmVStampa::TelaDisegnata()
{
    MostraLabPage();
    PicSec->update();
}

// The engine stays inside this call until ChiediPagina sets mbPagSucc or Esci sets mbEsci.
// WaitForMoreEvents sleeps between events instead of spinning.
void FrmVStampa::Continua()
{
    mbPagSucc = false;
    while (!mbEsci) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (mbPagSucc)
            break;
    }
    // mbEsci is cleared on the way out so that the next wait is not ended at once.
    mbEsci = false;
}

void FrmVStampa::SistImgFrecce()
{
    for (int i = 1; i <= 4; ++i)
        imaMuovi[i]->setPixmap(ImlFrecce[imaMuovi[i]->isEnabled() ? i : i + 4]);
}

void FrmVStampa::AbilitaImmagine(int indice, bool abilitata)
{
    // Indices outside 1 to 4 are ignored.
    if (indice >= 1 && indice <= 4)
        imaMuovi[indice]->setEnabled(abilitata);
}

void FrmVStampa::ImpostaMessaggio(const QString &testo)
{
    LabMsg->setText(testo);
}

void FrmVStampa::Chiudi()
{
    close();
}

QString FrmVStampa::FilePagina(int pagina) const
{
    // The number is padded to three digits but never cut: 7 gives ".007", 1234 gives ".1234".
    return msNomeBase + u'.' + QString::number(pagina).rightJustified(3, u'0');
}

void FrmVStampa::MostraLabPage()
{
    labPage->setText(QStringLiteral("Pag.") + QString::number(m_lavoro ? m_lavoro->oiPagCorr : 0).rightJustified(3, u'0'));
}

void FrmVStampa::SistControlli()
{
    DatiLayoutAnteprima d;
    d.minimizzata = isMinimized();
    d.larghezza = Twip(width());
    d.altezza = Twip(height());
    PicTasti->setGeometry(0, 0, width(), PicTasti->sizeHint().height());
    d.barraTasti = Twip(PicTasti->height());
    d.tela = QSize(Twip(PicSec->width()), Twip(PicSec->height()));
    d.larghezzaBarraV = Twip(vscPosVert->sizeHint().width());
    d.altezzaBarraO = Twip(hscPosOri->sizeHint().height());
    const LayoutAnteprima l = CalcolaLayoutAnteprima(d);
    if (!l.calcolato)
        return;
    // The canvas is cut to the cap after the message, so the rest of the sheet stays out of view.
    if (l.fogliTroppoLungo) {
        BoxSistema::Mostra(QStringLiteral("La lunghezza del foglio può essere al massimo di 32.666 mmm. (vedi parametri stampante selezionata)"),
                           BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Nessuna, QStringLiteral("Stampa a video"));
        PicSec->resize(PicSec->width(), Pixel(l.altezzaTela));
    }
    PicPrinc->setGeometry(Pixel(l.cornice));
    if (l.entra) {
        // The bars go back to the corner with the page: shown again once the
        // window is smaller, they must tell where the page is.
        hscPosOri->setValue(0);
        vscPosVert->setValue(0);
        hscPosOri->hide();
        hscPosOri->setEnabled(false);
        vscPosVert->hide();
        PicSec->move(0, 0);
        return;
    }
    // Both ranges start at minimo so the margin above and left of the page can be reached.
    hscPosOri->setRange(LayoutAnteprima::minimo, l.maxO);
    vscPosVert->setRange(LayoutAnteprima::minimo, l.maxV);
    hscPosOri->setEnabled(l.barraO);
    hscPosOri->setVisible(l.barraO);
    vscPosVert->setEnabled(l.barraV);
    vscPosVert->setVisible(l.barraV);
    if (l.barraO) {
        hscPosOri->setPageStep(l.passoGrandeO);
        hscPosOri->setSingleStep(l.passoPiccoloO);
        hscPosOri->setGeometry(Pixel(l.rettBarraO));
    }
    if (l.barraV) {
        vscPosVert->setPageStep(l.passoGrandeV);
        vscPosVert->setSingleStep(l.passoPiccoloV);
        vscPosVert->setGeometry(Pixel(l.rettBarraV));
    }
}

void FrmVStampa::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    SistControlli();
}

void FrmVStampa::changeEvent(QEvent *evento)
{
    QWidget::changeEvent(evento);
    // Each time the window becomes active it lays itself out again and picks the arrow pictures
    // afresh.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) {
        SistControlli();
        SistImgFrecce();
    }
}

void FrmVStampa::keyPressEvent(QKeyEvent *evento)
{
    int tasto = evento->key();
    // F1 opens help through HHTastoF1; keys it does not handle take the normal path.
    if (tasto == Qt::Key_F1 && HHTastoF1(tasto, evento->modifiers(), this, true))
        return;
    QWidget::keyPressEvent(evento);
}

// Stores the canvas as the current page's file; the result is false when there is no folder, no
// canvas or a failed write.
bool FrmVStampa::SalvaPagina()
{
    Clessidra(true);
    const QString file = FilePagina(m_lavoro->oiPagCorr);
    // The folder's cause is kept when no file is tried; ScriviBmp overwrites it when a write
    // fails. If the canvas is null, motivo is empty, which gives the memory message.
    QString motivo = m_causaCartella;
    const bool scritto = !msNomeBase.isEmpty() && !m_tela.isNull() && ScriviBmp(file, m_tela, motivo);
    Clessidra(false);
    if (!scritto) {
        // With an empty base the name would be only "." and the number, in the working folder, so
        // nothing is removed there.
        if (!msNomeBase.isEmpty())
            QFile::remove(file);
        MemorizzazioneDisabilitata(motivo);
        return false;
    }
    // Rewriting a page lists it only once, so closing deletes each file once.
    if (!m_fileScritti.contains(file))
        m_fileScritti.append(file);
    // oiPagMem marks the highest stored page, which imaMuovi_Click compares with the current one.
    m_lavoro->oiPagMem = m_lavoro->oiPagCorr;
    return true;
}

void FrmVStampa::MemorizzazioneDisabilitata(const QString &motivo)
{
    // Out of memory keeps its own words; any other cause is named.
    const QString prima = motivo.isEmpty() ? QStringLiteral("Non c'è abbastanza memoria per memorizzare le pagine:")
                                           : QStringLiteral("Non è possibile memorizzare le pagine: ") + motivo;
    BoxSistema::Mostra(prima + QStringLiteral("\r\n") + QStringLiteral("Provare con una dimensione di caratteri minore.")
                       + QStringLiteral("\r\n") + QStringLiteral("MEMORIZZAZIONE DISABILITATA"));
    // Only the next arrow stays usable, and the counter moves to the newest page, which is the
    // only one the engine can follow.
    m_lavoro->obMemPag = false;
    for (int i : {1, 2, 4})
        imaMuovi[i]->setEnabled(false);
    SistImgFrecce();
    m_lavoro->oiPagCorr = m_lavoro->oiUltPag;
    MostraLabPage();
}

void FrmVStampa::MostraPagina(int pagina)
{
    const int mostrata = m_lavoro->oiPagCorr;
    // The counter changes first so the label shows the requested page while the file is read.
    m_lavoro->oiPagCorr = pagina;
    MostraLabPage();
    Clessidra(true);
    const QString file = FilePagina(pagina);
    QImageReader lettore(file);
    const QImage immagine = lettore.read();
    Clessidra(false);
    if (immagine.isNull()) {
        // The canvas keeps the page it showed, and the counter its number:
        // the next arrows go on from the page in sight.
        m_lavoro->oiPagCorr = mostrata;
        MostraLabPage();
        const bool manca = !QFile::exists(file);
        // The reader's own reason is English: the system's words for 53 and 481.
        BoxSistema::Mostra(TestoErrorePagine(manca ? QStringLiteral("Impossibile trovare il file")
                                                   : QStringLiteral("Immagine non valida"),
                                             manca ? 53 : 481, QStringLiteral("gestione pagine a video")));
        return;
    }
    m_tela = immagine;
    PicSec->update();
}

// oiPagDaFare tells the engine which page to draw. mbPagSucc then ends the wait in Continua, and
// the blank canvas shows until the new page arrives.
void FrmVStampa::ChiediPagina()
{
    MostraLabPage();
    m_lavoro->oiPagDaFare = m_lavoro->oiPagCorr;
    m_tela.fill(Qt::white);
    PicSec->update();
    mbPagSucc = true;
}

void FrmVStampa::imaMuovi_Click(int indice)
{
    if (!m_lavoro)
        return;
    // Every arrow shows its page from the top-left corner.
    hscPosOri->setValue(0);
    vscPosVert->setValue(0);
    LavoroStampa &lavoro = *m_lavoro;
    // The newest page is stored before it is left, if storing is on and it is not yet stored.
    // Example: pages 3 of 3 with oiPagMem 2 writes page 3 and sets oiPagMem to 3.
    if (lavoro.oiPagCorr == lavoro.oiUltPag && lavoro.oiPagCorr > lavoro.oiPagMem && lavoro.obMemPag && !SalvaPagina()) {
        // Storing is off now: only the next page can still be asked for.
        if (indice == 3 && !UgualeTesto(LabMsg->text(), kStampaTerminata) && lavoro.oiPagCorr < LavoroStampa::kPaginaMassima) {
            lavoro.oiPagCorr += 1;
            ChiediPagina();
        }
        return;
    }
    switch (indice) {
    case 1:
        // First goes to PaginaDa when it is set, else to page 1.
        if (lavoro.obMemPag && lavoro.oiPagCorr >= miPaginaDa)
            MostraPagina(miPaginaDa > 0 ? miPaginaDa : 1);
        break;
    case 2:
        // Example: with PaginaDa 4, previous does nothing on page 4.
        if (lavoro.oiPagCorr > std::max(1, miPaginaDa) && lavoro.obMemPag)
            MostraPagina(lavoro.oiPagCorr - 1);
        break;
    case 3:
        if (lavoro.oiPagCorr >= LavoroStampa::kPaginaMassima) {
            BoxSistema::Mostra(TestoErrorePagine(QStringLiteral("Overflow"), 6, QStringLiteral("gestione pagine a video")));
            break;
        }
        // A stored page ahead of the current one is read back; otherwise the engine is asked for a
        // new page, unless the print has ended.
        if (lavoro.oiPagCorr < lavoro.oiUltPag && lavoro.obMemPag) {
            MostraPagina(lavoro.oiPagCorr + 1);
        } else if (!UgualeTesto(LabMsg->text(), kStampaTerminata)) {
            lavoro.oiPagCorr += 1;
            ChiediPagina();
        }
        break;
    case 4:
        if (lavoro.obMemPag)
            MostraPagina(lavoro.oiUltPag);
        break;
    default: break;
    }
}

void FrmVStampa::ComEsci_Click()
{
    // The cancel flag is set and events are processed before mbEsci ends the wait in Continua. The
    // window closes here only while no print is active.
    if (m_lavoro)
        m_lavoro->obAnnulla = true;
    QCoreApplication::processEvents();
    mbEsci = true;
    if (m_lavoro)
        m_lavoro->oiStop = 2;
    if (giStampaAttiva == 0)
        close();
}

void FrmVStampa::closeEvent(QCloseEvent *evento)
{
    // A running print keeps the window open.
    if (giStampaAttiva == 1) {
        BoxSistema::Mostra(QStringLiteral("Non si puo' uscire") + QStringLiteral("\r\n") + QStringLiteral("Stampa ancora attiva"),
                           BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Critica, QStringLiteral("Visualizzazione Stampe"));
        evento->ignore();
        return;
    }
    m_attivo = false;
    QStringList rimasti;
    // Files that cannot be deleted stay listed, so the destructor tries them again.
    for (const QString &file : std::as_const(m_fileScritti))
        if (QFile::exists(file) && !QFile::remove(file))
            rimasti.append(file);
    m_fileScritti = rimasti;
    // The folder goes only when all its page files are gone.
    if (m_cartella && rimasti.isEmpty())
        QDir().rmdir(m_cartella->path());
    // After a failed delete the job is left as it is, yet the window still closes and is deleted.
    if (!rimasti.isEmpty()) {
        BoxSistema::Mostra(TestoErrorePagine(QStringLiteral("Impossibile eliminare ") + rimasti.join(QStringLiteral(", ")),
                                             75, QStringLiteral("chiusura stampa a video")));
    } else if (m_lavoro) {
        // The job goes back to its start, is marked cancelled, and the window it names is closed.
        // Clearing m_lavoro makes later arrow clicks do nothing.
        m_lavoro->oiPagMem = 0;
        m_lavoro->oiPagCorr = 1;
        m_lavoro->oiPagDaFare = 1;
        m_lavoro->obAnnulla = true;
        m_lavoro->oiStop = 1;
        if (m_lavoro->ogFormChiudi)
            m_lavoro->ogFormChiudi->close();
        m_lavoro->ogOggChiudi.reset();
        m_lavoro = nullptr;
    }
    evento->accept();
    // With the pointer cleared, the next FrmVStampaIstanza makes a new window.
    if (gAnteprima == this)
        gAnteprima = nullptr;
    FineProgramma(0);
}

#include "FrmVStampa.moc"
