#pragma once
// A private SMTP sink for the tests labelled "smtp": pozzo_smtp.py (Python 3
// with aiosmtpd) on a free port of 127.0.0.1, with a login check when the
// test gives one, and STARTTLS or TLS from the start on a certificate the
// object makes with openssl for 127.0.0.1. Every message accepted is kept
// in a temporary folder and read back with Python's email module
// (leggi_posta.py). The sink stops, and its folder goes, with the object.
//
// A recipient whose name starts with "rifiutato" is refused (550). A sink
// made with a Guasto is a broken server instead, which keeps nothing: Muto
// takes the connection and never answers, CadeNeiDati drops it half-way
// through the message's data, CadeDopoIDati once the message has ended,
// without answering it; RifiutaSaluto refuses the connection in its greeting,
// RifiutaIDati the DATA command, RifiutaIlMessaggio the message once ended;
// AutenticazioneSconosciuta offers only a login (XOAUTH2) that needs a
// token, not a password; LoginSoloProtetto refuses the login until TLS is on.
//
// While TLS is on, VITRAL_SMTP_CA names the certificate, so that the
// program's sending trusts the sink.
//
// Where the sink cannot start the tests skip saying why, unless
// VITRAL_SMTP_RICHIESTO=1 (CI), where that is a failure.

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

class ServerSmtp
{
public:
    enum class Tls { Nessuno, Starttls, Implicito };
    enum class Guasto { Nessuno, Muto, CadeNeiDati, CadeDopoIDati, RifiutaSaluto, RifiutaIDati, RifiutaIlMessaggio,
                        AutenticazioneSconosciuta, LoginSoloProtetto };

    explicit ServerSmtp(Tls tls = Tls::Nessuno, QString utente = {}, QString password = {},
                        Guasto guasto = Guasto::Nessuno);
    ~ServerSmtp();
    ServerSmtp(const ServerSmtp &) = delete;
    ServerSmtp &operator=(const ServerSmtp &) = delete;

    // Starts the sink; false with the reason when it cannot.
    bool Avvia(QString *motivo);
    void Ferma();

    int Porta() const { return m_porta; }
    QString Certificato() const;
    int Messaggi() const;

    struct Messaggio
    {
        QString da;             // the envelope's sender
        QStringList a;          // its recipients
        bool autenticato = false;
        bool tls = false;
        QByteArray grezzo;      // as received
        QJsonObject intestazioni; // decoded, name (lower case) -> list of values
        QString testo;
        QList<QJsonObject> allegati; // "nome", "tipo", "file" (saved)
        QStringList difetti;   // what the email module found wrong

        QString intestazione(const QString &nome) const;
    };
    // The n-th message (from 1), waited for up to `ms`.
    std::optional<Messaggio> Leggi(int n, int ms = 15000) const;

    static bool richiesto();
    // A Python 3 that has aiosmtpd; empty when none.
    static QString Python();

private:
    Tls m_tls;
    Guasto m_guasto;
    QString m_utente;
    QString m_password;
    QTemporaryDir m_cartella;
    std::unique_ptr<QProcess> m_pozzo;
    int m_porta = 0;
    QByteArray m_vecchioCa;
    bool m_caImpostato = false;
};

// Starts `server` for the test or skips (fails in CI) saying why.
#define VITRAL_SMTP(server)                                                                          \
    do {                                                                                             \
        QString motivo_;                                                                             \
        if (!(server).Avvia(&motivo_)) {                                                             \
            if (ServerSmtp::richiesto())                                                             \
                QFAIL(qPrintable(QStringLiteral("SMTP richiesto ma il server non parte: ") + motivo_)); \
            QSKIP(qPrintable(QStringLiteral("server SMTP di prova non avviabile: ") + motivo_));     \
        }                                                                                            \
    } while (false)
