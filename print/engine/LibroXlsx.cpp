#include "LibroXlsx.h"

#include "ErroreVb.h"
#include "FileSpeciale.h"
#include "Importo.h"
#include "LettoreZip.h"
#include "Testo.h"
#include "UsciteFile.h"

#include <QDate>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <list>
#include <tuple>
#include <utility>

namespace {

const QString kFoglio = QStringLiteral("xl/worksheets/sheet1.xml");
constexpr int kTestoMassimo = 32767; // characters of a cell
constexpr double kLarghezzaMassima = 255; // characters of a column

using UsciteFile::ErroreFile;

// The decimals of a number as the list shows it, read without its grouping
// (NumeroSenzaFormato): after the comma of the display format, or after the
// point of a number shown as stored ("12.5" in a column of whole numbers),
// which a format without decimals showed rounded ("13").
int Decimali(const QString &senzaFormato)
{
    const qsizetype separatore = std::max(senzaFormato.lastIndexOf(u','), senzaFormato.lastIndexOf(u'.'));
    if (separatore < 0)
        return 0;
    const QStringView decimali = QStringView(senzaFormato).mid(separatore + 1);
    return std::all_of(decimali.cbegin(), decimali.cend(), [](QChar c) { return c.isDigit(); }) ? int(decimali.size())
                                                                                                : 0;
}

// A spreadsheet keeps fifteen significant digits of a number: one with
// more (a 64-bit whole number, a server's exact decimal) would show as
// another number.
bool CifreDaFoglio(const QString &testo)
{
    int cifre = 0;
    int zeriFinali = 0;
    for (const QChar c : testo) {
        if (!c.isDigit() || (c == u'0' && cifre == 0))
            continue;
        ++cifre;
        zeriFinali = c == u'0' ? zeriFinali + 1 : 0;
    }
    return cifre - zeriFinali <= 15;
}

bool Intero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

// The number to write for a cell; false when the cell goes as the text the
// list shows.
bool Numero(const FonteRighe &fonte, int riga, int colonna, double &numero)
{
    const QVariant v = fonte.Valore(riga, colonna);
    if (v.isNull() || !v.isValid())
        return false;
    // An infinity (SQLite keeps 1e999 as one) would be written "INF", which
    // a spreadsheet refuses as a damaged workbook: it goes as its text.
    if (v.typeId() != QMetaType::QString) {
        bool ok = false;
        numero = v.toDouble(&ok);
        if (ok)
            return std::isfinite(numero) && (!Intero(v) || CifreDaFoglio(v.toString()));
    }
    // A server's exact decimal comes as its text ("80.0001"): the number
    // stored goes, as SQLite's binary one does, not the decimals the list
    // shows of it; any other text as the number the list shows.
    bool ok = false;
    Decimale letto = Decimale::daTesto(v.toString(), &ok);
    if (!ok)
        letto = Decimale::daTesto(UsciteFile::NumeroSenzaFormato(fonte, riga, colonna), &ok);
    numero = letto.toDouble();
    return ok && std::isfinite(numero) && CifreDaFoglio(letto.testo());
}

// A spreadsheet reads "_xHHHH_" in a cell as the character HHHH: the "_"
// that begins one is written as "_x005F_", so the text reads as it stands.
QString SenzaCodiciExcel(const QString &testo)
{
    static const QRegularExpression codice(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    if (!testo.contains(QStringLiteral("_x")))
        return testo;
    return QString(testo).replace(codice, QStringLiteral("_x005F_"));
}

// The text without the characters a workbook cannot carry; `tolti` tells
// whether some were left out.
QString SoloCaratteriXml(const QString &testo, bool &tolti)
{
    QString esito;
    esito.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c.isHighSurrogate() && i + 1 < testo.size() && testo.at(i + 1).isLowSurrogate()) {
            esito += c;
            esito += testo.at(++i);
        } else if ((c.unicode() != 0 && c.unicode() < 0x80) || CarattereXml(c.unicode())) {
            // Control characters are the library's to escape; U+0000 would
            // end the text the library is handed, and the cell with it.
            esito += c;
        } else {
            tolti = true;
        }
    }
    return esito;
}

