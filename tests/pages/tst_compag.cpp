// The record page on a small table of an SQLite file and (as tst_compag_pg)
// of PostgreSQL: the fields' kinds, specs and display formats, the composite
// field, what counts as changed, searching, moving in key order with a key
// part held, inserting, changing and deleting, the hooks called only for
// the operations asked and at their moments, a hook that fails, the retry
// answer, the list's entry points and a read-only page.
#include "ColoriVb.h"
#include "ComPag.h"
#include "ContaRighe.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "NumeroErrore.h"
#include "SupportoPg.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <functional>

namespace {

// A window served by the page: it records the hooks and the messages, and
// lets a test act in a hook.
class FinestraPagina : public QWidget, public ClientePagina
{
public:
    // Each of the seven line edits is a child of the window, so Qt deletes it with the window.
    // Each is stored in campi under its object name, which is how campo() and the tests reach it.
    // The toolbar stays empty here; the test's init fills it through ImpostaToolbar.
    FinestraPagina()
    {
        for (const char *n : {"anno", "numero", "cliente", "descr", "data", "importo", "conteggio"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(n));
            campi.insert(QString::fromLatin1(n), e);
        }
        barra = new QToolBar(this);
    }

    // QHash::value gives nullptr for a name that is not one of the seven, so a misspelt name fails
    // at its first use, not here.
    QLineEdit *campo(const QString &nome) const { return campi.value(nome); }

    // The page is a member, so it lives exactly as long as the window that the test fixture
    // replaces in every init.
    ComPag pagina;
    QHash<QString, QLineEdit *> campi;
    QToolBar *barra;
    // Holds one entry per hook call, in order: "Pri op" before and "Dop op" after. The after-call
    // for ComPag::OpPulsanti is written as "Dop 1 " followed by the first data value. The tests
    // see it as "Dop 1 1" on a found row, "Dop 1 2" on a new one and "Dop 1 7" on a read-only
    // page.
    QStringList chiamate;
    // Page questions and shown errors land in one list, in the order they happened, so a test can
    // check both what was asked and what failed.
    QStringList messaggi;
    // The answer returned to every question the page asks. abbandono uses 1, 2 and 3 for save,
    // leave and cancel, and cancella uses 1 and 2 for yes and no; the default 1 accepts.
    int risposta = 1;
    // Optional test action run after the call is recorded; prima is true for the before-hook. It
    // may set the reply rit, read or change dati, write into fields, or throw ErroreVb to make the
    // hook fail.
    std::function<void(int operazione, bool prima, QVariant &risposta, QVariantList &dati)> azione;

    // Always returns 0; any reply that matters to the page goes through rit, which only azione
    // changes.
    QVariant PersPagPri(int op, QVariant &rit, QVariantList &dati) override
    {
        chiamate << QStringLiteral("Pri %1").arg(op);
        if (azione)
            azione(op, true, rit, dati);
        return 0;
    }
    // The after-hook records OpPulsanti with its first data value, because the tests use that
    // value to tell found, new and read-only states apart.
    QVariant PersPagDop(int op, QVariant &rit, QVariantList &dati) override
    {
        chiamate << (op == ComPag::OpPulsanti ? QStringLiteral("Dop 1 %1").arg(dati.value(0).toInt())
                                              : QStringLiteral("Dop %1").arg(op));
        if (azione)
            azione(op, false, rit, dati);
        return 0;
    }
    // The button list and the third argument are ignored; every question gets the same stored
    // answer.
    int MessaggioPagina(const QString &testo, const QStringList &, int) override
    {
        messaggi << testo;
        return risposta;
    }
    // Formats the error as "Errore(number): description", which is the text hookCheFallisce
    // compares against.
    void ErrorePagina(const ErroreVb &e) override
    {
        messaggi << QStringLiteral("Errore(%1): %2").arg(e.numero()).arg(e.descrizione());
    }
};

} // namespace

// Each test shares one connection and one table, Prova, opened once. init empties the table and
// builds a fresh window and page, so no page state carries from one test to the next.
class TstComPag : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString nomeDb;
    // Filled by VITRAL_DB_PROVA together with nomeDb, and passed to SupportoPg::eliminaSchema at
    // the end.
    QString schema;
    GestoreDb db;
    QString conn;
    // Held by pointer so that init can replace the window for each test and cleanupTestCase can
    // destroy it before the connection closes.
    std::unique_ptr<FinestraPagina> f;

    ComPag &p() { return f->pagina; }
    QLineEdit *campo(const QString &n) { return f->campo(n); }
    void esegui(const QString &sql, const QVariantList &v = {}) { db.Esegui(conn, sql, v); }
    // Every row made here has the composite 1/10/0001, the date of 1 March of its year and
    // Conteggio 0; importo is passed as text and defaults to "0".
    void riga(int anno, long num, const QString &descr, const QString &importo = QStringLiteral("0"))
    {
        esegui(QStringLiteral("INSERT INTO Prova (Anno, NumRif, Gruppo, Mastro, Conto, Descr, DataDoc, Importo, Conteggio) "
                              "VALUES (?, ?, '1', '10', '0001', ?, ?, ?, 0)"),
               {anno, qlonglong(num), descr, QDate(anno, 3, 1), importo});
    }
    // Reads the row by its full key through a snapshot recordset. A missing row returns
    // "<nessuna>", so a test expecting a real value fails instead of matching an empty text.
    QString leggi(const QString &colonna, int anno, long num)
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db, conn, {}, QStringLiteral("SELECT * FROM Prova WHERE Anno = ? AND NumRif = ?"), false,
                                  GestoreRecordset::Snapshot, {anno, qlonglong(num)});
        return rs.Vuoto(h) ? QStringLiteral("<nessuna>") : rs.LeggiTesto(h, colonna);
    }
    long righe() { return ContaRighe(db, conn, QStringLiteral("SELECT COUNT(*) AS n FROM Prova")); }
    // Built from the fields as shown, not from the database, so a failed search or an empty number
    // still gives a value such as "2024/9" or "2022/".
    QString chiave() { return campo("anno")->text() + u'/' + campo("numero")->text(); }
    // Searches the toolbar's actions by object name and returns nullptr when none matches. Callers
    // dereference the result at once, relying on ImpostaToolbar having named each action after its
    // button.
    QAction *pulsante(const QString &k)
    {
        for (QAction *a : f->barra->actions())
            if (a->objectName() == k)
                return a;
        return nullptr;
    }
    // Types both key parts and presses Ricerca. The result is true when a row is shown or a new
    // one is started, and false when nothing is shown.
    bool cerca(const QString &anno, const QString &numero)
    {
        campo("anno")->setText(anno);
        campo("numero")->setText(numero);
        return p().EseguiPulsante(QStringLiteral("Ricerca"));
    }

