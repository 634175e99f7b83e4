#include "ProvaMenuHost.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>

qsizetype ProvaMenuHost::Esito::riga(const QString &inizio) const
{
    for (qsizetype i = 0; i < log.size(); ++i)
        if (log.at(i).startsWith(inizio))
            return i;
    return -1;
}

bool ProvaMenuHost::prepara(const QString &menuhost)
{
    m_menuhost = menuhost;
    if (!m_dir.isValid())
        return false;
    const QString nomeConn = QStringLiteral("prova-menuhost");
    bool creata = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConn);
        db.setDatabaseName(file(QStringLiteral("ditta.db")));
        if (db.open()) {
            QSqlQuery q(db);
            creata = q.exec(QStringLiteral("CREATE TABLE Monete (Moneta VARCHAR(10), NumDec INTEGER, NumDecGest INTEGER, "
                                           "Operatore VARCHAR(1), Cee VARCHAR(1))"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nomeConn);
    return creata
           && scrivi(QStringLiteral("nordawin.ini"),
                     "[Parametri Generali]\r\nOrdIniDBase=ditta.ini\r\n[Menu]\r\nNomeDB=menu.db\r\n");
}

bool ProvaMenuHost::scrivi(const QString &nome, const QByteArray &testo) const
{
    QFile f(file(nome));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(testo) == testo.size();
}

QStringList ProvaMenuHost::righe(const QString &nome) const
{
    QFile f(file(nome));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

ProvaMenuHost::Esito ProvaMenuHost::esegui(const QByteArray &menuIni, const QStringList &script, bool daStdin,
                                           bool registraDialoghi) const
{
    if (!scrivi(QStringLiteral("menu.ini"), menuIni))
        return {};
    return eseguiFile(file(QStringLiteral("menu.ini")), script, daStdin, registraDialoghi);
}

ProvaMenuHost::Esito ProvaMenuHost::eseguiFile(const QString &impostazioni, const QStringList &script, bool daStdin,
                                               bool registraDialoghi) const
{
    Esito e;
    if (!scrivi(QStringLiteral("script.txt"), script.join(u'\n').toUtf8() + '\n'))
        return e;
    QFile::remove(file(QStringLiteral("dialoghi.txt")));
    QFile::remove(file(QStringLiteral("log.txt")));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (registraDialoghi)
        env.insert(QStringLiteral("VITRAL_REGISTRO_DIALOGHI"), file(QStringLiteral("dialoghi.txt")));
    else
        for (const char *v : {"VITRAL_REGISTRO_DIALOGHI", "VITRAL_DIALOGHI_PROVA"})
            env.remove(QLatin1String(v));
    p.setProcessEnvironment(env);
    QStringList arg{QStringLiteral("--log"), file(QStringLiteral("log.txt"))};
    if (!daStdin)
        arg << QStringLiteral("--script") << file(QStringLiteral("script.txt"));
    arg << impostazioni;
    p.start(m_menuhost, arg);
    if (daStdin) {
        p.write(script.join(u'\n').toUtf8() + '\n');
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    } else {
        e.codice = p.exitCode();
    }
    e.log = righe(QStringLiteral("log.txt"));
    e.dialoghi = righe(QStringLiteral("dialoghi.txt"));
    return e;
}
