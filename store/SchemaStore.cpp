#include "SchemaStore.h"

#include "GestoreDb.h"

QStringList SchemaStore::Istruzioni()
{
    return {
        QStringLiteral("CREATE TABLE VitralTest ("
                       "Anno SMALLINT NOT NULL, "
                       "NumRif INTEGER NOT NULL, "
                       "GruppoCli VARCHAR(10), MastroCli VARCHAR(10), ContoCli VARCHAR(20), "
                       "Tipo VARCHAR(2), "
                       "ManAut VARCHAR(1) DEFAULT 'M', "
                       "pIva VARCHAR(20), "
                       "PreDoc VARCHAR(10), "
                       "NumDoc INTEGER, "
                       "DataDoc DATE, "
                       "DataPag DATE, "
                       "PagAnt VARCHAR(1) DEFAULT 'N', "
                       "FlagOper VARCHAR(1) DEFAULT 'I', "
                       "PreDocNC VARCHAR(10), NumDocNC INTEGER, DataDocNC DATE, "
                       "Scartare VARCHAR(1) DEFAULT 'N', "
                       "TotDoc NUMERIC(19,4), "
                       "TotRighe NUMERIC(19,4), "
                       "RigheNonDef INTEGER, "
                       "RigheScartate VARCHAR(1) DEFAULT 'N', "
                       "SpeseScartate VARCHAR(1) DEFAULT 'N', "
                       "AnnoFat SMALLINT, NumRifFat INTEGER, "
                       "pagamentoTracciato VARCHAR(1) DEFAULT 'N', "
                       "tipoDocumento VARCHAR(1) DEFAULT 'F', "
                       "PRIMARY KEY (Anno, NumRif))"),
        QStringLiteral("CREATE TABLE VitralDett ("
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
                       "PRIMARY KEY (Anno, NumRif, RigDet))"),
        QStringLiteral("CREATE INDEX VitralTestDataDoc ON VitralTest (Anno, DataDoc)"),
    };
}

void SchemaStore::CreaTabelle(GestoreDb &db, const QString &connessione)
{
    if (db.DatabaseDao(connessione).EsisteTabella(QStringLiteral("VitralTest")))
        return;
    for (const QString &sql : Istruzioni())
        db.Esegui(connessione, sql);
}
