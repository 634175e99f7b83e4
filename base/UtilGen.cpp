/*
 * Helpers that move values between Qt widgets, database variants, INI files and SQL text, always
 * through Decimale and QDate rather than doubles. A widget's text is read by TestoControllo, then
 * Valore and ValoreData turn it into a number or a date; ConfrontaCampi, EVuoto and VerificaData
 * build on those two. Arrotonda does all rounding, and FormattaNumero, FormattaMaschera and
 * FormattaCampo rely on it to produce Italian-style text with a comma for decimals and dots for
 * thousands. ValoreSql and InteroSql use numeroSql and ValoreData to build SQL literals, and type
 * mismatches are raised as ErroreVb. The remaining functions handle windows, a SQLite repair,
 * combo box codes and searching.
 */
#include "UtilGen.h"

#include "CodiceConto.h"
#include "ColoriVb.h"
#include "ErroreVb.h"
#include "FileIni.h"
#include "Testo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextEdit>

#include <cstdint>

namespace {

using Raw = Decimale::Raw;

// True for the built-in integer and floating types and for Importo and Decimale. Text, bool and
// dates return false, so each caller parses or maps those on its own.
bool eNumero(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<Importo>() || v.metaType() == QMetaType::fromType<Decimale>();
    }
}

} // namespace

// Tries each known widget kind in turn. A null widget or an unknown kind gives empty text, which
// Valore and ValoreData then read as zero or as an empty date.
QString TestoControllo(const QWidget *controllo)
{
    if (!controllo)
        return {};
    if (auto *e = qobject_cast<const QLineEdit *>(controllo))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(controllo))
        return c->currentText();
    if (auto *l = qobject_cast<const QLabel *>(controllo))
        return l->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(controllo))
        return p->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(controllo))
        return t->toPlainText();
    if (auto *b = qobject_cast<const QAbstractButton *>(controllo))
        return b->text();
    return {};
}

// On a non-editable combo, findText looks for an exact match and returns -1 when there is none, so
// an unknown text clears the selection. A null widget matches no branch.
void ImpostaTestoControllo(QWidget *controllo, const QString &testo)
{
    if (auto *e = qobject_cast<QLineEdit *>(controllo))
        e->setText(testo);
    else if (auto *c = qobject_cast<QComboBox *>(controllo))
        c->isEditable() ? c->setEditText(testo) : c->setCurrentIndex(c->findText(testo));
    else if (auto *l = qobject_cast<QLabel *>(controllo)) {
        // A value, never markup: a description opening with a tag would lose
        // it, and an image it named would be read.
        l->setTextFormat(Qt::PlainText);
        l->setText(testo);
    }
    else if (auto *p = qobject_cast<QPlainTextEdit *>(controllo))
        p->setPlainText(testo);
    else if (auto *t = qobject_cast<QTextEdit *>(controllo))
        t->setPlainText(testo);
    else if (auto *b = qobject_cast<QAbstractButton *>(controllo))
        b->setText(testo);
}

// Counts days from 30 December 1899, so 1 January 1900 gives 2.
long UtilGen::SerialeData(const QDate &data)
{
    return long(QDate(1899, 12, 30).daysTo(data));
}

// Joins drive, folder and name with one slash each, and cleanPath then collapses doubled slashes
// and "." parts. For example, "C:", "dati" and "a.ini" give "C:/dati/a.ini".
QString UtilGen::ComponiPercorso(const QString &nome, const QString &unita, const QString &cartella) const
{
    QString percorso = unita;
    if (!cartella.isEmpty()) {
        if (!percorso.isEmpty() && !percorso.endsWith(u'/') && !cartella.startsWith(u'/'))
            percorso += u'/';
        percorso += cartella;
    }
    if (!nome.isEmpty()) {
        if (!percorso.isEmpty() && !percorso.endsWith(u'/'))
            percorso += u'/';
        percorso += nome;
    }
    return QDir::cleanPath(percorso);
}

