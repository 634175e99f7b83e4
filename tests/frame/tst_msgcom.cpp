// The program's message box: its layout rules, the buttons, Enter and Esc,
// the guard against a second box, the test mode and the error texts.
#include "BoxSistema.h"
#include "ErroreVb.h"
#include "Forms.h"
#include "MsgCom.h"
#include "RegistroDialoghi.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// A label font of 100 twips per character and 200 per line, wrapping at whole words.
QSize misura(const QString &testo, int larghezza)
{
    const QStringList righe = testo.split(u'\n');
    int lunga = 0;
    for (const QString &r : righe)
        lunga = std::max(lunga, int(r.size()) * 100);
    if (larghezza < 0)
        return QSize(lunga, int(righe.size()) * 200);
    int totale = 0;
    for (const QString &r : righe) {
        int n = 1, usata = 0;
        for (const QString &p : r.split(u' ')) {
            const int w = int(p.size()) * 100 + (usata ? 100 : 0);
            if (usata && usata + w > larghezza) {
                ++n;
                usata = int(p.size()) * 100;
            } else {
                usata += w;
            }
        }
        totale += n;
    }
    return QSize(larghezza, totale * 200);
}

DatiLayoutMsgCom dati(const QString &testo, int pulsanti)
{
    DatiLayoutMsgCom d;
    d.larghezzaSchermo = 12000; // 800 x 600 pixels, a panel of 40 at the bottom
    d.larghezzaUtile = 12000;
    d.altezzaUtile = 8400;
    d.largForm = 80;
    d.latiForm = 600;
    d.pulsanti = pulsanti;
    d.misuraEtichetta = [testo](int w) { return misura(testo, w); };
    return d;
}

// Runs f once the modal box is up.
void quandoAperto(std::function<void(frmMsgCom *)> f)
{
    QTimer::singleShot(0, [f] {
        auto *box = qobject_cast<frmMsgCom *>(QApplication::activeModalWidget());
        QVERIFY(box);
        f(box);
    });
}

// The size the label wants for its text, and the size a label of the same
// font wants for that text taken as plain text: equal when the label shows
// the text as written, its lines and signs, not as HTML.
void mostraComeScritto(const QLabel *l)
{
    QLabel copia;
    copia.setTextFormat(Qt::PlainText);
    copia.setFont(l->font());
    copia.setWordWrap(l->wordWrap());
    copia.setText(l->text());
    QCOMPARE(l->sizeHint(), copia.sizeHint());
}

} // namespace

