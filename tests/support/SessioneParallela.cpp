#include "SessioneParallela.h"

#include "ContaRighe.h"
#include "ErroreVb.h"
#include "GestoreDb.h"

SessioneParallela::SessioneParallela(QString nomeDb, QStringList istruzioni, long pidAtteso)
    : m_nomeDb(std::move(nomeDb)), m_istruzioni(std::move(istruzioni)), m_pid(pidAtteso)
{
}

SessioneParallela::~SessioneParallela()
{
    Fine();
}

bool SessioneParallela::Avvia()
{
    m_thread.reset(QThread::create([this] { Esegui(); }));
    m_thread->start();
    while (m_fase.load() == 0)
        QThread::msleep(1);
    return m_fase.load() == 1;
}

void SessioneParallela::Fine()
{
    m_finito = true;
    if (m_thread)
        m_thread->wait();
    m_thread.reset();
}

void SessioneParallela::Esegui()
{
    GestoreDb db;
    try {
        const QString unita = db.ApriConnessione(m_nomeDb);
        const QString guarda = db.ApriConnessione(m_nomeDb);
        db.IniziaTransazione(unita);
        for (const QString &sql : std::as_const(m_istruzioni))
            db.Esegui(unita, sql);
        m_fase = 1;
        const QString attesa = QStringLiteral("SELECT COUNT(*) AS n FROM pg_locks WHERE pid = ? AND NOT granted");
        while (!m_finito.load() && ContaRighe(db, guarda, attesa, {qlonglong(m_pid)}) == 0)
            QThread::msleep(2);
        db.ConfermaTransazione(unita);
        db.ChiudiConnessione(guarda);
        db.ChiudiConnessione(unita);
    } catch (const ErroreVb &e) {
        m_errore = QString::fromUtf8(e.what());
        m_fase = 2;
    }
}
