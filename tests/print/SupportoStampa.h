#pragma once
// What the print tests read back: a PDF's pages, paper and text through
// poppler-utils, a member of an xlsx through unzip, and a progress window
// that stops the print at a given page.

#include "FinestreStampa.h"
#include "LavoroStampa.h"
#include "ModuloProgramma.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QWidget>

namespace SupportoStampa {

inline QByteArray Esegui(const QString &programma, const QStringList &argomenti, bool *ok = nullptr)
{
    QProcess p;
    p.start(programma, argomenti);
    const bool finito = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = finito;
    return p.readAllStandardOutput();
}

struct InfoPdf
{
    int pagine = 0;
    QSizeF punti;
    QString formato; // as pdfinfo names the paper ("A4")
    bool orizzontale() const { return punti.width() > punti.height(); }
};

inline InfoPdf Info(const QString &file)
{
    InfoPdf info;
    const QString testo = QString::fromUtf8(Esegui(QStringLiteral("pdfinfo"), {file}));
    const QRegularExpression pagine(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpression carta(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts(?: \\((\\w+)\\))?"),
                                   QRegularExpression::MultilineOption);
    if (const auto m = pagine.match(testo); m.hasMatch())
        info.pagine = m.captured(1).toInt();
    if (const auto m = carta.match(testo); m.hasMatch()) {
        info.punti = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
        info.formato = m.captured(3);
    }
    return info;
}

// The text of the PDF, one page after the other.
inline QString Testo(const QString &file)
{
    return QString::fromUtf8(Esegui(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}));
}

inline QByteArray MembroZip(const QString &file, const QString &membro)
{
    return Esegui(QStringLiteral("unzip"), {QStringLiteral("-p"), file, membro});
}

inline bool StrumentiPdf()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// A progress window that asks to stop when the engine shows page `ferma`.
class AvanzamentoProva : public QWidget, public FinestraAvanzamento
{
public:
    int ferma = 0;
    QList<int> pagine;
    bool mostrata = false;
    bool chiusa = false;
    QPointer<LavoroStampa> lavoro;

    void setOgStampa(LavoroStampa *l) override { lavoro = l; }
    void Mostra() override { mostrata = true; }
    void MostraPagina(int pagina) override
    {
        pagine.append(pagina);
        if (pagina == ferma && lavoro)
            lavoro->oiStop = 1;
    }
    void Chiudi() override { chiusa = true; }
    QVariant ChiediEmailLogPwd() override { return false; }
};

// The program's module of the print tests: the frame's close requests of
// the print windows are counted, not acted on.
class ModuloStampaProva : public ModuloProgramma
{
public:
    int fineProgramma = 0;
    void FineProgramma(int) override { ++fineProgramma; }
};

} // namespace SupportoStampa