// One XML part of the workbook read back as it arrives; for the sheet, the
// number of its last row.
class ParteXml
{
public:
    explicit ParteXml(bool foglio) : m_foglio(foglio) {}
    void Aggiungi(QByteArrayView blocco)
    {
        m_xml.addData(blocco.toByteArray());
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType t = m_xml.readNext();
            if (t == QXmlStreamReader::EndDocument)
                m_finita = true;
            else if (t == QXmlStreamReader::StartElement && m_foglio && m_xml.name() == u"row")
                m_ultimaRiga = m_xml.attributes().value(QStringLiteral("r")).toUInt();
        }
    }
    // Empty when the part is whole XML.
    QString Difetto() const
    {
        if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return m_xml.errorString();
        return m_finita ? QString() : QStringLiteral("documento interrotto");
    }
    lxw_row_t UltimaRiga() const { return m_ultimaRiga; }

private:
    bool m_foglio;
    QXmlStreamReader m_xml;
    bool m_finita = false;
    lxw_row_t m_ultimaRiga = 0;
};

// A failure of the library in words: the system's cause when it failed on
// a file (a full disk, a size limit), as its own texts are English.
QString CausaLibreria(lxw_error esito)
{
    switch (esito) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("memoria esaurita");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return errno ? CausaSistema(errno) : QStringLiteral("errore nella scrittura della cartella di lavoro");
    default: return QStringLiteral("errore interno della libreria xlsxwriter (codice %1)").arg(int(esito));
    }
}

} // namespace

// The library prints numbers (cells, column widths) with the C library,
// which takes the decimal separator of the process's locale, set from the
// desktop's at start: on an Italian desktop a cell read "1234,5" and a
// spreadsheet refused the file. While the library works, the thread that
// calls it prints numbers as the C locale does.
class LibroXlsx::NumeriColPunto
{
public:
    explicit NumeriColPunto(locale_t numeriC) : m_prima(numeriC ? uselocale(numeriC) : locale_t(0)) {}
    ~NumeriColPunto()
    {
        if (m_prima)
            uselocale(m_prima);
    }
    NumeriColPunto(const NumeriColPunto &) = delete;
    NumeriColPunto &operator=(const NumeriColPunto &) = delete;

private:
    locale_t m_prima;
};

LibroXlsx::LibroXlsx(QString file, const QByteArray &temporaneo, const QByteArray &cartellaTemp,
                     bool numeriSenzaFormato)
    : m_file(std::move(file)), m_cartellaTemp(cartellaTemp), m_numeriSenzaFormato(numeriSenzaFormato)
{
    if (const locale_t processo = duplocale(LC_GLOBAL_LOCALE)) {
        m_numeriC.reset(newlocale(LC_NUMERIC_MASK, "C", processo));
        if (!m_numeriC)
            freelocale(processo);
    }
    const NumeriColPunto numeri(m_numeriC.get());
    lxw_workbook_options opzioni{};
    opzioni.constant_memory = LXW_TRUE;
    opzioni.tmpdir = m_cartellaTemp.data();
    m_libro = workbook_new_opt(temporaneo.constData(), &opzioni);
    if (!m_libro)
        ErroreFile(m_file, QStringLiteral("cartella non scrivibile"));
    // The sheet keeps its rows in a temporary file of its own, which may not
    // be made (no descriptor left, a disk without free inodes): no sheet.
    errno = 0;
    m_foglio = workbook_add_worksheet(m_libro, "Lista");
    if (!m_foglio) {
        const QString causa = CausaLibreria(LXW_ERROR_CREATING_TMPFILE);
        lxw_workbook_free(std::exchange(m_libro, nullptr));
        ErroreFile(m_file, causa);
    }
    m_grassetto = workbook_add_format(m_libro);
    format_set_bold(m_grassetto);
    m_data = workbook_add_format(m_libro);
    format_set_num_format(m_data, "dd/mm/yyyy");
    for (const bool punti : {true, false}) {
        for (int d = 0; d <= 6; ++d) {
            const QString codice = (punti ? QStringLiteral("#,##0") : QStringLiteral("0"))
                                   + (d ? QStringLiteral(".") + QString(d, u'0') : QString());
            lxw_format *f = workbook_add_format(m_libro);
            format_set_num_format(f, codice.toLatin1().constData());
            (punti ? m_numeri : m_numeriSenzaPunti).append(f);
        }
    }
}

