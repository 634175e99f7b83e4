/*
 * Shows the program's modal message box with one to three buttons and returns the number of the
 * button pressed, or 0 when a box is already showing. msgCom builds a new frmMsgCom for each call
 * and measures the text and screen in twips. It then lets CalcolaLayoutMsgCom choose the box size
 * and whether the text goes in a label or a scrolling text box, places the widgets and runs the
 * dialog. While the dialog registry is active, the call is recorded instead of shown. Messages
 * queued with msgComAppenaLibero are shown after the box closes, one per event-loop turn.
 */
#include "MsgCom.h"

#include "AiutoHtml.h"
#include "PosaFinestre.h"
#include "BoxSistema.h"
#include "ErroreVb.h"
#include "Forms.h"
#include "Globali.h"
#include "RegistroDialoghi.h"
#include "Risoluzione.h"
#include "Suono.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

// Reads null once msgCom destroys its box, which is what MsgComInMostra and the one-box-at-a-time
// check test.
QPointer<frmMsgCom> s_box;
QStringList s_inAttesa; // messages that waited for the showing box to close

int twip(int pixel) { return pixel * kTwipPerPixel; }
// pixel rounds half up by adding half a pixel's twips before dividing, so converting pixels to
// twips and back gives the same count.
int pixel(int twip) { return (twip + kTwipPerPixel / 2) / kTwipPerPixel; }

// Int() of the layout rules: toward minus infinity.
int intero(int numeratore, int denominatore)
{
    // intero(-3, 2): division truncates to -1, the remainder is nonzero and the signs differ, so
    // the result is -2; intero(3, 2) stays 1.
    const int q = numeratore / denominatore;
    return (numeratore % denominatore != 0 && ((numeratore < 0) != (denominatore < 0))) ? q - 1 : q;
}

QRect inPixel(const QRect &r)
{
    return QRect(pixel(r.x()), pixel(r.y()), pixel(r.width()), pixel(r.height()));
}

void mostraInAttesa()
{
    // Nothing is shown while a box is up; the close of that box schedules this again.
    if (s_inAttesa.isEmpty() || s_box)
        return;
    const QString testo = s_inAttesa.takeFirst();
    msgComUsuale(testo);
    // The rest is rescheduled rather than looped, so each message starts from a fresh event-loop
    // turn.
    if (!s_inAttesa.isEmpty())
        QTimer::singleShot(0, mostraInAttesa);
}

} // namespace

