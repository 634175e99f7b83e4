/*
 * Carries the program's calls to the menu program as numbered request lines over a local socket,
 * and routes each incoming line by its type. chiama writes a request, then polls the socket
 * without running the event loop until the answer with its number arrives. leggiDisponibili splits
 * the bytes into lines, and smista files answers in m_risposte, queues commands in m_comandi and
 * refuses requests. Queued commands run one per event-loop turn through eseguiComando, which emits
 * EseguiComando and writes back the answer, or the error that ErroreInComando set.
 * m_chiamateInCorso holds commands back while a call waits, and m_erroriComandi with
 * m_chiudiDopoComandi delays Disconnetti until the commands being served have answered.
 */
#include "MenuClientLocale.h"

#include "ErroreVb.h"

#include <QLocalSocket>
#include <QScopeGuard>

#include <utility>

namespace {

// Timeouts in milliseconds for connecting and for each wait on outgoing bytes; the read wait in
// chiama uses its own one-second slice.
constexpr int kAttesaConnessioneMs = 5000;
constexpr int kAttesaScritturaMs = 5000;

ErroreVb menuNonDisponibile()
{
    return ErroreVb(462, QStringLiteral("Il computer server remoto non esiste o non è disponibile"));
}

ErroreVb rispostaIlleggibile(const QString &op)
{
    return ErroreVb(440, QStringLiteral("Risposta illeggibile dal programma del menu (%1)").arg(op));
}

ErroreVb tipoNonCorrispondente(const QString &op)
{
    return ErroreVb(ErroreVb::TipoNonCorrispondente,
                    QStringLiteral("Tipo non corrispondente nella risposta del programma del menu (%1)").arg(op));
}

// An answer that is a text: a list or an object is not one.
QString testoDa(const QVariant &esito, const QString &op)
{
    // A list or a map would give an empty string from toString, so it is refused instead of
    // passing for an empty text; an invalid QVariant (a JSON null) still passes and becomes an
    // empty string.
    const int tipo = esito.metaType().id();
    if (tipo == QMetaType::QVariantList || tipo == QMetaType::QVariantMap)
        throw tipoNonCorrispondente(op);
    return esito.toString();
}

} // namespace

// The socket is a child of this object, so it is deleted with it. readyRead sends every arrival
// through allArrivo; a command that arrives during a call is only queued, because eseguiComando
// returns while m_chiamateInCorso is above zero.
MenuClientLocale::MenuClientLocale(QObject *parent) : MenuClient(parent), m_socket(new QLocalSocket(this))
{
    connect(m_socket, &QLocalSocket::readyRead, this, &MenuClientLocale::allArrivo);
}

MenuClientLocale::~MenuClientLocale()
{
    // Pending bytes, such as a last answer, get up to the write timeout to leave before the link
    // is cut.
    if (m_socket->state() != QLocalSocket::UnconnectedState) {
        m_socket->waitForBytesWritten(kAttesaScritturaMs);
        m_socket->abort();
    }
}

bool MenuClientLocale::Connesso() const
{
    return m_socket->state() == QLocalSocket::ConnectedState;
}

void MenuClientLocale::Connetti(const QString &parMenu, const QString &parProg, const QString &parProgResto)
{
    // A blank switch falls back to the default server name, and surrounding blanks are dropped
    // either way. Any previous link is cut and its partial line and discard flag are reset, so old
    // bytes cannot become part of the new link's first line.
    const QString nome = parMenu.trimmed().isEmpty() ? NomeServerPredefinito() : parMenu.trimmed();
    if (m_socket->state() != QLocalSocket::UnconnectedState)
        m_socket->abort();
    m_buffer.clear();
    m_scartaRiga = false;
    m_socket->connectToServer(nome);
    // Not reaching the server in time is error 429, with the socket's own error text appended.
    if (!m_socket->waitForConnected(kAttesaConnessioneMs))
        throw ErroreVb(429, QStringLiteral("Il componente ActiveX non può creare l'oggetto (%1: %2)")
                                .arg(nome, m_socket->errorString()));
    // The handshake sends the three switches untouched. Any failure it throws, an error answer
    // included, aborts the socket and becomes error 429 that carries the first error's
    // description.
    try {
        chiama(QStringLiteral("Connetti"), {parMenu, parProg, parProgResto});
    } catch (const ErroreVb &e) {
        m_socket->abort();
        throw ErroreVb(429, QStringLiteral("Il componente ActiveX non può creare l'oggetto (%1)").arg(e.descrizione()));
    }
}

