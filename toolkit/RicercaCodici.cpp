/*
 * Prepares and opens the help component's lookup for a code field. ApriAiuto screens the key and
 * the box, takes the shared component from Aiuto, lets PreparaRicerca write columns, pass-through,
 * margins, colour and article images into it, then opens the lookup; a scope guard undoes the
 * colour and the images on every way out. The article image settings live in one static record,
 * filled on the first article lookup and emptied by DimenticaImmaginiArticoli so that the next one
 * reads them again. PrepTipoRicerca turns the asked kind, the typed code and the key into an
 * account kind, which PreparaRicerca also uses to name the "Conto" columns.
 */
#include "RicercaCodici.h"

#include "Configurazione.h"
#include "Controlli.h"
#include "DbMenu.h"
#include "Globali.h"
#include "NordaAiuto.h"
#include "NordaUtilPrg.h"
#include "Risoluzione.h"
#include "Testo.h"
#include "UtilForm.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>

namespace {

// The article image settings of the run.
struct ImmaginiArticoli
{
    bool lette = false;
    QString immagini;
    QString cartella;
    double rapporto = 0;
    bool dimReali = false;
    QString lato;
    // In twips: the smaller of half the screen's side where the images go and the ImgSpazio
    // setting.
    long spazio = 0;
};

ImmaginiArticoli &Immagini()
{
    // A function-local static, built on the first call and kept for the whole run.
    static ImmaginiArticoli i;
    return i;
}

QString ParAiuto(const QString &gruppo, const QString &nome, const QString &predefinito = {})
{
    return LeggiParPers(gruppo, nome, predefinito);
}

// The kind by the first letter of the typed code: "g" generic, "c"
// customers, "f" suppliers.
QString TipoDaLettera(const QString &lettera, const QString &altrimenti)
{
    if (UgualeTesto(lettera, QStringLiteral("g")))
        return QStringLiteral("1");
    if (UgualeTesto(lettera, QStringLiteral("c")))
        return QStringLiteral("3");
    if (UgualeTesto(lettera, QStringLiteral("f")))
        return QStringLiteral("2");
    return altrimenti;
}

void LeggiImmaginiArticoli()
{
    ImmaginiArticoli &i = Immagini();
    if (i.lette)
        return;
    // Set before any reading, so a read that throws leaves the settings partly filled and they are
    // not read again until DimenticaImmaginiArticoli.
    i.lette = true;
    i.immagini = ParAiuto(QStringLiteral("Articoli"), QStringLiteral("Immagini"), QStringLiteral("N"));
    if (UgualeTesto(i.immagini, QStringLiteral("S"))) {
        QString cartella;
        // DirImmagini is read only when the DirImgArt read answers "0".
        if (LeggiIni(QStringLiteral("Base"), QStringLiteral("DirImgArt"), {}, cartella) == QLatin1String("0"))
            LeggiIni(QStringLiteral("Base"), QStringLiteral("DirImmagini"), {}, cartella);
        // A folder with a drive, a share or a root of its own stays as it is.
        const bool completa = (cartella.size() > 1 && cartella.at(1) == u':') || cartella.startsWith(QLatin1String("\\\\"))
                              || cartella.startsWith(u'/');
        // A relative folder, an empty one included, is joined onto the DriveDB value of section
        // "Base".
        if (!completa)
            cartella = goUtil.ComponiPercorso({}, LeggiIniValore(QStringLiteral("Base"), QStringLiteral("DriveDB")), cartella);
        i.cartella = cartella;
    }
    Decimale n;
    goUtil.NumeroDaTesto(ParAiuto(QStringLiteral("Articoli"), QStringLiteral("ImgRapVertOriz"), QStringLiteral("0")), n);
    i.rapporto = n.toDouble();
    i.dimReali = UgualeTesto(ParAiuto(QStringLiteral("Articoli"), QStringLiteral("ImgDimReali"), QStringLiteral("S")),
                             QStringLiteral("S"));
    i.lato = ParAiuto(QStringLiteral("Articoli"), QStringLiteral("ImgDove"), QStringLiteral("D"));
    // Above or below measures the screen's height; any other side measures its width.
    const bool sopraSotto = UgualeTesto(i.lato, QStringLiteral("A")) || UgualeTesto(i.lato, QStringLiteral("B"));
    // Without a primary screen the size is taken as 800 by 600.
    const QSize schermo = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(800, 600);
    const double twip = TwipsPerPixel();
    // For example, 1920 pixels wide at 15 twips per pixel gives 1920 * 15 / 2 = 14400; with the
    // default ImgSpazio of 5000, spazio becomes 5000.
    const long meta = long((sopraSotto ? schermo.height() : schermo.width()) * twip / 2);
    const long letto = long(goUtil.EsNumero(QVariant(ParAiuto(QStringLiteral("Articoli"), QStringLiteral("ImgSpazio"),
                                                              sopraSotto ? QStringLiteral("2000")
                                                                         : QStringLiteral("5000")))));
    i.spazio = long(goUtil.Minimo({Decimale(static_cast<long long>(meta)), Decimale(static_cast<long long>(letto))}).intero());
}

// Only "A", "B" and "S" name a margin of their own; "D" and every other value give the right
// margin.
QString MargineDelLato(const QString &lato)
{
    if (UgualeTesto(lato, QStringLiteral("A")))
        return QStringLiteral("MargSopra");
    if (UgualeTesto(lato, QStringLiteral("B")))
        return QStringLiteral("MargSotto");
    if (UgualeTesto(lato, QStringLiteral("S")))
        return QStringLiteral("MargSin");
    return QStringLiteral("MargDestra");
}

// The component's set-up for one lookup; its errors are passed over.
QString PreparaRicerca(NordaAiuto &aiuto, const QString &tabella, QWidget *casella, int tasto,
                       const QVariant &tipoRicerca, const QString &prefisso)
{
    ImpostazioniAiuto *griglia = aiuto.ListaAiuto()->ogComlin();
    QString colonne;
    // Any error ends the set-up at that point; the columns gathered so far are returned and the
    // lookup still opens with them.
    try {
        QString nome = tabella + QStringLiteral("Campi");
        const bool conto = UgualeTesto(tabella, QStringLiteral("Conto"));
        if (conto) {
            QString tipo = PrepTipoRicerca(tipoRicerca.isValid() ? tipoRicerca.toString() : QString(),
                                           TestoControllo(casella), tasto);
            // A kind of "0" adds nothing, so the name stays "ContoCampi"; a kind "3" looks up
            // "ContoCampi3".
            if (tipo == QLatin1String("0"))
                tipo.clear();
            nome += tipo;
            for (const QString &p : {QStringLiteral("CFHelpRic11"), QStringLiteral("CFHelpRic12")})
                aiuto.Parametri()->setOvLeggiPar(p, ParAiuto(QStringLiteral("Tutti"), p));
        }
        colonne = ParAiuto(QStringLiteral("Help"), nome);
        // The plain "ContoCampi" is the fallback only for accounts whose kind-specific entry is
        // empty.
        if (conto && colonne.isEmpty())
            colonne = ParAiuto(QStringLiteral("Help"), QStringLiteral("ContoCampi"));
        if (IniziaCon(colonne, QStringLiteral(",No,")))
            colonne.clear();
        // The prefix goes in even when no columns are set.
        colonne = prefisso + colonne;
        griglia->setOvLeggiPar(QStringLiteral("ForzaPassThrough"),
                               UgualeTesto(ParAiuto(QStringLiteral("Help"), tabella + QStringLiteral("SQLPass")),
                                           QStringLiteral("S")));
        aiuto.Parametri()->olColBackOk = glColBackGotFocus;
        // All four margins are cleared on every lookup, so an article's image margin never carries
        // over to another table; the article branch then widens one side.
        for (const QString &m : {QStringLiteral("MargSopra"), QStringLiteral("MargSotto"), QStringLiteral("MargSin"),
                                 QStringLiteral("MargDestra")})
            griglia->setOvLeggiPar(m, 0);
        if (!UgualeTesto(tabella, QStringLiteral("Articolo"))) {
            aiuto.ImpostaPar(QStringLiteral("MostraImg"), 12, false);
            aiuto.ListaAiuto()->setOvLeggiPar(QStringLiteral("MostraImg"), false);
        } else {
            LeggiImmaginiArticoli();
            const ImmaginiArticoli &i = Immagini();
            if (UgualeTesto(i.immagini, QStringLiteral("S"))) {
                aiuto.ImpostaPar(QStringLiteral("MostraImg"), 12, true);
                aiuto.ListaAiuto()->setOvLeggiPar(QStringLiteral("MostraImg"), true);
                aiuto.ImpostaPar(QStringLiteral("DoveMostraImg"), 12, i.lato);
                griglia->setOvLeggiPar(MargineDelLato(i.lato), qlonglong(i.spazio));
                aiuto.ImpostaPar(QStringLiteral("NomeColImg"), 12, QStringLiteral("Immagine"));
                aiuto.ImpostaPar(QStringLiteral("DirImgArt"), 12, i.cartella);
                aiuto.ImpostaPar(QStringLiteral("ImgRapVertOriz"), 12, i.rapporto);
                aiuto.ImpostaPar(QStringLiteral("ImgDimReali"), 12, i.dimReali);
            }
        }
        NascondiForms();
    } catch (...) {
    }
    return colonne;
}

} // namespace

