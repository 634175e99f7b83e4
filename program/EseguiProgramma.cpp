#include "Globali.h"
#include "ModuloPrg.h"
#include "PosaFinestre.h"
#include "RegistroDialoghi.h"
#include "StileFuoco.h"
#include "TraduzioniQt.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

namespace {

// Unattended runs (tests, scripted demos): with VITRAL_REGISTRO_DIALOGHI set
// no dialog is shown; each answers its default (the first button, unless a
// system box names another; an input box its default text) and is written,
// one line each ("tipo|titolo|testo|pulsanti", line breaks as \n), to that
// file when the program ends.
void scriviDialoghi(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&f);
    for (const DialogoRegistrato &d : RegistroDialoghi::istanza().dialoghi()) {
        QString testo = d.testo;
        testo.replace(u'\n', QStringLiteral("\\n"));
        out << d.tipo << '|' << d.titolo << '|' << testo << '|' << d.pulsanti.join(u',') << '\n';
    }
}

} // namespace

void PreparaApplicazione()
{
    QApplication::setApplicationName(QStringLiteral("Vitral"));
    // The program ends when the hidden main window is unloaded, not when
    // its last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's standard dialogs speak Italian too; focused check boxes and
    // option buttons show the focus.
    CaricaTraduzioniQt();
    QApplication::setStyle(new StileFuoco);
    // Every window on the screen, over the one that opened it.
    InstallaPosaFinestre();
}

int EseguiProgramma(int argc, char *argv[], const std::function<void()> &prima)
{
    QApplication app(argc, argv);
    PreparaApplicazione();

    const QString registro = qEnvironmentVariable("VITRAL_REGISTRO_DIALOGHI");
    if (!registro.isEmpty())
        RegistroDialoghi::istanza().attiva();

    gsRigaComando = QApplication::arguments().mid(1).join(u' ');
    static ModuloVitral modulo;
    RegistraModuloProgramma(&modulo);
    if (prima)
        prima();
    Main();
    const int esito = app.exec();
    if (!registro.isEmpty())
        scriviDialoghi(registro);
    return esito;
}
