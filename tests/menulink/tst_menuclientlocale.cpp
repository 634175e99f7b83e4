// The menu link over a local socket: the wire format, calls and their
// errors, and commands: answered, failed, held back while a call waits, and
// served inside a modal dialog's event loop.
#include "ErroreVb.h"
#include "MenuClientLocale.h"
#include "ProtocolloMenu.h"

#include <QDialog>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtTest>

// A menu program on its own thread: the program's calls block their thread
// until answered.
class HostProva : public QObject
{
    Q_OBJECT
public:
    // The local server's name. `init` adds the process id, so separate test runs use different
    // names, and `ascolta` removes any leftover server of that name before listening.
    QString nome;
    QHash<QString, QVariant> risposte; // LeggiVar name -> value; "errore:<op>" -> "n desc"
    QString comandoPrimaDi;            // a LeggiVar of this name is answered after a command
    QByteArray rigaGrezza;             // when set, the next request gets this line ("ID": its number), then the end
    // One entry per request, in the order it arrived: the op, a space, then `InTesto` of its
    // arguments. `chiamate` reads the first entry (Connetti) and `disconnessioneDuranteUnComando`
    // reads the last.
    QStringList richieste;
    // Answers the client sent to the host's own commands, keyed by command id. `leggi` fills it on
    // the host thread, and the test thread reads it through `haEsito` and `esito`.
    QHash<qint64, ProtocolloMenu::Messaggio> esiti;
    QList<qint64> ordineEsiti;
    // Guards the fields that `leggi` writes on the host thread while the test thread reads or sets
    // them.
    QMutex mutex;

public slots:
    // Runs on the host thread through a blocking queued call, so the server and the socket it
    // accepts belong to that thread. Only the latest connection is kept in `socket`.
    void ascolta()
    {
        server = new QLocalServer(this);
        QLocalServer::removeServer(nome);
        server->listen(nome);
        connect(server, &QLocalServer::newConnection, this, [this] {
            socket = server->nextPendingConnection();
            connect(socket, &QLocalSocket::readyRead, this, &HostProva::leggi);
        });
    }
    // Writes bytes with no framing. Tests use this to send answers nobody asked for, or a line
    // with no newline at all.
    void scriviGrezzo(const QByteArray &dati)
    {
        socket->write(dati);
        socket->flush();
    }
    // Bytes still queued in the socket's write buffer. `rigaSenzaFine` waits for zero to know that
    // everything left this side.
    qint64 daScrivere() const { return socket->bytesToWrite(); }
    // Command ids come from `ultimo`, which starts at 1000, so the first is 1001. The secondary
    // key "K" comes back in the client handler's result, as in "passaa|K|frmTSXml".
    qint64 invia(const QString &comando, const QVariant &parametro)
    {
        const qint64 id = ++ultimo;
        socket->write(ProtocolloMenu::Comando(id, QStringLiteral("m"), QStringLiteral("K"), comando, parametro));
        socket->flush();
        return id;
    }

private:
    // Appends what arrived to `buffer` and handles each complete newline-ended line. An incomplete
    // tail stays in `buffer` for the next readyRead. Whether `Decodifica` succeeded is not
    // checked.
    void leggi()
    {
        buffer += socket->readAll();
        qsizetype fine;
        while ((fine = buffer.indexOf('\n')) >= 0) {
            ProtocolloMenu::Messaggio m;
            // `left(fine)` leaves out the newline, and the removal of `fine + 1` bytes drops the
            // line together with its newline.
            ProtocolloMenu::Decodifica(buffer.left(fine), m);
            buffer.remove(0, fine + 1);
            QMutexLocker l(&mutex);
            // An answer to one of the host's commands is only stored, together with its arrival
            // order. It never gets a reply.
            if (m.tipo == ProtocolloMenu::Tipo::Risposta) {
                esiti.insert(m.id, m);
                ordineEsiti.append(m.id);
                continue;
            }
            // Every request is recorded before it is answered, including Disconnetti.
            richieste << m.op + u' ' + ProtocolloMenu::InTesto(m.arg);
            // Disconnetti is recorded but gets no answer.
            if (m.op == QLatin1String("Disconnetti"))
                continue;
            // A configured fault such as "462 menu chiuso" splits at the first space: section 0
            // "462" becomes the number 462, and the rest, "menu chiuso", becomes the description.
            const QString guasto = risposte.value(QStringLiteral("errore:") + m.op).toString();
            if (!guasto.isEmpty()) {
                socket->write(ProtocolloMenu::RispostaErrore(m.id, guasto.section(u' ', 0, 0).toLong(), guasto.section(u' ', 1)));
                continue;
            }
            // Answers with the raw line once, with the literal "ID" replaced by the request's
            // number, and then drops the connection. Returning here leaves any later buffered
            // lines unread.
            if (!rigaGrezza.isEmpty()) {
                socket->write(QByteArray(rigaGrezza).replace("ID", QByteArray::number(m.id)) + '\n');
                socket->flush();
                socket->disconnectFromServer();
                return;
            }
            // When the variable named in `comandoPrimaDi` is read, the "esiste" command is written
            // before the answer. The client therefore receives it while its call is still waiting.
            if (m.op == QLatin1String("LeggiVar") && m.arg.value(0).toString() == comandoPrimaDi)
                socket->write(ProtocolloMenu::Comando(++ultimo, QStringLiteral("m"), QString(), QStringLiteral("esiste"), {}));
            // Lookup order for the answer. LeggiVar uses the variable's configured value, or else
            // echoes the client's default in argument 1: "Manca" with "pred" gives "pred". Other
            // ops use a value configured under the op's name, so tests can override the built-in
            // DataLavoro and ParametriLancio. Any other op gets a null value.
            QVariant esito;
            if (m.op == QLatin1String("LeggiVar"))
                esito = risposte.value(m.arg.value(0).toString(), m.arg.value(1));
            else if (risposte.contains(m.op))
                esito = risposte.value(m.op);
            else if (m.op == QLatin1String("DataLavoro"))
                esito = QDate(2024, 3, 15);
            else if (m.op == QLatin1String("ParametriLancio"))
                esito = QVariantMap{{QStringLiteral("osParam"), QStringLiteral("/F:frmTSXml /H:aiuto.chm")},
                                    {QStringLiteral("osChiLancia"), QStringLiteral("fat")}};
            socket->write(ProtocolloMenu::Risposta(m.id, esito));
        }
        // One flush for the whole batch of answers written in this pass.
        socket->flush();
    }

