#pragma once
// The program's help: topics of an HTML help set by context number.
//
// The help file is the one the menu program names (launch switch "H"),
// forced to the extension ".chm"; a relative name is taken from the
// executable's folder. Here a ".chm" is a folder of that name holding the
// HTML topics (see FinestraAiuto.h). F1 shows the topic of the active
// control, Ctrl+F1 the contents, Alt+F1 the index.
//
// A window or control gives its help context number in the Qt property
// "HelpContextID" (a whole number; ImpostaContestoAiuto sets it). A widget
// without the property counts as 0, so F1 climbs from the control through
// its containers to the window.

#include <QString>
#include <QVariant>
#include <Qt>

class QObject;
class QWidget;

inline constexpr char ProprietaContestoAiuto[] = "HelpContextID";
void ImpostaContestoAiuto(QObject *oggetto, long numero);
long ContestoAiutoDi(const QObject *oggetto);

// The commands of the help engine: a topic or the contents, the index, the
// topic of a context number.
enum ComandoAiuto { AiutoArgomento = 1, AiutoIndice = 2, AiutoContesto = 15 };

// What shows the help. `percorso` is the help file, with "::/" and a topic
// and ">" and a window name when the command carries them; `dati` is 0, the
// index keyword, or the context number.
class MotoreAiuto
{
public:
    virtual ~MotoreAiuto() = default;
    virtual void Esegui(QWidget *finestra, const QString &percorso, ComandoAiuto comando, const QVariant &dati) = 0;
};

// Replaces the help window by another engine (tests); nullptr goes back to
// the help window. The object stays the caller's.
void HHImpostaMotore(MotoreAiuto *motore);

// The application's help file as the start reads it from the launch
// parameters (switch "H").
void HHImpostaFileHelp(const QString &file);

// The help file to open: the application's one with the extension ".chm"
// (a name without it is changed, and then must exist; a name shorter than
// the extension gets it appended); empty when there is none.
QString HHFileHelp();

// The file at a topic (or its contents when the topic is blank).
void HHMostraSommario(QWidget *finestra, const QString &file, const QString &argomento = {},
                      const QString &nomeFinestra = {});
// The contents, then the topic of the context number.
void HHMostraContesto(QWidget *finestra, const QString &file, long numero, const QString &nomeFinestra = {});
// The index, at the keyword when one is given; a keyword of more than 254
// characters fails with error 9.
void HHMostraIndice(QWidget *finestra, const QString &file, const QString &parola = {});

// The context number of the window's active control, else of its nearest
// container that has one, else of the window.
long HHContestoAttivo(QWidget *finestra);
// The context number of the control's nearest container that has one, up
// to the window; 0 when none has.
long HHContestoControllo(QWidget *controllo);

// F1 (a Qt::Key): with no help file nothing happens. Ctrl+F1 opens the
// contents, Alt+F1 the index, any other F1 the topic of `contesto` when it
// is 0 or more, else of the active control (controlloAttivo) or of the
// window. True when it showed the help; the key is then set to 0.
bool HHTastoF1(int &tasto, Qt::KeyboardModifiers modificatori, QWidget *finestra, bool controlloAttivo = true,
               long contesto = -1);
