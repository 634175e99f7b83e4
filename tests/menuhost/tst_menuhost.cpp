// The program as a separate process under the stand-in menu host, over the
// local socket: the start, the requests and their answers, commands served
// while a modal dialog is open or a run yields, the answer to "fine" before
// the end, the end when the last window closes, a menu that has gone, and
// the host's script.
#include "ProvaMenuHost.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using Esito = ProvaMenuHost::Esito;

class TstMenuHost : public QObject
{
    Q_OBJECT
    ProvaMenuHost prova;

    QString file(const QString &nome) const { return prova.file(nome); }
    QStringList righe(const QString &nome) const { return prova.righe(nome); }

    // Settings of the demo kind: the first window, the firm's database, and
    // `altro` at the end.
    static QByteArray impostazioni(const QString &chiaveSec, const QByteArray &altro = {},
                                   const QByteArray &finestra = "frmProva", const QByteArray &db = "ditta.db")
    {
        return "[Programma]\nEseguibile=" VITRAL_PROVA "\nP=p-ts " + chiaveSec.toUtf8() + "\nF=" + finestra
               + "\n[Menu]\nFileIni=nordawin.ini\nDataLavoro=15/03/2024\nTerminale=T1\n"
                 "[Lancio]\nosParam=/F:frmProva /H:vitral.chm\n"
                 "[Variabili]\nNomeDBAzie="
               + db
               + "\nVersMenu=1.07\nVersione=2.5\n"
                 "[Personal.Tutti]\nDataMinima=01/01/2000\n"
                 "[Richieste]\nPrepProcCorr=R1\nAddSeg=R2\n"
               + altro;
    }

    // Runs menuhost on those settings, with the script from a file or from
    // the standard input.
    Esito esegui(const QString &chiaveSec, const QStringList &script, const QByteArray &altro = {}, bool daStdin = false)
    {
        return prova.esegui(impostazioni(chiaveSec, altro), script, daStdin);
    }

    // The end of the log and the dialogs, for a failure's message.
    static QByteArray registro(const Esito &e)
    {
        return (e.log.mid(std::max<qsizetype>(0, e.log.size() - 15)).join(u'\n') + u'\n' + e.dialoghi.join(u'\n'))
            .toUtf8();
    }

private slots:
    void initTestCase() { QVERIFY(prova.prepara(QStringLiteral(VITRAL_MENUHOST))); }

    // Start, registration, requests answered from the settings, "fine"
    // answered before the process ends.
    void avvioEFine()
    {
        const Esito e = esegui({}, {QStringLiteral("attendi risposta Richiesta \"R2\""), QStringLiteral("comando esiste"),
                                    QStringLiteral("comando fine"), QStringLiteral("attendi-fine")});
        QVERIFY2(e.codice == 0, qPrintable(e.log.join(u'\n') + e.dialoghi.join(u'\n')));
        QVERIFY(e.riga(QStringLiteral("connessione")) > e.riga(QStringLiteral("avvio ")));
        QVERIFY(e.log.contains(QStringLiteral("richiesta Richiesta [\"PrepProcCorr\",\"Tutti\",null]")));
        QVERIFY(e.log.contains(QStringLiteral("richiesta Richiesta [\"AddSeg\",\"Tutti\",[\"p-ts\",\"R1\"]]")));
        QVERIFY(e.log.contains(QStringLiteral("richiesta LeggiVar [\"Personal.Tutti.§DataMinima\",\"\"]")));
        QVERIFY(e.log.contains(QStringLiteral("risposta LeggiVar \"01/01/2000\"")));
        QVERIFY(e.log.contains(QStringLiteral("risposta LeggiVar \"§ç~$!^\""))); // a personal parameter missing
        QVERIFY(e.log.contains(QStringLiteral("esito esiste true")));
        const qsizetype fine = e.riga(QStringLiteral("esito fine \"\""));
        QVERIFY(fine > 0);
        QVERIFY(fine < e.riga(QStringLiteral("fine-processo 0")));
        QVERIFY(e.riga(QStringLiteral("richiesta Disconnetti")) > 0);
        QVERIFY(e.dialoghi.isEmpty());
    }

