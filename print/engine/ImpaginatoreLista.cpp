#include "ImpaginatoreLista.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace {

// The smallest font a list that is too wide is printed in, as a share of
// the font chosen.
constexpr qreal kRiduzioneMinima = 0.65;
// How often the font is made smaller for a list to fit, and by how much at
// least each time.
constexpr int kRiduzioniMassime = 4;
constexpr qreal kPassoRiduzione = 0.99;
// The room between two columns, in digits; a number aligned on the right
// gets more before a text aligned on the left, or "5" and "1" of two
// columns would read "5 1".
constexpr qreal kCifreTraColonne = 1;
constexpr qreal kCifreDopoUnNumero = 2;
// The most texts whose glyphs a print keeps; past them texts are drawn as
// they are.
constexpr qsizetype kGlifiTenuti = 16384;
// Where the glyphs of a text that is not plain are kept: nowhere, ever.
constexpr qsizetype kMaiGlifi = -2;
// How often a text must be drawn for its glyphs to be laid out and kept:
// laying them out costs about three times what shaping the text again at
// each drawing does, so a value seen once or twice (a number, an amount) is
// drawn as it is.
constexpr int kDisegniPerGlifi = 4;

Qt::Alignment Allineamento(ColonnaStampa::Tipo tipo)
{
    return (tipo == ColonnaStampa::Numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// The width that columns of widths `larghezze`, none wider than it, take
// `spazio` in all (less than their sum).
qreal Tetto(QList<qreal> larghezze, qreal spazio)
{
    std::sort(larghezze.begin(), larghezze.end());
    qreal usato = 0;
    for (qsizetype i = 0; i < larghezze.size(); ++i) {
        const qsizetype restanti = larghezze.size() - i;
        if (usato + larghezze[i] * qreal(restanti) >= spazio)
            return (spazio - usato) / qreal(restanti);
        usato += larghezze[i];
    }
    return larghezze.isEmpty() ? 0 : larghezze.back();
}

// The width of `testo` by `metrica`, measured once into `misurato`: a list
// repeats its values (years, codes, dates, flags) and measuring a text
// costs about as much as drawing it.
qreal Larghezza(TestoMisurato &misurato, const QFontMetricsF &metrica, const QString &testo)
{
    if (misurato.larghezza < 0)
        misurato.larghezza = metrica.horizontalAdvance(testo);
    return misurato.larghezza;
}

// Whether glyphs laid out once may stand for the texts the painter draws in
// `font`: on a PDF (a printer's too), which writes the glyphs it is given
// where a text's would go, in a font without lines or spacing of its own.
bool GlifiRiusabili(const QPainter &pittore, const QFont &font)
{
    return pittore.paintEngine() && pittore.paintEngine()->type() == QPaintEngine::Pdf && !font.underline()
           && !font.overline() && !font.strikeOut() && font.letterSpacing() == 0 && font.wordSpacing() == 0
           && font.capitalization() == QFont::MixedCase;
}

// A plain left-to-right text, without controls or soft hyphens.
bool TestoSemplice(const QString &testo)
{
    return std::all_of(testo.cbegin(), testo.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x20 && u < 0x590 && u != 0xad) || (u >= 0x2010 && u < 0x20d0);
    });
}

// The glyphs of `testo` in the painter's font as the painter would draw it,
// their positions from its baseline's start.
QList<QGlyphRun> Glifi(const QPainter &pittore, const QString &testo)
{
    QTextLayout impaginato(testo, pittore.font(), pittore.device());
    impaginato.beginLayout();
    const QTextLine riga = impaginato.createLine();
    impaginato.endLayout();
    QList<QGlyphRun> glifi = impaginato.glyphRuns();
    for (QGlyphRun &corsa : glifi) {
        QList<QPointF> posizioni = corsa.positions();
        for (QPointF &p : posizioni)
            p.ry() -= riga.ascent();
        corsa.setPositions(posizioni);
    }
    return glifi;
}

// Draws the cells of the rows, in the cells' font on the painter's device,
// each as drawing it into its rectangle with the column's alignment would
// place it: a text that fits drawn at its point (without laying it out
// again), a longer one cut with an ellipsis. A text's measure is the
// caller's; that of a cut text comes from `tagli`. A plain text drawn often
// enough is laid out once, and its glyphs, kept in `glifi`, are drawn
// wherever it recurs.
class PittoreCelle
{
public:
    using Tagli = std::function<TestoMisurato &(const QString &)>;