class TstMsgCom : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        RegistroDialoghi::istanza().attiva(false);
        RegistroDialoghi::istanza().azzera();
    }

    // Two one-word buttons: the box is as wide as the buttons and 400 each;
    // they sit 400 apart with 200 at each edge.
    void layoutPulsanti()
    {
        const LayoutMsgCom l = CalcolaLayoutMsgCom(dati(QStringLiteral("Sì"), 2));
        QVERIFY(l.pulsantiDefinisconoLarghezza);
        QVERIFY(!l.scorrimento);
        QCOMPARE(l.box.width(), 2 * (1515 + 400));
        QCOMPARE(l.pulsanti.at(0).x(), 200);
        QCOMPARE(l.pulsanti.at(1).x(), 200 + 1515 + 400);
        QCOMPARE(l.pulsanti.at(0).y(), 180 + 200 + 290);
        QCOMPARE(l.box.height(), 180 + 200 + 290 + 435 + 150);
    }

    // A text wider than the label's margin allows, narrower than the box:
    // the box fits the text and the margin; the buttons spread evenly.
    void layoutTestoBreve()
    {
        const QString t(60, u'x');
        const LayoutMsgCom l = CalcolaLayoutMsgCom(dati(t, 1));
        QVERIFY(!l.pulsantiDefinisconoLarghezza);
        QCOMPARE(l.box.width(), 6000 + 600);
        QCOMPARE(l.etichetta.x(), 300);
        QCOMPARE(l.pulsanti.at(0).x(), (6600 - 1515) / 2); // one button: half the gap at each edge
    }

    // Wider than 80% of the screen: the label wraps in the whole inner width.
    void layoutAcapo()
    {
        QString t;
        for (int i = 0; i < 30; ++i)
            t += QStringLiteral("parola ");
        const LayoutMsgCom l = CalcolaLayoutMsgCom(dati(t.trimmed(), 1));
        QCOMPARE(l.box.width(), 9600);
        QCOMPARE(l.etichetta.width(), 9600);
        QCOMPARE(l.etichetta.x(), 0);
        QVERIFY(l.etichetta.height() > 200);
        QCOMPARE(l.pulsanti.at(0).y(), 180 + l.etichetta.height() + 290);
    }

    // Too many lines for the screen, or always asked: the scrolling box, as
    // tall as the usable screen, buttons 290 above its bottom.
    void layoutScorrimento_data()
    {
        QTest::addColumn<int>("righe");
        QTest::addColumn<bool>("sempre");
        QTest::newRow("troppe righe") << 60 << false;
        QTest::newRow("sempre, una riga") << 1 << true;
    }
    void layoutScorrimento()
    {
        QFETCH(int, righe);
        QFETCH(bool, sempre);
        QStringList r;
        for (int i = 0; i < righe; ++i)
            r << QStringLiteral("riga");
        DatiLayoutMsgCom d = dati(r.join(u'\n'), 2);
        d.sempreTxt = sempre;
        const LayoutMsgCom l = CalcolaLayoutMsgCom(d);
        QVERIFY(l.scorrimento);
        QCOMPARE(l.box.height(), 8400);
        QCOMPARE(l.pulsanti.at(0).y(), 8400 - 435 - 290);
        QCOMPARE(l.testo.bottom() + 1, l.pulsanti.at(0).y() - 290);
        QCOMPARE(l.testo.width(), l.interno.width());
    }

    // The box never grows beyond the available area: a text taller than it,
    // though not taller than the whole screen, scrolls; one that fits keeps
    // the normal layout.
    void layoutAreaUtile_data()
    {
        QTest::addColumn<int>("righe");
        QTest::addColumn<bool>("scorre");
        QTest::newRow("sta nell'area") << 36 << false;   // 1055 + 36 x 200 = 8255
        QTest::newRow("oltre l'area, non lo schermo") << 38 << true; // 8655: between 8400 and 9000
    }
    void layoutAreaUtile()
    {
        QFETCH(int, righe);
        QFETCH(bool, scorre);
        QStringList r;
        for (int i = 0; i < righe; ++i)
            r << QStringLiteral("riga");
        const LayoutMsgCom l = CalcolaLayoutMsgCom(dati(r.join(u'\n'), 1));
        QCOMPARE(l.scorrimento, scorre);
        QVERIFY(l.box.height() <= 8400);
        QCOMPARE(l.box.height(), scorre ? 8400 : 1055 + righe * 200);
    }

    // A side dock leaves less than 80% of the screen: the text wraps inside
    // the available width; a frame of the window manager counts in the box.
    void layoutLarghezzaUtile()
    {
        QString t;
        for (int i = 0; i < 30; ++i)
            t += QStringLiteral("parola ");
        DatiLayoutMsgCom d = dati(t.trimmed(), 1);
        d.larghezzaUtile = 9000;
        d.bordoOrizzontale = 150;
        d.bordoVerticale = 450;
        const LayoutMsgCom l = CalcolaLayoutMsgCom(d);
        QCOMPARE(l.box.width(), 9000);
        QCOMPARE(l.interno.width(), 9000 - 150);
        QCOMPARE(l.etichetta.width(), 9000 - 150);
        QCOMPARE(l.box.height(), l.interno.height() + 450);
    }

    void pulsantiEValori()
    {
        quandoAperto([](frmMsgCom *box) {
            QCOMPARE(box->ComEsegui.size(), 3);
            QCOMPARE(box->ComEsegui.at(2)->objectName(), QStringLiteral("ComEsegui_2"));
            QCOMPARE(box->ComEsegui.at(1)->text(), QStringLiteral("&No"));
            QCOMPARE(box->windowTitle(), QStringLiteral("Titolo"));
            QVERIFY(box->LabMessaggio->isVisible());
            QVERIFY(!box->txtMessaggio->isVisible());
            QVERIFY(Forms::Caricata(box));
            box->ComEsegui.at(2)->click();
        });
        QCOMPARE(msgCom(QStringLiteral("Domanda?"), QStringLiteral("&Sì"), QStringLiteral("&No"),
                        QStringLiteral("&Annulla"), QStringLiteral("Titolo"), 80, false, 600),
                 3);
        QCOMPARE(Forms::Numero(), 0);
    }

    // Default button 2: it has the focus and Enter presses it; with two
    // buttons Esc presses the second; with three Esc does nothing.
    void invioEdEsc_data()
    {
        QTest::addColumn<int>("pulsanti");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("atteso");
        QTest::newRow("invio sul pulsante 2") << 2 << int(Qt::Key_Return) << 2;
        QTest::newRow("esc con due pulsanti") << 2 << int(Qt::Key_Escape) << 2;
        QTest::newRow("esc con tre pulsanti") << 3 << int(Qt::Key_Escape) << 0;
    }
    void invioEdEsc()
    {
        QFETCH(int, pulsanti);
        QFETCH(int, tasto);
        QFETCH(int, atteso);
        quandoAperto([tasto](frmMsgCom *box) {
            QTRY_COMPARE(box->focusWidget(), box->ComEsegui.at(1));
            QTest::keyClick(box->focusWidget(), Qt::Key(tasto));
            if (box->isVisible())
                box->close(); // Esc did nothing: closed without a button
        });
        const std::optional<QString> terzo =
            pulsanti == 3 ? std::optional<QString>(QStringLiteral("&Annulla")) : std::nullopt;
        QCOMPARE(msgCom(QStringLiteral("Confermi?"), QStringLiteral("&Sì"), QStringLiteral("&No"), terzo, {}, 80,
                        false, 600, {}, 2),
                 atteso);
    }

    // A box already showing: a second call returns 0 and shows nothing; a
    // message that must not be lost comes once the first box closes.
    void secondoBoxEDifferito()
    {
        int secondo = -1;
        QString testoDifferito;
        quandoAperto([&](frmMsgCom *box) {
            secondo = msgCom(QStringLiteral("secondo"));
            msgComAppenaLibero(QStringLiteral("Ci sono 3 fatture in attesa"));
            box->ComEsegui.at(0)->click();
        });
        QTimer attesa;
        connect(&attesa, &QTimer::timeout, this, [&] {
            auto *b = qobject_cast<frmMsgCom *>(QApplication::activeModalWidget());
            if (b && b->LabMessaggio->text() != QLatin1String("primo")) {
                testoDifferito = b->LabMessaggio->text();
                b->ComEsegui.at(0)->click();
            }
        });
        attesa.start(10);
        QCOMPARE(msgComUsuale(QStringLiteral("primo")), 1);
        QCOMPARE(secondo, 0);
        QTRY_COMPARE(testoDifferito, QStringLiteral("Ci sono 3 fatture in attesa"));
    }

    // The end lists of a large firm: the box stays inside the screen's
    // available area, frame included, and its text scrolls.
    void testoLungoScorre_data()
    {
        QTest::addColumn<bool>("altraFinestra");
        QTest::newRow("sola") << false;
        QTest::newRow("sopra una finestra") << true;
    }
    void testoLungoScorre()
    {
        QFETCH(bool, altraFinestra);
        QWidget finestra;
        if (altraFinestra) {
            finestra.resize(700, 500);
            finestra.show();
            QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        }
        QStringList r;
        for (int i = 0; i < 2000; ++i)
            r << QStringLiteral("Documento %1 del 31/12/2024: manca il codice fiscale del cliente").arg(i);
        quandoAperto([](frmMsgCom *box) {
            QVERIFY(box->txtMessaggio->isVisible());
            QVERIFY(!box->LabMessaggio->isVisible());
            QVERIFY(box->txtMessaggio->toPlainText().startsWith(QLatin1String("Documento 0 del")));
            QVERIFY(box->txtMessaggio->verticalScrollBar()->maximum() > 0);
            const QRect area = box->screen()->availableGeometry();
            QVERIFY2(area.contains(box->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                          .arg(box->frameGeometry().x())
                                                                          .arg(box->frameGeometry().y())
                                                                          .arg(box->frameGeometry().width())
                                                                          .arg(box->frameGeometry().height())));
            const QPushButton *ok = box->ComEsegui.at(0);
            QVERIFY(box->rect().contains(ok->geometry()));
            box->ComEsegui.at(0)->click();
        });
        QCOMPARE(msgComUsuale(r.join(u'\n')), 1);
    }

    // A message that holds what reads as a tag or an entity of HTML (a
    // description, a file name, a database's text) is shown as written, on
    // its lines, in the program's box and in the system's.
    void testoComeScritto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("etichetta HTML") << "Cliente <b>Rossi</b> & figli\nseconda riga";
        QTest::newRow("entita' HTML") << "Descrizione: visita a &lt; 30 giorni\nseconda riga";
        QTest::newRow("testo semplice") << "Cliente Rossi\nseconda riga";
    }
    void testoComeScritto()
    {
        QFETCH(QString, testo);
        quandoAperto([](frmMsgCom *box) {
            mostraComeScritto(box->LabMessaggio);
            box->ComEsegui.at(0)->click();
        });
        QCOMPARE(msgComUsuale(testo), 1);
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            mostraComeScritto(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
            box->button(QMessageBox::Ok)->click();
        });
        BoxSistema::Mostra(testo);
    }

    void modoProva()
    {
        auto &registro = RegistroDialoghi::istanza();
        registro.attiva();
        registro.accoda(2);
        QCOMPARE(msgCom(QStringLiteral("Salvo?"), QStringLiteral("&Sì"), QStringLiteral("&No")), 2);
        QCOMPARE(msgCom(QStringLiteral("Ok")), 1);
        QCOMPARE(registro.dialoghi().at(0).pulsanti, (QStringList{QStringLiteral("&Sì"), QStringLiteral("&No")}));
        QCOMPARE(registro.dialoghi().at(0).tipo, QStringLiteral("msgCom"));
    }

    void testiErrore_data()
    {
        QTest::addColumn<QString>("sorgente");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("con sorgente") << "Vitral" << "prima Errore(13): Tipo non corrispondente - Vitral dopo";
        QTest::newRow("senza sorgente") << "" << "prima Errore(13): Tipo non corrispondente dopo";
    }
    void testiErrore()
    {
        QFETCH(QString, sorgente);
        QFETCH(QString, atteso);
        auto &registro = RegistroDialoghi::istanza();
        registro.attiva();
        const ErroreVb e(13, QStringLiteral("Tipo non corrispondente"), sorgente);
        MsgErrfrm(e, QStringLiteral("prima "), QStringLiteral(" dopo"));
        MostraErrore(e, QStringLiteral("prima "), QStringLiteral(" dopo"));
        QCOMPARE(registro.dialoghi().size(), 2);
        QCOMPARE(registro.dialoghi().at(0).testo, atteso);
        QCOMPARE(registro.dialoghi().at(0).pulsanti, QStringList{QStringLiteral("&Ok")});
        QCOMPARE(registro.dialoghi().at(1).tipo, QStringLiteral("sistema"));
        QCOMPARE(registro.dialoghi().at(1).testo, atteso);
    }
};

QTEST_MAIN(TstMsgCom)
#include "tst_msgcom.moc"
