#pragma once
// The PDF and e-mail parameters the menu program keeps for every program of
// the suite, saved to and read from its INI files when a program asks:
// section "Parametri Pdf Email", one key per variable, in the terminal's
// file ("p": [Menu] FileIni) or in the file common to all terminals ("g":
// [Menu] FileIniComune).
//
// The parameters by the field numbers of the save mask: 1 UsaPdfCreator,
// 2 UsaPdf995, 3 PdfNomeFile, 4 CreatorAutosaveStart, 5 EmailTo1-3,
// EmailToNum and EmailTo, 7 EmailFileLog, 13 EmailFlagNotifica,
// 16 StampeEmail, 22 EmailTipoNum; and those of each sending configuration
// c, named with c after them (with nothing too for configuration 1):
// 6 EmailTipoInvio, 8 EmailInd, 9 EmailCentro, 10 EmailSMTPtipo,
// 11 EmailServerSMTP, 12 EmailReplay, 14 EmailLogin, 15 EmailPwd,
// 17 EmailNumTesto, 18 EmailPersOggetto, 19 EmailNumPorta, 20 EmailUsaSSL,
// 21 EmailDirStunnel.

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class IniComuni
{
public:
    IniComuni(QString fileTerminale, QString fileComune)
        : m_fileTerminale(std::move(fileTerminale)), m_fileComune(std::move(fileComune))
    {
    }

    // "ScriviIniComuni": "+" (save) or "-" (delete), then "g" or "p" and one
    // character for fields 1 to 22 of configurations 1, 2 and 3 ("S" marks
    // the field), then "V". A save writes each variable of a marked field
    // that has a value (`valore`); a file that gets a password becomes
    // readable by its owner alone. The error text, empty when done.
    QString Scrivi(const QString &richiesta, const std::function<std::optional<QString>(const QString &)> &valore) const;

    // "LeggiIniComuni": the variables of the two files (lower-case names),
    // the terminal's over the common one.
    QHash<QString, QString> Leggi() const;

    // True for a variable of the parameters, numbered or not.
    static bool Parametro(const QString &nome);
    // A bare name of a configuration's parameter stands for that of the
    // active configuration (EmailTipoNum 1 to 3; above 3 counts 1); 0 or
    // empty: the single layout, the bare name itself.
    static QString NomeAttivo(const QString &nome, const QString &tipoNum);
    // The bare name of configuration 1's numbered one ("EmailInd1":
    // "EmailInd"), which stands for it until it is written: the single
    // layout's values are configuration 1's once the numbered one starts.
    // Empty for any other name.
    static QString NomeNudo(const QString &nome);

private:
    QString m_fileTerminale;
    QString m_fileComune;
};
