/*
 * Acts as the menu program for another program. Avvia opens a local socket and starts that program
 * with /M: naming it. Each newline-terminated message on the one accepted connection is decoded in
 * leggi. rispondi answers requests from the settings, the variables written and the INI
 * parameters, and answers to the script's commands are filed by id in m_esiti. Script lines queued
 * by AccodaRiga run one at a time from the event loop and block in attendi, which keeps serving
 * events so socket data and the process end still arrive. Every event is logged both to m_log,
 * which the attendi verb searches, and to the log file. Finito is emitted once the process has
 * ended and no script line is queued or running.
 */
#include "HostMenu.h"

#include "FileSpeciale.h"
#include "Testo.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>

#ifndef VITRAL_ESEGUIBILE_PREDEFINITO
#define VITRAL_ESEGUIBILE_PREDEFINITO "vitral"
#endif

namespace {

// What the menu program answers for a personal parameter it does not hold.
const QString kMarcatoreMancante = QStringLiteral("§ç~$!^");
// The text logged in place of a secret variable's value in a LeggiVar answer, written with its own
// quotes.
const QString kNascosto = QStringLiteral("\"***\"");

// A password's value never reaches the log.
bool Segreta(const QString &nome)
{
    // The match is case-insensitive and anywhere in the name, so "SmtpPwd" and "PasswordPec" are
    // both hidden. Only LeggiVar and ScriviVar names are checked.
    return nome.contains(QStringLiteral("pwd"), Qt::CaseInsensitive)
           || nome.contains(QStringLiteral("password"), Qt::CaseInsensitive);
}

// What stands where the socket of that name goes, when it is not a socket
// (a stale one is removed before listening): "" when nothing is there or a
// socket is. A name is a path, or a name in the temporary folder, and may
// name any file: that file is not the host's to remove.
QString IngombroSocket(const QString &nome)
{
    // A name without a leading slash is looked up in the temporary folder, where QLocalServer
    // places bare names on Unix. lstat does not follow a symbolic link, so a link there counts as
    // something in the way.
    const QString percorso =
        nome.startsWith(u'/') ? nome : QDir::cleanPath(QDir::tempPath()) + u'/' + nome;
    struct stat st {};
    // A failed lstat, as when nothing is there, and an existing socket both give "": removeServer
    // will clear the path and listen recreates it.
    if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0 || S_ISSOCK(st.st_mode))
        return {};
    return QStringLiteral("il socket del menu \"%1\" non può essere creato: %2 esiste e non è un socket")
        .arg(nome, percorso);
}

} // namespace

HostMenu::HostMenu(const Impostazioni &impostazioni, const QString &log, QObject *parent)
    : QObject(parent), m_imp(impostazioni), m_server(new QLocalServer(this)), m_processo(new QProcess(this)),
      m_iniComuni(impostazioni.Percorso(QStringLiteral("Menu"), QStringLiteral("FileIni")),
                  impostazioni.Percorso(QStringLiteral("Menu"), QStringLiteral("FileIniComune")))
{
    // The parameters the menu program saved are there from the start.
    m_variabiliIni = m_iniComuni.Leggi();
    // The log file is emptied at each run. When it cannot be opened, the cause is kept for
    // ErroreLog and writes to it fail, but m_log still keeps every line, so the attendi verb works
    // without a file.
    if (!log.isEmpty()) {
        m_fileLog.setFileName(log);
        errno = 0;
        if (!m_fileLog.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            m_erroreLog = CausaFile(m_fileLog);
    } else {
        m_fileLog.open(stdout, QIODevice::WriteOnly | QIODevice::Text);
    }
    connect(m_server, &QLocalServer::newConnection, this, &HostMenu::nuovaConnessione);
    // A crash is passed on as a flag, and processoFinito then records exit code 3.
    connect(m_processo, &QProcess::finished, this,
            [this](int codice, QProcess::ExitStatus stato) { processoFinito(codice, stato == QProcess::CrashExit); });
    connect(m_processo, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // Only a failed start is handled here. Qt emits no finished signal for it, so it is turned
        // into an end with code 2, while other errors are followed by finished.
        if (e == QProcess::FailedToStart) {
            scriviLog(QStringLiteral("errore-avvio ") + m_processo->errorString());
            processoFinito(2, false);
        }
    });
    // The program's own output goes to the standard error, away from the log.
    m_processo->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_processo, &QProcess::readyReadStandardOutput, this, [this] {
        QTextStream(stderr) << QString::fromLocal8Bit(m_processo->readAllStandardOutput());
    });
}

