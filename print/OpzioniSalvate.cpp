#include "OpzioniSalvate.h"

#include "Configurazione.h"
#include "ErroreVb.h"
#include "FileIni.h"
#include "Globali.h"
#include "LeggiParEmail.h"
#include "NordaUtilStampe.h"
#include "OpzioniStampa.h"
#include "Testo.h"
#include "frmVStaPar.h"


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

// A field of the options as a whole number (one beyond what the field holds
// is passed over, as one that is no number), a -1/0 flag, a text (removed
// when empty) or a character code; `campo` picks the field out of the
// options, so one description serves both ways.
template <typename Campo>
OpzioneSalvata Numero(int casella, const char *chiave, Campo campo)
{
    return {casella, QString::fromLatin1(chiave),
            [campo](const OpzioniStampa &o) -> std::optional<QString> { return QString::number(campo(o)); },
            [campo](OpzioniStampa &o, const QString &t) {
                using Tipo = std::remove_reference_t<decltype(campo(o))>;
                if (const auto n = Intero(t); n && std::in_range<Tipo>(*n))
                    campo(o) = Tipo(*n);
            }};
}

template <typename Campo>
OpzioneSalvata Flag(int casella, const char *chiave, Campo campo)
{
    return {casella, QString::fromLatin1(chiave),
            [campo](const OpzioniStampa &o) -> std::optional<QString> {
                return campo(o) ? QStringLiteral("-1") : QStringLiteral("0");
            },
            [campo](OpzioniStampa &o, const QString &t) { campo(o) = Intero(t) == -1; }};
}

std::optional<QString> SeNonVuoto(const QString &testo)
{
    return goUtil.EVuoto(testo) ? std::nullopt : std::optional<QString>(testo);
}

template <typename Campo>
OpzioneSalvata Testuale(int casella, const char *chiave, Campo campo)
{
    return {casella, QString::fromLatin1(chiave),
            [campo](const OpzioniStampa &o) { return SeNonVuoto(campo(o)); },
            [campo](OpzioniStampa &o, const QString &t) { campo(o) = t; }};
}

// A character as its code; `nessuno` is written for the empty text (none:
// the key is removed) and read back as the empty text.
template <typename Campo>
OpzioneSalvata Carattere(int casella, const char *chiave, Campo campo, std::optional<QString> nessuno)
{
    return {casella, QString::fromLatin1(chiave),
            [campo, nessuno](const OpzioniStampa &o) -> std::optional<QString> {
                const QString &c = campo(o);
                return c.isEmpty() ? nessuno : std::optional<QString>(QString::number(c.at(0).unicode()));
            },
            [campo](OpzioniStampa &o, const QString &t) {
                if (const auto n = Intero(t); n && *n <= 0xFFFF)
                    campo(o) = *n < 0 ? QString() : QString(QChar(*n));
            }};
}

// A named whole number; 0 (no setting) is saved by removing the key.
OpzioneSalvata OpzioneNumero(int casella, const char *chiave, const char *nome)
{
    const QString opzione = QString::fromLatin1(nome);
    return {casella, QString::fromLatin1(chiave),
            [opzione](const OpzioniStampa &o) -> std::optional<QString> {
                const int n = o.OpzioneIntera(opzione);
                return n == 0 ? std::nullopt : std::optional<QString>(QString::number(n));
            },
            [opzione](OpzioniStampa &o, const QString &t) {
                if (const auto n = Intero(t); n && std::in_range<qint16>(*n))
                    o.setOvOpzione(opzione, OpzioniStampa::TipoVariant, qint16(*n));
            }};
}

// A named flag saved as "S" or "N".
OpzioneSalvata OpzioneSiNo(int casella, const char *chiave, const char *nome)
{
    const QString opzione = QString::fromLatin1(nome);
    return {casella, QString::fromLatin1(chiave),
            [opzione](const OpzioniStampa &o) -> std::optional<QString> {
                return o.OpzioneAttiva(opzione) ? QStringLiteral("S") : QStringLiteral("N");
            },
            [opzione](OpzioniStampa &o, const QString &t) {
                o.setOvOpzione(opzione, OpzioniStampa::TipoVariant, UgualeTesto(t.trimmed(), QStringLiteral("S")));
            }};
}

// The automatic PDF saved on takes the PDF file and settings of the
// parameters, as ticking its box does: without them its print would stop
// for a file name it lacks. A menu program that does not answer leaves them
// to the box.
OpzioneSalvata PdfAutomatico(int casella, const char *chiave)
{
    OpzioneSalvata opzione = OpzioneSiNo(casella, chiave, "PdfAutomAbil");
    opzione.leggi = [leggi = opzione.leggi](OpzioniStampa &o, const QString &t) {
        leggi(o, t);
        if (!o.OpzioneAttiva(QStringLiteral("PdfAutomAbil")))
            return;
        try {
            ParametriPdfAutom(o);
        } catch (const ErroreVb &) {
        }
    };
    return opzione;
}

void LeggiSezione(OpzioniStampa &o, const QString &sezione)
{
    // A section that names another printer brings that printer's tray and
    // paper, or none: a tray or paper 0 was saved by removing its key, and
    // the numbers of the printer before (256 and up its own) would name
    // another tray or paper, or one it lacks.
    if (const std::optional<QString> nome = Valore(sezione, QStringLiteral("NomeStampante"));
        nome && !UgualeTesto(NomeStampanteQuestaSessione(*nome), o.osNomeStampante)) {
        o.setOvOpzione(QStringLiteral("NumCassetto"), OpzioniStampa::TipoVariant, qint16(0));
        o.setOvOpzione(QStringLiteral("NumTipoCarta"), OpzioniStampa::TipoVariant, qint16(0));
    }
    for (const OpzioneSalvata &opzione : OpzioniSalvabili())
        if (const std::optional<QString> valore = Valore(sezione, opzione.chiave))
            opzione.leggi(o, *valore);
}

