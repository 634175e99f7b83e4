#pragma once
// An in-process menu program for tests: variables, personal parameters and
// requests answered from tables the test fills, every call logged.

#include "MenuClient.h"

#include <QHash>
#include <QStringList>

class MenuFinto : public MenuClient
{
    Q_OBJECT
public:
    explicit MenuFinto(QObject *parent = nullptr) : MenuClient(parent) {}

    // Test side.
    void imposta(const QString &nome, const QString &valore) { m_var.insert(nome.toLower(), valore); }
    void impostaParPers(const QString &gruppo, const QString &nome, const QString &valore)
    {
        imposta(QStringLiteral("Personal.") + gruppo + QStringLiteral(".§") + nome, valore);
    }
    void rispondi(const QString &richiesta, const QVariant &risposta) { m_risposte.insert(richiesta.toLower(), risposta); }
    QStringList registro;
    bool connessioneRifiutata = false;
    // Operations that fail with error 462, as when the menu program has gone
    // ("AttivaMenu", "RitornaA", "ParametriLancio", "ImpostaVarLancio").
    QStringList guasti;
    QDate dataLavoro = QDate(2024, 3, 15);
    QString fileIni;
    QString terminale = QStringLiteral("T1");
    ::ParametriLancio lancio;

    // MenuClient.
    void Connetti(const QString &m, const QString &p, const QString &resto) override;
    void Disconnetti() override { registro << QStringLiteral("Disconnetti"); }
    QVariant Richiesta(const QString &nome, const QString &gruppo, const QVariant &parametro) override;
    QString LeggiVar(const QString &nome, const QString &predefinito) override;
    void ScriviVar(const QString &nome, const QVariant &valore) override;
    QDate DataLavoro() override { return dataLavoro; }
    QString FileIni() override { return fileIni; }
    QString Terminale() override { return terminale; }
    ::ParametriLancio ParametriLancio() override;
    void LanciaProgramma(const QString &g, const QString &) override { registro << QStringLiteral("LanciaProgramma ") + g; }
    void AttivaMenu(const QString &g) override;
    void RitornaA(const QString &k, const QString &ks, const QString &p) override;
    void AggiungiPassaA(const QString &t, const QString &n, const QString &ks) override
    {
        registro << QStringLiteral("AggiungiPassaA %1|%2|%3").arg(t, n, ks);
    }
    void ImpostaVarLancio(const QString &n, const QVariant &v) override
    {
        guasto(QStringLiteral("ImpostaVarLancio"));
        registro << QStringLiteral("ImpostaVarLancio %1=%2").arg(n, v.toString());
    }
    void AttivaKeySec(const QString &k) override { registro << QStringLiteral("AttivaKeySec ") + k; }
    void RilasciaKeySec(const QString &k) override { registro << QStringLiteral("RilasciaKeySec ") + k; }
    void ErroreInComando(long n, const QString &d) override
    {
        registro << QStringLiteral("ErroreInComando %1 %2").arg(n).arg(d);
    }

private:
    void guasto(const QString &operazione) const;
    QHash<QString, QString> m_var;
    QHash<QString, QVariant> m_risposte;
};
