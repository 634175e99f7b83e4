#pragma once
// A one-line box with a length limit takes a pasted or dropped text whole or
// not at all. Qt keeps only the characters that fit, so the operator would
// see, and save, a value other than the one copied: " 2024" pasted into a
// year became 202, "20245" became 2024. Blanks and line ends around the text
// (a spreadsheet's cell ends with one) do not count, as no field keeps them;
// a text that still does not fit is refused, saying why, and the box stays
// as it was. A box without a limit, or one that takes no typing, is left to
// Qt.

#include <QObject>
#include <QString>

#include <optional>

class QLineEdit;

class IncollaIntero : public QObject
{
    Q_OBJECT
public:
    // Guards the box for as long as it lives.
    static void Proteggi(QLineEdit *casella);

    // What goes in place of the box's selection: the text, or the text
    // without the blanks at its ends where only that fits; nullopt when
    // neither fits the limit.
    static std::optional<QString> TestoCheEntra(const QLineEdit &casella, const QString &testo);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    using QObject::QObject;
    // Inserts what fits of `testo` whole; false, and said, when nothing does.
    static bool Incolla(QLineEdit *casella, const QString &testo);
    static void Rifiuta(const QLineEdit &casella);
    static bool Limitata(const QLineEdit &casella);
    void MenuContestuale(QLineEdit *casella, const QPoint &punto);
};