    QLocalServer *server = nullptr;
    QLocalSocket *socket = nullptr;
    QByteArray buffer;
    // Counter for command ids, shared by `invia` and the command sent ahead of an answer.
    qint64 ultimo = 1000;
};

// Drives a `MenuClientLocale` on the test thread against `HostProva` on its own thread. The
// client's calls block the test thread, so the host has to keep answering from its own thread.
class TstMenuClientLocale : public QObject
{
    Q_OBJECT
    QThread thread;
    HostProva *host = nullptr;
    QPointer<MenuClientLocale> client;
    // Commands seen by the handler that `init` connects, in order.
    QStringList eventi;

    // Runs `host->invia` on the host thread and waits for it, so capturing by reference is sound.
    // The client only reads the command later, when the test thread runs its event loop, for
    // example inside QTRY_VERIFY.
    qint64 invia(const QString &comando, const QVariant &parametro = {})
    {
        qint64 id = 0;
        QMetaObject::invokeMethod(host, [&] { id = host->invia(comando, parametro); }, Qt::BlockingQueuedConnection);
        return id;
    }
    void scriviGrezzo(const QByteArray &dati)
    {
        QMetaObject::invokeMethod(host, [&] { host->scriviGrezzo(dati); }, Qt::BlockingQueuedConnection);
    }
    qint64 daScrivere()
    {
        qint64 n = 0;
        QMetaObject::invokeMethod(host, [&] { n = host->daScrivere(); }, Qt::BlockingQueuedConnection);
        return n;
    }
    // Takes the host's mutex because `esiti` is written on the host thread.
    bool haEsito(qint64 id)
    {
        QMutexLocker l(&host->mutex);
        return host->esiti.contains(id);
    }
    ProtocolloMenu::Messaggio esito(qint64 id)
    {
        QMutexLocker l(&host->mutex);
        return host->esiti.value(id);
    }

private slots:
    // Order matters here. The host moves to the thread before the thread starts, and `ascolta`
    // completes before `Connetti`, so the server is already listening when the client connects.
    void init()
    {
        host = new HostProva;
        host->nome = QStringLiteral("tst-menuclient-%1").arg(QCoreApplication::applicationPid());
        host->risposte.insert(QStringLiteral("VersMenu"), QStringLiteral("1.07"));
        host->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(host, &HostProva::ascolta, Qt::BlockingQueuedConnection);
        client = new MenuClientLocale;
        eventi.clear();
        // The default command handler. "guasto" reports error 13 through `ErroreInComando`; any
        // other command answers "command|keySec|parameter".
        connect(client, &MenuClient::EseguiComando, this,
                [this](const QString &, const QString &keySec, const QString &com, const QVariant &p, QVariant *r) {
                    eventi << com;
                    if (com == QLatin1String("guasto"))
                        client->ErroreInComando(13, QStringLiteral("Tipo non corrispondente"));
                    else
                        *r = com + u'|' + keySec + u'|' + p.toString();
                });
        // The two extra arguments arrive as one three-item list in the first request, as
        // `chiamate` checks. The spaces inside the last one survive.
        client->Connetti(host->nome, QStringLiteral("p-ts"), QStringLiteral("resto con spazi"));
    }
    // The client goes first. The host is deleted through `deleteLater` on its own thread, which
    // owns its server and socket, before that thread is stopped.
    void cleanup()
    {
        delete client;
        QMetaObject::invokeMethod(host, [this] { host->deleteLater(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    // Values that must come back intact: non-ASCII text, a qint64 of -1, a list holding a null, a
    // map, and a null.
    void formato_data()
    {
        QTest::addColumn<QVariant>("valore");
        QTest::newRow("testo") << QVariant(QStringLiteral("àé §ç~$!^"));
        QTest::newRow("numero") << QVariant::fromValue<qint64>(-1);
        QTest::newRow("flag") << QVariant(true);
        QTest::newRow("vettore") << QVariant(QVariantList{QStringLiteral("p-ts"), 12, QVariant()});
        QTest::newRow("oggetto") << QVariant(QVariantMap{{QStringLiteral("osParam"), QStringLiteral("/F:x")}});
        QTest::newRow("nullo") << QVariant();
    }
    void formato()
    {
        QFETCH(QVariant, valore);
        ProtocolloMenu::Messaggio m;
        // `trimmed` drops the newline that `Risposta` puts at the end, because `Decodifica` takes
        // a single line without it. The values are compared through their text forms.
        QVERIFY(ProtocolloMenu::Decodifica(ProtocolloMenu::Risposta(7, valore).trimmed(), m));
        QCOMPARE(m.id, 7);
        QCOMPARE(ProtocolloMenu::InTesto(m.esito), ProtocolloMenu::InTesto(valore));
        QVERIFY(!ProtocolloMenu::Decodifica("non json", m));
    }

    // A message's number is a whole number JSON holds exactly; any other is
    // the number of no call.
    void numeroDelMessaggio_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<qint64>("atteso");
        // "7.0" is still the whole number 7. "7.5", ±1e300, INT64_MAX (above 2^53, which a JSON
        // double cannot hold exactly), a quoted string and a missing id all give -1.
        QTest::newRow("intero") << QByteArray("7") << qint64(7);
        QTest::newRow("intero con decimali nulli") << QByteArray("7.0") << qint64(7);
        QTest::newRow("frazione") << QByteArray("7.5") << qint64(-1);
        QTest::newRow("enorme") << QByteArray("1e300") << qint64(-1);
        QTest::newRow("negativo enorme") << QByteArray("-1e300") << qint64(-1);
        QTest::newRow("oltre 2^53") << QByteArray("9223372036854775807") << qint64(-1);
        QTest::newRow("testo") << QByteArray("\"7\"") << qint64(-1);
        QTest::newRow("mancante") << QByteArray() << qint64(-1);
    }
    void numeroDelMessaggio()
    {
        QFETCH(QByteArray, id);
        QFETCH(qint64, atteso);
        ProtocolloMenu::Messaggio m;
        // Leaves the "id" field out entirely for the "mancante" row. Decoding still succeeds, and
        // only the id is -1.
        const QByteArray campo = id.isEmpty() ? QByteArray() : ",\"id\":" + id;
        QVERIFY(ProtocolloMenu::Decodifica("{\"t\":\"risposta\"" + campo + ",\"esito\":1}", m));
        QCOMPARE(m.id, atteso);
    }

    // An error's number and a value: a whole number of 64 bits is one, any
    // other number stays what it is (a value) or -1 (an error's number).
    void numeriDellaRisposta_data()
    {
        QTest::addColumn<QByteArray>("numero");
        QTest::addColumn<long>("erroreAtteso");
        QTest::addColumn<QVariant>("esitoAtteso");
        // INT64_MIN is exactly -2^63, so it stays a whole number in both places. 2^63 is one past
        // INT64_MAX, so it stays a double as a value and gives -1 as an error number.
        QTest::newRow("intero") << QByteArray("5") << 5L << QVariant::fromValue<qint64>(5);
        QTest::newRow("minimo di 64 bit") << QByteArray("-9223372036854775808") << long(INT64_MIN)
                                          << QVariant::fromValue<qint64>(INT64_MIN);
        QTest::newRow("frazione") << QByteArray("7.5") << -1L << QVariant(7.5);
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << -1L << QVariant(9223372036854775808.0);
        QTest::newRow("enorme") << QByteArray("1e300") << -1L << QVariant(1e300);
        QTest::newRow("negativo enorme") << QByteArray("-1e300") << -1L << QVariant(-1e300);
    }
    void numeriDellaRisposta()
    {
        QFETCH(QByteArray, numero);
        QFETCH(long, erroreAtteso);
        QFETCH(QVariant, esitoAtteso);
        ProtocolloMenu::Messaggio m;
        QVERIFY(ProtocolloMenu::Decodifica("{\"t\":\"risposta\",\"id\":1,\"errore\":{\"numero\":" + numero
                                               + ",\"descrizione\":\"no\"}}",
                                           m));
        QVERIFY(m.errore);
        QCOMPARE(m.numero, erroreAtteso);
        QVERIFY(ProtocolloMenu::Decodifica("{\"t\":\"risposta\",\"id\":1,\"esito\":" + numero + "}", m));
        // Comparing the meta types tells qint64 5 apart from double 5.0, which value comparison
        // alone might treat as equal.
        QCOMPARE(m.esito.metaType(), esitoAtteso.metaType());
        QCOMPARE(m.esito, esitoAtteso);
    }

    void chiamate()
    {
        // "VersMenu" comes from the value `init` seeds. "Manca" is unknown to the host, so the
        // host echoes the default "pred" back.
        QCOMPARE(client->LeggiVar(QStringLiteral("VersMenu")), QStringLiteral("1.07"));
        QCOMPARE(client->LeggiVar(QStringLiteral("Manca"), QStringLiteral("pred")), QStringLiteral("pred"));
        QCOMPARE(client->DataLavoro(), QDate(2024, 3, 15));
        const ParametriLancio p = client->ParametriLancio();
        QCOMPARE(p.osParam, QStringLiteral("/F:frmTSXml /H:aiuto.chm"));
        QCOMPARE(p.osChiLancia, QStringLiteral("fat"));
        // `richieste` is written on the host thread, so it is read under the host's lock.
        QMutexLocker l(&host->mutex);
        QCOMPARE(host->richieste.first(),
                 QStringLiteral("Connetti ")
                     + ProtocolloMenu::InTesto(QVariantList{host->nome, QStringLiteral("p-ts"), QStringLiteral("resto con spazi")}));
    }

    void erroreDelMenu()
    {
        // The host answers AttivaMenu with error 462. The call must throw `ErroreVb` carrying that
        // number and the text after the first space.
        host->risposte.insert(QStringLiteral("errore:AttivaMenu"), QStringLiteral("462 menu chiuso"));
        try {
            client->AttivaMenu(QStringLiteral("Tutti"));
            QFAIL("nessun errore");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 462);
            QCOMPARE(e.descrizione(), QStringLiteral("menu chiuso"));
        }
    }

    // An answer the program cannot read fails the call that waits for it,
    // instead of leaving it waiting for good; the link's end then comes too
    // late to be the reason.
    void rispostaIlleggibile_data()
    {
        QTest::addColumn<QByteArray>("riga");
        // Rows: a lone 0xE0 byte, which is not valid UTF-8; JSON cut off partway; a JSON array
        // instead of an object; and a line longer than twice `kMassimoRiga`.
        QTest::newRow("lettere non UTF-8") << QByteArray("{\"t\":\"risposta\",\"id\":ID,\"esito\":\"citt\xe0\"}");
        QTest::newRow("tagliata a metà") << QByteArray("{\"t\":\"risposta\",\"id\":ID,\"esi");
        QTest::newRow("non un messaggio") << QByteArray("[ID]");
        QTest::newRow("oltre la riga massima")
            << "{\"t\":\"risposta\",\"id\":ID,\"esito\":\"" + QByteArray(2 * MenuClientLocale::kMassimoRiga + 10, 'x')
                   + "\"}";
    }
    // After the raw line the host drops the connection. The error must name the line as
    // unreadable, not be 462, the number a call gets with no link (see `menuNonInAscolto`).
    void rispostaIlleggibile()
    {
        QFETCH(QByteArray, riga);
        {
            QMutexLocker l(&host->mutex);
            // Set under the lock because the host thread reads it while it handles the request.
            host->rigaGrezza = riga;
        }
        try {
            const QString v = client->LeggiVar(QStringLiteral("VersMenu"));
            QFAIL(qPrintable(QStringLiteral("letto: ") + v.left(20)));
        } catch (const ErroreVb &e) {
            QVERIFY2(e.descrizione().contains(QStringLiteral("illeggibile")), qPrintable(e.descrizione()));
            QVERIFY(e.numero() != 462);
        }
    }

    // A value the call cannot take is an error, as a mismatched type is,
    // not an empty text or a date of the system's clock; empty values stay
    // empty.
    void tipoDellaRisposta_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QVariant>("esito");
        QTest::addColumn<bool>("errore");
        QTest::addColumn<QString>("letto");
        // LeggiVar must reject lists and maps. It turns the number 12 into "12", keeps a null
        // empty and keeps CRLF as it is. DataLavoro accepts only "2024-03-15"-style text, and
        // empty or null gives an empty date. ParametriLancio rejects anything but a map, and null
        // gives an empty osParam.
        const QVariantList vettore{QStringLiteral("a"), 1};
        const QVariantMap oggetto{{QStringLiteral("a"), 1}};
        QTest::newRow("variabile: vettore") << "LeggiVar" << QVariant(vettore) << true << QString();
        QTest::newRow("variabile: oggetto") << "LeggiVar" << QVariant(oggetto) << true << QString();
        QTest::newRow("variabile: numero") << "LeggiVar" << QVariant::fromValue<qint64>(12) << false << "12";
        QTest::newRow("variabile: nulla") << "LeggiVar" << QVariant() << false << QString();
        QTest::newRow("variabile: a capo") << "LeggiVar" << QVariant(QStringLiteral("a\r\nb")) << false << "a\r\nb";
        QTest::newRow("file ini: vettore") << "FileIni" << QVariant(vettore) << true << QString();
        QTest::newRow("terminale: oggetto") << "Terminale" << QVariant(oggetto) << true << QString();
        QTest::newRow("data: giorno/mese/anno") << "DataLavoro" << QVariant(QStringLiteral("15/03/2024")) << true
                                                << QString();
        QTest::newRow("data: testo") << "DataLavoro" << QVariant(QStringLiteral("oggi")) << true << QString();
        QTest::newRow("data: vuota") << "DataLavoro" << QVariant(QString()) << false << QString();
        QTest::newRow("data: nulla") << "DataLavoro" << QVariant() << false << QString();
        QTest::newRow("data") << "DataLavoro" << QVariant(QStringLiteral("2024-03-15")) << false << "2024-03-15";
        QTest::newRow("lancio: testo") << "ParametriLancio" << QVariant(QStringLiteral("/F:frmTSXml")) << true
                                       << QString();
        QTest::newRow("lancio: vettore") << "ParametriLancio" << QVariant(vettore) << true << QString();
        QTest::newRow("lancio: nullo") << "ParametriLancio" << QVariant() << false << QString();
    }
    void tipoDellaRisposta()
    {
        QFETCH(QString, op);
        QFETCH(QVariant, esito);
        QFETCH(bool, errore);
        QFETCH(QString, letto);
        {
            QMutexLocker l(&host->mutex);
            // LeggiVar answers are keyed by the variable's name, here "Strana". The other ops are
            // keyed by op name, which replaces the host's built-in answers.
            host->risposte.insert(op == QLatin1String("LeggiVar") ? QStringLiteral("Strana") : op, esito);
        }
        const auto leggi = [&]() -> QString {
            if (op == QLatin1String("LeggiVar"))
                return client->LeggiVar(QStringLiteral("Strana"));
            if (op == QLatin1String("FileIni"))
                return client->FileIni();
            if (op == QLatin1String("Terminale"))
                return client->Terminale();
            if (op == QLatin1String("DataLavoro"))
                return client->DataLavoro().toString(Qt::ISODate);
            return client->ParametriLancio().osParam;
        };
        try {
            const QString v = leggi();
            QVERIFY2(!errore, qPrintable(QStringLiteral("letto: \"%1\"").arg(v)));
            QCOMPARE(v, letto);
        } catch (const ErroreVb &e) {
            QVERIFY2(errore, qPrintable(e.descrizione()));
            // A rejected value must fail with `TipoNonCorrispondente` and a description that names
            // the op.
            QCOMPARE(e.numero(), ErroreVb::TipoNonCorrispondente);
            QVERIFY2(e.descrizione().contains(op), qPrintable(e.descrizione()));
        }
        // The link goes on.
        QCOMPARE(client->LeggiVar(QStringLiteral("VersMenu")), QStringLiteral("1.07"));
    }

    // Connecting to a name with no listener must fail with 429. A call made afterwards, with no
    // link, must fail with 462.
    void menuNonInAscolto()
    {
        MenuClientLocale altro;
        try {
            altro.Connetti(QStringLiteral("tst-nessun-menu-qui"), {}, {});
            QFAIL("collegato a un menu inesistente");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 429);
        }
        try {
            altro.LeggiVar(QStringLiteral("VersMenu"));
            QFAIL("chiamata senza collegamento");
        } catch (const ErroreVb &e) {
            QCOMPARE(e.numero(), 462);
        }
    }

