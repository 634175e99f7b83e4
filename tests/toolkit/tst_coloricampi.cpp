// Focus colours of the "txt" fields, the error colour kept unless forced,
// and the date check against the smallest accepted date.
#include "ColoriVb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "ProvaToolkit.h"
#include "RegistroDialoghi.h"

#include <QLineEdit>

class TstColoriCampi : public QObject
{
    Q_OBJECT
    std::unique_ptr<FinestraToolkit> f;
    const long fuoco = 0xFFFF80L;
    const long senzaFuoco = 0x80000005L;

private slots:
    void init()
    {
        goMenuClient = new MenuFinto(this);
        glColBackGotFocus = fuoco;
        glColBackLostFocus = senzaFuoco;
        glColoreNormale = 0x80000005L;
        glColoreErrore = 255;
        gsDataMinima = QStringLiteral("01/01/1900");
        RegistroDialoghi::istanza().azzera();
        f = ApriFinestraToolkit();
        QVERIFY(f);
    }
    void cleanup()
    {
        f.reset();
        delete goMenuClient;
        goMenuClient = nullptr;
    }

    // The focus colour follows the focus from field to field.
    void coloreDelFuoco()
    {
        QVERIFY(Fuoco(f->txt(1)));
        QCOMPARE(ColoriVb::sfondo(f->txt(1)), fuoco);
        QVERIFY(Fuoco(f->txt(5)));
        QCOMPARE(ColoriVb::sfondo(f->txt(1)), senzaFuoco);
        QCOMPARE(ColoriVb::sfondo(f->txt(5)), fuoco);
    }

    // Entering a field resets another one still in the focus colour, even
    // without its lost-focus event.
    void altroCampoRiportato()
    {
        ColoriVb::impostaSfondo(f->txt(1), fuoco);
        TxtGotFocus(f->txt(5));
        QCOMPARE(ColoriVb::sfondo(f->txt(1)), senzaFuoco);
        QCOMPARE(ColoriVb::sfondo(f->txt(5)), fuoco);
    }

    void coloriUguali()
    {
        glColBackLostFocus = fuoco;
        ColoriVb::impostaSfondo(f->txt(1), fuoco);
        ColoriVb::impostaSfondo(f->txt(5), 0x00FF00L);
        TxtGotFocus(f->txt(5));
        QCOMPARE(ColoriVb::sfondo(f->txt(5)), fuoco);
        QCOMPARE(ColoriVb::sfondo(f->txt(1)), fuoco);
    }

    void coloreDiErrore_data()
    {
        QTest::addColumn<int>("forza");
        QTest::addColumn<long>("entrando");
        QTest::addColumn<long>("uscendo");
        QTest::newRow("resta rosso") << 0 << 255L << 255L;
        QTest::newRow("forzato") << -1 << 0xFFFF80L << 0x80000005L;
        QTest::newRow("1 non forza") << 1 << 255L << 255L;
    }
    void coloreDiErrore()
    {
        QFETCH(int, forza);
        QFETCH(long, entrando);
        QFETCH(long, uscendo);
        ColoriVb::impostaSfondo(f->txt(1), glColoreErrore);
        TxtGotFocus(f->txt(1), forza);
        QCOMPARE(ColoriVb::sfondo(f->txt(1)), entrando);
        ColoriVb::impostaSfondo(f->txt(1), glColoreErrore);
        TxtLostFocus(f->txt(1), forza);
        QCOMPARE(ColoriVb::sfondo(f->txt(1)), uscendo);
    }

