#pragma once
// The program's side of the suite's menu program: shared variables, named
// requests, the hand-over between programs, and the command event through
// which the menu program drives the program. Every failure (no menu program,
// a broken link) is thrown as ErroreVb.

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

// Who launched the program and with which switches.
struct ParametriLancio
{
    QString osParam;        // launch switches: "F" window, "H" help file, "RO" read-only
    QString osChiLancia;    // key of the launching program
    QString osKeySecLancia; // its secondary key
    QString osParamLancia;  // its parameter
    QString osTipoForm;     // window state to open with, a number as text
};

class MenuClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MenuClient() override = default;

    virtual void Connetti(const QString &parMenu, const QString &parProg, const QString &parProgResto) = 0;
    virtual void Disconnetti() = 0;
    virtual QVariant Richiesta(const QString &nome, const QString &gruppo, const QVariant &parametro = {}) = 0;
    virtual QString LeggiVar(const QString &nome, const QString &predefinito = {}) = 0;
    virtual void ScriviVar(const QString &nome, const QVariant &valore) = 0;
    virtual QDate DataLavoro() = 0;
    virtual QString FileIni() = 0;
    virtual QString Terminale() = 0;
    virtual ::ParametriLancio ParametriLancio() = 0;
    virtual void LanciaProgramma(const QString &gruppo, const QString &parametro) = 0;
    virtual void AttivaMenu(const QString &gruppo) = 0;
    virtual void RitornaA(const QString &chiave, const QString &chiaveSec, const QString &parametro) = 0;
    virtual void AggiungiPassaA(const QString &titolo, const QString &nomeForm, const QString &chiaveSec) = 0;
    virtual void ImpostaVarLancio(const QString &nome, const QVariant &valore) = 0;
    virtual void AttivaKeySec(const QString &chiaveSec) = 0;
    virtual void RilasciaKeySec(const QString &chiaveSec) = 0;

    // Called by the command's handler, while EseguiComando runs, when the
    // command failed: the menu program then gets this error as the answer
    // instead of *ritorno.
    virtual void ErroreInComando(long numero, const QString &descrizione)
    {
        Q_UNUSED(numero);
        Q_UNUSED(descrizione);
    }

signals:
    // A command of the menu program; the handler leaves its answer in *ritorno.
    void EseguiComando(const QString &idMenu, const QString &keySec, const QString &comando,
                       const QVariant &parametro, QVariant *ritorno);
};