    void dallInputStandard()
    {
        const Esito e = esegui({}, {QStringLiteral("comando fine")}, {}, true);
        QVERIFY2(e.codice == 0, qPrintable(e.log.join(u'\n') + e.dialoghi.join(u'\n')));
        QVERIFY(e.log.contains(QStringLiteral("esito fine \"\"")));
    }

    // A modal dialog is open: its loop serves the commands; "fine" is refused
    // until it closes.
    void comandiConModaleAperta()
    {
        const Esito e = esegui(QStringLiteral("modale"),
                               {QStringLiteral("attendi richiesta ScriviVar [\"modale\""), QStringLiteral("comando fine"),
                                QStringLiteral("comando esiste"), QStringLiteral("comando chiudimodale"),
                                QStringLiteral("comando fine"), QStringLiteral("attendi-fine")});
        QVERIFY2(e.codice == 0, qPrintable(e.log.join(u'\n') + e.dialoghi.join(u'\n')));
        QVERIFY(e.log.contains(QStringLiteral("esito fine \"Maschera Modal\"")));
        QVERIFY(e.log.contains(QStringLiteral("esito esiste true")));
        QVERIFY(e.riga(QStringLiteral("esito fine \"\"")) > e.riga(QStringLiteral("esito fine \"Maschera Modal\"")));
    }

    // A run yields to the event loop: commands are served meanwhile.
    void comandiMentreCede()
    {
        const Esito e = esegui(QStringLiteral("cede"),
                               {QStringLiteral("attendi richiesta ScriviVar [\"cede\""), QStringLiteral("comando esiste"),
                                QStringLiteral("comando preppassaa"), QStringLiteral("comando smetti"),
                                QStringLiteral("comando fine"), QStringLiteral("attendi-fine")});
        QVERIFY2(e.codice == 0, qPrintable(e.log.join(u'\n') + e.dialoghi.join(u'\n')));
        QVERIFY(e.log.contains(QStringLiteral("esito esiste true")));
        QVERIFY(e.log.contains(QStringLiteral("richiesta AggiungiPassaA [\"Finestra di prova\",\"frmProva\",\"cede\"]")));
        QVERIFY(e.log.contains(QStringLiteral("esito fine \"\"")));
    }

    // The last window closes: control goes back to the menu, the key is
    // released and the program ends by itself.
    void ultimaFinestraChiusa()
    {
        const Esito e = esegui(QStringLiteral("K7"), {QStringLiteral("comando chiudifinestra"), QStringLiteral("attendi-fine")});
        QVERIFY2(e.codice == 0, qPrintable(e.log.join(u'\n') + e.dialoghi.join(u'\n')));
        const qsizetype attiva = e.riga(QStringLiteral("richiesta AttivaMenu [\"Tutti\"]"));
        QVERIFY(attiva > 0);
        QVERIFY(e.riga(QStringLiteral("richiesta RilasciaKeySec [\"K7\"]")) > attiva);
        QVERIFY(e.riga(QStringLiteral("fine-processo 0")) > attiva);
    }

    // The menu is gone when the window closes: the message, and the end all the same.
    void menuScomparso()
    {
        const Esito e = esegui({}, {QStringLiteral("comando chiudifinestra"), QStringLiteral("attendi-fine")},
                               "[Errori]\nAttivaMenu=462 Menu chiuso\n");
        QVERIFY2(e.codice == 0, qPrintable(e.log.join(u'\n') + e.dialoghi.join(u'\n')));
        QVERIFY(e.log.contains(QStringLiteral("errore AttivaMenu 462 Menu chiuso")));
        QCOMPARE(e.dialoghi, QStringList{QStringLiteral("sistema||Il menu non è più disponibile|OK")});
    }

    // "FEInvio" shows its text; a parameter too short is an error answer,
    // and the program goes on answering.
    void feInvioEComandoInErrore()
    {
        const Esito e = esegui({}, {QStringLiteral("comando FEInvio [0,0,0,\"\",0,0,1234]"), QStringLiteral("comando FEInvio [0]"),
                                    QStringLiteral("comando esiste"), QStringLiteral("comando fine")});
        QVERIFY2(e.codice == 0, qPrintable(e.log.join(u'\n') + e.dialoghi.join(u'\n')));
        QVERIFY(e.log.contains(QStringLiteral("esito FEInvio \"\"")));
        QVERIFY(e.log.contains(QStringLiteral("esito-errore FEInvio 9 Indice non incluso nell'intervallo")));
        QVERIFY(e.log.contains(QStringLiteral("esito esiste true")));
        QCOMPARE(e.dialoghi, QStringList{QStringLiteral("msgCom|Vitral|Inviate 1.234 fatture|&Ok")});
    }

