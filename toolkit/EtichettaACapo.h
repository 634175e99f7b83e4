#pragma once
// A label on more lines that breaks a word longer than its width too (a
// file's path, a printer's queue name): it takes the width its window gives
// it and grows in height, where a word-wrapped label would widen the window
// past the screen for its longest word. Words that fit break where a
// word-wrapped label breaks them. The text is plain.

#include <QLabel>

class QTextOption;

class EtichettaACapo : public QLabel
{
    Q_OBJECT
public:
    explicit EtichettaACapo(const QString &testo = {}, QWidget *genitore = nullptr);

    bool hasHeightForWidth() const override;
    int heightForWidth(int larghezza) const override;
    // A few characters wide and a line tall at least.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QTextOption Opzione() const;
    // The room around the text: frame and margins, across and down.
    QSize Bordi() const;
};
