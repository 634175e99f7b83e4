#pragma once
// A label of a value that may be longer than a window has room for (a
// customer's name): the window never grows past the screen's available
// width for it. While the screen has room the window widens and the label
// shows the whole text, as any label; past that, the text is cut at the
// right with an ellipsis and the whole of it is the label's tooltip.
//
// The text is plain: a value read from the database is shown as written.

#include <QLabel>

class EtichettaRidotta : public QLabel
{
    Q_OBJECT
public:
    explicit EtichettaRidotta(QWidget *genitore = nullptr);

    // True when the text is shown cut.
    bool Ridotta() const;
    // The text as drawn: whole, or cut with an ellipsis.
    QString TestoMostrato() const;

    // Never below a few characters; above that, no wider than the window
    // may grow inside the screen.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    QRect Spazio() const;
    int Mancante() const;
    int QuotaDelloSpazioLibero() const;

    // The least width given to the layout for a text cut, and the text and
    // window width it was measured at.
    struct Misura
    {
        int larghezzaFinestra = -1;
        QString testo;
        int minimo = 0;
    };
    mutable Misura m_misurata;
};
