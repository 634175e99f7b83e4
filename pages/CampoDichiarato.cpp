#include "CampoDichiarato.h"

#include "CodiceConto.h"
#include "ColoriVb.h"
#include "ErroreVb.h"
#include "GestoreRecordset.h"
#include "UtilGen.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const UtilGen kUtil;

// The text without the points that group its thousands, where a point
// groups them (a whole number, or the whole part before a decimal comma);
// nullopt when such a point groups none: "1.5" in a whole number or
// "1.23,5" is no thousand, and was read as 15 or 123,5.
std::optional<QString> SenzaMigliaia(const CampoDichiarato &c, const QString &testo)
{
    if (!testo.contains(u'.') || (c.decimali > 0 && !testo.contains(u',')))
        return testo;
    static const QRegularExpression gruppi(QStringLiteral("^[+-]?\\s*[0-9]{1,3}(\\.[0-9]{3})+$"));
    if (!gruppi.match(testo.section(u',', 0, 0).trimmed()).hasMatch())
        return std::nullopt;
    return QString(testo).remove(u'.');
}

// A number typed in a field, checked against the field's sign and digits;
// `comeLetto` checks only that it is a number, for a value shown as it was
// read.
bool NumeroDelCampo(const CampoDichiarato &c, const QString &testo, Decimale &n, bool comeLetto)
{
    const QString scritto = testo.trimmed();
    // "1.234" is a thousand to the operator and one and a fraction to a
    // decimal point: where decimals are allowed it is no value, rather than
    // saved as 1,23 once shown with two decimals.
    static const QRegularExpression migliaia(QStringLiteral("^[+-]?[1-9][0-9]{0,2}\\.[0-9]{3}$"));
    if (c.decimali > 0 && migliaia.match(scritto).hasMatch())
        return false;
    const std::optional<QString> t = SenzaMigliaia(c, scritto);
    if (!t || !kUtil.NumeroScritto(*t, n))
        return false;
    if (!c.numerico || comeLetto)
        return true;
    if (!c.segno && n < Decimale(0))
        return false;
    const QString cifre = (n < Decimale(0) ? -n : n).testo();
    const qsizetype punto = cifre.indexOf(u'.');
    const qsizetype interi = punto < 0 ? cifre.size() : punto;
    const qsizetype decimali = punto < 0 ? 0 : cifre.size() - punto - 1;
    return interi <= c.interi && decimali <= c.decimali;
}

// The parts of a composite's text, trimmed; nullopt when they are not as
// many as its columns.
std::optional<QStringList> PartiComposto(const CampoDichiarato &c, const QString &testo)
{
    if (c.separatore == QLatin1String("-") && c.colonne.size() == 3) {
        const CodiceConto conto = SeparaCodiceConto(testo);
        if (!conto.valido)
            return std::nullopt;
        return QStringList{conto.gruppo, conto.mastro, conto.conto};
    }
    QStringList parti = testo.split(c.separatore);
    if (parti.size() != c.colonne.size())
        return std::nullopt;
    for (QString &p : parti)
        p = p.trimmed();
    return parti;
}

// A text that every database keeps as it was typed: no NUL (PostgreSQL
// refuses it, its driver cuts the text there), no noncharacter such as
// U+FFFE (SQLite takes it for a byte-order mark) and no half of a surrogate
// pair.
bool TestoMemorizzabile(const QString &testo)
{
    for (qsizetype i = 0; i < testo.size(); ++i) {
        char32_t c = testo.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < testo.size() && testo.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(testo.at(i), testo.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return false;
        }
        if (c == 0 || QChar::isNonCharacter(c))
            return false;
    }
    return true;
}

bool Numerico(TipoColonna tipo)
{
    return tipo == TipoColonna::Intero || tipo == TipoColonna::Numero;
}

} // namespace

