#pragma once
// How the toolkit sees a window's controls as the suite's windows had them:
// control arrays ("txt_3" is element 3 of "txt"), the active window and
// control, text boxes of one or more lines, data grids and picture boxes.

#include <QList>
#include <QString>

class QWidget;

// The array name of a control ("txt" for "txt_3"; the whole name outside an
// array) and its index (-1 outside an array).
QString NomeControllo(const QWidget *controllo);
int IndiceControllo(const QWidget *controllo);
// Element `indice` of the window's array `nome`; null when missing.
QWidget *ElementoArray(const QWidget *finestra, const QString &nome, int indice);
// Every element of the array, in the window's order.
QList<QWidget *> ElementiArray(const QWidget *finestra, const QString &nome);

// The window the operator works in, and its control that has the focus
// (the control itself, not an inner part such as a combo's line).
QWidget *FinestraAttiva();
QWidget *ControlloAttivo(const QWidget *finestra = nullptr);

// The controls of a window (not its inner parts), in creation order.
QList<QWidget *> ControlliDi(const QWidget *finestra);

bool ECasellaTesto(const QWidget *controllo);   // a text box, of one or more lines
bool EMultiRiga(const QWidget *controllo);      // a text box of more lines
// A box of more lines whose text is not wholly selected: the operator works
// inside it, so Enter and the line and page keys stay in it.
bool ScriveNellaCasella(QWidget *controllo);
bool EGriglia(const QWidget *controllo);        // a data grid
bool EPicture(const QWidget *controllo);        // a picture box ("pic..."), never given the focus

// The text and selection of a text box, of one or more lines.
class CasellaTesto
{
public:
    explicit CasellaTesto(QWidget *controllo);
    bool valida() const { return m_w != nullptr; }
    // A box that takes no typing (a locked or read-only field).
    bool solaLettura() const;
    // The most characters the box takes; -1 when it has no limit.
    int lunghezzaMassima() const;
    QString testo() const;
    int inizioSelezione() const; // from 0
    int lunghezzaSelezione() const;
    QString selezione() const;
    void seleziona(int inizio, int lunghezza);
    // Replaces the selection (the caret's position when nothing is selected).
    void sostituisciSelezione(const QString &testo);
    void impostaTesto(const QString &testo);

private:
    QWidget *m_w;
};