NordaAiuto &Aiuto()
{
    if (!goAiuto)
        goAiuto = NordaUtilPrg().ogNordaAiuti;
    // The connections are handed over as a function rather than as values, so DbPrincipale and
    // ConnDbMenu are asked for only when the component calls it.
    if (!goAiuto->HaConnessioneMenu())
        goAiuto->ImpostaConnessioneMenu([] { return ConnessioneAiuto{&DbPrincipale(), ConnDbMenu()}; });
    return *goAiuto;
}

void DimenticaImmaginiArticoli()
{
    // Resetting to a default record also clears `lette`.
    Immagini() = {};
}

QString PrepTipoRicerca(const QString &tipo, const QString &codice, int tasto)
{
    const QString lettera = codice.left(1);
    Decimale n;
    // A number passes unchanged when 0 or more ("2" gives "2"). When negative, F2 gives "0" for -4
    // and the absolute value otherwise ("-3" gives "3"); any other key goes by the code's first
    // letter, so code "c12" gives "3" and an unknown letter gives "0".
    if (goUtil.NumeroScritto(tipo, n)) {
        if (n >= Decimale(0))
            return tipo;
        if (tasto == 113)
            return n == Decimale(-4) ? QStringLiteral("0") : QString::number(-n.intero());
        return TipoDaLettera(lettera, QStringLiteral("0"));
    }
    QString resto = tipo;
    QString provvisorio = QStringLiteral("0");
    bool fisso = false;
    // A leading "x" marks the kind as fixed; a kind letter after it sets the provisional kind. For
    // "xc" with code "f12" and a key other than F2, the provisional kind is "3", and the code's
    // letter "f" then gives "2".
    if (IniziaCon(resto, QStringLiteral("x"))) {
        fisso = true;
        resto = resto.mid(1);
    }
    const QString daLettera = TipoDaLettera(resto.left(1), {});
    if (!daLettera.isEmpty()) {
        provvisorio = daLettera;
        resto = resto.mid(1);
    }
    if (tasto == 113)
        return fisso ? QStringLiteral("0") : resto;
    if ((provvisorio != QLatin1String("0") && UgualeTesto(provvisorio, resto)) || (fisso && UgualeTesto(lettera, resto)))
        return provvisorio;
    return TipoDaLettera(lettera, provvisorio);
}

