#include "SchemaStore.h"

#include "GestoreDb.h"

#include <span>

namespace {

struct ColonnaStore
{
    const char *nome;
    const char *dichiarazione;
};

struct TabellaStore
{
    const char *nome;
    std::span<const ColonnaStore> colonne;
    const char *chiave;
};

// Required columns are NOT NULL; the one-letter codes carry their defaults so
// that a writer naming only some columns still stores a valid document.
constexpr ColonnaStore kVitralTest[] = {
    {"Anno", "SMALLINT NOT NULL"},
    {"NumRif", "INTEGER NOT NULL"},
    {"GruppoCli", "VARCHAR(10) NOT NULL"},
    {"MastroCli", "VARCHAR(10) NOT NULL"},
    {"ContoCli", "VARCHAR(20) NOT NULL"},
    {"Tipo", "VARCHAR(2)"},
    {"ManAut", "VARCHAR(1) DEFAULT 'M' NOT NULL"},
    {"pIva", "VARCHAR(28)"},
    {"PreDoc", "VARCHAR(20) NOT NULL"},
    {"NumDoc", "INTEGER NOT NULL"},
    {"DataDoc", "DATE NOT NULL"},
    {"DataPag", "DATE"},
    {"PagAnt", "VARCHAR(1) DEFAULT 'N' NOT NULL"},
    {"FlagOper", "VARCHAR(1) DEFAULT 'I' NOT NULL"},
    {"PreDocNC", "VARCHAR(20)"},
    {"NumDocNC", "INTEGER"},
    {"DataDocNC", "DATE"},
    {"Scartare", "VARCHAR(1) DEFAULT 'N' NOT NULL"},
    {"TotDoc", "NUMERIC(19,4)"},
    {"TotRighe", "NUMERIC(19,4)"},
    {"RigheNonDef", "INTEGER"},
    {"RigheScartate", "VARCHAR(1) DEFAULT 'N' NOT NULL"},
    {"SpeseScartate", "VARCHAR(1) DEFAULT 'N' NOT NULL"},
    {"AnnoFat", "SMALLINT"},
    {"NumRifFat", "INTEGER"},
    {"pagamentoTracciato", "VARCHAR(1) DEFAULT 'N' NOT NULL"},
    {"tipoDocumento", "VARCHAR(1) DEFAULT 'F' NOT NULL"},
};

constexpr ColonnaStore kVitralDett[] = {
    {"Anno", "SMALLINT NOT NULL"},
    {"NumRif", "INTEGER NOT NULL"},
    {"RigDet", "INTEGER NOT NULL"},
    {"TipoSpesa", "VARCHAR(2)"},
    {"FlagTipoSpesa", "VARCHAR(1)"},
    {"Importo", "NUMERIC(19,4)"},
    {"AnnoFat", "SMALLINT"},
    {"NumRifFat", "INTEGER"},
    {"RigDetFat", "INTEGER"},
    {"RigDetSpesa", "INTEGER"},
    {"Aliquota", "NUMERIC(9,4)"},
    {"Natura", "VARCHAR(10)"},
};

constexpr TabellaStore kTabelle[] = {
    {"VitralTest", kVitralTest, "Anno, NumRif"},
    {"VitralDett", kVitralDett, "Anno, NumRif, RigDet"},
};

const char *const kVitralTestDataDoc = "CREATE INDEX IF NOT EXISTS VitralTestDataDoc ON VitralTest (Anno, DataDoc)";

QString creaTabella(const TabellaStore &t)
{
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + QLatin1String(t.nome) + QStringLiteral(" (");
    for (const ColonnaStore &c : t.colonne)
        sql += QLatin1String(c.nome) + u' ' + QLatin1String(c.dichiarazione) + QStringLiteral(", ");
    return sql + QStringLiteral("PRIMARY KEY (") + QLatin1String(t.chiave) + QStringLiteral("))");
}

// The index is there, on the table `tabella` the connection's statements
// reach (on PostgreSQL, that of the first schema in its search path that
// has one); false where the catalogue is unknown (another ODBC database),
// which leaves the creation's own "IF NOT EXISTS" to tell.
bool esisteIndice(GestoreDb &db, const QString &connessione, const QString &indice, const QString &tabella)
{
    const Dialetto dialetto = db.dialetto(connessione);
    if (dialetto == Dialetto::AltroOdbc)
        return false;
    const QString sql = dialetto == Dialetto::PostgreSQL
                            ? QStringLiteral("SELECT 1 FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                                             "JOIN pg_class t ON t.oid = x.indrelid WHERE lower(i.relname) = lower(?) "
                                             "AND lower(t.relname) = lower(?) AND pg_table_is_visible(t.oid)")
                            : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)");
    LettoreSql righe = db.Leggi(connessione, sql,
                                dialetto == Dialetto::PostgreSQL ? QVariantList{indice, tabella} : QVariantList{indice});
    return righe.Successiva();
}

// ErroreVb 3265 naming the columns that a table there is lacks (an older
// or foreign database), which every window and run of the store reads.
void verificaColonne(GestoreDb &db, const QString &connessione)
{
    const DatabaseDao dao = db.DatabaseDao(connessione);
    for (const TabellaStore &t : kTabelle) {
        const QString tabella = QLatin1String(t.nome);
        if (!dao.EsisteTabella(tabella))
            continue;
        const auto presenti = dao.Colonne(tabella);
        QStringList mancanti;
        for (const ColonnaStore &c : t.colonne)
            if (!presenti.contains(QString::fromLatin1(c.nome).toLower()))
                mancanti << QLatin1String(c.nome);
        if (!mancanti.isEmpty())
            throw ErroreVb(ErroreVb::CampoNonTrovato,
                           QStringLiteral("Nella tabella %1 del database della ditta mancano le colonne %2: "
                                          "aggiornare la struttura del database.")
                               .arg(tabella, mancanti.join(QStringLiteral(", "))));
    }
}

} // namespace

QStringList SchemaStore::Istruzioni()
{
    QStringList istruzioni;
    for (const TabellaStore &t : kTabelle)
        istruzioni << creaTabella(t);
    return istruzioni << QString::fromLatin1(kVitralTestDataDoc);
}

void SchemaStore::CreaTabelle(GestoreDb &db, const QString &connessione)
{
    // A database refused is left as it was.
    verificaColonne(db, connessione);
    // Only what is missing is created, so that a database that lost one
    // table gets it back, while a login that may read and write the tables
    // but not create (PostgreSQL checks that right, and the ownership of the
    // table for an index, before "IF NOT EXISTS"), or a server that takes
    // reads only, still opens a complete database. The check is the
    // server's own, on the tables the connection's statements reach.
    const DatabaseDao dao = db.DatabaseDao(connessione);
    for (const TabellaStore &t : kTabelle)
        if (!dao.EsisteTabella(QLatin1String(t.nome)))
            db.Esegui(connessione, creaTabella(t));
    if (!esisteIndice(db, connessione, QStringLiteral("VitralTestDataDoc"), QStringLiteral("VitralTest")))
        db.Esegui(connessione, QString::fromLatin1(kVitralTestDataDoc));
}