LibroXlsx::~LibroXlsx()
{
    const NumeriColPunto numeri(m_numeriC.get());
    if (m_libro)
        workbook_close(m_libro);
}

void LibroXlsx::Titoli(const FonteRighe &fonte, const QList<int> &colonne)
{
    const NumeriColPunto numeri(m_numeriC.get());
    if (fonte.NumRighe() >= LXW_ROW_MAX || colonne.size() > LXW_COL_MAX)
        ErroreFile(m_file, QStringLiteral("la lista supera le %1 righe o le %2 colonne di un foglio di Excel")
                               .arg(LXW_ROW_MAX - 1)
                               .arg(LXW_COL_MAX));
    m_colonne = ColonneStampa(fonte, colonne);
    for (int i = 0; i < colonne.size(); ++i) {
        const ColonnaStampa &colonna = m_colonne[i];
        qsizetype caratteri = std::max<qsizetype>(colonna.larghezza, colonna.titolo.size());
        // A spreadsheet shows "###" for a number or a date wider than its
        // column: those columns take the longest of the rows.
        if (colonna.tipo != ColonnaStampa::Testo)
            caratteri = std::max(caratteri, TestoPiuLungo(fonte, colonne[i]));
        // A spreadsheet's column holds 255 characters at most: the library
        // writes a wider one as its width less 256, down to a column that
        // hides its cells.
        const double larghezza = std::min(double(caratteri) + 2, kLarghezzaMassima);
        if (const lxw_error e = worksheet_set_column(m_foglio, lxw_col_t(i), lxw_col_t(i), larghezza, nullptr))
            ErroreFile(m_file, CausaLibreria(e));
        Testo(0, lxw_col_t(i), colonna.titolo, m_grassetto, colonna.titolo);
    }
}

void LibroXlsx::Riga(const FonteRighe &fonte, const QList<int> &colonne, int r)
{
    const NumeriColPunto numeri(m_numeriC.get());
    const lxw_row_t riga = lxw_row_t(r + 1);
    for (int i = 0; i < colonne.size(); ++i) {
        const int c = colonne[i];
        const lxw_col_t col = lxw_col_t(i);
        const ColonnaStampa &colonna = m_colonne[i];
        switch (colonna.tipo) {
        case ColonnaStampa::Numero: {
            double numero = 0;
            if (Numero(fonte, r, c, numero)) {
                const QString senzaFormato = UsciteFile::NumeroSenzaFormato(fonte, r, c);
                // A number the list shows without grouping (a year, a
                // document's number) keeps that look: only from 1000 up
                // do the two formats differ.
                const bool raggruppato = std::abs(numero) < 1000 || senzaFormato != fonte.Testo(r, c).trimmed();
                lxw_format *formato = m_numeriSenzaFormato ? nullptr
                                                           : (raggruppato ? m_numeri : m_numeriSenzaPunti)
                                                                 .at(std::min(6, Decimali(senzaFormato)));
                Scritta(worksheet_write_number(m_foglio, riga, col, numero, formato), riga, colonna.titolo);
                continue;
            }
            break;
        }
        case ColonnaStampa::Data: {
            // A spreadsheet has days from 1900 to 9999; other dates go as
            // the list shows them.
            const QDate d = fonte.Valore(r, c).toDate();
            if (d.isValid() && d.year() >= 1900 && d.year() <= 9999) {
                lxw_datetime data{d.year(), d.month(), d.day(), 0, 0, 0};
                Scritta(worksheet_write_datetime(m_foglio, riga, col, &data, m_data), riga, colonna.titolo);
                continue;
            }
            break;
        }
        case ColonnaStampa::Testo: break;
        }
        Testo(riga, col, fonte.Testo(r, c), nullptr, colonna.titolo);
    }
}

