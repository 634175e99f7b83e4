// The pages of a list as they are drawn: the preview lays them out as the
// PDF does (a list whose PDF shows every title and date whole shows them
// whole in the preview too, on a screen's coarse pixels), and a number
// aligned on the right stays clear of the text of the next column. The
// preview's canvas records what is drawn on it.
#include "FinestreStampa.h"
#include "FonteProva.h"
#include "ImpaginatoreLista.h"
#include "LavoroStampa.h"
#include "OpzioniStampa.h"
#include "SupportoStampa.h"
#include "TestiCelle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The document list's columns, as the list window prints them.
class ListaDocumenti : public FonteRighe
{
public:
    int NumColonne() const override { return int(kTitoli.size()); }
    ColonnaStampa Colonna(int c) const override
    {
        const bool numero = c < 2 || (c >= 6 && c != 7 && c != 8 && c < 12) || c == 14 || c == 15;
        return {kTitoli.at(c), 0, c == 7 ? ColonnaStampa::Data : numero ? ColonnaStampa::Numero : ColonnaStampa::Testo,
                true};
    }
    int NumRighe() const override { return 30; }
    QString Testo(int r, int c) const override
    {
        const QStringList riga{QStringLiteral("2025"), QString::number(r + 1), QStringLiteral("1"), QStringLiteral("19"),
                               QStringLiteral("19%1").arg(r % 10 + 1, 2, 10, QLatin1Char('0')),
                               r % 2 ? QStringLiteral("A") : QStringLiteral("."), QString::number(900 + r),
                               QStringLiteral("%1/0%2/2025").arg(10 + r % 18).arg(r % 9 + 1), QStringLiteral("M"),
                               QStringLiteral("%1,81").arg(100 + 7 * r), QStringLiteral("%1,81").arg(100 + 7 * r),
                               QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("2025"),
                               QString::number(r + 3), QStringLiteral("N")};
        return riga.at(c);
    }

protected:
    const QStringList kTitoli{QStringLiteral("Anno"),     QStringLiteral("NumRif"),     QStringLiteral("Gruppo"),
                              QStringLiteral("Mastro"),   QStringLiteral("Conto"),      QStringLiteral("Doc."),
                              QStringLiteral("Nr.Doc"),   QStringLiteral("Dt.Doc"),     QStringLiteral("Man/Aut"),
                              QStringLiteral("TotDoc"),   QStringLiteral("TotRighe"),   QStringLiteral("NonDef"),
                              QStringLiteral("RigheScar."), QStringLiteral("SpeseScar."), QStringLiteral("AnnoDoc"),
                              QStringLiteral("NumRifFat"), QStringLiteral("Scartare")};
};

// The same columns over many pages, the amounts growing down the list as a
// year's totals do: those of the last rows are wider than any of the first
// pages.
class ListaLunga : public ListaDocumenti
{
public:
    int NumRighe() const override { return 900; }
    QString Testo(int r, int c) const override
    {
        if (c == 1)
            return QString::number(1001 + r);
        if (c == 9 || c == 10)
            return QLocale(QLocale::Italian).toString(1.5 * (r + 1) * (r + 1) * (c - 8), 'f', 2);
        return ListaDocumenti::Testo(r % 30, c);
    }
};

// The same, with a note far too long for the page on one of the last rows.
class ListaConNotaLunga : public ListaLunga
{
public:
    QString Testo(int r, int c) const override
    {
        if (c == 5 && r == NumRighe() - 3)
            return QStringLiteral("Nota lunghissima ").repeated(30);
        return ListaLunga::Testo(r, c);
    }
};

// The same, with line ends, a tab and a C1 code in the notes column, as
// another program may store them.
class ListaConACapo : public ListaDocumenti
{
public:
    QString Testo(int r, int c) const override
    {
        static const QStringList note{QStringLiteral("riga1\nriga2 "), QStringLiteral("c\r\nd"),
                                      QStringLiteral("a\tb"), QStringLiteral("e\u0085f\u2028g")};
        if (c == 5 && r < note.size())
            return note.at(r);
        return ListaDocumenti::Testo(r, c);
    }
};

