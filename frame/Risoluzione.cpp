#include "Risoluzione.h"

#include "Configurazione.h"
#include "Globali.h"
#include "PosaFinestre.h"
#include "Testo.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace {

const QString SezioneRisVid = QStringLiteral("Risoluzione Video");
constexpr double NonImpostato = -2;
constexpr double ComeDisegnato = -1;
constexpr double Automatico = 0;
// Below this a window's text is too small to read: such a factor counts as
// a wrong one, and the window stays as designed.
constexpr double FattoreMinimo = 0.5;
// A list box must be taller than this to show a row.
constexpr double AltezzaMinimaListaTwips = 60;

enum FlagEsclusione { TieniPosizione = 1, TieniDimensione = 2, TieniFont = 4 };

double NumeroIni(const QString &chiave, const QString &predefinito)
{
    Decimale n;
    if (goUtil.NumeroDaTesto(LeggiIniValore(SezioneRisVid, chiave, predefinito), n))
        return n.toDouble();
    // A value that is not a number counts as missing.
    goUtil.NumeroDaTesto(predefinito, n);
    return n.toDouble();
}

double TwipsPerPixelDi(const QScreen *s)
{
    return s && s->logicalDotsPerInchX() > 0 ? 1440.0 / s->logicalDotsPerInchX() : 15.0;
}

QFont FontScalato(QFont f, double k)
{
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * k);
    else if (f.pixelSize() > 0)
        f.setPixelSize(qMax(1, qRound(f.pixelSize() * k)));
    return f;
}

int Scala(int v, double k)
{
    return qRound(v * k);
}

// Minimum and maximum sizes that are set, so that the new size is allowed.
void ScalaLimiti(QWidget *w, double k, bool soloLarghezza = false)
{
    QSize min = w->minimumSize();
    QSize max = w->maximumSize();
    min.setWidth(Scala(min.width(), k));
    if (!soloLarghezza)
        min.setHeight(Scala(min.height(), k));
    if (max.width() != QWIDGETSIZE_MAX)
        max.setWidth(qMin(QWIDGETSIZE_MAX, Scala(max.width(), k)));
    if (!soloLarghezza && max.height() != QWIDGETSIZE_MAX)
        max.setHeight(qMin(QWIDGETSIZE_MAX, Scala(max.height(), k)));
    if (k > 1) {
        w->setMaximumSize(max);
        w->setMinimumSize(min);
    } else {
        w->setMinimumSize(min);
        w->setMaximumSize(max);
    }
}

bool PostoDaLayout(const QWidget *c)
{
    return c->parentWidget() && c->parentWidget()->layout();
}

void ScalaGeometria(QWidget *c, double k, bool posizione, bool dimensione)
{
    if (dimensione)
        ScalaLimiti(c, k);
    if (PostoDaLayout(c))
        return;
    const QRect g = c->geometry();
    const QPoint p = posizione ? QPoint(Scala(g.x(), k), Scala(g.y(), k)) : g.topLeft();
    const QSize s = dimensione ? QSize(Scala(g.width(), k), Scala(g.height(), k)) : g.size();
    c->setGeometry(QRect(p, s));
}

// Widgets whose inner parts belong to them, not to the window.
bool Composito(const QWidget *w)
{
    return (qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w))
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QToolBar *>(w) || qobject_cast<const QStatusBar *>(w)
           || qobject_cast<const QTabBar *>(w) || qobject_cast<const QMenuBar *>(w)
           || qobject_cast<const QCalendarWidget *>(w) || qobject_cast<const QAbstractButton *>(w);
}

// The window's controls in creation order, those inside containers included.
void Raccogli(QWidget *w, QList<QWidget *> &controlli)
{
    QList<QWidget *> figli;
    if (auto *area = qobject_cast<QScrollArea *>(w)) {
        if (area->widget())
            figli << area->widget();
    } else if (auto *schede = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < schede->count(); ++i)
            figli << schede->widget(i);
    } else if (!Composito(w)) {
        for (QObject *o : w->children()) {
            auto *c = qobject_cast<QWidget *>(o);
            if (c && !c->isWindow() && !c->objectName().startsWith(QLatin1String("qt_")))
                figli << c;
        }
    }
    for (QWidget *c : std::as_const(figli)) {
        controlli << c;
        Raccogli(c, controlli);
    }
}

int FlagDi(const QWidget *c, const QList<EsclusioneRisVid> &esclusioni)
{
    if (esclusioni.isEmpty())
        return 0;
    static const QRegularExpression elemento(QStringLiteral("^(.+)_(\\d+)$"));
    QString nome = c->objectName();
    int indice = -1;
    const auto m = elemento.match(nome);
    const bool inArray = m.hasMatch();
    if (inArray) {
        nome = m.captured(1);
        indice = m.captured(2).toInt();
    }
    for (const EsclusioneRisVid &e : esclusioni) {
        if (UgualeTesto(e.nome, nome) && (!inArray || e.indice == -1 || e.indice == indice))
            return e.flag;
    }
    return 0;
}

