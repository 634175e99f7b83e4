// The printer routines on printers given as tables: the profile texts the
// routines parse, the printer collection, the session patterns and the
// switch of the current printer before and after the first one.

#include "FileIni.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "NordaUtilStampe.h"
#include "RegistroDialoghi.h"
#include "SistemaTabella.h"

#include <QTemporaryDir>
#include <QtTest>

// Tests the printer routines against SistemaTabella, a printer system given as tables: a
// collection of printers, the device text of the default printer, name and profile-value entries
// in porte, and the list of default-printer writes in scritture. initTestCase installs that system
// with ImpostaSistemaStampanti, sets a fake menu as the global menu client and turns on the dialog
// log so the texts of dialogs can be read back; cleanupTestCase removes the system and the ini
// path. init rebuilds the table and clears the globals the routines share (printer-changed flag,
// session pattern, session number, current printer, dialog log), so each test starts before any
// printer switch.
class TestUtilStampe : public QObject
{
    Q_OBJECT

private:
    SistemaTabella m_sistema;
    MenuFinto *m_menu = nullptr;
    QTemporaryDir m_dir;

    // Rebuilds the collection in the order given, with each printer's port made from its position:
    // the first gets Ne00:, the second Ne01:, and so on; the 9 is stored unchanged.
    void Collezione(const QStringList &nomi)
    {
        m_sistema.stampanti.clear();
        for (const QString &n : nomi)
            m_sistema.stampanti.append({n, QStringLiteral("Ne0%1:").arg(m_sistema.stampanti.size()), 9});
    }

private slots:
    void initTestCase()
    {
        m_menu = new MenuFinto(this);
        goMenuClient = m_menu;
        RegistroDialoghi::istanza().attiva();
        ImpostaSistemaStampanti(&m_sistema);
    }
    void cleanupTestCase()
    {
        ImpostaSistemaStampanti(nullptr);
        gsFileIni.clear();
    }

    void init()
    {
        // Assigning a fresh table drops the collection, device, entries and writes left by the
        // previous test.
        m_sistema = SistemaTabella();
        gbStampanteCambiata = 0;
        gsModSessioneStampante.clear();
        glNumSessione = 0;
        AzzeraPrinter();
        RegistroDialoghi::istanza().azzera();
    }

