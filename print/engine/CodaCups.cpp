#include "CodaCups.h"

#include "Testo.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinterInfo>
#include <QSizeF>
#include <QStringList>

#include <cups/cups.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// The queues of the server with their options, released on leaving.
class Destinazioni
{
public:
    Destinazioni() { m_numero = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_dest); }
    ~Destinazioni() { cupsFreeDests(m_numero, m_dest); }
    Destinazioni(const Destinazioni &) = delete;
    Destinazioni &operator=(const Destinazioni &) = delete;

    int numero() const { return m_numero; }
    cups_dest_t *at(int i) const { return m_dest + i; }

private:
    int m_numero = 0;
    cups_dest_t *m_dest = nullptr;
};

QString Uri(const cups_dest_t *dest)
{
    return QString::fromUtf8(cupsGetOption("device-uri", dest->num_options, dest->options));
}

// The values of an attribute of a response; none when missing.
QStringList Valori(ipp_t *risposta, const char *nome)
{
    QStringList valori;
    if (ipp_attribute_t *attributo = ippFindAttribute(risposta, nome, IPP_TAG_ZERO))
        for (int i = 0; i < ippGetCount(attributo); ++i)
            if (const char *v = ippGetString(attributo, i, nullptr); v && *v && qstrcmp(v, "none") != 0)
                valori.append(QString::fromUtf8(v));
    return valori;
}

// The words of a job-state-reasons keyword; `causa` for those that say why
// a job failed or waits, empty words for those that say nothing of it.
struct Ragione
{
    const char *chiave;
    const char *parole;
    bool causa;
};
const Ragione kRagioni[] = {
    {"job-canceled-by-user", "annullata dall'utente", true},
    {"job-canceled-by-operator", "annullata dall'amministratore del servizio di stampa", true},
    {"job-canceled-at-device", "annullata sulla stampante", true},
    {"aborted-by-system", "interrotta dal servizio di stampa", true},
    {"job-hold-until-specified", "trattenuta in coda", true},
    {"cups-held-for-authentication", "trattenuta in coda in attesa di autenticazione", true},
    {"job-password-wait", "in attesa della password", true},
    {"document-format-error", "il documento ha errori di formato", true},
    {"document-unprintable-error", "il documento non si può stampare", true},
    {"unsupported-document-format", "la stampante non gestisce il formato del documento", true},
    {"unsupported-compression", "la stampante non gestisce la compressione del documento", true},
    {"compression-error", "errore nella compressione del documento", true},
    {"document-access-error", "il servizio di stampa non riesce a leggere il documento", true},
    {"job-data-insufficient", "i dati del documento sono incompleti", true},
    {"submission-interrupted", "l'invio del documento si è interrotto", true},
    {"conflicting-attributes", "le opzioni di stampa sono in conflitto", true},
    {"account-authorization-failed", "l'account dell'utente non è autorizzato", true},
    {"account-closed", "l'account dell'utente è chiuso", true},
    {"account-info-needed", "mancano i dati dell'account dell'utente", true},
    {"account-limit-reached", "l'account dell'utente ha raggiunto il suo limite", true},
    {"resources-are-not-ready", "la stampante non ha pronto quanto serve alla stampa", true},
    {"job-completed-with-errors", "terminata con errori", false},
    {"job-completed-with-warnings", "terminata con avvisi", false},
    {"job-stopped", "lavoro fermato", false},
    {"printer-stopped", "stampante ferma", false},
    {"printer-stopped-partly", "stampante ferma in parte", false},
    {"service-off-line", "servizio di stampa fuori linea", false},
    {"queued-in-device", "in coda nella stampante", false},
    {"paused", "in pausa", false},
    {"job-incoming", "", false},
    {"job-printing", "", false},
    {"job-queued", "", false},
    {"job-transforming", "", false},
    {"job-interpreting", "", false},
    {"job-outgoing", "", false},
    {"job-restartable", "", false},
    {"processing-to-stop-point", "", false},
};

