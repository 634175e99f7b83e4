#include "FinestraAiuto.h"

#include "AperturaDb.h"
#include "Risoluzione.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

const QString FileSommario = QStringLiteral("sommario.htm");
const QString FileIndice = QStringLiteral("indice.htm");
const QString FileMappa = QStringLiteral("mappa.txt");
const QString kEstensioneSet = QStringLiteral(".chm");
// A help page or image is small; a larger file is not one of them.
constexpr qint64 kMassimoFile = 32 * 1024 * 1024;

} // namespace

namespace {

// Where the help file ends in a help path: after the last ".chm" closing
// the path or followed by a topic ("::/") or a window (">" and a name
// without "/"); -1 when none is. A folder here may hold ">" or "::/", which
// read as separators would leave the file without its set.
qsizetype FineFileChm(const QString &percorso)
{
    for (qsizetype i = percorso.lastIndexOf(kEstensioneSet, -1, Qt::CaseInsensitive); i >= 0;
         i = i == 0 ? -1 : percorso.lastIndexOf(kEstensioneSet, i - 1, Qt::CaseInsensitive)) {
        const qsizetype fine = i + kEstensioneSet.size();
        const QStringView resto = QStringView(percorso).mid(fine);
        if (resto.isEmpty() || resto.startsWith(u"::/") || (resto.startsWith(u'>') && !resto.contains(u'/')))
            return fine;
    }
    return -1;
}

// The file at a path below a folder, each name of the path matched ignoring
// letter case, as the set's own links may spell a folder differently.
QString TrovaSotto(const QString &cartella, const QString &relativo)
{
    QString trovato = cartella;
    const QStringList nomi = relativo.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < nomi.size() && !trovato.isEmpty(); ++i)
        trovato = TrovaFile(trovato + u'/' + nomi.at(i), i + 1 < nomi.size());
    return nomi.isEmpty() ? QString() : trovato;
}

} // namespace

PercorsoAiuto PercorsoAiuto::Da(const QString &percorso)
{
    PercorsoAiuto p;
    const qsizetype fineFile = FineFileChm(percorso);
    if (fineFile >= 0) {
        p.file = percorso.left(fineFile);
        const QString resto = percorso.mid(fineFile);
        const qsizetype maggiore = resto.lastIndexOf(u'>');
        p.finestra = maggiore >= 0 ? resto.mid(maggiore + 1) : QString();
        if (resto.startsWith(QStringLiteral("::/")))
            p.argomento = resto.mid(3, maggiore >= 0 ? maggiore - 3 : -1);
        return p;
    }
    QString resto = percorso;
    const qsizetype maggiore = resto.lastIndexOf(u'>');
    if (maggiore >= 0) {
        p.finestra = resto.mid(maggiore + 1);
        resto = resto.left(maggiore);
    }
    const qsizetype sep = resto.indexOf(QStringLiteral("::/"));
    if (sep >= 0) {
        p.argomento = resto.mid(sep + 3);
        resto = resto.left(sep);
    }
    p.file = resto;
    return p;
}

InsiemeAiuto::InsiemeAiuto(const QString &fileChm)
{
    const QString cartella = TrovaFile(fileChm, true);
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir())
        return;
    // Absolute and clean, so that a topic can be checked to lie inside it.
    m_cartella = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
    if (file(QUrl(FileSommario)).isEmpty()) {
        m_cartella.clear();
        return;
    }
    const QString fileMappa = file(QUrl(FileMappa));
    QFile mappa(fileMappa);
    if (fileMappa.isEmpty() || !mappa.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&mappa);
    while (!in.atEnd()) {
        const QString riga = in.readLine().trimmed();
        if (riga.isEmpty() || riga.startsWith(u';') || riga.startsWith(u'#'))
            continue;
        const qsizetype uguale = riga.indexOf(u'=');
        bool ok = false;
        const long numero = riga.left(uguale).trimmed().toLong(&ok);
        if (uguale > 0 && ok)
            m_mappa.insert(numero, riga.mid(uguale + 1).trimmed());
    }
}