void MenuClientLocale::Disconnetti()
{
    // m_erroriComandi holds one entry per command handler still running. Closing now would lose
    // that command's answer, so the close is left to the end of eseguiComando.
    if (!m_erroriComandi.isEmpty()) {
        m_chiudiDopoComandi = true;
        return;
    }
    chiudi();
}

void MenuClientLocale::chiudi()
{
    // The deferral is cleared first, so a deferred close runs only once.
    m_chiudiDopoComandi = false;
    if (m_socket->state() != QLocalSocket::ConnectedState)
        return;
    // The menu program only takes note: no answer is awaited.
    scrivi(ProtocolloMenu::Richiesta(++m_ultimoId, QStringLiteral("Disconnetti"), {}));
    // disconnectFromServer may finish at once; the wait runs only while the socket is still
    // closing.
    m_socket->disconnectFromServer();
    if (m_socket->state() != QLocalSocket::UnconnectedState)
        m_socket->waitForDisconnected(kAttesaScritturaMs);
}

void MenuClientLocale::scrivi(const QByteArray &riga)
{
    m_socket->write(riga);
    m_socket->flush();
    // Blocks until every byte has left, a wait times out or the link drops, so a command's answer
    // is out before the next event runs.
    while (m_socket->bytesToWrite() > 0 && m_socket->state() == QLocalSocket::ConnectedState)
        if (!m_socket->waitForBytesWritten(kAttesaScritturaMs))
            break;
}

QVariant MenuClientLocale::chiama(const QString &op, const QVariantList &arg)
{
    if (m_socket->state() != QLocalSocket::ConnectedState)
        throw menuNonDisponibile();
    // The number enters m_inAttesa before the request is written, so smista accepts its answer. On
    // every exit, return or throw, the guard undoes these steps, and when the outermost call ends
    // it schedules any command held back meanwhile.
    const qint64 id = ++m_ultimoId;
    ++m_chiamateInCorso;
    m_inAttesa.insert(id);
    const auto fine = qScopeGuard([this, id] {
        m_inAttesa.remove(id);
        m_risposte.remove(id);
        --m_chiamateInCorso;
        // Commands held back during the call run once the caller is done.
        if (m_chiamateInCorso == 0)
            accodaComando();
    });
    // Cleared for each call. leggiDisponibili or smista set it when a line is lost while a call
    // waits, and the loop then fails instead of waiting for an answer that may have been that
    // line.
    m_illeggibile = false;
    scrivi(ProtocolloMenu::Richiesta(id, op, arg));
    // Each pass takes in what has arrived, then waits up to one second for more. For example, an
    // answer to call 7 that arrives in two chunks is complete on the second pass.
    while (!m_risposte.contains(id)) {
        leggiDisponibili();
        if (m_risposte.contains(id))
            break;
        if (m_illeggibile)
            throw rispostaIlleggibile(op);
        if (m_socket->state() != QLocalSocket::ConnectedState)
            throw menuNonDisponibile();
        m_socket->waitForReadyRead(1000);
    }
    // take removes the answer and the guard removes the number, so a later duplicate with the same
    // number finds no waiting call and is dropped.
    const ProtocolloMenu::Messaggio r = m_risposte.take(id);
    // An error answer is thrown again with the menu program's own number and description.
    if (r.errore)
        throw ErroreVb(r.numero, r.descrizione);
    return r.esito;
}

