/*
 * Decodes a code field through the help component's Decodifica and, when the code is missing, may
 * open the lookup and decode again with the row chosen. DecodCodice and the account wrappers all
 * end in DecodValore. It adds the inactive-article clause, makes a first decode, checks whether a
 * lookup may open, picks its key, and puts the field's text back when nothing is chosen. The
 * lookup list's RetZeroRec parameter is 1 only while the lookup is open and is then restored. The
 * NoDecInattivi setting is cached once per run until DimenticaNoDecInattivi clears it.
 */
#include "Decodifica.h"

#include "ColoriVb.h"
#include "Configurazione.h"
#include "Globali.h"
#include "MsgCom.h"
#include "NordaAiuto.h"
#include "RicercaCodici.h"
#include "Testo.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QWidget>

#include <optional>

namespace {

const QString kInesistente = QStringLiteral("** INESISTENTE **");

std::optional<bool> &NoDecInattivi()
{
    // Empty until the first article decode reads the parameter; DimenticaNoDecInattivi empties it,
    // so the next decode reads it again.
    static std::optional<bool> letto;
    return letto;
}

// The condition of an article decode, without the inactive articles when
// the user asks so. An article whose flag is not set counts as active.
QString SenzaInattivi(const QString &tabella, const QString &condizione)
{
    // Only the Articolo and ArticoloCod tables get the clause; every other table keeps the
    // condition untouched.
    if (!UgualeTesto(tabella, QStringLiteral("Articolo")) && !UgualeTesto(tabella, QStringLiteral("ArticoloCod")))
        return condizione;
    std::optional<bool> &letto = NoDecInattivi();
    if (!letto)
        letto = UgualeTesto(LeggiParPers(QStringLiteral("Articoli"), QStringLiteral("NoDecInattivi"), QStringLiteral("N")),
                            QStringLiteral("S"));
    if (!*letto)
        return condizione;
    const QString clausola = QStringLiteral(" (UPPER(COALESCE(Inattivo, 'N')) <> 'S') ");
    // A condition such as Codice > 'A' becomes that text, " And " and the clause; an empty
    // condition becomes the clause alone.
    return condizione.isEmpty() ? clausola : condizione + QStringLiteral(" And ") + clausola;
}

// A box holding only blanks has no code: the component decodes it as empty,
// and a lookup opened over it would list the whole table unasked.
bool SenzaCodice(QWidget *casella)
{
    return TestoControllo(casella).trimmed().isEmpty();
}

int Decodifica(const QString &tabella, QWidget *casella, QWidget *descrizione, const QVariant &tipo,
               const QVariant &primo, const QVariant &secondo, const QVariant &terzo, QVariantList &valori,
               QString &condizione)
{
    return Aiuto().Decodifica(tabella, casella, descrizione, tipo, primo, terzo, secondo, valori, condizione);
}

// The key of a lookup opened by the decoding.
int TastoAiuto(const QString &tabella, int tasto)
{
    // With the per-table key on, a parameter value n other than 0 overrides even an explicit
    // tasto: n = 2 gives 111 + 2 = 113, the same code "C" gives.
    if (gbDecodHelpPersKey) {
        const long n = long(goUtil.Valore(QVariant(LeggiParPers(QStringLiteral("Tutti"), tabella + QStringLiteral("Hlp"),
                                                                 QStringLiteral("0"))))
                                .intero());
        if (n != 0)
            tasto = int(111 + n);
    }
    // A key passed in, or one set by the table parameter, wins over DecodHelpAbil.
    if (tasto != -1)
        return tasto;
    if (UgualeTesto(gsDecodHelpAbil, QStringLiteral("C")))
        return 113;
    if (UgualeTesto(gsDecodHelpAbil, QStringLiteral("D")))
        return 114;
    Decimale n;
    // A DecodHelpAbil of 3 gives -(3 + 1) = -4, a lookup asked without a key; 0, a negative value
    // or a non-number leaves -1.
    if (goUtil.NumeroScritto(gsDecodHelpAbil, n) && n > Decimale(0))
        return int(-(n.intero() + 1));
    return -1;
}

} // namespace

void DimenticaNoDecInattivi()
{
    NoDecInattivi().reset();
}