// Returns everything before the last '/', or empty text when there is none; "a/b/c.txt" gives
// "a/b". Backslashes are not treated as separators.
QString UtilGen::CartellaDi(const QString &percorso) const
{
    const qsizetype p = percorso.lastIndexOf(u'/');
    return p < 0 ? QString() : percorso.left(p);
}

bool UtilGen::EsisteFile(const QString &percorso) const
{
    return !percorso.isEmpty() && QFileInfo(percorso).isFile();
}

// Rounds to a multiple of the unit. With passo 1 and esponente -2 the unit is 10^8 raw (0.01), so
// 2.345 gives q 234 and r 0.005. Because the doubled remainder equals the unit, the default mode
// rounds up to 2.35, while "5" rounds up only above half and keeps 2.34. "S" rounds toward
// +infinity, "I" toward -infinity, "T" truncates, and any other mode rounds half away from zero.
Decimale UtilGen::Arrotonda(const Decimale &valore, const QString &modo, const Decimale &passo, int esponente) const
{
    // The unit as a raw Decimale: passo × 10^esponente.
    Raw unita = passo.raw();
    if (esponente > 0)
        unita *= Decimale::Potenza10(esponente);
    else if (esponente < 0) {
        // The exponent is capped so the divisor stays within what Potenza10 returns.
        const int giu = std::min(-esponente, 36);
        const Raw div = Decimale::Potenza10(giu);
        // A comparison rounds two values to 10^-8 each time: such a unit
        // divides in 64 bits.
        const bool corta = unita >= INT64_MIN && unita <= INT64_MAX && div <= INT64_MAX;
        // A nonzero remainder means the unit is finer than ten decimals and cannot be expressed
        // exactly.
        const Raw resto = corta ? Raw(std::int64_t(unita) % std::int64_t(div)) : unita % div;
        if (resto != 0)
            return valore; // finer than the working precision: nothing to round
        unita = corta ? Raw(std::int64_t(unita) / std::int64_t(div)) : unita / div;
    }
    // A zero or negative passo leaves the value unrounded instead of dividing by it.
    if (unita <= 0)
        return valore;
    const Raw v = valore.raw();
    // Amounts and their units are mostly within 64 bits, where the machine
    // divides itself.
    const bool corti = v >= INT64_MIN && v <= INT64_MAX && unita <= INT64_MAX;
    // Integer division truncates toward zero, so q is already the "T" result and r takes the sign
    // of v.
    Raw q = corti ? Raw(std::int64_t(v) / std::int64_t(unita)) : v / unita;
    const Raw r = corti ? Raw(std::int64_t(v) % std::int64_t(unita)) : v % unita;
    if (r == 0)
        return valore;
    // The mode is one letter, blanks aside, of any case.
    const QString m = modo.size() == 1 ? modo : modo.trimmed();
    const Raw doppioResto = (r < 0 ? -r : r) * 2;
    const int segno = v < 0 ? -1 : 1;
    // For a negative v, truncation has already moved toward +infinity, so only positives need the
    // extra step.
    if (UgualeTesto(m, QStringLiteral("S"))) {
        if (v > 0)
            q += 1;
    } else if (UgualeTesto(m, QStringLiteral("I"))) {
        if (v < 0)
            q -= 1;
    } else if (UgualeTesto(m, QStringLiteral("T"))) {
        // q is already truncated toward zero
    } else if (m == QLatin1String("5")) {
        if (doppioResto > unita)
            q += segno;
    } else if (doppioResto >= unita) {
        q += segno;
    }
    // The result is an exact multiple of the unit, with nothing left over beyond ten decimals.
    return Decimale::daRaw(q * unita);
}

// A zero divisor gives 0 here, where the division operator raises error 11.
Decimale UtilGen::Dividi(const Decimale &dividendo, const Decimale &divisore) const
{
    return divisore.zero() ? Decimale() : dividendo / divisore;
}

