#include "SqlEstrazione.h"

#include <QDate>
#include <QStringList>

namespace {

// "Table.Column" AS "Table.Column", for each name.
QString colonne(const QStringList &nomi)
{
    QStringList parti;
    for (const QString &n : nomi)
        parti << n + QStringLiteral(" AS \"") + n + u'"';
    return parti.join(QStringLiteral(", "));
}

// A text compared ignoring case on both backends.
QString uguale(const QString &colonna)
{
    return QStringLiteral("UPPER(") + colonna + QStringLiteral(") = UPPER(?)");
}

QString diverso(const QString &colonna)
{
    return QStringLiteral("UPPER(") + colonna + QStringLiteral(") <> UPPER(?)");
}

// A flag of the source as its conditions read it: without the blanks after
// it, as the suite's database compared texts. Another program may leave a
// flag filled to its column's width ("F " in StatoGiurid): compared as
// written, a private customer's invoices were left out without a word, an
// excluded customer's ("N ") taken, a VAT row ("I ") extracted.
QString segnale(const QString &colonna)
{
    return QStringLiteral("RTRIM(") + colonna + u')';
}

// `colonna` up to the end of `giorno`, its time included.
void fino(IstruzioneSql &s, const QString &colonna, const QDate &giorno)
{
    const IstruzioneSql f = FinoAlGiorno(colonna, giorno);
    s.sql += f.sql;
    s.valori << f.valori;
}

// The year as a range of dates, so that an index on the date serves it and
// no dialect's year function is needed; then the bounds the operator gave.
void filtroDate(IstruzioneSql &s, const ValoriEstrazione &v, const QString &colonna)
{
    s.sql += QStringLiteral(" WHERE ") + colonna + QStringLiteral(" >= ? AND ");
    s.valori << QDate(v.anno, 1, 1);
    fino(s, colonna, QDate(v.anno, 12, 31));
}

// The last day counts whole: a date stored with its time ("2024-12-31
// 00:00:00", a timestamp) is on that day.
void limitiDate(IstruzioneSql &s, const ValoriEstrazione &v, const QString &colonna)
{
    if (v.dataDa.isValid()) {
        s.sql += QStringLiteral(" AND ") + colonna + QStringLiteral(" >= ?");
        s.valori << v.dataDa;
    }
    if (v.dataA.isValid()) {
        s.sql += QStringLiteral(" AND ");
        fino(s, colonna, v.dataA);
    }
}

const QString kAutomatico = QStringLiteral("A");

// The invoices' date as the year's range filters them. SQLite, told not to
// use the date's index ("+"), walks the invoices and their rows by key and
// returns them in the order asked for, where going through the index it
// first sorts the whole year's rows: a year's sort costs more than
// walking past the other years' invoices.
QString dataFattura(Dialetto dialetto)
{
    return dialetto == Dialetto::SQLite ? QStringLiteral("+FatTest.DataDoc") : QStringLiteral("FatTest.DataDoc");
}

// A source date as the range compares it. The firm's other programs may
// write a date into an SQLite file as "31/12/2024", which the run reads as
// that day but which, compared as a text with "2024-01-01", fell outside
// every range: the document was left out without a word. Such a text, when
// it is a day of the calendar, is compared in ISO order. So is a text with
// the year first and other punctuation between its parts ("2024/06/01",
// "2024.12.31 10:00"), which the run reads as that day too: compared as it
// was written, it fell after every bound of its year, so outside a range
// that ends before 31 December and inside one that ends then, however
// early its day. Any other value is compared as it is stored.
QString dataSorgente(Dialetto dialetto, const QString &colonna)
{
    if (dialetto != Dialetto::SQLite)
        return colonna;
    const QString giornoPrima =
        QStringLiteral("(substr(%1, 7, 4) || '-' || substr(%1, 4, 2) || '-' || substr(%1, 1, 2))").arg(colonna);
    const QString annoPrima =
        QStringLiteral("(substr(%1, 1, 4) || '-' || substr(%1, 6, 2) || '-' || substr(%1, 9, 2))").arg(colonna);
    // An ISO text, the common one, is told first, at the cost of one LIKE a
    // row: the other forms are read only when it is not one.
    return QStringLiteral("(CASE WHEN %1 LIKE '____-%' THEN %1"
                          " WHEN %1 LIKE '__/__/____' AND date(%2) = %2 THEN %2"
                          " WHEN %1 GLOB '[0-9][0-9][0-9][0-9][^-0-9A-Za-z ][0-9][0-9][^0-9A-Za-z ]*' AND date(%3) = %3"
                          " THEN %3 || substr(%1, 11) ELSE %1 END)")
        .arg(colonna, giornoPrima, annoPrima);
}

// A private customer: a natural person without a VAT number whom the firm
// has not excluded. A Null flag fails the comparison, as it always did.
QString clientePrivato(const QString &piano, QVariantList &valori)
{
    valori << QStringLiteral("F") << QStringLiteral("N");
    return uguale(segnale(piano + QStringLiteral(".StatoGiurid"))) + QStringLiteral(" AND ") + piano
           + QStringLiteral(".PartIva IS NULL AND ") + diverso(segnale(piano + QStringLiteral(".TSIncluso")));
}

// The year's invoices to private customers, one row each in the order of
// their numbers; or (`conteggio`) the number of their article and manual
// rows. The run reads an invoice's header and rows through the footer
// calculator.
IstruzioneSql sqlFatture(const ValoriEstrazione &v, Dialetto dialetto, bool conteggio)
{
    IstruzioneSql s;
    s.sql = QStringLiteral("SELECT ")
            + (conteggio ? QStringLiteral("COUNT(*) AS n")
                         : colonne({QStringLiteral("FatTest.Anno"), QStringLiteral("FatTest.NumRif")}));
    s.sql += QStringLiteral(" FROM FatTest");
    // SQLite, kept from reaching the invoices by their rows' keys ("+"),
    // counts each invoice's rows by the rows' key, where otherwise it would
    // walk every row of every year and look its invoice up.
    if (conteggio)
        s.sql += dialetto == Dialetto::SQLite
                     ? QStringLiteral(" INNER JOIN FatDett ON FatDett.Anno = +FatTest.Anno AND FatDett.NumRif = +FatTest.NumRif")
                     : QStringLiteral(" INNER JOIN FatDett ON FatDett.Anno = FatTest.Anno AND FatDett.NumRif = FatTest.NumRif");
    filtroDate(s, v, dataSorgente(dialetto, dataFattura(dialetto)));
    // The customer's account among the private customers', listed once for
    // the run, rather than looked up again for each invoice (or each row).
    s.sql += QStringLiteral(" AND FatTest.Stato IS NOT NULL AND (FatTest.GruppoCli, FatTest.MastroCli, FatTest.ContoCli)"
                            " IN (SELECT PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto FROM PianoConti WHERE ")
             + clientePrivato(QStringLiteral("PianoConti"), s.valori) + u')';
    if (conteggio) {
        // Article and manual rows; descriptive rows carry no expense.
        const QString tipo = QStringLiteral("FatDett.TipoRiga");
        s.sql += QStringLiteral(" AND (") + StessoCodice(dialetto, tipo, QStringLiteral("?")) + QStringLiteral(" OR ")
                 + StessoCodice(dialetto, tipo, QStringLiteral("?")) + u')';
        s.valori << QStringLiteral("A") << QStringLiteral("M");
    }
    limitiDate(s, v, dataSorgente(dialetto, dataFattura(dialetto)));
    if (!conteggio)
        s.sql += QStringLiteral(" ORDER BY FatTest.Anno, FatTest.NumRif");
    return s;
}

IstruzioneSql sqlPrimaNota(const ValoriEstrazione &v, Dialetto dialetto, bool conteggio)
{
    IstruzioneSql s;
    s.sql = QStringLiteral("SELECT ")
            + (conteggio ? QStringLiteral("COUNT(*) AS n")
                         : colonne({QStringLiteral("MovPnTes.Anno"), QStringLiteral("MovPnTes.NumReg"),
                       QStringLiteral("MovPnTes.PreProt"), QStringLiteral("MovPnTes.NumProt"),
                       QStringLiteral("MovPnTes.DataProt"), QStringLiteral("MovPnTes.PreDocOrig"),
                       QStringLiteral("MovPnTes.NumDocOrig"), QStringLiteral("MovPnTes.DataDocOrig"),
                       QStringLiteral("MovPnDett.RigReg"), QStringLiteral("MovPnDett.GruppoPartita"),
                       QStringLiteral("MovPnDett.MastroPartita"), QStringLiteral("MovPnDett.ContoPartita"),
                       QStringLiteral("MovPnDett.TipoCPartita"), QStringLiteral("MovPnDett.Importo"),
                       QStringLiteral("MovPnDett.Imposta"), QStringLiteral("PianoConti.TSTipoSpesa"),
                       QStringLiteral("TabIva.Aliquota"), QStringLiteral("TabIva.FENatura"),
                       QStringLiteral("Causali.Causale"), QStringLiteral("Causali.NotaVar"),
                       QStringLiteral("Pagamenti.Tracciabile"), QStringLiteral("PagTipi.Tracciabile")}));
    s.sql += QStringLiteral(
        " FROM MovPnTes INNER JOIN MovPnDett ON MovPnTes.Anno = MovPnDett.Anno AND MovPnTes.NumReg = MovPnDett.NumReg");
    if (!conteggio)
        s.sql += QStringLiteral(" LEFT JOIN PianoConti ON MovPnDett.ContoPartita = PianoConti.Conto"
                                " AND MovPnDett.MastroPartita = PianoConti.Mastro"
                                " AND MovPnDett.GruppoPartita = PianoConti.Gruppo");
    // Each code joins one row of its table, the code as written first: a
    // table that also held one differing only in letter case gave each row
    // twice, as two lines.
    s.sql += QStringLiteral(" LEFT JOIN Causali ON ")
             + CodiceInTabella(dialetto, QStringLiteral("MovPnTes.Causale"), QStringLiteral("Causali"),
                               QStringLiteral("Causale"));
    if (!conteggio)
        s.sql += QStringLiteral(" LEFT JOIN Pagamenti ON ")
                 + CodiceInTabella(dialetto, QStringLiteral("MovPnTes.Pagamento"), QStringLiteral("Pagamenti"),
                                   QStringLiteral("Pagamento"))
                 + QStringLiteral(" LEFT JOIN PagTipi ON ")
                 + CodiceInTabella(dialetto, QStringLiteral("Pagamenti.PagTipo"), QStringLiteral("PagTipi"),
                                   QStringLiteral("PagTipo"))
                 + QStringLiteral(" LEFT JOIN TabIva ON ")
                 + CodiceInTabella(dialetto, QStringLiteral("MovPnDett.Iva"), QStringLiteral("TabIva"), QStringLiteral("Iva"));
    s.sql += QStringLiteral(
        // A registration is taken whole when its first row is on a private
        // customer's account.
        " INNER JOIN (SELECT md.Anno, md.NumReg FROM MovPnDett md LEFT JOIN PianoConti pc"
        " ON md.ContoPartita = pc.Conto AND md.MastroPartita = pc.Mastro AND md.GruppoPartita = pc.Gruppo"
        " WHERE md.RigReg = 1 AND ");
    s.sql += clientePrivato(QStringLiteral("pc"), s.valori);
    s.sql += QStringLiteral(") mdp ON mdp.Anno = MovPnTes.Anno AND mdp.NumReg = MovPnTes.NumReg");
    filtroDate(s, v, dataSorgente(dialetto, QStringLiteral("MovPnTes.DataProt")));
    // Sales registrations not made by the invoicing (those are read from the
    // invoices), without the VAT rows.
    s.sql += QStringLiteral(" AND ") + uguale(segnale(QStringLiteral("Causali.TipoReg"))) + QStringLiteral(" AND ")
             + diverso(segnale(QStringLiteral("Causali.TipoCausale"))) + QStringLiteral(" AND ")
             + diverso(segnale(QStringLiteral("Causali.FattDett")))
             + QStringLiteral(" AND (MovPnDett.Forzatura IS NULL OR ")
             + diverso(segnale(QStringLiteral("MovPnDett.Forzatura"))) + u')';
    s.valori << QStringLiteral("V") << QStringLiteral("IS") << QStringLiteral("S") << QStringLiteral("I");
    limitiDate(s, v, dataSorgente(dialetto, QStringLiteral("MovPnTes.DataProt")));
    if (!conteggio)
        s.sql += QStringLiteral(" ORDER BY MovPnDett.Anno, MovPnDett.NumReg, MovPnDett.RigReg");
    return s;
}

// The conditions of the automatic headers of the year and date range.
QString documentiAutomatici(const ValoriEstrazione &v, QVariantList &valori)
{
    QString sql = uguale(QStringLiteral("VitralTest.ManAut")) + QStringLiteral(" AND VitralTest.Anno = ?");
    valori << kAutomatico << v.anno;
    IstruzioneSql limiti;
    limitiDate(limiti, v, QStringLiteral("VitralTest.DataDoc"));
    valori << limiti.valori;
    return sql + limiti.sql;
}

} // namespace

