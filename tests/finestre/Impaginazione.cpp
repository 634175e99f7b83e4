/*
 * Checks how a window on screen is laid out and returns each fault it finds as a line of text.
 * DifettiImpaginazione first compares the window's outer rectangle with the screen's available
 * area and with the window that opened it. It then hands the window to a Verifica, which walks the
 * widget tree depth first. At each widget it measures the text against the room the style gives it
 * and checks grids and toolbars. Unless the widget is composite, it then checks that the children
 * lie inside it and do not overlap. Verifica keeps a reference to the rules, so they must outlive
 * it.
 */
#include "Impaginazione.h"

#include "EtichettaACapo.h"
#include "EtichettaRidotta.h"
#include "PosaFinestre.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Rows of a grid whose cells are measured.
constexpr int kRigheMisurate = 60;
// Pixels of the screen a window may leave unused while a label cuts its
// text: the few it keeps from the screen's edge and what the labels' shares
// of the room lose to rounding.
constexpr int kLiberaAmmessa = 8;
// Rows a grid shows at least in a window the screen is too short for: the
// windows' grids scroll through three rows there.
constexpr int kRigheSchermoBasso = 3;

// Collects the faults of one window; m_finestra stops every name path and is the rectangle
// compared with the screen's room.
class Verifica
{
public:
    Verifica(const QWidget *finestra, const RegoleImpaginazione &regole) : m_finestra(finestra), m_regole(regole) {}

    // Filled in visiting order: a widget's text and grid faults come first, then its children's,
    // then its overlaps.
    QStringList difetti;

    // Runs every check on w, then recurses into its visible children, so one call on the window
    // covers its whole tree.
    void Controlla(const QWidget *w)
    {
        Testo(w);
        if (auto *griglia = qobject_cast<const QTableView *>(w))
            Griglia(griglia);
        if (auto *barra = qobject_cast<const QToolBar *>(w))
            Barra(barra);
        // A composite's inner parts are Qt's own, so nothing inside it is checked for containment
        // or overlap; its own text, grid and toolbar checks have already run.
        if (Composito(w))
            return;
        const QList<const QWidget *> figli = Figli(w);
        // A panel over the whole parent hides what lies under it.
        QList<const QWidget *> visti = figli;
        // children() lists widgets in stacking order, so scanning from the end finds the topmost
        // child that fills the parent with its own background. That child and those after it stay;
        // those before it are hidden. With children A, P, B where P covers the parent, only P and
        // B are checked.
        for (qsizetype i = figli.size() - 1; i >= 0; --i) {
            if (figli[i]->geometry().contains(w->rect()) && figli[i]->autoFillBackground()) {
                visti = figli.mid(i);
                break;
            }
        }
        for (const QWidget *c : std::as_const(visti)) {
            // Names in the rules exempt a child from this test only; it is still recursed into.
            if (!Dentro(c->geometry(), RettangoloInterno(w)) && !m_regole.oltreIlGenitore.contains(c->objectName()))
                Difetto(c, QStringLiteral("esce dal contenitore: %1 fuori di %2").arg(Rett(c->geometry()), Rett(w->rect())));
            Controlla(c);
        }
        // Only the siblings left in view are compared.
        Sovrapposti(w, visti);
    }

private:
    const QWidget *m_finestra;
    const RegoleImpaginazione &m_regole;

