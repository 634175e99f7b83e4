#include "NordaTsCob.h"

#include "DbMenu.h"
#include "ErroreVb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "Testo.h"

#include <QComboBox>

#include <algorithm>

namespace {

// The code of a user row: what follows the ordering prefix, without the
// modes. A Codice without a blank is all code.
QString codiceUtente(const QString &codice)
{
    const qsizetype blank = codice.indexOf(u' ');
    QString c = (blank < 0 ? codice : codice.mid(blank)).trimmed();
    const qsizetype trattino = c.indexOf(u'-');
    if (trattino >= 0)
        c = c.left(trattino).trimmed();
    return c;
}

} // namespace

QList<VoceTipoSpesa> ElencoTipiSpesa(GestoreDb &db, const QString &connessioneMenu, int modo)
{
    QList<VoceTipoSpesa> righe;
    bool letto = false;
    try {
        GestoreRecordset rs;
        // The mode's digits after the first "-" are found by LIKE '%-%<mode>%'
        // (some "-" before them), which both databases understand alike.
        const QString h = rs.Apri(db, connessioneMenu, {},
                                  QStringLiteral("SELECT Codice, Descrizione FROM Decodifiche "
                                                 "WHERE UPPER(TipoTab) = UPPER(?) AND (Codice LIKE ? OR Codice NOT LIKE ?)"),
                                  false, GestoreRecordset::Snapshot,
                                  {QStringLiteral("TsTipoSpesa"), QStringLiteral("%-%") + QString::number(modo) + u'%',
                                   QStringLiteral("%-%")});
        letto = !rs.Vuoto(h);
        for (; letto && !rs.FineDati(h); rs.MuoviSucc(h))
            righe.append({rs.LeggiTesto(h, QStringLiteral("Decodifiche.Codice")),
                          rs.LeggiTesto(h, QStringLiteral("Decodifiche.Descrizione"))});
        rs.Chiudi(h);
    } catch (const ErroreVb &) {
        // Not open or not readable: the built-in list, or the rows read so far.
    }
    if (!letto)
        return TipiSpesa::ElencoPredefinito(modo);

    // Ordered here rather than by the server, whose collation may ignore
    // blanks and punctuation: the prefixes sort as the suite's database did.
    std::stable_sort(righe.begin(), righe.end(), [](const VoceTipoSpesa &a, const VoceTipoSpesa &b) {
        return a.codice.compare(b.codice, Qt::CaseInsensitive) < 0;
    });
    // Codes are stored and sent in capitals, as the extraction writes them;
    // a code listed twice (in other letters, with blanks) is offered once,
    // by its first row.
    QList<VoceTipoSpesa> elenco;
    for (VoceTipoSpesa &r : righe) {
        r.codice = codiceUtente(r.codice).toUpper();
        if (std::none_of(elenco.cbegin(), elenco.cend(),
                         [&r](const VoceTipoSpesa &v) { return v.codice == r.codice; }))
            elenco.append(std::move(r));
    }
    return elenco;
}

void CaricaCobTipoSpesa(QComboBox *cob, int modo)
{
    if (!cob)
        return;
    cob->clear();
    for (const VoceTipoSpesa &v : ElencoTipiSpesa(DbPrincipale(), ConnDbMenu(), modo))
        cob->addItem(v.voce());
}

void SelezionaTipoSpesa(QComboBox *cob, const QString &codice)
{
    if (!cob)
        return;
    goUtil.SelezionaCodice(cob, codice);
    if (cob->currentIndex() >= 0 || goUtil.EVuoto(codice))
        return;
    for (int modo = 1; modo <= 4; ++modo) {
        for (const VoceTipoSpesa &v : ElencoTipiSpesa(DbPrincipale(), ConnDbMenu(), modo)) {
            if (UgualeTesto(v.codice, codice.trimmed())) {
                cob->addItem(v.voce());
                cob->setCurrentIndex(cob->count() - 1);
                return;
            }
        }
    }
}
