#pragma once
// The settings readers and writers every part of the program uses: the two
// INI files (main and secondary), the personal parameters and the shared
// variables of the menu program.

#include <QString>
#include <QVariant>
#include <optional>

// The menu program's answer for a personal parameter it does not hold.
inline const QString MarcatoreParPersMancante = QStringLiteral("§ç~$!^");

// Reads a key of the main INI, else of the secondary INI, into `valore` (the
// default when missing). Returns the length read as text: "0" when missing.
QString LeggiIni(const QString &sezione, const QString &chiave, const QString &predefinito, QString &valore);
// The value alone.
QString LeggiIniValore(const QString &sezione, const QString &chiave, const QString &predefinito = {});

// Writes, or removes, a key or a section; true only when the write succeeded.
// Without `file` an existing key is rewritten where it is (main INI first); a
// new key goes to the main INI, or to the secondary one with `livello` 2 or
// more. A value the file would not give back as it is (FileIni::Impedimento)
// is refused, nothing written. A failure is reported, when `mostraMsg`, in
// the system message box, with the reason of a refusal.
bool ScriviIni(const QString &sezione, const QString &chiave, const QString &valore, bool mostraMsg = false,
               bool crea = true, int livello = 1, bool cancellaSezione = false, bool cancellaChiave = false,
               const QString &file = {});

// A personal parameter "Personal." group ".§" name kept by the menu program;
// the alternative group and name are asked when the first is missing, then
// the default (or the marker itself when there is none) is returned.
QString LeggiParPers(const QString &gruppo, const QString &nome, const std::optional<QString> &predefinito = {},
                     QString *rispostaGrezza = nullptr, const std::optional<QString> &gruppoAlt = {},
                     const std::optional<QString> &nomeAlt = {});

QString LeggiVarMenu(const QString &nome);
void ScriviVarMenu(const QString &nome, const QVariant &valore);
