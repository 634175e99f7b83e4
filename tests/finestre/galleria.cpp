// The gallery: every window of the program on the demo firm (GiroFinestre.h)
// drawn as a person sees it, one PNG file each, on a picture of the screen:
// the window with its frame and title where the program puts it, over the
// window that opened it.
//
//     galleria [--punti N] CARTELLA [CASO...]
//
// Without cases, every one. The font is DejaVu Sans of 9 points, or of N.
// The screen is the platform's (tools/galleria.sh runs it offscreen on a
// screen of the size and scale asked).
#include "GiroFinestre.h"
#include "PosaFinestre.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTextStream>
#include <QWidget>

namespace {

// A window with a plain frame and its title, where it lies on the screen.
void Disegna(QPainter &p, QWidget *finestra)
{
    const QMargins cornice = CorniceAttesa(finestra);
    const QRect interno = finestra->geometry();
    const QRect esterno = interno.marginsAdded(cornice);
    p.fillRect(esterno, QColor(0x3b, 0x5b, 0x86));
    p.setPen(Qt::white);
    QFont f = finestra->font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(esterno.left() + 8, esterno.top(), esterno.width() - 16, cornice.top()),
               Qt::AlignVCenter | Qt::AlignLeft, finestra->windowTitle());
    p.drawPixmap(interno.topLeft(), finestra->grab());
}

QString NomeFile(int numero, const QString &caso)
{
    QString nome = caso;
    nome.replace(u' ', u'-');
    return QStringLiteral("%1-%2.png").arg(numero, 2, 10, QLatin1Char('0')).arg(nome);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    GiroFinestre::TaciAvvisiPiattaforma();
    QTextStream err(stderr);
    QStringList argomenti = QApplication::arguments().mid(1);
    int punti = 9;
    if (argomenti.size() >= 2 && argomenti.first() == QLatin1String("--punti")) {
        punti = argomenti.at(1).toInt();
        argomenti = argomenti.mid(2);
    }
    if (argomenti.isEmpty() || punti <= 0) {
        err << "uso: galleria [--punti N] CARTELLA [CASO...]\n";
        return 2;
    }
    const QDir cartella(argomenti.first());
    if (!cartella.mkpath(QStringLiteral("."))) {
        err << "impossibile creare la cartella " << cartella.path() << "\n";
        return 1;
    }
    // The font Debian's desktop gives, as the layout test uses it, unless
    // asked for a desktop's larger one.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), punti));
    GiroFinestre giro;
    QString motivo;
    if (!giro.Avvia(QStringLiteral(VITRAL_DEMO), QStringLiteral(VITRAL_AIUTO), &motivo)) {
        err << "il programma non si è avviato: " << motivo << "\n";
        return 1;
    }
    const QStringList scelti = argomenti.mid(1);
    int esito = 0;
    int numero = 0;
    for (const CasoFinestra &caso : GiroFinestre::Casi()) {
        ++numero;
        if (!scelti.isEmpty() && !scelti.contains(caso.nome))
            continue;
        const QString file = cartella.filePath(NomeFile(numero, caso.nome));
        const bool visto = giro.Visita(
            caso,
            [&](QWidget *finestra, QWidget *apertaDa) {
                QImage schermo(finestra->screen()->size(), QImage::Format_RGB32);
                schermo.fill(QColor(0x80, 0x80, 0x80));
                QPainter p(&schermo);
                if (apertaDa)
                    Disegna(p, apertaDa);
                Disegna(p, finestra);
                p.end();
                if (!schermo.save(file))
                    motivo = QStringLiteral("impossibile scrivere ") + file;
            },
            &motivo);
        if (!visto || !QFile::exists(file)) {
            err << caso.nome << ": " << motivo << "\n";
            esito = 1;
        } else {
            err << file << "\n";
        }
    }
    return esito;
}
