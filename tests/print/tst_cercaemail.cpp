// The lookup of a customer's e-mail address for the temporary recipient of
// the print-options dialog, on SQLite and (the _pg build) PostgreSQL: the
// address columns with their captions, the cell picked, the kind of
// "EmailPredef" with its fall-back to the main address, cells of blanks, a
// lookup left, keys that open none, F2 and "..." on the dialog's field, and
// a lookup that fails.

#include "DatiEmail.h"
#include "FrmSceltaStam.h"
#include "Globali.h"
#include "ListaAiuto.h"
#include "MenuFinto.h"
#include "NordaAiuto.h"
#include "NordaUtilPrg.h"
#include "ParametriEmail.h"
#include "PicPdfEmail.h"
#include "RegistroDialoghi.h"
#include "RicercaCodici.h"
#include "ScriptSql.h"
#include "SistemaTabella.h"
#include "SupportoPg.h"
#include "SupportoScelta.h"
#include "SupportoStampa.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The operator in the lookup window: picks the cell of the customer's row
// under the column captioned `colonna`, or leaves (empty `conto`).
class Operatore : public QObject
{
public:
    Operatore(QString conto, QString colonna) : m_conto(std::move(conto)), m_colonna(std::move(colonna))
    {
        connect(&m_timer, &QTimer::timeout, this, &Operatore::controlla);
        m_timer.start(5);
    }
    int aperte = 0;
    QStringList titoli;

private:
    void controlla()
    {
        auto *d = qobject_cast<frmListaAiuto *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        ++aperte;
        titoli.clear();
        for (int c = 0; c < d->dbgLista->columnCount(); ++c)
            titoli << d->dbgLista->horizontalHeaderItem(c)->text();
        const int colonna = int(titoli.indexOf(m_colonna));
        for (int r = 0; r < d->dbgLista->rowCount() && !m_conto.isEmpty() && colonna >= 0; ++r) {
            if (d->dbgLista->item(r, 0)->text() == m_conto) {
                d->txtCerca->clear();
                d->dbgLista->setCurrentCell(r, colonna);
                d->ComOk->click();
                return;
            }
        }
        d->reject();
    }
    QString m_conto;
    QString m_colonna;
    QTimer m_timer;
};

} // namespace

class TstCercaEmail : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_schema;
    MenuFinto *m_menu = nullptr;
    SupportoStampa::ModuloStampaProva m_modulo;
    SistemaTabella m_sistema;
    OpzioniStampa m_opzioni;
    std::unique_ptr<FrmSceltaStam> m_dialogo;

    PicPdfEmail *Pannello() { return m_dialogo->findChild<PicPdfEmail *>(); }
    QLineEdit *Campo() { return Pannello()->txt(1520); }