// The words of the usual messages of CUPS and its backends about a printer.
const QPair<const char *, const char *> kMessaggi[] = {
    {"Paused", "in pausa"},
    {"Filter failed", "il filtro che prepara il documento per la stampante ha dato errore"},
    {"The printer may not exist or is unavailable at this time.",
     "la stampante potrebbe non esistere o non essere raggiungibile"},
    {"The printer is unreachable at this time.", "la stampante non è raggiungibile"},
    {"The printer is not responding.", "la stampante non risponde"},
    {"The printer did not respond.", "la stampante non ha risposto"},
    {"The printer is not connected.", "la stampante non è collegata"},
    {"The printer is in use.", "la stampante è occupata"},
    {"The printer configuration is incorrect or the printer no longer exists.",
     "la configurazione della stampante è errata o la stampante non esiste più"},
    {"Unable to locate printer.", "stampante non trovata"},
    {"Waiting for printer to become available.", "in attesa che la stampante sia disponibile"},
    {"Waiting for printer to finish.", "in attesa che la stampante finisca"},
    {"Waiting for job to complete.", "in attesa che la stampa finisca"},
    {"Connecting to printer.", "collegamento alla stampante"},
    {"Connected to printer.", "collegata alla stampante"},
    {"Sending data to printer.", "invio dei dati alla stampante"},
    {"Unable to send data to printer.", "impossibile mandare i dati alla stampante"},
    {"Printer cannot print supplied content.", "la stampante non può stampare questo documento"},
    {"Printer cannot print with supplied options.", "la stampante non può stampare con le opzioni scelte"},
    {"Print job was not accepted.", "la stampante non ha accettato la stampa"},
    {"Print job canceled at printer.", "annullata sulla stampante"},
};

QString ParoleMessaggio(const QString &messaggio)
{
    for (const auto &[testo, parole] : kMessaggi)
        if (messaggio == QLatin1String(testo))
            return QString::fromUtf8(parole);
    return messaggio;
}

// A job waiting in the queue of a paused printer: why the queue is paused.
std::optional<QString> CodaFerma(http_t *http, const QString &coda)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     coda.toUtf8().constData());
    ipp_t *richiesta = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const richiesti[] = {"printer-state", "printer-state-reasons", "printer-state-message"};
    ippAddStrings(richiesta, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, richiesti);
    ipp_t *risposta = cupsDoRequest(http, richiesta, "/");
    std::optional<QString> motivo;
    ipp_attribute_t *stato = ippFindAttribute(risposta, "printer-state", IPP_TAG_ENUM);
    if (stato && ippGetInteger(stato, 0) == IPP_PSTATE_STOPPED)
        motivo = CodaCups::MotivoLavoro(Valori(risposta, "printer-state-reasons"),
                                        Valori(risposta, "printer-state-message").join(QStringLiteral(", ")));
    ippDelete(risposta);
    return motivo;
}

// How a failed job ended, for one whose reasons say nothing of why.
QString Fine(int fase)
{
    switch (fase) {
    case IPP_JSTATE_CANCELED: return QStringLiteral("annullata");
    case IPP_JSTATE_ABORTED: return QStringLiteral("interrotta dal servizio di stampa");
    default: return QStringLiteral("fermata dal servizio di stampa");
    }
}

// Why the state of a job could not be read: `risposta` whether the server
// answered at all.
QString MotivoIgnoto(bool risposta, int statoIpp, const QString &testoServer)
{
    switch (statoIpp) {
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        return QStringLiteral("il servizio di stampa non permette di leggere lo stato della stampa");
    default:
        return risposta ? CodaCups::MotivoRifiuto(statoIpp, testoServer)
                        : QStringLiteral("il servizio di stampa (CUPS) non risponde più");
    }
}

// The queue name of an lpoptions file's "Default name[/instance] ..." line.
QString DefaultDiLpoptions(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    while (!f.atEnd()) {
        const QList<QByteArray> parole = f.readLine().simplified().split(' ');
        if (parole.size() > 1 && qstricmp(parole.at(0).constData(), "Default") == 0)
            return QString::fromUtf8(parole.at(1).split('/').at(0));
    }
    return {};
}