LayoutMsgCom CalcolaLayoutMsgCom(const DatiLayoutMsgCom &d)
{
    LayoutMsgCom l;
    // The count is clamped to 1..3, so even a 0 gives one button slot.
    const int n = std::clamp(d.pulsanti, 1, 3);
    const int bw = d.larghezzaPulsante;
    // A box without a width limit may take the whole screen.
    const int percento = d.largForm > 0 ? d.largForm : 100;
    // The width limit is largForm percent of the screen width, capped at the available width; for
    // example 80% of 19200 twips gives 15360, kept if the available width is larger.
    int larghezzaBox = std::min(d.larghezzaSchermo * percento / 100, d.larghezzaUtile);
    int interno = larghezzaBox - d.bordoOrizzontale;
    // Each button claims its width plus 400 twips of spacing: three 1515-twip buttons need 3 ×
    // 1915 = 5745.
    const int totale = n * (bw + 400);
    QSize etichetta = d.misuraEtichetta(-1);
    // When the buttons need more than the one-line text plus its side margin, they set the box
    // width and the text keeps its one-line size. Otherwise the text sets the width, and it is
    // rewrapped to the inner width when it does not fit.
    if (totale > etichetta.width() + d.latiForm) {
        larghezzaBox = totale + d.bordoOrizzontale;
        interno = totale;
        l.pulsantiDefinisconoLarghezza = true;
    } else {
        const int w = etichetta.width() + d.latiForm;
        if (w > interno) {
            etichetta = QSize(interno, d.misuraEtichetta(interno).height());
        } else {
            larghezzaBox = w + d.bordoOrizzontale;
            interno = w;
        }
    }

    // The height needed is the frame, the label's top, the text, 290 above the buttons, the button
    // row and 150 below it.
    const int somma = d.bordoVerticale + d.topEtichetta + etichetta.height() + 290 + d.altezzaPulsante + 150;
    const int applicata = std::min(somma, d.altezzaUtile);
    int topPulsanti;
    int altezzaBox;
    // Too tall, or sempreTxt: the box takes the whole available height. The buttons end 290 above
    // the inner bottom, and the scrolling text fills from its top to 290 above the buttons.
    if (somma > applicata || d.sempreTxt) {
        l.scorrimento = true;
        altezzaBox = d.altezzaUtile;
        const int internoAltezza = altezzaBox - d.bordoVerticale;
        topPulsanti = internoAltezza - d.altezzaPulsante - 290;
        l.testo = QRect(0, d.topTesto, interno, topPulsanti - d.topTesto - 290);
    } else {
        topPulsanti = d.topEtichetta + etichetta.height() + 290;
        altezzaBox = d.bordoVerticale + topPulsanti + d.altezzaPulsante + 150;
        // Centred in the inner width, rounding down. Only this branch sets l.etichetta; the
        // scrolling branch sets l.testo instead.
        l.etichetta = QRect(intero(interno - etichetta.width(), 2), d.topEtichetta, etichetta.width(),
                            etichetta.height());
    }
    l.box = QSize(larghezzaBox, altezzaBox);
    l.interno = QSize(interno, altezzaBox - d.bordoVerticale);

    // Example: inner 6000 with two 1515 buttons gives spazio = (6000 - 3030) / 2 = 1485. The lefts
    // are 742 and 742 + 1515 + 1485 = 3742, leaving 743 on the right. In the 400 case, half a gap
    // (200) sits at each end.
    const int spazio = l.pulsantiDefinisconoLarghezza ? 400 : intero(interno - n * bw, n);
    int sinistra = intero(spazio, 2);
    for (int i = 0; i < n; ++i) {
        l.pulsanti.append(QRect(sinistra, topPulsanti, bw, d.altezzaPulsante));
        sinistra += bw + spazio;
    }
    return l;
}

frmMsgCom::frmMsgCom()
    : LabMessaggio(new QLabel(this)), txtMessaggio(new QTextEdit(this)), txtComRit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmMsgCom"));
    setWindowTitle(QStringLiteral("Richiesta Comando"));
    setModal(true);
    // Centred on the screen by msgCom itself.
    setProperty("posaPropria", true);

    LabMessaggio->setObjectName(QStringLiteral("LabMessaggio"));
    // A message carries descriptions, names and a database's words: never
    // taken as HTML, which would drop its lines and anything between < and >.
    LabMessaggio->setTextFormat(Qt::PlainText);
    LabMessaggio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Tops given in twips and converted to pixels; MisureBox reads these back as the tops of the
    // label and of the scrolling text.
    LabMessaggio->move(0, pixel(180));

    txtMessaggio->setObjectName(QStringLiteral("txtMessaggio"));
    txtMessaggio->setReadOnly(true);
    txtMessaggio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessaggio->move(0, pixel(120));
    txtMessaggio->hide();

    txtComRit->setObjectName(QStringLiteral("txtComRit"));
    // A button click overwrites this with the button's number, and msgCom reads its result from
    // this text after exec.
    txtComRit->setText(QStringLiteral("Text1"));
    txtComRit->hide();

    AggiungiPulsante(QStringLiteral("OK"));
    // Only the first button gets a geometry here: AggiungiPulsante copies its size and font to the
    // others, and MisureBox reads the button size from it.
    ComEsegui.first()->setGeometry(0, 0, pixel(1515), pixel(435));

    // Key presses on these children pass through eventFilter, so F1 reaches HHTastoF1 even while a
    // child has the focus; AggiungiPulsante does the same for later buttons.
    for (QWidget *w : {static_cast<QWidget *>(txtMessaggio), static_cast<QWidget *>(ComEsegui.first())})
        w->installEventFilter(this);

    // The value returned is kept in gdRisVidMsg and passed in again when the next box is built.
    gdRisVidMsg = AdattaRisVid(this, false, gdRisVidMsg);
}

