#include "Rinumerazione.h"

#include "GestoreRecordset.h"
#include "Globali.h"
#include "UnitaDiLavoro.h"

#include <QList>

long RinumerazioneDocumenti::SpostaRegMan(int anno)
{
    GestoreDb &db = DbPrincipale();
    QList<long> numeri;
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db, gsConnDb, {},
                                  QStringLiteral("SELECT VitralTest.NumRif FROM VitralTest WHERE VitralTest.Anno = ?"
                                                 " ORDER BY VitralTest.NumRif"),
                                  false, GestoreRecordset::Snapshot, {anno});
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            numeri << long(rs.LeggiIntero(h, QStringLiteral("VitralTest.NumRif")));
        rs.Chiudi(h);
    }

    long mlUltNumRif = 0;
    for (const long vecchio : numeri) {
        ++mlUltNumRif;
        if (vecchio == mlUltNumRif)
            continue;
        UnitaDiLavoro spostamento(db, gsConnDb);
        const QVariantList valori{qlonglong(mlUltNumRif), qlonglong(vecchio), anno};
        db.Esegui(gsConnDb, QStringLiteral("UPDATE VitralDett SET NumRif = ? WHERE NumRif = ? AND Anno = ?"), valori);
        db.Esegui(gsConnDb, QStringLiteral("UPDATE VitralTest SET NumRif = ? WHERE NumRif = ? AND Anno = ?"), valori);
        spostamento.Conferma();
    }
    return mlUltNumRif;
}