// The default the user chose, as libcups looks for it, when libcups finds
// no such queue; empty when the user chose none.
QString DefaultScelto()
{
    for (const char *variabile : {"LPDEST", "PRINTER"}) {
        const QString nome = qEnvironmentVariable(variabile).section(u'/', 0, 0).trimmed();
        // PRINTER=lp is the System V default that libcups also skips.
        if (!nome.isEmpty() && nome != u"lp")
            return nome;
    }
    const QString utente = QDir::home().filePath(QStringLiteral(".cups/lpoptions"));
    const QString sistema = qEnvironmentVariable("CUPS_SERVERROOT", QStringLiteral("/etc/cups"))
                            + QStringLiteral("/lpoptions");
    for (const QString &file : {utente, sistema})
        if (const QString nome = DefaultDiLpoptions(file); !nome.isEmpty())
            return nome;
    return {};
}

// The number the suite stores for the tray at `posizione` (from 1) of the
// queue's list (see CodaCups::Cassetto).
int NumeroCassetto(const QString &chiave, int posizione)
{
    if (chiave == u"auto")
        return 7;
    if (chiave == u"manual")
        return 4;
    if (chiave == u"top" || chiave == u"upper")
        return 1;
    if (chiave == u"bottom" || chiave == u"lower")
        return 2;
    if (chiave == u"middle")
        return 3;
    return 256 + posizione;
}

// The name of a tray the queue does not translate: the usual media-source
// keywords in Italian ("auto" Automatico, "tray-2" Cassetto 2), any other
// keyword as it is.
QString NomeCassetto(const QString &chiave)
{
    static const QList<QPair<QString, QString>> nomi{
        {QStringLiteral("auto"), QStringLiteral("Automatico")},
        {QStringLiteral("manual"), QStringLiteral("Manuale")},
        {QStringLiteral("top"), QStringLiteral("Superiore")},
        {QStringLiteral("upper"), QStringLiteral("Superiore")},
        {QStringLiteral("middle"), QStringLiteral("Centrale")},
        {QStringLiteral("bottom"), QStringLiteral("Inferiore")},
        {QStringLiteral("lower"), QStringLiteral("Inferiore")},
        {QStringLiteral("main"), QStringLiteral("Principale")},
        {QStringLiteral("alternate"), QStringLiteral("Alternativo")},
        {QStringLiteral("by-pass-tray"), QStringLiteral("Bypass")},
        {QStringLiteral("envelope"), QStringLiteral("Buste")},
        {QStringLiteral("large-capacity"), QStringLiteral("Alta capacità")},
    };
    for (const auto &[k, nome] : nomi)
        if (chiave == k)
            return nome;
    if (chiave.startsWith(QStringLiteral("tray-")))
        return QStringLiteral("Cassetto ") + chiave.mid(5);
    return chiave;
}

} // namespace

QList<CodaCups::Coda> CodaCups::Code()
{
    QList<Coda> code;
    const Destinazioni dest;
    for (int i = 0; i < dest.numero(); ++i)
        if (!dest.at(i)->instance)
            code.append({QString::fromUtf8(dest.at(i)->name), Uri(dest.at(i))});
    return code;
}

QString CodaCups::Predefinita()
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    const QString nome = dest ? QString::fromUtf8(dest->name) : DefaultScelto();
    cupsFreeDests(dest ? 1 : 0, dest);
    return nome;
}

QString CodaCups::Porta(const QString &coda)
{
    for (const Coda &c : Code())
        if (UgualeTesto(c.nome, coda))
            return c.porta;
    return {};
}

QString CodaCups::CodaDi(const QString &nomeOPorta)
{
    const QList<Coda> code = Code();
    for (const Coda &c : code)
        if (UgualeTesto(c.nome, nomeOPorta))
            return c.nome;
    for (const Coda &c : code)
        if (c.porta == nomeOPorta)
            return c.nome;
    return {};
}

QList<CodaCups::Cassetto> CodaCups::Cassetti(const QString &coda)
{
    QList<Cassetto> cassetti;
    const QByteArray nome = coda.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nome.constData(), nullptr);
    if (!dest)
        return cassetti;
    if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t *fonti = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE)) {
            for (int i = 0; i < ippGetCount(fonti); ++i) {
                const char *chiave = ippGetString(fonti, i, nullptr);
                if (!chiave)
                    continue;
                const char *descr =
                    cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE, chiave);
                const QString k = QString::fromUtf8(chiave);
                // A queue without translations of its own gives the keyword back.
                const QString nome = descr && qstrcmp(descr, chiave) != 0 ? QString::fromUtf8(descr) : NomeCassetto(k);
                cassetti.append({NumeroCassetto(k, i + 1), nome, k});
            }
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return cassetti;
}