QVariant NulloTipizzato(TipoColonna tipo)
{
    switch (tipo) {
    case TipoColonna::Intero: return QVariant(QMetaType::fromType<qlonglong>());
    case TipoColonna::Data: return QVariant(QMetaType::fromType<QDate>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

QVariant ValoreLegabile(const QVariant &valore)
{
    if (valore.metaType() == QMetaType::fromType<Decimale>())
        return valore.value<Decimale>().testo();
    return valore;
}

void CampoDichiarato::ImpostaCampo(const QString &campo)
{
    osCampo = campo;
    if (campo.startsWith(u'|')) {
        const QStringList parti = campo.split(u'|');
        if (parti.size() < 4)
            throw ErroreVb::ArgomentoNonValido(campo);
        separatore = parti.at(1);
        colonne = parti.mid(2);
    } else {
        colonne = {campo};
    }
    for (const QString &col : std::as_const(colonne))
        if (!kUtil.NomeSqlValido(col))
            throw ErroreVb::ArgomentoNonValido(campo);
}

void CampoDichiarato::ImpostaSpecNumerica(const QString &specNumerica)
{
    const QString spec = specNumerica.trimmed();
    if (spec.isEmpty())
        return;
    numerico = true;
    segno = spec.startsWith(u'-');
    const QString cifre = segno ? spec.mid(1) : spec;
    bool okInteri = false, okDecimali = true;
    interi = cifre.section(u'.', 0, 0).toInt(&okInteri);
    decimali = 0;
    if (cifre.contains(u'.'))
        decimali = cifre.section(u'.', 1).toInt(&okDecimali);
    if (!okInteri || !okDecimali || interi <= 0 || decimali < 0)
        throw ErroreVb::ArgomentoNonValido(spec);
    tipo = decimali > 0 ? TipoColonna::Numero : TipoColonna::Intero;
}

void CampoDichiarato::ImpostaTipoColonna(TipoColonna tipoColonna)
{
    if (!numerico && colonne.size() == 1)
        tipo = tipoColonna;
}

QString CampoDichiarato::Nome() const
{
    return osDescrizione.isEmpty() ? osCampo : osDescrizione;
}

QString CampoDichiarato::Testo() const
{
    return TestoControllo(ogControllo);
}

void CampoDichiarato::ScriviTesto(const QString &testo)
{
    ImpostaTestoControllo(ogControllo, testo);
}

std::optional<QVariantList> CampoDichiarato::Valori(QString *errore, bool comeLetto) const
{
    const QString t = Testo().trimmed();
    if (!TestoMemorizzabile(t)) {
        if (errore)
            *errore = MsgCaratteriNonAmmessi() + QStringLiteral(" (%1)").arg(Nome());
        return std::nullopt;
    }
    if (colonne.size() > 1) {
        QVariantList parti;
        if (t.isEmpty()) {
            for (qsizetype i = 0; i < colonne.size(); ++i)
                parti << NulloTipizzato(TipoColonna::Testo);
            return parti;
        }
        const auto testi = PartiComposto(*this, t);
        if (!testi) {
            if (errore)
                *errore = QStringLiteral("Campo errato (%1)").arg(Nome());
            return std::nullopt;
        }
        for (const QString &p : *testi)
            parti << p;
        return parti;
    }
    switch (tipo) {
    case TipoColonna::Intero:
    case TipoColonna::Numero: {
        if (t.isEmpty())
            return QVariantList{NulloTipizzato(tipo)};
        Decimale n;
        if (!NumeroDelCampo(*this, t, n, comeLetto)) {
            if (errore)
                *errore = MsgNumeroNonValido() + QStringLiteral(" (%1)").arg(Nome());
            return std::nullopt;
        }
        if (tipo == TipoColonna::Intero)
            return QVariantList{QVariant(n.intero())};
        return QVariantList{QVariant::fromValue(n)};
    }
    case TipoColonna::Data: {
        const QDate d = kUtil.ValoreData(QVariant(t));
        if (!d.isValid()) {
            if (errore)
                *errore = QStringLiteral("Data errata (%1)").arg(Nome());
            return std::nullopt;
        }
        return QVariantList{d};
    }
    case TipoColonna::Testo:
        break;
    }
    return QVariantList{t.isEmpty() ? NulloTipizzato(TipoColonna::Testo) : QVariant(t)};
}

QString CampoDichiarato::TestoDaValore(const QVariant &valore) const
{
    if (valore.isNull() || !valore.isValid())
        return {};
    switch (tipo) {
    case TipoColonna::Intero:
    case TipoColonna::Numero: {
        // A value that another program stored and that is no number (a
        // text, or one beyond what a Decimale holds) shows as it is: the
        // field's check then names it, and the row can still be seen.
        const std::optional<Decimale> letto = Decimale::seNumero(valore);
        if (!letto)
            return valore.toString();
        const Decimale n = *letto;
        if (!osFormato.isEmpty()) {
            // A mask without a whole digit ("###.00") gives ",00" for a
            // zero; the field shows "0,00".
            QString t = kUtil.FormattaMaschera(n, osFormato);
            if (t.startsWith(u','))
                t.prepend(u'0');
            else if (t.startsWith(QLatin1String("-,")))
                t.insert(1, u'0');
            return t;
        }
        return tipo == TipoColonna::Intero ? QString::number(n.intero()) : kUtil.FormattaNumero(n, decimali, false);
    }
    case TipoColonna::Data: {
        const QDate d = GestoreRecordset::DataDaValore(valore);
        if (!d.isValid())
            return valore.toString();
        return d == UtilGen::DataVuota() ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    case TipoColonna::Testo:
        break;
    }
    return valore.toString();
}

QString CampoDichiarato::Normalizzato(const QString &testo) const
{
    if (colonne.size() > 1) {
        if (testo.trimmed().isEmpty())
            return {};
        const auto parti = PartiComposto(*this, testo);
        return parti ? parti->join(u'|') : u'?' + testo;
    }
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return {};
    if (Numerico(tipo)) {
        Decimale n;
        return NumeroDelCampo(*this, t, n, false) ? n.testo() : u'?' + t;
    }
    if (tipo == TipoColonna::Data) {
        const QDate d = kUtil.ValoreData(QVariant(t));
        return !d.isValid() ? u'?' + t : d == UtilGen::DataVuota() ? QString() : d.toString(Qt::ISODate);
    }
    return t;
}

void CampoDichiarato::PreparaPerScrittura()
{
    if (!Numerico(tipo))
        return;
    // A text that is no number stays as typed, for the operator to see.
    const QString t = Testo().trimmed();
    ScriviTesto(SenzaMigliaia(*this, t).value_or(t));
}

bool CampoDichiarato::Valida(long colErrore, long colSfondo)
{
    const auto valori = Valori();
    if (!valori) {
        ColoriVb::impostaSfondo(ogControllo, colErrore);
        return false;
    }
    ColoriVb::impostaSfondo(ogControllo, colSfondo);
    if (colonne.size() == 1 && !Testo().trimmed().isEmpty())
        ScriviTesto(TestoDaValore(valori->constFirst()));
    return true;
}

QString CampoDichiarato::Errore(long colErrore, bool comeLetto) const
{
    QString errore;
    if (!Valori(&errore, comeLetto))
        ColoriVb::impostaSfondo(ogControllo, colErrore);
    else if (ColoriVb::sfondo(ogControllo) == colErrore)
        errore = QStringLiteral("Campo errato (%1)").arg(Nome());
    else if (obbligatorio && Testo().trimmed().isEmpty())
        errore = QStringLiteral("Campo obbligatorio: %1").arg(Nome());
    return errore;
}

QString CampoDichiarato::ErroreDigitato() const
{
    if (colonne.size() != 1 || tipo != TipoColonna::Testo)
        return {};
    const QString t = Testo().trimmed();
    // What a one-line field shows as a blank or not at all, by code point:
    // a format character beyond the BMP (a tag, U+E0041) is one too.
    const auto invisibile = [](char32_t c) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return true;
        default: return false;
        }
    };
    if (std::ranges::any_of(t.toUcs4(), invisibile))
        return MsgCaratteriNonAmmessi() + QStringLiteral(" (%1)").arg(Nome());
    if (lunghezzaMassima > 0 && t.toUcs4().size() > lunghezzaMassima)
        return QStringLiteral("Campo troppo lungo (%1): al massimo %2 caratteri").arg(Nome()).arg(lunghezzaMassima);
    return {};
}
