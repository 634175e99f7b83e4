// The PDF and e-mail parameters as the print windows read them, the stored
// message, the placeholders, the e-mail data written into a print's options
// with the -123 refusals, the data asked for on the panel during a print,
// and the automatic PDF with the PDF printer of the settings.

#include "DatiEmail.h"
#include "DbMenu.h"
#include "ErroreVb.h"
#include "FileIni.h"
#include "FinestraModale.h"
#include "FonteProva.h"
#include "FrmSceltaStam.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "MessaggioEmail.h"
#include "NumeroErrore.h"
#include "NordaUtilStampe.h"
#include "LeggiParEmail.h"
#include "ParametriEmail.h"
#include "PicPdfEmail.h"
#include "RegistroDialoghi.h"
#include "ScriptSql.h"
#include "SistemaTabella.h"
#include "StampaLista.h"
#include "SupportoPg.h"
#include "SupportoStampa.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace SupportoStampa;

namespace {

// A complete set of sending parameters, bare names.
const QList<std::pair<QString, QString>> kParametri{
    {QStringLiteral("EmailTipoInvio"), QStringLiteral("C")},
    {QStringLiteral("EmailLogin"), QStringLiteral("vitral")},
    {QStringLiteral("EmailPwd"), QStringLiteral("segreta")},
    {QStringLiteral("EmailServerSMTP"), QStringLiteral("smtp.example.org")},
    {QStringLiteral("EmailTo"), QStringLiteral("fisso@example.org")},
    {QStringLiteral("EmailTo1"), QStringLiteral("fisso@example.org")},
    {QStringLiteral("EmailInd"), QStringLiteral("invio@example.org")},
    {QStringLiteral("EmailCentro"), QStringLiteral("Farmacia")},
    {QStringLiteral("EmailReplay"), QStringLiteral("")},
    {QStringLiteral("EmailNumTesto"), QStringLiteral("2")},
    {QStringLiteral("EmailPersOggetto"), QStringLiteral("Rif. §Data§")},
    {QStringLiteral("EmailFileLog"), QStringLiteral("/tmp/email.log")},
    {QStringLiteral("EmailFlagNotifica"), QStringLiteral("True")},
    {QStringLiteral("EmailUsaSSL"), QStringLiteral("S")},
    {QStringLiteral("EmailNumPorta"), QStringLiteral("587")},
    {QStringLiteral("descazie"), QStringLiteral("Sanitaria Demo")},
    {QStringLiteral("Login"), QStringLiteral("mario")},
};

} // namespace

// Test class for the e-mail data of a print. The temporary directory, the ini path and the SQLite
// menu database are built once in initTestCase and shared by every slot. The fake menu and the
// printer table are reset by init, so each test starts from an empty menu with no current print.
class TstDatiEmail : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Recreated in every init and installed as goMenuClient, so variables set by one test or data
    // row never reach the next one.
    MenuFinto *m_menu = nullptr;
    // Registered as the program module in initTestCase and unregistered in cleanupTestCase, before
    // the member goes away.
    ModuloStampaProva m_modulo;
    // Passed to ImpostaSistemaStampanti by address. init assigns a fresh value instead of
    // replacing the object, so the registered pointer stays valid across tests.
    SistemaTabella m_sistema;

    // Texts of the dialogs recorded since the last azzera. Tests count them or read them by index,
    // with value() giving an empty string past the end.
    static QStringList Testi() { return RegistroDialoghi::istanza().testi(); }
    // Writes every pair of kParametri into the current fake menu. Tests call it first and then
    // override single variables, so each row changes exactly one thing from a complete set.
    void Parametri()
    {
        for (const auto &[nome, valore] : kParametri)
            m_menu->imposta(nome, valore);
    }
    // A job sent by e-mail, current as during a print.
    struct Stampa
    {
        // Keyed by the form name "frmTsGesTestLis", which prepara later expects as the §CodSta§
        // value in the text.
        OpzioniStampa opzioni{QStringLiteral("frmTsGesTestLis")};
        LavoroStampa lavoro;
        // Links the job to its options, marks the print as sent by e-mail, and gives it the
        // caption that becomes §Titolo§. It then makes the job current, since PreparaEmail and
        // ChiediDatiEmail write into the current print. Nothing clears goStampaCorrente on
        // destruction; init sets it to null before the next test.
        Stampa()
        {
            lavoro.ogOpzSta = &opzioni;
            opzioni.setOvOpzione(QStringLiteral("EmailInvia"), 12, true);
            opzioni.setOvOpzione(QStringLiteral("StampaCaption"), 12, QStringLiteral("Lista Testate"));
            goStampaCorrente = &lavoro;
        }
        // Reads an option as a string, which is how most checks compare the values PreparaEmail
        // wrote.
        QString Opzione(const QString &nome) const { return opzioni.ovOpzione(nome, 8).toString(); }
    };

