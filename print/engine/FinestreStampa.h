#pragma once
// The print windows as the engine and the list component reach them. The
// windows themselves live in the print library; the engine only knows
// these interfaces, which those windows implement.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class LavoroStampa;
class QImage;

// The on-screen preview (FrmVStampa). The engine hands it the job, draws
// each page on its canvas and waits in Continua until the user asks for the
// next page (the job's oiPagDaFare) or leaves (obAnnulla, oiStop).
class FinestraAnteprima
{
public:
    virtual ~FinestraAnteprima() = default;

    // Keeps the job and starts its page state and page files afresh; null
    // only releases it.
    virtual void setOgStampa(LavoroStampa *lavoro) = 0;
    virtual LavoroStampa *ogStampa() const = 0;
    // Brings the window on screen and in front; the first time sized to
    // the page canvas, as far as the screen allows.
    virtual void Mostra() = 0;
    // The page canvas (PicSec), sized for the pages of the job: the engine
    // draws each page on it.
    virtual QImage &Tela(const QSize &dimensione, double dpi) = 0;
    // The canvas has been drawn: the window shows it and the page label.
    virtual void TelaDisegnata() = 0;
    virtual void Continua() = 0;
    virtual void SistImgFrecce() = 0;
    // imaMuovi(indice), 1 to 4.
    virtual void AbilitaImmagine(int indice, bool abilitata) = 0;
    // LabMsg: "Stampa Terminata" when no further page will come.
    virtual void ImpostaMessaggio(const QString &testo) = 0;
    // Unloads the window (refused while a print runs).
    virtual void Chiudi() = 0;
};

// The print-in-progress window (frmStampaInCorso).
class FinestraAvanzamento
{
public:
    virtual ~FinestraAvanzamento() = default;

    virtual void setOgStampa(LavoroStampa *lavoro) = 0;
    virtual void Mostra() = 0;
    // LblPag: the page being printed.
    virtual void MostraPagina(int pagina) = 0;
    // Unloads the window, which releases the job.
    virtual void Chiudi() = 0;
    // Asks the operator for the e-mail login data the print lacks; true
    // when they were given and prepared.
    virtual QVariant ChiediEmailLogPwd() = 0;
};

// A print window held by the job: null once the window (a QObject) is gone,
// so that a window closed by the operator during a print is never reached.
template <class Finestra>
class RifFinestra
{
public:
    RifFinestra &operator=(Finestra *finestra)
    {
        m_finestra = finestra;
        m_oggetto = dynamic_cast<QObject *>(finestra);
        m_tracciata = m_oggetto != nullptr;
        return *this;
    }
    Finestra *get() const { return !m_tracciata || m_oggetto ? m_finestra : nullptr; }
    Finestra *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Finestra *m_finestra = nullptr;
    QPointer<QObject> m_oggetto;
    bool m_tracciata = false;
};