// An empty list gives 0. Among equal values the first one is kept.
Decimale UtilGen::Massimo(const QList<Decimale> &numeri) const
{
    if (numeri.isEmpty())
        return {};
    Decimale m = numeri.first();
    for (const Decimale &n : numeri)
        if (n > m)
            m = n;
    return m;
}

// An empty list gives 0, just as in Massimo.
Decimale UtilGen::Minimo(const QList<Decimale> &numeri) const
{
    if (numeri.isEmpty())
        return {};
    Decimale m = numeri.first();
    for (const Decimale &n : numeri)
        if (n < m)
            m = n;
    return m;
}

// The list is read as search and replacement pairs applied in order, so a later pair also sees
// text written by an earlier one. A lone last item and pairs with an empty search text are
// skipped.
QString UtilGen::SostituisciMulti(const QString &testo, const QStringList &coppie) const
{
    QString t = testo;
    for (qsizetype i = 0; i + 1 < coppie.size(); i += 2)
        if (!coppie.at(i).isEmpty())
            t.replace(coppie.at(i), coppie.at(i + 1));
    return t;
}

// An empty separator returns the whole text as one item. Otherwise empty parts are kept, so "a,,b"
// gives three items.
QStringList UtilGen::SeparaTesto(const QString &testo, const QString &separatore) const
{
    if (separatore.isEmpty())
        return {testo};
    return testo.split(separatore);
}

// Blank text counts as a valid zero. Any other text goes to Decimale::daTesto, which reports
// failure through ok.
bool UtilGen::NumeroDaTesto(const QString &testo, Decimale &numero) const
{
    const QString t = testo.trimmed();
    if (t.isEmpty()) {
        numero = Decimale();
        return true;
    }
    bool ok = false;
    numero = Decimale::daTesto(t, &ok);
    return ok;
}

// The same as NumeroDaTesto, except that blank text is rejected.
bool UtilGen::NumeroScritto(const QString &testo, Decimale &numero) const
{
    return !testo.trimmed().isEmpty() && NumeroDaTesto(testo, numero);
}

// Numeric variants go straight to daVariant, so its range errors can still be raised. Any other
// variant is read as text, and text that does not parse gives 0 with no error.
Decimale UtilGen::Valore(const QVariant &valore) const
{
    if (valore.isNull() || !valore.isValid())
        return {};
    if (eNumero(valore))
        return Decimale::daVariant(valore);
    Decimale n;
    return NumeroDaTesto(valore.toString(), n) ? n : Decimale();
}

Decimale UtilGen::Valore(const QWidget *controllo) const
{
    return Valore(QVariant(TestoControllo(controllo)));
}

// The whole part is truncated toward zero: "-3,7" gives -3.
long long UtilGen::EsNumero(const QVariant &valore) const
{
    return Valore(valore).intero();
}

long long UtilGen::EsNumero(const QWidget *controllo) const
{
    return Valore(controllo).intero();
}