    static QString Rett(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    // An empty rectangle counts as inside, so a widget of zero width or height never leaves its
    // parent.
    static bool Dentro(const QRect &r, const QRect &area) { return area.contains(r) || r.isEmpty(); }
    // A scroll area's content moves under its viewport.
    static QRect RettangoloInterno(const QWidget *w) { return w->rect(); }

    // The path runs from the widget up to the window, the window excluded, so a fault on the
    // window itself has an empty name. An unnamed label reading "Data" inside a box named
    // "testata" gives: testata/QLabel "Data".
    QString Nome(const QWidget *w) const
    {
        QStringList percorso;
        for (const QWidget *p = w; p && p != m_finestra; p = p->parentWidget()) {
            QString n = p->objectName();
            if (n.isEmpty()) {
                n = QString::fromLatin1(p->metaObject()->className());
                const QString t = TestoDi(p);
                if (!t.isEmpty())
                    n += QStringLiteral(" \"%1\"").arg(t);
            }
            percorso.prepend(n);
        }
        return percorso.join(u'/');
    }
    void Difetto(const QWidget *w, const QString &cosa) { difetti << Nome(w) + QStringLiteral(": ") + cosa; }

    // Used only to tell unnamed widgets apart in a path.
    static QString TestoDi(const QWidget *w)
    {
        if (auto *l = qobject_cast<const QLabel *>(w))
            return l->text();
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            return b->text();
        if (auto *g = qobject_cast<const QGroupBox *>(w))
            return g->title();
        return {};
    }

    // Widgets whose inner parts belong to them.
    static bool Composito(const QWidget *w)
    {
        // QScrollArea is left out so that its content widget is walked; the other scroll areas
        // (views, text editors) keep their inner parts to themselves.
        return (qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w))
               || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
               || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w)
               || qobject_cast<const QToolBar *>(w);
    }

    // A scroll area yields only its content widget, not its viewport or scroll bars. Any other
    // widget yields its visible child widgets that are not windows and whose names do not start
    // with "qt_".
    static QList<const QWidget *> Figli(const QWidget *w)
    {
        QList<const QWidget *> figli;
        if (auto *area = qobject_cast<const QScrollArea *>(w)) {
            if (area->widget() && area->widget()->isVisible())
                figli << area->widget();
            return figli;
        }
        for (const QObject *o : w->children()) {
            auto *c = qobject_cast<const QWidget *>(o);
            if (c && !c->isWindow() && c->isVisible() && !c->objectName().startsWith(QLatin1String("qt_")))
                figli << c;
        }
        return figli;
    }

    // Two siblings over one another, unless one covers the whole parent (a
    // panel put in front of the rest).
    void Sovrapposti(const QWidget *genitore, const QList<const QWidget *> &figli)
    {
        // Each pair is compared once and the fault is filed on the earlier sibling. Any pair where
        // one of them covers the whole parent is passed over.
        const auto copre = [genitore](const QWidget *c) { return c->geometry().contains(genitore->rect()); };
        for (qsizetype i = 0; i < figli.size(); ++i) {
            for (qsizetype j = i + 1; j < figli.size(); ++j) {
                const QWidget *a = figli[i];
                const QWidget *b = figli[j];
                const QRect comune = a->geometry().intersected(b->geometry());
                if (comune.isEmpty() || copre(a) || copre(b))
                    continue;
                Difetto(a, QStringLiteral("sovrapposto a %1 (%2)").arg(Nome(b), Rett(comune)));
            }
        }
    }

    // Measures the text as one block, so embedded newlines add lines to its height. The fault
    // quotes the text as given, trailing blanks included.
    void Entra(const QWidget *w, const QString &testo, const QRect &spazio, const QFont &font, int flag = 0)
    {
        // Blanks at the end show nothing.
        const QString visibile = QString(testo).remove(QRegularExpression(QStringLiteral("\\s+$")));
        if (visibile.isEmpty())
            return;
        const QFontMetrics fm(font);
        // TextShowMnemonic makes "&Salva" measure as "Salva", since the ampersand only marks the
        // underlined letter.
        const QSize serve = fm.size(flag | Qt::TextShowMnemonic, visibile);
        if (serve.width() > spazio.width())
            Difetto(w, QStringLiteral("testo \"%1\" largo %2 px in %3 px").arg(testo).arg(serve.width()).arg(spazio.width()));
        if (serve.height() > spazio.height())
            Difetto(w, QStringLiteral("testo \"%1\" alto %2 px in %3 px").arg(testo).arg(serve.height()).arg(spazio.height()));
    }

    // Chooses at most one check by class. Widgets of other classes, tool buttons among them, get
    // no text check.
    void Testo(const QWidget *w)
    {
        if (auto *l = qobject_cast<const QLabel *>(w))
            Etichetta(l);
        else if (auto *b = qobject_cast<const QPushButton *>(w))
            Pulsante(b, QStyle::SE_PushButtonContents);
        else if (auto *c = qobject_cast<const QCheckBox *>(w))
            Pulsante(c, QStyle::SE_CheckBoxContents);
        else if (auto *o = qobject_cast<const QRadioButton *>(w))
            Pulsante(o, QStyle::SE_RadioButtonContents);
        else if (auto *g = qobject_cast<const QGroupBox *>(w))
            Cornice(g);
        else if (auto *e = qobject_cast<const QLineEdit *>(w))
            Casella(e);
        else if (auto *cb = qobject_cast<const QComboBox *>(w))
            Combo(cb);
    }

    void Etichetta(const QLabel *l)
    {
        // Empty, pixmap and rich-text labels are skipped, since font metrics of the plain string
        // would not say what they show.
        if (l->text().isEmpty() || !l->pixmap().isNull() || Qt::mightBeRichText(l->text()))
            return;
        // The room is the contents rectangle less the margin on all four sides and the indent on
        // the left.
        QRect spazio = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->indent() > 0)
            spazio.setLeft(spazio.left() + l->indent());
        // A text cut only where the screen leaves the window no more room.
        if (auto *ridotta = qobject_cast<const EtichettaRidotta *>(l); ridotta && ridotta->Ridotta()) {
            // Free width is the screen's available width less the window's width with its expected
            // frame. With 1920 available and 1900 framed, 20 > 8 is a fault. The cut text is
            // measured as well.
            const int libera = AreaDisponibile(m_finestra).width()
                               - m_finestra->geometry().marginsAdded(CorniceAttesa(m_finestra)).width();
            if (libera > kLiberaAmmessa)
                Difetto(l, QStringLiteral("testo \"%1\" ridotto con %2 px liberi sullo schermo").arg(l->text()).arg(libera));
            Entra(l, ridotta->TestoMostrato(), spazio, l->font());
            return;
        }
        // A label that breaks its words too has its own measure.
        if (auto *aCapo = qobject_cast<const EtichettaACapo *>(l)) {
            // Compares the height the label needs at its current width with the height it has.
            if (aCapo->heightForWidth(aCapo->width()) > aCapo->height())
                Difetto(l, QStringLiteral("testo \"%1\" a capo alto %2 px in %3 px")
                               .arg(l->text())
                               .arg(aCapo->heightForWidth(aCapo->width()))
                               .arg(aCapo->height()));
            return;
        }
        if (!l->wordWrap()) {
            Entra(l, l->text(), spazio, l->font());
            return;
        }
        const QFontMetrics fm(l->font());
        // The very tall box leaves the height free, so the measured rectangle shows how many
        // wrapped lines the text takes. The message gives the heights even when it is the width
        // that overflows.
        const QRect serve = fm.boundingRect(QRect(0, 0, spazio.width(), 1 << 20), Qt::TextWordWrap, l->text());
        if (serve.height() > spazio.height() || serve.width() > spazio.width())
            Difetto(l, QStringLiteral("testo \"%1\" a capo alto %2 px in %3 px")
                           .arg(l->text())
                           .arg(serve.height())
                           .arg(spazio.height()));
    }

    void Pulsante(const QAbstractButton *b, QStyle::SubElement contenuto)
    {
        QStyleOptionButton opzione;
        opzione.initFrom(b);
        opzione.text = b->text();
        opzione.icon = b->icon();
        opzione.iconSize = b->iconSize();
        // The style gives the room for the contents; when there is an icon, its width plus a 4 px
        // gap is taken off the left.
        QRect spazio = b->style()->subElementRect(contenuto, &opzione, b);
        if (!b->icon().isNull())
            spazio.setLeft(spazio.left() + b->iconSize().width() + 4);
        Entra(b, b->text(), spazio, b->font(), Qt::TextShowMnemonic);
    }

    void Cornice(const QGroupBox *g)
    {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox opzione;
        opzione.initFrom(g);
        opzione.text = g->title();
        opzione.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        // Clipping the title's rectangle to the box means a title reaching past the box's edge is
        // measured in less room.
        const QRect titolo = g->style()->subControlRect(QStyle::CC_GroupBox, &opzione, QStyle::SC_GroupBoxLabel, g);
        Entra(g, g->title(), titolo.intersected(g->rect()), g->font());
    }

    void Casella(const QLineEdit *e)
    {
        QStyleOptionFrame opzione;
        opzione.initFrom(e);
        // The frame width changes the contents rectangle the style returns, so a frameless field
        // gets more room.
        opzione.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opzione, e) : 0;
        // The text's room: the contents less the margins of the text and
        // the field's own (2 across, 1 down).
        const QRect spazio = e->style()
                                 ->subElementRect(QStyle::SE_LineEditContents, &opzione, e)
                                 .marginsRemoved(e->textMargins())
                                 .adjusted(2, 1, -2, -1);
        // A field may show its text whole in its tooltip instead.
        const bool nelSuggerimento = !e->text().isEmpty() && e->toolTip() == e->text();
        UnaRiga(e, nelSuggerimento ? QString() : e->displayText(), spazio);
        // A field of one line stretched taller looks like a box of many.
        if (e->height() > e->sizeHint().height())
            Difetto(e, QStringLiteral("alta %1 px per una riga alta %2 px").arg(e->height()).arg(e->sizeHint().height()));
    }

    void Combo(const QComboBox *c)
    {
        QStyleOptionComboBox opzione;
        opzione.initFrom(c);
        opzione.editable = c->isEditable();
        opzione.currentText = c->currentText();
        opzione.frame = c->hasFrame();
        // Only the edit field's rectangle counts; the arrow's part is left out.
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opzione, QStyle::SC_ComboBoxEditField, c);
        UnaRiga(c, c->currentText(), campo);
    }

    // A single-line control's room holds a line of its font and its text.
    void UnaRiga(const QWidget *w, const QString &testo, const QRect &spazio)
    {
        const QFontMetrics fm(w->font());
        // The room must hold at least one line of the widget's font, even when there is no text.
        if (spazio.height() < fm.height())
            Difetto(w, QStringLiteral("alta %1 px per righe di %2 px").arg(spazio.height()).arg(fm.height()));
        if (!testo.isEmpty() && fm.horizontalAdvance(testo) > spazio.width())
            Difetto(w, QStringLiteral("testo \"%1\" largo %2 px in %3 px")
                           .arg(testo)
                           .arg(fm.horizontalAdvance(testo))
                           .arg(spazio.width()));
    }

    void Griglia(const QTableView *g)
    {
        const QAbstractItemModel *modello = g->model();
        if (!modello)
            return;
        const QHeaderView *testata = g->horizontalHeader();
        // Header text gets the header margin on both sides. Cell text gets the focus frame's
        // margin plus one pixel on both sides.
        const int margineTitolo = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, testata);
        const int margineCella = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        const QFontMetrics fmTitolo(testata->font());
        const QFontMetrics fmCella(g->font());
        for (int c = 0; c < modello->columnCount(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            const int larga = g->columnWidth(c);
            const QString titolo = modello->headerData(c, Qt::Horizontal).toString();
            if (testata->isVisible() && fmTitolo.horizontalAdvance(titolo) + margineTitolo > larga)
                Difetto(g, QStringLiteral("titolo di colonna \"%1\" largo %2 px in %3 px")
                               .arg(titolo)
                               .arg(fmTitolo.horizontalAdvance(titolo) + margineTitolo)
                               .arg(larga));
            // Only the first 60 rows are measured. The first cell that overflows ends the column's
            // scan, so each column reports at most one cell fault.
            for (int r = 0; r < std::min(modello->rowCount(), kRigheMisurate); ++r) {
                const QString testo = TestoCella(g, modello->index(r, c));
                if (fmCella.horizontalAdvance(testo) + margineCella > larga) {
                    Difetto(g, QStringLiteral("colonna \"%1\": \"%2\" largo %3 px in %4 px")
                                   .arg(titolo, testo)
                                   .arg(fmCella.horizontalAdvance(testo) + margineCella)
                                   .arg(larga));
                    break;
                }
            }
        }
        // Rows with room is the viewport's height divided by the default row height, rounded down:
        // 100 px over 23 px rows gives 4. A zero row height gives 0.
        const int riga = g->verticalHeader()->defaultSectionSize();
        const int righe = riga > 0 ? g->viewport()->height() / riga : 0;
        // A window as tall as the screen scrolls its grids through fewer rows.
        const int attese = AltaQuantoLoSchermo() ? std::min(m_regole.righeGriglia, kRigheSchermoBasso) : m_regole.righeGriglia;
        if (righe < attese)
            Difetto(g, QStringLiteral("mostra %1 righe, almeno %2 attese").arg(righe).arg(attese));
        // The header's length is the sum of its section widths. Columns past the viewport are a
        // fault only when no horizontal scroll bar lets them be reached.
        if (!g->horizontalScrollBar()->isVisible() && testata->length() > g->viewport()->width())
            Difetto(g, QStringLiteral("colonne oltre il bordo: %1 px in %2 px")
                           .arg(testata->length())
                           .arg(g->viewport()->width()));
    }

    // The same free-room measure as for cut labels, taken on height: 8 px or less left means the
    // window is as tall as the screen allows.
    bool AltaQuantoLoSchermo() const
    {
        const int libera = AreaDisponibile(m_finestra).height()
                           - m_finestra->geometry().marginsAdded(CorniceAttesa(m_finestra)).height();
        return libera <= kLiberaAmmessa;
    }

    static QString TestoCella(const QTableView *g, const QModelIndex &i)
    {
        const QVariant valore = i.data(Qt::DisplayRole);
        // A styled delegate's displayText formats values such as numbers and dates by the view's
        // locale, which is what the cell shows. Any other delegate falls back to the plain string.
        if (auto *d = qobject_cast<const QStyledItemDelegate *>(g->itemDelegateForIndex(i)))
            return d->displayText(valore, g->locale());
        return valore.toString();
    }

    void Barra(const QToolBar *b)
    {
        // A visible extension button means the toolbar was too narrow and moved some of its
        // actions into its overflow menu.
        for (const QObject *o : b->children()) {
            auto *esteso = qobject_cast<const QToolButton *>(o);
            if (esteso && esteso->objectName() == QLatin1String("qt_toolbar_ext_button") && esteso->isVisible())
                Difetto(b, QStringLiteral("pulsanti fuori vista (barra larga %1 px)").arg(b->width()));
        }
        // A toolbar is composite and is not walked, so the texts of its direct children are
        // checked here, Qt's internal ones skipped.
        for (const QObject *o : b->children()) {
            auto *c = qobject_cast<const QWidget *>(o);
            if (c && c->isVisible() && !c->objectName().startsWith(QLatin1String("qt_")))
                Testo(c);
        }
    }
};

} // namespace

