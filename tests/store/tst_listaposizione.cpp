// Where the list window puts the operator, on SQLite and (as
// tst_listaposizione_pg) on PostgreSQL: the bookmark and the current row
// stay on their document when the list is read again after the document
// changed or with the customer's columns added; the column chosen in the
// search strip stays chosen when the columns change; an amount is found as
// the grid shows it, in the Italian notation; a header click orders texts
// ignoring the case of their letters.
#include "Comlin.h"
#include "DatiLista.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "LisPag.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"
#include "SupportoLista.h"
#include "SupportoPg.h"
#include "frmTsGesTestLis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace SupportoLista;

// Test fixture: each test opens a list window through ApriLista with a MenuFinto installed as
// goMenuClient and a PaginaProva as its base object, and cleanup tears them down in the reverse
// order.
class TstListaPosizione : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Filled by VITRAL_DB_PROVA, and used by cleanupTestCase to drop the schema when running on
    // PostgreSQL.
    QString schema;
    MenuFinto *menu = nullptr;
    // A QPointer, so that cleanup can tell whether the window still exists before closing it.
    QPointer<frmTsGesTestLis> lista;
    // Created fresh in init and deleted in cleanup, only after the window's deferred deletion has
    // run.
    PaginaProva *pagina = nullptr;

    // The window searched on the year proposed (the 7 documents of 2024).
    void apri()
    {
        // With "N" the window lists the invoice documents; with "S" it would list the ledger ones.
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), QStringLiteral("N"));
        lista = ApriLista();
        // The base page is given to the window before its first search.
        lista->impOggBase(pagina);
        lista->ButtonComando(QStringLiteral("Ricerca"));
    }
    QString corrente() const
    {
        // The current row's key has two parts, year and reference number; for example {2024, 2}
        // gives "2024/2". Any other size gives an empty string, so a comparison fails instead of
        // indexing out of range.
        const QVariantList k = lista->ogLisPag->ChiaveLista();
        return k.size() == 2 ? k.at(0).toString() + u'/' + k.at(1).toString() : QString();
    }
    // The row index is the key's position in Chiavi, which follows the grid's current order.
    void vaiA(const QString &chiave) const { lista->ogComlin->VaiRiga(int(Chiavi(*lista).indexOf(chiave))); }
    QCheckBox *casella(const QString &nome) const { return lista->findChild<QCheckBox *>(nome); }
    QComboBox *colonneCerca() const { return lista->findChild<QComboBox *>(QStringLiteral("CobCerca")); }
    void cerca(const QString &testo)
    {
        // The strip is opened with "Trova", then filled, then run with "Cerca". The first
        // direction option is ticked every time, so each search starts from the same direction
        // whatever an earlier test left.
        lista->ButtonComando(QStringLiteral("Trova"));
        lista->findChild<QLineEdit *>(QStringLiteral("txtCerca"))->setText(testo);
        lista->findChild<QRadioButton *>(QStringLiteral("optDirez_0"))->setChecked(true);
        lista->ButtonComando(QStringLiteral("Cerca"));
    }
    // The rows' values of a column, as shown.
    QStringList valori(const QString &titolo) const
    {
        // Looks the column up by its header text. An unknown title leaves c at columnCount, where
        // every index is invalid and each value comes back empty.
        const QAbstractItemModel *m = lista->findChild<QTableView *>(QStringLiteral("dbgRiga"))->model();
        int c = 0;
        while (c < m->columnCount() && m->headerData(c, Qt::Horizontal).toString() != titolo)
            ++c;
        QStringList v;
        for (int r = 0; r < m->rowCount(); ++r)
            v << m->index(r, c).data().toString();
        return v;
    }
    void clickTitolo(const QString &titolo) const
    {
        // Emitting sectionClicked does what a click on the header does. If two sections share the
        // title, both are clicked.
        QHeaderView *h = lista->findChild<QTableView *>(QStringLiteral("dbgRiga"))->horizontalHeader();
        for (int c = 0; c < h->model()->columnCount(); ++c)
            if (h->model()->headerData(c, Qt::Horizontal).toString() == titolo)
                emit h->sectionClicked(c);
    }
    static void aggiorna(const QString &sql, const QVariantList &valori = {})
    {
        // The values are bound in order to the statement's ? placeholders.
        DbPrincipale().Esegui(gsConnDb, sql, valori);
    }