    void leggiStampanteDef_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mancante");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("trovata");
        // With an empty name, the port is whatever follows the second comma, here a single comma,
        // and no printer is found.
        QTest::newRow("manca: il predefinito di legge") << ",,," << "" << "" << "," << "";
        // The match ignores case: nome keeps the device text's HP5, while the printer found
        // carries the collection's spelling hp5.
        QTest::newRow("nella collezione, maiuscole ignorate") << "HP5,winspool,Ne01:" << "HP5" << "" << "Ne01:" << "hp5";
        // A name outside the collection goes to mancante instead of nome, and the port is still
        // read.
        QTest::newRow("non installata") << "Laser,winspool,Ne02:" << "" << "Laser" << "Ne02:" << "";
        QTest::newRow("senza virgola: nessuna predefinita") << "Laser" << "" << "" << "" << "";
        QTest::newRow("vuoto") << "" << "" << "" << "" << "";
        // With a single comma the port is everything after it, here winspool, and no driver field
        // is needed to find hp5.
        QTest::newRow("una virgola: la porta è il resto") << "hp5,winspool" << "hp5" << "" << "winspool" << "hp5";
        // A CUPS queue may have commas in its name: the printer is the one
        // of the collection the text starts with, not the first word.
        QTest::newRow("nome con virgola") << "Ufficio,piano 2,CUPS,ipp://h/p" << "Ufficio,piano 2" << ""
                                          << "ipp://h/p" << "Ufficio,piano 2";
        QTest::newRow("nome con virgola, maiuscole ignorate")
            << "UFFICIO,Piano 2,CUPS,ipp://h/p" << "UFFICIO,Piano 2" << "" << "ipp://h/p" << "Ufficio,piano 2";
        QTest::newRow("nome con virgola, porta vuota") << "Ufficio,piano 2,CUPS," << "Ufficio,piano 2" << "" << ""
                                                       << "Ufficio,piano 2";
        // Ufficio, Ufficio,piano 2 and the three-part name all start the text; the longest is
        // taken because it still leaves CUPS and x as driver and port.
        QTest::newRow("la più lunga che lascia driver e porta")
            << "Ufficio,piano 2,piano 3,CUPS,x" << "Ufficio,piano 2,piano 3" << "" << "x" << "ufficio,piano 2,PIANO 3";
        // Ufficio,winspool is in the collection and starts the text, but it would leave only
        // Ne00:, no driver and port, so Ufficio is taken instead.
        QTest::newRow("un nome che si prende driver e porta non è la stampante")
            << "Ufficio,winspool,Ne00:" << "Ufficio" << "" << "Ne00:" << "Ufficio";
    }
    void leggiStampanteDef()
    {
        QFETCH(QString, device);
        Collezione({QStringLiteral("hp5"), QStringLiteral("Ufficio"), QStringLiteral("Ufficio,piano 2"),
                    QStringLiteral("ufficio,piano 2,PIANO 3"), QStringLiteral("Ufficio,winspool")});
        m_sistema.device = device;
        // The outputs start as x so every row proves the routine writes each of them, empty values
        // included.
        QString nome = QStringLiteral("x"), mancante = QStringLiteral("x"), porta = QStringLiteral("x");
        const std::optional<Stampante> s = LeggiStampanteDef(nome, mancante, porta);
        QTEST(nome, "nome");
        QTEST(mancante, "mancante");
        QTEST(porta, "porta");
        QFETCH(QString, trovata);
        // A printer is expected exactly when the row names one, and its DeviceName is the
        // collection's spelling, not the device text's.
        QCOMPARE(s.has_value(), !trovata.isEmpty());
        if (s)
            QCOMPARE(s->DeviceName, trovata);
    }

    void separaDriverPorta_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("porta");
        // The driver is the first field and the port the second; fields past the second are
        // dropped.
        QTest::newRow("campi in più") << "winspool,Ne00:,15,45" << "winspool" << "Ne00:";
        // With one comma only the port stays empty: it is taken only when another comma follows
        // it, and with no comma even the driver is empty.
        QTest::newRow("una virgola sola") << "winspool,Ne00:" << "winspool" << "";
        QTest::newRow("nessuna virgola") << "winspool" << "" << "";
        QTest::newRow("vuoto") << "" << "" << "";
        // %2C is an encoded comma, so it stays inside the URI port.
        QTest::newRow("uri con virgola codificata") << "CUPS,ipp://h/p%2Cq,15,45" << "CUPS" << "ipp://h/p%2Cq";
    }
    void separaDriverPorta()
    {
        QFETCH(QString, valore);
        QString driver = QStringLiteral("x"), porta = QStringLiteral("x");
        SeparaDriverPorta(valore, driver, porta);
        QTEST(driver, "driver");
        QTEST(porta, "porta");
    }

    void impostaStampanteWindows()
    {
        m_sistema.porte = {{QStringLiteral("A"), QStringLiteral("winspool,LPT1:,15,45")},
                           {QStringLiteral("B"), QStringLiteral("winspool,Ne00:")}};
        // An empty name, B, whose entry gives no port because it has one comma only, and C, which
        // has no entry, all fail without writing anything.
        QVERIFY(!ImpostaStampanteWindows(QString()));
        QVERIFY(!ImpostaStampanteWindows(QStringLiteral("B")));
        QVERIFY(!ImpostaStampanteWindows(QStringLiteral("C")));
        QVERIFY(m_sistema.scritture.isEmpty());
        // The lookup ignores case, but the written text keeps the name as passed, lowercase a,
        // followed by the driver and port of A's entry without the trailing fields.
        QVERIFY(ImpostaStampanteWindows(QStringLiteral("a")));
        QCOMPARE(m_sistema.scritture, QStringList{QStringLiteral("a,winspool,LPT1:")});
        // The same device text that the leggiStampanteDef rows feed in is written here.
        ScriviDeviceWinIni(QStringLiteral("A"), QStringLiteral("winspool"), QStringLiteral("LPT1:"));
        QCOMPARE(m_sistema.device, QStringLiteral("A,winspool,LPT1:"));
    }

    void elencoStampanti()
    {
        QStringList nomi{QStringLiteral("prima")}, porte{QStringLiteral("p")};
        // With no entries in the table the lists passed in are left as they were, not cleared.
        ElencoStampanti(nomi, porte);
        QCOMPARE(nomi, QStringList{QStringLiteral("prima")});
        QCOMPARE(porte, QStringList{QStringLiteral("p")});

        m_sistema.porte = {{QStringLiteral("Laser S2"), QStringLiteral("winspool,Ne01:,15,45")},
                           {QStringLiteral("  "), QStringLiteral("winspool,Ne09:")},
                           {QStringLiteral("Laser S3"), QStringLiteral("winspool,Ne02:,15,45")},
                           {QStringLiteral("Ufficio"), QStringLiteral("winspool")}};
        // The lists are replaced: the blank-named entry is skipped, the port is the second field,
        // and Ufficio, whose entry has no comma, is kept with an empty port.
        ElencoStampanti(nomi, porte);
        QCOMPARE(nomi, (QStringList{QStringLiteral("Laser S2"), QStringLiteral("Laser S3"), QStringLiteral("Ufficio")}));
        QCOMPARE(porte, (QStringList{QStringLiteral("Ne01:"), QStringLiteral("Ne02:"), QString()}));

        // The printers of other sessions are left out.
        gsModSessioneStampante = QStringLiteral("S%§");
        // The session is given through XDG_SESSION_ID for this call only; with pattern S%§, Laser
        // S2 names session 2 and is dropped, while Laser S3 and Ufficio stay.
        qputenv("XDG_SESSION_ID", "3");
        ElencoStampanti(nomi, porte);
        qunsetenv("XDG_SESSION_ID");
        QCOMPARE(nomi, (QStringList{QStringLiteral("Laser S3"), QStringLiteral("Ufficio")}));
    }

    void stampanteAltraSessione_data()
    {
        QTest::addColumn<QString>("modello");
        QTest::addColumn<int>("sessione");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("altra");
        // %§ in the pattern stands for a session number: from session 3, a name holding S2 belongs
        // to another session.
        QTest::newRow("S2 da sessione 3") << "S%§" << 3 << "Laser S2" << true;
        QTest::newRow("S30 da sessione 3") << "S%§" << 3 << "Laser S30" << true;
        QTest::newRow("la propria") << "S%§" << 3 << "Laser S3" << false;
        QTest::newRow("maiuscole ignorate") << "S%§" << 3 << "laser s4" << true;
        // From session 1 no name counts as another session's, not even one with S2.
        QTest::newRow("sessione 1") << "S%§" << 1 << "Laser S2" << false;
        // Without a pattern, and with an empty name below, nothing is another session's.
        QTest::newRow("nessun modello") << "" << 3 << "Laser S2" << false;
        QTest::newRow("sessione 31: tutte da 2 a 30") << "S%§" << 31 << "Laser S30" << true;
        QTest::newRow("nome vuoto") << "S%§" << 3 << "" << false;
        // A session whose number starts with another's keeps its printers.
        QTest::newRow("la propria, sessione 23") << "S%§" << 23 << "Laser S23" << false;
        QTest::newRow("la propria, sessione 30") << "S%§" << 30 << "Laser S30" << false;
        // From session 2, S23 is another session's even though it starts with S2.
        QTest::newRow("la 23 da sessione 2") << "S%§" << 2 << "Laser S23" << true;
        // With the number before the text, 12-Laser stays session 12's even though it also
        // contains 2-.
        QTest::newRow("numero in testa, la propria") << "%§-" << 12 << "12-Laser" << false;
        QTest::newRow("numero in testa, la 2 da 12") << "%§-" << 12 << "2-Laser" << true;
        // The first S2 is part of S23, but the later S2 still marks the name as session 2's.
        QTest::newRow("seconda occorrenza") << "S%§" << 3 << "S23 Laser S2" << true;
    }
    void stampanteAltraSessione()
    {
        QFETCH(QString, modello);
        QFETCH(int, sessione);
        QFETCH(QString, nome);
        gsModSessioneStampante = modello;
        QTEST(StampanteAltraSessione(nome, sessione), "altra");
    }

    void nomeStampanteSessione()
    {
        gsModSessioneStampante = QStringLiteral("S%§");
        glNumSessione = 5;
        // From session 5 the session number in the name is replaced by the pattern, the form
        // ritornoAllaStampanteSalvata reads back as this session's printer; with session 0 the
        // name is kept.
        QCOMPARE(NomeStampanteSessione(QStringLiteral("Laser S5")), QStringLiteral("Laser S%§"));
        glNumSessione = 0;
        QCOMPARE(NomeStampanteSessione(QStringLiteral("Laser S5")), QStringLiteral("Laser S5"));
    }

    void applicaStampanteOpz()
    {
        Collezione({QStringLiteral("Ufficio"), QStringLiteral("Laser2")});
        m_sistema.device = QStringLiteral("Ufficio,CUPS,Ne00:");
        m_sistema.porte = {{QStringLiteral("Fantasma"), QStringLiteral("winspool,Ne05:,15,45")}};
        // The current printer starts as Ufficio, the collection printer named by the device text.
        QCOMPARE(Printer().DeviceName, QStringLiteral("Ufficio"));

        OpzioniStampa opzioni;
        // Options naming no printer succeed without counting a switch.
        QVERIFY(ApplicaStampanteOpz(opzioni, true));
        QCOMPARE(gbStampanteCambiata, 0);

        // Before the first switch a printer outside the collection becomes
        // the program's default, and the previous one is noted; the current
        // printer cannot follow it, so the answer is no.
        opzioni.osNomeStampante = QStringLiteral("Fantasma");
        QVERIFY(!ApplicaStampanteOpz(opzioni, true));
        // The write uses the driver and port of Fantasma's entry without the trailing fields, and
        // StampanteDefOri records Ufficio.
        QCOMPARE(m_sistema.scritture, QStringList{QStringLiteral("Fantasma,winspool,Ne05:")});
        QCOMPARE(opzioni.ovOpzione(QStringLiteral("StampanteDefOri")).toString(), QStringLiteral("Ufficio"));
        QCOMPARE(RegistroDialoghi::istanza().testi().value(0),
                 QStringLiteral("Impossibile impostare la stampante predefinita\r\nLa stampa verrà fatta su Ufficio\r\n"
                                "per stampare su Fantasma uscire dal programma e rientrare"));
        opzioni.osNomeStampante = QStringLiteral("Ignota");
        // Ignota is in neither list: the call fails and StampanteDefOri is cleared.
        QVERIFY(!ApplicaStampanteOpz(opzioni, false));
        QCOMPARE(opzioni.ovOpzione(QStringLiteral("StampanteDefOri")).toString(), QString());

        // A listed printer becomes current, ignoring case, and from then on
        // no default is written.
        opzioni.osNomeStampante = QStringLiteral("laser2");
        QVERIFY(ApplicaStampanteOpz(opzioni, false));
        QCOMPARE(Printer().DeviceName, QStringLiteral("Laser2"));
        QCOMPARE(gbStampanteCambiata, 1);
        opzioni.osNomeStampante = QStringLiteral("Fantasma");
        QVERIFY(!ApplicaStampanteOpz(opzioni, false));
        // Still one write: the Fantasma default was written only before the first switch.
        QCOMPARE(m_sistema.scritture.size(), 1);
        QCOMPARE(Printer().DeviceName, QStringLiteral("Laser2"));

        // Back to the default printer.
        m_sistema.device = QStringLiteral("Ufficio,CUPS,Ne00:");
        QString nome, mancante, porta;
        // The device text is read again and Ufficio becomes current; gbStampanteCambiata stays at
        // 1.
        RipristinaStampanteDef(nome, mancante, porta);
        QCOMPARE(Printer().DeviceName, QStringLiteral("Ufficio"));
        QCOMPARE(gbStampanteCambiata, 1);
    }

    void verificaStampante()
    {
        Collezione({QStringLiteral("Ufficio")});
        m_sistema.device = QStringLiteral("Ufficio,CUPS,Ne00:");
        m_sistema.porte = {{QStringLiteral("Fantasma"), QStringLiteral("winspool,Ne05:,15,45")}};
        // An empty name and a listed one in another case both pass.
        QVERIFY(VerificaStampante(QString(), true, {}));
        QVERIFY(VerificaStampante(QStringLiteral("UFFICIO"), true, {}));
        // Only the name is checked: no default printer is written, not even
        // for a moment.
        QVERIFY(!VerificaStampante(QStringLiteral("Fantasma"), true, QStringLiteral("Ripiego")));
        QVERIFY(m_sistema.scritture.isEmpty());
        // The message names the fallback passed as third argument in place of the current printer.
        QCOMPARE(RegistroDialoghi::istanza().testi().value(0),
                 QStringLiteral("Impossibile impostare la stampante predefinita\r\nLa stampa verrà fatta su Ripiego\r\n"
                                "per stampare su Fantasma uscire dal programma e rientrare"));
    }

    void impostaStampanteOpz()
    {
        Collezione({QStringLiteral("Ufficio"), QStringLiteral("PDFCreator")});
        m_sistema.device = QStringLiteral("Ufficio,CUPS,Ne00:");
        m_sistema.porte = {{QStringLiteral("Remota"), QStringLiteral("winspool,Ne07:,15,45")}};
        OpzioniStampa opzioni(QStringLiteral("ProvaSezione"));
        opzioni.setOvOpzione(QStringLiteral("NumCassetto"), 12, 7);
        // PDFCreator is matched ignoring case; the options get the collection's spelling and port
        // Ne01: from its position, and the stored tray 7 is cleared.
        QVERIFY(ImpostaStampanteOpz(QStringLiteral("pdfcreator"), opzioni, false));
        QCOMPARE(opzioni.osNomeStampante, QStringLiteral("PDFCreator"));
        QCOMPARE(opzioni.osNomePorta, QStringLiteral("Ne01:"));
        QCOMPARE(opzioni.OpzioneIntera(QStringLiteral("NumCassetto")), 0);
        // A printer found only among the entries takes its port from the entry's second field.
        QVERIFY(ImpostaStampanteOpz(QStringLiteral("Remota"), opzioni, false));
        QCOMPARE(opzioni.osNomePorta, QStringLiteral("Ne07:"));
        QVERIFY(!ImpostaStampanteOpz(QStringLiteral("Nessuna"), opzioni, false));
        // Switching back a print that does not point at that printer: no.
        QVERIFY(!ImpostaStampanteOpz(QStringLiteral("PDFCreator"), opzioni, true));
    }

    // A print pointed at the PDF printer goes back to the printer saved for
    // it, as this session names it: a name saved with the session pattern
    // is this session's printer, not a printer of that name. The PDF
    // printer itself saved (options saved with the automatic PDF on) or
    // none: the default printer.
    void ritornoAllaStampanteSalvata_data()
    {
        QTest::addColumn<QString>("salvata");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("porta");
        QTest::newRow("con il modello della sessione") << "Laser S%§" << "Laser S5" << "Ne01:";
        QTest::newRow("di ogni sessione") << "Ufficio" << "Ufficio" << "Ne00:";
        QTest::newRow("nessuna: la predefinita") << "" << "Ufficio" << "Ne00:";
        QTest::newRow("la stampante pdf: la predefinita") << "pdfcreator" << "Ufficio" << "Ne00:";
    }
    void ritornoAllaStampanteSalvata()
    {
        QFETCH(QString, salvata);
        Collezione({QStringLiteral("Ufficio"), QStringLiteral("Laser S5"), QStringLiteral("PDFCreator")});
        m_sistema.device = QStringLiteral("Ufficio,CUPS,Ne00:");
        gsModSessioneStampante = QStringLiteral("S%§");
        glNumSessione = 5;
        gsFileIni = m_dir.filePath(QStringLiteral("nordawin.ini"));
        // The ini is removed first so a name saved by the previous row cannot reach the row with
        // none.
        QFile::remove(gsFileIni);
        if (!salvata.isEmpty())
            QVERIFY(FileIni::Scrivi(gsFileIni, QStringLiteral("ProvaSezione"), QStringLiteral("NomeStampante"), salvata));
        OpzioniStampa opzioni(QStringLiteral("ProvaSezione"));
        // The first call points the print at PDFCreator; the second, with true, switches it back
        // to the name read from NomeStampante under ProvaSezione: Laser S%§ from session 5 gives
        // Laser S5 with port Ne01:.
        QVERIFY(ImpostaStampanteOpz(QStringLiteral("PDFCreator"), opzioni, false));
        QVERIFY(ImpostaStampanteOpz(QStringLiteral("PDFCreator"), opzioni, true));
        QTEST(opzioni.osNomeStampante, "nome");
        QTEST(opzioni.osNomePorta, "porta");
    }

    void stampanteDiRete()
    {
        m_menu->imposta(QStringLiteral("OSPlatform"), QStringLiteral("1"));
        // With OSPlatform 1 the name \\server\laser is not a network printer; with 2 it is, while
        // a plain name is not.
        QVERIFY(!StampanteDiRete({QStringLiteral("\\\\server\\laser"), {}, 0}));
        m_menu->imposta(QStringLiteral("OSPlatform"), QStringLiteral("2"));
        QVERIFY(StampanteDiRete({QStringLiteral("\\\\server\\laser"), {}, 0}));
        QVERIFY(!StampanteDiRete({QStringLiteral("laser"), {}, 0}));
    }
};

QTEST_MAIN(TestUtilStampe)
#include "tst_utilstampe.moc"