void HostMenu::scriviLog(const QString &riga)
{
    // Each line is flushed at once, so a reader of the file sees it while the program runs.
    m_log.append(riga);
    m_fileLog.write(riga.toUtf8() + '\n');
    m_fileLog.flush();
}

bool HostMenu::Avvia()
{
    // An empty or missing [Programma] M gives a name built from this host's process id, so two
    // hosts do not collide.
    QString nome = m_imp.Valore(QStringLiteral("Programma"), QStringLiteral("M"));
    if (nome.isEmpty())
        nome = QStringLiteral("vitral-menu-%1").arg(QCoreApplication::applicationPid());
    // Something other than a socket at that path stops the start, because removeServer below would
    // otherwise delete it.
    if (const QString ingombro = IngombroSocket(nome); !ingombro.isEmpty()) {
        scriviLog(QStringLiteral("errore-avvio ") + ingombro);
        return false;
    }
    QLocalServer::removeServer(nome);
    if (!m_server->listen(nome)) {
        scriviLog(QStringLiteral("errore-avvio ") + m_server->errorString());
        return false;
    }

    // The program comes from the settings, then from the VITRAL_PROGRAMMA environment variable,
    // then from the compile-time default.
    QString programma = m_imp.Percorso(QStringLiteral("Programma"), QStringLiteral("Eseguibile"));
    if (programma.isEmpty())
        programma = qEnvironmentVariable("VITRAL_PROGRAMMA");
    if (programma.isEmpty())
        programma = QStringLiteral(VITRAL_ESEGUIBILE_PREDEFINITO);
    QStringList arg{QStringLiteral("/M:") + nome};
    // /P: defaults to "p-ts" only when the key is absent. A key that is present but empty drops
    // the switch, since Valore returns the default only for a missing key.
    const QString p = m_imp.Valore(QStringLiteral("Programma"), QStringLiteral("P"), QStringLiteral("p-ts"));
    if (!p.isEmpty())
        arg << QStringLiteral("/P:") + p;
    // /F: and /I: are passed only when set, e.g. F=ditta.db gives /F:ditta.db.
    for (const char *s : {"F", "I"}) {
        const QString v = m_imp.Valore(QStringLiteral("Programma"), QLatin1String(s));
        if (!v.isEmpty())
            arg << QStringLiteral("/%1:").arg(QLatin1String(s)) + v;
    }
    // Relative paths of the settings (the firm's database, the INI files)
    // are taken from the settings file's folder.
    m_processo->setWorkingDirectory(m_imp.Cartella());
    scriviLog(QStringLiteral("avvio ") + programma + u' ' + ProtocolloMenu::InTesto(QVariant(arg)));
    // true only means the start was requested. A failure to start arrives later through
    // errorOccurred.
    m_processo->start(programma, arg);
    return true;
}

void HostMenu::nuovaConnessione()
{
    // nextPendingConnection can give null when no connection waits, and then there is nothing to
    // do.
    QLocalSocket *s = m_server->nextPendingConnection();
    if (!s)
        return;
    // The host serves the one program it started: a second one on its
    // socket would take the link from under the first, whose calls would
    // then wait for good. It is turned away, and its start fails.
    if (m_client) {
        scriviLog(QStringLiteral("connessione rifiutata: il menu serve già un programma"));
        s->abort();
        s->deleteLater();
        return;
    }
    // The buffer is cleared so that a partial line left by an earlier link is not joined to the
    // new link's first line.
    m_client = s;
    m_buffer.clear();
    scriviLog(QStringLiteral("connessione"));
    connect(s, &QLocalSocket::readyRead, this, &HostMenu::leggi);
    connect(s, &QLocalSocket::disconnected, this, [this, s] {
        if (m_client == s) {
            leggi(); // what came before the end
            m_client = nullptr;
            scriviLog(QStringLiteral("disconnessione"));
        }
        s->deleteLater();
    });
    // Data may have arrived before the readyRead connection was made, so it is read at once.
    leggi();
}

