/*
 * Implements the options object: named options live in one hash whose keys are lower-cased on
 * every read and write, so "PaginaDa" and "paginada" are the same entry, and the typed readers
 * (ovOpzione, OpzioneAttiva, OpzioneIntera) turn a missing or odd value into a default instead of
 * failing. DescrStampa builds its summary from the target fields plus those named options, and
 * DatiEmail gathers the e-mail options through the same readers.
 */
#include "OpzioniStampa.h"

#include "Testo.h"

#include <cmath>

OpzioniStampa::OpzioniStampa(QString sezione) : m_sezione(std::move(sezione)) {}

QString OpzioniStampa::DescrStampa(const Stampante &stampante) const
{
    QString testo;
    switch (oiStaVid) {
    case SuStampante: {
        if (!osNomeStampante.isEmpty())
            testo = QStringLiteral("Stampante: ") + osNomeStampante;
        else if (!stampante.vuota())
            testo = QStringLiteral("Stampante: ") + stampante.DeviceName;
        else
            testo = QStringLiteral("Stampante: nessuna");
        // The port follows the printer shown: with no printer chosen it is the current printer's
        // port, otherwise osNomePorta, even when that is empty.
        const QString porta = osNomeStampante.isEmpty() ? stampante.Port : osNomePorta;
        if (!porta.isEmpty())
            testo += QStringLiteral(" su ") + porta;
        // OpzioneIntera gives 0 for an unset or non-numeric option, so a tray or paper of 0 adds
        // nothing to the line.
        if (const int cassetto = OpzioneIntera(QStringLiteral("NumCassetto")))
            testo += QStringLiteral(" - Cassetto %1").arg(cassetto);
        if (const int carta = OpzioneIntera(QStringLiteral("NumTipoCarta")))
            testo += QStringLiteral(" - Carta %1").arg(carta);
        if (obForzaVert)
            testo += QStringLiteral(" - Verticale forzata");
        if (OpzioneAttiva(QStringLiteral("PdfAutomAbil")))
            testo += QStringLiteral(" - Pdf: ") + ovOpzione(QStringLiteral("PdfNomeFile"), TipoTesto).toString();
        break;
    }
    case SuVideo:
        // A zero or negative zoom counts as 1; a factor of 1.25 gives lround(125.0), so "Video al
        // 125%".
        testo = QStringLiteral("Video al %1%").arg(std::lround((odFatt > 0 ? odFatt : 1.0f) * 100.0f));
        // Any value other than 1, not just 0, reads as pages not kept.
        if (obMemVid != 1)
            testo += QStringLiteral(" - Pagine non memorizzate");
        break;
    case SuFile:
        testo = QStringLiteral("File: ") + osFileName;
        if (const QString formato = DescrFormato(oiFileForm); !formato.isEmpty())
            testo += QStringLiteral(" (") + formato + QStringLiteral(")");
        break;
    case SuFissa:
        testo = (obFisStampante ? QStringLiteral("Fissa su stampante: ") : QStringLiteral("Fissa su file: "))
                + osFisFileName;
        if (obFisUtilComp)
            testo += QStringLiteral(" - Compresso");
        break;
    default: break;
    }
    // With "PaginaDa" 3 and "PaginaA" unset the line ends " - Pagine da 3 a fine".
    const int da = OpzioneIntera(QStringLiteral("PaginaDa"));
    const int a = OpzioneIntera(QStringLiteral("PaginaA"));
    // The range goes to the pages of the printer and the preview only: the
    // files and the fixed-length form hold every row.
    if ((oiStaVid == SuStampante || oiStaVid == SuVideo) && (da > 0 || a > 0))
        testo += QStringLiteral(" - Pagine da %1 a %2")
                     .arg(da > 0 ? QString::number(da) : QStringLiteral("inizio"),
                          a > 0 ? QString::number(a) : QStringLiteral("fine"));
    return testo;
}