void frmMsgCom::AggiungiPulsante(const QString &caption)
{
    // Its position in ComEsegui, captured by the click handler; the box's result is this index
    // plus one.
    const int indice = int(ComEsegui.size());
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("ComEsegui_%1").arg(indice));
    b->setAutoDefault(true);
    if (indice > 0) {
        const QPushButton *primo = ComEsegui.first();
        // msgCom resizes the first button before adding the others, so every button takes its
        // width.
        b->setGeometry(primo->geometry());
        b->setFont(primo->font());
        b->installEventFilter(this);
    }
    connect(b, &QPushButton::clicked, this, [this, indice] { ComEsegui_Click(indice); });
    ComEsegui.append(b);
}

void frmMsgCom::ImpostaTasti(bool predefinito, QPushButton *annulla)
{
    m_predefinito = predefinito;
    m_annulla = annulla;
}

void frmMsgCom::ComEsegui_Click(int indice)
{
    // The number is stored as text, 1 to 3, and done ends the exec in msgCom.
    txtComRit->setText(QString::number(indice + 1));
    done(QDialog::Accepted);
}

bool frmMsgCom::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        int tasto = k->key();
        if (HHTastoF1(tasto, k->modifiers(), this))
            return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmMsgCom::keyPressEvent(QKeyEvent *evento)
{
    int tasto = evento->key();
    if (HHTastoF1(tasto, evento->modifiers(), this))
        return;
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the focused box button. When the focus is elsewhere, it presses button 1
        // only if ImpostaTasti enabled a default, which msgCom does for boxes of one or two
        // buttons.
        if (auto *b = qobject_cast<QPushButton *>(focusWidget()); b && ComEsegui.contains(b))
            b->click();
        else if (m_predefinito)
            ComEsegui.first()->click();
        return;
    case Qt::Key_Escape:
        // Escape presses button 2 of a two-button box. With one or three buttons no cancel button
        // is set, and since the base handler is skipped, Escape does nothing.
        if (m_annulla)
            m_annulla->click();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

bool MsgComInMostra()
{
    return !s_box.isNull();
}

namespace {

// The box's measures the layout starts from, twips.
DatiLayoutMsgCom MisureBox(const frmMsgCom &box, const QRect &geometria, const QRect &disponibile, const QMargins &cornice)
{
    // The first button's size stands for all of them, since AggiungiPulsante gave the others its
    // geometry.
    const QPushButton *primo = box.ComEsegui.first();
    DatiLayoutMsgCom d;
    d.larghezzaSchermo = twip(geometria.width());
    d.larghezzaUtile = twip(disponibile.width());
    d.altezzaUtile = twip(disponibile.height());
    d.bordoOrizzontale = twip(cornice.left() + cornice.right());
    d.bordoVerticale = twip(cornice.top() + cornice.bottom());
    d.pulsanti = int(box.ComEsegui.size());
    d.larghezzaPulsante = twip(primo->width());
    d.altezzaPulsante = twip(primo->height());
    d.topEtichetta = twip(box.LabMessaggio->y());
    d.topTesto = twip(box.txtMessaggio->y());
    return d;
}

// The text's size, twips: in one line (larghezza < 0) or wrapped within
// that width.
QSize MisuraTesto(const QFontMetrics &fm, const QString &testo, int larghezza)
{
    // The one-line case measures in a huge rectangle with no wrapping. The wrapped case turns the
    // twip width back into pixels (at least 1) and wraps centred, as the label does.
    const QRect r = larghezza < 0
                        ? fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::TextExpandTabs, testo)
                        : fm.boundingRect(QRect(0, 0, std::max(1, larghezza / kTwipPerPixel), 1 << 20),
                                          Qt::TextWordWrap | Qt::AlignHCenter, testo);
    return QSize(twip(r.width()), twip(r.height()));
}

// The box, its text and buttons where the layout puts them; `inUnaRiga` is
// the text's width in one line, twips.
void Impagina(frmMsgCom &box, const LayoutMsgCom &l, const QString &testo, int inUnaRiga)
{
    // The fixed size is the inner size; the window frame comes on top of it.
    box.setFixedSize(pixel(l.interno.width()), pixel(l.interno.height()));
    if (l.scorrimento) {
        box.LabMessaggio->hide();
        box.txtMessaggio->setGeometry(inPixel(l.testo));
        box.txtMessaggio->setPlainText(testo);
        // Selecting all first makes the centring apply to every paragraph. The cursor then returns
        // to the start, so nothing stays selected and the view shows the top.
        box.txtMessaggio->selectAll();
        box.txtMessaggio->setAlignment(Qt::AlignHCenter);
        box.txtMessaggio->moveCursor(QTextCursor::Start);
        box.txtMessaggio->show();
    } else {
        // Wrapping is turned on only when the layout gave the label less than its one-line width.
        box.LabMessaggio->setWordWrap(l.etichetta.width() < inUnaRiga);
        box.LabMessaggio->setGeometry(inPixel(l.etichetta));
    }
    for (int i = 0; i < int(box.ComEsegui.size()); ++i)
        box.ComEsegui.at(i)->setGeometry(inPixel(l.pulsanti.at(i)));
}

// Where a window of that outer size goes, centred on the area and inside it.
QPoint AlCentro(const QSize &esterno, const QRect &area)
{
    QRect r(QPoint(), esterno);
    r.moveCenter(area.center());
    // Clamped inside the area; a window larger than the area is pinned to its left or top edge.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r.topLeft();
}

} // namespace