private slots:
    // Activates the dialog register, whose recorded texts Testi returns and whose queued answers
    // chiediDatiEmail uses. The ini path is pointed into the temporary directory, so later writes
    // to gsFileIni touch only test files.
    void initTestCase()
    {
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
        ImpostaSistemaStampanti(&m_sistema);
        RegistraServizioEmail();
        gsFileIni = m_dir.filePath(QStringLiteral("nordawin.ini"));
        // The common menu database with the stored messages.
        const QString menuDb = m_dir.filePath(QStringLiteral("menu.db"));
        // The menu database is created empty, then given the menu schema, then one "PdfEmail" row.
        QVERIFY(SupportoPg::nuovoSqlite(menuDb));
        gsConnDbMenu = DbPrincipale().ApriConnessione(menuDb);
        ScriptSql::EseguiFile(DbPrincipale(), gsConnDbMenu, QStringLiteral(VITRAL_DEMO "/menu/schema/10-menu.sql"));
        // Messages 1, 2, 3 and 5 are filled, while Descr4/Memo4 are left out so message 4 reads
        // empty. Message 2, chosen by EmailNumTesto "2" in kParametri, carries the placeholders
        // that prepara and oggettoSuUnaRiga expand.
        ScriptSql::Esegui(DbPrincipale(), gsConnDbMenu, QStringLiteral(R"(
INSERT INTO Appoggio (Codice, Descr1, Memo1, Descr2, Memo2, Descr3, Memo3, Descr5, Memo5) VALUES ('PdfEmail',
    'Oggetto uno', 'Testo uno', '§PersOgg§ §Titolo§ §Ora§ §OraRid§ §DescAzie§', 'Da §DescAzie§ (§CodSta§) §Ora§ §OraRid§',
    'Oggetto tre', 'Testo tre', 'Oggetto cinque', 'Testo cinque');
)"));
    }
    // Unregisters the pointers to members in the reverse order of registration.
    void cleanupTestCase()
    {
        ImpostaSistemaStampanti(nullptr);
        RegistraModuloProgramma(nullptr);
    }
    // Clears the recorded dialogs, installs a new empty menu, drops the current print and empties
    // the printer table, in that order, for every test function.
    void init()
    {
        RegistroDialoghi::istanza().azzera();
        delete m_menu;
        m_menu = new MenuFinto(this);
        goMenuClient = m_menu;
        goStampaCorrente = nullptr;
        m_sistema = SistemaTabella();
    }

    // "EmailInd" and "EmailReplay" with the sender's name, by sending type.
    void indirizzoConNome_data()
    {
        // Types C, O, empty and lowercase c give the quoted form "Centro" <address>, while S and e
        // give the bare address. An empty address stays empty whatever the type. Quotes in the
        // name are escaped: Farmacia "Nord" becomes "Farmacia \"Nord\"".
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("centro");
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("CDO") << "C" << "Farmacia" << "invio@example.org" << "\"Farmacia\" <invio@example.org>";
        QTest::newRow("Outlook") << "O" << "Farmacia" << "invio@example.org" << "\"Farmacia\" <invio@example.org>";
        QTest::newRow("nessun tipo") << "" << "Farmacia" << "invio@example.org" << "\"Farmacia\" <invio@example.org>";
        QTest::newRow("minuscolo") << "c" << "Farmacia" << "invio@example.org" << "\"Farmacia\" <invio@example.org>";
        QTest::newRow("centro vuoto") << "C" << "" << "invio@example.org" << "\"\" <invio@example.org>";
        QTest::newRow("virgolette nel centro") << "C" << "Farmacia \"Nord\"" << "invio@example.org"
                                               << "\"Farmacia \\\"Nord\\\"\" <invio@example.org>";
        QTest::newRow("Sendmail") << "S" << "Farmacia" << "invio@example.org" << "invio@example.org";
        QTest::newRow("See") << "e" << "Farmacia" << "invio@example.org" << "invio@example.org";
        QTest::newRow("indirizzo vuoto") << "C" << "Farmacia" << "" << "";
    }
    // EmailInd and EmailReplay get the same address, so one expected value checks both. The second
    // read uses "emailreplay" in lowercase, so the variable name is expected to match without
    // regard to case. EmailCentro itself comes back unchanged.
    void indirizzoConNome()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, centro);
        QFETCH(QString, indirizzo);
        QFETCH(QString, atteso);
        m_menu->imposta(QStringLiteral("EmailTipoInvio"), tipo);
        m_menu->imposta(QStringLiteral("EmailCentro"), centro);
        m_menu->imposta(QStringLiteral("EmailInd"), indirizzo);
        m_menu->imposta(QStringLiteral("EmailReplay"), indirizzo);
        QCOMPARE(LeggiParEmail(QStringLiteral("EmailInd")), atteso);
        QCOMPARE(LeggiParEmail(QStringLiteral("emailreplay")), atteso);
        QCOMPARE(LeggiParEmail(QStringLiteral("EmailCentro")), centro);
        // The form given reads back as the same sender.
        if (!atteso.isEmpty())
            QCOMPARE(Email::LeggiIndirizzo(atteso, {}).indirizzo, indirizzo);
    }

    void messaggioMemorizzato_data()
    {
        // " 5 " still selects message 5, so spaces around the number are ignored. 4, 0, 6 and
        // empty give an empty subject and text with no dialog. "tre" and "2,5" also give empty
        // values, but with one recorded dialog.
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("oggetto");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("messaggi");
        QTest::newRow("terzo") << "3" << "Oggetto tre" << "Testo tre" << 0;
        QTest::newRow("quinto con spazi") << " 5 " << "Oggetto cinque" << "Testo cinque" << 0;
        QTest::newRow("quarto vuoto") << "4" << "" << "" << 0;
        QTest::newRow("zero") << "0" << "" << "" << 0;
        QTest::newRow("sei") << "6" << "" << "" << 0;
        QTest::newRow("vuoto") << "" << "" << "" << 0;
        QTest::newRow("lettere") << "tre" << "" << "" << 1;
        QTest::newRow("decimale") << "2,5" << "" << "" << 1;
    }
    // LeggiTestoEmail reads subject and text in one call, so a malformed number raises its dialog
    // once rather than once per part.
    void messaggioMemorizzato()
    {
        QFETCH(QString, numero);
        QFETCH(int, messaggi);
        m_menu->imposta(QStringLiteral("EmailNumTesto"), numero);
        // Subject and text read together: one message at most.
        const TestoEmail t = LeggiTestoEmail();
        QTEST(t.oggetto, "oggetto");
        QTEST(t.testo, "testo");
        // Counted right after LeggiTestoEmail and before the two LeggiParEmail reads, whose own
        // dialogs are not checked here.
        QCOMPARE(Testi().size(), messaggi);
        QTEST(LeggiParEmail(QStringLiteral("EmailOggetto")), "oggetto");
        QTEST(LeggiParEmail(QStringLiteral("emailtesto")), "testo");
    }

    void tipoEmailPredef_data()
    {
        // Numbers 1 to 4 map to themselves, above 4 to 4 ("7" gives 4), and zero, negatives,
        // letters and empty to 1. Names may be abbreviated and any case: "Amm" and
        // "amministrativo" give 2. "Spedizioni" gives 1 while "Spedizione" gives 4.
        QTest::addColumn<QString>("valore");
        QTest::addColumn<int>("tipo");
        // An empty value gets the row tag "vuoto" instead of an empty tag.
        for (const auto &[valore, tipo] : QList<std::pair<const char *, int>>{
                 {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"7", 4}, {"0", 1}, {"-3", 1}, {"x", 1}, {"", 1},
                 {"Pri", 1}, {"Principale", 1}, {"Amm", 2}, {"amministrativo", 2}, {"Comm", 3}, {"COMMERCIALE", 3},
                 {"Sped", 4}, {"Spedizione", 4}, {"Spedizioni", 1}})
            QTest::newRow(*valore ? valore : "vuoto") << QString::fromLatin1(valore) << tipo;
    }
    void tipoEmailPredef()
    {
        QFETCH(QString, valore);
        QTEST(TipoEmailPredef(valore), "tipo");
    }

    void segnaposti_data()
    {
        // With the clock fixed at 1 March 2025 09:05:30, Data gives 01/03/2025, DataRov 20250301,
        // DataLong 01/marzo/2025 and DataAbb 01/mar/2025. §Ora§ is replaced only in the subject
        // and §OraRid§ only in the text. §PersOgg§ is inserted and then its own §Data§ is filled.
        // Names are case-sensitive, so §data§ stays as it is.
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("oggetto");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("data") << "§Data§" << true << "01/03/2025";
        QTest::newRow("data rovesciata") << "§DataRov§" << false << "20250301";
        QTest::newRow("mese intero") << "§DataLong§" << true << "01/marzo/2025";
        QTest::newRow("mese abbreviato") << "§DataAbb§" << false << "01/mar/2025";
        QTest::newRow("ora nell'oggetto") << "alle §Ora§" << true << "alle 09:05";
        QTest::newRow("ora nel testo resta") << "alle §Ora§" << false << "alle §Ora§";
        QTest::newRow("ora ridotta nel testo") << "§OraRid§" << false << "0905";
        QTest::newRow("ora ridotta nell'oggetto resta") << "§OraRid§" << true << "§OraRid§";
        QTest::newRow("oggetto personale con la data") << "§PersOgg§" << true << "Rif. 01/03/2025";
        QTest::newRow("ogni nome") << "§Terminale§|§Login§|§Gruppo§|§DescAzie§|§CodiceAzie§|§IdNorda§|§DescPrg§|§Titolo§|§CodSta§"
                                   << false << "T7|mario|Ufficio|Sanitaria|42|N-1|Vitral|Lista|frmTsGesTestLis";
        QTest::newRow("due volte") << "§Data§ e §Data§" << false << "01/03/2025 e 01/03/2025";
        QTest::newRow("nome sconosciuto") << "§Altro§ §data§" << true << "§Altro§ §data§";
    }
    // Every ValoriSegnaposti field gets a distinct value, so the "ogni nome" row shows each
    // placeholder taking its own field.
    void segnaposti()
    {
        QFETCH(QString, testo);
        QFETCH(bool, oggetto);
        ValoriSegnaposti v;
        v.persOgg = QStringLiteral("Rif. §Data§");
        v.terminale = QStringLiteral("T7");
        v.login = QStringLiteral("mario");
        v.gruppo = QStringLiteral("Ufficio");
        v.descAzie = QStringLiteral("Sanitaria");
        v.codiceAzie = QStringLiteral("42");
        v.idNorda = QStringLiteral("N-1");
        v.descPrg = QStringLiteral("Vitral");
        v.titolo = QStringLiteral("Lista");
        v.codSta = QStringLiteral("frmTsGesTestLis");
        // The 30 seconds of this time never appear in an expected output: Ora gives 09:05, OraRid
        // gives 0905.
        v.adesso = QDateTime(QDate(2025, 3, 1), QTime(9, 5, 30));
        QTEST(SostituisciSegnaposti(testo, v, oggetto), "atteso");
    }

    // Missing data: error -123 naming what there is, the password only
    // as filled or not; nothing written.
    void datiMancanti_data()
    {
        // Each row blanks one required value: login, password, server (spaces count as blank) or
        // recipient. The "password" row has a temporary address and still fails. The description
        // lists login, whether the password is filled (Sì/No), SMTP as given (spaces kept),
        // Emailto and Ind.Temp.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("emailTo");
        QTest::addColumn<QString>("temporaneo");
        QTest::addColumn<QString>("descrizione");
        // The header ends in CR LF, and each field that follows starts with " - ".
        const QString inizio = QStringLiteral("Mancano dati necessari per l'invio dell'email\r\n");
        QTest::newRow("login") << "" << "segreta" << "smtp" << "a@b.it" << ""
                               << inizio + " - Login:  - pwd compilata: Sì - SMTP: smtp - Emailto: a@b.it - Ind.Temp: ";
        QTest::newRow("password") << "vitral" << "" << "smtp" << "a@b.it" << "t@b.it"
                                  << inizio + " - Login: vitral - pwd compilata: No - SMTP: smtp - Emailto: a@b.it - Ind.Temp: t@b.it";
        QTest::newRow("server di spazi") << "vitral" << "segreta" << "  " << "a@b.it" << ""
                                         << inizio + " - Login: vitral - pwd compilata: Sì - SMTP:    - Emailto: a@b.it - Ind.Temp: ";
        QTest::newRow("nessun destinatario") << "vitral" << "segreta" << "smtp" << "" << ""
                                             << inizio + " - Login: vitral - pwd compilata: Sì - SMTP: smtp - Emailto:  - Ind.Temp: ";
    }
    // Starts from the complete set, overrides the four values, and puts the temporary address on
    // the print options. Both DatiEmailCompleti and PreparaEmail must reject the data.
    void datiMancanti()
    {
        QFETCH(QString, login);
        QFETCH(QString, pwd);
        QFETCH(QString, server);
        QFETCH(QString, emailTo);
        QFETCH(QString, temporaneo);
        QFETCH(QString, descrizione);
        Parametri();
        m_menu->imposta(QStringLiteral("EmailLogin"), login);
        m_menu->imposta(QStringLiteral("EmailPwd"), pwd);
        m_menu->imposta(QStringLiteral("EmailServerSMTP"), server);
        m_menu->imposta(QStringLiteral("EmailTo"), emailTo);
        Stampa s;
        s.opzioni.setOvOpzione(QStringLiteral("EmailToTemp"), 12, temporaneo);
        QVERIFY(!DatiEmailCompleti(s.opzioni));
        try {
            PreparaEmail({});
            QFAIL("dati preparati");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), -123L);
            QCOMPARE(e.descrizione(), descrizione);
            // An empty password is skipped, because contains() with an empty string is always
            // true.
            QVERIFY(pwd.isEmpty() || !e.descrizione().contains(pwd));
        }
        // The refusal comes before anything is written, so the subject option is still invalid.
        QVERIFY(!s.opzioni.ovOpzione(QStringLiteral("EmailOggetto")).isValid());
    }

    // Values that would add a header or a setting: -123, nothing written.
    void datiNonValidi_data()
    {
        // Each row puts one value that carries a line break with a further header or setting, or a
        // malformed address ("Mario Rossi", "invio@"), into one source. campo is the label
        // expected right after "Dati non validi per l'invio dell'email\r\n - ".
        QTest::addColumn<QString>("variabile"); // empty: the temporary address
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("campo");
        QTest::newRow("indirizzo temporaneo") << "" << "a@b.it\r\nBcc: spia@example.org" << "Emailto";
        QTest::newRow("destinatario") << "EmailTo" << "a@b.it\nBcc: spia@example.org" << "Emailto";
        QTest::newRow("destinatario non valido") << "EmailTo" << "Mario Rossi" << "Emailto";
        QTest::newRow("descrizione del mittente") << "EmailCentro" << "Farmacia\nBcc: spia@example.org"
                                                  << "Descrizione mittente";
        QTest::newRow("mittente") << "EmailInd" << "invio@" << "Mittente";
        QTest::newRow("login") << "EmailLogin" << "vitral\nauth off" << "Login";
        QTest::newRow("password") << "EmailPwd" << "segreta\ntls off" << "Pwd";
    }
    // Rejection has to happen before any option is written, since neither EmailTo nor EmailOggetto
    // may exist afterwards. The password text "segreta" must not appear in the description, even
    // in the row where the password itself is the bad value.
    void datiNonValidi()
    {
        QFETCH(QString, variabile);
        QFETCH(QString, valore);
        QFETCH(QString, campo);
        Parametri();
        m_menu->imposta(QStringLiteral("EmailNumTesto"), QStringLiteral("2"));
        Stampa s;
        if (variabile.isEmpty())
            s.opzioni.setOvOpzione(QStringLiteral("EmailToTemp"), 12, valore);
        else
            m_menu->imposta(variabile, valore);
        try {
            PreparaEmail({});
            QFAIL("dati preparati");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), -123L);
            QVERIFY2(e.descrizione().startsWith(QStringLiteral("Dati non validi per l'invio dell'email\r\n - ") + campo
                                                + QStringLiteral(": ")),
                     qPrintable(e.descrizione()));
            QVERIFY(!e.descrizione().contains(QStringLiteral("segreta")));
        }
        QVERIFY(!s.opzioni.ovOpzione(QStringLiteral("EmailTo")).isValid());
        QVERIFY(!s.opzioni.ovOpzione(QStringLiteral("EmailOggetto")).isValid());
    }

    // The subject is one line: a line break of a value put into it becomes
    // one space; one in the stored subject is refused as before.
    void oggettoSuUnaRiga_data()
    {
        // Expected subjects come from message 2: personal subject, title, Ora, OraRid left as is,
        // then DescAzie. "Sanitaria\r\nDemo" gives "Sanitaria Demo", since a CR LF pair counts as
        // one break. "A\r\n\r\nB" gives "A  B", and VT, FF, NEL, U+2028 and U+2029 each give one
        // space. A line break in a stored subject (Descr4) is refused instead.
        QTest::addColumn<QString>("variabile"); // "StampaCaption" a print option; "Descr4" the stored subject
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("atteso"); // date and time as gg/mm/aaaa and hh:mm; empty: refused
        const QString forma = QStringLiteral("Rif. gg/mm/aaaa Lista Testate hh:mm §OraRid§ %1");
        QTest::newRow("ditta CR LF") << "descazie" << "Sanitaria\r\nDemo" << forma.arg("Sanitaria Demo");
        QTest::newRow("ditta LF finale") << "descazie" << "Sanitaria Demo\n" << forma.arg("Sanitaria Demo ");
        QTest::newRow("ditta CR") << "descazie" << "Demo\rX-Spam: 1" << forma.arg("Demo X-Spam: 1");
        QTest::newRow("due a capo") << "descazie" << "A\r\n\r\nB" << forma.arg("A  B");
        QTest::newRow("VT e FF") << "descazie" << "A\vB\fC" << forma.arg("A B C");
        QTest::newRow("NEL, riga e paragrafo") << "descazie" << QStringLiteral("A\u0085B\u2028C\u2029D")
                                               << forma.arg("A B C D");
        QTest::newRow("oggetto personale") << "EmailPersOggetto" << "Rif.\r\nBcc: spia@example.org"
                                           << "Rif. Bcc: spia@example.org Lista Testate hh:mm §OraRid§ Sanitaria Demo";
        QTest::newRow("titolo") << "StampaCaption" << "Lista\nTestate" << forma.arg("Sanitaria Demo");
        QTest::newRow("oggetto memorizzato") << "Descr4" << "Oggetto\r\nBcc: spia@example.org" << "";
    }
    // There are three routes: a print option for the caption, the stored subject written into
    // Descr4 with message 4 selected, or a menu variable. The error is caught into descrizione, so
    // a refusal and a success are checked the same way below.
    void oggettoSuUnaRiga()
    {
        QFETCH(QString, variabile);
        QFETCH(QString, valore);
        QFETCH(QString, atteso);
        Parametri();
        Stampa s;
        if (variabile == u"StampaCaption") {
            s.opzioni.setOvOpzione(variabile, 12, valore);
        } else if (variabile == u"Descr4") {
            DbPrincipale().Esegui(gsConnDbMenu, QStringLiteral("UPDATE Appoggio SET Descr4 = ? WHERE Codice = 'PdfEmail'"),
                                  {valore});
            m_menu->imposta(QStringLiteral("EmailNumTesto"), QStringLiteral("4"));
        } else {
            m_menu->imposta(variabile, valore);
        }
        QString descrizione;
        try {
            PreparaEmail({});
        } catch (const ErroreVb &e) {
            descrizione = e.descrizione();
        }
        // Descr4 is reset before any check can return, so a failing row cannot leave the stored
        // subject set for later rows.
        DbPrincipale().Esegui(gsConnDbMenu, QStringLiteral("UPDATE Appoggio SET Descr4 = NULL WHERE Codice = 'PdfEmail'"));
        if (atteso.isEmpty()) {
            QVERIFY2(descrizione.startsWith(QStringLiteral("Dati non validi per l'invio dell'email\r\n - Oggetto: ")),
                     qPrintable(descrizione));
            QVERIFY(!s.opzioni.ovOpzione(QStringLiteral("EmailOggetto")).isValid());
            return;
        }
        QVERIFY2(descrizione.isEmpty(), qPrintable(descrizione));
        // The date and the time come from the live clock, so they are masked before comparing. The
        // §OraRid§ that stays in the subject is not affected by the masks.
        QString oggetto = s.Opzione(QStringLiteral("EmailOggetto"));
        oggetto.replace(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4}")), QStringLiteral("gg/mm/aaaa"))
            .replace(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d")), QStringLiteral("hh:mm"));
        QCOMPARE(oggetto, atteso);
        // The text keeps the value as it is.
        if (variabile == u"descazie")
            QVERIFY(s.Opzione(QStringLiteral("EmailTesto")).startsWith(QStringLiteral("Da ") + valore));
    }

    // Runs four steps on one print in a row. Not sent by e-mail, nothing is written. Sent, with
    // the full set, the options are filled. Then a temporary address and a changed flag are
    // applied, then a given address, and finally there is no current print.
    void prepara()
    {
        Parametri();
        m_menu->imposta(QStringLiteral("EmailReplay"), QStringLiteral("risposte@example.org"));
        Stampa s;
        // Not sent by e-mail: nothing happens.
        s.opzioni.setOvOpzione(QStringLiteral("EmailInvia"), 12, false);
        PreparaEmail({});
        QVERIFY(!s.opzioni.ovOpzione(QStringLiteral("EmailTo")).isValid());

        s.opzioni.setOvOpzione(QStringLiteral("EmailInvia"), 12, true);
        QVERIFY(DatiEmailCompleti(s.opzioni));
        PreparaEmail({});
        QCOMPARE(s.Opzione(QStringLiteral("EmailTo")), QStringLiteral("fisso@example.org"));
        QCOMPARE(s.Opzione(QStringLiteral("EmailTipoInvio")), QStringLiteral("C"));
        // Subject: the personal subject first, so its date is filled in;
        // "Ora" only in the subject, "OraRid" only in the text.
        const QString oggetto = s.Opzione(QStringLiteral("EmailOggetto"));
        const QRegularExpression formaOggetto(
            QStringLiteral("^Rif\\. (\\d\\d/\\d\\d/\\d{4}) Lista Testate (\\d\\d):(\\d\\d) §OraRid§ Sanitaria Demo$"));
        const QRegularExpressionMatch mo = formaOggetto.match(oggetto);
        QVERIFY2(mo.hasMatch(), qPrintable(oggetto));
        const QString testo = s.Opzione(QStringLiteral("EmailTesto"));
        const QRegularExpressionMatch mt =
            QRegularExpression(QStringLiteral("^Da Sanitaria Demo \\(frmTsGesTestLis\\) §Ora§ (\\d\\d)(\\d\\d)$")).match(testo);
        QVERIFY2(mt.hasMatch(), qPrintable(testo));
        // One reading of the clock for the message.
        QCOMPARE(mt.captured(1) + mt.captured(2), mo.captured(2) + mo.captured(3));
        // Type C, so the sender and the reply address both get the quoted centre name. Password,
        // port and SSL are copied as the strings in the menu.
        QCOMPARE(s.Opzione(QStringLiteral("EmailInd")), QStringLiteral("\"Farmacia\" <invio@example.org>"));
        QCOMPARE(s.Opzione(QStringLiteral("EmailReplay")), QStringLiteral("\"Farmacia\" <risposte@example.org>"));
        QCOMPARE(s.opzioni.ovOpzione(QStringLiteral("EmailFlagNotifica")), QVariant(true));
        QCOMPARE(s.Opzione(QStringLiteral("EmailPwd")), QStringLiteral("segreta"));
        QCOMPARE(s.Opzione(QStringLiteral("EmailNumPorta")), QStringLiteral("587"));
        QCOMPARE(s.Opzione(QStringLiteral("EmailUsaSSL")), QStringLiteral("S"));

        // The temporary address wins over EmailTo; a flag not True is False.
        s.opzioni.setOvOpzione(QStringLiteral("EmailToTemp"), 12, QStringLiteral("temp@example.org"));
        // "True" gave a boolean true above, and "N" must now give false.
        m_menu->imposta(QStringLiteral("EmailFlagNotifica"), QStringLiteral("N"));
        PreparaEmail({});
        QCOMPARE(s.Opzione(QStringLiteral("EmailTo")), QStringLiteral("temp@example.org"));
        QCOMPARE(s.opzioni.ovOpzione(QStringLiteral("EmailFlagNotifica")), QVariant(false));
        // A given address leaves the option as it is.
        s.opzioni.setOvOpzione(QStringLiteral("EmailTo"), 12, QStringLiteral("prima@example.org"));
        // The address passed in leaves the EmailTo option as it was set just above.
        PreparaEmail(QStringLiteral("dato@example.org"));
        QCOMPARE(s.Opzione(QStringLiteral("EmailTo")), QStringLiteral("prima@example.org"));
        // Without a current print there are no options to write.
        goStampaCorrente = nullptr;
        // Without a current print, PreparaEmail raises error 91.
        QCOMPARE(NumeroErrore([] { PreparaEmail({}); }), 91L);
    }

    // The data asked for on the panel during a print.
    void chiediDatiEmail()
    {
        // The password and SSL are blanked. The first recorded dialog is then "Login o password
        // non valida per spedizione email", and the password comes from the panel.
        Parametri();
        m_menu->imposta(QStringLiteral("EmailPwd"), QString());
        m_menu->imposta(QStringLiteral("EmailUsaSSL"), QString());
        Stampa s;
        // Finds the PicPdfEmail panel among the dialog's children.
        const auto pannello = [](FrmSceltaStam *d) { return d->findChild<PicPdfEmail *>(); };

        // The operator types the password and confirms.
        bool inVista = false;
        OpzioniStampa *opzioni = nullptr;
        // The callback runs while ChiediDatiEmail has the dialog open. It records whether the
        // panel is visible and which options are attached, types into field 1015 and clicks Ok.
        // The typed value must come back as EmailPwd.
        AllaFinestraModale<FrmSceltaStam>(this, [&](FrmSceltaStam *d) {
            inVista = pannello(d)->isVisible();
            opzioni = d->ogOpzSta;
            pannello(d)->txt(1015)->setText(QStringLiteral("digitata"));
            pannello(d)->ComPEOk->click();
        });
        // On failure, prints every recorded dialog text joined by "|".
        QVERIFY2(ChiediDatiEmail(true, true), qPrintable(Testi().join(u'|')));
        QVERIFY(inVista);
        QCOMPARE(opzioni, &s.opzioni);
        // Unloaded afterwards, with no options attached.
        FrmSceltaStam *dialogo = FrmSceltaStamCaricata();
        QVERIFY(!dialogo->isVisible());
        QCOMPARE(dialogo->oiRichDatiEmail, 0);
        QVERIFY(!dialogo->ogOpzSta);
        QCOMPARE(Testi().value(0), QStringLiteral("Login o password non valida per spedizione email"));
        QCOMPARE(s.Opzione(QStringLiteral("EmailPwd")), QStringLiteral("digitata"));
        QCOMPARE(s.Opzione(QStringLiteral("EmailTo")), QStringLiteral("fisso@example.org"));

        // "&Ok" wrote EmailTipoNum 1; this menu has no numbered names, so
        // the panel stays on the single layout.
        QCOMPARE(m_menu->LeggiVar(QStringLiteral("EmailTipoNum"), {}), QStringLiteral("1"));
        // Cleared so the next step starts without the value written by Ok.
        m_menu->imposta(QStringLiteral("EmailTipoNum"), QString());

        // Confirmed, but the message cannot be prepared: the error is shown.
        RegistroDialoghi::istanza().azzera();
        // "invio@" is refused by PreparaEmail, so confirming now fails. The error text must be the
        // second recorded dialog.
        m_menu->imposta(QStringLiteral("EmailInd"), QStringLiteral("invio@"));
        AllaFinestraModale<FrmSceltaStam>(this, [&](FrmSceltaStam *d) { pannello(d)->ComPEOk->click(); });
        QVERIFY(!ChiediDatiEmail(true, true));
        QVERIFY2(Testi().value(1).startsWith(QStringLiteral("Errore(-123): Dati non validi")), qPrintable(Testi().join(u'|')));

        // The operator gives the sending up.
        m_menu->imposta(QStringLiteral("EmailTipoNum"), QString());
        RegistroDialoghi::istanza().azzera();
        // Two queued answers of 1: one for the first message, one for the "&Sì" of the cancel
        // confirmation.
        RegistroDialoghi::istanza().accoda(1); // the first message
        RegistroDialoghi::istanza().accoda(1); // "&Sì"
        int durante = 0;
        // During the cancel click oiRichDatiEmail reads 200; once ChiediDatiEmail returns, the
        // dialog holds 0 again.
        AllaFinestraModale<FrmSceltaStam>(this, [&](FrmSceltaStam *d) {
            pannello(d)->ComPEAnnulla->click();
            durante = d->oiRichDatiEmail;
        });
        QVERIFY(!ChiediDatiEmail(true, true));
        QCOMPARE(durante, 200);
        QCOMPARE(Testi().value(1), QStringLiteral("Confermi annullamento invio email"));
        QCOMPARE(dialogo->oiRichDatiEmail, 0);
        // The dialog closed with its close box: given up too.
        AllaFinestraModale<FrmSceltaStam>(this, [](FrmSceltaStam *d) { d->close(); });
        QVERIFY(!ChiediDatiEmail(false, true));
    }

    // The automatic PDF: the PDF printer of the settings joins the list,
    // the tick points the print at it, the clearing back.
    void pdfAutomatico_data()
    {
        // UsaPdfCreator and UsaPdf995 values per row. "s" in lowercase still enables PDF995. When
        // both are S, ticking chooses PDFCreator.
        QTest::addColumn<QString>("creator");
        QTest::addColumn<QString>("pdf995");
        QTest::addColumn<QString>("stampante"); // the PDF printer ticking chooses
        QTest::newRow("PDFCreator") << "S" << "S" << "PDFCreator";
        QTest::newRow("PDF995") << "N" << "s" << "PDF995";
        QTest::newRow("nessuno") << "N" << "N" << "";
    }
    void pdfAutomatico()
    {
        QFETCH(QString, creator);
        QFETCH(QString, pdf995);
        QFETCH(QString, stampante);
        // Two CUPS printers with their ports. The default device is Ufficio.
        m_sistema.stampanti = {{QStringLiteral("Ufficio"), QStringLiteral("ipp://server/ufficio"), 9},
                               {QStringLiteral("Laser"), QStringLiteral("ipp://server/laser"), 9}};
        m_sistema.porte = {{QStringLiteral("Ufficio"), QStringLiteral("CUPS,ipp://server/ufficio,15,45")},
                           {QStringLiteral("Laser"), QStringLiteral("CUPS,ipp://server/laser,15,45")}};
        m_sistema.device = QStringLiteral("Ufficio,CUPS,ipp://server/ufficio");
        m_menu->imposta(QStringLiteral("UsaPdfCreator"), creator);
        m_menu->imposta(QStringLiteral("UsaPdf995"), pdf995);
        m_menu->imposta(QStringLiteral("CreatorAutosaveStart"), QStringLiteral("S"));
        m_menu->imposta(QStringLiteral("PdfNomeFile"), m_dir.filePath(QStringLiteral("auto.pdf")));
        QStringList nomi, porte;
        // The system printers come first, in table order, then PDFCreator and PDF995 when enabled.
        // Each added entry has the port kPortaPdf.
        ElencoStampanti(nomi, porte);
        QStringList attese{QStringLiteral("Ufficio"), QStringLiteral("Laser")};
        if (creator == u"S")
            attese << QStringLiteral("PDFCreator");
        if (pdf995.toUpper() == u"S")
            attese << QStringLiteral("PDF995");
        QCOMPARE(nomi, attese);
        for (int i = 2; i < nomi.size(); ++i)
            QCOMPARE(porte[i], kPortaPdf);

        // The print starts on Laser with tray 2. Ticking returns true only when a PDF printer was
        // chosen, yet it always sets PdfAutomAbil, copies PdfNomeFile and stores a five-string
        // list. That list holds gsFileIni, an empty string and the three flag values from the
        // menu.
        OpzioniStampa o(QStringLiteral("frmTsGesTestLis"));
        o.osNomeStampante = QStringLiteral("Laser");
        o.setOvOpzione(QStringLiteral("NumCassetto"), 12, 2);
        gsFileIni2.clear();
        QCOMPARE(ImpostaPdfAutom(o, true), !stampante.isEmpty());
        QVERIFY(o.OpzioneAttiva(QStringLiteral("PdfAutomAbil")));
        QCOMPARE(o.ovOpzione(QStringLiteral("PdfNomeFile"), 8).toString(), m_dir.filePath(QStringLiteral("auto.pdf")));
        QCOMPARE(o.ovOpzione(QStringLiteral("PdfAutomImpPar")).toStringList(),
                 (QStringList{gsFileIni, QString(), creator, QStringLiteral("S"), pdf995}));
        if (stampante.isEmpty())
            return;
        // Ticking points the print at the PDF printer and its port kPortaPdf, and resets the tray
        // to 0.
        QCOMPARE(o.osNomeStampante, stampante);
        QCOMPARE(o.osNomePorta, kPortaPdf);
        QCOMPARE(o.OpzioneIntera(QStringLiteral("NumCassetto")), 0);
        // The list-print window makes it current; the engine writes the
        // PDF, also without the automatic flag, as the PDF printer does.
        QVERIFY(ApplicaStampanteOpz(o, false));
        QCOMPARE(Printer().DeviceName, stampante);
        o.setOvOpzione(QStringLiteral("PdfAutomAbil"), 12, false);
        o.setOvOpzione(QStringLiteral("PdfAutomImpPar"), 12, QStringList{});
        FonteProva fonte(5);
        StampaLista lista(fonte, QStringLiteral("Lista prova"));
        lista.ogSta()->ogOpzSta = &o;
        QFont font(QStringLiteral("DejaVu Sans"), 9);
        lista.AvviaStampa(font, 1, QStringLiteral("V"));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("auto.pdf"))));

        // Cleared: no PDF, no e-mail, the print's saved printer back.
        o.setOvOpzione(QStringLiteral("EmailInvia"), 12, true);
        FileIni::Scrivi(gsFileIni, QStringLiteral("frmTsGesTestLis"), QStringLiteral("NomeStampante"), QStringLiteral("Laser"));
        QVERIFY(ImpostaPdfAutom(o, false));
        QVERIFY(!o.OpzioneAttiva(QStringLiteral("PdfAutomAbil")));
        QVERIFY(!o.OpzioneAttiva(QStringLiteral("EmailInvia")));
        QCOMPARE(o.osNomeStampante, QStringLiteral("Laser"));
        QCOMPARE(o.osNomePorta, QStringLiteral("ipp://server/laser"));
        // Without a saved printer, the default one.
        FileIni::CancellaChiave(gsFileIni, QStringLiteral("frmTsGesTestLis"), QStringLiteral("NomeStampante"));
        QVERIFY(ImpostaPdfAutom(o, true));
        QVERIFY(ImpostaPdfAutom(o, false));
        QCOMPARE(o.osNomeStampante, QStringLiteral("Ufficio"));
        // A print that does not point at the PDF printer stays where it is.
        QVERIFY(!ImpostaPdfAutom(o, false));
        QCOMPARE(o.osNomeStampante, QStringLiteral("Ufficio"));
        // Resets the global printer and the changed-printer flag set by ApplicaStampanteOpz.
        AzzeraPrinter();
        gbStampanteCambiata = 0;
    }

};

// Creates the application object and runs every private slot in declaration order. The moc include
// is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TstDatiEmail)
#include "tst_datiemail.moc"