// The zoom factor as saved: divided by the preview's screen factor when
// that is positive, to the nearest hundredth, with a decimal comma.
QString TestoFattoreSalvato(float fattore)
{
    Decimale f = Decimale::daDouble(fattore);
    if (gdRisVidSta > 0)
        f = goUtil.Dividi(f, Decimale::daDouble(gdRisVidSta));
    return goUtil.Arrotonda(f, QStringLiteral("A"), 1, -2).testo().replace(u'.', u',');
}

} // namespace

const QList<OpzioneSalvata> &OpzioniSalvabili()
{
    using O = OpzioniStampa;
    static const QList<OpzioneSalvata> opzioni{
        Numero(0, "StaVid", [](auto &o) -> auto & { return o.oiStaVid; }),
        Flag(1, "ForzaVert", [](auto &o) -> auto & { return o.obForzaVert; }),
        Testuale(2, "FileName", [](auto &o) -> auto & { return o.osFileName; }),
        Numero(3, "FileForm", [](auto &o) -> auto & { return o.oiFileForm; }),
        {4, QStringLiteral("PathDefault"), [](const O &o) { return SeNonVuoto(o.osPathDefault()); },
         [](O &o, const QString &t) { o.ImpostaPathDefault(t); }},
        Carattere(5, "SepCampi", [](auto &o) -> auto & { return o.osSepCampi; }, std::nullopt),
        Carattere(6, "DelimStr", [](auto &o) -> auto & { return o.osDelimStr; }, QStringLiteral("-1")),
        Flag(7, "NumNoForm", [](auto &o) -> auto & { return o.obNumNoForm; }),
        {8, QStringLiteral("Fatt"), [](const O &o) -> std::optional<QString> { return TestoFattoreSalvato(o.odFatt); },
         [](O &o, const QString &t) {
             // A factor edited by hand past the largest the operator may
             // choose is not read: the preview's page would take gigabytes.
             Decimale f;
             if (goUtil.NumeroScritto(t, f) && f * Decimale(100) <= Decimale(frmVStaPar::kPercentualeMassima))
                 o.odFatt = float(f.toDouble() * (gdRisVidSta > 0 ? gdRisVidSta : 1.0));
         }},
        Numero(9, "MemVid", [](auto &o) -> auto & { return o.obMemVid; }),
        Testuale(10, "FisFileName", [](auto &o) -> auto & { return o.osFisFileName; }),
        Flag(11, "FisStampante", [](auto &o) -> auto & { return o.obFisStampante; }),
        Numero(12, "FisMrAlt", [](auto &o) -> auto & { return o.oiFisMrAlt; }),
        Numero(13, "FisMrBas", [](auto &o) -> auto & { return o.oiFisMrBas; }),
        Numero(14, "FisColonne", [](auto &o) -> auto & { return o.oiFisColonne; }),
        Numero(15, "FisRighe", [](auto &o) -> auto & { return o.oiFisRighe; }),
        Testuale(16, "FisCodIniComp", [](auto &o) -> auto & { return o.osFisCodIniComp; }),
        Testuale(17, "FisCodFinComp", [](auto &o) -> auto & { return o.osFisCodFinComp; }),
        Flag(18, "FisUtilComp", [](auto &o) -> auto & { return o.obFisUtilComp; }),
        {19, QStringLiteral("NomeStampante"),
         [](const O &o) -> std::optional<QString> {
             return o.osNomeStampante.isEmpty() ? std::nullopt
                                                : std::optional<QString>(NomeStampanteSessione(o.osNomeStampante));
         },
         [](O &o, const QString &t) { o.osNomeStampante = NomeStampanteQuestaSessione(t); }},
        Testuale(20, "NomePorta", [](auto &o) -> auto & { return o.osNomePorta; }),
        OpzioneNumero(21, "Cassetto", "NumCassetto"),
        OpzioneNumero(24, "TipoCarta", "NumTipoCarta"),
        PdfAutomatico(22, "PdfNomeAutom"),
        OpzioneSiNo(23, "InviaEmail", "EmailInvia"),
    };
    return opzioni;
}

void LeggiOpzioniSalvate(OpzioniStampa &opzioni)
{
    LeggiSezione(opzioni, QStringLiteral("Opzioni Stampa"));
    if (!opzioni.osSezione().isEmpty())
        LeggiSezione(opzioni, opzioni.osSezione());
}

QStringList ScriviOpzioniSalvate(const OpzioniStampa &opzioni, const QString &file, const QString &sezione,
                                 const CaselleOpzioni &spuntate, bool cancella)
{
    // A section's name the file cannot hold fails every key alike.
    if (const QString motivo = FileIni::ImpedimentoSezione(sezione); !cancella && !motivo.isEmpty())
        return {QStringLiteral("tutti (") + motivo + u')'};
    QStringList fallite;
    for (const OpzioneSalvata &opzione : OpzioniSalvabili()) {
        if (!spuntate[opzione.casella])
            continue;
        const std::optional<QString> testo = cancella ? std::nullopt : opzione.testo(opzioni);
        if (ScriviIni(sezione, opzione.chiave, testo.value_or(QString()), false, true, 1, false, !testo, file))
            continue;
        const QString motivo = testo ? FileIni::Impedimento(sezione, opzione.chiave, *testo) : QString();
        fallite.append(motivo.isEmpty() ? opzione.chiave : opzione.chiave + QStringLiteral(" (") + motivo + u')');
    }
    return fallite;
}