QList<CodaCups::Carta> CodaCups::Carte(const QString &coda)
{
    QList<Carta> carte;
    const QPrinterInfo info = QPrinterInfo::printerInfo(coda);
    const QList<QPageSize> formati = info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
    for (qsizetype i = 0; i < formati.size(); ++i) {
        const QPageSize &f = formati.at(i);
        // A size without a Windows number of its own (Qt gives it 0, or 256
        // for a custom size) is numbered as a user's form.
        const int numero = f.windowsId() > 0 && f.windowsId() < 256 ? f.windowsId() : int(256 + i + 1);
        carte.append({numero, f.name(), f});
    }
    return carte;
}

int CodaCups::CartaAttuale(const QString &coda)
{
    return NumeroCarta(coda, QPrinterInfo::printerInfo(coda).defaultPageSize());
}

int CodaCups::NumeroCarta(const QString &coda, const QPageSize &formato)
{
    if (!formato.isValid())
        return 0;
    for (const Carta &c : Carte(coda))
        if (c.formato.isEquivalentTo(formato))
            return c.numero;
    return 0;
}

QPageSize CodaCups::FormatoCarta(const QString &coda, int numero)
{
    if (numero == 0)
        return {};
    const QList<Carta> carte = coda.isEmpty() ? QList<Carta>() : Carte(coda);
    for (const Carta &c : carte)
        if (c.numero == numero)
            return c.formato;
    // A page laid out for a paper the queue lacks would come out cut or
    // shrunk on the paper it has.
    if (!carte.isEmpty())
        return {};
    return numero < 256 ? QPageSize(QPageSize::id(numero)) : QPageSize();
}

CodaCups::Opzioni CodaCups::OpzioniCarta(const QString &coda, int numCassetto, int numCarta)
{
    Opzioni opzioni;
    QString fonte;
    if (numCassetto != 0)
        for (const Cassetto &c : Cassetti(coda))
            if (c.numero == numCassetto)
                fonte = c.chiave;
    const QPageSize carta = FormatoCarta(coda, numCarta);
    const bool conCarta = carta.isValid();
    if (!fonte.isEmpty()) {
        // A tray goes in media-col, which then must name the paper too.
        QByteArray col = "{media-source=" + fonte.toUtf8();
        if (conCarta) {
            const QSizeF mm = carta.size(QPageSize::Millimeter);
            col += " media-size={x-dimension=" + QByteArray::number(qRound(mm.width() * 100))
                   + " y-dimension=" + QByteArray::number(qRound(mm.height() * 100)) + "}";
        }
        opzioni.append({"media-col", col + "}"});
    } else if (conCarta) {
        const QSizeF pt = carta.size(QPageSize::Point);
        if (pwg_media_t *media = pwgMediaForSize(qRound(pt.width() * 2540 / 72), qRound(pt.height() * 2540 / 72)))
            opzioni.append({QByteArray("media"), QByteArray(media->pwg)});
    }
    return opzioni;
}

CodaCups::Esito CodaCups::Invia(const QString &coda, const QString &file, const QString &titolo,
                                const QString &formato, const Opzioni &opzioni)
{
    cups_option_t *opz = nullptr;
    int n = 0;
    for (const auto &[nome, valore] : opzioni)
        n = cupsAddOption(nome.constData(), valore.constData(), n, &opz);
    n = cupsAddOption("document-format", formato.toUtf8().constData(), n, &opz);
    const int lavoro = cupsPrintFile2(CUPS_HTTP_DEFAULT, coda.toUtf8().constData(), QFile::encodeName(file).constData(),
                                      titolo.toUtf8().constData(), n, opz);
    cupsFreeOptions(n, opz);
    Esito esito;
    esito.lavoro = lavoro;
    if (lavoro == 0)
        esito.errore = MotivoRifiuto(cupsLastError(), QString::fromUtf8(cupsLastErrorString()));
    return esito;
}

