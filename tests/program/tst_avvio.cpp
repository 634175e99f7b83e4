// The start from the menu program's switches: the link, the configuration
// and database, the registration with the menu, the first window and every
// way the start stops.
#include "AmbienteProva.h"
#include "Avvio.h"
#include "Forms.h"
#include "FrmConn.h"
#include "FrmPrincipale.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "ProtocolloForm.h"
#include "NordaUtilPrg.h"
#include "RegistroDialoghi.h"
#include "SceltaStampa.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QtTest>

// Each test starts from azzera's fresh state, sets what the menu host answers or breaks, runs the
// start through avvia, then checks the recorded dialog texts, the host's request log and the end
// flag.
class TstAvvio : public QObject
{
    Q_OBJECT
    AmbienteProva a;

    // Texts of the dialogs recorded since azzera cleared the recorder.
    QStringList testi() { return RegistroDialoghi::istanza().testi(); }

private slots:
    void initTestCase() { a.prepara(); }
    // Runs before each test function and before each data row, so every row starts with no windows
    // and a new host.
    void init() { a.azzera(this); }

    // Columns: the command line, the expected first entry of the host's log and the expected
    // secondary key.
    void switches_data()
    {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("connessione");
        QTest::addColumn<QString>("chiaveSec");
        // Without /P: the program key and secondary key parts of the connection request stay
        // empty.
        QTest::newRow("senza P") << "/M:menu1 /F:frmProva" << "Connetti menu1||" << "";
        QTest::newRow("P senza spazi") << "/M:menu1 /P:p-ts /F:frmProva" << "Connetti menu1|p-ts|" << "";
        // The first word after /P: is the program key and the rest, inner double blank kept, is
        // the secondary key; /P: may come before /M:.
        QTest::newRow("P con piu' spazi") << "/P:p-ts chiave con  spazi /M:m /F:frmProva"
                                          << "Connetti m|p-ts|chiave con  spazi" << "chiave con  spazi";
    }
    void switches()
    {
        QFETCH(QString, riga);
        QFETCH(QString, connessione);
        QFETCH(QString, chiaveSec);
        a.avvia(riga);
        // The connection request is the first entry the host logs, as "Connetti menu|program
        // key|secondary key".
        QCOMPARE(a.menu->registro.first(), connessione);
        QVERIFY(AmbienteProva::prova);
        // The secondary key reaches the first window's osKeySec.
        QCOMPARE(AmbienteProva::prova->osKeySec, chiaveSec);
    }

    void avvioCompleto()
    {
        // Launcher values and personal parameters set on the host before the start, to be found
        // again on the first window and in the globals.
        a.menu->lancio.osChiLancia = QStringLiteral("fat");
        a.menu->lancio.osKeySecLancia = QStringLiteral("ks");
        a.menu->lancio.osParamLancia = QStringLiteral("par");
        a.menu->impostaParPers(QStringLiteral("Tutti"), QStringLiteral("DataMinima"), QStringLiteral("01/01/2000"));
        a.menu->impostaParPers(QStringLiteral("Help"), QStringLiteral("HlpSpost"), QStringLiteral("3"));
        a.avvia();
        QVERIFY(testi().isEmpty());
        // Forms::Elenco lists the hidden main window, the connection window and the help window,
        // in this order, ending with the requested window.
        QCOMPARE(NomiCaricate(),
                 (QStringList{QStringLiteral("frmPrincipale"), QStringLiteral("frmConn"), QStringLiteral("frmAiuto"),
                              QStringLiteral("frmProva")}));
        FinestraProva *f = AmbienteProva::prova;
        QVERIFY(f->isVisible());
        QCOMPARE(f->caricamenti, 1);
        QCOMPARE(f->osKeyLancia, QStringLiteral("fat"));
        QCOMPARE(f->osKeySecLancia, QStringLiteral("ks"));
        QCOMPARE(f->osParamLancia, QStringLiteral("par"));
        QCOMPARE(f->osParam, QStringLiteral("/F:frmProva /H:vitral.chm"));
        QCOMPARE(gsFileIni, a.file(QStringLiteral("nordawin.ini")));
        // The main database manager reports the connection named by gsConnDb as open.
        QVERIFY(DbPrincipale().ConnessioneAperta(gsConnDb));
        QCOMPARE(gsFileHelp, QStringLiteral("vitral.chm"));
        QCOMPARE(gsBeepCome, QStringLiteral("880;150"));
        QVERIFY(gbLisSpostaCurs);
        QCOMPARE(gsDataMinima, QStringLiteral("01/01/2000"));
        QCOMPARE(gsPathDbMenu, a.file(QStringLiteral("menu.db")));
        QCOMPARE(goAiuto->LeggiPar(QStringLiteral("PathDbMenu")).toString(), gsPathDbMenu);
        QCOMPARE(goAiuto->ConnDb(), gsConnDb);
        QCOMPARE(goAiuto->Principale(), goFrmPrincipale.data());
        // The HlpSpost value 3 set under "Help" arrives as the help window's oiSpostaCurs.
        QCOMPARE(goFrmAiuto->property("oiSpostaCurs").toInt(), 3);
        QVERIFY(goFrmAiuto->property("obLockSpostaCurs").toBool());
        QVERIFY(!goFrmAiuto->isVisible());
        QCOMPARE(gdRisVidGenerale, -1.0);
        // Version and date come from the host values set in azzera, with the prefixes "Versione "
        // and "del ".
        QCOMPARE(FrmConn()->labVersione->text(), QStringLiteral("Versione 2.5"));
        QCOMPARE(FrmConn()->LabDataVer->text(), QStringLiteral("del 01/02/2024"));
        QVERIFY(FrmConn()->imgAccess->isVisibleTo(FrmConn()));
        QVERIFY(!goFrmPrincipale->isVisible());
        QVERIFY(!a.processoFinito);
        // The lists' "Seleziona Stampante" finds the print-options dialog.
        QVERIFY(gfFrmSceltaStam);
        // Set after the start, yet read back: the value is asked of the host at each call, not
        // kept from the start.
        a.menu->imposta(QStringLiteral("OSPlatform"), QStringLiteral("2"));
        QCOMPARE(LeggiOSPlatform(), QStringLiteral("2"));
    }

