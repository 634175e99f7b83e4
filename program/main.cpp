#include "Globali.h"
#include "ModuloPrg.h"
#include "RegistroDialoghi.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

// Unattended runs (tests, scripted demos): with VITRAL_REGISTRO_DIALOGHI set
// no dialog is shown; each answers its first button and is written, one line
// each ("tipo|titolo|testo|pulsanti", line breaks as \n), to that file when
// the program ends.
void scriviDialoghi(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&f);
    for (const DialogoRegistrato &d : RegistroDialoghi::istanza().dialoghi()) {
        QString testo = d.testo;
        testo.replace(u'\n', QStringLiteral("\\n"));
        out << d.tipo << u'|' << d.titolo << u'|' << testo << u'|' << d.pulsanti.join(u',') << u'\n';
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vitral"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QString registro = qEnvironmentVariable("VITRAL_REGISTRO_DIALOGHI");
    if (!registro.isEmpty())
        RegistroDialoghi::istanza().attiva();

    gsRigaComando = QApplication::arguments().mid(1).join(u' ');
    static ModuloVitral modulo;
    RegistraModuloProgramma(&modulo);
    Main();
    const int esito = app.exec();
    if (!registro.isEmpty())
        scriviDialoghi(registro);
    return esito;
}
