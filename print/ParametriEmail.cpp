/*
 * Reads the e-mail settings a print window needs besides the parameters: it turns shared flags
 * into Booleans, loads the stored subject and text chosen by EmailNumTesto, and maps EmailPredef
 * to one of four address kinds. The customer lookup passes the help window a name and caption for
 * each address column. It then takes the picked cell, or falls back to the chosen row's column of
 * the EmailPredef kind and then to "Email".
 */
#include "ParametriEmail.h"

#include "Configurazione.h"
#include "Controlli.h"
#include "DbMenu.h"
#include "Globali.h"
#include "ListaAiuto.h"
#include "MsgCom.h"
#include "NordaAiuto.h"
#include "RicercaCodici.h"
#include "Testo.h"

#include <array>

namespace {

// Also the prefix of Email2 to Email4, so IniziaCon(campo, kEmail) matches every address column.
const QString kEmail = QStringLiteral("Email");

// The kinds of address: the account's column and the personal parameter
// (group "Clienti") that captions it.
struct TipoEmail
{
    QString colonna;
    QString parametro;
    QString titolo;
};
// The position in the table is the kind number minus one: CercaEmailCliente reads TipiEmail()[k -
// 1] for kind k.
const std::array<TipoEmail, 4> &TipiEmail()
{
    static const std::array<TipoEmail, 4> tipi{{
        {QStringLiteral("Email"), QStringLiteral("DescEmailPri"), QStringLiteral("Principale")},
        {QStringLiteral("Email2"), QStringLiteral("DescEmailAmm"), QStringLiteral("Amministrativo")},
        {QStringLiteral("Email3"), QStringLiteral("DescEmailComm"), QStringLiteral("Commerciale")},
        {QStringLiteral("Email4"), QStringLiteral("DescEmailSped"), QStringLiteral("Spedizioni")},
    }};
    return tipi;
}

} // namespace

bool ValoreVero(const QString &valore)
{
    const QString v = valore.trimmed();
    // Only these two spellings count as set: "0", "False", "S" or an empty value give false.
    return UgualeTesto(v, QStringLiteral("True")) || v == u"-1";
}

TestoEmail LeggiTestoEmail()
{
    TestoEmail t;
    const QString numero = LeggiVarMenu(QStringLiteral("EmailNumTesto")).trimmed();
    if (numero.isEmpty())
        return t;
    Decimale n;
    // A text that does not parse, or a fraction such as "2,5" (not equal to its whole part 2),
    // ends here with the message.
    if (!goUtil.NumeroDaTesto(numero, n) || n != Decimale(n.intero())) {
        msgComUsuale(QStringLiteral("Il numero del testo da usare per l'email non è un numero intero: ") + numero
                     + QStringLiteral("\r\nL'email non avrà oggetto né testo"));
        return t;
    }
    // Whole numbers outside 1 to 5, such as 0 or 6, give an empty subject and text without a
    // message.
    if (n < Decimale(1) || n > Decimale(5))
        return t;
    GestAppoggio(QStringLiteral("PdfEmail"), int(n.intero()), t.testo, false, false, t.oggetto, false);
    return t;
}

int TipoEmailPredef(const QString &valore)
{
    // The number is held to 0..4: "7" gives 4; "-2", or a text read as 0, goes on to the word
    // tests below.
    const long long numero = std::clamp<long long>(goUtil.Valore(QVariant(valore)).intero(), 0, 4);
    if (numero > 0)
        return int(numero);
    const QString parola = valore.trimmed();
    const auto una = [&parola](const char *lunga, const char *breve) {
        return UgualeTesto(parola, QLatin1String(lunga)) || UgualeTesto(parola, QLatin1String(breve));
    };
    if (una("Amministrativo", "Amm"))
        return 2;
    if (una("Commerciale", "Comm"))
        return 3;
    if (una("Spedizione", "Sped"))
        return 4;
    // Reached by "Principale", "Pri" and any word not matched above.
    return 1;
}

QString CercaEmailCliente(QWidget *form, int indice, int tasto, int, const QString &tipoRicerca, bool nonScrivere,
                          int &tipoEmail)
{
    // Reset first, so every early return reports no column picked.
    tipoEmail = 0;
    NordaAiuto &aiuto = Aiuto();
    for (int k = 0; k < int(TipiEmail().size()); ++k) {
        const TipoEmail &t = TipiEmail()[k];
        // NomeCol1 to NomeCol4 name the columns and DescCol1 to DescCol4 caption them, with each
        // kind's title as the default caption.
        aiuto.Parametri()->setOvLeggiPar(QStringLiteral("NomeCol%1").arg(k + 1), t.colonna);
        aiuto.Parametri()->setOvLeggiPar(QStringLiteral("DescCol%1").arg(k + 1),
                                         LeggiParPers(QStringLiteral("Clienti"), t.parametro, t.titolo));
    }
    ListaAiuto *lista = aiuto.ListaAiuto();
    // Cleared before the lookup, so values left by an earlier lookup cannot pass for this one's
    // choice.
    lista->setOvLeggiPar(QStringLiteral("RetField"), QString());
    lista->setOvLeggiPar(QStringLiteral("Text"), QString());

    QWidget *casella = ElementoArray(form, QStringLiteral("txt"), indice);
    int scelto = 0;
    // Any key other than F2 to F5 opens nothing, so RetField stays empty and scelto 0, and the
    // function returns at once.
    if (tasto >= 113 && tasto <= 116)
        ApriAiuto(QStringLiteral("Conto"), casella, ElementoArray(form, QStringLiteral("Lab"), indice), tasto,
                  tipoRicerca, scelto, QStringLiteral("§pri§,Email,Email2,Email3,Email4,§dop§"), 0, {});
    const QString campo = lista->ovLeggiPar(QStringLiteral("RetField")).toString();
    // Nothing chosen: the field is left as it was and tipoEmail stays 0.
    if (campo.isEmpty() && scelto == 0)
        return {};

    // A cell of blanks (a column of fixed width, say) holds no address: the
    // field would look empty and the print go to EmailTo, not the customer.
    QString indirizzo;
    const QString cella = lista->ovLeggiPar(QStringLiteral("Text")).toString().trimmed();
    if (IniziaCon(campo, kEmail) && !cella.isEmpty()) {
        indirizzo = cella;
    } else {
        // Kind 1 goes straight to "Email". For example, EmailPredef "Comm" gives 3 and reads
        // "Email3", and a blank Email3 falls back to "Email".
        const int k = TipoEmailPredef(LeggiParPers(QStringLiteral("StAltro"), QStringLiteral("EmailPredef"),
                                                   QStringLiteral("1")));
        if (k > 1)
            indirizzo = lista->RetVal(TipiEmail()[k - 1].colonna).toString().trimmed();
        if (indirizzo.isEmpty())
            indirizzo = lista->RetVal(kEmail).toString().trimmed();
    }
    if (!nonScrivere)
        ImpostaTestoControllo(casella, indirizzo);
    // tipoEmail comes from the picked column even when the address came from a fallback: "Email3"
    // gives right(1) "3", so 3.
    if (UgualeTesto(campo, kEmail))
        tipoEmail = 1;
    else if (IniziaCon(campo, kEmail))
        tipoEmail = int(goUtil.Valore(QVariant(campo.right(1))).intero());
    return indirizzo;
}
