#include "SelezioneExport.h"

#include "ControlliExport.h"
#include "GestoreRecordset.h"
#include "LettoreSql.h"

#include <iterator>

namespace {

// The headers and their lines. SQLite, kept off the date's index and from
// reaching the headers by the lines' key ("+"), walks the year's headers by
// their key and each one's lines by theirs, in the order asked for: going
// through the date's index it would first sort the whole year's rows.
QString TestateERighe(Dialetto dialetto)
{
    if (dialetto == Dialetto::SQLite)
        return QStringLiteral(" FROM VitralTest INNER JOIN VitralDett"
                              " ON +VitralTest.NumRif = VitralDett.NumRif AND +VitralTest.Anno = VitralDett.Anno");
    return QStringLiteral(" FROM VitralTest INNER JOIN VitralDett"
                          " ON VitralTest.NumRif = VitralDett.NumRif AND VitralTest.Anno = VitralDett.Anno");
}

QString DataDocumento(Dialetto dialetto)
{
    return dialetto == Dialetto::SQLite ? QStringLiteral("+VitralTest.DataDoc") : QStringLiteral("VitralTest.DataDoc");
}

const QString kConti = QStringLiteral(
    " LEFT JOIN PianoConti"
    " ON VitralTest.GruppoCli = PianoConti.Gruppo AND VitralTest.MastroCli = PianoConti.Mastro"
    " AND VitralTest.ContoCli = PianoConti.Conto");

// The columns the writers read; named so that each is unique in the result.
const QString kColonneDettaglio = QStringLiteral(
    "SELECT VitralTest.Anno, VitralTest.NumRif, VitralTest.pIva, VitralTest.PreDoc, VitralTest.NumDoc,"
    " VitralTest.DataDoc, VitralTest.DataPag, VitralTest.PagAnt, VitralTest.FlagOper, VitralTest.PreDocNC,"
    " VitralTest.NumDocNC, VitralTest.DataDocNC, VitralTest.TotDoc, VitralTest.pagamentoTracciato,"
    " VitralTest.tipoDocumento, VitralDett.RigDet, VitralDett.TipoSpesa, VitralDett.FlagTipoSpesa,"
    " VitralDett.Importo, VitralDett.Aliquota, VitralDett.Natura, PianoConti.CodFisc, PianoConti.flagOpposizione");

// Every line of a document carries the same header, so its minimum is the
// header's value. The issuer's VAT number and the advance-payment flag come
// along, so that a grouped file says what the detailed one says.
const QString kColonneRaggruppate = QStringLiteral(
    "SELECT VitralTest.Anno, VitralTest.NumRif, VitralDett.TipoSpesa, VitralDett.FlagTipoSpesa,"
    " VitralDett.Aliquota, VitralDett.Natura,"
    " MIN(PianoConti.CodFisc) AS CodFisc, MIN(PianoConti.flagOpposizione) AS flagOpposizione,"
    " MIN(VitralTest.DataDoc) AS DataDoc, MIN(VitralTest.PreDoc) AS PreDoc, MIN(VitralTest.NumDoc) AS NumDoc,"
    " MIN(VitralTest.DataPag) AS DataPag, MIN(VitralTest.TotDoc) AS TotDoc, MIN(VitralTest.FlagOper) AS FlagOper,"
    " MIN(VitralTest.DataDocNC) AS DataDocNC, MIN(VitralTest.PreDocNC) AS PreDocNC,"
    " MIN(VitralTest.NumDocNC) AS NumDocNC, MIN(VitralTest.tipoDocumento) AS tipoDocumento,"
    " MIN(VitralTest.pagamentoTracciato) AS pagamentoTracciato, MIN(VitralTest.pIva) AS pIva,"
    " MIN(VitralTest.PagAnt) AS PagAnt, ");

// The group is named in the reports by its first line that the detailed file
// would write: without the lines of amount 0, the first of the others (any
// line, when none of them is told apart from 0 here). The amounts' sum is
// read as a line's amount is read.
QString ColonneRaggruppate(const ParametriExport &p, Dialetto dialetto)
{
    const QString riga = p.righeA0 ? QStringLiteral("MIN(VitralDett.RigDet)")
                                   : QStringLiteral("COALESCE(MIN(CASE WHEN VitralDett.Importo <> 0"
                                                    " THEN VitralDett.RigDet END), MIN(VitralDett.RigDet))");
    return kColonneRaggruppate + riga + QStringLiteral(" AS RigDet, ")
           + SommaImporti(dialetto, QStringLiteral("VitralDett.Importo")) + QStringLiteral(" AS Importo");
}

// The columns' names, table first, in Colonna's order.
const char *const kNomiColonne[] = {
    "VitralTest.Anno", "VitralTest.NumRif", "VitralTest.pIva", "VitralTest.PreDoc", "VitralTest.NumDoc",
    "VitralTest.DataDoc", "VitralTest.DataPag", "VitralTest.PagAnt", "VitralTest.FlagOper", "VitralTest.PreDocNC",
    "VitralTest.NumDocNC", "VitralTest.DataDocNC", "VitralTest.TotDoc", "VitralTest.pagamentoTracciato",
    "VitralTest.tipoDocumento", "VitralDett.RigDet", "VitralDett.TipoSpesa", "VitralDett.FlagTipoSpesa",
    "VitralDett.Importo", "VitralDett.Aliquota", "VitralDett.Natura", "PianoConti.CodFisc",
    "PianoConti.flagOpposizione",
};
static_assert(std::size(kNomiColonne) == std::size_t(Colonna::flagOpposizione) + 1);

const QString kRaggruppamento = QStringLiteral(
    " GROUP BY VitralTest.Anno, VitralTest.NumRif, VitralDett.TipoSpesa, VitralDett.FlagTipoSpesa,"
    " VitralDett.Aliquota, VitralDett.Natura");

// A header's flag equal to the letter `codice` ignoring case, as
// StessoCodice compares codes, its values appended to `valori`. SQLite reads
// the stored value as a text first, as UPPER does, so that a binary value
// written by other hands is still the code it spells (without a new text for
// each header the walk and its count pass). PostgreSQL cannot tell how many
// headers an UPPER keeps and takes them for a few: it then joins them one at
// a time and sorts the whole year before the first row. Spelled also as the
// letter's two cases, whose share its statistics know, the same test lets it
// read the headers and their lines in the order of their keys and send them
// as it reads them. The codes compared here are letters.
QString CodiceDellaTestata(Dialetto dialetto, const QString &colonna, QChar codice, QVariantList &valori)
{
    valori << QString(codice);
    if (dialetto == Dialetto::SQLite)
        return StessoCodice(dialetto, QStringLiteral("CAST(") + colonna + QStringLiteral(" AS TEXT)"),
                            QStringLiteral("?"));
    valori << QString(codice.toUpper()) << QString(codice.toLower());
    return QStringLiteral("(%2 OR %1 = ? OR %1 = ?)")
        .arg(colonna, StessoCodice(dialetto, colonna, QStringLiteral("?")));
}

// The conditions of the selection, on the documents' headers, appended
// with their values.
void Condizioni(IstruzioneSql &s, const ParametriExport &p, const ValoriExport &v, Dialetto dialetto)
{
    s.sql += QStringLiteral(" WHERE VitralTest.Anno = ?");
    s.valori << v.anno;
    // Codes compare ignoring case, on every backend.
    s.sql += QStringLiteral(" AND ")
             + CodiceDellaTestata(dialetto, QStringLiteral("VitralTest.Scartare"), u'N', s.valori);
    QStringList tipi;
    for (std::size_t i = 0; i < p.tipiOperazione.size(); ++i)
        if (p.tipiOperazione[i])
            tipi << CodiceDellaTestata(dialetto, QStringLiteral("VitralTest.FlagOper"), QChar(CodiciOperazione[i]),
                                       s.valori);
    if (!tipi.isEmpty())
        s.sql += QStringLiteral(" AND (") + tipi.join(QStringLiteral(" OR ")) + u')';
    if (v.dataDa.isValid()) {
        s.sql += QStringLiteral(" AND ") + DataDocumento(dialetto) + QStringLiteral(" >= ?");
        s.valori << v.dataDa;
    }
    if (v.dataA.isValid()) {
        // The last day whole, a date stored with its time included.
        const IstruzioneSql fino = FinoAlGiorno(DataDocumento(dialetto), v.dataA);
        s.sql += QStringLiteral(" AND ") + fino.sql;
        s.valori << fino.valori;
    }
}

// The parts a selection is read in at once: each costs the server a
// session and the program a thread and its blocks of rows.
constexpr int kParti = 3;

// The documents of part `parte`, those whose number's remainder by kParti
// is `parte` or its opposite (a negative number's remainder is negative),
// spelled as inequalities: PostgreSQL takes each to keep most rows, as
// together they keep a part; told that an equality keeps few, it would sort
// the part before its first row rather than read it in the order of the
// keys.
QString Parte(int parte)
{
    QStringList diversi;
    for (int resto = 1 - kParti; resto < kParti; ++resto)
        if (resto != parte && resto != -parte)
            diversi << QStringLiteral("VitralTest.NumRif % %1 <> %2").arg(kParti).arg(resto);
    return QStringLiteral(" AND ") + diversi.join(QStringLiteral(" AND "));
}

// `parte` restricts the selection to one part (Parte); a negative one keeps
// them all.
IstruzioneSql Selezione(const ParametriExport &p, const ValoriExport &v, Dialetto dialetto, int parte)
{
    IstruzioneSql s{(p.raggruppa ? ColonneRaggruppate(p, dialetto) : kColonneDettaglio) + TestateERighe(dialetto) + kConti, {}};
    Condizioni(s, p, v, dialetto);
    if (parte >= 0)
        s.sql += Parte(parte);
    // Beyond the document key the order only makes the file the same on
    // every backend (Null sorts differently on each). Groups apart only by
    // Null against a blank or 0 come in the order of their first line.
    if (p.raggruppa)
        s.sql += kRaggruppamento
                 + QStringLiteral(" ORDER BY VitralTest.Anno, VitralTest.NumRif, COALESCE(VitralDett.TipoSpesa, ''),"
                                  " COALESCE(VitralDett.FlagTipoSpesa, ''), COALESCE(VitralDett.Aliquota, 0),"
                                  " COALESCE(VitralDett.Natura, ''), MIN(VitralDett.RigDet)");
    else
        s.sql += QStringLiteral(" ORDER BY VitralTest.Anno, VitralTest.NumRif, VitralDett.RigDet");
    return s;
}

} // namespace

