#include "CodaCups.h"

#include "Testo.h"

#include <QFile>
#include <QPageSize>
#include <QPrinterInfo>
#include <QSizeF>

#include <cups/cups.h>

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
    const QString nome = dest ? QString::fromUtf8(dest->name) : QString();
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

int CodaCups::NumeroCassetto(const QString &chiave, int posizione)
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

QString CodaCups::NomeCassetto(const QString &chiave)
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
    const QPageSize attuale = QPrinterInfo::printerInfo(coda).defaultPageSize();
    if (!attuale.isValid())
        return 0;
    for (const Carta &c : Carte(coda))
        if (c.formato.isEquivalentTo(attuale))
            return c.numero;
    return 0;
}

QPageSize CodaCups::FormatoCarta(const QString &coda, int numero)
{
    if (numero == 0)
        return {};
    if (!coda.isEmpty())
        for (const Carta &c : Carte(coda))
            if (c.numero == numero)
                return c.formato;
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
        esito.errore = QString::fromUtf8(cupsLastErrorString());
    return esito;
}