bool FontScalabile(const QWidget *c)
{
    return qobject_cast<const QPushButton *>(c) || qobject_cast<const QCheckBox *>(c)
           || qobject_cast<const QRadioButton *>(c) || qobject_cast<const QLineEdit *>(c)
           || qobject_cast<const QTextEdit *>(c) || qobject_cast<const QPlainTextEdit *>(c)
           || qobject_cast<const QAbstractSpinBox *>(c) || qobject_cast<const QLabel *>(c)
           || qobject_cast<const QComboBox *>(c) || qobject_cast<const QAbstractItemView *>(c)
           || qobject_cast<const QGroupBox *>(c) || qobject_cast<const QStatusBar *>(c);
}

// A picture shown at its own size, which the scaling leaves alone.
bool ImmagineFissa(const QWidget *c)
{
    const auto *l = qobject_cast<const QLabel *>(c);
    return l && !l->pixmap().isNull() && !l->hasScaledContents();
}

bool Linea(const QWidget *c)
{
    const auto *f = qobject_cast<const QFrame *>(c);
    return f && (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine);
}

// A list box tall enough to show one whole row.
void AltezzaMinimaLista(QListView *lista, double twipsPerPixel)
{
    if (lista->height() * twipsPerPixel > AltezzaMinimaListaTwips)
        return;
    const int riga = lista->model() && lista->model()->rowCount() > 0 ? lista->sizeHintForRow(0)
                                                                        : lista->fontMetrics().height();
    const int minima = int(AltezzaMinimaListaTwips / twipsPerPixel) + 1;
    const int altezza = qMin(lista->maximumHeight(), qMax(minima, riga + 2 * lista->frameWidth()));
    if (PostoDaLayout(lista))
        lista->setMinimumHeight(altezza);
    else
        lista->resize(lista->width(), altezza);
}

// Column widths set from the grid's font before it was scaled: the texts
// they were made for grow with it.
void LarghezzeColonne(QHeaderView *intestazione, double k)
{
    for (int i = 0; i < intestazione->count(); ++i)
        if (intestazione->sectionResizeMode(i) == QHeaderView::Interactive
            || intestazione->sectionResizeMode(i) == QHeaderView::Fixed)
            intestazione->resizeSection(i, Scala(intestazione->sectionSize(i), k));
}

struct Controllo
{
    QWidget *w;
    QFont font;
    QFont intestazioneOrizz;
    QFont intestazioneVert;
};

} // namespace

GeometriaSchermo GeometriaSchermo::Da(const QRect &intera, const QRect &disp, double twipsPerPixel)
{
    GeometriaSchermo g;
    g.dimensione = intera.size();
    g.twipsPerPixel = twipsPerPixel;
    BarraTask &b = g.barra;
    const int fineDisp = disp.y() + disp.height() - intera.y();
    const int destraDisp = disp.x() + disp.width() - intera.x();
    b.sinistra = 0;
    b.destra = intera.width();
    b.alto = 0;
    b.basso = intera.height();
    if (fineDisp < intera.height()) {
        b.bordo = 3;
        b.alto = fineDisp;
    } else if (disp.y() > intera.y()) {
        b.bordo = 1;
        b.basso = disp.y() - intera.y();
    } else if (disp.x() > intera.x()) {
        b.bordo = 0;
        b.destra = disp.x() - intera.x();
    } else if (destraDisp < intera.width()) {
        b.bordo = 2;
        b.sinistra = destraDisp;
    } else {
        return GeometriaSchermo{g.dimensione, BarraTask{}, twipsPerPixel};
    }
    // A strip the desktop keeps for itself stays visible over the windows.
    b.sempreInPrimoPiano = true;
    return g;
}

GeometriaSchermo GeometriaSchermo::Di(const QWidget *finestra)
{
    const QScreen *s = finestra && finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return {};
    return Da(s->geometry(), s->availableGeometry(), TwipsPerPixelDi(s));
}

double FattoreRisoluzioneDi(const QSize &schermo)
{
    const Decimale f = goUtil.Minimo({Decimale(schermo.width()) / Decimale(800), Decimale(schermo.height()) / Decimale(600)});
    const double arrotondato = goUtil.Arrotonda(f, QStringLiteral("A"), 1, -2).toDouble();
    return arrotondato == 0 ? 1.0 : arrotondato;
}

double FattoreRisoluzione(int *larghezza, int *altezza)
{
    const GeometriaSchermo g = GeometriaSchermo::Di();
    if (larghezza)
        *larghezza = g.dimensione.width();
    if (altezza)
        *altezza = g.dimensione.height();
    return FattoreRisoluzioneDi(g.dimensione);
}

