#include "CreaDemo.h"

#include "ErroreVb.h"
#include "GestoreDb.h"
#include "SchemaStore.h"
#include "ScriptSql.h"
#include "Testo.h"
#include "UnitaDiLavoro.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The scripts of a folder in name order (byte order, as "ls" in the C
// locale shows them).
QStringList script(const QString &cartella)
{
    QStringList nomi = QDir(cartella).entryList({QStringLiteral("*.sql")}, QDir::Files);
    std::sort(nomi.begin(), nomi.end());
    QStringList percorsi;
    for (const QString &n : nomi)
        percorsi << QDir(cartella).filePath(n);
    return percorsi;
}

void eseguiCartella(GestoreDb &db, const QString &conn, const QString &cartella)
{
    for (const QString &f : script(cartella))
        ScriptSql::EseguiFile(db, conn, f);
}

// An empty file is an empty SQLite database.
void nuovoFileSqlite(const QString &file)
{
    QFile::remove(file);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        throw ErroreVb(ErroreVb::FileNonTrovato, QStringLiteral("Impossibile creare il file '%1'.").arg(file));
}

void scriviIni(const QString &file, const QString &testo)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErroreVb(ErroreVb::FileNonTrovato, QStringLiteral("Impossibile scrivere il file '%1'.").arg(file));
    QString righe = testo;
    righe.replace(u'\n', QStringLiteral("\r\n"));
    f.write(Cp1252::codifica(righe));
}

// Runs the work as one unit, so that a failed script leaves no half-made
// database behind on a server.
template <typename F>
void inUnita(GestoreDb &db, const QString &conn, F &&lavoro)
{
    UnitaDiLavoro unita(db, conn);
    lavoro();
    unita.Conferma();
}

} // namespace

void CreaDemo::CreaTabelleDitta(GestoreDb &db, const QString &connessione, const QString &sorgenti)
{
    eseguiCartella(db, connessione, QDir(sorgenti).filePath(QStringLiteral("schema")));
    SchemaStore::CreaTabelle(db, connessione);
}

QStringList CreaDemo::TabelleDitta(const QString &sorgenti)
{
    static const QRegularExpression crea(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList tabelle;
    QStringList istruzioni;
    for (const QString &f : script(QDir(sorgenti).filePath(QStringLiteral("schema")))) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            istruzioni << ScriptSql::Istruzioni(QString::fromUtf8(file.readAll()));
    }
    istruzioni << SchemaStore::Istruzioni();
    for (const QString &s : istruzioni) {
        const auto m = crea.match(s);
        if (m.hasMatch())
            tabelle << m.captured(1);
    }
    return tabelle;
}

EsitoDemo CreaDemo::Crea(const OpzioniDemo &opzioni)
{
    const QDir cartella(opzioni.cartella);
    if (!cartella.mkpath(QStringLiteral(".")) || !cartella.mkpath(QStringLiteral("export")))
        throw ErroreVb(ErroreVb::FileNonTrovato, QStringLiteral("Impossibile creare la cartella '%1'.").arg(opzioni.cartella));
    const QDir sorgenti(opzioni.sorgenti);
    const QString assoluta = cartella.absolutePath();

    EsitoDemo esito;
    esito.fileMenu = cartella.absoluteFilePath(QStringLiteral("menu.db"));
    esito.fileIni = cartella.absoluteFilePath(QStringLiteral("nordawin.ini"));
    esito.fileIni2 = cartella.absoluteFilePath(QStringLiteral("ditta.ini"));

    GestoreDb db;
    const bool odbc = !opzioni.odbc.trimmed().isEmpty();
    if (odbc) {
        esito.nomeDbDitta = IniziaCon(opzioni.odbc.trimmed(), QStringLiteral("ODBC;")) ? opzioni.odbc.trimmed()
                                                                                         : QStringLiteral("ODBC;") + opzioni.odbc.trimmed();
    } else {
        esito.nomeDbDitta = cartella.absoluteFilePath(QStringLiteral("ditta.db"));
        nuovoFileSqlite(esito.nomeDbDitta);
    }
    const QString ditta = db.ApriConnessione(esito.nomeDbDitta);
    inUnita(db, ditta, [&] {
        if (odbc && opzioni.ricrea) {
            const QStringList tabelle = TabelleDitta(opzioni.sorgenti);
            for (auto it = tabelle.crbegin(); it != tabelle.crend(); ++it)
                db.Esegui(ditta, QStringLiteral("DROP TABLE IF EXISTS ") + *it);
        }
        CreaTabelleDitta(db, ditta, opzioni.sorgenti);
        eseguiCartella(db, ditta, sorgenti.filePath(QStringLiteral("dati")));
    });
    db.ChiudiConnessione(ditta);

    nuovoFileSqlite(esito.fileMenu);
    const QString menu = db.ApriConnessione(esito.fileMenu);
    inUnita(db, menu, [&] {
        eseguiCartella(db, menu, sorgenti.filePath(QStringLiteral("menu/schema")));
        eseguiCartella(db, menu, sorgenti.filePath(QStringLiteral("menu/dati")));
    });
    db.ChiudiConnessione(menu);

    scriviIni(esito.fileIni,
              QStringLiteral("; Ditta dimostrativa di Vitral: file INI principale (creato da creademo).\n"
                             "[Parametri Generali]\n"
                             "NumIni=0\n"
                             "OrdIniDBase=%1\n"
                             "VisParam=NO\n"
                             "BeepCome=\n"
                             "[Lista File Ini]\n"
                             "OrdIniDBase1=%1\n"
                             "[Menu]\n"
                             "NomeDB=%2\n"
                             "PathExe=%3\n"
                             "DriveDB=\n"
                             "Connect=\n"
                             "[Config]\n"
                             "LisSpostaCurs=N\n"
                             "[Configurazioni]\n"
                             "FormatData=dd/mm/yyyy\n"
                             "[Risoluzione Video]\n"
                             "Generale=-1\n")
                  .arg(esito.fileIni2, esito.fileMenu, sorgenti.absoluteFilePath(QStringLiteral("openssl"))));
    scriviIni(esito.fileIni2,
              QStringLiteral("; Ditta dimostrativa di Vitral: file INI della ditta (creato da creademo).\n"
                             "[Base]\n"
                             "DirVitral=%1/export/\n"
                             "DriveDB=\n"
                             "DirDB=\n")
                  .arg(assoluta));
    return esito;
}