// Faults of the window against the screen and its opener come before those of its widgets.
QStringList DifettiImpaginazione(const QWidget *finestra, const QWidget *apertaDa, const RegoleImpaginazione &regole)
{
    Verifica v(finestra, regole);
    const QRect area = AreaDisponibile(finestra);
    const QRect esterno = finestra->geometry().marginsAdded(CorniceAttesa(finestra));
    if (!area.contains(esterno))
        v.difetti << QStringLiteral("finestra con la cornice %1,%2 %3x%4 fuori dello schermo disponibile %5x%6")
                         .arg(esterno.x())
                         .arg(esterno.y())
                         .arg(esterno.width())
                         .arg(esterno.height())
                         .arg(area.width())
                         .arg(area.height());
    if (apertaDa) {
        const QRect sotto = apertaDa->frameGeometry();
        // The window counts as placed over its opener when either frame holds the other's centre.
        // For example, a 400x300 dialog at 100,100 over an 800x600 opener at 0,0 holds the
        // opener's centre at 399,299.
        if (!esterno.contains(sotto.center()) && !sotto.contains(esterno.center()))
            v.difetti << QStringLiteral("finestra non posta sopra %1 che la apre").arg(apertaDa->objectName());
    }
    // The walk starts at the window itself, so the window gets its own text and grid checks too.
    v.Controlla(finestra);
    return v.difetti;
}
