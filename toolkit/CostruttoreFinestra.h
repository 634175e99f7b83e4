#pragma once
// The window builder: a window's controls made from a table of design
// values, the same way in every window.
//
// Widths are design units, twips of the 800 x 600 design screen with its
// design font (UnitaDisegno.h): a control gets the design width in the
// font it really uses, and never less than its content needs. A width of 0
// leaves the control to its layout and its content.
//
// Controls of a control array are named array_index ("txt_30", "lab_30",
// "OptFlagTipo_1"), the names the windows and their tests find them by;
// each element made goes to the window's hook (AllElemento), which keeps it
// and wires its events.
//
// A form (Modulo) lays rows out on a grid: each row, left to right, holds
// cells (Disegno::Didascalia a caption, Disegno::Campo a text box of the array
// txt, Disegno::Nome a label of an array, Disegno::Di a control or a layout
// made elsewhere), each over one or more columns, centred on the row.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;
class QTimer;
class QWidget;

struct CellaDisegno
{
    enum class Tipo { Vuota, Didascalia, Campo, Nome, Controllo, Riquadro };
    Tipo tipo = Tipo::Vuota;
    QString testo;  // a caption
    int indice = -1;
    int twips = 0;
    QWidget *controllo = nullptr;
    QLayout *riquadro = nullptr;
    int colonne = 1;
    QString nome; // the object name of a caption, the array of a name label
    bool ridotta = false; // a name label that cuts a text too long for the screen (EtichettaRidotta.h)
};
using RigaModulo = QList<CellaDisegno>;

namespace Disegno {

inline CellaDisegno Didascalia(const QString &testo, const QString &nome = {}, int colonne = 1)
{
    return {CellaDisegno::Tipo::Didascalia, testo, -1, 0, nullptr, nullptr, colonne, nome};
}
inline CellaDisegno Campo(int indice, int twips = 0, int colonne = 1)
{
    return {CellaDisegno::Tipo::Campo, {}, indice, twips, nullptr, nullptr, colonne, {}};
}
// A label of a control array (array_indice), with its caption or empty.
inline CellaDisegno Nome(const QString &array, int indice, const QString &testo = {}, int colonne = 1)
{
    return {CellaDisegno::Tipo::Nome, testo, indice, 0, nullptr, nullptr, colonne, array};
}
// The same, for a value that may be wider than the screen leaves it: shown
// cut, whole in its tooltip.
inline CellaDisegno NomeRidotto(const QString &array, int indice, int colonne = 1)
{
    CellaDisegno cella = Nome(array, indice, {}, colonne);
    cella.ridotta = true;
    return cella;
}
inline CellaDisegno Di(QWidget *controllo, int colonne = 1)
{
    return {CellaDisegno::Tipo::Controllo, {}, -1, 0, controllo, nullptr, colonne, {}};
}
inline CellaDisegno Di(QLayout *riquadro, int colonne = 1)
{
    return {CellaDisegno::Tipo::Riquadro, {}, -1, 0, nullptr, riquadro, colonne, {}};
}
inline CellaDisegno Salta(int colonne = 1)
{
    return {CellaDisegno::Tipo::Vuota, {}, -1, 0, nullptr, nullptr, colonne, {}};
}

} // namespace Disegno

class CostruttoreFinestra
{
public:
    // Called with each element of a control array made: its array, its
    // index and the control.
    using Elemento = std::function<void(const QString &array, int indice, QWidget *controllo)>;
    explicit CostruttoreFinestra(Elemento allElemento = {});