bool InfoBarraTask(int &bordo, bool &sempreInPrimoPiano, int &alto, int &sinistra, int &destra, int &basso)
{
    const BarraTask b = GeometriaSchermo::Di().barra;
    sempreInPrimoPiano = b.sempreInPrimoPiano;
    bordo = b.bordo;
    if (b.bordo >= 0) {
        alto = b.alto;
        sinistra = b.sinistra;
        destra = b.destra;
        basso = b.basso;
    }
    return b.autoNascosta;
}

int AltezzaUtileSchermo()
{
    const GeometriaSchermo g = GeometriaSchermo::Di();
    return int(g.altezzaUtile() * g.twipsPerPixel);
}

double TwipsPerPixel()
{
    return TwipsPerPixelDi(QGuiApplication::primaryScreen());
}

double LeggiFattoriRisVid()
{
    return LeggiFattoriRisVid(GeometriaSchermo::Di());
}

double LeggiFattoriRisVid(const GeometriaSchermo &schermo)
{
    gdRisVidGenerale = NumeroIni(QStringLiteral("Generale"), QStringLiteral("0"));
    gdRisVidPersBase = gdRisVidGenerale != NonImpostato ? gdRisVidGenerale
                                                        : NumeroIni(QStringLiteral("PersBase"), QStringLiteral("0"));
    const auto fattore = [&](const QString &chiave) {
        double f = NumeroIni(chiave, QStringLiteral("-2"));
        if (f == NonImpostato)
            f = gdRisVidGenerale != NonImpostato ? gdRisVidGenerale : gdRisVidPersBase;
        if (f == NonImpostato || f == Automatico)
            f = FattoreRisoluzioneDi(schermo.dimensione);
        return f;
    };
    gdRisVidSta = fattore(QStringLiteral("StaVid"));
    gdRisVidHelp = fattore(QStringLiteral("Help"));
    gdRisVidMsg = fattore(QStringLiteral("MsgCom"));
    return gdRisVidHelp;
}

double RisolviFattoreRisVid(double fattore, const QWidget *finestra)
{
    if (fattore != NonImpostato)
        return fattore;
    if (gdRisVidGenerale == ComeDisegnato)
        return ComeDisegnato;
    if (gdRisVidGenerale != NonImpostato)
        return gdRisVidGenerale;
    QString chiave;
    if (finestra) {
        chiave = finestra->property("osRisVidKey").toString();
        const QVariant keySec = finestra->property("osKeySec");
        if (chiave.isEmpty() && keySec.isValid())
            chiave = keySec.toString() + u'-' + gsParProg;
    }
    if (chiave.isEmpty())
        return gdRisVidPersBase;
    const double f = NumeroIni(chiave, QStringLiteral("-2"));
    return f == NonImpostato ? gdRisVidPersBase : f;
}

double FattoreNelloSchermo(double fattore, const GeometriaSchermo &schermo, const QRect &finestra,
                           const QMargins &cornice)
{
    // The frame keeps its size whatever the factor.
    const int altezzaSchermo = schermo.altezzaUtile() - cornice.top() - cornice.bottom();
    const int larghezzaSchermo = schermo.dimensione.width() - cornice.left() - cornice.right();
    const int fineVert = finestra.y() + finestra.height();
    if (fineVert > 0 && fineVert * fattore > altezzaSchermo)
        fattore = double(altezzaSchermo) / fineVert;
    const int fineOrizz = finestra.x() + finestra.width();
    if (fineOrizz > 0 && float(fineOrizz * fattore) > float(larghezzaSchermo))
        fattore = double(larghezzaSchermo) / fineOrizz;
    return fattore;
}

double FattoreAdattato(double fattore, const GeometriaSchermo &schermo, const QRect &finestra, bool noScala,
                       const QMargins &cornice)
{
    if (fattore == ComeDisegnato)
        return 1;
    if (fattore == NonImpostato || fattore == Automatico)
        fattore = FattoreRisoluzioneDi(schermo.dimensione);
    if (fattore < FattoreMinimo)
        fattore = 1;
    if (fattore == 1 || noScala)
        return fattore;

    // A factor given in the settings is fitted too: a window beyond the
    // screen's edges has controls no one can reach.
    return FattoreNelloSchermo(fattore, schermo, finestra, cornice);
}

QRect AreaDaAdattare(const QWidget *finestra)
{
    // A window its layout sizes has not been laid out yet while it loads,
    // and is shown cut to the screen (PosaFinestre.h) down to its layout's
    // least size: that is what must fit.
    QSize dimensione = finestra->layout() ? QSize(0, 0) : finestra->size();
    dimensione = dimensione.expandedTo(finestra->minimumSizeHint()).expandedTo(finestra->minimumSize());
    return QRect(finestra->pos(), dimensione);
}