QUrl InsiemeAiuto::sommario() const
{
    return argomento(FileSommario);
}

QUrl InsiemeAiuto::indice() const
{
    const QUrl u = argomento(FileIndice);
    return u.isEmpty() ? sommario() : u;
}

QUrl InsiemeAiuto::argomento(const QString &nome) const
{
    QString pagina = nome.trimmed();
    QString ancora;
    if (const qsizetype cancelletto = pagina.indexOf(u'#'); cancelletto >= 0) {
        ancora = pagina.mid(cancelletto + 1);
        pagina = pagina.left(cancelletto);
    }
    const QString trovato = file(QUrl::fromLocalFile(m_cartella + u'/' + pagina));
    if (trovato.isEmpty())
        return {};
    QUrl u = QUrl::fromLocalFile(trovato);
    if (!ancora.isEmpty())
        u.setFragment(ancora);
    return u;
}

QString InsiemeAiuto::file(const QUrl &indirizzo) const
{
    if (!valido() || !(indirizzo.isLocalFile() || indirizzo.isRelative()))
        return {};
    const QString dato = indirizzo.isLocalFile() ? indirizzo.toLocalFile() : m_cartella + u'/' + indirizzo.path();
    const QString percorso = QDir::cleanPath(dato);
    if (!percorso.startsWith(m_cartella + u'/'))
        return {};
    const QString trovato = TrovaSotto(m_cartella, percorso.mid(m_cartella.size() + 1));
    const QFileInfo info(trovato);
    // A link inside the set may still lead out of it.
    const QString reale = info.canonicalFilePath();
    if (trovato.isEmpty() || !reale.startsWith(QFileInfo(m_cartella).canonicalFilePath() + u'/')
        || !QFileInfo(reale).isFile() || !info.isReadable() || info.size() > kMassimoFile)
        return {};
    return trovato;
}

QUrl InsiemeAiuto::contesto(long numero) const
{
    const auto it = m_mappa.constFind(numero);
    return it == m_mappa.cend() ? QUrl() : argomento(*it);
}

QVariant BrowserAiuto::loadResource(int, const QUrl &nome)
{
    const QUrl indirizzo = nome.isRelative() && source().isValid() ? source().resolved(nome) : nome;
    QFile f(m_insieme.file(indirizzo));
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(kMassimoFile);
}

FinestraAiuto &FinestraAiuto::istanza()
{
    static QPointer<FinestraAiuto> finestra;
    if (!finestra) {
        finestra = new FinestraAiuto;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, finestra, [] { delete finestra; });
    }
    return *finestra;
}

FinestraAiuto::FinestraAiuto()
{
    setObjectName(QStringLiteral("frmAiutoHtml"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Guida"));
    setProperty("osRisVidKey", QStringLiteral("Help"));

    m_browser = new BrowserAiuto(this);
    m_browser->setObjectName(QStringLiteral("txtAiuto"));
    m_browser->setOpenLinks(false);
    m_sommario = new QPushButton(QStringLiteral("&Sommario"), this);
    m_sommario->setObjectName(QStringLiteral("ComSommario"));
    m_indice = new QPushButton(QStringLiteral("&Indice"), this);
    m_indice->setObjectName(QStringLiteral("ComIndice"));
    auto *indietro = new QPushButton(QStringLiteral("I&ndietro"), this);
    indietro->setObjectName(QStringLiteral("ComIndietro"));
    auto *avanti = new QPushButton(QStringLiteral("&Avanti"), this);
    avanti->setObjectName(QStringLiteral("ComAvanti"));
    auto *chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    chiudi->setObjectName(QStringLiteral("ComChiudi"));

    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *b : {m_sommario, m_indice, indietro, avanti})
        pulsanti->addWidget(b);
    pulsanti->addStretch();
    pulsanti->addWidget(chiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pulsanti);
    layout->addWidget(m_browser);

    connect(m_sommario, &QPushButton::clicked, this, [this] { m_browser->setSource(m_urlSommario); });
    connect(m_indice, &QPushButton::clicked, this, [this] { m_browser->setSource(m_urlIndice); });
    connect(indietro, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(avanti, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, indietro, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, avanti, &QPushButton::setEnabled);
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &FinestraAiuto::aggiornaTitolo);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &FinestraAiuto::segui);
    indietro->setEnabled(false);
    avanti->setEnabled(false);

    // Designed, like every window, for an 800 x 600 screen.
    resize(600, 450);
    AdattaRisVid(this, false, gdRisVidHelp);
}

