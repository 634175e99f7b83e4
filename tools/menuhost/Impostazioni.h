#pragma once
// The settings file of the stand-in menu program: an INI file in UTF-8,
// sections and keys matched ignoring case, ";" or "#" starting a comment
// line. Relative paths are taken from the file's folder.

#include <QHash>
#include <QString>

class Impostazioni
{
public:
    bool Carica(const QString &file, QString *errore);

    QString Valore(const QString &sezione, const QString &chiave, const QString &predefinito = {}) const;
    bool Contiene(const QString &sezione, const QString &chiave) const;
    // A path: relative ones from the settings file's folder; "" stays "".
    QString Percorso(const QString &sezione, const QString &chiave) const;
    // The folder of the settings file.
    const QString &Cartella() const { return m_cartella; }

private:
    // Section -> key -> value, names in lower case.
    QHash<QString, QHash<QString, QString>> m_sezioni;
    QString m_cartella;
};