    PittoreCelle(QPainter &pittore, const QFont &font, qreal riga, Tagli tagli, QList<QList<QGlyphRun>> &glifi)
        : m_pittore(pittore), m_metrica(font, pittore.device()), m_riga(riga), m_tagli(std::move(tagli)),
          m_glifi(glifi), m_glifiRiusabili(GlifiRiusabili(pittore, font)),
          m_margine((riga - m_metrica.height()) / 2), m_ascesa(m_metrica.ascent())
    {
        m_pittore.setFont(font);
    }

    // `testo`, measured in `misurato`, in the width `l` from `x`, on the
    // line from `y`.
    void Disegna(const QString &testo, TestoMisurato &misurato, ColonnaStampa::Tipo tipo, qreal x, qreal y, qreal l)
    {
        if (testo.isEmpty())
            return;
        ++misurato.disegni;
        if (Larghezza(misurato, m_metrica, testo) > l) {
            const QString tagliato = m_metrica.elidedText(testo, Qt::ElideRight, l);
            if (!tagliato.isEmpty()) {
                // `misurato` may move from here on.
                TestoMisurato &misuratoTagliato = m_tagli(tagliato);
                Larghezza(misuratoTagliato, m_metrica, tagliato);
                ++misuratoTagliato.disegni;
                AlPunto(tagliato, misuratoTagliato, tipo, x, y, l);
            }
        } else if (testo.back().isSpace()) {
            // Trailing blanks, which an alignment leaves out of the width.
            m_pittore.drawText(QRectF(x, y, l, m_riga), Allineamento(tipo), testo);
        } else {
            AlPunto(testo, misurato, tipo, x, y, l);
        }
    }

private:
    void AlPunto(const QString &testo, TestoMisurato &misurato, ColonnaStampa::Tipo tipo, qreal x, qreal y, qreal l)
    {
        const QPointF punto(tipo == ColonnaStampa::Numero ? x + l - misurato.larghezza : x,
                            y + m_margine + m_ascesa);
        if (m_glifiRiusabili && misurato.glifi == -1
            && std::max(misurato.nellaLista, misurato.disegni) >= kDisegniPerGlifi && m_glifi.size() < kGlifiTenuti) {
            misurato.glifi = TestoSemplice(testo) ? m_glifi.size() : kMaiGlifi;
            if (misurato.glifi >= 0)
                m_glifi.append(Glifi(m_pittore, testo));
        }
        if (!m_glifiRiusabili || misurato.glifi < 0) {
            m_pittore.drawText(punto, testo);
            return;
        }
        for (const QGlyphRun &corsa : std::as_const(m_glifi[misurato.glifi]))
            m_pittore.drawGlyphRun(punto, corsa);
    }

    QPainter &m_pittore;
    const QFontMetricsF m_metrica;
    const qreal m_riga;
    const Tagli m_tagli;
    QList<QList<QGlyphRun>> &m_glifi;
    const bool m_glifiRiusabili;
    // From the top of a line to the text's top, and on to its baseline.
    const qreal m_margine;
    const qreal m_ascesa;
};

} // namespace

ImpaginatoreLista::ImpaginatoreLista(const FonteRighe &fonte, QList<int> colonne, QFont font, QString titolo,
                                     bool numeriPagina)
    : m_fonte(fonte), m_colonne(std::move(colonne)), m_font(std::move(font)), m_titolo(SuUnaRiga(std::move(titolo))),
      m_numeriPagina(numeriPagina)
{
    m_fontTitolo = m_font;
    m_fontTitolo.setBold(true);
    m_fontTitolo.setPointSizeF(m_font.pointSizeF() + 2);
    m_fontIntestazione = m_font;
    m_fontIntestazione.setBold(true);
}

