// Scaling windows designed for 800 x 600 to the screen: factors from the
// settings and the screen, fitting above a task bar, and the scaling of the
// controls with their exclusions.
#include "Globali.h"
#include "PosaFinestre.h"
#include "Risoluzione.h"

#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

Q_DECLARE_METATYPE(GeometriaSchermo)

namespace {

// A screen with a task bar on an edge (-1 none), optionally auto-hidden.
GeometriaSchermo Schermo(int larghezza, int altezza, int bordo = -1, int spessore = 40, bool autoNascosta = false)
{
    const QRect intera(0, 0, larghezza, altezza);
    QRect disp = intera;
    switch (bordo) {
    case 0: disp.setLeft(spessore); break;
    case 1: disp.setTop(spessore); break;
    case 2: disp.setRight(larghezza - 1 - spessore); break;
    case 3: disp.setBottom(altezza - 1 - spessore); break;
    default: break;
    }
    GeometriaSchermo g = GeometriaSchermo::Da(intera, disp, 15);
    g.barra.autoNascosta = autoNascosta;
    return g;
}

} // namespace

class TstRisoluzione : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    void scriviIni(const QByteArray &righe)
    {
        QFile f(gsFileIni);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Risoluzione Video]\r\n" + righe);
    }

private slots:
    void init()
    {
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
        gsFileIni2.clear();
        QFile::remove(gsFileIni);
        gsParProg = QStringLiteral("p-ts");
        gdRisVidGenerale = 0;
        gdRisVidPersBase = 0;
    }

    void fattoreRisoluzione_data()
    {
        QTest::addColumn<QSize>("schermo");
        QTest::addColumn<double>("fattore");
        QTest::newRow("800x600") << QSize(800, 600) << 1.0;
        QTest::newRow("1024x768") << QSize(1024, 768) << 1.28;
        QTest::newRow("1920x1080: l'altezza comanda") << QSize(1920, 1080) << 1.8;
        QTest::newRow("1366x768") << QSize(1366, 768) << 1.28;
        QTest::newRow("1000x700: al centesimo") << QSize(1000, 700) << 1.17;
        QTest::newRow("640x480") << QSize(640, 480) << 0.8;
        QTest::newRow("nessuno schermo") << QSize(0, 0) << 1.0;
    }
    void fattoreRisoluzione()
    {
        QFETCH(QSize, schermo);
        QFETCH(double, fattore);
        QCOMPARE(FattoreRisoluzioneDi(schermo), fattore);
    }

    // The task bar is the strip outside the available geometry.
    void barraTask_data()
    {
        QTest::addColumn<QRect>("intera");
        QTest::addColumn<QRect>("disponibile");
        QTest::addColumn<int>("bordo");
        QTest::addColumn<QRect>("barra"); // left, top, right, bottom as x, y, w, h
        QTest::addColumn<int>("altezzaUtile");
        const QRect hd(0, 0, 1920, 1080);
        QTest::newRow("in basso") << hd << QRect(0, 0, 1920, 1040) << 3 << QRect(0, 1040, 1920, 1080) << 1040;
        QTest::newRow("in alto") << hd << QRect(0, 27, 1920, 1053) << 1 << QRect(0, 0, 1920, 27) << 1080;
        QTest::newRow("a sinistra") << hd << QRect(60, 0, 1860, 1080) << 0 << QRect(0, 0, 60, 1080) << 1080;
        QTest::newRow("a destra") << hd << QRect(0, 0, 1860, 1080) << 2 << QRect(1860, 0, 1920, 1080) << 1080;
        QTest::newRow("in alto e in basso: conta il basso") << hd << QRect(0, 27, 1920, 1013) << 3
                                                             << QRect(0, 1040, 1920, 1080) << 1040;
        QTest::newRow("secondo schermo") << QRect(1920, 0, 1280, 1024) << QRect(1920, 0, 1280, 984) << 3
                                         << QRect(0, 984, 1280, 1024) << 984;
        QTest::newRow("nessuna") << hd << hd << -1 << QRect() << 1080;
    }
    void barraTask()
    {
        QFETCH(QRect, intera);
        QFETCH(QRect, disponibile);
        QFETCH(int, bordo);
        QFETCH(QRect, barra);
        QFETCH(int, altezzaUtile);
        const GeometriaSchermo g = GeometriaSchermo::Da(intera, disponibile, 15);
        QCOMPARE(g.barra.bordo, bordo);
        if (bordo >= 0) {
            QCOMPARE(QRect(g.barra.sinistra, g.barra.alto, g.barra.destra, g.barra.basso), barra);
            QVERIFY(g.barra.sempreInPrimoPiano);
        }
        QVERIFY(!g.barra.autoNascosta);
        QCOMPARE(g.altezzaUtile(), altezzaUtile);
    }

    // The platform path: the offscreen screen has no task bar.
    void barraDelloSchermo()
    {
        int bordo = 9, alto = 1, sinistra = 2, destra = 3, basso = 4;
        bool sopra = true;
        QVERIFY(!InfoBarraTask(bordo, sopra, alto, sinistra, destra, basso));
        QCOMPARE(bordo, -1);
        QCOMPARE(QList<int>({alto, sinistra, destra, basso}), QList<int>({1, 2, 3, 4}));
        int l = 0, h = 0;
        FattoreRisoluzione(&l, &h);
        QCOMPARE(AltezzaUtileSchermo(), int(h * TwipsPerPixel()));
    }

    void fattoreAdattato_data()
    {
        QTest::addColumn<double>("fattore");
        QTest::addColumn<GeometriaSchermo>("schermo");
        QTest::addColumn<QRect>("finestra");
        QTest::addColumn<bool>("noScala");
        QTest::addColumn<double>("atteso");
        const QRect quasiTutto(0, 0, 790, 590);
        QTest::newRow("automatico 1024x768") << 0.0 << Schermo(1024, 768) << quasiTutto << false << 1.28;
        QTest::newRow("automatico 1024x768, barra in basso")
            << 0.0 << Schermo(1024, 768, 3) << quasiTutto << false << 728.0 / 590;
        QTest::newRow("automatico 1920x1080") << 0.0 << Schermo(1920, 1080) << quasiTutto << false << 1.8;
        QTest::newRow("automatico 1920x1080, barra in basso")
            << 0.0 << Schermo(1920, 1080, 3) << quasiTutto << false << 1040.0 / 590;
        QTest::newRow("automatico, finestra spostata in basso")
            << 0.0 << Schermo(1920, 1080) << QRect(100, 100, 790, 590) << false << 1080.0 / 690;
        QTest::newRow("automatico, troppo larga") << 0.0 << Schermo(1600, 1200) << QRect(100, 0, 790, 300) << false
                                                 << 1600.0 / 890;
        QTest::newRow("non impostato = automatico") << -2.0 << Schermo(1024, 768) << quasiTutto << false << 1.28;
        QTest::newRow("esplicito, senza barra: entra nello schermo")
            << 1.5 << Schermo(800, 600) << quasiTutto << false << 800.0 / 790;
        QTest::newRow("esplicito, barra in basso") << 1.5 << Schermo(800, 600, 3) << quasiTutto << false
                                                   << 560.0 / 590;
        QTest::newRow("esplicito, barra in alto") << 1.5 << Schermo(800, 600, 1) << quasiTutto << false
                                                  << 800.0 / 790;
        QTest::newRow("esplicito, barra nascosta") << 1.5 << Schermo(800, 600, 3, 40, true) << quasiTutto << false
                                                   << 800.0 / 790;
        QTest::newRow("esplicito 10") << 10.0 << Schermo(1366, 768) << QRect(0, 0, 400, 300) << false << 768.0 / 300;
        QTest::newRow("esplicito 10, solo il fattore") << 10.0 << Schermo(1366, 768) << quasiTutto << true << 10.0;
        QTest::newRow("esplicito 0,1: come disegnata") << 0.1 << Schermo(1366, 768) << quasiTutto << false << 1.0;
        QTest::newRow("esplicito 0,1, solo il fattore") << 0.1 << Schermo(1366, 768) << quasiTutto << true << 1.0;
        QTest::newRow("esplicito 0,5") << 0.5 << Schermo(1366, 768) << quasiTutto << false << 0.5;
        QTest::newRow("esplicito 0,8: rimpicciolisce") << 0.8 << Schermo(640, 480) << quasiTutto << false << 0.8;
        QTest::newRow("esplicito, entra sopra la barra") << 1.2 << Schermo(1024, 768, 3) << quasiTutto << false
                                                         << 1.2;
        QTest::newRow("come disegnata") << -1.0 << Schermo(1920, 1080) << quasiTutto << false << 1.0;
        QTest::newRow("altro negativo") << -3.0 << Schermo(1920, 1080) << quasiTutto << false << 1.0;
        QTest::newRow("fattore 1 non adattato") << 1.0 << Schermo(640, 480, 3) << quasiTutto << false << 1.0;
        QTest::newRow("solo il fattore: non adattato") << 0.0 << Schermo(1024, 768, 3) << quasiTutto << true << 1.28;
    }
    void fattoreAdattato()
    {
        QFETCH(double, fattore);
        QFETCH(GeometriaSchermo, schermo);
        QFETCH(QRect, finestra);
        QFETCH(bool, noScala);
        QFETCH(double, atteso);
        QCOMPARE(FattoreAdattato(fattore, schermo, finestra, noScala), atteso);
    }

    // The factor of a window from the settings.
    void risolviFattore_data()
    {
        QTest::addColumn<double>("generale");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("risVidKey");
        QTest::addColumn<QString>("keySec"); // "<no>": the window has no such member
        QTest::addColumn<double>("atteso");
        QTest::newRow("generale -1") << -1.0 << QByteArray("frmA=1.4\r\n") << "frmA" << "<no>" << -1.0;
        QTest::newRow("generale per tutte") << 1.3 << QByteArray("frmA=1.4\r\n") << "frmA" << "<no>" << 1.3;
        QTest::newRow("generale automatico") << 0.0 << QByteArray("frmA=1.4\r\n") << "frmA" << "<no>" << 0.0;
        QTest::newRow("chiave della finestra") << -2.0 << QByteArray("frmA=1,4\r\n") << "frmA" << "<no>" << 1.4;
        QTest::newRow("chiave mancante: PersBase") << -2.0 << QByteArray() << "frmA" << "<no>" << 1.5;
        QTest::newRow("chiave -2: PersBase") << -2.0 << QByteArray("frmA=-2\r\n") << "frmA" << "<no>" << 1.5;
        QTest::newRow("chiave non numerica: PersBase") << -2.0 << QByteArray("frmA=grande\r\n") << "frmA" << "<no>"
                                                       << 1.5;
        QTest::newRow("chiave 0: automatico") << -2.0 << QByteArray("frmA=0\r\n") << "frmA" << "<no>" << 0.0;
        QTest::newRow("da chiave secondaria e programma") << -2.0 << QByteArray("K1-p-ts=1.1\r\n") << "" << "K1"
                                                          << 1.1;
        QTest::newRow("senza membri: PersBase") << -2.0 << QByteArray("-p-ts=1.1\r\n") << "" << "<no>" << 1.5;
    }
    void risolviFattore()
    {
        QFETCH(double, generale);
        QFETCH(QByteArray, ini);
        QFETCH(QString, risVidKey);
        QFETCH(QString, keySec);
        QFETCH(double, atteso);
        scriviIni(ini);
        gdRisVidGenerale = generale;
        gdRisVidPersBase = generale == -2 ? 1.5 : generale;
        QWidget finestra;
        if (!risVidKey.isEmpty())
            finestra.setProperty("osRisVidKey", risVidKey);
        if (keySec != QLatin1String("<no>"))
            finestra.setProperty("osKeySec", keySec);
        QCOMPARE(RisolviFattoreRisVid(-2, &finestra), atteso);
        QCOMPARE(RisolviFattoreRisVid(0.9, &finestra), 0.9);
    }

    // What the start reads from the section.
    void leggiFattori_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QList<double>>("attesi"); // Generale, PersBase, StaVid, Help, MsgCom
        QTest::newRow("sezione mancante: automatico") << QByteArray() << QList<double>{0, 0, 1.28, 1.28, 1.28};
        QTest::newRow("PersBase per le chiavi mancanti")
            << QByteArray("Generale=-2\r\nPersBase=1.25\r\n") << QList<double>{-2, 1.25, 1.25, 1.25, 1.25};
        QTest::newRow("PersBase letta solo con -2")
            << QByteArray("Generale=1.1\r\nPersBase=1.25\r\n") << QList<double>{1.1, 1.1, 1.1, 1.1, 1.1};
        QTest::newRow("come disegnate, messaggi a parte")
            << QByteArray("Generale=-1\r\nMsgCom=1.2\r\n") << QList<double>{-1, -1, -1, -1, 1.2};
        QTest::newRow("0 esplicito: automatico")
            << QByteArray("Generale=1.5\r\nHelp=0\r\nStaVid=-2\r\n") << QList<double>{1.5, 1.5, 1.5, 1.28, 1.5};
        QTest::newRow("-2 e PersBase -2: automatico")
            << QByteArray("Generale=-2\r\nPersBase=-2\r\n") << QList<double>{-2, -2, 1.28, 1.28, 1.28};
    }
    void leggiFattori()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QList<double>, attesi);
        scriviIni(ini);
        const double help = LeggiFattoriRisVid(Schermo(1024, 768));
        QCOMPARE(QList<double>({gdRisVidGenerale, gdRisVidPersBase, gdRisVidSta, gdRisVidHelp, gdRisVidMsg}), attesi);
        QCOMPARE(help, gdRisVidHelp);
    }

    // The whole path on a window: its factor, its odRisVidVal, its size.
    void adattaFinestra_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("noScala");
        QTest::addColumn<double>("fattore");
        QTest::addColumn<QSize>("dimensione");
        QTest::newRow("automatico 1024x768") << QByteArray() << false << 1.28 << QSize(512, 384);
        QTest::newRow("come disegnate") << QByteArray("Generale=-1\r\n") << false << 1.0 << QSize(400, 300);
        QTest::newRow("solo il fattore") << QByteArray() << true << 1.28 << QSize(400, 300);
        QTest::newRow("chiave della finestra") << QByteArray("Generale=-2\r\nfrmProva=1.5\r\n") << false << 1.5
                                               << QSize(600, 450);
    }
    void adattaFinestra()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, noScala);
        QFETCH(double, fattore);
        QFETCH(QSize, dimensione);
        scriviIni(ini);
        LeggiFattoriRisVid(Schermo(1024, 768));
        QWidget finestra;
        finestra.setProperty("osRisVidKey", QStringLiteral("frmProva"));
        finestra.resize(400, 300);
        auto *txt = new QLineEdit(&finestra);
        txt->setObjectName(QStringLiteral("txt_10"));
        txt->setGeometry(100, 50, 120, 20);
        QCOMPARE(AdattaRisVid(Schermo(1024, 768), &finestra, noScala, -2), fattore);
        QCOMPARE(finestra.property("odRisVidVal").toDouble(), fattore);
        QCOMPARE(finestra.size(), dimensione);
        const double applicato = noScala ? 1.0 : fattore;
        QCOMPARE(txt->geometry(), QRect(qRound(100 * applicato), qRound(50 * applicato), qRound(120 * applicato),
                                        qRound(20 * applicato)));
    }

    // A window its layout sizes, loaded and not yet shown: the factor keeps
    // it, at its least size and with its frame, on the screen.
    void finestraConLayoutNelloSchermo_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QSize>("schermo");
        QTest::addColumn<QSize>("minima"); // the least size of its content
        QTest::addColumn<double>("fattoreMassimo");
        QTest::addColumn<int>("immagine"); // the height of a picture kept at its size, 0 none
        QTest::newRow("automatico, 1366x768") << QByteArray() << QSize(1366, 768) << QSize(1000, 660) << 1.28 << 0;
        QTest::newRow("automatico, 1920x1080") << QByteArray() << QSize(1920, 1080) << QSize(1000, 660) << 1.8 << 0;
        QTest::newRow("automatico, larga") << QByteArray() << QSize(1024, 768) << QSize(1000, 300) << 1.28 << 0;
        QTest::newRow("automatico, piccola") << QByteArray() << QSize(1024, 768) << QSize(300, 200) << 1.28 << 0;
        QTest::newRow("automatico, 1366x768 a scala 1,25")
            << QByteArray() << QSize(1093, 614) << QSize(800, 300) << 1.02 << 300;
        QTest::newRow("Generale 1,25") << QByteArray("Generale=1,25\r\n") << QSize(1366, 768) << QSize(1000, 660)
                                       << 1.25 << 0;
        QTest::newRow("Generale 10") << QByteArray("Generale=10\r\n") << QSize(1366, 768) << QSize(300, 200) << 10.0
                                     << 0;
        QTest::newRow("Generale 10, immagine") << QByteArray("Generale=10\r\n") << QSize(1366, 768)
                                               << QSize(300, 200) << 10.0 << 300;
        QTest::newRow("chiave della finestra 3")
            << QByteArray("Generale=-2\r\nfrmProva=3\r\n") << QSize(1024, 768) << QSize(500, 400) << 3.0 << 0;
    }
    void finestraConLayoutNelloSchermo()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QSize, schermo);
        QFETCH(QSize, minima);
        QFETCH(double, fattoreMassimo);
        QFETCH(int, immagine);
        scriviIni(ini);
        const GeometriaSchermo g = Schermo(schermo.width(), schermo.height());
        LeggiFattoriRisVid(g);
        QWidget finestra;
        finestra.setProperty("osRisVidKey", QStringLiteral("frmProva"));
        auto *layout = new QVBoxLayout(&finestra);
        auto *contenuto = new QWidget;
        contenuto->setMinimumSize(minima);
        layout->addWidget(contenuto);
        if (immagine > 0) {
            QPixmap disegno(100, immagine);
            disegno.fill(Qt::blue);
            auto *logo = new QLabel;
            logo->setPixmap(disegno);
            layout->addWidget(logo);
        }
        const double f = AdattaRisVid(g, &finestra, false, -2);
        QCOMPARE(finestra.property("odRisVidVal").toDouble(), f);
        QVERIFY(f > 0 && f <= fattoreMassimo);
        const QSize esterna = finestra.minimumSizeHint().grownBy(CorniceAttesa(&finestra));
        QVERIFY2(esterna.width() <= schermo.width() && esterna.height() <= schermo.height(),
                 qPrintable(QStringLiteral("fattore %1: %2x%3").arg(f).arg(esterna.width()).arg(esterna.height())));
        // Only as much smaller as the screen needs: it then fills the screen
        // one way (a picture that keeps its size leaves room).
        QVERIFY(f == fattoreMassimo || immagine > 0 || esterna.width() * 10 > schermo.width() * 9
                || esterna.height() * 10 > schermo.height() * 9);
    }

    // The message box passes its own factor, resolved at start.
    void fattoreGiaRisolto()
    {
        gdRisVidGenerale = -1;
        QWidget box;
        box.resize(300, 100);
        QCOMPARE(AdattaRisVid(Schermo(1024, 768), &box, false, 1.2), 1.2);
        QCOMPARE(box.size(), QSize(360, 120));
    }

    void controlliEdEsclusioni()
    {
        QWidget finestra;
        finestra.resize(400, 300);
        QFont base = finestra.font();
        base.setPointSizeF(10);
        finestra.setFont(base);

        const auto crea = [&](auto *w, const char *nome, QRect g, QWidget *padre = nullptr) {
            w->setParent(padre ? padre : &finestra);
            w->setObjectName(QString::fromLatin1(nome));
            w->setGeometry(g);
            return w;
        };
        auto *txt3 = crea(new QLineEdit, "txt_3", QRect(10, 10, 100, 20));
        auto *txt4 = crea(new QLineEdit, "txt_4", QRect(10, 40, 100, 20));
        auto *lab = crea(new QLabel(QStringLiteral("Anno:")), "Label1_7", QRect(120, 10, 60, 20));
        auto *pic = crea(new QFrame, "picElab", QRect(10, 100, 200, 100));
        auto *dentro = crea(new QPushButton(QStringLiteral("Ok")), "comOk", QRect(20, 30, 80, 24), pic);
        auto *pulsante = crea(new QPushButton(QStringLiteral("Annulla")), "ComAnnulla", QRect(220, 10, 80, 24));
        QPixmap logo(16, 16);
        logo.fill(Qt::red);
        auto *img = crea(new QLabel, "imgLogo", QRect(300, 200, 16, 16));
        img->setPixmap(logo);
        auto *imgStirata = crea(new QLabel, "imgStirata", QRect(300, 250, 16, 16));
        imgStirata->setPixmap(logo);
        imgStirata->setScaledContents(true);
        auto *linea = crea(new QFrame, "Line1", QRect(0, 90, 400, 2));
        linea->setFrameShape(QFrame::HLine);
        auto *lineaFissa = crea(new QFrame, "Line2", QRect(0, 95, 400, 2));
        lineaFissa->setFrameShape(QFrame::HLine);
        auto *lista = crea(new QListWidget, "lstTipi", QRect(220, 40, 100, 2));
        lista->addItem(QStringLiteral("TK"));
        auto *listaBloccata = crea(new QListWidget, "lstBloccata", QRect(220, 60, 100, 2));
        listaBloccata->setMaximumHeight(2);
        auto *griglia = crea(new QTableWidget(2, 2), "dbgRiga", QRect(10, 210, 200, 80));
        QFont fontIntestazione = base;
        fontIntestazione.setPointSizeF(8);
        griglia->horizontalHeader()->setFont(fontIntestazione);
        griglia->setColumnWidth(0, 50);
        griglia->setColumnWidth(1, 0);

        const QList<EsclusioneRisVid> esclusioni{
            {QStringLiteral("TXT"), 3, 3},        // position and size kept, font grows
            {QStringLiteral("Label1"), -1, 4},    // moved and resized, font kept
            {QStringLiteral("picElab"), 5, 2},    // not an array: the index is not compared
            {QStringLiteral("Line1"), -1, 3},     // a line has no position or size of its own
            {QStringLiteral("Line2"), -1, 4},     // a line's ends go with flag 4
        };
        RidimControlli(&finestra, 1.5, esclusioni);

        QCOMPARE(finestra.size(), QSize(600, 450));
        QCOMPARE(finestra.font().pointSizeF(), 15.0);
        QCOMPARE(txt3->geometry(), QRect(10, 10, 100, 20));
        QCOMPARE(txt3->font().pointSizeF(), 15.0);
        QCOMPARE(txt4->geometry(), QRect(15, 60, 150, 30));
        QCOMPARE(txt4->font().pointSizeF(), 15.0);
        QCOMPARE(lab->geometry(), QRect(180, 15, 90, 30));
        QCOMPARE(lab->font().pointSizeF(), 10.0);
        QCOMPARE(pic->geometry(), QRect(15, 150, 200, 100));
        QCOMPARE(pic->font().pointSizeF(), 10.0); // a picture box keeps its font
        QCOMPARE(dentro->geometry(), QRect(30, 45, 120, 36));
        QCOMPARE(dentro->font().pointSizeF(), 15.0);
        QCOMPARE(pulsante->font().pointSizeF(), 15.0);
        QCOMPARE(img->geometry(), QRect(300, 200, 16, 16));
        QCOMPARE(img->font().pointSizeF(), 10.0);
        QCOMPARE(imgStirata->geometry(), QRect(450, 375, 24, 24));
        QCOMPARE(linea->geometry(), QRect(0, 135, 600, 3));
        QCOMPARE(lineaFissa->geometry(), QRect(0, 95, 400, 2));
        QCOMPARE(griglia->font().pointSizeF(), 15.0);
        QCOMPARE(griglia->horizontalHeader()->font().pointSizeF(), 12.0);
        QCOMPARE(griglia->columnWidth(0), 75); // made for the text, which grows
        QCOMPARE(griglia->columnWidth(1), 0);
        // A list box shows at least a row; one that cannot grow is left.
        QVERIFY(lista->height() * 15.0 > 60);
        QVERIFY(lista->height() >= lista->sizeHintForRow(0));
        QCOMPARE(listaBloccata->maximumHeight(), 3);
        QCOMPARE(listaBloccata->height(), 3);
    }

    void fattoreSenzaEffetto_data()
    {
        QTest::addColumn<double>("fattore");
        QTest::newRow("1") << 1.0;
        QTest::newRow("0") << 0.0;
        QTest::newRow("negativo") << -1.0;
    }
    void fattoreSenzaEffetto()
    {
        QFETCH(double, fattore);
        QWidget finestra;
        finestra.resize(400, 300);
        auto *txt = new QLineEdit(&finestra);
        txt->setGeometry(10, 20, 100, 20);
        const QFont prima = txt->font();
        RidimControlli(&finestra, fattore);
        QCOMPARE(finestra.size(), QSize(400, 300));
        QCOMPARE(txt->geometry(), QRect(10, 20, 100, 20));
        QCOMPARE(txt->font(), prima);
    }

    // A window laid out by a layout: the layout places the controls, their
    // size limits and fonts grow.
    void finestraConLayout()
    {
        QWidget finestra;
        auto *layout = new QVBoxLayout(&finestra);
        auto *pulsante = new QPushButton(QStringLiteral("&Estrai"));
        pulsante->setObjectName(QStringLiteral("ComEstrai"));
        pulsante->setFixedSize(100, 30);
        layout->addWidget(pulsante);
        finestra.resize(300, 200);
        const qreal punti = pulsante->font().pointSizeF();
        RidimControlli(&finestra, 2);
        QCOMPARE(finestra.size(), QSize(600, 400));
        QCOMPARE(pulsante->minimumSize(), QSize(200, 60));
        QCOMPARE(pulsante->maximumSize(), QSize(200, 60));
        QCOMPARE(pulsante->font().pointSizeF(), punti * 2);
    }
};

QTEST_MAIN(TstRisoluzione)
#include "tst_risoluzione.moc"