// Every text drawn, where its line starts and how wide it is, in the
// painter's coordinates.
struct TestoDisegnato
{
    QPointF punto;
    qreal larghezza;
    QString testo;
    QFont font;
};

class MotoreRegistrato : public QPaintEngine
{
public:
    MotoreRegistrato() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QList<TestoDisegnato> testi;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawTextItem(const QPointF &p, const QTextItem &t) override
    {
        testi.append({p, t.width(), t.text(), t.font()});
    }
    Type type() const override { return QPaintEngine::User; }
};

// The preview's canvas: an image that records what is drawn on it.
class TelaRegistrata : public QImage
{
public:
    mutable MotoreRegistrato motore;
    QPaintEngine *paintEngine() const override { return &motore; }
};

class AnteprimaProva : public QObject, public FinestraAnteprima
{
public:
    TelaRegistrata tela;
    LavoroStampa *lavoro = nullptr;

    void setOgStampa(LavoroStampa *l) override { lavoro = l; }
    LavoroStampa *ogStampa() const override { return lavoro; }
    void Mostra() override {}
    QImage &Tela(const QSize &dimensione, double dpi) override
    {
        static_cast<QImage &>(tela) = QImage(dimensione, QImage::Format_RGB32);
        tela.setDotsPerMeterX(int(dpi / 0.0254));
        tela.setDotsPerMeterY(int(dpi / 0.0254));
        return tela;
    }
    void TelaDisegnata() override {}
    void Continua() override { lavoro->oiStop = 1; }
    void SistImgFrecce() override {}
    void AbilitaImmagine(int, bool) override {}
    void ImpostaMessaggio(const QString &) override {}
    void Chiudi() override {}
};

// The rows of a page: the texts drawn on one line, left to right.
QList<QList<TestoDisegnato>> Righe(const QList<TestoDisegnato> &testi)
{
    QMap<qint64, QList<TestoDisegnato>> righe;
    for (const TestoDisegnato &t : testi)
        righe[qRound64(t.punto.y())].append(t);
    QList<QList<TestoDisegnato>> elenco;
    for (QList<TestoDisegnato> riga : righe) {
        std::sort(riga.begin(), riga.end(), [](const auto &a, const auto &b) { return a.punto.x() < b.punto.x(); });
        elenco.append(riga);
    }
    return elenco;
}

} // namespace

class TstImpaginazioneStampa : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    ListaDocumenti m_lista;

    // Every column of the list, in Arial 10 unless told.
    static ListaStampa Intera(const FonteRighe &lista, int punti = 10, bool orizzontale = false)
    {
        ListaStampa stampa{lista, {}, QFont(QStringLiteral("Arial"), punti), orizzontale,
                           QStringLiteral("Lista documenti")};
        for (int c = 0; c < lista.NumColonne(); ++c)
            stampa.colonne << c;
        return stampa;
    }

    // The first page in the preview; on the paper of that Windows number
    // when given (else A4), in the font's size and orientation given.
    QList<TestoDisegnato> Anteprima(double zoom, const FonteRighe &lista, int punti = 10, int carta = 0,
                                    bool orizzontale = false)
    {
        AnteprimaProva anteprima;
        OpzioniStampa opzioni;
        opzioni.oiStaVid = OpzioniStampa::SuVideo;
        opzioni.odFatt = float(zoom);
        opzioni.setOvOpzione(QStringLiteral("NumTipoCarta"), 2, carta);
        LavoroStampa lavoro;
        lavoro.ogOpzSta = &opzioni;
        lavoro.ofrmVStampa = &anteprima;
        const ListaStampa stampa = Intera(lista, punti, orizzontale);
        lavoro.Stampa(stampa);
        return anteprima.tela.motore.testi;
    }

    // The list printed to a PDF file; its text.
    QString Pdf(const FonteRighe &lista)
    {
        OpzioniStampa opzioni;
        const QString file = m_dir.filePath(QStringLiteral("lista.pdf"));
        opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, true);
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), 8, file);
        LavoroStampa lavoro;
        lavoro.ogOpzSta = &opzioni;
        const ListaStampa stampa = Intera(lista);
        if (lavoro.Stampa(stampa) != LavoroStampa::Esito::Completa)
            return {};
        return SupportoStampa::Testo(file);
    }

