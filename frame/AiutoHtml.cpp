/*
 * Keeps each widget's help context number as a Qt property and turns help requests into commands
 * for one help engine: the help window by default, or whatever HHImpostaMotore set. HHFileHelp
 * resolves the configured file name, the HHMostra functions build the path and command the engine
 * takes, and HHTastoF1 chooses among them by the modifiers held with F1.
 */
#include "AiutoHtml.h"

#include "ErroreVb.h"
#include "FinestraAiuto.h"
#include "Globali.h"
#include "Testo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

const QString EstensioneChm = QStringLiteral(".chm");
constexpr int LunghezzaMassimaParola = 254;

// Null means motore() uses its own help window; the object set here is never deleted by this code.
MotoreAiuto *gMotoreImpostato = nullptr;

MotoreAiuto &motore()
{
    if (gMotoreImpostato)
        return *gMotoreImpostato;
    // Built on the first request made with no engine set, and kept for the rest of the program.
    static MotoreAiutoHtml finestra;
    return finestra;
}

} // namespace

void ImpostaContestoAiuto(QObject *oggetto, long numero)
{
    if (oggetto)
        oggetto->setProperty(ProprietaContestoAiuto, qlonglong(numero));
}

long ContestoAiutoDi(const QObject *oggetto)
{
    return oggetto ? long(oggetto->property(ProprietaContestoAiuto).toLongLong()) : 0;
}

void HHImpostaMotore(MotoreAiuto *m)
{
    gMotoreImpostato = m;
}

void HHImpostaFileHelp(const QString &file)
{
    gsFileHelp = file;
}

QString HHFileHelp()
{
    if (goUtil.EVuoto(gsFileHelp))
        return {};
    const QFileInfo dato(gsFileHelp);
    const QDir cartella = dato.isAbsolute() ? dato.dir() : QDir(QCoreApplication::applicationDirPath());
    QString nome = dato.isAbsolute() ? dato.fileName() : gsFileHelp;
    // A name already ending in ".chm" is returned without checking that it exists; any other is
    // changed and returned only if the result exists.
    if (nome.endsWith(EstensioneChm, Qt::CaseInsensitive))
        return cartella.filePath(nome);
    // The last four characters are the extension; a shorter name gets it.
    if (QFileInfo(nome).fileName().size() >= EstensioneChm.size())
        nome.chop(EstensioneChm.size());
    // For example "prog.hlp" loses ".hlp" and becomes "prog.chm", while "ab" keeps its text and
    // becomes "ab.chm".
    const QString file = cartella.filePath(nome + EstensioneChm);
    return QFileInfo::exists(file) ? file : QString();
}

void HHMostraSommario(QWidget *finestra, const QString &file, const QString &argomento, const QString &nomeFinestra)
{
    QString percorso = file;
    if (!argomento.trimmed().isEmpty())
        percorso += QStringLiteral("::/") + argomento;
    if (!nomeFinestra.isEmpty())
        percorso += u'>' + nomeFinestra;
    motore().Esegui(finestra, percorso, AiutoArgomento, 0);
}

void HHMostraContesto(QWidget *finestra, const QString &file, long numero, const QString &nomeFinestra)
{
    HHMostraSommario(finestra, file, QString(), nomeFinestra);
    // The contents are opened first with an empty topic; the context command then goes to the same
    // file and window.
    const QString percorso = nomeFinestra.isEmpty() ? file : file + u'>' + nomeFinestra;
    motore().Esegui(finestra, percorso, AiutoContesto, qlonglong(numero));
}

void HHMostraIndice(QWidget *finestra, const QString &file, const QString &parola)
{
    if (parola.isEmpty()) {
        motore().Esegui(finestra, file, AiutoIndice, 0);
        return;
    }
    // The limit counts Windows-1252 bytes, not QString characters.
    if (Cp1252::codifica(parola).size() > LunghezzaMassimaParola)
        throw ErroreVb::IndiceFuoriIntervallo();
    motore().Esegui(finestra, file, AiutoIndice, parola);
}

long HHContestoControllo(QWidget *controllo)
{
    // Only the containers' numbers are read here, never the control's own; the climb ends with 0
    // at a window or a widget with no parent.
    if (!controllo || controllo->isWindow() || !controllo->parentWidget())
        return 0;
    QWidget *contenitore = controllo->parentWidget();
    const long n = ContestoAiutoDi(contenitore);
    return n > 0 ? n : HHContestoControllo(contenitore);
}

long HHContestoAttivo(QWidget *finestra)
{
    if (!finestra)
        return 0;
    QWidget *attivo = finestra->focusWidget();
    if (!attivo)
        return ContestoAiutoDi(finestra);
    long n = ContestoAiutoDi(attivo);
    // Only a positive number on the focused control is taken; 0 or less falls through to its
    // containers and then to the window.
    if (n >= 1)
        return n;
    n = HHContestoControllo(attivo);
    return n != 0 ? n : ContestoAiutoDi(finestra);
}

bool HHTastoF1(int &tasto, Qt::KeyboardModifiers modificatori, QWidget *finestra, bool controlloAttivo, long contesto)
{
    if (tasto != Qt::Key_F1)
        return false;
    const QString file = HHFileHelp();
    if (goUtil.EVuoto(file))
        return false;
    const auto tasti = modificatori & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The modifiers must match exactly, so Ctrl+Shift+F1 shows the context topic and not the
    // contents.
    if (tasti == Qt::ControlModifier) {
        HHMostraSommario(finestra, file);
    } else if (tasti == Qt::AltModifier) {
        HHMostraIndice(finestra, file);
    } else {
        long numero = contesto;
        if (numero < 0)
            numero = controlloAttivo ? HHContestoAttivo(finestra) : ContestoAiutoDi(finestra);
        HHMostraContesto(finestra, file, numero);
    }
    // Zeroing the key keeps the caller from handling this F1 again.
    tasto = 0;
    return true;
}