private slots:
    void initTestCase()
    {
        // Dialogs are recorded, so that tests can check their texts; init clears the record before
        // each test.
        RegistroDialoghi::istanza().attiva();
        QString nomeDb;
        // Fills nomeDb and schema. The SQLite file lives in the temporary directory, which goes
        // away with the fixture.
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        PreparaDitta(nomeDb);
    }
    void cleanupTestCase()
    {
        if (VITRAL_PG)
            SupportoPg::eliminaSchema(schema);
    }
    void init()
    {
        RegistroDialoghi::istanza().azzera();
        menu = new MenuFinto(this);
        goMenuClient = menu;
        // A fixed work date, so every run proposes the same year and the same seven documents.
        gtDataLavoro = QDate(2025, 3, 1);
        // A global, reset before each test so that one test's setting cannot leak into the next.
        gbLisSpostaCurs = false;
        pagina = new PaginaProva;
    }
    void cleanup()
    {
        // The window is closed and its deferred deletion flushed before pagina and menu, which it
        // uses, are deleted. goMenuClient is cleared so the global never points at a deleted menu.
        if (lista)
            lista->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete pagina;
        goMenuClient = nullptr;
        delete menu;
    }

    // Document 2024/2 marked and current; then the change. A refresh keeps
    // the current document; "VaiA" finds the marked one in any case.
    void documentoRitrovato_data()
    {
        QTest::addColumn<QStringList>("cambi"); // statements, or the box ticked before a new search
        QTest::addColumn<bool>("rilettura");
        // Only the total changes, so the document keeps its place in the list order.
        const QString totale = QStringLiteral("UPDATE VitralTest SET TotDoc = 51 WHERE Anno = 2024 AND NumRif = 2");
        QTest::newRow("totale cambiato") << QStringList{totale} << true;
        QTest::newRow("cliente cambiato, il documento scende")
            << QStringList{"UPDATE VitralTest SET ContoCli = '0003' WHERE Anno = 2024 AND NumRif = 2"} << true;
        QTest::newRow("un altro documento sale prima, il totale cambiato")
            << QStringList{"UPDATE VitralTest SET ContoCli = '0000' WHERE Anno = 2024 AND NumRif = 7", totale} << true;
        // In these rows cambi holds the name of a column box, ticked before a new search instead
        // of a refresh.
        QTest::newRow("codice fiscale mostrato") << QStringList{"CheCodFisc"} << false;
        QTest::newRow("cognome e nome mostrati") << QStringList{"CheCognome"} << false;
    }
    void documentoRitrovato()
    {
        QFETCH(QStringList, cambi);
        QFETCH(bool, rilettura);
        // The guard restores the documents even when a QCOMPARE returns early.
        const auto ripristina = qScopeGuard([] { RipristinaDocumenti(); });
        apri();
        vaiA(QStringLiteral("2024/2"));
        // "Punta" bookmarks the current document, 2024/2.
        lista->ButtonComando(QStringLiteral("Punta"));
        if (rilettura) {
            for (const QString &sql : std::as_const(cambi))
                aggiorna(sql);
            lista->ButtonComando(QStringLiteral("Aggiorna"));
            QCOMPARE(corrente(), QStringLiteral("2024/2"));
        } else {
            casella(cambi.first())->setChecked(true);
            lista->ButtonComando(QStringLiteral("Ricerca"));
            // Adding a customer column changes the columns, not the rows: all seven documents are
            // still listed.
            QCOMPARE(Chiavi(*lista).size(), 7);
        }
        lista->ButtonComando(QStringLiteral("Inizio"));
        // This proves the cursor really moved, so the last comparison shows that "VaiA" found the
        // bookmark rather than staying where it was.
        QVERIFY(corrente() != QStringLiteral("2024/2"));
        lista->ButtonComando(QStringLiteral("VaiA"));
        QCOMPARE(corrente(), QStringLiteral("2024/2"));
    }

    // The column chosen for the search stays chosen when a new search adds
    // or takes away the customer's columns.
    void colonnaCercaTenuta_data()
    {
        QTest::addColumn<QString>("primaSpuntate");
        QTest::addColumn<QString>("dopoSpuntate");
        QTest::newRow("codice fiscale aggiunto") << "" << "CheCodFisc";
        QTest::newRow("entrambe aggiunte") << "" << "CheCodFisc,CheCognome";
        QTest::newRow("cognome tolto") << "CheCognome" << "";
        QTest::newRow("codice fiscale tolto, cognome aggiunto") << "CheCodFisc" << "CheCognome";
    }
    void colonnaCercaTenuta()
    {
        QFETCH(QString, primaSpuntate);
        QFETCH(QString, dopoSpuntate);
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), QStringLiteral("N"));
        lista = ApriLista();
        lista->impOggBase(pagina);
        for (const QString &c : primaSpuntate.split(u',', Qt::SkipEmptyParts))
            casella(c)->setChecked(true);
        lista->ButtonComando(QStringLiteral("Ricerca"));
        // The column is chosen by the text the combo shows, not by its index, which shifts as
        // columns come and go.
        colonneCerca()->setCurrentIndex(colonneCerca()->findText(QStringLiteral("Nr.Doc")));
        for (const QString &c : {QStringLiteral("CheCodFisc"), QStringLiteral("CheCognome")})
            casella(c)->setChecked(dopoSpuntate.split(u',').contains(c));
        lista->ButtonComando(QStringLiteral("Ricerca"));
        QCOMPARE(colonneCerca()->currentText(), QStringLiteral("Nr.Doc"));
        // Finding 2024/6 by "14" shows that the combo still points at Nr.Doc after the columns
        // changed.
        cerca(QStringLiteral("14"));
        QCOMPARE(corrente(), QStringLiteral("2024/6"));
    }

    // An amount typed as the grid shows it: the points group thousands, and
    // a value kept with more decimals is found by the two the grid shows.
    void importoCercato_data()
    {
        QTest::addColumn<QVariant>("importo"); // TotDoc of 2024/3
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("migliaia e decimali") << QVariant(1234.5) << "1.234,50" << "2024/3";
        QTest::newRow("migliaia senza decimali") << QVariant(1234) << "1.234" << "2024/3";
        QTest::newRow("milioni") << QVariant(1234567) << "1.234.567" << "2024/3";
        QTest::newRow("decine di migliaia") << QVariant(12500) << "12.500" << "2024/3";
        QTest::newRow("negativo raggruppato") << QVariant(-12500) << "-12.500" << "2024/3";
        QTest::newRow("punto decimale") << QVariant(1.5) << "1.5" << "2024/3";
        // Here 2024/3 holds 30, so "80,00" cannot match it; the hit is 2024/6, whose total the
        // grid shows as 80,00.
        QTest::newRow("come mostrato, quattro decimali") << QVariant(30) << "80,00" << "2024/6";
        QTest::newRow("come mostrato, senza decimali") << QVariant(30) << "80" << "2024/6";
        QTest::newRow("tutti i decimali") << QVariant(30) << "80,0001" << "2024/6";
        // 12.345 is shown as 12,35, so the rounded text finds it.
        QTest::newRow("mezzo centesimo arrotondato") << QVariant(12.345) << "12,35" << "2024/3";
        // Nothing shows 1.234, so the cursor stays on 2024/1, where vaiA left it.
        QTest::newRow("assente") << QVariant(30) << "1.234" << "2024/1";
    }
    void importoCercato()
    {
        QFETCH(QVariant, importo);
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        const auto ripristina = qScopeGuard([] { RipristinaDocumenti(); });
        aggiorna(QStringLiteral("UPDATE VitralTest SET TotDoc = ? WHERE Anno = 2024 AND NumRif = 3"), {importo});
        apri();
        colonneCerca()->setCurrentIndex(colonneCerca()->findText(QStringLiteral("TotDoc")));
        // The search starts from 2024/1, which is the expected key when nothing matches.
        vaiA(QStringLiteral("2024/1"));
        cerca(testo);
        QCOMPARE(corrente(), atteso);
    }

    // Going up, then down with a second click: texts whatever the case of
    // their letters (an empty one first going up), numbers by value.
    void ordinamento_data()
    {
        QTest::addColumn<QString>("spunta");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QStringList>("crescente");
        // "ab" comes from the update to 2024/3 below; "VE" and "ve" fall together because case is
        // ignored.
        QTest::newRow("prefisso") << "" << "Doc." << QStringList{"ab", "VE", "VE", "VE", "VE", "VE", "ve"};
        QTest::newRow("cognome e nome")
            << "CheCognome" << "Cognome e Nome"
            << QStringList{"bianchi Anna", "bianchi Anna", "de Luca", "Dell'Acqua Laura",
                           "Rossi Mario",  "Rossi Mario",  "Rossi Mario"};
        // Account 'ab01' has its CodFisc set to NULL below, giving the empty value that comes
        // first.
        QTest::newRow("codice fiscale, uno vuoto")
            << "CheCodFisc" << "Codice Fiscale"
            << QStringList{"", "BNCNNA70B41F205X", "BNCNNA70B41F205X", "dlllra75c45f205z",
                           "RSSMRA80A01H501U", "RSSMRA80A01H501U", "RSSMRA80A01H501U"};
        // Numbers are ordered by value: "5" before "10", unlike text order.
        QTest::newRow("numero") << "" << "Nr.Doc" << QStringList{"5", "10", "11", "12", "13", "14", "15"};
        QTest::newRow("anno") << "" << "Anno" << QStringList(7, QStringLiteral("2024"));
    }
    void ordinamento()
    {
        QFETCH(QString, spunta);
        QFETCH(QString, titolo);
        QFETCH(QStringList, crescente);
        const auto ripristina = qScopeGuard([] { RipristinaDocumenti(); });
        // Lower-case texts are written first, so that only an order ignoring case gives the
        // expected sequence.
        aggiorna(QStringLiteral("UPDATE VitralTest SET PreDoc = 'ab' WHERE Anno = 2024 AND NumRif = 3"));
        aggiorna(QStringLiteral("UPDATE PianoConti SET Descrizione = 'bianchi Anna' WHERE Conto = '0002'"));
        aggiorna(QStringLiteral("UPDATE PianoConti SET Descrizione = 'de Luca', CodFisc = NULL WHERE Conto = 'ab01'"));
        aggiorna(QStringLiteral("UPDATE PianoConti SET CodFisc = 'dlllra75c45f205z' WHERE Conto = '0003'"));
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), QStringLiteral("N"));
        lista = ApriLista();
        lista->impOggBase(pagina);
        if (!spunta.isEmpty())
            casella(spunta)->setChecked(true);
        lista->ButtonComando(QStringLiteral("Ricerca"));
        clickTitolo(titolo);
        QCOMPARE(valori(titolo), crescente);
        // The second click reverses the order and the third restores the ascending one.
        clickTitolo(titolo);
        QStringList decrescente = crescente;
        std::reverse(decrescente.begin(), decrescente.end());
        QCOMPARE(valori(titolo), decrescente);
        clickTitolo(titolo);
        QCOMPARE(valori(titolo), crescente);
        // The list read again keeps its order.
        lista->ButtonComando(QStringLiteral("Aggiorna"));
        QCOMPARE(valori(titolo), crescente);
        // No dialog appeared during the sorts or the refresh.
        QVERIFY(RegistroDialoghi::istanza().testi().isEmpty());
    }
};

// Supplies main(), which creates the application and runs every private slot in declaration order.
QTEST_MAIN(TstListaPosizione)
#include "tst_listaposizione.moc"