    // No menu program: the two lines in the program's box, then the end on
    // the first tick, without a window.
    void nessunMenu()
    {
        // The host refuses the link, so nothing past the connection runs.
        a.menu->connessioneRifiutata = true;
        a.avvia();
        QCOMPARE(testi(), QStringList{QStringLiteral("Il menu principale non è in esecuzione\nQuesto programma non "
                                                     "può essere eseguito autonomamente")});
        QCOMPARE(RegistroDialoghi::istanza().dialoghi().first().tipo, QStringLiteral("msgCom"));
        // The end comes on a timer tick, so QTRY_VERIFY polls the flag instead of checking it
        // once.
        QTRY_VERIFY(a.processoFinito);
        QCOMPARE(Forms::Numero(), 0);
        QVERIFY(!AmbienteProva::prova);
        // The start stopped before asking the host for PrepProcCorr.
        QVERIFY(!a.menu->registro.join(u'\n').contains(QLatin1String("PrepProcCorr")));
    }

    void parametriLancioIllegibili()
    {
        // Reading the launch parameters from the host fails, which the start reports as a bad
        // link.
        a.menu->guasti << QStringLiteral("ParametriLancio");
        a.avvia();
        QCOMPARE(testi(), QStringList{QStringLiteral("Problemi col collegamento col menù\nForse questo programma non è "
                                                     "stato lanciato correttamente")});
        QTRY_VERIFY(a.processoFinito);
    }

    // Below 1.07 the menu gets the numeric code alone; from 1.07 the key and
    // the answer of "PrepProcCorr", and its answer is kept.
    void versMenu_data()
    {
        QTest::addColumn<QString>("versione");
        QTest::addColumn<QString>("richiesta");
        QTest::addColumn<QString>("prepProcCorr");
        // azzera makes PrepProcCorr answer "R1" and this test makes AddSeg answer "R2"; below 1.07
        // the request carries -1 and gsPrepProcCorr keeps R1.
        QTest::newRow("1.06") << "1.06" << "Richiesta AddSeg|Tutti|-1" << "R1";
        QTest::newRow("1.07") << "1.07" << "Richiesta AddSeg|Tutti|p-ts,R1" << "R2";
        // "1,10", with a comma, counts as 1.07 or later, while a missing version counts as below
        // it.
        QTest::newRow("1,10") << "1,10" << "Richiesta AddSeg|Tutti|p-ts,R1" << "R2";
        QTest::newRow("mancante") << "" << "Richiesta AddSeg|Tutti|-1" << "R1";
    }
    void versMenu()
    {
        QFETCH(QString, versione);
        QFETCH(QString, richiesta);
        QFETCH(QString, prepProcCorr);
        a.menu->imposta(QStringLiteral("VersMenu"), versione);
        a.menu->rispondi(QStringLiteral("AddSeg"), QStringLiteral("R2"));
        a.avvia();
        // contains, not equality, since other requests are logged around this one.
        QVERIFY(a.menu->registro.contains(richiesta));
        QCOMPARE(gsPrepProcCorr, prepProcCorr);
    }

