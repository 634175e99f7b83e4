// Lookup and decoding over the firm's tables (on an SQLite file and, as
// tst_decodifica_pg, on PostgreSQL) and the common menu database: existing
// and missing accounts and articles, the lookup opened by itself by
// "DecodHelpAbil", the choice and the leaving of the lookup, the account
// forms, the lookup settings from the personal parameters.
#include "ColoriVb.h"
#include "DbMenuProva.h"
#include "DbMenu.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "ListaAiuto.h"
#include "MenuFinto.h"
#include "NordaAiuto.h"
#include "NordaUtilPrg.h"
#include "ScriptSql.h"
#include "SupportoPg.h"
#include "ProvaToolkit.h"
#include "Toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kInesistente = QStringLiteral("** INESISTENTE **");

// A new, empty SQLite file.

// Watches for the lookup window while a call runs: notes how it showed and
// then chooses a row (by its code) or leaves it.
class Ricerca : public QObject
{
public:
    explicit Ricerca(const QString &scelta = {}) : m_scelta(scelta)
    {
        connect(&m_timer, &QTimer::timeout, this, &Ricerca::controlla);
        m_timer.start(5);
    }
    int mostrata = 0;
    bool perDescrizione = false;
    QStringList visibili;
    QStringList colonne;
    QString cercato;
    bool immagine = false;
    std::function<void(frmListaAiuto &)> durante;

private:
    void controlla()
    {
        auto *d = qobject_cast<frmListaAiuto *>(QApplication::activeModalWidget());
        if (!d || d == m_ultima)
            return;
        m_ultima = d;
        ++mostrata;
        perDescrizione = d->PerDescrizione();
        cercato = d->txtCerca->text();
        immagine = d->imgRiga != nullptr;
        visibili.clear();
        colonne.clear();
        for (int c = 0; c < d->dbgLista->columnCount(); ++c)
            colonne << d->dbgLista->horizontalHeaderItem(c)->text();
        for (int r = 0; r < d->dbgLista->rowCount(); ++r)
            if (!d->dbgLista->isRowHidden(r))
                visibili << d->dbgLista->item(r, 0)->text();
        if (durante)
            durante(*d);
        if (!d->isVisible())
            return; // closed by `durante`
        for (int r = 0; r < d->dbgLista->rowCount() && !m_scelta.isEmpty(); ++r) {
            if (d->dbgLista->item(r, 0)->text() == m_scelta) {
                d->txtCerca->clear();
                d->dbgLista->setCurrentCell(r, 1);
                d->ComOk->click();
                return;
            }
        }
        d->reject();
    }
    QString m_scelta;
    QTimer m_timer;
    QPointer<frmListaAiuto> m_ultima;
};

// A writer waiting on a named pipe, which it makes when missing: it is let
// go when a reader opens the pipe, by the code under test or, at the end,
// by Rilascia, which tells whether anyone else opened it.
class ScrittorePipe
{
public:
    explicit ScrittorePipe(const QString &percorso) : m_pipe(QFile::encodeName(percorso))
    {
        if (!QFileInfo::exists(percorso) && mkfifo(m_pipe.constData(), 0600) != 0)
            qFatal("mkfifo non riuscita");
        m_scrittore = std::thread([this] {
            const int fd = ::open(m_pipe.constData(), O_WRONLY);
            if (!m_rilascio)
                m_apertaDaAltri = true;
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~ScrittorePipe() { Rilascia(); }

    bool Rilascia()
    {
        if (m_scrittore.joinable()) {
            m_rilascio = true;
            const int fd = ::open(m_pipe.constData(), O_RDONLY | O_NONBLOCK);
            m_scrittore.join();
            if (fd >= 0)
                ::close(fd);
        }
        return m_apertaDaAltri;
    }

private:
    QByteArray m_pipe;
    std::atomic<bool> m_rilascio{false};
    std::atomic<bool> m_apertaDaAltri{false};
    std::thread m_scrittore;
};

} // namespace

class TstDecodifica : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString schema;
    MenuFinto *menu = nullptr;
    QLineEdit *casella = nullptr;
    QLabel *descrizione = nullptr;
    QWidget finestra;

    void esegui(const QString &sql) { DbPrincipale().Esegui(gsConnDb, sql); }

private slots:
    void initTestCase()
    {
        QString nomeDb;
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        gsConnDb = DbPrincipale().ApriConnessione(nomeDb);
        const QDir demo(QStringLiteral(VITRAL_DEMO));
        for (const QString &f : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            ScriptSql::EseguiFile(DbPrincipale(), gsConnDb, demo.filePath(f));
        ScriptSql::Esegui(DbPrincipale(), gsConnDb, QStringLiteral(R"(
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc) VALUES ('1', '10', '0001', 'Rossi Mario', '3', 'RSSMRA80A01H501U');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo) VALUES ('1', '10', '0002', 'Bianchi Anna', '3');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo) VALUES ('2', '20', '0001', 'Fornitore Uno', '2');
INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('PARA', 'Paracetamolo 500 mg', 'N');
INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('IBUP', 'Ibuprofene 200 mg', 'N');
INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('X100', 'Garza sterile', 'N');
INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('OLD1', 'Vecchio termometro', 's');
INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('NUL1', 'Cerotti', NULL);
)"));
        // The common menu database, an SQLite file.
        gsConnDbMenu = ApriDbMenuProva(dir.filePath(QStringLiteral("menu.db")), QStringLiteral(VITRAL_DEMO "/../menu"));
        QVERIFY(!gsConnDbMenu.isEmpty());
        QWidget *principale = nullptr;
        DatiComuni *dati = nullptr;
        NordaUtilPrg().ogNordaAiuti->Inizializza(principale, nullptr, dati, &DbPrincipale(), gsConnDb, {}, 0x80000005L,
                                                 255, QStringLiteral("p"), gsFormatData);
        casella = new QLineEdit(&finestra);
        casella->setObjectName(QStringLiteral("txt_30"));
        descrizione = new QLabel(&finestra);
        descrizione->setObjectName(QStringLiteral("lab_30"));
    }
    void cleanupTestCase()
    {
        if (VITRAL_PG)
            SupportoPg::eliminaSchema(schema);
    }
    void init()
    {
        menu = new MenuFinto(this);
        goMenuClient = menu;
        gsDecodHelpAbil = QStringLiteral("N");
        gbDecodHelpPersKey = false;
        glColBackGotFocus = 0xFFFF80L;
        DimenticaNoDecInattivi();
        DimenticaImmaginiArticoli();
        casella->clear();
        descrizione->clear();
        ColoriVb::impostaSfondo(casella, 0x00FF00L);
    }
    void cleanup()
    {
        goMenuClient = nullptr;
        delete menu;
    }