qreal ImpaginatoreLista::Misura(const QPaintDevice &dispositivo)
{
    // QFontMetricsF wants a non-const device only to read its resolution.
    auto *disp = const_cast<QPaintDevice *>(&dispositivo);
    const QFontMetricsF metrica(m_font, disp);
    const QFontMetricsF metricaIntestazione(m_fontIntestazione, disp);
    const qreal cifra = metrica.horizontalAdvance(QStringLiteral("0"));
    for (qint32 k = 0; k < m_celle.NumTesti(); ++k)
        Larghezza(m_celleMisurate[k], metrica, m_celle.Testo(k));
    // Every row counts: a list's amounts and numbers grow down its pages,
    // and one cut with an ellipsis would no longer say what it is.
    QList<qreal> piuLarghi(m_colonne.size(), 0);
    for (int r = 0; r < m_celle.Righe(); ++r) {
        for (qsizetype i = 0; i < m_colonne.size(); ++i) {
            const qint32 k = m_celle.Indice(r, i);
            if (k >= 0)
                piuLarghi[i] = std::max(piuLarghi[i], m_celleMisurate[k].larghezza);
        }
    }
    m_larghezze.clear();
    m_spazi.clear();
    qreal totale = 0;
    for (qsizetype i = 0; i < m_colonne.size(); ++i) {
        const ColonnaStampa &colonna = m_descritte[i];
        qreal l = colonna.titolo.isEmpty()
                      ? 0
                      : Larghezza(m_didascalieMisurate[colonna.titolo], metricaIntestazione, colonna.titolo);
        if (m_celle.Righe() == 0)
            l = std::max(l, colonna.larghezza * cifra);
        l = std::max(l, piuLarghi[i]);
        // The last column has the page's margin after it, and no room of
        // its own: a list that fits but for it was printed smaller or cut.
        const bool ultima = i + 1 == m_colonne.size();
        const bool primaDiUnTesto = !ultima && m_descritte[i + 1].tipo != ColonnaStampa::Numero;
        const qreal spazio =
            ultima ? 0
                   : (colonna.tipo == ColonnaStampa::Numero && primaDiUnTesto ? kCifreDopoUnNumero : kCifreTraColonne)
                         * cifra;
        m_spazi.append(spazio);
        m_larghezze.append(l + spazio);
        totale += l + spazio;
    }
    return totale;
}

void ImpaginatoreLista::Stringi(qreal totale, qreal disponibile)
{
    QList<qsizetype> testi;
    QList<qreal> larghezzeTesti;
    for (qsizetype i = 0; i < m_colonne.size(); ++i) {
        if (m_descritte[i].tipo == ColonnaStampa::Testo) {
            testi.append(i);
            larghezzeTesti.append(m_larghezze[i]);
        }
    }
    const qreal perTesti =
        std::accumulate(larghezzeTesti.cbegin(), larghezzeTesti.cend(), qreal(0)) - (totale - disponibile);
    if (perTesti > 0) {
        const qreal tetto = Tetto(larghezzeTesti, perTesti);
        for (qsizetype i : testi)
            m_larghezze[i] = std::min(m_larghezze[i], tetto);
        return;
    }
    for (qreal &l : m_larghezze)
        l *= disponibile / totale;
}

void ImpaginatoreLista::Impagina(const QRectF &area, const QPaintDevice &dispositivo)
{
    m_area = area;
    m_descritte = ColonneStampa(m_fonte, m_colonne);
    // The title and the captions stay on their lines as the cells do: a line
    // end drew the rest of a title out of its line, or none of it.
    for (ColonnaStampa &colonna : m_descritte)
        colonna.titolo = SuUnaRiga(std::move(colonna.titolo));
    m_celle.Leggi(m_fonte, m_colonne);
    DimenticaLarghezze(&dispositivo);
    qreal totale = Misura(dispositivo);
    // Too wide for the page: a smaller font first, down to a limit ... Texts
    // do not narrow exactly in step with their font's size, so a font made
    // smaller in proportion may still be a hair too wide, and the columns of
    // texts would lose their last letters for it: smaller again, by a step
    // at least.
    const qreal scelto = m_font.pointSizeF();
    qreal riduzione = 1;
    for (int volta = 0; volta < kRiduzioniMassime && totale > area.width() && riduzione > kRiduzioneMinima; ++volta) {
        riduzione = std::max(kRiduzioneMinima, riduzione * std::min(area.width() / totale, kPassoRiduzione));
        m_font.setPointSizeF(scelto * riduzione);
        m_fontIntestazione.setPointSizeF(m_font.pointSizeF());
        DimenticaLarghezze(&dispositivo);
        totale = Misura(dispositivo);
    }
    // ... then narrower columns.
    if (totale > area.width())
        Stringi(totale, area.width());

    auto *disp = const_cast<QPaintDevice *>(&dispositivo);
    const QFontMetricsF metrica(m_font, disp);
    m_riga = std::ceil(metrica.height() * 1.15);
    m_testata = std::ceil(QFontMetricsF(m_fontTitolo, disp).height() * 1.5)
                + std::ceil(QFontMetricsF(m_fontIntestazione, disp).height() * 1.3);
    m_piede = m_numeriPagina ? std::ceil(metrica.height() * 1.5) : 0;
    const qreal corpo = area.height() - m_testata - m_piede;
    m_righePagina = std::max(1, int(corpo / m_riga));
    m_pagine = std::max(1, (m_celle.Righe() + m_righePagina - 1) / m_righePagina);
}

