#include "OpzioniSalvate.h"

#include "Configurazione.h"
#include "Globali.h"
#include "NordaUtilStampe.h"
#include "OpzioniStampa.h"
#include "Testo.h"

#include <functional>

namespace {

// The value of a key that is there.
std::optional<QString> Valore(const QString &sezione, const QString &chiave)
{
    QString valore;
    if (LeggiIni(sezione, chiave, {}, valore) == u"0")
        return std::nullopt;
    return valore;
}

std::optional<int> Intero(const QString &testo)
{
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

void LeggiSezione(OpzioniStampa &o, const QString &sezione)
{
    using Lettore = std::function<void(const QString &)>;
    auto intero = [](auto &campo) {
        return Lettore([&campo](const QString &t) {
            if (const auto n = Intero(t))
                campo = std::remove_reference_t<decltype(campo)>(*n);
        });
    };
    auto flag = [](bool &campo) { return Lettore([&campo](const QString &t) { campo = Intero(t) == -1; }); };
    auto testo = [](QString &campo) { return Lettore([&campo](const QString &t) { campo = t; }); };
    auto carattere = [](QString &campo) {
        return Lettore([&campo](const QString &t) {
            if (const auto n = Intero(t))
                campo = *n < 0 ? QString() : QString(QChar(*n));
        });
    };
    auto opzione = [&o](const char *nome) {
        return Lettore([&o, nome](const QString &t) {
            if (const auto n = Intero(t))
                o.setOvOpzione(QString::fromLatin1(nome), OpzioniStampa::TipoVariant, qint16(*n));
        });
    };
    auto siNo = [&o](const char *nome) {
        return Lettore([&o, nome](const QString &t) {
            o.setOvOpzione(QString::fromLatin1(nome), OpzioniStampa::TipoVariant, UgualeTesto(t.trimmed(), QStringLiteral("S")));
        });
    };
    const QList<QPair<QString, Lettore>> chiavi{
        {QStringLiteral("StaVid"), intero(o.oiStaVid)},
        {QStringLiteral("ForzaVert"), flag(o.obForzaVert)},
        {QStringLiteral("FileName"), testo(o.osFileName)},
        {QStringLiteral("FileForm"), intero(o.oiFileForm)},
        {QStringLiteral("PathDefault"), [&o](const QString &t) { o.ImpostaPathDefault(t); }},
        {QStringLiteral("SepCampi"), carattere(o.osSepCampi)},
        {QStringLiteral("DelimStr"), carattere(o.osDelimStr)},
        {QStringLiteral("NumNoForm"), flag(o.obNumNoForm)},
        {QStringLiteral("Fatt"),
         [&o](const QString &t) {
             Decimale f;
             if (!goUtil.NumeroScritto(t, f))
                 return;
             o.odFatt = float(f.toDouble() * (gdRisVidSta > 0 ? gdRisVidSta : 1.0));
         }},
        {QStringLiteral("MemVid"), intero(o.obMemVid)},
        {QStringLiteral("FisFileName"), testo(o.osFisFileName)},
        {QStringLiteral("FisStampante"), flag(o.obFisStampante)},
        {QStringLiteral("FisMrAlt"), intero(o.oiFisMrAlt)},
        {QStringLiteral("FisMrBas"), intero(o.oiFisMrBas)},
        {QStringLiteral("FisColonne"), intero(o.oiFisColonne)},
        {QStringLiteral("FisRighe"), intero(o.oiFisRighe)},
        {QStringLiteral("FisCodIniComp"), testo(o.osFisCodIniComp)},
        {QStringLiteral("FisCodFinComp"), testo(o.osFisCodFinComp)},
        {QStringLiteral("FisUtilComp"), flag(o.obFisUtilComp)},
        {QStringLiteral("NomeStampante"), [&o](const QString &t) { o.osNomeStampante = NomeStampanteQuestaSessione(t); }},
        {QStringLiteral("NomePorta"), testo(o.osNomePorta)},
        {QStringLiteral("Cassetto"), opzione("NumCassetto")},
        {QStringLiteral("TipoCarta"), opzione("NumTipoCarta")},
        {QStringLiteral("PdfNomeAutom"), siNo("PdfAutomAbil")},
        {QStringLiteral("InviaEmail"), siNo("EmailInvia")},
    };
    for (const auto &[chiave, leggi] : chiavi)
        if (const std::optional<QString> valore = Valore(sezione, chiave))
            leggi(*valore);
}

} // namespace

void LeggiOpzioniSalvate(OpzioniStampa &opzioni)
{
    LeggiSezione(opzioni, QStringLiteral("Opzioni Stampa"));
    if (!opzioni.osSezione().isEmpty())
        LeggiSezione(opzioni, opzioni.osSezione());
}