    // No menu program: the program says so and ends with a failure status.
    void nessunMenu()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VITRAL_REGISTRO_DIALOGHI"), file(QStringLiteral("soli.txt")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VITRAL_PROVA), {QStringLiteral("/M:tst-nessun-menu"), QStringLiteral("/F:frmProva")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(righe(QStringLiteral("soli.txt")),
                 QStringList{QStringLiteral("msgCom|Vitral|Il menu principale non è in esecuzione\\nQuesto programma non "
                                            "può essere eseguito autonomamente|&Ok")});
    }

    // A second program started on the socket of a menu that serves one
    // already: it is turned away and ends saying so, and the first goes on
    // being served.
    void secondoProgrammaSulloStessoMenu()
    {
        const QString socket = QStringLiteral("tst-doppio-%1").arg(QCoreApplication::applicationPid());
        QFile::remove(file(QStringLiteral("log.txt")));
        QFile::remove(file(QStringLiteral("secondo.txt")));
        // The second starts once the first has registered.
        QProcess secondo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VITRAL_REGISTRO_DIALOGHI"), file(QStringLiteral("secondo.txt")));
        secondo.setProcessEnvironment(env);
        secondo.setWorkingDirectory(file({}));
        secondo.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("until grep -qs 'risposta Richiesta \"R2\"' log.txt; do sleep 0.1; done; "
                                      "exec \"$0\" \"/M:$1\" /P:p-ts /F:frmProva"),
                       QStringLiteral(VITRAL_PROVA), socket});
        const Esito e = esegui({}, {QStringLiteral("scadenza 20000"), QStringLiteral("attendi connessione rifiutata"),
                                    QStringLiteral("comando esiste"), QStringLiteral("comando fine"),
                                    QStringLiteral("attendi-fine")},
                               "[Programma]\nM=" + socket.toUtf8() + '\n');
        QVERIFY(secondo.waitForFinished(30000));
        QVERIFY2(e.codice == 0, registro(e).constData());
        QVERIFY(e.log.contains(QStringLiteral("esito esiste true")));
        QVERIFY(e.log.contains(QStringLiteral("esito fine \"\"")));
        QCOMPARE(e.log.count(QStringLiteral("connessione")), 1);
        QCOMPARE(secondo.exitCode(), 1);
        QCOMPARE(righe(QStringLiteral("secondo.txt")),
                 QStringList{QStringLiteral("msgCom|Vitral|Il menu principale non è in esecuzione\\nQuesto programma non "
                                            "può essere eseguito autonomamente|&Ok")});
    }

    // A socket name that names something else (a firm's file, a folder, a
    // file of the temporary folder): the host stops before starting the
    // program, saying why, and leaves it as it was.
    void socketSuAltro_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<bool>("cartella");
        const QString temporaneo = QStringLiteral("tst-menuhost-file-%1").arg(QCoreApplication::applicationPid());
        QTest::newRow("file della ditta") << file(QStringLiteral("copia ditta.db")) << file(QStringLiteral("copia ditta.db"))
                                          << false;
        QTest::newRow("cartella") << file(QStringLiteral("una cartella")) << file(QStringLiteral("una cartella")) << true;
        QTest::newRow("nome nella cartella temporanea")
            << temporaneo << QDir::cleanPath(QDir::tempPath()) + u'/' + temporaneo << false;
    }
    void socketSuAltro()
    {
        QFETCH(QString, nome);
        QFETCH(QString, percorso);
        QFETCH(bool, cartella);
        const QByteArray contenuto("dati della ditta");
        if (cartella) {
            QVERIFY(QDir().mkpath(percorso));
        } else {
            QFile f(percorso);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(contenuto);
        }
        const Esito e = esegui({}, {QStringLiteral("comando fine")}, "[Programma]\nM=" + nome.toUtf8() + '\n');
        QFile letto(percorso);
        const bool intatto = cartella ? QFileInfo(percorso).isDir()
                                      : letto.open(QIODevice::ReadOnly) && letto.readAll() == contenuto;
        if (!cartella)
            QFile::remove(percorso);
        QVERIFY(intatto);
        QVERIFY2(e.codice == 2, registro(e).constData());
        QVERIFY2(e.log.contains(QStringLiteral("errore-avvio il socket del menu \"%1\" non può essere creato: %2 esiste "
                                               "e non è un socket").arg(nome, percorso)),
                 registro(e).constData());
        QCOMPARE(e.riga(QStringLiteral("avvio ")), -1);
    }

    // A socket an earlier run left at the name is replaced, and the run goes on.
    void socketRimastoSostituito()
    {
        const QString percorso = file(QStringLiteral("rimasto.sock"));
        QFile::remove(percorso);
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        const QByteArray nome = QFile::encodeName(percorso);
        QVERIFY(size_t(nome.size()) < sizeof(indirizzo.sun_path));
        memcpy(indirizzo.sun_path, nome.constData(), size_t(nome.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        const bool legato = ::bind(fd, reinterpret_cast<const sockaddr *>(&indirizzo), sizeof(indirizzo)) == 0;
        ::close(fd);
        QVERIFY(legato);
        const Esito e = esegui({}, {QStringLiteral("comando esiste"), QStringLiteral("comando fine")},
                               "[Programma]\nM=" + nome + '\n');
        QVERIFY2(e.codice == 0, registro(e).constData());
        QVERIFY(e.log.contains(QStringLiteral("esito esiste true")));
    }

    // A start that fails ends with status 1, which the menu host passes on;
    // the messages stay those of the start.
    void avvioFallito_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QByteArray>("finestra");
        QTest::addColumn<QByteArray>("db");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QByteArray>("dataLavoro");
        QTest::newRow("database mancante") << QString() << QByteArray("frmProva") << QByteArray("manca.db") << QString()
                                           << QByteArray();
        QTest::newRow("finestra sconosciuta") << QString() << QByteArray("frmSconosciuta") << QByteArray("ditta.db")
                                              << QStringLiteral("sistema||La form richiesta e' inesistente|OK")
                                              << QByteArray();
        QTest::newRow("nessuna finestra") << QString() << QByteArray() << QByteArray("ditta.db")
                                          << QStringLiteral("sistema||La form richiesta e' inesistente|OK")
                                          << QByteArray();
        // The window reports its failure to the menu itself.
        QTest::newRow("finestra non caricata") << QStringLiteral("fallisci") << QByteArray("frmProva")
                                               << QByteArray("ditta.db") << QString() << QByteArray();
        // A working date the menu cannot read is no working date of today.
        const QString dataIllegibile = QStringLiteral("sistema||Errore (13): Data di lavoro \"%1\" delle impostazioni "
                                                      "del menu non valida (gg/mm/aaaa)\\nProbabilmente il menù non "
                                                      "è stato avviato correttamente|OK");
        for (const char *data : {"2024-03-15", "31/02/2024", "oggi"})
            QTest::addRow("data di lavoro %s", data)
                << QString() << QByteArray("frmProva") << QByteArray("ditta.db")
                << dataIllegibile.arg(QLatin1String(data)) << QByteArray(data);
    }
    void avvioFallito()
    {
        QFETCH(QString, chiave);
        QFETCH(QByteArray, finestra);
        QFETCH(QByteArray, db);
        QFETCH(QString, messaggio);
        QFETCH(QByteArray, dataLavoro);
        QByteArray ini = impostazioni(chiave, {}, finestra, db);
        if (!dataLavoro.isEmpty())
            ini.replace("DataLavoro=15/03/2024", "DataLavoro=" + dataLavoro);
        const Esito e = prova.esegui(ini, {QStringLiteral("attendi-fine")});
        QVERIFY2(e.codice == 1, registro(e));
        QVERIFY2(e.log.contains(QStringLiteral("fine-processo 1")), registro(e));
        QVERIFY2(!e.log.contains(QStringLiteral("errore-script")), registro(e));
        if (chiave == QLatin1String("fallisci"))
            QVERIFY2(e.riga(QStringLiteral("richiesta Richiesta [\"MsgBox\",\"Tutti\",\"Errore(5): caricamento non "
                                           "riuscito\"]"))
                         > 0,
                     registro(e));
        else if (!messaggio.isEmpty())
            QCOMPARE(e.dialoghi, QStringList{messaggio});
        else
            QVERIFY(!e.dialoghi.isEmpty());
    }

    // A box that a command ("FEInvio") opened is on screen: the commands
    // that come meanwhile are served at once, "fine" answers "Maschera
    // Modal", and the command that opened the box is answered once it closes.
    void comandiConBoxDiUnComando()
    {
        const Esito e = prova.esegui(impostazioni({}),
                                     {// The start is over: the program waits in its event loop.
                                      QStringLiteral("comando esiste"),
                                      QStringLiteral("invia FEInvio [0,0,0,\"\",0,0,12]"), QStringLiteral("scadenza 1000"),
                                      QStringLiteral("comando fine"), QStringLiteral("comando paramprgclie"),
                                      QStringLiteral("comando chiudimodale"), QStringLiteral("attendi esito FEInvio"),
                                      QStringLiteral("comando fine"), QStringLiteral("attendi-fine")},
                                     false, false);
        QVERIFY2(e.codice == 0, registro(e));
        const qsizetype modal = e.riga(QStringLiteral("esito fine \"Maschera Modal\""));
        QVERIFY2(modal > 0, registro(e));
        const qsizetype param = e.riga(QStringLiteral("esito paramprgclie \"$Default$\""));
        QVERIFY(param > modal);
        QVERIFY(e.riga(QStringLiteral("esito FEInvio \"\"")) > param);
        QVERIFY(e.riga(QStringLiteral("esito fine \"\"")) > e.riga(QStringLiteral("esito FEInvio")));
    }

    // "&Chiudi" of the export window while the extraction window stays open:
    // the export window is unloaded, so the menu is no longer offered it and
    // "ritornoa" does not bring it back.
    void esportazioneChiusaScaricata()
    {
        const Esito e = esegui({}, {QStringLiteral("comando passaa \"frmTSEstr\" chiave=KE"),
                                    QStringLiteral("comando passaa \"frmTSXml\" chiave=KX"),
                                    QStringLiteral("comando preppassaa"),
                                    QStringLiteral("comando premi \"frmTSXml.ComEsci\""),
                                    QStringLiteral("comando preppassaa"),
                                    QStringLiteral("comando ritornoa \"frmTSXml\""),
                                    QStringLiteral("comando preppassaa"),
                                    QStringLiteral("comando fine"), QStringLiteral("attendi-fine")});
        QVERIFY2(e.codice == 0, registro(e));
        const QString offerta = QStringLiteral("richiesta AggiungiPassaA [\"%1\",\"%2\",\"%3\"]");
        const QString esportazione =
            offerta.arg(QStringLiteral("Estrazione XML Tessera Sanitaria"), QStringLiteral("frmTSXml"), QStringLiteral("KX"));
        const qsizetype rilascio = e.riga(QStringLiteral("richiesta RilasciaKeySec [\"KX\"]"));
        QVERIFY2(e.riga(esportazione) >= 0 && e.riga(esportazione) < rilascio, registro(e));
        QCOMPARE(e.log.count(esportazione), 1);
        // The extraction window is still offered after the export window closed.
        const QStringList dopo = e.log.mid(rilascio);
        QCOMPARE(dopo.filter(QStringLiteral("\"frmTSEstr\",\"KE\"]")).size(), 2);
        QVERIFY2(dopo.filter(QStringLiteral("Ditta.CodFisc")).isEmpty(), registro(e)); // not loaded again
    }

    // Two menu hosts one after the other on the same standard input, as the
    // run command starts them: each takes only the lines of its own program.
    void dueMenuSullaStessaInput()
    {
        QVERIFY(prova.scrivi(QStringLiteral("menu.ini"), impostazioni({})));
        QVERIFY(prova.scrivi(QStringLiteral("righe.txt"), "comando esiste\ncomando fine\ncomando fine\n"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VITRAL_REGISTRO_DIALOGHI"), file(QStringLiteral("dialoghi.txt")));
        p.setProcessEnvironment(env);
        p.setStandardInputFile(file(QStringLiteral("righe.txt")));
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("\"$0\" --log \"$1\" \"$3\" && \"$0\" --log \"$2\" \"$3\""),
                 QStringLiteral(VITRAL_MENUHOST), file(QStringLiteral("log1.txt")), file(QStringLiteral("log2.txt")),
                 file(QStringLiteral("menu.ini"))});
        QVERIFY(p.waitForFinished(60000));
        const QStringList primo = righe(QStringLiteral("log1.txt"));
        const QStringList secondo = righe(QStringLiteral("log2.txt"));
        QVERIFY2(p.exitCode() == 0, qPrintable(primo.join(u'\n') + u'\n' + secondo.join(u'\n')));
        QCOMPARE(primo.filter(QRegularExpression(QStringLiteral("^(comando|esito) "))),
                 (QStringList{QStringLiteral("comando esiste null"), QStringLiteral("esito esiste true"),
                              QStringLiteral("comando fine null"), QStringLiteral("esito fine \"\"")}));
        QCOMPARE(secondo.filter(QRegularExpression(QStringLiteral("^(comando|esito) "))),
                 (QStringList{QStringLiteral("comando fine null"), QStringLiteral("esito fine \"\"")}));
        QVERIFY(secondo.contains(QStringLiteral("fine-processo 0")));
    }

    // A settings file, script or log the host cannot open stops it before
    // it starts the program, naming the file and the cause in Italian: a
    // log that cannot be written was dropped, and the run went on without.
    void fileNonApribili_data()
    {
        QTest::addColumn<QString>("opzione");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("causa");
        const QString manca = QStringLiteral("il file o la cartella non esiste");
        const QString cartella = QStringLiteral("è una cartella, non un file");
        QTest::newRow("impostazioni mancanti") << "" << "manca.ini" << manca;
        QTest::newRow("impostazioni cartella") << "" << "cartella" << cartella;
        QTest::newRow("script mancante") << "--script" << "manca.txt" << manca;
        QTest::newRow("script cartella") << "--script" << "cartella" << cartella;
        QTest::newRow("log in una cartella mancante") << "--log" << "manca/log.txt" << manca;
        QTest::newRow("log cartella") << "--log" << "cartella" << cartella;
    }
    void fileNonApribili()
    {
        QFETCH(QString, opzione);
        QFETCH(QString, nome);
        QFETCH(QString, causa);
        QVERIFY(QDir().mkpath(file(QStringLiteral("cartella"))));
        QVERIFY(prova.scrivi(QStringLiteral("menu.ini"), impostazioni({})));
        QVERIFY(prova.scrivi(QStringLiteral("fine.txt"), "comando fine\n"));
        QStringList argomenti{QStringLiteral("--script"), file(QStringLiteral("fine.txt")), file(QStringLiteral("menu.ini"))};
        if (opzione.isEmpty())
            argomenti.last() = file(nome);
        else if (opzione == QLatin1String("--script"))
            argomenti[1] = file(nome);
        else
            argomenti = QStringList{opzione, file(nome)} + argomenti;
        QProcess p;
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p.start(QStringLiteral(VITRAL_MENUHOST), argomenti);
        QVERIFY(p.waitForFinished(60000));
        const QString errori = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(errori.contains(QStringLiteral("menuhost: %1: %2").arg(file(nome), causa)), qPrintable(errori));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("manca"))));
    }

    void erroriDelloScript()
    {
        const Esito e = esegui({}, {QStringLiteral("vola"), QStringLiteral("comando fine"), QStringLiteral("comando esiste")});
        QVERIFY2(e.codice == 1, qPrintable(e.log.join(u'\n')));
        QVERIFY(e.log.contains(QStringLiteral("errore-script riga sconosciuta: vola")));
        QVERIFY(e.riga(QStringLiteral("errore-script ")) >= 0);
    }
};

QTEST_MAIN(TstMenuHost)
#include "tst_menuhost.moc"
