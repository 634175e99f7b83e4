#pragma once
// What the export tests share: a firm database with the store and the chart
// of accounts (an SQLite file, or a PostgreSQL schema for the pg variants),
// a message recorder, the schema check of a written file and a test
// certificate with its private key to read encrypted codes back. Whole
// files are read and written with the helpers of tests/support.

#include "ErroreVb.h"
#include "FileProva.h"
#include "GestoreDb.h"
#include "Messaggi.h"
#include "ParametriExport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class MessaggiRegistrati : public MessaggiExport
{
public:
    struct Voce
    {
        QString testo;
        QStringList pulsanti;
        QString titolo;
        int predefinito = 1;
        bool errore = false;
    };
    QList<Voce> voci;
    // Buttons to press, in order; the default button once they run out.
    QList<int> risposte;
    // Called as a message is shown, before it answers.
    std::function<void(const Voce &)> allaVoce;

    int Messaggio(const QString &testo, const QStringList &pulsanti, const QString &titolo,
                  int predefinito) override;
    void Errore(const ErroreVb &errore, const QString &dopo = {}) override;
    QStringList testi() const;
    void azzera() { voci.clear(); risposte.clear(); }
};

namespace SupportoExport {

QString cartellaSorgenti();

// The export of 2024 into `file`, plain XML of the documents one by one, with
// the owner's codes of the tests' firm.
ParametriExport Parametri2024(const QString &file);

// Creates the store tables and PianoConti in a new database.
void CreaTabelle(GestoreDb &db, const QString &conn);
// Empties them.
void Svuota(GestoreDb &db, const QString &conn);
// A new SQLite file database in `cartella`; returns its name.
QString NuovoSqlite(const QString &cartella);

// xmllint --schema against the project's copy of 730_precompilata.xsd;
// the tool's complaints in `errori`.
bool ValidaXml(const QString &file, QString *errori = nullptr);

// A self-signed certificate "SanitelCF.cer" with a 1024-bit RSA key (the
// size of the real one) and its private key "chiave.pem", in `cartella`.
bool CreaCertificato(const QString &cartella, QString *errore = nullptr);
// The plain text of an encrypted code as written (Base64, LF allowed).
QString Decifra(const QString &base64, const QString &chiave);

// The entries of a report list ("\r\nA\r\nB" gives A, B).
QStringList Voci(const QString &elenco);

} // namespace SupportoExport
