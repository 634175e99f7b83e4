#pragma once
// Encryption of a fiscal code with the public key of the Sistema Tessera
// Sanitaria's certificate, by the openssl program: the code goes to the
// work file "CF.txt", a first run encrypts it (RSA, PKCS#1 v1.5 padding)
// into "CF.enc", a second run writes it in Base64 to "cfenc.b64", which is
// read back. The programs are run without a shell, paths as arguments.
// Work-file names are matched ignoring letter case. A call holds the work
// folder until it is done, so that sessions sharing it wait for each other.

#include <QString>

class ErroreVb;
class MessaggiExport;

// Results of CriptaCodFisc.
enum EsitoCripta {
    CriptaRiuscita = -1,
    CriptaSenzaProgramma = 1,
    CriptaSenzaCertificato = 2,
    CriptaFileCFNonScritto = 3,
    CriptaFileNonCreato = 4,
    CriptaBase64NonLetto = 5,
    CriptaAltroErrore = 99,
};

// The folder with a trailing separator ("/" unless it ends with "/" or "\").
QString ConSeparatore(const QString &cartella);
// The file of the folder whose name equals `nome` ignoring case; "" if none.
QString TrovaFile(const QString &cartella, const QString &nome);
// The openssl program of the folder when it is there, else the system's;
// "" when there is neither.
QString ProgrammaOpenssl(const QString &cartella);
// The certificate: a name with a path of its own is used as it is, a bare
// name is looked for in the openssl folder ignoring case.
QString PercorsoCertificato(const QString &cartellaOpenssl, const QString &certificato);
// The certificate's file when openssl reads it and finds it expired (the
// Sistema Tessera Sanitaria could not read codes encrypted with it), else
// "". One it cannot read, or no openssl, is left to the encryption to report.
QString CertificatoScaduto(const QString &cartellaOpenssl, const QString &certificato);

class CriptaStringhe
{
public:
    // Messages go to `messaggi` when a call asks for them.
    explicit CriptaStringhe(MessaggiExport &messaggi) : m_msg(messaggi) {}

    // Encrypts one code; the encrypted text is set only on success. An empty
    // work folder means the openssl folder. On failure `messaggio` tells why,
    // with OpenSSL's own reason when a run of it failed; a message box shows
    // it only when `mostraMsg`.
    int CriptaCodFisc(const QString &chiaro, QString &criptato, const QString &cartellaOpenssl,
                      const QString &certificato, const QString &cartellaLavoro, bool mostraMsg, QString &messaggio);

    // Writes the code in clear, in code page 1252, to the work file "CF.txt"
    // of `cartellaLavoro` (readable by its owner alone), after removing the
    // files named so in any letter case; false when it cannot be written,
    // with the reason in `errore` and, when `mostraMsg`, in a message box.
    bool ScriviFileCF(const QString &chiaro, const QString &cartellaLavoro, bool mostraMsg,
                      QString *errore = nullptr);
    // -1 after reading the first line (up to a CR; LF characters are kept),
    // 5 when the file is missing or empty.
    int LeggiFileCF(QString &valore, const QString &cartellaLavoro, QString *errore = nullptr, bool mostraMsg = true);

private:
    // ProgrammaOpenssl of `cartella`, kept from the call before while it is
    // still there: an export of a thousand codes would search the folder
    // and the PATH a thousand times.
    QString Programma(const QString &cartella);
    // ScriviFileCF without removing first the files named so in other
    // letters.
    bool ScriviCF(const QString &chiaro, const QString &cartellaLavoro, bool mostraMsg, QString *errore);
    // Result 5 for the error `e`, told as LeggiFileCF tells it.
    int NonLetto(const ErroreVb &e, QString *errore, bool mostraMsg);

    MessaggiExport &m_msg;
    QString m_cartellaProgramma;
    QString m_programma;
};