void ImpaginatoreLista::Disegna(QPainter &pittore, int pagina) const
{
    if (pittore.device() != m_dispositivoMisure || pittore.device()->logicalDpiY() != m_dpiMisure)
        DimenticaLarghezze(pittore.device());
    const qreal y = DisegnaTestata(pittore);
    DisegnaRighe(pittore, pagina, y);
    if (m_numeriPagina) {
        const QFontMetricsF metrica(m_font, pittore.device());
        pittore.drawText(QRectF(m_area.left(), m_area.bottom() - metrica.height(), m_area.width(), metrica.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Pag. %1").arg(pagina));
    }
}

void ImpaginatoreLista::DimenticaLarghezze(const QPaintDevice *dispositivo) const
{
    m_celleMisurate.resize(m_celle.NumTesti());
    for (qint32 k = 0; k < m_celle.NumTesti(); ++k)
        m_celleMisurate[k] = TestoMisurato{-1, m_celle.Volte(k)};
    m_didascalieMisurate.clear();
    m_tagliMisurati.clear();
    m_glifi.clear();
    m_dispositivoMisure = dispositivo;
    m_dpiMisure = dispositivo->logicalDpiY();
}

qreal ImpaginatoreLista::DisegnaTestata(QPainter &pittore) const
{
    const qreal sinistra = m_area.left();
    qreal y = m_area.top();
    pittore.setFont(m_fontTitolo);
    const QFontMetricsF metricaTitolo(m_fontTitolo, pittore.device());
    pittore.drawText(QRectF(sinistra, y, m_area.width(), metricaTitolo.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metricaTitolo.elidedText(m_titolo, Qt::ElideRight, m_area.width()));
    y += std::ceil(metricaTitolo.height() * 1.5);

    const qreal altezza = QFontMetricsF(m_fontIntestazione, pittore.device()).height();
    PittoreCelle didascalie(
        pittore, m_fontIntestazione, altezza,
        [this](const QString &testo) -> TestoMisurato & { return m_didascalieMisurate[testo]; }, m_glifi);
    qreal x = sinistra;
    for (int i = 0; i < m_colonne.size(); ++i) {
        const ColonnaStampa &colonna = m_descritte[i];
        didascalie.Disegna(colonna.titolo, m_didascalieMisurate[colonna.titolo], colonna.tipo, x, y,
                           m_larghezze[i] - m_spazi[i]);
        x += m_larghezze[i];
    }
    y += std::ceil(altezza * 1.3);
    const qreal linea = y - std::ceil(altezza * 0.15);
    pittore.drawLine(QPointF(sinistra, linea), QPointF(sinistra + m_area.width(), linea));
    return y;
}

void ImpaginatoreLista::DisegnaRighe(QPainter &pittore, int pagina, qreal y) const
{
    // A cut text the list holds shares its measure with the cells holding it.
    const auto tagli = [this](const QString &testo) -> TestoMisurato & {
        const qint32 k = m_celle.Trova(testo);
        return k >= 0 ? m_celleMisurate[k] : m_tagliMisurati[testo];
    };
    PittoreCelle celle(pittore, m_font, m_riga, tagli, m_glifi);
    const int prima = (pagina - 1) * m_righePagina;
    const int ultima = std::min(m_celle.Righe(), prima + m_righePagina);
    for (int r = prima; r < ultima; ++r) {
        qreal x = m_area.left();
        for (int i = 0; i < m_colonne.size(); ++i) {
            const qint32 k = m_celle.Indice(r, i);
            if (k >= 0)
                celle.Disegna(m_celle.Testo(k), m_celleMisurate[k], m_descritte[i].tipo, x, y,
                              m_larghezze[i] - m_spazi[i]);
            x += m_larghezze[i];
        }
        y += m_riga;
    }
}
