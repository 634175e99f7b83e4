#include "DocumentoSorgente.h"

#include "GestoreRecordset.h"
#include "Globali.h"
#include "MenuClient.h"
#include "RegoleTestata.h"
#include "Testo.h"

namespace {

void Lancia(MenuClient &menu, const QString &primo, const QString &secondo)
{
    gsKeyPrgPrim = primo;
    gsKeyPrgSec = secondo;
    menu.LanciaProgramma(QStringLiteral("Tutti"), QString());
}

} // namespace

DocumentoSorgente::Esito DocumentoSorgente::Apri(GestoreDb &db, const QString &connessione, MenuClient &menu,
                                                 const QString &annoFat, const QString &numRifFat, bool primaNota)
{
    if (!RegoleTestata::FonteApribile(annoFat, numRifFat))
        return Esito::NessunaFonte;
    const int anno = int(goUtil.Valore(QVariant(annoFat)).intero());
    const long numero = long(goUtil.EsNumero(QVariant(numRifFat)));
    if (!primaNota)
        return ApriFattura(db, connessione, menu, anno, numero);
    menu.ImpostaVarLancio(QStringLiteral("PNAnno"), anno);
    menu.ImpostaVarLancio(QStringLiteral("PNNumReg"), qlonglong(numero));
    Lancia(menu, QStringLiteral("PN"), QStringLiteral("X"));
    return Esito::Lanciato;
}

DocumentoSorgente::Esito DocumentoSorgente::ApriFattura(GestoreDb &db, const QString &connessione, MenuClient &menu,
                                                        int anno, long numero)
{
    QString accompagnatoria;
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db, connessione, {},
                                  QStringLiteral("SELECT FattAccomp FROM FatTest WHERE Anno = ? AND NumRif = ?"), false,
                                  GestoreRecordset::Snapshot, {anno, qlonglong(numero)});
        if (rs.Vuoto(h))
            return Esito::FatturaInesistente;
        accompagnatoria = rs.LeggiTesto(h, QStringLiteral("FattAccomp")).trimmed();
    }
    menu.ImpostaVarLancio(QStringLiteral("FatAnno"), anno);
    menu.ImpostaVarLancio(QStringLiteral("FatNumRif"), qlonglong(numero));
    const QString secondo = UgualeTesto(accompagnatoria, QStringLiteral("D"))   ? QStringLiteral("Dett")
                            : UgualeTesto(accompagnatoria, QStringLiteral("S")) ? QStringLiteral("Acc")
                                                                                : QStringLiteral("Dir");
    Lancia(menu, QStringLiteral("Fatture"), secondo);
    return Esito::Lanciato;
}
