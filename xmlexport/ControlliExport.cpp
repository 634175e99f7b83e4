#include "ControlliExport.h"

#include "FileSpeciale.h"
#include "Globali.h"

#include <algorithm>
#include <limits>

namespace {

// The date of a date box: the empty date 01/01/100 when the box is empty, a
// null date when it holds no valid date.
QDate DataBox(const QString &testo)
{
    return goUtil.ValoreData(QVariant(testo));
}

bool SpeseRigaValide(const QString &testo)
{
    if (testo.trimmed().isEmpty())
        return true;
    Decimale n;
    return goUtil.NumeroScritto(testo, n) && n == Decimale(n.intero())
           && n <= Decimale(std::numeric_limits<qint16>::max());
}

} // namespace

std::variant<ControlloFallito, ValoriExport> ControllaParametri(const ParametriExport &p)
{
    const auto fallito = [](const QString &m, const QString &titolo, int focus) {
        return ControlloFallito{m, titolo, focus};
    };
    if (goUtil.EVuoto(QVariant(p.anno), SqlIntero, true))
        return fallito(QStringLiteral("Si prega di inserire l'anno"), TitoloExport, 10);
    const int anno = int(goUtil.Valore(QVariant(p.anno)).intero());
    if (anno < 2014 || anno > 2049)
        return fallito(QStringLiteral("Anno non valido"), TitoloExport, 10);

    // A date box its own check painted red, or one holding no date (the
    // check may not have run on it), is a wrong date, not one of another year.
    const QDate da = DataBox(p.dataDa);
    const QDate a = DataBox(p.dataA);
    const int errata = p.dataInErrore >= 0 ? p.dataInErrore : !da.isValid() ? 14 : !a.isValid() ? 16 : -1;
    if (errata >= 0)
        return fallito(QStringLiteral("Data Errata o Campo Errato"), TitoloExport, errata);

    // Only two given dates can be out of order; a date given alone passes
    // (before 2021 either may be left empty).
    const bool daVuota = da == UtilGen::DataVuota();
    const bool aVuota = a == UtilGen::DataVuota();
    if (!daVuota && !aVuota && da > a)
        return fallito(QStringLiteral("Si prega di inserire le date documento in ordine crescente"), {}, -1);
    if (!daVuota && da.year() != anno)
        return fallito(QStringLiteral("L'anno della data deve essere uguale a quello di estrazione"), {}, 14);
    if (!aVuota && a.year() != anno)
        return fallito(QStringLiteral("L'anno della data deve essere uguale a quello di estrazione"), {}, 16);
    if (anno >= 2021 && (daVuota || aVuota))
        return fallito(QStringLiteral("Dal 2021 è obbligatorio inserire le date di estrazione"), {}, 14);

    // Blanks around a typed or pasted name would name another file, in
    // another folder, than the one the box seems to show.
    const QString nomeFile = p.nomeFile.trimmed();
    if (nomeFile.isEmpty())
        return fallito(QStringLiteral("Si prega di indicare il nome del file"), TitoloExport, 20);
    // "DirVitral" (or "DriveDB" and "DirDB") written for Windows.
    if (PercorsoWindows(nomeFile))
        return fallito(QStringLiteral("Il nome del file è un percorso di Windows (con \"\\\" o un'unità come \"C:\"): "
                                      "indicare una cartella di questo computer o sceglierla con \"Cambia\""),
                       TitoloExport, 20);
    // A code of blanks is no code: the file would carry an empty sender.
    const auto manca = [](const QString &codice) { return goUtil.EVuoto(QVariant(codice.trimmed()), SqlTesto); };
    if (manca(p.cfProprietario))
        return fallito(QStringLiteral("Manca il codice fiscale del proprietario"), TitoloExport, 30);
    if (manca(p.partitaIva))
        return fallito(QStringLiteral("Manca la partita iva di chi emette la fattura"), TitoloExport, 35);
    if (!manca(p.codSSA) && (manca(p.codRegione) || manca(p.codAsl)))
        return fallito(QStringLiteral("Per farmacie o strutture sono obbligatori Codice Regione e Codice ASL"),
                       TitoloExport, 40);
    if (p.criptato && p.opensslManca)
        return fallito(QStringLiteral("Manca il programma per criptazione codifi fiscali"), TitoloExport, -1);
    if (p.criptato && p.sanitelManca)
        return fallito(QStringLiteral("Manca il file del certificato per criptazione codifi fiscali"), TitoloExport,
                       -1);
    if (std::ranges::none_of(p.tipiOperazione, std::identity()))
        return fallito(QStringLiteral("Selezionare almeno un tipo operazione da estrarre"), TitoloExport, -1);
    // The semicolon file takes the larger of 1 and the box's number, in 16
    // bits: a text or a fraction was read as another count without a word,
    // and a larger number stopped the run on an overflow.
    if (p.csv && !SpeseRigaValide(p.speseRiga))
        return fallito(QStringLiteral("Num. spese per riga non valido: indicare un numero intero non oltre %1")
                           .arg(std::numeric_limits<qint16>::max()),
                       TitoloExport, 70);
    return ValoriExport{anno, daVuota ? QDate() : da, aVuota ? QDate() : a, nomeFile};
}
