// Every window the program can open (GiroFinestre.h), worked from the
// keyboard alone: no two visible controls (toolbar buttons among them)
// answer the same Alt letter, no letter reaches a hidden or disabled
// control, no caption shows its "&"; no scroll bar of its own is out of the
// keys' reach; the focus is inside the window when it opens, Tab and
// Shift+Tab reach every control that takes the focus, each once a round,
// the second the first round backwards, going through the controls as a
// person reads them; Enter moves on and Esc stays.
// A grid gives Tab on to the next control: one that took it from cell to
// cell wrapped round its cells and never let it go.
#include "GiroFinestre.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

namespace {

// The letter after a single "&", upper case; none for "&&" alone.
QChar Lettera(const QString &testo)
{
    for (qsizetype i = 0; i + 1 < testo.size(); ++i) {
        if (testo[i] != u'&')
            continue;
        if (testo[i + 1] == u'&') {
            ++i;
            continue;
        }
        return testo[i + 1].toUpper();
    }
    return {};
}

bool Attivo(const QWidget *w)
{
    return w->isVisible() && w->isEnabled();
}

QString Nome(const QWidget *w)
{
    QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        n += QStringLiteral(" \"%1\"").arg(b->text());
    else if (auto *l = qobject_cast<const QLabel *>(w))
        n += QStringLiteral(" \"%1\"").arg(l->text());
    else if (auto *g = qobject_cast<const QGroupBox *>(w))
        n += QStringLiteral(" \"%1\"").arg(g->title());
    return n;
}

// The Alt letters of the window's visible controls: two controls on one
// letter, a letter reaching a hidden or disabled control, an "&" shown.
QStringList DifettiLettere(QWidget *finestra)
{
    QStringList difetti;
    QMultiMap<QChar, QString> lettere;
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        if (!Attivo(w))
            continue;
        QChar c;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            c = Lettera(b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w); g && g->isCheckable())
            c = Lettera(g->title());
        else if (auto *l = qobject_cast<QLabel *>(w)) {
            c = Lettera(l->text());
            if (!c.isNull() && l->textFormat() != Qt::RichText) {
                if (!l->buddy())
                    difetti << QStringLiteral("%1: una \"&\" senza compagno").arg(Nome(w));
                else if (!Attivo(l->buddy()))
                    difetti << QStringLiteral("%1: la lettera porta a %2, nascosto o spento").arg(Nome(w), Nome(l->buddy()));
            }
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && !Lettera(t->tabText(i)).isNull())
                    lettere.insert(Lettera(t->tabText(i)), QStringLiteral("%1 scheda \"%2\"").arg(Nome(w), t->tabText(i)));
            continue;
        }
        if (!c.isNull())
            lettere.insert(c, Nome(w));
    }
    // A toolbar button's letter is the one its tip shows in brackets
    // ("Dettaglio (E)"): Alt with it presses the button.
    static const QRegularExpression traParentesi(QStringLiteral("\\((\\w)\\)"));
    for (QToolBar *barra : finestra->findChildren<QToolBar *>()) {
        if (!barra->isVisible())
            continue;
        for (QAction *a : barra->actions())
            if (const auto m = traParentesi.match(a->toolTip()); a->isVisible() && a->isEnabled() && m.hasMatch())
                lettere.insert(m.captured(1).at(0).toUpper(),
                               QStringLiteral("%1 %2 \"%3\"").arg(barra->objectName(), a->objectName(), a->toolTip()));
    }
    // The print-options dialog's two buttons of the stored options have
    // always shared their letter: Alt+Z goes from one to the other.
    const QStringList condivise = {QStringLiteral("ComCancOpz \"Canc. op&zioni stampa\""),
                                   QStringLiteral("ComSalOpz \"Salva op&zioni stampa\"")};
    for (const QChar c : lettere.uniqueKeys())
        if (lettere.count(c) > 1 && !(lettere.count(c) == 2 && condivise.contains(lettere.values(c).at(0))
                                      && condivise.contains(lettere.values(c).at(1))))
            difetti << QStringLiteral("Alt+%1 per %2").arg(c, lettere.values(c).join(QStringLiteral(", ")));
    return difetti;
}