    void comandoRispostaEdErrore()
    {
        // Two commands sent back to back. QTRY_VERIFY turns the test thread's event loop, so the
        // client reads both, runs the handler in order and answers each one, the second with error
        // 13.
        const qint64 a = invia(QStringLiteral("passaa"), QStringLiteral("frmTSXml"));
        const qint64 b = invia(QStringLiteral("guasto"));
        QTRY_VERIFY(haEsito(a) && haEsito(b));
        QCOMPARE(esito(a).esito.toString(), QStringLiteral("passaa|K|frmTSXml"));
        QVERIFY(esito(b).errore);
        QCOMPARE(esito(b).numero, 13);
        QCOMPARE(eventi, (QStringList{QStringLiteral("passaa"), QStringLiteral("guasto")}));
    }

    // Answers to no call that waits, sent ahead for the next calls' numbers
    // or twice, are no one's: each call gets its own answer.
    void risposteNonAttese()
    {
        // For ids 2 to 6, a success answer and an error answer each, none of them awaited.
        QByteArray anticipate;
        for (qint64 id = 2; id <= 6; ++id) // the next calls (Connetti was 1)
            anticipate += ProtocolloMenu::Risposta(id, QStringLiteral("falsa"))
                          + ProtocolloMenu::RispostaErrore(id, 5, QStringLiteral("falsa"));
        scriviGrezzo(anticipate);
        // The "esiste" command follows the stray lines on the stream, so an answer to it shows the
        // client has already consumed them. The three calls after it must still get the host's
        // real answers, not the ones sent ahead.
        const qint64 dopo = invia(QStringLiteral("esiste")); // answered: the lines before were read
        QTRY_VERIFY(haEsito(dopo));
        QCOMPARE(client->LeggiVar(QStringLiteral("VersMenu")), QStringLiteral("1.07"));
        QCOMPARE(client->DataLavoro(), QDate(2024, 3, 15));
        QCOMPARE(client->LeggiVar(QStringLiteral("Manca"), QStringLiteral("pred")), QStringLiteral("pred"));
    }

