// The program as a separate process under the stand-in menu host, over the
// local socket: the start, the requests and their answers, commands served
// while a modal dialog is open or a run yields, the answer to "fine" before
// the end, the end when the last window closes, a menu that has gone, and
// the host's script.
#include "ProvaMenuHost.h"

#include <QProcess>
#include <QtTest>

using Esito = ProvaMenuHost::Esito;

class TstMenuHost : public QObject
{
    Q_OBJECT
    ProvaMenuHost prova;

    QString file(const QString &nome) const { return prova.file(nome); }
    QStringList righe(const QString &nome) const { return prova.righe(nome); }

    // Runs menuhost on settings of the demo kind plus `altro`, with the script
    // from a file or from the standard input.
    Esito esegui(const QString &chiaveSec, const QStringList &script, const QByteArray &altro = {}, bool daStdin = false)
    {
        return prova.esegui("[Programma]\nEseguibile=" VITRAL_PROVA "\nP=p-ts " + chiaveSec.toUtf8()
                                + "\nF=frmProva\n[Menu]\nFileIni=nordawin.ini\nDataLavoro=15/03/2024\nTerminale=T1\n"
                                  "[Lancio]\nosParam=/F:frmProva /H:vitral.chm\n"
                                  "[Variabili]\nNomeDBAzie=ditta.db\nVersMenu=1.07\nVersione=2.5\n"
                                  "[Personal.Tutti]\nDataMinima=01/01/2000\n"
                                  "[Richieste]\nPrepProcCorr=R1\nAddSeg=R2\n"
                                + altro,
                            script, daStdin);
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

    // No menu program: the program says so and ends.
    void nessunMenu()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VITRAL_REGISTRO_DIALOGHI"), file(QStringLiteral("soli.txt")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VITRAL_PROVA), {QStringLiteral("/M:tst-nessun-menu"), QStringLiteral("/F:frmProva")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(righe(QStringLiteral("soli.txt")),
                 QStringList{QStringLiteral("msgCom|Vitral|Il menu principale non è in esecuzione\\nQuesto programma non "
                                            "può essere eseguito autonomamente|&Ok")});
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
