// The header window opened by name from the stand-in menu host, with the
// settings of tools/menuhost/documenti.ini, on the demo firm made where
// those settings look for it (build/demo beside tools/menuhost): it loads,
// offers itself to the menu's pass-to list and closes with the program.
#include "CreaDemo.h"
#include "ProvaMenuHost.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TstDocumenti : public QObject
{
    Q_OBJECT
    ProvaMenuHost prova;

private slots:
    void initTestCase()
    {
        QVERIFY(prova.prepara(QStringLiteral(VITRAL_MENUHOST)));
        QVERIFY(QDir().mkpath(prova.file(QStringLiteral("tools/menuhost"))));
        QVERIFY(QFile::copy(QStringLiteral(VITRAL_SORGENTI "/tools/menuhost/documenti.ini"),
                            prova.file(QStringLiteral("tools/menuhost/documenti.ini"))));
        OpzioniDemo opzioni;
        opzioni.cartella = prova.file(QStringLiteral("build/demo"));
        opzioni.sorgenti = QStringLiteral(VITRAL_SORGENTI "/tools/demo");
        CreaDemo::Crea(opzioni);
    }

    void apertaPerNome()
    {
        const ProvaMenuHost::Esito e = prova.eseguiFile(
            prova.file(QStringLiteral("tools/menuhost/documenti.ini")),
            {QStringLiteral("attendi richiesta Richiesta [\"AddSeg\""), QStringLiteral("comando preppassaa"),
             QStringLiteral("comando fine"), QStringLiteral("attendi-fine")});
        QVERIFY2(e.codice == 0, qPrintable(e.log.join(u'\n') + e.dialoghi.join(u'\n')));
        QVERIFY2(e.riga(QStringLiteral("richiesta AggiungiPassaA [\"Gestione Tessera Sanitaria\",\"frmTSGesTest\"")) > 0,
                 qPrintable(e.log.join(u'\n')));
        QVERIFY(e.log.contains(QStringLiteral("richiesta LeggiVar [\"Ditta.RegIvaVen\",\"\"]")));
        QVERIFY2(e.dialoghi.isEmpty(), qPrintable(e.dialoghi.join(u'\n')));
    }
};

QTEST_MAIN(TstDocumenti)
#include "tst_documenti.moc"