IstruzioneSql PrepSql(const ParametriExport &p, const ValoriExport &v, Dialetto dialetto)
{
    return Selezione(p, v, dialetto, -1);
}

std::vector<IstruzioneSql> PrepSqlInParti(const ParametriExport &p, const ValoriExport &v, Dialetto dialetto)
{
    std::vector<IstruzioneSql> parti;
    for (int parte = 0; parte < kParti; ++parte)
        parti.push_back(Selezione(p, v, dialetto, parte));
    return parti;
}

IstruzioneSql PrepSqlConteggio(const ParametriExport &p, const ValoriExport &v, Dialetto dialetto)
{
    // SQLite counts the lines walking the headers in the order of their key,
    // as the selection does (an order in a subquery, which it does not
    // flatten into the count): by the date's index it would reach them out
    // of order, reading the file's pages at random.
    const bool inOrdine = !p.raggruppa && dialetto == Dialetto::SQLite;
    IstruzioneSql s{(p.raggruppa || inOrdine ? QStringLiteral("SELECT COUNT(*) FROM (SELECT VitralTest.Anno")
                                             : QStringLiteral("SELECT COUNT(*)"))
                        + TestateERighe(dialetto),
                    {}};
    Condizioni(s, p, v, dialetto);
    if (p.raggruppa)
        s.sql += kRaggruppamento + QStringLiteral(") gruppi");
    else if (inOrdine)
        s.sql += QStringLiteral(" ORDER BY VitralTest.Anno, VitralTest.NumRif) righe");
    return s;
}

