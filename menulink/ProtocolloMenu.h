#pragma once
// The wire format of the link between the program and the stand-in menu
// program (tools/menuhost): one JSON object per line, UTF-8. Either side
// numbers its own calls; an answer carries the number of the call it answers.
//
//   {"t":"richiesta","id":7,"op":"LeggiVar","arg":["VersMenu",""]}   program -> menu
//   {"t":"comando","id":3,"arg":[idMenu,keySec,comando,parametro]}    menu -> program
//   {"t":"risposta","id":7,"esito":"1.07"}
//   {"t":"risposta","id":3,"errore":{"numero":5,"descrizione":"..."}}
//
// Values: texts, numbers, flags, arrays and null travel as JSON; a date as
// "yyyy-MM-dd"; the launch parameters as an object of their text members.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QVariant>

namespace ProtocolloMenu {

enum class Tipo { Richiesta, Comando, Risposta };

struct Messaggio
{
    Tipo tipo = Tipo::Risposta;
    qint64 id = 0;
    QString op;          // a request's operation ("EseguiComando" for a command)
    QVariantList arg;    // a request's or a command's arguments
    QVariant esito;      // an answer's value
    bool errore = false; // the answer is a failure
    long numero = 0;
    QString descrizione;
};

// The line of a message, newline included.
QByteArray Richiesta(qint64 id, const QString &op, const QVariantList &arg);
QByteArray Comando(qint64 id, const QString &idMenu, const QString &keySec, const QString &comando,
                   const QVariant &parametro);
QByteArray Risposta(qint64 id, const QVariant &esito);
QByteArray RispostaErrore(qint64 id, long numero, const QString &descrizione);

// False for a line that is not a message of the link.
bool Decodifica(const QByteArray &riga, Messaggio &m);

QJsonValue DaVariant(const QVariant &v);
QVariant AVariant(const QJsonValue &v);

// A value as one line of JSON, for logs.
QString InTesto(const QVariant &v);

} // namespace ProtocolloMenu
