/*
 * Plain functions behind the header window's decisions: fixed tables of its option families and
 * check boxes, the lookup of a code's button, and tests on the number typed, the record page's
 * state and the source year and number. Nothing is kept between calls except the two
 * function-local static lists, which are built on first use and returned by reference, so a caller
 * may hold that reference for the life of the program.
 */
#include "RegoleTestata.h"

#include "Globali.h"
#include "SceltaCodice.h"
#include "Testo.h"

namespace {

// The source document's year and number as the window reads its fields:
// the value of the year, the whole number of the number.
long long AnnoFonte(const QString &annoFat)
{
    // Both helpers turn the typed text into a long long, so FonteApribile and FonteCambiata read
    // the year and number fields the same way before testing or comparing them.
    return goUtil.Valore(QVariant(annoFat)).intero();
}

long long NumeroFonte(const QString &numRifFat)
{
    return goUtil.EsNumero(QVariant(numRifFat));
}

} // namespace

const QList<RegoleTestata::FamigliaOpzioni> &RegoleTestata::Opzioni()
{
    static const QList<FamigliaOpzioni> famiglie{
        {QStringLiteral("OptTipoDoc"), QStringLiteral("Tipo Documento"), 250,
         {QStringLiteral("Fattura"), QStringLiteral("Doc. commerciale (Scontrino)")},
         {QStringLiteral("F"), QStringLiteral("D")}},
        {QStringLiteral("OptTipoIns"), QStringLiteral("Tipo Inserimento:"), 50,
         {QStringLiteral("Automatico"), QStringLiteral("Manuale")},
         {QStringLiteral("A"), QStringLiteral("M")}},
        {QStringLiteral("OptTipoOperaz"), QStringLiteral("Tipo Operazione:"), 120,
         {QStringLiteral("Inserimento"), QStringLiteral("Variazione"), QStringLiteral("Rimborso"),
          QStringLiteral("Cancellazione")},
         {QStringLiteral("I"), QStringLiteral("V"), QStringLiteral("R"), QStringLiteral("C")}},
    };
    return famiglie;
}

int RegoleTestata::IndiceOpzione(const FamigliaOpzioni &famiglia, const QString &codice)
{
    // A linear search that ignores case: in OptTipoOperaz, code "v" gives 1, while "X" or "" gives
    // -1.
    for (int i = 0; i < famiglia.codici.size(); ++i)
        if (UgualeTesto(famiglia.codici.at(i), codice))
            return i;
    return -1;
}

const QList<RegoleTestata::CasellaSpunta> &RegoleTestata::Spunte()
{
    static const QList<CasellaSpunta> caselle{
        {110, QStringLiteral("Pagamento Anticipato rispetto data documento")},
        {190, QStringLiteral("Il documento contiene dettagli scartati")},
        {200, QStringLiteral("Il documento contiene spese scartate")},
        {210, QStringLiteral("NON estrarre questo documento")},
        {240, QStringLiteral("Pagamento Tracciabile")},
    };
    return caselle;
}

QString RegoleTestata::CodiceOpzioneMostrato(const FamigliaOpzioni &famiglia, const QString &codice)
{
    const int i = IndiceOpzione(famiglia, codice);
    // A code with no button comes back untouched, so the field keeps a value the window cannot
    // show. A known code comes back in the table's spelling, so "f" becomes "F".
    return i < 0 ? codice : famiglia.codici.at(i);
}

QString RegoleTestata::CodiceSpuntaMostrato(const QString &codice)
{
    // The code goes through the three-state box's reading and back, so any code other than S or N
    // comes out as the box's grey value.
    return SceltaCodice::CodiceSpunta(SceltaCodice::StatoSpunta(codice));
}

bool RegoleTestata::RichiestaNuovo(const QString &numero)
{
    // Blanks around the zero are ignored, but "00" or "0.0" does not ask for a new document.
    return numero.trimmed() == QLatin1String("0");
}

QString RegoleTestata::AnnoRicerca(const QString &anno, const QString &numero, const QDate &dataLavoro)
{
    // Only number "0" together with a blank year takes the working date's year, as text. Any other
    // pair gives back the year exactly as typed, blanks included.
    if (RichiestaNuovo(numero) && goUtil.EVuoto(anno.trimmed()))
        return QString::number(dataLavoro.year());
    return anno;
}

bool RegoleTestata::DettaglioAbilitato(int codiceStato)
{
    return codiceStato == 1 || codiceStato == 2 || codiceStato == 7;
}

bool RegoleTestata::FonteApribile(const QString &annoFat, const QString &numRifFat)
{
    // Both parts must be above zero, so a source with its year set but number 0 cannot be opened.
    return AnnoFonte(annoFat) > 0 && NumeroFonte(numRifFat) > 0;
}

bool RegoleTestata::FonteCambiata(const QString &annoFat, const QString &numRifFat, long annoMemorizzato,
                                  long numRifMemorizzato)
{
    // A difference in either part counts as a change. The typed text is read through the same
    // helpers as in FonteApribile before it is compared with the stored values.
    return AnnoFonte(annoFat) != annoMemorizzato || NumeroFonte(numRifFat) != numRifMemorizzato;
}

QString RegoleTestata::ImportoPiuLargo(const QString &maschera)
{
    // Formatting the most negative value with fourteen whole digits gives the widest text the mask
    // can produce, with the sign, group separators and decimals included.
    return goUtil.FormattaMaschera(Decimale::daTesto(QStringLiteral("-99999999999999.99")), maschera);
}

QString RegoleTestata::PrefissoPiuLargo()
{
    // Twenty capital letters, the length of the VARCHAR(20) prefix columns.
    return QString(20, u'X');
}
