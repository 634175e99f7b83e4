/*
 * Runs a list print from a FonteRighe: it picks the columns, fills the caption and program name
 * the e-mail needs when the options lack them, then hands a ListaStampa to the print job m_lavoro
 * with the ImpostaStampaAttiva callback raised for the whole run. After the job returns it may
 * close the preview window.
 */
#include "StampaLista.h"

#include <QCoreApplication>

#include "Testo.h"

StampaLista::StampaLista(const FonteRighe &fonte, QString titolo, QObject *parent)
    : QObject(parent), m_fonte(fonte), m_titolo(std::move(titolo))
{
}

QList<int> StampaLista::ColonneScelte(const QString &colonne) const
{
    // "T" takes every column of the source; any other value takes the visible ones only, always in
    // the source's order.
    const bool tutte = UgualeTesto(colonne, QStringLiteral("T"));
    QList<int> scelte;
    for (int c = 0; c < m_fonte.NumColonne(); ++c)
        if (tutte || m_fonte.Colonna(c).visibile)
            scelte.append(c);
    return scelte;
}

void StampaLista::AvviaStampa(QFont &font, int orientamento, const QString &colonne)
{
    // What names the print in its e-mail, unless the caller named it.
    if (m_lavoro.ogOpzSta && m_lavoro.ogOpzSta->ovOpzione(QStringLiteral("StampaCaption")).toString().isEmpty())
        m_lavoro.ogOpzSta->setOvOpzione(QStringLiteral("StampaCaption"), OpzioniStampa::TipoTesto, m_titolo);
    if (m_lavoro.ogOpzSta && m_lavoro.ogOpzSta->ovOpzione(QStringLiteral("StampaDescPrg")).toString().isEmpty())
        m_lavoro.ogOpzSta->setOvOpzione(QStringLiteral("StampaDescPrg"), OpzioniStampa::TipoTesto,
                                        QCoreApplication::applicationName());
    const ListaStampa lista{m_fonte, ColonneScelte(colonne), font, orientamento == 2, m_titolo};

    // The callback gets 1 before the print and 0 after it; the destructor also sends 0 when Stampa
    // throws, since it runs during unwinding. It holds a reference, so the function object must
    // outlive the guard.
    struct Attiva
    {
        const std::function<void(int)> &imposta;
        explicit Attiva(const std::function<void(int)> &f) : imposta(f)
        {
            if (imposta)
                imposta(1);
        }
        ~Attiva()
        {
            if (imposta)
                imposta(0);
        }
    };
    {
        const Attiva attiva(ImpostaStampaAttiva);
        m_lavoro.Stampa(lista);
    }
    // The operator left the preview while the print ran: now it may close.
    if (m_lavoro.oiStop == 2 && m_lavoro.ogOpzSta && m_lavoro.ogOpzSta->oiStaVid == OpzioniStampa::SuVideo
        && m_lavoro.ofrmVStampa)
        m_lavoro.ofrmVStampa->Chiudi();
}
