#pragma once
// The messages of the extraction (its checks, the question, the end of the
// run and a run-time error) go through this interface, as the export's do,
// so that the window hands the run the program's message box and tests read
// what the user is told.

#include "ErroreVb.h"

#include <QString>

class MessaggiEstrazione
{
public:
    virtual ~MessaggiEstrazione() = default;

    // The program's message box with "&Ok", 80% of the screen wide with
    // side margins of 600 twips: `evidenziato` in the run's style A (the
    // program's beep setting, font size 12), else in style B (no beep, the
    // box's font).
    virtual void Messaggio(const QString &testo, bool evidenziato = false) = 0;
    // The same box in style B with two buttons; returns the pressed one
    // (1 or 2; 0 when a box was already showing).
    virtual int Domanda(const QString &testo, const QString &primo, const QString &secondo) = 0;
    // A trapped run-time error, "Errore(" number "): " description, then
    // `dopo`.
    virtual void Errore(const ErroreVb &errore, const QString &dopo) = 0;
};

// Through the program's message box (and so through the dialog register in
// test mode).
class MessaggiProgrammaEstrazione : public MessaggiEstrazione
{
public:
    void Messaggio(const QString &testo, bool evidenziato = false) override;
    int Domanda(const QString &testo, const QString &primo, const QString &secondo) override;
    void Errore(const ErroreVb &errore, const QString &dopo) override;
};