RigaSelezione::RigaSelezione(const LettoreSql &lettore) : m_lettore(lettore)
{
    for (std::size_t i = 0; i < m_indici.size(); ++i)
        m_indici[i] = GestoreRecordset::IndiceColonna(lettore, QLatin1String(kNomiColonne[i]));
}

QVariant RigaSelezione::Campo(Colonna colonna) const
{
    const int i = m_indici[std::size_t(colonna)];
    return i < 0 ? QVariant() : m_lettore.Valore(i);
}

QString RigaSelezione::Testo(Colonna colonna) const
{
    return GestoreRecordset::TestoDaValore(Campo(colonna));
}

Decimale RigaSelezione::Numero(Colonna colonna) const
{
    return Decimale::daVariant(Campo(colonna));
}

long long RigaSelezione::Intero(Colonna colonna) const
{
    // The keys come as whole numbers: twice a row, no decimal is made of them.
    const QVariant v = Campo(colonna);
    const int tipo = v.typeId();
    if ((tipo == QMetaType::Int || tipo == QMetaType::LongLong) && !v.isNull())
        return v.toLongLong();
    return Decimale::daVariant(v).intero();
}

QDate RigaSelezione::Data(Colonna colonna) const
{
    return GestoreRecordset::DataDaValore(Campo(colonna));
}

QDate RigaSelezione::DataPagamento(const QDate &dataDoc) const
{
    // A text that is no date (an SQLite file written by other hands) is
    // reported with its document, not sent as the document's date.
    const QVariant v = Campo(Colonna::DataPag);
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return dataDoc;
    const QDate d = GestoreRecordset::DataDaValore(v);
    return d == UtilGen::DataVuota() ? dataDoc : d;
}