void LibroXlsx::Testo(lxw_row_t riga, lxw_col_t col, const QString &testo, lxw_format *formato,
                      const QString &colonna)
{
    bool tolti = false;
    const QString cella = SenzaCodiciExcel(SoloCaratteriXml(testo, tolti));
    if (tolti && m_celleAlterate++ == 0) {
        m_primaRigaAlterata = riga + 1;
        m_primaColonnaAlterata = colonna;
    }
    if (cella.isEmpty() && !formato)
        return;
    Scritta(worksheet_write_string(m_foglio, riga, col, cella.toUtf8().constData(), formato), riga, colonna);
}

void LibroXlsx::Scritta(lxw_error esito, lxw_row_t riga, const QString &colonna)
{
    switch (esito) {
    case LXW_NO_ERROR: m_ultimaRiga = std::max(m_ultimaRiga, riga + 1); return;
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        ErroreFile(m_file, QStringLiteral("il testo della riga %1, colonna \"%2\", supera i %3 caratteri di una "
                                          "cella di Excel")
                               .arg(riga + 1)
                               .arg(colonna)
                               .arg(kTestoMassimo));
    default: ErroreFile(m_file, CausaLibreria(esito));
    }
}

void LibroXlsx::Chiudi()
{
    const NumeriColPunto numeri(m_numeriC.get());
    errno = 0;
    const lxw_error esito = workbook_close(m_libro);
    m_libro = nullptr;
    if (esito != LXW_NO_ERROR)
        ErroreFile(m_file, CausaLibreria(esito));
}

QString LibroXlsx::Avviso() const
{
    if (m_celleAlterate == 0)
        return {};
    const QString dove = QStringLiteral("riga %1, colonna \"%2\"").arg(m_primaRigaAlterata).arg(m_primaColonnaAlterata);
    return QStringLiteral("Nel file %1 sono stati tolti i caratteri che Excel non ammette (U+0000, U+FFFE, "
                          "U+FFFF, surrogati spaiati) ")
               .arg(m_file)
        + (m_celleAlterate == 1 ? QStringLiteral("da una cella: %1.").arg(dove)
                                : QStringLiteral("da %1 celle, la prima alla %2.").arg(m_celleAlterate).arg(dove));
}

QString VerificaXlsx(const QString &file, lxw_row_t ultimaRiga)
{
    std::list<std::pair<QString, ParteXml>> parti;
    const QString errore = LettoreZip::Leggi(file, [&](const QString &nome) -> LettoreZip::Blocchi {
        if (!nome.endsWith(QStringLiteral(".xml")) && !nome.endsWith(QStringLiteral(".rels")))
            return {};
        ParteXml &parte = parti.emplace_back(std::piecewise_construct, std::forward_as_tuple(nome),
                                             std::forward_as_tuple(nome == kFoglio))
                              .second;
        return [&parte](QByteArrayView blocco) { parte.Aggiungi(blocco); };
    });
    if (!errore.isEmpty())
        return errore;
    bool foglio = false;
    for (const auto &[nome, parte] : parti) {
        if (const QString difetto = parte.Difetto(); !difetto.isEmpty())
            return nome + QStringLiteral(": ") + difetto;
        if (nome == kFoglio) {
            foglio = true;
            if (parte.UltimaRiga() != ultimaRiga)
                return nome + QStringLiteral(": righe mancanti");
        }
    }
    return foglio ? QString() : kFoglio + QStringLiteral(" mancante");
}