QString CodaCups::MotivoRifiuto(int statoIpp, const QString &testoServer)
{
    switch (statoIpp) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return QStringLiteral("la coda non accetta nuove stampe");
    case IPP_STATUS_ERROR_NOT_FOUND: return QStringLiteral("la coda non c'è più nel servizio di stampa");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        return QStringLiteral("l'utente non è autorizzato a stampare su questa coda");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("il servizio di stampa (CUPS) non risponde");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("la coda non accetta documenti di questo formato");
    case IPP_STATUS_ERROR_REQUEST_ENTITY: return QStringLiteral("il documento è più grande di quanto la coda accetti");
    default:
        return testoServer.trimmed().isEmpty()
                   ? QStringLiteral("errore 0x%1 del servizio di stampa").arg(statoIpp, 4, 16, QLatin1Char('0'))
                   : QStringLiteral("errore del servizio di stampa (%1)").arg(testoServer.trimmed());
    }
}

QString CodaCups::MotivoLavoro(const QStringList &ragioni, const QString &messaggio)
{
    QStringList cause, altre;
    for (const QString &ragione : ragioni) {
        const auto trovata = std::find_if(std::begin(kRagioni), std::end(kRagioni),
                                          [&](const Ragione &r) { return ragione == QLatin1String(r.chiave); });
        if (trovata == std::end(kRagioni))
            altre.append(ragione);
        else if (*trovata->parole)
            (trovata->causa ? cause : altre).append(QString::fromUtf8(trovata->parole));
    }
    if (const QString m = messaggio.trimmed(); !m.isEmpty())
        cause.append(ParoleMessaggio(m));
    return (cause.isEmpty() ? altre : cause).join(QStringLiteral("; "));
}

CodaCups::StatoLavoro CodaCups::Stato(const QString &coda, int lavoro)
{
    StatoLavoro stato;
    // A connection of its own, so that a server that stopped answering is
    // given up after kAttesaRispostaMs rather than libcups' minute.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kAttesaRispostaMs, nullptr);
    if (!http) {
        stato.fase = StatoLavoro::Ignoto;
        stato.motivo = MotivoIgnoto(false, IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, {});
        return stato;
    }
    httpSetTimeout(http, kAttesaRispostaMs / 1000.0, nullptr, nullptr);
    ipp_t *richiesta = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(lavoro);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const richiesti[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
    ippAddStrings(richiesta, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, richiesti);
    ipp_t *risposta = cupsDoRequest(http, richiesta, "/");
    ipp_attribute_t *fase = ippFindAttribute(risposta, "job-state", IPP_TAG_ENUM);
    if (!fase) {
        // A job the server says it no longer knows left its queue; one whose
        // state it did not tell may yet print, or may not.
        if (risposta && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            stato.fase = StatoLavoro::Stampato;
        } else {
            stato.fase = StatoLavoro::Ignoto;
            stato.motivo =
                MotivoIgnoto(risposta != nullptr, cupsLastError(), QString::fromUtf8(cupsLastErrorString()));
        }
    } else {
        stato.motivo = MotivoLavoro(Valori(risposta, "job-state-reasons"),
                                    Valori(risposta, "job-printer-state-message").join(QStringLiteral(", ")));
        switch (const int f = ippGetInteger(fase, 0)) {
        case IPP_JSTATE_COMPLETED: stato.fase = StatoLavoro::Stampato; break;
        case IPP_JSTATE_STOPPED:
        case IPP_JSTATE_CANCELED:
        case IPP_JSTATE_ABORTED:
            stato.fase = StatoLavoro::Fallito;
            if (stato.motivo.isEmpty())
                stato.motivo = Fine(f);
            break;
        case IPP_JSTATE_HELD: stato.fase = StatoLavoro::InAttesa; break;
        case IPP_JSTATE_PENDING:
            if (const std::optional<QString> ferma = CodaFerma(http, coda)) {
                stato.fase = StatoLavoro::InAttesa;
                if (!ferma->isEmpty())
                    stato.motivo = *ferma;
            }
            break;
        default: break;
        }
    }
    ippDelete(risposta);
    httpClose(http);
    return stato;
}

bool CodaCups::Annulla(const QString &coda, int lavoro)
{
    return cupsCancelJob2(CUPS_HTTP_DEFAULT, coda.toUtf8().constData(), lavoro, 0) <= IPP_STATUS_OK_CONFLICTING;
}
