#include "SupportoEstrazione.h"

#include "CreaDemo.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "GuastiDb.h"
#include "Globali.h"
#include "RegistroDialoghi.h"
#include "ScriptSql.h"

#include <QDate>

namespace {

// A column's value as the dump shows it: a name ending "#" is a number
// (shortest form, so both backends print alike), "@" a date; Null is "-".
QString valore(const QVariant &v, const QString &colonna)
{
    if (v.isNull())
        return QStringLiteral("-");
    if (colonna.endsWith(u'#'))
        return Decimale::daVariant(v).testo();
    if (colonna.endsWith(u'@')) {
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().toString(Qt::ISODate);
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().date().toString(Qt::ISODate);
        return v.toString().left(10);
    }
    const QString t = v.toString();
    return t.isEmpty() ? QStringLiteral("''") : t;
}

QString righe(const QString &sql, const QStringList &colonne, const QString &segno)
{
    GestoreRecordset rs;
    const QString h = rs.Apri(DbPrincipale(), gsConnDb, {}, sql);
    QStringList out;
    for (; !rs.FineDati(h); rs.MuoviSucc(h)) {
        QStringList campi{segno};
        for (const QString &c : colonne)
            campi << valore(rs.LeggiCampo(h, c.endsWith(u'#') || c.endsWith(u'@') ? c.chopped(1) : c), c);
        out << campi.join(u' ');
    }
    rs.Chiudi(h);
    return out.join(u'\n');
}

QString sorgentiDemo()
{
    return SupportoEstrazione::cartellaSorgenti() + QStringLiteral("/tools/demo");
}

} // namespace

QString SupportoEstrazione::cartellaSorgenti()
{
    return QStringLiteral(VITRAL_SORGENTI);
}

QString SupportoEstrazione::fileDitta()
{
    return QStringLiteral(VITRAL_DITTA_ESTRAZIONE);
}

void SupportoEstrazione::Prepara(const QString &nomeDb)
{
    gsConnDb = DbPrincipale().ApriConnessione(nomeDb);
    CreaDemo::CreaTabelleDitta(DbPrincipale(), gsConnDb, sorgentiDemo());
}

void SupportoEstrazione::Svuota()
{
    for (const QString &t : CreaDemo::TabelleDitta(sorgentiDemo()))
        DbPrincipale().Esegui(gsConnDb, QStringLiteral("DELETE FROM ") + t);
}

void SupportoEstrazione::EseguiFile(const QString &file)
{
    ScriptSql::EseguiFile(DbPrincipale(), gsConnDb, file);
}

void SupportoEstrazione::Esegui(const QString &sql)
{
    ScriptSql::Esegui(DbPrincipale(), gsConnDb, sql);
}

QString SupportoEstrazione::Archivio()
{
    const QString testate = righe(
        QStringLiteral("SELECT * FROM VitralTest ORDER BY Anno, NumRif"),
        {QStringLiteral("Anno#"), QStringLiteral("NumRif#"), QStringLiteral("GruppoCli"), QStringLiteral("MastroCli"),
         QStringLiteral("ContoCli"), QStringLiteral("Tipo"), QStringLiteral("ManAut"), QStringLiteral("PreDoc"),
         QStringLiteral("NumDoc#"), QStringLiteral("DataDoc@"), QStringLiteral("PagAnt"), QStringLiteral("FlagOper"),
         QStringLiteral("PreDocNC"), QStringLiteral("NumDocNC#"), QStringLiteral("DataDocNC@"),
         QStringLiteral("Scartare"), QStringLiteral("AnnoFat#"), QStringLiteral("NumRifFat#"), QStringLiteral("TotDoc#"),
         QStringLiteral("pagamentoTracciato"), QStringLiteral("tipoDocumento"), QStringLiteral("TotRighe#"),
         QStringLiteral("RigheNonDef#"), QStringLiteral("RigheScartate"), QStringLiteral("SpeseScartate")},
        QStringLiteral("T"));
    const QString dettagli = righe(
        QStringLiteral("SELECT * FROM VitralDett ORDER BY Anno, NumRif, RigDet"),
        {QStringLiteral("Anno#"), QStringLiteral("NumRif#"), QStringLiteral("RigDet#"), QStringLiteral("TipoSpesa"),
         QStringLiteral("FlagTipoSpesa"), QStringLiteral("Importo#"), QStringLiteral("AnnoFat#"),
         QStringLiteral("NumRifFat#"), QStringLiteral("RigDetFat#"), QStringLiteral("RigDetSpesa#"),
         QStringLiteral("Aliquota#"), QStringLiteral("Natura")},
        QStringLiteral("D"));
    return testate + u'\n' + dettagli + u'\n';
}

QStringList SupportoEstrazione::Chiavi(int anno)
{
    GestoreRecordset rs;
    const QString h = rs.Apri(DbPrincipale(), gsConnDb, {},
                              QStringLiteral("SELECT VitralTest.NumRif, VitralDett.RigDet FROM VitralTest"
                                             " LEFT JOIN VitralDett ON VitralDett.Anno = VitralTest.Anno"
                                             " AND VitralDett.NumRif = VitralTest.NumRif"
                                             " WHERE VitralTest.Anno = ? ORDER BY VitralTest.NumRif, VitralDett.RigDet"),
                              false, GestoreRecordset::Snapshot, {anno});
    QStringList chiavi;
    for (; !rs.FineDati(h); rs.MuoviSucc(h))
        chiavi << QStringLiteral("%1:%2").arg(rs.LeggiIntero(h, QStringLiteral("NumRif")))
                      .arg(rs.CampoNullo(h, QStringLiteral("RigDet")) ? QStringLiteral("-")
                                                                      : QString::number(rs.LeggiIntero(h, QStringLiteral("RigDet"))));
    rs.Chiudi(h);
    return chiavi;
}

ParametriEstrazione SupportoEstrazione::Parametri(bool primaNota)
{
    ParametriEstrazione p;
    p.anno = QStringLiteral("2024");
    p.dataDa = QStringLiteral("01/01/2024");
    p.dataA = QStringLiteral("31/12/2024");
    p.tipoSpesaDef = QStringLiteral("ND");
    p.tipoSpesaMan = QStringLiteral("SP");
    p.tipoSpesaSpese = QStringLiteral("AA");
    p.tipoSpesaBolliPar = QStringLiteral("PR");
    p.daPrimaNota = primaNota;
    p.segnala = true;
    p.tipoDocNoFat = QStringLiteral(",XX,ri,");
    return p;
}

QStringList SupportoEstrazione::Dialoghi()
{
    return RegistroDialoghi::istanza().testi();
}

void SupportoEstrazione::Rifiuta(const QString &nome, const QString &tabella, const QString &evento,
                                 const QString &quando, const QString &azione)
{
    GuastiDb::Rifiuta(DbPrincipale(), gsConnDb, nome, tabella, evento, quando, azione);
}

void SupportoEstrazione::TogliRifiuto(const QString &nome, const QString &tabella)
{
    GuastiDb::TogliRifiuto(DbPrincipale(), gsConnDb, nome, tabella);
}