private slots:
    void initTestCase()
    {
        RegistroDialoghi::istanza().attiva();
        QString nomeDb;
        VITRAL_DB_PROVA(nomeDb, m_schema, m_dir.filePath(QStringLiteral("ditta.db")));
        gsConnDb = DbPrincipale().ApriConnessione(nomeDb);
        ScriptSql::EseguiFile(DbPrincipale(), gsConnDb, QStringLiteral(VITRAL_DEMO "/schema/10-anagrafiche.sql"));
        ScriptSql::Esegui(DbPrincipale(), gsConnDb, QStringLiteral(R"(
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, Email, Email2, Email3, Email4)
    VALUES ('1', '10', '0001', 'Rossi Mario', '3', 'mario@example.org', 'amm.rossi@example.org', NULL, 'sped.rossi@example.org');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, Email, Email2, Email3, Email4)
    VALUES ('1', '10', '0002', 'Bianchi Anna', '3', 'anna@example.org', '', NULL, NULL);
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, Email, Email2, Email3, Email4)
    VALUES ('1', '10', '0003', 'Verdi Luca', '3', '  luca@example.org   ', '   ', ' ', NULL);
)"));
        QWidget *principale = nullptr;
        DatiComuni *dati = nullptr;
        NordaUtilPrg().ogNordaAiuti->Inizializza(principale, nullptr, dati, &DbPrincipale(), gsConnDb, {}, 0x80000005L,
                                                 255, QStringLiteral("p"), gsFormatData);
    }
    void cleanupTestCase()
    {
        if (VITRAL_PG)
            SupportoPg::eliminaSchema(m_schema);
    }
    void init()
    {
        delete m_menu;
        m_menu = SupportoScelta::Prepara(this, m_modulo, m_sistema);
        RegistroDialoghi::istanza().azzera();
        m_menu->impostaParPers(QStringLiteral("Clienti"), QStringLiteral("DescEmailPri"), QStringLiteral("Posta"));
        RegistraServizioEmail();
        SupportoScelta::Apri(m_dialogo, m_opzioni);
        m_dialogo->ComParIniPE->click();
        m_dialogo->show();
        Campo()->setText(QStringLiteral("scritto@example.org"));
    }
    void cleanup() { SupportoScelta::Chiudi(m_dialogo); }

    void scelta_data()
    {
        QTest::addColumn<QString>("conto");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("predefinito"); // EmailPredef
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<int>("tipo");
        QTest::newRow("cella principale") << " 1-10-0001" << "Posta" << "Amm" << "mario@example.org" << 1;
        QTest::newRow("cella spedizioni") << " 1-10-0001" << "Spedizioni" << "1" << "sped.rossi@example.org" << 4;
        QTest::newRow("cella vuota: il tipo predefinito") << " 1-10-0001" << "Commerciale" << "Amm"
                                                         << "amm.rossi@example.org" << 3;
        QTest::newRow("riga, Amm") << " 1-10-0001" << "Descrizione" << "amm" << "amm.rossi@example.org" << 0;
        QTest::newRow("riga, Amm vuoto: la principale") << " 1-10-0002" << "Conto" << "Amministrativo"
                                                        << "anna@example.org" << 0;
        QTest::newRow("riga, 7 conta 4") << " 1-10-0001" << "Descrizione" << "7" << "sped.rossi@example.org" << 0;
        QTest::newRow("riga, Sped") << " 1-10-0001" << "Descrizione" << "Sped" << "sped.rossi@example.org" << 0;
        QTest::newRow("riga, Spedizioni conta 1") << " 1-10-0001" << "Descrizione" << "Spedizioni" << "mario@example.org"
                                                  << 0;
        QTest::newRow("riga, vuoto conta 1") << " 1-10-0001" << "Descrizione" << "" << "mario@example.org" << 0;
        QTest::newRow("cella di spazi: il tipo predefinito") << " 1-10-0003" << "Commerciale" << "Amm"
                                                            << "luca@example.org" << 3;
        QTest::newRow("riga, Amm di spazi: la principale") << " 1-10-0003" << "Descrizione" << "Amm"
                                                          << "luca@example.org" << 0;
        QTest::newRow("cella con spazi intorno") << " 1-10-0003" << "Posta" << "1" << "luca@example.org" << 1;
        QTest::newRow("abbandonata") << "" << "" << "Amm" << "" << 0;
    }
    void scelta()
    {
        QFETCH(QString, conto);
        QFETCH(QString, colonna);
        QFETCH(QString, predefinito);
        QFETCH(QString, indirizzo);
        m_menu->impostaParPers(QStringLiteral("StAltro"), QStringLiteral("EmailPredef"), predefinito);
        Operatore operatore(conto, colonna);
        int tipo = -1;
        QCOMPARE(CercaEmailCliente(m_dialogo.get(), 1520, 113, 0, QStringLiteral("x1"), false, tipo), indirizzo);
        QTEST(tipo, "tipo");
        QCOMPARE(operatore.aperte, 1);
        QCOMPARE(operatore.titoli, (QStringList{QStringLiteral("Conto"), QStringLiteral("Descrizione"), QStringLiteral("Posta"),
                                                QStringLiteral("Amministrativo"), QStringLiteral("Commerciale"),
                                                QStringLiteral("Spedizioni")}));
        if (conto.isEmpty()) {
            QCOMPARE(Campo()->text(), QStringLiteral("scritto@example.org"));
            return;
        }
        QCOMPARE(Campo()->text(), indirizzo);
        const QMap<QChar, QString> clienti{{u'1', QStringLiteral("Rossi Mario")},
                                           {u'2', QStringLiteral("Bianchi Anna")},
                                           {u'3', QStringLiteral("Verdi Luca")}};
        QCOMPARE(Pannello()->Lab1520->text(), clienti.value(conto.back()));
    }

    // Only F2 to F5 open the lookup; the field may be left as it is.
    void tastiEScrittura()
    {
        for (int tasto : {112, 117, 13}) {
            Operatore operatore(QStringLiteral(" 1-10-0001"), QStringLiteral("Posta"));
            int tipo = -1;
            QCOMPARE(CercaEmailCliente(m_dialogo.get(), 1520, tasto, 0, QStringLiteral("x1"), false, tipo), QString());
            QCOMPARE(tipo, 0);
            QTest::qWait(30);
            QCOMPARE(operatore.aperte, 0);
        }
        Operatore operatore(QStringLiteral(" 1-10-0001"), QStringLiteral("Posta"));
        int tipo = 0;
        QCOMPARE(CercaEmailCliente(m_dialogo.get(), 1520, 116, 0, QStringLiteral("x1"), true, tipo),
                 QStringLiteral("mario@example.org"));
        QVERIFY(Campo()->text() != QStringLiteral("mario@example.org"));
    }

    // A lookup that fails (the chart of accounts out of reach) is told in a
    // message, from the key as from the button; the field keeps its text.
    void ricercaNonRiuscita_data()
    {
        QTest::addColumn<bool>("tasto");
        QTest::newRow("F2 nel campo") << true;
        QTest::newRow("pulsante ...") << false;
    }
    void ricercaNonRiuscita()
    {
        QFETCH(bool, tasto);
        const auto rinomina = [](const char *da, const char *a) {
            ScriptSql::Esegui(DbPrincipale(), gsConnDb,
                              QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(da), QLatin1String(a)));
        };
        rinomina("PianoConti", "PianoContiAltrove");
        const auto rimetti = qScopeGuard([&rinomina] { rinomina("PianoContiAltrove", "PianoConti"); });
        Operatore operatore(QStringLiteral(" 1-10-0001"), QStringLiteral("Posta"));
        if (tasto) {
            m_dialogo->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_dialogo.get()));
            Campo()->setFocus();
            QTest::keyClick(Campo(), Qt::Key_F2);
        } else {
            Pannello()->ComHlp1520->click();
        }
        QCOMPARE(operatore.aperte, 0);
        const QStringList messaggi = RegistroDialoghi::istanza().testi();
        QCOMPARE(messaggi.size(), 1);
        QVERIFY2(messaggi.at(0).contains(QStringLiteral("PianoConti")), qPrintable(messaggi.at(0)));
        QCOMPARE(Campo()->text(), QStringLiteral("scritto@example.org"));
    }

    // The panel's field: F2 released in it, or its "..." button.
    void dalPannello()
    {
        {
            Operatore operatore(QStringLiteral(" 1-10-0002"), QStringLiteral("Posta"));
            Pannello()->ComHlp1520->click();
            QCOMPARE(operatore.aperte, 1);
            QCOMPARE(Campo()->text(), QStringLiteral("anna@example.org"));
        }
        {
            Operatore operatore(QStringLiteral(" 1-10-0001"), QStringLiteral("Posta"));
            m_dialogo->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_dialogo.get()));
            Campo()->setFocus();
            QTest::keyClick(Campo(), Qt::Key_F2);
            QTRY_COMPARE(Campo()->text(), QStringLiteral("mario@example.org"));
            // With Shift no lookup.
            QTest::keyClick(Campo(), Qt::Key_F3, Qt::ShiftModifier);
            QTest::qWait(50);
            QCOMPARE(operatore.aperte, 1);
        }
    }
};

QTEST_MAIN(TstCercaEmail)
#include "tst_cercaemail.moc"