QList<IstruzioneSql> SqlBloccoArchivio(Dialetto dialetto)
{
    // With row locks alone a run that waited for another's deletions went on
    // with what it saw before the other's commit: it deleted the other's
    // headers but not their lines, under which its own were then refused.
    if (dialetto != Dialetto::PostgreSQL)
        return {};
    return {{QStringLiteral("LOCK TABLE VitralTest, VitralDett IN EXCLUSIVE MODE"), {}}};
}

QList<IstruzioneSql> SqlCancellazioni(const ValoriEstrazione &v)
{
    IstruzioneSql righe;
    righe.sql = QStringLiteral("DELETE FROM VitralDett WHERE EXISTS (SELECT 1 FROM VitralTest"
                               " WHERE VitralTest.Anno = VitralDett.Anno AND VitralTest.NumRif = VitralDett.NumRif AND ")
                + documentiAutomatici(v, righe.valori) + u')';
    const IstruzioneSql orfane{QStringLiteral("DELETE FROM VitralDett WHERE NOT EXISTS (SELECT 1 FROM VitralTest"
                                              " WHERE VitralTest.Anno = VitralDett.Anno"
                                              " AND VitralTest.NumRif = VitralDett.NumRif)"),
                               {}};
    IstruzioneSql testate;
    testate.sql = QStringLiteral("DELETE FROM VitralTest WHERE ") + documentiAutomatici(v, testate.valori);
    return {righe, orfane, testate};
}

IstruzioneSql PrepSql(const ValoriEstrazione &v, bool primaNota, Dialetto dialetto)
{
    return primaNota ? sqlPrimaNota(v, dialetto, false) : sqlFatture(v, dialetto, false);
}

IstruzioneSql SqlConteggio(const ValoriEstrazione &v, bool primaNota, Dialetto dialetto)
{
    return primaNota ? sqlPrimaNota(v, dialetto, true) : sqlFatture(v, dialetto, true);
}
