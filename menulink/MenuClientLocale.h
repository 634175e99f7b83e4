#pragma once
// The link to the menu program over a local socket (the stand-in menu
// program tools/menuhost listens on it; wire format in ProtocolloMenu.h).
//
// Calls of the program wait for their answer without running the event loop,
// so no window event can slip in; commands that arrive meanwhile wait until
// the call is over. Otherwise each command is served, in arrival order, by
// the next turn of the event loop, nested loops included: a command arriving
// while a modal dialog is open (one opened by an earlier command too) or a
// long run yields is served there, as with the suite's own menu server. A
// command's answer is written out before anything else runs.
//
// What the menu program sends is taken as it comes: an answer to no call
// that waits is dropped (so it cannot pass for the answer of a later call),
// and a line longer than kMassimoRiga is dropped as it arrives, up to its
// end, so that a line that never ends cannot fill the memory.
// A line that is no message of the link, or one dropped as too long, fails
// the call that waits (it may have been its answer), which would otherwise
// wait for good. A value of a type the call cannot take fails it as a
// mismatched type does (error 13), instead of passing for an empty text.

#include "MenuClient.h"
#include "ProtocolloMenu.h"

#include <QHash>
#include <QList>
#include <QSet>

class QLocalSocket;

class MenuClientLocale : public MenuClient
{
    Q_OBJECT
public:
    explicit MenuClientLocale(QObject *parent = nullptr);
    ~MenuClientLocale() override;

    // The socket used when switch "M" is empty.
    static QString NomeServerPredefinito() { return QStringLiteral("vitral-menu"); }

    // Switch "M" names the menu program's socket (a name or a full path).
    // Error 429 when no menu program listens there or it refuses the link.
    void Connetti(const QString &parMenu, const QString &parProg, const QString &parProgResto) override;
    // Ends the link; while a command is being served the end waits until its
    // answer has been written, so that the menu program gets it.
    void Disconnetti() override;
    QVariant Richiesta(const QString &nome, const QString &gruppo, const QVariant &parametro = {}) override;
    QString LeggiVar(const QString &nome, const QString &predefinito = {}) override;
    void ScriviVar(const QString &nome, const QVariant &valore) override;
    QDate DataLavoro() override;
    QString FileIni() override;
    QString Terminale() override;
    ::ParametriLancio ParametriLancio() override;
    void LanciaProgramma(const QString &gruppo, const QString &parametro) override;
    void AttivaMenu(const QString &gruppo) override;
    void RitornaA(const QString &chiave, const QString &chiaveSec, const QString &parametro) override;
    void AggiungiPassaA(const QString &titolo, const QString &nomeForm, const QString &chiaveSec) override;
    void ImpostaVarLancio(const QString &nome, const QVariant &valore) override;
    void AttivaKeySec(const QString &chiaveSec) override;
    void RilasciaKeySec(const QString &chiaveSec) override;
    void ErroreInComando(long numero, const QString &descrizione) override;

    bool Connesso() const;

    // The longest message line taken from the menu program.
    static constexpr qsizetype kMassimoRiga = 16 * 1024 * 1024;
    // Bytes held of a line not yet ended: never more than kMassimoRiga.
    qsizetype ByteInSospeso() const { return m_buffer.size(); }

private:
    struct ErroreComando
    {
        bool presente = false;
        long numero = 0;
        QString descrizione;
    };

    QVariant chiama(const QString &op, const QVariantList &arg);
    void leggiDisponibili();
    void smista(const QByteArray &riga);
    void allArrivo();
    void accodaComando();
    void eseguiComando();
    void scrivi(const QByteArray &riga);
    void chiudi();

    QLocalSocket *m_socket;
    QByteArray m_buffer;
    qint64 m_ultimoId = 0;
    bool m_scartaRiga = false; // the line being read is too long
    bool m_illeggibile = false; // a line lost while a call waits
    QSet<qint64> m_inAttesa;   // calls waiting for their answer
    QHash<qint64, ProtocolloMenu::Messaggio> m_risposte;
    QList<ProtocolloMenu::Messaggio> m_comandi;
    QList<ErroreComando> m_erroriComandi; // one per command being served
    int m_chiamateInCorso = 0;
    bool m_chiudiDopoComandi = false;
};
