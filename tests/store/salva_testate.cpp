// Saves documents through the header window as an operator does (year,
// number "0", "Ricerca", the fields, "Salva"), for the tests that run two of
// these at once on one database:
//     salva_testate DATABASE YEAR COUNT PREFIX
// Prints "salvati N rifiutati M" and ends with 1 when a save was refused.
#include "GestoreDb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"
#include "frmTSGesTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arg = app.arguments();
    QTextStream uscita(stdout);
    if (arg.size() != 5) {
        uscita << "uso: salva_testate DATABASE ANNO NUMERO PREFISSO\n";
        return 2;
    }
    const QString anno = arg.at(2);
    const int quanti = arg.at(3).toInt();
    const QString prefisso = arg.at(4);
    RegistroDialoghi::istanza().attiva();
    MenuFinto menu;
    menu.imposta(QStringLiteral("Ditta.RegIvaVen"), prefisso);
    goMenuClient = &menu;
    gtDataLavoro = QDate(anno.toInt() + 1, 1, 15);
    try {
        gsConnDb = DbPrincipale().ApriConnessione(arg.at(1));
    } catch (const ErroreVb &e) {
        uscita << e.what() << '\n';
        return 2;
    }
    auto *w = new frmTSGesTest;
    w->Form_Load();
    if (w->oiLoadOk() != 1) {
        uscita << "caricamento fallito\n";
        return 2;
    }
    int salvati = 0;
    int rifiutati = 0;
    for (int i = 1; i <= quanti; ++i) {
        RegistroDialoghi::istanza().azzera();
        if (w->ogComPag->oiFlagOpe() != 0)
            w->ButtonComando(QStringLiteral("Ricerca"));
        w->txt(20)->setText(anno);
        w->txt(10)->setText(QStringLiteral("0"));
        w->ButtonComando(QStringLiteral("Ricerca"));
        w->txt(30)->setText(QStringLiteral("1-10-0001"));
        w->txt(80)->setText(QString::number(i));
        w->txt(90)->setText(QStringLiteral("01/02/") + anno);
        w->ButtonComando(QStringLiteral("Salva"));
        if (w->ogComPag->oiFlagOpe() == 1) {
            ++salvati;
        } else {
            ++rifiutati;
            uscita << "documento " << i << ": " << RegistroDialoghi::istanza().testi().join(u'|') << '\n';
        }
    }
    uscita << "salvati " << salvati << " rifiutati " << rifiutati << '\n';
    delete w;
    goMenuClient = nullptr;
    return rifiutati == 0 ? 0 : 1;
}