    void controllaData_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("minima");
        QTest::addColumn<int>("modo");
        QTest::addColumn<long>("esito");
        QTest::addColumn<long>("colore");
        QTest::addColumn<bool>("fuocoSulCampo");
        QTest::addColumn<QString>("messaggio");
        const long errata = -657434;
        QTest::newRow("ultimo giorno del 1899") << "31/12/1899" << "01/01/1900" << 1 << errata << 255L << false
                                                << "Data troppo piccola";
        QTest::newRow("la data minima") << "01/01/1900" << "01/01/1900" << 1 << 2L << 0x80000005L << false << "";
        QTest::newRow("data errata") << "31/02/2024" << "01/01/1900" << 1 << errata << 255L << false << "Data errata";
        // Not painted red: the colour is the focus colour of the field's own
        // GotFocus.
        QTest::newRow("modo 2: solo il fuoco") << "31/12/1899" << "01/01/1900" << 2 << errata << 0xFFFF80L << true
                                               << "Data troppo piccola";
        QTest::newRow("modo 3: rosso e fuoco") << "31/02/2024" << "01/01/1900" << 3 << errata << 255L << true
                                               << "Data errata";
        QTest::newRow("modo 0: nulla") << "31/12/1899" << "01/01/1900" << 0 << errata << 0x00FF00L << false
                                       << "Data troppo piccola";
        QTest::newRow("buona su un campo rosso") << "15/03/2024" << "01/01/2000" << 1 << 45366L << 0x80000005L << false
                                                 << "";
        QTest::newRow("campo vuoto") << "" << "01/01/1900" << 1 << 0L << 0x80000005L << false << "";
        // Blanks or a tab left in the box are an empty box, not the empty
        // date 01/01/100 before the minimum.
        QTest::newRow("campo di soli spazi") << "   " << "01/01/1900" << 1 << 0L << 0x80000005L << false << "";
        QTest::newRow("campo con una tabulazione") << "\t" << "01/01/1900" << 3 << 0L << 0x80000005L << false << "";
        QTest::newRow("data tra spazi") << " 01/01/1900 " << "01/01/1900" << 1 << 2L << 0x80000005L << false << "";
        QTest::newRow("senza data minima") << "31/12/1899" << "" << 1 << 1L << 0x80000005L << false << "";
    }
    void controllaData()
    {
        QFETCH(QString, testo);
        QFETCH(QString, minima);
        QFETCH(int, modo);
        QFETCH(long, esito);
        QFETCH(long, colore);
        QFETCH(bool, fuocoSulCampo);
        QFETCH(QString, messaggio);
        gsDataMinima = minima;
        QVERIFY(Fuoco(f->txt(1)));
        QLineEdit *data = f->txt(3);
        data->setText(testo);
        ColoriVb::impostaSfondo(data, QTest::currentDataTag() == QByteArray("buona su un campo rosso") ? 255L : 0x00FF00L);
        QString testoMsg;
        QCOMPARE(ControllaData(data, -2, modo, std::nullopt, &testoMsg), esito);
        QCOMPARE(ColoriVb::sfondo(data), colore);
        QCOMPARE(QApplication::focusWidget() == data, fuocoSulCampo);
        QCOMPARE(testoMsg, messaggio);
        QVERIFY(RegistroDialoghi::istanza().dialoghi().isEmpty());
    }

    void coloreBuonoEMessaggio()
    {
        QLineEdit *data = f->txt(3);
        data->setText(QStringLiteral("02/01/1900"));
        QCOMPARE(ControllaData(data, -2, 1, 0x00FFFFL), 3L);
        QCOMPARE(ColoriVb::sfondo(data), 0x00FFFFL);
        data->setText(QStringLiteral("31/12/1899"));
        QCOMPARE(ControllaData(data, -2, 1, std::nullopt, nullptr, 1), -657434L);
        QCOMPARE(RegistroDialoghi::istanza().testi(), QStringList{QStringLiteral("Data troppo piccola")});
    }

    // Leaving the date field of the window checks it.
    void uscendoDalCampoData()
    {
        QVERIFY(Fuoco(f->txt(3)));
        QTest::keyClicks(f->txt(3), QStringLiteral("31/12/1899"));
        QVERIFY(Fuoco(f->txt(5)));
        QVERIFY(ColoriVb::inErrore(f->txt(3)));
        QVERIFY(Fuoco(f->txt(3)));
        QCOMPARE(ColoriVb::sfondo(f->txt(3)), 255L);
    }
};

QTEST_MAIN(TstColoriCampi)
#include "tst_coloricampi.moc"