int DecodValore(const QString &tabella, QWidget *casella, QWidget *descrizione, const QVariant &tipo,
                const QVariant &primo, const QVariant &secondo, const QVariant &terzo, QVariantList *valori,
                const QString &condizione, const QString &prefisso, int valoreAiuto,
                const std::optional<QString> &filtroAiuto, int tasto, int abilitaAiuto, const QString &testoMostrato,
                int &aperto, int cedi, QWidget *, int noAttesa)
{
    aperto = 0;
    QVariantList nessuno;
    // A null valori binds to a local empty list, so the rest of the code needs no null checks.
    QVariantList &colonne = valori ? *valori : nessuno;
    // Kept because the first decode replaces the column names with their values; they are put back
    // before the second decode.
    const QVariantList richieste = colonne;
    QString condizioneDecod = SenzaInattivi(tabella, condizione);
    ListaAiuto *lista = Aiuto().ListaAiuto();
    // Saved so the guard below can restore it after the lookup forces it to 1.
    const QVariant retZeroRec = lista->ovLeggiPar(QStringLiteral("RetZeroRec"));

    int risposta = Decodifica(tabella, casella, descrizione, tipo, primo, secondo, terzo, colonne, condizioneDecod);
    // No lookup when the code exists (-1), the box holds only blanks, DecodHelpAbil is N, the
    // caller disables it, or a message is showing; the first decode's answer is returned as it is.
    if (risposta == -1 || SenzaCodice(casella) || UgualeTesto(gsDecodHelpAbil, QStringLiteral("N"))
        || abilitaAiuto == 0 || MsgComInMostra())
        return risposta;
    if (noAttesa == 0)
        QCoreApplication::processEvents();

    // ArticoloCod opens the lookup, and after a choice decodes, as Articolo.
    const QString tabellaAiuto = UgualeTesto(tabella, QStringLiteral("ArticoloCod")) ? QStringLiteral("Articolo") : tabella;
    // The lookup's filter is the caller's condition without the inactive-article clause, unless
    // filtroAiuto is given.
    const QString filtro = filtroAiuto.value_or(condizione);
    int chiave = TastoAiuto(tabella, tasto);
    std::optional<QString> testoNotato;
    // The typed text is noted only when another text is shown, so only then can it be put back.
    if (!testoMostrato.isEmpty()) {
        testoNotato = TestoControllo(casella);
        ImpostaTestoControllo(casella, testoMostrato);
    }
    // Set before the lookup opens, so it reads -1 even when the lookup is left without a choice.
    aperto = -1;
    if (cedi != 0)
        QCoreApplication::processEvents();
    int scelto = 0;
    {
        // The guard restores RetZeroRec when the block ends, even if opening the lookup throws.
        const auto ripristina = qScopeGuard([&] { lista->setOvLeggiPar(QStringLiteral("RetZeroRec"), retZeroRec); });
        lista->setOvLeggiPar(QStringLiteral("RetZeroRec"), 1);
        for (int volta = 0; volta < 2; ++volta) {
            const QVariant esito = ApriAiuto(tabellaAiuto, casella, descrizione, chiave, tipo, scelto, prefisso,
                                             valoreAiuto, filtro);
            // At most two openings: only when the lookup answers 1 and the description still shows
            // the inexistent marker is it opened once more, with the other of the keys 113 and
            // 114.
            if (esito.toInt() != 1 || TestoControllo(descrizione) != kInesistente)
                break;
            chiave = chiave == 113 ? 114 : 113;
        }
    }

    // Nothing chosen: the field gets back the typed text, if one was noted, and 0 is returned.
    if (scelto == 0) {
        if (testoNotato)
            ImpostaTestoControllo(casella, *testoNotato);
        return 0;
    }
    // An account shown in another form during the lookup is written back in its display form.
    if (UgualeTesto(tabellaAiuto, QStringLiteral("Conto")) && testoNotato)
        ImpostaTestoControllo(casella, goUtil.FormatoConto(casella, QStringLiteral("conto")));
    colonne = richieste;
    condizioneDecod = SenzaInattivi(tabellaAiuto, condizione);
    // Second decode with the chosen code; its answer is the function's answer.
    return Decodifica(tabellaAiuto, casella, descrizione, tipo, primo, secondo, terzo, colonne, condizioneDecod);
}

