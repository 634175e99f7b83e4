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

#include "AiutoHtml.h"

#include <QHash>
#include <QString>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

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

private:
    QString m_cartella;
    QHash<long, QString> m_mappa;
};

// One window for the whole program, created on first use; it is not one of
// the program's windows and keeps nothing alive when the program closes.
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

    QTextBrowser *browser() const { return m_browser; }

private:
    FinestraAiuto();
    void mostra();
    void aggiornaTitolo();

    QTextBrowser *m_browser;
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
