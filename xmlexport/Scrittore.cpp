#include "Scrittore.h"

#include "Globali.h"
#include "Testo.h"

bool UgualeCodice(const QVariant &valore, const QString &codice)
{
    return !valore.isNull() && UgualeTesto(valore.toString(), codice);
}

bool ControllaOperazione(const QString &flagOper, Segnalazioni &elenchi)
{
    if (QStringLiteral("IVRC").indexOf(flagOper, 0, Qt::CaseInsensitive) >= 0)
        return true;
    elenchi.Segnala(QStringLiteral("flagOperazione ") + Segnalazioni::UnaRiga(flagOper) + u' ' + elenchi.Scheda()
                    + QStringLiteral(" non valido"));
    return false;
}

QString DataIso(const QDate &data)
{
    if (!data.isValid() || data == UtilGen::DataVuota())
        return {};
    int anno = 0;
    int mese = 0;
    int giorno = 0;
    data.getDate(&anno, &mese, &giorno);
    if (anno < 1000 || anno > 9999)
        return data.toString(QStringLiteral("yyyy-MM-dd"));
    // Two dates a document: made by hand, without reading a format.
    const char16_t t[10] = {char16_t(u'0' + anno / 1000),     char16_t(u'0' + anno / 100 % 10),
                            char16_t(u'0' + anno / 10 % 10),  char16_t(u'0' + anno % 10),
                            u'-',                             char16_t(u'0' + mese / 10),
                            char16_t(u'0' + mese % 10),       u'-',
                            char16_t(u'0' + giorno / 10),     char16_t(u'0' + giorno % 10)};
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

namespace {

// A date in the suite's date pattern: "yyyy", "yy", "mm", "m", "dd", "d"
// (any letter case), every other character copied.
QString FormattaDataSuite(const QDate &data, const QString &pattern)
{
    if (!data.isValid() || data == UtilGen::DataVuota())
        return {};
    QString esito;
    qsizetype i = 0;
    const auto prende = [&](const char *token) {
        const QLatin1String t(token);
        if (QStringView(pattern).mid(i, t.size()).compare(t, Qt::CaseInsensitive) != 0)
            return false;
        i += t.size();
        return true;
    };
    while (i < pattern.size()) {
        if (prende("yyyy"))
            esito += QStringLiteral("%1").arg(data.year(), 4, 10, QLatin1Char('0'));
        else if (prende("yy"))
            esito += QStringLiteral("%1").arg(data.year() % 100, 2, 10, QLatin1Char('0'));
        else if (prende("mm"))
            esito += QStringLiteral("%1").arg(data.month(), 2, 10, QLatin1Char('0'));
        else if (prende("m"))
            esito += QString::number(data.month());
        else if (prende("dd"))
            esito += QStringLiteral("%1").arg(data.day(), 2, 10, QLatin1Char('0'));
        else if (prende("d"))
            esito += QString::number(data.day());
        else
            esito += pattern.at(i++);
    }
    return esito;
}

bool NumeroMancante(const QVariant &numero)
{
    return numero.isNull() || (numero.typeId() == QMetaType::QString && numero.toString().trimmed().isEmpty());
}

} // namespace

QString NumeroDocumento(const QVariant &numero, const QVariant &serie, const QDate &data, const QString &staAnnoDoc)
{
    // A series alone names no document: never "0".
    if (NumeroMancante(numero))
        return {};
    // A whole number is its own rounding; any other is written with all its
    // digits, however many.
    const bool intero = numero.typeId() == QMetaType::LongLong || numero.typeId() == QMetaType::Int;
    const QString cifre = intero ? QString::number(numero.toLongLong())
                                 : goUtil.Arrotonda(Decimale::daVariant(numero), QStringLiteral("A"), 1, 0).testo(0);
    // Made with one allocation: a number is written once a document.
    const QString testoSerie = serie.isNull() ? QString() : serie.toString();
    const bool conSerie = serie.isNull() || !UgualeTesto(testoSerie, QStringLiteral("."));
    QString esito;
    esito.reserve(cifre.size() + 1 + testoSerie.size());
    esito += cifre;
    if (conSerie) {
        esito += u'/';
        esito += testoSerie;
    }
    if (!staAnnoDoc.isEmpty())
        esito += FormattaDataSuite(data, staAnnoDoc);
    return esito;
}

CodiceCittadino DecidiCodiceCittadino(const QVariant &codFisc, const QVariant &flagOpposizione)
{
    CodiceCittadino c;
    // A flag without value equals neither "S" nor anything else.
    if (flagOpposizione.isNull()) {
        c.flagMancante = true;
        return c;
    }
    const QString flag = flagOpposizione.toString();
    if (UgualeTesto(flag, QStringLiteral("S")))
        return c;
    // Any other flag lets the code go; one that is neither "N" nor blank is
    // told, as it may stand for an opposition.
    if (!flag.trimmed().isEmpty() && !UgualeTesto(flag, QStringLiteral("N")))
        c.flagNonValido = flag;
    // Blanks around a code are no part of it (its encryption leaves them
    // out as well), and a code of blanks is no code.
    const QString codice = goUtil.EVuoto(codFisc, SqlTesto) ? QString() : codFisc.toString().trimmed();
    if (codice.isEmpty()) {
        c.caso = CodiceCittadino::Mancante;
        return c;
    }
    c.caso = CodiceCittadino::Codice;
    c.codice = codice;
    return c;
}

void SegnalaCodiceCittadino(const CodiceCittadino &cc, Segnalazioni &elenchi)
{
    if (!cc.flagNonValido.isEmpty())
        elenchi.Segnala(QStringLiteral("flagOpposizione ") + Segnalazioni::UnaRiga(cc.flagNonValido) + u' '
                        + elenchi.Scheda() + QStringLiteral(" non valido"));
    if (cc.caso != CodiceCittadino::Mancante && !cc.flagMancante)
        return;
    const QString scheda = u' ' + elenchi.Scheda() + QStringLiteral(" mancante");
    if (cc.caso == CodiceCittadino::Mancante)
        elenchi.Mancante(QStringLiteral("Codice fiscale") + scheda);
    else
        elenchi.Mancante(QStringLiteral("flagOpposizione") + scheda);
}
