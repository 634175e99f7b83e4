// The collection of loaded windows and the utility object's window and
// database helpers: which windows keep the program alive, showing a window
// (normal, maximised, modal) and repairing an SQLite file.
#include "Forms.h"
#include "UtilGen.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A window whose close can be refused: with rifiuta set, closeEvent ignores the event and the
// window stays open.
class Finestra : public QWidget
{
public:
    explicit Finestra(const QString &nome, const QString &titolo = {})
    {
        setObjectName(nome);
        setWindowTitle(titolo);
    }
    // False by default, so a close is accepted unless a test asks otherwise.
    bool rifiuta = false;

protected:
    void closeEvent(QCloseEvent *e) override { rifiuta ? e->ignore() : e->accept(); }
};

} // namespace

class TstForms : public QObject
{
    Q_OBJECT
    UtilGen u;

private slots:
    // Runs after each test and deletes every window still in the collection, so the next test
    // starts with an empty Forms::Elenco().
    void cleanup()
    {
        for (QWidget *w : Forms::Elenco())
            delete w;
    }

    void caricaEScarica()
    {
        auto *a = new Finestra(QStringLiteral("a"));
        auto *b = new Finestra(QStringLiteral("b"));
        Forms::Carica(a);
        Forms::Carica(b);
        // Loading a again adds no duplicate: the count stays 2, b sits at index 1 (indexes start
        // at 0), and index 2 is past the end and gives null.
        Forms::Carica(a);
        QCOMPARE(Forms::Numero(), 2);
        QCOMPARE(Forms::Finestra(1), b);
        QVERIFY(!Forms::Finestra(2));
        // b now refuses its close, so Scarica fails and b is still loaded, while a closes normally
        // and leaves only b listed.
        b->rifiuta = true;
        QVERIFY(!Forms::Scarica(b));
        QVERIFY(Forms::Caricata(b));
        QVERIFY(Forms::Scarica(a));
        QCOMPARE(Forms::Elenco(), QList<QWidget *>{b});
        delete b; // a window destroyed leaves the collection
        QCOMPARE(Forms::Numero(), 0);
    }

    void chiudibili()
    {
        // The test expects FormsChiudibili to be true while all four windows are visible, and
        // false once frmTSXml alone is hidden.
        Finestra principale(QStringLiteral("frmPrincipale")), conn(QStringLiteral("frmConn")),
            aiuto(QStringLiteral("frmAiuto"), QStringLiteral("Aiuto")), lavoro(QStringLiteral("frmTSXml"));
        QList<QWidget *> tutte{&principale, &conn, &aiuto, &lavoro};
        for (QWidget *w : std::as_const(tutte))
            w->show();
        QVERIFY(u.FormsChiudibili(tutte));
        lavoro.hide();
        QVERIFY(!u.FormsChiudibili(tutte));
    }

    void mostraModale_data()
    {
        QTest::addColumn<int>("stato");
        QTest::addColumn<bool>("massimizzata");
        // stato 0 shows the window normal, 2 maximised, and -1 leaves its state as it is; with
        // style 0 the call returns 0 without waiting, and a null window gives a negative result.
        QTest::newRow("normale") << 0 << false;
        QTest::newRow("massimizzata") << 2 << true;
        QTest::newRow("com'e'") << -1 << false;
    }
    void mostraModale()
    {
        QFETCH(int, stato);
        QFETCH(bool, massimizzata);
        Finestra f(QStringLiteral("f"));
        QCOMPARE(u.MostraModale(&f, stato, 0), 0);
        QVERIFY(f.isVisible());
        QCOMPARE(f.isMaximized(), massimizzata);
        QVERIFY(u.MostraModale(nullptr, 0, 0) < 0);
    }

    // Style 1 waits until the window is hidden.
    void mostraModaleAttende()
    {
        Finestra f(QStringLiteral("f"));
        // The timer fires inside the wait that MostraModale runs for style 1, hiding the window
        // after 20 ms, so the call returns only once the window is hidden; the dialog case ends
        // the same way through accept.
        QTimer::singleShot(20, &f, &QWidget::hide);
        QCOMPARE(u.MostraModale(&f, -1, 1), 0);
        QVERIFY(!f.isVisible());
        QDialog d;
        QTimer::singleShot(20, &d, &QDialog::accept);
        QCOMPARE(u.MostraModale(&d, -1, 1), 0);
        QVERIFY(!d.isVisible());
    }

    // A sound file, one that is no database, one of 0 bytes and a missing
    // one: only the first is repaired, and none is made a new database.
    void riparaDb_data()
    {
        QTest::addColumn<bool>("database");
        QTest::addColumn<bool>("scritto");
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<int>("esito");
        QTest::newRow("database") << true << false << QByteArray() << 0;
        // Each case that is not a database expects 3343, whether the file holds 4096 bytes of
        // junk, is empty or is missing.
        QTest::newRow("non un database") << false << true << QByteArray(4096, 'x') << 3343;
        QTest::newRow("vuoto") << false << true << QByteArray() << 3343;
        QTest::newRow("mancante") << false << false << QByteArray() << 3343;
    }
    void riparaDb()
    {
        QFETCH(bool, database);
        QFETCH(bool, scritto);
        QFETCH(QByteArray, contenuto);
        QFETCH(int, esito);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ditta.db"));
        if (database) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crea"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)")));
            QVERIFY(q.exec(QStringLiteral("CREATE INDEX ib ON t (b)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES (1, 'x')")));
            db.close();
        } else if (scritto) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenuto);
        }
        // Runs once db has gone out of scope, and also in the cases where no connection named
        // "crea" was ever added.
        QSqlDatabase::removeDatabase(QStringLiteral("crea"));
        QCOMPARE(u.RiparaDb(file), esito);
        // The file exists afterwards only if the test made it, so RiparaDb creates nothing for a
        // missing file and leaves a written file at its original size.
        QCOMPARE(QFile::exists(file), database || scritto);
        if (scritto)
            QCOMPARE(QFileInfo(file).size(), qint64(contenuto.size()));
    }
};

QTEST_MAIN(TstForms)
#include "tst_forms.moc"
