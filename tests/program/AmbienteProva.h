#pragma once
// The program as the menu program starts it, in process: a firm database
// and INI files in a temporary folder, the in-process menu host, the test
// windows registered by name, and a recorder in place of the process's end.

#include "FinestraProva.h"
#include "MenuFinto.h"

#include <QPointer>
#include <QTemporaryDir>

class AmbienteProva
{
public:
    // Files and the window names: once per test program.
    void prepara();
    // Before each test: nothing left of the previous run, a fresh menu host
    // answering the demo values (launch switch "/F:frmProva").
    void azzera(QObject *proprietario);
    // The start as Main runs it.
    void avvia(const QString &rigaComando = QStringLiteral("/M:menu /P:p-ts /F:frmProva"));

    QString file(const QString &nome) const { return m_dir.filePath(nome); }

    MenuFinto *menu = nullptr;
    bool processoFinito = false;

    // The last window of each kind the program created.
    static QPointer<FinestraProva> prova;
    static QPointer<FinestraProva> prova2;

private:
    QTemporaryDir m_dir;
};

// The windows still loaded (the hidden main window included), by name.
QStringList NomiCaricate();
