// The Ctrl keys of a window offered to the real stand-in menu host over
// its socket: the program started by menuhost, the key pressed in a field,
// the request "TastiCtrl" with the key code (negated with Shift) and what
// the host's answer does to the field.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TstTastiCtrl : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QString file(const QString &nome) const { return dir.filePath(nome); }
    void scrivi(const QString &nome, const QByteArray &testo)
    {
        QFile f(file(nome));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo);
    }

    // Runs menuhost answering "TastiCtrl" with `risposta`; the log lines.
    QStringList esegui(const QByteArray &risposta)
    {
        scrivi(QStringLiteral("menu.ini"),
               "[Programma]\nEseguibile=" VITRAL_TOOLKIT "\nP=p-ts ctrl\nF=frmProvaToolkit\n"
               "[Menu]\nFileIni=nordawin.ini\nDataLavoro=15/03/2024\nTerminale=T1\n"
               "[Lancio]\nosParam=/F:frmProvaToolkit\n"
               "[Variabili]\nNomeDBAzie=ditta.db\nVersMenu=1.07\n"
               "[Richieste]\nPrepProcCorr=R1\nAddSeg=R2\nTastiCtrl="
                   + risposta + "\n");
        scrivi(QStringLiteral("script.txt"), "attendi-fine\n");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VITRAL_REGISTRO_DIALOGHI"), file(QStringLiteral("dialoghi.txt")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VITRAL_MENUHOST),
                {QStringLiteral("--log"), file(QStringLiteral("log.txt")), QStringLiteral("--script"),
                 file(QStringLiteral("script.txt")), file(QStringLiteral("menu.ini"))});
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
        QFile log(file(QStringLiteral("log.txt")));
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crea"));
            db.setDatabaseName(file(QStringLiteral("ditta.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Monete (Moneta VARCHAR(10), NumDec INTEGER, NumDecGest INTEGER, "
                                          "Operatore VARCHAR(1), Cee VARCHAR(1))")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("crea"));
        scrivi(QStringLiteral("nordawin.ini"), "[Parametri Generali]\r\nOrdIniDBase=ditta.ini\r\n[Menu]\r\nNomeDB=menu.db\r\n");
    }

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
