// The run command's two stages (tools/menuhost/estrazione.ini, then
// esempio.ini) work on the same firm with the same working date, so the
// export window proposes the year whose documents the extraction wrote.
#include "FileIni.h"

#include <QDate>
#include <QtTest>

class TstImpostazioniDemo : public QObject
{
    Q_OBJECT

    static QString valore(const char *file, const QString &sezione, const QString &chiave)
    {
        QString v;
        if (!FileIni::Leggi(QStringLiteral(VITRAL_MENUHOST_SORGENTI "/") + QLatin1String(file), sezione, chiave, v))
            return {};
        return v;
    }

private slots:
    void stessaDittaEStessaData_data()
    {
        QTest::addColumn<QString>("sezione");
        QTest::addColumn<QString>("chiave");
        QTest::newRow("data di lavoro") << "Menu" << "DataLavoro";
        QTest::newRow("file INI") << "Menu" << "FileIni";
        QTest::newRow("database della ditta") << "Variabili" << "NomeDBAzie";
    }
    void stessaDittaEStessaData()
    {
        QFETCH(QString, sezione);
        QFETCH(QString, chiave);
        const QString estrazione = valore("estrazione.ini", sezione, chiave);
        QVERIFY(!estrazione.isEmpty());
        QCOMPARE(valore("esempio.ini", sezione, chiave), estrazione);
    }

    void dataDiLavoroValida()
    {
        QVERIFY(QDate::fromString(valore("esempio.ini", QStringLiteral("Menu"), QStringLiteral("DataLavoro")),
                                  QStringLiteral("dd/MM/yyyy"))
                    .isValid());
    }
};

QTEST_MAIN(TstImpostazioniDemo)
#include "tst_impostazionidemo.moc"