    void decodificaConto_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<long>("colore");
        QTest::newRow("forma di modifica") << " 1100001" << "3" << -1 << "Rossi Mario" << 0x80000005L;
        QTest::newRow("con i trattini, senza spazi") << "1-10-0001" << "3" << -1 << "Rossi Mario" << 0x80000005L;
        QTest::newRow("forma visualizzata, nessun tipo") << " 1-10-0002" << "" << -1 << "Bianchi Anna" << 0x80000005L;
        QTest::newRow("conto inesistente") << "1-10-9999" << "3" << 0 << kInesistente << 255L;
        QTest::newRow("conto di altro tipo") << " 1100001" << "2" << 0 << kInesistente << 255L;
        QTest::newRow("fornitore") << "2-20-0001" << "2" << -1 << "Fornitore Uno" << 0x80000005L;
        QTest::newRow("troppe parti") << "1-10-00-01" << "" << 0 << kInesistente << 255L;
        // No code is no wrong code: a field left red by one before is not.
        QTest::newRow("vuoto") << "" << "3" << 0 << "" << 0x80000005L;
    }
    void decodificaConto()
    {
        QFETCH(QString, codice);
        QFETCH(QString, tipo);
        QFETCH(int, esito);
        QFETCH(QString, testo);
        QFETCH(long, colore);
        casella->setText(codice);
        descrizione->setText(QStringLiteral("vecchia"));
        QCOMPARE(DecodCodice(QStringLiteral("Conto"), casella, descrizione, tipo), esito);
        QCOMPARE(descrizione->text(), testo);
        QCOMPARE(ColoriVb::sfondo(casella), colore);
    }

    // A firm's database made on a server by other software, with other types
    // of column in the chart of accounts and the articles (codes padded with
    // blanks, an account's type kept as a number): the same codes decode to
    // the same descriptions and columns, and the lookup hands back the code
    // as the table spells it.
    void decodificaSuTipiAltrui_data()
    {
        QTest::addColumn<QStringList>("modifiche");
        QTest::addColumn<QStringList>("ripristini");
        const QString pc = QStringLiteral("ALTER TABLE PianoConti ALTER COLUMN %1 TYPE %2");
        const QString ar = QStringLiteral("ALTER TABLE Articoli ALTER COLUMN %1 TYPE %2");
        QTest::newRow("codici a lunghezza fissa")
            << QStringList{pc.arg("Gruppo", "CHAR(10)"), pc.arg("Mastro", "CHAR(10)"), pc.arg("Conto", "CHAR(20)"),
                           pc.arg("Descrizione", "CHAR(100)"), pc.arg("Tipo", "CHAR(2)"), pc.arg("CodFisc", "CHAR(16)"),
                           ar.arg("Articolo", "CHAR(20)"), ar.arg("Descrizione", "CHAR(100)"), ar.arg("Inattivo", "CHAR(1)")}
            << QStringList{pc.arg("Gruppo", "VARCHAR(10)"), pc.arg("Mastro", "VARCHAR(10)"), pc.arg("Conto", "VARCHAR(20)"),
                           pc.arg("Descrizione", "VARCHAR(100)"), pc.arg("Tipo", "VARCHAR(2)"),
                           pc.arg("CodFisc", "VARCHAR(16)"), ar.arg("Articolo", "VARCHAR(20)"),
                           ar.arg("Descrizione", "VARCHAR(100)"), ar.arg("Inattivo", "VARCHAR(1)")};
        for (const char *tipo : {"SMALLINT", "NUMERIC(10,2)", "DOUBLE PRECISION"})
            QTest::newRow(qPrintable(QStringLiteral("tipo di conto %1").arg(QLatin1String(tipo))))
                << QStringList{pc.arg("Tipo", QLatin1String(tipo)) + QStringLiteral(" USING Tipo::%1").arg(QLatin1String(tipo))}
                << QStringList{pc.arg("Tipo", "VARCHAR(2)") + QStringLiteral(" USING (Tipo::NUMERIC)::INTEGER")};
    }
    void decodificaSuTipiAltrui()
    {
        if (!VITRAL_PG)
            QSKIP("i tipi di colonna riguardano un server");
        QFETCH(QStringList, modifiche);
        QFETCH(QStringList, ripristini);
        const auto ripristina = qScopeGuard([&] {
            for (const QString &r : ripristini)
                esegui(r);
        });
        for (const QString &m : modifiche)
            esegui(m);
        const QList<std::tuple<QString, QString, QString, int, QString>> casi{
            {"Conto", " 1100001", "3", -1, "Rossi Mario"},
            {"Conto", "2-20-0001", "2", -1, "Fornitore Uno"},
            {"Conto", "1-10-0001", "2", 0, kInesistente},
            {"Conto", "1-10-0002", "", -1, "Bianchi Anna"},
            {"Articolo", "para", "", -1, "Paracetamolo 500 mg"},
        };
        for (const auto &[tabella, codice, tipo, esito, testo] : casi) {
            casella->setText(codice);
            QCOMPARE(DecodCodice(tabella, casella, descrizione, tipo), esito);
            QCOMPARE(descrizione->text(), testo);
        }
        casella->setText(QStringLiteral("1-10-0001"));
        QVariantList valori{QStringLiteral("CodFisc")};
        QCOMPARE(DecodCodice(QStringLiteral("Conto"), casella, descrizione, QStringLiteral("3"), 0, 0, QString(), &valori),
                 -1);
        QCOMPARE(valori.value(0).toString(), QStringLiteral("RSSMRA80A01H501U"));
        // The lookup opened on a code typed in part.
        gsDecodHelpAbil = QStringLiteral("C");
        casella->setText(QStringLiteral("IB"));
        Ricerca r(QStringLiteral("IBUP"));
        QCOMPARE(DecodCodice(QStringLiteral("Articolo"), casella, descrizione), -1);
        QCOMPARE(casella->text(), QStringLiteral("IBUP"));
        QCOMPARE(descrizione->text(), QStringLiteral("Ibuprofene 200 mg"));
    }

    // A code with letters beyond ASCII, as other programs store them: the
    // code typed as stored, or with other ASCII letters in capitals, decodes
    // on either database; the typed code is never folded apart from the
    // column.
    void codiciNonAscii_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("testo");
        QTest::newRow("accentato, come scritto") << QStringLiteral("caffè") << -1 << QStringLiteral("Caffè d'orzo");
        QTest::newRow("accentato, iniziale maiuscola") << QStringLiteral("Caffè") << -1 << QStringLiteral("Caffè d'orzo");
        QTest::newRow("accentato, con spazi") << QStringLiteral(" caffè ") << -1 << QStringLiteral("Caffè d'orzo");
        QTest::newRow("esse tedesca") << QStringLiteral("maß1") << -1 << QStringLiteral("Misurino");
        QTest::newRow("esse tedesca in maiuscolo") << QStringLiteral("MAß1") << -1 << QStringLiteral("Misurino");
        QTest::newRow("due esse non sono la esse tedesca") << QStringLiteral("MASS1") << 0 << kInesistente;
    }
    void codiciNonAscii()
    {
        QFETCH(QString, digitato);
        QFETCH(int, esito);
        QFETCH(QString, testo);
        esegui(QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('caffè', 'Caffè d''orzo', 'N')"));
        esegui(QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('maß1', 'Misurino', 'N')"));
        const auto via = qScopeGuard([this] {
            esegui(QStringLiteral("DELETE FROM Articoli WHERE Descrizione IN ('Caffè d''orzo', 'Misurino')"));
        });
        casella->setText(digitato);
        QCOMPARE(DecodCodice(QStringLiteral("Articolo"), casella, descrizione), esito);
        QCOMPARE(descrizione->text(), testo);
    }

    // A table holding a code in two spellings (as other programs may write
    // it): the spelling typed decodes its own row, whichever was written
    // first.
    void codiceInDueGrafie_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("testo");
        QTest::newRow("maiuscolo") << QStringLiteral("CAS1") << QStringLiteral("Maiuscolo");
        QTest::newRow("minuscolo") << QStringLiteral("cas1") << QStringLiteral("Minuscolo");
        QTest::newRow("maiuscolo, con spazi") << QStringLiteral(" CAS1 ") << QStringLiteral("Maiuscolo");
    }
    void codiceInDueGrafie()
    {
        QFETCH(QString, digitato);
        QFETCH(QString, testo);
        for (const bool primaMinuscolo : {true, false}) {
            const QStringList righe{
                QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('cas1', 'Minuscolo', 'N')"),
                QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('CAS1', 'Maiuscolo', 'N')")};
            esegui(righe.at(primaMinuscolo ? 0 : 1));
            esegui(righe.at(primaMinuscolo ? 1 : 0));
            const auto via = qScopeGuard([this] { esegui(QStringLiteral("DELETE FROM Articoli WHERE UPPER(Articolo) = 'CAS1'")); });
            casella->setText(digitato);
            QCOMPARE(DecodCodice(QStringLiteral("Articolo"), casella, descrizione), -1);
            QCOMPARE(descrizione->text(), testo);
        }
    }

    // A code the table holds with blanks at its ends (as other programs may
    // write it): chosen in the lookup, it reaches the field so and decodes
    // to its own row; typed without them it stays a different code.
    void codiceConSpazi_data()
    {
        QTest::addColumn<QString>("scelta"); // the code chosen in the lookup; empty: `digitato` typed
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("testo");
        QTest::newRow("spazi in coda, scelto") << "TRL  " << "" << -1 << "Spazi in coda";
        QTest::newRow("spazi in testa, scelto") << "  LEAD" << "" << -1 << "Spazi in testa";
        QTest::newRow("stesso codice senza spazi, scelto") << "TRL" << "" << -1 << "Senza spazi";
        QTest::newRow("senza spazi, digitato") << "" << "trl" << -1 << "Senza spazi";
        QTest::newRow("spazi in coda, altre lettere") << "" << "trl  " << -1 << "Spazi in coda";
        QTest::newRow("spazi digitati intorno") << "" << " TRL " << -1 << "Senza spazi";
        QTest::newRow("senza gli spazi della tabella") << "" << "LEAD" << 0 << kInesistente;
        QTest::newRow("spazi in altro posto") << "" << "LEAD  " << 0 << kInesistente;
    }
    void codiceConSpazi()
    {
        QFETCH(QString, scelta);
        QFETCH(QString, digitato);
        QFETCH(int, esito);
        QFETCH(QString, testo);
        esegui(QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('TRL  ', 'Spazi in coda', 'N')"));
        esegui(QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('  LEAD', 'Spazi in testa', 'N')"));
        esegui(QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('TRL', 'Senza spazi', 'N')"));
        const auto via = qScopeGuard(
            [this] { esegui(QStringLiteral("DELETE FROM Articoli WHERE Articolo IN ('TRL  ', '  LEAD', 'TRL')")); });
        casella->setText(digitato);
        if (!scelta.isEmpty()) {
            Ricerca r(scelta);
            int scelto = 0;
            QCOMPARE(ApriAiuto(QStringLiteral("Articolo"), casella, descrizione, 113, {}, scelto).toInt(), -1);
            QCOMPARE(casella->text(), scelta);
        }
        QCOMPARE(DecodCodice(QStringLiteral("Articolo"), casella, descrizione), esito);
        QCOMPARE(descrizione->text(), testo);
    }

    // A field of blanks has no code: decoded as empty, it never opens the
    // lookup, whatever "DecodHelpAbil" says.
    void campoDiSpazi_data()
    {
        QTest::addColumn<QString>("abil");
        QTest::addColumn<QString>("tabella"); // "Conto" through DecodContoTxt and DecodContoCampo
        QTest::addColumn<QString>("testo");
        QTest::newRow("C, articolo, uno spazio") << "C" << "Articolo" << " ";
        QTest::newRow("D, articolo, spazi") << "D" << "Articolo" << "   ";
        QTest::newRow("numero, articolo, tabulazione") << "2" << "Articolo" << "\t";
        QTest::newRow("C, natura") << "C" << "Decodifiche" << "  ";
        QTest::newRow("C, conto") << "C" << "Conto" << "  ";
        QTest::newRow("D, conto, tabulazione") << "D" << "Conto" << "\t";
    }
    void campoDiSpazi()
    {
        QFETCH(QString, abil);
        QFETCH(QString, tabella);
        QFETCH(QString, testo);
        gsDecodHelpAbil = abil;
        descrizione->setText(QStringLiteral("prima"));
        const auto prova = [&](const std::function<int()> &decodifica) {
            casella->setText(testo);
            Ricerca r(QStringLiteral("PARA"));
            QCOMPARE(decodifica(), 0);
            QCOMPARE(r.mostrata, 0);
            QCOMPARE(casella->text(), testo);
            QCOMPARE(descrizione->text(), QString());
        };
        if (tabella != u"Conto") {
            prova([&] { return DecodCodice(tabella, casella, descrizione); });
            return;
        }
        prova([&] { return DecodContoTxt(casella, descrizione, 0, QStringLiteral("3")); });
        prova([&] {
            DecodContoCampo(casella, descrizione, QStringLiteral("3"));
            return 0;
        });
    }

    // A description is a value, never markup: one beginning with a tag shows
    // as stored, and an image it names is not read.
    void descrizioniConMarcatori_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("barrato") << QStringLiteral("<s>Sospeso</s> Garza");
        QTest::newRow("grassetto") << QStringLiteral("<b>ATTENZIONE</b>");
        QTest::newRow("immagine da una pipe") << QStringLiteral("<img src=\"%1\"> Cerotti");
        QTest::newRow("su due righe") << QStringLiteral("Cerotti\nconfezione da 10");
    }
    void descrizioniConMarcatori()
    {
        QFETCH(QString, testo);
        const QString pipe = dir.filePath(QStringLiteral("descrizione.pipe"));
        ScrittorePipe scrittore(pipe);
        if (testo.contains(QStringLiteral("%1")))
            testo = testo.arg(pipe);
        DbPrincipale().Esegui(gsConnDb,
                              QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('MARC', ?, 'N')"),
                              {testo});
        const auto via = qScopeGuard([this] { esegui(QStringLiteral("DELETE FROM Articoli WHERE Articolo = 'MARC'")); });
        casella->setText(QStringLiteral("MARC"));
        QCOMPARE(DecodCodice(QStringLiteral("Articolo"), casella, descrizione), -1);
        QCOMPARE(descrizione->text(), testo);
        // As wide and high as the same text shown plain.
        QLabel semplice;
        semplice.setFont(descrizione->font());
        semplice.setTextFormat(Qt::PlainText);
        semplice.setText(testo);
        QCOMPARE(descrizione->sizeHint(), semplice.sizeHint());
        QVERIFY(!scrittore.Rilascia());
    }

    void valoriDelleColonne()
    {
        casella->setText(QStringLiteral("1-10-0001"));
        QVariantList valori{QStringLiteral("Descrizione"), QStringLiteral("CodFisc"), QStringLiteral("Ragsoc")};
        QCOMPARE(DecodCodice(QStringLiteral("Conto"), casella, descrizione, QStringLiteral("3"), 0, 0, QString(), &valori),
                 -1);
        QCOMPARE(valori.size(), 3);
        QCOMPARE(valori.at(0).toString(), QStringLiteral("Rossi Mario"));
        QCOMPARE(valori.at(1).toString(), QStringLiteral("RSSMRA80A01H501U"));
        QVERIFY(valori.at(2).isNull());
        casella->setText(QStringLiteral("1-10-9999"));
        valori = {QStringLiteral("Descrizione")};
        QCOMPARE(DecodCodice(QStringLiteral("Conto"), casella, descrizione, QStringLiteral("3"), 0, 0, QString(), &valori),
                 0);
        QVERIFY(valori.at(0).isNull());
    }

    // The first value non-zero keeps the decode from colouring the field.
    void senzaColore()
    {
        casella->setText(QStringLiteral("1-10-9999"));
        QCOMPARE(Aiuto().Decodifica(QStringLiteral("Conto"), casella, descrizione, {}, 1, {}, {},
                                    *std::make_unique<QVariantList>(), *std::make_unique<QString>()),
                 0);
        QCOMPARE(ColoriVb::sfondo(casella), 0x00FF00L);
    }

    void decodificaDelMenu_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("testo");
        QTest::newRow("natura") << "N1" << -1 << "Escluse ex art. 15 del DPR 633/72";
        QTest::newRow("minuscole") << "n1" << -1 << "Escluse ex art. 15 del DPR 633/72";
        QTest::newRow("inesistente") << "N9" << 0 << kInesistente;
        // A code of another kind of the same table.
        QTest::newRow("altro tipo") << "01 TK" << 0 << kInesistente;
    }
    void decodificaDelMenu()
    {
        QFETCH(QString, codice);
        QFETCH(int, esito);
        QFETCH(QString, testo);
        casella->setText(codice);
        const QString condizione = QStringLiteral("TipoTab = ") + goUtil.ValoreSql(QStringLiteral("FENatura"), 8);
        QCOMPARE(DecodCodice(QStringLiteral("Decodifiche"), casella, descrizione, {}, 0, 0, QString(), nullptr, condizione),
                 esito);
        QCOMPARE(descrizione->text(), testo);
    }

    void ricercaDaSola_data()
    {
        QTest::addColumn<QString>("abil");
        QTest::addColumn<QString>("tastoTabella");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("scelta");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<int>("mostrata");
        QTest::addColumn<bool>("perDescrizione");
        QTest::newRow("N: mai") << "N" << "" << "PA" << "PARA" << 0 << "PA" << kInesistente << 0 << false;
        QTest::newRow("C: F2 e scelta") << "C" << "" << "PA" << "PARA" << -1 << "PARA" << "Paracetamolo 500 mg" << 1
                                        << false;
        QTest::newRow("C: lasciata, torna il testo") << "C" << "" << "PA" << "" << 0 << "PA" << kInesistente << 1 << false;
        // Nothing by code: the list does not show, and F3 searches the descriptions.
        QTest::newRow("C: poi F3 sulle descrizioni") << "C" << "" << "paracet" << "PARA" << -1 << "PARA"
                                                     << "Paracetamolo 500 mg" << 1 << true;
        QTest::newRow("C: niente da nessuna parte") << "C" << "" << "zzz" << "PARA" << 0 << "zzz" << kInesistente << 0
                                                    << false;
        QTest::newRow("D: F3") << "D" << "" << "ibupro" << "IBUP" << -1 << "IBUP" << "Ibuprofene 200 mg" << 1 << true;
        QTest::newRow("numero: senza tasto") << "2" << "" << "X1" << "X100" << -1 << "X100" << "Garza sterile" << 1
                                             << false;
        QTest::newRow("tasto della tabella F3") << "C" << "3" << "ste" << "X100" << -1 << "X100" << "Garza sterile" << 1
                                                << true;
        QTest::newRow("tasto della tabella, ma N") << "N" << "3" << "ste" << "X100" << 0 << "ste" << kInesistente << 0
                                                   << false;
    }
    void ricercaDaSola()
    {
        QFETCH(QString, abil);
        QFETCH(QString, tastoTabella);
        QFETCH(QString, digitato);
        QFETCH(QString, scelta);
        QFETCH(int, esito);
        QFETCH(QString, testo);
        QFETCH(QString, desc);
        QFETCH(int, mostrata);
        QFETCH(bool, perDescrizione);
        gsDecodHelpAbil = abil;
        if (!tastoTabella.isEmpty()) {
            gbDecodHelpPersKey = true;
            menu->impostaParPers(QStringLiteral("Tutti"), QStringLiteral("ArticoloHlp"), tastoTabella);
        }
        casella->setText(digitato);
        Ricerca r(scelta);
        QCOMPARE(DecodCodice(QStringLiteral("Articolo"), casella, descrizione), esito);
        QCOMPARE(casella->text(), testo);
        QCOMPARE(descrizione->text(), desc);
        QCOMPARE(r.mostrata, mostrata);
        if (mostrata)
            QCOMPARE(r.perDescrizione, perDescrizione);
        // The list's own setting is back as it was.
        QVERIFY(!Aiuto().ListaAiuto()->ovLeggiPar(QStringLiteral("RetZeroRec")).isValid());
    }

    void articoliInattivi()
    {
        menu->impostaParPers(QStringLiteral("Articoli"), QStringLiteral("NoDecInattivi"), QStringLiteral("S"));
        casella->setText(QStringLiteral("OLD1"));
        QCOMPARE(DecodCodice(QStringLiteral("Articolo"), casella, descrizione), 0);
        QCOMPARE(descrizione->text(), kInesistente);
        casella->setText(QStringLiteral("NUL1"));
        QCOMPARE(DecodCodice(QStringLiteral("Articolo"), casella, descrizione), -1);
        // The lookup that follows lists them all.
        gsDecodHelpAbil = QStringLiteral("C");
        casella->setText(QStringLiteral("OLD"));
        Ricerca r(QStringLiteral("OLD1"));
        QCOMPARE(DecodCodice(QStringLiteral("Articolo"), casella, descrizione), 0);
        QCOMPARE(r.visibili, QStringList{QStringLiteral("OLD1")});
        QCOMPARE(casella->text(), QStringLiteral("OLD1"));
        QCOMPARE(descrizione->text(), kInesistente);

        DimenticaNoDecInattivi();
        menu->impostaParPers(QStringLiteral("Articoli"), QStringLiteral("NoDecInattivi"), QStringLiteral("N"));
        casella->setText(QStringLiteral("OLD1"));
        QCOMPARE(DecodCodice(QStringLiteral("Articolo"), casella, descrizione), -1);
    }

    void contoDelCampo_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<int>("noColore");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<long>("colore");
        QTest::newRow("con trattino: rosso") << "1-10-0001" << 0 << "1-10-0001" << "" << 255L;
        QTest::newRow("con trattino, senza colore") << "1-10-0001" << -1 << "1-10-0001" << "" << 0x00FF00L;
        QTest::newRow("forma di modifica") << " 1100001" << 0 << " 1-10-0001" << "Rossi Mario" << 0x80000005L;
        QTest::newRow("inesistente") << " 1109999" << 0 << " 1-10-9999" << kInesistente << 255L;
    }
    void contoDelCampo()
    {
        QFETCH(QString, digitato);
        QFETCH(int, noColore);
        QFETCH(QString, testo);
        QFETCH(QString, desc);
        QFETCH(long, colore);
        descrizione->setText(QStringLiteral("vecchia"));
        casella->setText(digitato);
        DecodContoCampo(casella, descrizione, QStringLiteral("3"), noColore);
        QCOMPARE(casella->text(), testo);
        QCOMPARE(descrizione->text(), desc);
        QCOMPARE(ColoriVb::sfondo(casella), colore);
    }

    // The lookup shows the text typed and, after the choice, the account in
    // its display form.
    void contoDelCampoConRicerca()
    {
        gsDecodHelpAbil = QStringLiteral("C");
        casella->setText(QStringLiteral(" 11"));
        {
            Ricerca r(QStringLiteral(" 1-10-0002"));
            DecodContoCampo(casella, descrizione, QStringLiteral("3"));
            QCOMPARE(r.cercato, QStringLiteral("11"));
            QCOMPARE(r.visibili, (QStringList{QStringLiteral(" 1-10-0001"), QStringLiteral(" 1-10-0002")}));
        }
        QCOMPARE(casella->text(), QStringLiteral(" 1-10-0002"));
        QCOMPARE(descrizione->text(), QStringLiteral("Bianchi Anna"));

        casella->setText(QStringLiteral(" 11"));
        Ricerca lasciata;
        DecodContoCampo(casella, descrizione, QStringLiteral("3"));
        QCOMPARE(lasciata.mostrata, 1);
        QCOMPARE(casella->text(), QStringLiteral(" 1- 1-"));
    }

    // On a window: F2 in the account field opens the lookup, which does not
    // make the field lose its focus; leaving the field decodes the choice.
    void finestraConRicerca()
    {
        auto f = ApriFinestraToolkit();
        QVERIFY(f);
        QVERIFY(Fuoco(f->txt(4)));
        {
            Ricerca r(QStringLiteral(" 1-10-0002"));
            QTest::keyClick(f->txt(4), Qt::Key_F2);
            QCOMPARE(r.mostrata, 1);
        }
        QCOMPARE(f->ultimaScelta, -1);
        QCOMPARE(f->txt(4)->text(), QStringLiteral(" 1-10-0002"));
        QCOMPARE(f->lab_4->text(), QStringLiteral("Bianchi Anna"));
        f->lab_4->clear();
        QVERIFY(Fuoco(f->txt(5)));
        QCOMPARE(f->lab_4->text(), QStringLiteral("Bianchi Anna"));
        QCOMPARE(f->txt(4)->text(), QStringLiteral(" 1-10-0002"));
        // Back in the field: the edit form.
        QVERIFY(Fuoco(f->txt(4)));
        QCOMPARE(f->txt(4)->text(), QStringLiteral(" 1100002"));
    }

    void contoDiLista()
    {
        casella->setText(QStringLiteral("2-20-0001"));
        QCOMPARE(DecodContoTxt(casella, descrizione, 0, QStringLiteral("2")), -1);
        QCOMPARE(casella->text(), QStringLiteral(" 2-20-0001"));
        QCOMPARE(descrizione->text(), QStringLiteral("Fornitore Uno"));
    }

    void separaConto_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QStringList>("parti");
        const QStringList rossi{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("0001")};
        const QStringList ab{QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EFG")};
        QTest::newRow("visualizzato") << " 1-10-0001" << rossi;
        QTest::newRow("modifica") << " 1100001" << rossi;
        QTest::newRow("trattini senza spazi") << "1-10-0001" << rossi;
        QTest::newRow("due caratteri, trattini") << "AB-CD-EFG" << ab;
        QTest::newRow("due caratteri, senza") << "ABCDEFG" << ab;
    }
    void separaConto()
    {
        QFETCH(QString, codice);
        QFETCH(QStringList, parti);
        QString g, m, c;
        SeparaConto(codice, g, m, c);
        QCOMPARE((QStringList{g, m, c}), parti);
    }

    void prepTipoRicerca_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<QString>("esito");
        QTest::newRow("numero positivo") << "3" << "x" << 114 << "3";
        QTest::newRow("-3 con F2") << "-3" << "" << 113 << "3";
        QTest::newRow("-4 con F2") << "-4" << "" << 113 << "0";
        QTest::newRow("-3 con F3, c") << "-3" << "c12" << 114 << "3";
        QTest::newRow("-3 con F3, g") << "-3" << "G12" << 114 << "1";
        QTest::newRow("-3 con F3, f") << "-3" << "f12" << 114 << "2";
        QTest::newRow("-3 con F3, altro") << "-3" << "12" << 114 << "0";
        QTest::newRow("testo con F2") << "c3" << "" << 113 << "3";
        QTest::newRow("fisso con F2") << "xc3" << "" << 113 << "0";
        QTest::newRow("provvisorio uguale al resto") << "c3" << "g" << 114 << "3";
        QTest::newRow("fisso, lettera uguale al resto") << "xcf" << "f" << 114 << "3";
        QTest::newRow("dalla lettera") << "c1" << "f" << 114 << "2";
        QTest::newRow("senza lettera: provvisorio") << "c1" << "9" << 114 << "3";
        QTest::newRow("vuoto con F2") << "" << "c" << 113 << "";
        QTest::newRow("vuoto con F3") << "" << "c" << 114 << "3";
    }
    void prepTipoRicerca()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, codice);
        QFETCH(int, tasto);
        QFETCH(QString, esito);
        QCOMPARE(PrepTipoRicerca(tipo, codice, tasto), esito);
    }

    void tastiCheNonApronoNulla()
    {
        for (int tasto : {112, 0, 124}) {
            Ricerca r;
            int scelto = 5;
            QVERIFY(!ApriAiuto(QStringLiteral("Conto"), casella, descrizione, tasto, QStringLiteral("3"), scelto).isValid());
            QCOMPARE(r.mostrata, 0);
        }
        Ricerca r;
        int scelto = 0;
        QCOMPARE(ApriAiuto(QStringLiteral("Conto"), casella, descrizione, -1, QStringLiteral("3"), scelto).toInt(), 0);
        QCOMPARE(r.mostrata, 1);
    }

    void colonneDellaRicerca_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<QString>("campi3");
        QTest::addColumn<QString>("campi");
        QTest::addColumn<QString>("prefisso");
        QTest::addColumn<QStringList>("colonne");
        const QStringList base{QStringLiteral("Conto"), QStringLiteral("Descrizione")};
        QTest::newRow("tipo 3") << "3" << "" << 113 << "CodFisc" << "Email" << "" << (base + QStringList{"CodFisc"});
        QTest::newRow("tipo 3 senza parametro") << "3" << "" << 113 << "" << "Email" << "" << (base + QStringList{"Email"});
        QTest::newRow("-3 con F3 e un codice c") << "-3" << "c" << 114 << "CodFisc" << "Email" << ""
                                                 << (base + QStringList{"CodFisc"});
        QTest::newRow("-3 con F3 e un altro codice") << "-3" << "x" << 114 << "CodFisc" << "Email" << ""
                                                     << (base + QStringList{"Email"});
        QTest::newRow(",No,: nessuna") << "3" << "" << 113 << ",No,CodFisc" << "Email" << "" << base;
        QTest::newRow("prefisso") << "3" << "" << 113 << "CodFisc" << "" << "Stato," << (base + QStringList{"Stato", "CodFisc"});
    }
    void colonneDellaRicerca()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, digitato);
        QFETCH(int, tasto);
        QFETCH(QString, campi3);
        QFETCH(QString, campi);
        QFETCH(QString, prefisso);
        QFETCH(QStringList, colonne);
        menu->impostaParPers(QStringLiteral("Help"), QStringLiteral("ContoCampi3"), campi3);
        menu->impostaParPers(QStringLiteral("Help"), QStringLiteral("ContoCampi"), campi);
        menu->impostaParPers(QStringLiteral("Help"), QStringLiteral("ContoSQLPass"), QStringLiteral("s"));
        menu->impostaParPers(QStringLiteral("Tutti"), QStringLiteral("CFHelpRic11"), QStringLiteral("S"));
        casella->setText(digitato);
        Ricerca r;
        long coloreDurante = 0;
        r.durante = [&](frmListaAiuto &) { coloreDurante = Aiuto().Parametri()->olColBackOk; };
        Aiuto().Parametri()->olColBackOk = 0x123456L;
        int scelto = 0;
        ApriAiuto(QStringLiteral("Conto"), casella, descrizione, tasto, tipo, scelto, prefisso);
        QCOMPARE(r.mostrata, 1);
        QCOMPARE(r.colonne, colonne);
        QCOMPARE(coloreDurante, 0xFFFF80L);
        QCOMPARE(Aiuto().Parametri()->olColBackOk, 0x123456L);
        QVERIFY(Aiuto().ListaAiuto()->ogComlin()->ovLeggiPar(QStringLiteral("ForzaPassThrough")).toBool());
        QCOMPARE(Aiuto().Parametri()->ovLeggiPar(QStringLiteral("CFHelpRic11")).toString(), QStringLiteral("S"));
    }

    // Codes that differ by a blank or a "-" all match the search: Enter
    // chooses the one spelt as typed.
    void sceltaDelCodiceDigitato_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("scelto");
        QTest::newRow("senza trattino") << "A1" << "A1";
        QTest::newRow("minuscolo") << "a1" << "A1";
        QTest::newRow("con trattino") << "A-1" << "A-1";
        QTest::newRow("con spazio") << "A 1" << "A 1";
        QTest::newRow("spazi intorno") << " a-1 " << "A-1";
    }
    void sceltaDelCodiceDigitato()
    {
        QFETCH(QString, digitato);
        QFETCH(QString, scelto);
        for (const QString &codice : {QStringLiteral("A 1"), QStringLiteral("A-1"), QStringLiteral("A1")})
            DbPrincipale().Esegui(gsConnDb,
                                  QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES (?, ?, 'N')"),
                                  {codice, QStringLiteral("Codice ") + codice});
        const auto via = qScopeGuard([this] { esegui(QStringLiteral("DELETE FROM Articoli WHERE Articolo IN ('A 1', 'A-1', 'A1')")); });
        casella->setText(digitato);
        Ricerca r;
        r.durante = [](frmListaAiuto &d) { d.ComOk->click(); };
        int sceltoRicerca = 0;
        QCOMPARE(ApriAiuto(QStringLiteral("Articolo"), casella, descrizione, 113, {}, sceltoRicerca).toInt(), -1);
        QCOMPARE(r.visibili.size(), 3);
        QCOMPARE(casella->text(), scelto);
        QCOMPARE(descrizione->text(), QStringLiteral("Codice ") + scelto);
    }

    // The lookup reports the row chosen and the cell picked.
    void sceltaRestituita()
    {
        Ricerca r(QStringLiteral(" 1-10-0001"));
        int scelto = 0;
        QCOMPARE(ApriAiuto(QStringLiteral("Conto"), casella, descrizione, 113, QStringLiteral("3"), scelto).toInt(), -1);
        QCOMPARE(scelto, -1);
        QCOMPARE(casella->text(), QStringLiteral(" 1-10-0001"));
        QCOMPARE(descrizione->text(), QStringLiteral("Rossi Mario"));
        ListaAiuto *lista = Aiuto().ListaAiuto();
        QCOMPARE(lista->ovLeggiPar(QStringLiteral("RetField")).toString(), QStringLiteral("Descrizione"));
        QCOMPARE(lista->ovLeggiPar(QStringLiteral("Text")).toString(), QStringLiteral("Rossi Mario"));
        QCOMPARE(lista->RetVal(QStringLiteral("codfisc")).toString(), QStringLiteral("RSSMRA80A01H501U"));
    }

    // The e-mail lookup of the print service: columns named with captions,
    // and the column of the cell picked.
    void colonneConTitolo()
    {
        ParametriAiuto *p = Aiuto().Parametri();
        p->setOvLeggiPar(QStringLiteral("DescCol1"), QStringLiteral("Posta"));
        esegui(QStringLiteral("UPDATE PianoConti SET Email = 'mario@example.org' WHERE Descrizione = 'Rossi Mario'"));
        int scelto = 0;
        menu->impostaParPers(QStringLiteral("Help"), QStringLiteral("ContoCampi3"), QStringLiteral("§pri§,Email,§dop§"));
        p->setOvLeggiPar(QStringLiteral("NomeCol1"), QStringLiteral("Email"));
        Ricerca conEmail;
        QStringList titoli;
        conEmail.durante = [&titoli](frmListaAiuto &d) {
            for (int c = 0; c < d.dbgLista->columnCount(); ++c)
                titoli << d.dbgLista->horizontalHeaderItem(c)->text();
            for (int riga = 0; riga < d.dbgLista->rowCount(); ++riga)
                if (d.dbgLista->item(riga, 0)->text() == QLatin1String(" 1-10-0001"))
                    d.dbgLista->setCurrentCell(riga, 2);
            d.ComOk->click();
        };
        QCOMPARE(ApriAiuto(QStringLiteral("Conto"), casella, descrizione, 113, QStringLiteral("3"), scelto).toInt(), -1);
        p->setOvLeggiPar(QStringLiteral("NomeCol1"), QString());
        p->setOvLeggiPar(QStringLiteral("DescCol1"), QString());
        QCOMPARE(titoli, (QStringList{QStringLiteral("Conto"), QStringLiteral("Descrizione"), QStringLiteral("Posta")}));
        QCOMPARE(Aiuto().ListaAiuto()->ovLeggiPar(QStringLiteral("RetField")).toString(), QStringLiteral("Email"));
        QCOMPARE(Aiuto().ListaAiuto()->ovLeggiPar(QStringLiteral("Text")).toString(), QStringLiteral("mario@example.org"));
    }

    // The image of a row is read only from a plain file that holds one:
    // a missing file, a folder, a file that is no image or a named pipe
    // (which nobody writes: reading it would never end) shows no image,
    // and the pipe is never opened.
    void immaginiDaFileStrani_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("mostrata");
        QTest::newRow("immagine") << "valida.png" << true;
        QTest::newRow("mancante") << "manca.png" << false;
        QTest::newRow("cartella") << "cartella.png" << false;
        QTest::newRow("non immagine") << "testo.png" << false;
        QTest::newRow("pipe con nome") << "pipe.png" << false;
        QTest::newRow("nome vuoto") << "" << false;
    }
    void immaginiDaFileStrani()
    {
        QFETCH(QString, file);
        QFETCH(bool, mostrata);
        const QDir cartella(dir.filePath(QStringLiteral("immagini")));
        if (!cartella.exists()) {
            QVERIFY(QDir().mkpath(cartella.filePath(QStringLiteral("cartella.png"))));
            QImage immagine(8, 8, QImage::Format_RGB32);
            immagine.fill(Qt::red);
            QVERIFY(immagine.save(cartella.filePath(QStringLiteral("valida.png"))));
            QFile testo(cartella.filePath(QStringLiteral("testo.png")));
            QVERIFY(testo.open(QIODevice::WriteOnly));
            testo.write("non sono un'immagine\n");
            testo.close();
        }
        ScrittorePipe pipe(cartella.filePath(QStringLiteral("pipe.png")));

        RigaAiuto riga{QStringLiteral("PARA"), QStringLiteral("Paracetamolo"), {{QStringLiteral("immagine"), file}}};
        frmListaAiuto lista(QStringLiteral("Ricerca Articolo"), {QStringLiteral("Articolo"), QStringLiteral("Descrizione")},
                            {riga}, false);
        QVERIFY(lista.Filtra(QString()));
        ImmaginiAiuto immagini;
        immagini.mostra = true;
        immagini.colonna = QStringLiteral("Immagine");
        immagini.cartella = cartella.path();
        immagini.lato = QStringLiteral("D");
        immagini.spazio = 1500;
        immagini.dimReali = true;
        lista.MostraImmagini(immagini);
        QVERIFY(lista.imgRiga);
        QCOMPARE(!lista.imgRiga->pixmap().isNull(), mostrata);
        QVERIFY(!pipe.Rilascia());
    }

    void immaginiArticoli_data()
    {
        QTest::addColumn<QString>("immagini");
        QTest::addColumn<QString>("dove");
        QTest::addColumn<QString>("spazio");
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("margine");
        QTest::addColumn<qlonglong>("atteso");
        QTest::addColumn<QString>("cartellaAttesa");
        const qlonglong metaAltezza = qlonglong(QGuiApplication::primaryScreen()->size().height() * 15 / 2);
        const qlonglong metaLarghezza = qlonglong(QGuiApplication::primaryScreen()->size().width() * 15 / 2);
        QTest::newRow("sopra") << "S" << "A" << "2000" << "img" << "MargSopra" << qMin(2000LL, metaAltezza) << "/dati/img";
        QTest::newRow("sotto, molto spazio") << "S" << "B" << "99999" << "C:\\img" << "MargSotto" << metaAltezza
                                             << "C:\\img";
        QTest::newRow("a destra") << "S" << "D" << "" << "/assoluta" << "MargDestra" << qMin(5000LL, metaLarghezza)
                                  << "/assoluta";
        QTest::newRow("senza immagini") << "N" << "A" << "2000" << "img" << "" << 0LL << "";
    }
    void immaginiArticoli()
    {
        QFETCH(QString, immagini);
        QFETCH(QString, dove);
        QFETCH(QString, spazio);
        QFETCH(QString, cartella);
        QFETCH(QString, margine);
        QFETCH(qlonglong, atteso);
        QFETCH(QString, cartellaAttesa);
        QFile ini(dir.filePath(QStringLiteral("nordawin.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(("[Base]\r\nDirImgArt=" + cartella + "\r\nDriveDB=/dati\r\n").toUtf8());
        ini.close();
        gsFileIni = ini.fileName();
        menu->impostaParPers(QStringLiteral("Articoli"), QStringLiteral("Immagini"), immagini);
        menu->impostaParPers(QStringLiteral("Articoli"), QStringLiteral("ImgDove"), dove);
        if (!spazio.isEmpty())
            menu->impostaParPers(QStringLiteral("Articoli"), QStringLiteral("ImgSpazio"), spazio);
        NordaAiuto &aiuto = Aiuto();
        bool mostra = false;
        qlonglong margineDurante = 0;
        QString cartellaDurante;
        Ricerca r;
        r.durante = [&](frmListaAiuto &) {
            mostra = aiuto.LeggiPar(QStringLiteral("MostraImg")).toBool()
                     && aiuto.ListaAiuto()->ovLeggiPar(QStringLiteral("MostraImg")).toBool();
            if (!margine.isEmpty())
                margineDurante = aiuto.ListaAiuto()->ogComlin()->ovLeggiPar(margine).toLongLong();
            cartellaDurante = aiuto.LeggiPar(QStringLiteral("DirImgArt")).toString();
        };
        int scelto = 0;
        ApriAiuto(QStringLiteral("Articolo"), casella, descrizione, 113, {}, scelto);
        QCOMPARE(r.mostrata, 1);
        QCOMPARE(mostra, immagini == QLatin1String("S"));
        QCOMPARE(r.immagine, mostra);
        QCOMPARE(margineDurante, atteso);
        if (mostra)
            QCOMPARE(cartellaDurante, cartellaAttesa);
        QVERIFY(!aiuto.LeggiPar(QStringLiteral("MostraImg")).toBool());
        QVERIFY(!aiuto.ListaAiuto()->ovLeggiPar(QStringLiteral("MostraImg")).toBool());
        // Another table switches them off.
        Ricerca altra;
        ApriAiuto(QStringLiteral("Conto"), casella, descrizione, 113, {}, scelto);
        QCOMPARE(altra.immagine, false);
        gsFileIni.clear();
    }
};

QTEST_MAIN(TstDecodifica)
#include "tst_decodifica.moc"
