#pragma once
// The messages of the export (its checks, summary, lists, encryption
// failures and the interruption question) go through this interface, so
// that the window hands the run the program's message box and tests record
// what would have been shown.

#include "ErroreVb.h"

#include <QString>
#include <QStringList>

class MessaggiExport
{
public:
    virtual ~MessaggiExport() = default;

    // The program's message box: text, button captions ("&Ok"; "&Sì", "&No"),
    // title (empty: the box's default title) and default button (1-based);
    // every message of the export is 80% of the screen wide, without beep,
    // with side margins of 600 twips. Returns the pressed button, 1-based;
    // 0 when a box is already showing.
    virtual int Messaggio(const QString &testo, const QStringList &pulsanti, const QString &titolo = {},
                          int predefinito = 1) = 0;

    // A trapped run-time error, shown as "Errore(" number "): " description,
    // then `dopo`.
    virtual void Errore(const ErroreVb &errore, const QString &dopo = {}) = 0;
};

// Through the program's message box (and so through the dialog register in
// test mode).
class MessaggiProgramma : public MessaggiExport
{
public:
    int Messaggio(const QString &testo, const QStringList &pulsanti, const QString &titolo = {},
                  int predefinito = 1) override;
    void Errore(const ErroreVb &errore, const QString &dopo = {}) override;
};
