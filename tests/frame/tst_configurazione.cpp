// The settings readers and writers: two INI files, personal parameters and
// menu variables.
#include "Configurazione.h"
#include "FileIni.h"
#include "FileProva.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Exercises the settings functions against two temporary INI files whose paths go into gsFileIni
// and gsFileIni2. The main file holds DirVitral and SoloPrincipale. The second holds DirVitral,
// SoloSecondario and an extra section. init rewrites both files before every test and empties the
// dialog registry, so each test starts from the same contents with no messages recorded. Written
// values are checked by reading the files back through FileIni::Leggi, and messages through
// RegistroDialoghi's texts. A MenuFinto instance is installed as goMenuClient, and personal
// parameters and menu variables are read from it.
class TstConfigurazione : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    MenuFinto menu;

    // Truncates, so each call replaces the whole file; a failed open records the failure and
    // returns early from this helper only.
    void scrivi(const QString &p, const QByteArray &c)
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c);
    }
    // Absence comes back as the string "<manca>", so data tables can expect it like any other
    // value.
    QString valore(const QString &file, const QString &sez, const QString &chiave)
    {
        QString v;
        return FileIni::Leggi(file, sez, chiave, v) ? v : QStringLiteral("<manca>");
    }

private slots:
    // Runs before every test function, restoring the paths that some tests clear or redirect.
    void init()
    {
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
        gsFileIni2 = dir.filePath(QStringLiteral("comune.ini"));
        scrivi(gsFileIni, "[Base]\r\nDirVitral=/locale\r\nSoloPrincipale=p\r\n");
        scrivi(gsFileIni2, "[Base]\r\nDirVitral=/comune\r\nSoloSecondario=s\r\n[Altra]\r\nx=1\r\n");
        goMenuClient = &menu;
        RegistroDialoghi::istanza().attiva();
        RegistroDialoghi::istanza().azzera();
    }

    void leggiIni()
    {
        QString v;
        // A key present in both files returns code "7" and the main file's value; section and key
        // match regardless of letter case.
        QCOMPARE(LeggiIni(QStringLiteral("base"), QStringLiteral("dirvitral"), QStringLiteral("d"), v), QStringLiteral("7"));
        QCOMPARE(v, QStringLiteral("/locale"));
        // A key only in the second file returns "1" with that file's value.
        QCOMPARE(LeggiIni(QStringLiteral("Base"), QStringLiteral("SoloSecondario"), QStringLiteral("d"), v), QStringLiteral("1"));
        QCOMPARE(v, QStringLiteral("s"));
        // A key in neither file returns "0" and hands back the default.
        QCOMPARE(LeggiIni(QStringLiteral("Base"), QStringLiteral("Manca"), QStringLiteral("predef"), v), QStringLiteral("0"));
        QCOMPARE(v, QStringLiteral("predef"));
        // With no second file configured, a key that only it holds is not found, and the default
        // comes back.
        gsFileIni2.clear();
        QCOMPARE(LeggiIniValore(QStringLiteral("Base"), QStringLiteral("SoloSecondario"), QStringLiteral("d")), QStringLiteral("d"));
    }

    void iniMancante()
    {
        // A main file that does not exist gives the default without any failure.
        gsFileIni = dir.filePath(QStringLiteral("non-esiste.ini"));
        gsFileIni2.clear();
        QCOMPARE(LeggiIniValore(QStringLiteral("Base"), QStringLiteral("DirVitral"), QStringLiteral("/tmp")), QStringLiteral("/tmp"));
    }

    // Where ScriviIni puts a key, by where it already is and by the level.
    void scriviIniDestinazione_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<int>("livello");
        QTest::addColumn<QString>("nelPrincipale");
        QTest::addColumn<QString>("nelSecondario");
        // A key that already exists is written where it is, whatever the level, and the other file
        // keeps its copy; only new keys are placed by level (1 main, 2 second).
        QTest::newRow("in entrambi: il principale") << "DirVitral" << 2 << "X" << "/comune";
        QTest::newRow("solo secondario: li', qualunque livello") << "SoloSecondario" << 1 << "<manca>" << "X";
        QTest::newRow("nuova livello 1: principale") << "Nuova" << 1 << "X" << "<manca>";
        QTest::newRow("nuova livello 2: secondario") << "Nuova" << 2 << "<manca>" << "X";
    }
    void scriviIniDestinazione()
    {
        QFETCH(QString, chiave);
        QFETCH(int, livello);
        QFETCH(QString, nelPrincipale);
        QFETCH(QString, nelSecondario);
        // The fourth argument is the message flag and the fifth allows creating a key.
        QVERIFY(ScriviIni(QStringLiteral("Base"), chiave, QStringLiteral("X"), true, true, livello));
        QCOMPARE(valore(gsFileIni, QStringLiteral("Base"), chiave), nelPrincipale);
        QCOMPARE(valore(gsFileIni2, QStringLiteral("Base"), chiave), nelSecondario);
        // A successful write shows no dialog.
        QVERIFY(RegistroDialoghi::istanza().dialoghi().isEmpty());
    }

    void scriviIniNuovaChiaveSenzaSecondario()
    {
        // A new key at level 2 with no second file lands in the main file.
        gsFileIni2.clear();
        QVERIFY(ScriviIni(QStringLiteral("Base"), QStringLiteral("Nuova"), QStringLiteral("v"), false, true, 2));
        QCOMPARE(valore(gsFileIni, QStringLiteral("Base"), QStringLiteral("Nuova")), QStringLiteral("v"));
    }

    void scriviIniSenzaCreare()
    {
        // With creation disallowed, a missing key fails, a message ending "durante la ricerca" is
        // shown, and the file gains nothing.
        QVERIFY(!ScriviIni(QStringLiteral("Base"), QStringLiteral("Nuova"), QStringLiteral("v"), true, false));
        QCOMPARE(RegistroDialoghi::istanza().testi(),
                 QStringList{QStringLiteral("Aggiornamento del valore : v\r\nnella sezione : Base\r\nparametro : Nuova\r\n"
                                            "NON RIUSCITO.\r\ndurante la ricerca")});
        QVERIFY(!LeggiFile(gsFileIni).contains("Nuova"));
    }

    // A value the file would not give back is refused, with its reason,
    // and nothing is written.
    void scriviIniRifiutaIlValore()
    {
        const QByteArray prima = LeggiFile(gsFileIni);
        // The embedded newline would make the stored line read back as a different value plus an
        // extra key, so the write is refused and the reason is shown.
        QVERIFY(!ScriviIni(QStringLiteral("Base"), QStringLiteral("DirVitral"), QStringLiteral("a\nAltra=1"), true));
        QCOMPARE(RegistroDialoghi::istanza().testi(),
                 QStringList{QStringLiteral("Aggiornamento del valore : a\nAltra=1\r\nnella sezione : Base\r\n"
                                            "parametro : DirVitral\r\nNON RIUSCITO.\r\n"
                                            "Motivo: il valore contiene un ritorno a capo")});
        // Without the message flag, this refusal adds no second text; the count stays 1.
        QVERIFY(!ScriviIni(QStringLiteral("Base"), QStringLiteral("Nome"), QStringLiteral("€ Ελλάδα")));
        QCOMPARE(RegistroDialoghi::istanza().testi().size(), 1);
        // The main file is byte-for-byte unchanged, and the second file did not receive the key
        // either.
        QCOMPARE(LeggiFile(gsFileIni), prima);
        QVERIFY(!LeggiFile(gsFileIni2).contains("Nome"));
    }

    void cancellazioni()
    {
        // A section found nowhere, level 1: removed from the main INI.
        QVERIFY(ScriviIni(QStringLiteral("Base"), QStringLiteral("NessunaChiave"), QString(), false, true, 1, true));
        QVERIFY(!LeggiFile(gsFileIni).contains("[Base]"));
        QVERIFY(LeggiFile(gsFileIni2).contains("[Base]"));
        // The eighth argument removes just the key, from the second file where it lives, leaving
        // its neighbours.
        QVERIFY(ScriviIni(QStringLiteral("Base"), QStringLiteral("SoloSecondario"), QString(), false, true, 1, false, true));
        QCOMPARE(valore(gsFileIni2, QStringLiteral("Base"), QStringLiteral("SoloSecondario")), QStringLiteral("<manca>"));
        QCOMPARE(valore(gsFileIni2, QStringLiteral("Base"), QStringLiteral("DirVitral")), QStringLiteral("/comune"));
    }

    void iniSolaLetturaFallisceInVistaEResta()
    {
        const QByteArray prima = LeggiFile(gsFileIni);
        // Permissions are restored before any assertion, because a failing QVERIFY would return
        // early and leave the file unwritable for the next init.
        QFile::setPermissions(gsFileIni, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const bool esito = ScriviIni(QStringLiteral("Base"), QStringLiteral("DirVitral"), QStringLiteral("/x"), true);
        QFile::setPermissions(gsFileIni, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(!esito);
        QCOMPARE(LeggiFile(gsFileIni), prima);
        QCOMPARE(RegistroDialoghi::istanza().dialoghi().size(), 1);
        // The failure is reported as happening during the update, and the file is left as it was.
        QVERIFY(RegistroDialoghi::istanza().testi().first().endsWith(QStringLiteral("durante l' aggiornamento(1)")));
        // Without the message flag the failure is silent but still false.
        QFile::setPermissions(gsFileIni, QFile::ReadOwner);
        QVERIFY(!ScriviIni(QStringLiteral("Base"), QStringLiteral("DirVitral"), QStringLiteral("/x")));
        QFile::setPermissions(gsFileIni, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(RegistroDialoghi::istanza().dialoghi().size(), 1);
    }

    void fileEsplicito()
    {
        const QString altro = dir.filePath(QStringLiteral("altro.ini"));
        // The ninth argument names the target file explicitly, bypassing both configured INI
        // files.
        QVERIFY(ScriviIni(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), false, true, 1, false, false, altro));
        QCOMPARE(valore(altro, QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("v"));
        QVERIFY(!LeggiFile(gsFileIni).contains("[S]"));
    }

    void parametriPersonali()
    {
        // Parameters are stored on the fake menu by group and name.
        menu.impostaParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), QStringLiteral("S"));
        menu.impostaParPers(QStringLiteral("Tutti"), QStringLiteral("Generico"), QStringLiteral("dal gruppo Tutti"));
        QString grezza;
        QCOMPARE(LeggiParPers(QStringLiteral("Vitral"), QStringLiteral("EstrDaCoge"), QStringLiteral("N"), &grezza),
                 QStringLiteral("S"));
        // The optional pointer receives the raw value found.
        QCOMPARE(grezza, QStringLiteral("S"));
        QCOMPARE(LeggiParPers(QStringLiteral("Vitral"), QStringLiteral("Manca"), QStringLiteral("N"), &grezza),
                 QStringLiteral("N"));
        // When the parameter is missing, the result is the default, but the raw output holds the
        // missing-parameter marker.
        QCOMPARE(grezza, MarcatoreParPersMancante);
        // Without a default the marker itself comes back.
        QCOMPARE(LeggiParPers(QStringLiteral("Vitral"), QStringLiteral("Manca")), MarcatoreParPersMancante);
        // The alternative group and name are asked only when both are given.
        QCOMPARE(LeggiParPers(QStringLiteral("Vitral"), QStringLiteral("Generico"), QStringLiteral("d"), nullptr,
                              QStringLiteral("Tutti"), QStringLiteral("Generico")),
                 QStringLiteral("dal gruppo Tutti"));
        // The log is cleared so that only the lookups of the next read are compared.
        menu.registro.clear();
        QCOMPARE(LeggiParPers(QStringLiteral("Vitral"), QStringLiteral("Generico"), QStringLiteral("d"), nullptr,
                              QStringLiteral("Tutti")),
                 QStringLiteral("d"));
        // Given only the alternative group, exactly one lookup, of the primary group, is made and
        // the default is returned.
        QCOMPARE(menu.registro, QStringList{QStringLiteral("LeggiVar Personal.Vitral.§Generico")});
    }

    void variabiliMenu()
    {
        ScriviVarMenu(QStringLiteral("FatAnno"), QStringLiteral("2024"));
        // Menu variable names match regardless of letter case.
        QCOMPARE(LeggiVarMenu(QStringLiteral("fatanno")), QStringLiteral("2024"));
        // An unknown variable gives an empty string.
        QCOMPARE(LeggiVarMenu(QStringLiteral("Inesistente")), QString());
    }
};

// The .moc include is needed because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstConfigurazione)
#include "tst_configurazione.moc"