int DecodCodice(const QString &tabella, QWidget *casella, QWidget *descrizione, const QVariant &tipo,
                const QVariant &primo, const QVariant &secondo, const QVariant &terzo, QVariantList *valori,
                const QString &condizione, int diretto, int noAttesa)
{
    QVariantList nessuno;
    QVariantList &colonne = valori ? *valori : nessuno;
    // primo counts as true when it is a Bool true or the number -1; any other number, such as 1,
    // does not.
    const bool primoVero = primo.metaType().id() == QMetaType::Bool ? primo.toBool() : primo.toInt() == -1;
    if (SenzaCodice(casella) || primoVero || diretto != 0) {
        QString c = SenzaInattivi(tabella, condizione);
        return Decodifica(tabella, casella, descrizione, tipo, primo, secondo, terzo, colonne, c);
    }
    // Only accounts get a text shown during the lookup; for other tables the empty string leaves
    // the field as typed.
    const QString mostrato = UgualeTesto(tabella, QStringLiteral("Conto")) ? goUtil.ValoreCodice(casella, QStringLiteral("Conto"))
                                                                           : QString();
    int aperto = 0;
    // tasto -1 lets DecodHelpAbil choose the key, and abilitaAiuto -1 allows the lookup.
    return DecodValore(tabella, casella, descrizione, tipo, primo, secondo, terzo, &colonne, condizione, {}, 0,
                       std::nullopt, -1, -1, mostrato, aperto, 0, nullptr, noAttesa);
}

namespace {

// An account shown in its display form, then decoded; the text typed is what
// the field shows while a lookup is open.
int DecodConto(QWidget *casella, QWidget *descrizione, const QVariant &tipo, const QVariant &primo,
               const QVariant &secondo, QVariantList *valori, int abilitaAiuto)
{
    const QString digitato = TestoControllo(casella);
    // The field shows the display form before the decode; the typed text is what DecodValore shows
    // while the lookup is open and puts back if nothing is chosen.
    ImpostaTestoControllo(casella, goUtil.FormatoConto(casella, QStringLiteral("conto")));
    int aperto = 0;
    return DecodValore(QStringLiteral("Conto"), casella, descrizione, tipo, primo, secondo, QString(), valori, {}, {},
                       0, std::nullopt, -1, abilitaAiuto, digitato, aperto, 0, nullptr, 0);
}

} // namespace

int DecodContoTxt(QWidget *casella, QWidget *descrizione, const QVariant &primo, const QVariant &tipo,
                  QVariantList *valori, int abilitaAiuto, const QString &)
{
    return DecodConto(casella, descrizione, tipo, primo, 0, valori, abilitaAiuto);
}

void DecodContoCampo(QWidget *casella, QWidget *descrizione, const QVariant &tipo, int noColore,
                     const QVariant &secondo, QVariantList *valori, int abilitaAiuto, const QString &)
{
    // A dash means the field holds the edit form, not an account, so no decode runs.
    if (TestoControllo(casella).contains(u'-')) {
        if (noColore == 0)
            ColoriVb::impostaSfondo(casella, glColoreErrore);
        ImpostaTestoControllo(descrizione, QString());
        return;
    }
    // noColore goes in as primo, so a non-zero value also keeps the component from colouring the
    // field.
    DecodConto(casella, descrizione, tipo, noColore, secondo, valori, abilitaAiuto);
}

void SeparaConto(const QString &codice, QString &gruppo, QString &mastro, QString &conto)
{
    // With dashes, 01-02-0003 gives 01, 02 and 0003, and 01-02 leaves the account empty. Without
    // them, 01020003 gives 01, 02 and 0003, and a code under five characters leaves the account
    // empty.
    if (codice.contains(u'-')) {
        const qsizetype primo = codice.indexOf(u'-');
        const qsizetype secondo = codice.indexOf(u'-', primo + 1);
        gruppo = codice.left(primo).trimmed();
        mastro = (secondo < 0 ? codice.mid(primo + 1) : codice.mid(primo + 1, secondo - primo - 1)).trimmed();
        conto = secondo < 0 ? QString() : codice.mid(secondo + 1).trimmed();
    } else {
        gruppo = codice.left(2).trimmed();
        mastro = codice.mid(2, 2).trimmed();
        conto = codice.mid(4).trimmed();
    }
}