private slots:
    void testiCelle_data()
    {
        QTest::addColumn<QList<QStringList>>("righe");
        QTest::addColumn<QStringList>("testi");
        QTest::addColumn<QList<int>>("volte");
        QTest::newRow("vuota") << QList<QStringList>{} << QStringList{} << QList<int>{};
        // Runs down a column, a run broken and taken up again, empty cells,
        // the same text in two columns, beside itself and below itself.
        QTest::newRow("ripetuti")
            << QList<QStringList>{{QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("A")},
                                  {QStringLiteral("2024"), QStringLiteral("2"), QStringLiteral("2")},
                                  {QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("A")},
                                  {QStringLiteral("2025"), QStringLiteral("A"), QStringLiteral("A")},
                                  {QString(), QString(), QStringLiteral("2025")}}
            << QStringList{QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("2"),
                           QStringLiteral("2025")}
            << QList<int>{3, 2, 4, 2, 2};
    }

    // The cells' texts read once: each distinct text kept once with how
    // many cells hold it, each cell giving back its own text.
    void testiCelle()
    {
        QFETCH(QList<QStringList>, righe);
        QFETCH(QStringList, testi);
        QFETCH(QList<int>, volte);
        const QList<ColonnaStampa> colonne(3, ColonnaStampa{QStringLiteral("C"), 4, ColonnaStampa::Testo, true});
        const FonteTabella lista(colonne, righe);
        TestiCelle celle;
        celle.Leggi(lista, {0, 1, 2});
        QCOMPARE(celle.Righe(), righe.size());
        QStringList letti;
        QList<int> contati;
        for (qint32 k = 0; k < celle.NumTesti(); ++k) {
            letti << celle.Testo(k);
            contati << celle.Volte(k);
            QCOMPARE(celle.Trova(celle.Testo(k)), k);
        }
        QCOMPARE(letti, testi);
        QCOMPARE(contati, volte);
        QCOMPARE(celle.Trova(QStringLiteral("assente")), -1);
        for (int r = 0; r < righe.size(); ++r) {
            for (int i = 0; i < 3; ++i) {
                const qint32 k = celle.Indice(r, i);
                QCOMPARE(k < 0 ? QString() : celle.Testo(k), righe[r][i]);
                QCOMPARE(k < 0, righe[r][i].isEmpty());
            }
        }
    }

    void comeIlPdf_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("67%") << 0.67;
        QTest::newRow("100%") << 1.0;
    }

    // The PDF of the list shows every title and date whole: so does the
    // preview, at any zoom.
    void comeIlPdf()
    {
        if (!SupportoStampa::StrumentiPdf())
            QSKIP("pdftotext mancante (pacchetto poppler-utils)");
        QFETCH(double, zoom);
        const QString pdf = Pdf(m_lista);
        QVERIFY(!pdf.isEmpty());
        QVERIFY2(!pdf.contains(u'…'), qPrintable(pdf));

        QStringList mostrati;
        for (const TestoDisegnato &t : Anteprima(zoom, m_lista))
            mostrati << t.testo;
        QVERIFY2(!mostrati.join(u' ').contains(u'…'), qPrintable(mostrati.join(u' ')));
        for (int c = 0; c < m_lista.NumColonne(); ++c)
            QVERIFY2(mostrati.contains(m_lista.Colonna(c).titolo), qPrintable(m_lista.Colonna(c).titolo));
        for (int r = 0; r < m_lista.NumRighe(); ++r)
            QVERIFY2(mostrati.contains(m_lista.Testo(r, 7)), qPrintable(m_lista.Testo(r, 7)));
    }

    // Between the end of one column's text and the start of the next, a
    // digit at least; after a number aligned on the right and before a
    // text aligned on the left, more: "5 1" would read as one number.
    void spazioTraColonne()
    {
        const QList<QList<TestoDisegnato>> righe = Righe(Anteprima(1.0, m_lista));
        int dopoUnNumero = 0;
        for (const QList<TestoDisegnato> &riga : righe) {
            // A row of the list: a text in every column.
            if (riga.size() != m_lista.NumColonne())
                continue;
            for (int c = 0; c + 1 < m_lista.NumColonne(); ++c) {
                const TestoDisegnato &a = riga.at(c);
                const TestoDisegnato &b = riga.at(c + 1);
                QImage misura(1, 1, QImage::Format_RGB32);
                misura.setDotsPerMeterX(int(1200 / 0.0254));
                misura.setDotsPerMeterY(int(1200 / 0.0254));
                const qreal cifra = QFontMetricsF(a.font, &misura).horizontalAdvance(QStringLiteral("0"));
                const bool numeroPrimaDiTesto = m_lista.Colonna(c).tipo == ColonnaStampa::Numero
                                                && m_lista.Colonna(c + 1).tipo != ColonnaStampa::Numero;
                const qreal spazio = b.punto.x() - (a.punto.x() + a.larghezza);
                const qreal minimo = (numeroPrimaDiTesto ? 1.5 : 0.9) * cifra;
                QVERIFY2(spazio >= minimo, qPrintable(QStringLiteral("\"%1\" e \"%2\" distano %3, una cifra %4")
                                                          .arg(a.testo, b.testo)
                                                          .arg(spazio)
                                                          .arg(cifra)));
                dopoUnNumero += numeroPrimaDiTesto;
            }
        }
        QVERIFY(dopoUnNumero >= 3 * m_lista.NumRighe());
    }

    // A column is as wide as the texts of all its rows need, not only of
    // the first pages': the amounts of the last rows are printed whole.
    void importiInteriFinoInFondo()
    {
        if (!SupportoStampa::StrumentiPdf())
            QSKIP("pdftotext mancante (pacchetto poppler-utils)");
        const ListaLunga lista;
        const QString ultimo = lista.Testo(lista.NumRighe() - 1, 10);
        QCOMPARE(ultimo, QStringLiteral("2.430.000,00"));
        const QString pdf = Pdf(lista);
        QVERIFY(!pdf.isEmpty());
        QVERIFY2(!pdf.contains(u'…'), qPrintable(pdf.right(2000)));
        QVERIFY(pdf.contains(ultimo));

        for (const int r : {0, 199, 200, 450, lista.NumRighe() - 2})
            for (const int c : {1, 9, 10})
                QVERIFY2(pdf.contains(lista.Testo(r, c)), qPrintable(lista.Testo(r, c)));
    }

    // A cell holding line ends, tabs or other control characters is drawn on
    // its row's line, the controls as blanks: never over the rows around it,
    // nor with its words run together.
    void celleSuUnaRiga()
    {
        const ListaConACapo lista;
        const QList<TestoDisegnato> testi = Anteprima(1.0, lista);
        QStringList mostrati;
        for (const TestoDisegnato &t : testi) {
            mostrati << t.testo;
            for (const QChar c : t.testo)
                QVERIFY2(c.unicode() >= 0x20 && (c.unicode() < 0x7F || c.unicode() > 0x9F) && c.unicode() != 0x2028,
                         qPrintable(t.testo));
        }
        for (const QString &atteso : {QStringLiteral("riga1 riga2"), QStringLiteral("c  d"), QStringLiteral("a b"),
                                      QStringLiteral("e f g")})
            QVERIFY2(std::any_of(mostrati.cbegin(), mostrati.cend(),
                                 [&](const QString &t) { return t.trimmed() == atteso; }),
                     qPrintable(mostrati.join(u'|')));
        // Each row of the list, and the captions' on its one page, is one
        // line with a text in every column.
        int righeIntere = 0;
        for (const QList<TestoDisegnato> &riga : Righe(testi))
            righeIntere += riga.size() == lista.NumColonne();
        QCOMPARE(righeIntere, lista.NumRighe() + 1);
    }

    void rimpicciolitaSenzaTagli_data()
    {
        QTest::addColumn<int>("punti");
        QTest::addColumn<int>("carta"); // the Windows paper number
        QTest::addColumn<bool>("orizzontale");
        QTest::newRow("8 punti, Letter verticale") << 8 << 1 << false;
        QTest::newRow("9 punti, Legal verticale") << 9 << 5 << false;
        QTest::newRow("10 punti, A4 verticale") << 10 << 9 << false;
        QTest::newRow("11 punti, A4 orizzontale") << 11 << 9 << true;
        QTest::newRow("11 punti, Letter orizzontale") << 11 << 1 << true;
        QTest::newRow("11 punti, A3 verticale") << 11 << 8 << false;
        QTest::newRow("12 punti, A4 orizzontale") << 12 << 9 << true;
        QTest::newRow("14 punti, Legal orizzontale") << 14 << 5 << true;
        QTest::newRow("16 punti, Legal orizzontale") << 16 << 5 << true;
    }

    // A list too wide for the page in the font chosen is printed in a
    // smaller one, and while that font is above the smallest, every caption
    // and every cell is drawn whole: none loses its last letters to an
    // ellipsis for the want of a hair.
    void rimpicciolitaSenzaTagli()
    {
        QFETCH(int, punti);
        QFETCH(int, carta);
        QFETCH(bool, orizzontale);
        const QList<TestoDisegnato> testi = Anteprima(1.0, m_lista, punti, carta, orizzontale);
        QStringList mostrati;
        qreal puntiCelle = 0;
        for (const TestoDisegnato &t : testi) {
            mostrati << t.testo;
            if (t.testo == m_lista.Testo(0, 7))
                puntiCelle = t.font.pointSizeF();
        }
        QVERIFY2(puntiCelle > 0 && puntiCelle < punti, "la lista non è stata rimpicciolita");
        QVERIFY2(puntiCelle > punti * 0.66, "la lista è stata stampata nel font più piccolo");
        QVERIFY2(!mostrati.join(u' ').contains(u'…'), qPrintable(mostrati.join(u' ')));
        for (int c = 0; c < m_lista.NumColonne(); ++c)
            QVERIFY2(mostrati.contains(m_lista.Colonna(c).titolo), qPrintable(m_lista.Colonna(c).titolo));
    }

    void paginaLargaQuantoLaLista_data()
    {
        QTest::addColumn<QStringList>("titoli");
        QTest::addColumn<QList<int>>("tipi");
        QTest::addColumn<QStringList>("riga");
        const int testo = ColonnaStampa::Testo;
        const int numero = ColonnaStampa::Numero;
        const int data = ColonnaStampa::Data;
        QTest::newRow("un testo") << QStringList{QStringLiteral("Cognome e nome")} << QList<int>{testo}
                                  << QStringList{QStringLiteral("Rossi Mario Giuseppe Alberto")};
        QTest::newRow("un importo") << QStringList{QStringLiteral("Totale")} << QList<int>{numero}
                                    << QStringList{QStringLiteral("-12.345.678.901.234,56")};
        QTest::newRow("importo e testo")
            << QStringList{QStringLiteral("Totale"), QStringLiteral("Cliente")} << QList<int>{numero, testo}
            << QStringList{QStringLiteral("99.999.999.999.999,99"), QStringLiteral("Società Cooperativa Sociale")};
        QTest::newRow("testo, data e importo")
            << QStringList{QStringLiteral("Gruppo"), QStringLiteral("Dt.Doc"), QStringLiteral("TotDoc")}
            << QList<int>{testo, data, numero}
            << QStringList{QStringLiteral("1"), QStringLiteral("31/12/2025"), QStringLiteral("-1.234,56")};
    }

    // A page as wide as the list's columns and the room between them holds
    // it in the font chosen, every caption and cell whole: the last column
    // needs no room after it.
    void paginaLargaQuantoLaLista()
    {
        QFETCH(QStringList, titoli);
        QFETCH(QList<int>, tipi);
        QFETCH(QStringList, riga);
        QList<ColonnaStampa> colonne;
        QList<int> scelte;
        for (qsizetype c = 0; c < titoli.size(); ++c) {
            colonne << ColonnaStampa{titoli[c], 0, ColonnaStampa::Tipo(tipi[c]), true};
            scelte << int(c);
        }
        const FonteTabella lista(colonne, {riga, riga});
        QImage misura(1, 1, QImage::Format_RGB32);
        misura.setDotsPerMeterX(int(1200 / 0.0254));
        misura.setDotsPerMeterY(int(1200 / 0.0254));
        const QFont font(QStringLiteral("Arial"), 10);
        QFont grassetto(font);
        grassetto.setBold(true);
        const QFontMetricsF metrica(font, &misura);
        const QFontMetricsF metricaTitoli(grassetto, &misura);
        const qreal cifra = metrica.horizontalAdvance(QStringLiteral("0"));
        qreal larghezza = 0;
        for (qsizetype c = 0; c < titoli.size(); ++c) {
            larghezza += std::max(metricaTitoli.horizontalAdvance(titoli[c]), metrica.horizontalAdvance(riga[c]));
            if (c + 1 < titoli.size())
                larghezza += (tipi[c] == ColonnaStampa::Numero && tipi[c + 1] != ColonnaStampa::Numero ? 2 : 1) * cifra;
        }

        ImpaginatoreLista impaginatore(lista, scelte, font, QStringLiteral("Lista"), true);
        impaginatore.Impagina(QRectF(0, 0, larghezza + 0.5, 10000), misura);
        TelaRegistrata tela;
        static_cast<QImage &>(tela) = QImage(QSize(1, 1), QImage::Format_RGB32);
        tela.setDotsPerMeterX(misura.dotsPerMeterX());
        tela.setDotsPerMeterY(misura.dotsPerMeterY());
        {
            QPainter pittore(&tela);
            impaginatore.Disegna(pittore, 1);
        }
        QStringList mostrati;
        for (const TestoDisegnato &t : std::as_const(tela.motore.testi)) {
            mostrati << t.testo;
            if (riga.contains(t.testo))
                QCOMPARE(t.font.pointSizeF(), font.pointSizeF());
        }
        QVERIFY2(!mostrati.join(u'|').contains(u'…'), qPrintable(mostrati.join(u'|')));
        for (const QString &atteso : titoli + riga)
            QVERIFY2(mostrati.count(atteso) >= (riga.contains(atteso) ? 2 : 1), qPrintable(atteso));
    }

    // A text too long for any page is cut, not the amounts nor the short
    // columns of texts: the room is taken from the widest columns of texts.
    void testoLungoTagliatoImportiInteri()
    {
        if (!SupportoStampa::StrumentiPdf())
            QSKIP("pdftotext mancante (pacchetto poppler-utils)");
        const ListaConNotaLunga lista;
        const QString pdf = Pdf(lista);
        QVERIFY(!pdf.isEmpty());
        QVERIFY(pdf.contains(QStringLiteral("Nota lun")));
        QVERIFY(!pdf.contains(lista.Testo(lista.NumRighe() - 3, 5).trimmed()));
        QVERIFY(pdf.contains(u'…'));
        for (const int r : {0, 450, lista.NumRighe() - 3, lista.NumRighe() - 1})
            for (const int c : {1, 7, 9, 10})
                QVERIFY2(pdf.contains(lista.Testo(r, c)), qPrintable(lista.Testo(r, c)));
        for (const int c : {2, 3, 4, 8, 16})
            QVERIFY2(pdf.contains(lista.Colonna(c).titolo), qPrintable(lista.Colonna(c).titolo));
    }
};

QTEST_MAIN(TstImpaginazioneStampa)
#include "tst_impaginazionestampa.moc"
