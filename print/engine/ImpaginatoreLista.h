#pragma once
// The page painter of a list print: lays the chosen columns of a list out
// on pages of a given size and draws any page on any paint device (the
// printer, the PDF writer, the preview's canvas). Each page carries the
// title, the column captions and as many rows as fit; the page number at
// the foot when asked. A column is as wide as its caption and its texts
// need (the list's width counts only for an empty list), and a digit
// apart from the next (two after a number followed by a text). Columns too wide
// for the page together are printed in a smaller font (down to 65% of the
// one chosen); beyond that the widest columns of texts are narrowed to the
// room left, their texts cut with an ellipsis, and only when the texts'
// columns cannot make the room every column is narrowed in proportion.
//
// Lengths are in the device's pixels; the font's point size becomes pixels
// through the device's resolution, so the same layout fills a page of a
// 600 dpi printer, a PDF and a 96 dpi canvas alike.

#include "FonteRighe.h"
#include "TestiCelle.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

class QPaintDevice;
class QPainter;

// A text measured for a print: its width in the font it was measured in
// (below 0: not measured yet), how often the list holds it (0: not
// counted), how often it has been drawn so far, and where its glyphs are
// kept (below 0: nowhere).
struct TestoMisurato
{
    qreal larghezza = -1;
    int nellaLista = 0;
    int disegni = 0;
    qsizetype glifi = -1;
};

class ImpaginatoreLista
{
public:
    ImpaginatoreLista(const FonteRighe &fonte, QList<int> colonne, QFont font, QString titolo,
                      bool numeriPagina);

    // Lays the rows out on `area` (the drawable rectangle of a page, in the
    // pixels of `dispositivo`).
    void Impagina(const QRectF &area, const QPaintDevice &dispositivo);
    // Pages of the last layout: at least 1 (an empty list prints its
    // captions).
    int Pagine() const { return m_pagine; }
    int RighePerPagina() const { return m_righePagina; }
    // Draws page `pagina` (from 1) with a painter open on the device of the
    // layout, with the rows' texts as the layout read them.
    void Disegna(QPainter &pittore, int pagina) const;

private:
    // The columns' widths for the fonts of now; their sum.
    qreal Misura(const QPaintDevice &dispositivo);
    // Columns of `totale` in all made to fit `disponibile`: the widest
    // columns of texts narrowed to the room the others leave, their texts
    // cut, so that amounts, dates and short codes stay whole; every column
    // in proportion when the texts' alone cannot make the room.
    void Stringi(qreal totale, qreal disponibile);
    // Drops the widths and glyphs kept, which from now on are for the fonts
    // of now on `dispositivo` at its resolution of now.
    void DimenticaLarghezze(const QPaintDevice *dispositivo) const;
    // The title and the column captions; where the rows start.
    qreal DisegnaTestata(QPainter &pittore) const;
    // The rows of page `pagina`, from `y`.
    void DisegnaRighe(QPainter &pittore, int pagina, qreal y) const;

    const FonteRighe &m_fonte;
    QList<int> m_colonne;
    QFont m_font;
    QFont m_fontTitolo;
    QFont m_fontIntestazione;
    QString m_titolo;
    bool m_numeriPagina;

    QRectF m_area;
    QList<ColonnaStampa> m_descritte; // the columns' descriptions at the layout
    QList<qreal> m_larghezze;
    qreal m_riga = 0;
    qreal m_testata = 0;
    qreal m_piede = 0;
    QList<qreal> m_spazi; // the room after each column, within its width
    int m_righePagina = 1;
    int m_pagine = 1;

    TestiCelle m_celle;
    // The cells' texts measured so far, by their number in m_celle, in the
    // cells' font on m_dispositivoMisure at resolution m_dpiMisure; by text
    // the captions, in theirs, and cut texts no cell holds.
    mutable QList<TestoMisurato> m_celleMisurate;
    mutable QHash<QString, TestoMisurato> m_didascalieMisurate;
    mutable QHash<QString, TestoMisurato> m_tagliMisurati;
    // The glyphs of the plain texts drawn often, as for the widths.
    mutable QList<QList<QGlyphRun>> m_glifi;
    mutable const QPaintDevice *m_dispositivoMisure = nullptr;
    mutable int m_dpiMisure = 0;
};