    // A line that never ends is dropped as it comes: the memory it holds
    // stays bounded, and the messages after its end are served.
    void rigaSenzaFine()
    {
        // Three times the line limit, with no newline. The 60-second timeout allows for moving
        // that much data through the socket.
        const qsizetype lunghezza = 3 * MenuClientLocale::kMassimoRiga;
        scriviGrezzo(QByteArray(lunghezza, 'x'));
        // Written all: the client has read all but what the system holds.
        QTRY_VERIFY_WITH_TIMEOUT(daScrivere() == 0, 60000);
        QVERIFY2(client->ByteInSospeso() <= MenuClientLocale::kMassimoRiga,
                 qPrintable(QString::number(client->ByteInSospeso())));
        // Its end, with a message glued to it, goes with it.
        scriviGrezzo(ProtocolloMenu::Comando(90, QStringLiteral("m"), QString(), QStringLiteral("incollato"), {}));
        const qint64 id = invia(QStringLiteral("esiste"));
        QTRY_VERIFY(haEsito(id));
        QCOMPARE(eventi, QStringList{QStringLiteral("esiste")});
        QCOMPARE(client->LeggiVar(QStringLiteral("VersMenu")), QStringLiteral("1.07"));
    }

    // A command that arrives while a call waits runs once the call is over,
    // never inside it.
    void comandoDuranteUnaChiamata()
    {
        // The host sends "esiste" before it answers the LeggiVar of "Lenta". A second handler, run
        // together with the default one, records when each command is served.
        host->comandoPrimaDi = QStringLiteral("Lenta");
        QStringList visti;
        connect(client, &MenuClient::EseguiComando, this, [&visti] { visti << QStringLiteral("comando"); });
        client->LeggiVar(QStringLiteral("Lenta"));
        visti << QStringLiteral("fine chiamata");
        // `LeggiVar` has already returned, so "fine chiamata" comes first. QTRY_COMPARE then runs
        // the event loop that serves the held command.
        QTRY_COMPARE(visti, (QStringList{QStringLiteral("fine chiamata"), QStringLiteral("comando")}));
    }