// Reads day-first dates with '/', '.' or '-' separators ("31/12/24"), runs of six or eight digits
// ("010299" is 1 February 1999), and ISO dates with an optional time. Null or blank input gives
// DataVuota, while text that matches no pattern gives an invalid date, and so does an impossible
// day such as 31/02.
QDate UtilGen::ValoreData(const QVariant &valore) const
{
    if (valore.isNull() || !valore.isValid())
        return DataVuota();
    if (valore.metaType().id() == QMetaType::QDate)
        return valore.toDate();
    if (valore.metaType().id() == QMetaType::QDateTime)
        return valore.toDateTime().date();
    const QString t = valore.toString().trimmed();
    if (t.isEmpty())
        return DataVuota();
    static const QRegularExpression conSeparatori(QStringLiteral("^(\\d{1,2})[/.\\-](\\d{1,2})[/.\\-](\\d{2,4})$"));
    static const QRegularExpression soloCifre(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    // An ISO date may carry the time a database stored with it, and nothing
    // else: "2024-12-310" is no date, not the 31st.
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T]\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?(?:Z|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
    int g = 0, m = 0, a = 0;
    QString annoTesto;
    // The patterns are tried in this order. An ISO date cannot match the first pattern, because
    // that pattern allows at most two digits before the first separator.
    if (auto x = conSeparatori.match(t); x.hasMatch()) {
        g = x.captured(1).toInt();
        m = x.captured(2).toInt();
        annoTesto = x.captured(3);
    } else if (auto y = soloCifre.match(t); y.hasMatch()) {
        g = y.captured(1).toInt();
        m = y.captured(2).toInt();
        annoTesto = y.captured(3);
    } else if (auto z = iso.match(t); z.hasMatch()) {
        return QDate(z.captured(1).toInt(), z.captured(2).toInt(), z.captured(3).toInt());
    } else {
        return {};
    }
    a = annoTesto.toInt();
    // Only years of one or two digits are shifted into the window; a three-digit year such as
    // "123" stays year 123.
    if (annoTesto.size() <= 2)
        a += a < 30 ? 2000 : 1900; // the Windows two-digit year window
    return QDate(a, m, g);
}

QDate UtilGen::ValoreData(const QWidget *controllo) const
{
    return ValoreData(QVariant(TestoControllo(controllo)));
}

// The two unnamed int parameters are not used. The result is 0 for a blank box, SerialeNonValido
// (plus a message) for an unreadable date or DataVuota, and the day serial otherwise.
long UtilGen::VerificaData(const QWidget *casella, int, int &, QString *messaggio) const
{
    const QString t = TestoControllo(casella).trimmed();
    if (t.isEmpty())
        return 0; // an empty box holds no wrong date
    const QDate d = ValoreData(QVariant(t));
    if (!d.isValid() || d == DataVuota()) {
        if (messaggio)
            *messaggio = QStringLiteral("Data errata");
        return SerialeNonValido;
    }
    return SerialeData(d);
}

// For example, 10 February 2024 gives 29 February 2024.
QDate UtilGen::FineMese(const QDate &data) const
{
    return QDate(data.year(), data.month(), data.daysInMonth());
}

// Dates are compared only when tipo is SqlData; every other tipo compares numbers. Unreadable text
// counts as 0 in the number comparison.
int UtilGen::ConfrontaCampi(const QWidget *primo, const QWidget *secondo, int tipo) const
{
    if (tipo == SqlData) {
        const QDate a = ValoreData(primo);
        const QDate b = ValoreData(secondo);
        return a > b ? 1 : (a < b ? -1 : 0);
    }
    const Decimale a = Valore(primo);
    const Decimale b = Valore(secondo);
    return a > b ? 1 : (a < b ? -1 : 0);
}

// Null and empty text always count as empty. For a date, unreadable text or DataVuota also counts
// as empty. With zeroConta set, a numeric type that reads as zero counts as empty, and that
// includes unreadable text, which Valore reads as 0.
bool UtilGen::EVuoto(const QVariant &valore, int tipo, bool zeroConta) const
{
    if (!valore.isValid() || valore.isNull())
        return true;
    if (tipo == SqlData) {
        const QDate d = ValoreData(valore);
        return !d.isValid() || d == DataVuota();
    }
    const bool testo = valore.metaType().id() == QMetaType::QString;
    if (testo && valore.toString().isEmpty())
        return true;
    if (zeroConta && (tipo == SqlIntero || tipo == SqlLungo || tipo == SqlNumero))
        return Valore(valore).zero();
    return false;
}

// Finds switches written as "/" plus letters, placed at the start or after a blank and followed by
// ':', '=', a blank or the end. A switch's value runs from just after its separator to the '/' of
// the next switch, with trailing blanks dropped. For "/U:abc /P=x y /Q" and lettera "P" the result
// is "x y". The whole name must match, so "/PA" does not match "P".
QString UtilGen::ParametroRiga(const QString &riga, const QString &lettera) const
{
    static const QRegularExpression inizio(QStringLiteral("(?:^|\\s)/([A-Za-z]+)(?=[:=\\s]|$)"));
    struct Switch { QString nome; qsizetype da; qsizetype finoA; };
    QList<Switch> elenco;
    auto it = inizio.globalMatch(riga);
    while (it.hasNext()) {
        const auto m = it.next();
        // da is the position of the '/', which is where the previous switch's value ends.
        elenco.append({m.captured(1), m.capturedStart(1) - 1, m.capturedEnd(1)});
    }
    for (qsizetype i = 0; i < elenco.size(); ++i) {
        if (!UgualeTesto(elenco[i].nome, lettera))
            continue;
        const qsizetype dopo = elenco[i].finoA;
        // A switch with no value returns its own "/name", which tells it apart from an absent
        // switch; an absent switch gives empty text.
        if (dopo >= riga.size() || riga.at(dopo).isSpace())
            return u'/' + elenco[i].nome;
        const qsizetype fine = i + 1 < elenco.size() ? elenco[i + 1].da : riga.size();
        QString valore = riga.mid(dopo + 1, fine - dopo - 1);
        while (!valore.isEmpty() && valore.back().isSpace())
            valore.chop(1);
        return valore;
    }
    return {};
}

// For example, 2 decimals, "#,##0" and "0" give "#,##0.00". Zero or negative decimals return the
// pattern unchanged.
QString UtilGen::MascheraNumero(int decimali, const QString &pattern, const QString &segnaposto) const
{
    if (decimali <= 0)
        return pattern;
    return pattern + u'.' + segnaposto.left(1).repeated(decimali);
}

// Rounds half away from zero (mode "A" falls to the default branch), then builds Italian text. For
// example, 1234567.891 with 2 decimals and grouping gives "1.234.567,89".
QString UtilGen::FormattaNumero(const Decimale &valore, int decimali, bool raggruppa) const
{
    const Decimale arrotondato = Arrotonda(valore, QStringLiteral("A"), 1, -decimali);
    QString t = arrotondato.testo();
    // The sign is removed first so that it is not counted as a digit when the dots are inserted.
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    const qsizetype punto = t.indexOf(u'.');
    QString intera = punto < 0 ? t : t.left(punto);
    QString fraz = punto < 0 ? QString() : t.mid(punto + 1);
    // testo() gives the shortest form, so "12.5" is padded here to "50".
    fraz = fraz.leftJustified(decimali, u'0');
    if (raggruppa)
        for (qsizetype i = intera.size() - 3; i > 0; i -= 3)
            intera.insert(i, u'.');
    QString esito = intera;
    if (decimali > 0)
        esito += u',' + fraz;
    return negativo ? u'-' + esito : esito;
}

QString UtilGen::FormattaMaschera(const Decimale &valore, const QString &maschera) const
{
    const qsizetype punto = maschera.indexOf(u'.');
    const int decimali = punto < 0 ? 0 : int(maschera.size() - punto - 1);
    QString t = FormattaNumero(valore, decimali, maschera.contains(u','));
    const QString intera = punto < 0 ? maschera : maschera.left(punto);
    if (!intera.contains(u'0')) {
        // "0" or "-0" before the decimals is dropped.
        const qsizetype zero = t.startsWith(u'-') ? 1 : 0;
        if (t.mid(zero, 1) == QLatin1String("0") && (t.size() == zero + 1 || t.at(zero + 1) == u','))
            t.remove(zero, 1);
        if (t == QLatin1String("-"))
            t.clear();
    }
    return t;
}

// Accepts ASCII letters, digits and '_' only, not starting with a digit. Empty text is rejected.
bool UtilGen::NomeSqlValido(const QString &nome) const
{
    static const QRegularExpression identificatore(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identificatore.match(nome).hasMatch();
}

// Bool true becomes -1 and false becomes 0. Blank text becomes 0, and any other unparseable text
// raises TipoNonCorrispondente.
Decimale UtilGen::numeroSql(const QVariant &valore) const
{
    Decimale n;
    if (eNumero(valore))
        n = Decimale::daVariant(valore);
    else if (valore.metaType().id() == QMetaType::Bool)
        n = Decimale(valore.toBool() ? -1 : 0);
    else if (!NumeroDaTesto(valore.toString(), n))
        throw ErroreVb(ErroreVb::TipoNonCorrispondente,
                       QStringLiteral("Tipo non corrispondente: numero non valido '%1'").arg(valore.toString()));
    return n;
}

QVariant UtilGen::InteroSql(const QVariant &valore) const
{
    // A null is returned with the LongLong type so that it still carries an integer type.
    if (!valore.isValid() || valore.isNull())
        return QVariant(QMetaType(QMetaType::LongLong));
    return qlonglong(numeroSql(valore).intero());
}

// Builds the literal text of an SQL value, with "Null" for null. Integer types are truncated,
// while SqlNumero keeps every decimal. Dates are written as 'yyyy-MM-dd', and any other value is
// quoted with its quotes doubled, so l'anno becomes 'l''anno'.
QString UtilGen::ValoreSql(const QVariant &valore, int tipo) const
{
    if (!valore.isValid() || valore.isNull())
        return QStringLiteral("Null");
    switch (tipo) {
    case SqlIntero:
    case SqlLungo:
    case SqlNumero: {
        const Decimale n = numeroSql(valore);
        return tipo == SqlNumero ? n.testo() : QString::number(n.intero());
    }
    case SqlData: {
        if (valore.metaType().id() == QMetaType::QDateTime) {
            const QDateTime dt = valore.toDateTime();
            // A date-time exactly at midnight falls through and is written as a plain date.
            if (dt.time() != QTime(0, 0))
                return u'\'' + dt.date().toString(QStringLiteral("yyyy-MM-dd")) + u' '
                       + dt.time().toString(QStringLiteral("HH:mm:ss")) + u'\'';
        }
        const QDate d = ValoreData(valore);
        if (!d.isValid())
            throw ErroreVb(ErroreVb::TipoNonCorrispondente,
                           QStringLiteral("Tipo non corrispondente: data non valida '%1'").arg(valore.toString()));
        // Zero-padding keeps fixed widths: year 5 is written as "0005".
        return u'\'' + QStringLiteral("%1-%2-%3")
                           .arg(d.year(), 4, 10, QLatin1Char('0'))
                           .arg(d.month(), 2, 10, QLatin1Char('0'))
                           .arg(d.day(), 2, 10, QLatin1Char('0'))
               + u'\'';
    }
    default: {
        QString t = valore.metaType().id() == QMetaType::QDate ? valore.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                               : valore.toString();
        t.replace(u'\'', QStringLiteral("''"));
        // A NUL would end the statement early on some drivers.
        t.remove(QChar(0));
        return u'\'' + t + u'\'';
    }
    }
}

// Returns the length of the value read. A missing file name, a missing key and a present but empty
// key all return 0; only the first two give predefinito.
int UtilGen::LeggiIniFile(const QString &sezione, const QString &chiave, const QString &predefinito, QString &valore,
                          const QString &file) const
{
    QString letto;
    if (!file.isEmpty() && FileIni::Leggi(file, sezione, chiave, letto)) {
        valore = letto;
        return int(letto.size());
    }
    valore = predefinito;
    return 0;
}

int UtilGen::LeggiIniDoppio(const QString &sezione, const QString &chiave, const QString &predefinito,
                            QString &valore, const QString &filePrincipale, const QString &fileSecondario) const
{
    const int n = LeggiIniFile(sezione, chiave, predefinito, valore, filePrincipale);
    // Falls back to the second file whenever the first returns 0, which includes a key that is
    // present but empty there.
    if (n > 0 || fileSecondario.isEmpty())
        return n;
    return LeggiIniFile(sezione, chiave, predefinito, valore, fileSecondario);
}

// True when any visible window remains other than the main window, the connection window and the
// help window. The first two are matched by object name and help by title, ignoring case in all
// three.
bool UtilGen::FormsChiudibili(const QList<QWidget *> &finestre) const
{
    for (const QWidget *f : finestre) {
        if (!f || !f->isVisible())
            continue;
        if (UgualeTesto(f->objectName(), QStringLiteral("frmPrincipale"))
            || UgualeTesto(f->objectName(), QStringLiteral("frmConn"))
            || UgualeTesto(f->windowTitle(), QStringLiteral("Aiuto")))
            continue;
        return true;
    }
    return false;
}

int UtilGen::MostraModale(QWidget *finestra, int stato, int stile) const
{
    // Returns 0 on success, -191 when no window is given, and -105 when the window is not visible
    // after being shown.
    if (!finestra)
        return -100 - 91;
    // A QPointer becomes null if the window is destroyed while shown or waited on, so the checks
    // below never touch a freed object.
    QPointer<QWidget> f(finestra);
    switch (stato) {
    case 0: f->showNormal(); break;
    case 1: f->showMinimized(); break;
    case 2: f->showMaximized(); break;
    default: f->show(); break;
    }
    if (!f || !f->isVisible())
        return -100 - 5;
    f->raise();
    f->activateWindow();
    // Style 1 waits: a dialog through exec, and any other widget made application-modal with a
    // local loop that runs until it is hidden or destroyed. The modality set here is left on the
    // widget afterwards.
    if (stile == 1) {
        if (auto *d = qobject_cast<QDialog *>(f.data())) {
            d->exec();
        } else {
            f->setWindowModality(Qt::ApplicationModal);
            QEventLoop attesa;
            while (f && f->isVisible())
                attesa.processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    return 0;
}

int UtilGen::RiparaDb(const QString &file) const
{
    // A counter gives each call its own connection name, so it never reuses a registered one.
    static int n = 0;
    const QString nome = QStringLiteral("VitralRipara%1").arg(++n);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(file);
        // A file of 0 bytes holds nothing to recover: SQLite would make it a
        // new, empty database and call that repaired.
        const QFileInfo info(file);
        if (info.isFile() && info.size() > 0 && db.open()) {
            QSqlQuery q(db);
            // Each step runs only if the previous one succeeded, and the first row of
            // integrity_check must read "ok".
            ok = q.exec(QStringLiteral("REINDEX")) && q.exec(QStringLiteral("VACUUM"))
                 && q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next()
                 && q.value(0).toString() == QLatin1String("ok");
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return ok ? 0 : int(ErroreVb::DatabaseDanneggiato);
}

// Returns the first child, in findChildren order, that ColoriVb marks as being in error. A numeric
// suffix after the last '_' is split off, so "txtImporto_3" gives the name "txtImporto" and index
// 3; a name with no such suffix is kept whole with index -1.
QWidget *UtilGen::CampoInErrore(QWidget *finestra, QString *nome, int *indice) const
{
    if (!finestra)
        return nullptr;
    const auto figli = finestra->findChildren<QWidget *>();
    for (QWidget *w : figli) {
        if (!ColoriVb::inErrore(w))
            continue;
        const QString n = w->objectName();
        const qsizetype trattino = n.lastIndexOf(u'_');
        bool numerico = false;
        const int i = trattino < 0 ? -1 : n.mid(trattino + 1).toInt(&numerico);
        if (nome)
            *nome = numerico ? n.left(trattino) : n;
        if (indice)
            *indice = numerico ? i : -1;
        return w;
    }
    return nullptr;
}

// The first pass compares the part of each item before " -> " with the code, ignoring case. If no
// item has a match, the selection is cleared to -1.
void UtilGen::SelezionaCodice(QComboBox *combo, const QString &codice) const
{
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (UgualeTesto(combo->itemText(i).section(QStringLiteral(" -> "), 0, 0).trimmed(), codice.trimmed())) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // An item without " -> " that starts with the whole code: the code must
    // end there, or "T" would show the item of "TK".
    const QString cercato = codice.trimmed();
    for (int i = 0; i < combo->count() && !cercato.isEmpty(); ++i) {
        const QString voce = combo->itemText(i);
        if (IniziaCon(voce, cercato) && (voce.size() == cercato.size() || !voce.at(cercato.size()).isLetterOrNumber())) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}

// For example, "EUR -> Euro" gives "EUR". An empty selection gives empty text.
QString UtilGen::CodiceSelezionato(const QComboBox *combo) const
{
    if (!combo || combo->currentIndex() < 0)
        return {};
    return combo->currentText().section(QStringLiteral(" -> "), 0, 0).trimmed();
}

// For the "Conto" type (case ignored) a readable code is returned in its edit form, and anything
// else comes back as the raw, untrimmed text. Every other type returns the trimmed text.
QString UtilGen::ValoreCodice(const QWidget *controllo, const QString &tipo) const
{
    const QString testo = TestoControllo(controllo);
    if (!UgualeTesto(tipo, QStringLiteral("Conto")))
        return testo.trimmed();
    const CodiceConto c = SeparaCodiceConto(testo);
    return c.valido && !c.vuoto() ? c.formaModifica() : testo;
}

// The second parameter is ignored. Text that is unreadable as an account code comes back
// unchanged.
QString UtilGen::FormatoConto(const QWidget *controllo, const QString &) const
{
    const QString testo = TestoControllo(controllo);
    const CodiceConto c = SeparaCodiceConto(testo);
    return c.valido && !c.vuoto() ? c.formaVista() : testo;
}

// Positions are 1-based. The search looks back from position inizio and returns where the match
// starts, or 0 when there is none. For "abcabc", "bc" and inizio 6 the result is 5. modo 0 is
// case-sensitive and any other value ignores case.
long UtilGen::CercaIndietro(long inizio, const QString &testo, const QString &cercato, int modo) const
{
    if (cercato.isEmpty() || inizio < 1)
        return 0;
    const Qt::CaseSensitivity cs = modo == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return long(testo.lastIndexOf(cercato, qMin<qsizetype>(inizio, testo.size()) - 1, cs)) + 1;
}

void UtilGen::PreparaCampo(QLineEdit *casella, int tipo) const
{
    if (!casella)
        return;
    // Numeric fields lose the grouping dots that FormattaNumero inserts, so "1.234,50" becomes
    // "1234,50" for editing.
    if (tipo == SqlIntero || tipo == SqlLungo || tipo == SqlNumero) {
        QString t = casella->text();
        t.remove(u'.');
        casella->setText(t.trimmed());
    }
    casella->selectAll();
}

// A readable date is rewritten as dd/MM/yyyy, and a readable number is reformatted with the
// decimals and grouping given by the mask. Blank or unreadable text is left as it is.
void UtilGen::FormattaCampo(QLineEdit *casella, int tipo, const QString &maschera) const
{
    if (!casella)
        return;
    const QString t = casella->text().trimmed();
    if (t.isEmpty())
        return;
    if (tipo == SqlData) {
        const QDate d = ValoreData(QVariant(t));
        if (d.isValid())
            casella->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        return;
    }
    Decimale n;
    if (!NumeroDaTesto(t, n))
        return;
    const qsizetype punto = maschera.indexOf(u'.');
    const int decimali = punto < 0 ? 0 : int(maschera.size() - punto - 1);
    casella->setText(FormattaNumero(n, decimali, maschera.contains(u',')));
}
