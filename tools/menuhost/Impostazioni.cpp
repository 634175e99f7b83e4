/*
 * Loads an INI-style settings file into sections of key-value pairs and answers lookups from them.
 * Carica replaces everything read before. Sections and keys are stored in lower case, and Valore
 * and Contiene lower-case what they are asked, so every lookup ignores case. Percorso resolves
 * relative values against the settings file's folder.
 */
#include "Impostazioni.h"

#include "FileSpeciale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

bool Impostazioni::Carica(const QString &file, QString *errore)
{
    QFile f(file);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (errore)
            *errore = CausaFile(f);
        return false;
    }
    // The folder and sections change only after a successful open, so a failed Carica keeps the
    // earlier settings.
    m_cartella = QFileInfo(file).absolutePath();
    m_sezioni.clear();
    // Lines before any [section] go to the section with the empty name.
    QHash<QString, QString> *corrente = &m_sezioni[QString()];
    const QStringList righe = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString riga : righe) {
        riga = riga.trimmed();
        if (riga.isEmpty() || riga.startsWith(u';') || riga.startsWith(u'#'))
            continue;
        if (riga.startsWith(u'[') && riga.endsWith(u']')) {
            corrente = &m_sezioni[riga.mid(1, riga.size() - 2).trimmed().toLower()];
            continue;
        }
        const qsizetype uguale = riga.indexOf(u'=');
        // A line without =, or one starting with it such as "=x", is ignored.
        if (uguale <= 0)
            continue;
        const QString chiave = riga.left(uguale).trimmed();
        // E.g. Key=a followed by KEY=b keeps a.
        if (corrente->contains(chiave.toLower()))
            continue; // the first one wins, as in the suite's INI files
        corrente->insert(chiave.toLower(), riga.mid(uguale + 1).trimmed());
    }
    return true;
}

QString Impostazioni::Valore(const QString &sezione, const QString &chiave, const QString &predefinito) const
{
    const auto s = m_sezioni.constFind(sezione.toLower());
    if (s == m_sezioni.constEnd())
        return predefinito;
    return s->value(chiave.toLower(), predefinito);
}

bool Impostazioni::Contiene(const QString &sezione, const QString &chiave) const
{
    const auto s = m_sezioni.constFind(sezione.toLower());
    return s != m_sezioni.constEnd() && s->contains(chiave.toLower());
}

QString Impostazioni::Percorso(const QString &sezione, const QString &chiave) const
{
    const QString v = Valore(sezione, chiave);
    // E.g. with the settings in /opt/menu, ../ini/a.ini gives /opt/ini/a.ini. An empty value stays
    // empty.
    if (v.isEmpty() || QFileInfo(v).isAbsolute())
        return v;
    return QDir::cleanPath(QDir(m_cartella).absoluteFilePath(v));
}