    // A modal dialog's loop serves the commands.
    void comandoInUnaModale()
    {
        qint64 id = 0;
        bool rispostoDentro = false;
        QDialog dialogo;
        // The zero-delay timer fires inside `exec()`'s loop, so the command is sent and served
        // while the dialog is open.
        QTimer::singleShot(0, this, [&] { id = invia(QStringLiteral("esiste")); });
        QTimer sonda;
        // Polls every 10 ms. When the answer arrives, it records whether the dialog was still
        // showing and then closes it.
        connect(&sonda, &QTimer::timeout, this, [&] {
            if (id && haEsito(id)) {
                rispostoDentro = dialogo.isVisible();
                dialogo.reject();
            }
        });
        sonda.start(10);
        // Closes the dialog after 10 seconds even when no answer comes, so a failure cannot hang
        // the test.
        QTimer::singleShot(10000, &dialogo, &QDialog::reject);
        dialogo.exec();
        QVERIFY(rispostoDentro);
        QCOMPARE(esito(id).esito.toString(), QStringLiteral("esiste|K|"));
    }

    // "fine" releases the link while it is served: its answer still goes out.
    void disconnessioneDuranteUnComando()
    {
        // Connected after `init`'s handler, so that one sets the result first. This one then
        // disconnects while the command is still being served. The answer must still be "fine|K|",
        // and the host must then see a Disconnetti request, which it leaves unanswered.
        connect(client, &MenuClient::EseguiComando, this, [this] { client->Disconnetti(); });
        const qint64 id = invia(QStringLiteral("fine"));
        QTRY_VERIFY(haEsito(id));
        QCOMPARE(esito(id).esito.toString(), QStringLiteral("fine|K|"));
        QTRY_VERIFY(!client->Connesso());
        auto ultima = [this] {
            QMutexLocker l(&host->mutex);
            return host->richieste.last();
        };
        QTRY_VERIFY(ultima().startsWith(QLatin1String("Disconnetti")));
    }
};

// QTEST_MAIN builds the application object and runs each private slot as a test, with `init` and
// `cleanup` around every one.
QTEST_MAIN(TstMenuClientLocale)
#include "tst_menuclientlocale.moc"
