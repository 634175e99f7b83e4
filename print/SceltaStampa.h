#pragma once
// The print-options dialog as the list-print window opens it: the window
// attaches its options, asks whether the dialog may be filled and shows it
// modally; the dialog writes every choice into the options at once.

#include <functional>

class OpzioniStampa;

class SceltaStampa
{
public:
    virtual ~SceltaStampa() = default;

    virtual void setOgOpzSta(OpzioniStampa *opzioni) = 0;
    // False when the dialog must not be shown (a print is running); the
    // dialog has given its own message.
    virtual bool VisDecodOk() = 0;
    // Shows the dialog modally; returns when it is closed.
    virtual void MostraModale() = 0;
};

// The program's print-options dialog: the dialog registers how it is
// reached; null while there is none.
inline std::function<SceltaStampa *()> gfFrmSceltaStam;