QString OpzioniStampa::DescrFormato(int formato)
{
    switch (formato) {
    case FormatoCsv: return QStringLiteral("Compatibile Excel");
    case FormatoTesto: return QStringLiteral("Testo");
    case FormatoExcel: return QStringLiteral("Excel");
    default: return {};
    }
}

void OpzioniStampa::AggiornaFormato()
{
    // Only the csv format forces these values; choosing another format afterwards leaves them as
    // they were set here.
    if (oiFileForm == FormatoCsv) {
        osSepCampi = QStringLiteral(";");
        osDelimStr = QStringLiteral("\"");
        obNumNoForm = true;
    }
}

bool OpzioniStampa::obStaSuEsclusa(int destinazione) const
{
    // A target outside 0 to 3 reads as not barred, and the setter below ignores it.
    return destinazione >= 0 && destinazione < int(m_escluse.size()) && m_escluse[destinazione];
}

void OpzioniStampa::setObStaSuEsclusa(int destinazione, bool esclusa)
{
    if (destinazione >= 0 && destinazione < int(m_escluse.size()))
        m_escluse[destinazione] = esclusa;
}

QVariant OpzioniStampa::ovOpzione(const QString &nome, int tipo) const
{
    // A name never written yields an invalid QVariant; as text it becomes an empty string, so
    // callers cannot tell it from an option written empty.
    const QVariant valore = m_opzioni.value(nome.toLower());
    if (tipo == TipoTesto)
        return valore.isValid() ? QVariant(valore.toString()) : QVariant(QString());
    return valore;
}

void OpzioniStampa::setOvOpzione(const QString &nome, int tipo, const QVariant &valore)
{
    // A text option is converted when written, so later reads see the string, not the original
    // type.
    m_opzioni.insert(nome.toLower(), tipo == TipoTesto ? QVariant(valore.toString()) : valore);
}

bool OpzioniStampa::OpzioneAttiva(const QString &nome, bool predefinito) const
{
    const QVariant valore = m_opzioni.value(nome.toLower());
    // Missing or null values fall back to the caller's default.
    if (!valore.isValid() || valore.isNull())
        return predefinito;
    // A text is true only for "True", "S", "-1" or "1" after trimming; any other text, "0" and
    // "False" included, is false, while non-text values go through QVariant::toBool.
    if (valore.typeId() == QMetaType::QString) {
        const QString t = valore.toString().trimmed();
        return UgualeTesto(t, QStringLiteral("True")) || UgualeTesto(t, QStringLiteral("S")) || t == u"-1"
               || t == u"1";
    }
    return valore.toBool();
}

int OpzioniStampa::OpzioneIntera(const QString &nome) const
{
    bool ok = false;
    // The value is read through its text, so a stored 12 and a stored " 12 " both give 12; "12.5",
    // an empty text or a missing name give 0.
    const int n = m_opzioni.value(nome.toLower()).toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

InvioEmail::Dati OpzioniStampa::DatiEmail() const
{
    // Each field is read as text, so a missing option gives an empty string rather than an invalid
    // value.
    const auto testo = [this](const char *nome) { return ovOpzione(QLatin1String(nome), TipoTesto).toString(); };
    InvioEmail::Dati d;
    d.a = testo("EmailTo");
    d.tipo = testo("EmailTipoInvio").trimmed();
    d.oggetto = testo("EmailOggetto");
    d.testo = testo("EmailTesto");
    d.fileLog = testo("EmailFileLog");
    d.mittente = testo("EmailInd");
    d.server = testo("EmailServerSMTP");
    d.risposta = testo("EmailReplay");
    d.notifica = OpzioneAttiva(QStringLiteral("EmailFlagNotifica"));
    d.login = testo("EmailLogin");
    d.password = testo("EmailPwd");
    // The SSL flag takes only "S", whereas the notification flag goes through OpzioneAttiva and
    // also accepts "True", "1" and "-1".
    d.ssl = UgualeTesto(testo("EmailUsaSSL").trimmed(), QStringLiteral("S"));
    d.porta = OpzioneIntera(QStringLiteral("EmailNumPorta"));
    return d;
}