    // txt_N (array "txt"), design width `twips`.
    QLineEdit *Casella(int indice, QWidget *genitore, int twips = 0, const QString &array = QStringLiteral("txt"));
    // A text box of a name of its own, not of an array.
    QLineEdit *Casella(const QString &nome, QWidget *genitore, int twips = 0);
    QLabel *Didascalia(const QString &testo, QWidget *genitore, const QString &nome = {});
    // A label of a control array (lab_N), empty unless told; `ridotta`, an
    // EtichettaRidotta.
    QLabel *Etichetta(const QString &array, int indice, QWidget *genitore, const QString &testo = {},
                      bool ridotta = false);
    QPushButton *Pulsante(const QString &nome, const QString &testo, QWidget *genitore,
                          const std::function<void()> &clic = {});
    // The ".." button beside a code that opens its lookup, 300 design units
    // wide; unless told, the focus passes it by.
    QPushButton *PulsanteRicerca(const QString &nome, QWidget *genitore, const std::function<void()> &clic,
                                 bool prendeFuoco = false);
    QCheckBox *Spunta(const QString &nome, const QString &testo, QWidget *genitore);
    QRadioButton *Opzione(const QString &nome, const QString &testo, QWidget *genitore);
    QComboBox *Combo(const QString &nome, QWidget *genitore, int twips = 0);
    QGroupBox *Cornice(const QString &nome, const QString &titolo, QWidget *genitore);
    // A frame of the option buttons array_0, array_1, ..., `perRiga` a row.
    QGroupBox *Opzioni(const QString &nome, const QString &titolo, const QString &array, const QStringList &voci,
                       QWidget *genitore, int perRiga = 1);

    // A read-only grid of whole rows, `righe` of them in view; on a screen
    // too short for its window, down to `almeno` (0: `righe`), as it scrolls.
    QTableView *Griglia(const QString &nome, QWidget *genitore, int righe, int almeno = 0);
    // The status bar "staMessaggi" of the panels named, sharing its width.
    QStatusBar *BarraMessaggi(QWidget *genitore, const QStringList &pannelli);

    // The rows of a form on the grid layout of `genitore` (made when the
    // widget has none), from grid row `prima`; the grid.
    QGridLayout *Modulo(QWidget *genitore, const QList<RigaModulo> &righe, int prima = 0);
    // The cells of one row side by side, at the left (for a form's row
    // whose controls do not line up with the other rows').
    QHBoxLayout *Fila(QWidget *genitore, const RigaModulo &celle);
    // A form's row of a caption and, in the next column, its cells in a Fila.
    RigaModulo RigaInFila(QWidget *genitore, const CellaDisegno &didascalia, const RigaModulo &celle);
    // The buttons at the right of their row.
    static QHBoxLayout *Pulsantiera(const QList<QPushButton *> &pulsanti);
    // Tab takes the focus through the controls in this order.
    static void OrdineTab(const QList<QWidget *> &ordine);
    // The single-shot timer of 1 ms through which a page component does its
    // work once the event that asked for it has ended.
    static QTimer *Rinvio(const QString &nome, QObject *genitore, const std::function<void()> &scaduto);

    // A control `twips` wide in its font, never narrower than its content.
    static void Larghezza(QWidget *controllo, int twips);
    // The same as its least width: the layout may widen it.
    static void AlmenoLarga(QWidget *controllo, int twips);
    // A field that grows with its text, so that it shows it whole (up to
    // three quarters of the screen, and in a window on screen no further
    // than the window has room for inside the screen).
    static void LargaQuantoIlTesto(QLineEdit *casella);
    // A field never narrower than it takes to show `testo` whole: the
    // widest value it may hold.
    static void LargaPerIlTesto(QLineEdit *casella, const QString &testo);
    // A field whose text is also its tooltip, kept so as the text changes:
    // for a read-only field that cannot take the focus to be scrolled, or
    // one whose text may be longer than the screen.
    static void TestoNelSuggerimento(QLineEdit *casella);
    // A value as a tooltip shows it as written: a tooltip takes markup-like
    // text as markup, so such a text goes escaped.
    static QString SuggerimentoComeScritto(const QString &testo);
    // A grid tall enough for `righe` rows under its titles.
    static void RigheVisibili(QTableView *griglia, int righe);
    // The height of a grid with room for `righe` rows under its titles.
    static int AltezzaRighe(const QTableView *griglia, int righe);

private:
    QWidget *Crea(const CellaDisegno &cella, QWidget *genitore);
    void Nota(const QString &array, int indice, QWidget *controllo) const;

    Elemento m_allElemento;
};
