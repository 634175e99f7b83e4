#include "CostruttoreFinestra.h"

#include "EtichettaRidotta.h"
#include "IncollaIntero.h"
#include "PosaFinestre.h"
#include "UnitaDisegno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

// A grid whose window, laid out at its size, gives it room for its rows.
class GrigliaRighe : public QTableView
{
public:
    GrigliaRighe(int righe, QWidget *genitore) : QTableView(genitore), m_righe(righe) {}

    QSize sizeHint() const override
    {
        return {QTableView::sizeHint().width(), CostruttoreFinestra::AltezzaRighe(this, m_righe)};
    }

private:
    int m_righe;
};

// Captions and fields sit on the middle of their row; a field of a design
// width stays at the left of its cell; other controls fill theirs.
Qt::Alignment Allineamento(const CellaDisegno &cella)
{
    if (cella.tipo == CellaDisegno::Tipo::Controllo)
        return {};
    return cella.twips > 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignVCenter;
}

} // namespace

CostruttoreFinestra::CostruttoreFinestra(Elemento allElemento) : m_allElemento(std::move(allElemento)) {}

void CostruttoreFinestra::Nota(const QString &array, int indice, QWidget *controllo) const
{
    controllo->setObjectName(QStringLiteral("%1_%2").arg(array).arg(indice));
    if (m_allElemento)
        m_allElemento(array, indice, controllo);
}

QLineEdit *CostruttoreFinestra::Casella(int indice, QWidget *genitore, int twips, const QString &array)
{
    QLineEdit *casella = Casella(QString(), genitore, twips);
    Nota(array, indice, casella);
    return casella;
}

QLineEdit *CostruttoreFinestra::Casella(const QString &nome, QWidget *genitore, int twips)
{
    auto *casella = new QLineEdit(genitore);
    casella->setObjectName(nome);
    IncollaIntero::Proteggi(casella);
    if (twips > 0)
        Larghezza(casella, twips);
    return casella;
}

QLabel *CostruttoreFinestra::Didascalia(const QString &testo, QWidget *genitore, const QString &nome)
{
    auto *l = new QLabel(genitore);
    // Plain: many of these show a name or a message from the firm's data,
    // and a text that looks like markup must be shown as written.
    l->setTextFormat(Qt::PlainText);
    l->setText(testo);
    l->setObjectName(nome);
    return l;
}

QLabel *CostruttoreFinestra::Etichetta(const QString &array, int indice, QWidget *genitore, const QString &testo,
                                       bool ridotta)
{
    QLabel *l = ridotta ? new EtichettaRidotta(genitore) : new QLabel(genitore);
    l->setTextFormat(Qt::PlainText);
    l->setText(testo);
    Nota(array, indice, l);
    return l;
}

QPushButton *CostruttoreFinestra::Pulsante(const QString &nome, const QString &testo, QWidget *genitore,
                                           const std::function<void()> &clic)
{
    auto *p = new QPushButton(testo, genitore);
    p->setObjectName(nome);
    if (clic)
        QObject::connect(p, &QPushButton::clicked, genitore, clic);
    return p;
}

QPushButton *CostruttoreFinestra::PulsanteRicerca(const QString &nome, QWidget *genitore,
                                                  const std::function<void()> &clic, bool prendeFuoco)
{
    QPushButton *p = Pulsante(nome, QStringLiteral(".."), genitore, clic);
    Larghezza(p, 300);
    if (!prendeFuoco)
        p->setFocusPolicy(Qt::NoFocus);
    return p;
}

QCheckBox *CostruttoreFinestra::Spunta(const QString &nome, const QString &testo, QWidget *genitore)
{
    auto *c = new QCheckBox(testo, genitore);
    c->setObjectName(nome);
    return c;
}

QRadioButton *CostruttoreFinestra::Opzione(const QString &nome, const QString &testo, QWidget *genitore)
{
    auto *o = new QRadioButton(testo, genitore);
    o->setObjectName(nome);
    return o;
}

QComboBox *CostruttoreFinestra::Combo(const QString &nome, QWidget *genitore, int twips)
{
    auto *c = new QComboBox(genitore);
    c->setObjectName(nome);
    if (twips > 0)
        Larghezza(c, twips);
    return c;
}

QGroupBox *CostruttoreFinestra::Cornice(const QString &nome, const QString &titolo, QWidget *genitore)
{
    auto *cornice = new QGroupBox(titolo, genitore);
    cornice->setObjectName(nome);
    return cornice;
}

QGroupBox *CostruttoreFinestra::Opzioni(const QString &nome, const QString &titolo, const QString &array,
                                        const QStringList &voci, QWidget *genitore, int perRiga)
{
    QGroupBox *cornice = Cornice(nome, titolo, genitore);
    auto *griglia = new QGridLayout(cornice);
    for (int i = 0; i < voci.size(); ++i) {
        QRadioButton *o = Opzione({}, voci.at(i), cornice);
        griglia->addWidget(o, i / perRiga, i % perRiga);
        Nota(array, i, o);
    }
    return cornice;
}