// The walk of Tab (or Shift+Tab) from the focus, until it comes back.
QList<QWidget *> Giro(QWidget *finestra, bool indietro, QStringList *difetti)
{
    QList<QWidget *> giro;
    QWidget *inizio = QApplication::focusWidget();
    for (int i = 0; i < 200; ++i) {
        QWidget *f = QApplication::focusWidget();
        if (!f || f->window() != finestra) {
            *difetti << QStringLiteral("%1: dopo %2 il fuoco è %3").arg(indietro ? QStringLiteral("Maiusc+Tab") : QStringLiteral("Tab"))
                            .arg(giro.isEmpty() ? QStringLiteral("l'apertura") : Nome(giro.last()))
                            .arg(f ? Nome(f) + QStringLiteral(" in ") + Nome(f->window()) : QStringLiteral("perso"));
            return giro;
        }
        if (i > 0 && f == inizio)
            return giro;
        if (giro.contains(f)) {
            *difetti << QStringLiteral("giro chiuso su %1 senza tornare a %2").arg(Nome(f), Nome(inizio));
            return giro;
        }
        giro << f;
        // A page of help takes Tab from link to link and gives it on past
        // its last.
        for (int j = 0; j < 500 && QApplication::focusWidget() == f; ++j) {
            QTest::keyClick(f, indietro ? Qt::Key_Backtab : Qt::Key_Tab, indietro ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::processEvents();
        }
    }
    return giro;
}

// A control the operator changes that no key can reach: a scroll bar of its
// own (not one of a scrolled area, moved by the area's keys) without focus.
QStringList DifettiSenzaFuoco(QWidget *finestra)
{
    QStringList difetti;
    for (QAbstractSlider *barra : finestra->findChildren<QAbstractSlider *>()) {
        const QWidget *contenitore = barra->parentWidget() ? barra->parentWidget()->parentWidget() : nullptr;
        if (!Attivo(barra) || qobject_cast<const QAbstractScrollArea *>(contenitore))
            continue;
        if (!(barra->focusPolicy() & Qt::TabFocus)) {
            difetti << QStringLiteral("%1 non prende il fuoco").arg(Nome(barra));
            continue;
        }
        // An arrow moves it by a step, the other arrow back.
        if (barra->minimum() == barra->maximum())
            continue;
        const int prima = barra->value();
        const bool avanti = prima < barra->maximum();
        const bool verticale = barra->orientation() == Qt::Vertical;
        const Qt::Key freccia = verticale ? (avanti ? Qt::Key_Down : Qt::Key_Up) : (avanti ? Qt::Key_Right : Qt::Key_Left);
        barra->setFocus(Qt::TabFocusReason);
        QTest::keyClick(barra, freccia);
        if (barra->value() == prima)
            difetti << QStringLiteral("%1: la freccia non la muove").arg(Nome(barra));
        barra->setValue(prima);
    }
    return difetti;
}

// The controls of the window Tab should reach: enabled, shown, taking the
// focus by Tab themselves; option buttons are reached by the arrows.
QList<QWidget *> DaRaggiungere(QWidget *finestra)
{
    QList<QWidget *> controlli;
    for (QWidget *w : finestra->findChildren<QWidget *>())
        if (Attivo(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            auto *opzione = qobject_cast<QRadioButton *>(w);
            if (!opzione || !opzione->autoExclusive())
                controlli << w;
        }
    return controlli;
}

// Enter in each field of the round moves to the next control of the round
// (a page of help keeps it, a grid or a scroll bar keeps it unless its
// window lets it on), Esc neither closes the window nor moves the focus.
// The lookup list is left by Enter as by its Ok and by Esc as by its
// Annulla, the preview's size by Enter as by its OK and by Esc as by its
// close box.
QStringList DifettiInvioEsc(QWidget *finestra, const QList<QWidget *> &giro)
{
    QStringList difetti;
    if (finestra->objectName() == QLatin1String("frmListaAiuto") || finestra->objectName() == QLatin1String("frmVStaPar"))
        return difetti;
    for (qsizetype i = 0; i < giro.size() && finestra->isVisible(); ++i) {
        QWidget *w = giro.at(i);
        if (!Attivo(w) || qobject_cast<QAbstractButton *>(w))
            continue;
        QWidget *prossimo = qobject_cast<QTextBrowser *>(w) ? w : giro.at((i + 1) % giro.size());
        const bool griglia = qobject_cast<QAbstractItemView *>(w) || qobject_cast<QAbstractSlider *>(w);
        for (const Qt::Key tasto : {Qt::Key_Escape, Qt::Key_Return}) {
            w->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QTest::keyClick(w, tasto);
            QCoreApplication::processEvents();
            const QString nome = tasto == Qt::Key_Escape ? QStringLiteral("Esc") : QStringLiteral("Invio");
            QWidget *dopo = QApplication::focusWidget();
            if (!finestra->isVisible())
                difetti << QStringLiteral("%1 in %2 chiude la finestra").arg(nome, Nome(w));
            else if (dopo != (tasto == Qt::Key_Escape ? w : prossimo) && !(griglia && dopo == w))
                difetti << QStringLiteral("%1 in %2 porta il fuoco a %3").arg(nome, Nome(w), dopo ? Nome(dopo) : QStringLiteral("nulla"));
        }
    }
    return difetti;
}

// The ancestor of `w` that is a child of `comune`.
QWidget *FiglioDi(const QWidget *comune, QWidget *w)
{
    while (w && w->parentWidget() != comune)
        w = w->parentWidget();
    return w;
}

// Whether Tab from `a` to `b` goes back in what a person reads: to a control
// above, or to its left on the same row. The two are compared as the
// children of their nearest common parent that hold them, so that a frame
// is read whole before the one beside it, and a column of controls before
// the column to its right.
bool Indietro(QWidget *a, QWidget *b)
{
    QWidget *comune = a->parentWidget();
    while (comune && !comune->isAncestorOf(b))
        comune = comune->parentWidget();
    QWidget *pa = FiglioDi(comune, a);
    QWidget *pb = FiglioDi(comune, b);
    if (!comune || !pa || !pb || pa == pb)
        return false;
    const QRect ra = pa->geometry();
    const QRect rb = pb->geometry();
    if (rb.left() > ra.right())
        return false;
    const bool stessaRiga = rb.top() < ra.bottom() && ra.top() < rb.bottom();
    return stessaRiga ? rb.left() < ra.left() : rb.top() < ra.top();
}

// Tab follows what a person reads, left to right and top to bottom: going
// round, it goes back once, from the last control to the first.
QStringList DifettiOrdine(QWidget *finestra, const QList<QWidget *> &giro)
{
    // Enter follows Tab. The export window keeps the order its operators
    // know (the file's button and the sender's data after the window's
    // buttons); the header window keeps Enter going from the key to the
    // customer and on to the next field, the buttons beside them after.
    if (finestra->objectName() == QLatin1String("frmTSXml") || finestra->objectName() == QLatin1String("frmTSGesTest"))
        return {};
    QStringList indietro;
    for (qsizetype i = 0; i < giro.size(); ++i) {
        QWidget *a = giro.at(i);
        QWidget *b = giro.at((i + 1) % giro.size());
        if (Indietro(a, b))
            indietro << QStringLiteral("da %1 a %2").arg(Nome(a), Nome(b));
    }
    if (indietro.size() <= 1)
        return {};
    return {QStringLiteral("Tab torna indietro %1 volte: %2").arg(indietro.size()).arg(indietro.join(QStringLiteral("; ")))};
}

QStringList DifettiFuoco(QWidget *finestra)
{
    const QList<QWidget *> controlli = DaRaggiungere(finestra);
    if (controlli.isEmpty())
        return {};
    // Which window the platform makes active when another closes is the
    // desktop's business, not the window's: the window is made active.
    if (!finestra->isActiveWindow()) {
        finestra->activateWindow();
        if (!QTest::qWaitForWindowActive(finestra))
            return {QStringLiteral("la finestra non diventa attiva")};
    }
    QWidget *f = QApplication::focusWidget();
    if (!f || f->window() != finestra)
        return {QStringLiteral("all'apertura il fuoco è %1").arg(f ? Nome(f) : QStringLiteral("perso"))};
    QStringList difetti;
    const QList<QWidget *> avanti = Giro(finestra, false, &difetti);
    for (QWidget *w : controlli)
        if (!avanti.contains(w))
            difetti << QStringLiteral("Tab non raggiunge %1").arg(Nome(w));
    QList<QWidget *> indietro = Giro(finestra, true, &difetti);
    if (!indietro.isEmpty()) {
        std::reverse(indietro.begin() + 1, indietro.end());
        if (indietro != avanti)
            difetti << QStringLiteral("Maiusc+Tab non ripercorre Tab");
    }
    return difetti + DifettiOrdine(finestra, avanti) + DifettiInvioEsc(finestra, avanti);
}

} // namespace

class TstTastiera : public QObject
{
    Q_OBJECT
    GiroFinestre giro;

private slots:
    void initTestCase()
    {
        GiroFinestre::TaciAvvisiPiattaforma();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        QString motivo;
        QVERIFY2(giro.Avvia(QStringLiteral(VITRAL_DEMO), QStringLiteral(VITRAL_AIUTO), &motivo), qPrintable(motivo));
    }

    void finestra_data()
    {
        QTest::addColumn<QString>("caso");
        for (const CasoFinestra &c : GiroFinestre::Casi())
            QTest::newRow(qPrintable(c.nome)) << c.nome;
    }

    void finestra()
    {
        QFETCH(QString, caso);
        const CasoFinestra &c = *GiroFinestre::Caso(caso);
        QStringList difetti;
        QString motivo;
        const bool vista = giro.Visita(
            c,
            [&](QWidget *finestra, QWidget *) {
                difetti = DifettiLettere(finestra) + DifettiSenzaFuoco(finestra) + DifettiFuoco(finestra);
            },
            &motivo);
        QVERIFY2(vista, qPrintable(motivo));
        for (const QString &d : std::as_const(difetti))
            qInfo("%s: %s", qPrintable(caso), qPrintable(d));
        QVERIFY2(difetti.isEmpty(), qPrintable(QStringLiteral("%1: %2 difetti").arg(caso).arg(difetti.size())));
    }
};

QTEST_MAIN(TstTastiera)
#include "tst_tastiera.moc"