void HostMenu::scrivi(const QByteArray &riga)
{
    // With no link, the line is dropped without error.
    if (!m_client)
        return;
    m_client->write(riga);
    m_client->flush();
}

void HostMenu::leggi()
{
    if (!m_client)
        return;
    // Bytes after the last newline stay in m_buffer until the rest arrives: e.g. "{..}\n{.."
    // handles the first message and keeps the second half.
    m_buffer += m_client->readAll();
    qsizetype fine;
    while ((fine = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray riga = m_buffer.left(fine);
        m_buffer.remove(0, fine + 1);
        ProtocolloMenu::Messaggio m;
        // An undecodable line is logged and skipped, and the rest of the buffer is still
        // processed.
        if (!ProtocolloMenu::Decodifica(riga, m)) {
            scriviLog(QStringLiteral("illeggibile ") + QString::fromUtf8(riga));
            continue;
        }
        if (m.tipo == ProtocolloMenu::Tipo::Richiesta) {
            rispondi(m);
        } else if (m.tipo == ProtocolloMenu::Tipo::Risposta && m_comandiInviati.contains(m.id)) {
            const QString comando = m_comandiInviati.take(m.id);
            scriviLog(m.errore ? QStringLiteral("esito-errore %1 %2 %3").arg(comando).arg(m.numero).arg(m.descrizione)
                               : QStringLiteral("esito %1 %2").arg(comando, ProtocolloMenu::InTesto(m.esito)));
            // The answer is kept for eseguiRiga, which waits for the command's id to appear in
            // m_esiti.
            m_esiti.insert(m.id, m);
        }
    }
}

std::optional<QString> HostMenu::valoreNoto(const QString &nome) const
{
    // Values written this run come first, then the INI files' parameters, both keyed by lower-case
    // name, then [Variabili] of the settings. A [Variabili] key that is present but empty still
    // counts as known.
    const QString chiave = nome.toLower();
    if (const auto scritta = m_variabiliScritte.constFind(chiave); scritta != m_variabiliScritte.constEnd())
        return *scritta;
    if (const auto ini = m_variabiliIni.constFind(chiave); ini != m_variabiliIni.constEnd())
        return *ini;
    if (m_imp.Contiene(QStringLiteral("Variabili"), nome))
        return m_imp.Valore(QStringLiteral("Variabili"), nome);
    return std::nullopt;
}

QString HostMenu::variabile(const QString &nome, const QString &predefinito) const
{
    // "Personal." group ".§" name: section [Personal.group], key name.
    static const QString personale = QStringLiteral("Personal.");
    // E.g. for "Personal.Stampa.§Copie", segno is 15, which gives section "Personal.Stampa" and
    // key "Copie".
    const qsizetype segno = nome.indexOf(QStringLiteral(".§"));
    // A personal parameter the program wrote itself is answered by valoreNoto below; otherwise it
    // comes only from the settings, or the missing marker. The group must be non-empty:
    // "Personal..§k" has segno 9 and falls through.
    if (!m_variabiliScritte.contains(nome.toLower()) && nome.startsWith(personale, Qt::CaseInsensitive)
        && segno > personale.size()) {
        const QString sezione = nome.left(segno);
        const QString chiave = nome.mid(segno + 2);
        return m_imp.Valore(sezione, chiave, kMarcatoreMancante);
    }
    // A sending configuration's parameter by its bare name: the active one's.
    const QString attivo = IniComuni::NomeAttivo(nome, valoreNoto(QStringLiteral("EmailTipoNum")).value_or(QString()));
    if (attivo != nome)
        if (const std::optional<QString> v = valoreNoto(attivo))
            return *v;
    if (const std::optional<QString> v = valoreNoto(nome))
        return *v;
    // Last, the name NomeNudo derives, if any, is tried, and predefinito is returned when nothing
    // is known.
    if (const QString nudo = IniComuni::NomeNudo(nome); !nudo.isEmpty())
        return valoreNoto(nudo).value_or(predefinito);
    return predefinito;
}

QString HostMenu::scriviVariabile(const QString &nome, const QString &valore)
{
    // ScriviIniComuni and LeggiIniComuni are performed, not stored. Scrivi looks values up through
    // valoreNoto, so it sees every variable written so far.
    if (UgualeTesto(nome, QStringLiteral("ScriviIniComuni"))) {
        const QString errore = m_iniComuni.Scrivi(valore, [this](const QString &n) { return valoreNoto(n); });
        if (errore.isEmpty())
            scriviLog(QStringLiteral("ini-comuni ") + valore);
        return errore;
    }
    if (UgualeTesto(nome, QStringLiteral("LeggiIniComuni"))) {
        leggiIniComuni();
        return {};
    }
    // Storing by lower-case name lets a later LeggiVar in any case find this value ahead of the
    // INI files and the settings.
    m_variabiliScritte.insert(nome.toLower(), valore);
    return {};
}

void HostMenu::leggiIniComuni()
{
    // Written INI parameters are dropped first; otherwise valoreNoto, which tries
    // m_variabiliScritte first, would keep them hiding the values just reread.
    for (auto v = m_variabiliScritte.begin(); v != m_variabiliScritte.end();)
        v = IniComuni::Parametro(v.key()) ? m_variabiliScritte.erase(v) : std::next(v);
    m_variabiliIni = m_iniComuni.Leggi();
    scriviLog(QStringLiteral("ini-comuni letti"));
}

QVariant HostMenu::esitoRichiesta(const QString &op, const QVariantList &arg, bool &errore, long &numero,
                                  QString &descrizione)
{
    // [Errori] op=number description: the operation fails, for tests of a
    // menu program that has gone away.
    const QString guasto = m_imp.Valore(QStringLiteral("Errori"), op);
    if (!guasto.isEmpty()) {
        errore = true;
        numero = guasto.section(u' ', 0, 0).toLong();
        descrizione = guasto.section(u' ', 1);
        return {};
    }
    if (UgualeTesto(op, QStringLiteral("Richiesta")))
        return m_imp.Valore(QStringLiteral("Richieste"), arg.value(0).toString());
    if (UgualeTesto(op, QStringLiteral("LeggiVar")))
        return variabile(arg.value(0).toString(), arg.value(1).toString());
    if (UgualeTesto(op, QStringLiteral("ScriviVar"))) {
        // ScriviVar's value is its third argument; the second is not read here.
        descrizione = scriviVariabile(arg.value(0).toString(), arg.value(2).toString());
        if (!descrizione.isEmpty()) {
            errore = true;
            // A failed INI write goes back to the program as error 75 with the text Scrivi gave.
            numero = 75;
        }
        return {};
    }
    if (UgualeTesto(op, QStringLiteral("DataLavoro"))) {
        const QString d = m_imp.Valore(QStringLiteral("Menu"), QStringLiteral("DataLavoro"));
        // A missing DataLavoro means today. One in another format, e.g. with dashes, gives an
        // invalid QDate.
        const QDate data = d.isEmpty() ? QDate::currentDate() : QDate::fromString(d, QStringLiteral("dd/MM/yyyy"));
        // A date the settings give but that is none: the program must not
        // work on today's date instead, unaware.
        if (!data.isValid()) {
            errore = true;
            numero = 13;
            descrizione = QStringLiteral("Data di lavoro \"%1\" delle impostazioni del menu non valida (gg/mm/aaaa)").arg(d);
        }
        // The invalid date is still returned, but errore makes rispondi send an error instead.
        return data;
    }
    if (UgualeTesto(op, QStringLiteral("FileIni")))
        return m_imp.Percorso(QStringLiteral("Menu"), QStringLiteral("FileIni"));
    if (UgualeTesto(op, QStringLiteral("Terminale")))
        return m_imp.Valore(QStringLiteral("Menu"), QStringLiteral("Terminale"), QSysInfo::machineHostName());
    if (UgualeTesto(op, QStringLiteral("ParametriLancio"))) {
        QVariantMap m;
        // The five launch parameters always come as a map, each "" when [Lancio] lacks it.
        for (const char *k : {"osParam", "osChiLancia", "osKeySecLancia", "osParamLancia", "osTipoForm"})
            m.insert(QLatin1String(k), m_imp.Valore(QStringLiteral("Lancio"), QLatin1String(k)));
        return m;
    }
    // Connetti, LanciaProgramma, AttivaMenu, RitornaA, AggiungiPassaA,
    // ImpostaVarLancio, AttivaKeySec, RilasciaKeySec: taken note of.
    return {};
}

void HostMenu::rispondi(const ProtocolloMenu::Messaggio &m)
{
    // A secret is hidden only in the log: a ScriviVar value in the request line and a LeggiVar
    // answer. The program still receives the real value.
    const bool variabile = UgualeTesto(m.op, QStringLiteral("LeggiVar")) || UgualeTesto(m.op, QStringLiteral("ScriviVar"));
    const bool segreta = variabile && Segreta(m.arg.value(0).toString());
    QVariantList arg = m.arg;
    if (segreta && UgualeTesto(m.op, QStringLiteral("ScriviVar")) && arg.size() > 2)
        arg[2] = QStringLiteral("***");
    scriviLog(QStringLiteral("richiesta %1 %2").arg(m.op, ProtocolloMenu::InTesto(arg)));
    if (UgualeTesto(m.op, QStringLiteral("Disconnetti")))
        return; // the program does not wait for an answer
    bool errore = false;
    long numero = 0;
    QString descrizione;
    // The request is run with m.arg, not with the masked copy.
    const QVariant esito = esitoRichiesta(m.op, m.arg, errore, numero, descrizione);
    if (errore) {
        scriviLog(QStringLiteral("errore %1 %2 %3").arg(m.op).arg(numero).arg(descrizione));
        scrivi(ProtocolloMenu::RispostaErrore(m.id, numero, descrizione));
    } else {
        scriviLog(QStringLiteral("risposta %1 %2")
                      .arg(m.op, segreta && UgualeTesto(m.op, QStringLiteral("LeggiVar")) ? kNascosto
                                                                                         : ProtocolloMenu::InTesto(esito)));
        scrivi(ProtocolloMenu::Risposta(m.id, esito));
    }
}

// ---- script -----------------------------------------------------------------

void HostMenu::AccodaRiga(const QString &riga)
{
    // Lines only queue here and run from the event loop, so a line may arrive while another is
    // blocked in attendi.
    m_righe.append(riga);
    QTimer::singleShot(0, this, &HostMenu::eseguiRighe);
}

void HostMenu::FineScript()
{
    // controllaFine runs from the event loop, so it sees a line that is still running and does not
    // end early.
    m_scriptFinito = true;
    QTimer::singleShot(0, this, &HostMenu::controllaFine);
}

void HostMenu::eseguiRighe()
{
    // A re-entry from attendi's event processing returns at once, and the outer while picks up
    // lines queued meanwhile, so lines still run one at a time in order.
    if (m_inEsecuzione)
        return;
    m_inEsecuzione = true;
    while (!m_righe.isEmpty())
        eseguiRiga(m_righe.takeFirst());
    m_inEsecuzione = false;
    // More lines are asked for only while the program runs and the script has not ended.
    if (!m_processoFinito && !m_scriptFinito)
        emit ProssimaRiga();
    controllaFine();
}

void HostMenu::erroreScript(const QString &testo)
{
    // Any script error makes the host's exit code 1, whatever the program's own code.
    m_erroriScript = true;
    scriviLog(QStringLiteral("errore-script ") + testo);
}

bool HostMenu::attendi(const std::function<bool()> &condizione, int ms)
{
    QElapsedTimer trascorso;
    trascorso.start();
    QTimer sveglia;
    // The 20 ms timer wakes WaitForMoreEvents even when no event changes the condition, as with
    // pausa's elapsed time, so the timeout is checked. The result is true as soon as the condition
    // holds and false once more than ms has passed.
    sveglia.start(20);
    while (!condizione()) {
        if (trascorso.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

qint64 HostMenu::inviaComando(const QString &resto)
{
    // name [JSON parameter] [chiave=secondary key]
    QString testo = resto.trimmed();
    QString chiave;
    // A trailing chiave=... is taken off first: e.g. "apri {"n":1} chiave=abc" gives the name
    // apri, the parameter {"n":1} and the key abc.
    static const QRegularExpression conChiave(QStringLiteral("\\s*\\bchiave=(\\S*)$"));
    if (const auto m = conChiave.match(testo); m.hasMatch()) {
        chiave = m.captured(1);
        testo = testo.left(m.capturedStart()).trimmed();
    }
    const QString nome = testo.section(u' ', 0, 0);
    const QString json = testo.section(u' ', 1).trimmed();
    QVariant parametro;
    if (!json.isEmpty()) {
        QJsonParseError e{};
        // Wrapping the text in [ ] lets a bare scalar such as 5 or "x" parse, since QJsonDocument
        // takes only an array or an object. Only the first element is used.
        const QJsonDocument d = QJsonDocument::fromJson(('[' + json + ']').toUtf8(), &e);
        if (e.error != QJsonParseError::NoError) {
            erroreScript(QStringLiteral("parametro non JSON: ") + json);
            return 0;
        }
        parametro = ProtocolloMenu::AVariant(d.array().at(0));
    }
    // With no link yet, it waits up to the timeout for the program to connect or end. A command
    // with no link is then a script error and gives id 0.
    if (!m_client && !attendi([this] { return m_client != nullptr || m_processoFinito; }, m_scadenzaMs)) {
        erroreScript(QStringLiteral("nessun collegamento per ") + nome);
        return 0;
    }
    if (!m_client) {
        erroreScript(QStringLiteral("programma terminato prima di ") + nome);
        return 0;
    }
    // Ids start at 1, so 0 can mean "not sent".
    const qint64 id = ++m_ultimoId;
    m_comandiInviati.insert(id, nome);
    scriviLog(QStringLiteral("comando %1 %2").arg(nome, ProtocolloMenu::InTesto(parametro)));
    scrivi(ProtocolloMenu::Comando(id, QStringLiteral("menuhost"), chiave, nome, parametro));
    return id;
}

void HostMenu::eseguiRiga(const QString &rigaScript)
{
    const QString riga = rigaScript.trimmed();
    // Blank lines and # comments are skipped.
    if (riga.isEmpty() || riga.startsWith(u'#'))
        return;
    const QString verbo = riga.section(u' ', 0, 0);
    const QString resto = riga.section(u' ', 1).trimmed();
    if (UgualeTesto(verbo, QStringLiteral("comando")) || UgualeTesto(verbo, QStringLiteral("invia"))) {
        const qint64 id = inviaComando(resto);
        // invia sends without waiting, while comando waits for the answer or for the link to end.
        if (id == 0 || UgualeTesto(verbo, QStringLiteral("invia")))
            return;
        if (!attendi([this, id] { return m_esiti.contains(id) || !m_client; }, m_scadenzaMs))
            erroreScript(QStringLiteral("nessuna risposta a ") + resto);
        else if (!m_esiti.contains(id))
            erroreScript(QStringLiteral("collegamento chiuso prima della risposta a ") + resto);
        // take removes this id from m_esiti whether or not an answer came.
        const ProtocolloMenu::Messaggio esito = m_esiti.take(id);
        // "fine" answered with the empty text: the program is ending. The
        // next line is not this program's: it waits for the end.
        if (UgualeTesto(resto.section(u' ', 0, 0), QStringLiteral("fine")) && esito.id == id && !esito.errore
            && esito.esito.toString().isEmpty()
            && !attendi([this] { return m_processoFinito; }, m_scadenzaMs))
            erroreScript(QStringLiteral("il programma non e' terminato"));
    } else if (UgualeTesto(verbo, QStringLiteral("attendi"))) {
        qsizetype trovata = -1;
        const bool ok = attendi(
            [this, &resto, &trovata] {
                // The search starts after the line the previous attendi matched, so two attendi of
                // the same text need two such log lines.
                for (qsizetype i = m_cursoreLog; i < m_log.size(); ++i)
                    if (m_log.at(i).contains(resto)) {
                        trovata = i;
                        return true;
                    }
                return false;
            },
            m_scadenzaMs);
        if (ok)
            m_cursoreLog = trovata + 1;
        else
            erroreScript(QStringLiteral("atteso invano: ") + resto);
    } else if (UgualeTesto(verbo, QStringLiteral("attendi-fine"))) {
        if (!attendi([this] { return m_processoFinito; }, m_scadenzaMs))
            erroreScript(QStringLiteral("il programma non e' terminato"));
    } else if (UgualeTesto(verbo, QStringLiteral("pausa"))) {
        QElapsedTimer t;
        t.start();
        const int ms = resto.toInt();
        // Events are still served during the pause, so requests keep being answered. A text that
        // is not a number gives 0 ms.
        attendi([&t, ms] { return t.elapsed() >= ms; }, ms + 1000);
    } else if (UgualeTesto(verbo, QStringLiteral("scadenza"))) {
        // This sets the timeout of every later wait. A text that is not a number gives 0, and the
        // waits then give up almost at once.
        m_scadenzaMs = resto.toInt();
    } else if (UgualeTesto(verbo, QStringLiteral("variabile"))) {
        // E.g. "variabile EmailTipoNum = 2" stores "2" under emailtiponum. Everything after the
        // first = is the value.
        if (const QString errore = scriviVariabile(resto.section(u'=', 0, 0).trimmed(), resto.section(u'=', 1).trimmed());
            !errore.isEmpty())
            erroreScript(errore);
    } else if (UgualeTesto(verbo, QStringLiteral("termina"))) {
        // The killed program's end reaches processoFinito through finished, like any other end.
        if (m_processo->state() != QProcess::NotRunning)
            m_processo->kill();
    } else {
        erroreScript(QStringLiteral("riga sconosciuta: ") + riga);
    }
}

void HostMenu::processoFinito(int codice, bool crash)
{
    // A second report of the end is ignored.
    if (m_processoFinito)
        return;
    m_processoFinito = true;
    m_codiceProcesso = crash ? 3 : codice;
    // The process may end before its last messages were read off the
    // socket: take them first, so the log keeps the order they were sent in.
    if (m_client) {
        // m_client is rechecked each round, because the link's end may be reported while waiting.
        // Each wait lasts up to 100 ms while data keeps coming.
        while (m_client && m_client->waitForReadyRead(100))
            leggi();
        leggi();
    }
    scriviLog(crash ? QStringLiteral("fine-processo crash") : QStringLiteral("fine-processo %1").arg(codice));
    // Finito is decided later, when no script line is running.
    QTimer::singleShot(0, this, &HostMenu::controllaFine);
}

void HostMenu::controllaFine()
{
    // The exit code is 1 for any script error; otherwise it is the program's code, with 3 for a
    // crash and 2 for a failed start.
    if (!m_processoFinito || m_inEsecuzione || !m_righe.isEmpty())
        return;
    emit Finito(m_erroriScript ? 1 : m_codiceProcesso);
}