private slots:
    void initTestCase()
    {
        // Yields the database name and schema for the suite's SQLite file or PostgreSQL schema;
        // the file path is used for the SQLite case.
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("pagina.db")));
        conn = db.ApriConnessione(nomeDb);
        esegui(QStringLiteral("CREATE TABLE Prova (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, "
                              "Gruppo VARCHAR(10) NOT NULL, Mastro VARCHAR(10) NOT NULL, Conto VARCHAR(20) NOT NULL, "
                              "Descr VARCHAR(50), DataDoc DATE, Importo NUMERIC(19,4), Conteggio INTEGER, "
                              "PRIMARY KEY (Anno, NumRif))"));
    }

    // The order matters: the window and its page go first while the connection is still open, then
    // the connection closes, then the schema is dropped.
    void cleanupTestCase()
    {
        f.reset();
        db.ChiudiConnessione(conn);
        SupportoPg::eliminaSchema(schema);
    }

    void init()
    {
        // Emptied before the new window is built, so the page never starts on rows left by the
        // previous test.
        esegui(QStringLiteral("DELETE FROM Prova"));
        f = std::make_unique<FinestraPagina>();
        ComPag &pg = p();
        pg.osTabella = QStringLiteral("Prova");
        pg.osMsgInserisci = QStringLiteral("Impostare a 0 il numero per inserire\n");
        // A comma-terminated list of error numbers. 3022 is the number the save hook receives for
        // the duplicate insertion in risposteDopoRifiuto, which then shows no message.
        pg.osErrGestiti = QStringLiteral("3022,3146,");
        // The key's default 2024 appears in the field on an empty page, as paginaVuota checks. All
        // fields must be added before ImpostaForm, which checks them against the table (see
        // campoInesistente).
        pg.AggiungiCampo(QStringLiteral("Anno"), campo("anno"), QStringLiteral("Anno"), 1, 2024, QStringLiteral("4"));
        pg.AggiungiCampo(QStringLiteral("NumRif"), campo("numero"), QStringLiteral("Numero"), 1, {}, QStringLiteral("6"),
                         1, QStringLiteral("0"));
        // A column name starting with "|-|" joins the three columns Gruppo, Mastro and Conto with
        // "-": for example "1", "10", "0001" is shown as "1-10-0001". The true flag, as on
        // DataDoc, makes the field required; nuovoESalva gets "Campo obbligatorio: Data" from it.
        pg.AggiungiCampo(QStringLiteral("|-|Gruppo|Mastro|Conto"), campo("cliente"), QStringLiteral("Cliente"), 0,
                         QStringLiteral("1-10-0009"), {}, true);
        pg.AggiungiCampo(QStringLiteral("Descr"), campo("descr"), QStringLiteral("Descrizione"), 0, QStringLiteral("nuova"));
        pg.AggiungiCampo(QStringLiteral("DataDoc"), campo("data"), QStringLiteral("Data"), 0, {}, {}, true);
        // With this spec and format, 1234.5 is shown as "1.234,50". Three decimals are rounded to
        // two, four decimals or fifteen digits are refused, and a sign is accepted; specNumeriche
        // checks each case.
        pg.AggiungiCampo(QStringLiteral("Importo"), campo("importo"), QStringLiteral("Importo"), 0, {},
                         QStringLiteral("-14.3"), false, QStringLiteral("#,##0.00"));
        // The format "#,###" shows zero as an empty field. This spec refuses a sign and eight
        // digits.
        pg.AggiungiCampo(QStringLiteral("Conteggio"), campo("conteggio"), QStringLiteral("Conteggio"), 0, {},
                         QStringLiteral("7"), false, QStringLiteral("#,###"));
        // Only these operations reach the window's hooks. momentiDeiHook shows that a page
        // enabling only 5 produces nothing but "Dop 5".
        for (int op : {1, 3, 4, 5, 7, 8, 9, 12, 16, 25, 27})
            pg.AbilitaPers(op);
        QWidget *lista = nullptr;
        pg.ImpostaForm(f.get(), &db, conn, lista);
        // Clearing after the binding means each test sees only the hooks caused by its own
        // actions, not those from setting up the form and toolbar.
        pg.ImpostaToolbar(QStringLiteral("p-ts"), f->barra);
        f->chiamate.clear();
    }

    void paginaVuota()
    {
        // Before any search the operation flag is 0. Save is disabled while search is enabled.
        QCOMPARE(p().oiFlagOpe(), 0);
        QCOMPARE(campo("anno")->text(), QStringLiteral("2024")); // the key's default
        QCOMPARE(campo("descr")->text(), QString());
        QVERIFY(!pulsante(QStringLiteral("Salva"))->isEnabled());
        QVERIFY(pulsante(QStringLiteral("Ricerca"))->isEnabled());
        // TastoPremuto maps a letter to the button name it triggers; here S gives Salva and U
        // gives Successivo.
        int tasto = 'S';
        QCOMPARE(p().TastoPremuto(tasto), QStringLiteral("Salva"));
        tasto = 'U';
        QCOMPARE(p().TastoPremuto(tasto), QStringLiteral("Successivo"));
        QCOMPARE(p().CampoDaControllo(campo("cliente")), QStringLiteral("|-|Gruppo|Mastro|Conto"));
        // A line edit never given to AggiungiCampo is unknown to the page and raises
        // CampoNonTrovato, just like an unknown name passed to ocCampi.
        QLineEdit estraneo;
        QCOMPARE(NumeroErrore([&] { p().CampoDaControllo(&estraneo); }), long(ErroreVb::CampoNonTrovato));
        QCOMPARE(NumeroErrore([&] { p().ocCampi(QStringLiteral("Inesistente")); }), long(ErroreVb::CampoNonTrovato));
        QCOMPARE(p().ocCampi(QStringLiteral("anno")).osDescrizione, QStringLiteral("Anno"));
    }

    // A field the table does not have is refused when the page is bound.
    void campoInesistente()
    {
        // A separate page on the stack, so the failed binding cannot affect the fixture's page.
        FinestraPagina altra;
        altra.pagina.osTabella = QStringLiteral("Prova");
        altra.pagina.AggiungiCampo(QStringLiteral("Manca"), altra.campo("descr"), {}, 0);
        QWidget *lista = nullptr;
        QCOMPARE(NumeroErrore([&] { altra.pagina.ImpostaForm(&altra, &db, conn, lista); }),
                 long(ErroreVb::CampoNonTrovato));
    }

    // In the "zeri" row, -0.5 keeps its sign as "-0,50", the count 0 shows empty and the date
    // 0100-01-01 shows empty as the empty date. The key number 7 appears without grouping.
    void formati_data()
    {
        QTest::addColumn<QString>("importo");
        QTest::addColumn<int>("conteggio");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("mostrati"); // importo, conteggio, data, cliente, numero
        QTest::newRow("migliaia") << "1234.5" << 1234 << "2024-03-01"
                                  << QStringList{"1.234,50", "1.234", "01/03/2024", "1-10-0001", "7"};
        QTest::newRow("zeri") << "-0.5" << 0 << "0100-01-01" << QStringList{"-0,50", "", "", "1-10-0001", "7"};
    }
    void formati()
    {
        QFETCH(QString, importo);
        QFETCH(int, conteggio);
        QFETCH(QString, data);
        QFETCH(QStringList, mostrati);
        esegui(QStringLiteral("INSERT INTO Prova (Anno, NumRif, Gruppo, Mastro, Conto, Descr, DataDoc, Importo, Conteggio) "
                              "VALUES (2024, 7, '1', '10', '0001', 'x', ?, ?, ?)"),
               {QDate::fromString(data, Qt::ISODate), importo, conteggio});
        QVERIFY(cerca(QStringLiteral("2024"), QStringLiteral("7")));
        // The flag is 1 on a found row. The display conversions that follow must not count as
        // changes, so CampiCambiati stays empty.
        QCOMPARE(p().oiFlagOpe(), 1);
        QCOMPARE((QStringList{campo("importo")->text(), campo("conteggio")->text(), campo("data")->text(),
                              campo("cliente")->text(), campo("numero")->text()}),
                 mostrati);
        QCOMPARE(p().CampiCambiati(), QString());
    }

    void specNumeriche_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("buono");
        QTest::addColumn<QString>("mostrato");
        // The display keeps the two decimals of its format.
        QTest::newRow("tre decimali") << "importo" << "1.234,567" << true << "1.234,57";
        // The two rows differ in that three decimals are rounded to the format's two while four
        // are refused outright.
        QTest::newRow("quattro decimali") << "importo" << "12,3456" << false << "12,3456";
        QTest::newRow("negativo ammesso") << "importo" << "-5" << true << "-5,00";
        QTest::newRow("punto decimale") << "importo" << "2.5" << true << "2,50";
        // "1.234" was saved as 1,23 once shown with two decimals.
        QTest::newRow("punto e tre cifre") << "importo" << "1.234" << false << "1.234";
        QTest::newRow("punto e tre cifre, negativo") << "importo" << "-12.500" << false << "-12.500";
        // A zero before the point cannot be a thousands group, so "0.125" is read as a decimal and
        // shown rounded as "0,13".
        QTest::newRow("zero, punto e tre cifre") << "importo" << "0.125" << true << "0,13";
        QTest::newRow("punti e virgola") << "importo" << "1.234.567,5" << true << "1.234.567,50";
        QTest::newRow("quindici cifre") << "importo" << "123456789012345" << false << "123456789012345";
        QTest::newRow("segno non ammesso") << "conteggio" << "-1" << false << "-1";
        QTest::newRow("otto cifre") << "conteggio" << "12345678" << false << "12345678";
        QTest::newRow("migliaia") << "conteggio" << "1.234" << true << "1.234";
        QTest::newRow("milioni") << "conteggio" << "1.234.567" << true << "1.234.567";
        // A point that groups no thousands is no grouping: it was dropped,
        // "1.5" read as 15 and "12.34" as 1.234.
        QTest::newRow("intero con punto e una cifra") << "conteggio" << "1.5" << false << "1.5";
        QTest::newRow("intero con punto e due cifre") << "conteggio" << "12.34" << false << "12.34";
        QTest::newRow("intero con punto e quattro cifre") << "conteggio" << "1.2345" << false << "1.2345";
        QTest::newRow("punto che non raggruppa, e virgola") << "importo" << "1.23,5" << false << "1.23,5";
        QTest::newRow("migliaia e virgola, negativo") << "importo" << "-12.345,6" << true << "-12.345,60";
        // Zero is valid, but the "#,###" format shows it as an empty field.
        QTest::newRow("zero") << "conteggio" << "0" << true << "";
        QTest::newRow("lettere") << "conteggio" << "abc" << false << "abc";
        QTest::newRow("data errata") << "data" << "31/02/2024" << false << "31/02/2024";
        // A short date is accepted and rewritten in full, so "5/3/24" becomes "05/03/2024".
        QTest::newRow("data breve") << "data" << "5/3/24" << true << "05/03/2024";
    }
    void specNumeriche()
    {
        QFETCH(QString, campo);
        QFETCH(QString, testo);
        QFETCH(bool, buono);
        QFETCH(QString, mostrato);
        QLineEdit *e = f->campo(campo);
        e->setText(testo);
        // ValidaCampo returns whether the text is valid. On success it rewrites the display in the
        // field's format; on failure it leaves the text and marks the field with the error colour.
        QCOMPARE(p().ValidaCampo(p().CampoDaControllo(e)), buono);
        QCOMPARE(e->text(), mostrato);
        QCOMPARE(ColoriVb::inErrore(e), !buono);
        // Entered again for typing, a wrong text stays as it was typed.
        if (!buono) {
            // The second argument true prepares the field for typing, which on a valid field may
            // change its text; a refused text must come back unchanged.
            p().DescrizioneCampo(p().CampoDaControllo(e), true);
            QCOMPARE(e->text(), mostrato);
        }
    }

    // Empty exactly when nothing changed: a number typed again in another
    // form is the same number; the key counts when asked.
    void campiCambiati()
    {
        riga(2024, 1, QStringLiteral("alfa"), QStringLiteral("1234.5"));
        // No row has been shown yet, so there is nothing to compare against and the list is empty.
        QCOMPARE(p().CampiCambiati(), QString()); // nothing shown
        QVERIFY(cerca(QStringLiteral("2024"), QStringLiteral("1")));
        QVERIFY(!pulsante(QStringLiteral("Salva"))->isEnabled());
        campo("importo")->setText(QStringLiteral("1234,50"));
        // Spaces around the composite's parts are ignored, so this still equals the stored
        // 1/10/0001 and, with the retyped amount, leaves the list empty and Save disabled.
        campo("cliente")->setText(QStringLiteral(" 1 - 10 - 0001"));
        p().CampoCambiato();
        QCOMPARE(p().CampiCambiati(), QString());
        QCOMPARE(p().VarDati(-1), QString());
        QVERIFY(!pulsante(QStringLiteral("Salva"))->isEnabled());
        campo("descr")->setText(QStringLiteral("beta"));
        p().CampoCambiato();
        // Each changed column appears followed by a comma, the same shape as osErrGestiti.
        // CampoCambiato refreshes Save from it.
        QCOMPARE(p().CampiCambiati(), QStringLiteral("Descr,"));
        QVERIFY(pulsante(QStringLiteral("Salva"))->isEnabled());
        campo("descr")->setText(QStringLiteral("alfa"));
        campo("numero")->setText(QStringLiteral("2"));
        // Putting back "alfa" removes Descr from the list. The changed number counts only when the
        // key is asked for, here with true.
        QCOMPARE(p().CampiCambiati(true), QStringLiteral("NumRif,"));
        QCOMPARE(p().CampiCambiati(false), QString());
        // VarDati(-1) lists the changed columns including the key. VarDati(3) gives the text of
        // the field added fourth, Descr, counting from 0.
        QCOMPARE(p().VarDati(-1), QStringLiteral("NumRif,"));
        QCOMPARE(p().VarDati(3), QStringLiteral("alfa"));
    }

    // The hooks come only for the operations asked, at their moments.
    void momentiDeiHook()
    {
        riga(2024, 1, QStringLiteral("alfa"));
        QVERIFY(cerca(QStringLiteral("2024"), QStringLiteral("1")));
        // A found row gives the before-search hook, the button state with 1, the after-hook for 5,
        // and then the after-search hook last.
        QCOMPARE(f->chiamate, (QStringList{"Pri 3", "Dop 1 1", "Dop 5", "Dop 3"}));
        // This page enables only operation 5, has no toolbar and no descriptions, so any other
        // hook appearing would show the enabling list being ignored.
        FinestraPagina solo;
        solo.pagina.osTabella = QStringLiteral("Prova");
        solo.pagina.AggiungiCampo(QStringLiteral("Anno"), solo.campo("anno"), {}, 1, {}, QStringLiteral("4"));
        solo.pagina.AggiungiCampo(QStringLiteral("NumRif"), solo.campo("numero"), {}, 1, {}, QStringLiteral("6"));
        solo.pagina.AbilitaPers(5);
        QWidget *lista = nullptr;
        solo.pagina.ImpostaForm(&solo, &db, conn, lista);
        solo.campo("anno")->setText(QStringLiteral("2024"));
        solo.campo("numero")->setText(QStringLiteral("1"));
        QVERIFY(solo.pagina.EseguiPulsante(QStringLiteral("Ricerca")));
        QCOMPARE(solo.chiamate, QStringList{"Dop 5"});
    }

    void nonTrovato()
    {
        QVERIFY(!cerca(QStringLiteral("2024"), QStringLiteral("9")));
        QCOMPARE(p().oiFlagOpe(), 0);
        // The message is "Dato non trovato", a CR LF, and then osMsgInserisci without its trailing
        // newline. The typed key stays in the fields.
        QCOMPARE(f->messaggi, QStringList{"Dato non trovato\r\nImpostare a 0 il numero per inserire"});
        QCOMPARE(chiave(), QStringLiteral("2024/9"));
    }

    // A new row: the number taken before its defaults, the composite written
    // to its three columns, an empty date as the suite's empty date.
    void nuovoESalva()
    {
        // Setting oiInserisci before the search makes a number of 0 start a new row. The number is
        // written in the before-hook of the new-row operation, before the defaults are applied,
        // and must survive them. The after-hook of the emptying receives true as its second data
        // value.
        f->azione = [this](int op, bool prima, QVariant &, QVariantList &dati) {
            if (prima && op == ComPag::OpRicerca)
                p().oiInserisci = 1;
            if (prima && op == ComPag::OpNuovo)
                campo("numero")->setText(QStringLiteral("5"));
            if (!prima && op == ComPag::OpSvuotato)
                QVERIFY(dati.value(1).toBool());
        };
        QVERIFY(cerca(QStringLiteral("2024"), QStringLiteral("0")));
        QCOMPARE(p().oiFlagOpe(), 2);
        // The sequence is: search before, new row before, button state 2, emptied after, new row
        // after, and search after last.
        QCOMPARE(f->chiamate, (QStringList{"Pri 3", "Pri 12", "Dop 1 2", "Dop 8", "Dop 12", "Dop 3"}));
        QCOMPARE(campo("numero")->text(), QStringLiteral("5"));
        QCOMPARE(campo("cliente")->text(), QStringLiteral("1-10-0009"));
        QCOMPARE(campo("descr")->text(), QStringLiteral("nuova"));
        // Defaults written into a new row do not count as changes, so CampiCambiati stays empty
        // until the user types.
        QCOMPARE(p().CampiCambiati(), QString());
        // On a new row Successivo is disabled and the year, a key part, becomes read-only.
        QVERIFY(!pulsante(QStringLiteral("Successivo"))->isEnabled());
        QVERIFY(campo("anno")->isReadOnly());
        // Nothing stored before the save; the required date is asked for.
        QCOMPARE(righe(), 0L);
        QVERIFY(!p().EseguiPulsante(QStringLiteral("Salva")));
        QCOMPARE(f->messaggi.last(), QStringLiteral("Campo obbligatorio: Data"));
        campo("data")->setText(QStringLiteral("12/03/2024"));
        // The composite is typed with stray spaces. It is saved split across Mastro "20" and Conto
        // "0300", leading zeros kept, and shown back normalised as "1-20-0300".
        campo("cliente")->setText(QStringLiteral(" 1-20 -0300"));
        campo("importo")->setText(QStringLiteral("12,5"));
        f->chiamate.clear();
        QVERIFY(p().EseguiPulsante(QStringLiteral("Salva")));
        QCOMPARE(p().oiFlagOpe(), 1);
        // After the insertion the page shows the stored row, with flag 1, and runs the save hooks
        // and then those of showing a row.
        QCOMPARE(f->chiamate, (QStringList{"Pri 25", "Dop 25", "Dop 1 1", "Dop 5"}));
        QCOMPARE(leggi(QStringLiteral("Mastro"), 2024, 5), QStringLiteral("20"));
        QCOMPARE(leggi(QStringLiteral("Conto"), 2024, 5), QStringLiteral("0300"));
        // Compared as Decimale values so the text form in which the database returns a NUMERIC
        // does not matter.
        QCOMPARE(Decimale::daTesto(leggi(QStringLiteral("Importo"), 2024, 5)), Decimale::daTesto(QStringLiteral("12.5")));
        // The count field was left empty, so the stored value reads back as empty text, not as its
        // default.
        QVERIFY(leggi(QStringLiteral("Conteggio"), 2024, 5).isEmpty());
        QCOMPARE(campo("cliente")->text(), QStringLiteral("1-20-0300"));
        // A change writes the data columns of the row shown.
        campo("descr")->setText(QStringLiteral("cambiata"));
        // Clearing the required date refuses the change as well, not only the first insertion.
        campo("data")->clear();
        QVERIFY(!p().EseguiPulsante(QStringLiteral("Salva")));
        campo("data")->setText(QStringLiteral("13/03/2024"));
        QVERIFY(p().EseguiPulsante(QStringLiteral("Salva")));
        QCOMPARE(leggi(QStringLiteral("Descr"), 2024, 5), QStringLiteral("cambiata"));
        QCOMPARE(righe(), 1L);
    }

    // A text that a database would not keep as typed is refused with the
    // field's message, the field painted as wrong and nothing written; any
    // other text goes and comes back whole.
    void caratteri_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("ammesso");
        // Accented letters, the euro sign, Greek letters and a surrogate pair for a character
        // beyond the BMP must all be stored and read back intact.
        QTest::newRow("accenti ed euro") << QStringLiteral("Città € Ελλάδα") << true;
        QTest::newRow("coppia di surrogati") << QString::fromUtf8("a\xF0\x9F\x98\x80z") << true;
        // Unicode noncharacters, NUL anywhere in the text and unpaired surrogates are the refused
        // cases.
        QTest::newRow("U+FFFE") << QString(u'a') + QChar(0xFFFE) + u'z' << false;
        QTest::newRow("U+FFFF") << QString(u'a') + QChar(0xFFFF) << false;
        QTest::newRow("U+FDD0") << QString(QChar(0xFDD0)) + u'z' << false;
        QTest::newRow("U+10FFFE") << QStringLiteral("a") + QString::fromUcs4(U"\U0010FFFE") << false;
        QTest::newRow("NUL all'inizio") << QString(QChar(0)) + QStringLiteral("abc") << false;
        QTest::newRow("NUL in mezzo") << QStringLiteral("ab") + QChar(0) + u'c' << false;
        QTest::newRow("surrogato alto spaiato") << QString(u'a') + QChar(0xD83D) + u'z' << false;
        QTest::newRow("surrogato basso spaiato") << QString(QChar(0xDE00)) + u'z' << false;
    }
    void caratteri()
    {
        QFETCH(QString, testo);
        QFETCH(bool, ammesso);
        riga(2024, 1, QStringLiteral("alfa"));
        QVERIFY(cerca(QStringLiteral("2024"), QStringLiteral("1")));
        campo("descr")->setText(testo);
        QCOMPARE(p().EseguiPulsante(QStringLiteral("Salva")), ammesso);
        QCOMPARE(leggi(QStringLiteral("Descr"), 2024, 1), ammesso ? testo : QStringLiteral("alfa"));
        QCOMPARE(f->messaggi,
                 ammesso ? QStringList{} : QStringList{QStringLiteral("Campo errato, caratteri non ammessi (Descrizione)")});
        // The field's background must equal the page's olColErrore exactly when the text was
        // refused.
        QCOMPARE(ColoriVb::sfondo(campo("descr")) == p().olColErrore, !ammesso);
        // Whether the save succeeds or is refused, no transaction may be left open on the
        // connection.
        QCOMPARE(db.LivelloTransazione(conn), 0);
    }

    // A hook that fails abandons its operation: shown, nothing written, the
    // state kept; after the writing, the unit of work is rolled back.
    void hookCheFallisce_data()
    {
        QTest::addColumn<bool>("prima");
        QTest::addColumn<bool>("ferma"); // answers 2 instead of failing
        QTest::addColumn<QStringList>("messaggi");
        QTest::newRow("prima di salvare") << true << false << QStringList{"Errore(13): Tipo non corrispondente"};
        QTest::newRow("dopo aver scritto") << false << false << QStringList{"Errore(13): Tipo non corrispondente"};
        // The hook has shown why: the page adds nothing.
        QTest::newRow("fermato dopo aver scritto") << false << true << QStringList{};
    }
    void hookCheFallisce()
    {
        QFETCH(bool, prima);
        QFETCH(bool, ferma);
        QFETCH(QStringList, messaggi);
        riga(2024, 1, QStringLiteral("alfa"));
        QVERIFY(cerca(QStringLiteral("2024"), QStringLiteral("1")));
        // Captured by value, so the data row decides whether the failure happens before or after
        // the write.
        f->azione = [prima, ferma](int op, bool pri, QVariant &rit, QVariantList &) {
            if (op != ComPag::OpSalva || pri != prima)
                return;
            if (!ferma)
                throw ErroreVb(13, QStringLiteral("Tipo non corrispondente"));
            // RispostaFerma abandons the save without the page adding a message of its own, as the
            // third data row expects.
            rit = ComPag::RispostaFerma;
        };
        campo("descr")->setText(QStringLiteral("beta"));
        QVERIFY(!p().EseguiPulsante(QStringLiteral("Salva")));
        QCOMPARE(f->messaggi, messaggi);
        // In every row the stored description stays "alfa": before the write nothing was written,
        // after it the write was rolled back. The typed "beta" stays in the field so the user does
        // not lose it.
        QCOMPARE(leggi(QStringLiteral("Descr"), 2024, 1), QStringLiteral("alfa"));
        QCOMPARE(p().oiFlagOpe(), 1);
        QCOMPARE(campo("descr")->text(), QStringLiteral("beta"));
        QCOMPARE(db.LivelloTransazione(conn), 0);
    }

    // A refused insertion goes to the hook with its error; the answer 4
    // inserts again with the number now in the field, without the hook
    // before the save.
    void risposteDopoRifiuto()
    {
        // Row 2024/1 already exists, so the new row, given number 1 in the new-row hook, collides
        // with it on insertion.
        riga(2024, 1, QStringLiteral("altrui"));
        QStringList errori;
        f->azione = [&](int op, bool prima, QVariant &rit, QVariantList &dati) {
            if (prima && op == ComPag::OpRicerca)
                p().oiInserisci = 1;
            if (prima && op == ComPag::OpNuovo)
                campo("numero")->setText(QStringLiteral("1"));
            // The third data value carries the error number only when the insertion was refused.
            // The hook records it, puts 2 in the number field and asks for a retry.
            if (!prima && op == ComPag::OpSalva && dati.value(2).toLongLong() != 0) {
                errori << dati.value(2).toString();
                campo("numero")->setText(QStringLiteral("2"));
                rit = ComPag::RispostaRiprova;
            }
        };
        QVERIFY(cerca(QStringLiteral("2024"), QStringLiteral("0")));
        campo("data")->setText(QStringLiteral("01/02/2024"));
        f->chiamate.clear();
        QVERIFY(p().EseguiPulsante(QStringLiteral("Salva")));
        QCOMPARE(errori, QStringList{"3022"});
        // The retry skips the before-save hook, so the before-hook runs once for two insertion
        // attempts.
        QCOMPARE(f->chiamate.count(QStringLiteral("Pri 25")), 1);
        QCOMPARE(leggi(QStringLiteral("Descr"), 2024, 2), QStringLiteral("nuova"));
        QCOMPARE(leggi(QStringLiteral("Descr"), 2024, 1), QStringLiteral("altrui"));
        QCOMPARE(chiave(), QStringLiteral("2024/2"));
        // 3022 is listed in osErrGestiti and the hook chose to retry, so no message is shown.
        QVERIFY(f->messaggi.isEmpty());
    }

    void spostamenti_data()
    {
        QTest::addColumn<QString>("anno");   // the year typed
        QTest::addColumn<bool>("fisso");      // the year held
        QTest::addColumn<QStringList>("comandi");
        QTest::addColumn<QStringList>("chiavi"); // the key shown after each
        // With no year typed, moves follow the whole key order across years. For example, Fine
        // reaches 2025/2 and Precedente steps back to 2024/8.
        QTest::newRow("tutto l'archivio") << "" << false
                                          << QStringList{"Inizio", "Successivo", "Successivo", "Fine", "Precedente"}
                                          << QStringList{"2023/1", "2024/1", "2024/3", "2025/2", "2024/8"};
        QTest::newRow("anno tenuto") << "2024" << true << QStringList{"Inizio", "Fine", "Precedente", "Precedente"}
                                     << QStringList{"2024/1", "2024/8", "2024/3", "2024/1"};
        // A held year with no rows leaves the year in the field and the number empty, giving
        // "2022/".
        QTest::newRow("anno senza documenti") << "2022" << true << QStringList{"Fine"} << QStringList{"2022/"};
    }
    void spostamenti()
    {
        QFETCH(QString, anno);
        QFETCH(bool, fisso);
        QFETCH(QStringList, comandi);
        QFETCH(QStringList, chiavi);
        // Inserted out of key order so that the order seen can only come from the key, not from
        // insertion.
        for (const auto &[a, n] : {std::pair{2025, 2}, {2024, 8}, {2023, 1}, {2024, 1}, {2024, 3}})
            riga(a, n, QStringLiteral("r"));
        campo("anno")->setText(anno);
        campo("numero")->clear();
        // ocCampi returns the field record itself, so this sets how the year is held for the moves
        // that follow.
        p().ocCampi(QStringLiteral("Anno")).oiKeyFisso = fisso ? 2 : 0;
        QStringList viste;
        for (const QString &c : comandi) {
            p().EseguiPulsante(c);
            viste << chiave();
        }
        QCOMPARE(viste, chiavi);
        // Each move runs the before-hook of operation 4 exactly once, even when nothing is found.
        QCOMPARE(f->chiamate.count(QStringLiteral("Pri 4")), comandi.size());
    }

    void fineArchivio()
    {
        riga(2024, 1, QStringLiteral("r"));
        riga(2024, 2, QStringLiteral("r"));
        QVERIFY(cerca(QStringLiteral("2024"), QStringLiteral("2")));
        // Going past the last row returns false and shows "Fine archivio", while the current row
        // and flag 1 stay as they were.
        QVERIFY(!p().EseguiPulsante(QStringLiteral("Successivo")));
        QCOMPARE(f->messaggi, QStringList{"Fine archivio"});
        QCOMPARE(chiave(), QStringLiteral("2024/2"));
        QCOMPARE(p().oiFlagOpe(), 1);
    }

    // Moving away from unsaved changes asks first.
    void abbandono_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("scritto");
        // Answer 1 saves and then moves, answer 2 moves without saving, and answer 3 stays on
        // 2024/1 with the change pending.
        QTest::newRow("salva") << 1 << "2024/2" << "beta";
        QTest::newRow("lascia") << 2 << "2024/2" << "alfa";
        QTest::newRow("annulla") << 3 << "2024/1" << "alfa";
    }
    void abbandono()
    {
        QFETCH(int, risposta);
        QFETCH(QString, chiave);
        QFETCH(QString, scritto);
        riga(2024, 1, QStringLiteral("alfa"));
        riga(2024, 2, QStringLiteral("due"));
        QVERIFY(cerca(QStringLiteral("2024"), QStringLiteral("1")));
        campo("descr")->setText(QStringLiteral("beta"));
        f->risposta = risposta;
        p().EseguiPulsante(QStringLiteral("Successivo"));
        QCOMPARE(f->messaggi.value(0), QStringLiteral("I dati sono stati modificati. Salvare le modifiche?"));
        QCOMPARE(this->chiave(), chiave);
        QCOMPARE(leggi(QStringLiteral("Descr"), 2024, 1), scritto);
        // With answer 3 the change is still pending, so closing asks again, gets 3, and refuses.
        QCOMPARE(p().ChiudiPagina(), risposta != 3);
    }

    void cancella_data()
    {
        QTest::addColumn<int>("risposta");
        // The empty text means no obstacle.
        QTest::addColumn<QString>("ostacolo"); // "rifiuto": the hook answers 1; "errore": it fails after
        QTest::addColumn<bool>("cancellata");
        QTest::newRow("sì") << 1 << "" << true;
        QTest::newRow("no") << 2 << "" << false;
        QTest::newRow("il hook rifiuta") << 1 << "rifiuto" << false;
        QTest::newRow("il hook fallisce dopo") << 1 << "errore" << false;
    }
    void cancella()
    {
        QFETCH(int, risposta);
        QFETCH(QString, ostacolo);
        QFETCH(bool, cancellata);
        riga(2024, 1, QStringLiteral("alfa"));
        QVERIFY(cerca(QStringLiteral("2024"), QStringLiteral("1")));
        f->risposta = risposta;
        // Captured by reference; the lambda only runs inside this test's call to EseguiPulsante.
        f->azione = [&](int op, bool prima, QVariant &rit, QVariantList &) {
            if (op != ComPag::OpCancella)
                return;
            if (prima && ostacolo == QLatin1String("rifiuto"))
                rit = 1;
            if (!prima && ostacolo == QLatin1String("errore"))
                throw ErroreVb(3146, QStringLiteral("righe"));
        };
        QCOMPARE(p().EseguiPulsante(QStringLiteral("Cancella")), cancellata);
        // The confirmation is asked first in every row, including when the answer is no.
        QCOMPARE(f->messaggi.value(0), QStringLiteral("Confermi la cancellazione del dato?"));
        QCOMPARE(righe(), cancellata ? 0L : 1L);
        QCOMPARE(p().oiFlagOpe(), cancellata ? 0 : 1);
        QCOMPARE(db.LivelloTransazione(conn), 0);
    }

    // An incomplete key: the list when one is given, else the first row
    // that meets the conditions (text compared ignoring case).
    void chiaveIncompleta()
    {
        riga(2024, 1, QStringLiteral("alfa"));
        riga(2024, 4, QStringLiteral("Beta"));
        riga(2024, 6, QStringLiteral("beta"));
        campo("descr")->setText(QStringLiteral("BETA"));
        // With no list set, the empty number leads to the first row by key that meets year 2024
        // and Descr compared ignoring case, which is 2024/4 ("Beta") and not 2024/6.
        QVERIFY(cerca(QStringLiteral("2024"), QString()));
        QCOMPARE(chiave(), QStringLiteral("2024/4"));

        p().EseguiPulsante(QStringLiteral("Annulla"));
        QCOMPARE(p().oiFlagOpe(), 0);
        QList<CondizionePagina> ricevute;
        // Once ApriLista is set, an incomplete key goes to it with the conditions instead of
        // showing a row, so the flag stays 0.
        p().ApriLista = [&](ComPag &, const QList<CondizionePagina> &c) { ricevute = c; };
        campo("descr")->setText(QStringLiteral("beta"));
        QVERIFY(cerca(QStringLiteral("2024"), QString()));
        QCOMPARE(p().oiFlagOpe(), 0);
        // Only the filled fields become conditions, so there are two here: the year and the
        // description.
        QCOMPARE(ricevute.size(), 2);
        QCOMPARE(ricevute.at(0).colonna, QStringLiteral("Anno"));
        QCOMPARE(ricevute.at(0).valore.toLongLong(), 2024LL);
        QCOMPARE(ricevute.at(1).valore.toString(), QStringLiteral("beta"));
        QVariantList valori;
        // SqlCondizioni joins the conditions with AND, wraps text comparisons in UPPER on both
        // sides, and puts placeholders where values go.
        QCOMPARE(ComPag::SqlCondizioni(ricevute, valori), QStringLiteral("Anno = ? AND UPPER(Descr) = UPPER(?)"));

        // The list hands a row back.
        f->chiamate.clear();
        // MostraChiave takes the key values in field order, shows that row with the hooks of
        // operation 27, and returns false with "Dato non trovato" for a key with no row.
        QVERIFY(p().MostraChiave({2024, 6}));
        QCOMPARE(chiave(), QStringLiteral("2024/6"));
        QCOMPARE(f->chiamate, (QStringList{"Pri 27", "Dop 1 1", "Dop 5", "Dop 27"}));
        QVERIFY(!p().MostraChiave({2024, 99}));
        QCOMPARE(f->messaggi.last(), QStringLiteral("Dato non trovato"));
    }

    void solaLettura()
    {
        riga(2024, 1, QStringLiteral("alfa"));
        // setOiAbilRW(0) makes the page read-only, so the button-state hook receives 7 instead of
        // 1.
        p().setOiAbilRW(0);
        QVERIFY(cerca(QStringLiteral("2024"), QStringLiteral("1")));
        QCOMPARE(f->chiamate.value(1), QStringLiteral("Dop 1 7"));
        QVERIFY(campo("descr")->isReadOnly());
        // The data fields turn read-only but the key stays editable, so searching still works.
        QVERIFY(!campo("numero")->isReadOnly());
        QVERIFY(!pulsante(QStringLiteral("Salva"))->isEnabled());
        QVERIFY(!pulsante(QStringLiteral("Cancella"))->isEnabled());
        campo("descr")->setText(QStringLiteral("beta"));
        QVERIFY(!p().EseguiPulsante(QStringLiteral("Salva")));
        QVERIFY(!p().EseguiPulsante(QStringLiteral("Cancella")));
        // With nothing savable, closing succeeds even though "beta" was typed.
        QVERIFY(p().ChiudiPagina());
        p().EseguiPulsante(QStringLiteral("Annulla"));
        f->azione = [this](int op, bool prima, QVariant &, QVariantList &) {
            if (prima && op == ComPag::OpRicerca)
                p().oiInserisci = 1;
        };
        // A request to insert is refused on a read-only page: no new row is started, the flag
        // stays 0 and the table still holds its one row.
        QVERIFY(!cerca(QStringLiteral("2024"), QStringLiteral("0")));
        QCOMPARE(p().oiFlagOpe(), 0);
        QCOMPARE(leggi(QStringLiteral("Descr"), 2024, 1), QStringLiteral("alfa"));
        QCOMPARE(righe(), 1L);
    }
};

// The class is declared in this file with Q_OBJECT, so the moc output included below is needed for
// QTEST_MAIN to run its slots.
QTEST_MAIN(TstComPag)
#include "tst_compag.moc"
