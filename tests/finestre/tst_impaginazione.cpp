// What a person sees, on every window the program can open (GiroFinestre.h),
// loaded on the demo firm on a screen of the size the test program runs
// with (tst_impaginazione_1280x1024 and _1024x768), and on a small screen, a
// laptop's and a large one with the larger font of their desktop
// (_1024x768_11pt, _1366x768_11pt, _1920x1080_11pt), and on desktops that
// scale everything (_1366x768_scala125, _1920x1080_11pt_scala150): each
// window fits its content and the screen
// (Impaginazione.h). One case per window; a failure lists every control
// that does not fit and why.
#include "GiroFinestre.h"
#include "Impaginazione.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QStyleFactory>
#include <QtTest>

class TstImpaginazione : public QObject
{
    Q_OBJECT
    GiroFinestre giro;

private slots:
    void initTestCase()
    {
        GiroFinestre::TaciAvvisiPiattaforma();
        // The font Debian's desktop gives, the same on every machine; or of
        // the size VITRAL_PUNTI_PROVA says, for a desktop set to a larger one.
        const int punti = qEnvironmentVariableIntValue("VITRAL_PUNTI_PROVA");
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), punti > 0 ? punti : 9));
        QString motivo;
        QVERIFY2(giro.Avvia(QStringLiteral(VITRAL_DEMO), QStringLiteral(VITRAL_AIUTO), &motivo), qPrintable(motivo));
        qInfo("schermo %dx%d, carattere di %d punti", QGuiApplication::primaryScreen()->size().width(),
              QGuiApplication::primaryScreen()->size().height(), QApplication::font().pointSize());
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
            [&](QWidget *finestra, QWidget *apertaDa) {
                RegoleImpaginazione regole;
                regole.righeGriglia = c.righeGriglia;
                regole.oltreIlGenitore = c.oltreIlGenitore;
                difetti = DifettiImpaginazione(finestra, apertaDa, regole);
            },
            &motivo);
        QVERIFY2(vista, qPrintable(motivo));
        for (const QString &d : std::as_const(difetti))
            qInfo("%s: %s", qPrintable(caso), qPrintable(d));
        QVERIFY2(difetti.isEmpty(), qPrintable(QStringLiteral("%1: %2 difetti").arg(caso).arg(difetti.size())));
    }
};

QTEST_MAIN(TstImpaginazione)
#include "tst_impaginazione.moc"