int msgCom(const QString &psLabel, const QString &psCom1, const std::optional<QString> &pvCom2,
           const std::optional<QString> &pvCom3, const std::optional<QString> &pvTitolo, int piLargForm,
           bool pbSuona, int piLatiForm, std::optional<double> pvFontSize, int piComDefault,
           std::optional<int> pvWidthCom, bool pbSempreTxt)
{
    const QString titolo = pvTitolo.value_or(QApplication::applicationName());
    auto &registro = RegistroDialoghi::istanza();
    // The call is recorded with its buttons instead of being shown, and the registry's result is
    // returned. Button 3 is listed only together with button 2, as the box itself would show it.
    if (registro.attivo()) {
        if (pbSuona)
            SegnaleAcustico();
        QStringList pulsanti{psCom1};
        if (pvCom2) {
            pulsanti << *pvCom2;
            if (pvCom3)
                pulsanti << *pvCom3;
        }
        return registro.registra({QStringLiteral("msgCom"), psLabel, titolo, pulsanti}, 1);
    }

    // One box at a time: a call made while a box shows returns 0 at once.
    if (s_box)
        return 0;
    // Owned here, so the box is destroyed right after its result is read, which turns s_box null
    // again.
    auto box = std::make_unique<frmMsgCom>();
    s_box = box.get();
    box->setWindowTitle(titolo);
    QPushButton *primo = box->ComEsegui.first();
    if (pvWidthCom)
        primo->resize(pixel(*pvWidthCom), primo->height());
    primo->setText(psCom1);
    if (pvCom2) {
        box->AggiungiPulsante(*pvCom2);
        if (pvCom3)
            box->AggiungiPulsante(*pvCom3);
    }
    const int n = int(box->ComEsegui.size());
    // Only for one or two buttons: the Enter default is on, and Escape maps to button 2 when it
    // exists.
    if (!pvCom3)
        box->ImpostaTasti(true, pvCom2 ? box->ComEsegui.at(1) : nullptr);
    if (pvFontSize) {
        QFont f = box->LabMessaggio->font();
        f.setPointSizeF(*pvFontSize);
        box->LabMessaggio->setFont(f);
        box->txtMessaggio->setFont(f);
    }
    // Wrapping is off, so the label agrees with the one-line measure; Impagina turns wrapping back
    // on when needed.
    box->LabMessaggio->setWordWrap(false);
    box->LabMessaggio->setText(psLabel);

    const QScreen *schermo = QGuiApplication::primaryScreen();
    const QRect geometria = schermo ? schermo->geometry() : QRect(0, 0, 800, 600);
    const QRect disponibile = schermo ? schermo->availableGeometry() : geometria;
    const QMargins cornice = CorniceFinestre(box.get());
    DatiLayoutMsgCom d = MisureBox(*box, geometria, disponibile, cornice);
    d.largForm = piLargForm;
    d.latiForm = piLatiForm;
    d.sempreTxt = pbSempreTxt;
    const QFontMetrics fm(box->LabMessaggio->font());
    // Captures by reference, which is only valid within this call, where the layout uses it.
    d.misuraEtichetta = [&fm, &psLabel](int larghezza) { return MisuraTesto(fm, psLabel, larghezza); };
    Impagina(*box, CalcolaLayoutMsgCom(d), psLabel, d.misuraEtichetta(-1).width());

    if (pbSuona)
        SegnaleAcustico();
    // An override cursor already set is covered with an arrow while the box is up, then popped
    // after exec.
    const bool cursore = QGuiApplication::overrideCursor() != nullptr;
    if (cursore)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // The first focus is on a button, button 1 when none in range is named:
    // left to the tab order it would fall on the scrolling text, where Enter
    // of a three-button box and the space bar press nothing.
    box->ComEsegui.at(piComDefault >= 1 && piComDefault <= n ? piComDefault - 1 : 0)->setFocus();
    // Centred on the available area, the frame inside it.
    box->move(AlCentro(box->size().grownBy(cornice), disponibile));

    Forms::Carica(box.get());
    box->exec();
    if (cursore)
        QGuiApplication::restoreOverrideCursor();
    const int risultato = int(goUtil.Valore(box->txtComRit->text()).intero());
    box.reset();
    // Messages queued while the box was up start on a later event-loop turn, after this call has
    // returned.
    if (!s_inAttesa.isEmpty())
        QTimer::singleShot(0, mostraInAttesa);
    return risultato;
}

