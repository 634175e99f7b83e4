/*
 * Holds the built-in expense-type table and the rules that turn a typed code into the type and
 * flag a line stores. ElencoPredefinito filters the table by mode, and Mappa and Memorizzabile
 * deal with the pseudo-codes. TipoSpesaDocumento keeps one document's reference type across its
 * lines: Inizia resets it, then Risolvi is called line by line in document order, because a "PR"
 * line takes the reference as it stands at that point.
 */
#include "TipiSpesa.h"

#include "Testo.h"

#include <string_view>

namespace {

struct VocePredefinita
{
    const char *codice;
    const char *descrizione; // as the suite shows it, typos included
    // The digits of the modes (1 to 4) whose list offers this entry.
    const char *modi;
};

const VocePredefinita kPredefiniti[] = {
    {"TK", "Ticket (Quota fissa e/o differenza...)", "1234"},
    {"T1", "Ticket di Pronto Soccorso", "123"},
    {"FC", "Farmaco, anche omeopatico. Dispositivi CE", "1234"},
    {"FV", "Farmaco per uso veterinario", "1234"},
    {"SV", "Spese veterinarie sostenute dalle persone fisiche", "1234"},
    {"SP", "Prestazioni Sanitarie", "1234"},
    {"AD", "Acquisto o affitto di Disposiitivo Medico CE", "1234"},
    {"AS", "Spese sanitarie realtive ad ECG, Spirometria ...", "1234"},
    {"SR", "Spese prestazioni specialistica ambulatoriale ...", "1234"},
    {"S2", "Visita in intramoenia", "123"},
    {"CT", "Cure termali", "1234"},
    {"PI", "Protesica e integrativa", "1234"},
    {"IC", "Intervento di chirurgia estetica amb. o osped.", "1234"},
    {"AA", "Altre spese", "1234"},
    {"NE", "NON ESTRARRE", "123"},
    {"ND", "Non Definito", "34"},
    {"PR", "Primo tipo spesa definito nella fattura", "2"},
};

} // namespace

QList<VoceTipoSpesa> TipiSpesa::ElencoPredefinito(int modo)
{
    QList<VoceTipoSpesa> elenco;
    if (modo < 1 || modo > 4)
        return elenco;
    // The mode becomes its digit. For mode 3 the code looks for '3' in each modi string, so "ND"
    // (modes "34") is offered and "PR" (mode "2") is not.
    const char cifra = char('0' + modo);
    for (const VocePredefinita &v : kPredefiniti)
        if (std::string_view(v.modi).find(cifra) != std::string_view::npos)
            elenco.append({QString::fromLatin1(v.codice), QString::fromLatin1(v.descrizione)});
    return elenco;
}

TipoSpesaRiga TipiSpesa::Mappa(const QString &codice)
{
    // Only T1 and S2 change. The flag records which pseudo-code a TK or SR line came from.
    if (UgualeTesto(codice, TicketProntoSoccorso))
        return {Ticket, QStringLiteral("1")};
    if (UgualeTesto(codice, Intramoenia))
        return {SpecialisticaAmb, QStringLiteral("2")};
    return {codice, {}};
}

bool TipiSpesa::Memorizzabile(const QString &codice)
{
    for (const QString &pseudo : {TicketProntoSoccorso, Intramoenia, NonEstrarre, Primo})
        if (UgualeTesto(codice, pseudo))
            return false;
    return true;
}

void TipoSpesaDocumento::Inizia()
{
    m_rif = {TipiSpesa::AltreSpese, {}};
}

bool TipoSpesaDocumento::Risolvi(const QString &codice, TipoSpesaRiga &riga, bool aggiornaRiferimento)
{
    using namespace TipiSpesa;
    if (UgualeTesto(codice, NonEstrarre))
        return false;
    riga = Mappa(codice);
    const bool primo = UgualeTesto(riga.tipo, Primo);
    // Only a real type can become the reference, and only while the reference is still the default
    // AA or the undefined ND. For lines SP, FC, PR: SP becomes the reference, FC leaves it alone,
    // and PR is stored as SP.
    if (aggiornaRiferimento && !primo && !UgualeTesto(riga.tipo, AltreSpese)
        && (UgualeTesto(m_rif.tipo, AltreSpese) || UgualeTesto(m_rif.tipo, NonDefinito)))
        m_rif = riga;
    // This is tested on the mapped type after the update, so a PR line never becomes the reference
    // itself, and it takes the reference's flag as well as its type.
    if (primo)
        riga = m_rif;
    return true;
}