QTableView *CostruttoreFinestra::Griglia(const QString &nome, QWidget *genitore, int righe, int almeno)
{
    auto *griglia = new GrigliaRighe(righe, genitore);
    griglia->setObjectName(nome);
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab goes on to the next control, the arrows from row to row: a grid
    // that took Tab from cell to cell wrapped round its cells and kept the
    // focus for good from an operator without a mouse.
    griglia->setTabKeyNavigation(false);
    RigheVisibili(griglia, almeno > 0 ? std::min(almeno, righe) : righe);
    return griglia;
}

QStatusBar *CostruttoreFinestra::BarraMessaggi(QWidget *genitore, const QStringList &pannelli)
{
    auto *barra = new QStatusBar(genitore);
    barra->setObjectName(QStringLiteral("staMessaggi"));
    barra->setSizeGripEnabled(false);
    for (const QString &nome : pannelli) {
        auto *pannello = new QLabel(barra);
        pannello->setTextFormat(Qt::PlainText);
        pannello->setObjectName(nome);
        barra->addWidget(pannello, 1);
    }
    return barra;
}

QWidget *CostruttoreFinestra::Crea(const CellaDisegno &cella, QWidget *genitore)
{
    switch (cella.tipo) {
    case CellaDisegno::Tipo::Didascalia: return Didascalia(cella.testo, genitore, cella.nome);
    case CellaDisegno::Tipo::Campo: return Casella(cella.indice, genitore, cella.twips);
    case CellaDisegno::Tipo::Nome: return Etichetta(cella.nome, cella.indice, genitore, cella.testo, cella.ridotta);
    case CellaDisegno::Tipo::Controllo: return cella.controllo;
    case CellaDisegno::Tipo::Riquadro:
    case CellaDisegno::Tipo::Vuota: break;
    }
    return nullptr;
}

QGridLayout *CostruttoreFinestra::Modulo(QWidget *genitore, const QList<RigaModulo> &righe, int prima)
{
    auto *griglia = qobject_cast<QGridLayout *>(genitore->layout());
    if (!griglia) {
        griglia = new QGridLayout(genitore);
        // A container that draws nothing round its controls needs no margin.
        const auto *cornice = qobject_cast<const QFrame *>(genitore);
        if (genitore->metaObject() == &QWidget::staticMetaObject || (cornice && cornice->frameShape() == QFrame::NoFrame))
            griglia->setContentsMargins(0, 0, 0, 0);
    }
    for (int r = 0; r < righe.size(); ++r) {
        int colonna = 0;
        for (const CellaDisegno &cella : righe.at(r)) {
            if (cella.tipo == CellaDisegno::Tipo::Riquadro)
                griglia->addLayout(cella.riquadro, prima + r, colonna, 1, cella.colonne);
            else if (QWidget *w = Crea(cella, genitore))
                griglia->addWidget(w, prima + r, colonna, 1, cella.colonne, Allineamento(cella));
            colonna += cella.colonne;
        }
    }
    return griglia;
}

QHBoxLayout *CostruttoreFinestra::Fila(QWidget *genitore, const RigaModulo &celle)
{
    auto *fila = new QHBoxLayout;
    for (const CellaDisegno &cella : celle) {
        if (cella.tipo == CellaDisegno::Tipo::Riquadro)
            fila->addLayout(cella.riquadro);
        else if (QWidget *w = Crea(cella, genitore))
            fila->addWidget(w, 0, Allineamento(cella) & Qt::AlignVertical_Mask);
    }
    fila->addStretch(1);
    return fila;
}

RigaModulo CostruttoreFinestra::RigaInFila(QWidget *genitore, const CellaDisegno &didascalia, const RigaModulo &celle)
{
    return {didascalia, Disegno::Di(Fila(genitore, celle))};
}

QHBoxLayout *CostruttoreFinestra::Pulsantiera(const QList<QPushButton *> &pulsanti)
{
    auto *fila = new QHBoxLayout;
    fila->addStretch();
    for (QPushButton *p : pulsanti)
        fila->addWidget(p);
    return fila;
}

void CostruttoreFinestra::OrdineTab(const QList<QWidget *> &ordine)
{
    for (qsizetype i = 0; i + 1 < ordine.size(); ++i) {
        QWidget *primo = ordine.at(i);
        QWidget *secondo = ordine.at(i + 1);
        // Qt leaves the chain as it is when the window lies between the two
        // (the second its first control, the first its last): the second
        // goes off the window's side first.
        const QWidget *finestra = primo->window();
        if (primo->nextInFocusChain() == finestra && secondo->previousInFocusChain() == finestra) {
            QWidget *dopo = secondo->nextInFocusChain();
            while (dopo != primo && dopo->focusPolicy() == Qt::NoFocus)
                dopo = dopo->nextInFocusChain();
            QWidget::setTabOrder(dopo, secondo);
        }
        QWidget::setTabOrder(primo, secondo);
    }
}

