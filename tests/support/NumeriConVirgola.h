#pragma once
// The C library's numbers written with a decimal comma, as on an Italian or
// German desktop, while the object lives: an installed locale when there is
// one, else one made by localedef in a folder of its own (LOCPATH). Valido()
// says whether either could be had.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

#include <clocale>
#include <cstring>

class NumeriConVirgola
{
public:
    NumeriConVirgola() : m_prima(std::setlocale(LC_NUMERIC, nullptr)), m_locpath(qgetenv("LOCPATH"))
    {
        for (const char *nome : {"it_IT.UTF-8", "de_DE.UTF-8"})
            if (std::setlocale(LC_NUMERIC, nome) && Virgola())
                return;
        QFile definizione(m_cartella.filePath(QStringLiteral("virgola.def")));
        if (!m_cartella.isValid() || !definizione.open(QIODevice::WriteOnly))
            return;
        definizione.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
        definizione.close();
        // -c: the other categories are missing on purpose, and said so.
        QProcess localedef;
        localedef.setProcessChannelMode(QProcess::MergedChannels);
        localedef.start(QStringLiteral("localedef"), {QStringLiteral("-c"), QStringLiteral("-i"), definizione.fileName(),
                                                      QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                      m_cartella.filePath(QStringLiteral("virgola.UTF-8"))});
        localedef.waitForFinished();
        qputenv("LOCPATH", QFile::encodeName(m_cartella.path()));
        if (!std::setlocale(LC_NUMERIC, "virgola.UTF-8"))
            Ripristina();
    }
    ~NumeriConVirgola() { Ripristina(); }
    NumeriConVirgola(const NumeriConVirgola &) = delete;
    NumeriConVirgola &operator=(const NumeriConVirgola &) = delete;

    bool Valido() const { return Virgola(); }

private:
    static bool Virgola() { return std::strcmp(std::localeconv()->decimal_point, ",") == 0; }
    void Ripristina()
    {
        std::setlocale(LC_NUMERIC, m_prima.constData());
        if (m_locpath.isNull())
            qunsetenv("LOCPATH");
        else
            qputenv("LOCPATH", m_locpath);
    }

    QByteArray m_prima;
    QByteArray m_locpath;
    QTemporaryDir m_cartella;
};
