#include "ParDitta.h"

#include "AperturaDb.h"
#include "ColoriVb.h"
#include "ComandiMenu.h"
#include "Configurazione.h"
#include "ErroreVb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "NordaUtilPrg.h"
#include "Testo.h"

namespace {

QString parPers(const QString &nome, const QString &predefinito)
{
    return LeggiParPers(QStringLiteral("Tutti"), nome, predefinito);
}

} // namespace

long ColoreDaTesto(const QString &testo)
{
    const QString t = testo.trimmed();
    if (IniziaCon(t, QStringLiteral("&H"))) {
        bool ok = false;
        QString cifre = t.mid(2);
        if (cifre.endsWith(u'&'))
            cifre.chop(1);
        const quint32 v = cifre.toUInt(&ok, 16);
        return ok ? long(v) : 0;
    }
    return long(goUtil.Valore(t).intero());
}

QString StatoFinestraMassimizzato(const QString &elenco, const QString &terminale)
{
    QString intero = elenco.trimmed();
    if (intero.endsWith(u','))
        intero.chop(1);
    if (UgualeTesto(intero.trimmed(), QStringLiteral("tutti")))
        return QStringLiteral("2");
    const QStringList voci = elenco.split(u',');
    for (const QString &v : voci)
        if (!v.trimmed().isEmpty() && UgualeTesto(v.trimmed(), terminale.trimmed()))
            return QStringLiteral("2");
    return {};
}

DecMoneta LeggiDecMoneta(const QString &moneta)
{
    DecMoneta d;
    GestoreRecordset rs;
    // The currency as written comes before one that differs only in letter
    // case, as the footer calculator joins it.
    const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                              QStringLiteral("Select * from Monete where UPPER(Moneta) = UPPER(?)"
                                             " ORDER BY CASE WHEN Moneta = ? THEN 0 ELSE 1 END, Moneta"),
                              false, GestoreRecordset::Snapshot, {moneta, moneta});
    if (!rs.Vuoto(h)) {
        // Read as 0, an empty value (Null, or a blank text SQLite may hold)
        // would show and save every amount in whole units.
        const QVariant numDec = rs.LeggiCampo(h, QStringLiteral("NumDec"));
        if (numDec.isNull() || numDec.toString().trimmed().isEmpty())
            throw ErroreVb(94, QStringLiteral("Uso non valido di Null: decimali della moneta '%1' non indicati in Monete")
                                   .arg(moneta));
        d.NumDec = long(rs.LeggiIntero(h, QStringLiteral("NumDec")));
        d.NumDecGest = long(rs.LeggiIntero(h, QStringLiteral("NumDecGest")));
        d.Operatore = rs.LeggiTesto(h, QStringLiteral("Operatore"));
        d.Cee = rs.LeggiTesto(h, QStringLiteral("Cee"));
    }
    return d;
}

void CaricaParDitta(bool)
{
    gtDataLavoro = Menu().DataLavoro();
    gsDescAzie = LeggiVarMenu(QStringLiteral("DescAzie"));
    QString monetaDitta = LeggiVarMenu(QStringLiteral("Ditta.Moneta"));
    if (goUtil.EVuoto(monetaDitta))
        monetaDitta = QStringLiteral("Euro");
    gsCodLira = LeggiVarMenu(QStringLiteral("Ditta.CodLira"));
    if (goUtil.EVuoto(gsCodLira))
        gsCodLira = QStringLiteral("L.");
    gsCodEuro = LeggiVarMenu(QStringLiteral("Ditta.CodEuro"));
    if (goUtil.EVuoto(gsCodEuro))
        gsCodEuro = QStringLiteral("Euro");
    // Only the firm's currency counts: the Lira's figures when it is the Lira, else the Euro's.
    giNumDecMoneta = int(LeggiDecMoneta(UgualeTesto(monetaDitta, gsCodLira) ? gsCodLira : gsCodEuro).NumDec);
    gsFormatoImporto = goUtil.MascheraNumero(giNumDecMoneta, QStringLiteral("#,##0"), QStringLiteral("0"));

    glColoreErrore = ColoriVb::Errore;
    glColoreNormale = ColoriVb::SfondoFinestra;
    glColTesto = ColoriVb::TestoFinestra;
    glColGrigio = ColoriVb::TestoGrigio;
    const QString gotFocus = LeggiVarMenu(QStringLiteral("ColBackGotFocus"));
    glColBackGotFocus = gotFocus.isEmpty() ? 0xFFFF80L : ColoreDaTesto(gotFocus);
    const QString lostFocus = LeggiVarMenu(QStringLiteral("ColBacklostFocus"));
    glColBackLostFocus = lostFocus.isEmpty() ? ColoriVb::SfondoFinestra : ColoreDaTesto(lostFocus);
    glColBackForm = ColoreDaTesto(parPers(QStringLiteral("ColBackForm"), QStringLiteral("0")));

    gsStatoFinestra = StatoFinestraMassimizzato(parPers(QStringLiteral("Massimizzato"), QString()),
                                                Menu().Terminale());
    gsArrotIvaEuro = parPers(QStringLiteral("ArrotIvaEuro"), QStringLiteral("A"));
    gsTastierinoVirgola = parPers(QStringLiteral("TastierinoVirgola"), QString());
    gsDecodHelpAbil = parPers(QStringLiteral("DecodHelpAbil"), QStringLiteral("N"));
    gbDecodHelpPersKey = UgualeTesto(parPers(QStringLiteral("DecodHelpPersKey"), QStringLiteral("N")), QStringLiteral("S"));
    giStatoDecodHelp = 0;
    const QString login = LeggiVarMenu(QStringLiteral("SqlLogin"));
    goDbDitta = ApriDatabase(gsNomeDb, login, LeggiVarMenu(QStringLiteral("SqlPwd")));
    gsFormatData = LeggiIniValore(QStringLiteral("Configurazioni"), QStringLiteral("FormatData"), QStringLiteral("dd/mm/yyyy"));

    DatiComuni &dati = DatiComuniPrg();
    dati.Inizializza(true);
    dati.ImpostaMenuClient(goMenuClient);
    gbChiusuraInCorso = false;
}