namespace {

// Pictures, icons, margins and frames of controls do not follow the factor:
// a scaled window that still does not fit shrinks by what is over, at least
// a hundredth each time so that rounding cannot hold it, while that brings
// it nearer and never to text too small to read. Returns the whole factor.
double RiduciNelloSchermo(QWidget *finestra, const GeometriaSchermo &schermo, const QMargins &cornice,
                          double applicato, const QList<EsclusioneRisVid> &esclusioni)
{
    double prima = 0;
    for (int volta = 0; volta < 10 && applicato != 1; ++volta) {
        // Layouts of a window not shown keep their old measures until asked.
        MisureDaCapo(finestra);
        double resto = FattoreNelloSchermo(1, schermo, AreaDaAdattare(finestra), cornice);
        if (resto >= 1 || resto <= prima)
            break;
        prima = resto;
        resto = std::min(resto, 0.99);
        if (applicato * resto < FattoreMinimo)
            break;
        RidimControlli(finestra, resto, esclusioni);
        applicato *= resto;
    }
    return applicato;
}

} // namespace

double AdattaRisVid(QWidget *finestra, bool noScala, double fattore, const QList<EsclusioneRisVid> &esclusioni)
{
    return AdattaRisVid(GeometriaSchermo::Di(finestra), finestra, noScala, fattore, esclusioni);
}

double AdattaRisVid(const GeometriaSchermo &schermo, QWidget *finestra, bool noScala, double fattore,
                    const QList<EsclusioneRisVid> &esclusioni)
{
    if (finestra)
        finestra->setProperty("odRisVidVal", 1.0);
    QRect area;
    if (finestra)
        area = AreaDaAdattare(finestra);
    const QMargins cornice = finestra ? CorniceAttesa(finestra) : QMargins();
    const double f = FattoreAdattato(RisolviFattoreRisVid(fattore, finestra), schermo, area, noScala, cornice);
    if (!finestra)
        return f;
    double applicato = f;
    if (!noScala) {
        RidimControlli(finestra, f, esclusioni);
        applicato = RiduciNelloSchermo(finestra, schermo, cornice, f, esclusioni);
    }
    finestra->setProperty("odRisVidVal", applicato);
    return applicato;
}

void RidimControlli(QWidget *finestra, double k, const QList<EsclusioneRisVid> &esclusioni)
{
    if (!finestra || k == 1 || k <= 0)
        return;
    // Fonts are read before the window's grows, since controls inherit it.
    QList<QWidget *> widget;
    Raccogli(finestra, widget);
    QList<Controllo> controlli;
    for (QWidget *w : std::as_const(widget)) {
        Controllo c{w, w->font(), {}, {}};
        if (auto *t = qobject_cast<QTableView *>(w)) {
            c.intestazioneOrizz = t->horizontalHeader()->font();
            c.intestazioneVert = t->verticalHeader()->font();
        }
        controlli << c;
    }

    ScalaLimiti(finestra, k);
    finestra->resize(Scala(finestra->width(), k), Scala(finestra->height(), k));
    finestra->setFont(FontScalato(finestra->font(), k));

    const double twipsPerPixel = finestra->logicalDpiY() > 0 ? 1440.0 / finestra->logicalDpiY() : 15.0;
    for (const Controllo &c : std::as_const(controlli)) {
        QWidget *w = c.w;
        if (ImmagineFissa(w)) {
            w->setFont(c.font);
            continue;
        }
        const int flag = FlagDi(w, esclusioni);
        const bool tipo = !(flag & TieniFont);
        if (Linea(w)) {
            // A line's ends go with its kind, not with position and size.
            if (tipo)
                ScalaGeometria(w, k, true, true);
        } else {
            ScalaGeometria(w, k, !(flag & TieniPosizione), !(flag & TieniDimensione));
        }
        w->setFont(tipo && FontScalabile(w) ? FontScalato(c.font, k) : c.font);
        if (!tipo)
            continue;
        if (auto *t = qobject_cast<QTableView *>(w)) {
            t->horizontalHeader()->setFont(FontScalato(c.intestazioneOrizz, k));
            t->verticalHeader()->setFont(FontScalato(c.intestazioneVert, k));
            LarghezzeColonne(t->horizontalHeader(), k);
        } else if (auto *barra = qobject_cast<QStatusBar *>(w)) {
            for (QWidget *pannello : barra->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (pannello->isWindow() || pannello->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                ScalaLimiti(pannello, k, true);
                pannello->resize(Scala(pannello->width(), k), pannello->height());
            }
        } else if (auto *lista = qobject_cast<QListView *>(w)) {
            AltezzaMinimaLista(lista, twipsPerPixel);
        }
    }
}
