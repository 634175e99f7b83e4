#include "Rinumerazione.h"

#include "GestoreRecordset.h"
#include "Globali.h"
#include "NumeriDiAttesa.h"
#include "UnitaDiLavoro.h"

#include <QList>
#include <QSet>

namespace {

// Documents moved by one statement at most.
constexpr qsizetype kPerIstruzione = 200;

// A moved document: its old number, the one it waits at, its new one.
struct Spostamento
{
    long long vecchio;
    long long attesa;
    long long nuovo;
};

// Gives the documents of the year in `tabella` the numbers they wait at, or
// from there (`indietro`) their new ones. The numbers they wait at are held
// by no document and are no new number, so that no number a statement gives
// meets one not yet moved.
void rinumera(GestoreDb &db, const QString &tabella, int anno, const QList<Spostamento> &spostati, bool indietro)
{
    for (qsizetype da = 0; da < spostati.size(); da += kPerIstruzione) {
        const QList<Spostamento> parte = spostati.mid(da, kPerIstruzione);
        QString casi;
        QString elenco;
        QVariantList valori;
        for (const Spostamento &s : parte) {
            // A server resolves the type of a bare placeholder as text.
            casi += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
            valori << qlonglong(indietro ? s.attesa : s.vecchio) << qlonglong(indietro ? s.nuovo : s.attesa);
        }
        valori << anno;
        for (const Spostamento &s : parte) {
            elenco += elenco.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            valori << qlonglong(indietro ? s.attesa : s.vecchio);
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
    QList<Spostamento> spostati;
    QSet<long long> vecchi;
    long mlUltNumRif = 0;
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db, gsConnDb, {},
                                  QStringLiteral("SELECT VitralTest.NumRif FROM VitralTest WHERE VitralTest.Anno = ?"
                                                 " ORDER BY VitralTest.NumRif"),
                                  false, GestoreRecordset::Snapshot, {anno});
        for (; !rs.FineDati(h); rs.MuoviSucc(h)) {
            const long long vecchio = rs.LeggiIntero(h, QStringLiteral("VitralTest.NumRif"));
            if (vecchio != ++mlUltNumRif) {
                spostati.append({vecchio, 0, mlUltNumRif});
                vecchi.insert(vecchio);
            }
        }
        rs.Chiudi(h);
    }
    if (spostati.isEmpty())
        return mlUltNumRif;
    // The moved documents wait below 1, where other programs may have left
    // documents too; the documents not moved hold numbers from 1 on.
    const QList<long long> attese =
        NumeriDiAttesa(spostati.size(), [&vecchi](long long n) { return vecchi.contains(n); });
    for (qsizetype i = 0; i < spostati.size(); ++i)
        spostati[i].attesa = attese.at(i);
    UnitaDiLavoro spostamento(db, gsConnDb);
    for (const bool indietro : {false, true})
        for (const QString &tabella : {QStringLiteral("VitralDett"), QStringLiteral("VitralTest")})
            rinumera(db, tabella, anno, spostati, indietro);
    spostamento.Conferma();
    return mlUltNumRif;
}
