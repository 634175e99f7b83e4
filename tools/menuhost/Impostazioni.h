#pragma once
// The settings file of the stand-in menu program: an INI file in UTF-8,
// sections and keys matched ignoring case, ";" or "#" starting a comment
// line. Relative paths are taken from the file's folder.

#include <QHash>
#include <QString>
#include <QStringList>

class Impostazioni
{
public:
    bool Carica(const QString &file, QString *errore);

    bool Esiste(const QString &sezione, const QString &chiave) const;
    QString Valore(const QString &sezione, const QString &chiave, const QString &predefinito = {}) const;
    // A path: relative ones from the settings file's folder; "" stays "".
    QString Percorso(const QString &sezione, const QString &chiave) const;
    // The keys of a section as written, in file order.
    QStringList Chiavi(const QString &sezione) const;

private:
    struct Sezione
    {
        QStringList chiavi;
        QHash<QString, QString> valori; // by lower-case key
    };
    QHash<QString, Sezione> m_sezioni;  // by lower-case name
    QString m_cartella;
};
