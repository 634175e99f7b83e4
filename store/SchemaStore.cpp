#include "SchemaStore.h"

#include "GestoreDb.h"

namespace {

// Required columns are NOT NULL; the one-letter codes carry their defaults so
// that a writer naming only some columns still stores a valid document.
const char *const kVitralTest =
    "CREATE TABLE IF NOT EXISTS VitralTest ("
    "Anno SMALLINT NOT NULL, "
    "NumRif INTEGER NOT NULL, "
    "GruppoCli VARCHAR(10) NOT NULL, MastroCli VARCHAR(10) NOT NULL, ContoCli VARCHAR(20) NOT NULL, "
    "Tipo VARCHAR(2), "
    "ManAut VARCHAR(1) DEFAULT 'M' NOT NULL, "
    "pIva VARCHAR(28), "
    "PreDoc VARCHAR(20) NOT NULL, "
    "NumDoc INTEGER NOT NULL, "
    "DataDoc DATE NOT NULL, "
    "DataPag DATE, "
    "PagAnt VARCHAR(1) DEFAULT 'N' NOT NULL, "
    "FlagOper VARCHAR(1) DEFAULT 'I' NOT NULL, "
    "PreDocNC VARCHAR(20), NumDocNC INTEGER, DataDocNC DATE, "
    "Scartare VARCHAR(1) DEFAULT 'N' NOT NULL, "
    "TotDoc NUMERIC(19,4), "
    "TotRighe NUMERIC(19,4), "
    "RigheNonDef INTEGER, "
    "RigheScartate VARCHAR(1) DEFAULT 'N' NOT NULL, "
    "SpeseScartate VARCHAR(1) DEFAULT 'N' NOT NULL, "
    "AnnoFat SMALLINT, NumRifFat INTEGER, "
    "pagamentoTracciato VARCHAR(1) DEFAULT 'N' NOT NULL, "
    "tipoDocumento VARCHAR(1) DEFAULT 'F' NOT NULL, "
    "PRIMARY KEY (Anno, NumRif))";

const char *const kVitralTestDataDoc = "CREATE INDEX IF NOT EXISTS VitralTestDataDoc ON VitralTest (Anno, DataDoc)";

const char *const kVitralDett =
    "CREATE TABLE IF NOT EXISTS VitralDett ("
    "Anno SMALLINT NOT NULL, "
    "NumRif INTEGER NOT NULL, "
    "RigDet INTEGER NOT NULL, "
    "TipoSpesa VARCHAR(2), "
    "FlagTipoSpesa VARCHAR(1), "
    "Importo NUMERIC(19,4), "
    "AnnoFat SMALLINT, NumRifFat INTEGER, "
    "RigDetFat INTEGER, "
    "RigDetSpesa INTEGER, "
    "Aliquota NUMERIC(9,4), "
    "Natura VARCHAR(10), "
    "PRIMARY KEY (Anno, NumRif, RigDet))";

} // namespace

QStringList SchemaStore::Istruzioni()
{
    return {QString::fromLatin1(kVitralTest), QString::fromLatin1(kVitralDett),
            QString::fromLatin1(kVitralTestDataDoc)};
}

void SchemaStore::CreaTabelle(GestoreDb &db, const QString &connessione)
{
    // Each statement stands alone ("IF NOT EXISTS"), so that a database that
    // lost one table gets it back; the check is the server's own, in the
    // schema the connection works in.
    for (const QString &sql : Istruzioni())
        db.Esegui(connessione, sql);
}