void MenuClientLocale::leggiDisponibili()
{
    // Each pass reads at most kMassimoRiga bytes. After whole lines are split off, an unfinished
    // rest longer than the limit is thrown away, and m_scartaRiga makes the next newline end that
    // line instead of starting a new one.
    while (m_socket->bytesAvailable() > 0) {
        m_buffer += m_socket->read(kMassimoRiga);
        qsizetype fine;
        while ((fine = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray riga = m_buffer.left(fine);
            m_buffer.remove(0, fine + 1);
            // std::exchange reads the flag and clears it, so only the first line ended after an
            // overflow is skipped.
            if (std::exchange(m_scartaRiga, false))
                continue; // the end of a line too long
            smista(riga);
        }
        if (m_buffer.size() > kMassimoRiga) {
            m_buffer.clear();
            m_scartaRiga = true;
            // The lost line may have been the answer of a waiting call, so that call is failed;
            // with no call waiting nothing is flagged.
            m_illeggibile = !m_inAttesa.isEmpty();
        }
    }
}

void MenuClientLocale::smista(const QByteArray &riga)
{
    ProtocolloMenu::Messaggio m;
    // A line that does not decode may have been the answer of a waiting call.
    if (!ProtocolloMenu::Decodifica(riga, m)) {
        // A blank line carries nothing that could be lost.
        if (!riga.trimmed().isEmpty())
            m_illeggibile = !m_inAttesa.isEmpty();
        return;
    }
    switch (m.tipo) {
    case ProtocolloMenu::Tipo::Risposta:
        // The first answer of a call that waits; any other is no one's.
        if (m_inAttesa.contains(m.id) && !m_risposte.contains(m.id))
            m_risposte.insert(m.id, m);
        break;
    case ProtocolloMenu::Tipo::Comando:
        // Commands are only queued here; they run on a later event-loop turn through
        // accodaComando.
        m_comandi.append(m);
        break;
    case ProtocolloMenu::Tipo::Richiesta:
        // The program serves no requests of the menu program, so each one gets an error answer
        // under its own number instead of no reply.
        scrivi(ProtocolloMenu::RispostaErrore(m.id, 438, QStringLiteral("Proprietà o metodo non supportati dall'oggetto")));
        break;
    }
}

void MenuClientLocale::allArrivo()
{
    leggiDisponibili();
    accodaComando();
}

void MenuClientLocale::accodaComando()
{
    // The queued invocation runs on a later event-loop turn, a nested one such as a modal dialog's
    // included. Extra posts do no harm, because eseguiComando returns when the queue is empty.
    if (!m_comandi.isEmpty())
        QMetaObject::invokeMethod(this, &MenuClientLocale::eseguiComando, Qt::QueuedConnection);
}

void MenuClientLocale::eseguiComando()
{
    // While any call waits it returns; the call's guard posts again once the count reaches zero.
    if (m_chiamateInCorso > 0 || m_comandi.isEmpty())
        return;
    const ProtocolloMenu::Messaggio c = m_comandi.takeFirst();
    // The next command has its own turn, so that it is served also while
    // this one waits in a dialog.
    accodaComando();
    // A handler that sets nothing answers with an empty text.
    QVariant ritorno = QString();
    // This pushes the command's error slot. ErroreInComando fills the last slot, so a command
    // served in a nested loop during this handler gets its own slot, and takeLast below removes
    // the right one.
    m_erroriComandi.append(ErroreComando());
    // Decodifica pads a command's arguments to at least four, so at(3) is in range.
    emit EseguiComando(c.arg.at(0).toString(), c.arg.at(1).toString(), c.arg.at(2).toString(), c.arg.at(3),
                       &ritorno);
    const ErroreComando e = m_erroriComandi.takeLast();
    // If the link dropped during the handler, the answer is not sent.
    if (m_socket->state() == QLocalSocket::ConnectedState)
        scrivi(e.presente ? ProtocolloMenu::RispostaErrore(c.id, e.numero, e.descrizione)
                          : ProtocolloMenu::Risposta(c.id, ritorno));
    // The last command to finish runs the close that Disconnetti deferred.
    if (m_erroriComandi.isEmpty() && m_chiudiDopoComandi)
        chiudi();
}

void MenuClientLocale::ErroreInComando(long numero, const QString &descrizione)
{
    // Outside a command handler the call is ignored.
    if (!m_erroriComandi.isEmpty())
        m_erroriComandi.last() = {true, numero, descrizione};
}

QVariant MenuClientLocale::Richiesta(const QString &nome, const QString &gruppo, const QVariant &parametro)
{
    return chiama(QStringLiteral("Richiesta"), {nome, gruppo, parametro});
}

QString MenuClientLocale::LeggiVar(const QString &nome, const QString &predefinito)
{
    return testoDa(chiama(QStringLiteral("LeggiVar"), {nome, predefinito}), QStringLiteral("LeggiVar"));
}

void MenuClientLocale::ScriviVar(const QString &nome, const QVariant &valore)
{
    chiama(QStringLiteral("ScriviVar"), {nome, QString(), valore});
}

QDate MenuClientLocale::DataLavoro()
{
    // No date is an invalid one; a text that is no date is an error.
    const QString testo = testoDa(chiama(QStringLiteral("DataLavoro"), {}), QStringLiteral("DataLavoro"));
    const QDate data = QDate::fromString(testo, Qt::ISODate);
    if (!testo.isEmpty() && !data.isValid())
        throw tipoNonCorrispondente(QStringLiteral("DataLavoro"));
    return data;
}

QString MenuClientLocale::FileIni()
{
    return testoDa(chiama(QStringLiteral("FileIni"), {}), QStringLiteral("FileIni"));
}

QString MenuClientLocale::Terminale()
{
    return testoDa(chiama(QStringLiteral("Terminale"), {}), QStringLiteral("Terminale"));
}

::ParametriLancio MenuClientLocale::ParametriLancio()
{
    const QVariant esito = chiama(QStringLiteral("ParametriLancio"), {});
    // A null answer gives all-empty parameters, any type other than a map is a mismatch, and a
    // missing key becomes an empty text.
    if (esito.isValid() && esito.metaType().id() != QMetaType::QVariantMap)
        throw tipoNonCorrispondente(QStringLiteral("ParametriLancio"));
    const QVariantMap m = esito.toMap();
    ::ParametriLancio p;
    p.osParam = m.value(QStringLiteral("osParam")).toString();
    p.osChiLancia = m.value(QStringLiteral("osChiLancia")).toString();
    p.osKeySecLancia = m.value(QStringLiteral("osKeySecLancia")).toString();
    p.osParamLancia = m.value(QStringLiteral("osParamLancia")).toString();
    p.osTipoForm = m.value(QStringLiteral("osTipoForm")).toString();
    return p;
}

void MenuClientLocale::LanciaProgramma(const QString &gruppo, const QString &parametro)
{
    chiama(QStringLiteral("LanciaProgramma"), {gruppo, parametro});
}

void MenuClientLocale::AttivaMenu(const QString &gruppo)
{
    chiama(QStringLiteral("AttivaMenu"), {gruppo});
}

void MenuClientLocale::RitornaA(const QString &chiave, const QString &chiaveSec, const QString &parametro)
{
    chiama(QStringLiteral("RitornaA"), {chiave, chiaveSec, parametro});
}

void MenuClientLocale::AggiungiPassaA(const QString &titolo, const QString &nomeForm, const QString &chiaveSec)
{
    chiama(QStringLiteral("AggiungiPassaA"), {titolo, nomeForm, chiaveSec});
}

void MenuClientLocale::ImpostaVarLancio(const QString &nome, const QVariant &valore)
{
    chiama(QStringLiteral("ImpostaVarLancio"), {nome, 12, true, valore});
}

void MenuClientLocale::AttivaKeySec(const QString &chiaveSec)
{
    chiama(QStringLiteral("AttivaKeySec"), {chiaveSec});
}

void MenuClientLocale::RilasciaKeySec(const QString &chiaveSec)
{
    chiama(QStringLiteral("RilasciaKeySec"), {chiaveSec});
}
