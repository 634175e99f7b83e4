/*
 * Helpers the export tests share: a message recorder, a firm database, a schema check of written
 * XML and the openssl steps that make a test key and read encrypted codes back. MessaggiRegistrati
 * logs every message and error the export shows, answers in the order the test queued, and lets a
 * test react through allaVoce while each message is being shown. The database helpers create the
 * tables, then empty them between cases. The certificate helper writes the key files that Decifra
 * later takes as its `chiave`.
 */
#include "SupportoExport.h"

#include "GestoreRecordset.h"
#include "SchemaStore.h"
#include "ScriptSql.h"
#include "SupportoPg.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

// Answers from the front of `risposte`, one per call, and falls back to `predefinito` once the
// queue is empty; with risposte {2}, the first call returns 2 and the second returns the message's
// default.
int MessaggiRegistrati::Messaggio(const QString &testo, const QStringList &pulsanti, const QString &titolo,
                                  int predefinito)
{
    // The entry is appended before the hook runs, so constLast() hands the hook this very message.
    voci.append({testo, pulsanti, titolo, predefinito, false});
    if (allaVoce)
        allaVoce(voci.constLast());
    return risposte.isEmpty() ? predefinito : risposte.takeFirst();
}

// Errors take no answer from `risposte`; they are logged as a one-button entry flagged `errore`,
// with text "Errore(number): description" and `dopo` added at the end.
void MessaggiRegistrati::Errore(const ErroreVb &errore, const QString &dopo)
{
    voci.append({QStringLiteral("Errore(%1): %2").arg(errore.numero()).arg(errore.descrizione()) + dopo,
                 {QStringLiteral("&Ok")}, {}, 1, true});
    if (allaVoce)
        allaVoce(voci.constLast());
}

// Only the texts, in the order shown, so a test can compare them with one expected list.
QStringList MessaggiRegistrati::testi() const
{
    QStringList t;
    for (const Voce &v : voci)
        t << v.testo;
    return t;
}

// The source folder comes from the VITRAL_SORGENTI macro, fixed at compile time.
QString SupportoExport::cartellaSorgenti()
{
    return QStringLiteral(VITRAL_SORGENTI);
}

ParametriExport SupportoExport::Parametri2024(const QString &file)
{
    ParametriExport p;
    p.anno = QStringLiteral("2024");
    p.dataDa = QStringLiteral("01/01/2024");
    p.dataA = QStringLiteral("31/12/2024");
    p.nomeFile = file;
    p.cfProprietario = QStringLiteral("01234567890");
    p.partitaIva = QStringLiteral("01234567890");
    p.criptato = false;
    p.raggruppa = false;
    return p;
}

void SupportoExport::CreaTabelle(GestoreDb &db, const QString &conn)
{
    // The database is new: no test for existing tables (through ODBC that
    // test also sees the tables of other schemas).
    for (const QString &sql : SchemaStore::Istruzioni())
        db.Esegui(conn, sql);
    ScriptSql::EseguiFile(db, conn, cartellaSorgenti() + QStringLiteral("/tools/demo/schema/10-anagrafiche.sql"));
}

void SupportoExport::Svuota(GestoreDb &db, const QString &conn)
{
    // Only rows go; the tables stay, so the next case can reuse the same database.
    for (const char *t : {"VitralDett", "VitralTest", "PianoConti"})
        db.Esegui(conn, QStringLiteral("DELETE FROM ") + QLatin1String(t));
}

QString SupportoExport::NuovoSqlite(const QString &cartella)
{
    // The counter persists across calls within the process, so the names run ditta1.db, ditta2.db
    // and so on, and no call reuses a file; an empty name means creation failed.
    static int n = 0;
    const QString nome = QDir(cartella).filePath(QStringLiteral("ditta%1.db").arg(++n));
    return SupportoPg::nuovoSqlite(nome) ? nome : QString();
}

bool SupportoExport::ValidaXml(const QString &file, QString *errori)
{
    // VITRAL_SCHEMA_XSD, when set, replaces the project's copy of the schema.
    QString xsd = qEnvironmentVariable("VITRAL_SCHEMA_XSD");
    if (xsd.isEmpty())
        xsd = cartellaSorgenti() + QStringLiteral("/tests/schema/730_precompilata.xsd");
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), xsd, file});
    p.waitForFinished(-1);
    if (errori)
        *errori = QString::fromLocal8Bit(p.readAllStandardError());
    // A crash of xmllint counts as failure even when its exit code reads 0.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool SupportoExport::CreaCertificato(const QString &cartella, QString *errore)
{
    QProcess p;
    p.setWorkingDirectory(cartella);
    // -nodes leaves the private key unencrypted, so Decifra can use it with no passphrase; -subj
    // keeps openssl from prompting.
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:1024"),
             QStringLiteral("-keyout"), QStringLiteral("chiave.pem"), QStringLiteral("-out"),
             QStringLiteral("SanitelCF.cer"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-nodes"),
             QStringLiteral("-subj"), QStringLiteral("/CN=Prova Sanitel")});
    p.waitForFinished(-1);
    if (errore)
        *errore = QString::fromLocal8Bit(p.readAllStandardError());
    // The certificate file must exist too, not just a zero exit code.
    return p.exitCode() == 0 && QFile::exists(QDir(cartella).filePath(QStringLiteral("SanitelCF.cer")));
}

QString SupportoExport::Decifra(const QString &base64, const QString &chiave)
{
    // The temporary folder and the encrypted bytes in it are removed when the function returns.
    QTemporaryDir dir;
    const QString enc = dir.filePath(QStringLiteral("enc.bin"));
    ScriviFile(enc, QByteArray::fromBase64(base64.toLatin1()));
    QProcess p;
    p.start(QStringLiteral("openssl"), {QStringLiteral("pkeyutl"), QStringLiteral("-decrypt"),
                                        QStringLiteral("-inkey"), chiave, QStringLiteral("-in"), enc,
                                        QStringLiteral("-pkeyopt"), QStringLiteral("rsa_padding_mode:pkcs1")});
    p.waitForFinished(-1);
    // A failure returns a marked text with openssl's complaint, so a failed comparison shows why.
    if (p.exitCode() != 0)
        return QStringLiteral("<non decifrabile: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromLatin1(p.readAllStandardOutput());
}

QStringList SupportoExport::Voci(const QString &elenco)
{
    // The list starts with a separator, so the first piece is empty; for an empty `elenco`, split
    // gives one empty piece, which is dropped, giving an empty list.
    QStringList v = elenco.split(QStringLiteral("\r\n"));
    if (!v.isEmpty() && v.first().isEmpty())
        v.removeFirst();
    return v;
}