void msgComAppenaLibero(const QString &testo)
{
    // While a box is up the text waits in the queue; otherwise it is shown at once.
    if (MsgComInMostra())
        s_inAttesa.append(testo);
    else
        msgComUsuale(testo);
}

QString TestoErrore(const ErroreVb &errore, const QString &prima, const QString &dopo)
{
    QString descrizione = errore.descrizione();
    // The source is appended only when known, giving "prima" + "Errore(" + number + "): " +
    // description + " - " + source + "dopo".
    if (!errore.sorgente().isEmpty())
        descrizione += QStringLiteral(" - ") + errore.sorgente();
    return prima + QStringLiteral("Errore(") + goUtil.TestoNumero(errore.numero()) + QStringLiteral("): ")
           + descrizione + dopo;
}

int MsgErrfrm(const ErroreVb &errore, const QString &psMsgAggPri, const QString &psMsgAggDop,
              const std::optional<QString> &pvTitolo)
{
    // Both overloads show a one-button box at 80% width with a 600 side margin, no sound, and the
    // focus on the button.
    return msgCom(TestoErrore(errore, psMsgAggPri, psMsgAggDop), QStringLiteral("&Ok"), {}, {}, pvTitolo, 80,
                  false, 600, {}, 1, {}, false);
}

int MsgErrfrm(const QString &pvError, const QString &pverr, const QString &psMsgAggPri, const QString &psMsgAggDop,
              const std::optional<QString> &pvTitolo)
{
    return msgCom(psMsgAggPri + QStringLiteral("Errore(") + pverr + QStringLiteral("): ") + pvError + psMsgAggDop,
                  QStringLiteral("&Ok"), {}, {}, pvTitolo, 80, false, 600, {}, 1, {}, false);
}

int MostraErrore(const ErroreVb &errore, const QString &testoPrima, const QString &testoDopo)
{
    // Goes through BoxSistema rather than msgCom, so msgCom's s_box check does not apply here.
    return BoxSistema::Mostra(TestoErrore(errore, testoPrima, testoDopo), BoxSistema::Pulsanti::Ok,
                              BoxSistema::Icona::Esclamazione, QApplication::applicationName());
}