void FinestraAiuto::apri(const InsiemeAiuto &insieme, const QUrl &pagina)
{
    m_urlSommario = insieme.sommario();
    m_urlIndice = insieme.indice();
    m_browser->impostaInsieme(insieme);
    m_sommario->setEnabled(true);
    m_indice->setEnabled(true);
    m_browser->setSource(pagina);
    mostra();
}

void FinestraAiuto::cerca(const QString &parola)
{
    m_browser->moveCursor(QTextCursor::Start);
    m_browser->find(parola);
}

void FinestraAiuto::mostraErrore(const QString &testo)
{
    m_sommario->setEnabled(false);
    m_indice->setEnabled(false);
    m_browser->clear();
    m_browser->setPlainText(testo);
    setWindowTitle(QStringLiteral("Guida"));
    mostra();
}

void FinestraAiuto::segui(const QUrl &link)
{
    const QUrl u = m_browser->source().resolved(link);
    if (u.isLocalFile()) {
        if (!m_browser->insieme().file(u).isEmpty())
            m_browser->setSource(u);
        return;
    }
    static const QStringList esterni{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
    if (esterni.contains(u.scheme(), Qt::CaseInsensitive))
        QDesktopServices::openUrl(u);
}

void FinestraAiuto::mostra()
{
    // A modal window takes the mouse and the keys from every window but its
    // own: the help opened from it belongs to it, or the operator could
    // neither read nor close it, and goes with it.
    QWidget *modale = QApplication::activeModalWidget();
    if (parentWidget() != modale)
        setParent(modale, windowFlags() | Qt::Window);
    show();
    raise();
    activateWindow();
}

void FinestraAiuto::aggiornaTitolo()
{
    const QString titolo = m_browser->documentTitle();
    setWindowTitle(titolo.isEmpty() ? QStringLiteral("Guida") : QStringLiteral("Guida - ") + titolo);
}

void MotoreAiutoHtml::Esegui(QWidget *, const QString &percorso, ComandoAiuto comando, const QVariant &dati)
{
    const PercorsoAiuto p = PercorsoAiuto::Da(percorso);
    const InsiemeAiuto insieme(p.file);
    FinestraAiuto &f = FinestraAiuto::istanza();
    if (!insieme.valido()) {
        f.mostraErrore(QStringLiteral("Impossibile aprire la guida:\n") + p.file);
        return;
    }
    switch (comando) {
    case AiutoArgomento: {
        const QUrl pagina = p.argomento.trimmed().isEmpty() ? insieme.sommario() : insieme.argomento(p.argomento);
        if (pagina.isEmpty())
            f.mostraErrore(QStringLiteral("Argomento della guida non trovato:\n") + p.argomento);
        else
            f.apri(insieme, pagina);
        return;
    }
    case AiutoIndice:
        f.apri(insieme, insieme.indice());
        if (dati.typeId() == QMetaType::QString)
            f.cerca(dati.toString());
        return;
    case AiutoContesto:
        // A number without a topic leaves the contents shown just before.
        if (const QUrl pagina = insieme.contesto(long(dati.toLongLong())); !pagina.isEmpty())
            f.apri(insieme, pagina);
        return;
    }
}
