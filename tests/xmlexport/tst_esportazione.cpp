// The export run on a firm database (an SQLite file, or as
// tst_esportazione_pg a PostgreSQL schema through ODBC): the cases of casi/
// (see casi/README.md), the encryption of every written code, the summary
// and the lists, an empty selection, and the interruption and failures that
// leave the earlier file untouched, another window's write refused while the
// run yields. Every XML file written is checked against the schema.
#include "Configurazione.h"
#include "ControlliExport.h"
#include "ContaRighe.h"
#include "EsportazioneTS.h"
#include "FileIni.h"
#include "GuastiDb.h"
#include "Globali.h"
#include "RegistroDialoghi.h"
#include "ScriptSql.h"
#include "SelezioneExport.h"
#include "SupportoExport.h"
#include "SupportoPg.h"
#include "Testo.h"
#include "UnitaDiLavoro.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <optional>
#include <thread>
#include <sys/stat.h>
#include <sys/resource.h>

using namespace SupportoExport;

namespace {

// Reads a key of the Esportazione section of an ini file. When FileIni::Leggi reports failure, the
// given default is returned instead of whatever v holds.
QString Parametro(const QString &ini, const char *chiave, const QString &predefinito = {})
{
    QString v;
    return FileIni::Leggi(ini, QStringLiteral("Esportazione"), QLatin1String(chiave), v) ? v : predefinito;
}

// A yes/no option. The default is turned into "S" or "N" so that a missing key answers as the
// default, and the text is then compared with "S" through UgualeTesto.
bool Si(const QString &ini, const char *chiave, bool predefinito)
{
    return UgualeTesto(Parametro(ini, chiave, predefinito ? QStringLiteral("S") : QStringLiteral("N")),
                       QStringLiteral("S"));
}

// The values of the elements of this name, in file order.
QStringList Elementi(const QByteArray &xml, const QString &nome)
{
    // readElementText reads each matching start element up to its end tag, so each value is taken
    // once and the reader moves past it.
    QStringList valori;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == nome)
            valori << r.readElementText();
    }
    return valori;
}

// Each byte becomes one character, so the code-page bytes of the files can be split and compared
// without any decoding step changing their count.
QString Testo(const QByteArray &b)
{
    return QString::fromLatin1(b);
}

// The field of each document's line of a semicolon file, in order.
QStringList CampiCsv(const QString &file, int campo)
{
    // The header line is dropped by mid(1). Each remaining line gives its field number campo,
    // counted from 0 with ';' as separator, so campo 3 is the fourth field.
    QStringList campi;
    for (const QString &riga : Testo(LeggiFile(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1))
        campi << riga.section(u';', campo, campo);
    return campi;
}


// One document as a file carries it: its columns and its expense lines
// ("type flag|amount|rate|nature", amounts and rates as numbers).
struct DocumentoLetto
{
    // The nine columns come in the order both DocumentiXml and DocumentiCsv build them, so the
    // results of the two readers compare directly with the defaulted ==.
    QStringList colonne;
    QStringList voci;
    bool operator==(const DocumentoLetto &) const = default;
};

// Amounts and rates are normalised to two decimals through Decimale, so "10" from one file and
// "10.00" from the other compare equal. An absent value stays empty.
QString Numero(const QString &t)
{
    return t.isEmpty() ? t : Decimale::daTesto(t).testo(2);
}

QString Voce(const QString &tipo, const QString &importo, const QString &aliquota, const QString &natura)
{
    return tipo + u'|' + Numero(importo) + u'|' + Numero(aliquota) + u'|' + natura;
}

// The documents of an XML file, in order.
QList<DocumentoLetto> DocumentiXml(const QByteArray &xml)
{
    // Walks the XML as a small state machine. A documentoSpesa start opens a new entry. Elements
    // inside voceSpesa fill voce, those inside idRimborso are stored with an "R" prefix, and all
    // others fill campi. End tags close a line or a document.
    QList<DocumentoLetto> documenti;
    QXmlStreamReader r(xml);
    QMap<QString, QString> campi;
    QMap<QString, QString> voce;
    QString dentro;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString nome = r.name().toString();
            if (nome == u"documentoSpesa") {
                documenti.append(DocumentoLetto{});
                campi.clear();
            } else if (nome == u"voceSpesa" || nome == u"idRimborso") {
                dentro = nome;
                voce.clear();
            } else if (!documenti.isEmpty() && nome != u"idSpesa" && nome != u"numDocumentoFiscale") {
                const QString valore = r.readElementText();
                (dentro == u"voceSpesa" ? voce : campi)[(dentro == u"idRimborso" ? QStringLiteral("R") : QString()) + nome] = valore;
            }
        } else if (r.isEndElement()) {
            const QString nome = r.name().toString();
            if (nome == u"voceSpesa") {
                // Type and flag are joined with a space and then trimmed, so a line without
                // flagTipoSpesa keeps just the type.
                documenti.last().voci << Voce((voce.value(QStringLiteral("tipoSpesa")) + u' '
                                               + voce.value(QStringLiteral("flagTipoSpesa"))).trimmed(),
                                              voce.value(QStringLiteral("importo")),
                                              voce.value(QStringLiteral("aliquotaIVA")),
                                              voce.value(QStringLiteral("naturaIVA")));
                // dentro is cleared at each end tag so that fields after a line go back to campi.
                dentro.clear();
            } else if (nome == u"idRimborso") {
                dentro.clear();
            } else if (nome == u"documentoSpesa") {
                const QString opp = campi.value(QStringLiteral("flagOpposizione"));
                // The refund's number and date go last, where the CSV reader also puts them.
                documenti.last().colonne = QStringList{
                    campi.value(QStringLiteral("cfCittadino")), campi.value(QStringLiteral("numDocumento")),
                    campi.value(QStringLiteral("dataEmissione")), campi.value(QStringLiteral("dataPagamento")),
                    campi.value(QStringLiteral("pagamentoTracciato")), campi.value(QStringLiteral("tipoDocumento")),
                    opp, campi.value(QStringLiteral("RnumDocumento")), campi.value(QStringLiteral("RdataEmissione"))};
            }
        }
    }
    return documenti;
}

// The documents of a semicolon file of `gruppi` groups a line, in order: the
// lines of one document (the same columns) joined.
QList<DocumentoLetto> DocumentiCsv(const QByteArray &csv, int gruppi)
{
    // A data line has 8 fixed fields and 4 per expense group, plus 2 refund fields at the end when
    // present. With 3 groups that is 20 fields, or 22 with a refund. Consecutive lines that share
    // their fixed and refund fields continue the same document.
    QList<DocumentoLetto> documenti;
    const QStringList righe = QString::fromLatin1(csv).split(QStringLiteral("\r\n"));
    QString chiave;
    for (const QString &riga : righe.mid(1)) {
        if (riga.isEmpty())
            continue;
        QStringList f = riga.split(u';');
        // Strips the ="..." wrapper some fields carry, so only the text inside is compared.
        const auto senzaFormula = [](QString t) {
            return t.startsWith(QStringLiteral("=\"")) && t.endsWith(u'"') ? t.mid(2).chopped(1) : t;
        };
        // A refund is recognised only by the field count: a line of exactly 8 + 4g + 2 fields is
        // read as carrying the refund number and date.
        const bool rimborso = f.size() == 8 + 4 * gruppi + 2;
        const QString numR = rimborso ? senzaFormula(f.at(f.size() - 2)) : QString();
        const QString dataR = rimborso ? f.last() : QString();
        // The CSV fields are put in the XML column order. Field 4 is not compared, and the code
        // and field 6 are upper-cased.
        QStringList colonne{f.at(0).toUpper(), senzaFormula(f.at(1)), f.at(2), f.at(3), f.at(5), f.at(6).toUpper(),
                            f.at(7), numR, dataR};
        // This is the continuation key. The first line always starts a document, and each later
        // line starts one only when its key differs from the previous line's.
        const QString nuovaChiave = f.mid(0, 8).join(u';') + u';' + numR + u';' + dataR;
        if (documenti.isEmpty() || nuovaChiave != chiave)
            documenti.append(DocumentoLetto{colonne, {}});
        chiave = nuovaChiave;
        // The loop stops before the refund fields and takes only whole groups. With 20 fields, i
        // runs 8, 12, 16, and 16 + 3 = 19 < 20.
        for (qsizetype i = 8; i + 3 < f.size() - (rimborso ? 2 : 0); i += 4)
            if (!f.at(i).isEmpty() || !f.at(i + 1).isEmpty())
                documenti.last().voci << Voce(f.at(i), f.at(i + 1), f.at(i + 2), f.at(i + 3));
    }
    return documenti;
}

// `n` documents of 2024 numbered from `primo`, each of three lines of
// amounts from `importo` on and its number `numDoc` + its key, in
// statements of many rows.
QString DocumentiDel2024(int primo, int n, int numDoc, int importo)
{
    // Rows are inserted 200 per statement. For primo 1 and n 999, the batches cover 1–200,
    // 201–400, 401–600, 601–800 and 801–999. Each batch is one INSERT for the headers and one for
    // their three lines apiece.
    QString sql;
    for (int da = primo; da < primo + n; da += 200) {
        QStringList testate;
        QStringList righe;
        for (int k = da; k < std::min(da + 200, primo + n); ++k) {
            // The document number is numDoc + k, so two calls with different numDoc give the same
            // keys different numbers.
            testate << QStringLiteral("(2024, %1, '1', '10', '1', '.', %2, '2024-03-01', 'I')").arg(k).arg(numDoc + k);
            righe << QStringLiteral("(2024, %1, 1, 'FC', %2, 10), (2024, %1, 2, 'SP', %3, 22), (2024, %1, 3, 'AD', %4, 10)")
                         .arg(k)
                         .arg(importo)
                         .arg(importo + 1)
                         .arg(importo + 2);
        }
        sql += QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc,"
                              " DataDoc, FlagOper) VALUES ")
               + testate.join(QStringLiteral(", ")) + QStringLiteral(";\n");
        sql += QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES ")
               + righe.join(QStringLiteral(", ")) + QStringLiteral(";\n");
    }
    return sql;
}

// Another workstation: commits a script as one unit, on a connection of its
// own in a thread of its own; `errore` says why it could not.
struct AltraPostazione
{
    // The thread writes errore, and the test reads it only after Attendi has joined the thread;
    // the join orders the two.
    std::thread thread;
    QString errore;
    void Avvia(const QString &nomeDb, const QString &sql)
    {
        thread = std::thread([this, nomeDb, sql] {
            try {
                // A GestoreDb of its own, so no connection is shared with the test's.
                GestoreDb altra;
                const QString c = altra.ApriConnessione(nomeDb);
                UnitaDiLavoro unita(altra, c);
                ScriptSql::Esegui(altra, c, sql);
                // Conferma runs only after the whole script has run. On an exception it is never
                // reached, and the message goes to errore.
                unita.Conferma();
            } catch (const std::exception &e) {
                errore = QString::fromLocal8Bit(e.what());
            }
        });
    }
    void Attendi()
    {
        if (thread.joinable())
            thread.join();
    }
    // Joining in the destructor keeps a running thread from outliving the object; destroying a
    // joinable std::thread would call std::terminate.
    ~AltraPostazione() { Attendi(); }
};

} // namespace

