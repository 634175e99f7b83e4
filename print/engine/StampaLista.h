#pragma once
// The list component's print object: what the list-print window works on
// (its ogComlin). It holds the print job ogSta, to which the window hands
// the preview, the progress window, the current printer and the options,
// and AvviaStampa prints the list's rows with the operator's font,
// orientation and columns. While it runs, the list window's print flag
// (oiStaAtt) is 1.

#include "FonteRighe.h"
#include "LavoroStampa.h"

#include <QFont>
#include <QObject>
#include <QString>

#include <functional>

class StampaLista : public QObject
{
    Q_OBJECT
public:
    // `fonte` is the list's rows; `titolo` the caption printed on each page.
    StampaLista(const FonteRighe &fonte, QString titolo, QObject *parent = nullptr);

    LavoroStampa *ogSta() { return &m_lavoro; }
    const QString &osTitolo() const { return m_titolo; }
    // The INI section of this print's saved options.
    QString osSezione;
    void setOsTitolo(const QString &titolo) { m_titolo = titolo; }

    // Writes the list window's print flag (its oiStaAtt): 1 before the
    // print, 0 after.
    std::function<void(int)> ImpostaStampaAttiva;

    // Orientation 2 landscape, 1 or -1 portrait; columns "V" the visible
    // ones, "T" all of them, empty the visible ones. The font is kept as
    // given. Errors of the print are thrown (ErroreVb) after the flag is
    // back to 0; an exit from the preview during the print closes it.
    virtual void AvviaStampa(QFont &font, int orientamento, const QString &colonne);

    // The columns a print takes for the choice "V", "T" or "".
    QList<int> ColonneScelte(const QString &colonne) const;

private:
    const FonteRighe &m_fonte;
    QString m_titolo;
    LavoroStampa m_lavoro;
};
