// The Ctrl keys of a window offered to the real stand-in menu host over
// its socket: the program started by menuhost, the key pressed in a field,
// the request "TastiCtrl" with the key code (negated with Shift) and what
// the host's answer does to the field.
#include "ProvaMenuHost.h"

#include <QRegularExpression>
#include <QtTest>

class TstTastiCtrl : public QObject
{
    Q_OBJECT
    ProvaMenuHost prova;

    // Runs menuhost answering "TastiCtrl" with `risposta`; the log lines.
    QStringList esegui(const QByteArray &risposta)
    {
        return prova
            .esegui("[Programma]\nEseguibile=" VITRAL_TOOLKIT "\nP=p-ts ctrl\nF=frmProvaToolkit\n"
                    "[Menu]\nFileIni=nordawin.ini\nDataLavoro=15/03/2024\nTerminale=T1\n"
                    "[Lancio]\nosParam=/F:frmProvaToolkit\n"
                    "[Variabili]\nNomeDBAzie=ditta.db\nVersMenu=1.07\n"
                    "[Richieste]\nPrepProcCorr=R1\nAddSeg=R2\nTastiCtrl="
                        + risposta + "\n",
                    {QStringLiteral("attendi-fine")})
            .log;
    }

private slots:
    void initTestCase() { QVERIFY(prova.prepara(QStringLiteral(VITRAL_MENUHOST))); }

    void risposte_data()
    {
        QTest::addColumn<QByteArray>("risposta");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("testo2");
        QTest::newRow("un testo da scrivere") << QByteArray("DCiao") << "Ciao" << "Ciao";
        QTest::newRow("il menu usa il tasto") << QByteArray("1") << "abc" << "abc";
        // Left to the field: Ctrl+X cuts the selected text.
        QTest::newRow("il tasto prosegue") << QByteArray("0") << "" << "";
    }
    void risposte()
    {
        QFETCH(QByteArray, risposta);
        QFETCH(QString, testo);
        QFETCH(QString, testo2);
        const QStringList log = esegui(risposta);
        // What tells the keys' story, for a failure's message.
        const QString tutto = log.filter(QRegularExpression(QStringLiteral("TastiCtrl|ScriviVar|errore|fine-processo")))
                                  .join(u'\n');
        QVERIFY2(log.contains(QStringLiteral("richiesta Richiesta [\"TastiCtrl\",\"Tutti\",88]")), qPrintable(tutto));
        QVERIFY2(log.contains(QStringLiteral("richiesta Richiesta [\"TastiCtrl\",\"Tutti\",-88]")), qPrintable(tutto));
        const auto scritto = [&log](const QString &nome, const QString &valore) {
            for (const QString &riga : log)
                if (riga.startsWith(QStringLiteral("richiesta ScriviVar [\"%1\",").arg(nome)))
                    return riga.endsWith(QStringLiteral(",\"%1\"]").arg(valore));
            return false;
        };
        QVERIFY2(scritto(QStringLiteral("testo"), testo), qPrintable(tutto));
        QVERIFY2(scritto(QStringLiteral("testo2"), testo2), qPrintable(tutto));
        QVERIFY2(log.contains(QStringLiteral("fine-processo 0")), qPrintable(tutto));
    }
};

QTEST_MAIN(TstTastiCtrl)
#include "tst_tastictrl.moc"
