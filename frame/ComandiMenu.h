#pragma once
// The program's side of the menu link: the holder of the menu client, which
// receives its command event, the dispatcher of the menu's commands, and the
// report of an error through the menu program.

#include "MenuClient.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class ErroreVb;

class scMenuComandiClie : public QObject
{
    Q_OBJECT
public:
    // Creates the menu client (by the factory set for the program).
    scMenuComandiClie();
    // Releases the client.
    ~scMenuComandiClie() override;

    MenuClient *ogMenuClient() const { return mgMenuClient.data(); }
    // Holds a client so that its commands arrive here; a client without a
    // parent belongs to the holder and is released with it.
    void setOgMenuClient(MenuClient *pgMenuClient);

    QString UltCom;       // last command received
    QString UltParam;     // its parameter as text: element 0 of an array
    QVariant UltParamVar; // its parameter as received

private:
    void mgMenuClient_EseguiComando(const QString &psIdMenu, const QString &psKeySec, const QString &psCom,
                                    const QVariant &pvParam, QVariant *pvRitComando);

    QPointer<MenuClient> mgMenuClient;
};

inline scMenuComandiClie *goComandiClie = nullptr;

// The menu client; error 91 when the program has none.
MenuClient &Menu();

// What creates the menu client: the socket link, or an in-process host in tests.
void ImpostaFabbricaMenuClient(std::function<MenuClient *()> fabbrica);
// Creates goComandiClie when missing and returns it.
scMenuComandiClie &ComandiClie();
// Releases goComandiClie and with it the menu client.
void RilasciaComandiClie();

// Runs a command of the menu program; the answer goes in pvRitComando
// ("" unless the command answers otherwise).
void EseguiComandoMenu(const QString &psIdMenu, const QString &psKeySec, const QString &psCom,
                       const QVariant &pvParam, QVariant &pvRitComando);

// The texts that "FEInvio" and "FEAttesa" show (empty: nothing to show).
QString TestoFEInvio(const QVariant &pvParam);
QString TestoFEAttesa(const QVariant &pvParam);

// Reports an error through the menu program, which shows
// psMsgAggPri "Errore(" numero "): " errore psMsgAggDop, then unloads the
// loading window. The error's own text is its source when it has one.
void ErroreAlMenu(const QString &pvError, const QString &pverr, const QString &psMsgAggPri = {},
                  const QString &psMsgAggDop = {});
void ErroreAlMenu(const ErroreVb &errore, const QString &psMsgAggPri = {}, const QString &psMsgAggDop = {});
