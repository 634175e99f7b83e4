#pragma once
// The help window and the HTML help sets it shows.
//
// A help set is the folder named like the compiled help file (for example
// "Vitral.chm/") holding:
//   sommario.htm   the contents, shown first;
//   indice.htm     the index: keywords linking to topics;
//   mappa.txt      one "number=topic" line per help context number
//                  (blank lines and lines starting with ";" or "#" are
//                  skipped);
// and the topics themselves, linked with relative addresses. Names are
// matched ignoring letter case.
//
// The help window reads only the plain files of its set: a link or an image
// naming another file (of the system, or a device that never ends) is not
// read. A click on a web or mail link ("http", "https", "mailto") hands it
// to the desktop; any other link leads nowhere.

#include "AiutoHtml.h"

#include <QHash>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QPushButton;

// A help path: file, "::/" topic, ">" window name.
struct PercorsoAiuto
{
    QString file;
    QString argomento;
    QString finestra;
    static PercorsoAiuto Da(const QString &percorso);
};

class InsiemeAiuto
{
public:
    InsiemeAiuto() = default;
    explicit InsiemeAiuto(const QString &fileChm);

    bool valido() const { return !m_cartella.isEmpty(); }
    const QString &cartella() const { return m_cartella; }
    QUrl sommario() const;
    // The index, or the contents for a set without one.
    QUrl indice() const;
    // A topic of the set; an empty address for one that is missing or lies
    // outside the set.
    QUrl argomento(const QString &nome) const;
    // The topic of a context number; empty when the map has none.
    QUrl contesto(long numero) const;
    // The file of the set at an address (relative: from the set's folder);
    // empty for one outside the set, missing, unreadable or no plain file.
    QString file(const QUrl &indirizzo) const;

private:
    QString m_cartella;
    QHash<long, QString> m_mappa;
};

// The help window's page: what it reads comes from its help set only.
class BrowserAiuto : public QTextBrowser
{
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    void impostaInsieme(const InsiemeAiuto &insieme) { m_insieme = insieme; }
    const InsiemeAiuto &insieme() const { return m_insieme; }
    // Empty for a file outside the set: never Null, or the document would
    // read the file itself.
    QVariant loadResource(int tipo, const QUrl &nome) override;

private:
    InsiemeAiuto m_insieme;
};

// One window for the whole program, created on first use; it is not one of
// the program's windows and keeps nothing alive when the program closes.
// Shown while a modal window is open, it belongs to that window (which would
// otherwise keep the mouse and the keys from it) and closes with it.
class FinestraAiuto : public QWidget
{
    Q_OBJECT
public:
    static FinestraAiuto &istanza();

    // Shows the set at a page.
    void apri(const InsiemeAiuto &insieme, const QUrl &pagina);
    // Selects the first occurrence of the keyword in the page shown.
    void cerca(const QString &parola);
    void mostraErrore(const QString &testo);
    // A link of the page: a page of the set is shown, a web or mail link
    // goes to the desktop, any other leads nowhere.
    void segui(const QUrl &link);

    QTextBrowser *browser() const { return m_browser; }

private:
    FinestraAiuto();
    void mostra();
    void aggiornaTitolo();

    BrowserAiuto *m_browser;
    QPushButton *m_sommario;
    QPushButton *m_indice;
    QUrl m_urlSommario;
    QUrl m_urlIndice;
};

// The engine that shows the help in the help window.
class MotoreAiutoHtml : public MotoreAiuto
{
public:
    void Esegui(QWidget *finestra, const QString &percorso, ComandoAiuto comando, const QVariant &dati) override;
};