QVariant ApriAiuto(const QString &tabella, QWidget *casella, QWidget *secondo, int tasto, const QVariant &tipoRicerca,
                   int &scelto, const QString &prefisso, int valore, const QString &filtro)
{
    // A key of 0 to 112 or above 123 returns an empty answer at once, leaving `scelto` as it was.
    if (tasto > -1 && (tasto < 113 || tasto > 123))
        return {};
    // A field that takes no typing (a row shown read-only) takes no choice
    // either: the choice would only change what the field shows, and
    // nothing could save it.
    if (const auto *campo = qobject_cast<const QLineEdit *>(casella); campo && campo->isReadOnly()) {
        scelto = 0;
        return {};
    }
    NordaAiuto &aiuto = Aiuto();
    // Whatever happens, the component gets its colour back and images off.
    const long colore = aiuto.Parametri()->olColBackOk;
    // Runs on the return and when ApriRicerca throws; images are switched off even after a lookup
    // that never showed them.
    const auto ripristina = qScopeGuard([&aiuto, colore] {
        aiuto.Parametri()->olColBackOk = colore;
        aiuto.ImpostaPar(QStringLiteral("MostraImg"), 12, false);
        aiuto.ListaAiuto()->setOvLeggiPar(QStringLiteral("MostraImg"), false);
    });
    // PreparaRicerca swallows its own errors, but errors from ApriRicerca reach the caller.
    const QString colonne = PreparaRicerca(aiuto, tabella, casella, tasto, tipoRicerca, prefisso);
    return aiuto.ApriRicerca(tabella, casella, secondo, tasto, FinestraAttiva(), tipoRicerca, scelto, valore, colonne,
                             filtro);
}
