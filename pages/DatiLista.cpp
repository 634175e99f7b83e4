#include "DatiLista.h"

#include "ErroreVb.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "Testo.h"
#include "UtilGen.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// The DAO type of a column as the driver describes it. Whole numbers are
// Long (the drivers do not tell Integer apart); exact numbers are the
// program's amounts, Currency.
int TipoDi(const QSqlField &campo)
{
    switch (campo.metaType().id()) {
    case QMetaType::Bool:
        return DaoBooleano;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return DaoLungo;
    case QMetaType::Double:
    case QMetaType::Float:
        return DaoValuta;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return DaoData;
    default:
        return DaoTesto;
    }
}

long DimensioneDi(int tipo, const QSqlField &campo)
{
    switch (tipo) {
    case DaoBooleano: return 1;
    case DaoLungo: return 4;
    case DaoValuta:
    case DaoData: return 8;
    default: return campo.length() > 0 ? long(campo.length()) : 0;
    }
}

// SQLite keeps dates as text "yyyy-MM-dd" and its driver reports such a
// column as text: a text column whose every value is such a date is one.
// Another program may have stored a date with its time: the column is still
// one of dates, shown by their day as a timestamp column of a server is. A
// blank it stored is no value, as Null is: one such document turned every
// date of the list into "yyyy-MM-dd".
bool TestoDiDate(const QVector<QVector<QVariant>> &righe, int campo)
{
    static const QRegularExpression iso(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(?:[T ]\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?$"));
    bool almenoUna = false;
    for (const auto &riga : righe) {
        const QVariant &v = riga.at(campo);
        if (!v.isValid() || (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            continue;
        if (v.metaType().id() != QMetaType::QString || !iso.match(v.toString()).hasMatch())
            return false;
        almenoUna = true;
    }
    return almenoUna;
}

// A column of SQLite's whole numbers that its driver reports as one of
// texts, as it does every declared type but INTEGER and INT: a SMALLINT's
// years were shown, sorted and printed as texts (left-aligned, in quotes in
// a csv file, as texts in a workbook), unlike the same list on a server.
// Every value read is a whole number (at least one).
bool TestoDiInteri(const QVector<QVector<QVariant>> &righe, int campo)
{
    bool almenoUno = false;
    for (const auto &riga : righe) {
        const QVariant &v = riga.at(campo);
        if (!v.isValid())
            continue;
        if (v.metaType().id() != QMetaType::LongLong)
            return false;
        almenoUno = true;
    }
    return almenoUno;
}

// The suite's date format ("dd/mm/yyyy": "m" for months) as Qt writes it.
QString FormatoQt(const QString &formato)
{
    QString f = formato;
    f.replace(u'm', u'M');
    return f;
}

} // namespace

void DatiLista::ImpostaDatabase(GestoreDb *db, const QString &connessione)
{
    m_db = db;
    m_conn = connessione;
}

void DatiLista::ImpostaFormatoData(const QString &formato)
{
    if (formato.trimmed().isEmpty())
        return;
    m_formatoData = FormatoQt(formato.trimmed());
    if (!m_righe.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DatiLista::Svuota()
{
    beginResetModel();
    RecordSource = {};
    m_campi.clear();
    m_righe.clear();
    m_titoli.clear();
    endResetModel();
}

void DatiLista::Refresh()
{
    beginResetModel();
    const auto fine = qScopeGuard([this] { endResetModel(); });
    m_campi.clear();
    m_righe.clear();
    m_titoli.clear();
    if (!m_db)
        throw ErroreVb::OggettoNonImpostato();
    try {
        // Rows with an empty value in a sorted column come where the
        // suite's database puts them, whichever server holds the firm.
        const QString testo = m_db->dialetto(m_conn) == Dialetto::PostgreSQL
                                  ? SqlLista::ConNulliComeSqlite(RecordSource.testo)
                                  : RecordSource.testo;
        LettoreSql lettore = m_db->Leggi(m_conn, testo, RecordSource.valori);
        const QSqlRecord record = lettore.Record();
        const QList<SqlLista::VoceSelect> voci = SqlLista::ElencoSelect(RecordSource.testo);
        QList<CampoDati> campi;
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField f = record.field(i);
            CampoDati c;
            const SqlLista::VoceSelect voce = i < voci.size() ? voci.at(i) : SqlLista::VoceSelect{};
            c.nome = voce.nome().isEmpty() ? f.name() : voce.nome();
            if (voce.colonna()) {
                c.campoOrigine = voce.campo();
                c.tabellaOrigine = voce.tabella().isEmpty() ? f.tableName() : voce.tabella();
            }
            c.tipo = TipoDi(f);
            c.dimensione = DimensioneDi(c.tipo, f);
            campi << c;
        }
        QVector<QVector<QVariant>> righe;
        while (lettore.Successiva()) {
            QVector<QVariant> riga(record.count());
            for (int i = 0; i < record.count(); ++i) {
                const QVariant v = lettore.Valore(i);
                if (!v.isNull())
                    riga[i] = v;
            }
            righe << riga;
        }
        for (int i = 0; i < campi.size(); ++i) {
            if (campi[i].tipo == DaoTesto && TestoDiInteri(righe, i)) {
                campi[i].tipo = DaoLungo;
                campi[i].dimensione = DimensioneDi(DaoLungo, QSqlField());
            }
            if (campi[i].tipo == DaoTesto && TestoDiDate(righe, i)) {
                campi[i].tipo = DaoData;
                campi[i].dimensione = DimensioneDi(DaoData, QSqlField());
            }
            if (campi[i].tipo != DaoData)
                continue;
            // A value that is no date ('infinity', a day that does not exist)
            // stays as read, shown as stored rather than as an empty cell.
            for (auto &riga : righe) {
                if (!riga[i].isValid())
                    continue;
                if (const QDate d = GestoreRecordset::DataDaValore(riga[i]); d.isValid())
                    riga[i] = d;
            }
        }
        m_campi = campi;
        m_righe = righe;
    } catch (...) {
        m_campi.clear();
        m_righe.clear();
        throw;
    }
}

int DatiLista::IndiceCampo(const QString &nome) const
{
    for (int i = 0; i < m_campi.size(); ++i)
        if (UgualeTesto(m_campi.at(i).nome, nome))
            return i;
    return -1;
}

QString DatiLista::Testo(int riga, int campo) const
{
    return TestoValore(Valore(riga, campo), m_campi.at(campo).tipo, m_formatoData);
}

QString DatiLista::TestoValore(const QVariant &v, int tipo, const QString &formatoData)
{
    if (!v.isValid())
        return {};
    switch (tipo) {
    case DaoData:
        return v.metaType().id() == QMetaType::QDate ? v.toDate().toString(formatoData) : v.toString();
    case DaoValuta:
        // Another program may have stored a text, or a number beyond any
        // amount, in an amount column: it is shown as stored, never lost
        // to an error while the grid paints or the list prints.
        if (const std::optional<Decimale> n = Decimale::seNumero(v))
            return UtilGen().FormattaNumero(*n, 2, true);
        return v.toString();
    default:
        return v.toString();
    }
}

int DatiLista::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_righe.size());
}

int DatiLista::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_campi.size());
}