    // The first window by name, ignoring case; any other name, or none,
    // ends the program after "La form richiesta e' inesistente".
    void primaFinestra_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("aperta");
        // Leading and trailing blanks and upper case still find frmProva.
        QTest::newRow("maiuscole diverse") << " FRMPROVA " << true;
        // The message window's name is refused as the first window.
        QTest::newRow("la finestra dei messaggi") << "frmMsgCom" << false;
        QTest::newRow("vuoto") << "" << false;
        QTest::newRow("nome sconosciuto") << "frmTSInesistente" << false;
    }
    // The export window is opened by name, whatever the letter case.
    void finestraEsportazione()
    {
        // The lower-case name loads the window known as frmTSXml.
        a.avvia(QStringLiteral("/M:menu /P:p-ts /F:frmtsxml"));
        QVERIFY2(testi().isEmpty(), qPrintable(testi().join(u'|')));
        QVERIFY(FormCaricata(QStringLiteral("frmTSXml")));
    }

    void primaFinestra()
    {
        QFETCH(QString, nome);
        QFETCH(bool, aperta);
        a.avvia(QStringLiteral("/M:menu /P:p-ts /F:") + nome);
        // prova is set only by the frmProva factory, so it tells whether the first window was
        // built.
        QCOMPARE(bool(AmbienteProva::prova), aperta);
        if (aperta) {
            QVERIFY(testi().isEmpty());
            return;
        }
        QCOMPARE(testi(), QStringList{QStringLiteral("La form richiesta e' inesistente")});
        QCOMPARE(RegistroDialoghi::istanza().dialoghi().first().tipo, QStringLiteral("sistema"));
        // No connection window is left.
        QVERIFY(!FrmConn());
        QTRY_VERIFY(a.processoFinito);
        QCOMPARE(Forms::Numero(), 0);
        // Even on this path the host is told to disconnect.
        QVERIFY(a.menu->registro.contains(QStringLiteral("Disconnetti")));
    }

    // The database refused: the opening's own message, no other, and the end.
    void databaseNonAperto()
    {
        // A file name that does not exist in the temporary folder.
        a.menu->imposta(QStringLiteral("NomeDBAzie"), a.file(QStringLiteral("manca.db")));
        a.avvia();
        QCOMPARE(testi().size(), 1);
        QVERIFY(testi().first().startsWith(QLatin1String("Errore(3024): ")));
        QTRY_VERIFY(a.processoFinito);
        // With the database refused, the start never sends the AddSeg request.
        QVERIFY(!a.menu->registro.join(u'\n').contains(QLatin1String("AddSeg")));
    }

    // A firm database that is not one: the opening says why in one message,
    // the start ends, and the file is left as it was (no firm is made in
    // an empty file). A path with blanks and accents opens as any other.
    void databaseCheNonE_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QString>("parole");
        // Each row gives how casi/<caso>.db is prepared, the expected start of the one message and
        // words it must contain; an empty start means the opening must succeed.
        QTest::newRow("file di 0 byte") << "vuoto" << "Errore(3343): " << "è un file vuoto (0 byte)";
        QTest::newRow("file di testo") << "testo" << "Errore(3343): " << "Formato di database non riconosciuto";
        QTest::newRow("collegamento a un file che non c'è") << "link" << "Errore(3024): " << "Impossibile trovare il file";
        QTest::newRow("SQLite di un altro programma") << "altro" << "Errore (3146): " << "Monete";
        QTest::newRow("righe del negozio di un'altra versione")
            << "versione" << "Errore (3265): " << "Nella tabella VitralDett del database della ditta mancano le "
                                                   "colonne FlagTipoSpesa, Natura: aggiornare";
        QTest::newRow("percorso con spazi e accenti") << "spazi" << "" << "";
    }
    void databaseCheNonE()
    {
        QFETCH(QString, caso);
        QFETCH(QString, inizio);
        QFETCH(QString, parole);
        // The file path of an empty name is the temporary folder itself; mkpath also makes the
        // accented subfolder used by the "spazi" row.
        QDir(a.file(QString())).mkpath(QStringLiteral("casi/Società di prova"));
        QString nome = a.file(QStringLiteral("casi/") + caso + QStringLiteral(".db"));
        // Any file already at that name is removed first.
        QFile::remove(nome);
        if (caso == QLatin1String("vuoto")) {
            QFile f(nome);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (caso == QLatin1String("testo")) {
            QFile f(nome);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Questo non è un archivio\n");
        } else if (caso == QLatin1String("link")) {
            // A symbolic link to casi/sparito.db, which is never created.
            QVERIFY(QFile::link(a.file(QStringLiteral("casi/sparito.db")), nome));
        } else if (caso == QLatin1String("altro")) {
            // A copy of the fixture database without its Monete table: valid SQLite, but not a
            // firm database.
            QFile::copy(a.file(QStringLiteral("ditta.db")), nome);
            GestoreDb db;
            db.Esegui(db.ApriConnessione(nome), QStringLiteral("DROP TABLE Monete"));
        } else if (caso == QLatin1String("versione")) {
            QFile::copy(a.file(QStringLiteral("ditta.db")), nome);
            GestoreDb db;
            const QString c = db.ApriConnessione(nome);
            // VitralDett is replaced by a table lacking FlagTipoSpesa and Natura, the columns the
            // message names.
            db.Esegui(c, QStringLiteral("DROP TABLE IF EXISTS VitralDett"));
            db.Esegui(c,
                      QStringLiteral("CREATE TABLE VitralDett (Anno SMALLINT, NumRif INTEGER, RigDet INTEGER, "
                                     "TipoSpesa VARCHAR(2), Importo NUMERIC(19,4), AnnoFat SMALLINT, NumRifFat INTEGER, "
                                     "RigDetFat INTEGER, RigDetSpesa INTEGER, Aliquota NUMERIC(9,4))"));
        } else {
            nome = a.file(QStringLiteral("casi/Società di prova/ditta è qui.db"));
            QFile::remove(nome);
            QVERIFY(QFile::copy(a.file(QStringLiteral("ditta.db")), nome));
        }
        // A dangling link or unreadable file yields the same marker before and after, so the
        // comparison still holds.
        const auto contenuto = [&nome] {
            QFile f(nome);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(illeggibile)");
        };
        // Snapshot taken before the start for the byte comparison at the end.
        const QByteArray prima = contenuto();
        a.menu->imposta(QStringLiteral("NomeDBAzie"), nome);
        a.avvia();
        // Only the "spazi" row has an empty expected start.
        if (inizio.isEmpty()) {
            QVERIFY2(testi().isEmpty(), qPrintable(testi().join(u'|')));
            QVERIFY(DbPrincipale().ConnessioneAperta(gsConnDb));
            QVERIFY(AmbienteProva::prova);
            return;
        }
        QCOMPARE(testi().size(), 1);
        // Both checks in one, so a failure prints the actual text.
        QVERIFY2(testi().first().startsWith(inizio) && testi().first().contains(parole), qPrintable(testi().first()));
        QTRY_VERIFY(a.processoFinito);
        QCOMPARE(contenuto(), prima);
    }

    // Any other error of the start: the system box with the error and the end.
    void erroreNellAvvio()
    {
        // A firm database without the currencies' table.
        QFile::copy(a.file(QStringLiteral("ditta.db")), a.file(QStringLiteral("vuoto.db")));
        a.menu->imposta(QStringLiteral("NomeDBAzie"), a.file(QStringLiteral("vuoto.db")));
        {
            GestoreDb db;
            db.Esegui(db.ApriConnessione(a.file(QStringLiteral("vuoto.db"))), QStringLiteral("DROP TABLE Monete"));
        }
        a.avvia();
        QCOMPARE(testi().size(), 1);
        QVERIFY2(testi().first().startsWith(QLatin1String("Errore (3146): ")), qPrintable(testi().first()));
        // The start adds this line after the error text.
        QVERIFY(testi().first().endsWith(QStringLiteral("\nProbabilmente il menù non è stato avviato correttamente")));
        QTRY_VERIFY(a.processoFinito);
    }
};

// QTEST_MAIN supplies main, running initTestCase once and then each test slot in order.
QTEST_MAIN(TstAvvio)
#include "tst_avvio.moc"
