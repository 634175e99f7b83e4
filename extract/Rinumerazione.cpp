#include "Rinumerazione.h"

#include "GestoreRecordset.h"
#include "Globali.h"
#include "UnitaDiLavoro.h"

#include <QList>
#include <QPair>

namespace {

// Documents moved by one statement at most.
constexpr qsizetype kPerIstruzione = 200;

// Gives the documents of the year in `tabella` their new numbers, `segno`
// times each of `spostati` (old number, new number): first every moved one
// to the opposite of its new number, which no document holds, then back,
// so that no new number meets an old one not yet moved.
void rinumera(GestoreDb &db, const QString &tabella, int anno, const QList<QPair<long, long>> &spostati, bool indietro)
{
    for (qsizetype da = 0; da < spostati.size(); da += kPerIstruzione) {
        const QList<QPair<long, long>> parte = spostati.mid(da, kPerIstruzione);
        QString casi;
        QString elenco;
        QVariantList valori;
        for (const auto &[vecchio, nuovo] : parte) {
            // A server resolves the type of a bare placeholder as text.
            casi += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
            valori << qlonglong(indietro ? -nuovo : vecchio) << qlonglong(indietro ? nuovo : -nuovo);
        }
        valori << anno;
        for (const auto &[vecchio, nuovo] : parte) {
            elenco += elenco.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            valori << qlonglong(indietro ? -nuovo : vecchio);
        }
        db.Esegui(gsConnDb,
                  QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET NumRif = CASE NumRif") + casi
                      + QStringLiteral(" END WHERE Anno = ? AND NumRif IN (") + elenco + u')',
                  valori);
    }
}

} // namespace

long RinumerazioneDocumenti::SpostaRegMan(int anno)
{
    GestoreDb &db = DbPrincipale();
    QList<QPair<long, long>> spostati;
    long mlUltNumRif = 0;
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db, gsConnDb, {},
                                  QStringLiteral("SELECT VitralTest.NumRif FROM VitralTest WHERE VitralTest.Anno = ?"
                                                 " ORDER BY VitralTest.NumRif"),
                                  false, GestoreRecordset::Snapshot, {anno});
        for (; !rs.FineDati(h); rs.MuoviSucc(h)) {
            const long vecchio = long(rs.LeggiIntero(h, QStringLiteral("VitralTest.NumRif")));
            if (vecchio != ++mlUltNumRif)
                spostati.append({vecchio, mlUltNumRif});
        }
        rs.Chiudi(h);
    }
    if (spostati.isEmpty())
        return mlUltNumRif;
    UnitaDiLavoro spostamento(db, gsConnDb);
    for (const bool indietro : {false, true})
        for (const QString &tabella : {QStringLiteral("VitralDett"), QStringLiteral("VitralTest")})
            rinumera(db, tabella, anno, spostati, indietro);
    spostamento.Conferma();
    return mlUltNumRif;
}
