#include "RegistroDialoghi.h"

RegistroDialoghi &RegistroDialoghi::istanza()
{
    // Test programs start in test mode, so that a dialog a test did not
    // expect is recorded instead of waiting for a click that never comes.
    static RegistroDialoghi r = [] {
        RegistroDialoghi nuovo;
        nuovo.m_attivo = qEnvironmentVariable("VITRAL_DIALOGHI_PROVA") == QLatin1String("1");
        return nuovo;
    }();
    return r;
}

void RegistroDialoghi::azzera()
{
    m_dialoghi.clear();
    m_pulsanti.clear();
    m_testi.clear();
}

QStringList RegistroDialoghi::testi() const
{
    QStringList t;
    for (const auto &d : m_dialoghi)
        t << d.testo;
    return t;
}

int RegistroDialoghi::registra(const DialogoRegistrato &d, int predefinito)
{
    m_dialoghi.append(d);
    return m_pulsanti.isEmpty() ? predefinito : m_pulsanti.takeFirst();
}

QString RegistroDialoghi::registraInput(const DialogoRegistrato &d, const QString &predefinito)
{
    m_dialoghi.append(d);
    return m_testi.isEmpty() ? predefinito : m_testi.takeFirst();
}
