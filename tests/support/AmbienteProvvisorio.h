#pragma once
// An environment variable set for a test's scope and given back as it was,
// unset when it was unset.

#include <QByteArray>
#include <QtGlobal>

class AmbienteProvvisorio
{
public:
    AmbienteProvvisorio(const char *nome, const QByteArray &valore)
        : m_nome(nome), m_cera(qEnvironmentVariableIsSet(nome)), m_prima(qgetenv(nome))
    {
        qputenv(nome, valore);
    }
    ~AmbienteProvvisorio()
    {
        if (m_cera)
            qputenv(m_nome, m_prima);
        else
            qunsetenv(m_nome);
    }
    AmbienteProvvisorio(const AmbienteProvvisorio &) = delete;
    AmbienteProvvisorio &operator=(const AmbienteProvvisorio &) = delete;

private:
    const char *m_nome;
    bool m_cera;
    QByteArray m_prima;
};