QTimer *CostruttoreFinestra::Rinvio(const QString &nome, QObject *genitore, const std::function<void()> &scaduto)
{
    auto *timer = new QTimer(genitore);
    timer->setObjectName(nome);
    timer->setSingleShot(true);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, genitore, scaduto);
    return timer;
}

namespace {

// The narrowest a control shows its content: a button its caption within
// its margins (the style's own hint keeps every button at least 80 wide).
int LarghezzaMinima(const QWidget *controllo)
{
    const auto *pulsante = qobject_cast<const QPushButton *>(controllo);
    if (!pulsante)
        return controllo->minimumSizeHint().width();
    const QStyle *stile = pulsante->style();
    return pulsante->fontMetrics().size(Qt::TextShowMnemonic, pulsante->text()).width()
           + 2 * (stile->pixelMetric(QStyle::PM_ButtonMargin) + stile->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

// The width a field shows `testo` whole in: the frame, the field's own
// margins (2 a side) and the cursor besides the text.
int LarghezzaPerTesto(const QLineEdit *casella, const QString &testo)
{
    const QMargins margini = casella->textMargins();
    return casella->fontMetrics().horizontalAdvance(testo) + margini.left() + margini.right()
           + 2 * casella->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4 + 2;
}

} // namespace

void CostruttoreFinestra::Larghezza(QWidget *controllo, int twips)
{
    controllo->setFixedWidth(std::max(UnitaDisegno(controllo->font()).Larghezza(twips), LarghezzaMinima(controllo)));
}

void CostruttoreFinestra::AlmenoLarga(QWidget *controllo, int twips)
{
    controllo->setMinimumWidth(std::max(UnitaDisegno(controllo->font()).Larghezza(twips), LarghezzaMinima(controllo)));
}

void CostruttoreFinestra::LargaQuantoIlTesto(QLineEdit *casella)
{
    const auto adatta = [casella] {
        const int serve = LarghezzaPerTesto(casella, casella->text());
        const QScreen *schermo = casella->screen();
        int massimo = schermo ? schermo->availableGeometry().width() * 3 / 4 : serve;
        // In a window on screen, nor wider than the window has room for
        // inside the screen beside the rest of its controls: a longer text
        // scrolls in the field.
        const QWidget *finestra = casella->window();
        if (finestra != casella && finestra->isVisible()) {
            const QMargins cornice = CorniceAttesa(finestra);
            const int resto = finestra->width() - casella->width();
            massimo = std::min(massimo, AreaDisponibile(finestra).width() - cornice.left() - cornice.right() - resto);
        }
        casella->setMinimumWidth(std::max(std::min(serve, massimo), casella->minimumSizeHint().width()));
    };
    QObject::connect(casella, &QLineEdit::textChanged, casella, adatta);
    adatta();
}

void CostruttoreFinestra::LargaPerIlTesto(QLineEdit *casella, const QString &testo)
{
    const int serve = LarghezzaPerTesto(casella, testo);
    if (serve <= casella->minimumWidth())
        return;
    // A field of a fixed width keeps one, the wider.
    const bool fissa = casella->minimumWidth() == casella->maximumWidth();
    casella->setMinimumWidth(serve);
    if (fissa)
        casella->setMaximumWidth(serve);
}

void CostruttoreFinestra::TestoNelSuggerimento(QLineEdit *casella)
{
    QObject::connect(casella, &QLineEdit::textChanged, casella,
                     [casella](const QString &testo) { casella->setToolTip(SuggerimentoComeScritto(testo)); });
    casella->setToolTip(SuggerimentoComeScritto(casella->text()));
}

QString CostruttoreFinestra::SuggerimentoComeScritto(const QString &testo)
{
    return Qt::mightBeRichText(testo) ? Qt::convertFromPlainText(testo, Qt::WhiteSpaceNoWrap) : testo;
}

void CostruttoreFinestra::RigheVisibili(QTableView *griglia, int righe)
{
    griglia->setMinimumHeight(AltezzaRighe(griglia, righe));
}

int CostruttoreFinestra::AltezzaRighe(const QTableView *griglia, int righe)
{
    // The titles' row is measured before the grid has its titles: a row of
    // the grid is as tall.
    const int riga = griglia->verticalHeader()->defaultSectionSize();
    const int bordo = 2 * griglia->frameWidth();
    const int titoli =
        griglia->horizontalHeader()->isHidden() ? 0 : std::max(riga, griglia->horizontalHeader()->sizeHint().height());
    return bordo + titoli + righe * riga + griglia->horizontalScrollBar()->sizeHint().height();
}