QVariant DatiLista::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid() || indice.row() >= m_righe.size() || indice.column() >= m_campi.size())
        return {};
    if (ruolo == Qt::DisplayRole)
        return Testo(indice.row(), indice.column());
    if (ruolo == Qt::TextAlignmentRole) {
        const int tipo = m_campi.at(indice.column()).tipo;
        return int(Qt::AlignVCenter | (tipo == DaoLungo || tipo == DaoValuta ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant DatiLista::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento != Qt::Horizontal || ruolo != Qt::DisplayRole || sezione < 0 || sezione >= m_campi.size())
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    if (sezione < m_titoli.size() && !m_titoli.at(sezione).isNull())
        return m_titoli.at(sezione);
    return m_campi.at(sezione).nome;
}

bool DatiLista::setHeaderData(int sezione, Qt::Orientation orientamento, const QVariant &valore, int ruolo)
{
    if (orientamento != Qt::Horizontal || (ruolo != Qt::EditRole && ruolo != Qt::DisplayRole) || sezione < 0
        || sezione >= m_campi.size())
        return false;
    while (m_titoli.size() <= sezione)
        m_titoli << QString();
    m_titoli[sezione] = valore.toString();
    emit headerDataChanged(orientamento, sezione, sezione);
    return true;
}

Qt::ItemFlags DatiLista::flags(const QModelIndex &indice) const
{
    return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
