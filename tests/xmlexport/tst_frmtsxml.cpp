// The export window offscreen: the values proposed at load, the file name as
// boxes are left (also by "&Estrai" from the keyboard), the save-as dialog,
// the checks through "&Estrai", a run
// that closes the window, and the question when the window is closed during
// a run.
#include "ColoriVb.h"
#include "FileIni.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"
#include "ScriptSql.h"
#include "StileFuoco.h"
#include "TastieraProva.h"
#include "SupportoExport.h"
#include "frmTSXml.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace SupportoExport;

class TstFrmTSXml : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    MenuFinto *menu = nullptr;
    MessaggiRegistrati msg;
    QString pathOriginale;

    QLineEdit *box(QWidget *w, int i) { return w->findChild<QLineEdit *>(QStringLiteral("txt_%1").arg(i)); }
    QCheckBox *spunta(QWidget *w, const char *nome) { return w->findChild<QCheckBox *>(QLatin1String(nome)); }

    static void entra(QWidget *w)
    {
        QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    static void esci(QWidget *w)
    {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    // Types a new text into a box as the operator would: enter, type, leave.
    void digita(QWidget *w, int i, const QString &testo)
    {
        entra(box(w, i));
        box(w, i)->setText(testo);
        esci(box(w, i));
    }

    void ini(const QByteArray &testo)
    {
        ScriviFile(gsFileIni, testo);
    }

private slots:
    void initTestCase()
    {
        // The program's style, as the program sets it at start.
        QApplication::setStyle(new StileFuoco);
        RegistroDialoghi::istanza().attiva();
        pathOriginale = qEnvironmentVariable("PATH");
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
        gsFileIni2.clear();
        QDir().mkpath(dir.filePath(QStringLiteral("openssl")));
        QVERIFY(CreaCertificato(dir.filePath(QStringLiteral("openssl"))));
        QDir().mkpath(dir.filePath(QStringLiteral("export")));

        GestoreDb &db = DbPrincipale();
        gsConnDb = db.ApriConnessione(NuovoSqlite(dir.path()));
        CreaTabelle(db, gsConnDb);
        ScriptSql::Esegui(db, gsConnDb, QStringLiteral(
            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'RSSMRA80A01H501U', 'N');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2022, 1, '1', '10', '1', '.', 1, '2022-02-01', 'I');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2022, 2, '1', '10', '1', '.', 2, '2022-02-02', 'I');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2022, 3, '1', '10', '1', '.', 3, '2022-02-03', 'I');\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2022, 1, 1, 'FC', 1, 10);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2022, 2, 1, 'FC', 2, 10);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2022, 3, 1, 'FC', 3, 10);\n"));
    }

    void init()
    {
        RegistroDialoghi::istanza().azzera();
        msg.azzera();
        msg.allaVoce = nullptr;
        qputenv("PATH", pathOriginale.toLocal8Bit());
        delete menu;
        menu = new MenuFinto;
        goMenuClient = menu;
        menu->imposta(QStringLiteral("Ditta.CodFisc"), QStringLiteral("RSSMRA80A01H501U"));
        menu->imposta(QStringLiteral("Ditta.PartIva"), QStringLiteral("01234567890"));
        menu->imposta(QStringLiteral("Ditta.TSCodRegione"), QStringLiteral("120"));
        menu->imposta(QStringLiteral("Ditta.TSCodASL"), QStringLiteral("201"));
        menu->imposta(QStringLiteral("Ditta.TSCodSSA"), QStringLiteral("123456"));
        menu->impostaParPers(QStringLiteral("Fiscali"), QStringLiteral("StaAnnoDoc"), QStringLiteral("/yyyy"));
        gtDataLavoro = QDate(2022, 3, 15);
        gbChiusuraInCorso = false;
        ini(("[Base]\r\nDirVitral=" + dir.filePath(QStringLiteral("export")) + "\r\n[Menu]\r\nPathExe="
             + dir.filePath(QStringLiteral("openssl")) + "\r\n")
                .toUtf8());
    }

    void cleanupTestCase()
    {
        goMenuClient = nullptr;
        delete menu;
    }

    void proposte_data()
    {
        QTest::addColumn<QDate>("lavoro");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("nome");
        QTest::newRow("15/03/2022") << QDate(2022, 3, 15) << "2022" << "01/02/2022" << "28/02/2022" << "Vitral202202.xml";
        QTest::newRow("10/01/2022") << QDate(2022, 1, 10) << "2021" << "01/12/2021" << "31/12/2021" << "Vitral202112.xml";
        QTest::newRow("10/01/2021") << QDate(2021, 1, 10) << "2020" << "" << "" << "Vitral2020.xml";
        QTest::newRow("20/06/2020") << QDate(2020, 6, 20) << "2019" << "" << "" << "Vitral2019.xml";
        QTest::newRow("01/02/2021") << QDate(2021, 2, 1) << "2021" << "01/01/2021" << "31/01/2021" << "Vitral202101.xml";
    }
    void proposte()
    {
        QFETCH(QDate, lavoro);
        QFETCH(QString, anno);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(QString, nome);
        gtDataLavoro = lavoro;
        frmTSXml w(&msg);
        QCOMPARE(w.oiLoadOk(), 1);
        QCOMPARE(box(&w, 10)->text(), anno);
        QCOMPARE(box(&w, 10)->maxLength(), 4);
        QCOMPARE(box(&w, 14)->text(), da);
        QCOMPARE(box(&w, 16)->text(), a);
        QCOMPARE(box(&w, 20)->text(), dir.filePath(QStringLiteral("export/")) + nome);
    }

    // The encryption's work files go to the main INI's folder, however the
    // INI was named (a switch "/I:" may give a bare name, found in the
    // current folder).
    void cartellaDiLavoro_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::newRow("nome senza cartella") << "nordawin.ini";
        QTest::newRow("relativo") << "./nordawin.ini";
        QTest::newRow("assoluto") << dir.filePath(QStringLiteral("nordawin.ini"));
    }
    void cartellaDiLavoro()
    {
        QFETCH(QString, ini);
        const QString corrente = QDir::currentPath();
        const QString iniPrima = gsFileIni;
        QDir::setCurrent(dir.path());
        gsFileIni = ini;
        QString lavoro;
        {
            frmTSXml w(&msg);
            lavoro = w.Parametri().cartellaLavoro;
        }
        gsFileIni = iniPrima;
        QDir::setCurrent(corrente);
        QVERIFY(!lavoro.isEmpty());
        QCOMPARE(QFileInfo(lavoro).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
    }

    void valoriDellaDitta()
    {
        gsDescAzie = QStringLiteral("Farmacia Centrale");
        frmTSXml w(&msg);
        gsDescAzie.clear();
        // The window set-up ends the caption with the firm's name.
        QCOMPARE(w.windowTitle(), QStringLiteral("Preparazione file XML per Tessera Sanitaria - Farmacia Centrale"));
        QCOMPARE(w.property("HelpContextID").toLongLong(), 43420LL);
        QCOMPARE(box(&w, 30)->text(), QStringLiteral("RSSMRA80A01H501U"));
        QCOMPARE(box(&w, 35)->text(), QStringLiteral("01234567890"));
        QCOMPARE(box(&w, 40)->text(), QStringLiteral("120"));
        QCOMPARE(box(&w, 50)->text(), QStringLiteral("201"));
        QCOMPARE(box(&w, 60)->text(), QStringLiteral("123456"));
        QCOMPARE(box(&w, 70)->text(), QStringLiteral("3"));
        QVERIFY(spunta(&w, "cheCriptato")->isChecked());
        QVERIFY(spunta(&w, "CheRaggr")->isChecked());
        QVERIFY(!spunta(&w, "CheRigheA0")->isChecked());
        QVERIFY(!spunta(&w, "CheCsv")->isChecked());
        const QList<bool> tipi{true, false, true, false};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(spunta(&w, qPrintable(QStringLiteral("CheTipoOperaz_%1").arg(i)))->isChecked(), tipi[i]);
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("labOpensslManca"))->isHidden());
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("labSanitelManca"))->isHidden());
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("PicElab"))->isHidden());
        const ParametriExport p = w.Parametri();
        QCOMPARE(p.staAnnoDoc, QStringLiteral("/yyyy"));
        QCOMPARE(p.pathExe, dir.filePath(QStringLiteral("openssl/")));
        QCOMPARE(p.cartellaLavoro, dir.path());

        // A firm without fiscal code sends its VAT number; without either, "Mancante".
        menu->imposta(QStringLiteral("Ditta.CodFisc"), QString());
        frmTSXml w2(&msg);
        QCOMPARE(box(&w2, 30)->text(), QStringLiteral("01234567890"));
        menu->imposta(QStringLiteral("Ditta.PartIva"), QString());
        frmTSXml w3(&msg);
        QCOMPARE(box(&w3, 30)->text(), QStringLiteral("Mancante"));
        QCOMPARE(box(&w3, 35)->text(), QString());
    }

    // The owner's code the window proposes: a firm's code of blanks is none.
    void codiceDelProprietario_data()
    {
        QTest::addColumn<QString>("codFisc");
        QTest::addColumn<QString>("partIva");
        QTest::addColumn<QString>("proposto");
        QTest::newRow("codice") << "RSSMRA80A01H501U" << "01234567890" << "RSSMRA80A01H501U";
        QTest::newRow("codice di spazi") << "   " << "01234567890" << "01234567890";
        QTest::newRow("codice e partita iva di spazi") << "   " << "  " << "Mancante";
        QTest::newRow("nessun codice, partita iva di spazi") << "" << "  " << "Mancante";
    }
    void codiceDelProprietario()
    {
        QFETCH(QString, codFisc);
        QFETCH(QString, partIva);
        QFETCH(QString, proposto);
        menu->imposta(QStringLiteral("Ditta.CodFisc"), codFisc);
        menu->imposta(QStringLiteral("Ditta.PartIva"), partIva);
        frmTSXml w(&msg);
        QCOMPARE(w.oiLoadOk(), 1);
        QCOMPARE(box(&w, 30)->text(), proposto);
    }

    // The export folder: "DirVitral", else "DriveDB" and "DirDB".
    void cartellaExport_data()
    {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QString>("nome");
        QTest::newRow("DirVitral con barra") << QByteArray("DirVitral=/dati/ts/\r\n") << "/dati/ts/Vitral202202.xml";
        QTest::newRow("DirVitral blank") << QByteArray("DirVitral=  \r\nDriveDB=/mnt\r\nDirDB=/dati/\r\n")
                                         << "/mnt/dati/Vitral202202.xml";
        QTest::newRow("nessuna cartella") << QByteArray() << "Vitral202202.xml";
    }
    void cartellaExport()
    {
        QFETCH(QByteArray, base);
        QFETCH(QString, nome);
        ini("[Base]\r\n" + base);
        frmTSXml w(&msg);
        QCOMPARE(box(&w, 20)->text(), nome);
    }

    // The two labels, tested at load; "PathExe" missing means the program's folder.
    void programmaECertificato()
    {
        QTemporaryDir vuota;
        qputenv("PATH", vuota.path().toLocal8Bit());
        ini("[Menu]\r\nPathExe=" + vuota.path().toUtf8() + "\r\n");
        frmTSXml w(&msg);
        QVERIFY(!w.findChild<QLabel *>(QStringLiteral("labOpensslManca"))->isHidden());
        QVERIFY(!w.findChild<QLabel *>(QStringLiteral("labSanitelManca"))->isHidden());
        QVERIFY(w.Parametri().opensslManca);
        QVERIFY(w.Parametri().sanitelManca);
        ini("[Base]\r\n");
        frmTSXml w2(&msg);
        QCOMPARE(w2.Parametri().pathExe, QCoreApplication::applicationDirPath() + u'/');
    }

    void nomeFileAggiornato()
    {
        frmTSXml w(&msg);
        const QString cartella = dir.filePath(QStringLiteral("export/"));
        spunta(&w, "CheCsv")->click();
        QCOMPARE(box(&w, 20)->text(), cartella + QStringLiteral("Vitral202202.csv"));
        spunta(&w, "CheCsv")->click();
        QCOMPARE(box(&w, 20)->text(), cartella + QStringLiteral("Vitral202202.xml"));

        // A new first date sets the last day of its month and the month of the name.
        digita(&w, 14, QStringLiteral("5/4/2022"));
        QCOMPARE(box(&w, 14)->text(), QStringLiteral("05/04/2022"));
        QCOMPARE(box(&w, 16)->text(), QStringLiteral("30/04/2022"));
        QCOMPARE(box(&w, 20)->text(), cartella + QStringLiteral("Vitral202204.xml"));
        // A name typed by hand stays until a box that makes it is changed.
        box(&w, 20)->setText(QStringLiteral("/altrove/mio.xml"));
        digita(&w, 16, QStringLiteral("15/04/2022"));
        QCOMPARE(box(&w, 20)->text(), QStringLiteral("/altrove/mio.xml"));
        QCOMPARE(box(&w, 14)->text(), QStringLiteral("05/04/2022"));
        // Leaving a box unchanged changes nothing.
        digita(&w, 14, QStringLiteral("05/04/2022"));
        QCOMPARE(box(&w, 20)->text(), QStringLiteral("/altrove/mio.xml"));
        // A wrong date is painted and changes neither the other date nor the name.
        digita(&w, 14, QStringLiteral("31/13/2022"));
        QVERIFY(ColoriVb::inErrore(box(&w, 14)));
        QCOMPARE(box(&w, 16)->text(), QStringLiteral("15/04/2022"));
        QCOMPARE(box(&w, 20)->text(), QStringLiteral("/altrove/mio.xml"));
        // The year: the name follows; the month comes from the first date only
        // when it is not in error.
        digita(&w, 10, QStringLiteral("2023"));
        QCOMPARE(box(&w, 20)->text(), cartella + QStringLiteral("Vitral2023.xml"));
        digita(&w, 14, QStringLiteral("01/06/2023"));
        QVERIFY(!ColoriVb::inErrore(box(&w, 14)));
        QCOMPARE(box(&w, 20)->text(), cartella + QStringLiteral("Vitral202306.xml"));
        digita(&w, 10, QStringLiteral("2020"));
        QCOMPARE(box(&w, 20)->text(), cartella + QStringLiteral("Vitral2020.xml"));
        // The number of groups per line makes the name again too.
        box(&w, 20)->setText(QStringLiteral("/altrove/mio.xml"));
        digita(&w, 70, QStringLiteral("4"));
        QCOMPARE(box(&w, 20)->text(), cartella + QStringLiteral("Vitral2020.xml"));
    }

    // A check box that has the focus shows it, also when the focus came by
    // Enter or from the window rather than by Tab.
    void fuocoVisibile()
    {
        frmTSXml w(&msg);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCheckBox *c = spunta(&w, "CheRaggr");
        box(&w, 70)->setFocus(Qt::OtherFocusReason);
        const QImage senza = c->grab().toImage();
        c->setFocus(Qt::OtherFocusReason);
        QVERIFY(c->hasFocus());
        QVERIFY(c->grab().toImage() != senza);
    }

    void salvaConNome()
    {
        frmTSXml w(&msg);
        const QString prima = box(&w, 20)->text();
        // Cancelled: nothing changes.
        RegistroDialoghi::istanza().accodaTesto(QString());
        w.findChild<QPushButton *>(QStringLiteral("ComOpz"))->click();
        QCOMPARE(box(&w, 20)->text(), prima);
        QCOMPARE(w.Parametri().dirScelta, QString());
        const auto &d = RegistroDialoghi::istanza().dialoghi();
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.first().titolo, QStringLiteral("Nome del file"));
        QCOMPARE(d.first().testo, prima);

        RegistroDialoghi::istanza().accodaTesto(QStringLiteral("/srv/ts/Invio2022.xml"));
        w.findChild<QPushButton *>(QStringLiteral("ComOpz"))->click();
        QCOMPARE(box(&w, 20)->text(), QStringLiteral("/srv/ts/Invio2022.xml"));
        QCOMPARE(w.Parametri().dirScelta, QStringLiteral("/srv/ts/"));
    }

    void passaA()
    {
        frmTSXml w(&msg);
        // As the frame reaches a window: by the names of its members.
        QVERIFY(w.setProperty("osKeySec", QStringLiteral("K1")));
        QCOMPARE(w.property("oiLoadOk").toInt(), 1);
        QVERIFY(QMetaObject::invokeMethod(&w, "PassaA"));
        QVERIFY(menu->registro.contains(QStringLiteral("AggiungiPassaA Estrazione XML Tessera Sanitaria|frmTSXml|K1")));
    }

    void caricamentoFallito()
    {
        goMenuClient = nullptr;
        QPointer<frmTSXml> w = new frmTSXml(&msg);
        QCOMPARE(w->oiLoadOk(), -1);
        QVERIFY(gbChiusuraInCorso);
        QVERIFY(w->ErroreCaricamento().startsWith(QStringLiteral("Preparazione file XML per Tessera Sanitaria\r\nErrore(91): ")));
        // A window whose load failed closes without question.
        w->show();
        QVERIFY(w->close());
        QVERIFY(msg.voci.isEmpty());
        QTRY_VERIFY(w.isNull());
    }

    // "&Chiudi" unloads the window: it is gone, not hidden, and it has handed
    // control back and released its key.
    void chiudiScarica()
    {
        QPointer<frmTSXml> w = new frmTSXml(&msg);
        w->setProperty("osKeySec", QStringLiteral("K9"));
        w->show();
        w->findChild<QPushButton *>(QStringLiteral("ComEsci"))->click();
        QTRY_VERIFY(w.isNull());
        QCOMPARE(menu->registro.filter(QStringLiteral("RilasciaKeySec")), QStringList{QStringLiteral("RilasciaKeySec K9")});
        QCOMPARE(menu->registro.filter(QStringLiteral("AttivaMenu")).size(), 1);
    }

    // The first failing check shows its message and moves the focus.
    void controlliDallaFinestra()
    {
        frmTSXml w(&msg);
        w.show();
        box(&w, 10)->clear();
        w.findChild<QPushButton *>(QStringLiteral("ComEstrai"))->click();
        QCOMPARE(msg.testi(), QStringList{QStringLiteral("Si prega di inserire l'anno")});
        QCOMPARE(msg.voci.first().titolo, QStringLiteral("Estrazione XML Tessera Sanitaria"));
        QCOMPARE(w.focusWidget(), box(&w, 10));
        box(&w, 10)->setText(QStringLiteral("2022"));
        box(&w, 16)->setText(QStringLiteral("01/01/2023"));
        msg.azzera();
        w.findChild<QPushButton *>(QStringLiteral("ComEstrai"))->click();
        QCOMPARE(msg.testi(), QStringList{QStringLiteral("L'anno della data deve essere uguale a quello di estrazione")});
        QCOMPARE(msg.voci.first().titolo, QString());
        QCOMPARE(w.focusWidget(), box(&w, 16));
        QVERIFY(w.isVisible());
    }

    // An impossible date, or no date, turns its box red as it is left;
    // "&Estrai" then reports a wrong date there, not a year that differs.
    void dataErrata_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("testo");
        QTest::newRow("31 febbraio") << 14 << "31/02/2022";
        QTest::newRow("non una data") << 16 << "abc";
    }
    void dataErrata()
    {
        QFETCH(int, indice);
        QFETCH(QString, testo);
        frmTSXml w(&msg);
        w.show();
        digita(&w, indice, testo);
        QVERIFY(ColoriVb::inErrore(box(&w, indice)));
        QCOMPARE(w.Parametri().dataInErrore, indice);
        w.findChild<QPushButton *>(QStringLiteral("ComEstrai"))->click();
        QCOMPARE(msg.testi(), QStringList{QStringLiteral("Data Errata o Campo Errato")});
        QCOMPARE(msg.voci.first().titolo, QStringLiteral("Estrazione XML Tessera Sanitaria"));
        QCOMPARE(w.focusWidget(), box(&w, indice));
        // Put right, the box is no longer in error and the run's checks go on.
        digita(&w, indice, indice == 14 ? QStringLiteral("01/02/2022") : QStringLiteral("28/02/2022"));
        QVERIFY(!ColoriVb::inErrore(box(&w, indice)));
        QCOMPARE(w.Parametri().dataInErrore, -1);
    }

    // A last date left wrong, then replaced by the end of a new first date's
    // month, is a good date: "&Estrai" no longer reports it as wrong. A first
    // date that is itself wrong proposes nothing and leaves it red.
    void dataFinaleRiparata_data()
    {
        QTest::addColumn<QString>("errata");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("inErrore");
        QTest::newRow("29 febbraio non bisestile") << "29/02/2022" << "02/02/2022" << "28/02/2022" << -1;
        QTest::newRow("non una data") << "abc" << "10/02/2022" << "28/02/2022" << -1;
        QTest::newRow("iniziale errata") << "31/04/2022" << "31/06/2022" << "31/04/2022" << 14;
    }
    void dataFinaleRiparata()
    {
        QFETCH(QString, errata);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(int, inErrore);
        frmTSXml w(&msg);
        digita(&w, 16, errata);
        QVERIFY(ColoriVb::inErrore(box(&w, 16)));
        digita(&w, 14, da);
        QCOMPARE(box(&w, 16)->text(), a);
        QCOMPARE(ColoriVb::inErrore(box(&w, 16)), inErrore >= 0);
        QCOMPARE(w.Parametri().dataInErrore, inErrore);
    }

    // A first date of blanks holds no date: it proposes no last date (it
    // proposed 31/01/0100, which "&Estrai" then refused as a date of another
    // year), and the run asks for the dates.
    void dataInizialeDiSpazi_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("uno spazio") << " ";
        QTest::newRow("spazi") << "   ";
    }
    void dataInizialeDiSpazi()
    {
        QFETCH(QString, testo);
        frmTSXml w(&msg);
        w.show();
        digita(&w, 14, testo);
        QVERIFY(!ColoriVb::inErrore(box(&w, 14)));
        QCOMPARE(box(&w, 16)->text(), QStringLiteral("28/02/2022"));
        w.findChild<QPushButton *>(QStringLiteral("ComEstrai"))->click();
        QCOMPARE(msg.testi(), QStringList{QStringLiteral("Dal 2021 è obbligatorio inserire le date di estrazione")});
        QCOMPARE(w.focusWidget(), box(&w, 14));
    }

    // A button's Alt letter pressed with the focus still in a box leaves the
    // box first, as a click does: the last date and the file's name follow
    // the first date typed, and the run takes them. February's file, named
    // by the date the box held before, is not written over.
    void letteraConFuocoNelCampo_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("mese precedente") << 14 << "01/01/2022" << "31/01/2022" << "Vitral202201.xml"
                                         << "Non ci sono dati da estrarre";
        QTest::newRow("data errata") << 14 << "31/02/2022" << "28/02/2022" << "Vitral202202.xml"
                                     << "Data Errata o Campo Errato";
        QTest::newRow("data finale errata") << 16 << "abc" << "abc" << "Vitral202202.xml" << "Data Errata o Campo Errato";
    }
    void letteraConFuocoNelCampo()
    {
        QFETCH(int, indice);
        QFETCH(QString, testo);
        QFETCH(QString, a);
        QFETCH(QString, nome);
        QFETCH(QString, messaggio);
        const QString febbraio = dir.filePath(QStringLiteral("export/Vitral202202.xml"));
        ScriviFile(febbraio, "febbraio");
        QPointer<frmTSXml> w = new frmTSXml(&msg);
        const auto fine = qScopeGuard([&] {
            delete w;
            QFile::remove(febbraio);
        });
        w->show();
        spunta(w, "cheCriptato")->setChecked(false);
        QVERIFY(Fuoco(box(w, indice)));
        box(w, indice)->setText(testo);
        PremiTasto(w, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(!msg.testi().isEmpty());
        QCOMPARE(msg.testi(), QStringList{messaggio});
        QCOMPARE(box(w, 16)->text(), a);
        QCOMPARE(QFileInfo(box(w, 20)->text()).fileName(), nome);
        QCOMPARE(LeggiFile(febbraio), QByteArray("febbraio"));
    }

    // A run that wrote its file closes the window; the chosen folder is saved.
    void esportaEChiude()
    {
        QPointer<frmTSXml> w = new frmTSXml(&msg);
        w->show();
        const QString file = dir.filePath(QStringLiteral("export/scelto.xml"));
        RegistroDialoghi::istanza().accodaTesto(file);
        w->findChild<QPushButton *>(QStringLiteral("ComOpz"))->click();
        spunta(w, "cheCriptato")->setChecked(false);
        w->findChild<QPushButton *>(QStringLiteral("ComEstrai"))->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(msg.testi(), QStringList{QStringLiteral("Elaborazione terminata")});
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txtElabTot"))->text(), QStringLiteral("3"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txtInElab"))->text(), QStringLiteral("3"));
        QTRY_VERIFY(w.isNull());
        QString errori;
        QVERIFY2(ValidaXml(file, &errori), qPrintable(errori));
        QString v;
        QVERIFY(FileIni::Leggi(gsFileIni, QStringLiteral("Base"), QStringLiteral("DirVitral"), v));
        QCOMPARE(v, dir.filePath(QStringLiteral("export")) + u'/');
    }

    // The progress counters group thousands, as the extraction's do.
    void contatoriConMigliaia()
    {
        GestoreDb &db = DbPrincipale();
        const QString serie = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) ");
        db.Esegui(gsConnDb, serie + QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, "
                                                   "PreDoc, NumDoc, DataDoc, FlagOper) "
                                                   "SELECT 2023, i, '1', '10', '1', '.', i, '2023-05-02', 'I' FROM n"));
        db.Esegui(gsConnDb, serie + QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, "
                                                   "Aliquota) SELECT 2023, i, 1, 'FC', 5, 10 FROM n"));
        QPointer<frmTSXml> w = new frmTSXml(&msg);
        w->show();
        box(w, 10)->setText(QStringLiteral("2023"));
        box(w, 14)->setText(QStringLiteral("01/05/2023"));
        box(w, 16)->setText(QStringLiteral("31/05/2023"));
        box(w, 20)->setText(dir.filePath(QStringLiteral("export/migliaia.xml")));
        spunta(w, "cheCriptato")->setChecked(false);
        w->findChild<QPushButton *>(QStringLiteral("ComEstrai"))->click();
        QCOMPARE(msg.testi(), QStringList{QStringLiteral("Elaborazione terminata")});
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txtElabTot"))->text(), QStringLiteral("1.234"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txtInElab"))->text(), QStringLiteral("1.234"));
        QTRY_VERIFY(w.isNull());
        db.Esegui(gsConnDb, QStringLiteral("DELETE FROM VitralDett WHERE Anno = 2023"));
        db.Esegui(gsConnDb, QStringLiteral("DELETE FROM VitralTest WHERE Anno = 2023"));
    }

    // Closing during a run: "&No" lets the run go on; "&Sì" stops it at the
    // next row, writes no file and says so, and the window closes. With the
    // codes encrypted the close arrives while openssl checks the
    // certificate, before the first row.
    void chiusuraDuranteIlRun_data()
    {
        QTest::addColumn<bool>("criptato");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("fine");
        QTest::addColumn<int>("documenti");
        for (const bool criptato : {false, true}) {
            const QString coda = criptato ? QStringLiteral(", criptato") : QString();
            QTest::newRow(qPrintable(QStringLiteral("no") + coda)) << criptato << 2 << "Elaborazione terminata" << 3;
            QTest::newRow(qPrintable(QStringLiteral("si") + coda))
                << criptato << 1
                << "Elaborazione interrotta\r\nIl file non è stato scritto: un file precedente con lo "
                   "stesso nome resta com'era."
                << 0;
        }
    }
    void chiusuraDuranteIlRun()
    {
        QFETCH(bool, criptato);
        QFETCH(int, risposta);
        QFETCH(QString, fine);
        QFETCH(int, documenti);
        QPointer<frmTSXml> w = new frmTSXml(&msg);
        w->show();
        const QString file = dir.filePath(QStringLiteral("export/interrotto.xml"));
        QFile::remove(file);
        box(w, 20)->setText(file);
        spunta(w, "cheCriptato")->setChecked(criptato);
        msg.risposte = {risposta};
        QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
        w->findChild<QPushButton *>(QStringLiteral("ComEstrai"))->click();
        QCOMPARE(msg.voci.size(), 2);
        QCOMPARE(msg.voci[0].testo, QStringLiteral("Elaborazione in corso\r\nConfermi interruzione"));
        QCOMPARE(msg.voci[0].pulsanti, (QStringList{QStringLiteral("&Sì"), QStringLiteral("&No")}));
        QCOMPARE(msg.voci[0].predefinito, 2);
        QCOMPARE(msg.voci[1].testo, fine);
        QVERIFY(!w->isVisible());
        QTRY_VERIFY(w.isNull());
        QCOMPARE(QDir(dir.filePath(QStringLiteral("export"))).entryList({QStringLiteral("interrotto.xml*")}, QDir::Files).size(),
                 documenti > 0 ? 1 : 0);
        if (documenti == 0)
            return;
        QCOMPARE(LeggiFile(file).count("<documentoSpesa>"), documenti);
        QString errori;
        QVERIFY2(ValidaXml(file, &errori), qPrintable(errori));
    }
};

QTEST_MAIN(TstFrmTSXml)
#include "tst_frmtsxml.moc"