// One database, one connection and one certificate folder are set up in initTestCase and shared by
// every test. Each fixture empties the tables through Carica before loading its own rows.
class TstEsportazione : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString nomeDb;
    QString schema;
    GestoreDb db;
    // Reopened after the "server" failure row, which ends the server process behind it.
    QString conn;
    // Holds the certificate and the key chiave.pem that Decifra uses to read encrypted codes back.
    QString cartellaCert;
    // Collects the messages a run shows, and is emptied in init before each test function and row.
    MessaggiRegistrati msg;

    // Parameters for a run over the default year. The certificate is looked for in cartellaCert,
    // and openssl is looked for there too, as OpensslCheConta's log shows. The work folder is the
    // one made in initTestCase.
    ParametriExport Base(const QString &file)
    {
        ParametriExport p = Parametri2024(file);
        p.pathExe = cartellaCert;
        p.cartellaLavoro = dir.filePath(QStringLiteral("lavoro"));
        return p;
    }

    // The one message of an export to `file` that ends in error; otherwise
    // what went differently, which no expected message starts with.
    QString UnicoErrore(const QString &file, bool csv)
    {
        ParametriExport p = Base(file);
        p.csv = csv;
        EsportazioneTS run(msg);
        const EsportazioneTS::Esito::Stato stato = run.Esegui(db, conn, p).stato;
        if (stato != EsportazioneTS::Esito::Errore || msg.voci.size() != 1)
            return QStringLiteral("esito %1 con %2 messaggi").arg(int(stato)).arg(msg.voci.size());
        return msg.voci.first().testo;
    }

    // False, with the database's complaint, when the fixture does not load.
    bool Carica(const QString &sql, QString *errore = nullptr)
    {
        try {
            Svuota(db, conn);
            ScriptSql::Esegui(db, conn, sql);
            return true;
        } catch (const ErroreVb &e) {
            if (errore)
                *errore = QString::fromUtf8(e.what());
            return false;
        }
    }

    // Thirty documents of one customer for the faults of
    // guastiConservanoIlFile; false, with the database's complaint, when
    // they do not load.
    bool CaricaPerGuasto(const QString &guasto, QString *errore)
    {
        QString sql = QStringLiteral("INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione)"
                                     " VALUES ('1', '10', '1001', 'Rossi', 'RSSMRA80A01H501U', 'N');\n");
        for (int n = 1; n <= 30; ++n)
            sql += QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc,"
                                  " DataDoc, FlagOper) VALUES (2024, %1, '1', '10', '1001', '.', %1, '2024-03-01', 'I');\n"
                                  "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota)"
                                  " VALUES (2024, %1, 1, 'FC', 10, 10);\n")
                       .arg(n);
        if (!Carica(sql, errore))
            return false;
        // Beyond the rows the run reads ahead, so that the server is lost
        // while some are still to come.
        if (guasto == QLatin1String("server"))
            return Carica(sql + QStringLiteral(
                                      "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc,"
                                      " DataDoc, FlagOper) SELECT 2024, n, '1', '10', '1001', '.', n, '2024-03-01', 'I'"
                                      " FROM generate_series(31, 5000) AS n;\n"
                                      "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota)"
                                      " SELECT 2024, n, 1, 'FC', 10, 10 FROM generate_series(31, 5000) AS n;\n"),
                          errore);
        // More than the file hands the system at once, so that the system
        // refuses it in the middle of a document.
        if (guasto == QLatin1String("limite"))
            return Carica(sql + QStringLiteral(
                                      "WITH RECURSIVE n(x) AS (SELECT 31 UNION ALL SELECT x + 1 FROM n WHERE x < 1000)"
                                      " INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc,"
                                      " NumDoc, DataDoc, FlagOper) SELECT 2024, x, '1', '10', '1001', '.', x,"
                                      " '2024-03-01', 'I' FROM n;\n"
                                      "WITH RECURSIVE n(x) AS (SELECT 31 UNION ALL SELECT x + 1 FROM n WHERE x < 1000)"
                                      " INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota)"
                                      " SELECT 2024, x, 1, 'FC', 10, 10 FROM n;\n"),
                          errore);
        return true;
    }

    // Sets the fault `guasto` up on the run and its options: a stand-in
    // certificate or program goes in `altra`, a PATH changed is the caller's
    // to restore. False when it could not be set up.
    bool PreparaGuasto(const QString &guasto, EsportazioneTS &run, ParametriExport &p, const QTemporaryDir &altra,
                       const QString &uscita)
    {
        if (guasto == QLatin1String("interruzione")) {
            // The progress callback stops the run at its third row, from inside the run.
            run.mostraRiga = [r = &run](long riga) {
                if (riga == 3)
                    r->Interrompi();
            };
        } else if (guasto == QLatin1String("server")) {
            // Every server process of the run goes: its connection and the
            // one that reads its rows.
            run.mostraRiga = [this](long riga) {
                if (riga == 3)
                    QVERIFY(GuastiDb::TerminaProcessiDelloSchema(db, conn));
            };
        } else if (guasto == QLatin1String("certificato")) {
            // A text file under the certificate's name, in the folder the run searches for it.
            p.criptato = true;
            ScriviFile(altra.filePath(QStringLiteral("SanitelCF.cer")), "non un certificato\n");
            p.pathExe = altra.path();
        } else if (guasto == QLatin1String("chiave EC")) {
            p.criptato = true;
            QProcess req;
            req.setWorkingDirectory(altra.path());
            req.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-keyout"),
                       QStringLiteral("chiave.pem"), QStringLiteral("-out"), QStringLiteral("SanitelCF.cer"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=Prova")});
            // There is no timeout. A failed generation makes PreparaGuasto return false, and the
            // row fails at its QVERIFY.
            if (!req.waitForFinished(-1) || req.exitCode() != 0)
                return false;
            p.pathExe = altra.path();
        } else if (guasto == QLatin1String("openssl")) {
            p.criptato = true;
            QFile::copy(QDir(cartellaCert).filePath(QStringLiteral("SanitelCF.cer")),
                        altra.filePath(QStringLiteral("SanitelCF.cer")));
            p.pathExe = altra.path();
            // PATH now names only this folder, which holds the certificate but no openssl. The
            // caller restores PATH after the run.
            qputenv("PATH", altra.path().toLocal8Bit());
        } else if (guasto == QLatin1String("openssl ucciso")) {
            p.criptato = true;
            QFile::copy(QDir(cartellaCert).filePath(QStringLiteral("SanitelCF.cer")),
                        altra.filePath(QStringLiteral("SanitelCF.cer")));
            // This script named openssl sends itself SIGKILL, so the run sees a process ended by a
            // signal rather than by an exit code.
            ScriviFile(altra.filePath(QStringLiteral("openssl")), "#!/bin/sh\nkill -9 $$\n");
            QFile::setPermissions(altra.filePath(QStringLiteral("openssl")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            p.pathExe = altra.path();
        } else if (guasto == QLatin1String("base64")) {
            p.criptato = true;
            QFile::copy(QDir(cartellaCert).filePath(QStringLiteral("SanitelCF.cer")),
                        altra.filePath(QStringLiteral("SanitelCF.cer")));
            // The script fails only when its first argument is base64, and then writes its text to
            // stderr. Every other call goes on to the real openssl, so the first step succeeds and
            // the second fails. The expected message carries stderr's text.
            ScriviFile(altra.filePath(QStringLiteral("openssl")),
                       "#!/bin/sh\nif [ \"$1\" = base64 ]; then echo disco pieno >&2; exit 1; fi\nexec "
                           + QStandardPaths::findExecutable(QStringLiteral("openssl")).toUtf8() + " \"$@\"\n");
            QFile::setPermissions(altra.filePath(QStringLiteral("openssl")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            p.pathExe = altra.path();
        } else if (guasto == QLatin1String("lavoro")) {
            p.criptato = true;
            // The work folder does not exist, and the expected Errore(76) is raised while the
            // first code is encrypted.
            p.cartellaLavoro = altra.filePath(QStringLiteral("non esiste"));
        } else if (guasto == QLatin1String("sola lettura")) {
            // Last year's file, protected by whoever sent it.
            QFile::setPermissions(uscita, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        return true;
    }

    // Three documents of 2024: two customers and one refund.
    void CaricaTre()
    {
        QString errore;
        QVERIFY2(Carica(QStringLiteral(
            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES"
            " ('1', '10', '1001', 'Rossi', 'RSSMRA80A01H501U', 'N');\n"
            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES"
            " ('1', '10', '1002', 'Verdi', 'vrdlgu70b02f205x', 'n');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper)"
            " VALUES (2024, 1, '1', '10', '1001', '.', 11, '2024-02-01', 'I');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper)"
            " VALUES (2024, 2, '1', '10', '1002', '.', 12, '2024-02-02', 'I');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper,"
            " PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 3, '1', '10', '1001', '.', 13, '2024-02-03', 'R', '.', 11,"
            " '2024-02-01');\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 1, 'FC', 10, 10);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 2, 'SP', 5, 22);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 2, 1, 'FC', 7, 10);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 3, 1, 'FC', 3, 10);\n"),
                        &errore),
                 qPrintable(errore));
    }

    // An openssl of the folder that logs each run and calls the real one.
    QString OpensslCheConta()
    {
        // The folder is its own, so the log, the script and the certificate copy are the only
        // files in it. The log is removed first so that its counts cover one run only.
        const QString cartella = dir.filePath(QStringLiteral("openssl che conta"));
        QDir().mkpath(cartella);
        const QString log = QDir(cartella).filePath(QStringLiteral("log.txt"));
        QFile::remove(log);
        const QString p = QDir(cartella).filePath(QStringLiteral("openssl"));
        // The script appends its first argument, the openssl subcommand, to the log. It then execs
        // the real openssl found on PATH with all the arguments.
        ScriviFile(p, ("#!/bin/sh\necho \"$1\" >> \"" + log + "\"\nexec "
                       + QStandardPaths::findExecutable(QStringLiteral("openssl")) + " \"$@\"\n")
                          .toUtf8());
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(QDir(cartella).filePath(QStringLiteral("SanitelCF.cer")));
        QFile::copy(QDir(cartellaCert).filePath(QStringLiteral("SanitelCF.cer")),
                    QDir(cartella).filePath(QStringLiteral("SanitelCF.cer")));
        return cartella;
    }

    void VerificaXml(const QString &file)
    {
        QString errori;
        // ValidaXml checks the file against the schema and prints its error text on failure.
        QVERIFY2(ValidaXml(file, &errori), qPrintable(errori));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // VITRAL_DB_PROVA fills nomeDb and schema for the chosen database: the SQLite file in dir,
        // or a PostgreSQL schema.
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("ditta.db")));
        conn = db.ApriConnessione(nomeDb);
        CreaTabelle(db, conn);
        QDir().mkpath(dir.filePath(QStringLiteral("lavoro")));
        // The global ini path points into the work folder and the second ini is cleared, so runs
        // write their settings only there.
        gsFileIni = dir.filePath(QStringLiteral("lavoro/nordawin.ini"));
        gsFileIni2.clear();
        cartellaCert = dir.filePath(QStringLiteral("cert"));
        QDir().mkpath(cartellaCert);
        QString errore;
        // Certificate and key for every test that encrypts.
        QVERIFY2(CreaCertificato(cartellaCert, &errore), qPrintable(errore));
        RegistroDialoghi::istanza().attiva();
    }

    void cleanupTestCase()
    {
        db.ChiudiConnessione(conn);
        SupportoPg::eliminaSchema(schema);
    }

    void init()
    {
        msg.azzera();
        // allaVoce is set to nullptr so that no callback left by an earlier test runs on new
        // messages.
        msg.allaVoce = nullptr;
        // Removed before every test so that the checks of saved settings in nessunDato,
        // controlloFallito and erroreConservaIlFile see only that test's writes.
        QFile::remove(gsFileIni);
    }

    void casi_data()
    {
        QTest::addColumn<QString>("cartella");
        // One row per subfolder of the cases folder, sorted by name. Each subfolder holds
        // dati.sql, parametri.ini and the expected files.
        const QDir casi(QStringLiteral(VITRAL_CASI_EXPORT));
        const QStringList nomi = casi.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // An empty cases folder fails here instead of passing with no rows.
        QVERIFY(!nomi.isEmpty());
        for (const QString &n : nomi)
            QTest::newRow(qPrintable(n)) << casi.filePath(n);
    }
    void casi()
    {
        QFETCH(QString, cartella);
        const QDir caso(cartella);
        const QString ini = caso.filePath(QStringLiteral("parametri.ini"));
        QString errore;
        QVERIFY2(Carica(Testo(LeggiFile(caso.filePath(QStringLiteral("dati.sql")))), &errore), qPrintable(errore));

        const bool csv = Si(ini, "Csv", false);
        const QString uscita = dir.filePath(csv ? QStringLiteral("caso.csv") : QStringLiteral("caso.xml"));
        QFile::remove(uscita);
        ParametriExport p = Base(uscita);
        p.anno = Parametro(ini, "Anno", p.anno);
        p.dataDa = Parametro(ini, "DataDa", p.dataDa);
        p.dataA = Parametro(ini, "DataA", p.dataA);
        p.csv = csv;
        p.raggruppa = Si(ini, "Raggruppa", false);
        p.righeA0 = Si(ini, "RigheA0", false);
        const QString operazioni = Parametro(ini, "Operazioni", QStringLiteral("IR"));
        // Each operation code is enabled when its letter appears in Operazioni, in either case.
        // The default "IR" enables two codes.
        for (std::size_t i = 0; i < p.tipiOperazione.size(); ++i)
            p.tipiOperazione[i] = operazioni.contains(QChar(CodiciOperazione[i]), Qt::CaseInsensitive);
        p.cfProprietario = Parametro(ini, "CfProprietario", p.cfProprietario);
        p.partitaIva = Parametro(ini, "PartitaIva", p.partitaIva);
        p.codRegione = Parametro(ini, "CodRegione");
        p.codAsl = Parametro(ini, "CodAsl");
        p.codSSA = Parametro(ini, "CodSSA");
        p.speseRiga = Parametro(ini, "SpeseRiga", p.speseRiga);
        p.staAnnoDoc = Parametro(ini, "StaAnnoDoc");

        EsportazioneTS run(msg);
        long totale = -1;
        run.mostraTotale = [&](long n) { totale = n; };
        const auto esito = run.Esegui(db, conn, p);
        QCOMPARE(int(esito.stato), int(EsportazioneTS::Esito::Scritto));
        QVERIFY(esito.chiudiFinestra);
        // The progress total, counted apart, is the rows the walk read.
        QCOMPARE(totale, esito.righe);

        const QByteArray scritto = LeggiFile(uscita);
        QByteArray lf = scritto;
        // CR LF is turned into LF. No CR may remain and the LF count must not change, so every
        // line of the file ended in CR LF. The expected files are kept with LF endings.
        lf.replace("\r\n", "\n");
        QVERIFY2(!lf.contains('\r') && lf.count('\n') == scritto.count('\n'), "ogni riga finisce con CR LF");
        const QString nomeAtteso = csv ? QStringLiteral("atteso.csv") : QStringLiteral("atteso.xml");
        const QByteArray atteso = LeggiFile(caso.filePath(nomeAtteso));
        if (lf != atteso) {
            // Left for a diff against the expected file.
            const QString attuale = QDir::current().filePath(QStringLiteral("attuale-") + caso.dirName() + u'-'
                                                             + nomeAtteso);
            ScriviFile(attuale, lf);
            QFAIL(qPrintable(QStringLiteral("file diverso da %1: scritto in %2").arg(caso.filePath(nomeAtteso), attuale)));
        }
        const auto righe = [&](const char *nome) {
            // Empty lines of the expected lists are skipped, and the lists are compared joined
            // with LF.
            return Testo(LeggiFile(caso.filePath(QLatin1String(nome)))).split(u'\n', Qt::SkipEmptyParts);
        };
        QCOMPARE(Voci(run.Elenchi().msMancanti).join(u'\n'), righe("mancanti.txt").join(u'\n'));
        QCOMPARE(Voci(run.Elenchi().msSegnalazioni).join(u'\n'), righe("segnalazioni.txt").join(u'\n'));
        if (QFile::exists(caso.filePath(QStringLiteral("riepilogo.txt"))))
            QVERIFY(msg.testi().contains(righe("riepilogo.txt").join(QStringLiteral("\r\n"))));
        if (!csv) {
            QString errori;
            // Valido, which defaults to S, lets a case expect a file the schema refuses.
            QCOMPARE(ValidaXml(uscita, &errori), Si(ini, "Valido", true));
        }
    }

    // Every written code is the encryption of the plain code, each distinct
    // code encrypted once; the owner's too.
    void criptatoXml()
    {
        CaricaTre();
        const QString uscita = dir.filePath(QStringLiteral("criptato.xml"));
        ParametriExport p = Base(uscita);
        p.criptato = true;
        // The counting folder also holds a copy of the certificate, so pathExe can point there.
        p.pathExe = OpensslCheConta();
        EsportazioneTS run(msg);
        QCOMPARE(int(run.Esegui(db, conn, p).stato), int(EsportazioneTS::Esito::Scritto));
        VerificaXml(uscita);
        const QByteArray xml = LeggiFile(uscita);
        const QString chiave = QDir(cartellaCert).filePath(QStringLiteral("chiave.pem"));
        const QStringList proprietario = Elementi(xml, QStringLiteral("cfProprietario"));
        QCOMPARE(proprietario.size(), 1);
        // The owner's code is encrypted too, and it decrypts to the expected owner code.
        QCOMPARE(Decifra(proprietario.first(), chiave), QStringLiteral("01234567890"));
        QStringList cittadini;
        for (const QString &c : Elementi(xml, QStringLiteral("cfCittadino"))) {
            // Each encrypted code fits in 256 characters.
            QVERIFY(c.size() <= 256);
            cittadini << Decifra(c, chiave);
        }
        // The code of the second customer is sent upper-cased, as the plain file has it.
        QCOMPARE(cittadini, (QStringList{QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("VRDLGU70B02F205X"),
                                         QStringLiteral("RSSMRA80A01H501U")}));
        // Owner and two customers: three codes, two runs each.
        const QStringList log = Testo(LeggiFile(QDir(p.pathExe).filePath(QStringLiteral("log.txt"))))
                                    .split(u'\n', Qt::SkipEmptyParts);
        // The first customer's code is written twice but encrypted once. That makes three codes,
        // so each subcommand runs three times.
        QCOMPARE(log.count(QStringLiteral("pkeyutl")), 3);
        QCOMPARE(log.count(QStringLiteral("base64")), 3);
        QVERIFY(run.Elenchi().msMancanti.isEmpty());
        // A run without lists shows only "Elaborazione terminata".
        QCOMPARE(msg.testi(), QStringList{QStringLiteral("Elaborazione terminata")});
    }

    // A certificate past its end: the receiver could not read the codes, so
    // nothing is encrypted or written and the operator is told which file.
    void certificatoScaduto()
    {
        CaricaTre();
        const QString uscita = dir.filePath(QStringLiteral("scaduto.xml"));
        const QByteArray annoScorso("il file di prima\r\n");
        ScriviFile(uscita, annoScorso);
        QTemporaryDir cartellaOpenssl;
        // Valid from 1 January 2020 to 1 January 2021.
        const QString cert = cartellaOpenssl.filePath(QStringLiteral("sanitelcf.CER"));
        // The file name differs in case from the one the other tests use. The run still finds it,
        // as the message naming this path shows.
        ScriviFile(cert,
            "-----BEGIN CERTIFICATE-----\n"
            "MIIBkjCB/AIBATANBgkqhkiG9w0BAQsFADASMRAwDgYDVQQDDAdTY2FkdXRvMB4X\n"
            "DTIwMDEwMTAwMDAwMFoXDTIxMDEwMTAwMDAwMFowEjEQMA4GA1UEAwwHU2NhZHV0\n"
            "bzCBnzANBgkqhkiG9w0BAQEFAAOBjQAwgYkCgYEAtTUt0zNkYeJSrNq2dFwfbABj\n"
            "To7IJA0Xvc97ibK7gLeRxmbnMVnxbrtTmA78vh+RsNtw1MGWdR1qMqU9JTuAVuuR\n"
            "mtxKoNgOPRlGIm/H6LL4KGiWOBm0iRHcJpgkmE/vB5wc+wv0i5E3clD9j/z4FBw7\n"
            "vC9wZLQJrTd6WClKo78CAwEAATANBgkqhkiG9w0BAQsFAAOBgQBMdVqr58znAe3q\n"
            "9FifhEz7cmcOUIqfksFhsG6vxANJELLw4etRhpTWbA77H8GtHoCrwYAutDVJiyyU\n"
            "IcilC/rm53cfQYDISat90sNVOLhi0MC+ylzNgrdpPuYKm55gQ9zDgDPd2s3BvDS4\n"
            "gWYJEVNg69o+zd4Rh798MSsQhfMPkw==\n"
            "-----END CERTIFICATE-----\n");
        ParametriExport p = Base(uscita);
        p.criptato = true;
        p.pathExe = cartellaOpenssl.path();
        // The work folder is the same folder, so any temporary file would show in the listing
        // below.
        p.cartellaLavoro = cartellaOpenssl.path();
        EsportazioneTS run(msg);
        // The expiry is checked before anything is encrypted or the target is opened, so the
        // outcome is ControlloFallito, not Errore.
        QCOMPARE(int(run.Esegui(db, conn, p).stato), int(EsportazioneTS::Esito::ControlloFallito));
        QCOMPARE(msg.testi(), QStringList{QStringLiteral("Il certificato per criptazione codici fiscali è scaduto: ")
                                          + cert});
        QCOMPARE(LeggiFile(uscita), annoScorso);
        // Only the certificate remains, so no encrypted or temporary file was left.
        QCOMPARE(QDir(cartellaOpenssl.path()).entryList(QDir::Files), QStringList{QFileInfo(cert).fileName()});
        // InElab is false once Esegui has returned.
        QVERIFY(!run.InElab());
    }

    // In the semicolon file the encrypted code stays on its line.
    void criptatoCsv()
    {
        CaricaTre();
        const QString uscita = dir.filePath(QStringLiteral("criptato.csv"));
        ParametriExport p = Base(uscita);
        p.criptato = true;
        p.csv = true;
        EsportazioneTS run(msg);
        QCOMPARE(int(run.Esegui(db, conn, p).stato), int(EsportazioneTS::Esito::Scritto));
        const QStringList righe = Testo(LeggiFile(uscita)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The header plus three documents, one line each.
        QCOMPARE(righe.size(), 4);
        const QString chiave = QDir(cartellaCert).filePath(QStringLiteral("chiave.pem"));
        // Field 0 of each data line is the encrypted code, and it decrypts to upper case.
        QCOMPARE(Decifra(righe[1].section(u';', 0, 0), chiave), QStringLiteral("RSSMRA80A01H501U"));
        QCOMPARE(Decifra(righe[2].section(u';', 0, 0), chiave), QStringLiteral("VRDLGU70B02F205X"));
        // openssl base64 breaks its output into lines. The code must still sit in one field of one
        // line, which this check and the count of 4 lines confirm.
        QVERIFY(!righe[1].contains(u'\n'));
    }

    // Whatever stops a run (the operator, the first code that cannot be
    // encrypted, a file the system will not take), last year's file stays
    // byte for byte, no temporary file is left and one message says why.
    void guastiConservanoIlFile_data()
    {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("messaggio");
        const int interrotto = int(EsportazioneTS::Esito::Interrotto);
        const int errore = int(EsportazioneTS::Esito::Errore);
        // Each failure runs once for the XML file and once for the CSV file, and the CSV row names
        // end in ", csv".
        for (const bool csv : {false, true}) {
            // The semicolon file has no owner's block: the first code is the first document's.
            const QString cripta = QStringLiteral("Impossibile criptare il codice fiscale ")
                                   + (csv ? QStringLiteral("in scheda 1") : QStringLiteral("del proprietario"))
                                   + QStringLiteral(":\r\n");
            // Returns QTestData& so that the columns can be chained after the row name.
            const auto riga = [csv](const char *nome) -> QTestData & {
                return QTest::newRow(qPrintable(QLatin1String(nome) + (csv ? QStringLiteral(", csv") : QString())));
            };
            riga("interruzione") << "interruzione" << csv << interrotto << "Elaborazione interrotta";
            riga("certificato che non lo è") << "certificato" << csv << errore
                                            << cripta
                                                   + QStringLiteral("File criptato non creato: il file del certificato ");
            riga("certificato con chiave che non cripta")
                << "chiave EC" << csv << errore << cripta + QStringLiteral("File criptato non creato: la chiave del certificato ");
            riga("openssl mancante") << "openssl" << csv << errore << cripta + QStringLiteral("Eseguibile ");
            riga("openssl chiuso da un segnale")
                << "openssl ucciso" << csv << errore
                << cripta + QStringLiteral("File criptato non creato: il programma openssl si è chiuso in modo anomalo");
            riga("seconda esecuzione di openssl fallita")
                << "base64" << csv << errore << cripta + QStringLiteral("File Base64 non creato: disco pieno");
            riga("cartella di lavoro mancante") << "lavoro" << csv << errore
                                               << cripta + QStringLiteral("Errore(76): Impossibile trovare il percorso");
            // The size limit is hit while writing, so the message is the access error 75.
            riga("file troppo grande per il sistema")
                << "limite" << csv << errore << QStringLiteral("Errore(75): Errore di accesso al percorso/file: ");
            riga("file di sola lettura") << "sola lettura" << csv << errore
                                         << QStringLiteral("Errore(75): Errore di accesso al percorso/file: ");
            // The server-loss row exists only on PostgreSQL, where GuastiDb ends the schema's
            // server processes.
            if (VITRAL_PG)
                riga("server perso a metà") << "server" << csv << errore
                                            << QStringLiteral("Errore(3146): Connessione al server del database "
                                                              "interrotta");
        }
    }
    void guastiConservanoIlFile()
    {
        QFETCH(QString, guasto);
        QFETCH(bool, csv);
        QFETCH(int, stato);
        QFETCH(QString, messaggio);
        QString errore;
        QVERIFY2(CaricaPerGuasto(guasto, &errore), qPrintable(errore));
        QTemporaryDir cartella;
        const QString uscita = cartella.filePath(csv ? QStringLiteral("Vitral2024.csv") : QStringLiteral("Vitral2024.xml"));
        const QByteArray annoScorso("il file di prima\r\n");
        // The earlier file, whose bytes every row must leave unchanged.
        ScriviFile(uscita, annoScorso);
        ParametriExport p = Base(uscita);
        p.csv = csv;
        EsportazioneTS run(msg);
        QTemporaryDir altra;
        // Saved before PreparaGuasto, which may change PATH, and restored after the run for every
        // row.
        const QByteArray path = qgetenv("PATH");
        QVERIFY(PreparaGuasto(guasto, run, p, altra, uscita));
        // The system takes no file larger than a few lines.
        const bool limite = guasto == QLatin1String("limite");
        rlimit prima{};
        getrlimit(RLIMIT_FSIZE, &prima);
        if (limite) {
            // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of the
            // signal ending the test process.
            signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit drops to 1024 bytes. The hard limit stays, so the old soft limit
            // can be set back right after the run.
            const rlimit piccolo{1024, prima.rlim_max};
            setrlimit(RLIMIT_FSIZE, &piccolo);
        }
        const auto esito = run.Esegui(db, conn, p);
        if (limite)
            setrlimit(RLIMIT_FSIZE, &prima);
        // A connection whose server process was ended is of no more use.
        if (guasto == QLatin1String("server")) {
            // The old connection's server process was ended, so a new connection is opened for the
            // following tests.
            db.ChiudiConnessione(conn);
            conn = db.ApriConnessione(nomeDb);
        }
        qputenv("PATH", path);

        QCOMPARE(int(esito.stato), stato);
        QCOMPARE(LeggiFile(uscita), annoScorso);
        // Hidden is listed too, so a dot-named temporary file beside the target would be seen.
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(uscita).fileName()});
        QCOMPARE(msg.voci.size(), 1);
        const QString testo = msg.voci.first().testo;
        // Every failure message starts with its cause and ends with the same closing sentence.
        QVERIFY2(testo.startsWith(messaggio)
                     && testo.endsWith(QStringLiteral("Il file non è stato scritto: un file precedente con lo stesso "
                                                      "nome resta com'era.")),
                 qPrintable(testo));
        // A file the system refuses is no document's fault.
        if (limite)
            QVERIFY2(testo.contains(QStringLiteral("(file troppo grande)")) && !testo.contains(QStringLiteral("scheda")),
                     qPrintable(testo));
        // The message names the target's full path and the refusal.
        if (guasto == QLatin1String("sola lettura"))
            QVERIFY2(testo.contains(uscita + QStringLiteral(" (permesso negato)")), qPrintable(testo));
        QVERIFY(!run.InElab());
    }

    // A target that is a link (to a shared folder's file, say), or a link
    // to such a link: that file takes the year's content and the links
    // stay, also when it leads to a file not yet there.
    void collegamentoSimbolico_data()
    {
        QTest::addColumn<bool>("esiste");
        QTest::addColumn<bool>("ponte");
        QTest::newRow("file esistente") << true << false;
        QTest::newRow("file ancora da creare") << false << false;
        QTest::newRow("due collegamenti, file esistente") << true << true;
        QTest::newRow("due collegamenti, file ancora da creare") << false << true;
    }
    void collegamentoSimbolico()
    {
        // With ponte, uscita links to ponte.xml, which links to the real file; otherwise uscita
        // links straight to the real file. When esiste is false, the link points at nothing yet.
        QFETCH(bool, esiste);
        QFETCH(bool, ponte);
        CaricaTre();
        QTemporaryDir condivisa, locale;
        const QString vero = condivisa.filePath(QStringLiteral("Vitral2024.xml"));
        if (esiste)
            ScriviFile(vero, "il file di prima\r\n");
        const QString uscita = locale.filePath(QStringLiteral("Vitral2024.xml"));
        const QString tramite = locale.filePath(QStringLiteral("ponte.xml"));
        QStringList voci{QStringLiteral("Vitral2024.xml")};
        if (ponte) {
            QVERIFY(QFile::link(vero, tramite));
            QVERIFY(QFile::link(tramite, uscita));
            voci.append(QStringLiteral("ponte.xml"));
        } else {
            QVERIFY(QFile::link(vero, uscita));
        }
        EsportazioneTS run(msg);
        QCOMPARE(int(run.Esegui(db, conn, Base(uscita)).stato), int(EsportazioneTS::Esito::Scritto));
        // The run wrote through the links without replacing them with a regular file.
        QVERIFY(QFileInfo(uscita).isSymLink());
        QCOMPARE(QFileInfo(tramite).isSymLink(), ponte);
        QVERIFY(LeggiFile(vero).startsWith("<?xml"));
        VerificaXml(vero);
        // The shared folder holds only the real file, so no temporary file was left beside it.
        QCOMPARE(QDir(condivisa.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Vitral2024.xml")});
        // System also lists broken links, so a link left dangling would still be counted.
        QStringList trovate = QDir(locale.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        trovate.sort();
        voci.sort();
        QCOMPARE(trovate, voci);
    }

    // A target that is a pipe, or a link to one, stays the pipe: the file
    // written beside it would have taken its place.
    void fileSpeciale_data()
    {
        QTest::addColumn<bool>("collegamento");
        QTest::addColumn<bool>("csv");
        for (const bool csv : {false, true}) {
            const QString forma = csv ? QStringLiteral(", csv") : QString();
            QTest::newRow(qPrintable(QStringLiteral("pipe") + forma)) << false << csv;
            QTest::newRow(qPrintable(QStringLiteral("collegamento a una pipe") + forma)) << true << csv;
        }
    }
    void fileSpeciale()
    {
        QFETCH(bool, collegamento);
        QFETCH(bool, csv);
        CaricaTre();
        QTemporaryDir cartella;
        const QString pipe = cartella.filePath(QStringLiteral("Vitral2024.pipe"));
        // mkfifo creates the pipe with owner read and write permission, and the test fails at once
        // if it cannot.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QString uscita = pipe;
        if (collegamento) {
            uscita = cartella.filePath(QStringLiteral("Vitral2024.xml"));
            QVERIFY(QFile::link(pipe, uscita));
        }
        // The run refuses the pipe before writing. The expected prefix is error 75 with "non è un
        // file ordinario".
        const QString testo = UnicoErrore(uscita, csv);
        QVERIFY2(testo.startsWith(QStringLiteral("Errore(75): Errore di accesso al percorso/file: ") + uscita
                                  + QStringLiteral(" (non è un file ordinario")),
                 qPrintable(testo));
        struct stat s;
        // stat follows links, so this confirms that the pipe itself is still a FIFO.
        QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &s), 0);
        QVERIFY(S_ISFIFO(s.st_mode));
        // One entry for the pipe, or two with the link, so nothing was created beside them.
        QCOMPARE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
                 collegamento ? 2 : 1);
    }

    // The firm's own database typed as the file, by its name, a link to it or
    // another name of it, is refused before anything is written: the run
    // wrote the year's file over it and ended as written.
    void databaseDellaDitta_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("csv");
        for (const bool csv : {false, true}) {
            const QString forma = csv ? QStringLiteral(", csv") : QString();
            QTest::newRow(qPrintable(QStringLiteral("stesso nome") + forma)) << QStringLiteral("stesso") << csv;
            QTest::newRow(qPrintable(QStringLiteral("collegamento") + forma)) << QStringLiteral("collegamento") << csv;
            QTest::newRow(qPrintable(QStringLiteral("altro nome dello stesso file") + forma))
                << QStringLiteral("altro") << csv;
        }
    }
    void databaseDellaDitta()
    {
        // Only an SQLite database is a file the target can point at.
        if (VITRAL_PG)
            QSKIP("riguarda il file SQLite della ditta");
        QFETCH(QString, nome);
        QFETCH(bool, csv);
        CaricaTre();
        QTemporaryDir cartella;
        QString uscita = nomeDb;
        if (nome == QLatin1String("collegamento")) {
            uscita = cartella.filePath(QStringLiteral("Vitral2024.xml"));
            QVERIFY(QFile::link(nomeDb, uscita));
        } else if (nome == QLatin1String("altro")) {
            uscita = cartella.filePath(QStringLiteral("Vitral2024.xml"));
            // ::link makes a hard link, a second name for the same file, which comparing paths
            // alone would not catch.
            QCOMPARE(::link(QFile::encodeName(nomeDb).constData(), QFile::encodeName(uscita).constData()), 0);
        }
        // The database bytes before the run, to compare with the bytes after it.
        const QByteArray prima = LeggiFile(nomeDb);
        const QString testo = UnicoErrore(uscita, csv);
        // The link or the second name is removed after the run, so the folder must then be empty.
        // With "stesso" the target is the database itself, and it stays.
        if (nome != QLatin1String("stesso"))
            QFile::remove(uscita);
        QVERIFY2(testo.startsWith(QStringLiteral("Errore(75): Errore di accesso al percorso/file: ") + uscita
                                  + QStringLiteral(" (è un database che il programma ha aperto")),
                 qPrintable(testo));
        // The database is unchanged, both byte for byte and in its three documents.
        QCOMPARE(LeggiFile(nomeDb), prima);
        QCOMPARE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(ContaRighe(db, conn, QStringLiteral("SELECT COUNT(*) AS n FROM VitralTest")), 3L);
    }

    // A target the system refuses tells why in Italian: a folder of that
    // name, a name longer than the system takes.
    void destinazioneRifiutata_data()
    {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("causa");
        for (const bool csv : {false, true}) {
            const QString forma = csv ? QStringLiteral(", csv") : QString();
            QTest::newRow(qPrintable(QStringLiteral("cartella") + forma))
                << QStringLiteral("cartella") << csv << QStringLiteral("è una cartella, non un file");
            QTest::newRow(qPrintable(QStringLiteral("nome troppo lungo") + forma))
                << QStringLiteral("nome") << csv << QStringLiteral("nome del file troppo lungo");
        }
    }
    void destinazioneRifiutata()
    {
        QFETCH(QString, guasto);
        QFETCH(bool, csv);
        QFETCH(QString, causa);
        CaricaTre();
        QTemporaryDir cartella;
        QString uscita = cartella.filePath(QStringLiteral("Vitral2024.xml"));
        if (guasto == QLatin1String("cartella"))
            QVERIFY(QDir().mkdir(uscita));
        else
            uscita = cartella.filePath(QStringLiteral("V").repeated(300) + QStringLiteral(".xml"));
        const QString testo = UnicoErrore(uscita, csv);
        QVERIFY2(testo.startsWith(QStringLiteral("Errore(75): Errore di accesso al percorso/file: ") + uscita
                                  + QStringLiteral(" (") + causa + u')'),
                 qPrintable(testo));
        // For the folder row, the folder itself is all that remains. For the long name, nothing
        // was created.
        QCOMPARE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 guasto == QLatin1String("cartella") ? QStringList{QStringLiteral("Vitral2024.xml")} : QStringList());
    }

    // A name as long as the system takes is written: the temporary file
    // beside it must not need a longer one.
    void nomeLungoQuantoIlSistemaPermette()
    {
        CaricaTre();
        QTemporaryDir cartella;
        // 251 + 4 makes 255 characters, a name as long as typical Linux file systems take. The
        // temporary file beside it must fit within that too.
        const QString uscita = cartella.filePath(QStringLiteral("V").repeated(251) + QStringLiteral(".xml"));
        // A new file, then again over it.
        for (int volta = 1; volta <= 2; ++volta) {
            EsportazioneTS run(msg);
            QCOMPARE(int(run.Esegui(db, conn, Base(uscita)).stato), int(EsportazioneTS::Esito::Scritto));
            VerificaXml(uscita);
            QCOMPARE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                     QStringList{QFileInfo(uscita).fileName()});
        }
    }

    // A name typed or pasted with blanks around it writes the file the box
    // shows, not one whose name ends in a blank or in a folder named " ".
    void nomeConSpaziAttorno()
    {
        CaricaTre();
        QTemporaryDir cartella;
        const QString uscita = cartella.filePath(QStringLiteral("Vitral2024.xml"));
        const QString prima = QDir::currentPath();
        // The current folder is cartella, so a name resolved against it, such as a folder " ",
        // would land there and show in the listing.
        QVERIFY(QDir::setCurrent(cartella.path()));
        EsportazioneTS run(msg);
        // The path has a leading space and a trailing space and tab.
        const auto stato = run.Esegui(db, conn, Base(QStringLiteral(" ") + uscita + QStringLiteral(" \t"))).stato;
        // Restored before the comparisons, so a failing comparison does not leave the process in
        // the temporary folder.
        QDir::setCurrent(prima);
        QCOMPARE(int(stato), int(EsportazioneTS::Esito::Scritto));
        VerificaXml(uscita);
        QCOMPARE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(uscita).fileName()});
    }

    // SQLite reads the detailed selection in the order the run walks it,
    // without sorting the year's rows first.
    void selezioneSenzaOrdinamento()
    {
        if (VITRAL_PG)
            QSKIP("riguarda il piano di SQLite");
        const ParametriExport p = Base(dir.filePath(QStringLiteral("piano.xml")));
        // std::get throws if ControllaParametri returned anything other than ValoriExport, which
        // fails the test.
        const auto valori = std::get<ValoriExport>(ControllaParametri(p));
        const IstruzioneSql s = PrepSql(p, valori, Dialetto::SQLite);
        LettoreSql piano = db.Leggi(conn, QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.valori);
        QStringList passi;
        // Column 3 of SQLite's EXPLAIN QUERY PLAN holds each step's text.
        while (piano.Successiva())
            passi << piano.Valore(3).toString();
        QVERIFY(!passi.isEmpty());
        // SQLite names a temporary B-tree in the plan when it sorts rows itself, so its absence
        // shows the rows arrive in index order.
        QVERIFY2(!passi.join(u'\n').contains(QStringLiteral("TEMP B-TREE")), qPrintable(passi.join(u'\n')));
    }

    // The server knows from the tables' statistics how many of the year's
    // lines the selection keeps (flags of either case), so that it reads
    // them in the order of their keys as it sends them, rather than joining
    // a guessed few one at a time and sorting the year first.
    void selezioneStimataDalServer()
    {
        if (!VITRAL_PG)
            QSKIP("riguarda il piano del server SQL");
        QString errore;
        QVERIFY2(Carica(QStringLiteral(
                            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione)"
                            " VALUES ('1', '10', '1001', 'Rossi', 'RSSMRA80A01H501U', 'N');\n"
                            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc,"
                            " FlagOper, Scartare) SELECT 2024, n, '1', '10', '1001', '.', n, '2024-03-01',"
                            " CASE WHEN n % 2 = 0 THEN 'I' ELSE 'r' END, CASE WHEN n % 3 = 0 THEN 'n' ELSE 'N' END"
                            " FROM generate_series(1, 2000) AS n;\n"
                            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota)"
                            " SELECT 2024, n, r, 'FC', 10, 10 FROM generate_series(1, 2000) AS n, generate_series(1, 2) AS r;\n"
                            "ANALYZE VitralTest;\nANALYZE VitralDett;\nANALYZE PianoConti;\n"),
                        &errore),
                 qPrintable(errore));
        const ParametriExport p = Base(dir.filePath(QStringLiteral("stima.xml")));
        const auto valori = std::get<ValoriExport>(ControllaParametri(p));
        const IstruzioneSql s = PrepSql(p, valori, Dialetto::PostgreSQL);
        // All 4000 lines are selected, so flags of either case pass the filter.
        QCOMPARE(ContaRighe(db, conn, QStringLiteral("SELECT COUNT(*) AS n FROM (") + s.sql + QStringLiteral(") righe"),
                            s.valori),
                 4000L);
        // The rows the server's plan expects, its first line.
        const auto stima = [this](const IstruzioneSql &istruzione) {
            // The first row of EXPLAIN is the plan's root, and its "rows=N" is the planner's
            // estimate. The value is -1 when no estimate is found.
            LettoreSql piano = db.Leggi(conn, QStringLiteral("EXPLAIN ") + istruzione.sql, istruzione.valori);
            const QString radice = piano.Successiva() ? piano.Valore(0).toString() : QString();
            const QRegularExpressionMatch righe = QRegularExpression(QStringLiteral("rows=(\\d+)")).match(radice);
            return std::pair(righe.hasMatch() ? righe.captured(1).toLong() : -1L, radice);
        };
        const auto [righe, radice] = stima(s);
        // The root must expect at least half of the 4000 lines.
        QVERIFY2(righe >= 2000, qPrintable(radice));
        // Nor does it take a part read at once for fewer lines than its share.
        const std::vector<IstruzioneSql> parti = PrepSqlInParti(p, valori, Dialetto::PostgreSQL);
        for (const IstruzioneSql &parte : parti) {
            const auto [righeParte, radiceParte] = stima(parte);
            // Each part must expect at least its even share of 4000; with 4 parts, for example,
            // that is 1000 lines.
            QVERIFY2(righeParte >= 4000 / long(parti.size()), qPrintable(radiceParte));
        }
    }

    // The parts the server reads at once keep every document of the whole
    // selection once, negative numbers and zero included.
    void partiDellaSelezione()
    {
        QString errore;
        QVERIFY2(Carica(QStringLiteral(
                            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione)"
                            " VALUES ('1', '10', '1001', 'Rossi', 'RSSMRA80A01H501U', 'N');\n"),
                        &errore),
                 qPrintable(errore));
        // NumRif and NumDoc run from -8 to 8, giving 17 documents of two lines each: 34 rows.
        for (int n = -8; n <= 8; ++n) {
            db.Esegui(conn,
                      QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc,"
                                     " NumDoc, DataDoc, FlagOper, Scartare) VALUES (2024, ?, '1', '10', '1001', '.', ?,"
                                     " ?, 'I', 'N')"),
                      {n, n, QDate(2024, 3, 1)});
            for (int r = 1; r <= 2; ++r)
                db.Esegui(conn,
                          QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota)"
                                         " VALUES (2024, ?, ?, 'FC', 10, 10)"),
                          {n, r});
        }
        const ParametriExport p = Base(dir.filePath(QStringLiteral("parti.xml")));
        const auto valori = std::get<ValoriExport>(ControllaParametri(p));
        const Dialetto dialetto = db.dialetto(conn);
        // Columns 1 and 15 of each row, as integers, form the key "a/b" compared between the whole
        // selection and its parts.
        const auto chiavi = [this](const IstruzioneSql &s) {
            QStringList righe;
            LettoreSql l = db.Leggi(conn, s.sql, s.valori);
            while (l.Successiva())
                righe << QStringLiteral("%1/%2").arg(l.Valore(1).toInt()).arg(l.Valore(15).toInt());
            return righe;
        };
        const QStringList intera = chiavi(PrepSql(p, valori, dialetto));
        QCOMPARE(intera.size(), 34);
        const std::vector<IstruzioneSql> parti = PrepSqlInParti(p, valori, dialetto);
        // There must be at least two parts, so that the split itself is tested.
        QVERIFY(parti.size() >= 2);
        QStringList unite;
        for (const IstruzioneSql &parte : parti) {
            const QStringList righe = chiavi(parte);
            // No part may be empty.
            QVERIFY2(!righe.isEmpty(), qPrintable(parte.sql));
            unite << righe;
        }
        // Sorted numerically on both numbers; as text, "-1/1" would come before "-8/1". Equality
        // with intera then shows that the parts together hold each key once.
        const auto ordine = [](const QString &a, const QString &b) {
            return std::pair(a.section(u'/', 0, 0).toInt(), a.section(u'/', 1).toInt())
                   < std::pair(b.section(u'/', 0, 0).toInt(), b.section(u'/', 1).toInt());
        };
        std::sort(unite.begin(), unite.end(), ordine);
        QCOMPARE(unite, intera);
    }

    // The demo firm's documents export to a valid file, encrypted with the
    // demo certificate; its key reads the codes back.
    void datiDemo()
    {
        QString errore;
        QVERIFY2(Carica(Testo(LeggiFile(cartellaSorgenti() + QStringLiteral("/tools/demo/dati/40-store.sql"))), &errore),
                 qPrintable(errore));
        const QString demo = cartellaSorgenti() + QStringLiteral("/tools/demo/openssl");
        for (const int anno : {2025, 2026}) {
            const QString uscita = dir.filePath(QStringLiteral("demo%1.xml").arg(anno));
            ParametriExport p = Base(uscita);
            p.anno = QString::number(anno);
            p.dataDa = QStringLiteral("01/01/%1").arg(anno);
            p.dataA = QStringLiteral("31/12/%1").arg(anno);
            // Only the second year's file is encrypted.
            p.criptato = anno == 2026;
            p.pathExe = demo;
            EsportazioneTS run(msg);
            QCOMPARE(int(run.Esegui(db, conn, p).stato), int(EsportazioneTS::Esito::Scritto));
            VerificaXml(uscita);
            const QByteArray xml = LeggiFile(uscita);
            // Both years must hold over 30 documents, a refund, a naturaIVA and an opposition flag
            // of 1.
            QVERIFY(xml.count("<documentoSpesa>") > 30);
            QVERIFY(xml.contains("<idRimborso>"));
            QVERIFY(xml.contains("<naturaIVA>"));
            QVERIFY(xml.contains("<flagOpposizione>1</flagOpposizione>"));
            QVERIFY(run.Elenchi().msMancanti.contains(QStringLiteral("Codice fiscale in scheda ")));
            if (p.criptato) {
                const QString chiave = demo + QStringLiteral("/chiave-demo.pem");
                // Each decrypted code must have the shape of a 16-character code. The only
                // exception is the literal placeholder, which is written without encryption.
                for (const QString &c : Elementi(xml, QStringLiteral("cfCittadino")))
                    QVERIFY(QRegularExpression(QStringLiteral("^[A-Z]{6}[0-9]{2}[A-Z][0-9]{2}[A-Z][0-9]{3}[A-Z]$|^MANCACODICEFISCA$"))
                                .match(c == QStringLiteral("MANCACODICEFISCA") ? c : Decifra(c, chiave))
                                .hasMatch());
            }
        }
    }

    // The demo firm's documents entered by hand hold a line whose type is
    // still "ND": the schema refuses the file, and the lists and the summary
    // say which document and line to correct.
    void tipoNonDefinitoSegnalato()
    {
        QString errore;
        QVERIFY2(Carica(Testo(LeggiFile(cartellaSorgenti() + QStringLiteral("/tools/demo/dati/10-clienti.sql")))
                            + Testo(LeggiFile(cartellaSorgenti() + QStringLiteral("/tools/demo/dati/50-vitral.sql"))),
                        &errore),
                 qPrintable(errore));
        const QString uscita = dir.filePath(QStringLiteral("demo2024.xml"));
        EsportazioneTS run(msg);
        QCOMPARE(int(run.Esegui(db, conn, Base(uscita)).stato), int(EsportazioneTS::Esito::Scritto));
        QString errori;
        // The file is still written, but the schema refuses it and names the 'ND' value.
        QVERIFY(!ValidaXml(uscita, &errori));
        QVERIFY2(errori.contains(QStringLiteral("'ND'")), qPrintable(errori));
        // The report names the element, the line and the document.
        QVERIFY(Voci(run.Elenchi().msSegnalazioni).contains(QStringLiteral("tipoSpesa Riga 2 in scheda 4 non valido")));
        QCOMPARE(msg.testi().value(0),
                 QStringLiteral("Elaborazione terminata\r\n1 documento ha valori mancanti o non validi: vedere le "
                                "segnalazioni"));
    }

    // A second press while a run yields does nothing.
    void secondaPressione()
    {
        CaricaTre();
        const QString uscita = dir.filePath(QStringLiteral("prima.xml"));
        ParametriExport p = Base(uscita);
        EsportazioneTS run(msg);
        int stato = -1;
        // The callback calls Esegui on the same object during the first row.
        run.mostraRiga = [&](long riga) {
            if (riga == 1) {
                ParametriExport altro = Base(dir.filePath(QStringLiteral("seconda.xml")));
                stato = int(run.Esegui(db, conn, altro).stato);
            }
        };
        QCOMPARE(int(run.Esegui(db, conn, p).stato), int(EsportazioneTS::Esito::Scritto));
        // The inner call returns InCorso and writes nothing, while the outer run ends normally.
        QCOMPARE(stato, int(EsportazioneTS::Esito::InCorso));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("seconda.xml"))));
        VerificaXml(uscita);
    }

    // No rows: no file, the window stays, the chosen folder is still saved.
    void nessunDato()
    {
        CaricaTre();
        const QString uscita = dir.filePath(QStringLiteral("vuoto.xml"));
        ParametriExport p = Base(uscita);
        p.anno = QStringLiteral("2023");
        p.dataDa = QStringLiteral("01/01/2023");
        p.dataA = QStringLiteral("31/12/2023");
        // dirScelta is saved to the ini even when there is nothing to write.
        p.dirScelta = dir.filePath(QStringLiteral("scelta")) + u'/';
        EsportazioneTS run(msg);
        const auto esito = run.Esegui(db, conn, p);
        QCOMPARE(int(esito.stato), int(EsportazioneTS::Esito::NessunDato));
        // The window stays open, and the message has no title.
        QVERIFY(!esito.chiudiFinestra);
        QVERIFY(!QFile::exists(uscita));
        QCOMPARE(msg.testi(), QStringList{QStringLiteral("Non ci sono dati da estrarre")});
        QCOMPARE(msg.voci.first().titolo, QString());
        QCOMPARE(LeggiIniValore(QStringLiteral("Base"), QStringLiteral("DirVitral")), p.dirScelta);
    }

    // A firm's database written by other hands: a payment date that is no
    // date (on PostgreSQL 'infinity', which the driver gives as today) is
    // reported with its document, never sent as another date; a blank one
    // is no date, as Null is.
    void dataPagamentoCheNonEData()
    {
        CaricaTre();
        // A date column of PostgreSQL holds no text, but holds 'infinity'.
        db.Esegui(conn, QStringLiteral("UPDATE VitralTest SET DataPag = '%1' WHERE NumRif = 1")
                            .arg(VITRAL_PG ? QStringLiteral("infinity") : QStringLiteral("2024-13-45")));
        if (!VITRAL_PG)
            db.Esegui(conn, QStringLiteral("UPDATE VitralTest SET DataPag = '  ' WHERE NumRif = 2"));
        const QString xml = dir.filePath(QStringLiteral("pagamento.xml"));
        EsportazioneTS run(msg);
        QCOMPARE(int(run.Esegui(db, conn, Base(xml)).stato), int(EsportazioneTS::Esito::Scritto));
        // The first document goes without it, which the schema refuses.
        QCOMPARE(Elementi(LeggiFile(xml), QStringLiteral("dataPagamento")),
                 (QStringList{QStringLiteral("2024-02-02"), QStringLiteral("2024-02-03")}));
        QVERIFY(Voci(run.Elenchi().msMancanti).contains(QStringLiteral("dataPagamento in scheda 1")));
        QVERIFY(!Voci(run.Elenchi().msMancanti).contains(QStringLiteral("dataPagamento in scheda 2")));

        ParametriExport p = Base(dir.filePath(QStringLiteral("pagamento.csv")));
        p.csv = true;
        EsportazioneTS csv(msg);
        QCOMPARE(int(csv.Esegui(db, conn, p).stato), int(EsportazioneTS::Esito::Scritto));
        // The CSV leaves field 3 empty for the first document and fills the others as the XML
        // does.
        QCOMPARE(CampiCsv(p.nomeFile, 3), (QStringList{QString(), QStringLiteral("2024-02-02"), QStringLiteral("2024-02-03")}));
        // Reported as the XML file reports it, not left empty without a word.
        QCOMPARE(Voci(csv.Elenchi().msMancanti), QStringList{QStringLiteral("Data ultimo incasso in scheda 1")});
    }

    // A document date stored with its time, as other programs write it into
    // an SQLite file, belongs to its day: a document of the range's last day
    // goes into the file, never left out of it without a word.
    void ultimoGiornoConOra()
    {
        if (VITRAL_PG)
            QSKIP("una colonna DATE di PostgreSQL non tiene l'ora");
        CaricaTre();
        // One date carries a midnight time on the range's last day, and the other an afternoon
        // time on the day before.
        db.Esegui(conn, QStringLiteral("UPDATE VitralTest SET DataDoc = '2024-12-31 00:00:00' WHERE NumRif = 2"));
        db.Esegui(conn, QStringLiteral("UPDATE VitralTest SET DataDoc = '2024-12-30 18:45' WHERE NumRif = 3"));
        for (const bool csv : {false, true}) {
            ParametriExport p = Base(dir.filePath(csv ? QStringLiteral("ora.csv") : QStringLiteral("ora.xml")));
            p.csv = csv;
            p.dataDa = QStringLiteral("01/12/2024");
            p.dataA = QStringLiteral("31/12/2024");
            EsportazioneTS run(msg);
            QCOMPARE(int(run.Esegui(db, conn, p).stato), int(EsportazioneTS::Esito::Scritto));
            if (!csv) {
                // Document 1 is outside the range. The third number is the refund reference 11
                // inside document 3's idRimborso, which the CSV carries in another field.
                QCOMPARE(Elementi(LeggiFile(p.nomeFile), QStringLiteral("numDocumento")),
                         (QStringList{QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("11")}));
                continue;
            }
            QCOMPARE(CampiCsv(p.nomeFile, 1), (QStringList{QStringLiteral("12"), QStringLiteral("13")}));
        }
    }

    // A document number past 64 bits (a REAL of an SQLite file written by
    // other hands) is written with all its digits, never as another number,
    // and the schema's refusal of it is reported.
    void numeroOltre64Bit()
    {
        if (VITRAL_PG)
            QSKIP("una colonna intera di PostgreSQL non tiene il numero");
        CaricaTre();
        // 1e20 is beyond the largest 64-bit integer, so it is stored as a REAL.
        db.Esegui(conn, QStringLiteral("UPDATE VitralTest SET NumDoc = 1e20 WHERE NumRif = 1"));
        db.Esegui(conn, QStringLiteral("UPDATE VitralTest SET NumDocNC = 1e21 WHERE NumRif = 3"));
        const QString xml = dir.filePath(QStringLiteral("numero.xml"));
        EsportazioneTS run(msg);
        QCOMPARE(int(run.Esegui(db, conn, Base(xml)).stato), int(EsportazioneTS::Esito::Scritto));
        // The fourth value is the refund reference of document 3, written with all 22 digits.
        QCOMPARE(Elementi(LeggiFile(xml), QStringLiteral("numDocumento")),
                 (QStringList{QStringLiteral("100000000000000000000"), QStringLiteral("12"), QStringLiteral("13"),
                              QStringLiteral("1000000000000000000000")}));
        // The schema allows at most 20 characters, so both numbers are invalid, and each is
        // reported with its document.
        QCOMPARE(Voci(run.Elenchi().msSegnalazioni),
                 (QStringList{QStringLiteral("numDocumento 100000000000000000000 in scheda 1 non valido"),
                              QStringLiteral("numDocumento 1000000000000000000000 in scheda 3 non valido")}));

        ParametriExport p = Base(dir.filePath(QStringLiteral("numero.csv")));
        p.csv = true;
        EsportazioneTS csv(msg);
        QCOMPARE(int(csv.Esegui(db, conn, p).stato), int(EsportazioneTS::Esito::Scritto));
        const QStringList righe = Testo(LeggiFile(p.nomeFile)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(righe.value(1).section(u';', 1, 1), QStringLiteral("100000000000000000000"));
        // On the CSV line the refund number is the second field from the end, before the refund
        // date.
        QVERIFY2(righe.value(3).endsWith(QStringLiteral(";1000000000000000000000;2024-02-01")), qPrintable(righe.value(3)));
    }

    // A failed check changes nothing: a date of another year, or more
    // expense groups per line of the semicolon file than its 16-bit count,
    // which the run stopped on as an overflow once the file was open.
    void controlloFallito_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("dataA");
        QTest::addColumn<QString>("speseRiga");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("messaggio");
        // focus is the value the run returns for the field to focus. The check fails before any
        // file is opened.
        QTest::newRow("data di un altro anno") << false << "31/12/2025" << "3" << 16
                                               << "L'anno della data deve essere uguale a quello di estrazione";
        QTest::newRow("gruppi per riga oltre 16 bit")
            << true << "31/12/2024" << "40000" << 70
            << "Num. spese per riga non valido: indicare un numero intero non oltre 32767";
    }
    void controlloFallito()
    {
        QFETCH(bool, csv);
        QFETCH(QString, dataA);
        QFETCH(QString, speseRiga);
        QFETCH(int, focus);
        QFETCH(QString, messaggio);
        CaricaTre();
        const QString uscita = dir.filePath(csv ? QStringLiteral("controllo.csv") : QStringLiteral("controllo.xml"));
        ParametriExport p = Base(uscita);
        p.csv = csv;
        p.dataA = dataA;
        p.speseRiga = speseRiga;
        p.dirScelta = dir.path() + u'/';
        EsportazioneTS run(msg);
        const auto esito = run.Esegui(db, conn, p);
        QCOMPARE(int(esito.stato), int(EsportazioneTS::Esito::ControlloFallito));
        QCOMPARE(esito.focus, focus);
        QCOMPARE(msg.testi(), QStringList{messaggio});
        // The message has the single button "&Ok", and nothing is saved to the ini file.
        QCOMPARE(msg.voci.first().pulsanti, QStringList{QStringLiteral("&Ok")});
        QVERIFY(!QFile::exists(uscita));
        QVERIFY(!QFile::exists(gsFileIni));
    }

    // While the run yields, another window's write on the connection, in a
    // unit of its own or not, is refused at once with a message in words:
    // on SQLite it would wait for the rows the run reads ahead, which hold
    // the file, and fail as if another session held it. The run still
    // writes its file, and the write changed nothing.
    void altraFinestraDuranteLaCorsa_data()
    {
        QTest::addColumn<bool>("unita");
        QTest::newRow("salvataggio") << true;
        QTest::newRow("istruzione") << false;
    }
    void altraFinestraDuranteLaCorsa()
    {
        QFETCH(bool, unita);
        QString errore;
        // 3000 documents, so that the run is still reading when the callback writes.
        QVERIFY2(Carica(QStringLiteral(
                            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione)"
                            " VALUES ('1', '10', '1001', 'Rossi', 'RSSMRA80A01H501U', 'N');\n"
                            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000)"
                            " INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc,"
                            " NumDoc, DataDoc, FlagOper) SELECT 2024, x, '1', '10', '1001', '.', x,"
                            " '2024-03-01', 'I' FROM n;\n"
                            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000)"
                            " INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota)"
                            " SELECT 2024, x, 1, 'FC', 10, 10 FROM n;\n"),
                        &errore),
                 qPrintable(errore));
        QTemporaryDir cartella;
        const QString uscita = cartella.filePath(QStringLiteral("Vitral2024.xml"));
        EsportazioneTS run(msg);
        QStringList rifiuti;
        // At the second row, the same connection tries an update, either inside its own unit of
        // work or as a bare statement.
        run.mostraRiga = [&](long riga) {
            if (riga != 2)
                return;
            try {
                std::optional<UnitaDiLavoro> u;
                if (unita)
                    u.emplace(db, conn);
                db.Esegui(conn, QStringLiteral("UPDATE PianoConti SET Descrizione = 'Bianchi' WHERE Conto = '1001'"));
                if (u)
                    u->Conferma();
                // A successful update adds an empty string, which would show up in the comparison
                // below.
                rifiuti << QString();
            } catch (const ErroreVb &e) {
                rifiuti << e.descrizione();
            }
        };
        QCOMPARE(int(run.Esegui(db, conn, Base(uscita)).stato), int(EsportazioneTS::Esito::Scritto));
        QCOMPARE(rifiuti, QStringList{QStringLiteral("Un'elaborazione è in corso sul database: attendere che finisca "
                                                     "prima di salvare, cancellare o avviare un'altra elaborazione.")});
        // The description is unchanged, and no transaction is left open on the connection.
        QCOMPARE(ContaRighe(db, conn, QStringLiteral("SELECT COUNT(*) AS n FROM PianoConti WHERE Descrizione = 'Rossi'")), 1L);
        QCOMPARE(db.LivelloTransazione(conn), 0);
        QVERIFY(QFile::exists(uscita));
    }

    // A run that fails after opening the file leaves last year's file as it
    // was; a stored value the number type cannot take (no number, or beyond
    // it: an SQLite file written by other hands, or PostgreSQL's 'NaN') names
    // its document, as the lists do.
    void erroreConservaIlFile_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("messaggio");
        const QString tipo = QStringLiteral("Errore(13): Tipo non corrispondente");
        const QString overflow = QStringLiteral("Errore(6): Overflow");
        QTest::newRow("importo non numerico")
            << false << QStringLiteral("UPDATE VitralDett SET Importo = 'sette' WHERE NumRif = 2 AND RigDet = 1")
            << tipo + QStringLiteral("\r\nErrore in scheda 2");
        QTest::newRow("importo oltre il numero")
            << false << QStringLiteral("UPDATE VitralDett SET Importo = 1e30 WHERE NumRif = 1 AND RigDet = 2")
            << overflow + QStringLiteral("\r\nErrore in scheda 1");
        QTest::newRow("TotDoc non numerico")
            << true << QStringLiteral("UPDATE VitralTest SET TotDoc = 'tre' WHERE NumRif = 3")
            << tipo + QStringLiteral("\r\nErrore in scheda 3");
        QTest::newRow("TotDoc oltre il numero")
            << true << QStringLiteral("UPDATE VitralTest SET TotDoc = 1e30 WHERE NumRif = 2")
            << overflow + QStringLiteral("\r\nErrore in scheda 2");
    }
    void erroreConservaIlFile()
    {
        QFETCH(bool, csv);
        QFETCH(QString, guasto);
        QFETCH(QString, messaggio);
        // PostgreSQL's numeric columns hold no text and no such number, but
        // hold 'NaN'.
        if (VITRAL_PG && guasto.contains(QStringLiteral("1e30")))
            QSKIP("PostgreSQL non tiene questo numero nelle sue colonne numeriche");
        if (VITRAL_PG)
            guasto.replace(QRegularExpression(QStringLiteral("'[a-z]+'")), QStringLiteral("'NaN'"));
        CaricaTre();
        db.Esegui(conn, guasto);
        const QString uscita = dir.filePath(csv ? QStringLiteral("errore/Vitral2024.csv") : QStringLiteral("errore/Vitral2024.xml"));
        // The folder is made anew, so earlier rows leave nothing in it.
        QDir(dir.filePath(QStringLiteral("errore"))).removeRecursively();
        QDir().mkpath(dir.filePath(QStringLiteral("errore")));
        ScriviFile(uscita, "file buono\r\n");
        ParametriExport p = Base(uscita);
        p.csv = csv;
        p.dirScelta = dir.filePath(QStringLiteral("errore")) + u'/';
        EsportazioneTS run(msg);
        const auto esito = run.Esegui(db, conn, p);
        // The run fails after opening the output, and the window stays open.
        QCOMPARE(int(esito.stato), int(EsportazioneTS::Esito::Errore));
        QVERIFY(!esito.chiudiFinestra);
        QCOMPARE(msg.testi(), QStringList{messaggio + QStringLiteral("\r\nIl file non è stato scritto: un file "
                                                                     "precedente con lo stesso nome resta com'era.")});
        QCOMPARE(LeggiFile(uscita), QByteArray("file buono\r\n"));
        // Only the earlier file remains, with its bytes intact, and no temporary file is left. The
        // chosen folder is still saved.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("errore"))).entryList(QDir::Files),
                 QStringList{QFileInfo(uscita).fileName()});
        QCOMPARE(LeggiIniValore(QStringLiteral("Base"), QStringLiteral("DirVitral")), p.dirScelta);
        QVERIFY(!run.InElab());
    }

    // A document the store numbers 0 or below (written by other hands) is
    // still a document: its reports, the summary, a failed encryption of its
    // code and a value that stops the run name it, never the owner's block.
    void schedaNonPositiva_data()
    {
        QTest::addColumn<int>("numRif");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("prova");
        for (const int numRif : {0, -7})
            for (const bool csv : {false, true}) {
                const QString nome = QStringLiteral("scheda %1%2").arg(numRif).arg(csv ? QStringLiteral(", csv") : QString());
                QTest::newRow(qPrintable(nome + QStringLiteral(", elenchi"))) << numRif << csv << QStringLiteral("elenchi");
                QTest::newRow(qPrintable(nome + QStringLiteral(", valore che ferma"))) << numRif << csv << QStringLiteral("errore");
                // The XML file encrypts the owner's code first.
                if (csv)
                    QTest::newRow(qPrintable(nome + QStringLiteral(", cripta"))) << numRif << csv << QStringLiteral("cripta");
            }
    }
    void schedaNonPositiva()
    {
        QFETCH(int, numRif);
        QFETCH(bool, csv);
        QFETCH(QString, prova);
        // The "elenchi" row has an empty code, so that it is reported missing; the other rows have
        // a code.
        const QString codice = prova == QLatin1String("elenchi") ? QString() : QStringLiteral("RSSMRA80A01H501U");
        // PostgreSQL's numeric columns hold no text, but hold 'NaN'.
        const QString importo = prova != QLatin1String("errore") ? QStringLiteral("10")
                                : VITRAL_PG                      ? QStringLiteral("'NaN'")
                                                                 : QStringLiteral("'sette'");
        QString errore;
        QVERIFY2(Carica(QStringLiteral(
            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES ('1', '10', '1', '%1', 'N');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper)"
            " VALUES (2024, %2, '1', '10', '1', '.', 5, '2024-05-01', 'I');\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, %2, 1, 'FC', %3, 10);\n")
                                   .arg(codice).arg(numRif).arg(importo),
                        &errore),
                 qPrintable(errore));
        const QString scheda = QStringLiteral("in scheda %1").arg(numRif);
        const QString uscita = dir.filePath(csv ? QStringLiteral("scheda.csv") : QStringLiteral("scheda.xml"));
        QFile::remove(uscita);
        ParametriExport p = Base(uscita);
        p.csv = csv;
        QTemporaryDir cartellaOpenssl;
        if (prova == QLatin1String("cripta")) {
            // A text file under the certificate's name, with the work folder set to the same
            // folder.
            ScriviFile(cartellaOpenssl.filePath(CertificatoSanitel), "non un certificato\n");
            p.criptato = true;
            p.pathExe = cartellaOpenssl.path();
            p.cartellaLavoro = cartellaOpenssl.path();
        }
        EsportazioneTS run(msg);
        const auto esito = run.Esegui(db, conn, p);
        if (prova == QLatin1String("elenchi")) {
            QCOMPARE(int(esito.stato), int(EsportazioneTS::Esito::Scritto));
            // The missing code is named with its document number, 0 or -7.
            QCOMPARE(Voci(run.Elenchi().msMancanti), QStringList{QStringLiteral("Codice fiscale ") + scheda
                                                                 + QStringLiteral(" mancante")});
            QCOMPARE(msg.testi().value(0), QStringLiteral("Elaborazione terminata\r\n1 documento ha valori mancanti o "
                                                          "non validi: vedere le segnalazioni"));
            return;
        }
        QCOMPARE(int(esito.stato), int(EsportazioneTS::Esito::Errore));
        QVERIFY(!QFile::exists(uscita));
        const QString testo = msg.testi().value(0);
        // The message names the document, then gives the closing sentence.
        if (prova == QLatin1String("errore"))
            QCOMPARE(testo, QStringLiteral("Errore(13): Tipo non corrispondente\r\nErrore ") + scheda
                                + QStringLiteral("\r\nIl file non è stato scritto: un file precedente con lo stesso "
                                                 "nome resta com'era."));
        else
            QVERIFY2(testo.startsWith(QStringLiteral("Impossibile criptare il codice fiscale ") + scheda
                                      + QStringLiteral(":\r\n")),
                     qPrintable(testo));
    }

    // The grouped file sums what the detailed file reads of each line's
    // amount: texts with a comma, a text that is no number, a blob, REALs
    // (an SQLite file written by other hands), a sum beyond an amount.
    void importiRaggruppati_data()
    {
        QTest::addColumn<QString>("primo"); // the two lines' amounts, as SQL
        QTest::addColumn<QString>("secondo");
        QTest::addColumn<bool>("soloSqlite");
        // The amounts written, or the error that names the document.
        QTest::addColumn<QStringList>("dettaglio");
        QTest::addColumn<QStringList>("raggruppato");
        const QStringList tipo{QStringLiteral("Errore(13): Tipo non corrispondente\r\nErrore in scheda 1")};
        const QStringList overflow{QStringLiteral("Errore(6): Overflow\r\nErrore in scheda 1")};
        // "12,50" is read with a comma as the decimal separator, and the grouped line adds it to
        // 3.
        QTest::newRow("testo con la virgola") << "'12,50'" << "3" << true << QStringList{"12.50", "3.00"}
                                              << QStringList{"15.50"};
        // A dot before three digits is a thousands separator, so "1.234,56" is 1234.56. The
        // grouped sum is 1234.56 + 0.44 = 1235.00.
        QTest::newRow("testi con le migliaia") << "'1.234,56'" << "'0,44'" << true << QStringList{"1234.56", "0.44"}
                                               << QStringList{"1235.00"};
        // A text that is no number stops the run with error 13 naming document 1, in both the
        // detailed and the grouped file.
        QTest::newRow("testo non numerico") << "3" << "'abc'" << true << tipo << tipo;
        // A blank text gives no amount. The detailed file has only the line of 3, and the group
        // sums only that.
        QTest::newRow("testo vuoto") << "' '" << "3" << true << QStringList{"3.00"} << QStringList{"3.00"};
        // The blob is read into the amount the expected values show and summed with the other
        // line.
        QTest::newRow("blob") << "X'3132'" << "3" << true << QStringList{"12.00", "3.00"} << QStringList{"15.00"};
        // 0.1 + 0.2 gives exactly 0.30, so sums are kept as decimals, not doubles. This row runs
        // on both databases.
        QTest::newRow("decimi binari") << "0.1" << "0.2" << false << QStringList{"0.10", "0.20"}
                                       << QStringList{"0.30"};
        // 2^93 each, a REAL held exactly: their sum is beyond a decimal.
        const QString potenza = QStringLiteral("9903520314283042199192993792");
        // Each amount alone is written, but their grouped sum overflows with error 6.
        QTest::newRow("somma oltre un decimale") << potenza << potenza << true
                                                 << QStringList{potenza + QStringLiteral(".00"),
                                                                potenza + QStringLiteral(".00")}
                                                 << overflow;
    }
    void importiRaggruppati()
    {
        QFETCH(QString, primo);
        QFETCH(QString, secondo);
        QFETCH(bool, soloSqlite);
        QFETCH(QStringList, dettaglio);
        QFETCH(QStringList, raggruppato);
        if (soloSqlite && VITRAL_PG)
            QSKIP("PostgreSQL non tiene questo valore in una colonna numerica");
        QString errore;
        QVERIFY2(Carica(QStringLiteral(
                            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES"
                            " ('1', '10', '1', 'RSSMRA80A01H501U', 'N');\n"
                            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc,"
                            " DataDoc, FlagOper) VALUES (2024, 1, '1', '10', '1', '.', 1, '2024-05-01', 'I');\n"
                            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES"
                            " (2024, 1, 1, 'FC', %1, 10);\n"
                            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES"
                            " (2024, 1, 2, 'FC', %2, 10);\n")
                            .arg(primo, secondo),
                        &errore),
                 qPrintable(errore));
        // Each pass removes the file and empties the messages, so the second pass sees only its
        // own.
        for (const bool raggruppa : {false, true}) {
            const QStringList &atteso = raggruppa ? raggruppato : dettaglio;
            const QString uscita = dir.filePath(QStringLiteral("somma.xml"));
            QFile::remove(uscita);
            msg.azzera();
            ParametriExport p = Base(uscita);
            p.raggruppa = raggruppa;
            EsportazioneTS run(msg);
            const auto esito = run.Esegui(db, conn, p);
            // An expected error starts with "Errore(". In that case the first two CR LF parts of
            // the message are compared, and no file may exist.
            if (atteso.value(0).startsWith(QStringLiteral("Errore("))) {
                QCOMPARE(int(esito.stato), int(EsportazioneTS::Esito::Errore));
                QCOMPARE(msg.testi().value(0).section(QStringLiteral("\r\n"), 0, 1), atteso.value(0));
                QVERIFY(!QFile::exists(uscita));
            } else {
                QCOMPARE(int(esito.stato), int(EsportazioneTS::Esito::Scritto));
                QCOMPARE(Elementi(LeggiFile(uscita), QStringLiteral("importo")), atteso);
            }
        }
    }


    void cartellaMancante()
    {
        CaricaTre();
        // The folders in this path do not exist.
        ParametriExport p = Base(dir.filePath(QStringLiteral("non/esiste/Vitral2024.xml")));
        EsportazioneTS run(msg);
        const auto esito = run.Esegui(db, conn, p);
        QCOMPARE(int(esito.stato), int(EsportazioneTS::Esito::Errore));
        QCOMPARE(msg.voci.size(), 1);
        // The message is marked as an error and carries code 76.
        QVERIFY(msg.voci.first().errore);
        QVERIFY(msg.voci.first().testo.startsWith(QStringLiteral("Errore(76): ")));
    }

    // Lines of amount 0 are skipped and counted, unless asked for.
    // The progress total is the rows the walk reads, whatever the store
    // holds: documents without lines, lines without their document or of
    // another year, codes in lower case or (SQLite) stored as binary values,
    // documents discarded, of an operation not ticked or dated out of the
    // range; detailed and grouped.
    void totaleDelleRighe_data()
    {
        QTest::addColumn<bool>("raggruppa");
        QTest::addColumn<QString>("operazioni");
        QTest::addColumn<long>("righe");
        QTest::addColumn<QStringList>("documenti");
        const QStringList senzaV{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("8")};
        const QStringList conV{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("6"),
                               QStringLiteral("8")};
        // Tracing the fixture for "IR" gives 7 rows: document 1 has 2 lines, document 3
        // (lower-case codes) 1, document 6 (r) 3 and document 8 has 1. Document 2 has no lines, 4
        // is discarded, 5 is V and 7 is dated in the next year. The lines of NumRif 99 and of the
        // earlier year have no document. IVRC adds document 5's line for 8 rows. Grouped, document
        // 6's two FC lines merge, giving 6 and 7.
        QTest::newRow("dettaglio") << false << QStringLiteral("IR") << 7L << senzaV;
        QTest::newRow("dettaglio, tutte le operazioni") << false << QStringLiteral("IVRC") << 8L << conV;
        QTest::newRow("raggruppato") << true << QStringLiteral("IR") << 6L << senzaV;
        QTest::newRow("raggruppato, tutte le operazioni") << true << QStringLiteral("IVRC") << 7L << conV;
    }
    void totaleDelleRighe()
    {
        QFETCH(bool, raggruppa);
        QFETCH(QString, operazioni);
        QFETCH(long, righe);
        QFETCH(QStringList, documenti);
        const auto testata = [](int numRif, const char *data, const char *oper, const char *scartare) {
            return QStringLiteral("INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc,"
                                  " DataDoc, FlagOper, Scartare) VALUES (2024, %1, '1', '10', '1', '.', %1, '%2', '%3',"
                                  " '%4');\n")
                .arg(numRif)
                .arg(QLatin1String(data), QLatin1String(oper), QLatin1String(scartare));
        };
        const auto riga = [](int anno, int numRif, int rigDet, const char *tipo) {
            return QStringLiteral("INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES"
                                  " (%1, %2, %3, '%4', 1, 10);\n")
                .arg(anno)
                .arg(numRif)
                .arg(rigDet)
                .arg(QLatin1String(tipo));
        };
        QString sql = QStringLiteral("INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES"
                                     " ('1', '10', '1', 'RSSMRA80A01H501U', 'N');\n");
        sql += testata(1, "2024-03-01", "I", "N") + riga(2024, 1, 1, "FC") + riga(2024, 1, 2, "SP");
        sql += testata(2, "2024-03-02", "I", "N"); // no lines
        sql += testata(3, "2024-03-03", "i", "n") + riga(2024, 3, 1, "FC");
        sql += testata(4, "2024-03-04", "I", "S") + riga(2024, 4, 1, "FC") + riga(2024, 4, 2, "SP");
        sql += testata(5, "2024-03-05", "V", "N") + riga(2024, 5, 1, "FC");
        sql += testata(6, "2024-03-06", "r", "N") + riga(2024, 6, 1, "FC") + riga(2024, 6, 2, "FC")
               + riga(2024, 6, 3, "SP");
        sql += testata(7, "2025-01-01", "I", "N") + riga(2024, 7, 1, "FC");
        sql += testata(8, "2024-03-08", "I", "N") + riga(2024, 8, 1, "FC");
        sql += riga(2024, 99, 1, "FC") + riga(2023, 1, 1, "FC");
        QVERIFY(Carica(sql));
        // Another program may store a code as the bytes of its text.
        if (!VITRAL_PG)
            db.Esegui(conn, QStringLiteral("UPDATE VitralTest SET Scartare = x'4E', FlagOper = x'49' WHERE NumRif = 8"));

        const QString uscita = dir.filePath(QStringLiteral("totale.xml"));
        ParametriExport p = Base(uscita);
        p.raggruppa = raggruppa;
        // Here the letters are matched case-sensitively, and the rows give them in upper case.
        for (std::size_t i = 0; i < p.tipiOperazione.size(); ++i)
            p.tipiOperazione[i] = operazioni.contains(QChar(CodiciOperazione[i]));
        EsportazioneTS run(msg);
        long totale = -1;
        run.mostraTotale = [&](long n) { totale = n; };
        const auto esito = run.Esegui(db, conn, p);
        QCOMPARE(int(esito.stato), int(EsportazioneTS::Esito::Scritto));
        // The rows read, the progress total and the written documents all agree.
        QCOMPARE(esito.righe, righe);
        QCOMPARE(totale, righe);
        QCOMPARE(Elementi(LeggiFile(uscita), QStringLiteral("numDocumento")), documenti);
    }

    // The semicolon file and the XML file of the same year carry the same
    // documents in the same order, with the same columns and expense lines,
    // and leave out the same documents with the same reports.
    void csvComeXml_data()
    {
        QTest::addColumn<bool>("raggruppa");
        QTest::addColumn<QString>("gruppi");
        QTest::addColumn<QString>("staAnnoDoc");
        QTest::newRow("dettaglio, tre gruppi") << false << QStringLiteral("3") << QString();
        QTest::newRow("dettaglio, un gruppo, anno") << false << QStringLiteral("1") << QStringLiteral("yyyy");
        QTest::newRow("raggruppato, due gruppi") << true << QStringLiteral("2") << QString();
        QTest::newRow("raggruppato, tre gruppi, anno") << true << QStringLiteral("3") << QStringLiteral("yy");
    }
    void csvComeXml()
    {
        QFETCH(bool, raggruppa);
        QFETCH(QString, gruppi);
        QFETCH(QString, staAnnoDoc);
        QString errore;
        // Nine documents covering lower-case and missing codes, every kind of opposition flag and
        // a refund. They also include amounts to be rounded, zero and tiny amounts, an operation
        // not ticked, a discarded document and one dated the year before.
        QVERIFY2(Carica(QStringLiteral(
            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'rssmra80a01h501u', 'N');\n"
            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES ('1', '10', '2', 'VRDLGU70B02F205X', 'S');\n"
            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES ('1', '10', '3', 'BNCLRA85C03F205Z', NULL);\n"
            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES ('1', '10', '4', NULL, 'n');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper,"
            " TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC, Scartare) VALUES"
            " (2024, 1, '1', '10', '1', 'A', 1, '2024-01-10', '2024-02-01', 'I', 1234567.8912, 'S', 'F', NULL, NULL, NULL, 'N');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper,"
            " TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC, Scartare) VALUES"
            " (2024, 2, '1', '10', '2', '.', 2, '2024-01-11', NULL, 'R', 10, 'N', 'D', 'A', 1, '2024-01-10', 'n');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper,"
            " TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC, Scartare) VALUES"
            " (2024, 3, '1', '10', '3', '.', 3, '2024-01-12', NULL, 'I', 5, 'S', 'F', NULL, NULL, NULL, 's');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper,"
            " TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC, Scartare) VALUES"
            " (2024, 4, '1', '10', '4', 'B', 4, '2024-01-13', NULL, 'I', 0, 'S', 'F', NULL, NULL, NULL, 'N');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper,"
            " TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC, Scartare) VALUES"
            " (2024, 5, '1', '10', '4', 'B', 5, '2024-01-14', NULL, 'V', 3, 'S', 'F', NULL, NULL, NULL, 'N');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper,"
            " TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC, Scartare) VALUES"
            " (2024, 6, '1', '10', '3', 'x', 6, '2024-12-31', '2025-01-02', 'I', -1, 'N', 'F', NULL, NULL, NULL, 'N');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper,"
            " TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC, Scartare) VALUES"
            " (2024, 7, '1', '10', '4', '.', 7, '2024-06-01', NULL, 'I', 0.01, 'S', 'D', NULL, NULL, NULL, 'N');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper,"
            " TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC, Scartare) VALUES"
            " (2024, 8, '1', '10', '1', 'C', 8, '2024-06-02', NULL, 'r', 22, 'N', 'F', '.', 7, '2023-12-30', 'N');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper,"
            " TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC, Scartare) VALUES"
            " (2024, 9, '1', '10', '1', 'C', 9, '2023-12-31', NULL, 'I', 1, 'S', 'F', NULL, NULL, NULL, 'N');\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 1, 'TK', '1', 12345.6789, 22, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 2, 'SP', NULL, 0, 22, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 3, 'FC', NULL, -5.5, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 4, 'AD', NULL, 7.125, 4, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 5, 'SR', '2', 1.005, 0, 'N2.1');\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 6, 'AS', NULL, 99999.9949, NULL, 'N4');\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 7, 'FC', NULL, 2.5, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 2, 1, 'FC', NULL, 10, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 3, 1, 'FC', NULL, 5, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 1, 'FC', NULL, 0, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 2, 'FC', NULL, 0.000000001, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 5, 1, 'FC', NULL, 3, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 6, 1, 'SV', NULL, -1, 5, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 7, 1, 'FC', NULL, 0.01, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 8, 1, 'FC', NULL, 5, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 8, 2, 'FC', NULL, 6, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 8, 3, 'SP', NULL, 5, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 8, 4, 'FC', NULL, 6, 10, NULL);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 9, 1, 'FC', NULL, 1, 10, NULL);\n"),
                        &errore),
                 qPrintable(errore));
        // Indexed by the csv flag: [false] holds the XML run and [true] the CSV run.
        QList<DocumentoLetto> letti[2];
        QStringList elenchi[2];
        QStringList riepiloghi[2];
        for (const bool csv : {false, true}) {
            msg.azzera();
            const QString uscita = dir.filePath(csv ? QStringLiteral("stesso.csv") : QStringLiteral("stesso.xml"));
            ParametriExport p = Base(uscita);
            p.csv = csv;
            p.raggruppa = raggruppa;
            p.speseRiga = gruppi;
            p.staAnnoDoc = staAnnoDoc;
            EsportazioneTS run(msg);
            QCOMPARE(int(run.Esegui(db, conn, p).stato), int(EsportazioneTS::Esito::Scritto));
            const QByteArray scritto = LeggiFile(uscita);
            letti[csv] = csv ? DocumentiCsv(scritto, gruppi.toInt()) : DocumentiXml(scritto);
            elenchi[csv] = Voci(run.Elenchi().msMancanti);
            // The count of documents with a report is left out: the XML file
            // checks more than the semicolon file does.
            riepiloghi[csv] = msg.testi().value(0).split(QStringLiteral("\r\n")).mid(0, 2);
        }
        const auto testo = [](const QList<DocumentoLetto> &dd) {
            QStringList t;
            for (const DocumentoLetto &d : dd)
                t << d.colonne.join(u';') + QStringLiteral(" => ") + d.voci.join(u' ');
            return t.join(u'\n');
        };
        // Compared as text, so a difference shows the documents in the failure message.
        QCOMPARE(testo(letti[true]), testo(letti[false]));
        // Five of the nine documents remain in the file.
        QCOMPARE(letti[false].size(), 5);
        QCOMPARE(elenchi[true], elenchi[false]);
        QCOMPARE(riepiloghi[true], riepiloghi[false]);
    }

    void righeAZero_data()
    {
        QTest::addColumn<bool>("righeA0");
        QTest::addColumn<QString>("riepilogo");
        QTest::addColumn<QStringList>("importi");
        // Both documents carry a report: a code that is none ("X") and the
        // amount 0.00.
        const QString segnalati = QStringLiteral("\r\n2 documenti hanno valori mancanti o non validi: vedere le segnalazioni");
        QTest::newRow("saltate") << false
                                 << QStringLiteral("Elaborazione terminata\r\nCi sono 2 righe con importo a 0 non estratte")
                                        + segnalati
                                 << QStringList{QStringLiteral("0.00"), QStringLiteral("5.00")};
        QTest::newRow("estratte") << true << QStringLiteral("Elaborazione terminata") + segnalati
                                  << QStringList{QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                                                 QStringLiteral("5.00")};
    }
    void righeAZero()
    {
        QFETCH(bool, righeA0);
        QFETCH(QString, riepilogo);
        QFETCH(QStringList, importi);
        // Two documents with the code "X": document 1 has lines of 0 and 0.0001, and document 2
        // has lines of 0 and 5.
        QVERIFY(Carica(QStringLiteral(
            "INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'X', 'N');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper)"
            " VALUES (2024, 1, '1', '10', '1', '.', 1, '2024-05-01', 'I');\n"
            "INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper)"
            " VALUES (2024, 2, '1', '10', '1', '.', 2, '2024-05-02', 'I');\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 1, 'FC', 0, 10);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 2, 'FC', 0.0001, 10);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 2, 1, 'FC', 0, 10);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 2, 2, 'SP', 5, 22);\n")));
        const QString uscita = dir.filePath(QStringLiteral("zero.xml"));
        ParametriExport p = Base(uscita);
        p.righeA0 = righeA0;
        EsportazioneTS run(msg);
        const auto esito = run.Esegui(db, conn, p);
        // The two lines of exactly 0 are skipped unless righeA0 is set. 0.0001 is never skipped
        // and is written as 0.00.
        QCOMPARE(esito.righeSaltate, righeA0 ? 0L : 2L);
        QCOMPARE(msg.testi().value(0), riepilogo);
        // The summary message carries the export's title.
        QCOMPARE(msg.voci.first().titolo, TitoloExport);
        QCOMPARE(Elementi(LeggiFile(uscita), QStringLiteral("importo")), importi);
        // 0.00 is below the schema's least amount: written, and reported.
        QVERIFY(Voci(run.Elenchi().msSegnalazioni).contains(QStringLiteral("importo Riga 2 in scheda 1 non valido")));
        QVERIFY(!ValidaXml(uscita));
    }
    // Another workstation commits while the year is read: an extraction of
    // the same year (everything deleted and numbered again), a document's
    // lines saved, documents deleted, a new document. The file and the
    // summary are those of the year before the change, as if it came after
    // the export: on PostgreSQL the change lands at that row; on SQLite it
    // waits for the read to end. Detailed and grouped.
    void altraPostazioneDuranteLaLettura_data()
    {
        QTest::addColumn<QString>("modifica");
        QTest::addColumn<bool>("raggruppa");
        QTest::addColumn<long>("riga");
        // Renumbers the year: 999 documents with numbers 5000 + k and amounts from 7 to 9.
        const QString estrazione = QStringLiteral("DELETE FROM VitralDett WHERE Anno = 2024;\n"
                                                  "DELETE FROM VitralTest WHERE Anno = 2024;\n")
                                   + DocumentiDel2024(1, 999, 5000, 7);
        const QString righe = QStringLiteral(
            "DELETE FROM VitralDett WHERE Anno = 2024 AND NumRif IN (1, 501, 700);\n"
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES"
            " (2024, 1, 1, 'FC', 50, 10), (2024, 1, 2, 'FC', 51, 10), (2024, 501, 2, 'SP', 52, 22),"
            " (2024, 700, 4, 'AD', 53, 10);\n");
        const QString eliminati = QStringLiteral(
            "DELETE FROM VitralDett WHERE Anno = 2024 AND NumRif IN (2, 501, 800);\n"
            "DELETE FROM VitralTest WHERE Anno = 2024 AND NumRif IN (2, 501, 800);\n");
        // One new document, 1001, with number 1001 and amounts from 9 to 11.
        const QString nuovo = DocumentiDel2024(1001, 1, 0, 9);
        const QList<std::pair<const char *, QString>> modifiche{
            {"estrazione", estrazione}, {"righe salvate", righe}, {"eliminati", eliminati}, {"nuovo", nuovo}};
        for (const auto &[nome, sql] : modifiche) {
            // Row 1502 is the second line of document 501: each document has three lines, so
            // documents 1 to 500 take rows 1 to 1500.
            QTest::addRow("%s, alla prima riga", nome) << sql << false << 1L;
            QTest::addRow("%s, a meta' di un documento", nome) << sql << false << 1502L;
            QTest::addRow("%s, raggruppato", nome) << sql << true << 1502L;
        }
    }
    void altraPostazioneDuranteLaLettura()
    {
        QFETCH(QString, modifica);
        QFETCH(bool, raggruppa);
        QFETCH(long, riga);
        // 1000 documents of three lines each: 3000 rows.
        QVERIFY(Carica(QStringLiteral("INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES"
                                      " ('1', '10', '1', 'RSSMRA80A01H501U', 'N');\n")
                       + DocumentiDel2024(1, 1000, 0, 1)));
        // Each export resets the messages and returns the outcome together with the file's bytes.
        const auto esporta = [&](const QString &nome, const std::function<void(long)> &allaRiga) {
            msg.azzera();
            ParametriExport p = Base(dir.filePath(nome));
            p.raggruppa = raggruppa;
            EsportazioneTS run(msg);
            run.mostraRiga = allaRiga;
            const auto esito = run.Esegui(db, conn, p);
            return std::pair{int(esito.stato), LeggiFile(p.nomeFile)};
        };
        // The export with nothing changed, used as the reference for the file and the summary.
        const auto prima = esporta(QStringLiteral("prima.xml"), {});
        QCOMPARE(prima.first, int(EsportazioneTS::Esito::Scritto));
        const QStringList riepilogo = msg.testi();

        AltraPostazione altra;
        const auto durante = esporta(QStringLiteral("durante.xml"), [&](long n) {
            if (n != riga)
                return;
            altra.Avvia(nomeDb, modifica);
            // No lock keeps it waiting there.
            if (VITRAL_PG)
                altra.Attendi();
        });
        // On SQLite the thread was not waited for in the callback, because its commit waits for
        // the read to end. It is joined here.
        altra.Attendi();
        QVERIFY2(altra.errore.isEmpty(), qPrintable(altra.errore));
        QCOMPARE(durante.first, int(EsportazioneTS::Esito::Scritto));
        // The summary and the bytes match the export made before the change.
        QCOMPARE(msg.testi(), riepilogo);
        QVERIFY(durante.second == prima.second);

        // The change is in the store, and in the next file.
        const auto dopo = esporta(QStringLiteral("dopo.xml"), {});
        QCOMPARE(dopo.first, int(EsportazioneTS::Esito::Scritto));
        // The change was committed, so the next export differs.
        QVERIFY(dopo.second != prima.second);
    }

    // The progress total is counted apart from the rows read: lines another
    // workstation adds or removes in between (here in a unit of work the
    // count does not see) leave it stale. The run ends showing the rows it
    // read, those the file holds, as the total and as the last row, and no
    // row beyond the total shown.
    void totaleDiRigheCambiateDopoIlConteggio_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("raggruppa");
        // Three added lines, each a fourth line of documents 1, 700 and 1500.
        const QString aggiunte = QStringLiteral(
            "INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES"
            " (2024, 1, 4, 'SR', 50, 10), (2024, 700, 4, 'SR', 51, 10), (2024, 1500, 4, 'TK', 52, 10)");
        const QString tolte = QStringLiteral("DELETE FROM VitralDett WHERE Anno = 2024 AND NumRif > 1200 AND RigDet > 1");
        QTest::newRow("righe aggiunte") << aggiunte << false;
        QTest::newRow("righe aggiunte, raggruppato") << aggiunte << true;
        QTest::newRow("righe tolte") << tolte << false;
        QTest::newRow("righe tolte, raggruppato") << tolte << true;
    }
    void totaleDiRigheCambiateDopoIlConteggio()
    {
        QFETCH(QString, cambio);
        QFETCH(bool, raggruppa);
        QVERIFY(Carica(QStringLiteral("INSERT INTO PianoConti (Gruppo, Mastro, Conto, CodFisc, flagOpposizione) VALUES"
                                      " ('1', '10', '1', 'RSSMRA80A01H501U', 'N');\n")
                       + DocumentiDel2024(1, 1500, 0, 1)));
        ParametriExport p = Base(dir.filePath(QStringLiteral("cambiate.xml")));
        p.raggruppa = raggruppa;
        EsportazioneTS run(msg);
        QList<long> totali;
        long ultima = 0;
        long oltre = 0;
        run.mostraTotale = [&](long n) { totali << n; };
        // ultima keeps the last row shown, and oltre counts the rows shown beyond the last total.
        run.mostraRiga = [&](long riga) {
            ultima = riga;
            if (!totali.isEmpty() && riga > totali.last())
                ++oltre;
        };
        EsportazioneTS::Esito esito;
        {
            // The change and the run share the connection and one unit of work, and the block ends
            // without Conferma.
            UnitaDiLavoro unita(db, conn);
            db.Esegui(conn, cambio);
            esito = run.Esegui(db, conn, p);
        }
        QCOMPARE(int(esito.stato), int(EsportazioneTS::Esito::Scritto));
        QVERIFY(!totali.isEmpty());
        // The last total shown equals the rows read, and so does the last row.
        QCOMPARE(totali.last(), esito.righe);
        QCOMPARE(ultima, esito.righe);
        QCOMPARE(oltre, 0L);
        // There is one importo per row read, so the file holds what was counted.
        QCOMPARE(long(Elementi(LeggiFile(p.nomeFile), QStringLiteral("importo")).size()), esito.righe);
    }
};

QTEST_MAIN(TstEsportazione)
#include "tst_esportazione.moc"
